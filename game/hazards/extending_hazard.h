// extending_hazard.h — the extending hazard.
//
// Extending hazard (extending_hazard.cpp): two animations on a phase timer; harmful only
//   in the frames showing its harmful mapping frame.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t ext_hazard_timer = 0x30;          // word, signed: phase frames left
inline constexpr std::uint32_t ext_hazard_even = 0x32;           // word: even phase reload
inline constexpr std::uint32_t ext_hazard_odd = 0x34;            // word: odd phase reload
inline constexpr std::uint32_t ext_hazard_frame = 0x36;          // byte: the harmful mapping frame
inline constexpr std::uint32_t ext_hazard_routines = 0x00E4EE;   // 2 word offsets
inline constexpr std::uint32_t ext_hazard_anims = 0x00E5BC;
inline constexpr std::uint32_t ext_hazard_map = 0x00E5F4;
inline constexpr std::uint16_t ext_hazard_tile_base = 0x83D9;
inline constexpr std::uint8_t ext_hazard_touch = 0xA3;
inline constexpr std::uint8_t ext_hazard_frame_up = 0x0A;
inline constexpr std::uint8_t ext_hazard_frame_down = 0x15;
inline constexpr std::uint8_t sound_ext_hazard = 0xB3;

#define HAZARDS_EXT_HAZARD_ROUTINES(X, ALSO) \
    X(0x00E4E0, obj_extending_hazard)        \
    X(0x00E4F2, obj_extending_hazard_init)   \
    X(0x00E556, obj_extending_hazard_cycle)  \
    X(0x00E59A, obj_extending_hazard_range)
GAME_ROUTINES(HAZARDS_EXT_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry extending_hazard_rows[] = {GAME_ROWS(HAZARDS_EXT_HAZARD_ROUTINES)};
