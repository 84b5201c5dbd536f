// sliding_platform.h — the sliding platform (sliding_platform.cpp): a flat rideable
// platform whose low variant nibble picks a movement type through sliding_platform_types
// (sway with oscillator 3 or 7, wait for a rider, slide right to a wall, fall to the floor,
// wait hidden for switch 2, shuttle out and back); several types hand over to another by
// changing the nibble. The high nibble of the placed variant picks {draw_width, map_frame}
// from the size table. Far from the camera (by its base x) it is deleted without giving
// its layout entry back.
//
// Changed from the cartridge's behaviour: the hidden type drops the movement call's return
// address to end the object's frame early; reached from the ridden routine it also drops
// the x word that routine saved around the call, so the stack stays balanced.
// Overrun kept (it stays in the cartridge image): a movement type of 12-15 reads its word
// past the type table (the first type's code) and jumps there.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t slide_base_x = 0x30;      // word; the range test's x
inline constexpr std::uint32_t slide_base_y = 0x32;      // word
inline constexpr std::uint32_t slide_wait = 0x34;        // word: shuttle's rest at the far end
inline constexpr std::uint32_t slide_returning = 0x36;   // word: shuttle, 1 on the way back

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t sliding_platform_routines = 0x00FE06;   // 3 word offsets
inline constexpr std::uint32_t sliding_platform_sizes = 0x00FE0C;      // {draw_width, map_frame}
inline constexpr std::uint32_t sliding_platform_types = 0x00FEFA;      // 12 word offsets
inline constexpr std::uint32_t sliding_platform_map = 0x01004A;
inline constexpr std::uint32_t sliding_platform_map_z1 = 0x0100A0;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t sliding_platform_tile_base = 0x42B8;
inline constexpr std::uint16_t sliding_platform_tile_base_z1 = 0x43BC;
inline constexpr std::uint16_t sliding_platform_tile_base_z5 = 0x4460;
inline constexpr std::uint16_t sliding_platform_tile_base_z5_alt = 0x22C0;
inline constexpr std::uint8_t sliding_platform_variant_z5_alt = 0x28;
inline constexpr std::uint16_t sliding_platform_shuttle_rest = 300;

// ---- Routines ---------------------------------------------------------------------------------

// The wait-for-rider type ends at the bare return $00FF3E (system/startup.h).
#define PLATFORMS_SLIDING_PLATFORM_ROUTINES(X, ALSO) \
    X(0x00FDF8, obj_sliding_platform)                \
    X(0x00FE16, obj_sliding_platform_init)           \
    X(0x00FE96, obj_sliding_platform_unridden)       \
    X(0x00FEA8, obj_sliding_platform_ridden)         \
    X(0x00FEC4, obj_sliding_platform_display)        \
    X(0x00FEE6, obj_sliding_platform_move)           \
    X(0x00FF12, obj_sliding_platform_osc_x)          \
    X(0x00FF32, obj_sliding_platform_wait_rider)     \
    X(0x00FF40, obj_sliding_platform_slide_stop)     \
    X(0x00FF5A, obj_sliding_platform_clear_type)     \
    X(0x00FF60, obj_sliding_platform_slide_next)     \
    X(0x00FF7A, obj_sliding_platform_next_type)      \
    X(0x00FF80, obj_sliding_platform_fall)           \
    X(0x00FFA2, obj_sliding_platform_wait_switch)    \
    X(0x00FFAC, obj_sliding_platform_hidden)         \
    X(0x00FFCE, obj_sliding_platform_osc_y)          \
    X(0x00FFEE, obj_sliding_platform_shuttle)        \
    X(0x010022, obj_sliding_platform_shuttle_wait)   \
    X(0x010030, obj_sliding_platform_shuttle_back)   \
    X(0x010040, obj_sliding_platform_shuttle_done)
GAME_ROUTINES(PLATFORMS_SLIDING_PLATFORM_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry sliding_platform_rows[] = {
    GAME_ROWS(PLATFORMS_SLIDING_PLATFORM_ROUTINES)   // sliding platform and its types
};
