// final_emitter.h — the emitter of the final boss's arena and its balls, type $86
// (final_emitter.cpp).
//
// The emitter stands solid at ($2588, $053C) until the body's emitter attack writes a
// command. Two frames later it has sent up to four balls of its own type (routine 8) left
// along y $053C toward target places between 1 and 269 pixels left of it, one band per
// ball. A ball stops just past its target, hangs until 180 frames after it set off, then
// turns harmful and falls at 1.25 pixels a frame, drifting toward the x the player had at
// that moment, until it reaches y $05E0 (or 180 frames). The emitter shows its second
// waiting animation once every ball is placed, and when every ball is gone it tells the
// body (final_boss_busy = $FFFF) and waits for the next command. Once the body has been
// beaten (state 6) the waiting emitter turns into an explosion.
//
// A ball writes its counters into its emitter only while that slot still holds the
// emitter's type, so that a ball that outlives its emitter touches no other record.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields: the emitter ---------------------------------------------------------------

inline constexpr std::uint32_t emitter_command = 0x29;        // byte: non-zero = fire a volley
inline constexpr std::uint32_t emitter_volley_step = 0x30;    // word: + 4 at each volley
inline constexpr std::uint32_t emitter_balls_moving = 0x32;   // word: balls not yet placed
inline constexpr std::uint32_t emitter_balls_live = 0x38;     // word: balls not yet deleted

// ---- Record fields: a ball --------------------------------------------------------------------

inline constexpr std::uint32_t emitter_ball_timer = 0x28;      // word: hang, then fall frames
inline constexpr std::uint32_t emitter_ball_target_x = 0x30;   // word
inline constexpr std::uint32_t emitter_ball_owner = 0x34;      // long: the emitter's address

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t emitter_routine_table = 0x01A7E8;   // 5 word offsets
inline constexpr std::uint32_t emitter_ball_table = 0x01A9A0;      // 3 word offsets
inline constexpr std::uint32_t emitter_anims = 0x01AA40;
inline constexpr std::uint32_t emitter_map = 0x01AA56;
inline constexpr std::uint32_t emitter_ball_anims = 0x01AA76;
inline constexpr std::uint32_t emitter_ball_map = 0x01AAA6;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t emitter_home_x = 0x2588;
inline constexpr std::uint16_t emitter_home_y = 0x053C;   // also the balls' flight line
inline constexpr std::uint16_t emitter_tile_base = 0x0300;
inline constexpr std::uint8_t emitter_half = 8;   // half width and half height
inline constexpr std::uint16_t emitter_solid_half_width = 0x13;
inline constexpr std::uint16_t emitter_solid_above = 8;
inline constexpr std::uint16_t emitter_solid_below = 0x11;
inline constexpr std::uint16_t emitter_keep_distance = 0x140;   // player this far right: delete
inline constexpr std::uint8_t emitter_command_variant = 0x3E;
inline constexpr std::uint8_t emitter_body_beaten = 6;   // the body's state that ends the emitter
inline constexpr std::uint8_t emitter_volley_balls = 4;
inline constexpr std::uint8_t emitter_ball_routine = 8;
inline constexpr std::uint16_t emitter_ball_tile_base = 0x2300;
inline constexpr std::uint8_t emitter_ball_half = 0x0C;
inline constexpr std::uint16_t emitter_ball_first_timer = 0x003E;   // overwritten by the aim
inline constexpr std::uint16_t emitter_ball_target_base = 0x2578;   // band of the first ball
inline constexpr std::int16_t emitter_ball_band = -79;              // pixels between bands
inline constexpr std::uint16_t emitter_ball_spread = 0x1F;          // random x within a band
inline constexpr std::uint16_t emitter_ball_spread_half = 0x10;
inline constexpr std::uint16_t emitter_ball_frames = 180;   // hang from the aim, then fall
inline constexpr std::uint8_t emitter_ball_touch = 0x9A;    // harm, size index $1A
inline constexpr std::uint16_t emitter_ball_fall_speed = 0x0140;
inline constexpr std::uint16_t emitter_ball_floor_y = 0x05E0;

// ---- Routines ---------------------------------------------------------------------------------

// The delete exit is the stub obj_goto_delete_01A448 before the pistons' main routine.
#define BOSSES_FINAL_EMITTER_ROUTINES(X, ALSO) \
    X(0x01A7DA, obj_final_boss_emitter)        \
    X(0x01A7F2, emitter_init)                  \
    X(0x01A834, emitter_wait)                  \
    X(0x01A86C, emitter_update)                \
    X(0x01A8AA, emitter_fire)                  \
    X(0x01A8CA, emitter_spawn_balls)           \
    X(0x01A954, emitter_wait_placed)           \
    X(0x01A962, emitter_wait_gone)             \
    X(0x01A982, emitter_ball)                  \
    X(0x01A9A6, emitter_ball_aim)              \
    X(0x01A9C0, emitter_ball_hover)            \
    X(0x01AA1E, emitter_ball_drop)
GAME_ROUTINES(BOSSES_FINAL_EMITTER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry final_emitter_rows[] = {
    GAME_ROWS(BOSSES_FINAL_EMITTER_ROUTINES)   // the final arena's emitter and its balls
};
