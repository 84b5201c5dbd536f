// The title's ends: a new game's values, the demo start's choice of level over four
// demos, and the 30-frame wait before a demo frame by frame on the game fiber; and the
// title frame's own exit at x $1C00.
#include "camera/camera.h"
#include "game_ram.h"   // game_mode, gm_title, zone, lives, ...
#include "level/hud.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "screens/screens.h"
#include "screens_fixture.h"

namespace {

using namespace screens_test;

constexpr u8 start = 0x80;

// Each value differs from what a new game or a demo start writes, so a clear that is left out
// shows up in the checks.
void prefill_counters() {
    set_ram8(game_mode, gm_title);
    set_ram16(zone, 0x0102);
    set_ram8(lives, 1);
    set_ram16(rings, 7);
    set_ram32(level_time, 0x00010203);
    set_ram32(score, 500);
    set_ram8(bonus_stage_number, 2);
    set_ram8(collected_count, 3);
    // Nine bytes, one more than a new game clears: the ninth must keep its $11, which pins the end
    // of the clear.
    for (u32 i = 0; i < 9; ++i) set_ram8(collected_list + i, 0x11);
    set_ram8(continues, 1);
    set_ram16(demo_mode, 0);
}

TEST_F(Screens, NewGameValues) {
    prefill_counters();
    // Fills the upper half of D0 as well, because the check at the end compares the whole long and
    // none of these bits may remain.
    m68k.d[0] = 0x12345678;
    call(entry::title_start_game.addr);
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram16(zone), 0x0102u);   // the zone:act that stands
    EXPECT_EQ(ram8(lives), 3u);
    EXPECT_EQ(ram16(rings), 0u);
    EXPECT_EQ(ram32(level_time), 0u);
    EXPECT_EQ(ram32(score), 0u);
    EXPECT_EQ(ram8(bonus_stage_number), 0u);
    EXPECT_EQ(ram8(collected_count), 0u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ram8(collected_list + i), 0u) << i;
    EXPECT_EQ(ram8(collected_list + 8), 0x11u);
    EXPECT_EQ(ram8(continues), 0u);
    EXPECT_EQ(sound_request(), sound_fade_out);
    EXPECT_EQ(m68k.d[0], 0x000000E0u);
}

class DemoStart : public ::testing::Test {
  protected:
    void SetUp() override {
        // Start's exit is the one piece given here, so an empty reached list later means that
        // Start was not taken.
        screens_reset({entry::title_start_pressed.addr});
        // One word per demo. The third, $0600, stands for the bonus stage: it selects gm_bonus and
        // leaves zone:act at 0 instead of being stored there.
        set_rom_words(demo_level_table, {0x0001, 0x0102, 0x0600, 0x0300});
        // Zone 0's palette cycle: the bare return that pal_cycle_quad ends in.
        set_rom16(pal_cycle_zone_table, entry::game_shared_rts_001990.addr - pal_cycle_zone_table);
        prefill_counters();
    }
    void TearDown() override {
        delete_game_fiber();
        game_spec_set(nullptr);
    }
};

// The fifth row repeats the first: the number goes from 3 back to 0, so the table is read from its
// start again.
TEST_F(DemoStart, FourDemosInTurn) {
    struct Demo {
        u8 mode;
        u16 zone_act;
        u16 next_number;
    } demos[] = {{gm_demo, 0x0001, 1},
                 {gm_demo, 0x0102, 2},
                 {gm_bonus, 0x0000, 3},
                 {gm_demo, 0x0300, 0},
                 {gm_demo, 0x0001, 1}};
    for (const Demo& d : demos) {
        // Each demo start resets lives, rings, time and score and sets demo_mode, so these are
        // filled again for every row. demo_number is not among them and carries the turn from one
        // row to the next.
        prefill_counters();
        set_ram8(snd_queue_b, 0);
        // With the timer already at 0 the check goes straight to the demo, without the wait.
        set_ram16(frame_timer, 0);
        set_ram8(pad1_press, 0x7F);   // everything but Start
        call(entry::demo_start_check.addr);
        EXPECT_TRUE(reached.empty());
        EXPECT_EQ(ram8(game_mode), d.mode);
        EXPECT_EQ(ram16(zone), d.zone_act);
        EXPECT_EQ(ram16(demo_number), d.next_number);
        EXPECT_EQ(ram16(demo_mode), 1u);
        EXPECT_EQ(sound_request(), sound_fade_out);
        EXPECT_EQ(ram8(lives), 3u);
        EXPECT_EQ(ram16(rings), 0u);
        EXPECT_EQ(ram32(level_time), 0u);
        EXPECT_EQ(ram32(score), 0u);
        EXPECT_EQ(m68k.d[0], 0u);
        // Only the bonus-stage demo clears the stage number; the rest stays.
        EXPECT_EQ(ram8(bonus_stage_number), d.mode == gm_bonus ? 0u : 2u);
        EXPECT_EQ(ram8(continues), 1u);
        EXPECT_EQ(ram8(collected_count), 3u);
        EXPECT_EQ(ram8(collected_list), 0x11u);
    }
}

