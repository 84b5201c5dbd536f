// camera.h — the camera and the plane drawing of levels: CameraState, the level start's
// camera set-up, the camera follow, the background layer movers, the scroll update and the
// zones' deformation, the block lookup and plane writers, the V-blank redraw of new rows
// and columns, the full-plane draw and the level data load.
//
// State: CameraState ($FFF700-$FFF75F): camera and background layer positions (16.16
//   longs, the pixel word first), the limits, the frame's movement, the 16-pixel phase
//   bytes and the redraw bytes. The level load clears $FFF700-$FFF7FF before
//   cam_level_init, so what it does not set starts at 0.
// Level start (camera_init.cpp): cam_level_init loads the act's limits, places the
//   player (start table, checkpoint or credits table), puts the camera 160 px left of
//   and 96 px above the player within the right and bottom limits, and sets the
//   background layers through the zone's set-up routine.
// Camera follow (camera_follow.cpp): once a frame the camera moves after the player
//   within the limits, records camera_dx / camera_dy (1/256 px) and sets a redraw_fg bit
//   each time its pixel position crosses a 16-pixel line (bit 4 meets the phase byte,
//   which then toggles; the side comes from the sign of the move).
// Layer movers (layer_move.cpp): the same phase test for background layers 1 and 2.
// Scroll update (scroll_update.cpp): clears the redraw words, follows, runs the level
//   events, copies the scroll words for the V-blank and jumps to the zone's deformation
//   routine (deform.cpp), which moves the layers and fills the 224 lines of
//   hscroll_buffer.
// Plane writers (plane_write.cpp): a layer context in registers (A3 position record,
//   A4 layout base, D2 plane command bits, D4/D5 y/x offsets, D6 count - 1, D7 one cell
//   row, A5/A6 the VDP ports) turns layout, chunk and block words into VDP writes.
// V-blank redraw (plane_redraw.cpp): the strips the redraw bits ask for, from
//   CameraSnapshot in levels and from the live bytes on the title screen; widened by
//   ws_extra_width (widescreen/extra_width.h), as is the full draw.
// Full draw and load (plane_full.cpp): both planes whole; block, chunk and layout data
//   into work RAM from the zone's ZoneHeader and the LayoutIndex.
// Rows: camera_rows, one per 68000 entry of the lists below.
// Every table is read through the bus from the user's image; its contents are the image's.
// Not here: level events and animated art.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // redraw_block, bg_split_y, layout_rows, layout_background, ...
#include "routines.h"

// ---- CameraState ----------------------------------------------------------------------------

inline constexpr std::uint32_t bound_target_left = 0xFFF720;    // word: written, never read
inline constexpr std::uint32_t bound_target_right = 0xFFF722;   // word: written, never read
inline constexpr std::uint32_t bound_target_top = 0xFFF724;     // word: written, never read
inline constexpr std::uint32_t bound_entry_first = 0xFFF730;    // word: entry's +0, never read
inline constexpr std::uint32_t bound_left_plus = 0xFFF732;      // word: bound_left + $240
inline constexpr std::uint16_t bound_left_plus_add = 0x240;
inline constexpr std::uint32_t camera_dx = 0xFFF73A;       // word: x movement, 1/256 px
inline constexpr std::uint32_t camera_dy = 0xFFF73C;       // word: y movement, 1/256 px
inline constexpr std::uint32_t cam_cleared_0 = 0xFFF740;   // byte: cleared, never read
inline constexpr std::uint32_t cam_cleared_1 = 0xFFF741;   // byte: cleared, never read
inline constexpr std::uint32_t cam_cleared_2 = 0xFFF746;   // byte: cleared, never read
inline constexpr std::uint32_t cam_cleared_3 = 0xFFF748;   // byte: cleared, never read
inline constexpr std::uint32_t fg_x_phase = 0xFFF74A;      // byte: with fg_y_phase one word
inline constexpr std::uint32_t fg_y_phase = 0xFFF74B;      // byte
inline constexpr std::uint16_t fg_phases_start = 0x1010;
inline constexpr std::uint32_t bg1_x_phase = 0xFFF74C;          // byte
inline constexpr std::uint32_t bg1_y_phase = 0xFFF74D;          // byte
inline constexpr std::uint32_t bg2_x_phase = 0xFFF74E;          // byte
inline constexpr std::uint32_t redraw_bg1 = redraw_block + 2;   // byte
inline constexpr std::uint32_t redraw_bg2 = redraw_block + 4;   // byte
inline constexpr std::uint32_t redraw_bg3 = redraw_block + 6;   // byte: cleared, never used

