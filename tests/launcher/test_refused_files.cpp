// Key and binding files at the shared reader's size limit (1048576 bytes): one over it is
// said on the controller page's status line when the store loads (config.ini, the hotkeys',
// on the HOTKEYS panel), and a rebind that would push one over it is refused there with the
// reason, the file left as it was.
#include "full_host.h"
#include "launcher_bindings.h"
#include "launcher_internal.h"
#include "launcher_model.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

namespace fs = std::filesystem;

const SystemProfile* profile_with_id(const char* id) {
    for (const SystemProfile& p : system_profiles)
        if (p.id && std::strcmp(p.id, id) == 0) return &p;
    return nullptr;
}

// One store's files: the family, the store's file and the file a case is about.
struct StoreCase {
    const char* family;
    const char* bindings;   // the store's file
    const char* file;       // the file the case is about
    const char* shown;      // its name in the messages, when not its path
};

// A model of one family in a fresh folder, which is also the working directory (the generic
// key file is read from there).
struct RefusedFiles : ::testing::Test {
    files_test::TempDir dir;
    fs::path saved_cwd = fs::current_path();
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    // The stores keep the paths they are given.
    std::string bindings, hotkeys;
    void SetUp() override { fs::current_path(dir.path); }
    void TearDown() override {
        launcher_bindings_path = nullptr;
        launcher_hotkeys_path = nullptr;
        fs::current_path(saved_cwd);
    }
    void load(const char* family, const char* bindings_file) {
        *m = LauncherModel{};
        m->players = 2;
        m->profile = profile_with_id(family);
        ASSERT_NE(m->profile, nullptr) << family;
        bindings = dir.file(bindings_file);
        hotkeys = dir.file("config.ini");
        bindings_load(m.get(), hotkeys.c_str(), bindings.c_str());
    }
    // Empties the folder, puts `text` at the case's file and loads the case's family; the
    // name the messages give the file.
    std::string start(const StoreCase& c, const std::string& text) {
        std::vector<fs::path> entries;
        for (const auto& e : fs::directory_iterator(dir.path)) entries.push_back(e.path());
        for (const fs::path& e : entries) fs::remove_all(e);
        files_test::write_file(dir.file(c.file), text);
        load(c.family, c.bindings);
        return c.shown ? c.shown : dir.file(c.file);
    }
};

// `bytes` long: `head`, then one comment line filling the rest.
std::string file_of(std::size_t bytes, const std::string& head) {
    return head + "# " + std::string(bytes - head.size() - 3, 'x') + "\n";
}

TEST_F(RefusedFiles, AKeyFileOverTheLimitIsSaidOnThePage) {
    const StoreCase rows[] = {
        {"corvane", "settings.ini", "settings.ini", nullptr},
        {"orx", "keybinds.ini", "keybinds.ini", nullptr},
        {"orx", "keybinds.ini", "input.ini", nullptr},   // the pad database beside it
        {"q64", "input.cfg", "input.cfg", nullptr},
        {"kvs", "keybinds.ini", "keybinds.ini", nullptr},
        {"lp", "runtime_prefs.ini", "runtime_prefs.ini", nullptr},
        // The generic store reads keybinds.ini in the working folder.
        {"skvs", "keybinds.ini", "keybinds.ini", "keybinds.ini"},
    };
    const std::string text = file_of(1048577, "[player1]\n");
    for (const StoreCase& r : rows) {
        SCOPED_TRACE(std::string(r.family) + " " + r.file);
        const std::string shown = start(r, text);
        const std::string status = m->binding_status;
        EXPECT_NE(status.find(shown + " cannot be read: larger than 1048576 bytes"),
                  std::string::npos)
            << status;
        EXPECT_NE(status.find("the keys shown are the defaults"), std::string::npos) << status;
        EXPECT_EQ(files_test::read_file(dir.file(r.file)), text) << "the file is left as it is";
    }
    // A file that reads says nothing.
    start({"kvs", "keybinds.ini", "keybinds.ini", nullptr}, file_of(1048576, "[player1]\n"));
    EXPECT_STREQ(m->binding_status, "");
}

