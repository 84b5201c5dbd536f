// test_final_boss_defeat.cpp — the beaten final boss: the drop and its bounce, the flee
// speed bands, the leap's two stops in either order, the rise, the last touch and its
// 30-frame pauses, the control lock at $2790 with the hold at $27E0, the ending at x $2900
// when not drawn, the camera limit, and the whole run from state 6 to the ending.
#include "boss_fixture.h"
#include "bosses/boss1.h"
#include "bosses/boss6.h"
#include "bosses/final_boss.h"
#include "bosses/final_boss_defeat.h"
#include "camera/camera.h"
#include "game_ram.h"   // joy_held, game_mode, gm_level, gm_ending
#include "level/level_events.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "stand_in.h"

#include <vector>

namespace {
using namespace boss_test;
using s16 = std::int16_t;

struct SolidCall {
    u32 obj, d1, d2, d3, d4;
};
std::vector<SolidCall> solid_calls;
std::vector<u32> animate_calls;   // A1 of each obj_animate call
std::vector<u8> sounds;           // D0.b of each snd_request_b call

void solid_stand_in(u32) {
    solid_calls.push_back({m68k.a[0], m68k.d[1] & 0xFFFF, m68k.d[2] & 0xFFFF, m68k.d[3] & 0xFFFF,
                           m68k.d[4] & 0xFFFF});
    kit::rts();
}
void animate_stand_in(u32) {
    animate_calls.push_back(m68k.a[1]);
    kit::rts();
}
void sound_stand_in(u32) {
    sounds.push_back(static_cast<u8>(m68k.d[0]));
    kit::rts();
}

constexpr u32 body_slot = 40;
constexpr u8 state_drop = 6, state_flee = 8, state_leap = 10, state_rise = 12, state_escape = 14;

struct FinalBossDefeatTest : BossFixture {
    u32 body = 0;

    void SetUp() override {
        BossFixture::SetUp();
        solid_calls.clear();
        animate_calls.clear();
        sounds.clear();
        body = make_obj(body_slot, obj_type_final_boss);
        set_ram8(body + obj_routine, 2);
        set_ram16(body + obj_x, 0x25C0);
        set_ram16(body + obj_y, 0x053C);
        set_ram8(body + obj_half_height, 20);
        set_ram16(body + final_boss_cue, 0);
        set_ram16(player_x, 0x2500);
        set_ram16(bound_right, 0x2600);
    }
    void state(u8 s) { set_ram8(body + final_boss_state, s); }
    void speed(u16 xv, u16 yv) {
        set_ram16(body + obj_xvel, xv);
        set_ram16(body + obj_yvel, yv);
    }
    // One frame of the body: the state routine, called as the body's routine calls it.
    void frame() {
        static const kit::Routine states[] = {entry::final_boss_drop, entry::final_boss_flee,
                                              entry::final_boss_leap, entry::final_boss_rise,
                                              entry::final_boss_escape};
        const u8 s = ram8(body + final_boss_state);
        ASSERT_TRUE(s >= state_drop && s <= state_escape && s % 2 == 0) << int(s);
        m68k.a[0] = body;
        call(states[(s - state_drop) / 2]);
    }
    // Frames until `done` holds, at most `limit`; -1 if it never does.
    template <class F> int frames_until(F done, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (done()) return n;
        }
        return -1;
    }
    u16 x() const { return ram16(body + obj_x); }
    u16 y() const { return ram16(body + obj_y); }
    u16 xvel() const { return ram16(body + obj_xvel); }
    u16 yvel() const { return ram16(body + obj_yvel); }
    u8 cur_state() const { return ram8(body + final_boss_state); }
};

// The drop: the body falls from ($25C0, $053C) under $10 a frame, showing frame 6 with
// half width $30, solid with its box, not animated; it reaches the floor on the 56th
// frame (55 * 56 / 2 * $10 / 256 = 96.25 pixels), bounces up and right with half width
// $20, and the level events go on one step. The camera limit grows 2 a frame.
TEST_F(FinalBossDefeatTest, DropFallsAndBouncesOffTheFloor) {
    state(state_drop);
    set_ram8(event_routine, 4);
    const int n = frames_until([&] {
        EXPECT_EQ(ram8(body + obj_map_frame), final_boss_drop_frame);
        EXPECT_TRUE(ram8(body + obj_status) & 1);
        return cur_state() != state_drop;
    });
    EXPECT_EQ(n, 56);
    EXPECT_EQ(cur_state(), state_flee);
    EXPECT_EQ(y(), 0x059C);
    EXPECT_EQ(x(), 0x25C0);
    EXPECT_EQ(xvel(), 0x0100);
    EXPECT_EQ(yvel(), 0xFF00);
    EXPECT_EQ(ram8(body + obj_half_width), 0x20);
    EXPECT_EQ(ram8(event_routine), 6);
    EXPECT_EQ(ram16(bound_right), 0x2600 + 2 * 56);
    EXPECT_TRUE(animate_calls.empty());
    ASSERT_EQ(solid_calls.size(), 56u);
    EXPECT_EQ(solid_calls.back().obj, body);
    EXPECT_EQ(solid_calls.back().d1, 0x1Bu);
    EXPECT_EQ(solid_calls.back().d2, 0x70u);
    EXPECT_EQ(solid_calls.back().d3, 0x71u);
    EXPECT_EQ(solid_calls.back().d4, 0x25C0u);
}

