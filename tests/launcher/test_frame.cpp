// The page frame's panel table and layout rules, and the text-fitting widgets (on a
// headless UI context: fonts built, no window).
#include "full_host.h"
#include "headless_ui.h"
#include "imgui_compat.h"
#include "launcher_internal.h"
#include "launcher_model.h"
#include "launcher_mods.h"
#include "launcher_pages.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace headless_ui_test;
using namespace full_host_test;

namespace {

// A child named `id` (its window name holds "/id_") drawn in the last frame.
const ImGuiWindow* drawn_child(const char* id) {
    const std::string part = std::string("/") + id + "_";
    for (const ImGuiWindow* w : GImGui->Windows)
        if (w->Active && std::string(w->Name).find(part) != std::string::npos) return w;
    return nullptr;
}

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
    const char* const corvane_dash[] = {"game", "controller", nullptr};
    const char* const with_unknown[] = {"game", "no_such_panel", "fdock", "save", nullptr};
    EXPECT_STREQ(panel_find(corvane_dash, "game", m.get())->id, "game");
    EXPECT_EQ(panel_find(corvane_dash, "game", m.get())->page, launcher_page_dashboard);
    EXPECT_STREQ(panel_find(corvane_dash, "controller", m.get())->id, "controller");
    EXPECT_EQ(panel_find(corvane_dash, "video", m.get()), nullptr) << "not in the list";
    EXPECT_EQ(panel_find(corvane_dash, "Game", m.get()), nullptr) << "case counts";
    EXPECT_EQ(panel_find(with_unknown, "no_such_panel", m.get()), nullptr) << "not in the table";
    EXPECT_EQ(panel_find(with_unknown, "fdock", m.get()), nullptr) << "no adapter slots";
    EXPECT_EQ(panel_find(nullptr, "game", m.get()), nullptr);
    EXPECT_EQ(panel_find(corvane_dash, nullptr, m.get()), nullptr);
    // The save panel: the Corvane profile keeps a battery file, shown when the host gives one.
    EXPECT_EQ(panel_find(with_unknown, "save", m.get()), nullptr);
    m->save_file_path = "/tmp/game.srm";
    EXPECT_NE(panel_find(with_unknown, "save", m.get()), nullptr);
    // This profile's lists.
    const SystemProfile* p = m->profile;
    ASSERT_NE(p, nullptr);
    EXPECT_NE(panel_find(p->settings_panels, "video", m.get()), nullptr);
    EXPECT_NE(panel_find(p->settings_panels, "audio", m.get()), nullptr);
    EXPECT_EQ(panel_find(p->settings_panels, "hotkeys", m.get()), nullptr);
    EXPECT_NE(panel_find(p->controller_panels, "controller_config", m.get()), nullptr);
    const char* const no_controller_page[] = {"video", nullptr};
    EXPECT_EQ(panel_find(no_controller_page, "controller_config", m.get()), nullptr);
}

TEST(FrameLayout, CardAndHotkeyColumns) {
    float w = 0;
    EXPECT_EQ(card_columns(600, 16, 300, 2, &w), 1);
    EXPECT_FLOAT_EQ(w, 600);
    EXPECT_EQ(card_columns(632, 16, 300, 2, &w), 2);
    EXPECT_FLOAT_EQ(w, 308);
    EXPECT_EQ(card_columns(2000, 16, 300, 2, &w), 2) << "capped at the player count";
    EXPECT_EQ(card_columns(100, 16, 300, 4, &w), 1);
    EXPECT_FLOAT_EQ(w, 100);
    EXPECT_EQ(hotkey_columns(559), 1);
    EXPECT_EQ(hotkey_columns(560), 2);
    EXPECT_EQ(hotkey_columns(840), 3);
    EXPECT_EQ(hotkey_columns(5000), 3);
    EXPECT_EQ(hotkey_columns(10), 1);
    EXPECT_STREQ(path_base_name("/a/b\\c.srm"), "c.srm");
    EXPECT_STREQ(path_base_name("plain"), "plain");
}

