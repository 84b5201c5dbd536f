// hazard_balls.h — the hazard balls, their spawner and their launcher.
//
// Hazard ball (hazard_ball.cpp): a harmful ball (touch type $8B) whose variant picks its
//   speed and its movement through two cartridge tables: thrown up and falling back
//   until below its start height, or travelling up, down, left or right until the
//   ceiling, floor or a wall stops it with a burst animation (variant 8). Its range test
//   deletes it without giving a layout entry back.
//
// Ball spawner (ball_spawner.cpp): an invisible object that creates a type $14 object
//   (variant = its own low nibble) at its position once per period (a byte the high
//   nibble picks), while its position is on screen; it ends in the hazard ball's range
//   test.
//
// Ball launcher (ball_launcher.cpp): every 121 frames it looks for the player above it
//   within $170 pixels and then creates a hazard column (type $4D), animates while the
//   column is out (the column changes its animation when it ends) and waits again.
//   Variant 0 is a companion that a push block creates: it throws its creator up
//   (yvel -$580) when it fires and deletes itself after one cycle. It ends in the hazard
//   column's range test.
//
// Changed from the cartridge's behaviour: the companion launcher throws its creator only
// while the slot named by its +$3C still holds a push block; the game wrote the two fields
// into whatever the slot held by then, also into a freed slot, whose next object would
// start with them set. The skipped writes are still charged their cycles.
//
// Overruns kept (they stay in the cartridge image): a hazard ball variant above 8 reads its
// speed and its movement offset past the two tables, and a spawner's period index above 5
// reads the period from the init's code.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/contact.h"   // touch_cat_harm
#include "objects/obj_record.h"
#include "platforms/block_door.h"
#include "routines.h"

inline constexpr std::uint32_t hball_high_level = 0x29;             // byte: non-zero = draw level 5
inline constexpr std::uint32_t hball_start_y = 0x30;                // word: y at creation
inline constexpr std::uint32_t bspawn_period = obj_type_byte_1f;    // byte: frames per release
inline constexpr std::uint32_t bspawn_countdown = obj_anim_timer;   // byte: frames to the next
inline constexpr std::uint32_t blauncher_timer = 0x32;              // word, signed: frames to the next look
inline constexpr std::uint32_t blauncher_reload = 0x34;             // word: 120
inline constexpr std::uint32_t blauncher_creator = obj_parent;      // long: variant 0, its creator
inline constexpr std::uint32_t hball_routines = 0x00E316;           // 3 word offsets
inline constexpr std::uint32_t hball_speeds = 0x00E31C;             // 9 words by variant
inline constexpr std::uint32_t hball_moves = 0x00E3F8;              // 9 word offsets by variant
inline constexpr std::uint32_t hball_anims = 0x00E4C4;
inline constexpr std::uint32_t bspawn_routines = 0x00E2A8;      // 2 word offsets
inline constexpr std::uint32_t bspawn_periods = 0x00E2AC;       // bytes by variant bits 4-7
inline constexpr std::uint32_t blauncher_routines = 0x00ED96;   // 6 word offsets
inline constexpr std::uint8_t obj_id_hazard_ball = 0x14;        // what the spawner creates
inline constexpr std::uint16_t hball_tile_base = 0x0345;
inline constexpr std::uint16_t hball_tile_base_zone_3 = 0x0480;
inline constexpr std::uint8_t hball_zone_alt_tiles = 3;
inline constexpr std::uint8_t hball_touch = touch_cat_harm | touch_special_mark;   // $8B
inline constexpr std::uint8_t hball_first_horizontal = 6;                          // variants from here move in x
inline constexpr std::uint8_t hball_stopped = 8;                                   // variant after a stop
inline constexpr std::uint16_t hball_gravity = 0x18;
inline constexpr std::uint8_t sound_hazard_ball = 0xAE;
inline constexpr std::uint16_t blauncher_tile_base = 0xE3A8;
inline constexpr std::uint16_t blauncher_look_period = 120;
inline constexpr std::uint16_t blauncher_window = 0x170;        // how far above it looks
inline constexpr std::uint16_t blauncher_throw_yvel = 0xFA80;   // -$580

// The companion launcher's creator: a record of the object table whose type runs the push
// block's code (its long in obj_code_table), read through the bus.
bool blauncher_creator_present(std::uint32_t creator);

// Hazard ball; a stopped ball's movement is the bare return $00E4BE, a finished ball's
// routine the delete stub $00E4C0 (as the cartridge's tables name them).
#define HAZARDS_BALL_ROUTINES(X, ALSO)   \
    X(0x00E304, obj_hazard_ball)         \
    X(0x00E32E, obj_hazard_ball_init)    \
    X(0x00E3BA, obj_hazard_ball_move)    \
    X(0x00E3D8, obj_hazard_ball_range)   \
    X(0x00E40A, obj_hazard_ball_arc)     \
    X(0x00E432, obj_hazard_ball_rise)    \
    X(0x00E454, obj_hazard_ball_drop)    \
    X(0x00E476, obj_hazard_ball_go_left) \
    X(0x00E49A, obj_hazard_ball_go_right)
GAME_ROUTINES(HAZARDS_BALL_ROUTINES)

// Ball spawner; its update returns through the bare return $00E302.
#define HAZARDS_BALL_SPAWNER_ROUTINES(X, ALSO) \
    X(0x00E296, obj_ball_spawner)              \
    X(0x00E2B2, obj_ball_spawner_init)         \
    X(0x00E2D2, obj_ball_spawner_update)
GAME_ROUTINES(HAZARDS_BALL_SPAWNER_ROUTINES)

// Ball launcher (type $4C).
#define HAZARDS_BALL_LAUNCHER_ROUTINES(X, ALSO) \
    X(0x00ED84, obj_ball_launcher)              \
    X(0x00EDA2, obj_ball_launcher_init)         \
    X(0x00EDCC, obj_ball_launcher_wait)         \
    X(0x00EDF2, obj_ball_launcher_fire)         \
    X(0x00EE3E, obj_ball_launcher_after_fire)   \
    X(0x00EE4A, obj_ball_launcher_animate)      \
    X(0x00EE5A, obj_ball_launcher_reset)
GAME_ROUTINES(HAZARDS_BALL_LAUNCHER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry hazard_balls_rows[] = {GAME_ROWS(HAZARDS_BALL_ROUTINES) GAME_ROWS(HAZARDS_BALL_SPAWNER_ROUTINES)
                                                          GAME_ROWS(HAZARDS_BALL_LAUNCHER_ROUTINES)};
