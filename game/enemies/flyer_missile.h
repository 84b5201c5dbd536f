// flyer_missile.h — the flying enemy and its missile.
//
// Entry: each main takes the record in A0 and runs the routine its routine byte selects
//   from the family's ROM word table, by a computed jump. The flyer runs its state
//   (routine2) by a computed call through a second table, animates and ends in
//   obj_display_or_despawn.
//
// Flyer: flies 128 frames at 4 pixels per frame, hovers 60, turns; once per flight, with
//   the player within $5F pixels in x while it is drawn, it hovers 30 frames, fires one
//   missile ($18 ahead, $1C below, diagonally down; start delay $E, parent = the flyer)
//   and hovers 60 more before it flies on.
//
// Missile: variant 0 waits out its start delay unseen, shows its launch until the
//   animation script moves it to the flight, and deletes itself while its parent has
//   become an enemy explosion ($27); in flight it turns into a small explosion once its
//   touch mark (status bit 7) is set. A non-zero variant flies at once and is deleted
//   after a sprite build that did not draw it. Both are deleted $E0 pixels below
//   bound_bottom (variant 0) or off screen (the other).
//
// Neighbours: obj_floor_distance and obj_floor_distance_at (player/player.h),
//   obj_explosion_small (rewards.h), obj_display_or_despawn (objects/display_or_despawn.h).
//
// Overrun kept as the game has it (inside the console's memory map): the missile reads its
//   parent's type at whatever address +$3C holds (a creator that leaves it 0 has it read
//   the ROM's first byte).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Missile-firing flyer.
inline constexpr std::uint32_t flyer_timer = 0x32;        // word: the state's frames left
inline constexpr std::uint32_t flyer_attack = 0x34;       // byte: 0 free, 2 pending, 1 done
inline constexpr std::uint8_t flyer_attack_pending = 1;   // the bit of the pending attack

// Missile.
inline constexpr std::uint32_t missile_delay = 0x32;    // word: frames before the launch
inline constexpr std::uint32_t missile_parent = 0x3C;   // long: the object that fired it
inline constexpr std::uint8_t obj_id_missile = 0x23;
inline constexpr std::uint32_t flyer_routines = 0x0097EC;
inline constexpr std::uint32_t flyer_states = 0x009838;
inline constexpr std::uint32_t missile_routines = 0x009940;
inline constexpr std::uint32_t flyer_anims = 0x009A18;
inline constexpr std::uint32_t missile_anims = 0x009A2A;
inline constexpr std::uint32_t flyer_map = 0x009A36;
inline constexpr std::uint32_t missile_map = 0x009B06;
inline constexpr std::uint16_t flyer_tile_base = 0x0444;
inline constexpr std::uint8_t flyer_touch_type = 0x08;   // enemy, size 8
inline constexpr std::uint16_t flyer_speed = 0x400;
inline constexpr std::uint16_t flyer_flight_frames = 0x7F;   // 128 frames
inline constexpr std::uint16_t flyer_hover_frames = 0x3B;    // 60 frames
inline constexpr std::uint16_t flyer_aim_frames = 0x1D;      // 30 frames
inline constexpr std::uint16_t flyer_range = 0x60;           // player x distance that attacks
inline constexpr std::uint16_t flyer_missile_speed = 0x200;
inline constexpr std::uint16_t flyer_missile_dx = 0x18;
inline constexpr std::uint16_t flyer_missile_dy = 0x1C;
inline constexpr std::uint16_t flyer_missile_delay = 0x0E;   // 15 frames unseen
inline constexpr std::uint16_t missile_tile_base = 0x2444;
inline constexpr std::uint8_t missile_routine_flight_other = 8;   // a non-zero variant's flight

#define ENEMIES_FLYER_ROUTINES(X, ALSO)  \
    X(0x0097DE, obj_enemy_missile_flyer) \
    X(0x0097F2, flyer_init)              \
    X(0x00981C, flyer_main)              \
    X(0x00983C, flyer_hover)             \
    X(0x0098D2, flyer_fly)               \
    X(0x00992C, flyer_delete)            \
    X(0x009932, obj_missile)             \
    X(0x00994A, missile_wait)            \
    X(0x009994, missile_launch)          \
    X(0x0099A4, missile_check_parent)    \
    X(0x0099B2, missile_fly)             \
    X(0x0099F8, missile_delete)          \
    X(0x0099FE, missile_fly_other)       \
    X(0x009A08, missile_show)
GAME_ROUTINES(ENEMIES_FLYER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry flyer_missile_rows[] = {GAME_ROWS(ENEMIES_FLYER_ROUTINES)};
