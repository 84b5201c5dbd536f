// Rolling: the roll check, the start of a roll, the brake and friction of the rolling
// movement, the unroll at inertia 0 and the xvel cap.
#include "game_ram.h"   // joy_held
#include "move_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace move_test;

namespace {

constexpr u8 left = 1 << 2, right = 1 << 3, down = 1 << 1;
constexpr u8 rolled = 1 << player_status_rolled;

void rolled_player(s16 inertia) {
    MoveFixture::player(0x200, 0x105);
    set_ram8(obj0 + obj_status, rolled);
    set_ram8(obj0 + obj_half_height, player_roll_half_height);
    set_ram8(obj0 + obj_half_width, player_roll_half_width);
    set_ram16(obj0 + obj_inertia, static_cast<u16>(inertia));
}

// Down alone at |inertia| >= $80 rolls: rolled shape, y + 5, sound $BE.
TEST_F(MoveFixture, RollCheck) {
    struct Case {
        const char* name;
        s16 inertia;
        u8 held;
        u8 slide;
        bool rolls;
    } cases[] = {
        {"$7F", 0x7F, down, 0, false},
        {"-$7F", -0x7F, down, 0, false},
        {"$80", 0x80, down, 0, true},
        {"-$80", -0x80, down, 0, true},
        {"down and left", 0x100, down | left, 0, false},
        {"down and right", 0x100, down | right, 0, false},
        {"no down", 0x100, 0, 0, false},
        {"slide", 0x100, down, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player(0x200, 0x100);
        set_ram16(obj0 + obj_inertia, static_cast<u16>(c.inertia));
        set_ram8(joy_held, c.held);
        set_ram8(zone_slide_active, c.slide);
        call(entry::player_check_roll);
        EXPECT_EQ(bit(obj0 + obj_status, player_status_rolled), c.rolls);
        EXPECT_EQ(ram16(obj0 + obj_y), c.rolls ? 0x105u : 0x100u);
        EXPECT_EQ(ram8(obj0 + obj_half_height),
                  c.rolls ? player_roll_half_height : player_stand_half_height);
        EXPECT_EQ(ram8(obj0 + obj_half_width),
                  c.rolls ? player_roll_half_width : player_stand_half_width);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), c.rolls ? player_anim_rolled : 0u);
        EXPECT_EQ(ram8(snd_queue_b), c.rolls ? sfx_roll : 0u);
        EXPECT_EQ(sram16(obj0 + obj_inertia), c.inertia);
    }
}

// A roll started from standing goes right at $200 whatever the facing; a second start
// while rolled changes nothing and requests no sound.
TEST_F(MoveFixture, StartRollFromStandingAndTwice) {
    player(0x200, 0x100);
    set_ram8(obj0 + obj_status, 1);   // facing left
    call(entry::player_start_roll);
    EXPECT_EQ(sram16(obj0 + obj_inertia), 0x200);
    EXPECT_EQ(ram8(obj0 + obj_status), 1u | rolled);
    set_ram8(snd_queue_b, 0);
    call(entry::player_start_roll);
    EXPECT_EQ(ram16(obj0 + obj_y), 0x105u);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
}

// The pad only brakes (D4 = decel / 4), friction (accel / 2) every frame, the unroll at
// exactly 0, and xvel capped at +-$1000 while inertia keeps its value.
TEST_F(MoveFixture, RollingMovement) {
    struct Case {
        const char* name;
        s16 inertia;
        u8 held;
        u16 lock;
        s16 e_inertia;
        bool e_left;
        u8 e_anim;
    } cases[] = {
        {"brake right roll past 0", 0x10, left, 0, -0x7A, false, 0},
        {"brake right roll to 0", 0x20, left, 0, 0, false, player_anim_stand},
        {"brake left roll past 0", -0x20, right, 0, 0x7A, true, 0},
        {"holding the roll's way", 0x100, right, 0, 0xFA, false, player_anim_rolled},
        {"holding left while rolling left", -0x100, left, 0, -0xFA, true, player_anim_rolled},
        {"locked", 0x10, left, 5, 0xA, false, 0},
        {"friction to 0", 0x5, 0, 0, 0, false, player_anim_stand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        rolled_player(c.inertia);
        if (c.inertia < 0) set_ram8(obj0 + obj_status, rolled | 1);
        set_ram8(joy_held, c.held);
        set_ram16(obj0 + obj_input_lock, c.lock);
        call(entry::player_roll_move);
        EXPECT_EQ(sram16(obj0 + obj_inertia), c.e_inertia);
        EXPECT_EQ(bit(obj0 + obj_status, 0), c.e_left);
        const bool unrolled = c.e_inertia == 0;
        EXPECT_EQ(bit(obj0 + obj_status, player_status_rolled), !unrolled);
        EXPECT_EQ(ram16(obj0 + obj_y), unrolled ? 0x100u : 0x105u);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), c.e_anim);
        EXPECT_EQ(sram16(obj0 + obj_xvel), c.e_inertia);
    }
    // The cap: xvel $1000 at inertia $1400 on level ground, inertia kept; yvel uncapped.
    SetUp();
    rolled_player(0x1400);
    call(entry::player_roll_move);
    EXPECT_EQ(sram16(obj0 + obj_inertia), 0x13FA);
    EXPECT_EQ(sram16(obj0 + obj_xvel), 0x1000);
    SetUp();
    rolled_player(-0x1400);
    call(entry::player_roll_move);
    EXPECT_EQ(sram16(obj0 + obj_xvel), -0x1000);
    SetUp();
    rolled_player(0x1400);
    set_ram8(obj0 + obj_angle, 0x40);   // straight down a wall
    call(entry::player_roll_move);
    EXPECT_EQ(sram16(obj0 + obj_yvel), 0x13FA);
    EXPECT_EQ(sram16(obj0 + obj_xvel), 0);
    // The slide effect: no brake, friction or unroll.
    SetUp();
    rolled_player(0);
    set_ram8(zone_slide_active, 1);
    call(entry::player_roll_move);
    EXPECT_TRUE(bit(obj0 + obj_status, player_status_rolled));
}

}   // namespace
