// The camera follow: the horizontal window (unsigned), the 16-px cap to the right and the
// uncapped jump to the left, the limits taken on equality; the vertical speeds and limits
// on the ground and in the air, the exact close of a distance N, the wraps at $800 and
// -256, the re-applied bottom limit; the 16-px crossing tests and their redraw bits.
#include "camera/camera.h"
#include "camera_fixture.h"
#include "game_ram.h"   // scrl, camera_y, bg1_y
#include "objects/obj_record.h"

namespace {

using namespace camera_test;

struct XCase {
    const char* name;
    u16 player_x, scrl, left, right;
    u8 phase;
    u16 want_scrl, want_dx;
    u8 want_redraw, want_phase;
};
const XCase x_cases[] = {
    // 144-159 px: no move, and the crossing test still fires on a start x with bit 4 set.
    {"rest at 144, bit 4 meets the phase", 0x0110 + 144, 0x0110, 0, 0x1000, 0x10, 0x0110, 0, 0x08,
     0x00},
    {"rest at 159, no crossing", 0x0100 + 159, 0x0100, 0, 0x1000, 0x10, 0x0100, 0, 0, 0x10},
    {"right by 5", 0x0100 + 165, 0x0100, 0, 0x1000, 0x10, 0x0105, 0x0500, 0, 0x10},
    {"right capped at 16", 0x0100 + 300, 0x0100, 0, 0x1000, 0x10, 0x0110, 0x1000, 0x08, 0x00},
    {"right to bound_right exactly", 0x0100 + 170, 0x0100, 0, 0x010A, 0x10, 0x010A, 0x0A00, 0,
     0x10},
    {"left jumps the whole way", 0x0100 + 44, 0x0100, 0, 0x1000, 0x10, 0x009C, 0x9C00, 0x04, 0x00},
    {"left stops at bound_left", 0x0100 + 44, 0x0100, 0x00C0, 0x1000, 0x00, 0x00C0, 0xC000, 0x04,
     0x10},
    {"left of the screen counts as far right", 0x00F0, 0x0100, 0, 0x1000, 0x10, 0x0110, 0x1000,
     0x08, 0x00},
};

TEST_F(Camera, FollowXWindowStepsAndLimits) {
    for (const XCase& c : x_cases) {
        SCOPED_TRACE(c.name);
        palettes_test::reset();
        set_ram16(player_x, c.player_x);
        set_ram16(scrl, c.scrl);
        set_ram16(scrl + 2, 0x1234);
        set_ram16(bound_left, c.left);
        set_ram16(bound_right, c.right);
        set_ram8(fg_x_phase, c.phase);
        set_ram16(camera_dx, 0x7777);
        call(entry::cam_follow_x.addr);
        EXPECT_EQ(ram16(scrl), c.want_scrl);
        EXPECT_EQ(ram16(scrl + 2), 0x1234);   // the fraction word is never touched
        EXPECT_EQ(ram16(camera_dx), c.want_dx);
        EXPECT_EQ(ram8(redraw_fg), c.want_redraw);
        EXPECT_EQ(ram8(fg_x_phase), c.want_phase);
        EXPECT_EQ(m68k.d[4] & 0xFFFF, c.scrl);   // the old camera x
    }
}

// A resting camera: 12 + 18 + the decision (92) + the crossing test that fires to the
// right (12 + 8 + 12 + 4 + 10 + 20 + 12 + 4 + 10) + the right column (20 + 16).
TEST_F(Camera, FollowXRestCycles) {
    set_ram16(player_x, 0x0110 + 150);
    set_ram16(scrl, 0x0110);
    set_ram8(fg_x_phase, 0x10);
    EXPECT_EQ(cycles_of(entry::cam_follow_x.addr), 12u + 18 + 92 + 92 + 36);
}

struct YCase {
    const char* name;
    u8 status;   // bit 1 in the air, bit 2 rolled
    u16 player_y, cam_y, offset, inertia, top, bottom;
    u8 moving;
    u16 want_cam_y, want_fraction, want_dy, want_player_y;
    u8 want_redraw;
};
constexpr u16 frac = 0x4000;   // the camera's fraction word before each case
const YCase y_cases[] = {
    {"ground at rest", 0, 0x0200 + 96, 0x0200, 96, 0, 0, 0x0800, 0, 0x0200, frac, 0, 0x0260, 0},
    {"ground |inertia| $7FF: 6 px", 0, 0x0200 + 116, 0x0200, 96, 0xF801, 0, 0x0800, 0, 0x0206, frac,
     0x0600, 0x0274, 0},
    {"ground inertia $800: 16 px", 0, 0x0200 + 136, 0x0200, 96, 0x0800, 0, 0x0800, 0, 0x0210, frac,
     0x1000, 0x0288, 0x02},
    {"looking down: 2 px", 0, 0x0200 + 200, 0x0200, 8, 0x0900, 0, 0x0800, 0, 0x0202, frac, 0x0200,
     0x02C8, 0},
    {"distance 6 closes exactly", 0, 0x0200 + 102, 0x0200, 96, 0, 0, 0x0800, 0, 0x0206, 0, 0x05C0,
     0x0266, 0},
    {"distance 7 moves by the speed", 0, 0x0200 + 103, 0x0200, 96, 0, 0, 0x0800, 0, 0x0206, frac,
     0x0600, 0x0267, 0},
    {"up, limited by bound_top", 0, 0x0200 + 60, 0x0200, 96, 0, 0x01FE, 0x0800, 0, 0x01FE, frac,
     0xFE00, 0x023C, 0x01},
    {"rolled: 5 px less", 4, 0x0200 + 101, 0x0200, 96, 0, 0, 0x0800, 0, 0x0200, frac, 0, 0x0265, 0},
    {"air inside the band", 2, 0x0200 + 127, 0x0200, 96, 0, 0, 0x0800, 0, 0x0200, frac, 0, 0x027F,
     0},
    {"air just below the band: exact", 2, 0x0200 + 140, 0x0200, 96, 0, 0, 0x0800, 0, 0x020C, 0,
     0x0BC0, 0x028C, 0},
    {"air far below the band: 16 px", 2, 0x0200 + 200, 0x0200, 96, 0, 0, 0x0800, 0, 0x0210, frac,
     0x1000, 0x02C8, 0x02},
    {"air above the band: exact", 2, 0x0200 + 60, 0x0200, 96, 0, 0, 0x0800, 0, 0x01FC, 0, 0xFBC0,
     0x023C, 0x01},
    {"down to bound_bottom", 0, 0x0300, 0x0200, 96, 0x0800, 0, 0x0208, 0, 0x0208, frac, 0x0800,
     0x0300, 0},
    {"down past $800 wraps", 0, 0x0880, 0x07F8, 96, 0x0800, 0, 0x0700, 0, 0x0008, frac, 0x1000,
     0x0080, 0x02},
    {"up past -256 wraps", 0, 0xFF14, 0xFF04, 96, 0x0800, 0, 0x0800, 0, 0x06F4, frac, 0xF000,
     0x0714, 0x01},
    {"moving bottom re-applied at rest", 0, 0x0300 + 96, 0x0300, 96, 0, 0, 0x02F0, 1, 0x02F0, 0,
     0xEFC0, 0x0360, 0x01},
    {"moving bottom kept while moving", 0, 0x0300 + 200, 0x0300, 96, 0x0800, 0, 0x0800, 1, 0x0310,
     frac, 0x1000, 0x03C8, 0x02},
};

TEST_F(Camera, FollowYSpeedsLimitsAndWraps) {
    for (const YCase& c : y_cases) {
        SCOPED_TRACE(c.name);
        palettes_test::reset();
        set_ram8(player_status, c.status);
        set_ram16(player_y, c.player_y);
        set_ram16(camera_y, c.cam_y);
        set_ram16(camera_y + 2, frac);
        set_ram16(cam_y_offset, c.offset);
        set_ram16(player_inertia, c.inertia);
        set_ram16(bound_top, c.top);
        set_ram16(bound_bottom, c.bottom);
        set_ram8(bound_bottom_moving, c.moving);
        set_ram16(bg1_y, 0x0FFF);
        set_ram8(fg_y_phase, (c.cam_y & 0x10) ^ 0x10);   // a crossing when bit 4 changes
        set_ram16(camera_dy, 0x7777);
        call(entry::cam_follow_y.addr);
        const bool wrapped = c.want_player_y != c.player_y;
        EXPECT_EQ(ram16(camera_y), c.want_cam_y);
        EXPECT_EQ(ram16(camera_y + 2), c.want_fraction);
        EXPECT_EQ(ram16(camera_dy), c.want_dy);
        EXPECT_EQ(ram16(player_y), wrapped ? c.want_player_y : c.player_y);
        EXPECT_EQ(ram16(bg1_y), wrapped ? 0x03FF : 0x0FFF);
        EXPECT_EQ(ram8(redraw_fg), c.want_redraw);
        EXPECT_EQ(ram8(bound_bottom_moving), c.moving && c.want_fraction == 0 ? 0 : c.moving);
    }
}

// A camera y move onto a 16-px line toggles the phase once; staying there fires nothing.
TEST_F(Camera, FollowYCrossesOnce) {
    set_ram16(player_y, 0x020A + 96 + 6);
    set_ram16(camera_y, 0x020A);
    set_ram16(cam_y_offset, 96);
    set_ram16(bound_bottom, 0x0800);
    set_ram8(fg_y_phase, 0x10);
    call(entry::cam_follow_y.addr);   // 6 px down exactly: $0210
    EXPECT_EQ(ram16(camera_y), 0x0210);
    EXPECT_EQ(ram8(redraw_fg), 0x02);
    EXPECT_EQ(ram8(fg_y_phase), 0x00);
    set_ram8(redraw_fg, 0);
    set_ram16(player_y, 0x0210 + 96);
    set_ram8(bound_bottom_moving, 1);   // a move of 0 through the exact path
    call(entry::cam_follow_y.addr);
    EXPECT_EQ(ram16(camera_y), 0x0210);
    EXPECT_EQ(ram8(redraw_fg), 0x00);
    EXPECT_EQ(ram16(camera_dy), 0);
}

}   // namespace
