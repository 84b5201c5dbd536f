// The pickers' rules: the native pick's extension check, the built-in browser's filter,
// order, start folder and listing; the panels' pickers with and without a desktop dialog,
// and the built-in browser handing a caller's pick back on a headless UI context.
#include "headless_ui.h"
#include "launcher_model.h"
#include "launcher_pickers.h"
#include "launcher_profiles.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace headless_ui_test;

namespace {

namespace fs = std::filesystem;

struct WarningLog {
    int count = 0;
    std::string title, text;
};
void record_warning(void* context, const char* title, const char* text) {
    auto* log = static_cast<WarningLog*>(context);
    ++log->count;
    log->title = title;
    log->text = text;
}

TEST(NativePick, ExtensionCheck) {
    const char* const rom[] = {"*.bin", "*.cor"};
    const char* const any[] = {"", nullptr, "*"};
    const char* const any_dot[] = {"*.*"};
    const char* const odd[] = {"bin", "*."};
    struct Row {
        const char* name;
        const char* const* patterns;
        int count;
        const char* path;
        bool accepted;
    } rows[] = {
        {"lower case", rom, 2, "/roms/game.bin", true},
        {"capitals", rom, 2, "/roms/GAME.BIN", true},
        {"second pattern", rom, 2, "C:\\roms\\game.Cor", true},
        {"a further extension after it", rom, 2, "/roms/game.bin.gz", false},
        {"no extension", rom, 2, "/roms/game", false},
        {"the folder has the dot", rom, 2, "/roms.bin/game", false},
        {"empty path", rom, 2, "", false},
        {"no patterns", nullptr, 0, "/roms/anything.txt", true},
        {"'*' after empty and null patterns", any, 3, "/roms/game", true},
        {"'*.*' takes a name without a dot", any_dot, 1, "/roms/game", true},
        {"patterns of other forms are ignored", odd, 2, "/roms/game.bin", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WarningLog log;
        pick_warning = record_warning;
        pick_warning_context = &log;
        char path[128];
        std::snprintf(path, sizeof path, "%s", r.path);
        EXPECT_EQ(pick_check_extension("Select ROM", r.patterns, r.count, path),
                  r.accepted ? 0 : 1);
        if (r.accepted) {
            EXPECT_STREQ(path, r.path);
            EXPECT_EQ(log.count, 0);
        } else {
            EXPECT_STREQ(path, "");
            EXPECT_EQ(log.count, 1);
            EXPECT_EQ(log.title, "Select ROM");
            EXPECT_EQ(log.text, pick_refused_text);
        }
    }
    WarningLog log;
    pick_warning_context = &log;
    char path[16] = "x.txt";
    pick_check_extension(nullptr, rom, 2, path);
    EXPECT_EQ(log.title, "Select file");
}

// Without a desktop picker a pick gives an empty output; an open-file pick reports it as a
// failure (-1), on which the callers open the built-in browser, not as a cancel.
TEST(NativePick, NoPickerGivesNothing) {
    char out[32] = "stale";
    EXPECT_EQ(pick_file_checked("t", nullptr, 0, nullptr, nullptr, 32), -1);
    EXPECT_EQ(pick_file_checked("t", nullptr, 0, nullptr, out, 0), -1);
    const char* const old_path = std::getenv("PATH");
    const std::string saved = old_path ? old_path : "";
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(picker_native_available());
    EXPECT_EQ(pick_file_checked("t", nullptr, 0, nullptr, out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    std::snprintf(out, sizeof out, "stale");
    EXPECT_FALSE(pick_folder(nullptr, out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(pick_save_file(nullptr, nullptr, 0, nullptr, out, sizeof out));
    setenv("PATH", saved.c_str(), 1);
}

// The native dialogs count as available when PATH leads to zenity or kdialog, and only
// to a program that can run: a file without the execute bit or a folder of that name
// does not count.
TEST(NativePick, AvailableWhenZenityOrKdialogIsOnPath) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("launcher_pickers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    const char* const old_path = std::getenv("PATH");
    const std::string saved = old_path ? old_path : "";
    struct Row {
        const char* what;
        const char* program;   // null: the folder stays empty
        fs::perms mode;
        bool folder;
        bool available;
    } rows[] = {
        {"empty folder", nullptr, fs::perms::none, false, false},
        {"zenity", "zenity", fs::perms::owner_all, false, true},
        {"kdialog alone", "kdialog", fs::perms::owner_all, false, true},
        {"zenity without the execute bit", "zenity", fs::perms::owner_read, false, false},
        {"a folder named zenity", "zenity", fs::perms::owner_all, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (r.program) {
            const fs::path p = dir / r.program;
            if (r.folder) {
                fs::create_directory(p);
            } else {
                std::FILE* f = std::fopen(p.c_str(), "wb");
                std::fputs("#!/bin/sh\nexit 1\n", f);
                std::fclose(f);
            }
            fs::permissions(p, r.mode);
        }
        // The fake folder among others, as a real PATH would be.
        setenv("PATH", ("/nonexistent:" + dir.string()).c_str(), 1);
        EXPECT_EQ(picker_native_available(), r.available);
    }
    setenv("PATH", saved.c_str(), 1);
    fs::remove_all(dir);
}

TEST(Browser, Filter) {
    struct Row {
        const char* name;
        std::vector<std::string> patterns;
        const char* path;
        bool accepted;
    } rows[] = {
        {"no patterns", {}, "/x/anything", true},
        {"suffix", {"*.bin"}, "/x/GAME.BIN", true},
        {"two extensions as a suffix", {"*.gz"}, "/x/game.bin.gz", true},
        {"two-extension pattern", {"*.tar.gz"}, "/x/a.TAR.GZ", true},
        {"suffix not matched", {"*.bin"}, "/x/game.bin.gz", false},
        {"plain file name, any case", {"Game.Cue"}, "C:\\x\\GAME.cue", true},
        {"plain file name must be whole", {"game.cue"}, "/x/mygame.cue", false},
        {"'*'", {"*"}, "/x/game", true},
        {"'*.*' on a name without a dot", {"*.*"}, "/x/game", true},
        {"empty patterns accept nothing", {""}, "/x/game", false},
        {"a lone '*x' pattern works as a suffix", {"*x"}, "/x/box", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        picker_request.patterns = r.patterns;
        EXPECT_EQ(picker_filter_accepts(r.path), r.accepted);
    }
    picker_request = PickerRequest{};
}

TEST(Browser, EntryOrder) {
    std::vector<PickerEntry> e = {{"/d/b.bin", false}, {"/d/Zeta", true},  {"/d/A.bin", false},
                                  {"/d/alpha", true},  {"/d/ab", false},   {"/d/a", false},
                                  {"/d/Beta", true},   {"/d/B.BIN", false}};
    std::stable_sort(e.begin(), e.end(), picker_entry_less);
    std::vector<std::string> order;
    for (const auto& x : e) order.push_back(x.path);
    const std::vector<std::string> expected = {"/d/alpha", "/d/Beta", "/d/Zeta",  "/d/a",
                                               "/d/A.bin", "/d/ab",   "/d/b.bin", "/d/B.BIN"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(string_to_lower("MiXeD.Bin"), "mixed.bin");
}

struct BrowserFixture : ::testing::Test {
    files_test::TempDir tmp;
    fs::path dir = tmp.folder();
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    void SetUp() override {
        fs::create_directories(dir / "Sub");
        fs::create_directories(dir / "another");
        for (const char* f : {"game.bin", "Other.SMD", "notes.txt"})
            std::fclose(std::fopen((dir / f).c_str(), "wb"));
        unsetenv("RECOMP_DISC_HINT");
        unsetenv("RECOMP_APPIMAGE_PATH");
        LauncherGameDesc desc{};
        desc.system_id = "corvane";
        desc.system_name = "TAVO CORVANE";
        model_init(m.get(), nullptr, &desc, nullptr);
    }
    void TearDown() override { picker_request = PickerRequest{}; }
};

TEST_F(BrowserFixture, ListingFiltersAndSorts) {
    const char* const pats[] = {"*.bin", "*.smd"};
    picker_open(m.get(), picker_kind_rom, nullptr, pats, 2, nullptr, false);
    std::vector<PickerEntry> entries;
    ASSERT_TRUE(picker_list_folder(dir.c_str(), &entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(fs::path(e.path).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"another", "Sub", "game.bin", "Other.SMD"}));
    EXPECT_FALSE(picker_list_folder((dir / "missing").c_str(), &entries));
    EXPECT_TRUE(entries.empty());
}

TEST_F(BrowserFixture, OpenStartsAtTheRom) {
    const std::string rom = (dir / "game.bin").string();
    model_set_rom(m.get(), rom.c_str());
    const char* const pats[] = {"*.bin", nullptr};
    picker_open(m.get(), picker_kind_rom, "", pats, 2, "ROM files", false);
    const PickerRequest& r = picker_request;
    EXPECT_TRUE(r.open);
    EXPECT_FALSE(r.embedded);
    EXPECT_TRUE(r.focus_file);
    EXPECT_STREQ(r.title, "Select game file");
    EXPECT_EQ(r.patterns, std::vector<std::string>{"*.bin"});
    EXPECT_EQ(r.message, "ROM files");
    EXPECT_EQ(fs::path(r.folder), dir);
    EXPECT_EQ(r.selection, rom);
}

TEST_F(BrowserFixture, StartFolderRules) {
    // Without a ROM: the disc hint names a file.
    const std::string hint = (dir / "Other.SMD").string();
    setenv("RECOMP_DISC_HINT", hint.c_str(), 1);
    EXPECT_EQ(picker_start_folder(m.get(), picker_kind_rom), hint);
    picker_open(m.get(), picker_kind_rom, nullptr, nullptr, 0, nullptr, true);
    EXPECT_EQ(picker_request.selection, hint);
    EXPECT_TRUE(picker_request.embedded);
    // A hint that is a folder does not count; the packaged program's folder comes next.
    setenv("RECOMP_DISC_HINT", dir.c_str(), 1);
    setenv("RECOMP_APPIMAGE_PATH", (dir / "Sub" / "app.AppImage").c_str(), 1);
    EXPECT_EQ(fs::path(picker_start_folder(m.get(), picker_kind_rom)), dir / "Sub");
    // Firmware kind ignores the ROM rules.
    EXPECT_EQ(fs::path(picker_start_folder(m.get(), picker_kind_firmware)), dir / "Sub");
    // The firmware kind starts at the chosen firmware and the toolchain kind at the chosen
    // zip, each only when it names an existing file.
    const std::string bios = (dir / "notes.txt").string();
    const std::string zip = (dir / "game.bin").string();
    std::snprintf(m->settings.bios_path, sizeof m->settings.bios_path, "%s", bios.c_str());
    std::snprintf(m->toolchain_zip, sizeof m->toolchain_zip, "%s", zip.c_str());
    EXPECT_EQ(picker_start_folder(m.get(), picker_kind_firmware), bios);
    EXPECT_EQ(picker_start_folder(m.get(), picker_kind_toolchain), zip);
    picker_open(m.get(), picker_kind_firmware, nullptr, nullptr, 0, nullptr, false);
    EXPECT_EQ(picker_request.selection, bios);
    EXPECT_EQ(fs::path(picker_request.folder), dir);
    std::snprintf(m->settings.bios_path, sizeof m->settings.bios_path, "%s", dir.c_str());
    std::snprintf(m->toolchain_zip, sizeof m->toolchain_zip, "%s/missing.zip", dir.c_str());
    EXPECT_EQ(fs::path(picker_start_folder(m.get(), picker_kind_firmware)), dir / "Sub");
    EXPECT_EQ(fs::path(picker_start_folder(m.get(), picker_kind_toolchain)), dir / "Sub");
    m->settings.bios_path[0] = m->toolchain_zip[0] = '\0';
    unsetenv("RECOMP_APPIMAGE_PATH");
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    setenv("HOME", "/no/such/home", 1);
    EXPECT_EQ(picker_start_folder(m.get(), picker_kind_toolchain), "/no/such/home");
    // A start path that is no folder falls back to the current directory.
    picker_open(m.get(), picker_kind_toolchain, nullptr, nullptr, 0, nullptr, false);
    EXPECT_EQ(fs::path(picker_request.folder), fs::current_path());
    EXPECT_STREQ(picker_request.title, "Select toolchain zip");
    picker_open(m.get(), picker_kind_firmware, nullptr, nullptr, 0, nullptr, false);
    EXPECT_STREQ(picker_request.title, "Select BIOS file");
    setenv("HOME", saved.c_str(), 1);
    unsetenv("RECOMP_DISC_HINT");
}

// ---- The panels' pickers ------------------------------------------------------------------

// What a caller's pick handed back.
struct Handed {
    int calls = 0;
    int slot = -1, item = -1;
    std::string path;
};
void record_hand(void* context, LauncherModel*, int slot, int item, const char* path) {
    auto* h = static_cast<Handed*>(context);
    ++h->calls;
    h->slot = slot;
    h->item = item;
    h->path = path;
}

// PATH for the test: a folder that holds a fake zenity answering `answer` (empty: cancels),
// or no desktop dialog at all; restored at the end.
struct PickPath {
    std::string saved;
    fs::path folder;
    explicit PickPath(const fs::path& dir) : folder(dir / "bin") {
        const char* old = std::getenv("PATH");
        saved = old ? old : "";
        setenv("PATH", "/nonexistent", 1);
    }
    ~PickPath() { setenv("PATH", saved.c_str(), 1); }
    void zenity(const std::string& answer) {
        fs::create_directories(folder);
        const fs::path z = folder / "zenity";
        std::FILE* f = std::fopen(z.c_str(), "wb");
        if (answer.empty())
            std::fputs("#!/bin/sh\nexit 1\n", f);
        else
            std::fprintf(f, "#!/bin/sh\necho '%s'\n", answer.c_str());
        std::fclose(f);
        chmod(z.c_str(), 0755);
        setenv("PATH", (folder.string() + ":/bin:/usr/bin").c_str(), 1);
    }
    // A zenity that cannot show its dialog: an error on stderr and a failing exit status.
    void zenity_fails() {
        fs::create_directories(folder);
        const fs::path z = folder / "zenity";
        std::FILE* f = std::fopen(z.c_str(), "wb");
        std::fputs("#!/bin/sh\necho 'zenity: cannot open display' >&2\nexit 255\n", f);
        std::fclose(f);
        chmod(z.c_str(), 0755);
        setenv("PATH", (folder.string() + ":/bin:/usr/bin").c_str(), 1);
    }
};

// The built-in browser inside a window on a headless UI context; a click on "Use selected
// file" (the button left of "Cancel", which is the last item drawn).
struct BrowserUi : BrowserFixture {
    LauncherTheme theme{};
    ImVec2 use_button, replace_button;
    void SetUp() override {
        BrowserFixture::SetUp();
        theme_for_system(&theme, "corvane");
        headless_context(900, 800);
    }
    void TearDown() override {
        ImGui::DestroyContext();
        BrowserFixture::TearDown();
    }
    void frame() {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        if (picker_request.open) {
            browser_draw_modal(m.get(), &theme, false);
            if (picker_request.open) {
                const ImVec2 cancel = ImGui::GetItemRectMin();
                const float gap = ImGui::GetStyle().ItemSpacing.x;
                use_button = ImVec2(cancel.x - gap - 90, cancel.y + 17);
                // While a save asks about an existing file: Replace (180), Keep it (110).
                replace_button = ImVec2(cancel.x - 2 * gap - 110 - 90, cancel.y + 17);
            }
        }
        ImGui::End();
        ImGui::Render();
    }
    void press_escape() {
        // The key's slot as the SDL back end maps it (its scancode).
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Escape] = 41;
        io.KeysDown[41] = true;
        frame();
        io.KeysDown[41] = false;
        frame();
    }
    void click_replace() { click_at(&BrowserUi::replace_button); }
    void click_use() { click_at(&BrowserUi::use_button); }
    void click_at(ImVec2 BrowserUi::*button) {
        frame();
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = this->*button;
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }
};

// Without zenity or kdialog an open-file pick opens the built-in browser for its caller,
// which hands the chosen file back with the caller's numbers; a file of another type is
// refused there and the browser stays open.
TEST_F(BrowserUi, WithoutADesktopDialogTheBrowserHandsTheFileToTheCaller) {
    PickPath path(dir);
    const std::string card = (dir / "Saves One.mcd").string();
    std::fclose(std::fopen(card.c_str(), "wb"));
    Handed handed;
    const char* const pats[] = {"*.mcd", "*.mcr"};
    pick_file_for(m.get(), "Select memory card image", pats, 2, "ORX1 memory card",
                  PickerReturn{record_hand, &handed, 1, 7});
    const PickerRequest& r = picker_request;
    ASSERT_TRUE(r.open) << "the built-in browser opens";
    EXPECT_EQ(r.kind, picker_kind_caller);
    EXPECT_FALSE(r.embedded);
    EXPECT_STREQ(r.title, "Select memory card image");
    EXPECT_EQ(r.patterns, (std::vector<std::string>{"*.mcd", "*.mcr"}));
    EXPECT_EQ(r.message, "ORX1 memory card");
    EXPECT_EQ(handed.calls, 0) << "nothing is handed back before a choice";

    std::snprintf(picker_request.selection, sizeof picker_request.selection, "%s",
                  (dir / "notes.txt").c_str());
    click_use();
    EXPECT_TRUE(r.open);
    EXPECT_STREQ(r.status, "Select an existing file of the types listed.");
    EXPECT_EQ(handed.calls, 0);

    std::snprintf(picker_request.selection, sizeof picker_request.selection, "%s", card.c_str());
    click_use();
    EXPECT_FALSE(r.open);
    EXPECT_EQ(handed.calls, 1);
    EXPECT_EQ(handed.path, card);
    EXPECT_EQ(handed.slot, 1);
    EXPECT_EQ(handed.item, 7);

    // Embedded for a caller that draws it inside its own modal.
    pick_file_for(m.get(), "", nullptr, 0, nullptr, PickerReturn{record_hand, &handed, 0, 0}, true);
    EXPECT_TRUE(r.embedded);
    EXPECT_STREQ(r.title, "Select file");
}

// Without a desktop dialog a folder pick opens the browser in folder mode: "Use this folder"
// hands the listed folder back; one that no longer exists is refused there.
TEST_F(BrowserUi, TheBrowserPicksAFolder) {
    PickPath path(dir);
    Handed handed;
    pick_folder_for(m.get(), "Select HD pack folder", (dir / "Sub").c_str(),
                    PickerReturn{record_hand, &handed, 1, 0});
    const PickerRequest& r = picker_request;
    ASSERT_TRUE(r.open);
    EXPECT_EQ(r.mode, picker_mode_folder);
    EXPECT_EQ(fs::path(r.folder), dir / "Sub");
    std::snprintf(picker_request.folder, sizeof picker_request.folder, "%s/gone", dir.c_str());
    click_use();
    EXPECT_TRUE(r.open);
    EXPECT_STREQ(r.status, "That folder does not exist or cannot be opened.");
    std::snprintf(picker_request.folder, sizeof picker_request.folder, "%s", dir.c_str());
    click_use();
    EXPECT_FALSE(r.open);
    ASSERT_EQ(handed.calls, 1);
    EXPECT_EQ(fs::path(handed.path), dir);
    EXPECT_EQ(handed.slot, 1);
}

// Without a desktop dialog a save opens the browser in save mode: a typed name becomes a
// path in the listed folder with the extension added; an existing file is replaced only
// after the user says so.
TEST_F(BrowserUi, TheBrowserNamesANewFile) {
    PickPath path(dir);
    Handed handed;
    const char* const pats[] = {"*.mcd", "*.mcr", "*.mc"};
    pick_save_file_for(m.get(), "Create new memory card", pats, 3, "ORX1 memory card (.mcd)",
                       PickerReturn{record_hand, &handed, 1, 0});
    const PickerRequest& r = picker_request;
    ASSERT_TRUE(r.open);
    EXPECT_EQ(r.mode, picker_mode_save);
    EXPECT_STREQ(r.selection, "");
    std::snprintf(picker_request.folder, sizeof picker_request.folder, "%s", dir.c_str());
    click_use();
    EXPECT_TRUE(r.open);
    EXPECT_STREQ(r.status, "Type a name for the new file.");

    std::snprintf(picker_request.selection, sizeof picker_request.selection, "Card One");
    click_use();
    EXPECT_FALSE(r.open);
    ASSERT_EQ(handed.calls, 1);
    EXPECT_EQ(handed.path, (dir / "Card One.mcd").string());

    // An existing file: asked about; "Keep it" keeps the browser open, "Replace" hands it on.
    const std::string old_card = (dir / "Old.mcd").string();
    std::fclose(std::fopen(old_card.c_str(), "wb"));
    pick_save_file_for(m.get(), "Create new memory card", pats, 3, "card",
                       PickerReturn{record_hand, &handed, 1, 0});
    std::snprintf(picker_request.folder, sizeof picker_request.folder, "%s", dir.c_str());
    std::snprintf(picker_request.selection, sizeof picker_request.selection, "Old");
    click_use();
    EXPECT_TRUE(r.open);
    EXPECT_TRUE(r.confirm_replace);
    EXPECT_EQ(r.replace, old_card);
    click_use();   // the button there now is "Keep it"
    EXPECT_TRUE(r.open);
    EXPECT_FALSE(r.confirm_replace);
    EXPECT_EQ(handed.calls, 1);
    click_use();
    ASSERT_TRUE(r.confirm_replace);
    click_replace();
    EXPECT_FALSE(r.open);
    ASSERT_EQ(handed.calls, 2);
    EXPECT_EQ(handed.path, old_card);
}

// Escape first leaves the File field (which takes the keyboard as the browser opens), then
// closes the browser as Cancel does, handing nothing back.
TEST_F(BrowserUi, EscapeClosesTheBrowserWhenNoFieldIsEdited) {
    PickPath path(dir);
    Handed handed;
    pick_file_for(m.get(), "Select memory card image", nullptr, 0, nullptr,
                  PickerReturn{record_hand, &handed, 0, 0});
    ASSERT_TRUE(picker_request.open);
    frame();
    frame();
    ASSERT_TRUE(ImGui::IsAnyItemActive()) << "the File field has the keyboard";
    press_escape();
    EXPECT_TRUE(picker_request.open) << "the first Escape leaves the field";
    EXPECT_FALSE(ImGui::IsAnyItemActive());
    press_escape();
    EXPECT_FALSE(picker_request.open);
    EXPECT_EQ(handed.calls, 0);
}

// With a desktop dialog the pick goes there and the browser stays shut: an answer is handed
// over at once, a cancel and a file of another type hand over nothing.
TEST_F(BrowserFixture, WithADesktopDialogTheCallerGetsItsAnswerAtOnce) {
    PickPath path(dir);
    WarningLog log;
    pick_warning = record_warning;
    pick_warning_context = &log;
    const char* const pats[] = {"*.bin"};
    const struct {
        const char* what;
        std::string answer;
        int calls;
    } rows[] = {
        {"accepted", (dir / "game.bin").string(), 1},
        {"cancelled", "", 0},
        {"refused", (dir / "notes.txt").string(), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        path.zenity(row.answer);
        Handed handed;
        pick_file_for(m.get(), "Pick", pats, 1, "ROM", PickerReturn{record_hand, &handed, 2, 3});
        EXPECT_FALSE(picker_request.open);
        EXPECT_EQ(handed.calls, row.calls);
        if (row.calls) {
            EXPECT_EQ(handed.path, row.answer);
        }
    }
    EXPECT_EQ(log.count, 1) << "the refused file warns";
    pick_warning_context = nullptr;
}

// A desktop dialog program that fails is not a cancel: the file, folder and save picks
// open the built-in browser instead (a cancel leaves it shut, as above).
TEST_F(BrowserFixture, ADesktopDialogThatFailsOpensTheBrowser) {
    PickPath path(dir);
    path.zenity_fails();
    ASSERT_TRUE(picker_native_available());
    char out[64] = "stale";
    testing::internal::CaptureStderr();
    EXPECT_EQ(pick_file_checked("t", nullptr, 0, nullptr, out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    Handed handed;
    const char* const pats[] = {"*.mcd"};
    pick_file_for(m.get(), "Select memory card image", pats, 1, "card",
                  PickerReturn{record_hand, &handed, 0, 0});
    EXPECT_TRUE(picker_request.open);
    EXPECT_EQ(picker_request.mode, picker_mode_open);
    picker_request = PickerRequest{};
    pick_folder_for(m.get(), "Select MSU-1 music folder", dir.c_str(),
                    PickerReturn{record_hand, &handed, 0, 0});
    EXPECT_TRUE(picker_request.open);
    EXPECT_EQ(picker_request.mode, picker_mode_folder);
    EXPECT_EQ(fs::path(picker_request.folder), dir);
    picker_request = PickerRequest{};
    pick_save_file_for(m.get(), "Create new memory card", pats, 1, "card",
                       PickerReturn{record_hand, &handed, 0, 0});
    EXPECT_TRUE(picker_request.open);
    EXPECT_EQ(picker_request.mode, picker_mode_save);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[dialog] zenity failed (exit status 255)"), std::string::npos) << err;
    EXPECT_EQ(handed.calls, 0);

    // A cancel of the folder and save dialogs opens nothing.
    picker_request = PickerRequest{};
    path.zenity("");
    pick_folder_for(m.get(), "", nullptr, PickerReturn{record_hand, &handed, 0, 0});
    pick_save_file_for(m.get(), "", pats, 1, "card", PickerReturn{record_hand, &handed, 0, 0});
    EXPECT_FALSE(picker_request.open);
    EXPECT_EQ(handed.calls, 0);
    // An answer goes to the caller at once.
    path.zenity((dir / "Sub").string());
    pick_folder_for(m.get(), "", nullptr, PickerReturn{record_hand, &handed, 4, 0});
    EXPECT_FALSE(picker_request.open);
    EXPECT_EQ(handed.calls, 1);
    EXPECT_EQ(handed.path, (dir / "Sub").string());
    EXPECT_EQ(handed.slot, 4);
}

// The name a save in the built-in browser gives: in the listed folder, the extension added
// to a name no pattern accepts, a typed full path as it stands.
TEST_F(BrowserFixture, SaveTargetAddsTheExtension) {
    const char* const pats[] = {"*.mcd", "*.mcr"};
    picker_open(m.get(), picker_kind_caller, "t", pats, 2, nullptr, false);
    EXPECT_EQ(picker_save_target("/cards", "Slot 1"), "/cards/Slot 1.mcd");
    EXPECT_EQ(picker_save_target("/cards", "Slot 1.MCR"), "/cards/Slot 1.MCR");
    EXPECT_EQ(picker_save_target("/cards", "old.mcd.bak"), "/cards/old.mcd.bak.mcd");
    EXPECT_EQ(picker_save_target("/cards", "/elsewhere/a"), "/elsewhere/a.mcd");
    EXPECT_EQ(picker_save_target("/cards", ""), "");
    picker_open(m.get(), picker_kind_caller, "t", nullptr, 0, nullptr, false);
    EXPECT_EQ(picker_save_target("/cards", "plain"), "/cards/plain");
}

}   // namespace
