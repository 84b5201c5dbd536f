/*
 * Checks the platform fibers by passing control back and forth between the test's thread and a
 * fiber body that share one struct. Each test first converts its thread, because the handle
 * returned is the one a body switches to when it yields. The bodies loop forever instead of
 * returning, so a created fiber is deleted while parked in a switch, or before it ever ran. Other
 * cases measure stack depth, overrun a stack and switch to targets that must change nothing.
 */
#include "platform.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

struct PingPong {
    PlatformFiber* main = nullptr;
    PlatformFiber* self = nullptr;
    int value = 0;
    double fp = 0.0;
};

void ping_pong_body(void* p) {
    auto* s = static_cast<PingPong*>(p);
    // Locals held in callee-saved registers and on the stack must survive switches.
    std::uint64_t acc = 0x1234'5678'9ABC'DEF0ull;
    double d = 1.5;
    for (;;) {
        // Unsigned wraparound keeps this well defined. In the first round the low byte 0xF0
        // becomes 0xD0 (208) and d becomes 3.0, so fp is 211.0.
        acc = acc * 3 + static_cast<std::uint64_t>(s->value);
        d *= 2.0;
        s->value += 1;
        s->fp = d + static_cast<double>(acc & 0xFF);
        platform_fiber_switch(s->main);
    }
}

int count_mappings() {
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    std::string line;
    while (std::getline(maps, line)) ++n;
    return n;
}

TEST(Fiber, RoundTripKeepsValuesOnBothSides) {
    PingPong s;
    s.main = platform_fiber_convert_thread();
    ASSERT_NE(s.main, nullptr);
    EXPECT_EQ(platform_fiber_current(), s.main);
    s.self = platform_fiber_create(1 << 20, 32u << 20, ping_pong_body, &s);
    ASSERT_NE(s.self, nullptr);
    // Volatile forces a real load at the end, so the check cannot be folded to a constant.
    volatile std::uint64_t mine = 0xCAFEBABEull;
    std::uint64_t acc = 0x1234'5678'9ABC'DEF0ull;
    double d = 1.5;
    for (int i = 0; i < 100; ++i) {
        // Must run before the switch: the fiber reads the same value and then increments it.
        acc = acc * 3 + static_cast<std::uint64_t>(s.value);
        d *= 2.0;
        platform_fiber_switch(s.self);
        EXPECT_EQ(platform_fiber_current(), s.main);
        EXPECT_EQ(s.value, i + 1);
        // Exact equality holds because both sides do the same operations in the same rounding
        // mode.
        EXPECT_EQ(s.fp, d + static_cast<double>(acc & 0xFF));
    }
    EXPECT_EQ(mine, 0xCAFEBABEull);
    platform_fiber_delete(s.self);
}

void set_rounding_and_yield(void* p) {
    auto* s = static_cast<PingPong*>(p);
    std::fesetround(FE_UPWARD);
    for (;;) {
        // 2.5 tells the modes apart: upward gives 3.0, while the default breaks the tie to even
        // and gives 2.0.
        s->fp = std::nearbyint(2.5);
        platform_fiber_switch(s->main);
    }
}

TEST(Fiber, FloatingPointControlStateIsPerFiber) {
    PingPong s;
    s.main = platform_fiber_convert_thread();
    s.self = platform_fiber_create(1 << 20, 1 << 20, set_rounding_and_yield, &s);
    ASSERT_NE(s.self, nullptr);
    platform_fiber_switch(s.self);
    EXPECT_EQ(s.fp, 3.0);                  // rounded up on the fiber
    EXPECT_EQ(std::nearbyint(2.5), 2.0);   // still to nearest here
    platform_fiber_delete(s.self);
}

void park_forever(void* p) {
    auto* s = static_cast<PingPong*>(p);
    for (;;) platform_fiber_switch(s->main);
}

