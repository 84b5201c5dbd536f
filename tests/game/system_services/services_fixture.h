// services_fixture.h — a reset machine (VDP, bus, Z80), empty work RAM and ROM image, a
// test game description and a dispatch table holding only the system services' rows
// (plus the shared bare return at $0016DA that the cue steps end in).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game_spec.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "system/services.h"

namespace fixture {

inline constexpr std::uint32_t stack_top = 0xFFFE00;

inline void shared_rts() {
    kit::rts();
}

inline GameSpec make_spec() {
    GameSpec s{};
    s.stack_top = stack_top;
    s.irq_stack_top = 0xFFD000;
    s.deferred_work_addr = plc_tiles_left;
    return s;
}
inline const GameSpec spec = make_spec();

inline void reset() {
    setenv("CORVANE_STRICT_JSR_STACK", "1", 1);
    machine_reset();
    std::memset(m68k_work_ram, 0, m68k_work_ram_size);
    std::memset(m68k_rom_image, 0, m68k_rom_image_capacity);
    m68k_rom_size = 0x80000;
    m68k = M68kState{};
    m68k.sr = 0x2700;
    m68k.a[7] = stack_top;
    glue_reset();
    glue.budget = 0xFFFFFFFFu;
    bus_state = BusState{};
    game_spec_set(&spec);
    bus_sync_rom_limit();
    dispatch_clear_table();
    sys3_services_register();
    static const DispatchEntry extra[] = {{0x0016DA, 0, shared_rts}};
    dispatch_add_list(extra);
}

// Runs the routine at `addr` as a JSR from the test would (return address pushed);
// checks that A7 comes back to where it was.
inline void call(std::uint32_t addr) {
    const std::uint32_t a7 = m68k.a[7];
    bus_push_return_address(0x000000);
    const std::int32_t saved = glue.unwind_balance;
    glue.unwind_balance = 0;
    call_by_address(addr);
    glue.unwind_balance = saved;
    m68k.a[7] += 4;
    EXPECT_EQ(m68k.a[7], a7) << "stack not balanced after $" << std::hex << addr;
}

// Cycles charged by one call of `addr`.
inline std::uint32_t cycles_of(std::uint32_t addr) {
    const std::uint32_t before = glue.frame_cycles;
    call(addr);
    return glue.frame_cycles - before;
}

// Big-endian writes into the ROM image and work RAM.
inline void rom_bytes(std::uint32_t at, const std::vector<std::uint8_t>& b) {
    std::memcpy(m68k_rom_image + at, b.data(), b.size());
}
inline void rom_w(std::uint32_t at, std::uint16_t v) {
    m68k_rom_image[at] = static_cast<std::uint8_t>(v >> 8);
    m68k_rom_image[at + 1] = static_cast<std::uint8_t>(v);
}
inline void rom_l(std::uint32_t at, std::uint32_t v) {
    rom_w(at, static_cast<std::uint16_t>(v >> 16));
    rom_w(at + 2, static_cast<std::uint16_t>(v));
}
inline std::uint8_t& ram(std::uint32_t a) {
    return m68k_work_ram[a & 0xFFFF];
}
inline std::uint16_t ram_w(std::uint32_t a) {
    return static_cast<std::uint16_t>(ram(a) << 8 | ram(a + 1));
}
inline std::uint32_t ram_l(std::uint32_t a) {
    return static_cast<std::uint32_t>(ram_w(a)) << 16 | ram_w(a + 2);
}
inline void set_ram_w(std::uint32_t a, std::uint16_t v) {
    ram(a) = static_cast<std::uint8_t>(v >> 8);
    ram(a + 1) = static_cast<std::uint8_t>(v);
}
inline void set_ram_l(std::uint32_t a, std::uint32_t v) {
    set_ram_w(a, static_cast<std::uint16_t>(v >> 16));
    set_ram_w(a + 2, static_cast<std::uint16_t>(v));
}

// The mask table of the PackedTilemap decoder (word k-1 keeps the k low bits).
inline void rom_map_mask_table() {
    for (std::uint32_t k = 1; k <= 16; ++k)
        rom_w(map_mask_table + 2 * (k - 1), static_cast<std::uint16_t>((1u << k) - 1));
}

// A small deterministic generator for the random round trips.
struct Rng {
    std::uint64_t s;
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<std::uint32_t>(s >> 11);
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

// Registers D0-D7/A0-A7 as an array for comparisons.
inline std::vector<std::uint32_t> regs_now() {
    std::vector<std::uint32_t> r(m68k.d, m68k.d + 8);
    r.insert(r.end(), m68k.a, m68k.a + 8);
    return r;
}

}   // namespace fixture

class Services : public ::testing::Test {
  protected:
    void SetUp() override { fixture::reset(); }
    void TearDown() override { game_spec_set(nullptr); }
};
