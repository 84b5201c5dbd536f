// The knock-back, the death fall and the restart wait: gravity in and out of the water,
// the unsigned death limit, the landing that ends the knock-back, the order of the
// frame's steps, the life lost with game over, time over and an ordinary death, and the
// countdown to the level reload.
#include "camera/camera.h"
#include "frame_fixture.h"
#include "game_ram.h"   // lives
#include "level/hud.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"

using namespace frame_test;

namespace {

using Addrs = std::vector<u32>;

// The player starts in mid-air, above the death limits, so a knock-back neither lands nor kills
// unless a test moves him or clears the air bit.
struct Hurt : FrameFixture {
    void SetUp() override {
        FrameFixture::SetUp();
        // Both limits in these tests derive from this value: the knock-back kills past $300 + $E0
        // = $3E0, and the death fall ends past $300 + $100 = $400.
        set_ram16(bound_bottom, 0x0300);
        set_ram8(obj0 + obj_routine, player_routine_hurt);
        set_ram16(obj0 + obj_y, 0x0200);
        set_status_bit(player_status_in_air, true);
        set_ram8(player_tiles_frame, 0);   // map_frame 0: no tile load
    }
};

// Gravity is added once per frame: $30 in the air turns -$400 into -$3D0, and $10 under water
// turns it into -$3F0. The speed is set again in each pass so that both start from -$400.
TEST_F(Hurt, KnockBackFrame) {
    for (bool under : {false, true}) {
        SCOPED_TRACE(under);
        calls.clear();
        set_status_bit(player_status_underwater, under);
        set_ram16(obj0 + obj_yvel, static_cast<u16>(-0x0400));
        call(entry::player_hurt);
        EXPECT_EQ(static_cast<s16>(ram16(obj0 + obj_yvel)), -0x400 + (under ? 0x10 : 0x30));
        EXPECT_EQ(call_addrs(), Addrs{entry::obj_queue_display.addr});
        EXPECT_EQ(ram8(obj0 + obj_routine), player_routine_hurt);   // still in the air
    }
    // A history entry takes 4 bytes, an x word and a y word, so two frames bring the index to 8.
    EXPECT_EQ(ram16(player_history_index), 8);   // the history ran in both frames
}

// A height equal to the limit is still alive: $3E0 passes and $3E1 kills. Read as signed, $8000
// and $FFFF would be negative and so far above the limit; these two rows fail if the comparison
// becomes signed.
TEST_F(Hurt, DeathLimitIsUnsigned) {
    struct Row {
        u16 y;
        bool killed;
    } rows[] = {{0x03E0, false}, {0x03E1, true}, {0x8000, true}, {0xFFFF, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        calls.clear();
        set_ram16(obj0 + obj_y, r.y);
        set_ram16(obj0 + obj_yvel, static_cast<u16>(-0x0400));   // rising in the empty level
        call(entry::player_hurt_collision);
        EXPECT_EQ(call_addrs(), r.killed ? Addrs{entry::player_kill.addr} : Addrs{});
    }
}

// When the air bit is clear after the collision step, the speeds and the animation go to 0, the
// routine to 2 and the blink timer to $78. The speeds, the animation and the timer are preset to
// other values, so a missing write shows.
TEST_F(Hurt, LandingEndsTheKnockBack) {
    // On the ground already: the air collision in the empty level leaves him there.
    set_status_bit(player_status_in_air, false);
    set_ram16(obj0 + obj_xvel, 0x0200);
    set_ram16(obj0 + obj_yvel, static_cast<u16>(-0x0400));
    set_ram16(obj0 + obj_inertia, 0x0100);
    set_ram8(obj0 + obj_anim_id, player_anim_hurt);
    set_ram16(obj0 + obj_blink_timer, 0x0040);
    call(entry::player_hurt_collision);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0);
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0);
    EXPECT_EQ(ram16(obj0 + obj_inertia), 0);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 0);
    EXPECT_EQ(ram8(obj0 + obj_routine), 2);
    EXPECT_EQ(ram16(obj0 + obj_blink_timer), 0x78);
}

// Hurt's set-up has to run first because it supplies bound_bottom. The clock is set running so
// that the end of the fall can be seen to stop it.
struct Death : Hurt {
    void SetUp() override {
        Hurt::SetUp();
        set_ram8(obj0 + obj_routine, 6);
        set_ram8(lives, 3);
        set_ram8(hud_time_running, 1);
        set_ram16(obj0 + obj_y, 0x0401);   // below bound_bottom + $100
    }
};

