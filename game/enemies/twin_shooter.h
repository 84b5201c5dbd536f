// twin_shooter.h — the twin-shooting enemy.
//
// Entry: the main takes the record in A0 and runs the routine its routine byte selects
//   from the family's ROM word table, by a computed jump. The walker runs its state
//   (routine2) by a computed call through a second table, animates and ends in
//   obj_display_or_despawn.
//
// Walker: falls onto the floor unseen, then stands (timer +$30) and walks at $80 per
//   frame, following the floor on every second frame and looking 16 pixels ahead on the
//   others; at every second end of a standing phase in which it was drawn it throws two
//   projectiles (type $1F started at routine 6, -$100 and +$100 sideways, -$400 up, with
//   gravity) instead of walking, and stands 60 frames more.
//
// Neighbours: obj_floor_distance and obj_floor_distance_at (player/player.h),
//   obj_explosion_small (rewards.h), obj_display_or_despawn (objects/display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Twin-shot walker.
inline constexpr std::uint32_t twin_shooter_timer = 0x30;     // word: the state's frames left
inline constexpr std::uint32_t twin_shooter_toggles = 0x32;   // byte: bit 0 snap, bit 1 throw
inline constexpr std::uint8_t twin_shooter_toggle_snap = 0;
inline constexpr std::uint8_t twin_shooter_toggle_throw = 1;
inline constexpr std::uint8_t obj_id_twin_shooter = 0x1F;   // the walker and its projectiles

// Routine and state tables: signed word offsets from the table, one per index.
inline constexpr std::uint32_t twin_shooter_routines = 0x0094FE;
inline constexpr std::uint32_t twin_shooter_states = 0x009578;
inline constexpr std::uint32_t twin_shooter_anims = 0x00971A;
inline constexpr std::uint32_t twin_shooter_map = 0x009750;
inline constexpr std::uint16_t twin_shooter_tile_base = 0x0400;
inline constexpr std::uint8_t twin_shooter_touch_type = 0x06;   // enemy, size 6
inline constexpr std::uint8_t twin_shooter_anim_throw = 6;
inline constexpr std::uint8_t twin_shooter_anim_walk = 3;   // + the slope animation
inline constexpr std::uint8_t twin_shooter_anim_shot = 7;
inline constexpr std::uint16_t twin_shooter_walk_speed = 0x80;
inline constexpr std::uint16_t twin_shooter_walk_frames = 0x7F;    // 128 frames
inline constexpr std::uint16_t twin_shooter_stand_frames = 0x3B;   // 60 frames
inline constexpr std::uint16_t twin_shooter_shot_xvel = 0x0100;
inline constexpr std::uint16_t twin_shooter_shot_yvel = 0xFC00;   // -$400
inline constexpr std::uint8_t projectile_touch_type = 0x87;       // harmful, size 7
inline constexpr std::uint16_t projectile_fall_limit = 0xE0;      // below bound_bottom

#define ENEMIES_TWIN_SHOOTER_ROUTINES(X, ALSO) \
    X(0x0094F0, obj_enemy_twin_shooter)        \
    X(0x009508, twin_shooter_fall)             \
    X(0x00955C, twin_shooter_main)             \
    X(0x00957C, twin_shooter_stand)            \
    X(0x00961A, twin_shooter_walk)             \
    X(0x009688, twin_shooter_slope_anim)       \
    X(0x0096B8, twin_shooter_delete)           \
    X(0x0096BE, twin_shooter_shot_init)        \
    X(0x0096F4, twin_shooter_shot_fly)
GAME_ROUTINES(ENEMIES_TWIN_SHOOTER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry twin_shooter_rows[] = {GAME_ROWS(ENEMIES_TWIN_SHOOTER_ROUTINES)};
