// circling_carrier.h — the circling carrier.
//
// Circling carrier (circling_carrier.cpp): a small sprite that circles its placed position
//   at a speed set by the variant's high nibble (radius and zone by its low nibble, the
//   starting quarter turn by the placement's flip bits). While the player is on the ground
//   inside the square zone about the centre he is kept on the surface (stick_flag) and his
//   ground speed is held between $400 and $F00 in the turning direction. Deleted by the
//   range test of its centre, without touching the respawn entry.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t carrier_centre_y = 0x30;       // word
inline constexpr std::uint32_t carrier_centre_x = 0x32;       // word: the range test's x
inline constexpr std::uint32_t carrier_radius = 0x34;         // byte: px
inline constexpr std::uint32_t carrier_turn_speed = 0x36;     // word, signed: added to the angle word
inline constexpr std::uint32_t carrier_hold_range = 0x38;     // byte: half side of the zone
inline constexpr std::uint32_t carrier_holding = 0x3A;        // byte: 1 while it holds the player
inline constexpr std::uint32_t carrier_routines = 0x0154F0;   // 2 word offsets
inline constexpr std::uint32_t carrier_map = 0x015686;
inline constexpr std::uint16_t carrier_tile_base = 0xC344;
inline constexpr std::uint8_t carrier_radius_large = 0x18;
inline constexpr std::uint8_t carrier_range_large = 0x48;
inline constexpr std::uint8_t carrier_radius_small = 0x10;
inline constexpr std::uint8_t carrier_range_small = 0x38;
inline constexpr std::uint16_t carrier_min_speed = 0x400;   // the held player's inertia, at least
inline constexpr std::uint16_t carrier_max_speed = 0xF00;   // ... and at most

#define PLATFORMS_CIRCLING_CARRIER_ROUTINES(X, ALSO) \
    X(0x0154E2, obj_circling_carrier)                \
    X(0x0154F4, obj_circling_carrier_init)           \
    X(0x015564, obj_circling_carrier_run)            \
    X(0x015570, obj_circling_carrier_hold)           \
    X(0x015624, obj_circling_carrier_circle)         \
    X(0x01565E, obj_circling_carrier_display)
GAME_ROUTINES(PLATFORMS_CIRCLING_CARRIER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry circling_carrier_rows[] = {GAME_ROWS(PLATFORMS_CIRCLING_CARRIER_ROUTINES)};
