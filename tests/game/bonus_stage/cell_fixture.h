// cell_fixture.h — the bonus stage's collision and cell handlers on the maze fixture: the
// stage player in slot 0 (A0) in its play routine, the ROM's sine and arctangent tables
// filled in, and every neighbour (cell animations, ring_collect, sound requests, math)
// running as translated.
#pragma once

#include <cmath>

#include "bonus_stage/cell_collision.h"
#include "bonus_stage/cell_handlers.h"
#include "game_ram.h"
#include "maze_fixture.h"
#include "objects/obj_record.h"

namespace cell_test {

using namespace maze_test;

inline constexpr u32 player = obj0;
inline constexpr u8 player_routine_play = 2;

// The player's object position that puts its centre on the centre of cell (c, r).
constexpr u16 centre_x(u32 c) {
    return static_cast<u16>(bonus_cell_pixels * c - bonus_block_dx);
}
constexpr u16 centre_y(u32 r) {
    return static_cast<u16>(bonus_cell_pixels * r - bonus_block_dy);
}

struct CellFixture : MazeFixture {
    void SetUp() override {
        MazeFixture::SetUp();
        // Angle of the ratio i / 256 in 256 steps a turn.
        for (u32 i = 0; i <= 256; ++i)
            set_rom8(atan_table + i, static_cast<u8>(std::lround(std::atan(i / 256.0) * 128.0 /
                                                                 3.141592653589793)));
        set_ram8(player + obj_id, 9);
        set_ram8(player + obj_routine, player_routine_play);
        m68k.a[0] = player;
    }
    static void place(u32 c, u32 r) {
        set_ram16(player + obj_x, centre_x(c));
        set_ram16(player + obj_y, centre_y(r));
    }
    // Every cell-animation entry busy.
    static void fill_animations() {
        for (u32 n = 0; n < bonus_cellanim_entries; ++n) {
            set_ram32(anim_entry(n), 0x07000000);
            set_ram32(anim_entry(n) + bonus_cellanim_cell, 0);
        }
    }
    static bool animations_untouched() {
        for (u32 n = 0; n < bonus_cellanim_entries; ++n)
            if (ram32(anim_entry(n)) != 0x07000000 ||
                ram32(anim_entry(n) + bonus_cellanim_cell) != 0)
                return false;
        return true;
    }
    static void clear_sounds() {
        set_ram8(snd_queue_a, 0);
        set_ram8(snd_queue_b, 0);
    }
    // A frame's wall contact as the player's moves leave it: the hit record of `cell` (0 =
    // no blocked move), then the wall-cell chain.
    static void wall_frame(u32 cell) {
        m68k.a[0] = player;
        set_ram8(player + bonus_hit_cell, cell ? ram8(cell) : 0);
        if (cell) set_ram32(player + bonus_hit_cell_addr, cell + 1);
        call(entry::bonus_wall_cell);
    }
};

}   // namespace cell_test
