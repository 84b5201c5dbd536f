// path_platform_b_transport.h — the second path platform and the transport.
//
// Path platform B (path_platform_b.cpp): type $6F, a small animated platform that walks a
//   closed loop of points from path_b_list_table for ever (variant bits 4-7 the list, bits
//   0-3 the start point), backward when path_group_active is set as it starts up. Solid
//   through obj_solid_contact only while its animation shows frame 0; in other frames a
//   standing player drops through. Arriving at point offset 0 starts animation 1, at
//   offset 8 animation 0. A variant with bit 7 set is a group leader: it lays out the
//   members of its member list (objlayout_table + $80 + 2 x (n & $F)) unless its group bit
//   in path_group_spawned is set, and becomes the first member itself. Kept while the
//   list's reference x is in range (act 2: one column more on the left); the group's first
//   platform frees the group bit when it goes.
// Transport (transport.cpp): an invisible object that catches the player in a 16 x 64
//   window at its position while no object holds him (variant 7: only with 50 rings or
//   more), locks his controls and touch response, rolls him, lifts him and lets him sink
//   over 64 frames, then sends him from point to point of transport_point_lists at 16 px a
//   frame along each leg's longer axis and lets him fall free at the last point.
// The path fields, path_group_spawned and the point-aiming routine path_speed_to_target
// belong to the first path platform's family (platforms/path_platform.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/contact.h"   // obj_solid_contact, player_ctrl_lock, rings, player status bits
#include "objects/endings_platform_ride.h"   // obj_goto_display_a, obj_goto_delete stubs
#include "objects/obj.h"
#include "platforms/path_platform.h"        // path fields, path_group_spawned, path_speed_to_target
#include "platforms/toggle_timed_block.h"   // tgp_map_synced: path platform B's mappings
#include "routines.h"
#include "screens/palettes.h"   // path_group_active
#include "system/services.h"    // math_sine_cosine, snd_request_b

// ---- Transport record fields ------------------------------------------------------------------

inline constexpr std::uint32_t transport_frames = 0x2E;   // word 8.8: leg time, high byte counts
inline constexpr std::uint32_t transport_lift_angle = 0x32;     // byte: sine angle of the lift
inline constexpr std::uint32_t transport_target_x = 0x36;       // word
inline constexpr std::uint32_t transport_target_y = 0x38;       // word
inline constexpr std::uint32_t transport_point_offset = 0x3A;   // byte: target's offset
inline constexpr std::uint32_t transport_list_size = 0x3B;      // byte: size of the points
inline constexpr std::uint32_t transport_points = 0x3C;         // long: first point of the list

// ---- ROM (the user's image) -------------------------------------------------------------------

inline constexpr std::uint32_t path_b_routines = 0x0162C2;     // 2 word offsets
inline constexpr std::uint32_t path_b_anims = 0x01648A;        // AnimScriptTable
inline constexpr std::uint32_t path_b_list_table = 0x0164A6;   // word offsets to point lists
inline constexpr std::uint32_t path_b_member_lists = 0x80;     // from objlayout_table

inline constexpr std::uint32_t transport_routines = 0x01669A;      // 4 word offsets
inline constexpr std::uint32_t transport_point_lists = 0x0168AC;   // signed word offsets

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_path_platform_b = 0x6F;
inline constexpr std::uint16_t path_b_tile_base = 0x04DF;
inline constexpr std::uint16_t path_b_half_width = 0x1B;   // solid box: half width, height, top
inline constexpr std::uint16_t path_b_half_height = 7;
inline constexpr std::uint16_t path_b_top = 8;

inline constexpr std::uint8_t transport_lock = 0x81;        // movement and touch response off
inline constexpr std::uint8_t transport_ring_variant = 7;   // takes the player with 50 rings
inline constexpr std::uint16_t transport_ring_need = 50;
inline constexpr std::uint16_t transport_roll_speed = 0x800;
inline constexpr std::uint16_t transport_speed = 0x1000;   // 16 px a frame
inline constexpr std::uint16_t transport_drop_yvel = 0x200;
inline constexpr std::uint16_t transport_y_mask = 0x7FF;
inline constexpr std::uint8_t transport_lift_end = 0x80;
inline constexpr std::uint16_t sfx_transport_go = 0xBC;

// ---- Routines ---------------------------------------------------------------------------------

#define LEVEL_OBJECTS_PATH_PLATFORM_B_ROUTINES(X, ALSO)                                            \
    X(0x01626A, obj_path_platform_b)                                                               \
    X(0x01629A, obj_path_platform_b_offscreen)                                                     \
    X(0x0162A8, obj_path_platform_b_despawn)                                                       \
    X(0x0162C6, obj_path_platform_b_init)                                                          \
    X(0x0163B4, obj_path_platform_b_spawn_next)                                                    \
    X(0x0163BC, obj_path_platform_b_fill_member)                                                   \
    X(0x0163D0, obj_path_platform_b_group_loop)                                                    \
    X(0x0163D8, obj_path_platform_b_ride)                                                          \
    X(0x016424, obj_path_platform_b_move)
GAME_ROUTINES(LEVEL_OBJECTS_PATH_PLATFORM_B_ROUTINES)

#define LEVEL_OBJECTS_TRANSPORT_ROUTINES(X, ALSO)                                                  \
    X(0x016668, obj_transport)                                                                     \
    X(0x0166A2, obj_transport_init)                                                                \
    X(0x0166C8, obj_transport_wait)                                                                \
    X(0x01675E, obj_transport_lift)                                                                \
    X(0x016798, obj_transport_steer)                                                               \
    X(0x01681C, obj_transport_aim)
GAME_ROUTINES(LEVEL_OBJECTS_TRANSPORT_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry path_platform_b_transport_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_PATH_PLATFORM_B_ROUTINES)   // path platform B
    GAME_ROWS(LEVEL_OBJECTS_TRANSPORT_ROUTINES)         // transport
};
