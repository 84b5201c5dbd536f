// The runtime's hot paths: bus entry points, known-routine calls, tail-call steps,
// dispatch lookups and a whole busy frame of the test game.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bus.h"
#include "kit.h"
#include "test_memory.h"
#include "testgame.h"

using namespace testgame;
using namespace memory_test;
using namespace kit;

namespace {

// The state of a game fiber inside a long slice, without the fiber: the slice test
// and the spin detection run as they do for translated code, but never yield.
void enter_endless_slice() {
    testgame_reset();
    glue.in_slice = 1;
    glue.in_service = 0;
    glue.slice_left = 0x7FFFFFFF;
    glue_slice_end_cycle = 0x7FFFFFFF;
}

// Keeps the counters away from the watchdogs and the end-of-frame threshold.
void relax_counters() {
    bus_watch_reset();
    glue.cycle_acc = 0;
    glue.frame_cycles = 0;
    glue.slice_mark = 0;
    glue.insn_at_switch = glue.insn_count;
}

void BM_BusRead16WorkRam(benchmark::State& state) {
    enter_endless_slice();
    std::uint32_t sum = 0;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < 1024; ++i) sum += bus_read16(0xFF1000 + (i & 0xFE));
        relax_counters();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 1024);
    glue.in_slice = 0;
}
BENCHMARK(BM_BusRead16WorkRam);

void BM_BusWrite16WorkRam(benchmark::State& state) {
    enter_endless_slice();
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < 1024; ++i)
            bus_write16(0xFF1000 + (i & 0xFE), static_cast<std::uint16_t>(i));
        relax_counters();
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations() * 1024);
    glue.in_slice = 0;
}
BENCHMARK(BM_BusWrite16WorkRam);

void leaf() {
    return rts();
}

void BM_CallKnownRoutine(benchmark::State& state) {
    enter_endless_slice();
    m68k.a[7] = tg_stack_top;
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i) {
            if (jsr({leaf, 0x001000}, 0x000900, 0x000904, 18)) break;
        }
        relax_counters();
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    glue.in_slice = 0;
}
BENCHMARK(BM_CallKnownRoutine);

std::uint32_t g_chain_left = 0;
void chain_step() {
    if (--g_chain_left != 0) return jmp(0x002000, 10);
    return rts();
}

void BM_TailCallStep(benchmark::State& state) {
    enter_endless_slice();
    static const DispatchEntry rows[] = {{0x002000, 0, chain_step}};
    dispatch_add_list(rows);
    for (auto _ : state) {
        g_chain_left = 1024;
        call_by_address(0x002000);
        relax_counters();
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    glue.in_slice = 0;
}
BENCHMARK(BM_TailCallStep);

void BM_DispatchLookup2080Rows(benchmark::State& state) {
    testgame_reset();
    dispatch_clear_table();
    std::vector<DispatchEntry> rows;
    for (std::uint32_t i = 0; i < 2080; ++i) rows.push_back({0x000200 + i * 228, 0, leaf});
    dispatch_add_list(rows.data(), rows.size());
    std::uint32_t k = 0;
    for (auto _ : state) {
        k = (k * 1103515245u + 12345u);
        benchmark::DoNotOptimize(dispatch_lookup(0x000200 + ((k >> 8) % 2080) * 228));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchLookup2080Rows);

// The test game's busy loop by itself, run inside an endless slice (no fiber switch):
// per loop iteration three instructions and four bus accesses.
void BM_TestGameBusyLoopIteration(benchmark::State& state) {
    enter_endless_slice();
    m68k.a[7] = tg_stack_top;
    for (auto _ : state) {
        set_ram16(tg_ram_busy, 1000);
        call_by_address(tg_busy_addr);
        relax_counters();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    glue.in_slice = 0;
}
BENCHMARK(BM_TestGameBusyLoopIteration);

// A game that only spends its slice: one instruction of 488 cycles and one bus access
// per line, so every slice is one round trip between the fibers.
void game_spend_slices() {
    for (std::uint32_t i = 0;; ++i) {
        charge(488);
        bus_read16(0xFF1000 + (i & 2));
    }
}

void BM_SliceRoundTrip(benchmark::State& state) {
    static GameSpec spec = testgame_spec;
    spec.reset_entry = game_spend_slices;
    testgame_boot(&spec);
    glue_run_slice(488);
    for (auto _ : state) {
        glue_run_slice(488);
        relax_counters();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SliceRoundTrip);

// A whole frame of the test game with its busy loop running through every line: 262
// slices of 488 cycles, the V-interrupt after line 224, the end of the frame.
void BM_TestGameBusyFrame(benchmark::State& state) {
    testgame_boot();
    set_ram16(tg_ram_busy, 0xFFFF);
    testgame_run_frame();
    std::uint64_t insns = 0, accesses = 0;
    for (auto _ : state) {
        const std::uint64_t i0 = glue.insn_count, a0 = bus_state.access_count;
        testgame_run_frame();
        insns += glue.insn_count - i0;
        accesses += bus_state.access_count - a0;
        if (glue.waiting) set_ram16(tg_ram_busy, 0xFFFF);
    }
    state.counters["insns/frame"] =
        static_cast<double>(insns) / static_cast<double>(state.iterations());
    state.counters["bus/frame"] =
        static_cast<double>(accesses) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TestGameBusyFrame)->Unit(benchmark::kMicrosecond);

// The same frame with a game that does nothing but wait: what slices, the wait and the
// V-interrupt cost by themselves.
void BM_TestGameIdleFrame(benchmark::State& state) {
    testgame_boot();
    testgame_run_frame();
    for (auto _ : state) testgame_run_frame();
}
BENCHMARK(BM_TestGameIdleFrame)->Unit(benchmark::kMicrosecond);

}   // namespace
