// push_band.h — the push band.
//
// Push band (push_band.cpp): an invisible object placed by the layout. It marks a band
//   256 px wide (variant & $F = 0) or 112 px wide, from 48 px above its y down to just
//   above it, in which a player on the ground is moved pband_push whole pixels a frame:
//   variant bits 4-7 as a signed number, -8..7. Never drawn; deleted by its range test
//   without touching its respawn entry.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t pband_push = 0x36;         // word, signed: px a frame
inline constexpr std::uint32_t pband_half_width = 0x38;   // byte

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t pband_routines = 0x01569C;   // 2 word offsets

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t pband_half_wide = 0x80;
inline constexpr std::uint8_t pband_half_narrow = 0x38;
inline constexpr std::uint16_t pband_height = 0x30;   // the band's height above its y

// ---- Routines ---------------------------------------------------------------------------------

#define PLATFORMS_PUSH_BAND_ROUTINES(X, ALSO) \
    X(0x01568E, obj_push_band)                \
    X(0x0156A0, obj_push_band_init)           \
    X(0x0156CA, obj_push_band_update)         \
    X(0x0156F0, obj_push_band_push)
GAME_ROUTINES(PLATFORMS_PUSH_BAND_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry push_band_rows[] = {
    GAME_ROWS(PLATFORMS_PUSH_BAND_ROUTINES)   // push band
};
