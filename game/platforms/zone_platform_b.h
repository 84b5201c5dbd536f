// zone_platform_b.h — the second zone platform.
//
// Zone platform B (zone_platform_b.cpp): a solid platform placed by the layout. Variant
//   bits 4-6 pick a zpb_size_table entry (draw width, half height, travel, movement type);
//   the low nibble picks the movement routine of zpb_move_table, or for variants $80-$FF
//   is a switch number, the type then coming from the size entry. The update calls the
//   movement, makes the platform solid while it was drawn (a standing player carried by
//   its change of x) and range-tests its home x. In zone 1 other art is used and at most
//   one platform exists at a time (zpb_zone1_flag bit 0); the one placed at x $A80 does
//   not come back once its switch slide has started (respawn_flags bit 0).
// Movements: the slide home (2 px a frame back to the home x), the drop with the slow
//   return, the drop and return at full speed, and the switch slide down-left to x $980.
//   Each movement entry begins with the branch on the Z of the zpb_moving test that lies
//   in the four bytes before it (Z set: waiting); entered straight from zpb_move_table it
//   sees the non-zero table word and takes its moving branch. The bytes before the
//   entries, and the types the table names besides these, run on the fallback
//   interpreter.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Game RAM ---------------------------------------------------------------------------------

inline constexpr std::uint32_t zpb_zone1_flag = 0xFFF7CB;   // byte: bit 0 = one exists in zone 1

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t zpb_base_y = 0x30;   // word: y at placement
inline constexpr std::uint32_t zpb_home_x = 0x34;   // word: x at placement; the range test's x
inline constexpr std::uint32_t zpb_wait = 0x36;     // word, signed: wait counter
inline constexpr std::uint32_t zpb_moving = 0x38;   // byte: 0 waiting, 1 moving
inline constexpr std::uint32_t zpb_offset = 0x3A;   // word: displacement from home in px
inline constexpr std::uint32_t zpb_travel = 0x3C;   // word: travel of the drops
inline constexpr std::uint32_t zpb_switch = 0x3E;   // byte: switch number ($80-$FF variants)

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t zpb_routines = 0x015C20;     // 2 word offsets
inline constexpr std::uint32_t zpb_size_table = 0x015C24;   // 5 x {width, height, travel, type}
inline constexpr std::uint32_t zpb_move_table = 0x015D88;   // word offsets by variant & $F
inline constexpr std::uint32_t zpb_map = 0x015F68;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint16_t zpb_tile_base = 0x22C0;
inline constexpr std::uint16_t zpb_tile_base_zone1 = 0x41F0;
inline constexpr std::uint16_t zpb_kept_x = 0x0A80;      // zone 1: gone once its slide started
inline constexpr std::uint16_t zpb_slide_end = 0x0980;   // the switch slide stops at this x
inline constexpr std::uint8_t zpb_clip_type = 5;         // clipped by half_height when drawn
inline constexpr std::uint16_t zpb_x_span = 0x80;        // mirrored slide: home x - $80 .. home x
inline constexpr std::uint16_t zpb_y_span = 0x38;        // mirrored drop: 56 px below base y
inline constexpr std::uint16_t zpb_rest = 60;            // frames of rest at an end of a drop

// ---- Routines ---------------------------------------------------------------------------------

#define PLATFORMS_ZONE_PLATFORM_B_ROUTINES(X, ALSO)   \
    X(0x015C12, obj_zone_platform_b)                  \
    X(0x015C38, obj_zone_platform_b_init)             \
    X(0x015D0A, obj_zone_platform_b_update)           \
    X(0x015E06, obj_zone_platform_b_slide_home)       \
    X(0x015E5C, obj_zone_platform_b_drop_slow_return) \
    X(0x015EB0, obj_zone_platform_b_drop_and_return)  \
    X(0x015F12, obj_zone_platform_b_switch_slide)
GAME_ROUTINES(PLATFORMS_ZONE_PLATFORM_B_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry zone_platform_b_rows[] = {
    GAME_ROWS(PLATFORMS_ZONE_PLATFORM_B_ROUTINES)   // zone platform B
};
