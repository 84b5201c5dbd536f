// steps_solids_water.h — the step blocks, the timed pusher, the reactive
// and sized solids and the water surface.
//
// Step blocks (step_blocks.cpp), type $5B: the placed lead block makes three followers of
//   its own type 32 pixels apart; every block stands at the base y plus a displacement
//   byte that the lead keeps for it (+$38-+$3B), is solid and reports standing (1) or a
//   contact from below ($FF) into the lead's +$36. The lead's variant picks a step through
//   step_blocks_steps: wait for standing, wait for a hit (shaking), or fall into a
//   staircase. All blocks test the lead's initial x against the camera.
// Timed pusher (timed_pusher.cpp): on 181 frames, off 121 (always on with variant bit 1);
//   while on it shifts the player's x by up to 10 pixels a frame within its area and
//   cycles three mapping frames.
// Reactive solid (reactive_solid.cpp): toggles its animation every variant x 60 + 1
//   frames (sound $BB when drawn); solid only at mapping frame 0 against a player left of
//   it, which also holds zone_push_block.
// Sized solid (sized_solid.cpp): an invisible box sized by the variant's nibbles, solid
//   while its point is on screen; drawn only in the object placement mode.
// Water surface (water_surface.cpp), type $1B: the sprite on the water line, following
//   the camera in 32-pixel columns; a Start press holds the pause frames while paused.
//
// Changed from the cartridge's behaviour, where it would write into another object: a
// step block's contact report goes to its lead even when the solid contact has left A2
// pointing to the object the player stood on before landing (the release of that object
// uses A2); A2 itself is left as the contact left it.
// Overruns kept (they stay in the cartridge image): a lead variant with (variant AND 7)
// of 4 to 7 reads its step offset from the code after the step table and calls there.
#pragma once

#include <cstdint>

#include "camera/camera.h"   // split_height
#include "dispatch.h"
#include "level/hud.h"                       // level_frames_lo
#include "level/level.h"                     // zone_push_block, obj_id_water_surface
#include "objects/contact.h"                 // obj_solid_contact, placement_mode
#include "objects/display_or_despawn.h"      // obj_display_or_despawn
#include "objects/endings_platform_ride.h"   // obj_despawn_distance
#include "objects/obj.h"
#include "routines.h"
#include "system/services.h"     // snd_request_b
#include "system/system_ram.h"   // pad1_press, pad_bit_start, pause_flag

// ---- Record fields ----------------------------------------------------------------------------

// Step blocks (every block unless marked lead).
inline constexpr std::uint32_t step_base_x = 0x30;         // word: the lead's x at the init
inline constexpr std::uint32_t step_base_y = 0x32;         // word: the lead's y at the init
inline constexpr std::uint32_t step_timer = 0x34;          // word, lead: step timer
inline constexpr std::uint32_t step_contact = 0x36;        // byte, lead: 1 stood on, $FF hit below
inline constexpr std::uint32_t step_offset_field = 0x37;   // byte: this block's byte, $38-$3B
inline constexpr std::uint32_t step_offsets = 0x38;        // 4 bytes, lead: displacements
inline constexpr std::uint32_t step_lead = 0x3C;           // long: the lead's address
// Timed pusher.
inline constexpr std::uint32_t pusher_timer = 0x30;   // word: phase frames left
inline constexpr std::uint32_t pusher_off = 0x32;     // byte: bit 0 set while off
// Reactive solid.
inline constexpr std::uint32_t reactive_timer = 0x30;    // word, signed: period frames left
inline constexpr std::uint32_t reactive_period = 0x32;   // word: variant x 60
// Water surface.
inline constexpr std::uint32_t water_column_x = 0x30;   // word: offset from the 32-pixel column
inline constexpr std::uint32_t water_held = 0x32;       // byte: 1 while the pause frames show

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t step_blocks_routines = 0x010EC0;   // 3 word offsets
inline constexpr std::uint32_t step_blocks_steps = 0x010FA2;      // 4 word offsets
inline constexpr std::uint32_t step_blocks_map = 0x01103C;
inline constexpr std::uint32_t water_surface_routines = 0x0110D4;   // 2 word offsets
inline constexpr std::uint32_t water_surface_map = 0x01116C;
inline constexpr std::uint32_t reactive_solid_routines = 0x011354;   // 2 word offsets
inline constexpr std::uint32_t reactive_solid_anims = 0x0113E2;      // AnimScriptTable
inline constexpr std::uint32_t reactive_solid_map = 0x0113F2;
inline constexpr std::uint32_t sized_solid_routines = 0x011428;   // 2 word offsets
inline constexpr std::uint32_t sized_solid_map = 0x0114B6;
inline constexpr std::uint32_t timed_pusher_routines = 0x01150A;   // 2 word offsets
inline constexpr std::uint32_t timed_pusher_map = 0x011610;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_step_blocks = 0x5B;
inline constexpr std::uint16_t step_blocks_tile_base = 0x4000;
inline constexpr std::uint16_t step_blocks_spacing = 0x20;
inline constexpr std::uint16_t step_stand_wait = 30;
inline constexpr std::uint16_t step_hit_wait = 60;
inline constexpr std::uint8_t step_fall_depth = 0x80;
inline constexpr std::uint16_t timed_pusher_tile_base = 0x43A0;
inline constexpr std::uint16_t timed_pusher_off_time = 120;
inline constexpr std::uint16_t timed_pusher_on_time = 180;
inline constexpr std::uint16_t reactive_solid_tile_base = 0x4328;
inline constexpr std::uint8_t sound_reactive_toggle = 0xBB;
inline constexpr std::uint16_t sized_solid_tile_base = 0x8680;
inline constexpr std::uint16_t water_surface_tile_base = 0xC300;

