// Jump, jump height, air steering, drag and camera return, slope factors, fall-off,
// the angle's return in the air and the unreached ceiling stop.
#include "camera/camera.h"
#include "game_ram.h"   // joy_held, joy_press
#include "move_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace move_test;

namespace {

constexpr u8 left = 1 << 2, right = 1 << 3, button_a = 1 << 6;
constexpr u8 rolled = 1 << player_status_rolled;
constexpr u8 in_air = 1 << player_status_in_air;
constexpr u8 water = 1 << player_status_underwater;

// A mode handler's first step: calls player_jump, then notes that it went on.
constexpr u32 handler_addr = 0x000400;
bool handler_went_on = false;
void test_mode_handler() {
    if (kit::jsr(entry::player_jump, handler_addr, handler_addr + 4, 18)) return;
    handler_went_on = true;
    kit::rts();
}
constexpr DispatchEntry handler_rows[] = {{handler_addr, 0, test_mode_handler}};

struct JumpFixture : MoveFixture {
    void SetUp() override {
        MoveFixture::SetUp();
        dispatch_add_list(handler_rows);
        handler_went_on = false;
    }
};

// A new press with 6 pixels of room above jumps: $680 up on level ground added to the
// speeds, rolled up, in the air, jump_flag set, stick_flag cleared, sound $A0, and the
// rest of the mode handler skipped.
TEST_F(JumpFixture, JumpFromTheGround) {
    struct Case {
        const char* name;
        u8 press;
        s16 room;
        u8 status;
        bool jumps;
    } cases[] = {
        {"room 6", button_a, 6, 0, true},
        {"room 5", button_a, 5, 0, false},
        {"inside the ceiling", button_a, -1, 0, false},
        {"held only", 0, 6, 0, false},
        {"under water", button_a, 6, water, true},
        {"already rolled", button_a, 6, rolled, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player(0x200, 0x100);
        const bool was_rolled = c.status & rolled;
        if (was_rolled) {
            set_ram8(obj0 + obj_half_height, player_roll_half_height);
            set_ram8(obj0 + obj_half_width, player_roll_half_width);
        }
        set_ram8(obj0 + obj_status, c.status | 1 << player_status_pushing);
        set_ram16(obj0 + obj_xvel, 0x300);
        set_ram8(obj0 + obj_stick_flag, 1);
        set_ram8(joy_held, button_a);
        set_ram8(joy_press, c.press);
        answers.push_back({c.room});
        answers.push_back({c.room});
        call(handler_addr);
        EXPECT_EQ(handler_went_on, !c.jumps);
        if (c.press) {
            // The room above: two upward sensors from the head.
            ASSERT_EQ(probes.size(), 2u);
            EXPECT_FALSE(probes[0].wall);
            EXPECT_EQ(probes[0].step, -0x10);
        } else {
            EXPECT_TRUE(probes.empty());
        }
        EXPECT_EQ(bit(obj0 + obj_status, player_status_in_air), c.jumps);
        EXPECT_EQ(ram8(obj0 + obj_jump_flag), c.jumps ? 1u : 0u);
        EXPECT_EQ(ram8(obj0 + obj_stick_flag), c.jumps ? 0u : 1u);
        EXPECT_EQ(ram8(snd_queue_b), c.jumps ? sfx_jump : 0u);
        EXPECT_EQ(sram16(obj0 + obj_xvel), 0x300);
        EXPECT_EQ(sram16(obj0 + obj_yvel), !c.jumps ? 0 : (c.status & water) ? -0x380 : -0x680);
        EXPECT_EQ(bit(obj0 + obj_status, player_status_pushing), !c.jumps);
        if (!c.jumps) continue;
        EXPECT_TRUE(bit(obj0 + obj_status, player_status_rolled));
        EXPECT_EQ(bit(obj0 + obj_status, player_status_roll_jump), was_rolled);
        EXPECT_EQ(ram8(obj0 + obj_half_height),
                  was_rolled ? player_stand_half_height : player_roll_half_height);
        EXPECT_EQ(ram8(obj0 + obj_half_width),
                  was_rolled ? player_stand_half_width : player_roll_half_width);
        EXPECT_EQ(ram16(obj0 + obj_y), was_rolled ? 0x100u : 0x105u);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), was_rolled ? 0u : player_anim_rolled);
    }
}

