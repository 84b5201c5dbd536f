// The walking shooter: set-up and the wake-up distance with the facing rule, the drop and
// landing, the floor following limits, the straight run, and the shooter's one missile.
#include <gtest/gtest.h>

#include "objects/obj_record.h"
#include "walker_shooter_fixture.h"

namespace walker_shooter_test {
namespace {

constexpr u32 slot = 20;
constexpr u16 home_x = 0x0300, home_y = 0x0200;

struct WalkerShooter : WalkerShooterFixture {
    // Writes no routine byte, so the next frame begins with the set-up; in_state builds on this
    // and skips it.
    static u32 place(u8 variant = 0) {
        const u32 o = make_obj(slot, 0x42);
        set_ram16(o + obj_x, home_x);
        set_ram16(o + obj_y, home_y);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    // An enemy already set up, in the given state.
    static u32 in_state(u8 state, u8 variant = 0) {
        const u32 o = place(variant);
        set_ram8(o + obj_routine, 2);
        // States are byte offsets in steps of two, in the order of the fixture's state table: 0
        // waits, 2 drops, 4 walks, 6 runs off, 8 fires.
        set_ram8(o + obj_routine2, state);
        // The set-up would have stored this height, so it has to be written by hand here.
        set_ram8(o + obj_half_height, 0x10);
        return o;
    }
    // Runs this object alone, not the slots after it, so a missile it creates keeps the values it
    // was given.
    static void frame(u32 o) { run(o, entry::obj_enemy_walker_shooter.addr); }
};

TEST_F(WalkerShooter, InitSetsUpAndWaitsUntouchable) {
    // 256 pixels is beyond the wake-up distance, so the frame that sets up also goes through the
    // wait state and stays in it.
    set_ram16(player_x, home_x + 0x100);
    const u32 o = place();
    set_ram8(o + obj_draw_flags, 3);   // the layout's flip bits are overwritten
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram8(o + obj_routine2), 0);
    EXPECT_EQ(ram32(o + obj_sprite_map), walker_shooter_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x049B);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4);
    EXPECT_EQ(ram8(o + obj_draw_level), 4);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x14);
    EXPECT_EQ(ram8(o + obj_half_height), 0x10);
    EXPECT_EQ(ram8(o + obj_half_width), 8);
    EXPECT_EQ(ram8(o + obj_touch_type), 0);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1);   // the player is to the right
    EXPECT_EQ(animate_calls, std::vector<u32>{walker_shooter_anims});
    EXPECT_EQ(despawn_calls, std::vector<u32>{o});
}

