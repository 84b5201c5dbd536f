// The controller page and the player cards of a host that offers every controller block,
// in a real window (under Xvfb with Mesa's software OpenGL), driven by the automation
// script. The pictures are beside the program (the build copies assets/img/), so the
// player cards show the pad picture.
//
// Usage: controller_window_test <mode> <output directory>, mode one of
//   full    the mouse and motion offers and a mod that drives a 3-D camera: the page's
//           MOUSE and MOTION blocks above the binding table (no 3D CAMERA block: this
//           family keeps no camera keys to bind); one click (or a
//           combo and its item) on each control, top to bottom, then PLAY hands back the
//           changed settings
//   cards   this host's dashboard: each player card shows the pad picture
//   kvs     the 8-bit family's profile: the header shows its brand picture and the player
//           cards its pad picture
#include "launcher.h"
#include "launcher_mods.h"

#include "window_check.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace window_check_test;

namespace {

const char* title = "Controller Test — Launcher";
// PLAY: 210 x 46, right-aligned in the footer of the 1100 x 1300 window.
const char* play_button = "970,1238";

std::vector<unsigned char> rom_bytes() {
    std::vector<unsigned char> bytes(64 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 5 + 1);
    return bytes;
}

std::string write_rom(const std::string& out, std::uint32_t* crc) {
    const std::vector<unsigned char> bytes = rom_bytes();
    const std::string path = out + "/controller_test.bin";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    *crc = static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    return path;
}

// This console's descriptor.
LauncherGameDesc corvane_desc(std::uint32_t crc, const std::string& bindings) {
    LauncherGameDesc d{};
    d.title = "Pelko the Burrower";
    d.region = "NTSC-U (USA)";
    d.players = 2;
    d.system_name = "TAVO CORVANE";
    d.system_id = "corvane";
    d.pad_types_enabled = 1;
    d.pad_types_from_profile = 1;
    d.media_label = "ROM";
    d.expected_crc32 = crc;
    d.has_crc32 = 1;
    static std::string path;
    path = bindings;
    d.bindings_path = path.c_str();
    return d;
}

// A mod provider of one enabled feature that drives a 3-D camera.
int feature_count(void*) {
    return 1;
}
int feature_info(void*, int index, ModFeatureInfo* out) {
    if (index != 0) return 0;
    std::snprintf(out->id, sizeof out->id, "camera");
    std::snprintf(out->package_id, sizeof out->package_id, "dravik");
    std::snprintf(out->feature_title, sizeof out->feature_title, "Dravik 3D");
    out->enabled = 1;
    out->drives_camera = 1;
    return 1;
}
int mods_save(void*, const char*) {
    return 1;
}

// One control of the page: the clicks that change it (top to bottom of the page) and the
// field it changes.
struct Control {
    const char* name;
    const char* clicks;   // script commands, each ending in ';'
    int y;                // the control's row on the page, for the order check
    bool (*changed)(const LauncherSettings& s);
};

const Control controls[] = {
    // Input source "Keyboard" (without the mouse): model_player1_keyboard.
    {"Input source: Keyboard clears keyboard_mouse", "click:245,182;wait:2;click:195,284;wait:2;",
     182,
     [](const LauncherSettings& s) {
         return s.input_source[0] == source_kind_keyboard && s.keyboard_mouse == 0;
     }},
    // MOUSE block.
    {"Sensitivity slider at its right end: 0.5", "click:328,348;wait:2;", 348,
     [](const LauncherSettings& s) { return std::fabs(s.mouse_sensitivity - 0.5f) < 0.02f; }},
    {"Invert X ticked", "click:64,390;wait:2;", 390,
     [](const LauncherSettings& s) { return s.mouse_invert_x == 1; }},
    {"Invert Y cleared (first use sets it)", "click:172,390;wait:2;", 390,
     [](const LauncherSettings& s) { return s.mouse_invert_y == 0; }},
    {"Left click: None", "click:223,432;wait:2;click:157,482;wait:2;", 432,
     [](const LauncherSettings& s) { return s.mouse_buttons[0] == -1; }},
    // MOTION block.
    {"Gyro sensitivity slider at its left end: 0.25", "click:170,640;wait:2;", 640,
     [](const LauncherSettings& s) { return std::fabs(s.gyro_sensitivity - 0.25f) < 0.05f; }},
};

int mode_full(const std::string& out) {
    std::uint32_t crc = 0;
    const std::string rom = write_rom(out, &crc);
    const std::string ini = out + "/controller_full_settings.ini";
    std::remove(ini.c_str());
    LauncherGameDesc desc = corvane_desc(crc, ini);
    desc.mouse_offered = 1;
    desc.motion_offered = 1;
    ModProvider mods{};
    mods.feature_count = feature_count;
    mods.feature_info = feature_info;
    mods.save = mods_save;
    desc.mod_provider = &mods;
    LauncherSettings settings{};
    settings.window_scale = 3;
    settings.volume = 80;
    settings.sample_rate = 48000;
    settings.input_source[1] = source_kind_device;
    // mouse_sensitivity 0: the first use makes player 1 a keyboard-and-mouse player.
    const std::string page = out + "/controller_full.png";
    const std::string dashboard = out + "/controller_full_dashboard.png";
    const std::string after = out + "/controller_full_after.png";
    // The whole page first; the clicks in a window that fits the screen below the place
    // where the window was opened (the pointer cannot reach beyond the screen).
    std::string script =
        "size:1100x1700;wait:3;view:controller;wait:3;shot:" + page + ";size:1100x1300;wait:3;";
    int last_y = 0;
    for (const Control& c : controls) {
        check(c.y >= last_y, c.name);   // the table runs down the page
        last_y = c.y;
        script += c.clicks;
    }
    script += "shot:" + after + ";view:dashboard;wait:2;shot:" + dashboard +
              ";wait:2;click:" + play_button + ";wait:5";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", rom.c_str(), rom_out, sizeof rom_out);
    std::fprintf(stderr, "result %d\n", result);
    check(result == 0, "PLAY hands the settings back");
    for (const Control& c : controls) check(c.changed(settings), c.name);
    std::fprintf(stderr,
                 "settings: source %d mouse %d sensitivity %.3f invert %d/%d buttons %d %d %d "
                 "gyro %.3f\n",
                 settings.input_source[0], settings.keyboard_mouse, settings.mouse_sensitivity,
                 settings.mouse_invert_x, settings.mouse_invert_y, settings.mouse_buttons[0],
                 settings.mouse_buttons[1], settings.mouse_buttons[2], settings.gyro_sensitivity);
    // Right and middle buttons keep the first-use defaults {2, none}.
    check(settings.mouse_buttons[1] == 2 && settings.mouse_buttons[2] == -1,
          "the other mouse buttons keep their defaults");
    check(picture_ok(page) && picture_ok(after) && picture_ok(dashboard),
          "controller page screenshots written");
    std::remove(rom.c_str());
    std::remove(ini.c_str());
    return 0;
}

// The pixels of a box that are close to `rgb`.
int colour_pixels(const Picture& pic, int x0, int y0, int x1, int y1, const int (&rgb)[3]) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = pic.at(x, y);
            n += std::abs(p[0] - rgb[0]) < 8 && std::abs(p[1] - rgb[1]) < 8 &&
                 std::abs(p[2] - rgb[2]) < 8;
        }
    return n;
}

