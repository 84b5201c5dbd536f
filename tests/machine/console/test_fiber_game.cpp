// The machine frame with a real game fiber: a tiny native "game" that works, writes the
// sound chips and waits for the V-interrupt each frame, and a V-interrupt handler that
// clobbers everything it can. Checks that interrupts arrive as if at an instruction of
// the suspended game, that handler cycles become debt, that an unwind in progress on
// the suspended fiber survives a handler, and that runs repeat exactly.
#include "audio.h"
#include "bus.h"
#include "glue.h"
#include "machine.h"
#include "system_fixture.h"

using namespace system_test;

namespace {

enum class Mode { frames, steps, unwind };

struct Game {
    Mode mode = Mode::frames;
    std::uint32_t work = 2000;   // steps per frame in Mode::frames
    std::uint32_t step_cost = 4;
    std::uint32_t handler_cost = 300;
    std::uint32_t first_handler_extra = 0;   // further cycles the first handler charges
    std::uint32_t waits = 0;                 // waits for the V-interrupt begun
    std::uint32_t handler_push = 64;
    std::uint32_t vints = 0;
    std::uint32_t lowest_a7 = 0xFFFFFFFF;
    std::uint32_t register_faults = 0;
    std::int32_t unwind_seen = -1;
};
Game game;

// One game instruction: keeps D0/A0 as its own loop state and checks them afterwards,
// so a handler that leaked a register shows up.
void game_step(std::uint32_t& n) {
    m68k.d[0] = n;
    m68k.a[0] = 0xFF8000 + (n & 0xFF) * 2;
    glue_account(game.step_cost);
    bus_write16(m68k.a[0], static_cast<std::uint16_t>(n * 2654435761u >> 16));
    if (m68k.d[0] != n || m68k.a[0] != 0xFF8000 + (n & 0xFF) * 2) game.register_faults++;
    if ((n & 63) == 0) bus_write8(0xC00011, static_cast<std::uint8_t>(0x90 | (n & 0x0F)));
    ++n;
}

void game_reset_entry() {
    std::uint32_t n = 0;
    m68k.a[7] = 0xFFFE00;
    m68k.sr = 0x2300;   // interrupts on from the start
    for (;;) {
        switch (game.mode) {
        case Mode::frames:
            for (std::uint32_t i = 0; i < game.work; ++i) game_step(n);
            bus_write8(0xFFF62A, 2);
            m68k.sr = 0x2300;
            game.waits++;
            glue_wait_for_vint();
            break;
        case Mode::steps: game_step(n); break;
        case Mode::unwind:
            // An RTS stored a balance of 2 and then gives control back while charging
            // its cycles; the enclosing call sites unwind once it resumes.
            glue.unwind_main = 2;
            glue_account(10000);
            bus_read8(0xFF0000);   // the slice test yields here
            game.unwind_seen = glue.unwind_main;
            glue.unwind_main = 0;
            game.mode = Mode::steps;
            break;
        }
    }
}

void game_vint_entry() {
    game.vints++;
    for (std::uint32_t i = 0; i < game.handler_push; i += 4) {
        m68k.a[7] -= 4;
        bus_write32(m68k.a[7], 0xC0DE0000u | i);
    }
    if (m68k.a[7] < game.lowest_a7) game.lowest_a7 = m68k.a[7];
    for (int i = 0; i < 8; ++i) m68k.d[i] = m68k.a[i] = 0xBADBAD;
    m68k.a[7] = 0xFFD000 - game.handler_push;
    bus_write8(0xFFF62A, 0);
    bus_write32(0xFFFE0C, bus_read32(0xFFFE0C) + 1);
    bus_write8(0xA04000, 0x28);
    bus_write8(0xA04001, static_cast<std::uint8_t>(game.vints & 0xF7));
    glue_account(game.handler_cost + (game.vints == 1 ? game.first_handler_extra : 0));
    *glue.unwind_active = 1;   // RTE
}

const GameSpec fiber_spec = [] {
    GameSpec s{};
    s.stack_top = 0xFFFE00;
    s.irq_stack_top = 0xFFD000;
    s.irq_stack_low = 0xFFD000;
    s.reset_entry = game_reset_entry;
    s.vint_entry = game_vint_entry;
    s.short_id = "systest";
    return s;
}();

class FiberGame : public ::testing::Test {
  protected:
    void SetUp() override { start(Game{}); }
    void TearDown() override {
        if (glue.game_fiber) fiber_delete(glue.game_fiber);
        glue.game_fiber = nullptr;
        glue.fiber_ok = 0;
        game_spec_set(nullptr);
    }
    // A fresh machine and a cold-started game fiber.
    static void start(const Game& g) {
        static PlatformFiber* main_fiber = fiber_convert_thread();
        if (glue.game_fiber) fiber_delete(glue.game_fiber);
        system_reset_all();
        game = g;
        glue.main_fiber = main_fiber;
        game_spec_set(&fiber_spec);
        rom_put_long(0, 0xFFFE00);
        sysbus_write16(0xC00004, 0x8164);   // display and V-interrupt on
        ASSERT_EQ(glue_create_game_fiber(0), 1);
    }
    static void frame() {
        machine_run_frame(nullptr, nullptr);
        audio_queue_clear();   // what the mixer would have drained
        glue_end_frame();
    }
};

TEST_F(FiberGame, FramesRunWithTheHandlerLeavingNoTrace) {
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(game.vints, 20u);
    EXPECT_EQ(game.register_faults, 0u);
    EXPECT_GE(game.lowest_a7, 0xFFCF00u);   // the handler stays inside the saved window
    for (std::uint32_t o = 0xCF00; o < 0xD000; ++o) ASSERT_EQ(m68k_work_ram[o], 0) << std::hex << o;
    EXPECT_EQ(m68k_work_ram[0xFE0F], 20);   // the handler's own RAM writes stay
}

TEST_F(FiberGame, VintArrivingMidSliceInterruptsTheGameAtAnInstruction) {
    // So much work per frame that the game is still busy at every V-interrupt.
    Game g;
    g.work = 200000;
    start(g);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(game.vints, 5u);
    EXPECT_EQ(game.register_faults, 0u);
}

TEST_F(FiberGame, HandlerCyclesAreTakenFromTheFollowingSlices) {
    Game g;
    g.mode = Mode::steps;
    g.handler_cost = 1000;
    g.handler_push = 0;
    start(g);
    glue_run_slice(488);   // cold start, then 488 cycles of 4
    EXPECT_EQ(glue.frame_cycles, 488u);
    glue_raise_irq(6, &machine);
    EXPECT_EQ(game.vints, 1u);
    EXPECT_EQ(glue.irq_debt, 1000u);
    std::uint32_t ran[3];
    for (std::uint32_t& r : ran) {
        const std::uint32_t before = glue.frame_cycles;
        glue_run_slice(488);
        r = glue.frame_cycles - before;
    }
    EXPECT_EQ(ran[0], 0u);
    EXPECT_EQ(ran[1], 0u);
    EXPECT_EQ(ran[2], 464u);
    EXPECT_EQ(glue.irq_debt, 0u);
}

// The first V-interrupt handler waits about two and a half frames (as a sound request
// that waits inside it): the game stands still all that time and no further V-interrupt
// is taken; the one that came meanwhile is taken once the handler's time is over, and
// the game goes on from there one V-interrupt a frame.
TEST_F(FiberGame, LongHandlerTakesNoVintUntilItsTimeIsOverThenOne) {
    Game g;
    g.first_handler_extra = 320000;
    start(g);
    // 320,300 cycles from line 225 of frame 1: 37 lines there, 262 in frames 2 and 3,
    // and 95.35 in frame 4, so the waiting V-interrupt is taken at line 95 of frame 4,
    // while the game, free at last, does the work of its frame; it waits again, frame
    // 4's own V-interrupt at line 224 ends that wait, and the game works and waits once
    // more (a wait begun in every frame from then on, each ended by the next frame's).
    const std::uint32_t vints[] = {1, 1, 1, 3, 4, 5};
    const std::uint32_t waits[] = {1, 1, 1, 3, 4, 5};
    for (int i = 0; i < 6; ++i) {
        frame();
        EXPECT_EQ(game.vints, vints[i]) << "frame " << i + 1;
        EXPECT_EQ(game.waits, waits[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(m68k_work_ram[0xFE0F], 5);   // the handler's own counter
    EXPECT_EQ(game.register_faults, 0u);
}

TEST_F(FiberGame, UnwindInProgressOnTheSuspendedGameSurvivesAHandler) {
    Game g;
    g.mode = Mode::unwind;
    start(g);
    glue_run_slice(488);   // the game stores its balance and yields
    ASSERT_EQ(game.unwind_seen, -1);
    EXPECT_EQ(glue.unwind_main, 2);
    glue_raise_irq(6, &machine);
    EXPECT_EQ(game.vints, 1u);
    glue_run_slice(488);
    glue_run_slice(488);
    EXPECT_EQ(game.unwind_seen, 2);
}

TEST_F(FiberGame, InterleaveServesTheVintOnTheWaitingGameFiberWithoutDebt) {
    irq_interleave = 1;
    for (int i = 0; i < 10; ++i) {
        frame();
        EXPECT_EQ(glue.irq_debt, 0u) << "frame " << i;
    }
    // The handler runs at the first slice after line 224, so frame 10's is still due.
    EXPECT_GE(game.vints, 9u);
    EXPECT_EQ(game.register_faults, 0u);
    EXPECT_EQ(glue.in_fiber_service, 0);
    for (std::uint32_t o = 0xCF00; o < 0xD000; ++o) ASSERT_EQ(m68k_work_ram[o], 0) << std::hex << o;
}

TEST_F(FiberGame, ThousandFramesTwiceGiveTheSameMachineStateHash) {
    std::uint64_t hashes[2];
    for (std::uint64_t& h : hashes) {
        start(Game{});
        for (int i = 0; i < 1000; ++i) frame();
        EXPECT_EQ(game.vints, 1000u);
        h = state_hash(nullptr);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}   // namespace
