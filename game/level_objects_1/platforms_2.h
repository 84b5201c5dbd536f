// platforms_2.h — the level objects built from rows and chains of their own type: the
// bridge that sags under the player and the row of timed hazards.
//
// Bridge (obj_bridge): the placed object becomes one segment of a row 16 pixels apart
//   and creates the others as children (routine $A, display only). It keeps the row's
//   slot numbers at +$29.., the count in the variant byte; while the player stands on
//   it the segments around him sink along a sine-scaled profile read from two ROM
//   tables, and he is kept on the segment under his feet.
// Timed hazard (obj_timed_hazard): a row of copies 16 pixels apart, each with a phase
//   0-7; every member shows frame (sync_anim0_frame + phase) & 7 and is harmful only on
//   frame 0.
// Both parents remove their whole row when they pass out of camera range (they never
//   touch respawn_flags).
// Overruns kept as the game has them: the slot lists grow from +$29 without a check (a
//   bridge of more than 16 segments or a hazard row of more than 22 members writes over
//   the record's later fields and, for large variants, into the next slot; the sag
//   tables are read at whatever row the count gives). A hazard row that runs out of
//   slots before it passes the parent's place leaves its last copy out of the removal.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "level_objects_1/level_objects_1.h"
#include "objects/obj.h"
#include "routines.h"
#include "system/services.h"   // math_sine_cosine
#include "untranslated.h"

// ---- Record fields ------------------------------------------------------------------------------

inline constexpr std::uint32_t row_count = 0x28;       // byte: the variant, then the row's count
inline constexpr std::uint32_t row_slots = 0x29;       // bytes: slot numbers, left to right
inline constexpr std::uint32_t bridge_base_y = 0x3C;   // word: a segment's y at rest
inline constexpr std::uint32_t bridge_sag = 0x3E;      // byte: sag angle 0-$40
inline constexpr std::uint32_t bridge_stand_index = 0x3F;   // byte: the segment under the player
inline constexpr std::uint32_t hazard_phase = 0x3E;         // byte: 0-7

// ---- ROM tables and values ----------------------------------------------------------------------

inline constexpr std::uint32_t bridge_routines = 0x007336;
inline constexpr std::uint32_t bridge_depth_table = 0x0076CC;     // 17 rows of 16 bytes
inline constexpr std::uint32_t bridge_profile_table = 0x0077DC;   // 16 rows of 16 bytes
inline constexpr std::uint32_t bridge_map = 0x007934;
inline constexpr std::uint16_t bridge_tile_base = 0x438E;
inline constexpr std::uint8_t bridge_routine_segment = 0x0A;
inline constexpr std::uint8_t bridge_sag_full = 0x40;

inline constexpr std::uint32_t hazard_routines = 0x007CB0;
inline constexpr std::uint32_t hazard_map = 0x007DF8;
inline constexpr std::uint16_t hazard_tile_base = 0x4398;
inline constexpr std::uint8_t hazard_routine_copy = 8;
inline constexpr std::uint8_t hazard_touch_harm = 0x84;

// Slot numbers decode as obj_table + 64 x slot; the encoding subtracts the low word.
inline constexpr std::uint16_t slot_base_low = 0xD000;
// Scene-hook points at the range tests' comparisons, from their routines' entries.
inline constexpr std::uint32_t row_range_hook_offset = 0x16;

// ---- Bridge
// ---------------------------------------------------------------------------------------

// $007928 bridge_delete is reached only through the routine table.
#define LEVEL_OBJECTS_BRIDGE_ROUTINES(X, ALSO)                                                     \
    X(0x007328, obj_bridge)                                                                        \
    X(0x007342, bridge_init)                                                                       \
    X(0x007404, bridge_idle)                                                                       \
    X(0x00741C, bridge_check_land)                                                                 \
    X(0x007588, bridge_ridden)                                                                     \
    X(0x007592, bridge_walk)                                                                       \
    X(0x0075F4, bridge_carry_player)                                                               \
    X(0x007620, bridge_bend)                                                                       \
    X(0x0078DC, bridge_check_off_screen)                                                           \
    X(0x007928, bridge_delete)                                                                     \
    X(0x00792E, bridge_display)
GAME_ROUTINES(LEVEL_OBJECTS_BRIDGE_ROUTINES)

// ---- Timed hazard
// ---------------------------------------------------------------------------------

#define LEVEL_OBJECTS_HAZARD_ROUTINES(X, ALSO)                                                     \
    X(0x007CA2, obj_timed_hazard)                                                                  \
    X(0x007CBA, timed_hazard_init)                                                                 \
    X(0x007D0A, timed_hazard_spawn)                                                                \
    X(0x007D78, timed_hazard_spawn_next)                                                           \
    X(0x007D7C, timed_hazard_run)                                                                  \
    X(0x007D88, timed_hazard_phase)                                                                \
    X(0x007DA8, timed_hazard_check_range)                                                          \
    X(0x007DC8, timed_hazard_delete_row)                                                           \
    X(0x007DD4, timed_hazard_delete_loop)                                                          \
    X(0x007DEA, timed_hazard_delete)                                                               \
    X(0x007DF0, timed_hazard_member)
GAME_ROUTINES(LEVEL_OBJECTS_HAZARD_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry level_objects_1_platform_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_BRIDGE_ROUTINES)   // bridge
    GAME_ROWS(LEVEL_OBJECTS_HAZARD_ROUTINES)   // timed hazard
};
