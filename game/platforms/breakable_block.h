// breakable_block.h — the breakable block.
//
// Breakable block (breakable_block.cpp): a solid block; a player landing on it (or
//   standing on it) rolled up breaks it into four fragments that fall out of view, and
//   bounces off it at -$300, still rolled. The break scores chain points as destroying
//   an enemy does, with a points popup; the chain survives the landing on the block.
//   The variant is the whole block's mapping frame.
//
// A fragment that its routine deletes returns to the main routine, which passes the
// cleared slot on to obj_display_or_despawn (it queues or deletes an empty record).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t bblock_anim_before = 0x32;   // byte: the player's anim_id before

// this frame's solid contact
inline constexpr std::uint32_t bblock_chain_before = 0x34;          // word: chain_counter before it
inline constexpr std::uint32_t bblock_routines = 0x00FCA4;          // 3 word offsets
inline constexpr std::uint32_t bblock_fragment_speeds = 0x00FDBC;   // 4 pairs of words
inline constexpr std::uint32_t bblock_points = 0x00FDCC;            // 4 words: chain steps 0-6
inline constexpr std::uint32_t bblock_map = 0x00FDD4;
inline constexpr std::uint16_t bblock_tile_base = 0x42B8;
inline constexpr std::uint8_t bblock_frame_broken = 1;   // the frame whose pieces fly apart
inline constexpr std::uint16_t bblock_fragment_gravity = 0x38;
inline constexpr std::uint16_t bblock_bounce_yvel = 0xFD00;   // -$300
inline constexpr std::uint16_t bblock_chain_step_last = 6;    // steps from here take the 4th value
inline constexpr std::uint16_t bblock_chain_max = 0x20;       // from here on: 1000 points
inline constexpr std::uint16_t bblock_points_max = 1000;
inline constexpr std::uint8_t bblock_popup_frame_max = 10;   // popup frame 5, doubled
inline constexpr std::uint8_t bblock_player_routine = 2;     // the player's control routine

// Breakable block; fragments use routine 4.
#define PLATFORMS_BREAKABLE_BLOCK_ROUTINES(X, ALSO) \
    X(0x00FC92, obj_breakable_block)                \
    X(0x00FCAA, obj_breakable_block_init)           \
    X(0x00FCD4, obj_breakable_block_solid)          \
    X(0x00FDA4, obj_breakable_block_fragment)
GAME_ROUTINES(PLATFORMS_BREAKABLE_BLOCK_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry breakable_block_rows[] = {GAME_ROWS(PLATFORMS_BREAKABLE_BLOCK_ROUTINES)};
