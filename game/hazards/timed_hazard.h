// timed_hazard.h — the timed hazard, a row of copies harmful by phase.
//
// Timed hazard (obj_timed_hazard): a row of copies 16 pixels apart, each with a phase
//   0-7; every member shows frame (sync_anim0_frame + phase) & 7 and is harmful only on
//   frame 0.
//
// The chained parents remove their whole group when they pass out of camera range (they
//   never touch respawn_flags).
//
// Overruns kept as the game has them: the slot list grows from +$29 without a check (a
//   row of more than 22 members writes over the record's later fields and, for large
//   variants, into the next slot). A row that runs out of slots before it passes the
//   parent's place leaves its last copy out of the removal. It stays in the console's
//   memory map.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t hazard_phase = 0x3E;   // byte: 0-7
inline constexpr std::uint32_t hazard_routines = 0x007CB0;
inline constexpr std::uint32_t hazard_map = 0x007DF8;
inline constexpr std::uint16_t hazard_tile_base = 0x4398;
inline constexpr std::uint8_t hazard_routine_copy = 8;
inline constexpr std::uint8_t hazard_touch_harm = 0x84;

#define HAZARDS_TIMED_HAZARD_ROUTINES(X, ALSO) \
    X(0x007CA2, obj_timed_hazard)              \
    X(0x007CBA, timed_hazard_init)             \
    X(0x007D0A, timed_hazard_spawn)            \
    X(0x007D78, timed_hazard_spawn_next)       \
    X(0x007D7C, timed_hazard_run)              \
    X(0x007D88, timed_hazard_phase)            \
    X(0x007DA8, timed_hazard_check_range)      \
    X(0x007DC8, timed_hazard_delete_row)       \
    X(0x007DD4, timed_hazard_delete_loop)      \
    X(0x007DEA, timed_hazard_delete)           \
    X(0x007DF0, timed_hazard_member)
GAME_ROUTINES(HAZARDS_TIMED_HAZARD_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry timed_hazard_rows[] = {GAME_ROWS(HAZARDS_TIMED_HAZARD_ROUTINES)};
