// force_interp.h — the forced-interpreter mode's controls for tests that run a game both
// translated and interpreted (the mode itself: glue.h, force_interp.cpp).
#pragma once

// Overrides CORVANE_FORCE_INTERP for the rest of the process.
void force_interp_set_enabled(int enabled);

// Called before every instruction of force_interp_run, which then runs the instruction at
// m68k.pc (the hook may move it); null = none.
using ForceInterpStepHook = void (*)(void* ctx);
extern ForceInterpStepHook force_interp_step_hook;
extern void* force_interp_step_hook_ctx;
