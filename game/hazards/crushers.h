// crushers.h — the vertical and horizontal crushers.
//
// The mains jump through their ROM routine word tables; the routine bodies are the 68000
// entries listed below, one native function each. Both crushers build their parts at init
// from ROM part tables of {routine, signed offset, map_frame}; each part keeps the main
// part's address in +$3C (crusher_parent).
//
// RAM: switch_flags (scenery/scenery_switch.h), crusher_y (the y of the vertical crusher
//   that ran last, bit 15 set by a push block resting on it), osc4_value.
//
// Neighbours: the object system (obj_move, obj_queue_display, obj_delete, the free-slot
//   searches, obj_solid_contact), player_hit and player_kill, snd_request_b,
//   obj_display_or_despawn (objects/display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Fields of both crusher families (the main block's; parts read its offset).
inline constexpr std::uint32_t crusher_base = 0x30;       // word: the part's y (x) at creation
inline constexpr std::uint32_t crusher_offset = 0x32;     // word: 1/256 px out, high byte px
inline constexpr std::uint32_t crusher_distance = 0x34;   // word: offset when fully out
inline constexpr std::uint32_t crusher_phase = 0x36;      // word: timed kind, 0 out, 1 hold/back
inline constexpr std::uint32_t crusher_hold = 0x38;       // word: frames left at the far end
inline constexpr std::uint32_t crusher_switch = 0x3A;     // byte: vertical, switch_flags index
inline constexpr std::uint32_t crusher_parent = 0x3C;     // long: the main block (its own address)
inline constexpr std::uint32_t crusher_origin_x = 0x3A;   // word: horizontal, main block's x
inline constexpr std::uint16_t crusher_accel = 0x70;      // speed gained per frame moving out
inline constexpr std::uint16_t crusher_back_speed = 0x80;
inline constexpr std::uint16_t crusher_hold_frames = 60;
inline constexpr std::uint16_t crusher_tile_base = 0x0300;
inline constexpr std::uint8_t sound_crusher_arrive = 0xBD;
inline constexpr std::uint8_t sound_crusher_back = 0xC7;
inline constexpr std::uint32_t vertical_crusher_routines = 0x00B68A;
inline constexpr std::uint32_t vertical_crusher_switch_table = 0x00B694;   // {switch, variant}
inline constexpr std::uint32_t vertical_crusher_part_table = 0x00B698;
inline constexpr std::uint32_t vertical_crusher_distance_table = 0x00B6A4;
inline constexpr std::uint32_t vertical_crusher_shape_table = 0x00B792;   // {width, frame}
inline constexpr std::uint32_t vertical_crusher_kinds = 0x00B846;
inline constexpr std::uint32_t vertical_crusher_map = 0x00BB4E;
inline constexpr std::uint8_t obj_id_vertical_crusher = 0x31;
inline constexpr std::uint8_t vertical_crusher_harm = 0x90;   // touch_type of the frame-1 part

#define HAZARDS_VCRUSHER_ROUTINES(X, ALSO)  \
    X(0x00B67C, obj_vertical_crusher)       \
    X(0x00B6B2, vertical_crusher_init)      \
    X(0x00B6EC, vertical_crusher_next_part) \
    X(0x00B6F4, vertical_crusher_part)      \
    X(0x00B778, vertical_crusher_init_end)  \
    X(0x00B798, vertical_crusher_main)      \
    X(0x00B7DA, vertical_crusher_display)   \
    X(0x00B7E2, vertical_crusher_stretch)   \
    X(0x00B7FE, vertical_crusher_follow)    \
    X(0x00B810, vertical_crusher_fixed)     \
    X(0x00B814, vertical_crusher_despawn)   \
    X(0x00B834, vertical_crusher_move)      \
    X(0x00B854, vertical_crusher_switch)    \
    X(0x00B8E0, vertical_crusher_set_y)     \
    X(0x00B8F0, vertical_crusher_cycle)     \
    X(0x00B980, vertical_crusher_wait)
GAME_ROUTINES(HAZARDS_VCRUSHER_ROUTINES)

inline constexpr std::uint32_t horizontal_crusher_routines = 0x00B9A8;
inline constexpr std::uint32_t horizontal_crusher_part_table = 0x00B9B2;
inline constexpr std::uint32_t horizontal_crusher_distance_table = 0x00B9BE;
inline constexpr std::uint32_t horizontal_crusher_moves = 0x00BAD6;
inline constexpr std::uint32_t horizontal_crusher_map = 0x00BC5A;
inline constexpr std::uint8_t obj_id_horizontal_crusher = 0x45;
inline constexpr std::uint8_t horizontal_crusher_harm = 0x91;

#define HAZARDS_HCRUSHER_ROUTINES(X, ALSO)  \
    X(0x00B99A, obj_horizontal_crusher)     \
    X(0x00B9C4, horizontal_crusher_init)    \
    X(0x00BA58, horizontal_crusher_main)    \
    X(0x00BA7A, horizontal_crusher_frame)   \
    X(0x00BA8E, horizontal_crusher_follow)  \
    X(0x00BAA2, horizontal_crusher_fixed)   \
    X(0x00BAA6, horizontal_crusher_despawn) \
    X(0x00BAC6, horizontal_crusher_move)    \
    X(0x00BADA, horizontal_crusher_cycle)
GAME_ROUTINES(HAZARDS_HCRUSHER_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry crushers_rows[] = {GAME_ROWS(HAZARDS_VCRUSHER_ROUTINES) GAME_ROWS(HAZARDS_HCRUSHER_ROUTINES)};
