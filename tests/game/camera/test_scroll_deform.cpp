// The background layer movers (one request per call, the side from the sign, fractions
// carried or kept), the scroll update (locked frames untouched, the redraw words cleared
// before the follow, the copies, the jump through deform_zone_table) and the zones'
// deformation: layer speeds, zone 0's three bands and ramp, zone 2's height, zone 3's
// band values and partial first band, the 224 lines of the full-screen zones.
#include <array>

#include "camera/camera.h"
#include "camera_fixture.h"
#include "game_ram.h"   // hscroll_buffer, bg1_x, bg1_y, bg2_x, ...
#include "level/level_events.h"
#include "objects/obj_record.h"
#include "stand_in.h"

namespace {

using namespace camera_test;

u32 line(u32 n) {
    return ram32(hscroll_buffer + 4 * n);
}
constexpr u32 hscroll_end = hscroll_buffer + 4 * 224;   // $FFCF80

// ---- Layer movers ------------------------------------------------------------------------------

TEST_F(Camera, LayerMoverAsksOnceForTheSideItMovedTo) {
    set_ram32(bg1_x, 0x00058000);
    set_ram8(bg1_x_phase, 0x10);
    m68k.d[4] = 0x00300000;   // 48 px: three 16-px lines, one request
    m68k.d[5] = 0;            // no move counts as down: the first test asks for the bottom row
    call(entry::bg_move_layers.addr);
    EXPECT_EQ(ram32(bg1_x), 0x00358000u);
    EXPECT_EQ(ram8(redraw_bg1), 0x08 | 0x02);
    EXPECT_EQ(ram8(bg1_x_phase), 0x00);
    EXPECT_EQ(ram8(bg1_y_phase), 0x10);
    EXPECT_EQ(m68k.d[4], 0x00300000u);
    EXPECT_EQ(m68k.d[5], 0u);

    set_ram8(redraw_bg1, 0);
    set_ram32(bg1_x, 0x00100000);
    set_ram32(bg1_y, 0x00100000);
    set_ram8(bg1_x_phase, 0);
    set_ram8(bg1_y_phase, 0);
    m68k.d[4] = 0xFFFF0000;   // -1 px
    m68k.d[5] = 0xFFFF8000;   // -1/2 px: the fraction is carried
    call(entry::bg_move_layers.addr);
    EXPECT_EQ(ram32(bg1_x), 0x000F0000u);
    EXPECT_EQ(ram32(bg1_y), 0x000F8000u);
    EXPECT_EQ(ram8(redraw_bg1), 0x04 | 0x01);
    EXPECT_EQ(m68k.d[3], 0x00100000u);   // the old bg1_y long
}

TEST_F(Camera, LayerMoverForRowsNeverAsksForColumns) {
    set_ram32(bg1_x, 0x00058000);
    set_ram8(bg1_x_phase, 0x10);
    m68k.d[4] = 0x00300000;
    m68k.d[5] = 0x00100000;
    set_ram8(bg1_y_phase, 0x10);
    call(entry::bg_move_layers_rows.addr);
    EXPECT_EQ(ram32(bg1_x), 0x00358000u);
    EXPECT_EQ(ram32(bg1_y), 0x00100000u);
    EXPECT_EQ(ram8(redraw_bg1), 0x02);
    EXPECT_EQ(ram8(bg1_x_phase), 0x10);
}

TEST_F(Camera, LayerOneYSetKeepsTheFraction) {
    set_ram32(bg1_y, 0x00201234);
    set_ram8(bg1_y_phase, 0x10);
    m68k.d[0] = 0x0015;
    call(entry::bg1_set_y.addr);
    EXPECT_EQ(ram32(bg1_y), 0x00151234u);
    EXPECT_EQ(m68k.d[3] & 0xFFFF, 0x0020u);
    EXPECT_EQ(ram8(redraw_bg1), 0x01);   // moved up
    EXPECT_EQ(ram8(bg1_y_phase), 0x00);
}

TEST_F(Camera, LayerTwoMovesHalfTheCamera) {
    set_ram32(bg2_x, 0x00100000);
    set_ram16(bg2_y, 0x0077);
    set_ram16(camera_dx, 0x0100);   // one pixel right: half a pixel, no request
    call(entry::bg2_move_half_dx.addr);
    EXPECT_EQ(ram32(bg2_x), 0x00108000u);
    EXPECT_EQ(ram8(redraw_bg2), 0x00);
    EXPECT_EQ(m68k.d[2] & 0xFFFF, 0x0010u);
    EXPECT_EQ(m68k.d[3] & 0xFFFF, 0x0077u);
    set_ram32(bg2_x, 0x00100000);
    set_ram16(camera_dx, 0xFF00);   // one pixel left: back over the line
    call(entry::bg2_move_half_dx.addr);
    EXPECT_EQ(ram32(bg2_x), 0x000F8000u);
    EXPECT_EQ(ram8(redraw_bg2), 0x04);
    EXPECT_EQ(ram8(bg2_x_phase), 0x10);
}

// ---- Scroll update -----------------------------------------------------------------------------

void build_deform_table() {
    const u32 routines[7] = {entry::deform_zone_0.addr, entry::deform_zone_1.addr,
                             entry::deform_zone_2.addr, entry::deform_zone_3.addr,
                             entry::deform_zone_4.addr, entry::deform_zone_5.addr,
                             entry::deform_zone_1.addr};
    for (u32 z = 0; z < 7; ++z)
        set_rom16(deform_zone_table + 2 * z, routines[z] - deform_zone_table);
}

// The level events, which scroll_update calls directly, stand in with a recorder
// (CMakeLists.txt).
u16 scrl_at_events = 0;
int events_runs = 0;
void events_stand_in(u32) {
    scrl_at_events = ram16(scrl);
    ++events_runs;
    kit::rts();
}

}   // namespace

