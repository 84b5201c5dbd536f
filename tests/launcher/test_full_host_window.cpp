// The launcher's pages over the full test host (every row, list and block offered), in a
// real window under Xvfb with Mesa's software OpenGL, driven by the automation script.
//
// Usage: full_host_window_test <mode> <output directory>, mode one of
//   shots    the settings page and the dashboard, screenshots only
//   display  the settings page: one click on each DISPLAY, AUDIO and LOCALIZATION control
//            from the top down, then PLAY; each control's field comes back changed
//   compact  the compact DISPLAY layout (this console's profile, the compact offers):
//            each of its controls, then PLAY
//   hotkeys  the HOTKEYS panel: a hotkey captured into the descriptor's hotkeys file
//   saves    the dashboard's SAVES block: the text setting edited and saved, the battery
//            save cleared (a backup is kept)
//   disc     a disc profile's game panel: the disc checklist with its Tracks row and the
//            track note, which go when netplay is not available
//   firmware a chosen firmware that needs a rebuild: PLAY is enabled and asks for the
//            rebuild ("BIOS not ready to Play") instead of starting the game
//   wizard   the build group and a ROM that does not match: a click on the disabled PLAY
//            opens the setup wizard
//   disc_wizard  the disc family's wizard page with its firmware block in a window 720
//            high, its "Quit" clicked
//   handheld_wizard  the handheld's wizard with no firmware chosen: the firmware row says
//            which dump it needs (there is no free firmware), in the warning colour
//   wizard_tracks  the same page without netplay for a verified disc whose tracks do not
//            match, named by the host's SHA-1: the page warns, and "Continue to launcher"
//            goes on to PLAY, which plays the disc (one rule decides both)
//   firmware_switch  two runs of a switch to a retail firmware from the SYSTEM panel: a
//            failed rebuild stays on screen until Close, then a rebuild that succeeds and
//            PLAY, which plays
//   firmware_refused  Browse on the SYSTEM panel picks a file that the host's check
//            refuses outright: the panel says so under the BIOS row, in the warning colour,
//            and the firmware in use stays
//   mods_note  the disc family with netplay and a mod provider whose save fails with a
//            long error: PLAY keeps the launcher, and the note wraps between "Skip launcher
//            on boot" and NETPLAY
//   lobby_gone  two runs of a locked lobby's password popup: Join joins it, then the lobby
//            goes away while the popup is open and Join says so
//   memcard_replace  two runs of the memory cards: New makes a card through the desktop's
//            dialog and slot 2 is switched off; in the second run slot 2 is still off and
//            New on the card, which now holds saves, asks before replacing it
#include "launcher.h"
#include "launcher_mods.h"

#include "full_host.h"
#include "window_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

using namespace full_host_test;
using namespace window_check_test;