// Outside the block: the zone's constants that cam_level_init copies.
inline constexpr std::uint32_t bg_zone_params = bg_split_y;   // 8 bytes, first word bg_split_y

inline constexpr std::uint16_t cam_player_screen_x = 160;   // the player's start screen x
inline constexpr std::uint16_t cam_player_screen_y = 96;    // ... and y

// ROM tables of the level start.
// cam_bounds_entry: 12 bytes at zone x 48 + (act & 3) x 12: first word, left, right, top,
// bottom, cam_y_offset.
inline constexpr std::uint32_t cam_bounds_table = 0x005F1C;
inline constexpr std::uint32_t cam_bounds_entry_size = 12;
// cam_start_entry: x, y words; the credits demos' table by credits_index - 1, the acts'
// by zone x 16 + (act & 3) x 4.
inline constexpr std::uint32_t cam_credits_start_table = 0x00606C;
inline constexpr std::uint32_t cam_start_table = 0x006112;
inline constexpr std::uint32_t special_chunk_table = 0x006182;   // 4 bytes per zone
inline constexpr std::uint32_t bg_params_table = 0x0061B4;       // 8 bytes per zone
inline constexpr std::uint32_t bg_init_table = 0x006216;         // 7 words: offsets from here
inline constexpr std::uint16_t bg_init_fixed_y = 30;

// ---- Routines ---------------------------------------------------------------------------------

// The level start's camera set-up, its labels, and the zones' background set-ups (the
// zone-2 entry is the shared bare return game_shared_rts_006230).
#define CAMERA_INIT_ROUTINES(X, ALSO)     \
    X(0x005EBE, cam_level_init)           \
    X(0x00608C, cam_init_start_pos)       \
    X(0x0060A2, cam_init_start_table)     \
    X(0x0060C0, cam_init_place_player)    \
    X(0x0060D0, cam_init_camera_x)        \
    X(0x0060D8, cam_init_clamp_right)     \
    X(0x0060E2, cam_init_camera_y)        \
    X(0x0060EE, cam_init_clamp_bottom)    \
    X(0x0060F8, cam_init_finish)          \
    X(0x00619E, cam_load_bg_params)       \
    X(0x0061EC, cam_init_bg_layers)       \
    X(0x006224, bg_init_zone_deform)      \
    X(0x006228, bg_init_half)             \
    X(0x006232, bg_init_half_plus)        \
    X(0x00623E, bg_init_three_sixteenths) \
    X(0x006252, bg_init_eighth)           \
    X(0x00625E, bg_init_fixed)
GAME_ROUTINES(CAMERA_INIT_ROUTINES)

// ---- Plane writers ------------------------------------------------------------------------------

inline constexpr std::uint32_t layout_fg_base = layout_rows;                       // A4: foreground
inline constexpr std::uint32_t layout_bg_base = layout_rows + layout_background;   // A4: background
inline constexpr std::uint16_t plane_a_cmd_bits = 0x4000;                          // D2: plane A, VRAM $C000
inline constexpr std::uint16_t plane_b_cmd_bits = 0x6000;                          // D2: plane B, VRAM $E000
inline constexpr std::uint32_t plane_cell_row_step = 0x00800000;                   // D7: one 128-byte cell row
inline constexpr std::uint16_t block_word_number_mask = 0x03FF;                    // BlockWord bits 0-9
inline constexpr std::uint8_t block_word_byte_xflip = 3;                           // bit 11, in the word's high byte
inline constexpr std::uint8_t block_word_byte_yflip = 4;                           // bit 12, in the word's high byte
inline constexpr std::uint32_t tile_pair_xflip = 0x08000800;                       // flips two tile words
inline constexpr std::uint32_t tile_pair_yflip = 0x10001000;
inline constexpr std::uint32_t tile_pair_xyflip = 0x18001800;

// Block lookup, cell commands and the writers of a block, a row and a column.
#define CAMERA_PLANE_ROUTINES(X, ALSO)   \
    X(0x006ADA, plane_draw_row)          \
    X(0x006B04, plane_draw_column_full)  \
    X(0x006B06, plane_draw_column)       \
    X(0x006B32, plane_draw_block)        \
    X(0x006B4E, plane_draw_block_xflip)  \
    X(0x006B6E, plane_draw_block_yflip)  \
    X(0x006B90, plane_draw_block_xyflip) \
    X(0x006BD6, plane_find_block)        \
    X(0x006C20, plane_vram_cmd)          \
    X(0x006C3C, plane_vram_cmd_b)
