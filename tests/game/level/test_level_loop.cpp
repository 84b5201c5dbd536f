// The level frame loop: the order of a frame's services, the scroll update while the
// player dies, the end-of-frame choices, and a demo's end with its closing fade.
#include "camera/camera.h"
#include "game_ram.h"   // game_mode, gm_level, gm_bonus, level_frames, ...
#include "level_fixture.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "screens/palettes.h"
#include "system/services.h"
#include "system/startup.h"

namespace {

using namespace level_test;

// Ends the loop: game_mode becomes `mode` in the n-th call of `addr`.
void change_mode_at(u32 addr, int n, u8 mode) {
    recorder.hook = [addr, n, mode](u32 a) {
        if (a == addr && recorder.count_of(addr) == n) set_ram8(game_mode, mode);
    };
}

TEST_F(Level, PlayFrameOrder) {
    set_ram8(game_mode, gm_level);
    change_mode_at(entry::obj_run_all.addr, 1, gm_bonus);
    call(entry::level_loop.addr);
    EXPECT_EQ(recorder.addrs(),
              (std::vector<u32>{entry::sys_pause_check.addr, entry::WaitForVint.addr,
                                entry::obj_run_all.addr, entry::scroll_update.addr,
                                entry::sprites_build_table.addr, entry::objlayout_run.addr,
                                entry::pal_cycle_zone.addr, entry::plc_run.addr}));
    EXPECT_EQ(recorder.calls[1].d0 & 0xFF, 0u);
    EXPECT_EQ(ram16(level_frames), 1);
    EXPECT_EQ(ram8(game_mode), gm_bonus);
}

TEST_F(Level, ScrollStopsWhileThePlayerDies) {
    struct Row {
        const char* name;
        u8 routine;
        u16 placement;
        bool scrolls;
    } rows[] = {
        {"alive", 4, 0, true},
        {"dying", 6, 0, false},
        {"dead", 8, 0, false},
        {"placement mode", 6, 1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        set_ram8(game_mode, gm_level);
        set_ram8(player_routine, r.routine);
        set_ram16(placement_mode, r.placement);
        change_mode_at(entry::obj_run_all.addr, 1, gm_continue);
        call(entry::level_loop.addr);
        EXPECT_EQ(recorder.count_of(entry::scroll_update.addr), r.scrolls ? 1 : 0);
    }
}

// Play goes on frame after frame; level_restart reloads the level even when the mode
// changed in the same frame.
TEST_F(Level, PlayRunsOnAndRestarts) {
    set_ram8(game_mode, gm_level);
    recorder.hook = [](u32 a) {
        if (a != entry::obj_run_all.addr) return;
        if (recorder.count_of(a) == 3) {
            set_ram16(level_restart, 1);
            set_ram8(game_mode, gm_continue);
        }
    };
    call(entry::level_loop.addr);
    EXPECT_EQ(recorder.count_of(entry::pal_cycle_zone.addr),
              4);                        // three frames, the reload's first
    EXPECT_EQ(ram16(level_frames), 1);   // counted again from the reload
    // The reload began (the music fade and the cue clear of the level load); it then
    // found mode $14 and returned after its own first frame.
    const std::vector<u32> a = recorder.addrs();
    const auto reload = std::find(a.begin(), a.end(), entry::plc_clear.addr);
    ASSERT_NE(reload, a.end());
    EXPECT_EQ(*(reload - 1), entry::snd_request_b.addr);
    EXPECT_EQ(recorder.count_of(entry::sys_pause_check.addr), 4);
}

// The closing fade: 60 frames, a step in frames 1, 4, ... 58 of it.
void expect_closing_fade(u8 want_mode) {
    EXPECT_EQ(ram8(game_mode), want_mode);
    EXPECT_EQ(ram16(fade_start), fade_range_all);
    std::vector<u32> step_frames;
    u32 waits = 0, fade_start_wait = 0;
    for (const Call& c : recorder.calls) {
        if (c.addr == entry::WaitForVint.addr) ++waits;
        if (c.addr == entry::pal_fade_out_step.addr) {
            if (step_frames.empty()) fade_start_wait = waits;
            step_frames.push_back(waits - fade_start_wait + 1);
        }
    }
    ASSERT_EQ(step_frames.size(), 20u);
    for (u32 i = 0; i < 20; ++i) EXPECT_EQ(step_frames[i], 1 + 3 * i);
    EXPECT_EQ(waits - fade_start_wait + 1, 60u);
    EXPECT_EQ(recorder.count_of(entry::sys_pause_check.addr), 1);   // only the demo's last frame
}

TEST_F(Level, DemoEndsWhenItsTimeRunsOut) {
    set_ram8(game_mode, gm_demo);
    set_ram16(demo_mode, 1);
    set_ram16(frame_timer, 1);
    call(entry::level_loop.addr);
    expect_closing_fade(gm_splash);
    EXPECT_EQ(ram16(level_frames), 1);
}

TEST_F(Level, CreditsDemoEndsInTheCredits) {
    set_ram8(game_mode, gm_demo);
    set_ram16(demo_mode, 0x8001);
    set_ram16(credits_index, 1);
    set_ram16(frame_timer, 1);
    call(entry::level_loop.addr);
    expect_closing_fade(gm_credits);
}

// A lost life ends a demo with the fade instead of reloading the level.
TEST_F(Level, DemoRestartEndsTheDemo) {
    set_ram8(game_mode, gm_demo);
    set_ram16(demo_mode, 1);
    set_ram16(frame_timer, 500);
    set_ram16(level_restart, 1);
    call(entry::level_loop.addr);
    expect_closing_fade(gm_splash);
    EXPECT_EQ(recorder.count_of(entry::plc_clear.addr), 0);
}

// Start in a title demo: the mode is $04 at the end of the frame, no fade.
TEST_F(Level, DemoLeftForTheTitle) {
    set_ram8(game_mode, gm_demo);
    set_ram16(demo_mode, 1);
    set_ram16(frame_timer, 500);
    change_mode_at(entry::obj_run_all.addr, 2, gm_title);
    call(entry::level_loop.addr);
    EXPECT_EQ(ram8(game_mode), gm_title);
    EXPECT_EQ(recorder.count_of(entry::pal_fade_out_step.addr), 0);
    EXPECT_EQ(ram16(level_frames), 2);
}

}   // namespace
