// enemy_turret.h — the turret enemy, its shell and the shell's fragments.
//
// Turret enemy (enemy_turret.cpp): type $5F. The turret's states run through the
//   routine2 table at turret_states; of its handlers only the firing test is translated,
//   the others are called by address (the dispatch miss). A shot is a shell of the same
//   type that drifts for 143 frames and then bursts into up to four harmful fragments.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Turret enemy, its shell and fragments.
inline constexpr std::uint32_t turret_fuse = 0x30;                  // word: turret after a shot; shell fuse
inline constexpr std::uint32_t turret_fire_y = 0x34;                // word: shell, the turret's y when fired
inline constexpr std::uint32_t turret_owner = 0x3C;                 // long: shell, the turret
inline constexpr std::uint32_t turret_routines = 0x011A04;          // 4 word offsets
inline constexpr std::uint32_t turret_states = 0x011A64;            // routine2 word offsets
inline constexpr std::uint32_t turret_fragment_speeds = 0x011BF8;   // 4 x {xvel, yvel}
inline constexpr std::uint32_t turret_anims = 0x011C08;
inline constexpr std::uint32_t turret_map = 0x011C28;
inline constexpr std::uint8_t obj_id_turret = 0x5F;
inline constexpr std::uint16_t turret_tile_base = 0x0400;
inline constexpr std::uint16_t turret_fuse_frames = 0x8F;

// Turret enemy; the routine2 table and its other handlers ($011A64-$011AD1) are not
// translated.
#define ENEMIES_TURRET_ROUTINES(X, ALSO)      \
    X(0x0119F6, obj_enemy_turret)             \
    X(0x011A0C, obj_enemy_turret_init)        \
    X(0x011A48, obj_enemy_turret_body)        \
    X(0x011AD2, obj_enemy_turret_fire)        \
    X(0x011B60, obj_enemy_turret_shell)       \
    X(0x011B70, obj_enemy_turret_shell_timer) \
    X(0x011BD8, obj_enemy_turret_fragment)
GAME_ROUTINES(ENEMIES_TURRET_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry enemy_turret_rows[] = {GAME_ROWS(ENEMIES_TURRET_ROUTINES)};
