// The accessories of other families in a real window (under Xvfb with Mesa's software
// OpenGL), driven by the automation script, against fake host queries:
//
// Usage: accessories_window_test <mode> <output directory>, mode one of
//   memcard  a disc host ("orx" profile): the two memory-card cards on the dashboard with
//            the blocks the host reports for slot 1 and the sample blocks for slot 2;
//            slot 2 switched off; PLAY hands the switch back
//   memcard_pick  the same host with no desktop file dialog on PATH: slot 1's "Browse"
//            opens the built-in browser, whose pick becomes the slot's card; "New" opens it
//            to name a new card (a listed card's name, shortened, the extension added),
//            which is created and becomes the slot's card; PLAY hands the card back
//   fdock    a 64-bit host with two adapter ports: the dashboard's port cards, the port
//            modal over a cartridge with its trainer, "Remove cartridge", the empty
//            modal, "Done", the controller page's port card; PLAY hands the empty port
//            back
//   fdock_pick  the 64-bit host with no desktop file dialog on PATH: the empty port's
//            "Insert cartridge..." opens the built-in browser inside the port modal, whose
//            pick becomes the port's cartridge; PLAY hands it back
//   solar    a handheld host with the solar sensor: the SOLAR SENSOR panel live, the
//            postal-code editor edited from the keyboard and saved, then cancelled, fixed
//            mode with its level slider; PLAY hands the fixed mode and the code back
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
#include <vector>

using namespace window_check_test;

