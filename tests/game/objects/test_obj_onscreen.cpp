// The on-screen tests: the point test and the test widened by draw_width, at every edge,
// with and without the widescreen margin, and the scene hook taking over.
#include "game_ram.h"   // scrl, camera_y
#include "obj_fixture.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace obj_test;

namespace {

// dx and dy are offsets from the camera position, in pixels; margin is the extra width added on
// each side of the screen.
struct OnScreenRow {
    const char* name;
    u32 entry;
    int margin;
    int dx, dy;
    u32 width;
    bool on;
};

// The window is half-open, x from 0 to 319 and y from 0 to 223. Margin and draw_width each push
// both side edges outward, never the top or bottom: with 64 and 8, x is on from -72 up to 391, and
// 392 = 320 + 64 + 8 is off.
TEST_F(ObjFixture, OnScreenWindowEdges) {
    const u32 point = entry::obj_check_on_screen.addr, wide = entry::obj_check_on_screen_width.addr;
    const OnScreenRow rows[] = {
        {"camera position", point, 0, 0, 0, 0, true},
        {"right edge in", point, 0, 319, 10, 0, true},
        {"right edge out", point, 0, 320, 10, 0, false},
        {"left of the camera", point, 0, -1, 10, 0, false},
        {"bottom edge in", point, 0, 10, 223, 0, true},
        {"bottom edge out", point, 0, 10, 224, 0, false},
        {"above the camera", point, 0, 10, -1, 0, false},
        {"point test ignores draw_width", point, 0, -1, 10, 50, false},
        {"width left in", wide, 0, -8, 10, 8, true},
        {"width left out", wide, 0, -9, 10, 8, false},
        {"width right in", wide, 0, 327, 10, 8, true},
        {"width right out", wide, 0, 328, 10, 8, false},
        {"width: above is off whatever the width", wide, 0, 10, -1, 255, false},
        {"width: bottom edge out", wide, 0, 10, 224, 255, false},
        {"widescreen left in", point, 64, -64, 10, 0, true},
        {"widescreen left out", point, 64, -65, 10, 0, false},
        {"widescreen right in", point, 64, 383, 10, 0, true},
        {"widescreen right out", point, 64, 384, 10, 0, false},
        {"widescreen width left in", wide, 64, -72, 10, 8, true},
        {"widescreen width left out", wide, 64, -73, 10, 8, false},
        {"widescreen width right in", wide, 64, 391, 10, 8, true},
        {"widescreen width right out", wide, 64, 392, 10, 8, false},
        {"widescreen keeps the vertical window", wide, 64, 10, 224, 8, false},
    };
    for (const OnScreenRow& r : rows) {
        SCOPED_TRACE(r.name);
        vdp_extra_width = r.margin;
        // The camera sits well away from zero so that the negative offsets do not wrap: dx = -73
        // gives 0x0FB7.
        set_ram16(scrl, 0x1000);
        set_ram16(camera_y, 0x0800);
        const u32 a = make_obj(40, 1);
        set_ram16(a + obj_x, 0x1000 + r.dx);
        set_ram16(a + obj_y, 0x0800 + r.dy);
        set_ram8(a + obj_draw_width, r.width);
        m68k.a[0] = a;
        // All bits start set, so the answer has to be written as a full long: 0 with Z set for on
        // screen, 1 with Z clear for off.
        m68k.d[0] = 0xFFFFFFFF;
        call(r.entry);
        EXPECT_EQ(z_flag(), r.on);
        EXPECT_EQ(m68k.d[0], r.on ? 0u : 1u);
        EXPECT_EQ(areg(0), a);
    }
}

TEST_F(ObjFixture, OnScreenHookAnswers) {
    for (u32 point : {entry::obj_check_on_screen.addr, entry::obj_check_on_screen_width.addr}) {
        SCOPED_TRACE(point);
        hook_points.clear();
        // Makes the hook take over at the entry under test, with hook_effect supplying the "on
        // screen" answer in its place.
        hook_skip_point = point;
        hook_effect = [] {
            m68k.d[0] = 0;
            // Clears N, Z, V and C, then sets Z (bit 2), leaving X and the system byte alone:
            // 0x2700 becomes 0x2704.
            m68k.sr = static_cast<u16>((m68k.sr & 0xFFF0) | 4);
        };
        m68k.a[0] = make_obj(40, 1);
        set_ram16(m68k.a[0] + obj_x, 0x7000);   // far off screen for the game's own test
        m68k.d[1] = 0x5555;
        // Z starts clear, so finding it set after the call proves that the hook's status reached
        // the caller.
        m68k.sr = 0x2700;
        const u32 cycles = glue.cycle_acc;
        call(point);
        EXPECT_TRUE(z_flag());
        EXPECT_EQ(m68k.d[0], 0u);
        EXPECT_EQ(m68k.d[1], 0x5555u);             // nothing of the routine ran
        EXPECT_EQ(glue.cycle_acc - cycles, 18u);   // only the test's JSR
        EXPECT_EQ(hook_points, (std::vector<u32>{point}));
    }
}

}   // namespace
