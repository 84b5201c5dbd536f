// testgame.h — the small test game: a fixture for the runtime's tests and benchmarks.
//
// A handful of 68000 routines written twice: with the translation kit (testgame.cpp)
// and as 68000 assembly (testgame.s, assembled at build time into the test ROM image),
// at the same addresses, so that translated code and the interpreter can be run side
// by side. The game: after reset it loops forever over frames: request a V-blank
// ($FFF62A = 2), wait for the V-interrupt, count the frame at $FFF000, run the mode
// routine chosen by the word at $FFF006 through a jump table, and run a busy loop of
// ($FFF004) iterations over the two words at $FFF010. Its V-interrupt handler counts at $FFFE0C and
// clears the request. A non-zero word at $FFF00C asks for the deferred work after a wait, which
// clears it and counts at $FFF00E.
//
// Use:
//   testgame_boot();                       // clean runtime, test spec, table, ROM, fibers
//   testgame_run_frame();                  // 262 slices of 488 cycles, V-interrupt at 224
//   EXPECT_EQ(memory_test::ram32(tg_ram_frames), 1u);   // work RAM: test_memory.h
// The V-interrupt here is a small stand-in for the machine's interrupt service: it runs
// GameSpec.vint_entry on the main fiber with the registers saved, charges its cycles as
// interrupt debt and releases the waiting game; no handler's time, no held request.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dispatch.h"
#include "game_spec.h"

namespace testgame {

// Routine entry addresses.
inline constexpr std::uint32_t tg_reset_addr = 0x000200;
inline constexpr std::uint32_t tg_wait_vint_addr = 0x000300;
inline constexpr std::uint32_t tg_mode_dispatch_addr = 0x000340;
inline constexpr std::uint32_t tg_mode_table_addr = 0x000350;   // data: two word offsets
inline constexpr std::uint32_t tg_mode0_addr = 0x000360;
inline constexpr std::uint32_t tg_mode1_addr = 0x000370;
inline constexpr std::uint32_t tg_vint_addr = 0x000400;
inline constexpr std::uint32_t tg_vint_tail_addr = 0x000420;
inline constexpr std::uint32_t tg_busy_addr = 0x000500;
inline constexpr std::uint32_t tg_deferred_addr = 0x000580;

// RAM variables.
inline constexpr std::uint32_t tg_ram_frames = 0xFFF000;       // long
inline constexpr std::uint32_t tg_ram_busy = 0xFFF004;         // word
inline constexpr std::uint32_t tg_ram_mode = 0xFFF006;         // word: 0 or 2
inline constexpr std::uint32_t tg_ram_mode_hits = 0xFFF008;    // word
inline constexpr std::uint32_t tg_ram_acc = 0xFFF010;          // word, and the same at +2
inline constexpr std::uint32_t tg_ram_defer = 0xFFF00C;        // word
inline constexpr std::uint32_t tg_ram_defer_runs = 0xFFF00E;   // word
inline constexpr std::uint32_t tg_ram_vbl = 0xFFF62A;          // byte
inline constexpr std::uint32_t tg_ram_vints = 0xFFFE0C;        // long
inline constexpr std::uint32_t tg_stack_top = 0xFFFE00;
inline constexpr std::uint32_t tg_irq_stack_top = 0xFFD000;

// The kit-written routines.
void tg_reset();
void tg_wait_vint();
void tg_mode_dispatch();
void tg_mode0();
void tg_mode1();
void tg_vint();
void tg_vint_tail();
void tg_busy();
void tg_deferred();

extern const GameSpec testgame_spec;
extern const DispatchEntry testgame_dispatch_rows[9];

// The assembled ROM image (testgame.s).
const std::uint8_t* testgame_rom();
std::size_t testgame_rom_size();

// A clean runtime: registers, glue state, work RAM, bus state and the dispatch table
// reset; the old game fiber deleted; `spec` (the test record when null) installed, the
// test game's rows in the table and its ROM in the image. No game fiber yet.
void testgame_reset(const GameSpec* spec = nullptr);
// testgame_reset, then the main fiber and a game fiber that cold-starts at the record's
// reset entry on the first slice.
void testgame_boot(const GameSpec* spec = nullptr);
// The stand-in V-interrupt service (see above).
void testgame_vint();
// One frame: 262 slices of 488 cycles; the V-interrupt after line 224 when the SR mask
// allows it; then glue_end_frame.
void testgame_run_frame();

}   // namespace testgame
