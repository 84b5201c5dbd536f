// The game's description record: the resume rule, the values the runtime reads and the
// installation.
#include "camera/camera.h"
#include "game.h"
#include "game_ram.h"   // fcnt, vbl, snd_next_id
#include "objects/obj_record.h"
#include "system/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "bonus_stage/bonus_mode.h"
#include "level/level.h"
#include "m68k_memory.h"
#include "objects/obj.h"
#include "screens/continue_screen.h"
#include "screens/ending.h"
#include "screens/screens.h"
#include "system/core_dispatch.h"
#include "system/services.h"
#include "system/vint.h"
#include "test_memory.h"

namespace {

TEST(GameSpec, ResumeAddressByMode) {
    struct Row {
        std::uint8_t mode;
        std::uint32_t resume;
    } rows[] = {
        {0x00, 0},
        {0x04, entry::title_loop.addr},
        {0x08, entry::level_loop.addr},
        {0x0C, entry::level_loop.addr},
        {0x10, entry::bonus_loop.addr},
        {0x14, entry::continue_loop.addr},
        {0x18, 0},
        {0x1C, 0},
        {0xFF, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(gamespec_resume_addr_for_mode(r.mode), r.resume) << int(r.mode);
    // A mode without its own routine resumes at the default.
    EXPECT_EQ(game_spec_pelko.default_resume_addr, entry::level_loop.addr);
}

TEST(GameSpec, RecordValuesTheRuntimeReads) {
    const GameSpec& g = game_spec_pelko;
    EXPECT_EQ(g.game_mode_addr, 0xFFF600u);
    EXPECT_EQ(g.vint_counter_addr, fcnt);
    EXPECT_EQ(g.vint_routine_addr, vbl);
    EXPECT_EQ(g.deferred_work_addr, plc_tiles_left);
    EXPECT_EQ(g.stack_top, 0xFFFE00u);
    EXPECT_EQ(g.irq_stack_top, 0xFFD000u);
    EXPECT_EQ(g.player_obj_addr, obj0);
    EXPECT_EQ(g.gameplay_mode_count, 2u);
    EXPECT_EQ(g.gameplay_modes[0], 8);
    EXPECT_EQ(g.gameplay_modes[1], 12);
    EXPECT_STREQ(g.short_id, "Pelko1");
    EXPECT_EQ(g.dispatcher_addr, entry::game_main_loop.addr);
    EXPECT_EQ(g.rom_crc32, game_rom_crc32);
    EXPECT_EQ(g.rom_size, game_rom_size);
    memory_test::set_ram8(snd_next_id, 0);
    g.sound_clear_entry();
    EXPECT_EQ(memory_test::ram8(snd_next_id), 0x80u);
}

TEST(GameSpec, RecordCarriesTheWidescreenViewProbesAndExitReport) {
    const GameSpec& g = game_spec_pelko;
    ASSERT_NE(g.scene_renderer, nullptr);
    EXPECT_NE(g.scene_renderer->parse_mode, nullptr);
    EXPECT_NE(g.scene_renderer->is_enabled, nullptr);
    EXPECT_NE(g.scene_renderer->output_width, nullptr);
    EXPECT_NE(g.scene_renderer->render_line, nullptr);
    EXPECT_NE(g.scene_renderer->release, nullptr);
    EXPECT_NE(g.scene_hook, nullptr);
    EXPECT_NE(g.state_snapshot, nullptr);
    ASSERT_EQ(g.probe_count, 3u);
    EXPECT_STREQ(g.probes[0].name, "custom_video");
    EXPECT_STREQ(g.probes[1].name, "pelko_state");
    EXPECT_STREQ(g.probes[2].name, "object_table");
    EXPECT_EQ(g.player_obj_id, 1);
    // The V-interrupt routines' entry counters, exit first.
    ASSERT_NE(g.exit_report, nullptr);
    vint_entry_counts = {3, 4, 5};
    char* text = nullptr;
    std::size_t len = 0;
    std::FILE* out = open_memstream(&text, &len);
    g.exit_report(out);
    std::fclose(out);
    EXPECT_STREQ(text, "[VBLA] cvblank_fires=0 VBla_Exit=4 VBla_Music=3 loc_B88=5\n");
    std::free(text);
    vint_entry_counts = {};
}

TEST(GameSpec, LogTableNamesTheFramelogValues) {
    ASSERT_NE(game_spec_pelko.log_addrs, nullptr);
    const GameLogAddrs& a = *game_spec_pelko.log_addrs;
    struct Row {
        const char* key;
        std::uint32_t value, expected;
    } rows[] = {
        {"cnt", a.cnt_word, 0xFFF628},
        {"scrl", a.scrl_word, 0xFFF700},
        {"plc", a.plc_word, 0xFFF680},
        {"log", a.log_pad, 0xFFF602},
        {"phys", a.phys_pad, 0xFFF604},
        {"tc 0", a.tc_bytes[0], 0xFFB080},
        {"tc 1", a.tc_bytes[1], 0xFFB0A4},
        {"x", a.x_word, 0xFFB088},
        {"tgt", a.tgt_word, 0xFFB0B0},
        {"dur", a.dur_byte, 0xFFB09E},
        {"bg 0", a.bg_bytes[0], 0xFFB140},
        {"bg 1", a.bg_bytes[1], 0xFFB164},
        {"left 0", a.left_bytes[0], 0xFFB1C0},
        {"left 1", a.left_bytes[1], 0xFFB1E4},
        {"bottom 0", a.bottom_bytes[0], 0xFFB180},
        {"bottom 1", a.bottom_bytes[1], 0xFFB1A4},
        {"tf", a.tf_byte, 0xFFF623},
        {"sound byte", a.sound_byte, 0xFFF00D},
        {"sound pair", a.sound_pair, 0xFFF00A},
        {"xpos", a.player_x, 0x08},
        {"ypos", a.player_y, 0x0C},
        {"xvel", a.player_xvel, 0x10},
        {"yvel", a.player_yvel, 0x12},
        {"inrt", a.player_inertia, 0x14},
        {"rtn", a.player_routine, 0x24},
        {"st", a.player_status, 0x22},
    };
    for (const Row& r : rows) EXPECT_EQ(r.value, r.expected) << r.key;
}

TEST(GameSpec, InstallMakesItCurrent) {
    game_install();
    EXPECT_EQ(game_spec, &game_spec_pelko);
    game_install();   // twice is harmless: the rows are merged once
    EXPECT_EQ(game_spec, &game_spec_pelko);
}

}   // namespace
