// The bonus stage's player object: the roll axis and the gravity at several angles, the
// acceleration cases, the fall's three tests and the in-air bit, the jump, the camera, the
// frame's order of steps, the placement key, and both ways out of the exit spin-up.
#include <vector>

#include "bonus_player_fixture.h"
#include "bonus_stage/cell_collision.h"
#include "bonus_stage/cell_handlers.h"
#include "game_ram.h"   // joy_held, joy_press, pad_bit_c, scrl, ...
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_followers.h"
#include "player/player_frame.h"
#include "player/player_move.h"
#include "system/services.h"   // snd_queue_b

using namespace bonus_player_test;

namespace {

constexpr u32 start_x = 0x01000000;   // (256, 512), whole pixels in the high words
constexpr u32 start_y = 0x02000000;

struct BonusPlayer : BonusPlayerFixture {
    void SetUp() override {
        BonusPlayerFixture::SetUp();
        set_ram32(player + obj_x, start_x);
        set_ram32(player + obj_y, start_y);
    }
    static void set_inertia(i32 v) { set_ram16(player + obj_inertia, static_cast<u32>(v)); }
    static void set_velocity(i32 xv, i32 yv) {
        set_ram16(player + obj_xvel, static_cast<u32>(xv));
        set_ram16(player + obj_yvel, static_cast<u32>(yv));
    }
    static void set_status_bit(u8 bit, bool on) {
        const u8 s = status();
        set_ram8(player + obj_status, on ? (s | (1u << bit)) : (s & ~(1u << bit)));
    }
    // The calls made among the recorded neighbours, the collision included.
    static std::vector<u32> recorded() { return calls; }
};

i32 s16(u16 v) {
    return static_cast<std::int16_t>(v);
}

// ---- Roll -------------------------------------------------------------------------------------

// The roll goes along the quarter turn nearest the angle: x for $E0-$1F, y for $20-$5F
// (right meaning -y), -x for $60-$9F. Without input inertia $100 coasts to $F4 first, and
// x and y move by $F4 times the cosine and minus the sine of that quarter turn (256 = 1).
TEST_F(BonusPlayer, RollGoesAlongTheNearestQuarterTurn) {
    struct Case {
        u8 angle;
        i32 dx, dy;   // 16.16
    } const cases[] = {
        {0x00, 0xF4 * 256, 0},  {0x1F, 0xF4 * 256, 0},  {0xE0, 0xF4 * 256, 0},
        {0x20, 0, -0xF4 * 256}, {0x40, 0, -0xF4 * 256}, {0x5F, 0, -0xF4 * 256},
        {0x60, -0xF4 * 256, 0}, {0xA0, 0, 0xF4 * 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle $" << std::hex << int(c.angle));
        SetUp();
        set_angle(c.angle);
        set_inertia(0x100);
        call(entry::bonus_player_control);
        EXPECT_EQ(inertia(), 0xF4);
        EXPECT_EQ(ram32(player + obj_x), start_x + static_cast<u32>(c.dx));
        EXPECT_EQ(ram32(player + obj_y), start_y + static_cast<u32>(c.dy));
        ASSERT_EQ(probes.size(), 1u);   // tested at the new position
        EXPECT_EQ(probes[0].x, ram32(player + obj_x));
        EXPECT_EQ(probes[0].y, ram32(player + obj_y));
    }
}

// A roll into a solid cell leaves x and y exactly where they were and stops the roll.
TEST_F(BonusPlayer, RollIntoASolidCellIsUndone) {
    set_angle(0x10);
    set_inertia(0x7F8);
    set_ram8(joy_held, 1u << pad_bit_right);
    blocked = [](u32, u32) { return true; };
    call(entry::bonus_player_control);
    EXPECT_EQ(ram32(player + obj_x), start_x);
    EXPECT_EQ(ram32(player + obj_y), start_y);
    EXPECT_EQ(inertia(), 0);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].x, start_x + 0x800 * 256);
}

