// dropping_platform.h — the dropping platform and its spawner.
//
// Dropping platform (dropping_platform.cpp): size and travel from ROM tables, movements
//   through the table drop_moves; the bodies' inputs come from the travel profile and
//   bytes ahead of each body that no translated routine covers. Variant bit 7 makes an
//   invisible spawner of type $59.
//
// Changed from the cartridge's behaviour, where it would act on a record it no longer
// owns: a dropping platform that its upward body deleted goes the delete way of the
// range test (the cleared record is never queued for display).
//
// Overrun kept (it stays in the cartridge image): a movement type above 9 reads its word
// past the type table (code of the first type) and jumps there.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Dropping platform.
inline constexpr std::uint32_t drop_base_y = 0x30;         // word
inline constexpr std::uint32_t drop_base_x = 0x32;         // word; the range test's x
inline constexpr std::uint32_t drop_offset = 0x34;         // long 16.16
inline constexpr std::uint32_t drop_speed = 0x38;          // word
inline constexpr std::uint32_t drop_braking = 0x3A;        // byte
inline constexpr std::uint32_t drop_distance = 0x3C;       // word; the spawner's countdown
inline constexpr std::uint32_t spawner_period = 0x3E;      // word
inline constexpr std::uint32_t drop_routines = 0x010B02;   // 4 word offsets
inline constexpr std::uint32_t drop_sizes = 0x010B0A;      // {draw_width, map_frame}
inline constexpr std::uint32_t drop_travels = 0x010B0C;    // {distance / 4, type}
inline constexpr std::uint32_t drop_moves = 0x010BEA;      // word offsets by type
inline constexpr std::uint32_t drop_map = 0x010D48;
inline constexpr std::uint16_t drop_tile_base = 0x4000;
inline constexpr std::uint16_t drop_top_speed = 0x800;
inline constexpr std::uint8_t drop_spawn_type = 0x59;

// Dropping platform; the waiting kind's return is the bare return $010C0C.
#define PLATFORMS_DROPPING_ROUTINES(X, ALSO)           \
    X(0x010AD2, obj_dropping_platform)                 \
    X(0x010B2A, obj_dropping_platform_init)            \
    X(0x010BA2, obj_dropping_platform_idle)            \
    X(0x010BB2, obj_dropping_platform_ridden)          \
    X(0x010BD6, obj_dropping_platform_move)            \
    X(0x010BFE, obj_dropping_platform_still)           \
    X(0x010C00, obj_dropping_platform_wait)            \
    X(0x010C08, obj_dropping_platform_next_type)       \
    X(0x010C2A, obj_dropping_platform_place_down)      \
    X(0x010C3C, obj_dropping_platform_place_up_right)  \
    X(0x010C5E, obj_dropping_platform_place_down_left) \
    X(0x010C80, obj_dropping_platform_place_up)        \
    X(0x010CB2, obj_dropping_platform_travel)          \
    X(0x010CFC, obj_dropping_platform_spawner)
GAME_ROUTINES(PLATFORMS_DROPPING_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry dropping_platform_rows[] = {GAME_ROWS(PLATFORMS_DROPPING_ROUTINES)};
