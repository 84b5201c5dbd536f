// objects_land_fixture.h — a clean machine for the level objects: work RAM, a zeroed ROM image,
// the game's bare returns, the object system's, contact and level-object rows, the real
// player_land (its landings show through chain_counter), a recorder stub at
// obj_display_or_despawn (a stand-in), and
// a scene hook that answers 1 at a chosen point. Routines are called as a JSR from the
// test would call them, with the strict stack check on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game_call.h"
#include "game_ram.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "level/act_end.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "object_builders.h"
#include "objects/contact.h"
#include "objects/display_or_despawn.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/door_push.h"
#include "platforms/platform_ride.h"
#include "player/player_move.h"
#include "scenery/scenery_switch.h"
#include "system/startup.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace objects_land_test {

using namespace game_test;
using namespace game_call_test;
using namespace memory_test;
using namespace obj_test;

// player_land is translated and runs natively, so no stub sees its calls; it clears
// chain_counter, which SetUp presets to this value: a cleared counter is a landing.
inline constexpr u16 chain_sentinel = 0x5A5A;
inline std::vector<u32> landings() {
    if (ram16(chain_counter) == chain_sentinel) return {};
    return {obj0};
}
inline std::vector<u32> despawn_calls;   // A0 at each obj_display_or_despawn jump
inline std::vector<u32> hook_points;
inline u32 hook_skip_point = 0;

inline void stub_display_or_despawn(u32) {
    despawn_calls.push_back(areg(0));
    kit::rts();
}
inline int test_scene_hook(u32 point) {
    hook_points.push_back(point);
    return point == hook_skip_point ? 1 : 0;
}

inline GameSpec make_spec() {
    GameSpec s = game_test_spec(game_stack_top, "ObjectsLandTest");
    s.scene_hook = test_scene_hook;
    return s;
}
inline const GameSpec test_spec = make_spec();

inline constexpr u32 stack_top = game_stack_top;

struct ObjectsLandFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        set_ram16(chain_counter, chain_sentinel);
        despawn_calls.clear();
        hook_points.clear();
        hook_skip_point = 0;
        static constexpr DispatchEntry bare_returns[] = {GAME_ROWS(SYSTEM_BARE_RETURNS)};
        dispatch_add_list(bare_returns);
        dispatch_add_list(objects_rows);
        dispatch_add_list(objects_contact_rows);
        dispatch_add_list(endings_rows);
        dispatch_add_list(platform_ride_rows);
        dispatch_add_list(scenery_switch_rows);
        dispatch_add_list(door_push_rows);
        dispatch_add_list(player_move_rows);          // player_land
        dispatch_add_list(display_or_despawn_rows);   // obj_display_or_despawn (a stand-in)
        dispatch_add_list(act_end_rows);
    }
    void TearDown() override { game_spec_set(nullptr); }

    static bool c_flag() { return (m68k.sr & 1) != 0; }
    static bool z_flag() { return (m68k.sr & 4) != 0; }
    static bool n_flag() { return (m68k.sr & 8) != 0; }
};

}   // namespace objects_land_test
