// The Corvane binding store's reading and its line-preserving rewrite of settings.ini, the
// binding operations' names, the hotkeys with config.ini, and the controller page's device
// list rules.
#include "cartridge_binds.h"
#include "keyboard_stores.h"
#include "launcher_bindings.h"
#include "launcher_model.h"
#include "launcher_pages.h"
#include "orx_keybinds.h"
#include "orx_padmap.h"
#include "test_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using files_test::read_file;

// Concatenates the parts with no separator, so each part brings its own newlines. The braces let a
// row mix literals, saved strings and the results of helper calls in one expected file.
std::string join(std::initializer_list<std::string> parts) {
    std::string s;
    for (const std::string& p : parts) s.append(p);
    return s;
}
// `text` with the first occurrence of `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // With no match the text comes back unchanged, so a mistyped `from` shows up as a mismatch in
    // the final comparison instead of throwing. A replacement of "" drops a line, which is how
    // rows say that the line already stands elsewhere in the file.
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}
void write_all(const fs::path& p, const std::string& text) {
    files_test::write_file(p, text);
}

// The 24 lines the store writes for player 1 with the defaults, one key changed.
std::string default_lines(int player, const char* changed_key = nullptr, int value = 0) {
    // SDL scancodes, one row per player, in the order of corvane_bind_actions: the four directions
    // first, then A at index 4, B at 5, C at 6 and Start at 7. Index 4 of player 1 is 29, the Z
    // key, which many tests below use as the untouched default.
    static const int keys[2][12] = {{82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42},
                                    {12, 14, 13, 15, 17, 16, 54, 229, 24, 18, 19, 56}};
    // SDL game controller button numbers in the same action order, shared by both players. Index
    // 4, action A, is button 1, which the names test sees as "b".
    static const int buttons[12] = {11, 12, 13, 14, 1, 0, 2, 6, 3, 9, 10, 4};
    std::string s;
    for (int a = 0; a < 12; ++a) {
        // Without a changed key the first test stops the expression, so strcmp never gets a null
        // pointer and every action keeps its default.
        const int v = changed_key && std::strcmp(changed_key, corvane_bind_actions[a]) == 0
                          ? value
                          : keys[player][a];
        s += "key." + std::string(corvane_bind_actions[a]) + " = " + std::to_string(v) + "\n";
    }
    // The pad lines follow the key lines as a second block of 12. The comparisons are byte for
    // byte, so this order is part of what the tests demand of the store.
    for (int a = 0; a < 12; ++a)
        s += "pad." + std::string(corvane_bind_actions[a]) +
             " = button:" + std::to_string(buttons[a]) + "\n";
    return s;
}

// Gives each test a folder of its own and puts the process-wide state of the stores back around
// it. `ini` is just a path at first: no file exists until a test or the store writes one.
struct StoreFixture : ::testing::Test {
    files_test::TempDir tmp;
    // Must stay declared after `tmp`, because members are initialised in declaration order and
    // this one asks `tmp` for its folder.
    fs::path dir = tmp.folder();
    fs::path ini;
    void SetUp() override {
        ini = dir / "settings.ini";
        // The flag is global and outlives a test. Left set, it would let bindings loaded by an
        // earlier test stand in for the ones in this test's file.
        corvane_binds_loaded = 0;
    }
    void TearDown() override {
        // Tests point these globals at string literals or at the c_str() of a local path. Such a
        // path is gone once the test body returns, so the pointers must not reach the next test.
        launcher_bindings_path = nullptr;
        launcher_hotkeys_path = nullptr;
    }
};

// Each row gives a file, changes one key to scancode 20 and compares the whole result. A single
// change also writes the player's other lines that the file lacks, so one edit turns an empty
// section into 24 lines.
TEST_F(StoreFixture, RewriteTable) {
    const std::string host_p1 = "[input.p1]\n"
                                "device = 1        ; 0 none, 1 keyboard, 2 gamepad, 3 both\n"
                                "# my comment\n"
                                "pad_type = 0      ; 0 = 3-button, 1 = 6-button\n"
                                "deadzone = 25\n";
    // `player` is zero-based here, so 0 goes with [input.p1] and 1 with [input.p2]. `after` is a
    // std::string because join builds it, while the other texts are literals.
    struct Row {
        const char* name;
        const char* before;   // null: no file
        int player;
        const char* key;   // action whose key becomes 20
        std::string after;
    };
    // As an example, take the row with key.A = 1 and key.A = 2. A reader ends up with 2, so that
    // line becomes key.A = 20, the first one stays, and the 23 lines still missing are added after
    // it. In the key.Up=12 row the stored value is already 12, so the line keeps its unspaced form
    // although the other lines are written with spaces.
    const Row rows[] = {
        {"comments and host lines stay in place; missing lines follow the last one",
         "[video]\nwindow_scale = 3\n\n[input.p1]\ndevice = 1        ; 0 none, 1 keyboard, 2 "
         "gamepad, 3 both\n# my comment\npad_type = 0      ; 0 = 3-button, 1 = 6-button\n"
         "deadzone = 25\n",
         0, "A", join({"[video]\nwindow_scale = 3\n\n", host_p1, default_lines(0, "A", 20)})},
        {"missing lines go before the blank lines that close the section",
         "[input.p1]\nkey.Up = 82\n\n\n[input.p2]\ndevice = 2\n", 0, "Up",
         join({"[input.p1]\n", default_lines(0, "Up", 20), "\n\n[input.p2]\ndevice = 2\n"})},
        {"an unspaced line that holds its value stays as written; key.Upper stays",
         "[input.p1]\nkey.Upper = 5\nkey.Up=12\n", 0, "C",
         join({"[input.p1]\nkey.Upper = 5\n",
               replaced(default_lines(0, "C", 20), "key.Up = 82\n", "key.Up=12\n")})},
        {"a comment after a value stays, also when the value changes",
         "[input.p1]\nkey.C = 6   ; my C\npad.Left = axis:0:- ; stick: left\n", 0, "C",
         join({"[input.p1]\nkey.C = 20   ; my C\npad.Left = axis:0:- ; stick: left\n",
               replaced(replaced(default_lines(0, "C", 20), "key.C = 20\n", ""),
                        "pad.Left = button:13\n", "")})},
        {"of two lines for one key the last, the one read, is replaced; the others follow it",
         "[input.p1]\nkey.A = 1\nkey.A = 2\n", 0, "A",
         join({"[input.p1]\nkey.A = 1\nkey.A = 20\n",
               replaced(default_lines(0, "A", 20), "key.A = 20\n", "")})},
        {"no file: header and 24 lines, no blank line before", nullptr, 1, "Start",
         join({"[input.p2]\n", default_lines(1, "Start", 20)})},
        {"a last line that is not empty gets one empty line before the new section",
         "[video]\nwindow_scale = 2", 1, "Start",
         join({"[video]\nwindow_scale = 2\n\n[input.p2]\n", default_lines(1, "Start", 20)})},
        {"a header in capitals is not player 1's section", "[INPUT.P1]\nkey.A = 5\n", 0, "A",
         join({"[INPUT.P1]\nkey.A = 5\n\n[input.p1]\n", default_lines(0, "A", 20)})},
        {"keys shorter than the prefix are kept and ignored, the defaults stay",
         "[input.p1]\nab = 1\nx=\n= 5\nkey = 3\n", 0, "A",
         join({"[input.p1]\nab = 1\nx=\n= 5\nkey = 3\n", default_lines(0, "A", 20)})},
        {"CRLF line ends become LF; other sections untouched",
         "[input.p2]\r\nkey.Up = 1\r\n[input.p1]\r\n", 0, "B",
         join({"[input.p2]\nkey.Up = 1\n[input.p1]\n", default_lines(0, "B", 20)})},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one path, so the previous result has to go first; otherwise the row
        // without a file would start from it. Removing a file that is not there is no error.
        fs::remove(ini);
        if (r.before) write_all(ini, r.before);
        corvane_binds_loaded = 0;
        corvane_binds_load(ini.c_str());
        // An unknown action name gives -1. The assertion stops the test there, before a typo in a
        // row could be passed on as an index.
        const int a = corvane_action_index(r.key);
        ASSERT_GE(a, 0);
        ASSERT_TRUE(corvane_binds_set_key(ini.c_str(), r.player, a, 20));
        EXPECT_EQ(read_file(ini), r.after);
    }
}

