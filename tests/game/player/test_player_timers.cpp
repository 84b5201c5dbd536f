// The player's display and power-up timers, the position history ring and the water
// line: the blink pattern, the end of invincibility with and without the zone music, the
// end of the speed bonus, the ring's wrap, and both crossings of the water line with
// their scaling, splash and sound.
#include "camera/camera.h"
#include "frame_fixture.h"
#include "game_ram.h"   // zone
#include "items/rewards.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "stand_in.h"

using namespace frame_test;

// The water line's air reset, recorded (stand-ins, stand_in.h).
GAME_STAND_IN(player_air_reset, record_at)

namespace {

struct Timers : FrameFixture {
    void SetUp() override {
        FrameFixture::SetUp();
        // The six entries differ, so the music id shows which one was read: $83 can only be entry
        // 2.
        set_rom_bytes(zone_music_table, {0x81, 0x82, 0x83, 0x84, 0x85, 0x86});
        // Air of $1E is above the 12 below which the zone music is held back.
        set_ram16(air_left, 0x1E);
    }
};

// Bit 2 of the timer, read before it is counted down, decides the drawing. $78 has it clear and is
// hidden although the timer becomes $77; $04 has it set and is drawn although the timer becomes 3.
// A timer of 0 always draws and stays 0 instead of wrapping.
TEST_F(Timers, BlinkingDrawsFourFramesOutOfEight) {
    struct Row {
        u16 blink;
        bool drawn;
    } rows[] = {{0, true},     {0x78, false}, {0x77, true}, {0x74, true},
                {0x73, false}, {0x70, false}, {0x6F, true}, {0x05, true},
                {0x04, true},  {0x03, false}, {0x01, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.blink);
        // The queue's first word grows by 2 for each object queued, so it has to start from 0 in
        // each row.
        set_ram16(display_queue, 0);
        set_ram16(obj0 + obj_blink_timer, r.blink);
        call(entry::player_timers);
        EXPECT_EQ(ram16(display_queue), r.drawn ? 2 : 0);   // queued on level 0
        EXPECT_EQ(ram16(obj0 + obj_blink_timer), r.blink == 0 ? 0 : r.blink - 1);
    }
}

// The step from 1 to 0 is what ends the power, so a timer that is already 0 leaves it on. The zone
// music returns only without a boss fight and with at least 12 air left. The zone number picks the
// table entry, except that zone:act $0103 takes entry 5.
TEST_F(Timers, InvincibilityRunsOut) {
    struct Row {
        const char* name;
        u16 zone_act, timer, air;
        u8 boss;
        u16 timer_after;
        bool still_on;
        int music;   // -1: none
    } rows[] = {
        {"zone 2: its music", 0x0200, 1, 0x1E, 0, 0, false, 0x83},
        {"zone:act $0103: entry 5", 0x0103, 1, 0x1E, 0, 0, false, 0x86},
        {"zone 1 act 2: entry 1", 0x0102, 1, 0x1E, 0, 0, false, 0x82},
        {"air 12 still plays it", 0x0200, 1, 12, 0, 0, false, 0x83},
        {"air below 12: no music", 0x0200, 1, 11, 0, 0, false, -1},
        {"boss fight: no music", 0x0200, 1, 0x1E, 1, 0, false, -1},
        {"timer running", 0x0200, 2, 0x1E, 0, 1, true, -1},
        {"timer already 0: stays on", 0x0200, 0, 0x1E, 0, 0, true, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_ram8(snd_queue_a, 0);
        // The word write covers the zone in its high byte and the act in its low byte: $0102 is
        // zone 1, act 2.
        set_ram16(zone, r.zone_act);
        set_ram16(air_left, r.air);
        set_ram8(event_boss_active, r.boss);
        set_ram8(power_invincible, 1);
        set_ram16(obj0 + obj_invinc_timer, r.timer);
        call(entry::player_timers);
        EXPECT_EQ(ram16(obj0 + obj_invinc_timer), r.timer_after);
        EXPECT_EQ(ram8(power_invincible), r.still_on ? 1 : 0);
        EXPECT_EQ(ram8(snd_queue_a), r.music >= 0 ? r.music : 0);
    }
    // Invincibility off: the timer is left alone.
    set_ram8(power_invincible, 0);
    // 5 would become 4 if the timer were counted without its power flag.
    set_ram16(obj0 + obj_invinc_timer, 5);
    call(entry::player_timers);
    EXPECT_EQ(ram16(obj0 + obj_invinc_timer), 5);
}

// The timer starts at 2 so that the first call only counts and the second one ends the bonus. The
// end stores fixed values for top speed, acceleration and deceleration, so the $300 set here
// becomes $600 whatever it was before.
TEST_F(Timers, SpeedBonusRunsOut) {
    set_ram8(power_speed, 1);
    set_ram16(obj0 + obj_boost_timer, 2);
    set_ram16(player_top_speed, 0x300);   // under water during the bonus
    call(entry::player_timers);
    EXPECT_EQ(ram16(obj0 + obj_boost_timer), 1);
    EXPECT_EQ(ram8(power_speed), 1);
    EXPECT_EQ(ram16(player_top_speed), 0x300);

    calls.clear();
    call(entry::player_timers);
    EXPECT_EQ(ram8(power_speed), 0);
    EXPECT_EQ(ram16(player_top_speed), 0x600);
    EXPECT_EQ(ram16(player_accel), 0xC);
    EXPECT_EQ(ram16(player_decel), 0x80);
    EXPECT_EQ(calls, (std::vector<Call>{{entry::snd_request_a.addr, sound_speed_end}}));
}

// The ring holds $100 / 4 = 64 entries, so 66 calls go round once and overwrite two. From $F8 the
// index advances by 66 * 4 = $108 to $200, of which only the low byte, 0, is kept.
TEST_F(Timers, HistoryRingWraps) {
    set_ram16(player_history_index, 0x00F8);
    for (u16 i = 0; i < 66; ++i) {
        set_ram16(obj0 + obj_x, 0x1000 + i);
        set_ram16(obj0 + obj_y, 0x2000 + i);
        call(entry::player_record_history);
    }
    // Calls 0 and 1 wrote $F8 and $FC; call 2 entry 0; the last two overwrote $F8, $FC.
    EXPECT_EQ(ram16(player_history_index), 0);   // the high byte is never carried into
    EXPECT_EQ(ram16(player_history + 0x00), 0x1000 + 2);
    EXPECT_EQ(ram16(player_history + 0x02), 0x2000 + 2);
    EXPECT_EQ(ram16(player_history + 0xF8), 0x1000 + 64);
    // $FE is the y word of the entry at $FC, written by call 65, the last one.
    EXPECT_EQ(ram16(player_history + 0xFE), 0x2000 + 65);
    EXPECT_EQ(ram8(player_history + 0x100), 0);   // nothing past the ring
}

// The water line lies at y $400, and the zone is the one in which player_water acts.
struct Water : FrameFixture {
    void SetUp() override {
        FrameFixture::SetUp();
        set_ram8(zone, zone_with_water);
        set_ram16(split_height, 0x0400);
        set_ram16(player_top_speed, 0x600);
    }
    // The splash and air count slots are emptied here, so an object found after the call was put
    // there by that call and not by an earlier row.
    static void place(u16 y, bool under, u16 xvel, u16 yvel) {
        set_ram16(obj0 + obj_y, y);
        set_status_bit(player_status_underwater, under);
        set_ram16(obj0 + obj_xvel, xvel);
        set_ram16(obj0 + obj_yvel, yvel);
        set_ram8(obj_slot_splash, 0);
        set_ram8(obj_slot_air_count, 0);
        calls.clear();
    }
};

// The player is under when y is greater than the line, compared as signed. Entering halves xvel
// and quarters yvel with the sign kept: $100 becomes $40, 3 becomes 0 and -1 stays -1. Leaving
// keeps xvel and doubles yvel, with a rise limited to -$1000: -$900 would give -$1200. A splash
// needs a yvel that is not 0 after the scaling.
TEST_F(Water, Crossings) {
    struct Row {
        const char* name;
        u16 y;
        bool under;
        u16 xvel, yvel;
        bool under_after;
        u16 xvel_after, yvel_after;
        bool crossing, splash;
    } rows[] = {
        {"enters", 0x0401, false, 0x0200, 0x0100, true, 0x0100, 0x0040, true, true},
        {"enters slowly: no splash", 0x0401, false, 0x0200, 0x0003, true, 0x0100, 0, true, false},
        {"enters rising: -1 splashes", 0x0401, false, 0xFFFF, 0xFFFF, true, 0xFFFF, 0xFFFF, true,
         true},
        {"stays under", 0x0500, true, 0x0200, 0x0100, true, 0x0200, 0x0100, false, false},
        {"on the line is out", 0x0400, true, 0x0200, static_cast<u16>(-0x0300), false, 0x0200,
         static_cast<u16>(-0x0600), true, true},
        {"fast rise limited", 0x0300, true, 0, static_cast<u16>(-0x0900), false, 0,
         static_cast<u16>(-0x1000), true, true},
        {"leaves at rest: no splash", 0x0300, true, 0, 0, false, 0, 0, true, false},
        {"stays out", 0x0300, false, 0, 0x0100, false, 0, 0x0100, false, false},
        {"a negative y is above (signed)", 0x8000, true, 0, 0x0010, false, 0, 0x0020, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // $1234 is a value that no crossing stores, so finding it afterwards shows that the speed
        // limits were left alone.
        set_ram16(player_top_speed, 0x1234);
        place(r.y, r.under, r.xvel, r.yvel);
        call(entry::player_water);
        EXPECT_EQ(status_bit(player_status_underwater), r.under_after);
        EXPECT_EQ(ram16(obj0 + obj_xvel), r.xvel_after);
        EXPECT_EQ(ram16(obj0 + obj_yvel), r.yvel_after);
        EXPECT_EQ(ram8(obj_slot_splash), r.splash ? obj_id_splash : 0);
        std::vector<Call> want;
        // The air reset belongs to every crossing, with or without a splash. The splash sound is
        // requested after it and so has to be the last call.
        if (r.crossing) want.push_back({entry::player_air_reset.addr, 0});
        if (r.splash) want.push_back({entry::snd_request_b.addr, sfx_splash});
        ASSERT_EQ(calls.size(), want.size());
        if (r.splash) {
            EXPECT_EQ(calls.back(), want.back());
        }
        if (!r.crossing) {
            EXPECT_EQ(ram16(player_top_speed), 0x1234);
        } else if (r.under_after) {
            // Under water the three limits are half of the dry values $600, $C and $80.
            EXPECT_EQ(ram16(player_top_speed), 0x300);
            EXPECT_EQ(ram16(player_accel), 6);
            EXPECT_EQ(ram16(player_decel), 0x40);
            EXPECT_EQ(ram8(obj_slot_air_count), obj_id_air_count);
            EXPECT_EQ(ram8(obj_slot_air_count + obj_variant), air_count_variant_start);
        } else {
            EXPECT_EQ(ram16(player_top_speed), 0x600);
            EXPECT_EQ(ram16(player_accel), 0xC);
            EXPECT_EQ(ram16(player_decel), 0x80);
            // Leaving creates no air count object: the slot stays as empty as place() left it.
            EXPECT_EQ(ram8(obj_slot_air_count), 0);
        }
    }
}

// The same position and speeds would count as entering the water in the water zone, since $500 is
// below the line at $400. In zone 2 neither the status bit nor the call list may change.
TEST_F(Water, OnlyZoneOne) {
    set_ram8(zone, 2);
    place(0x0500, false, 0x0200, 0x0100);
    call(entry::player_water);
    EXPECT_FALSE(status_bit(player_status_underwater));
    EXPECT_TRUE(calls.empty());
}

}   // namespace
