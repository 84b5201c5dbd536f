// fm_stub.cpp — an FM chip and shadow that do nothing, linked in place of the real ones so
// that the benchmark measures the mixer and the PSG alone.
#include "fm_chip.h"
#include "fm_shadow.h"

void fm_init() {}
void fm_write(std::uint32_t, std::uint8_t) {}
void fm_clock(std::uint32_t) {}
std::size_t fm_samples_available() {
    return 0;
}
std::size_t fm_read_samples(std::int16_t*, std::size_t) {
    return 0;
}
void fm_shadow_config() {}
void fm_shadow_write(std::uint32_t, std::uint8_t) {}
void fm_shadow_clock(std::uint32_t) {}
void fm_shadow_mix(std::int16_t*, std::size_t) {}