// Height $400 is on the limit but not past it, so no life is lost and the routine stays 6. Gravity
// adds $38 to $200.
TEST_F(Death, FallingOnIsOnlyMoved) {
    set_ram16(obj0 + obj_y, 0x0400);
    set_ram16(obj0 + obj_yvel, 0x0200);
    call(entry::player_death);
    EXPECT_EQ(call_addrs(), Addrs{entry::obj_queue_display.addr});
    EXPECT_EQ(ram8(obj0 + obj_routine), 6);
    EXPECT_EQ(ram8(lives), 3);
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0x0238);   // the fall's gravity
}

// One life is taken first and the result picks the case. At 0 lives it is game over, even with
// time_over_flag set, and the flag ends up 0. With a life left, a set flag means time over and
// stays set; otherwise the wait becomes $3C. Both text cases fill two object slots and leave the
// wait at 0, so no reload follows.
TEST_F(Death, EndOfTheFall) {
    struct Row {
        const char* name;
        u8 lives, time_over;
        u16 wait;
        u8 slot2_id, slot2_frame, slot3_id, slot3_frame, time_over_after;
        bool texts;
    } rows[] = {
        {"ordinary death", 3, 0, 0x3C, 0, 0, 0, 0, 0, false},
        {"game over", 1, 0, 0, 0x39, 0, 0x39, 1, 0, true},
        {"game over wins over time over", 1, 1, 0, 0x39, 0, 0x39, 1, 0, true},
        {"time over", 2, 1, 0, 0x39, 2, 0x39, 3, 1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        calls.clear();
        for (u32 a : {obj_slot_2, obj_slot_2_frame, obj_slot_3, obj_slot_3_frame}) set_ram8(a, 0);
        set_ram8(obj0 + obj_routine, 6);
        set_ram8(lives, r.lives);
        set_ram8(time_over_flag, r.time_over);
        set_ram8(hud_lives_dirty, 0);
        // No case stores $1234, so an expected wait of 0 proves that 0 was written.
        set_ram16(obj0 + obj_death_wait, 0x1234);
        set_ram8(snd_queue_a, 0);
        call(entry::player_death_fall);
        // $FFC8 is -$38, so one step of the fall's gravity brings the speed to 0.
        EXPECT_EQ(ram16(obj0 + obj_yvel), 0xFFC8);
        EXPECT_EQ(ram8(obj0 + obj_routine), 8);
        EXPECT_EQ(ram8(hud_time_running), 0);
        EXPECT_EQ(ram8(hud_lives_dirty), 1);
        EXPECT_EQ(ram8(lives), r.lives - 1);
        EXPECT_EQ(ram16(obj0 + obj_death_wait), r.wait);
        EXPECT_EQ(ram8(obj_slot_2), r.slot2_id);
        EXPECT_EQ(ram8(obj_slot_2_frame), r.slot2_frame);
        EXPECT_EQ(ram8(obj_slot_3), r.slot3_id);
        EXPECT_EQ(ram8(obj_slot_3_frame), r.slot3_frame);
        EXPECT_EQ(ram8(time_over_flag), r.time_over_after);
        const std::vector<Call> texts = {{entry::plc_add.addr, plc_game_over}};
        EXPECT_EQ(calls, r.texts ? texts : std::vector<Call>{});
        EXPECT_EQ(ram8(snd_queue_a), r.texts ? music_game_over : 0);
    }
}

// $3C is 60 frames: 59 calls leave 1 with no restart, and the 60th reaches 0 and sets
// level_restart.
TEST_F(Death, RestartWait) {
    set_ram8(obj0 + obj_routine, 8);
    set_ram16(obj0 + obj_death_wait, 0x3C);
    for (int frame = 1; frame < 0x3C; ++frame) call(entry::player_restart_wait);
    EXPECT_EQ(ram16(level_restart), 0);
    EXPECT_EQ(ram16(obj0 + obj_death_wait), 1);
    call(entry::player_restart_wait);
    EXPECT_EQ(ram16(level_restart), 1);
    // At 0 (game over, time over) nothing happens, frame after frame.
    set_ram16(level_restart, 0);
    // The wait has to be tested for 0 before it is counted down, or it would wrap to $FFFF and
    // start a long countdown to a reload.
    for (int frame = 0; frame < 3; ++frame) call(entry::player_restart_wait);
    EXPECT_EQ(ram16(obj0 + obj_death_wait), 0);
    EXPECT_EQ(ram16(level_restart), 0);
    EXPECT_TRUE(calls.empty());
}

}   // namespace
