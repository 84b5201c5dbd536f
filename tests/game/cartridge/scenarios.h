// scenarios.h — the synthetic cartridge's scripted runs, one record per scenario.
//
// A scenario is a value: the cartridge it plays, the input script that drives and asserts
// the run (the program's --input-script format), the frame limit the script must exit
// within, the frame at which the save-state check takes its state, and the checks that
// show through RAM and VRAM that the run went as the game intends. Every scenario starts
// from reset. The tests (test_cartridge.cpp) play each one, play it again for the same
// hashes, continue it from a mid-run state, and count the routines all of them run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cart_builder.h"
#include "game_ram.h"   // act

namespace cart {

struct Scenario {
    const char* name;
    const Rom& (*rom)();
    const char* script;
    int frame_limit;
    int save_frame;
    // Called after every frame (may be null): for what a scenario watches along the way.
    void (*watch)(const Scenario& s, int frame);
    // Called once the script has exited: gtest expectations on RAM and VRAM.
    void (*check)(const Scenario& s);
    // Called before the run (may be null): resets what `watch` keeps.
    void (*reset)(const Scenario& s);
    // The act the scenario plays (null for none in particular).
    const Act* act;
    // The object type the script brings into the act (0 for none).
    std::uint32_t type = 0;
};

std::span<const Scenario> scenarios();
// The scenarios of the game's modes and the player's life (scenarios_modes.cpp), which
// the table takes after its own.
std::span<const Scenario> modes_scenarios();
const Scenario* scenario_named(const char* name);

// The outcome of one run of a scenario.
struct RunResult {
    int frames = 0;        // frames run until the script's exit (or the limit)
    bool exited = false;   // the script reached its EXIT
    int exit_code = -1;
    std::uint64_t screen_hash = 0;   // the last frame's picture
    std::uint64_t state_hash = 0;    // the whole machine after the last frame
    std::uint64_t frame_hash = 0;    // every fourth frame's picture, chained
};

// Plays `s` from reset. With `state_path`, the machine state is saved after frame
// `save_at` (`load` false) or loaded there in place of the state the run reached (`load`
// true) before the run goes on. `evidence_dir` takes the script file and the runtime's
// evidence files.
RunResult scenario_play(const Scenario& s, const char* evidence_dir, int save_at = -1,
                        const char* state_path = nullptr, bool load = false);

}   // namespace cart
