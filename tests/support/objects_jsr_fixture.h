// objects_jsr_fixture.h — a clean machine for the level objects: zeroed work RAM and ROM image
// with the sine table filled in and the game's whole dispatch table. Routines are called
// as a JSR from the test would call them, with the strict stack check on; the neighbours
// (range test, display queue, delete, free-slot search, sine, sound requests) run as
// translated.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_objects_test.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "items/checkpoint.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "sine_table.h"
#include "test_memory.h"

namespace objects_jsr_test {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

using namespace testmem;
using namespace objtest;

inline const GameSpec test_spec = game_test_spec(0xFFFE00, "ObjectsJsrTest");

inline constexpr u32 stack_top = 0xFFFE00;

struct ObjectsJsrFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        game_register_dispatch();
        load_sine_table();
    }
    void TearDown() override {
        dispatch_clear_table();
        game_spec_set(nullptr);
    }
};

}   // namespace objects_jsr_test
