// boss_framework_boss1.h — the boss framework, the first boss and its swinging
// chain ball.
//
// Framework (boss_framework.cpp): boss_move_base moves boss_base_x/boss_base_y by
//   xvel/yvel x 256; boss_spawn_explosions makes an explosion (type $3F) in every 8th
//   frame at a random spot from 32 px left to 31 px right of the object and 0-31 px below
//   it. Both are shared with the later bosses.
// First boss (boss1.cpp): type $3D, jump-style main through boss1_routines. The set-up
//   makes the body and two parts of its own type (routines 2, 4 and 6 from
//   boss1_setup_table); the body runs its phase through boss1_phases (descend, approach,
//   wait, move, explode, drop and rise, escape), waves about its base, flashes for $20
//   frames per hit, is beaten at the eighth hit (100 points) and escapes to the right,
//   widening bound_right to $2AC0. The parts follow the body and pick their animation
//   from its phase, speed and touch state.
// Swing ball (swing_ball.cpp): type $48, made by the body at the end of its approach: the
//   anchor lists itself, four links and the ball (slot numbers from +$29), lets them down
//   from the body one pixel a frame to the distances of swing_ball_distances, swings them
//   once the body first moves, and turns into explosions when the body is beaten.
//
// Changed from the cartridge's behaviour:
// - The body's escape deletes the body inside its phase handler; the body routine then
//   ends the frame there instead of animating and queueing the cleared record.
// - A chain that runs out of slots before its fifth link would make its ball of the
//   failed search's A1 ($FFF000, sound RAM); the last link made becomes the ball
//   instead, and with no link made there is no ball.
#pragma once

#include <cstdint>

#include "camera/camera.h"   // bound_right
#include "dispatch.h"
#include "items/rewards.h"        // boss_clear_state, fcnt_low_byte, obj_id_explosion_big
#include "level/hud.h"            // score_add_points
#include "level/level_events.h"   // obj_type_boss1
#include "objects/endings_platform_ride.h"   // obj_goto_delete_017A1E, obj_goto_delete_017A70, obj_goto_delete_017AA4, obj_goto_display_a_017C7E, obj_goto_display_a_017CB6
#include "objects/obj.h"
#include "platforms/bridge_swing_moving_collapse.h"   // swing_update_angle, swing_place_links, swing_* fields
#include "routines.h"
#include "system/services.h"     // math_random, math_sine_cosine, snd_request_a, snd_request_b
#include "system/startup.h"      // game_shared_rts_01784A
#include "system/system_ram.h"   // pal_current

// ---- Record fields: a boss body and its parts -------------------------------------------------

inline constexpr std::uint32_t boss_base_x = 0x30;        // long 16.16
inline constexpr std::uint32_t boss_part_parent = 0x34;   // long: the body's record
inline constexpr std::uint32_t boss_base_y = 0x38;        // long 16.16
inline constexpr std::uint32_t boss_timer = 0x3C;         // word, signed: phase countdown
inline constexpr std::uint32_t boss_flash_timer = 0x3E;   // byte: hit-flash frames left
inline constexpr std::uint32_t boss_wave_angle = 0x3F;    // byte

// ---- Record fields: the swing ball's anchor ---------------------------------------------------
// The pivot (swing_base_y/x), each piece's swing_radius and the swing words are those of
// swing_update_angle and swing_place_links (platforms/bridge_swing_moving_collapse.h).
inline constexpr std::uint32_t swing_link_count = 0x28;   // byte: links made
inline constexpr std::uint32_t swing_slots = 0x29;        // bytes: the pieces' slot numbers
inline constexpr std::uint32_t swing_pivot_drop = 0x32;   // word: pivot below the body

// ---- Game RAM ---------------------------------------------------------------------------------

