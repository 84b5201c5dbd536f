// untranslated.h — the 68000 routines that translated code calls, jumps to or names but
// whose subsystem is not translated yet, grouped by the subsystem that will own them.
//
// Each is a named entry with a null body: kit::jsr calls it by address and jumps go by
// address anyway, so it runs on the fallback interpreter until it has a translation.
// When its subsystem is translated, its line moves unchanged into that subsystem's list
// (GAME_ROUTINES); the call sites stay as they are.
// Empty at present: every routine that translated code calls, jumps to or names has its own
// translation.
#pragma once

#include "routines.h"
