// Grab handle and seesaw: the handle's catch distance, armed touch, hurt player, hold
// time, climb limits and release; the seesaw's ball creation, tilt toward the rider, the
// three throws with the landing-speed threshold, the landing launch, and a ball that
// leaves its deleted board's slot alone.
#include "game_ram.h"   // pad1_held, joy_press, scrl
#include "level/level.h"
#include "objects/contact.h"
#include "objects/display_or_despawn.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "stand_in.h"

GAME_STAND_IN(obj_goto_display_or_despawn, objects_scene_test::stub_display_or_despawn)

using namespace objects_scene_test;

namespace {

// ---- Grab handle -------------------------------------------------------------------------------

constexpr u32 handle_slot = 36;
constexpr u16 hx = 0x1000;
constexpr u16 hy = 0x0200;

struct GrabFixture : ObjectsSceneFixture {
    u32 h = 0;
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        routine_table(grab_routines,
                      {entry::obj_grab_handle_init.addr, entry::obj_grab_handle_update.addr,
                       entry::obj_goto_display_or_despawn.addr});
        player(hx + 0x30, hy);
        h = make_obj(handle_slot, 0x58);
        set_ram16(h + obj_x, hx);
        set_ram16(h + obj_y, hy);
    }
    void frame() {
        m68k.a[0] = h;
        call(entry::obj_grab_handle);
    }
    bool holding() const { return ram8(h + grab_holding) != 0; }
};

// 20 pixels right is not caught (the touch stays armed), 21 is, pulled back to 20.
TEST_F(GrabFixture, CatchBeyondTwentyPixels) {
    set_ram8(h + obj_variant, 0);
    frame();   // init
    EXPECT_EQ(ram8(h + obj_touch_type), 0xE1u);
    EXPECT_EQ(despawn_calls.size(), 1u);
    set_ram8(h + obj_touch_count, 1);
    set_ram16(obj0 + obj_x, hx + 0x14);
    frame();
    EXPECT_FALSE(holding());
    EXPECT_EQ(ram8(h + obj_touch_count), 1u);
    set_ram16(obj0 + obj_x, hx + 0x15);
    set_ram16(obj0 + obj_xvel, 0x300);
    set_ram16(obj0 + obj_yvel, 0x200);
    set_ram8(obj0 + obj_status, 0x03);
    frame();
    EXPECT_TRUE(holding());
    EXPECT_EQ(ram16(obj0 + obj_x), hx + 0x14u);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0u);
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0u);
    EXPECT_EQ(ram8(obj0 + obj_status), 0x02u);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), grab_anim_hang);
    EXPECT_EQ(ram8(player_ctrl_lock), 1u);
    EXPECT_EQ(ram8(zone_push_block), 1u);
    EXPECT_EQ(ram8(h + obj_touch_count), 0u);
    EXPECT_EQ(despawn_calls.size(), 3u);
}

// A hurt or dying player clears the armed touch without being caught; without a touch a
// player far right is not caught.
TEST_F(GrabFixture, HurtPlayerOrNoTouch) {
    frame();
    set_ram16(obj0 + obj_x, hx + 0x40);
    frame();
    EXPECT_FALSE(holding());
    set_ram8(h + obj_touch_count, 2);
    set_ram8(obj0 + obj_routine, 4);
    frame();
    EXPECT_FALSE(holding());
    EXPECT_EQ(ram8(h + obj_touch_count), 0u);
    EXPECT_EQ(ram16(obj0 + obj_x), hx + 0x40u);
}

