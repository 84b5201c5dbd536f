// bonus_mode.h — game mode $10, the bonus stage's own frame: the set-up, the fade-in, the
// frame loop with its end test, the closing fade to white, the return at the end of a
// demo, the background maps in VRAM, and the results screen that follows a stage.
//
// Mode (bonus_mode.cpp): bonus_mode fades to white, sets the VDP up for 64 x 64-cell
//   planes with per-line scroll, clears VRAM $5000-$BFFF, builds the background maps
//   (bonus_bg_maps), loads the stage's art, clears the objects, the camera block, the
//   oscillator block and the decoder's code table, loads the stage palette as fade
//   target, chooses the stage, puts the stage player (type 9) into slot 0 and sets the
//   rotation, music, demo stream, counters and the 1800-frame demo timer; bonus_fade_in
//   turns the display on and fades in from white. bonus_loop is one frame; a demo ends at
//   frame_timer 0 with game mode 0 (game_mode_to_splash), any game mode other than $10
//   ends play: a demo goes to mode 0, a stage to mode $0C (zone:act $0503 and up becomes
//   0), then 60 frames of closing fade (a step on the first frame, then every third).
// Background maps: seven 64 x 32-cell plane A frames at $5000 + f x $1000 in a checker of
//   8 x 8-cell squares (block f + 1 of the first map on the squares of one colour, block
//   0 or nothing on the others), and the scenery map at $C000 (32 rows) and $D000.
// Results (bonus_results_screen.cpp): after the closing fade the planes go back to
//   64 x 32 cells at $C000 and $E000, the results art and the HUD digits are loaded,
//   palette 17 is shown at once, the ring bonus is rings x 10, and the results object
//   ($7E) alone runs in slot 23 until it sets level_restart and the cue queue is empty;
//   then a fade to white and the return to the main loop in game mode $0C.
// Rows: bonus_mode_rows, one per 68000 entry of the lists below (routines.h). $004894
//   runs the credits' game_mode_to_splash ($0059DA), the same two instructions.
// Every table is read through the bus from the user's image; its contents are the image's.
// Not here: the V-interrupt of the stage (vint_bonus), the background animation and
//   motion, the stage choice and layout, the maze renderer, the stage player, the
//   results object.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"      // chunk_buffer
#include "level/level.h"   // demo_input_*, title_card_art
#include "routines.h"
#include "screens/credits.h"   // game_mode_to_splash

// ---- Set-up -----------------------------------------------------------------------------------

inline constexpr std::uint8_t snd_bonus_enter = 0xCA;   // at the set-up and after the results
inline constexpr std::uint8_t music_bonus = 0x89;
inline constexpr std::uint8_t pal_id_bonus = 10;
inline constexpr std::uint8_t plc_id_bonus = 20;   // the stage's art, loaded at once
inline constexpr std::uint16_t bonus_spin_start = 0x40;
inline constexpr std::uint16_t bonus_demo_frames = 1800;   // frame_timer: ends a demo
inline constexpr std::uint8_t bonus_demo_stream = demo_stream_bonus;

// VDP register commands of the stage.
inline constexpr std::uint16_t vdp_bonus_scroll_mode = 0x8B03;   // per-line H, whole-screen V
inline constexpr std::uint16_t vdp_bonus_hint_off = 0x8004;
inline constexpr std::uint16_t vdp_bonus_hint_line = 0x8AAF;       // kept in RAM only
inline constexpr std::uint16_t vdp_bonus_plane_size = 0x9011;      // 64 x 64 cells
inline constexpr std::uint8_t vdp_bonus_display_off_mask = 0xBF;   // register 1 without bit 6
inline constexpr std::uint8_t vdp_bonus_display_on_bit = 0x40;

// The fill that clears the plane A frames, VRAM $5000-$BFFF.
inline constexpr std::uint16_t vdp_bonus_fill_increment = 0x8F01;
inline constexpr std::uint16_t vdp_bonus_increment = 0x8F02;
inline constexpr std::uint32_t vdp_bonus_fill_length = 0x946F93FF;   // $6FFF
inline constexpr std::uint16_t vdp_bonus_fill_mode = 0x9780;
inline constexpr std::uint32_t vdp_bonus_fill_dest = 0x50000081;   // VRAM write $5000, DMA
inline constexpr std::uint8_t vdp_bonus_dma_busy_bit = 1;

// The areas the set-up clears, one long at a time (longs - 1), in this order.
inline constexpr std::uint32_t bonus_clear_objects_longs = 0x7FF;     // $FFD000-$FFEFFF
inline constexpr std::uint32_t bonus_clear_camera_longs = 0x3F;       // $FFF700-$FFF7FF
inline constexpr std::uint32_t bonus_clear_osc_longs = 0x27;          // $FFFE60-$FFFEFF
inline constexpr std::uint32_t bonus_clear_code_table_longs = 0x7F;   // $FFAA00-$FFABFF

// ---- Frame loop and closing fade ---------------------------------------------------------------

