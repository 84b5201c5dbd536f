// Launcher model, automation-script parsing, asset paths, scale rules and the picture
// colour key: everything that needs no window.
#include "launcher_bindings.h"
#include "launcher_internal.h"
#include "launcher_model.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using files_test::read_file;

struct ModelFixture : ::testing::Test {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherSettings settings{};
    LauncherGameDesc desc{};
    files_test::TempDir tmp;
    fs::path dir = tmp.folder();

    void SetUp() override {
        // What this host passes.
        settings.window_scale = 3;
        settings.volume = 80;
        settings.sample_rate = 48000;
        settings.input_source[0] = source_kind_keyboard;
        settings.input_source[1] = source_kind_device;
        desc.title = "Pelko the Burrower";
        desc.region = "NTSC-U (USA)";
        desc.players = 2;
        desc.system_name = "TAVO CORVANE";
        desc.system_id = "corvane";
        desc.pad_types_enabled = 1;
        desc.pad_types_from_profile = 1;
        desc.media_label = "ROM";
        desc.widescreen_offered = 1;
    }

    void init(const char* rom = nullptr) { model_init(m.get(), &settings, &desc, rom); }

    std::string write_file(const char* name, const std::vector<unsigned char>& bytes) {
        const fs::path p = dir / name;
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return p.string();
    }
};

TEST_F(ModelFixture, InitFromThisHost) {
    init();
    EXPECT_STREQ(m->title, "Pelko the Burrower");
    EXPECT_STREQ(m->profile->id, "corvane");
    EXPECT_EQ(m->players, 2);
    EXPECT_EQ(m->page, launcher_page_dashboard);
    EXPECT_EQ(m->result, loop_running);
    EXPECT_EQ(m->settings.window_scale, 3);
    EXPECT_EQ(m->settings.widescreen_cells, 8);   // 0 reads as 8
    EXPECT_FALSE(m->has_rom);
    EXPECT_STREQ(m->rom_name, "(none)");
    EXPECT_STREQ(m->rom_size_text, "--");
    EXPECT_STREQ(m->key_names[0][0], "Up");
    EXPECT_STREQ(m->key_names[0][11], "RShift");
    EXPECT_STREQ(m->key_names[1][0], "(unbound)");
    EXPECT_STREQ(m->pad_names[0][5], "(unbound)");
    EXPECT_FALSE(model_can_play(m.get()));
}

TEST_F(ModelFixture, InitClampsPlayersAndPadTypes) {
    const struct { int players, expect; } cases[] = {{0, 2}, {1, 1}, {-4, 1}, {12, 2}};
    for (const auto& c : cases) {
        desc.players = c.players;
        init();
        EXPECT_EQ(m->players, c.expect) << c.players;
    }
    settings.pad_type[0] = 5;   // not an id of the Corvane list: the list's first id
    settings.pad_type[1] = 1;
    init();
    EXPECT_EQ(m->settings.pad_type[0], 0);
    EXPECT_EQ(m->settings.pad_type[1], 1);
}

TEST_F(ModelFixture, InitWithoutDescriptorOrSettings) {
    model_init(m.get(), nullptr, nullptr, nullptr);
    EXPECT_STREQ(m->title, "Unknown Game");
    EXPECT_STREQ(m->media_label, "ROM");
    EXPECT_EQ(m->players, 2);
    EXPECT_STREQ(m->profile->id, "skvs");
    EXPECT_EQ(m->settings.window_scale, 0);
}

// Mouse and motion: the first use's defaults, the limits, and the offers they need.
TEST_F(ModelFixture, MouseAndMotionOperations) {
    init();
    // Not offered (this host): nothing is defaulted and the offer-bound setters do nothing.
    EXPECT_EQ(m->settings.mouse_sensitivity, 0.0f);
    model_set_gyro_sensitivity(m.get(), 2.0f);
    EXPECT_EQ(m->settings.gyro_sensitivity, 0.0f);
    model_player1_keyboard(m.get(), true);
    EXPECT_EQ(m->settings.keyboard_mouse, 0);
    EXPECT_STREQ(model_device_label(m.get(), 0), "Keyboard");

    desc.mouse_offered = 1;
    desc.motion_offered = 1;
    settings.input_source[0] = source_kind_device;
    init();
    // First use: player 1 on keyboard and mouse, Y inverted, buttons {0, 2, none}.
    EXPECT_EQ(m->settings.input_source[0], source_kind_keyboard);
    EXPECT_EQ(m->settings.keyboard_mouse, 1);
    EXPECT_FLOAT_EQ(m->settings.mouse_sensitivity, 0.06f);
    EXPECT_EQ(m->settings.mouse_invert_x, 0);
    EXPECT_EQ(m->settings.mouse_invert_y, 1);
    EXPECT_EQ(m->settings.mouse_buttons[0], 0);
    EXPECT_EQ(m->settings.mouse_buttons[1], 2);
    EXPECT_EQ(m->settings.mouse_buttons[2], -1);
    EXPECT_FLOAT_EQ(m->settings.gyro_sensitivity, 1.0f);
    EXPECT_STREQ(model_device_label(m.get(), 0), "Keyboard + Mouse");
    EXPECT_STREQ(model_device_label(m.get(), 1), "Gamepad");

    struct Row {
        const char* name;
        void (*apply)(LauncherModel* m);
        bool (*holds)(const LauncherSettings& s);
    } rows[] = {
        {"sensitivity above the range is 0.5",
         [](LauncherModel* m) { model_set_mouse_sensitivity(m, 0.9f); },
         [](const LauncherSettings& s) { return s.mouse_sensitivity == 0.5f; }},
        {"sensitivity below the range is 0.01",
         [](LauncherModel* m) { model_set_mouse_sensitivity(m, -1.0f); },
         [](const LauncherSettings& s) { return s.mouse_sensitivity == 0.01f; }},
        {"a negative mouse button is none",
         [](LauncherModel* m) { model_set_mouse_button(m, 1, -7); },
         [](const LauncherSettings& s) { return s.mouse_buttons[1] == -1; }},
        {"a mouse button outside 0..2 changes nothing",
         [](LauncherModel* m) { model_set_mouse_button(m, 3, 5); },
         [](const LauncherSettings& s) {
             return s.mouse_buttons[0] == 0 && s.mouse_buttons[2] == -1;
         }},
        {"invert X toggles", [](LauncherModel* m) { model_mouse_invert_x_toggle(m); },
         [](const LauncherSettings& s) { return s.mouse_invert_x == 1; }},
        {"invert Y toggles", [](LauncherModel* m) { model_mouse_invert_y_toggle(m); },
         [](const LauncherSettings& s) { return s.mouse_invert_y == 0; }},
        {"gyro above the range is 4", [](LauncherModel* m) { model_set_gyro_sensitivity(m, 9.0f); },
         [](const LauncherSettings& s) { return s.gyro_sensitivity == 4.0f; }},
        {"gyro below the range is 0.25",
         [](LauncherModel* m) { model_set_gyro_sensitivity(m, 0.0f); },
         [](const LauncherSettings& s) { return s.gyro_sensitivity == 0.25f; }},
        {"keyboard without the mouse",
         [](LauncherModel* m) {
             model_assign_device(m, 0, source_kind_device, 5, "Pad", "0300ff");
             model_player1_keyboard(m, false);
         },
         [](const LauncherSettings& s) {
             return s.input_source[0] == source_kind_keyboard && s.keyboard_mouse == 0 &&
                    s.pad_guid[0][0] == 0;
         }},
    };
    for (const Row& r : rows) {
        r.apply(m.get());
        EXPECT_TRUE(r.holds(m->settings)) << r.name;
    }
    EXPECT_EQ(m->player_device_ids[0], 0);
    EXPECT_STREQ(model_device_label(m.get(), 0), "Keyboard");

    // A later start keeps the user's values, limited.
    settings = m->settings;
    settings.mouse_sensitivity = 3.0f;
    settings.gyro_sensitivity = 0.1f;
    init();
    EXPECT_EQ(m->settings.input_source[0], source_kind_keyboard);
    EXPECT_EQ(m->settings.keyboard_mouse, 0);
    EXPECT_FLOAT_EQ(m->settings.mouse_sensitivity, 0.5f);
    EXPECT_FLOAT_EQ(m->settings.gyro_sensitivity, 0.25f);

    // A shared deadzone: player 1's, cut to a multiple of 5 and at most 50, for both.
    struct Deadzone {
        int player1, shared;
    } deadzones[] = {{37, 35}, {-3, 0}, {90, 50}, {50, 50}};
    desc.shared_deadzone = 1;
    for (const Deadzone& d : deadzones) {
        settings.deadzone[0] = d.player1;
        settings.deadzone[1] = 12;
        init();
        EXPECT_EQ(m->settings.deadzone[0], d.shared) << d.player1;
        EXPECT_EQ(m->settings.deadzone[1], d.shared) << d.player1;
    }
}

