// enemy_orbiter.h — the orbiting enemy and its circling balls.
//
// Orbiting enemy (enemy_orbiter.cpp): type $60, a destructible enemy with up to four
//   harmful balls of its own type circling it (their slot numbers listed from +$38, the
//   count at +$37). Once the player comes near it animates; while it shows frame 2, a
//   ball passing straight below it flies off; after the last one it walks.
//
// Changed from the cartridge's behaviour: the orbiting enemy's slot list is not updated
// when a ball is released, so at its despawn a listed slot may hold a flying ball or
// another object by then; the despawn deletes only records that are still its own
// orbiting balls (type $60, routine 6, owner = this enemy).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Orbiting enemy and its balls.
inline constexpr std::uint32_t orbiter_turn = 0x36;           // byte: balls' angle step per frame
inline constexpr std::uint32_t orbiter_ball_count = 0x37;     // byte: balls still orbiting
inline constexpr std::uint32_t orbiter_ball_slots = 0x38;     // 4 bytes: slot numbers, in order
inline constexpr std::uint32_t orbiter_owner = 0x3C;          // long: a ball's enemy
inline constexpr std::uint32_t orbiter_routines = 0x011CDC;   // 5 word offsets
inline constexpr std::uint32_t orbiter_anims = 0x011ED6;
inline constexpr std::uint32_t orbiter_map = 0x011EE4;   // enemy and balls
inline constexpr std::uint8_t obj_id_orbiter = 0x60;
inline constexpr std::uint16_t orbiter_tile_base = 0x0429;         // zone 5
inline constexpr std::uint16_t orbiter_tile_base_other = 0x2429;   // zones but 1 and 5
inline constexpr std::uint16_t orbiter_tile_base_z1 = 0x0467;
inline constexpr std::uint8_t orbiter_release_frame = 2;
inline constexpr std::uint8_t orbiter_release_angle = 0x40;   // straight below the enemy

// Orbiting enemy; its despawn ends at the delete stub $011E56 (objects/endings.h).
#define ENEMIES_ORBITER_ROUTINES(X, ALSO)      \
    X(0x011CCE, obj_enemy_orbiter)             \
    X(0x011CE6, obj_enemy_orbiter_init)        \
    X(0x011DBE, obj_enemy_orbiter_watch)       \
    X(0x011DFC, obj_enemy_orbiter_walk)        \
    X(0x011E00, obj_enemy_orbiter_offscreen)   \
    X(0x011E5A, obj_enemy_orbiter_child_orbit) \
    X(0x011EC6, obj_enemy_orbiter_child_fly)
GAME_ROUTINES(ENEMIES_ORBITER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry enemy_orbiter_rows[] = {GAME_ROWS(ENEMIES_ORBITER_ROUTINES)};
