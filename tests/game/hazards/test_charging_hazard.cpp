// Charging hazard: harm by variant, the swings (mirrored placement, frame toggle, sound),
// the charge triggers' edges in x and y, the hidden wait that is never range-tested, and
// a running charge that follows its home x until the range test removes it.
#include "game_ram.h"   // scrl, level_frames
#include "hazards/charging_hazard.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/startup.h"

#include <vector>

#include "level/level.h"
#include "objects_jsr_fixture.h"
#include "screens/palettes.h"

using namespace objects_jsr_test;

namespace {

// Runs a single hazard frame by frame and checks its position, touch type, sound and display queue
// entries. The variant picks the movement: 0 stands still, 1 and 2 swing with the oscillator
// bytes, 3 and 4 wait for the player and then charge right or left. The first run does the set-up
// and the first movement together, so tests place the player and oscillators before it. State that
// the set-up overwrites, such as the drawn bit, has to be written after it.
constexpr u32 slot = 40;
constexpr u16 hx = 0x1000;
constexpr u16 hy = 0x0400;

struct ChargingHazard : objects_jsr_test::ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        routine_table(chz_routines, {entry::obj_charging_hazard_init.addr,
                                     entry::obj_charging_hazard_update.addr});
        // Indexed by variant; the plain return in entry 0 is what keeps variant 0 still.
        routine_table(chz_movements,
                      {entry::game_shared_rts.addr, entry::obj_charging_hazard_swing_x.addr,
                       entry::obj_charging_hazard_swing_y.addr,
                       entry::obj_charging_hazard_charge_right.addr,
                       entry::obj_charging_hazard_charge_left.addr});
        // Keeps the camera $A0 pixels left of the hazard, so the range test passes unless a test
        // moves one of them.
        set_ram16(scrl, hx - 0xA0);
        make_obj(0, obj_id_player);
        player_at(0, 0);
    }
    // Reuses the same slot on each call and leaves the set-up to the first run.
    u32 hazard(u8 variant, u8 status = 0) {
        const u32 o = make_obj(slot, 0x7A);
        set_ram16(o + obj_x, hx);
        set_ram16(o + obj_y, hy);
        set_ram8(o + obj_variant, variant);
        set_ram8(o + obj_status, status);
        set_ram8(o + obj_draw_flags, 3);   // the layout's flip bits
        return o;
    }
    // Offsets are from the hazard's starting point, not from where it has moved to.
    void player_at(int dx, int dy) {
        set_ram16(player_x, static_cast<u16>(hx + dx));
        set_ram16(player_y, static_cast<u16>(hy + dy));
    }
    void run(u32 o) {
        m68k.a[0] = o;
        call(entry::obj_charging_hazard);
    }
};

TEST_F(ChargingHazard, HarmFromTheFirstFrameOnlyForStandingAndSwinging) {
    for (u8 v : {0, 1, 2, 3, 4}) {
        const u32 o = hazard(v);
        run(o);
        // The player is level with the hazard at offset 0, too close for variant 3 or 4 to charge,
        // so these two stay harmless.
        EXPECT_EQ(ram8(o + obj_touch_type), v < 3 ? chz_touch : 0) << int(v);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4);
        EXPECT_EQ(ram16(o + chz_home_x), hx);
        EXPECT_EQ(ram16(o + chz_home_y), hy);
        EXPECT_EQ(ram32(o + obj_sprite_map), chz_map);
        EXPECT_EQ(ram16(o + obj_tile_base), chz_tile_base);
    }
}

// With status bit 0 clear the oscillator is subtracted from home; with it set the swing runs from
// the far end. For variant 2 at $50, y is $400 - $50 = $3B0, or $400 - $80 + $50 = $3D0 when
// mirrored.
TEST_F(ChargingHazard, SwingsPlacedFromTheOscillatorsMirroredByStatusBit0) {
    set_ram8(osc3_value, 0x30);
    set_ram8(osc1_value, 0x50);
    struct Case {
        u8 variant, status;
        u16 x, y;
    };
    for (const Case c : {Case{1, 0, hx - 0x30, hy}, Case{1, 1, hx - 0x60 + 0x30, hy},
                         Case{2, 0, hx, hy - 0x50}, Case{2, 1, hx, hy - 0x80 + 0x50}}) {
        const u32 o = hazard(c.variant, c.status);
        run(o);
        EXPECT_EQ(ram16(o + obj_x), c.x) << int(c.variant) << "/" << int(c.status);
        EXPECT_EQ(ram16(o + obj_y), c.y) << int(c.variant) << "/" << int(c.status);
        EXPECT_EQ(ram8(o + obj_map_frame), 1);   // the first frame flips at once
        // The flip reloads the timer with 2, so the next flip comes three frames later.
        EXPECT_EQ(ram8(o + obj_anim_timer), 2);
    }
}