struct UiFixture : ::testing::Test {
    void SetUp() override {
        headless_context(800, 600);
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
    EXPECT_EQ(std::string("/home/user/roms").substr(15 - s.size()), s);
    EXPECT_LE(ImGui::CalcTextSize(out).x, wide * 0.6f);
    EXPECT_STREQ(ui_fit_text_ellipsis("/home/user/roms", 0, out, sizeof out), dots);

    // The SAVES row keeps the start and ends in "…".
    ui_fit_text_tail("a_very_long_save_name.srm", wide * 0.6f, out, sizeof out);
    const std::string t = out;
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t.substr(t.size() - 3), dots);
    EXPECT_EQ(std::string("a_very_long_save_name.srm").rfind(t.substr(0, t.size() - 3), 0), 0u);
    EXPECT_LE(ImGui::CalcTextSize(out).x, wide * 0.6f);
    EXPECT_STREQ(ui_fit_text_tail("name.srm", 0, out, sizeof out), dots);
    EXPECT_STREQ(ui_fit_text_tail("name.srm", 1000, out, sizeof out), "name.srm");
}

// A failed save of the mod settings keeps the launcher open with the provider's error on
// screen; PLAY pressed again after the error tries once more and then plays (a file that can
// never be written does not keep the user from playing). A save that works plays at once.
TEST_F(FrameFixture, PlayStaysWhenTheModSettingsCannotBeSaved) {
    struct Fake {
        int ok;
        int calls = 0;
        std::string rom;
    };
    const char* const again = ". PLAY again plays without saving them.";
    const struct {
        const char* name;
        int save_ok;
        bool with_error_slot;
        std::string first_status;
    } cases[] = {
        {"saved", 1, true, ""},
        {"not saved, the provider's text", 0, true,
         std::string("Unable to save widescreen settings.ini") + again},
        {"not saved, no text slot", 0, false,
         std::string("Unable to save the mod settings") + again},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fake fake{c.save_ok, 0, ""};
        ModProvider p{};
        p.context = &fake;
        p.save = [](void* context, const char* rom) {
            Fake* f = static_cast<Fake*>(context);
            ++f->calls;
            f->rom = rom;
            return f->ok;
        };
        if (c.with_error_slot)
            p.last_error = [](void*) { return "Unable to save widescreen settings.ini"; };
        m->mod_provider = &p;
        m->result = loop_running;
        m->mods_save_failed = 0;
        std::snprintf(m->rom_path, sizeof m->rom_path, "/roms/pelko.bin");
        std::snprintf(m->mods_status, sizeof m->mods_status, "stale");
        press_play(m.get());
        EXPECT_EQ(fake.calls, 1);
        EXPECT_EQ(fake.rom, "/roms/pelko.bin");
        EXPECT_EQ(m->mods_status, c.first_status);
        if (c.save_ok) {
            EXPECT_EQ(m->result, loop_play);
            continue;
        }
        EXPECT_EQ(m->result, loop_running) << "the launcher stays with the error on screen";
        // The save works on the next PLAY (the user made the file writable): the game starts.
        fake.ok = 1;
        press_play(m.get());
        EXPECT_EQ(m->result, loop_play);
        EXPECT_STREQ(m->mods_status, "");
        // It fails again: the first PLAY stays, the second plays with the provider's text.
        fake.ok = 0;
        m->result = loop_running;
        press_play(m.get());
        EXPECT_EQ(m->result, loop_running);
        press_play(m.get());
        EXPECT_EQ(m->result, loop_play);
        EXPECT_EQ(fake.calls, 4);
        EXPECT_EQ(std::string(m->mods_status) + again, c.first_status);
    }
    m->mod_provider = nullptr;
    m->result = loop_running;
    press_play(m.get());
    EXPECT_EQ(m->result, loop_play) << "no provider";
}

TEST_F(FrameFixture, PlayTooltipSaysWhatIsMissing) {
    char tip[128];
    play_tooltip(m.get(), tip, sizeof tip);
    EXPECT_STREQ(tip, "Select a valid ROM first") << "no ROM";
    m->has_rom = 1;
    std::snprintf(m->rom_size_text, sizeof m->rom_size_text, "4 KB");
    m->job_busy = 1;
    play_tooltip(m.get(), tip, sizeof tip);
    EXPECT_STREQ(tip, "Wait for the current setup job to finish");
    m->job_busy = 0;
    play_tooltip(m.get(), tip, sizeof tip);
    EXPECT_STREQ(tip, "Select a valid ROM first") << "an unidentified ROM";
    // A host without an identity: its reason, also while a job runs.
    m->identity_missing_text = "This build has no ROM identity configured";
    m->job_busy = 1;
    play_tooltip(m.get(), tip, sizeof tip);
    EXPECT_STREQ(tip, "This build has no ROM identity configured");
    m->identity_missing_text = nullptr;
    m->job_busy = 0;
    // A disc profile without a verified disc; then firmware that is not verified.
    LauncherGameDesc desc{};
    desc.system_name = "ORRIVOX";
    desc.system_id = "orx";
    desc.media_label = "disc";
    model_init(m.get(), nullptr, &desc, nullptr);
    m->has_rom = 1;
    std::snprintf(m->rom_size_text, sizeof m->rom_size_text, "700 MB");
    for (DiscVerdict verdict : {disc_verdict_not_recognised, disc_verdict_failed}) {
        m->disc_identity.verdict = verdict;
        play_tooltip(m.get(), tip, sizeof tip);
        EXPECT_STREQ(tip, "Select a verified disc first") << verdict;
    }
    m->hooks.uses_bios = 1;
    m->bios_ok = 0;
    play_tooltip(m.get(), tip, sizeof tip);
    EXPECT_NE(std::strstr(tip, "BIOS"), nullptr) << tip;
}

