// The hopper: watching and jumping, landing, walking with its floor probes, the end of a
// walk, and a whole run into the stopped state with the fallback interpreter off and on.
#include <gtest/gtest.h>

#include "enemies_fixture.h"
#include "game_ram.h"   // fcnt
#include "objects/contact.h"
#include "objects/obj_record.h"

namespace enemies_test {
namespace {

constexpr u32 slot = 40;
constexpr u16 home_x = 0x0200, home_y = 0x0200;

struct Hopper : EnemiesFixture {
    static u32 place() {
        const u32 o = make_obj(slot, 0x2D);
        set_ram16(o + obj_x, home_x);
        set_ram16(o + obj_y, home_y);
        return o;
    }
    // A hopper already in routine 2 with the given state.
    static u32 in_state(u8 state) {
        const u32 o = place();
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_routine2, state);
        set_ram8(o + obj_half_height, 0x13);
        return o;
    }
    static void frame(u32 o) { run(o, entry::obj_enemy_hopper.addr); }
};

TEST_F(Hopper, InitWaitsFacingThePlayer) {
    set_ram16(player_x, 0x0100);
    set_ram16(player_y, 0x0100);
    const u32 o = place();
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram8(o + obj_routine2), 6);
    EXPECT_EQ(ram8(o + obj_half_height), 0x13);
    EXPECT_EQ(ram8(o + obj_half_width), 8);
    EXPECT_EQ(ram32(o + obj_sprite_map), hopper_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x04A6);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4);
    EXPECT_EQ(ram8(o + obj_draw_level), 4);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x05);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x0C);
    EXPECT_EQ(ram8(o + obj_anim_id), 2);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0);   // the player is to the left
    EXPECT_EQ(despawn_calls, std::vector<u32>{o});
}

TEST_F(Hopper, JumpsWhenThePlayerIsCloseAndALittleHigher) {
    struct Case {
        const char* name;
        u16 px, py, placement;
        bool jumps;
        u8 facing;
    } cases[] = {
        {"$5F right, 1 above", home_x + 0x5F, home_y - 1, 0, true, 1},
        {"$5F left, 1 above", home_x - 0x5F, home_y - 1, 0, true, 0},
        {"$60 right", home_x + 0x60, home_y - 1, 0, false, 1},
        {"level with it", home_x + 0x10, home_y, 0, false, 1},
        {"below it", home_x + 0x10, home_y + 1, 0, false, 1},
        {"$80 above", home_x, home_y - 0x80, 0, true, 1},
        {"$81 above", home_x, home_y - 0x81, 0, false, 1},
        {"placement mode", home_x - 0x10, home_y - 0x10, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_ram16(player_x, c.px);
        set_ram16(player_y, c.py);
        set_ram16(placement_mode, c.placement);
        const u32 o = place();
        frame(o);
        EXPECT_EQ(ram8(o + obj_routine2), c.jumps ? 4 : 6);
        EXPECT_EQ(ram8(o + obj_status) & 1, c.facing);
        EXPECT_EQ(ram16(o + obj_yvel), c.jumps ? hopper_launch : 0);
        EXPECT_EQ(ram16(o + obj_xvel), c.jumps ? (c.facing ? 0x0080 : 0xFF80) : 0);
        EXPECT_EQ(ram32(o + obj_y), u32(home_y) << 16);   // no move while waiting
    }
}

TEST_F(Hopper, FallingHopperProbesTheFloorAndLands) {
    struct Case {
        const char* name;
        u16 yvel, answer;
        bool probed, lands;
    } cases[] = {
        {"still rising", 0xFFD0, 0, false, false},
        {"apex: probes, in the air", 0xFFE8, 2, true, false},
        {"on the surface", 0x0100, 0, true, false},
        {"3 pixels in the ground", 0x0100, 0xFFFD, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probes.clear();
        probe_answers = {c.answer};
        set_ram16(player_x, home_x - 0x40);   // crossed over: the hopper jumped right
        const u32 o = in_state(4);
        set_ram16(o + obj_xvel, 0x0080);
        set_ram8(o + obj_status, 1);
        set_ram8(o + obj_anim_id, 2);
        set_ram16(o + obj_yvel, c.yvel);
        frame(o);
        const u16 moved_y = static_cast<u16>(home_y + (static_cast<std::int16_t>(c.yvel) >> 8));
        EXPECT_EQ(probes.size(), c.probed ? 1u : 0u);
        if (c.probed) {
            EXPECT_EQ(probes[0].entry, entry::obj_floor_distance.addr);
        }
        EXPECT_EQ(ram8(o + obj_anim_id), c.lands ? 1 : c.probed ? 3 : 2);
        EXPECT_EQ(ram8(o + obj_routine2), c.lands ? 2 : 4);
        EXPECT_EQ(ram16(o + obj_y), c.lands ? u16(moved_y - 3) : moved_y);
        EXPECT_EQ(ram16(o + obj_yvel), c.lands ? 0 : u16(c.yvel + 0x18));
        EXPECT_EQ(ram16(o + hopper_walk_timer), c.lands ? 0xFF : 0);
        // Landing turns it toward the player but keeps the jump's speed.
        EXPECT_EQ(ram8(o + obj_status) & 1, c.lands ? 0 : 1);
        EXPECT_EQ(ram16(o + obj_xvel), 0x0080);
    }
}

TEST_F(Hopper, WalkAlternatesLookAheadAndFloorSnap) {
    const u32 o = in_state(2);
    set_ram16(o + hopper_walk_timer, 0xFF);
    set_ram16(o + obj_xvel, 0xFF80);   // walking left, facing right
    set_ram8(o + obj_status, 1);
    probe_answers = {0x000B, 0xFFFE, 0x000B, 3};
    for (int i = 0; i < 4; ++i) frame(o);
    ASSERT_EQ(probes.size(), 4u);
    EXPECT_EQ(probes[0].entry, entry::obj_floor_distance_at.addr);
    EXPECT_EQ(probes[0].d3, home_x - 1 + 0x0C);   // ahead on the facing side, after the move
    EXPECT_EQ(probes[1].entry, entry::obj_floor_distance.addr);
    EXPECT_EQ(probes[2].entry, entry::obj_floor_distance_at.addr);
    EXPECT_EQ(probes[3].entry, entry::obj_floor_distance.addr);
    EXPECT_EQ(ram16(o + obj_y), home_y - 2 + 3);   // snapped twice
    EXPECT_EQ(ram8(o + obj_routine2), 2);          // a drop of $B keeps walking
    EXPECT_EQ(ram16(o + hopper_walk_timer), 0xFF - 4);
    EXPECT_EQ(ram32(o + obj_x), (u32(home_x) << 16) - 4 * 0x8000u);

    // Facing left, the look-ahead is 12 pixels left.
    probes.clear();
    const u32 left = in_state(2);
    set_ram16(left + hopper_walk_timer, 0xFF);
    frame(left);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].d3, home_x - 0x0C);
}