// The dashboard of `desc` (player 1 on the keyboard), shot into `pic`; `name` names the
// screenshot and the binding file in the output folder.
void dashboard_shot(const std::string& out, const char* name, LauncherGameDesc desc, Picture* pic) {
    const std::string dash = out + "/" + name + ".png";
    const std::string bindings = out + "/" + name + "_bindings.ini";
    setenv("ZYL_SCRIPT", ("wait:3;shot:" + dash + ";quit").c_str(), 1);
    desc.bindings_path = bindings.c_str();
    LauncherSettings settings{};
    settings.window_scale = 3;
    settings.sample_rate = 48000;
    settings.input_source[0] = source_kind_keyboard;
    char rom_out[600] = "";
    check(run_window(title, &settings, &desc, "assets", nullptr, rom_out, sizeof rom_out) == 1,
          "the script quits");
    check(pic->load(dash), "dashboard screenshot written");
    std::remove(bindings.c_str());
}

// This host's cards: the pad picture's dark grey body (58, 62, 74) in both picture bands
// (120 x 78 each, centred in the card).
int mode_cards(const std::string& out) {
    std::uint32_t crc = 0;
    const std::string rom = write_rom(out, &crc);
    Picture pic;
    dashboard_shot(out, "controller_cards", corvane_desc(crc, ""), &pic);
    if (pic.px) {
        const int body[3] = {58, 62, 74};
        const int left = colour_pixels(pic, 530, 165, 660, 245, body);
        const int right = colour_pixels(pic, 855, 165, 985, 245, body);
        std::fprintf(stderr, "pad pixels: %d %d\n", left, right);
        check(left > 500, "player 1's card shows the pad picture");
        check(right > 500, "player 2's card shows the pad picture");
    }
    std::remove(rom.c_str());
    return 0;
}

// The 8-bit family's profile: its brand picture's red frame left of the title; the pad
// picture's light shell (224, 226, 232) and its red buttons in each card's picture band.
int mode_kvs(const std::string& out) {
    std::uint32_t crc = 0;
    const std::string rom = write_rom(out, &crc);
    LauncherGameDesc desc = corvane_desc(crc, "");
    desc.system_name = "QUENTA HOME SYSTEM";
    desc.system_id = "kvs";
    desc.pad_types_enabled = 0;
    desc.pad_types_from_profile = 0;
    Picture pic;
    dashboard_shot(out, "controller_kvs", desc, &pic);
    if (pic.px) {
        const int red[3] = {229, 50, 39}, shell[3] = {224, 226, 232}, button[3] = {214, 62, 58};
        const int brand = colour_pixels(pic, 20, 20, 80, 70, red);
        const int left = colour_pixels(pic, 530, 150, 660, 260, shell);
        const int right = colour_pixels(pic, 855, 150, 985, 260, shell);
        const int buttons = colour_pixels(pic, 530, 150, 985, 260, button);
        std::fprintf(stderr, "brand %d, pad shells %d %d, buttons %d\n", brand, left, right,
                     buttons);
        check(brand > 100, "the header shows the kvs brand picture");
        check(left > 100 && right > 100, "both player cards show the kvs pad picture");
        check(buttons > 40, "the pad picture's buttons are drawn");
    }
    std::remove(rom.c_str());
    return 0;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s full|cards <output directory>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "full")
        mode_full(argv[2]);
    else if (mode == "cards")
        mode_cards(argv[2]);
    else if (mode == "kvs")
        mode_kvs(argv[2]);
    else
        return 2;
    std::fprintf(stderr, "%d failed\n", failures);
    return failures ? 1 : 0;
}
