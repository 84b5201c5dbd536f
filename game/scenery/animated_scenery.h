// animated_scenery.h — the animated scenery.
//
// Animated scenery (animated_scenery.cpp): six mapping frames, eight frames each.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t anim_scenery_routines = 0x00E91A;   // 2 word offsets
inline constexpr std::uint32_t anim_scenery_map = 0x00E982;
inline constexpr std::uint8_t anim_scenery_frames = 6;
inline constexpr std::uint8_t anim_scenery_hold = 7;   // anim_timer reload: 8 frames each

#define SCENERY_ANIMATED_ROUTINES(X, ALSO) \
    X(0x00E90C, obj_animated_scenery)      \
    X(0x00E91E, obj_animated_scenery_init) \
    X(0x00E942, obj_animated_scenery_update)
GAME_ROUTINES(SCENERY_ANIMATED_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry animated_scenery_rows[] = {GAME_ROWS(SCENERY_ANIMATED_ROUTINES)};
