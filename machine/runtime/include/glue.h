// glue.h — the game fiber, the slice scheduler and the instruction accounting.
//
// The translated game is written as the 68000 program was: an endless main loop that
// waits for the V-interrupt once per frame. It runs on a second fiber of the one OS thread
// (the game fiber); the machine frame, on the main fiber, resumes it for a slice of 68000
// cycles on every line (glue_run_slice), less what a handler served on the main fiber
// still owes (machine.h). It gives control back when its slice is spent (glue_budget_check,
// run at every bus access), when it polls hardware in a tight loop (bus.h), and when it
// waits for the V-interrupt (glue_wait_for_vint), a wait a held request can prolong.
//
// State: the GlueState `glue` (glue_state.h). Save states carry the 93-byte glue block
//        of glue_state_write / glue_state_read.
// Accounting: glue_account(cost) after every 68000 instruction (kit.h does it for
//        translated code; the interpreter does the same to the counters and budget
//        hook the runtime attaches to it, runtime.cpp).
// Watchdogs: 20,000,000 instructions or 10,000,000 bus accesses of the game fiber
//        without giving control back, or 28 MiB of its native stack, end the program
//        with a crash report (glue_crash_hook) and exit code 2.
// Logs: "yield_log_native.log" (opened by the host into glue.yield_log) gets a line per
//        wait and "framelog_step2.txt" a line per frame, both for the first 10,000 frames.
// Console: interrupt service and the machine frame live in the console (machine.h),
//        which installs the two things the game fiber needs of it (glue_set_console).
// Not here: misses and the interpreter (dispatch_miss.cpp, force_interp.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "exit_code.h"
#include "game_spec.h"
#include "glue_state.h"
#include "m68k.h"
#include "platform.h"

// ---- Constants -------------------------------------------------------------------------

inline constexpr std::size_t glue_stack_commit = 1048576;     // 1 MiB
inline constexpr std::size_t glue_stack_reserve = 33554432;   // 32 MiB
inline constexpr std::uint32_t glue_slice_cycles = 488;
inline constexpr std::uint32_t glue_frame_yield_threshold = 255712;   // 524 x 488
inline constexpr std::size_t glue_stack_report_step = 1048576;
inline constexpr std::size_t glue_stack_limit = 29360128;   // 28 MiB
inline constexpr std::uint64_t glue_insn_watchdog = 20000000;
inline constexpr std::uint32_t glue_bus_watchdog = 10000000;
inline constexpr std::uint64_t glue_framelog_limit = 10000;
inline constexpr std::size_t glue_state_block_size = 93;

// ---- Fibers (thin wrappers of the platform's fibers) -----------------------------------

using FiberHandle = PlatformFiber*;
using FiberStart = void (*)(void* parameter);

inline FiberHandle fiber_convert_thread() {
    return platform_fiber_convert_thread();
}
inline FiberHandle fiber_create(std::size_t commit, std::size_t reserve, FiberStart start,
                                void* parameter) {
    return platform_fiber_create(commit, reserve, start, parameter);
}
inline FiberHandle fiber_current() {
    return platform_fiber_current();
}
inline void fiber_delete(FiberHandle fiber) {
    platform_fiber_delete(fiber);
}
inline void fiber_convert_to_thread() {
    platform_fiber_convert_to_thread();
}
inline void fiber_switch(FiberHandle fiber) {
    platform_fiber_switch(fiber);
}

// ---- Start-up, shutdown, restart -------------------------------------------------------

// Evidence files, the ROM image (min(len, 4 MiB) bytes of rom), the main fiber and a
// game fiber that will cold-start at GameSpec.reset_entry on the first slice.
void runtime_init(const std::uint8_t* rom, std::size_t len);
// A game fiber that starts at `addr` (0 = cold start); 1 on success.
int glue_create_game_fiber(std::uint32_t addr);
// The game fiber's start function.
void glue_game_fiber_main(void* parameter);
// Puts the whole record back as it starts, with unwind_active pointing at the record's
// own unwind_main (a copy of a fresh GlueState would point into the copied temporary).
// Nothing else is touched: an existing fiber is the caller's to delete first.
void glue_reset();
// Replaces the game fiber by one that resumes at `addr` (after a save state is loaded).
void glue_restart_game_fiber(std::uint32_t addr);
void glue_shutdown();

// ---- Slices and the frame ---------------------------------------------------------------

// Runs the game fiber for up to `cycles` 68000 cycles (less the interrupt debt); the
// cycles also pass for a handler's time (handler_time), whether or not the game runs.
void glue_run_slice(std::uint32_t cycles);
// The slice test's yield: stack check with `reason`, then back to the main fiber.
void glue_yield_slice(const char* reason);
// The slice test shared by every yield point: gives control back to the main fiber
// when the game fiber's slice is spent.
inline void glue_budget_check();
// Its slow part: brings slice_left up to date and ends the slice when it is spent.
void glue_slice_end();
// Called by translated code when cycle_acc has reached budget (inline below): the
// instruction watchdog, then the slice test once the frame is past 255,712 cycles.
inline void glue_on_budget();
// The instruction watchdog's fault: diagnosis, crash report, bus ring, exit code 2.
[[noreturn]] void glue_insn_watchdog_fire();
// The game's wait-for-V-interrupt routine, whole: until a V-interrupt is served (glue.cpp).
void glue_wait_for_vint();
// End-of-frame bookkeeping, after every machine frame (after glue_frame_advance).
void glue_end_frame();
// The framelog line of this frame; advances frame_counter.
void glue_frame_advance();
// frame_cycles += n (VDP DMA stalls).
void glue_add_cycles(std::uint32_t n);

