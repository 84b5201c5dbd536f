// The title's button sequences and end-of-frame checks: one title frame at a time from
// title_code_select, with stand-ins at the pieces the frame leaves for (the next title
// frame, the demo start, the game start, the menu).
#include "game_ram.h"   // frame_timer, pad1_press, pad1_held
#include "screens/screens.h"
#include "screens_fixture.h"
#include "system/system_ram.h"

namespace {

using namespace screens_test;

// The sequences compare all new directions of a frame as one value, so left | up is a single step
// that needs both bits in the same frame. The buttons on the next line lie outside these four
// bits.
constexpr u8 up = 0x01, down = 0x02, left = 0x04, right = 0x08;
constexpr u8 button_a = 0x40, button_c = 0x20, start = 0x80;

// Progress, C count and flags live in game RAM and carry over from one frame() call to the next
// until SetUp runs again. The table tests therefore call SetUp themselves at the start of every
// case.
class TitleCode : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each way out of the frame is in this list, so a call ends there and the address lands in
        // reached instead of the next piece running.
        screens_reset({entry::title_loop.addr, entry::demo_start.addr, entry::title_start_game.addr,
                       entry::menu_init.addr});
        // Domestic: up, down, left+up, right, then the end; the overseas string follows.
        set_rom_bytes(title_code_seq_domestic, {up, down, left | up, right, 0, 0});
        // Right, left and then a 0: the overseas sequence completes after two directions, where
        // the domestic one needs four.
        set_rom_bytes(title_code_seq_overseas, {right, left, 0, down, 0, 0});
        // Any value but 0 keeps the frame from leaving for the demo start; EndOfFrame sets its own
        // timer after this.
        set_ram16(frame_timer, 100);
    }
    void TearDown() override { game_spec_set(nullptr); }

    // One title frame with these pads; the piece the frame went on to.
    static u32 frame(u8 press, u8 held = 0) {
        set_ram8(pad1_press, press);
        // A button newly pressed is also down, so press is merged into held. The menu choice
        // relies on this when A arrives in the same frame as Start.
        set_ram8(pad1_held, held | press);
        reached.clear();
        call(entry::title_code_select.addr);
        // Cleared just before the call, the list must hold exactly one exit. The expectation does
        // not stop the test, so the return below still guards against an empty list.
        EXPECT_EQ(reached.size(), 1u);
        return reached.empty() ? 0 : reached.back();
    }
    static void frames(std::initializer_list<u8> presses) {
        for (u8 p : presses) frame(p);
    }
    static u16 progress() { return ram16(title_code_progress); }
    // The order here is the order of every flag array below: menu, pause, placement, flag 3.
    static std::array<u8, 4> flags() {
        return {ram8(title_code_menu), ram8(title_code_pause), ram8(title_code_placement),
                ram8(title_code_flag3)};
    }
};

TEST_F(TitleCode, CompletedSequenceSetsTheMenuFlag) {
    // Progress goes 1, 1, 2, 3, 3, 4: the empty frames leave it alone and A beside left+up is
    // ignored. At 4 it points at the 0 that ends the sequence, but matching that byte takes one
    // more frame, so no flag is set yet.
    frames({up, 0, down, left | up | button_a, 0, right});
    EXPECT_EQ(progress(), 4u);
    EXPECT_EQ(flags(), (std::array<u8, 4>{0, 0, 0, 0}));
    EXPECT_EQ(sound_request(), 0u);
    EXPECT_EQ(frame(0), entry::title_loop.addr);   // the frame without a new direction
    EXPECT_EQ(progress(), 5u);
    EXPECT_EQ(flags(), (std::array<u8, 4>{1, 0, 0, 0}));
    EXPECT_EQ(sound_request(), sound_title_code);
    EXPECT_EQ(m68k.d[0] & 0xFF, 0u);   // pad1_press & $20 of the C count
}

TEST_F(TitleCode, WrongPressesAndHolds) {
    struct Case {
        const char* name;
        std::vector<u8> presses;
        u16 progress;
    } cases[] = {
        {"frames without a new direction change nothing", {up, 0, 0, 0, down}, 2},
        {"a wrong direction starts again and is not tested as a first step", {up, up}, 0},
        {"up and left pressed apart are not up+left", {up, down, up, left}, 0},
        {"buttons beside a direction do not disturb it", {up | button_c | start, down}, 2},
        {"a new direction in the completing frame is wrong", {up, down, left | up, right, up}, 0},
    };
    // A wrong direction puts progress back to 0 without being tried as step one, so up, up gives 0
    // and not 1. In the last case progress stands at 4, where the table holds 0; up does not match
    // it, so the sequence is lost just before its flag would be set.
    for (const Case& c : cases) {
        SetUp();
        for (u8 p : c.presses) frame(p);
        EXPECT_EQ(progress(), c.progress) << c.name;
        EXPECT_EQ(flags(), (std::array<u8, 4>{0, 0, 0, 0})) << c.name;
    }
}