// The distance must be below $80 on either side: $7F wakes, $80 does not. Facing is updated in
// both cases, and a player at the same x counts as being to the right.
TEST_F(WalkerShooter, WakesWithinThe128PixelsFacingThePlayer) {
    struct Case {
        const char* name;
        u16 px;
        u8 variant;
        u8 state, anim, facing;
        u16 tile_base;
    } cases[] = {
        {"$7F right", home_x + 0x7F, 0, 2, 1, 1, 0x049B},
        {"$80 right", home_x + 0x80, 0, 0, 0, 1, 0x049B},
        {"$7F left", home_x - 0x7F, 0, 2, 1, 0, 0x049B},
        {"$80 left", home_x - 0x80, 0, 0, 0, 0, 0x049B},
        {"same x faces right", home_x, 0, 2, 1, 1, 0x049B},
        {"shooter wakes to fire", home_x - 0x10, 3, 8, 4, 0, 0x249B},
        {"shooter out of range", home_x + 0x80, 3, 0, 0, 1, 0x049B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_ram16(player_x, c.px);
        const u32 o = in_state(0, c.variant);
        // The set-up is skipped, so the tile base needs its usual value here. Waking to fire turns
        // $049B into $249B; the other cases must leave it alone.
        set_ram16(o + obj_tile_base, 0x049B);
        frame(o);
        EXPECT_EQ(ram8(o + obj_routine2), c.state);
        EXPECT_EQ(ram8(o + obj_anim_id), c.anim);
        EXPECT_EQ(ram8(o + obj_status) & 1, c.facing);
        EXPECT_EQ(ram16(o + obj_tile_base), c.tile_base);
        // Waking alone does not make it touchable; that comes with the landing or with frame 1 of
        // the firing state.
        EXPECT_EQ(ram8(o + obj_touch_type), 0);
    }
}

TEST_F(WalkerShooter, DropTurnsUntilFrame4ThenFallsAndLands) {
    const u32 o = in_state(2);
    set_ram8(o + obj_status, 1);
    set_ram16(player_x, home_x - 0x40);
    set_ram8(o + obj_map_frame, 3);
    frame(o);   // still waking: turns left, does not fall
    EXPECT_EQ(ram8(o + obj_status) & 1, 0);
    EXPECT_EQ(ram16(o + obj_yvel), 0);
    EXPECT_TRUE(floor_calls.empty());

    set_ram8(o + obj_map_frame, 4);
    set_ram16(player_x, home_x + 0x40);   // no longer turns
    floor_answers = {5};                  // above the floor
    frame(o);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0);
    EXPECT_GT(static_cast<std::int16_t>(ram16(o + obj_yvel)), 0);
    EXPECT_EQ(ram8(o + obj_routine2), 2);
    EXPECT_EQ(ram8(o + obj_touch_type), 0);

    // The landing frame starts at rest on a whole pixel: the fall moves y by less
    // than a pixel, and the landing puts it on the floor.
    set_ram16(o + obj_y, home_y);
    // This word is the fraction of y. A remainder from the previous fall could carry into the
    // pixel and spoil the exact check below.
    set_ram16(o + obj_y + 2, 0);
    set_ram16(o + obj_yvel, 0);
    floor_answers = {static_cast<u16>(-3)};   // inside the floor: lands
    frame(o);
    // The distance is added to y: -3 lifts it from $200 to $1FD.
    EXPECT_EQ(ram16(o + obj_y), home_y - 3);
    EXPECT_EQ(ram16(o + obj_yvel), 0);
    EXPECT_EQ(ram8(o + obj_routine2), 4);
    EXPECT_EQ(ram8(o + obj_anim_id), 2);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x0D);
    EXPECT_EQ(ram16(o + obj_xvel), static_cast<u16>(-0x200));   // faces left
    // One probe for each of the two falling frames; the turning frame made none.
    EXPECT_EQ(floor_calls.size(), 2u);
}

// Status bit 0 alone chooses the direction here, because at map frame 4 the enemy no longer turns
// to the player.
TEST_F(WalkerShooter, LandingFacingRightWalksRight) {
    const u32 o = in_state(2);
    set_ram8(o + obj_status, 1);
    set_ram8(o + obj_map_frame, 4);
    floor_answers = {static_cast<u16>(-1)};
    frame(o);
    EXPECT_EQ(ram16(o + obj_xvel), 0x200);
    EXPECT_EQ(ram8(o + obj_routine2), 4);
}