inline constexpr std::uint8_t vbl_bonus = 0x0A;
inline constexpr std::uint8_t vbl_bonus_closing = 0x16;
inline constexpr std::uint16_t bonus_closing_frames = 60;
inline constexpr std::uint16_t bonus_fade_step_frames = 2;     // frames between two steps - 1
inline constexpr std::uint16_t zone_act_after_last = 0x0503;   // from here the stage starts over

// ---- Background maps ----------------------------------------------------------------------------

// ROM: two PackedTilemap streams.
inline constexpr std::uint32_t bonus_bg_frames_map = 0x02CF1C;    // blocks of 8 x 8 words
inline constexpr std::uint32_t bonus_bg_scenery_map = 0x02DCE0;   // 64 x 64 words
inline constexpr std::uint16_t bonus_bg_frames_add = 0x4051;      // added to every map word
inline constexpr std::uint16_t bonus_bg_scenery_add = 0x4000;

// The decoded maps lie in chunk_buffer for the moment; a frames block is 8 x 8 words.
inline constexpr std::uint32_t bonus_bg_block_size = 0x80;
inline constexpr std::uint32_t bonus_bg_block_1 = chunk_buffer + bonus_bg_block_size;
inline constexpr std::uint32_t bonus_bg_frame_count = 7;
inline constexpr std::uint32_t bonus_bg_block_rows = 4;      // of each frame
inline constexpr std::uint32_t bonus_bg_block_columns = 8;   // of each row
inline constexpr std::uint32_t bonus_bg_block_cells = 8;     // cells of a block's side
// Frames 4-6 (loop counter below 3) start the checker on the other colour.
inline constexpr std::uint32_t bonus_bg_checker_switch = 3;

// VDP write commands and their steps.
inline constexpr std::uint32_t vdp_bonus_frame_0 = 0x50000001;             // VRAM $5000
inline constexpr std::uint32_t bonus_bg_vdp_step_block = 0x00100000;       // 8 cells to the right
inline constexpr std::uint32_t bonus_bg_vdp_step_block_row = 0x03800000;   // 7 more plane rows
inline constexpr std::uint32_t bonus_bg_vdp_step_frame = 0x10000000;       // $1000 bytes
inline constexpr std::uint32_t bonus_bg_vdp_step_page = 0xC000;            // into the next $4000 page
inline constexpr std::uint32_t vdp_bonus_scenery_top = 0x40000003;         // VRAM $C000
inline constexpr std::uint32_t vdp_bonus_scenery = 0x50000003;             // VRAM $D000
inline constexpr std::uint32_t bonus_bg_scenery_columns = 64;
inline constexpr std::uint32_t bonus_bg_scenery_top_rows = 32;
inline constexpr std::uint32_t bonus_bg_scenery_rows = 64;

// ---- Results screen -----------------------------------------------------------------------------

inline constexpr std::uint32_t bonus_results_art = title_card_art;   // PackedTiles, to VRAM $B000
inline constexpr std::uint32_t vdp_bonus_results_art_write = 0x70000002;
inline constexpr std::uint16_t vdp_bonus_results_plane_a = 0x8230;      // plane A at $C000
inline constexpr std::uint16_t vdp_bonus_results_plane_b = 0x8407;      // plane B at $E000
inline constexpr std::uint16_t vdp_bonus_results_plane_size = 0x9001;   // 64 x 32 cells
inline constexpr std::uint8_t pal_id_bonus_results = 0x11;
inline constexpr std::uint8_t plc_id_bonus_results_main = 0;
inline constexpr std::uint8_t plc_id_bonus_results = 0x1B;
inline constexpr std::uint8_t vbl_bonus_results = 0x0C;
inline constexpr std::uint16_t bonus_ring_bonus_per_ring = 10;

// ---- Routines ---------------------------------------------------------------------------------

#define BONUS_STAGE_MODE_ROUTINES(X, ALSO)                          \
    X(0x0045DC, bonus_mode)                                         \
    X(0x004718, bonus_fade_in)                                      \
    X(0x00472A, bonus_loop)                                         \
    X(0x004766, bonus_loop_exit)                                    \
    X(0x00478A, bonus_end)                                          \
    X(0x00479A, bonus_end_loop)                                     \
    ALSO(0x004894, game_mode_to_splash_004894, game_mode_to_splash) \
    X(0x00489C, bonus_bg_maps)
GAME_ROUTINES(BONUS_STAGE_MODE_ROUTINES)

#define BONUS_STAGE_RESULTS_SCREEN_ROUTINES(X, ALSO) \
    X(0x0047D4, bonus_results)                       \
    X(0x00485C, bonus_results_loop)
GAME_ROUTINES(BONUS_STAGE_RESULTS_SCREEN_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bonus_mode_rows[] = {
    GAME_ROWS(BONUS_STAGE_MODE_ROUTINES)             // set-up, loop, closing fade, background maps
    GAME_ROWS(BONUS_STAGE_RESULTS_SCREEN_ROUTINES)   // results set-up and loop
};
