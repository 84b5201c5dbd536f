// fm_standin.cpp — the recording FM chip and shadow: they make no sound and remember every
// clock run and register write the mixer hands them.
#include "fm_standin.h"

#include "fm_chip.h"
#include "fm_shadow.h"

namespace fm_standin_test {

FmStandin fm_standin;
FmStandin fm_shadow_standin;

void fm_standin_reset() {
    fm_standin = FmStandin{};
    fm_shadow_standin = FmStandin{};
}

}   // namespace fm_standin_test

// The chip's and the shadow's entry points, in place of the cores'.
using namespace fm_standin_test;

void fm_init() {}
void fm_write(std::uint32_t port, std::uint8_t value) {
    fm_standin.writes.push_back({fm_standin.clocks, port, value});
}
void fm_clock(std::uint32_t master_clocks) {
    fm_standin.clocks += master_clocks;
    fm_standin.clock_calls.push_back(master_clocks);
}
std::size_t fm_samples_available() {
    return 0;
}
std::size_t fm_read_samples(std::int16_t*, std::size_t) {
    return 0;
}

void fm_shadow_config() {}
void fm_shadow_write(std::uint32_t port, std::uint8_t value) {
    fm_shadow_standin.writes.push_back({fm_shadow_standin.clocks, port, value});
}
void fm_shadow_clock(std::uint32_t master_clocks) {
    fm_shadow_standin.clocks += master_clocks;
    fm_shadow_standin.clock_calls.push_back(master_clocks);
}
void fm_shadow_mix(std::int16_t*, std::size_t) {}
