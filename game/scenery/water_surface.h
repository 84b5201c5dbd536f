// water_surface.h — the water surface sprite.
//
// Water surface (water_surface.cpp), type $1B: the sprite on the water line, following
//   the camera in 32-pixel columns; a Start press holds the pause frames while paused.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Water surface.
inline constexpr std::uint32_t water_column_x = 0x30;               // word: offset from the 32-pixel column
inline constexpr std::uint32_t water_held = 0x32;                   // byte: 1 while the pause frames show
inline constexpr std::uint32_t water_surface_routines = 0x0110D4;   // 2 word offsets
inline constexpr std::uint32_t water_surface_map = 0x01116C;
inline constexpr std::uint16_t water_surface_tile_base = 0xC300;

#define SCENERY_WATER_SURFACE_ROUTINES(X, ALSO) \
    X(0x0110C6, obj_water_surface)              \
    X(0x0110D8, obj_water_surface_init)         \
    X(0x0110FC, obj_water_surface_update)
GAME_ROUTINES(SCENERY_WATER_SURFACE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry water_surface_rows[] = {GAME_ROWS(SCENERY_WATER_SURFACE_ROUTINES)};
