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
#include "routines.h"

// Cycling hazard.
inline constexpr std::uint32_t cycling_rest_timer = 0x30;        // word
inline constexpr std::uint32_t cycling_routines = 0x011F12;      // 3 word offsets
inline constexpr std::uint32_t cycling_touch_types = 0x011F62;   // 6 bytes, by map_frame
inline constexpr std::uint32_t cycling_anims = 0x011F82;
inline constexpr std::uint32_t cycling_map = 0x011F9A;
inline constexpr std::uint16_t cycling_tile_base = 0x03CC;
inline constexpr std::uint16_t cycling_rest_frames = 0x3C;

#define HAZARDS_CYCLING_HAZARD_ROUTINES(X, ALSO) \
    X(0x011F04, obj_cycling_hazard)              \
    X(0x011F18, obj_cycling_hazard_init)         \
    X(0x011F48, obj_cycling_hazard_animate)      \
    X(0x011F68, obj_cycling_hazard_rest)
GAME_ROUTINES(HAZARDS_CYCLING_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry cycling_hazard_rows[] = {GAME_ROWS(HAZARDS_CYCLING_HAZARD_ROUTINES)};
