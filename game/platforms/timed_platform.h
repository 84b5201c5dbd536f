// timed_platform.h — the timed platform.
//
// Timed platform (timed_platform.cpp): waits, drawn but not solid, until level_frames less
//   its phase is 0 under the cycle mask, then shows animation 0 for ((variant & $F) + 1) x
//   128 frames and animation 1 for 128 frames for ever; solid while the frame's bit 1 is
//   clear, through the shared platform land, leave and carry routines.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t timed_counter = 0x30;        // word, signed: frames to the next switch
inline constexpr std::uint32_t timed_period = 0x32;         // word: reload for animation 0
inline constexpr std::uint32_t timed_phase = 0x36;          // word: offset against level_frames
inline constexpr std::uint32_t timed_sync_mask = 0x38;      // word: cycle length - 1
inline constexpr std::uint32_t timed_routines = 0x016006;   // 4 word offsets
inline constexpr std::uint32_t timed_anims = 0x016116;
inline constexpr std::uint32_t timed_map = 0x01612A;
inline constexpr std::uint16_t timed_tile_base = 0x44C3;
inline constexpr std::uint16_t timed_anim1_frames = 0x7F;   // animation 1 lasts $7F + 1 frames

#define PLATFORMS_TIMED_PLATFORM_ROUTINES(X, ALSO) \
    X(0x015FF8, obj_timed_platform)                \
    X(0x01600E, obj_timed_platform_init)           \
    X(0x016068, obj_timed_platform_wait)           \
    X(0x01608C, obj_timed_platform_run)
GAME_ROUTINES(PLATFORMS_TIMED_PLATFORM_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry timed_platform_rows[] = {GAME_ROWS(PLATFORMS_TIMED_PLATFORM_ROUTINES)};
