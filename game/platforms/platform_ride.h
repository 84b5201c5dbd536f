// platform_ride.h — the routines every platform lands, stands, releases and carries the player
// with.
//
// Platforms (A0 = the platform, the player always slot 0): the landing routines add 2
//   to the platform's routine and make the player stand (status bit 3 of both records,
//   the player's ride_slot); platform_check_leave releases him (routine back to 2) and
//   answers C set while he still stands; the carry routines put his feet on the top and
//   move him by the platform's x change since D2 was taken.
//
// Neighbours: player_land (player/player_move.h).
//
// Overruns kept as the game has them (all stay inside the console's memory map):
//   platform_attach_player decodes any ride_slot byte, so a value above $7F names a
//   "record" past obj_table, up to $FFFFC0, and clears bits in the system variables
//   there; the sloped landing and carry read the height table at whatever column the
//   player's x gives (callers keep him inside the span).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Failed landing tests and platform_attach_player end at the bare return $00751E.
#define PLATFORMS_PLATFORM_RIDE_ROUTINES(X, ALSO) \
    X(0x00744C, platform_check_land)              \
    X(0x00746E, platform_check_land_no_x)         \
    X(0x007474, platform_check_land_top)          \
    X(0x0074AE, platform_attach_player)           \
    X(0x007520, platform_check_land_sloped)       \
    X(0x00755C, platform_check_land_height)       \
    X(0x0075C0, platform_check_leave)             \
    X(0x0075C2, platform_check_leave_range)
GAME_ROUTINES(PLATFORMS_PLATFORM_RIDE_ROUTINES)

// The sloped carry returns through the bare return $00856E.
#define PLATFORMS_PLATFORM_CARRY_ROUTINES(X, ALSO) \
    X(0x007B22, platform_carry_player_h)           \
    X(0x007B2E, platform_carry_player)             \
    X(0x007B3A, platform_carry_common)             \
    X(0x00852A, platform_carry_player_sloped)
GAME_ROUTINES(PLATFORMS_PLATFORM_CARRY_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry platform_ride_rows[] = {GAME_ROWS(PLATFORMS_PLATFORM_RIDE_ROUTINES) GAME_ROWS(PLATFORMS_PLATFORM_CARRY_ROUTINES)};
