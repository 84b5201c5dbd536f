// blocks_crushers_button.h — the solid blocks: the block doors, the
// vertical and horizontal crushers with the floor button that drives switch_flags, the
// push block, the harmful platform, the solid pillar, the sound emitter and the
// breakable wall with its fragments.
//
// Every family is reached through the object loop with A0 = its record. The mains jump
// (or, for the block doors and the breakable wall, call) through their ROM routine word
// tables; the routine bodies are the 68000 entries listed below, one native function
// each. The multi-part families (doors, crushers) build their parts at init from ROM part
// tables of {routine, signed offset, map_frame}; each part keeps the main part's address
// in +$3C.
// RAM: switch_flags (objects/endings_platform_ride.h), crusher_y (the y of the vertical crusher
// that
//   ran last, bit 15 set by a push block resting on it), osc4_value_hi.
// Neighbours: the object system (obj_move, obj_queue_display, obj_delete, the free-slot
//   searches, obj_solid_contact), the player's terrain probes, player_hit and
//   player_kill, snd_request_b, obj_display_or_despawn (objects/display_or_despawn.h).
// Overruns kept as the game has them (all are reads of the cartridge image): movement,
//   kind and shape indexes past their ROM tables (door types 5-7, vertical crusher kinds
//   above 6 and bit-7 variants above $81, horizontal crusher variants above 1, harmful
//   platform shapes above 5 and movements above 2, push block sizes above 1) read the
//   bytes that follow and jump or copy by them; a vertical crusher whose dropped
//   harmful part is the last table entry runs its part loop on past the table with the
//   counter wrapped; obj_break_into_pieces takes D1 + 1 pieces whatever the frame holds.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "items/rewards.h"                // fcnt_low_byte, player_anim_id
#include "level/level.h"                  // osc_table
#include "objects/contact.h"              // obj_solid_contact, player_hit, player_kill
#include "objects/display_or_despawn.h"   // obj_display_or_despawn
#include "objects/endings_platform_ride.h"
#include "objects/obj.h"
#include "player/player.h"   // obj_floor_distance, the wall probes
#include "routines.h"
#include "system/services.h"   // snd_request_b
#include "system/startup.h"    // game_shared_rts, the bare return of the still harmful platform

// ---- Game RAM -------------------------------------------------------------------------------

// word: y of the vertical crusher's main block after its move; bit 15 is set by a push
// block resting on it.
inline constexpr std::uint32_t crusher_y = 0xFFF7A4;
inline constexpr std::uint32_t osc4_value_hi = osc_table + 4 * 4;   // byte: oscillator 4's wave

// ---- Block doors -------------------------------------------------------------------------------

inline constexpr std::uint32_t block_door_routines = 0x00B3D2;
inline constexpr std::uint32_t block_door_parts_tall = 0x00B3DC;    // placed variant below 3
inline constexpr std::uint32_t block_door_parts_short = 0x00B3E2;   // 3 and above
inline constexpr std::uint32_t block_door_moves = 0x00B4F2;
inline constexpr std::uint32_t block_door_map = 0x00B5FA;
inline constexpr std::uint16_t block_door_tile_base = 0xC38E;
inline constexpr std::uint8_t obj_id_block_door = 0x30;
inline constexpr std::uint32_t door_base_y = 0x30;   // word: y at init (narrow part 8: the block's)
inline constexpr std::uint32_t door_raise = 0x32;    // word: height above the base
inline constexpr std::uint32_t door_latch = 0x34;    // byte: push / switch state
inline constexpr std::uint32_t door_armed = 0x35;    // byte: bit 0 after the first landing
inline constexpr std::uint32_t door_push_left = 0x36;    // word: pixels left of a push
inline constexpr std::uint32_t door_push_delay = 0x38;   // byte: frames before a push moves
inline constexpr std::uint32_t obj_parent = 0x3C;   // long: the main part of a multi-part object
inline constexpr std::uint8_t door_variant_second_form = 3;

