// The VDP line renderer, against colour-index lines worked out by hand.
#include "vdp_fixtures.h"
#include "vdp_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

using vdp_fixtures::backdrop;
using vdp_fixtures::repeat;
using vdp_fixtures::runs;
using vdp_fixtures::Scene;
using Line = std::vector<std::uint8_t>;

// Tiles 1-15: solid colour 1-15. Tile 16: rows 0-3 colour 1, rows 4-7 colour 2.
// Tile 17: row 0 "12345678", rows 1-6 "11111111", row 7 "ABCDEF00".
// Tile 18: every row "12345678".
void standard_tiles(Scene& s) {
    for (int c = 1; c < 16; ++c) s.solid_tile(static_cast<std::uint32_t>(c), c);
    s.tile(16, {"11111111", "11111111", "11111111", "11111111", "22222222", "22222222", "22222222",
                "22222222"});
    s.tile(17, {"12345678", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111",
                "ABCDEF00"});
    s.tile(18, std::vector<std::string>(8, "12345678"));
}

Line ramp(const char* digits) {
    Line out;
    for (const char* p = digits; *p; ++p)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(1, *p), nullptr, 16)));
    return out;
}

Line concat(std::initializer_list<Line> parts) {
    Line out;
    for (const Line& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(VdpRender, BackdropOnly) {
    Scene s;
    EXPECT_EQ(s.render(0), runs({{320, backdrop}}));
    Scene s32(false);
    EXPECT_EQ(s32.render(100), runs({{256, backdrop}}));
}

TEST(VdpRender, DisplayOffShowsBackdropAndLeavesSpriteFlags) {
    Scene s;
    standard_tiles(s);
    s.fill_plane_a_row(0, Scene::entry(1));
    s.sprite(0, 0, 0, 1, 1, 1, Scene::entry(2));
    s.sprite(1, 0, 4, 1, 1, 0, Scene::entry(3));
    s.v->regs[1] = 0x04;
    EXPECT_EQ(s.render(0), runs({{320, backdrop}}));
    EXPECT_EQ(s.v->sprite_collision, 0);
    EXPECT_EQ(s.v->sprite_overflow, 0);

    vdp_set_extra_width(16);
    vdp_set_min_width(400);
    vdp_set_black_bars(1);
    EXPECT_EQ(s.render(0), runs({{24, 192}, {352, backdrop}, {24, 192}}));
    vdp_set_black_bars(0);
    EXPECT_EQ(s.render(0), runs({{400, backdrop}}));

    s.v->regs[1] = 0x44;   // the same scene with the display on collides
    s.render(0);
    EXPECT_EQ(s.v->sprite_collision, 1);
}

// One 8-pixel column where a sprite, plane A and plane B may overlap.
TEST(VdpRender, PriorityOrder) {
    enum Layer { none, low, high, high_clear };
    struct Case {
        const char* name;
        Layer sprite, a, b;
        int expected;
    };
    constexpr int S = 3, A = 16 + 1, B = 32 + 2;
    const Case cases[] = {
        {"backdrop", none, none, none, backdrop},
        {"plane B", none, none, low, B},
        {"A over B", none, low, low, A},
        {"sprite over A and B", low, low, low, S},
        {"high B over low sprite and A", low, low, high, B},
        {"high A over high B", low, high, high, A},
        {"high sprite over everything", high, high, high, S},
        {"high B over low sprite", low, none, high, B},
        {"high A over low sprite", low, high, none, A},
        {"low sprite over low B", low, none, low, S},
        {"transparent high A does not count", low, high_clear, low, S},
        {"transparent high A shows low B", none, high_clear, low, B},
        {"high sprite over high B", high, none, high, S},
    };
    for (const Case& c : cases) {
        Scene s;
        standard_tiles(s);
        if (c.a != none) s.plane_a(0, 0, Scene::entry(c.a == high_clear ? 0 : 1, 1, c.a != low));
        if (c.b != none) s.plane_b(0, 0, Scene::entry(2, 2, c.b == high));
        if (c.sprite != none) s.sprite(0, 0, 0, 1, 1, 0, Scene::entry(3, 0, c.sprite == high));
        EXPECT_EQ(s.render(0), runs({{8, c.expected}, {312, backdrop}})) << c.name;
    }
}

TEST(VdpRender, PatternPixelsAndFlips) {
    Scene s;
    standard_tiles(s);
    s.plane_a(0, 0, Scene::entry(17, 1));
    s.plane_a(1, 0, Scene::entry(17, 1, false, true));
    s.plane_a(2, 0, Scene::entry(17, 1, false, false, true));
    s.plane_a(3, 0, Scene::entry(17, 1, false, true, true));
    const Line expected = concat({
        {17, 18, 19, 20, 21, 22, 23, 24},               // row 0, palette 1
        {24, 23, 22, 21, 20, 19, 18, 17},               // mirrored
        {26, 27, 28, 29, 30, 31, backdrop, backdrop},   // row 7 (vertical flip)
        {backdrop, backdrop, 31, 30, 29, 28, 27, 26},   // both flips
        runs({{288, backdrop}}),
    });
    EXPECT_EQ(s.render(0), expected);
    // Line 7 reads row 7 unflipped and row 0 flipped.
    EXPECT_EQ(s.render(7)[16], 17);
    EXPECT_EQ(s.render(7)[0], 26);
}

TEST(VdpRender, HorizontalScrollModes) {
    struct Case {
        const char* name;
        std::uint8_t mode;
        int line;
        const char* pattern;   // the first 8 pixels of the line
    };
    // Entry 0 scrolls plane A by 0, entry 8 by 2, entry 13 by 5, every other entry by 7.
    const Case cases[] = {
        {"full screen", 0, 13, "12345678"},
        {"per cell uses the cell's first line", 2, 13, "78123456"},
        {"per cell, first cell", 2, 7, "12345678"},
        {"per line", 3, 13, "45678123"},
        {"per line, line 8", 3, 8, "78123456"},
        {"mode 1 behaves as per line", 1, 13, "45678123"},
    };
    for (const Case& c : cases) {
        Scene s;
        standard_tiles(s);
        for (int r = 0; r < 32; ++r) s.fill_plane_a_row(r, Scene::entry(18));
        for (int e = 0; e < 16; ++e) s.hscroll(e, e == 0 ? 0 : e == 8 ? 2 : e == 13 ? 5 : 7, 0);
        s.v->regs[11] = c.mode;
        EXPECT_EQ(s.render(c.line), repeat(ramp(c.pattern), 320)) << c.name;
    }
}

TEST(VdpRender, PlaneBScrollAndTenBitMask) {
    Scene s;
    standard_tiles(s);
    s.fill_plane_b_row(0, Scene::entry(18));
    s.hscroll(0, 0, 0xFC03);   // only the low 10 bits count: 3
    EXPECT_EQ(s.render(0), repeat(ramp("67812345"), 320));
    // Plane x wraps at the plane width: a scroll of 512 + 3 on a 64-cell plane is 3.
    s.hscroll(0, 0, 0x0203);
    EXPECT_EQ(s.render(0), repeat(ramp("67812345"), 320));
}

TEST(VdpRender, PlaneSizes) {
    struct Case {
        const char* name;
        std::uint8_t reg16;
        std::uint16_t vscroll;
        int line;
        Line expected;
    };
    // Plane A: cell 0 of row 0 colour 1, the word 31 cells in colour 2, the word 32
    // cells in colour 3 and the word 32 x 64 cells in colour 4.
    const Case cases[] = {
        {"0x02 is 32 x 32: wraps at 256", 0x02, 0, 0,
         runs({{8, 1}, {240, backdrop}, {8, 2}, {8, 1}, {56, backdrop}})},
        {"0x02: the next row starts 32 cells on", 0x02, 0, 8,
         runs({{8, 3}, {248, backdrop}, {8, 3}, {56, backdrop}})},
        {"0x01 is 64 x 32", 0x01, 256, 0,
         runs({{8, 1}, {240, backdrop}, {8, 2}, {8, 3}, {56, backdrop}})},
        {"0x11 is 64 x 64: row 32 exists", 0x11, 256, 0, runs({{8, 4}, {312, backdrop}})},
        {"0x00 is 32 x 32: vertical wrap", 0x00, 256, 8,
         runs({{8, 3}, {248, backdrop}, {8, 3}, {56, backdrop}})},
    };
    for (const Case& c : cases) {
        Scene s;
        standard_tiles(s);
        s.word(vdp_fixtures::plane_a_base, Scene::entry(1));
        s.word(vdp_fixtures::plane_a_base + 2 * 31, Scene::entry(2));
        s.word(vdp_fixtures::plane_a_base + 2 * 32, Scene::entry(3));
        s.word(vdp_fixtures::plane_a_base + 2 * 32 * 64, Scene::entry(4));
        s.v->regs[16] = c.reg16;
        s.v->vsram[0] = c.vscroll;
        EXPECT_EQ(s.render(c.line), c.expected) << c.name;
    }
}

TEST(VdpRender, VerticalScroll) {
    Scene s;
    standard_tiles(s);
    for (int r = 0; r < 32; ++r)
        s.fill_plane_a_row(r, Scene::entry(static_cast<std::uint16_t>(r % 15 + 1)));
    s.v->vsram[0] = 8;
    EXPECT_EQ(s.render(0), runs({{320, 2}}));
    s.v->vsram[0] = 3;
    EXPECT_EQ(s.render(4), runs({{320, 1}}));
    EXPECT_EQ(s.render(5), runs({{320, 2}}));
    s.v->vsram[0] = 250;   // 250 + 10 wraps the 256-line plane to line 4
    EXPECT_EQ(s.render(10), runs({{320, 1}}));
}

TEST(VdpRender, VerticalScrollByTwoCellColumns) {
    Scene s;
    standard_tiles(s);
    for (int r = 0; r < 32; ++r)
        s.fill_plane_a_row(r, Scene::entry(static_cast<std::uint16_t>(r % 15 + 1)));
    s.v->regs[11] = 0x04;
    for (int c = 0; c < 20; ++c) s.v->vsram[2 * c] = static_cast<std::uint16_t>(8 * c);
    Line expected;
    for (int c = 0; c < 20; ++c) {
        Line col = runs({{16, c % 15 + 1}});
        expected.insert(expected.end(), col.begin(), col.end());
    }
    EXPECT_EQ(s.render(0), expected);

    // Widened columns repeat the first and last column's scroll.
    vdp_set_extra_width(16);
    Line widened = concat({runs({{16, 1}}), expected, runs({{16, 19 % 15 + 1}})});
    EXPECT_EQ(s.render(0), widened);
    vdp_set_extra_width(0);

    // Plane B takes the odd words.
    for (int r = 0; r < 32; ++r) {
        s.fill_plane_a_row(r, 0);
        s.fill_plane_b_row(r, Scene::entry(static_cast<std::uint16_t>(r % 15 + 1)));
    }
    for (int c = 0; c < 20; ++c) {
        s.v->vsram[2 * c] = 0;
        s.v->vsram[2 * c + 1] = static_cast<std::uint16_t>(8 * (19 - c));
    }
    expected.clear();
    for (int c = 0; c < 20; ++c) {
        Line col = runs({{16, (19 - c) % 15 + 1}});
        expected.insert(expected.end(), col.begin(), col.end());
    }
    EXPECT_EQ(s.render(0), expected);
}

TEST(VdpRender, Window) {
    struct Case {
        const char* name;
        std::uint8_t reg17, reg18;
        int extra;
        int line;
        Line expected;
    };
    // Plane A is solid colour 1 (scrolled, which the window ignores); the window shows
    // the ramp 1-8 from its own cell grid.
    const Line win320 = repeat(ramp("12345678"), 320);
    const Line right_of_80 = concat({runs({{80, 1}}), repeat(ramp("12345678"), 240)});
    const Line left_of_80 = concat({repeat(ramp("12345678"), 80), runs({{240, 1}})});
    const Case cases[] = {
        {"no window", 0x00, 0x00, 0, 40, runs({{320, 1}})},
        {"right of 80", 0x85, 0x00, 0, 40, right_of_80},
        {"top 24 lines: inside", 0x85, 0x03, 0, 23, win320},
        {"top 24 lines: below", 0x85, 0x03, 0, 24, right_of_80},
        {"left of 80", 0x05, 0x00, 0, 100, left_of_80},
        {"below line 24: above", 0x05, 0x83, 0, 23, left_of_80},
        {"below line 24: inside", 0x05, 0x83, 0, 24, win320},
        {"whole screen", 0x00, 0x80, 0, 0, win320},
        {"widened columns never show it", 0x85, 0x00, 16, 40,
         concat({runs({{96, 1}}), repeat(ramp("12345678"), 240), runs({{16, 1}})})},
        {"widened, full-height window", 0x00, 0x80, 16, 40,
         concat({runs({{16, 1}}), win320, runs({{16, 1}})})},
    };
    for (const Case& c : cases) {
        Scene s;
        standard_tiles(s);
        for (int r = 0; r < 32; ++r) {
            s.fill_plane_a_row(r, Scene::entry(1));
            for (int col = 0; col < 64; ++col) s.window(col, r, Scene::entry(18));
        }
        s.hscroll(0, 4, 0);
        s.v->vsram[0] = 8;
        s.v->regs[17] = c.reg17;
        s.v->regs[18] = c.reg18;
        vdp_set_extra_width(c.extra);
        EXPECT_EQ(s.render(c.line), c.expected) << c.name;
    }
    vdp_set_extra_width(0);
}

TEST(VdpRender, WindowPriorityReplacesPlaneA) {
    Scene s;
    standard_tiles(s);
    s.plane_a(0, 0, Scene::entry(1, 1, true));   // hidden by the window
    s.plane_b(0, 0, Scene::entry(2, 2, true));
    s.plane_b(1, 0, Scene::entry(2, 2, true));
    s.window(0, 0, Scene::entry(3, 0, false));   // low: below high plane B
    s.window(1, 0, Scene::entry(3, 0, true));    // high: over high plane B
    s.v->regs[18] = 0x80;
    EXPECT_EQ(s.render(0), runs({{8, 34}, {8, 3}, {304, backdrop}}));
}

// Register 3 bit 0 selects the window table only in 32-cell mode.
TEST(VdpRender, WindowBaseBitZero) {
    for (bool forty : {true, false}) {
        Scene s(forty);
        standard_tiles(s);
        s.v->regs[3] = 0x2D;
        s.v->regs[18] = 0x80;
        s.word(0xB000, Scene::entry(3));
        s.word(0xB400, Scene::entry(2));
        EXPECT_EQ(s.render(0)[0], forty ? 3 : 2) << (forty ? "40-cell" : "32-cell");
    }
}

TEST(VdpRender, SpriteCellsAndFlips) {
    Scene s;
    standard_tiles(s);
    // A 2 x 2 sprite: cells run down each column first (tiles 1, 2 left; 3, 4 right).
    s.sprite(0, 5, 10, 2, 2, 1, Scene::entry(1, 1));
    s.sprite(1, 40, 10, 2, 2, 2, Scene::entry(1, 1, false, true));
    s.sprite(2, 60, 10, 2, 2, 3, Scene::entry(1, 1, false, false, true));
    s.sprite(3, 80, 10, 1, 1, 0, Scene::entry(16, 0, false, false, true));
    EXPECT_EQ(s.render(5), runs({{10, backdrop}, {8, 17}, {8, 19}, {294, backdrop}}));
    EXPECT_EQ(s.render(13), runs({{10, backdrop}, {8, 18}, {8, 20}, {294, backdrop}}));
    EXPECT_EQ(s.render(21), runs({{320, backdrop}}));
    EXPECT_EQ(s.render(40), runs({{10, backdrop}, {8, 19}, {8, 17}, {294, backdrop}}));
    EXPECT_EQ(s.render(60), runs({{10, backdrop}, {8, 18}, {8, 20}, {294, backdrop}}));
    EXPECT_EQ(s.render(80), runs({{10, backdrop}, {8, 2}, {302, backdrop}}));   // row 7
    EXPECT_EQ(s.render(87), runs({{10, backdrop}, {8, 1}, {302, backdrop}}));   // row 0
    EXPECT_EQ(s.v->sprite_collision, 0);
    EXPECT_EQ(s.v->sprite_overflow, 0);
}

TEST(VdpRender, SpritesPartlyOffScreen) {
    Scene s;
    standard_tiles(s);
    s.sprite(0, 0, -4, 1, 1, 1, Scene::entry(1));
    s.sprite(1, 0, 316, 1, 1, 0, Scene::entry(2));
    EXPECT_EQ(s.render(0), runs({{4, 1}, {312, backdrop}, {4, 2}}));
}

// N sprites of one cell on line 0, side by side, linked in order.
void sprite_row(Scene& s, int count, int width_cells = 1, std::uint16_t pattern = 1, int step = 8) {
    for (int i = 0; i < count; ++i)
        s.sprite(i, 0, step * i, width_cells, 1, i + 1 < count ? i + 1 : 0, pattern);
}

TEST(VdpRender, SpritesPerLineLimit) {
    struct Case {
        const char* name;
        bool forty;
        int count;
        int drawn;
        bool overflow;
    };
    const Case cases[] = {
        {"20 in 40-cell", true, 20, 20, false},
        {"21st in 40-cell", true, 21, 20, true},
        {"16 in 32-cell", false, 16, 16, false},
        {"17th in 32-cell", false, 17, 16, true},
    };
    for (const Case& c : cases) {
        Scene s(c.forty);
        standard_tiles(s);
        sprite_row(s, c.count);
        const int width = c.forty ? 320 : 256;
        EXPECT_EQ(s.render(0), runs({{8 * c.drawn, 1}, {width - 8 * c.drawn, backdrop}})) << c.name;
        EXPECT_EQ(s.v->sprite_overflow, c.overflow ? 1 : 0) << c.name;
        EXPECT_EQ(s.v->sprite_collision, 0) << c.name;
        // Line 8 has no sprites: nothing drawn, the flag stays as it was.
        EXPECT_EQ(s.render(8), runs({{width, backdrop}})) << c.name;
        EXPECT_EQ(s.v->sprite_overflow, c.overflow ? 1 : 0) << c.name;
    }
}

TEST(VdpRender, SpriteDotBudget) {
    // 4-cell sprites whose first cell alone is opaque (tiles 20-23: colour 1, then clear),
    // 8 pixels apart: each costs 32 dots of the 320-dot budget.
    for (int count : {9, 10, 11}) {
        Scene s;
        standard_tiles(s);
        s.solid_tile(20, 1);
        for (std::uint32_t t = 21; t < 24; ++t) s.solid_tile(t, 0);
        sprite_row(s, count, 4, 20);
        const int drawn = count < 10 ? count : 10;   // the 10th exhausts it and is drawn
        EXPECT_EQ(s.render(0), runs({{8 * drawn, 1}, {320 - 8 * drawn, backdrop}})) << count;
        EXPECT_EQ(s.v->sprite_overflow, count >= 10 ? 1 : 0) << count;
    }
    // The budget is the output width: widened lines have more dots.
    Scene s;
    standard_tiles(s);
    s.solid_tile(20, 1);
    for (std::uint32_t t = 21; t < 24; ++t) s.solid_tile(t, 0);
    sprite_row(s, 11, 4, 20);
    vdp_set_extra_width(16);   // 352 dots: all 11 fit, the 11th exhausts the budget
    EXPECT_EQ(s.render(0), runs({{16, backdrop}, {88, 1}, {248, backdrop}}));
    EXPECT_EQ(s.v->sprite_overflow, 1);
    vdp_set_extra_width(0);
}

TEST(VdpRender, SpriteLinkChain) {
    Scene s;
    standard_tiles(s);
    s.sprite(0, 0, 0, 1, 1, 2, Scene::entry(1));
    s.sprite(1, 0, 100, 1, 1, 3, Scene::entry(5));   // never reached
    s.sprite(2, 0, 4, 1, 1, 0, Scene::entry(2));     // behind sprite 0 where they overlap
    s.sprite(3, 0, 200, 1, 1, 0, Scene::entry(6));   // after link 0: not reached
    EXPECT_EQ(s.render(0), runs({{8, 1}, {4, 2}, {308, backdrop}}));
    EXPECT_EQ(s.v->sprite_collision, 1);
}

TEST(VdpRender, SpriteVisitLimit) {
    // A chain 0 -> 1 -> ... -> 80; only the last entry (or entry 79) is on line 0.
    for (int on_line : {79, 80}) {
        Scene s;
        standard_tiles(s);
        s.v->regs[5] = 0x50;   // the table at 0xA000, where 81 entries fit
        for (int i = 0; i <= 80; ++i) {
            const std::uint32_t a = 0xA000 + 8 * static_cast<std::uint32_t>(i);
            s.word(a, static_cast<std::uint16_t>(i == on_line ? 128 : 0));
            s.v->vram[a + 2] = 0;
            s.v->vram[a + 3] = static_cast<std::uint8_t>(i + 1);
            s.word(a + 4, 1);
            s.word(a + 6, 128 + 40);
        }
        Line out = s.render(0);
        EXPECT_EQ(out[40], on_line == 79 ? 1 : backdrop) << on_line;
    }
    // A loop in the links ends after 80 visits.
    Scene s;
    standard_tiles(s);
    s.sprite(0, 0, 0, 1, 1, 1, Scene::entry(1));
    s.sprite(1, 50, 0, 1, 1, 1, Scene::entry(2));
    EXPECT_EQ(s.render(0), runs({{8, 1}, {312, backdrop}}));
}

TEST(VdpRender, SpriteMasking) {
    struct Case {
        const char* name;
        int masking_index;   // entry with horizontal position 0
        Line expected;
    };
    const Case cases[] = {
        // First on the line: drawn (off screen) and masks nothing.
        {"first on the line", 0,
         runs({{8, backdrop}, {8, 2}, {8, backdrop}, {8, 3}, {288, backdrop}})},
        // Second: it and every later sprite on the line vanish.
        {"second on the line", 1, runs({{8, 1}, {312, backdrop}})},
    };
    for (const Case& c : cases) {
        Scene s;
        standard_tiles(s);
        s.sprite(0, 0, 0, 1, 1, 1, Scene::entry(1));
        s.sprite(1, 0, 8, 1, 1, 2, Scene::entry(2));
        s.sprite(2, 0, 24, 1, 1, 0, Scene::entry(3));
        s.sprite_raw_x(c.masking_index, 0);
        EXPECT_EQ(s.render(0), c.expected) << c.name;
        EXPECT_EQ(s.v->sprite_overflow, 0) << c.name;
    }
    // A masking entry that is not on the line does nothing.
    Scene s;
    standard_tiles(s);
    s.sprite(0, 0, 0, 1, 1, 1, Scene::entry(1));
    s.sprite(1, 50, 8, 1, 1, 2, Scene::entry(2));
    s.sprite(2, 0, 24, 1, 1, 0, Scene::entry(3));
    s.sprite_raw_x(1, 0);
    EXPECT_EQ(s.render(0), runs({{8, 1}, {16, backdrop}, {8, 3}, {288, backdrop}}));
}

TEST(VdpRender, ShadowHighlight) {
    enum Op { no_op, highlight_op, shadow_op, both_ops };
    struct Case {
        const char* name;
        int a;        // 0 none, 1 low, 2 high (plane A, colour 1 of palette 1)
        int b;        // likewise for plane B (colour 2 of palette 2)
        int sprite;   // 0 none, 1 low, 2 high (colour 3 of palette 0)
        Op op;
        int expected;
    };
    const Case cases[] = {
        {"backdrop is shadowed", 0, 0, 0, no_op, backdrop + 64},
        {"low plane pixel is shadowed", 1, 0, 0, no_op, 17 + 64},
        {"high plane A pixel is normal", 2, 0, 0, no_op, 17},
        {"high plane B in front of low plane A", 1, 2, 0, no_op, 34},
        {"low sprite over low plane is shadowed", 1, 0, 1, no_op, 3 + 64},
        {"high sprite is normal", 1, 0, 2, no_op, 3},
        {"low sprite under high plane A", 2, 0, 1, no_op, 17},
        {"highlight operator on low plane: normal", 1, 0, 0, highlight_op, 17},
        {"highlight operator on high plane: highlighted", 2, 0, 0, highlight_op, 17 + 128},
        {"highlight operator on backdrop: normal", 0, 0, 0, highlight_op, backdrop},
        {"shadow operator on high plane: shadowed", 2, 0, 0, shadow_op, 17 + 64},
        {"shadow operator on low plane: shadowed once", 1, 0, 0, shadow_op, 17 + 64},
        {"both operators on high plane: normal", 2, 0, 0, both_ops, 17},
        {"both operators on low plane: normal", 1, 0, 0, both_ops, 17},
    };
    for (const Case& c : cases) {
        Scene s;
        standard_tiles(s);
        s.v->regs[12] = 0x89;
        if (c.a) s.plane_a(0, 0, Scene::entry(1, 1, c.a == 2));
        if (c.b) s.plane_b(0, 0, Scene::entry(2, 2, c.b == 2));
        int next = 0;
        auto add = [&](std::uint16_t attr) {
            // Entries chain 0 -> 1 -> 2; the last keeps link 0.
            if (next > 0)
                s.v->vram[vdp_fixtures::sprite_base + 8 * (next - 1) + 3] =
                    static_cast<std::uint8_t>(next);
            s.sprite(next, 0, 0, 1, 1, 0, attr);
            ++next;
        };
        if (c.op == shadow_op || c.op == both_ops) add(Scene::entry(15, 3));
        if (c.op == highlight_op || c.op == both_ops) add(Scene::entry(14, 3));
        if (c.sprite) add(Scene::entry(3, 0, c.sprite == 2));
        Line out = s.render(0);
        EXPECT_EQ(out[0], c.expected) << c.name;
        EXPECT_EQ(out[7], c.expected) << c.name;
        EXPECT_EQ(out[8], backdrop + 64) << c.name;
        EXPECT_EQ(s.v->sprite_collision, 0) << c.name;   // operators take no position
    }
}

TEST(VdpRender, OperatorColoursAreOrdinaryWithoutShadowHighlight) {
    Scene s;
    standard_tiles(s);
    s.sprite(0, 0, 0, 1, 1, 1, Scene::entry(14, 3));
    s.sprite(1, 0, 8, 1, 1, 0, Scene::entry(15, 3));
    EXPECT_EQ(s.render(0), runs({{8, 48 + 14}, {8, 48 + 15}, {304, backdrop}}));
}

TEST(VdpRender, OperatorOverSpriteCollides) {
    // An operator pixel landing on a taken position counts as a collision and is dropped.
    Scene s;
    standard_tiles(s);
    s.v->regs[12] = 0x89;
    s.sprite(0, 0, 0, 1, 1, 1, Scene::entry(3, 0, true));
    s.sprite(1, 0, 4, 1, 1, 0, Scene::entry(15, 3));
    EXPECT_EQ(s.render(0), runs({{8, 3}, {312, backdrop + 64}}));   // 8-11: shadow operator
    EXPECT_EQ(s.v->sprite_collision, 1);
}

TEST(VdpRender, WidescreenGeometry) {
    struct Case {
        const char* name;
        bool forty;
        int extra, min_width, bars;
        int width, margin, extra_used;
    };
    const Case cases[] = {
        {"40-cell, extra 200 clamps to 96", true, 200, 0, 0, 512, 0, 96},
        {"32-cell, extra 200 clamps to 128", false, 200, 0, 0, 512, 0, 128},
        {"negative extra is 0", true, -8, 0, 0, 320, 0, 0},
        {"min width 400", true, 0, 400, 0, 400, 40, 0},
        {"min width 400, black bars", true, 0, 400, 1, 400, 40, 0},
        {"extra 16 and min width 400", true, 16, 400, 1, 400, 24, 16},
        {"odd margin splits left-low", true, 0, 325, 1, 325, 2, 0},
        {"min width below the picture", false, 0, 100, 1, 256, 0, 0},
    };
    for (const Case& c : cases) {
        Scene s(c.forty);
        standard_tiles(s);
        // Plane A column k shows colour k % 15 + 1.
        for (int col = 0; col < 64; ++col)
            s.plane_a(col, 0, Scene::entry(static_cast<std::uint16_t>(col % 15 + 1)));
        vdp_set_extra_width(c.extra);
        vdp_set_min_width(c.min_width);
        vdp_set_black_bars(c.bars);
        EXPECT_EQ(vdp_output_width(s.v), c.width) << c.name;
        const Line out = s.render(0);
        ASSERT_EQ(static_cast<int>(out.size()), c.width) << c.name;
        const int native = c.forty ? 320 : 256;
        const int bar = c.bars ? 192 : backdrop;
        Line expected = runs({{c.margin, bar}});
        // x = -E .. N + E - 1 is plane x (x & 511): cell (x >> 3) & 63.
        for (int x = -c.extra_used; x < native + c.extra_used; ++x)
            expected.push_back(static_cast<std::uint8_t>(((x & 511) >> 3) % 15 + 1));
        Line right = runs({{c.width - static_cast<int>(expected.size()), bar}});
        expected.insert(expected.end(), right.begin(), right.end());
        EXPECT_EQ(out, expected) << c.name;
    }
    vdp_set_extra_width(0);
    vdp_set_min_width(0);
    vdp_set_black_bars(0);
}

TEST(VdpRender, SpritesInWidenedColumns) {
    Scene s;
    standard_tiles(s);
    vdp_set_extra_width(16);
    vdp_set_min_width(400);   // margin 24, native x = 0 at output 40
    s.sprite(0, 0, -16, 1, 1, 1, Scene::entry(1));
    s.sprite(1, 0, 330, 1, 1, 0, Scene::entry(2));
    EXPECT_EQ(s.render(0), runs({{24, backdrop}, {8, 1}, {338, backdrop}, {6, 2}, {24, backdrop}}));
    vdp_set_extra_width(0);
    vdp_set_min_width(0);
}

TEST(VdpRender, PlaneBDiagnostic) {
    Scene s;
    standard_tiles(s);
    s.fill_plane_b_row(0, Scene::entry(1));
    s.fill_plane_b_row(1, Scene::entry(1));
    s.v->regs[11] = 0x03;   // per-line scroll, ignored by plane B under the diagnostic
    s.hscroll(0, 0, 8);
    s.hscroll(5, 0, 100);
    vdp_set_plane_b_diagnostic(1);
    Line expected = runs({{8, 1}, {1, 1 + 64}, {311, 1}});
    EXPECT_EQ(s.render(5), expected);
    // The marker applies to whatever pixel is in front.
    s.plane_a(1, 0, Scene::entry(2, 1));
    expected = runs({{8, 1}, {1, 18 + 64}, {7, 18}, {304, 1}});   // plane A colour 2, palette 1
    EXPECT_EQ(s.render(5), expected);
    vdp_set_plane_b_diagnostic(0);
    EXPECT_EQ(s.render(5)[8], 18);
    // Without the diagnostic line 5 uses its own entry: plane x 0 of B is at x 100.
    s.plane_a(1, 0, 0);
    EXPECT_EQ(s.render(5), runs({{320, 1}}));
}

TEST(VdpRender, PlaneBDiagnosticMarksHighlightedPixels) {
    Scene s;
    standard_tiles(s);
    s.v->regs[12] = 0x89;
    s.fill_plane_b_row(0, Scene::entry(1, 0, true));
    s.sprite(0, 0, 0, 1, 1, 0, Scene::entry(14, 3));
    vdp_set_plane_b_diagnostic(1);
    // x = 0: highlighted (1 + 128) then marked: (129 & 0x3F) + 64 = 65.
    EXPECT_EQ(s.render(0), runs({{1, 65}, {7, 129}, {312, 1}}));
    vdp_set_plane_b_diagnostic(0);
}

TEST(VdpRender, Geometry) {
    Scene s;
    EXPECT_EQ(vdp_active_height(s.v), 224);
    EXPECT_EQ(vdp_frame_height(s.v), 224);
    EXPECT_FALSE(vdp_is_interlace_double(s.v));
    s.v->regs[1] |= 0x08;
    EXPECT_EQ(vdp_active_height(s.v), 240);
    EXPECT_EQ(vdp_frame_height(s.v), 240);
    s.v->regs[12] = 0x87;
    EXPECT_TRUE(vdp_is_interlace_double(s.v));
    EXPECT_EQ(vdp_frame_height(s.v), 480);
    s.v->regs[1] &= ~0x08;
    EXPECT_EQ(vdp_frame_height(s.v), 448);
    s.v->regs[12] = 0x83;   // interlace mode 1 is not double resolution
    EXPECT_FALSE(vdp_is_interlace_double(s.v));
    EXPECT_EQ(vdp_output_width(s.v), 320);
    s.v->regs[12] = 0x00;
    EXPECT_EQ(vdp_output_width(s.v), 256);
}

TEST(VdpRender, InterlaceDoubleResolution) {
    Scene s;
    s.v->regs[12] = 0x87;
    // 64-byte patterns of 16 rows: tile 1 rows 0-7 colour 1, rows 8-15 colour 2;
    // tile 2 solid 3; tile 3 rows "12345678" for the sprite.
    std::vector<std::string> rows(16, "11111111");
    for (int r = 8; r < 16; ++r) rows[static_cast<std::size_t>(r)] = "22222222";
    s.tile(1, rows);
    s.solid_tile(2, 3, 16);
    s.tile(3, std::vector<std::string>(16, "12345678"));
    s.plane_a(0, 0, Scene::entry(1));
    s.plane_a(0, 1, Scene::entry(2));
    EXPECT_EQ(s.render(0)[0], 1);
    EXPECT_EQ(s.render(7)[0], 1);
    EXPECT_EQ(s.render(8)[0], 2);
    EXPECT_EQ(s.render(15)[0], 2);
    EXPECT_EQ(s.render(16)[0], 3);   // cells are 16 lines high
    EXPECT_EQ(s.render(32)[0], backdrop);
    // Vertical flip works over 16 rows.
    s.plane_a(0, 0, Scene::entry(1, 0, false, false, true));
    EXPECT_EQ(s.render(0)[0], 2);
    EXPECT_EQ(s.render(15)[0], 1);

    // Sprites count vertical positions from 256 and are 16 lines per cell.
    s.sprite_raw_y(0, 256 + 20);
    s.sprite_raw_x(0, 128 + 40);
    s.v->vram[vdp_fixtures::sprite_base + 2] = 0;   // 1 x 1 cell
    s.word(vdp_fixtures::sprite_base + 4, 3);
    EXPECT_EQ(s.render(19)[40], backdrop);
    EXPECT_EQ(s.render(20)[40], 1);
    EXPECT_EQ(s.render(35)[47], 8);
    EXPECT_EQ(s.render(36)[40], backdrop);

    // The last line of the doubled frame renders; the window and horizontal scroll
    // count lines in halves.
    EXPECT_EQ(static_cast<int>(s.render(447).size()), 320);
    // Window rows are 16 output lines high: rows 0-2 cover lines 0-47.
    for (int r = 0; r < 3; ++r) s.window(0, r, Scene::entry(2));
    s.v->regs[18] = 0x03;   // 24 half-lines: output lines 0-47
    EXPECT_EQ(s.render(47)[0], 3);
    EXPECT_EQ(s.render(48)[0], backdrop);
    s.v->regs[18] = 0;
    s.plane_a(0, 0, Scene::entry(3));
    s.plane_a(1, 0, Scene::entry(3));
    s.v->regs[11] = 0x03;
    s.hscroll(3, 2, 0);   // half-line 3: output lines 6 and 7
    EXPECT_EQ(s.render(7)[2], 1);
    EXPECT_EQ(s.render(5)[2], 3);
}

}   // namespace

// ---------------------------------------------------------------------------------
// Differential test: vdp_render_line against the per-pixel reference renderer over
// random memories, registers and widescreen settings, several lines per state, with
// the sprite table sometimes rewritten between lines.

namespace {

struct Rng {
    std::uint32_t s;
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

// A sprite table at register 5's address: a chain of `count` entries, mostly linked in
// order, some jumps, some ending early or looping; positions around the picture, a few
// with the masking horizontal position 0.
void random_sprites(VdpState* v, Rng& rng, int frame_height, int top_offset) {
    const std::uint32_t table = static_cast<std::uint32_t>(v->regs[5]) * 512;
    const int count = 1 + rng.below(90);
    const bool narrow = rng.chance(40);   // one cell wide: the per-line limit before the budget
    // Tops spread over the picture, or crowded into a band of 16 lines.
    const int band = rng.chance(40) ? 16 : frame_height + 64;
    const int band_top = band == 16 ? rng.below(frame_height) - 8 : -32;
    for (int i = 0; i < 128; ++i) {
        const std::uint32_t a = table + 8 * static_cast<std::uint32_t>(i);
        auto put = [&](std::uint32_t off, std::uint32_t w) {
            v->vram[(a + off) & 0xFFFF] = static_cast<std::uint8_t>(w >> 8);
            v->vram[(a + off + 1) & 0xFFFF] = static_cast<std::uint8_t>(w);
        };
        const int top = rng.chance(90) ? band_top + rng.below(band) : rng.below(1024);
        put(0, static_cast<std::uint32_t>(top + top_offset) & 0x3FF);
        std::uint32_t link = static_cast<std::uint32_t>(i + 1);
        if (i + 1 >= count) link = rng.chance(80) ? 0 : static_cast<std::uint32_t>(rng.below(128));
        if (rng.chance(5)) link = static_cast<std::uint32_t>(rng.below(128));
        v->vram[(a + 2) & 0xFFFF] = static_cast<std::uint8_t>(rng.next() & (narrow ? 0xF3 : 0xFF));
        v->vram[(a + 3) & 0xFFFF] = static_cast<std::uint8_t>(link | (rng.next() & 0x80));
        put(4, rng.next() & 0xFFFF);
        const std::uint32_t hpos = rng.chance(3) ? 0 : 128 - 40 + rng.below(600);
        put(6, hpos | (rng.next() & 0xFC00));
    }
}

void random_state(VdpState* v, Rng& rng) {
    vdp_reset(v);
    for (auto& b : v->vram) b = static_cast<std::uint8_t>(rng.next() >> 24);
    // Many transparent pixels: clear about half of the pattern nibbles.
    if (rng.chance(70))
        for (auto& b : v->vram)
            if (rng.chance(40)) b &= rng.chance(50) ? 0x0F : 0xF0;
    for (auto& w : v->vsram) w = static_cast<std::uint16_t>(rng.next() & 0x3FF);
    for (auto& r : v->regs) r = static_cast<std::uint8_t>(rng.next());
    v->regs[1] = static_cast<std::uint8_t>((rng.chance(95) ? 0x40 : 0) | (rng.next() & 0xBF));
    v->regs[12] = static_cast<std::uint8_t>(rng.next() & 0x8F);
    if (rng.chance(30)) v->regs[12] |= 0x06;   // interlace double resolution
    if (rng.chance(50)) v->regs[12] |= 0x08;   // shadow/highlight
    if (rng.chance(70)) v->regs[18] &= 0x9F;   // window rows within the picture more often
    if (rng.chance(50)) v->regs[17] = 0, v->regs[18] = 0;
    const int frame_height = vdp_frame_height(v);
    random_sprites(v, rng, frame_height, vdp_is_interlace_double(v) ? 256 : 128);
}

// Random states, lines and widescreen settings, each line rendered and compared with the
// per-pixel reference.
void match_per_pixel_reference() {
    const int extras[] = {0, 0, 0, 1, 3, 7, 8, 13, 16, 32, 96, 128, 300};
    const int min_widths[] = {0, 0, 0, 255, 321, 400, 512, 700};
    auto real = std::make_unique<VdpState>();
    auto ref = std::make_unique<VdpState>();
    Rng rng{0x9E3779B9u};
    int lines_compared = 0;
    for (int state = 0; state < 400; ++state) {
        random_state(real.get(), rng);
        vdp_set_extra_width(extras[rng.below(std::size(extras))]);
        vdp_set_min_width(min_widths[rng.below(std::size(min_widths))]);
        vdp_set_black_bars(rng.chance(50));
        vdp_set_plane_b_diagnostic(rng.chance(15));
        const int height = vdp_frame_height(real.get());
        int line = rng.below(height);
        for (int n = 0; n < 24; ++n) {
            // Mostly consecutive lines as in a frame; now and then a jump, a change of
            // the sprite table or of registers between lines.
            if (rng.chance(10)) line = rng.below(height);
            if (rng.chance(8))
                random_sprites(real.get(), rng, height,
                               vdp_is_interlace_double(real.get()) ? 256 : 128);
            if (rng.chance(4)) {
                const std::uint32_t table = static_cast<std::uint32_t>(real->regs[5]) * 512;
                real->vram[(table + static_cast<std::uint32_t>(rng.below(1024))) & 0xFFFF] =
                    static_cast<std::uint8_t>(rng.next());
            }
            if (rng.chance(3)) real->regs[5] = static_cast<std::uint8_t>(rng.next());
            if (rng.chance(3)) real->regs[12] ^= 0x08;
            real->sprite_overflow = static_cast<std::uint8_t>(rng.chance(20));
            real->sprite_collision = static_cast<std::uint8_t>(rng.chance(20));
            std::memcpy(ref.get(), real.get(), sizeof(VdpState));
            std::uint8_t got[512], want[512];
            std::memset(got, 0xEE, sizeof got);
            std::memset(want, 0xEE, sizeof want);
            const int got_width = vdp_render_line(real.get(), line, got);
            const int want_width = vdp_reference::render_line(ref.get(), line, want);
            ASSERT_EQ(got_width, want_width) << "state " << state << " line " << line;
            ASSERT_EQ(Line(got, got + 512), Line(want, want + 512))
                << "state " << state << " line " << line;
            ASSERT_EQ(real->sprite_overflow, ref->sprite_overflow)
                << "state " << state << " line " << line;
            ASSERT_EQ(real->sprite_collision, ref->sprite_collision)
                << "state " << state << " line " << line;
            ++lines_compared;
            line = (line + 1) % height;
        }
    }
    EXPECT_EQ(lines_compared, 400 * 24);
    vdp_set_extra_width(0);
    vdp_set_min_width(0);
    vdp_set_black_bars(0);
    vdp_set_plane_b_diagnostic(0);
}

TEST(VdpRenderDifferential, MatchesPerPixelReference) {
    match_per_pixel_reference();
}

// The renderer picks its AVX2 kernels where the processor has them; the baseline
// kernels (what any other processor runs) are held to the reference as well.
TEST(VdpRenderDifferential, BaselineKernelsMatchPerPixelReference) {
    vdp_render_set_baseline(true);
    match_per_pixel_reference();
    vdp_render_set_baseline(false);
}

}   // namespace
