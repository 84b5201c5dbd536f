// test_boss6.cpp — the sixth boss: the set-up with and without a button, the player's
// trigger window, the wait, crouch and jump frames to the landing on the button, the
// floor row's signal (the lowest of two, none in slots 1 to 63).
#include "boss_fixture.h"
#include "bosses/boss6.h"
#include "bosses/falling_floor.h"
#include "level/level_events.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/button.h"
#include "stand_in.h"

#include <algorithm>
#include <vector>

namespace {
using namespace boss_test;

u32 animate_calls = 0;
void animate_stand_in(u32) {
    ++animate_calls;
    kit::rts();
}

constexpr u32 body_slot = 40;
constexpr u8 body_routine = 2, body_anim = 3, body_level = 5;
constexpr u8 button_routine = 4, button_anim = 6, button_level = 7;

struct Boss6Test : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        animate_calls = 0;
        routine_table(boss6_routine_table,
                      {entry::boss6_init.addr, entry::boss6_body.addr, entry::boss6_button.addr});
        const u8 bytes[6] = {body_routine,   body_anim,   body_level,
                             button_routine, button_anim, button_level};
        for (u32 i = 0; i < 6; ++i) set_rom8(boss6_init_bytes + i, bytes[i]);
        routine_table(boss6_state_table,
                      {entry::boss6_wait_player.addr, entry::boss6_wait_crouch.addr,
                       entry::boss6_jump.addr, entry::boss6_move_exit.addr});
        routine_table(boss6_button_table,
                      {entry::boss6_button_wait.addr, entry::obj_goto_display_a_0199FC.addr});
        set_ram16(player_x, 0x1F00);
    }
    static void frame(u32 a) {
        m68k.a[0] = a;
        call(entry::obj_boss6);
    }
    static u32 body() {
        const u32 b = make_obj(body_slot, obj_type_boss6);
        frame(b);
        return b;
    }
    static u32 button_of(u32 b) {
        for (u32 slot = body_slot + 1; slot < obj_slot_count; ++slot)
            if (ram8(obj_slot_addr(slot) + obj_id) == obj_type_boss6) return obj_slot_addr(slot);
        (void)b;
        return 0;
    }
    static void fill_slots_after_body() {
        for (u32 slot = body_slot + 1; slot < obj_slot_count; ++slot) make_obj(slot, 0x10);
    }
};

// The body at ($2160, $05A4): routine, anim and level from the first three bytes,
// touchable ($0F, $10), facing bit cleared, shown and animated in its first frame; the
// button in a later slot at ($2130, $05BC) from the next three, its parent the body.
TEST_F(Boss6Test, SetUp) {
    const u32 b0 = make_obj(body_slot, obj_type_boss6);
    set_ram8(b0 + obj_status, 0x01);
    frame(b0);
    EXPECT_EQ(ram16(b0 + obj_x), 0x2160);
    EXPECT_EQ(ram16(b0 + obj_y), 0x05A4);
    EXPECT_EQ(ram8(b0 + obj_touch_type), 0x0F);
    EXPECT_EQ(ram8(b0 + obj_touch_count), 0x10);
    EXPECT_EQ(ram8(b0 + obj_status), 0);
    EXPECT_EQ(ram8(b0 + obj_routine), body_routine);
    EXPECT_EQ(ram8(b0 + obj_routine2), 0);
    EXPECT_EQ(ram8(b0 + obj_anim_id), body_anim);
    EXPECT_EQ(ram8(b0 + obj_draw_level), body_level);
    EXPECT_EQ(ram32(b0 + obj_sprite_map), boss6_map);
    EXPECT_EQ(ram16(b0 + obj_tile_base), 0x0400);
    EXPECT_EQ(ram8(b0 + obj_draw_flags), 0x84);
    EXPECT_EQ(ram8(b0 + obj_draw_width), 0x20);
    EXPECT_EQ(animate_calls, 1u);
    EXPECT_EQ(queued(body_level), 1);

    const u32 k = button_of(b0);
    ASSERT_EQ(k, obj_slot_addr(body_slot + 1));
    EXPECT_EQ(ram32(k + boss6_parent), b0);
    EXPECT_EQ(ram16(k + obj_x), 0x2130);
    EXPECT_EQ(ram16(k + obj_y), 0x05BC);
    EXPECT_EQ(ram8(k + obj_routine), button_routine);
    EXPECT_EQ(ram8(k + obj_routine2), 0);
    EXPECT_EQ(ram8(k + obj_anim_id), button_anim);
    EXPECT_EQ(ram8(k + obj_draw_level), button_level);
    EXPECT_EQ(ram32(k + obj_sprite_map), button_map);
    EXPECT_EQ(ram16(k + obj_tile_base), 0x04A4);
    EXPECT_EQ(ram8(k + obj_draw_flags), 0x84);
    EXPECT_EQ(ram8(k + obj_draw_width), 0x10);
    EXPECT_EQ(ram8(k + obj_map_frame), 0);
    frame(k);
    EXPECT_EQ(ram8(k + obj_routine2), 0);
    EXPECT_EQ(queued(button_level), 1);

    SetUp();
    fill_slots_after_body();
    const u32 alone = body();
    EXPECT_EQ(ram8(alone + obj_routine), body_routine);
    EXPECT_EQ(queued(body_level), 1);
    for (u32 slot = body_slot + 1; slot < obj_slot_count; ++slot)
        EXPECT_EQ(ram8(obj_slot_addr(slot) + obj_id), 0x10) << slot;
}

