// irq.h — interrupt raising and service.
//
// The VDP interrupts the 68000 at level 6 once per frame (V-interrupt) and at level 4
// on programmed lines (H-interrupt). The machine frame raises them at the end of a
// line; the handler (GameSpec.vint_entry / hint_entry) then runs at once on the main
// fiber while the game fiber stays suspended where it last gave control back, as if
// the interrupt had arrived at that instruction. Around a handler the register record,
// the stack balance, the return-unwind counters and the 256 bytes of work RAM below
// GameSpec.irq_stack_top are saved and restored, so the interrupted game state is
// left exactly as it was; the handler's cycles become debt that later slices pay.
//
// Masking: level 6 is held pending while the SR mask is 6 or 7 and never lost;
// level 4 is dropped while the mask is 4 or more, or while a handler runs on the game
// fiber. With CORVANE_INTERLEAVE_IRQ set, a V-interrupt that finds the game waiting
// is handed to the game fiber, which serves it itself (glue_service_irq).
#pragma once

#include <cstdint>

struct MachineState;

// Master clocks added to the 68000's chip-write stamps while a handler runs on the
// main fiber (the Z80's point in the line minus the frame's 68000 time); 0 otherwise.
extern std::int32_t irq_stamp_correction;

// CORVANE_INTERLEAVE_IRQ, read on first use (set when present, non-empty and not
// starting with '0'). Tests may set it directly after irq_read_environment.
extern std::int32_t irq_interleave;
void irq_read_environment();

void glue_raise_irq(int level, MachineState* machine);
int glue_deliver_pending_vint(MachineState* machine);      // 1 when served now
void glue_service_vint(MachineState* machine);             // main fiber
void glue_service_irq(int level, MachineState* machine);   // game fiber (interleave mode)
int glue_pending_vint_get();

// Bytes of work RAM below GameSpec.irq_stack_top saved around every handler.
inline constexpr std::uint32_t irq_ram_window = 256;