#define LEVEL_OBJECTS_2_DOOR_ROUTINES(X, ALSO)                                                     \
    X(0x00B39E, obj_block_door)                                                                    \
    X(0x00B3E8, block_door_init)                                                                   \
    X(0x00B48C, block_door_tall)                                                                   \
    X(0x00B4A4, block_door_narrow)                                                                 \
    X(0x00B4B2, block_door_short)                                                                  \
    X(0x00B4CA, block_door_narrow_follow)                                                          \
    X(0x00B4DE, block_door_move)                                                                   \
    X(0x00B4FE, block_door_move_osc)                                                               \
    X(0x00B508, block_door_move_osc_reverse)                                                       \
    X(0x00B514, block_door_move_osc_form)                                                          \
    X(0x00B52A, block_door_move_push)                                                              \
    X(0x00B5B0, block_door_move_switch)                                                            \
    X(0x00B5C2, block_door_switch_latch)                                                           \
    X(0x00B5EE, block_door_set_y)
GAME_ROUTINES(LEVEL_OBJECTS_2_DOOR_ROUTINES)

// ---- Push block --------------------------------------------------------------------------------

inline constexpr std::uint32_t push_block_routines = 0x00BEE0;
inline constexpr std::uint32_t push_block_sizes = 0x00BEE6;   // {draw_width, map_frame}
inline constexpr std::uint32_t push_block_map = 0x00C2E6;
inline constexpr std::uint16_t push_block_tile_base = 0x42B8;
inline constexpr std::uint16_t push_block_tile_base_zone1 = 0x43DE;
inline constexpr std::uint16_t push_block_tile_base_variant = 0xC2B8;
inline constexpr std::uint32_t push_saved_xvel = 0x30;        // word: xvel when it reached the grid
inline constexpr std::uint32_t push_sliding = 0x32;           // byte: 1 while sliding
inline constexpr std::uint32_t push_home_x = 0x34;            // word
inline constexpr std::uint32_t push_home_y = 0x36;            // word
inline constexpr std::uint32_t push_y_fraction = obj_y + 2;   // word: cleared on sliding ground
inline constexpr std::uint32_t push_sink_count = obj_y + 3;   // byte: then counts the sinking
inline constexpr std::uint32_t zone_act = zone;               // word: zone:act
inline constexpr std::uint16_t zone_act_crusher = 0x0200;
inline constexpr std::uint16_t zone_act_spawn_a = 0x0201;
inline constexpr std::uint16_t zone_act_spawn_b = 0x0202;
inline constexpr std::uint16_t sliding_ground_block = 0x16A;   // block numbers from here slide
inline constexpr std::uint8_t obj_id_push_spawn = 0x4C;
inline constexpr std::uint8_t sound_push = 0xA7;
inline constexpr std::uint16_t push_gravity = 0x18;

#define LEVEL_OBJECTS_2_PUSH_ROUTINES(X, ALSO)                                                     \
    X(0x00BED2, obj_push_block)                                                                    \
    X(0x00BEEA, push_block_init)                                                                   \
    X(0x00BF6E, push_block_main)                                                                   \
    X(0x00BFC6, push_block_check_range)                                                            \
    X(0x00BFE6, push_block_leave_range)                                                            \
    X(0x00C02C, push_block_wait_home)                                                              \
    X(0x00C046, push_block_slide)                                                                  \
    X(0x00C0D0, push_block_slide_stop)                                                             \
    X(0x00C0D6, push_block_sink)                                                                   \
    X(0x00C0E6, push_block_slide_contact)                                                          \
    X(0x00C104, push_block_sink_end)                                                               \
    X(0x00C11A, push_block_spawn_test)                                                             \
    X(0x00C140, push_block_spawn_test_b)                                                           \
    X(0x00C15E, push_block_spawn)                                                                  \
    X(0x00C186, push_block_interact)
GAME_ROUTINES(LEVEL_OBJECTS_2_PUSH_ROUTINES)

// ---- Harmful platform -------------------------------------------------------------------------

