// bonus_background.h — bonus stage: the animated two-plane background behind the maze.
//
// Script (bonus_bg_anim, on each bonus V-interrupt that is not paused, and once by the
//   set-up): 32 steps of {hold, frame offset, plane B name table, colour byte}; a step
//   picks one of seven plane A checkerboard frames (register 2 and the high byte of
//   vscroll_fg), points plane B (register 4), writes both vertical scroll words to VSRAM
//   and changes a few background colours of pal_current (entries 39-44 from a colour set,
//   or 45-47 / 61-63 and 55-60 from a colour bank record).
// Motion (bonus_bg_scroll, once per frame of the stage's loops): the frame offset chosen
//   by the script picks a sine wave on ten bands of plane B (offsets below 8; offset 6
//   also slides plane A and scrolls plane B down, offset 0 holds plane B at 0) or seven
//   drifting bands (8 and up; offset $0C also slides plane A the other way and moves the
//   bands), then the bands are written into hscroll_buffer, 256 lines around.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // pal_current
#include "routines.h"

// ---- Game RAM ---------------------------------------------------------------------------------

inline constexpr std::uint32_t bonus_bg_step = 0xFFF79A;          // word: steps taken
inline constexpr std::uint32_t bonus_bg_step_timer = 0xFFF79C;    // word: V-interrupts left
inline constexpr std::uint32_t bonus_bg_colour_bank = 0xFFF79E;   // word: first bank record
inline constexpr std::uint32_t bonus_bg_frame = 0xFFF7A0;         // word: frame table offset
// Ten {word offset, word angle} wave bands, in the decoder's code-table RAM (unused while
// the stage runs), and seven 16.16 drift longs after them.
inline constexpr std::uint32_t bonus_bg_wave_bands = tiles_code_table;   // $FFAA00
inline constexpr std::uint32_t bonus_bg_drift_bands = 0xFFAB00;
inline constexpr std::uint32_t bonus_bg_wave_band_count = 10;
inline constexpr std::uint32_t bonus_bg_drift_band_count = 7;
// The colour entries the script changes.
inline constexpr std::uint32_t bonus_bg_colours_set = pal_current + 2 * 39;     // 6 words
inline constexpr std::uint32_t bonus_bg_colours_group = pal_current + 2 * 45;   // 3 words
inline constexpr std::uint32_t bonus_bg_colours_bank = pal_current + 2 * 55;    // 6 words
inline constexpr std::uint32_t bonus_bg_colours_high = pal_current + 2 * 61;    // 3 words

// ---- ROM tables (the user's image) ------------------------------------------------------------

// 32 x {byte hold, byte frame offset, byte register 4, byte colour}.
inline constexpr std::uint32_t bonus_bg_step_table = 0x004A3C;
inline constexpr std::uint32_t bonus_bg_step_mask = 0x1F;
// 7 x {byte register 2, byte vscroll_fg high byte}.
inline constexpr std::uint32_t bonus_bg_frame_table = 0x004ABC;
inline constexpr std::uint32_t bonus_bg_colour_sets = 0x004ACA;    // 12-byte sets
inline constexpr std::uint32_t bonus_bg_colour_banks = 0x004B12;   // 5 x 42-byte records
inline constexpr std::uint32_t bonus_bg_colour_bank_size = 42;
inline constexpr std::uint32_t bonus_bg_colour_bank_groups = 12;   // offset of the 3-word groups
// {byte bands - 1, byte lines per band...}.
inline constexpr std::uint32_t bonus_bg_wave_layout = 0x004CB8;
inline constexpr std::uint32_t bonus_bg_drift_layout = 0x004CC4;
// 10 x {byte amplitude, signed byte angle speed}.
inline constexpr std::uint32_t bonus_bg_wave_params = 0x004CCC;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t bonus_bg_long_hold = 0x1FF;            // a hold byte of $80 or more
inline constexpr std::uint16_t bonus_bg_reg2 = 0x8200;                // VDP register 2 command
inline constexpr std::uint16_t bonus_bg_reg4 = 0x8400;                // VDP register 4 command
inline constexpr std::uint32_t bonus_bg_vsram_write = 0x40000010;     // VSRAM address 0
inline constexpr std::uint16_t bonus_bg_bank_next = 0x8A;             // colour bytes from here: next record
inline constexpr std::uint16_t bonus_bg_high_group = 10;              // groups from here: entries 61-63
inline constexpr std::uint16_t bonus_bg_frame_still = 0;              // plane B held at 0
inline constexpr std::uint16_t bonus_bg_frame_scroll = 6;             // plane B scrolls, plane A slides
inline constexpr std::uint16_t bonus_bg_frame_drift = 8;              // drift motion from here
inline constexpr std::uint16_t bonus_bg_frame_drifting = 0x0C;        // the drift bands move
inline constexpr std::uint32_t bonus_bg_drift_first_step = 0x18000;   // 1.5 px per frame
inline constexpr std::uint32_t bonus_bg_drift_step_less = 0x2000;     // per band
inline constexpr std::uint16_t bonus_bg_line_mask = 0x3FC;            // 256 lines of 4 bytes

// ---- Routines ---------------------------------------------------------------------------------

#define BONUS_STAGE_BACKGROUND_ROUTINES(X, ALSO) \
    X(0x004962, bonus_bg_anim)                   \
    X(0x004BE4, bonus_bg_scroll)
GAME_ROUTINES(BONUS_STAGE_BACKGROUND_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bonus_background_rows[] = {
    GAME_ROWS(BONUS_STAGE_BACKGROUND_ROUTINES)   // background script and motion
};