TEST_F(StoreFixture, ReadingRules) {
    // The section in force decides what a line means. [input.p3] ends player 1's section without
    // opening another known one, so key.Mode = 1 is dropped, while "[input.p2" without its bracket
    // changes nothing and key.Z = 8 still goes to player 1.
    write_all(ini, "key.A = 99\n"   // before any section: ignored
                   "[input.p1]\n"
                   "  key.B =  7  \r\n"
                   "key.C = none\n"
                   "pad.Up = axis:1\n"
                   "pad.Down = axis:3:-\n"
                   "pad.Left = button:5\n"
                   "pad.Right = stick\n"
                   "; key.X = 1\n"
                   "key.Unknown = 3\n"
                   "key.Y = 1\nkey.Y = 2\n"
                   "[input.p2\n"   // no ']': ignored, player 1 stays selected
                   "key.Z = 8\n"
                   "[input.p3]\n"
                   "key.Mode = 1\n"
                   "[INPUT.P2]\n"
                   "key.Up = 1\n");
    corvane_binds_load(ini.c_str());
    const char* p = ini.c_str();
    EXPECT_EQ(corvane_binds_key(p, 0, corvane_action_index("A")), 29);
    // The spaces around the key and the value and the carriage return at the end are stripped
    // before the number is read.
    EXPECT_EQ(corvane_binds_key(p, 0, corvane_action_index("B")), 7);
    // The word "none" reads as 0, the code for no key, and does not fall back to the default 6.
    EXPECT_EQ(corvane_binds_key(p, 0, corvane_action_index("C")), 0);
    EXPECT_EQ(corvane_binds_key(p, 0, corvane_action_index("X")), 4);
    EXPECT_EQ(corvane_binds_key(p, 0, corvane_action_index("Y")), 2) << "the later line wins";
    EXPECT_EQ(corvane_binds_key(p, 0, corvane_action_index("Z")), 8);
    EXPECT_EQ(corvane_binds_key(p, 0, corvane_action_index("Mode")), 42);
    // Section names are matched with their case, so [INPUT.P2] is a foreign section and player 2
    // keeps the default 12. The hotkeys in config.ini follow the opposite rule.
    EXPECT_EQ(corvane_binds_key(p, 1, corvane_action_index("Up")), 12);
    // Expected pad bindings. An axis without a sign counts as positive, so axis:1 gives direction
    // 1; a word that is no known form, such as "stick", unbinds the action; Start has no line in
    // the file and keeps button 6.
    struct Pad {
        const char* action;
        SettingsPadKind kind;
        int index, direction;
    } pads[] = {{"Up", settings_pad_axis, 1, 1},
                {"Down", settings_pad_axis, 3, -1},
                {"Left", settings_pad_button, 5, 0},
                {"Right", settings_pad_none, 0, 0},
                {"Start", settings_pad_button, 6, 0}};
    for (const Pad& e : pads) {
        // The outputs start with values that differ from the expected ones, so a field the getter
        // leaves unwritten fails the check. For Right that means index and direction must be set
        // to 0 although nothing is bound.
        SettingsPadKind k = settings_pad_axis;
        int i = -1, d = -1;
        corvane_binds_pad(p, 0, corvane_action_index(e.action), &k, &i, &d);
        EXPECT_EQ(k, e.kind) << e.action;
        EXPECT_EQ(i, e.index) << e.action;
        EXPECT_EQ(d, e.direction) << e.action;
    }
    // Player index 2 is one past the end. The getter still has to report "none" over the preset
    // axis kind, and it has to accept null for outputs the caller does not want.
    SettingsPadKind k = settings_pad_axis;
    corvane_binds_pad(p, 2, 0, &k, nullptr, nullptr);
    EXPECT_EQ(k, settings_pad_none);
    // There are 12 actions, 0 to 11, so 12 is the first bad index and reads as no key. Action
    // names are case-sensitive, hence -1 for "up" just below.
    EXPECT_EQ(corvane_binds_key(p, 0, 12), 0);
    EXPECT_EQ(corvane_action_index("up"), -1);
    // Out of range: nothing changes and nothing is written.
    const std::string before = read_file(ini);
    EXPECT_FALSE(corvane_binds_set_key(p, 2, 0, 5));
    EXPECT_FALSE(corvane_binds_set_key(p, 0, 12, 5));
    EXPECT_FALSE(corvane_binds_set_pad(p, -1, 0, settings_pad_button, 1, 0));
    EXPECT_EQ(read_file(ini), before);
}

