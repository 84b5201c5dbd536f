// Direction sensors: the quadrant each dispatcher picks (the diagonals differ), the
// sensor points of every probe, the nearer-distance pick and the angle snap.
#include "move_fixture.h"
#include "objects/obj_record.h"

using namespace move_test;

namespace {

struct Expect {
    bool wall;
    s16 x, y;
    u32 solid_bit;
    u16 flip;
    s16 step;
    u32 angle_byte;
};

void expect_probe(const Probe& p, const Expect& e) {
    EXPECT_EQ(p.wall, e.wall);
    EXPECT_EQ(p.x, e.x) << std::hex << p.x;
    EXPECT_EQ(p.y, e.y) << std::hex << p.y;
    EXPECT_EQ(p.solid_bit, e.solid_bit);
    EXPECT_EQ(p.flip, e.flip);
    EXPECT_EQ(p.step, e.step);
    EXPECT_EQ(p.angle_byte, e.angle_byte);
}

constexpr u32 ta = terrain_angle_a, tb = terrain_angle_b;

// player_wall_ahead_distance at rest from (x $200, y $100): the probe by quadrant (the
// diagonals $20/$E0 down, $60/$A0 up), 8 lower to the sides when bits 3-5 are clear,
// and D3 the direction byte (snapped when odd) when nothing is met.
TEST_F(MoveFixture, WallAheadQuadrants) {
    struct Case {
        u8 dir;
        Expect e;
        u8 e_d3;
    } cases[] = {
        {0x20, {false, 0x200, 0x10A, 0xE, 0, 0x10, ta}, 0x20},
        {0xE0, {false, 0x200, 0x10A, 0xE, 0, 0x10, ta}, 0xE0},
        {0x60, {false, 0x200, (0x100 - 0xA) ^ 0xF, 0xE, 0x1000, -0x10, ta}, 0x60},
        {0xA0, {false, 0x200, (0x100 - 0xA) ^ 0xF, 0xE, 0x1000, -0x10, ta}, 0xA0},
        {0xC0, {true, 0x20A, 0x108, 0xE, 0, 0x10, ta}, 0xC0},
        {0xC8, {true, 0x20A, 0x100, 0xE, 0, 0x10, ta}, 0xC8},
        {0x40, {true, (0x200 - 0xA) ^ 0xF, 0x108, 0xE, 0x0800, -0x10, ta}, 0x40},
        {0x21, {true, (0x200 - 0xA) ^ 0xF, 0x100, 0xE, 0x0800, -0x10, ta}, 0x40},
        {0xA1, {true, 0x20A, 0x100, 0xE, 0, 0x10, ta}, 0xC0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.dir));
        SetUp();
        player(0x200, 0x100);
        m68k.d[0] = c.dir;
        call(entry::player_wall_ahead_distance);
        ASSERT_EQ(probes.size(), 1u);
        expect_probe(probes[0], c.e);
        EXPECT_EQ(m68k.d[1] & 0xFFFF, static_cast<u32>(free_distance));
        EXPECT_EQ(m68k.d[3] & 0xFF, c.e_d3);
        EXPECT_EQ(ram8(tb), c.dir);
    }
}

// The next-frame position counts only in whole pixels of the 16.16 sums.
TEST_F(MoveFixture, WallAheadNextFramePosition) {
    for (u16 frac : {u16{0x7FFF}, u16{0x8000}}) {
        SCOPED_TRACE(frac);
        SetUp();
        player(0x200, 0x100);
        set_ram16(obj0 + obj_x + 2, frac);
        set_ram16(obj0 + obj_xvel, 0x80);
        set_ram16(obj0 + obj_yvel, static_cast<u16>(-0x300));
        m68k.d[0] = 0xC8;
        call(entry::player_wall_ahead_distance);
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0].x, (frac >= 0x8000 ? 0x201 : 0x200) + 0xA);
        EXPECT_EQ(probes[0].y, 0xFD);
    }
}

// player_room_distance: a plain (D0 + $20) & $C0, so $20 probes left and $A0 right.
TEST_F(MoveFixture, RoomDistanceQuadrants) {
    struct Case {
        u8 dir;
        bool wall;
        s16 step;
    } cases[] = {{0x20, true, -0x10}, {0xA0, true, 0x10},  {0x60, false, -0x10},
                 {0xE0, false, 0x10}, {0x1F, false, 0x10}, {0x9F, false, -0x10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.dir));
        SetUp();
        player();
        m68k.d[0] = c.dir;
        call(entry::player_room_distance);
        ASSERT_EQ(probes.size(), 2u);
        EXPECT_EQ(probes[0].wall, c.wall);
        EXPECT_EQ(probes[0].step, c.step);
        EXPECT_EQ(probes[0].angle_byte, ta);
        EXPECT_EQ(probes[1].angle_byte, tb);
        // Nothing met: the direction byte, snapped when odd.
        const u8 snap = c.step < 0 ? (c.wall ? 0x40 : 0x80) : (c.wall ? 0xC0 : 0x00);
        EXPECT_EQ(m68k.d[3] & 0xFF, (c.dir & 1) ? snap : c.dir);
    }
}

