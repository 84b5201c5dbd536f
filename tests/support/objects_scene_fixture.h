// objects_scene_fixture.h — a clean machine for the level objects, with a scene hook: zeroed work
// RAM and ROM image (the sine table filled in), the game's whole dispatch table, a recorder stub at
// obj_goto_display_or_despawn (a stand-in), and a scene hook that answers 1 at a
// chosen point. Routines are called as a JSR from the test would call them, with the
// strict stack check on; the neighbours (solid contact, platform routines, display queue,
// delete, free-slot search, sine, move, sound) run as translated.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_ram.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "object_builders.h"
#include "objects/obj_record.h"
#include "platforms/dropping_platform.h"
#include "platforms/grab_handle.h"
#include "platforms/orbiting_platform.h"
#include "platforms/rotating_chain.h"
#include "platforms/seesaw.h"
#include "platforms/zone_platform.h"
#include "sine_table.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace objects_scene_test {

using namespace sine_table_test;
using namespace game_test;
using namespace game_call_test;
using namespace memory_test;
using namespace obj_test;

inline void player(u16 x, u16 y, u8 hh = 0x13) {
    make_obj(0, obj_id_player);
    set_ram16(obj0 + obj_x, x);
    set_ram16(obj0 + obj_y, y);
    set_ram8(obj0 + obj_half_height, hh);
    set_ram8(obj0 + obj_routine, 2);
}

inline std::vector<u32> despawn_calls;   // A0 at each obj_goto_display_or_despawn jump
inline u32 hook_skip_point = 0;

inline void stub_display_or_despawn(u32) {
    despawn_calls.push_back(areg(0));
    kit::rts();
}
inline int test_scene_hook(u32 point) {
    return point == hook_skip_point ? 1 : 0;
}

inline GameSpec make_spec() {
    GameSpec s = game_test_spec(game_stack_top, "ObjectsSceneTest");
    s.scene_hook = test_scene_hook;
    return s;
}
inline const GameSpec test_spec = make_spec();

inline constexpr u32 stack_top = game_stack_top;

// Condition flags for the entries that branch on the flags they come in with.
inline constexpr u16 flag_z = 4;

struct ObjectsSceneFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        despawn_calls.clear();
        hook_skip_point = 0;
        game_register_dispatch();
        load_sine_table();
    }
    void TearDown() override {
        dispatch_clear_table();
        game_spec_set(nullptr);
    }

    // An entry that branches on the flags it is entered with: Z as given.
    static void call_with_z(kit::Routine r, bool z) {
        m68k.sr = static_cast<u16>(z ? (m68k.sr | flag_z) : (m68k.sr & ~flag_z));
        call(r);
    }
};

}   // namespace objects_scene_test
