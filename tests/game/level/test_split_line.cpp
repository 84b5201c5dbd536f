// The split line: nothing outside zone 1; the screen row and split_active from the
// line's height, the wave and the camera; the mean easing toward the target; the act
// routines' tables and states.
#include "camera/camera.h"
#include "game_ram.h"   // zone, act, camera_y, scrl
#include "level_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player_move.h"
#include "system/services.h"
#include "system/system_ram.h"

namespace {

using namespace level_test;

// The act table as the ROM has it, and zone 1 with a standing player.
void zone_1(u8 act_n) {
    const u32 acts[] = {entry::split_act0.addr, entry::split_act1.addr, entry::split_act2.addr,
                        entry::split_act3.addr};
    // The table holds word offsets from its own start, not addresses, so the routines have to lie
    // within reach of a 16-bit offset.
    for (u32 a = 0; a < 4; ++a) set_rom16(split_act_table + 2 * a, acts[a] - split_act_table);
    set_ram8(zone, 1);
    set_ram8(act, act_n);
    // The step is how far the mean moves toward its target in one update, so here it moves by one.
    set_ram8(split_step, 1);
    // Routine 2 is below the dying routines, which start at 6, so the effects and the act routine
    // run unless a test changes this.
    set_ram8(player_routine, 2);
}

TEST_F(Level, SplitLineOnlyInZoneOne) {
    set_ram8(zone, 0);
    set_ram16(hint_reg_shadow, vdp_level_hint_line);
    // 0x55 is neither of the values the update writes, so finding it afterwards shows the byte was
    // left alone.
    set_ram8(split_active, 0x55);
    call(entry::split_line_update.addr);
    EXPECT_EQ(ram16(hint_reg_shadow), vdp_level_hint_line);
    EXPECT_EQ(ram8(split_active), 0x55);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(Level, SplitLineScreenRow) {
    // The row is the line's height less the camera's: 0x0300 - 0x0222 = 222. Rows past 223 are
    // held at 223. A negative difference means the line is above the screen, which sets
    // split_active and also gives row 223. The sign is that of the 16-bit result, so 0 - 0x8001 =
    // 0x7FFF counts as below the screen.
    struct Row {
        const char* name;
        u16 mean;
        u8 wave;   // high byte of oscillator 0
        u16 camera;
        u8 want_row, want_active;
        u16 want_height;
    } rows[] = {
        {"at the top", 0x0300, 0x00, 0x0300, 0, 0, 0x0300},
        {"222 rows down", 0x0300, 0x00, 0x0222, 222, 0, 0x0300},
        {"223 rows down", 0x0300, 0x00, 0x0221, 223, 0, 0x0300},
        {"far below", 0x0900, 0x00, 0x0000, 223, 0, 0x0900},
        {"one row above", 0x0300, 0x00, 0x0301, 223, 1, 0x0300},
        {"the wave adds half its byte", 0x0300, 0xFF, 0x0300, 127, 0, 0x037F},
        {"above, but not negative", 0x0000, 0x00, 0x8001, 223, 0, 0x0000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        zone_1(1);
        set_ram8(player_routine, 6);   // dying: the act routine leaves the mean alone
        set_ram16(split_mean_height, r.mean);
        // The target differs from the mean in every row, so easing that still ran while the player
        // dies would move the mean and fail the last check.
        set_ram16(split_target_height, 0x0123);
        // Half of this byte is added to the mean to give the height: 0xFF adds 0x7F, so 0x0300
        // becomes 0x037F and the line sits 127 rows below the camera.
        set_ram8(osc0_value_hi, r.wave);
        set_ram16(camera_y, r.camera);
        // The marker forces the update to write 0 itself where the line is not above the screen.
        set_ram8(split_active, 0x55);
        call(entry::split_line_update.addr);
        EXPECT_EQ(ram8(hint_line), r.want_row);
        EXPECT_EQ(ram8(split_active), r.want_active);
        EXPECT_EQ(ram16(split_height), r.want_height);
        EXPECT_EQ(ram16(split_target_height), 0x0123);
        EXPECT_EQ(ram16(split_mean_height), r.mean);
    }
}

TEST_F(Level, SplitLineMeanEasesTowardTheTarget) {
    zone_1(1);   // act 1 below C = $0500 wants $0328
    // The three starts lie below, above and on the target: one step up, one step down, and no move
    // once it is reached. No reset is needed between them, since the act routine sets the target
    // again in each call.
    for (auto [mean, want] :
         {std::pair<u16, u16>{0x0300, 0x0301}, {0x0400, 0x03FF}, {0x0328, 0x0328}}) {
        set_ram16(split_mean_height, mean);
        call(entry::split_line_update.addr);
        EXPECT_EQ(ram16(split_target_height), 0x0328);
        EXPECT_EQ(ram16(split_mean_height), want) << mean;
    }
}

struct ActCase {
    const char* name;
    u8 act_n, flags;
    u16 camera_x, player_y, mean, target;
    u16 want_target, want_mean;   // the mean after the routine, before easing
    u8 want_flags, want_switch_a, want_switch_b, want_chunk;
};

// The act routines alone (the mean as they leave it).
TEST_F(Level, SplitActRoutines) {
    // A target of 0x0777 marks the rows in which the routine must leave the target as it was.
    // Where the wanted mean differs from the one given, the routine moves the line at once instead
    // of leaving it to ease: act 2 in state 0 goes from 0x0300 straight to 0x0900. Some states
    // wait for the line itself: act 0 at camera 0x1400 moves on to state 1 only once the mean is
    // 0x03A8.
    const ActCase rows[] = {
        {"act 0 start", 0, 0, 0x0100, 0x0100, 0x00B8, 0, 0x00B8, 0x00B8, 0, 0, 0, 0},
        {"act 0 low, near", 0, 0, 0x0B00, 0x0300, 0x0100, 0, 0x0108, 0x0100, 0, 0, 0, 0},
        {"act 0 low, mid", 0, 0, 0x1000, 0x0300, 0x0100, 0, 0x0318, 0x0100, 0, 0, 0, 0},
        {"act 0 low, far", 0, 0, 0x1200, 0x0300, 0x0100, 0, 0x05C8, 0x0100, 0, 0x80, 0, 0},
        {"act 0 low, end", 0, 0, 0x1400, 0x0300, 0x0100, 0, 0x03A8, 0x0100, 0, 0x80, 0, 0},
        {"act 0 low, end reached", 0, 0, 0x1400, 0x0300, 0x03A8, 0, 0x03A8, 0x03A8, 1, 0x80, 0, 0},
        {"act 0 high", 0, 0, 0x0C80, 0x01FF, 0x0100, 0, 0x00E8, 0x0100, 0, 0, 0, 0},
        {"act 0 high, far", 0, 0, 0x1500, 0x01FF, 0x0100, 0, 0x0108, 0x0100, 0, 0, 0, 0},
        {"act 0 state 1", 0, 1, 0x1200, 0x02DF, 0x0300, 0, 0x03A8, 0x0300, 1, 0, 0, 0},
        {"act 0 state 1 on", 0, 1, 0x1300, 0x02DF, 0x0300, 0, 0x0108, 0x0300, 2, 0, 0, 0},
        {"act 0 state 1 low", 0, 1, 0x1300, 0x02E0, 0x0300, 0x0777, 0x0777, 0x0300, 1, 0, 0, 0},
        {"act 0 state 2", 0, 2, 0x1300, 0x0000, 0x0300, 0x0777, 0x0777, 0x0300, 2, 0, 0, 0},
        {"act 1 far", 1, 0, 0x0B00, 0, 0x0300, 0, 0x0428, 0x0300, 0, 0, 0, 0},
        {"act 2 state 0", 2, 0, 0x0600, 0x0600, 0x0300, 0, 0x0900, 0x0900, 0, 0, 0, 0},
        {"act 2 state 0 switch", 2, 0, 0x0600, 0x03C0, 0x0300, 0, 0x04C8, 0x04C8, 1, 0, 0, 0x4B},
        {"act 2 state 1 near", 2, 1, 0x0700, 0, 0x0300, 0, 0x04C8, 0x0300, 1, 0, 0, 0},
        {"act 2 state 1 mid", 2, 1, 0x1000, 0, 0x0300, 0, 0x0308, 0x0300, 1, 0, 0, 0},
        {"act 2 state 1 low", 2, 1, 0x1400, 0x0280, 0x0300, 0, 0x0308, 0x0300, 1, 0, 0, 0},
        {"act 2 state 1 set", 2, 1, 0x1400, 0x0600, 0x0300, 0, 0x0508, 0x0508, 1, 0, 0, 0},
        {"act 2 state 1 kept", 2, 1, 0x1770, 0x0300, 0x0300, 0x0508, 0x0508, 0x0508, 2, 0, 0, 0},
        {"act 2 state 2", 2, 2, 0x1860, 0, 0x0300, 0, 0x0188, 0x0300, 2, 0, 0, 0},
        {"act 2 state 2 reached", 2, 2, 0x1860, 0, 0x0188, 0, 0x0188, 0x0188, 3, 0, 0, 0},
        {"act 2 state 2 far", 2, 2, 0x1AF0, 0, 0x0300, 0, 0x0188, 0x0300, 3, 0, 0, 0},
        {"act 2 state 3", 2, 3, 0x1B00, 0, 0x0300, 0, 0x0900, 0x0900, 3, 0, 0, 0},
        {"act 2 state 3 on", 2, 3, 0x1BC0, 0, 0x0300, 0, 0x0608, 0x07C0, 4, 0, 1, 0},
        {"act 2 state 4", 2, 4, 0x1DFF, 0, 0x0300, 0x0777, 0x0777, 0x0300, 4, 0, 0, 0},
        {"act 2 state 4 on", 2, 4, 0x1E00, 0, 0x0300, 0x0777, 0x0128, 0x0300, 4, 0, 0, 0},
        {"act 3 far", 3, 0, 0x0F00, 0, 0x0300, 0, 0x04C8, 0x0300, 0, 0, 0, 0},
    };
    const u32 routines[] = {entry::split_act0.addr, entry::split_act1.addr, entry::split_act2.addr,
                            entry::split_act3.addr};
    for (const ActCase& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        // The flags byte holds the act's state, so a row can start in the middle of a sequence
        // without playing through the earlier states.
        set_ram8(split_flags, r.flags);
        set_ram16(scrl, r.camera_x);
        set_ram16(player_y, r.player_y);
        set_ram16(split_mean_height, r.mean);
        set_ram16(split_target_height, r.target);
        // Calling the routine directly leaves out the easing and the wave of split_line_update, so
        // the mean is exactly what the routine left.
        call(routines[r.act_n]);
        EXPECT_EQ(ram16(split_target_height), r.want_target);
        EXPECT_EQ(ram16(split_mean_height), r.want_mean);
        EXPECT_EQ(ram8(split_flags), r.want_flags);
        EXPECT_EQ(ram8(split_switch_a), r.want_switch_a);
        EXPECT_EQ(ram8(split_switch_b), r.want_switch_b);
        EXPECT_EQ(ram8(layout_fg_r2c6), r.want_chunk);
        // The layout change and its sound belong together: the one row that writes the chunk
        // expects one sound request, and the others must call nothing.
        if (r.want_chunk)
            EXPECT_EQ(recorder.calls,
                      (std::vector<Call>{{entry::snd_request_b.addr, sound_split_act2}}));
        else
            EXPECT_TRUE(recorder.calls.empty());
    }
}

// While the player is not dying the push effect, the slide effect and the act routine
// run in that order, and the act routine's target is eased toward in the same call.
TEST_F(Level, SplitLineRunsTheEffectsAndTheAct) {
    zone_1(3);
    // The act routine picks its target from the camera's position, so this value decides the
    // 0x04C8 checked below.
    set_ram16(scrl, 0x0F00);   // act 3 wants $04C8
    set_ram16(split_mean_height, 0x0400);
    // The slide effect ends a slide when the player is in the air, and that leaves traces the
    // checks below can find.
    set_ram8(obj0 + obj_status, 1 << player_status_in_air);
    set_ram8(zone_slide_active, 1);   // the slide ends: the slide effect ran
    set_ram16(placement_mode, 0);
    call(entry::split_line_update.addr);
    EXPECT_EQ(ram16(split_target_height), 0x04C8);
    // The mean has moved one step from 0x0400, so the easing used the target set within this same
    // call.
    EXPECT_EQ(ram16(split_mean_height), 0x0401);
    EXPECT_EQ(ram8(zone_slide_active), 0);
    // Ending the slide also locks the player's input for a while, the second trace of the slide
    // effect.
    EXPECT_EQ(ram16(obj0 + obj_input_lock), slide_input_lock);
}

}   // namespace
