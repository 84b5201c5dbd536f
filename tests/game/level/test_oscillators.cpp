// The oscillators (start block, one step, the turn at the centre, the dying freeze), the
// shared animation counters and the end-of-act lock.
#include "camera/camera.h"
#include "game_ram.h"   // sync_anim0_frame, sync_anim2_frame, sync_anim1_frame, sync_anim3_frame, ...
#include "level/hud.h"
#include "level_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "system/services.h"

namespace {

using namespace level_test;

// An oscillator takes four bytes in RAM, its value word followed by its velocity word.
u16 osc_value(u32 n) {
    return ram16(osc_table + 4 * n);
}
u16 osc_velocity(u32 n) {
    return ram16(osc_table + 4 * n + 2);
}
void set_osc(u32 n, u16 value, u16 velocity) {
    set_ram16(osc_table + 4 * n, value);
    set_ram16(osc_table + 4 * n + 2, velocity);
}
// The parameters lie in ROM with the same four-byte spacing, acceleration first and then the
// centre.
void set_params(u32 n, u16 accel, u16 centre) {
    set_rom16(osc_params + 4 * n, accel);
    set_rom16(osc_params + 4 * n + 2, centre);
}

TEST_F(Level, EveryEntryHasARow) {
    // Looking up a row's address must give that row's own routine, so an unregistered row fails,
    // as does an address claimed by a different routine.
    for (const DispatchEntry& r : level_mode_rows)
        EXPECT_EQ(dispatch_lookup(r.addr), r.routine) << std::hex << r.addr;
    // The number of rows is fixed here, so adding or removing an entry means changing this figure
    // too.
    EXPECT_EQ(std::size(level_mode_rows), 50u);
}

TEST_F(Level, OscInitCopiesTheWholeBlock) {
    // Consecutive words differ by one, so a swapped or shifted copy shows up. Word 0 is the
    // control word and the pairs follow: oscillator 3 gets 0x1107 as its value and 0x1108 as its
    // velocity.
    for (u32 i = 0; i < osc_block_words; ++i) set_rom16(osc_init_block + 2 * i, 0x1100 + i);
    set_ram16(osc_table + 4 * osc_count, 0xBEEF);   // the word after the block
    call(entry::osc_init.addr);
    EXPECT_EQ(ram16(osc_control), 0x1100);
    for (u32 n = 0; n < osc_count; ++n) {
        EXPECT_EQ(osc_value(n), 0x1101 + 2 * n);
        EXPECT_EQ(osc_velocity(n), 0x1102 + 2 * n);
    }
    EXPECT_EQ(ram16(osc_table + 4 * osc_count), 0xBEEF);
}

TEST_F(Level, OscUpdateStepsAndTurnsAtTheCentre) {
    // A step changes the velocity first and then adds the new velocity to the value. Growing from
    // 0x3FF0 with velocity 0x0010 and acceleration 4 gives 0x0014 and then 0x4004. The value's
    // high byte, 0x40, has reached the centre's low byte, so the direction bit is set. Shrinking
    // subtracts the acceleration: 0xFFF0 becomes 0xFFEC, 0x4000 becomes 0x3FEC, and 0x3F is below
    // 0x40, so the bit is cleared.
    struct Row {
        const char* name;
        bool shrinking;   // the oscillator's bit before the step
        u16 value, velocity, accel, centre;
        u16 want_value, want_velocity;
        bool want_shrinking;
    } rows[] = {
        {"grows below the centre", false, 0x1000, 0x0010, 0x0004, 0x0040, 0x1014, 0x0014, false},
        {"crosses the centre and turns", false, 0x3FF0, 0x0010, 0x0004, 0x0040, 0x4004, 0x0014,
         true},
        {"$FF00 counts as above $80", false, 0xFF00, 0x0000, 0x0000, 0x0080, 0xFF00, 0x0000, true},
        {"high byte of the centre ignored", false, 0x1000, 0, 0, 0x7F20, 0x1000, 0, false},
        {"shrinks above the centre", true, 0x5000, 0x0010, 0x0004, 0x0040, 0x500C, 0x000C, true},
        {"falls below the centre and turns", true, 0x4000, 0xFFF0, 0x0004, 0x0040, 0x3FEC, 0xFFEC,
         false},
        {"velocity wraps", false, 0x0000, 0xFFFF, 0x0002, 0x00FF, 0x0001, 0x0001, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        for (u32 n = 0; n < osc_count; ++n) {   // every oscillator the same case
            set_osc(n, r.value, r.velocity);
            set_params(n, r.accel, r.centre);
        }
        // A set bit means shrinking. All oscillators run the same case, so the control word is all
        // ones or all zeros both before and after the step.
        set_ram16(osc_control, r.shrinking ? 0xFFFF : 0x0000);
        call(entry::osc_update.addr);
        for (u32 n = 0; n < osc_count; ++n) {
            EXPECT_EQ(osc_value(n), r.want_value) << n;
            EXPECT_EQ(osc_velocity(n), r.want_velocity) << n;
        }
        EXPECT_EQ(ram16(osc_control), r.want_shrinking ? 0xFFFF : 0x0000);
    }
}

// Bit 15 - n belongs to oscillator n, and each reads its own parameter pair.
TEST_F(Level, OscUpdateBitsByOscillator) {
    for (u32 n = 0; n < osc_count; ++n) {
        set_osc(n, 0x1000, 0);
        // The value's high byte is 0x10, which is above 0x08 but below 0xF0, so one oscillator
        // turns and the others keep growing.
        set_params(n, 0, n == 2 ? 0x0008 : 0x00F0);   // only oscillator 2 is above its centre
    }
    call(entry::osc_update.addr);
    // Oscillator 2 owns bit 15 - 2 = 13, which is 0x2000.
    EXPECT_EQ(ram16(osc_control), 0x2000);
}

TEST_F(Level, OscUpdateStandsStillWhileThePlayerDies) {
    // The freeze covers routine 6 and those above it. 0xFF checks that the comparison is unsigned,
    // since as a signed byte it would be -1 and fall below 6.
    for (u8 routine : {u8{6}, u8{8}, u8{0xFF}}) {
        reset();
        set_ram8(player_routine, routine);
        set_osc(0, 0x1234, 0x0056);
        // With these parameters a step would be visible: the velocity would become 0x0066 and the
        // value 0x129A.
        set_params(0, 0x0010, 0x0000);
        set_ram16(osc_control, 0x0001);
        call(entry::osc_update.addr);
        EXPECT_EQ(osc_value(0), 0x1234);
        EXPECT_EQ(osc_velocity(0), 0x0056);
        EXPECT_EQ(ram16(osc_control), 0x0001);
    }
}

TEST_F(Level, SyncCountersFromALevelLoad) {
    // The frames are recorded after each call, so index 12 holds the state after the 13th call.
    std::vector<u8> frame0, frame2;
    for (int f = 0; f < 26; ++f) {
        call(entry::sync_anims_update.addr);
        frame0.push_back(ram8(sync_anim0_frame));
        frame2.push_back(ram8(sync_anim2_frame));
    }
    // Counter 0: 1 in the first frame, then a step every 12th frame.
    EXPECT_EQ(frame0[0], 1);
    EXPECT_EQ(frame0[11], 1);
    EXPECT_EQ(frame0[12], 2);
    EXPECT_EQ(frame0[24], 3);
    EXPECT_EQ(ram8(sync_anim1_frame), 0);   // 1, 2, 3 (at frames 1, 9, 17, 25): 4 steps
    EXPECT_EQ(frame2[0], 1);
    // Counter 2 steps in calls 1, 9, 17 and 25, so index 24 already shows the fourth step.
    EXPECT_EQ(frame2[24], 4);
    EXPECT_EQ(ram8(sync_anim3_frame), 0);   // counter 3 waits for its timer
    EXPECT_EQ(ram16(sync_anim3_accum), 0);
}

TEST_F(Level, SyncCountersWrap) {
    // These are the last frames of the three cycles, of 8, 4 and 6 frames. The timers are left at
    // zero, so this one call steps all three counters.
    set_ram8(sync_anim0_frame, 7);
    set_ram8(sync_anim1_frame, 3);
    set_ram8(sync_anim2_frame, 5);
    call(entry::sync_anims_update.addr);
    EXPECT_EQ(ram8(sync_anim0_frame), 0);
    // A reload of 11 gives 12 calls between steps: eleven count the timer down to zero and the
    // twelfth steps and reloads.
    EXPECT_EQ(ram8(sync_anim0_timer), 11);
    EXPECT_EQ(ram8(sync_anim1_frame), 0);
    EXPECT_EQ(ram8(sync_anim1_timer), 7);
    EXPECT_EQ(ram8(sync_anim2_frame), 0);   // never 6
    EXPECT_EQ(ram8(sync_anim2_timer), 7);
}

TEST_F(Level, SyncCounterThreeSlowsDown) {
    set_ram8(sync_anim0_timer, 5);   // the free counters only count their timers
    set_ram8(sync_anim1_timer, 5);
    set_ram8(sync_anim2_timer, 5);
    set_ram8(sync_anim3_timer, 0xFF);
    u32 accum = 0;
    // The timer is added to the accumulator before it is counted down, and bits 9 and 10 of the
    // sum are the frame. The sums run 0xFF, 0x1FD, 0x2FA, so frame 1 first appears in the third
    // call. As the timer falls, less is added each time and the animation slows.
    for (u32 t = 0xFF; t > 0xF0; --t) {
        call(entry::sync_anims_update.addr);
        accum = (accum + t) & 0xFFFF;
        EXPECT_EQ(ram16(sync_anim3_accum), accum);
        EXPECT_EQ(ram8(sync_anim3_frame), (accum >> 9) & 3);
        EXPECT_EQ(ram8(sync_anim3_timer), t - 1);
    }
    set_ram8(sync_anim3_timer, 0);
    // The accumulator stands at 0x0E88 after 15 calls, which would give frame 3. The planted 2
    // therefore survives only if an expired timer skips the calculation altogether.
    set_ram8(sync_anim3_frame, 2);
    call(entry::sync_anims_update.addr);
    EXPECT_EQ(ram8(sync_anim3_frame), 2);
    EXPECT_EQ(ram16(sync_anim3_accum), accum);
}

// The published times of the path: counter 0 reloads (SUBQ 16, Bcc 10, MOVE 16, ADDQ 16,
// ANDI 20), counters 1 and 2 only count (26 each), counter 3 is idle (TST 12, Bcc 10),
// the closing RTS 16.
TEST_F(Level, SyncCountersCycles) {
    set_ram8(sync_anim1_timer, 5);
    set_ram8(sync_anim2_timer, 5);
    // The cycle count is a running total, so the test takes the difference, 168 in all.
    const u32 before = glue.frame_cycles;
    call(entry::sync_anims_update.addr);
    EXPECT_EQ(glue.frame_cycles - before, 78u + 26u + 26u + 22u + 16u);
}

TEST_F(Level, ActEndLocksTheLeftBoundaryOnce) {
    // The limit is the right boundary less 0x100, here 0x1000 - 0x100 = 0x0F00, and the camera
    // locks on reaching it. A camera at 0x8000 counts as negative and so stays short of it.
    struct Row {
        const char* name;
        u16 placement;
        u8 act_n, clock;
        u16 camera_x, left;
        bool locks;
    } rows[] = {
        {"at the limit", 0, 0, 1, 0x0F00, 0x0000, true},
        {"one pixel short", 0, 0, 1, 0x0EFF, 0x0000, false},
        {"act 3", 0, 3, 1, 0x0F80, 0x0000, true},
        {"act 2 never", 0, 2, 1, 0x0F80, 0x0000, false},
        {"placement mode", 1, 0, 1, 0x0F80, 0x0000, false},
        {"clock stopped", 0, 1, 0, 0x0F80, 0x0000, false},
        {"already locked", 0, 1, 1, 0x0F80, 0x0F00, false},
        {"signed compare", 0, 1, 1, 0x8000, 0x0000, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        set_ram16(placement_mode, r.placement);
        set_ram8(act, r.act_n);
        set_ram8(hud_time_running, r.clock);
        set_ram16(scrl, r.camera_x);
        set_ram16(bound_right, 0x1000);
        set_ram16(bound_left, r.left);
        call(entry::act_end_check.addr);
        // A lock moves the left boundary to the limit. In the "already locked" row it is there
        // beforehand, which is what keeps the cues from being requested again in later frames.
        EXPECT_EQ(ram16(bound_left), r.locks ? 0x0F00 : r.left);
        // The whole call list is compared, so a lock makes exactly one request and the other rows
        // make none.
        if (r.locks)
            EXPECT_EQ(recorder.calls,
                      (std::vector<Call>{{entry::plc_replace.addr, plc_id_act_end}}));
        else
            EXPECT_TRUE(recorder.calls.empty());
    }
}

}   // namespace
