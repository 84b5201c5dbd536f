// Spring: the set-up of each kind, each kind launching only from its own contact (with
// the real solid-object contact), the sideways direction rule, the launch animation
// leading to the re-arm, and the range test.
#include <gtest/gtest.h>

#include "camera/camera.h"
#include "game_ram.h"   // scrl
#include "items/spring.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "player/player_move.h"
#include "system/services.h"

using namespace objects_scene_test;

namespace {

constexpr u32 spring_slot = 40;
constexpr u16 sx = 0x1000;
constexpr u16 sy = 0x0300;
constexpr u16 speed_strong = 0xF000;   // -$1000
constexpr u16 speed_weak = 0xF600;     // -$A00
constexpr u8 launch_frame = 7;         // the launch script's one frame

struct SpringFixture : ObjectsSceneFixture {
    u32 s = 0;
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        routine_table(spring_routines,
                      {entry::obj_spring_init.addr, entry::obj_spring_up.addr,
                       entry::obj_spring_animate.addr, entry::obj_spring_rearm.addr,
                       entry::obj_spring_side.addr, entry::obj_spring_animate_00DC6C.addr,
                       entry::obj_spring_rearm_side.addr, entry::obj_spring_down.addr,
                       entry::obj_spring_animate_00DCE8.addr, entry::obj_spring_rearm_00DCF2.addr});
        set_rom16(spring_speeds, speed_strong);
        set_rom16(spring_speeds + 2, speed_weak);
        // Both scripts: duration 0, one frame, then the next-routine command.
        set_rom16(spring_anims, 4);
        set_rom16(spring_anims + 2, 4);
        set_rom8(spring_anims + 4, 0);
        set_rom8(spring_anims + 5, launch_frame);
        set_rom8(spring_anims + 6, anim_cmd_next_routine);
        set_ram16(scrl, sx - 0x80);
        s = make_obj(spring_slot, 0x41);
        set_ram16(s + obj_x, sx);
        set_ram16(s + obj_y, sy);
    }
    // One frame of the spring, drawn in the last sprite build.
    void frame() {
        set_ram8(s + obj_draw_flags, ram8(s + obj_draw_flags) | 0x80);
        m68k.a[0] = s;
        call(entry::obj_spring);
    }
    void setup(u8 variant, u8 status = 0) {
        set_ram8(s + obj_variant, variant);
        set_ram8(s + obj_status, status);
        frame();
    }
    static void player_at(u16 x, u16 y, u8 status, u16 xvel = 0, u16 yvel = 0) {
        player(x, y);
        set_ram8(obj0 + obj_status, status);
        set_ram16(obj0 + obj_xvel, xvel);
        set_ram16(obj0 + obj_yvel, yvel);
    }
    static u8 pstatus() { return ram8(obj0 + obj_status); }
};

constexpr u8 bit(u8 n) {
    return static_cast<u8>(1u << n);
}
constexpr u8 in_air = bit(player_status_in_air);

