// Water surface: its x in 32-pixel camera columns by the frame parity, its y on the water
// line, the running animation, and the pause hold entered by Start and left when
// pause_flag returns to 0.
#include "camera/camera.h"
#include "game_ram.h"   // scrl, pad1_press
#include "level/hud.h"
#include "level/level.h"
#include "objects/obj_record.h"
#include "steps_fixture.h"
#include "system/system_ram.h"

using namespace steps_test;

namespace {

constexpr u32 slot = 30;   // the level set-up's fixed slots are $FFD780 and $FFD7C0

struct WaterFixture : StepsFixture {
    u32 o = 0;
    void SetUp() override {
        StepsFixture::SetUp();
        routine_table(water_surface_routines,
                      {entry::obj_water_surface_init.addr, entry::obj_water_surface_update.addr});
        o = make_obj(slot, obj_id_water_surface);
        set_ram16(o + obj_x, 0x60);
        set_ram16(split_height, 0x0410);
    }
    void frame() {
        m68k.a[0] = o;
        call(entry::obj_water_surface);
    }
};

// x = (camera x AND $FFE0) + the placed x, 32 more on odd frames; y = the water line.
TEST_F(WaterFixture, FollowsTheCameraInColumns) {
    struct Case {
        u16 camera;
        u8 frames_lo;
        u16 x;
    } cases[] = {
        {0x0105, 0, 0x0160}, {0x0105, 1, 0x0180}, {0x0100, 0, 0x0160},
        {0x011F, 0, 0x0160}, {0x0120, 0, 0x0180}, {0x0120, 1, 0x01A0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.camera << " " << +c.frames_lo);
        SetUp();
        set_ram16(scrl, c.camera);
        set_ram8(level_frames_lo, c.frames_lo);
        frame();
        EXPECT_EQ(ram16(o + obj_x), c.x);
        EXPECT_EQ(ram16(o + obj_y), 0x0410u);
        EXPECT_EQ(ram16(o + water_column_x), 0x60u);
        EXPECT_EQ(queued(0), 1u);
    }
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram32(o + obj_sprite_map), water_surface_map);
    EXPECT_EQ(ram16(o + obj_tile_base), water_surface_tile_base);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x80u);
}

// A fresh surface steps at once (0 to 1), then shows each running frame for 8 frames.
TEST_F(WaterFixture, RunningFramesEveryEightFrames) {
    std::vector<u8> seen;
    for (int f = 0; f < 25; ++f) {
        frame();
        seen.push_back(ram8(o + obj_map_frame));
    }
    std::vector<u8> expected;
    for (u8 m : {1, 2, 0}) expected.insert(expected.end(), 8, m);
    expected.push_back(1);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(queued(0), 25u);
}

// Start shows the pause set without an animation step; while held a Start press or a
// set pause_flag changes nothing; the first frame with pause_flag 0 returns to the
// running set and takes that frame's step (here from 2 to 0, as the timer had run out).
TEST_F(WaterFixture, StartHoldsThePauseFrames) {
    set_ram8(o + obj_routine, 2);
    set_ram8(o + obj_map_frame, 2);
    set_ram8(o + obj_anim_timer, 0);
    set_ram8(pad1_press, 0x80);
    frame();
    EXPECT_EQ(ram8(o + obj_map_frame), 5u);
    EXPECT_EQ(ram8(o + water_held), 1u);
    EXPECT_EQ(ram8(o + obj_anim_timer), 0u);
    set_ram16(pause_flag, 1);
    for (int i = 0; i < 20; ++i) frame();
    set_ram8(pad1_press, 0);
    frame();
    EXPECT_EQ(ram8(o + obj_map_frame), 5u);
    EXPECT_EQ(ram8(o + obj_anim_timer), 0u);
    set_ram16(pause_flag, 0);
    frame();
    EXPECT_EQ(ram8(o + water_held), 0u);
    EXPECT_EQ(ram8(o + obj_map_frame), 0u);
    EXPECT_EQ(ram8(o + obj_anim_timer), 7u);
    // With time left on the timer the release shows the frame it held.
    set_ram8(pad1_press, 0x80);
    frame();
    EXPECT_EQ(ram8(o + obj_map_frame), 3u);
    set_ram8(pad1_press, 0);
    frame();
    EXPECT_EQ(ram8(o + obj_map_frame), 0u);
    EXPECT_EQ(ram8(o + obj_anim_timer), 6u);
}

}   // namespace
