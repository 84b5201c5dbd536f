// hud.h — the HUD of a level: the score and its cap, the HUD sprite that shows the
// counters, the once-per-V-interrupt update that redraws the counters on request and runs
// the level clock, and the writers that put digits and glyphs into the HUD's pattern tiles.
//
// Counters and requests (game RAM): score, best_score, level_time (four bytes: 0, minutes,
//   seconds, frames) and the request bytes hud_*_dirty, hud_time_running and
//   results_tally_flag; any non-zero request is served once by hud_update and cleared.
//   Order of service: score, rings, clock, lives, results.
// Score (hud_sprite.cpp): score_add_points adds D0.l, caps the score at 999999, raises
//   best_score and requests a score redraw; returns D0 = score, D1 = 999999,
//   A2 = best_score, A3 = score.
// HUD sprite (hud_sprite.cpp): object $21 in slot 1; routine 0 places it at screen
//   (144, 264) with hud_sprite_mappings, routine 2 picks the frame: 0 with rings, else
//   blinking with bit 3 of level_frames between 0 and 1 (3 at nine minutes).
// Update and clock (hud_update.cpp): hud_update runs in the level V-interrupt with
//   A6 = the VDP data port; the clock counts 60 updates a second and at 9:59:59 jumps to
//   hud_time_over, which kills the player and sets time_over_flag. While
//   placement_enabled is set, hud_update_placement replaces it.
// Digits (hud_digits.cpp): each writer sends a VDP command long to the control port
//   (4(A6)) and pattern longs straight from the ROM art to the data port (A6). Decimal
//   loops subtract powers of ten from D1; their first digit is not clamped, so a value
//   with too many digits draws the art that follows glyph 9. Writers that skip leading
//   zeros leave those cells as they were.
// Rows: level_mode_hud_rows, one per 68000 entry of the lists below (routines.h).
// Every table and all art is read through the bus from the user's image.
// Not here: which objects raise which request (their own families), the level load that
//   creates the sprite and raises the first requests.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // level_frames
#include "routines.h"
#include "system/system_ram.h"   // error_font_tiles

// ---- HUD counters and requests -------------------------------------------------------------

inline constexpr std::uint32_t level_time_minutes = level_time + 1;   // byte: 0-9
inline constexpr std::uint32_t best_score = 0xFFFFC0;                 // long: highest score reached

inline constexpr std::uint32_t score_max = 999999;
// The clock's last value before a time over: 9 minutes, 59 seconds, 59 frames.
inline constexpr std::uint32_t level_time_last = 0x00093B3B;
inline constexpr std::uint8_t clock_frames_per_second = 60;
inline constexpr std::uint8_t clock_seconds_per_minute = 60;
inline constexpr std::uint8_t clock_minutes_max = 9;

// ---- HUD sprite ------------------------------------------------------------------------------

inline constexpr std::uint32_t hud_sprite_routines = 0x01C556;   // 2 words: offsets from here
inline constexpr std::uint32_t hud_sprite_mappings = 0x01C5B4;   // SpriteMapTable: frames 0-3
inline constexpr std::uint16_t hud_sprite_x = 0x0090;
inline constexpr std::uint16_t hud_sprite_screen_y = 0x0108;
inline constexpr std::uint16_t hud_sprite_tile_base = 0x06CA;
inline constexpr std::uint8_t hud_frame_steady = 0;
inline constexpr std::uint8_t hud_frame_blink = 1;
inline constexpr std::uint8_t hud_frame_blink_late = 3;   // at nine minutes

// ---- Art, glyph strings and the powers of ten (ROM) ------------------------------------------

inline constexpr std::uint32_t hud_initial_glyphs = 0x01C86A;    // 15 glyph codes, cells 0-14
inline constexpr std::uint32_t hud_ring_glyphs = 0x01C876;       // its last 3: cells 12-14
inline constexpr std::uint32_t hud_powers_of_ten = 0x01C990;     // 6 longs, 100000 down to 1
inline constexpr std::uint32_t hud_glyph_art = 0x01CADA;         // 64 bytes a glyph (32 a code)
inline constexpr std::uint32_t hud_small_digit_art = 0x01CDDA;   // 32 bytes a digit
inline constexpr std::uint32_t error_font = error_font_tiles;    // A-F are patterns 17-22
inline constexpr std::uint32_t hud_initial_glyph_count = 15;
inline constexpr std::uint32_t hud_ring_glyph_count = 3;

