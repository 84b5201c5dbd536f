// test_weight_ball.cpp — the fourth boss's weight ball: the drop onto either end, the
// landing that tilts the seesaw and throws a standing player, the fuse's blinking and
// burst with fragments, the three throw speeds, the hit test against the boss body and
// the landing of a throw, the fragments and the range test on the seesaw's x.
#include "boss_fixture.h"
#include "bosses/weight_ball.h"
#include "camera/camera.h"
#include "game_ram.h"   // scrl
#include "items/rewards.h"
#include "level/level_events.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "platforms/seesaw.h"

#include <algorithm>
#include <vector>

namespace {
using namespace boss_test;
using s8 = std::int8_t;
using s16 = std::int16_t;

constexpr u16 seesaw_x = 0x1000;
constexpr u16 seesaw_y = 0x0300;
// Rest heights by index (the seesaw's frame, + 2 for the left end).
constexpr s16 rest[5] = {-8, -0x1C, -0x30, -0x1D, -9};
constexpr u32 seesaw_slot = 40;
constexpr u32 ball_slot = 41;
// Four pairs of x and y speed, used in this order, one pair for each fragment.
constexpr s16 frag_speeds[8] = {-0x100, -0x300, -0x80, -0x380, 0x80, -0x380, 0x100, -0x300};

// Only the ball's entry is run; the seesaw, the player and the boss are records set up by hand. A
// test therefore has to tilt the seesaw itself where the real one would have moved.
struct WeightBallTest : BossFixture {
    u32 seesaw = 0, ball = 0;
    void SetUp() override {
        BossFixture::SetUp();
        routine_table(weight_ball_routines,
                      {entry::obj_boss_weight_ball_init.addr, entry::obj_boss_weight_ball_drop.addr,
                       entry::obj_boss_weight_ball_rest.addr, entry::obj_boss_weight_ball_fly.addr,
                       entry::obj_boss_weight_ball_burst.addr,
                       entry::obj_boss_weight_ball_fragment.addr});
        for (u32 i = 0; i < 5; ++i)
            set_rom16(weight_ball_rest_table + 2 * i, static_cast<u16>(rest[i]));
        // Each pair is an offset from the object's position and a width: the boss box spans -$18
        // to $18 and the ball box -8 to 8, on both axes.
        const s8 boss_box[4] = {-0x18, 0x30, -0x18, 0x30};
        const s8 ball_box[4] = {-8, 0x10, -8, 0x10};
        for (u32 i = 0; i < 4; ++i) {
            set_rom8(boss4_box_table + i, static_cast<u8>(boss_box[i]));
            set_rom8(weight_ball_box_table + i, static_cast<u8>(ball_box[i]));
        }
        for (u32 i = 0; i < 8; ++i)
            set_rom16(weight_ball_fragment_speeds + 2 * i, static_cast<u16>(frag_speeds[i]));
        // The camera is put so that the seesaw is $A0 pixels from its left edge, inside the range
        // test, and the ball is not removed before the checks.
        set_ram16(scrl, seesaw_x - 0xA0);
        seesaw = make_obj(seesaw_slot, obj_id_seesaw);
        set_ram16(seesaw + obj_x, seesaw_x);
        set_ram16(seesaw + obj_y, seesaw_y);
        set_ram8(seesaw + obj_routine, 2);
        tilt(1);
    }
    // The seesaw keeps the frame it shows and the frame it is heading for apart. Setting both
    // gives a seesaw at rest: 0 is right end down, 1 level, 2 left end down.
    void tilt(u8 frame) const {
        set_ram8(seesaw + obj_map_frame, frame);
        set_ram8(seesaw + seesaw_tilt, frame);
    }
    // A ball as the boss leaves it, over x, $60 pixels above the seesaw.
    u32 drop_ball(u16 x) {
        ball = make_obj(ball_slot, obj_id_boss_weight_ball);
        set_ram16(ball + obj_x, x);
        set_ram16(ball + obj_y, seesaw_y - 0x60);
        set_ram32(ball + weight_ball_seesaw, seesaw);
        return ball;
    }
    // A ball resting on the right (side 0) or left (side 2) end with `fuse` frames left.
    u32 resting_ball(u8 side, u16 fuse) {
        drop_ball(side == 0 ? seesaw_x + 0x28 : seesaw_x - 0x28);
        set_ram8(ball + obj_routine, 4);
        set_ram16(ball + weight_ball_seesaw_x, seesaw_x);
        set_ram16(ball + weight_ball_seesaw_y, seesaw_y);
        set_ram8(ball + weight_ball_side, side);
        set_ram8(ball + obj_status, side == 0 ? 1 : 0);
        set_ram16(ball + weight_ball_fuse, fuse);
        set_ram8(ball + weight_ball_blink_period, 10);
        set_ram8(ball + obj_anim_timer, 10);
        set_ram8(ball + obj_map_frame, 1);
        set_ram8(ball + obj_touch_type, weight_ball_touch);
        set_ram16(ball + obj_y, static_cast<u16>(seesaw_y + rest[side == 0 ? 0 : 4]));
        tilt(side);
        return ball;
    }
    // Both records must agree that the player stands on the seesaw: the standing bit in one and
    // the on-object bit in the other. The jump flag starts at 1 so that a throw can be seen to
    // clear it.
    void player_on_seesaw() const {
        set_ram8(seesaw + obj_status, 1u << status_player_standing);
        set_ram8(seesaw + obj_routine, 4);
        set_ram8(seesaw + obj_routine2, 2);
        set_ram8(player_status, 1u << player_status_on_object);
        set_ram8(player_routine, 2);
        set_ram8(obj0 + obj_jump_flag, 1);
        set_ram16(obj0 + obj_yvel, 0);
    }
    void frame(u32 a) const {
        m68k.a[0] = a;
        call(entry::obj_boss_weight_ball);
    }
    // Runs the drop until the landing; returns the ball's yvel in the landing frame.
    u16 drop_until_landed() {
        u16 yvel = 0;
        for (int f = 0; f < 100 && ram8(ball + obj_routine) != 4; ++f) {
            // The landing clears yvel, so the speed has to be worked out beforehand: the value
            // before the frame plus the $38 of gravity that frame adds.
            yvel = static_cast<u16>(ram16(ball + obj_yvel) + 0x38);
            frame(ball);
        }
        EXPECT_EQ(ram8(ball + obj_routine), 4);
        return yvel;
    }
};

TEST_F(WeightBallTest, DropsOntoTheEndBelowItAndRestsThere) {
    struct Case {
        const char* name;
        int dx;
        u8 side;
    } cases[] = {{"right end", 0x28, 0}, {"left end", -0x28, 2}, {"on the centre", 0, 2}};
    for (const Case& c : cases) {
        SetUp();
        tilt(1);
        drop_ball(static_cast<u16>(seesaw_x + c.dx));
        frame(ball);   // the set-up and the first fall
        EXPECT_EQ(ram32(ball + obj_sprite_map), seesaw_ball_map) << c.name;
        EXPECT_EQ(ram16(ball + obj_tile_base), weight_ball_tile_base) << c.name;
        EXPECT_EQ(ram8(ball + obj_touch_type), weight_ball_touch) << c.name;
        EXPECT_EQ(ram8(ball + obj_draw_level), 4) << c.name;
        EXPECT_EQ(ram16(ball + weight_ball_seesaw_x), seesaw_x) << c.name;
        EXPECT_EQ(ram16(ball + weight_ball_seesaw_y), seesaw_y) << c.name;
        EXPECT_EQ(ram8(ball + obj_routine), 2) << c.name;
        EXPECT_EQ(ram16(ball + obj_yvel), 0x38) << c.name;   // falling straight down
        drop_until_landed();
        EXPECT_EQ(ram8(ball + weight_ball_side), c.side) << c.name;
        EXPECT_EQ(ram8(ball + obj_status) & 1, c.side == 0 ? 1 : 0) << c.name;
        EXPECT_EQ(ram8(seesaw + seesaw_tilt), c.side) << c.name;
        EXPECT_EQ(ram16(ball + weight_ball_fuse), weight_ball_fuse_frames) << c.name;
        EXPECT_EQ(ram16(ball + obj_xvel), 0) << c.name;
        EXPECT_EQ(ram16(ball + obj_yvel), 0) << c.name;
        // The seesaw tilts one step toward the ball's end; the ball sits on that end.
        tilt(c.side == 0 ? 0 : 2);
        frame(ball);
        // The end it sits on is read from x left of the centre: a ball dropped exactly on
        // the centre has side 2 but sits at the right end's x, at the right end's height.
        const bool left = c.dx < 0;
        // For the centre case the seesaw is at frame 2 and the ball counts as on the right, so the
        // index is 2: the raised end, y $300 - $30 = $2D0. The other two cases give 0 and 4, the
        // lowered ends.
        const int index = left ? 4 : c.side;
        EXPECT_EQ(ram16(ball + obj_x), static_cast<u16>(seesaw_x + (left ? -0x28 : 0x28)))
            << c.name;
        EXPECT_EQ(ram16(ball + obj_y), static_cast<u16>(seesaw_y + rest[index])) << c.name;
        EXPECT_EQ(ram16(ball + obj_y + 2), 0) << c.name;
        EXPECT_EQ(ram16(ball + weight_ball_fuse), weight_ball_fuse_frames - 1) << c.name;
    }
}

TEST_F(WeightBallTest, RestHeightFollowsTheSeesawsFrameAndTheBallsEnd) {
    for (u8 side = 0; side <= 2; side += 2) {
        for (u8 frame_no = 0; frame_no <= 2; ++frame_no) {
            SetUp();
            resting_ball(side, 0x50);
            // Only the shown frame changes; the target still equals the ball's side, so the ball
            // follows the height and is not thrown.
            set_ram8(seesaw + obj_map_frame, frame_no);   // still stepping toward the target
            // A fraction is planted so that the check below shows resting sets the whole 32-bit
            // position and not just its pixel half.
            set_ram16(ball + obj_x + 2, 0x1234);
            frame(ball);
            // Side 0 uses indexes 0 to 2 and side 2 indexes 2 to 4. Index 2 serves both, since
            // frame 2 lifts the right end as far as frame 0 lifts the left, $30 pixels.
            const int index = frame_no + (side == 2 ? 2 : 0);
            EXPECT_EQ(ram16(ball + obj_y), static_cast<u16>(seesaw_y + rest[index]))
                << int(side) << "/" << int(frame_no);
            EXPECT_EQ(ram16(ball + obj_x), static_cast<u16>(seesaw_x + (side == 2 ? -0x28 : 0x28)));
            EXPECT_EQ(ram16(ball + obj_x + 2), 0);
            EXPECT_EQ(ram8(ball + obj_routine), 4);
        }
    }
}

TEST_F(WeightBallTest, LandingThrowsAPlayerStandingOnTheSeesawUnlessItIsTiltedThereAlready) {
    struct Case {
        const char* name;
        u8 frame;   // the seesaw's tilt frame at the landing (ball on the right end, side 0)
        bool thrown, halved;
    } cases[] = {{"tilted away", 2, true, false},
                 {"level", 1, true, true},
                 {"already tilted toward the ball", 0, false, false}};
    for (const Case& c : cases) {
        SetUp();
        tilt(c.frame);
        player_on_seesaw();
        drop_ball(seesaw_x + 0x28);
        const u16 yvel = drop_until_landed();
        if (c.thrown) {
            // The throw is the landing speed reversed, in full when the seesaw has two steps to go
            // and halved for one: $540 down would give -$540 from frame 2 and -$2A0 from level.
            const s16 thrown = static_cast<s16>(-static_cast<s16>(yvel));
            const u16 expected = static_cast<u16>(c.halved ? thrown >> 1 : thrown);
            EXPECT_EQ(ram16(obj0 + obj_yvel), expected) << c.name;
            EXPECT_EQ(ram8(player_status) & 0x0E, 0x06) << c.name;   // in the air, rolled
            EXPECT_EQ(ram8(obj0 + obj_jump_flag), 0) << c.name;
            EXPECT_EQ(ram8(player_routine), 2) << c.name;
            EXPECT_EQ(ram8(obj0 + obj_anim_id), 2) << c.name;
            EXPECT_EQ(ram8(snd_queue_b), sound_seesaw_launch) << c.name;
            EXPECT_EQ(ram8(seesaw + obj_status) & 8, 0) << c.name;
            EXPECT_EQ(ram8(seesaw + obj_routine), 2) << c.name;
            EXPECT_EQ(ram8(seesaw + obj_routine2), 0) << c.name;
        } else {
            EXPECT_EQ(ram16(obj0 + obj_yvel), 0) << c.name;
            EXPECT_EQ(ram8(player_status), 1u << player_status_on_object) << c.name;
            EXPECT_EQ(ram8(seesaw + obj_status) & 8, 8) << c.name;
            EXPECT_EQ(ram8(seesaw + obj_routine), 4) << c.name;
            EXPECT_EQ(ram8(snd_queue_b), 0) << c.name;
        }
    }
}

TEST_F(WeightBallTest, FuseBlinksFasterAndBurstsIntoFourFragmentsAfter240Frames) {
    resting_ball(0, weight_ball_fuse_frames);
    // The Part's blink: the period drops to 5 at fuse $78 and to 2 at $3C.
    int timer = 10, period = 10, toggles = 0;
    std::vector<int> gaps;
    int last_toggle = 0;
    for (int f = 1; f <= 240; ++f) {
        const u8 before = ram8(ball + obj_map_frame);
        frame(ball);
        const int fuse = 0xF0 - f;
        if (fuse == 0) {
            ASSERT_EQ(ram8(ball + obj_routine), 8) << f;
            // The fuse word doubles as a flag for the burst: this value makes it throw fragments,
            // while 0, left by a hit or by the landing of a throw, makes it burst without them.
            ASSERT_EQ(ram16(ball + weight_ball_fuse), weight_ball_fuse_burst);
            // A toggle would fall due here, 2 frames after the one at frame 238, but the frame
            // that ends the fuse goes to the burst instead.
            ASSERT_EQ(ram8(ball + obj_map_frame), before);   // no blink step then
            break;
        }
        ASSERT_EQ(ram8(ball + obj_routine), 4) << f;
        // The period changes before the timer is reloaded. Frame 120 toggles and already reloads
        // 5, so the next toggle is at 125; frame 180 does the same with 2, and the next is at 182.
        if (fuse == 0x78) period = 5;
        if (fuse == 0x3C) period = 2;
        if (--timer <= 0) {
            timer = period;
            ++toggles;
            gaps.push_back(f - last_toggle);
            last_toggle = f;
        }
        ASSERT_EQ(ram8(ball + obj_map_frame), (toggles & 1) ? 0 : 1) << f;
    }
    EXPECT_EQ(gaps.front(), 10);
    EXPECT_EQ(gaps[5], 10);
    EXPECT_EQ(gaps.back(), 2);
    EXPECT_NE(std::find(gaps.begin(), gaps.end(), 5), gaps.end());

    frame(ball);   // the burst
    EXPECT_EQ(ram8(ball + obj_id), obj_id_explosion_big);
    EXPECT_EQ(ram8(ball + obj_routine), 0);
    EXPECT_EQ(ram8(ball + obj_touch_type), weight_ball_touch);   // until the explosion's set-up
    // The burst moves the ball from its rest height, 8 pixels up, to the seesaw's own y, and the
    // fragments start from there.
    EXPECT_EQ(ram16(ball + obj_y), seesaw_y);
    u32 made = 0;
    for (u32 s = 32; s < obj_slot_count; ++s) {
        const u32 f = obj_slot_addr(s);
        // The slots are walked in rising order, so made follows the order in which the fragments
        // were created and picks the speed pair: the first gets -$100, -$300.
        if (s == seesaw_slot || s == ball_slot || ram8(f + obj_id) == 0) continue;
        EXPECT_EQ(ram8(f + obj_id), obj_id_boss_weight_ball);
        EXPECT_EQ(ram8(f + obj_routine), 10);
        EXPECT_EQ(ram8(f + obj_touch_type), weight_ball_fragment_touch);
        // Bit 7 is the flag for having been drawn. It is set from the start, since a fragment
        // found without it is deleted in that frame.
        EXPECT_EQ(ram8(f + obj_draw_flags), 0x84);
        EXPECT_EQ(ram32(f + obj_sprite_map), weight_ball_fragment_map);
        EXPECT_EQ(ram16(f + obj_x), seesaw_x + 0x28);
        EXPECT_EQ(ram16(f + obj_y), seesaw_y);
        EXPECT_EQ(ram16(f + obj_xvel), static_cast<u16>(frag_speeds[2 * made]));
        EXPECT_EQ(ram16(f + obj_yvel), static_cast<u16>(frag_speeds[2 * made + 1]));
        ++made;
    }
    EXPECT_EQ(made, 4u);
}

TEST_F(WeightBallTest, FragmentsWithoutAFreeSlotAreSkippedKeepingTheSpeedOrder) {
    resting_ball(0, 1);
    // Slot 50 is the only free one. The first fragment takes it with the first speed pair, and the
    // other three are dropped without changing which pair it got.
    for (u32 s = 32; s < obj_slot_count; ++s)
        if (s != seesaw_slot && s != ball_slot && s != 50) make_obj(s, 1);
    frame(ball);   // the fuse runs out
    frame(ball);   // the burst
    const u32 f = obj_slot_addr(50);
    EXPECT_EQ(ram8(f + obj_id), obj_id_boss_weight_ball);
    EXPECT_EQ(ram16(f + obj_xvel), static_cast<u16>(frag_speeds[0]));
    EXPECT_EQ(ram16(f + obj_yvel), static_cast<u16>(frag_speeds[1]));
}

TEST_F(WeightBallTest, ThrowSpeedsDependOnTheTiltStepsAndTheRiderSpeed) {
    // The throw starts when the seesaw's target differs from the ball's side, and the difference
    // is the number of steps. The rider's speed counts only for two steps, where $9C0 is the first
    // fast value. The x speed points at the opposite end, so the left end has its sign reversed.
    struct Case {
        const char* name;
        u8 side, target;
        u16 rider;
        s16 xvel, yvel;
    } cases[] = {
        {"one step", 0, 1, 0x0C00, -0x114, -0x818},
        {"two steps, slow rider", 0, 2, 0x09BF, -0xF4, -0x960},
        {"two steps, fast rider", 0, 2, 0x09C0, -0x80, -0xA20},
        {"left end, one step", 2, 1, 0, 0x114, -0x818},
        {"left end, two steps", 2, 0, 0x1000, 0x80, -0xA20},
    };
    for (const Case& c : cases) {
        SetUp();
        resting_ball(c.side, 0x50);
        set_ram8(seesaw + seesaw_tilt, c.target);
        set_ram16(seesaw + seesaw_rider_yvel, c.rider);
        const u16 y = ram16(ball + obj_y);
        frame(ball);   // the throw and the first flight step in the same frame
        EXPECT_EQ(ram8(ball + obj_routine), 6) << c.name;
        EXPECT_EQ(ram8(ball + obj_map_frame), 1) << c.name;
        EXPECT_EQ(ram16(ball + weight_ball_fuse), weight_ball_fuse_burst) << c.name;
        EXPECT_EQ(ram16(ball + obj_xvel), static_cast<u16>(c.xvel)) << c.name;
        // Within $2F pixels above the seesaw's y: gravity twice.
        EXPECT_EQ(ram16(ball + obj_yvel), static_cast<u16>(c.yvel + 0x70)) << c.name;
        // Each shift rounds down by itself, so the estimate can be a pixel too far. For -$818 and
        // then -$7E0 it gives -9 and -8, 17 pixels, where the true sum is just under 16.
        const int moved = (c.yvel >> 8) + ((c.yvel + 0x38) >> 8);
        EXPECT_NEAR(s16(ram16(ball + obj_y) - y), moved, 1) << c.name;
    }
}

TEST_F(WeightBallTest, RisesTwoStepsAFrameOnlyNearTheSeesaw) {
    resting_ball(0, 0x50);
    set_ram8(ball + obj_routine, 6);
    set_ram16(ball + obj_yvel, static_cast<u16>(-0x400));
    // The test follows the first step (4 pixels up): at the limit, two steps.
    set_ram16(ball + obj_y, seesaw_y - 0x2F + 4);
    frame(ball);
    EXPECT_EQ(ram16(ball + obj_yvel), static_cast<u16>(-0x400 + 0x70));
    set_ram16(ball + obj_y, seesaw_y - 0x2F + 3);   // one pixel higher: one step
    set_ram16(ball + obj_yvel, static_cast<u16>(-0x400));
    frame(ball);
    EXPECT_EQ(ram16(ball + obj_yvel), static_cast<u16>(-0x400 + 0x38));
}

TEST_F(WeightBallTest, AThrowMeetingTheBossBoxTakesAHitAndTheLastHitStopsTheBall) {
    struct Case {
        const char* name;
        // The ball's box must lie wholly inside the boss's, with equal edges counting: at dx -$10
        // the ball's left edge is -$10 - 8 = -$18, the same as the boss's, and at -$11 it sticks
        // out by one.
        int dx;   // ball x - boss x
        u8 hits;
        bool hit, last;
    } cases[] = {{"inside", 0, 3, true, false},
                 {"last hit", 4, 1, true, true},
                 {"left edges meet", -0x10, 3, true, false},
                 {"left of the box", -0x11, 3, false, false},
                 {"right edges meet", 0x10, 3, true, false},
                 {"right of the box", 0x11, 3, false, false}};
    for (const Case& c : cases) {
        SetUp();
        resting_ball(0, 0x20);
        const u32 boss = make_obj(5, obj_type_boss4);
        set_ram16(boss + obj_x, 0x0F80);
        set_ram16(boss + obj_y, 0x0200);
        set_ram8(boss + obj_touch_type, 0x0F);
        set_ram8(boss + obj_touch_count, c.hits);
        make_obj(3, obj_id_seesaw);   // other records before it are passed over
        set_ram8(ball + obj_routine, 6);
        set_ram16(ball + obj_x, static_cast<u16>(0x0F80 + c.dx));
        set_ram16(ball + obj_y, 0x0200);
        // The boxes are compared before the move: this speed carries the ball more than a pixel
        // left, which would turn the -$10 and $11 cases round if it came first.
        set_ram16(ball + obj_xvel, static_cast<u16>(-0x114));
        set_ram16(ball + obj_yvel, static_cast<u16>(-0x200));
        frame(ball);
        if (c.hit) {
            EXPECT_EQ(ram8(ball + obj_routine), 8) << c.name;
            EXPECT_EQ(ram16(ball + weight_ball_fuse), 0) << c.name;
            EXPECT_EQ(ram8(boss + obj_touch_type), 0) << c.name;
            EXPECT_EQ(ram8(boss + obj_touch_count), c.hits - 1) << c.name;
        } else {
            EXPECT_EQ(ram8(ball + obj_routine), 6) << c.name;
            EXPECT_EQ(ram8(boss + obj_touch_count), c.hits) << c.name;
        }
        EXPECT_EQ(ram8(boss + obj_status) & 0x80, c.last ? 0x80 : 0) << c.name;
        // The ball still moves in the hit frame; after the last hit from a standstill.
        EXPECT_EQ(ram16(ball + obj_xvel), c.last ? 0 : static_cast<u16>(-0x114)) << c.name;
        // This far above the seesaw gravity is added once, not twice.
        EXPECT_EQ(ram16(ball + obj_yvel), static_cast<u16>(c.last ? 0x38 : -0x200 + 0x38))
            << c.name;
        if (c.hit) {
            frame(ball);   // bursts without fragments
            EXPECT_EQ(ram8(ball + obj_id), obj_id_explosion_big) << c.name;
            for (u32 s = 32; s < obj_slot_count; ++s) {
                if (s == seesaw_slot || s == ball_slot) continue;
                EXPECT_EQ(ram8(obj_slot_addr(s) + obj_id), 0) << c.name << " slot " << s;
            }
        }
    }
}

TEST_F(WeightBallTest, AMissedThrowLandsOnTheOtherEndThrowsThePlayerAndBursts) {
    resting_ball(0, 0x20);
    tilt(0);   // the seesaw still down at the right end
    player_on_seesaw();
    set_ram8(ball + obj_routine, 6);
    set_ram16(ball + obj_x, seesaw_x - 0x28);
    // One pixel above the raised left end: side 2 at frame 0 is index 2, $30 up, so y starts at
    // $2CF and 3 pixels of fall take it past.
    set_ram16(ball + obj_y, static_cast<u16>(seesaw_y + rest[2] - 1));
    set_ram16(ball + obj_xvel, static_cast<u16>(-0x114));
    set_ram16(ball + obj_yvel, 0x300);
    frame(ball);
    EXPECT_EQ(ram8(ball + obj_routine), 8);
    EXPECT_EQ(ram8(ball + weight_ball_side), 2);
    EXPECT_EQ(ram8(seesaw + seesaw_tilt), 2);
    EXPECT_EQ(ram16(ball + weight_ball_fuse), 0);
    // From frame 0 to 2 is two steps, so the player gets the ball's full speed, with this frame's
    // gravity in it: -$338.
    EXPECT_EQ(ram16(obj0 + obj_yvel), static_cast<u16>(-(0x300 + 0x38)));
    EXPECT_EQ(ram8(player_status) & 2, 2);
    frame(ball);
    EXPECT_EQ(ram8(ball + obj_id), obj_id_explosion_big);
    EXPECT_EQ(ram8(obj_slot_addr(32) + obj_id), 0);   // no fragments
}

TEST_F(WeightBallTest, FragmentFliesUntilItIsNotDrawnAndIsNotQueuedOnceDeleted) {
    const u32 f = make_obj(60, obj_id_boss_weight_ball);
    set_ram8(f + obj_routine, 10);
    set_ram8(f + obj_draw_flags, 0x84);
    set_ram8(f + obj_draw_level, 3);
    set_ram16(f + obj_x, seesaw_x);
    set_ram16(f + obj_y, seesaw_y);
    set_ram16(f + obj_xvel, 0x100);
    set_ram16(f + obj_yvel, static_cast<u16>(-0x300));
    set_ram16(fcnt_low_word, 4);
    frame(f);
    EXPECT_EQ(ram16(f + obj_x), seesaw_x + 1);
    EXPECT_EQ(ram16(f + obj_y), seesaw_y - 3);
    // A fragment keeps its own position in the seesaw fields as well, because the range test reads
    // x from there and not from obj_x.
    EXPECT_EQ(ram16(f + weight_ball_seesaw_x), seesaw_x + 1);
    EXPECT_EQ(ram16(f + weight_ball_seesaw_y), seesaw_y - 3);
    // Fragments gain $18 a frame, not the $38 of the ball.
    EXPECT_EQ(ram16(f + obj_yvel), static_cast<u16>(-0x300 + 0x18));
    EXPECT_EQ(ram8(f + obj_map_frame), 1);
    EXPECT_EQ(queued(3), 1);
    set_ram16(fcnt_low_word, 3);
    set_ram8(f + obj_draw_flags, 0x04);   // not drawn in the last frame
    // The camera where the cleared record's column (0) would be in range: the deleted
    // fragment's frame ends with its delete, so nothing is queued at level 0 either.
    set_ram16(scrl, 0x80);
    frame(f);
    EXPECT_EQ(ram8(f + obj_id), 0);
    EXPECT_EQ(queued(3), 1);
    EXPECT_EQ(queued(0), 0);
}

TEST_F(WeightBallTest, RangeTestReadsTheSeesawsX) {
    struct Case {
        const char* name;
        // With the camera at $F60 these are $1000, $1300 and $E00: in view, far ahead, and $160
        // left of the camera's edge.
        u16 seesaw_column_x;
        bool kept;
    } cases[] = {{"seesaw in range", seesaw_x, true},
                 {"seesaw $300 ahead", seesaw_x + 0x300, false},
                 {"seesaw behind the camera", seesaw_x - 0x200, false}};
    for (const Case& c : cases) {
        SetUp();
        resting_ball(0, 0x50);
        set_ram16(ball + obj_x, seesaw_x + 0x800);   // the ball's own x does not count
        set_ram16(ball + weight_ball_seesaw_x, c.seesaw_column_x);
        set_ram8(ball + obj_routine, 8);   // a burst: no seesaw reads
        // With 0 here a kept ball turns into the explosion without fragments, so the id alone
        // tells the cases apart.
        set_ram16(ball + weight_ball_fuse, 0);
        frame(ball);
        EXPECT_EQ(ram8(ball + obj_id), c.kept ? obj_id_explosion_big : 0) << c.name;
    }
}

}   // namespace