// Start is tested before the timer.
TEST_F(DemoStart, StartWinsOverTheTimer) {
    // Both conditions hold at once. Taking the timer first would advance demo_number and change
    // the mode, so both are checked to be unchanged.
    set_ram16(frame_timer, 0);
    set_ram8(pad1_press, start | 0x02);
    call(entry::demo_start_check.addr);
    EXPECT_EQ(reached, std::vector<u32>{entry::title_start_pressed.addr});
    // The down bit pressed along with Start is masked off.
    EXPECT_EQ(ram8(pad1_press), start);
    EXPECT_EQ(ram16(demo_number), 0u);
    EXPECT_EQ(ram8(game_mode), gm_title);
}

// The interrupt requests of the recorded frames in order, leaving out records whose request is 0;
// its size is the number of frames the wait really asked for.
std::vector<u8> requested() {
    std::vector<u8> out;
    for (const Frame& f : frames)
        if (f.vbl != 0) out.push_back(f.vbl);
    return out;
}

TEST_F(DemoStart, ThirtyFramesOfBackgroundThenTheDemo) {
    set_ram16(player_x, 0x0100);
    run_on_fiber(entry::demo_start.addr, 40);
    EXPECT_EQ(requested(), std::vector<u8>(30, vbl_title));
    EXPECT_EQ(count_reached(entry::scroll_update.addr), 30);
    // The background moves 2 pixels a frame, 60 over the 30 frames, so x ends at $13C.
    EXPECT_EQ(ram16(player_x), 0x0100u + 60u);
    EXPECT_EQ(ram8(game_mode), gm_demo);
    EXPECT_EQ(ram16(zone), 0x0001u);
    EXPECT_EQ(ram16(demo_number), 1u);
}

TEST_F(DemoStart, StartDuringTheWait) {
    // Six idle frames, then Start in the seventh. Seven requests mean that the wait ends in the
    // very frame that sees the press, before a demo is chosen.
    pad_script = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {start, start}};
    run_on_fiber(entry::demo_start.addr, 40);
    EXPECT_EQ(requested().size(), 7u);
    EXPECT_EQ(reached.back(), entry::title_start_pressed.addr);
    EXPECT_EQ(ram16(demo_number), 0u);
}

TEST_F(DemoStart, BackgroundEndDuringTheWaitLeadsToTheSplash) {
    // A number other than 0 makes the later check tell a kept number from a cleared one.
    set_ram16(demo_number, 2);
    set_ram16(player_x, 0x1BF0);   // $1C00 after 8 frames
    run_on_fiber(entry::demo_start.addr, 40);
    EXPECT_EQ(requested().size(), 8u);
    EXPECT_EQ(ram16(player_x), 0x1C00u);
    EXPECT_EQ(ram8(game_mode), gm_splash);
    EXPECT_EQ(ram16(demo_number), 2u);   // the same demo comes next time
    // This exit skips the fade-out that a demo start requests.
    EXPECT_EQ(sound_request(), 0u);
}

// ---- The title frame's exit -------------------------------------------------------------------

TEST_F(Screens, TitleFrameEndsAtX1C00) {
    // The frame adds 2 to x first and then compares the sum, unsigned, with $1C00. $1BFE becomes
    // $1C00 and ends, $1BFD becomes $1BFF and goes on. $FFFD gives $FFFF, which a signed compare
    // would take for -1 and let pass, while $FFFE wraps to 0 and goes on.
    struct Case {
        u16 x;
        bool ends;
        u16 x_after;
    } cases[] = {
        {0x1000, false, 0x1002}, {0x1BFD, false, 0x1BFF}, {0x1BFE, true, 0x1C00},
        {0x1BFF, true, 0x1C01},  {0xFFFD, true, 0xFFFF},  {0xFFFE, false, 0x0000},
        {0xFFFF, false, 0x0001},
    };
    for (const Case& c : cases) {
        // A frame that goes on stops at this piece, so both outcomes request exactly one frame.
        screens_reset({entry::title_code_select.addr});
        set_ram8(game_mode, gm_title);
        set_ram16(player_x, c.x);
        run_on_fiber(entry::title_loop.addr, 4);
        EXPECT_EQ(requested(), std::vector<u8>{vbl_title}) << std::hex << c.x;
        EXPECT_EQ(ram16(player_x), c.x_after) << std::hex << c.x;
        EXPECT_EQ(ram8(game_mode), c.ends ? gm_splash : gm_title) << std::hex << c.x;
        // The detector does not run in the frame of the exit.
        EXPECT_EQ(count_reached(entry::title_code_select.addr), c.ends ? 0 : 1) << std::hex << c.x;
        // Scrolling comes before the exit test, so it runs once even in the frame that ends the
        // title.
        EXPECT_EQ(count_reached(entry::scroll_update.addr), 1) << std::hex << c.x;
        // Every case starts the loop on a fiber of its own, so the one just used is removed first.
        delete_game_fiber();
    }
}

}   // namespace
