// core_fixture.h — a reset machine with the game's start-up, interrupt and pause
// routines in the dispatch table, recorder stubs in place of the routines they call in
// other subsystems, and a log of calls and port writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "call_recorder.h"
#include "camera/camera.h"   // plane_draw_bg, plane_draw_update: recorder stubs here
#include "game_call.h"
#include "level/hud.h"
#include "sound/sound.h"   // snd_update_frame, a recorder stub here
#include "system/core_dispatch.h"
#include "system/services.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace core_test {

using namespace call_recorder_test;
using namespace game_call_test;
using namespace memory_test;

// One thing a routine did: a call that reached a recorder stub, or a write to the
// memory map (everything but work RAM and ROM), by 68000 address.
struct Event {
    enum Kind : u8 { call, w8, w16 } kind;
    u32 addr;
    u32 value;
    bool operator==(const Event&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Event& e);

using Events = std::vector<Event>;

// The recorder stubs: each logs a call of the address it was reached at, runs the hook (if
// any) and returns (RTS). They stand in for every routine of another subsystem that the
// core routines call or jump to (the untranslated ones and the system services: their
// rows, and the services' direct calls through stand-ins, stand_in.h), and for any other
// address a test asks for. The port writes go to the same log while log_io is set.
inline CallRecorder<Event> recorder;
inline Events& events = recorder.calls;
inline bool log_io = false;

inline Event ev_call(u32 a) {
    return {Event::call, a, 0};
}
inline Event ev_w16(u32 a, u32 v) {
    return {Event::w16, a, v};
}
inline Event ev_w8(u32 a, u32 v) {
    return {Event::w8, a, v};
}
// The writes of a long to a word port pair (high word first).
void add_long(Events& out, u32 addr, u32 value);
Events cat(std::initializer_list<Events> parts);

// Machine reset, memories cleared, the game's description record installed, the core
// rows (less `replaced`, which get recorder stubs) and the neighbour stubs in the table,
// the strict call-stack check on. A7 = $FFFE00, SR = $2700.
void core_reset(std::initializer_list<u32> replaced = {},
                std::initializer_list<u32> extra_stubs = {});

// Deletes a game fiber that a test started (the main fiber stays converted).
void delete_game_fiber();

// vint_routine_table entry for V-blank request `index` (even) -> routine `target`.
void rom_vint_entry(u32 index, u32 target);

// Calls `addr` as a subroutine (JSR from a test call site); the stack must balance.
inline void call_sub(u32 addr) {
    game_call(addr, game_call_outside);
}
// Runs an exception or interrupt entry directly: `frame` bytes already pushed at A7,
// the return-unwind counter of a handler, until its RTE (which sets m68k.pc).
void run_exception_entry(u32 addr);
// The runtime's interrupt service: V-interrupt and H-interrupt (registers and the
// interrupt stack window are restored around the handler).
void serve_vint();
void serve_hint();

// Port writes to the VDP control port pair, for expected sequences.
Events dma(u32 length_regs, u32 source_regs, u16 first, u16 second);
Events z80_hold();
Events z80_release();
// The five transfers as the V-blank work sends them.
Events dma_palette();
Events dma_palette_alt();
Events dma_hscroll();
Events dma_sprites();
Events dma_player_art();

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override { core_reset(); }
    void TearDown() override;
};

}   // namespace core_test
