// path_platform_b.h — the second path platform.
//
// Path platform B (path_platform_b.cpp): type $6F, a small animated platform that walks a
//   closed loop of points from path_b_list_table for ever (variant bits 4-7 the list, bits
//   0-3 the start point), backward when path_group_active is set as it starts up. Solid
//   through obj_solid_contact only while its animation shows frame 0; in other frames a
//   standing player drops through. Arriving at point offset 0 starts animation 1, at
//   offset 8 animation 0. A variant with bit 7 set is a group leader: it lays out the
//   members of its member list (objlayout_table + $80 + 2 x (n & $F)) unless its group bit
//   in path_group_spawned is set, and becomes the first member itself. Kept while the
//   list's reference x is in range (act 2: one column more on the left); the group's first
//   platform frees the group bit when it goes.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t path_b_routines = 0x0162C2;     // 2 word offsets
inline constexpr std::uint32_t path_b_anims = 0x01648A;        // AnimScriptTable
inline constexpr std::uint32_t path_b_list_table = 0x0164A6;   // word offsets to point lists
inline constexpr std::uint32_t path_b_member_lists = 0x80;     // from objlayout_table
inline constexpr std::uint8_t obj_id_path_platform_b = 0x6F;
inline constexpr std::uint16_t path_b_tile_base = 0x04DF;
inline constexpr std::uint16_t path_b_half_width = 0x1B;   // solid box: half width, height, top
inline constexpr std::uint16_t path_b_half_height = 7;
inline constexpr std::uint16_t path_b_top = 8;

#define PLATFORMS_PATH_PLATFORM_B_ROUTINES(X, ALSO) \
    X(0x01626A, obj_path_platform_b)                \
    X(0x01629A, obj_path_platform_b_offscreen)      \
    X(0x0162A8, obj_path_platform_b_despawn)        \
    X(0x0162C6, obj_path_platform_b_init)           \
    X(0x0163B4, obj_path_platform_b_spawn_next)     \
    X(0x0163BC, obj_path_platform_b_fill_member)    \
    X(0x0163D0, obj_path_platform_b_group_loop)     \
    X(0x0163D8, obj_path_platform_b_ride)           \
    X(0x016424, obj_path_platform_b_move)
GAME_ROUTINES(PLATFORMS_PATH_PLATFORM_B_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry path_platform_b_rows[] = {GAME_ROWS(PLATFORMS_PATH_PLATFORM_B_ROUTINES)};
