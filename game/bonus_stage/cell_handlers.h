// cell_handlers.h — the bonus stage's cell handlers: what the cells of the maze do to the
// stage player and the game's counters. The player's frame runs two chains after its moves:
//
// Under the player (bonus_cell_under_player, cell_handlers.cpp): the cell that holds the
//   player's centre, A1 = its address, D4.b = its value; each link tests one value, acts
//   and ends in D4 = 0 or passes the value on, the last ending in D4 = -1:
//     $3A ring         animation 1, ring_collect; at 50 rings or more the stage's one
//                      continue (ring_life_flags bit 0), sound $BF
//     $28 extra life   animation 3, lives + 1, sound $88
//     $3B-$40 item     animation 5, the item number appended to collected_list (at most
//                      six; nothing stops one item from being appended twice: with every
//                      animation entry busy the cell keeps its value and is appended again
//                      each frame the player stays on it), sound $93
//     $41 gate         bonus_gate_state = 1;  $4A gate trigger: 1 becomes 2
//     0  (empty)       a pending gate: in state 2 every $41 of the layout becomes the wall
//                      $2C; the state is cleared either way
// Wall cell (bonus_wall_cell): the solid cell recorded by this frame's collision tests
//   (cell_collision.h); without one the two locks count down to 0. The chain, with D0.b =
//   the value and the cell at bonus_hit_cell_addr - 1:
//     $25 bumper (cell_collision.h), $27 goal (routine + 2, sound $A8),
//     $29 speed-up and $2A slow-down (once per lock: at the matching speed the spin speed
//     doubles or halves and the cell turns into the other one; sound $A9),
//     $2B reverse (once per lock: animation 4, spin speed negated, sound $A9),
//     $2D-$30 breakable (animation 6 ending as the next stage, $30 ending empty; sound $BA).
// Animations: a handler takes an entry with bonus_cellanim_alloc and writes its type and the
//   cell; with all 32 busy it still acts, and the cell keeps its value.
// Player work bytes used here: bonus_spin_lock, bonus_reverse_lock (frames before the cell
//   acts again, set to 30) and bonus_gate_state.
// Not here: the collision and the bumper (cell_collision.h), the animations themselves.
#pragma once

#include <cstdint>

#include "bonus_stage/cell_collision.h"   // the hit record
#include "dispatch.h"
#include "game_ram.h"   // bonus_spin_speed
#include "routines.h"

// ---- The stage player's work bytes ------------------------------------------------------------

inline constexpr std::uint32_t bonus_spin_lock = 0x36;      // byte: frames before a speed cell
inline constexpr std::uint32_t bonus_reverse_lock = 0x37;   // byte: frames before a reverse cell
inline constexpr std::uint32_t bonus_gate_state = 0x3A;     // byte: 0, 1 on a gate, 2 triggered

// ---- Game RAM ---------------------------------------------------------------------------------

inline constexpr std::uint32_t bonus_spin_speed_low = bonus_spin_speed + 1;   // byte: $FFF783

// ---- Values -----------------------------------------------------------------------------------

// Cell values (those of the collision's classes are in cell_collision.h).
inline constexpr std::uint8_t bonus_cell_value_goal = 0x27;
inline constexpr std::uint8_t bonus_cell_value_speed_up = 0x29;
inline constexpr std::uint8_t bonus_cell_value_slow_down = 0x2A;
inline constexpr std::uint8_t bonus_cell_value_closed_gate = 0x2C;
inline constexpr std::uint8_t bonus_cell_value_breakable = 0x2D;        // first of four stages
inline constexpr std::uint8_t bonus_cell_value_breakable_last = 0x30;   // its next value is 0
inline constexpr std::uint8_t bonus_cell_value_ring = bonus_cell_passable_first;
inline constexpr std::uint8_t bonus_cell_value_item = 0x3B;        // item 0; items 0-5
inline constexpr std::uint8_t bonus_cell_value_item_last = 0x40;   // item 5
inline constexpr std::uint8_t bonus_cell_value_gate = 0x41;
inline constexpr std::uint8_t bonus_cell_value_gate_trigger = 0x4A;

// bonus_gate_state values.
inline constexpr std::uint8_t bonus_gate_entered = 1;
inline constexpr std::uint8_t bonus_gate_triggered = 2;

// Animation types started here.
inline constexpr std::uint8_t bonus_cellanim_type_ring = 1;
inline constexpr std::uint8_t bonus_cellanim_type_life = 3;
inline constexpr std::uint8_t bonus_cellanim_type_reverse = 4;
inline constexpr std::uint8_t bonus_cellanim_type_item = 5;
inline constexpr std::uint8_t bonus_cellanim_type_breakable = 6;

inline constexpr std::uint16_t bonus_continue_rings = 50;
inline constexpr std::uint8_t ring_life_flag_bonus_continue = 0;   // bit of ring_life_flags
inline constexpr std::uint8_t bonus_collected_max = 6;             // entries of collected_list
inline constexpr std::uint8_t bonus_cell_lock_frames = 30;
inline constexpr std::uint8_t bonus_spin_normal_bit = 6;   // of the low byte: set at +-$40

inline constexpr std::uint8_t sound_bonus_item = 0x93;
inline constexpr std::uint8_t sound_bonus_spin = 0xA9;
inline constexpr std::uint8_t sound_bonus_breakable = 0xBA;

// ---- Routines ---------------------------------------------------------------------------------

#define BONUS_STAGE_CELL_HANDLER_ROUTINES(X, ALSO) \
    X(0x01BD52, bonus_cell_under_player)           \
    X(0x01BD8C, bonus_cell_ring_anim)              \
    X(0x01BDA0, bonus_cell_ring)                   \
    X(0x01BDC8, bonus_cell_life_anim)              \
    X(0x01BDDC, bonus_cell_extra_life)             \
    X(0x01BDF2, bonus_cell_item_anim)              \
    X(0x01BE0C, bonus_list_append)                 \
    X(0x01BE2A, bonus_cell_item_sound)             \
    X(0x01BE38, bonus_cell_gate)                   \
    X(0x01BE44, bonus_cell_gate_trigger)           \
    X(0x01BE5C, bonus_gate_close)                  \
    X(0x01BE6C, bonus_gate_close_row)              \
    X(0x01BE6E, bonus_gate_close_cell)             \
    X(0x01BE78, bonus_gate_close_next)             \
    X(0x01BE86, bonus_gate_reset)                  \
    X(0x01BE8E, bonus_wall_cell)                   \
    X(0x01BF26, bonus_cell_goal)                   \
    X(0x01BF3C, bonus_cell_speed_up)               \
    X(0x01BF66, bonus_cell_spin_sound)             \
    X(0x01BF70, bonus_cell_slow_down)              \
    X(0x01BFA4, bonus_cell_reverse)                \
    X(0x01BFCC, bonus_cell_reverse_spin)           \
    X(0x01BFDA, bonus_cell_breakable_test)         \
    X(0x01BFF2, bonus_cell_breakable)              \
    X(0x01C012, bonus_cell_breakable_store)        \
    X(0x01C016, bonus_cell_breakable_sound)
GAME_ROUTINES(BONUS_STAGE_CELL_HANDLER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bonus_cell_handler_rows[] = {
    GAME_ROWS(BONUS_STAGE_CELL_HANDLER_ROUTINES)   // cells under the player and wall cells
};
