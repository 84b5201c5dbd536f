// splitting_hazard.h — the burning object that the third boss drops, type $74, and the
// flames it leaves behind (splitting_hazard.cpp).
//
// Dropped form (variant not 0): hangs upside down and harmless for 30 frames, then falls
// with gravity to the floor, where it copies itself into a later slot; the two halves run
// apart at $A0 and leave a flame (variant 0) at every 16-pixel boundary they cross. A half
// beyond x $1940 stands and burns out; one that runs off an edge falls and, at the floor
// below, comes back to its last flame, until its third landing removes it. Below y $2E8
// it is removed.
// Flame form (variant 0): harmful for split_counter frames, then lifts by 4 pixels and
// burns out with animation 1, whose end advances it to its deletion.
//
// Changed from the cartridge's behaviour:
// - An object removed by its routine or state ends its frame there: the cleared record is
//   neither moved, animated nor queued for display.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t split_counter = 0x29;    // byte: wait, landings left or lifetime
inline constexpr std::uint32_t split_prev_x = 0x30;     // word: running half, last frame's x
inline constexpr std::uint32_t split_trail_x = 0x32;    // word: x of the last flame left
inline constexpr std::uint32_t split_ground_y = 0x38;   // word: y of the floor it runs on

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t split_routines = 0x0186B8;   // 4 word offsets
inline constexpr std::uint32_t split_states = 0x01874A;     // 4 word offsets

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_splitting_hazard = 0x74;
inline constexpr std::uint8_t split_wait = 0x1E;
inline constexpr std::uint8_t split_landings = 3;
inline constexpr std::uint16_t split_flame_word = 0x0067;   // variant 0, lifetime $67
inline constexpr std::uint16_t split_run_speed = 0xA0;
inline constexpr std::uint16_t split_gravity = 0x18;
inline constexpr std::uint16_t split_fall_gravity = 0x24;
inline constexpr std::uint16_t split_right_limit = 0x1940;
inline constexpr std::uint16_t split_bottom = 0x2E8;
inline constexpr std::uint16_t split_trail_gap = 0x12;   // behind the high plane from here

// ---- Routines ---------------------------------------------------------------------------------

// The deletions at $018744, $018880 and $0188AC (routine 6) are the JMP obj_delete stubs of
// objects/endings.h.
#define BOSSES_SPLITTING_HAZARD_ROUTINES(X, ALSO) \
    X(0x0186A4, obj_splitting_hazard)             \
    X(0x0186C0, obj_splitting_hazard_init)        \
    X(0x01871A, obj_splitting_hazard_active)      \
    X(0x018752, obj_splitting_hazard_drop)        \
    X(0x018782, obj_splitting_hazard_split)       \
    X(0x0187B6, obj_splitting_hazard_copy)        \
    X(0x0187CA, obj_splitting_hazard_split_done)  \
    X(0x0187D0, obj_splitting_hazard_spawn_trail) \
    X(0x0187F0, obj_splitting_hazard_run)         \
    X(0x018832, obj_splitting_hazard_fall)        \
    X(0x018886, obj_splitting_hazard_burn)        \
    X(0x0188A0, obj_splitting_hazard_animate)
GAME_ROUTINES(BOSSES_SPLITTING_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry splitting_hazard_rows[] = {
    GAME_ROWS(BOSSES_SPLITTING_HAZARD_ROUTINES)   // the third boss's splitting fire and its flames
};
