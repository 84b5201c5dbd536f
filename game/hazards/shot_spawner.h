// shot_spawner.h — the shot spawner and its shots.
//
// Shot spawner (shot_spawner.cpp): type $62; the launcher fires a shot of its own type
//   (routine 4) every shot_period frames while on screen; the shot flies at 2 pixels a frame
//   until its wall probe finds a wall.
//
// Changed from the cartridge's behaviour, where it would act on a record it no longer
// owns: a shot that its wall probe deleted ends its frame there (its main routine does not
// go on to the display-or-despawn test of the cleared slot).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Shot spawner.
inline constexpr std::uint32_t shot_period = 0x1F;             // byte: launcher, frames between shots
inline constexpr std::uint32_t shot_routines = 0x0121FA;       // 4 word offsets
inline constexpr std::uint32_t shot_period_table = 0x012202;   // a byte per variant & $F
inline constexpr std::uint32_t shot_map = 0x012318;
inline constexpr std::uint16_t shot_spawner_tile_base = 0x42E9;
inline constexpr std::uint16_t shot_tile_base = 0x02E9;
inline constexpr std::uint8_t obj_id_shot_spawner = 0x62;
inline constexpr std::uint8_t shot_touch_type = 0x98;   // harmful, size index $18
inline constexpr std::uint16_t shot_speed = 0x200;
inline constexpr std::uint8_t sound_shot = 0xAE;

#define HAZARDS_SHOT_SPAWNER_ROUTINES(X, ALSO) \
    X(0x0121E8, obj_shot_spawner)              \
    X(0x01220A, obj_shot_spawner_init)         \
    X(0x012248, obj_shot_spawner_fire)         \
    X(0x012284, obj_shot_spawner_shot_init)    \
    X(0x0122E0, obj_shot_spawner_shot_fly)     \
    X(0x012310, obj_shot_spawner_shot_hit_right)
GAME_ROUTINES(HAZARDS_SHOT_SPAWNER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry shot_spawner_rows[] = {GAME_ROWS(HAZARDS_SHOT_SPAWNER_ROUTINES)};
