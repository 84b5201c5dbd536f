// The other console families' binding stores: each file format read and written back, the
// stale-file and foreign-line rules, and writes that fail leaving file and store as they were.
#include "cartridge_binds.h"
#include "keyboard_stores.h"
#include "launcher_bindings.h"
#include "launcher_internal.h"
#include "launcher_model.h"
#include "orx_keybinds.h"
#include "orx_padmap.h"
#include "test_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
    return files_test::read_file(p);
}
void write_all(const fs::path& p, const std::string& text) {
    files_test::write_file(p, text);
}

// A fresh directory per test; `path` names a file in it, `unwritable` one in a directory
// that does not exist.
struct StoreFiles : ::testing::Test {
    // Has to stand before dir, which is initialised from it.
    files_test::TempDir tmp;
    fs::path dir = tmp.folder();
    std::string path, unwritable;
    // Fixtures with another file name call this first and then replace path. The folder "missing"
    // is never created, so a store given unwritable can neither read nor create its file.
    void SetUp() override {
        path = (dir / "keybinds.ini").string();
        unwritable = (dir / "missing" / "keybinds.ini").string();
    }
};

// ---- Disc-family key file ------------------------------------------------------------------

using OrxKeys = StoreFiles;

TEST_F(OrxKeys, MissingFileIsWrittenFromTheDefaultsAndReadsBack) {
    // Loading a file that is not there creates it at once, with a section for each of the five
    // players.
    orx_keybinds_load(path.c_str());
    const std::string text = read_all(path);
    EXPECT_EQ(text.rfind("# Orxport Keyboard Keybinds (keyboard -> Lixpad).\n", 0), 0u);
    // The family's controller page has no key rows: the header does not send the user there.
    EXPECT_EQ(text.find("Controls page"), std::string::npos) << text;
    EXPECT_NE(text.find("Edit values and\n# restart to apply them.\n"), std::string::npos);
    EXPECT_NE(text.find("\n\n[player1]\nup        = Up\ndown      = Down\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("triangle  = A\n"), std::string::npos);
    EXPECT_NE(text.find("select    = Right Shift\n"), std::string::npos);
    EXPECT_NE(text.find("rs_right  = None\n\n[player2]\n"), std::string::npos);
    EXPECT_NE(text.find("[player5]\n"), std::string::npos);
    // Players, actions and slots are counted from 0 in the calls and players from 1 in the file:
    // index 4 is [player5]. Action 7 is square, and slot 0 is the primary key.
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 4, 7, 0), 29) << "square: Z";
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, 20, 0), 0) << "rs_up: none";
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 5, 0, 0), 0) << "no sixth player";

    // Set, reload: the same keys come back.
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 2, 6, 1, 514));
    // Codes below 512 are SDL scancodes, here 26 for W. Mouse buttons follow as 512 plus the
    // button number, so the 514 set just before is written as Mouse2.
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 2, 0, 0, 26));
    EXPECT_NE(read_all(path).find("cross     = X, Mouse2\n"), std::string::npos);
    // Loading again replaces what is in memory, so the two values that follow can only come from
    // the file.
    orx_keybinds_load(path.c_str());
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 2, 6, 1), 514);
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 2, 0, 0), 26);
    // A second key set back to none drops the comma part.
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 2, 6, 1, 0));
    EXPECT_NE(read_all(path).find("cross     = X\n"), std::string::npos);
    // Actions run from 0 to 23, so 24 is the first index refused.
    EXPECT_FALSE(orx_keybinds_set(path.c_str(), 0, 24, 0, 4)) << "no action 24";
}

TEST_F(OrxKeys, ReadingAcceptsAliasesCaseAndBlanks) {
    // The player5 check below covers three lines at once: [player6] and [player0] must not fall
    // through to a neighbour, nor may their lines count for the last section that was valid.
    // "mouse6" is one past the last mouse button that has a name.
    write_all(path, "; comment\n[player1]\nCross = X , Lctrl\n  SQUARE=mouse3\nl1 = lmb\n"
                    "circle = Left Alt\nr1 = nonsense\ntriangle = Mouse6\n"
                    "[player03]\nup = W\n[player6]\nup = Q\n[player0]\nup = E\n"
                    "[Player2]\nup = R\n");
    orx_keybinds_load(path.c_str());
    struct Case {
        const char* what;
        // A line that is present but names an unknown key binds nothing (r1 and triangle give 0),
        // while a line under an unknown header changes nothing at all (player 2 keeps 82, the Up
        // key).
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
    // Player 2's triangle is still the default A, scancode 4: the [Player2] header selected
    // nobody.
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 1, 4, 0), 4);
    EXPECT_NE(read_all(path).find("; comment"), std::string::npos) << "a current file is kept";
}

// A player whose keys the user set to None stays unbound through loads and writes; only a
// player without a section takes the defaults. The user's comments and lines stay.
TEST_F(OrxKeys, AnAllNonePlayerStaysUnboundAndTheFileKeepsItsComments) {
    // Player 1 gets a complete section of None. Leaving out even one action would bring that
    // action's default back and spoil the check.
    std::string text = "# my keys\n[player1]\n# nobody plays here\n";
    for (const char* a : orx_actions) text += std::string(a) + " = None\n";
    text += "\n[player2]\nCross = X , Lctrl\n";
    // Every action but cross is written for player 2, with l2 as the one real key, so that exactly
    // two inputs of this player are bound.
    for (const char* a : orx_actions)
        if (std::strcmp(a, "cross") != 0)
            text += std::string(a) + (std::strcmp(a, "l2") == 0 ? " = F\n" : " = None\n");
    write_all(path, text);
    // Asks for both slots of all of player 1's actions, then samples player 2 and a player without
    // a section. Only player 2's primary cross key changes during the test, so it is the
    // parameter.
    const auto check = [&](const char* when, int cross) {
        SCOPED_TRACE(when);
        for (int a = 0; a < orx_action_count; ++a) {
            EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, a, 0), 0) << orx_actions[a];
            EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, a, 1), 0) << orx_actions[a];
        }
        EXPECT_EQ(orx_keybinds_get(path.c_str(), 1, 9, 0), 9) << "l2: F";
        EXPECT_EQ(orx_keybinds_get(path.c_str(), 1, 4, 0), 0) << "the rest of player 2 none";
        EXPECT_EQ(orx_keybinds_get(path.c_str(), 1, 6, 0), cross);
        EXPECT_EQ(orx_keybinds_get(path.c_str(), 1, 6, 1), 224) << "Lctrl";
        EXPECT_EQ(orx_keybinds_get(path.c_str(), 2, 4, 0), 4) << "no section: the defaults";
    };
    orx_keybinds_load(path.c_str());
    check("first load", 27);
    // Neither the missing sections nor a player without keys is a reason for a load to touch the
    // file.
    EXPECT_EQ(read_all(path), text) << "read, not rewritten";

    // A change, the next start, another change, the start after.
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 1, 6, 0, 29));   // player 2's cross: Z
    // Each change is followed by a load, as at a new start, so the check sees what the file holds
    // and not what was left in memory.
    orx_keybinds_load(path.c_str());
    check("after one change", 29);
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 4, 0, 0, 26));   // player 5's up: W
    orx_keybinds_load(path.c_str());
    check("after two changes", 29);
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 4, 0, 0), 26);
    // From here the file's text is examined: comments and untouched lines must be as typed, and
    // only the line that was set may take the aligned form.
    const std::string after = read_all(path);
    EXPECT_EQ(after.rfind("# my keys\n[player1]\n# nobody plays here\nup = None\n", 0), 0u)
        << after;
    // The line that changed is written anew as a whole: the name is padded to nine characters and
    // the alias Lctrl becomes SDL's name Left Ctrl. The line below it keeps its single blanks.
    EXPECT_NE(after.find("\n\n[player2]\ncross     = Z, Left Ctrl\nup = None\n"), std::string::npos)
        << after;
    EXPECT_NE(after.find("rs_right = None\n\n[player3]\nup        = Up\n"), std::string::npos)
        << "the missing sections follow, as a new file has them" << after;
    // The section that was added when player 2 changed is the one edited here, in place.
    EXPECT_NE(after.find("\n[player5]\nup        = W\n"), std::string::npos) << after;
}

