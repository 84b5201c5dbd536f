// force_interp.h — the forced-interpreter mode's controls for tests that run a game both
// translated and interpreted (the mode itself: glue.h, force_interp.cpp).
#pragma once

#include <cstdint>

// Switches the mode on or off (MachineSettings.force_interp; off by default). The first
// force_interp_enabled that finds it on prints "[FORCE_INTERP] enabled ...".
void force_interp_set_enabled(int enabled);

// The 68000 address of the game's wait-for-V-interrupt routine, which the mode serves with
// the runtime's wait instead of interpreting it (MachineSettings.wait_routine_pc, masked
// to 24 bits); 0 = none, the default.
void force_interp_set_wait_routine(std::uint32_t pc);

// Called before every instruction of force_interp_run, which then runs the instruction at
// m68k.pc (the hook may move it); null = none.
using ForceInterpStepHook = void (*)(void* ctx);
extern ForceInterpStepHook force_interp_step_hook;
extern void* force_interp_step_hook_ctx;
