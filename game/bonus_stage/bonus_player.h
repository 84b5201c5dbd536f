// bonus_player.h — the bonus stage's player object (id 9 in slot 0): the player rolled
// into a ball inside the turning maze.
//
// Main (bonus_player.cpp): while the placement mode is on, only the camera follow and
//   placement_main; otherwise a jump through bonus_player_routines by routine: 0 init
//   (rolled up, in the air, then straight on into 2), 2 play, 4 exit spin-up, 6 exit wait.
// Play: the placement key, the hit record cleared, then the movement mode by status bit 1
//   (on a surface: jump, control, fall; in the air: control, fall), then the frame: the
//   cell under the player, the wall cell met this frame, obj_move, the camera follow, the
//   maze's angle advanced by the spin speed, the animation; frame tiles and display.
// Control: left and right accelerate by $C up to $800 and brake by $40 (without a stop at
//   zero), no input coasts down by $C; the roll moves x and y along the quarter turn
//   nearest the angle, at right angles to gravity, and is undone when it ends in a solid
//   cell. Jump: $680 straight against gravity. Fall: gravity $2A along (sin g, cos g),
//   tested first along x alone, then y alone or both; a blocked axis stops that velocity
//   and clears the in-air bit, a free diagonal sets it.
// Camera: the player's centre at screen (160, 112), only while that keeps the camera at or
//   above 0.
// Exit: the spin speed grows by $40 a frame; exactly $1800 sends the game to level play,
//   $3000 or more stops the maze at angle $4000 and waits 60 frames before doing so.
// Not here: the layout collision and the cell handlers (the stage's cell code), the
//   placement mode, the player's animation and frame tiles.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields (the stage player's own uses of obj_work) --------------------------------

// Frames of the exit wait before the switch to level play.
inline constexpr std::uint32_t bonus_exit_timer = 0x38;   // word

// ---- ROM tables (the user's image) ------------------------------------------------------------

// Word offsets from the table, by routine (0, 2, 4, 6) and by status & 2.
inline constexpr std::uint32_t bonus_player_routines = 0x01B9A0;
inline constexpr std::uint32_t bonus_player_modes = 0x01BA1C;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t bonus_player_draw_flags = 4;   // camera frame 1
inline constexpr std::uint8_t bonus_player_draw_level = 0;
inline constexpr std::uint8_t bonus_player_mode_mask = 2;         // status bit 1: in the air
inline constexpr std::uint8_t bonus_player_jump_buttons = 0x70;   // joy_press: A, C or B
inline constexpr std::uint8_t bonus_player_dirs = 0x0C;           // joy_held: left or right

// Rolling speed (inertia): acceleration, braking, friction, top speed.
inline constexpr std::uint16_t bonus_roll_accel = 0x0C;
inline constexpr std::uint16_t bonus_roll_brake = 0x40;
inline constexpr std::uint16_t bonus_roll_friction = 0x0C;
inline constexpr std::uint16_t bonus_roll_top = 0x800;
// The roll goes along the quarter turn nearest to the angle.
inline constexpr std::uint8_t bonus_quarter_round = 0x20;
inline constexpr std::uint8_t bonus_quarter_mask = 0xC0;
// Gravity and the jump use the angle in steps of 4.
inline constexpr std::uint8_t bonus_angle_step_mask = 0xFC;
inline constexpr std::uint8_t bonus_jump_quarter = 0x40;
inline constexpr std::uint16_t bonus_jump_speed = 0x680;
inline constexpr std::uint16_t bonus_gravity = 0x2A;

// The player's centre on screen.
inline constexpr std::uint16_t bonus_camera_offset_x = 0xA0;   // 160
inline constexpr std::uint16_t bonus_camera_offset_y = 0x70;   // 112

// The exit: the spin speed's step, the speed that switches to level play at once, the
// speed that stops the maze, its angle then, and the wait that follows.
inline constexpr std::uint16_t bonus_exit_spin_step = 0x40;
inline constexpr std::uint16_t bonus_exit_spin_switch = 0x1800;
inline constexpr std::uint16_t bonus_exit_spin_stop = 0x3000;
inline constexpr std::uint16_t bonus_exit_angle = 0x4000;
inline constexpr std::uint16_t bonus_exit_wait = 60;

// ---- Routines ---------------------------------------------------------------------------------

// $01BB98 (the jump's bare return) and $01BB9A (the air mode's empty step) are entries of
// game_shared_rts (system/startup.h).
#define BONUS_STAGE_PLAYER_ROUTINES(X, ALSO) \
    X(0x01B984, bonus_player_main)           \
    X(0x01B992, bonus_player_dispatch)       \
    X(0x01B9A8, bonus_player_init)           \
    X(0x01B9E4, bonus_player_run)            \
    X(0x01B9F8, bonus_player_update)         \
    X(0x01BA20, bonus_player_on_surface)     \
    X(0x01BA2E, bonus_player_in_air)         \
    X(0x01BA3A, bonus_player_frame)          \
    X(0x01BA60, bonus_player_control)        \
    X(0x01BA6C, bonus_player_move)           \
    X(0x01BAF8, bonus_player_left)           \
    X(0x01BB28, bonus_player_right)          \
    X(0x01BB56, bonus_player_jump)           \
    X(0x01BBB6, bonus_player_camera)         \
    X(0x01BBE0, bonus_player_exit)           \
    X(0x01BC34, bonus_player_exit_wait)      \
    X(0x01BC56, bonus_player_fall)
GAME_ROUTINES(BONUS_STAGE_PLAYER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry bonus_player_rows[] = {
    GAME_ROWS(BONUS_STAGE_PLAYER_ROUTINES)   // bonus stage player: modes, roll, fall, jump, exit
};
