// Circling and cycling hazards and the camera-fixed sprite: the circle's start angle,
// speed and turning sense, the bob's two phases, the range test on the centre; the
// cycling hazard's touch type after each animation step and its 61-frame rests between
// the two animations of its pair; the sprite's position from the camera alone.
#include "game_ram.h"   // camera_y, scrl
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "orbiter_turret_fixture.h"

using namespace objects_scene_test;

namespace {

constexpr u32 hazard_slot = 40;
constexpr u16 cx = 0x1100;
constexpr u16 cy = 0x0300;

// ---- Circling hazard -------------------------------------------------------------------------

struct CirclingFixture : FrameFixture {
    void SetUp() override {
        FrameFixture::SetUp();
        routine_table(circling_routines, {entry::obj_circling_hazard_init.addr,
                                          entry::obj_circling_hazard_update.addr});
        // Movement 0 the bob, 1 the circle.
        routine_table(circling_moves, {entry::obj_circling_hazard_bob.addr,
                                       entry::obj_circling_hazard_circle.addr});
        mains[0x3B] = entry::obj_circling_hazard;
    }
    static u32 hazard(u8 variant, u8 status = 0, u16 x = cx) {
        const u32 o = make_obj(hazard_slot, 0x3B);
        set_ram16(o + obj_x, x);
        set_ram16(o + obj_y, cy);
        set_ram8(o + obj_variant, variant);
        set_ram8(o + obj_status, status);
        return o;
    }
};

// Without speed the circle keeps the hazard at its start angle from the flip bits: right
// of the centre, below it, left of it, above it; the init frame already places it.
TEST_F(CirclingFixture, StandsAtItsStartAngleWithoutSpeed) {
    struct Case {
        u8 status, angle;
        int dx, dy;
    } cases[] = {{0, 0x00, 0x50, 0}, {1, 0x40, 0, 0x50}, {2, 0x80, -0x50, 0}, {3, 0xC0, 0, -0x50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.status);
        SetUp();
        const u32 o = hazard(0x01, c.status);
        frame();
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram8(o + obj_angle), c.angle);
        EXPECT_EQ(ram16(o + obj_x), static_cast<u16>(cx + c.dx));
        EXPECT_EQ(ram16(o + obj_y), static_cast<u16>(cy + c.dy));
        EXPECT_EQ(ram16(o + circling_centre_x), cx);
        EXPECT_EQ(ram16(o + circling_centre_y), cy);
        EXPECT_EQ(ram8(o + circling_radius), 0x50u);
        EXPECT_EQ(ram8(o + obj_touch_type), 0x86u);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x18u);
        EXPECT_EQ(ram16(o + obj_tile_base), circling_tile_base);
        EXPECT_EQ(ram32(o + obj_sprite_map), circling_map);
        EXPECT_EQ(queued(4), 1u);
        frame();
        EXPECT_EQ(ram16(o + obj_x), static_cast<u16>(cx + c.dx));
    }
}

// The high nibble n turns n x 128 / 256 of an angle step a frame: a positive speed turns
// clockwise on the screen (from the right towards below).
TEST_F(CirclingFixture, SpeedNibbleTurnsTheAngleWord) {
    struct Case {
        u8 variant;
        u16 speed, after_one, after_two;
    } cases[] = {{0x11, 0x0080, 0x0080, 0x0100},
                 {0xF1, 0xFF80, 0xFF80, 0xFF00},
                 {0x81, 0xFC00, 0xFC00, 0xF800},
                 {0x71, 0x0380, 0x0380, 0x0700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.variant);
        SetUp();
        const u32 o = hazard(c.variant);
        frame();
        EXPECT_EQ(ram16(o + circling_speed), c.speed);
        EXPECT_EQ(ram16(o + obj_angle), c.after_one);
        frame();
        EXPECT_EQ(ram16(o + obj_angle), c.after_two);
    }
    // Angle 1 (variant $11 after two frames): 80 x sin = 1 pixel below, 80 x cos = 80.
    SetUp();
    const u32 o = hazard(0x11);
    frames(2);
    EXPECT_EQ(ram16(o + obj_x), cx + 0x50u);
    EXPECT_EQ(ram16(o + obj_y), cy + 1u);
}

