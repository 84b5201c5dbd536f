// audio_test_util.h — small helpers shared by the sound tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "bytes.h"

namespace audio_test {

// FNV-1a 64 from the machine-state basis over the given bytes.
inline std::uint64_t reference_fnv(const std::vector<std::uint8_t>& bytes) {
    return fnv1a64_bytes(state_hash_basis, bytes.data(), bytes.size());
}

// The low `bytes` bytes of v, least significant first.
inline void append_le(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    std::uint8_t le[8];
    store_le64(le, v);
    out.insert(out.end(), le, le + bytes);
}

// Frequency of a sampled waveform from its rising zero crossings (linear interpolation
// between samples), over the whole stretch from the first crossing to the last.
inline double measure_frequency(const std::int16_t* s, std::size_t n, double sample_rate,
                                std::size_t skip = 0) {
    double first = -1, last = -1;
    std::size_t crossings = 0;
    for (std::size_t i = skip + 1; i < n; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double frac = static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
            const double t = (static_cast<double>(i - 1) + frac) / sample_rate;
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return static_cast<double>(crossings - 1) / (last - first);
}

}   // namespace audio_test
