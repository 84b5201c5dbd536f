// The HUD on the real bus and VDP: every entry has a row; the score cap and best score;
// the sprite's blink frames; the clock's roll-overs and its time over; the request flags;
// the digit tiles each counter writes, with glyph art whose every long names its glyph.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_ram.h"   // score, lives, rings, level_frames, ...
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "level/hud.h"
#include "m68k.h"
#include "machine.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"
#include "system/system_ram.h"
#include "test_memory.h"

using namespace game_test;
using namespace game_call_test;

namespace {

using namespace memory_test;

constexpr u32 stack_top = game_stack_top;

// Glyph art: every long of code c (32 bytes) holds $C0DE00cc; small digit d holds
// $5A0000dd; font pattern p holds $F00000pp. Powers of ten as the ROM has them.
void build_rom() {
    for (u32 c = 0; c < 24; ++c)
        for (u32 i = 0; i < 8; ++i) set_rom32(hud_glyph_art + 32 * c + 4 * i, 0xC0DE0000 | c);
    for (u32 d = 0; d < 12; ++d)
        for (u32 i = 0; i < 8; ++i) set_rom32(hud_small_digit_art + 32 * d + 4 * i, 0x5A000000 | d);
    for (u32 p = 0; p < 24; ++p)
        for (u32 i = 0; i < 8; ++i) set_rom32(error_font + 32 * p + 4 * i, 0xF0000000 | p);
    // The sprite's routine table: offsets of hud_sprite_init and hud_sprite_frame.
    set_rom_words(hud_sprite_routines, {entry::hud_sprite_init.addr - hud_sprite_routines,
                                        entry::hud_sprite_frame.addr - hud_sprite_routines});
    const u32 powers[] = {100000, 10000, 1000, 100, 10, 1};
    for (u32 i = 0; i < 6; ++i) set_rom32(hud_powers_of_ten + 4 * i, powers[i]);
    // Initial glyphs: cell k shows code k + 1, except a blank (code $FF) in cell 0.
    set_rom8(hud_initial_glyphs, 0xFF);
    for (u32 k = 1; k < 15; ++k) set_rom8(hud_initial_glyphs + k, k + 1);
}

u32 vram32(u32 a) {
    const u8* v = machine.vdp.vram;
    return u32(v[a & 0xFFFF]) << 24 | u32(v[(a + 1) & 0xFFFF]) << 16 |
           u32(v[(a + 2) & 0xFFFF]) << 8 | v[(a + 3) & 0xFFFF];
}
constexpr u32 untouched = 0xAAAAAAAA;
// What a large cell at a shows: the long of its upper pattern when the upper pattern is
// one code c and the lower one code c + 1 (a glyph), or both are zero (a blank).
u32 large_cell(u32 a) {
    const u32 upper = vram32(a);
    const u32 lower = upper == 0 ? 0 : upper + 1;
    for (u32 i = 0; i < 8; ++i)
        if (vram32(a + 4 * i) != upper || vram32(a + 0x20 + 4 * i) != lower) return 0xBAD;
    return upper;
}
u32 glyph(u32 digit) {
    return 0xC0DE0000 | (2 * digit);
}
u32 small(u32 digit) {
    return 0x5A000000 | digit;
}

void call(kit::Routine r) {
    game_call(r, game_call_zero);
}

class Hud : public ::testing::Test {
  protected:
    void SetUp() override {
        machine_reset();
        game_test_reset(nullptr, stack_top);
        game_register_dispatch();
        build_rom();
        std::memset(machine.vdp.vram, 0xAA, sizeof machine.vdp.vram);
        machine.vdp.regs[15] = 2;   // auto-increment 2, as the game keeps it
        m68k.a[6] = port::vdp_data_port;
    }
    void TearDown() override { dispatch_clear_table(); }
};

TEST_F(Hud, EveryEntryHasARow) {
    const u32 entries[] = {
        0x01C548, 0x01C55A, 0x01C584, 0x01C68C, 0x01C6B8, 0x01C78C, 0x01C7A2, 0x01C80E, 0x01C822,
        0x01C83E, 0x01C87A, 0x01C89A, 0x01C8A2, 0x01C8D0, 0x01C8DA, 0x01C8E2, 0x01C8E8, 0x01C938,
        0x01C956, 0x01C9A8, 0x01C9B2, 0x01C9BA, 0x01C9C0, 0x01CA0C, 0x01CA1A, 0x01CA5A, 0x01CA60,
        0x01CA62, 0x01CA6E, 0x01CA88, 0x01CAA6, 0x01CABC, 0x01CAC8, 0x01CACE,
    };
    for (u32 a : entries) EXPECT_NE(dispatch_lookup(a), nullptr) << std::hex << a;
    EXPECT_EQ(std::size(level_mode_hud_rows), std::size(entries));
}

TEST_F(Hud, ScoreCapAndBestScore) {
    struct Row {
        const char* name;
        u32 score, best, add, want_score, want_best;
    } rows[] = {
        {"cap", 999950, 0, 100, 999999, 999999},
        {"capped stays", 999999, 999999, 10, 999999, 999999},
        {"below best", 1200, 5000, 100, 1300, 5000},
        {"zero raises best", 700, 300, 0, 700, 700},
        {"wraps then caps", 0xFFFFFFF0, 0, 0x20, 0x10, 0x10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_ram32(score, r.score);
        set_ram32(best_score, r.best);
        set_ram8(hud_score_dirty, 0);
        set_ram8(lives, 3);
        m68k.d[0] = r.add;
        call(entry::score_add_points);
        EXPECT_EQ(ram32(score), r.want_score);
        EXPECT_EQ(ram32(best_score), r.want_best);
        EXPECT_EQ(ram8(hud_score_dirty), 1);
        EXPECT_EQ(ram8(lives), 3);
        EXPECT_EQ(m68k.d[0], r.want_score);
        EXPECT_EQ(m68k.d[1], score_max);
        EXPECT_EQ(m68k.a[2], best_score);
        EXPECT_EQ(m68k.a[3], score);
    }
}

TEST_F(Hud, SpriteSetUpAndBlink) {
    const u32 o = obj_slot_addr(1);
    set_ram8(o + obj_id, obj_id_hud_sprite);
    set_ram16(rings, 0);
    set_ram8(level_time_minutes, 3);
    // The first frame places it and already picks a frame (bit 3 clear: blink).
    m68k.a[0] = o;
    call(entry::obj_hud_sprite);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram16(o + obj_x), hud_sprite_x);
    EXPECT_EQ(ram16(o + obj_screen_y), hud_sprite_screen_y);
    EXPECT_EQ(ram32(o + obj_sprite_map), hud_sprite_mappings);
    EXPECT_EQ(ram16(o + obj_tile_base), hud_sprite_tile_base);
    EXPECT_EQ(ram8(o + obj_map_frame), hud_frame_blink);
    struct Row {
        u16 rings;
        u8 minutes;
        u16 frames;
        u8 want;
    } rows[] = {{5, 9, 0, 0},  {0, 3, 0, 1},  {0, 3, 7, 1}, {0, 3, 8, 0},
                {0, 3, 15, 0}, {0, 3, 16, 1}, {0, 9, 0, 3}, {0, 9, 8, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.frames);
        set_ram16(rings, r.rings);
        set_ram8(level_time_minutes, r.minutes);
        set_ram16(level_frames, r.frames);
        m68k.a[0] = o;
        call(entry::obj_hud_sprite);
        EXPECT_EQ(ram8(o + obj_map_frame), r.want);
    }
}

TEST_F(Hud, DigitTilesOfEachCounter) {
    // Score 1,230: cells 1 and 2 untouched, then 1 2 3 0.
    set_ram32(score, 1230);
    set_ram8(hud_score_dirty, 1);
    call(entry::hud_update);
    EXPECT_EQ(ram8(hud_score_dirty), 0);
    EXPECT_EQ(vram32(hud_vram_score), untouched);
    EXPECT_EQ(vram32(hud_vram_score + 0x40), untouched);
    const u32 want_score[] = {1, 2, 3, 0};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(large_cell(hud_vram_score + 0x80 + 0x40 * i), glyph(want_score[i]));
    // Rings 1,000: the hundreds cell takes the art after glyph 9 (not clamped).
    set_ram16(rings, 1000);
    set_ram8(hud_rings_dirty, 1);
    call(entry::hud_update);
    EXPECT_EQ(large_cell(hud_vram_rings), glyph(10));
    EXPECT_EQ(large_cell(hud_vram_rings + 0x40), glyph(0));
    // Lives 3, 0 and 12.
    struct Lives {
        u8 lives;
        u32 tens, units;
    } lives_rows[] = {{3, 0, small(3)}, {0, 0, small(0)}, {12, small(1), small(2)}};
    for (const Lives& r : lives_rows) {
        set_ram8(lives, r.lives);
        set_ram8(hud_lives_dirty, 1);
        call(entry::hud_update);
        EXPECT_EQ(vram32(hud_vram_lives), r.tens);
        EXPECT_EQ(vram32(hud_vram_lives + 0x1C), r.tens);
        EXPECT_EQ(vram32(hud_vram_lives + 0x40), r.units);
    }
    // Results: 500 and 0, eight cells from $AE00.
    set_ram16(time_bonus, 500);
    set_ram16(ring_bonus, 0);
    set_ram8(results_tally_flag, 1);
    call(entry::hud_update);
    const u32 want_results[] = {0, glyph(5), glyph(0), glyph(0), 0, 0, 0, 0};
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(large_cell(hud_vram_results + 0x40 * i), want_results[i]) << i;
    // The continue countdown: 10 then 7.
    m68k.d[1] = 10;
    call(entry::hud_draw_countdown);
    EXPECT_EQ(large_cell(hud_vram_countdown), glyph(1));
    EXPECT_EQ(large_cell(hud_vram_countdown + 0x40), glyph(0));
    m68k.d[1] = 7;
    call(entry::hud_draw_countdown);
    EXPECT_EQ(large_cell(hud_vram_countdown), glyph(0));
    EXPECT_EQ(large_cell(hud_vram_countdown + 0x40), glyph(7));
}

TEST_F(Hud, GlyphStringsAndRingsReset) {
    call(entry::hud_draw_initial);
    EXPECT_EQ(large_cell(hud_glyph_cell), 0u);   // code $FF: blank
    for (u32 k = 1; k < 15; ++k) EXPECT_EQ(vram32(hud_glyph_cell + 0x40 * k), 0xC0DE0000 | (k + 1));
    EXPECT_EQ(vram32(hud_glyph_cell + 0x40 * 14 + 0x20), 0xC0DE0000 | 16);   // lower pattern
    // $80 with rings 0: the ring cells get the fixed glyphs back, the count writes nothing.
    std::memset(machine.vdp.vram + hud_vram_rings, 0x11, 0xC0);
    set_ram8(hud_rings_dirty, 0x80);
    call(entry::hud_update);
    EXPECT_EQ(ram8(hud_rings_dirty), 0);
    EXPECT_EQ(vram32(hud_vram_rings), 0xC0DE0000 | 13);
    EXPECT_EQ(vram32(hud_vram_rings + 0x80), 0xC0DE0000 | 15);
}

TEST_F(Hud, ClockRollOversAndTimeOver) {
    struct Row {
        const char* name;
        u32 before, after;
        bool drawn;
        u32 minutes, tens, units;
    } rows[] = {
        {"58 to 59", 0x0000053A, 0x0000053B, false, 0, 0, 0},
        {"0:05 to 0:06", 0x0000053B, 0x00000600, true, 0, 0, 6},
        {"0:59 to 1:00", 0x00003B3B, 0x00010000, true, 1, 0, 0},
        {"8:59 to 9:00", 0x00083B3B, 0x00090000, true, 9, 0, 0},
        {"9:58 to 9:59", 0x00093A3B, 0x00093B00, true, 9, 5, 9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::memset(machine.vdp.vram, 0xAA, sizeof machine.vdp.vram);
        set_ram32(level_time, r.before);
        set_ram8(hud_time_running, 1);
        call(entry::hud_update);
        EXPECT_EQ(ram32(level_time), r.after);
        if (!r.drawn) {
            EXPECT_EQ(vram32(hud_vram_minutes), untouched);
            continue;
        }
        EXPECT_EQ(large_cell(hud_vram_minutes), glyph(r.minutes));
        EXPECT_EQ(large_cell(hud_vram_seconds), glyph(r.tens));
        EXPECT_EQ(large_cell(hud_vram_seconds + 0x40), glyph(r.units));
    }
    // Paused: the clock holds, other requests are still served.
    set_ram32(level_time, 0x00010203);
    set_ram16(pause_flag, 1);
    set_ram8(hud_lives_dirty, 1);
    for (int i = 0; i < 5; ++i) call(entry::hud_update);
    EXPECT_EQ(ram32(level_time), 0x00010203u);
    EXPECT_EQ(ram8(hud_lives_dirty), 0);
    set_ram16(pause_flag, 0);
    // 9:59:59: player_kill with A0 = A2 = the player; pending lives wait a frame.
    set_ram32(level_time, level_time_last);
    set_ram8(obj0 + obj_id, obj_id_player);
    set_ram8(player_routine, 2);
    set_ram8(hud_lives_dirty, 1);
    set_ram32(score, 40);
    set_ram8(hud_score_dirty, 1);
    call(entry::hud_update);
    EXPECT_EQ(ram32(level_time), level_time_last);
    EXPECT_EQ(ram8(time_over_flag), 1);
    EXPECT_EQ(ram8(hud_time_running), 0);
    EXPECT_EQ(ram8(hud_lives_dirty), 1);
    EXPECT_EQ(ram8(hud_score_dirty), 0);     // served before the clock
    EXPECT_EQ(m68k.a[0] & 0xFFFFFF, obj0);   // LEA of a short address: $FFFFD000
    EXPECT_EQ(m68k.a[2] & 0xFFFFFF, obj0);
    EXPECT_EQ(ram8(player_routine), 6);   // dying
}

TEST_F(Hud, PlacementReadout) {
    set_ram16(placement_enabled, 1);
    set_ram8(hud_time_running, 1);
    set_ram32(level_time, level_time_last);
    set_ram8(hud_score_dirty, 1);
    set_ram16(player_x, 0x1234);
    set_ram16(scrl, 0x11A0);
    set_ram8(sprite_count, 42);
    call(entry::hud_update);
    EXPECT_EQ(ram32(level_time), level_time_last);
    EXPECT_EQ(ram8(hud_score_dirty), 1);
    EXPECT_EQ(ram8(time_over_flag), 0);
    // Cells 0-3: player digit over camera digit; A is font pattern 17.
    const u32 want[][2] = {{1, 1}, {2, 1}, {3, 17}, {4, 0}};
    for (u32 k = 0; k < 4; ++k) {
        EXPECT_EQ(vram32(hud_glyph_cell + 0x40 * k), 0xF0000000 | want[k][0]) << k;
        EXPECT_EQ(vram32(hud_glyph_cell + 0x40 * k + 0x20), 0xF0000000 | want[k][1]) << k;
    }
    EXPECT_EQ(large_cell(hud_vram_seconds), glyph(4));
    EXPECT_EQ(large_cell(hud_vram_seconds + 0x40), glyph(2));
}

}   // namespace
