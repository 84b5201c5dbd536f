// The guarded walking enemy: the fall and landing, the floor it follows and the steps
// and walls that stop it, the wait and the turn, on the real bus with a floor-probe
// stand-in and a stand-in for the trail walker's wall check.
#include <gtest/gtest.h>

#include "enemies/guarded_walker.h"
#include "guarded_walker_fixture.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

namespace enemies_test {
namespace {

constexpr u32 slot = 40;
constexpr u16 home_x = 0x0200, home_y = 0x0180;

struct GuardedWalker : EnemiesFixture {
    void SetUp() override {
        EnemiesFixture::SetUp();
        wall_ahead = false;
        wall_checks.clear();
        dispatch_add_list(guarded_walker_rows);
        routine_table(guarded_walker_routines, {entry::obj_enemy_guarded_walker_init.addr,
                                                entry::obj_enemy_guarded_walker_update.addr});
        routine_table(guarded_walker_states, {entry::obj_enemy_guarded_walker_wait.addr,
                                              entry::obj_enemy_guarded_walker_walk.addr});
        // Two one-frame scripts that restart.
        set_rom16(guarded_walker_anims, 4);
        set_rom16(guarded_walker_anims + 2, 7);
        set_rom_bytes(guarded_walker_anims + 4, {0, 0, anim_cmd_restart, 0, 1, anim_cmd_restart});
    }
    static u32 place(u8 flip = 0) {
        const u32 o = make_obj(slot, 0x40);
        set_ram16(o + obj_x, home_x);
        set_ram16(o + obj_y, home_y);
        set_ram8(o + obj_status, flip);
        return o;
    }
    // A landed walker walking left (status bit 0 clear) at -$100.
    static u32 walking() {
        const u32 o = place();
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_routine2, 2);
        set_ram8(o + obj_half_height, 0x11);
        set_ram8(o + obj_draw_width, 0x14);
        set_ram16(o + obj_xvel, 0xFF00);
        set_ram8(o + obj_anim_id, 1);
        return o;
    }
    static void frame(u32 o) {
        m68k.d[7] = 127 - slot;
        run(o, entry::obj_enemy_guarded_walker.addr);
    }
};

TEST_F(GuardedWalker, FallsUndrawnAndLandsTurnedRound) {
    const u32 o = place();
    probe_answers = {0, 5};   // still above the floor twice, then 3 pixels into it
    probe_answers.push_back(0xFFFD);
    for (int f = 0; f < 3; ++f) frame(o);
    EXPECT_EQ(ram32(o + obj_sprite_map), guarded_walker_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x247B);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4);
    EXPECT_EQ(ram8(o + obj_draw_level), 4);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x14);
    EXPECT_EQ(ram8(o + obj_half_height), 0x11);
    EXPECT_EQ(ram8(o + obj_half_width), 8);
    EXPECT_EQ(ram8(o + obj_touch_type), 0xCC);
    EXPECT_EQ(probes.size(), 3u);
    EXPECT_TRUE(despawn_calls.empty());   // never queued while falling or landing
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram16(o + obj_yvel), 0);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1);
    // Two moves of gravity ($38 + $70 in 1/256 px) stay under a pixel; then 3 up.
    EXPECT_EQ(ram16(o + obj_y), home_y - 3);
    // The first update frame starts the walk (the wait was 0) in the placed direction.
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine2), 2);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0);
    EXPECT_EQ(ram16(o + obj_xvel), 0xFF00);
    EXPECT_EQ(ram8(o + obj_anim_id), 1);
    EXPECT_EQ(despawn_calls, std::vector<u32>{o});
}

TEST_F(GuardedWalker, PlacedFlippedWalksRight) {
    const u32 o = place(1);
    probe_answers = {0xFFFF};
    frame(o);
    frame(o);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1);
    EXPECT_EQ(ram16(o + obj_xvel), 0x0100);
}

TEST_F(GuardedWalker, FollowsTheFloorWithinItsStepRange) {
    struct Case {
        u16 d1;
        bool wall, stops;
    } cases[] = {
        {0xFFF8, false, false},   // -8: steps up
        {0xFFF7, false, true},    // -9: too high
        {11, false, false},       // steps down
        {12, false, true},        // too deep
        {0, true, true},          // a wall ahead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<std::int16_t>(c.d1)));
        wall_checks.clear();
        despawn_calls.clear();
        wall_ahead = c.wall;
        const u32 o = walking();
        probe_answers = {c.d1};
        frame(o);
        EXPECT_EQ(ram16(o + obj_x), home_x - 1);   // the step is kept either way
        const u16 y = c.stops && !c.wall ? home_y : static_cast<u16>(home_y + c.d1);
        EXPECT_EQ(ram16(o + obj_y), y);
        // The wall check runs only once the floor was followed, with the loop's D7.
        EXPECT_EQ(wall_checks.size(), c.stops && !c.wall ? 0u : 1u);
        if (!wall_checks.empty()) {
            EXPECT_EQ(wall_checks[0], 127 - slot);
        }
        EXPECT_EQ(ram8(o + obj_routine2), c.stops ? 0 : 2);
        EXPECT_EQ(ram16(o + obj_xvel), c.stops ? 0 : 0xFF00);
        EXPECT_EQ(ram8(o + obj_anim_id), c.stops ? 0 : 1);
        EXPECT_EQ(ram16(o + guarded_walker_wait_timer), c.stops ? 59 : 0);
        EXPECT_EQ(despawn_calls, std::vector<u32>{o});
    }
}

TEST_F(GuardedWalker, StandsSixtyFramesThenWalksBack) {
    const u32 o = walking();
    probe_answers = {12};
    frame(o);   // stops
    ASSERT_EQ(ram8(o + obj_routine2), 0);
    for (int f = 1; f < 60; ++f) {
        frame(o);
        ASSERT_EQ(ram8(o + obj_routine2), 0) << f;
        EXPECT_EQ(ram16(o + obj_x), home_x - 1);
    }
    EXPECT_EQ(ram16(o + guarded_walker_wait_timer), 0);
    frame(o);   // the 60th frame: the timer goes negative and it turns
    EXPECT_EQ(ram8(o + obj_routine2), 2);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1);
    EXPECT_EQ(ram16(o + obj_xvel), 0x0100);
    EXPECT_EQ(ram16(o + obj_x), home_x - 1);
    frame(o);   // walks right from the next frame on
    EXPECT_EQ(ram16(o + obj_x), home_x);
    // A second stop and wait turns it left again.
    probe_answers = {0xFFF0};
    frame(o);
    for (int f = 0; f < 60; ++f) frame(o);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0);
    EXPECT_EQ(ram16(o + obj_xvel), 0xFF00);
}

TEST_F(GuardedWalker, UpdateKeepsTheStackBalanced) {
    const u32 o = walking();
    for (int f = 0; f < 8; ++f) frame(o);
    EXPECT_EQ(areg(7), stack_top);
    EXPECT_EQ(despawn_calls.size(), 8u);
    EXPECT_EQ(ram16(o + obj_x), home_x - 8);
}

}   // namespace
}   // namespace enemies_test