// Keys whose SDL names hold a ',' (the comma and Keypad ,) as primary and as second keys:
// what the writer writes reads back as the same keys over two starts and a further change,
// and lines of files written before read as they always did.
TEST_F(OrxKeys, KeysNamedWithACommaReadBack) {
    orx_keybinds_load(path.c_str());
    // Scancode 54 is the comma key and 133 the keypad's comma. The writer joins two keys with a
    // comma and a blank, so comma plus X becomes ",, X": the first comma is the key, the second
    // the separator.
    const struct {
        int player, action, key, second;
        const char* line;
    } cells[] = {
        {0, 6, 54, 0, "cross     = ,\n"},
        {0, 7, 54, 54, "square    = ,, ,\n"},
        {1, 6, 0, 54, "cross     = None, ,\n"},
        {1, 7, 27, 54, "square    = X, ,\n"},
        {2, 6, 54, 27, "cross     = ,, X\n"},
        {2, 7, 133, 0, "square    = Keypad ,\n"},
        {3, 6, 133, 133, "cross     = Keypad ,, Keypad ,\n"},
        {3, 7, 54, 133, "square    = ,, Keypad ,\n"},
        {4, 6, 515, 54, "cross     = Mouse3, ,\n"},
    };
    for (const auto& c : cells) {
        // Two calls per row, primary key first, and the line is looked at only after both; between
        // them it still holds the old second key.
        ASSERT_TRUE(orx_keybinds_set(path.c_str(), c.player, c.action, 0, c.key));
        ASSERT_TRUE(orx_keybinds_set(path.c_str(), c.player, c.action, 1, c.second));
        EXPECT_NE(read_all(path).find(c.line), std::string::npos) << c.line;
    }
    // The second turn reads a file that has been rewritten after the first load, which would show
    // up a line that changes its meaning when it is written once more.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        orx_keybinds_load(path.c_str());
        for (const auto& c : cells) {
            EXPECT_EQ(orx_keybinds_get(path.c_str(), c.player, c.action, 0), c.key) << c.line;
            EXPECT_EQ(orx_keybinds_get(path.c_str(), c.player, c.action, 1), c.second) << c.line;
        }
        // 26 + run gives W and then X, a new value each time, so each turn really has something to
        // write.
        ASSERT_TRUE(orx_keybinds_set(path.c_str(), 4, 0, 0, 26 + run));
    }

    // Lines typed by hand, without the writer's fixed blank after the comma. An empty first part
    // leaves the primary slot unbound and still binds the second, so ", X" gives 0 and 27. Here
    // ",," has no blank behind the separator and reads as an empty primary and the comma key.
    write_all(path, "[player1]\ncross = X , Lctrl\nsquare = , X\ntriangle = X,\n"
                    "circle = X, nonsense\nl1 = ,,\n");
    orx_keybinds_load(path.c_str());
    const struct {
        int action, key, second;
        const char* what;
    } old[] = {{6, 27, 224, "X , Lctrl"},
               {7, 0, 27, ", X: no primary key"},
               {4, 27, 0, "X, with nothing after"},
               {5, 27, 0, "X, nonsense"},
               {8, 0, 54, ",,: no primary key, the comma second"}};
    for (const auto& o : old) {
        EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, o.action, 0), o.key) << o.what;
        EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, o.action, 1), o.second) << o.what;
    }
}

// Every scancode (those SDL leaves unnamed and the second Return included) and the mouse
// buttons, alone, before and after the comma key, in lines of the written form.
TEST_F(OrxKeys, EveryKeyReadsBackInTheWrittenForm) {
    // Scancodes 1 to 511 and the mouse buttons 513 to 517, 516 codes in all. 0 is left out because
    // it means unbound.
    std::vector<int> codes;
    for (int s = 1; s < SDL_NUM_SCANCODES; ++s) codes.push_back(s);
    for (int m = 513; m <= 517; ++m) codes.push_back(m);
    struct Cell {
        int key, second;
    };
    // Each code takes three cells, alone, with the comma second and with the comma first, so 516
    // codes make 1548 cells.
    std::vector<Cell> cells;
    for (const int c : codes) {
        cells.push_back({c, 0});
        cells.push_back({c, 54});
        cells.push_back({54, c});
    }
    // Five players with 24 actions each make room for 120 cells in a file, so 1548 cells need 13
    // files, the last one partly filled.
    constexpr int per_file = orx_key_players * orx_action_count;
    for (std::size_t base = 0; base < cells.size(); base += per_file) {
        std::string text;
        // The text is put together here and not by the store's writer, so the reader is tested
        // against the written form on its own.
        for (int i = 0; i < per_file; ++i) {
            // i counts through the players' sections: i = 25 gives p = 1 and a = 1, the "down"
            // line of [player2]. The reading loop below uses the same split and must stay in step
            // with it.
            const int p = i / orx_action_count, a = i % orx_action_count;
            if (a == 0) text += "[player" + std::to_string(p + 1) + "]\n";
            // Past the last cell the rest of the file is filled with None, so that each file has
            // all its sections and lines.
            const Cell c = base + i < cells.size() ? cells[base + i] : Cell{0, 0};
            char line[160];
            // As in the writer's own lines, an unbound second key means no comma at all.
            if (c.second == 0)
                std::snprintf(line, sizeof line, "%-9s = %s\n", orx_actions[a],
                              store_key_name(c.key));
            else
                std::snprintf(line, sizeof line, "%-9s = %s, %s\n", orx_actions[a],
                              store_key_name(c.key), store_key_name(c.second));
            text += line;
        }
        write_all(path, text);
        orx_keybinds_load(path.c_str());
        // Stops at the last real cell; the None lines that fill up the last file are not checked.
        for (int i = 0; i < per_file && base + i < cells.size(); ++i) {
            const Cell c = cells[base + i];
            const int p = i / orx_action_count, a = i % orx_action_count;
            SCOPED_TRACE(std::string(store_key_name(c.key)) + " / " + store_key_name(c.second));
            EXPECT_EQ(orx_keybinds_get(path.c_str(), p, a, 0), c.key);
            EXPECT_EQ(orx_keybinds_get(path.c_str(), p, a, 1), c.second);
        }
    }
}

// A ';' or '#' after a blank begins the user's note, except where it is the key itself; a
// rebind keeps the note after the new keys.
TEST_F(OrxKeys, InlineNotesAreNotKeysAndStayThroughARebind) {
    // Each line puts ';' or '#' in a different place. In "# # the hash key" the first mark is the
    // key because a note of its own follows; in "# note" nothing but the note is there, so up is
    // unbound.
    write_all(path, "[player1]\ncross = C ; my note\nsquare = # # the hash key\ncircle = ;\n"
                    "l1 = X, # ; two keys\ntriangle = Keypad # ; keypad\nr1 = ; ; semicolon\n"
                    "l2 = X #no blank after\nr2 = X,;\nup = # note\n");
    orx_keybinds_load(path.c_str());
    // 50 is the '#' key, 51 the ';' key and 204 the keypad's '#'. "X #no blank after" shows that
    // the blank counts before the mark and not behind it, and in "X,;" no blank comes before the
    // ';', so it is the second key.
    const struct {
        int action, key, second;
        const char* what;
    } cells[] = {{6, 6, 0, "C ; my note"},
                 {7, 50, 0, "# # the hash key"},
                 {5, 51, 0, ";"},
                 {8, 27, 50, "X, # ; two keys"},
                 {4, 204, 0, "Keypad # ; keypad"},
                 {10, 51, 0, "; ; semicolon"},
                 {9, 27, 0, "X #no blank after"},
                 {11, 27, 51, "X,;"},
                 {0, 0, 0, "# note: a note alone"}};
    for (const auto& c : cells) {
        EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, c.action, 0), c.key) << c.what;
        EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, c.action, 1), c.second) << c.what;
    }
    // One change to a primary key and one to an empty second slot, each on a line that carries a
    // note.
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 0, 6, 0, 27));
    ASSERT_TRUE(orx_keybinds_set(path.c_str(), 0, 7, 1, 51));
    const std::string text = read_all(path);
    EXPECT_NE(text.find("\ncross     = X ; my note\n"), std::string::npos) << text;
    // The hardest line to write back: '#' as the first key, ';' as the second, then the note that
    // starts with '#'. The load that follows has to take it apart again as 50, 51 and a note.
    EXPECT_NE(text.find("\nsquare    = #, ; # the hash key\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\ntriangle = Keypad # ; keypad\n"), std::string::npos) << "as written";
    orx_keybinds_load(path.c_str());
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, 6, 0), 27);
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, 7, 0), 50);
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, 7, 1), 51);
}

// Section and keys are well formed, yet a file that names only directions, start and select is not
// merged: the user's W is dropped and the whole file is written again.
TEST_F(OrxKeys, AFileWithOnlyDpadStartAndSelectIsStale) {
    write_all(path, "# mine\n[player1]\nup = W\ndown = S\nstart = Space\nselect = Tab\n");
    orx_keybinds_load(path.c_str());
    EXPECT_EQ(orx_keybinds_get(path.c_str(), 0, 0, 0), 82) << "the defaults, not W";
    const std::string text = read_all(path);
    // The user's comment goes as well, unlike in a current file, where it is kept.
    EXPECT_EQ(text.find("# mine"), std::string::npos);
    EXPECT_NE(text.find("up        = Up\n"), std::string::npos) << "rewritten from the defaults";
}

TEST_F(OrxKeys, AFailedWriteIsReportedAndChangesNothing) {
    orx_keybinds_load(unwritable.c_str());   // cannot create it: the defaults stay in memory
    // Room for the message, which contains the full path of the file that could not be written.
    char error[600] = "";
    EXPECT_FALSE(orx_keybinds_set(unwritable.c_str(), 0, 4, 0, 9, error, sizeof error));
    EXPECT_NE(std::strstr(error, unwritable.c_str()), nullptr) << error;
    // Scancode 4, the default for triangle: the 9 was not left in memory after the write failed,
    // so the store still agrees with the file.
    EXPECT_EQ(orx_keybinds_get(unwritable.c_str(), 0, 4, 0), 4);
    EXPECT_FALSE(orx_keybinds_reset_player(unwritable.c_str(), 0, error, sizeof error));
    EXPECT_FALSE(fs::exists(unwritable));
}

// ---- The 64-bit profile's input.cfg ---------------------------------------------------------

