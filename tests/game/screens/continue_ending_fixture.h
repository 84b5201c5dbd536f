// continue_ending_fixture.h — the continue screen's and the ending's tests: a reset
// machine with empty work RAM and ROM image, a dispatch table of their own rows, the
// shared stubs they end in, and recorder stubs for every neighbour (the ones called
// directly through stand-ins, stand_in.h). The object loop's stand-in
// runs the continue screen's two families from their slots; obj_move is the real one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "call_recorder.h"
#include "game_call.h"
#include "screens/continue_screen.h"
#include "screens/ending.h"
#include "test_memory.h"

namespace continue_ending_test {

using namespace game_call_test;
using namespace call_recorder_test;
using namespace memory_test;

// One call that reached a recorder stub: the routine's address, D0's low word and A0.
struct Call {
    u32 addr;
    u16 d0;
    u32 a0;
    u16 d1;
};

// What reached the recorder stubs. Each WaitForVint stands for one V-interrupt (a frame
// counted, fcnt counted up).
inline CallRecorder<Call> recorder;
// Set by the object loop's stand-in: run the continue screen's objects.
extern bool run_objects;

void reset();
inline void call(u32 addr) {
    game_call(addr, game_call_outside);
}
// The routine tables of the continue screen and a row of icon x values in the ROM image.
void load_continue_rom();

}   // namespace continue_ending_test

class ContinueEnding : public ::testing::Test {
  protected:
    void SetUp() override { continue_ending_test::reset(); }
    void TearDown() override;
};
