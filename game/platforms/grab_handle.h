// grab_handle.h — the grab handle.
//
// Grab handle (grab_handle.cpp): catches the player 20 pixels to its right and holds him
//   until A, B or C or its hold time; ends every frame at obj_goto_display_or_despawn.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Grab handle.
inline constexpr std::uint32_t grab_timer = 0x30;          // word: frames left while holding
inline constexpr std::uint32_t grab_holding = 0x32;        // byte
inline constexpr std::uint32_t grab_routines = 0x011214;   // 3 word offsets
inline constexpr std::uint32_t grab_map = 0x011322;
inline constexpr std::uint16_t grab_tile_base = 0x43DE;
inline constexpr std::uint8_t grab_anim_hang = 0x11;

// Grab handle; the spent routine is obj_goto_display_or_despawn ($01131E).
#define PLATFORMS_GRAB_HANDLE_ROUTINES(X, ALSO) \
    X(0x011206, obj_grab_handle)                \
    X(0x01121A, obj_grab_handle_init)           \
    X(0x011252, obj_grab_handle_update)
GAME_ROUTINES(PLATFORMS_GRAB_HANDLE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry grab_handle_rows[] = {GAME_ROWS(PLATFORMS_GRAB_HANDLE_ROUTINES)};
