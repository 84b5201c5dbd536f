// game_call.h — a translated routine called from a test as the game would call it.
//
// game_call(addr or routine, site): a JSR through the dispatch table from a call site outside
// the game's routines (kit::jsr_dyn: the return address pushed, the kit's call-site steps
// and its strict stack check, the site's cycles charged). The routine must come back to the
// test with A7 where it was and no return owed past the test's call; a routine that may end
// by returning past its caller (one that drops its return address) is called with
// GameCallEnd::may_return_past, which checks only that the return stopped at the test.
//
// GameCallSite says where the JSR stands, as the fixtures differ:
//   game_call_rom      a JSR (xxx).L at $000100, charged as one (18 cycles);
//   game_call_outside  a JSR at $7FFF00, outside the image and work RAM, charged nothing;
//   game_call_zero     the return address $000000, charged nothing.
//
// GameCallTest: a fixture base whose call(addr) and call(routine) are game_call from
// game_call_rom. game_call_cycles: the cycles one call charges (the site's included).
// game_call_accesses: the bus accesses of one call, its return-address push left out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bus.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"

namespace game_call_test {

struct GameCallSite {
    std::uint32_t site;     // the JSR's own address (named by the strict stack check)
    std::uint32_t ret;      // the return address it pushes
    std::uint32_t cycles;   // what it charges
};

inline constexpr GameCallSite game_call_rom{0x000100, 0x000104, 18};
inline constexpr GameCallSite game_call_outside{0x7FFF00, 0x7FFF04, 0};
inline constexpr GameCallSite game_call_zero{0x000000, 0x000000, 0};

enum class GameCallEnd { returns, may_return_past };

// Calls `addr` from `from`; true when the routine returned past the test's call.
inline bool game_call(std::uint32_t addr, const GameCallSite& from = game_call_rom,
                      GameCallEnd end = GameCallEnd::returns) {
    const std::uint32_t a7 = m68k.a[7];
    const bool unwound = kit::jsr_dyn(addr, from.site, from.ret, from.cycles);
    if (end == GameCallEnd::returns) {
        EXPECT_FALSE(unwound) << "$" << std::hex << addr << " returned past the test's call";
    }
    EXPECT_EQ(m68k.a[7], a7) << "stack after the call of $" << std::hex << addr;
    EXPECT_EQ(*glue.unwind_active, 0) << "a return owed past the call of $" << std::hex << addr;
    return unwound;
}
inline bool game_call(kit::Routine r, const GameCallSite& from = game_call_rom,
                      GameCallEnd end = GameCallEnd::returns) {
    return game_call(r.addr, from, end);
}

inline std::uint32_t game_call_cycles(std::uint32_t addr,
                                      const GameCallSite& from = game_call_rom) {
    const std::uint32_t before = glue.frame_cycles;
    game_call(addr, from);
    return glue.frame_cycles - before;
}

// One bus access: its kind (bus.h) and 24-bit address.
struct BusAccess {
    std::uint8_t kind;
    std::uint32_t addr;
    bool operator==(const BusAccess&) const = default;
};

// At most the access ring's size of them; more is a failure.
inline std::vector<BusAccess> game_call_accesses(std::uint32_t addr,
                                                 const GameCallSite& from = game_call_rom) {
    const std::uint64_t first = bus_state.access_count + 1;   // after the push
    game_call(addr, from);
    std::vector<BusAccess> out;
    EXPECT_LE(bus_state.access_count - first, bus_ring_size);
    for (std::uint64_t i = first; i < bus_state.access_count; ++i) {
        const std::uint32_t e = bus_state.ring[i & (bus_ring_size - 1)];
        out.push_back({static_cast<std::uint8_t>(e >> 24), e & 0xFFFFFF});
    }
    return out;
}

struct GameCallTest : ::testing::Test {
    static void call(std::uint32_t addr) { game_call(addr); }
    static void call(kit::Routine r) { game_call(r.addr); }
};

}   // namespace game_call_test
