// block_door.h — the block door.
//
// Every door is reached through the object loop with A0 = its record; the main calls
// through its ROM routine word table. A door builds its parts at init from ROM part tables
// of {routine, signed offset, map_frame}; each part keeps the main part's address in +$3C.
//
// RAM: switch_flags (scenery/scenery_switch.h).
//
// Neighbours: the object system (obj_move, obj_queue_display, obj_delete, the free-slot
//   searches, obj_solid_contact), obj_display_or_despawn (objects/display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t block_door_routines = 0x00B3D2;
inline constexpr std::uint32_t block_door_parts_tall = 0x00B3DC;    // placed variant below 3
inline constexpr std::uint32_t block_door_parts_short = 0x00B3E2;   // 3 and above
inline constexpr std::uint32_t block_door_moves = 0x00B4F2;
inline constexpr std::uint32_t block_door_map = 0x00B5FA;
inline constexpr std::uint16_t block_door_tile_base = 0xC38E;
inline constexpr std::uint8_t obj_id_block_door = 0x30;
inline constexpr std::uint32_t door_base_y = 0x30;       // word: y at init (narrow part 8: the block's)
inline constexpr std::uint32_t door_raise = 0x32;        // word: height above the base
inline constexpr std::uint32_t door_latch = 0x34;        // byte: push / switch state
inline constexpr std::uint32_t door_armed = 0x35;        // byte: bit 0 after the first landing
inline constexpr std::uint32_t door_push_left = 0x36;    // word: pixels left of a push
inline constexpr std::uint32_t door_push_delay = 0x38;   // byte: frames before a push moves
inline constexpr std::uint32_t obj_parent = 0x3C;        // long: the main part of a multi-part object
inline constexpr std::uint8_t door_variant_second_form = 3;

#define PLATFORMS_BLOCK_DOOR_ROUTINES(X, ALSO) \
    X(0x00B39E, obj_block_door)                \
    X(0x00B3E8, block_door_init)               \
    X(0x00B48C, block_door_tall)               \
    X(0x00B4A4, block_door_narrow)             \
    X(0x00B4B2, block_door_short)              \
    X(0x00B4CA, block_door_narrow_follow)      \
    X(0x00B4DE, block_door_move)               \
    X(0x00B4FE, block_door_move_osc)           \
    X(0x00B508, block_door_move_osc_reverse)   \
    X(0x00B514, block_door_move_osc_form)      \
    X(0x00B52A, block_door_move_push)          \
    X(0x00B5B0, block_door_move_switch)        \
    X(0x00B5C2, block_door_switch_latch)       \
    X(0x00B5EE, block_door_set_y)
GAME_ROUTINES(PLATFORMS_BLOCK_DOOR_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry block_door_rows[] = {GAME_ROWS(PLATFORMS_BLOCK_DOOR_ROUTINES)};