TEST_F(ModelFixture, Cycles) {
    init();
    const struct { int from, expect; } scale[] = {{1, 2}, {5, 6}, {6, 1}, {0, 1}, {-3, 1}, {9, 1}};
    for (const auto& c : scale) {
        m->settings.window_scale = c.from;
        model_window_scale_cycle(m.get());
        EXPECT_EQ(m->settings.window_scale, c.expect) << "scale " << c.from;
    }
    // -1 and 3 are no fullscreen kind; the record may hold them from a host.
    const struct {
        LauncherFullscreen from, expect;
    } fullscreen[] = {
        {launcher_fullscreen_off, launcher_fullscreen_borderless},
        {launcher_fullscreen_borderless, launcher_fullscreen_exclusive},
        {launcher_fullscreen_exclusive, launcher_fullscreen_off},
        {static_cast<LauncherFullscreen>(-1), launcher_fullscreen_borderless},
        {static_cast<LauncherFullscreen>(3), launcher_fullscreen_off},
    };
    for (const auto& c : fullscreen) {
        m->settings.fullscreen = c.from;
        model_fullscreen_cycle(m.get());
        EXPECT_EQ(m->settings.fullscreen, c.expect) << "fullscreen " << c.from;
    }
    const struct {
        unsigned from, expect;
    } rate[] = {{32040, 32000}, {32000, 44100}, {44100, 48000}, {48000, 32040}, {22050, 32000}};
    for (const auto& c : rate) {
        m->settings.sample_rate = c.from;
        model_sample_rate_cycle(m.get());
        EXPECT_EQ(m->settings.sample_rate, c.expect) << "rate " << c.from;
    }
    // This host: the view-mode cycle flips widescreen.
    m->settings.widescreen = 0;
    model_view_mode_cycle(m.get());
    EXPECT_EQ(m->settings.widescreen, 1);
    EXPECT_STREQ(model_view_mode_label(m.get()), "16:9 fixed");
    model_view_mode_cycle(m.get());
    EXPECT_EQ(m->settings.widescreen, 0);
    EXPECT_STREQ(model_view_mode_label(m.get()), "Native");
}

TEST_F(ModelFixture, StepsClamp) {
    init();
    m->settings.volume = 95;
    model_volume_step(m.get(), 10);
    EXPECT_EQ(m->settings.volume, 100);
    model_volume_step(m.get(), -250);
    EXPECT_EQ(m->settings.volume, 0);
    m->settings.deadzone[1] = 98;
    model_deadzone_step(m.get(), 1, 5);
    EXPECT_EQ(m->settings.deadzone[1], 100);
    model_deadzone_step(m.get(), 1, -200);
    EXPECT_EQ(m->settings.deadzone[1], 0);
    m->settings.widescreen_cells = 0;
    model_widescreen_cells_step(m.get(), 1);
    EXPECT_EQ(m->settings.widescreen_cells, 9);
    m->settings.widescreen_cells = 16;
    model_widescreen_cells_step(m.get(), 3);
    EXPECT_EQ(m->settings.widescreen_cells, 16);
    EXPECT_STREQ(model_widescreen_cells_label(m.get()), "16 cells");
}

// Each of the eight players steps its own deadzone; none lands on another player's.
TEST_F(ModelFixture, DeadzoneStepKeepsEveryPlayerApart) {
    init();
    for (int p = 0; p < 8; ++p) m->settings.deadzone[p] = 10 * p;
    for (int p = 2; p < 8; ++p) model_deadzone_step(m.get(), p, 5);
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(m->settings.deadzone[p], 10 * p + (p >= 2 ? 5 : 0)) << "player " << p + 1;
    model_deadzone_step(m.get(), 12, -200);   // a player past the eighth is the eighth
    EXPECT_EQ(m->settings.deadzone[7], 0);
    EXPECT_EQ(m->settings.deadzone[1], 10);
}

TEST_F(ModelFixture, PadTypeOnlyFromTheList) {
    init();
    model_set_pad_type(m.get(), 0, 1);
    EXPECT_EQ(m->settings.pad_type[0], 1);
    model_set_pad_type(m.get(), 0, 2);   // not a Corvane pad type
    EXPECT_EQ(m->settings.pad_type[0], 1);
    model_set_pad_type(m.get(), 9, 0);   // player clamped to 1
    EXPECT_EQ(m->settings.pad_type[1], 0);
    // Button rows follow the pad type: 8 for the three-button pad, 12 for six.
    m->settings.pad_type[0] = 0;
    EXPECT_EQ(model_button_count(m.get(), 0), 8);
    m->settings.pad_type[1] = 1;
    EXPECT_EQ(model_button_count(m.get(), 3), 12);   // later players use the second's
}

