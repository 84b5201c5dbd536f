// Toggle platform: the two kinds' set-up, the free-running switch times and sound, the
// synchronised kind's arming against level_frames (uneven masks, a countdown longer than
// the arming interval) and the solidity by frame with the release of a standing player.
#include <vector>

#include "game_ram.h"   // level_frames
#include "objects/contact.h"
#include "objects/display_or_despawn.h"
#include "objects/obj_record.h"
#include "toggle_timed_block_fixture.h"

using namespace toggle_timed_block_test;

namespace {

constexpr u32 slot = 40;
constexpr u16 px = 0x1200;

// Runs whole platform frames on top of the shared fixture, whose recorder, anim_tables and sounds
// hold what the object called. They gather across frames, so a test that checks call counts over
// several cases must clear the recorder between them.
struct TogglePlatform : ToggleTimedBlockFixture {
    void SetUp() override {
        ToggleTimedBlockFixture::SetUp();
        // Entry order matters: the routine byte steps by two, so 0 is the set-up, 2 the
        // free-running kind and 4 the synchronised kind, the values the tests below expect.
        routine_table(tgp_routines,
                      {entry::obj_toggle_platform_init.addr, entry::obj_toggle_platform_timed.addr,
                       entry::obj_toggle_platform_synced.addr});
    }
    static u32 platform(u8 variant) {
        const u32 o = make_obj(slot, 0x6A);
        set_ram16(o + obj_x, px);
        set_ram8(o + obj_variant, variant);
        // Starting with bit 0 set shows that the set-up adds to the placement's flags instead of
        // replacing them: 1 becomes 5.
        set_ram8(o + obj_draw_flags, 1);
        return o;
    }
    // The frames (0 = the set-up frame) in which anim_id changed, level_frames counting from
    // `start`.
    static std::vector<int> switches(u32 o, int frames, u16 start = 0) {
        std::vector<int> out;
        u8 last = ram8(o + obj_anim_id);
        for (int f = 0; f < frames; ++f) {
            set_ram16(level_frames, static_cast<u16>(start + f));
            frame(o, entry::obj_toggle_platform);
            const u8 now = ram8(o + obj_anim_id);
            // Only bit 0 counts as a switch. The synchronised kind's set-up moves anim_id to 2,
            // which would otherwise be listed as a change in frame 0.
            if ((now ^ last) & 1) out.push_back(f);
            last = now;
        }
        return out;
    }
};

// Low nibble 3 gives a reload of 180. The first switch comes in the set-up frame, and each reload
// then lasts 181 frames because the count passes through 0 as well: 0, 181, 362.
TEST_F(TogglePlatform, FreeRunningKindSwitchesAtOnceThenEvery181Frames) {
    const u32 o = platform(0x03);
    EXPECT_EQ(switches(o, 400, 1), (std::vector<int>{0, 181, 362}));
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram32(o + obj_sprite_map), tgp_map_timed);
    EXPECT_EQ(ram16(o + obj_tile_base), tgp_tile_base_timed);
    EXPECT_EQ(ram8(o + obj_draw_flags), 5);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x80);
    EXPECT_EQ(ram8(o + obj_draw_level), 0);
    EXPECT_EQ(ram16(o + tgp_reload), 180);
    EXPECT_EQ(anim_tables, std::vector<u32>(400, tgp_anims));
    EXPECT_EQ(calls_of(entry::obj_display_or_despawn).size(), 400u);
    EXPECT_TRUE(sounds.empty());   // never drawn

    const u32 every = platform(0x00);   // low nibble 0: a switch in every frame
    EXPECT_EQ(switches(every, 4, 1), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TogglePlatform, SwitchSoundOnlyWhenDrawnInTheLastBuild) {
    const u32 o = platform(0x00);
    for (int f = 0; f < 6; ++f) {
        const u8 flags = ram8(o + obj_draw_flags) & 0x7F;
        // Bit 7 is set only for f = 2 and f = 5. Variant 0 switches in all six frames, so exactly
        // two sounds are due.
        set_ram8(o + obj_draw_flags, f % 3 == 2 ? flags | 0x80 : flags);
        frame(o, entry::obj_toggle_platform);
    }
    EXPECT_EQ(sounds, (std::vector<u8>{tgp_sound, tgp_sound}));
}