inline constexpr std::uint32_t harmful_platform_routines = 0x00CE36;
inline constexpr std::uint32_t harmful_platform_shape_table = 0x00CE3A;   // {map_frame, width}
inline constexpr std::uint32_t harmful_platform_moves = 0x00CF56;
inline constexpr std::uint32_t harmful_platform_map = 0x00CFE8;
inline constexpr std::uint16_t harmful_platform_tile_base = 0x051B;
inline constexpr std::uint32_t harm_base_x = 0x30;   // word: x at creation
inline constexpr std::uint32_t harm_base_y = 0x32;   // word: y at creation
inline constexpr std::uint32_t harm_travel = 0x34;   // word: 0-$2000, high byte = pixels
inline constexpr std::uint32_t harm_dir = 0x36;      // word: 0 outward, 1 back
inline constexpr std::uint32_t harm_pause = 0x38;    // word: frames left at an end
inline constexpr std::uint8_t sound_harmful_platform = 0xB6;

#define LEVEL_OBJECTS_2_HARMFUL_ROUTINES(X, ALSO)                                                  \
    X(0x00CE28, obj_harmful_platform)                                                              \
    X(0x00CE46, harmful_platform_init)                                                             \
    X(0x00CE90, harmful_platform_main)                                                             \
    X(0x00CEAC, harmful_platform_side_box)                                                         \
    X(0x00CECC, harmful_platform_top_box)                                                          \
    X(0x00CEF2, harmful_platform_hurt)                                                             \
    X(0x00CF22, harmful_platform_display)                                                          \
    X(0x00CF46, harmful_platform_move)                                                             \
    X(0x00CF5E, harmful_platform_move_down)                                                        \
    X(0x00CF72, harmful_platform_move_right)                                                       \
    X(0x00CF86, harmful_platform_cycle)
GAME_ROUTINES(LEVEL_OBJECTS_2_HARMFUL_ROUTINES)

// ---- Solid pillar and sound emitter -----------------------------------------------------------

inline constexpr std::uint32_t solid_pillar_routines = 0x00D05E;
inline constexpr std::uint32_t sound_emitter_routines = 0x00D0CC;
inline constexpr std::uint32_t solid_pillar_map = 0x00D10E;
inline constexpr std::uint16_t solid_pillar_tile_base = 0x63D0;   // tile $3D0, palette line 3
inline constexpr std::uint8_t sound_emitter_sound = 0xD0;

#define LEVEL_OBJECTS_2_PILLAR_ROUTINES(X, ALSO)                                                   \
    X(0x00D050, obj_solid_pillar)                                                                  \
    X(0x00D062, solid_pillar_init)                                                                 \
    X(0x00D086, solid_pillar_main)                                                                 \
    X(0x00D0BE, obj_sound_emitter)                                                                 \
    X(0x00D0D0, sound_emitter_init)                                                                \
    X(0x00D0DA, sound_emitter_main)                                                                \
    X(0x00D0EE, sound_emitter_range)
GAME_ROUTINES(LEVEL_OBJECTS_2_PILLAR_ROUTINES)

// ---- Crushers --------------------------------------------------------------------------------

// Fields of both crusher families (the main block's; parts read its offset).
inline constexpr std::uint32_t crusher_base = 0x30;       // word: the part's y (x) at creation
inline constexpr std::uint32_t crusher_offset = 0x32;     // word: 1/256 px out, high byte px
inline constexpr std::uint32_t crusher_distance = 0x34;   // word: offset when fully out
inline constexpr std::uint32_t crusher_phase = 0x36;      // word: timed kind, 0 out, 1 hold/back
inline constexpr std::uint32_t crusher_hold = 0x38;       // word: frames left at the far end
inline constexpr std::uint32_t crusher_switch = 0x3A;     // byte: vertical, switch_flags index
inline constexpr std::uint32_t crusher_origin_x = 0x3A;   // word: horizontal, main block's x
inline constexpr std::uint16_t crusher_accel = 0x70;      // speed gained per frame moving out
inline constexpr std::uint16_t crusher_back_speed = 0x80;
inline constexpr std::uint16_t crusher_hold_frames = 60;
inline constexpr std::uint16_t crusher_tile_base = 0x0300;
inline constexpr std::uint8_t sound_crusher_arrive = 0xBD;
inline constexpr std::uint8_t sound_crusher_back = 0xC7;