TEST_F(RefusedFiles, ARebindThatWouldOutgrowTheReaderIsRefusedOnThePage) {
    const auto rebind = [](LauncherModel* m) { binding_set_key(m, 1, 4, 20); };
    const struct {
        StoreCase store;
        std::function<void(LauncherModel*)> change;
        bool hotkeys = false;
    } rows[] = {
        {{"corvane", "settings.ini", "settings.ini", nullptr}, rebind},
        {{"kvs", "keybinds.ini", "keybinds.ini", nullptr}, rebind},
        {{"skvs", "keybinds.ini", "keybinds.ini", "keybinds.ini"}, rebind},
        // Said on the HOTKEYS panel instead (AHotkeyFileItCannotReadIsSaidOnTheHotkeysPanel).
        {{"corvane", "settings.ini", "config.ini", nullptr},
         [](LauncherModel* m) { hotkey_set(m, 1, SDLK_a, 0); },
         true},
    };
    // Readable, and every store adds more than the 10 bytes left.
    const std::string text = file_of(1048566, "");
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.store.family) + " " + r.store.file);
        const std::string shown = start(r.store, text);
        ASSERT_STREQ(m->binding_status, "");
        r.change(m.get());
        const std::string status = r.hotkeys ? m->hotkey_status : m->binding_status;
        EXPECT_NE(status.find(shown + " is not saved: it would be "), std::string::npos) << status;
        EXPECT_NE(status.find("larger than 1048576 bytes"), std::string::npos) << status;
        EXPECT_EQ(files_test::read_file(dir.file(r.store.file)), text)
            << "the file is left as it was";
    }
}

// config.ini, the hotkeys' key map, over the limit: the HOTKEYS panel says so below the
// hotkeys it shows, which are the defaults, and a hotkey captured then is refused there, the
// file left as it is. The controller page's line is the key file's: a hotkey saved leaves
// what it says standing.
TEST_F(RefusedFiles, AHotkeyFileItCannotReadIsSaidOnTheHotkeysPanel) {
    full_host_test::FullHost host;   // its profile's settings page shows the HOTKEYS panel
    full_host_test::full_host_make(&host, dir.path);
    host.hotkeys_path = dir.file("config.ini");
    host.desc.hotkeys_path = host.hotkeys_path.c_str();
    const std::string text = file_of(1048577, "[KeyMap]\nReset = F5\n");
    files_test::write_file(host.hotkeys_path, text);
    full_host_test::FullHostRun run;
    full_host_test::full_host_run_open(&run, &host, "");
    LauncherModel* m = run.m;
    model_select_page(m, launcher_page_settings);
    full_host_test::full_host_run_frames(&run, 2);
    const std::string said = host.hotkeys_path +
                             " cannot be read: larger than 1048576 bytes, not a settings file; "
                             "the keys shown are the defaults, and the file is left as it is";
    std::string drawn = full_host_test::full_host_run_text(&run);
    const std::size_t reset = drawn.find("Reset [ Ctrl+R ]");
    ASSERT_NE(reset, std::string::npos) << "the default, not the file's F5: " << drawn;
    EXPECT_NE(drawn.find(said, reset), std::string::npos) << drawn;
    EXPECT_STREQ(m->hotkey_status, said.c_str());
    EXPECT_STREQ(m->binding_status, "") << "the controller page's line is the key file's";

    hotkey_set(m, 1, SDLK_a, 0);
    drawn = full_host_test::full_host_run_text(&run);
    EXPECT_NE(drawn.find("Reset [ Ctrl+R ]"), std::string::npos) << drawn;
    const std::string refused = m->hotkey_status;
    EXPECT_EQ(refused.find(host.hotkeys_path + " "), 0u) << refused;
    EXPECT_NE(refused.find("larger than 1048576 bytes"), std::string::npos) << refused;
    EXPECT_NE(drawn.find(refused), std::string::npos) << drawn;
    EXPECT_EQ(files_test::read_file(host.hotkeys_path), text) << "the file is left as it is";

    // A key file the controller page says it cannot read, and a hotkey that is saved.
    files_test::write_file(host.hotkeys_path, "[KeyMap]\n");
    files_test::write_file(dir.file("keybinds.ini"), file_of(1048577, "[player1]\n"));
    bindings_load(m, host.hotkeys_path.c_str(), nullptr);
    ASSERT_STREQ(m->hotkey_status, "");
    const std::string page = m->binding_status;
    ASSERT_NE(page.find("keybinds.ini cannot be read"), std::string::npos) << page;
    hotkey_set(m, 1, SDLK_a, 0);
    EXPECT_STREQ(m->hotkey_names[1], "A");
    EXPECT_EQ(m->binding_status, page);
    full_host_test::full_host_run_close(&run);
}

}   // namespace
