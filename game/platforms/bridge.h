// bridge.h — the bridge, a row of segments that sag under the player.
//
// Bridge (obj_bridge): the placed object becomes one segment of a row 16 pixels apart
//   and creates the others as children (routine $A, display only). It keeps the row's
//   slot numbers at +$29.., the count in the variant byte; while the player stands on
//   it the segments around him sink along a sine-scaled profile read from two ROM
//   tables, and he is kept on the segment under his feet.
//
// The bridge removes its whole row when it passes out of camera range (it never touches
//   respawn_flags).
//
// Overruns kept as the game has them: the slot list grows from +$29 without a check (a
//   bridge of more than 16 segments writes over the record's later fields and, for large
//   variants, into the next slot); the sag tables are read at whatever row the count
//   gives. It stays in the console's memory map.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t row_count = 0x28;   // byte: the variant, then the row's count
inline constexpr std::uint32_t row_slots = 0x29;   // bytes: slot numbers, left to right
// The bridge's names for the row count and list.
inline constexpr std::uint32_t bridge_count = row_count;
inline constexpr std::uint32_t bridge_slots = row_slots;
inline constexpr std::uint32_t bridge_base_y = 0x3C;        // word: a segment's y at rest
inline constexpr std::uint32_t bridge_sag = 0x3E;           // byte: sag angle 0-$40
inline constexpr std::uint32_t bridge_stand_index = 0x3F;   // byte: the segment under the player
inline constexpr std::uint32_t bridge_routines = 0x007336;
inline constexpr std::uint32_t bridge_depth_table = 0x0076CC;     // 17 rows of 16 bytes
inline constexpr std::uint32_t bridge_profile_table = 0x0077DC;   // 16 rows of 16 bytes
inline constexpr std::uint32_t bridge_map = 0x007934;
inline constexpr std::uint16_t bridge_tile_base = 0x438E;
inline constexpr std::uint8_t bridge_routine_segment = 0x0A;
inline constexpr std::uint8_t bridge_sag_full = 0x40;

// Slot numbers decode as obj_table + 64 x slot; the encoding subtracts the low word.
inline constexpr std::uint16_t slot_base_low = 0xD000;

// Scene-hook points at the range tests' comparisons, from their routines' entries.
inline constexpr std::uint32_t row_range_hook_offset = 0x16;

// $007928 bridge_delete is reached only through the routine table.
#define PLATFORMS_BRIDGE_ROUTINES(X, ALSO) \
    X(0x007328, obj_bridge)                \
    X(0x007342, bridge_init)               \
    X(0x007404, bridge_idle)               \
    X(0x00741C, bridge_check_land)         \
    X(0x007588, bridge_ridden)             \
    X(0x007592, bridge_walk)               \
    X(0x0075F4, bridge_carry_player)       \
    X(0x007620, bridge_bend)               \
    X(0x0078DC, bridge_check_off_screen)   \
    X(0x007928, bridge_delete)             \
    X(0x00792E, bridge_display)
GAME_ROUTINES(PLATFORMS_BRIDGE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bridge_rows[] = {GAME_ROWS(PLATFORMS_BRIDGE_ROUTINES)};
