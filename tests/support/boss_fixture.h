// boss_fixture.h — a clean machine for the bosses: zeroed work RAM and ROM image
// with the sine table filled in and the game's whole dispatch table. Routines are called
// as a JSR from the test would call them, with the strict stack check on; the neighbours
// (animation, display queue, delete, free-slot searches, sine, score, sound requests,
// the swing routines) run as translated; random_stand_in, the stand-in for math_random that
// a test program names, returns random_value.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "bosses/swing_ball.h"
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
#include "sine_table.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace boss_test {

using namespace sine_table_test;
using namespace game_test;
using namespace game_call_test;
using namespace memory_test;
using namespace obj_test;

// The result of the math_random stand-in (D0; D1 changes too).
inline u32 random_value = 0;

// math_random's stand-in: random_value in D0, and random_value ^ 0x5A5A in D1 (the routine
// changes D1 too). A test program that wants it names it once, outside any namespace:
//     GAME_STAND_IN(math_random, random_stand_in)
inline void random_stand_in(u32) {
    m68k.d[0] = random_value;
    m68k.d[1] = random_value ^ 0x5A5A;
    kit::rts();
}

inline const GameSpec test_spec = game_test_spec(game_stack_top, "BossTest");

inline constexpr u32 stack_top = game_stack_top;

// An object type of a frame's object loop and the routine the loop runs it by.
struct FrameType {
    u8 id;
    kit::Routine routine;
};

struct BossFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        game_register_dispatch();
        random_value = 0;
        load_sine_table();
    }
    void TearDown() override {
        dispatch_clear_table();
        game_spec_set(nullptr);
    }

    // The object loop of a frame (a fight's fixture names it in its SetUp): from slot
    // `frame_first` on, the objects of `frame_types`.
    u32 frame_first = 0;
    std::vector<FrameType> frame_types;

    // One frame of the object loop, in slot order: the display queue emptied first, each
    // object of the loop's types marked as drawn in the last frame unless `drawn` is false
    // (bit 7 of its draw flags) and run by its routine, the frame counter's low byte
    // stepped last.
    void frame(bool drawn = true) const {
        for (u32 level = 0; level < display_queue_levels; ++level)
            set_ram16(display_queue + level * display_queue_level_size, 0);
        for (u32 slot = frame_first; slot < obj_slot_count; ++slot) {
            const u32 o = obj_slot_addr(slot);
            const u8 id = ram8(o + obj_id);
            for (const FrameType& t : frame_types) {
                if (t.id != id) continue;
                set_ram8(o + obj_draw_flags, drawn ? (ram8(o + obj_draw_flags) | 0x80)
                                                   : (ram8(o + obj_draw_flags) & 0x7F));
                m68k.a[0] = o;
                call(t.routine);
                break;
            }
        }
        set_ram8(fcnt_low_byte, ram8(fcnt_low_byte) + 1);
    }
    // Frames until `done` holds (at most `limit`, else -1), counting the frame that makes it
    // hold.
    template <class F> int frames_until(F done, int limit, bool drawn = true) const {
        for (int n = 1; n <= limit; ++n) {
            frame(drawn);
            if (done()) return n;
        }
        return -1;
    }
    // The touch response's hit on the body: touch_type 0, one hit fewer, bit 7 at the last.
    static void hit(u32 o) {
        set_ram8(o + obj_touch_type, 0);
        set_ram8(o + obj_touch_count, ram8(o + obj_touch_count) - 1);
        if (ram8(o + obj_touch_count) == 0) set_ram8(o + obj_status, ram8(o + obj_status) | 0x80);
    }
    // The objects of type `id` in the table, lowest slot first (0 when there is none).
    static int count_type(u8 id, u32* first = nullptr) {
        int n = 0;
        for (u32 slot = 0; slot < obj_slot_count; ++slot) {
            if (ram8(obj_slot_addr(slot) + obj_id) != id) continue;
            if (n++ == 0 && first) *first = obj_slot_addr(slot);
        }
        return n;
    }
};

}   // namespace boss_test
