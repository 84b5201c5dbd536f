// machine_settings.h — the machine's run-time switches in one record, handed to the
// machine once at start-up.
//
// The machine reads no environment: the host fills a MachineSettings (from the
// CORVANE_* variables the README lists) and calls machine_apply_settings before the
// machine starts; tests set the fields they need and apply the record in-process.
// A default record is the machine with none of the variables set.
#pragma once

#include <cstdint>

#include "audio.h"

struct MachineSettings {
    // Interpreter floor for addresses without a translated routine: -1 leaves it to
    // GameSpec.floor_default, 0 off, 1 on; floor_text is the text that asked for it,
    // shown in the first miss's "[FLOOR] ... via CORVANE_FLOOR=" line.
    int floor = -1;
    const char* floor_text = nullptr;
    // The fallback interpreter drives the whole game from the reset vector.
    bool force_interp = false;
    // The game's wait-for-V-interrupt routine, served by the runtime's wait in the
    // forced-interpreter mode; 0 = none.
    std::uint32_t wait_routine_pc = 0;
    // A call site whose callee leaves A7 misplaced stops the program (exit code 3).
    bool strict_jsr_stack = false;
    // The VDP renders with its portable kernels even where AVX2 is there.
    bool vdp_baseline = false;
    // Sound diagnostics: the chip-write dump, the applied-write dump (paths; null or
    // empty = none) and the mixer's toggles.
    const char* audio_write_dump = nullptr;
    const char* audio_applied_dump = nullptr;
    MixerToggles mixer;
    // The FM shadow, armed, and its ladder-free (YM3438) model.
    bool fm_shadow = false;
    bool fm_ladder_free = false;
    // A V-interrupt that finds the game waiting is served on the game fiber.
    bool interleave_irq = false;
};

// Hands every field to the part of the machine it sets. The paths and texts are kept,
// not copied. Apply before audio_chips_init (the FM shadow is set up there); the other
// switches take effect at their next use.
void machine_apply_settings(const MachineSettings& settings);
