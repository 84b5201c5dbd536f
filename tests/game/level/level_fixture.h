// level_fixture.h — the level mode's tests: a reset machine with empty work RAM and ROM
// image, a dispatch table of the level mode's own rows, the bare returns they reach and
// recorder stubs for every neighbour; the neighbours that the routines call directly are
// stand-ins calling the same stubs (stand_in.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "call_recorder.h"
#include "game_call.h"
#include "level/level.h"
#include "test_memory.h"

namespace level_test {

using namespace game_call_test;
using namespace call_recorder_test;
using namespace memory_test;

// One call that reached a recorder stub: the routine's address and D0's low word then.
struct Call {
    u32 addr;
    u16 d0;
    bool operator==(const Call&) const = default;
};
void PrintTo(const Call& c, std::ostream* os);

// What reached the recorder stubs. WaitForVint's stub stands for one V-interrupt (a
// frame counted); the hook runs in every stub after the call is logged.
inline CallRecorder<Call> recorder;

void reset();
// Calls `addr` as a subroutine; the stack must balance.
inline void call(u32 addr) {
    game_call(addr, game_call_outside);
}

}   // namespace level_test

class Level : public ::testing::Test {
  protected:
    void SetUp() override { level_test::reset(); }
    void TearDown() override;
};
