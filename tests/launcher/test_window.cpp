// The launcher in a real window (under Xvfb with Mesa's software OpenGL), driven by its
// automation script: dashboard, a click on "Settings", the settings page, Escape, back
// to the dashboard, quit. Checks the result code, the screenshots' size and a few
// pixels against the Corvane theme's colours.
//
// Usage: launcher_window_test <mode> <output directory>, mode one of
//   pages   dashboard, click on "Settings", settings page, Escape, dashboard, quit
//   play    a matching ROM, one click on "Window scale", PLAY: settings and ROM come back
//   controller  the controller page; a scripted capture writes key.A into settings.ini
//   browser no ROM, "Change ROM", the built-in browser picks one, PLAY returns it
//   native  no ROM, "Change ROM" with a (fake) zenity on PATH: the desktop's dialog picks
//           the ROM, no built-in browser opens, PLAY returns it
//   smoke   ZYL_SMOKE_FRAMES=3 without a script, boot-timing marks in order
//   scale   ZYL_FORCE_SCALE=2: the drawable and the screenshot are twice the size
//   setup   a disc host with build operations and no toolchain: the first-run wizard's
//           toolchain page, "Next" starts the install job (its modal with the host's
//           progress), then the firmware and game page
//   firmware a disc host whose chosen retail BIOS is missing from the build: PLAY opens
//           "BIOS not ready to Play"; the free firmware; the SYSTEM panel's browser picks
//           the retail file again and "Switch BIOS?" opens
//   native_fails  "Change ROM" with a (fake) zenity first on PATH that cannot show its
//           dialog (an error, exit status 255): the built-in browser opens instead and
//           picks the ROM, PLAY returns it
//   skip    an 800 px wide window: "Skip launcher on boot" opens its confirmation, whose
//           text wraps inside the window; Escape cancels it (the box stays clear)
//   mods    the Mods page over a provider of two packages: the Features view with its
//           three features selected in turn, then the Installed packages view with both
//           packages
#include "launcher.h"
#include "launcher_mods.h"

#include "disc_desc.h"
#include "window_check.h"

#include <stb_image.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace window_check_test;

namespace {

// Theme colour (0..1 per channel) as 8-bit, within a small tolerance for rounding.
bool near(const unsigned char* p, float r, float g, float b, int tol = 3) {
    const float c[3] = {r * 255.0f, g * 255.0f, b * 255.0f};
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - static_cast<int>(c[i] + 0.5f)) > tol) return false;
    return true;
}

void report_pixel(const char* what, const Picture& pic, int x, int y) {
    const unsigned char* p = pic.at(x, y);
    std::fprintf(stderr, "%s at (%d,%d): %d %d %d\n", what, x, y, p[0], p[1], p[2]);
}

LauncherSettings host_settings() {
    LauncherSettings s{};
    s.window_scale = 3;
    s.volume = 80;
    s.sample_rate = 48000;
    s.input_source[0] = source_kind_keyboard;
    s.input_source[1] = source_kind_device;
    return s;
}

LauncherGameDesc host_desc(std::uint32_t crc) {
    LauncherGameDesc d{};
    d.title = "Pelko the Burrower";
    d.region = "NTSC-U (USA)";
    d.expected_crc32 = crc;
    d.has_crc32 = 1;
    d.players = 2;
    d.system_name = "TAVO CORVANE";
    d.system_id = "corvane";
    d.pad_types_enabled = 1;
    d.pad_types_from_profile = 1;
    d.media_label = "ROM";
    return d;
}

const char* title = "Pelko the Burrower — Tavo Corvane Launcher";
// "Use selected file" in the built-in browser (720 wide, centred in 1100 x 880).
const char* browser_use_button = "303,712";
// On the Mods page: the "Crisp audio" and "Free camera" rows of the feature list and the
// "Installed packages" view switch, then the "Sound Pack" row of the package list.
// The wizard's "Next" on its toolchain page, "Use OpenOrx BIOS" in "BIOS not ready to
// Play" and the SYSTEM panel's "Browse".
const std::string setup_next_button = "323,583";
const std::string not_ready_free_button = "600,529";
const std::string system_browse_button = "989,446";
// The firmware browser (taller, with its status line): its first entry and "Use selected file".
const std::string bios_browser_first_entry = "290,364";
const std::string bios_browser_use_button = "303,738";
const std::string mods_audio_row = "200,400";
const std::string mods_camera_row = "200,300";
const std::string mods_packages_radio = "152,124";
const std::string mods_sound_pack_row = "170,310";

