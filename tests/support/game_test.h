// game_test.h — the runtime state that every test of translated routines starts from.
//
// game_test_reset: a fresh glue record (the main fiber kept, the main unwind counter active,
// no cycle budget limit), a fresh 68000 record in supervisor mode with interrupts masked and
// A7 at `stack_top`, zeroed work RAM and ROM image (the image's ROM part at its default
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
#include "m68k.h"
#include "test_memory.h"

inline GameSpec game_test_spec(std::uint32_t stack_top, const char* short_id = nullptr) {
    GameSpec s{};
    s.stack_top = stack_top;
    s.irq_stack_top = 0xFFD000;
    s.short_id = short_id;
    return s;
}

inline void game_test_reset(const GameSpec* spec, std::uint32_t stack_top) {
    PlatformFiber* main_fiber = glue.main_fiber;
    glue = GlueState{};
    glue.unwind_active = &glue.unwind_main;
    glue.main_fiber = main_fiber;
    glue.budget = 0xFFFFFFFFu;
    m68k = M68kState{};
    m68k.sr = 0x2700;
    m68k.a[7] = stack_top;
    testmem::clear_memory();
    bus_state = BusState{};
    bus_sync_rom_limit();
    game_spec_set(spec);
    dispatch_clear_table();
}
