// guarded_walker.h — the guarded walking enemy (obj_enemy_guarded_walker): it drops to
// the floor where the layout places it, then paces along the floor at a pixel a frame,
// following steps of up to 8 pixels up and 11 down. A larger step, a ledge or a wall
// stops it for 60 frames, after which it walks back the other way. It is drawn only
// from the frame after it lands. Its touch type $CC (special, size $0C) lets the
// player's touch response hurt a player who meets its top 8 rows inside a 24-pixel
// band on its facing side.
//
// The wait at $00F8C0 is the trail-walking enemy's wait ($00F6E8) and the walk uses that
// enemy's wall check (obj_enemy_trail_walker_check_wall); both are in trail_walker.h.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "enemies/trail_walker.h"   // the shared wait and the wall check
#include "routines.h"

// ---- Record fields -----------------------------------------------------------------------------

inline constexpr std::uint32_t guarded_walker_wait_timer = 0x30;   // word: frames of the wait

// ---- ROM tables (the user's image) -------------------------------------------------------------

inline constexpr std::uint32_t guarded_walker_routines = 0x00F848;   // routine 0, 2
inline constexpr std::uint32_t guarded_walker_states = 0x00F8BC;     // routine2 0, 2
inline constexpr std::uint32_t guarded_walker_anims = 0x00F91C;
inline constexpr std::uint32_t guarded_walker_map = 0x00F92E;

inline constexpr std::uint16_t guarded_walker_tile_base = 0x247B;
inline constexpr std::uint8_t guarded_walker_touch = 0xCC;

// ---- Routines ----------------------------------------------------------------------------------

#define ENEMIES_GUARDED_WALKER_ROUTINES(X, ALSO)                               \
    X(0x00F83A, obj_enemy_guarded_walker)                                      \
    X(0x00F84C, obj_enemy_guarded_walker_init)                                 \
    X(0x00F8A0, obj_enemy_guarded_walker_update)                               \
    ALSO(0x00F8C0, obj_enemy_guarded_walker_wait, obj_enemy_trail_walker_wait) \
    X(0x00F8E4, obj_enemy_guarded_walker_walk)                                 \
    X(0x00F904, obj_enemy_guarded_walker_stop)
GAME_ROUTINES(ENEMIES_GUARDED_WALKER_ROUTINES)

// ---- Dispatch rows -----------------------------------------------------------------------------

inline constexpr DispatchEntry guarded_walker_rows[] = {
    GAME_ROWS(ENEMIES_GUARDED_WALKER_ROUTINES)   // guarded walking enemy
};