// Variant 3 lets go after 180 frames of holding and shows frame 1; then the handle is
// spent (untouchable, only display or despawn).
TEST_F(GrabFixture, HoldTimeRunsOut) {
    set_ram8(h + obj_variant, 3);
    frame();
    EXPECT_EQ(ram16(h + grab_timer), 180u);
    set_ram8(h + obj_touch_count, 1);
    frame();   // the catch
    ASSERT_TRUE(holding());
    int frames = 0;
    while (holding() && frames < 500) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 180);
    EXPECT_EQ(ram8(h + obj_map_frame), 1u);
    EXPECT_EQ(ram8(h + obj_routine), 4u);
    EXPECT_EQ(ram8(h + obj_touch_type), 0u);
    EXPECT_EQ(ram8(player_ctrl_lock), 0u);
    EXPECT_EQ(ram8(zone_push_block), 0u);
}

// Climbing on the physical pad between 24 above and 12 below the handle; up and down
// together cancel, except at the top limit where the clamp undoes the step up; A, B or
// C newly pressed lets go.
TEST_F(GrabFixture, ClimbAndRelease) {
    frame();
    set_ram8(h + obj_touch_count, 1);
    frame();
    ASSERT_TRUE(holding());
    struct Step {
        u16 y_before;
        u8 pad;
        u16 y_after;
    } steps[] = {
        {hy, 0x01, hy - 1},           {hy - 0x18, 0x01, hy - 0x18},
        {hy - 0x18, 0x03, hy - 0x17}, {hy, 0x03, hy},
        {hy + 0x0C, 0x02, hy + 0x0C}, {hy + 0x0B, 0x02, hy + 0x0C},
        {hy - 0x30, 0x00, hy - 0x30},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << s.y_before << " " << +s.pad);
        set_ram16(obj0 + obj_y, s.y_before);
        set_ram8(pad1_held, s.pad);
        frame();
        EXPECT_EQ(ram16(obj0 + obj_y), s.y_after);
        EXPECT_TRUE(holding());
    }
    set_ram8(pad1_held, 0);
    set_ram8(joy_press, 0x80);   // Start does not let go
    frame();
    EXPECT_TRUE(holding());
    set_ram8(joy_press, 0x20);
    frame();
    EXPECT_FALSE(holding());
    EXPECT_EQ(ram8(h + obj_routine), 4u);
    EXPECT_EQ(ram8(h + obj_map_frame), 0u);
}

// ---- Seesaw -------------------------------------------------------------------------------------

constexpr u32 board_slot = 40;
constexpr u16 sx = 0x1100;
constexpr u16 sy = 0x0300;

struct SeesawFixture : ObjectsSceneFixture {
    u32 board = 0, ball = 0;
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        routine_table(seesaw_routines,
                      {entry::obj_seesaw_init.addr, entry::obj_seesaw_idle.addr,
                       entry::obj_seesaw_ridden.addr, entry::obj_seesaw_ball_init.addr,
                       entry::obj_seesaw_ball_rest.addr, entry::obj_seesaw_ball_flight.addr});
        set_rom_words(seesaw_ball_offsets, {0xFFF0, 0xFFE8, 0xFFE0, 0xFFE8, 0xFFF0});
        set_ram16(scrl, 0x1000);
        player(0, 0);
    }
    void place(u8 status = 0) {
        board = make_obj(board_slot, obj_id_seesaw);
        set_ram16(board + obj_x, sx);
        set_ram16(board + obj_y, sy);
        set_ram8(board + obj_status, status);
        run(board);
        ball = obj_slot_addr(board_slot + 1);
        run(ball);
    }
    static void run(u32 o) {
        m68k.a[0] = o;
        call(entry::obj_seesaw);
    }
};

