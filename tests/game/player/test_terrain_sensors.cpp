// The player's ground sensors: standing on an object, the quadrant choice, the nearer
// sensor and its angle, the settle limits with and without stick_flag, and the
// corrections of the wall and ceiling quadrants.
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player_fixture.h"

using namespace player_test;

namespace {

using i16 = std::int16_t;

constexpr u8 in_air = 1 << player_status_in_air;
constexpr u8 pushing = 1 << player_status_pushing;

struct Sensors : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        standard_level();
        set_ram8(obj0 + obj_half_height, 0x13);
        set_ram8(obj0 + obj_half_width, 9);
        set_ram32(obj0 + obj_x, 0x00801234);
        set_ram32(obj0 + obj_y, 0x00505678);
    }
    static void place(u16 x, u16 y) {
        set_ram16(obj0 + obj_x, x);
        set_ram16(obj0 + obj_y, y);
    }
};

TEST_F(Sensors, StandingOnAnObjectProbesNothing) {
    set_ram8(obj0 + obj_status, 1 << player_status_on_object);
    set_ram8(obj0 + obj_angle, 0x30);
    set_ram8(terrain_angle_a, 0x55);
    set_ram8(terrain_angle_b, 0x55);
    m68k.d[0] = 0xFFFFFFFF;
    m68k.d[2] = 0x2222;
    call(entry::terrain_player_sensors);
    EXPECT_EQ(m68k.d[0], 0u);
    EXPECT_EQ(m68k.d[2], 0x2222u);
    EXPECT_EQ(ram8(terrain_angle_a), 0);
    EXPECT_EQ(ram8(terrain_angle_b), 0);
    EXPECT_EQ(ram8(obj0 + obj_angle), 0x30);
    EXPECT_EQ(ram8(obj0 + obj_status), 1 << player_status_on_object);
    EXPECT_EQ(ram32(obj0 + obj_x), 0x00801234u);
    EXPECT_EQ(ram32(obj0 + obj_y), 0x00505678u);
}

// With nothing to meet, the registers of the second probe tell which quadrant ran: its
// step (A3), flip mask (D6.w) and sensor point (D2, whose low byte then holds the angle
// written, and D3).
TEST_F(Sensors, TheAngleChoosesTheQuadrant) {
    struct Quadrant {
        u32 a3;
        u16 d6;
        u16 d2, d3;   // the second sensor: x $180, y $150, half_height $13, half_width 9
    };
    constexpr Quadrant floor{0x10, 0x0000, 0x0163, 0x0177};
    constexpr Quadrant left{0xFFFFFFF0, 0x0800, 0x0159, 0x016D ^ 0xF};
    constexpr Quadrant ceiling{0xFFFFFFF0, 0x1000, 0x013D ^ 0xF, 0x0177};
    constexpr Quadrant right{0x10, 0x0000, 0x0159, 0x0193};
    struct Row {
        u8 angle;
        Quadrant q;
    } rows[] = {
        {0x00, floor},   {0x20, floor}, {0x21, left},  {0x5F, left},  {0x60, ceiling},
        {0xA0, ceiling}, {0xA1, right}, {0xDF, right}, {0xE0, floor}, {0xFF, floor},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "angle $" << std::hex << int(r.angle));
        place(0x180, 0x150);
        set_ram8(obj0 + obj_angle, r.angle);
        set_ram8(obj0 + obj_status, 0);
        call(entry::terrain_player_sensors);
        const u8 snapped = (r.angle + 0x20) & 0xC0;
        EXPECT_EQ(m68k.a[3], r.q.a3);
        EXPECT_EQ(dw(6), r.q.d6);
        EXPECT_EQ(dw(2), (r.q.d2 & 0xFF00) | snapped);
        EXPECT_EQ(dw(3), r.q.d3);
        EXPECT_EQ(m68k.a[4], 0xFFFFF76Au);
        EXPECT_EQ(m68k.d[5], 0xDu);
        // Nothing met: both angle bytes keep the preset 3 and the angle snaps.
        EXPECT_EQ(ram8(terrain_angle_a), 3);
        EXPECT_EQ(ram8(terrain_angle_b), 3);
        EXPECT_EQ(ram8(obj0 + obj_angle), snapped);
    }
}

TEST_F(Sensors, PickKeepsTheNearerSensorAndItsAngle) {
    struct Row {
        const char* name;
        i16 d0, d1;
        u8 a, b, old_angle;
        i16 chosen;
        u8 angle;
    } rows[] = {
        {"second nearer", 5, 3, 0x10, 0x20, 0x00, 3, 0x20},
        {"first nearer", -2, 3, 0x10, 0x20, 0x00, -2, 0x10},
        {"a tie keeps the second", 4, 4, 0x10, 0x20, 0x00, 4, 0x20},
        {"odd byte: $1F rounds to $00", 1, 1, 0, 3, 0x1F, 1, 0x00},
        {"odd byte: $20 rounds to $40", 1, 1, 0, 3, 0x20, 1, 0x40},
        {"odd byte: $9F rounds to $80", 1, 1, 0, 3, 0x9F, 1, 0x80},
        {"odd byte: $A0 rounds to $C0", 1, 1, 0, 3, 0xA0, 1, 0xC0},
        {"odd byte: $E0 rounds to $00", 1, 1, 0, 3, 0xE0, 1, 0x00},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        m68k.d[0] = static_cast<u16>(r.d0);
        m68k.d[1] = static_cast<u16>(r.d1);
        m68k.d[2] = 0x12345678;
        set_ram8(terrain_angle_a, r.a);
        set_ram8(terrain_angle_b, r.b);
        set_ram8(obj0 + obj_angle, r.old_angle);
        call(entry::terrain_pick_sensor);
        EXPECT_EQ(static_cast<i16>(dw(1)), r.chosen);
        EXPECT_EQ(ram8(obj0 + obj_angle), r.angle);
        EXPECT_EQ(m68k.d[2], 0x12345600u | r.angle);
    }
}

