// bridge_swing_moving_collapse.h — the level objects built from rows and chains of their own type,
// the moving and collapsing platforms, and the bomb-throwing enemy.
//
// Bridge (obj_bridge): the placed object becomes one segment of a row 16 pixels apart
//   and creates the others as children (routine $A, display only). It keeps the row's
//   slot numbers at +$29.., the count in the variant byte; while the player stands on
//   it the segments around him sink along a sine-scaled profile read from two ROM
//   tables, and he is kept on the segment under his feet.
// Swinging platform (obj_swing_platform): a platform on a chain of links hanging from a
//   pivot; the parent lists its children at +$29.. (outermost first, then itself) and
//   places them all on the arc of oscillator 6's angle every frame.
// Timed hazard (obj_timed_hazard): a row of copies 16 pixels apart, each with a phase
//   0-7; every member shows frame (sync_anim0_frame + phase) & 7 and is harmful only on
//   frame 0.
// Moving platform (obj_moving_platform): variant & $F picks a movement from a ROM table
//   (sways, bobs, waits, a fall that drops the player, the end of a rise); the platform
//   dips under the player along a quarter sine.
// Collapsing ledge and floor: seven frames after the player first stood on them they
//   break into one falling fragment per mapping piece (collapse_into_fragments).
// Bomb thrower (obj_enemy_bomb_thrower) and its bouncing bomb (obj_bouncing_bomb).
// The chained parents remove their whole group when they pass out of camera range (they
//   never touch respawn_flags).
// Overruns kept as the game has them: the slot lists grow from +$29 without a check (a
//   bridge of more than 16 segments or a hazard row of more than 22 members writes over
//   the record's later fields and, for large variants, into the next slot; a swinging
//   platform of more than 13 links writes slot numbers over its saved pivot y; the sag
//   tables are read at whatever row the count gives). A hazard row that runs out of
//   slots before it passes the parent's place leaves its last copy out of the removal.
//   A moving platform's type 13-15 indexes past the 13 entries of its ROM movement
//   table; the collapse reads as many pieces as it makes fragments, whatever the frame's
//   piece count. All of it stays in the console's memory map.
#pragma once

#include <cstdint>

#include "camera/camera.h"   // bound_bottom
#include "dispatch.h"
#include "items/rewards.h"   // obj_explosion
#include "level/level.h"     // osc_table
#include "objects/endings_platform_ride.h"
#include "objects/obj.h"
#include "routines.h"
#include "system/services.h"   // math_sine_cosine

// ---- Record fields ------------------------------------------------------------------------------

inline constexpr std::uint32_t row_count = 0x28;       // byte: the variant, then the row's count
inline constexpr std::uint32_t row_slots = 0x29;       // bytes: slot numbers, left to right
inline constexpr std::uint32_t bridge_base_y = 0x3C;   // word: a segment's y at rest
inline constexpr std::uint32_t bridge_sag = 0x3E;      // byte: sag angle 0-$40
inline constexpr std::uint32_t bridge_stand_index = 0x3F;   // byte: the segment under the player
inline constexpr std::uint32_t hazard_phase = 0x3E;         // byte: 0-7

// ---- ROM tables and values ----------------------------------------------------------------------

inline constexpr std::uint32_t bridge_routines = 0x007336;
inline constexpr std::uint32_t bridge_depth_table = 0x0076CC;     // 17 rows of 16 bytes
inline constexpr std::uint32_t bridge_profile_table = 0x0077DC;   // 16 rows of 16 bytes
inline constexpr std::uint32_t bridge_map = 0x007934;
inline constexpr std::uint16_t bridge_tile_base = 0x438E;
inline constexpr std::uint8_t bridge_routine_segment = 0x0A;
inline constexpr std::uint8_t bridge_sag_full = 0x40;

