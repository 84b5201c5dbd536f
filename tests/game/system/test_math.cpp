// The frame wait and the math routines: random generator, sine and cosine, square root
// and arctangent, against the algorithms written out here, with fixture ROM tables.
#include <cmath>

#include "services_fixture.h"
#include "sine_table.h"

using namespace sine_table_test;

namespace {

using namespace services_test;

// The generator: s (the built-in seed for 0), 41 s = hi:lo, r = lo + hi.
void reference_random(std::uint32_t stored, std::uint32_t& seed, std::uint32_t& d0) {
    const std::uint32_t s = stored ? stored : random_seed_default;
    const std::uint32_t p = s * 41u;
    const std::uint32_t lo = p & 0xFFFF, hi = p >> 16;
    const std::uint32_t r = (lo + hi) & 0xFFFF;
    seed = r << 16 | lo;
    d0 = (s & 0xFFFF0000u) | r;
}

TEST_F(Services, RandomSeedCases) {
    struct Case {
        std::uint32_t stored, seed, d0;
    } cases[] = {
        {0x00000000, 0x7FE7B46A, 0x2A6D7FE7},
        {0x2A6D365A, 0x7FE7B46A, 0x2A6D7FE7},
        {0x00000001, 0x00290029, 0x00000029},
        {0x7FE7B46A, 0x6115E4FA, 0x7FE76115},
    };
    for (const Case& c : cases) {
        set_ram32(random_seed, c.stored);
        call(entry::math_random);
        EXPECT_EQ(ram32(random_seed), c.seed) << std::hex << c.stored;
        EXPECT_EQ(m68k.d[1], c.seed);
        EXPECT_EQ(m68k.d[0], c.d0);
    }
    set_ram32(random_seed, 0);
    EXPECT_EQ(cycles_of(entry::math_random), 136u);
}

TEST_F(Services, RandomAgainstTheAlgorithm) {
    Rng rng{42};
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t stored = i % 7 == 0 ? 0 : rng.next() ^ rng.next() << 16;
        set_ram32(random_seed, stored);
        for (int r = 2; r < 8; ++r) m68k.d[r] = rng.next();
        for (int r = 0; r < 7; ++r) m68k.a[r] = rng.next();
        auto before = regs_now();
        call(entry::math_random);
        std::uint32_t seed, d0;
        reference_random(stored, seed, d0);
        ASSERT_EQ(ram32(random_seed), seed) << i;
        ASSERT_EQ(m68k.d[0], d0) << i;
        ASSERT_EQ(m68k.d[1], seed) << i;
        auto after = regs_now();
        before[0] = after[0] = before[1] = after[1] = 0;
        ASSERT_EQ(after, before) << i;
        ASSERT_EQ((m68k.sr & sr_n) != 0, (seed >> 31) != 0);
        ASSERT_EQ((m68k.sr & sr_z) != 0, seed == 0);
        ASSERT_EQ(m68k.sr & (sr_v | sr_c), 0);
    }
}

// Fixture tables: sine in 1/256 for 320 entries, atan in 1/256 turns for q = 0-256.
std::int16_t fixture_sine(int i) {
    return test_sine(static_cast<std::uint32_t>(i));
}
std::uint8_t fixture_atan(int q) {
    return static_cast<std::uint8_t>(std::lround(std::atan(q / 256.0) * 256.0 / (2.0 * M_PI)));
}
void rom_tables() {
    load_sine_table();
    for (int q = 0; q <= 256; ++q) m68k_rom_image[atan_table + q] = fixture_atan(q);
}

TEST_F(Services, SineCosineFromTheTable) {
    rom_tables();
    Rng rng{7};
    for (std::uint32_t angle = 0; angle < 256; ++angle) {
        const std::uint32_t hi0 = rng.next() << 16, hi1 = rng.next() << 16;
        m68k.d[0] = hi0 | (rng.below(256) << 8) | angle;   // only the low byte counts
        m68k.d[1] = hi1 | 0x1234;
        call(entry::math_sine_cosine);
        EXPECT_EQ(m68k.d[0],
                  hi0 | static_cast<std::uint16_t>(fixture_sine(static_cast<int>(angle))))
            << angle;
        EXPECT_EQ(m68k.d[1],
                  hi1 | static_cast<std::uint16_t>(fixture_sine(static_cast<int>(angle) + 64)))
            << angle;
    }
    m68k.d[0] = 0x1C0;   // angle $C0: words 192 and 256
    call(entry::math_sine_cosine);
    EXPECT_EQ(m68k.d[0] & 0xFFFF, static_cast<std::uint16_t>(fixture_sine(192)));
    EXPECT_EQ(m68k.d[1] & 0xFFFF, static_cast<std::uint16_t>(fixture_sine(256)));
}

