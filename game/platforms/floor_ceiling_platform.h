// floor_ceiling_platform.h — the floor-and-ceiling platform.
//
// Floor-and-ceiling platform (floor_ceiling_platform.cpp): size and frame from variant bits
//   4-6, behaviour from its type (variant & $F) through fcp_type_table; solid and dipping
//   under the player only while it was drawn; kept on its start x. The type routines begin
//   in cartridge bytes that no translated routine covers (the motion before the fall and
//   rise parts, the test that sets the delay part's Z, the creep step's D0), so a call
//   through the type table to such a start goes to the dispatch miss.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Floor-and-ceiling platform.
inline constexpr std::uint32_t fcp_base_y = 0x30;           // word: y at start-up
inline constexpr std::uint32_t fcp_base_x = 0x34;           // word: x at start-up; the range test's x
inline constexpr std::uint32_t fcp_delay = 0x36;            // word: frames left of the delay
inline constexpr std::uint32_t fcp_dip = 0x38;              // byte: 1 = dips under the player
inline constexpr std::uint32_t fcp_dip_angle = 0x3E;        // byte: 0-$40 in steps of 4
inline constexpr std::uint32_t fcp_contact = 0x3F;          // byte: low byte of the contact result
inline constexpr std::uint32_t fcp_routines = 0x011FE2;     // 2 word offsets
inline constexpr std::uint32_t fcp_size_table = 0x011FE6;   // {draw_width, half_height}
inline constexpr std::uint32_t fcp_type_table = 0x0120AE;   // word offsets by type
inline constexpr std::uint32_t fcp_map = 0x0121C2;
inline constexpr std::uint16_t fcp_tile_base = 0x43E6;
inline constexpr std::uint16_t fcp_delay_frames = 0x1E;
inline constexpr std::uint8_t fcp_dip_full = 0x40;

#define PLATFORMS_FLOOR_CEILING_ROUTINES(X, ALSO) \
    X(0x011FD4, obj_floor_ceiling_platform)       \
    X(0x011FEE, obj_floor_ceiling_platform_init)  \
    X(0x01204C, obj_floor_ceiling_platform_main)  \
    X(0x0120C4, obj_floor_ceiling_platform_delay) \
    X(0x0120EA, obj_floor_ceiling_platform_fall)  \
    X(0x0120F2, obj_floor_ceiling_platform_land)  \
    X(0x01210C, obj_floor_ceiling_platform_rise)  \
    X(0x012146, obj_floor_ceiling_platform_creep) \
    X(0x012180, obj_floor_ceiling_platform_dip)
GAME_ROUTINES(PLATFORMS_FLOOR_CEILING_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry floor_ceiling_platform_rows[] = {GAME_ROWS(PLATFORMS_FLOOR_CEILING_ROUTINES)};
