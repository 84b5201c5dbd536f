// routines.h — one name per 68000 entry of the translated game.
//
// Every subsystem header lists its routines once, one line per 68000 entry, with the
// address and the name written only there:
//
//     #define OBJECTS_MOVE_ROUTINES(X, ALSO)    (every line but the last ends in "\")
//         X(0x00D5B2, obj_move_fall)
//         X(0x00D5DE, obj_move)
//     GAME_ROUTINES(OBJECTS_MOVE_ROUTINES)
//
// Line forms:
//   X(addr, name)           a routine with a body of its own: `void name();` and the
//                           named entry `entry::name`, a kit::Routine of that body and
//                           its 68000 address.
//   ALSO(addr, name, body)  a further 68000 address whose code is `body`'s code again
//                           (the game's bare returns): the entry `entry::name` with
//                           that body, and no function of its own.
// Made from a list:
//   GAME_ROUTINES(LIST)     the declarations and the named entries.
//   GAME_ROWS(LIST)         its dispatch rows {addr, 0, body}, each followed by a comma,
//                           for the subsystem's DispatchEntry array.
// Calls, jumps and hook points use the entries: jsr(entry::obj_move, site, ret, cycles),
// jmp(entry::obj_move, cycles), tail(entry::obj_move), entry::obj_move.addr.
//
// Inside the game library (CORVANE_GAME_LIBRARY) every routine with a body is a weak
// symbol, so that a test can put a stand-in in its place (tests/support/stand_in.h): the
// compiler neither inlines a weak routine nor binds a call to it within its own file, and
// a strong definition elsewhere replaces every call, the entries' body pointers and the
// dispatch rows included. Outside the library the declarations are plain, so a test's
// definition is the strong one.
#pragma once

#include "dispatch.h"
#include "kit.h"

#ifdef CORVANE_GAME_LIBRARY
#define GAME_BODY_LINKAGE __attribute__((weak))
#else
#define GAME_BODY_LINKAGE
#endif

#define GAME_DECLARE_BODY(addr, name) GAME_BODY_LINKAGE void name();
#define GAME_DECLARE_NO_BODY(addr, name, body)
#define GAME_NAME_ENTRY(addr, name) inline constexpr ::kit::Routine name{::name, addr};
#define GAME_NAME_ALSO(addr, name, body) inline constexpr ::kit::Routine name{::body, addr};
#define GAME_ROW(addr, name) {addr, 0, ::name},
#define GAME_ROW_ALSO(addr, name, body) {addr, 0, ::body},

#define GAME_ROUTINES(LIST)                       \
    LIST(GAME_DECLARE_BODY, GAME_DECLARE_NO_BODY) \
    namespace entry {                             \
    LIST(GAME_NAME_ENTRY, GAME_NAME_ALSO)         \
    }
#define GAME_ROWS(LIST) LIST(GAME_ROW, GAME_ROW_ALSO)