// Starts with no settings.ini, so the first call also creates it. The directions passed in are
// deliberately not plain signs: -7 must be written as "-" and 0 as "+", and a binding of kind none
// drops its index and direction.
TEST_F(StoreFixture, PadValuesWrittenAndReadBack) {
    const char* p = ini.c_str();
    ASSERT_TRUE(corvane_binds_set_pad(p, 0, corvane_action_index("A"), settings_pad_axis, 4, -7));
    ASSERT_TRUE(corvane_binds_set_pad(p, 0, corvane_action_index("B"), settings_pad_axis, 5, 0));
    ASSERT_TRUE(corvane_binds_set_pad(p, 0, corvane_action_index("C"), settings_pad_none, 3, 1));
    const std::string text = read_file(ini);
    EXPECT_NE(text.find("pad.A = axis:4:-\n"), std::string::npos);
    EXPECT_NE(text.find("pad.B = axis:5:+\n"), std::string::npos);
    EXPECT_NE(text.find("pad.C = none\n"), std::string::npos);
    // Forgets what is held in memory, so the values checked next have to come from the file.
    corvane_binds_loaded = 0;
    SettingsPadKind k;
    int i, d;
    corvane_binds_pad(p, 0, corvane_action_index("A"), &k, &i, &d);
    // Packs kind, index and direction into one number to check them together: index 4 gives 40 and
    // direction -1 takes 1 off. The -7 that was stored therefore reads back as -1, since the file
    // keeps the sign alone.
    EXPECT_EQ(k * 100 + i * 10 + d, settings_pad_axis * 100 + 40 - 1);
    // The reset has to reach the file too, which is why the flag is cleared again before reading.
    // Action A returns to its default, button 1.
    ASSERT_TRUE(corvane_binds_reset_player(p, 0));
    corvane_binds_loaded = 0;
    corvane_binds_pad(p, 0, corvane_action_index("A"), &k, &i, &d);
    EXPECT_EQ(k, settings_pad_button);
    EXPECT_EQ(i, 1);
}

// A write that fails leaves the file and the store as they were, and says so.
TEST_F(StoreFixture, FailedWriteIsReportedAndNotKept) {
    const char* unwritable = "/proc/version";   // readable; nothing can be created beside it
    const std::string before = read_file(unwritable);
    corvane_binds_loaded = 0;
    char error[600] = "";
    EXPECT_FALSE(corvane_binds_set_key(unwritable, 0, 4, 20, error, sizeof error));
    // The message must name the file, because the launcher shows this text to the user, as the
    // second half of the test checks through binding_status.
    EXPECT_NE(std::string(error).find("/proc/version"), std::string::npos) << error;
    EXPECT_EQ(corvane_binds_key(unwritable, 0, 4), 29) << "the store keeps the old key";
    EXPECT_EQ(read_file(unwritable), before);

    // Through the operation the model keeps the old name and shows the reason.
    auto m = std::make_unique<LauncherModel>();
    LauncherGameDesc desc{};
    desc.system_name = "TAVO CORVANE";
    desc.system_id = "corvane";
    model_init(m.get(), nullptr, &desc, nullptr);
    bindings_load(m.get(), nullptr, unwritable);
    // The operations count players from 1, while the store functions and the model's arrays count
    // from 0. Player 1 here is therefore key_names[0], and action 4 is A with its default key Z.
    binding_set_key(m.get(), 1, 4, 20);
    EXPECT_STREQ(m->key_names[0][4], "Z");
    EXPECT_NE(std::string(m->binding_status).find("/proc/version"), std::string::npos);
    // Resetting also writes the file, so it fails the same way and has to return false.
    EXPECT_FALSE(binding_reset_player(m.get(), 1));
}

TEST_F(StoreFixture, OperationsAndNames) {
    auto m = std::make_unique<LauncherModel>();
    LauncherGameDesc desc{};
    desc.system_name = "TAVO CORVANE";
    desc.system_id = "corvane";
    model_init(m.get(), nullptr, &desc, nullptr);
    // Two lines for player 2 and no section for player 1: the names below mix defaults with values
    // from the file.
    write_all(ini, "[input.p2]\nkey.Start = 4\npad.Up = axis:1:-\n");
    bindings_load(m.get(), nullptr, ini.c_str());
    EXPECT_STREQ(m->key_names[0][0], "Up");
    EXPECT_STREQ(m->key_names[1][7], "A");
    EXPECT_STREQ(m->pad_names[0][4], "b");
    // Axis 1 in the negative direction: the label is SDL's axis name followed by the sign.
    EXPECT_STREQ(m->pad_names[1][0], "lefty-");
    binding_set_key(m.get(), 1, 4, 20);
    EXPECT_STREQ(m->key_names[0][4], "Q");
    // Changing one key of player 1 created the missing section with the full set of lines, so it
    // opens with the default key.Up = 82 and not with the changed key.A.
    EXPECT_NE(read_file(ini).find("[input.p1]\nkey.Up = 82\n"), std::string::npos);
    // Player 2, action B, axis 2 in the positive direction. The name in the model must follow at
    // once, without a reload.
    binding_set_pad(m.get(), 2, 5, settings_pad_axis, 2, 1);
    EXPECT_STREQ(m->pad_names[1][5], "rightx+");
    // Player 3 and action 12 are outside the store: nothing changes.
    const std::string before = read_file(ini);
    binding_set_key(m.get(), 3, 0, 5);
    binding_set_key(m.get(), 1, 12, 5);
    EXPECT_EQ(read_file(ini), before);
    EXPECT_TRUE(binding_reset_player(m.get(), 1));
    EXPECT_STREQ(m->key_names[0][4], "Z");

    // Key codes go beyond SDL's scancodes. Zero and negative codes are unbound, while 515 is 512
    // plus 3 and so names the third mouse button.
    EXPECT_STREQ(key_display_name(0), "(unbound)");
    EXPECT_STREQ(key_display_name(515), "Mouse3");
    EXPECT_STREQ(key_display_name(-4), "(unbound)");
    EXPECT_STREQ(key_display_name(40), "Return");
    EXPECT_STREQ(key_display_name(100), "Scancode 100") << "bound, though SDL names it not";
    char label[32];
    pad_binding_label(static_cast<SettingsPadKind>(3), 0, 0, label, sizeof label);   // no such kind
    EXPECT_STREQ(label, "(unbound)");
    pad_binding_label(settings_pad_button, 99, 0, label, sizeof label);
    EXPECT_STREQ(label, "(unbound)");
    // A size of 4 leaves room for three characters and the terminator, so "start" is cut to "sta"
    // and never runs past the given size.
    pad_binding_label(settings_pad_button, 6, 0, label, 4);
    EXPECT_STREQ(label, "sta");
    // One integer holds any pad binding here. Codes 100 and 101 are the negative and positive
    // direction of axis 0, while 1 stands for button 0, "a". That shift by one keeps 0 free to
    // mean unbound.
    pad_code_label(101, label, sizeof label);
    EXPECT_STREQ(label, "leftx+");
    pad_code_label(100, label, sizeof label);
    EXPECT_STREQ(label, "leftx-");
    pad_code_label(0, label, sizeof label);
    EXPECT_STREQ(label, "(unbound)");
    pad_code_label(1, label, sizeof label);
    EXPECT_STREQ(label, "a");

    // input.ini is looked for in the folder of the bindings file. A bare file name or a null path
    // has no folder, and the result is then the plain name, relative to the working directory.
    launcher_bindings_path = "cfg/keybinds.ini";
    EXPECT_STREQ(input_ini_path(), "cfg/input.ini");
    launcher_bindings_path = "keybinds.ini";
    EXPECT_STREQ(input_ini_path(), "input.ini");
    launcher_bindings_path = nullptr;
    EXPECT_STREQ(input_ini_path(), "input.ini");
    EXPECT_FALSE(profile_is_handheld(m.get()));
    EXPECT_FALSE(profile_is_handheld(nullptr));
}

