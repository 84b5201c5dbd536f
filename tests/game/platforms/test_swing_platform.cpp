// The swinging platform: the chain its init spawns by variant, zone and frame; the arc
// from oscillator 6 (mirrored when flipped); carrying the player; the range check on the
// pivot; and the pendulum of swing_update_angle.
#include "game_ram.h"   // scrl, zone
#include "moving_platforms_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace objects_land_test;

namespace {

constexpr u32 parent_slot = 40;
constexpr u16 base_x = 0x300, base_y = 0x200;

u32 swing(u8 variant, u8 status = 0, u8 frame = 0) {
    if (ram16(scrl) == 0) set_ram16(scrl, 0x300);   // the pivot in range
    const u32 o = make_obj(parent_slot, 0x15);
    set_ram16(o + obj_x, base_x);
    set_ram16(o + obj_y, base_y);
    set_ram8(o + obj_variant, variant);
    set_ram8(o + obj_status, status);
    set_ram8(o + obj_map_frame, frame);
    return o;
}
std::vector<u32> listed(u32 o) {
    std::vector<u32> v;
    for (u32 i = 0; i <= ram8(o + row_count); ++i)
        v.push_back(obj_slot_addr(ram8(o + row_slots + i)));
    return v;
}
// Where swing_place_links puts a piece of radius r at angle a, from the test's sine table.
std::pair<u16, u16> on_arc(u32 r, u8 a) {
    const int s = static_cast<std::int16_t>(rom16(sine_table + 2 * a));
    const int c = static_cast<std::int16_t>(rom16(sine_table + 2 * (a + 64)));
    const int dy = (static_cast<int>(r) * s) >> 8, dx = (static_cast<int>(r) * c) >> 8;
    return {static_cast<u16>(base_x + dx), static_cast<u16>(base_y + dy)};
}

using SwingPlatform = MovingPlatformsFixture;

// Variant 3: links at radii 48, 32, 16, the pivot at 0 (frame 2, level 3, palette bit
// set), the platform at 56; the list ends with the parent's slot.
TEST_F(SwingPlatform, SwingInitSpawnsTheChain) {
    set_ram8(osc6_value_hi, 0x40);
    const u32 o = swing(3);
    run(o, entry::obj_swing_platform);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + row_count), 4u);
    const auto l = listed(o);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l.back(), o);
    const u8 radii[] = {48, 32, 16, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const u32 c = l[i];
        EXPECT_NE(c, o);
        EXPECT_EQ(ram8(c + obj_id), 0x15u);
        EXPECT_EQ(ram8(c + obj_routine), swing_routine_chain);
        EXPECT_EQ(ram8(c + swing_distance), radii[i]);
        EXPECT_EQ(ram8(c + obj_map_frame), i == 3 ? 2u : 1u);
        EXPECT_EQ(ram8(c + obj_draw_level), i == 3 ? 3u : 4u);
        EXPECT_EQ(ram16(c + obj_tile_base), i == 3 ? swing_tile_base : swing_tile_base & 0xBFFF);
        EXPECT_EQ(ram16(c + obj_y), base_y + radii[i]);   // angle $40: straight down
        EXPECT_EQ(ram16(c + obj_x), base_x);
    }
    EXPECT_EQ(ram8(o + swing_distance), 56u);
    EXPECT_EQ(ram16(o + obj_y), base_y + 56);
    EXPECT_EQ(ram16(o + obj_angle), swing_angle_start);
    EXPECT_EQ(ram16(o + swing_speed), 0xFE00u);
    EXPECT_EQ(despawn_calls.size(), 0u);
    EXPECT_EQ(queued(3), 1u);   // the parent's first frame shows it

    SetUp();   // variant 0: only the pivot, at the base point; the platform at radius 8
    const u32 z = swing(0);
    run(z, entry::obj_swing_platform);
    EXPECT_EQ(ram8(z + row_count), 1u);
    EXPECT_EQ(ram8(z + swing_distance), 8u);
    EXPECT_EQ(ram8(listed(z)[0] + obj_map_frame), 2u);
}