// On a wall (angle $40) the jump leaves along the surface normal: sideways, xvel +$680.
TEST_F(JumpFixture, JumpOffAWall) {
    player();
    set_ram8(obj0 + obj_angle, 0x40);
    set_ram8(joy_press, button_a);
    call(handler_addr);
    EXPECT_EQ(sram16(obj0 + obj_xvel), 0x680);
    EXPECT_EQ(sram16(obj0 + obj_yvel), 0);
    // The room is probed to the right of the player's feet (direction $C0).
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_TRUE(probes[0].wall);
    EXPECT_EQ(probes[0].step, 0x10);
}

// The release cut and the rise cap.
TEST_F(MoveFixture, JumpHeight) {
    struct Case {
        u8 flag, status;
        s16 yvel;
        u8 held;
        s16 e_yvel;
    } cases[] = {
        {1, 0, -0x400, 0, -0x400},        {1, 0, -0x401, 0, -0x400},
        {1, 0, -0x401, button_a, -0x401}, {1, water, -0x201, 0, -0x200},
        {1, water, -0x200, 0, -0x200},    {0, 0, -0xFC1, 0, -0xFC0},
        {0, 0, -0xFC0, 0, -0xFC0},        {0, 0, -0x1000, button_a, -0xFC0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flag) << " " << c.yvel);
        SetUp();
        player();
        set_ram8(obj0 + obj_status, in_air | c.status);
        set_ram8(obj0 + obj_jump_flag, c.flag);
        set_ram16(obj0 + obj_yvel, static_cast<u16>(c.yvel));
        set_ram8(joy_held, c.held);
        call(entry::player_jump_height);
        EXPECT_EQ(sram16(obj0 + obj_yvel), c.e_yvel);
    }
}

