// sized_solid.h — the sized solid.
//
// Sized solid (sized_solid.cpp): an invisible box sized by the variant's nibbles, solid
//   while its point is on screen; drawn only in the object placement mode.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t sized_solid_routines = 0x011428;   // 2 word offsets
inline constexpr std::uint32_t sized_solid_map = 0x0114B6;
inline constexpr std::uint16_t sized_solid_tile_base = 0x8680;

#define PLATFORMS_SIZED_SOLID_ROUTINES(X, ALSO) \
    X(0x01141A, obj_sized_solid)                \
    X(0x01142C, obj_sized_solid_init)           \
    X(0x011464, obj_sized_solid_update)
GAME_ROUTINES(PLATFORMS_SIZED_SOLID_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry sized_solid_rows[] = {GAME_ROWS(PLATFORMS_SIZED_SOLID_ROUTINES)};
