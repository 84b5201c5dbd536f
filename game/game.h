// game.h — the translated game "Pelko the Burrower" as the runtime and host see it.
//
// game_spec_pelko: the game's description record (RAM variables the runtime reads,
//   entry points, resume rule, widescreen knobs, identity of the supported ROM), whole:
//   the widescreen scene renderer and hook, the probes and snapshot (widescreen/), the
//   diagnostic logs' values and the exit statistics are in it.
// game_row_lists: every list of dispatch rows of the game, one per family header, by
//   folder: the one record of what makes up the game's dispatch table.
// game_register_dispatch: merges those lists into the runtime's table; call once at
//   start-up, before the first call by address.
// game_install: both of the above, and game_spec_set(&game_spec_pelko).
#pragma once

#include <cstddef>
#include <cstdint>

#include "dispatch.h"
#include "game_spec.h"

extern const GameSpec game_spec_pelko;

// The game's entry functions named in its record.
void gamespec_reset_entry();           // the reset routine, game_reset_entry
void gamespec_vint_entry();            // the V-interrupt handler, vint_handler
void gamespec_hint_entry();            // the H-interrupt handler, hint_handler
void gamespec_deferred_work_entry();   // the pattern-load cue step, plc_step_9_tiles
void gamespec_sound_clear_entry();     // "no sound waiting" into snd_next_id
// The routine a game restored from a save state resumes at, for its mode byte; 0 when
// the mode has none (the caller then uses default_resume_addr).
std::uint32_t gamespec_resume_addr_for_mode(std::uint8_t mode);

// One family's dispatch rows, under the name of their array.
struct GameRowList {
    const char* name;
    const DispatchEntry* rows;
    std::size_t count;
};
extern const GameRowList game_row_lists[];
extern const std::size_t game_row_list_count;

void game_register_dispatch();
void game_install();
