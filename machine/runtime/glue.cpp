// glue.cpp — the game fiber, slices, the wait for the V-interrupt, watchdogs, the
// stack check, the save-state glue block and the per-frame logs.
#include "glue.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bus.h"
#include "bytes.h"
#include "dispatch.h"
#include "exit_code.h"
#include "game_log.h"
#include "m68k_memory.h"

GlueCrashHook glue_crash_hook = glue_crash_report_default;
void (*glue_fatal_exit_hook)() = nullptr;

void glue_fatal_save() {
    // Run once: a fault inside the hook itself must still end the process.
    void (*hook)() = glue_fatal_exit_hook;
    glue_fatal_exit_hook = nullptr;
    if (hook) hook();
}

void glue_fatal_report(const char* reason, std::uint32_t addr, int is_write) {
    std::fflush(stdout);
    // The save RAM reaches the disk before any report is written: a report's file may fail
    // or be slow, the save must not wait for it.
    glue_fatal_save();
    std::fflush(stdout);
    (glue_crash_hook ? glue_crash_hook : glue_crash_report_default)(reason, &m68k, addr, is_write,
                                                                    glue.frame_counter);
    std::fflush(stderr);
}

void glue_fatal_exit(ExitCode code) {
    std::fflush(stderr);
    glue_fatal_save();
    std::fflush(stdout);
    std::exit(code);
}
std::uint32_t glue_slice_end_cycle = 0;

namespace {

// The console before it installs itself: no sound CPU, no interrupt service.
const std::uint8_t no_z80_ram[8192] = {};
GlueZ80View no_z80_view() {
    return GlueZ80View{no_z80_ram, 0, 0, 0, 0};
}
void no_irq_service(int) {}

}   // namespace

constinit GlueConsole glue_console{no_z80_view, no_irq_service};

void glue_set_console(const GlueConsole& console) {
    glue_console = console;
}

namespace {

[[noreturn]] void glue_crash(const char* reason, std::uint32_t addr, int is_write) {
    glue_fatal_report(reason, addr, is_write);
    glue_fatal_exit(exit_code_runtime_fault);
}

// The Z80 side of the instruction watchdog's diagnosis, with the game's sound-driver bytes
// labelled by their work-RAM offsets.
void print_own_diag() {
    const GlueZ80View view = glue_console.z80_view();
    const GlueZ80View* bus = &view;
    const std::uint16_t zpc = bus->pc;
    int nonzero = 0;
    for (int i = 0; i < 8192; ++i) nonzero += bus->z80_ram[i] != 0;
    const std::uint32_t sound = game_spec_log_addrs().sound_byte;
    const std::uint32_t pair = game_spec_log_addrs().sound_pair;
    std::fprintf(stderr,
                 "[OWN-DIAG] cpuPC=$%06X z80pc=$%04X z80_run=%d busreq=%d reset_off=%d bank=$%03X "
                 "nz_z80ram=%d ram_%04X=$%02X ram_%04X=$%02X%02X\n",
                 m68k.pc & 0xFFFFFFu, zpc, (bus->z80_reset_off == 1 && bus->busreq == 0) ? 1 : 0,
                 bus->busreq, bus->z80_reset_off, bus->bank & 0x1FFu, nonzero, sound & 0xFFFFu,
                 game_log_byte(sound), pair & 0xFFFFu, game_log_byte(pair),
                 game_log_byte(game_log_second_byte(pair)));
    std::fprintf(stderr, "[OWN-DIAG] z80_ram[0..0x1F]:");
    for (int i = 0; i < 32; ++i) std::fprintf(stderr, " %02X", bus->z80_ram[i]);
    std::fprintf(stderr, "  | around z80pc[$%04X-8..+8]:", zpc);
    for (int a = zpc - 8; a <= zpc + 8; ++a)
        if (a >= 0 && a < 0x2000) std::fprintf(stderr, " %02X", bus->z80_ram[a]);
    std::fprintf(stderr, "\n");
}

void instruction_watchdog() {
    if (glue.insn_count - glue.insn_at_switch >= glue_insn_watchdog) glue_insn_watchdog_fire();
}

}   // namespace

