// leaper_patroller_hopper.h — three enemies of the level layout, the oscillator platforms and the
// trail hazard that spreads over the sinking platform.
//
// Leaper (obj_enemy_leaper): leaps straight up from its placed y at -$700 with gravity
//   $18, put back on the base y and launched again on the frame it passes it. Its main
//   calls the routine, then jumps to obj_display_or_despawn every frame.
// Patroller (obj_enemy_patroller): paces at $40 for variant x 64 frames a leg, turning
//   (xvel, status bit 0, animation restart) on the frame its leg timer goes negative.
// Hopper (obj_enemy_hopper): routine2 6 waits facing the player and jumps toward him
//   when he is within $60 in x and 1-$80 pixels higher; 4 jumps (-$400, gravity $18)
//   until the floor probe finds it in the ground; 2 walks 256 frames with a floor snap
//   and a look-ahead on alternate frames; 0 (stopped) has no translated body: its table
//   entry is called by address and runs only on the fallback interpreter.
// Oscillator platform (obj_oscillator_platform): a solid platform whose top follows a
//   ROM heightmap; variant bits 0-2 choose its movement (none, one of oscillators 0-3,
//   or sinking while ridden), bit 3 reverses the oscillator movements, bits 4-6 the size
//   entry. The sinking type creates one trail hazard at half depth and keeps the trail in
//   its child list (count at +$36, slot numbers from +$37), writes its sink offset into
//   every child each frame and deletes them all when it was not drawn.
// Trail hazard (obj_trail_hazard, type $35): the first object runs right over the
//   heightmap a pixel a frame and leaves a copy every 16 pixels; copies stay on their
//   surface line and follow only the sink offset.
// Neighbours: obj_display_or_despawn (objects/display_or_despawn.h).
// Overruns kept as the game has them: child_list_add never checks the list's capacity
//   (9 bytes, +$37-$3F; one trail needs at most 9), so a tenth entry would land in the
//   next slot's obj_id; the trail hazard reads the heightmap at any column its x gives.
//   Both stay inside work RAM and ROM.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "items/rewards.h"                // fcnt_low_byte
#include "level/level.h"                  // osc_table and the oscillator value words
#include "objects/contact.h"              // placement_mode, obj_solid_contact_heightmap
#include "objects/display_or_despawn.h"   // obj_display_or_despawn
#include "objects/endings_platform_ride.h"
#include "objects/obj.h"
#include "player/player.h"   // obj_floor_distance, obj_floor_distance_at
#include "routines.h"
#include "system/services.h"   // snd_request_b, math_sine_cosine
#include "system/startup.h"    // the bare return of movement type 0

// ---- Record fields of these families -----------------------------------------------------------

inline constexpr std::uint32_t leaper_base_y = 0x30;          // word: y at placement
inline constexpr std::uint32_t patroller_leg_timer = 0x30;    // word: frames left of the leg
inline constexpr std::uint32_t patroller_leg_reload = 0x32;   // word: variant x 64 - 1
inline constexpr std::uint32_t hopper_walk_timer = 0x30;      // word
inline constexpr std::uint32_t hopper_walk_phase = 0x32;      // byte: bit 0 alternates the probes
inline constexpr std::uint32_t osc_plat_base_x = 0x2A;        // word: x at init (range test)
inline constexpr std::uint32_t osc_plat_base_y = 0x2C;        // word: y at init
inline constexpr std::uint32_t osc_plat_heightmap = 0x30;     // long: ROM heightmap
inline constexpr std::uint32_t osc_plat_sink_angle = 0x34;    // byte: 0-$40
inline constexpr std::uint32_t osc_plat_trail_made = 0x35;    // byte: 1 once the trail was tried
inline constexpr std::uint32_t child_count = 0x36;            // byte: entries of the child list
inline constexpr std::uint32_t child_slots = 0x37;            // bytes: slot numbers
inline constexpr std::uint32_t child_capacity = 9;
inline constexpr std::uint32_t trail_start_x = 0x2A;       // word: x at init
inline constexpr std::uint32_t trail_base_y = 0x2C;        // word: surface y before the sink
inline constexpr std::uint32_t trail_heightmap = 0x30;     // long: the platform's heightmap
inline constexpr std::uint32_t trail_owner = 0x38;         // long: the owning platform
inline constexpr std::uint32_t trail_sink_offset = 0x3C;   // word: written by the platform

// ---- ROM tables (the user's image)
// ---------------------------------------------------------------

inline constexpr std::uint32_t leaper_routines = 0x00AB32;
inline constexpr std::uint32_t leaper_anims = 0x00ABB8;
inline constexpr std::uint32_t leaper_map = 0x00ABCA;
inline constexpr std::uint32_t patroller_routines = 0x00ABE8;
inline constexpr std::uint32_t patroller_anims = 0x00AC68;
inline constexpr std::uint32_t patroller_map = 0x00AC70;
inline constexpr std::uint32_t hopper_routines = 0x00ACB2;
inline constexpr std::uint32_t hopper_states = 0x00AD12;   // routine2 0, 2, 4, 6
inline constexpr std::uint32_t hopper_anims = 0x00AE44;
inline constexpr std::uint32_t hopper_map = 0x00AE5C;
inline constexpr std::uint32_t osc_plat_routines = 0x00AEC6;
// Size entries, 4 bytes each: word heightmap offset from this table, map_frame,
// draw_width.
inline constexpr std::uint32_t osc_plat_sizes = 0x00AECA;
inline constexpr std::uint32_t osc_plat_moves = 0x00AFB2;   // movement types 0-5
inline constexpr std::uint32_t osc_plat_map = 0x00B2D4;
inline constexpr std::uint32_t trail_routines = 0x00B1EA;
inline constexpr std::uint32_t trail_anims = 0x00B2CC;
inline constexpr std::uint32_t trail_map = 0x00B36E;

