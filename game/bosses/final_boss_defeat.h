// final_boss_defeat.h — the beaten final boss's run to the ending, states 6 to 14 of its
// body (final_boss_defeat.cpp).
//
// After its last hit the body drops to the floor (6), runs right ahead of the player,
// slowing down the further it leads (8), leaps, stops and lands (10), rises with the
// earlier bosses' art (12) and drifts up and right, open to one last touch (14). From
// x $2790 on the player's controls are taken away (up held while the body still rises,
// the player kept at x $27E0); once the body is at x $2900 or more and was not drawn,
// the game goes on to the ending and the body deletes itself. All the while the camera's
// right limit widens to $2700, and in states 6 to 10 the body is solid.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Values -----------------------------------------------------------------------------------

// State 6: the drop.
inline constexpr std::uint8_t final_boss_drop_half_width = 0x30;
inline constexpr std::uint8_t final_boss_drop_frame = 6;
inline constexpr std::uint16_t final_boss_gravity = 0x10;
inline constexpr std::uint16_t final_boss_floor_y = 0x059C;
inline constexpr std::uint8_t final_boss_half_width = 0x20;   // from the landing on
inline constexpr std::uint16_t final_boss_bounce_xvel = 0x0100;
inline constexpr std::int16_t final_boss_bounce_yvel = -0x0100;

// State 8: the run ahead of the player.
inline constexpr std::uint8_t final_boss_flee_anim = 4;
inline constexpr std::uint16_t final_boss_hop_y = 0x05A3;
inline constexpr std::int16_t final_boss_hop_yvel = -0x40;
inline constexpr std::uint16_t final_boss_flee_xvel = 0x0400;
inline constexpr std::uint16_t final_boss_catch_up_xvel = 0x0500;   // behind the player
inline constexpr std::uint16_t final_boss_lead_near = 0x70;         // lead of the first slower band
inline constexpr std::uint16_t final_boss_lead_band = 8;            // width of the next four bands
inline constexpr std::uint16_t final_boss_lead_far = 0x38;          // width of the last moving band
inline constexpr std::uint16_t final_boss_slow_big = 0x0100;
inline constexpr std::uint16_t final_boss_slow_small = 0x0080;
inline constexpr std::uint16_t final_boss_leap_x = 0x26A0;
inline constexpr std::uint16_t final_boss_leap_xvel = 0x0240;
inline constexpr std::int16_t final_boss_leap_yvel = -0x04C0;

// State 10: the leap.
inline constexpr std::uint16_t final_boss_stop_x = 0x26E0;
inline constexpr std::uint16_t final_boss_leap_gravity = 0x34;
inline constexpr std::uint16_t final_boss_land_y = 0x0592;
inline constexpr std::int16_t final_boss_rise_yvel = -0x0180;
inline constexpr std::uint8_t final_boss_last_touches = 1;

// State 12: the rise.
inline constexpr std::uint16_t final_boss_rise_top_y = 0x0544;
inline constexpr std::uint16_t final_boss_drift_xvel = 0x0180;
inline constexpr std::int16_t final_boss_drift_yvel = -0x18;
inline constexpr std::uint8_t final_boss_touch_type = 0x0F;   // enemy, size index $0F

// State 14: the escape.
inline constexpr std::uint16_t final_boss_touch_pause = 30;   // frames untouchable after a touch
inline constexpr std::uint16_t final_boss_sink_yvel = 0x0060;
inline constexpr std::int16_t final_boss_lock_x = 0x2790;   // player x that takes the controls
inline constexpr std::int16_t final_boss_player_stop_x = 0x27E0;
inline constexpr std::uint16_t final_boss_joy_up = 0x0100;   // joy_held up, joy_press 0
inline constexpr std::uint16_t final_boss_ending_x = 0x2900;

// The arena tail: the camera limit and the solid box.
inline constexpr std::int16_t final_boss_bound_right_max = 0x2700;
inline constexpr std::uint16_t final_boss_escape_half_width = 0x1B;
inline constexpr std::uint16_t final_boss_escape_above = 0x70;
inline constexpr std::uint16_t final_boss_escape_below = 0x71;

// ---- Routines ---------------------------------------------------------------------------------

// States 6 to 14 of the body, reached through the body's state table; obj_goto_delete is
// the stub obj_goto_delete_019D52 before the main routine.
#define BOSSES_FINAL_BOSS_DEFEAT_ROUTINES(X, ALSO) \
    X(0x01A02A, final_boss_drop)                   \
    X(0x01A074, final_boss_flee)                   \
    X(0x01A112, final_boss_leap)                   \
    X(0x01A15C, final_boss_animate)                \
    X(0x01A166, final_boss_arena_tail)             \
    X(0x01A192, final_boss_rise)                   \
    X(0x01A1D4, final_boss_escape)
GAME_ROUTINES(BOSSES_FINAL_BOSS_DEFEAT_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry final_boss_defeat_rows[] = {
    GAME_ROWS(BOSSES_FINAL_BOSS_DEFEAT_ROUTINES)   // the beaten final boss's run to the ending
};