namespace {

void write_file(const std::string& path, std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 11 + 3);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void set_path(char* out, std::size_t size, const std::string& path) {
    std::snprintf(out, size, "%s", path.c_str());
}

LauncherSettings host_settings() {
    LauncherSettings s{};
    s.window_scale = 2;
    s.volume = 80;
    s.sample_rate = 48000;
    s.input_source[0] = source_kind_keyboard;
    s.input_source[1] = source_kind_device;
    return s;
}

// ---- Fake host -------------------------------------------------------------------------

std::string card_one;   // the card the host knows: blocks 1, 2, 5 and 9 used
int memcard_calls;

int fake_memcard_query(const char* path, MemcardInfo* out) {
    ++memcard_calls;
    if (card_one != path) return 0;
    out->formatted = 1;
    for (int block : {1, 2, 5, 9}) out->block_used[block - 1] = 1;
    return 1;
}

int fake_disc_identity(const char*, DiscIdentity* out) {
    std::snprintf(out->serial, sizeof out->serial, "%s", "SLUS-00001");
    std::snprintf(out->region, sizeof out->region, "%s", "NTSC-U");
    out->iso_ok = 1;
    out->verdict = disc_verdict_verified;
    return 1;
}

// The disc family's descriptor with the fake memory-card and disc hosts.
LauncherGameDesc memcard_desc() {
    LauncherGameDesc desc = disc_desc_test::disc_family_desc();
    desc.disc_identity_cb = fake_disc_identity;
    desc.memcard_query_cb = fake_memcard_query;
    return desc;
}

std::vector<std::string> fdock_calls;

int fake_accessory_query(const char* cart, const char* save, FdockInfo* out) {
    fdock_calls.push_back(std::string(cart) + "|" + (save ? save : "-"));
    const char* name = std::strrchr(cart, '/');
    if (!name || std::strcmp(name, "/quest_blue.lp") != 0) return 0;
    std::snprintf(out->title, sizeof out->title, "%s", "Pocket Quest Blue");
    std::snprintf(out->trainer_name, sizeof out->trainer_name, "%s", "ASH");
    std::snprintf(out->trainer_id, sizeof out->trainer_id, "%s", "01234");
    out->cart_colour = fdock_cart_colour_blue;
    return 1;
}

const char* title = "Accessories Test — Launcher";
// PLAY: 210 x 46, right-aligned in the footer of the 1100 x 880 window.
const std::string play_button = "970,818";
// Found on the screenshots: slot 2's "Enabled" checkbox; port 1's picture row and,
// in the modal, "Remove cartridge" and "Done"; the solar panel's "Edit" (postal code),
// "Cancel" and "Fixed".
const std::string memcard_slot2_enabled = "899,430";
const std::string fdock_picture = "280,690";
const std::string fdock_remove = "549,513";
const std::string fdock_done = "549,513";
const std::string solar_edit = "997,496";
const std::string solar_cancel = "997,496";
const std::string solar_fixed = "989,446";
// The empty port modal's "Insert cartridge..."; the browser inside the modal: its first
// entry and "Use selected file"; "Done" of the modal with a cartridge.
const std::string fdock_insert = "549,525";
const std::string fdock_browser_entry = "282,360";
const std::string fdock_browser_use = "303,708";
const std::string fdock_done_with_cart = "549,669";
// Slot 1's "Browse" and "New"; in the built-in browser (720 wide, centred, with its
// "Showing:" line) the first entry and "Use selected file".
const std::string memcard_slot1_browse = "525,589";
const std::string memcard_slot1_new = "655,589";
const std::string memcard_browser_entry = "290,377";
const std::string memcard_browser_use = "303,725";
// The browser's File field, and its Save button (where "Use selected file" stands).
const std::string memcard_browser_file = "600,669";
const std::string memcard_browser_save = memcard_browser_use;

// How far a button's label stands from the top and the bottom of the button: the button is
// the run of its fill colour through (probe_x, probe_y) up and down, the label the rows
// with bright pixels between x0 and x1 inside it. Both -1 when no label is found.
struct LabelGaps {
    int top = -1, bottom = -1;
};
LabelGaps label_gaps(const Picture& p, int probe_x, int probe_y, int x0, int x1) {
    const unsigned char* fill = p.at(probe_x, probe_y);
    auto is_fill = [&](int y) {
        const unsigned char* c = p.at(probe_x, y);
        return c[0] == fill[0] && c[1] == fill[1] && c[2] == fill[2];
    };
    int top = probe_y, bottom = probe_y;
    while (top > 0 && is_fill(top - 1)) --top;
    while (bottom + 1 < p.h && is_fill(bottom + 1)) ++bottom;
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* c = p.at(x, y);
            if (c[0] + c[1] + c[2] > 450) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    LabelGaps g;
    if (first >= 0) g = {first - top, bottom - last};
    return g;
}

// ---- Modes -----------------------------------------------------------------------------

int mode_memcard(const std::string& out) {
    const std::string disc = out + "/memcard_game.cue";
    card_one = out + "/Saves One.mcd";
    write_file(disc, 64);
    write_file(card_one, 131072);
    const std::string dash = out + "/accessories_memcard.png";
    const std::string off = out + "/accessories_memcard_off.png";
    // The first two frames shown: the nested cards fit their content, whose height the
    // first frame already knows.
    const std::string first = out + "/accessories_memcard_frame1.png";
    const std::string second = out + "/accessories_memcard_frame2.png";
    const std::string script = "shot:" + first + ";shot:" + second + ";wait:6;shot:" + dash +
                               ";click:" + memcard_slot2_enabled + ";wait:3;shot:" + off +
                               ";click:" + play_button + ";wait:3";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    set_path(settings.memcard_path[0], sizeof settings.memcard_path[0], card_one);
    LauncherGameDesc desc = memcard_desc();
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", disc.c_str(), rom_out, sizeof rom_out);
    check(result == 0, "PLAY returns 0");
    check(memcard_calls == 1, "the one card with a path is queried once at start");
    check(settings.memcard_enabled[0] == 1, "slot 1 stays on (a stored 0 reads as on)");
    check(settings.memcard_enabled[1] == 0, "the click switched slot 2 off");
    check(card_one == settings.memcard_path[0], "slot 1 keeps its card");
    Picture a, b, earliest, early;
    check(a.load(dash) && b.load(off) && earliest.load(first) && early.load(second),
          "memory-card screenshots written");
    if (a.px && b.px && earliest.px && early.px) {
        // Block cells of slot 1 (blocks 1 to 9 from x = 470, 17 apart) and slot 2's
        // first cell, on the strip's middle line.
        auto cell = [](const Picture& p, int x0, int block) {
            const unsigned char* c = p.at(x0 + (block - 1) * 17, 541);
            return c[0] + c[1] + c[2];
        };
        const int free_cell = cell(a, 470, 3);
        for (int used : {1, 2, 5, 9})
            check(cell(a, 470, used) > free_cell + 120,
                  "slot 1 lights the blocks the host reports");
        check(cell(a, 470, 4) < free_cell + 30, "slot 1 leaves block 4 dark");
        check(changed_pixels(a, earliest, 440, 390, 1076, 628, 4) == 0,
              "the first frame already shows both cards whole");
        check(changed_pixels(a, early, 440, 390, 1076, 628, 4) == 0,
              "the second frame shows them as the first");
        check(cell(a, 778, 1) > cell(b, 778, 1) + 120, "switching slot 2 off dims its strip");
    }
    std::remove(disc.c_str());
    std::remove(card_one.c_str());
    return 0;
}

int mode_memcard_pick(const std::string& out) {
    // No zenity or kdialog: the pickers fall back to the built-in browser, which starts in
    // HOME, a folder of its own here with one card and a file of another type.
    setenv("PATH", "/nonexistent", 1);
    const std::string home = out + "/memcard_pick_home";
    mkdir(home.c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
    const std::string disc = out + "/memcard_pick_game.cue";
    const std::string card = home + "/Blue Card.mcd";
    const std::string other = home + "/notes.txt";
    write_file(disc, 64);
    write_file(card, 131072);
    write_file(other, 16);
    const std::string dash = out + "/accessories_memcard_pick.png";
    const std::string browser = out + "/accessories_memcard_pick_browser.png";
    const std::string picked = out + "/accessories_memcard_pick_after.png";
    const std::string fresh = out + "/accessories_memcard_pick_new.png";
    const std::string named = out + "/accessories_memcard_pick_named.png";
    const std::string created = out + "/accessories_memcard_pick_created.png";
    const std::string card_new = home + "/Blue Car.mcd";
    std::remove(card_new.c_str());
    const std::string script =
        "wait:8;shot:" + dash + ";click:" + memcard_slot1_browse + ";wait:3;shot:" + browser +
        ";click:" + memcard_browser_entry + ";wait:2;click:" + memcard_browser_use +
        ";wait:3;shot:" + picked + ";click:" + memcard_slot1_new + ";wait:3;shot:" + fresh +
        // The listed card's path into the File field, less its last five characters
        // ("d.mcd"): "Blue Car", to which Save adds the extension.
        ";click:" + memcard_browser_entry + ";wait:2;click:" + memcard_browser_file +
        ";wait:2;key:End;wait:1;key:Backspace;wait:1;key:Backspace;wait:1;key:Backspace;wait:1;"
        "key:Backspace;wait:1;key:Backspace;wait:2;shot:" +
        named + ";click:" + memcard_browser_save + ";wait:3;shot:" + created +
        ";click:" + play_button + ";wait:3";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc = memcard_desc();
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", disc.c_str(), rom_out, sizeof rom_out);
    check(result == 0, "PLAY returns 0");
    check(card_new == settings.memcard_path[0], "the card New created is slot 1's");
    struct stat st {};
    check(stat(card_new.c_str(), &st) == 0 && st.st_size == 131072,
          "New created a whole card image in the browser's folder");
    check(stat(card.c_str(), &st) == 0 && st.st_size == 131072, "the listed card is untouched");
    check(settings.memcard_path[1][0] == '\0', "slot 2 stays without a card");
    Picture a, b, c, d;
    check(a.load(dash) && b.load(browser) && c.load(picked) && d.load(fresh),
          "memory-card pick screenshots written");
    check(changed_pixels(a, b, 200, 150, 900, 750, 8) > 2000, "Browse opens the built-in browser");
    check(changed_pixels(c, d, 200, 150, 900, 750, 8) > 2000,
          "New without a desktop dialog opens the built-in browser");
    for (const std::string& p : {disc, card, other, card_new}) std::remove(p.c_str());
    rmdir(home.c_str());
    return 0;
}

int mode_fdock(const std::string& out) {
    const std::string rom = out + "/fdock_game.z64";
    const std::string cart = out + "/quest_blue.lp";
    const std::string save = out + "/quest_blue.sav";
    write_file(rom, 4096);
    const std::string dash = out + "/accessories_fdock.png";
    const std::string modal = out + "/accessories_fdock_modal.png";
    const std::string removed = out + "/accessories_fdock_removed.png";
    const std::string done = out + "/accessories_fdock_done.png";
    const std::string controller = out + "/accessories_fdock_controller.png";
    const std::string script =
        "wait:3;shot:" + dash + ";click:" + fdock_picture + ";wait:3;shot:" + modal +
        ";click:" + fdock_remove + ";wait:3;shot:" + removed + ";click:" + fdock_done +
        ";wait:3;shot:" + done + ";view:controller;wait:3;shot:" + controller +
        ";view:dashboard;wait:2;click:" + play_button + ";wait:3";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    set_path(settings.fdock_cart_path[0], sizeof settings.fdock_cart_path[0], cart);
    set_path(settings.fdock_save_path[0], sizeof settings.fdock_save_path[0], save);
    settings.fdock_enabled[0] = 1;
    LauncherGameDesc desc{};
    desc.title = "Quenta Test Cartridge";
    desc.region = "NTSC";
    desc.players = 2;
    desc.system_name = "QUENTA 64";
    desc.system_id = "q64";
    desc.media_label = "ROM";
    desc.accessory_slots = 2;
    desc.accessory_query_cb = fake_accessory_query;
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", rom.c_str(), rom_out, sizeof rom_out);
    check(result == 0, "PLAY returns 0");
    check(fdock_calls.size() == 1 && fdock_calls[0] == cart + "|" + save,
          "the port with a cartridge is queried once at start, with its save");
    check(settings.fdock_cart_path[0][0] == '\0' && settings.fdock_save_path[0][0] == '\0' &&
              settings.fdock_enabled[0] == 0,
          "\"Remove cartridge\" emptied port 1");
    Picture a, b, c, d, e;
    check(a.load(dash) && b.load(modal) && c.load(removed) && d.load(done) && e.load(controller),
          "adapter screenshots written");
    if (b.px) {
        // "Remove cartridge" (28 high) and "Browse save..." (26 high) in the modal: the
        // label stands in the middle, not on the bottom edge (measured on letters without
        // descenders).
        struct Button {
            const char* what;
            int probe_x, probe_y, x0, x1;
        };
        for (const Button& k : {Button{"Remove cartridge", 362, 510, 488, 545},
                                Button{"Browse save...", 362, 605, 380, 520}}) {
            const LabelGaps g = label_gaps(b, k.probe_x, k.probe_y, k.x0, k.x1);
            std::printf("%s: label %d px below the top, %d px above the bottom\n", k.what, g.top,
                        g.bottom);
            check(g.top >= 0 && std::abs(g.top - g.bottom) <= 3,
                  (std::string(k.what) + ": the label is centred in its low button").c_str());
        }
    }
    std::remove(rom.c_str());
    return 0;
}

int mode_fdock_pick(const std::string& out) {
    setenv("PATH", "/nonexistent", 1);
    const std::string home = out + "/fdock_pick_home";
    mkdir(home.c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
    const std::string rom = out + "/fdock_pick_game.z64";
    const std::string cart = home + "/quest_blue.lp";
    write_file(rom, 4096);
    write_file(cart, 1024);
    const std::string modal = out + "/accessories_fdock_pick_browser.png";
    const std::string picked = out + "/accessories_fdock_pick_after.png";
    const std::string script = "wait:3;click:" + fdock_picture + ";wait:3;click:" + fdock_insert +
                               ";wait:3;shot:" + modal + ";click:" + fdock_browser_entry +
                               ";wait:2;click:" + fdock_browser_use + ";wait:3;shot:" + picked +
                               ";click:" + fdock_done_with_cart + ";wait:3;click:" + play_button +
                               ";wait:3";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    LauncherGameDesc desc{};
    desc.title = "Quenta Test Cartridge";
    desc.region = "NTSC";
    desc.players = 2;
    desc.system_name = "QUENTA 64";
    desc.system_id = "q64";
    desc.media_label = "ROM";
    desc.accessory_slots = 2;
    desc.accessory_query_cb = fake_accessory_query;
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", rom.c_str(), rom_out, sizeof rom_out);
    check(result == 0, "PLAY returns 0");
    check(cart == settings.fdock_cart_path[0] && settings.fdock_enabled[0] == 1,
          "the cartridge chosen in the built-in browser is in port 1");
    Picture a, b;
    check(a.load(modal) && b.load(picked), "adapter pick screenshots written");
    for (const std::string& p : {rom, cart}) std::remove(p.c_str());
    rmdir(home.c_str());
    return 0;
}

int mode_solar(const std::string& out) {
    const std::string rom = out + "/solar_game.lpx";
    write_file(rom, 4096);
    const std::string live = out + "/accessories_solar.png";
    const std::string editing = out + "/accessories_solar_edit.png";
    const std::string fixed = out + "/accessories_solar_fixed.png";
    // The postal-code field takes the keyboard as "Edit" opens it: End, Backspace and
    // Return shorten the code and save it; a second edit is cancelled.
    const std::string keys = ";wait:3;key:End;wait:1;key:Backspace;wait:1;";
    const std::string script =
        "wait:3;view:settings;wait:3;shot:" + live + ";click:" + solar_edit +
        ";wait:3;shot:" + editing + keys + "key:Return;wait:3;click:" + solar_edit + keys +
        "click:" + solar_cancel + ";wait:2;click:" + solar_fixed + ";wait:3;shot:" + fixed +
        ";view:dashboard;wait:2;click:" + play_button + ";wait:3";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherSettings settings = host_settings();
    std::snprintf(settings.solar_country, sizeof settings.solar_country, "%s", "ca");
    std::snprintf(settings.solar_postal_code, sizeof settings.solar_postal_code, "%s", "K1A0B1");
    settings.solar_level = 5;
    LauncherGameDesc desc{};
    desc.title = "Lumo Test Cartridge";
    desc.players = 1;
    desc.system_name = "LUMO POCKET PLUS";
    desc.system_id = "lpx";
    desc.media_label = "ROM";
    desc.solar_offered = 1;
    char rom_out[600] = "";
    const int result =
        run_window(title, &settings, &desc, "assets", rom.c_str(), rom_out, sizeof rom_out);
    check(result == 0, "PLAY returns 0");
    check(settings.solar_fixed == 1, "\"Fixed\" comes back");
    check(settings.solar_level == 5 && std::strcmp(settings.solar_country, "ca") == 0,
          "untouched solar values come back");
    check(std::strcmp(settings.solar_postal_code, "K1A0B") == 0,
          "keys typed as the postal-code field opens edit it, Return saves, Cancel keeps");
    Picture a, b, c;
    check(a.load(live) && b.load(editing) && c.load(fixed), "solar screenshots written");
    std::remove(rom.c_str());
    return 0;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s memcard|memcard_pick|fdock|fdock_pick|solar <output directory>\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string out = argv[2];
    if (mode == "memcard")
        mode_memcard(out);
    else if (mode == "memcard_pick")
        mode_memcard_pick(out);
    else if (mode == "fdock")
        mode_fdock(out);
    else if (mode == "fdock_pick")
        mode_fdock_pick(out);
    else if (mode == "solar")
        mode_solar(out);
    else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::printf("accessories window test %s: %s\n", mode.c_str(), failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