// A capture button that listens stays in the accent colour under the pointer that has just
// clicked it, hovered or still held.
TEST(CaptureButton, ListeningKeepsTheAccentColourUnderThePointer) {
    LauncherTheme theme{};
    theme_for_system(&theme, "corvane");
    for (const bool held : {false, true}) {
        headless_context(400, 300);
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(60, 20);
        bool hovered = false;
        for (int frame = 0; frame < 3; ++frame) {
            io.MouseDown[0] = held && frame > 0;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(400, 300));
            ImGui::Begin("capture", nullptr, ImGuiWindowFlags_NoTitleBar);
            ui_capture_button("##k", "[ press a key... ]", ImVec2(118, 30), true, &theme);
            hovered = ImGui::IsItemHovered();
            ImGui::End();
            ImGui::Render();
        }
        const ImU32 accent = ImGui::GetColorU32(ui_colour(&theme, colour_accent));
        const ImU32 hover = ImGui::GetColorU32(ImGuiCol_ButtonHovered);
        const ImU32 active = ImGui::GetColorU32(ImGuiCol_ButtonActive);
        int accent_vertices = 0, other = 0;
        for (const ImDrawVert& v : ImGui::FindWindowByName("capture")->DrawList->VtxBuffer) {
            accent_vertices += v.col == accent;
            other += v.col == hover || v.col == active;
        }
        EXPECT_TRUE(hovered) << held;
        EXPECT_GE(accent_vertices, 4) << held;
        EXPECT_EQ(other, 0) << held;
        ImGui::DestroyContext();
    }
}

// A label wider than its button is drawn whole inside it; one that fits keeps the font.
TEST(CaptureButton, AWideLabelIsFittedIntoTheButton) {
    const struct {
        const char* label;
        float width;
        int glyphs;   // characters other than spaces
        bool smaller;
    } cases[] = {
        {"[ press a key... ]", 118, 14, true},
        {"[ press a key / pad... ]", 118, 18, true},
        {"Cancel", 60, 6, false},   // fits once the insets shrink
        {"Up", 118, 2, false},
    };
    for (const auto& c : cases) {
        headless_context(400, 300);
        float glyph_h = 0, left = 1e9f, right = -1e9f;
        int quads = 0;
        ImVec2 min, max;
        for (int frame = 0; frame < 2; ++frame) {
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(400, 300));
            ImGui::Begin("fit", nullptr, ImGuiWindowFlags_NoTitleBar);
            ui_button_fit(c.label, ImVec2(c.width, 30));
            min = ImGui::GetItemRectMin();
            max = ImGui::GetItemRectMax();
            ImGui::End();
            ImGui::Render();
        }
        const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
        const ImDrawList* dl = ImGui::FindWindowByName("fit")->DrawList;
        for (int i = 0; i + 3 < dl->VtxBuffer.Size; i += 1) {
            const ImDrawVert& v = dl->VtxBuffer[i];
            if (v.col != text) continue;
            // The four corners of one glyph follow each other.
            const ImDrawVert& far = dl->VtxBuffer[i + 2];
            glyph_h = glyph_h > far.pos.y - v.pos.y ? glyph_h : far.pos.y - v.pos.y;
            left = left < v.pos.x ? left : v.pos.x;
            right = right > far.pos.x ? right : far.pos.x;
            ++quads;
            i += 3;
        }
        EXPECT_EQ(quads, c.glyphs) << c.label;
        EXPECT_GE(left, min.x) << c.label;
        EXPECT_LE(right, max.x) << c.label;
        EXPECT_FLOAT_EQ(max.x - min.x, c.width) << "the button keeps its size: " << c.label;
        EXPECT_FLOAT_EQ(max.y - min.y, 30) << c.label;
        const float full = ImGui::GetFontSize();
        if (c.smaller)
            EXPECT_LT(glyph_h, full * 0.95f) << c.label;
        else
            EXPECT_GT(glyph_h, full * 0.5f) << c.label;
        ImGui::DestroyContext();
    }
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
        headless_context(1100, 880);
    }
    void TearDown() override { ImGui::DestroyContext(); }
    void draw() {
        for (int i = 0; i < 3; ++i) {
            ImGui::NewFrame();
            launcher_draw_frame(m.get(), &theme, 1100, 880);
            ImGui::Render();
        }
    }
    const ImGuiWindow* child(const char* id) const { return drawn_child(id); }
};

