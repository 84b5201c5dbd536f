// transport.h — the transport.
//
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
#include "routines.h"

inline constexpr std::uint32_t transport_frames = 0x2E;            // word 8.8: leg time, high byte counts
inline constexpr std::uint32_t transport_lift_angle = 0x32;        // byte: sine angle of the lift
inline constexpr std::uint32_t transport_target_x = 0x36;          // word
inline constexpr std::uint32_t transport_target_y = 0x38;          // word
inline constexpr std::uint32_t transport_point_offset = 0x3A;      // byte: target's offset
inline constexpr std::uint32_t transport_list_size = 0x3B;         // byte: size of the points
inline constexpr std::uint32_t transport_points = 0x3C;            // long: first point of the list
inline constexpr std::uint32_t transport_routines = 0x01669A;      // 4 word offsets
inline constexpr std::uint32_t transport_point_lists = 0x0168AC;   // signed word offsets
inline constexpr std::uint8_t transport_lock = 0x81;               // movement and touch response off
inline constexpr std::uint8_t transport_ring_variant = 7;          // takes the player with 50 rings
inline constexpr std::uint16_t transport_ring_need = 50;
inline constexpr std::uint16_t transport_roll_speed = 0x800;
inline constexpr std::uint16_t transport_speed = 0x1000;   // 16 px a frame
inline constexpr std::uint16_t transport_drop_yvel = 0x200;
inline constexpr std::uint16_t transport_y_mask = 0x7FF;
inline constexpr std::uint8_t transport_lift_end = 0x80;
inline constexpr std::uint16_t sfx_transport_go = 0xBC;

#define PLATFORMS_TRANSPORT_ROUTINES(X, ALSO) \
    X(0x016668, obj_transport)                \
    X(0x0166A2, obj_transport_init)           \
    X(0x0166C8, obj_transport_wait)           \
    X(0x01675E, obj_transport_lift)           \
    X(0x016798, obj_transport_steer)          \
    X(0x01681C, obj_transport_aim)
GAME_ROUTINES(PLATFORMS_TRANSPORT_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry transport_rows[] = {GAME_ROWS(PLATFORMS_TRANSPORT_ROUTINES)};
