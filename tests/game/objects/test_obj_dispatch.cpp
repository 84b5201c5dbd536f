// Every entry of the object system resolves in the dispatch table, in the fixture's table
// and in the whole game's.
#include "game.h"
#include "obj_fixture.h"

using namespace objtest;

namespace {

// The entry addresses of the object loop, movement and deletion, display queue, sprite
// builder, on-screen tests, layout placement, free-slot search and animation interpreter.
constexpr u32 entry_addresses[] = {
    0x00D338, 0x00D348, 0x00D362,                                 // object loop
    0x00D5B2, 0x00D5DE, 0x00D640, 0x00D642, 0x00D646,             // movement, deletion
    0x00D604, 0x00D622,                                           // display queue
    0x00D65E, 0x00D750, 0x00D762, 0x00D796, 0x00D7E4, 0x00D82A,   // sprite builder
    0x00D87E, 0x00D8A6,                                           // on-screen tests
    0x00D8DA, 0x00D8EC, 0x00D924, 0x00D980, 0x00DA3C, 0x00DA50,   // layout placement
    0x00DA8C, 0x00DA94, 0x00DAA2, 0x00DAB0,                       // free-slot search
    0x00A718, 0x00A734, 0x00A750, 0x00A776, 0x00A786, 0x00A79A,   // animation
    0x00A7A4, 0x00A7AC, 0x00A7BA,
};

using ObjDispatch = ObjFixture;

TEST_F(ObjDispatch, EveryEntryResolvesToItsRow) {
    EXPECT_EQ(std::size(sys4_core_dispatch_rows), std::size(entry_addresses));
    for (u32 a : entry_addresses) {
        NativeRoutine r = dispatch_lookup(a);
        ASSERT_NE(r, nullptr) << std::hex << a;
        bool listed = false;
        for (const DispatchEntry& e : sys4_core_dispatch_rows)
            listed |= e.addr == a && e.routine == r;
        EXPECT_TRUE(listed) << std::hex << a;
    }
}

TEST_F(ObjDispatch, TheGameRegistersTheObjectSystem) {
    dispatch_clear_table();
    game_register_dispatch();
    for (const DispatchEntry& e : sys4_core_dispatch_rows)
        EXPECT_EQ(dispatch_lookup(e.addr), e.routine) << std::hex << e.addr;
    // The bare returns these routines end at belong to the game's shared return.
    for (const DispatchEntry& e : shared_rts_rows)
        EXPECT_NE(dispatch_lookup(e.addr), nullptr) << std::hex << e.addr;
}

}   // namespace