TEST_F(TogglePlatform, SynchronisedKindSetUpAndMasks) {
    for (u32 bits = 0; bits < 8; ++bits) {
        const u32 o = platform(static_cast<u8>(0x85 | bits << 4));
        // Frame count 1 matches none of the eight masks, so the object stays unarmed and its timer
        // still holds the full reload of 30.
        set_ram16(level_frames, 1);
        frame(o, entry::obj_toggle_platform);
        // Bits 4-6 of the variant pick the mask: 0 gives $3F, 2 gives $BF, 7 gives $1FF.
        EXPECT_EQ(ram16(o + tgp_mask), (bits * 0x10 + 0x10) * 4 - 1) << bits;
        EXPECT_EQ(ram8(o + obj_routine), 4);
        EXPECT_EQ(ram32(o + obj_sprite_map), tgp_map_synced);
        EXPECT_EQ(ram16(o + obj_tile_base), tgp_tile_base_synced);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x10);
        EXPECT_EQ(ram8(o + obj_draw_level), 0);
        EXPECT_EQ(ram8(o + obj_anim_id), 2);
        EXPECT_EQ(ram16(o + tgp_timer), 30);
        EXPECT_EQ(ram16(o + tgp_reload), 30);
        EXPECT_EQ(ram8(o + tgp_armed), 0);
    }
}

// Counting from 187, the arming at 192 falls in frame 5, and 30 frames later is frame 35. Mask $3F
// arms again every 64 frames, hence 99, 163 and so on.
TEST_F(TogglePlatform, SynchronisedSwitchComesNFramesAfterEachArming) {
    const u32 o = platform(0x85);         // mask $3F, N = 30
    set_ram8(o + obj_draw_flags, 0x80);   // drawn: still no sound for this kind
    // level_frames from 187: armed at 192, 256, 320, ...
    EXPECT_EQ(switches(o, 300, 187), (std::vector<int>{35, 99, 163, 227, 291}));
    EXPECT_TRUE(sounds.empty());
}

// Mask $BF has bit 6 clear, so a count of 64 passes as well as 0, while 128 and 192 are stopped by
// bit 7.
TEST_F(TogglePlatform, UnevenMaskBFArmsAtFrames0And64Of256) {
    const u32 o = platform(0xA0);   // mask $BF, N = 0: the switch in the arming frame
    EXPECT_EQ(switches(o, 512), (std::vector<int>{0, 64, 256, 320}));
}

// Armed at 0, the platform switches at 66 and is free again only for the arming at 128, which
// gives 128 + 66 = 194, then 256 + 66 = 322.
TEST_F(TogglePlatform, CountdownLongerThanTheArmingIntervalSwitchesEvery128Frames) {
    const u32 o = platform(0x8B);   // mask $3F, N = 66: arming at 64 does not restart it
    EXPECT_EQ(switches(o, 400), (std::vector<int>{66, 194, 322}));
}

TEST_F(TogglePlatform, SolidInFrame0ElseAStandingPlayerIsReleased) {
    struct Case {
        u8 variant;
        u16 d1, d2, d3;
    };
    for (const Case c : {Case{0x01, 0x4B, 0xC, 0xD}, Case{0x81, 0x1B, 7, 8}}) {
        for (u8 shown : {0, 1, 4}) {
            for (bool standing : {false, true}) {
                recorder.calls.clear();
                // All four animations show the same frame, so the result doesn't depend on which
                // anim_id the kind has selected.
                frame_by_anim = {shown, shown, shown, shown};
                const u32 o = platform(c.variant);
                set_ram8(o + obj_status, standing ? 8 : 0);
                set_ram8(o + obj_routine2, 5);
                // The player's standing bit is set even when the platform's own is clear. The
                // platform must go by its own bit, and a release clears only bit 3, turning $0A
                // into $02.
                set_ram8(obj0 + obj_status, 0x0A);
                frame(o, entry::obj_toggle_platform);
                const auto solid = calls_of(entry::obj_solid_contact);
                const bool dropped = shown != 0 && standing;
                EXPECT_EQ(solid.size(), shown == 0 ? 1u : 0u) << int(c.variant) << int(shown);
                if (!solid.empty()) {
                    EXPECT_EQ(solid[0].d1, c.d1);
                    EXPECT_EQ(solid[0].d2, c.d2);
                    EXPECT_EQ(solid[0].d3, c.d3);
                    EXPECT_EQ(solid[0].d4, px);
                }
                EXPECT_EQ(ram8(obj0 + obj_status), dropped ? 0x02 : 0x0A);
                EXPECT_EQ(ram8(o + obj_status), standing && !dropped ? 8 : 0);
                EXPECT_EQ(ram8(o + obj_routine2), dropped ? 0 : 5);
                EXPECT_EQ(calls_of(entry::obj_display_or_despawn).size(), 1u);
            }
        }
    }
}

}   // namespace
