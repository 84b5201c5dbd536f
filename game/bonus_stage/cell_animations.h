// cell_animations.h — the bonus stage's cell animations: a touched cell of the maze shows
// a short run of cell values from a ROM table, one value every few frames, and then a
// final value (empty, its own value again, or the value its handler chose).
//
// List: bonus_cellanim_list, 32 BonusCellAnim entries of 8 bytes at $FF4400 {type byte,
//   reserved byte, timer byte, step byte, cell address long}; an entry is busy while its
//   type is not 0. A cell handler takes the first free entry with bonus_cellanim_alloc
//   (Z set and A2 = the entry, Z clear when all are busy) and writes the type and the
//   cell's address; timer and step stay 0, so the entry steps in the same frame.
// Runner: bonus_cellanim_run, once a frame from the maze renderer, calls the routine of
//   each busy entry (A0 = the entry) through the ROM's routine table, type 1 first.
// Types (cell_animations.cpp): each routine counts the timer down and, when it passes
//   below 0, reloads it, shows the next value of its frame table in the cell and moves
//   on; the table's first 0 ends the animation and frees the entry:
//     1 ring          every 6 frames, ends empty
//     2 bumper        every 8 frames, ends as the bumper cell again
//     3 extra life    every 6 frames, ends empty
//     4 reverse       every 8 frames, ends as the reverse cell again
//     5 special item  every 6 frames, ends empty, sends the stage player to its exit
//                     routine and plays the vanish sound
//     6 breakable     every 2 frames, ends as the top byte of the entry's address long
//   A routine never looks at the cell's value: whatever the cell holds, each step
//   overwrites it.
// Not here: the cell handlers that start the animations, the renderer that draws the
//   cells.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Game RAM: bonus_cellanim_list --------------------------------------------------------------

inline constexpr std::uint32_t bonus_cellanim_list = 0xFF4400;   // 32 BonusCellAnim entries
inline constexpr std::uint32_t bonus_cellanim_entries = 32;
inline constexpr std::uint32_t bonus_cellanim_entry_size = 8;

// BonusCellAnim fields.
inline constexpr std::uint32_t bonus_cellanim_type = 0;    // byte: 0 free, 1-6 the type
inline constexpr std::uint32_t bonus_cellanim_timer = 2;   // byte: frames left before a step
inline constexpr std::uint32_t bonus_cellanim_step = 3;    // byte: next index of the frame table
inline constexpr std::uint32_t bonus_cellanim_cell = 4;    // long: the cell's address; its top
                                                           // byte the breakable's final value

// ---- ROM tables (the user's image) ------------------------------------------------------------

// The routine of type t is the long at bonus_cellanim_routines + 4 t; the table itself
// starts with type 1's entry, right after the runner.
inline constexpr std::uint32_t bonus_cellanim_routine_table = 0x01B4F0;
inline constexpr std::uint32_t bonus_cellanim_routines = bonus_cellanim_routine_table - 4;

// bonus_cellanim_frames: the cell values of each type, one table per type, indexed by the
// step; the first 0 ends the animation.
inline constexpr std::uint32_t bonus_cellanim_ring_frames = 0x01B532;        // 6 bytes
inline constexpr std::uint32_t bonus_cellanim_bumper_frames = 0x01B568;      // 6 bytes
inline constexpr std::uint32_t bonus_cellanim_life_frames = 0x01B598;        // 6 bytes
inline constexpr std::uint32_t bonus_cellanim_reverse_frames = 0x01B5CE;     // 6 bytes
inline constexpr std::uint32_t bonus_cellanim_item_frames = 0x01B60E;        // 6 bytes
inline constexpr std::uint32_t bonus_cellanim_breakable_frames = 0x01B642;   // 10 bytes

// ---- Values -----------------------------------------------------------------------------------

// Timer reloads: a step every reload + 1 frames.
inline constexpr std::uint8_t bonus_cellanim_reload_slow = 7;   // bumper, reverse
inline constexpr std::uint8_t bonus_cellanim_reload = 5;        // ring, extra life, item
inline constexpr std::uint8_t bonus_cellanim_reload_fast = 1;   // breakable

// The cells that the bumper and reverse animations give back at their end.
inline constexpr std::uint8_t bonus_cell_value_bumper = 0x25;
inline constexpr std::uint8_t bonus_cell_value_reverse = 0x2B;

// The stage player's routine after a special item: its exit.
inline constexpr std::uint8_t bonus_player_routine_exit = 4;

// ---- Routines ---------------------------------------------------------------------------------

#define BONUS_STAGE_CELL_ANIMATION_ROUTINES(X, ALSO) \
    X(0x01B4BA, bonus_cellanim_alloc)                \
    X(0x01B4D0, bonus_cellanim_run)                  \
    X(0x01B508, bonus_cellanim_ring)                 \
    X(0x01B538, bonus_cellanim_bumper)               \
    X(0x01B56E, bonus_cellanim_life)                 \
    X(0x01B59E, bonus_cellanim_reverse)              \
    X(0x01B5D4, bonus_cellanim_item)                 \
    X(0x01B614, bonus_cellanim_breakable)
GAME_ROUTINES(BONUS_STAGE_CELL_ANIMATION_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bonus_cell_animation_rows[] = {
    GAME_ROWS(BONUS_STAGE_CELL_ANIMATION_ROUTINES)   // cell animations: allocation, runner, six types
};
