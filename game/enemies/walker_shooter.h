// walker_shooter.h — the walking shooter enemy of the level layout.
//
// obj_enemy_walker_shooter waits, untouchable and turning to face the player, until the
// player comes within $80 pixels in x. Variant 0 (the walker) then plays its wake-up
// animation, drops to the floor, lands (touch type $0D) and walks at +-$200 following
// the floor while the step stays within -8 .. $B; beyond that it runs off in a straight
// line. Any other variant (the shooter) uses the next palette line, plays its firing
// animation, becomes touchable at frame 1 ($0C) and fires one missile (type $23) at
// frame 2, once in its life (+$32), even when no slot was free for it.
// The update ends in obj_display_or_despawn (display_or_despawn.h) every frame; the run-off
// state ends in the bare return $00DEAC (system/startup.h); $00DF16 is the delete stub
// of objects/endings.h.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ---------------------------------------------------------------------------

inline constexpr std::uint32_t walker_shooter_shot = 0x32;   // byte: 1 once the shooter fired

// ---- ROM tables (the user's image) -----------------------------------------------------------

inline constexpr std::uint32_t walker_shooter_routines = 0x00DD76;   // routine 0, 2
inline constexpr std::uint32_t walker_shooter_states = 0x00DDC8;     // routine2 0-8
inline constexpr std::uint32_t walker_shooter_anims = 0x00DF1A;
inline constexpr std::uint32_t walker_shooter_map = 0x00DF42;

// Values the family sets.
inline constexpr std::uint16_t walker_shooter_tile_base = 0x049B;
inline constexpr std::uint16_t walker_shooter_tile_base_shooter = 0x249B;

// ---- Routines ----------------------------------------------------------------------------------

#define ENEMIES_WALKER_SHOOTER_ROUTINES(X, ALSO)       \
    X(0x00DD68, obj_enemy_walker_shooter)              \
    X(0x00DD7C, obj_enemy_walker_shooter_init)         \
    X(0x00DDAC, obj_enemy_walker_shooter_update)       \
    X(0x00DDD2, obj_enemy_walker_shooter_wait)         \
    X(0x00DE14, obj_enemy_walker_shooter_drop)         \
    X(0x00DE88, obj_enemy_walker_shooter_walk)         \
    X(0x00DE8C, obj_enemy_walker_shooter_follow_floor) \
    X(0x00DEA8, obj_enemy_walker_shooter_run_off)      \
    X(0x00DEAE, obj_enemy_walker_shooter_fire)
GAME_ROUTINES(ENEMIES_WALKER_SHOOTER_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry walker_shooter_rows[] = {
    GAME_ROWS(ENEMIES_WALKER_SHOOTER_ROUTINES)   // walking shooter enemy
};
