// Maze collision: the 2 x 2 block tested around a proposed position, the classes of the
// cell values, the hit record across several tests, the registers; and the bumper's throw
// away from its centre, with and without a free animation entry.
#include <vector>

#include "cell_fixture.h"
#include "game_ram.h"
#include "items/bumper.h"
#include "objects/obj_record.h"

using namespace cell_test;

namespace {

// The block of the tests: its top-left cell (50, 60).
constexpr u32 block_c = 50;
constexpr u32 block_r = 60;

struct Collision : CellFixture {
    // Runs the test at object position (x, y), with fractions in the longs' low words.
    static void test_at(u16 x, u16 y) {
        m68k.d[2] = static_cast<u32>(y) << 16 | 0x8001;
        m68k.d[3] = static_cast<u32>(x) << 16 | 0x7FFE;
        call(entry::bonus_layout_collision);
    }
    static bool blocked() { return m68k.d[5] == 0xFFFFFFFFu; }
};

// The block is the four cells from the one holding grid pixel (x + $14, y + $44): from that
// cell's top-left corner to one pixel short of the next cell, nothing outside the 2 x 2.
TEST_F(Collision, TheBlockIsTwoByTwoCells) {
    struct Point {
        const char* name;
        u16 x, y;
    } points[] = {
        {"on the top-left corner", centre_x(block_c), centre_y(block_r)},
        {"one pixel short of the next cell", static_cast<u16>(centre_x(block_c) + 23),
         static_cast<u16>(centre_y(block_r) + 23)},
    };
    struct Cell {
        int dc, dr;
        bool solid_blocks;
    } cells[] = {
        {0, 0, true},    {1, 0, true},  {0, 1, true},   {1, 1, true},
        {-1, 0, false},  {2, 0, false}, {0, -1, false}, {0, 2, false},
        {-1, -1, false}, {2, 2, false}, {1, -1, false}, {-1, 1, false},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        for (const Cell& c : cells) {
            SCOPED_TRACE(testing::Message() << "cell offset " << c.dc << "," << c.dr);
            const u32 cell = cell_at(block_c + c.dc, block_r + c.dr);
            set_ram8(cell, 0x01);
            test_at(p.x, p.y);
            EXPECT_EQ(blocked(), c.solid_blocks);
            EXPECT_EQ((m68k.sr & sr_z) == 0, c.solid_blocks);
            EXPECT_EQ((m68k.sr & sr_n) != 0, c.solid_blocks);
            set_ram8(cell, 0);
        }
    }
}

// Values 0, $28 and $3A-$4A let the player through; every other value blocks and is
// recorded with the address after its cell. A free test leaves the record as it was.
TEST_F(Collision, ValueClasses) {
    const u32 cell = cell_at(block_c + 1, block_r + 1);
    const std::vector<u8> passable = {0x00, 0x28, 0x3A, 0x3B, 0x41, 0x49, 0x4A};
    const std::vector<u8> solid = {0x01, 0x25, 0x27, 0x29, 0x2C, 0x39, 0x4B, 0x4E, 0x80, 0xFF};
    for (u8 v : passable) {
        SCOPED_TRACE(testing::Message() << "passable $" << std::hex << int{v});
        set_ram8(cell, v);
        set_ram8(player + bonus_hit_cell, 0x11);
        set_ram32(player + bonus_hit_cell_addr, 0x00123456);
        test_at(centre_x(block_c), centre_y(block_r));
        EXPECT_EQ(m68k.d[5], 0u);
        EXPECT_NE(m68k.sr & sr_z, 0u);
        EXPECT_EQ(ram8(player + bonus_hit_cell), 0x11u);
        EXPECT_EQ(ram32(player + bonus_hit_cell_addr), 0x00123456u);
    }
    for (u8 v : solid) {
        SCOPED_TRACE(testing::Message() << "solid $" << std::hex << int{v});
        set_ram8(cell, v);
        set_ram8(player + bonus_hit_cell, 0);
        test_at(centre_x(block_c), centre_y(block_r));
        EXPECT_TRUE(blocked());
        EXPECT_EQ(ram8(player + bonus_hit_cell), v);
        EXPECT_EQ(ram32(player + bonus_hit_cell_addr), cell + 1);
    }
}

// The later of two solid cells in the order (row, column), (row, column + 1), (row + 1,
// column), (row + 1, column + 1) is recorded; a later blocked test overwrites the record, a
// later free test keeps it.
TEST_F(Collision, RecordKeepsTheLastSolidCell) {
    const u32 top_right = cell_at(block_c + 1, block_r);
    const u32 bottom_left = cell_at(block_c, block_r + 1);
    set_ram8(top_right, 0x29);
    set_ram8(bottom_left, 0x25);
    test_at(centre_x(block_c), centre_y(block_r));
    EXPECT_TRUE(blocked());
    EXPECT_EQ(ram8(player + bonus_hit_cell), 0x25u);
    EXPECT_EQ(ram32(player + bonus_hit_cell_addr), bottom_left + 1);

    // A free test somewhere else in the same frame.
    test_at(centre_x(block_c + 10), centre_y(block_r));
    EXPECT_FALSE(blocked());
    EXPECT_EQ(ram8(player + bonus_hit_cell), 0x25u);
    EXPECT_EQ(ram32(player + bonus_hit_cell_addr), bottom_left + 1);

    // A blocked test further up meets only the top-right cell.
    test_at(centre_x(block_c), centre_y(block_r - 1));
    EXPECT_TRUE(blocked());
    EXPECT_EQ(ram8(player + bonus_hit_cell), 0x29u);
    EXPECT_EQ(ram32(player + bonus_hit_cell_addr), top_right + 1);
}

// D2 and D3 come back whole, fractions included; D0, D1, D6, D7 and the other address
// registers are untouched; A1 ends after the block's last cell.
TEST_F(Collision, RegistersKept) {
    set_ram8(cell_at(block_c, block_r), 0x01);
    m68k.d[0] = 0x10203040;
    m68k.d[1] = 0x50607080;
    m68k.d[6] = 0x0BADF00D;
    m68k.d[7] = 0xCAFEBABE;
    m68k.a[2] = 0x00FF2222;
    m68k.a[6] = 0x00FF6666;
    test_at(centre_x(block_c), centre_y(block_r));
    EXPECT_EQ(m68k.d[2], static_cast<u32>(centre_y(block_r)) << 16 | 0x8001);
    EXPECT_EQ(m68k.d[3], static_cast<u32>(centre_x(block_c)) << 16 | 0x7FFE);
    EXPECT_EQ(m68k.d[0], 0x10203040u);
    EXPECT_EQ(m68k.d[1], 0x50607080u);
    EXPECT_EQ(m68k.d[6], 0x0BADF00Du);
    EXPECT_EQ(m68k.d[7], 0xCAFEBABEu);
    EXPECT_EQ(m68k.a[0], player);
    EXPECT_EQ(m68k.a[2], 0x00FF2222u);
    EXPECT_EQ(m68k.a[6], 0x00FF6666u);
    EXPECT_EQ(m68k.a[1], cell_at(block_c + 2, block_r + 1));
}

// ---- Bumper -------------------------------------------------------------------------------

struct Bumper : CellFixture {
    static constexpr u32 bumper = cell_at(60, 60);
    void SetUp() override {
        CellFixture::SetUp();
        set_ram8(bumper, bonus_cell_value_bumper);
        set_ram8(player + obj_status, 0x05);   // rolled up, facing left
        set_ram16(player + obj_xvel, 0x0123);
        set_ram16(player + obj_yvel, 0x0456);
        set_ram8(player + bonus_spin_lock, 9);
        set_ram8(player + bonus_reverse_lock, 9);
    }
    // The player's centre at (dx, dy) from the bumper's centre.
    static void place_off(int dx, int dy) {
        set_ram16(player + obj_x, static_cast<u16>(centre_x(60) + dx));
        set_ram16(player + obj_y, static_cast<u16>(centre_y(60) + dy));
    }
};

// The new speed is -$700 times the unit vector from the player to the bumper's centre
// (sine-table units), whatever the old speed was; the player is in the air.
TEST_F(Bumper, ThrowsAwayFromTheCentre) {
    struct Case {
        const char* name;
        int dx, dy;   // the player's offset from the bumper's centre
        u16 xvel, yvel;
    } cases[] = {
        {"player on the left", -40, 0, 0xF900, 0x0000},
        {"player on the right", 40, 0, 0x0700, 0x0000},
        {"player above", 0, -30, 0x0000, 0xF900},
        {"player below", 0, 30, 0x0000, 0x0700},
        // 45 degrees: sine and cosine 181, 181 x -$700 >> 8 = -1267.
        {"player up and left", -20, -20, 0xFB0D, 0xFB0D},
        {"player down and right", 20, 20, 0x04F3, 0x04F3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_ram8(player + obj_status, 0x05);
        set_ram32(anim_entry(0), 0);
        set_ram32(anim_entry(0) + bonus_cellanim_cell, 0);
        clear_sounds();
        place_off(c.dx, c.dy);
        wall_frame(bumper);
        EXPECT_EQ(ram16(player + obj_xvel), c.xvel);
        EXPECT_EQ(ram16(player + obj_yvel), c.yvel);
        EXPECT_EQ(ram8(player + obj_status), 0x07u);
        EXPECT_EQ(ram8(anim_entry(0) + bonus_cellanim_type), bonus_cellanim_type_bumper);
        EXPECT_EQ(ram32(anim_entry(0) + bonus_cellanim_cell), bumper);
        EXPECT_EQ(ram8(snd_queue_b), sound_bumper);
        EXPECT_EQ(ram8(snd_queue_a), 0u);
        EXPECT_EQ(ram8(bumper), bonus_cell_value_bumper);
        // A frame with wall contact does not count the locks down.
        EXPECT_EQ(ram8(player + bonus_spin_lock), 9u);
        EXPECT_EQ(ram8(player + bonus_reverse_lock), 9u);
    }
}

// With every animation entry busy the throw and the sound still happen; the cell stays a
// bumper and no entry changes. Each further blocked frame throws again.
TEST_F(Bumper, FullAnimationListStillThrows) {
    fill_animations();
    place_off(-40, 0);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        set_ram16(player + obj_xvel, 0x0300);
        clear_sounds();
        wall_frame(bumper);
        EXPECT_EQ(ram16(player + obj_xvel), 0xF900u);
        EXPECT_EQ(ram16(player + obj_yvel), 0u);
        EXPECT_EQ(ram8(snd_queue_b), sound_bumper);
        EXPECT_EQ(ram8(bumper), bonus_cell_value_bumper);
        EXPECT_TRUE(animations_untouched());
    }
}

}   // namespace
