// machine_settings.cpp — the settings record handed to each part of the machine.
#include "machine_settings.h"

#include "dispatch.h"
#include "fm_shadow.h"
#include "force_interp.h"
#include "kit.h"
#include "machine.h"
#include "vdp.h"

// Hands one settings record out to the parts that act on it, through their setters and the
// irq_interleave global. Each call sets every option, so changing one means passing the others
// again; force_interp and interleave_irq become 1 or 0.
void machine_apply_settings(const MachineSettings& settings) {
    dispatch_set_floor(settings.floor, settings.floor_text);
    force_interp_set_enabled(settings.force_interp ? 1 : 0);
    force_interp_set_wait_routine(settings.wait_routine_pc);
    kit_set_strict_jsr_stack(settings.strict_jsr_stack);
    vdp_render_set_baseline(settings.vdp_baseline);
    audio_set_write_dump(settings.audio_write_dump);
    mixer_set_diagnostics(settings.mixer, settings.audio_applied_dump);
    fm_shadow_set_options(settings.fm_shadow, settings.fm_ladder_free);
    irq_interleave = settings.interleave_irq ? 1 : 0;
}