// The bob follows oscillator 3's high byte; status bit 0 takes $80 less it, in opposite
// phase. x stays at the placed x.
TEST_F(CirclingFixture, BobOnOscillatorThree) {
    for (auto [status, y] : {std::pair<u8, u16>{0, cy - 0x20}, {1, cy - 0x60}}) {
        SCOPED_TRACE(+status);
        SetUp();
        set_ram16(osc3_value, 0x20FF);
        const u32 o = hazard(0x00, status);
        frame();
        EXPECT_EQ(ram16(o + obj_y), y);
        EXPECT_EQ(ram16(o + obj_x), cx);
        set_ram16(osc3_value, 0x8000);
        frame();
        EXPECT_EQ(ram16(o + obj_y), status ? cy : cy - 0x80u);
    }
}

// The range test takes the centre's column, not the hazard's: a centre just out of range
// deletes a hazard whose own x is within it (the respawn byte untouched), and a centre
// just within keeps one whose own x is beyond. The scene hook can take over the test.
TEST_F(CirclingFixture, RangeTestOnTheCentre) {
    struct Case {
        u16 centre;
        u8 status;
        bool kept;
    } cases[] = {{0x0F7F, 0, false}, {0x127F, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        SetUp();
        const u32 o = hazard(0x01, c.status, c.centre);
        set_ram8(o + obj_respawn_slot, 3);
        set_ram8(respawn_bytes + 3, 0x80);
        frame();
        EXPECT_EQ(ram8(o + obj_id), c.kept ? 0x3Bu : 0u);
        EXPECT_EQ(queued(4), c.kept ? 1u : 0u);
        EXPECT_EQ(ram8(respawn_bytes + 3), 0x80u);
    }
    SetUp();
    const u32 o = hazard(0x01, 0, 0x0F7F);
    hook_skip_point = 0x010A0C;
    frame();
    EXPECT_EQ(ram8(o + obj_id), 0x3Bu);
    EXPECT_EQ(queued(4), 0u);
}

// ---- Cycling hazard --------------------------------------------------------------------------

constexpr u8 touch_by_frame[6] = {0x00, 0x86, 0x00, 0x8B, 0x00, 0x86};

struct CyclingFixture : FrameFixture {
    void SetUp() override {
        FrameFixture::SetUp();
        routine_table(cycling_routines,
                      {entry::obj_cycling_hazard_init.addr, entry::obj_cycling_hazard_animate.addr,
                       entry::obj_cycling_hazard_rest.addr});
        for (u32 i = 0; i < 6; ++i) set_rom8(cycling_touch_types + i, touch_by_frame[i]);
        // Animations 2 and 3 show two frames a frame each and then start the rest.
        anim_table(cycling_anims, {{0, 4, 0xFF}, {0, 4, 0xFF}, {0, 0, 1, 0xFC}, {0, 3, 2, 0xFC}});
        mains[0x6E] = entry::obj_cycling_hazard;
    }
    static u32 hazard(u8 variant) {
        const u32 o = make_obj(hazard_slot, 0x6E);
        set_ram16(o + obj_x, cx);
        set_ram16(o + obj_y, cy);
        set_ram8(o + obj_variant, variant);
        return o;
    }
};

// Each animating frame takes the touch type of the frame it now shows; the script's
// next-routine command starts a rest that keeps frame and touch type for 61 frames, after
// which the other animation of the pair plays. Displayed every frame.
TEST_F(CyclingFixture, TouchFollowsTheFrameAndRestsLast61Frames) {
    for (u8 variant : {2, 3}) {
        SCOPED_TRACE(+variant);
        SetUp();
        const u32 o = hazard(variant);
        u8 anim = variant;
        frame();
        EXPECT_EQ(ram16(o + cycling_rest_timer), 0x3Cu);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x14u);
        EXPECT_EQ(ram16(o + obj_tile_base), cycling_tile_base);
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(cycle);
            const u8 first = anim == 2 ? 0 : 3, second = anim == 2 ? 1 : 2;
            if (cycle > 0) frame();   // the first frame of the cycle's animation
            EXPECT_EQ(ram8(o + obj_anim_id), anim);
            EXPECT_EQ(ram8(o + obj_map_frame), first);
            EXPECT_EQ(ram8(o + obj_touch_type), touch_by_frame[first]);
            frame();
            EXPECT_EQ(ram8(o + obj_map_frame), second);
            EXPECT_EQ(ram8(o + obj_touch_type), touch_by_frame[second]);
            frame();   // the command: resting from the next frame on
            EXPECT_EQ(ram8(o + obj_routine), 4u);
            EXPECT_EQ(ram8(o + obj_touch_type), touch_by_frame[second]);
            u32 rest = 0;
            while (ram8(o + obj_routine) == 4 && rest < 100) {
                frame();
                ++rest;
                EXPECT_EQ(ram8(o + obj_map_frame), second);
                EXPECT_EQ(ram8(o + obj_touch_type), touch_by_frame[second]);
                EXPECT_TRUE(was_queued(o));
            }
            EXPECT_EQ(rest, 61u);
            EXPECT_EQ(ram16(o + cycling_rest_timer), 0x3Cu);
            anim ^= 1;
            EXPECT_EQ(ram8(o + obj_anim_id), anim);
        }
    }
}

