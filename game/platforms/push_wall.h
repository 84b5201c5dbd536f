// push_wall.h — the push wall.
//
// Push wall (push_wall.cpp): a wall piece stopping the player by the push contact, or a
//   decoration only with variant bit 4.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t push_wall_routines = 0x00E1E2;   // 3 word offsets
inline constexpr std::uint32_t push_wall_map = 0x00E250;
inline constexpr std::uint16_t push_wall_tile_base = 0x434C;
inline constexpr std::uint8_t push_wall_decoration = 4;   // variant bit: drawn only

#define PLATFORMS_PUSH_WALL_ROUTINES(X, ALSO) \
    X(0x00E1D4, obj_push_wall)                \
    X(0x00E1E8, obj_push_wall_init)           \
    X(0x00E220, obj_push_wall_solid)          \
    X(0x00E22C, obj_push_wall_display)
GAME_ROUTINES(PLATFORMS_PUSH_WALL_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry push_wall_rows[] = {GAME_ROWS(PLATFORMS_PUSH_WALL_ROUTINES)};