// Both limits are inclusive. Within them the distance is added to y, so -8 gives $1F8 and 11 gives
// $20B; at -9 or 12 y stays at $200 and state 6 takes over.
TEST_F(WalkerShooter, WalkFollowsTheFloorFromMinus8To11) {
    struct Case {
        std::int16_t distance;
        bool follows;
    } cases[] = {{-8, true}, {11, true}, {0, true}, {-9, false}, {12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const u32 o = in_state(4);
        set_ram16(o + obj_xvel, 0x200);
        floor_answers = {static_cast<u16>(c.distance)};
        frame(o);
        // The step of 2 pixels is taken even in the frame that loses the floor.
        EXPECT_EQ(ram16(o + obj_x), home_x + 2);
        EXPECT_EQ(ram16(o + obj_y), c.follows ? static_cast<u16>(home_y + c.distance) : home_y);
        EXPECT_EQ(ram8(o + obj_routine2), c.follows ? 4 : 6);
    }
}

TEST_F(WalkerShooter, RunOffIgnoresTheGround) {
    const u32 o = in_state(6);
    set_ram16(o + obj_xvel, static_cast<u16>(-0x200));
    set_ram16(o + obj_yvel, 0);
    // Three frames at 2 pixels each take x from $300 to $2FA, with no floor probe to correct y.
    for (int i = 0; i < 3; ++i) frame(o);
    EXPECT_EQ(ram16(o + obj_x), home_x - 6);
    EXPECT_EQ(ram16(o + obj_y), home_y);
    EXPECT_TRUE(floor_calls.empty());
    EXPECT_EQ(ram8(o + obj_routine2), 6);
}

struct Shooter : WalkerShooter {
    // Variant 1 fires, as variant 3 does in the wake-up test. The state is entered directly, so
    // neither the distance nor the player's side matters.
    static u32 firing(u8 facing) {
        const u32 o = in_state(8, 1);
        set_ram8(o + obj_status, facing);
        return o;
    }
};

TEST_F(Shooter, TouchableFromFrame1) {
    const u32 o = firing(1);
    set_ram8(o + obj_map_frame, 0);
    frame(o);
    EXPECT_EQ(ram8(o + obj_touch_type), 0);
    set_ram8(o + obj_map_frame, 1);
    frame(o);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x0C);
    EXPECT_EQ(ram8(obj_slot_addr(32) + obj_id), 0);   // no shot at frame 1
}

TEST_F(Shooter, FiresOneMissileInFrontAtFrame2) {
    for (u8 facing : {u8{1}, u8{0}}) {
        SCOPED_TRACE(facing);
        // Empties the slot the missile is expected in; on the second pass it still holds the first
        // one.
        const u32 m = make_obj(32, 0);
        const u32 o = firing(facing);
        // Bit 7 is set beside the facing bit because the missile must take over both, giving $81
        // or $80.
        set_ram8(o + obj_status, static_cast<u8>(facing | 0x80));
        set_ram8(o + obj_map_frame, 2);
        frame(o);
        EXPECT_EQ(ram8(o + walker_shooter_shot), 1);
        EXPECT_EQ(ram8(m + obj_id), 0x23);
        // The missile starts $14 pixels ahead, at $314 facing right or $2EC facing left.
        EXPECT_EQ(ram16(m + obj_x), facing ? home_x + 0x14 : home_x - 0x14);
        EXPECT_EQ(ram16(m + obj_y), home_y - 8);
        EXPECT_EQ(ram16(m + obj_xvel), facing ? 0x200 : static_cast<u16>(-0x200));
        EXPECT_EQ(ram16(m + obj_yvel), 0);
        EXPECT_EQ(ram8(m + obj_status), facing | 0x80);
        EXPECT_EQ(ram8(m + obj_variant), 1);
        EXPECT_EQ(ram8(m + obj_routine), 0);

        // Frame 2 again: no second missile.
        frame(o);
        // The first missile still occupies slot 32, so a second one would show up in the next
        // slot.
        EXPECT_EQ(ram8(obj_slot_addr(33) + obj_id), 0);
    }
}

TEST_F(Shooter, AShotWithoutAFreeSlotIsLost) {
    // Fills every slot from 32 to 127, leaving the missile nowhere to go.
    for (u32 s = 32; s < 128; ++s) make_obj(s, 0x01);
    const u32 o = firing(1);
    set_ram8(o + obj_map_frame, 2);
    frame(o);
    // The shot counts as fired even though no missile was made, so the slot freed below must stay
    // empty on the next frame.
    EXPECT_EQ(ram8(o + walker_shooter_shot), 1);
    make_obj(40, 0);   // a slot frees up
    frame(o);
    EXPECT_EQ(ram8(obj_slot_addr(40) + obj_id), 0);
}

}   // namespace
}   // namespace walker_shooter_test
