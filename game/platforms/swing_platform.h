// swing_platform.h — the swinging platform on its chain of links.
//
// Swinging platform (obj_swing_platform): a platform on a chain of links hanging from a
//   pivot; the parent lists its children at +$29.. (outermost first, then itself) and
//   places them all on the arc of oscillator 6's angle every frame.
//
// The platform removes its whole chain when it passes out of camera range (it never
//   touches respawn_flags).
//
// Overrun kept as the game has it: the slot list grows from +$29 without a check; a
//   platform of more than 13 links writes slot numbers over its saved pivot y. It stays
//   in the console's memory map.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // osc_table
#include "routines.h"

// The parent keeps the pivot point and every listed piece its distance from it; the
// pendulum words (angle word at obj_angle, direction, speed) serve swing_update_angle.
inline constexpr std::uint32_t swing_pivot_y = 0x38;    // word: the pivot's y
inline constexpr std::uint32_t swing_pivot_x = 0x3A;    // word: the pivot's x
inline constexpr std::uint32_t swing_distance = 0x3C;   // byte: pixels from the pivot
inline constexpr std::uint32_t swing_dir = 0x3D;        // byte: 0 speed rising, 1 falling
inline constexpr std::uint32_t swing_speed = 0x3E;      // word: added to the angle word

// The high byte of oscillator 6's value: the angle every swinging platform follows.
inline constexpr std::uint32_t osc6_value_hi = osc_table + 6 * 4;
inline constexpr std::uint32_t swing_routines = 0x007960;
inline constexpr std::uint32_t swing_map = 0x007C48;
inline constexpr std::uint32_t swing_map_zone3 = 0x007C66;
inline constexpr std::uint32_t swing_map_zone5 = 0x010AA0;
inline constexpr std::uint32_t swing_map_ball = 0x0081AA;
inline constexpr std::uint16_t swing_tile_base = 0x4380;
inline constexpr std::uint16_t swing_tile_base_zone3 = 0x43DC;
inline constexpr std::uint16_t swing_tile_base_zone5 = 0x0391;
inline constexpr std::uint16_t swing_tile_base_ball = 0x43AA;
inline constexpr std::uint8_t swing_touch_zone3 = 0x99;
inline constexpr std::uint8_t swing_touch_zone5 = 0x86;
inline constexpr std::uint8_t swing_touch_ball = 0x81;
inline constexpr std::uint8_t swing_routine_chain = 0x0A;
inline constexpr std::uint8_t swing_routine_ball = 0x0C;
inline constexpr std::uint16_t swing_angle_start = 0x4080;
inline constexpr std::uint16_t swing_speed_limit = 0x200;

// $007B22-$007B3A in between are the platform carry routines (platform_ride.h);
// $007C3E swing_platform_delete is reached only through the routine table.
#define PLATFORMS_SWING_ROUTINES(X, ALSO)    \
    X(0x007952, obj_swing_platform)          \
    X(0x00796E, swing_platform_init)         \
    X(0x007A26, swing_platform_spawn_link)   \
    X(0x007A48, swing_platform_link_setup)   \
    X(0x007A92, swing_platform_init_end)     \
    X(0x007ADC, swing_platform_wait)         \
    X(0x007AEC, swing_platform_swing)        \
    X(0x007AF8, swing_platform_ridden)       \
    X(0x007B64, swing_angle_from_osc)        \
    X(0x007B7A, swing_update_angle)          \
    X(0x007BBA, swing_place_links)           \
    X(0x007BFE, swing_platform_check_range)  \
    X(0x007C1E, swing_platform_delete_chain) \
    X(0x007C26, swing_platform_delete_loop)  \
    X(0x007C3E, swing_platform_delete)
GAME_ROUTINES(PLATFORMS_SWING_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry swing_platform_rows[] = {GAME_ROWS(PLATFORMS_SWING_ROUTINES)};
