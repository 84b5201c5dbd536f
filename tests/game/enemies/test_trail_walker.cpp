// The trail-walking enemy: the fall and landing, the floor it follows and the steps that
// stop it, the wait and the turn, the trail objects it leaves and their end, and the wall
// check the guarded walker borrows, on the real bus with probe stand-ins.
#include <gtest/gtest.h>

#include "enemies/trail_walker.h"
#include "enemies_fixture.h"
#include "game_ram.h"   // level_frames
#include "objects/obj.h"
#include "objects/obj_record.h"

namespace enemies_test {
namespace {

constexpr u32 slot = 40;
constexpr u16 home_x = 0x0200, home_y = 0x0180;

struct TrailWalker : EnemiesFixture {
    void SetUp() override {
        EnemiesFixture::SetUp();
        dispatch_add_list(trail_walker_rows);
        routine_table(trail_walker_routines, {entry::obj_enemy_trail_walker_init.addr,
                                              entry::obj_enemy_trail_walker_update.addr,
                                              entry::obj_enemy_trail_walker_trail.addr,
                                              entry::obj_goto_delete_b_00F77E.addr});
        routine_table(trail_walker_states, {entry::obj_enemy_trail_walker_wait.addr,
                                            entry::obj_enemy_trail_walker_walk.addr});
        // Standing and walking restart every frame; the trail shows frames 2 and 3 for
        // two frames each, then moves its object on to the delete stub.
        set_rom16(trail_walker_anims, 6);
        set_rom16(trail_walker_anims + 2, 9);
        set_rom16(trail_walker_anims + 4, 12);
        set_rom_bytes(trail_walker_anims + 6, {0, 0, anim_cmd_restart, 0, 1, anim_cmd_restart, 1, 2,
                                               3, anim_cmd_next_routine});
    }
    static u32 place(u8 flip = 0) {
        const u32 o = make_obj(slot, obj_id_trail_walker);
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
        set_ram8(o + obj_half_height, 0x0E);
        set_ram8(o + obj_draw_width, 0x14);
        set_ram16(o + obj_xvel, 0xFF00);
        set_ram8(o + obj_anim_id, 1);
        set_ram8(o + trail_walker_trail_count, 5);   // no trail in the next frames
        return o;
    }
    static void frame(u32 o, u32 s = slot) {
        m68k.d[7] = 127 - s;
        run(o, entry::obj_enemy_trail_walker.addr);
    }
    // The trail objects in the dynamic slots.
    static std::vector<u32> trails() {
        std::vector<u32> t;
        for (u32 s = 32; s < 128; ++s) {
            const u32 a = obj_slot_addr(s);
            if (s != slot && ram8(a + obj_id) == obj_id_trail_walker) t.push_back(a);
        }
        return t;
    }
};

TEST_F(TrailWalker, FallsUndrawnAndLandsTurnedRound) {
    const u32 o = place();
    probe_answers = {0, 5, 0xFFFD};   // above the floor twice, then 3 pixels into it
    for (int f = 0; f < 3; ++f) frame(o);
    EXPECT_EQ(ram32(o + obj_sprite_map), trail_walker_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x04F0);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4);
    EXPECT_EQ(ram8(o + obj_draw_level), 4);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x14);
    EXPECT_EQ(ram8(o + obj_half_height), 0x0E);
    EXPECT_EQ(ram8(o + obj_half_width), 8);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x0C);
    EXPECT_EQ(probes.size(), 3u);
    EXPECT_TRUE(despawn_calls.empty());   // never queued while falling or landing
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram16(o + obj_yvel), 0);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1);
    EXPECT_EQ(ram16(o + obj_y), home_y - 3);   // gravity stayed under a pixel
    // The first update frame starts the walk in the placed direction, and is drawn.
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine2), 2);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0);
    EXPECT_EQ(ram16(o + obj_xvel), 0xFF00);
    EXPECT_EQ(ram8(o + obj_anim_id), 1);
    EXPECT_EQ(despawn_calls, std::vector<u32>{o});
    EXPECT_TRUE(trails().empty());
    // Its first walking frame leaves the first trail object.
    frame(o);
    EXPECT_EQ(ram16(o + obj_x), home_x - 1);
    EXPECT_EQ(trails().size(), 1u);
    EXPECT_EQ(ram8(o + trail_walker_trail_count), 15);
}

