// breakable_wall.h — the breakable wall.
//
// Reached through the object loop with A0 = its record; the main calls
// through its ROM routine word table; the routine bodies are the 68000 entries listed
// below, one native function each.
//
// Neighbours: the object system (obj_move, obj_queue_display, obj_delete, the free-slot
//   searches, obj_solid_contact), obj_display_or_despawn (objects/display_or_despawn.h).
//
// Overrun kept as the game has it: obj_break_into_pieces takes D1 + 1 pieces whatever
//   the frame holds.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t breakable_wall_routines = 0x00D12E;
inline constexpr std::uint32_t wall_fragment_speeds_right = 0x00D276;   // player right of the wall
inline constexpr std::uint32_t wall_fragment_speeds_left = 0x00D296;
inline constexpr std::uint32_t breakable_wall_map = 0x00D2B6;
inline constexpr std::uint16_t breakable_wall_tile_base = 0x450F;
inline constexpr std::uint32_t wall_hit_xvel = 0x30;   // word: the player's xvel before contact
inline constexpr std::uint16_t wall_break_speed = 0x480;
inline constexpr std::uint16_t fragment_gravity = 0x70;
inline constexpr std::uint8_t sound_break = 0xCB;
inline constexpr std::uint8_t fragment_routine = 4;
inline constexpr std::uint8_t fragment_piece_size = 5;

#define PLATFORMS_WALL_ROUTINES(X, ALSO) \
    X(0x00D11C, obj_breakable_wall)      \
    X(0x00D134, breakable_wall_init)     \
    X(0x00D15E, breakable_wall_main)     \
    X(0x00D1D6, wall_fragment)           \
    X(0x00D1EE, obj_break_into_pieces)
GAME_ROUTINES(PLATFORMS_WALL_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry breakable_wall_rows[] = {GAME_ROWS(PLATFORMS_WALL_ROUTINES)};