TEST_F(ModelFixture, LabelsAndPages) {
    init();
    m->settings.window_scale = 0;
    EXPECT_STREQ(model_window_scale_label(m.get()), "1x");
    const struct {
        LauncherFullscreen v;
        const char* text;
    } fs_labels[] = {
        // -2 and 7 are no fullscreen kind; the record may hold them from a host.
        {static_cast<LauncherFullscreen>(-2), "Off"},
        {launcher_fullscreen_off, "Off"},
        {launcher_fullscreen_borderless, "Borderless"},
        {launcher_fullscreen_exclusive, "Exclusive"},
        {static_cast<LauncherFullscreen>(7), "Exclusive"},
    };
    for (const auto& c : fs_labels) {
        m->settings.fullscreen = c.v;
        EXPECT_STREQ(model_fullscreen_label(m.get()), c.text);
    }
    m->settings.sample_rate = 44100;
    EXPECT_STREQ(model_sample_rate_label(m.get()), "44100 Hz");
    EXPECT_STREQ(model_filter_label(nullptr), "Nearest");
    m->settings.linear_filter = 1;
    EXPECT_STREQ(model_filter_label(m.get()), "Linear");
    EXPECT_STREQ(hotkey_name(0), "Fullscreen");
    EXPECT_STREQ(hotkey_name(13), "Resume live solar");
    EXPECT_STREQ(hotkey_name(14), "?");
    EXPECT_STREQ(model_device_label(m.get(), 0), "Keyboard");
    EXPECT_STREQ(model_device_label(m.get(), 1), "Gamepad");
    model_assign_device(m.get(), 1, source_kind_device, 7, "Corvane Pad", "0300");
    EXPECT_STREQ(model_device_label(m.get(), 1), "Corvane Pad");
    EXPECT_EQ(m->player_device_ids[1], 7);
    model_assign_device(m.get(), 1, source_kind_device, 7, "Gamepad", "0300");
    EXPECT_STREQ(model_device_label(m.get(), 1), "0300") << "a plain name gives way to the GUID";
    model_assign_device(m.get(), 1, source_kind_device, 7, "Gamepad", nullptr);
    EXPECT_STREQ(model_device_label(m.get(), 1), "Gamepad");
    model_assign_device(m.get(), 1, source_kind_none, 7, nullptr, nullptr);
    EXPECT_STREQ(model_device_label(m.get(), 1), "None");
    EXPECT_EQ(m->player_device_ids[1], 0);

    model_select_page(m.get(), launcher_page_credits);
    EXPECT_EQ(m->page, launcher_page_credits);
    model_select_page(m.get(), static_cast<LauncherPage>(launcher_page_credits + 1));
    EXPECT_EQ(m->page, launcher_page_credits) << "no page past the last";
    model_open_controller_page(m.get(), 12);
    EXPECT_EQ(m->page, launcher_page_controller);
    EXPECT_EQ(m->selected_player, 7);
}

TEST_F(ModelFixture, Captures) {
    init();
    m->settings.pad_type[0] = 0;   // 8 rows
    model_capture_key_begin(m.get(), 8);
    EXPECT_FALSE(m->capture_active);
    model_capture_key_begin(m.get(), 7);
    EXPECT_TRUE(m->capture_active);
    EXPECT_EQ(m->capture_action, 7);
    EXPECT_EQ(m->capture_slot, 0);
    EXPECT_TRUE(m->capture_mouse_ok);
    EXPECT_FALSE(m->capture_pad);
    model_capture_button_arm(m.get(), 2);
    EXPECT_TRUE(m->capture_pad);
    model_capture_hotkey_begin(m.get(), 14);
    EXPECT_FALSE(m->hotkey_capture_active);
    model_capture_hotkey_begin(m.get(), 13);
    EXPECT_TRUE(m->hotkey_capture_active);
    EXPECT_FALSE(m->capture_active);   // a hotkey capture ends the binding capture
    model_capture_end(m.get());
    model_capture_hotkey_end(m.get());
    EXPECT_FALSE(m->capture_active || m->hotkey_capture_active);
    // A key or pad capture ends a running camera-key capture, and the other way round.
    model_capture_camera_begin(m.get(), 3);
    EXPECT_TRUE(m->camera_capture_active);
    model_capture_button_arm(m.get(), 1);
    EXPECT_TRUE(m->capture_active);
    EXPECT_FALSE(m->camera_capture_active);
    model_capture_camera_begin(m.get(), 4);
    EXPECT_FALSE(m->capture_active);
    model_capture_key_begin(m.get(), 0);
    EXPECT_FALSE(m->camera_capture_active);
}

TEST_F(ModelFixture, CaptureEventsEscapeCancelsAndModifiersWait) {
    init();
    const std::string config = (dir / "config.ini").string();
    launcher_hotkeys_path = config.c_str();
    model_capture_hotkey_begin(m.get(), 1);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    e.key.keysym.sym = SDLK_LCTRL;
    EXPECT_TRUE(capture_handle_event(m.get(), &e));
    EXPECT_TRUE(m->hotkey_capture_active);   // still waiting
    e.key.keysym.scancode = SDL_SCANCODE_R;
    e.key.keysym.sym = SDLK_r;
    EXPECT_TRUE(capture_handle_event(m.get(), &e));
    EXPECT_FALSE(m->hotkey_capture_active);
    // The captured key reached the hotkey file and the panel's text.
    EXPECT_STREQ(m->hotkey_names[1], "R");
    EXPECT_EQ(read_file(config), "[KeyMap]\nReset = R\n");
    launcher_hotkeys_path = nullptr;
    // No capture: nothing is consumed.
    EXPECT_FALSE(capture_handle_event(m.get(), &e));

    model_capture_key_begin(m.get(), 0);
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    e.key.keysym.sym = SDLK_ESCAPE;
    EXPECT_TRUE(capture_handle_event(m.get(), &e));
    EXPECT_FALSE(m->capture_active);
}

// A host that keeps its bindings in the settings block, with three assist actions and
// defaults of its own.
struct SettingsBindings : ModelFixture {
    const char* const assist_names[3] = {"Refill", "Warp", "Slow"};
    LauncherSettings defaults{};
    void SetUp() override {
        ModelFixture::SetUp();
        desc.settings_bindings = 1;
        desc.assist_binds_offered = 1;
        desc.assist_action_names = assist_names;
        desc.assist_action_count = 3;
        for (int a = 0; a < 24; ++a) {
            defaults.binding_keys[1][a] = 100 + a;
            defaults.binding_pads[1][a] = a + 1;
        }
        for (int a = 0; a < 8; ++a) {
            defaults.assist_keys[a] = 58 + a;
            defaults.assist_pads[a] = 110 + a;
        }
        desc.defaults = &defaults;
    }
};

