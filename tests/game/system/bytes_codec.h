// bytes_codec.h — a reference encoder of the PackedBytes format, written apart from the
// translated decoder, by the format's rules: 16-bit descriptors (bit 0 first, each stored low byte
// first and inserted when its last bit is taken), literal bytes, short copies (distance 1-256, 2-5
// bytes) and long copies (distance 1-8192, 3-256 bytes), ended by a long copy of count 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bytes_codec {

using Bytes = std::vector<std::uint8_t>;

// Descriptor bits from bit 0 up; the next descriptor's two bytes go into the stream at
// the moment the sixteenth bit has been taken.
struct BytesEncoder {
    Bytes s{0, 0};
    std::size_t desc_pos = 0;
    int nbits = 0;
    std::uint16_t desc = 0;
    Bytes out;   // what the stream decodes to

    void bit(int b) {
        if (b) desc = static_cast<std::uint16_t>(desc | 1u << nbits);
        if (++nbits == 16) {
            s[desc_pos] = static_cast<std::uint8_t>(desc);
            s[desc_pos + 1] = static_cast<std::uint8_t>(desc >> 8);
            desc_pos = s.size();
            s.push_back(0);
            s.push_back(0);
            nbits = 0;
            desc = 0;
        }
    }
    void byte(std::uint8_t b) { s.push_back(b); }
    void copy(std::size_t dist, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) out.push_back(out[out.size() - dist]);
    }
    void literal(std::uint8_t b) {
        bit(1);
        byte(b);
        out.push_back(b);
    }
    void short_copy(std::size_t dist, std::size_t count)   // 1-256, 2-5
    {
        bit(0);
        bit(0);
        bit(static_cast<int>((count - 2) >> 1));
        bit(static_cast<int>((count - 2) & 1));
        byte(static_cast<std::uint8_t>(256 - dist));
        copy(dist, count);
    }
    void long_head(std::size_t dist, std::uint8_t c) {
        const std::size_t off = 8192 - dist;
        bit(0);
        bit(1);
        byte(static_cast<std::uint8_t>(off));
        byte(static_cast<std::uint8_t>((off >> 8) << 3 | c));
    }
    void long_copy(std::size_t dist, std::size_t count)   // 1-8192, 3-256
    {
        if (count <= 9 && (count & 1)) {   // both forms are valid for 3-9; vary them
            long_head(dist, static_cast<std::uint8_t>(count - 2));
        } else {
            long_head(dist, 0);
            byte(static_cast<std::uint8_t>(count - 1));
        }
        copy(dist, count);
    }
    void nothing(std::size_t dist) {
        long_head(dist, 0);
        byte(1);
    }
    Bytes finish() {
        long_head(1 + (s.size() % 8192), 0);
        byte(0);
        s[desc_pos] = static_cast<std::uint8_t>(desc);
        s[desc_pos + 1] = static_cast<std::uint8_t>(desc >> 8);
        return s;
    }
};

}   // namespace bytes_codec
