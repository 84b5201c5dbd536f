// Game-over text: the wait for its art, the slide of both halves from their sides with
// the invisible arrival frame, the 720-frame wait counted by the even half, the buttons
// that end it (A, B, C, not Start, not during the slide), and the three decisions.
#include "game_ram.h"   // game_mode, gm_level, gm_continue, gm_splash, ...
#include "level/hud.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "texts_fixture.h"

using namespace texts_test;

namespace {

const u32 half_left = obj_slot_2;
const u32 half_right = obj_slot_3;

// Both halves as the death routine leaves them: frames 0 and 1 (game over) or 2 and 3
// (time over), the level running in game mode $0C.
void halves(u8 first_frame) {
    make_obj(2, obj_id_game_over_text);
    make_obj(3, obj_id_game_over_text);
    set_ram8(half_left + obj_map_frame, first_frame);
    set_ram8(half_right + obj_map_frame, first_frame + 1);
    set_ram8(game_mode, gm_level);
}

using GameOver = TextsFixture;

// Nothing moves or shows while the cue queue holds the text's art; then the set-up frame
// makes the first step, 13 steps bring both halves to x $120, the 14th frame arrives
// without display, and routine 4 shows them again.
TEST_F(GameOver, WaitsForItsArtThenSlidesToTheMiddle) {
    halves(0);
    set_ram32(plc, 0x00012345);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(ram8(half_left + obj_routine), 0u);
    EXPECT_EQ(ram16(half_left + obj_x), 0u);
    EXPECT_TRUE(shown.empty());

    set_ram32(plc, 0);
    frame();
    for (u32 o : {half_left, half_right}) {
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram16(o + obj_screen_y), 0xF0u);
        EXPECT_EQ(ram32(o + obj_sprite_map), game_over_sprite_map);
        EXPECT_EQ(ram16(o + obj_tile_base), 0x855Eu);
        EXPECT_EQ(ram8(o + obj_draw_level), 0u);
        EXPECT_TRUE(was_shown(o));
    }
    EXPECT_EQ(ram16(half_left + obj_x), 0x60u);
    EXPECT_EQ(ram16(half_right + obj_x), 0x1E0u);
    for (int i = 2; i <= 13; ++i) frame();
    EXPECT_EQ(ram16(half_left + obj_x), 0x120u);
    EXPECT_EQ(ram16(half_right + obj_x), 0x120u);
    EXPECT_EQ(shown.size(), 2u);
    frame();   // the 14th: arrival
    EXPECT_TRUE(shown.empty());
    for (u32 o : {half_left, half_right}) {
        EXPECT_EQ(ram8(o + obj_routine), 4u);
        EXPECT_EQ(ram16(o + text_timer), 720u);
    }
    frame();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(ram16(half_left + text_timer), 719u);
    EXPECT_EQ(ram16(half_right + text_timer), 720u);   // only the even half counts
}

// The decision on the 721st frame of the wait, or at once on a frame with A, B or C
// newly pressed (also the first frame of the wait); Start and presses during the slide
// change nothing. The halves stay shown on the decision frame.
TEST_F(GameOver, EndOfTheWaitDecides) {
    struct Case {
        const char* name;
        u8 first_frame;
        u8 time_over;
        u8 continues_left;
        u8 button;         // pressed on the first frame of the wait, 0 for none
        u32 wait_frames;   // frames of routine 4 up to and with the decision
        u8 mode;           // game_mode afterwards
        u16 restart;
    };
    const Case cases[] = {
        {"game over with a continue", 0, 0, 1, 0, 721, gm_continue, 0},
        {"game over without continues", 0, 0, 0, 0, 721, gm_splash, 0},
        {"time over with lives left", 2, 1, 0, 0, 721, gm_level, 1},
        {"A ends the wait at once", 0, 0, 2, 1 << pad_bit_a, 1, gm_continue, 0},
        {"B ends the wait at once", 2, 1, 0, 1 << pad_bit_b, 1, gm_level, 1},
        {"C ends the wait at once", 0, 0, 0, 1 << pad_bit_c, 1, gm_splash, 0},
        {"Start does not", 0, 0, 1, 1 << pad_bit_start, 721, gm_continue, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        halves(c.first_frame);
        set_ram8(time_over_flag, c.time_over);
        set_ram8(continues, c.continues_left);
        set_ram8(pad1_press, 1 << pad_bit_a);   // pressed during the slide: no effect
        for (int i = 0; i < 14; ++i) frame();
        ASSERT_EQ(ram8(half_left + obj_routine), 4u);
        EXPECT_EQ(ram8(game_mode), gm_level);
        EXPECT_EQ(ram16(level_restart), 0u);
        set_ram8(pad1_press, c.button);
        u32 n = 0;
        while (ram8(game_mode) == gm_level && ram16(level_restart) == 0 && n < 800) {
            frame();
            set_ram8(pad1_press, 0);
            ++n;
        }
        EXPECT_EQ(n, c.wait_frames);
        EXPECT_EQ(ram8(game_mode), c.mode);
        EXPECT_EQ(ram16(level_restart), c.restart);
        EXPECT_EQ(shown.size(), 2u);
    }
}

}   // namespace
