// charger.h — the charging enemy (obj_enemy_charger): it settles on the floor undrawn,
// then lies hidden, invisible and untouchable, until the player has passed it by 256
// pixels or more; then it charges right at 7 pixels a frame with a harmful front (touch
// type $8E), following the floor and leaving it at drops and steps (the first time it
// falls, every later time it jumps at -$600). The first time it comes within 48 pixels
// behind the player it stops for a 120-frame pause, open to attack ($0E), winds up and
// charges again, harmful, and never stops again.
//
// Its wait state pops the update's return address, so a frame that ends waiting is
// neither animated, drawn nor range-tested. The range test of the update compares signed
// and makes no scene-hook call: a charger far to the left is kept. Far to the right it
// releases its layout entry and deletes itself through the delete stub $00E0A0
// (objects/endings.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields -----------------------------------------------------------------------------

inline constexpr std::uint32_t charger_pause_timer = 0x30;   // word: frames of the pause
inline constexpr std::uint32_t charger_flags = 0x32;         // byte: see the bits below
inline constexpr std::uint8_t charger_flag_left_floor = 0;   // set the first time it leaves it
inline constexpr std::uint8_t charger_flag_stopped = 7;      // set at its one stop

// ---- ROM tables (the user's image) -------------------------------------------------------------

inline constexpr std::uint32_t charger_routines = 0x00E008;   // routine 0, 2
inline constexpr std::uint32_t charger_states = 0x00E0A4;     // routine2 0, 2, 4, 6
inline constexpr std::uint32_t charger_anims = 0x00E18A;      // 0 paused, 1 wind-up, 2 charge
inline constexpr std::uint32_t charger_map = 0x00E1A2;

// Values the family sets.
inline constexpr std::uint16_t charger_tile_base = 0x04B8;
inline constexpr std::uint8_t charger_touch_harm = 0x8E;    // charging: hurts the player
inline constexpr std::uint8_t charger_touch_enemy = 0x0E;   // paused: open to attack
inline constexpr std::uint16_t charger_speed = 0x0700;
inline constexpr std::uint16_t charger_wake_distance = 0x0100;   // player this far right
inline constexpr std::uint16_t charger_catch_up = 0x0030;        // stop this far behind
inline constexpr std::uint16_t charger_pause_frames = 120;
inline constexpr std::uint16_t charger_jump_speed = 0xFA00;   // -$600

// ---- Routines ----------------------------------------------------------------------------------

#define ENEMIES_CHARGER_ROUTINES(X, ALSO)      \
    X(0x00DFFA, obj_enemy_charger)             \
    X(0x00E00C, obj_enemy_charger_init)        \
    X(0x00E054, obj_enemy_charger_update)      \
    X(0x00E08E, obj_enemy_charger_despawn)     \
    X(0x00E0AC, obj_enemy_charger_wait)        \
    X(0x00E0D6, obj_enemy_charger_pause)       \
    X(0x00E0FE, obj_enemy_charger_run)         \
    X(0x00E11C, obj_enemy_charger_leave_floor) \
    X(0x00E130, obj_enemy_charger_air)         \
    X(0x00E152, obj_enemy_charger_check_catch_up)
GAME_ROUTINES(ENEMIES_CHARGER_ROUTINES)

// ---- Dispatch rows -----------------------------------------------------------------------------

inline constexpr DispatchEntry charger_rows[] = {
    GAME_ROWS(ENEMIES_CHARGER_ROUTINES)   // charging enemy
};
