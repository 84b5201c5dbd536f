// cell_collision.h — the bonus stage's collision against the maze: walls are cells of the
// grid, not terrain, and a proposed position of the stage player is tested against them.
//
// Test (bonus_layout_collision, cell_collision.cpp): D2 = y and D3 = x as 16.16 longs of the
//   proposed position (only the whole-pixel words count; both come back unchanged). The
//   2 x 2 cells whose top-left cell holds the grid pixel (x + $14, y + $44), 12 pixels up and
//   left of the player's centre (x + $20, y + $50), are tested row by row; D5 = -1 and Z
//   clear when one of them is solid, D5 = 0 and Z set when all are passable.
// Classes (bonus_cell_test_solid): 0, $28 and $3A-$4A are passable, every other value solid.
//   Each solid cell found overwrites the player's hit record, so it holds the last solid
//   cell met by the frame's tests; a free test leaves it alone.
// Hit record (the stage player's work bytes): bonus_hit_cell, the solid value (0 = none,
//   cleared by the player at the start of each frame), and bonus_hit_cell_addr, the cell's
//   address + 1 (never cleared). The wall-cell handlers (cell_handlers.h) read it.
// Bumper (bonus_cell_bumper, the first link of the wall-cell chain): value $25 throws the
//   player straight away from the cell's centre with the speed -$700 x (cos, sin) of the
//   angle towards it, sets the in-air bit, starts the bumper animation on the cell when an
//   animation entry is free, and requests sound $B4. Other values go on to the goal link.
// Not here: the player's moves that call the test (its own header), the other cell handlers.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // bonus_cell_grid_size
#include "routines.h"

// ---- The stage player's hit record ------------------------------------------------------------

inline constexpr std::uint32_t bonus_hit_cell = 0x30;        // byte: last solid value, 0 = none
inline constexpr std::uint32_t bonus_hit_cell_addr = 0x32;   // long: that cell's address + 1

// ---- Values -----------------------------------------------------------------------------------

// The grid pixel of the player's centre is (x + bonus_centre_dx, y + bonus_centre_dy); the
// tested block starts 12 pixels up and left of it.
inline constexpr std::uint16_t bonus_centre_dx = 0x20;
inline constexpr std::uint16_t bonus_centre_dy = 0x50;
inline constexpr std::uint16_t bonus_block_dx = 0x14;
inline constexpr std::uint16_t bonus_block_dy = 0x44;
// From the second cell of a row to the first of the next, after the two loads.
inline constexpr std::uint16_t bonus_block_next_row = bonus_cell_grid_size - 2;
// Column bits of a grid offset.
inline constexpr std::uint16_t bonus_grid_column_mask = bonus_cell_grid_size - 1;
inline constexpr std::uint8_t bonus_grid_row_shift = 7;

// Passable values: 0, the extra life, and the range from the ring to the gate trigger.
inline constexpr std::uint8_t bonus_cell_value_life = 0x28;
inline constexpr std::uint8_t bonus_cell_passable_first = 0x3A;   // the ring
inline constexpr std::uint8_t bonus_cell_passable_end = 0x4B;     // first solid value above
inline constexpr std::int16_t bonus_bumper_speed = -0x700;        // times the sine and cosine
inline constexpr std::uint8_t bonus_cellanim_type_bumper = 2;

// ---- Routines ---------------------------------------------------------------------------------

#define BONUS_STAGE_CELL_COLLISION_ROUTINES(X, ALSO) \
    X(0x01BCE8, bonus_layout_collision)              \
    X(0x01BD30, bonus_cell_test_solid)               \
    X(0x01BEAE, bonus_cell_bumper)                   \
    X(0x01BF1C, bonus_cell_bumper_sound)
GAME_ROUTINES(BONUS_STAGE_CELL_COLLISION_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bonus_cell_collision_rows[] = {
    GAME_ROWS(BONUS_STAGE_CELL_COLLISION_ROUTINES)   // maze collision and the bumper cell
};
