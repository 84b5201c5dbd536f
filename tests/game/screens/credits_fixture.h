// credits_fixture.h — the credits and ending objects' tests: a reset machine with empty
// work RAM and ROM image, a dispatch table of the credits rows, the bare returns they
// reach and recorder stubs for every neighbour; the neighbours called directly are sent
// to the same stubs by the linker (CMakeLists.txt).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "screens/credits.h"
#include "test_memory.h"

namespace creditstest {

using namespace testmem;

// One call that reached a recorder stub: the routine's address, D0's low word and A0.
struct Call {
    u32 addr;
    u16 d0;
    u32 a0;
};

extern std::vector<Call> calls;
// Runs inside a stub after the call is logged; the default (none) only returns.
extern std::function<void(u32 addr)> stub_hook;
// WaitForVint's stub stands for one V-interrupt: vbl is cleared and frame_timer counted
// down; math_sine_cosine's gives sine $0080 and cosine -$0100 for every angle.
extern u32 frames;

void reset();
// Calls `addr` as a subroutine (A0 as set); the stack must balance.
void call(u32 addr);
int count_of(u32 addr);
std::vector<u32> call_addrs();

}   // namespace creditstest

class Credits : public ::testing::Test {
  protected:
    void SetUp() override { creditstest::reset(); }
    void TearDown() override;
};
