// advancing_wall.h — the advancing hazard wall (advancing_wall.cpp),
// type $4E: a wide, solid and harmful wall with a second, harmful part drawn 128 pixels
// to its left. It waits where it was placed; once the player has been near it (within
// $C0 across and $60 up or down) and leaves that box again it advances right at $180
// until its x is exactly $6A0, moving only while the player is under control. From the
// moment the player was near until the stop it is never removed for being out of range;
// out of range otherwise it gives its layout entry back and ends in its next frame.
//
// Changed from the cartridge's behaviour: with no free slot for the part, the wall goes
// on without it; the cartridge finishes the part's set-up past the object table (in the
// sound driver's state).
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- Record fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t adv_wall_near = 0x36;   // byte: the player has been near

// ---- ROM tables (the user's image) ------------------------------------------------------------

inline constexpr std::uint32_t adv_wall_routines = 0x00F06C;   // 5 word offsets
inline constexpr std::uint32_t adv_wall_anims = 0x00F242;
inline constexpr std::uint32_t adv_wall_map = 0x00F52E;

// ---- Values -----------------------------------------------------------------------------------

inline constexpr std::uint8_t obj_id_advancing_wall = 0x4E;
inline constexpr std::uint8_t adv_wall_touch = 0x94;   // harm, size index $14
inline constexpr std::uint16_t adv_wall_speed = 0x180;
inline constexpr std::uint16_t adv_wall_stop_x = 0x6A0;
inline constexpr std::uint16_t adv_wall_near_x = 0xC0;   // the trigger box, either side
inline constexpr std::uint16_t adv_wall_near_y = 0x60;
inline constexpr std::uint16_t adv_wall_part_offset = 0x80;   // the part, left of the wall
inline constexpr std::uint8_t adv_wall_routine_end = 8;

// ---- Routines ---------------------------------------------------------------------------------

// Routine 8 is the delete stub $00F1B4 (objects/endings.h).
#define HAZARDS_ADVANCING_WALL_ROUTINES(X, ALSO)  \
    X(0x00F05E, obj_advancing_hazard_wall)        \
    X(0x00F076, obj_advancing_hazard_wall_init)   \
    X(0x00F0D6, obj_advancing_hazard_wall_watch)  \
    X(0x00F112, obj_advancing_hazard_wall_update) \
    X(0x00F198, obj_advancing_hazard_wall_part)
GAME_ROUTINES(HAZARDS_ADVANCING_WALL_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry advancing_wall_rows[] = {
    GAME_ROWS(HAZARDS_ADVANCING_WALL_ROUTINES)   //
};
