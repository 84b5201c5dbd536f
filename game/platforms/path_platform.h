// path_platform.h — the path motion shared by the platforms that travel
// along closed loops of points, and the path platform with its group layout and its wheel.
//
// Path motion (path_motion.cpp): PathPointList records in the ROM image (a header word
//   whose low byte is the point array's size in bytes, the reference x, then word x and
//   word y per point) and the path fields of the record below. path_speed_to_target aims
//   the object in A0 at (path_target_x, path_target_y): one pixel a frame ($100) on the
//   axis with the longer distance, a proportional speed (a DIVS) on the other, the
//   remainder in that axis's fraction word; obj_move then moves it. The second path
//   platform uses the same fields and routine.
// Path platform (path_platform.cpp): type $63. A negative variant is a group leader: it
//   takes the group's bit in path_group_spawned, turns itself into the first member of the
//   group's member list (found through objlayout_table + $70) and writes the others into
//   free dynamic slots. Variants 0-$7E are platforms (bits 4-6 the point list from
//   path_list_table, bits 0-3 the start point) that carry a standing player; $7F is a
//   wheel that only turns. Switch byte $E reverses every platform once and sets
//   path_group_active, after which new platforms start backward and the wheels turn back.
//   The range test is on the list's reference x; in act 2 a platform is kept one column
//   further to the left.
//
// Changed from the cartridge's behaviour, where it would act on a record it no longer
// owns: a group leader whose group is out already deletes itself and its frame ends there
// (the main routine does not range-test or queue the cleared slot).
// Kept as the game has it: a group number (leader variant & $7F) of 6 or more sets and
// clears bit 0 of a byte past path_group_spawned's own six (zone_push_active at $FFF7C7,
// player_ctrl_lock at $FFF7C8 and on, up to $FFF840); only the ROM layout gives such
// variants, and every byte is work RAM.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"
#include "routines.h"

// ---- Game RAM ---------------------------------------------------------------------------------

// Byte n (bit 0): group n is laid out; groups 0-5 have bytes of their own.
inline constexpr std::uint32_t path_group_spawned = 0xFFF7C1;
inline constexpr std::uint32_t switch_flags_0e = switch_flags + 0x0E;   // byte: reverses the paths

// ---- Record fields (path fields shared with the second path platform) ------------------------

inline constexpr std::uint32_t path_group_id = 0x2F;       // byte: a group's first platform only
inline constexpr std::uint32_t path_range_x = 0x30;        // word: the list's reference x
inline constexpr std::uint32_t path_target_x = 0x34;       // word
inline constexpr std::uint32_t path_target_y = 0x36;       // word
inline constexpr std::uint32_t path_point_offset = 0x38;   // byte: 4 x the target point
inline constexpr std::uint32_t path_list_size = 0x39;      // byte: the point array's bytes
inline constexpr std::uint32_t path_step = 0x3A;           // byte, signed: +4 or -4
inline constexpr std::uint32_t path_reversed = 0x3B;       // byte: 1 once turned back
inline constexpr std::uint32_t path_points = 0x3C;         // long: the list's first point

// PathPointList.
inline constexpr std::uint32_t path_list_header = 0;   // word: low byte the array's size
inline constexpr std::uint32_t path_list_ref_x = 2;    // word
inline constexpr std::uint32_t path_list_first = 4;    // word x, word y per point

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t path_platform_routines = 0x012392;   // 4 word offsets
inline constexpr std::uint32_t path_list_table = 0x0125E8;          // word offsets by bits 4-6
inline constexpr std::uint32_t path_platform_map = 0x01267C;
// The word at objlayout_table + this + 2 x (variant & $F) leads to a group's member list
// (a count word, members - 1, then x, y and variant words per member).
inline constexpr std::uint32_t path_group_layout = 0x70;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_path_platform = 0x63;
inline constexpr std::uint8_t path_variant_wheel = 0x7F;
inline constexpr std::uint16_t path_platform_tile_base = 0x43F6;
inline constexpr std::uint16_t path_wheel_tile_base = 0x03F6;
inline constexpr std::uint8_t path_platform_frame = 4;
inline constexpr std::uint8_t path_step_forward = 4;

// ---- Routines ---------------------------------------------------------------------------------

#define PLATFORMS_PATH_MOTION_ROUTINES(X, ALSO) X(0x012570, path_speed_to_target)
GAME_ROUTINES(PLATFORMS_PATH_MOTION_ROUTINES)

// Its display stub $012366 is obj_goto_display_b's (objects/endings.h).
#define PLATFORMS_PATH_PLATFORM_ROUTINES(X, ALSO) \
    X(0x01233C, obj_path_platform)                \
    X(0x01236A, obj_path_platform_despawn)        \
    X(0x01239A, obj_path_platform_init)           \
    X(0x012490, obj_path_platform_spawn_next)     \
    X(0x012496, obj_path_platform_fill_member)    \
    X(0x0124AA, obj_path_platform_group_loop)     \
    X(0x0124B2, obj_path_platform_idle)           \
    X(0x0124C2, obj_path_platform_ridden)         \
    X(0x0124DE, obj_path_platform_wheel)          \
    X(0x012502, obj_path_platform_move)
GAME_ROUTINES(PLATFORMS_PATH_PLATFORM_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry path_platform_rows[] = {
    GAME_ROWS(PLATFORMS_PATH_MOTION_ROUTINES)     // path motion
    GAME_ROWS(PLATFORMS_PATH_PLATFORM_ROUTINES)   // path platform, group layout, wheel
};
