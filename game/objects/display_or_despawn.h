// display_or_despawn.h — display or despawn by the camera range.
//
// Display or despawn (display_or_despawn.cpp): obj_display_or_despawn, entered by a tail
//   jump with A0 = the object, queues the object for display while its 128-pixel column
//   lies within $280 of the column 128 pixels left of the camera's; otherwise it clears
//   bit 7 of its respawn_flags byte (when it has one) and deletes it, so that the layout
//   placement creates it afresh when the camera comes back. obj_goto_display_or_despawn
//   is the game's three one-jump stubs to it.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Display or despawn, and the stubs that jump to it.
#define OBJECTS_DESPAWN_ROUTINES(X, ALSO)                                           \
    X(0x00F6AC, obj_display_or_despawn)                                             \
    X(0x01131E, obj_goto_display_or_despawn)                                        \
    ALSO(0x012B24, obj_goto_display_or_despawn_012B24, obj_goto_display_or_despawn) \
    ALSO(0x0151B4, obj_goto_display_or_despawn_0151B4, obj_goto_display_or_despawn)
GAME_ROUTINES(OBJECTS_DESPAWN_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry display_or_despawn_rows[] = {GAME_ROWS(OBJECTS_DESPAWN_ROUTINES)};