// The accounting of one 68000 instruction of `cycles` cycles, after its effect.
inline void glue_account(std::uint32_t cycles) {
    ++glue.insn_count;
    glue.cycle_acc += cycles;
    glue.frame_cycles += cycles;
    if (glue.cycle_acc >= glue.budget) [[unlikely]]
        glue_on_budget();
}

// The scene renderer's hook at a hook point of a routine: non-zero means the routine
// returns at once (the hook has produced its result). Not charged.
inline int glue_scene_hook(std::uint32_t point) {
    return game_spec->scene_hook ? game_spec->scene_hook(point) : 0;
}

// ---- Watchdogs, stack check, crash reports -----------------------------------------------

// Reports the native stack use of the game fiber when it has grown by another MiB, and
// stops the program at 28 MiB. Only on the game fiber.
void glue_stack_check(const char* reason);
// The bus watchdog's fault: crash report, bus ring, exit code 2.
[[noreturn]] void glue_bus_watchdog_fire(std::uint32_t addr, int is_write);

// The crash report of a fatal fault (set by the host); the default prints the reason,
// the last access and the registers to stderr. The runtime exits with code 2 after it.
using GlueCrashHook = void (*)(const char* reason, const M68kState* regs, std::uint32_t addr,
                               int is_write, std::uint64_t frame);
extern GlueCrashHook glue_crash_hook;
void glue_crash_report_default(const char* reason, const M68kState* regs, std::uint32_t addr,
                               int is_write, std::uint64_t frame);

// Every fatal fault ends through these two. glue_fatal_report flushes stdout, runs
// glue_fatal_save and writes the crash report (glue_crash_hook, or the default);
// glue_fatal_exit flushes stderr, runs glue_fatal_save (nothing when it already ran) and
// exits with `code`. glue_fatal_save runs glue_fatal_exit_hook once (set by the host: what
// must reach the disk, the save RAM, before the process ends), so the save is written
// before any report.
void glue_fatal_report(const char* reason, std::uint32_t addr, int is_write);
[[noreturn]] void glue_fatal_exit(ExitCode code);
void glue_fatal_save();
extern void (*glue_fatal_exit_hook)();

// ---- The console's part -------------------------------------------------------------------

// What the instruction watchdog's diagnosis shows of the sound CPU and its bus.
struct GlueZ80View {
    const std::uint8_t* z80_ram;   // its 8 KiB of RAM
    std::uint16_t pc;
    std::uint8_t busreq;          // 1 = the 68000 holds the Z80 bus
    std::uint8_t z80_reset_off;   // 1 = reset line released
    std::uint32_t bank;           // the Z80's bank register
};

// Installed by the console when the program starts. Until then there is no sound CPU
// to show (a view of zeros) and an interrupt handed to the game fiber is dropped.
struct GlueConsole {
    GlueZ80View (*z80_view)();
    // Serves an interrupt handed to the game fiber while it waited (interleave mode).
    void (*serve_irq)(int level);
};
extern GlueConsole glue_console;
void glue_set_console(const GlueConsole& console);

// ---- Save states ------------------------------------------------------------------------

// The 93-byte glue block: M68kState, frame_counter, cycle_acc, budget, pending_vint.
// Each returns 1 when the whole block was written / read; a short read changes nothing.
int glue_state_write(std::FILE* file);
int glue_state_read(std::FILE* file);

// ---- Forced-interpreter mode (force_interp.cpp) -------------------------------------------

int force_interp_enabled();
void force_interp_run(std::uint32_t pc);   // never returns

// ---- Inline parts --------------------------------------------------------------------------

// True when the game fiber is running a slice (and no handler runs on the main fiber).
inline bool glue_game_in_slice() {
    return (glue.in_slice == 1) & (glue.in_service == 0);
}

// The slice test for a caller that knows the game fiber is in a slice. slice_left is
// brought up to date (and the slice ended) only once the cycles charged since
// slice_mark reach it: until then the pair (slice_mark, slice_left) names the same end
// of the slice, kept as glue_slice_end_cycle = slice_mark + slice_left, and
// frame_cycles never goes back inside a slice.
extern std::uint32_t glue_slice_end_cycle;

inline void glue_slice_test() {
    if (static_cast<std::int32_t>(glue.frame_cycles - glue_slice_end_cycle) < 0) [[likely]]
        return;
    glue_slice_end();
}

inline void glue_budget_check() {
    if (glue_game_in_slice()) glue_slice_test();
}

inline void glue_on_budget() {
    if (glue.insn_count - glue.insn_at_switch >= glue_insn_watchdog) [[unlikely]]
        glue_insn_watchdog_fire();
    if (glue_game_in_slice() && glue.cycle_acc >= glue_frame_yield_threshold) glue_slice_test();
}
