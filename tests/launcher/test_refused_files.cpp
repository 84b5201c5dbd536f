// Key and binding files at the shared reader's size limit (1048576 bytes): one over it is
// said on the controller page's status line when the store loads (config.ini, the hotkeys',
// on the HOTKEYS panel), and a rebind that would push one over it is refused there with the
// reason, the file left as it was. One the user mends while the launcher is open is read
// again before the next change is written to it.
#include "full_host.h"
#include "headless_ui.h"
#include "launcher_bindings.h"
#include "launcher_internal.h"
#include "launcher_model.h"
#include "launcher_pages.h"
#include "launcher_profiles.h"
#include "ports_pads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// The text of player 1's controller page as one frame draws it, headless.
std::string controller_page_text(LauncherModel* m) {
    headless_ui_test::headless_context(1100, 880);
    LauncherTheme theme{};
    theme_for_system(&theme, m->profile->id);
    headless_ui_test::HeadlessLog log;
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(1100, 880));
    ImGui::Begin("controller page");
    headless_ui_test::headless_log_begin(&log);
    panel_controller_config(m, &theme);
    headless_ui_test::headless_log_end(&log);
    ImGui::End();
    ImGui::Render();
    ImGui::DestroyContext();
    return log.text;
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
        const std::string drawn = controller_page_text(m.get());
        EXPECT_NE(drawn.find(shown + " cannot be read: larger than 1048576 bytes, not a "
                                     "settings file; the keys shown are the defaults, and the "
                                     "file is left as it is"),
                  std::string::npos)
            << drawn;
        EXPECT_EQ(files_test::read_file(dir.file(r.file)), text) << "the file is left as it is";
    }
    // Both of the disc family's files refused: the page says each.
    start({"orx", "keybinds.ini", "keybinds.ini", nullptr}, text);
    files_test::write_file(dir.file("input.ini"), text);
    load("orx", "keybinds.ini");
    const std::string drawn = controller_page_text(m.get());
    for (const char* file : {"keybinds.ini", "input.ini"})
        EXPECT_NE(drawn.find(dir.file(file) + " cannot be read"), std::string::npos) << drawn;
    // A file that reads says nothing.
    start({"kvs", "keybinds.ini", "keybinds.ini", nullptr}, file_of(1048576, "[player1]\n"));
    EXPECT_EQ(controller_page_text(m.get()).find("cannot be read"), std::string::npos);
}

// A file refused at load stays said while it cannot be read, whatever a write does
// meanwhile: a rebind saved to the disc family's key file leaves the pad database's defaults
// on the page, and a rebind to a file still over the limit is refused, the file left as it
// is. A load that reads the file ends it.
TEST_F(RefusedFiles, AFileRefusedAtLoadIsSaidWhileItCannotBeRead) {
    const struct {
        StoreCase store;
        bool saved;   // the rebind goes to another file, which reads
    } rows[] = {
        {{"orx", "keybinds.ini", "input.ini", nullptr}, true},
        {{"corvane", "settings.ini", "settings.ini", nullptr}, false},
        {{"kvs", "keybinds.ini", "keybinds.ini", nullptr}, false},
        {{"q64", "input.cfg", "input.cfg", nullptr}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.store.family) + " " + r.store.file);
        const std::string text = file_of(1048577, "[player1]\n");
        const std::string said = start(r.store, text) +
                                 " cannot be read: larger than 1048576 bytes, not a settings "
                                 "file; the keys shown are the defaults";
        EXPECT_NE(controller_page_text(m.get()).find(said), std::string::npos) << "at load";
        binding_set_key(m.get(), 1, 4, 20);
        EXPECT_EQ(std::string(m->key_names[0][4]) == "Q", r.saved) << m->key_names[0][4];
        std::string drawn = controller_page_text(m.get());
        EXPECT_NE(drawn.find(said), std::string::npos) << drawn;
        EXPECT_EQ(files_test::read_file(dir.file(r.store.file)), text);
        // Loaded again, the file reads.
        files_test::write_file(dir.file(r.store.file), "\n");
        bindings_load(m.get(), hotkeys.c_str(), bindings.c_str());
        drawn = controller_page_text(m.get());
        EXPECT_EQ(drawn.find(said), std::string::npos) << drawn;
    }
}

