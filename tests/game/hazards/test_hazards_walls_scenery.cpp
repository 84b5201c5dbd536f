// Extending hazard, push wall, invisible hazard and animated scenery: phase lengths and
// sounds, the harm test on the shown frame, the push contact and the decoration form,
// the touch table and the marked-drawn flags, the scenery's frame loop, and each range
// test (column difference, scene hook, the untouched respawn_flags byte).
#include "camera/camera.h"
#include "game_ram.h"   // scrl
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "walls_blocks_hazards_fixture.h"

using namespace walls_blocks_hazards_test;

namespace {

constexpr u32 slot = 40;
constexpr u16 ox = 0x1000;
constexpr u16 oy = 0x0300;

struct HazardFixture : WallsBlocksHazardsFixture {
    u32 o = 0;
    void SetUp() override {
        WallsBlocksHazardsFixture::SetUp();
        player(ox + 0x200, oy);
        set_ram16(scrl, ox - 0x80);
        o = make_obj(slot, 0x60);
        set_ram16(o + obj_x, ox);
        set_ram16(o + obj_y, oy);
    }
    void frame(kit::Routine main) {
        m68k.a[0] = o;
        call(main);
    }
    // Out of range: the hook at `point` (if any) ends the frame; then it is deleted, its
    // remembered layout entry left as it was.
    void expect_range_delete(kit::Routine main, u32 point) {
        set_ram8(o + obj_respawn_slot, 5);
        set_ram8(respawn_flags + 2 + 5, 0x80);
        set_ram16(scrl, ox + 0x300);
        if (point) {
            hook_skip_point = point;
            frame(main);
            EXPECT_NE(ram8(o + obj_id), 0u);
            hook_skip_point = 0;
        }
        frame(main);
        EXPECT_EQ(ram8(o + obj_id), 0u);
        EXPECT_EQ(ram8(respawn_flags + 2 + 5), 0x80u);
    }
};

// ---- Extending hazard -------------------------------------------------------------------------

// Scripts of one or two frames, each shown for two frames: animation 0 shows the upright
// harmful frame $0A then 3, 1 shows 4, 2 shows the upside-down harmful frame $15 then 5,
// 3 shows 6.
struct ExtHazardFixture : HazardFixture {
    void SetUp() override {
        HazardFixture::SetUp();
        routine_table(ext_hazard_routines, {entry::obj_extending_hazard_init.addr,
                                            entry::obj_extending_hazard_cycle.addr});
        const u32 scripts = ext_hazard_anims + 8;
        const std::vector<std::vector<u8>> bytes = {
            {1, 0x0A, 0x03, 0xFF}, {1, 0x04, 0xFF}, {1, 0x15, 0x05, 0xFF}, {1, 0x06, 0xFF}};
        u32 at = scripts;
        for (u32 i = 0; i < bytes.size(); ++i) {
            set_rom16(ext_hazard_anims + 2 * i, static_cast<u16>(at - ext_hazard_anims));
            for (u8 b : bytes[i]) set_rom8(at++, b);
        }
    }
    struct Seen {
        u8 anim;
        bool sound;
    };
    Seen step() {
        set_ram8(snd_queue_b, 0);
        frame(entry::obj_extending_hazard);
        // Harmful exactly while the harmful frame is shown, every frame.
        const bool harmful = ram8(o + obj_map_frame) == ram8(o + ext_hazard_frame);
        EXPECT_EQ(ram8(o + obj_touch_type), harmful ? ext_hazard_touch : 0u);
        return {ram8(o + obj_anim_id), ram8(snd_queue_b) == sound_ext_hazard};
    }
    // The lengths of the next `n` phases, counting the set-up frame into the first; each
    // phase after the first starts with the sound exactly when it is an even one.
    std::vector<int> phases(int n) {
        std::vector<int> out;
        Seen s = step();
        u8 anim = s.anim;
        int len = 1;
        while (static_cast<int>(out.size()) < n) {
            s = step();
            if (s.anim == anim) {
                EXPECT_FALSE(s.sound);
                ++len;
                continue;
            }
            EXPECT_EQ(s.sound, (s.anim & 1) == 0) << "phase " << out.size() + 1;
            out.push_back(len);
            anim = s.anim;
            len = 1;
        }
        return out;
    }
};

TEST_F(ExtHazardFixture, InitFields) {
    set_ram8(o + obj_variant, 0x31);
    frame(entry::obj_extending_hazard);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram32(o + obj_sprite_map), ext_hazard_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x83D9u);
    EXPECT_EQ(ram8(o + obj_draw_flags) & 0x04, 0x04u);
    EXPECT_EQ(ram8(o + obj_draw_level), 1u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x0Cu);
    EXPECT_EQ(ram16(o + ext_hazard_even), 0x60u);
    EXPECT_EQ(ram16(o + ext_hazard_odd), 0x20u);
    EXPECT_EQ(ram16(o + ext_hazard_timer), 0x5Fu);   // set to $60, counted once already
    EXPECT_EQ(ram8(o + ext_hazard_frame), 0x0Au);
    EXPECT_EQ(queued(1), 1u);
}

