// The dispatch table, the dispatch loops and tail calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch.h"
#include "kit.h"
#include "test_memory.h"
#include "testgame.h"

using namespace testgame;
using namespace memory_test;
using namespace kit;

namespace {

// Runs small routines through the dispatch loops and checks which of them ran, in what order and
// what they left behind. A routine asks for a tail jump by leaving the target in the current
// dispatch frame and returning; the loop that owns the frame then looks the address up and runs
// it. The routines count their runs in g_runs, and the fixture clears those counts and resets the
// test game before a test. Cases that must stop the program run in a child process.
int g_runs[4];
void r_a() {
    ++g_runs[0];
    return rts();
}
void r_b() {
    ++g_runs[1];
    return rts();
}
// Listed at $001000 by its test, so the tail jump names the routine itself and the loop never
// comes to an end.
void r_self_loop() {
    return tail(0x001000);
}
void r_tail_then_rte() {
    tail(0x002000);
    return rte();
}
void r_tail_target() {
    ++g_runs[2];
    return rts();
}
// Calls r_a, then asks for a tail jump: the request lands in this routine's own frame.
void r_call_then_tail() {
    // A true result means that this routine must return at once, before it asks for the jump. r_a
    // runs in a frame of its own, which is gone by the time the jump is requested.
    if (jsr({r_a, 0x003000}, 0x003100, 0x003104, 18)) return;
    return jmp(0x003200, 10);
}
void r_tail_end() {
    ++g_runs[3];
    return rts();
}

int g_override_calls = 0;
int g_override_result = 0;
// A nonzero result claims the address as handled; 0 hands it back to the miss handling.
int override_fn(std::uint32_t) {
    ++g_override_calls;
    return g_override_result;
}

struct DispatchTest : ::testing::Test {
    void SetUp() override {
        // The reset leaves only the test game's nine rows in the table, so different tests can
        // list the same address for different routines, as they do with $001000.
        testgame_reset();
        m68k.a[7] = tg_stack_top;
        for (int& r : g_runs) r = 0;
    }
};

TEST_F(DispatchTest, ListsMergeIntoOneSortedTable) {
    // The test game's own list is already in, out of order.
    EXPECT_EQ(dispatch_entry_count(), 9u);
    static const DispatchEntry more[] = {{0x000210, 0, r_b}, {0x000001, 0, r_a}};
    dispatch_add_list(more);
    ASSERT_EQ(dispatch_entry_count(), 11u);
    for (std::uint32_t i = 1; i < dispatch_entry_count(); ++i)
        EXPECT_LT(dispatch_entry_addr(i - 1), dispatch_entry_addr(i));
    EXPECT_EQ(dispatch_entry_addr(0), 0x000001u);
    EXPECT_EQ(dispatch_entry_addr(2), 0x000210u);
    // An index at or past the count gives 0 instead of reading beyond the table.
    EXPECT_EQ(dispatch_entry_addr(11), 0u);
    EXPECT_EQ(dispatch_entry_addr(0xFFFFFFFFu), 0u);
    EXPECT_EQ(dispatch_lookup(0x000210), r_b);
    EXPECT_EQ(dispatch_lookup(0x000211), nullptr);
    EXPECT_EQ(dispatch_lookup(0x000000), nullptr);
    EXPECT_EQ(dispatch_lookup(0xFFFFFF), nullptr);
    call_by_address(0x000001);
    EXPECT_EQ(g_runs[0], 1);
}

TEST_F(DispatchTest, DuplicateOrBadRowsStopTheProgram) {
    static const DispatchEntry dup[] = {{tg_busy_addr, 0, r_a}};
    // EXPECT_EXIT runs its statement in a child process, so neither bad list reaches the table of
    // this one.
    EXPECT_EXIT(dispatch_add_list(dup), ::testing::ExitedWithCode(2),
                "dispatch table: \\$000500 has more than one row");
    static const DispatchEntry null_row[] = {{0x000700, 0, nullptr}};
    EXPECT_EXIT(dispatch_add_list(null_row), ::testing::ExitedWithCode(2), "null routine");
}

TEST_F(DispatchTest, TailJumpToItselfIsARunaway) {
    static const DispatchEntry rows[] = {{0x001000, 0, r_self_loop}};
    dispatch_add_list(rows);
    EXPECT_EXIT(call_by_address(0x001000), ::testing::ExitedWithCode(2),
                "recompiled tail-dispatch runaway at \\$001000");
    EXPECT_EXIT(dispatch_run_native(r_self_loop), ::testing::ExitedWithCode(2),
                "recompiled tail-dispatch runaway at \\$001000");
}

TEST_F(DispatchTest, TailCallWithoutAFrameStopsTheProgram) {
    ASSERT_EQ(glue.dispatch_frame, nullptr);
    EXPECT_EXIT(dispatch_tail_call(0x12345678), ::testing::ExitedWithCode(2),
                "recompiled tail call without dispatch frame at \\$345678");
}

TEST_F(DispatchTest, RteEndsTheLoopThoughATailJumpIsPending) {
    static const DispatchEntry rows[] = {{0x001000, 0, r_tail_then_rte},
                                         {0x002000, 0, r_tail_target}};
    dispatch_add_list(rows);
    // rte raises the flag that unwind_active points to, and the loop heeds it before the pending
    // jump to $002000, which is dropped.
    glue.unwind_active = &glue.unwind_irq;
    call_by_address(0x001000);
    EXPECT_EQ(g_runs[2], 0);
    EXPECT_EQ(glue.unwind_irq, 1);
    EXPECT_EQ(glue.dispatch_frame, nullptr);
}

TEST_F(DispatchTest, NullRoutineRunsNothingAndPushesNoFrame) {
    dispatch_run_native(nullptr);
    EXPECT_EQ(glue.dispatch_frame, nullptr);
    EXPECT_EQ(glue.insn_count, 0u);
}

TEST_F(DispatchTest, TailRequestAfterANestedCallLandsInTheCallersFrame) {
    static const DispatchEntry rows[] = {{0x003000, 0, r_a}, {0x003200, 0, r_tail_end}};
    dispatch_add_list(rows);
    dispatch_run_native(r_call_then_tail);
    EXPECT_EQ(g_runs[0], 1);
    EXPECT_EQ(g_runs[3], 1);
    // A7 ends where it began, although the rts in r_tail_end has no matching jsr in this run.
    EXPECT_EQ(m68k.a[7], tg_stack_top);
    EXPECT_EQ(glue.dispatch_frame, nullptr);
}

TEST_F(DispatchTest, ComputedJumpsAndTailChainsOfTheTestGame) {
    // The counter may already have moved, so only the difference is checked: the call through the
    // table adds one, the tail jumps after it add none.
    const std::uint32_t hybrid_before = dispatch_stat_hybrid_calls();
    set_ram16(tg_ram_mode, 2);   // tg_mode1, which tail-jumps into tg_mode0
    call_by_address(tg_mode_dispatch_addr);
    EXPECT_EQ(ram16(tg_ram_mode_hits), 3u);
    EXPECT_EQ(dispatch_stat_hybrid_calls(), hybrid_before + 1);
    // MOVE.W 12 + MOVE.W 14 + JMP 14 + ADDQ 16 + BRA 10 + ADDQ 16 + RTS 16.
    EXPECT_EQ(glue.cycle_acc, 12u + 14u + 14u + 16u + 10u + 16u + 16u);
}

std::vector<NativeRoutine> g_observed;
void observe(void* ctx, NativeRoutine routine) {
    static_cast<std::vector<NativeRoutine>*>(ctx)->push_back(routine);
}

// The run observer sees every routine as it starts: a direct call, a call through the
// table and the tail jumps after them; with none installed nothing is reported.
TEST_F(DispatchTest, RunObserverSeesEveryRoutineStart) {
    static const DispatchEntry rows[] = {{0x003000, 0, r_a}, {0x003200, 0, r_tail_end}};
    dispatch_add_list(rows);
    g_observed.clear();
    dispatch_run_observer = observe;
    dispatch_run_observer_ctx = &g_observed;
    dispatch_run_native(r_call_then_tail);
    call_by_address(0x003000);
    // Removed before the last call, which therefore shows in g_runs but not in g_observed: r_a
    // runs three times and is seen twice.
    dispatch_run_observer = nullptr;
    call_by_address(0x003000);
    const std::vector<NativeRoutine> expected = {r_call_then_tail, r_a, r_tail_end, r_a};
    EXPECT_EQ(g_observed, expected);
    EXPECT_EQ(g_runs[0], 3);
    EXPECT_EQ(g_runs[3], 1);
}

TEST_F(DispatchTest, MissOverrideComesBeforeTheMissHandling) {
    dispatch_miss_reset();
    static const std::string dir = ::testing::TempDir();
    evidence_set_directory(dir.c_str());
    // Static because game_spec_set is given its address and the test returns without setting
    // another.
    static GameSpec spec = testgame_spec;
    spec.miss_override = override_fn;
    game_spec_set(&spec);
    g_override_result = 1;
    call_by_address(0x000700);
    EXPECT_EQ(g_override_calls, 1);
    EXPECT_EQ(dispatch_stat_miss_events(), 0u);
    g_override_result = 0;   // declined: the miss handling still runs
    testing::internal::CaptureStderr();
    call_by_address(0x000700);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_override_calls, 2);
    EXPECT_EQ(dispatch_stat_miss_events(), 1u);
}

}   // namespace
