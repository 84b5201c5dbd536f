// The V-blank plane redraw: which blocks of which plane each redraw bit draws (rows and
// columns around the screen, plane B's columns split between layers 1 and 2 at
// bg_split_y), the widened strips, the bits cleared in the snapshot or the live bytes,
// and the band columns into VRAM $A000.
//
// Every layout cell is empty, so every block is block 0, whose four tile words are
// non-zero: the plane cells a strip reaches are exactly the non-zero VRAM words.
#include <set>

#include "camera/camera.h"
#include "camera_fixture.h"
#include "game_ram.h"   // block_buffer, chunk_buffer, bg2_x, bg_split_y, ...
#include "vdp.h"

namespace {

using namespace camera_test;

constexpr u32 plane_a = 0xC000, plane_b = 0xE000, plane_band = 0xA000;

// The cells of `n` blocks from level position (x, y) along a row or down a column.
std::set<u32> strip(u32 base, int x, int y, int n, bool row) {
    std::set<u32> out;
    for (int k = 0; k < n; ++k) {
        const int bx = row ? x + 16 * k : x, by = row ? y : y + 16 * k;
        const u32 col = (static_cast<u32>(bx) & 0x1F0) >> 3, r = (static_cast<u32>(by) & 0xF0) >> 3;
        for (u32 dy = 0; dy < 2; ++dy)
            for (u32 dx = 0; dx < 2; ++dx) out.insert(base + (r + dy) * 0x80 + (col + dx) * 2);
    }
    return out;
}
std::set<u32> join(std::initializer_list<std::set<u32>> parts) {
    std::set<u32> out;
    for (const auto& p : parts) out.insert(p.begin(), p.end());
    return out;
}
std::set<u32> marked(u32 base) {
    std::set<u32> out;
    for (u32 a = base; a < base + 0x1000; a += 2)
        if (vram16(a) != 0) out.insert(a);
    return out;
}

class PlaneRedraw : public Camera {
  protected:
    void SetUp() override {
        Camera::SetUp();
        machine.vdp.regs[15] = 2;
        for (u32 k = 0; k < 4; ++k) set_ram16(block_buffer + 2 * k, 0x0101 + k);
        m68k.a[0] = chunk_buffer;   // no flip bits
    }
    void TearDown() override {
        vdp_extra_width = 0;
        Camera::TearDown();
    }
    static void snapshot(u32 record, u16 x, u16 y) {
        set_ram16(record, x);
        set_ram16(record + 4, y);
    }
};

struct FgCase {
    const char* name;
    int w;   // ws_extra_width
};

// Plane A with all four bits: the rows above and below (22 + w / 8 blocks from 16 + w px
// left of the camera) and the columns left (16 + w px) and right (320 + w px).
TEST_F(PlaneRedraw, PlaneAStripsAroundTheScreen) {
    for (const FgCase& c : {FgCase{"game width", 0}, FgCase{"widened by 64", 64}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        vdp_extra_width = c.w;
        constexpr int cx = 0x100, cy = 0x80;
        snapshot(snap_scrl, cx, cy);
        set_ram8(snap_redraw_fg, 0xAF);
        set_ram8(redraw_fg, 0x0F);
        call(entry::plane_draw_update.addr);
        const int n = 22 + c.w / 8;
        EXPECT_EQ(marked(plane_a), join({strip(plane_a, cx - 16 - c.w, cy - 16, n, true),
                                         strip(plane_a, cx - 16 - c.w, cy + 224, n, true),
                                         strip(plane_a, cx - 16 - c.w, cy - 16, 16, false),
                                         strip(plane_a, cx + 320 + c.w, cy - 16, 16, false)}));
        EXPECT_EQ(ram8(snap_redraw_fg), 0xA0);   // served bits cleared, bits 4-7 kept
        EXPECT_EQ(ram8(redraw_fg), 0x0F);        // the live byte is not the redraw's
        EXPECT_TRUE(marked(plane_b).empty());
    }
}

TEST_F(PlaneRedraw, HighBitsAloneDrawNothing) {
    set_ram8(snap_redraw_fg, 0xF0);
    set_ram8(snap_redraw_bg1, 0xF0);
    set_ram8(snap_redraw_bg2, 0xF0);
    call(entry::plane_draw_update.addr);
    EXPECT_TRUE(marked(plane_a).empty());
    EXPECT_TRUE(marked(plane_b).empty());
    EXPECT_EQ(ram8(snap_redraw_fg), 0xF0);
}

struct SplitCase {
    const char* name;
    u16 split;
    u16 bg2_x;
    int bg1_blocks, bg2_blocks;   // left column blocks of each layer
};
constexpr u16 layer_y = 0x0125;   // row $120
const SplitCase split_cases[] = {
    {"split on the layer's row: 1 + 15", 0x0120, 0x0180, 1, 15},
    {"split 7 rows down: 8 + 8", 0x0120 + 7 * 16, 0x0180, 8, 8},
    {"split 14 rows down: 15 + 0", 0x0120 + 14 * 16, 0x0180, 15, 0},
    {"split 20 rows down: 16 + 0", 0x0120 + 20 * 16, 0x0180, 16, 0},
    {"split above: none", 0x0110, 0x0180, 0, 0},
    {"layer 2 at x 8: no left column", 0x0120, 0x0008, 1, 0},
};

// Plane B's left columns: layer 1 from 16 px above the screen to the row above the split,
// layer 2 from the split's row on; both layers at y $125.
TEST_F(PlaneRedraw, PlaneBColumnsSplitBetweenTheLayers) {
    for (const SplitCase& c : split_cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram16(bg_split_y, c.split);
        snapshot(snap_bg1_x, 0x0100, layer_y);
        snapshot(snap_bg2_x, c.bg2_x, layer_y);
        set_ram8(snap_redraw_bg1, 0x04);
        set_ram8(snap_redraw_bg2, 0x07);
        call(entry::plane_draw_update.addr);
        const int d = static_cast<std::int16_t>(c.split - 0x120);
        EXPECT_EQ(marked(plane_b),
                  join({strip(plane_b, 0x100 - 16, layer_y - 16, c.bg1_blocks, false),
                        strip(plane_b, c.bg2_x - 16, layer_y + d, c.bg2_blocks, false)}));
        EXPECT_EQ(ram8(snap_redraw_bg1), 0x00);
        EXPECT_EQ(ram8(snap_redraw_bg2), 0x03);   // its row bits are not layer 2's
    }
}

// The right column of layer 2 is drawn whatever its x; layer 1's rows span the plane.
TEST_F(PlaneRedraw, PlaneBRightColumnAndRows) {
    set_ram16(bg_split_y, 0x0120 + 7 * 16);
    snapshot(snap_bg1_x, 0x0100, layer_y);
    snapshot(snap_bg2_x, 0x0008, layer_y);
    set_ram8(snap_redraw_bg1, 0x02);
    set_ram8(snap_redraw_bg2, 0x08);
    call(entry::plane_draw_update.addr);
    EXPECT_EQ(marked(plane_b), join({strip(plane_b, 0x100 - 16, layer_y + 224, 32, true),
                                     strip(plane_b, 0x0008 + 320, layer_y + 7 * 16, 8, false)}));
}

// The title screen's redraw works on the live layer bytes and clears them.
TEST_F(PlaneRedraw, TitleRedrawUsesTheLiveBytes) {
    set_ram16(bg1_x, 0x0040);
    set_ram16(bg1_y, 0x0010);
    set_ram8(redraw_bg1, 0x01);
    set_ram8(redraw_bg2, 0x03);
    set_ram8(snap_redraw_bg1, 0x01);
    call(entry::plane_draw_bg.addr);
    EXPECT_EQ(marked(plane_b), strip(plane_b, 0x40 - 16, 0x10 - 16, 32, true));
    EXPECT_EQ(ram8(redraw_bg1), 0x00);
    EXPECT_EQ(ram8(redraw_bg2), 0x03);
    EXPECT_EQ(ram8(snap_redraw_bg1), 0x01);
}

// The band columns: 3 blocks from layer y $D0, 16 px left and 320 px right of the layer,
// never widened, into VRAM $A000.
TEST_F(PlaneRedraw, BandColumnsGoToVramA000) {
    vdp_extra_width = 64;
    constexpr u32 byte_at = 0xFFFF00;
    set_ram8(byte_at, 0x0C);
    snapshot(0xFFFF04, 0x0100, 0x0047);
    m68k.a[2] = byte_at;
    m68k.a[3] = 0xFFFF04;
    m68k.a[4] = layout_bg_base;
    m68k.a[5] = port::vdp_ctrl_port;
    m68k.a[6] = port::vdp_data_port;
    m68k.d[2] = plane_b_cmd_bits;
    call(entry::plane_redraw_band.addr);
    EXPECT_EQ(marked(plane_band), join({strip(plane_band, 0x100 - 16, 0xD0, 3, false),
                                        strip(plane_band, 0x100 + 320, 0xD0, 3, false)}));
    EXPECT_EQ(ram8(byte_at), 0x00);
}

}   // namespace
