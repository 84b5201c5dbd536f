// The leaper and the patroller, run frame by frame through their mains.
#include <gtest/gtest.h>

#include "enemies_fixture.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

namespace enemies_test {
namespace {

constexpr u32 slot = 40;

using Leaper = EnemiesFixture;

// A single run does the setup and goes straight on to the first move, so the fields and the moved
// position can be checked together.
TEST_F(Leaper, InitSetsItsFieldsAndLeapsInTheSameFrame) {
    const u32 o = make_obj(slot, 0x2B);
    set_ram16(o + obj_x, 0x0180);
    set_ram16(o + obj_y, 0x0300);
    run(o, entry::obj_enemy_leaper.addr);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram32(o + obj_sprite_map), leaper_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x047B);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4);
    EXPECT_EQ(ram8(o + obj_draw_level), 4);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x09);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x10);
    // The base is the placed y, taken before the move. Stored afterwards it would be $02F9, and
    // each landing would end 7 pixels too high.
    EXPECT_EQ(ram16(o + leaper_base_y), 0x0300);
    EXPECT_EQ(ram32(o + obj_y), 0x02F90000u);   // moved by -$700 already
    // The move uses the speed from before gravity: -$700 lifts y by 7 pixels, then $18 is added,
    // which leaves $F918.
    EXPECT_EQ(ram16(o + obj_yvel), 0xF918);
    EXPECT_EQ(despawn_calls, std::vector<u32>{o});
}

// From a zero fraction: the landing comes in frame 151, 265 pixels is the peak, and the
// high-part animation covers frames 36 to 114.
TEST_F(Leaper, OneLeapLasts151FramesAndPeaks265PixelsAboveItsBase) {
    const u32 o = make_obj(slot, 0x2B);
    set_ram16(o + obj_x, 0x0180);
    set_ram16(o + obj_y, 0x0300);
    u32 landing = 0, first_high = 0, last_high = 0;
    // Y grows downward, so the peak is the smallest y and the search starts from the largest word.
    u16 top = 0xFFFF;
    for (u32 frame = 1; frame <= 160 && landing == 0; ++frame) {
        run(o, entry::obj_enemy_leaper.addr);
        top = std::min(top, ram16(o + obj_y));
        if (ram8(o + obj_anim_id) == 1) {
            if (first_high == 0) first_high = frame;
            last_high = frame;
        }
        // Only a landing leaves exactly the launch speed, because every other frame ends with
        // gravity added: the first one ends at $F918, not $F900.
        if (frame > 1 && ram16(o + obj_yvel) == leaper_launch) landing = frame;
    }
    EXPECT_EQ(landing, 151u);
    // After 75 frames the moves add up to -67800/256, about -264.8 pixels; the y word drops the
    // fraction downward, which makes it 265.
    EXPECT_EQ(top, 0x0300 - 265);
    // The high part lies above base - $C0, here y 576. Frame 35 is at 578 and frame 36 at 575.
    EXPECT_EQ(first_high, 36u);
    EXPECT_EQ(last_high, 114u);
    // The landing frame is back on the base, launched, and shows the rising animation.
    EXPECT_EQ(ram16(o + obj_y), 0x0300);
    EXPECT_EQ(ram8(o + obj_anim_id), 0);
    EXPECT_EQ(despawn_calls.size(), 151u);
}

