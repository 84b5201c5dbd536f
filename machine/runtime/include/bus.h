// bus.h — the bus entry points of translated code.
//
// Every 68000 load and store of translated code goes through bus_read8/16/32 and
// bus_write8/16/32, and the return-address push of a call through
// bus_push_return_address. Besides forwarding to memory, each entry point is a
// scheduling point. An access, in this order:
//   - has its address masked to 24 bits;
//   - is counted by the bus watchdog (only accesses of the game fiber inside a slice
//     count: interrupt handlers on the main fiber and the host's reads do not);
//   - is recorded in a ring of the last 64 accesses (bus_ring_dump);
//   - is shown to the access observer, when a test has installed one (bus_access_observer);
//   - for reads, takes part in busy-wait detection. The 257th consecutive word/long
//     read of one address ends the slice ("spin-read"); a byte read of the Z80's
//     hand-over bytes $A01FFD/$A01FFF or of the bus-request register $A11100 ends the
//     slice at once ("z80-poll"), and after 256 polls of one address reads 0 without
//     waiting. Both act only while the game fiber runs a slice; outside a slice and in
//     a handler on the main fiber the Z80 polls read 0 (bus granted, driver idle);
//   - runs the slice test (glue_budget_check): the game fiber may give control back
//     here, before the access is made;
//   - is made: work RAM ($FF0000 up, by the low 16 bits) and ROM are served inline,
//     everything else by the console's memory map (bus_memory_map below). Long
//     accesses are two word accesses, high word first, the second address wrapping at
//     24 bits.
// The entry points charge no 68000 cycles (the instruction accounting does).
//
// ROM reads below bus_rom_limit are served from m68k_rom_image directly. The limit is
// what the memory map answers ($400000, or the start of the save-RAM window while the
// game has it enabled); it is brought up to date after every write that reaches the
// memory map, and by bus_sync_rom_limit (to be called after the bus record is replaced,
// e.g. by a load).
#pragma once

#include <cstdint>
#include <cstring>

#include "glue.h"
#include "m68k_memory.h"

enum BusKind : std::uint8_t {
    bus_kind_r8 = 0,
    bus_kind_r16 = 1,
    bus_kind_r32 = 2,
    bus_kind_w8 = 3,
    bus_kind_w16 = 4,
    bus_kind_w32 = 5,
};

inline constexpr std::uint32_t bus_ring_size = 64;
inline constexpr std::int32_t bus_spin_limit = 256;
inline constexpr std::int32_t bus_poll_limit = 256;

struct BusState {
    std::uint64_t access_count;          // all accesses; the ring slot is access_count & 63
    std::uint32_t ring[bus_ring_size];   // address | kind << 24
    std::uint32_t spin_last;
    std::int32_t spin_count;
    std::uint32_t poll_last;
    std::int32_t poll_count;
};

extern BusState bus_state;
extern std::uint32_t bus_rom_limit;

// The memory map beyond work RAM and ROM: the console's address decoder. The console
// installs it when the program starts (bus_set_memory_map); until then every address
// outside work RAM and ROM reads $FFFF, writes to them are lost, the ROM limit is
// $400000 and there is no save RAM.
inline constexpr std::uint32_t bus_save_ram_capacity = 16384;
struct BusMemoryMap {
    std::uint16_t (*read16)(std::uint32_t addr);   // a byte is a half of its word
    void (*write8)(std::uint32_t addr, std::uint8_t value);
    void (*write16)(std::uint32_t addr, std::uint16_t value);
    std::uint32_t (*rom_limit)();   // where ROM reads stop being served from the image
    // The cartridge save RAM and its size (at most bus_save_ram_capacity; 0 = none).
    std::uint8_t* (*save_ram)(std::uint32_t* size);
};
extern BusMemoryMap bus_memory_map;
void bus_set_memory_map(const BusMemoryMap& map);

// The access observer: shown every access of the entry points (and the return-address
// push) before it is made, with the 24-bit address, its kind and, for a write, the value
// (0 for a read). Tests install one to watch what a run touches; null = none.
using BusAccessObserver = void (*)(void* ctx, std::uint32_t addr, BusKind kind,
                                   std::uint32_t value);
extern BusAccessObserver bus_access_observer;
extern void* bus_access_observer_ctx;

