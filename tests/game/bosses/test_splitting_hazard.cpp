// test_splitting_hazard.cpp — the splitting fire: the wait and fall, the split with and
// without a free slot, the flames of a running half, the landings after falling off an
// edge and the flame's burn-out. The floor is a stand-in: D1 = floor_y - (y + 8).
#include "boss_fixture.h"
#include "bosses/splitting_hazard.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "stand_in.h"

#include <vector>

namespace {
using namespace boss_test;

// Both are changed in the middle of tests and outlive them, so SetUp puts them back; otherwise one
// test's floor would carry over into the next.
u16 floor_y = 0x200;
bool floor_present = true;

void floor_stub(u32) {
    const u16 y = static_cast<u16>(ram16(m68k.a[0] + obj_y));
    // The distance is taken from 8 pixels below the object's y: with the floor at $1FD and y at
    // $1F6 it is -1, still on the floor, and without a floor it is a fixed $40, far enough to
    // count as a drop.
    const int d = floor_present ? int(floor_y) - int(y + 8) : 0x40;
    kit::D1.set_w(static_cast<u16>(d));
    kit::rts();
}
void silent(u32) {
    kit::rts();
}
}   // namespace

GAME_STAND_IN(obj_floor_distance, floor_stub)
GAME_STAND_IN(snd_request_b, silent)
GAME_STAND_IN(obj_animate, silent)

namespace {

struct SplitTest : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        floor_y = 0x200;
        floor_present = true;
        // The routine and state bytes step by 2 through these tables, so obj_routine 4 is the burn
        // entry, and obj_routine2 goes 0 drop, 2 split, 4 run, 6 fall.
        routine_table(split_routines, {entry::obj_splitting_hazard_init.addr,
                                       entry::obj_splitting_hazard_active.addr,
                                       entry::obj_splitting_hazard_burn.addr, 0x0188AC});
        routine_table(split_states,
                      {entry::obj_splitting_hazard_drop.addr,
                       entry::obj_splitting_hazard_split.addr, entry::obj_splitting_hazard_run.addr,
                       entry::obj_splitting_hazard_fall.addr});
    }
    static void frame(u32 a) {
        m68k.a[0] = a;
        call(entry::obj_splitting_hazard);
    }
    // A half running on the floor line y, as the split leaves it.
    static u32 half(u32 slot, u16 x, u16 y, u16 xvel) {
        const u32 a = make_obj(slot, obj_id_splitting_hazard);
        set_ram8(a + obj_routine, 2);
        set_ram8(a + obj_routine2, 4);
        set_ram16(a + obj_x, x);
        set_ram16(a + obj_y, y);
        set_ram16(a + obj_xvel, xvel);
        set_ram16(a + split_prev_x, x);
        set_ram16(a + split_ground_y, y);
        // The tests use up this count in two ways: each landing after a fall takes one, and a
        // standing half burns for this many frames. At 3, the third landing or the third burning
        // frame is the last.
        set_ram8(a + split_counter, 3);
        return a;
    }
};

TEST_F(SplitTest, HangsThirtyFramesFallsAndSplitsIntoTwoHalves) {
    const u32 a = make_obj(40, obj_id_splitting_hazard);
    set_ram8(a + obj_variant, 1);
    set_ram16(a + obj_x, 0x1000);
    set_ram16(a + obj_y, 0x1C0);
    for (int f = 1; f <= 30; ++f) {
        frame(a);
        ASSERT_EQ(ram8(a + obj_touch_type), 0) << f;
        ASSERT_EQ(ram16(a + obj_y), 0x1C0) << f;
        ASSERT_EQ(ram8(a + obj_status) & 2, 2) << f;
    }
    frame(a);   // the first falling frame
    EXPECT_EQ(ram8(a + obj_touch_type), 0x8B);
    EXPECT_EQ(ram8(a + obj_variant), 0);
    EXPECT_EQ(ram16(a + obj_yvel), 0x18);
    int frames = 0;
    // The cap ends the loop if the object never reaches the floor; the state check after it then
    // fails instead of the test hanging.
    while (ram8(a + obj_routine2) == 0 && frames < 100) {
        frame(a);
        ++frames;
    }
    ASSERT_EQ(ram8(a + obj_routine2), 2);
    const u16 y = ram16(a + obj_y);
    frame(a);   // the landing frame splits
    const u32 copy = obj_slot_addr(41);
    EXPECT_EQ(ram8(copy + obj_id), obj_id_splitting_hazard);
    EXPECT_EQ(ram16(copy + obj_xvel), 0xFF60);
    EXPECT_EQ(ram8(copy + obj_routine2), 4);
    EXPECT_EQ(ram16(copy + split_ground_y), y - 2);
    EXPECT_EQ(ram8(a + obj_routine2), 4);
    EXPECT_EQ(ram16(a + obj_xvel), 0xA0);
    EXPECT_EQ(ram16(a + obj_yvel), 0);
    EXPECT_EQ(ram8(a + split_counter), 3);
    EXPECT_EQ(ram16(a + obj_tile_base) & 0x8000, 0x8000);
}

