// The page frame's panel table and layout rules, and the text-fitting widgets (on a
// headless UI context: fonts built, no window).
#include "launcher_internal.h"
#include "launcher_model.h"
#include "launcher_pages.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Checks which panels the launcher shows, how it divides widths into columns, how it shortens text
// and which reason the play tooltip gives. The model-only tests start from a fresh model set up
// for one system profile and then change single fields, so each expectation depends on the lines
// before it. The text tests need a UI context with an open frame, and the dashboard test draws the
// whole launcher and reads window sizes from the UI library's internal list. No real window is
// opened.
struct FrameFixture : ::testing::Test {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    void SetUp() override {
        LauncherGameDesc desc{};
        desc.system_name = "TAVO CORVANE";
        desc.system_id = "corvane";
        model_init(m.get(), nullptr, &desc, nullptr);
    }
};

TEST_F(FrameFixture, PanelFind) {
    // Panel lists end at a null entry; there is no separate count.
    const char* const corvane_dash[] = {"game", "controller", nullptr};
    const char* const with_unknown[] = {"game", "no_such_panel", "fdock", "save", nullptr};
    EXPECT_STREQ(panel_find(corvane_dash, "game", m.get())->id, "game");
    EXPECT_EQ(panel_find(corvane_dash, "game", m.get())->page, 0);
    EXPECT_STREQ(panel_find(corvane_dash, "controller", m.get())->id, "controller");
    EXPECT_EQ(panel_find(corvane_dash, "video", m.get()), nullptr) << "not in the list";
    EXPECT_EQ(panel_find(corvane_dash, "Game", m.get()), nullptr) << "case counts";
    EXPECT_EQ(panel_find(with_unknown, "no_such_panel", m.get()), nullptr) << "not in the table";
    EXPECT_EQ(panel_find(with_unknown, "fdock", m.get()), nullptr) << "no adapter slots";
    EXPECT_EQ(panel_find(nullptr, "game", m.get()), nullptr);
    EXPECT_EQ(panel_find(corvane_dash, nullptr, m.get()), nullptr);
    // The save panel: the Corvane profile keeps a battery file, shown when the host gives one.
    EXPECT_EQ(panel_find(with_unknown, "save", m.get()), nullptr);
    // The list and the model are the same as in the lookup above, so the path alone decides: the
    // lookup reads the model at the time of the call.
    m->save_file_path = "/tmp/game.srm";
    EXPECT_NE(panel_find(with_unknown, "save", m.get()), nullptr);
    // This profile's lists.
    const SystemProfile* p = m->profile;
    ASSERT_NE(p, nullptr);
    EXPECT_NE(panel_find(p->settings_panels, "video", m.get()), nullptr);
    EXPECT_NE(panel_find(p->settings_panels, "audio", m.get()), nullptr);
    EXPECT_EQ(panel_find(p->settings_panels, "hotkeys", m.get()), nullptr);
    EXPECT_NE(panel_find(p->controller_panels, "controller_config", m.get()), nullptr);
    // The profile has the controller_config panel, as just shown, yet a list without that id still
    // hides it.
    const char* const no_controller_page[] = {"video", nullptr};
    EXPECT_EQ(panel_find(no_controller_page, "controller_config", m.get()), nullptr);
}

