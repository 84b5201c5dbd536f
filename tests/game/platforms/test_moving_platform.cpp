// The moving platform: its init by zone and variant, the sways and bobs (angle 0 in the
// first frame, the oscillator after), the dip under the player, the landing wait that
// hands over to the fall which drops him, the switch wait, and the range check on the
// base x. The tests' movement table: 0 none, 1 sway_x_rev, 2 sway_x, 3 bob, 4 bob_rev,
// 5 wait_stand, 6 fall, 7 wait_switch, 8 rise_end, 9 bob_half, 10 bob_osc.
#include "camera/camera.h"
#include "game_ram.h"   // scrl, zone
#include "moving_platforms_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "scenery/scenery_switch.h"

using namespace objects_land_test;

namespace {

constexpr u32 plat_slot = 40;
constexpr u16 base_x = 0x300, base_y = 0x200;

u32 moving(u8 variant) {
    set_ram16(scrl, 0x300);   // the base in range
    const u32 o = make_obj(plat_slot, 0x18);
    set_ram16(o + obj_x, base_x);
    set_ram16(o + obj_y, base_y);
    set_ram8(o + obj_variant, variant);
    return o;
}
// A player falling onto the platform's top at the platform's x.
void player_above(u32 o) {
    make_obj(0, obj_id_player);
    set_ram16(player_x, ram16(o + obj_x));
    set_ram16(player_y, ram16(o + obj_y) - 8 - 0x13 + 2);
    set_ram16(obj0 + obj_yvel, 0x100);
    set_ram8(obj0 + obj_status, 1 << player_status_in_air);
    set_ram8(obj0 + obj_half_height, 0x13);
    set_ram8(obj0 + obj_routine, 2);
}
void frame(u32 o) {
    MovingPlatformsFixture::run(o, entry::obj_moving_platform);
}

using MovingPlatform = MovingPlatformsFixture;

TEST_F(MovingPlatform, MovingInitByZoneAndVariant) {
    struct Case {
        u8 zone, variant;
        u32 map;
        u8 variant_after, frame;
    } cases[] = {
        {0, 0x00, moving_map, 0x00, 0},
        {0, 0x0A, moving_map, 0x0A, 1},
        {4, 0x21, moving_map_zone4, 0x21, 0},
        {3, 0x5A, moving_map_zone3, 0x03, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone " << int(c.zone) << " variant " << int(c.variant));
        SetUp();
        set_ram8(zone, c.zone);
        const u32 o = moving(c.variant);
        frame(o);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram32(o + obj_sprite_map), c.map);
        EXPECT_EQ(ram16(o + obj_tile_base), moving_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x20u);
        EXPECT_EQ(ram8(o + obj_variant), c.variant_after);
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame);
        EXPECT_EQ(ram16(o + moving_base_x), base_x);
        EXPECT_EQ(ram16(o + moving_base_y), base_y);
        EXPECT_EQ(queued(4), 1u);
    }
}

