// irq.cpp — interrupt raising, pending V-interrupts and handler service.
#include <cstdlib>
#include <cstring>

#include "bytes.h"
#include "game_spec.h"
#include "glue.h"
#include "glue_state.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"

std::int32_t irq_stamp_correction = 0;
std::int32_t irq_interleave = 0;

namespace {

inline unsigned sr_mask() {
    return (m68k.sr >> 8) & 7;
}

// The mask an interrupt request meets. A handler on the main fiber runs at once and its
// cycles are taken from the following lines; on the console the 68000 runs that handler
// with the mask raised to its level all that time, so while its time still runs (a
// sound request that waits in the V-interrupt handler for over a hundred frames) a
// further request meets that mask instead of being served inside the handler's time: a
// V-interrupt waits as pending_vint, as it waits there, and an H-interrupt is dropped,
// which is this model's rule (glue_raise_irq).
inline unsigned request_mask() {
    const unsigned sr = sr_mask();
    const unsigned handler = static_cast<unsigned>(glue.handler_mask);
    return glue.handler_time != 0 && handler > sr ? handler : sr;
}

// Everything a handler must leave as it found it.
struct SavedContext {
    M68kState regs;
    std::int32_t unwind_balance;
    // The return-unwind state of the interrupted code. A routine on the suspended game
    // fiber may have stored a positive balance into its counter and then given control
    // back while charging its cycles; that unwind must still happen when it resumes.
    std::int32_t* unwind_active;
    std::int32_t unwind_main;
    std::int32_t unwind_irq;
    std::uint8_t ram[irq_ram_window];
    std::uint32_t window_low;   // work-RAM offset of the first saved byte
    bool window;
};

void save_context(SavedContext& s) {
    s.regs = m68k;
    s.unwind_balance = glue.unwind_balance;
    glue.unwind_balance = 0;
    s.unwind_active = glue.unwind_active;
    s.unwind_main = glue.unwind_main;
    s.unwind_irq = glue.unwind_irq;
    const std::uint32_t top = game_spec->irq_stack_top;
    s.window = top != 0;
    if (s.window) {
        s.window_low = (top - irq_ram_window) & 0xFFFF;
        for (std::uint32_t i = 0; i < irq_ram_window; ++i)
            s.ram[i] = m68k_work_ram[(s.window_low + i) & 0xFFFF];
        m68k.a[7] = top & 0xFFFFFF;
    }
}

// The handler counts its own returns in unwind_irq; its RTE sets it to 1.
void enter_handler_unwind() {
    glue.unwind_active = &glue.unwind_irq;
    glue.unwind_irq = 0;
}

void restore_unwind(const SavedContext& s) {
    glue.unwind_main = s.unwind_main;
    glue.unwind_irq = s.unwind_irq;
    glue.unwind_active = s.unwind_active ? s.unwind_active : &glue.unwind_main;
}

void restore_context(const SavedContext& s) {
    if (s.window)
        for (std::uint32_t i = 0; i < irq_ram_window; ++i)
            m68k_work_ram[(s.window_low + i) & 0xFFFF] = s.ram[i];
    m68k = s.regs;
    glue.unwind_balance = s.unwind_balance;
}

inline std::uint32_t rom_vector(std::uint32_t offset) {
    return load_be32(m68k_rom_image + offset) & 0xFFFFFF;
}

// Runs the handler of `level`: the translated entry, or in forced-interpreter mode the
// interpreter from the vector until RTE.
void run_handler(int level) {
    if (force_interp_enabled()) {
        m68k_interp_run_until_rte(rom_vector(level == 6 ? 0x78 : 0x70));
        return;
    }
    void (*entry)() = level == 6 ? game_spec->vint_entry : game_spec->hint_entry;
    if (entry) entry();
}

// Handler on the main fiber; the game fiber is suspended. On the console the 68000 takes
// the interrupt at its next instruction and runs the handler over as many lines as it
// needs, the Z80 and the VDP going on meanwhile. Here the handler runs whole, at the end
// of the line that raised it, and its cycles are paid afterwards: as debt (irq_debt) by
// the game's next slices, which start that much later, and as the handler's time
// (handler_time, with its level in handler_mask), which every following line takes its
// cycles from whether the game runs or waits. Until that time has passed, requests meet
// the handler's mask (request_mask) as they would meet it on the console.
void service_on_main(int level, MachineState* machine) {
    SavedContext s;
    save_context(s);
    glue.in_service = 1;
    const std::int32_t old_correction = irq_stamp_correction;
    irq_stamp_correction = static_cast<std::int32_t>(z80_master_clock() -
                                                     glue.frame_cycles * machine_m68k_cycle_clocks);
    enter_handler_unwind();
    const std::uint8_t old_vblank = machine->vdp.vblank;
    if (level == 6) machine->vdp.vblank = 1;
    const std::uint32_t before = glue.frame_cycles;
    run_handler(level);
    const std::uint32_t spent = glue.frame_cycles - before;
    glue.irq_debt += spent;
    if (spent != 0) {
        glue.handler_time += spent;
        if (level > glue.handler_mask) glue.handler_mask = level;
    }
    irq_stamp_correction = old_correction;
    if (level == 6) machine->vdp.vblank = old_vblank;
    restore_unwind(s);
    glue.in_service = 0;
    restore_context(s);
    if (level == 6) glue.waiting = 0;
}

}   // namespace