// The entry of 10^(n-1) in hud_powers_of_ten, where a writer of n digits starts.
constexpr std::uint32_t hud_powers_from(std::uint32_t digits) {
    return hud_powers_of_ten + 4 * (6 - digits);
}

// VDP write commands: ($4000 | (a & $3FFF)) << 16 | (a >> 14) selects VRAM address a.
constexpr std::uint32_t vdp_vram_write(std::uint32_t a) {
    return (0x4000u | (a & 0x3FFFu)) << 16 | (a >> 14);
}
inline constexpr std::uint32_t vdp_command_step = 0x00400000;   // the next $40 bytes
inline constexpr std::uint32_t hud_glyph_cell = 0xDC40;         // cell k at + 64 k
inline constexpr std::uint32_t hud_vram_score = 0xDC80;         // cells 1-6
inline constexpr std::uint32_t hud_vram_minutes = 0xDE40;       // cell 8
inline constexpr std::uint32_t hud_vram_seconds = 0xDEC0;       // cells 10-11
inline constexpr std::uint32_t hud_vram_rings = 0xDF40;         // cells 12-14
inline constexpr std::uint32_t hud_vram_countdown = 0xDF80;     // the continue screen's 2 cells
inline constexpr std::uint32_t hud_vram_lives = 0xFBA0;         // 2 small patterns
inline constexpr std::uint32_t hud_vram_results = 0xAE00;       // 4 + 4 cells

// ---- Routines --------------------------------------------------------------------------------

// The HUD sprite object and the score.
#define LEVEL_MODE_HUD_SPRITE_ROUTINES(X, ALSO) \
    X(0x01C548, obj_hud_sprite)                 \
    X(0x01C55A, hud_sprite_init)                \
    X(0x01C584, hud_sprite_frame)               \
    X(0x01C68C, score_add_points)
GAME_ROUTINES(LEVEL_MODE_HUD_SPRITE_ROUTINES)

// The update in the V-interrupt, the level clock and its time over.
#define LEVEL_MODE_HUD_UPDATE_ROUTINES(X, ALSO) \
    X(0x01C6B8, hud_update)                     \
    X(0x01C78C, hud_time_over)
GAME_ROUTINES(LEVEL_MODE_HUD_UPDATE_ROUTINES)

// The digit and glyph writers and the placement readout.
#define LEVEL_MODE_HUD_DIGIT_ROUTINES(X, ALSO) \
    X(0x01C7A2, hud_update_placement)          \
    X(0x01C80E, hud_rings_reset)               \
    X(0x01C822, hud_draw_initial)              \
    X(0x01C83E, hud_draw_glyph_string)         \
    X(0x01C87A, hud_draw_positions)            \
    X(0x01C89A, hud_draw_hex8)                 \
    X(0x01C8A2, hud_hex_digit_loop)            \
    X(0x01C8D0, hud_rings_digits)              \
    X(0x01C8DA, hud_score_digits)              \
    X(0x01C8E2, hud_digits_start)              \
    X(0x01C8E8, hud_digits_loop)               \
    X(0x01C938, hud_draw_countdown)            \
    X(0x01C956, hud_plain_digits_loop)         \
    X(0x01C9A8, hud_time_digits_1)             \
    X(0x01C9B2, hud_time_digits_2)             \
    X(0x01C9BA, hud_time_digits_start)         \
    X(0x01C9C0, hud_time_digits_loop)          \
    X(0x01CA0C, hud_bonus_digits)              \
    X(0x01CA1A, hud_bonus_digit)               \
    X(0x01CA5A, hud_bonus_next)                \
    X(0x01CA60, hud_bonus_blank)               \
    X(0x01CA62, hud_bonus_blank_loop)          \
    X(0x01CA6E, hud_lives_digits)              \
    X(0x01CA88, hud_lives_digit)               \
    X(0x01CAA6, hud_lives_digit_draw)          \
    X(0x01CABC, hud_lives_next)                \
    X(0x01CAC8, hud_lives_blank)               \
    X(0x01CACE, hud_lives_blank_loop)
GAME_ROUTINES(LEVEL_MODE_HUD_DIGIT_ROUTINES)

inline constexpr DispatchEntry level_mode_hud_rows[] = {
    GAME_ROWS(LEVEL_MODE_HUD_SPRITE_ROUTINES)   // HUD sprite, score
    GAME_ROWS(LEVEL_MODE_HUD_UPDATE_ROUTINES)   // update, clock, time over
    GAME_ROWS(LEVEL_MODE_HUD_DIGIT_ROUTINES)    // digit and glyph writers, placement readout
};