GAME_ROUTINES(CAMERA_PLANE_ROUTINES)

// ---- Full-plane draw and level data load ---------------------------------------------------

inline constexpr std::uint16_t plane_full_rows = 16;     // block rows of a plane
inline constexpr std::uint16_t plane_full_blocks = 32;   // blocks of a plane row
inline constexpr std::int16_t plane_full_top = -16;      // the first row's y offset

// ZoneHeader: 16 bytes per zone. +4 long: top byte the second cue list, the whole long the
// blocks' PackedTilemap source; +8 long: the chunks' PackedBytes source; +12 word read and
// dropped; +15 byte: the palette id.
inline constexpr std::uint32_t zone_header_table = 0x01D5A2;
inline constexpr std::uint32_t zone_header_size = 16;
inline constexpr std::uint32_t zone_header_blocks = 4;
inline constexpr std::uint32_t zone_header_chunks = 8;
inline constexpr std::uint32_t zone_header_palette = 15;
// Zone:act words whose palette is fixed here, whatever the ZoneHeader says.
inline constexpr std::uint16_t zone_act_palette_c = 0x0103;
inline constexpr std::uint16_t zone_act_palette_e_first = 0x0501;
inline constexpr std::uint16_t zone_act_palette_e_second = 0x0502;
inline constexpr std::uint8_t palette_id_c = 0x0C;
inline constexpr std::uint8_t palette_id_e = 0x0E;

// LayoutIndex: signed word offsets from the table, at zone x 24 + (act & 3) x 6 + layer x
// 2 (0 foreground, 2 background). LayoutData: W - 1, H - 1 bytes, then the rows.
inline constexpr std::uint32_t layout_index = 0x068BD6;
inline constexpr std::uint32_t layout_rows_longs = 0x200;   // 16 rows of 128 bytes, cleared
inline constexpr std::uint32_t layout_rows_end = layout_rows + layout_rows_longs * 4;

// Whether a layout byte written at `addr` lands inside the 16 cleared rows; a layout that
// reaches further is cut off there (the game would go on into display_queue).
constexpr bool layout_dest_in_rows(std::uint32_t addr) {
    const std::uint32_t a = addr & 0xFFFFFF;
    return a >= layout_rows && a < layout_rows_end;
}

#define CAMERA_FULL_ROUTINES(X, ALSO)    \
    X(0x006C58, plane_draw_full)         \
    X(0x006C7E, plane_draw_full_one)     \
    X(0x006CA6, level_load_data)         \
    X(0x006D12, level_load_layout)       \
    X(0x006D1C, level_layout_clear_loop) \
    X(0x006D32, level_layout_load_layer) \
    X(0x006D58, level_layout_copy_row)   \
    X(0x006D5C, level_layout_copy_bytes)
GAME_ROUTINES(CAMERA_FULL_ROUTINES)

// ---- Camera follow ---------------------------------------------------------------------------

inline constexpr std::uint16_t cam_x_window_left = 144;   // the player's screen x: 144-159 rests
inline constexpr std::uint16_t cam_x_window_width = 16;
inline constexpr std::uint16_t cam_x_step_max = 16;   // rightward catch-up per frame
inline constexpr std::uint8_t phase_bit = 0x10;       // bit 4 of a position, the phase bytes' value
inline constexpr std::uint8_t redraw_top = 0;         // redraw byte bits
inline constexpr std::uint8_t redraw_bottom = 1;
inline constexpr std::uint8_t redraw_left = 2;
inline constexpr std::uint8_t redraw_right = 3;
inline constexpr std::uint16_t cam_y_air_half_band = 32;   // in the air: rest within +-32 px
inline constexpr std::uint16_t cam_y_air_band = 64;
inline constexpr std::uint16_t cam_y_offset_normal = 96;   // not looking up or down
inline constexpr std::uint16_t cam_y_fast_inertia = 0x800;
inline constexpr std::uint16_t cam_y_speed_fast = 0x1000;    // 16 px a frame (1/256 px)
inline constexpr std::uint16_t cam_y_speed_ground = 0x600;   // 6 px
inline constexpr std::uint16_t cam_y_speed_slow = 0x200;     // 2 px
inline constexpr std::int16_t cam_y_wrap_top = -0x100;       // at or above: the level wraps
inline constexpr std::uint16_t cam_y_wrap_height = 0x800;    // the level's wrapped height
inline constexpr std::uint16_t cam_y_wrap_mask = 0x7FF;
inline constexpr std::uint16_t bg1_y_wrap_mask = 0x3FF;

