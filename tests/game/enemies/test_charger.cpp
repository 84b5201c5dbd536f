// The charging enemy: settling, the hidden wait and its popped return, the charge along
// the floor with its falls and jumps, the one stop behind the player with the pause and
// wind-up, and its own signed range test, on the real bus with a floor-probe stand-in
// and the real animation, display queue and delete.
#include <gtest/gtest.h>

#include "enemies/charger.h"
#include "enemies_fixture.h"
#include "game_ram.h"   // scrl
#include "objects/obj.h"
#include "objects/obj_record.h"

namespace enemies_test {
namespace {

constexpr u32 slot = 44;
constexpr u16 home_x = 0x0200, home_y = 0x0180;
constexpr u8 charger_id = 0x2B;   // any type: the tests call the main routine

struct Charger : EnemiesFixture {
    void SetUp() override {
        EnemiesFixture::SetUp();
        dispatch_add_list(charger_rows);
        routine_table(charger_routines,
                      {entry::obj_enemy_charger_init.addr, entry::obj_enemy_charger_update.addr});
        routine_table(charger_states,
                      {entry::obj_enemy_charger_wait.addr, entry::obj_enemy_charger_pause.addr,
                       entry::obj_enemy_charger_run.addr, entry::obj_enemy_charger_air.addr});
        // Paused and charging restart every frame; the wind-up shows one frame for two
        // frames, then switches to the charge.
        set_rom16(charger_anims, 6);
        set_rom16(charger_anims + 2, 9);
        set_rom16(charger_anims + 4, 13);
        set_rom_bytes(charger_anims + 6,
                      {0, 0, anim_cmd_restart, 1, 1, anim_cmd_switch, 2, 0, 2, anim_cmd_restart});
        set_ram16(player_x, 0x0100);
    }
    static u32 place() {
        const u32 o = make_obj(slot, charger_id);
        set_ram16(o + obj_x, home_x);
        set_ram16(o + obj_y, home_y);
        return o;
    }
    // A landed charger in the given state.
    static u32 in_state(u8 state) {
        const u32 o = place();
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_routine2, state);
        set_ram8(o + obj_half_height, 0x0E);
        set_ram8(o + obj_draw_level, 4);
        return o;
    }
    static u32 charging() {
        const u32 o = in_state(4);
        set_ram16(o + obj_xvel, 0x0700);
        set_ram8(o + obj_anim_id, 2);
        set_ram8(o + obj_touch_type, 0x8E);
        return o;
    }
    static void frame(u32 o) {
        m68k.d[7] = 127 - slot;
        clear_display_queue();
        run(o, entry::obj_enemy_charger.addr);
    }
    static bool drawn() { return queued(4) == 1; }
};

TEST_F(Charger, SettlesUndrawnThenSetsUp) {
    const u32 o = place();
    probe_answers = {3, 0xFFFE};   // above the floor, then 2 pixels into it
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine), 0);
    EXPECT_EQ(ram32(o + obj_sprite_map), 0u);   // nothing drawn is set before the landing
    EXPECT_FALSE(drawn());
    frame(o);
    EXPECT_FALSE(drawn());
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram16(o + obj_y), home_y - 2);
    EXPECT_EQ(ram16(o + obj_yvel), 0);
    EXPECT_EQ(ram8(o + obj_half_height), 0x0E);
    EXPECT_EQ(ram8(o + obj_half_width), 8);
    EXPECT_EQ(ram32(o + obj_sprite_map), charger_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x04B8);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4);
    EXPECT_EQ(ram8(o + obj_draw_level), 4);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x10);
    EXPECT_EQ(ram8(o + obj_touch_type), 0);
}