GAME_STAND_IN(level_events, events_stand_in)

namespace {

TEST_F(Camera, ScrollLockedFrameChangesNothing) {
    build_deform_table();
    set_ram8(scroll_lock, 1);
    set_ram16(player_x, 0x0400);
    for (u32 a = camera_block; a < 0xFFF760; a += 2) set_ram16(a, 0x1111);
    set_ram8(scroll_lock, 1);
    for (u32 a = vscroll_fg; a < 0xFFF622; a += 2) set_ram16(a, 0x2222);
    set_ram32(hscroll_buffer, 0x33333333);
    std::array<u8, 0x100> before{};
    for (u32 i = 0; i < before.size(); ++i) before[i] = ram8(camera_block + i);
    EXPECT_EQ(cycles_of(entry::scroll_update.addr), 12u + 10 + 16);
    for (u32 i = 0; i < before.size(); ++i) EXPECT_EQ(ram8(camera_block + i), before[i]) << i;
    for (u32 a = vscroll_fg; a < 0xFFF622; a += 2) EXPECT_EQ(ram16(a), 0x2222);
    EXPECT_EQ(ram32(hscroll_buffer), 0x33333333u);
}

// Zone 1: the camera catches up 16 px, layer 1 follows at half speed; the redraw words
// hold only this frame's bits, the copies are this frame's, hscroll_bg_base is layer 1's
// x before the deformation moved it.
TEST_F(Camera, ScrollUpdateFollowsRunsEventsAndDeforms) {
    build_deform_table();
    events_runs = 0;
    set_ram8(zone, 1);
    set_ram16(player_x, 0x0100 + 200);
    set_ram16(player_y, 0x0300 + 96);
    set_ram16(scrl, 0x0100);
    set_ram16(camera_y, 0x0300);
    set_ram16(cam_y_offset, 96);
    set_ram16(bound_right, 0x1000);
    set_ram16(bound_bottom, 0x0800);
    set_ram8(fg_x_phase, 0x10);
    set_ram8(fg_y_phase, 0x10);
    set_ram16(bg1_x, 0x0080);
    set_ram16(bg1_y, 0x0040);
    set_ram8(bg1_x_phase, 0x10);
    set_ram8(bg1_y_phase, 0x10);
    set_ram16(bg3_x, 0x0333);
    set_ram16(bg3_y, 0x0444);
    for (u32 k = 0; k < 4; ++k) set_ram16(redraw_fg + 2 * k, 0xFFFF);
    call(entry::scroll_update.addr);
    EXPECT_EQ(events_runs, 1);
    EXPECT_EQ(scrl_at_events, 0x0110);   // the events run after the follow
    EXPECT_EQ(ram16(scrl), 0x0110);
    EXPECT_EQ(ram16(camera_dx), 0x1000);
    EXPECT_EQ(ram16(bg1_x), 0x0088);
    EXPECT_EQ(ram16(redraw_fg), 0x0800);    // the right column, its neighbour byte cleared
    EXPECT_EQ(ram16(redraw_bg1), 0x0000);   // 8 px moved, no line crossed
    EXPECT_EQ(ram16(redraw_bg2), 0x0000);
    EXPECT_EQ(ram16(redraw_bg3), 0x0000);
    EXPECT_EQ(ram16(hscroll_fg_base), 0x0110);
    EXPECT_EQ(ram16(hscroll_bg_base), 0x0080);
    EXPECT_EQ(ram16(vscroll_fg), 0x0300);
    EXPECT_EQ(ram16(vscroll_bg), 0x0040);
    EXPECT_EQ(ram16(bg3_x_copy), 0x0333);
    EXPECT_EQ(ram16(bg3_y_copy), 0x0444);
    for (u32 n = 0; n < 224; ++n) ASSERT_EQ(line(n), 0xFEF0FF78u) << n;
}

// ---- Zone deformation --------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    u32 zone_routine;
    u32 want_dx, want_dy;   // bg1 moves for one pixel of camera movement each way
};
const SpeedCase speed_cases[] = {
    {"zone 1: 1/2, 1/2", entry::deform_zone_1.addr, 0x8000, 0x8000},
    {"zone 4: 1/4, 3/16", entry::deform_zone_4.addr, 0x4000, 0x3000},
    {"zone 5: 1/4, 1/8", entry::deform_zone_5.addr, 0x4000, 0x2000},
};

