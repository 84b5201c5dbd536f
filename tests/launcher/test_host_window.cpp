// The launcher in a real window (Xvfb, Mesa's software OpenGL) over this program's own
// game description, as start-up fills it, with one ROM file chosen:
//   identity  a build without the ROM identity: PLAY is not offered (a click on it does
//             not end the launcher) and the game panel says why; then the same file in a
//             build whose identity is that file's: PLAY plays it.
//
// Usage: launcher_host_window_test identity <output directory>
#include "launcher.h"

#include "game_spec.h"
#include "host_paths.h"
#include "input_config.h"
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
    const int result = run_window(title, &settings, &desc, "assets", rom.c_str(), out, sizeof out);
    std::fprintf(stderr, "result %d, ROM out \"%s\"\n", result, out);
    return Run{result, out};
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
        std::fprintf(stderr, "usage: %s identity <output directory>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "identity")
        mode_identity(argv[2]);
    else
        return 2;
    return failures == 0 ? 0 : 1;
}