TEST_F(Charger, WakesWhenThePlayerIs256PixelsRightAndTheWaitFramesEndEarly) {
    struct Case {
        const char* name;
        u16 x, px;
        bool wakes;
    } cases[] = {
        {"256 right", home_x, home_x + 0x100, true},
        {"255 right", home_x, home_x + 0xFF, false},
        {"far right", home_x, 0xF000, true},
        {"left", home_x, home_x - 0x100, false},
        {"player x below $100", 0x0000, 0x00FF, false},
        {"player x $100, enemy at 0", 0x0000, 0x0100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = in_state(0);
        set_ram16(o + obj_x, c.x);
        set_ram16(player_x, c.px);
        for (int f = 0; f < 3 && ram8(o + obj_routine2) == 0; ++f) {
            frame(o);   // call() checks the stack and that nothing unwound past the test
            EXPECT_FALSE(drawn());
            EXPECT_EQ(ram8(o + obj_anim_prev), 0);   // not animated
            EXPECT_EQ(areg(7), stack_top);
        }
        EXPECT_EQ(ram8(o + obj_routine2), c.wakes ? 4 : 0);
        EXPECT_EQ(ram8(o + obj_anim_id), c.wakes ? 2 : 0);
        EXPECT_EQ(ram16(o + obj_xvel), c.wakes ? 0x0700 : 0);
        EXPECT_EQ(ram8(o + obj_touch_type), c.wakes ? 0x8E : 0);
        EXPECT_EQ(ram16(o + obj_x), c.x);   // the wake-up frame does not move it
        if (c.wakes) {
            frame(o);   // drawn from the next frame on, already charging
            EXPECT_TRUE(drawn());
            EXPECT_EQ(ram16(o + obj_x), static_cast<u16>(c.x + 7));
        }
    }
}

TEST_F(Charger, FollowsTheFloorThenFallsOnceAndJumpsAfter) {
    set_ram16(player_x, 0x0800);   // far ahead: no catch-up
    const u32 o = charging();
    struct Step {
        u16 d1;
        u8 state;
        u16 dy;
    } steps[] = {{0xFFF8, 4, 0xFFF8}, {11, 4, 11}};
    u16 y = home_y;
    for (const Step& s : steps) {
        probe_answers = {s.d1};
        frame(o);
        y = static_cast<u16>(y + s.dy);
        EXPECT_EQ(ram8(o + obj_routine2), s.state);
        EXPECT_EQ(ram16(o + obj_y), y);
        EXPECT_TRUE(drawn());
    }
    // A step of 12 leaves the floor: the first time it just falls.
    probe_answers = {12};
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine2), 6);
    EXPECT_EQ(ram16(o + obj_yvel), 0);
    EXPECT_EQ(ram8(o + charger_flags), 1);
    EXPECT_EQ(ram16(o + obj_y), y);
    // In the air: the probe finds the floor 1 pixel in; it lands and charges on.
    probe_answers = {0xFFFF};
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine2), 4);
    EXPECT_EQ(ram16(o + obj_yvel), 0);
    EXPECT_EQ(ram16(o + obj_y), y - 1);
    // A rise of 9 leaves it again: now it jumps, and while rising no probe is made.
    probe_answers = {0xFFF7};
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine2), 6);
    EXPECT_EQ(ram16(o + obj_yvel), 0xFA00);
    probes.clear();
    frame(o);
    EXPECT_TRUE(probes.empty());
    EXPECT_EQ(ram16(o + obj_yvel), 0xFA38);
    EXPECT_EQ(ram8(o + obj_routine2), 6);
}

TEST_F(Charger, StopsOnceBehindThePlayerPausesThenWindsUpAndNeverStopsAgain) {
    const u32 o = charging();
    set_ram16(player_x, home_x + 0x30);   // x is not above player_x - $30: no stop
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine2), 4);
    EXPECT_EQ(ram16(o + obj_x), home_x + 7);   // now it is
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine2), 2);
    EXPECT_EQ(ram8(o + obj_anim_id), 0);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x0E);
    EXPECT_EQ(ram16(o + obj_xvel), 0);
    EXPECT_EQ(ram16(o + charger_pause_timer), 120);
    EXPECT_EQ(ram8(o + charger_flags), 0x80);
    const u16 x = ram16(o + obj_x);
    EXPECT_EQ(x, home_x + 7);   // the stop comes before the move of its frame
    // 120 frames of pause, open to attack, standing.
    for (int f = 0; f < 120; ++f) {
        frame(o);
        ASSERT_EQ(ram8(o + obj_touch_type), 0x0E) << f;
        EXPECT_TRUE(drawn());
    }
    EXPECT_EQ(ram16(o + charger_pause_timer), 0);
    frame(o);   // the 121st: the timer goes to -1 and the wind-up starts
    EXPECT_EQ(ram8(o + obj_routine2), 2);
    EXPECT_EQ(ram8(o + obj_anim_id), 1);
    EXPECT_EQ(ram16(o + obj_xvel), 0x0700);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x8E);
    // The wind-up runs until its script switches to animation 2; it does not move.
    int f = 0;
    while (ram8(o + obj_routine2) == 2 && f < 10) {
        frame(o);
        ++f;
    }
    EXPECT_EQ(ram8(o + obj_routine2), 4);
    EXPECT_EQ(ram16(o + obj_x), x);
    EXPECT_EQ(f, 3);
    // Charging again: overtaking the player makes no second stop.
    set_ram16(player_x, 0x0010);
    for (int g = 0; g < 4; ++g) frame(o);
    EXPECT_EQ(ram8(o + obj_routine2), 4);
    EXPECT_EQ(ram16(o + obj_x), x + 28);
}

TEST_F(Charger, RangeTestIsSignedAndReleasesTheLayoutEntry) {
    set_ram16(scrl, 0x1000);   // the column of the test: $0F80
    struct Case {
        const char* name;
        u16 x;
        u8 respawn_slot;
        bool kept;
    } cases[] = {
        {"difference $280", 0x0F80 + 0x280, 5, true}, {"difference $300", 0x0F80 + 0x300, 5, false},
        {"far left of the camera", 0x0100, 5, true},  {"one column left", 0x0F00, 5, true},
        {"no layout entry", 0x2000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_ram8(respawn_flags + 2 + 5, 0x83);
        set_ram8(respawn_flags + 2, 0x81);
        const u32 o = in_state(2);   // paused, long timer: stands still
        set_ram16(o + charger_pause_timer, 100);
        set_ram16(o + obj_x, c.x);
        set_ram8(o + obj_respawn_slot, c.respawn_slot);
        frame(o);
        EXPECT_EQ(drawn(), c.kept);
        EXPECT_EQ(ram8(o + obj_id), c.kept ? charger_id : 0);
        EXPECT_EQ(ram8(respawn_flags + 2 + 5), c.kept || c.respawn_slot == 0 ? 0x83 : 0x03);
        EXPECT_EQ(ram8(respawn_flags + 2), 0x81);
    }
}

}   // namespace
}   // namespace enemies_test