// Steering by twice the acceleration, capped in the held direction only; none after a
// rolled jump; the camera target returns towards $60 in either case.
TEST_F(MoveFixture, AirControl) {
    struct Case {
        const char* name;
        u8 status;
        s16 xvel;
        u8 held;
        s16 e_xvel;
        bool e_left;
    } cases[] = {
        {"right beyond top speed", in_air, 0x700, right, 0x600, false},
        {"left against a fast right", in_air, 0x700, left, 0x6E8, true},
        {"left beyond top speed", in_air | 1, -0x700, left, -0x600, true},
        {"both", in_air, 0, left | right, 0, false},
        {"rolled jump", in_air | rolled | 1 << player_status_roll_jump, 0x100, left, 0x100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player();
        set_ram8(obj0 + obj_status, c.status);
        set_ram16(obj0 + obj_xvel, static_cast<u16>(c.xvel));
        set_ram8(joy_held, c.held);
        set_ram16(cam_y_offset, 0x5E);
        call(entry::player_air_control);
        EXPECT_EQ(sram16(obj0 + obj_xvel), c.e_xvel);
        EXPECT_EQ(bit(obj0 + obj_status, 0), c.e_left);
        EXPECT_EQ(ram16(cam_y_offset), 0x60u);
    }
}

// Drag: only while -$400 <= yvel <= -1; xvel loses xvel >> 5 without changing sign.
TEST_F(MoveFixture, AirDrag) {
    struct Case {
        s16 yvel, xvel, e_xvel;
    } cases[] = {
        {-0x400, 0x40, 0x3E}, {-0x401, 0x40, 0x40}, {0, 0x40, 0x40},    {-1, 0x1F, 0x1F},
        {-1, -1, 0},          {-1, -0x40, -0x3E},   {-1, -0x21, -0x1F}, {-1, 0x7FFF, 0x7C00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yvel << " " << c.xvel);
        SetUp();
        player();
        set_ram16(obj0 + obj_yvel, static_cast<u16>(c.yvel));
        set_ram16(obj0 + obj_xvel, static_cast<u16>(c.xvel));
        call(entry::player_air_drag);
        EXPECT_EQ(sram16(obj0 + obj_xvel), c.e_xvel);
    }
}

// Slope factors: walking adds sin * $20 >> 8 to a moving player (a rightward one only
// when non-zero); rolling adds sin * $50 >> 8, a quarter of it against the motion.
TEST_F(MoveFixture, SlopeFactors) {
    struct Case {
        bool roll;
        u8 angle;
        s16 inertia, e_inertia;
    } cases[] = {
        {false, 0x20, 0x100, 0x116},  {false, 0xE0, 0x100, 0xE9},  {false, 0x20, 0, 0},
        {false, 0x20, -0x100, -0xEA}, {false, 0x70, 0x100, 0x100}, {false, 0x01, 0x100, 0x100},
        {true, 0x20, 0x100, 0x138},   {true, 0xE0, 0x100, 0xF1},   {true, 0xE0, -0x100, -0x139},
        {true, 0x20, -0x100, -0xF2},  {true, 0xE0, 0, -0xF},       {true, 0x20, 0, 0x38},
        {true, 0x80, 0x100, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roll << " " << int(c.angle) << " " << c.inertia);
        SetUp();
        player();
        set_ram8(obj0 + obj_angle, c.angle);
        set_ram16(obj0 + obj_inertia, static_cast<u16>(c.inertia));
        call(c.roll ? entry::player_slope_roll : entry::player_slope_walk);
        EXPECT_EQ(sram16(obj0 + obj_inertia), c.e_inertia);
    }
}

// Too slow off the floor quadrant: into the air with a $1E frame lock; the lock counts
// down instead of testing; stick_flag stops both.
TEST_F(MoveFixture, FallOff) {
    struct Case {
        const char* name;
        u8 angle;
        s16 inertia;
        u8 stick;
        u16 lock;
        bool e_drop;
        u16 e_lock;
    } cases[] = {
        {"$27F on a wall", 0x40, 0x27F, 0, 0, true, 0x1E},
        {"$280 on a wall", 0x40, 0x280, 0, 0, false, 0},
        {"-$27F on a wall", 0x40, -0x27F, 0, 0, true, 0x1E},
        {"-$8000 on a wall", 0x40, -0x8000, 0, 0, false, 0},
        {"angle $20", 0x20, 0x100, 0, 0, true, 0x1E},
        {"angle $1F", 0x1F, 0x100, 0, 0, false, 0},
        {"locked", 0x40, 0x100, 0, 5, false, 4},
        {"stick", 0x40, 0x100, 1, 5, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player();
        set_ram8(obj0 + obj_status, rolled);
        set_ram8(obj0 + obj_angle, c.angle);
        set_ram16(obj0 + obj_inertia, static_cast<u16>(c.inertia));
        set_ram8(obj0 + obj_stick_flag, c.stick);
        set_ram16(obj0 + obj_input_lock, c.lock);
        call(entry::player_fall_off_check);
        EXPECT_EQ(ram8(obj0 + obj_status), c.e_drop ? rolled | in_air : rolled);
        EXPECT_EQ(sram16(obj0 + obj_inertia), c.e_drop ? 0 : c.inertia);
        EXPECT_EQ(ram16(obj0 + obj_input_lock), c.e_lock);
    }
}

// The angle 2 steps a frame back to 0.
TEST_F(MoveFixture, AirAngleReturn) {
    const std::pair<u8, u8> cases[] = {{0, 0},    {1, 0},       {2, 0},       {0xFF, 0},
                                       {0xFE, 0}, {0x40, 0x3E}, {0x80, 0x82}, {0xC0, 0xC2}};
    for (auto [angle, e] : cases) {
        SCOPED_TRACE(int(angle));
        SetUp();
        player();
        set_ram8(obj0 + obj_angle, angle);
        call(entry::player_air_angle_return);
        EXPECT_EQ(ram8(obj0 + obj_angle), e);
    }
}

// The ceiling stop: on floor-quadrant ground with the head inside terrain, all speed
// stops and the pose is $B; otherwise nothing changes.
TEST_F(MoveFixture, CeilingStop) {
    struct Case {
        u8 angle;
        s16 d1;
        bool stops;
        size_t probes;
    } cases[] = {{0, -1, true, 2}, {0, 0, false, 2}, {0x40, -1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.angle));
        SetUp();
        player();
        set_ram8(obj0 + obj_angle, c.angle);
        set_ram16(obj0 + obj_inertia, 0x300);
        set_ram16(obj0 + obj_xvel, 0x300);
        set_ram16(obj0 + obj_yvel, 0x100);
        answers.push_back({c.d1});
        answers.push_back({c.d1});
        call(entry::player_ceiling_stop);
        EXPECT_EQ(probes.size(), c.probes);
        EXPECT_EQ(ram16(obj0 + obj_inertia), c.stops ? 0u : 0x300u);
        EXPECT_EQ(ram16(obj0 + obj_xvel), c.stops ? 0u : 0x300u);
        EXPECT_EQ(ram16(obj0 + obj_yvel), c.stops ? 0u : 0x100u);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), c.stops ? player_anim_ceiling : 0u);
    }
}

}   // namespace
