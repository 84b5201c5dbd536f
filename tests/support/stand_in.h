// stand_in.h — a test's stand-in for a translated game routine.
//
// The test's CMakeLists names the routine with corvane_stand_in(); the linker then sends
// every call of it (direct calls, the entry's body pointer, dispatch rows) to the
// function this macro defines, which calls stub(address) with the routine's 68000
// address. The stub ends as the routine would, with kit::rts(). `length` is the length
// of the name, as it is mangled: a wrong one fails at link time.
//
//     GAME_STAND_IN(11, player_jump, record_at)
#pragma once

#define GAME_STAND_IN(length, name, stub)                                                          \
    extern "C" void __wrap__Z##length##name##v() {                                                 \
        stub(entry::name.addr);                                                                    \
    }