struct Q64 : StoreFiles {
    // The base class sets up the folder first; only then is path pointed at this store's own file
    // name.
    void SetUp() override {
        StoreFiles::SetUp();
        path = (dir / "input.cfg").string();
    }
    // Reads from whatever path holds at the moment, so a test that wants another file has to
    // change path first. Kind and value start out as none and 0 in case the call leaves them
    // alone.
    InputCfgBinding get(int device, int input, int slot) {
        InputCfgKind kind = inputcfg_none;
        int value = 0;
        q64_inputcfg_get(path.c_str(), device, input, slot, &kind, &value);
        return {kind, value};
    }
};

// A binding is two values and both have to agree: key 4 and button 4 are different bindings.
bool same(InputCfgBinding a, InputCfgBinding b) {
    return a.kind == b.kind && a.value == b.value;
}

// A line reads device.input.slot=kind:number. Device 0 is kb and 1 is pad; a line for slot 0 sets
// that slot and clears slot 1, so the order of the two lines matters.
TEST_F(Q64, LinesAreStrictAndSlotOneFollowsSlotZero) {
    // START has no slot-0 line, so nothing clears its slot 1 afterwards. Z has its lines the wrong
    // way round and loses slot 1. The lines from kb.R.2 onwards each break one rule and must leave
    // the defaults alone.
    write_all(path, "# comment\n"
                    "kb.A.0 = key:4\n"
                    "kb.B.0=key:5\n"
                    "pad.Z.1=axis+:2\n"   // before its slot-0 line: lost
                    "pad.Z.0=button:3\n"
                    "kb.START.1=joyaxis-:7\n"   // after START's defaults: kept
                    "kb.L.0=none\n"
                    "kb.R.2=key:9\n"      // slot 2
                    "mouse.R.0=key:9\n"   // device
                    "kb.r.0=key:9\n"      // input names are exact
                    "kb.C_UP.0=Key:9\n"   // kind words are exact
                    "kb.C_DOWN.0=key:x\n"
                    "kb.DPAD_UP.0=key\n");
    q64_inputcfg_load(path.c_str());
    struct Case {
        const char* what;
        int device, input, slot;
        InputCfgBinding b;
    } cases[] = {{"blanks around '='", 0, 0, 0, {inputcfg_key, 4}},
                 {"kb.B.0=key:5", 0, 1, 0, {inputcfg_key, 5}},
                 {"pad Z slot 0", 1, 2, 0, {inputcfg_button, 3}},
                 {"pad Z slot 1 unbound by the later slot-0 line", 1, 2, 1, {inputcfg_none, -1}},
                 {"slot 1 after the defaults", 0, 3, 1, {inputcfg_joy_axis_minus, 7}},
                 {"none", 0, 8, 0, {inputcfg_none, -1}},
                 {"R untouched", 0, 9, 0, {inputcfg_key, 8}},
                 {"Key: is no kind word", 0, 10, 0, {inputcfg_key, 12}},
                 {"no number", 0, 11, 0, {inputcfg_key, 14}},
                 {"no ':'", 0, 4, 0, {inputcfg_key, 82}},
                 {"pad default kept", 1, 17, 0, {inputcfg_axis_plus, 0}},
                 {"out of range", 2, 0, 0, {inputcfg_none, -1}}};
    for (const Case& c : cases) EXPECT_TRUE(same(get(c.device, c.input, c.slot), c.b)) << c.what;
}

// Unlike the disc family's key file, a missing file is not created by the load; the first change
// writes all the bindings at once.
TEST_F(Q64, WritesEveryBoundSlotInOrderAndReadsItBack) {
    q64_inputcfg_load(path.c_str());
    EXPECT_FALSE(fs::exists(path)) << "a missing file keeps the defaults until a change";
    // A's second slot is empty by default, so this adds a line, kb.A.1, and the text below must
    // show it right after kb.A.0.
    ASSERT_TRUE(q64_inputcfg_set(path.c_str(), 0, 0, 1, inputcfg_joy_button, 2));
    const std::string text = read_all(path);
    EXPECT_EQ(text.rfind("# Trebbaport input bindings - managed by the launcher's\n", 0), 0u);
    // Only bound slots get a line: B has just slot 0, while Z and START have both. Slot 0 comes
    // before slot 1, which the reader needs in order to keep both.
    EXPECT_NE(text.find("#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none\n"
                        "kb.A.0=key:27\nkb.A.1=joybtn:2\nkb.B.0=key:29\nkb.Z.0=key:225\n"
                        "kb.Z.1=key:44\nkb.START.0=key:40\nkb.START.1=key:88\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("kb.STICK_RIGHT.0=key:7\npad.A.0=button:0\n"), std::string::npos);
    EXPECT_NE(text.find("pad.Z.0=axis+:4\npad.Z.1=axis+:5\n"), std::string::npos);
    EXPECT_NE(text.find("pad.C_UP.0=axis-:3\n"), std::string::npos);
    const std::string last = "pad.STICK_RIGHT.0=axis+:0\n";
    // The last input of the last device ends the file; nothing may follow it.
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    // Unbound drops the line (the default comes back at the next load); a kind beyond the
    // file's words is "none".
    ASSERT_TRUE(q64_inputcfg_set(path.c_str(), 0, 1, 0, inputcfg_none, -1));
    // A kind number with no word of its own is saved as "none", so the slot has a line and stays
    // unbound after a load.
    ASSERT_TRUE(q64_inputcfg_set(path.c_str(), 1, 0, 0, static_cast<InputCfgKind>(9), 1));
    // The contrast to pad.A.0: with its line gone B has nothing to override the default, so the
    // next load gives it key 29 again.
    EXPECT_EQ(read_all(path).find("kb.B.0"), std::string::npos);
    EXPECT_NE(read_all(path).find("pad.A.0=none\n"), std::string::npos);
    q64_inputcfg_load(path.c_str());
    EXPECT_TRUE(same(get(0, 0, 1), {inputcfg_joy_button, 2}));
    EXPECT_TRUE(same(get(0, 1, 0), {inputcfg_key, 29})) << "the default again";
    EXPECT_TRUE(same(get(1, 0, 0), {inputcfg_none, -1}));
    // Reset brings the pad block back.
    ASSERT_TRUE(q64_inputcfg_reset_device(path.c_str(), 1));
    EXPECT_TRUE(same(get(1, 0, 0), {inputcfg_button, 0}));
    // Inputs run from 0 (A) to 17 (STICK_RIGHT).
    EXPECT_FALSE(q64_inputcfg_set(path.c_str(), 0, 18, 0, inputcfg_key, 4)) << "no input 18";
}

// A rebind changes the lines that changed: the user's comments, blanks and lines stay, a
// line's note stays after its new value, and a new slot-0 line goes before the input's
// slot-1 line (after it, it would unbind that slot).
TEST_F(Q64, ARebindKeepsTheUsersLines) {
    // B has only a slot-1 line here and takes slot 0 from the defaults, the situation in which a
    // badly placed new line would do harm.
    write_all(path, "# my keys\nkb.A.0 = key:4   # A on the A key\nkb.B.1=key:6\n\n# the rest\n"
                    "kb.Z.0=key:225\n");
    q64_inputcfg_load(path.c_str());
    ASSERT_TRUE(same(get(0, 0, 0), {inputcfg_key, 4}));
    ASSERT_TRUE(same(get(0, 1, 1), {inputcfg_key, 6}));
    // Two changes in the order Z, A, against the order of the lines, so each must find its own
    // line and not just the next one.
    ASSERT_TRUE(q64_inputcfg_set(path.c_str(), 0, 2, 0, inputcfg_key, 30));
    ASSERT_TRUE(q64_inputcfg_set(path.c_str(), 0, 0, 0, inputcfg_key, 5));
    const std::string text = read_all(path);
    // The first write also adds bindings the file had no line for: kb.B.0 just above kb.B.1, and
    // START behind the last line. The note stays behind A's new value with its blanks.
    EXPECT_EQ(text.rfind("# my keys\nkb.A.0=key:5   # A on the A key\nkb.B.0=key:29\n"
                         "kb.B.1=key:6\n\n# the rest\nkb.Z.0=key:30\nkb.START.0=key:40\n",
                         0),
              0u)
        << text;
    q64_inputcfg_load(path.c_str());
    EXPECT_TRUE(same(get(0, 0, 0), {inputcfg_key, 5}));
    EXPECT_TRUE(same(get(0, 1, 0), {inputcfg_key, 29}));
    EXPECT_TRUE(same(get(0, 1, 1), {inputcfg_key, 6})) << "slot 1 survives the new slot-0 line";
    EXPECT_TRUE(same(get(0, 2, 0), {inputcfg_key, 30}));
    // Z's slot-0 line cleared the default second key, 44, when the file was first read, and the
    // rewrite must not bring it back.
    EXPECT_TRUE(same(get(0, 2, 1), {inputcfg_none, -1})) << "as the file had it";
    // Unbinding a slot drops the lines that bind it, an earlier slot-1 line included.
    write_all(path, "kb.L.1=key:9\nkb.L.0=key:20 # mine\n");
    q64_inputcfg_load(path.c_str());
    // The slot-1 line was without effect while a slot-0 line followed it. Left behind alone it
    // would bind slot 1 at the next load, so both lines have to go.
    ASSERT_TRUE(q64_inputcfg_set(path.c_str(), 0, 8, 0, inputcfg_none, -1));
    EXPECT_EQ(read_all(path).find("kb.L."), std::string::npos) << read_all(path);
}

TEST_F(Q64, AFailedWriteIsReportedAndChangesNothing) {
    q64_inputcfg_load(unwritable.c_str());
    char error[600] = "";
    // get() reads through path, so it has to name the same file as the failing call.
    path = unwritable;
    EXPECT_FALSE(
        q64_inputcfg_set(unwritable.c_str(), 0, 0, 0, inputcfg_key, 9, error, sizeof error));
    EXPECT_NE(std::strstr(error, unwritable.c_str()), nullptr) << error;
    // Scancode 27, X, is the default; the rejected 9 must not be shown.
    EXPECT_TRUE(same(get(0, 0, 0), {inputcfg_key, 27}));
}

TEST(Q64Label, Labels) {
    // Buttons and axes with a name show it, and the sign picks the direction: axis 1 plus is down,
    // axis 1 minus is up. A number without a name falls back to the bare word, as button 15 and
    // axis 6 do; the joystick kinds show their number.
    struct Case {
        InputCfgKind kind;
        int value;
        const char* label;
    } cases[] = {{inputcfg_button, 9, "LB"},
                 {inputcfg_axis_plus, 4, "LT"},
                 {inputcfg_none, 0, "\xE2\x80\x94"},
                 {inputcfg_button, 15, "Button"},
                 {inputcfg_axis_plus, 1, "L-Stick Down"},
                 {inputcfg_axis_minus, 1, "L-Stick Up"},
                 {inputcfg_axis_minus, 6, "Axis-"},
                 {inputcfg_joy_button, 3, "Btn 3"},
                 {inputcfg_joy_axis_plus, 2, "Axis 2+"},
                 {inputcfg_joy_axis_minus, 2, "Axis 2-"},
                 {inputcfg_key, 4, "A"},
                 {inputcfg_key, 0, "Key 0"},
                 {static_cast<InputCfgKind>(8), 1, "\xE2\x80\x94"}};   // no such kind
    for (const Case& c : cases) {
        char out[64];
        q64_binding_label(c.kind, c.value, out, sizeof out);
        EXPECT_STREQ(out, c.label) << c.kind << " " << c.value;
    }
    // Room for two characters and the NUL: a label that does not fit is cut, and the text still
    // ends properly.
    char small[3];
    q64_binding_label(inputcfg_axis_plus, 0, small, sizeof small);
    EXPECT_STREQ(small, "L-");
}

// ---- The 8-bit key file ------------------------------------------------------------------------

using Kvs = StoreFiles;

TEST_F(Kvs, MissingFileIsWrittenWholeAndReadsBack) {
    // As with the disc family, loading creates the missing file, here with the camera, light-gun
    // and gamepad sections included.
    kvs_keybinds_load(path.c_str());
    const std::string text = read_all(path);
    EXPECT_EQ(text.rfind("# KVS Controller Keybinds\n# Edit key names to customize. Use SDL key "
                         "names.\n",
                         0),
              0u);
    // The lines stand in a different order from the action numbers: a is the first line but action
    // 4, and up is action 0. Code that walks the file must not take the line's position for the
    // action.
    EXPECT_NE(text.find("[player1]\na = Z\nb = X\nselect = \\\nstart = Return\nup = Up\n"
                        "down = Down\nleft = Left\nright = Right\n\n[player2]\na = K\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("mouse = true\n# Show a crosshair at the aim point (and hide the OS "
                        "cursor).\ncrosshair = true\n\n[camera]\n"),
              std::string::npos);
    EXPECT_NE(text.find("look_up = Keypad 8\n"), std::string::npos);
    EXPECT_NE(text.find("toggle = Keypad 0\n\n# Gamepad bindings"), std::string::npos);
    EXPECT_NE(text.find("[gamepad2]\na = a,b\nb = x,y\nselect = back\nstart = start\nup = dpup\n"
                        "down = dpdown\nleft = dpleft\nright = dpright\ndeadzone = 16000\n"
                        "analog = true\n\n"),
              std::string::npos);
    // Action 6 is start and 49 its scancode, for player index 1.
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 1, 6), 49) << "player 2's start: Backslash";
    EXPECT_EQ(kvs_camera_key(path.c_str(), 7), 86);
    // Camera keys run from 0 to 11; an index beyond them reads as unbound.
    EXPECT_EQ(kvs_camera_key(path.c_str(), 12), 0);

    // Three kinds of entry are changed, a player's key, a camera key and the light-gun switches.
    // Each call writes the file by itself, so the text read afterwards holds all three.
    ASSERT_TRUE(kvs_keybinds_set_key(path.c_str(), 0, 4, 44));
    ASSERT_TRUE(kvs_camera_key_store(path.c_str(), 11, 0));
    ASSERT_TRUE(kvs_flicker_options_save(path.c_str(), 0, 1));
    const std::string after = read_all(path);
    EXPECT_NE(after.find("[player1]\na = Space\nb = X\n"), std::string::npos) << "in place";
    EXPECT_NE(after.find("toggle = None\n"), std::string::npos);
    EXPECT_NE(after.find("mouse = false\n"), std::string::npos);
    kvs_keybinds_load(path.c_str());
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 0, 4), 44);
    // A camera key saved as None stays unbound; the default does not return, because the line is
    // still there.
    EXPECT_EQ(kvs_camera_key(path.c_str(), 11), 0);
    // -1 is neither on nor off, so an output that was never set would fail the checks below.
    int mouse = -1, crosshair = -1;
    kvs_flicker_options(path.c_str(), &mouse, &crosshair);
    EXPECT_EQ(mouse, 0);
    EXPECT_EQ(crosshair, 1);
    ASSERT_TRUE(kvs_keybinds_reset_player(path.c_str(), 0));
    // Back from Space (44) to the default Z (29).
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 0, 4), 29);
    // Two players only, with the indexes 0 and 1.
    EXPECT_FALSE(kvs_keybinds_set_key(path.c_str(), 2, 0, 4)) << "no third player";
}

