// catch_launcher.h — the catch launcher.
//
// Catch launcher (catch_launcher.cpp): type $66, a solid launcher that turns through 16
//   directions, one step every 8 frames; the switch byte its variant names reverses the
//   turning each time it becomes non-zero. A player who pushes against its side while its
//   opening faces him (direction 14 from the left, 7 from the right) is caught: control
//   locked, rolled, carried at the cup of the current direction, and thrown out when the
//   launcher reaches direction 4 (straight down) or 7 (down and right) other than the one
//   it caught him at. At creation it adds a second $66 with routine 4, a fixed sprite drawn
//   in front of it; with no free slot there is none.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t launcher_catch_frame = 0x32;          // byte: direction of the catch
inline constexpr std::uint32_t launcher_turn_dir = 0x34;             // byte, signed: +1 or -1
inline constexpr std::uint32_t launcher_switch_seen = 0x36;          // byte: 1 once the switch was set
inline constexpr std::uint32_t launcher_switch_index = 0x38;         // byte: switch_flags index
inline constexpr std::uint32_t catch_launcher_routines = 0x0150A8;   // 4 word offsets
inline constexpr std::uint32_t launcher_cup_offsets = 0x015272;      // 16 x {dx, dy} signed bytes
inline constexpr std::uint32_t catch_launcher_map = 0x015292;        // launcher and front sprite
inline constexpr std::uint8_t obj_id_catch_launcher = 0x66;
inline constexpr std::uint16_t catch_launcher_tile_base = 0x4348;
inline constexpr std::uint8_t launcher_front_frame = 0x10;     // the front sprite's map_frame
inline constexpr std::uint16_t launcher_half_size = 0x30;      // solid box half width and height
inline constexpr std::uint8_t launcher_catch_left = 14;        // direction that catches from the left
inline constexpr std::uint8_t launcher_catch_right = 7;        // ... from the right (or level)
inline constexpr std::uint8_t launcher_fire_down = 4;          // throws straight down
inline constexpr std::uint8_t launcher_fire_down_right = 7;    // throws down and to the right
inline constexpr std::uint16_t launcher_throw_speed = 0x800;   // xvel/yvel of the throw, inertia
inline constexpr std::uint8_t launcher_turn_frames = 7;        // anim_timer reload: 8 frames a step

// Catch launcher; routine 4 (the front sprite) is obj_goto_display_or_despawn's copy at
// $0151B4 (objects/display_or_despawn.h), which the waiting routine also falls into.
#define PLATFORMS_CATCH_LAUNCHER_ROUTINES(X, ALSO) \
    X(0x01509A, obj_catch_launcher)                \
    X(0x0150B0, obj_catch_launcher_init)           \
    X(0x015120, obj_catch_launcher_wait)           \
    X(0x0151B8, obj_catch_launcher_hold)           \
    X(0x015200, obj_catch_launcher_turn)           \
    X(0x015248, obj_catch_launcher_place_player)
GAME_ROUTINES(PLATFORMS_CATCH_LAUNCHER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry catch_launcher_rows[] = {GAME_ROWS(PLATFORMS_CATCH_LAUNCHER_ROUTINES)};
