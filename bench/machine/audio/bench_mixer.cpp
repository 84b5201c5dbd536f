// One mixer frame with a given number of queued chip writes, stamped the way the machine
// frame produces them: per line a run of 68000 writes, then the Z80's writes of the same
// line (whose stamps lie among the 68000's), YM2612 address/data pairs and PSG bytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "audio.h"

namespace {

constexpr std::uint32_t lines = 262;
constexpr std::uint32_t line_clocks = 3420;

void queue_frame(std::size_t writes) {
    const std::size_t per_line = (writes + lines - 1) / lines;
    std::size_t left = writes;
    std::uint8_t v = 0;
    for (std::uint32_t line = 0; line < lines && left > 0; ++line) {
        const std::uint32_t base = line * line_clocks;
        const std::size_t here = per_line < left ? per_line : left;
        const std::size_t m68k = here / 2;
        // 68000: register pairs and every fourth write a PSG byte, at rising stamps.
        for (std::size_t i = 0; i < m68k; ++i) {
            const std::uint32_t clock = base + static_cast<std::uint32_t>(i * line_clocks / here);
            const ChipPort port = i % 4 == 3 ? chip_port_psg
                                  : i & 1    ? chip_port_ym_data0
                                             : chip_port_ym_addr0;
            audio_queue_push(clock, port, ++v);
        }
        // Z80: its own rising stamps across the same line, pushed after the 68000's.
        for (std::size_t i = m68k; i < here; ++i) {
            const std::uint32_t clock =
                base + static_cast<std::uint32_t>((i - m68k) * line_clocks / (here - m68k));
            const ChipPort port = i & 1 ? chip_port_ym_data1 : chip_port_ym_addr1;
            audio_queue_push(clock, port, ++v);
        }
        left -= here;
    }
}

void BM_MixerFrame(benchmark::State& state) {
    const std::size_t writes = static_cast<std::size_t>(state.range(0));
    audio_chips_init();
    audio_queue_clear();
    std::vector<std::int16_t> fm(4096 * 2), psg_out(16384);
    std::size_t h = 0, n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queue_frame(writes);
        state.ResumeTiming();
        mixer_run_frame(mixer_frame_clocks, fm.data(), 4096, &h, psg_out.data(), 16384, &n);
        benchmark::DoNotOptimize(psg_out.data());
    }
    state.counters["writes"] = static_cast<double>(writes);
    state.counters["psg_samples"] = static_cast<double>(n);
}
BENCHMARK(BM_MixerFrame)->Arg(0)->Arg(2000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_QueuePush(benchmark::State& state) {
    audio_queue_clear();
    std::uint32_t clock = 0;
    for (auto _ : state) {
        audio_queue_push(clock, chip_port_ym_data0, 0x28);
        clock += 7;
        if (audio_queue.head == audio_queue_capacity - 1) audio_queue_clear();
    }
}
BENCHMARK(BM_QueuePush);

}   // namespace
