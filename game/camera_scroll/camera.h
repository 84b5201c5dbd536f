// camera.h — the camera and the plane drawing of levels: CameraState, the level start's
// camera set-up, the block lookup and plane writers, the full-plane draw and the level
// data load.
//
// State: CameraState ($FFF700-$FFF75F): camera and background layer positions (16.16
//   longs, the pixel word first), the limits, the frame's movement, the 16-pixel phase
//   bytes and the redraw bytes. The level load clears $FFF700-$FFF7FF before
//   cam_level_init, so what it does not set starts at 0.
// Level start (camera_init.cpp): cam_level_init loads the act's limits, places the
//   player (start table, checkpoint or credits table), puts the camera 160 px left of
//   and 96 px above the player within the right and bottom limits, and sets the
//   background layers through the zone's set-up routine.
// Plane writers (plane_write.cpp): a layer context in registers (A3 position record,
//   A4 layout base, D2 plane command bits, D4/D5 y/x offsets, D6 count - 1, D7 one cell
//   row, A5/A6 the VDP ports) turns layout, chunk and block words into VDP writes.
// Full draw and load (plane_full.cpp): both planes whole; block, chunk and layout data
//   into work RAM from the zone's ZoneHeader and the LayoutIndex.
// Rows: camera_rows, one per 68000 entry of the lists below.
// Every table is read through the bus from the user's image; its contents are the image's.
// Not here: the camera follow, the scroll update, deformation, the V-blank redraw, level
//   events and animated art.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/obj.h"                 // scrl, camera_y, act, obj0, obj_x, obj_y
#include "palettes_screens/palettes.h"   // pal_load_target
#include "routines.h"
#include "system/services.h"     // port::vdp_data, port::vdp_control
#include "system/startup.h"      // game_shared_rts, locret_006230
#include "system/system_ram.h"   // zone, bg1_x..bg3_y, layout_rows, chunk_buffer, block_buffer
#include "untranslated.h"

// ---- CameraState ----------------------------------------------------------------------------

inline constexpr std::uint32_t bound_target_left = 0xFFF720;     // word: written, never read
inline constexpr std::uint32_t bound_target_right = 0xFFF722;    // word: written, never read
inline constexpr std::uint32_t bound_target_top = 0xFFF724;      // word: written, never read
inline constexpr std::uint32_t bound_target_bottom = 0xFFF726;   // word: bound_bottom eases to it
inline constexpr std::uint32_t bound_left = 0xFFF728;            // word: smallest camera x
inline constexpr std::uint32_t bound_right = 0xFFF72A;           // word: largest camera x
inline constexpr std::uint32_t bound_top = 0xFFF72C;             // word: smallest camera y
inline constexpr std::uint32_t bound_bottom = 0xFFF72E;          // word: largest camera y
inline constexpr std::uint32_t bound_entry_first = 0xFFF730;     // word: entry's +0, never read
inline constexpr std::uint32_t bound_left_plus = 0xFFF732;       // word: bound_left + $240
inline constexpr std::uint16_t bound_left_plus_add = 0x240;
inline constexpr std::uint32_t camera_dx = 0xFFF73A;       // word: x movement, 1/256 px
inline constexpr std::uint32_t camera_dy = 0xFFF73C;       // word: y movement, 1/256 px
inline constexpr std::uint32_t cam_y_offset = 0xFFF73E;    // word: screen y the player is held at
inline constexpr std::uint32_t cam_cleared_0 = 0xFFF740;   // byte: cleared, never read
inline constexpr std::uint32_t cam_cleared_1 = 0xFFF741;   // byte: cleared, never read
inline constexpr std::uint32_t event_routine = 0xFFF742;   // byte: level-event state
inline constexpr std::uint32_t scroll_lock = 0xFFF744;     // byte: non-zero stops scrolling
inline constexpr std::uint32_t cam_cleared_2 = 0xFFF746;   // byte: cleared, never read
inline constexpr std::uint32_t cam_cleared_3 = 0xFFF748;   // byte: cleared, never read
inline constexpr std::uint32_t fg_x_phase = 0xFFF74A;      // byte: with fg_y_phase one word
inline constexpr std::uint32_t fg_y_phase = 0xFFF74B;      // byte
inline constexpr std::uint16_t fg_phases_start = 0x1010;
inline constexpr std::uint32_t bg1_x_phase = 0xFFF74C;     // byte
inline constexpr std::uint32_t bg1_y_phase = 0xFFF74D;     // byte
inline constexpr std::uint32_t bg2_x_phase = 0xFFF74E;     // byte
inline constexpr std::uint32_t redraw_fg = redraw_block;   // byte: bits 0-3 top/bottom/left/right
inline constexpr std::uint32_t redraw_bg1 = redraw_block + 2;    // byte
inline constexpr std::uint32_t redraw_bg2 = redraw_block + 4;    // byte
inline constexpr std::uint32_t redraw_bg3 = redraw_block + 6;    // byte: cleared, never used
inline constexpr std::uint32_t bound_bottom_moving = 0xFFF75C;   // byte