TEST_F(SettingsBindings, CaptureSettersStoreWhereTheCaptureStands) {
    settings.pad_type[1] = 1;   // six-button pad: twelve actions
    init();
    ASSERT_EQ(model_button_count(m.get(), 1), 12);
    m->selected_player = 1;
    // Key capture of player 2's action 3.
    model_capture_key_begin(m.get(), 3);
    model_capture_set_pad(m.get(), 7);   // not a pad capture: ignored
    model_capture_set_key(m.get(), SDL_SCANCODE_Q);
    EXPECT_EQ(m->settings.binding_keys[1][3], SDL_SCANCODE_Q);
    EXPECT_EQ(m->settings.binding_pads[1][3], 0);
    EXPECT_EQ(m->settings.binding_keys[0][3], 0);
    // Pad capture of action 11 (the last of twelve).
    model_capture_button_arm(m.get(), 11);
    model_capture_set_key(m.get(), SDL_SCANCODE_W);   // not a key capture: ignored
    model_capture_set_pad(m.get(), 105);
    EXPECT_EQ(m->settings.binding_pads[1][11], 105);
    EXPECT_EQ(m->settings.binding_keys[1][11], 0);
    // Assist captures: key and pad of action 2; index 3 is beyond the three actions.
    model_capture_assist_begin(m.get(), 2, false);
    EXPECT_TRUE(m->capture_active && m->assist_capture && !m->capture_pad);
    model_capture_set_key(m.get(), SDL_SCANCODE_F5);
    model_capture_assist_begin(m.get(), 2, true);
    model_capture_set_pad(m.get(), 4);
    EXPECT_EQ(m->settings.assist_keys[2], SDL_SCANCODE_F5);
    EXPECT_EQ(m->settings.assist_pads[2], 4);
    EXPECT_EQ(m->settings.binding_keys[1][2], 0) << "an assist capture is not a binding";
    model_capture_end(m.get());
    EXPECT_FALSE(m->assist_capture);
    model_capture_assist_begin(m.get(), 3, false);
    EXPECT_FALSE(m->capture_active);
    // Without a running capture nothing is stored.
    model_capture_set_key(m.get(), SDL_SCANCODE_E);
    model_capture_set_pad(m.get(), 9);
    EXPECT_EQ(m->settings.binding_keys[1][11], 0);
    EXPECT_EQ(m->settings.assist_pads[0], 0);
}

TEST_F(SettingsBindings, SettersNeedTheSettingsBlockOffer) {
    desc.settings_bindings = 0;
    init();
    model_capture_key_begin(m.get(), 0);
    model_capture_set_key(m.get(), SDL_SCANCODE_Q);
    model_capture_assist_begin(m.get(), 0, false);
    EXPECT_EQ(m->settings.binding_keys[0][0], 0);
    EXPECT_TRUE(m->capture_active && !m->assist_capture) << "the key capture runs on";
}

