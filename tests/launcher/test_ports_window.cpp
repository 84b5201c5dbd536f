// The disc family's ports in a real window (under Xvfb with Mesa's software OpenGL), driven
// by the automation script: a four-player disc host whose first port is a gamepad port, with
// one remembered pad in the pad database and no controller connected. The port takes the
// remembered pad; the controller page shows its name, the Rename and Delete buttons and the
// pad binding table, a click opens "Rename Gamepad" with its field focused (keys typed at
// once edit the name, Return saves it), and Escape cancels it; the settings page shows the INPUT
// panel with the multitap options; the second gamepad port takes the other remembered pad, which
// has no name; its device combo lists both remembered pads, "(disconnected)". The pad
// database keeps the user's name and the runtime's lines.
//
// Usage: launcher_ports_window_test <output directory>
#include "launcher.h"

#include "disc_desc.h"
#include "window_check.h"

#include <stb_image.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace window_check_test;

namespace {

const char* const guid = "03000000de280000ff11000001000000";
// A remembered pad without a name: the second port shows it by its GUID's end.
const char* const unnamed_guid = "030000005e0400008e02000010010000";
// "Rename Gamepad" on the controller page's input-source line, and the device combo.
const char* const rename_button = "439,182";
const char* const source_combo = "245,182";

}   // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const std::string folder = out + "/ports_files";
    mkdir(folder.c_str(), 0755);
    const std::string keybinds = folder + "/keybinds.ini";
    const std::string input_ini = folder + "/input.ini";
    std::remove(keybinds.c_str());
    if (FILE* f = std::fopen(input_ini.c_str(), "wb")) {
        std::fprintf(f,
                     "[controller]\nrumble = true\n\n[gamepads]\n%s = Living Room Pad\n\n"
                     "[mapping]\nlefty- = lefty-\n\n[mapping.%s]\ndeadzone  = 20\n"
                     "name_custom = 1\ncross     = b\n\n[mapping.%s]\ndeadzone  = 10\n",
                     guid, guid, unnamed_guid);
        std::fclose(f);
    }
    const std::string page = out + "/launcher_ports_controller.png";
    const std::string rename = out + "/launcher_ports_rename.png";
    const std::string settings_shot = out + "/launcher_ports_settings.png";
    const std::string second = out + "/launcher_ports_second.png";
    const std::string combo = out + "/launcher_ports_combo.png";
    const std::string renamed = out + "/launcher_ports_renamed.png";
    const std::string escaped = out + "/launcher_ports_rename_escape.png";
    // Opened, the field has the keyboard: End, two Backspaces and Return rename the pad;
    // opened again, a Backspace and Escape leave the name as it was.
    const std::string script = "wait:3;view:controller;wait:3;shot:" + page +
                               ";click:" + rename_button + ";wait:3;shot:" + rename +
                               ";key:End;wait:1;key:Backspace;wait:1;key:Backspace;wait:1;"
                               "key:Return;wait:3;shot:" +
                               renamed + ";click:" + rename_button +
                               ";wait:3;key:Backspace;wait:1;key:escape;wait:3;shot:" + escaped +
                               ";view:settings;wait:3;shot:" + settings_shot +
                               ";view:controller;player:1;wait:3;shot:" + second +
                               ";click:" + source_combo + ";wait:3;shot:" + combo + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);

    LauncherSettings settings{};
    settings.window_scale = 2;
    settings.volume = 80;
    settings.sample_rate = 48000;
    settings.input_source[0] = source_kind_device;   // the gamepad port
    settings.input_source[1] = source_kind_device;
    LauncherGameDesc desc = disc_desc_test::disc_family_desc(4);
    desc.bindings_path = keybinds.c_str();
    char rom_out[600] = "";
    const int result = run_window("Orrivox Test Disc", &settings, &desc, "assets", nullptr, rom_out,
                                  sizeof rom_out);
    check(result == 1, "the script quits");
    check(picture_ok(page) && picture_ok(rename) && picture_ok(settings_shot) && picture_ok(second),
          "screenshots written");
    Picture closed, open;
    check(closed.load(second) && open.load(combo), "combo screenshot written");
    // The open list covers the rows below the combo: None, Keyboard, the two pads.
    const int changed = changed_pixels(closed, open, 150, 200, 340, 330, 2);
    std::fprintf(stderr, "pixels changed below the combo: %d of 6175\n", changed);
    check(changed > 1500, "the device combo opens its list");
    const std::string db = read_file(input_ini);
    std::fprintf(stderr, "input.ini after the run:\n%s", db.c_str());
    check(db.find(std::string(guid) + " = Living Room P\n") != std::string::npos,
          "the keys typed as Rename Gamepad opened renamed the pad");
    Picture named, cancelled;
    check(named.load(renamed) && cancelled.load(escaped), "rename screenshots written");
    // The middle, where the popup stood, and the source combo with the pad's name (the
    // keyboard's navigation frame may be drawn around the panel after Escape).
    check(changed_pixels(named, cancelled, 300, 300, 800, 600, 2) == 0,
          "Escape closes Rename Gamepad");
    check(changed_pixels(named, cancelled, 150, 168, 345, 198, 1) == 0,
          "Escape keeps the pad's name");
    check(db.find("[controller]\nrumble = true\n") != std::string::npos,
          "the runtime's own section is kept");
    std::remove(keybinds.c_str());
    std::remove(input_ini.c_str());
    rmdir(folder.c_str());
    if (failures) std::fprintf(stderr, "%d check(s) failed\n", failures);
    return failures ? 1 : 0;
}
