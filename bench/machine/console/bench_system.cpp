// One machine frame with the game parked in its V-interrupt wait and the Z80 looping
// over NOPs, nothing rendered (target: 0.3 ms); and the machine-state hash (0.3 ms).
#include <benchmark/benchmark.h>

#include <cstring>

#include "game_spec.h"
#include "glue_state.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"

namespace {

void empty_vint_handler() {
    *glue.unwind_active = 1;
}

const GameSpec bench_spec = [] {
    GameSpec s{};
    s.irq_stack_top = 0xFFD000;
    s.vint_entry = empty_vint_handler;
    return s;
}();

void setup_parked_machine() {
    machine_reset();
    game_spec_set(&bench_spec);
    glue.fiber_ok = 1;   // a game exists ...
    glue.waiting = 1;    // ... and waits for the V-interrupt: slices return at once
    m68k.sr = 0x2300;
    sysbus_write16(0xC00004, 0x8164);   // display and V-interrupt on
    std::uint8_t* ram = machine.bus.z80_ram;
    std::memset(ram, 0x00, 64);   // 64 x NOP
    ram[64] = 0xC3;               // JP $0000
    ram[65] = 0x00;
    ram[66] = 0x00;
    machine.bus.z80_reset_off = 1;
}

void BM_MachineFrameParked(benchmark::State& state) {
    setup_parked_machine();
    for (auto _ : state) {
        glue.waiting = 1;
        machine_run_frame(nullptr, nullptr);
        glue.frame_cycles = 0;
    }
    game_spec_set(nullptr);
}
BENCHMARK(BM_MachineFrameParked)->Unit(benchmark::kMicrosecond);

void BM_StateHash(benchmark::State& state) {
    setup_parked_machine();
    for (std::size_t i = 0; i < m68k_work_ram_size; ++i)
        m68k_work_ram[i] = static_cast<std::uint8_t>(i * 7);
    for (auto _ : state) benchmark::DoNotOptimize(state_hash(nullptr));
    game_spec_set(nullptr);
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond);

}   // namespace
