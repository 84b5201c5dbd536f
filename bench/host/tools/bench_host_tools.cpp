// Per-frame work of the host's tools: one input-script step.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "input_script.h"

namespace {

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
