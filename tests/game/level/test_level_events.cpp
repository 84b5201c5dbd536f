// The level events: the bottom limit's easing, the act routines' threshold chains, zone 2
// act 0's machine, the zone 1 act 3 exit, and the boss acts' starts, with the sound
// slots and the cue queue they fill.
#include "camera/camera.h"
#include "events_fixture.h"
#include "game_ram.h"   // zone, act, scrl, camera_y
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj_record.h"
#include "player/player.h"

namespace {

using namespace events_test;

class LevelEvents : public Camera {
  protected:
    void SetUp() override {
        Camera::SetUp();
        build_event_tables();
        build_cue_lists();
    }
    // One frame of level_events in zone:act with the camera at (x, y).
    void frame(u32 zone_n, u32 act_n, u16 x, u16 y) {
        set_ram8(zone, zone_n);
        set_ram8(act, act_n);
        set_ram16(scrl, x);
        set_ram16(camera_y, y);
        call(entry::level_events.addr);
    }
};

// The easing step: 2 each way, 8 down near the limit in the air; up, the limit first jumps
// to a camera below the target (made even).
TEST_F(LevelEvents, BottomEasing) {
    struct Case {
        const char* name;
        u16 target, bottom, cam_y;
        bool in_air;
        u16 want_bottom;
        u8 want_moving;
    } cases[] = {
        {"equal leaves both alone", 0x300, 0x300, 0x2F0, true, 0x300, 0x5A},
        {"down near the limit in the air", 0x400, 0x3F8, 0x3F2, true, 0x400, 1},
        {"down near the limit on the ground", 0x400, 0x3F8, 0x3F2, false, 0x3FA, 1},
        {"down far from the limit in the air", 0x400, 0x3F8, 0x3EF, true, 0x3FA, 1},
        {"up with the camera below the target", 0x300, 0x400, 0x37F, false, 0x37C, 1},
        {"up with the camera above the target", 0x300, 0x400, 0x2F0, false, 0x3FE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_ram16(bound_target_bottom, c.target);
        set_ram16(bound_bottom, c.bottom);
        set_ram8(bound_bottom_moving, 0x5A);
        set_ram8(player_status, c.in_air ? 1u << player_status_in_air : 0);
        frame(6, 0, 0, c.cam_y);
        EXPECT_EQ(ram16(bound_bottom), c.want_bottom);
        EXPECT_EQ(ram8(bound_bottom_moving), c.want_moving);
        EXPECT_EQ(ram16(bound_target_bottom), c.target);
    }
}

// Zone 6 with the limit at its target: the zone call to the bare return and the compare.
TEST_F(LevelEvents, CyclesOfAnIdleFrame) {
    set_ram8(zone, 6);
    EXPECT_EQ(cycles_of(entry::level_events.addr),
              4u + 12 + 4 + 14 + 22 + 16 + 4 + 12 + 12 + 10 + 16);
}

// The target after one frame of the act's chain; a camera that goes back left gets the
// earlier values back.
TEST_F(LevelEvents, ThresholdChains) {
    struct Case {
        const char* name;
        u32 zone_n, act_n;
        u16 x, player_y_now, want_target;
    } cases[] = {
        {"0-0 start", 0, 0, 0x177F, 0, 0x300},
        {"0-0 at $1780", 0, 0, 0x1780, 0, 0x400},
        {"0-1 at $1600", 0, 1, 0x1600, 0, 0x400},
        {"0-1 at $1D60", 0, 1, 0x1D60, 0, 0x300},
        {"0-1 back at $1500", 0, 1, 0x1500, 0, 0x200},
        {"2-1 at $1700", 2, 1, 0x1700, 0, 0x200},
        {"4-1 at $25A0 high", 4, 1, 0x25A0, 0x4CF, 0x420},
        {"4-1 at $25A0 low", 4, 1, 0x25A0, 0x4D0, 0x520},
        {"5-0 at $1880", 5, 0, 0x1880, 0, 0x620},
        {"5-0 at $2000", 5, 0, 0x2000, 0, 0x2A0},
        {"1-0 has no events", 1, 0, 0x2000, 0, 0x1234},
        {"3-1 has no events", 3, 1, 0x2000, 0, 0x1234},
        {"4-0 has no events", 4, 0, 0x2000, 0, 0x1234},
        {"6 has no events", 6, 0, 0x2000, 0, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_ram16(bound_target_bottom, 0x1234);
        set_ram16(bound_bottom, 0x1234);
        set_ram16(player_y, c.player_y_now);
        frame(c.zone_n, c.act_n, c.x, 0);
        EXPECT_EQ(ram16(bound_target_bottom), c.want_target);
    }
}

// Zone 2 act 0 follows the camera's height: states 2 and 4 step back, 6 is final.
TEST_F(LevelEvents, Zone2Act0Machine) {
    struct Case {
        const char* name;
        u8 state;
        u16 x, y;
        u8 want_state;
        u16 want_top, want_target;
    } cases[] = {
        {"s0 at $D00 above $340", 0, 0xD00, 0x33F, 0, 0x7777, 0x340},
        {"s0 at $D00 at $340", 0, 0xD00, 0x340, 2, 0x7777, 0x340},
        {"s2 above $340 goes back", 2, 0x900, 0x33F, 0, 0x7777, 0x1234},
        {"s2 right of $E00", 2, 0xE00, 0x340, 2, 0, 0x1234},
        {"s2 between $A90 and $E00", 2, 0xA90, 0x400, 2, 0x340, 0x340},
        {"s2 left of $A90 low", 2, 0xA8F, 0x370, 4, 0x340, 0x500},
        {"s4 above $370 goes back", 4, 0x900, 0x36F, 2, 0x7777, 0x1234},
        {"s4 at $500", 4, 0x900, 0x500, 6, 0x500, 0x1234},
        {"s6 left of $E70", 6, 0xE6F, 0x500, 6, 0x7777, 0x1234},
        {"s6 at $1430", 6, 0x1430, 0x500, 6, 0, 0x210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_ram8(event_routine, c.state);
        set_ram16(bound_top, 0x7777);
        set_ram16(bound_target_bottom, 0x1234);
        set_ram16(bound_bottom, 0x1234);
        frame(2, 0, c.x, c.y);
        EXPECT_EQ(ram8(event_routine), c.want_state);
        EXPECT_EQ(ram16(bound_top), c.want_top);
        EXPECT_EQ(ram16(bound_target_bottom), c.want_target);
    }
}

TEST_F(LevelEvents, Zone1Act3Exit) {
    set_ram8(checkpoint_number, 3);
    set_ram16(player_y, 0x18);
    frame(1, 3, 0xD00, 0);
    EXPECT_EQ(ram16(zone), 0x0103);
    EXPECT_EQ(ram16(level_restart), 0);
    set_ram16(player_y, 0x17);
    frame(1, 3, 0xD00, 0);
    EXPECT_EQ(ram8(checkpoint_number), 0);
    EXPECT_EQ(ram16(level_restart), 1);
    EXPECT_EQ(ram16(zone), 0x0502);
    EXPECT_EQ(ram8(player_ctrl_lock), 1);
}

// ---- Boss acts ------------------------------------------------------------------------------

const u32 first_slot = obj_slots_dynamic;

TEST_F(LevelEvents, Zone0Act2ApproachAndBoss) {
    frame(0, 2, 0x960, 0x27F);
    EXPECT_EQ(ram8(event_routine), 2);
    EXPECT_EQ(ram16(bound_target_bottom), 0x300);

    set_ram8(event_routine, 0);
    set_ram16(bound_bottom, 0x300);
    frame(0, 2, 0x960, 0x280);
    EXPECT_EQ(ram8(event_routine), 0);
    EXPECT_EQ(ram16(bound_target_bottom), 0x4C0);
    EXPECT_EQ(ram16(bound_bottom), 0x4C0);   // set at once, no easing step

    set_ram8(event_routine, 2);
    frame(0, 2, 0x95F, 0x280);
    EXPECT_EQ(ram8(event_routine), 0);

    set_ram8(event_routine, 2);
    frame(0, 2, 0x2960, 0x280);
    EXPECT_EQ(ram8(first_slot + obj_id), obj_type_boss1);
    EXPECT_EQ(ram16(first_slot + obj_x), 0x2A60);
    EXPECT_EQ(ram16(first_slot + obj_y), 0x280);
    EXPECT_EQ(ram8(event_boss_active), 1);
    EXPECT_EQ(ram8(event_routine), 4);
    EXPECT_EQ(requests(), (Requests{0x8C, 0, {0x11}}));

    frame(0, 2, 0x2970, 0x280);
    EXPECT_EQ(ram16(bound_left), 0x2970);
}

// The boss start of zones 0-3 goes on without a free slot: music, fight and state.
TEST_F(LevelEvents, Zone3Act2FullTableStillStarts) {
    fill_object_table();
    set_ram8(event_routine, 2);
    frame(3, 2, 0x2000, 0);
    EXPECT_EQ(ram8(event_routine), 4);
    EXPECT_EQ(ram8(event_boss_active), 1);
    EXPECT_EQ(requests(), (Requests{0x8C, 0, {0x11}}));
}

TEST_F(LevelEvents, Zone1Act2SwitchAndBoss) {
    set_ram8(switch_flags_0f, 1);
    set_ram8(events_layout_cell, 7);
    frame(1, 2, 0x1000, 0);
    EXPECT_EQ(requests(), (Requests{0, 0, {}}));

    set_ram8(events_layout_cell, 3);
    frame(1, 2, 0x1CA0, 0x600);
    EXPECT_EQ(ram8(events_layout_cell), 7);
    EXPECT_EQ(requests(), (Requests{0, 0xB7, {}}));
    EXPECT_EQ(ram8(event_routine), 0);

    set_ram8(snd_queue_a, 0);
    set_ram8(snd_queue_b, 0);
    frame(1, 2, 0x1CA0, 0x5FF);
    EXPECT_EQ(ram8(first_slot + obj_id), obj_type_boss2);
    EXPECT_EQ(ram8(event_routine), 2);
    EXPECT_EQ(requests(), (Requests{0x8C, 0, {0x11}}));

    set_ram8(snd_queue_a, 0);
    set_ram8(snd_queue_b, 0);
    frame(1, 2, 0x1CA0, 0x5FF);   // started: only the switch step runs
    EXPECT_EQ(requests(), (Requests{0, 0, {0x11}}));
    EXPECT_EQ(ram8(event_routine), 2);
}

TEST_F(LevelEvents, Zone2Act2Boss) {
    frame(2, 2, 0x17EF, 0);
    EXPECT_EQ(ram16(bound_target_bottom), 0x210);
    EXPECT_EQ(requests(), (Requests{0, 0, {}}));
    frame(2, 2, 0x17F0, 0);
    EXPECT_EQ(ram8(first_slot + obj_id), obj_type_boss3);
    EXPECT_EQ(ram16(first_slot + obj_x), 0x19F0);
    EXPECT_EQ(ram16(first_slot + obj_y), 0x22C);
    EXPECT_EQ(ram8(event_routine), 2);
    EXPECT_EQ(requests(), (Requests{0x8C, 0, {0x11}}));
}

// Zone 4 act 2 retries every frame while the table is full, asking for the music each time.
TEST_F(LevelEvents, Zone4Act2RetriesUntilASlotIsFree) {
    set_ram8(event_routine, 2);
    fill_object_table();
    frame(4, 2, 0x2C00, 0);
    frame(4, 2, 0x2C00, 0);
    EXPECT_EQ(ram8(event_routine), 2);
    EXPECT_EQ(ram16(bound_target_bottom), 0x4CC);
    EXPECT_EQ(ram8(event_boss_active), 1);
    EXPECT_EQ(requests(), (Requests{0x8C, 0, {0x11, 0x11}}));
    set_ram8(first_slot + 5 * obj_record_size, 0);
    frame(4, 2, 0x2C00, 0);
    EXPECT_EQ(ram8(first_slot + 5 * obj_record_size), obj_type_boss5);
    EXPECT_EQ(ram8(event_routine), 4);
}

TEST_F(LevelEvents, Zone5Act1FloorBossAndLock) {
    set_ram8(event_routine, 2);
    frame(5, 1, 0x1EB0, 0);
    EXPECT_EQ(ram8(first_slot + obj_id), obj_type_falling_floor_row);
    EXPECT_EQ(ram8(event_routine), 4);
    EXPECT_EQ(requests(), (Requests{0, 0, {0x1E}}));

    frame(5, 1, 0x1F5F, 0);   // locked, no boss yet
    EXPECT_EQ(ram16(bound_left), 0x1F5F);
    EXPECT_EQ(ram8(event_boss_active), 0);
    frame(5, 1, 0x1F60, 0);
    EXPECT_EQ(ram8(first_slot + obj_record_size + obj_id), obj_type_boss6);
    EXPECT_EQ(ram8(event_routine), 6);
    EXPECT_EQ(ram8(event_boss_active), 1);

    frame(5, 1, 0x2050, 0);   // state 6 right of $2050: the limit stays
    EXPECT_EQ(ram16(bound_left), 0x1F60);
    frame(5, 1, 0x204F, 0);
    EXPECT_EQ(ram16(bound_left), 0x204F);
}

TEST_F(LevelEvents, Zone5Act2FinalBoss) {
    frame(5, 2, 0x2148, 0);
    EXPECT_EQ(ram8(event_routine), 2);
    EXPECT_EQ(requests(), (Requests{0, 0, {0x1F}}));
    EXPECT_EQ(ram16(bound_left), 0x2148);
    frame(5, 2, 0x2300, 0);
    EXPECT_EQ(ram8(first_slot + obj_id), obj_type_final_boss);
    EXPECT_EQ(ram8(event_routine), 4);
    EXPECT_EQ(ram8(event_boss_active), 1);
    frame(5, 2, 0x2450, 0);
    EXPECT_EQ(ram8(event_routine), 6);
    frame(5, 2, 0x2500, 0);   // state 6: nothing until the final boss moves it on
    EXPECT_EQ(ram8(event_routine), 6);
    EXPECT_EQ(ram16(bound_left), 0x2450);
    set_ram8(event_routine, 8);
    frame(5, 2, 0x2510, 0);
    EXPECT_EQ(ram16(bound_left), 0x2510);
}

}   // namespace