TEST_F(Kvs, SectionsAreExactAndFlickerValuesLoose) {
    // Section names must match letter for letter, while entry names may be indented and in
    // capitals. "left = Lalt" is a line with an unknown key name, so it unbinds left and does not
    // keep the default.
    write_all(path, "[Player1]\nup = W\n[player2]\n  UP = Lctrl\ndown=rshift\nleft = Lalt\n"
                    "[flicker]\nmouse = No\ncrosshair = Yes\n[camera]\nzoom_in = Q\n");
    kvs_keybinds_load(path.c_str());
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 0, 0), 82) << "Player1 selects nothing";
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 1, 0), 224) << "the alias lctrl";
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 1, 1), 229);
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 1, 2), 0) << "no alt aliases here";
    // Again set to -1, so that "No" read as 0 and "Yes" read as 1 are both real results.
    int mouse = -1, crosshair = -1;
    kvs_flicker_options(path.c_str(), &mouse, &crosshair);
    EXPECT_EQ(mouse, 0);
    EXPECT_EQ(crosshair, 1);
    EXPECT_EQ(kvs_camera_key(path.c_str(), 6), 20);
    // The 11 camera lines the file lacked are added to its camera section.
    const std::string text = read_all(path);
    // The missing lines follow the user's own zoom_in, which is neither moved nor repeated with
    // its default.
    EXPECT_NE(text.find("[camera]\nzoom_in = Q\nlook_up = Keypad 8\nlook_down = Keypad 2\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("toggle = Keypad 0\n"), std::string::npos);
    EXPECT_EQ(text.find("zoom_in = Keypad +"), std::string::npos);
}

TEST_F(Kvs, CameraLinesAreAddedInANewSectionAtTheEnd) {
    // No camera section at all: it is put behind the last line with a blank line between, and the
    // user's section stays first.
    write_all(path, "[player1]\nup = W\n");
    kvs_keybinds_load(path.c_str());
    EXPECT_EQ(read_all(path).rfind("[player1]\nup = W\n\n[camera]\nlook_up = Keypad 8\n", 0), 0u)
        << read_all(path);
}

// The file is read and rewritten by one rule: an entry goes into the section its reader
// takes ([player1] exactly, not [Player1]), and a note after a key is the user's.
TEST_F(Kvs, ReaderAndWriterAgreeOnSectionsAndNotes) {
    // [Player1] comes first and has an "up" line of its own. A writer that ignored case would
    // change that line, and the reader, which does not accept the header, would never see the new
    // key.
    write_all(path, "[Player1]\nup = W\n[player1]\na = Z ; fire\nb = # # the hash key\n"
                    "[camera]\nzoom_in = Keypad # ; zoom\n");
    kvs_keybinds_load(path.c_str());
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 0, 4), 29) << "Z ; fire";
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 0, 5), 50) << "the '#' key";
    EXPECT_EQ(kvs_camera_key(path.c_str(), 6), 204) << "Keypad #";
    // up has no line in [player1] yet and must be added there, at the end of the section; a has
    // one, which is changed in place with its note.
    ASSERT_TRUE(kvs_keybinds_set_key(path.c_str(), 0, 0, 26));
    ASSERT_TRUE(kvs_keybinds_set_key(path.c_str(), 0, 4, 27));
    const std::string text = read_all(path);
    EXPECT_EQ(text.rfind("[Player1]\nup = W\n[player1]\na = X ; fire\nb = # # the hash key\n"
                         "up = W\n[camera]\nzoom_in = Keypad # ; zoom\n",
                         0),
              0u)
        << text;
    // The proof that both sides agree: the two keys just written are found again by the reader.
    kvs_keybinds_load(path.c_str());
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 0, 0), 26);
    EXPECT_EQ(kvs_keybinds_get(path.c_str(), 0, 4), 27);
}

