// player_move.h — the player's movement: walking and braking on the ground, rolling,
// the jump and its height cut, steering and drag in the air, the slope factors and the
// fall-off from steep ground, the air collision with its landing, and the direction
// sensors that measure how far the terrain lies from the player in one of four
// directions.
//
// Register contract: every routine takes the player's record in A0 (slot 0 of
// obj_table) and leaves it there. The ground movement keeps the speed constants in
// D6 (top speed), D5 (acceleration) and D4 (braking) for its helpers; the rolling
// movement keeps half the acceleration in D5 and a quarter of the braking in D4 (and
// twice the top speed in D6, which nothing reads). The direction sensors return the
// distance in D1.w (negative: inside the terrain) and the surface angle in D3.b, an
// odd angle replaced by the direction's flat angle.
// Chains: player_ground_move runs on through the look-up, look-down, camera reset,
// friction and velocity entries into player_wall_stop, which returns to the mode
// handler; the roll movement ends in the same wall stop. player_jump pops its own
// return address when it jumps, so the mode handler's remaining steps do not run.
// Neighbours: the terrain probes terrain_find_floor / terrain_find_wall and the object
// floor probe obj_floor_distance belong to the player's terrain code (player.h);
// math_sine_cosine, math_arctangent and
// snd_request_b (system/services.h). player_land is also called by the solid-object
// contact, the hurt and kill responses and a platform routine.
// Shared names defined here until the player's own header takes them: the player-slot
// fields +$36..+$3E, status bit 4 and the angle bytes terrain_angle_a / _b.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Player record fields used by the movement -------------------------------------------

inline constexpr std::uint32_t obj_sensor_angle_a = 0x36;   // byte: last right floor angle
inline constexpr std::uint32_t obj_sensor_angle_b = 0x37;   // byte: last left floor angle
inline constexpr std::uint32_t obj_stick_flag = 0x38;       // byte: stays on the surface
inline constexpr std::uint32_t obj_input_lock = 0x3E;       // word: frames left/right ignored

// Status bit 4: the jump started while the player was already rolled (no air steering).
inline constexpr std::uint8_t player_status_roll_jump = 4;

// Shapes: standing and rolled up (y moves by the difference so the bottom stays put).
inline constexpr std::uint8_t player_stand_half_height = 0x13;
inline constexpr std::uint8_t player_stand_half_width = 9;
inline constexpr std::uint8_t player_roll_half_height = 0x0E;
inline constexpr std::uint8_t player_roll_half_width = 7;

// Poses (anim_id).
inline constexpr std::uint8_t player_anim_walk = 0;
inline constexpr std::uint8_t player_anim_stand = 5;
inline constexpr std::uint8_t player_anim_balance = 6;
inline constexpr std::uint8_t player_anim_look_up = 7;
inline constexpr std::uint8_t player_anim_duck = 8;
inline constexpr std::uint8_t player_anim_ceiling = 0x0B;
inline constexpr std::uint8_t player_anim_skid = 0x0D;

// Sounds.
inline constexpr std::uint8_t sfx_jump = 0xA0;
inline constexpr std::uint8_t sfx_skid = 0xA4;
inline constexpr std::uint8_t sfx_roll = 0xBE;

// ---- Game RAM ------------------------------------------------------------------------------

// The angle bytes the terrain probes write: first (or only) sensor, second sensor.
inline constexpr std::uint32_t terrain_angle_a = 0xFFF768;
inline constexpr std::uint32_t terrain_angle_b = 0xFFF76A;
// The last airborne frame, written and never read by the game.
inline constexpr std::uint32_t air_move_angle = 0xFFFFEC;       // byte: angle of (xvel, yvel)
inline constexpr std::uint32_t air_move_offset = 0xFFFFED;      // byte: that angle - $20
inline constexpr std::uint32_t air_move_quadrant = 0xFFFFEE;    // byte: (angle - $20) & $C0
inline constexpr std::uint32_t air_floor_distance = 0xFFFFEF;   // byte: low byte of the floor distance

// ---- Routines ------------------------------------------------------------------------------

