// boss_fixture.h — a clean machine for the bosses: zeroed work RAM and ROM image
// with the sine table filled in and the game's whole dispatch table. Routines are called
// as a JSR from the test would call them, with the strict stack check on; the neighbours
// (animation, display queue, delete, free-slot searches, sine, score, sound requests,
// the swing routines) run as translated; math_random is a stand-in that returns
// random_value.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "bosses/swing_ball.h"
#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_ram.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "object_builders.h"
#include "sine_table.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace boss_test {

using namespace sine_table_test;
using namespace game_test;
using namespace game_call_test;
using namespace memory_test;
using namespace obj_test;

// The result of the math_random stand-in (D0; D1 changes too).
inline u32 random_value = 0;

inline const GameSpec test_spec = game_test_spec(game_stack_top, "BossTest");

inline constexpr u32 stack_top = game_stack_top;

struct BossFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        game_register_dispatch();
        random_value = 0;
        load_sine_table();
    }
    void TearDown() override {
        dispatch_clear_table();
        game_spec_set(nullptr);
    }
};

}   // namespace boss_test
