// boss_framework.h — what every boss shares.
//
// Framework (boss_framework.cpp): boss_move_base moves boss_base_x/boss_base_y by
//   xvel/yvel x 256; boss_spawn_explosions makes an explosion (type $3F) in every 8th
//   frame at a random spot from 32 px left to 31 px right of the object and 0-31 px below
//   it. Both are shared with the later bosses.
#pragma once

#include <cstdint>

#include "bosses/boss1.h"
#include "bosses/swing_ball.h"
#include "camera/camera.h"   // bound_right
#include "dispatch.h"
#include "enemies/bomb_thrower.h"
#include "hazards/timed_hazard.h"
#include "items/rewards.h"        // boss_clear_state, fcnt_low_byte, obj_id_explosion_big
#include "level/hud.h"            // score_add_points
#include "level/level_events.h"   // obj_type_boss1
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
#include "system/services.h"     // math_random, math_sine_cosine, snd_request_a, snd_request_b
#include "system/startup.h"      // game_shared_rts_01784A
#include "system/system_ram.h"   // pal_current

inline constexpr std::uint32_t boss_base_x = 0x30;   // long 16.16
inline constexpr std::uint32_t boss_base_y = 0x38;   // long 16.16
inline constexpr std::uint32_t swing_slots = 0x29;   // bytes: the pieces' slot numbers

#define BOSS_FRAMEWORK_ROUTINES(X, ALSO) \
    X(0x017860, boss_spawn_explosions)   \
    X(0x0178A4, boss_move_base)
GAME_ROUTINES(BOSS_FRAMEWORK_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss_framework_rows[] = {GAME_ROWS(BOSS_FRAMEWORK_ROUTINES)};
