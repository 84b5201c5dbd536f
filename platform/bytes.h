// bytes.h — byte order and hashing helpers shared by every component.
//
// Byte order: load_be16/32 and store_be16/32 for 68000-order buffers (work RAM, the
//   ROM image, VRAM), load_le16/32/64 and store_le16/32/64 for the little-endian file
//   formats (save states, WAV, PNG chunks are big-endian and use the _be forms).
// Hashing: FNV-1a 64 (prime 0x100000001B3). fnv1a64_bytes continues from a given hash,
//   so a caller can start from the usual basis (fnv1a64_basis) or from the project's
//   own (state_hash_basis), and fnv1a64_le feeds a value's low `bytes` bytes, least
//   significant first.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint64_t fnv1a64_basis = 0xCBF29CE484222325ull;
inline constexpr std::uint64_t fnv1a64_prime = 0x100000001B3ull;
// The offset basis of the machine-state hash and of its sub-hashes (the machine, the FM
// chip, the sound road), in place of the usual one: the values printed by earlier builds
// depend on it.
inline constexpr std::uint64_t state_hash_basis = 0x14650FB0739D0383ull;

inline std::uint64_t fnv1a64_bytes(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * fnv1a64_prime;
    return h;
}

inline std::uint64_t fnv1a64_le(std::uint64_t h, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * fnv1a64_prime;
    return h;
}

inline std::uint16_t load_be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
inline std::uint32_t load_be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
inline void store_be16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
inline void store_be32(std::uint8_t* p, std::uint32_t v) {
    store_be16(p, v >> 16);
    store_be16(p + 2, v);
}

inline std::uint16_t load_le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t load_le32(const std::uint8_t* p) {
    return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
inline std::uint64_t load_le64(const std::uint8_t* p) {
    return load_le32(p) | std::uint64_t{load_le32(p + 4)} << 32;
}
inline void store_le16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void store_le32(std::uint8_t* p, std::uint32_t v) {
    store_le16(p, v);
    store_le16(p + 2, v >> 16);
}
inline void store_le64(std::uint8_t* p, std::uint64_t v) {
    store_le32(p, static_cast<std::uint32_t>(v));
    store_le32(p + 4, static_cast<std::uint32_t>(v >> 32));
}