TEST_F(SplitTest, WithoutAFreeSlotOnlyTheRightHalfRuns) {
    const u32 a = half(40, 0x1000, 0x1F6, 0);
    set_ram8(a + obj_routine2, 2);
    // Filling every slot from 41 up leaves the copy nowhere to go after slot 40; the parent must
    // still switch to running by itself.
    for (u32 s = 41; s < obj_slot_count; ++s) make_obj(s, 1);
    frame(a);
    EXPECT_EQ(ram8(a + obj_routine2), 4);
    EXPECT_EQ(ram16(a + obj_xvel), 0xA0);
    EXPECT_EQ(ram8(obj_slot_addr(41) + obj_routine2), 0);   // untouched
}

TEST_F(SplitTest, LeavesAFlameAtEachSixteenPixelBoundary) {
    floor_y = 0x1FD;
    const u32 a = half(40, 0x100E, 0x1F6, 0xA0);
    std::vector<u16> flames;
    for (int f = 0; f < 60; ++f) {
        // A flame goes where the half stood before this frame's move, so x is read first. $A0 is
        // 0.625 pixels a frame: from $100E the half reaches $1010 after 4 frames, $1020 after 29
        // and $1030 after 55, which gives three flames in 60 frames.
        const u16 x = ram16(a + obj_x);
        frame(a);
        for (u32 s = 41; s < obj_slot_count; ++s) {
            const u32 fl = obj_slot_addr(s);
            if (ram8(fl + obj_id) == obj_id_splitting_hazard && ram8(fl + obj_routine) == 0) {
                EXPECT_EQ(ram16(fl + obj_x), x);
                EXPECT_EQ(ram16(fl + obj_y), 0x1F6);
                EXPECT_EQ(ram16(fl + obj_variant), 0x0067);
                EXPECT_EQ(ram16(a + split_trail_x), x);
                flames.push_back(x);
                // Only the half is run here, so a flame would stay at routine 0 and be counted
                // again in each later frame.
                set_ram8(fl + obj_routine, 4);   // seen
            }
        }
    }
    ASSERT_EQ(flames.size(), 3u);
    EXPECT_EQ(flames[0], 0x1010);
    EXPECT_EQ(flames[1], 0x1020);
}

TEST_F(SplitTest, ComesBackTwiceAfterFallingOffAndTheThirdLandingRemovesIt) {
    const u32 a = half(40, 0x1000, 0x1F6, 0xA0);
    // A half comes back at its last flame; none has been left yet, so the test supplies the
    // position.
    set_ram16(a + split_trail_x, 0x0FF0);
    floor_y = 0x1FD;
    for (int landing = 1; landing <= 3; ++landing) {
        // One frame without a floor takes it from running to falling, then a floor at $280 gives
        // the fall somewhere to end.
        floor_present = false;
        frame(a);
        ASSERT_EQ(ram8(a + obj_routine2), 6);
        floor_present = true;
        floor_y = 0x280;
        int f = 0;
        while (ram8(a + obj_routine2) == 6 && ram8(a + obj_id) != 0 && f++ < 200) frame(a);
        if (landing < 3) {
            EXPECT_EQ(ram8(a + obj_routine2), 4);
            // Back at its last flame, then moved once in the landing frame.
            EXPECT_EQ(ram16(a + obj_x) & 0xFFFE, 0x0FF0);
            EXPECT_EQ(ram16(a + obj_y), 0x1F6);
            floor_y = 0x1FD;
        } else {
            EXPECT_EQ(ram8(a + obj_id), 0);
            EXPECT_EQ(queued(5), 0);   // the freed slot is not queued
        }
    }
}

TEST_F(SplitTest, BeyondTheRightLimitItStandsAndBurnsOut) {
    floor_y = 0x1FD;
    const u32 a = half(40, 0x1941, 0x1F6, 0xA0);
    frame(a);
    EXPECT_EQ(ram8(a + obj_routine), 4);
    const u16 x = ram16(a + obj_x);
    for (int f = 0; f < 2; ++f) frame(a);
    EXPECT_EQ(ram8(a + obj_anim_id), 0);
    frame(a);   // the third burning frame ends the lifetime of 3
    EXPECT_EQ(ram8(a + obj_anim_id), 1);
    EXPECT_EQ(ram16(a + obj_y), 0x1F2);
    EXPECT_EQ(ram8(a + obj_touch_type), 0);
    EXPECT_EQ(ram16(a + obj_x), x);
}

TEST_F(SplitTest, FlameIsHarmfulAtOnceAndRemovedBelowTheLimit) {
    const u32 fl = make_obj(40, obj_id_splitting_hazard);
    // The word covers the variant byte and the byte after it: variant 0 and a count of $67,
    // already down to $66 after the first frame.
    set_ram16(fl + obj_variant, 0x0067);
    frame(fl);
    EXPECT_EQ(ram8(fl + obj_routine), 4);
    EXPECT_EQ(ram8(fl + obj_touch_type), 0x8B);
    EXPECT_EQ(ram8(fl + split_counter), 0x66);
    const u32 h = half(41, 0x1000, 0x2E9, 0xA0);
    floor_present = false;
    set_ram8(h + obj_routine2, 6);
    frame(h);
    EXPECT_EQ(ram8(h + obj_id), 0);
}

}   // namespace
