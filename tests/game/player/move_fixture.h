// move_fixture.h — a clean machine for the player's movement: work RAM, a ROM image
// with a sine table and an arctangent table at their addresses, the real math and sound
// requests, the movement rows, and stand-ins for the terrain probes (floor, wall) and
// the object floor probe, which hand back queued distances and angles. Routines are
// called as a JSR from the test would call them, with the strict stack check on.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "bus.h"
#include "camera/camera.h"
#include "dispatch.h"
#include "game_call.h"
#include "game_ram.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_move.h"
#include "sine_table.h"
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace move_test {

using namespace sine_table_test;
using namespace game_test;
using namespace game_call_test;

using s16 = std::int16_t;

using namespace memory_test;

inline s16 sram16(u32 a) {
    return static_cast<s16>(ram16(a));
}

// One call of a terrain probe as the stub saw it.
struct Probe {
    bool wall;   // terrain_find_wall (else terrain_find_floor)
    s16 y, x;    // D2.w, D3.w
    u32 solid_bit;
    u16 flip;
    s16 step;
    u32 angle_byte;   // A4
};
// What the next probe returns: D1 and the angle written through A4 (-1: none).
struct Answer {
    s16 d1;
    int angle = -1;
};
inline std::vector<Probe> probes;
inline std::deque<Answer> answers;
inline constexpr s16 free_distance = 0x20;   // answer when none is queued

inline void probe_stub(bool wall) {
    probes.push_back({wall, static_cast<s16>(kit::D2.w()), static_cast<s16>(kit::D3.w()),
                      kit::D5.l(), static_cast<u16>(kit::D6.w()), static_cast<s16>(m68k.a[3]),
                      areg(4)});
    Answer a{free_distance};
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    if (a.angle >= 0) set_ram8(areg(4), static_cast<u32>(a.angle));
    kit::D1.set_w(static_cast<u16>(a.d1));
    kit::D4.set_l(0xD4D4D4D4);   // the probes change D0, D4, A1 and A2
    kit::rts();
}
// The stand-ins for the terrain probes and the object floor probe (move_fixture.cpp).
inline void stub_find_floor(u32) {
    probe_stub(false);
}
inline void stub_find_wall(u32) {
    probe_stub(true);
}
inline int floor_distance_calls = 0;
inline s16 floor_distance = 0;
inline void stub_obj_floor_distance(u32) {
    ++floor_distance_calls;
    kit::D1.set_w(static_cast<u16>(floor_distance));
    kit::rts();
}

inline const GameSpec test_spec = game_test_spec(game_stack_top, "MoveTest");

inline constexpr u32 stack_top = game_stack_top;

// sin(angle) * 256 as the ROM's table holds it.
inline s16 sine(u32 angle) {
    return test_sine(angle);
}

struct MoveFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        load_sine_table();
        for (u32 i = 0; i <= 256; ++i)
            set_rom8(atan_table + i,
                     static_cast<u32>(std::lround(std::atan(i / 256.0) * 128 / M_PI)));
        probes.clear();
        answers.clear();
        floor_distance_calls = 0;
        floor_distance = 0;
        static constexpr DispatchEntry bare_returns[] = {GAME_ROWS(SYSTEM_BARE_RETURNS)};
        dispatch_add_list(bare_returns);
        dispatch_add_list(system_services_rows);
        dispatch_add_list(player_move_rows);
        set_ram16(player_top_speed, 0x600);
        set_ram16(player_accel, 0xC);
        set_ram16(player_decel, 0x80);
        set_ram16(cam_y_offset, 0x60);
    }
    void TearDown() override { game_spec_set(nullptr); }

    // A standing player at (x, y) on level ground.
    static void player(u16 x = 0x200, u16 y = 0x100) {
        for (u32 i = 0; i < obj_record_size; ++i) set_ram8(obj0 + i, 0);
        set_ram8(obj0 + obj_id, obj_id_player);
        set_ram8(obj0 + obj_routine, 2);
        set_ram16(obj0 + obj_x, x);
        set_ram16(obj0 + obj_y, y);
        set_ram8(obj0 + obj_half_height, player_stand_half_height);
        set_ram8(obj0 + obj_half_width, player_stand_half_width);
        m68k.a[0] = obj0;
    }
};

}   // namespace move_test