int mode_pages(const std::string& out) {
    const std::string dash = out + "/launcher_dashboard.png";
    const std::string settings_shot = out + "/launcher_settings.png";
    const std::string back = out + "/launcher_back.png";
    const std::string narrow = out + "/launcher_narrow.png";
    std::remove(narrow.c_str());
    std::remove(dash.c_str());
    std::remove(settings_shot.c_str());
    std::remove(back.c_str());
    // The "Settings" button: 110 x 34, right-aligned to the content edge (1100 - 24),
    // 6 below the header top (24).
    const std::string script = "wait:3;shot:" + dash +
                               ";click:1021.7,47.2;wait:3;shot:" + settings_shot +
                               ";key:escape;key:NoSuchKey;view:dashboard;wait:3;shot:" + back +
                               ";size:700x600;wait:3;shot:" + narrow + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc = host_desc(0x12345678);
    char rom_out[600] = "untouched";
    const int result =
        run_window(title, &settings, &desc, "assets", nullptr, rom_out, sizeof rom_out);
    check(result == 1, "a script that quits makes run_window return 1 (quit)");
    check(std::strcmp(rom_out, "untouched") == 0, "quit leaves the ROM path out alone");
    check(settings.window_scale == 3, "quit leaves the settings alone");

    Picture d, s, b;
    check(d.load(dash), "dashboard screenshot written");
    check(s.load(settings_shot), "settings screenshot written");
    check(b.load(back), "second dashboard screenshot written");
    if (failures) return 1;
    check(d.w == 1100 && d.h == 880, "dashboard shot is the drawable size 1100 x 880");
    check(s.w == 1100 && s.h == 880, "settings shot is the drawable size 1100 x 880");
    if (failures) return 1;

    // Corvane colours: 0 = .035 .047 .075, 2 = .067 .094 .149, 4 = .082 .114 .176.
    // Scanlines (black at 18 %) cover every third row from the top, so checks of plain
    // colours use rows with y mod 3 != 0.
    report_pixel("settings button", d, 972, 40);
    check(near(d.at(972, 40), .082f, .114f, .176f), "Settings button in control colour 4");
    report_pixel("settings button, scanline row", d, 972, 39);
    check(near(d.at(972, 39), .082f * 0.82f, .114f * 0.82f, .176f * 0.82f),
          "scanline darkens the row by 18 %");
    report_pixel("backdrop bottom", d, 5, 877);
    check(near(d.at(5, 877), .035f, .047f, .075f), "backdrop returns to colour 0 at the bottom");
    // Between the dashboard's two columns (x 424..440) the backdrop shows; on the
    // settings page the DISPLAY panel covers it.
    report_pixel("column gap, dashboard", d, 432, 160);
    report_pixel("column gap, settings", s, 432, 160);
    check(!near(d.at(432, 160), .067f, .094f, .149f), "dashboard: gap between the columns");
    check(near(s.at(432, 160), .067f, .094f, .149f), "settings: DISPLAY panel in colour 2");
    check(near(b.at(432, 160), d.at(432, 160)[0] / 255.0f, d.at(432, 160)[1] / 255.0f,
               d.at(432, 160)[2] / 255.0f, 1),
          "view:dashboard returns to the dashboard");
    // This console offers no further display or audio rows: below DISPLAY's third row and
    // AUDIO's second the panels are empty (each line one colour across, scanlines aside).
    const struct {
        const char* what;
        int x0, x1, y0, y1;
    } empty[] = {{"DISPLAY holds three rows", 40, 520, 292, 335},
                 {"AUDIO holds two rows", 575, 1060, 250, 335}};
    for (const auto& e : empty) {
        bool plain = true;
        for (int y = e.y0; y <= e.y1 && plain; ++y) {
            const unsigned char* ref = s.at(e.x0, y);
            for (int x = e.x0; x <= e.x1 && plain; ++x)
                plain = near(s.at(x, y), ref[0] / 255.0f, ref[1] / 255.0f, ref[2] / 255.0f, 4);
        }
        check(plain, e.what);
    }
    report_pixel("game panel", d, 60, 700);
    check(near(d.at(60, 700), .067f, .094f, .149f), "dashboard: game panel in colour 2");
    report_pixel("box art stand-in", d, 120, 160);
    check(near(d.at(120, 160), .106f, .153f, .235f), "no box art: the cartridge body in colour 3");
    // A window narrower than 820 stacks the panels: the game panel spans the width.
    Picture n;
    check(n.load(narrow), "narrow screenshot written");
    if (n.px) {
        check(n.w == 700 && n.h == 600, "size:700x600 resizes the drawable");
        report_pixel("narrow: game panel right of the old gap", n, 620, 400);
        check(near(n.at(620, 400), .067f, .094f, .149f), "narrow: the game panel spans the width");
    }
    // Below the player cards the right column is transparent: the backdrop shows.
    report_pixel("below the player cards", d, 600, 500);
    check(!near(d.at(600, 500), .067f, .094f, .149f), "dashboard: right column is transparent");
    return 0;
}