// The zone's art and touch; zone 5 is the ball of routine $C, variant bit 4 the harmful
// ball that stays standable while its chain keeps the zone's art.
TEST_F(SwingPlatform, SwingCasesByZoneAndVariant) {
    struct Case {
        u8 zone, variant;
        u32 map;
        u16 tile;
        u8 touch, routine, width, hh;
    } cases[] = {
        {0, 0x03, swing_map, swing_tile_base, 0, 2, 0x18, 8},
        {3, 0x03, swing_map_zone3, swing_tile_base_zone3, swing_touch_zone3, 2, 0x20, 0x10},
        {5, 0x03, swing_map_zone5, swing_tile_base_zone5, swing_touch_zone5, 0x0C, 0x18, 0x18},
        {0, 0x13, swing_map_ball, swing_tile_base_ball, swing_touch_ball, 2, 0x18, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone " << int(c.zone) << " variant " << int(c.variant));
        SetUp();
        set_ram8(zone, c.zone);
        const u32 o = swing(c.variant);
        run(o, entry::obj_swing_platform);
        EXPECT_EQ(ram32(o + obj_sprite_map), c.map);
        EXPECT_EQ(ram16(o + obj_tile_base), c.tile);
        EXPECT_EQ(ram8(o + obj_touch_type), c.touch);
        EXPECT_EQ(ram8(o + obj_routine), c.routine);
        EXPECT_EQ(ram8(o + obj_draw_width), c.width);
        EXPECT_EQ(ram8(o + obj_half_height), c.hh);
        const u32 link = listed(o)[0];
        EXPECT_EQ(ram32(link + obj_sprite_map), c.variant & 0x10 ? swing_map : c.map);
        EXPECT_EQ(ram8(o + obj_map_frame), c.variant & 0x10 ? 1u : 0u);
        EXPECT_EQ(ram8(o + obj_draw_level), c.variant & 0x10 ? 2u : 3u);
    }
}

// The angle is oscillator 6's byte, or $80 minus it for a flipped placement; every
// piece lands at base + r x (cos, sin) / 256, rounded toward minus infinity.
TEST_F(SwingPlatform, SwingFollowsTheOscillator) {
    for (u8 status : {u8{0}, u8{1}}) {
        SCOPED_TRACE(int(status));
        SetUp();
        const u32 o = swing(3, status);
        set_ram8(osc6_value_hi, 0x30);
        run(o, entry::obj_swing_platform);
        const u8 a = status ? 0x50 : 0x30;
        const auto l = listed(o);
        const u32 radii[] = {48, 32, 16, 0, 56};
        for (int i = 0; i < 5; ++i) {
            const auto [x, y] = on_arc(radii[i], a);
            EXPECT_EQ(ram16(l[i] + obj_x), x) << i;
            EXPECT_EQ(ram16(l[i] + obj_y), y) << i;
        }
    }
    // r 56 with a cosine word of -1 lands one pixel left; +1 on the base.
    SetUp();
    set_rom16(sine_table + 2 * (0x40 + 64), 0xFFFF);
    set_rom16(sine_table + 2 * (0x41 + 64), 0x0001);
    const u32 o = swing(0);
    set_ram8(osc6_value_hi, 0x40);
    run(o, entry::obj_swing_platform);
    EXPECT_EQ(ram16(o + obj_x), base_x - 1);
    set_ram8(osc6_value_hi, 0x41);
    run(o, entry::obj_swing_platform);
    EXPECT_EQ(ram16(o + obj_x), base_x);
}

// A player landing on the top rides it: routine 4 keeps his feet on the top and moves him
// by the platform's x change; jumping off releases him after one more carry.
TEST_F(SwingPlatform, SwingCarriesThePlayer) {
    const u32 o = swing(1);
    set_ram8(osc6_value_hi, 0x40);
    run(o, entry::obj_swing_platform);   // platform at (base x, base y + 24), top 16 above
    make_obj(0, obj_id_player);
    set_ram16(player_x, base_x + 4);
    set_ram16(player_y, base_y + 24 - 8 - 0x13 + 2);
    set_ram16(obj0 + obj_yvel, 0x100);
    set_ram8(obj0 + obj_status, 1 << player_status_in_air);
    set_ram8(obj0 + obj_half_height, 0x13);
    set_ram8(obj0 + obj_routine, 2);
    run(o, entry::obj_swing_platform);
    ASSERT_EQ(ram8(o + obj_routine), 4u);
    set_ram8(osc6_value_hi, 0x30);
    const u16 px = ram16(player_x), old = ram16(o + obj_x);
    run(o, entry::obj_swing_platform);
    EXPECT_EQ(ram16(player_y), static_cast<u16>(ram16(o + obj_y) - 9 - 0x13));
    EXPECT_EQ(ram16(player_x), static_cast<u16>(px + ram16(o + obj_x) - old));
    // Jumps off: released, but carried onto the top once more in that frame.
    set_ram8(obj0 + obj_status, ram8(obj0 + obj_status) | 1 << player_status_in_air);
    set_ram16(player_y, 0x100);
    set_ram8(osc6_value_hi, 0x38);
    run(o, entry::obj_swing_platform);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram16(player_y), static_cast<u16>(ram16(o + obj_y) - 9 - 0x13));
}

