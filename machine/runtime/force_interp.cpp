// force_interp.cpp — the forced-interpreter mode: the fallback interpreter drives the
// whole game from the reset vector (MachineSettings.force_interp), one instruction at a time,
// on the game fiber. Interrupt handlers are interpreted by the interrupt service.

#include <cstdint>
#include <cstdio>

#include "bus.h"
#include "force_interp.h"
#include "glue.h"
#include "m68k.h"

namespace {

int g_enabled = 0;
bool g_announced = false;      // the first query that finds the mode on says so
std::uint32_t g_wait_pc = 0;   // the game's wait-for-V-interrupt routine; 0 = none

}   // namespace

ForceInterpStepHook force_interp_step_hook = nullptr;
void* force_interp_step_hook_ctx = nullptr;

void force_interp_set_enabled(int enabled) {
    g_enabled = enabled ? 1 : 0;
}

void force_interp_set_wait_routine(std::uint32_t pc) {
    g_wait_pc = pc & 0xFFFFFFu;
}

int force_interp_enabled() {
    if (g_enabled && !g_announced) {
        g_announced = true;
        std::fprintf(stderr, "[FORCE_INTERP] enabled — m68k_interp drives the game\n");
    }
    return g_enabled;
}

void force_interp_run(std::uint32_t pc) {
    m68k.pc = pc & 0xFFFFFFu;
    const std::uint32_t wait_pc = g_wait_pc;
    for (;;) {
        // The game's wait-for-V-interrupt routine, when named, is not interpreted: it is
        // the runtime's wait, followed by the routine's RTS.
        while (wait_pc != 0 && (m68k.pc & 0xFFFFFFu) == wait_pc) {
            m68k.sr = 0x2300;
            glue_wait_for_vint();
            m68k.pc = bus_read32(m68k.a[7]) & 0xFFFFFFu;
            m68k.a[7] += 4;
        }
        if (force_interp_step_hook) force_interp_step_hook(force_interp_step_hook_ctx);
        const int status = m68k_interp_step();
        if (status != 0) {
            std::fprintf(stderr,
                         "[FORCE_INTERP] HALT st=%d at PC=$%06X op=$%04X — parking (unimplemented "
                         "instruction: "
                         "complete the interpreter)\n",
                         status, interp_fault_pc & 0xFFFFFFu, interp_fault_opcode);
            for (;;) fiber_switch(glue.main_fiber);
        }
    }
}
