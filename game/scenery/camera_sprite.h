// camera_sprite.h — the camera-fixed sprite.
//
// Camera-fixed sprite (camera_sprite.cpp): a screen-frame sprite placed each frame from
//   the camera alone; it never ends by itself.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "enemies/bomb_thrower.h"
#include "hazards/timed_hazard.h"
#include "level/act_end.h"
#include "level/level.h"       // osc3_value
#include "objects/contact.h"   // placement_mode
#include "objects/display_or_despawn.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "platforms/bridge.h"
#include "platforms/collapse.h"
#include "platforms/door_push.h"
#include "platforms/moving_platform.h"
#include "platforms/platform_ride.h"
#include "platforms/swing_platform.h"
#include "routines.h"
#include "scenery/scenery_switch.h"
#include "system/services.h"     // math_sine_cosine
#include "system/system_ram.h"   // zone

inline constexpr std::uint32_t camera_sprite_routines = 0x011052;   // 2 word offsets
inline constexpr std::uint32_t camera_sprite_map = 0x011096;
inline constexpr std::uint16_t camera_sprite_tile_base = 0x83CC;

#define LEVEL_OBJECTS_CAMERA_SPRITE_ROUTINES(X, ALSO) \
    X(0x011044, obj_camera_sprite)                    \
    X(0x011056, obj_camera_sprite_init)               \
    X(0x01106E, obj_camera_sprite_update)
GAME_ROUTINES(LEVEL_OBJECTS_CAMERA_SPRITE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry camera_sprite_rows[] = {GAME_ROWS(LEVEL_OBJECTS_CAMERA_SPRITE_ROUTINES)};
