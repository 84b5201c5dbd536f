// Start-up: the order in which the ROM path is obtained (argument, remembered ROM,
// launcher, dialog), what is remembered and when, the launcher records, and "debug.ini"
// with the choices it feeds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "crash_report.h"
#include "host_paths.h"
#include "host_test_util.h"
#include "input_script.h"
#include "overlay_host.h"
#include "rom.h"
#include "savestate.h"
#include "settings.h"
#include "sram.h"
#include "startup.h"
#include "startup_choices.h"
#include "test_files.h"

using namespace std::chrono_literals;

namespace {

struct HookLog {
    int launcher_calls = 0;
    int dialog_calls = 0;
    int launcher_result = launcher_quit;
    std::string launcher_out;       // the path the launcher hands back
    std::string launcher_initial;   // what it was given
    LauncherSettings launcher_in{};
    int edited_volume = -1;           // the launcher's edit, when >= 0
    int edited_sample_rate = -1;      // the launcher's edit, when >= 0
    int edited_widescreen_mod = -1;   // the Mods page's edit, when >= 0
    // The players' input-source edits; source_kind_no_action: none.
    SourceKind edited_source[2] = {source_kind_no_action, source_kind_no_action};
    bool edit_other_fields = false;   // the launcher changes every field this host does not own
    std::string dialog_out;           // empty: cancelled
    std::string dialog_title;
} hooks_log;

int fake_launcher(const char*, LauncherSettings* settings, const LauncherGameDesc*, const char*,
                  const char* initial, char* out, std::size_t out_size) {
    ++hooks_log.launcher_calls;
    hooks_log.launcher_initial = initial ? initial : "";
    hooks_log.launcher_in = *settings;
    if (hooks_log.edited_volume >= 0) settings->volume = hooks_log.edited_volume;
    if (hooks_log.edited_sample_rate >= 0) settings->sample_rate = hooks_log.edited_sample_rate;
    if (hooks_log.edited_widescreen_mod >= 0)
        runtime_settings.mods_widescreen_enabled = hooks_log.edited_widescreen_mod;
    for (int p = 0; p < 2; ++p)
        if (hooks_log.edited_source[p] != source_kind_no_action)
            settings->input_source[p] = hooks_log.edited_source[p];
    if (hooks_log.edit_other_fields) {
        LauncherSettings& e = *settings;
        for (int p = 2; p < 8; ++p) {
            e.input_source[p] = source_kind_device;
            e.deadzone[p] = e.pad_type[p] = 2;
        }
        e.msu1_music = e.texture_bilinear = e.frame_interp = e.hq_audio = e.skip_fmv = 1;
        e.integer_scaling = e.hd_pack = e.adaptive_view = e.sharp_filter = 1;
        e.affine_smoothing = e.perspective_textures = e.multitap = 1;
        e.view_mode = e.renderer = e.screen_model = e.language = e.screen_layout = 2;
        e.window_width = 1920;
        e.supersampling = 4;
        e.antialiasing = 8;
        e.present_fps = 144;
        std::snprintf(e.audio_device, sizeof e.audio_device, "Headphones");
        std::snprintf(e.msu1_folder, sizeof e.msu1_folder, "/music");
        std::snprintf(e.hd_pack_folder, sizeof e.hd_pack_folder, "/packs");
    }
    std::snprintf(out, out_size, "%s", hooks_log.launcher_out.c_str());
    return hooks_log.launcher_result;
}

bool fake_dialog(PlatformDialogKind, const char* title, const char*, const PlatformFileFilter*, int,
                 char* out, std::size_t size) {
    ++hooks_log.dialog_calls;
    hooks_log.dialog_title = title;
    if (hooks_log.dialog_out.empty()) return false;
    std::snprintf(out, size, "%s", hooks_log.dialog_out.c_str());
    return true;
}

const StartupHooks hooks{fake_launcher, fake_dialog};

class Startup : public testing::Test {
  protected:
    files_test::TempDir dir;
    HostStartup s{};
    std::string good, bad;
    void SetUp() override {
        hooks_log = HookLog{};
        host_set_exe_dir_from((dir.path + "pelko").c_str());
        settings_defaults();
        input_defaults();
        s.game = StartupGame{};
        s.game.title = "Test Game";
        s.game.short_id = "Test1";
        s.game.rom_size = 9;
        s.game.rom_crc32 = 0xCBF43926u;   // the CRC-32 of "123456789"
        startup_settings_paths(&s);
        good = dir.file("good.bin");
        bad = dir.file("bad.bin");
        files_test::write_file(good, "123456789");
        files_test::write_file(bad, "987654321");
    }
    void TearDown() override {
        rom_release(&s.rom);
        host_set_exe_dir_from(nullptr);
    }
    int obtain(bool automated, bool skip_launcher = false, bool force_launcher = false) {
        s.automated = automated;
        s.options.force_launcher = force_launcher;
        runtime_settings.skip_launcher = skip_launcher;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int r = startup_obtain_rom(&s, hooks, "pelko");
        testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return r;
    }
    std::string cfg() const { return files_test::read_file(s.rom_cfg_path); }
    std::string err;
};

TEST_F(Startup, PathsBesideTheExecutable) {
    EXPECT_EQ(std::string(s.settings_path), dir.file("settings.ini"));
    EXPECT_EQ(std::string(s.rom_cfg_path), dir.file("rom-Test1.cfg"));
}

TEST_F(Startup, ArgumentWinsAndIsNotRemembered) {
    s.options.rom_path = good.c_str();
    EXPECT_EQ(obtain(false, true), -1);
    EXPECT_EQ(s.rom.size, 9u);
    EXPECT_EQ(hooks_log.launcher_calls + hooks_log.dialog_calls, 0);
    EXPECT_FALSE(files_test::file_exists(s.rom_cfg_path));
}

// A path too long for its buffer is refused, never cut: the cut path may name another
// file. Here the first 599 bytes of the over-long argument name a ROM that passes.
TEST_F(Startup, OverLongPathsAreRefusedNotCut) {
    std::string prefix = dir.path;
    while (prefix.size() + 200 < startup_path_max - 1) {
        prefix += std::string(190, 'd') + "/";
        ASSERT_EQ(mkdir(prefix.c_str(), 0700), 0);
    }
    const std::string fits = prefix + std::string(startup_path_max - 1 - prefix.size(), 'r');
    ASSERT_EQ(fits.size(), startup_path_max - 1);
    files_test::write_file(fits, "123456789");
    const struct {
        const char* name;
        std::string path;
        int result;
        const char* message;
    } cases[] = {
        {"599 bytes fit", fits, -1, ""},
        {"600 bytes whose first 599 name a good ROM", fits + "x", 1, "ROM path is too long (600 "},
        {"far longer", fits + std::string(400, 'y'), 1, "ROM path is too long (999 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rom_release(&s.rom);
        s.options.rom_path = c.path.c_str();
        EXPECT_EQ(obtain(true), c.result);
        EXPECT_EQ(s.rom.size, c.result == -1 ? 9u : 0u);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(hooks_log.dialog_calls, 0);
    }
    // The executable's directory at its longest with a name that does not fit after it:
    // no path at all rather than a cut one.
    const std::string long_dir = "/" + std::string(host_path_max - 8, 'e') + "/";
    host_set_exe_dir_from((long_dir + "pelko").c_str());
    ASSERT_EQ(std::string(host_exe_dir), long_dir);
    EXPECT_EQ(std::string(exe_path("settings.ini")), long_dir + "settings.ini");
    EXPECT_STREQ(exe_path(std::string(2 * host_path_max, 'n').c_str()), "");
}

// What a kill -9 during a write leaves beside the program's files is removed at start-up;
// anything else, and a write another instance may still have in progress, is left alone.
TEST_F(Startup, StaleTemporaryFilesOfOwnFilesAreRemoved) {
    std::snprintf(s.rom_path, sizeof s.rom_path, "/roms/good.bin");
    const struct {
        const char* name;
        bool old;   // last modified two minutes ago
        bool removed;
    } cases[] = {
        {"settings.ini.tmp.Ab12Cd", true, true},
        {"rom-Test1.cfg.tmp.x0x0x0", true, true},
        {"native_save_3.bin.tmp.zzzzzz", true, true},
        {"good.srm.tmp.A1B2C3", true, true},
        {"good.srm.bak.tmp.A1B2C3", true, true},
        {"ramdump_native.bin.tmp.QQQQQQ", true, true},
        {"config.ini.tmp.Ab12Cd", true, true},   // the launcher's, in the current folder
        {"st.bin.tmp.Ab12Cd", true, true},       // the input script's outputs
        {"shot.png.tmp.Ab12Cd", true, true},
        {"screenshot.png.tmp.Ab12Cd", true, true},
        {"in.bin.tmp.Ab12Cd", true, false},          // a state the script only loads
        {"settings.ini.tmp.Yo0ng1", false, false},   // maybe another instance's write
        {"settings.ini.tmp.short", true, false},     // not six characters
        {"settings.ini.tmp.Ab-2Cd", true, false},    // not the writer's alphabet
        {"notes.txt.tmp.Ab12Cd", true, false},       // not a file of this program
        {"native_save_10.bin.tmp.Ab12Cd", true, false},
        {"settings.ini", true, false},
    };
    const auto two_minutes_ago = std::filesystem::file_time_type::clock::now() - 120s;
    for (const auto& c : cases) {
        files_test::write_file(dir.file(c.name), "partial");
        if (c.old) std::filesystem::last_write_time(dir.file(c.name), two_minutes_ago);
    }
    // A directory of the pattern is not a temporary file.
    ASSERT_EQ(mkdir(dir.file("settings.ini.tmp.D1r000").c_str(), 0700), 0);
    std::filesystem::last_write_time(dir.file("settings.ini.tmp.D1r000"), two_minutes_ago);
    files_test::write_file(
        dir.file("s.txt"),
        "SAVE_STATE st.bin\nSCREENSHOT shot.png\nSCREENSHOT\nLOAD_STATE in.bin\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(input_script_load(dir.file("s.txt").c_str()), 1);
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    const int removed = startup_remove_stale_temporaries(s);
    std::filesystem::current_path(cwd);
    input_script_reset();
    const std::string out = testing::internal::GetCapturedStdout();
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files_test::file_exists(dir.file(c.name)), !c.removed);
        if (c.removed) {
            ++expected;
            EXPECT_NE(out.find(c.name), std::string::npos) << out;
        }
    }
    EXPECT_EQ(removed, expected);
    EXPECT_TRUE(files_test::file_exists(dir.file("settings.ini.tmp.D1r000")));
}

TEST_F(Startup, AutomatedRunGoesStraightToTheDialog) {
    hooks_log.dialog_out = good;
    EXPECT_EQ(obtain(true, true), -1);
    EXPECT_EQ(hooks_log.launcher_calls, 0);
    EXPECT_EQ(hooks_log.dialog_calls, 1);
    EXPECT_EQ(hooks_log.dialog_title, "Select Test Game ROM");
    EXPECT_EQ(std::string(s.rom_path), good);
    EXPECT_FALSE(files_test::file_exists(s.rom_cfg_path));   // a dialog choice is not remembered
}

TEST_F(Startup, CancelledDialogPrintsUsage) {
    EXPECT_EQ(obtain(true), 1);
    EXPECT_EQ(err, "Usage: pelko <rom.bin>  (or install zenity/kdialog for a file picker)\n");
}

TEST_F(Startup, RememberedRomSkipsTheLauncher) {
    rom_cfg_write(s.rom_cfg_path, good.c_str());
    EXPECT_EQ(obtain(false, true), -1);
    EXPECT_EQ(hooks_log.launcher_calls, 0);
    EXPECT_EQ(std::string(s.rom_path), good);
}

TEST_F(Startup, RememberedRomIsNotUsedWithoutSkipOrWithLauncherForced) {
    rom_cfg_write(s.rom_cfg_path, good.c_str());
    hooks_log.launcher_result = launcher_quit;
    EXPECT_EQ(obtain(false, false), 0);   // quit from the launcher ends the program with 0
    EXPECT_EQ(hooks_log.launcher_calls, 1);
    EXPECT_EQ(hooks_log.launcher_initial, good);
    EXPECT_EQ(obtain(false, true, true), 0);
    EXPECT_EQ(hooks_log.launcher_calls, 2);
}

TEST_F(Startup, RememberedRomThatFailsFallsBackToChoosing) {
    rom_cfg_write(s.rom_cfg_path, bad.c_str());
    hooks_log.launcher_result = launcher_play;
    hooks_log.launcher_out = good;
    EXPECT_EQ(obtain(false, true), -1);
    EXPECT_NE(err.find("ROM identity mismatch for Test Game: CRC32="), std::string::npos) << err;
    EXPECT_EQ(hooks_log.launcher_calls, 1);
    EXPECT_EQ(std::string(s.rom_path), good);
    EXPECT_EQ(cfg(), good + "\n");   // the new choice passed and is remembered
}

TEST_F(Startup, LauncherChoiceIsRememberedOnlyAfterTheIdentityCheck) {
    rom_cfg_write(s.rom_cfg_path, good.c_str());
    hooks_log.launcher_result = launcher_play;
    hooks_log.launcher_out = bad;
    EXPECT_EQ(obtain(false), 1);
    EXPECT_EQ(cfg(), good + "\n");
}

TEST_F(Startup, LauncherWithoutChoiceLeadsToTheDialog) {
    for (int result : {launcher_platform_failure, launcher_restart}) {
        SCOPED_TRACE(result);
        hooks_log = HookLog{};
        hooks_log.launcher_result = result;
        EXPECT_EQ(obtain(false), 1);
        EXPECT_EQ(hooks_log.dialog_calls, 1);
        EXPECT_EQ(err, "Usage: pelko <rom.bin>  (or install zenity/kdialog for a file picker)\n");
    }
}

TEST_F(Startup, LauncherPlaySavesTheEditedSettings) {
    runtime_settings.window_scale = 3;
    input_ports[0].device = input_device_both;
    input_ports[0].pad_type = input_pad_six_button;
    input_ports[1].device = input_device_gamepad;
    hooks_log.launcher_result = launcher_play;
    hooks_log.launcher_out = good;
    hooks_log.edited_volume = 35;
    EXPECT_EQ(obtain(false), -1);
    // What the launcher was given.
    const LauncherSettings& in = hooks_log.launcher_in;
    EXPECT_EQ(in.record_version, 2u);
    EXPECT_EQ(in.audio_enabled, 1u);
    EXPECT_EQ(in.sample_rate, 48000);
    EXPECT_EQ(in.window_scale, 3);
    EXPECT_EQ(in.input_source[0], source_kind_keyboard);   // device 3 (odd) reads as keyboard
    EXPECT_EQ(in.input_source[1], source_kind_device);
    EXPECT_EQ(in.pad_type[0], 1);   // the profile's six-button id
    EXPECT_EQ(in.deadzone[0], 25);
    // What came back and was written.
    EXPECT_EQ(runtime_settings.volume, 35);
    EXPECT_EQ(input_ports[0].device, input_device_both);   // the source came back unchanged
    settings_defaults();
    ASSERT_EQ(settings_load(s.settings_path), 1);
    EXPECT_EQ(runtime_settings.volume, 35);
    EXPECT_EQ(runtime_settings.window_scale, 3);
}

// A port's device survives a PLAY that handed its input source back as it was given (the
// launcher reads "keyboard and gamepad" as keyboard); a source changed in the launcher maps
// to its device: keyboard to the keyboard, device to the gamepad, anything else none.
TEST_F(Startup, LauncherPlayKeepsAnUnchangedDeviceAndMapsAChangedOne) {
    struct Case {
        InputDevice device;   // the port's device before the launcher
        SourceKind edited;    // the launcher's source on PLAY, source_kind_no_action unchanged
        InputDevice expected;
    };
    const Case cases[] = {
        {input_device_both, source_kind_no_action, input_device_both},
        {input_device_keyboard, source_kind_no_action, input_device_keyboard},
        {input_device_gamepad, source_kind_no_action, input_device_gamepad},
        {input_device_none, source_kind_no_action, input_device_none},
        {input_device_both, source_kind_device, input_device_gamepad},
        {input_device_both, source_kind_none, input_device_none},
        {input_device_gamepad, source_kind_keyboard, input_device_keyboard},
        {input_device_none, source_kind_device, input_device_gamepad},
        // A value no source has, as a launcher of another build may hand back: no device.
        {input_device_keyboard, static_cast<SourceKind>(5), input_device_none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << c.device << ", source " << c.edited);
        // Twice: the second start reads the device the first one wrote.
        for (int run = 0; run < 2; ++run) {
            settings_defaults();
            input_defaults();
            input_ports[0].device = c.device;
            if (run == 1) {
                ASSERT_EQ(settings_load(s.settings_path), 1);
            }
            hooks_log = HookLog{};
            hooks_log.launcher_result = launcher_play;
            hooks_log.launcher_out = good;
            if (run == 0) hooks_log.edited_source[0] = c.edited;
            EXPECT_EQ(obtain(false), -1);
            rom_release(&s.rom);
            EXPECT_EQ(input_ports[0].device, c.expected);
            input_ports[0].device = static_cast<InputDevice>(-1);   // no file holds it
            ASSERT_EQ(settings_load(s.settings_path), 1);
            EXPECT_EQ(input_ports[0].device, c.expected) << files_test::read_file(s.settings_path);
        }
        std::remove(s.settings_path);
    }
}

// The Sample rate chosen in the launcher is applied, written to settings.ini and offered
// again at the next start; a file without the key gives 48000.
TEST_F(Startup, LauncherSampleRateIsKeptAndOfferedAgain) {
    // One start: the file read, the launcher played with its sample-rate edit.
    const auto start = [&](int edited_rate) {
        settings_defaults();
        ASSERT_EQ(settings_load(s.settings_path), 1);
        hooks_log = HookLog{};
        hooks_log.launcher_result = launcher_play;
        hooks_log.launcher_out = good;
        hooks_log.edited_sample_rate = edited_rate;
        EXPECT_EQ(obtain(false), -1);
        rom_release(&s.rom);
    };
    files_test::write_file(s.settings_path, "[audio]\nvolume = 70\n");
    start(32040);
    EXPECT_EQ(hooks_log.launcher_in.sample_rate, 48000);
    EXPECT_EQ(runtime_settings.sample_rate, 32040);
    EXPECT_NE(
        files_test::read_file(s.settings_path).find("[audio]\nvolume = 70\nsample_rate = 32040\n"),
        std::string::npos)
        << files_test::read_file(s.settings_path);

    // The next start reads it back and hands it to the launcher; a rate the launcher never
    // offers is not taken.
    start(12345);
    EXPECT_EQ(hooks_log.launcher_in.sample_rate, 32040);
    EXPECT_EQ(runtime_settings.sample_rate, 32040);
}

// A settings file that cannot be written does not cost the run the settings chosen in the
// launcher: the game starts with them and the failure is reported.
TEST_F(Startup, LauncherPlayKeepsTheChoicesWhenSettingsCannotBeSaved) {
    const std::string path = s.settings_path;
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"read-only",
         [&] {
             runtime_settings.mods_widescreen_enabled = 0;
             ASSERT_EQ(settings_save(path.c_str()), 1);
             ASSERT_EQ(chmod(path.c_str(), 0444), 0);
         }},
        {"a folder", [&] { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }},
        {"a dangling link",
         [&] { ASSERT_EQ(symlink(dir.file("gone/x").c_str(), path.c_str()), 0); }},
    };
    for (const auto& c : cases) {
        hooks_log = HookLog{};
        settings_defaults();
        c.make();
        hooks_log.launcher_result = launcher_play;
        hooks_log.launcher_out = good;
        hooks_log.edited_volume = 35;
        hooks_log.edited_widescreen_mod = 1;
        EXPECT_EQ(obtain(false), -1) << c.name;
        EXPECT_EQ(s.rom.size, 9u) << c.name;
        EXPECT_EQ(runtime_settings.volume, 35) << c.name;
        EXPECT_EQ(runtime_settings.mods_widescreen_enabled, 1) << c.name;
        EXPECT_NE(err.find("[NOTE] Could not save " + path), std::string::npos) << c.name << err;
        rom_release(&s.rom);
        if (rmdir(path.c_str()) != 0) unlink(path.c_str());
    }
}

