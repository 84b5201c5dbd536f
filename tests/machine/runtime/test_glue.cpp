// The game fiber and the slice scheduler: interrupt debt, waits, pacing, deferred work,
// restart, watchdogs, the stack, the save block and the logs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bus.h"
#include "bytes.h"
#include "dispatch.h"
#include "kit.h"
#include "m68k_memory.h"
#include "test_files.h"
#include "test_memory.h"
#include "testgame.h"

using namespace testgame;
using namespace memory_test;
using namespace kit;

#if CORVANE_ASAN
// The leak check at exit does not see what the main stack holds when the program exits
// on the game fiber (the watchdogs do): death tests that end there turn it off.
static int g_no_leak_check = 0;
extern "C" int __lsan_is_turned_off() {
    return g_no_leak_check;
}
#define NO_LEAK_CHECK_AT_EXIT() (g_no_leak_check = 1)
#else
#define NO_LEAK_CHECK_AT_EXIT() ((void)0)
#endif

namespace {

// A game that runs forever, 4 cycles per instruction, each instruction reading one of
// two RAM words (so the slice test runs and no spin read is seen).
void game_forever() {
    for (std::uint32_t i = 0;; ++i) tst_w(mem_w(0xFF1000 + (i & 1) * 2), 4);
}

GameSpec spec_with(void (*entry)()) {
    GameSpec s = testgame_spec;
    s.reset_entry = entry;
    return s;
}

struct GlueTest : ::testing::Test {
    void SetUp() override { kit_set_strict_jsr_stack(false); }
};

std::uint32_t run_slice_cycles(std::uint32_t n) {
    const std::uint32_t before = glue.frame_cycles;
    glue_run_slice(n);
    return glue.frame_cycles - before;
}

TEST_F(GlueTest, InterruptDebtIsPaidByLaterSlices) {
    static const GameSpec spec = spec_with(game_forever);
    testgame_boot(&spec);
    glue.irq_debt = 600;
    EXPECT_EQ(run_slice_cycles(488), 0u);
    EXPECT_EQ(glue.irq_debt, 112u);
    EXPECT_EQ(run_slice_cycles(488), 376u);
    EXPECT_EQ(glue.irq_debt, 0u);
    EXPECT_EQ(run_slice_cycles(488), 488u);
    EXPECT_EQ(glue.in_slice, 0);
}

TEST_F(GlueTest, TheTestGameCountsFramesAndVInterrupts) {
    testgame_boot();
    for (int f = 0; f < 5; ++f) testgame_run_frame();
    EXPECT_EQ(ram32(tg_ram_frames), 5u);
    EXPECT_EQ(ram32(tg_ram_vints), 5u);
    EXPECT_EQ(ram16(tg_ram_mode_hits), 5u);
    EXPECT_EQ(glue.waiting, 1);               // parked in the wait of the sixth frame
    EXPECT_EQ(m68k.a[7], tg_stack_top - 4);   // inside its JSR to the wait
}

TEST_F(GlueTest, SlicesReturnAtOnceWhileTheGameWaits) {
    testgame_boot();
    glue_run_slice(488);   // cold start: the game requests a V-blank and waits
    ASSERT_EQ(glue.waiting, 1);
    const std::uint64_t insns = glue.insn_count;
    const std::uint32_t cycles = glue.frame_cycles;
    for (int line = 1; line < 224; ++line) glue_run_slice(488);
    EXPECT_EQ(glue.insn_count, insns);
    EXPECT_EQ(glue.frame_cycles, cycles);
    EXPECT_EQ(glue.in_slice, 0);
}

TEST_F(GlueTest, FiberPacingRestartsTheCycleCountAfterEveryWait) {
    for (int accurate = 0; accurate < 2; ++accurate) {
        SCOPED_TRACE(accurate ? "accurate" : "fiber");
        testgame_boot();
        glue.accurate = accurate;
        testgame_run_frame();
        testgame_run_frame();
        // What the second frame charged after its wait: the JSR to the wait 18, ADDQ.L 24,
        // the mode routine 12+14+14 and 16+16 with its JSR 18, the busy routine 12+10+16
        // with its JSR 18, BRA 10, MOVE.B 16 (the next wait's JSR is not charged yet).
        const std::uint32_t after_wait =
            18 + 24 + (12 + 14 + 14 + 16 + 16 + 18) + (12 + 10 + 16 + 18) + 10 + 16;
        if (accurate)
            EXPECT_GE(glue.cycle_acc, glue.budget);
        else
            EXPECT_EQ(glue.cycle_acc, after_wait);
    }
}

TEST_F(GlueTest, DeferredWorkRunsOnceAfterTheWaitWithRegistersKept) {
    testgame_boot();
    testgame_run_frame();
    set_ram16(tg_ram_defer, 5);
    testgame_run_frame();
    EXPECT_EQ(ram16(tg_ram_defer_runs), 1u);
    EXPECT_EQ(ram16(tg_ram_defer), 0u);
    testgame_run_frame();
    EXPECT_EQ(ram16(tg_ram_defer_runs), 1u);
    EXPECT_EQ(ram32(tg_ram_frames), 3u);
}

std::uint32_t g_a7_after_wait;
void game_wait_with_a7() {
    m68k.a[7] = g_a7_after_wait;
    glue_wait_for_vint();
    g_a7_after_wait = m68k.a[7];
    for (;;) glue_wait_for_vint();
}

TEST_F(GlueTest, WaitClampsA7AsA24BitAddress) {
    static const GameSpec spec = spec_with(game_wait_with_a7);
    struct Case {
        std::uint32_t a7, expected;
    } cases[] = {
        {0x00FFFF00, tg_stack_top},   // above the top: clamped
        {0xFFFFFD00, 0xFFFFFD00},     // sign-extended $FFFD00, below the top: kept
        {0xFFFFFF00, tg_stack_top},   // sign-extended $FFFF00: clamped
    };
    for (const Case& c : cases) {
        testgame_boot(&spec);
        g_a7_after_wait = c.a7;
        glue_run_slice(488);
        EXPECT_EQ(m68k.a[7], c.expected) << std::hex << c.a7;
    }
}

TEST_F(GlueTest, SaveBlockIs93BytesAndNormalisesPendingVint) {
    testgame_reset();
    for (int i = 0; i < 8; ++i) m68k.d[i] = 0x01010101u * (i + 1);
    m68k.sr = 0x2704;
    m68k.pc = 0x00123456;
    glue.frame_counter = 0x0102030405060708ull;
    glue.cycle_acc = 4242;
    glue.budget = 109312;
    glue.pending_vint = 7;
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    ASSERT_EQ(glue_state_write(f), 1);
    ASSERT_EQ(std::ftell(f), 93);
    unsigned char bytes[93];
    std::rewind(f);
    ASSERT_EQ(std::fread(bytes, 1, 93, f), 93u);
    EXPECT_EQ(bytes[76], 0x08);   // frame_counter, little-endian
    EXPECT_EQ(bytes[83], 0x01);
    EXPECT_EQ(load_le32(bytes + 84), 4242u);
    EXPECT_EQ(load_le32(bytes + 88), 109312u);
    EXPECT_EQ(bytes[92], 1);
    const M68kState saved = m68k;
    for (unsigned char stored : {0x00, 0x01, 0x7F, 0xFF}) {
        bytes[92] = stored;
        std::rewind(f);
        std::fwrite(bytes, 1, 93, f);
        std::rewind(f);
        testgame_reset();
        ASSERT_EQ(glue_state_read(f), 1);
        EXPECT_EQ(glue.pending_vint, stored ? 1 : 0);
        EXPECT_EQ(std::memcmp(&m68k, &saved, sizeof m68k), 0);
        EXPECT_EQ(glue.frame_counter, 0x0102030405060708ull);
        EXPECT_EQ(glue.cycle_acc, 4242u);
    }
    // A short block changes nothing.
    std::FILE* g = std::tmpfile();
    std::fwrite(bytes, 1, 92, g);
    std::rewind(g);
    testgame_reset();
    EXPECT_EQ(glue_state_read(g), 0);
    EXPECT_EQ(glue.frame_counter, 0u);
    EXPECT_EQ(m68k.pc, 0u);
    std::fclose(f);
    std::fclose(g);
}

TEST_F(GlueTest, RestartClearsTheOldFibersCallChain) {
    testgame_boot();
    testgame_run_frame();
    testgame_run_frame();
    // State the old fiber could have left behind.
    glue.unwind_balance = 3;
    glue.unwind_irq = 2;
    glue.unwind_active = &glue.unwind_irq;
    glue.in_fiber_service = 1;
    glue.deferred_irq = 6;
    glue.irq_debt = 999;
    testing::internal::CaptureStderr();
    glue_restart_game_fiber(tg_reset_addr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[fiber] restarted game fiber at $000200\n");
    EXPECT_EQ(glue.unwind_balance, 0);
    EXPECT_EQ(glue.unwind_active, &glue.unwind_main);
    EXPECT_EQ(glue.unwind_irq, 0);
    EXPECT_EQ(glue.in_fiber_service, 0);
    EXPECT_EQ(glue.deferred_irq, 0);
    EXPECT_EQ(glue.dispatch_frame, nullptr);
    EXPECT_EQ(glue.irq_debt, 0u);
    EXPECT_EQ(glue.fiber_ok, 1);
    EXPECT_EQ(glue.resume_addr, tg_reset_addr);
    // The new fiber resumes at tg_reset with A7 at the stack top and runs on.
    testgame_run_frame();
    testgame_run_frame();
    EXPECT_EQ(ram32(tg_ram_frames), 2u);   // tg_reset cleared the count
    EXPECT_EQ(m68k.a[7], tg_stack_top - 4);
}

void game_bus_watchdog() {
    bus_read16(0xFF0000);   // the 10,000,000th access since the last yield
}
void game_insn_watchdog() {
    glue.insn_count += glue_insn_watchdog;
    glue.cycle_acc = glue.budget;
    nop();
}

TEST_F(GlueTest, WatchdogsEndTheProgramWithCode2) {
    // A fresh process for each: the program exits on the game fiber, which must not
    // inherit the fibers of earlier tests (AddressSanitizer follows every fiber stack).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static const GameSpec bus_spec = spec_with(game_bus_watchdog);
    EXPECT_EXIT(
        {
            NO_LEAK_CHECK_AT_EXIT();
            testgame_boot(&bus_spec);
            glue.bus_since_yield = glue_bus_watchdog - 1;
            glue_run_slice(488);
        },
        ::testing::ExitedWithCode(2),
        "watchdog: 10000000 bus accesses without yield(.|\n)*Bus ring");
    // The diagnosis labels the record's sound-driver bytes by their work-RAM offsets.
    static const GameLogAddrs insn_log = [] {
        GameLogAddrs a{};
        a.sound_byte = 0xFFF00D;
        a.sound_pair = 0xFFF00A;
        return a;
    }();
    static const GameSpec insn_spec = [] {
        GameSpec s = spec_with(game_insn_watchdog);
        s.log_addrs = &insn_log;
        return s;
    }();
    EXPECT_EXIT(
        {
            NO_LEAK_CHECK_AT_EXIT();
            testgame_boot(&insn_spec);
            glue_run_slice(488);
        },
        ::testing::ExitedWithCode(2),
        "OWN-DIAG\\] cpuPC=.* ram_F00D=\\$[0-9A-F]{2} ram_F00A=\\$[0-9A-F]{4}\n(.|\n)*"
        "instruction watchdog: 2000000[0-9] native insns without yielding");
}

TEST_F(GlueTest, BusWatchdogCountsOnlyTheGameFibersSlices) {
    testgame_boot();
    glue_run_slice(488);   // the game is now parked in its wait
    const std::uint32_t count = glue.bus_since_yield;
    // Handlers on the main fiber and the host's reads while the game is parked.
    glue.in_service = 1;
    for (int i = 0; i < 1000; ++i) bus_read16(0xFF2000);
    glue.in_service = 0;
    for (int i = 0; i < 1000; ++i) bus_write16(0xFF2000, 1);
    EXPECT_EQ(glue.bus_since_yield, count);
}

std::size_t g_depth_bytes = 0;
std::uint32_t g_levels_left = 0;
void r_deep() {
    volatile char here = 0;
    if (--g_levels_left == 0) {
        g_depth_bytes = static_cast<std::size_t>(static_cast<const char*>(glue.stack_base) -
                                                 const_cast<const char*>(&here));
        return rts();
    }
    return jmp_dyn(0x004000, 14);   // JMP (A0) back into itself: one nesting level
}
void game_deep() {
    call_by_address(0x004000);
    for (;;) glue_wait_for_vint();
}

// A computed JMP is a nested call: measure the native stack each level costs on the
// game fiber, and how many levels its 28 MiB limit allows.
TEST_F(GlueTest, ComputedJumpNestingFitsTheGameStack) {
    static const GameSpec spec = spec_with(game_deep);
    testgame_boot(&spec);
    static const DispatchEntry rows[] = {{0x004000, 0, r_deep}};
    dispatch_add_list(rows);
    const std::uint32_t levels = 20000;
    g_levels_left = levels;
    g_depth_bytes = 0;
    testing::internal::CaptureStderr();   // the [STACK] reports on the way down
    for (int slice = 0; slice < 1000 && g_depth_bytes == 0; ++slice) glue_run_slice(488);
    testing::internal::GetCapturedStderr();
    ASSERT_GT(g_depth_bytes, 0u);
    const std::size_t per_level = g_depth_bytes / levels;
    std::printf("[ measure ] computed JMP nesting: %zu bytes per level, %zu levels in 28 MiB\n",
                per_level, glue_stack_limit / (per_level ? per_level : 1));
#if CORVANE_ASAN
    EXPECT_LE(per_level, 1024u);   // instrumented frames are larger
#else
    EXPECT_LE(per_level, 256u);
#endif
}

TEST_F(GlueTest, StackRunawayIsReportedAndFatal) {
    EXPECT_EXIT(
        {
            testgame_boot();
            glue.game_fiber = fiber_current();   // pretend: the probe runs on the game fiber
            volatile char here = 0;
            const auto top = reinterpret_cast<std::uintptr_t>(&here) + glue_stack_limit + 4096;
            glue.stack_base = reinterpret_cast<const void*>(top);
            glue_stack_check("cycle-budget");
        },
        ::testing::ExitedWithCode(2),
        "\\[STACK\\] reason=cycle-budget used=[0-9]+ frame=0(.|\n)*game fiber stack runaway: "
        "[0-9]+ "
        "bytes used at cycle-budget");
}

TEST_F(GlueTest, YieldLogAndFramelog) {
    testgame_boot();
    glue.yield_log = std::tmpfile();
    testgame_run_frame();   // cold start and the first wait
    testgame_run_frame();
    std::rewind(glue.yield_log);
    char line[128] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, glue.yield_log));
    // Frame 0; tg_reset's 84 cycles and its JSR's 18 before the wait; no V-interrupt yet;
    // vbl 2.
    EXPECT_STREQ(line, "0 102 0 2\n");
    std::fclose(glue.yield_log);
    glue.yield_log = nullptr;

