// The other console families' binding stores: each file format read and written back, the
// stale-file and foreign-line rules, and writes that fail leaving file and store as they were.
#include "launcher_bindings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
    // An absent file gives an empty string here, the same as an empty one, so a check that nothing
    // was written needs fs::exists instead.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void write_all(const fs::path& p, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement, so a load on the
    // next line sees the whole text.
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh directory per test; `path` names a file in it, `unwritable` one in a directory
// that does not exist.
struct StoreFiles : ::testing::Test {
    fs::path dir;
    std::string path, unwritable;
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/launcher_stores_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = (dir / "keybinds.ini").string();
        // SetUp does not create "missing", so opening this path for writing fails even for root,
        // which a permission bit would not ensure.
        unwritable = (dir / "missing" / "keybinds.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};

// ---- Disc-family key file ------------------------------------------------------------------

using OrxKeys = StoreFiles;

TEST_F(OrxKeys, MissingFileIsWrittenFromTheDefaultsAndReadsBack) {
    orx_keybinds_load(path.c_str());
    const std::string text = read_all(path);
    // Searching backwards from position 0 can match at the start alone, which makes this a
    // starts-with test.
    EXPECT_EQ(text.rfind("# Orxport Keyboard Keybinds (keyboard -> Lixpad).\n", 0), 0u);
    EXPECT_NE(text.find("\n\n[player1]\nup        = Up\ndown      = Down\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("triangle  = A\n"), std::string::npos);
    EXPECT_NE(text.find("select    = Right Shift\n"), std::string::npos);
    EXPECT_NE(text.find("rs_right  = None\n\n[player2]\n"), std::string::npos);
    EXPECT_NE(text.find("[player5]\n"), std::string::npos);
    // Arguments after the path are player, action and slot, all counted from 0: player 4 is
    // [player5], action 7 is square. Keyboard codes are SDL scancodes, where A is 4 and Z is 4 +
    // 25 = 29.
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 4, 7, 0), 29) << "square: Z";
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, 20, 0), 0) << "rs_up: none";
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 5, 0, 0), 0) << "no sixth player";

    // Set, reload: the same keys come back.
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 2, 6, 1, 514));
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 2, 0, 0, 26));
    // Slot 1 is the part after the comma. Setting it to 514, written as Mouse2, leaves the default
    // X in slot 0.
    EXPECT_NE(read_all(path).find("cross     = X, Mouse2\n"), std::string::npos);
    // Loading again takes the values through the file parser, so the two checks below cover the
    // written text as well.
    orx_keybinds_load(path.c_str());
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 2, 6, 1), 514);
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 2, 0, 0), 26);
    // A second key set back to none drops the comma part.
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 2, 6, 1, 0));
    // The newline right after X matters: without it the old "X, Mouse2" line would match too.
    EXPECT_NE(read_all(path).find("cross     = X\n"), std::string::npos);
    EXPECT_FALSE(orx_keybinds_set(path.c_str(), 0, 24, 0, 4)) << "no action 24";
}

TEST_F(OrxKeys, ReadingAcceptsAliasesCaseAndBlanks) {
    write_all(path, "; comment\n[player1]\nCross = X , Lctrl\n  SQUARE=mouse3\nl1 = lmb\n"
                    "circle = Left Alt\nr1 = nonsense\ntriangle = Mouse6\n"
                    "[player03]\nup = W\n[player6]\nup = Q\n[player0]\nup = E\n"
                    "[Player2]\nup = R\n");
    orx_keybinds_load(path.c_str());
    // Players count from 0 here but from 1 in the file, so [player03] is player 2. Mouse codes are
    // 512 plus the button: lmb gives 513 and mouse3 gives 515. An unreadable name stores 0 instead
    // of keeping the default, so "triangle = Mouse6" loses its A.
    struct Case {
        const char* what;
        int player, action, slot, code;
    } cases[] = {{"Cross = X , Lctrl: X", 0, 6, 0, 27},
                 {"... and Left Ctrl by its alias", 0, 6, 1, 224},
                 {"name in capitals, no blanks", 0, 7, 0, 515},
                 {"lmb", 0, 8, 0, 513},
                 {"SDL's own name", 0, 5, 0, 226},
                 {"an unknown name is none", 0, 10, 0, 0},
                 {"mouse6 is no alias", 0, 4, 0, 0},
                 {"player03 is player 3", 2, 0, 0, 26},
                 {"player6 and player0 select nobody; player 5 keeps its default", 4, 0, 0, 82},
                 {"the header is case-sensitive: player 2 is all none", 1, 0, 0, 82}};
    for (const Case& c : cases)
        EXPECT_EQ(orx_keybinds_get(path.c_str(), c.player, c.action, c.slot), c.code) << c.what;
    // Lines set only their own inputs: the others keep the defaults.
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 2, 1, 0), 81);
    // The R under [Player2] went nowhere, and with no [player2] section this player still has the
    // default A on triangle.
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 1, 4, 0), 4);
    EXPECT_NE(read_all(path).find("; comment"), std::string::npos) << "a current file is kept";
}

TEST_F(OrxKeys, AllNoneSectionTakesTheDefaults) {
    std::string text = "[player1]\n";
    // Each action is written out as None because an action with no line would keep its default,
    // and the section would not be all none.
    for (const char* a : orx_actions) text += std::string(a) + " = None\n";
    text += "[player2]\n";
    for (const char* a : orx_actions)
        text += std::string(a) + (std::strcmp(a, "l2") == 0 ? " = F\n" : " = None\n");
    write_all(path, text);
    orx_keybinds_load(path.c_str());
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, 4, 0), 4) << "triangle back to A";
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 1, 9, 0), 9) << "l2: F";
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 1, 4, 0), 0) << "one key bound: the rest stay none";
    EXPECT_EQ(read_all(path), text) << "read, not rewritten";
}

TEST_F(OrxKeys, AFileWithOnlyDpadStartAndSelectIsStale) {
    write_all(path, "# mine\n[player1]\nup = W\ndown = S\nstart = Space\nselect = Tab\n");
    orx_keybinds_load(path.c_str());
    // W would read back as 26; 82 is the Up arrow.
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, 0, 0), 82) << "the defaults, not W";
    const std::string text = read_all(path);
    // The user's own comment line goes too: a stale file is replaced whole, not merged.
    EXPECT_EQ(text.find("# mine"), std::string::npos);
    EXPECT_NE(text.find("up        = Up\n"), std::string::npos) << "rewritten from the defaults";
}

TEST_F(OrxKeys, AFailedWriteIsReportedAndChangesNothing) {
    orx_keybinds_load(unwritable.c_str());   // cannot create it: the defaults stay in memory
    char error[600] = "";
    // The new code 9 is F, while the default for triangle is 4, so the read below can tell a kept
    // change from a dropped one.
    EXPECT_FALSE(orx_keybinds_set(unwritable.c_str(), 0, 4, 0, 9, error, sizeof error));
    EXPECT_NE(std::strstr(error, unwritable.c_str()), nullptr) << error;
    EXPECT_EQ(orx_keybinds_get(unwritable.c_str(), 0, 4, 0), 4);
    EXPECT_FALSE(orx_keybinds_reset_player(unwritable.c_str(), 0, error, sizeof error));
    EXPECT_FALSE(fs::exists(unwritable));
}

}   // namespace
