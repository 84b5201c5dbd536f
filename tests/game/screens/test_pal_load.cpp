// The four palette loaders: which buffer each fills, the registers they leave, their
// cycles and bus accesses, and rows that reach past a buffer or index oddly.
#include "game_ram.h"   // pal_current, pal_alt_current
#include "palettes_fixture.h"
#include "screens/palettes.h"

namespace {

using namespace palettes_test;

constexpr u32 source = 0x030000;

// A PaletteEntry row for `id` in the ROM's table (or at `at`, for a row the index puts
// somewhere else), and its colours from `source`: colour word k is $0100 + k.
void row(u32 id, u16 dest, u16 longs_m1, u32 at = 0) {
    const u32 r = at ? at : pal_table + pal_entry_size * id;
    const auto put32 = [&](u32 a, u32 v) { r >= 0xFF0000 ? set_ram32(a, v) : set_rom32(a, v); };
    put32(r + pal_entry_source, source);
    put32(r + pal_entry_dest, static_cast<u32>(dest) << 16 | longs_m1);
    for (u32 k = 0; k < 128; ++k) set_rom16(source + 2 * k, 0x0100 + k);
}

constexpr u16 marker = 0x7777;

struct Loader {
    const char* name;
    u32 entry;
    u32 buffer;
    u32 cycles_extra;   // the destination add
};
constexpr Loader loaders[] = {
    {"pal_load_target", 0x0020FC, pal_target, 12},
    {"pal_load_now", 0x002118, pal_current, 0},
    {"pal_load_alt_now", 0x002130, pal_alt_current, 12},
    {"pal_load_alt_target", 0x00214C, pal_alt_target, 12},
};
constexpr u32 buffers[] = {pal_alt_target, pal_alt_current, pal_current, pal_target};

// A row for colours 16-63 replaces them in the loader's buffer and nothing else; the
// registers come back as the loaders promise.
TEST_F(Palettes, LoadersFillTheirBufferOnly) {
    for (const Loader& l : loaders) {
        reset();
        row(5, 0xFB20, 0x17);
        for (u32 b : buffers) set_palette(b, filled(marker));
        for (int i = 0; i < 8; ++i) m68k.d[i] = 0x11110000u * (i + 1) + 0x1234;
        for (int i = 0; i < 7; ++i) m68k.a[i] = 0x00FF0000u + 0x100 * i;
        m68k.d[0] = 0xABCD0005;
        const M68kState before = m68k;
        EXPECT_EQ(cycles_of(l.entry), 60 + l.cycles_extra + 24 * 30 + 16) << l.name;
        for (u32 b : buffers)
            for (u32 n = 0; n < 64; ++n) {
                const u16 want = (b == l.buffer && n >= 16) ? 0x0100 + (n - 16) : marker;
                ASSERT_EQ(colour(b, n), want)
                    << l.name << " buffer " << std::hex << b << " colour " << std::dec << n;
            }
        EXPECT_EQ(m68k.d[0], 0xABCD0028u) << l.name;
        EXPECT_EQ(m68k.a[1], pal_table + 5 * 8 + 8) << l.name;
        EXPECT_EQ(m68k.a[2], source + 24 * 4) << l.name;
        EXPECT_EQ(m68k.a[3], 0xFFFF0000u | (pal_colour(l.buffer, 16) + 24 * 4)) << l.name;
        EXPECT_EQ(m68k.d[7], (before.d[7] & 0xFFFF0000u) | 0xFFFF) << l.name;
        for (int i : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(m68k.d[i], before.d[i]) << l.name;
        for (int i : {0, 4, 5, 6}) EXPECT_EQ(m68k.a[i], before.a[i]) << l.name;
    }
}

// Rows that copy little, run on past their buffer, or are found through an index whose
// top bits the word shift drops or turns negative.
TEST_F(Palettes, LoaderRowEdges) {
    struct Case {
        const char* name;
        u32 entry;
        u32 d0;
        u32 row_at;   // 0: the id's row of pal_table
        u16 dest, longs_m1;
        u32 first, words;   // the RAM words written, from `first`
    } cases[] = {
        {"count 0: two colours", 0x002118, 3, 0, 0xFB14, 0, pal_colour(pal_current, 10), 2},
        {"now: past colour 63 into pal_target", 0x002118, 3, 0, 0xFB60, 0x1F,
         pal_colour(pal_current, 48), 64},
        {"target: past colour 63 into the RAM behind", 0x0020FC, 3, 0, 0xFB60, 0x1F,
         pal_colour(pal_target, 48), 64},
        {"alt target: into pal_alt_current", 0x00214C, 3, 0, 0xFB70, 0x0F,
         pal_colour(pal_alt_target, 56), 32},
        {"bits above bit 15 of the shift are lost", 0x002118, 0x2001, 0, 0xFB00, 0, pal_current, 2},
        {"an index of $8000 reads its row from RAM", 0x002118, 0x1000, 0xFFA168, 0xFB08, 1,
         pal_colour(pal_current, 4), 4},
    };
    for (const Case& c : cases) {
        reset();
        const u32 id = (c.d0 << 3 & 0xFFFF) / 8;
        row(id, c.dest, c.longs_m1, c.row_at);
        for (u32 a = 0xFFF900; a < 0xFFFD00; a += 2) set_ram16(a, marker);
        m68k.d[0] = c.d0;
        call(c.entry);
        for (u32 a = 0xFFF900; a < 0xFFFD00; a += 2) {
            const bool written = a >= c.first && a < c.first + 2 * c.words;
            ASSERT_EQ(ram16(a), written ? 0x0100 + (a - c.first) / 2 : marker)
                << c.name << " at " << std::hex << a;
        }
    }
}

// One long of colours: the row's three fields read, then one long read and written.
TEST_F(Palettes, LoaderBusAccesses) {
    row(2, 0xFB40, 0);
    m68k.d[0] = 2;
    const u32 r = pal_table + 2 * pal_entry_size;
    EXPECT_EQ(accesses_of(0x00214C), (std::vector<BusAccess>{{bus_kind_r32, r},
                                                             {bus_kind_r16, r + 4},
                                                             {bus_kind_r16, r + 6},
                                                             {bus_kind_r32, source},
                                                             {bus_kind_w32, 0xFFFA40}}));
}

}   // namespace
