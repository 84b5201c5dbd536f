// Ground movement: acceleration, top speed, braking and the skid from the pad, friction
// and the input lock, balancing on objects and edges, looking up and down with the
// camera target, the speed conversion by angle and the wall stop.
#include "camera/camera.h"
#include "game_ram.h"   // joy_held
#include "move_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace move_test;

namespace {

constexpr u8 left = 1 << 2, right = 1 << 3, up = 1 << 0, down = 1 << 1;

struct MoveCase {
    const char* name;
    u8 held;
    s16 inertia;
    s16 e_inertia;
    bool e_facing_left;
    u8 e_anim;
    bool e_skid_sound;
};

// Left and right on level ground with the normal constants ($600, $C, $80).
TEST_F(MoveFixture, PadAccelerationBrakingAndSkid) {
    const MoveCase cases[] = {
        {"left from standing", left, 0, -0xC, true, 0, false},
        {"left beyond top speed", left, -0x700, -0x600, true, 0, false},
        {"right beyond top speed", right, 0x700, 0x600, false, 0, false},
        {"left brake to exactly 0", left, 0x80, 0, false, 5, false},
        {"left brake past 0", left, 0x10, -0x80, false, 0x7F, false},
        {"right brake to 0 gives $80", right, -0x80, 0x80, true, 0x7F, false},
        {"left brake to $3FF", left, 0x47F, 0x3FF, false, 0x7F, false},
        {"left brake to $400 skids", left, 0x480, 0x400, false, 0x0D, true},
        {"right brake to -$300", right, -0x380, -0x300, true, 0x7F, false},
        {"right brake to -$301 skids", right, -0x381, -0x301, true, 0x0D, true},
        {"both held from 0", left | right, 0, 0x80, true, 0, false},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player();
        // A player moving right faces right, one moving left faces left.
        set_ram8(obj0 + obj_status, c.inertia < 0 ? 1 : 0);
        set_ram8(obj0 + obj_anim_id, 0x7F);
        set_ram16(obj0 + obj_inertia, static_cast<u16>(c.inertia));
        set_ram8(joy_held, c.held);
        call(entry::player_ground_move);
        EXPECT_EQ(sram16(obj0 + obj_inertia), c.e_inertia);
        EXPECT_EQ(bit(obj0 + obj_status, 0), c.e_facing_left);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), c.e_anim);
        EXPECT_EQ(ram8(snd_queue_b), c.e_skid_sound ? sfx_skid : 0u);
        // Level ground: xvel follows inertia, yvel 0.
        EXPECT_EQ(sram16(obj0 + obj_xvel), c.e_inertia);
        EXPECT_EQ(sram16(obj0 + obj_yvel), 0);
    }
}

// Turning around clears pushing and restarts the walking script; no skid off the floor
// quadrant however fast the brake.
TEST_F(MoveFixture, TurnAndSkidOnlyOnFloor) {
    player();
    set_ram8(obj0 + obj_status, 1 << player_status_pushing);
    set_ram8(joy_held, left);
    call(entry::player_ground_move);
    EXPECT_EQ(ram8(obj0 + obj_status), 1u);
    EXPECT_EQ(ram8(obj0 + obj_anim_prev), 1u);

    SetUp();
    player();
    set_ram8(obj0 + obj_angle, 0x30);
    set_ram16(obj0 + obj_inertia, 0x800);
    set_ram8(joy_held, left);
    call(entry::player_ground_move);
    EXPECT_EQ(sram16(obj0 + obj_inertia), 0x780);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    EXPECT_NE(ram8(obj0 + obj_anim_id), player_anim_skid);
}