// ---- Routines ---------------------------------------------------------------------------------

#define LEVEL_OBJECTS_STEP_BLOCKS_ROUTINES(X, ALSO)                                                \
    X(0x010E90, obj_step_blocks)                                                                   \
    X(0x010EC6, obj_step_blocks_init)                                                              \
    X(0x010F46, obj_step_blocks_lead)                                                              \
    X(0x010F5A, obj_step_blocks_block)                                                             \
    X(0x010FAA, obj_step_blocks_wait_stand)                                                        \
    X(0x010FCC, obj_step_blocks_wait_hit)                                                          \
    X(0x011010, obj_step_blocks_fall)
GAME_ROUTINES(LEVEL_OBJECTS_STEP_BLOCKS_ROUTINES)

#define LEVEL_OBJECTS_TIMED_PUSHER_ROUTINES(X, ALSO)                                               \
    X(0x0114FC, obj_timed_pusher)                                                                  \
    X(0x01150E, obj_timed_pusher_init)                                                             \
    X(0x011532, obj_timed_pusher_update)
GAME_ROUTINES(LEVEL_OBJECTS_TIMED_PUSHER_ROUTINES)

#define LEVEL_OBJECTS_REACTIVE_SOLID_ROUTINES(X, ALSO)                                             \
    X(0x011346, obj_reactive_solid)                                                                \
    X(0x011358, obj_reactive_solid_init)                                                           \
    X(0x011384, obj_reactive_solid_update)
GAME_ROUTINES(LEVEL_OBJECTS_REACTIVE_SOLID_ROUTINES)

#define LEVEL_OBJECTS_SIZED_SOLID_ROUTINES(X, ALSO)                                                \
    X(0x01141A, obj_sized_solid)                                                                   \
    X(0x01142C, obj_sized_solid_init)                                                              \
    X(0x011464, obj_sized_solid_update)
GAME_ROUTINES(LEVEL_OBJECTS_SIZED_SOLID_ROUTINES)

#define LEVEL_OBJECTS_WATER_SURFACE_ROUTINES(X, ALSO)                                              \
    X(0x0110C6, obj_water_surface)                                                                 \
    X(0x0110D8, obj_water_surface_init)                                                            \
    X(0x0110FC, obj_water_surface_update)
GAME_ROUTINES(LEVEL_OBJECTS_WATER_SURFACE_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry steps_solids_water_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_STEP_BLOCKS_ROUTINES)      // step blocks
    GAME_ROWS(LEVEL_OBJECTS_TIMED_PUSHER_ROUTINES)     // timed pusher
    GAME_ROWS(LEVEL_OBJECTS_REACTIVE_SOLID_ROUTINES)   // reactive solid
    GAME_ROWS(LEVEL_OBJECTS_SIZED_SOLID_ROUTINES)      // sized solid
    GAME_ROWS(LEVEL_OBJECTS_WATER_SURFACE_ROUTINES)    // water surface
};
