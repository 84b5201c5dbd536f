// machine_hash.h — one 64-bit fingerprint of the whole emulated machine.
//
// Ten sub-hashes — 68000 registers, frame timing, work RAM, Z80 registers, Z80 RAM, the
// bus and I/O record, the VDP, the FM chip, the PSG and the pending chip writes — are
// each FNV-1a 64 over the bytes listed in machine_hash.cpp, and the combined hash is
// FNV-1a over the ten values. All of them start from the offset basis
// state_hash_basis ($14650FB0739D0383), not the usual FNV basis: the values printed by
// earlier builds depend on it. Multi-byte values are fed little-endian.
// Left out on purpose: the 68000 PC and padding, pointers, the YM2612 timer fields of
// the bus record, reserved bytes.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint64_t state_hash_basis = 0x14650FB0739D0383ull;
inline constexpr std::uint64_t state_hash_prime = 0x100000001B3ull;

struct StateHashRecord {
    std::uint64_t cpu;
    std::uint64_t timing;
    std::uint64_t ram;
    std::uint64_t z80_cpu;
    std::uint64_t z80_ram;
    std::uint64_t bus;
    std::uint64_t vdp;
    std::uint64_t fm;
    std::uint64_t psg;
    std::uint64_t queue;
};

// FNV-1a 64 over n bytes, continuing from h.
std::uint64_t state_hash_bytes(std::uint64_t h, const void* data, std::size_t n);

// Computes the ten sub-hashes (stored into *record when it is not null) and returns the
// combined hash.
std::uint64_t state_hash(StateHashRecord* record);
std::uint64_t state_hash_z80();
std::uint64_t state_hash_bus();
std::uint64_t state_hash_vdp();
// The sound fingerprint ("audio_state_fnv1a64"): fm, psg and queue of a record.
std::uint64_t state_hash_audio(const StateHashRecord& record);
