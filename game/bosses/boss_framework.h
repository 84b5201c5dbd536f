// boss_framework.h — what every boss shares.
//
// Framework (boss_framework.cpp): boss_move_base moves boss_base_x/boss_base_y by
//   xvel/yvel x 256; boss_spawn_explosions makes an explosion (type $3F) in every 8th
//   frame at a random spot from 32 px left to 31 px right of the object and 0-31 px below
//   it. Both are shared with the later bosses.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t boss_base_x = 0x30;   // long 16.16
inline constexpr std::uint32_t boss_base_y = 0x38;   // long 16.16
inline constexpr std::uint32_t swing_slots = 0x29;   // bytes: the pieces' slot numbers

#define BOSSES_FRAMEWORK_ROUTINES(X, ALSO) \
    X(0x017860, boss_spawn_explosions)     \
    X(0x0178A4, boss_move_base)
GAME_ROUTINES(BOSSES_FRAMEWORK_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss_framework_rows[] = {GAME_ROWS(BOSSES_FRAMEWORK_ROUTINES)};
