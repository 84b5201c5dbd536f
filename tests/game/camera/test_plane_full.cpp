// The full-plane draw and the layout load: rows from layer y - 16, 32 blocks each starting
// ws_extra_width pixels left of the layer; both planes; the layout rows cleared and
// filled from the act's layouts (act & 3), a wide foreground row under the background, and
// a tall layout cut off at the end of the cleared rows.
#include "camera/camera.h"
#include "camera_fixture.h"
#include "game_ram.h"   // scrl, camera_y, bg1_x, bg1_y, ...
#include "screens/palettes.h"
#include "vdp.h"

namespace {

using namespace camera_test;

// Layout columns 0, 1, 2 of every row hold chunks 0, 1, 2 (of both halves); chunk k's
// block word at (bx, by) is block k x 256 + by x 16 + bx, whose tile words are its number.
void three_chunk_level() {
    for (u32 r = 0; r < 8; ++r)
        for (u32 col = 0; col < 3; ++col) {
            set_ram8(layout_fg_base + r * 0x80 + col, col + 1);
            set_ram8(layout_bg_base + r * 0x80 + col, col + 1);
        }
    for (u32 k = 0; k < 3; ++k)
        for (u32 b = 0; b < 256; ++b) set_ram16(0xFF0000 + k * 0x200 + 2 * b, k * 256 + b);
    for (u32 b = 0; b < 3 * 256; ++b)
        for (u32 i = 0; i < 4; ++i) set_ram16(0xFFB000 + 8 * b + 2 * i, b);
}

struct WideCase {
    const char* name;
    int extra;
    u16 want_col15;   // plane block column 15 of block row 0
};
const WideCase wide_cases[] = {
    {"not widened: the row starts at the layer's x", 0, 2 * 256 + 15},   // x $2F0
    {"widened by 16: the row starts 16 px left", 16, 0 * 256 + 15},      // x $0F0
};

TEST_F(Camera, FullPlaneRowsWithTheWidening) {
    for (const WideCase& c : wide_cases) {
        SCOPED_TRACE(c.name);
        palettes_test::reset();
        three_chunk_level();
        plane_a_context(0x0100, 0x0000);
        vdp_set_extra_width(c.extra);
        call(entry::plane_draw_full_one.addr);
        vdp_set_extra_width(0);
        EXPECT_EQ(plane_cell(0xC000, 30, 0), c.want_col15);
        EXPECT_EQ(plane_cell(0xC000, 32, 0), 1 * 256 + 0);          // x $100 either way
        EXPECT_EQ(plane_cell(0xC000, 32, 30), 1 * 256 + 15 * 16);   // y -16: layout row 7
        EXPECT_EQ(plane_cell(0xC000, 32, 2), 1 * 256 + 1 * 16);     // y 16
        EXPECT_EQ(m68k.d[6] & 0xFFFF, 0xFFFFu);
    }
}

// plane_draw_full: plane A from the camera over the foreground, plane B from layer 1 over
// the background half.
TEST_F(Camera, FullDrawPaintsBothPlanes) {
    three_chunk_level();
    set_ram8(layout_bg_base + 1, 3);   // background column 1: chunk 2
    machine.vdp.regs[15] = 2;
    set_ram16(scrl, 0x0100);
    set_ram16(camera_y, 0x0000);
    set_ram16(bg1_x, 0x0100);
    set_ram16(bg1_y, 0x0000);
    call(entry::plane_draw_full.addr);
    EXPECT_EQ(plane_cell(0xC000, 32, 0), 1 * 256);
    EXPECT_EQ(plane_cell(0xE000, 32, 0), 2 * 256);
    EXPECT_EQ(m68k.a[5], port::vdp_ctrl_port);
    EXPECT_EQ(m68k.a[6], port::vdp_data_port);
}

// A layout in the ROM's LayoutIndex for zone:act and layer (0 foreground, 2 background).
void put_layout(u32 zone_n, u32 act_n, u32 layer, u32 at, u32 w, u32 h, u8 first) {
    set_rom16(layout_index + zone_n * 24 + act_n * 6 + layer, at - layout_index);
    set_rom8(at, w - 1);
    set_rom8(at + 1, h - 1);
    for (u32 i = 0; i < w * h; ++i) set_rom8(at + 2 + i, static_cast<u8>(first + i));
}

// Act 4 loads act 0's layouts; cells a layout does not cover are cleared.
TEST_F(Camera, LayoutLoadClearsAndCopies) {
    for (u32 a = layout_rows; a < layout_rows_end; ++a) set_ram8(a, 0xEE);
    set_ram8(zone, 2);
    set_ram8(act, 4);
    put_layout(2, 0, 0, layout_index + 0x100, 10, 4, 1);
    put_layout(2, 0, 2, layout_index + 0x200, 3, 2, 0x60);
    call(entry::level_load_layout.addr);
    for (u32 r = 0; r < 16; ++r)
        for (u32 col = 0; col < 0x80; ++col) {
            u8 want = 0;
            if (r < 4 && col < 10) want = static_cast<u8>(1 + r * 10 + col);
            if (r < 2 && col >= 0x40 && col < 0x43)
                want = static_cast<u8>(0x60 + r * 3 + col - 0x40);
            ASSERT_EQ(ram8(layout_rows + r * 0x80 + col), want) << "row " << r << " col " << col;
        }
}

// A foreground row of 80 bytes runs into the background half, which the background load
// then overwrites where it reaches; a background layout of 20 rows fills rows 0-15 and
// is cut off there (the game would write on into display_queue).
TEST_F(Camera, OversizedLayouts) {
    for (u32 a = layout_rows_end; a < layout_rows_end + 0x400; ++a) set_ram8(a, 0x5A);
    set_ram8(zone, 1);
    set_ram8(act, 1);
    put_layout(1, 1, 0, layout_index + 0x100, 80, 1, 0x10);
    put_layout(1, 1, 2, layout_index + 0x200, 8, 20, 0x00);
    call(entry::level_load_layout.addr);
    for (u32 col = 0; col < 0x40; ++col) EXPECT_EQ(ram8(layout_rows + col), 0x10 + col);
    for (u32 col = 0; col < 8; ++col) EXPECT_EQ(ram8(layout_bg_base + col), col);
    for (u32 col = 8; col < 16; ++col) EXPECT_EQ(ram8(layout_bg_base + col), 0x10 + 0x40 + col);
    for (u32 r = 0; r < 16; ++r) EXPECT_EQ(ram8(layout_bg_base + r * 0x80 + 7), r * 8 + 7);
    for (u32 a = layout_rows_end; a < layout_rows_end + 0x400; ++a)
        ASSERT_EQ(ram8(a), 0x5A) << std::hex << a;
    EXPECT_EQ(m68k.d[2] & 0xFFFF, 0xFFFFu);   // every row counted, the cut ones too
}

using namespace camera_test;

constexpr u32 packed_blocks = 0x040000;   // a PackedTilemap stream that only ends
constexpr u32 packed_chunks = 0x040100;   // a PackedBytes stream that only ends
constexpr u32 colours = 0x040200;

// Palette id p: one colour long ($0100 + p, $0200 + p) to colours 0-1 of pal_current
// (pal_load_target moves it to pal_target).
void palette_row(u32 p) {
    set_rom32(pal_table + pal_entry_size * p, colours + 4 * p);
    set_rom32(pal_table + pal_entry_size * p + pal_entry_dest, pal_current << 16);
    set_rom32(colours + 4 * p, (0x0100 + p) << 16 | (0x0200 + p));
}

struct LoadCase {
    const char* name;
    u16 zone_act;
    u8 cue;
    u8 want_palette;
};
const LoadCase load_cases[] = {
    {"the header's palette", 0x0203, 0, 7},
    {"zone:act $0103 takes palette $0C", 0x0103, 0, palette_id_c},
    {"zone:act $0501 takes palette $0E", 0x0501, 0, palette_id_e},
    {"zone:act $0502 takes palette $0E", 0x0502, 3, palette_id_e},
    {"zone:act $0500 keeps the header's", 0x0500, 3, 7},
};

// The palette of the zone (fixed for three acts) goes into pal_target; a second cue list
// id queues that list, 0 queues nothing, and the block source is used with its top byte.
TEST_F(Camera, LevelDataLoad) {
    for (const LoadCase& c : load_cases) {
        SCOPED_TRACE(c.name);
        palettes_test::reset();
        set_rom_bytes(packed_blocks, {0x0B, 0, 0, 0, 0, 0, 0xFE});
        set_rom_bytes(packed_chunks, {0x02, 0x00, 0x00, 0x00, 0x00});
        for (u32 p : {7u, u32{palette_id_c}, u32{palette_id_e}}) palette_row(p);
        set_rom16(plc_list_table + 2 * 3, 0x40);   // cue list 3: one entry
        set_rom_words(plc_list_table + 0x40, {0x0000, 0x0004, 0x1234, 0xABCD});
        const u32 header = zone_header_table + (c.zone_act >> 8) * zone_header_size;
        set_rom32(header + zone_header_blocks, u32{c.cue} << 24 | packed_blocks);
        set_rom32(header + zone_header_chunks, packed_chunks);
        set_rom16(header + 12, 0xFFFF);
        set_rom16(header + 14, 0xAA07);
        set_ram16(zone, c.zone_act);
        m68k.a[2] = 0x00123456;
        call(entry::level_load_data.addr);
        EXPECT_EQ(colour(pal_target, 0), 0x0100 + c.want_palette);
        EXPECT_EQ(colour(pal_target, 1), 0x0200 + c.want_palette);
        EXPECT_EQ(ram32(plc), c.cue ? 0x00041234u : 0u);
        EXPECT_EQ(ram16(plc + 4), c.cue ? 0xABCDu : 0u);
        EXPECT_EQ(m68k.a[2], header);
    }
}

}   // namespace