// What lands in settings.ini depends only on the fields this host owns: whatever the
// launcher does with the rest of the block, the file is byte for byte the same.
TEST_F(Startup, SettingsFileKeepsToTheHostsFields) {
    std::string written[2];
    for (int run = 0; run < 2; ++run) {
        std::remove(s.settings_path);
        settings_defaults();
        input_defaults();
        hooks_log = HookLog{};
        hooks_log.launcher_result = launcher_play;
        hooks_log.edited_volume = 40;
        hooks_log.launcher_out = good;
        hooks_log.edit_other_fields = run == 1;
        EXPECT_EQ(obtain(false), -1);
        rom_release(&s.rom);
        written[run] = files_test::read_file(s.settings_path);
    }
    EXPECT_FALSE(written[0].empty());
    EXPECT_EQ(written[0], written[1]);
}

TEST_F(Startup, GameDescriptionForTheLauncher) {
    s.game.sram_start = 0x200001;
    s.game.sram_end = 0x203FFF;
    LauncherGameDesc d;
    char save[600];
    startup_fill_game_desc(s, "/roms/pelko.final.bin", &d, save, sizeof save);
    EXPECT_STREQ(d.title, "Test Game");
    EXPECT_STREQ(d.region, "NTSC-U (USA)");
    EXPECT_EQ(d.expected_crc32, 0xCBF43926u);
    EXPECT_EQ(d.has_crc32, 1);
    EXPECT_EQ(d.expected_size, 9u);
    EXPECT_EQ(d.identity_missing_text, nullptr);
    EXPECT_EQ(d.players, 2);
    EXPECT_EQ(std::string(d.save_file_path), dir.file("pelko.final.srm"));
    EXPECT_EQ(d.save_file_size, 16384u);   // an import takes only what the game loads
    EXPECT_STREQ(d.system_name, "TAVO CORVANE");
    EXPECT_STREQ(d.system_id, "corvane");
    EXPECT_STREQ(d.bindings_path, s.settings_path);
    EXPECT_STREQ(d.media_label, "ROM");
    EXPECT_EQ(d.boxart_path, nullptr);
    s.game.sram_start = 0;
    startup_fill_game_desc(s, "/roms/pelko.bin", &d, save, sizeof save);
    EXPECT_EQ(d.save_file_path, nullptr);
    // A build without the identity (either value 0) refuses every ROM: the launcher is told
    // why and where the README explains it, and still that every ROM's CRC-32 is checked.
    for (const auto& [size, crc] : {std::pair{0u, 0u}, {9u, 0u}, {0u, 0xCBF43926u}}) {
        s.game.rom_size = size;
        s.game.rom_crc32 = crc;
        startup_fill_game_desc(s, nullptr, &d, save, sizeof save);
        SCOPED_TRACE(size);
        EXPECT_EQ(d.has_crc32, 1);
        ASSERT_NE(d.identity_missing_text, nullptr);
        EXPECT_STREQ(d.identity_missing_text,
                     "This build has no ROM identity configured, so it refuses every ROM. "
                     "README.md, \"The ROM identity\", tells how to configure it.");
    }
}