// Ground movement.
#define PLAYER_GROUND_ROUTINES(X, ALSO) \
    X(0x012EB0, player_ground_move)     \
    X(0x012F78, player_look_up)         \
    X(0x012F94, player_look_down)       \
    X(0x012FB0, player_look_reset)      \
    X(0x012FC2, player_ground_friction) \
    X(0x012FEE, player_ground_velocity) \
    X(0x01300C, player_wall_stop)       \
    X(0x01307E, player_move_left)       \
    X(0x0130EA, player_move_right)
GAME_ROUTINES(PLAYER_GROUND_ROUTINES)

// Rolling.
#define PLAYER_ROLL_ROUTINES(X, ALSO) \
    X(0x013150, player_roll_move)     \
    X(0x0131AA, player_roll_stop)     \
    X(0x0131CC, player_roll_velocity) \
    X(0x013202, player_roll_left)     \
    X(0x013226, player_roll_right)    \
    X(0x013384, player_check_roll)    \
    X(0x0133AC, player_start_roll)
GAME_ROUTINES(PLAYER_ROLL_ROUTINES)

// Jump, air control and slope factors.
#define PLAYER_AIR_ROUTINES(X, ALSO)   \
    X(0x013248, player_air_control)    \
    X(0x01328E, player_air_set_xvel)   \
    X(0x013292, player_air_cam_return) \
    X(0x0132A4, player_air_drag)       \
    X(0x0132D4, player_ceiling_stop)   \
    X(0x0133EA, player_jump)           \
    X(0x013498, player_jump_height)    \
    X(0x0134D4, player_slope_walk)     \
    X(0x01350A, player_slope_roll)     \
    X(0x013546, player_fall_off_check) \
    X(0x013588, player_air_angle_return)
GAME_ROUTINES(PLAYER_AIR_ROUTINES)

// Air collision and landing.
#define PLAYER_LANDING_ROUTINES(X, ALSO)  \
    X(0x0135A4, player_air_collision)     \
    X(0x0135DE, player_air_collide_down)  \
    X(0x013680, player_air_collide_left)  \
    X(0x0136E2, player_air_collide_up)    \
    X(0x01373E, player_air_collide_right) \
    X(0x0137A0, player_land)
GAME_ROUTINES(PLAYER_LANDING_ROUTINES)

// Direction sensors. (The bare return $014C4C before them is one of game_shared_rts's
// entries, game_shared_rts_014C4C in startup.h.)
#define PLAYER_SENSOR_ROUTINES(X, ALSO)     \
    X(0x014CDE, player_wall_ahead_distance) \
    X(0x014D48, player_room_distance)       \
    X(0x014D70, player_distance_down)       \
    X(0x014DD0, player_distance_pick)       \
    X(0x014DDE, player_angle_snap)          \
    X(0x014DE8, player_probe_down_here)     \
    X(0x014DF0, player_probe_down)          \
    X(0x014E0A, player_probe_angle)         \
    X(0x014E50, player_distance_right)      \
    X(0x014EB4, player_probe_right_here)    \
    X(0x014EBC, player_probe_right)         \
    X(0x014F08, player_distance_up)         \
    X(0x014F74, player_probe_up_here)       \
    X(0x014F7C, player_probe_up)            \
    X(0x014FD6, player_distance_left)       \
    X(0x015042, player_probe_left_here)     \
    X(0x01504A, player_probe_left)
GAME_ROUTINES(PLAYER_SENSOR_ROUTINES)

#define PLAYER_MOVE_ROUTINES(X, ALSO) \
    PLAYER_GROUND_ROUTINES(X, ALSO)   \
    PLAYER_ROLL_ROUTINES(X, ALSO)     \
    PLAYER_AIR_ROUTINES(X, ALSO)      \
    PLAYER_LANDING_ROUTINES(X, ALSO)  \
    PLAYER_SENSOR_ROUTINES(X, ALSO)

inline constexpr DispatchEntry player_move_rows[] = {GAME_ROWS(PLAYER_MOVE_ROUTINES)};
