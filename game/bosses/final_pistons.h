// final_pistons.h — the four pistons of the final boss's arena, type $84
// (final_pistons.cpp).
//
// A piston stands still and solid until the body's piston attack writes a move command;
// it then extends 160 pixels (0.5 pixel a frame for the first 16, 3.5 after that) and
// retracts at 2 pixels a frame, after which it tells the body (final_boss_busy - 1,
// final_boss_cue = 0). Variants 0 and 2 are floor pistons (extend upward), 4 and 6
// ceiling pistons (drawn y-flipped, extend downward). The piston the body marks as its
// carrier places the body on itself every frame it moves: 10 pixels above its y (floor)
// or 14 below (ceiling). Once the body has no touch_count left, retracting pistons throw
// off explosions and retract at 1 pixel a frame.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t piston_command = 0x29;       // byte: non-zero = extend
inline constexpr std::uint32_t piston_carrier = 0x30;       // word: negative = carries the body
inline constexpr std::uint32_t piston_base_y = 0x38;        // long 16.16: rest position
inline constexpr std::uint32_t piston_offset = 0x3C;        // long 16.16: extension from the base
inline constexpr std::uint32_t piston_offset_frac = 0x3E;   // word: fraction of the extension

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t piston_routine_table = 0x01A45C;    // 3 word offsets
inline constexpr std::uint32_t piston_position_table = 0x01A462;   // 4 x {x, y}
inline constexpr std::uint32_t piston_motion_table = 0x01A590;     // 4 word offsets
inline constexpr std::uint32_t piston_map = 0x01A676;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t piston_tile_base = 0x0300;
inline constexpr std::uint8_t piston_half = 0x60;   // half width and half height
inline constexpr std::uint8_t piston_draw_width = 0x20;
inline constexpr std::uint16_t piston_solid_half_width = 0x2B;
inline constexpr std::uint16_t piston_solid_above = 0x60;
inline constexpr std::uint16_t piston_solid_below = 0x61;
inline constexpr std::int16_t piston_carry_floor_dy = -10;
inline constexpr std::int16_t piston_carry_ceiling_dy = 14;
inline constexpr std::int16_t piston_slow_span = 16;   // pixels before the fast extension
inline constexpr std::int16_t piston_reach = 160;      // full extension in pixels
inline constexpr std::uint32_t piston_fast_step = 0x00028000;
inline constexpr std::uint32_t piston_slow_step = 0x00008000;
inline constexpr std::uint32_t piston_retract_step = 0x00020000;
inline constexpr std::uint32_t piston_debris_brake = 0x00010000;
inline constexpr std::uint16_t piston_keep_distance = 0x140;   // player this far right: delete

// ---- Routines ---------------------------------------------------------------------------------

// The delete exit is the stub obj_goto_delete_01A448 just before the main routine.
#define BOSSES_FINAL_PISTONS_ROUTINES(X, ALSO) \
    X(0x01A44E, obj_final_boss_piston)         \
    X(0x01A472, piston_init)                   \
    X(0x01A4CE, piston_idle)                   \
    X(0x01A4EA, piston_update)                 \
    X(0x01A57E, piston_move)                   \
    X(0x01A598, piston_move_up)                \
    X(0x01A604, piston_move_down)
GAME_ROUTINES(BOSSES_FINAL_PISTONS_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry final_pistons_rows[] = {
    GAME_ROWS(BOSSES_FINAL_PISTONS_ROUTINES)   // the final arena's pistons
};