// The horizontal follow, its window decision, steps and clamps; the vertical follow. The
// left column bit's shared return is game_shared_rts_0065B0 (system/startup.h).
#define CAMERA_FOLLOW_ROUTINES(X, ALSO) \
    X(0x00657E, cam_follow_x)           \
    X(0x0065AA, cam_redraw_right)       \
    X(0x0065B2, cam_x_decide)           \
    X(0x0065CC, cam_x_step_right)       \
    X(0x0065D6, cam_x_clamp_right)      \
    X(0x0065E4, cam_x_apply)            \
    X(0x0065F6, cam_x_step_left)        \
    X(0x006616, cam_follow_y)           \
    X(0x00662A, cam_y_decide)
GAME_ROUTINES(CAMERA_FOLLOW_ROUTINES)

// ---- Background layer movers ---------------------------------------------------------------

// Layer 1 by D4 (x) and D5 (y), 16.16; the same without the column bits; layer 1's y word
// set from D0.w; layer 2's x by half of camera_dx.
#define CAMERA_LAYER_ROUTINES(X, ALSO) \
    X(0x006768, bg_move_layers)        \
    X(0x0067D2, bg_move_layers_rows)   \
    X(0x006814, bg1_set_y)             \
    X(0x006844, bg2_move_half_dx)
GAME_ROUTINES(CAMERA_LAYER_ROUTINES)

// ---- Scroll update -------------------------------------------------------------------------

// Copies of the frame's scroll words (with vscroll_fg / vscroll_bg and hscroll_fg_base /
// hscroll_bg_base of system/); only the V-blank reads the vertical pair.
inline constexpr std::uint32_t bg3_y_copy = 0xFFF61E;   // word
inline constexpr std::uint32_t bg3_x_copy = 0xFFF620;   // word

// deform_zone_table: 7 signed words, zone z's deformation routine at the table + word z.
inline constexpr std::uint32_t deform_zone_table = 0x0062DE;

#define CAMERA_SCROLL_ROUTINES(X, ALSO) X(0x006286, scroll_update)
GAME_ROUTINES(CAMERA_SCROLL_ROUTINES)

// ---- Zone deformation ------------------------------------------------------------------------

inline constexpr std::uint16_t hscroll_lines = 224;   // lines the V-blank sends
// Zone 3's 68 band values (plane B scroll words, already negated), rows 8-9 of layout_rows.
inline constexpr std::uint32_t deform_bands = 0xFFA800;

// Zone 0: plane B rows 0-111 from layer 1, 112-151 from layer 2, then a ramp.
inline constexpr std::uint16_t deform_0_v_base = 38;         // V = 38 - (camera y & $7FF) / 32
inline constexpr std::uint16_t deform_0_band_a_rows = 112;   // band A: 112 - V lines
inline constexpr std::uint16_t deform_0_band_b_lines = 40;
inline constexpr std::uint16_t deform_0_band_c_lines = 72;   // band C: 72 + V lines
inline constexpr std::uint16_t deform_0_ramp_divisor = 104;
inline constexpr std::int16_t deform_0_ramp_offset = -0x200;   // the ramp's end: camera x - 512
// Zone 2: plane B's y from the camera y below line 456.
inline constexpr std::uint16_t deform_2_height_base = 0x200;
inline constexpr std::uint16_t deform_2_height_line = 0x1C8;
// Zone 3: 16-line bands from plane B row 192; the band values of deform_zone_3_bands.
inline constexpr std::uint16_t deform_3_band_top = 0xC0;
inline constexpr std::uint16_t deform_3_band_mask = 0x3F0;
inline constexpr std::uint16_t deform_3_full_bands = 15;   // after the partial first band
inline constexpr std::uint16_t deform_3_ramp_divisor = 28;
inline constexpr std::uint16_t deform_3_ramp_bands = 28;
inline constexpr std::uint16_t deform_3_eighth_bands = 5;
inline constexpr std::uint16_t deform_3_quarter_bands = 5;
inline constexpr std::uint16_t deform_3_half_bands = 30;

