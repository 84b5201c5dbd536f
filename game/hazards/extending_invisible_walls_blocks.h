// extending_invisible_walls_blocks.h — the oscillating block, the extending hazard,
// the push wall, the invisible hazard and the animated scenery.
//
// Oscillating block (oscillating_block.cpp): a solid block that stands still, bobs with
//   oscillator 5, waits for the player within $90 pixels and then falls to the floor,
//   or sways with oscillator 4 after landing on a high-numbered floor block. It moves
//   and is solid only after a frame in which it was drawn.
// Extending hazard (extending_hazard.cpp): two animations on a phase timer; harmful only
//   in the frames showing its harmful mapping frame.
// Push wall (push_wall.cpp): a wall piece stopping the player by the push contact, or a
//   decoration only with variant bit 4.
// Invisible hazard (invisible_hazard.cpp): an undrawn touch box that marks itself drawn.
// Animated scenery (animated_scenery.cpp): six mapping frames, eight frames each.
//
// Overruns kept (they stay in the cartridge image): an oscillating block of movement type 5
// to 7 reads its offset from the code after the movement table and calls there; an
// invisible hazard of variant 4 or more reads its touch byte from the code after its
// four-byte table.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "level/level.h"                     // osc_table
#include "objects/contact.h"                 // obj_solid_contact, touch_cat_harm
#include "objects/endings_platform_ride.h"   // obj_despawn_distance, obj_push_contact
#include "objects/obj.h"
#include "platforms/blocks_crushers_button.h"   // osc4_value_hi
#include "player/player.h"                      // obj_floor_distance
#include "routines.h"
#include "system/services.h"   // snd_request_b
#include "system/startup.h"    // game_shared_rts

// ---- Game RAM ---------------------------------------------------------------------------------

inline constexpr std::uint32_t osc5_value_hi = osc_table + 5 * 4;   // byte: oscillator 5's wave

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t osc_block_base_y = 0x30;   // word
inline constexpr std::uint32_t ext_hazard_timer = 0x30;   // word, signed: phase frames left
inline constexpr std::uint32_t ext_hazard_even = 0x32;    // word: even phase reload
inline constexpr std::uint32_t ext_hazard_odd = 0x34;     // word: odd phase reload
inline constexpr std::uint32_t ext_hazard_frame = 0x36;   // byte: the harmful mapping frame

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t osc_block_routines = 0x00E7DE;   // 2 word offsets
inline constexpr std::uint32_t osc_block_moves = 0x00E870;      // 5 word offsets
inline constexpr std::uint32_t osc_block_map = 0x00E904;
inline constexpr std::uint32_t ext_hazard_routines = 0x00E4EE;   // 2 word offsets
inline constexpr std::uint32_t ext_hazard_anims = 0x00E5BC;
inline constexpr std::uint32_t ext_hazard_map = 0x00E5F4;
inline constexpr std::uint32_t push_wall_routines = 0x00E1E2;   // 3 word offsets
inline constexpr std::uint32_t push_wall_map = 0x00E250;
inline constexpr std::uint32_t invis_hazard_routines = 0x00F1C6;   // 2 word offsets
inline constexpr std::uint32_t invis_hazard_touch = 0x00F1CA;      // 4 touch bytes
inline constexpr std::uint32_t invis_hazard_map = 0x00F210;
inline constexpr std::uint32_t anim_scenery_routines = 0x00E91A;   // 2 word offsets
inline constexpr std::uint32_t anim_scenery_map = 0x00E982;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t osc_block_tile_base = 0x4000;
inline constexpr std::uint16_t osc_block_sway_blocks = 0x2E8;   // landing block number from which
                                                                // the block sways
