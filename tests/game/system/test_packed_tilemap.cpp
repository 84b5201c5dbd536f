// PackedTilemap: the format's own examples, a reference encoder and decoder written apart
// from the translated decoder, and random round trips through the translated decoder (with
// the index width plus the selected flags at most 16, where the stream reads as a plain
// most-significant-bit-first bit stream).
#include "services_fixture.h"
#include "tilemap_codec.h"

namespace {

using namespace services_test;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

constexpr std::uint32_t hdr = 0x020000;
constexpr std::uint32_t out_addr = 0xFF3000;

using tilemap_codec::flags;
using tilemap_codec::Header;
using tilemap_codec::MapEncoder;

// The format read plainly; `end` = the offset after the stream (made even).
Words reference_decode(const Bytes& s, std::uint16_t base, std::uint32_t& end) {
    const int n = static_cast<std::int8_t>(s[0]);
    const std::uint8_t mask = s[1];
    std::uint16_t inc = static_cast<std::uint16_t>(load_be16(&s[2]) + base);
    const std::uint16_t constant = static_cast<std::uint16_t>(load_be16(&s[4]) + base);
    std::size_t bitpos = 48;
    auto bits = [&](int k) {
        std::uint32_t v = 0;
        for (int i = 0; i < k; ++i, ++bitpos) v = v << 1 | (s[bitpos / 8] >> (7 - bitpos % 8) & 1);
        return v;
    };
    auto inline_value = [&] {
        std::uint16_t v = base;
        for (const auto& f : flags)
            if ((mask & f.mask_bit) && bits(1))
                v = static_cast<std::uint16_t>(f.add ? v + f.flag : v | f.flag);
        return static_cast<std::uint16_t>(v + bits(n));
    };
    Words w;
    for (;;) {
        std::uint32_t mode = bits(1) ? 4 + bits(2) : bits(1);
        const std::uint32_t c = bits(4);
        if (mode == 7 && c == 15) break;
        if (mode == 0)
            for (std::uint32_t i = 0; i <= c; ++i) w.push_back(inc++);
        if (mode == 1)
            for (std::uint32_t i = 0; i <= c; ++i) w.push_back(constant);
        if (mode == 7)
            for (std::uint32_t i = 0; i <= c; ++i) w.push_back(inline_value());
        if (mode >= 4 && mode <= 6) {
            const std::uint16_t v = inline_value();
            for (std::uint32_t i = 0; i <= c; ++i)
                w.push_back(static_cast<std::uint16_t>(mode == 4 ? v : mode == 5 ? v + i : v - i));
        }
    }
    end = static_cast<std::uint32_t>(bitpos + 7) / 8;
    end += end & 1;
    return w;
}

// Runs the translated decoder; every register but A0 comes back unchanged.
void run(const Bytes& s, std::uint32_t d0) {
    rom_map_mask_table();
    set_rom_bytes(hdr, s);
    for (int i = 0; i < 8; ++i) m68k.d[i] = 0x10203040u * static_cast<std::uint32_t>(i + 1);
    m68k.d[0] = d0;
    m68k.a[0] = hdr;
    m68k.a[1] = out_addr;
    for (int i = 2; i < 7; ++i) m68k.a[i] = 0x00ABCD00u + static_cast<std::uint32_t>(i);
    auto before = regs_now();
    call(entry::map_decompress);
    auto after = regs_now();
    before[8] = after[8] = 0;
    EXPECT_EQ(after, before);
}

Words output(std::size_t n) {
    Words w;
    for (std::size_t i = 0; i < n; ++i)
        w.push_back(ram16(out_addr + 2 * static_cast<std::uint32_t>(i)));
    return w;
}

TEST_F(Services, PackedTilemapExamples) {
    struct Case {
        const char* name;
        Bytes s;
        std::uint16_t base;
        Words want;
        std::uint32_t end;
    } cases[] = {
        {"end only", {0x0B, 0, 0, 0, 0, 0, 0xFE}, 0, {}, 8},
        {"increment and constant",
         {0x0B, 0, 0, 0, 0, 0, 0x09, 0x0F, 0xE0},
         0x0100,
         {0x0100, 0x0101, 0x0102, 0x0100},
         10},
        {"all five flags", {0x03, 0x1F, 0, 0, 0, 0, 0x83, 0xFB, 0xFC}, 0, {0xF805, 0xF805}, 10},
        {"$4000 is added", {0x03, 0x08, 0, 0, 0, 0, 0x81, 0x1F, 0xC0}, 0x4000, {0x8000}, 10},
        {"$0800 is ORed", {0x03, 0x01, 0, 0, 0, 0, 0x81, 0x1F, 0xC0}, 0x0800, {0x0800}, 10},
    };
    for (const Case& c : cases) {
        std::memset(m68k_work_ram, 0xCC, 0x8000);
        run(c.s, 0xFFFF0000u | c.base);
        EXPECT_EQ(output(c.want.size()), c.want) << c.name;
        EXPECT_EQ(ram16(out_addr + 2 * static_cast<std::uint32_t>(c.want.size())), 0xCCCC)
            << c.name;
        EXPECT_EQ(m68k.a[0], hdr + c.end) << c.name;
        std::uint32_t end;
        EXPECT_EQ(reference_decode(c.s, c.base, end), c.want) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
    }
}

// Runs wrap at 16 bits: 00 past $FFFF, 110 below 0; a stream ending on a byte boundary.
TEST_F(Services, PackedTilemapWrapAndByteBoundary) {
    // N = 8, no flags: 00 c=2 (from $FFFE), 110 c=2 v=0, end. 6 + 7 + 8 + 7 = 28 bits.
    MapEncoder e({8, 0, 0xFFFE, 0}, 0);
    e.bits(0x02, 6);
    e.bits(0x62, 7);
    e.bits(0x00, 8);
    const Bytes s = e.finish();
    run(s, 0);
    EXPECT_EQ(output(6), Words({0xFFFE, 0xFFFF, 0x0000, 0x0000, 0xFFFF, 0xFFFE}));
    EXPECT_EQ(m68k.a[0], hdr + 10);
    // 6 + 6 + 8 + 4 bits of padding-free fields: 00 c=0 twice, 101 c=0 v=9 (N = 8), end:
    // 6 + 6 + 15 + 7 = 34; make it 40 with an extra 6-bit 01 field.
    MapEncoder f({8, 0, 0x0010, 0x0020}, 0x1000);
    f.bits(0x00, 6);
    f.bits(0x00, 6);
    f.bits(0x50, 7);
    f.bits(0x09, 8);
    f.bits(0x10, 6);
    const Bytes t = f.finish();
    ASSERT_EQ(f.total_bits, 40u);
    run(t, 0x1000);
    EXPECT_EQ(output(4), Words({0x1010, 0x1011, 0x1009, 0x1020}));
    EXPECT_EQ(m68k.a[0], hdr + 6 + 5 + 1);
}

TEST_F(Services, PackedTilemapRandomRoundTrips) {
    Rng rng{0x5151DEADBEEFull};
    Bytes guard(m68k_work_ram_size);
    for (int iter = 0; iter < 3000; ++iter) {
        Header h{};
        h.mask = static_cast<std::uint8_t>(rng.next());   // bits 5-7 are ignored
        int selected = 0;
        for (const auto& f : flags) selected += (h.mask & f.mask_bit) != 0;
        h.n = 1 + static_cast<int>(rng.below(static_cast<std::uint32_t>(16 - selected)));
        h.inc = static_cast<std::uint16_t>(rng.next());
        h.constant = static_cast<std::uint16_t>(rng.next());
        const std::uint16_t base = static_cast<std::uint16_t>(rng.next());
        MapEncoder e(h, base);
        const std::uint32_t fields = rng.below(40);
        for (std::uint32_t i = 0; i < fields; ++i) e.field(rng);
        Bytes s = e.finish();
        std::uint32_t end;
        ASSERT_EQ(reference_decode(s, base, end), e.words) << iter;
        for (int k = 0; k < 4; ++k)
            s.push_back(static_cast<std::uint8_t>(rng.next()));   // what follows
        for (std::size_t i = 0; i < guard.size(); ++i)
            guard[i] = static_cast<std::uint8_t>(i * 31 + iter);
        std::memcpy(m68k_work_ram, guard.data(), guard.size());
        run(s, rng.next() << 16 | base);
        ASSERT_EQ(output(e.words.size()), e.words) << iter;
        ASSERT_EQ(m68k.a[0], hdr + end) << iter;
        for (std::uint32_t i = 0; i < guard.size(); ++i) {
            const std::uint32_t a = 0xFF0000 + i;
            const bool out = a >= out_addr && a < out_addr + 2 * e.words.size();
            const bool stack = a >= stack_top - 80 && a < stack_top;
            // (The assertion only where the byte differs, as it runs for every byte.)
            if (!out && !stack && m68k_work_ram[i] != guard[i]) {
                ASSERT_EQ(m68k_work_ram[i], guard[i]) << iter << " " << std::hex << a;
            }
        }
    }
}

// Back to back: A0 already points at the even start of the next stream; A1 and D0 are
// unchanged, so a second decode only needs a new A1.
TEST_F(Services, PackedTilemapSecondStreamFollows) {
    const Bytes two = {0x0B, 0, 0, 0,    0, 0, 0x09, 0x0F, 0xE0, 0x00,   // 10 bytes
                       0x0B, 0, 0, 0x05, 0, 0, 0x03, 0xF8};
    run(two, 0x0100);
    m68k.a[1] = out_addr + 0x100;
    call(entry::map_decompress);
    EXPECT_EQ(ram16(out_addr + 0x100), 0x0105);
    EXPECT_EQ(m68k.a[0], hdr + 18);
}

}   // namespace