void glue_insn_watchdog_fire() {
    const std::uint64_t run = glue.insn_count - glue.insn_at_switch;
    char text[128];
    std::snprintf(text, sizeof text, "instruction watchdog: %llu native insns without yielding",
                  static_cast<unsigned long long>(run));
    print_own_diag();
    glue_fatal_report(text, 0, 0);
    bus_ring_dump();
    glue_fatal_exit(exit_code_runtime_fault);
}

namespace {

void frame_rule() {
    if (glue.cycle_acc < glue.budget) glue.cycle_acc = glue.budget;
    instruction_watchdog();
    if (glue_game_in_slice() && glue.cycle_acc >= glue_frame_yield_threshold) glue_budget_check();
    glue.frame_rule_done = 1;
}

[[noreturn]] void park() {
    for (;;) fiber_switch(glue.main_fiber);
}

}   // namespace

// ---- Crash reports ------------------------------------------------------------------------

void glue_crash_report_default(const char* reason, const M68kState* regs, std::uint32_t addr,
                               int is_write, std::uint64_t frame) {
    std::fprintf(stderr, "\nCRASH frame=%llu reason: %s\n  Last access: %s $%06X\n",
                 static_cast<unsigned long long>(frame), reason ? reason : "(unspecified)",
                 is_write ? "WRITE" : "READ", addr & 0xFFFFFFu);
    if (regs) {
        for (int i = 0; i < 8; ++i)
            std::fprintf(stderr, "  D%d=$%08X A%d=$%08X\n", i, regs->d[i], i, regs->a[i]);
        std::fprintf(stderr, "  SR=$%04X PC=$%06X\n", regs->sr, regs->pc & 0xFFFFFFu);
    }
    std::fflush(stderr);
}

void glue_bus_watchdog_fire(std::uint32_t addr, int is_write) {
    char text[96];
    std::snprintf(text, sizeof text, "watchdog: %u bus accesses without yield", glue_bus_watchdog);
    glue_fatal_report(text, addr, is_write);
    bus_ring_dump();
    glue_fatal_exit(exit_code_runtime_fault);
}

// ---- Stack check --------------------------------------------------------------------------

void glue_stack_check(const char* reason) {
    if (!glue.stack_base || fiber_current() != glue.game_fiber || !glue.game_fiber) return;
    volatile char probe = 0;
    const auto base = reinterpret_cast<std::uintptr_t>(glue.stack_base);
    const auto here = reinterpret_cast<std::uintptr_t>(&probe);
    const std::size_t used = base > here ? base - here : here - base;
    if (used < glue.stack_logged + glue_stack_report_step && used < glue_stack_limit) return;
    std::fprintf(stderr, "[STACK] reason=%s used=%zu frame=%llu a7=%06X vblank_service=%d\n",
                 reason, used, static_cast<unsigned long long>(glue.frame_counter),
                 m68k.a[7] & 0xFFFFFFu, glue.in_service);
    glue.stack_logged = used;
    if (used >= glue_stack_limit) {
        char text[128];
        std::snprintf(text, sizeof text, "game fiber stack runaway: %zu bytes used at %s", used,
                      reason);
        glue_crash(text, 0, 0);
    }
}

// ---- Fibers --------------------------------------------------------------------------------

void runtime_init(const std::uint8_t* rom, std::size_t len) {
    evidence_write_toml("dispatch_misses.toml", "dispatch_miss", nullptr, 0);
    evidence_write_toml("floor_coverage.toml", "tier3_floor", nullptr, 0);
    {
        char path[4096];
        platform_exe_dir(path, sizeof path - 32);
        std::strcat(path, "interp_fallbacks.log");
        std::remove(path);
    }
    if (rom && len) {
        const std::size_t n = len < m68k_rom_image_capacity ? len : m68k_rom_image_capacity;
        std::memcpy(m68k_rom_image, rom, n);
        // Most cartridges are smaller than the image's 4 MiB: its tail is cleared without
        // being written, so that it does not become the program's memory.
        platform_zero_memory(m68k_rom_image + n, m68k_rom_image_capacity - n);
        m68k_rom_size = static_cast<std::uint32_t>(n);
    }
    glue.main_fiber = fiber_convert_thread();
    if (!glue.main_fiber) {
        std::fprintf(stderr, "glue: fiber_convert_thread failed\n");
        return;
    }
    if (glue_create_game_fiber(0))
        std::fprintf(stderr, "[fiber] game stack reserve=%u commit=%u bytes\n",
                     static_cast<unsigned>(glue_stack_reserve),
                     static_cast<unsigned>(glue_stack_commit));
}