TEST_F(Camera, FullScreenZonesMoveLayerOneAndFill224Lines) {
    for (const SpeedCase& c : speed_cases) {
        SCOPED_TRACE(c.name);
        palettes_test::reset();
        set_ram16(camera_dx, 0x0100);
        set_ram16(camera_dy, 0x0100);
        set_ram32(bg1_x, 0x00200000);
        set_ram32(bg1_y, 0x00200000);
        set_ram16(scrl, 0x0123);
        set_ram32(hscroll_end, 0x5A5A5A5A);
        call(c.zone_routine);
        EXPECT_EQ(ram32(bg1_x), 0x00200000u + c.want_dx);
        EXPECT_EQ(ram32(bg1_y), 0x00200000u + c.want_dy);
        EXPECT_EQ(ram16(vscroll_bg), 0x0020);
        for (u32 n = 0; n < 224; ++n) ASSERT_EQ(line(n), 0xFEDDFFE0u) << n;
        EXPECT_EQ(ram32(hscroll_end), 0x5A5A5A5Au);
        EXPECT_EQ(m68k.a[1] & 0xFFFFFF, hscroll_end);
    }
}

// Zone 2: layer 1 across at 3/4; plane B's y 512, plus 3/4 of the distance below 456.
TEST_F(Camera, ZoneTwoHeightFromTheCamera) {
    const std::array<std::array<u16, 2>, 3> cases = {{{455, 512}, {456, 512}, {460, 515}}};
    for (const auto& [cam_y, want] : cases) {
        SCOPED_TRACE(cam_y);
        palettes_test::reset();
        set_ram16(camera_y, cam_y);
        set_ram16(camera_dx, 0x0100);
        set_ram32(bg1_x, 0x00200000);
        call(entry::deform_zone_2.addr);
        EXPECT_EQ(ram32(bg1_x), 0x0020C000u);
        EXPECT_EQ(ram16(bg2_y), want);
        EXPECT_EQ(ram16(bg1_y), want);
        EXPECT_EQ(ram16(vscroll_bg), want);
        EXPECT_EQ(m68k.a[1] & 0xFFFFFF, hscroll_end);
    }
}

struct Zone0Case {
    const char* name;
    u16 cam_y;
    u8 mode;
    std::int16_t v;
    u32 band_a, band_b;   // lines; band C is the rest of 224
};
const Zone0Case zone0_cases[] = {
    {"camera y & $7FF = 0", 0x0800, gm_level, 38, 74, 40},
    {"camera y & $7FF = $7E0", 0x07E0, gm_level, -25, 137, 40},
    {"title screen", 0x0000, gm_title, 38, 74, 40},
};

