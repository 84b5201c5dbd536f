// fm_standin.h — a recording stand-in for the FM chip and its shadow, linked in place of
// the real ones so that a test sees exactly when the mixer clocks and writes them.
#pragma once

#include <cstdint>
#include <vector>

namespace fm_standin_test {

struct FmStandinWrite {
    std::uint64_t at;   // master clocks the chip had received when the write arrived
    std::uint32_t port;
    std::uint8_t value;
};

struct FmStandin {
    std::uint64_t clocks;   // master clocks received since the last reset
    std::vector<FmStandinWrite> writes;
    std::vector<std::uint32_t> clock_calls;   // each fm_clock argument, in order
};

extern FmStandin fm_standin;          // the canonical chip
extern FmStandin fm_shadow_standin;   // the shadow

void fm_standin_reset();

}   // namespace fm_standin_test
