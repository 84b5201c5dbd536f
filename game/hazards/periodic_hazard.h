// periodic_hazard.h — the periodic hazard.
//
// Periodic hazard (periodic_hazard.cpp): a stationary hazard placed by the layout. Every
//   frame in which level_frames AND hazard_period_mask (variant x 16 - 1) is 0 it starts
//   its animation 1, with sound $B1 when it was drawn in the last sprite build; it hurts
//   the player only while its animation shows mapping frame 4. A variant whose mask is
//   not of the form 2^k - 1 gives an uneven rhythm; variant 0 triggers only at frame 0.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/contact.h"   // touch_cat_harm
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t hazard_period_mask = 0x34;   // word: variant x 16 - 1

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t phz_routines = 0x016154;   // 2 word offsets
inline constexpr std::uint32_t phz_anims = 0x0161C8;      // AnimScriptTable
inline constexpr std::uint32_t phz_map = 0x0161E0;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t phz_tile_base = 0x047E;
inline constexpr std::uint8_t phz_draw_width = 0x28;
inline constexpr std::uint8_t phz_touch = touch_cat_harm | 0x24;
inline constexpr std::uint8_t phz_harm_frame = 4;   // the only mapping frame that hurts
inline constexpr std::uint16_t phz_sound = 0xB1;

// ---- Routines ---------------------------------------------------------------------------------

#define HAZARDS_PERIODIC_HAZARD_ROUTINES(X, ALSO) \
    X(0x016146, obj_periodic_hazard)              \
    X(0x016158, obj_periodic_hazard_init)         \
    X(0x016184, obj_periodic_hazard_run)
GAME_ROUTINES(HAZARDS_PERIODIC_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry periodic_hazard_rows[] = {
    GAME_ROWS(HAZARDS_PERIODIC_HAZARD_ROUTINES)   // periodic hazard
};
