// player_fixture.h — a clean machine for the player's frame, the terrain probes, the
// ground sensors, the object probes and the level bounds: registers, glue state, work RAM
// and a zeroed ROM image (test_memory.h), the player's and the object system's dispatch
// rows, the bare returns the sensors end at, and recorder stubs at the neighbours not
// translated yet (each records its 68000 address and returns). A small level builder
// puts layout cells, chunk blocks, the collision index and shapes at the addresses the
// game uses. Routines are called as a JSR from the test would call them, with the strict
// stack check on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game_call.h"
#include "game_ram.h"   // layout_rows, layout_row_size, chunk_buffer, chunk_size
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_followers.h"   // placement_main
#include "player/player_move.h"
#include "system/startup.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace player_test {

using namespace game_test;
using namespace game_call_test;
using namespace memory_test;

// ---- Recorder stubs -----------------------------------------------------------------------

inline std::vector<u32> calls;               // the stubs' 68000 addresses in call order
inline void (*stub_effect)(u32) = nullptr;   // runs inside a stub before its RTS

inline void record_at(u32 at) {
    calls.push_back(at);
    if (stub_effect) stub_effect(at);
    kit::rts();
}
// The stubs reached through the dispatch table (untranslated routines, routine tables).
inline void record() {
    record_at(glue.dispatch_frame->tail_addr);
}

// The player's routines 4, 6 and 8 (reached through player_routine_table).
inline constexpr u32 player_hurt_addr = 0x0137F2;
inline constexpr u32 player_death_addr = 0x013862;
inline constexpr u32 player_restart_wait_addr = 0x013902;

inline constexpr DispatchEntry stub_rows[] = {
    {entry::player_timers.addr, 0, record},
    {entry::player_record_history.addr, 0, record},
    {entry::player_water.addr, 0, record},
    {entry::player_ground_move.addr, 0, record},
    {entry::player_roll_move.addr, 0, record},
    {entry::player_air_control.addr, 0, record},
    {entry::player_check_roll.addr, 0, record},
    {entry::player_jump.addr, 0, record},
    {entry::player_jump_height.addr, 0, record},
    {entry::player_slope_walk.addr, 0, record},
    {entry::player_slope_roll.addr, 0, record},
    {entry::player_fall_off_check.addr, 0, record},
    {entry::player_air_angle_return.addr, 0, record},
    {entry::player_air_collision.addr, 0, record},
    {entry::player_loop_tunnel.addr, 0, record},
    {entry::player_animate.addr, 0, record},
    {entry::player_load_frame_tiles.addr, 0, record},
    {entry::placement_main.addr, 0, record},
    {entry::player_land.addr, 0, record},
    {player_hurt_addr, 0, record},
    {player_death_addr, 0, record},
    {player_restart_wait_addr, 0, record},
};
inline constexpr DispatchEntry bare_return_rows[] = {
    {entry::game_shared_rts_0146E6.addr, 0, game_shared_rts},
    {entry::game_shared_rts_01470A.addr, 0, game_shared_rts},
    {entry::game_shared_rts_014C4C.addr, 0, game_shared_rts},
};
// player_kill recorded instead of run (the bounds tests).
inline constexpr DispatchEntry kill_stub_rows[] = {{entry::player_kill.addr, 0, record}};

inline const GameSpec test_spec = game_test_spec(game_stack_top, "PlayerTest");

inline constexpr u32 stack_top = game_stack_top;

// ---- Level builder ---------------------------------------------------------------------------

// The zone's collision index table in the test image; block number b maps to shape
// index_of(b).
inline constexpr u32 test_index_table = 0x070000;

inline void set_cell(u32 row, u32 column, u8 byte) {
    set_ram8(layout_rows + row * layout_row_size + column, byte);
}
inline void set_block(u32 chunk, u32 block_row, u32 block_column, u16 word) {
    set_ram16(chunk_buffer + (chunk - 1) * chunk_size + block_row * 0x20 + block_column * 2, word);
}
// Every block of a chunk row (16 blocks).
inline void set_block_row(u32 chunk, u32 block_row, u16 word) {
    for (u32 c = 0; c < 16; ++c) set_block(chunk, block_row, c, word);
}
inline void set_block_column(u32 chunk, u32 block_column, u16 word) {
    for (u32 r = 0; r < 16; ++r) set_block(chunk, r, block_column, word);
}
inline void set_index(u32 block_number, u8 shape) {
    set_rom8(test_index_table + block_number, shape);
}
// A shape: its angle, every column height and every row width.
inline void set_shape(u8 c, u8 angle, int height, int width) {
    set_rom8(terrain_angle_table + c, angle);
    for (u32 k = 0; k < 16; ++k) {
        set_rom8(terrain_height_table + c * 16u + k, static_cast<u8>(height));
        set_rom8(terrain_width_table + c * 16u + k, static_cast<u8>(width));
    }
}

// The shapes every level test can use, with block number = $100 + shape.
enum : u8 {
    shape_low = 1,       // height and width 4, angle $00
    shape_full = 2,      // $10, angle $00
    shape_none = 3,      // 0, angle $44
    shape_hanging = 4,   // -4 (the top / left 4 pixels), angle $10
    shape_odd = 5,       // $10, angle $21 (odd: no usable angle)
    shape_tilted = 6,    // $10, angle $20
    shape_ramp = 7,      // column k and row k: k + 1, angle $08
};
constexpr u16 block_of(u8 shape, u16 bits = 0) {
    return static_cast<u16>(0x100 + shape) | bits;
}
inline constexpr u16 solid_top = 1u << block_bit_solid_top;       // seen with D5 = $D
inline constexpr u16 solid_sides = 1u << block_bit_solid_sides;   // seen with D5 = $E
inline constexpr u16 solid_all = solid_top | solid_sides;
inline constexpr u16 xflip = 1u << block_bit_xflip;
inline constexpr u16 yflip = 1u << block_bit_yflip;

// terrain_index_ptr set, the standard shapes written, and the layout cells of rows 0-1,
// columns 0-1 pointing at chunk 1 (positions $000-$1FF on both axes land in chunk 1).
inline void standard_level() {
    set_ram32(terrain_index_ptr, test_index_table);
    set_shape(shape_low, 0x00, 4, 4);
    set_shape(shape_full, 0x00, 0x10, 0x10);
    set_shape(shape_none, 0x44, 0, 0);
    set_shape(shape_hanging, 0x10, -4, -4);
    set_shape(shape_odd, 0x21, 0x10, 0x10);
    set_shape(shape_tilted, 0x20, 0x10, 0x10);
    set_rom8(terrain_angle_table + shape_ramp, 0x08);
    for (u32 k = 0; k < 16; ++k) {
        set_rom8(terrain_height_table + shape_ramp * 16u + k, k + 1);
        set_rom8(terrain_width_table + shape_ramp * 16u + k, k + 1);
    }
    for (u8 c = shape_low; c <= shape_ramp; ++c) set_index(block_of(c), c);
    for (u32 r = 0; r < 2; ++r)
        for (u32 col = 0; col < 2; ++col) set_cell(r, col, 1);
}

// ---- The fixture -----------------------------------------------------------------------------

struct PlayerFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        calls.clear();
        stub_effect = nullptr;
        dispatch_add_list(player_terrain_rows);
        dispatch_add_list(objects_rows);
        dispatch_add_list(stub_rows);
        dispatch_add_list(bare_return_rows);
        m68k.a[0] = obj0;
    }
    void TearDown() override { game_spec_set(nullptr); }
};

}   // namespace player_test