TEST_F(ChargingHazard, SwingFrameTogglesEveryThirdFrameAndSoundsWhileDrawn) {
    const u32 o = hazard(1);
    set_ram16(level_frames, 0x20);
    run(o);
    EXPECT_EQ(ram8(snd_queue_b), 0);   // not drawn yet
    // Bit 7 marks the hazard as drawn. It is set after the first run because the set-up writes 4
    // over the flags.
    set_ram8(o + obj_draw_flags, 0x84);
    std::vector<u8> frames;
    for (int f = 0; f < 6; ++f) {
        set_ram16(level_frames, 0x21 + f);
        run(o);
        frames.push_back(ram8(o + obj_map_frame));
    }
    // The first run already showed frame 1 with the timer at 2, so two more frames keep it, the
    // third flips to 0, and three frames later it is 1 again.
    EXPECT_EQ(frames, (std::vector<u8>{1, 1, 0, 0, 0, 1}));
    EXPECT_EQ(ram8(snd_queue_b), 0);
    set_ram16(level_frames, 0x30);
    run(o);
    EXPECT_EQ(ram8(snd_queue_b), chz_sound);
}

// This swing takes its sound cue from the oscillator, not the frame counter: $17 is silent and $18
// sounds, again only after the drawn bit is set.
TEST_F(ChargingHazard, VerticalSwingSoundsAtOscillatorByte18) {
    const u32 o = hazard(2);
    run(o);
    set_ram8(o + obj_draw_flags, 0x84);
    set_ram8(osc1_value, 0x17);
    run(o);
    EXPECT_EQ(ram8(snd_queue_b), 0);
    set_ram8(osc1_value, 0x18);
    run(o);
    EXPECT_EQ(ram8(snd_queue_b), chz_sound);
}

// 0 hidden (neither drawn nor range-tested), 1 drawn and harmless, 2 charging.
TEST_F(ChargingHazard, ChargeTriggerEdges) {
    struct Case {
        u8 variant;
        int dx, dy, outcome;
    };
    const Case cases[] = {
        {3, 191, 0, 0},     {3, -300, 0, 0},   {3, 192, -128, 2}, {3, 192, 127, 2},
        {3, 192, -129, 1},  {3, 192, 128, 1},  {4, -224, 0, 0},   {4, 300, 0, 0},
        {4, -225, -128, 2}, {4, -225, 127, 2}, {4, -225, 128, 1}, {4, -225, -129, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " " << c.dx << "," << c.dy);
        set_ram8(snd_queue_b, 0);
        // Zeroes the count of each display level, so that the check below sees this case's entry
        // alone.
        for (u32 l = 0; l < 8; ++l) set_ram16(display_queue + l * display_queue_level_size, 0);
        const u32 o = hazard(c.variant);
        player_at(c.dx, c.dy);
        run(o);
        // The frame that starts a charge is not drawn either, so only outcome 1 queues the sprite.
        EXPECT_EQ(queued(4), c.outcome == 1 ? 1 : 0);
        EXPECT_EQ(ram8(o + chz_charging), c.outcome == 2 ? 1 : 0);
        EXPECT_EQ(ram8(o + obj_touch_type), c.outcome == 2 ? chz_touch : 0);
        if (c.outcome == 2) {
            // $0600 is 6 pixels a frame to the right, and $FA00 is the same speed to the left.
            EXPECT_EQ(ram16(o + obj_xvel), c.variant == 3 ? 0x0600 : 0xFA00);
            EXPECT_EQ(ram8(o + obj_map_frame), 2);
            EXPECT_EQ(ram8(snd_queue_b), chz_sound);
        }
    }
}

TEST_F(ChargingHazard, HiddenWaitIsNeverDeletedHoweverFarTheCamera) {
    const u32 o = hazard(3);
    set_ram16(scrl, hx + 0x2000);
    // A player on the left keeps variant 3 hidden. That path skips the range test, which would
    // otherwise remove the hazard with the camera $2000 pixels past it.
    player_at(-0x100, 0);
    run(o);
    run(o);
    EXPECT_EQ(ram8(o + obj_id), 0x7A);
    EXPECT_EQ(queued(4), 0);
}

TEST_F(ChargingHazard, RunningChargeMovesWithItsHomeUntilOutOfRange) {
    const u32 o = hazard(3);
    player_at(0x100, 0);
    run(o);   // the charge starts, not drawn
    run(o);
    EXPECT_EQ(ram16(o + obj_x), hx + 6);
    // Home moves along with x. If it stayed behind, the range test would go on judging the
    // starting point and the charge would never be removed.
    EXPECT_EQ(ram16(o + chz_home_x), hx + 6);
    EXPECT_EQ(ram8(o + obj_map_frame), 3);
    EXPECT_EQ(queued(4), 1);
    // The camera stands still while the hazard gains 6 pixels a frame. The limit of 200 frames, or
    // 1200 pixels, ends the loop if the deletion never comes.
    for (int f = 0; f < 200 && ram8(o + obj_id) != 0; ++f) run(o);
    EXPECT_EQ(ram8(o + obj_id), 0);   // deleted by the range test
}

}   // namespace
