// Reactive and sized solids: the reactive solid's period, toggle sound and one-sided
// solidity with zone_push_block; the sized solid's box from the variant, its on-screen
// solidity, its display only in the placement mode and its range test.
#include "game_ram.h"   // scrl, camera_y
#include "level/level.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "steps_fixture.h"

using namespace steps_test;

namespace {

constexpr u32 slot = 40;
constexpr u16 ox = 0x1080;
constexpr u16 oy = 0x0280;

// ---- Reactive solid -----------------------------------------------------------------------

struct ReactiveFixture : StepsFixture {
    u32 o = 0;
    void SetUp() override {
        StepsFixture::SetUp();
        routine_table(reactive_solid_routines,
                      {entry::obj_reactive_solid_init.addr, entry::obj_reactive_solid_update.addr});
        // Script 0 shows frame 0, script 1 frame 1, each restarting.
        set_rom_words(reactive_solid_anims, {4, 7});
        set_rom_bytes(reactive_solid_anims + 4, {0x00, 0x00, 0xFF, 0x00, 0x01, 0xFF});
        set_ram16(scrl, 0x1000);
        o = make_obj(slot, 0x5C);
        set_ram16(o + obj_x, ox);
        set_ram16(o + obj_y, oy);
    }
    void frame(bool drawn = false) {
        if (drawn) set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) | 0x80);
        m68k.a[0] = o;
        call(entry::obj_reactive_solid);
    }
};

// The first update toggles at once; then every variant x 60 + 1 frames (every frame for
// variant 0), with sound $BB only when the object was drawn.
TEST_F(ReactiveFixture, PeriodAndToggleSound) {
    struct Case {
        u8 variant;
        bool drawn;
        std::vector<int> toggles;
    } cases[] = {
        {1, true, {1, 62, 123}},
        {1, false, {1, 62, 123}},
        {0, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << +c.variant << " drawn " << c.drawn);
        SetUp();
        set_ram8(o + obj_variant, c.variant);
        std::vector<int> toggles;
        u8 anim = 0;
        const int frames = c.toggles.back();
        for (int f = 1; f <= frames; ++f) {
            frame(c.drawn);
            if (ram8(o + obj_anim_id) != anim) toggles.push_back(f);
            anim = ram8(o + obj_anim_id);
            EXPECT_EQ(ram8(o + obj_map_frame), anim) << f;
        }
        EXPECT_EQ(toggles, c.toggles);
        EXPECT_EQ(sound_requests,
                  std::vector<u8>(c.drawn ? c.toggles.size() : 0, sound_reactive_toggle));
    }
    EXPECT_EQ(ram16(o + reactive_period), 0u);
    SetUp();
    set_ram8(o + obj_variant, 3);
    frame();
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram16(o + reactive_period), 180u);
    EXPECT_EQ(ram16(o + reactive_timer), 180u);
    EXPECT_EQ(ram32(o + obj_sprite_map), reactive_solid_map);
    EXPECT_EQ(ram16(o + obj_tile_base), reactive_solid_tile_base);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x28u);
    EXPECT_EQ(queued(0), 1u);   // through obj_display_or_despawn
}