// input_lock: a held direction keeps inertia (no input, no friction); nothing held lets
// friction act. The slide effect: inertia, facing and pose kept, speeds still follow.
TEST_F(MoveFixture, InputLockFrictionAndSlide) {
    struct Case {
        const char* name;
        u8 held;
        u16 lock;
        u8 slide;
        s16 inertia, e_inertia;
    } cases[] = {
        {"lock, left held", left, 5, 0, 0x100, 0x100},
        {"lock, nothing held", 0, 5, 0, 0x100, 0xF4},
        {"friction to 0 from the left", 0, 0, 0, -0x8, 0},
        {"friction from the left", 0, 0, 0, -0x100, -0xF4},
        {"slide, left held", left, 0, 1, 0x100, 0x100},
        {"slide, nothing held", 0, 0, 1, 0x100, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player();
        set_ram8(obj0 + obj_anim_id, 0x33);
        set_ram16(obj0 + obj_input_lock, c.lock);
        set_ram8(zone_slide_active, c.slide);
        set_ram16(obj0 + obj_inertia, static_cast<u16>(c.inertia));
        set_ram8(joy_held, c.held);
        call(entry::player_ground_move);
        EXPECT_EQ(sram16(obj0 + obj_inertia), c.e_inertia);
        EXPECT_EQ(sram16(obj0 + obj_xvel), c.e_inertia);
        EXPECT_EQ(ram8(obj0 + obj_status), 0u);
        EXPECT_EQ(ram16(obj0 + obj_input_lock), c.lock);   // counted down elsewhere
        if (c.slide) {
            EXPECT_EQ(ram8(obj0 + obj_anim_id), 0x33u);
        }
    }
}

// Balancing on an object of draw_width $10: facing left at dx <= -$D, right at dx >= $C;
// never on an object whose status bit 7 is set.
TEST_F(MoveFixture, BalanceOnAnObject) {
    struct Case {
        s16 dx;
        u8 ostatus;
        u8 e_anim;
        bool e_left;
    } cases[] = {
        {-0xD, 0, 6, true}, {-0xC, 0, 5, false},     {0xB, 0, 5, false},
        {0xC, 0, 6, false}, {-0x20, 0x80, 5, false}, {0x20, 0x80, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        SetUp();
        player(0x100, 0x100);
        set_ram8(obj0 + obj_status, 1 << player_status_on_object | 1 << player_status_pushing);
        set_ram8(obj0 + obj_ride_slot, 5);
        const u32 o = obj_slot_addr(5);
        set_ram16(o + obj_x, static_cast<u16>(0x100 - c.dx));
        set_ram8(o + obj_draw_width, 0x10);
        set_ram8(o + obj_status, c.ostatus);
        if (!c.e_left) set_ram8(obj0 + obj_status, ram8(obj0 + obj_status) | 1);
        call(entry::player_ground_move);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), c.e_anim);
        EXPECT_EQ(bit(obj0 + obj_status, 0), c.e_left || c.e_anim == 5);
        EXPECT_FALSE(bit(obj0 + obj_status, player_status_pushing));
        EXPECT_EQ(floor_distance_calls, 0);
    }
}

// Balancing at a terrain edge: only from a floor distance of $C under the centre; the
// right-hand sensor's "nothing found" (3) faces right and wins over the left one.
TEST_F(MoveFixture, BalanceAtAnEdge) {
    struct Case {
        s16 dist;
        u8 a, b;
        u8 e_anim;
        bool e_left;
    } cases[] = {
        {0xB, 3, 3, 5, true},  {0xC, 3, 0, 6, false}, {0xC, 0, 3, 6, true},
        {0xC, 3, 3, 6, false}, {0xC, 0, 0, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dist << " " << int(c.a) << " " << int(c.b));
        SetUp();
        player();
        set_ram8(obj0 + obj_status, c.e_left && c.e_anim == 5 ? 1 : c.e_left ? 0 : 1);
        set_ram8(obj0 + obj_sensor_angle_a, c.a);
        set_ram8(obj0 + obj_sensor_angle_b, c.b);
        floor_distance = c.dist;
        call(entry::player_ground_move);
        EXPECT_EQ(floor_distance_calls, 1);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), c.e_anim);
        EXPECT_EQ(bit(obj0 + obj_status, 0), c.e_left);
    }
}

