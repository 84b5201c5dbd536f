// platform_shot_bubble_decor.h — the floor-and-ceiling platform, the shot
// spawner and its shots, the bubble source and its bubbles, and the water-line decoration.
//
// Floor-and-ceiling platform (floor_ceiling_platform.cpp): size and frame from variant bits
//   4-6, behaviour from its type (variant & $F) through fcp_type_table; solid and dipping
//   under the player only while it was drawn; kept on its start x. The type routines begin
//   in cartridge bytes that no translated routine covers (the motion before the fall and
//   rise parts, the test that sets the delay part's Z, the creep step's D0), so a call
//   through the type table to such a start goes to the dispatch miss.
// Shot spawner (shot_spawner.cpp): type $62; the launcher fires a shot of its own type
//   (routine 4) every shot_period frames while on screen; the shot flies at 2 pixels a frame
//   until its wall probe finds a wall.
// Bubble source (bubble_source.cpp): type $64; a source (variant bit 7) releases bursts of
//   one to six bubbles below the water line, every period-th burst with one breathable
//   bubble; a bubble rises and wobbles to the water line, and gives the player air when he
//   touches it once it has shown frame 6.
// Water-line decoration (water_line_decor.cpp): a still or animated sprite; the animated
//   kinds may ride 16 pixels above the water line or take their priority from a layout cell.
//
// Changed from the cartridge's behaviour, where it would act on a record it no longer
// owns: a shot that its wall probe deleted ends its frame there (its main routine does not
// go on to the display-or-despawn test of the cleared slot).
#pragma once

#include <cstdint>

#include "camera/camera.h"   // split_height
#include "dispatch.h"
#include "level/hud.h"                    // level_frames_lo
#include "level/level.h"                  // layout_fg_r2c6
#include "objects/contact.h"              // player_ctrl_lock, obj_solid_contact
#include "objects/display_or_despawn.h"   // obj_display_or_despawn, obj_goto_display_or_despawn_012B24
#include "objects/endings_platform_ride.h"   // obj_despawn_distance, obj_goto_delete_b stubs
#include "objects/obj.h"
#include "player/player.h"             // obj_floor_distance, obj_ceiling_distance, wall probes
#include "player/player_followers.h"   // player_air_reset, bubble_tile_base, bubble_rise_speed
#include "player/player_move.h"        // obj_input_lock, the player's sizes
#include "routines.h"
#include "system/services.h"   // math_random, math_sine_cosine, snd_request_b

// ---- Record fields ----------------------------------------------------------------------------

// Floor-and-ceiling platform.
inline constexpr std::uint32_t fcp_base_y = 0x30;      // word: y at start-up
inline constexpr std::uint32_t fcp_base_x = 0x34;      // word: x at start-up; the range test's x
inline constexpr std::uint32_t fcp_delay = 0x36;       // word: frames left of the delay
inline constexpr std::uint32_t fcp_dip = 0x38;         // byte: 1 = dips under the player
inline constexpr std::uint32_t fcp_dip_angle = 0x3E;   // byte: 0-$40 in steps of 4
inline constexpr std::uint32_t fcp_contact = 0x3F;     // byte: low byte of the contact result
// Shot spawner.
inline constexpr std::uint32_t shot_period = 0x1F;   // byte: launcher, frames between shots
// Bubble (bubble_base_x) and bubble source (the rest).
inline constexpr std::uint32_t bubble_breathable = 0x2E;        // byte: frame 6 shown
inline constexpr std::uint32_t bubble_base_x = 0x30;            // word: x at creation
inline constexpr std::uint32_t bubble_large_countdown = 0x32;   // byte, signed
inline constexpr std::uint32_t bubble_large_period = 0x33;      // byte
inline constexpr std::uint32_t bubble_burst_left = 0x34;        // byte, signed
inline constexpr std::uint32_t bubble_burst_flags = 0x36;       // word: 1 running, bits 15, 14
inline constexpr std::uint32_t bubble_timer = 0x38;             // word, signed
inline constexpr std::uint32_t bubble_size_list = 0x3C;         // long: the burst's list
// Bits of the byte at bubble_burst_flags (bits 15 and 14 of the word).
inline constexpr std::uint8_t bubble_burst_marked = 7;   // this burst gets a breathable bubble
inline constexpr std::uint8_t bubble_burst_made = 6;     // and it has been made

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t fcp_routines = 0x011FE2;     // 2 word offsets
inline constexpr std::uint32_t fcp_size_table = 0x011FE6;   // {draw_width, half_height}
inline constexpr std::uint32_t fcp_type_table = 0x0120AE;   // word offsets by type
inline constexpr std::uint32_t fcp_map = 0x0121C2;
inline constexpr std::uint32_t shot_routines = 0x0121FA;       // 4 word offsets
inline constexpr std::uint32_t shot_period_table = 0x012202;   // a byte per variant & $F
inline constexpr std::uint32_t shot_map = 0x012318;
inline constexpr std::uint32_t bubble_routines = 0x0126B2;     // 6 word offsets
inline constexpr std::uint32_t bubble_size_lists = 0x01294C;   // 18 bytes, four overlapping lists
inline constexpr std::uint32_t bubble_anims = 0x01299C;
inline constexpr std::uint32_t bubble_map = 0x0129CC;
inline constexpr std::uint32_t bubble_wobble_table = 0x013E1C;   // 128 signed bytes
inline constexpr std::uint32_t decor_routines = 0x012AAC;        // 5 word offsets
inline constexpr std::uint32_t decor_anims = 0x012B4C;
inline constexpr std::uint32_t decor_map = 0x012B54;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t fcp_tile_base = 0x43E6;
inline constexpr std::uint16_t fcp_delay_frames = 0x1E;
inline constexpr std::uint8_t fcp_dip_full = 0x40;
inline constexpr std::uint16_t shot_spawner_tile_base = 0x42E9;
inline constexpr std::uint16_t shot_tile_base = 0x02E9;
inline constexpr std::uint8_t obj_id_shot_spawner = 0x62;
inline constexpr std::uint8_t shot_touch_type = 0x98;   // harmful, size index $18
inline constexpr std::uint16_t shot_speed = 0x200;
inline constexpr std::uint8_t sound_shot = 0xAE;
inline constexpr std::uint8_t obj_id_bubble_source = 0x64;
inline constexpr std::uint8_t bubble_anim_source = 6;
inline constexpr std::uint8_t bubble_variant_breathable = 2;
inline constexpr std::uint8_t sound_breath = 0xAD;
inline constexpr std::uint8_t player_anim_air_intake = 0x15;
inline constexpr std::uint16_t breath_input_lock = 0x23;
inline constexpr std::uint16_t decor_tile_base = 0x4259;
inline constexpr std::uint8_t decor_frame_animated = 9;
inline constexpr std::uint8_t decor_chunk_high = 7;   // the layout cell's chunk for high priority

