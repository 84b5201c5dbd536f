// swing_ball.h — the first boss's swinging ball.
//
// Swing ball (swing_ball.cpp): type $48, made by the body at the end of its approach: the
//   anchor lists itself, four links and the ball (slot numbers from +$29), lets them down
//   from the body one pixel a frame to the distances of swing_ball_distances, swings them
//   once the body first moves, and turns into explosions when the body is beaten.
//
// Changed from the cartridge's behaviour: a chain that runs out of slots before its fifth
// link would make its ball of the failed search's A1 ($FFF000, sound RAM); the last link
// made becomes the ball instead, and with no link made there is no ball.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// The pivot (swing_pivot_y/x), each piece's swing_distance and the swing words are those of
// swing_update_angle and swing_place_links (platforms/swing_platform.h).
inline constexpr std::uint32_t swing_link_count = 0x28;           // byte: links made
inline constexpr std::uint32_t swing_pivot_drop = 0x32;           // word: pivot below the body
inline constexpr std::uint32_t swing_ball_routines = 0x017AF2;    // 5 word offsets
inline constexpr std::uint32_t swing_ball_distances = 0x017BB2;   // 6 bytes
inline constexpr std::uint32_t swing_ball_anchor_map = 0x017DD4;
inline constexpr std::uint16_t swing_ball_anchor_tile_base = 0x046C;
inline constexpr std::uint16_t swing_ball_link_tile_base = 0x0380;
inline constexpr std::uint16_t swing_ball_start_angle = 0x4080;
inline constexpr std::uint16_t swing_ball_pivot_drop_max = 0x20;

// Swing ball; its display stubs are obj_goto_display_a_017C7E and obj_goto_display_a_017CB6.
#define BOSSES_SWING_BALL_ROUTINES(X, ALSO)     \
    X(0x017AE4, obj_boss_swing_ball)            \
    X(0x017AFC, obj_boss_swing_ball_init)       \
    X(0x017B28, obj_boss_swing_ball_add_link)   \
    X(0x017B60, obj_boss_swing_ball_list_piece) \
    X(0x017B8A, obj_boss_swing_ball_make_ball)  \
    X(0x017BB8, obj_boss_swing_ball_lower)      \
    X(0x017C06, obj_boss_swing_ball_place)      \
    X(0x017C1A, obj_boss_swing_ball_swing)      \
    X(0x017C2A, obj_boss_swing_ball_follow)     \
    X(0x017C68, obj_boss_swing_ball_link)       \
    X(0x017C84, obj_boss_swing_ball_ball)       \
    X(0x017C8E, obj_boss_swing_ball_ball_update)
GAME_ROUTINES(BOSSES_SWING_BALL_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry swing_ball_rows[] = {GAME_ROWS(BOSSES_SWING_BALL_ROUTINES)};
