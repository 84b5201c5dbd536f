// goal_sign.h — the goal sign.
//
// Goal sign (goal_sign.cpp): waits for the player 0-31 pixels right of it, then stops the
//   clock, closes the camera, spins through animations 1-3 (61 frames each) throwing a
//   ring sparkle every 12 frames, and forces the player to run right until past the
//   right limit + $128, then falls into act_clear_results (display_or_despawn.h). Routine 8
//   has no routine of its own: the routine table's fifth word is cartridge data, and the
//   game keeps a bare return for it at game_shared_rts_00ED1A (system/startup.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

inline constexpr std::uint32_t sign_spin_timer = 0x30;      // word, signed: frames to the next anim
inline constexpr std::uint32_t sign_sparkle_timer = 0x32;   // word, signed: frames to a sparkle
inline constexpr std::uint32_t sign_sparkle_index = 0x34;   // byte: 0-14, next sparkle_positions entry
inline constexpr std::uint32_t sign_routines = 0x00EB64;    // 5 word offsets
inline constexpr std::uint32_t sign_sparkles = 0x00EC44;    // 8 x {x, y} signed bytes
inline constexpr std::uint32_t sign_anims = 0x00ED1C;
inline constexpr std::uint32_t sign_map = 0x00ED38;
inline constexpr std::uint16_t sign_tile_base = 0x0680;
inline constexpr std::uint8_t sign_trigger_width = 0x20;   // the player 0-31 px right of it
inline constexpr std::uint16_t sign_spin_frames = 60;
inline constexpr std::uint8_t sign_last_anim = 3;
inline constexpr std::uint16_t sign_sparkle_frames = 11;
inline constexpr std::uint8_t sign_sparkle_mask = 0x0E;
inline constexpr std::uint8_t sign_sparkle_routine = 6;   // the ring family's sparkle routine
inline constexpr std::uint16_t sign_run_right = 0x0800;   // joy_held right, joy_press none
inline constexpr std::uint16_t sign_run_off_distance = 0x128;
inline constexpr std::uint8_t sound_goal_sign = 0xCF;

// Goal sign; the run-off falls into act_clear_results.
#define ITEMS_GOAL_SIGN_ROUTINES(X, ALSO) \
    X(0x00EB28, obj_goal_sign)            \
    X(0x00EB6E, obj_goal_sign_init)       \
    X(0x00EB92, obj_goal_sign_wait)       \
    X(0x00EBBC, obj_goal_sign_spin)       \
    X(0x00EC54, obj_goal_sign_run_off)
GAME_ROUTINES(ITEMS_GOAL_SIGN_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry goal_sign_rows[] = {GAME_ROWS(ITEMS_GOAL_SIGN_ROUTINES)};
