// Air collision: the handler by direction of motion, walls before floors, the landing
// test, the landing speed by floor angle, ceilings, and player_land itself.
#include "game_ram.h"
#include "move_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace move_test;

namespace {

constexpr u8 rolled = 1 << player_status_rolled;
constexpr u8 in_air = 1 << player_status_in_air;

void flyer(s16 xvel, s16 yvel, u8 status = in_air) {
    MoveFixture::player(0x200, 0x100);
    set_ram8(obj0 + obj_status, status);
    set_ram16(obj0 + obj_xvel, static_cast<u16>(xvel));
    set_ram16(obj0 + obj_yvel, static_cast<u16>(yvel));
}

// The motion angle less $20 picks the handler: no speed counts as down; each handler's
// first probe tells which one ran (left wall for down, left and up; right wall for right).
TEST_F(MoveFixture, HandlerByMotion) {
    struct Case {
        s16 xvel, yvel;
        u8 e_angle, e_quadrant;
        size_t e_probes;
        bool e_first_left;
    } cases[] = {
        {0, 0, 0x40, 0x00, 4, true},            // down: both walls, two floor sensors
        {0, 0x100, 0x40, 0x00, 4, true},        // down
        {0x100, 0, 0x00, 0xC0, 5, false},       // right: wall, ceiling (2), floor (2)
        {-0x100, 0x100, 0x60, 0x40, 5, true},   // left: wall, ceiling (2), floor (2)
        {0, -0x100, 0xC0, 0x80, 4, true},       // up: both walls, two ceiling sensors
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xvel << " " << c.yvel);
        SetUp();
        flyer(c.xvel, c.yvel);
        call(entry::player_air_collision);
        EXPECT_EQ(ram8(air_move_angle), c.e_angle);
        EXPECT_EQ(ram8(air_move_offset), static_cast<u8>(c.e_angle - 0x20));
        EXPECT_EQ(ram8(air_move_quadrant), c.e_quadrant);
        ASSERT_FALSE(probes.empty());
        EXPECT_TRUE(probes[0].wall);
        EXPECT_EQ(probes[0].step, c.e_first_left ? -0x10 : 0x10);
        EXPECT_EQ(probes.size(), c.e_probes);
        EXPECT_TRUE(bit(obj0 + obj_status, player_status_in_air));   // nothing was met
    }
}

// The landing test with yvel $300 (limit -11): the nearer sensor at -11 lands, both at
// -12 do not, -12 with the other at -5 lands and moves y by -12.
TEST_F(MoveFixture, LandingTest) {
    struct Case {
        s16 a, b;
        bool lands;
        s16 e_dy;
    } cases[] = {{-11, -11, true, -11},
                 {-12, -12, false, 0},
                 {-12, -5, true, -12},
                 {-5, -12, true, -12},
                 {0, 4, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        SetUp();
        flyer(0, 0x300);
        set_ram8(obj0 + obj_jump_flag, 1);
        set_ram16(chain_counter, 6);
        answers = {{free_distance}, {free_distance}, {c.a, 0}, {c.b, 0}};
        call(entry::player_air_collision);
        EXPECT_EQ(ram8(air_floor_distance), static_cast<u8>(std::min(c.a, c.b)));
        EXPECT_EQ(bit(obj0 + obj_status, player_status_in_air), !c.lands);
        EXPECT_EQ(sram16(obj0 + obj_y), 0x100 + c.e_dy);
        EXPECT_EQ(ram8(obj0 + obj_jump_flag), c.lands ? 0u : 1u);
        EXPECT_EQ(ram16(chain_counter), c.lands ? 0u : 6u);
    }
}

// The landing speed by the floor's angle: level keeps xvel, shallow halves yvel, steep
// takes yvel (at most $FC0) and drops xvel; angles $80-$FF negate.
TEST_F(MoveFixture, LandingSpeedByAngle) {
    struct Case {
        u8 angle;
        s16 xvel, yvel;
        s16 e_xvel, e_yvel, e_inertia;
    } cases[] = {
        {0x00, 0x400, 0x600, 0x400, 0, 0x400},     {0xF0, 0x400, 0x600, 0x400, 0, 0x400},
        {0x18, 0x400, 0x600, 0x400, 0x300, 0x300}, {0xE8, 0x400, 0x600, 0x400, 0x300, -0x300},
        {0x30, 0x400, 0x1200, 0, 0xFC0, 0xFC0},    {0xD0, 0x400, 0x800, 0, 0x800, -0x800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.angle));
        SetUp();
        flyer(c.xvel, c.yvel, in_air | rolled);
        set_ram8(obj0 + obj_anim_id, player_anim_rolled);
        answers = {{free_distance}, {free_distance}, {-1, c.angle}, {-1, c.angle}};
        call(entry::player_air_collide_down);
        EXPECT_EQ(ram8(obj0 + obj_angle), c.angle);
        EXPECT_EQ(sram16(obj0 + obj_xvel), c.e_xvel);
        EXPECT_EQ(sram16(obj0 + obj_yvel), c.e_yvel);
        EXPECT_EQ(sram16(obj0 + obj_inertia), c.e_inertia);
        EXPECT_EQ(ram8(obj0 + obj_status), 0u);   // landed and unrolled
        EXPECT_EQ(ram16(obj0 + obj_y), 0x100u - 1 - 5);
        EXPECT_EQ(ram8(obj0 + obj_half_height), player_stand_half_height);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), player_anim_walk);
    }
}