// A key's button reads as its key file writes it: SDL's name where that name is the key's
// own, "Scancode <n>" where SDL leaves the key unnamed (100, beside left Shift) or names it
// as another key (158, a second Return, would read "Return"). Every button that names a
// key: the key files' bindings, the settings block's and the assist actions', and the
// 64-bit family's input.cfg cells.
TEST(KeyButtons, AKeyIsNamedAsItsFileWritesIt) {
    // Expected names per SDL scancode. Each code goes through three label functions that serve
    // different pages, and they must agree, or one key would read differently from page to page.
    struct Case {
        int code;
        const char* name;
    } cases[] = {{40, "Return"},
                 {4, "A"},
                 {225, "Left Shift"},
                 {100, "Scancode 100"},
                 {158, "Scancode 158"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(key_display_name(c.code), c.name);
        char label[48];
        scancode_label(c.code, label, sizeof label);
        EXPECT_STREQ(label, c.name);
        q64_binding_label(inputcfg_key, c.code, label, sizeof label);
        EXPECT_STREQ(label, c.name);
    }
    // No key: the buttons say so, each in its own words.
    char label[48];
    scancode_label(0, label, sizeof label);
    EXPECT_STREQ(label, "(unbound)");
    // The same code 515 gives two answers: unbound in scancode_label, a mouse button in
    // key_display_name.
    scancode_label(515, label, sizeof label);
    EXPECT_STREQ(label, "(unbound)") << "the settings block binds no mouse button";
    EXPECT_STREQ(key_display_name(515), "Mouse3");
    // Mouse buttons are numbered from 1, so 512 plus 0 names none and counts as unbound.
    EXPECT_STREQ(key_display_name(512), "(unbound)");
}

// ---- Hotkeys -----------------------------------------------------------------------------

TEST_F(StoreFixture, IniSetTable) {
    // The expected text is again the whole file. Section and key names match without regard to
    // case, but the key is written as the caller spelled it: asking for "reset" turns "Reset = R"
    // into "reset = Ctrl+R". A null value leaves an empty entry, "Reset = ".
    struct Row {
        const char* name;
        const char* before;   // null: no file
        const char* key;
        const char* value;
        const char* after;
    } rows[] = {
        {"a new file holds the header and the line", nullptr, "Reset", "Ctrl+R",
         "[KeyMap]\nReset = Ctrl+R\n"},
        {"a commented entry becomes the active one", "[KeyMap]\n#Turbo = Tab\nReset = R\n", "Turbo",
         "F9", "[KeyMap]\nTurbo = F9\nReset = R\n"},
        {"a lower-case header is the section", "[keymap]\nturbo = Tab\n", "Turbo", "F9",
         "[keymap]\nTurbo = F9\n"},
        {"PauseDimmed is not taken for Pause", "[KeyMap]\nPauseDimmed = P\n\n[Other]\nx = 1\n",
         "Pause", "Shift+P", "[KeyMap]\nPauseDimmed = P\nPause = Shift+P\n\n[Other]\nx = 1\n"},
        {"a file ending in a line without the section", "[Other]\nx = 1", "Reset", "Ctrl+R",
         "[Other]\nx = 1\n\n[KeyMap]\nReset = Ctrl+R\n"},
        {"an empty section gets the line after its header", "[KeyMap]\n\n\n[Other]\n", "Reset",
         nullptr, "[KeyMap]\nReset = \n\n\n[Other]\n"},
        {"CRLF lines", "[KeyMap]\r\nReset = R\r\n", "reset", "Ctrl+R",
         "[KeyMap]\nreset = Ctrl+R\n"},
    };
    const fs::path cfg = dir / "config.ini";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove(cfg);
        if (r.before) write_all(cfg, r.before);
        // A new entry goes after the last line in use of its section. In the Pause row that is
        // directly below PauseDimmed, ahead of the blank line that separates [Other].
        ASSERT_TRUE(ini_set(cfg.c_str(), "KeyMap", r.key, r.value));
        EXPECT_EQ(read_file(cfg), r.after);
    }
    char error[600] = "";
    EXPECT_FALSE(ini_set("/proc/version", "KeyMap", "Reset", "R", error, sizeof error));
    EXPECT_NE(std::string(error).find("/proc/version"), std::string::npos);
    // The first name comes with a length, so a piece of a line can be compared without copying it.
    // The whole length has to match: "KeyMapX" with 7 characters is not "KeyMap".
    EXPECT_TRUE(ini_name_equal("KEYMAP", 6, "KeyMap"));
    EXPECT_FALSE(ini_name_equal("KeyMapX", 7, "KeyMap"));
}