// ---- Routines ---------------------------------------------------------------------------------

#define LEVEL_OBJECTS_FLOOR_CEILING_ROUTINES(X, ALSO)                                              \
    X(0x011FD4, obj_floor_ceiling_platform)                                                        \
    X(0x011FEE, obj_floor_ceiling_platform_init)                                                   \
    X(0x01204C, obj_floor_ceiling_platform_main)                                                   \
    X(0x0120C4, obj_floor_ceiling_platform_delay)                                                  \
    X(0x0120EA, obj_floor_ceiling_platform_fall)                                                   \
    X(0x0120F2, obj_floor_ceiling_platform_land)                                                   \
    X(0x01210C, obj_floor_ceiling_platform_rise)                                                   \
    X(0x012146, obj_floor_ceiling_platform_creep)                                                  \
    X(0x012180, obj_floor_ceiling_platform_dip)
GAME_ROUTINES(LEVEL_OBJECTS_FLOOR_CEILING_ROUTINES)

#define LEVEL_OBJECTS_SHOT_SPAWNER_ROUTINES(X, ALSO)                                               \
    X(0x0121E8, obj_shot_spawner)                                                                  \
    X(0x01220A, obj_shot_spawner_init)                                                             \
    X(0x012248, obj_shot_spawner_fire)                                                             \
    X(0x012284, obj_shot_spawner_shot_init)                                                        \
    X(0x0122E0, obj_shot_spawner_shot_fly)                                                         \
    X(0x012310, obj_shot_spawner_shot_hit_right)
GAME_ROUTINES(LEVEL_OBJECTS_SHOT_SPAWNER_ROUTINES)

// Bubble source; its delete routine is the stub $01280E (objects/endings_platform_ride.h).
#define LEVEL_OBJECTS_BUBBLE_SOURCE_ROUTINES(X, ALSO)                                              \
    X(0x0126A4, obj_bubble_source)                                                                 \
    X(0x0126BE, obj_bubble_source_init)                                                            \
    X(0x01271C, obj_bubble_source_grow)                                                            \
    X(0x012736, obj_bubble_source_rise)                                                            \
    X(0x0127F0, obj_bubble_source_burst)                                                           \
    X(0x012812, obj_bubble_source_emit)                                                            \
    X(0x01295E, obj_bubble_source_touch)
GAME_ROUTINES(LEVEL_OBJECTS_BUBBLE_SOURCE_ROUTINES)

// Water-line decoration; its still routine is the stub $012B24 (objects/display_or_despawn.h).
#define LEVEL_OBJECTS_WATER_LINE_DECOR_ROUTINES(X, ALSO)                                           \
    X(0x012A9E, obj_water_line_decor)                                                              \
    X(0x012AB6, obj_water_line_decor_init)                                                         \
    X(0x012B18, obj_water_line_decor_animate)                                                      \
    X(0x012B28, obj_water_line_decor_follow)                                                       \
    X(0x012B36, obj_water_line_decor_priority)
GAME_ROUTINES(LEVEL_OBJECTS_WATER_LINE_DECOR_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry platform_shot_bubble_decor_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_FLOOR_CEILING_ROUTINES)      // floor-and-ceiling platform
    GAME_ROWS(LEVEL_OBJECTS_SHOT_SPAWNER_ROUTINES)       // shot spawner and shots
    GAME_ROWS(LEVEL_OBJECTS_BUBBLE_SOURCE_ROUTINES)      // bubble source and bubbles
    GAME_ROWS(LEVEL_OBJECTS_WATER_LINE_DECOR_ROUTINES)   // water-line decoration
};
