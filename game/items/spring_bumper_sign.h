// spring_bumper_sign.h — the spring, the bumper and the goal sign.
//
// Spring (spring.cpp): a solid object in three kinds by its variant (bit 5 downward,
//   else bit 4 sideways, else upward); each launches the player only from its own
//   contact (standing on it, pushing against it on the ground, hitting it from below)
//   with the speed word it took at set-up from spring_speeds (variant bits 0-3 a byte
//   offset; variant bit 1 the next palette line), plays sound $CC and its launch
//   animation, whose script's next-routine command leads to the re-arm. The three
//   animation entries run one body, and so do the two upward/downward re-arm entries.
//   Far from the camera it is deleted without giving its layout entry back.
// Bumper (bumper.cpp): the player's touch response counts contacts in touch_count; each
//   counted contact throws the player away from the bumper's centre at speed $700 and
//   plays the bounce. A bumper the layout remembers adds one to its respawn_flags byte
//   per payout and pays (one point and a points popup) only while the byte is below
//   $8A: ten payouts, kept across despawns, which release only bit 7.
// Goal sign (goal_sign.cpp): waits for the player 0-31 pixels right of it, then stops the
//   clock, closes the camera, spins through animations 1-3 (61 frames each) throwing a
//   ring sparkle every 12 frames, and forces the player to run right until past the
//   right limit + $128, then falls into act_clear_results (display_or_despawn.h). Routine 8
//   has no routine of its own: the routine table's fifth word is cartridge data, and the
//   game keeps a bare return for it at game_shared_rts_00ED1A (system/startup.h).
//
// Overrun kept: a spring whose variant's low nibble is above 2 reads its speed from the
// bytes after spring_speeds (the init's own code), and an odd nibble reads that word at
// an odd address, a plain bus read as any other.
#pragma once

#include <cstdint>

#include "camera/camera.h"   // bound_left, bound_right, player_status
#include "dispatch.h"
#include "items/rewards.h"                   // obj_id_points_popup
#include "level/hud.h"                       // hud_time_running, score_add_points
#include "objects/contact.h"                 // obj_solid_contact, placement_mode
#include "objects/display_or_despawn.h"      // act_clear_results
#include "objects/endings_platform_ride.h"   // obj_despawn_distance
#include "objects/obj.h"
#include "player/player.h"        // joy_lock
#include "player/player_move.h"   // obj_input_lock
#include "routines.h"
#include "system/services.h"     // snd_request_a, snd_request_b, math_*
#include "system/startup.h"      // game_shared_rts_00ECEE, game_shared_rts_00ED1A
#include "system/system_ram.h"   // joy_held, ring_sprite_map, ring_tile_base

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t spring_speed = 0x30;         // word, signed: launch speed
inline constexpr std::uint32_t sign_spin_timer = 0x30;      // word, signed: frames to the next anim
inline constexpr std::uint32_t sign_sparkle_timer = 0x32;   // word, signed: frames to a sparkle
inline constexpr std::uint32_t sign_sparkle_index =
    0x34;   // byte: 0-14, next sparkle_positions entry

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t spring_routines = 0x00DAF0;   // 10 word offsets
inline constexpr std::uint32_t spring_speeds = 0x00DB04;     // 2 words: the launch speeds
inline constexpr std::uint32_t spring_anims = 0x00DCFE;      // 0 up/down, 1 sideways
inline constexpr std::uint32_t spring_map = 0x00DD1A;
inline constexpr std::uint32_t bumper_routines = 0x00E9DE;   // 2 word offsets
inline constexpr std::uint32_t bumper_anims = 0x00EAF0;
inline constexpr std::uint32_t bumper_map = 0x00EB00;
inline constexpr std::uint32_t sign_routines = 0x00EB64;   // 5 word offsets
inline constexpr std::uint32_t sign_sparkles = 0x00EC44;   // 8 x {x, y} signed bytes
inline constexpr std::uint32_t sign_anims = 0x00ED1C;
inline constexpr std::uint32_t sign_map = 0x00ED38;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t spring_tile_base = 0x0523;
inline constexpr std::uint16_t spring_tile_base_side = 0x0533;
inline constexpr std::uint8_t spring_variant_side = 4;       // variant bit: sideways
inline constexpr std::uint8_t spring_variant_down = 5;       // variant bit: downward
inline constexpr std::uint8_t spring_variant_palette = 1;    // variant bit: next palette line
inline constexpr std::uint8_t spring_tile_palette_bit = 5;   // tile_base high byte: palette + 1
inline constexpr std::uint8_t spring_routine_side = 8;
inline constexpr std::uint8_t spring_routine_down = 0x0E;
inline constexpr std::uint8_t spring_player_anim_up = 0x10;   // the player's launch pose
inline constexpr std::uint16_t spring_input_lock = 0x0F;      // frames the sideways launch locks
inline constexpr std::uint8_t sound_spring = 0xCC;

