// Interrupt masking, pending V-interrupts and what a handler leaves behind.
#include <vector>

#include "system_fixture.h"

using namespace system_test;

namespace {

// What the test handlers saw.
struct HandlerLog {
    int vint = 0;
    int hint = 0;
    std::vector<std::uint32_t> lines;   // current_line at each V-interrupt
    std::uint32_t a7 = 0;
    std::uint8_t vblank = 0;
    std::int32_t correction = 0;
    std::int32_t in_service = 0;
    std::int32_t* unwind_active = nullptr;
    std::int32_t unwind_balance = -1;
    std::uint16_t sr = 0;
    std::uint32_t cycles = 0;        // cycles each V-interrupt handler charges
    std::uint32_t first_extra = 0;   // further cycles the first one charges
    std::uint32_t hint_cycles = 0;   // cycles each H-interrupt handler charges
    std::uint32_t push_bytes = 0;
};
HandlerLog hlog;

void charge(std::uint32_t n) {
    glue.frame_cycles += n;
    glue.cycle_acc += n;
}

void vint_handler() {
    hlog.vint++;
    hlog.lines.push_back(current_line);
    hlog.a7 = m68k.a[7];
    hlog.vblank = machine.vdp.vblank;
    hlog.correction = irq_stamp_correction;
    hlog.in_service = glue.in_service;
    hlog.unwind_active = glue.unwind_active;
    hlog.unwind_balance = glue.unwind_balance;
    hlog.sr = m68k.sr;
    // Push bytes below the interrupt stack top, clobber registers, end with RTE.
    for (std::uint32_t i = 0; i < hlog.push_bytes; ++i) {
        m68k.a[7] -= 1;
        sysbus_write8(m68k.a[7], 0xEE);
    }
    for (std::uint32_t& d : m68k.d) d = 0xDEADBEEF;
    m68k.sr = 0x2700;
    glue.unwind_balance = 3;
    charge(hlog.cycles + (hlog.vint == 1 ? hlog.first_extra : 0));
    *glue.unwind_active = 1;   // RTE
}

void hint_handler() {
    hlog.hint++;
    hlog.vblank = machine.vdp.vblank;
    charge(hlog.hint_cycles);
    *glue.unwind_active = 1;
}

const GameSpec test_spec = [] {
    GameSpec s{};
    s.irq_stack_top = 0xFFD000;
    s.vint_entry = vint_handler;
    s.hint_entry = hint_handler;
    return s;
}();

class Irq : public SystemTest {
  protected:
    void SetUp() override {
        SystemTest::SetUp();
        hlog = HandlerLog{};
        game_spec_set(&test_spec);
        glue.fiber_ok = 1;   // no game fiber: slices return at once
        m68k.sr = 0x2300;
        m68k.a[7] = 0xFFFE00;
    }
    // V-interrupts on (register 1 bit 5), display on.
    void enable_vint() { sysbus_write16(0xC00004, 0x8164); }
    // H-interrupt on every active line (register 0 bit 4, register 10 = 0).
    void enable_hint_every_line() {
        sysbus_write16(0xC00004, 0x8014);
        sysbus_write16(0xC00004, 0x8A00);
    }
};

TEST_F(Irq, VintWhileMaskedIsPendingAndServedAfterTheFirstSliceOnceUnmasked) {
    enable_vint();
    m68k.sr = 0x2700;
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(hlog.vint, 0);
    EXPECT_EQ(glue.pending_vint, 1);
    machine_run_frame(nullptr, nullptr);   // still masked: stays pending, not lost
    EXPECT_EQ(hlog.vint, 0);
    EXPECT_EQ(glue.pending_vint, 1);

    m68k.sr = 0x2500;
    machine_run_frame(nullptr, nullptr);
    ASSERT_EQ(hlog.vint, 2);
    EXPECT_EQ(hlog.lines[0], 0u);     // delivered after line 0's slice
    EXPECT_EQ(hlog.lines[1], 224u);   // then the frame's own
    EXPECT_EQ(glue.pending_vint, 0);
}

TEST_F(Irq, MaskLevelsDecideEachLevel) {
    struct Case {
        std::uint16_t sr;
        bool vint_served, hint_served;
    } cases[] = {
        {0x2000, true, true},  {0x2300, true, true},   {0x2400, true, false},
        {0x2500, true, false}, {0x2600, false, false}, {0x2700, false, false},
    };
    for (const Case& c : cases) {
        hlog = HandlerLog{};
        glue.pending_vint = 0;
        m68k.sr = c.sr;
        glue_raise_irq(6, &machine);
        EXPECT_EQ(hlog.vint == 1, c.vint_served) << std::hex << c.sr;
        EXPECT_EQ(glue.pending_vint == 1, !c.vint_served) << std::hex << c.sr;
        m68k.sr = c.sr;
        glue_raise_irq(4, &machine);
        EXPECT_EQ(hlog.hint == 1, c.hint_served) << std::hex << c.sr;
        glue_raise_irq(5, &machine);   // other levels: nothing
        glue_raise_irq(2, &machine);
    }
}

TEST_F(Irq, HintWhileMaskedIsDroppedForGood) {
    enable_hint_every_line();
    m68k.sr = 0x2400;
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(hlog.hint, 0);
    EXPECT_EQ(glue.pending_vint, 0);
    m68k.sr = 0x2300;
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(hlog.hint, 224);   // none of the earlier frame's come late
}

TEST_F(Irq, NothingWithoutAGameFiberAndOnlyPendingDuringFiberService) {
    glue.fiber_ok = 0;
    glue_raise_irq(6, &machine);
    glue_raise_irq(4, &machine);
    EXPECT_EQ(hlog.vint + hlog.hint, 0);
    EXPECT_EQ(glue.pending_vint, 0);
    glue.pending_vint = 1;
    EXPECT_EQ(glue_deliver_pending_vint(&machine), 0);

    glue.fiber_ok = 1;
    glue.pending_vint = 0;
    glue.in_fiber_service = 1;
    glue_raise_irq(4, &machine);
    glue_raise_irq(6, &machine);
    EXPECT_EQ(hlog.vint + hlog.hint, 0);
    EXPECT_EQ(glue.pending_vint, 1);
}

TEST_F(Irq, HandlerLeavesRegistersStackWindowAndGameRamAsTheyWere) {
    hlog.push_bytes = 40;
    for (std::uint32_t i = 0; i < 8; ++i) m68k.d[i] = i * 0x1111;
    m68k.a[7] = 0xFFFDF0;
    m68k.pc = 0x1234;
    m68k.usp = 0xABCDEF;
    glue.unwind_balance = -2;
    for (std::uint32_t o = 0xCE00; o < 0xD000; ++o) m68k_work_ram[o] = static_cast<std::uint8_t>(o);
    const M68kState before = m68k;
    glue.waiting = 1;

    glue_raise_irq(6, &machine);
    ASSERT_EQ(hlog.vint, 1);
    EXPECT_EQ(hlog.a7, 0xFFD000u);
    EXPECT_EQ(hlog.unwind_balance, 0);
    EXPECT_EQ(hlog.in_service, 1);
    EXPECT_EQ(std::memcmp(&m68k, &before, sizeof m68k), 0);
    EXPECT_EQ(glue.unwind_balance, -2);
    EXPECT_EQ(glue.in_service, 0);
    EXPECT_EQ(glue.waiting, 0);   // the parked game may continue
    // The window $FFCF00-$FFCFFF is restored, and the handler's 40 bytes stayed in it.
    for (std::uint32_t o = 0xCE00; o < 0xD000; ++o)
        ASSERT_EQ(m68k_work_ram[o], static_cast<std::uint8_t>(o)) << std::hex << o;
}

TEST_F(Irq, HandlerPushesDeeperThanTheWindowAreVisible) {
    // The saved window is 256 bytes; anything a handler pushes lower stays in game RAM
    // (here the end of the horizontal-scroll table). This pins where that limit is.
    hlog.push_bytes = 257;
    glue_raise_irq(6, &machine);
    EXPECT_EQ(m68k_work_ram[0xCEFF], 0xEE);
    EXPECT_EQ(m68k_work_ram[0xCF00], 0x00);
}

TEST_F(Irq, HandlerCyclesBecomeDebtAndStampCorrectionFollowsTheZ80) {
    hlog.cycles = 1000;
    glue.frame_cycles = 300;
    line_base = 100 * 3420;
    z80_line_clock = 45;
    glue_raise_irq(6, &machine);
    EXPECT_EQ(glue.irq_debt, 1000u);
    EXPECT_EQ(hlog.correction, static_cast<std::int32_t>(342045 - 300 * 7));
    EXPECT_EQ(irq_stamp_correction, 0);
    EXPECT_EQ(glue.frame_cycles, 1300u);
    // H-interrupt handlers are charged the same way (once the V-interrupt's time is over).
    glue_run_slice(1000);
    hlog.hint_cycles = 200;
    glue_raise_irq(4, &machine);
    EXPECT_EQ(hlog.hint, 1);
    EXPECT_EQ(glue.irq_debt, 1200u);   // no game fiber here: nothing was paid
}

// The per-frame counts of what the handlers served.
struct FrameCounts {
    int vints, hints;
};

// A V-interrupt handler whose time runs over several frames (a sound request waiting
// in it): the console keeps the mask at 6 all that time, so no further V-interrupt and
// no H-interrupt is taken; the V-interrupt that came meanwhile is taken once, as soon as
// the handler's time is over.
TEST_F(Irq, LongHandlerHoldsFurtherInterruptsUntilItsTimeIsOver) {
    enable_vint();
    enable_hint_every_line();
    // 3 frames and 1,000 cycles: 384,568 cycles, 789 lines of 488 (788 and 40 cycles)
    // from line 225 of the first frame: 37 + 262 + 262 + 228, so the time is over at
    // line 227's slice of the fourth frame, after that frame's V-blank.
    hlog.first_extra = 3 * 262 * 488 + 1000;
    const FrameCounts expected[] = {{1, 224}, {0, 0}, {0, 0}, {1, 0}, {1, 224}};
    for (const FrameCounts& e : expected) {
        const int vints = hlog.vint, hints = hlog.hint;
        machine_run_frame(nullptr, nullptr);
        glue_end_frame();
        EXPECT_EQ(hlog.vint - vints, e.vints) << "frame " << &e - expected;
        EXPECT_EQ(hlog.hint - hints, e.hints) << "frame " << &e - expected;
        if (&e == expected + 1) {
            EXPECT_EQ(glue.pending_vint, 1);
        }
    }
    ASSERT_EQ(hlog.lines.size(), 3u);
    EXPECT_EQ(hlog.lines[0], 224u);
    EXPECT_EQ(hlog.lines[1], 227u);   // the one that waited, as the time ran out
    EXPECT_EQ(hlog.lines[2], 224u);
    EXPECT_EQ(glue.pending_vint, 0);
}

// Handlers that end within their frame change nothing: a V-interrupt handler of 37
// lines less a few cycles, and an H-interrupt handler on every line.
TEST_F(Irq, HandlersOfOrdinaryLengthChangeNothing) {
    enable_vint();
    enable_hint_every_line();
    hlog.cycles = 37 * 488 - 56;
    hlog.hint_cycles = 400;
    for (int frame = 0; frame < 3; ++frame) {
        machine_run_frame(nullptr, nullptr);
        glue_end_frame();
        EXPECT_EQ(hlog.vint, frame + 1);
        EXPECT_EQ(hlog.hint, 224 * (frame + 1));
    }
}

// A handler's time runs with the lines also while the game waits, though its debt is
// paid only by the game's own slices: an H-interrupt handler of 600 cycles served while
// the game waits holds the next line's H-interrupt only.
TEST_F(Irq, HandlerTimeRunsOnWhileTheGameWaits) {
    hlog.hint_cycles = 600;
    glue.waiting = 1;
    glue_raise_irq(4, &machine);
    EXPECT_EQ(hlog.hint, 1);
    glue_run_slice(488);
    glue_raise_irq(4, &machine);   // 112 cycles of the handler still to run: lost
    EXPECT_EQ(hlog.hint, 1);
    glue_raise_irq(6, &machine);   // a V-interrupt is above the H-interrupt's mask
    EXPECT_EQ(hlog.vint, 1);
    glue_run_slice(488);
    glue_raise_irq(4, &machine);
    EXPECT_EQ(hlog.hint, 2);
}

// V-blanks pass with the enable bit clear; the console keeps their request (one, however
// many V-blanks) until the 68000 takes it, whatever status reads come between. Setting
// the bit raises it: taken after that slice when the mask allows, else pending.
TEST_F(Irq, VblankRequestWaitsForTheEnableBit) {
    sysbus_write16(0xC00004, 0x8144);   // display on, V-interrupt off
    for (int frame = 0; frame < 3; ++frame) machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(hlog.vint, 0);
    EXPECT_EQ(sysbus_read16(0xC00004) & 0x80, 0x80);   // the status flag, read away
    EXPECT_EQ(glue.pending_vint, 0);

    m68k.sr = 0x2700;
    enable_vint();   // as the game's $8134 at start-up, with interrupts masked
    EXPECT_EQ(glue.pending_vint, 1);
    EXPECT_EQ(hlog.vint, 0);
    enable_vint();   // nothing more is held
    m68k.sr = 0x2300;
    machine_run_frame(nullptr, nullptr);
    ASSERT_EQ(hlog.vint, 2);
    EXPECT_EQ(hlog.lines[0], 0u);     // at once: after the first slice
    EXPECT_EQ(hlog.lines[1], 224u);   // then the frame's own
    EXPECT_EQ(glue.pending_vint, 0);

    // Off and on again in the next frame, after its V-blank: one more, at once.
    sysbus_write16(0xC00004, 0x8144);
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(hlog.vint, 2);
    enable_vint();
    EXPECT_EQ(glue.pending_vint, 1);
    EXPECT_EQ(glue_deliver_pending_vint(&machine), 1);
    EXPECT_EQ(hlog.vint, 3);
}

TEST_F(Irq, VblankFlagIsHeldOnlyForTheVintHandler) {
    machine.vdp.vblank = 0;
    glue_raise_irq(6, &machine);
    EXPECT_EQ(hlog.vblank, 1);
    EXPECT_EQ(machine.vdp.vblank, 0);
    glue_raise_irq(4, &machine);
    EXPECT_EQ(hlog.vblank, 0);
    glue.waiting = 1;
    glue_raise_irq(4, &machine);
    EXPECT_EQ(glue.waiting, 1);   // an H-interrupt does not release the wait
}

TEST_F(Irq, ReturnUnwindOfTheSuspendedGameSurvivesAHandler) {
    // The game stored a balance of 2 at an RTS and gave control back while charging
    // its cycles; when it resumes, two enclosing call sites must still unwind.
    glue.unwind_main = 2;
    glue_raise_irq(6, &machine);
    EXPECT_EQ(hlog.unwind_active, &glue.unwind_irq);
    EXPECT_EQ(glue.unwind_active, &glue.unwind_main);
    EXPECT_EQ(glue.unwind_main, 2);
    EXPECT_EQ(glue.unwind_irq, 0);
}

TEST_F(Irq, InterleaveHandsAWaitingGamesVintToTheGameFiber) {
    irq_interleave = 1;
    hlog.cycles = 700;
    glue.waiting = 1;
    glue_raise_irq(6, &machine);
    EXPECT_EQ(hlog.vint, 0);
    EXPECT_EQ(glue.deferred_irq, 6);
    EXPECT_EQ(glue.waiting, 0);

    // What the game fiber then does inside its wait.
    glue.deferred_irq = 0;
    m68k.sr = 0x2300;
    m68k.a[7] = 0xFFFDF0;
    glue.unwind_main = 1;
    glue_service_irq(6, &machine);
    ASSERT_EQ(hlog.vint, 1);
    EXPECT_EQ(hlog.sr & 0x0700, 0x0600);   // mask raised to the level
    EXPECT_EQ(hlog.a7, 0xFFD000u);
    EXPECT_EQ(hlog.in_service, 0);
    EXPECT_EQ(hlog.correction, 0);
    EXPECT_EQ(m68k.sr, 0x2300);
    EXPECT_EQ(m68k.a[7], 0xFFFDF0u);
    EXPECT_EQ(glue.irq_debt, 0u);   // inside the game's own slice: no debt
    EXPECT_EQ(glue.in_fiber_service, 0);
    EXPECT_EQ(glue.unwind_main, 1);
    EXPECT_EQ(glue.unwind_active, &glue.unwind_main);

    // Not waiting: served on the main fiber as usual.
    glue_raise_irq(6, &machine);
    EXPECT_EQ(hlog.vint, 2);
    EXPECT_EQ(glue.irq_debt, 700u);
}

}   // namespace