// The pivot's column against the camera's decides (base x $300, placed with scrl $300):
// scrl $400 deletes (D0 -$80), $380 keeps (0), $100 keeps ($280), $80 deletes ($300).
// Deletion takes every listed object; a skip from the scene hook keeps them.
TEST_F(SwingPlatform, SwingRangeOnThePivot) {
    struct Case {
        u16 scrl;
        bool kept;
    } cases[] = {{0x400, false}, {0x380, true}, {0x100, true}, {0x080, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrl);
        SetUp();
        set_ram16(scrl, 0x300);
        const u32 o = swing(2);
        run(o, entry::obj_swing_platform);
        const auto l = listed(o);
        set_ram16(scrl, c.scrl);
        set_ram8(osc6_value_hi, 0x10);   // the current x moves off the base: no matter
        run(o, entry::obj_swing_platform);
        for (u32 p : l) EXPECT_EQ(ram8(p + obj_id), c.kept ? 0x15u : 0u);
    }
    SetUp();
    set_ram16(scrl, 0x300);
    const u32 o = swing(2);
    run(o, entry::obj_swing_platform);
    set_ram16(scrl, 0x400);
    hook_skip_point = 0x007C14;
    run(o, entry::obj_swing_platform);
    EXPECT_EQ(ram8(o + obj_id), 0x15u);
    EXPECT_EQ(hook_points.back(), 0x007C14u);
}

// The pendulum: from $4080 / -$200 / rising, one frame gives $3E88 / -$1F8; 256 frames
// bring the start state back, with the angle byte between $01 and $81.
TEST_F(SwingPlatform, PendulumPeriod) {
    const u32 o = make_obj(parent_slot, 0x15);
    set_ram8(o + row_count, 0);
    set_ram8(o + row_slots, parent_slot);
    set_ram16(o + obj_angle, swing_angle_start);
    set_ram16(o + swing_speed, 0xFE00);
    m68k.a[0] = o;
    call(entry::swing_update_angle);
    EXPECT_EQ(ram16(o + obj_angle), 0x3E88u);
    EXPECT_EQ(ram16(o + swing_speed), 0xFE08u);
    u8 lo = 0xFF, hi = 0;
    for (int i = 1; i < 256; ++i) {
        m68k.a[0] = o;
        call(entry::swing_update_angle);
        lo = std::min<u8>(lo, ram8(o + obj_angle));
        hi = std::max<u8>(hi, ram8(o + obj_angle));
    }
    EXPECT_EQ(ram16(o + obj_angle), swing_angle_start);
    EXPECT_EQ(ram16(o + swing_speed), 0xFE00u);
    EXPECT_EQ(ram8(o + swing_dir), 0u);
    EXPECT_EQ(lo, 0x01u);
    EXPECT_EQ(hi, 0x81u);
}

}   // namespace
