// maze_fixture.h — a clean machine for the bonus stage's maze renderer and cell animations:
// zeroed work RAM and ROM image with the sine table filled in, and the game's whole
// dispatch table. Routines are called as a JSR from the test would call them, with the
// strict stack check on; the neighbours (sine, piece writer, sound request) run as
// translated.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "bonus_stage/cell_animations.h"
#include "bonus_stage/maze_renderer.h"
#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_ram.h"   // bonus_cell_grid, bonus_cell_grid_size, bonus_cell_table, bonus_cell_type_size
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "sine_table.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace maze_test {

using namespace sine_table_test;
using namespace game_test;
using namespace game_call_test;
using namespace memory_test;

inline const GameSpec test_spec = game_test_spec(game_stack_top, "MazeTest");

inline constexpr u32 stack_top = game_stack_top;

// The grid cell (c, r) and the cell-type entry of value v.
constexpr u32 cell_at(u32 c, u32 r) {
    return bonus_cell_grid + bonus_cell_grid_size * r + c;
}
constexpr u32 cell_type(u32 v) {
    return bonus_cell_table + bonus_cell_type_size * v;
}
constexpr u32 anim_entry(u32 n) {
    return bonus_cellanim_list + bonus_cellanim_entry_size * n;
}

struct MazeFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        game_register_dispatch();
        load_sine_table();
    }
    void TearDown() override {
        dispatch_clear_table();
        game_spec_set(nullptr);
    }
};

}   // namespace maze_test