void glue_service_vint(MachineState* machine) {
    service_on_main(6, machine);
}

// A request at the end of a line. On the console both requests stay until the 68000's
// mask lets their level through. This model holds only the V-interrupt: one that meets a
// mask of 6 or more (SR's, or that of a level-6 handler whose time still runs,
// request_mask) is held in pending_vint and served by glue_deliver_pending_vint after a
// later slice. It keeps no pending H-interrupt: one that meets a mask of 4 or more (SR's,
// or that of any handler whose time still runs), or comes while a handler runs on the
// game fiber, is dropped. A request the mask lets through is served at once, whole
// (service_on_main); in interleave mode a V-interrupt that finds the game waiting is
// handed to the game fiber instead (glue_service_irq).
void glue_raise_irq(int level, MachineState* machine) {
    if (glue.fiber_ok == 0) return;
    if (glue.in_fiber_service == 1) {
        if (level == 6) glue.pending_vint = 1;
        return;
    }
    if (level == 6) {
        if (request_mask() >= 6) {
            glue.pending_vint = 1;
            return;
        }
        glue.pending_vint = 0;
        if (irq_interleave && glue.waiting) {
            glue.deferred_irq = 6;
            glue.waiting = 0;
            return;
        }
        glue_service_vint(machine);
    } else if (level == 4) {
        if (request_mask() >= 4) return;   // an H-interrupt is never held pending
        service_on_main(4, machine);
    }
}

// Setting the VDP's enable bit released a V-interrupt that V-blanks had requested while
// it was clear (the console keeps that request until the 68000 takes it). The write comes
// in the middle of a slice, so the request waits as pending and is served after the
// slice, when the mask allows.
void glue_request_vint() {
    if (glue.fiber_ok == 0) return;
    glue.pending_vint = 1;
}

// After every slice: a held V-interrupt is served as soon as neither SR's mask nor a
// handler's time holds it (the console's 68000 takes it at the first instruction its mask
// lets it, which can fall inside the line; here it waits for the slice to end).
int glue_deliver_pending_vint(MachineState* machine) {
    if (glue.pending_vint != 1 || glue.fiber_ok != 1 || request_mask() > 5) return 0;
    glue.pending_vint = 0;
    glue_service_vint(machine);
    return 1;
}

// Interleave mode: the handler runs on the game fiber itself, with SR's mask raised to its
// level as the console raises it, and its cycles are charged as the game's own (no debt,
// no handler's time): it takes the place of the wait it interrupted.
void glue_service_irq(int level, MachineState* machine) {
    SavedContext s;
    save_context(s);
    glue.in_fiber_service = 1;
    m68k.sr = static_cast<std::uint16_t>((m68k.sr & ~sr_int_mask) | (level & 7) << 8);
    const std::uint8_t old_vblank = machine->vdp.vblank;
    machine->vdp.vblank = 1;
    enter_handler_unwind();
    run_handler(level == 6 ? 6 : 4);
    restore_unwind(s);
    machine->vdp.vblank = old_vblank;
    restore_context(s);
    glue.in_fiber_service = 0;
    glue.waiting = 0;
}

int glue_pending_vint_get() {
    return glue.pending_vint;
}