TEST_F(Kvs, AFailedWriteIsReportedAndChangesNothing) {
    kvs_keybinds_load(unwritable.c_str());
    char error[600] = "";
    EXPECT_FALSE(kvs_keybinds_set_key(unwritable.c_str(), 0, 0, 4, error, sizeof error));
    EXPECT_NE(std::strstr(error, unwritable.c_str()), nullptr) << error;
    // Scancode 82, the default Up key, and not the rejected 4.
    EXPECT_EQ(kvs_keybinds_get(unwritable.c_str(), 0, 0), 82);
}

// ---- Disc-family pad database ----------------------------------------------------------------

struct PadDb : StoreFiles {
    void SetUp() override {
        StoreFiles::SetUp();
        path = (dir / "input.ini").string();
    }
    // Text shown for one action of a pad; a null guid asks for the mapping shared by all pads.
    std::string label(const char* guid, int action) {
        char out[48];
        orx_padmap_entry_label(path.c_str(), guid, action, out, sizeof out);
        return out;
    }
    // The 24 lines of a mapping section: the defaults with `changes` ("action=source").
    static std::string entries(std::initializer_list<std::pair<const char*, const char*>> changes) {
        // In the order of orx_actions, so index 4 is triangle with source y and index 6 is cross
        // with source a. The two arrays must keep the same order.
        static const char* const sources[24] = {"dpup",
                                                "dpdown",
                                                "dpleft",
                                                "dpright",
                                                "y",
                                                "b",
                                                "a",
                                                "x",
                                                "leftshoulder",
                                                "lefttrigger",
                                                "rightshoulder",
                                                "righttrigger",
                                                "leftstick",
                                                "rightstick",
                                                "start",
                                                "back",
                                                "lefty-",
                                                "lefty+",
                                                "leftx-",
                                                "leftx+",
                                                "righty-",
                                                "righty+",
                                                "rightx-",
                                                "rightx+"};
        std::string s;
        for (int a = 0; a < 24; ++a) {
            const char* v = sources[a];
            // Changes are found by the action's name; a name that matches none of the actions
            // would silently change nothing in the expected text.
            for (const auto& c : changes)
                if (std::strcmp(c.first, orx_actions[a]) == 0) v = c.second;
            char line[96];
            std::snprintf(line, sizeof line, "%-9s = %s\n", orx_actions[a], v);
            s += line;
        }
        return s;
    }
};

TEST_F(PadDb, FirstLoadWritesTheDefaultFile) {
    orx_padmap_reload(path.c_str());
    // The whole text is compared, so any change to the header, the section order or the padding of
    // the entries shows up here.
    EXPECT_EQ(read_all(path),
              "; Orxport input mapping. ORX buttons are active when any listed\n"
              "; source is pressed. Per-device overrides live in [mapping.<guid>].\n"
              "; [gamepads] lists previously used pads (guid = display name).\n"
              "\n[controller]\nenabled = true\ndevice = 0\ndeadzone = 3277\n\n[mapping]\n" +
                  entries({}));
    EXPECT_EQ(orx_padmap_count(path.c_str()), 0);
    EXPECT_EQ(label(nullptr, 6), "a") << "no pad: the shared entry";
    // 24 is one past the last action, and it reads as unbound even for a pad nobody has recorded.
    EXPECT_EQ(label("x", 24), "(unbound)");
}

TEST_F(PadDb, ReadsNamesCaseEntriesAndDeadzones) {
    // The first pad is named in two places, under [gamepads] and in a mapping section, both in
    // capitals; the second is known only from its section.
    write_all(path, "; mine\n[controller]\nenabled = false\n\n# note\n[gamepads]\n"
                    "03ABCDEF00112233 = Arcade Stick\n"
                    "[mapping]\ncross = x, b\ncircle = Disabled\n"
                    "[MAPPING.03ABCDEF00112233]\ndeadzone = 250\nname_custom = 1\n"
                    "name = Ignored, already named\nsquare = A\n"
                    "[mapping.beef]\ndeadzone = -5\nname = Beef pad\nls_up = none\n");
    orx_padmap_reload(path.c_str());
    const char* stick = "03abcdef00112233";
    // Two pads and not three: both spellings of the first GUID lead to the same record.
    EXPECT_EQ(orx_padmap_count(path.c_str()), 2);
    char name[64];
    orx_padmap_pad_name(path.c_str(), stick, name, sizeof name);
    EXPECT_STREQ(name, "Arcade Stick") << "the GUID in capitals is stored lower-cased";
    orx_padmap_pad_name(path.c_str(), "03ABCDEF00112233", name, sizeof name);
    // Lower-casing happens only when the file is read. A caller that asks in capitals finds
    // nothing.
    EXPECT_STREQ(name, "") << "GUIDs compare exactly";
    EXPECT_EQ(orx_padmap_has_custom_name(path.c_str(), stick), 1);
    // Dead zones are percentages held between 0 and 100, so 250 becomes 100 and -5 becomes 0. A
    // pad that is not recorded reports 10.
    EXPECT_EQ(orx_padmap_deadzone(path.c_str(), stick), 100);
    EXPECT_EQ(orx_padmap_deadzone(path.c_str(), "beef"), 0);
    EXPECT_EQ(orx_padmap_deadzone(path.c_str(), "nobody"), 10);
    // The order of sections matters for stick: [gamepads] records it before [mapping] is read, so
    // it starts from the defaults and its cross stays a although the shared cross is x.
    struct Case {
        const char* guid;
        int action;
        const char* label;
    } cases[] = {{nullptr, 6, "x"},        // of "x, b" only x
                 {nullptr, 5, "b"},        // shared "Disabled" is empty: the default
                 {stick, 7, "a"},          // the pad's own entry, lower-cased
                 {stick, 6, "a"},          // recorded by [gamepads] before [mapping]
                 {"beef", 16, "lefty-"},   // the pad's none falls back to shared, default
                 {"nobody", 0, "dpup"}};
    for (const Case& c : cases) EXPECT_EQ(label(c.guid, c.action), c.label) << c.action;
    char guid[40], text[96];
    // Pads are numbered in the order they were recorded, so index 1 is beef and index 2 is past
    // the end.
    ASSERT_EQ(orx_padmap_pad_label(path.c_str(), 1, guid, sizeof guid, text, sizeof text), 1);
    EXPECT_STREQ(guid, "beef");
    EXPECT_STREQ(text, "Beef pad");
    EXPECT_EQ(orx_padmap_pad_label(path.c_str(), 2, guid, sizeof guid, text, sizeof text), 0);
}

// A rewrite changes only the lines whose reading changed: the user's comments, blank lines
// and source lists ("cross = a, b", read as its first source) stay where they are; a new
// pad's section is added, a forgotten one dropped.
TEST_F(PadDb, ARewriteChangesOnlyTheLinesThatChanged) {
    write_all(path,
              "; mine\n\n[controller]\nenabled = false\n\n# note\n[gamepads]\nold = Old\n"
              "[mapping]\n; shared sources\ncross = a, b\ncircle = Disabled\n[other]\nkey = 1\n");
    orx_padmap_reload(path.c_str());   // no stick line: the missing entries are added at once
    std::string missing = entries({});
    // Takes the two lines the user's [mapping] already has out of the expected additions.
    // "Disabled" counts as an entry that is there, though it binds nothing.
    for (const char* line : {"circle    = b\n", "cross     = a\n"})
        missing.erase(missing.find(line), std::strlen(line));
    const std::string first = read_all(path);
    // The additions go to the end of [mapping], before [other], and not to the end of the file.
    // The pad known only by name gets a section too, filled from the shared mapping as it stood
    // when the pad was read.
    EXPECT_EQ(first, "; mine\n\n[controller]\nenabled = false\n\n# note\n[gamepads]\nold = Old\n"
                     "[mapping]\n; shared sources\ncross = a, b\ncircle = Disabled\n" +
                         missing + "[other]\nkey = 1\n\n[mapping.old]\ndeadzone  = 10\n" +
                         "name_custom = 0\n" + entries({}))
        << first;
    EXPECT_EQ(label(nullptr, 6), "a") << "the list's first source";
    EXPECT_EQ(label(nullptr, 5), "b") << "Disabled: the default shows";
    // A pad recorded now starts from the shared mapping; its section follows the others.
    ASSERT_TRUE(orx_padmap_bind(path.c_str(), "beef", 4, settings_pad_button, 0, 0));
    EXPECT_EQ(label("beef", 4), "a");
    // Axis 1 to the negative side is written as lefty-, on an action whose default is lefty+.
    ASSERT_TRUE(orx_padmap_bind(path.c_str(), "beef", 17, settings_pad_axis, 1, -1));
    ASSERT_TRUE(orx_padmap_bind(path.c_str(), "beef", 0, settings_pad_none, 0, 0));
    // The file says "none", but the label falls back to the default source.
    EXPECT_EQ(label("beef", 0), "dpup") << "cleared: the default shows";
    // The pad has no name, so [gamepads] gains no line and everything before the new section is as
    // it was, character for character.
    EXPECT_EQ(read_all(path),
              first + "\n[mapping.beef]\ndeadzone  = 10\nname_custom = 0\n" +
                  entries({{"up", "none"}, {"triangle", "a"}, {"ls_down", "lefty-"}}));
    // Resetting goes back to the default sources; the load after it makes sure the file says so as
    // well.
    ASSERT_TRUE(orx_padmap_reset_mapping(path.c_str(), "beef"));
    orx_padmap_reload(path.c_str());
    EXPECT_EQ(label("beef", 5), "b");
    EXPECT_EQ(label(nullptr, 6), "a");
    // Forgetting drops the pad's section and nothing else.
    ASSERT_TRUE(orx_padmap_rename(path.c_str(), "beef", "Beef"));
    // The rename gave the pad a line under [gamepads], so there are two places to clean up, that
    // line and the mapping section.
    ASSERT_TRUE(orx_padmap_forget(path.c_str(), "beef"));
    // Only the blank line that was put before the pad's section is left over.
    EXPECT_EQ(read_all(path), first + "\n");
    EXPECT_EQ(orx_padmap_count(path.c_str()), 1);
}

