// The launcher in a real window (Xvfb, Mesa's software OpenGL) over this program's own
// game description, as start-up fills it, with one ROM file chosen:
//   identity  a build without the ROM identity: PLAY is not offered (a click on it does
//             not end the launcher) and the game panel says why; then the same file in a
//             build whose identity is that file's: PLAY plays it.
//
//   source    player 1 on keyboard and gamepad (device 3), which the launcher shows as
//             "Keyboard": choosing Keyboard in the source combo (or None, then Keyboard)
//             and PLAY give the port the keyboard alone (device 1); a run that leaves the
//             combo alone keeps device 3.
//
// Usage: launcher_host_window_test identity|source <output directory>
#include "launcher.h"

#include "game_spec.h"
#include "host_paths.h"
#include "input_config.h"
#include "platform.h"
#include "settings.h"
#include "startup.h"
#include "window_check.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace window_check_test;

namespace {

const char* title = "Pelko the Burrower — Tavo Corvane Launcher";
// PLAY: 210 x 46, right-aligned in the footer of the 1100 x 880 window.
const char* play_button = "970,818";

struct Run {
    int result;
    std::string rom_out;
    LauncherSettings settings;
};

// One launcher run over the description start-up gives the game `spec`, with `rom` chosen.
Run run_with(GameSpec* spec, const std::string& rom, const std::string& script) {
    game_spec_set(spec);
    HostStartup s{};
    s.game = startup_game();
    startup_settings_paths(&s);
    settings_defaults();
    input_defaults();
    LauncherSettings settings;
    startup_fill_launcher_settings(&settings);
    LauncherGameDesc desc;
    char save[startup_path_max];
    startup_fill_game_desc(s, nullptr, &desc, save, sizeof save);
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    char out[600] = "";
    int result = run_window(title, &settings, &desc, "assets", rom.c_str(), out, sizeof out);
    if (result == launcher_platform_failure) {
        // The window could not be opened: Xvfb resets when its last client leaves, and a
        // window opened during the reset is refused. Once more after a pause.
        platform_sleep_ms(1000);
        startup_fill_launcher_settings(&settings);
        result = run_window(title, &settings, &desc, "assets", rom.c_str(), out, sizeof out);
    }
    std::fprintf(stderr, "result %d, ROM out \"%s\"\n", result, out);
    return Run{result, out, settings};
}

// A ROM file whose identity `spec` takes, written into `dir`.
std::string identified_rom(const std::string& dir, GameSpec* spec) {
    std::vector<unsigned char> bytes(64 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 13 + 3);
    const std::string rom = dir + "/launcher_host_source_rom.bin";
    FILE* f = std::fopen(rom.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    spec->title = "Pelko the Burrower";
    spec->short_id = "Pelko1";
    spec->rom_size = static_cast<std::uint32_t>(bytes.size());
    spec->rom_crc32 =
        static_cast<std::uint32_t>(::crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
    return rom;
}

// The controller page's source combo of player 1 and its first two items (None, Keyboard)
// in the 1100 x 880 window.
const char* source_combo = "click:245,182;wait:2;";
const char* source_none = "click:195,232;wait:2;shot:/work/wt/notes/shots/tmp_none.png;";
const char* source_keyboard = "click:195,258;wait:2;";

int mode_source(const std::string& dir) {
    host_set_exe_dir_from((dir + "/launcher_host_window").c_str());
    static GameSpec spec{};
    const std::string rom = identified_rom(dir, &spec);
    const std::string shot = dir + "/launcher_host_source.png";
    const struct {
        const char* name;
        std::string clicks;
        std::int32_t device;
    } cases[] = {
        {"left alone: keyboard and gamepad stay", "", input_device_both},
        {"Keyboard chosen: the keyboard alone", std::string(source_combo) + source_keyboard,
         input_device_keyboard},
        {"None, then Keyboard: the keyboard alone",
         std::string(source_combo) + source_none + source_combo + source_keyboard,
         input_device_keyboard},
    };
    for (const auto& c : cases) {
        const Run run = run_with(&spec, rom,
                                 "wait:3;view:controller;wait:3;" + c.clicks + "shot:" + shot +
                                     ";view:dashboard;wait:2;click:" + play_button + ";wait:5");
        check(run.result == launcher_play, c.name);
        // PLAY: the host reads the settings back as start-up does.
        input_defaults();
        check(input_ports[0].device == input_device_both, "player 1 starts on both");
        startup_read_back_launcher(run.settings);
        std::fprintf(stderr, "%s: source %d, chosen %d, device %d\n", c.name,
                     run.settings.input_source[0], run.settings.input_source_chosen[0],
                     input_ports[0].device);
        check(input_ports[0].device == c.device, c.name);
    }
    std::remove(rom.c_str());
    return 0;
}

int mode_identity(const std::string& dir) {
    host_set_exe_dir_from((dir + "/launcher_host_window").c_str());
    std::vector<unsigned char> bytes(64 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 11 + 7);
    const std::string rom = dir + "/launcher_host_rom.bin";
    FILE* f = std::fopen(rom.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    static GameSpec spec{};
    spec.title = "Pelko the Burrower";
    spec.short_id = "Pelko1";
    // A build without the identity: both values at their defaults, 0.
    const std::string unset_shot = dir + "/launcher_no_identity.png";
    std::remove(unset_shot.c_str());
    const Run unset = run_with(&spec, rom,
                               std::string("wait:3;shot:") + unset_shot + ";click:" + play_button +
                                   ";wait:3;quit");
    check(unset.result == launcher_quit, "PLAY without an identity does not end the launcher");

    // The same file in a build whose identity is the file's own.
    spec.rom_size = static_cast<std::uint32_t>(bytes.size());
    spec.rom_crc32 =
        static_cast<std::uint32_t>(::crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
    const std::string set_shot = dir + "/launcher_identity.png";
    std::remove(set_shot.c_str());
    const Run set = run_with(
        &spec, rom, std::string("wait:3;shot:") + set_shot + ";click:" + play_button + ";wait:5");
    check(set.result == launcher_play, "PLAY with the file's identity plays");
    check(set.rom_out == rom, "the chosen ROM comes back");

    Picture without, with;
    check(without.load(unset_shot) && with.load(set_shot), "screenshots written");
    // PLAY's face is drawn disabled in the one and lit in the other.
    check(changed_pixels(without, with, 870, 800, 1070, 836, 4) > 100,
          "PLAY is drawn differently without the identity");
    // The lines under the verdict, where the build without the identity says why, in the
    // theme's warning colour (211, 155, 57 as drawn): there only without the identity.
    auto warning_pixels = [](const Picture& p) {
        int n = 0;
        for (int y = 525; y < 585; ++y)
            for (int x = 40; x < 410; ++x) {
                const unsigned char* c = p.at(x, y);
                n += c[0] > 200 && c[1] > 130 && c[1] < 200 && c[2] < 120;
            }
        return n;
    };
    std::fprintf(stderr, "warning-coloured pixels under the verdict: %d without, %d with\n",
                 warning_pixels(without), warning_pixels(with));
    check(warning_pixels(without) > 300, "the game panel says why without the identity");
    check(warning_pixels(with) == 0, "no such lines with the identity");
    std::remove(rom.c_str());
    return 0;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s identity|source <output directory>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "identity")
        mode_identity(argv[2]);
    else if (mode == "source")
        mode_source(argv[2]);
    else
        return 2;
    return failures == 0 ? 0 : 1;
}