    // What another reader of the file finds (a run killed now would leave just that).
    auto on_disk = [] { return files_test::read_file("framelog_step2.txt"); };
    glue.frame_counter = 5;
    m68k_work_ram[0xF006] = 0x0C;   // the test record's mode byte
    glue_frame_advance();
    const std::string frame5 =
        "F005 mode=0C vbl=02 cnt=0000 scrl=0000 plc=0000 fcnt=00000002 obj0=00/00\n";
    EXPECT_EQ(on_disk(), frame5);   // in the file at once, not in the stream's buffer
    glue.frame_counter = 9999;
    glue_frame_advance();
    glue_frame_advance();   // frame 10,000: no line
    EXPECT_EQ(glue.frame_counter, 10001u);
    EXPECT_EQ(on_disk(), frame5 + "F9999 mode=0C vbl=02 cnt=0000 scrl=0000 plc=0000 fcnt=00000002 "
                                  "obj0=00/00\n");
    std::fclose(glue.framelog_step2);
    glue.framelog_step2 = nullptr;

    // The yield log is capped as the framelog: no line once 10,000 frames were counted.
    glue.yield_log = std::tmpfile();
    glue.frame_counter = glue_framelog_limit - 1;
    testgame_run_frame();
    glue.frame_counter = glue_framelog_limit;
    testgame_run_frame();
    testgame_run_frame();
    std::rewind(glue.yield_log);
    int lines = 0;
    while (std::fgets(line, sizeof line, glue.yield_log)) ++lines;
    EXPECT_EQ(lines, 1);
    std::fclose(glue.yield_log);
    glue.yield_log = nullptr;
}

