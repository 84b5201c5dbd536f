// Per-frame host work: the save-RAM change check (hash of the whole save RAM every frame)
// and one input-script step.
#include <benchmark/benchmark.h>

#include <cstring>
#include <unistd.h>

#include "input_script.h"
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

std::uint8_t read8(std::uint32_t) {
    return 0;
}
std::uint16_t read16(std::uint32_t) {
    return 0;
}

void BM_InputScriptStepWaiting(benchmark::State& state) {
    char path[] = "/tmp/corvane-bench-script-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("cannot create the script file");
        return;
    }
    // WAIT_RAM8 is never true here: the script waits on every frame.
    const char text[] = "HOLD RIGHT\nWAIT_RAM8 FFF600 0C\n";
    const bool written = write(fd, text, sizeof text - 1) == static_cast<ssize_t>(sizeof text - 1);
    close(fd);
    const bool loaded = written && input_script_load(path) == 1;
    unlink(path);
    if (!loaded) {
        state.SkipWithError("cannot load the script");
        return;
    }
    std::uint64_t frame = 0;
    for (auto _ : state) {
        input_script_step(frame++, read8, read16, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(input_script_held());
    }
}
BENCHMARK(BM_InputScriptStepWaiting);

}   // namespace
