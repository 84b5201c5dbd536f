// blocks_fixture.h — a clean machine for the solid blocks: work RAM, a zeroed ROM image,
// the game's whole dispatch table, a recorder stand-in for obj_display_or_despawn,
// stand-ins that record player_hit and player_kill and answer the
// terrain probes from a script, and a scene hook that answers 1 at a chosen point.
// Routines are called as a JSR from the test would call them, with the strict stack
// check on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <vector>

#include "bus.h"
#include "call_recorder.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_ram.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "hazards/crushers.h"
#include "hazards/harmful_platform.h"
#include "hazards/pillar_emitter.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "object_builders.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/block_door.h"
#include "platforms/breakable_wall.h"
#include "platforms/button.h"
#include "platforms/push_block.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace blocks_test {

using namespace game_test;
using namespace game_call_test;
using namespace call_recorder_test;

using i32 = std::int32_t;

using namespace memory_test;
using namespace obj_test;

// Every dynamic slot but the given ones taken by a type that is not free.
inline void fill_dynamic_slots(std::initializer_list<u32> except = {}) {
    for (u32 s = 32; s < obj_slot_count; ++s) {
        bool skip = false;
        for (u32 e : except) skip |= e == s;
        if (!skip) set_ram8(obj_slot_addr(s) + obj_id, 0x7F);
    }
}
inline u16 queued_total() {
    u16 n = 0;
    for (u32 l = 0; l < display_queue_levels; ++l) n += queued(l);
    return n;
}
inline void player(u16 x, u16 y, u8 hh = 0x13) {
    make_obj(0, obj_id_player);
    set_ram16(obj0 + obj_x, x);
    set_ram16(obj0 + obj_y, y);
    set_ram8(obj0 + obj_half_height, hh);
    set_ram8(obj0 + obj_routine, 2);
}

struct Call {
    u32 addr;   // the routine's 68000 entry
    u32 a0;
    u32 a2;
};
inline CallRecorder<Call> recorder;     // player_hit, player_kill, the probes, despawn
inline std::deque<u16> probe_answers;   // D1 of each terrain probe, in order (else 0)
inline u32 probe_block_word = 0;        // A1 left by the floor probe
inline std::vector<u32> hook_points;
inline u32 hook_skip_point = 0;

// The recorder of the stand-ins and the despawn stub.
void record_call(u32 addr);

inline GameSpec make_spec() {
    GameSpec s = game_test_spec(game_stack_top, "BlocksTest");
    s.scene_hook = [](u32 point) {
        hook_points.push_back(point);
        return point == hook_skip_point ? 1 : 0;
    };
    return s;
}
inline const GameSpec test_spec = make_spec();

inline constexpr u32 stack_top = game_stack_top;

inline void stub_display_or_despawn(u32) {
    record_call(entry::obj_display_or_despawn.addr);
    kit::rts();
}

struct BlockFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        recorder.reset();
        probe_answers.clear();
        probe_block_word = 0;
        hook_points.clear();
        hook_skip_point = 0;
        game_register_dispatch();
    }
    void TearDown() override { game_spec_set(nullptr); }

    // One frame of an object: A0 = its record as the object loop forms it (a sign-extended
    // word address), its main called.
    static void run(u32 obj, kit::Routine main) {
        m68k.a[0] = 0xFF000000u | obj;
        call(main);
    }
    static bool z_flag() { return (m68k.sr & 4) != 0; }
};

}   // namespace blocks_test