TEST_F(DashboardLayout, ThreeOrMorePlayersGiveTheCardsTheirOwnChildAndTheSavesTheRest) {
    draw();
    EXPECT_EQ(model_player_slots(m.get()), 2);
    EXPECT_EQ(child("dash_ctrl"), nullptr) << "two slots: cards and saves follow their content";
    m->settings.multitap = 1;   // four seats
    draw();
    const ImGuiWindow* right = child("dash_r");
    const ImGuiWindow* cards = child("dash_ctrl");
    const ImGuiWindow* card = child("mcc0");
    ASSERT_TRUE(right && cards && card);
    const float g = theme.metrics[metric_label_gap];
    float want = right->ContentRegionRect.GetHeight() - 300 - g;
    if (want < 100) want = 100;
    EXPECT_NEAR(cards->Size.y, want, 1.0f);
    // The memory cards fill what is left of the column below the cards.
    const float left = right->ContentRegionRect.Max.y - card->Pos.y;
    EXPECT_GT(card->Size.y, 180.0f);
    EXPECT_NEAR(card->Pos.y + card->Size.y, right->ContentRegionRect.Max.y, left * 0.2f + 20);
}

// The whole frame over the full test host, drawn headless at 1100 x 880 (the window tests'
// size): PLAY stands right-aligned in the footer, its middle at (971, 818).
struct FullFrame : ::testing::Test {
    FullHost host;
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherTheme theme{};
    files_test::TempDir tmp;   // this test's own: ctest runs the cases side by side
    std::string dir = tmp.folder().string();
    std::string rom;
    const ImVec2 play{971, 818};
    void SetUp() override {
        full_host_make(&host, dir);
        rom = dir + "/full_frame.bin";
        if (FILE* f = std::fopen(rom.c_str(), "wb")) {
            std::fputs("not the full host's game", f);   // its digests do not match
            std::fclose(f);
        }
        theme_for_system(&theme, "skvs");
        headless_context(1100, 880);
        ImGui::GetIO().KeyMap[ImGuiKey_Backspace] = 42;
    }
    void TearDown() override { ImGui::DestroyContext(); }
    void init() { model_init(m.get(), &host.settings, &host.desc, rom.c_str()); }
    void draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ui_compat_new_frame(false);
            ui_compat_nav_keys();
            ImGui::NewFrame();
            launcher_draw_frame(m.get(), &theme, 1100, 880);
            ImGui::Render();
        }
    }
    // A left click at `at`: the pointer arrives, the button goes down, then up.
    void click(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        draw(2);
        io.MouseDown[0] = true;
        draw();
        io.MouseDown[0] = false;
        draw(2);
    }
    const ImGuiWindow* child(const char* id) const { return drawn_child(id); }
};

// PLAY is enabled when the game can start or when the chosen firmware waits for a rebuild;
// pressing it then asks for the rebuild instead of starting the game.
TEST_F(FullFrame, AFirmwareThatNeedsARebuildEnablesPlayWhichAsksForIt) {
    init();
    EXPECT_FALSE(play_enabled(m.get())) << "the full host's digests do not match";
    full_host_firmware_rebuild(&host);
    init();
    ASSERT_TRUE(m->has_rom);
    EXPECT_FALSE(model_can_play(m.get()));
    EXPECT_TRUE(play_enabled(m.get()));
    draw(2);
    click(play);
    EXPECT_EQ(m->result, loop_running) << "the game does not start";
    EXPECT_EQ(m->bios_not_ready_open, 1) << "\"BIOS not ready to Play\" is asked for";
    EXPECT_EQ(m->setup_open, 0);
}

