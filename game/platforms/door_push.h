// door_push.h — the proximity door and the push contact of push walls.
//
// Proximity door: obj_proximity_door opens while the player is within 64 pixels on its
//   open side and is solid on frame 0; its main jumps by routine through its ROM word
//   table.
//
// Push contact: obj_push_contact with D1/D2 the half width and height of a box the
//   player pushes against but never stands on; the pushing state is status bit 5 of both
//   records.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t door_routines = 0x008942;
inline constexpr std::uint32_t door_anims = 0x0089D0;
inline constexpr std::uint32_t door_map = 0x0089EC;
inline constexpr std::uint16_t door_tile_base = 0x42E8;   // tile $2E8, palette line 2

#define PLATFORMS_DOOR_PUSH_ROUTINES(X, ALSO) \
    X(0x008934, obj_proximity_door)           \
    X(0x008946, obj_proximity_door_init)      \
    X(0x00896A, obj_proximity_door_main)      \
    X(0x0089A2, obj_proximity_door_open)      \
    X(0x0089A8, obj_proximity_door_solid)     \
    X(0x008A62, obj_push_contact)             \
    X(0x008ADA, obj_push_contact_test)
GAME_ROUTINES(PLATFORMS_DOOR_PUSH_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry door_push_rows[] = {GAME_ROWS(PLATFORMS_DOOR_PUSH_ROUTINES)};