// Without a scene renderer the built-in view mode stands and there are no extra items;
// with one its two items come instead.
TEST_F(Startup, OverlayDescription) {
    int context = 0;
    OverlayHostDesc d;
    startup_fill_overlay_desc(s.game, &context, &d);
    EXPECT_EQ(d.item_flags, 0x1827u);
    EXPECT_EQ(d.extra_items, nullptr);
    EXPECT_EQ(d.extra_item_count, 0u);
    s.game.has_scene_renderer = true;
    startup_fill_overlay_desc(s.game, &context, &d);
    EXPECT_STREQ(d.title, "Test Game");
    EXPECT_STREQ(d.subtitle, "Corvane runtime settings");
    EXPECT_EQ(d.context, &context);
    EXPECT_STREQ(d.system_id, "corvane");
    EXPECT_EQ(d.item_flags, 0x1823u);
    EXPECT_EQ(d.view_mode_flags, 7);
    EXPECT_EQ(d.window_scale_max, 0);
    EXPECT_EQ(d.resolution_scale_max, 0);
    ASSERT_EQ(d.extra_item_count, 2u);
    const OverlayItem& toggle = d.extra_items[0];
    EXPECT_STREQ(toggle.key, "mods.widescreen.enabled");
    EXPECT_STREQ(toggle.group, "Mods");
    EXPECT_STREQ(toggle.label, "Widescreen");
    EXPECT_STREQ(toggle.help,
                 "Opt-in custom scene renderer with expanded objects and screen-anchored HUD.");
    EXPECT_EQ(toggle.kind, overlay_item_toggle);
    EXPECT_EQ(toggle.maximum, 1);
    const OverlayItem& aspect = d.extra_items[1];
    EXPECT_STREQ(aspect.key, "mods.widescreen.aspect");
    EXPECT_STREQ(aspect.label, "Aspect ratio");
    EXPECT_STREQ(aspect.help, "Adaptive follows the whole window without a 32:9 cap.");
    EXPECT_EQ(aspect.kind, overlay_item_choice);
    EXPECT_EQ(aspect.maximum, 3);
    ASSERT_EQ(aspect.choice_count, 4);
    EXPECT_STREQ(aspect.choices[0], "Adaptive");
    EXPECT_STREQ(aspect.choices[3], "32:9");
}

