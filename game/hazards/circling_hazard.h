// circling_hazard.h — the circling hazard.
//
// Circling hazard (circling_hazard.cpp): a harmful object moved around its placed point
//   by the movement that variant bits 0-2 pick (a bob on oscillator 3 or a circle);
//   table entries that lead to no translated movement go to the dispatch miss.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "platforms/swing_platform.h"
#include "routines.h"

// Circling hazard.
inline constexpr std::uint32_t circling_centre_y = 0x38;         // word
inline constexpr std::uint32_t circling_centre_x = 0x3A;         // word; the range test's x
inline constexpr std::uint32_t circling_radius = 0x3C;           // byte
inline constexpr std::uint32_t circling_speed = 0x3E;            // word: 1/256 angle step per frame
inline constexpr std::uint32_t circling_routines = 0x010984;     // 2 word offsets
inline constexpr std::uint32_t circling_moves = 0x010A18;        // 8 word offsets by variant & 7
inline constexpr std::uint32_t circling_map = swing_map_zone5;   // the same mappings
inline constexpr std::uint16_t circling_tile_base = 0x0396;
inline constexpr std::uint8_t circling_radius_pixels = 0x50;

// Circling hazard; the 32 bytes after its movement table ($010A28-$010A47) are not
// translated.
#define HAZARDS_CIRCLING_HAZARD_ROUTINES(X, ALSO) \
    X(0x010976, obj_circling_hazard)              \
    X(0x010988, obj_circling_hazard_init)         \
    X(0x0109E2, obj_circling_hazard_update)       \
    X(0x010A48, obj_circling_hazard_bob)          \
    X(0x010A68, obj_circling_hazard_circle)       \
    X(0x010A6C, obj_circling_hazard_orbit)
GAME_ROUTINES(HAZARDS_CIRCLING_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry circling_hazard_rows[] = {GAME_ROWS(HAZARDS_CIRCLING_HAZARD_ROUTINES)};
