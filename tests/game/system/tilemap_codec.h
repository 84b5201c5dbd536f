// tilemap_codec.h — a reference encoder of the PackedTilemap format, written apart from
// the translated decoder, by the format's rules: a 6-byte header (index width, flag mask, increment
// start, constant), then an MSB-first bit stream of fields (increment and constant runs, repeat,
// ascend, descend and literal runs of inline values with their flag bits), ended by 7 one-bits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "services_fixture.h"

namespace tilemap_codec {

using services_test::Rng;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

struct Header {
    int n;
    std::uint8_t mask;
    std::uint16_t inc, constant;
};

// The flags in stream order: value bit, and whether it is added (else ORed).
constexpr struct {
    std::uint8_t mask_bit;
    std::uint16_t flag;
    bool add;
} flags[] = {{0x10, 0x8000, false},
             {0x08, 0x4000, true},
             {0x04, 0x2000, true},
             {0x02, 0x1000, false},
             {0x01, 0x0800, false}};

struct MapEncoder {
    Header h;
    std::uint16_t base;
    Bytes bits_out;
    int used = 8;
    std::uint32_t total_bits = 0;
    Words words;
    std::uint16_t inc;

    MapEncoder(Header hh, std::uint16_t b)
        : h(hh), base(b), inc(static_cast<std::uint16_t>(hh.inc + b)) {}
    void bit(int v) {
        if (used == 8) {
            bits_out.push_back(0);
            used = 0;
        }
        if (v) bits_out.back() = static_cast<std::uint8_t>(bits_out.back() | 0x80 >> used);
        ++used;
        ++total_bits;
    }
    void bits(std::uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) bit(v >> i & 1);
    }
    // An inline value from chosen flag bits and index; returns the value it stands for.
    std::uint16_t inline_value(Rng& rng) {
        std::uint16_t v = base;
        for (const auto& f : flags) {
            if (!(h.mask & f.mask_bit)) continue;
            const int b = static_cast<int>(rng.below(2));
            bit(b);
            if (b) v = static_cast<std::uint16_t>(f.add ? v + f.flag : v | f.flag);
        }
        const std::uint32_t index = rng.next() & ((1u << h.n) - 1);
        bits(index, h.n);
        return static_cast<std::uint16_t>(v + index);
    }
    void field(Rng& rng) {
        const int mode = static_cast<int>(rng.below(6));
        const std::uint32_t c = rng.below(16);
        if (mode <= 1) {
            bits(static_cast<std::uint32_t>(mode), 2);
            bits(c, 4);
            for (std::uint32_t i = 0; i <= c; ++i) {
                if (mode == 0)
                    words.push_back(inc++);
                else
                    words.push_back(static_cast<std::uint16_t>(h.constant + base));
            }
            return;
        }
        const int m3 = mode + 2;   // 4-7
        const std::uint32_t count = m3 == 7 ? rng.below(15) : c;
        bits(static_cast<std::uint32_t>(m3), 3);
        bits(count, 4);
        if (m3 == 7) {
            for (std::uint32_t i = 0; i <= count; ++i) words.push_back(inline_value(rng));
            return;
        }
        const std::uint16_t v = inline_value(rng);
        for (std::uint32_t i = 0; i <= count; ++i)
            words.push_back(static_cast<std::uint16_t>(m3 == 4 ? v : m3 == 5 ? v + i : v - i));
    }
    // Given values, with a base of 0: each inline value is the word's selected flag bits and
    // its index (a word must have no other bits set). Runs of one word become repeat fields
    // (mode 4, up to 16 words each); the rest literal fields (mode 7, up to 15 words).
    void plain_value(std::uint16_t v) {
        for (const auto& f : flags)
            if (h.mask & f.mask_bit) bit((v & f.flag) != 0);
        bits(v & ((1u << h.n) - 1), h.n);
    }
    void plain_words(const Words& values) {
        std::size_t at = 0;
        while (at < values.size()) {
            std::size_t run = 1;
            while (run < 16 && at + run < values.size() && values[at + run] == values[at]) ++run;
            if (run >= 2) {
                bits(4, 3);
                bits(static_cast<std::uint32_t>(run - 1), 4);
                plain_value(values[at]);
                words.insert(words.end(), run, values[at]);
                at += run;
                continue;
            }
            std::size_t count = 1;
            while (
                count < 15 && at + count < values.size() &&
                !(at + count + 1 < values.size() && values[at + count] == values[at + count + 1]))
                ++count;
            bits(7, 3);
            bits(static_cast<std::uint32_t>(count - 1), 4);
            for (std::size_t i = 0; i < count; ++i) plain_value(values[at + i]);
            words.insert(words.end(), values.begin() + at, values.begin() + at + count);
            at += count;
        }
    }
    Bytes finish() {
        bits(0x7F, 7);
        Bytes s(6 + bits_out.size());
        s[0] = static_cast<std::uint8_t>(h.n);
        s[1] = h.mask;
        store_be16(&s[2], h.inc);
        store_be16(&s[4], h.constant);
        std::copy(bits_out.begin(), bits_out.end(), s.begin() + 6);
        return s;
    }
};

}   // namespace tilemap_codec
