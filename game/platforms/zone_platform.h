// zone_platform.h — the zone platform and its movement types.
//
// Zone platform (zone_platform.cpp): a solid block of eight sizes; its per-frame routine
//   calls one of fourteen movement types through zone_platform_types (A0 the block, D0 the
//   type x 2, D1 the table word), then makes it solid while it was drawn and tests its base
//   x against the camera. Switch-driven blocks keep their finished travel in bit 0 of their
//   respawn_flags byte. Ten of the types are entered through one cartridge instruction
//   ahead of their translated entry (D1 for the y oscillation and the squares, the flags
//   of a TST.B $38(A0) for the switch types and the slide); that instruction belongs to no
//   translated routine, so a call through the table to it goes to the dispatch miss.
//
// Overrun kept (it stays in the cartridge image): a zone platform type above 13 reads its
// word past the type table (code of the first type) and jumps there.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Zone platform.
inline constexpr std::uint32_t zone_platform_base_y = 0x30;         // word
inline constexpr std::uint32_t zone_platform_base_x = 0x34;         // word; the range test's x
inline constexpr std::uint32_t zone_platform_started = 0x38;        // byte: switch travel under way
inline constexpr std::uint32_t zone_platform_travel = 0x3A;         // word: offset, or slide count
inline constexpr std::uint32_t zone_platform_switch = 0x3C;         // byte: switch number 0-15
inline constexpr std::uint32_t chain_slots = 0x2A;                  // bytes: links' slots, then its own
inline constexpr std::uint32_t zone_platform_routines = 0x010294;   // 2 word offsets
inline constexpr std::uint32_t zone_platform_sizes = 0x010298;      // 8 x {draw_width, half_height}
inline constexpr std::uint32_t zone_platform_types = 0x0103D6;      // 14 word offsets
inline constexpr std::uint32_t zone_platform_map = 0x010700;
inline constexpr std::uint16_t zone_platform_tile_base = 0x4000;
inline constexpr std::uint16_t zone_platform_tile_base_z1 = 0x43C4;
inline constexpr std::uint16_t zone_platform_slide_length = 0x380;
inline constexpr std::uint16_t zone_platform_x_travel = 0x80;
inline constexpr std::uint16_t zone_zero_act_zero = 0x0100;   // zone:act word of zone 1, act 0

// Zone platform; the still type is the bare return $0103F2 (system/startup.h).
#define PLATFORMS_ZONE_PLATFORM_ROUTINES(X, ALSO) \
    X(0x010286, obj_zone_platform)                \
    X(0x0102A8, obj_zone_platform_init)           \
    X(0x01037C, obj_zone_platform_update)         \
    X(0x0103F4, obj_zone_platform_osc2_x)         \
    X(0x010400, obj_zone_platform_osc7_x)         \
    X(0x010404, obj_zone_platform_osc7_x_load)    \
    X(0x01040A, obj_zone_platform_osc_x)          \
    X(0x010422, obj_zone_platform_osc2_y)         \
    X(0x010426, obj_zone_platform_osc2_y_load)    \
    X(0x010432, obj_zone_platform_osc7_y)         \
    X(0x010438, obj_zone_platform_osc_y)          \
    X(0x010454, obj_zone_platform_retract_y)      \
    X(0x0104E8, obj_zone_platform_extend_y)       \
    X(0x01054C, obj_zone_platform_slide)          \
    X(0x01057E, obj_zone_platform_retract_x)      \
    X(0x0105E0, obj_zone_platform_extend_x)       \
    X(0x010644, obj_zone_platform_square_osc10)   \
    X(0x010656, obj_zone_platform_square_osc11)   \
    X(0x010666, obj_zone_platform_square_osc12)   \
    X(0x010676, obj_zone_platform_square_osc13)   \
    X(0x010680, obj_zone_platform_square)
GAME_ROUTINES(PLATFORMS_ZONE_PLATFORM_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry zone_platform_rows[] = {GAME_ROWS(PLATFORMS_ZONE_PLATFORM_ROUTINES)};