int glue_create_game_fiber(std::uint32_t addr) {
    glue.resume_addr = addr & 0xFFFFFFu;
    glue.game_fiber =
        fiber_create(glue_stack_commit, glue_stack_reserve, glue_game_fiber_main, nullptr);
    if (!glue.game_fiber) {
        std::fprintf(stderr, "glue: fiber_create failed\n");
        glue.resume_addr = 0;
        glue.fiber_ok = 0;
        return 0;
    }
    glue.fiber_ok = 1;
    return 1;
}

void glue_game_fiber_main(void*) {
    volatile char base = 0;
    glue.stack_base = const_cast<const char*>(&base);
    glue.stack_logged = 0;
    if (glue.resume_addr != 0) {
        const std::uint32_t resume = glue.resume_addr;
        glue.resume_addr = 0;
        m68k.a[7] = game_spec->stack_top;
        // The forced-interpreter mode stays interpreted across a state load: the resume
        // routine runs on the interpreter too, never on translated code.
        if (force_interp_enabled()) {
            std::fprintf(stderr, "[FORCE_INTERP] resuming at $%06X\n", resume & 0xFFFFFFu);
            force_interp_run(resume);
        }
        call_by_address(resume);
        const std::uint32_t dispatcher = game_spec->dispatcher_addr;
        if (dispatcher != 0) {
            std::fprintf(
                stderr, "[GAME] %s resume loop returned at $%06X; continuing at dispatcher $%06X\n",
                game_spec_short_id(), resume, dispatcher & 0xFFFFFFu);
            call_by_address(dispatcher);
        }
        std::fprintf(stderr, "[GAME] %s resume/dispatch returned unexpectedly!\n",
                     game_spec_short_id());
        park();
    }
    m68k.sr = 0x2700;
    m68k.a[7] = load_be32(m68k_rom_image);
    if (force_interp_enabled()) {
        const std::uint32_t pc = bus_read32(4) & 0xFFFFFFu;
        std::fprintf(stderr, "[FORCE_INTERP] driving from reset PC $%06X\n", pc);
        force_interp_run(pc);
    } else if (game_spec->reset_entry) {
        game_spec->reset_entry();
        std::fprintf(stderr, "[GAME] %s entry point returned unexpectedly!\n",
                     game_spec_short_id());
    }
    park();
}

void glue_reset() {
    glue = GlueState{};
    glue.unwind_active = &glue.unwind_main;
}

void glue_restart_game_fiber(std::uint32_t addr) {
    if (!glue.main_fiber) return;
    if (fiber_current() != glue.main_fiber) {
        std::fprintf(stderr, "glue: game fiber restart refused off the main fiber\n");
        return;
    }
    fiber_delete(glue.game_fiber);
    glue.game_fiber = nullptr;
    glue.cycle_acc = 0;
    glue.frame_cycles = 0;
    glue.fiber_ok = 0;
    *glue.unwind_active = 0;
    glue.waiting = 0;
    glue.in_slice = 0;
    glue.slice_left = 0;
    glue.irq_debt = 0;
    glue.handler_time = 0;
    glue.handler_mask = 0;
    glue.bus_since_yield = 0;
    glue.frame_rule_done = 0;
    glue.stack_base = nullptr;
    glue.stack_logged = 0;
    // The old fiber's call chain is gone with its stack: no balance, no unwind in
    // progress, no handler on it, no interrupt handed to it, no dispatch frame.
    glue.unwind_balance = 0;
    glue.unwind_main = 0;
    glue.unwind_irq = 0;
    glue.unwind_active = &glue.unwind_main;
    glue.in_fiber_service = 0;
    glue.deferred_irq = 0;
    glue.dispatch_frame = nullptr;
    if (glue_create_game_fiber(addr))
        std::fprintf(stderr, "[fiber] restarted game fiber at $%06X\n", addr & 0xFFFFFFu);
}