TEST(DebugIni, ReadsKeysAndFeedsTheChoices) {
    files_test::TempDir dir;
    files_test::write_file(dir.file("debug.ini"), "  pacing =   accurate \r\n"
                                                  "no equals sign here\n"
                                                  "\ttarget_fps\t= 50\n"
                                                  "interlace_display = full\n"
                                                  "port=4\n"
                                                  "colour = blue\n");
    DebugIni ini;
    debug_ini_load(dir.file("debug.ini").c_str(), &ini);
    EXPECT_TRUE(ini.present);
    EXPECT_STREQ(ini.pacing, "accurate");
    EXPECT_DOUBLE_EQ(ini.target_fps, 50.0);
    EXPECT_STREQ(ini.interlace_display, "full");
    EXPECT_EQ(ini.port, 4);

    host_test::CaptureStream out;
    EXPECT_EQ(startup_pacing_accurate(nullptr, ini, out.f), 1);
    EXPECT_EQ(startup_interlace_mode(nullptr, ini, out.f), 1);
    EXPECT_DOUBLE_EQ(startup_target_fps(0, ini, out.f), 50.0);
    EXPECT_EQ(out.text(), "[pacing] mode=accurate\n[display] interlace_display=raw\n"
                          "[pacer] target frame rate: 50.0000 fps\n");

    debug_ini_load(dir.file("none.ini").c_str(), &ini);
    EXPECT_FALSE(ini.present);
}

