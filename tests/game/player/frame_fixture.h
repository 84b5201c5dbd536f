// frame_fixture.h — a clean machine for the player's per-frame upkeep, animation, frame
// tiles, hurt and death, and loops: registers, glue state, work RAM and a zeroed ROM
// image (test_memory.h), the rows of these routines, and recorder stubs at the
// neighbours that are reached by address (the jumps to the display queue, the sound
// requests and the cue queue, the kill and the roll; the air reset through a
// stand-in), each
// recording its 68000 address and D0.w and returning. Subroutine calls of translated
// neighbours run their real bodies (the display queue, the sound request, the moves,
// the bounds and the air collision in an empty level). Routines are called as a JSR from the test
// would call them, with the strict stack check on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bus.h"
#include "dispatch.h"
#include "game_call.h"
#include "game_ram.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_followers.h"   // player_air_reset
#include "player/player_frame.h"
#include "player/player_move.h"
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace frame_test {

using namespace game_test;
using namespace game_call_test;

using s16 = std::int16_t;

using namespace memory_test;

// ---- Recorder stubs -----------------------------------------------------------------------

struct Call {
    u32 addr;
    u16 d0;
    bool operator==(const Call&) const = default;
};
inline std::vector<Call> calls;
inline void (*stub_effect)(u32) = nullptr;   // runs inside a stub before its RTS

inline void record_at(u32 at) {
    calls.push_back({at, static_cast<u16>(m68k.d[0])});
    if (stub_effect) stub_effect(at);
    kit::rts();
}
inline void record() {
    record_at(glue.dispatch_frame->tail_addr);
}
inline std::vector<u32> call_addrs() {
    std::vector<u32> v;
    for (const Call& c : calls) v.push_back(c.addr);
    return v;
}

inline constexpr DispatchEntry stub_rows[] = {
    {entry::snd_request_a.addr, 0, record},     {entry::snd_request_b.addr, 0, record},
    {entry::plc_add.addr, 0, record},           {entry::obj_queue_display.addr, 0, record},
    {entry::player_start_roll.addr, 0, record}, {entry::player_kill.addr, 0, record},
};
inline constexpr DispatchEntry bare_return_rows[] = {
    {entry::game_shared_rts_013A20.addr, 0, game_shared_rts},
    {entry::game_shared_rts_013C96.addr, 0, game_shared_rts},
    {entry::game_shared_rts_00D620.addr, 0, game_shared_rts},
};

inline const GameSpec test_spec = game_test_spec(game_stack_top, "PlayerFrameTest");
inline constexpr u32 stack_top = game_stack_top;

struct FrameFixture : GameCallTest {
    void SetUp() override {
        game_test_reset(&test_spec, stack_top);
        calls.clear();
        stub_effect = nullptr;
        dispatch_add_list(player_frame_rows);
        dispatch_add_list(stub_rows);
        dispatch_add_list(bare_return_rows);
        m68k.a[0] = obj0;
    }
    void TearDown() override { game_spec_set(nullptr); }
};

inline void set_status_bit(u8 b, bool on) {
    const u8 s = ram8(obj0 + obj_status);
    set_ram8(obj0 + obj_status, on ? (s | 1u << b) : (s & ~(1u << b)));
}
inline bool status_bit(u8 b) {
    return (ram8(obj0 + obj_status) >> b & 1) != 0;
}

}   // namespace frame_test
