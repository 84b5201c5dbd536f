// test_bonus_screen_sprite.cpp — the proximity bonus (its contact window, the blocks by
// placement mode and large ring, the points and the 119 frames of display, the range
// deletion) and the screen sprite (set-up by game mode, the title button combination).
#include "boss_fixture.h"
#include "camera/camera.h"
#include "game_ram.h"   // scrl, score, game_mode, pad1_held, ...
#include "items/bonus_screen_sprite.h"
#include "items/rewards.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/credits.h"
#include "screens/screens.h"

namespace {
using namespace boss_test;

constexpr u16 bonus_x = 0x1200;
constexpr u16 bonus_y = 0x0300;
// Four different values, so a score check also shows which variant's entry was read.
constexpr u16 points[4] = {10, 100, 1000, 5000};

// Each test starts with a waiting bonus in camera range and the player far outside its window, so
// nothing is given until a test moves the player.
struct BonusTest : BossFixture {
    u32 bonus = 0;
    void SetUp() override {
        BossFixture::SetUp();
        routine_table(proximity_bonus_routines,
                      {entry::obj_proximity_bonus_wait.addr, entry::obj_proximity_bonus_show.addr});
        // One word per variant: variant 3 reads offset 6 and gives 5000.
        for (u32 v = 0; v < 4; ++v) set_rom16(proximity_bonus_points + 2 * v, points[v]);
        set_ram16(scrl, bonus_x - 0xA0);
        bonus = make_obj(40, 0x7D);
        set_ram16(bonus + obj_x, bonus_x);
        set_ram16(bonus + obj_y, bonus_y);
        set_ram8(bonus + obj_respawn_slot, 5);
        // Marks the bonus as already placed. The byte for respawn slot 5 lies 5 past the first two
        // bytes of respawn_flags, and later checks expect it to stay $80.
        set_ram8(respawn_flags + 2 + 5, 0x80);
        player_at(0x100, 0x100);
    }
    static void player_at(u16 x, u16 y) {
        set_ram16(player_x, x);
        set_ram16(player_y, y);
    }
    // The routine takes its object from A0, so the address is loaded again before each call.
    void frame() {
        m68k.a[0] = bonus;
        call(entry::obj_proximity_bonus);
    }
};

// The window is half open, 32 pixels on each axis: offsets -16 to 15 count. With the bonus at x
// $1200, a player at $11F0 is inside and one at $1210 is not. Both axes must match, as the last
// case shows.
TEST_F(BonusTest, GivenWithinSixteenPixelsBeforeAndFifteenAfterOnEachAxis) {
    struct Case {
        const char* name;
        int dx, dy;
        bool given;
    } cases[] = {
        {"centre", 0, 0, true},       {"15 right", 15, 0, true},     {"16 right", 16, 0, false},
        {"16 left", -16, 0, true},    {"17 left", -17, 0, false},    {"15 below", 0, 15, true},
        {"16 below", 0, 16, false},   {"16 above", 0, -16, true},    {"17 above", 0, -17, false},
        {"corner in", -16, 15, true}, {"x in, y out", 3, 40, false},
    };
    for (const Case& c : cases) {
        // Starts afresh for each case, as a given bonus leaves its score, sound and routine 2
        // behind.
        SetUp();
        set_ram8(bonus + obj_variant, 2);
        player_at(static_cast<u16>(bonus_x + c.dx), static_cast<u16>(bonus_y + c.dy));
        frame();
        if (c.given) {
            EXPECT_EQ(ram32(score), points[2]) << c.name;
            EXPECT_EQ(ram8(snd_queue_b), sound_proximity_bonus) << c.name;
            EXPECT_EQ(ram8(bonus + obj_routine), 2) << c.name;
            EXPECT_EQ(ram8(bonus + obj_map_frame), 2) << c.name;
            EXPECT_EQ(ram32(bonus + obj_sprite_map), proximity_bonus_map) << c.name;
            EXPECT_EQ(ram16(bonus + obj_tile_base), proximity_bonus_tile_base) << c.name;
            // The timer still holds its full 119 here: the giving frame neither counts down nor
            // draws.
            EXPECT_EQ(ram16(bonus + proximity_bonus_timer), 119) << c.name;
        } else {
            EXPECT_EQ(ram32(score), 0u) << c.name;
            EXPECT_EQ(ram8(snd_queue_b), 0) << c.name;
            EXPECT_EQ(ram8(bonus + obj_routine), 0) << c.name;
        }
        EXPECT_EQ(ram8(bonus + obj_id), 0x7D) << c.name;   // in range: kept
        EXPECT_EQ(queued(0), 0) << c.name;                 // nothing drawn in this frame
    }
}

TEST_F(BonusTest, PlacementModeOrLargeRingBlocksIt) {
    for (int which = 0; which < 2; ++which) {
        SetUp();
        // The player is at the exact centre, so only the block under test can hold the bonus back.
        player_at(bonus_x, bonus_y);
        if (which == 0)
            set_ram16(placement_mode, 1);
        else
            set_ram8(large_ring_entered, 1);
        // Several frames, so that a bonus merely delayed by a frame or two would fail too.
        for (int f = 0; f < 3; ++f) frame();
        EXPECT_EQ(ram32(score), 0u) << which;
        EXPECT_EQ(ram8(bonus + obj_routine), 0) << which;
    }
}

TEST_F(BonusTest, ShowsThePointsFor119FramesThenDeletesItselfLeavingItsRespawnByte) {
    set_ram8(bonus + obj_variant, 3);
    player_at(bonus_x, bonus_y);
    frame();
    ASSERT_EQ(ram32(score), points[3]);
    // Once given, the display must go on without the player near.
    player_at(0x100, 0x100);
    for (int f = 1; f <= 119; ++f) {
        // Emptying the level 0 queue each frame makes its first entry, the low word of the
        // object's address, the one drawn in this frame.
        set_ram16(display_queue, 0);
        frame();
        ASSERT_EQ(queued(0), 1) << f;
        ASSERT_EQ(ram16(display_queue + 2), bonus & 0xFFFF) << f;
    }
    // One count per drawn frame takes 119 down to 0 with the object still alive; the next call,
    // the 120th after the giving frame, deletes it undrawn.
    EXPECT_EQ(ram16(bonus + proximity_bonus_timer), 0);
    set_ram16(display_queue, 0);
    frame();
    EXPECT_EQ(ram8(bonus + obj_id), 0);
    EXPECT_EQ(queued(0), 0);
    EXPECT_EQ(ram32(score), points[3]);             // given once
    EXPECT_EQ(ram8(respawn_flags + 2 + 5), 0x80);   // the layout does not place it again
}

TEST_F(BonusTest, LeavingTheCameraRangeDeletesItWaitingOrShowing) {
    // Routine 0 is waiting and 2 is showing.
    for (int routine = 0; routine <= 2; routine += 2) {
        SetUp();
        set_ram8(bonus + obj_routine, routine);
        // With 50 frames left, a deletion while showing can only come from the range test.
        set_ram16(bonus + proximity_bonus_timer, 50);
        set_ram16(scrl, bonus_x - 0x80 - 0x300);   // column difference $300
        frame();
        EXPECT_EQ(ram8(bonus + obj_id), 0) << routine;
        EXPECT_EQ(ram8(respawn_flags + 2 + 5), 0x80) << routine;
        EXPECT_EQ(queued(0), 0) << routine;
    }
}

// 999000 + 5000 would be 1004000; the score stops at the cap and the bonus still counts as given.
TEST_F(BonusTest, ScoreIsCappedAt999999) {
    set_ram32(score, 999000);
    set_ram8(bonus + obj_variant, 3);
    player_at(bonus_x, bonus_y);
    frame();
    EXPECT_EQ(ram32(score), 999999u);
    EXPECT_EQ(ram8(bonus + obj_routine), 2);
}

struct ScreenSpriteTest : BossFixture {
    u32 sprite = 0;
    void SetUp() override {
        BossFixture::SetUp();
        routine_table(screen_sprite_routines, {entry::obj_screen_sprite_init.addr, 0x0172DC});
        sprite = make_obj(2, obj_id_screen_sprite);
        // Non-zero draw flags and level, so the zeros expected later prove that set-up writes
        // them.
        set_ram8(sprite + obj_draw_flags, 0x84);
        set_ram8(sprite + obj_draw_level, 3);
    }
    void frame() {
        m68k.a[0] = sprite;
        call(entry::obj_screen_sprite);
    }
};

TEST_F(ScreenSpriteTest, CreditsFrameIsTheEntrysLowByte) {
    set_ram8(game_mode, 0x1C);
    // The high byte is 1 and the low byte 0, so frame 0 shows that the low byte was used.
    set_ram16(credits_index, 0x0100);
    set_ram8(title_code_flag3, 1);
    set_ram8(pad1_held, screen_sprite_title_buttons);   // not read outside the title
    frame();
    EXPECT_EQ(ram8(sprite + obj_id), obj_id_screen_sprite);
    EXPECT_EQ(ram8(sprite + obj_routine), 2);
    EXPECT_EQ(ram16(sprite + obj_x), screen_sprite_x);
    EXPECT_EQ(ram16(sprite + obj_screen_y), screen_sprite_y);
    EXPECT_EQ(ram32(sprite + obj_sprite_map), screen_sprite_map);
    EXPECT_EQ(ram16(sprite + obj_tile_base), screen_sprite_tile_base);
    EXPECT_EQ(ram8(sprite + obj_map_frame), 0);
    EXPECT_EQ(ram8(sprite + obj_draw_flags), 0);
    EXPECT_EQ(ram8(sprite + obj_draw_level), 0);
    EXPECT_EQ(ram16(pal_target_line2), 0);
    EXPECT_EQ(queued(0), 1);   // drawn in its set-up frame
    // A new index after set-up must not change the frame. The queue is not emptied between the two
    // calls, hence the count of 2 below.
    set_ram16(credits_index, 7);
    frame();   // set up once only
    EXPECT_EQ(ram8(sprite + obj_map_frame), 0);
    EXPECT_EQ(queued(0), 2);
}

// The whole pad byte must equal $72: $F2 and $7A contain all its bits plus one more and are
// refused, so testing through a mask would be wrong.
TEST_F(ScreenSpriteTest, TitleCombinationCountsOnlyExactlyAtSetUp) {
    struct Case {
        const char* name;
        u8 flag, pad;
        bool taken;
    } cases[] = {
        {"A B C down", 1, 0x72, true},  {"with Start", 1, 0xF2, false},
        {"with right", 1, 0x7A, false}, {"without down", 1, 0x70, false},
        {"flag clear", 0, 0x72, false},
    };
    for (const Case& c : cases) {
        SetUp();
        set_ram8(game_mode, gm_title);
        set_ram16(credits_index, 3);
        set_ram8(title_code_flag3, c.flag);
        set_ram8(pad1_held, c.pad);
        frame();
        // When taken, the sprite writes two colours to the palette target and deletes itself
        // undrawn; otherwise it is set up with the title's own frame and tiles, and the colours
        // stay untouched.
        if (c.taken) {
            EXPECT_EQ(ram8(sprite + obj_id), 0) << c.name;
            EXPECT_EQ(ram16(pal_target_line2), screen_sprite_title_colour0) << c.name;
            EXPECT_EQ(ram16(pal_target_line2 + 2), screen_sprite_title_colour1) << c.name;
            EXPECT_EQ(queued(0), 0) << c.name;
        } else {
            EXPECT_EQ(ram8(sprite + obj_id), obj_id_screen_sprite) << c.name;
            EXPECT_EQ(ram8(sprite + obj_map_frame), screen_sprite_title_frame) << c.name;
            EXPECT_EQ(ram16(sprite + obj_tile_base), screen_sprite_title_tile_base) << c.name;
            EXPECT_EQ(ram16(pal_target_line2), 0) << c.name;
            EXPECT_EQ(queued(0), 1) << c.name;
        }
    }
    // Pressed after the set-up frame it does nothing.
    SetUp();
    set_ram8(game_mode, gm_title);
    set_ram8(title_code_flag3, 1);
    frame();
    // The flag was already set during set-up and only the buttons come late, so this isolates the
    // moment at which the pad is read.
    set_ram8(pad1_held, 0x72);
    frame();
    EXPECT_EQ(ram8(sprite + obj_id), obj_id_screen_sprite);
    EXPECT_EQ(ram16(pal_target_line2), 0);
    EXPECT_EQ(queued(0), 2);
}

}   // namespace
