// harmful_platform.h — the harmful platform.
//
// Reached through the object loop with A0 = its record; the main jumps
// through its ROM routine word table; the routine bodies are the 68000 entries listed
// below, one native function each.
//
// Neighbours: the object system (obj_move, obj_queue_display, obj_delete,
//   obj_solid_contact), player_hit, obj_display_or_despawn (objects/display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t harmful_platform_routines = 0x00CE36;
inline constexpr std::uint32_t harmful_platform_shape_table = 0x00CE3A;   // {map_frame, width}
inline constexpr std::uint32_t harmful_platform_moves = 0x00CF56;
inline constexpr std::uint32_t harmful_platform_map = 0x00CFE8;
inline constexpr std::uint16_t harmful_platform_tile_base = 0x051B;
inline constexpr std::uint32_t harm_base_x = 0x30;   // word: x at creation
inline constexpr std::uint32_t harm_base_y = 0x32;   // word: y at creation
inline constexpr std::uint32_t harm_travel = 0x34;   // word: 0-$2000, high byte = pixels
inline constexpr std::uint32_t harm_dir = 0x36;      // word: 0 outward, 1 back
inline constexpr std::uint32_t harm_pause = 0x38;    // word: frames left at an end
inline constexpr std::uint8_t sound_harmful_platform = 0xB6;

#define HAZARDS_HARMFUL_ROUTINES(X, ALSO)    \
    X(0x00CE28, obj_harmful_platform)        \
    X(0x00CE46, harmful_platform_init)       \
    X(0x00CE90, harmful_platform_main)       \
    X(0x00CEAC, harmful_platform_side_box)   \
    X(0x00CECC, harmful_platform_top_box)    \
    X(0x00CEF2, harmful_platform_hurt)       \
    X(0x00CF22, harmful_platform_display)    \
    X(0x00CF46, harmful_platform_move)       \
    X(0x00CF5E, harmful_platform_move_down)  \
    X(0x00CF72, harmful_platform_move_right) \
    X(0x00CF86, harmful_platform_cycle)
GAME_ROUTINES(HAZARDS_HARMFUL_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry harmful_platform_rows[] = {GAME_ROWS(HAZARDS_HARMFUL_ROUTINES)};
