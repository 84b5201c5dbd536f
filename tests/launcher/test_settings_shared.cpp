// settings.ini between the launcher and the host: the launcher's binding store writes the
// input sections into a file the host wrote, the host reads the same bindings back and its
// own save keeps them, and the skip-launcher popup names the switch the host reads.
#include "input_config.h"
#include "launcher_bindings.h"
#include "launcher_internal.h"
#include "settings.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct SharedFile : ::testing::Test {
    files_test::TempDir tmp;
    const fs::path ini = tmp.file("settings.ini");
    void SetUp() override {
        settings_defaults();
        input_defaults();
        corvane_binds_loaded = 0;
    }
    std::string text() const { return files_test::read_file(ini); }
};

TEST_F(SharedFile, LauncherWritesHostReads) {
    // Both sides start from the one table of defaults.
    for (int player = 0; player < 2; ++player) {
        for (int a = 0; a < corvane_bind_action_count; ++a) {
            EXPECT_EQ(corvane_binds_key(ini.c_str(), player, a), input_ports[player].key[a]);
            SettingsPadKind kind = settings_pad_none;
            int index = 0, direction = 0;
            corvane_binds_pad(ini.c_str(), player, a, &kind, &index, &direction);
            EXPECT_EQ(kind, input_ports[player].pad[a].kind);
            EXPECT_EQ(index, input_ports[player].pad[a].index);
        }
    }
    ASSERT_EQ(settings_save(ini.c_str()), 1);
    { std::ofstream(ini, std::ios::app) << "# the user's note\n[tool]\nx = 1\n"; }
    corvane_binds_loaded = 0;
    ASSERT_TRUE(corvane_binds_set_key(ini.c_str(), 0, 4, 44));
    ASSERT_TRUE(corvane_binds_set_pad(ini.c_str(), 1, 11, settings_pad_axis, 3, -1));
    ASSERT_TRUE(corvane_binds_set_pad(ini.c_str(), 0, 0, settings_pad_none, 0, 0));
    ASSERT_TRUE(corvane_binds_set_key(ini.c_str(), 1, 7, 0));

    input_defaults();
    ASSERT_EQ(settings_load(ini.c_str()), 1);
    EXPECT_EQ(input_ports[0].key[4], 44);
    EXPECT_EQ(input_ports[1].pad[11].kind, settings_pad_axis);
    EXPECT_EQ(input_ports[1].pad[11].index, 3);
    EXPECT_EQ(input_ports[1].pad[11].direction, -1);
    EXPECT_EQ(input_ports[0].pad[0].kind, settings_pad_none);
    EXPECT_EQ(input_ports[1].key[7], 0);

    // The host's save (as after PLAY) keeps the launcher's bindings and the user's lines.
    runtime_settings.volume = 30;
    ASSERT_EQ(settings_save(ini.c_str()), 1);
    EXPECT_NE(text().find("# the user's note\n[tool]\nx = 1\n"), std::string::npos) << text();
    corvane_binds_loaded = 0;
    EXPECT_EQ(corvane_binds_key(ini.c_str(), 0, 4), 44);
    SettingsPadKind kind = settings_pad_none;
    int index = 0, direction = 0;
    corvane_binds_pad(ini.c_str(), 1, 11, &kind, &index, &direction);
    EXPECT_EQ(kind, settings_pad_axis);
    EXPECT_EQ(direction, -1);
}

// A binding line written by hand in another case ("key.down") is Down's line for the
// launcher as for the host: the launcher shows the user's key, a change of another key and
// PLAY (the host's reload and save) leave that line as the user wrote it, and no second line
// for Down appears.
TEST_F(SharedFile, HandWrittenKeyInAnyCaseIsKept) {
    { std::ofstream(ini) << "[input.p1]\nkey.down = 9\npad.START = button:3\n"; }
    EXPECT_EQ(corvane_binds_key(ini.c_str(), 0, 1), 9);
    SettingsPadKind kind = settings_pad_none;
    int index = 0, direction = 0;
    corvane_binds_pad(ini.c_str(), 0, 7, &kind, &index, &direction);
    EXPECT_EQ(index, 3);
    ASSERT_TRUE(corvane_binds_set_key(ini.c_str(), 0, 0, 44));   // Up

    // PLAY: the host reads the file the launcher rewrote, then saves its own lines.
    ASSERT_EQ(settings_load(ini.c_str()), 1);
    ASSERT_EQ(settings_save(ini.c_str()), 1);
    const std::string t = text();
    // Player 1's lines for Down and Start, in any case.
    int down_lines = 0, start_lines = 0;
    bool p1 = false;
    for (std::size_t at = 0; at < t.size();) {
        const std::size_t end = t.find('\n', at);
        std::string line = t.substr(at, end - at);
        for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (line.rfind('[', 0) == 0) p1 = line == "[input.p1]";
        down_lines += p1 && line.rfind("key.down ", 0) == 0;
        start_lines += p1 && line.rfind("pad.start ", 0) == 0;
        at = end == std::string::npos ? t.size() : end + 1;
    }
    EXPECT_EQ(down_lines, 1) << t;
    EXPECT_EQ(start_lines, 1) << t;
    EXPECT_NE(t.find("key.down = 9\n"), std::string::npos) << t;
    input_defaults();
    ASSERT_EQ(settings_load(ini.c_str()), 1);
    EXPECT_EQ(input_ports[0].key[1], 9);
    EXPECT_EQ(input_ports[0].key[0], 44);
    EXPECT_EQ(input_ports[0].pad[7].index, 3);
}

// The popup's instruction, followed to the letter, switches the host's skip off.
TEST_F(SharedFile, SkipLauncherTextNamesTheHostsSetting) {
    const std::string note = frame_skip_launcher_text;
    EXPECT_EQ(note.find("config.ini"), std::string::npos) << note;
    const std::size_t open = note.find("set \"") + 5, close = note.find('"', open);
    ASSERT_NE(close, std::string::npos);
    const std::string line = note.substr(open, close - open);
    EXPECT_NE(note.find("under [launcher] in settings.ini"), std::string::npos) << note;
    runtime_settings.skip_launcher = 1;
    ASSERT_EQ(settings_save(ini.c_str()), 1);
    { std::ofstream(ini, std::ios::app) << "[launcher]\n" << line << "\n"; }
    ASSERT_EQ(settings_load(ini.c_str()), 1);
    EXPECT_EQ(runtime_settings.skip_launcher, 0) << line;
}

}   // namespace