TEST_F(StoreFixture, HotkeysLoadAndSet) {
    auto m = std::make_unique<LauncherModel>();
    LauncherGameDesc desc{};
    desc.system_id = "corvane";
    desc.system_name = "TAVO CORVANE";
    model_init(m.get(), nullptr, &desc, nullptr);
    const fs::path cfg = dir / "config.ini";
    // Reset stands in two sections, and the one under [Video] must not count. The indent, the
    // padding after the equals sign and the trailing comment are there to be stripped from the
    // value.
    write_all(cfg, "[Video]\nReset = X\n[keymap]\n  Reset =   Ctrl+R    # restart\n"
                   "# Pause = Q\nTurbo =\nunknown = 1\nFullscreen = F11\nfullscreen = F12\n");
    launcher_hotkeys_path = cfg.c_str();
    hotkeys_load(m.get());
    EXPECT_STREQ(m->hotkey_names[1], "Ctrl+R");
    EXPECT_STREQ(m->hotkey_names[2], "Shift+P") << "a commented line is not read";
    EXPECT_STREQ(m->hotkey_names[4], "") << "an empty value clears it";
    EXPECT_STREQ(m->hotkey_names[0], "F12") << "the later line wins";
    // The file has no line for this hotkey, so its default stays. A missing line differs from
    // "Turbo =", which is present and empty and therefore clears the hotkey.
    EXPECT_STREQ(m->hotkey_names[7], "Keypad +");

    // The left and right variants of a modifier give the same text, and the order is fixed as
    // Ctrl, Alt, Shift, whichever order the flags come in.
    hotkey_set(m.get(), 4, SDLK_a, KMOD_LSHIFT | KMOD_RCTRL);
    EXPECT_STREQ(m->hotkey_names[4], "Ctrl+Shift+A");
    EXPECT_NE(read_file(cfg).find("Turbo = Ctrl+Shift+A\n"), std::string::npos);
    // The code carries SDL's scancode bit with a number far past the last scancode, so SDL has no
    // name for it. With no text to store, the hotkey ends up cleared rather than half written.
    hotkey_set(m.get(), 1, 0x40000FFF, KMOD_LCTRL);   // a key code without a name
    EXPECT_STREQ(m->hotkey_names[1], "(unbound)");
    // The search starts at a newline, so it also shows that the rewritten line has lost its
    // two-space indent while the note behind the value was kept.
    EXPECT_NE(read_file(cfg).find("\nReset =    # restart\n"), std::string::npos)
        << "cleared, with the user's comment";
    // The longest texts the capture makes are shown whole, after the next start too.
    hotkey_set(m.get(), 2, SDLK_KP_HEXADECIMAL, KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT);
    EXPECT_STREQ(m->hotkey_names[2], "Ctrl+Alt+Shift+Keypad Hexadecimal");
    // Reading the file again shows that neither the writer nor the reader cuts the long text; the
    // check above covers the copy in memory.
    hotkeys_load(m.get());
    EXPECT_STREQ(m->hotkey_names[2], "Ctrl+Alt+Shift+Keypad Hexadecimal");
    hotkey_set(m.get(), 0, SDLK_RETURN, KMOD_LALT);
    EXPECT_STREQ(m->hotkey_names[0], "Alt+Return");
    const std::string before = read_file(cfg);
    // Index 14 lies outside the hotkeys and must be ignored. Comparing the file shows that no
    // stray entry was written.
    hotkey_set(m.get(), 14, SDLK_a, 0);
    EXPECT_EQ(read_file(cfg), before);
    // A failed write keeps the old text and says why.
    launcher_hotkeys_path = "/proc/version";
    hotkey_set(m.get(), 0, SDLK_F5, 0);
    EXPECT_STREQ(m->hotkey_names[0], "Alt+Return");
    EXPECT_NE(std::string(m->hotkey_status).find("/proc/version"), std::string::npos);
    launcher_hotkeys_path = nullptr;
}

// Every key the capture can take, with and without modifiers, comes back from config.ini as
// the text the capture made of it: the keys of every scancode and every printable character
// a layout can give ('#', "Keypad #" and "Shift+#" among them). Through the file over two
// starts for the keys whose names hold a '#', over a line whose note the user wrote glued
// to its value ("Tab#fast"); the line rule for all of them.
TEST_F(StoreFixture, EveryCapturedHotkeyReadsBackAsItself) {
    auto m = std::make_unique<LauncherModel>();
    LauncherGameDesc desc{};
    desc.system_id = "corvane";
    desc.system_name = "TAVO CORVANE";
    model_init(m.get(), nullptr, &desc, nullptr);
    const fs::path cfg = dir / "config.ini";
    launcher_hotkeys_path = cfg.c_str();
    // The two lines cover both kinds of note: one set apart by blanks, which must survive
    // untouched, and one glued to the value, which the first change of Turbo has to separate from
    // it.
    write_all(cfg, "[KeyMap]\nReset = Ctrl+R   # restart\nTurbo = Tab#fast\n");
    // In each of these texts the '#' belongs to the key's name, while the same sign also starts a
    // comment in the file. Reading them back shows whether the line rule tells the two apart.
    const struct {
        SDL_Keycode key;
        int mods;
        const char* text;
    } files[] = {{'#', 0, "#"},
                 {'#', KMOD_LSHIFT, "Shift+#"},
                 {SDLK_KP_HASH, 0, "Keypad #"},
                 {SDLK_KP_HASH, KMOD_RCTRL | KMOD_LALT, "Ctrl+Alt+Keypad #"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.text);
        hotkey_set(m.get(), 4, f.key, f.mods);   // Turbo
        EXPECT_STREQ(m->hotkey_names[4], f.text);
        hotkeys_load(m.get());   // the next start
        EXPECT_STREQ(m->hotkey_names[4], f.text);
        // Changing another entry rewrites the file, and Turbo's line has to come through that
        // unharmed. An error in splitting value from comment would show here even if the first
        // reload was right.
        hotkey_set(m.get(), 0, SDLK_F5, 0);   // another hotkey, then the start after
        hotkeys_load(m.get());
        EXPECT_STREQ(m->hotkey_names[4], f.text);
        EXPECT_STREQ(m->hotkey_names[1], "Ctrl+R") << "a comment after a value still is one";
    }
    EXPECT_NE(read_file(cfg).find("Reset = Ctrl+R   # restart\n"), std::string::npos);
    // After the last case the value itself ends in '#', and the user's note follows behind a
    // blank. That blank keeps "Keypad #" whole and leaves "#fast" as the comment.
    EXPECT_NE(read_file(cfg).find("Turbo = Ctrl+Alt+Keypad # #fast\n"), std::string::npos)
        << read_file(cfg);

    std::vector<SDL_Keycode> keys;
    // Scancode 0 means unknown, so the loop starts at 1. Where the current layout gives a scancode
    // no key, its key code is built from the scancode itself, the form SDL uses for keys without a
    // character.
    for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
        const SDL_Keycode k = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(s));
        keys.push_back(k ? k : SDL_SCANCODE_TO_KEYCODE(s));
    }
    // Adds the ASCII characters directly, since the layout on the test machine yields some of them
    // only with Shift and the scancode loop would miss them.
    for (int c = '!'; c <= '~'; ++c) keys.push_back(c);
    int checked = 0;
    for (const SDL_Keycode key : keys) {
        const char* name = SDL_GetKeyName(key);
        // A key without a name gives no text to store, so there is nothing to read back.
        if (!name || !name[0]) continue;
        for (const char* prefix : {"", "Shift+", "Ctrl+Alt+Shift+"}) {
            const std::string text = std::string(prefix) + name;
            // Parses the line in memory, without a file: this covers the splitting rule for
            // hundreds of keys, while the four cases above go through the disk.
            const std::string line = "Turbo = " + text;   // as ini_set writes it
            const IniLine l = ini_line_parse(line, ini_syntax_keymap);
            EXPECT_EQ(l.value, text);
            ++checked;
        }
    }
    // Keeps the test from passing on an almost empty list. With three prefixes per key, more than
    // 600 checks means at least 201 named keys.
    EXPECT_GT(checked, 600);
}