// The bus watchdog counts the accesses of the game fiber inside slices. Inside a slice
// every access is the game fiber's, so there the count is kept implicitly: the access
// whose index (bus_state.access_count before it) equals bus_watch_fire is the
// 10,000,000th since the last yield. glue.bus_since_yield holds the count between
// slices.
extern std::uint64_t bus_watch_fire;
void bus_watch_begin_slice();   // glue_run_slice, before switching to the game fiber
void bus_watch_end_slice();     // glue_run_slice, when control is back
void bus_watch_reset();         // the count restarts at 0 (a yield, the wait, a restart)

std::uint8_t bus_read8(std::uint32_t addr);
std::uint16_t bus_read16(std::uint32_t addr);
std::uint32_t bus_read32(std::uint32_t addr);
void bus_write8(std::uint32_t addr, std::uint8_t value);
void bus_write16(std::uint32_t addr, std::uint16_t value);
void bus_write32(std::uint32_t addr, std::uint32_t value);
// A7 = min(A7, GameSpec.stack_top) - 4 (24-bit compare; no clamp when the field is 0),
// then the 24-bit return address as a long at A7.
void bus_push_return_address(std::uint32_t ret);

// The watchdog's test of the access about to be made: the game fiber's 10,000,000th
// access since the last yield is fatal.
void bus_watchdog(std::uint32_t addr, int is_write, std::uint32_t value);
// Prints the ring to stderr, oldest access first.
void bus_ring_dump();
void bus_sync_rom_limit();

// ---- Out-of-line parts ---------------------------------------------------------------------

// A byte read off RAM and ROM: the Z80-poll detection, the slice test and the access.
std::uint8_t bus_read8_io(std::uint32_t a);
void bus_spin_yield();
void bus_write_io8(std::uint32_t a, std::uint8_t value);
void bus_write_io16(std::uint32_t a, std::uint16_t value);

// ---- Inline parts ----------------------------------------------------------------------------
// Every entry point decides once whether the game fiber is inside a slice (`active`);
// the watchdog, the busy-wait detection and the slice test only run then.

inline void bus_watchdog(std::uint32_t addr, int is_write, std::uint32_t) {
    if (glue_game_in_slice() && bus_state.access_count == bus_watch_fire) [[unlikely]]
        glue_bus_watchdog_fire(addr, is_write);
}

// The watchdog (when active), the ring and the access observer.
inline void bus_count(std::uint32_t a, BusKind kind, int is_write, bool active,
                      std::uint32_t value = 0) {
    if (bus_access_observer) [[unlikely]]
        bus_access_observer(bus_access_observer_ctx, a, kind, value);
    const std::uint64_t n = bus_state.access_count;
    if (active && n == bus_watch_fire) [[unlikely]]
        glue_bus_watchdog_fire(a, is_write);
    bus_state.ring[n & (bus_ring_size - 1)] = a | static_cast<std::uint32_t>(kind) << 24;
    bus_state.access_count = n + 1;
}

// Spin-read detection of word and long reads.
inline void bus_spin_check(std::uint32_t a, bool active) {
    if (!active) {
        bus_state.spin_last = 0;
        bus_state.spin_count = 0;
        return;
    }
    if (a == bus_state.spin_last) {
        if (++bus_state.spin_count > bus_spin_limit) [[unlikely]]
            bus_spin_yield();
    } else {
        bus_state.spin_last = a;
        bus_state.spin_count = 1;
    }
}

// The word at a 24-bit address, without bookkeeping.
inline std::uint16_t bus_peek16(std::uint32_t a) {
    if (a >= 0xFF0000u && !(a & 1u)) {   // an aligned word of work RAM: one load
        std::uint16_t v;
        std::memcpy(&v, m68k_work_ram + (a & 0xFFFFu), 2);
        return __builtin_bswap16(v);
    }
    if (a >= 0xFF0000u)
        return static_cast<std::uint16_t>(m68k_work_ram[a & 0xFFFFu] << 8 |
                                          m68k_work_ram[(a + 1) & 0xFFFFu]);
    if (a + 1 < bus_rom_limit)
        return static_cast<std::uint16_t>(m68k_rom_image[a & 0x3FFFFFu] << 8 |
                                          m68k_rom_image[(a + 1) & 0x3FFFFFu]);
    return bus_memory_map.read16(a);
}

