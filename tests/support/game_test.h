// game_test.h — the runtime state that every test of translated routines starts from.
//
// game_test_reset: the strict stack check on (a routine that leaves the stack unbalanced
// at a call site fails the test), a fresh glue record (the main fiber kept, the main
// unwind counter active, the cycle budget lifted unless the test asks for the frame's
// default with GameTestBudget::frame), a fresh 68000 record in supervisor mode with interrupts
// masked and A7 at `stack_top`, zeroed work RAM and ROM image (the image's ROM part at its default
// size), a fresh bus state, `spec` as the game description and an empty dispatch table.
// The fixture then registers the rows and builds the ROM tables its routines read.
//
// game_test_spec: the game description such a test runs under: the main stack at
// `stack_top`, the interrupt handlers' stack below the player's record, `short_id` as the
// name in logs and file names. Fixtures that need a hook add it to the copy.
#pragma once

#include <cstdint>

#include "bus.h"
#include "dispatch.h"
#include "game_spec.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "test_memory.h"

namespace game_test {

inline GameSpec game_test_spec(std::uint32_t stack_top, const char* short_id = nullptr) {
    GameSpec s{};
    s.stack_top = stack_top;
    s.irq_stack_top = 0xFFD000;
    s.short_id = short_id;
    return s;
}

// The cycle budget a test's routines run under: lifted, so that a routine runs to its end
// however long it takes, or the glue record's default, for tests of the budget's own
// hand-over points.
enum class GameTestBudget { lifted, frame };

// The kit's strict check of a mismatched call site, which every test of translated
// routines runs under.
inline void game_test_strict_stack() {
    kit_set_strict_jsr_stack(true);
}

// A fresh glue record: the main fiber kept, the main unwind counter active.
inline void game_test_reset_glue(GameTestBudget budget = GameTestBudget::lifted) {
    PlatformFiber* main_fiber = glue.main_fiber;
    glue = GlueState{};
    glue.unwind_active = &glue.unwind_main;
    glue.main_fiber = main_fiber;
    if (budget == GameTestBudget::lifted) glue.budget = 0xFFFFFFFFu;
}

inline void game_test_reset(const GameSpec* spec, std::uint32_t stack_top,
                            GameTestBudget budget = GameTestBudget::lifted) {
    game_test_strict_stack();
    game_test_reset_glue(budget);
    m68k = M68kState{};
    m68k.sr = 0x2700;
    m68k.a[7] = stack_top;
    memory_test::clear_memory();
    bus_state = BusState{};
    bus_sync_rom_limit();
    game_spec_set(spec);
    dispatch_clear_table();
}

}   // namespace game_test
