// bus.cpp — the slow parts of the bus entry points: the Z80 polls, the spin-read
// yield, accesses of the memory map, the ring dump.
#include "bus.h"

#include <cinttypes>
#include <cstdio>

BusState bus_state{};
std::uint32_t bus_rom_limit = 0x400000u;
std::uint64_t bus_watch_fire = glue_bus_watchdog - 1;
BusAccessObserver bus_access_observer = nullptr;
void* bus_access_observer_ctx = nullptr;

namespace {

// The memory map before the console installs its own.
std::uint16_t unmapped_read16(std::uint32_t) {
    return 0xFFFF;
}
void unmapped_write8(std::uint32_t, std::uint8_t) {}
void unmapped_write16(std::uint32_t, std::uint16_t) {}
std::uint32_t unmapped_rom_limit() {
    return 0x400000u;
}
std::uint8_t* unmapped_save_ram(std::uint32_t* size) {
    *size = 0;
    return nullptr;
}

}   // namespace

constinit BusMemoryMap bus_memory_map{unmapped_read16, unmapped_write8, unmapped_write16,
                                      unmapped_rom_limit, unmapped_save_ram};

void bus_set_memory_map(const BusMemoryMap& map) {
    bus_memory_map = map;
    bus_sync_rom_limit();
}

namespace {
std::uint64_t g_watch_base = 0;   // access_count at which the slice count was 0

void set_watch_base(std::uint64_t base) {
    g_watch_base = base;
    bus_watch_fire = base + (glue_bus_watchdog - 1);
}
}   // namespace

void bus_watch_begin_slice() {
    set_watch_base(bus_state.access_count - glue.bus_since_yield);
}

void bus_watch_end_slice() {
    glue.bus_since_yield = static_cast<std::uint32_t>(bus_state.access_count - g_watch_base);
}

void bus_watch_reset() {
    glue.bus_since_yield = 0;
    set_watch_base(bus_state.access_count);
}

namespace {

bool is_z80_poll(std::uint32_t a) {
    return a == 0xA01FFDu || a == 0xA01FFFu || a == 0xA11100u;
}

std::uint8_t io_byte(std::uint32_t a) {
    const std::uint16_t w = bus_peek16(a & ~1u);
    return static_cast<std::uint8_t>((a & 1u) ? w : w >> 8);
}

}   // namespace

void bus_sync_rom_limit() {
    bus_rom_limit = bus_memory_map.rom_limit();
}

std::uint8_t bus_read8_io(std::uint32_t a) {
    if (is_z80_poll(a)) {
        // Handlers and reads outside a slice never wait for the Z80.
        if (!glue_game_in_slice()) return 0;
        if (a == bus_state.poll_last) {
            if (++bus_state.poll_count > bus_poll_limit) return 0;
        } else {
            bus_state.poll_last = a;
            bus_state.poll_count = 1;
        }
        // Let the machine frame run the Z80 for the rest of the line, then read the
        // byte it left.
        glue_stack_check("z80-poll");
        fiber_switch(glue.main_fiber);
    } else {
        bus_state.poll_last = 0;
        bus_state.poll_count = 0;
    }
    glue_budget_check();
    return io_byte(a);
}

void bus_spin_yield() {
    glue_stack_check("spin-read");
    fiber_switch(glue.main_fiber);
    bus_state.spin_count = 0;
}

void bus_write_io8(std::uint32_t a, std::uint8_t value) {
    bus_memory_map.write8(a, value);
    bus_sync_rom_limit();
}

void bus_write_io16(std::uint32_t a, std::uint16_t value) {
    bus_memory_map.write16(a, value);
    bus_sync_rom_limit();
}

void bus_ring_dump() {
    static const char* const names[] = {"R8", "R16", "R32", "W8", "W16", "W32"};
    const std::uint64_t count = bus_state.access_count;
    const std::uint32_t n =
        count < bus_ring_size ? static_cast<std::uint32_t>(count) : bus_ring_size;
    std::fprintf(stderr, "\n  Bus ring (last %u of %llu accesses):\n", n,
                 static_cast<unsigned long long>(count));
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t e = bus_state.ring[(count + i - n) & (bus_ring_size - 1)];
        const std::uint32_t kind = e >> 24;
        std::fprintf(stderr, "    [%2u] %s $%06X\n", i, kind < 6 ? names[kind] : "??",
                     e & 0xFFFFFFu);
    }
    std::fflush(stderr);
}