// Outside the block: the zone's constants that cam_level_init copies.
inline constexpr std::uint32_t special_chunk_ids = 0xFFF7AC;   // 4 bytes
inline constexpr std::uint32_t bg_zone_params = bg_split_y;    // 8 bytes, first word bg_split_y

// Level start state of other subsystems.
inline constexpr std::uint32_t checkpoint_number = 0xFFFE30;   // byte: non-zero restores
inline constexpr std::uint32_t demo_mode = 0xFFFFF0;           // word: $8001 a credits demo
inline constexpr std::uint32_t credits_index = 0xFFFFF4;       // word: from 1 in the credits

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
// zone-2 entry is the shared bare return locret_006230).
#define CAMERA_INIT_ROUTINES(X, ALSO)                                                              \
    X(0x005EBE, cam_level_init)                                                                    \
    X(0x00608C, cam_init_start_pos)                                                                \
    X(0x0060A2, cam_init_start_table)                                                              \
    X(0x0060C0, cam_init_place_player)                                                             \
    X(0x0060D0, cam_init_camera_x)                                                                 \
    X(0x0060D8, cam_init_clamp_right)                                                              \
    X(0x0060E2, cam_init_camera_y)                                                                 \
    X(0x0060EE, cam_init_clamp_bottom)                                                             \
    X(0x0060F8, cam_init_finish)                                                                   \
    X(0x00619E, cam_load_bg_params)                                                                \
    X(0x0061EC, cam_init_bg_layers)                                                                \
    X(0x006224, bg_init_zone_deform)                                                               \
    X(0x006228, bg_init_half)                                                                      \
    X(0x006232, bg_init_half_plus)                                                                 \
    X(0x00623E, bg_init_three_sixteenths)                                                          \
    X(0x006252, bg_init_eighth)                                                                    \
    X(0x00625E, bg_init_fixed)
GAME_ROUTINES(CAMERA_INIT_ROUTINES)

// ---- Plane writers ------------------------------------------------------------------------------

inline constexpr std::uint32_t layout_fg_base = layout_rows;                       // A4: foreground
inline constexpr std::uint32_t layout_bg_base = layout_rows + layout_background;   // A4: background
inline constexpr std::uint16_t plane_a_cmd_bits = 0x4000;          // D2: plane A, VRAM $C000
inline constexpr std::uint16_t plane_b_cmd_bits = 0x6000;          // D2: plane B, VRAM $E000
inline constexpr std::uint32_t plane_cell_row_step = 0x00800000;   // D7: one 128-byte cell row
inline constexpr std::uint16_t block_word_number_mask = 0x03FF;    // BlockWord bits 0-9
inline constexpr std::uint8_t block_word_byte_xflip = 3;       // bit 11, in the word's high byte
inline constexpr std::uint8_t block_word_byte_yflip = 4;       // bit 12, in the word's high byte
inline constexpr std::uint32_t tile_pair_xflip = 0x08000800;   // flips two tile words
inline constexpr std::uint32_t tile_pair_yflip = 0x10001000;
inline constexpr std::uint32_t tile_pair_xyflip = 0x18001800;

// Block lookup, cell commands and the writers of a block, a row and a column.
#define CAMERA_PLANE_ROUTINES(X, ALSO)                                                             \
    X(0x006ADA, plane_draw_row)                                                                    \
    X(0x006B04, plane_draw_column_full)                                                            \
    X(0x006B06, plane_draw_column)                                                                 \
    X(0x006B32, plane_draw_block)                                                                  \
    X(0x006B4E, plane_draw_block_xflip)                                                            \
    X(0x006B6E, plane_draw_block_yflip)                                                            \
    X(0x006B90, plane_draw_block_xyflip)                                                           \
    X(0x006BD6, plane_find_block)                                                                  \
    X(0x006C20, plane_vram_cmd)                                                                    \
    X(0x006C3C, plane_vram_cmd_b)
GAME_ROUTINES(CAMERA_PLANE_ROUTINES)

// ---- Full-plane draw and level data load ---------------------------------------------------

// The pixels the widescreen widening adds on each side this frame (0 when it is off): the
// value the host hands the VDP once a frame, before the machine frame runs.
int ws_extra_width();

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

#define CAMERA_FULL_ROUTINES(X, ALSO)                                                              \
    X(0x006C58, plane_draw_full)                                                                   \
    X(0x006C7E, plane_draw_full_one)                                                               \
    X(0x006CA6, level_load_data)                                                                   \
    X(0x006D12, level_load_layout)                                                                 \
    X(0x006D1C, level_layout_clear_loop)                                                           \
    X(0x006D32, level_layout_load_layer)                                                           \
    X(0x006D58, level_layout_copy_row)                                                             \
    X(0x006D5C, level_layout_copy_bytes)
GAME_ROUTINES(CAMERA_FULL_ROUTINES)

inline constexpr DispatchEntry camera_rows[] = {
    GAME_ROWS(CAMERA_INIT_ROUTINES)    // level start: limits, start position, layers
    GAME_ROWS(CAMERA_PLANE_ROUTINES)   // block lookup and plane writers
    GAME_ROWS(CAMERA_FULL_ROUTINES)    // full-plane draw and level data load
};