// A file as the launcher wrote it before reads as it did, and a change rewrites its line.
TEST_F(PadDb, AnOlderFileReadsAsBefore) {
    // All 24 entries are there in both mappings, so nothing is missing and a load has no reason to
    // write.
    const std::string old = "; mine\n[controller]\nenabled = false\n# note\n[other]\nkey = 1\n"
                            "[gamepads]\nold = Old\n\n[mapping]\n" +
                            entries({{"circle", "none"}}) + "\n[mapping.old]\ndeadzone  = 10\n" +
                            "name_custom = 0\n" + entries({{"circle", "b"}}) + "\n";
    write_all(path, old);
    orx_padmap_reload(path.c_str());
    EXPECT_EQ(read_all(path), old) << "read, not rewritten";
    char name[64];
    orx_padmap_pad_name(path.c_str(), "old", name, sizeof name);
    EXPECT_STREQ(name, "Old");
    EXPECT_EQ(label(nullptr, 5), "b") << "shared none: the default";
    EXPECT_EQ(label("old", 5), "b");
    // A rename touches two lines in two sections, the display name and the flag that marks it as
    // the user's; the expected text is built by replacing just those.
    ASSERT_TRUE(orx_padmap_rename(path.c_str(), "old", "Mine"));
    std::string renamed = old;
    renamed.replace(renamed.find("old = Old"), 9, "old = Mine");
    renamed.replace(renamed.find("name_custom = 0"), 15, "name_custom = 1");
    EXPECT_EQ(read_all(path), renamed);
}

TEST_F(PadDb, UserGivenNamesStay) {
    orx_padmap_reload(path.c_str());
    // "Gamepad" is passed as the device's name but is not kept as one, so the label is made from
    // the last eight characters of the GUID.
    ASSERT_TRUE(orx_padmap_remember(path.c_str(), "0123456789ab", "Gamepad", 250));
    char guid[40], text[96];
    ASSERT_EQ(orx_padmap_pad_label(path.c_str(), 0, guid, sizeof guid, text, sizeof text), 1);
    EXPECT_STREQ(text, "Controller \xE2\x80\xA6"
                       "456789ab")
        << "no name: the GUID's end";
    // 250 is cut to 100 on this path too, as it is when a file is read.
    EXPECT_EQ(orx_padmap_deadzone(path.c_str(), "0123456789ab"), 100);
    ASSERT_TRUE(orx_padmap_remember(path.c_str(), "0123456789ab", "Pad Pro", -1));
    ASSERT_TRUE(orx_padmap_rename(path.c_str(), "0123456789ab", "Mine"));
    EXPECT_EQ(orx_padmap_has_custom_name(path.c_str(), "0123456789ab"), 1);
    // A pad that is plugged in again reports its own name; the one the user gave wins, while the
    // dead zone still follows the new value, 5.
    ASSERT_TRUE(orx_padmap_remember(path.c_str(), "0123456789ab", "Pad Pro", 5));
    char name[64];
    orx_padmap_pad_name(path.c_str(), "0123456789ab", name, sizeof name);
    EXPECT_STREQ(name, "Mine");
    EXPECT_EQ(orx_padmap_deadzone(path.c_str(), "0123456789ab"), 5);
    EXPECT_NE(read_all(path).find("[gamepads]\n0123456789ab = Mine\n"), std::string::npos);
    ASSERT_TRUE(orx_padmap_set_pad(path.c_str(), "short", "", 0, -3));
    ASSERT_EQ(orx_padmap_pad_label(path.c_str(), 1, guid, sizeof guid, text, sizeof text), 1);
    // The GUID is only five characters long, too short for the ending, so the label is the bare
    // word.
    EXPECT_STREQ(text, "Controller");
    // A negative dead zone does not count as a value here: the new pad has the default, 10.
    EXPECT_EQ(orx_padmap_deadzone(path.c_str(), "short"), 10);
    EXPECT_FALSE(orx_padmap_remember(path.c_str(), "", "x", 1)) << "no GUID, no record";
}

TEST_F(PadDb, ASeventeenthPadIsNotRecorded) {
    orx_padmap_reload(path.c_str());
    // Fills all 16 places, pad0 to pad15, each with an empty name.
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(orx_padmap_remember(path.c_str(), ("pad" + std::to_string(i)).c_str(), "", 20));
    const std::string before = read_all(path);
    EXPECT_FALSE(orx_padmap_remember(path.c_str(), "pad16", "Late", 20));
    // Binding would record an unknown pad as a side effect, so it must fail as well when the table
    // is full.
    EXPECT_FALSE(orx_padmap_bind(path.c_str(), "pad16", 0, settings_pad_button, 3, 0));
    EXPECT_EQ(read_all(path), before) << "nothing written";
    EXPECT_EQ(orx_padmap_count(path.c_str()), 16);
    // A pad that could not be recorded is still usable: it gets the default dead zone and the
    // default sources.
    EXPECT_EQ(orx_padmap_deadzone(path.c_str(), "pad16"), 10);
    EXPECT_EQ(label("pad16", 0), "dpup");
    // A forgotten pad's slot goes to the next new GUID.
    ASSERT_TRUE(orx_padmap_forget(path.c_str(), "pad3"));
    ASSERT_TRUE(orx_padmap_remember(path.c_str(), "pad16", "Late", 20));
    char guid[40], text[96];
    // Index 3 was pad3's place. The pads behind it are not moved up, so their indexes stay valid.
    ASSERT_EQ(orx_padmap_pad_label(path.c_str(), 3, guid, sizeof guid, text, sizeof text), 1);
    EXPECT_STREQ(guid, "pad16");
}

TEST_F(PadDb, AFailedWriteIsReportedAndChangesNothing) {
    // label() and the calls below go through path, so the whole test works on the file that cannot
    // be written.
    path = unwritable;
    orx_padmap_reload(path.c_str());
    char error[600] = "";
    EXPECT_FALSE(orx_padmap_rename(path.c_str(), "beef", "Mine", error, sizeof error));
    EXPECT_NE(std::strstr(error, unwritable.c_str()), nullptr) << error;
    // Renaming an unknown pad would record it first; when the write fails, that record has to be
    // taken back as well.
    EXPECT_EQ(orx_padmap_count(path.c_str()), 0) << "the pad is not recorded either";
}

// ---- The handheld keys in runtime_prefs.ini
// -------------------------------------------------------

struct Prefs : StoreFiles {
    void SetUp() override {
        StoreFiles::SetUp();
        path = (dir / "runtime_prefs.ini").string();
    }
};

