// The terrain block lookup and the two height-map probes: cells, loop cells and wrap of
// the lookup; the probes' outcomes for each kind of block in the sensor's block and the
// next one, flips and angles, the solidity bit, both directions, and the registers that
// come back unchanged.
#include "game_ram.h"   // chunk_buffer, chunk_size
#include "objects/obj_record.h"
#include "player_fixture.h"

using namespace player_test;

namespace {

using i16 = std::int16_t;

constexpr u8 untouched = 0x77;   // the angle byte before a probe that writes none

struct Terrain : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        standard_level();
        set_ram8(terrain_angle_a, untouched);
    }

    // The lookup at (x, y) for the object in A0; A1 as the bus sees it.
    u32 block_at(u16 x, u16 y) {
        m68k.d[2] = y;
        m68k.d[3] = x;
        call(entry::terrain_get_block);
        return areg(1);
    }

    // A probe with its set-up registers; they must come back as they went in.
    i16 probe(kit::Routine r, u16 x, u16 y, i16 step, u16 flip, u8 solid_bit) {
        m68k.d[2] = 0xABCD0000u | y;
        m68k.d[3] = 0x12340000u | x;
        m68k.d[5] = solid_bit;
        m68k.d[6] = 0x55550000u | flip;
        m68k.a[3] = static_cast<u32>(static_cast<std::int32_t>(step));
        m68k.a[4] = kit::abs_w(terrain_angle_a);
        call(r);
        EXPECT_EQ(m68k.d[2], 0xABCD0000u | y);
        EXPECT_EQ(m68k.d[3], 0x12340000u | x);
        EXPECT_EQ(m68k.d[5], solid_bit);
        EXPECT_EQ(m68k.d[6], 0x55550000u | flip);
        EXPECT_EQ(m68k.a[3], static_cast<u32>(static_cast<std::int32_t>(step)));
        EXPECT_EQ(m68k.a[4], 0xFFFFF768u);
        return static_cast<i16>(dw(1));
    }
    i16 down(u16 x, u16 y, u8 solid_bit = block_bit_solid_top) {
        return probe(entry::terrain_find_floor, x, y, 0x10, probe_flip_none, solid_bit);
    }
};

constexpr u32 chunk_at(u32 n) {
    return chunk_buffer + (n - 1) * chunk_size;
}

TEST_F(Terrain, LookupFindsTheBlockWordOfCellChunkRowAndColumn) {
    set_cell(1, 2, 3);
    EXPECT_EQ(block_at(0x02A5, 0x01B7), chunk_at(3) + 0xB * 0x20 + 0xA * 2);
    EXPECT_EQ(block_at(0x0300, 0x0100), terrain_empty_word);   // cell (1, 3) is 0
    EXPECT_EQ(m68k.a[1], 0xFFFFFF00u);
    // y wraps every $800 pixels: $FFF8 reads layout row 7 (block row $F).
    set_cell(7, 0, 2);
    EXPECT_EQ(block_at(0x0000, 0xFFF8), chunk_at(2) + 0xF * 0x20);
    // The column index is 7 bits wide: x $4000 reads byte $40 of the row.
    set_cell(0, 0x40, 4);
    EXPECT_EQ(block_at(0x4000, 0x0010), chunk_at(4) + 1 * 0x20);
}