TEST_F(Hopper, WalkEndsInAHopOrAStopByFrameCounterBit2) {
    struct Case {
        const char* name;
        u16 timer, ahead;
        u8 fcnt;
        u8 routine2;
        bool moved;
    } cases[] = {
        {"drop of $C, bit 2 clear: hop", 0x80, 0x0C, 0x03, 4, true},
        {"drop of $C, bit 2 set: stop", 0x80, 0x0C, 0x04, 0, true},
        {"time up, bit 2 clear: hop", 0, 0, 0x0B, 4, false},
        {"time up, bit 2 set: stop", 0, 0, 0x0F, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probes.clear();
        probe_answers = {c.ahead};
        set_ram8(fcnt_low_byte, c.fcnt);
        const u32 o = in_state(2);
        set_ram16(o + hopper_walk_timer, c.timer);
        set_ram16(o + obj_xvel, 0x0080);
        set_ram8(o + obj_status, 1);
        set_ram8(o + obj_anim_id, 1);
        frame(o);
        const bool hop = c.routine2 == 4;
        EXPECT_EQ(probes.size(), c.moved ? 1u : 0u);
        EXPECT_EQ(ram8(o + obj_routine2), c.routine2);
        EXPECT_EQ(ram8(o + obj_anim_id), hop ? 2 : 0);
        EXPECT_EQ(ram16(o + obj_xvel), hop ? 0x0080 : 0);
        EXPECT_EQ(ram16(o + obj_yvel), hop ? hopper_launch : 0);
        EXPECT_EQ(ram16(o + hopper_walk_timer), hop ? u16(c.timer - 1) : 0x3B);
        EXPECT_EQ(ram32(o + obj_x), (u32(home_x) << 16) + (c.moved ? 0x8000u : 0));
    }
}

// A whole run: the hopper jumps at the player, lands on a flat floor facing him, walks
// right to a cliff and stops (frame counter bit 2 set). State 0 has no translated body:
// without the interpreter its call is a logged miss that changes nothing; with the
// interpreter on, the ROM image's code at the state's address runs (here it counts the
// word at +$30 up).
TEST_F(Hopper, RunIntoTheStoppedStateWithTheInterpreterOffAndOn) {
    for (bool floor : {false, true}) {
        SCOPED_TRACE(floor ? "interpreter on" : "interpreter off");
        if (floor) floor_on();
        set_rom_words(hopper_stopped, {0x5268, 0x0030, 0x4E75});   // ADDQ.W #1,$30(A0); RTS
        flat_floor_y = home_y + 0x13;
        cliff_x = 0x0260;
        set_ram16(player_x, 0x0250);
        set_ram16(player_y, home_y - 0x10);
        set_ram8(fcnt_low_byte, 0x04);
        const u32 o = place();
        u32 landed = 0, stopped = 0;
        for (u32 f = 1; f <= 400 && stopped == 0; ++f) {
            frame(o);
            if (landed == 0 && ram8(o + obj_routine2) == 2) landed = f;
            if (ram8(o + obj_routine2) == 0) stopped = f;
        }
        ASSERT_NE(landed, 0u);
        ASSERT_NE(stopped, 0u);
        EXPECT_EQ(ram16(o + obj_y), home_y);   // back on the floor
        EXPECT_EQ(ram8(o + obj_status) & 1, 1);
        // It stopped where a look-ahead first met the cliff: x + $C at $260 or, on the
        // snap frame's half pixel, just past it.
        const u16 stop_x = ram16(o + obj_x);
        EXPECT_GE(stop_x + 0x0C, 0x0260);
        EXPECT_LE(stop_x + 0x0C, 0x0261);
        EXPECT_EQ(ram16(o + hopper_walk_timer), 0x3B);
        const u32 misses = dispatch_stat_miss_events();
        frame(o);
        frame(o);
        EXPECT_EQ(ram8(o + obj_routine2), 0);
        EXPECT_EQ(ram8(o + obj_anim_id), 0);
        EXPECT_EQ(ram16(o + obj_xvel), 0);
        EXPECT_EQ(ram16(o + obj_x), stop_x);
        EXPECT_EQ(ram16(o + hopper_walk_timer), floor ? 0x3D : 0x3B);
        if (!floor) {
            EXPECT_EQ(dispatch_stat_miss_events(), misses + 2);
        }
        EXPECT_EQ(despawn_calls.size(), stopped + 2);
        despawn_calls.clear();
    }
}

}   // namespace
}   // namespace enemies_test
