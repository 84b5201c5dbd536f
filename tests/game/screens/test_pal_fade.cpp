// Palette fades: the four colour rules on whole words, the steps over the fade range
// and the two buffer pairs, and the full fades frame by frame on the game fiber.
#include <functional>

#include "game_ram.h"   // pal_current, zone, pal_alt_current, vbl
#include "palettes_fixture.h"
#include "screens/palettes.h"

namespace {

using namespace palettes_test;

// ---- Colour rules ----------------------------------------------------------------------------

constexpr u32 d1_kept = 0xFFFFFFFF;   // D1 left as it was

struct Rule {
    const char* name;
    u16 colour, target;
    u16 result;
    u32 d1;   // low word of D1 afterwards, or d1_kept
    u32 cycles;
};

// Runs one colour routine on colour 5 of pal_current (target colour 5 of pal_target) and
// checks the colour, the registers and the cycles.
void check_rule(u32 entry, bool with_target, const Rule& r) {
    reset();
    set_colour(pal_current, 5, r.colour);
    set_colour(pal_current, 6, 0x0BAD);
    set_colour(pal_target, 5, r.target);
    m68k.a[0] = pal_colour(pal_current, 5);
    m68k.a[1] = pal_colour(pal_target, 5);
    m68k.d[1] = 0x5A5A5A5A;
    m68k.d[2] = 0x12340000;
    m68k.d[3] = 0x56780000;
    EXPECT_EQ(cycles_of(entry), r.cycles) << r.name;
    EXPECT_EQ(colour(pal_current, 5), r.result) << r.name;
    EXPECT_EQ(colour(pal_current, 6), 0x0BAD) << r.name;
    EXPECT_EQ(m68k.a[0], pal_colour(pal_current, 6)) << r.name;
    const u32 d1 = r.d1 == d1_kept ? 0x5A5A5A5Au : 0x5A5A0000u | r.d1;
    EXPECT_EQ(m68k.d[1], d1) << r.name;
    if (with_target) {
        EXPECT_EQ(m68k.a[1], pal_colour(pal_target, 6)) << r.name;
        EXPECT_EQ(m68k.d[2], 0x12340000u | r.target) << r.name;
        EXPECT_EQ(m68k.d[3], 0x56780000u | r.colour) << r.name;
    } else {
        EXPECT_EQ(m68k.a[1], pal_colour(pal_target, 5)) << r.name;
        EXPECT_EQ(m68k.d[2], 0x12340000u | r.colour) << r.name;
        EXPECT_EQ(m68k.d[3], 0x56780000u) << r.name;
    }
}

TEST_F(Palettes, FadeInColourRule) {
    const Rule rules[] = {
        {"at the target", 0x0246, 0x0246, 0x0246, d1_kept, 54},
        {"blue first", 0x0000, 0x0EEE, 0x0200, 0x0200, 80},
        {"whole word: $0220 exceeds $0200, green rises", 0x0020, 0x0200, 0x0040, 0x0040, 106},
        {"red last", 0x0EE0, 0x0EEE, 0x0EE2, 0x0F00, 110},
        {"red is not bounded by the target's red", 0x0E0E, 0x0E0C, 0x0E10, 0x0E2E, 110},
        {"the add wraps at 16 bits", 0xFF00, 0xFFFF, 0x0100, 0x0100, 80},
    };
    for (const Rule& r : rules) check_rule(0x001E26, true, r);
}

TEST_F(Palettes, FadeInWhiteColourRule) {
    const Rule rules[] = {
        {"at the target", 0x0246, 0x0246, 0x0246, d1_kept, 54},
        {"blue first", 0x0EEE, 0x0000, 0x0CEE, 0x0CEE, 90},
        {"below $200: green", 0x00EE, 0x0000, 0x00CE, 0x00CE, 112},
        {"whole word: $0CEE is below $0E00, green", 0x0EEE, 0x0E00, 0x0ECE, 0x0ECE, 126},
        {"red last", 0x0E0E, 0x0E00, 0x0E0C, 0x0DEE, 130},
        {"red is unconditional, even from 0", 0x0000, 0x0002, 0xFFFE, 0xFFE0, 102},
    };
    for (const Rule& r : rules) check_rule(0x001F4C, true, r);
}

TEST_F(Palettes, FadeOutColourRule) {
    const Rule rules[] = {
        {"black stays", 0x0000, 0, 0x0000, d1_kept, 42},
        {"red first", 0x0EEE, 0, 0x0EEC, 0x000E, 68},
        {"then green", 0x0EE0, 0, 0x0EC0, 0x00E0, 94},
        {"then blue", 0x0E00, 0, 0x0C00, 0x0E00, 116},
        {"no field set, another bit set: unchanged", 0x0001, 0, 0x0001, 0x0000, 108},
    };
    for (const Rule& r : rules) check_rule(0x001EA0, false, r);
}

TEST_F(Palettes, FadeOutWhiteColourRule) {
    const Rule rules[] = {
        {"white stays", 0x0EEE, 0, 0x0EEE, d1_kept, 50},
        {"red first", 0x0000, 0, 0x0002, 0x0000, 84},
        {"then green", 0x000E, 0, 0x002E, 0x0000, 118},
        {"then blue", 0x00EE, 0, 0x02EE, 0x0000, 148},
        {"all fields full, another bit set: unchanged", 0x1EEE, 0, 0x1EEE, 0x0E00, 140},
    };
    for (const Rule& r : rules) check_rule(0x001FCA, false, r);
}

// A write path reads the target and the colour and writes once; the one-level red
// change is a read-modify-write of the colour.
TEST_F(Palettes, FadeColourBusAccesses) {
    const u32 c = pal_colour(pal_current, 5), t = pal_colour(pal_target, 5);
    const auto run = [&](u32 entry, u16 colour_word, u16 target) {
        reset();
        set_ram16(c, colour_word);
        set_ram16(t, target);
        m68k.a[0] = c;
        m68k.a[1] = t;
        return accesses_of(entry);
    };
    EXPECT_EQ(run(0x001E26, 0x0000, 0x0EEE),
              (std::vector<BusAccess>{{bus_kind_r16, t}, {bus_kind_r16, c}, {bus_kind_w16, c}}));
    EXPECT_EQ(run(0x001E26, 0x0EE0, 0x0EEE),
              (std::vector<BusAccess>{
                  {bus_kind_r16, t}, {bus_kind_r16, c}, {bus_kind_r16, c}, {bus_kind_w16, c}}));
    EXPECT_EQ(run(0x001E26, 0x0246, 0x0246),
              (std::vector<BusAccess>{{bus_kind_r16, t}, {bus_kind_r16, c}}));
    EXPECT_EQ(run(0x001EA0, 0x0E00, 0),
              (std::vector<BusAccess>{{bus_kind_r16, c}, {bus_kind_r16, c}, {bus_kind_w16, c}}));
}

// ---- Steps -------------------------------------------------------------------------------------

// What one step of each fade leaves in the four buffers, by range and zone. Colours
// start grey $0666 with targets $0EEE (fade-ins) in both pairs.
TEST_F(Palettes, StepRangesAndBufferPairs) {
    struct Case {
        const char* name;
        u32 entry;
        u16 range;
        u8 zone;
        u16 stepped;   // what a stepped colour becomes
        bool alt;      // pal_alt_current is stepped too
        u32 end_a0;    // A0 afterwards
        u32 cycles;    // for colours that all change by the first choice
    } cases[] = {
        {"in, whole range, zone 0", 0x001DE4, 0x003F, 0, 0x0866, false, pal_colour(pal_current, 64),
         60 + 64 * (18 + 80 + 10) + 42},
        {"in, lines 1-3, zone 1", 0x001DE4, 0x202F, 1, 0x0866, true,
         pal_colour(pal_alt_current, 64), 60 + 48 * 108 + 26 + 60 + 48 * 108 + 16},
        {"in, one colour", 0x001DE4, 0x0A00, 0, 0x0866, false, pal_colour(pal_current, 6),
         60 + 108 + 42},
        {"in from white, zone 1", 0x001F0A, 0x003F, 1, 0x0466, true,
         pal_colour(pal_alt_current, 64), 60 + 64 * (18 + 90 + 10) + 26 + 60 + 64 * 118 + 16},
        {"out, lines 1-3, zone 0", 0x001E72, 0x202F, 0, 0x0664, true,
         pal_colour(pal_alt_current, 64), 44 + 48 * (18 + 68 + 10) + 44 + 48 * 96 + 16},
        {"out to white, zone 3", 0x001F9C, 0x003F, 3, 0x0668, true, pal_colour(pal_alt_current, 64),
         44 + 64 * (18 + 84 + 10) + 44 + 64 * 112 + 16},
    };
    for (const Case& c : cases) {
        reset();
        set_ram16(fade_start, c.range);
        set_ram8(zone, c.zone);
        for (u32 b : {pal_current, pal_alt_current}) set_palette(b, filled(0x0666));
        const bool white_in = c.entry == 0x001F0A;
        for (u32 b : {pal_target, pal_alt_target}) set_palette(b, filled(white_in ? 0 : 0x0EEE));
        m68k.d[0] = 0xFFFFFFFF;
        EXPECT_EQ(cycles_of(c.entry), c.cycles) << c.name;
        const u32 first = (c.range >> 8) / 2, count = (c.range & 0xFF) + 1u;
        for (u32 b : {pal_current, pal_alt_current})
            for (u32 n = 0; n < 64; ++n) {
                const bool in_range = n >= first && n < first + count;
                const bool stepped = in_range && (b == pal_current || c.alt);
                ASSERT_EQ(colour(b, n), stepped ? c.stepped : 0x0666)
                    << c.name << " buffer " << std::hex << b << std::dec << " colour " << n;
            }
        EXPECT_EQ(m68k.d[0], 0x0000FFFFu) << c.name;
        EXPECT_EQ(m68k.a[0], 0xFFFF0000u | c.end_a0) << c.name;
        if (c.entry == 0x001DE4 || white_in) {   // the target buffer's pair: $80 on, or back
            const u32 end_a1 = c.alt ? c.end_a0 - pal_buffer_size : c.end_a0 + pal_buffer_size;
            EXPECT_EQ(m68k.a[1], 0xFFFF0000u | end_a1) << c.name;
        }
        EXPECT_EQ(ram16(fade_start), c.range) << c.name;
    }
}

// ---- Full fades ---------------------------------------------------------------------------------

// A colour as levels of its three channels.
struct Levels {
    int r, g, b;
};
Levels levels(u16 c) {
    return {c >> 1 & 7, c >> 5 & 7, c >> 9 & 7};
}
u16 word(Levels l) {
    return static_cast<u16>(l.r << 1 | l.g << 5 | l.b << 9);
}

// After k steps from `start` toward `goal`, one level a step, channels in `order`
// (0 red, 1 green, 2 blue) each brought all the way before the next moves.
u16 after_steps(u16 start, u16 goal, int k, const int (&order)[3]) {
    Levels s = levels(start);
    const Levels g = levels(goal);
    int* ch[3] = {&s.r, &s.g, &s.b};
    const int gv[3] = {g.r, g.g, g.b};
    for (int o : order) {
        while (k > 0 && *ch[o] != gv[o]) {
            *ch[o] += *ch[o] < gv[o] ? 1 : -1;
            --k;
        }
    }
    return word(s);
}
constexpr int blue_first[3] = {2, 1, 0};
constexpr int red_first[3] = {0, 1, 2};

// Colours of every brightness: colour n has the levels of n (red), n / 8 (green) and
// 7 - n % 8 (blue), so targets and starts cover 0-7 on each channel.
u16 varied(u32 n) {
    return word(
        {static_cast<int>(n % 8), static_cast<int>(n / 8 % 8), static_cast<int>(7 - n % 8)});
}

struct FullFade {
    const char* name;
    u32 entry;
    u16 preset;   // what pal_current's range holds before the first pass, 0xFFFF none
    std::function<u16(u32 n, int k)> shown;   // colour n after k steps
};

// The four full fades, frame by frame: 22 V-interrupts, each requested with vbl $12
// while D4 counts 21 down to 0; the frame after k steps shows the model's colours;
// the range word is $003F and D4.w $FFFF at the end; zone 0 keeps pal_alt_current out
// of the fade-ins and in the fade-outs.
TEST_F(Palettes, FullFadesFrameByFrame) {
    const FullFade fades[] = {
        {"in from black", 0x001DAC, 0x0000,
         [](u32 n, int k) { return after_steps(0, varied(n), k, blue_first); }},
        {"out to black", 0x001E52, 0xFFFF,
         [](u32 n, int k) { return after_steps(varied(n), 0, k, red_first); }},
        {"in from white", 0x001ED0, 0x0EEE,
         [](u32 n, int k) { return after_steps(0x0EEE, varied(n), k, blue_first); }},
        {"out to white", 0x001F7C, 0xFFFF,
         [](u32 n, int k) { return after_steps(varied(n), 0x0EEE, k, red_first); }},
    };
    for (const FullFade& f : fades) {
        reset();
        set_ram16(fade_start, 0x1234);   // replaced by $003F
        const bool fade_in = f.preset != 0xFFFF;
        for (u32 n = 0; n < 64; ++n) {
            set_colour(pal_current, n, fade_in ? 0x0A0A : varied(n));
            set_colour(pal_alt_current, n, fade_in ? 0x0A0A : varied(n));
            set_colour(pal_target, n, varied(n));
            set_colour(pal_alt_target, n, varied(n));
        }
        m68k.d[4] = 0xCAFE0000;
        run_on_fiber(f.entry, 40);
        ASSERT_EQ(shots.size(), 22u) << f.name;
        for (int k = 0; k < 22; ++k) {
            const Shot& s = shots[k];
            EXPECT_EQ(s.vbl, vbl_fade) << f.name << " frame " << k;
            EXPECT_EQ(s.d4, 21 - k) << f.name << " frame " << k;
            for (u32 n = 0; n < 64; ++n) {
                ASSERT_EQ(s.current[n], f.shown(n, k))
                    << f.name << " frame " << k << " colour " << n;
                ASSERT_EQ(s.alt_current[n], fade_in ? 0x0A0A : f.shown(n, k))
                    << f.name << " alt, frame " << k << " colour " << n;
            }
        }
        for (u32 n = 0; n < 64; ++n)
            ASSERT_EQ(colour(pal_current, n), f.shown(n, 22)) << f.name << " colour " << n;
        EXPECT_EQ(palette(pal_current), shots[21].current) << f.name << ": pass 22 changed it";
        EXPECT_EQ(ram16(fade_start), fade_range_all) << f.name;
        EXPECT_EQ(fiber_regs.d[4], 0xCAFEFFFFu) << f.name;
        EXPECT_EQ(fiber_regs.d[0], 0x0000FFFFu) << f.name;
    }
}

// The canonical in-from-black figures: with every target $0EEE the whole range is
// $0E00 after 7 passes, $0EE0 after 14 and $0EEE after 21.
TEST_F(Palettes, FadeInFromBlackToWhiteTargets) {
    set_palette(pal_target, filled(0x0EEE));
    set_palette(pal_current, filled(0x0444));
    run_on_fiber(0x001DAC, 40);
    ASSERT_EQ(shots.size(), 22u);
    EXPECT_EQ(shots[0].current, filled(0x0000));
    EXPECT_EQ(shots[7].current, filled(0x0E00));
    EXPECT_EQ(shots[14].current, filled(0x0EE0));
    EXPECT_EQ(shots[21].current, filled(0x0EEE));
}

// The level's fade-in: range $202F in zone 1. Colours 0-15 are neither cleared nor
// stepped; pal_alt_current is stepped from what it held, not from black; the range
// word stays.
TEST_F(Palettes, FadeInRangeLinesOneToThreeInZoneOne) {
    set_ram16(fade_start, fade_range_lines_1_3);
    set_ram8(zone, 1);
    set_palette(pal_current, filled(0x0444));
    set_palette(pal_alt_current, filled(0x0444));
    set_palette(pal_target, filled(0x0EEE));
    set_palette(pal_alt_target, filled(0x0EEE));
    run_on_fiber(0x001DB2, 40);
    ASSERT_EQ(shots.size(), 22u);
    for (u32 n = 0; n < 64; ++n) {
        const bool range = n >= 16;
        EXPECT_EQ(shots[0].current[n], range ? 0x0000 : 0x0444) << n;
        EXPECT_EQ(shots[1].alt_current[n], range ? 0x0644 : 0x0444) << n;
        EXPECT_EQ(shots[5].alt_current[n], range ? 0x0E44 : 0x0444) << n;
        EXPECT_EQ(shots[6].alt_current[n], range ? 0x0E64 : 0x0444) << n;
        EXPECT_EQ(colour(pal_current, n), range ? 0x0EEE : 0x0444) << n;
        EXPECT_EQ(colour(pal_alt_current, n), range ? 0x0EEE : 0x0444) << n;
    }
    EXPECT_EQ(ram16(fade_start), fade_range_lines_1_3);
}

// A full fade's cycles: the set-up, 22 passes of request, wait, step and cue step, and
// the return (the wait returns at once inside interrupt service and charges nothing).
TEST_F(Palettes, FullFadeCycles) {
    glue.in_service = 1;
    const u32 plc_run_cycles = cycles_of(0x0015EC);   // an empty cue queue
    // All colours black: every colour routine takes its skip path (42 cycles).
    const u32 step = 44 + 64 * (18 + 42 + 10) + 44 + 64 * (18 + 42 + 10) + 16;
    const u32 pass = 16 + 18 + 18 + step + 18 + plc_run_cycles + 10;
    EXPECT_EQ(cycles_of(0x001E52), 16 + 8 + 22 * pass + 16);
}

}   // namespace