// Solid (and zone_push_block set) only at frame 0 against a player left of the object;
// otherwise zone_push_block is cleared whatever set it before.
TEST_F(ReactiveFixture, SolidOnlyFromTheLeftAtFrameZero) {
    struct Case {
        const char* name;
        u8 anim;
        int dx;
        bool solid;
    } cases[] = {
        {"frame 0, one pixel left", 0, -1, true},  {"frame 0, far left", 0, -0x200, true},
        {"frame 0, same x", 0, 0, false},          {"frame 0, right", 0, 8, false},
        {"frame 1, one pixel left", 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(o + obj_routine, 2);
        set_ram16(o + reactive_timer, 100);
        set_ram8(o + obj_anim_id, c.anim);
        set_ram16(obj0 + obj_x, static_cast<u16>(ox + c.dx));
        set_ram8(zone_push_block, 1);
        frame();
        EXPECT_EQ(ram8(o + obj_map_frame), c.anim);
        EXPECT_EQ(ram8(zone_push_block), c.solid ? 1u : 0u);
        ASSERT_EQ(solid_calls.size(), c.solid ? 1u : 0u);
        if (c.solid) {
            EXPECT_EQ(solid_calls[0].routine, entry::obj_solid_contact.addr);
            EXPECT_EQ(solid_calls[0].d1, 0x13u);
            EXPECT_EQ(solid_calls[0].d2, 0x20u);
            EXPECT_EQ(solid_calls[0].d3, 0x21u);
            EXPECT_EQ(solid_calls[0].d4, ox);
        }
    }
}

// ---- Sized solid --------------------------------------------------------------------------

struct SizedFixture : StepsFixture {
    u32 o = 0;
    void SetUp() override {
        StepsFixture::SetUp();
        routine_table(sized_solid_routines,
                      {entry::obj_sized_solid_init.addr, entry::obj_sized_solid_update.addr});
        set_ram16(scrl, 0x1000);
        set_ram16(camera_y, 0x0200);
    }
    void place(u8 variant, u16 x = ox, u16 y = oy) {
        o = make_obj(slot, 0x71);
        set_ram16(o + obj_x, x);
        set_ram16(o + obj_y, y);
        set_ram8(o + obj_variant, variant);
    }
    void frame() {
        m68k.a[0] = o;
        call(entry::obj_sized_solid);
    }
};

// The box from the variant's nibbles, and the solid call built from it.
TEST_F(SizedFixture, BoxFromTheVariant) {
    struct Case {
        u8 variant, width, height;
    } cases[] = {{0x00, 8, 8}, {0xFF, 128, 128}, {0x21, 24, 16}, {0x0F, 8, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.variant);
        SetUp();
        place(c.variant);
        frame();
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram32(o + obj_sprite_map), sized_solid_map);
        EXPECT_EQ(ram16(o + obj_tile_base), sized_solid_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
        EXPECT_EQ(ram8(o + obj_draw_width), c.width);
        EXPECT_EQ(ram8(o + obj_half_height), c.height);
        ASSERT_EQ(solid_calls.size(), 1u);
        EXPECT_EQ(solid_calls[0].routine, entry::obj_solid_contact_always.addr);
        EXPECT_EQ(solid_calls[0].d1, c.width + 11u);
        EXPECT_EQ(solid_calls[0].d2, c.height);
        EXPECT_EQ(solid_calls[0].d3, c.height + 1u);
        EXPECT_EQ(solid_calls[0].d4, ox);
    }
}

// Solid only while the object's point lies in the visible window, whatever its size.
TEST_F(SizedFixture, SolidOnlyWhileItsPointIsOnScreen) {
    struct Case {
        u16 x, y;
        bool solid;
    } cases[] = {
        {0x1000, 0x0200, true},  {0x113F, 0x02DF, true},  {0x1140, 0x0280, false},
        {0x0FFF, 0x0280, false}, {0x1080, 0x02E0, false}, {0x1080, 0x01FF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.x << "," << c.y);
        SetUp();
        place(0xFF, c.x, c.y);
        frame();
        EXPECT_EQ(solid_calls.size(), c.solid ? 1u : 0u);
        EXPECT_EQ(ram8(o + obj_id), 0x71u);
    }
}

// Drawn only in the placement mode; deleted out of range (respawn byte untouched) even
// then; a non-zero scene hook leaves it neither queued nor deleted.
TEST_F(SizedFixture, DisplayInPlacementModeAndRange) {
    struct Case {
        u16 mode, camera;
        bool queued, kept;
    } cases[] = {
        {0, 0x1000, false, true},
        {1, 0x1000, true, true},
        {1, 0x1400, false, false},
        {0, 0x1400, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << std::hex << c.camera);
        SetUp();
        place(0x11);
        set_ram8(o + obj_respawn_slot, 2);
        set_ram8(respawn_bytes + 2, 0x80);
        set_ram16(placement_mode, c.mode);
        set_ram16(scrl, c.camera);
        frame();
        EXPECT_EQ(queued(0), c.queued ? 1u : 0u);
        EXPECT_EQ(ram8(o + obj_id), c.kept ? 0x71u : 0u);
        EXPECT_EQ(ram8(respawn_bytes + 2), 0x80u);
    }
    SetUp();
    place(0x11);
    set_ram16(placement_mode, 1);
    set_ram16(scrl, 0x1400);
    hook_skip_point = 0x01149C;
    frame();
    EXPECT_EQ(queued(0), 0u);
    EXPECT_EQ(ram8(o + obj_id), 0x71u);
}

}   // namespace
