// Line renderer cost. The main scene: both planes with per-line horizontal scroll
// and full-screen vertical scroll, shadow/highlight on and 80 linked sprites. The
// "AllFeatures" variant adds 2-cell vertical-scroll columns (three cells per plane
// per 16 pixels) and a window strip over the top 16 lines.
#include "vdp.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<VdpState> busy_scene(bool all_features) {
    auto vdp = std::make_unique<VdpState>();
    VdpState* v = vdp.get();
    vdp_reset(v);
    std::uint32_t seed = 12345;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    // Patterns 0-1023 with a mix of transparent and opaque pixels.
    for (std::uint32_t a = 0; a < 0x8000; ++a) v->vram[a] = static_cast<std::uint8_t>(rnd());
    v->regs[1] = 0x44;
    v->regs[2] = 0x30;   // plane A 0xC000
    v->regs[3] = 0x2C;   // window 0xB000
    v->regs[4] = 0x07;   // plane B 0xE000
    v->regs[5] = 0x54;   // sprites 0xA800
    v->regs[7] = 0x01;
    v->regs[11] = all_features ? 0x07 : 0x03;   // per-line scroll (+ 2-cell columns)
    v->regs[12] = 0x89;                         // 40-cell, shadow/highlight
    v->regs[13] = 0x2B;                         // horizontal scroll 0xAC00
    v->regs[16] = 0x01;                         // 64 x 32
    v->regs[17] = 0x00;
    v->regs[18] = all_features ? 0x02 : 0x00;   // window over the top 16 lines
    auto word = [v](std::uint32_t a, std::uint32_t w) {
        v->vram[a & 0xFFFF] = static_cast<std::uint8_t>(w >> 8);
        v->vram[(a + 1) & 0xFFFF] = static_cast<std::uint8_t>(w);
    };
    for (std::uint32_t i = 0; i < 64 * 32; ++i) {
        word(0xC000 + 2 * i, rnd() & 0xFBFF);   // pattern numbers below 1024, any flags
        word(0xE000 + 2 * i, rnd() & 0xFBFF);
    }
    for (std::uint32_t i = 0; i < 64 * 2; ++i) word(0xB000 + 2 * i, rnd() & 0xFBFF);
    for (std::uint32_t line = 0; line < 240; ++line) {
        word(0xAC00 + 4 * line, line * 3);
        word(0xAC00 + 4 * line + 2, line);
    }
    for (int c = 0; c < 40; ++c) v->vsram[c] = static_cast<std::uint16_t>(rnd() & 0x3FF);
    // 80 sprites of 4 x 2 cells in one link chain, spread over the picture so that
    // most lines hold a dozen or more.
    for (std::uint32_t i = 0; i < 80; ++i) {
        const std::uint32_t a = 0xA800 + 8 * i;
        word(a, 128 + (i * 37) % 224);
        v->vram[a + 2] = 0x0D;   // 4 wide, 2 high
        v->vram[a + 3] = static_cast<std::uint8_t>(i + 1 < 80 ? i + 1 : 0);
        word(a + 4, (rnd() & 0xF800) | ((i * 8) & 0x3FF));
        word(a + 6, 128 + 1 + (i * 53) % 330);
    }
    return vdp;
}

void render_lines(benchmark::State& state, int extra, bool all_features = false,
                  bool sprites = true) {
    auto vdp = busy_scene(all_features);
    if (!sprites) vdp->vram[0xA800 + 3] = 0;   // the chain ends after sprite 0
    vdp_set_extra_width(extra);
    std::uint8_t out[512];
    int line = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vdp_render_line(vdp.get(), line, out));
        benchmark::ClobberMemory();
        line = line == 223 ? 0 : line + 1;
    }
    state.counters["width"] = vdp_output_width(vdp.get());
    vdp_set_extra_width(0);
}

void BM_RenderLine320(benchmark::State& state) {
    render_lines(state, 0);
}
void BM_RenderLine512(benchmark::State& state) {
    render_lines(state, 96);
}
// The same scene with one sprite: the cost of the planes alone.
void BM_RenderLine320PlanesOnly(benchmark::State& state) {
    render_lines(state, 0, false, false);
}
void BM_RenderLine320AllFeatures(benchmark::State& state) {
    render_lines(state, 0, true);
}
void BM_RenderLine512AllFeatures(benchmark::State& state) {
    render_lines(state, 96, true);
}

void render_frames(benchmark::State& state, int extra) {
    auto vdp = busy_scene(false);
    vdp_set_extra_width(extra);
    std::uint8_t out[512];
    for (auto _ : state) {
        for (int line = 0; line < 224; ++line)
            benchmark::DoNotOptimize(vdp_render_line(vdp.get(), line, out));
        benchmark::ClobberMemory();
    }
    vdp_set_extra_width(0);
}

void BM_RenderFrame320(benchmark::State& state) {
    render_frames(state, 0);
}
// The same frame with the sprite table changed before every line (one sprite moved
// sideways), as a game multiplexing sprites from the H-interrupt would.
void BM_RenderFrame320TableChangedEachLine(benchmark::State& state) {
    auto vdp = busy_scene(false);
    std::uint8_t out[512];
    for (auto _ : state) {
        for (int line = 0; line < 224; ++line) {
            vdp->vram[0xA800 + 8 * 40 + 7] = static_cast<std::uint8_t>(line);
            benchmark::DoNotOptimize(vdp_render_line(vdp.get(), line, out));
        }
        benchmark::ClobberMemory();
    }
}
void BM_RenderFrame512(benchmark::State& state) {
    render_frames(state, 96);
}

}   // namespace

BENCHMARK(BM_RenderLine320);
BENCHMARK(BM_RenderLine512);
BENCHMARK(BM_RenderLine320PlanesOnly);
BENCHMARK(BM_RenderLine320AllFeatures);
BENCHMARK(BM_RenderLine512AllFeatures);
BENCHMARK(BM_RenderFrame320)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrame320TableChangedEachLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrame512)->Unit(benchmark::kMicrosecond);
