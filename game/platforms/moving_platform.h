// moving_platform.h — the moving platform and its movements.
//
// Moving platform (obj_moving_platform): variant & $F picks a movement from a ROM table
//   (sways, bobs, waits, a fall that drops the player, the end of a rise); the platform
//   dips under the player along a quarter sine.
//
// Overrun kept as the game has it: a moving platform's type 13-15 indexes past the 13
//   entries of its ROM movement table (it stays in the console's memory map).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "game_ram.h"   // osc_table
#include "routines.h"

inline constexpr std::uint32_t moving_centre = 0x2C;   // long 16.16: the height the dip applies to
inline constexpr std::uint32_t moving_base_x = 0x32;   // word: x at placement
inline constexpr std::uint32_t moving_base_y = 0x34;   // word: y at placement
inline constexpr std::uint32_t moving_dip = 0x38;      // byte: dip angle 0-$40
inline constexpr std::uint32_t moving_timer = 0x3A;    // word: frames of a wait or the fall

// The high byte of oscillator 3's value: the bob of the oscillator-bobbing type.
inline constexpr std::uint32_t osc3_value_hi = osc_table + 3 * 4;
inline constexpr std::uint32_t moving_platform_routines = 0x007E40;
inline constexpr std::uint32_t moving_platform_types = 0x007F5A;   // by variant & $F
inline constexpr std::uint32_t moving_map = 0x00813C;
inline constexpr std::uint32_t moving_map_zone4 = 0x008188;
inline constexpr std::uint32_t moving_map_zone3 = 0x00819A;
inline constexpr std::uint16_t moving_tile_base = 0x4000;
inline constexpr std::uint8_t moving_variant_frame1 = 0x0A;
inline constexpr std::uint8_t moving_dip_full = 0x40;
inline constexpr std::uint8_t moving_routine_delete = 6;
inline constexpr std::uint8_t moving_routine_falling = 8;

// $007F74 between the movement table and the first movement is a bare return of
// game_shared_rts; the bytes at $007FAE-$007FBB, $00800C-$00800F and $0080A2-$0080A5
// belong to no routine.
#define PLATFORMS_MOVING_ROUTINES(X, ALSO)     \
    X(0x007E32, obj_moving_platform)           \
    X(0x007E4A, moving_platform_init)          \
    X(0x007ED6, moving_platform_wait)          \
    X(0x007EEA, moving_platform_step)          \
    X(0x007EFA, moving_platform_ridden)        \
    X(0x007F2C, moving_platform_dip)           \
    X(0x007F46, moving_platform_move)          \
    X(0x007F76, moving_platform_sway_x_rev)    \
    X(0x007F7A, moving_platform_sway_x_rev_b)  \
    X(0x007F86, moving_platform_sway_x)        \
    X(0x007F92, moving_platform_set_x)         \
    X(0x007F9E, moving_platform_bob_osc)       \
    X(0x007FBC, moving_platform_bob_rev)       \
    X(0x007FC0, moving_platform_bob_rev_b)     \
    X(0x007FCC, moving_platform_bob)           \
    X(0x007FD0, moving_platform_bob_b)         \
    X(0x007FD8, moving_platform_set_y)         \
    X(0x007FE4, moving_platform_wait_stand)    \
    X(0x007FE8, moving_platform_wait_stand_b)  \
    X(0x008010, moving_platform_fall)          \
    X(0x008076, moving_platform_wait_switch)   \
    X(0x00807A, moving_platform_wait_switch_b) \
    X(0x0080A6, moving_platform_rise_end)      \
    X(0x0080BA, moving_platform_bob_half)      \
    X(0x0080CC, moving_platform_set_y_b)       \
    X(0x0080D0, moving_platform_take_angle)    \
    X(0x0080D8, moving_platform_check_range)
GAME_ROUTINES(PLATFORMS_MOVING_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry moving_platform_rows[] = {GAME_ROWS(PLATFORMS_MOVING_ROUTINES)};