// A click on the disabled PLAY opens the setup wizard, only when the host offers its build
// operations.
TEST_F(FullFrame, AClickOnTheDisabledPlayOpensTheWizardWithTheBuildGroup) {
    for (const bool build_group : {false, true}) {
        full_host_make(&host, dir);
        if (build_group) full_host_build_group(&host);
        init();
        ASSERT_FALSE(play_enabled(m.get()));
        ASSERT_EQ(m->setup_open, 0) << "a ROM is chosen: the wizard does not open at start";
        draw(2);
        click(play);
        EXPECT_EQ(m->setup_open, build_group ? 1 : 0) << build_group;
        EXPECT_EQ(m->result, loop_running);
    }
}

// Backspace, the gamepad's Start and its right face button give PLAY the keyboard focus,
// also on the dashboard where NETPLAY stands beside it, and on the settings page.
TEST_F(FullFrame, BackspaceStartAndTheRightFaceButtonFocusPlay) {
    host.desc.sha256_digests = nullptr;
    host.desc.sha256_count = 0;
    host.desc.sha1_hex = nullptr;
    host.desc.sha1_count = 0;
    const struct {
        const char* name;
        int key;                        // 1 Backspace, else the controller button
        SDL_GameControllerButton pad;   // for key 0
    } inputs[] = {
        {"Backspace", 1, SDL_CONTROLLER_BUTTON_INVALID},
        {"Start", 0, SDL_CONTROLLER_BUTTON_START},
        {"right face button", 0, SDL_CONTROLLER_BUTTON_B},
    };
    for (const auto& in : inputs) {
        for (const LauncherPage page : {launcher_page_dashboard, launcher_page_settings}) {
            init();
            ASSERT_TRUE(model_can_play(m.get()));
            m->netplay_available = 1;
            model_select_page(m.get(), page);
            draw(3);
            const ImGuiWindow* frame = ImGui::FindWindowByName("##launcher");
            ASSERT_NE(frame, nullptr);
            const ImGuiID play_id = const_cast<ImGuiWindow*>(frame)->GetID("##play");
            const ImGuiID netplay_id = const_cast<ImGuiWindow*>(frame)->GetID("NETPLAY");
            GImGui->NavId = netplay_id;   // focus elsewhere first
            ImGuiIO& io = ImGui::GetIO();
            if (in.key) {
                io.KeysDown[42] = true;
            } else {
                SDL_Event e{};
                e.type = SDL_CONTROLLERBUTTONDOWN;
                e.cbutton.button = static_cast<Uint8>(in.pad);
                ui_compat_process_event(&e);
            }
            draw();
            io.KeysDown[42] = false;
            draw(2);
            EXPECT_EQ(GImGui->NavId, play_id) << in.name << " on page " << page;
        }
    }
}

// Once PLAY has the keyboard focus, Enter (or the keypad's Enter) presses it, as Space
// does: Backspace then Enter starts the game from any page.
TEST_F(FullFrame, EnterPressesTheFocusedPlay) {
    host.desc.sha256_digests = nullptr;
    host.desc.sha256_count = 0;
    host.desc.sha1_hex = nullptr;
    host.desc.sha1_count = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;   // as the UI loop sets it
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    for (const int key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
        for (const LauncherPage page : {launcher_page_dashboard, launcher_page_settings}) {
            init();
            ASSERT_TRUE(model_can_play(m.get()));
            model_select_page(m.get(), page);
            draw(3);
            io.KeysDown[42] = true;   // Backspace: PLAY takes the focus
            draw();
            io.KeysDown[42] = false;
            draw(2);
            ASSERT_EQ(m->result, 0);
            io.KeysDown[key] = true;
            draw();
            io.KeysDown[key] = false;
            draw(2);
            EXPECT_EQ(m->result, 1) << "key " << key << " on page " << page;
        }
    }
}

// The player cards are left out when the host hides the controller panel.
TEST_F(FullFrame, AHiddenControllerPanelHasNoPlayerCards) {
    for (const bool hidden : {false, true}) {
        host.desc.controller_panel_hidden = hidden;
        init();
        draw(3);
        EXPECT_EQ(child("player0") == nullptr, hidden) << hidden;
        EXPECT_NE(child("game"), nullptr) << "the game panel stays";
    }
}

