// scenery_switch.h — the scenery sprite and the press switch.
//
// Families: obj_scenery (one ROM SceneryEntry per variant), obj_press_switch (writes the
//   word $0001 at switch_flags while the player's feet are on it). Each main jumps by
//   routine through its ROM word table.
//
// Neighbours: obj_display_or_despawn (objects/display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t press_switch_base_y = 0x30;   // word: y at placement

// Routine tables: signed word offsets from the table, one per routine index.
inline constexpr std::uint32_t scenery_routines = 0x0087D8;
inline constexpr std::uint32_t switch_routines = 0x00886C;

// SceneryEntry, 10 bytes per variant: long sprite_map, word tile_base, bytes map_frame,
// draw_width, draw_level, touch_type.
inline constexpr std::uint32_t scenery_table = 0x00882E;
inline constexpr std::uint32_t scenery_entry_size = 10;
inline constexpr std::uint32_t press_switch_map = 0x00891C;

// Values the families set.
inline constexpr std::uint16_t press_switch_tile_base = 0x4000;   // tile 0, palette line 2

// Scene-hook points at the range tests' comparisons.
inline constexpr std::uint32_t scenery_range_hook_offset = 0x16;        // from the range check
inline constexpr std::uint32_t press_switch_range_hook_offset = 0x1A;   // from the display

#define SCENERY_SPRITE_AND_SWITCH_ROUTINES(X, ALSO) \
    X(0x0087CA, obj_scenery)                        \
    X(0x0087DC, obj_scenery_init)                   \
    X(0x00880C, obj_scenery_range_check)            \
    X(0x00885E, obj_press_switch)                   \
    X(0x008872, obj_press_switch_init)              \
    X(0x00889C, obj_press_switch_main)              \
    X(0x0088B6, obj_press_switch_display)           \
    X(0x0088DA, obj_press_switch_delete)            \
    X(0x0088E0, press_switch_test_player)           \
    X(0x008918, press_switch_none)
GAME_ROUTINES(SCENERY_SPRITE_AND_SWITCH_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry scenery_switch_rows[] = {GAME_ROWS(SCENERY_SPRITE_AND_SWITCH_ROUTINES)};
