// bench_interp.cpp — interpreted 68000 instructions per second on a mixed instruction
// stream (moves, arithmetic, logic, shifts, compares, branches, bit tests, a multiply,
// a call and a loop), once on a flat memory and once through the bus entry points with
// the code in the ROM image and the data in work RAM. Target: >= 150 million per second.

#include <benchmark/benchmark.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "bytes.h"
#include "glue_state.h"
#include "m68k.h"
#include "m68k_memory.h"

namespace {

// The loop body: 16 instructions per iteration, 4096 iterations, then RTS.
const std::uint16_t program[] = {
    0x41F9, 0x00FF, 0x8000,   // $0200 LEA $FF8000,A0
    0x303C, 0x0FFF,           //       MOVE.W #$0FFF,D0
    0x3218,                   // loop: MOVE.W (A0)+,D1
    0xD441,                   //       ADD.W D1,D2
    0xE58B,                   //       LSL.L #2,D3
    0x2342, 0x0010,           //       MOVE.L D2,16(A1)
    0x0C41, 0x1234,           //       CMPI.W #$1234,D1
    0x6702,                   //       BEQ.S +2
    0x5244,                   //       ADDQ.W #1,D4
    0x0242, 0x00FF,           //       ANDI.W #$FF,D2
    0x7A05,                   //       MOVEQ #5,D5
    0x0802, 0x0003,           //       BTST #3,D2
    0xCAC4,                   //       MULU D4,D5
    0x4843,                   //       SWAP D3
    0x6100, 0x000A,           //       BSR.W sub
    0xB682,                   //       CMP.L D2,D3
    0x51C8, 0xFFD8,           //       DBF D0,loop
    0x4E75,                   //       RTS (the end of the run)
    0xE24E,                   // sub:  LSR.W #1,D6
    0x4E75,                   //       RTS
};

void setup(std::uint8_t* code) {
    for (std::size_t i = 0; i < sizeof program / sizeof program[0]; ++i) {
        store_be16(code + 0x200 + 2 * i, program[i]);
    }
    m68k = M68kState{};
    m68k.sr = 0x2700;
    m68k.a[1] = 0xFF9000;
    m68k.a[7] = 0xFFFE00;
    glue.budget = 0xFFFFFFFFu;
}

void run(benchmark::State& state) {
    std::uint64_t insns = 0;
    for (auto _ : state) {
        glue.cycle_acc = 0;
        m68k.a[7] = 0xFFFE00;
        const std::uint64_t before = glue.insn_count;
        std::uint32_t exit_pc = 0;
        const int st = m68k_interp_run_subroutine(0x200, &exit_pc);
        if (st != 0) state.SkipWithError("interpreter stopped");
        insns += glue.insn_count - before;
    }
    state.counters["insn_per_s"] =
        benchmark::Counter(static_cast<double>(insns), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(static_cast<std::int64_t>(insns));
}

void BM_InterpFlatMemory(benchmark::State& state) {
    static std::vector<std::uint8_t> mem(0x1000000u);
    setup(mem.data());
    m68k_interp_use_flat_memory(mem.data());
    run(state);
    m68k_interp_use_flat_memory(nullptr);
}
BENCHMARK(BM_InterpFlatMemory);

void BM_InterpBusEntryPoints(benchmark::State& state) {
    setup(m68k_rom_image);
    run(state);
}
BENCHMARK(BM_InterpBusEntryPoints);

}   // namespace