// The zones' routines; zone 3's band run is one unrolled loop: deform_band_run loads the
// next band word and the 16 stores after it are entries of their own (the first band
// enters part-way).
#define CAMERA_DEFORM_ROUTINES(X, ALSO) \
    X(0x0062EC, deform_zone_0)          \
    X(0x006304, deform_zone_0_lines)    \
    X(0x006396, deform_zone_1)          \
    X(0x0063D6, deform_zone_2)          \
    X(0x00642E, deform_zone_3)          \
    X(0x006480, deform_band_run)        \
    X(0x006482, deform_band_line_1)     \
    X(0x006484, deform_band_line_2)     \
    X(0x006486, deform_band_line_3)     \
    X(0x006488, deform_band_line_4)     \
    X(0x00648A, deform_band_line_5)     \
    X(0x00648C, deform_band_line_6)     \
    X(0x00648E, deform_band_line_7)     \
    X(0x006490, deform_band_line_8)     \
    X(0x006492, deform_band_line_9)     \
    X(0x006494, deform_band_line_10)    \
    X(0x006496, deform_band_line_11)    \
    X(0x006498, deform_band_line_12)    \
    X(0x00649A, deform_band_line_13)    \
    X(0x00649C, deform_band_line_14)    \
    X(0x00649E, deform_band_line_15)    \
    X(0x0064A0, deform_band_line_16)    \
    X(0x0064A8, deform_zone_3_bands)    \
    X(0x006506, deform_zone_4)          \
    X(0x006544, deform_zone_5)
GAME_ROUTINES(CAMERA_DEFORM_ROUTINES)

// ---- V-blank plane redraw --------------------------------------------------------------------

// CameraSnapshot's copies of the redraw bytes, taken by the level V-blank.
inline constexpr std::uint32_t snap_redraw_fg = camera_snapshot_redraw;
inline constexpr std::uint32_t snap_redraw_bg1 = camera_snapshot_redraw + 2;
inline constexpr std::uint32_t snap_redraw_bg2 = camera_snapshot_redraw + 4;
inline constexpr std::uint32_t snap_scrl = camera_snapshot + (scrl - camera_block);
inline constexpr std::uint32_t snap_bg1_x = camera_snapshot + (bg1_x - camera_block);
inline constexpr std::uint32_t snap_bg2_x = camera_snapshot + (bg2_x - camera_block);
static_assert(snap_bg2_x == camera_snapshot_of(bg2_x));

inline constexpr std::int16_t strip_above = -16;         // D4 / D5 of the strip before the screen
inline constexpr std::uint16_t strip_below = 0xE0;       // D4 of the row below a 224-line screen
inline constexpr std::uint16_t strip_right = 0x140;      // D5 of the column right of 320 px
inline constexpr std::uint16_t strip_y_mask = 0xFFF0;    // a layer y's 16-px row
inline constexpr std::uint16_t layer_2_min_x = 16;       // layer 2's left column from x 16
inline constexpr std::uint16_t layer_2_max_rows = 14;    // layer 2 draws 14 - n + 1 blocks
inline constexpr std::uint16_t band_column_top = 0xD0;   // plane_redraw_band's start y
inline constexpr std::uint8_t row_screen_blocks = 22;    // a screen row unwidened

#define CAMERA_REDRAW_ROUTINES(X, ALSO) \
    X(0x006886, plane_draw_bg)          \
    X(0x0068B2, plane_draw_update)      \
    X(0x006954, plane_redraw_bg1)       \
    X(0x0069F4, plane_redraw_bg2)       \
    X(0x006A82, plane_redraw_band)      \
    X(0x006AD8, plane_draw_row_screen)
GAME_ROUTINES(CAMERA_REDRAW_ROUTINES)

inline constexpr DispatchEntry camera_rows[] = {
    GAME_ROWS(CAMERA_INIT_ROUTINES)     // level start: limits, start position, layers
    GAME_ROWS(CAMERA_PLANE_ROUTINES)    // block lookup and plane writers
    GAME_ROWS(CAMERA_FULL_ROUTINES)     // full-plane draw and level data load
    GAME_ROWS(CAMERA_FOLLOW_ROUTINES)   // camera follow
    GAME_ROWS(CAMERA_LAYER_ROUTINES)    // background layer movers
    GAME_ROWS(CAMERA_SCROLL_ROUTINES)   // scroll update
    GAME_ROWS(CAMERA_DEFORM_ROUTINES)   // zone deformation
    GAME_ROWS(CAMERA_REDRAW_ROUTINES)   // V-blank plane redraw
};