// Angle 0 in the first frame, oscillator 6's byte of the previous frame after; offsets
// wrap in a byte ($C0 - $40 = $80 = -128).
TEST_F(MovingPlatform, SwaysAndBobs) {
    struct Case {
        u8 type;
        int dx0, dy0;   // first frame (angle 0)
        int dx1, dy1;   // second frame (angle $C0 taken in the first)
    } cases[] = {
        {1, 64, 0, -128, 0}, {2, -64, 0, -128, 0}, {3, 0, -64, 0, -128},
        {4, 0, 64, 0, -128}, {9, 0, -32, 0, -64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        SetUp();
        const u32 o = moving(c.type);
        set_ram8(osc6_value_hi, 0xC0);
        frame(o);
        EXPECT_EQ(ram16(o + obj_x), static_cast<u16>(base_x + c.dx0));
        EXPECT_EQ(ram16(o + obj_y), static_cast<u16>(base_y + c.dy0));
        EXPECT_EQ(ram8(o + obj_angle), 0xC0u);
        frame(o);
        EXPECT_EQ(ram16(o + obj_x), static_cast<u16>(base_x + c.dx1));
        EXPECT_EQ(ram16(o + obj_y), static_cast<u16>(base_y + c.dy1));
    }
    SetUp();   // oscillator 3's bob: $30 - o3
    const u32 o = moving(10);
    set_ram8(osc3_value_hi, 0x10);
    frame(o);
    EXPECT_EQ(ram16(o + moving_centre), base_y + 0x20u);
}

// The dip grows by 4 a frame under the player to $40 (4 pixels at full depth) and
// shrinks the same way after he leaves; the carry keeps his feet on the top.
TEST_F(MovingPlatform, DipUnderThePlayer) {
    const u32 o = moving(0);
    frame(o);
    player_above(o);
    frame(o);   // lands
    ASSERT_EQ(ram8(o + obj_routine), 4u);
    for (int i = 1; i <= 17; ++i) {
        frame(o);
        EXPECT_EQ(ram8(o + moving_dip), std::min(4 * i, 0x40)) << i;
        EXPECT_EQ(ram16(player_y), static_cast<u16>(ram16(o + obj_y) - 9 - 0x13)) << i;
    }
    EXPECT_EQ(ram16(o + obj_y), base_y + 4u);
    set_ram16(player_x, base_x + 0x40);   // walks off
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    frame(o);
    EXPECT_EQ(ram8(o + moving_dip), 0x3Cu);
}

// Landing wait then fall: a player who lands and stays is dropped 62 frames after the
// landing with the platform's speed; the platform then falls in routine 8 and is
// deleted once far below the level.
TEST_F(MovingPlatform, LandingWaitThenFallDropsThePlayer) {
    set_ram16(bound_bottom, 0x200);
    const u32 o = moving(5);
    frame(o);
    player_above(o);
    frame(o);   // frame L: lands, the wait starts at 30
    ASSERT_EQ(ram8(o + obj_routine), 4u);
    EXPECT_EQ(ram16(o + moving_timer), 30u);
    for (int i = 1; i <= 30; ++i) frame(o);
    EXPECT_EQ(ram8(o + obj_variant), 6u);
    EXPECT_EQ(ram16(o + moving_timer), 32u);
    for (int i = 31; i < 62; ++i) frame(o);
    EXPECT_TRUE(bit(obj0 + obj_status, player_status_on_object));
    EXPECT_GT(ram16(o + moving_centre), base_y);   // already falling with him
    frame(o);                                      // L + 62
    EXPECT_FALSE(bit(obj0 + obj_status, player_status_on_object));
    EXPECT_TRUE(bit(obj0 + obj_status, player_status_in_air));
    EXPECT_EQ(ram8(obj0 + obj_routine), 2u);
    EXPECT_EQ(ram8(o + obj_routine), moving_routine_falling);
    EXPECT_EQ(ram16(obj0 + obj_yvel), ram16(o + obj_yvel) - obj_gravity);
    int frames = 0;
    while (ram8(o + obj_id) != 0 && frames < 200) {
        frame(o);
        ++frames;
    }
    EXPECT_EQ(ram8(o + obj_id), 0u);
}

// The switch of the variant's high nibble starts a 60-frame wait, then the next type.
TEST_F(MovingPlatform, SwitchWait) {
    const u32 o = moving(0x37);
    frame(o);
    for (int i = 0; i < 5; ++i) frame(o);
    EXPECT_EQ(ram16(o + moving_timer), 0u);
    set_ram8(switch_flags + 3, 0x80);
    frame(o);
    EXPECT_EQ(ram16(o + moving_timer), 60u);
    for (int i = 1; i < 60; ++i) frame(o);
    EXPECT_EQ(ram8(o + obj_variant), 0x37u);
    frame(o);
    EXPECT_EQ(ram8(o + obj_variant), 0x38u);
}

// The range check uses the base x: a sway far from it does not matter.
TEST_F(MovingPlatform, MovingRangeOnTheBase) {
    const u32 o = moving(1);
    frame(o);
    EXPECT_EQ(ram16(o + obj_x), base_x + 64u);
    set_ram16(scrl, 0x380);
    frame(o);
    EXPECT_EQ(ram8(o + obj_id), 0x18u);
    set_ram16(scrl, 0x400);
    frame(o);
    EXPECT_EQ(ram8(o + obj_id), 0u);
}

}   // namespace
