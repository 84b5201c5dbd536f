// orbiting_platform.h — the orbiting platform.
//
// Orbiting platform (orbiting_platform.cpp): x and y offsets from oscillators 8 and 9.
//
// Overrun kept (it stays in the cartridge image): a variant with bit 3 set reads its word
// past the kind table (code of the first kind) and jumps there.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Orbiting platform.
inline constexpr std::uint32_t orbit_base_y = 0x30;         // word
inline constexpr std::uint32_t orbit_base_x = 0x32;         // word; the range test's x
inline constexpr std::uint32_t orbit_routines = 0x010D8A;   // 3 word offsets
inline constexpr std::uint32_t orbit_kinds = 0x010E00;      // 2 word offsets
inline constexpr std::uint32_t orbit_map = 0x010E82;
inline constexpr std::uint16_t orbit_tile_base = 0x4000;

#define PLATFORMS_ORBITING_ROUTINES(X, ALSO)  \
    X(0x010D5A, obj_orbiting_platform)        \
    X(0x010D90, obj_orbiting_platform_init)   \
    X(0x010DC0, obj_orbiting_platform_idle)   \
    X(0x010DD0, obj_orbiting_platform_ridden) \
    X(0x010DEC, obj_orbiting_platform_move)   \
    X(0x010E04, obj_orbiting_platform_kind_a) \
    X(0x010E42, obj_orbiting_platform_kind_b)
GAME_ROUTINES(PLATFORMS_ORBITING_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry orbiting_platform_rows[] = {GAME_ROWS(PLATFORMS_ORBITING_ROUTINES)};