inline constexpr std::uint32_t hazard_routines = 0x007CB0;
inline constexpr std::uint32_t hazard_map = 0x007DF8;
inline constexpr std::uint16_t hazard_tile_base = 0x4398;
inline constexpr std::uint8_t hazard_routine_copy = 8;
inline constexpr std::uint8_t hazard_touch_harm = 0x84;

// Slot numbers decode as obj_table + 64 x slot; the encoding subtracts the low word.
inline constexpr std::uint16_t slot_base_low = 0xD000;
// Scene-hook points at the range tests' comparisons, from their routines' entries.
inline constexpr std::uint32_t row_range_hook_offset = 0x16;

// ---- Bridge
// ---------------------------------------------------------------------------------------

// $007928 bridge_delete is reached only through the routine table.
#define LEVEL_OBJECTS_BRIDGE_ROUTINES(X, ALSO)                                                     \
    X(0x007328, obj_bridge)                                                                        \
    X(0x007342, bridge_init)                                                                       \
    X(0x007404, bridge_idle)                                                                       \
    X(0x00741C, bridge_check_land)                                                                 \
    X(0x007588, bridge_ridden)                                                                     \
    X(0x007592, bridge_walk)                                                                       \
    X(0x0075F4, bridge_carry_player)                                                               \
    X(0x007620, bridge_bend)                                                                       \
    X(0x0078DC, bridge_check_off_screen)                                                           \
    X(0x007928, bridge_delete)                                                                     \
    X(0x00792E, bridge_display)
GAME_ROUTINES(LEVEL_OBJECTS_BRIDGE_ROUTINES)

// ---- Timed hazard
// ---------------------------------------------------------------------------------

#define LEVEL_OBJECTS_HAZARD_ROUTINES(X, ALSO)                                                     \
    X(0x007CA2, obj_timed_hazard)                                                                  \
    X(0x007CBA, timed_hazard_init)                                                                 \
    X(0x007D0A, timed_hazard_spawn)                                                                \
    X(0x007D78, timed_hazard_spawn_next)                                                           \
    X(0x007D7C, timed_hazard_run)                                                                  \
    X(0x007D88, timed_hazard_phase)                                                                \
    X(0x007DA8, timed_hazard_check_range)                                                          \
    X(0x007DC8, timed_hazard_delete_row)                                                           \
    X(0x007DD4, timed_hazard_delete_loop)                                                          \
    X(0x007DEA, timed_hazard_delete)                                                               \
    X(0x007DF0, timed_hazard_member)
GAME_ROUTINES(LEVEL_OBJECTS_HAZARD_ROUTINES)

// ---- Swinging platform
// ----------------------------------------------------------------------------

// The parent keeps the pivot point and every listed piece its distance from it; the
// pendulum words (angle word at obj_angle, direction, speed) serve swing_update_angle.
inline constexpr std::uint32_t swing_base_y = 0x38;      // word: the pivot's y
inline constexpr std::uint32_t swing_base_x = 0x3A;      // word: the pivot's x
inline constexpr std::uint32_t swing_radius = 0x3C;      // byte: pixels from the pivot
inline constexpr std::uint32_t swing_direction = 0x3D;   // byte: 0 speed rising, 1 falling
inline constexpr std::uint32_t swing_speed = 0x3E;       // word: added to the angle word

// The high byte of oscillator 6's value: the angle every swinging platform follows.
inline constexpr std::uint32_t osc6_value_hi = osc_table + 6 * 4;