// Runs `f` in a child process: true when the child ended within `seconds`; one still
// running then is killed, so a reader that blocks or spins fails the test instead of
// hanging it.
bool ends_promptly(const std::function<void()>& f, int seconds = 10) {
    // Empties the output buffers before the fork, so the child does not inherit pending text that
    // would then be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        f();
        // Leaves without running exit handlers or flushing. The child must not return into the
        // test either, where it would go on as a second test run and clean up the shared temporary
        // folder.
        _exit(0);
    }
    // Polls every 10 ms, a hundred times per second of the limit: the default of 10 seconds makes
    // 1000 rounds. A child that finishes early is noticed within one round.
    for (int waited = 0; waited < seconds * 100; ++waited) {
        int status = 0;
        // True needs a normal exit. A child that crashed has ended by a signal, so it also counts
        // as a failure.
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status);
        usleep(10000);
    }
    // SIGKILL cannot be caught or ignored, so the wait that follows ends soon; it collects the
    // child so that no zombie is left.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

// Builds a fresh model in the caller's pointer, replacing the one there, and returns a plain
// pointer so the call can stand inside hotkeys_load(...). Ownership stays with `m`. A new model
// stands for a new start of the launcher, as it holds no names from the run before.
LauncherModel* corvane_model(std::unique_ptr<LauncherModel>& m) {
    m = std::make_unique<LauncherModel>();
    LauncherGameDesc desc{};
    desc.system_id = "corvane";
    desc.system_name = "TAVO CORVANE";
    model_init(m.get(), nullptr, &desc, nullptr);
    return m.get();
}

// A key named more than once: the change must be what the next start reads, and the user's
// other lines stay. settings.ini holds key.A of player 1 and config.ini the Turbo hotkey; in
// each layout the last line, here "= 6" and "= F2", is the one a reader takes.
TEST_F(StoreFixture, AChangeSurvivesARestartWhateverTheLayout) {
    // The two files of a layout need not have the same line order. In the row with "[oops",
    // settings.ini ignores that header and its last line, 6, counts, while in config.ini the
    // header ends [KeyMap], so F2 above it counts and F1 below it does not.
    const struct {
        const char* name;
        const char* settings;
        const char* config;
    } layouts[] = {
        {"twice in one section", "[input.p1]\nkey.A = 5\n# mine\nkey.A = 6\n",
         "[KeyMap]\nTurbo = F1\n# mine\nTurbo = F2\n"},
        {"a second section of the same name",
         "[input.p1]\nkey.A = 5\n\n[video]\nwindow_scale = 3\n[input.p1]\n# mine\nkey.A = 6\n",
         "[KeyMap]\nTurbo = F1\n\n[Video]\nTurbo = F9\n[keymap]\n# mine\nTurbo = F2\n"},
        // In config.ini "[oops" opens a section of that name, for the reader as for the writer.
        {"after a header without ']'", "[input.p1]\nkey.A = 5\n[oops\n# mine\nkey.A = 6\n",
         "[KeyMap]\nTurbo = F2\n[oops\n# mine\nTurbo = F1\n"},
        {"after a commented-out entry", "[input.p1]\n;key.A = 5\n# mine\nkey.A = 6\n",
         "[KeyMap]\n# Turbo = F1\n# mine\nTurbo = F2\n"},
    };
    const fs::path cfg = dir / "config.ini";
    // Every line of `before` but the one read is still in `after`.
    auto others_stay = [](const std::string& before, const std::string& after,
                          const std::string& read) {
        std::stringstream lines(before);
        for (std::string line; std::getline(lines, line);) {
            // The line that was read is the one allowed to change. Each other line must still
            // occur with its newline, though this check does not look at the order.
            if (line == read) continue;
            EXPECT_NE(after.find(line + "\n"), std::string::npos) << line;
        }
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        write_all(ini, l.settings);
        corvane_binds_load(ini.c_str());
        // Confirms which of the duplicate lines the reader takes before it is changed. If this
        // failed, the later checks would say nothing about the rewrite.
        ASSERT_EQ(corvane_binds_key(ini.c_str(), 0, 4), 6);
        ASSERT_TRUE(corvane_binds_set_key(ini.c_str(), 0, 4, 20));
        corvane_binds_load(ini.c_str());   // the next start
        EXPECT_EQ(corvane_binds_key(ini.c_str(), 0, 4), 20);
        others_stay(l.settings, read_file(ini), "key.A = 6");

        write_all(cfg, l.config);
        launcher_hotkeys_path = cfg.c_str();
        std::unique_ptr<LauncherModel> m;
        hotkeys_load(corvane_model(m));
        ASSERT_STREQ(m->hotkey_names[4], "F2");
        hotkey_set(m.get(), 4, SDLK_a, 0);
        // A second model shows what the file says. The first one already holds "A" from
        // hotkey_set, whichever line was written.
        std::unique_ptr<LauncherModel> next;
        hotkeys_load(corvane_model(next));
        EXPECT_STREQ(next->hotkey_names[4], "A");
        others_stay(l.config, read_file(cfg), "Turbo = F2");
    }
}