// The board creates its ball after its own slot; an x-flipped board starts at frame 2,
// drawn flipped, with the ball resting on the left end.
TEST_F(SeesawFixture, BoardCreatesItsBall) {
    for (u8 status : {0, 1}) {
        SCOPED_TRACE(+status);
        SetUp();
        place(status);
        EXPECT_EQ(ram8(ball + obj_id), obj_id_seesaw);
        EXPECT_EQ(ram8(ball + obj_routine), 8u);
        EXPECT_EQ(ram32(ball + seesaw_board), board);
        EXPECT_EQ(ram8(ball + obj_touch_type), 0x8Bu);
        EXPECT_EQ(ram8(board + obj_routine), 2u);
        EXPECT_EQ(ram8(board + obj_map_frame), status ? 2u : 0u);
        EXPECT_EQ(ram8(board + obj_draw_flags) & 1u, 0u);   // not stepped: set-up frame only
        EXPECT_EQ(ram8(board + seesaw_tilt), status ? 2u : 0u);
        EXPECT_EQ(ram8(ball + seesaw_tilt), status ? 2u : 0u);
        EXPECT_EQ(ram16(ball + obj_x), status ? sx - 0x28u : sx + 0x28u);
        EXPECT_EQ(ram16(ball + obj_y), status ? sy - 0x10u : sy - 0x10u);
        EXPECT_EQ(ram16(ball + obj_xvel), 0u);
    }
    SetUp();
    board = make_obj(board_slot, obj_id_seesaw);
    set_ram8(board + obj_variant, 1);
    set_ram16(board + obj_x, sx);
    run(board);
    EXPECT_EQ(ram8(obj_slot_addr(board_slot + 1) + obj_id), 0u);
}

