// orbiter_turret_hazards.h — the orbiting and turret enemies, the
// circling and cycling hazards and the camera-fixed sprite.
//
// Orbiting enemy (enemy_orbiter.cpp): type $60, a destructible enemy with up to four
//   harmful balls of its own type circling it (their slot numbers listed from +$38, the
//   count at +$37). Once the player comes near it animates; while it shows frame 2, a
//   ball passing straight below it flies off; after the last one it walks.
// Turret enemy (enemy_turret.cpp): type $5F. The turret's states run through the
//   routine2 table at turret_states; of its handlers only the firing test is translated,
//   the others are called by address (the dispatch miss). A shot is a shell of the same
//   type that drifts for 143 frames and then bursts into up to four harmful fragments.
// Circling hazard (circling_hazard.cpp): a harmful object moved around its placed point
//   by the movement that variant bits 0-2 pick (a bob on oscillator 3 or a circle);
//   table entries that lead to no translated movement go to the dispatch miss.
// Cycling hazard (cycling_hazard.cpp): animated; its touch type follows the frame shown,
//   and it rests 61 frames between the two animations of its pair.
// Camera-fixed sprite (camera_sprite.cpp): a screen-frame sprite placed each frame from
//   the camera alone; it never ends by itself.
//
// Changed from the cartridge's behaviour: the orbiting enemy's slot list is not updated
// when a ball is released, so at its despawn a listed slot may hold a flying ball or
// another object by then; the despawn deletes only records that are still its own
// orbiting balls (type $60, routine 6, owner = this enemy).
// Overrun kept (it stays in the cartridge image): a cycling-hazard frame above 5 reads its
// touch type past the six-byte table.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "level/level.h"                     // osc3_value
#include "objects/contact.h"                 // placement_mode
#include "objects/display_or_despawn.h"      // obj_display_or_despawn
#include "objects/endings_platform_ride.h"   // obj_despawn_distance, delete stub $011E56
#include "objects/obj.h"
#include "platforms/bridge_swing_moving_collapse.h"   // swing_map_zone5
#include "routines.h"
#include "system/services.h"     // math_sine_cosine
#include "system/system_ram.h"   // zone

// ---- Record fields ----------------------------------------------------------------------------

// Orbiting enemy and its balls.
inline constexpr std::uint32_t orbiter_turn = 0x36;         // byte: balls' angle step per frame
inline constexpr std::uint32_t orbiter_ball_count = 0x37;   // byte: balls still orbiting
inline constexpr std::uint32_t orbiter_ball_slots = 0x38;   // 4 bytes: slot numbers, in order
inline constexpr std::uint32_t orbiter_owner = 0x3C;        // long: a ball's enemy
// Turret enemy, its shell and fragments.
inline constexpr std::uint32_t turret_fuse = 0x30;     // word: turret after a shot; shell fuse
inline constexpr std::uint32_t turret_fire_y = 0x34;   // word: shell, the turret's y when fired
inline constexpr std::uint32_t turret_owner = 0x3C;    // long: shell, the turret
// Circling hazard.
inline constexpr std::uint32_t circling_centre_y = 0x38;   // word
inline constexpr std::uint32_t circling_centre_x = 0x3A;   // word; the range test's x
inline constexpr std::uint32_t circling_radius = 0x3C;     // byte
inline constexpr std::uint32_t circling_speed = 0x3E;      // word: 1/256 angle step per frame
// Cycling hazard.
inline constexpr std::uint32_t cycling_rest_timer = 0x30;   // word

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t orbiter_routines = 0x011CDC;   // 5 word offsets
inline constexpr std::uint32_t orbiter_anims = 0x011ED6;
inline constexpr std::uint32_t orbiter_map = 0x011EE4;              // enemy and balls
inline constexpr std::uint32_t turret_routines = 0x011A04;          // 4 word offsets
inline constexpr std::uint32_t turret_states = 0x011A64;            // routine2 word offsets
inline constexpr std::uint32_t turret_fragment_speeds = 0x011BF8;   // 4 x {xvel, yvel}
inline constexpr std::uint32_t turret_anims = 0x011C08;
inline constexpr std::uint32_t turret_map = 0x011C28;
inline constexpr std::uint32_t circling_routines = 0x010984;     // 2 word offsets
inline constexpr std::uint32_t circling_moves = 0x010A18;        // 8 word offsets by variant & 7
inline constexpr std::uint32_t circling_map = swing_map_zone5;   // the same mappings
inline constexpr std::uint32_t cycling_routines = 0x011F12;      // 3 word offsets
inline constexpr std::uint32_t cycling_touch_types = 0x011F62;   // 6 bytes, by map_frame
inline constexpr std::uint32_t cycling_anims = 0x011F82;
inline constexpr std::uint32_t cycling_map = 0x011F9A;
inline constexpr std::uint32_t camera_sprite_routines = 0x011052;   // 2 word offsets
inline constexpr std::uint32_t camera_sprite_map = 0x011096;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_orbiter = 0x60;
inline constexpr std::uint16_t orbiter_tile_base = 0x0429;         // zone 5
inline constexpr std::uint16_t orbiter_tile_base_other = 0x2429;   // zones but 1 and 5
inline constexpr std::uint16_t orbiter_tile_base_z1 = 0x0467;
inline constexpr std::uint8_t orbiter_release_frame = 2;
inline constexpr std::uint8_t orbiter_release_angle = 0x40;   // straight below the enemy
inline constexpr std::uint8_t obj_id_turret = 0x5F;
inline constexpr std::uint16_t turret_tile_base = 0x0400;
inline constexpr std::uint16_t turret_fuse_frames = 0x8F;
inline constexpr std::uint16_t circling_tile_base = 0x0396;
inline constexpr std::uint8_t circling_radius_pixels = 0x50;
inline constexpr std::uint16_t cycling_tile_base = 0x03CC;
inline constexpr std::uint16_t cycling_rest_frames = 0x3C;
inline constexpr std::uint16_t camera_sprite_tile_base = 0x83CC;

