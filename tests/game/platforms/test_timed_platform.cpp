// Timed platform: the timing values from the variant, the wait for its phase of
// level_frames (an uneven mask for variant $21), the 128/128 cycle that follows, and the
// solidity by bit 1 of the frame with land, leave, carry and the drop of a standing player.
#include <vector>

#include "game_ram.h"   // level_frames
#include "objects/display_or_despawn.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "toggle_timed_block_fixture.h"

using namespace toggle_timed_block_test;

namespace {

constexpr u32 slot = 41;
constexpr u16 px = 0x0E40;

struct TimedPlatform : ToggleTimedBlockFixture {
    void SetUp() override {
        ToggleTimedBlockFixture::SetUp();
        routine_table(timed_routines,
                      {entry::obj_timed_platform_init.addr, entry::obj_timed_platform_run.addr,
                       entry::obj_timed_platform_run.addr, entry::obj_timed_platform_wait.addr});
    }
    static u32 platform(u8 variant) {
        const u32 o = make_obj(slot, 0x6B);
        set_ram16(o + obj_x, px);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    static void at(u32 o, u16 lf) {
        set_ram16(level_frames, lf);
        frame(o, entry::obj_timed_platform);
    }
};

TEST_F(TimedPlatform, TimingValuesFromTheVariant) {
    struct Case {
        u8 variant;
        u16 period, mask, phase;
    };
    for (const Case c : {Case{0x00, 0x7F, 0xFF, 0}, Case{0x21, 0xFF, 0x17F, 48},
                         Case{0xF0, 0x7F, 0xFF, 240}, Case{0xFF, 0x7FF, 0x87F, 0x7F8}}) {
        const u32 o = platform(c.variant);
        at(o, 1);   // not the phase of any of them
        EXPECT_EQ(ram8(o + obj_routine), 6) << int(c.variant);
        EXPECT_EQ(ram16(o + timed_period), c.period) << int(c.variant);
        EXPECT_EQ(ram16(o + timed_counter), c.period) << int(c.variant);
        EXPECT_EQ(ram16(o + timed_sync_mask), c.mask) << int(c.variant);
        EXPECT_EQ(ram16(o + timed_phase), c.phase) << int(c.variant);
        EXPECT_EQ(ram32(o + obj_sprite_map), timed_map);
        EXPECT_EQ(ram16(o + obj_tile_base), timed_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x10);
        EXPECT_EQ(ram8(o + obj_draw_level), 4);
    }
}

TEST_F(TimedPlatform, WaitEndsOnlyOnItsPhaseUnderTheUnevenMask) {
    frame_by_anim = {0, 0, 0, 0};   // solid frames: the wait must still not land anyone
    struct Case {
        u16 level_frames;
        bool starts;
    };
    for (const Case c :
         {Case{48, true}, Case{48 + 0x80, true}, Case{48 + 0x100, false}, Case{48 + 0x180, false},
          Case{48 + 0x200, true}, Case{48 + 0x280, true}, Case{47, false}, Case{49, false}}) {
        recorder.calls.clear();
        anim_tables.clear();
        const u32 o = platform(0x21);
        at(o, 2);   // set-up frame, waiting
        at(o, c.level_frames);
        EXPECT_EQ(ram8(o + obj_routine), c.starts ? 2 : 6) << c.level_frames;
        // The run follows in the same frame: one count off the set-up value.
        EXPECT_EQ(ram16(o + timed_counter), c.starts ? 0xFE : 0xFF) << c.level_frames;
        EXPECT_EQ(calls_of(entry::platform_check_land).size(), c.starts ? 1u : 0u);
        EXPECT_EQ(anim_tables, std::vector<u32>(2, timed_anims));
        EXPECT_EQ(calls_of(entry::obj_display_or_despawn).size(), 2u);
    }
}

TEST_F(TimedPlatform, CycleOf128And128FramesFromTheEndOfTheWait) {
    const u32 o = platform(0x00);
    std::vector<int> flips;
    u8 last = 0;
    for (int f = 0; f < 600; ++f) {
        at(o, static_cast<u16>(0x100 + f));   // the wait ends in the set-up frame
        if (ram8(o + obj_anim_id) != last) flips.push_back(f);
        last = ram8(o + obj_anim_id);
    }
    // The first animation-0 phase counts from the set-up value, 127 frames; then 128 each.
    EXPECT_EQ(flips, (std::vector<int>{127, 255, 383, 511}));
}

TEST_F(TimedPlatform, LandLeaveCarryAndDropByBit1OfTheFrame) {
    const u32 o = platform(0x00);
    frame_by_anim = {1, 1, 1, 1};   // bit 1 clear: solid
    land_succeeds = true;
    at(o, 0);
    auto land = calls_of(entry::platform_check_land);
    ASSERT_EQ(land.size(), 1u);
    EXPECT_EQ(land[0].d1, 0x10);
    EXPECT_EQ(ram8(o + obj_routine), 4);

    recorder.calls.clear();
    at(o, 1);
    const auto leave = calls_of(entry::platform_check_leave);
    const auto carry = calls_of(entry::platform_carry_player);
    ASSERT_EQ(leave.size(), 1u);
    ASSERT_EQ(carry.size(), 1u);
    EXPECT_EQ(leave[0].d1, 0x10);
    EXPECT_EQ(carry[0].d2, px);
    EXPECT_TRUE(calls_of(entry::platform_check_land).empty());

    // A frame with bit 1 set drops him; he cannot land while such frames are shown.
    recorder.calls.clear();
    frame_by_anim = {3, 3, 3, 3};
    set_ram8(o + obj_routine2, 5);
    set_ram8(obj0 + obj_status, 0x08);
    at(o, 2);
    EXPECT_EQ(ram8(obj0 + obj_status), 0);
    EXPECT_EQ(ram8(o + obj_status), 0);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram8(o + obj_routine2), 0);
    at(o, 3);
    EXPECT_TRUE(calls_of(entry::platform_check_land).empty());
    EXPECT_TRUE(calls_of(entry::platform_check_leave).empty());
    EXPECT_EQ(ram8(o + obj_routine2), 0);
    EXPECT_EQ(calls_of(entry::obj_display_or_despawn).size(), 2u);

    // Not standing: a bit-1 frame changes nothing.
    set_ram8(o + obj_routine2, 5);
    set_ram8(obj0 + obj_status, 0x08);
    at(o, 4);
    EXPECT_EQ(ram8(obj0 + obj_status), 0x08);
    EXPECT_EQ(ram8(o + obj_routine2), 5);
}

}   // namespace
