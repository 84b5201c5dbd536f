// display_or_despawn.h — the common end of a layout object's frame and
// the end of an act.
//
// Display or despawn (display_or_despawn.cpp): obj_display_or_despawn, entered by a tail
//   jump with A0 = the object, queues the object for display while its 128-pixel column
//   lies within $280 of the column 128 pixels left of the camera's; otherwise it clears
//   bit 7 of its respawn_flags byte (when it has one) and deletes it, so that the layout
//   placement creates it afresh when the camera comes back. obj_goto_display_or_despawn
//   is the game's three one-jump stubs to it.
// Act-clear results (act_end.cpp): act_clear_results, reached by a jump from the goal
//   sign or a call from the capsule, closes the camera, stops the clock and invincibility,
//   starts the act results (type $3A) in slot 23 and sets the time and ring bonuses; it
//   does nothing while slot 23 holds any object.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// ---- ROM --------------------------------------------------------------------------------------

// Act-clear results: the time bonus for each 15 seconds of the clock, 21 words.
inline constexpr std::uint32_t time_bonus_table = 0x00ECF0;
inline constexpr std::uint32_t time_bonus_last = 20;   // entry for 5:00 and later
inline constexpr std::uint8_t results_plc = 0x10;      // the results' art cue list
inline constexpr std::uint8_t snd_act_clear = 0x8E;    // the act-clear music

// ---- Routines ---------------------------------------------------------------------------------

// Display or despawn, and the stubs that jump to it.
#define LEVEL_OBJECTS_DESPAWN_ROUTINES(X, ALSO)                                                    \
    X(0x00F6AC, obj_display_or_despawn)                                                            \
    X(0x01131E, obj_goto_display_or_despawn)                                                       \
    ALSO(0x012B24, obj_goto_display_or_despawn_012B24, obj_goto_display_or_despawn)                \
    ALSO(0x0151B4, obj_goto_display_or_despawn_0151B4, obj_goto_display_or_despawn)
GAME_ROUTINES(LEVEL_OBJECTS_DESPAWN_ROUTINES)

// Act-clear results; its early exit and end are the bare return game_shared_rts_00ECEE.
#define LEVEL_OBJECTS_ACT_CLEAR_ROUTINES(X, ALSO) X(0x00EC8A, act_clear_results)
GAME_ROUTINES(LEVEL_OBJECTS_ACT_CLEAR_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry level_objects_3_rows[] = {
    GAME_ROWS(LEVEL_OBJECTS_DESPAWN_ROUTINES)     // display or despawn and its stubs
    GAME_ROWS(LEVEL_OBJECTS_ACT_CLEAR_ROUTINES)   // act-clear results
};