// Falling down past walls: both sides are resolved before the floor, in turn.
TEST_F(MoveFixture, WallsBeforeTheFloor) {
    flyer(0x100, 0x300);
    answers = {{-3}, {-2}, {-1, 0}, {-1, 0}};
    call(entry::player_air_collide_down);
    EXPECT_EQ(ram16(obj0 + obj_x), 0x200u + 3 - 2);
    EXPECT_EQ(sram16(obj0 + obj_inertia), 0);   // xvel was stopped by the walls
    EXPECT_EQ(sram16(obj0 + obj_xvel), 0);
    ASSERT_EQ(probes.size(), 4u);
    EXPECT_EQ(probes[1].x, 0x203 + 0xA);   // the right probe after the first push
}

// Moving left (and right): a wall ends the handler with inertia = yvel; a ceiling stops
// a rise but keeps a fall and skips the floor; otherwise a falling player may land.
TEST_F(MoveFixture, SideHandlers) {
    for (bool to_right : {false, true}) {
        SCOPED_TRACE(to_right ? "right" : "left");
        const auto handler =
            to_right ? entry::player_air_collide_right : entry::player_air_collide_left;
        const s16 xvel = to_right ? 0x100 : -0x100;
        // A wall.
        SetUp();
        flyer(xvel, 0x180);
        answers = {{-4}};
        call(handler);
        EXPECT_EQ(ram16(obj0 + obj_x), to_right ? 0x1FCu : 0x204u);
        EXPECT_EQ(sram16(obj0 + obj_xvel), 0);
        EXPECT_EQ(sram16(obj0 + obj_inertia), 0x180);
        EXPECT_EQ(probes.size(), 1u);
        // A ceiling while falling: pushed down, yvel kept, no floor probe.
        SetUp();
        flyer(xvel, 0x100);
        answers = {{free_distance}, {-3}, {-3}};
        call(handler);
        EXPECT_EQ(ram16(obj0 + obj_y), 0x103u);
        EXPECT_EQ(sram16(obj0 + obj_yvel), 0x100);
        EXPECT_EQ(probes.size(), 3u);
        // A ceiling while rising: yvel 0.
        SetUp();
        flyer(xvel, -0x100);
        answers = {{free_distance}, {-3}, {-3}};
        call(handler);
        EXPECT_EQ(sram16(obj0 + obj_yvel), 0);
        // Rising without a ceiling: no floor test.
        SetUp();
        flyer(xvel, -0x100);
        call(handler);
        EXPECT_EQ(probes.size(), 3u);
        // Falling onto a floor: landed, yvel 0, inertia = xvel.
        SetUp();
        flyer(xvel, 0x200);
        answers = {{free_distance}, {free_distance}, {free_distance}, {-2, 0x10}, {-2, 0x10}};
        call(handler);
        EXPECT_EQ(ram16(obj0 + obj_y), 0xFEu);
        EXPECT_EQ(ram8(obj0 + obj_angle), 0x10u);
        EXPECT_EQ(sram16(obj0 + obj_yvel), 0);
        EXPECT_EQ(sram16(obj0 + obj_inertia), xvel);
        EXPECT_FALSE(bit(obj0 + obj_status, player_status_in_air));
    }
}

// Moving up: a level ceiling stops the rise; a sloped one lands the player on it with
// inertia from yvel (negated for angles $80-$FF), yvel and anim_id kept.
TEST_F(MoveFixture, CeilingHandler) {
    struct Case {
        u8 angle;
        bool lands;
        s16 e_inertia;
    } cases[] = {{0x80, false, 0}, {0x60, false, 0}, {0xB0, true, 0x300}, {0x50, true, -0x300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.angle));
        SetUp();
        flyer(0, -0x300);
        set_ram8(obj0 + obj_anim_id, 0x22);
        answers = {{free_distance}, {free_distance}, {-2, c.angle}, {-2, c.angle}};
        call(entry::player_air_collide_up);
        EXPECT_EQ(ram16(obj0 + obj_y), 0x102u);
        EXPECT_EQ(bit(obj0 + obj_status, player_status_in_air), !c.lands);
        EXPECT_EQ(sram16(obj0 + obj_yvel), c.lands ? -0x300 : 0);
        EXPECT_EQ(sram16(obj0 + obj_inertia), c.e_inertia);
        EXPECT_EQ(ram8(obj0 + obj_angle), c.lands ? c.angle : 0u);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), 0x22u);
    }
}

// player_land: in the air, pushing and rolled-jump bits cleared; a rolled player unrolls
// (y - 5, standing shape, walking); bits 0, 3, 6, 7 and the speeds stay.
TEST_F(MoveFixture, PlayerLand) {
    for (bool was_rolled : {false, true}) {
        SCOPED_TRACE(was_rolled);
        SetUp();
        player(0x200, 0x105);
        set_ram8(obj0 + obj_status, 0xFF & (was_rolled ? 0xFF : ~rolled));
        set_ram8(obj0 + obj_half_height, was_rolled ? player_roll_half_height : 0x13);
        set_ram8(obj0 + obj_half_width, was_rolled ? player_roll_half_width : 9);
        set_ram8(obj0 + obj_anim_id, 0x22);
        set_ram8(obj0 + obj_jump_flag, 1);
        set_ram16(obj0 + obj_xvel, 0x123);
        set_ram16(chain_counter, 8);
        call(entry::player_land);
        EXPECT_EQ(ram8(obj0 + obj_status), 0xC9u);
        EXPECT_EQ(ram16(obj0 + obj_y), was_rolled ? 0x100u : 0x105u);
        EXPECT_EQ(ram8(obj0 + obj_half_height), player_stand_half_height);
        EXPECT_EQ(ram8(obj0 + obj_half_width), player_stand_half_width);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), was_rolled ? 0u : 0x22u);
        EXPECT_EQ(ram8(obj0 + obj_jump_flag), 0u);
        EXPECT_EQ(ram16(chain_counter), 0u);
        EXPECT_EQ(ram16(obj0 + obj_xvel), 0x123u);
    }
}

}   // namespace
