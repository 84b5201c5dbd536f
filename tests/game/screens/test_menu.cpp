// The level-select menu: its set-up, controls and repeat, the drawing of the lines and
// the sound id in plane B, the choices, and the frame loop's gate on queued cues, with
// stand-ins at the frame loop and the game start where the tests stop.
#include "camera/camera.h"
#include "game_ram.h"   // pad1_press, pad1_held, vscroll_fg, pal_current, ...
#include "level/hud.h"
#include "screens/palettes.h"
#include "screens/screens.h"
#include "screens_fixture.h"

namespace {

using namespace screens_test;

// These are bit masks, not bit numbers, in the layout of the press and held bytes, so they can be
// ORed into combinations such as up | down.
constexpr u8 up = 0x01, down = 0x02, left = 0x04, right = 0x08, start = 0x80;

// Row n of the text: byte k = n + k, with cell 5 blank.
u8 text_byte(u32 n, u32 k) {
    // The mask keeps written cells below $80, so cell 5 is the one cell per row with bit 7 set.
    // Row 3, cell 2 gives 5. Neighbouring cells and rows differ, so a line drawn one row or one
    // cell off is caught.
    return k == 5 ? 0x80 : static_cast<u8>((n + k) & 0x3F);
}
u32 line_cell(u32 n, u32 k) {
    return menu_vram_text + n * 0x80 + 2 * k;
}

class Menu : public ::testing::Test {
  protected:
    void SetUp() override {
        // A run ends when it gets to one of these entries, and the address is added to reached.
        // Without the stop at the frame loop, menu_init and most choices would run on into it.
        screens_reset({entry::menu_loop.addr, entry::title_start_game.addr});
        // The table in ROM is filled from text_byte, so the drawing test can work out each
        // expected cell without the game's own text.
        for (u32 n = 0; n < menu_line_count; ++n)
            for (u32 k = 0; k < menu_text_row; ++k)
                set_rom8(menu_text_table + n * menu_text_row + k, text_byte(n, k));
        const u16 levels[20] = {0x0000, 0x4102, 0x8000, 0x0700, 0x0203};
        for (u32 n = 0; n < 20; ++n) set_rom16(menu_level_table + 2 * n, levels[n]);
    }
    void TearDown() override {
        delete_game_fiber();
        game_spec_set(nullptr);
    }
    static void set_menu(u16 line, u16 value, u16 timer) {
        set_ram16(menu_line, line);
        set_ram16(menu_value, value);
        set_ram16(menu_repeat_timer, timer);
    }
};

// ---- Controls ---------------------------------------------------------------------------------

TEST_F(Menu, Controls) {
    // A cursor move reloads the timer to 11. Without a new up or down the timer drops by one (5 to
    // 4 in the left and right rows), and passing below 0 reloads it and repeats a held direction.
    // Opposite buttons both act and cancel out, as in 5 - 1 + 1, yet still cause a redraw.
    struct Case {
        const char* name;
        u16 line, value, timer;
        u8 press, held;
        u16 line_after, value_after, timer_after;
        bool drawn;
    } cases[] = {
        {"a new down moves at once", 3, 0, 5, down, down, 4, 0, 11, true},
        {"up on line 0 wraps to the sound line", 0, 0, 5, up, up, 20, 0, 11, true},
        {"down on the sound line wraps to line 0", 20, 0, 5, down, down, 0, 0, 11, true},
        {"up and down together: same line, redrawn", 5, 0, 5, up | down, up | down, 5, 0, 11, true},
        {"held, the timer counts", 5, 0, 5, 0, down, 5, 0, 4, false},
        {"held, the timer passes below 0", 5, 0, 0, 0, down, 6, 0, 11, true},
        {"nothing held, the timer reloads", 5, 0, 0, 0, 0, 5, 0, 11, false},
        {"left at 0 wraps to $4F", 20, 0, 5, left, left, 20, 0x4F, 4, true},
        {"right at $4F wraps to 0", 20, 0x4F, 5, right, right, 20, 0, 4, true},
        {"left and right together", 20, 7, 5, left | right, left | right, 20, 7, 4, true},
        {"left off the sound line", 3, 7, 5, left, left, 3, 7, 4, false},
        {"a held left does not repeat", 20, 7, 5, 0, left, 20, 7, 4, false},
        {"a cursor move takes the frame", 20, 7, 5, down | left, down | left, 0, 7, 11, true},
        {"left or right with Start", 20, 7, 5, right | start, right | start, 20, 8, 4, true},
    };
    for (const Case& c : cases) {
        // GoogleTest runs SetUp once per test, not per row, so it is called again here to keep one
        // case's RAM and VRAM out of the next.
        SetUp();
        set_menu(c.line, c.value, c.timer);
        set_ram8(pad1_press, c.press);
        set_ram8(pad1_held, c.held);
        // $E210 is row 4, column 8 of plane B, the first cell of the text. A redraw overwrites the
        // marker, which is how the drawn column is checked.
        machine.vdp.vram[0xE210] = 0x12;
        call(entry::menu_controls.addr);
        EXPECT_EQ(ram16(menu_line), c.line_after) << c.name;
        EXPECT_EQ(ram16(menu_value), c.value_after) << c.name;
        EXPECT_EQ(ram16(menu_repeat_timer), c.timer_after) << c.name;
        EXPECT_EQ(machine.vdp.vram[0xE210] != 0x12, c.drawn) << c.name;
    }
}

TEST_F(Menu, HeldDownRepeatsEveryTwelveFrames) {
    set_menu(2, 0, 0);
    std::vector<u32> moves;
    for (u32 f = 0; f < 25; ++f) {
        const u16 before = ram16(menu_line);
        // Down counts as newly pressed in frame 0 only, so the later moves can come only from the
        // held byte and the timer.
        set_ram8(pad1_press, f == 0 ? down : 0);
        set_ram8(pad1_held, down);
        call(entry::menu_controls.addr);
        if (ram16(menu_line) != before) moves.push_back(f);
    }
    EXPECT_EQ(moves, (std::vector<u32>{0, 12, 24}));
    EXPECT_EQ(ram16(menu_line), 5u);
}

// ---- Drawing ----------------------------------------------------------------------------------

TEST_F(Menu, DrawsLinesCursorAndSoundId) {
    // The first case puts the cursor on a level line and needs two letter digits ($CA: tiles 19
    // and 17). The second puts it on the sound line, where the digits must take the cursor's base
    // too ($8F: tiles 8 and 22).
    struct Case {
        u16 line, value;
    } cases[] = {{2, 0x4A}, {20, 0x0F}};
    for (const Case& c : cases) {
        SetUp();
        set_menu(c.line, c.value, 0);
        call(entry::menu_draw.addr);
        for (u32 n = 0; n < menu_line_count; ++n) {
            const u16 base = n == c.line ? menu_cell_cursor : menu_cell_text;
            for (u32 k = 0; k < menu_text_row; ++k) {
                if (n == 20 && (k == 16 || k == 17)) continue;   // the sound id's digits
                const u8 b = text_byte(n, k);
                // A byte with bit 7 set becomes a cell of 0 without the base added, on the cursor
                // line as well.
                ASSERT_EQ(vram16(line_cell(n, k)), b >= 0x80 ? 0 : base + b)
                    << "line " << n << " cell " << k;
            }
        }
        // The id's digits: 0-9 are tiles 0-9, A-F tiles 17-22.
        const u16 base = c.line == 20 ? menu_cell_cursor : menu_cell_text;
        // The stored value counts from 0 to $4F, and the id is $80 above it, so ids run from $80
        // to $CF.
        const u32 id = c.value + 0x80;
        auto tile = [](u32 d) { return d < 10 ? d : d + 7; };
        EXPECT_EQ(vram16(menu_vram_sound_id), base + tile(id >> 4)) << c.line;
        EXPECT_EQ(vram16(menu_vram_sound_id + 2), base + tile(id & 15)) << c.line;
        // The registers left behind are checked as well as VRAM: A6 holds the data port and the
        // low word of D3 the base used for the digits.
        EXPECT_EQ(m68k.a[6], port::vdp_data_port);
        EXPECT_EQ(m68k.d[3] & 0xFFFF, base);
    }
}

TEST_F(Menu, InitClearsScrollAndPlaneB) {
    // The fill runs one long past the area to be cleared, so $FFCF80 shows whether the clear stops
    // in time.
    for (u32 a = 0xFFCC00; a < 0xFFCF84; a += 4) set_ram32(a, 0xDEADBEEF);
    set_ram32(vscroll_fg, 0x12345678);
    for (u32 a = 0xDF00; a < 0xF100; ++a) machine.vdp.vram[a] = 0x5A;
    set_rom32(pal_table + 2 * pal_entry_size + pal_entry_source, 0x010000);
    set_rom16(pal_table + 2 * pal_entry_size + pal_entry_dest, 0xFB20);
    // The length is stored as the number of longs less one: 0 still copies one long, which is two
    // colours.
    set_rom16(pal_table + 2 * pal_entry_size + pal_entry_longs, 0);
    set_rom32(0x010000, 0x0ACE0BED);
    set_menu(0, 0, 0);
    call(entry::menu_init.addr);
    EXPECT_EQ(reached, std::vector<u32>{entry::menu_loop.addr});
    // The interrupt mask is still at level 7 when the loop is reached.
    EXPECT_EQ(m68k.sr & 0x0700, 0x0700u);
    EXPECT_EQ(colour(pal_current, 16), 0x0ACEu);
    EXPECT_EQ(colour(pal_current, 17), 0x0BEDu);
    for (u32 a = 0xFFCC00; a < 0xFFCF80; a += 4) ASSERT_EQ(ram32(a), 0u) << std::hex << a;
    EXPECT_EQ(ram32(0xFFCF80), 0xDEADBEEFu);
    EXPECT_EQ(ram32(vscroll_fg), 0u);
    // Plane B whole: 0 but for the drawn text; its neighbours untouched.
    for (u32 a = 0xE000; a < 0xF000; a += 2) {
        // The text takes rows 4 to 24 and columns 8 to 31 of the plane; these cells are skipped
        // here, as the drawing test covers them.
        const u32 row = (a - 0xE000) / 0x80, col = (a & 0x7F) / 2;
        if (row >= 4 && row < 25 && col >= 8 && col < 32) continue;
        ASSERT_EQ(vram16(a), 0u) << std::hex << a;
    }
    EXPECT_EQ(machine.vdp.vram[0xDFFF], 0x5A);
    EXPECT_EQ(machine.vdp.vram[0xF000], 0x5A);
}

// ---- Choices ----------------------------------------------------------------------------------

TEST_F(Menu, Choices) {
    constexpr u32 returns = 0;   // the choice returns to the main loop
    struct Case {
        const char* name;
        u16 line, value;
        u8 flag3;
        u32 next;
        u8 mode;
        u16 zone_act;
        u8 sound;
    } cases[] = {
        {"level line: zone 0 act 0", 0, 0, 0, entry::title_start_game.addr, 4, 0x0000, 0},
        {"level word $4102: zone:act $0102", 1, 0, 0, entry::title_start_game.addr, 4, 0x0102, 0},
        {"bit 15: nothing", 2, 0, 0, entry::menu_loop.addr, 4, 0x1234, 0},
        {"$0700: the bonus stage", 3, 0, 0, returns, 0x10, 0x0000, 0},
        {"sound $80", 20, 0x00, 0, entry::menu_loop.addr, 4, 0x1234, 0x80},
        {"sound $93", 20, 0x13, 0, entry::menu_loop.addr, 4, 0x1234, 0x93},
        {"$94 never sounds", 20, 0x14, 0, entry::menu_loop.addr, 4, 0x1234, 0},
        {"$9F without the flag", 20, 0x1F, 0, entry::menu_loop.addr, 4, 0x1234, 0},
        {"$9E without the flag", 20, 0x1E, 0, entry::menu_loop.addr, 4, 0x1234, 0},
        {"sound $A0", 20, 0x20, 1, entry::menu_loop.addr, 4, 0x1234, 0xA0},
        {"sound $CF", 20, 0x4F, 0, entry::menu_loop.addr, 4, 0x1234, 0xCF},
        {"$9F with the flag: the ending", 20, 0x1F, 1, returns, 0x18, 0x0600, 0},
        {"$9E with the flag: the credits", 20, 0x1E, 1, returns, 0x1C, 0x1234, 0x91},
        {"$9D with the flag: silent", 20, 0x1D, 1, entry::menu_loop.addr, 4, 0x1234, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The state starts with values unlike those a choice writes, so both a missing write and
        // an unwanted one show up.
        set_ram8(game_mode, gm_title);
        set_ram16(zone, 0x1234);
        set_ram8(title_code_flag3, c.flag3);
        set_ram8(lives, 1);
        set_ram16(rings, 7);
        set_ram32(level_time, 0x00010203);
        set_ram32(score, 500);
        set_ram8(bonus_stage_number, 2);
        set_ram8(continues, 1);
        set_ram8(collected_count, 3);
        set_ram16(credits_index, 9);
        set_menu(c.line, c.value, 0);
        call(entry::menu_choose.addr);
        EXPECT_EQ(reached.empty() ? returns : reached.back(), c.next) << c.name;
        EXPECT_EQ(ram8(game_mode), c.mode) << c.name;
        EXPECT_EQ(ram16(zone), c.zone_act) << c.name;
        EXPECT_EQ(sound_request(), c.sound) << c.name;
        // The bonus stage starts with fresh lives, rings, time and score, but keeps the stage
        // number, continues and item count.
        if (c.mode == gm_bonus) {
            EXPECT_EQ(ram8(lives), 3u);
            EXPECT_EQ(ram16(rings), 0u);
            EXPECT_EQ(ram32(level_time), 0u);
            EXPECT_EQ(ram32(score), 0u);
            EXPECT_EQ(ram8(bonus_stage_number), 2u);
            EXPECT_EQ(ram8(continues), 1u);
            EXPECT_EQ(ram8(collected_count), 3u);
        } else {
            EXPECT_EQ(ram8(lives), 1u) << c.name;
        }
        EXPECT_EQ(ram16(credits_index), c.mode == gm_credits ? 0u : 9u) << c.name;
    }
}

// ---- Frame loop -------------------------------------------------------------------------------

// No choice while a cue is queued; Start with down takes the new line.
TEST_F(Menu, LoopWaitsForTheCuesAndTakesTheMovedLine) {
    // This replaces the stops made by SetUp: the frame loop now runs for real and the choice
    // becomes the end of the run.
    screens_reset({entry::menu_choose.addr});
    set_menu(4, 0, 5);
    set_ram32(plc, 0x00012345);
    set_ram16(plc_tiles_left, 1);   // a cue is being decoded: plc_run starts nothing
    vint_hook = [](std::size_t n) {
        if (n == 3) set_ram32(plc, 0);
    };
    // Start in the first frame must be ignored because a cue is still queued. The queue is emptied
    // at the third V-blank, so the press in the fourth frame is the first that can choose.
    pad_script = {{start, start}, {0, 0}, {0, 0}, {start | down, start | down}};
    run_on_fiber(entry::menu_loop.addr, 10);
    // Frames the game requested (the redraw may run past the next V-blank: a lag frame).
    std::vector<u8> requested;
    for (const Frame& f : frames)
        if (f.vbl != 0) requested.push_back(f.vbl);
    EXPECT_EQ(requested, std::vector<u8>(4, vbl_title));
    EXPECT_EQ(reached, std::vector<u32>{entry::menu_choose.addr});
    EXPECT_EQ(ram16(menu_line), 5u);
    // Down is gone from the press byte by the time the choice is reached; only Start is left.
    EXPECT_EQ(ram8(pad1_press), start);
}

}   // namespace
