// The test game: its frame loop on the runtime, and its kit-written routines side by
// side with the same routines in 68000 assembly run by the interpreter.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "bytes.h"
#include "glue.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "test_memory.h"
#include "testgame.h"

using namespace testgame;
using namespace memory_test;

namespace {

struct Snapshot {
    M68kState regs;
    std::uint64_t insns;
    std::uint32_t cycles;
    std::uint8_t ram[0x10000];
};

void take(Snapshot& s) {
    s.regs = m68k;
    s.insns = glue.insn_count;
    s.cycles = glue.frame_cycles;
    std::memcpy(s.ram, m68k_work_ram, sizeof s.ram);
}

TEST(TestGame, RomHoldsTheVectorsAndRoutines) {
    ASSERT_GE(testgame_rom_size(), 0x600u);
    const std::uint8_t* rom = testgame_rom();
    auto long_at = [&](std::uint32_t a) { return load_be32(rom + a); };
    EXPECT_EQ(long_at(0), 0x00FFFE00u);
    EXPECT_EQ(long_at(4), tg_reset_addr);
    EXPECT_EQ(long_at(0x78), tg_vint_addr);
    EXPECT_EQ(rom[tg_reset_addr], 0x46);   // MOVE to SR
    EXPECT_EQ(rom[tg_busy_addr], 0x32);    // MOVE.W (abs).W,D1
}

TEST(TestGame, FramesRunWithModesAndBusyWork) {
    testgame_boot();
    set_ram16(tg_ram_mode, 2);
    set_ram16(tg_ram_busy, 100);
    for (int f = 0; f < 10; ++f) testgame_run_frame();
    EXPECT_EQ(ram32(tg_ram_frames), 10u);
    EXPECT_EQ(ram32(tg_ram_vints), 10u);
    EXPECT_EQ(ram16(tg_ram_mode_hits), 30u);
    EXPECT_EQ(ram16(tg_ram_acc), 1000u);
    EXPECT_EQ(ram16(tg_ram_acc + 2), 1000u);
}

TEST(TestGame, BusyOnEveryLineEverySliceRunsItsCycles) {
    testgame_boot();
    set_ram16(tg_ram_busy, 0xFFFF);
    testgame_run_frame();   // into the busy loop of the first frame
    for (int line = 0; line < 262; ++line) {
        const std::uint32_t before = glue.frame_cycles;
        glue_run_slice(488);
        const std::uint32_t ran = glue.frame_cycles - before;
        ASSERT_GE(ran, 488u) << line;
        ASSERT_LT(ran, 488u + 16u) << line;   // at most one instruction past the slice
    }
    EXPECT_EQ(glue.waiting, 0);
}

// Each routine run natively and by the interpreter from the same state must leave the
// same registers and memory and charge the same cycles. The interpreter stops before
// the final RTS (16 cycles, one instruction) that the native routine executes; a
// handler's final RTE (20) both charge, the interpreter without executing it.
struct SideBySide {
    const char* name;
    std::uint32_t addr;
    std::function<void()> setup;
};

const SideBySide side_by_side_cases[] = {
    {"busy, 7 iterations", tg_busy_addr, [] { set_ram16(tg_ram_busy, 7); }},
    {"busy, none", tg_busy_addr, [] { set_ram16(tg_ram_busy, 0); }},
    {"mode 0", tg_mode_dispatch_addr, [] { set_ram16(tg_ram_mode, 0); }},
    {"mode 1 with its tail jump", tg_mode_dispatch_addr, [] { set_ram16(tg_ram_mode, 2); }},
    {"deferred work", tg_deferred_addr, [] { set_ram16(tg_ram_defer, 9); }},
    {"V-interrupt handler", tg_vint_addr, [] {}},
};

// Runs one case natively (run 0) or in the interpreter (run 1) into `out`.
void run_side(const SideBySide& c, int run, Snapshot& out) {
    testgame_reset();
    for (int i = 0; i < 8; ++i) m68k.d[i] = 0x10203040u * (i + 1);
    for (int i = 0; i < 7; ++i) m68k.a[i] = 0x00FF8000u + 0x100u * i;
    const bool handler = c.addr == tg_vint_addr;
    m68k.a[7] = handler ? tg_irq_stack_top : tg_stack_top - 4;
    m68k.sr = 0x2304;
    if (handler) {
        set_ram16(0xFFD000, 0x2300);   // the frame the RTE pops
        set_ram16(0xFFD004, 0x0228);
        glue.unwind_active = &glue.unwind_irq;
    }
    c.setup();
    if (run == 0) {
        call_by_address(c.addr);
        if (handler) {   // undo the RTE the interpreter does not execute
            m68k.a[7] -= 6;
            m68k.sr = 0x2304;
            m68k.pc = 0;
        }
    } else {
        std::uint32_t exit_pc = 0;
        const int st = handler ? m68k_interp_run_until_rte(c.addr)
                               : m68k_interp_run_subroutine(c.addr, &exit_pc);
        ASSERT_EQ(st, 0);
        m68k.pc = 0;
    }
    take(out);
}

TEST(TestGame, KitRoutinesLeaveTheStateTheirAssemblyLeaves) {
    static Snapshot native, interp;
    for (const SideBySide& c : side_by_side_cases) {
        SCOPED_TRACE(c.name);
        run_side(c, 0, native);
        run_side(c, 1, interp);
        EXPECT_EQ(std::memcmp(native.regs.d, interp.regs.d, sizeof native.regs.d), 0);
        EXPECT_EQ(std::memcmp(native.regs.a, interp.regs.a, sizeof native.regs.a), 0);
        EXPECT_EQ(native.regs.sr, interp.regs.sr);
        EXPECT_EQ(std::memcmp(native.ram, interp.ram, sizeof native.ram), 0);
        const bool handler = c.addr == tg_vint_addr;
        EXPECT_EQ(native.insns, interp.insns + (handler ? 0 : 1));
        EXPECT_EQ(native.cycles, interp.cycles + (handler ? 0 : 16));
    }
}

}   // namespace
