// call_recorder.h — the log that a test's recorder stand-ins write their calls to.
//
// CallRecorder<Call>: the calls that reached a recorder, oldest first. Call is the
// fixture's own record: its `addr` field is the routine's 68000 address, the other fields
// what the fixture wants to see of the call (registers, RAM). A fixture's stand-in builds
// its Call on entry and logs it; `hook` then runs inside the stand-in (the test's script of
// what the routine would do), and the stand-in returns as the routine would (kit::rts).
//
// A stand-in for WaitForVint may stand for one V-interrupt (count_frame): vbl cleared,
// frame_timer counted down when it is not 0, `frames` counted.
//
// recorder_row<record>: a dispatch row's body that hands `record` the address the table
// was called at, for recorders in place of routines reached by address.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "dispatch.h"
#include "game_ram.h"   // vbl, frame_timer
#include "glue.h"
#include "system/system_ram.h"
#include "test_memory.h"

namespace call_recorder_test {

template <class Call> struct CallRecorder {
    std::vector<Call> calls;
    std::function<void(std::uint32_t addr)> hook;   // runs after the call is logged
    std::uint32_t frames = 0;                       // V-interrupts the waits stood for

    void reset() {
        calls.clear();
        hook = nullptr;
        frames = 0;
    }

    // Logs `c`, then runs the hook with its address.
    void log(const Call& c) {
        calls.push_back(c);
        if (hook) hook(c.addr);
    }

    // One V-interrupt as the game's V-blank routines would have run it.
    void count_frame() {
        ++frames;
        memory_test::set_ram8(vbl, 0);
        const std::uint16_t timer = memory_test::ram16(frame_timer);
        if (timer != 0) memory_test::set_ram16(frame_timer, timer - 1);
    }

    // The addresses called, in order.
    std::vector<std::uint32_t> addrs() const {
        std::vector<std::uint32_t> out;
        for (const Call& c : calls) out.push_back(c.addr);
        return out;
    }
    int count_of(std::uint32_t addr) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [addr](const Call& c) { return c.addr == addr; }));
    }
    std::vector<Call> calls_to(std::uint32_t addr) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.addr == addr) out.push_back(c);
        return out;
    }
};

template <void (*record)(std::uint32_t addr)> void recorder_row() {
    record(glue.dispatch_frame ? glue.dispatch_frame->tail_addr : 0);
}

}   // namespace call_recorder_test