// Frame rates that would wait minutes a frame, or reach an undefined conversion, are refused
// with a message; the default rate stays.
TEST(DebugIni, TargetFpsOutOfRangeIsRefused) {
    files_test::TempDir dir;
    for (const char* value : {"0.001", "1e-300", "0", "-5", "1e300", "nan", "abc"}) {
        SCOPED_TRACE(value);
        files_test::write_file(dir.file("debug.ini"), std::string("target_fps = ") + value + "\n");
        DebugIni ini;
        testing::internal::CaptureStderr();
        debug_ini_load(dir.file("debug.ini").c_str(), &ini);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ini.target_fps, 0.0);
        EXPECT_NE(err.find(std::string("[debug.ini] target_fps = ") + value +
                           " is not a frame rate from 1 to 1000; ignored"),
                  std::string::npos)
            << err;
        host_test::CaptureStream out;
        EXPECT_DOUBLE_EQ(startup_target_fps(0, ini, out.f), 60000.0 / 1001.0);
    }
}

TEST(DebugIni, ByteOrderMarkAndNulBytes) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string text;
        int port;
    } cases[] = {
        {"BOM before the first key", "\xEF\xBB\xBFport = 3\n", 3},
        {"NUL ends only its own line", "pacing = fi\0ber\nport = 5\n"s, 5},
    };
    files_test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files_test::write_file(dir.file("debug.ini"), c.text);
        DebugIni ini;
        debug_ini_load(dir.file("debug.ini").c_str(), &ini);
        EXPECT_EQ(ini.port, c.port);
    }
}