// The two-sensor routines' points (x $200, y $100, half_height $13, half_width 9).
TEST_F(MoveFixture, TwoSensorPoints) {
    struct Case {
        const char* name;
        kit::Routine r;
        Expect first, second;
    } cases[] = {
        {"down",
         entry::player_distance_down,
         {false, 0x209, 0x113, 0xD, 0, 0x10, ta},
         {false, 0x1F7, 0x113, 0xD, 0, 0x10, tb}},
        {"up",
         entry::player_distance_up,
         {false, 0x209, 0xED ^ 0xF, 0xE, 0x1000, -0x10, ta},
         {false, 0x1F7, 0xED ^ 0xF, 0xE, 0x1000, -0x10, tb}},
        {"right",
         entry::player_distance_right,
         {true, 0x213, 0xF7, 0xE, 0, 0x10, ta},
         {true, 0x213, 0x109, 0xE, 0, 0x10, tb}},
        {"left",
         entry::player_distance_left,
         {true, 0x1ED ^ 0xF, 0xF7, 0xE, 0x0800, -0x10, ta},
         {true, 0x1ED ^ 0xF, 0x109, 0xE, 0x0800, -0x10, tb}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player(0x200, 0x100);
        call(c.r);
        ASSERT_EQ(probes.size(), 2u);
        expect_probe(probes[0], c.first);
        expect_probe(probes[1], c.second);
    }
}

// The pick: D1 the smaller distance with its sensor's angle, D0 the other; equal
// distances take the second sensor's angle; an odd angle becomes the snap angle.
TEST_F(MoveFixture, NearerDistanceAndSnap) {
    struct Case {
        kit::Routine r;
        Answer a, b;
        s16 e_d1, e_d0;
        u8 e_d3;
    } cases[] = {
        {entry::player_distance_down, {5, 0x10}, {3, 0x12}, 3, 5, 0x12},
        {entry::player_distance_down, {2, 0x10}, {7, 0x12}, 2, 7, 0x10},
        {entry::player_distance_down, {4, 0x10}, {4, 0x12}, 4, 4, 0x12},
        {entry::player_distance_down, {-3, 0x11}, {5, 0x12}, -3, 5, 0x00},
        {entry::player_distance_up, {-1, 0x91}, {0, 0x90}, -1, 0, 0x80},
        {entry::player_distance_right, {1, 0xC3}, {2, 0}, 1, 2, 0xC0},
        {entry::player_distance_left, {1, 0x41}, {2, 0}, 1, 2, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.r.addr << " " << c.a.d1 << " " << c.b.d1);
        SetUp();
        player();
        answers = {c.a, c.b};
        call(c.r);
        EXPECT_EQ(static_cast<s16>(m68k.d[1]), c.e_d1);
        EXPECT_EQ(static_cast<s16>(m68k.d[0]), c.e_d0);
        EXPECT_EQ(m68k.d[3] & 0xFF, c.e_d3);
    }
}

// The one-sensor probes from the object's own position, 10 pixels out, each snapping
// an odd angle to its direction's flat angle.
TEST_F(MoveFixture, OwnPositionProbes) {
    struct Case {
        const char* name;
        kit::Routine r;
        Expect e;
        u8 e_snap;
    } cases[] = {
        {"down", entry::player_probe_down_here, {false, 0x200, 0x10A, 0xE, 0, 0x10, ta}, 0x00},
        {"up",
         entry::player_probe_up_here,
         {false, 0x200, 0xF6 ^ 0xF, 0xE, 0x1000, -0x10, ta},
         0x80},
        {"right", entry::player_probe_right_here, {true, 0x20A, 0x100, 0xE, 0, 0x10, ta}, 0xC0},
        {"left",
         entry::player_probe_left_here,
         {true, 0x1F6 ^ 0xF, 0x100, 0xE, 0x0800, -0x10, ta},
         0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (u8 angle : {u8{0x21}, u8{0x22}}) {
            SetUp();
            player(0x200, 0x100);
            answers = {{-2, angle}};
            call(c.r);
            ASSERT_EQ(probes.size(), 1u);
            expect_probe(probes[0], c.e);
            EXPECT_EQ(static_cast<s16>(m68k.d[1]), -2);
            EXPECT_EQ(m68k.d[3] & 0xFF, angle & 1 ? c.e_snap : angle);
            // D2 and D3 keep the sensor point's coordinates apart from the low byte.
            EXPECT_EQ(m68k.d[2] & 0xFF, c.e_snap);
        }
    }
}

}   // namespace
