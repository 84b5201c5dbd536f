// timed_pusher.h — the timed pusher.
//
// Timed pusher (timed_pusher.cpp): on 181 frames, off 121 (always on with variant bit 1);
//   while on it shifts the player's x by up to 10 pixels a frame within its area and
//   cycles three mapping frames.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Timed pusher.
inline constexpr std::uint32_t pusher_timer = 0x30;                // word: phase frames left
inline constexpr std::uint32_t pusher_off = 0x32;                  // byte: bit 0 set while off
inline constexpr std::uint32_t timed_pusher_routines = 0x01150A;   // 2 word offsets
inline constexpr std::uint32_t timed_pusher_map = 0x011610;
inline constexpr std::uint16_t timed_pusher_tile_base = 0x43A0;
inline constexpr std::uint16_t timed_pusher_off_time = 120;
inline constexpr std::uint16_t timed_pusher_on_time = 180;

#define PLATFORMS_TIMED_PUSHER_ROUTINES(X, ALSO) \
    X(0x0114FC, obj_timed_pusher)                \
    X(0x01150E, obj_timed_pusher_init)           \
    X(0x011532, obj_timed_pusher_update)
GAME_ROUTINES(PLATFORMS_TIMED_PUSHER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry timed_pusher_rows[] = {GAME_ROWS(PLATFORMS_TIMED_PUSHER_ROUTINES)};