void glue_shutdown() {
    if (glue.game_fiber && fiber_current() != glue.game_fiber) {
        fiber_delete(glue.game_fiber);
        glue.game_fiber = nullptr;
    }
    if (glue.main_fiber) fiber_convert_to_thread();
    glue.main_fiber = nullptr;
    glue.fiber_ok = 0;
}

// ---- Slices --------------------------------------------------------------------------------

void glue_run_slice(std::uint32_t n) {
    // A handler served on the main fiber ran whole before this line; on the console it
    // would still be running, its mask raised. The line's cycles pass for that handler's
    // time whether or not the game runs, and the mask falls once it has passed.
    if (glue.handler_time > n) {
        glue.handler_time -= n;
    } else {
        glue.handler_time = 0;
        glue.handler_mask = 0;
    }
    if (!glue.fiber_ok || !glue.game_fiber || glue.waiting) return;
    // The game's own cycles start where the handler's end: its slices pay the debt first.
    if (glue.irq_debt >= n) {
        glue.irq_debt -= n;
        return;
    }
    n -= glue.irq_debt;
    glue.irq_debt = 0;
    glue.slice_mark = glue.frame_cycles;
    glue.slice_left = static_cast<std::int32_t>(n);
    glue_slice_end_cycle = glue.slice_mark + n;
    glue.insn_at_switch = glue.insn_count;
    glue.in_slice = 1;
    bus_watch_begin_slice();
    fiber_switch(glue.game_fiber);
    bus_watch_end_slice();
    glue.insn_at_switch = glue.insn_count;
    glue.in_slice = 0;
}

void glue_slice_end() {
    const std::uint32_t fc = glue.frame_cycles;
    if (fc > glue.slice_mark) glue.slice_left -= static_cast<std::int32_t>(fc - glue.slice_mark);
    glue.slice_mark = fc;
    glue_slice_end_cycle = fc + static_cast<std::uint32_t>(glue.slice_left);
    if (glue.slice_left > 0) return;
    bus_watch_reset();
    glue_yield_slice("cycle-budget");
}

void glue_yield_slice(const char* reason) {
    glue_stack_check(reason);
    fiber_switch(glue.main_fiber);
}

// The game sleeps here until a V-interrupt is served. `waiting` is cleared by the
// main-fiber service of a V-interrupt (service_on_main), or in interleave mode by
// glue_raise_irq, which hands the V-interrupt to this fiber, and by glue_service_irq once
// the handler has run here. The callers lower SR's mask to 3 before the wait (kit's
// wait_for_vint, and force_interp_run at the game's named wait routine), so SR does not
// hold the request; the next V-blank's request is then served unless a level-6 handler's
// time still runs or the VDP's enable bit is clear, and the wait lasts until it is let
// through, as the console's 68000 waits in its loop.
void glue_wait_for_vint() {
    if (glue.in_service || glue.in_fiber_service) return;
    bus_watch_reset();
    if (glue.yield_log) {
        const std::uint32_t counter = bus_read32(game_spec->vint_counter_addr);
        const std::uint8_t routine = bus_read8(game_spec->vint_routine_addr);
        // Capped as the frame log is, so that a long run does not grow it without end; the
        // reads stay, as their bus bookkeeping is part of the run.
        if (glue.frame_counter < glue_framelog_limit)
            std::fprintf(glue.yield_log, "%llu %u %u %u\n",
                         static_cast<unsigned long long>(glue.frame_counter), glue.cycle_acc,
                         counter, routine);
    }
    // 24-bit compare: an A7 loaded from a word is sign-extended ($FFFFFE00 is $FFFE00).
    const std::uint32_t top = game_spec->stack_top;
    if (top != 0 && (m68k.a[7] & 0xFFFFFFu) > (top & 0xFFFFFFu)) m68k.a[7] = top;
    glue.waiting = 1;
    glue_stack_check("WaitForVint");
    fiber_switch(glue.main_fiber);
    while (glue.deferred_irq != 0) {
        const int level = glue.deferred_irq;
        glue.deferred_irq = 0;
        glue_console.serve_irq(level);
    }
    if (!glue.frame_rule_done) frame_rule();
    if (!glue.accurate) glue.cycle_acc = 0;
    if (game_spec->deferred_work_entry && game_spec->deferred_work_addr != 0) {
        if (bus_read16(game_spec->deferred_work_addr) != 0) {
            const M68kState saved = m68k;
            game_spec->deferred_work_entry();
            m68k = saved;
        }
    }
}

