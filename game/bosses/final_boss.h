// final_boss.h — the final boss, type $85 (final_boss.cpp): the main routine, the set-up
// that turns the level event's one slot into the whole fight, and the five parts.
//
// On its first run the slot becomes the body (record 0 of the part tables) and makes up
// to five parts of its own type from the same tables, then one emitter ($86) and four
// pistons ($84, variants 0, 2, 4, 6), each linked back to the body, whose slot words it
// keeps. The parts have no collision: they follow the body, change or go away as it
// reaches its last states.
//
// A piece that found no free slot has its slot word set to final_boss_no_piece, so that
// the fight never commands a record that is not that piece (on the cartridge the word
// was left stale).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields: the body ------------------------------------------------------------------

inline constexpr std::uint32_t final_boss_cue = 0x30;            // word: cleared when a piston move ends
inline constexpr std::uint32_t final_boss_busy = 0x32;           // word: minus 1 when a piston move ends
inline constexpr std::uint32_t final_boss_state = 0x34;          // byte
inline constexpr std::uint32_t final_boss_hurt_timer = 0x35;     // byte
inline constexpr std::uint32_t final_boss_emitter_slot = 0x36;   // word: low word of its slot
inline constexpr std::uint32_t final_boss_piston_slots = 0x38;   // 4 words, variants 0-6

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t final_boss_routine_table = 0x019D66;   // 7 word offsets
inline constexpr std::uint32_t final_boss_part_table = 0x019D74;      // 6 x {x, y, tile, map.l}
inline constexpr std::uint32_t final_boss_part_bytes = 0x019DB0;      // 6 x 5 bytes
inline constexpr std::uint32_t final_boss_break_anims = 0x01A3D4;
inline constexpr std::uint32_t final_boss_break_map = 0x01A3DA;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_type_final_boss_piston = 0x84;
inline constexpr std::uint8_t obj_type_final_boss_emitter = 0x86;
inline constexpr std::uint8_t final_boss_records = 6;   // body and five parts
inline constexpr std::uint8_t final_boss_pistons = 4;
inline constexpr std::uint8_t final_boss_hits = 8;
inline constexpr std::uint16_t final_boss_break_tile_base = 0x03A0;
inline constexpr std::uint8_t final_boss_last_state = 12;   // the body's last appearance
inline constexpr std::uint8_t final_boss_fade_frames = 20;
inline constexpr std::uint16_t final_boss_no_piece = 0;   // slot word of a piece not made

// ---- Routines ---------------------------------------------------------------------------------

#define BOSSES_FINAL_BOSS_ROUTINES(X, ALSO)    \
    X(0x019D58, obj_final_boss)                \
    X(0x019DCE, final_boss_init)               \
    X(0x019DDC, final_boss_init_next)          \
    X(0x019DE4, final_boss_init_record)        \
    X(0x019E20, final_boss_create_arena)       \
    X(0x01A264, final_boss_part_late_follower) \
    X(0x01A296, final_boss_part_follow)        \
    X(0x01A2A6, final_boss_part_show)          \
    X(0x01A2C6, final_boss_part_breakaway)     \
    X(0x01A346, final_boss_part_fading)        \
    X(0x01A38E, final_boss_part_fixed)         \
    X(0x01A3AC, final_boss_part_early)
GAME_ROUTINES(BOSSES_FINAL_BOSS_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry final_boss_rows[] = {
    GAME_ROWS(BOSSES_FINAL_BOSS_ROUTINES)   // the final boss's set-up and parts
};