inline constexpr std::uint32_t swing_routines = 0x007960;
inline constexpr std::uint32_t swing_map = 0x007C48;
inline constexpr std::uint32_t swing_map_zone3 = 0x007C66;
inline constexpr std::uint32_t swing_map_zone5 = 0x010AA0;
inline constexpr std::uint32_t swing_map_ball = 0x0081AA;
inline constexpr std::uint16_t swing_tile_base = 0x4380;
inline constexpr std::uint16_t swing_tile_base_zone3 = 0x43DC;
inline constexpr std::uint16_t swing_tile_base_zone5 = 0x0391;
inline constexpr std::uint16_t swing_tile_base_ball = 0x43AA;
inline constexpr std::uint8_t swing_touch_zone3 = 0x99;
inline constexpr std::uint8_t swing_touch_zone5 = 0x86;
inline constexpr std::uint8_t swing_touch_ball = 0x81;
inline constexpr std::uint8_t swing_routine_chain = 0x0A;
inline constexpr std::uint8_t swing_routine_ball = 0x0C;
inline constexpr std::uint16_t swing_angle_start = 0x4080;
inline constexpr std::uint16_t swing_speed_limit = 0x200;

// $007B22-$007B3A in between are the platform carry routines (endings_platform_ride.h);
// $007C3E swing_platform_delete is reached only through the routine table.
#define LEVEL_OBJECTS_SWING_ROUTINES(X, ALSO)                                                      \
    X(0x007952, obj_swing_platform)                                                                \
    X(0x00796E, swing_platform_init)                                                               \
    X(0x007A26, swing_platform_spawn_link)                                                         \
    X(0x007A48, swing_platform_link_setup)                                                         \
    X(0x007A92, swing_platform_init_end)                                                           \
    X(0x007ADC, swing_platform_wait)                                                               \
    X(0x007AEC, swing_platform_swing)                                                              \
    X(0x007AF8, swing_platform_ridden)                                                             \
    X(0x007B64, swing_angle_from_osc)                                                              \
    X(0x007B7A, swing_update_angle)                                                                \
    X(0x007BBA, swing_place_links)                                                                 \
    X(0x007BFE, swing_platform_check_range)                                                        \
    X(0x007C1E, swing_platform_delete_chain)                                                       \
    X(0x007C26, swing_platform_delete_loop)                                                        \
    X(0x007C3E, swing_platform_delete)
GAME_ROUTINES(LEVEL_OBJECTS_SWING_ROUTINES)

// ---- Moving platform
// ------------------------------------------------------------------------------

inline constexpr std::uint32_t moving_centre = 0x2C;   // long 16.16: the height the dip applies to
inline constexpr std::uint32_t moving_base_x = 0x32;   // word: x at placement
inline constexpr std::uint32_t moving_base_y = 0x34;   // word: y at placement
inline constexpr std::uint32_t moving_dip = 0x38;      // byte: dip angle 0-$40
inline constexpr std::uint32_t moving_timer = 0x3A;    // word: frames of a wait or the fall

// The high byte of oscillator 3's value: the bob of the oscillator-bobbing type.
inline constexpr std::uint32_t osc3_value_hi = osc_table + 3 * 4;

inline constexpr std::uint32_t moving_routines = 0x007E40;
inline constexpr std::uint32_t moving_types = 0x007F5A;   // by variant & $F
inline constexpr std::uint32_t moving_map = 0x00813C;
inline constexpr std::uint32_t moving_map_zone4 = 0x008188;
inline constexpr std::uint32_t moving_map_zone3 = 0x00819A;
inline constexpr std::uint16_t moving_tile_base = 0x4000;
inline constexpr std::uint8_t moving_variant_frame1 = 0x0A;
inline constexpr std::uint8_t moving_dip_full = 0x40;
inline constexpr std::uint8_t moving_routine_delete = 6;
inline constexpr std::uint8_t moving_routine_falling = 8;

