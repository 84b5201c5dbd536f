// maze_renderer.h — the bonus stage's maze renderer: every frame the cells around the
// player become sprites at their positions turned by the stage's angle, so that the maze
// turns about the player at the centre of the screen.
//
// Renderer (bonus_render, maze_renderer.cpp): called right after sprites_build_table,
//   whose D5.b (sprites written) and A2 (next free entry) it continues from. It updates
//   the cell types, runs the cell animations, turns the offsets of a 16 x 16 window of
//   cells (bonus_cell_positions, incremental rotation: four products a row, two sums a
//   cell), and appends the pieces of every cell whose turned point lies within 16 pixels
//   of the screen, cell by cell in grid order; then it stores sprite_count and ends the
//   sprite list. So every object is drawn in front of every cell. At most 80 sprites in
//   all: sprites_write_pieces drops what does not fit, and the cell loop still runs on.
// Cell types (bonus_update_cell_types): the frame of values 1-36 follows the angle (16
//   frames a quarter turn); values $3A, $27/$29/$2A/$2C/$3B-$40 and $2D-$30 show the
//   frames of the shared counters 1, 2 and 3, stepped here with the stage's own reloads;
//   32 of the values 1-36 take their art word from a window of bonus_art_cycle_table
//   that counter 0 moves one word back every 8 frames.
// Hook points: bonus_render_cells_addr before the cells are drawn (non-zero: no cells),
//   bonus_render_exit_addr and bonus_render_exit2_addr at its two ends.
// Not here: the grid and the cell-type table's set-up, the cell animations themselves
//   (cell_animations.h), the stage player that moves the camera and the angle.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Game RAM ---------------------------------------------------------------------------------

// 256 {word x, word y} turned offsets of the window's cells, entry 16 row + column; written
// and read within one call.
inline constexpr std::uint32_t bonus_cell_positions = 0xFF8000;

// ---- ROM tables (the user's image) ------------------------------------------------------------

// 4 groups of 16 art words, 32 bytes a group; group g serves the values 2 + 9 g to 9 + 9 g.
inline constexpr std::uint32_t bonus_art_cycle_table = 0x01B43A;
inline constexpr std::uint32_t bonus_art_cycle_group_size = 0x20;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint32_t bonus_cell_pixels = 24;        // a cell is 24 x 24 pixels
inline constexpr std::uint32_t bonus_window_cells = 16;       // the window: 16 x 16 cells
inline constexpr std::uint8_t bonus_cell_last_value = 0x4E;   // values above are never drawn
// The unturned offset of window cell (0, 0) from the player, less the camera's remainder.
inline constexpr std::int32_t bonus_window_origin = -180;
// The screen centre in sprite coordinates, and the window of reference points kept (16
// pixels around the 320 x 224 screen).
inline constexpr std::uint16_t bonus_screen_centre_x = 0x120;
inline constexpr std::uint16_t bonus_screen_centre_y = 0xF0;
inline constexpr std::uint16_t bonus_visible_left = 0x70;
inline constexpr std::uint16_t bonus_visible_right = 0x1D0;
inline constexpr std::uint16_t bonus_visible_top = 0x70;
inline constexpr std::uint16_t bonus_visible_bottom = 0x170;

// Cell values whose frame follows the angle: 1-36.
inline constexpr std::uint32_t bonus_turning_cells = 36;
// Counter reloads of the bonus stage (a step every reload + 1 frames).
inline constexpr std::uint8_t bonus_sync_reload = 7;    // counters 0, 1 and 2
inline constexpr std::uint8_t bonus_sync3_reload = 4;   // counter 3

// ---- Routines ---------------------------------------------------------------------------------

#define BONUS_STAGE_MAZE_RENDERER_ROUTINES(X, ALSO) \
    X(0x01B14E, bonus_render)                       \
    X(0x01B290, bonus_update_cell_types)
GAME_ROUTINES(BONUS_STAGE_MAZE_RENDERER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bonus_maze_renderer_rows[] = {
    GAME_ROWS(BONUS_STAGE_MAZE_RENDERER_ROUTINES)   // maze renderer and cell-type update
};