TEST_F(GlueTest, RuntimeInitCopiesTheRomAndCreatesTheGameFiber) {
    testgame_reset();
    static const std::string dir = ::testing::TempDir();
    evidence_set_directory(dir.c_str());
    static std::uint8_t rom[0x800];
    for (std::size_t i = 0; i < sizeof rom; ++i) rom[i] = static_cast<std::uint8_t>(i * 7);
    m68k_rom_image[0x900] = 0xEE;   // beyond the new file: cleared
    testing::internal::CaptureStderr();
    runtime_init(rom, sizeof rom);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[fiber] game stack reserve=33554432 commit=1048576 bytes\n");
    EXPECT_EQ(m68k_rom_size, sizeof rom);
    EXPECT_EQ(std::memcmp(m68k_rom_image, rom, sizeof rom), 0);
    EXPECT_EQ(m68k_rom_image[0x900], 0);
    EXPECT_EQ(glue.fiber_ok, 1);
    EXPECT_NE(glue.game_fiber, nullptr);
    EXPECT_EQ(glue.main_fiber, fiber_current());
    EXPECT_EQ(glue.resume_addr, 0u);
    std::FILE* f = std::fopen((dir + "dispatch_misses.toml").c_str(), "r");
    ASSERT_TRUE(f) << "runtime_init writes the evidence files empty";
    std::fclose(f);
}

}   // namespace
