// water_line_decor.h — the water-line decoration.
//
// Water-line decoration (water_line_decor.cpp): a still or animated sprite; the animated
//   kinds may ride 16 pixels above the water line or take their priority from a layout cell.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t decor_routines = 0x012AAC;   // 5 word offsets
inline constexpr std::uint32_t decor_anims = 0x012B4C;
inline constexpr std::uint32_t decor_map = 0x012B54;
inline constexpr std::uint16_t decor_tile_base = 0x4259;
inline constexpr std::uint8_t decor_frame_animated = 9;
inline constexpr std::uint8_t decor_chunk_high = 7;   // the layout cell's chunk for high priority

// Water-line decoration; its still routine is the stub $012B24 (objects/display_or_despawn.h).
#define SCENERY_WATER_LINE_DECOR_ROUTINES(X, ALSO) \
    X(0x012A9E, obj_water_line_decor)              \
    X(0x012AB6, obj_water_line_decor_init)         \
    X(0x012B18, obj_water_line_decor_animate)      \
    X(0x012B28, obj_water_line_decor_follow)       \
    X(0x012B36, obj_water_line_decor_priority)
GAME_ROUTINES(SCENERY_WATER_LINE_DECOR_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry water_line_decor_rows[] = {GAME_ROWS(SCENERY_WATER_LINE_DECOR_ROUTINES)};
