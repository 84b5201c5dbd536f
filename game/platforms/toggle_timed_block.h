// toggle_timed_block.h — the toggle platform, the timed platform and the
// scripted block.
//
// Toggle platform (toggle_platform.cpp): an animated platform, solid only while its
//   animation shows frame 0; a player standing on it in another frame is dropped. Variant
//   bit 7 clear: a wide platform switching its animation every (variant & $F) x 60 + 1
//   frames on its own timer, with sound $BB while drawn. Bit 7 set: a narrow platform armed
//   whenever level_frames AND ((variant & $70) + $10) x 4 - 1 is 0, switching
//   (variant & $F) x 6 frames later.
// Timed platform (timed_platform.cpp): waits, drawn but not solid, until level_frames less
//   its phase is 0 under the cycle mask, then shows animation 0 for ((variant & $F) + 1) x
//   128 frames and animation 1 for 128 frames for ever; solid while the frame's bit 1 is
//   clear, through the shared platform land, leave and carry routines.
// Scripted block (scripted_block.cpp): a 192 x 48 solid block that repeats a four-step
//   script from the ROM image: each step pauses 6 frames, then moves at the step's speeds
//   for its frame count. Solid only while drawn; kept or deleted by its placed x.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/contact.h"                 // obj_solid_contact
#include "objects/display_or_despawn.h"      // obj_display_or_despawn
#include "objects/endings_platform_ride.h"   // platform_check_land/leave, platform_carry_player
#include "objects/obj.h"
#include "routines.h"
#include "screens/palettes.h"   // level_frames
#include "system/services.h"    // snd_request_b

// ---- Toggle platform --------------------------------------------------------------------------

inline constexpr std::uint32_t tgp_timer = 0x30;    // word, signed: countdown to the next switch
inline constexpr std::uint32_t tgp_reload = 0x32;   // word: the countdown's reload
inline constexpr std::uint32_t tgp_armed = 0x34;    // byte: synchronised kind, 1 while counting
inline constexpr std::uint32_t tgp_mask = 0x36;     // word: synchronised kind, level_frames mask

inline constexpr std::uint32_t tgp_routines = 0x01573E;     // 3 word offsets
inline constexpr std::uint32_t tgp_anims = 0x0158A4;        // scripts 0-1 timed, 2-3 synced
inline constexpr std::uint32_t tgp_map_timed = 0x0158E0;    // free-running kind
inline constexpr std::uint32_t tgp_map_synced = 0x01593A;   // synchronised kind

inline constexpr std::uint16_t tgp_tile_base_timed = 0x4492;
inline constexpr std::uint16_t tgp_tile_base_synced = 0x04DF;
inline constexpr std::uint8_t tgp_kind_synced = 7;   // variant bit
inline constexpr std::uint16_t tgp_sound = 0xBB;

// ---- Timed platform ---------------------------------------------------------------------------

inline constexpr std::uint32_t timed_counter = 0x30;     // word, signed: frames to the next switch
inline constexpr std::uint32_t timed_period = 0x32;      // word: reload for animation 0
inline constexpr std::uint32_t timed_phase = 0x36;       // word: offset against level_frames
inline constexpr std::uint32_t timed_sync_mask = 0x38;   // word: cycle length - 1

inline constexpr std::uint32_t timed_routines = 0x016006;   // 4 word offsets
inline constexpr std::uint32_t timed_anims = 0x016116;
inline constexpr std::uint32_t timed_map = 0x01612A;

inline constexpr std::uint16_t timed_tile_base = 0x44C3;
inline constexpr std::uint16_t timed_anim1_frames = 0x7F;   // animation 1 lasts $7F + 1 frames

// ---- Scripted block ---------------------------------------------------------------------------

inline constexpr std::uint32_t block_home_x = 0x32;        // word: the range test's x
inline constexpr std::uint32_t block_step_frames = 0x34;   // word: moves left in this step
inline constexpr std::uint32_t block_step_index = 0x38;    // byte: next entry, read & $18
inline constexpr std::uint32_t block_step_delay = 0x3A;    // word: pause counter

inline constexpr std::uint32_t block_routines = 0x016538;   // 2 word offsets
inline constexpr std::uint32_t block_script = 0x016608;     // 4 entries of 8 bytes
inline constexpr std::uint32_t block_map = 0x016628;

inline constexpr std::uint16_t block_tile_base = 0x42F0;
inline constexpr std::uint8_t block_entry_mask = 0x18;
inline constexpr std::uint16_t block_pause = 7;

// ---- Routines ---------------------------------------------------------------------------------

#define LEVEL_OBJECTS_TOGGLE_PLATFORM_ROUTINES(X, ALSO)                                            \
    X(0x015730, obj_toggle_platform)                                                               \
    X(0x015744, obj_toggle_platform_init)                                                          \
    X(0x0157C2, obj_toggle_platform_timed)                                                         \
    X(0x01582E, obj_toggle_platform_synced)
GAME_ROUTINES(LEVEL_OBJECTS_TOGGLE_PLATFORM_ROUTINES)

#define LEVEL_OBJECTS_TIMED_PLATFORM_ROUTINES(X, ALSO)                                             \
    X(0x015FF8, obj_timed_platform)                                                                \
    X(0x01600E, obj_timed_platform_init)                                                           \
    X(0x016068, obj_timed_platform_wait)                                                           \
    X(0x01608C, obj_timed_platform_run)
GAME_ROUTINES(LEVEL_OBJECTS_TIMED_PLATFORM_ROUTINES)

#define LEVEL_OBJECTS_SCRIPTED_BLOCK_ROUTINES(X, ALSO)                                             \
    X(0x01652A, obj_scripted_block)                                                                \
    X(0x01653C, obj_scripted_block_init)                                                           \
    X(0x016576, obj_scripted_block_run)                                                            \
    X(0x0165DE, obj_scripted_block_next_step)
GAME_ROUTINES(LEVEL_OBJECTS_SCRIPTED_BLOCK_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry toggle_timed_block_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_TOGGLE_PLATFORM_ROUTINES)   // toggle platform
    GAME_ROWS(LEVEL_OBJECTS_TIMED_PLATFORM_ROUTINES)    // timed platform
    GAME_ROWS(LEVEL_OBJECTS_SCRIPTED_BLOCK_ROUTINES)    // scripted block
};
