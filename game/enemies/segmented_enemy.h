// segmented_enemy.h — the segmented crawling enemy.
//
// Segmented enemy (segmented_enemy.cpp): type $78, a jump-style main through
//   segmented_routines. The layout places the head; it drops to the floor undrawn, then
//   makes three body segments of its own type 12 px apart behind it (fewer when the slots
//   after its own run out), each leading the next. The enemy crawls like an inchworm:
//   16 frames of crawl, 8 of pause; in every other crawl the head stands while the body
//   closes up, in the others it moves on while the body stretches out. Only the head
//   probes the floor: for each whole pixel it moves it records the floor correction it
//   applied, or $80 where it turned back at a wall or drop, in a ring of 16 entries;
//   each segment replays its leader's entry 12 steps later and records it for the
//   segment behind it. The head is an ordinary enemy; the segments are marked by the
//   touch response (status bit 7), which breaks the whole enemy apart: backwards in the
//   same frame, forwards one member a frame. The pieces bounce until they are no longer
//   drawn. Segments go with the head when it leaves the range or is destroyed.
//
// Routine 4, 6 and 8 are segments; the ROM table picks which of the two segment entries
// (with or without the animation step) each uses. Routine $A is the delete stub
// obj_goto_delete_016AC4 (objects/endings.h); the head's pending return is
// game_shared_rts_016950.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/contact.h"   // touch_cat_special
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t segment_phase_timer = 0x2A;   // byte, signed: head's phase frames
inline constexpr std::uint32_t segment_flags = 0x2B;         // byte: see segment_flag_* below
inline constexpr std::uint32_t segment_trail = 0x2C;         // 16 bytes: step records
inline constexpr std::uint32_t segment_trail_index = 0x3C;   // byte: next entry, 0-15
// long: the leader's record in the low 24 bits; its high byte is segment_trail_index.
inline constexpr std::uint32_t segment_leader = 0x3C;
inline constexpr std::uint32_t segment_trail_size = 16;

inline constexpr std::uint8_t segment_flag_animating = 7;
inline constexpr std::uint8_t segment_flag_kind = 4;   // toggled at each crawl start
inline constexpr std::uint8_t segment_trail_turn = 0x80;

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t segmented_routines = 0x016942;       // 7 word offsets
inline constexpr std::uint32_t segmented_phases = 0x016ACA;         // routine2 0, 2
inline constexpr std::uint32_t segmented_break_speeds = 0x016C86;   // words by routine
inline constexpr std::uint32_t segmented_anims = 0x016CEE;          // frame bytes, < 0 ends
inline constexpr std::uint32_t segmented_map = 0x016D6E;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_segmented = 0x78;
inline constexpr std::uint16_t segmented_tile_base = 0x24FF;
inline constexpr std::uint16_t segmented_tile_base_zone5 = 0x22B0;
inline constexpr std::uint8_t segmented_touch_head = 0x0B;                                     // enemy
inline constexpr std::uint8_t segmented_touch_body = touch_cat_special | touch_special_mark;   // $CB
inline constexpr std::uint8_t segmented_routine_head = 2;
inline constexpr std::uint8_t segmented_routine_body = 4;   // the first segment's; +2 each
inline constexpr std::uint8_t segmented_routine_gone = 0x0A;
inline constexpr std::uint8_t segmented_routine_fall = 0x0C;
inline constexpr std::uint8_t segmented_spacing = 12;           // px between members at set-up
inline constexpr std::uint16_t segmented_crawl_xvel = 0xFF40;   // -$C0
inline constexpr std::uint16_t segmented_crawl_inertia = 0x40;
inline constexpr std::uint8_t segmented_crawl_frames = 0x10;
inline constexpr std::uint8_t segmented_pause_frames = 7;
inline constexpr std::uint16_t segmented_bounce_yvel = 0xFC00;   // -$400
inline constexpr std::uint8_t segmented_body_frame = 8;

// ---- Routines ---------------------------------------------------------------------------------

#define ENEMIES_SEGMENTED_ENEMY_ROUTINES(X, ALSO) \
    X(0x016934, obj_enemy_segmented)              \
    X(0x016952, obj_enemy_segmented_init)         \
    X(0x0169D6, obj_enemy_segmented_spawn)        \
    X(0x016A40, obj_enemy_segmented_head)         \
    X(0x016AAA, obj_enemy_segmented_leave)        \
    X(0x016ACE, obj_enemy_segmented_pause)        \
    X(0x016B02, obj_enemy_segmented_crawl)        \
    X(0x016B98, obj_enemy_segmented_body_anim)    \
    X(0x016BC0, obj_enemy_segmented_body_frame)   \
    X(0x016BCA, obj_enemy_segmented_body)         \
    X(0x016C96, obj_enemy_segmented_break)        \
    X(0x016CC0, obj_enemy_segmented_fall)
GAME_ROUTINES(ENEMIES_SEGMENTED_ENEMY_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry segmented_enemy_rows[] = {
    GAME_ROWS(ENEMIES_SEGMENTED_ENEMY_ROUTINES)   // segmented enemy
};
