// tiles_codec.h — a reference encoder and decoder of the PackedTiles format, written apart
// from the translated decoder, by the format's rules: header word (bit 15 XOR mode, tile count),
// code-table section (colour bytes, descriptor + code byte pairs, $FF), then an MSB-first bit
// stream of codes and 13-bit escapes (six 1-bits, 3 bits run length - 1, 4 bits colour).
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "services_fixture.h"

namespace tiles_codec {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::uint32_t>;   // 8 pixels per row, first pixel in bits 31-28

struct Code {
    std::uint8_t n, colour, len;   // run length - 1, colour, code length
    std::uint8_t code;             // right-aligned
};

struct BitWriter {
    Bytes bytes;
    int used = 8;
    void bit(int b) {
        if (used == 8) {
            bytes.push_back(0);
            used = 0;
        }
        if (b) bytes.back() = static_cast<std::uint8_t>(bytes.back() | 0x80 >> used);
        ++used;
    }
    void bits(std::uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) bit(v >> i & 1);
    }
};

// A random prefix-free code set whose Kraft sum stays at or below 63/64, assigned
// canonically: no code begins with six 1-bits, so no code can be taken for an escape.
inline std::vector<Code> random_codes(services_test::Rng& rng) {
    for (;;) {
        const std::uint32_t k = rng.below(14);
        std::vector<Code> codes;
        std::map<int, bool> seen;
        std::uint32_t kraft = 0;   // in 1/256
        for (std::uint32_t i = 0; i < k; ++i) {
            Code c{static_cast<std::uint8_t>(rng.below(8)),
                   static_cast<std::uint8_t>(rng.below(16)),
                   static_cast<std::uint8_t>(1 + rng.below(8)), 0};
            if (seen[c.n << 4 | c.colour]) continue;
            seen[c.n << 4 | c.colour] = true;
            codes.push_back(c);
            kraft += 256u >> c.len;
        }
        if (kraft > 252) continue;
        std::sort(codes.begin(), codes.end(),
                  [](const Code& a, const Code& b) { return a.len < b.len; });
        std::uint32_t next = 0, prev = 0;
        for (Code& c : codes) {
            next <<= (c.len - prev);
            prev = c.len;
            c.code = static_cast<std::uint8_t>(next++);
        }
        return codes;
    }
}

// The section: codes grouped by colour; colour bytes with random bits 6-4.
inline void write_section(services_test::Rng& rng, const std::vector<Code>& codes, Bytes& out) {
    std::vector<Code> by_colour = codes;
    std::stable_sort(by_colour.begin(), by_colour.end(),
                     [](const Code& a, const Code& b) { return a.colour < b.colour; });
    int current = -1;
    auto colour_byte = [&](int colour) {
        std::uint32_t high = rng.below(8);
        if (colour == 15 && high == 7) high = 6;   // $FF would end the section
        out.push_back(static_cast<std::uint8_t>(0x80 | high << 4 | colour));
    };
    if (by_colour.empty()) colour_byte(static_cast<int>(rng.below(16)));
    for (const Code& c : by_colour) {
        if (c.colour != current) {
            colour_byte(c.colour);
            current = c.colour;
            if (rng.below(4) == 0) colour_byte(c.colour);   // a colour byte without codes
        }
        out.push_back(static_cast<std::uint8_t>(c.n << 4 | c.len));
        out.push_back(c.code);
    }
    out.push_back(0xFF);
}

