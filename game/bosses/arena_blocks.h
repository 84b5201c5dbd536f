// arena_blocks.h — the fifth boss's arena blocks, type $76 (arena_blocks.cpp).
//
// The record that the level event makes becomes block 0 and makes blocks 1-9: a row of
// ten solid blocks at y $0582, x $2C10 to $2D30, 32 pixels apart. A block rests (and is
// solid) while its mode byte equals its number. The fifth boss takes one by writing
// itself as the carrier and the mode $FF: the block then hangs $2C below the carrier
// (a carrier that runs later in the frame is met by its yvel >> 8) and is not solid.
// Any other mode, or a carrier whose touch_count has run out, breaks the block into four
// pieces (sound $CB) that fall until they are no longer drawn.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t arena_blocks_index = 0x28;     // byte: block number 0-9
inline constexpr std::uint32_t arena_blocks_mode = 0x29;      // byte: index rest, $FF carried
inline constexpr std::uint32_t arena_blocks_carrier = 0x34;   // long: the carrying object

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t arena_blocks_routine_table = 0x0196A0;   // 3 word offsets
inline constexpr std::uint32_t arena_blocks_piece_speeds = 0x0197DE;    // 4 x {xvel, yvel}
inline constexpr std::uint32_t arena_blocks_piece_offsets = 0x0197EE;   // 4 x {dx, dy}
inline constexpr std::uint32_t arena_blocks_map = 0x0197FE;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t arena_blocks_tile_base = 0x4000;
inline constexpr std::uint16_t arena_blocks_first_x = 0x2C10;
inline constexpr std::uint16_t arena_blocks_row_y = 0x0582;
inline constexpr std::uint16_t arena_blocks_spacing = 0x20;
inline constexpr std::uint16_t arena_blocks_count = 10;
inline constexpr std::uint16_t arena_blocks_number_step = 0x101;   // index and mode words
inline constexpr std::uint8_t arena_blocks_half = 0x10;            // width and height
inline constexpr std::uint8_t arena_blocks_piece_half = 8;
inline constexpr std::uint16_t arena_blocks_carry_dy = 0x2C;
inline constexpr std::uint16_t arena_blocks_pieces = 4;

// ---- Routines ---------------------------------------------------------------------------------

// The set-up's return is the bare return game_shared_rts_019702, the display and delete exits the
// stubs obj_goto_display_a_01975C and obj_goto_delete_019774.
#define BOSSES_ARENA_BLOCKS_ROUTINES(X, ALSO) \
    X(0x019692, obj_boss_arena_blocks)        \
    X(0x0196A6, arena_blocks_init)            \
    X(0x0196B2, arena_blocks_init_next)       \
    X(0x0196BA, arena_blocks_init_block)      \
    X(0x019704, arena_blocks_update)          \
    X(0x019746, arena_blocks_solid)           \
    X(0x019762, arena_blocks_piece)           \
    X(0x01977A, arena_blocks_break)           \
    X(0x01979C, arena_blocks_break_next)      \
    X(0x0197A4, arena_blocks_break_piece)     \
    X(0x0197D4, arena_blocks_break_sound)
GAME_ROUTINES(BOSSES_ARENA_BLOCKS_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry arena_blocks_rows[] = {
    GAME_ROWS(BOSSES_ARENA_BLOCKS_ROUTINES)   // the fifth boss's arena blocks and their pieces
};