// Variant $31: 96 frames (with the set-up frame), then 33 odd, 97 even, 33, 97.
TEST_F(ExtHazardFixture, PhaseLengthsVariant31) {
    set_ram8(o + obj_variant, 0x31);
    EXPECT_EQ(phases(5), (std::vector<int>{96, 33, 97, 33, 97}));
}

// Variant $00: the set-up frame already switches to animation 1; the animation toggles
// every frame from then on and every second frame brings the sound.
TEST_F(ExtHazardFixture, VariantZeroTogglesEveryFrame) {
    set_ram8(snd_queue_b, 0);
    frame(entry::obj_extending_hazard);
    EXPECT_EQ(ram8(o + obj_anim_id), 1u);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    for (int i = 0; i < 6; ++i) {
        const Seen s = step();
        EXPECT_EQ(s.anim, i % 2 == 0 ? 0u : 1u);
        EXPECT_EQ(s.sound, i % 2 == 0);
    }
}

// Upside down: animations 2 and 3, harmful on frame $15 (and never on $0A).
TEST_F(ExtHazardFixture, UpsideDownPair) {
    set_ram8(o + obj_status, 0x02);
    set_ram8(o + obj_variant, 0x11);
    frame(entry::obj_extending_hazard);
    EXPECT_EQ(ram8(o + ext_hazard_frame), 0x15u);
    int harmful_frames = 0;
    for (int i = 0; i < 120; ++i) {
        const Seen s = step();
        EXPECT_TRUE(s.anim == 2 || s.anim == 3) << int{s.anim};
        if (ram8(o + obj_touch_type) != 0) {
            ++harmful_frames;
            EXPECT_EQ(ram8(o + obj_map_frame), 0x15u);
        }
    }
    EXPECT_GT(harmful_frames, 0);
}

TEST_F(ExtHazardFixture, RangeTest) {
    frame(entry::obj_extending_hazard);
    expect_range_delete(entry::obj_extending_hazard, 0x00E5B0);
}

// ---- Push wall --------------------------------------------------------------------------------

struct PushWallFixture : HazardFixture {
    void SetUp() override {
        HazardFixture::SetUp();
        routine_table(push_wall_routines,
                      {entry::obj_push_wall_init.addr, entry::obj_push_wall_solid.addr,
                       entry::obj_push_wall_display.addr});
    }
    // The player on the ground, 2 pixels into the wall's left side, running right.
    void player_into_left_side() {
        set_ram16(obj0 + obj_x, ox - 0x13 + 2);
        set_ram16(obj0 + obj_y, oy);
        set_ram16(obj0 + obj_xvel, 0x300);
        set_ram16(obj0 + obj_inertia, 0x300);
    }
};

// Bit 4 of the variant makes a decoration; every other bit is the frame. The wall is
// solid, drawn and range-tested in its set-up frame already.
TEST_F(PushWallFixture, VariantsAndFirstFrame) {
    struct Case {
        const char* name;
        u8 variant;
        u8 routine;
        u8 frame;
        bool solid;
    };
    for (const Case c :
         {Case{"decoration", 0x12, 4, 0x02, false}, Case{"solid", 0x02, 2, 0x02, true},
          Case{"high bits kept", 0xE5, 2, 0xE5, true},
          Case{"high bits, decoration", 0xF3, 4, 0xE3, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(o + obj_draw_flags, 0x02);
        set_ram8(o + obj_variant, c.variant);
        player_into_left_side();
        frame(entry::obj_push_wall);
        EXPECT_EQ(ram8(o + obj_routine), c.routine);
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame);
        EXPECT_EQ(ram32(o + obj_sprite_map), push_wall_map);
        EXPECT_EQ(ram16(o + obj_tile_base), 0x434Cu);
        EXPECT_EQ(ram8(o + obj_draw_flags), 0x06u);
        EXPECT_EQ(ram8(o + obj_draw_width), 8u);
        EXPECT_EQ(ram8(o + obj_draw_level), 6u);
        EXPECT_EQ(queued(6), 1u);
        EXPECT_EQ(ram16(obj0 + obj_xvel), c.solid ? 0u : 0x300u);
        EXPECT_EQ(ram16(obj0 + obj_x), c.solid ? ox - 0x13u : ox - 0x13u + 2);
        EXPECT_EQ((ram8(obj0 + obj_status) >> 5) & 1, c.solid ? 1u : 0u);
        EXPECT_EQ((ram8(o + obj_status) >> 5) & 1, c.solid ? 1u : 0u);
    }
}

// The solid routine keeps stopping the player in later frames.
TEST_F(PushWallFixture, SolidInLaterFrames) {
    set_ram8(o + obj_variant, 0x01);
    frame(entry::obj_push_wall);
    player_into_left_side();
    frame(entry::obj_push_wall);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0u);
    EXPECT_EQ(ram16(obj0 + obj_x), ox - 0x13u);
}

