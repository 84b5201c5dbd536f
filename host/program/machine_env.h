// machine_env.h — the machine's settings from the environment, read once at start-up.
//
// Variables (see the README's list): CORVANE_FLOOR (first character 1, Y, y, O or o: the
// floor on; any other value: off; unset: the game's default), CORVANE_FORCE_INTERP,
// CORVANE_COSIM_WAITVBL_PC (hexadecimal, masked to 24 bits), CORVANE_STRICT_JSR_STACK
// (counts when present, whatever its value), CORVANE_VDP_BASELINE (counts when present),
// CORVANE_AUDIO_WRITEDUMP and CORVANE_AUDIO_APPLIEDDUMP (file paths),
// CORVANE_MIXER_NO_SPREAD / _NO_PAIRGUARD / _NO_LEFTOVER / _NO_CLAMP,
// CORVANE_AUDIO_SHADOW, CORVANE_FM_LADDER (counts only when exactly "off") and
// CORVANE_INTERLEAVE_IRQ. The others count when present, non-empty and not starting
// with '0'.
#pragma once

#include "machine_settings.h"

// Returns a variable's value, null when it is not set.
using EnvLookup = const char* (*)(const char* name, void* ctx);

// Fills `out` from the variables `lookup` finds; the texts it keeps point into what
// `lookup` returned, which must outlive the settings.
void machine_env_read(MachineSettings* out, EnvLookup lookup, void* ctx);

// machine_env_read on the process environment.
void machine_env_read_process(MachineSettings* out);