TEST(DebugIni, ChoiceTables) {
    const DebugIni none{};
    struct Case {
        const char* mode;
        int raw;
        const char* lines;
    } interlace[] = {
        {"tv", 0, "[display] interlace_display=tv\n"},
        {"original", 0, "[display] interlace_display=tv\n"},
        {"squash", 1, "[display] interlace_display=raw\n"},
        {"expanded", 1, "[display] interlace_display=raw\n"},
        {"weird", 0,
         "[display] unknown interlace_display=weird (use tv|raw); using tv\n"
         "[display] interlace_display=tv\n"},
        {nullptr, 0, "[display] interlace_display=tv\n"},
    };
    for (const Case& c : interlace) {
        host_test::CaptureStream out;
        EXPECT_EQ(startup_interlace_mode(c.mode, none, out.f), c.raw);
        EXPECT_EQ(out.text(), c.lines);
    }
    Case pacing[] = {
        {"fiber", 0, "[pacing] mode=fiber\n"},
        {"accurate", 1, "[pacing] mode=accurate\n"},
        {"turbo", 0,
         "[pacing] unknown mode 'turbo' — using compiled default\n[pacing] mode=fiber\n"},
        {nullptr, 0, "[pacing] mode=fiber\n"},
    };
    for (const Case& c : pacing) {
        host_test::CaptureStream out;
        EXPECT_EQ(startup_pacing_accurate(c.mode, none, out.f), c.raw);
        EXPECT_EQ(out.text(), c.lines);
    }
    host_test::CaptureStream out;
    EXPECT_DOUBLE_EQ(startup_target_fps(0, none, out.f), 60000.0 / 1001.0);
    EXPECT_DOUBLE_EQ(startup_target_fps(30, none, out.f), 30.0);
    EXPECT_EQ(out.text(),
              "[pacer] target frame rate: 59.9401 fps\n[pacer] target frame rate: 30.0000 fps\n");

    host_test::CaptureStream log;
    startup_mem_write_log("0xFF0000-0xFF00FF@3", log.f);
    startup_mem_write_log(nullptr, log.f);
    EXPECT_EQ(log.text(), "[MEM-WRITE-LOG] failed to arm (spec=0xFF0000-0xFF00FF@3)\n");
}

