// services_fixture.h — a reset machine (VDP, bus, Z80), empty work RAM and ROM image
// (test_memory.h), a test game description and a dispatch table holding only the system
// services' rows (the cue steps' bare return among them).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game_call.h"
#include "game_ram.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "system/services.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace services_test {

using namespace game_test;
using namespace game_call_test;
using namespace memory_test;

inline constexpr std::uint32_t stack_top = game_stack_top;

inline GameSpec make_spec() {
    GameSpec s = game_test_spec(stack_top);
    s.deferred_work_addr = plc_tiles_left;
    return s;
}
inline const GameSpec spec = make_spec();

inline void reset() {
    machine_reset();
    game_test_reset(&spec, stack_top);
    dispatch_add_list(system_services_rows);
}

// Runs the routine at `addr` as a JSR from the test would, returning to $000000.
inline void call(std::uint32_t addr) {
    game_call(addr, game_call_zero);
}
inline void call(kit::Routine r) {
    game_call(r, game_call_zero);
}

// Cycles charged by one call of `addr`.
inline std::uint32_t cycles_of(std::uint32_t addr) {
    return game_call_cycles(addr, game_call_zero);
}
inline std::uint32_t cycles_of(kit::Routine r) {
    return cycles_of(r.addr);
}

// The mask table of the PackedTilemap decoder (word k-1 keeps the k low bits).
inline void rom_map_mask_table() {
    for (std::uint32_t k = 1; k <= 16; ++k)
        set_rom16(map_mask_table + 2 * (k - 1), static_cast<std::uint16_t>((1u << k) - 1));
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

}   // namespace services_test

class Services : public ::testing::Test {
  protected:
    void SetUp() override { services_test::reset(); }
    void TearDown() override { game_spec_set(nullptr); }
};