// Values the families set.
inline constexpr std::uint16_t leaper_tile_base = 0x047B;
inline constexpr std::uint16_t leaper_launch = 0xF900;   // yvel -$700
inline constexpr std::uint16_t patroller_tile_base = 0x2486;
inline constexpr std::uint16_t hopper_tile_base = 0x04A6;
inline constexpr std::uint16_t hopper_launch = 0xFC00;   // yvel -$400
inline constexpr std::uint16_t osc_plat_tile_base = 0xC000;
inline constexpr std::uint16_t trail_tile_base = 0x0345;
inline constexpr std::uint8_t obj_id_trail_hazard = 0x35;
inline constexpr std::uint8_t sound_trail_hazard = 0xC8;

// Scene-hook point at the oscillator platform's range test.
inline constexpr std::uint32_t osc_plat_range_hook = 0x00B0DC;

// ---- Routines --------------------------------------------------------------------------------

#define LEVEL_OBJECTS_2_LEAPER_ROUTINES(X, ALSO)                                                   \
    X(0x00AB20, obj_enemy_leaper)                                                                  \
    X(0x00AB36, leaper_init)                                                                       \
    X(0x00AB6C, leaper_leap)
GAME_ROUTINES(LEVEL_OBJECTS_2_LEAPER_ROUTINES)

#define LEVEL_OBJECTS_2_PATROLLER_ROUTINES(X, ALSO)                                                \
    X(0x00ABDA, obj_enemy_patroller)                                                               \
    X(0x00ABEC, patroller_init)                                                                    \
    X(0x00AC3A, patroller_pace)
GAME_ROUTINES(LEVEL_OBJECTS_2_PATROLLER_ROUTINES)

#define LEVEL_OBJECTS_2_HOPPER_ROUTINES(X, ALSO)                                                   \
    X(0x00ACA4, obj_enemy_hopper)                                                                  \
    X(0x00ACB6, hopper_init)                                                                       \
    X(0x00ACF6, hopper_run)                                                                        \
    X(0x00AD44, hopper_walk)                                                                       \
    X(0x00ADB6, hopper_jump)                                                                       \
    X(0x00ADBA, hopper_fall)                                                                       \
    X(0x00ADF2, hopper_wait)                                                                       \
    X(0x00ADF6, hopper_watch_player)                                                               \
    X(0x00AE22, hopper_face_player)
GAME_ROUTINES(LEVEL_OBJECTS_2_HOPPER_ROUTINES)

// Movement type 0 is the bare return $00AFBE (system/startup.h).
#define LEVEL_OBJECTS_2_OSC_PLATFORM_ROUTINES(X, ALSO)                                             \
    X(0x00AEB8, obj_oscillator_platform)                                                           \
    X(0x00AED6, osc_platform_init)                                                                 \
    X(0x00AF34, osc_platform_main)                                                                 \
    X(0x00AF5C, osc_platform_carry)                                                                \
    X(0x00AF74, osc_platform_solid)                                                                \
    X(0x00AF96, osc_platform_display)                                                              \
    X(0x00AF9E, osc_platform_move)                                                                 \
    X(0x00AFC0, osc_platform_move_osc0)                                                            \
    X(0x00AFCA, osc_platform_move_osc1)                                                            \
    X(0x00AFD4, osc_platform_move_osc2)                                                            \
    X(0x00AFDE, osc_platform_move_osc3)                                                            \
    X(0x00AFE6, osc_platform_move_osc)                                                             \
    X(0x00AFFE, osc_platform_move_sink)                                                            \
    X(0x00B09C, child_list_add)                                                                    \
    X(0x00B0BA, osc_platform_despawn)                                                              \
    X(0x00B0E6, child_list_delete_all)
GAME_ROUTINES(LEVEL_OBJECTS_2_OSC_PLATFORM_ROUTINES)

#define LEVEL_OBJECTS_2_TRAIL_ROUTINES(X, ALSO)                                                    \
    X(0x00B1DC, obj_trail_hazard)                                                                  \
    X(0x00B1F0, trail_init)                                                                        \
    X(0x00B238, trail_run)                                                                         \
    X(0x00B2B2, trail_stay)                                                                        \
    X(0x00B2BE, trail_display)
GAME_ROUTINES(LEVEL_OBJECTS_2_TRAIL_ROUTINES)

// ---- Dispatch rows ------------------------------------------------------------------------------

inline constexpr DispatchEntry level_objects_2_enemy_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_2_LEAPER_ROUTINES)         // leaping enemy
    GAME_ROWS(LEVEL_OBJECTS_2_PATROLLER_ROUTINES)      // patrolling enemy
    GAME_ROWS(LEVEL_OBJECTS_2_HOPPER_ROUTINES)         // hopping enemy
    GAME_ROWS(LEVEL_OBJECTS_2_OSC_PLATFORM_ROUTINES)   // oscillator platforms, child list
    GAME_ROWS(LEVEL_OBJECTS_2_TRAIL_ROUTINES)          // trail hazard
};