// Layer 1 at x $100, layer 2 at $200, the camera at $5A0: band C ramps from -$200 by 4 px
// a line ((C - 512 - X) / 104 = 416 / 104).
TEST_F(Camera, ZoneZeroBandsAndRamp) {
    for (const Zone0Case& c : zone0_cases) {
        SCOPED_TRACE(c.name);
        palettes_test::reset();
        set_ram8(game_mode, c.mode);
        set_ram16(camera_y, c.cam_y);
        set_ram16(scrl, 0x05A0);
        set_ram16(bg1_x, 0x0100);
        set_ram16(bg2_x, 0x0200);
        call(entry::deform_zone_0.addr);
        const u16 v = static_cast<u16>(c.v);
        EXPECT_EQ(ram16(bg1_y), v);
        EXPECT_EQ(ram16(bg2_y), v);
        EXPECT_EQ(ram16(vscroll_bg), v);
        const u32 fg = c.mode == gm_title ? 0 : 0xFA60u << 16;
        for (u32 n = 0; n < 224; ++n) {
            u32 want = fg | 0xFF00;
            if (n >= c.band_a + c.band_b)
                want =
                    fg | static_cast<u16>(-(0x200 + 4 * static_cast<int>(n - c.band_a - c.band_b)));
            else if (n >= c.band_a)
                want = fg | 0xFE00;
            ASSERT_EQ(line(n), want) << n;
        }
        EXPECT_EQ(m68k.a[1] & 0xFFFFFF, hscroll_end);
    }
}

TEST_F(Camera, ZoneZeroFlatRampWhenLayerTwoIsAtTheEnd) {
    set_ram16(scrl, 0x0400);
    set_ram16(bg2_x, 0x0200);   // C - 512 = X: step 0
    call(entry::deform_zone_0.addr);
    for (u32 n = 114; n < 224; ++n) ASSERT_EQ(line(n) & 0xFFFF, 0xFE00u) << n;
}

TEST_F(Camera, ZoneThreeBandValues) {
    set_ram16(scrl, 8);
    call(entry::deform_zone_3_bands.addr);
    for (u32 j = 0; j < 28; ++j)
        EXPECT_EQ(ram16(deform_bands + 2 * j), static_cast<u16>(-8 + j / 4)) << j;
    for (u32 j = 28; j < 33; ++j) EXPECT_EQ(ram16(deform_bands + 2 * j), 0xFFFF) << j;
    for (u32 j = 33; j < 38; ++j) EXPECT_EQ(ram16(deform_bands + 2 * j), 0xFFFE) << j;
    for (u32 j = 38; j < 68; ++j) EXPECT_EQ(ram16(deform_bands + 2 * j), 0xFFFC) << j;
    EXPECT_EQ(m68k.a[1] & 0xFFFFFF, deform_bands + 2 * 68);
}

// bg1_y 192 + phase: band 0 covers plane B rows 192-207, so the first band has 16 - phase
// lines and the run writes 240 - phase lines.
TEST_F(Camera, ZoneThreeFirstBandIsPartial) {
    for (u16 phase : {0, 15}) {
        SCOPED_TRACE(phase);
        palettes_test::reset();
        set_ram16(scrl, 0x0100);
        set_ram16(bg1_y, 192 + phase);
        set_ram32(hscroll_buffer + 4 * 240, 0x5A5A5A5A);
        call(entry::deform_zone_3.addr);
        const u32 written = 240u - phase;
        EXPECT_EQ(m68k.a[1] & 0xFFFFFF, hscroll_buffer + 4 * written);
        EXPECT_EQ(ram32(hscroll_buffer + 4 * 240), 0x5A5A5A5Au);
        EXPECT_EQ(ram16(vscroll_bg), 192 + phase);
        for (u32 n = 0; n < written; ++n) {
            const u32 band = n < 16u - phase ? 0 : 1 + (n - (16 - phase)) / 16;
            ASSERT_EQ(line(n), 0xFF000000u | ram16(deform_bands + 2 * band)) << n;
        }
    }
}

}   // namespace