TEST_F(SpringFixture, SetUpByVariant) {
    struct Case {
        const char* name;
        u8 variant;
        u8 routine, status;
        u16 tile_base;
        u8 width, anim, frame;
        u16 speed;
    };
    const Case cases[] = {
        {"upward", 0x00, 2, 0, 0x0523, 0x10, 0, 0, speed_strong},
        {"upward, second speed and palette", 0x02, 2, 0, 0x2523, 0x10, 0, 0, speed_weak},
        {"sideways", 0x10, 8, 0, 0x0533, 8, 1, 3, speed_strong},
        {"downward", 0x20, 0x0E, bit(1), 0x0523, 0x10, 0, 0, speed_strong},
        {"bits 4 and 5: downward with the sideways art", 0x30, 0x0E, bit(1), 0x0533, 8, 1, 3,
         speed_strong},
        {"sideways, second palette", 0x12, 8, 0, 0x2533, 8, 1, 3, speed_weak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(s + obj_draw_flags, 0x01);   // a layout flip bit stays
        setup(c.variant);
        EXPECT_EQ(ram8(s + obj_routine), c.routine);
        EXPECT_EQ(ram8(s + obj_status), c.status);
        EXPECT_EQ(ram16(s + obj_tile_base), c.tile_base);
        EXPECT_EQ(ram8(s + obj_draw_width), c.width);
        EXPECT_EQ(ram8(s + obj_anim_id), c.anim);
        EXPECT_EQ(ram8(s + obj_map_frame), c.frame);
        EXPECT_EQ(ram16(s + spring_speed), c.speed);
        EXPECT_EQ(ram32(s + obj_sprite_map), spring_map);
        EXPECT_EQ(ram8(s + obj_draw_flags) & 0x7F, 0x05);
        EXPECT_EQ(ram8(s + obj_draw_level), 4);
        EXPECT_EQ(queued(4), 1u);   // displayed in its set-up frame
    }
}

// Offsets past the table read the init's own bytes; an odd one reads a word at an odd
// address through the bus like any other read.
TEST_F(SpringFixture, SpeedOffsetsPastTheTable) {
    set_rom16(spring_speeds + 4, 0x1234);
    set_rom16(spring_speeds + 6, 0x5678);
    for (const u8 nibble : {u8{4}, u8{6}, u8{3}}) {
        SCOPED_TRACE(nibble);
        set_ram8(s + obj_routine, 0);
        set_ram16(s + spring_speed, 0);
        setup(nibble);
        EXPECT_EQ(ram16(s + spring_speed), bus_read16(spring_speeds + nibble));
    }
    EXPECT_EQ(bus_read16(spring_speeds + 4), 0x1234);
}

// Upward: a player falling onto it is launched in the landing frame; the script's last
// command re-arms it two frames later, and the next launch restarts the animation.
TEST_F(SpringFixture, UpwardLaunchesOnLandingAndRearms) {
    setup(0x00);
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        player_at(sx, sy - 0x1B, in_air, 0, 0x200);
        set_ram8(obj0 + obj_anim_id, 2);
        set_ram8(obj0 + obj_routine, 4);
        set_ram8(snd_queue_b, 0);
        frame();
        // The landing put the player's y at sy - $1C; the launch moves it 8 down.
        EXPECT_EQ(ram16(obj0 + obj_y), sy - 0x1C + 8);
        EXPECT_EQ(ram16(obj0 + obj_yvel), speed_strong);
        EXPECT_EQ(pstatus() & (in_air | bit(3)), in_air);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), spring_player_anim_up);
        EXPECT_EQ(ram8(obj0 + obj_routine), 2);
        EXPECT_EQ(ram8(s + obj_routine), 4);
        EXPECT_EQ(ram8(s + obj_routine2), 0);
        EXPECT_EQ(ram8(s + obj_status) & bit(3), 0);
        EXPECT_EQ(ram8(snd_queue_b), sound_spring);
        EXPECT_EQ(ram8(s + obj_map_frame), launch_frame);   // the script ran that frame
        // While the script plays the spring is not solid: a player on it again is ignored.
        player_at(sx, sy - 0x1B, in_air, 0, 0x200);
        frame();
        EXPECT_EQ(ram8(s + obj_routine), 6);
        EXPECT_EQ(ram16(obj0 + obj_yvel), 0x200);
        frame();
        EXPECT_EQ(ram8(s + obj_routine), 2);
        EXPECT_EQ(ram8(s + obj_anim_prev), 1);
    }
}

// Walking into the side of an upward or downward spring stops the player; no launch.
TEST_F(SpringFixture, UpAndDownSpringsIgnoreSideContact) {
    for (const u8 variant : {u8{0x00}, u8{0x20}}) {
        SCOPED_TRACE(variant);
        SetUp();
        setup(variant);
        const u8 routine = ram8(s + obj_routine);
        player_at(sx - 0x19, sy, 0, 0x300);
        set_ram8(snd_queue_b, 0);
        frame();
        EXPECT_EQ(ram16(obj0 + obj_x), sx - 0x19 - 2);   // pushed out of the box
        EXPECT_EQ(ram16(obj0 + obj_xvel), 0);
        EXPECT_EQ(ram8(s + obj_routine), routine);
        EXPECT_EQ(ram8(snd_queue_b), 0);
    }
}