inline constexpr std::uint16_t bumper_tile_base = 0x0380;
inline constexpr std::uint8_t bumper_touch = 0xD7;        // special, size $17: counts contacts
inline constexpr std::uint16_t bumper_speed = 0xF900;     // -$700: away from the centre
inline constexpr std::uint8_t bumper_payout_end = 0x8A;   // respawn byte $80 + ten payouts
inline constexpr std::uint8_t bumper_popup_frame = 4;     // points popup mapping frame
inline constexpr std::uint8_t sound_bumper = 0xB4;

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

// ---- Routines ---------------------------------------------------------------------------------

// Spring. $00DB54 and $00DB66 continue the init, $00DC36 the sideways launch; the
// animation and the up/down re-arm each run one body from several entries.
#define LEVEL_OBJECTS_SPRING_ROUTINES(X, ALSO)                                                     \
    X(0x00DABE, obj_spring)                                                                        \
    X(0x00DB08, obj_spring_init)                                                                   \
    X(0x00DB54, obj_spring_init_down)                                                              \
    X(0x00DB66, obj_spring_init_palette_speed)                                                     \
    X(0x00DB7E, obj_spring_up)                                                                     \
    X(0x00DB9A, obj_spring_launch_up)                                                              \
    X(0x00DBD4, obj_spring_animate)                                                                \
    X(0x00DBDE, obj_spring_rearm)                                                                  \
    X(0x00DBEA, obj_spring_side)                                                                   \
    X(0x00DC16, obj_spring_launch_side)                                                            \
    X(0x00DC36, obj_spring_launch_side_turn)                                                       \
    ALSO(0x00DC6C, obj_spring_animate_00DC6C, obj_spring_animate)                                  \
    X(0x00DC76, obj_spring_rearm_side)                                                             \
    X(0x00DC82, obj_spring_down)                                                                   \
    X(0x00DCB0, obj_spring_launch_down)                                                            \
    ALSO(0x00DCE8, obj_spring_animate_00DCE8, obj_spring_animate)                                  \
    ALSO(0x00DCF2, obj_spring_rearm_00DCF2, obj_spring_rearm)
GAME_ROUTINES(LEVEL_OBJECTS_SPRING_ROUTINES)

// Bumper.
#define LEVEL_OBJECTS_BUMPER_ROUTINES(X, ALSO)                                                     \
    X(0x00E9D0, obj_bumper)                                                                        \
    X(0x00E9E2, obj_bumper_init)                                                                   \
    X(0x00EA0C, obj_bumper_update)
GAME_ROUTINES(LEVEL_OBJECTS_BUMPER_ROUTINES)

// Goal sign; the run-off falls into act_clear_results.
#define LEVEL_OBJECTS_GOAL_SIGN_ROUTINES(X, ALSO)                                                  \
    X(0x00EB28, obj_goal_sign)                                                                     \
    X(0x00EB6E, obj_goal_sign_init)                                                                \
    X(0x00EB92, obj_goal_sign_wait)                                                                \
    X(0x00EBBC, obj_goal_sign_spin)                                                                \
    X(0x00EC54, obj_goal_sign_run_off)
GAME_ROUTINES(LEVEL_OBJECTS_GOAL_SIGN_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry spring_bumper_sign_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_SPRING_ROUTINES)      // spring
    GAME_ROWS(LEVEL_OBJECTS_BUMPER_ROUTINES)      // bumper
    GAME_ROWS(LEVEL_OBJECTS_GOAL_SIGN_ROUTINES)   // goal sign
};