int mode_play(const std::string& out) {
    std::vector<unsigned char> rom(64 * 1024);
    for (std::size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<unsigned char>(i * 13 + 1);
    const std::string rom_path = out + "/launcher_play.bin";
    FILE* f = std::fopen(rom_path.c_str(), "wb");
    std::fwrite(rom.data(), 1, rom.size(), f);
    std::fclose(f);
    const auto crc =
        static_cast<std::uint32_t>(::crc32(0L, rom.data(), static_cast<uInt>(rom.size())));
    // Settings page, one click on the "Window scale" value (3x -> 4x), then PLAY
    // (210 x 46, right-aligned in the footer).
    setenv("ZYL_SCRIPT", "wait:2;view:settings;wait:2;click:221,181;wait:2;click:970,818;wait:5",
           1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc = host_desc(crc);
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", rom_path.c_str(), rom_out, sizeof rom_out);
    std::fprintf(stderr, "result %d, window scale %d, ROM out \"%s\"\n", result,
                 settings.window_scale, rom_out);
    check(result == 0, "PLAY makes run_window return 0");
    check(settings.window_scale == 4, "the edited window scale comes back");
    check(settings.volume == 80 && settings.sample_rate == 48000, "untouched settings come back");
    check(rom_path == rom_out, "the chosen ROM path comes back");
    std::remove(rom_path.c_str());
    return 0;
}

// The script run on this console's host with no ROM at start, for a ROM of that CRC-32 and
// size; returns run_window's result and the ROM path it handed back.
int run_without_rom(const std::string& script, std::uint32_t crc, std::size_t rom_size,
                    char* rom_out, std::size_t out_size) {
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc = host_desc(crc);
    desc.expected_size = static_cast<std::uint32_t>(rom_size);
    const int result = run_window(title, &settings, &desc, "assets", nullptr, rom_out, out_size);
    std::fprintf(stderr, "result %d, ROM out \"%s\"\n", result, rom_out);
    return result;
}

// No ROM at start; "Change ROM" opens the built-in browser (no desktop picker here), which
// starts in the folder of RECOMP_DISC_HINT with that file selected; "Use selected file"
// identifies it, and PLAY hands it back.
int mode_browser(const std::string& out) {
    const std::string folder = out + "/browser_roms";
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/Saves").c_str(), 0755);
    std::vector<unsigned char> rom(32 * 1024);
    for (std::size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<unsigned char>(i * 7 + 5);
    const std::string rom_path = folder + "/pelko.bin";
    const std::string other = folder + "/Another.SMD";
    const std::string notes = folder + "/readme.txt";
    for (const std::string& p : {rom_path, other, notes}) {
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(rom.data(), 1, p == rom_path ? rom.size() : 16, f);
        std::fclose(f);
    }
    const auto crc =
        static_cast<std::uint32_t>(::crc32(0L, rom.data(), static_cast<uInt>(rom.size())));
    setenv("RECOMP_DISC_HINT", rom_path.c_str(), 1);
    const std::string dash_before = out + "/launcher_browser_before.png";
    const std::string browser = out + "/launcher_browser.png";
    const std::string dash_after = out + "/launcher_browser_after.png";
    const std::string script =
        "wait:3;shot:" + dash_before + ";click:223,634;wait:3;shot:" + browser +
        ";click:" + browser_use_button + ";wait:3;shot:" + dash_after + ";click:970,818;wait:5";
    char rom_out[600] = "";
    const int result = run_without_rom(script, crc, rom.size(), rom_out, sizeof rom_out);
    check(result == 0, "PLAY after choosing in the browser makes run_window return 0");
    check(rom_path == rom_out, "the ROM chosen in the browser comes back");
    Picture before, shown, after;
    check(before.load(dash_before) && shown.load(browser) && after.load(dash_after),
          "browser screenshots written");
    unsetenv("RECOMP_DISC_HINT");
    for (const std::string& p : {rom_path, other, notes}) std::remove(p.c_str());
    rmdir((folder + "/Saves").c_str());
    rmdir(folder.c_str());
    return 0;
}

// No ROM at start, and a zenity on PATH (a script that logs its arguments and answers with
// the ROM's path): "Change ROM" asks the desktop's dialog instead of opening the built-in
// browser, and PLAY hands the answer back.
int mode_native(const std::string& out) {
    const std::string folder = out + "/native_pick";
    mkdir(folder.c_str(), 0755);
    std::vector<unsigned char> rom(32 * 1024);
    for (std::size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<unsigned char>(i * 5 + 3);
    const std::string rom_path = folder + "/pelko.bin";
    FILE* f = std::fopen(rom_path.c_str(), "wb");
    std::fwrite(rom.data(), 1, rom.size(), f);
    std::fclose(f);
    const std::string args_log = folder + "/zenity_args.txt";
    std::remove(args_log.c_str());
    const std::string zenity = folder + "/zenity";
    f = std::fopen(zenity.c_str(), "wb");
    std::fprintf(f, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%s'\necho '%s'\n",
                 args_log.c_str(), rom_path.c_str());
    std::fclose(f);
    chmod(zenity.c_str(), 0755);
    setenv("PATH", (folder + ":/bin:/usr/bin").c_str(), 1);
    const auto crc =
        static_cast<std::uint32_t>(::crc32(0L, rom.data(), static_cast<uInt>(rom.size())));
    const std::string picked = out + "/launcher_native_pick.png";
    const std::string script =
        "wait:3;click:223,634;wait:3;shot:" + picked + ";click:970,818;wait:5";
    char rom_out[600] = "";
    const int result = run_without_rom(script, crc, rom.size(), rom_out, sizeof rom_out);
    check(result == 0, "PLAY after the desktop's pick makes run_window return 0");
    check(rom_path == rom_out, "the ROM the desktop's dialog chose comes back");
    const std::string args = read_file(args_log);
    check(args.find("--file-selection\n--title=Select ROM\n") != std::string::npos,
          "Change ROM ran the desktop's open-file dialog titled \"Select ROM\"");
    if (args.find("--title=Select ROM") == std::string::npos)
        std::fprintf(stderr, "zenity got:\n%s\n", args.c_str());
    check(picture_ok(picked), "native pick screenshot written");
    for (const std::string& p : {rom_path, args_log, zenity}) std::remove(p.c_str());
    rmdir(folder.c_str());
    return 0;
}

// No ROM at start, and a zenity on PATH that fails as one without a display does: the
// failure is no cancel, so "Change ROM" opens the built-in browser, which picks the ROM.
int mode_native_fails(const std::string& out) {
    const std::string folder = out + "/native_fails";
    mkdir(folder.c_str(), 0755);
    std::vector<unsigned char> rom(32 * 1024);
    for (std::size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<unsigned char>(i * 9 + 1);
    const std::string rom_path = folder + "/pelko.bin";
    FILE* f = std::fopen(rom_path.c_str(), "wb");
    std::fwrite(rom.data(), 1, rom.size(), f);
    std::fclose(f);
    const std::string zenity = folder + "/zenity";
    f = std::fopen(zenity.c_str(), "wb");
    std::fputs("#!/bin/sh\necho 'zenity: cannot open display' >&2\nexit 255\n", f);
    std::fclose(f);
    chmod(zenity.c_str(), 0755);
    setenv("PATH", (folder + ":/bin:/usr/bin").c_str(), 1);
    setenv("RECOMP_DISC_HINT", rom_path.c_str(), 1);
    const auto crc =
        static_cast<std::uint32_t>(::crc32(0L, rom.data(), static_cast<uInt>(rom.size())));
    const std::string before = out + "/launcher_native_fails_before.png";
    const std::string browser = out + "/launcher_native_fails.png";
    const std::string script = "wait:3;shot:" + before + ";click:223,634;wait:3;shot:" + browser +
                               ";click:" + browser_use_button + ";wait:3;click:970,818;wait:5";
    char rom_out[600] = "";
    const int result = run_without_rom(script, crc, rom.size(), rom_out, sizeof rom_out);
    check(result == 0, "PLAY after the built-in browser's pick makes run_window return 0");
    check(rom_path == rom_out, "the ROM chosen in the built-in browser comes back");
    Picture a, b;
    check(a.load(before) && b.load(browser), "native_fails screenshots written");
    check(changed_pixels(a, b, 200, 150, 900, 750, 8) > 2000,
          "the failing dialog program leads to the built-in browser");
    unsetenv("RECOMP_DISC_HINT");
    for (const std::string& p : {rom_path, zenity}) std::remove(p.c_str());
    rmdir(folder.c_str());
    return 0;
}

// The right edge of a popup centred in the window: the run of the library's active title
// bar colour, (41, 74, 122), to the right of the middle column, about 8 rows below the
// title bar's top (under its rounded corners). -1 when no title bar crosses the middle
// column.
int popup_right_edge(const Picture& p) {
    const int mid = p.w / 2;
    auto title = [](const unsigned char* c) {
        return std::abs(c[0] - 41) <= 3 && std::abs(c[1] - 74) <= 3 && std::abs(c[2] - 122) <= 3;
    };
    for (int y = 0; y + 8 < p.h; ++y) {
        if (!title(p.at(mid, y))) continue;
        // A row of the title bar's own colour (the theme's scanlines darken every third).
        int row = y + 8;
        while (row < y + 11 && row + 1 < p.h && !title(p.at(mid, row))) ++row;
        int x = mid;
        while (x + 1 < p.w && title(p.at(x + 1, row))) ++x;
        return x;
    }
    return -1;
}

// "Skip the launcher on boot?" in an 800 px window: the text wraps inside the window and
// Escape cancels.
int mode_skip(const std::string& out) {
    const std::string plain = out + "/launcher_skip_plain.png";
    const std::string popup = out + "/launcher_skip_popup.png";
    const std::string escaped = out + "/launcher_skip_escape.png";
    // "Skip launcher on boot" at the footer's left.
    const std::string script = "size:800x880;wait:4;shot:" + plain +
                               ";click:40,818;wait:3;shot:" + popup +
                               ";key:escape;wait:3;shot:" + escaped + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc = host_desc(0x12345678);
    char rom_out[600] = "";
    check(run_window(title, &settings, &desc, "assets", nullptr, rom_out, sizeof rom_out) == 1,
          "the script quits");
    Picture a, b, c;
    if (!(a.load(plain) && b.load(popup) && c.load(escaped))) {
        check(false, "skip screenshots written");
        return 0;
    }
    check(a.w == 800, "the window is 800 px wide");
    check(changed_pixels(a, b, 100, 300, 700, 600, 4) > 200, "the confirmation opens");
    const int right = popup_right_edge(b);
    std::fprintf(stderr, "the popup ends at x = %d of %d\n", right, b.w);
    check(right > 400 && right < b.w - 20, "the popup ends inside the window");
    // Above the footer, where the pointer left on the box highlights it.
    check(changed_pixels(a, c, 0, 0, a.w, 780, 4) == 0, "Escape closes the confirmation");
    const unsigned char* box = c.at(40, 818);
    check(box[0] + box[1] + box[2] < 300, "the box stays clear (no tick)");
    return 0;
}

// The controller page with the host's settings.ini as the bindings file: a scripted key
// capture for action A (index 4) of player 1 rewrites key.A and nothing else of the file.
int mode_controller(const std::string& out) {
    const std::string ini = out + "/controller_settings.ini";
    const std::string before = "[video]\nwindow_scale = 3\n\n[input.p1]\n"
                               "device = 1        ; 0 none, 1 keyboard, 2 gamepad, 3 both\n"
                               "# kept comment\nkey.A = 29\n\n[input.p2]\ndevice = 2\n";
    if (FILE* f = std::fopen(ini.c_str(), "wb")) {
        std::fwrite(before.data(), 1, before.size(), f);
        std::fclose(f);
    }
    const std::string dash = out + "/launcher_cards.png";
    const std::string page = out + "/launcher_controller.png";
    const std::string listening = out + "/launcher_controller_listening.png";
    const std::string after = out + "/launcher_controller_after.png";
    const std::string script = "wait:3;shot:" + dash + ";view:controller;wait:3;shot:" + page +
                               ";capbtn:4;wait:2;shot:" + listening +
                               ";key:Q;wait:3;shot:" + after + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc = host_desc(1);
    desc.bindings_path = ini.c_str();
    // A cartridge save beside the ROM: the game panel shows its SAVES row.
    const std::string save = out + "/a_rather_long_name_for_the_battery_save_of_pelko.srm";
    if (FILE* f = std::fopen(save.c_str(), "wb")) std::fclose(f);
    desc.save_file_path = save.c_str();
    char rom_out[16] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", nullptr, rom_out, sizeof rom_out);
    check(result == 1, "the script quits");
    const std::string text = read_file(ini);
    std::fprintf(stderr, "settings.ini after the capture:\n%s", text.c_str());
    check(text.find("key.A = 20\n") != std::string::npos, "the captured Q (20) is key.A");
    check(text.find("key.A = 29") == std::string::npos, "the old key.A line is replaced");
    check(text.find("[video]\nwindow_scale = 3\n\n[input.p1]\ndevice = 1        ; 0 none, 1 "
                    "keyboard, 2 gamepad, 3 both\n# kept comment\nkey.A = 20\n") == 0,
          "the host's lines and the comment stay in place");
    check(text.find("\n\n[input.p2]\ndevice = 2\n") != std::string::npos,
          "the other player's section is untouched");
    Picture a, b, c, d;
    check(a.load(dash) && b.load(page) && c.load(listening) && d.load(after),
          "controller screenshots written");
    std::remove(ini.c_str());
    std::remove(save.c_str());
    return 0;
}

int mode_smoke(const std::string& out) {
    unsetenv("ZYL_SCRIPT");
    setenv("ZYL_SMOKE_FRAMES", "3", 1);
    setenv("ZYL_BOOT_TIMING", "1", 1);
    const std::string log = out + "/launcher_smoke.log";
    std::fflush(stderr);
    const int saved = dup(2);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    close(fd);
    LauncherSettings settings = host_settings();
    char rom_out[16] = "x";
    const int result =
        run_window(title, &settings, nullptr, nullptr, nullptr, rom_out, sizeof rom_out);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    check(result == 1, "smoke frames end as quit (1)");
    check(std::strcmp(rom_out, "x") == 0, "quit leaves the ROM path out alone");
    const std::string text = read_file(log);
    std::fprintf(stderr, "%s", text.c_str());
    const char* marks[] = {
        "kui:run_window:enter",  "kui:platform_open:begin", "kui:platform_open:window+gl_ready",
        "kui:model+binds_ready", "kui:backend_run:begin",   "kui:imgui_gl_ready",
        "kui:textures_loaded",   "kui:fonts_built",         "kui:first_swap"};
    std::size_t at = 0;
    for (const char* mark : marks) {
        const std::size_t found = text.find(std::string("  ") + mark + "\n", at);
        check(found != std::string::npos, mark);
        if (found != std::string::npos) at = found;
    }
    check(text.find("[boot-timing] +") == 0, "marks start with the timing tag");
    return 0;
}

// ---- A provider of two packages for the Mods page --------------------------------------------

struct ModsFake {
    int enabled[3] = {1, 0, 1};
    char aspect[16] = "fit";
    char echo[16] = "100";
    char lowpass[8] = "true";
};
ModsFake mods_fake;

template <std::size_t N> void put(char (&out)[N], const char* text) {
    std::snprintf(out, N, "%s", text);
}

int mods_package_count(void*) {
    return 2;
}
int mods_package_info(void*, int i, ModPackageInfo* out) {
    if (i < 0 || i > 1) return 0;
    put(out->id, i == 0 ? "custom-widescreen" : "sound-pack");
    put(out->version, i == 0 ? "1" : "2.0");
    put(out->title, i == 0 ? "Widescreen" : "Sound Pack");
    put(out->author, i == 0 ? "Corvaneport developers" : "Mira Lane and Tobin Ash");
    put(out->description, i == 0 ? "Custom scene renderer with expanded scenery."
                                 : "Cleaner audio and a camera you can steer.");
    put(out->licence, i == 0 ? "Same as the program" : "CC BY 4.0");
    out->enabled = 1;
    out->removable = i == 1;
    return 1;
}
int mods_version_count(void*, const ModPackageInfo* p) {
    return std::strcmp(p->id, "sound-pack") == 0 ? 2 : 1;
}
int mods_version_name(void*, const ModPackageInfo*, int i, ModVersionInfo* out) {
    if (i < 0 || i > 1) return 0;
    put(out->name, i == 0 ? "2.0" : "1.4");
    out->current = i == 0;
    return 1;
}
int mods_select_version(void*, const ModPackageInfo*, const ModVersionInfo*) {
    return 1;
}
// The widescreen feature, then the sound pack's two.
int mods_feature_count(void*) {
    return 3;
}
int mods_feature_info(void*, int k, ModFeatureInfo* out) {
    if (k < 0 || k > 2) return 0;
    const bool sound = k > 0;
    static const char* const ids[3] = {"widescreen", "crisp-audio", "free-camera"};
    static const char* const titles[3] = {"Widescreen", "Crisp audio", "Free camera"};
    static const char* const groups[3] = {"Presentation", "Audio", ""};
    put(out->id, ids[k]);
    put(out->package_id, sound ? "sound-pack" : "custom-widescreen");
    put(out->version, sound ? "2.0" : "1");
    put(out->package_title, sound ? "Sound Pack" : "Widescreen");
    put(out->feature_title, titles[k]);
    put(out->group, groups[k]);
    put(out->author, sound ? "Mira Lane and Tobin Ash" : "Corvaneport developers");
    if (sound) {
        put(out->links[0].name, "Mira Lane");
        put(out->links[0].address, "https://example.org/mira");
        put(out->links[1].name, "Tobin Ash");
        put(out->links[1].address, "https://example.org/tobin");
        out->link_count = 2;
        put(out->source_address, "https://example.org/sound-pack");
    }
    put(out->description, k == 0   ? "Use the custom scene renderer."
                          : k == 1 ? "A low-pass filter and an echo for the FM voices."
                                   : "Steer the camera with the right stick.");
    put(out->state, mods_fake.enabled[k] ? "Enabled" : "Disabled");
    out->enabled = mods_fake.enabled[k];
    out->option_count = k == 0 ? 1 : k == 1 ? 2 : 0;
    out->warning = k == 2;
    out->drives_camera = k == 2;
    return 1;
}
int mods_option_info(void*, const char*, const char* feature_id, int i, ModOptionInfo* out) {
    if (std::strcmp(feature_id, "widescreen") == 0 && i == 0) {
        put(out->key, "aspect");
        put(out->label, "Aspect ratio");
        put(out->value, mods_fake.aspect);
        out->kind = mod_option_choice;
        out->choice_count = 4;
        return 1;
    }
    if (std::strcmp(feature_id, "crisp-audio") != 0 || i < 0 || i > 1) return 0;
    put(out->section, "Mix");
    if (i == 0) {
        put(out->key, "lowpass");
        put(out->label, "Low-pass filter");
        put(out->value, mods_fake.lowpass);
        out->kind = mod_option_switch;
    } else {
        put(out->key, "echo");
        put(out->label, "Echo (ms)");
        put(out->value, mods_fake.echo);
        out->kind = mod_option_integer;
        out->minimum = 0;
        out->maximum = 500;
        out->step = 25;
    }
    return 1;
}
int mods_option_choice(void*, const char*, const char*, const ModOptionInfo*, int i,
                       ModOptionChoice* out) {
    static const char* const values[4] = {"fit", "16:9", "21:9", "32:9"};
    if (i < 0 || i > 3) return 0;
    put(out->value, values[i]);
    put(out->label, i == 0 ? "Adaptive (fit window)" : values[i]);
    return 1;
}
int mods_set_feature_enabled(void*, const char*, const char* feature_id, int on) {
    static const char* const ids[3] = {"widescreen", "crisp-audio", "free-camera"};
    for (int k = 0; k < 3; ++k)
        if (std::strcmp(feature_id, ids[k]) == 0) mods_fake.enabled[k] = on;
    return 1;
}
int mods_set_option(void*, const char*, const char*, const ModOptionInfo* o, const char* value) {
    const char* key = o->key;
    if (std::strcmp(key, "aspect") == 0) put(mods_fake.aspect, value);
    if (std::strcmp(key, "echo") == 0) put(mods_fake.echo, value);
    if (std::strcmp(key, "lowpass") == 0) put(mods_fake.lowpass, value);
    return 1;
}
int mods_validation_count(void*, const char*, const char* feature_id) {
    return std::strcmp(feature_id, "free-camera") == 0 ? 1 : 0;
}
int mods_validation_message(void*, const char*, const char*, int i, ModValidationMessage* out) {
    if (i != 0) return 0;
    out->severity = mod_message_error;
    put(out->message, "The camera hook overlaps the widescreen renderer's.");
    put(out->resource, "hooks/camera.bin");
    put(out->first_name, "Free camera");
    put(out->second_name, "Widescreen");
    return 1;
}
const char* mods_last_error(void*) {
    return "";
}

ModProvider mods_provider() {
    ModProvider p{};
    p.package_count = mods_package_count;
    p.package_info = mods_package_info;
    p.version_count = mods_version_count;
    p.version_name = mods_version_name;
    p.select_version = mods_select_version;
    p.feature_count = mods_feature_count;
    p.feature_info = mods_feature_info;
    p.option_info = mods_option_info;
    p.option_choice = mods_option_choice;
    p.set_feature_enabled = mods_set_feature_enabled;
    p.set_option = mods_set_option;
    p.validation_count = mods_validation_count;
    p.validation_message = mods_validation_message;
    p.last_error = mods_last_error;
    p.package_ext = ".cormod";
    p.package_desc = "Corvaneport mod package";
    return p;
}

int mode_mods(const std::string& out) {
    const std::string features = out + "/launcher_mods_features.png";
    const std::string second = out + "/launcher_mods_feature_options.png";
    const std::string camera = out + "/launcher_mods_feature_camera.png";
    const std::string packages = out + "/launcher_mods_packages.png";
    const std::string sound = out + "/launcher_mods_package_versions.png";
    for (const std::string* s : {&features, &second, &camera, &packages, &sound})
        std::remove(s->c_str());
    const char* env = std::getenv("MODS_SCRIPT");
    const std::string script =
        env ? env
            : "wait:3;click:1021.7,47.2;wait:3;shot:" + features + ";click:" + mods_audio_row +
                  ";wait:3;shot:" + second + ";click:" + mods_camera_row +
                  ";wait:3;shot:" + camera + ";click:" + mods_packages_radio +
                  ";wait:3;shot:" + packages + ";click:" + mods_sound_pack_row +
                  ";wait:3;shot:" + sound + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc = host_desc(1);
    ModProvider provider = mods_provider();
    desc.mod_provider = &provider;
    char rom_out[16] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", nullptr, rom_out, sizeof rom_out);
    check(result == 1, "the script quits");
    Picture a, b, c, d, e;
    check(a.load(features) && b.load(second) && c.load(camera) && d.load(packages) && e.load(sound),
          "mods screenshots written");
    if (failures) return 1;
    // The Features view's "Disable all" button (control colour 4) stands where the packages
    // view has its search field; the feature list (330 wide) reaches past x = 332, where the
    // package list (300 wide) has already ended.
    report_pixel("Disable all, features view", a, 300, 182);
    check(near(a.at(300, 182), .082f, .114f, .176f), "the Mods page opens on the Features view");
    report_pixel("right part of the feature list", a, 332, 601);
    report_pixel("the same place, packages view", d, 332, 601);
    const unsigned char* f = a.at(332, 601);
    check(!near(d.at(332, 601), f[0] / 255.0f, f[1] / 255.0f, f[2] / 255.0f),
          "the view switch shows the narrower package list");
    return 0;
}

int mode_scale(const std::string& out) {
    const std::string shot = out + "/launcher_scale2.png";
    std::remove(shot.c_str());
    setenv("ZYL_FORCE_SCALE", "2", 1);
    setenv("ZYL_SCRIPT", ("wait:2;shot:" + shot).c_str(), 1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc = host_desc(1);
    char rom_out[16] = "";
    const int result =
        run_window(title, &settings, &desc, nullptr, nullptr, rom_out, sizeof rom_out);
    check(result == 1, "a script that runs out quits (1)");
    Picture p;
    check(p.load(shot), "scaled screenshot written");
    if (p.px) {
        std::fprintf(stderr, "scaled shot %d x %d\n", p.w, p.h);
        check(p.w == 2200 && p.h == 1760, "forced scale 2 doubles the drawable");
        // The Settings button doubles too: (972, 40) of the plain layout is (1944, 80).
        report_pixel("settings button at scale 2", p, 1944, 80);
        check(near(p.at(1944, 80), .082f, .114f, .176f), "Settings button in colour 4 at scale 2");
    }
    return 0;
}

}   // namespace

// ---- A disc host with setup operations -----------------------------------------------------

int toolchain_calls;
int fake_toolchain_present() {
    return 0;
}
int fake_toolchain_ensure(ToolchainMode, const char*, char*, std::size_t,
                          LauncherProgressFn progress, void* context) {
    ++toolchain_calls;
    progress(context, 0.4f, "Downloading portable cmake/clang… 40%");
    usleep(1500 * 1000);
    return 1;
}
int fake_prepare(const char* input, char* output, std::size_t size, char*, std::size_t,
                 LauncherProgressFn, void*) {
    std::snprintf(output, size, "%s", input);
    return 1;
}
std::string retail_bios;
int fake_verify(const char* path, BiosCheck* out) {
    // The free firmware is built in; the retail image is not.
    out->usable = 1;
    out->needs_build = path[0] && retail_bios == path;
    return 1;
}

LauncherGameDesc disc_desc() {
    LauncherGameDesc d = disc_desc_test::disc_family_desc();
    d.uses_bios = 1;
    d.bios_verify_cb = fake_verify;
    d.build_ops_present = 1;
    d.prepare_progress_cb = fake_prepare;
    d.prepare_uses_media = 1;
    return d;
}

int mode_setup(const std::string& out) {
    const std::string tool = out + "/launcher_setup_toolchain.png";
    const std::string job = out + "/launcher_setup_job.png";
    const std::string firmware = out + "/launcher_setup_firmware.png";
    const std::string script = "wait:3;shot:" + tool + ";click:" + setup_next_button +
                               ";wait:8;shot:" + job + ";wait:150;shot:" + firmware + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc = disc_desc();
    desc.toolchain_used = 1;
    desc.toolchain_present_cb = fake_toolchain_present;
    desc.toolchain_ensure_cb = fake_toolchain_ensure;
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", nullptr, rom_out, sizeof rom_out);
    check(result == 1, "the script quits");
    check(toolchain_calls == 1, "Next ran the host's toolchain install once");
    Picture a, b, c;
    check(a.load(tool) && b.load(job) && c.load(firmware), "setup screenshots written");
    return 0;
}

int mode_firmware(const std::string& out) {
    const std::string folder = out + "/firmware_files";
    mkdir(folder.c_str(), 0755);
    const std::string disc = folder + "/game.cue";
    retail_bios = folder + "/retail.bin";
    for (const std::string& p : {disc, retail_bios}) {
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fputs("FILE \"game.bin\" BINARY\n", f);
        std::fclose(f);
    }
    const std::string not_ready = out + "/launcher_bios_not_ready.png";
    const std::string settings_shot = out + "/launcher_bios_settings.png";
    const std::string browser = out + "/launcher_bios_browser.png";
    const std::string switch_shot = out + "/launcher_bios_switch.png";
    // The firmware browser starts in the home folder: there the retail file is listed first.
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    setenv("HOME", folder.c_str(), 1);
    const std::string script =
        "wait:3;click:970,818;wait:3;shot:" + not_ready + ";click:" + not_ready_free_button +
        ";wait:3;view:settings;wait:3;shot:" + settings_shot + ";click:" + system_browse_button +
        ";wait:3;click:" + bios_browser_first_entry + ";wait:3;shot:" + browser +
        ";click:" + bios_browser_use_button + ";wait:3;shot:" + switch_shot + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    std::snprintf(settings.bios_path, sizeof settings.bios_path, "%s", retail_bios.c_str());
    LauncherGameDesc desc = disc_desc();
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", disc.c_str(), rom_out, sizeof rom_out);
    check(result == 1, "PLAY with a firmware that needs a build does not play");
    Picture a, b, c, d;
    check(a.load(not_ready) && b.load(settings_shot) && c.load(browser) && d.load(switch_shot),
          "firmware screenshots written");
    setenv("HOME", saved_home.c_str(), 1);
    for (const std::string& p : {disc, retail_bios}) std::remove(p.c_str());
    rmdir(folder.c_str());
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s pages|play|smoke|scale <output directory>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string out = argv[2];
    // No desktop file dialog: the modes that pick files use the built-in browser (the
    // native mode puts its own fake dialog on PATH).
    setenv("PATH", "/nonexistent", 1);
    if (mode == "pages")
        mode_pages(out);
    else if (mode == "play")
        mode_play(out);
    else if (mode == "controller")
        mode_controller(out);
    else if (mode == "browser")
        mode_browser(out);
    else if (mode == "native")
        mode_native(out);
    else if (mode == "smoke")
        mode_smoke(out);
    else if (mode == "scale")
        mode_scale(out);
    else if (mode == "mods")
        mode_mods(out);
    else if (mode == "native_fails")
        mode_native_fails(out);
    else if (mode == "skip")
        mode_skip(out);
    else if (mode == "setup")
        mode_setup(out);
    else if (mode == "firmware")
        mode_firmware(out);
    else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::printf("launcher window test %s: %s\n", mode.c_str(), failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
