// camera_sprite.h — the camera-fixed sprite.
//
// Camera-fixed sprite (camera_sprite.cpp): a screen-frame sprite placed each frame from
//   the camera alone; it never ends by itself.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t camera_sprite_routines = 0x011052;   // 2 word offsets
inline constexpr std::uint32_t camera_sprite_map = 0x011096;
inline constexpr std::uint16_t camera_sprite_tile_base = 0x83CC;

#define SCENERY_CAMERA_SPRITE_ROUTINES(X, ALSO) \
    X(0x011044, obj_camera_sprite)              \
    X(0x011056, obj_camera_sprite_init)         \
    X(0x01106E, obj_camera_sprite_update)
GAME_ROUTINES(SCENERY_CAMERA_SPRITE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry camera_sprite_rows[] = {GAME_ROWS(SCENERY_CAMERA_SPRITE_ROUTINES)};