TEST(FrameLayout, CardAndHotkeyColumns) {
    float w = 0;
    // Two cards need 2 * 300 + 16 = 616, so 600 gives one full-width card, while 632 gives two of
    // (632 - 16) / 2 = 308.
    EXPECT_EQ(card_columns(600, 16, 300, 2, &w), 1);
    EXPECT_FLOAT_EQ(w, 600);
    EXPECT_EQ(card_columns(632, 16, 300, 2, &w), 2);
    EXPECT_FLOAT_EQ(w, 308);
    EXPECT_EQ(card_columns(2000, 16, 300, 2, &w), 2) << "capped at the player count";
    // Narrower than the minimum of 300 still yields one column, and the card shrinks to the width
    // there is.
    EXPECT_EQ(card_columns(100, 16, 300, 4, &w), 1);
    EXPECT_FLOAT_EQ(w, 100);
    // Each hotkey column needs 280: 560 is the first width for two and 840 for three. The result
    // is held between 1 and 3, so 10 does not give zero columns.
    EXPECT_EQ(hotkey_columns(559), 1);
    EXPECT_EQ(hotkey_columns(560), 2);
    EXPECT_EQ(hotkey_columns(840), 3);
    EXPECT_EQ(hotkey_columns(5000), 3);
    EXPECT_EQ(hotkey_columns(10), 1);
    // Both slash kinds separate, and the last one of either kind counts; here that is the
    // backslash.
    EXPECT_STREQ(path_base_name("/a/b\\c.srm"), "c.srm");
    EXPECT_STREQ(path_base_name("plain"), "plain");
}

// Opens a frame and leaves it open for the test body, because text can be measured only once
// NewFrame has set the current font. Fetching the texture data builds the font atlas, which has to
// happen before that frame. The null IniFilename keeps the UI library from reading or writing a
// layout file.
struct UiFixture : ::testing::Test {
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        io.Fonts->AddFontDefault();
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
};

TEST_F(UiFixture, FitTextEllipsis) {
    const char* dots = "\xE2\x80\xA6";
    char out[256];
    const float wide = ImGui::CalcTextSize("/home/user/roms").x;
    EXPECT_STREQ(ui_fit_text_ellipsis("/home/user/roms", wide, out, sizeof out), "/home/user/roms");
    // Too narrow: the start goes, the end stays behind "…", and the result fits.
    ui_fit_text_ellipsis("/home/user/roms", wide * 0.6f, out, sizeof out);
    EXPECT_EQ(std::strncmp(out, dots, 3), 0);
    const std::string s = out + 3;
    // The path has 15 characters, so this takes its last s.size() ones: a kept "/roms" would be
    // compared with substr(10).
    EXPECT_EQ(std::string("/home/user/roms").substr(15 - s.size()), s);
    EXPECT_LE(ImGui::CalcTextSize(out).x, wide * 0.6f);
    // The ellipsis is the least that comes back, even where it is wider than the space given.
    EXPECT_STREQ(ui_fit_text_ellipsis("/home/user/roms", 0, out, sizeof out), dots);

    // The SAVES row keeps the start and ends in "…".
    ui_fit_text_tail("a_very_long_save_name.srm", wide * 0.6f, out, sizeof out);
    const std::string t = out;
    // Guards the size() - 3 below, which would wrap round for a shorter string and make substr
    // throw.
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t.substr(t.size() - 3), dots);
    // rfind with position 0 can match only at the start, so this asks whether the kept part is a
    // prefix of the name.
    EXPECT_EQ(std::string("a_very_long_save_name.srm").rfind(t.substr(0, t.size() - 3), 0), 0u);
    EXPECT_LE(ImGui::CalcTextSize(out).x, wide * 0.6f);
    EXPECT_STREQ(ui_fit_text_tail("name.srm", 0, out, sizeof out), dots);
    EXPECT_STREQ(ui_fit_text_tail("name.srm", 1000, out, sizeof out), "name.srm");
}