// ---- Routines ---------------------------------------------------------------------------------

// Orbiting enemy; its despawn ends at the delete stub $011E56 (objects/endings_platform_ride.h).
#define LEVEL_OBJECTS_ORBITER_ROUTINES(X, ALSO)                                                    \
    X(0x011CCE, obj_enemy_orbiter)                                                                 \
    X(0x011CE6, obj_enemy_orbiter_init)                                                            \
    X(0x011DBE, obj_enemy_orbiter_watch)                                                           \
    X(0x011DFC, obj_enemy_orbiter_walk)                                                            \
    X(0x011E00, obj_enemy_orbiter_offscreen)                                                       \
    X(0x011E5A, obj_enemy_orbiter_child_orbit)                                                     \
    X(0x011EC6, obj_enemy_orbiter_child_fly)
GAME_ROUTINES(LEVEL_OBJECTS_ORBITER_ROUTINES)

// Turret enemy; the routine2 table and its other handlers ($011A64-$011AD1) are not
// translated.
#define LEVEL_OBJECTS_TURRET_ROUTINES(X, ALSO)                                                     \
    X(0x0119F6, obj_enemy_turret)                                                                  \
    X(0x011A0C, obj_enemy_turret_init)                                                             \
    X(0x011A48, obj_enemy_turret_body)                                                             \
    X(0x011AD2, obj_enemy_turret_fire)                                                             \
    X(0x011B60, obj_enemy_turret_shell)                                                            \
    X(0x011B70, obj_enemy_turret_shell_timer)                                                      \
    X(0x011BD8, obj_enemy_turret_fragment)
GAME_ROUTINES(LEVEL_OBJECTS_TURRET_ROUTINES)

// Circling hazard; the 32 bytes after its movement table ($010A28-$010A47) are not
// translated.
#define LEVEL_OBJECTS_CIRCLING_HAZARD_ROUTINES(X, ALSO)                                            \
    X(0x010976, obj_circling_hazard)                                                               \
    X(0x010988, obj_circling_hazard_init)                                                          \
    X(0x0109E2, obj_circling_hazard_update)                                                        \
    X(0x010A48, obj_circling_hazard_bob)                                                           \
    X(0x010A68, obj_circling_hazard_circle)                                                        \
    X(0x010A6C, obj_circling_hazard_orbit)
GAME_ROUTINES(LEVEL_OBJECTS_CIRCLING_HAZARD_ROUTINES)

#define LEVEL_OBJECTS_CYCLING_HAZARD_ROUTINES(X, ALSO)                                             \
    X(0x011F04, obj_cycling_hazard)                                                                \
    X(0x011F18, obj_cycling_hazard_init)                                                           \
    X(0x011F48, obj_cycling_hazard_animate)                                                        \
    X(0x011F68, obj_cycling_hazard_rest)
GAME_ROUTINES(LEVEL_OBJECTS_CYCLING_HAZARD_ROUTINES)

#define LEVEL_OBJECTS_CAMERA_SPRITE_ROUTINES(X, ALSO)                                              \
    X(0x011044, obj_camera_sprite)                                                                 \
    X(0x011056, obj_camera_sprite_init)                                                            \
    X(0x01106E, obj_camera_sprite_update)
GAME_ROUTINES(LEVEL_OBJECTS_CAMERA_SPRITE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry orbiter_turret_hazard_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_ORBITER_ROUTINES)           // orbiting enemy and its balls
    GAME_ROWS(LEVEL_OBJECTS_TURRET_ROUTINES)            // turret enemy, shell, fragments
    GAME_ROWS(LEVEL_OBJECTS_CIRCLING_HAZARD_ROUTINES)   // circling hazard
    GAME_ROWS(LEVEL_OBJECTS_CYCLING_HAZARD_ROUTINES)    // cycling hazard
    GAME_ROWS(LEVEL_OBJECTS_CAMERA_SPRITE_ROUTINES)     // camera-fixed sprite
};
