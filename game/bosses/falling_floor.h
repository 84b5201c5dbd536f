// falling_floor.h — the sixth boss's falling floor row, type $83 (falling_floor.cpp).
//
// The record that the level event makes becomes the controller: it makes eight blocks
// (centres x $2010 to $20F0, 32 pixels apart, y $05D0) and is the solid floor for all of them.
// When the sixth boss writes the signal $474F into it, it passes the signal on to one
// block after another from the left, every 18 or 19 frames, shrinking its solid area by
// one block each time; after the eighth it takes the player off itself and is deleted.
// A signalled block breaks into four pieces (sound $CB) that fall until no longer drawn.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t floor_row_signal = 0x28;   // word: $474F releases / breaks up
inline constexpr std::uint32_t floor_row_slots = 0x30;    // 8 words: low words of the blocks

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t floor_row_routine_table = 0x019B6E;   // 6 word offsets
inline constexpr std::uint32_t floor_row_piece_speeds = 0x019CFA;    // 4 yvel words
inline constexpr std::uint32_t floor_row_piece_offsets = 0x019D02;   // 4 x {dx, dy}
inline constexpr std::uint32_t floor_row_map = 0x019D12;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t floor_row_go = 0x474F;   // "GO"
inline constexpr std::uint16_t floor_row_centre_x = 0x2080;
inline constexpr std::uint16_t floor_row_right_x = 0x2100;
inline constexpr std::uint16_t floor_row_first_x = 0x2010;
inline constexpr std::uint16_t floor_row_y = 0x05D0;
inline constexpr std::uint16_t floor_row_spacing = 0x20;
inline constexpr std::uint16_t floor_row_tile_base = 0x4518;
inline constexpr std::uint8_t floor_row_blocks = 8;
inline constexpr std::uint8_t floor_row_half_width = 0x80;
inline constexpr std::uint8_t floor_row_block_half = 0x10;
inline constexpr std::uint8_t floor_row_piece_half = 8;
inline constexpr std::uint8_t floor_row_release_step = 14;   // timer decrement per frame
inline constexpr std::uint8_t floor_row_routine_block = 8;
inline constexpr std::uint16_t floor_row_pieces = 4;
inline constexpr std::uint16_t sound_floor_row_break = 0xCB;

// ---- Routines ---------------------------------------------------------------------------------

// The delete exit is the stub obj_goto_delete_01982C.
#define BOSSES_FALLING_FLOOR_ROUTINES(X, ALSO) \
    X(0x019B60, obj_falling_floor_row)         \
    X(0x019B7A, floor_row_init)                \
    X(0x019BAA, floor_row_init_block)          \
    X(0x019BF6, floor_row_init_done)           \
    X(0x019BFC, floor_row_wait)                \
    X(0x019C0C, floor_row_solid)               \
    X(0x019C36, floor_row_release)             \
    X(0x019C60, floor_row_release_exit)        \
    X(0x019C62, floor_row_finish)              \
    X(0x019C72, floor_row_block)               \
    X(0x019C80, floor_row_piece)               \
    X(0x019C94, floor_row_break)               \
    X(0x019CB6, floor_row_break_next)          \
    X(0x019CBE, floor_row_break_piece)         \
    X(0x019CEA, floor_row_break_sound)
GAME_ROUTINES(BOSSES_FALLING_FLOOR_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry falling_floor_rows[] = {
    GAME_ROWS(BOSSES_FALLING_FLOOR_ROUTINES)   // the sixth boss's falling floor row and its pieces
};
