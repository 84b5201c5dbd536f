// A fiber round trip: main -> fiber -> main (two switches).
#include "platform.h"

#include <benchmark/benchmark.h>

namespace {

PlatformFiber* g_main;

void bounce(void*) {
    for (;;) platform_fiber_switch(g_main);
}

void BM_FiberRoundTrip(benchmark::State& state) {
    g_main = platform_fiber_convert_thread();
    PlatformFiber* f = platform_fiber_create(1 << 20, 32u << 20, bounce, nullptr);
    for (auto _ : state) platform_fiber_switch(f);
    platform_fiber_delete(f);
}
BENCHMARK(BM_FiberRoundTrip);

}   // namespace
