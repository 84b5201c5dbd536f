// The object terrain probes: the floor sign convention, nothing within reach, the odd
// angle snaps, the ceiling's uncleared angle byte, the unmirrored left-wall sensor, the
// two solidity bits and the registers the callers rely on.
#include "objects/obj_record.h"
#include "player_fixture.h"

using namespace player_test;

namespace {

using i16 = std::int16_t;

struct ObjProbe : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        standard_level();
        m68k.a[0] = obj_slot_addr(40);
        set_ram8(m68k.a[0] + obj_half_height, 0x10);
        place(0x80, 0x40);
    }
    static void place(u16 x, u16 y) {
        set_ram16(m68k.a[0] + obj_x, x);
        set_ram16(m68k.a[0] + obj_y, y);
    }
    static i16 d1() { return static_cast<i16>(dw(1)); }
    static u8 d3b() { return static_cast<u8>(m68k.d[3]); }
    void call_with_d3(kit::Routine r, u16 d3) {
        m68k.d[3] = 0xABCD0000u | d3;
        call(r);
    }
};

TEST_F(ObjProbe, FloorDistanceIsNegativeInsideTheFloor) {
    set_block_row(1, 7, block_of(shape_full, solid_top));   // surface $70
    struct Row {
        u16 y;   // bottom pixel y + $10
        i16 d1;
    } rows[] = {{0x60, -1}, {0x61, -2}, {0x5F, 0}, {0x5A, 5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        place(0x80, r.y);
        set_ram8(terrain_angle_a, 0x55);
        call(entry::obj_floor_distance);
        EXPECT_EQ(d1(), r.d1);
        EXPECT_EQ(d3b(), 0x00);
        EXPECT_EQ(dw(2), r.y + 0x10);   // the sensor y
    }
    // Adding the distance puts the bottom on the last free row.
    place(0x80, 0x62);
    call(entry::obj_floor_distance);
    set_ram16(m68k.a[0] + obj_y, 0x62 + d1());
    call(entry::obj_floor_distance);
    EXPECT_EQ(d1(), 0);
}

TEST_F(ObjProbe, NothingWithinReach) {
    set_ram8(terrain_angle_a, 0x55);
    call(entry::obj_floor_distance);   // sensor y $50
    EXPECT_EQ(d1(), 0x1F);
    EXPECT_EQ(d3b(), 0x00);   // the angle byte was cleared
    set_ram8(terrain_angle_a, 0x55);
    call_with_d3(entry::obj_wall_distance_right, 8);   // sensor x $88
    EXPECT_EQ(d1(), 0x1F - 8);
    EXPECT_EQ(d3b(), 0x00);
    call_with_d3(entry::obj_wall_distance_left, static_cast<u16>(-8));   // sensor x $78
    EXPECT_EQ(d1(), 0x1F - 8);
    EXPECT_EQ(d3b(), 0x00);
    // The ceiling keeps the byte's earlier value, snapped when odd.
    set_ram8(terrain_angle_a, 0x24);
    call(entry::obj_ceiling_distance);
    EXPECT_EQ(d3b(), 0x24);
    set_ram8(terrain_angle_a, 0x25);
    call(entry::obj_ceiling_distance);
    EXPECT_EQ(d3b(), 0x80);
}

TEST_F(ObjProbe, OddAnglesSnapToTheProbesQuarter) {
    // Odd-angled solid blocks all around the object at (x $80, y $40).
    set_block_row(1, 5, block_of(shape_odd, solid_all));      // floor under y $50
    set_block_row(1, 2, block_of(shape_odd, solid_all));      // ceiling over y $30
    set_block_column(1, 9, block_of(shape_odd, solid_all));   // right of x $88
    set_block_column(1, 6, block_of(shape_odd, solid_all));   // left of x $78
    call(entry::obj_floor_distance);
    EXPECT_EQ(d3b(), probe_snap_floor);
    call_with_d3(entry::obj_wall_distance_right, 8);
    EXPECT_EQ(d3b(), probe_snap_right);
    call(entry::obj_ceiling_distance);
    EXPECT_EQ(d3b(), probe_snap_ceiling);
    call_with_d3(entry::obj_wall_distance_left, static_cast<u16>(-8));
    EXPECT_EQ(d3b(), probe_snap_left);
    // An even angle comes back as it is.
    set_block_row(1, 5, block_of(shape_tilted, solid_all));
    call(entry::obj_floor_distance);
    EXPECT_EQ(d3b(), 0x20);
}

TEST_F(ObjProbe, RegistersForTheCallers) {
    m68k.d[3] = 0xABCD0000u | 0x0008;
    call(entry::obj_wall_distance_right);
    EXPECT_EQ(m68k.d[3] & 0xFFFFFF00u, 0xABCD0000u);   // bits 8-15: the sensor x $88
    EXPECT_EQ(dw(2), 0x40);
    EXPECT_EQ(m68k.d[5], 0xEu);
    EXPECT_EQ(dw(6), probe_flip_none);
    EXPECT_EQ(m68k.a[3], 0x10u);
    EXPECT_EQ(m68k.a[4], 0xFFFFF768u);
    call(entry::obj_ceiling_distance);
    EXPECT_EQ(dw(2), (0x40 - 0x10) ^ 0xF);
    EXPECT_EQ(m68k.d[5], 0xEu);
    EXPECT_EQ(dw(6), probe_flip_up);
    EXPECT_EQ(m68k.a[3], 0xFFFFFFF0u);
    call_with_d3(entry::obj_wall_distance_left, static_cast<u16>(-9));
    EXPECT_EQ(dw(6), probe_flip_left);
    EXPECT_EQ(m68k.a[3], 0xFFFFFFF0u);
    call(entry::obj_floor_distance);
    EXPECT_EQ(m68k.d[5], 0xDu);
    EXPECT_EQ(m68k.a[3], 0x10u);
}

TEST_F(ObjProbe, FloorAtTheObjectsOwnXIsTheFloorDistance) {
    set_block(1, 5, 8, block_of(shape_ramp, solid_top));
    call(entry::obj_floor_distance);
    const u32 d1_own = m68k.d[1], d3_own = m68k.d[3];
    m68k.d[1] = m68k.d[3] = 0;
    call_with_d3(entry::obj_floor_distance_at, 0x80);
    EXPECT_EQ(m68k.d[1] & 0xFFFF, d1_own & 0xFFFF);
    EXPECT_EQ(m68k.d[3] & 0xFFFF, d3_own & 0xFFFF);
    // Ahead of the object: ramp column 8 rises higher than column 0.
    call_with_d3(entry::obj_floor_distance_at, 0x88);
    EXPECT_EQ(d1(), 0xF - (9 + 0));
}

// The leftward wall probe takes the sensor's column as it is: from column 2 it measures
// what a mirrored leftward probe measures from column $D, and the other way round.
TEST_F(ObjProbe, LeftWallSensorIsNotMirrored) {
    set_block_column(1, 2, block_of(shape_full, solid_sides));   // wall x $20-$2F
    place(0x32, 0x40);
    call_with_d3(entry::obj_wall_distance_left, 0);
    EXPECT_EQ(d1(), 0x3D - 0x30);   // free columns from $3C down to $30
    place(0x3D, 0x40);
    call_with_d3(entry::obj_wall_distance_left, 0);
    EXPECT_EQ(d1(), 0x32 - 0x30);
}

TEST_F(ObjProbe, FloorBitAndSideBit) {
    set_block_row(1, 5, block_of(shape_low, solid_top));
    set_block_row(1, 2, block_of(shape_low, solid_top));
    set_block_column(1, 9, block_of(shape_low, solid_top));
    call(entry::obj_floor_distance);   // sensor y $50, column 4: surface $5C
    EXPECT_EQ(d1(), 0xB);
    call(entry::obj_ceiling_distance);
    EXPECT_EQ(d1(), 0x1F - ((0x30 ^ 0xF) & 0xF));         // nothing above within two blocks
    call_with_d3(entry::obj_wall_distance_right, 0x10);   // sensor x $90
    EXPECT_EQ(d1(), 0x1F);
}

}   // namespace
