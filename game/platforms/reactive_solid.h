// reactive_solid.h — the reactive solid.
//
// Reactive solid (reactive_solid.cpp): toggles its animation every variant x 60 + 1
//   frames (sound $BB when drawn); solid only at mapping frame 0 against a player left of
//   it, which also holds zone_push_block.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Reactive solid.
inline constexpr std::uint32_t reactive_timer = 0x30;                // word, signed: period frames left
inline constexpr std::uint32_t reactive_period = 0x32;               // word: variant x 60
inline constexpr std::uint32_t reactive_solid_routines = 0x011354;   // 2 word offsets
inline constexpr std::uint32_t reactive_solid_anims = 0x0113E2;      // AnimScriptTable
inline constexpr std::uint32_t reactive_solid_map = 0x0113F2;
inline constexpr std::uint16_t reactive_solid_tile_base = 0x4328;
inline constexpr std::uint8_t sound_reactive_toggle = 0xBB;

#define PLATFORMS_REACTIVE_SOLID_ROUTINES(X, ALSO) \
    X(0x011346, obj_reactive_solid)                \
    X(0x011358, obj_reactive_solid_init)           \
    X(0x011384, obj_reactive_solid_update)
GAME_ROUTINES(PLATFORMS_REACTIVE_SOLID_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry reactive_solid_rows[] = {GAME_ROWS(PLATFORMS_REACTIVE_SOLID_ROUTINES)};
