// The Mods page against this program's own provider: the built-in "widescreen" feature of
// package "custom-widescreen", switched and configured through the page's rules and rows,
// reaches the host's mod settings.
#include "headless_ui.h"
#include "launcher_model.h"
#include "launcher_mods_page.h"
#include "launcher_profiles.h"
#include "mod_provider.h"
#include "settings.h"
#include "test_files.h"
#include "widescreen/widescreen.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

using namespace headless_ui_test;

namespace {

// Finds the pieces one after another, resuming behind the last match. "Widescreen" given three
// times therefore needs three separate occurrences, as the list row and the detail provide.
bool in_order(const std::string& text, std::initializer_list<const char*> pieces) {
    std::size_t at = 0;
    for (const char* p : pieces) {
        at = text.find(p, at);
        if (at == std::string::npos) return false;
        at += std::strlen(p);
    }
    return true;
}

struct HostMods : ::testing::Test {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme theme{};
    // Holds the settings.ini given to the provider, so switching features here does not write to a
    // user's own file.
    files_test::TempDir dir;
    void SetUp() override {
        // runtime_settings is global and keeps what an earlier test switched, so each test starts
        // from the defaults.
        settings_defaults();
        m->mod_provider =
            mods_provider_init(pelko_scene_renderer(), dir.file("settings.ini").c_str());
        ASSERT_NE(m->mod_provider, nullptr);
        theme_for_system(&theme, "corvane");
        headless_context(1000, 700);
    }
    void TearDown() override { ImGui::DestroyContext(); }
    // One frame in a window over the display; the text ImGui logged, in drawing order.
    template <typename Draw> std::string frame(Draw draw) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        GImGui->LogBuffer.clear();
        ImGui::LogToBuffer(0);
        draw();
        // LogFinish clears ImGui's log buffer, so the text is copied before it.
        std::string text = GImGui->LogBuffer.c_str();
        ImGui::LogFinish();
        ImGui::End();
        ImGui::Render();
        return text;
    }
    // Three frames, for hover, press and release, because an ImGui button acts on the release over
    // the item that was pressed.
    template <typename Draw> void click(ImVec2 at, Draw draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame(draw);
        io.MouseDown[0] = true;
        frame(draw);
        io.MouseDown[0] = false;
        frame(draw);
    }
};

TEST_F(HostMods, EnableAllSwitchesTheWidescreenFeature) {
    ASSERT_EQ(mods_feature_count(m->mod_provider), 1);
    EXPECT_TRUE(mods_set_all_features(m.get(), true));
    // Shows that the switch went through the provider into the host's own settings and not just
    // into the page's data.
    EXPECT_EQ(runtime_settings.mods_widescreen_enabled, 1);
    EXPECT_STREQ(m->mods_status, "All mod features enabled. Changes apply on PLAY.");
    ModFeatureInfo f{};
    // The feature is read again from the provider, so its state text and search fields reflect the
    // switch just made.
    ASSERT_TRUE(mods_feature_get(m->mod_provider, 0, &f));
    EXPECT_STREQ(f.state, "Enabled (experimental)");
    EXPECT_TRUE(mods_feature_matches("PRESENTATION", f));
    EXPECT_TRUE(mods_set_all_features(m.get(), false));
    EXPECT_EQ(runtime_settings.mods_widescreen_enabled, 0);
}

TEST_F(HostMods, PagesShowTheFeatureItsOptionAndThePackage) {
    // Set directly in the host's settings, without the page. The provider has to read them when it
    // is asked, or the page would show stale values.
    runtime_settings.mods_widescreen_enabled = 1;
    runtime_settings.mods_widescreen_aspect = settings_aspect_21_9;
    std::string text = frame([&] { mods_page(m.get(), &theme); });
    EXPECT_TRUE(
        in_order(text, {"Features", "Installed packages", "Install .cormod", "Enable all",
                        "Disable all", "Presentation", "Widescreen", "Widescreen  1", "Widescreen",
                        "Presentation", "From Widescreen 1", "Corvaneport developers",
                        "Enabled (experimental)", "Aspect ratio", "21:9"}))
        << text;
    // View 1 is the packages view. It leaves out the enable box and options here because this
    // provider has features, which carry both.
    m->mods_view = 1;
    text = frame([&] { mods_page(m.get(), &theme); });
    // Feature mode: no enable box and no package options in the packages view.
    EXPECT_TRUE(in_order(text, {"Installed packages", "Widescreen", "Widescreen", "1",
                                "License: Same as the program"}))
        << text;
    EXPECT_EQ(text.find("[enabled]"), std::string::npos) << text;
    EXPECT_EQ(text.find("Aspect ratio"), std::string::npos) << text;
}

TEST_F(HostMods, TheAspectComboSetsTheHostsAspect) {
    ModFeatureInfo f{};
    ASSERT_TRUE(mods_feature_get(m->mod_provider, 0, &f));
    ImVec2 start;
    const auto draw = [&] {
        // The option is fetched anew in each frame, so the frame after a choice shows the value
        // the host now holds.
        ModOptionInfo o{};
        m->mod_provider->option_info(nullptr, f.package_id, f.id, 0, &o);
        start = ImGui::GetCursorScreenPos();
        mods_feature_option_row(m.get(), f, o);
    };
    std::string text = frame(draw);
    EXPECT_TRUE(in_order(text, {"Aspect ratio", "Adaptive (fit window)"})) << text;
    const float h = ImGui::GetFrameHeight();
    // The combo starts 260 from the window's left edge and is 230 wide, so 115 further in is its
    // middle.
    click(ImVec2(260 + 115, start.y + h / 2), draw);
    // One more frame before aiming: a popup opened by the click needs a frame to take its size and
    // be drawn.
    frame(draw);
    ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) << "the choice list is open";
    // The list opens under the combo, one line per choice: the third is 21:9.
    const ImGuiStyle& s = ImGui::GetStyle();
    const float line = ImGui::GetTextLineHeight();
    // Starts below the combo and the popup's padding, skips two lines with their spacing, and adds
    // half a line to land in the middle of the third choice.
    const float y = start.y + h + s.WindowPadding.y + 2 * (line + s.ItemSpacing.y) + line / 2;
    click(ImVec2(260 + 40, y), draw);
    EXPECT_EQ(runtime_settings.mods_widescreen_aspect, settings_aspect_21_9);
    text = frame(draw);
    EXPECT_TRUE(in_order(text, {"Aspect ratio", "21:9"})) << text;
}

}   // namespace