// Sideways: a player on the ground pushing from either side is launched in the direction
// of the spring's status bit 0, 8 pixels from where the contact left it.
TEST_F(SpringFixture, SidewaysLaunchFromEitherSide) {
    struct Case {
        const char* name;
        int dx;       // player x - spring x
        int pushed;   // the contact's push
        u16 xvel;     // moving into the spring
        u8 spring_status;
        u8 player_status;
    };
    const Case cases[] = {
        {"from the left, facing left", -0x11, -2, 0x0100, 0, 0},
        {"from the right, facing left", 0x11, 2, 0xFF00, 0, 0},
        {"from the left, facing right", -0x11, -2, 0x0100, 1, 0},
        {"from the right, facing right, rolled up", 0x11, 2, 0xFF00, 1, bit(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setup(0x10, c.spring_status);
        const u16 px = static_cast<u16>(sx + c.dx);
        player_at(px, sy, c.player_status, c.xvel);
        set_ram8(obj0 + obj_anim_id, 3);
        frame();
        const bool right = c.spring_status & 1;
        const u16 speed = right ? speed_strong : static_cast<u16>(-speed_strong);
        EXPECT_EQ(ram16(obj0 + obj_x), static_cast<u16>(px + c.pushed + (right ? 8 : -8)));
        EXPECT_EQ(ram16(obj0 + obj_xvel), speed);
        EXPECT_EQ(ram16(obj0 + obj_inertia), speed);
        EXPECT_EQ(ram16(obj0 + obj_input_lock), spring_input_lock);
        EXPECT_EQ(pstatus() & 1, 1);   // facing toggled from 0
        EXPECT_EQ(pstatus() & bit(5), 0);
        EXPECT_EQ(ram8(s + obj_status) & bit(5), 0);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), c.player_status ? 3 : 0);
        EXPECT_EQ(ram8(s + obj_routine), 0x0A);
        EXPECT_EQ(ram8(snd_queue_b), sound_spring);
        frame();
        frame();
        EXPECT_EQ(ram8(s + obj_routine), 8);
        EXPECT_EQ(ram8(s + obj_anim_prev), 2);
    }
}

// A player in the air touching the sideways spring's side is stopped, not launched.
TEST_F(SpringFixture, SidewaysIgnoresAPlayerInTheAir) {
    setup(0x10);
    player_at(sx - 0x11, sy, in_air, 0x0100);
    frame();
    EXPECT_EQ(ram16(obj0 + obj_x), sx - 0x11 - 2);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0);
    EXPECT_EQ(ram8(s + obj_routine), 8);
}

// Downward: a rising player hitting its underside is launched down; a player landing on
// top rides it and is never launched.
TEST_F(SpringFixture, DownwardLaunchesOnlyFromBelow) {
    setup(0x20);
    player_at(sx, sy + 0x14, in_air, 0, 0xFC00);
    set_ram8(obj0 + obj_anim_id, 2);
    frame();
    // The contact puts the player 7 pixels lower, below the box; the launch 8 up.
    EXPECT_EQ(ram16(obj0 + obj_y), sy + 0x14 + 7 - 8);
    EXPECT_EQ(ram16(obj0 + obj_yvel), static_cast<u16>(-speed_strong));
    EXPECT_EQ(pstatus() & (in_air | bit(3)), in_air);
    EXPECT_EQ(ram8(obj0 + obj_routine), 2);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 2);   // its pose is kept
    EXPECT_EQ(ram8(s + obj_routine), 0x10);
    EXPECT_EQ(ram8(snd_queue_b), sound_spring);
    frame();
    frame();
    EXPECT_EQ(ram8(s + obj_routine), 0x0E);
    EXPECT_EQ(ram8(s + obj_anim_prev), 1);

    set_ram8(snd_queue_b, 0);
    player_at(sx, sy - 0x1B, in_air, 0, 0x200);
    frame();   // lands
    EXPECT_EQ(ram8(s + obj_routine2), 2);
    frame();   // rides
    EXPECT_EQ(ram8(s + obj_routine2), 2);
    EXPECT_EQ(ram8(s + obj_routine), 0x0E);
    EXPECT_EQ(ram8(snd_queue_b), 0);
    EXPECT_EQ(pstatus() & in_air, 0);
}

// Kept at a difference of exactly $280, deleted beyond it (already queued), its
// respawn byte untouched; the scene hook ends the routine before the test.
TEST_F(SpringFixture, RangeTest) {
    setup(0x00);
    set_ram8(s + obj_respawn_slot, 3);
    set_ram8(respawn_bytes + 3, 0x80);
    set_ram16(scrl, static_cast<u16>(sx - 0x280 + 0x80));
    frame();
    EXPECT_EQ(ram8(s + obj_id), 0x41);
    set_ram16(scrl, static_cast<u16>(sx - 0x300 + 0x80));
    hook_skip_point = 0x00DAE6;
    frame();
    EXPECT_EQ(ram8(s + obj_id), 0x41);
    hook_skip_point = 0;
    const u16 before = queued(4);
    frame();
    EXPECT_EQ(ram8(s + obj_id), 0);
    EXPECT_EQ(queued(4), before + 1);
    EXPECT_EQ(ram8(respawn_bytes + 3), 0x80);
    // A column left of the camera's column less 128 is removed too.
    s = make_obj(spring_slot, 0x41);
    set_ram16(s + obj_x, sx);
    set_ram16(scrl, static_cast<u16>(sx + 0x100));
    setup(0x00);
    EXPECT_EQ(ram8(s + obj_id), 0);
}

}   // namespace
