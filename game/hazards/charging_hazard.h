// charging_hazard.h — the charging hazard.
//
// Charging hazard (charging_hazard.cpp): a harmful object placed by the layout; variant
//   bits 0-2 pick its movement: none, a horizontal swing on oscillator 3, a vertical swing
//   on oscillator 1, or a charge to the right or to the left. A charging hazard waits
//   hidden and harmless until the player is far enough away in its direction and level
//   with it within 128 px, then runs at 6 px a frame until the range test removes it.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t chz_home_y = 0x38;     // word: centre of the vertical swing
inline constexpr std::uint32_t chz_home_x = 0x3A;     // word: the range test's x
inline constexpr std::uint32_t chz_charging = 0x3D;   // byte: 1 once the charge has started

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t chz_routines = 0x01598A;    // 2 word offsets
inline constexpr std::uint32_t chz_movements = 0x015A08;   // 5 word offsets by variant & 7
inline constexpr std::uint32_t chz_map = 0x015B98;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t chz_tile_base = 0x43B5;
inline constexpr std::uint8_t chz_touch = 0xA2;   // touch_cat_harm, size $22
inline constexpr std::uint16_t chz_sound = 0xB0;
inline constexpr std::uint16_t chz_charge_speed = 0x600;

// ---- Routines ---------------------------------------------------------------------------------

#define HAZARDS_CHARGING_HAZARD_ROUTINES(X, ALSO) \
    X(0x01597C, obj_charging_hazard)              \
    X(0x01598E, obj_charging_hazard_init)         \
    X(0x0159CC, obj_charging_hazard_update)       \
    X(0x015A14, obj_charging_hazard_swing_x)      \
    X(0x015A62, obj_charging_hazard_swing_y)      \
    X(0x015AB2, obj_charging_hazard_charge_right) \
    X(0x015B26, obj_charging_hazard_charge_left)
GAME_ROUTINES(HAZARDS_CHARGING_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry charging_hazard_rows[] = {
    GAME_ROWS(HAZARDS_CHARGING_HAZARD_ROUTINES)   // charging hazard
};
