// obj_fixture.h — a clean machine for the object system's routines: registers, glue state,
// work RAM and a zeroed ROM image (test_memory.h), the object system's dispatch rows
// (its bare returns included), and a test GameSpec whose scene hook records every hook
// point. Routines are called as a JSR from the test would call them, with the strict
// stack check on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game_call.h"
#include "game_ram.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "object_builders.h"
#include "objects/obj.h"
#include "system/system_ram.h"
#include "test_memory.h"
#include "vdp.h"

namespace obj_test {

using namespace game_test;
using namespace game_call_test;
using namespace memory_test;
using namespace obj_test;

// An address register as the 24-bit address the bus uses (LEA of an absolute short
// address leaves $FFFF in the upper word).

// ---- Scene hook ----------------------------------------------------------------------------

inline std::vector<u32> hook_points;
inline u32 hook_skip_point = 0;   // the hook answers 1 at this point (0 = never)
inline void (*hook_effect)() = nullptr;

inline int test_scene_hook(u32 point) {
    hook_points.push_back(point);
    if (point != hook_skip_point) return 0;
    if (hook_effect) hook_effect();
    return 1;
}

inline GameSpec make_spec() {
    GameSpec s = game_test_spec(game_stack_top, "ObjTest");
    s.scene_hook = test_scene_hook;
    return s;
}
inline const GameSpec test_spec = make_spec();

inline constexpr u32 stack_top = game_stack_top;

// ---- The fixture -----------------------------------------------------------------------------

struct ObjFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        vdp_extra_width = 0;
        hook_points.clear();
        hook_skip_point = 0;
        hook_effect = nullptr;
        dispatch_add_list(objects_rows);
    }
    void TearDown() override {
        game_spec_set(nullptr);
        vdp_extra_width = 0;
    }

    static bool z_flag() { return (m68k.sr & 4) != 0; }
};

}   // namespace obj_test