// ---- Camera-fixed sprite ---------------------------------------------------------------------

struct CameraSpriteFixture : FrameFixture {};

// x = -(the whole part of twice the camera x); sprite y = $100 - (the whole part of
// twice the camera y AND $3F). The placed position plays no part, the drawing flags stay
// as placed, and the sprite is queued every frame.
TEST_F(CameraSpriteFixture, FollowsTheCameraOnly) {
    struct Case {
        u32 camera_x, camera_y;
        u16 x, screen_y;
    } cases[] = {
        {0x00000000, 0x00000000, 0x0000, 0x100}, {0x01000000, 0x00200000, 0xFE00, 0x100},
        {0x01008000, 0x00010000, 0xFDFF, 0x0FE}, {0x00010000, 0x001F0000, 0xFFFE, 0x0C2},
        {0x00017FFF, 0x001F8000, 0xFFFE, 0x0C1}, {0x12340000, 0x00407FFF, 0xDB98, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.camera_x << " " << c.camera_y);
        SetUp();
        routine_table(camera_sprite_routines,
                      {entry::obj_camera_sprite_init.addr, entry::obj_camera_sprite_update.addr});
        const u32 o = make_obj(hazard_slot, 0x4A);
        set_ram16(o + obj_x, 0x1234);
        set_ram16(o + obj_screen_y, 0x0567);
        set_ram8(o + obj_draw_flags, 0x01);
        set_ram32(scrl, c.camera_x);
        set_ram32(camera_y, c.camera_y);
        m68k.a[0] = o;
        call(entry::obj_camera_sprite);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram32(o + obj_sprite_map), camera_sprite_map);
        EXPECT_EQ(ram16(o + obj_tile_base), camera_sprite_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x10u);
        EXPECT_EQ(ram8(o + obj_draw_flags), 0x01u);
        EXPECT_EQ(ram16(o + obj_x), c.x);
        EXPECT_EQ(ram16(o + obj_screen_y), c.screen_y);
        EXPECT_EQ(queued(0), 1u);
        clear_display_queue();
        m68k.a[0] = o;
        call(entry::obj_camera_sprite);
        EXPECT_EQ(ram16(o + obj_x), c.x);
        EXPECT_EQ(queued(0), 1u);
    }
}

}   // namespace
