// test_final_emitter.cpp — the final arena's emitter and its balls, run frame by frame in
// slot order as the object loop runs them: set-up, the two-frame command, the volley's
// targets and the overshoot of each ball, the hang and the fall toward the player, the
// report to the body, short volleys, the explosion in the body's state 6, the delete test
// and a ball whose emitter slot no longer holds an emitter.
#include "boss_fixture.h"
#include "bosses/boss_framework.h"
#include "bosses/final_boss.h"
#include "bosses/final_emitter.h"
#include "game_ram.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "stand_in.h"

#include <deque>
#include <vector>

namespace {
using namespace boss_test;
using s16 = std::int16_t;

struct SolidCall {
    u32 obj, d1, d2, d3, d4;
};
std::vector<SolidCall> solid_calls;
struct AnimCall {
    u32 obj, table;
    u8 anim;
};
std::vector<AnimCall> anim_calls;
std::deque<u16> randoms;   // math_random's results in order (0 when empty)

void solid_stand_in(u32) {
    solid_calls.push_back({m68k.a[0], m68k.d[1] & 0xFFFF, m68k.d[2] & 0xFFFF, m68k.d[3] & 0xFFFF,
                           m68k.d[4] & 0xFFFF});
    kit::rts();
}
void animate_stand_in(u32) {
    anim_calls.push_back({m68k.a[0], m68k.a[1], ram8(m68k.a[0] + obj_anim_id)});
    kit::rts();
}
// Not the fixture's random_stand_in: a volley draws several words in turn, queued in
// `randoms`.
void random_queue_stand_in(u32) {
    const u16 r = randoms.empty() ? 0 : randoms.front();
    if (!randoms.empty()) randoms.pop_front();
    m68k.d[0] = 0x12340000u | r;
    m68k.d[1] = 0xDEAD0000u;
    kit::rts();
}

constexpr u8 emitter_id = 0x86;
constexpr u8 body_id = 0x85;
constexpr u32 body_slot = 34;
constexpr u32 emitter_slot = 40;

struct FinalEmitterTest : BossFixture {
    u32 body = 0;
    u32 emitter = 0;

