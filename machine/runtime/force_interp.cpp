// force_interp.cpp — the forced-interpreter mode: the fallback interpreter drives the
// whole game from the reset vector (CORVANE_FORCE_INTERP), one instruction at a time,
// on the game fiber. Interrupt handlers are interpreted by the interrupt service.

#include <cstdio>
#include <cstdlib>

#include "bus.h"
#include "force_interp.h"
#include "glue.h"
#include "m68k.h"

namespace {

int g_enabled = -1;   // -1 until evaluated

std::uint32_t wait_routine_pc() {
    const char* v = std::getenv("CORVANE_COSIM_WAITVBL_PC");
    if (!v || !*v) return 0;
    return static_cast<std::uint32_t>(std::strtoul(v, nullptr, 16)) & 0xFFFFFFu;
}

}   // namespace

ForceInterpStepHook force_interp_step_hook = nullptr;
void* force_interp_step_hook_ctx = nullptr;

void force_interp_set_enabled(int enabled) {
    g_enabled = enabled ? 1 : 0;
}

int force_interp_enabled() {
    if (g_enabled < 0) {
        const char* v = std::getenv("CORVANE_FORCE_INTERP");
        g_enabled = (v && v[0] != '\0' && v[0] != '0') ? 1 : 0;
        if (g_enabled)
            std::fprintf(stderr, "[FORCE_INTERP] enabled — m68k_interp drives the game\n");
    }
    return g_enabled;
}

void force_interp_run(std::uint32_t pc) {
    m68k.pc = pc & 0xFFFFFFu;
    const std::uint32_t wait_pc = wait_routine_pc();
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
