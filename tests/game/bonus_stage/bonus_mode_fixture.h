// bonus_mode_fixture.h — the bonus stage mode's and results screen's tests: a reset
// machine (real bus and VDP) with empty work RAM and ROM image, the game's dispatch
// table, and recorder stubs for every neighbour the mode calls: stand-ins take the
// direct calls (stand_in.h), rows at their addresses take the calls of
// routines still called by address. tilemap_to_vram and game_mode_to_splash are the real
// ones; map_decompress's stub writes a known map (map_word) at A1.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bonus_stage/bonus_mode.h"
#include "call_recorder.h"
#include "game_call.h"
#include "game_ram.h"   // vbl
#include "test_memory.h"

namespace bonus_mode_test {

using namespace game_call_test;
using namespace call_recorder_test;
using namespace memory_test;

// One call that reached a recorder stub, with the registers and RAM it saw.
struct Call {
    u32 addr;
    u16 d0;
    u32 a0;
    u32 a1;
    u8 vbl;   // the V-blank request the routine was called with
    u16 sr;
};

// What reached the recorder stubs. Each WaitForVint stands for one V-interrupt of the
// stage (a frame counted).
inline CallRecorder<Call> recorder;

void reset();
inline void call(u32 addr) {
    game_call(addr, game_call_outside);
}
// The calls to `addr` and the frame (value of `frames`) at which each was made.
std::vector<u32> frames_of(u32 addr);
// The word that map_decompress's stub writes at index i of the frames map (blocks of 64
// words: block n, word k at index 64 n + k) and of the scenery map (64 x 64 words).
u16 frames_map_word(u32 block, u32 k);
u16 scenery_map_word(u32 row, u32 column);
// The word at a VRAM address.
u16 vram16(u32 a);
void set_vram16(u32 a, u16 v);
// A bonus demo stream (entry 6 of demo_streams) whose first pair lasts `duration`.
void load_demo_stream(u8 duration);

}   // namespace bonus_mode_test

class BonusMode : public ::testing::Test {
  protected:
    void SetUp() override { bonus_mode_test::reset(); }
    void TearDown() override;
};