TEST_F(Terrain, LoopCellsFollowTheObjectsLoopPlane) {
    struct Row {
        const char* name;
        u8 cell;
        bool plane1;
        u32 chunk;
    } rows[] = {
        {"$85 on plane 0", 0x85, false, 5},    {"$85 on plane 1", 0x85, true, 6},
        {"$A8 on plane 0", 0xA8, false, 0x28}, {"$A8 on plane 1 skips $29", 0xA8, true, 0x51},
        {"$80 on plane 1", 0x80, true, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_cell(0, 0, r.cell);
        set_ram8(obj0 + obj_draw_flags, r.plane1 ? 0x44 : 0x04);
        EXPECT_EQ(block_at(0x0012, 0x0034), chunk_at(r.chunk) + 3 * 0x20 + 1 * 2);
    }
    // The chunk-0 loop mark on plane 0 names no chunk: the arithmetic lands on an odd
    // address of the system area, as the game computes it.
    set_cell(0, 0, 0x80);
    set_ram8(obj0 + obj_draw_flags, 0);
    EXPECT_EQ(block_at(0x0012, 0x0034), 0xFFFE01u + 3 * 0x20 + 1 * 2);
}

TEST_F(Terrain, LookupOfAnEmptyCellTakesItsCycles) {
    set_cell(0, 0, 0);
    const u32 before = glue.frame_cycles;
    block_at(0x10, 0x10);
    // MOVE, LSR #1, ANDI, MOVE, LSR #8, ANDI, ADD, MOVEQ, LEA, MOVE.B, BEQ, MOVEA, RTS.
    EXPECT_EQ(glue.frame_cycles - before, game_call_rom.cycles + 114);
}

// The vertical probe downward from (x $18, column 8 of block column 1) in chunk 1.
TEST_F(Terrain, DownwardProbeOutcomes) {
    struct Row {
        const char* name;
        u16 own;     // block (2, 1): y $20-$2F
        u16 below;   // block (3, 1): y $30-$3F
        u16 y;
        i16 d1;
        u8 angle;
    } rows[] = {
        {"column 4 below the sensor", block_of(shape_low, solid_top), 0, 0x23, 8, 0x00},
        {"full column: the surface is the block's top", block_of(shape_full, solid_top), 0, 0x23,
         -4, 0x00},
        {"empty block, column 4 below", 0, block_of(shape_low, solid_top), 0x23, 0x18, 0x00},
        {"full column in the next block is not stepped past", 0, block_of(shape_full, solid_top),
         0x23, 0x0C, 0x00},
        {"nothing in two blocks", 0, 0, 0x23, 0x1C, untouched},
        {"solid bit without a collision shape", solid_top | block_number_mask, 0, 0x23, 0x1C,
         untouched},
        {"column 0 writes its angle and steps on", block_of(shape_none, solid_top), 0, 0x23, 0x1C,
         0x44},
        {"floor probe ignores the side bit", block_of(shape_low, solid_sides), 0, 0x23, 0x1C,
         untouched},
        {"hanging part above the sensor: next block", block_of(shape_hanging, solid_top), 0, 0x25,
         0x1A, 0x10},
        {"hanging part over the sensor: previous block", block_of(shape_hanging, solid_top), 0,
         0x22, -3, 0x10},
        {"next block hangs over the sensor's place", 0, block_of(shape_hanging, solid_top), 0x22,
         0x0D, 0x10},
        {"next block hangs above the sensor's place", 0, block_of(shape_hanging, solid_top), 0x25,
         0x1A, 0x10},
        {"ramp column 8 is 9", block_of(shape_ramp, solid_top), 0, 0x23, 3, 0x08},
        {"x-flipped ramp reads column 7", block_of(shape_ramp, solid_top | xflip), 0, 0x23, 4,
         0xF8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_block(1, 2, 1, r.own);
        set_block(1, 3, 1, r.below);
        set_ram8(terrain_angle_a, untouched);
        EXPECT_EQ(down(0x18, r.y), r.d1);
        EXPECT_EQ(ram8(terrain_angle_a), r.angle);
    }
}

TEST_F(Terrain, TheSolidityBitFollowsD5) {
    set_block(1, 2, 1, block_of(shape_low, solid_sides));
    EXPECT_EQ(down(0x18, 0x23, block_bit_solid_top), 0x1C);
    EXPECT_EQ(down(0x18, 0x23, block_bit_solid_sides), 8);
}

TEST_F(Terrain, FlipsTransformTheAngle) {
    struct Row {
        const char* name;
        u8 shape;
        u16 flips;
        u8 angle;
    } rows[] = {
        {"x-flip negates", shape_tilted, xflip, 0xE0},
        {"y-flip mirrors about the horizontal", shape_tilted, yflip, 0x60},
        {"y-flip of a level floor", shape_full, yflip, 0x80},
        {"both flips", shape_tilted, xflip | yflip, 0xA0},
        {"an odd angle stays odd", shape_odd, xflip, 0xDF},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_block(1, 2, 1, block_of(r.shape, solid_top | r.flips));
        down(0x18, 0x23);
        EXPECT_EQ(ram8(terrain_angle_a), r.angle);
        set_block(1, 2, 1, block_of(r.shape, solid_sides | r.flips));
        probe(entry::terrain_find_wall, 0x18, 0x23, 0x10, probe_flip_none, block_bit_solid_sides);
        EXPECT_EQ(ram8(terrain_angle_a), r.angle);
    }
}

// Upward: y ^ $F, step -$10, D6 $1000. A y-flipped block whose stored column is 4 holds its
// top four rows; from row 9 the rows 4 to 8 are free.
TEST_F(Terrain, UpwardProbeMeasuresUpFromTheMirroredPlace) {
    set_block(1, 2, 1, block_of(shape_low, solid_top | yflip));
    EXPECT_EQ(probe(entry::terrain_find_floor, 0x18, 0x29 ^ 0xF, -0x10, probe_flip_up,
                    block_bit_solid_top),
              5);
    // A full ceiling in the block above the sensor's block: the surface is its bottom.
    set_block(1, 2, 1, 0);
    set_block(1, 1, 1, block_of(shape_full, solid_top));
    EXPECT_EQ(probe(entry::terrain_find_floor, 0x18, 0x25 ^ 0xF, -0x10, probe_flip_up,
                    block_bit_solid_top),
              5);
}

TEST_F(Terrain, HorizontalProbeInBothDirections) {
    struct Row {
        const char* name;
        u16 own;     // block (2, 1): x $10-$1F
        u16 right;   // block (2, 2): x $20-$2F
        u16 x;
        bool leftward;
        u16 y;
        i16 d1;
    } rows[] = {
        {"rightward: width 4 on the right", block_of(shape_low, solid_sides), 0, 0x13, false, 0x25,
         8},
        {"rightward: nothing in two blocks", 0, 0, 0x13, false, 0x25, 0x1C},
        {"rightward: wall in the next block", 0, block_of(shape_full, solid_sides), 0x13, false,
         0x25, 0x0C},
        {"leftward: x-flipped width 4 on the left", block_of(shape_low, solid_sides | xflip), 0,
         0x1C, true, 0x25, 8},
        {"ramp row 5 is 6", block_of(shape_ramp, solid_sides), 0, 0x13, false, 0x25, 6},
        {"y-flipped ramp reads row $A", block_of(shape_ramp, solid_sides | yflip), 0, 0x13, false,
         0x25, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_block(1, 2, 1, r.own);
        set_block(1, 2, 2, r.right);
        const i16 d = r.leftward ? probe(entry::terrain_find_wall, r.x ^ 0xF, r.y, -0x10,
                                         probe_flip_left, block_bit_solid_sides)
                                 : probe(entry::terrain_find_wall, r.x, r.y, 0x10, probe_flip_none,
                                         block_bit_solid_sides);
        EXPECT_EQ(d, r.d1);
    }
}

// The horizontal probe's second block runs through its four entries: a buried sensor
// steps back into a wall whose solid part covers the sensor's place.
TEST_F(Terrain, WallSecondBlockResults) {
    struct Row {
        const char* name;
        u16 next;   // block (2, 2)
        u16 x;
        i16 d1;
    } rows[] = {
        {"empty next block", 0, 0x15, 0x1A},
        {"solid bit without a shape", solid_sides | block_number_mask, 0x15, 0x1A},
        {"width 0", block_of(shape_none, solid_sides), 0x15, 0x1A},
        {"left part behind the sensor's place", block_of(shape_hanging, solid_sides), 0x15, 0x1A},
        {"left part over the sensor's place", block_of(shape_hanging, solid_sides), 0x12, 0x0D},
        {"width 4", block_of(shape_low, solid_sides), 0x15, 0x16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_block(1, 2, 2, r.next);
        EXPECT_EQ(probe(entry::terrain_find_wall, r.x, 0x25, 0x10, probe_flip_none,
                        block_bit_solid_sides),
                  r.d1);
    }
}

}   // namespace