// $007F74 between the movement table and the first movement is a bare return of
// game_shared_rts; the bytes at $007FAE-$007FBB, $00800C-$00800F and $0080A2-$0080A5
// belong to no routine.
#define LEVEL_OBJECTS_MOVING_ROUTINES(X, ALSO)                                                     \
    X(0x007E32, obj_moving_platform)                                                               \
    X(0x007E4A, moving_platform_init)                                                              \
    X(0x007ED6, moving_platform_wait)                                                              \
    X(0x007EEA, moving_platform_step)                                                              \
    X(0x007EFA, moving_platform_ridden)                                                            \
    X(0x007F2C, moving_platform_dip)                                                               \
    X(0x007F46, moving_platform_move)                                                              \
    X(0x007F76, moving_platform_sway_x_rev)                                                        \
    X(0x007F7A, moving_platform_sway_x_rev_b)                                                      \
    X(0x007F86, moving_platform_sway_x)                                                            \
    X(0x007F92, moving_platform_set_x)                                                             \
    X(0x007F9E, moving_platform_bob_osc)                                                           \
    X(0x007FBC, moving_platform_bob_rev)                                                           \
    X(0x007FC0, moving_platform_bob_rev_b)                                                         \
    X(0x007FCC, moving_platform_bob)                                                               \
    X(0x007FD0, moving_platform_bob_b)                                                             \
    X(0x007FD8, moving_platform_set_y)                                                             \
    X(0x007FE4, moving_platform_wait_stand)                                                        \
    X(0x007FE8, moving_platform_wait_stand_b)                                                      \
    X(0x008010, moving_platform_fall)                                                              \
    X(0x008076, moving_platform_wait_switch)                                                       \
    X(0x00807A, moving_platform_wait_switch_b)                                                     \
    X(0x0080A6, moving_platform_rise_end)                                                          \
    X(0x0080BA, moving_platform_bob_half)                                                          \
    X(0x0080CC, moving_platform_set_y_b)                                                           \
    X(0x0080D0, moving_platform_take_angle)                                                        \
    X(0x0080D8, moving_platform_check_range)
GAME_ROUTINES(LEVEL_OBJECTS_MOVING_ROUTINES)

// ---- Collapsing ledge and floor
// --------------------------------------------------------------------

// Before the break +$38 counts the seven frames; after it, each fragment's wait.
inline constexpr std::uint32_t collapse_delay = 0x38;   // byte
inline constexpr std::uint32_t collapse_stood = 0x3A;   // byte: 1 once the player stood on it

inline constexpr std::uint32_t ledge_routines = 0x00821E;
inline constexpr std::uint32_t floor_routines = 0x00832E;
inline constexpr std::uint32_t ledge_delays = 0x008500;     // 25 bytes, one per fragment
inline constexpr std::uint32_t floor_delays = 0x00851A;     // 8 bytes
inline constexpr std::uint32_t floor_delays_b = 0x008522;   // 8 bytes, variant bit 0
inline constexpr std::uint32_t ledge_heights = 0x008570;    // 48 bytes, one per two pixels
inline constexpr std::uint32_t ledge_map = 0x0085A0;
inline constexpr std::uint32_t floor_map = 0x008746;
inline constexpr std::uint16_t ledge_tile_base = 0x4000;
inline constexpr std::uint16_t floor_tile_base = 0x42B8;
inline constexpr std::uint16_t floor_tile_base_zone3 = 0x44E0;
inline constexpr std::uint16_t floor_tile_base_zone5 = 0x43F5;
inline constexpr std::uint8_t collapse_countdown = 7;
inline constexpr std::uint8_t ledge_half_width = 0x30;
inline constexpr std::uint8_t floor_half_width = 0x20;
inline constexpr std::uint8_t collapse_routine_piece = 6;
inline constexpr std::uint16_t ledge_fragments = 25;
inline constexpr std::uint16_t floor_fragments = 8;
inline constexpr std::uint8_t sound_collapse = 0xB9;