// The light-gun block stands on the controller page whenever the host offers the light
// gun, whatever the profile.
TEST_F(FullFrame, TheLightGunBlockFollowsTheOfferAlone) {
    for (const bool offered : {false, true}) {
        host.desc.light_gun_offered = offered;
        init();
        model_open_controller_page(m.get(), 0);
        draw(3);
        EXPECT_STREQ(m->profile->id, "skvs");
        EXPECT_EQ(child("cfg_flicker") != nullptr, offered) << offered;
        EXPECT_NE(child("cfg_binds"), nullptr);
    }
}

// The settings page draws the video and audio panels in the children "disp" and "audio"
// within its two columns; the firmware panel comes from the same table when the host's
// games need firmware.
TEST_F(FullFrame, SettingsPanelsStandInTheChildrenTheTableNames) {
    init();
    model_select_page(m.get(), launcher_page_settings);
    draw(3);
    const ImGuiWindow* disp = child("disp");
    const ImGuiWindow* audio = child("audio");
    ASSERT_TRUE(disp && audio);
    EXPECT_NE(std::string(disp->Name).find("/set_l_"), std::string::npos) << disp->Name;
    EXPECT_NE(std::string(audio->Name).find("/set_r_"), std::string::npos) << audio->Name;
    const char* const list[] = {"system", "solar", "input", "fdock", nullptr};
    EXPECT_EQ(panel_find(list, "system", m.get()), nullptr) << "no firmware";
    EXPECT_NE(panel_find(list, "solar", m.get()), nullptr) << "the full host offers the sensor";
    EXPECT_EQ(panel_find(list, "input", m.get()), nullptr) << "not the disc family";
    m->hooks.uses_bios = 1;
    EXPECT_NE(panel_find(list, "system", m.get()), nullptr);
    const char* const ids[] = {"game",
                               "controller",
                               "save",
                               "fdock",
                               "video",
                               "audio",
                               "input",
                               "system",
                               "solar",
                               "hotkeys",
                               "controller_config"};
    int n = 0;
    for (const PanelDef* p = launcher_panels; p->id; ++p, ++n)
        if (n < 11) {
            EXPECT_STREQ(p->id, ids[n]);
        }
    EXPECT_EQ(n, 11) << "one table for every panel";
}

}   // namespace

namespace {

// Every row of the AUDIO panel, the Language row under LOCALIZATION included, puts its
// control in the one label column: the wider of "Sample rate" and "High-quality SPU"
// (offered by the full host) plus 18 px.
TEST_F(FullFrame, TheLanguageRowSharesTheAudioLabelColumn) {
    init();
    ASSERT_GT(m->language_count, 0);
    float start = 0, button = 0;
    for (int frame = 0; frame < 2; ++frame) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(600, 800));
        ImGui::Begin("audio_rows", nullptr, ImGuiWindowFlags_NoTitleBar);
        start = ImGui::GetCursorScreenPos().x;
        panel_audio(m.get(), &theme);
        button = ImGui::GetItemRectMin().x;   // the language button is the panel's last item
        ImGui::End();
        ImGui::Render();
    }
    const float sample = ImGui::CalcTextSize("Sample rate").x;
    const float hq = ImGui::CalcTextSize("High-quality SPU").x;
    EXPECT_NEAR(button - start, (sample > hq ? sample : hq) + 18, 0.5f);
}

}   // namespace

namespace {

// The SAVES panel asks every frame whether the battery save is there. Only a regular file
// counts; a folder or a FIFO at the save path is no save, and the FIFO, with nobody
// writing to it, is answered at once instead of freezing the window.
TEST(SavesPanel, OnlyARegularFileAtTheSavePathIsTheSave) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("saves_present_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string save = (dir / "game.srm").string();
    const std::string folder = (dir / "folder.srm").string();
    const std::string fifo = (dir / "fifo.srm").string();
    std::ofstream(save, std::ios::binary) << "SRAM";
    fs::create_directory(folder);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_TRUE(saves_file_present(save.c_str()));
    EXPECT_FALSE(saves_file_present((dir / "missing.srm").string().c_str()));
    EXPECT_FALSE(saves_file_present(folder.c_str())) << "a folder is no save";
    EXPECT_FALSE(saves_file_present(""));
    EXPECT_FALSE(saves_file_present(nullptr));

    auto answer = std::async(std::launch::async, [&] { return saves_file_present(fifo.c_str()); });
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the open of a FIFO waits for a writer";
        // Become the writer, so that the blocked open returns and the test can end.
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        answer.wait();
        if (fd >= 0) close(fd);
    }
    EXPECT_FALSE(answer.get()) << "a FIFO is no save";
    fs::remove_all(dir);
}

}   // namespace