// A file refused at load that the user mends while the launcher is open (trimmed under the
// limit) is read again before a change is written to the store: the change lands beside the
// user's keys instead of the defaults the refusal left going over them, and the page shows
// the file's keys without the refusal.
TEST_F(RefusedFiles, AFileMendedWhileOpenIsReadAgainBeforeAChange) {
    constexpr char pad[] = "030000005e0400008e02000010010000";
    const struct {
        StoreCase store;
        const char* users;   // the mended file: one key of the user's
        const char* users_line;
        const char* users_name;   // that key on the page
        bool pads;                // shown among the pad names, for the player's pad
        int users_action;
        std::function<void(LauncherModel*)> change;   // another input's
        const char* changed_line;
    } rows[] = {
        {{"corvane", "settings.ini", "settings.ini", nullptr},
         "[input.p1]\nkey.Up = 26\n",
         "key.Up = 26",
         "W",
         false,
         0,
         [](LauncherModel* m) { binding_set_key(m, 1, 4, 20); },
         "key.A = 20"},
        {{"orx", "keybinds.ini", "keybinds.ini", nullptr},
         "[player1]\ntriangle = W\n",
         "triangle = W",
         "W",
         false,
         4,
         [](LauncherModel* m) { binding_set_key(m, 1, 6, 20); },
         "cross     = Q"},
        // The second key, captured on the disc family's own panel.
        {{"orx", "keybinds.ini", "keybinds.ini", nullptr},
         "[player1]\ntriangle = W\n",
         "triangle = W",
         "W",
         false,
         4,
         [](LauncherModel* m) { orx_binding_set_key_slot(m, 1, 6, 1, 20); },
         "cross     = X, Q"},
        {{"orx", "keybinds.ini", "input.ini", nullptr},
         "[mapping]\ncross = x\n",
         "cross = x",
         "x",
         true,
         6,
         [](LauncherModel* m) { binding_set_pad(m, 1, 4, settings_pad_button, 3, 0); },
         "triangle  = y"},
        {{"q64", "input.cfg", "input.cfg", nullptr},
         "kb.A.0=key:26\n",
         "kb.A.0=key:26",
         "W",
         false,
         0,
         [](LauncherModel* m) { binding_set_key(m, 1, 1, 20); },
         "kb.B.0=key:20"},
        {{"kvs", "keybinds.ini", "keybinds.ini", nullptr},
         "[player1]\nup = W\n",
         "up = W",
         "W",
         false,
         0,
         [](LauncherModel* m) { binding_set_key(m, 1, 4, 20); },
         "a = Q"},
        {{"kvs", "keybinds.ini", "keybinds.ini", nullptr},
         "[player1]\nup = W\n",
         "up = W",
         "W",
         false,
         0,
         [](LauncherModel* m) { kvs_camera_key_set(m, 0, 20); },
         "look_up = Q"},
        {{"lp", "runtime_prefs.ini", "runtime_prefs.ini", nullptr},
         "keyboard.up.0=key:26\n",
         "keyboard.up.0=key:26",
         "W",
         false,
         0,
         [](LauncherModel* m) { binding_set_key(m, 1, 4, 20); },
         "keyboard.a.0=key:20"},
        // The generic store's button row 4 is its "a", row 0 its "up".
        {{"skvs", "keybinds.ini", "keybinds.ini", "keybinds.ini"},
         "[player1]\na = W\n",
         "a = W",
         "W",
         false,
         4,
         [](LauncherModel* m) { binding_set_key(m, 1, 0, 20); },
         "up      = Q"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.store.family) + " " + r.store.file);
        const std::string said =
            start(r.store, file_of(1048577, "[player1]\n")) + " cannot be read";
        if (r.pads)
            std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "%s", pad);
        ASSERT_NE(std::string(m->binding_load_status).find(said), std::string::npos);
        files_test::write_file(dir.file(r.store.file), r.users);
        r.change(m.get());
        EXPECT_STREQ(m->binding_status, "");
        const std::vector<std::string> lines =
            store_text_lines(files_test::read_file(dir.file(r.store.file)));
        const auto holds = [&](const char* line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_TRUE(holds(r.users_line)) << files_test::read_file(dir.file(r.store.file));
        EXPECT_TRUE(holds(r.changed_line)) << files_test::read_file(dir.file(r.store.file));
        EXPECT_STREQ((r.pads ? m->pad_names : m->key_names)[0][r.users_action], r.users_name);
        EXPECT_STREQ(m->binding_load_status, "");
        const std::string drawn = controller_page_text(m.get());
        EXPECT_EQ(drawn.find("cannot be read"), std::string::npos) << drawn;
    }
    // Both of the disc family's files refused, the key file mended: its keys are read before
    // the rebind, and the pad database, still over the limit, stays said.
    const std::string text = file_of(1048577, "[player1]\n");
    start({"orx", "keybinds.ini", "keybinds.ini", nullptr}, text);
    files_test::write_file(dir.file("input.ini"), text);
    load("orx", "keybinds.ini");
    files_test::write_file(dir.file("keybinds.ini"), "[player1]\ntriangle = W\n");
    binding_set_key(m.get(), 1, 6, 20);
    EXPECT_STREQ(m->key_names[0][4], "W");
    EXPECT_EQ(std::string(m->binding_load_status), dir.file("input.ini") +
                                                       " cannot be read: larger than 1048576 "
                                                       "bytes, not a settings file; the keys "
                                                       "shown are the defaults, and the file "
                                                       "is left as it is");
    EXPECT_EQ(files_test::read_file(dir.file("input.ini")), text);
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
// file left as it is; mended, the file is read again before the next hotkey is saved. The
// controller page's line is the key file's: a hotkey saved leaves what it says standing.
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
    EXPECT_STREQ(m->hotkey_load_status, said.c_str());
    EXPECT_STREQ(m->binding_load_status, "") << "the controller page's lines are the key file's";

    hotkey_set(m, 1, SDLK_a, 0);
    drawn = full_host_test::full_host_run_text(&run);
    EXPECT_NE(drawn.find("Reset [ Ctrl+R ]"), std::string::npos) << drawn;
    const std::string refused = m->hotkey_status;
    EXPECT_EQ(refused.find(host.hotkeys_path + " "), 0u) << refused;
    EXPECT_NE(refused.find("larger than 1048576 bytes"), std::string::npos) << refused;
    EXPECT_NE(drawn.find(refused), std::string::npos) << drawn;
    EXPECT_EQ(files_test::read_file(host.hotkeys_path), text) << "the file is left as it is";

    // The file reads again by the time a hotkey is saved: it is read first, so the panel
    // shows the user's hotkeys beside the one saved, and neither the refusal at load nor why
    // the capture was refused.
    files_test::write_file(host.hotkeys_path, "[KeyMap]\nPause = F7\n");
    hotkey_set(m, 1, SDLK_a, 0);
    ASSERT_STREQ(m->hotkey_names[1], "A") << "saved";
    EXPECT_EQ(files_test::read_file(host.hotkeys_path), "[KeyMap]\nPause = F7\nReset = A\n");
    drawn = full_host_test::full_host_run_text(&run);
    EXPECT_NE(drawn.find("Pause [ F7 ]"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find(said), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find(refused), std::string::npos) << drawn;

    // A key file the controller page says it cannot read, and a hotkey that is saved.
    files_test::write_file(host.hotkeys_path, "[KeyMap]\n");
    files_test::write_file(dir.file("keybinds.ini"), file_of(1048577, "[player1]\n"));
    bindings_load(m, host.hotkeys_path.c_str(), nullptr);
    ASSERT_STREQ(m->hotkey_load_status, "");
    ASSERT_STREQ(m->hotkey_status, "");
    const std::string page = m->binding_load_status;
    ASSERT_NE(page.find("keybinds.ini cannot be read"), std::string::npos) << page;
    hotkey_set(m, 1, SDLK_a, 0);
    EXPECT_STREQ(m->hotkey_names[1], "A");
    EXPECT_EQ(m->binding_load_status, page);
    EXPECT_STREQ(m->binding_status, "");
    full_host_test::full_host_run_close(&run);
}

}   // namespace
