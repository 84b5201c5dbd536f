// collapse.h — the collapsing ledge and floor.
//
// Collapsing ledge and floor: seven frames after the player first stood on them they
//   break into one falling fragment per mapping piece (collapse_into_fragments).
//
// Overrun kept as the game has it: the collapse reads as many pieces as it makes
//   fragments, whatever the frame's piece count (it stays in the console's memory map).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Before the break +$38 counts the seven frames; after it, each fragment's wait.
inline constexpr std::uint32_t collapse_delay = 0x38;   // byte
inline constexpr std::uint32_t collapse_stood = 0x3A;   // byte: 1 once the player stood on it
inline constexpr std::uint32_t collapsing_ledge_routines = 0x00821E;
inline constexpr std::uint32_t collapsing_floor_routines = 0x00832E;
inline constexpr std::uint32_t collapsing_ledge_delays = 0x008500;     // 25 bytes, one per fragment
inline constexpr std::uint32_t collapsing_floor_delays = 0x00851A;     // 8 bytes
inline constexpr std::uint32_t collapsing_floor_delays_b = 0x008522;   // 8 bytes, variant bit 0
inline constexpr std::uint32_t collapsing_ledge_heights = 0x008570;    // 48 bytes, one per two pixels
inline constexpr std::uint32_t ledge_map = 0x0085A0;
inline constexpr std::uint32_t floor_map = 0x008746;
inline constexpr std::uint16_t ledge_tile_base = 0x4000;
inline constexpr std::uint16_t floor_tile_base = 0x42B8;
inline constexpr std::uint16_t floor_tile_base_zone3 = 0x44E0;
inline constexpr std::uint16_t floor_tile_base_zone5 = 0x43F5;
inline constexpr std::uint8_t collapse_countdown = 7;
inline constexpr std::uint8_t ledge_half_width = 0x30;
inline constexpr std::uint8_t floor_half_width = 0x20;
inline constexpr std::uint8_t collapse_routine_piece = 6;
inline constexpr std::uint16_t ledge_fragments = 25;
inline constexpr std::uint16_t floor_fragments = 8;
inline constexpr std::uint8_t sound_collapse = 0xB9;

#define PLATFORMS_COLLAPSE_ROUTINES(X, ALSO)   \
    X(0x008210, obj_collapsing_ledge)          \
    X(0x00822A, collapsing_ledge_init)         \
    X(0x008266, collapsing_ledge_wait)         \
    X(0x00828A, collapsing_ledge_ridden)       \
    X(0x00829C, collapsing_ledge_carry)        \
    X(0x0082BA, collapsing_ledge_piece)        \
    X(0x00830A, collapsing_ledge_piece_fall)   \
    X(0x00831A, collapsing_ledge_piece_delete) \
    X(0x008320, obj_collapsing_floor)          \
    X(0x00833A, collapsing_floor_init)         \
    X(0x008384, collapsing_floor_wait)         \
    X(0x0083C6, collapsing_floor_ridden)       \
    X(0x0083D8, collapsing_floor_carry)        \
    X(0x0083EC, collapsing_floor_piece)        \
    X(0x00843C, collapsing_floor_piece_fall)   \
    X(0x00844C, collapsing_floor_piece_delete) \
    X(0x008452, collapsing_floor_break_alone)  \
    X(0x008458, collapsing_floor_break)        \
    X(0x008474, collapsing_ledge_break_alone)  \
    X(0x00847A, collapsing_ledge_break)        \
    X(0x008486, collapse_into_fragments)
GAME_ROUTINES(PLATFORMS_COLLAPSE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry collapse_rows[] = {GAME_ROWS(PLATFORMS_COLLAPSE_ROUTINES)};
