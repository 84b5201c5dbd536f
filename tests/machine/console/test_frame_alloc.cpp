// Frames make no heap allocation: a machine frame with the display rendered, the Z80
// running and sound written, then the mixer's frame, counted by a replaced global
// operator new. Its own program, so that the count sees nothing but these frames.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "system_fixture.h"

namespace {

std::atomic<long> allocations{0};

}   // namespace

__attribute__((noinline)) void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined into a caller, GCC pairs the free with that caller's new
// expression and takes it for a mismatched deallocation.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void empty_vint_handler() {
    *glue.unwind_active = 1;
}

const GameSpec parked_spec = [] {
    GameSpec s{};
    s.irq_stack_top = 0xFFD000;
    s.vint_entry = empty_vint_handler;
    return s;
}();

void count_line(void*, int, const std::uint32_t*, int) {}

TEST_F(SystemTest, FramesWithVideoZ80AndSoundAllocateNothing) {
    game_spec_set(&parked_spec);
    audio_chips_init();
    glue.fiber_ok = 1;   // a game exists and waits for the V-interrupt
    glue.waiting = 1;
    m68k.sr = 0x2300;
    sysbus_write16(0xC00004, 0x8164);   // display and V-interrupt on
    std::uint8_t* ram = machine.bus.z80_ram;
    std::memset(ram, 0x00, 64);   // 64 x NOP, then JP $0000
    ram[64] = 0xC3;
    machine.bus.z80_reset_off = 1;

    static std::int16_t fm[2 * 4096];
    static std::int16_t psg[16384];
    auto frame = [&](int i) {
        glue.waiting = 1;
        machine_run_frame(count_line, nullptr);
        glue.frame_cycles = 0;
        audio_queue_push(1000, chip_port_psg, static_cast<std::uint8_t>(0x90 | (i & 15)));
        audio_queue_push(2000, chip_port_ym_addr0, 0x28);
        audio_queue_push(2010, chip_port_ym_data0, 0xF0);
        std::size_t h = 0, n = 0;
        mixer_run_frame(895780, fm, 4096, &h, psg, 16384, &n);
    };
    for (int i = 0; i < 3; ++i) frame(i);   // first use of lazily built tables
    const long before = allocations.load();
    for (int i = 0; i < 60; ++i) frame(i);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(machine_frame, 63u);
}

}   // namespace
