// scripted_block.h — the scripted block.
//
// Scripted block (scripted_block.cpp): a 192 x 48 solid block that repeats a four-step
//   script from the ROM image: each step pauses 6 frames, then moves at the step's speeds
//   for its frame count. Solid only while drawn; kept or deleted by its placed x.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t block_home_x = 0x32;         // word: the range test's x
inline constexpr std::uint32_t block_step_frames = 0x34;    // word: moves left in this step
inline constexpr std::uint32_t block_step_index = 0x38;     // byte: next entry, read & $18
inline constexpr std::uint32_t block_step_delay = 0x3A;     // word: pause counter
inline constexpr std::uint32_t block_routines = 0x016538;   // 2 word offsets
inline constexpr std::uint32_t block_script = 0x016608;     // 4 entries of 8 bytes
inline constexpr std::uint32_t block_map = 0x016628;
inline constexpr std::uint16_t block_tile_base = 0x42F0;
inline constexpr std::uint8_t block_entry_mask = 0x18;
inline constexpr std::uint16_t block_pause = 7;

#define PLATFORMS_SCRIPTED_BLOCK_ROUTINES(X, ALSO) \
    X(0x01652A, obj_scripted_block)                \
    X(0x01653C, obj_scripted_block_init)           \
    X(0x016576, obj_scripted_block_run)            \
    X(0x0165DE, obj_scripted_block_next_step)
GAME_ROUTINES(PLATFORMS_SCRIPTED_BLOCK_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry scripted_block_rows[] = {GAME_ROWS(PLATFORMS_SCRIPTED_BLOCK_ROUTINES)};