// settings.ini and config.ini as a FIFO or a link to /dev/zero: both stores return at once
// with their defaults, and neither replaces the special file.
TEST_F(StoreFixture, SpecialFilesAreRefusedPromptly) {
    // The two files hold up a plain reader in different ways: opening a FIFO for reading waits for
    // a writer, and /dev/zero delivers bytes without end and without a newline.
    const fs::path fifo = dir / "fifo.ini", zero = dir / "zero.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", zero);
    std::unique_ptr<LauncherModel> m;
    for (const fs::path& path : {fifo, zero}) {
        SCOPED_TRACE(path);
        const char* p = path.c_str();
        // Runs in a child process first, so its changes to the globals are lost to the test. That
        // is why the load is repeated further down before any value is checked.
        const auto bindings = [p] {
            corvane_binds_loaded = 0;
            corvane_binds_load(p);
            corvane_binds_set_key(p, 0, 4, 20);
        };
        const auto hotkeys = [&m, p] {
            launcher_hotkeys_path = p;
            hotkeys_load(corvane_model(m));
            hotkey_set(m.get(), 1, SDLK_a, 0);
        };
        // These have to be assertions: past this point the same calls run in the test's own
        // process, where a blocked read would hang the whole run.
        ASSERT_TRUE(ends_promptly(bindings)) << "the binding store blocked or spun";
        ASSERT_TRUE(ends_promptly(hotkeys)) << "the hotkeys blocked or spun";
        corvane_binds_loaded = 0;
        corvane_binds_load(p);
        EXPECT_EQ(corvane_binds_key(p, 0, 4), 29);
        char error[900] = "";
        EXPECT_FALSE(corvane_binds_set_key(p, 0, 4, 20, error, sizeof error));
        EXPECT_NE(std::string(error).find(path.string() + " is not a regular file"),
                  std::string::npos)
            << error;
        launcher_hotkeys_path = p;
        hotkeys_load(corvane_model(m));
        EXPECT_STREQ(m->hotkey_names[1], "Ctrl+R");
        hotkey_set(m.get(), 1, SDLK_a, 0);
        // The refused change leaves the name as it was, here the default. The model must not show
        // a hotkey that the next start would not have.
        EXPECT_STREQ(m->hotkey_names[1], "Ctrl+R");
        EXPECT_NE(std::string(m->hotkey_status).find("is not a regular file"), std::string::npos);
    }
    // Looks at the files themselves after the refused writes: the FIFO is still one, and the link
    // still points to the device instead of having become a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(fs::read_symlink(zero), "/dev/zero");
}