TEST(Fiber, CreateDeleteCyclesDoNotGrowMappings) {
    PingPong s;
    s.main = platform_fiber_convert_thread();
    // The allocator (and the sanitizers' bookkeeping) may map a few regions of its own;
    // what must not happen is a mapping left behind by every create/delete cycle.
    auto cycle = [&s](bool run) {
        PlatformFiber* f = platform_fiber_create(1 << 20, 32u << 20, park_forever, &s);
        // A failed assertion returns from the lambda only, so the loops carry on.
        ASSERT_NE(f, nullptr);
        if (run) platform_fiber_switch(f);
        platform_fiber_delete(f);
    };
    // Warm up both kinds of cycle, so that one-time mappings are already in the baseline.
    for (int i = 0; i < 4; ++i) cycle(i % 2 == 0);
    const int before = count_mappings();
    for (int i = 0; i < 2000; ++i) {
        cycle(i % 2 == 0);   // half of them have run
    }
    EXPECT_LT(count_mappings(), before + 16);   // 2,000 cycles: a leak would show 2,000
}

// Filled by position in the tests, so the field order matters. Addresses are kept as integers to
// allow plain subtraction.
struct DeepState {
    PlatformFiber* main;
    int depth;
    std::uintptr_t top_local;
    std::uintptr_t deepest_local;
};

std::uintptr_t recurse(DeepState* s, int n) {
    volatile char pad[1024];
    pad[0] = static_cast<char>(n);
    if (n == 0) {
        s->deepest_local = reinterpret_cast<std::uintptr_t>(&pad[0]);
        return pad[0];
    }
    // Reading pad after the call keeps every frame alive, so each level costs at least 1 KiB.
    return recurse(s, n - 1) + pad[0];
}

void measure_body(void* p) {
    auto* s = static_cast<DeepState*>(p);
    volatile int local = 0;
    s->top_local = reinterpret_cast<std::uintptr_t>(&local);
    recurse(s, s->depth);
    for (;;) platform_fiber_switch(s->main);
}

TEST(Fiber, StackUseCanBeMeasuredFromALocal) {
    DeepState s{platform_fiber_convert_thread(), 4096, 0, 0};   // about 4 MiB deep
    PlatformFiber* f = platform_fiber_create(1 << 20, 32u << 20, measure_body, &s);
    ASSERT_NE(f, nullptr);
    platform_fiber_switch(f);
    // The stack grows downwards, so the deeper local has the lower address.
    const std::uintptr_t used = s.top_local - s.deepest_local;
    EXPECT_GE(used, 4096u * 1024u);
    // Leaves room for frames of nearly 4 KiB at 4,097 levels.
    EXPECT_LT(used, 16u << 20);
    const auto top = reinterpret_cast<std::uintptr_t>(platform_fiber_stack_top(f));
    const auto limit = reinterpret_cast<std::uintptr_t>(platform_fiber_stack_limit(f));
    EXPECT_EQ(top - limit, 32u << 20);
    EXPECT_LT(s.top_local, top);
    EXPECT_GT(s.deepest_local, limit);
    platform_fiber_delete(f);
}

void overflow_body(void* p) {
    auto* s = static_cast<DeepState*>(p);
    recurse(s, 1 << 20);   // far beyond the 1 MiB reserve
    for (;;) platform_fiber_switch(s->main);
}

TEST(FiberDeathTest, GuardPageStopsARunawayStack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Conversion happens inside the dying process, and a switch that came back would fail the
    // test.
    auto run_away = [] {
        DeepState s{platform_fiber_convert_thread(), 0, 0, 0};
        PlatformFiber* f = platform_fiber_create(1 << 20, 1 << 20, overflow_body, &s);
        platform_fiber_switch(f);
    };
    EXPECT_DEATH(run_away(), "");
}

TEST(Fiber, SwitchToSelfOrNullIsIgnoredAndConvertIsIdempotent) {
    PlatformFiber* main = platform_fiber_convert_thread();
    EXPECT_EQ(platform_fiber_convert_thread(), main);
    platform_fiber_switch(main);
    platform_fiber_switch(nullptr);
    EXPECT_EQ(platform_fiber_current(), main);
    EXPECT_EQ(platform_fiber_stack_top(main), nullptr);
}

}   // namespace