// Removed by its range test after being queued for display.
TEST_F(PushWallFixture, RangeTest) {
    frame(entry::obj_push_wall);
    const u16 before = queued(6);
    expect_range_delete(entry::obj_push_wall, 0x00E246);
    EXPECT_EQ(queued(6), before + 2u);   // queued in the hook's frame and in the last one
}

// ---- Invisible hazard -------------------------------------------------------------------------

struct InvisHazardFixture : HazardFixture {
    void SetUp() override {
        HazardFixture::SetUp();
        routine_table(invis_hazard_routines, {entry::obj_invisible_hazard_init.addr,
                                              entry::obj_invisible_hazard_range.addr});
        // Four touch bytes; the fifth is the first byte of the code after the table, which
        // a variant of 4 reads as the game does.
        const u8 touch[] = {0x96, 0x97, 0x98, 0x99, 0x9A};
        for (u32 i = 0; i < 5; ++i) set_rom8(invis_hazard_touch + i, touch[i]);
    }
};

// Each variant picks its touch byte (4 reads past the table); the object marks itself
// drawn and is never queued.
TEST_F(InvisHazardFixture, TouchTableAndDrawnMark) {
    for (u8 v = 0; v < 5; ++v) {
        SCOPED_TRACE(int{v});
        SetUp();
        set_ram8(o + obj_variant, v);
        frame(entry::obj_invisible_hazard);
        frame(entry::obj_invisible_hazard);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram8(o + obj_touch_type), 0x96u + v);
        EXPECT_EQ(ram8(o + obj_draw_flags), 0x84u);
        EXPECT_EQ(ram32(o + obj_sprite_map), invis_hazard_map);
        EXPECT_EQ(ram16(o + obj_x), ox);
        EXPECT_EQ(ram16(o + obj_y), oy);
        for (u32 level = 0; level < 8; ++level) EXPECT_EQ(queued(level), 0u);
    }
}

// A column difference of $280 keeps it; $300 or a negative one removes it; no scene hook
// is asked.
TEST_F(InvisHazardFixture, RangeTest) {
    struct Case {
        const char* name;
        int camera_dx;   // scrl - x
        bool kept;
    };
    for (const Case c : {Case{"$280 ahead", -0x200, true}, Case{"$300 ahead", -0x280, false},
                         Case{"in view", 0x40, true}, Case{"behind", 0x100, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        frame(entry::obj_invisible_hazard);
        set_ram16(scrl, static_cast<u16>(ox + c.camera_dx));
        frame(entry::obj_invisible_hazard);
        EXPECT_EQ(ram8(o + obj_id) != 0, c.kept);
    }
}

// ---- Animated scenery -------------------------------------------------------------------------

struct SceneryFixture : HazardFixture {
    void SetUp() override {
        HazardFixture::SetUp();
        routine_table(anim_scenery_routines, {entry::obj_animated_scenery_init.addr,
                                              entry::obj_animated_scenery_update.addr});
    }
};

// Frame 1 from the first frame on, then 2, 3, 4, 5, 0, 1: each held for 8 frames.
TEST_F(SceneryFixture, FrameLoop) {
    std::vector<u8> shown;
    for (int i = 0; i < 8 * 7; ++i) {
        frame(entry::obj_animated_scenery);
        shown.push_back(ram8(o + obj_map_frame));
    }
    const u8 order[] = {1, 2, 3, 4, 5, 0, 1};
    for (int i = 0; i < 8 * 7; ++i) EXPECT_EQ(shown[i], order[i / 8]) << "frame " << i;
    EXPECT_EQ(ram32(o + obj_sprite_map), anim_scenery_map);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x10u);
    EXPECT_EQ(queued(6), 8u * 7);
}

TEST_F(SceneryFixture, RangeTest) {
    frame(entry::obj_animated_scenery);
    expect_range_delete(entry::obj_animated_scenery, 0x00E976);
}

}   // namespace
