// palettes_fixture.h — a reset machine with empty work RAM and ROM image (read and
// written through test_memory.h), the game's dispatch table as the game registers it,
// and helpers for the palette tests: palette buffers by colour, routine calls as a JSR from the
// test, the bus accesses of a call, and a run on the game fiber whose V-interrupts record what each
// frame would show.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_ram.h"   // vbl, pal_current, pal_alt_current
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "screens/palettes.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace palettes_test {

using namespace game_test;
using namespace game_call_test;
using namespace memory_test;

inline constexpr u32 stack_top = game_stack_top;

// Colour n of a buffer, and whole buffers.
using Palette = std::array<u16, pal_buffer_colours>;
inline u16 colour(u32 buffer, u32 n) {
    return ram16(pal_colour(buffer, n));
}
inline void set_colour(u32 buffer, u32 n, u16 v) {
    set_ram16(pal_colour(buffer, n), v);
}
inline Palette palette(u32 buffer) {
    Palette p{};
    for (u32 n = 0; n < pal_buffer_colours; ++n) p[n] = colour(buffer, n);
    return p;
}
inline void set_palette(u32 buffer, const Palette& p) {
    for (u32 n = 0; n < pal_buffer_colours; ++n) set_colour(buffer, n, p[n]);
}
inline Palette filled(u16 v) {
    Palette p;
    p.fill(v);
    return p;
}

// ---- Machine ----------------------------------------------------------------------------------

// The V-interrupt of a fiber run: what a frame shows and the state the game waited in.
struct Shot {
    u8 vbl;
    u16 d4;   // the pass counter while the game waits
    Palette current, alt_current;
};
inline std::vector<Shot> shots;
inline u32 fiber_routine = 0;
inline bool fiber_done = false;
inline M68kState fiber_regs{};

inline void record_vint() {
    shots.push_back(
        {ram8(vbl), static_cast<u16>(m68k.d[4]), palette(pal_current), palette(pal_alt_current)});
    set_ram8(vbl, 0);
}
inline void fiber_body() {
    m68k.a[7] = stack_top;
    bus_push_return_address(0x000000);
    call_by_address(fiber_routine);
    m68k.a[7] += 4;
    fiber_regs = m68k;
    fiber_done = true;
    for (;;) glue_yield_slice("test");
}

inline GameSpec make_spec() {
    GameSpec s = game_spec_pelko;
    s.reset_entry = fiber_body;
    s.vint_entry = record_vint;
    s.hint_entry = nullptr;
    s.deferred_work_entry = nullptr;
    s.scene_hook = nullptr;
    return s;
}
inline const GameSpec spec = make_spec();

inline void delete_game_fiber() {
    if (glue.game_fiber && fiber_current() != glue.game_fiber) fiber_delete(glue.game_fiber);
    glue.game_fiber = nullptr;
    glue.fiber_ok = 0;
}

inline void reset() {
    machine_reset();
    delete_game_fiber();
    game_test_reset(&spec, stack_top);
    game_register_dispatch();
    shots.clear();
    fiber_done = false;
}

// Runs the routine at `addr` as a JSR from the test would, returning to $000000.
inline void call(u32 addr) {
    game_call(addr, game_call_zero);
}
// The cycles one call of `addr` charges.
inline u32 cycles_of(u32 addr) {
    return game_call_cycles(addr, game_call_zero);
}
// The bus accesses of one call of `addr`.
inline std::vector<BusAccess> accesses_of(u32 addr) {
    return game_call_accesses(addr, game_call_zero);
}

// Runs the routine at `addr` on the game fiber, one machine frame at a time, until it
// returns (at most `frames` frames); every V-interrupt adds a Shot. The registers the
// routine returned with are in fiber_regs.
inline void run_on_fiber(u32 addr, int frames) {
    static PlatformFiber* main = fiber_convert_thread();
    glue.main_fiber = main;
    machine.vdp.regs[1] = 0x64;   // display on, V-interrupt on
    fiber_routine = addr;
    ASSERT_EQ(glue_create_game_fiber(0), 1);
    for (int n = 0; n < frames && !fiber_done; ++n) {
        machine_run_frame(nullptr, nullptr);
        glue_end_frame();
    }
    ASSERT_TRUE(fiber_done) << "routine did not return";
    delete_game_fiber();
}

}   // namespace palettes_test

class Palettes : public ::testing::Test {
  protected:
    void SetUp() override { palettes_test::reset(); }
    void TearDown() override {
        palettes_test::delete_game_fiber();
        game_spec_set(nullptr);
    }
};
