// PackedBytes: the format's own examples, a reference encoder and decoder written from
// the format description, and random round trips through the translated decoder into
// work RAM and Z80 RAM.
#include "services_fixture.h"

namespace {

using namespace fixture;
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

// The format read plainly; returns the output and the stream length used.
Bytes reference_decode(const Bytes& s, std::size_t& used) {
    std::size_t pos = 2;
    std::uint32_t desc = s[0] | s[1] << 8;
    int left = 16;
    auto take = [&] {
        const int b = desc & 1;
        desc >>= 1;
        if (--left == 0) {
            desc = s[pos] | s[pos + 1] << 8;
            pos += 2;
            left = 16;
        }
        return b;
    };
    Bytes out;
    for (;;) {
        std::size_t dist, count;
        if (take()) {
            out.push_back(s[pos++]);
            continue;
        }
        if (!take()) {
            const int h = take();
            const int l = take();
            dist = 256 - s[pos++];
            count = 2 * h + l + 2;
        } else {
            const std::uint32_t L = s[pos++], H = s[pos++];
            const std::uint32_t off = 0xE000 | (H & 0xF8) << 5 | L;
            dist = 0x10000 - off;
            if (H & 7) {
                count = (H & 7) + 2;
            } else {
                const std::uint32_t e = s[pos++];
                if (e == 0) break;
                if (e == 1) continue;
                count = e + 1;
            }
        }
        for (std::size_t i = 0; i < count; ++i) out.push_back(out[out.size() - dist]);
    }
    used = pos;
    return out;
}

constexpr std::uint32_t src = 0x030001;   // odd on purpose: the stream is read bytewise
constexpr std::uint32_t dst = 0xFF2000;

// Runs the translated decoder on `stream` into `out_addr`; checks the registers.
void run(const Bytes& stream, std::uint32_t out_addr, std::size_t out_len) {
    set_rom_bytes(src, stream);
    m68k.a[0] = src;
    m68k.a[1] = out_addr;
    for (int i = 2; i < 7; ++i) m68k.a[i] = 0x11110000u * static_cast<std::uint32_t>(i);
    m68k.d[7] = 0x7777AAAA;
    const auto before = regs_now();
    call(entry::bytes_decompress);
    EXPECT_EQ(m68k.a[0], src + stream.size());
    EXPECT_EQ(m68k.a[1], out_addr + out_len);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(m68k.a[i], before[8 + i]) << "A" << i;
    EXPECT_EQ(m68k.d[7], before[7]);
}

TEST_F(Services, PackedBytesExamples) {
    struct Case {
        const char* name;
        Bytes stream, out;
    } cases[] = {
        {"end only", {0x02, 0x00, 0x00, 0x00, 0x00}, {}},
        {"three literals", {0x17, 0x00, 0x41, 0x42, 0x43, 0x00, 0x00, 0x00}, {0x41, 0x42, 0x43}},
        {"distance 1 repeats", {0x59, 0x00, 0x41, 0xFF, 0x00, 0x00, 0x00}, Bytes(6, 0x41)},
    };
    for (const Case& c : cases) {
        std::memset(m68k_work_ram, 0xCC, 0xFE00);
        run(c.stream, dst, c.out.size());
        for (std::size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(ram8(dst + i), c.out[i]) << c.name;
        EXPECT_EQ(ram8(dst + c.out.size()), 0xCC) << c.name;
        std::size_t used;
        EXPECT_EQ(reference_decode(c.stream, used), c.out) << c.name;
        EXPECT_EQ(used, c.stream.size()) << c.name;
    }
}

// e = 1 copies nothing; e = 255 copies 256 bytes; distance 8192 reaches exactly back.
TEST_F(Services, PackedBytesLongForms) {
    BytesEncoder e;
    for (int i = 0; i < 8192; ++i) e.literal(static_cast<std::uint8_t>(i * 7 + (i >> 8)));
    e.nothing(5);
    e.long_copy(8192, 256);
    e.long_copy(1, 3);
    const Bytes s = e.finish();
    std::size_t used;
    ASSERT_EQ(reference_decode(s, used), e.out);
    run(s, 0xFF0000, e.out.size());
    for (std::size_t i = 0; i < e.out.size(); ++i) ASSERT_EQ(ram8(0xFF0000 + i), e.out[i]) << i;
    EXPECT_EQ(ram8(0xFF0000 + 8192), ram8(0xFF0000));
}

void random_stream(Rng& rng, BytesEncoder& e, std::size_t max_out) {
    const int style = static_cast<int>(rng.below(3));   // literal-heavy, mixed, copy-heavy
    while (e.out.size() < max_out) {
        const std::uint32_t k = rng.below(10);
        const std::size_t n = e.out.size();
        if (n == 0 || k < 3u - style) {
            e.literal(static_cast<std::uint8_t>(rng.next()));
        } else if (k < 6) {
            e.short_copy(1 + rng.below(static_cast<std::uint32_t>(std::min<std::size_t>(n, 256))),
                         2 + rng.below(4));
        } else if (k < 9) {
            const std::uint32_t count = rng.below(4) ? 3 + rng.below(7) : 10 + rng.below(247);
            e.long_copy(1 + rng.below(static_cast<std::uint32_t>(std::min<std::size_t>(n, 8192))),
                        count);
        } else {
            e.nothing(1 + rng.below(8192));
        }
    }
}

TEST_F(Services, PackedBytesRandomRoundTripsWorkRam) {
    Rng rng{0x1234567887654321ull};
    Bytes guard(m68k_work_ram, m68k_work_ram + m68k_work_ram_size);
    for (int iter = 0; iter < 3000; ++iter) {
        BytesEncoder e;
        random_stream(rng, e, rng.below(700));
        const Bytes s = e.finish();
        std::size_t used;
        ASSERT_EQ(reference_decode(s, used), e.out) << iter;
        ASSERT_EQ(used, s.size());
        for (std::size_t i = 0; i < guard.size(); ++i)
            guard[i] = static_cast<std::uint8_t>(i * 13 + iter);
        std::memcpy(m68k_work_ram, guard.data(), guard.size());
        run(s, dst, e.out.size());
        if (HasFailure()) FAIL() << "iteration " << iter;
        // The output, and below the stack pointer the return slot and the scratch word,
        // are the only bytes written.
        for (std::size_t i = 0; i < guard.size(); ++i) {
            const std::uint32_t a = 0xFF0000 + static_cast<std::uint32_t>(i);
            const bool out = a >= dst && a < dst + e.out.size();
            const bool stack = a >= stack_top - 6 && a < stack_top;
            if (out) {
                ASSERT_EQ(m68k_work_ram[i], e.out[a - dst]) << iter << " at " << std::hex << a;
            } else if (!stack) {
                ASSERT_EQ(m68k_work_ram[i], guard[i]) << iter << " at " << std::hex << a;
            }
        }
    }
}

TEST_F(Services, PackedBytesIntoZ80RamMatchesWorkRam) {
    Rng rng{0xFEEDFACEull};
    for (int iter = 0; iter < 300; ++iter) {
        BytesEncoder e;
        random_stream(rng, e, 1 + rng.below(8000));
        if (e.out.size() > 8192) continue;
        const Bytes s = e.finish();
        std::memset(machine.bus.z80_ram, 0xA5, sizeof machine.bus.z80_ram);
        machine.bus.busreq = 1;
        run(s, port::z80_ram, e.out.size());
        for (std::size_t i = 0; i < e.out.size(); ++i)
            ASSERT_EQ(machine.bus.z80_ram[i], e.out[i]) << iter;
        for (std::size_t i = e.out.size(); i < 8192; ++i)
            ASSERT_EQ(machine.bus.z80_ram[i], 0xA5) << iter;
    }
}

// A second stream that follows at once decodes from the A0 the first one left.
TEST_F(Services, PackedBytesBackToBack) {
    const Bytes two = {0x17, 0x00, 0x41, 0x42, 0x43, 0x00, 0x00, 0x00,
                       0x59, 0x00, 0x44, 0xFF, 0x00, 0x00, 0x00};
    set_rom_bytes(src, two);
    m68k.a[0] = src;
    m68k.a[1] = dst;
    call(entry::bytes_decompress);
    call(entry::bytes_decompress);
    const Bytes want = {0x41, 0x42, 0x43, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(ram8(dst + i), want[i]);
    EXPECT_EQ(m68k.a[0], src + two.size());
}

}   // namespace