namespace {

const char* title = "Full Host — Launcher";
// PLAY in the footer of a 1100 x 1400 window (right-aligned, 210 x 46).
const std::string play_button = "970,1338";
const std::string settings_button = "1021.7,47.2";

void write_text(const std::string& path, const std::string& text) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

int run(const std::string& script, FullHost* h, const std::string& rom, char* rom_out,
        std::size_t size) {
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    return run_window(title, &h->settings, &h->desc, "assets", rom.c_str(), rom_out, size);
}

// Each settings field against what one click on its control makes of it.
template <typename Fields> void report_fields(const Fields& fields) {
    for (const auto& f : fields) {
        if (f.got != f.expect)
            std::fprintf(stderr, "%s: %d, expected %d\n", f.what, f.got, f.expect);
        check(f.got == f.expect, f.what);
    }
}

// A one-track disc's .cue `name`.cue in `out` (its track "name.bin" is not made); its path.
std::string write_disc(const std::string& out, const char* name) {
    const std::string cue = out + "/" + name + ".cue";
    write_text(cue, std::string("FILE \"") + name + ".bin\" BINARY\n");
    return cue;
}

std::string clicks(const std::vector<std::string>& points) {
    std::string s;
    for (const std::string& p : points) s += "click:" + p + ";wait:2;";
    return s;
}

// The compact DISPLAY layout: this console's profile (its widescreen cells) with only
// the offers that layout shows; widescreen on, so that Extra cells / side is drawn.
void compact(FullHost* h) {
    LauncherGameDesc& d = h->desc;
    d.system_name = "TAVO CORVANE";
    d.system_id = "corvane";
    d.players = 2;
    d.pad_types_from_profile = 1;
    d.window_size_mode = d.renderer_offered = d.supersampling_offered = 0;
    d.antialiasing_offered = d.texture_filter_offered = d.screen_model_offered = 0;
    d.frame_interp_offered = d.skip_fmv_offered = d.perspective_offered = 0;
    d.view_mode_names = nullptr;
    d.view_mode_count = 0;
    d.view_mode_mask = 0;
    d.adaptive_view_offered = 0;
    h->settings.widescreen = 1;
    h->settings.widescreen_cells = 8;
}

// The settings page's controls, found on the screenshots (1100 x 1400 window): DISPLAY
// rows 42 px apart from y = 182, in the order the panel draws them.
int display_row_y(int row) {
    return 182 + 42 * row;
}
std::string at(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

int mode_display(const std::string& out) {
    FullHost h;
    full_host_make(&h, out);
    full_host_playable(&h);
    const std::string rom = out + "/full_display.bin";
    write_text(rom, std::string(4096, 'r'));
    const std::string before = out + "/full_display_before.png";
    const std::string after = out + "/full_display_after.png";
    const std::string combo = out + "/full_display_combo.png";
    // DISPLAY bottom-up, so that the Presentation target row that Frame interpolation
    // brings in moves only the rows already clicked.
    const struct {
        const char* row;
        int x;
    } display[] = {
        {"Window size", 224},         {"Integer scaling", 176}, {"Renderer", 234},
        {"Supersampling", 220},       {"Fullscreen", 191},      {"Screen layout", 243},
        {"View mode", 199},           {"Scaling filter", 235},  {"Antialiasing", 184},
        {"Affine background", 276},   {"Perspective", 217},     {"Screen model", 263},
        {"Frame interpolation", 210}, {"Skip FMVs", 151},       {"HD texture pack", 65},
    };
    std::vector<std::string> points;
    for (int row = 14; row >= 0; --row) points.push_back(at(display[row].x, display_row_y(row)));
    points.push_back(at(290, display_row_y(13)));   // Presentation target, below Frame interp.
    // AUDIO top-down, the output device's combo last (its list covers the rows below it).
    for (const char* p : {"731,308", "599,350", "731,434", "773,182", "835,224"})
        points.push_back(p);
    const std::string script =
        "size:1100x1400;wait:3;click:" + settings_button + ";wait:3;shot:" + before + ";" +
        clicks(points) + "click:882,266;wait:3;shot:" + combo +
        ";click:882,330;wait:3;shot:" + after + ";click:" + play_button + ";wait:3";
    char rom_out[600] = "";
    const int result = run(script, &h, rom, rom_out, sizeof rom_out);
    check(result == launcher_play, "PLAY ends the run");
    check(picture_ok(before) && picture_ok(after), "settings shots written");
    const LauncherSettings& s = h.settings;
    const struct {
        const char* what;
        int got, expect;
    } fields[] = {
        {"Window size: window_width", s.window_width, 1600},
        {"Integer scaling", s.integer_scaling, 1},
        {"Renderer", s.renderer, 2},
        {"Supersampling", s.supersampling, 2},
        {"Fullscreen", s.fullscreen, launcher_fullscreen_borderless},
        {"Screen layout", s.screen_layout, 1},
        {"View mode", s.view_mode, 1},
        {"Scaling filter: linear_filter", s.linear_filter, 1},
        {"Antialiasing", s.antialiasing, 2},
        {"Affine background smoothing", s.affine_smoothing, 1},
        {"Perspective textures", s.perspective_textures, 1},
        {"Screen model", s.screen_model, 1},
        {"Frame interpolation", s.frame_interp, 1},
        {"Presentation target: present_fps", s.present_fps, 90},
        {"Skip FMVs", s.skip_fmv, 1},
        {"HD texture pack", s.hd_pack, 1},
        {"Sample rate", s.sample_rate, 32040},
        {"Volume", s.volume, 85},
        {"High-quality SPU", s.hq_audio, 1},
        {"Enable MSU-1 music", s.msu1_music, 1},
        {"Language", s.language, 1},
    };
    report_fields(fields);
    check(std::strcmp(s.audio_device, "Speakers") == 0, "Output device: Speakers chosen");
    return failures;
}

int mode_compact(const std::string& out) {
    FullHost h;
    full_host_make(&h, out);
    full_host_playable(&h);
    compact(&h);
    const std::string rom = out + "/full_compact.bin";
    write_text(rom, std::string(4096, 'c'));
    const std::string before = out + "/full_compact_before.png";
    const std::string after = out + "/full_compact_after.png";
    // Bottom-up: the view-mode click switches widescreen off, which takes the Extra cells
    // row away and moves HD texture pack up.
    const std::vector<std::string> points = {
        at(65, display_row_y(8)),    // HD texture pack
        at(394, display_row_y(7)),   // Extra cells / side "+"
        at(352, display_row_y(6)),   // View mode
        at(278, display_row_y(5)),   // Affine background smoothing
        at(352, display_row_y(4)),   // Scaling filter
        at(278, display_row_y(3)),   // Integer scaling
        at(352, display_row_y(2)),   // Screen layout
        at(322, display_row_y(1)),   // Fullscreen
        at(322, display_row_y(0)),   // Window scale
    };
    const std::string script = "size:1100x1400;wait:3;click:" + settings_button +
                               ";wait:3;shot:" + before + ";" + clicks(points) + "shot:" + after +
                               ";click:" + play_button + ";wait:3";
    char rom_out[600] = "";
    check(run(script, &h, rom, rom_out, sizeof rom_out) == launcher_play, "PLAY ends the run");
    check(picture_ok(before) && picture_ok(after), "compact shots written");
    const LauncherSettings& s = h.settings;
    const struct {
        const char* what;
        int got, expect;
    } fields[] = {
        {"HD texture pack", s.hd_pack, 1},
        {"Extra cells / side", s.widescreen_cells, 9},
        {"View mode: widescreen", s.widescreen, 0},
        {"Affine background smoothing", s.affine_smoothing, 1},
        {"Scaling filter: linear_filter", s.linear_filter, 1},
        {"Integer scaling", s.integer_scaling, 1},
        {"Screen layout", s.screen_layout, 1},
        {"Fullscreen", s.fullscreen, launcher_fullscreen_borderless},
        {"Window scale", s.window_scale, 3},
    };
    report_fields(fields);
    return failures;
}

// The SAVES block of the dashboard's game panel: Edit then Save rewrites the text
// setting's file from the value it read; Clear keeps a backup and removes the save.
int mode_saves(const std::string& out) {
    FullHost h;
    full_host_make(&h, out);
    write_text(h.text_setting_path, "abc\r\n");
    write_text(h.save_path, "battery");
    std::remove((h.save_path + ".bak").c_str());
    const std::string rom = out + "/full_saves.bin";
    write_text(rom, std::string(4096, 's'));
    const std::string editing = out + "/full_saves_editing.png";
    const std::string after = out + "/full_saves_after.png";
    const std::string script = "size:1100x1400;wait:3;click:357,700;wait:3;shot:" + editing +
                               ";click:285,700;wait:3;click:357,753;wait:3;shot:" + after + ";quit";
    char rom_out[600] = "";
    check(run(script, &h, rom, rom_out, sizeof rom_out) == launcher_quit, "the script quits");
    check(picture_ok(editing) && picture_ok(after), "saves shots written");
    check(read_file(h.text_setting_path) == "abc\n", "Save wrote the value and a newline");
    check(read_file(h.save_path + ".bak") == "battery", "Clear kept the save as .bak");
    FILE* f = std::fopen(h.save_path.c_str(), "rb");
    check(f == nullptr, "Clear removed the save");
    if (f) std::fclose(f);
    return failures;
}

// HOTKEYS: a click on "Window bigger" starts its capture ("[ press... ]"), a key ends it
// and lands in the descriptor's hotkeys file.
int mode_hotkeys(const std::string& out) {
    FullHost h;
    full_host_make(&h, out);
    std::remove(h.hotkeys_path.c_str());
    const std::string rom = out + "/full_hotkeys.bin";
    write_text(rom, std::string(4096, 'h'));
    const std::string listening = out + "/full_hotkeys_listening.png";
    const std::string after = out + "/full_hotkeys_after.png";
    const std::string hash = out + "/full_hotkeys_hash.png";
    // Window bigger on F11; then Fast-forward on '#' and Window smaller on "Keypad #".
    const std::string script = "size:1100x1400;wait:3;click:" + settings_button +
                               ";wait:3;click:917,942;wait:3;shot:" + listening +
                               ";key:F11;wait:3;shot:" + after +
                               ";click:580,942;wait:3;key:#;wait:3;click:243,980;wait:3;"
                               "key:Keypad #;wait:3;shot:" +
                               hash + ";quit";
    char rom_out[600] = "";
    check(run(script, &h, rom, rom_out, sizeof rom_out) == launcher_quit, "the script quits");
    check(picture_ok(listening) && picture_ok(after), "hotkey shots written");
    Picture b;
    check(b.load(hash), "'#' shot written");
    if (b.px) {
        // Text pixels (light on the dark button) in the middle of the Fast-forward button:
        // one that shows nothing has none.
        int text = 0;
        for (int y = 932; y < 953; ++y)
            for (int x = 560; x < 600; ++x) {
                const unsigned char* c = b.at(x, y);
                text += c[0] > 150 && c[1] > 150 && c[2] > 150;
            }
        std::fprintf(stderr, "text pixels on the Fast-forward button: %d\n", text);
        check(text > 10, "Fast-forward on '#' shows the '#'");
    }
    const std::string text = read_file(h.hotkeys_path);
    check(text.find("[KeyMap]") != std::string::npos && text.find("= F11") != std::string::npos,
          "the captured key is written to the descriptor's hotkeys file");
    if (text.find("= F11") == std::string::npos) std::fprintf(stderr, "%s\n", text.c_str());
    return failures;
}

// Pixels of the warning amber (colour 14) inside a rectangle of a screenshot.
int amber_pixels(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1 && y < p.h; ++y)
        for (int x = x0; x < x1 && x < p.w; ++x) {
            const unsigned char* c = p.at(x, y);
            n += c[0] > 180 && c[1] > 110 && c[1] < 200 && c[2] < 120;
        }
    return n;
}

// The game panel of a disc profile whose host identifies the disc as verified with a track
// layout that does not match, netplay available, and names no digest the file must match
// (PLAY takes the disc): the disc checklist (Serial, Region, ISO header) with its Tracks
// row, whose badge is a cross, and the track note under the table, both in the warning
// colour (places found on the screenshot of a 1100 x 1400 window).
int mode_disc(const std::string& out) {
    const std::string disc = write_disc(out, "full_disc");
    const std::string shot = out + "/full_disc_checklist.png";
    std::remove(shot.c_str());
    FullHost h;
    full_host_make(&h, out);
    full_host_playable(&h);
    full_host_offer_disc(&h);
    char rom_out[600] = "";
    check(run("size:1100x1400;wait:3;shot:" + shot + ";quit", &h, disc, rom_out, sizeof rom_out) ==
              launcher_quit,
          "the script quits");
    Picture p;
    check(p.load(shot), "disc shot written");
    if (!p.px) return failures;
    const int badge = amber_pixels(p, 370, 505, 395, 530);
    const int note = amber_pixels(p, 40, 545, 420, 585);
    if (badge < 10 || note < 100) std::fprintf(stderr, "amber: badge %d, note %d\n", badge, note);
    check(badge >= 10, "the Tracks row has its cross badge");
    check(note >= 100, "the track note is shown under the checklist");
    return failures;
}

int mode_firmware(const std::string& out) {
    FullHost h;
    full_host_make(&h, out);
    full_host_firmware_rebuild(&h);
    const std::string rom = out + "/full_firmware.bin";
    write_text(rom, std::string(4096, 'f'));
    const std::string dash = out + "/full_firmware_dashboard.png";
    const std::string modal = out + "/full_firmware_not_ready.png";
    const std::string script = "size:1100x1400;wait:3;shot:" + dash + ";click:" + play_button +
                               ";wait:3;shot:" + modal + ";quit";
    char rom_out[600] = "";
    check(run(script, &h, rom, rom_out, sizeof rom_out) == launcher_quit,
          "PLAY does not start the game while the firmware needs a rebuild");
    check(picture_ok(dash) && picture_ok(modal), "firmware shots written");
    check(std::strcmp(h.settings.bios_path, full_host_retail_bios) == 0,
          "the chosen firmware stays chosen");
    return failures;
}

int mode_wizard(const std::string& out) {
    FullHost h;
    full_host_make(&h, out);
    full_host_build_group(&h);
    const std::string rom = out + "/full_wizard.bin";
    write_text(rom, std::string(4096, 'w'));
    const std::string before = out + "/full_wizard_before.png";
    const std::string wizard = out + "/full_wizard.png";
    const std::string script = "size:1100x1400;wait:3;shot:" + before + ";click:" + play_button +
                               ";wait:3;shot:" + wizard + ";quit";
    char rom_out[600] = "";
    check(run(script, &h, rom, rom_out, sizeof rom_out) == launcher_quit, "the script quits");
    Picture a, b;
    check(a.load(before) && b.load(wizard), "wizard shots written");
    // The modal dims the page behind it and stands in the middle of the window.
    const int changed = changed_pixels(a, b, 300, 500, 800, 900, 4);
    std::fprintf(stderr, "pixels changed in the middle: %d of 12500\n", changed);
    check(changed > 6000, "the click on the disabled PLAY opens the wizard");
    return failures;
}

// The disc family's wizard page (firmware, disc, checklist and the prepare step) in a
// window 720 high: the buttons at its foot stay on screen.
int mode_disc_wizard(const std::string& out) {
    const std::string disc = write_disc(out, "full_wizard_disc");
    FullHost h;
    full_host_make(&h, out);
    full_host_offer_disc(&h);
    full_host_build_group(&h);
    h.desc.uses_bios = 1;
    h.desc.open_setup_at_start = 1;
    const std::string wizard = out + "/full_wizard_disc.png";
    const std::string after = out + "/full_wizard_disc_after.png";
    std::remove(after.c_str());
    // "Quit", the page's last button, found on the screenshot at the popup's foot: a click
    // there ends the launcher before the next screenshot.
    const std::string script =
        "size:1100x720;wait:3;shot:" + wizard + ";click:539,650;wait:3;shot:" + after + ";quit";
    char rom_out[600] = "";
    check(run(script, &h, disc, rom_out, sizeof rom_out) == launcher_quit, "the script quits");
    check(picture_ok(wizard), "disc wizard shot written");
    check(!picture_ok(after), "\"Quit\" at the wizard's foot is on screen in a 720 px window");
    return failures;
}

int mode_handheld_wizard(const std::string& out) {
    const std::string rom = out + "/full_wizard_handheld.lpx";
    write_text(rom, "a handheld cartridge image");
    FullHost h;
    full_host_make(&h, out);
    full_host_build_group(&h);
    h.desc.system_name = "LUMO POCKET PLUS";
    h.desc.system_id = "lpx";
    h.desc.uses_bios = 1;
    const std::string wizard = out + "/full_wizard_handheld.png";
    // No firmware chosen and none free: the wizard opens by itself.
    const std::string script = "size:1100x720;wait:4;shot:" + wizard + ";quit";
    char rom_out[600] = "";
    check(run(script, &h, rom, rom_out, sizeof rom_out) == launcher_quit, "the script quits");
    Picture a;
    check(a.load(wizard), "handheld wizard shot written");
    if (a.px) {
        // Below the firmware row: the need, in the warning colour.
        const int warned = warning_points(a, 250, 200, 860, 400);
        std::fprintf(stderr, "warning points under the firmware row: %d\n", warned);
        check(warned > 300, "the wizard says which firmware the handheld needs");
    }
    std::remove(rom.c_str());
    return failures;
}

int mode_wizard_tracks(const std::string& out) {
    const std::string disc = write_disc(out, "full_wizard_tracks");
    FullHost h;
    full_host_make(&h, out);
    full_host_offer_disc(&h);
    full_host_build_group(&h);
    h.desc.netplay_enabled = 0;
    h.desc.netplay_api = nullptr;
    h.desc.open_setup_at_start = 1;
    // The host names the disc by its file's SHA-1 (sha1sum of the .cue write_disc writes).
    static const char* const sha1[] = {"45a9dedc3a301631bea6eab7bc9853e9e9a08784"};
    h.desc.sha1_hex = sha1;
    h.desc.sha1_count = 1;
    const std::string wizard = out + "/full_wizard_tracks.png";
    const std::string after = out + "/full_wizard_tracks_continued.png";
    // "Continue to launcher", then PLAY (at the foot of the 720 px high window).
    const std::string script = "size:1100x720;wait:3;shot:" + wizard +
                               ";click:363,650;wait:4;shot:" + after + ";click:970,658;wait:3;quit";
    char rom_out[600] = "";
    check(run(script, &h, disc, rom_out, sizeof rom_out) == launcher_play,
          "Continue goes on to PLAY, which plays the disc");
    check(disc == rom_out, "PLAY hands the disc back");
    Picture a, b;
    check(a.load(wizard) && b.load(after), "wizard shots written");
    if (a.px) {
        // The disc row's warning on the tracks.
        const int warned = warning_points(a, 250, 345, 830, 385);
        std::fprintf(stderr, "warning points at the disc row: %d\n", warned);
        check(warned > 150, "the page says the tracks do not match");
    }
    std::remove(disc.c_str());
    return failures;
}

// ---- The dormant families over two runs ----------------------------------------------------

// Places on the screenshots of the 1100 x 880 window (the disc profile's pages).
const std::string small_play = "970,818";
const std::string system_browse = "989,714";
const std::string switch_rebuild = "418,557";
const std::string job_close = "383,501";
const std::string netplay_button = "769,811";
const std::string lobby_row_join = "1031,221";
const std::string popup_join = "551,482";
const std::string card_new = "654,588";
const std::string slot2_enabled = "900,430";
const std::string browser_keep = "464,738";
const std::string browser_cancel = "464,725";

// A switch to a retail firmware from the SYSTEM panel over two runs. The first run's
// "Generate & rebuild…" fails: the job modal stays with "Disc prepare failed." until Close,
// and the firmware is the free one again. In the second run the rebuild succeeds, the panel
// shows the retail image and PLAY plays (instead of "BIOS not ready to Play").
int mode_firmware_switch(const std::string& out) {
    const std::string disc = write_disc(out, "full_switch");
    const std::string retail = out + "/full_switch_retail.bin";
    write_text(retail, std::string(512, 'b'));
    full_host_dialog_answers(out, retail);
    FullHost h;
    full_host_make(&h, out);
    full_host_offer_disc(&h);
    full_host_firmware_rebuild(&h);
    full_host_playable(&h);
    h.settings.bios_path[0] = '\0';
    full_host_answers.job_ok = 0;
    const std::string asked = out + "/full_switch_asked.png";
    const std::string failed = out + "/full_switch_failed.png";
    const std::string closed = out + "/full_switch_closed.png";
    const std::string built = out + "/full_switch_built.png";
    const std::string after_play = out + "/full_switch_after_play.png";
    std::remove(after_play.c_str());
    const std::string to_switch = "wait:3;view:settings;wait:3;click:" + system_browse +
                                  ";wait:3;shot:" + asked + ";click:" + switch_rebuild + ";wait:8;";
    char rom_out[600] = "";
    check(run(to_switch + "shot:" + failed + ";click:" + job_close + ";wait:3;shot:" + closed +
                  ";click:" + small_play + ";wait:3",
              &h, disc, rom_out, sizeof rom_out) == launcher_play,
          "after the failure is closed PLAY plays");
    check(h.settings.bios_path[0] == '\0', "the failed switch is put back");
    Picture a, b;
    check(a.load(failed) && b.load(closed), "failure shots written");
    if (a.px && b.px) {
        // The modal in the middle, with its error line in the warning colour (the end of
        // "Disc prepare failed.", right of the settings page's amber EXPERIMENTAL).
        const int warning = amber_pixels(a, 412, 440, 470, 458);
        std::fprintf(stderr, "warning points of the failure: %d\n", warning);
        check(warning > 40, "the failure stays on screen with its error");
        check(amber_pixels(b, 412, 440, 470, 458) < 5, "Close takes the failure away");
    }

    full_host_answers.job_ok = 1;
    const int result = run(to_switch + "shot:" + built + ";click:" + small_play +
                               ";wait:3;shot:" + after_play + ";quit",
                           &h, disc, rom_out, sizeof rom_out);
    check(result == launcher_play, "PLAY right after the switch plays");
    check(!picture_ok(after_play), "PLAY ended the run at once");
    check(std::strcmp(h.settings.bios_path, retail.c_str()) == 0,
          "the retail firmware comes back with the settings");
    check(picture_ok(built), "switch shot written");
    std::remove(disc.c_str());
    std::remove(retail.c_str());
    return failures;
}

int mode_firmware_refused(const std::string& out) {
    const std::string disc = write_disc(out, "full_refused");
    const std::string junk = out + "/full_refused_junk.bin";
    write_text(junk, "not firmware");
    full_host_dialog_answers(out, junk);
    FullHost h;
    full_host_make(&h, out);
    full_host_offer_disc(&h);
    full_host_firmware_rebuild(&h);
    full_host_playable(&h);
    h.settings.bios_path[0] = '\0';
    full_host_answers.refused_bios = {junk};
    const std::string before = out + "/full_refused_before.png";
    const std::string after = out + "/full_refused.png";
    char rom_out[600] = "";
    check(run("wait:3;view:settings;wait:3;shot:" + before + ";click:" + system_browse +
                  ";wait:3;shot:" + after + ";click:" + small_play + ";wait:3",
              &h, disc, rom_out, sizeof rom_out) == launcher_play,
          "PLAY plays with the firmware in use");
    check(h.settings.bios_path[0] == '\0', "the refused file is not taken");
    Picture a, b;
    check(a.load(before) && b.load(after), "refusal shots written");
    if (a.px && b.px) {
        // Under the SYSTEM panel's BIOS row, in line with the firmware's name.
        const int shown = warning_points(b, 620, 738, 1040, 760);
        const int before_shown = warning_points(a, 620, 738, 1040, 760);
        std::fprintf(stderr, "warning points under the BIOS row: %d, before %d\n", shown,
                     before_shown);
        check(shown > 100 && before_shown < 5, "the panel says why the file was not taken");
    }
    std::remove(disc.c_str());
    std::remove(junk.c_str());
    return failures;
}

int mode_mods_note(const std::string& out) {
    const std::string disc = write_disc(out, "full_mods_note");
    FullHost h;
    full_host_make(&h, out);
    full_host_offer_netplay(&h);
    full_host_playable(&h);
    ModProvider provider{};
    provider.save = [](void*, const char*) { return 0; };
    provider.last_error = [](void*) {
        return "Unable to save the mod settings: the provider could not write "
               "/home/player/.local/share/full-host/mods/widescreen/settings.ini "
               "(permission denied)";
    };
    h.desc.mod_provider = &provider;
    const std::string shot = out + "/full_mods_note.png";
    char rom_out[600] = "";
    check(run("wait:3;click:" + small_play + ";wait:3;shot:" + shot + ";quit", &h, disc, rom_out,
              sizeof rom_out) == launcher_quit,
          "PLAY stays with the failed save");
    Picture p;
    check(p.load(shot), "mods note shot written");
    if (p.px) {
        // The footer (y 776-880): the checkbox and its text end by x = 210, NETPLAY spans
        // 684-854 and PLAY 866-1076.
        const int between = warning_points(p, 212, 780, 680, 876);
        const int left = warning_points(p, 0, 780, 212, 876);
        const int under = warning_points(p, 684, 780, 1100, 876);
        std::fprintf(stderr, "note points: %d in its room, %d left, %d under the buttons\n",
                     between, left, under);
        check(between > 300, "the note is shown");
        check(left == 0 && under == 0, "the note keeps to its room");
    }
    std::remove(disc.c_str());
    return failures;
}

// A locked lobby over two runs: in the first its password popup's Join joins it; in the
// second the lobby goes away while the popup is open, and Join says so in the popup
// (it did nothing) while the list below shows no lobby.
int mode_lobby_gone(const std::string& out) {
    const std::string disc = write_disc(out, "full_lobby");
    FullHost h;
    full_host_make(&h, out);
    full_host_offer_netplay(&h);
    full_host_playable(&h);
    full_host_answers.lobbies = {full_host_lobby("vantry:42", "Locked Room", 1)};
    const std::string page = out + "/full_lobby_page.png";
    const std::string asked = out + "/full_lobby_password.png";
    const std::string gone = out + "/full_lobby_gone.png";
    const std::string to_popup = "wait:3;click:" + netplay_button + ";wait:3;shot:" + page +
                                 ";click:" + lobby_row_join + ";wait:3;shot:" + asked + ";";
    char rom_out[600] = "";
    check(run(to_popup + "click:" + popup_join + ";wait:3;quit", &h, disc, rom_out,
              sizeof rom_out) == launcher_quit,
          "the first run quits");
    check(full_host_answers.joins.size() == 1 && full_host_answers.joins[0] == "vantry:42|",
          "the first run's Join joins the lobby");

    // The host's poll runs once a frame from the first: by the popup's Join the lobby has gone.
    full_host_answers.lobbies_gone_after_polls = 60;
    check(run(to_popup + "wait:40;click:" + popup_join + ";wait:3;shot:" + gone + ";quit", &h, disc,
              rom_out, sizeof rom_out) == launcher_quit,
          "the second run quits");
    check(full_host_answers.lobbies.empty(), "the lobby went during the second run");
    check(full_host_answers.joins.size() == 1, "nothing is joined once the lobby has gone");
    Picture a, b;
    check(a.load(asked) && b.load(gone), "lobby shots written");
    if (a.px && b.px) {
        // The popup between its field and its buttons: the message in the warning colour.
        const int before = amber_pixels(a, 340, 440, 760, 520);
        const int after = amber_pixels(b, 340, 440, 760, 520);
        std::fprintf(stderr, "warning points in the popup: %d before, %d after\n", before, after);
        check(before < 10 && after > 100, "Join says the lobby is no longer available");
    }
    std::remove(disc.c_str());
    return failures;
}

// The memory cards over two runs. The first run's "New" (the desktop's save dialog names a
// card that does not exist yet) makes slot 1's card, slot 2 is switched off, and PLAY. The
// game saves on the card. In the second run slot 2 is still off, and New on the same name
// asks in the built-in browser before the card is replaced; "Keep it", Cancel and PLAY
// leave the saves as they were.
int mode_memcard_replace(const std::string& out) {
    const std::string disc = write_disc(out, "full_cards");
    const std::string card = out + "/Full Saves.mcd";
    std::remove(card.c_str());
    full_host_dialog_answers(out, card);
    FullHost h;
    full_host_make(&h, out);
    full_host_offer_memcards(&h);
    full_host_playable(&h);
    const std::string second = out + "/full_cards_second_run.png";
    const std::string asked = out + "/full_cards_replace_asked.png";
    char rom_out[600] = "";
    check(run("wait:6;click:" + card_new + ";wait:3;click:" + slot2_enabled +
                  ";wait:3;click:" + small_play + ";wait:3",
              &h, disc, rom_out, sizeof rom_out) == launcher_play,
          "the first run plays");
    check(card == h.settings.memcard_path[0], "New made slot 1's card");
    check(h.settings.memcard_enabled[1] == 0, "slot 2 comes back off");
    std::string saved = read_file(card);
    check(saved.size() == 131072, "a whole card was written");
    if (saved.size() == 131072) saved.replace(8192, 4, "SAVE");
    write_text(card, saved);
    full_host_answers.cards = {{card, 0x3}};

    const std::string kept = out + "/full_cards_kept.png";
    check(run("wait:6;shot:" + second + ";click:" + card_new + ";wait:3;shot:" + asked +
                  ";click:" + browser_keep + ";wait:3;shot:" + kept + ";click:" + browser_cancel +
                  ";wait:3;click:" + small_play + ";wait:3",
              &h, disc, rom_out, sizeof rom_out) == launcher_play,
          "the second run plays");
    check(read_file(card) == saved, "the card with saves is not replaced unasked");
    check(card == h.settings.memcard_path[0], "slot 1 keeps its card");
    check(h.settings.memcard_enabled[1] == 0, "slot 2 stays off through the second run");
    Picture a, b;
    check(picture_ok(second) && a.load(asked) && b.load(kept), "card shots written");
    if (a.px && b.px) {
        // "Full Saves.mcd already exists. Replace it?" above the browser's buttons.
        const int question = amber_pixels(a, 214, 695, 490, 713);
        std::fprintf(stderr, "warning points of the question: %d\n", question);
        check(question > 100, "New asks before the card is replaced");
        check(amber_pixels(b, 214, 695, 490, 713) < 10, "\"Keep it\" takes the question away");
    }
    std::remove(disc.c_str());
    std::remove(card.c_str());
    return failures;
}

int mode_shots(const std::string& out) {
    FullHost h;
    full_host_make(&h, out);
    write_text(h.save_path, std::string(64, '\0'));
    const std::string rom = out + "/full.bin";
    write_text(rom, std::string(4096, 'r'));
    const std::string settings = out + "/full_settings.png";
    const std::string dash = out + "/full_dashboard.png";
    std::remove(settings.c_str());
    std::remove(dash.c_str());
    char rom_out[600] = "";
    const int result = run("size:1100x1400;wait:3;shot:" + dash + ";click:" + settings_button +
                               ";wait:3;shot:" + settings + ";quit",
                           &h, rom, rom_out, sizeof rom_out);
    check(result == launcher_quit, "the script quits");
    check(picture_ok(settings) && picture_ok(dash), "settings and dashboard shots written");
    FullHost c;
    full_host_make(&c, out);
    compact(&c);
    const std::string compact_shot = out + "/full_compact.png";
    run("size:1100x1400;wait:3;click:" + settings_button + ";wait:3;shot:" + compact_shot + ";quit",
        &c, rom, rom_out, sizeof rom_out);
    check(picture_ok(compact_shot), "compact settings shot written");
    return failures;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <mode> <output directory>\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string out = argv[2];
    // The launcher's own files (hotkeys, key files) go to the output folder.
    if (chdir(out.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", out.c_str());
        return 2;
    }
    if (mode == "shots") return mode_shots(out);
    if (mode == "display") return mode_display(out);
    if (mode == "compact") return mode_compact(out);
    if (mode == "saves") return mode_saves(out);
    if (mode == "hotkeys") return mode_hotkeys(out);
    if (mode == "disc") return mode_disc(out);
    if (mode == "firmware") return mode_firmware(out);
    if (mode == "wizard") return mode_wizard(out);
    if (mode == "disc_wizard") return mode_disc_wizard(out);
    if (mode == "wizard_tracks") return mode_wizard_tracks(out);
    if (mode == "firmware_switch") return mode_firmware_switch(out);
    if (mode == "firmware_refused") return mode_firmware_refused(out);
    if (mode == "mods_note") return mode_mods_note(out);
    if (mode == "lobby_gone") return mode_lobby_gone(out);
    if (mode == "memcard_replace") return mode_memcard_replace(out);
    if (mode == "handheld_wizard") return mode_handheld_wizard(out);
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    return 2;
}
