// level_fixture.h — the level mode's tests: a reset machine with empty work RAM and ROM
// image, a dispatch table of the level mode's own rows, the bare returns they reach and
// recorder stubs for every neighbour; the neighbours that the routines call directly are
// stand-ins calling the same stubs (stand_in.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "level/level.h"
#include "test_memory.h"

namespace leveltest {

using namespace testmem;

// One call that reached a recorder stub: the routine's address and D0's low word then.
struct Call {
    u32 addr;
    u16 d0;
    bool operator==(const Call&) const = default;
};
void PrintTo(const Call& c, std::ostream* os);

extern std::vector<Call> calls;
// Runs inside a stub after the call is logged; the default (none) only returns.
extern std::function<void(u32 addr)> stub_hook;
// WaitForVint's stub stands for one V-interrupt: vbl is cleared and frame_timer counted
// down as the level V-blank routines do; each wait also runs the hook.
extern u32 frames;

void reset();
// Calls `addr` as a subroutine; the stack must balance.
void call(u32 addr);
// The calls logged, addresses only.
std::vector<u32> call_addrs();
// How often `addr` was called.
int count_of(u32 addr);

}   // namespace leveltest

class Level : public ::testing::Test {
  protected:
    void SetUp() override { leveltest::reset(); }
    void TearDown() override;
};