TEST_F(Prefs, LinesAreReplacedInPlaceAndMissingOnesAppended) {
    // A mixture on purpose: a Windows line end, an indented line with blanks, a second spelling of
    // the same name in capitals, a comment that looks like an entry, a value that cannot be read
    // and a last line without a line end.
    write_all(path, "volume=80\r\n  keyboard.a.0 = key:4\nkeyboard.A.0=key:9\n# keyboard.b.0=none\n"
                    "keyboard.start.0=none\nkeyboard.select.0=garbage\nlast=1");
    prefs_keyboard_load(path.c_str());
    // keyboard.a.0 gives 4 and the spelling with a capital A is not read. b has only a comment and
    // start says none, so b keeps its default 27 and start is 0. The unreadable select value
    // counts as no value, so 42 stays.
    struct Case {
        int action, code;
    } cases[] = {{4, 4}, {5, 27}, {6, 0}, {7, 42}, {0, 82}, {8, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(prefs_keyboard_key(path.c_str(), c.action), c.code) << c.action;
    ASSERT_TRUE(prefs_keyboard_set(path.c_str(), 4, 29));
    // One change brings the whole file in order: line ends become plain newlines, the unreadable
    // select value is replaced by its default, and the five missing actions are added at the end
    // in action order. Foreign lines and the capital A line are kept.
    EXPECT_EQ(read_all(path), "volume=80\nkeyboard.a.0=key:29\nkeyboard.A.0=key:9\n"
                              "# keyboard.b.0=none\nkeyboard.start.0=none\n"
                              "keyboard.select.0=key:42\nlast=1\nkeyboard.up.0=key:82\n"
                              "keyboard.down.0=key:81\nkeyboard.left.0=key:80\n"
                              "keyboard.right.0=key:79\nkeyboard.b.0=key:27\n");
    prefs_keyboard_load(path.c_str());
    EXPECT_EQ(prefs_keyboard_key(path.c_str(), 4), 29);
    // Eight actions, 0 to 7.
    EXPECT_FALSE(prefs_keyboard_set(path.c_str(), 8, 1)) << "no action 8";
    ASSERT_TRUE(prefs_keyboard_reset(path.c_str()));
    EXPECT_EQ(prefs_keyboard_key(path.c_str(), 6), 40);
}

TEST_F(Prefs, LinesThatHoldTheirKeyStayAsWritten) {
    // Values are compared as numbers, so "key:081" holds 81 already and keeps its odd spelling; so
    // do the lines with extra blanks.
    const std::string kept = "  keyboard.up.0 = key:82\nkeyboard.down.0 =key:081\n"
                             "keyboard.left.0=key:80\nkeyboard.right.0=key:79\n"
                             "keyboard.b.0=key:27\nkeyboard.start.0=key:40\n"
                             "keyboard.select.0 = none\n";
    // The line that changes comes last, so everything before it can be compared as one block.
    write_all(path, kept + "keyboard.a.0=key:29\n");
    prefs_keyboard_load(path.c_str());
    ASSERT_TRUE(prefs_keyboard_set(path.c_str(), 4, 4));
    EXPECT_EQ(read_all(path), kept + "keyboard.a.0=key:4\n");
}

TEST_F(Prefs, AMissingFileIsCreatedAtTheFirstChangeAndAFailedWriteReported) {
    prefs_keyboard_load(path.c_str());
    EXPECT_FALSE(fs::exists(path));
    // Code 0 is written as "none", so the action stays unbound and does not fall back to its
    // default. The first change writes all eight actions, not just this one.
    ASSERT_TRUE(prefs_keyboard_set(path.c_str(), 0, 0));
    EXPECT_EQ(read_all(path), "keyboard.up.0=none\nkeyboard.down.0=key:81\nkeyboard.left.0=key:80\n"
                              "keyboard.right.0=key:79\nkeyboard.a.0=key:29\nkeyboard.b.0=key:27\n"
                              "keyboard.start.0=key:40\nkeyboard.select.0=key:42\n");
    char error[600] = "";
    EXPECT_FALSE(prefs_keyboard_set(unwritable.c_str(), 1, 5, error, sizeof error));
    EXPECT_NE(std::strstr(error, unwritable.c_str()), nullptr) << error;
    // The default for down, not the rejected 5.
    EXPECT_EQ(prefs_keyboard_key(unwritable.c_str(), 1), 81);
}

// ---- The generic keybinds.ini
// ----------------------------------------------------------------------

using Generic = StoreFiles;

TEST_F(Generic, CreatedBesideTheBasePathAndReadBack) {
    // Only the folder of this path is used: the store's file is always named keybinds.ini, which
    // is what path points to.
    const std::string base = (dir / "cfg.ini").string();
    keybinds_ini_load(base.c_str());   // no file yet: written from the current keys
    const std::string text = read_all(path);
    EXPECT_EQ(text.rfind("# Controller Keybinds\n", 0), 0u);
    EXPECT_NE(text.find("# Player 2 is unbound by default \xE2\x80\x94 fill in keys to enable a "
                        "second\n# keyboard player.\n\n[player1]\na       = X\nb       = Z\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("l3      = None\nr3      = None\n\n[player2]\na       = None\n"),
              std::string::npos);
    // Players are counted from 1 in this store. Setting a key changes memory only, and nothing
    // reaches the file until the save.
    keybinds_ini_set(1, 0, 44);
    keybinds_ini_set(2, 6, 40);
    keybinds_ini_set(1, 16, 1);   // no action 16: nothing
    ASSERT_TRUE(keybinds_ini_save());
    EXPECT_NE(read_all(path).find("[player1]\na       = Space\n"), std::string::npos)
        << "saved into the base path's folder";
    // Memory goes back to the defaults first, so the 44 and the 40 read below must have come from
    // the file.
    keybinds_ini_reset_player(1);
    keybinds_ini_reset_player(2);
    keybinds_ini_load(base.c_str());   // read over the store
    EXPECT_EQ(keybinds_ini_get(1, 0), 44);
    EXPECT_EQ(keybinds_ini_get(2, 6), 40);
    EXPECT_EQ(keybinds_ini_get(7, 0), 44) << "any other number is the first player";
    // This store has no path argument and is shared by the whole process. The tests put both
    // players back so that the next one starts from the defaults.
    keybinds_ini_reset_player(1);
    keybinds_ini_reset_player(2);
    ASSERT_TRUE(keybinds_ini_save());
}

TEST_F(Generic, SectionsNamesAndAliases) {
    // Player 2 has no keys by default, so its single line shows that the reader sets exactly what
    // the file says. The [Player1] line stands last and must not be taken for player 1's.
    write_all(path, "[player2]\nstart = Return\n[player1]\n  L2 = Lctrl\nr2 = Lalt\n"
                    "[Player1]\nup = W\n");
    // The file name "x" does not matter and need not exist; the folder decides.
    keybinds_ini_load((dir / "x").string().c_str());
    EXPECT_EQ(keybinds_ini_get(2, 6), 40);
    EXPECT_EQ(keybinds_ini_get(2, 0), 0) << "player 2 has that one key and none else";
    EXPECT_EQ(keybinds_ini_get(1, 12), 224) << "lctrl";
    EXPECT_EQ(keybinds_ini_get(1, 13), 0) << "no alt aliases";
    EXPECT_EQ(keybinds_ini_get(1, 8), 82) << "Player1 selects nothing";
    keybinds_ini_reset_player(1);
    keybinds_ini_reset_player(2);
    // The default for r2 comes back after the unknown alias had left it unbound.
    EXPECT_EQ(keybinds_ini_get(1, 13), 8);
    // A write that fails is reported and the file stays.
    const std::string before = read_all(path);
    // Only the folder loses its write permission; the file's own permissions stay as they are.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    char error[600] = "";
    const bool saved = keybinds_ini_save(error, sizeof error);
    // Given back before anything is checked, so that the temporary folder can be removed even if a
    // check fails.
    fs::permissions(dir, fs::perms::owner_all);
    // The superuser may write in spite of the permissions, so under that account there is no
    // failure to look for.
    if (geteuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_NE(std::strstr(error, path.c_str()), nullptr) << error;
        EXPECT_EQ(read_all(path), before);
    }
}

// ---- Key names --------------------------------------------------------------------------------

// Every scancode comes back from the 8-bit and the generic key files (the disc family's file:
// OrxKeys.EveryKeyReadsBackInTheWrittenForm): SDL's name where it names that key, the
// numbered form where SDL names it not (100, the key beside left Shift) or names another
// key first (158, a second Return).
TEST_F(StoreFiles, EveryScancodeComesBackFromTheNameFiles) {
    EXPECT_STREQ(store_key_name(100), "Scancode 100");
    EXPECT_STREQ(store_key_name(158), "Scancode 158");
    EXPECT_STREQ(store_key_name(40), "Return");
    EXPECT_STREQ(store_key_name(0), "None");
    // The numbered form is read in any letter case and takes 1 to 511. No number, a number outside
    // that range or anything behind the digits makes the name unknown.
    struct Name {
        const char* text;
        int code;
    } names[] = {{"scancode 100", 100}, {"Scancode 511", 511}, {"Scancode 512", 0},
                 {"Scancode 0", 0},     {"Scancode ", 0},      {"Scancode 4x", 0}};
    for (const Name& n : names) EXPECT_EQ(key_from_name(n.text), n.code) << n.text;

    const std::string kvs = (dir / "kvs.ini").string();
    kvs_keybinds_load(kvs.c_str());
    // Walks through the scancodes in groups of one player's eight actions. The last group starts
    // at 505 and reaches 512, which is no scancode, so that action is set to 0 instead.
    for (int base = 1; base < SDL_NUM_SCANCODES; base += kvs_action_count) {
        const auto code = [&](int a) { return base + a < SDL_NUM_SCANCODES ? base + a : 0; };
        for (int a = 0; a < kvs_action_count; ++a)
            ASSERT_TRUE(kvs_keybinds_set_key(kvs.c_str(), 1, a, code(a)));
        // Loaded anew after each group, so the codes compared have been through the file as names.
        kvs_keybinds_load(kvs.c_str());
        for (int a = 0; a < kvs_action_count; ++a)
            EXPECT_EQ(kvs_keybinds_get(kvs.c_str(), 1, a), code(a)) << store_key_name(code(a));
    }

    const std::string base_path = (dir / "cfg.ini").string();
    keybinds_ini_load(base_path.c_str());
    // The same with sixteen actions: the last group starts at 497, and its last action is again
    // the one set to 0.
    for (int base = 1; base < SDL_NUM_SCANCODES; base += generic_action_count) {
        const auto code = [&](int a) { return base + a < SDL_NUM_SCANCODES ? base + a : 0; };
        for (int a = 0; a < generic_action_count; ++a) keybinds_ini_set(2, a, code(a));
        ASSERT_TRUE(keybinds_ini_save());
        // Clears the player in memory, so that a line the file lacks or a name it cannot read
        // shows up as a wrong code.
        keybinds_ini_reset_player(2);
        keybinds_ini_load(base_path.c_str());
        for (int a = 0; a < generic_action_count; ++a)
            EXPECT_EQ(keybinds_ini_get(2, a), code(a)) << store_key_name(code(a));
    }
    keybinds_ini_reset_player(2);
}

// A save sets each key on its own line and keeps the user's comments, notes and lines.
TEST_F(Generic, ASaveKeepsTheUsersLines) {
    // The two lines with keys hold what the defaults say, so after the load only the key set below
    // differs from the file.
    write_all(path, "# mine\n[player1]\na = Z ; fire\n# more\nstart = Return\n");
    keybinds_ini_load((dir / "x").string().c_str());
    EXPECT_EQ(keybinds_ini_get(1, 0), 29) << "Z ; fire";
    keybinds_ini_set(1, 0, 27);
    ASSERT_TRUE(keybinds_ini_save());
    const std::string text = read_all(path);
    // Only the line for a is rewritten in the padded form, with its note. "start = Return" keeps
    // its own spacing because its key did not change, and b is added at the end of the section.
    EXPECT_EQ(text.rfind("# mine\n[player1]\na       = X ; fire\n# more\nstart = Return\n"
                         "b       = Z\n",
                         0),
              0u)
        << text;
    // The section that is missing altogether is added as well, with all its keys as None.
    EXPECT_NE(text.find("\n\n[player2]\na       = None\n"), std::string::npos) << text;
    keybinds_ini_reset_player(1);
    keybinds_ini_reset_player(2);
}

// ---- The binding operations under each profile -----------------------------------------------

struct ProfileOps : StoreFiles {
    // On the heap, as in the ROM tests, and new for each test, so that no names are left from
    // another profile.
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    std::string bindings;
    // The profile is found by the system's name.
    void open(const char* system_name, const char* id, const char* file,
              SourceKind source = source_kind_keyboard) {
        // Only player 1's input source is set. It decides what a reset of that player acts on: the
        // keys, or the mapping of the pad.
        LauncherSettings settings{};
        settings.input_source[0] = source;
        LauncherGameDesc desc{};
        desc.system_name = system_name;
        model_init(m.get(), &settings, &desc, nullptr);
        ASSERT_NE(m->profile, nullptr);
        ASSERT_STREQ(m->profile->id, id);
        bindings = (dir / file).string();
    }
    // Kept apart from open so that a test can put files in place and fill in pad GUIDs first; the
    // names shown are worked out during the load.
    void load() { bindings_load(m.get(), nullptr, bindings.c_str()); }
    void TearDown() override {
        // A global pointer that outlives the fixture and its strings; cleared so that no path from
        // this test reaches the next.
        launcher_bindings_path = nullptr;
        StoreFiles::TearDown();
    }
};

TEST_F(ProfileOps, DiscFamilyKeysAndPads) {
    open("ORRIVOX", "orx", "keybinds.ini", source_kind_device);
    // The GUIDs go in after the model is set up and before the load, which looks up the pads'
    // names by them.
    std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "03abcdef00112233");
    std::snprintf(m->settings.pad_guid[1], sizeof m->settings.pad_guid[1], "0badc0de");
    // The pad database is a second file beside the key file, under the fixed name input.ini. Its
    // GUID in capitals has to find the lower-case one in the settings.
    write_all(dir / "input.ini", "[gamepads]\n03ABCDEF00112233 = Arcade Stick\n[mapping]\n"
                                 "ls_up = lefty-\n");
    load();
    EXPECT_STREQ(m->device_names[0], "Arcade Stick") << "the pad database's name";
    EXPECT_STREQ(m->key_names[0][4], "A") << "triangle";
    EXPECT_STREQ(m->alt_key_names[0][4], "(unbound)");
    EXPECT_STREQ(m->pad_names[0][6], "a") << "cross";
    // The operations count players from 1 while the name arrays count from 0, so player 1's
    // triangle is key_names[0][4].
    binding_set_key(m.get(), 1, 4, 26);
    EXPECT_STREQ(m->key_names[0][4], "W");
    EXPECT_NE(read_all(bindings).find("triangle  = W\n"), std::string::npos);
    binding_set_pad(m.get(), 1, 6, settings_pad_button, 3, 0);
    EXPECT_STREQ(m->pad_names[0][6], "y");
    // The change went into a section of the pad's own and not into the shared mapping.
    EXPECT_NE(read_all(dir / "input.ini").find("[mapping.03abcdef00112233]\n"), std::string::npos);
    EXPECT_TRUE(binding_reset_player(m.get(), 1)) << "a player with a pad resets the mapping";
    EXPECT_STREQ(m->pad_names[0][6], "a");
    EXPECT_STREQ(m->key_names[0][4], "W") << "the keys stay";
}

// There is no pad database yet, so the name is made from the last eight characters of the GUID.
TEST_F(ProfileOps, DiscFamilyNameFromTheGuid) {
    open("ORRIVOX", "orx", "keybinds.ini", source_kind_device);
    std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "0300000012345678abcd");
    load();
    EXPECT_STREQ(m->device_names[0], "Controller \xE2\x80\xA6"
                                     "5678abcd");
}

TEST_F(ProfileOps, SixtyFourBitSharedBlocks) {
    open("QUENTA 64", "q64", "input.cfg");
    load();
    EXPECT_STREQ(m->key_names[0][0], "X");
    // Row 2 is Z, whose second key is Space by default.
    EXPECT_STREQ(m->alt_key_names[0][2], "Space");
    EXPECT_STREQ(m->key_names[3][0], "X") << "every player shows the shared keyboard block";
    binding_set_key(m.get(), 1, 0, 4);
    EXPECT_NE(read_all(bindings).find("kb.A.0=key:4\n"), std::string::npos);
    // Player 1 made the change and player 6 shows it, since there is one keyboard block for all of
    // them.
    EXPECT_STREQ(m->key_names[5][0], "A");
    // For the same reason, resetting player 2 also undoes what player 1 had set.
    EXPECT_TRUE(binding_reset_player(m.get(), 2));
    EXPECT_STREQ(m->key_names[0][0], "X");
}

TEST_F(ProfileOps, EightBitKeysAndLightGun) {
    open("QUENTA HOME SYSTEM", "kvs", "keybinds.ini");
    // Only the mouse switch is given, so the crosshair has to come up with its default, on.
    write_all(bindings, "[player2]\nstart = P\n[flicker]\nmouse = off\n");
    load();
    EXPECT_EQ(m->flicker_mouse, 0);
    EXPECT_EQ(m->flicker_crosshair, 1);
    EXPECT_STREQ(m->key_names[1][6], "P");
    // 19 is the key the line already holds, so the line keeps its form.
    binding_set_key(m.get(), 2, 6, 19);
    EXPECT_NE(read_all(bindings).find("[player2]\nstart = P\n"), std::string::npos)
        << "the name of scancode 19 is P too";
    // The section has no line for up yet; it is added at the section's end, behind start and
    // before [flicker].
    binding_set_key(m.get(), 2, 0, 26);
    EXPECT_NE(read_all(bindings).find("[player2]\nstart = P\nup = W\n"), std::string::npos);
    EXPECT_STREQ(m->key_names[1][0], "W");
    const std::string text = read_all(bindings);
    // Both the names shown and the whole file are compared, since the call itself returns nothing
    // that is checked here.
    binding_set_key(m.get(), 3, 0, 26);   // no third player: nothing
    EXPECT_STREQ(m->key_names[2][0], "(unbound)");
    EXPECT_EQ(read_all(bindings), text);
}

TEST_F(ProfileOps, HandheldKeysInThePreferences) {
    open("LUMO POCKET", "lp", "runtime_prefs.ini");
    write_all(bindings, "scale=3\n");
    load();
    EXPECT_TRUE(profile_is_handheld(m.get()));
    // Row 7 is select, with Backspace as its default, since the file has no line for it.
    EXPECT_STREQ(m->key_names[0][7], "Backspace");
    binding_set_key(m.get(), 1, 4, 4);
    // The first change writes the other actions too, behind the line that belongs to someone else.
    EXPECT_EQ(read_all(bindings).rfind("scale=3\nkeyboard.up.0=key:82\n", 0), 0u);
    EXPECT_NE(read_all(bindings).find("keyboard.a.0=key:4\n"), std::string::npos);
    const std::string text = read_all(bindings);
    binding_set_key(m.get(), 2, 4, 44);   // one player only
    EXPECT_STRNE(m->key_names[1][4], "Space");
    EXPECT_EQ(read_all(bindings), text);
}

TEST_F(ProfileOps, OtherProfilesUseTheGenericFileInTheWorkingDirectory) {
    // Takes note of the working directory when it is created and goes back when the test ends,
    // also when an ASSERT leaves it early. It must therefore exist before the directory is
    // changed.
    struct Back {
        fs::path to = fs::current_path();
        ~Back() { fs::current_path(to); }
    } back;
    fs::current_path(dir);
    // The name given here is not used by this profile: its keys go to keybinds.ini in the working
    // directory, which is the temporary folder by now.
    open("LUMO POCKET PLUS", "lpx", "ignored.ini");
    load();
    EXPECT_TRUE(fs::exists(dir / "keybinds.ini"));
    // Rows of the page are not action numbers of the generic store: there action 6 is start, here
    // row 6 is l. The names below are right only if rows are translated on the way.
    EXPECT_STREQ(m->key_names[0][6], "C") << "row 6 of this profile is l";
    EXPECT_STREQ(m->key_names[0][8], "Return") << "row 8 is start";
    binding_set_key(m.get(), 1, 6, 20);
    // The write goes through the same translation: row 6 must change the line for l and not the
    // one for start.
    EXPECT_NE(read_all(dir / "keybinds.ini").find("l       = Q\n"), std::string::npos);
    binding_set_key(m.get(), 1, 10, 20);   // beyond this profile's ten rows: nothing
    EXPECT_STRNE(m->key_names[0][10], "Q");
    // Restores the names shown and also the store shared by the process, so no key of this test is
    // left in it.
    EXPECT_TRUE(binding_reset_player(m.get(), 1));
    EXPECT_STREQ(m->key_names[0][6], "C");
}

}   // namespace
