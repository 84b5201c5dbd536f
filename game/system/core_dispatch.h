// core_dispatch.h — the dispatch rows of the start-up, interrupt and pause routines.
//
// system_core_rows: one row per 68000 entry of the reset routine, the main loop and its
//   branch table, the checksum-failure and exception screens, the V-interrupt handler
//   and V-blank routines, the H-interrupt handler, pause, and the bare returns listed in
//   startup.h (all served by game_shared_rts). The game hands them to the
//   dispatch table once, at start-up: dispatch_add_list(system_core_rows).
#pragma once

#include "dispatch.h"
#include "routines.h"
#include "system/startup.h"
#include "system/vint.h"

inline constexpr DispatchEntry system_core_rows[] = {
    GAME_ROWS(SYSTEM_STARTUP_ROUTINES)     // reset and start-up
    GAME_ROWS(SYSTEM_MAIN_LOOP_ROUTINES)   // main loop and branch table
    GAME_ROWS(SYSTEM_SCREEN_ROUTINES)      // checksum-failure and exception screens
    GAME_ROWS(SYSTEM_VINT_ROUTINES)        // V-interrupt handler
    GAME_ROWS(SYSTEM_VBLANK_ROUTINES)      // V-blank routines
    GAME_ROWS(SYSTEM_HINT_ROUTINES)        // H-interrupt handler
    GAME_ROWS(SYSTEM_PAUSE_ROUTINES)       // pause and game_shared_rts
    GAME_ROWS(SYSTEM_BARE_RETURNS)         // bare returns of untranslated code
};