inline constexpr std::uint8_t osc_block_type_fall = 3;
inline constexpr std::uint8_t osc_block_type_sway = 4;
inline constexpr std::uint16_t ext_hazard_tile_base = 0x83D9;
inline constexpr std::uint8_t ext_hazard_touch = 0xA3;
inline constexpr std::uint8_t ext_hazard_frame_up = 0x0A;
inline constexpr std::uint8_t ext_hazard_frame_down = 0x15;
inline constexpr std::uint8_t sound_ext_hazard = 0xB3;
inline constexpr std::uint16_t push_wall_tile_base = 0x434C;
inline constexpr std::uint8_t invis_hazard_draw_flags = 0x84;
inline constexpr std::uint8_t push_wall_decoration = 4;   // variant bit: drawn only
inline constexpr std::uint8_t anim_scenery_frames = 6;
inline constexpr std::uint8_t anim_scenery_hold = 7;   // anim_timer reload: 8 frames each

// ---- Routines ---------------------------------------------------------------------------------

// Oscillating block; the still type is the bare return $00E87A (system/startup.h).
#define LEVEL_OBJECTS_OSC_BLOCK_ROUTINES(X, ALSO)                                                  \
    X(0x00E7D0, obj_oscillating_block)                                                             \
    X(0x00E7E2, obj_oscillating_block_init)                                                        \
    X(0x00E81E, obj_oscillating_block_update)                                                      \
    X(0x00E87C, obj_oscillating_block_wait)                                                        \
    X(0x00E894, obj_oscillating_block_bob)                                                         \
    X(0x00E8B4, obj_oscillating_block_fall)                                                        \
    X(0x00E8F0, obj_oscillating_block_sway)
GAME_ROUTINES(LEVEL_OBJECTS_OSC_BLOCK_ROUTINES)

#define LEVEL_OBJECTS_EXT_HAZARD_ROUTINES(X, ALSO)                                                 \
    X(0x00E4E0, obj_extending_hazard)                                                              \
    X(0x00E4F2, obj_extending_hazard_init)                                                         \
    X(0x00E556, obj_extending_hazard_cycle)                                                        \
    X(0x00E59A, obj_extending_hazard_range)
GAME_ROUTINES(LEVEL_OBJECTS_EXT_HAZARD_ROUTINES)

#define LEVEL_OBJECTS_PUSH_WALL_ROUTINES(X, ALSO)                                                  \
    X(0x00E1D4, obj_push_wall)                                                                     \
    X(0x00E1E8, obj_push_wall_init)                                                                \
    X(0x00E220, obj_push_wall_solid)                                                               \
    X(0x00E22C, obj_push_wall_display)
GAME_ROUTINES(LEVEL_OBJECTS_PUSH_WALL_ROUTINES)

#define LEVEL_OBJECTS_INVIS_HAZARD_ROUTINES(X, ALSO)                                               \
    X(0x00F1B8, obj_invisible_hazard)                                                              \
    X(0x00F1CE, obj_invisible_hazard_init)                                                         \
    X(0x00F1EC, obj_invisible_hazard_range)
GAME_ROUTINES(LEVEL_OBJECTS_INVIS_HAZARD_ROUTINES)

#define LEVEL_OBJECTS_ANIM_SCENERY_ROUTINES(X, ALSO)                                               \
    X(0x00E90C, obj_animated_scenery)                                                              \
    X(0x00E91E, obj_animated_scenery_init)                                                         \
    X(0x00E942, obj_animated_scenery_update)
GAME_ROUTINES(LEVEL_OBJECTS_ANIM_SCENERY_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry walls_blocks_hazards_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_OSC_BLOCK_ROUTINES)      // oscillating block
    GAME_ROWS(LEVEL_OBJECTS_EXT_HAZARD_ROUTINES)     // extending hazard
    GAME_ROWS(LEVEL_OBJECTS_PUSH_WALL_ROUTINES)      // push wall
    GAME_ROWS(LEVEL_OBJECTS_INVIS_HAZARD_ROUTINES)   // invisible hazard
    GAME_ROWS(LEVEL_OBJECTS_ANIM_SCENERY_ROUTINES)   // animated scenery
};
