// contact_fixture.h — a clean machine for solid contact, touch response and hurt: work RAM,
// a zeroed ROM image, the contact rows, the object system's rows, the level objects'
// rows (the real carry), the real sound request, the real score_add_points and the real
// player_land, whose landings show through chain_counter. Routines are called as a JSR
// from the test would call them, with the strict stack check on.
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
#include "level/hud.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "object_builders.h"
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/door_push.h"
#include "platforms/platform_ride.h"
#include "player/player_move.h"
#include "scenery/scenery_switch.h"
#include "system/services.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace contact_test {

using namespace game_test;
using namespace game_call_test;
using namespace memory_test;
using namespace obj_test;

// Bit b of the byte at a.

// A cleared record at `slot` with the given type.

// ---- Recorder stubs --------------------------------------------------------------------

struct LandCall {
    u32 a0;
    u8 routine;   // the player's routine afterwards (landing is its last change)
    u8 status;
};
// player_land is translated and runs natively, so no stub sees its calls; it clears
// chain_counter, which SetUp presets to this value: a cleared counter is a landing.
inline constexpr u16 chain_sentinel = 0x5A5A;
inline std::vector<LandCall> landings() {
    if (ram16(chain_counter) == chain_sentinel) return {};
    return {{obj0, static_cast<u8>(ram8(obj0 + obj_routine)),
             static_cast<u8>(ram8(obj0 + obj_status))}};
}

inline constexpr DispatchEntry neighbour_rows[] = {
    {entry::snd_request_b.addr, 0, snd_request_b},
};

inline const GameSpec test_spec = game_test_spec(game_stack_top, "ContactTest");

inline constexpr u32 stack_top = game_stack_top;

struct ContactFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        set_ram16(chain_counter, chain_sentinel);
        dispatch_add_list(objects_rows);
        dispatch_add_list(objects_contact_rows);
        dispatch_add_list(player_move_rows);   // player_land
        dispatch_add_list(endings_rows);
        dispatch_add_list(platform_ride_rows);   // the carry
        dispatch_add_list(scenery_switch_rows);
        dispatch_add_list(door_push_rows);
        dispatch_add_list(neighbour_rows);
    }
    void TearDown() override { game_spec_set(nullptr); }

    static bool z_flag() { return (m68k.sr & 4) != 0; }
    static bool n_flag() { return (m68k.sr & 8) != 0; }
};

}   // namespace contact_test
