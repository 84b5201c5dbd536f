// credits_fixture.h — the credits and ending objects' tests: a reset machine with empty
// work RAM and ROM image, a dispatch table of the credits rows, the bare returns they
// reach and recorder stubs for every neighbour; the neighbours called directly are sent
// to the same stubs by the linker (CMakeLists.txt).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "call_recorder.h"
#include "game_call.h"
#include "screens/credits.h"
#include "test_memory.h"

namespace credits_test {

using namespace game_call_test;
using namespace call_recorder_test;
using namespace memory_test;

// One call that reached a recorder stub: the routine's address, D0's low word and A0.
struct Call {
    u32 addr;
    u16 d0;
    u32 a0;
};

// What reached the recorder stubs. WaitForVint's stub stands for one V-interrupt (a frame
// counted); math_sine_cosine's gives sine $0080 and cosine -$0100 for every angle.
inline CallRecorder<Call> recorder;

void reset();
// Calls `addr` as a subroutine (A0 as set); the stack must balance.
inline void call(u32 addr) {
    game_call(addr, game_call_outside);
}

}   // namespace credits_test

class Credits : public ::testing::Test {
  protected:
    void SetUp() override { credits_test::reset(); }
    void TearDown() override;
};
