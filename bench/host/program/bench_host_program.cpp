// Per-frame and per-callback work of the SDL front end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio_out.h"
#include "colour_model.h"
#include "rab.h"
#include "video.h"

namespace {

// One SDL callback: 1024 output frames at 48 kHz from a steadily fed bridge.
void BM_RabPull1024(benchmark::State& state) {
    RabBridge b{};
    const RabConfig c = rab_default_config(223721.0, 48000.0);
    rab_init(&b, &c);
    std::vector<std::int16_t> in(2 * 4773), out(2 * 1024);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.01));
    for (int i = 0; i < 12; ++i) rab_push(&b, in.data(), 4773);   // past the preroll
    for (auto _ : state) {
        rab_push(&b, in.data(), 4773);   // what 1024 output frames consume
        rab_pull(&b, out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
    rab_free(&b);
}
BENCHMARK(BM_RabPull1024);

// One frame's mix of 3,732 PSG samples and 889 FM frames.
void BM_AudioMixFrame(benchmark::State& state) {
    std::vector<std::int16_t> psg(3732, 1200), fm(2 * 889, -700), out(2 * 16384);
    for (auto _ : state) {
        benchmark::DoNotOptimize(audio_mix_frame(fm.data(), 889, psg.data(), 3732, 8, out.data()));
        audio_apply_volume(out.data(), 3732, 200);
    }
}
BENCHMARK(BM_AudioMixFrame);

// The colour model over a 320 x 224 picture.
void BM_ScreenModelApply(benchmark::State& state) {
    static ScreenModelTable t;
    screen_model_init(&t, screen_model_crt, -1);
    std::vector<std::uint32_t> src(512 * 224), dst(512 * 224);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u);
    for (auto _ : state) {
        screen_model_apply(&t, src.data(), dst.data(), 320, 224, 512);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_ScreenModelApply);

// 224 scanline callbacks and the frame hash.
void BM_ScanlinesAndHash(benchmark::State& state) {
    video_reset_framebuffer();
    std::vector<std::uint32_t> line(320, 0xFF123456u);
    framebuffer.width = 320;
    framebuffer.height = 224;
    for (auto _ : state) {
        for (int y = 0; y < 224; ++y) video_scanline_callback(nullptr, y, line.data(), 320);
        benchmark::DoNotOptimize(video_framebuffer_hash());
    }
}
BENCHMARK(BM_ScanlinesAndHash);

}   // namespace
