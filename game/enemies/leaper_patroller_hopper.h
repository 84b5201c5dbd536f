// leaper_patroller_hopper.h — the leaping, patrolling and hopping enemies.
//
// Leaper (obj_enemy_leaper): leaps straight up from its placed y at -$700 with gravity
//   $18, put back on the base y and launched again on the frame it passes it. Its main
//   calls the routine, then jumps to obj_display_or_despawn every frame.
//
// Patroller (obj_enemy_patroller): paces at $40 for variant x 64 frames a leg, turning
//   (xvel, status bit 0, animation restart) on the frame its leg timer goes negative.
//
// Hopper (obj_enemy_hopper): routine2 6 waits facing the player and jumps toward him
//   when he is within $60 in x and 1-$80 pixels higher; 4 jumps (-$400, gravity $18)
//   until the floor probe finds it in the ground; 2 walks 256 frames with a floor snap
//   and a look-ahead on alternate frames; 0 (stopped) has no translated body: its table
//   entry is called by address and runs only on the fallback interpreter.
//
// Neighbours: obj_display_or_despawn (objects/display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t leaper_base_y = 0x30;          // word: y at placement
inline constexpr std::uint32_t patroller_leg_timer = 0x30;    // word: frames left of the leg
inline constexpr std::uint32_t patroller_leg_reload = 0x32;   // word: variant x 64 - 1
inline constexpr std::uint32_t hopper_walk_timer = 0x30;      // word
inline constexpr std::uint32_t hopper_walk_phase = 0x32;      // byte: bit 0 alternates the probes
inline constexpr std::uint32_t child_slots = 0x37;            // bytes: slot numbers
inline constexpr std::uint32_t child_capacity = 9;
inline constexpr std::uint32_t leaper_routines = 0x00AB32;
inline constexpr std::uint32_t leaper_anims = 0x00ABB8;
inline constexpr std::uint32_t leaper_map = 0x00ABCA;
inline constexpr std::uint32_t patroller_routines = 0x00ABE8;
inline constexpr std::uint32_t patroller_anims = 0x00AC68;
inline constexpr std::uint32_t patroller_map = 0x00AC70;
inline constexpr std::uint32_t hopper_routines = 0x00ACB2;
inline constexpr std::uint32_t hopper_states = 0x00AD12;   // routine2 0, 2, 4, 6
inline constexpr std::uint32_t hopper_anims = 0x00AE44;
inline constexpr std::uint32_t hopper_map = 0x00AE5C;

// Values the families set.
inline constexpr std::uint16_t leaper_tile_base = 0x047B;
inline constexpr std::uint16_t leaper_launch = 0xF900;   // yvel -$700
inline constexpr std::uint16_t patroller_tile_base = 0x2486;
inline constexpr std::uint16_t hopper_tile_base = 0x04A6;
inline constexpr std::uint16_t hopper_launch = 0xFC00;   // yvel -$400

#define ENEMIES_LEAPER_ROUTINES(X, ALSO) \
    X(0x00AB20, obj_enemy_leaper)        \
    X(0x00AB36, leaper_init)             \
    X(0x00AB6C, leaper_leap)
GAME_ROUTINES(ENEMIES_LEAPER_ROUTINES)

#define ENEMIES_PATROLLER_ROUTINES(X, ALSO) \
    X(0x00ABDA, obj_enemy_patroller)        \
    X(0x00ABEC, patroller_init)             \
    X(0x00AC3A, patroller_pace)
GAME_ROUTINES(ENEMIES_PATROLLER_ROUTINES)

#define ENEMIES_HOPPER_ROUTINES(X, ALSO) \
    X(0x00ACA4, obj_enemy_hopper)        \
    X(0x00ACB6, hopper_init)             \
    X(0x00ACF6, hopper_run)              \
    X(0x00AD44, hopper_walk)             \
    X(0x00ADB6, hopper_jump)             \
    X(0x00ADBA, hopper_fall)             \
    X(0x00ADF2, hopper_wait)             \
    X(0x00ADF6, hopper_watch_player)     \
    X(0x00AE22, hopper_face_player)
GAME_ROUTINES(ENEMIES_HOPPER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry leaper_patroller_hopper_rows[] = {GAME_ROWS(ENEMIES_LEAPER_ROUTINES) GAME_ROWS(ENEMIES_PATROLLER_ROUTINES)
                                                                     GAME_ROWS(ENEMIES_HOPPER_ROUTINES)};
