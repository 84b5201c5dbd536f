// trail_walker.h — the trail-walking enemy (obj_enemy_trail_walker, type $40): it drops to
// the floor where the layout places it, undrawn until it lands, then paces along the floor
// at a pixel a frame, following steps of up to 8 pixels up and 11 down. A larger step stops
// it for 60 frames, after which it walks back the other way; it never looks for walls.
// While it walks it leaves a trail: every 16 walking frames an object of its own type at
// its position that only plays animation 2, whose script hands it on to the delete stub
// ($00F77E, objects/endings.h). It is an ordinary enemy (touch type $0C); the trail
// objects are not touchable.
//
// The update falls into obj_display_or_despawn (display_or_despawn.h), which follows it.
// The wall check at $00F808 lies in this family's code but only the guarded walking
// enemy calls it: on one frame in four by (level_frames + D7) it probes for a wall on
// the side xvel points to, draw_width pixels out, and answers D0 = 1 / Z clear for a
// wall, D0 = 0 / Z set otherwise. Its wait ($00F6E8) is also the guarded walking enemy's
// wait ($00F8C0, guarded_walker.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields -----------------------------------------------------------------------------

inline constexpr std::uint32_t trail_walker_wait_timer = 0x30;    // word: frames of the wait
inline constexpr std::uint32_t trail_walker_trail_count = 0x33;   // byte: frames to the next trail

// ---- ROM tables (the user's image) -------------------------------------------------------------

inline constexpr std::uint32_t trail_walker_routines = 0x00F628;   // routine 0, 2, 4, 6
inline constexpr std::uint32_t trail_walker_states = 0x00F6E4;     // routine2 0, 2
inline constexpr std::uint32_t trail_walker_anims = 0x00F782;      // 0 stand, 1 walk, 2 trail
inline constexpr std::uint32_t trail_walker_map = 0x00F7A0;

// Values the family sets.
inline constexpr std::uint8_t obj_id_trail_walker = 0x40;
inline constexpr std::uint16_t trail_walker_tile_base = 0x04F0;
inline constexpr std::uint8_t trail_walker_touch = 0x0C;
inline constexpr std::uint8_t trail_walker_anim_trail = 2;

// ---- Routines ----------------------------------------------------------------------------------

#define ENEMIES_TRAIL_WALKER_ROUTINES(X, ALSO) \
    X(0x00F61A, obj_enemy_trail_walker)        \
    X(0x00F630, obj_enemy_trail_walker_init)   \
    X(0x00F694, obj_enemy_trail_walker_update) \
    X(0x00F6E8, obj_enemy_trail_walker_wait)   \
    X(0x00F70C, obj_enemy_trail_walker_walk)   \
    X(0x00F770, obj_enemy_trail_walker_trail)  \
    X(0x00F808, obj_enemy_trail_walker_check_wall)
GAME_ROUTINES(ENEMIES_TRAIL_WALKER_ROUTINES)

// ---- Dispatch rows -----------------------------------------------------------------------------

inline constexpr DispatchEntry trail_walker_rows[] = {
    GAME_ROWS(ENEMIES_TRAIL_WALKER_ROUTINES)   // trail-walking enemy and its wall check
};