TEST_F(TrailWalker, PlacedFlippedWalksRight) {
    const u32 o = place(1);
    probe_answers = {0xFFFF};
    frame(o);
    frame(o);
    frame(o);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1);
    EXPECT_EQ(ram16(o + obj_xvel), 0x0100);
    EXPECT_EQ(ram16(o + obj_x), home_x + 1);
}

TEST_F(TrailWalker, FollowsTheFloorWithinItsStepRangeAndNeverLooksForWalls) {
    struct Case {
        u16 d1;
        bool stops;
    } cases[] = {
        {0xFFF8, false},   // -8: steps up
        {0xFFF7, true},    // -9: too high
        {11, false},       // steps down
        {12, true},        // too deep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<std::int16_t>(c.d1)));
        probes.clear();
        despawn_calls.clear();
        const u32 o = walking();
        probe_answers = {c.d1};
        frame(o);
        EXPECT_EQ(ram16(o + obj_x), home_x - 1);   // the step is kept either way
        EXPECT_EQ(ram16(o + obj_y), c.stops ? home_y : static_cast<u16>(home_y + c.d1));
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0].entry, entry::obj_floor_distance.addr);
        EXPECT_EQ(ram8(o + obj_routine2), c.stops ? 0 : 2);
        EXPECT_EQ(ram16(o + obj_xvel), c.stops ? 0 : 0xFF00);
        EXPECT_EQ(ram8(o + obj_anim_id), c.stops ? 0 : 1);
        EXPECT_EQ(ram16(o + trail_walker_wait_timer), c.stops ? 59 : 0);
        EXPECT_EQ(ram8(o + trail_walker_trail_count), c.stops ? 5 : 4);
        EXPECT_EQ(despawn_calls, std::vector<u32>{o});
    }
}

TEST_F(TrailWalker, StandsSixtyFramesThenWalksBack) {
    const u32 o = walking();
    probe_answers = {12};
    frame(o);   // stops
    ASSERT_EQ(ram8(o + obj_routine2), 0);
    for (int f = 1; f < 60; ++f) {
        frame(o);
        ASSERT_EQ(ram8(o + obj_routine2), 0) << f;
        EXPECT_EQ(ram16(o + obj_x), home_x - 1);
    }
    frame(o);   // the 60th frame: the timer goes negative and it turns
    EXPECT_EQ(ram8(o + obj_routine2), 2);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1);
    EXPECT_EQ(ram16(o + obj_xvel), 0x0100);
    EXPECT_EQ(ram16(o + obj_x), home_x - 1);
    frame(o);   // walks right from the next frame on
    EXPECT_EQ(ram16(o + obj_x), home_x);
    EXPECT_EQ(areg(7), stack_top);
}

TEST_F(TrailWalker, LeavesATrailEverySixteenWalkingFramesAcrossStops) {
    const u32 o = walking();
    set_ram8(o + trail_walker_trail_count, 0);
    std::vector<int> made;   // walking frames that made a trail object
    int walked = 0;
    bool stopped = false;
    for (int f = 0; f < 120; ++f) {
        // One stop after 20 walking frames; the countdown is kept over the wait.
        if (walked == 20 && !stopped) {
            probe_answers = {12};
            stopped = true;
        }
        const bool walking_now = ram8(o + obj_routine2) == 2;
        const std::size_t before = trails().size();
        frame(o);
        if (walking_now && ram8(o + obj_routine2) == 2) {
            ++walked;
            if (trails().size() > before) made.push_back(walked);
        }
        // Keep the slots free: a made trail is counted, then removed.
        for (u32 t : trails()) set_ram8(t + obj_id, 0);
    }
    // The stop frame counts no step; the wait leaves the countdown alone.
    EXPECT_EQ(made, (std::vector<int>{1, 17, 33, 49}));
}