// The flee speed follows the body's lead over the player (x - player_x after the move),
// band by band; a body behind the player runs at $0500.
TEST_F(FinalBossDefeatTest, FleeSpeedBands) {
    struct Case {
        s16 lead;
        u16 xvel;
    };
    const Case cases[] = {
        {-0x200, 0x0500}, {-1, 0x0500},   {0, 0x0400},    {0x6F, 0x0400}, {0x70, 0x0300},
        {0x77, 0x0300},   {0x78, 0x0200}, {0x7F, 0x0200}, {0x80, 0x0180}, {0x87, 0x0180},
        {0x88, 0x0100},   {0x8F, 0x0100}, {0x90, 0x0080}, {0xC7, 0x0080}, {0xC8, 0},
        {0x0100, 0},      {0x7FFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        state(state_flee);
        set_ram16(body + obj_x, 0x2500);
        set_ram16(body + obj_y, 0x0580);
        speed(0, 0);
        set_ram16(player_x, static_cast<u16>(0x2500 - c.lead));
        frame();
        EXPECT_EQ(xvel(), c.xvel);
        EXPECT_EQ(cur_state(), state_flee);
        EXPECT_EQ(ram8(body + obj_anim_id), final_boss_flee_anim);
    }
    EXPECT_EQ(animate_calls.size(), std::size(cases));
    EXPECT_EQ(animate_calls.back(), boss6_anim_table);
    EXPECT_EQ(solid_calls.size(), std::size(cases));
}

// The body hops: under $10 a frame, reaching y $05A3 sets yvel to -$40; the leap starts
// once x is $26A0 or more (x snapped to $26A0).
TEST_F(FinalBossDefeatTest, FleeHopsAndLeapsAtTheEnd) {
    state(state_flee);
    set_ram16(body + obj_y, 0x05A2);
    speed(0, 0x0100);
    frame();   // y $05A3 after the move
    EXPECT_EQ(y(), 0x05A3);
    EXPECT_EQ(yvel(), 0xFFC0);

    set_ram16(body + obj_x, 0x269F);
    set_ram16(player_x, 0x2690);
    speed(0x0200, 0);
    frame();
    EXPECT_EQ(cur_state(), state_leap);
    EXPECT_EQ(x(), 0x26A0);
    EXPECT_EQ(xvel(), 0x0240);
    EXPECT_EQ(yvel(), 0xFB40);
}

// The leap ends only when both speeds are 0, whichever stops first; then the body rises
// at -$0180 with one touch left. A body still going up past y $0592 does not land.
TEST_F(FinalBossDefeatTest, LeapStopsInEitherOrder) {
    // The full leap from the flee's end: x stops at $26E0 while the body is in the air.
    state(state_leap);
    set_ram16(body + obj_x, 0x26A0);
    set_ram16(body + obj_y, 0x05A3);
    speed(0x0240, 0xFB40);
    set_ram8(body + obj_touch_count, 0);
    int frames = 0, x_stop = 0, landing = 0;
    const int n = frames_until([&] {
        ++frames;
        if (!x_stop && xvel() == 0) x_stop = frames;
        if (!landing && y() == 0x0592) landing = frames;
        return cur_state() != state_leap;
    });
    ASSERT_GT(n, 0);
    EXPECT_LT(x_stop, landing);   // 64 pixels at 2.25 a frame: x stops in the air
    EXPECT_EQ(landing, n);
    EXPECT_GE(x(), 0x26E0);
    EXPECT_EQ(y(), 0x0592);
    EXPECT_EQ(cur_state(), state_rise);
    EXPECT_EQ(xvel(), 0);
    EXPECT_EQ(yvel(), 0xFE80);
    EXPECT_EQ(ram8(body + obj_touch_count), 1);

    // Landed first, still moving right: stays in state 10 until x reaches $26E0.
    state(state_leap);
    set_ram16(body + obj_x, 0x26D0);
    set_ram16(body + obj_y, 0x0592);
    speed(0x0100, 0);
    frame();
    EXPECT_EQ(y(), 0x0592);
    EXPECT_EQ(yvel(), 0);
    EXPECT_EQ(xvel(), 0x0100);
    EXPECT_EQ(cur_state(), state_leap);
    const int more = frames_until([&] { return cur_state() != state_leap; });
    EXPECT_EQ(more, 15);   // x $26D1 after the first frame, $26E0 after 15 more
    EXPECT_EQ(x(), 0x26E0);

    // Going up below the landing line: no landing.
    state(state_leap);
    set_ram16(body + obj_x, 0x26E0);
    set_ram16(body + obj_y, 0x05A0);
    speed(0, 0xFF00);
    frame();
    EXPECT_EQ(cur_state(), state_leap);
    EXPECT_EQ(yvel(), 0xFF34);
    EXPECT_EQ(y(), 0x059F);
}

// The rise: the earlier bosses' art, animation 0, 1.5 pixels a frame up, no longer
// solid; above y $0544 it drifts at ($0180, -$18) and can be touched.
TEST_F(FinalBossDefeatTest, RiseChangesArtAndBecomesTouchable) {
    state(state_rise);
    set_ram16(body + obj_y, 0x0592);
    set_ram8(body + obj_anim_id, 4);
    speed(0, 0xFE80);
    const int n = frames_until([&] {
        EXPECT_EQ(ram32(body + obj_sprite_map), boss1_map);
        EXPECT_EQ(ram16(body + obj_tile_base), 0x0400);
        EXPECT_EQ(ram8(body + obj_anim_id), 0);
        return cur_state() != state_rise;
    });
    EXPECT_EQ(n, 53);   // $0592 - 1.5 * 53 = $0542.8
    EXPECT_EQ(y(), 0x0542);
    EXPECT_EQ(cur_state(), state_escape);
    EXPECT_EQ(xvel(), 0x0180);
    EXPECT_EQ(yvel(), 0xFFE8);
    EXPECT_EQ(ram8(body + obj_touch_type), 0x0F);
    EXPECT_TRUE(solid_calls.empty());
    EXPECT_EQ(animate_calls.size(), 53u);
}

// A touch that hurt the player (bit 7 clear): 30 frames untouchable with one hit sound,
// then touchable again. The last touch (bit 7 set): 30 frames, then the body sinks, and
// the sound comes again every 30 frames while touch_type stays 0.
TEST_F(FinalBossDefeatTest, EscapeTouchPausesAndSinks) {
    state(state_escape);
    set_ram16(body + obj_x, 0x2600);
    speed(0, 0xFFE8);
    set_ram8(body + obj_touch_type, 0x0F);
    frame();
    EXPECT_EQ(ram16(body + final_boss_cue), 0);
    EXPECT_TRUE(sounds.empty());

    set_ram8(body + obj_touch_type, 0);   // the touch response hurt the player
    frame();
    EXPECT_EQ(ram16(body + final_boss_cue), 29);
    EXPECT_EQ(sounds, std::vector<u8>{0xAC});
    const int back = frames_until([&] { return ram8(body + obj_touch_type) != 0; });
    EXPECT_EQ(back, 29);
    EXPECT_EQ(yvel(), 0xFFE8);
    EXPECT_EQ(sounds.size(), 1u);

    set_ram8(body + obj_touch_type, 0);   // the last touch
    set_ram8(body + obj_touch_count, 0);
    set_ram8(body + obj_status, 0x81);
    sounds.clear();
    const int sink = frames_until([&] { return yvel() == 0x0060; });
    EXPECT_EQ(sink, 30);
    EXPECT_EQ(ram8(body + obj_touch_type), 0);
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_EQ(sounds, std::vector<u8>(4, 0xAC));   // frames 1, 31, 61, 91
    EXPECT_EQ(yvel(), 0x0060);
}

// The player's controls from x $2790 on: all input cleared and the player stopped; while
// the body rises up is held and the player is kept at x $27E0. Left of $2790 nothing
// changes.
TEST_F(FinalBossDefeatTest, EscapeControlLock) {
    struct Case {
        const char* name;
        s16 player;
        u16 body_yvel;
        u8 lock;
        u16 joy;
        s16 player_after;
    };
    const Case cases[] = {
        {"left of the lock", 0x278F, 0xFFE8, 0, 0x1234, 0x278F},
        {"at the lock, rising", 0x2790, 0xFFE8, 1, 0x0100, 0x2790},
        {"past the hold, rising", 0x2800, 0xFFE8, 1, 0x0100, 0x27E0},
        {"at the hold, rising", 0x27E0, 0xFFE8, 1, 0x0100, 0x27E0},
        {"past the hold, sinking", 0x2800, 0x0060, 1, 0x0000, 0x2800},
        {"at the lock, level", 0x2790, 0x0000, 1, 0x0000, 0x2790},
        {"far left (negative)", -0x100, 0xFFE8, 0, 0x1234, -0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state(state_escape);
        set_ram16(body + obj_x, 0x2700);
        set_ram8(body + obj_touch_type, 0x0F);
        speed(0, c.body_yvel);
        set_ram8(joy_lock, 0);
        set_ram16(joy_held, 0x1234);
        set_ram16(player_inertia, 0x0345);
        set_ram16(player_x, static_cast<u16>(c.player));
        frame();
        EXPECT_EQ(ram8(joy_lock), c.lock);
        EXPECT_EQ(ram16(joy_held), c.joy);
        EXPECT_EQ(ram16(player_inertia), c.lock ? 0 : 0x0345);
        EXPECT_EQ(ram16(player_x), static_cast<u16>(c.player_after));
    }
}

// The ending starts on the first frame with the body at x $2900 or more (after its move)
// and not drawn: game mode $18, the body deleted, no animation on that frame.
TEST_F(FinalBossDefeatTest, EscapeEndsWhenPastAndNotDrawn) {
    struct Case {
        const char* name;
        u16 x;
        u8 draw_flags;
        bool ends;
    };
    const Case cases[] = {
        {"short of $2900, not drawn", 0x28FF, 0x04, false},
        {"at $2900, drawn", 0x2900, 0x84, false},
        {"at $2900, not drawn", 0x2900, 0x04, true},
        {"far right, not drawn", 0x8000, 0x04, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        state(state_escape);
        set_ram8(body + obj_touch_type, 0x0F);
        set_ram16(body + obj_x, c.x);
        set_ram8(body + obj_draw_flags, c.draw_flags);
        speed(0, 0xFFE8);
        set_ram8(game_mode, gm_level);
        frame();
        EXPECT_EQ(ram8(game_mode), c.ends ? gm_ending : gm_level);
        EXPECT_EQ(ram8(body + obj_id), c.ends ? 0 : obj_type_final_boss);
        EXPECT_EQ(animate_calls.size(), c.ends ? 0u : 1u);
    }
}

// The camera's right limit grows by 2 each frame while it is below $2700 (signed), so an
// odd limit overshoots to $2701; states 12 and 14 are not solid.
TEST_F(FinalBossDefeatTest, ArenaTailWidensTheLimit) {
    struct Case {
        u16 before, after;
    };
    const Case cases[] = {{0x2600, 0x2602}, {0x26FE, 0x2700}, {0x26FF, 0x2701},
                          {0x2700, 0x2700}, {0x3000, 0x3000}, {0x8000, 0x8002}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        state(state_rise);
        set_ram16(body + obj_y, 0x0592);
        speed(0, 0);
        set_ram16(bound_right, c.before);
        frame();
        EXPECT_EQ(ram16(bound_right), c.after);
    }
    EXPECT_TRUE(solid_calls.empty());
}

// The whole run: from the drop at ($25C0, $053C) with the player following 64 pixels
// behind, through every state in order, to the ending; no touch, so the body drifts off
// up and right, the controls are locked with up held, the player is held at $27E0 on the
// last frame, and the limit has reached $2700.
TEST_F(FinalBossDefeatTest, RunFromDropToEnding) {
    state(state_drop);
    std::vector<u8> seen{state_drop};
    const int n = frames_until(
        [&] {
            if (ram8(body + obj_id) == 0) return true;
            if (cur_state() != seen.back()) seen.push_back(cur_state());
            set_ram16(player_x, static_cast<u16>(x() - 0x40));
            return false;
        },
        5000);
    ASSERT_GT(n, 0);
    EXPECT_EQ(seen,
              (std::vector<u8>{state_drop, state_flee, state_leap, state_rise, state_escape}));
    EXPECT_EQ(ram8(game_mode), gm_ending);
    EXPECT_EQ(ram8(joy_lock), 1);
    EXPECT_EQ(ram16(joy_held), 0x0100);
    EXPECT_EQ(ram16(player_x), 0x27E0);
    EXPECT_EQ(ram16(bound_right), 0x2700);
}

}   // namespace

GAME_STAND_IN(obj_solid_contact, solid_stand_in)
GAME_STAND_IN(obj_animate, animate_stand_in)
GAME_STAND_IN(snd_request_b, sound_stand_in)
