// Z80 instructions per second: on the zexdoc exerciser itself (its CRC loop and
// test harness are the mix), and on a small sound-driver-like loop that needs no
// data files. Memory is the flat 64 KiB of the exerciser's CP/M harness (z80_cpm.h),
// reached as plain RAM (z80_step_ram) the way the console reaches the Z80's own RAM.
#include <benchmark/benchmark.h>

#include <cstring>
#include <initializer_list>

#include "z80_cpm.h"

using namespace z80_cpm;

namespace {

Z80CpmMachine m;

constexpr long steps_per_iteration = 1 << 20;

// zexdoc in its CP/M harness; restarts from the top if it ever finishes.
void BM_Z80_Zexdoc(benchmark::State& state) {
    const long n = z80_cpm_load(m, CORVANE_TESTDATA_DIR "/z80-exercisers/zexdoc.com");
    if (n < 0) {
        state.SkipWithError("zexdoc.com not found in the test data directory");
        return;
    }
    if (n == 0) {
        state.SkipWithError("zexdoc.com is empty");
        return;
    }
    static std::uint8_t image[65536];
    std::memcpy(image, m.mem, sizeof m.mem);
    Z80State& z = m.z;
    const Z80Ram ram = z80_flat_ram(m);
    std::uint64_t out = 0;
    for (auto _ : state) {
        for (long k = 0; k < steps_per_iteration; ++k) {
            if (z.pc == z80_cpm_system_call) out += z.e;   // console output: nothing printed
            if (z.pc == 0x0000) {
                std::memcpy(m.mem, image, sizeof m.mem);
                z.pc = z80_cpm_program;
            }
            z80_step_ram(&z, ram);
        }
    }
    benchmark::DoNotOptimize(out);
    state.SetItemsProcessed(state.iterations() * steps_per_iteration);
}
BENCHMARK(BM_Z80_Zexdoc)->Unit(benchmark::kMillisecond);

// A sound-driver-like loop: (IX+d) loads and stores, ALU, shifts, calls, stack,
// conditional jumps and DJNZ.
void BM_Z80_DriverLoop(benchmark::State& state) {
    z80_flat_reset(m);
    std::uint8_t* mem = m.mem;
    std::uint16_t at = 0x100;
    auto put = [&](std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) mem[at++] = b;
    };
    put({0x31, 0x00, 0xF0});         // LD SP,$F000
    put({0xDD, 0x21, 0x00, 0x80});   // LD IX,$8000
    put({0x21, 0x00, 0x90});         // LD HL,$9000
    std::uint16_t start = at;
    put({0x06, 0x40});   // LD B,$40
    std::uint16_t loop = at;
    put({0xDD, 0x7E, 0x01});   // LD A,(IX+1)
    put({0x81});               // ADD A,C
    put({0xDD, 0x77, 0x02});   // LD (IX+2),A
    put({0x23});               // INC HL
    put({0x5E});               // LD E,(HL)
    put({0xAB});               // XOR E
    put({0x07});               // RLCA
    std::uint16_t call_at = at;
    put({0xCD, 0x00, 0x00});                                   // CALL sub
    put({0xC5});                                               // PUSH BC
    put({0xD1});                                               // POP DE
    put({0xE6, 0x0F});                                         // AND $0F
    put({0x28, 0x01});                                         // JR Z,+1
    put({0x0C});                                               // INC C
    put({0x10, static_cast<std::uint8_t>(loop - (at + 2))});   // DJNZ loop
    put({0xC3, static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(start >> 8)});
    std::uint16_t sub = at;
    put({0x57});         // LD D,A
    put({0xCB, 0x3A});   // SRL D
    put({0x8A});         // ADC A,D
    put({0xC9});         // RET
    mem[call_at + 1] = static_cast<std::uint8_t>(sub);
    mem[call_at + 2] = static_cast<std::uint8_t>(sub >> 8);

    Z80State& z = m.z;
    const Z80Ram ram = z80_flat_ram(m);
    z.pc = 0x100;
    for (auto _ : state) {
        for (long k = 0; k < steps_per_iteration; ++k) z80_step_ram(&z, ram);
    }
    benchmark::DoNotOptimize(z.a);
    state.SetItemsProcessed(state.iterations() * steps_per_iteration);
}
BENCHMARK(BM_Z80_DriverLoop)->Unit(benchmark::kMillisecond);

}   // namespace
