// boss6.h — the sixth boss and its floor button, type $82 (boss6.cpp).
//
// Not a fight but a scripted jump: the body stands at x $2160 until the player comes
// within 128 pixels on its left, waits 180 frames, crouches for 15, then jumps left onto
// its button at x $2130. The button shows itself pressed when the body comes down on it
// (the body's signal $5357), and once the body has come to rest it gives the falling
// floor row its release signal. The body then stays where it landed.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t boss6_signal = 0x28;   // word (body): $5357 on the button
inline constexpr std::uint32_t boss6_parent = 0x34;   // long (button): the body
inline constexpr std::uint32_t boss6_timer = 0x3C;    // word (body): state 2 and 4 countdown

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t boss6_routine_table = 0x019840;   // 3 word offsets
inline constexpr std::uint32_t boss6_init_bytes = 0x019846;      // routine, anim, level x 2
inline constexpr std::uint32_t boss6_state_table = 0x01990E;     // 4 word offsets
inline constexpr std::uint32_t boss6_button_table = 0x0199E2;    // 2 word offsets
inline constexpr std::uint32_t boss6_anim_table = 0x019A02;      // also the final boss's body
inline constexpr std::uint32_t boss6_map = 0x019A34;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t boss6_start_x = 0x2160;
inline constexpr std::uint16_t boss6_start_y = 0x05A4;
inline constexpr std::uint16_t boss6_tile_base = 0x0400;
inline constexpr std::uint8_t boss6_touch_type = 0x0F;
inline constexpr std::uint8_t boss6_touch_count = 0x10;
inline constexpr std::uint8_t boss6_half_width = 0x20;
inline constexpr std::uint16_t boss6_reach = 0x80;   // the player within 128 pixels on the left
inline constexpr std::uint16_t boss6_wait_frames = 180;
inline constexpr std::uint16_t boss6_crouch_frames = 15;
inline constexpr std::uint16_t boss6_crouch_dy = 4;
inline constexpr std::uint16_t boss6_jump_xvel = 0xFF04;   // -$FC
inline constexpr std::uint16_t boss6_jump_yvel = 0xFC40;   // -$3C0
inline constexpr std::uint16_t boss6_stop_x = 0x2132;
inline constexpr std::uint16_t boss6_gravity = 0x24;
inline constexpr std::uint16_t boss6_press_y = 0x0595;
inline constexpr std::uint16_t boss6_land_y = 0x059B;
inline constexpr std::uint16_t boss6_pressed = 0x5357;   // "SW"
inline constexpr std::uint8_t boss6_search_slots = 63;   // slots 1 to 63
inline constexpr std::uint16_t boss6_button_x = 0x2130;
inline constexpr std::uint16_t boss6_button_y = 0x05BC;
inline constexpr std::uint16_t boss6_button_tile_base = 0x04A4;
inline constexpr std::uint8_t boss6_button_half_width = 0x10;

// ---- Routines ---------------------------------------------------------------------------------

// The button's pressed state is the display stub obj_goto_display_a_0199FC.
#define BOSSES_BOSS6_ROUTINES(X, ALSO) \
    X(0x019832, obj_boss6)             \
    X(0x01984C, boss6_init)            \
    X(0x0198F0, boss6_body)            \
    X(0x019916, boss6_wait_player)     \
    X(0x019934, boss6_move)            \
    X(0x01993A, boss6_wait_crouch)     \
    X(0x019956, boss6_jump)            \
    X(0x0199A2, boss6_check_stopped)   \
    X(0x0199B4, boss6_signal_floor)    \
    X(0x0199D0, boss6_move_exit)       \
    X(0x0199D4, boss6_button)          \
    X(0x0199E6, boss6_button_wait)
GAME_ROUTINES(BOSSES_BOSS6_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss6_rows[] = {
    GAME_ROWS(BOSSES_BOSS6_ROUTINES)   // the sixth boss and its button
};
