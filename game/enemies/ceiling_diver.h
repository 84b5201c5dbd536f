// ceiling_diver.h — the ceiling-diving enemy (obj_enemy_ceiling_diver): it hangs from the
// ceiling, turning to face the player every frame, until the player comes within $80
// pixels horizontally and 0..$7F pixels below it (tested on one frame in eight by
// fcnt_low_byte + D7, never in placement mode); it then takes animation 1 and moves on
// to its later phases. It is an ordinary enemy (touch type $0B).
//
// Only some phases are translated: the hang, the flight at $010190 (moves with its
// speeds until the player is $80 or more away, then raises routine2) and the return at
// $0101CC (lowers yvel by $18 and, once its top is in the ceiling, hangs again with x
// snapped to a multiple of 8). The cartridge code after the hang and whatever the
// routine2 table at $010106 selects for the rise have no routine here: a table entry
// that leads there goes by 68000 address to the dispatch miss (the fallback interpreter
// when it is enabled, nothing otherwise). The update ends in obj_display_or_despawn
// (display_or_despawn.h).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields -----------------------------------------------------------------------------

inline constexpr std::uint32_t ceiling_diver_seen_y = 0x36;   // word: player_y when it saw it

// ---- ROM tables (the user's image) -------------------------------------------------------------

inline constexpr std::uint32_t ceiling_diver_routines = 0x0100B6;   // routine 0, 2
inline constexpr std::uint32_t ceiling_diver_states = 0x010106;     // routine2 0, 2, 4, 6
inline constexpr std::uint32_t ceiling_diver_anims = 0x01022A;      // 0 hanging, 1 flying
inline constexpr std::uint32_t ceiling_diver_map = 0x01023E;

// Values the family sets.
inline constexpr std::uint16_t ceiling_diver_tile_base = 0x84B8;   // priority bit set
inline constexpr std::uint8_t ceiling_diver_touch = 0x0B;
inline constexpr std::uint16_t ceiling_diver_range = 0x80;   // horizontal and vertical reach
inline constexpr std::uint8_t snd_ceiling_diver = 0xC0;

// ---- Routines ----------------------------------------------------------------------------------

#define ENEMIES_CEILING_DIVER_ROUTINES(X, ALSO) \
    X(0x0100A8, obj_enemy_ceiling_diver)        \
    X(0x0100BA, obj_enemy_ceiling_diver_init)   \
    X(0x0100EA, obj_enemy_ceiling_diver_update) \
    X(0x01010E, obj_enemy_ceiling_diver_hang)   \
    X(0x010190, obj_enemy_ceiling_diver_fly)    \
    X(0x0101CC, obj_enemy_ceiling_diver_return) \
    X(0x0101F6, obj_enemy_ceiling_diver_near_x)
GAME_ROUTINES(ENEMIES_CEILING_DIVER_ROUTINES)

// ---- Dispatch rows -----------------------------------------------------------------------------

inline constexpr DispatchEntry ceiling_diver_rows[] = {
    GAME_ROWS(ENEMIES_CEILING_DIVER_ROUTINES)   // ceiling-diving enemy
};
