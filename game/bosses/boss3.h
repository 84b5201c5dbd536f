// boss3.h — the third boss, type $73 (boss3.cpp), and boss_part_follow, the placement of a
// part on its body that the fourth boss's parts share.
//
// The level event makes the body at ($19F0, $22C); its set-up fills the body and up to
// three parts of its own type from boss3_part_table (routines 2, 4, 6, 8). The body comes
// in from the right at one pixel a frame, bobbing, to base x $1910; then it works the arena
// between $1830 and $1910: it sweeps to the other end in a shallow swoop at two pixels a
// frame, dropping hazard balls (type $14) at level y $2E8 after a random delay and then
// every 65-96 sweeping frames, rises back to base y $22C, turns, drops a splitting hazard
// (type $74) and waits 80 frames. Hits flash for $28 frames and hold a sweeping body still
// for the first 16; the eighth scores 100 and starts 180 frames of explosions, after which
// the body sinks, rises, restarts the zone music and flies off to the right while
// bound_right grows to $1960. The parts take the body's position, status and flip bits
// and pick their animation from its phase, speed and touch state.
//
// Changed from the cartridge's behaviour:
// - The flight off deletes the body inside its phase handler; the body routine then ends
//   the frame there instead of animating and queueing the cleared record.
// - A part whose body slot no longer holds the third boss (freed, or reused by another
//   object) deletes itself; the cartridge went on following whatever the slot held.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

// The body's first byte of boss_part_parent, from its approach on: frames of sweeping until
// the next hazard ball.
inline constexpr std::uint32_t boss3_drop_timer = 0x34;

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t boss3_routines = 0x01823E;     // 5 word offsets
inline constexpr std::uint32_t boss3_part_table = 0x018248;   // 4 x {routine, anim_id, level}
inline constexpr std::uint32_t boss3_phases = 0x0182F8;       // 5 word offsets
inline constexpr std::uint32_t boss3_sub_states = 0x0183C2;   // 4 word offsets

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t boss3_flash_time = 0x28;
inline constexpr std::uint8_t boss3_freeze_flash = 0x18;   // a sweep holds still above this
inline constexpr std::uint16_t boss3_arena_left = 0x1830;
inline constexpr std::uint16_t boss3_arena_right = 0x1910;
inline constexpr std::uint16_t boss3_line_y = 0x022C;
inline constexpr std::uint16_t boss3_sink_limit = 0x0270;
inline constexpr std::uint16_t boss3_drop_x = 0x1878;
inline constexpr std::uint16_t boss3_drop_span = 0x50;
inline constexpr std::uint16_t boss3_drop_y = 0x02E8;
inline constexpr std::uint16_t boss3_hazard_below = 0x18;
inline constexpr std::uint16_t boss3_wait = 0x50;
inline constexpr std::uint16_t boss3_explode_time = 0xB4;
inline constexpr std::uint16_t boss3_final_bound = 0x1960;
inline constexpr std::uint16_t boss3_zone_music = 0x83;
inline constexpr std::uint16_t boss3_still_tile_base = 0x246C;

// ---- Routines ---------------------------------------------------------------------------------

// The deletions are the JMP obj_delete stubs obj_goto_delete_0185AA (the flight off),
// obj_goto_delete_018604, obj_goto_delete_018638 and obj_goto_delete_01869E (the parts), listed in
// objects/endings.h.
#define BOSSES_BOSS3_ROUTINES(X, ALSO)  \
    X(0x018230, obj_boss3)              \
    X(0x018254, obj_boss3_init)         \
    X(0x018276, obj_boss3_add_part)     \
    X(0x018290, obj_boss3_setup_part)   \
    X(0x0182C8, obj_boss3_body)         \
    X(0x018302, obj_boss3_approach)     \
    X(0x01833E, obj_boss3_check_hit)    \
    X(0x0183AA, obj_boss3_attack)       \
    X(0x0183CA, obj_boss3_sweep)        \
    X(0x01840E, obj_boss3_sweep_tail)   \
    X(0x01849E, obj_boss3_settle)       \
    X(0x0184F6, obj_boss3_explode)      \
    X(0x01852C, obj_boss3_recover)      \
    X(0x018582, obj_boss3_leave)        \
    X(0x0185B0, obj_boss3_part_react)   \
    X(0x01860A, obj_boss3_part_phase)   \
    X(0x01863E, obj_boss3_part_animate) \
    X(0x01864A, boss_part_follow)       \
    X(0x018676, obj_boss3_part_still)
GAME_ROUTINES(BOSSES_BOSS3_ROUTINES)

// The fourth boss's copy of the part placement runs the same body.
#define BOSSES_PART_FOLLOW_ROUTINES(X, ALSO) ALSO(0x018C78, boss_part_follow_018C78, boss_part_follow)
GAME_ROUTINES(BOSSES_PART_FOLLOW_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss3_rows[] = {
    GAME_ROWS(BOSSES_BOSS3_ROUTINES)         // third boss body and parts
    GAME_ROWS(BOSSES_PART_FOLLOW_ROUTINES)   // the part placement's second entry
};