// Left and right: $C a frame up to $800, $40 a frame against the roll (through zero),
// friction $C without input; left first when both are held.
TEST_F(BonusPlayer, AccelerationCases) {
    constexpr u8 left = 1u << pad_bit_left;
    constexpr u8 right = 1u << pad_bit_right;
    struct Case {
        const char* name;
        u8 held;
        i32 before, after;
        bool facing_left;
    } const cases[] = {
        {"left from rest", left, 0, -0xC, true},
        {"right from rest", right, 0, 0xC, false},
        {"both from rest", left | right, 0, 0x34, false},
        {"both again", left | right, 0x34, 0x34, false},
        {"left brakes through zero", left, 0x20, -0x20, true},
        {"left brakes", left, 0x100, 0xC0, true},
        {"left to the top speed", left, -0x7F8, -0x800, true},
        {"left at the top speed", left, -0x800, -0x800, true},
        {"right to the top speed", right, 0x7F8, 0x800, false},
        {"right at the top speed", right, 0x800, 0x800, false},
        {"right brakes through zero", right, -0x20, 0x20, false},
        {"coast 5", 0, 5, 0, false},
        {"coast -5", 0, -5, 0, false},
        {"coast $C", 0, 0xC, 0, false},
        {"coast -$C", 0, -0xC, 0, false},
        {"coast $100", 0, 0x100, 0xF4, false},
        {"coast -$100", 0, -0x100, -0xF4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_inertia(c.before);
        set_status_bit(status_xflip, !c.facing_left);   // so that a change shows
        set_ram8(joy_held, c.held);
        call(entry::bonus_player_control);
        EXPECT_EQ(s16(inertia()), c.after);
        if (c.held != 0) {
            EXPECT_EQ((status() >> status_xflip) & 1, c.facing_left ? 1 : 0);
        }
    }
}

// ---- Fall ---------------------------------------------------------------------------------------

// Gravity $2A along (sin g, cos g) of the angle in steps of 4: down at 0, half-way between
// down and right at $20, right at $40. In free space the velocity grows by it and the
// player is in the air.
TEST_F(BonusPlayer, GravityTurnsWithTheAngle) {
    struct Case {
        u8 angle;
        i32 xvel, yvel;
    } const cases[] = {
        {0x00, 0, 42},
        {0x02, 0, 42},                              // steps of 4: still angle 0
        {0x20, (181 * 42) >> 8, (181 * 42) >> 8},   // 29 each
        {0x40, 42, 0},
        {0x80, 0, -42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle $" << std::hex << int(c.angle));
        SetUp();
        set_angle(c.angle);
        call(entry::bonus_player_fall);
        EXPECT_EQ(s16(xvel()), c.xvel);
        EXPECT_EQ(s16(yvel()), c.yvel);
        EXPECT_TRUE(in_air());
        EXPECT_EQ(ram32(player + obj_x), start_x);   // the move is obj_move's
        EXPECT_EQ(ram32(player + obj_y), start_y);
    }
}

// The three tests: A along x alone, then B along y alone (A blocked) or C along both (A
// free). Every blocked axis stops and clears the in-air bit; the velocity is the old one
// plus the gravity product, shifted down, while the tests use the full distances.
TEST_F(BonusPlayer, FallTestsAndTheAirBit) {
    constexpr u8 angle = 0x20;
    constexpr i32 g = 181 * 0x2A;           // sine and cosine of $20 are both 181
    constexpr i32 dx = (0x100 << 8) + g;    // xvel $100
    constexpr i32 dy = (-0x80 * 256) + g;   // yvel -$80
    struct Case {
        const char* name;
        bool a_blocked, second_blocked;
        i32 second_dx, second_dy;   // where the second test looks
        i32 xvel, yvel;
        bool air;
    } const cases[] = {
        {"A free, C free", false, false, dx, dy, dx >> 8, dy >> 8, true},
        {"A free, C blocked", false, true, dx, dy, dx >> 8, 0, false},
        {"A blocked, B free", true, false, 0, dy, 0, dy >> 8, false},
        {"A blocked, B blocked", true, true, 0, dy, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_angle(angle);
        set_velocity(0x100, -0x80);
        set_status_bit(player_status_in_air, !c.air);
        int n = 0;
        blocked = [&](u32, u32) { return n++ == 0 ? c.a_blocked : c.second_blocked; };
        call(entry::bonus_player_fall);
        ASSERT_EQ(probes.size(), 2u);
        EXPECT_EQ(probes[0].x, start_x + static_cast<u32>(dx));
        EXPECT_EQ(probes[0].y, start_y);
        EXPECT_EQ(probes[1].x, start_x + static_cast<u32>(c.second_dx));
        EXPECT_EQ(probes[1].y, start_y + static_cast<u32>(c.second_dy));
        EXPECT_EQ(s16(xvel()), c.xvel);
        EXPECT_EQ(s16(yvel()), c.yvel);
        EXPECT_EQ(in_air(), c.air);
    }
}

// ---- Jump -------------------------------------------------------------------------------------

// $680 straight against gravity, replacing the velocity; the air bit and the jump sound.
// The same frame's fall then adds one step of gravity.
TEST_F(BonusPlayer, JumpAgainstGravity) {
    struct Case {
        u8 angle;
        i32 xvel, yvel;
    } const cases[] = {
        {0x00, 0, -0x680},
        {0x40, -0x680, 0},
        {0x20, (-181 * 0x680) >> 8, (-181 * 0x680) >> 8},   // -1177 each
        {0xC3, 0x680, 0},                                   // steps of 4: $C0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle $" << std::hex << int(c.angle));
        SetUp();
        set_angle(c.angle);
        set_velocity(0x123, 0x456);
        set_ram8(joy_press, 1u << pad_bit_c);
        call(entry::bonus_player_jump);
        EXPECT_EQ(s16(xvel()), c.xvel);
        EXPECT_EQ(s16(yvel()), c.yvel);
        EXPECT_TRUE(in_air());
        EXPECT_EQ(ram8(snd_queue_b), sfx_jump);
    }
}

// Without A, B or C newly pressed nothing changes; while in the air no jump is offered.
TEST_F(BonusPlayer, NoJumpWithoutAPressOrInTheAir) {
    set_velocity(0x123, 0x456);
    set_ram8(joy_press, 0x8F);   // Start and the directions
    call(entry::bonus_player_jump);
    EXPECT_EQ(xvel(), 0x123);
    EXPECT_EQ(yvel(), 0x456);
    EXPECT_FALSE(in_air());
    EXPECT_EQ(ram8(snd_queue_b), 0);

    set_ram8(player + obj_routine, 2);
    set_status_bit(player_status_in_air, true);
    set_velocity(0, 0);
    set_ram8(joy_press, 0x70);
    run_frame();
    EXPECT_EQ(s16(yvel()), 42);   // gravity only
    EXPECT_EQ(ram8(snd_queue_b), 0);
}

// ---- Camera -------------------------------------------------------------------------------------

// The camera at the player's position less (160, 112), each axis only from there on up.
TEST_F(BonusPlayer, CameraFollow) {
    struct Case {
        u16 x, y;
        u16 scrl, camera_y;
    } const cases[] = {
        {100, 300, 77, 188},   // x below 160: scrl kept
        {500, 50, 340, 55},    // y below 112: camera_y kept
        {160, 112, 0, 0},
        {0xFFFF, 0x8000, 0xFFFF - 160, 0x8000 - 112},   // unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        SetUp();
        set_ram16(scrl, 77);
        set_ram16(camera_y, 55);
        set_ram16(scrl + 2, 0x1234);   // the fraction words are not written
        set_ram16(camera_y + 2, 0x5678);
        set_ram16(player + obj_x, c.x);
        set_ram16(player + obj_y, c.y);
        call(entry::bonus_player_camera);
        EXPECT_EQ(ram16(scrl), c.scrl);
        EXPECT_EQ(ram16(camera_y), c.camera_y);
        EXPECT_EQ(ram16(scrl + 2), 0x1234);
        EXPECT_EQ(ram16(camera_y + 2), 0x5678);
    }
}

// ---- Whole frames ---------------------------------------------------------------------------

// The first frame: routine 0 sets the record up and plays at once in the air; the frame
// runs the cells, the move, the camera, the turn and the animation, then tiles and display.
TEST_F(BonusPlayer, FirstFrameSetsUpAndPlays) {
    set_ram16(bonus_spin_speed, 0xFFC0);       // -$40
    set_ram16(bonus_angle, 0x0010);            // angle byte 0
    set_ram8(player + bonus_hit_cell, 0x25);   // left over: cleared before the tests
    set_ram8(player + obj_draw_level, 3);
    run_frame();
    EXPECT_EQ(ram8(player + obj_routine), 2);
    EXPECT_EQ(ram8(player + obj_half_height), 0x0E);
    EXPECT_EQ(ram8(player + obj_half_width), 7);
    EXPECT_EQ(ram32(player + obj_sprite_map), 0x0211E2u);
    EXPECT_EQ(ram16(player + obj_tile_base), 0x0780);
    EXPECT_EQ(ram8(player + obj_draw_flags), 4);
    EXPECT_EQ(ram8(player + obj_draw_level), 0);
    EXPECT_EQ(ram8(player + obj_anim_id), 2);
    EXPECT_EQ(status() & 6, 6);   // rolled up, in the air
    EXPECT_EQ(ram8(player + bonus_hit_cell), 0);
    ASSERT_FALSE(probes.empty());
    EXPECT_EQ(probes[0].hit_cell, 0);
    EXPECT_EQ(ram16(bonus_angle), 0xFFD0);                  // $0010 - $40, wrapped
    EXPECT_EQ(ram32(player + obj_y), start_y + 42 * 256);   // one step of gravity, moved
    EXPECT_EQ(ram16(camera_y), (start_y >> 16) - 112);
    const std::vector<u32> expected = {
        entry::bonus_layout_collision.addr,   // roll
        entry::bonus_layout_collision.addr,   // fall test A
        entry::bonus_layout_collision.addr,   // fall test C
        entry::bonus_cell_under_player.addr, entry::bonus_wall_cell.addr,
        entry::player_animate.addr,          entry::player_load_frame_tiles.addr,
        entry::obj_queue_display.addr,
    };
    EXPECT_EQ(recorded(), expected);
}

// Falling onto a floor: the landing frame stops yvel and clears the air bit; the next frame
// is on the surface and offers the jump.
TEST_F(BonusPlayer, LandsAndJumpsFromTheNextFrame) {
    constexpr u32 floor_y = (start_y >> 16) + 4;
    set_ram8(player + obj_routine, 2);
    set_status_bit(player_status_in_air, true);
    set_velocity(0, 0x200);
    blocked = [](u32 y, u32) { return (y >> 16) >= floor_y; };
    int frames = 0;
    while (in_air() && frames < 10) {
        run_frame();
        ++frames;
    }
    ASSERT_FALSE(in_air());
    EXPECT_EQ(frames, 2);   // 2 px, then 4 px more would reach the floor
    EXPECT_EQ(yvel(), 0);
    EXPECT_LT(ram16(player + obj_y), floor_y);
    set_ram8(joy_press, 1u << pad_bit_a);
    run_frame();
    EXPECT_TRUE(in_air());
    EXPECT_EQ(s16(yvel()), -0x680 + 42);   // the jump, then one step of gravity
    EXPECT_EQ(ram8(snd_queue_b), sfx_jump);
}

// B opens the placement mode only when it is enabled; that frame still plays, and from the
// next one on the main routine runs only the camera and the placement mode.
TEST_F(BonusPlayer, PlacementKey) {
    set_ram8(player + obj_routine, 2);
    set_velocity(0x100, 0);
    set_ram8(pad1_press, 1u << pad_bit_b);
    run_frame();
    EXPECT_EQ(ram16(placement_mode), 0);

    set_ram16(placement_enabled, 1);
    const u32 x = ram32(player + obj_x);
    run_frame();
    EXPECT_EQ(ram16(placement_mode), 1);
    EXPECT_NE(ram32(player + obj_x), x);   // moved in the same frame

    calls.clear();
    set_ram16(player + obj_x, 1000);
    run_frame();
    EXPECT_EQ(recorded(), std::vector<u32>{entry::placement_main.addr});
    EXPECT_EQ(ram16(scrl), 1000 - 160);
    EXPECT_EQ(ram8(player + obj_routine), 2);
}

// ---- Exit ---------------------------------------------------------------------------------------

// Frames of routine 4 from a spin speed until game_mode leaves $10; the routine reached.
struct ExitRun {
    int frames;
    u8 routine;
};
ExitRun run_exit(i32 speed, int limit) {
    set_ram8(player + obj_routine, 4);
    set_ram16(bonus_spin_speed, static_cast<u32>(speed));
    int frames = 0;
    while (ram8(game_mode) == gm_bonus && frames < limit) {
        BonusPlayerFixture::run_frame();
        ++frames;
    }
    return {frames, ram8(player + obj_routine)};
}

// The spin speed grows by $40 a frame and switches to level play when it equals $1800:
// from 64 on the 95th frame, from -64 on the 97th; the maze turns by the new speed.
TEST_F(BonusPlayer, ExitAtSpinSpeed1800) {
    set_ram16(bonus_angle, 0);
    const ExitRun from_64 = run_exit(0x40, 200);
    EXPECT_EQ(from_64.frames, 95);
    EXPECT_EQ(from_64.routine, 4);
    EXPECT_EQ(ram16(bonus_spin_speed), 0x1800);
    EXPECT_EQ(ram8(game_mode), gm_level);
    // The angle summed the speeds $80, $C0 ... $1800.
    EXPECT_EQ(ram16(bonus_angle), static_cast<u16>(0x40 * (2 + 96) * 95 / 2));

    SetUp();
    EXPECT_EQ(run_exit(-0x40, 200).frames, 97);
}

// No input, gravity or cells in the exit: only animation, tiles, camera and display.
TEST_F(BonusPlayer, ExitFramesOnlyShowThePlayer) {
    set_ram8(player + obj_routine, 4);
    set_ram16(bonus_spin_speed, 0x40);
    set_ram8(joy_held, 1u << pad_bit_right);
    set_ram8(joy_press, 0x70);
    set_ram16(player + obj_x, 500);
    run_frame();
    const std::vector<u32> expected = {entry::player_animate.addr,
                                       entry::player_load_frame_tiles.addr,
                                       entry::obj_queue_display.addr};
    EXPECT_EQ(recorded(), expected);
    EXPECT_EQ(ram16(player + obj_x), 500);
    EXPECT_EQ(inertia(), 0);
    EXPECT_EQ(ram16(scrl), 340);
}

// A speed that is not a multiple of $40 never equals $1800: at $3000 or more the maze
// stops at angle $4000 and routine 6 switches to level play 60 frames later.
TEST_F(BonusPlayer, ExitAtSpinSpeed3000ThenTheWait) {
    const ExitRun run = run_exit(0x30, 192);   // $30 + 192 x $40 = $3030
    EXPECT_EQ(run.frames, 192);
    EXPECT_EQ(run.routine, 6);
    EXPECT_EQ(ram8(game_mode), gm_bonus);
    EXPECT_EQ(ram16(bonus_spin_speed), 0);
    EXPECT_EQ(ram16(bonus_angle), 0x4000);
    EXPECT_EQ(ram16(player + bonus_exit_timer), 60);

    for (int f = 1; f < 60; ++f) run_frame();
    EXPECT_EQ(ram8(game_mode), gm_bonus);
    EXPECT_EQ(ram16(player + bonus_exit_timer), 1);
    run_frame();
    EXPECT_EQ(ram8(game_mode), gm_level);
    EXPECT_EQ(ram8(player + obj_routine), 6);
    EXPECT_EQ(ram16(bonus_angle), 0x4000);   // speed 0: the maze stays
}

// The goal cell's handler sends the player to routine 4 during play: the next frame spins up.
TEST_F(BonusPlayer, GoalCellStartsTheExit) {
    set_ram8(player + obj_routine, 2);
    set_ram16(bonus_spin_speed, 0x40);
    on_call = [](u32 addr) {
        if (addr == entry::bonus_wall_cell.addr) set_ram8(player + obj_routine, 4);
    };
    run_frame();
    EXPECT_EQ(ram8(player + obj_routine), 4);
    EXPECT_EQ(ram16(bonus_spin_speed), 0x40);
    run_frame();
    EXPECT_EQ(ram16(bonus_spin_speed), 0x80);
}

}   // namespace