void glue_end_frame() {
    if (!glue.frame_rule_done) frame_rule();
    glue.frame_rule_done = 0;
    glue.frame_cycles = 0;
}

void glue_add_cycles(std::uint32_t n) {
    glue.frame_cycles += n;
}

void glue_frame_advance() {
    if (!glue.framelog_step2) {
        glue.framelog_step2 = platform_open_regular_for_writing("framelog_step2.txt", false);
        if (!glue.framelog_step2) {
            ++glue.frame_counter;
            return;
        }
    }
    if (glue.frame_counter < glue_framelog_limit) {
        const std::uint32_t obj = game_spec->player_obj_addr;
        const GameLogAddrs& log = game_spec_log_addrs();
        std::fprintf(glue.framelog_step2,
                     "F%03llu mode=%02X vbl=%02X cnt=%04X scrl=%04X plc=%04X fcnt=%08X "
                     "obj0=%02X/%02X\n",
                     static_cast<unsigned long long>(glue.frame_counter),
                     game_log_ram8(game_spec->game_mode_addr),
                     game_log_ram8(game_spec->vint_routine_addr), game_log_word(log.cnt_word),
                     game_log_word(log.scrl_word), game_log_word(log.plc_word),
                     game_log_ram32(game_spec->vint_counter_addr), game_log_ram8(obj),
                     game_log_ram8(obj + 1));
        // Written out line by line: the file is for finding where a run that crashed or was
        // killed had got to, so its last line must be in the file when that happens.
        std::fflush(glue.framelog_step2);
    }
    ++glue.frame_counter;
}

// ---- Save states ----------------------------------------------------------------------------

int glue_state_write(std::FILE* file) {
    std::uint8_t block[glue_state_block_size];
    static_assert(sizeof(M68kState) == 76);
    std::memcpy(block, &m68k, sizeof(M68kState));
    store_le32(block + 76, static_cast<std::uint32_t>(glue.frame_counter));
    store_le32(block + 80, static_cast<std::uint32_t>(glue.frame_counter >> 32));
    store_le32(block + 84, glue.cycle_acc);
    store_le32(block + 88, glue.budget);
    block[92] = glue.pending_vint ? 1 : 0;
    return file && std::fwrite(block, 1, sizeof block, file) == sizeof block ? 1 : 0;
}

int glue_state_read(std::FILE* file) {
    std::uint8_t block[glue_state_block_size];
    if (!file || std::fread(block, 1, sizeof block, file) != sizeof block) return 0;
    // What the running program never produces is refused before anything is taken: status
    // bits the 68000 does not have, a budget other than the one fixed budget.
    M68kState regs;
    std::memcpy(&regs, block, sizeof regs);
    const char* problem = nullptr;
    if (regs.sr & ~m68k_sr_valid)
        problem = "status register has bits the 68000 does not have";
    else if (load_le32(block + 88) != GlueState{}.budget)
        problem = "frame budget is not the fixed budget";
    if (problem) {
        std::fprintf(stderr, "[LOAD] glue block refused: %s\n", problem);
        return 0;
    }
    std::memcpy(&m68k, block, sizeof(M68kState));
    glue.frame_counter = load_le32(block + 76) | static_cast<std::uint64_t>(load_le32(block + 80))
                                                     << 32;
    glue.cycle_acc = load_le32(block + 84);
    glue.budget = load_le32(block + 88);
    glue.pending_vint = block[92] != 0 ? 1 : 0;
    return 1;
}