    void SetUp() override {
        BossFixture::SetUp();
        solid_calls.clear();
        anim_calls.clear();
        randoms.clear();
        routine_table(emitter_routine_table,
                      {entry::emitter_init.addr, entry::emitter_wait.addr, entry::emitter_fire.addr,
                       entry::emitter_wait_gone.addr, entry::emitter_ball.addr});
        routine_table(emitter_ball_table,
                      {entry::emitter_ball_aim.addr, entry::emitter_ball_hover.addr,
                       entry::emitter_ball_drop.addr});
        set_ram16(player_x, 0x2500);
        body = make_obj(body_slot, body_id);
        set_ram8(body + final_boss_state, 4);
        emitter = make_obj(emitter_slot, emitter_id);
        set_ram32(emitter + boss_parent, body);
    }
    // One pass of the object loop over the arena's type-$86 records, in slot order: a
    // ball made this frame runs in this frame.
    static void frame() {
        for (u32 s = 0; s < obj_slot_count; ++s) {
            const u32 a = obj_slot_addr(s);
            if (ram8(a) != emitter_id) continue;
            m68k.a[0] = a;
            call(entry::obj_final_boss_emitter);
        }
        set_ram16(display_queue + 3 * display_queue_level_size, 0);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    static u32 ball(u32 n) { return obj_slot_addr(emitter_slot + 1 + n); }
    // Set-up frame, then the body's command and the two frames that make the volley.
    void fire(std::initializer_list<u16> rnd) {
        frame();
        randoms.assign(rnd);
        set_ram8(emitter + emitter_command, 0xFF);
        frames(2);
    }
};

// The set-up places the emitter and runs the wait and the update in the same frame:
// solid with its box, not deleted, animated with the emitter's scripts and queued.
TEST_F(FinalEmitterTest, SetUpFrame) {
    frame();
    EXPECT_EQ(ram16(emitter + obj_x), 0x2588);
    EXPECT_EQ(ram16(emitter + obj_y), 0x053C);
    EXPECT_EQ(ram16(emitter + obj_tile_base), 0x0300);
    EXPECT_EQ(ram32(emitter + obj_sprite_map), emitter_map);
    EXPECT_EQ(ram8(emitter + obj_draw_flags), 0x84);
    EXPECT_EQ(ram8(emitter + obj_draw_level), 3);
    EXPECT_EQ(ram8(emitter + obj_half_width), 8);
    EXPECT_EQ(ram8(emitter + obj_half_height), 8);
    EXPECT_EQ(ram8(emitter + obj_routine), 2);
    EXPECT_EQ(ram8(emitter + obj_anim_id), 0);
    ASSERT_EQ(solid_calls.size(), 1u);
    EXPECT_EQ(solid_calls[0].obj, emitter);
    EXPECT_EQ(solid_calls[0].d1, 0x13u);
    EXPECT_EQ(solid_calls[0].d2, 8u);
    EXPECT_EQ(solid_calls[0].d3, 0x11u);
    EXPECT_EQ(solid_calls[0].d4, 0x2588u);
    ASSERT_EQ(anim_calls.size(), 1u);
    EXPECT_EQ(anim_calls[0].table, emitter_anims);
    EXPECT_EQ(ram8(emitter + obj_id), emitter_id);
}

// The command takes two frames: the wait switches to firing (animation 1, variant $3E)
// and leaves the command set; the next run clears it, steps the volley count and makes
// four balls in the following slots, whose aim runs in the same frame.
TEST_F(FinalEmitterTest, CommandTakesTwoFrames) {
    frame();
    set_ram16(emitter + emitter_volley_step, 8);
    set_ram8(emitter + emitter_command, 0xFF);
    frame();
    EXPECT_EQ(ram8(emitter + obj_routine), 4);
    EXPECT_EQ(ram8(emitter + obj_anim_id), 1);
    EXPECT_EQ(ram8(emitter + obj_variant), 0x3E);
    EXPECT_EQ(ram8(emitter + emitter_command), 0xFF);
    EXPECT_EQ(ram8(ball(0)), 0);

    randoms.assign({0x0010, 0x0010, 0x0010, 0x0010});
    frame();
    EXPECT_EQ(ram8(emitter + emitter_command), 0);
    EXPECT_EQ(ram16(emitter + emitter_volley_step), 12);
    EXPECT_EQ(ram16(emitter + emitter_balls_moving), 4);
    EXPECT_EQ(ram16(emitter + emitter_balls_live), 4);
    EXPECT_EQ(ram8(emitter + obj_routine), 4);
    EXPECT_EQ(ram8(ball(4)), 0);
    for (u32 n = 0; n < 4; ++n) {
        const u32 b = ball(n);
        const u16 target = static_cast<u16>(0x2578 - 79 * n);
        EXPECT_EQ(ram8(b + obj_id), emitter_id) << n;
        EXPECT_EQ(ram16(b + obj_x), 0x2588) << n;
        EXPECT_EQ(ram16(b + obj_y), 0x053C) << n;
        EXPECT_EQ(ram8(b + obj_routine), 8) << n;
        EXPECT_EQ(ram8(b + obj_routine2), 2) << n;
        EXPECT_EQ(ram16(b + obj_tile_base), 0x2300) << n;
        EXPECT_EQ(ram32(b + obj_sprite_map), emitter_ball_map) << n;
        EXPECT_EQ(ram8(b + obj_half_width), 0x0C) << n;
        EXPECT_EQ(ram8(b + obj_half_height), 0x0C) << n;
        EXPECT_EQ(ram8(b + obj_draw_level), 3) << n;
        EXPECT_EQ(ram8(b + obj_draw_flags), 0x84) << n;
        EXPECT_EQ(ram8(b + obj_touch_type), 0) << n;
        EXPECT_EQ(ram32(b + emitter_ball_owner), emitter) << n;
        EXPECT_EQ(ram16(b + emitter_ball_target_x), target) << n;
        EXPECT_EQ(ram16(b + emitter_ball_timer), 180) << n;
        EXPECT_EQ(ram16(b + obj_xvel), static_cast<u16>((target - 0x2588) * 16)) << n;
    }
    EXPECT_EQ(anim_calls.back().table, emitter_ball_anims);
}

// Each ball's target lies in its own band (random bits 0-4 give -16 to +15). A ball
// stands exactly on its target after 16 frames of flight, stops on the 17th just past
// it and adds the overshoot once more: it rests left of its target by twice the
// overshoot (a ball aimed 1 pixel left of the emitter rests 3 pixels left of it). Its
// emitter counts it placed then, goes to routine 6 on the next frame and shows animation
// 2 from the frame after.
TEST_F(FinalEmitterTest, BallTargetsAndOvershoot) {
    struct Case {
        u16 rnd, target, rest;
    } cases[] = {{0xFFFF, 0x2587, 0x2585},    // band 0 top: 1 pixel left of the emitter
                 {0x0020, 0x2519, 0x250B},    // band 1 bottom (random bits 0-4 only)
                 {0x0010, 0x24DA, 0x24C4},    // band 2 middle
                 {0x0000, 0x247B, 0x2459}};   // band 3 bottom: 269 pixels left
    fire({cases[0].rnd, cases[1].rnd, cases[2].rnd, cases[3].rnd});
    for (u32 n = 0; n < 4; ++n) EXPECT_EQ(ram16(ball(n) + emitter_ball_target_x), cases[n].target);

    frames(16);
    for (u32 n = 0; n < 4; ++n) {
        EXPECT_EQ(ram16(ball(n) + obj_x), cases[n].target) << n;
        EXPECT_NE(ram16(ball(n) + obj_xvel), 0) << n;
    }
    EXPECT_EQ(ram16(emitter + emitter_balls_moving), 4);
    frame();   // 17th flight frame
    for (u32 n = 0; n < 4; ++n) {
        EXPECT_EQ(ram16(ball(n) + obj_x), cases[n].rest) << n;
        EXPECT_EQ(ram16(ball(n) + obj_xvel), 0) << n;
        EXPECT_EQ(ram8(ball(n) + obj_anim_id), 0) << n;
    }
    EXPECT_EQ(ram16(emitter + emitter_balls_moving), 0);
    EXPECT_EQ(ram8(emitter + obj_routine), 4);
    frame();
    EXPECT_EQ(ram8(emitter + obj_routine), 6);
    EXPECT_EQ(ram8(emitter + obj_anim_id), 1);
    frame();
    EXPECT_EQ(ram8(emitter + obj_anim_id), 2);
    EXPECT_EQ(ram16(ball(0) + obj_x), 0x2585);   // hanging still
}

// 180 frames after its aim the ball turns harmful and falls at 1.25 pixels a frame with
// the player's distance at that moment as its x speed (1/256 pixel a frame); it reaches
// y $05E0 on its 132nd frame of fall and is deleted, and the emitter counts it gone.
// With every ball gone the emitter reports (busy = $FFFF) and waits again.
TEST_F(FinalEmitterTest, HangFallAndReport) {
    fire({0x10, 0x10, 0x10, 0x10});
    frames(179);
    for (u32 n = 0; n < 4; ++n) {
        EXPECT_EQ(ram8(ball(n) + obj_routine2), 2) << n;
        EXPECT_EQ(ram8(ball(n) + obj_touch_type), 0) << n;
    }
    const u16 hang_x = ram16(ball(0) + obj_x);
    set_ram16(player_x, static_cast<u16>(hang_x + 0x100));
    frame();   // the 180th hang frame
    for (u32 n = 0; n < 4; ++n) {
        const u32 b = ball(n);
        EXPECT_EQ(ram8(b + obj_routine2), 4) << n;
        EXPECT_EQ(ram8(b + obj_anim_id), 1) << n;
        EXPECT_EQ(ram8(b + obj_touch_type), 0x9A) << n;
        EXPECT_EQ(ram16(b + emitter_ball_timer), 180) << n;
        EXPECT_EQ(ram16(b + obj_yvel), 0x0140) << n;
        EXPECT_EQ(ram16(b + obj_xvel), static_cast<u16>(hang_x + 0x100 - ram16(b + obj_x))) << n;
        EXPECT_EQ(ram16(b + obj_y), 0x053C) << n;
    }
    EXPECT_EQ(ram16(ball(0) + obj_xvel), 0x100);
    set_ram16(player_x, 0x2000);   // the drift was fixed when the fall began

    frames(131);
    EXPECT_EQ(ram16(ball(0) + obj_y), 0x05DF);
    EXPECT_EQ(ram16(ball(0) + obj_x), hang_x + 131);   // 1 pixel a frame toward the player
    EXPECT_EQ(ram16(emitter + emitter_balls_live), 4);
    EXPECT_EQ(ram8(emitter + obj_routine), 6);
    EXPECT_EQ(ram16(body + final_boss_busy), 0);
    frame();   // 132nd fall frame: every ball ends
    for (u32 n = 0; n < 4; ++n) EXPECT_EQ(ram8(ball(n) + obj_id), 0) << n;
    EXPECT_EQ(ram16(emitter + emitter_balls_live), 0);
    EXPECT_EQ(ram16(body + final_boss_busy), 0);
    frame();
    EXPECT_EQ(ram8(emitter + obj_routine), 2);
    EXPECT_EQ(ram16(body + final_boss_busy), 0xFFFF);
    frame();
    EXPECT_EQ(ram8(emitter + obj_anim_id), 0);
    EXPECT_EQ(ram8(emitter + obj_id), emitter_id);
}

// A ball held above the floor ends when its fall timer runs out.
TEST_F(FinalEmitterTest, FallEndsOnTimer) {
    fire({0x10});
    frames(180);
    const u32 b = ball(0);
    ASSERT_EQ(ram8(b + obj_routine2), 4);
    for (int n = 1; n < 180; ++n) {
        set_ram16(b + obj_y, 0x0400);
        frame();
    }
    EXPECT_EQ(ram8(b + obj_id), emitter_id);
    set_ram16(b + obj_y, 0x0400);
    frame();
    EXPECT_EQ(ram8(b + obj_id), 0);
}

// Short of free slots after the emitter the volley has fewer balls and the counts are
// those of the balls made; without any ball it goes to routine 6 in the same frame and
// leaves the live count as it was.
TEST_F(FinalEmitterTest, ShortVolleys) {
    struct Case {
        u32 free_slots;
        u16 moving, live;
        u8 routine;
    } cases[] = {{2, 2, 2, 4}, {0, 0, 7, 6}};
    for (const Case& c : cases) {
        SetUp();
        set_ram16(emitter + emitter_balls_live, 7);
        for (u32 s = emitter_slot + 1 + c.free_slots; s < obj_slot_count; ++s) make_obj(s, 0x01);
        fire({});
        EXPECT_EQ(ram16(emitter + emitter_balls_moving), c.moving) << c.free_slots;
        EXPECT_EQ(ram16(emitter + emitter_balls_live), c.live) << c.free_slots;
        EXPECT_EQ(ram8(emitter + obj_routine), c.routine) << c.free_slots;
        for (u32 n = 0; n < c.free_slots; ++n) EXPECT_EQ(ram8(ball(n)), emitter_id);
    }
}

// The body's state 6 turns the emitter into an explosion (type $3F, routine 0, not solid
// in that frame) only while it waits in routine 2.
TEST_F(FinalEmitterTest, ExplodesInBodyStateSix) {
    struct Case {
        u8 routine;
        bool explodes;
    } cases[] = {{2, true}, {4, false}, {6, false}};
    for (const Case& c : cases) {
        SetUp();
        frame();
        set_ram8(emitter + obj_routine, c.routine);
        set_ram16(emitter + emitter_balls_moving, 1);
        set_ram16(emitter + emitter_balls_live, 1);
        set_ram8(body + final_boss_state, 6);
        solid_calls.clear();
        frame();
        EXPECT_EQ(ram8(emitter + obj_id), c.explodes ? 0x3F : emitter_id) << int(c.routine);
        EXPECT_EQ(ram8(emitter + obj_routine), c.explodes ? 0 : c.routine) << int(c.routine);
        EXPECT_EQ(solid_calls.empty(), c.explodes) << int(c.routine);
    }
}

// Deleted only when the player is 320 or more pixels to the right and the emitter was
// not drawn by the last build.
TEST_F(FinalEmitterTest, DeletedOnlyFarBehindAndUndrawn) {
    struct Case {
        s16 dx;
        bool drawn, deleted;
    } cases[] = {{320, false, true}, {319, false, false}, {320, true, false}, {-400, false, false}};
    for (const Case& c : cases) {
        SetUp();
        frame();
        set_ram16(player_x, static_cast<u16>(0x2588 + c.dx));
        set_ram8(emitter + obj_draw_flags, c.drawn ? 0x84 : 0x04);
        frame();
        EXPECT_EQ(ram8(emitter + obj_id) == 0, c.deleted) << c.dx << " " << c.drawn;
    }
}

// A ball whose emitter slot no longer holds type $86 changes nothing there when it stops
// or ends; it still stops, falls and is deleted.
TEST_F(FinalEmitterTest, BallLeavesAForeignSlotAlone) {
    fire({0x10});
    const u32 b = ball(0);
    set_ram32(b + emitter_ball_owner, body);   // as if the emitter's slot now held the body
    set_ram16(body + emitter_balls_moving, 5);
    set_ram16(body + emitter_balls_live, 5);
    frames(17);
    EXPECT_EQ(ram16(b + obj_xvel), 0);
    EXPECT_EQ(ram16(body + emitter_balls_moving), 5);
    frames(163 + 132);
    EXPECT_EQ(ram8(b + obj_id), 0);
    EXPECT_EQ(ram16(body + emitter_balls_live), 5);
    EXPECT_EQ(ram16(emitter + emitter_balls_moving), 1);   // never told, as it was not its own
    EXPECT_EQ(ram16(emitter + emitter_balls_live), 1);
}

}   // namespace

GAME_STAND_IN(obj_solid_contact, solid_stand_in)
GAME_STAND_IN(obj_animate, animate_stand_in)
GAME_STAND_IN(math_random, random_queue_stand_in)
