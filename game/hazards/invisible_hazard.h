// invisible_hazard.h — the invisible hazard.
//
// Invisible hazard (invisible_hazard.cpp): an undrawn touch box that marks itself drawn.
//
// Overrun kept (it stays in the cartridge image): an invisible hazard of variant 4 or more
// reads its touch byte from the code after its four-byte table.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t invis_hazard_routines = 0x00F1C6;   // 2 word offsets
inline constexpr std::uint32_t invis_hazard_touch = 0x00F1CA;      // 4 touch bytes
inline constexpr std::uint32_t invis_hazard_map = 0x00F210;
inline constexpr std::uint8_t invis_hazard_draw_flags = 0x84;

#define HAZARDS_INVIS_HAZARD_ROUTINES(X, ALSO) \
    X(0x00F1B8, obj_invisible_hazard)          \
    X(0x00F1CE, obj_invisible_hazard_init)     \
    X(0x00F1EC, obj_invisible_hazard_range)
GAME_ROUTINES(HAZARDS_INVIS_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry invisible_hazard_rows[] = {GAME_ROWS(HAZARDS_INVIS_HAZARD_ROUTINES)};
