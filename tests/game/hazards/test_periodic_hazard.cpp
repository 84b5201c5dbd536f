// Periodic hazard: the period mask by variant (uneven rhythms for masks not of the form
// 2^k - 1, variant 0 only at frame 0), the sound only while drawn, and harm exactly while
// mapping frame 4 is shown.
#include "game_ram.h"   // scrl, level_frames
#include "hazards/periodic_hazard.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

#include <vector>

#include "objects_jsr_fixture.h"

using namespace objects_jsr_test;

namespace {

constexpr u32 slot = 44;
constexpr u16 hx = 0x0C00;

struct PeriodicHazard : ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        routine_table(phz_routines,
                      {entry::obj_periodic_hazard_init.addr, entry::obj_periodic_hazard_run.addr});
        // Animation 0 rests on frame 0; animation 1 shows 1, 4, 4, 2, then switches back.
        set_rom16(phz_anims, 4);
        set_rom16(phz_anims + 2, 7);
        set_rom_bytes(phz_anims + 4, {0, 0, anim_cmd_restart});
        set_rom_bytes(phz_anims + 7, {0, 1, 4, 4, 2, anim_cmd_switch, 0});
        set_ram16(scrl, hx - 0xA0);
    }
    static u32 hazard(u8 variant) {
        const u32 o = make_obj(slot, 0x6C);
        set_ram16(o + obj_x, hx);
        set_ram16(o + obj_y, 0x200);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    static void run(u32 o, u16 frame) {
        set_ram16(level_frames, frame);
        m68k.a[0] = o;
        call(entry::obj_periodic_hazard);
    }
    // The frames among `frames` on which the hazard starts animation 1.
    static std::vector<u32> triggers(u8 variant, std::vector<u32> frames) {
        const u32 o = hazard(variant);
        run(o, 1);   // set-up, off a trigger frame for every variant used here
        std::vector<u32> out;
        for (u32 f : frames) {
            set_ram8(o + obj_anim_id, 0);
            set_ram8(o + obj_anim_prev, 0);
            run(o, static_cast<u16>(f));
            if (ram8(o + obj_anim_id) == 1) out.push_back(f);
        }
        return out;
    }
};

TEST_F(PeriodicHazard, InitSetsTheMaskAndLeavesTheDrawLevel) {
    struct Case {
        u8 variant;
        u16 mask;
    } cases[] = {{4, 0x3F}, {3, 0x2F}, {0, 0xFFFF}, {0x10, 0xFF}, {0xFF, 0x0FEF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(+c.variant);
        SetUp();
        const u32 o = hazard(c.variant);
        set_ram8(o + obj_draw_flags, 0x03);
        set_ram8(o + obj_draw_level, 2);
        run(o, 1);
        EXPECT_EQ(ram16(o + hazard_period_mask), c.mask);
        EXPECT_EQ(ram8(o + obj_routine), 2);
        EXPECT_EQ(ram32(o + obj_sprite_map), phz_map);
        EXPECT_EQ(ram16(o + obj_tile_base), phz_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags) & 0xFC, 0x04);   // bits 0-1 are the animation's
        EXPECT_EQ(ram8(o + obj_draw_width), phz_draw_width);
        EXPECT_EQ(ram8(o + obj_draw_level), 2);
        EXPECT_EQ(queued(2), 1);   // the run followed in the same frame
    }
}

TEST_F(PeriodicHazard, TriggerFramesFollowTheMask) {
    std::vector<u32> frames;
    for (u32 f = 0; f < 0x100; ++f) frames.push_back(f);
    EXPECT_EQ(triggers(4, frames), (std::vector<u32>{0x00, 0x40, 0x80, 0xC0}));
    EXPECT_EQ(triggers(3, frames),
              (std::vector<u32>{0x00, 0x10, 0x40, 0x50, 0x80, 0x90, 0xC0, 0xD0}));
    frames.insert(frames.end(), {0x100, 0x8000, 0xFFFF});
    EXPECT_EQ(triggers(0, frames), (std::vector<u32>{0x00}));
}

TEST_F(PeriodicHazard, SoundOnlyWhenDrawnInTheLastBuild) {
    const u32 o = hazard(4);
    run(o, 1);
    run(o, 0x40);   // not drawn: the animation starts silently
    EXPECT_EQ(ram8(o + obj_anim_id), 1);
    EXPECT_EQ(ram8(snd_queue_b), 0);
    set_ram8(o + obj_draw_flags, 0x84);
    run(o, 0x41);   // drawn, no trigger
    EXPECT_EQ(ram8(snd_queue_b), 0);
    run(o, 0x80);
    EXPECT_EQ(ram8(snd_queue_b), phz_sound);
}

TEST_F(PeriodicHazard, HarmsExactlyWhileFrameFourIsShown) {
    const u32 o = hazard(4);
    run(o, 1);
    std::vector<u8> frames, touch;
    for (u16 f = 0x40; f < 0x48; ++f) {
        run(o, f);
        frames.push_back(ram8(o + obj_map_frame));
        touch.push_back(ram8(o + obj_touch_type));
    }
    EXPECT_EQ(frames, (std::vector<u8>{1, 4, 4, 2, 2, 0, 0, 0}));
    EXPECT_EQ(touch, (std::vector<u8>{0, phz_touch, phz_touch, 0, 0, 0, 0, 0}));
    EXPECT_EQ(phz_touch, 0xA4);
}

TEST_F(PeriodicHazard, RemovedOutOfRange) {
    const u32 o = hazard(4);
    set_ram8(o + obj_respawn_slot, 5);
    set_ram8(respawn_bytes + 5, 0x80);
    run(o, 1);
    set_ram16(scrl, hx + 0x300);
    run(o, 2);
    EXPECT_EQ(ram8(o + obj_id), 0);
    EXPECT_EQ(ram8(respawn_bytes + 5), 0);   // obj_display_or_despawn frees the entry
}

}   // namespace