// Runs `read` on another thread; false when it has not returned within a second (then
// the FIFO at `fifo` is opened for writing, which lets a blocked open return).
bool returns_within_a_second(const std::function<void()>& read, const std::string& fifo) {
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read();
        done = true;
    });
    for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(10ms);
    const bool in_time = done;
    if (!in_time) {
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    }
    reader.join();
    return in_time;
}

// Every file a user keeps or names, found as a FIFO without a writer or as a directory,
// is read as missing or refused at once, with a message naming it.
TEST(UserFiles, AFifoOrDirectoryWhereAFileBelongsIsRefusedWithoutBlocking) {
    files_test::TempDir dir;
    for (const char* kind : {"fifo", "directory"}) {
        SCOPED_TRACE(kind);
        const std::string folder = dir.file(kind) + "/";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string target = folder + "game.bin", srm = folder + "game.srm";
        for (const std::string& p : {target, srm})
            ASSERT_EQ(
                std::string(kind) == "fifo" ? mkfifo(p.c_str(), 0600) : mkdir(p.c_str(), 0700), 0);
        host_set_exe_dir_from((folder + "pelko").c_str());
        const char* path = target.c_str();
        std::uint8_t sram[4] = {1, 2, 3, 4};
        const struct {
            const char* name;
            std::function<bool()> refused;   // true when read as missing or refused
            std::string message;             // what stderr says about it
        } readers[] = {
            {"settings.ini", [&] { return settings_load(path) == 0; },
             "[SETTINGS] " + target + " is not a regular file"},
            {"remembered ROM",
             [&] {
                 char buf[64];
                 return !rom_cfg_read(path, buf, sizeof buf);
             },
             "[ROM] " + target + " is not a regular file"},
            {"debug.ini",
             [&] {
                 DebugIni ini;
                 debug_ini_load(path, &ini);
                 return !ini.present;
             },
             "[debug.ini] " + target + " is not a regular file"},
            {"ROM",
             [&] {
                 RomImage rom;
                 return rom_load(path, &rom, stderr) == 1;
             },
             "ROM " + target + " is not a regular file"},
            {"input script", [&] { return input_script_load(path) == 0; },
             "input_script: cannot open '" + target + "' (not a regular file)"},
            {"state to load", [&] { return savestate_load_with(SaveStateMachine{}, path) == 0; },
             "[LOAD] empty/missing " + target},
            {"save RAM",
             [&] {
                 sram_load_bytes(path, sram, sizeof sram);
                 return sram_tracking.keep_aside && sram[0] == 1;
             },
             "[SRAM] cannot read " + srm + ": not a regular file"},
            {"symbol file", [&] { return crash_report_load_symbols(path) == 0; },
             "[crash_report] " + target + " is not a regular file"},
        };
        for (const auto& r : readers) {
            SCOPED_TRACE(r.name);
            bool refused = false;
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            const std::string& fifo = r.message.find(".srm") != std::string::npos ? srm : target;
            const bool in_time = returns_within_a_second([&] { refused = r.refused(); }, fifo);
            testing::internal::GetCapturedStdout();
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(in_time);
            EXPECT_TRUE(refused);
            EXPECT_NE(err.find(r.message), std::string::npos) << err;
        }
    }
    host_set_exe_dir_from(nullptr);
}

}   // namespace