inline constexpr std::uint32_t boss_flash_colour = pal_current + 0x22;   // word: line 1 colour 1

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t boss1_routines = 0x01770E;         // 4 word offsets
inline constexpr std::uint32_t boss1_setup_table = 0x017716;      // 3 x {routine, anim_id}
inline constexpr std::uint32_t boss1_phases = 0x0177BC;           // 7 word offsets
inline constexpr std::uint32_t swing_ball_routines = 0x017AF2;    // 5 word offsets
inline constexpr std::uint32_t swing_ball_distances = 0x017BB2;   // 6 bytes
inline constexpr std::uint32_t boss1_anims = 0x017CBC;
inline constexpr std::uint32_t boss1_map = 0x017D0C;
inline constexpr std::uint32_t swing_ball_anchor_map = 0x017DD4;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_boss_swing_ball = 0x48;
inline constexpr std::uint16_t boss1_tile_base = 0x0400;
inline constexpr std::uint8_t boss_touch_type = 0x0F;
inline constexpr std::uint8_t boss_hits = 8;
inline constexpr std::uint8_t boss_flash_time = 0x20;
inline constexpr std::uint16_t sound_boss_hit = 0xAC;
inline constexpr std::uint16_t boss_points = 100;
inline constexpr std::uint16_t boss1_base_bottom = 0x338;
inline constexpr std::uint16_t boss1_base_arena_x = 0x2A00;
inline constexpr std::uint16_t boss1_final_bound = 0x2AC0;
inline constexpr std::uint16_t boss1_zone_music = 0x81;
inline constexpr std::uint16_t swing_ball_anchor_tile_base = 0x046C;
inline constexpr std::uint16_t swing_ball_link_tile_base = 0x0380;
inline constexpr std::uint16_t swing_ball_start_angle = 0x4080;
inline constexpr std::uint16_t swing_ball_pivot_drop_max = 0x20;

// ---- Routines ---------------------------------------------------------------------------------

#define BOSS_FRAMEWORK_ROUTINES(X, ALSO)                                                           \
    X(0x017860, boss_spawn_explosions)                                                             \
    X(0x0178A4, boss_move_base)
GAME_ROUTINES(BOSS_FRAMEWORK_ROUTINES)

// First boss; the update's and flash's return is the bare return game_shared_rts_01784A, the
// escape's and the parts' deletions the stubs obj_goto_delete_017A1E, obj_goto_delete_017A70 and
// obj_goto_delete_017AA4.
#define BOSS1_ROUTINES(X, ALSO)                                                                    \
    X(0x017700, obj_boss1)                                                                         \
    X(0x01771C, obj_boss1_init)                                                                    \
    X(0x017728, obj_boss1_init_next)                                                               \
    X(0x017730, obj_boss1_init_piece)                                                              \
    X(0x017772, obj_boss1_init_body)                                                               \
    X(0x01778A, obj_boss1_body)                                                                    \
    X(0x0177CA, obj_boss1_descend)                                                                 \
    X(0x0177E6, obj_boss1_update)                                                                  \
    X(0x01782E, obj_boss1_flash)                                                                   \
    X(0x01784C, obj_boss1_defeat)                                                                  \
    X(0x0178CA, obj_boss1_approach)                                                                \
    X(0x01791A, obj_boss1_wait)                                                                    \
    X(0x017944, obj_boss1_wait_turn)                                                               \
    X(0x017954, obj_boss1_move)                                                                    \
    X(0x01797A, obj_boss1_explode)                                                                 \
    X(0x0179AC, obj_boss1_drop_rise)                                                               \
    X(0x0179F6, obj_boss1_escape)                                                                  \
    X(0x017A24, obj_boss1_reaction_part)                                                           \
    X(0x017A6E, obj_boss1_part_join)                                                               \
    ALSO(0x017AA2, obj_boss1_part_join_017AA2, obj_boss1_part_join)                                \
    X(0x017A76, obj_boss1_motion_part)                                                             \
    X(0x017AAA, obj_boss1_part_follow)
GAME_ROUTINES(BOSS1_ROUTINES)

// Swing ball; its display stubs are obj_goto_display_a_017C7E and obj_goto_display_a_017CB6.
#define BOSS_SWING_BALL_ROUTINES(X, ALSO)                                                          \
    X(0x017AE4, obj_boss_swing_ball)                                                               \
    X(0x017AFC, obj_boss_swing_ball_init)                                                          \
    X(0x017B28, obj_boss_swing_ball_add_link)                                                      \
    X(0x017B60, obj_boss_swing_ball_list_piece)                                                    \
    X(0x017B8A, obj_boss_swing_ball_make_ball)                                                     \
    X(0x017BB8, obj_boss_swing_ball_lower)                                                         \
    X(0x017C06, obj_boss_swing_ball_place)                                                         \
    X(0x017C1A, obj_boss_swing_ball_swing)                                                         \
    X(0x017C2A, obj_boss_swing_ball_follow)                                                        \
    X(0x017C68, obj_boss_swing_ball_link)                                                          \
    X(0x017C84, obj_boss_swing_ball_ball)                                                          \
    X(0x017C8E, obj_boss_swing_ball_ball_update)
GAME_ROUTINES(BOSS_SWING_BALL_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry boss_objects_1_rows[] = {
    GAME_ROWS(BOSS_FRAMEWORK_ROUTINES)    // shared boss movement and explosions
    GAME_ROWS(BOSS1_ROUTINES)             // first boss body and parts
    GAME_ROWS(BOSS_SWING_BALL_ROUTINES)   // first boss's swinging chain ball
};