// Encodes `target` (the rows the decoder must write) as a whole stream.
inline Bytes encode(services_test::Rng& rng, const Rows& target, bool xor_mode,
                    const std::vector<Code>& codes) {
    Bytes s;
    const std::uint32_t tiles = static_cast<std::uint32_t>(target.size() / 8);
    const std::uint32_t header = (xor_mode ? 0x8000u : 0u) | tiles;
    s.push_back(static_cast<std::uint8_t>(header >> 8));
    s.push_back(static_cast<std::uint8_t>(header));
    write_section(rng, codes, s);
    std::vector<std::uint8_t> pixels;
    std::uint32_t prev = 0;
    for (std::uint32_t row : target) {
        const std::uint32_t built = xor_mode ? row ^ prev : row;
        prev = row;
        for (int i = 7; i >= 0; --i)
            pixels.push_back(static_cast<std::uint8_t>(built >> (4 * i) & 0xF));
    }
    BitWriter w;
    std::size_t i = 0;
    while (i < pixels.size()) {
        std::size_t run = 1;
        const std::uint32_t max_run = 1 + rng.below(8);
        while (run < max_run && i + run < pixels.size() && pixels[i + run] == pixels[i]) ++run;
        std::size_t n = run - 1;
        if (i + run == pixels.size() && rng.below(2))
            n = std::min<std::size_t>(7, n + rng.below(4));   // outlasts the end
        const Code* code = nullptr;
        for (const Code& c : codes)
            if (c.n == n && c.colour == pixels[i]) code = &c;
        if (code) {
            w.bits(code->code, code->len);
        } else {
            w.bits(0x3F, 6);
            w.bits(static_cast<std::uint32_t>(n), 3);
            w.bits(pixels[i], 4);
        }
        i += run;
    }
    for (int k = 0; k < 3; ++k)
        w.bytes.push_back(static_cast<std::uint8_t>(rng.next()));   // read-ahead
    s.insert(s.end(), w.bytes.begin(), w.bytes.end());
    return s;
}

// Decodes a stream by the format's rules: codes matched bit by bit against the section.
inline Rows decode(const Bytes& s) {
    const std::uint32_t header = load_be16(s.data());
    const bool xor_mode = header & 0x8000;
    const std::uint32_t rows = (header & 0x7FFF) * 8;
    std::size_t pos = 2;
    std::map<std::pair<int, int>, std::pair<int, int>> table;   // (len, code) -> (n, colour)
    int colour = 0;
    for (std::uint8_t b = s[pos++]; b != 0xFF; b = s[pos++]) {
        if (b >= 0x80) {
            colour = b & 0xF;
            continue;
        }
        const int len = b & 0xF;
        table[{len, s[pos++]}] = {b >> 4 & 7, colour};
    }
    std::size_t bitpos = pos * 8;
    auto bit = [&] {
        const int v = s[bitpos / 8] >> (7 - bitpos % 8) & 1;
        ++bitpos;
        return v;
    };
    Rows out;
    std::uint32_t row = 0, prev = 0;
    int filled = 0;
    while (out.size() < rows) {
        int n = -1, c = 0;
        std::size_t save = bitpos;
        int ones = 0;
        while (ones < 6 && bit()) ++ones;
        if (ones == 6) {
            n = 0;
            for (int k = 0; k < 3; ++k) n = n << 1 | bit();
            for (int k = 0; k < 4; ++k) c = c << 1 | bit();
        } else {
            bitpos = save;
            int code = 0;
            for (int len = 1; len <= 8 && n < 0; ++len) {
                code = code << 1 | bit();
                auto it = table.find({len, code});
                if (it != table.end()) {
                    n = it->second.first;
                    c = it->second.second;
                }
            }
        }
        for (int p = 0; p <= n && out.size() < rows; ++p) {
            row = row << 4 | static_cast<std::uint32_t>(c);
            if (++filled == 8) {
                prev = xor_mode ? prev ^ row : row;
                out.push_back(prev);
                row = 0;
                filled = 0;
            }
        }
    }
    return out;
}

// A picture of `tiles` tiles with horizontal runs and repeated rows.
inline Rows random_picture(services_test::Rng& rng, std::uint32_t tiles) {
    Rows rows;
    const std::uint32_t palette = 1 + rng.below(16);
    std::uint32_t colour = rng.below(palette), row = 0;
    for (std::uint32_t r = 0; r < tiles * 8; ++r) {
        if (!rows.empty() && rng.below(3) == 0) {
            rows.push_back(rows.back());
            continue;
        }
        for (int p = 0; p < 8; ++p) {
            if (rng.below(3) == 0) colour = rng.below(palette);
            row = row << 4 | colour;
        }
        rows.push_back(row);
    }
    return rows;
}

}   // namespace tiles_codec