// Looking up and down moves the camera target by 2 a frame to $C8 / 8; released, it
// goes back by 2 a frame to $60 (an odd value never settles). Up wins over down.
TEST_F(MoveFixture, LookUpDownAndCameraReturn) {
    struct Case {
        u8 held;
        u16 cam, e_cam;
        u8 e_anim;
    } cases[] = {
        {up, 0x60, 0x62, 7}, {up, 0xC8, 0xC8, 7},        {down, 0x60, 0x5E, 8},
        {down, 8, 8, 8},     {up | down, 0x60, 0x62, 7}, {0, 0x5E, 0x60, 5},
        {0, 0x70, 0x6E, 5},  {0, 0x5F, 0x61, 5},         {0, 0x61, 0x5F, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.held) << " " << c.cam);
        SetUp();
        player();
        set_ram16(cam_y_offset, c.cam);
        set_ram8(joy_held, c.held);
        call(entry::player_ground_move);
        EXPECT_EQ(ram16(cam_y_offset), c.e_cam);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), c.e_anim);
    }
    // A moving player only gets the camera reset.
    SetUp();
    player();
    set_ram16(obj0 + obj_inertia, 0x100);
    set_ram16(cam_y_offset, 0x70);
    set_ram8(joy_held, up);
    call(entry::player_ground_move);
    EXPECT_EQ(ram16(cam_y_offset), 0x6E);
}

// xvel and yvel from inertia by the angle's cosine and sine.
TEST_F(MoveFixture, SpeedConversionByAngle) {
    player();
    set_ram8(obj0 + obj_angle, 0x20);
    set_ram16(obj0 + obj_inertia, 0x400);
    set_ram8(joy_held, right);   // held: no friction; capped at the top speed
    set_ram16(player_top_speed, 0x400);
    call(entry::player_ground_move);
    EXPECT_EQ(sram16(obj0 + obj_inertia), 0x400);
    EXPECT_EQ(sram16(obj0 + obj_xvel), sine(0x60) * 4);
    EXPECT_EQ(sram16(obj0 + obj_yvel), sine(0x20) * 4);
}

// The wall stop: the probe from next frame's position (8 lower, 10 ahead) cuts xvel by
// the overlap, stops inertia and sets pushing; on angles $40-$BF there is no probe.
TEST_F(MoveFixture, WallStop) {
    struct Case {
        const char* name;
        s16 inertia;
        s16 overlap;
        bool wall;
        s16 px, py;
        s16 e_xvel;
    } cases[] = {
        {"right into a wall", 0x400, -3, true, 0x204 + 0xA, 0x108, 0x100},
        {"left into a wall", -0x400, -2, true, (0x1FC - 0xA) ^ 0xF, 0x108, -0x200},
        {"right, wall further on", 0x400, 0, true, 0x20E, 0x108, 0x400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player(0x200, 0x100);
        set_ram8(obj0 + obj_status, c.inertia < 0 ? 1 : 0);
        set_ram16(obj0 + obj_inertia, static_cast<u16>(c.inertia));
        set_ram8(joy_held, c.inertia < 0 ? left : right);
        set_ram16(player_top_speed, 0x400);
        answers.push_back({c.overlap, 0x12});
        call(entry::player_ground_move);
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0].wall, c.wall);
        EXPECT_EQ(probes[0].x, c.px);
        EXPECT_EQ(probes[0].y, c.py);
        EXPECT_EQ(probes[0].solid_bit, 0xEu);
        EXPECT_EQ(probes[0].angle_byte, terrain_angle_a);
        EXPECT_EQ(probes[0].step, c.inertia < 0 ? -0x10 : 0x10);
        EXPECT_EQ(probes[0].flip, c.inertia < 0 ? 0x0800 : 0);
        EXPECT_EQ(ram8(terrain_angle_b), c.inertia < 0 ? 0x40u : 0xC0u);   // preset
        EXPECT_EQ(sram16(obj0 + obj_xvel), c.e_xvel);
        const bool cut = c.overlap < 0;
        EXPECT_EQ(sram16(obj0 + obj_inertia), cut ? 0 : c.inertia);
        EXPECT_EQ(bit(obj0 + obj_status, player_status_pushing), cut);
    }
    for (u8 angle : {u8{0x40}, u8{0x80}, u8{0xBF}}) {
        SCOPED_TRACE(int(angle));
        SetUp();
        player();
        set_ram8(obj0 + obj_angle, angle);
        set_ram16(obj0 + obj_inertia, 0x100);
        call(entry::player_wall_stop);
        EXPECT_TRUE(probes.empty());
    }
}

}   // namespace
