// The bonus results screen: its set-up (VDP, art, HUD, palette, cues, counters, the
// object table) with the ring bonus, and its loop, which ends only when the results object
// has set level_restart and the cue queue is empty.
#include <algorithm>

#include "bonus_mode_fixture.h"
#include "game_ram.h"   // game_mode, gm_level, rings, vbl
#include "level/act_end.h"
#include "level/hud.h"
#include "m68k.h"
#include "machine.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "screens/palettes.h"
#include "screens/screen_texts.h"
#include "system/services.h"
#include "system/startup.h"

namespace {

using namespace bonus_mode_test;

constexpr u32 queued_art = 0x00040000;   // a cue queue entry's art address

// The set-up's calls, registers, VDP writes and RAM, up to the first results frame.
TEST_F(BonusMode, ResultsSetUp) {
    set_ram8(game_mode, gm_level);
    set_ram16(rings, 37);
    for (u32 i = 0; i < 0x2000; ++i) set_ram8(obj_table + i, 0x5A);
    machine.vdp.regs[0x0B] = 0x03;
    machine.vdp.regs[15] = 2;
    u16 art_vram_addr = 0;
    bool checked = false;
    recorder.hook = [&](u32 a) {
        if (a == entry::tiles_decompress_vram.addr) art_vram_addr = machine.vdp.addr;
        if (a != entry::obj_run_all.addr) return;
        checked = true;
        EXPECT_EQ(ram8(hud_score_dirty), 1);
        EXPECT_EQ(ram8(results_tally_flag), 1);
        EXPECT_EQ(ram16(ring_bonus), 370);
        for (u32 i = 0; i < 0x2000; ++i) {
            if (obj_table + i == obj_slot_23) continue;
            ASSERT_EQ(ram8(obj_table + i), 0) << std::hex << obj_table + i;
        }
        EXPECT_EQ(ram8(obj_slot_23), obj_id_bonus_results);
        set_ram16(level_restart, 1);
    };
    call(entry::bonus_results.addr);
    ASSERT_TRUE(checked);
    const std::vector<u32> want = {
        entry::sys_clear_screen.addr,    entry::tiles_decompress_vram.addr,
        entry::hud_draw_initial.addr,    entry::pal_load_now.addr,
        entry::plc_replace.addr,         entry::plc_add.addr,
        entry::snd_request_b.addr,       entry::sys_pause_check.addr,
        entry::WaitForVint.addr,         entry::obj_run_all.addr,
        entry::sprites_build_table.addr, entry::plc_run.addr,
        entry::snd_request_b.addr,       entry::pal_fade_out_to_white.addr,
    };
    EXPECT_EQ(recorder.addrs(), want);
    EXPECT_EQ(recorder.calls[0].sr & 0xFF00, 0x2700);
    EXPECT_EQ(recorder.calls[1].sr & 0xFF00, 0x2700);
    EXPECT_EQ(recorder.calls[1].a0, bonus_results_art);
    EXPECT_EQ(art_vram_addr, 0xB000);
    EXPECT_EQ(recorder.calls[2].sr & 0xFF00, 0x2700);
    EXPECT_EQ(recorder.calls[3].sr & 0xFF00, 0x2300);
    EXPECT_EQ(recorder.calls[3].d0, pal_id_bonus_results);
    EXPECT_EQ(recorder.calls[4].d0, plc_id_bonus_results_main);
    EXPECT_EQ(recorder.calls[5].d0, plc_id_bonus_results);
    EXPECT_EQ(recorder.calls[6].d0 & 0xFF, snd_act_clear);
    EXPECT_EQ(recorder.calls[8].vbl, vbl_bonus_results);
    EXPECT_EQ(recorder.calls[12].d0 & 0xFF, snd_bonus_enter);
    // Planes at $C000 and $E000, 64 x 32 cells; the scroll mode of the stage stays.
    EXPECT_EQ(machine.vdp.regs[0x02], 0x30);
    EXPECT_EQ(machine.vdp.regs[0x04], 0x07);
    EXPECT_EQ(machine.vdp.regs[0x10], 0x01);
    EXPECT_EQ(machine.vdp.regs[0x0B], 0x03);
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram16(level_restart), 1);   // still set for the level mode
}

// ring_bonus is the low word of rings x 10.
TEST_F(BonusMode, ResultsRingBonus) {
    struct Case {
        u16 rings, want;
    } cases[] = {{0, 0}, {1, 10}, {37, 370}, {6553, 65530}, {7000, 4464}, {0xFFFF, 0xFFF6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rings);
        reset();
        set_ram16(rings, c.rings);
        recorder.hook = [](u32 a) {
            if (a == entry::obj_run_all.addr) set_ram16(level_restart, 1);
        };
        call(entry::bonus_results.addr);
        EXPECT_EQ(ram16(ring_bonus), c.want);
        EXPECT_EQ(ram16(rings), c.rings);
    }
}

// The screen ends in the first frame in which level_restart is set and the cue queue's
// first long is 0 (the cues queued at the set-up are decoded meanwhile); every frame
// allows pausing.
TEST_F(BonusMode, ResultsWaitForRestartAndEmptyQueue) {
    struct Case {
        u32 restart_frame, queue_empty_frame;
    } cases[] = {{2, 5}, {4, 1}, {3, 3}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.restart_frame << " " << c.queue_empty_frame);
        reset();
        recorder.hook = [c](u32 a) {
            if (a == entry::plc_add.addr) set_ram32(plc, queued_art);
            if (a == entry::plc_run.addr && recorder.frames == c.queue_empty_frame)
                set_ram32(plc, 0);
            if (a == entry::obj_run_all.addr && recorder.frames == c.restart_frame)
                set_ram16(level_restart, 1);
        };
        call(entry::bonus_results.addr);
        const u32 want = std::max(c.restart_frame, c.queue_empty_frame);
        EXPECT_EQ(recorder.frames, want);
        EXPECT_EQ(recorder.count_of(entry::sys_pause_check.addr), static_cast<int>(want));
        EXPECT_EQ(frames_of(entry::pal_fade_out_to_white.addr), std::vector<u32>{want});
        ASSERT_GE(recorder.calls.size(), 2u);
        EXPECT_EQ(recorder.calls[recorder.calls.size() - 2].addr, entry::snd_request_b.addr);
        EXPECT_EQ(recorder.calls[recorder.calls.size() - 2].d0 & 0xFF, snd_bonus_enter);
    }
}

}   // namespace
