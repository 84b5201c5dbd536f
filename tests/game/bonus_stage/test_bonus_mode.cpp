// The bonus stage mode: the set-up's calls, VDP writes, VRAM fill and RAM; the placement
// permission; the demo's end by its timer and by Start; the stage's end and zone:act; the
// closing fade's pattern; one loop frame; a restart at bonus_loop from RAM alone; the
// background maps in VRAM.
#include "bonus_mode_fixture.h"
#include "bonus_stage/bonus_background.h"
#include "bonus_stage/bonus_layout.h"
#include "bonus_stage/maze_renderer.h"
#include "game_ram.h"   // game_mode, gm_bonus, zone, demo_mode, ...
#include "items/rewards.h"
#include "level/hud.h"
#include "m68k.h"
#include "machine.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_followers.h"
#include "screens/palettes.h"
#include "screens/screen_texts.h"
#include "screens/screens.h"
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"

namespace {

using namespace bonus_mode_test;

constexpr u16 reg1_shadow = 0x8174;   // display, V-interrupt and DMA on, mode 5
constexpr u8 demo_first_duration = 5;

void start_stage(u16 zone_act, u16 demo) {
    load_demo_stream(demo_first_duration);
    set_ram8(game_mode, gm_bonus);
    set_ram16(zone, zone_act);
    set_ram16(demo_mode, demo);
    set_ram16(vdp_reg1_shadow, reg1_shadow);
}

bool in_results() {
    return ram8(obj_slot_23) == obj_id_bonus_results;
}

// The stub player writes `mode` into game_mode in loop frame `end_frame`; in the results
// the results object sets level_restart in its first frame.
void play(u32 end_frame, u8 mode = gm_level) {
    recorder.hook = [end_frame, mode](u32 a) {
        if (a != entry::obj_run_all.addr) return;
        if (in_results())
            set_ram16(level_restart, 1);
        else if (ram8(game_mode) == gm_bonus && recorder.frames == end_frame)
            set_ram8(game_mode, mode);
    };
}

// The calls of the set-up, the fade-in and the first loop frame, in order.
TEST_F(BonusMode, SetUpCallsInOrder) {
    start_stage(0x0201, 1);
    play(1, gm_splash);
    call(entry::bonus_mode.addr);
    const std::vector<u32> want = {
        entry::snd_request_b.addr,
        entry::pal_fade_out_to_white.addr,
        entry::sys_clear_screen.addr,
        entry::map_decompress.addr,
        entry::map_decompress.addr,
        entry::plc_load_now.addr,
        entry::pal_load_target.addr,
        entry::bonus_choose_stage.addr,
        entry::bonus_bg_anim.addr,
        entry::snd_request_a.addr,
        entry::pal_fade_in_from_white.addr,
        entry::sys_pause_check.addr,
        entry::WaitForVint.addr,
        entry::demo_input_update.addr,
        entry::obj_run_all.addr,
        entry::sprites_build_table.addr,
        entry::bonus_render.addr,
        entry::bonus_bg_scroll.addr,
    };
    EXPECT_EQ(recorder.addrs(), want);
    EXPECT_EQ(recorder.calls[0].d0 & 0xFF, snd_bonus_enter);
    EXPECT_EQ(recorder.calls[2].sr & 0xFF00,
              0x2700);   // the screen is cleared with interrupts masked
    EXPECT_EQ(recorder.calls[3].a0, bonus_bg_frames_map);
    EXPECT_EQ(recorder.calls[3].a1, chunk_buffer);
    EXPECT_EQ(recorder.calls[3].d0, bonus_bg_frames_add);
    EXPECT_EQ(recorder.calls[4].a0, bonus_bg_scenery_map);
    EXPECT_EQ(recorder.calls[4].d0, bonus_bg_scenery_add);
    EXPECT_EQ(recorder.calls[5].d0, plc_id_bonus);
    EXPECT_EQ(recorder.calls[5].sr & 0xFF00, 0x2300);
    EXPECT_EQ(recorder.calls[6].d0, pal_id_bonus);
    EXPECT_EQ(recorder.calls[9].d0 & 0xFF, music_bonus);
    EXPECT_EQ(recorder.calls[12].vbl, vbl_bonus);
    // A demo ended by a mode change goes to mode 0 with no closing fade.
    EXPECT_EQ(ram8(game_mode), gm_splash);
}

// The VDP: per-line scroll, no H-interrupt, 64 x 64-cell planes, the display off while
// the screen is cleared and on again before the fade-in; VRAM $5000-$BFFF cleared.
TEST_F(BonusMode, SetUpVdpAndVramFill) {
    start_stage(0, 1);
    play(1, gm_splash);
    for (u32 a : {0x4FFEu, 0x6010u, 0xB000u, 0xBFFEu}) set_vram16(a, 0xAAAA);
    u8 reg1_at_clear = 0, reg1_at_fade_in = 0;
    const auto player = recorder.hook;
    recorder.hook = [&](u32 a) {
        if (a == entry::sys_clear_screen.addr) reg1_at_clear = machine.vdp.regs[1];
        if (a == entry::pal_fade_in_from_white.addr) reg1_at_fade_in = machine.vdp.regs[1];
        player(a);
    };
    call(entry::bonus_mode.addr);
    EXPECT_EQ(machine.vdp.regs[0x00], 0x04);
    EXPECT_EQ(machine.vdp.regs[0x0B], 0x03);
    EXPECT_EQ(machine.vdp.regs[0x10], 0x11);
    EXPECT_EQ(machine.vdp.regs[0x0F], 0x02);   // auto-increment 2 after the fill
    EXPECT_EQ(machine.vdp.regs[0x0A], 0x00);   // the H-interrupt line is kept in RAM only
    EXPECT_EQ(ram16(hint_reg_shadow), vdp_bonus_hint_line);
    EXPECT_EQ(reg1_at_clear, 0x34);
    EXPECT_EQ(reg1_at_fade_in, 0x74);
    EXPECT_EQ(ram16(vdp_reg1_shadow), reg1_shadow);
    EXPECT_EQ(vram16(0x4FFE), 0xAAAA);   // below the fill
    // Squares the background maps leave alone keep the fill's zeros: frame 1 square
    // (0, 1), frame 6 squares (0, 0) and (3, 7).
    EXPECT_EQ(vram16(0x6010), 0);
    EXPECT_EQ(vram16(0xB000), 0);
    EXPECT_EQ(vram16(0xBFFE), 0);
}

// The RAM the set-up clears, writes and leaves, as the fade-in finds it.
TEST_F(BonusMode, SetUpRam) {
    start_stage(0, 1);
    struct Block {
        u32 start, bytes;
    } blocks[] = {
        {obj_table, 0x2000}, {camera_block, 0x100}, {osc_table, 0xA0}, {tiles_code_table, 0x200}};
    for (const Block& b : blocks) {
        for (u32 i = 0; i < b.bytes; ++i) set_ram8(b.start + i, 0x5A);
        set_ram8(b.start - 1, 0xC3);
        set_ram8(b.start + b.bytes, 0xC3);
    }
    set_ram8(split_active, 1);
    set_ram16(level_restart, 1);
    set_ram16(rings, 42);
    set_ram8(ring_life_flags, 6);
    set_ram16(placement_mode, 1);
    set_ram16(demo_input_index, 8);
    bool checked = false;
    recorder.hook = [&](u32 a) {
        if (a == entry::bonus_choose_stage.addr) {
            set_ram32(scrl, 0x01230000);   // the stage choice writes the camera...
            set_ram32(camera_y, 0x04560000);
            set_ram16(player_x, 0x0450);   // ... and the player's start
        }
        if (a != entry::pal_fade_in_from_white.addr) return;
        checked = true;
        for (const Block& b : blocks) {
            SCOPED_TRACE(testing::Message() << std::hex << b.start);
            EXPECT_EQ(ram8(b.start - 1), 0xC3);
            EXPECT_EQ(ram8(b.start + b.bytes), 0xC3);
        }
        for (u32 i = 0; i < 0x2000; ++i) {
            const u32 a = obj_table + i;
            if (a == obj0 || a == player_x || a == player_x + 1) continue;
            ASSERT_EQ(ram8(a), 0) << std::hex << a;
        }
        for (u32 i = 0; i < 0xA0; ++i) ASSERT_EQ(ram8(osc_table + i), 0);
        for (u32 i = 0; i < 0x200; ++i) ASSERT_EQ(ram8(tiles_code_table + i), 0);
        for (u32 i = 8; i < 0x100; ++i) {
            const u32 a = camera_block + i;
            if (a == bonus_spin_speed + 1 || a == demo_input_timer) continue;
            ASSERT_EQ(ram8(a), 0) << std::hex << a;
        }
        EXPECT_EQ(ram8(obj0), obj_id_bonus_player);
        EXPECT_EQ(ram16(player_x), 0x0450);
        EXPECT_EQ(ram32(scrl), 0u);
        EXPECT_EQ(ram32(camera_y), 0u);
        EXPECT_EQ(ram16(bonus_angle), 0);
        EXPECT_EQ(ram16(bonus_spin_speed), bonus_spin_start);
        EXPECT_EQ(ram8(split_active), 0);
        EXPECT_EQ(ram16(level_restart), 0);
        EXPECT_EQ(ram16(rings), 0);
        EXPECT_EQ(ram8(ring_life_flags), 0);
        EXPECT_EQ(ram16(placement_mode), 0);
        EXPECT_EQ(ram16(demo_input_index), 0);
        EXPECT_EQ(ram8(demo_input_timer), demo_first_duration - 1);
        EXPECT_EQ(ram16(frame_timer), bonus_demo_frames);
        set_ram16(frame_timer, 1);   // end the demo after one frame
    };
    call(entry::bonus_mode.addr);
    EXPECT_TRUE(checked);
}

// placement_enabled is set only with the title's placement code and A held; it is never
// cleared here.
TEST_F(BonusMode, PlacementEnabledNeedsCodeAndA) {
    struct Case {
        const char* name;
        u8 code, pad, before, want;
    } cases[] = {
        {"code and A", 1, 0x40, 0, 1},           {"code, A with others", 1, 0xFF, 0, 1},
        {"code without A", 1, 0xBF, 0, 0},       {"A without code", 0, 0x40, 0, 0},
        {"neither, already set", 0, 0x00, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        start_stage(0, 1);
        set_ram8(title_code_placement, c.code);
        set_ram8(pad1_held, c.pad);
        set_ram8(placement_enabled, c.before);
        play(1, gm_splash);
        call(entry::bonus_mode.addr);
        EXPECT_EQ(ram8(placement_enabled), c.want);
    }
}

// A demo runs until frame_timer reaches 0: 1800 frames, then game mode 0, no closing.
TEST_F(BonusMode, DemoEndsWhenItsTimerRunsOut) {
    start_stage(0x0102, 1);
    call(entry::bonus_mode.addr);
    EXPECT_EQ(recorder.frames, bonus_demo_frames);
    EXPECT_EQ(ram8(game_mode), gm_splash);
    EXPECT_EQ(ram16(zone), 0x0102);
    EXPECT_EQ(recorder.count_of(entry::pal_fade_out_white_step.addr), 0);
    EXPECT_EQ(recorder.count_of(entry::tiles_decompress_vram.addr), 0);
}

// Start in a demo: the demo input sets game mode $04, the end test turns it into 0.
TEST_F(BonusMode, StartInDemoEndsInModeZero) {
    start_stage(0, 1);
    recorder.hook = [](u32 a) {
        if (a == entry::demo_input_update.addr && recorder.frames == 5)
            set_ram8(game_mode, gm_title);
    };
    call(entry::bonus_mode.addr);
    EXPECT_EQ(recorder.frames, 5u);
    EXPECT_EQ(ram8(game_mode), gm_splash);
    EXPECT_EQ(recorder.count_of(entry::pal_fade_out_white_step.addr), 0);
}

// A stage ends in game mode $0C whatever mode ended play; zone:act from $0503 up (an
// unsigned word compare) starts over at 0. frame_timer does not end a stage.
TEST_F(BonusMode, StageEndSetsLevelModeAndZoneAct) {
    struct Case {
        u16 zone_act;
        u8 end_mode;
        u16 want;
    } cases[] = {
        {0x0000, gm_level, 0x0000}, {0x0502, gm_level, 0x0502},  {0x0503, gm_level, 0x0000},
        {0x0600, gm_level, 0x0000}, {0x8000, gm_level, 0x0000},  {0x0203, gm_title, 0x0203},
        {0x0503, gm_title, 0x0000}, {0x0101, gm_ending, 0x0101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.zone_act << " mode " << int(c.end_mode));
        reset();
        start_stage(c.zone_act, 0);
        play(1900, c.end_mode);   // after the demo length
        call(entry::bonus_mode.addr);
        EXPECT_EQ(ram8(game_mode), gm_level);
        EXPECT_EQ(ram16(zone), c.want);
        EXPECT_EQ(recorder.count_of(entry::tiles_decompress_vram.addr), 1);   // the results ran
    }
}

// The closing fade: 60 frames with vbl $16 and no pause check, the stage still running,
// a step toward white on its first frame and then on every third.
TEST_F(BonusMode, ClosingFadeSteps) {
    start_stage(0, 0);
    const u32 end = 10;
    play(end);
    call(entry::bonus_mode.addr);
    std::vector<u32> closing;
    u32 frame = 0;
    for (const Call& c : recorder.calls) {
        if (c.addr != entry::WaitForVint.addr) continue;
        ++frame;
        if (c.vbl == vbl_bonus_closing) closing.push_back(frame);
    }
    ASSERT_EQ(closing.size(), bonus_closing_frames);
    EXPECT_EQ(closing.front(), end + 1);
    EXPECT_EQ(closing.back(), end + bonus_closing_frames);
    std::vector<u32> want_steps;
    for (u32 f = end + 1; f <= end + bonus_closing_frames; f += 3) want_steps.push_back(f);
    EXPECT_EQ(frames_of(entry::pal_fade_out_white_step.addr), want_steps);
    EXPECT_EQ(want_steps.size(), 20u);
    EXPECT_EQ(ram16(fade_start), fade_range_all);
    // Pause checks: every stage frame and every results frame, none while closing.
    for (u32 f : frames_of(entry::sys_pause_check.addr))
        EXPECT_TRUE(f < end || f >= end + bonus_closing_frames) << f;
    for (u32 f = end + 1; f <= end + bonus_closing_frames; ++f) {
        int render = 0;
        for (u32 g : frames_of(entry::bonus_render.addr)) render += g == f;
        EXPECT_EQ(render, 1) << f;
    }
}

// One loop frame copies the pad word, whatever it holds, before the objects run.
TEST_F(BonusMode, LoopCopiesThePadWord) {
    start_stage(0, 1);
    std::vector<u16> seen;
    recorder.hook = [&](u32 a) {
        if (a == entry::demo_input_update.addr) set_ram16(pad1_held, 0x1234 * recorder.frames);
        if (a == entry::obj_run_all.addr) seen.push_back(ram16(joy_held));
        if (recorder.frames == 3) set_ram16(frame_timer, 0);
    };
    call(entry::bonus_mode.addr);
    EXPECT_EQ(seen, (std::vector<u16>{0x1234, 0x2468, 0x369C}));
}

// Entered at bonus_loop with nothing but RAM (as after loading a saved state), with
// every register holding garbage: the stage, the closing fade and the results run and
// return.
TEST_F(BonusMode, RestartAtBonusLoopFromRamAlone) {
    set_ram8(game_mode, gm_bonus);
    set_ram16(zone, 0x0503);
    set_ram16(frame_timer, 500);
    set_ram16(rings, 12);
    for (int i = 0; i < 8; ++i) m68k.d[i] = 0xDEAD0000u + static_cast<u32>(i);
    for (int i = 0; i < 7; ++i) m68k.a[i] = 0x00BAD000u + static_cast<u32>(i);
    play(4);
    call(entry::bonus_loop.addr);
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram16(zone), 0);
    EXPECT_EQ(recorder.frames, 4u + bonus_closing_frames + 1);
    EXPECT_EQ(ram16(ring_bonus), 120);
    EXPECT_EQ(recorder.count_of(entry::pal_fade_out_to_white.addr), 1);
}

// The background maps: seven plane A frames of 4 x 8 squares of 8 x 8 cells; block f + 1
// on squares with row + column even (frames 0-3) or odd (frames 4-6); block 0 on the
// others in frame 0, nothing written there in frames 1-6. The scenery: 32 rows at $C000,
// 64 at $D000.
TEST_F(BonusMode, BackgroundMapsInVram) {
    constexpr u16 untouched = 0x7777;
    for (u32 a = 0x4F00; a < 0x10000; a += 2) set_vram16(a, untouched);
    machine.vdp.regs[1] = 0x74;
    machine.vdp.regs[15] = 2;
    call(entry::bonus_bg_maps.addr);
    for (u32 f = 0; f < 7; ++f)
        for (u32 r = 0; r < 4; ++r)
            for (u32 c = 0; c < 8; ++c) {
                const bool own = ((r + c) % 2 == 0) == (f <= 3);
                for (u32 y = 0; y < 8; ++y)
                    for (u32 x = 0; x < 8; ++x) {
                        const u32 at = 0x5000 + f * 0x1000 + (r * 8 + y) * 0x80 + (c * 8 + x) * 2;
                        const u16 want = own      ? frames_map_word(f + 1, y * 8 + x)
                                         : f == 0 ? frames_map_word(0, y * 8 + x)
                                                  : untouched;
                        ASSERT_EQ(vram16(at), want) << "frame " << f << " square " << r << "," << c
                                                    << " cell " << x << "," << y;
                    }
            }
    for (u32 row = 0; row < 64; ++row)
        for (u32 column = 0; column < 64; ++column) {
            if (row < 32) {
                ASSERT_EQ(vram16(0xC000 + row * 0x80 + column * 2), scenery_map_word(row, column));
            }
            ASSERT_EQ(vram16(0xD000 + row * 0x80 + column * 2), scenery_map_word(row, column));
        }
    EXPECT_EQ(vram16(0x4FFE), untouched);
    EXPECT_EQ(vram16(0xF000), untouched);
    EXPECT_EQ(recorder.count_of(entry::map_decompress.addr), 2);
}

}   // namespace