TEST_F(TitleCode, ProgressNineSurvivesAWrongPress) {
    // Byte 9 lies past the six bytes SetUp writes, so it gets a direction of its own. The wrong
    // press must leave progress at 9, where other values fall back to 0, and the right one then
    // moves it to 10.
    set_rom8(title_code_seq_domestic + 9, up);
    set_ram16(title_code_progress, 9);
    frame(down);
    EXPECT_EQ(progress(), 9u);
    frame(up);
    EXPECT_EQ(progress(), 10u);
}

// The byte after a completed sequence's 0 is compared next: a second 0 completes again.
TEST_F(TitleCode, SecondZeroByteCompletesAgain) {
    frames({up, down, left | up, right, 0});
    // The first completion has already set the flag and requested the sound. Both are cleared so
    // that the checks below can only see the second completion, from byte 5.
    set_ram8(title_code_menu, 0);
    set_ram8(snd_queue_b, 0);
    frame(0);
    EXPECT_EQ(progress(), 6u);
    EXPECT_EQ(ram8(title_code_menu), 1u);
    EXPECT_EQ(sound_request(), sound_title_code);
}

// Domestic consoles take bits 1 and 2 of the count as the flag number: 5 >> 1 is 2, the placement
// flag, and 14 >> 1 is 7, whose low two bits give flag 3. Overseas the same two bits choose
// between the menu flag, when they are 0 (counts 0 and 9), and pause and placement together (3, 4
// and 6).
TEST_F(TitleCode, CPressesChooseTheFlag) {
    struct Case {
        u16 c_count;
        bool overseas;
        std::array<u8, 4> flags;
    } cases[] = {
        {0, false, {1, 0, 0, 0}},  {1, false, {1, 0, 0, 0}}, {2, false, {0, 1, 0, 0}},
        {5, false, {0, 0, 1, 0}},  {7, false, {0, 0, 0, 1}}, {8, false, {1, 0, 0, 0}},
        {14, false, {0, 0, 0, 1}}, {0, true, {1, 0, 0, 0}},  {3, true, {0, 1, 1, 0}},
        {4, true, {0, 1, 1, 0}},   {6, true, {0, 1, 1, 0}},  {9, true, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Bit 7 of the version byte selects the overseas sequence, so it has to be set before the
        // first direction is pressed.
        set_ram8(console_version, c.overseas ? 0x80 : 0x00);
        if (c.overseas)
            frames({right, left});
        else
            frames({up, down, left | up, right});
        // Written after the presses, which hold no C, so the completing frame below finds exactly
        // this count.
        set_ram16(title_code_c_count, c.c_count);
        frame(0);
        EXPECT_EQ(flags(), c.flags) << c.c_count << (c.overseas ? " overseas" : " domestic");
    }
}

// C is counted on every frame, after the flag of a completing frame is chosen.
TEST_F(TitleCode, CCountedAfterTheFlag) {
    frames({up | button_c, down, left | up | button_c, right});
    EXPECT_EQ(ram16(title_code_c_count), 2u);
    // C is not a direction, so this frame still matches the 0 and completes the sequence.
    frame(button_c);   // completes with the count at 2: flag 1
    EXPECT_EQ(flags(), (std::array<u8, 4>{0, 1, 0, 0}));
    EXPECT_EQ(ram16(title_code_c_count), 3u);
    // The count is a 16-bit word and wraps from $FFFF to 0.
    set_ram16(title_code_c_count, 0xFFFF);
    frame(button_c);
    EXPECT_EQ(ram16(title_code_c_count), 0u);
}

// The order of the tests shows in pad1_press. Timer 0 leaves first, with the press byte untouched;
// otherwise the byte is cut down to its Start bit, which leaves 0 when Start is not in it. The
// menu needs Start, the menu flag and A down together; without the flag or without A, Start begins
// a game.
TEST_F(TitleCode, EndOfFrame) {
    struct Case {
        const char* name;
        u16 timer;
        u8 press, held;
        u8 menu_flag;
        u32 next;
        u8 press_after;
    } cases[] = {
        {"next frame", 5, up | button_c, 0, 0, entry::title_loop.addr, 0},
        {"timer 0 starts the demo, Start not looked at", 0, start | up, 0, 1,
         entry::demo_start.addr, start | up},
        {"Start: a game", 5, start | button_a, 0, 0, entry::title_start_game.addr, start},
        {"Start with the menu flag but no A: a game", 5, start, 0, 1, entry::title_start_game.addr,
         start},
        {"Start with the menu flag and A pressed with it", 5, start | button_a, 0, 1,
         entry::menu_init.addr, start},
        {"Start with the menu flag and A held from before", 5, start, button_a, 1,
         entry::menu_init.addr, start},
    };
    for (const Case& c : cases) {
        SetUp();
        set_ram16(frame_timer, c.timer);
        set_ram8(title_code_menu, c.menu_flag);
        EXPECT_EQ(frame(c.press, c.held), c.next) << c.name;
        EXPECT_EQ(ram8(pad1_press), c.press_after) << c.name;
    }
}

}   // namespace