TEST_F(SettingsBindings, CaptureEventsReachTheSettingsBlock) {
    init();
    SDL_Event e{};
    model_capture_key_begin(m.get(), 4);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_K;
    e.key.keysym.sym = SDLK_k;
    EXPECT_TRUE(capture_handle_event(m.get(), &e));
    EXPECT_EQ(m->settings.binding_keys[0][4], SDL_SCANCODE_K);
    EXPECT_FALSE(m->capture_active);
    // Pad: a small axis motion waits, a full one stores 100 + 2 x axis + 1 for positive.
    model_capture_button_arm(m.get(), 5);
    e = SDL_Event{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = 2;
    e.caxis.value = 19999;
    EXPECT_TRUE(capture_handle_event(m.get(), &e));
    EXPECT_TRUE(m->capture_active);
    e.caxis.value = 20000;
    EXPECT_TRUE(capture_handle_event(m.get(), &e));
    EXPECT_EQ(m->settings.binding_pads[0][5], 105);
    model_capture_assist_begin(m.get(), 1, true);
    e = SDL_Event{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    EXPECT_TRUE(capture_handle_event(m.get(), &e));
    EXPECT_EQ(m->settings.assist_pads[1], SDL_CONTROLLER_BUTTON_X + 1);
    EXPECT_FALSE(m->capture_active);
}

TEST_F(SettingsBindings, ResetsCopyTheHostDefaults) {
    settings.binding_keys[0][0] = 5;
    settings.binding_keys[1][0] = 6;
    settings.assist_keys[0] = 7;
    settings.volume = 33;
    init();
    model_player_binds_reset(m.get(), 1);
    for (int a = 0; a < 24; ++a) {
        EXPECT_EQ(m->settings.binding_keys[1][a], 100 + a);
        EXPECT_EQ(m->settings.binding_pads[1][a], a + 1);
    }
    EXPECT_EQ(m->settings.binding_keys[0][0], 5) << "only the one player is reset";
    EXPECT_EQ(m->settings.assist_keys[0], 7);
    model_assist_binds_reset(m.get());
    for (int a = 0; a < 8; ++a) {
        EXPECT_EQ(m->settings.assist_keys[a], 58 + a);
        EXPECT_EQ(m->settings.assist_pads[a], 110 + a);
    }
    EXPECT_EQ(m->settings.volume, 33) << "binding resets leave other settings";
    model_player_binds_reset(m.get(), 8);   // no such player
    // Without defaults the resets change nothing.
    desc.defaults = nullptr;
    init();
    model_player_binds_reset(m.get(), 0);
    model_assist_binds_reset(m.get());
    EXPECT_EQ(m->settings.binding_keys[0][0], 5);
    EXPECT_EQ(m->settings.assist_keys[0], 7);
}

TEST_F(ModelFixture, DescriptorOffersAndTheirAnswers) {
    const char* const names[9] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    desc.assist_action_names = names;
    desc.assist_action_count = 9;
    desc.msu1_enabled = 1;
    desc.ips_patch_path = "/nowhere/patch.ips";
    desc.text_setting_label = "Code";
    const std::string text = write_file("code.txt", {'s', 'e', 'c', 'r', 'e', 't', '\r', '\n'});
    desc.text_setting_path = text.c_str();
    init();
    EXPECT_STREQ(m->text_setting, "secret") << "read at start, line end stripped";
    model_text_setting_write(m.get(), "hunter2");
    EXPECT_STREQ(m->text_setting, "hunter2");
    EXPECT_EQ(m->assist_action_count, 8) << "at most eight assist actions";
    EXPECT_TRUE(m->msu1_offered);
    EXPECT_STREQ(m->ips_patch_path, "/nowhere/patch.ips");
    EXPECT_STREQ(m->text_setting_label, "Code");
    EXPECT_FALSE(m->msu1_pending) << "no ROM, no offer";
    m->msu1_pending = 1;
    model_msu1_skip(m.get());
    EXPECT_FALSE(m->msu1_pending);
    EXPECT_TRUE(m->msu1_decided);
    m->fmv_timing_request = 1;
    model_fmv_timing_request_clear(m.get());
    EXPECT_FALSE(m->fmv_timing_request);
    desc.assist_action_names = nullptr;
    init();
    EXPECT_EQ(m->assist_action_count, 0) << "a count without names offers nothing";
}

TEST_F(ModelFixture, RomIdentityAndPlay) {
    std::vector<unsigned char> rom(4096);
    for (std::size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<unsigned char>(i * 7 + 3);
    const std::string path = write_file("game.bin", rom);
    const auto crc =
        static_cast<std::uint32_t>(::crc32(0L, rom.data(), static_cast<uInt>(rom.size())));
    EXPECT_EQ(crc32_buffer(rom.data(), rom.size()), crc);

    desc.expected_crc32 = crc;
    desc.has_crc32 = 1;
    init(path.c_str());
    EXPECT_TRUE(m->has_rom);
    EXPECT_STREQ(m->rom_name, "game.bin");
    EXPECT_STREQ(m->rom_size_text, "0.00 MB (0 Mbit)");
    EXPECT_TRUE(m->crc_ok);
    EXPECT_TRUE(model_rom_verified(m.get()));
    EXPECT_TRUE(model_can_play(m.get()));

    desc.expected_crc32 = crc ^ 1;
    init(path.c_str());
    EXPECT_FALSE(m->crc_ok);
    EXPECT_FALSE(model_can_play(m.get()));

    // A copier header (size mod 1024 = 512) is skipped before hashing.
    std::vector<unsigned char> with_header(512 + rom.size(), 0xEE);
    std::memcpy(with_header.data() + 512, rom.data(), rom.size());
    desc.expected_crc32 = crc;
    init(write_file("header.smd", with_header).c_str());
    EXPECT_TRUE(m->crc_ok);

    init((dir / "missing.bin").c_str());
    EXPECT_TRUE(m->has_rom);
    EXPECT_STREQ(m->rom_size_text, "--");
    EXPECT_FALSE(model_can_play(m.get()));
}

TEST_F(ModelFixture, SizeTextOfARealRomSize) {
    const std::string path = write_file("big.bin", std::vector<unsigned char>(3 * 1048576 / 2));
    init(path.c_str());
    EXPECT_STREQ(m->rom_size_text, "1.50 MB (12 Mbit)");
}

TEST_F(ModelFixture, SkipLauncherNeedsConfirmation) {
    init();
    model_skip_launcher_toggle(m.get());
    EXPECT_EQ(m->settings.skip_launcher, 0);
    EXPECT_TRUE(m->skip_confirm_open);
    model_skip_confirm_accept(m.get());
    EXPECT_EQ(m->settings.skip_launcher, 1);
    EXPECT_FALSE(m->skip_confirm_open);
    model_skip_launcher_toggle(m.get());   // switching off needs no confirmation
    EXPECT_EQ(m->settings.skip_launcher, 0);
    EXPECT_FALSE(m->skip_confirm_open);
    // No defaults from this host: restoring does nothing.
    model_restore_confirm_open(m.get());
    EXPECT_FALSE(m->restore_confirm_open);
}

TEST_F(ModelFixture, FileCopyAndSaveBackups) {
    std::vector<unsigned char> data(16384);   // two full chunks, then an empty read
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i ^ (i >> 8));
    const std::string src = write_file("src.bin", data);
    const std::string dst = (dir / "dst.bin").string();
    ASSERT_TRUE(file_copy(src.c_str(), dst.c_str()));
    EXPECT_EQ(fs::file_size(dst), data.size());
    EXPECT_FALSE(file_copy((dir / "none").c_str(), dst.c_str()));
    EXPECT_FALSE(file_copy(src.c_str(), (dir / "no_dir" / "x").c_str()));
}

// Import and clear send the old save through the save-RAM writer's backup rotation: no
// backup is overwritten while a free name is left, and a clear after an import keeps both.
TEST_F(ModelFixture, SaveImportAndClearKeepEverySave) {
    const std::string save = write_file("game.srm", {1, 2, 3});
    init();
    m->save_file_path = save.c_str();
    m->save_file_size = 2;
    const std::string incoming = write_file("other.srm", {9, 9});
    model_save_import(m.get(), incoming.c_str());
    EXPECT_EQ(fs::file_size(save), 2u);
    EXPECT_EQ(fs::file_size(save + ".bak"), 3u);
    EXPECT_STREQ(m->save_status, "");
    model_save_clear(m.get());
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(fs::file_size(save + ".bak"), 3u);     // the first save is still there
    EXPECT_EQ(fs::file_size(save + ".bak01"), 2u);   // and the imported one beside it
    // Clearing again: no save, so no new backup and no failure.
    model_save_clear(m.get());
    EXPECT_FALSE(fs::exists(save + ".bak02"));
    EXPECT_STREQ(m->save_status, "");
}

// Every import that cannot be made leaves the save as it was and says why on the panel.
TEST_F(ModelFixture, SaveImportFailuresKeepTheSaveAndSaySo) {
    const std::string save = write_file("game.srm", {1, 2, 3});
    const std::string fifo = (dir / "pipe.srm").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero_link = (dir / "zero.srm").string();
    fs::create_symlink("/dev/zero", zero_link);
    const std::string folder = (dir / "folder.srm").string();
    fs::create_directory(folder);
    const std::string big = write_file("big.srm", std::vector<unsigned char>(9, 7));
    const std::string small = write_file("small.srm", std::vector<unsigned char>(5, 7));
    const std::string empty = write_file("empty.srm", {});
    const std::string good = write_file("good.srm", std::vector<unsigned char>(8, 5));
    // The panel's message: its start, then the path (shortened when long), then the text.
    const struct {
        const char* name;
        std::string source;
        const char* lead;
        const char* text;
        const char* blocker;   // a folder made under this name beside the save, or null
    } cases[] = {
        {"a FIFO", fifo, "Cannot import ", "/pipe.srm: not a regular file", nullptr},
        {"a link to /dev/zero", zero_link, "Cannot import ", "/zero.srm: not a regular file",
         nullptr},
        {"a folder", folder, "Cannot import ", "/folder.srm: not a regular file", nullptr},
        // The game ignores a save of any other size than its save RAM's at start.
        {"larger than the save RAM", big, "Cannot import ",
         "/big.srm: 9 bytes, the save RAM holds 8 bytes", nullptr},
        {"smaller than the save RAM", small, "Cannot import ",
         "/small.srm: 5 bytes, the save RAM holds 8 bytes", nullptr},
        {"empty", empty, "Cannot import ", "/empty.srm: 0 bytes, the save RAM holds 8 bytes",
         nullptr},
        {"no backup can be made: the last backup number is taken", good, "No backup of ",
         "/game.srm could be made (the last backup number is taken)", ".bak999999999"},
        // Another instance may hold a save whose hold cannot be taken: it is left alone.
        {"the save cannot be held", good, "",
         "/game.srm cannot be held for the change (Is a directory); the save is unchanged",
         ".lock"},
    };
    const auto said = [](const char* status, const char* lead, const char* text) {
        const std::string st = status;
        return st.rfind(lead, 0) == 0 && st.find(text) != std::string::npos;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        init();
        m->save_file_path = save.c_str();
        m->save_file_size = 8;
        if (c.blocker) {
            fs::remove(save + c.blocker);   // a lock file left by an earlier hold
            fs::create_directory(save + c.blocker);
        }
        model_save_import(m.get(), c.source.c_str());   // returns at once, never blocks
        EXPECT_TRUE(said(m->save_status, c.lead, c.text)) << m->save_status;
        EXPECT_EQ(fs::file_size(save), 3u);
        if (c.blocker) {
            // Clearing cannot put the save aside either: it stays, and that is said too.
            m->save_status[0] = '\0';
            model_save_clear(m.get());
            EXPECT_TRUE(fs::exists(save));
            EXPECT_TRUE(said(m->save_status, c.lead, c.text)) << m->save_status;
            for (const auto& e : fs::directory_iterator(dir))   // no copy left behind
                EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos);
            EXPECT_FALSE(fs::exists(save + ".bak"));
            fs::remove(save + c.blocker);
        } else {
            EXPECT_FALSE(fs::exists(save + ".bak"));
        }
    }
}

// A lock file that a run as another user left (root's, mode 0644, as a run with sudo leaves
// it) does not keep the save's owner from importing: the change holds the save through a
// read-only handle. Run as root, the test plays the owner as nobody (65534) in a folder made
// theirs; run as another user, the lock is made read-only for that user.
TEST_F(ModelFixture, SaveImportHoldsASaveWhoseLockAnotherUserLeft) {
    const bool root = geteuid() == 0;
    const std::string save = write_file("game.srm", {1, 2, 3});
    const std::string good = write_file("good.srm", std::vector<unsigned char>(8, 5));
    const std::string lock = write_file("game.srm.lock", {});
    ASSERT_EQ(chmod(lock.c_str(), root ? 0644 : 0444), 0);
    if (root) {
        for (const std::string& p : {dir.string(), save, good})
            ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0) << p;
    }
    init();
    m->save_file_path = save.c_str();
    m->save_file_size = 8;
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        model_save_import(m.get(), good.c_str());
        std::fprintf(stderr, "%s", m->save_status);
        _exit(m->save_status[0] ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(fs::file_size(save), 8u);
    EXPECT_EQ(fs::file_size(save + ".bak"), 3u);
}

// A long source path is shortened on the one-line status, its reason kept whole.
TEST_F(ModelFixture, SaveImportStatusKeepsTheReasonOfALongPath) {
    const std::string save = write_file("game.srm", std::vector<unsigned char>(8, 1));
    const std::string folder = (dir / std::string(150, 'd')).string();
    fs::create_directory(folder);
    const std::string source = folder + "/a_long_name_for_a_battery_save_file.srm";
    std::ofstream(source, std::ios::binary) << "100 bytes? no, 26 of them.";
    init();
    m->save_file_path = save.c_str();
    m->save_file_size = 8;
    model_save_import(m.get(), source.c_str());
    const std::string status = m->save_status;
    const std::string tail =
        "/a_long_name_for_a_battery_save_file.srm: 26 bytes, the save RAM holds 8 bytes";
    EXPECT_EQ(status.rfind("Cannot import ...d", 0), 0u) << status;
    ASSERT_GT(status.size(), tail.size());
    EXPECT_EQ(status.substr(status.size() - tail.size()), tail) << status;
    EXPECT_LT(status.size(), 120u) << status;
    EXPECT_EQ(fs::file_size(save), 8u);
}

// A save file is there at every moment of an import: the old one is copied into the
// backups and the new one renamed over it. A second thread watches the save's name while
// imports run.
TEST_F(ModelFixture, SaveImportNeverLeavesTheSaveMissing) {
    const std::string save = write_file("game.srm", std::vector<unsigned char>(8, 1));
    const std::string a = write_file("a.srm", std::vector<unsigned char>(8, 0xA));
    const std::string b = write_file("b.srm", std::vector<unsigned char>(8, 0xB));
    init();
    m->save_file_path = save.c_str();
    m->save_file_size = 8;
    std::atomic<bool> done{false};
    std::atomic<int> missing{0};
    std::thread watcher([&] {
        while (!done) {
            struct stat sb;
            if (stat(save.c_str(), &sb) != 0) ++missing;
        }
    });
    for (int i = 0; i < 60; ++i) model_save_import(m.get(), (i % 2 ? b : a).c_str());
    done = true;
    watcher.join();
    EXPECT_EQ(missing, 0);
    EXPECT_STREQ(m->save_status, "");
    // The last import wrote b; the one before it, a, is the last backup, and ten are kept.
    EXPECT_EQ(read_file(save), std::string(8, '\xB'));
    EXPECT_EQ(read_file(save + ".bak59"), std::string(8, '\xA'));
    int backups = 0;
    for (const auto& e : fs::directory_iterator(dir))
        backups += e.path().filename().string().rfind("game.srm.bak", 0) == 0;
    EXPECT_EQ(backups, launcher_save_backups);
}

// A save that is a link: the import writes the file it names, the link stays, and the
// backup holds the old bytes.
TEST_F(ModelFixture, SaveImportThroughALinkKeepsTheOldBytes) {
    fs::create_directory(dir / "real");
    const std::string real = (dir / "real" / "game.srm").string();
    std::ofstream(real, std::ios::binary) << "oldsave!";
    const std::string save = (dir / "game.srm").string();
    fs::create_symlink("real/game.srm", save);
    const std::string source = write_file("new.srm", {'n', 'e', 'w', 's', 'a', 'v', 'e', '!'});
    init();
    m->save_file_path = save.c_str();
    m->save_file_size = 8;
    model_save_import(m.get(), source.c_str());
    EXPECT_STREQ(m->save_status, "");
    EXPECT_TRUE(fs::is_symlink(save));
    EXPECT_EQ(read_file(real), "newsave!");
    EXPECT_EQ(read_file(save + ".bak"), "oldsave!");
}

TEST_F(ModelFixture, TextSettingReadAndWrite) {
    init();
    const std::string path = write_file("text.cfg", {'a', 'b', '\r', '\n', 'c'});
    m->text_setting_path = path.c_str();
    model_text_setting_read(m.get());
    EXPECT_STREQ(m->text_setting, "ab");
    model_text_setting_write(m.get(), "new value");
    EXPECT_STREQ(m->text_setting, "new value");
    EXPECT_EQ(fs::file_size(path), 10u);
}

// ---- Automation script parsing ---------------------------------------------------------

TEST(Script, Splitting) {
    script_load_text("  ;");
    EXPECT_FALSE(script_state.active);
    EXPECT_EQ(script_state.count, 0);
    script_load_text("view:settings;;  shot:/tmp/a.png ;\tquit");
    ASSERT_TRUE(script_state.active);
    ASSERT_EQ(script_state.count, 3);
    EXPECT_STREQ(script_state.commands[0], "view:settings");
    EXPECT_STREQ(script_state.commands[1], "shot:/tmp/a.png ");   // trailing blank stays
    EXPECT_STREQ(script_state.commands[2], "\tquit");             // tabs are not skipped
    std::string many;
    for (int i = 0; i < 70; ++i) many += "wait:1;";
    script_load_text(many.c_str());
    EXPECT_EQ(script_state.count, 64);
    script_load_text(std::string(3000, 'x').c_str());
    EXPECT_EQ(std::strlen(script_state.commands[0]), 2047u);
}

TEST(Script, StepsWithoutAWindow) {
    auto m = std::make_unique<LauncherModel>();
    model_init(m.get(), nullptr, nullptr, nullptr);
    LauncherPlatform p{};
    script_load_text("player:12;view:settings;wait:2;view:bogus;player:-3;view:credits");
    script_step(&p, m.get());
    EXPECT_EQ(m->selected_player, 7);
    script_step(&p, m.get());
    EXPECT_EQ(m->page, launcher_page_settings);
    script_step(&p, m.get());   // wait:2
    script_step(&p, m.get());   // waiting
    script_step(&p, m.get());   // waiting
    EXPECT_EQ(m->page, launcher_page_settings);
    script_step(&p, m.get());   // view:bogus does nothing
    EXPECT_EQ(m->page, launcher_page_settings);
    script_step(&p, m.get());
    EXPECT_EQ(m->selected_player, 0);
    script_step(&p, m.get());
    EXPECT_EQ(m->page, launcher_page_credits);
    EXPECT_EQ(m->result, loop_running);
    script_step(&p, m.get());   // every command has run: quit
    EXPECT_EQ(m->result, loop_quit);

    model_init(m.get(), nullptr, nullptr, nullptr);
    script_load_text("quit ;quit");
    script_step(&p, m.get());   // "quit " is unknown
    EXPECT_EQ(m->result, loop_running);
    script_step(&p, m.get());
    EXPECT_EQ(m->result, loop_quit);
}

// "size:" takes no size larger than the display's area (here 1920 x 1080; an unknown one
// counts as 8192 x 8192): a huge window stalls or crashes the GL driver.
TEST(Script, SizeIsBoundedByTheDisplay) {
    const struct {
        const char* arg;
        int max_w, max_h;
        bool taken;
        int w, h;
    } cases[] = {
        {"700x600", 1920, 1080, true, 700, 600},
        {"1920x1080", 1920, 1080, true, 1920, 1080},
        {"100000x100000", 1920, 1080, true, 1920, 1080},
        {"20000x20", 1920, 1080, true, 1920, 20},
        {"30x20000", 1920, 1080, true, 30, 1080},
        {"100000x100000", 0, 0, true, 8192, 8192},
        {"20000x20000", 50000, 50000, true, 8192, 8192},
        {"0x600", 1920, 1080, false, 0, 0},
        {"700x-1", 1920, 1080, false, 0, 0},
        {"700", 1920, 1080, false, 0, 0},
        {"big", 1920, 1080, false, 0, 0},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(script_window_size(c.arg, c.max_w, c.max_h, &w, &h), c.taken) << c.arg;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(w, c.w) << c.arg;
        EXPECT_EQ(h, c.h) << c.arg;
    }
}

TEST(Script, ScreenshotRefusesAnEmptyFrame) {
    EXPECT_FALSE(script_screenshot("/tmp/never.png", 0, 10));
    EXPECT_FALSE(script_screenshot("/tmp/never.png", 10, -1));
}

// ---- Paths, scale, timing ----------------------------------------------------------------

TEST(AssetPath, JoinRules) {
    const struct {
        const char* base;
        const char* rel;
        const char* expect;
    } cases[] = {
        {"/opt/game/", "assets/img/pad.tga", "/opt/game/assets/img/pad.tga"},
        {"/opt/game", "assets/img/pad.tga", "/opt/game/assets/img/pad.tga"},
        {"C:\\Games\\", "assets\\fonts\\a.ttf", "C:/Games/assets/fonts/a.ttf"},
        {"/opt/game/", "/abs/file.tga", "/abs/file.tga"},
        {"/opt/game/", "D:\\pics\\x.tga", "D:/pics/x.tga"},
        {"", "assets/x", "assets/x"},
        {"/opt/game", "", "/opt/game"},
        {"/opt/game/", nullptr, "/opt/game/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(asset_path_join(c.base, c.rel), c.expect)
            << c.base << " + " << (c.rel ? c.rel : "null");
}

TEST(PlatformScale, Rules) {
    EXPECT_FLOAT_EQ(platform_forced_scale("2", 4), 2);
    EXPECT_FLOAT_EQ(platform_forced_scale("4", 4), 4);
    EXPECT_FLOAT_EQ(platform_forced_scale("1", 4), 0);
    EXPECT_FLOAT_EQ(platform_forced_scale("5", 4), 0);
    EXPECT_FLOAT_EQ(platform_forced_scale("", 4), 0);
    EXPECT_FLOAT_EQ(platform_forced_scale(nullptr, 4), 0);
    EXPECT_FLOAT_EQ(platform_scale_from(1100, 2200, 0), 2);     // drawable twice the window
    EXPECT_FLOAT_EQ(platform_scale_from(1100, 2200, 192), 2);   // no DPI needed
    EXPECT_FLOAT_EQ(platform_scale_from(1000, 1001, 144),
                    1.5f);                                     // ratio 1.001 asks the DPI
    EXPECT_FLOAT_EQ(platform_scale_from(1100, 1100, 72), 1);   // DPI below 96: the ratio
    EXPECT_FLOAT_EQ(platform_scale_from(0, 0, 0), 1);
}

TEST(BootTiming, EnvironmentRules) {
    EXPECT_FALSE(boot_timing_wanted(nullptr, nullptr));
    EXPECT_FALSE(boot_timing_wanted(nullptr, "0"));
    EXPECT_TRUE(boot_timing_wanted(nullptr, "yes"));
    EXPECT_TRUE(boot_timing_wanted("", "1"));
    EXPECT_FALSE(boot_timing_wanted("0", "1"));   // the first variable decides when set
    EXPECT_TRUE(boot_timing_wanted("1", "0"));
}

// What play hands back: the whole settings block, and the ROM path out from the model's
// path, else the path in, else an empty text; a size of 0 writes nothing.
TEST(RunWindowFinish, SettingsAndRomPathOut) {
    auto m = std::make_unique<LauncherModel>();
    model_init(m.get(), nullptr, nullptr, nullptr);
    m->settings.window_scale = 5;
    m->settings.volume = 37;
    struct Case {
        const char* label;
        const char* model_rom;
        const char* rom_in;
        std::size_t size;
        const char* expect;
    } cases[] = {
        {"model path wins", "/roms/chosen.bin", "/roms/old.bin", 64, "/roms/chosen.bin"},
        {"path in as fallback", "", "/roms/old.bin", 64, "/roms/old.bin"},
        {"nothing: empty text", "", nullptr, 64, ""},
        {"cut to size - 1", "/roms/chosen.bin", nullptr, 6, "/roms"},
        {"size 0 writes nothing", "/roms/chosen.bin", nullptr, 0, "untouched"},
    };
    for (const Case& c : cases) {
        std::snprintf(m->rom_path, sizeof m->rom_path, "%s", c.model_rom);
        LauncherSettings host{};
        char out[64] = "untouched";
        run_window_finish(loop_play, m.get(), &host, c.rom_in, out, c.size);
        EXPECT_STREQ(out, c.expect) << c.label;
        EXPECT_EQ(host.window_scale, 5) << c.label;
        EXPECT_EQ(host.volume, 37) << c.label;
    }
}

// ---- Picture colour key --------------------------------------------------------------------

// A 24-bit uncompressed TGA, top-left origin, from RGB triples.
std::string write_tga(const fs::path& path, int w, int h, const std::vector<unsigned char>& rgb,
                      int depth) {
    std::vector<unsigned char> f(18, 0);
    f[2] = 2;
    f[12] = static_cast<unsigned char>(w);
    f[14] = static_cast<unsigned char>(h);
    f[16] = static_cast<unsigned char>(depth);
    f[17] = depth == 32 ? 0x28 : 0x20;   // top-left origin (and 8 alpha bits)
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        f.push_back(rgb[i + 2]);
        f.push_back(rgb[i + 1]);
        f.push_back(rgb[i]);
        if (depth == 32) f.push_back(200);
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    return path.string();
}

TEST(Picture, ColourKeyWithinTolerance) {
    const fs::path dir = fs::temp_directory_path();
    // Magenta key, a near-magenta pixel (every channel within 24), one just outside, blue.
    const std::vector<unsigned char> rgb = {255, 0, 255, 231, 24, 231, 230, 0, 255, 0, 0, 255};
    const std::string p24 = write_tga(dir / "launcher_key24.tga", 4, 1, rgb, 24);
    std::uint8_t* px = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(image_decode_keyed(p24.c_str(), 24, &px, &w, &h));
    ASSERT_EQ(w, 4);
    EXPECT_EQ(px[3], 0);
    EXPECT_EQ(px[7], 0);
    EXPECT_EQ(px[11], 255);
    EXPECT_EQ(px[15], 255);
    image_free(px);
    EXPECT_EQ(tga_pixel_depth(p24.c_str()), 24);

    const std::string p32 = write_tga(dir / "launcher_key32.tga", 4, 1, rgb, 32);
    EXPECT_EQ(tga_pixel_depth(p32.c_str()), 32);
    ASSERT_TRUE(image_decode_keyed(p32.c_str(), -1, &px, &w, &h));
    EXPECT_EQ(px[3], 200);   // its own alpha, untouched
    image_free(px);
    EXPECT_FALSE(image_decode_keyed((dir / "launcher_none.tga").c_str(), 0, &px, &w, &h));
    EXPECT_EQ(tga_pixel_depth((dir / "launcher_none.tga").c_str()), -1);
    fs::remove(p24);
    fs::remove(p32);
}

// Fonts the UI library would stop on (an assertion) or read past the end of are refused
// and count as missing; a FIFO in a font's place is refused at once, not waited on. The
// real fonts are Debian's, where installed.
TEST_F(ModelFixture, FontFilesTheLibraryCannotReadAreRefused) {
    const char* lato = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf";
    const char* cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    const std::string lato_bytes = read_file(lato);
    const std::vector<unsigned char> real(lato_bytes.begin(), lato_bytes.end());
    std::vector<unsigned char> noise(4096);
    unsigned state = 7;
    for (unsigned char& b : noise)
        b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 16);
    // A font header whose one table lies past the end of the file.
    const std::vector<unsigned char> past_end = {0, 1, 0,    0,   0,   1,   0, 16, 0, 0,
                                                 0, 0, 'c',  'm', 'a', 'p', 0, 0,  0, 0,
                                                 0, 0, 0x10, 0,   0,   1,   0, 0};
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } refused[] = {
        {"empty", {}},
        {"random bytes", noise},
        {"a table past the end", past_end},
        {"a collection header only", {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 16}},
        {"a real font cut short",
         std::vector<unsigned char>(real.begin(),
                                    real.begin() + std::min<std::size_t>(real.size(), 2000))},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string path = write_file("font.ttf", c.bytes);
        EXPECT_FALSE(font_data_usable(c.bytes.data(), c.bytes.size()));
        std::vector<unsigned char> got(1);
        EXPECT_FALSE(font_file_load(path.c_str(), &got));
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(font_resolve(path, nullptr), "");
    }
    const std::string fifo = (dir / "fifo.ttf").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<unsigned char> got;
    EXPECT_FALSE(font_file_load(fifo.c_str(), &got));   // returns at once
    if (real.empty()) GTEST_SKIP() << lato << " is not installed";
    EXPECT_TRUE(font_data_usable(real.data(), real.size()));
    // A damaged asset gives way to the system's copy of the face.
    EXPECT_EQ(font_resolve(fifo, lato), lato);
    EXPECT_EQ(font_resolve(write_file("empty.ttf", {}), lato), lato);
    if (fs::exists(cjk)) {
        EXPECT_TRUE(font_file_load(cjk, &got));   // a collection of OpenType fonts
    }
}

}   // namespace