TEST_F(TrailWalker, ATrailObjectFacesItsMakerPlaysItsScriptAndEnds) {
    const u32 o = walking();
    set_ram8(o + obj_status, 1);
    set_ram16(o + obj_xvel, 0x0100);
    set_ram8(o + trail_walker_trail_count, 0);
    set_ram16(o + obj_x + 2, 0x8000);   // the subpixel is not copied
    frame(o);
    const std::vector<u32> t = trails();
    ASSERT_EQ(t.size(), 1u);
    const u32 p = t[0];
    EXPECT_EQ(p, obj_slot_addr(32));   // the first dynamic slot, before the maker's
    EXPECT_EQ(ram16(p + obj_x), home_x + 1);
    EXPECT_EQ(ram16(p + obj_x + 2), 0);
    EXPECT_EQ(ram16(p + obj_y), home_y);
    EXPECT_EQ(ram8(p + obj_status), 1);
    EXPECT_EQ(ram8(p + obj_anim_id), trail_walker_anim_trail);
    EXPECT_EQ(ram8(p + obj_routine), 0);
    // Its first frame: the shared set-up, then at once the trail routine, drawn.
    clear_display_queue();
    frame(p, 32);
    EXPECT_EQ(ram8(p + obj_routine), 4);
    EXPECT_EQ(ram32(p + obj_sprite_map), trail_walker_map);
    EXPECT_EQ(ram16(p + obj_tile_base), 0x04F0);
    EXPECT_EQ(ram8(p + obj_draw_flags) & 0x7F, 4 | 1);   // facing right: x-flipped
    EXPECT_EQ(ram8(p + obj_draw_width), 0x14);
    EXPECT_EQ(ram8(p + obj_touch_type), 0);   // never touchable
    EXPECT_EQ(ram8(p + obj_half_height), 0);
    EXPECT_EQ(ram8(p + obj_map_frame), 2);
    EXPECT_EQ(queued(4), 1);
    EXPECT_EQ(ram16(p + obj_y), home_y);   // no fall
    EXPECT_EQ(despawn_calls.size(), 1u);   // only the maker's range test
    // Frames 2, 3, then the script's end moves it to routine 6, which deletes it.
    int f = 0;
    while (ram8(p + obj_id) != 0 && f < 10) {
        frame(p, 32);
        ++f;
    }
    EXPECT_EQ(ram8(p + obj_id), 0);
    EXPECT_EQ(f, 5);
}

TEST_F(TrailWalker, NoFreeSlotMakesNoTrailButReloadsTheCountdown) {
    for (u32 s = 32; s < 128; ++s)
        if (s != slot) make_obj(s, 0x01);
    const u32 o = walking();
    set_ram8(o + trail_walker_trail_count, 0);
    frame(o);
    EXPECT_TRUE(trails().empty());
    EXPECT_EQ(ram8(o + trail_walker_trail_count), 15);
    EXPECT_EQ(ram8(o + obj_routine2), 2);
}

TEST_F(TrailWalker, WallCheckProbesOneFrameInFourOnTheSideItWalks) {
    struct Case {
        const char* name;
        u16 frames, d7, xvel, d1;
        bool probed, left, wall;
    } cases[] = {
        {"off phase", 1, 1, 0xFF00, 0xFFFF, false, false, false},
        {"off phase 3", 0, 3, 0x0100, 0xFFFF, false, false, false},
        {"left, wall", 2, 2, 0xFF00, 0xFFFF, true, true, true},
        {"left, clear", 4, 0, 0xFF00, 0, true, true, false},
        {"right, wall", 0xFFFF, 1, 0x0100, 0x8000, true, false, true},
        {"right, clear", 0, 0, 0x0100, 3, true, false, false},
        {"standing probes right", 3, 1, 0, 0xFFFE, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probes.clear();
        const u32 o = walking();
        set_ram16(o + obj_xvel, c.xvel);
        set_ram16(level_frames, c.frames);
        probe_answers = {c.d1};
        m68k.a[0] = o;
        m68k.d[0] = 0x12345678;
        m68k.d[3] = 0xFFFFFFFF;
        m68k.d[7] = 0xABCD0000u | c.d7;
        call(entry::obj_enemy_trail_walker_check_wall);
        EXPECT_EQ(m68k.d[0], c.wall ? 1u : 0u);
        EXPECT_EQ(z_flag(), !c.wall);
        ASSERT_EQ(probes.size(), c.probed ? 1u : 0u);
        if (c.probed) {
            EXPECT_EQ(probes[0].entry, c.left ? entry::obj_wall_distance_left.addr
                                              : entry::obj_wall_distance_right.addr);
            EXPECT_EQ(m68k.d[3], c.left ? 0x0000FFEBu : 0x14u);   // NOT $14, or $14
            EXPECT_EQ(m68k.d[1] & 0xFFFF, c.d1);
        }
    }
}

}   // namespace
}   // namespace enemies_test