TEST_F(Leaper, LandingAndAnimationTestsCompareUnsignedWords) {
    struct Case {
        const char* name;
        u16 base, y, yvel;
        bool lands;
        u8 anim;
    } cases[] = {
        {"level with the base: no landing", 0x0300, 0x0300, 0, false, 2},
        {"one pixel below the base lands", 0x0300, 0x0301, 0, true, 0},
        {"rising near the base", 0x0300, 0x0280, 0xFE00, false, 0},
        {"falling near the base", 0x0300, 0x0280, 0x0100, false, 2},
        {"in the high part", 0x0300, 0x0200, 0x0100, false, 1},
        // A base below $C0 wraps the high-part limit: every y above it counts as high.
        {"low base wraps the high part", 0x0080, 0x0070, 0x0100, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = make_obj(slot, 0x2B);
        // Starting in routine 2 skips the setup, which would replace the base under test with the
        // object's y.
        set_ram8(o + obj_routine, 2);
        set_ram16(o + leaper_base_y, c.base);
        set_ram16(o + obj_y, c.y);
        set_ram16(o + obj_yvel, c.yvel);
        run(o, entry::obj_enemy_leaper.addr);
        // The speed is shifted as a signed value, so $FE00 moves y by -2 and not by +254.
        const u16 moved = static_cast<u16>(c.y + (static_cast<std::int16_t>(c.yvel) >> 8));
        EXPECT_EQ(ram16(o + obj_y), c.lands ? c.base : moved);
        // A landing replaces the speed without adding gravity to it.
        EXPECT_EQ(ram16(o + obj_yvel), c.lands ? leaper_launch : u16(c.yvel + 0x18));
        EXPECT_EQ(ram8(o + obj_anim_id), c.anim);
    }
}

using Patroller = EnemiesFixture;

// An eight-frame walking script, so that a restart shows as frame 0 where 7 would follow.
void walking_script() {
    // The offset word leads to the script at +2: duration 0, eight frames, restart. Frame 63 of
    // the walk shows 6, so the turn in frame 64 must show 0 instead of 7.
    set_rom16(patroller_anims, 2);
    set_rom_bytes(patroller_anims + 2, {0, 0, 1, 2, 3, 4, 5, 6, 7, anim_cmd_restart});
}

TEST_F(Patroller, LegsOf64FramesAnd16PixelsTurnBeforeTheMove) {
    walking_script();
    const u32 o = make_obj(slot, 0x2C);
    set_ram16(o + obj_x, 0x0400);
    set_ram16(o + obj_y, 0x0200);
    set_ram8(o + obj_variant, 1);
    std::vector<u32> turns;
    std::vector<u32> x_after(200);
    for (u32 frame = 1; frame < 200; ++frame) {
        // Read before the run, so that a flip is credited to the frame that made it.
        const u8 facing = ram8(o + obj_status) & 1;
        run(o, entry::obj_enemy_patroller.addr);
        x_after[frame] = ram32(o + obj_x);
        if ((ram8(o + obj_status) & 1) != facing) {
            turns.push_back(frame);
            EXPECT_EQ(ram8(o + obj_map_frame), 0) << "animation restarted in frame " << frame;
        }
    }
    // The reload is variant * 64 - 1. The timer counts down first and turns the patroller when it
    // goes negative, so 63 gives a turn in the 64th frame.
    EXPECT_EQ(ram16(o + patroller_leg_reload), 63);
    EXPECT_EQ(turns, (std::vector<u32>{64, 128, 192}));
    // The first leg runs left; the turning frame already moves right.
    EXPECT_EQ(x_after[63], 0x04000000u - 63 * 0x4000u);
    EXPECT_EQ(x_after[64], x_after[63] + 0x4000u);
    // A full leg is 64 moves of a quarter pixel. The first leg has only 63, as its 64th frame
    // already belongs to the way back.
    EXPECT_EQ(x_after[127] - x_after[63], 16u << 16);
    EXPECT_EQ(x_after[191], x_after[127] - (16u << 16));
    EXPECT_EQ(ram16(o + obj_y), 0x0200);
    EXPECT_EQ(despawn_calls.size(), 199u);
}

TEST_F(Patroller, FlippedLayoutStartsRightAndVariant4Walks64Pixels) {
    const u32 o = make_obj(slot, 0x2C);
    set_ram16(o + obj_x, 0x0400);
    set_ram8(o + obj_variant, 4);
    set_ram8(o + obj_status, 1);
    set_ram8(o + obj_draw_flags, 1);   // the layout's flip stays
    run(o, entry::obj_enemy_patroller.addr);
    EXPECT_EQ(ram8(o + obj_draw_flags) & 5, 5);
    EXPECT_EQ(ram16(o + obj_xvel), 0x0040);
    EXPECT_EQ(ram16(o + patroller_leg_timer), 0xFE);   // 255, less this frame
    for (u32 frame = 2; frame <= 255; ++frame) run(o, entry::obj_enemy_patroller.addr);
    // 255 moves of a quarter pixel make 63.75 pixels; the turn comes before the 256th move.
    EXPECT_EQ(ram32(o + obj_x), 0x04000000u + 255 * 0x4000u);
    run(o, entry::obj_enemy_patroller.addr);   // frame 256 turns
    EXPECT_EQ(ram16(o + obj_xvel), 0xFFC0);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0);
}

// With variant 0 the reload is 0 - 1, so the timer is negative after every countdown. Each frame
// turns first and then moves, starting to the right, and x swings by a quarter pixel.
TEST_F(Patroller, Variant0TurnsEveryFrame) {
    const u32 o = make_obj(slot, 0x2C);
    set_ram16(o + obj_x, 0x0400);
    for (u32 frame = 1; frame <= 4; ++frame) {
        run(o, entry::obj_enemy_patroller.addr);
        EXPECT_EQ(ram32(o + obj_x), frame % 2 ? 0x04004000u : 0x04000000u) << frame;
        EXPECT_EQ(ram16(o + patroller_leg_timer), 0xFFFF);
    }
}

}   // namespace
}   // namespace enemies_test
