// The widescreen scene renderer's line composer: a whole frame of 224 lines composed at a
// given output width on a synthetic level, reported per composed line.
#include <benchmark/benchmark.h>

#include <vector>

#include "compose_level.h"

namespace {

constexpr int lines = 224;

void BM_ComposeLine(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    compose_level_build();
    scene_parse_mode("stage");
    std::vector<std::uint32_t> native(320, 0xFF102030u);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width));
    for (auto _ : state) {
        for (int line = 0; line < lines; ++line)
            scene_render_line(&machine, line, native.data(), 320, out.data(), width);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (scene.fallback_frames != 0 || !scene_capture.chosen_valid)
        state.SkipWithError("the composer fell back or found no capture");
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * lines,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    scene_release();
}
BENCHMARK(BM_ComposeLine)->Arg(398)->Arg(512)->Unit(benchmark::kMicrosecond);

}   // namespace