// The ridden board's target by the player's side: right of the centre 0, left 2, within
// 8 pixels 1; one step a frame, drawn x-flipped exactly at frame 2.
TEST_F(SeesawFixture, TiltTowardTheRider) {
    struct Case {
        int dx;
        u8 target;
    } cases[] = {{0x20, 0}, {-0x20, 2}, {7, 1}, {-7, 1}, {0, 1}, {8, 0}, {-8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        SetUp();
        place();
        set_ram8(board + obj_map_frame, 1);
        set_ram8(board + obj_routine, 4);
        set_ram16(obj0 + obj_x, static_cast<u16>(sx + c.dx));
        m68k.a[0] = board;
        call(entry::obj_seesaw_tilt_to_player);
        EXPECT_EQ(ram8(board + obj_map_frame), c.target);
        EXPECT_EQ(ram8(board + seesaw_tilt), c.target == 1 ? 0u : c.target);
        EXPECT_EQ(ram8(board + obj_draw_flags) & 1u, c.target == 2 ? 1u : 0u);
    }
}

// The throws: a difference of 1 the weak one, of 2 the strong one, stronger from a
// landing speed of $A00 (not $9FF); always toward the other end, straight into the
// flight (two gravity steps while low).
TEST_F(SeesawFixture, ThrowsByDifferenceAndLandingSpeed) {
    struct Case {
        u8 board_target, ball_end;
        u16 land_speed;
        u16 yvel, xvel;
    } cases[] = {
        {1, 0, 0x0000, 0xF7E8, 0xFEEC},   // -$818, -$114
        {2, 0, 0x09FF, 0xF510, 0xFF34},   // -$AF0, -$CC
        {2, 0, 0x0A00, 0xF200, 0xFF60},   // -$E00, -$A0
        {0, 2, 0x0A00, 0xF200, 0x00A0},   // from the left end: toward the right
        {2, 0, 0xF000, 0xF510, 0xFF34},   // a negative speed is below $A00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.board_target << " " << c.land_speed);
        SetUp();
        place(c.ball_end == 2 ? 1 : 0);
        set_ram8(board + seesaw_tilt, c.board_target);
        set_ram16(board + seesaw_rider_yvel, c.land_speed);
        run(ball);
        EXPECT_EQ(ram8(ball + obj_routine), 10u);
        EXPECT_EQ(ram16(ball + obj_xvel), c.xvel);
        EXPECT_EQ(ram16(ball + obj_yvel), static_cast<u16>(c.yvel + 2 * 0x38));
    }
}

// The player lands on the raised end: the idle board keeps his falling speed.
TEST_F(SeesawFixture, IdleBoardKeepsTheLandingSpeed) {
    place();
    set_ram16(obj0 + obj_yvel, 0x0A00);
    run(board);
    EXPECT_EQ(ram16(board + seesaw_rider_yvel), 0x0A00u);
}

// Landing on the raised end with the player on the board launches him with minus the
// ball's falling speed; on the end already down nothing happens but the stop.
TEST_F(SeesawFixture, LandingLaunchesFromTheRaisedEnd) {
    for (bool raised : {true, false}) {
        SCOPED_TRACE(raised);
        SetUp();
        place();
        set_ram8(board + obj_map_frame, raised ? 0 : 2);
        set_ram8(board + obj_routine, 4);
        set_ram8(board + obj_routine2, 2);
        set_ram8(board + obj_status, 1 << status_player_standing);
        set_ram8(obj0 + obj_status, 1 << player_status_on_object);
        set_ram8(obj0 + obj_jump_flag, 1);
        // The ball comes down on the left end (flying left), just above its rest height.
        set_ram8(ball + obj_routine, 10);
        set_ram16(ball + obj_x, sx - 0x28);
        set_ram16(ball + obj_y, sy - 0x12);
        set_ram16(ball + obj_xvel, 0xFF00);
        set_ram16(ball + obj_yvel, 0x0800);
        run(ball);
        EXPECT_EQ(ram8(ball + obj_routine), 8u);
        EXPECT_EQ(ram16(ball + obj_xvel), 0u);
        EXPECT_EQ(ram16(ball + obj_yvel), 0u);
        EXPECT_EQ(ram8(ball + seesaw_tilt), 2u);
        EXPECT_EQ(ram8(board + seesaw_tilt), 2u);
        if (raised) {
            EXPECT_EQ(ram16(obj0 + obj_yvel), static_cast<u16>(-(0x800 + 0x38)));
            EXPECT_EQ(ram8(obj0 + obj_status), 1u << player_status_in_air);
            EXPECT_EQ(ram8(obj0 + obj_jump_flag), 0u);
            EXPECT_EQ(ram8(obj0 + obj_anim_id), seesaw_anim_launch);
            EXPECT_EQ(ram8(obj0 + obj_routine), 2u);
            EXPECT_EQ(ram8(snd_queue_b), sound_seesaw_launch);
            EXPECT_EQ(ram8(board + obj_routine), 2u);
            EXPECT_EQ(ram8(board + obj_routine2), 0u);
        } else {
            EXPECT_EQ(ram16(obj0 + obj_yvel), 0u);
            EXPECT_EQ(ram8(snd_queue_b), 0u);
            EXPECT_EQ(ram8(board + obj_routine), 4u);
            EXPECT_EQ(ram8(board + obj_status), 1u << status_player_standing);
        }
    }
}

// Both go in the same frame out of range; the board's slot, taken by another object
// before the ball runs, is not touched by the ball.
TEST_F(SeesawFixture, BallLeavesItsDeletedBoardAlone) {
    place();
    // The ball comes down on its end this frame: its landing would write its board.
    set_ram8(ball + obj_routine, 10);
    set_ram16(ball + obj_y, sy - 0x12);
    set_ram16(ball + obj_xvel, 0x0100);
    set_ram16(ball + obj_yvel, 0x0800);
    set_ram16(scrl, 0x2000);
    run(board);
    EXPECT_EQ(ram8(board + obj_id), 0u);
    const u32 other = make_obj(board_slot, 0x31);
    set_ram8(other + seesaw_tilt, 0x44);
    set_ram8(other + obj_map_frame, 0);
    run(ball);
    EXPECT_EQ(ram8(ball + obj_id), 0u);
    EXPECT_EQ(ram8(other + obj_id), 0x31u);
    EXPECT_EQ(ram8(other + seesaw_tilt), 0x44u);
    for (u32 i = 0; i < obj_record_size; ++i) {
        if (i != obj_id && i != seesaw_tilt) {
            EXPECT_EQ(ram8(other + i), 0u) << i;
        }
    }
}

}   // namespace
