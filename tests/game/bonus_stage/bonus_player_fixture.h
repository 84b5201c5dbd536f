// bonus_player_fixture.h — a clean machine for the bonus stage's player object: zeroed work
// RAM and ROM image with the sine table and the object's two offset tables filled in, the
// game's whole dispatch table, and the strict stack check on.
//
// Neighbours: math_sine_cosine, obj_move and snd_request_b run as translated. The layout
// collision answers by `blocked` (a test's rule on the tested y and x) and records each
// test; the two cell handlers, player_animate, player_load_frame_tiles, placement_main and
// obj_queue_display are recorded (bonus_player_fixture.cpp) and may act through `on_call`.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "bonus_stage/bonus_player.h"
#include "game_ram.h"   // bonus_angle
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace bonus_player_test {

using i32 = std::int32_t;

using namespace memory_test;

inline constexpr u32 player = obj0;

// A position test of the layout collision: the 16.16 y and x it was given, and the hit
// record's byte at that moment.
struct Probe {
    u32 y;
    u32 x;
    u8 hit_cell;
};

extern std::vector<u32> calls;      // the recorded neighbours' addresses, in call order
extern std::vector<Probe> probes;   // the collision tests, in order
// The collision's answer for a test at (y, x) (16.16 longs); free when empty.
extern std::function<bool(u32 y, u32 x)> blocked;
// Runs inside a recorded neighbour, with its address.
extern std::function<void(u32 addr)> on_call;

// The sine table's word for an angle byte, and the cosine's.
i32 sine(u8 angle);
i32 cosine(u8 angle);

struct BonusPlayerFixture : ::testing::Test {
    void SetUp() override;
    void TearDown() override;

    // A JSR from the test: the routine runs and returns with the stack as it was.
    static void call(kit::Routine r);
    // One frame of the object as obj_run_all runs it: A0 = slot 0, its main routine.
    static void run_frame();

    static void set_angle(u8 angle) { set_ram16(bonus_angle, static_cast<u32>(angle) << 8); }
    static u16 inertia() { return ram16(player + obj_inertia); }
    static u16 xvel() { return ram16(player + obj_xvel); }
    static u16 yvel() { return ram16(player + obj_yvel); }
    static u8 status() { return ram8(player + obj_status); }
    static bool in_air() { return (status() >> player_status_in_air) & 1; }
};

}   // namespace bonus_player_test