// The sequence starts only with the player from the body's x - 127 to its x.
TEST_F(Boss6Test, TriggerWindow) {
    struct Case {
        int dx;
        bool starts;
    } cases[] = {{-128, false}, {-127, true}, {-1, true}, {0, true}, {1, false}, {-0x3000, false}};
    for (const Case& c : cases) {
        SetUp();
        const u32 b = body();
        set_ram16(player_x, static_cast<u16>(0x2160 + c.dx));
        frame(b);
        EXPECT_EQ(ram8(b + obj_routine2), c.starts ? 2 : 0) << c.dx;
        EXPECT_EQ(ram16(b + boss6_timer), c.starts ? 180 : 0) << c.dx;
        EXPECT_EQ(ram8(b + obj_anim_id), c.starts ? 1 : body_anim) << c.dx;
        EXPECT_EQ(ram16(b + obj_x), 0x2160) << c.dx;
    }
}

// The whole jump: 180 frames of waiting, the crouch (4 lower, 15 frames), the take-off on
// the crouch's 15th frame, left at -$FC until x is $2132, the signal $5357 47 frames
// after the take-off (the button pressed in that frame), at rest at ($2132, $059B) 49
// frames after it, signalling the floor row in that frame; then it stays.
TEST_F(Boss6Test, JumpFrames) {
    const u32 floor = make_obj(20, obj_type_falling_floor_row);
    const u32 b = body();
    const u32 k = button_of(b);
    ASSERT_NE(k, 0u);
    set_ram16(player_x, 0x2100);
    frame(b);
    ASSERT_EQ(ram8(b + obj_routine2), 2);
    for (u32 f = 1; f <= 180; ++f) {
        EXPECT_EQ(ram8(b + obj_routine2), 2) << f;
        frame(b);
    }
    EXPECT_EQ(ram8(b + obj_routine2), 4);
    EXPECT_EQ(ram8(b + obj_anim_id), 2);
    EXPECT_EQ(ram16(b + obj_y), 0x05A8);
    EXPECT_EQ(ram16(b + boss6_timer), 15);

    int takeoff = 0, stop_x = 0, signal = 0, pressed = 0, rest = 0;
    for (int f = 1; f <= 100 && ram8(b + obj_routine2) == 4; ++f) {
        frame(b);
        frame(k);
        if (!takeoff && ram16(b + obj_xvel) == 0xFF04) takeoff = f;
        if (!stop_x && takeoff && ram16(b + obj_xvel) == 0) stop_x = f;
        if (!signal && ram16(b + boss6_signal) == boss6_pressed) signal = f;
        if (!pressed && ram8(k + obj_map_frame) == 1) pressed = f;
        if (ram8(b + obj_routine2) == 6) rest = f;
        if (takeoff && f > takeoff) {
            EXPECT_LE(ram16(b + obj_x), 0x2160) << f;
        }
    }
    EXPECT_EQ(takeoff, 15);
    EXPECT_EQ(signal - takeoff, 47);
    EXPECT_EQ(pressed, signal);
    EXPECT_EQ(rest - takeoff, 49);
    EXPECT_GT(stop_x, takeoff);
    EXPECT_EQ(ram16(b + obj_x), 0x2132);
    EXPECT_EQ(ram16(b + obj_y), 0x059B);
    EXPECT_EQ(ram16(b + obj_xvel), 0);
    EXPECT_EQ(ram16(b + obj_yvel), 0);
    EXPECT_EQ(ram8(b + obj_anim_id), 1);
    EXPECT_EQ(ram16(floor + floor_row_signal), floor_row_go);
    EXPECT_EQ(ram8(k + obj_routine2), 2);

    for (int f = 0; f < 30; ++f) {
        frame(b);
        frame(k);
    }
    EXPECT_EQ(ram8(b + obj_routine2), 6);
    EXPECT_EQ(ram16(b + obj_x), 0x2132);
    EXPECT_EQ(ram16(b + obj_y), 0x059B);
    EXPECT_EQ(ram8(k + obj_map_frame), 1);
}

// At rest, only the floor row in the lowest of slots 1 to 63 gets the signal; with none
// there (one in slot 64 does not count) the body lies still in state 4 and looks again
// every frame until one appears.
TEST_F(Boss6Test, SignalsTheFirstFloorRow) {
    const u32 b = body();
    set_ram8(b + obj_routine2, 4);
    set_ram16(b + boss6_timer, 0xFFF0);
    set_ram16(b + obj_x, 0x2132);
    set_ram16(b + obj_y, 0x059B);
    const u32 late = make_obj(64, obj_type_falling_floor_row);
    for (int f = 0; f < 3; ++f) frame(b);
    EXPECT_EQ(ram8(b + obj_routine2), 4);
    EXPECT_EQ(ram16(late + floor_row_signal), 0);
    EXPECT_EQ(ram16(b + obj_x), 0x2132);
    EXPECT_EQ(ram16(b + obj_y), 0x059B);

    const u32 high = make_obj(30, obj_type_falling_floor_row);
    const u32 low = make_obj(12, obj_type_falling_floor_row);
    frame(b);
    EXPECT_EQ(ram8(b + obj_routine2), 6);
    EXPECT_EQ(ram8(b + obj_anim_id), 1);
    EXPECT_EQ(ram16(low + floor_row_signal), floor_row_go);
    EXPECT_EQ(ram16(high + floor_row_signal), 0);
    EXPECT_EQ(ram16(late + floor_row_signal), 0);
}

}   // namespace

GAME_STAND_IN(obj_animate, animate_stand_in)
