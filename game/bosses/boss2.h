// boss2.h — the second boss, type $77 (boss2.cpp): a chase upward.
//
// The body puts itself at ($1E10, $5C0) and makes two parts of its own type (routines 4
// and 6 from boss2_part_table) that sit on it. It hangs still until the player's x reaches
// $1DA0, climbs in two legs to base ($1E48, $500) and ($1E70, $4C0) (each leg ends in the
// frame in which both limits hold), rises swaying to base y $100 (slower, or not at all,
// while the player lags far below), flies to the resting point ($1F4C, $C0), waits there
// for the player, asks for the zone music $82, lingers 50 frames and flies off to the right
// while bound_right grows to $2030. Eight hits with the hit flash in every phase; the
// beaten body scores 100, explodes for the rest of its flight, rises at double speed and
// leaves without waiting. It has no explosion phase and never writes boss_clear_state.
// The part of routine 4 shows hits, the player's harm and the defeat; the part of routine
// 6 changes its animation only for the flight off. A part whose body slot no longer holds
// type $77 deletes itself.
//
// Changed from the cartridge's behaviour:
// - The flight off keeps boss2_defeat_flag set. The game clears it there, and the hit
//   check of the same frame then finds the flag clear with status bit 7 still set and
//   scores the defeat a second time; a beaten body scores its 100 points once.
// - The flight off deletes the body inside its phase handler; the body routine then ends
//   the frame there instead of animating and queueing the cleared record.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------
// boss_timer (+$3C) is a byte here: the linger count at the resting point.

inline constexpr std::uint32_t boss2_defeat_flag = 0x3D;   // byte: $FF once the defeat scored

// ---- ROM tables (the user's image) ------------------------------------------------------------
// The animation scripts and mappings are the first boss's (boss1_anims, boss1_map).

inline constexpr std::uint32_t boss2_routines = 0x017E44;     // 4 word offsets
inline constexpr std::uint32_t boss2_part_table = 0x017E4C;   // 3 x {routine, anim_id}
inline constexpr std::uint32_t boss2_phases = 0x017F0E;       // 8 word offsets

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t boss2_start_x = 0x1E10;
inline constexpr std::uint16_t boss2_start_y = 0x05C0;
inline constexpr std::uint16_t boss2_trigger_x = 0x1DA0;   // the player's x that starts it
inline constexpr std::uint16_t boss2_lift_x = 0x1E48;
inline constexpr std::uint16_t boss2_lift_y = 0x0500;
inline constexpr std::uint16_t boss2_lift_fast_x = 0x1E70;
inline constexpr std::uint16_t boss2_lift_fast_y = 0x04C0;
inline constexpr std::uint16_t boss2_top_y = 0x0100;
inline constexpr std::uint16_t boss2_exit_x = 0x1F4C;
inline constexpr std::uint16_t boss2_exit_y = 0x00C0;
inline constexpr std::uint16_t boss2_player_exit_x = 0x1EC8;   // the player at the rest point
inline constexpr std::uint16_t boss2_player_exit_y = 0x00F0;
inline constexpr std::uint8_t boss2_linger_time = 0x32;
inline constexpr std::uint16_t boss2_final_bound = 0x2030;
inline constexpr std::uint16_t boss2_zone_music = 0x82;
inline constexpr std::uint8_t boss2_draw_level = 4;

// ---- Routines ---------------------------------------------------------------------------------

// The deletions at $01816A (the body), $0181B8 and $0181F2 (the parts) are the JMP
// obj_delete stubs of objects/endings.h.
#define BOSSES_BOSS2_ROUTINES(X, ALSO) \
    X(0x017E36, obj_boss2)             \
    X(0x017E52, obj_boss2_init)        \
    X(0x017E86, obj_boss2_add_part)    \
    X(0x017EA0, obj_boss2_setup_part)  \
    X(0x017EDA, obj_boss2_body)        \
    X(0x017F1E, obj_boss2_wait)        \
    X(0x017F38, obj_boss2_move)        \
    X(0x017F48, obj_boss2_check_hit)   \
    X(0x017FA0, obj_boss2_lift)        \
    X(0x017FE0, obj_boss2_lift_fast)   \
    X(0x01801E, obj_boss2_ascend)      \
    X(0x0180BC, obj_boss2_to_exit)     \
    X(0x0180F6, obj_boss2_wait_exit)   \
    X(0x01812A, obj_boss2_linger)      \
    X(0x018152, obj_boss2_leave)       \
    X(0x018170, obj_boss2_part_react)  \
    X(0x0181BE, obj_boss2_part_phase)  \
    X(0x0181F8, obj_boss2_part_follow)
GAME_ROUTINES(BOSSES_BOSS2_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss2_rows[] = {
    GAME_ROWS(BOSSES_BOSS2_ROUTINES)   // second boss body and parts
};
