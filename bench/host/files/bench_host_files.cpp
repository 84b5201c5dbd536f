// Per-frame work of the host's files: the save-RAM change check (hash of the whole save
// RAM every frame).
#include <benchmark/benchmark.h>

#include <cstring>

#include "sram.h"

namespace {

void BM_SramFrameTick(benchmark::State& state) {
    static std::uint8_t bytes[16384];
    std::memset(bytes, 0x5A, sizeof bytes);
    // No ROM directory and a path that is never written: the tick only hashes.
    sram_load_bytes("/nonexistent/dir/bench.bin", bytes, static_cast<std::size_t>(state.range(0)));
    std::uint64_t frame = 0;
    for (auto _ : state) {
        sram_frame_tick(frame);   // unchanged save RAM: hash and compare
        ++frame;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SramFrameTick)->Arg(8192)->Arg(16384);

}   // namespace