#define LEVEL_OBJECTS_COLLAPSE_ROUTINES(X, ALSO)                                                   \
    X(0x008210, obj_collapsing_ledge)                                                              \
    X(0x00822A, collapsing_ledge_init)                                                             \
    X(0x008266, collapsing_ledge_wait)                                                             \
    X(0x00828A, collapsing_ledge_ridden)                                                           \
    X(0x00829C, collapsing_ledge_carry)                                                            \
    X(0x0082BA, collapsing_ledge_piece)                                                            \
    X(0x00830A, collapsing_ledge_piece_fall)                                                       \
    X(0x00831A, collapsing_ledge_piece_delete)                                                     \
    X(0x008320, obj_collapsing_floor)                                                              \
    X(0x00833A, collapsing_floor_init)                                                             \
    X(0x008384, collapsing_floor_wait)                                                             \
    X(0x0083C6, collapsing_floor_ridden)                                                           \
    X(0x0083D8, collapsing_floor_carry)                                                            \
    X(0x0083EC, collapsing_floor_piece)                                                            \
    X(0x00843C, collapsing_floor_piece_fall)                                                       \
    X(0x00844C, collapsing_floor_piece_delete)                                                     \
    X(0x008452, collapsing_floor_break_alone)                                                      \
    X(0x008458, collapsing_floor_break)                                                            \
    X(0x008474, collapsing_ledge_break_alone)                                                      \
    X(0x00847A, collapsing_ledge_break)                                                            \
    X(0x008486, collapse_into_fragments)
GAME_ROUTINES(LEVEL_OBJECTS_COLLAPSE_ROUTINES)

// ---- Bomb-throwing enemy and bouncing bomb
// ----------------------------------------------------------------

inline constexpr std::uint32_t thrower_latch = 0x32;   // byte: 1 once this stretch of frame 1 threw
inline constexpr std::uint32_t bomb_fuse = 0x30;       // word: frames left, counted below 0

inline constexpr std::uint32_t thrower_routines = 0x008B5A;
inline constexpr std::uint32_t bomb_routines = 0x008C2A;
inline constexpr std::uint32_t thrower_anims = 0x008E48;
inline constexpr std::uint32_t bomb_map = 0x008E62;   // the thrower's and the bomb's frames
inline constexpr std::uint16_t bomb_tile_base = 0x2302;
inline constexpr std::uint8_t thrower_touch = 0x05;   // touch_cat_enemy
inline constexpr std::uint8_t bomb_touch = 0x87;      // touch_cat_harm
inline constexpr std::uint8_t obj_id_bomb = 0x20;
inline constexpr std::uint16_t bomb_xvel = 0x100;
inline constexpr std::uint16_t bomb_bounce = 0x300;

#define LEVEL_OBJECTS_BOMB_ROUTINES(X, ALSO)                                                       \
    X(0x008B4C, obj_enemy_bomb_thrower)                                                            \
    X(0x008B5E, obj_enemy_bomb_thrower_init)                                                       \
    X(0x008BAE, obj_enemy_bomb_thrower_main)                                                       \
    X(0x008C1C, obj_bouncing_bomb)                                                                 \
    X(0x008C2E, obj_bouncing_bomb_init)                                                            \
    X(0x008C72, obj_bouncing_bomb_move)                                                            \
    X(0x008CAE, obj_bouncing_bomb_timer)                                                           \
    X(0x008CB4, obj_bouncing_bomb_explode)                                                         \
    X(0x008CCA, obj_bouncing_bomb_flash)                                                           \
    X(0x008CDC, obj_bouncing_bomb_display)
GAME_ROUTINES(LEVEL_OBJECTS_BOMB_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry level_objects_1_platform_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_BRIDGE_ROUTINES)     // bridge
    GAME_ROWS(LEVEL_OBJECTS_SWING_ROUTINES)      // swinging platform
    GAME_ROWS(LEVEL_OBJECTS_HAZARD_ROUTINES)     // timed hazard
    GAME_ROWS(LEVEL_OBJECTS_MOVING_ROUTINES)     // moving platform
    GAME_ROWS(LEVEL_OBJECTS_COLLAPSE_ROUTINES)   // collapsing ledge and floor
    GAME_ROWS(LEVEL_OBJECTS_BOMB_ROUTINES)       // bomb thrower and bomb
};