inline constexpr std::uint32_t vertical_crusher_routines = 0x00B68A;
inline constexpr std::uint32_t vertical_crusher_switch_table = 0x00B694;   // {switch, variant}
inline constexpr std::uint32_t vertical_crusher_part_table = 0x00B698;
inline constexpr std::uint32_t vertical_crusher_distance_table = 0x00B6A4;
inline constexpr std::uint32_t vertical_crusher_shape_table = 0x00B792;   // {width, frame}
inline constexpr std::uint32_t vertical_crusher_kinds = 0x00B846;
inline constexpr std::uint32_t vertical_crusher_map = 0x00BB4E;
inline constexpr std::uint8_t obj_id_vertical_crusher = 0x31;
inline constexpr std::uint8_t vertical_crusher_harm = 0x90;   // touch_type of the frame-1 part

#define LEVEL_OBJECTS_2_VCRUSHER_ROUTINES(X, ALSO)                                                 \
    X(0x00B67C, obj_vertical_crusher)                                                              \
    X(0x00B6B2, vertical_crusher_init)                                                             \
    X(0x00B6EC, vertical_crusher_next_part)                                                        \
    X(0x00B6F4, vertical_crusher_part)                                                             \
    X(0x00B778, vertical_crusher_init_end)                                                         \
    X(0x00B798, vertical_crusher_main)                                                             \
    X(0x00B7DA, vertical_crusher_display)                                                          \
    X(0x00B7E2, vertical_crusher_stretch)                                                          \
    X(0x00B7FE, vertical_crusher_follow)                                                           \
    X(0x00B810, vertical_crusher_fixed)                                                            \
    X(0x00B814, vertical_crusher_despawn)                                                          \
    X(0x00B834, vertical_crusher_move)                                                             \
    X(0x00B854, vertical_crusher_switch)                                                           \
    X(0x00B8E0, vertical_crusher_set_y)                                                            \
    X(0x00B8F0, vertical_crusher_cycle)                                                            \
    X(0x00B980, vertical_crusher_wait)
GAME_ROUTINES(LEVEL_OBJECTS_2_VCRUSHER_ROUTINES)

inline constexpr std::uint32_t horizontal_crusher_routines = 0x00B9A8;
inline constexpr std::uint32_t horizontal_crusher_part_table = 0x00B9B2;
inline constexpr std::uint32_t horizontal_crusher_distance_table = 0x00B9BE;
inline constexpr std::uint32_t horizontal_crusher_moves = 0x00BAD6;
inline constexpr std::uint32_t horizontal_crusher_map = 0x00BC5A;
inline constexpr std::uint8_t obj_id_horizontal_crusher = 0x45;
inline constexpr std::uint8_t horizontal_crusher_harm = 0x91;

#define LEVEL_OBJECTS_2_HCRUSHER_ROUTINES(X, ALSO)                                                 \
    X(0x00B99A, obj_horizontal_crusher)                                                            \
    X(0x00B9C4, horizontal_crusher_init)                                                           \
    X(0x00BA58, horizontal_crusher_main)                                                           \
    X(0x00BA7A, horizontal_crusher_frame)                                                          \
    X(0x00BA8E, horizontal_crusher_follow)                                                         \
    X(0x00BAA2, horizontal_crusher_fixed)                                                          \
    X(0x00BAA6, horizontal_crusher_despawn)                                                        \
    X(0x00BAC6, horizontal_crusher_move)                                                           \
    X(0x00BADA, horizontal_crusher_cycle)
GAME_ROUTINES(LEVEL_OBJECTS_2_HCRUSHER_ROUTINES)

// ---- Floor button -----------------------------------------------------------------------------

