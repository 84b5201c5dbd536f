// PackedBytes: the format's own examples, a reference encoder and decoder written apart
// from the translated decoder, and random round trips through the translated decoder into
// work RAM and Z80 RAM.
#include "bytes_codec.h"
#include "services_fixture.h"

namespace {

using namespace services_test;
using Bytes = std::vector<std::uint8_t>;

using bytes_codec::BytesEncoder;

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
            // (The assertion only where the byte differs: this runs for every byte of work
            // RAM, and an assertion that passes costs far more than the comparison.)
            if (out) {
                if (m68k_work_ram[i] != e.out[a - dst]) {
                    ASSERT_EQ(m68k_work_ram[i], e.out[a - dst]) << iter << " at " << std::hex << a;
                }
            } else if (!stack && m68k_work_ram[i] != guard[i]) {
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
