// hazard_column.h — the hazard column (hazard_column.cpp), type $4D,
// which a ball launcher sets off. The head flies up at a start speed and falls back
// under gravity; the body hangs $60 below it, is its only harmful piece and picks its
// picture from the head's height above the start line; a variant-1 column also has a
// vertically flipped piece that falls on its own. When the head (or the flipped piece)
// falls below its start line it sets the launcher's animation, so that the launcher goes
// back to waiting. obj_hazard_column_range is the range test of the launcher too.
//
// Changed from the cartridge's behaviour:
// - With no free slot for the body or the flipped piece, the set-up of that piece is
//   skipped; the cartridge writes it past the object table (into the sound driver's
//   state). A column without its body flies and ends as usual, harmless.
// - A falling piece writes the launcher's animation only while the slot named by its
//   +$3C still holds a launcher; the cartridge writes it into whatever now occupies
//   the slot of a launcher that has deleted itself.
// Overrun kept (it stays in the cartridge image): a variant above 1 reads its start
// speed and movement offset past their two-entry tables and calls there.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "objects/obj_record.h"
#include "platforms/push_block.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t column_start_y = 0x30;   // word: the start line (body: + $60)

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t hazard_column_routines = 0x00EE82;   // 4 word offsets
inline constexpr std::uint32_t hazard_column_speeds = 0x00EE8A;     // 2 signed words by variant
inline constexpr std::uint32_t hazard_column_moves = 0x00EFB8;      // 2 word offsets by variant
inline constexpr std::uint32_t launcher_column_anims = 0x00F214;    // shared with the launcher
inline constexpr std::uint32_t launcher_column_map = 0x00F24A;      // shared with the launcher

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_hazard_column = 0x4D;
inline constexpr std::uint8_t obj_id_ball_launcher = obj_id_push_spawn;
inline constexpr std::uint16_t hazard_column_tile_base = 0x63A8;   // palette line 3, tile $3A8
inline constexpr std::uint8_t hazard_column_touch = 0x93;          // harm, size index $13
inline constexpr std::uint8_t sound_hazard_column = 0xC8;
inline constexpr std::uint16_t hazard_column_body_drop = 0x60;       // body below the head
inline constexpr std::uint16_t hazard_column_high_start = 0x250;     // variant 1: head above
inline constexpr std::uint16_t hazard_column_flipped_drop = 0x100;   // flipped piece below head
inline constexpr std::uint8_t hazard_column_routine_end = 6;

// A piece set-up found a slot: A1 lies inside the object table (a failed free-slot search
// leaves it just past the table).
inline bool hazard_piece_in_table() {
    const std::uint32_t a = m68k.a[1] & 0xFFFFFF;
    return a >= (obj_table & 0xFFFFFF) && a < (obj_table_end & 0xFFFFFF);
}

// ---- Routines ---------------------------------------------------------------------------------

// $00EF0A counts the piece loop; the loop reaches it by branches alone, so it has no row
// and is called directly.
// Routine 6 is the delete stub $00F05A (objects/endings.h).
#define HAZARDS_COLUMN_ROUTINES(X, ALSO)      \
    X(0x00EE70, obj_hazard_column)            \
    X(0x00EE8E, obj_hazard_column_init)       \
    X(0x00EEBA, obj_hazard_column_new_part)   \
    X(0x00EEC0, obj_hazard_column_set_part)   \
    X(0x00EF10, obj_hazard_column_link_parts) \
    X(0x00EF7A, obj_hazard_column_move)       \
    X(0x00EF98, obj_hazard_column_range)      \
    X(0x00EFBC, obj_hazard_column_fall_a)     \
    X(0x00EFDC, obj_hazard_column_fall_b)     \
    X(0x00EFFC, obj_hazard_column_body)
GAME_ROUTINES(HAZARDS_COLUMN_ROUTINES)
void obj_hazard_column_count_part();

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry hazard_column_rows[] = {
    GAME_ROWS(HAZARDS_COLUMN_ROUTINES)   //
};