TEST_F(Services, SquareRootOfEveryInput) {
    for (std::uint32_t v = 0; v < 0x10000; ++v) {
        m68k.d[0] = (v * 2654435761u) << 16 | v;   // the high word is ignored and cleared
        m68k.d[1] = 0x11111111;
        m68k.d[2] = 0x22222222;
        call(entry::math_square_root);
        std::uint32_t root = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(v)));
        while (root * root > v) --root;
        while ((root + 1) * (root + 1) <= v) ++root;
        ASSERT_EQ(m68k.d[0], root) << v;
        ASSERT_EQ(m68k.d[1], 0x11111111u);
        ASSERT_EQ(m68k.d[2], 0x22222222u);
    }
}

// The angle, from the fixture table.
std::uint32_t reference_atan(std::int16_t x, std::int16_t y, std::uint32_t d0_before) {
    if (x == 0 && y == 0) return (d0_before & 0xFFFF0000u) | 0x40;
    const std::uint32_t ax = static_cast<std::uint16_t>(x < 0 ? -x : x);
    const std::uint32_t ay = static_cast<std::uint16_t>(y < 0 ? -y : y);
    std::uint32_t a;
    if (ay < ax)
        a = fixture_atan(static_cast<int>((ay << 8) / ax));
    else
        a = (0x40u - fixture_atan(static_cast<int>((ax << 8) / ay))) & 0xFF;
    if (x < 0) a = (0x80u - a) & 0xFFFF;
    if (y < 0) a = (0x100u - a) & 0xFFFF;
    return a;
}

std::uint32_t run_atan(std::int16_t x, std::int16_t y, std::uint32_t d0) {
    m68k.d[0] = d0;
    m68k.d[1] = 0xAAAA0000u | static_cast<std::uint16_t>(x);
    m68k.d[2] = 0xBBBB0000u | static_cast<std::uint16_t>(y);
    m68k.d[3] = 0x33333333;
    m68k.d[4] = 0x44444444;
    call(entry::math_arctangent);
    EXPECT_EQ(m68k.d[1], 0xAAAA0000u | static_cast<std::uint16_t>(x));
    EXPECT_EQ(m68k.d[2], 0xBBBB0000u | static_cast<std::uint16_t>(y));
    EXPECT_EQ(m68k.d[3], 0x33333333u);
    EXPECT_EQ(m68k.d[4], 0x44444444u);
    return m68k.d[0];
}

TEST_F(Services, ArctangentCases) {
    rom_tables();
    struct Case {
        const char* name;
        std::int16_t x, y;
        std::uint32_t want;
    } cases[] = {
        {"zero keeps the high word", 0, 0, 0x12340040},
        {"x = y uses q = 256", 5, 5, 0x40u - fixture_atan(256)},
        {"tiny negative y gives $100", 1000, -1, 0x0100},
        {"-32768 counts as 32768", -32768, 0, 0x80},
        {"straight up", 0, 100, 0x40},
        {"straight down", 0, -100, 0xC0},
        {"second quadrant", -100, 100, 0x60},
        {"third quadrant", -100, -100, 0xA0},
    };
    for (const Case& c : cases) EXPECT_EQ(run_atan(c.x, c.y, 0x12345678), c.want) << c.name;
}

TEST_F(Services, ArctangentAgainstTheAlgorithm) {
    rom_tables();
    Rng rng{99};
    for (int i = 0; i < 20000; ++i) {
        const int scale = 1 << rng.below(16);
        const auto x =
            static_cast<std::int16_t>(static_cast<std::int32_t>(rng.next() % (2 * scale)) - scale);
        const auto y =
            static_cast<std::int16_t>(static_cast<std::int32_t>(rng.next() % (2 * scale)) - scale);
        const std::uint32_t d0 = rng.next();
        const std::uint32_t got = run_atan(x, y, d0);
        ASSERT_EQ(got, reference_atan(x, y, d0)) << x << "," << y;
        if (x == 0 && y == 0) continue;
        // And within one step of the true angle.
        const double exact =
            std::atan2(static_cast<double>(y), static_cast<double>(x)) * 128.0 / M_PI;
        const int diff =
            (static_cast<int>(got & 0xFF) - static_cast<int>(std::lround(exact)) + 512) & 0xFF;
        ASSERT_TRUE(diff <= 1 || diff >= 255) << x << "," << y << " got " << (got & 0xFF);
    }
}

// Inside interrupt service the wait returns at once; SR becomes $2300, registers stay.
TEST_F(Services, WaitForVintInsideServiceReturnsAtOnce) {
    glue.in_service = 1;
    for (int i = 0; i < 8; ++i) m68k.d[i] = 0x1000u + static_cast<std::uint32_t>(i);
    const auto before = regs_now();
    EXPECT_EQ(cycles_of(entry::WaitForVint), 0u);
    EXPECT_EQ(m68k.sr, 0x2300);
    EXPECT_EQ(regs_now(), before);
}

}   // namespace
