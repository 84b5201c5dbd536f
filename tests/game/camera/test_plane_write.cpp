// The block lookup and plane writers: a block with each flip combination gives the VDP
// commands and tile words of the flip table; the lookup's chunk and block addresses, its
// empty cell, its wrap and its bit-7 cells; rows and columns that wrap in the plane.
#include <vector>

#include "camera/camera.h"
#include "camera_fixture.h"
#include "game_ram.h"   // block_buffer, block_size, chunk_buffer

namespace {

using namespace camera_test;

constexpr u32 plane_a = 0xC000;
constexpr u32 block_def = block_buffer + 5 * block_size;   // block 5
constexpr u32 block_word_at = chunk_buffer + 0x40;         // a block word in chunk 0
// Tile words 0-3 of block 5; word 1 is already flipped across, word 2 top-to-bottom.
constexpr u16 w[4] = {0x0001, 0x0802, 0x1003, 0x8004};

struct FlipCase {
    const char* name;
    u16 block_word;
    u16 upper[2], lower[2];
};
const FlipCase flip_cases[] = {
    {"unflipped", 0x0005, {w[0], w[1]}, {w[2], w[3]}},
    {"x flip", 0x0805, {w[1] ^ 0x0800, w[0] ^ 0x0800}, {w[3] ^ 0x0800, w[2] ^ 0x0800}},
    {"y flip", 0x1005, {w[2] ^ 0x1000, w[3] ^ 0x1000}, {w[0] ^ 0x1000, w[1] ^ 0x1000}},
    {"x and y flip", 0x1805, {w[3] ^ 0x1800, w[2] ^ 0x1800}, {w[1] ^ 0x1800, w[0] ^ 0x1800}},
};

// One block at plane cell offset $0246 (cell column 35, row 4): the commands $42460003
// and $42C60003 to the control port, each followed by one long to the data port; bit 11 of word 1
// comes out clear under an x flip.
TEST_F(Camera, BlockFlipsGiveTheTableOfCells) {
    for (const FlipCase& c : flip_cases) {
        SCOPED_TRACE(c.name);
        palettes_test::reset();
        plane_a_context(0, 0);
        for (u32 k = 0; k < 4; ++k) set_ram16(block_def + 2 * k, w[k]);
        set_ram16(block_word_at, c.block_word);
        m68k.a[0] = block_word_at;
        m68k.a[1] = block_def;
        m68k.d[0] = 0x00030246;
        const std::vector<BusAccess> acc = accesses_of(entry::plane_draw_block.addr);
        std::vector<BusAccess> vdp;
        for (const BusAccess& a : acc)
            if (a.addr >= port::vdp_data_port && a.addr < port::vdp_data_port + 8) vdp.push_back(a);
        const std::vector<u32> want_ports = {port::vdp_ctrl_port, port::vdp_data_port,
                                             port::vdp_ctrl_port, port::vdp_data_port};
        std::vector<u32> ports;
        for (const BusAccess& a : vdp) ports.push_back(a.addr);
        EXPECT_EQ(ports, want_ports);   // one long each: command, tiles, command, tiles
        EXPECT_EQ(m68k.d[0], 0x42460003u + plane_cell_row_step);   // the lower row's command
        EXPECT_EQ(m68k.a[1], block_def + 8);
        EXPECT_EQ(vram16(plane_a + 0x246), c.upper[0]);
        EXPECT_EQ(vram16(plane_a + 0x248), c.upper[1]);
        EXPECT_EQ(vram16(plane_a + 0x2C6), c.lower[0]);
        EXPECT_EQ(vram16(plane_a + 0x2C8), c.lower[1]);
    }
}

struct FindCase {
    const char* name;
    u16 x, y;      // layer position (offsets 0)
    u32 cell_at;   // layout byte set to `cell`
    u8 cell;
    u32 want_block_word_at;   // 0: the cell is empty
};
const FindCase find_cases[] = {
    {"chunk 2, block (3, 5)", 0x0130, 0x0250, 0xFFA400 + 2 * 0x80 + 1, 3,
     0xFF0000 + 2 * 0x200 + 5 * 32 + 3 * 2},
    {"cell $80 is chunk $7F", 0x0000, 0x0000, 0xFFA400, 0x80, 0xFFFE00},
    {"cell $81 is chunk 0", 0x00F0, 0x0000, 0xFFA400, 0x81, 0xFF0000 + 15 * 2},
    {"y -16 wraps to row 7", 0x0000, 0xFFF0, 0xFFA400 + 7 * 0x80, 1, 0xFF0000 + 15 * 32},
    {"x -16 wraps to column $7F", 0xFFF0, 0x0000, 0xFFA400 + 0x7F, 1, 0xFF0000 + 15 * 2},
    {"x $4000 reads the background half", 0x4000, 0x0000, 0xFFA440, 1, 0xFF0000},
    {"y $800 never reads row 8", 0x0000, 0x0800, 0xFFA400, 1, 0xFF0000},
    {"empty cell", 0x0000, 0x0000, 0xFFA400, 0, 0},
};

// The lookup's A1 (block definition), A0 (block word), D0.w (layout offset) and D3.
TEST_F(Camera, FindBlock) {
    for (const FindCase& c : find_cases) {
        SCOPED_TRACE(c.name);
        palettes_test::reset();
        plane_a_context(c.x, c.y);
        set_ram8(0xFFA400 + 8 * 0x80, 9);   // row 8 holds another buffer's data
        set_ram8(c.cell_at, c.cell);
        if (c.want_block_word_at) set_ram16(c.want_block_word_at, 0xE3FF);   // block $3FF
        m68k.a[0] = 0x00FF1234;
        m68k.d[4] = 0;
        m68k.d[5] = 0;
        call(entry::plane_find_block.addr);
        EXPECT_EQ(m68k.d[0] & 0xFFFF, (c.cell_at - 0xFFA400) & 0x3FF);
        EXPECT_EQ(m68k.d[3] >> 16, 0xFFFFu);   // the bits above the cell byte stay ones
        if (c.want_block_word_at) {
            EXPECT_EQ(m68k.a[0] & 0xFFFFFF, c.want_block_word_at);
            EXPECT_EQ(m68k.a[1] & 0xFFFFFF, 0xFFB000u + 0x3FF * 8);
        } else {
            EXPECT_EQ(m68k.a[0], 0x00FF1234u);
            EXPECT_EQ(m68k.d[3], 0xFFFFFF00u);
            EXPECT_EQ(m68k.a[1] & 0xFFFFFF, 0xFFB000u);
        }
    }
}

// A level of chunk 0 only, whose block word at (bx, by) is block by x 16 + bx with tile
// words equal to the block number: a cell shows which level block went there.
void one_chunk_level() {
    for (u32 r = 0; r < 8; ++r)
        for (u32 col = 0; col < 0x80; ++col) set_ram8(0xFFA400 + r * 0x80 + col, 1);
    for (u32 b = 0; b < 256; ++b) {
        set_ram16(0xFF0000 + 2 * b, b);
        for (u32 k = 0; k < 4; ++k) set_ram16(0xFFB000 + 8 * b + 2 * k, b);
    }
}

// A row from plane block column 30 wraps to columns 0 and 1 of the same row; a column
// from block row 14 wraps to rows 0 and 1. The cell routines' commands start them.
TEST_F(Camera, RowsAndColumnsWrapInThePlane) {
    one_chunk_level();
    plane_a_context(0x01E0, 0x0020);   // block column 30, block row 2
    m68k.d[4] = 0;
    m68k.d[5] = 0;
    call(entry::plane_vram_cmd.addr);
    EXPECT_EQ(m68k.d[0], 0x00030000u + 2 * 0x100 + 30 * 4);
    EXPECT_EQ(m68k.d[4] & 0xFFFF, 2u * 0x100 + 30 * 4);
    m68k.d[4] = 0;
    m68k.d[5] = 0;
    m68k.d[6] = 3;
    call(entry::plane_draw_row.addr);
    // Level x $1E0-$21F: chunk block columns 14, 15, 0, 1 of block row 2.
    const u16 want_row[4] = {2 * 16 + 14, 2 * 16 + 15, 2 * 16 + 0, 2 * 16 + 1};
    const u32 row_cols[4] = {60, 62, 0, 2};
    for (u32 k = 0; k < 4; ++k) {
        EXPECT_EQ(plane_cell(0xC000, row_cols[k], 4), want_row[k]) << k;
        EXPECT_EQ(plane_cell(0xC000, row_cols[k] + 1, 5), want_row[k]) << k;
    }
    EXPECT_EQ(m68k.d[1] & 0xFFFF, 2u * 0x100 + 2 * 4);
    EXPECT_EQ(m68k.d[4] & 0xFFFF, 0u);
    EXPECT_EQ(m68k.d[5] & 0xFFFF, 64u);
    EXPECT_EQ(m68k.d[6] & 0xFFFF, 0xFFFFu);

    plane_a_context(0x0040, 0x00E0);   // block column 4, block row 14
    m68k.d[4] = 0;
    m68k.d[5] = 0;
    call(entry::plane_vram_cmd_b.addr);
    EXPECT_EQ(m68k.d[0], 0x00020000u + 14 * 0x100 + 4 * 4);
    m68k.d[0] = 0x00030000u + 14 * 0x100 + 4 * 4;
    m68k.d[4] = 0;
    m68k.d[5] = 0;
    m68k.d[6] = 3;
    call(entry::plane_draw_column.addr);
    const u16 want_col[4] = {14 * 16 + 4, 15 * 16 + 4, 0 * 16 + 4, 1 * 16 + 4};
    const u32 col_rows[4] = {28, 30, 0, 2};
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(plane_cell(0xC000, 8, col_rows[k]), want_col[k]) << k;
    EXPECT_EQ(m68k.d[1] & 0xFFFF, 2u * 0x100 + 4 * 4);
    EXPECT_EQ(m68k.d[4] & 0xFFFF, 64u);
    EXPECT_EQ(m68k.d[5] & 0xFFFF, 0u);
}

// An empty first cell draws block 0 with the flips of the word the caller left at A0.
TEST_F(Camera, EmptyCellTakesFlipsFromA0) {
    plane_a_context(0, 0);
    for (u32 k = 0; k < 4; ++k) set_ram16(0xFFB000 + 2 * k, w[k]);
    set_ram16(block_word_at, 0x0800);
    m68k.a[0] = block_word_at;
    m68k.d[0] = 0x00030000;
    m68k.d[4] = 0;
    m68k.d[5] = 0;
    m68k.d[6] = 0;
    call(entry::plane_draw_row.addr);
    EXPECT_EQ(plane_cell(0xC000, 0, 0), w[1] ^ 0x0800);
    EXPECT_EQ(plane_cell(0xC000, 1, 0), w[0] ^ 0x0800);
}

}   // namespace
