// toggle_platform.h — the toggle platform.
//
// Toggle platform (toggle_platform.cpp): an animated platform, solid only while its
//   animation shows frame 0; a player standing on it in another frame is dropped. Variant
//   bit 7 clear: a wide platform switching its animation every (variant & $F) x 60 + 1
//   frames on its own timer, with sound $BB while drawn. Bit 7 set: a narrow platform armed
//   whenever level_frames AND ((variant & $70) + $10) x 4 - 1 is 0, switching
//   (variant & $F) x 6 frames later.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t tgp_timer = 0x30;            // word, signed: countdown to the next switch
inline constexpr std::uint32_t tgp_reload = 0x32;           // word: the countdown's reload
inline constexpr std::uint32_t tgp_armed = 0x34;            // byte: synchronised kind, 1 while counting
inline constexpr std::uint32_t tgp_mask = 0x36;             // word: synchronised kind, level_frames mask
inline constexpr std::uint32_t tgp_routines = 0x01573E;     // 3 word offsets
inline constexpr std::uint32_t tgp_anims = 0x0158A4;        // scripts 0-1 timed, 2-3 synced
inline constexpr std::uint32_t tgp_map_timed = 0x0158E0;    // free-running kind
inline constexpr std::uint32_t tgp_map_synced = 0x01593A;   // synchronised kind
inline constexpr std::uint16_t tgp_tile_base_timed = 0x4492;
inline constexpr std::uint16_t tgp_tile_base_synced = 0x04DF;
inline constexpr std::uint8_t tgp_kind_synced = 7;   // variant bit
inline constexpr std::uint16_t tgp_sound = 0xBB;

#define PLATFORMS_TOGGLE_PLATFORM_ROUTINES(X, ALSO) \
    X(0x015730, obj_toggle_platform)                \
    X(0x015744, obj_toggle_platform_init)           \
    X(0x0157C2, obj_toggle_platform_timed)          \
    X(0x01582E, obj_toggle_platform_synced)
GAME_ROUTINES(PLATFORMS_TOGGLE_PLATFORM_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry toggle_platform_rows[] = {GAME_ROWS(PLATFORMS_TOGGLE_PLATFORM_ROUTINES)};
