// FM core speed: nanoseconds per generated sample with all six channels keyed on,
// algorithm 4 with feedback, and the LFO modulating amplitude and pitch. The envelopes
// of BM_FmCoreSample decay (sustain rate 2) and fall silent after about 3.5 million
// samples; BM_FmCoreSampleSustained holds them at the sustain level (sustain rate 0), so
// every sample it measures is a loud one, and BM_FmCoreSampleSilent measures the chip
// after every envelope has reached full attenuation. The BM_FmChipFrame cases measure
// the wrapper's frame of samples, busy, with one voice, and at rest.
#include <benchmark/benchmark.h>

#include "fm_chip.h"
#include "fm_core.h"

namespace {

void reg(FmCore* c, int part, std::uint8_t r, std::uint8_t d) {
    fm_core_write(c, static_cast<std::uint32_t>(part * 2), r);
    fm_core_write(c, static_cast<std::uint32_t>(part * 2 + 1), d);
}

void busy_chip(FmCore* c, std::uint8_t sustain_rate = 0x02) {
    reg(c, 0, 0x22, 0x0D);   // LFO on, rate 5
    for (int ch = 0; ch < 6; ++ch) {
        const int part = ch / 3, base = ch % 3;
        for (int slot = 0; slot < 4; ++slot) {
            const std::uint8_t r = static_cast<std::uint8_t>(base + 4 * slot);
            reg(c, part, 0x30 + r, static_cast<std::uint8_t>(0x10 * slot + 1 + slot));
            reg(c, part, 0x40 + r, static_cast<std::uint8_t>(slot & 1 ? 0 : 20));
            reg(c, part, 0x50 + r, 0x1F);
            reg(c, part, 0x60 + r, 0x85);
            reg(c, part, 0x70 + r, sustain_rate);
            reg(c, part, 0x80 + r, 0x2F);
        }
        reg(c, part, static_cast<std::uint8_t>(0xB0 + base), 0x3C);   // feedback 7, algorithm 4
        reg(c, part, static_cast<std::uint8_t>(0xB4 + base), 0xF3);   // both sides, AMS 3, PMS 3
        reg(c, part, static_cast<std::uint8_t>(0xA4 + base), static_cast<std::uint8_t>(0x22 + ch));
        reg(c, part, static_cast<std::uint8_t>(0xA0 + base), 0x84);
        reg(c, 0, 0x28, static_cast<std::uint8_t>(0xF0 | (base + (part ? 4 : 0))));
    }
}

void BM_FmCoreSample(benchmark::State& state) {
    static FmCore core;
    fm_core_init(&core, FmVariant::ym2612);
    busy_chip(&core);
    std::int32_t out[2];
    for (auto _ : state) {
        fm_core_generate(&core, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FmCoreSample);

void BM_FmCoreSampleSustained(benchmark::State& state) {
    static FmCore core;
    fm_core_init(&core, FmVariant::ym2612);
    busy_chip(&core, 0x00);
    std::int32_t out[2];
    for (auto _ : state) {
        fm_core_generate(&core, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FmCoreSampleSustained);

void BM_FmCoreSampleSilent(benchmark::State& state) {
    static FmCore core;
    fm_core_init(&core, FmVariant::ym2612);
    busy_chip(&core);
    // Every channel keyed off; release rate 15 takes the envelopes to full attenuation
    // well within the 20,000 samples before the measurement.
    for (int ch = 0; ch < 6; ++ch)
        reg(&core, 0, 0x28, static_cast<std::uint8_t>(ch % 3 + (ch >= 3 ? 4 : 0)));
    std::int32_t out[2];
    for (int i = 0; i < 20000; ++i) fm_core_generate(&core, out);
    for (auto _ : state) {
        fm_core_generate(&core, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FmCoreSampleSilent);

// One machine frame of the wrapper (895,780 master clocks, about 889 samples).
void BM_FmChipFrame(benchmark::State& state) {
    fm_init();
    busy_chip(&fm_chip.core);
    static std::int16_t frames[4096 * 2];
    std::size_t samples = 0;
    for (auto _ : state) {
        fm_clock(895780);
        samples += fm_read_samples(frames, 4096);
        benchmark::DoNotOptimize(frames);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
}
BENCHMARK(BM_FmChipFrame);

// The same frame with one channel playing and five at rest (keyed off, released to full
// attenuation, the LFO off), and with all six at rest: what a quiet song or a pause costs.
void fm_chip_frames(benchmark::State& state, int playing) {
    fm_init();
    busy_chip(&fm_chip.core);
    reg(&fm_chip.core, 0, 0x22, 0x00);   // LFO off
    for (int ch = playing; ch < 6; ++ch)
        reg(&fm_chip.core, 0, 0x28, static_cast<std::uint8_t>(ch % 3 + (ch >= 3 ? 4 : 0)));
    static std::int16_t frames[4096 * 2];
    for (int i = 0; i < 30; ++i) {   // the released envelopes reach full attenuation
        fm_clock(895780);
        fm_read_samples(frames, 4096);
    }
    std::size_t samples = 0;
    for (auto _ : state) {
        fm_clock(895780);
        samples += fm_read_samples(frames, 4096);
        benchmark::DoNotOptimize(frames);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
}
void BM_FmChipFrameOneVoice(benchmark::State& state) {
    fm_chip_frames(state, 1);
}
BENCHMARK(BM_FmChipFrameOneVoice);
void BM_FmChipFrameAtRest(benchmark::State& state) {
    fm_chip_frames(state, 0);
}
BENCHMARK(BM_FmChipFrameAtRest);

}   // namespace
