// stand_in.h — a test's stand-in for a translated game routine.
//
// The game library's routines are weak symbols (game/routines.h), so this strong
// definition takes the place of the routine in the test program: every call of it, from
// any file including the routine's own, the entry's body pointer and the dispatch rows
// reach stub(address) with the routine's 68000 address. The stub ends as the routine
// would, with kit::rts(). The name is written only here. Used inside a namespace it would
// define a different function, so it fails to compile there.
//
//     GAME_STAND_IN(player_jump, record_at)
#pragma once

#define GAME_STAND_IN(name, stub)                                                                  \
    void name() {                                                                                  \
        stub(entry::name.addr);                                                                    \
    }                                                                                              \
    static_assert(static_cast<void (*)()>(name) == static_cast<void (*)()>(::name),                \
                  "GAME_STAND_IN belongs outside any namespace");
