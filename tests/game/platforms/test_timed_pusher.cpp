// Timed pusher: the shift by the player's position on both sides for F clear and set, the
// vertical area, the reversed variant and its frames, the off and on phases, the
// animation and the range test.
#include "game_ram.h"   // scrl
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "steps_fixture.h"

using namespace steps_test;

namespace {

constexpr u32 slot = 40;
constexpr u16 px = 0x1080;
constexpr u16 py = 0x0300;

struct PusherFixture : StepsFixture {
    u32 o = 0;
    void SetUp() override {
        StepsFixture::SetUp();
        routine_table(timed_pusher_routines,
                      {entry::obj_timed_pusher_init.addr, entry::obj_timed_pusher_update.addr});
        set_ram16(scrl, 0x1000);
    }
    void place(u8 variant, u8 flip) {
        o = make_obj(slot, 0x5D);
        set_ram16(o + obj_x, px);
        set_ram16(o + obj_y, py);
        set_ram8(o + obj_variant, variant);
        set_ram8(o + obj_status, flip);
        set_ram8(o + obj_draw_flags, flip);
    }
    // One frame with the player at (px + dx, py + dy); the player's x change.
    int push(int dx, int dy = 0) {
        set_ram16(obj0 + obj_x, static_cast<u16>(px + dx));
        set_ram16(obj0 + obj_y, static_cast<u16>(py + dy));
        m68k.a[0] = o;
        call(entry::obj_timed_pusher);
        return static_cast<std::int16_t>(ram16(obj0 + obj_x) - static_cast<u16>(px + dx));
    }
};

// The shift by the player's x offset, for F clear (towards lower x, long side to the
// left) and F set (towards higher x, long side to the right), always on (variant 2).
TEST_F(PusherFixture, ShiftByDistanceOnBothSides) {
    struct Case {
        u8 flip;
        int dx, shift;
    } cases[] = {
        {0, 0, -10},  {0, -159, -1}, {0, -160, 0}, {0, 80, -1}, {0, 81, 0},
        {0, -16, -9}, {1, 0, 10},    {1, 1, 9},    {1, 80, 5},  {1, 150, 0},
        {1, -16, 8},  {1, -72, 1},   {1, -81, 0},  {1, 160, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "F " << +c.flip << " dx " << c.dx);
        SetUp();
        place(2, c.flip);
        set_ram16(obj0 + obj_xvel, 0x0123);
        EXPECT_EQ(push(c.dx), c.shift);
        EXPECT_EQ(ram16(obj0 + obj_xvel), 0x0123u);
    }
}

// The vertical area: from 96 above the pusher's y to 15 below it.
TEST_F(PusherFixture, VerticalArea) {
    struct Case {
        int dy, shift;
    } cases[] = {{-96, 10}, {-97, 0}, {15, 10}, {16, 0}, {0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        SetUp();
        place(2, 1);
        EXPECT_EQ(push(0, c.dy), c.shift);
    }
}

// Variant bit 0 reverses the shift and shows frames 2-4; the frames step once a frame
// while on (bit 1: from the first frame).
TEST_F(PusherFixture, ReversedVariantAndItsFrames) {
    struct Case {
        u8 variant;
        int shift;
        u8 frames[4];
    } cases[] = {{3, 10, {3, 4, 2, 3}}, {2, -10, {1, 2, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.variant);
        SetUp();
        place(c.variant, 0);
        for (u8 f : c.frames) {
            EXPECT_EQ(push(0), c.shift);
            EXPECT_EQ(ram8(o + obj_map_frame), f);
            EXPECT_EQ(ram8(o + obj_anim_timer), 0u);
        }
    }
}

// Without bit 1 the pusher is off for its first 121 frames (no shift, frame kept), then
// on for 181 frames, then off again.
TEST_F(PusherFixture, OffAndOnPhases) {
    place(0, 1);
    int pushed_from = 0, pushed_to = 0, count = 0;
    for (int f = 1; f <= 400; ++f) {
        if (push(0) != 0) {
            if (!pushed_from) pushed_from = f;
            pushed_to = f;
            ++count;
        }
        if (f == 121) {
            EXPECT_EQ(ram8(o + obj_map_frame), 0u);
        }
    }
    EXPECT_EQ(pushed_from, 122);
    EXPECT_EQ(pushed_to, 122 + 180);
    EXPECT_EQ(count, 181);
    EXPECT_EQ(ram8(o + pusher_off), 1u);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram32(o + obj_sprite_map), timed_pusher_map);
    EXPECT_EQ(ram16(o + obj_tile_base), timed_pusher_tile_base);
    EXPECT_EQ(ram8(o + obj_draw_flags), 5u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x10u);
    EXPECT_EQ(ram8(o + obj_draw_level), 4u);
}

// Queued every frame, also in the frame in which the range test deletes it (the respawn
// byte untouched); a non-zero scene hook ends the frame after the queueing.
TEST_F(PusherFixture, QueuedThenRangeTested) {
    place(2, 0);
    set_ram8(o + obj_respawn_slot, 3);
    set_ram8(respawn_bytes + 3, 0x80);
    set_ram16(scrl, 0x1400);
    push(0);
    EXPECT_EQ(ram8(o + obj_id), 0u);
    EXPECT_EQ(queued(4), 1u);
    EXPECT_EQ(ram8(respawn_bytes + 3), 0x80u);
    SetUp();
    place(2, 0);
    set_ram16(scrl, 0x1400);
    hook_skip_point = 0x011606;
    push(0);
    EXPECT_EQ(ram8(o + obj_id), 0x5Du);
    EXPECT_EQ(queued(4), 1u);
}

}   // namespace