// A file that exists but cannot be read whole (cannot be opened; a read error part way) is
// reported and left as it is, not replaced by the store's few lines.
TEST_F(StoreFixture, UnreadableFilesAreNotReplaced) {
    // loop.ini is a link to itself, so opening it fails. /proc/self/mem opens, but reading from
    // its start fails, because nothing is mapped at address 0. Together they cover a failed open
    // and a failed read.
    const fs::path loop = dir / "loop.ini", mem = dir / "mem.ini";
    fs::create_symlink("loop.ini", loop);
    fs::create_symlink("/proc/self/mem", mem);
    for (const fs::path& path : {loop, mem}) {
        SCOPED_TRACE(path);
        corvane_binds_loaded = 0;
        char error[900] = "";
        EXPECT_FALSE(corvane_binds_set_key(path.c_str(), 0, 4, 20, error, sizeof error));
        EXPECT_NE(std::string(error).find(path.string() + " cannot be read"), std::string::npos)
            << error;
        EXPECT_NE(std::string(error).find("not rewritten"), std::string::npos) << error;
        EXPECT_EQ(corvane_binds_key(path.c_str(), 0, 4), 29) << "the store keeps the old key";
        // Empties the buffer, so the message checked next has to come from ini_set and cannot be
        // left over from the call above.
        error[0] = '\0';
        EXPECT_FALSE(ini_set(path.c_str(), "KeyMap", "Reset", "Ctrl+T", error, sizeof error));
        EXPECT_NE(std::string(error).find("not rewritten"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_symlink(path));
    }
    EXPECT_EQ(fs::read_symlink(mem), "/proc/self/mem");
}

// Lines of 511 bytes and more pass through a rewrite whole: no blank line grows after them,
// and the tail of a long comment is never read or written as a binding.
TEST_F(StoreFixture, LongLinesStayWhole) {
    // "# " and 509 letters make exactly 511 bytes, so a reader taking lines in pieces of 511 would
    // find "key.A = 5" at the start of the next piece and bind it.
    const std::string comment = "# " + std::string(509, 'x') + "key.A = 5";
    // Also 511 bytes, this time with nothing after them. A reader with that piece size would meet
    // the newline alone and take it for an empty line.
    const std::string exact = "#" + std::string(510, 'y');
    const std::string before = "[input.p1]\n" + comment + "\n" + exact + "\nkey.B = 3\n";
    write_all(ini, before);
    corvane_binds_load(ini.c_str());
    EXPECT_EQ(corvane_binds_key(ini.c_str(), 0, 4), 29) << "the comment's tail was read";
    // Two rewrites in a row, because damage such as an added blank line would grow with each pass.
    // The second value, 21, also shows that the first change was replaced and not repeated.
    ASSERT_TRUE(corvane_binds_set_key(ini.c_str(), 0, 5, 20));
    ASSERT_TRUE(corvane_binds_set_key(ini.c_str(), 0, 5, 21));
    EXPECT_EQ(read_file(ini), join({"[input.p1]\n", comment, "\n", exact, "\nkey.B = 21\n",
                                    replaced(default_lines(0), "key.B = 27\n", "")}));
}

// A number that does not fit into 32 bits is refused; the binding keeps its default.
TEST_F(StoreFixture, OutOfRangeNumbersAreRefused) {
    // The number for key.A would shrink to 1215752191 if cut to 32 bits, and 4294967296, which is
    // 2 to the power 32, to 0. key.C holds that first remainder on purpose: written out it fits,
    // so it must be accepted, and the "x" behind the digits is ignored.
    write_all(ini, "[input.p1]\nkey.A = 99999999999\npad.B = button:4294967296\n"
                   "key.C = 1215752191x\n");
    corvane_binds_load(ini.c_str());
    EXPECT_EQ(corvane_binds_key(ini.c_str(), 0, 4), 29);
    SettingsPadKind kind = settings_pad_none;
    int index = 0, direction = 0;
    corvane_binds_pad(ini.c_str(), 0, 5, &kind, &index, &direction);
    EXPECT_EQ(kind, settings_pad_button);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(corvane_binds_key(ini.c_str(), 0, 6), 1215752191) << "in range: read as written";
}

// The other families' stores: a FIFO or an unreadable link where their file belongs is
// neither waited on nor replaced.
TEST_F(StoreFixture, OtherStoresLeaveSpecialFilesAlone) {
    const fs::path file = dir / "keybinds.ini";
    // Each row pairs a loader with the kind of obstacle put at its path. The lambdas give loaders
    // of different modules one common signature.
    const struct {
        const char* name;
        bool fifo;   // else a link to /proc/self/mem (opens, cannot be read)
        std::function<void(const char*)> load;
    } rows[] = {
        {"8-bit key file", true, [](const char* p) { kvs_keybinds_load(p); }},
        {"8-bit key file, read error", false, [](const char* p) { kvs_keybinds_load(p); }},
        {"disc-family key file", true, [](const char* p) { orx_keybinds_load(p); }},
        {"disc-family key file, read error", false, [](const char* p) { orx_keybinds_load(p); }},
        {"disc-family pad database, read error", false,
         [](const char* p) { orx_padmap_reload(p); }},
        {"64-bit input.cfg", true, [](const char* p) { q64_inputcfg_load(p); }},
        {"handheld preferences", true, [](const char* p) { prefs_keyboard_load(p); }},
        {"generic key file", true, [](const char* p) { keybinds_ini_load(p); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one path, so the FIFO or link of the row before is removed first. For a
        // link this takes away the link itself, not what it points to.
        fs::remove(file);
        if (r.fifo)
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        else
            fs::create_symlink("/proc/self/mem", file);
        const char* p = file.c_str();
        // The child shows that the loader returns before it is called in this process, where
        // blocking could not be interrupted.
        ASSERT_TRUE(ends_promptly([&] { r.load(p); })) << "the store blocked";
        r.load(p);
        if (r.fifo)
            EXPECT_TRUE(fs::is_fifo(file));
        else
            EXPECT_EQ(fs::read_symlink(file), "/proc/self/mem");
    }
}

// ---- Device list -------------------------------------------------------------------------

TEST(DeviceList, Rules) {
    DeviceList list{};
    // The generic name "Gamepad" and an empty name are both shown as "Controller", but "Gamepad
    // Pro" is kept, so the whole name is compared and not its beginning.
    EXPECT_TRUE(device_list_add(&list, "g1", "Gamepad", 1, true));
    EXPECT_TRUE(device_list_add(&list, "g2", "Gamepad Pro", 2, true));
    EXPECT_TRUE(device_list_add(&list, "g3", "", 3, false));
    // The GUID alone decides what counts as the same device: a different name and number do not
    // make a second entry.
    EXPECT_FALSE(device_list_add(&list, "g1", "Other", 4, true)) << "no GUID twice";
    ASSERT_EQ(list.count, 3);
    EXPECT_STREQ(list.entries[0].name, "Controller");
    EXPECT_STREQ(list.entries[1].name, "Gamepad Pro");
    EXPECT_STREQ(list.entries[2].name, "Controller");
    // Fills the list from its 3 entries up to the limit, so that the next device, though its GUID
    // is new, has to be refused for lack of room.
    for (int i = 3; i < device_list_max; ++i) {
        char guid[16];
        std::snprintf(guid, sizeof guid, "x%d", i);
        EXPECT_TRUE(device_list_add(&list, guid, "P", i, true));
    }
    EXPECT_FALSE(device_list_add(&list, "full", "P", 99, true));
    // The first number is the width available and the second the width of a column: 300 by 400
    // would give none but is raised to 1, 1000 by 400 gives 2, and 5000 by 400 would give 12 but
    // is held at 4.
    EXPECT_EQ(binding_columns(300, 400), 1);
    EXPECT_EQ(binding_columns(1000, 400), 2);
    EXPECT_EQ(binding_columns(5000, 400), 4);
}

TEST(DeviceList, ComboEntries) {
    auto m = std::make_unique<LauncherModel>();
    LauncherGameDesc desc{};
    desc.system_id = "corvane";
    desc.system_name = "TAVO CORVANE";
    desc.players = 2;
    desc.pad_types_enabled = 1;
    desc.pad_types_from_profile = 1;
    model_init(m.get(), nullptr, &desc, nullptr);
    LauncherPad pads[3] = {};
    std::snprintf(pads[0].name, sizeof pads[0].name, "Gamepad");
    std::snprintf(pads[0].guid, sizeof pads[0].guid, "0300aa");
    pads[0].instance_id = 7;
    std::snprintf(pads[1].name, sizeof pads[1].name, "Arcade Stick");
    std::snprintf(pads[1].guid, sizeof pads[1].guid, "0300bb");
    pads[1].instance_id = 8;
    // Same GUID and instance as the entry before, so three pads have to give two lines in the
    // list.
    pads[2] = pads[1];   // the same controller seen twice
    // Player index 0 takes the controller with instance 7. What the two players may choose below
    // depends on this one assignment.
    model_assign_device(m.get(), 0, source_kind_device, 7, "Gamepad", "0300aa");
    // Leaves room for a full device list and three lines besides, as "None" and "Keyboard" come
    // before the controllers.
    SourceEntry e[3 + device_list_max];
    // Player 2 sees player 1's controller disabled.
    int n = input_source_entries(m.get(), 1, pads, 3, e);
    // Two fixed lines and two distinct controllers make 4. An assertion, because the checks below
    // read entries by index.
    ASSERT_EQ(n, 4);
    EXPECT_STREQ(e[0].label, "None");
    EXPECT_STREQ(e[1].label, "Keyboard");
    EXPECT_STREQ(e[2].label, "Controller");
    EXPECT_TRUE(e[2].disabled);
    EXPECT_FALSE(e[2].selected);
    EXPECT_STREQ(e[3].label, "Arcade Stick");
    EXPECT_FALSE(e[3].disabled);
    // Player 1: its own controller selected and choosable.
    n = input_source_entries(m.get(), 0, pads, 3, e);
    // For its owner the same entry is selected and open to choice; being taken blocks a controller
    // just for the other player.
    EXPECT_TRUE(e[2].selected);
    EXPECT_FALSE(e[2].disabled);
    EXPECT_FALSE(e[0].selected);
    // No controllers: one disabled line.
    n = input_source_entries(m.get(), 1, nullptr, 0, e);
    // With null and a count of 0, the two fixed lines stay and a notice takes the place of the
    // controllers. It is disabled, so it cannot be picked as a source.
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(e[2].label, "(no gamepad connected)");
    EXPECT_TRUE(e[2].disabled);
    // The binding table follows the pad type: 8 actions for 3 buttons, 12 for 6.
    model_set_pad_type(m.get(), 0, 0);
    // The first 8 actions are the four directions, A, B, C and Start, which is all a 3-button pad
    // has. The four that come after them in the action order are added for pad type 1.
    EXPECT_EQ(model_button_count(m.get(), 0), 8);
    model_set_pad_type(m.get(), 0, 1);
    EXPECT_EQ(model_button_count(m.get(), 0), 12);
}

}   // namespace