// A level floor whose top row is $70 (block row 7 full, the rows below as well): the
// chosen distance is $6F - (y + half_height).
TEST_F(Sensors, FloorSettleLimits) {
    for (u32 r = 7; r < 16; ++r) set_block_row(1, r, block_of(shape_full, solid_top));
    struct Row {
        const char* name;
        u16 y;
        bool stick;
        u16 y_after;
        bool leaves;
    } rows[] = {
        {"d = 0", 0x5C, false, 0x5C, false},
        {"d = $E follows", 0x4E, false, 0x5C, false},
        {"d = $F leaves the ground", 0x4D, false, 0x4D, true},
        {"d = $F with stick_flag follows", 0x4D, true, 0x5C, false},
        {"d = $10 with stick_flag follows", 0x4C, true, 0x5C, false},
        {"d = -$E follows", 0x6A, false, 0x5C, false},
        {"d = -$F stays", 0x6B, false, 0x6B, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_ram32(obj0 + obj_y, static_cast<u32>(r.y) << 16 | 0x5678);
        set_ram16(obj0 + obj_x, 0x80);
        set_ram8(obj0 + obj_stick_flag, r.stick ? 1 : 0);
        set_ram8(obj0 + obj_status, pushing);
        set_ram8(obj0 + obj_anim_prev, 0x22);
        set_ram8(obj0 + obj_angle, 0x10);
        call(entry::terrain_player_sensors);
        EXPECT_EQ(ram16(obj0 + obj_y), r.y_after);
        EXPECT_EQ(ram16(obj0 + obj_y + 2), 0x5678);   // the fraction stays
        EXPECT_EQ(ram16(obj0 + obj_x), 0x80);
        EXPECT_EQ(ram8(obj0 + obj_status), r.leaves ? in_air : pushing);
        EXPECT_EQ(ram8(obj0 + obj_anim_prev), r.leaves ? 1 : 0x22);
        EXPECT_EQ(ram8(obj0 + obj_angle), 0x00);   // rewritten in every case
        EXPECT_EQ(m68k.a[7], stack_top);
    }
}

// The nearer of two different floors wins, with its angle: the first sensor (x + 9) over
// a tilted block at row 7, the second (x - 9) over a lower floor.
TEST_F(Sensors, TheNearerFloorGivesTheAngle) {
    set_block(1, 7, 8, block_of(shape_tilted, solid_top));   // x $80-$8F: surface $70
    set_block(1, 8, 7, block_of(shape_full, solid_top));     // x $70-$7F: surface $80
    place(0x80, 0x50);
    call(entry::terrain_player_sensors);
    EXPECT_EQ(ram8(terrain_angle_a), 0x20);
    EXPECT_EQ(ram8(terrain_angle_b), 3);   // the second sensor's probe met nothing in reach
    EXPECT_EQ(dw(0), 0x000C);
    EXPECT_EQ(ram8(obj0 + obj_angle), 0x20);
    EXPECT_EQ(ram16(obj0 + obj_y), 0x5C);
}

TEST_F(Sensors, WallAndCeilingCorrections) {
    struct Row {
        const char* name;
        u8 angle;
        u16 x, y;
        u16 x_after, y_after;
    } rows[] = {
        // Ceiling: block row 2 full, the sensor line y - $13 = $35 has 5 free rows above.
        {"ceiling d = 5", 0x80, 0xC0, 0x48, 0xC0, 0x43},
        // Right wall: block column 8 full, the sensor line x + $13 = $7B, 4 free columns.
        {"right wall d = 4", 0xC0, 0x68, 0x80, 0x6C, 0x80},
        // Left wall: block column 2 full, the sensor line x - $13 = $2D, 2 pixels deep.
        {"left wall d = -3", 0x40, 0x40, 0x80, 0x43, 0x80},
    };
    set_block_row(1, 2, block_of(shape_full, solid_top));
    for (u32 r = 0; r < 16; ++r) {
        set_block(1, r, 8, block_of(shape_full, solid_top));
        set_block(1, r, 2, block_of(shape_full, solid_top));
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set_ram8(obj0 + obj_angle, r.angle);
        place(r.x, r.y);
        call(entry::terrain_player_sensors);
        EXPECT_EQ(ram16(obj0 + obj_x), r.x_after);
        EXPECT_EQ(ram16(obj0 + obj_y), r.y_after);
        EXPECT_EQ(ram8(obj0 + obj_status), 0);
        EXPECT_EQ(ram8(obj0 + obj_angle), 0x00);   // the blocks' own angle
    }
}

// Deeper than the limit in a wall quadrant: the jump to the shared return changes nothing.
TEST_F(Sensors, BuriedInAWallStays) {
    for (u32 r = 0; r < 16; ++r) {
        set_block(1, r, 7, block_of(shape_full, solid_top));
        set_block(1, r, 8, block_of(shape_full, solid_top));
    }
    set_ram8(obj0 + obj_angle, 0xC0);
    place(0x6B, 0x80);   // the wall begins at $70, the sensor line $7E: d = -$F
    call(entry::terrain_player_sensors);
    EXPECT_EQ(ram16(obj0 + obj_x), 0x6B);
    EXPECT_EQ(ram8(obj0 + obj_status), 0);
}

}   // namespace
