// audio_internal.h — helpers shared by the queue, the PSG and the mixer (internal to this
// library): FNV-1a 64 from the machine-state basis and the frame number for the dumps.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint64_t audio_hash_basis = 0x14650FB0739D0383ull;
inline constexpr std::uint64_t audio_hash_prime = 0x100000001B3ull;

inline std::uint64_t audio_hash_bytes(std::uint64_t h, const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * audio_hash_prime;
    return h;
}

// Feeds the low `bytes` bytes of v, low byte first.
inline std::uint64_t audio_hash_le(std::uint64_t h, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * audio_hash_prime;
    return h;
}

// The machine frame counter set by audio_set_frame_counter, 0 while none is set.
std::uint32_t audio_current_frame();
