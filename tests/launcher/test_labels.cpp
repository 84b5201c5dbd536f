// Names a user's folder can hold drawn as they stand: the built-in browser's rows and the
// items that show file, mod and device names, with names that hold the UI library's
// hidden-part ("##") and ID ("###") marks, on a headless UI context.
#include "full_host.h"
#include "headless_ui.h"
#include "imgui_compat.h"
#include "launcher_internal.h"
#include "launcher_model.h"
#include "launcher_pages.h"
#include "launcher_pickers.h"
#include "launcher_profiles.h"
#include "test_files.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace headless_ui_test;

namespace {

namespace fs = std::filesystem;

// The names with the marks, and twins of the same length with '_' for each '#': drawn
// whole, both draw as many glyphs.
const char* const marked_names[] = {"x##a.bin", "x##b.bin", "y###id.bin", "z###id.bin"};

std::string twin(std::string name) {
    for (char& c : name)
        if (c == '#') c = '_';
    return name;
}

struct UiContext : ::testing::Test {
    void SetUp() override {
        headless_context(900, 800);
        frame([] {});
    }
    void TearDown() override { ImGui::DestroyContext(); }
    // One frame of `draw` in a full-screen window; the number of vertices drawn (each
    // visible glyph is one quad, so a name cut short draws fewer).
    int frame(const std::function<void()>& draw) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        draw();
        ImGui::End();
        ImGui::Render();
        return ImGui::GetDrawData()->TotalVtxCount;
    }
};

// Each item that shows a user's text draws it whole; the library's own labelled item, drawn
// the same way, shows that the count tells a cut name apart.
TEST_F(UiContext, ItemsShowAUsersTextWhole) {
    bool on = false;
    const struct {
        const char* item;
        std::function<void(const char*)> draw;
    } items[] = {
        {"selectable", [](const char* text) { ui_selectable_text(0, text, false); }},
        {"selectable row",
         [](const char* text) {
             ui_selectable_text(0, text, true, 0, {0, 44});
         }},
        {"checkbox", [&](const char* text) { ui_checkbox_text(0, text, &on); }},
        {"header", [](const char* text) { ui_collapsing_header_text(text); }},
        {"combo",
         [](const char* text) {
             if (ui_begin_combo_text("##c", text)) ImGui::EndCombo();
         }},
        {"button", [](const char* text) { ui_button_text("##b", text); }},
        {"sized button",
         [](const char* text) {
             ui_button_text("##b", text, {220, 30});
         }},
        {"binding button",
         [](const char* text) {
             ui_capture_button("##k", text, {220, 0}, false, nullptr);
         }},
    };
    for (const char* name : marked_names) {
        const std::string plain = twin(name);
        EXPECT_LT(frame([&] { ImGui::Selectable(name); }),
                  frame([&] { ImGui::Selectable(plain.c_str()); }))
            << "the library's label cuts " << name;
        for (const auto& it : items) {
            SCOPED_TRACE(std::string(it.item) + " " + name);
            EXPECT_EQ(frame([&] { it.draw(name); }), frame([&] { it.draw(plain.c_str()); }));
        }
    }
}

// Keys whose names hold '#' ("#", "Keypad #") are shown whole on the HOTKEYS panel's
// buttons and the controller page's key buttons: the '#' ran into the button's own "##id"
// mark, so "#" showed an empty button and "Keypad #" read "Keypad".
TEST(KeyButtons, NamesWithAHashAreShownWhole) {
    const fs::path dir = fs::temp_directory_path() /
                         ("launcher_labels_keys_" +
                          std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path old_cwd = fs::current_path();
    fs::current_path(dir);   // the key files go here
    full_host_test::FullHost host;
    full_host_test::full_host_make(&host, dir.string());
    full_host_test::FullHostRun run;
    full_host_test::full_host_run_open(&run, &host, "");
    LauncherModel* m = run.m;
    hotkey_set(m, 4, SDLK_HASH, 0);   // Fast-forward
    hotkey_set(m, 5, SDLK_KP_HASH, 0);
    model_select_page(m, launcher_page_settings);
    full_host_test::full_host_run_frames(&run, 2);
    std::string text = full_host_test::full_host_run_text(&run);
    EXPECT_NE(text.find("Fast-forward [ # ]"), std::string::npos) << text;
    EXPECT_NE(text.find("Window bigger [ Keypad # ]"), std::string::npos);

    binding_set_key(m, 1, 0, SDL_SCANCODE_KP_HASH);   // Up
    model_open_controller_page(m, 0);
    full_host_test::full_host_run_frames(&run, 2);
    text = full_host_test::full_host_run_text(&run);
    EXPECT_NE(text.find("Up [ Keypad # ]"), std::string::npos) << text;
    full_host_test::full_host_run_close(&run);
    fs::current_path(old_cwd);
    fs::remove_all(dir);
}

// The built-in browser lists "x##a.bin" and "x##b.bin" as themselves, not both as "x", and
// "y###id.bin" and "z###id.bin" each as its own row: a click on a row selects that file.
struct BrowserRows : UiContext {
    files_test::TempDir tmp;
    fs::path dir = tmp.folder();
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme theme{};
    void SetUp() override {
        UiContext::SetUp();
        for (const char* sub : {"marks", "plain"}) fs::create_directories(dir / sub);
        for (const char* name : marked_names) {
            std::fclose(std::fopen((dir / "marks" / name).c_str(), "wb"));
            std::fclose(std::fopen((dir / "plain" / twin(name)).c_str(), "wb"));
        }
        theme_for_system(&theme, "corvane");
        LauncherGameDesc desc{};
        desc.system_id = "corvane";
        desc.system_name = "TAVO CORVANE";
        model_init(m.get(), nullptr, &desc, nullptr);
        picker_open(m.get(), picker_kind_rom, nullptr, nullptr, 0, nullptr, false);
    }
    void TearDown() override {
        picker_request = PickerRequest{};
        UiContext::TearDown();
    }
    int show(const char* sub) {
        std::snprintf(picker_request.folder, sizeof picker_request.folder, "%s",
                      (dir / sub).c_str());
        picker_request.selection[0] = '\0';
        return frame([&] { browser_draw_modal(m.get(), &theme, false); });
    }
    // A click in the middle of the listing's row `row`.
    void click_row(int row) {
        show("marks");
        ImGuiWindow* list = nullptr;
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (std::strstr(w->Name, "builtin_picker_entries")) list = w;
        ASSERT_NE(list, nullptr);
        const float pitch = ImGui::GetTextLineHeightWithSpacing();
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(list->Pos.x + 60, list->DC.CursorStartPos.y + row * pitch +
                                                   ImGui::GetTextLineHeight() / 2);
        for (const bool down : {false, true, false}) {
            io.MouseDown[0] = down;
            frame([&] { browser_draw_modal(m.get(), &theme, false); });
        }
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
};

TEST_F(BrowserRows, NamesWithTheLibrarysMarksAreShownWholeAndSelectableOnTheirOwn) {
    show("plain");
    EXPECT_EQ(show("marks"), show("plain")) << "a name was cut short";
    std::vector<PickerEntry> rows;
    ASSERT_TRUE(picker_list_folder((dir / "marks").c_str(), &rows));
    ASSERT_EQ(rows.size(), std::size(marked_names));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].path);
        click_row(static_cast<int>(i));
        EXPECT_EQ(std::string(picker_request.selection), rows[i].path);
    }
}

}   // namespace
