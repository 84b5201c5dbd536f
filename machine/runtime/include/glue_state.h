// glue_state.h — the scheduler, fiber and accounting state shared by translated code,
// the fallback interpreter, interrupt service and the machine frame.
//
// Save states carry the fields marked "saved" (with the register record) in the glue
// block of glue_state_write / glue_state_read; the others are rebuilt at run time.
// glue_reset() puts the record back as it starts, unwind_active included.
#pragma once

#include <cstdint>
#include <cstdio>

struct DispatchFrame;
struct PlatformFiber;

struct GlueState {
    // Instruction accounting, updated by every translated or interpreted instruction.
    // budget lies between the two cycle counters: side by side, the compiler pairs their
    // adds in glue_account into one vector add and store, which makes every instruction's
    // accounting more than twice as slow as the two plain adds.
    std::uint64_t insn_count = 0;     // 68000 instructions executed since start or glue_reset
    std::uint32_t cycle_acc = 0;      // cycles of this game frame as the budget sees them; saved
    std::uint32_t budget = 109312;    // 224 lines x 488 cycles; saved
    std::uint32_t frame_cycles = 0;   // cycles of the current machine frame (slices, chip stamps)
    // Return unwinding through popped return addresses.
    std::int32_t unwind_balance = 0;   // stack slots the running routine popped more than it pushed
    std::int32_t unwind_main = 0;      // callers the game's code must still return past
    std::int32_t unwind_irq = 0;       // the same for the interrupt handler that runs
    std::int32_t* unwind_active = &unwind_main;   // the counter of the code that runs now
    DispatchFrame* dispatch_frame = nullptr;      // innermost dispatch frame, null outside all

    // Fibers and slices.
    PlatformFiber* main_fiber = nullptr;   // the OS thread as a fiber: machine frame, handlers
    PlatformFiber* game_fiber = nullptr;   // the translated game's main loop
    std::int32_t fiber_ok = 0;             // 1 while the game fiber exists and may be resumed
    std::uint32_t resume_addr = 0;         // where a new game fiber starts; 0 = cold start
    const void* stack_base = nullptr;      // the game fiber's native stack at its start
    std::uint64_t stack_logged = 0;        // native stack use last reported by the stack check
    std::int32_t in_slice = 0;             // 1 while the game fiber runs a slice
    std::int32_t in_service = 0;    // 1 while a handler runs on the main fiber; beside in_slice:
                                    // the bus tests both at once
    std::int32_t slice_left = 0;    // cycles left in the slice as of slice_mark; glue.cpp keeps
                                    // glue_slice_end_cycle with it
    std::uint32_t slice_mark = 0;   // frame_cycles when slice_left was last brought up to date
    std::int32_t waiting = 0;       // 1 while the game waits for the V-interrupt
    std::uint32_t irq_debt = 0;     // cycles of main-fiber handlers that later slices pay
    // A main-fiber handler's time as it runs on over the following lines: irq_debt's
    // cycles, but paid by every line, also while the game waits. While it runs,
    // interrupt requests see handler_mask, the mask that handler runs with.
    std::uint32_t handler_time = 0;
    std::int32_t handler_mask = 0;
    std::int32_t in_fiber_service = 0;     // 1 while the game fiber serves an interrupt itself
    std::int32_t pending_vint = 0;         // 1 = a V-interrupt held (masked, or mid-slice); saved
    std::int32_t deferred_irq = 0;         // level handed to the waiting game fiber; 0 = none
    std::int32_t frame_rule_done = 0;      // 1 once this frame's end-of-frame rule has run
    std::int32_t accurate = 0;             // 1 keeps cycle_acc across the wait (else it restarts)
    std::uint32_t bus_since_yield = 0;     // game-fiber bus accesses since its last yield
    std::uint64_t insn_at_switch = 0;      // insn_count at the last fiber switch (watchdog)
    std::uint64_t frame_counter = 0;       // frames since start (framelog, crash reports); saved
    std::FILE* yield_log = nullptr;        // "yield_log_native.log", opened by the host; or null
    std::FILE* framelog_step2 = nullptr;   // "framelog_step2.txt", opened on the first frame
};

extern GlueState glue;