inline constexpr std::uint32_t button_routines = 0x00BD3C;
inline constexpr std::uint32_t button_push_size = 0x00BE5C;   // bytes: half width, half height
inline constexpr std::uint32_t button_map = 0x00BEA4;
inline constexpr std::uint16_t button_tile_base_zone2 = 0x4513;   // palette line 2
inline constexpr std::uint16_t button_tile_base = 0x0513;
inline constexpr std::uint8_t button_zone_line2 = 2;
inline constexpr std::uint8_t obj_id_pushed_object = 0x33;   // presses a button of variant bit 7
inline constexpr std::uint8_t sound_button = 0xCD;
inline constexpr std::uint8_t button_variant_push = 7;    // a pushed object presses it too
inline constexpr std::uint8_t button_variant_bit7 = 6;    // writes bit 7 (else bit 0)
inline constexpr std::uint8_t button_variant_blink = 5;   // map_frame bit 1 blinks

// The scan of the pushed-object test runs on past its size table ($00BE5A) at
// button_push_object_check, which branches back to button_push_object_next; the scan
// reaches both by branches alone, so they have no rows and are called directly.
#define LEVEL_OBJECTS_2_BUTTON_ROUTINES(X, ALSO)                                                   \
    X(0x00BD2E, obj_button)                                                                        \
    X(0x00BD40, button_init)                                                                       \
    X(0x00BD60, button_init_draw)                                                                  \
    X(0x00BD76, button_main)                                                                       \
    X(0x00BDF8, button_display)                                                                    \
    X(0x00BE1C, button_delete)                                                                     \
    X(0x00BE22, button_push_object_test)                                                           \
    X(0x00BE42, button_push_object_loop)
GAME_ROUTINES(LEVEL_OBJECTS_2_BUTTON_ROUTINES)
void button_push_object_next();
void button_push_object_check();

// ---- Breakable wall and fragments
// ----------------------------------------------------------------

inline constexpr std::uint32_t breakable_wall_routines = 0x00D12E;
inline constexpr std::uint32_t wall_fragment_speeds_right = 0x00D276;   // player right of the wall
inline constexpr std::uint32_t wall_fragment_speeds_left = 0x00D296;
inline constexpr std::uint32_t breakable_wall_map = 0x00D2B6;
inline constexpr std::uint16_t breakable_wall_tile_base = 0x450F;
inline constexpr std::uint32_t wall_hit_xvel = 0x30;   // word: the player's xvel before contact
inline constexpr std::uint16_t wall_break_speed = 0x480;
inline constexpr std::uint16_t fragment_gravity = 0x70;
inline constexpr std::uint8_t sound_break = 0xCB;
inline constexpr std::uint8_t fragment_routine = 4;
inline constexpr std::uint8_t fragment_piece_size = 5;

#define LEVEL_OBJECTS_2_WALL_ROUTINES(X, ALSO)                                                     \
    X(0x00D11C, obj_breakable_wall)                                                                \
    X(0x00D134, breakable_wall_init)                                                               \
    X(0x00D15E, breakable_wall_main)                                                               \
    X(0x00D1D6, wall_fragment)                                                                     \
    X(0x00D1EE, obj_break_into_pieces)
GAME_ROUTINES(LEVEL_OBJECTS_2_WALL_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry level_objects_2_block_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_2_DOOR_ROUTINES)       // block doors
    GAME_ROWS(LEVEL_OBJECTS_2_VCRUSHER_ROUTINES)   // vertical crushers
    GAME_ROWS(LEVEL_OBJECTS_2_HCRUSHER_ROUTINES)   // horizontal crushers
    GAME_ROWS(LEVEL_OBJECTS_2_HARMFUL_ROUTINES)    // harmful platform
    GAME_ROWS(LEVEL_OBJECTS_2_PILLAR_ROUTINES)     // solid pillar, sound emitter
    GAME_ROWS(LEVEL_OBJECTS_2_BUTTON_ROUTINES)     // floor button
    GAME_ROWS(LEVEL_OBJECTS_2_WALL_ROUTINES)       // breakable wall, fragments
    GAME_ROWS(LEVEL_OBJECTS_2_PUSH_ROUTINES)       // push block
};