inline std::uint32_t bus_peek32(std::uint32_t a) {
    if (a >= 0xFF0000u && (a & 0xFFFFu) <= 0xFFFCu) {   // inside work RAM: one load
        std::uint32_t v;
        std::memcpy(&v, m68k_work_ram + (a & 0xFFFFu), 4);
        return __builtin_bswap32(v);
    }
    const std::uint32_t hi = bus_peek16(a);
    return hi << 16 | bus_peek16((a + 2) & 0xFFFFFFu);
}

inline void bus_poke16(std::uint32_t a, std::uint16_t v) {
    if (a >= 0xFF0000u) {
        m68k_work_ram[a & 0xFFFFu] = static_cast<std::uint8_t>(v >> 8);
        m68k_work_ram[(a + 1) & 0xFFFFu] = static_cast<std::uint8_t>(v);
        return;
    }
    bus_write_io16(a, v);
}

inline void bus_poke32(std::uint32_t a, std::uint32_t v) {
    if (a >= 0xFF0000u && (a & 0xFFFFu) <= 0xFFFCu) {
        const std::uint32_t be = __builtin_bswap32(v);
        std::memcpy(m68k_work_ram + (a & 0xFFFFu), &be, 4);
        return;
    }
    bus_poke16(a, static_cast<std::uint16_t>(v >> 16));
    bus_poke16((a + 2) & 0xFFFFFFu, static_cast<std::uint16_t>(v));
}

inline std::uint8_t bus_read8(std::uint32_t addr) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    const bool active = glue_game_in_slice();
    bus_count(a, bus_kind_r8, 0, active);
    if (a >= 0xFF0000u || a < bus_rom_limit) [[likely]] {
        bus_state.poll_last = 0;
        bus_state.poll_count = 0;
        if (active) glue_slice_test();
        return a >= 0xFF0000u ? m68k_work_ram[a & 0xFFFFu]
                              : m68k_rom_image[a & 0x3FFFFFu];   // the limit is at most $400000
    }
    return bus_read8_io(a);
}

inline std::uint16_t bus_read16(std::uint32_t addr) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    const bool active = glue_game_in_slice();
    bus_count(a, bus_kind_r16, 0, active);
    bus_spin_check(a, active);
    if (active) glue_slice_test();
    return bus_peek16(a);
}

inline std::uint32_t bus_read32(std::uint32_t addr) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    const bool active = glue_game_in_slice();
    bus_count(a, bus_kind_r32, 0, active);
    bus_spin_check(a, active);
    if (active) glue_slice_test();
    return bus_peek32(a);
}

inline void bus_write8(std::uint32_t addr, std::uint8_t value) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    const bool active = glue_game_in_slice();
    bus_count(a, bus_kind_w8, 1, active, value);
    if (active) glue_slice_test();
    if (a >= 0xFF0000u) {
        m68k_work_ram[a & 0xFFFFu] = value;
        return;
    }
    bus_write_io8(a, value);
}

inline void bus_write16(std::uint32_t addr, std::uint16_t value) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    const bool active = glue_game_in_slice();
    bus_count(a, bus_kind_w16, 1, active, value);
    if (active) glue_slice_test();
    bus_poke16(a, value);
}

inline void bus_write32(std::uint32_t addr, std::uint32_t value) {
    const std::uint32_t a = addr & 0xFFFFFFu;
    const bool active = glue_game_in_slice();
    bus_count(a, bus_kind_w32, 1, active, value);
    if (active) glue_slice_test();
    bus_poke32(a, value);
}

inline void bus_push_return_address(std::uint32_t ret) {
    const std::uint32_t top = game_spec->stack_top;
    std::uint32_t a7 = m68k.a[7];
    // 24-bit compare: an A7 loaded from a word is sign-extended ($FFFFFE00 is $FFFE00).
    if (top != 0 && (a7 & 0xFFFFFFu) > (top & 0xFFFFFFu)) a7 = top;
    a7 -= 4;
    m68k.a[7] = a7;
    const std::uint32_t a = a7 & 0xFFFFFFu;
    const bool active = glue_game_in_slice();
    bus_count(a, bus_kind_w32, 1, active, ret & 0xFFFFFFu);
    if (active) glue_slice_test();
    bus_poke32(a, ret & 0xFFFFFFu);
}
