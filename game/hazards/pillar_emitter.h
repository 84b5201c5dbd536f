// pillar_emitter.h — the pillar emitter.
//
// Reached through the object loop with A0 = its record; the main jumps
// through its ROM routine word table; the routine bodies are the 68000 entries listed
// below, one native function each.
//
// Neighbours: the object system (obj_move, obj_queue_display, obj_delete, the free-slot
//   searches, obj_solid_contact), obj_display_or_despawn (objects/display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t solid_pillar_routines = 0x00D05E;
inline constexpr std::uint32_t sound_emitter_routines = 0x00D0CC;
inline constexpr std::uint32_t solid_pillar_map = 0x00D10E;
inline constexpr std::uint16_t solid_pillar_tile_base = 0x63D0;   // tile $3D0, palette line 3
inline constexpr std::uint8_t sound_emitter_sound = 0xD0;

#define HAZARDS_PILLAR_ROUTINES(X, ALSO) \
    X(0x00D050, obj_solid_pillar)        \
    X(0x00D062, solid_pillar_init)       \
    X(0x00D086, solid_pillar_main)       \
    X(0x00D0BE, obj_sound_emitter)       \
    X(0x00D0D0, sound_emitter_init)      \
    X(0x00D0DA, sound_emitter_main)      \
    X(0x00D0EE, sound_emitter_range)
GAME_ROUTINES(HAZARDS_PILLAR_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry pillar_emitter_rows[] = {GAME_ROWS(HAZARDS_PILLAR_ROUTINES)};
