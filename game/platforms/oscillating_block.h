// oscillating_block.h — the oscillating block.
//
// Oscillating block (oscillating_block.cpp): a solid block that stands still, bobs with
//   oscillator 5, waits for the player within $90 pixels and then falls to the floor,
//   or sways with oscillator 4 after landing on a high-numbered floor block. It moves
//   and is solid only after a frame in which it was drawn.
//
// Overrun kept (it stays in the cartridge image): an oscillating block of movement type 5
// to 7 reads its offset from the code after the movement table and calls there.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t osc_block_base_y = 0x30;         // word
inline constexpr std::uint32_t osc_block_routines = 0x00E7DE;   // 2 word offsets
inline constexpr std::uint32_t osc_block_moves = 0x00E870;      // 5 word offsets
inline constexpr std::uint32_t osc_block_map = 0x00E904;
inline constexpr std::uint16_t osc_block_tile_base = 0x4000;
inline constexpr std::uint16_t osc_block_sway_blocks = 0x2E8;   // landing block number from which

// the block sways
inline constexpr std::uint8_t osc_block_type_fall = 3;
inline constexpr std::uint8_t osc_block_type_sway = 4;

// Oscillating block; the still type is the bare return $00E87A (system/startup.h).
#define PLATFORMS_OSC_BLOCK_ROUTINES(X, ALSO) \
    X(0x00E7D0, obj_oscillating_block)        \
    X(0x00E7E2, obj_oscillating_block_init)   \
    X(0x00E81E, obj_oscillating_block_update) \
    X(0x00E87C, obj_oscillating_block_wait)   \
    X(0x00E894, obj_oscillating_block_bob)    \
    X(0x00E8B4, obj_oscillating_block_fall)   \
    X(0x00E8F0, obj_oscillating_block_sway)
GAME_ROUTINES(PLATFORMS_OSC_BLOCK_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry oscillating_block_rows[] = {GAME_ROWS(PLATFORMS_OSC_BLOCK_ROUTINES)};
