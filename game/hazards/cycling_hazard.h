// cycling_hazard.h — the cycling hazard.
//
// Cycling hazard (cycling_hazard.cpp): animated; its touch type follows the frame shown,
//   and it rests 61 frames between the two animations of its pair.
//
// Overrun kept (it stays in the cartridge image): a cycling-hazard frame above 5 reads its
// touch type past the six-byte table.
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

// Cycling hazard.
inline constexpr std::uint32_t cycling_rest_timer = 0x30;        // word
inline constexpr std::uint32_t cycling_routines = 0x011F12;      // 3 word offsets
inline constexpr std::uint32_t cycling_touch_types = 0x011F62;   // 6 bytes, by map_frame
inline constexpr std::uint32_t cycling_anims = 0x011F82;
inline constexpr std::uint32_t cycling_map = 0x011F9A;
inline constexpr std::uint16_t cycling_tile_base = 0x03CC;
inline constexpr std::uint16_t cycling_rest_frames = 0x3C;

#define LEVEL_OBJECTS_CYCLING_HAZARD_ROUTINES(X, ALSO) \
    X(0x011F04, obj_cycling_hazard)                    \
    X(0x011F18, obj_cycling_hazard_init)               \
    X(0x011F48, obj_cycling_hazard_animate)            \
    X(0x011F68, obj_cycling_hazard_rest)
GAME_ROUTINES(LEVEL_OBJECTS_CYCLING_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry cycling_hazard_rows[] = {GAME_ROWS(LEVEL_OBJECTS_CYCLING_HAZARD_ROUTINES)};
