// bonus_layout.h — bonus stage: the stage choice, the layout set-up and the cell-type table.
//
// The stage's maze is a grid of 128 x 128 cell bytes in the level's chunk RAM; a stage
// layout (64 x 64 cells, decompressed from the ROM) fills its middle, rows and columns
// 32-95, so that every layout has at least 32 empty cells on each side. Values 1-78 are
// cell types, each with an 8-byte entry of bonus_cell_table:
//   +0 long  mapping address (24 bits; the top byte carries the type's initial frame)
//   +4 word  frame (index into the mapping table)
//   +6 word  art (tile attribute word added to each mapping piece)
// After the table come the 32 cell-animation entries of 8 bytes each:
//   +0 byte  type (0 = free), +1 byte 0, +2 byte timer, +3 byte step,
//   +4 long  cell address in the grid (type 6 keeps the cell's final value in its top byte)
//
// Stage choice (bonus_choose_stage and its branch targets): the first stage at or after
// bonus_stage_number, in cyclic order 0-5, whose special item is not in collected_list
// (all six won: the next one in order anyway); bonus_stage_number ends one past it.
// Set-up (bonus_setup_layout, bonus_copy_layout): slot 0's start position, the grid, the
// cell types and an empty animation list.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // bonus_cell_grid, bonus_cell_grid_size
#include "routines.h"

// ---- Game RAM ---------------------------------------------------------------------------------

// The cell grid (bonus_cell_grid, chunk RAM reused) and the BonusCellType entries by cell
// value (bonus_cell_table; value 0 has none) are named in game_ram.h. The stage layout
// is decompressed over the cell-type table first (64 rows of 64 bytes), then copied into
// the grid before the table overwrites it.
inline constexpr std::uint32_t bonus_grid_longs = 0x4000 / 4;
// Layout cell (0, 0): grid cell (32, 32).
inline constexpr std::uint32_t bonus_grid_layout = bonus_cell_grid + 32 * bonus_cell_grid_size + 32;   // $FF1020
inline constexpr std::uint32_t bonus_layout_side = 64;                                                 // cells
inline constexpr std::uint32_t bonus_cell_type_count = 78;                                             // values 1-78

// Special items won: the stage numbers 0-5 of the items, collected_count of them.
inline constexpr std::uint8_t bonus_stage_count = 6;

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t bonus_layout_table = 0x01B64C;     // 6 longs: PackedTilemap
inline constexpr std::uint32_t bonus_start_table = 0x01B664;      // 6 x {word x, word y}
inline constexpr std::uint32_t bonus_cell_type_defs = 0x01B738;   // 78 x {byte frame, 3-byte map, word art}
inline constexpr std::uint32_t bonus_cell_type_def_size = 6;

// ---- Routines ---------------------------------------------------------------------------------

#define BONUS_STAGE_LAYOUT_ROUTINES(X, ALSO) \
    X(0x01B67C, bonus_choose_stage)          \
    X(0x01B694, bonus_choose_check_list)     \
    X(0x01B6AA, bonus_choose_compare)        \
    X(0x01B6B2, bonus_choose_next_entry)     \
    X(0x01B6B6, bonus_setup_layout)          \
    X(0x01B6E2, bonus_copy_layout)
GAME_ROUTINES(BONUS_STAGE_LAYOUT_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bonus_layout_rows[] = {
    GAME_ROWS(BONUS_STAGE_LAYOUT_ROUTINES)   // stage choice and layout set-up
};