TEST_F(FrameFixture, PlayTooltipSaysWhatIsMissing) {
    char tip[128];
    play_tooltip(m.get(), tip, sizeof tip);
    EXPECT_STREQ(tip, "Select a valid ROM first") << "no ROM";
    m->has_rom = 1;
    std::snprintf(m->rom_size_text, sizeof m->rom_size_text, "4 KB");
    // The ROM is still unidentified here, yet the tip names the job: a running job is reported
    // ahead of that, and clearing job_busy brings the ROM message back.
    m->job_busy = 1;
    play_tooltip(m.get(), tip, sizeof tip);
    EXPECT_STREQ(tip, "Wait for the current setup job to finish");
    m->job_busy = 0;
    play_tooltip(m.get(), tip, sizeof tip);
    EXPECT_STREQ(tip, "Select a valid ROM first") << "an unidentified ROM";
    // A disc profile without a verified disc; then firmware that is not verified.
    LauncherGameDesc desc{};
    desc.system_name = "ORRIVOX";
    desc.system_id = "orx";
    desc.media_label = "disc";
    model_init(m.get(), nullptr, &desc, nullptr);
    m->has_rom = 1;
    std::snprintf(m->rom_size_text, sizeof m->rom_size_text, "700 MB");
    // Both verdicts have to count as not verified, not just the zero of a fresh model.
    for (int verdict : {0, 3}) {
        m->disc_identity.verdict = verdict;
        play_tooltip(m.get(), tip, sizeof tip);
        EXPECT_STREQ(tip, "Select a verified disc first") << verdict;
    }
    // The verdict is still 3 from the loop, so a tip about the BIOS also shows that firmware is
    // reported ahead of the disc.
    m->hooks.uses_bios = 1;
    m->bios_ok = 0;
    play_tooltip(m.get(), tip, sizeof tip);
    EXPECT_NE(std::strstr(tip, "BIOS"), nullptr) << tip;
}

// The dashboard of a disc host with a memory-card save panel, drawn headless for a few
// frames at 1100 x 880; the named child windows it made, by their short names.
struct DashboardLayout : ::testing::Test {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme theme{};
    void SetUp() override {
        LauncherGameDesc desc{};
        desc.system_name = "ORRIVOX";
        desc.system_id = "orx";
        desc.players = 4;
        model_init(m.get(), nullptr, &desc, nullptr);
        theme_for_system(&theme, "orx");
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1100, 880);
        io.DeltaTime = 1.0f / 60;
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        io.Fonts->AddFontDefault();
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(); }
    void draw() {
        // The UI library sizes parts of a layout from content measured in the frame before, so one
        // frame is not enough for stable sizes. Render also ends the frame, which is why TearDown
        // has no EndFrame.
        for (int i = 0; i < 3; ++i) {
            ImGui::NewFrame();
            launcher_draw_frame(m.get(), &theme, 1100, 880);
            ImGui::Render();
        }
    }
    // A child named `id` (its window name holds "/id_").
    const ImGuiWindow* child(const char* id) const {
        const std::string part = std::string("/") + id + "_";
        // A nested child's name contains its parent's, so "/dash_r_" also occurs in the names of
        // windows inside dash_r. Parents come before their children in this list, so the first
        // match is the outer one.
        for (const ImGuiWindow* w : GImGui->Windows)
            if (std::string(w->Name).find(part) != std::string::npos) return w;
        return nullptr;
    }
};

TEST_F(DashboardLayout, ThreeOrMorePlayersGiveTheCardsTheirOwnChildAndTheSavesTheRest) {
    draw();
    EXPECT_EQ(model_player_slots(m.get()), 2);
    // This has to come before multitap is set: the list keeps windows from earlier frames, so
    // dash_ctrl would be found from then on.
    EXPECT_EQ(child("dash_ctrl"), nullptr) << "two slots: cards and saves follow their content";
    m->settings.multitap = 1;   // four seats
    draw();
    const ImGuiWindow* right = child("dash_r");
    const ImGuiWindow* cards = child("dash_ctrl");
    const ImGuiWindow* card = child("mcc0");
    ASSERT_TRUE(right && cards && card);
    const float g = theme.metrics[2];
    float want = right->ContentRegionRect.GetHeight() - 300 - g;
    // A column 700 high with a gap of 16 would give 384; one 350 high would give 34, which is
    // raised to 100.
    if (want < 100) want = 100;
    EXPECT_NEAR(cards->Size.y, want, 1.0f);
    // The memory cards fill what is left of the column below the cards.
    const float left = right->ContentRegionRect.Max.y - card->Pos.y;
    EXPECT_GT(card->Size.y, 180.0f);
    // The tolerance grows with the space: with 300 left below the card's top, its bottom may be up
    // to 80 from the column's end.
    EXPECT_NEAR(card->Pos.y + card->Size.y, right->ContentRegionRect.Max.y, left * 0.2f + 20);
}

}   // namespace
