// act_end.h — the end of an act.
//
// Act-clear results (act_end.cpp): act_clear_results, reached by a jump from the goal
//   sign or a call from the capsule, closes the camera, stops the clock and invincibility,
//   starts the act results (type $3A) in slot 23 and sets the time and ring bonuses; it
//   does nothing while slot 23 holds any object.
#pragma once

#include <cstdint>

#include "dispatch.h"
#include "routines.h"

// Act-clear results: the time bonus for each 15 seconds of the clock, 21 words.
inline constexpr std::uint32_t time_bonus_table = 0x00ECF0;
inline constexpr std::uint32_t time_bonus_last = 20;   // entry for 5:00 and later
inline constexpr std::uint8_t results_plc = 0x10;      // the results' art cue list
inline constexpr std::uint8_t snd_act_clear = 0x8E;    // the act-clear music

// Act-clear results; its early exit and end are the bare return game_shared_rts_00ECEE.
#define LEVEL_ACT_CLEAR_ROUTINES(X, ALSO) X(0x00EC8A, act_clear_results)
GAME_ROUTINES(LEVEL_ACT_CLEAR_ROUTINES)

// ---- Dispatch rows ----------------------------------------------------------------------------

inline constexpr DispatchEntry act_end_rows[] = {GAME_ROWS(LEVEL_ACT_CLEAR_ROUTINES)};
