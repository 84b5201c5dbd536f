// The descriptor's further offers in a real window (under Xvfb with Mesa's software
// OpenGL), driven by the automation script, against a fake host that offers them:
//
// Usage: offers_window_test <mode> <output directory>, mode one of
//   assist   settings-block bindings with three assist actions and a credits text: the
//            header's "Assist Tools" and "Credits", the assist page (a key captured into
//            the ASSIST CONTROLS table, the switch ticked), the credits page, the
//            controller page's ASSIST SHORTCUTS; PLAY hands both back
//   fallback an assist offer without settings-block bindings and an empty credits text:
//            the assist page without its table, the credits page's fallback line
//   fmv_optimize, fmv_timing  the FMV confirmations over a model whose request is set;
//            the start button runs the host's job
//   owner    a mod feature that needs an owner file: the "Required owner files" block;
//            PLAY saves the mods with the chosen ROM path; a save that fails keeps the
//            launcher open with the error beside PLAY, and PLAY again plays
//   msu1     an enhancement-audio patch for the verified ROM: the game panel's offer,
//            "Patch ROM" writes the copy beside it and PLAY hands the copy back, which
//            plays again at the next start; a bad patch file says why on the page;
//            "Skip (Play Unpatched)" ends the offer for the next start too
#include "launcher.h"
#include "launcher_mods.h"

#include "launcher_internal.h"
#include "launcher_model.h"
#include "launcher_platform.h"

#include "window_check.h"

#include <SDL.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace window_check_test;

namespace {

const char* title = "Offers Test — Launcher";
// PLAY: 210 x 46, right-aligned in the footer of the 1100 x 880 window.
const std::string play_button = "970,818";
// Found on the screenshots.
const std::string assist_key_slow = "290,418";   // "Slow motion", Keyboard
const std::string assist_checkbox = "64,182";
const std::string fmv_optimize_start = "405,551";
const std::string fmv_timing_start = "418,542";
const std::string mods_button = "1020,47";
const std::string msu1_patch_button = "216,653";
const std::string msu1_skip_button = "216,701";

std::vector<unsigned char> rom_bytes() {
    std::vector<unsigned char> bytes(4096);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

bool exists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

LauncherSettings host_settings() {
    LauncherSettings s{};
    s.window_scale = 3;
    s.volume = 80;
    s.sample_rate = 48000;
    s.input_source[0] = source_kind_keyboard;
    s.input_source[1] = source_kind_device;
    s.pad_type[0] = s.pad_type[1] = 1;
    return s;
}

// This console's descriptor with a verified ROM of the given bytes.
LauncherGameDesc corvane_desc(const std::vector<unsigned char>& rom) {
    LauncherGameDesc d{};
    d.title = "Pelko the Burrower";
    d.region = "NTSC-U (USA)";
    d.players = 2;
    d.system_name = "TAVO CORVANE";
    d.system_id = "corvane";
    d.pad_types_enabled = 1;
    d.pad_types_from_profile = 1;
    d.media_label = "ROM";
    d.expected_crc32 =
        static_cast<std::uint32_t>(crc32(0, rom.data(), static_cast<uInt>(rom.size())));
    d.has_crc32 = 1;
    return d;
}

int run(const std::string& script, LauncherSettings* settings, const LauncherGameDesc* desc,
        const std::string& rom, char* rom_out, std::size_t size) {
    // A loaded machine's X server at times refuses a connection ("SDL_Init failed: x11 not
    // available"): that run is tried again, as it never reached the launcher's pages.
    for (int attempt = 0;; ++attempt) {
        setenv("ZYL_SCRIPT", script.c_str(), 1);
        const int result = run_window(title, settings, desc, "assets", rom.c_str(), rom_out, size);
        if (result != launcher_platform_failure || attempt == 2) return result;
        std::fprintf(stderr, "no window (platform failure): trying again\n");
    }
}

// ---- Assist tools and credits ----------------------------------------------------------

const char* const assist_names[3] = {"Refill health", "Warp to exit", "Slow motion"};

int mode_assist(const std::string& out) {
    const std::string rom = out + "/offers_assist.bin";
    const std::vector<unsigned char> bytes = rom_bytes();
    write_bytes(rom, bytes);
    LauncherGameDesc desc = corvane_desc(bytes);
    LauncherSettings defaults = host_settings();
    defaults.assist_keys[0] = SDL_SCANCODE_F1;
    defaults.assist_pads[0] = 100 + 2 * SDL_CONTROLLER_AXIS_TRIGGERLEFT + 1;
    defaults.assist_keys[1] = SDL_SCANCODE_F2;
    defaults.assist_pads[1] = SDL_CONTROLLER_BUTTON_BACK + 1;
    for (int a = 0; a < 12; ++a) defaults.binding_keys[0][a] = SDL_SCANCODE_A + a;
    desc.settings_bindings = 1;
    desc.assist_binds_offered = 1;
    desc.assist_action_names = assist_names;
    desc.assist_action_count = 3;
    desc.assist_text = "Assist mode refills health and opens shortcuts; the game shows a badge "
                       "while it is on.";
    desc.credits_text = "Pelko the Burrower port: the Corvaneport developers.\nTesting: the "
                        "window test.";
    desc.defaults = &defaults;
    LauncherSettings settings = defaults;
    const std::string dash = out + "/offers_assist_dashboard.png";
    const std::string page = out + "/offers_assist_page.png";
    const std::string listening = out + "/offers_assist_listening.png";
    const std::string after = out + "/offers_assist_after.png";
    const std::string credits = out + "/offers_credits.png";
    const std::string controller = out + "/offers_assist_controller.png";
    const std::string script = "wait:3;shot:" + dash + ";view:assist_tools;wait:3;shot:" + page +
                               ";click:" + assist_key_slow + ";wait:2;shot:" + listening +
                               ";key:F7;wait:2;click:" + assist_checkbox + ";wait:2;shot:" + after +
                               ";view:credits;wait:3;shot:" + credits +
                               ";view:controller;wait:3;shot:" + controller +
                               ";view:dashboard;wait:2;click:" + play_button + ";wait:3";
    char rom_out[600] = "";
    const int result = run(script, &settings, &desc, rom, rom_out, sizeof rom_out);
    check(result == 0, "PLAY returns 0");
    check(settings.assist_enabled == 1, "the switch was ticked");
    check(settings.assist_keys[2] == SDL_SCANCODE_F7, "F7 was captured for \"Slow motion\"");
    check(settings.assist_keys[0] == SDL_SCANCODE_F1, "the other assist keys stay");
    check(settings.binding_keys[0][0] == SDL_SCANCODE_A, "the player bindings stay");
    for (const std::string* p : {&dash, &page, &listening, &after, &credits, &controller})
        check(picture_ok(*p), "assist screenshot written");
    std::remove(rom.c_str());
    return 0;
}

int mode_fallback(const std::string& out) {
    const std::string rom = out + "/offers_fallback.bin";
    const std::vector<unsigned char> bytes = rom_bytes();
    write_bytes(rom, bytes);
    LauncherGameDesc desc = corvane_desc(bytes);
    desc.assist_binds_offered = 1;
    desc.credits_text = "";
    LauncherSettings settings = host_settings();
    const std::string dash = out + "/offers_fallback_dashboard.png";
    const std::string page = out + "/offers_fallback_assist.png";
    const std::string credits = out + "/offers_fallback_credits.png";
    const std::string script = "wait:3;shot:" + dash + ";view:assist_tools;wait:3;shot:" + page +
                               ";view:credits;wait:3;shot:" + credits + ";quit";
    char rom_out[600] = "";
    const int result = run(script, &settings, &desc, rom, rom_out, sizeof rom_out);
    check(result == 1, "quit returns 1");
    check(settings.assist_enabled == 0, "nothing changed");
    for (const std::string* p : {&dash, &page, &credits})
        check(picture_ok(*p), "fallback screenshot written");
    std::remove(rom.c_str());
    return 0;
}

// ---- FMV confirmations -----------------------------------------------------------------

std::atomic<int> fmv_calls;
std::string fmv_input;

int fake_fmv_job(const char* input, char*, std::size_t, char*, std::size_t, LauncherProgressFn,
                 void*) {
    fmv_input = input ? input : "";
    ++fmv_calls;
    return 1;
}

// The popups open from the model's request flag, which only the host's own controls
// raise; the test sets it on a model of its own and runs the UI loop directly.
int mode_fmv(const std::string& out, bool timing) {
    const std::string rom = out + "/offers_fmv.bin";
    const std::vector<unsigned char> bytes = rom_bytes();
    write_bytes(rom, bytes);
    LauncherGameDesc desc = corvane_desc(bytes);
    desc.fmv_optimize_cb = fake_fmv_job;
    desc.fmv_timing_cb = fake_fmv_job;
    LauncherSettings settings = host_settings();
    const std::string name = timing ? "timing" : "optimize";
    const std::string shot = out + "/offers_fmv_" + name + ".png";
    const std::string closed = out + "/offers_fmv_" + name + "_closed.png";
    const std::string script = "wait:3;shot:" + shot +
                               ";click:" + (timing ? fmv_timing_start : fmv_optimize_start) +
                               ";wait:8;shot:" + closed + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    LauncherPlatform platform;
    check(platform_open(&platform, title, 1100, 880), "window opened");
    auto* m = static_cast<LauncherModel*>(std::calloc(1, sizeof(LauncherModel)));
    model_init(m, &settings, &desc, rom.c_str());
    (timing ? m->fmv_timing_request : m->fmv_optimize_request) = 1;
    LauncherTheme theme;
    theme_for_system(&theme, desc.system_id);
    backend_run(&platform, m, &theme);
    platform_close(&platform);
    for (int i = 0; i < 200 && fmv_calls == 0; ++i) SDL_Delay(10);
    check(fmv_calls == 1, "the start button ran the host's job once");
    check(fmv_input == rom, "the job got the chosen ROM");
    check(!m->fmv_optimize_request && !m->fmv_timing_request, "the request is clear");
    check(picture_ok(shot) && picture_ok(closed), "FMV screenshots written");
    // The job thread may still be finishing; the model outlives it (the job keeps no
    // pointer to it).
    std::free(m);
    std::remove(rom.c_str());
    return 0;
}

// ---- Owner files -----------------------------------------------------------------------

std::string saved_rom;
int save_calls;

int owner_feature_count(void*) {
    return 1;
}
int owner_feature_info(void*, int i, ModFeatureInfo* out) {
    if (i != 0) return 0;
    std::snprintf(out->id, sizeof out->id, "%s", "hd-music");
    std::snprintf(out->package_id, sizeof out->package_id, "%s", "music-pack");
    std::snprintf(out->version, sizeof out->version, "%s", "1.2");
    std::snprintf(out->package_title, sizeof out->package_title, "%s", "Music Pack");
    std::snprintf(out->feature_title, sizeof out->feature_title, "%s", "HD music");
    std::snprintf(out->group, sizeof out->group, "%s", "Audio");
    std::snprintf(out->description, sizeof out->description, "%s",
                  "Replaces the FM soundtrack with recordings made from your own disc.");
    out->enabled = 1;
    return 1;
}
int owner_option_info(void*, const char*, const char*, int, ModOptionInfo*) {
    return 0;
}
int owner_set_feature(void*, const char*, const char*, int) {
    return 1;
}
int owner_set_option(void*, const char*, const char*, const ModOptionInfo*, const char*) {
    return 1;
}
int owner_file_count(void*, const char* package_id, const ModFeatureInfo* f) {
    return std::strcmp(package_id, "music-pack") == 0 && std::strcmp(f->id, "hd-music") == 0 ? 2
                                                                                             : 0;
}
int owner_file_info(void*, const char*, const ModFeatureInfo*, int i, ModOwnerFileInfo* out) {
    if (i < 0 || i > 1) return 0;
    std::snprintf(out->id, sizeof out->id, "%s", i == 0 ? "track01" : "track02");
    std::snprintf(out->label, sizeof out->label, "%s", i == 0 ? "Soundtrack disc" : "Bonus disc");
    std::snprintf(out->patterns, sizeof out->patterns, "%s", "*.bin,*.cue");
    if (i == 0) {
        std::snprintf(out->description, sizeof out->description, "%s",
                      "The first track of your soundtrack disc image.");
        std::snprintf(out->path, sizeof out->path, "%s", "/home/player/discs/soundtrack.bin");
        std::snprintf(out->status, sizeof out->status, "%s", "Verified (CRC matches)");
        out->verified = 1;
    }
    return 1;
}
int owner_set_file(void*, const char*, const ModFeatureInfo*, const ModOwnerFileInfo*,
                   const char*) {
    return 1;
}
int save_result = 1;
int owner_save(void*, const char* rom_path) {
    ++save_calls;
    saved_rom = rom_path ? rom_path : "";
    return save_result;
}
const char* owner_last_error(void*) {
    return save_result ? "" : "Unable to save widescreen settings.ini";
}

int mode_owner(const std::string& out) {
    const std::string rom = out + "/offers_owner.bin";
    const std::vector<unsigned char> bytes = rom_bytes();
    write_bytes(rom, bytes);
    ModProvider p{};
    p.feature_count = owner_feature_count;
    p.feature_info = owner_feature_info;
    p.option_info = owner_option_info;
    p.set_feature_enabled = owner_set_feature;
    p.set_option = owner_set_option;
    p.owner_file_count = owner_file_count;
    p.owner_file_info = owner_file_info;
    p.set_owner_file = owner_set_file;
    p.save = owner_save;
    LauncherGameDesc desc = corvane_desc(bytes);
    desc.mod_provider = &p;
    LauncherSettings settings = host_settings();
    const std::string shot = out + "/offers_owner_files.png";
    const std::string script = "wait:3;click:" + mods_button + ";wait:3;shot:" + shot +
                               ";view:dashboard;wait:2;click:" + play_button + ";wait:3";
    char rom_out[600] = "";
    const int result = run(script, &settings, &desc, rom, rom_out, sizeof rom_out);
    check(result == 0, "PLAY returns 0");
    check(save_calls == 1 && saved_rom == rom, "PLAY saved the mods with the chosen ROM path");
    check(picture_ok(shot), "owner-files screenshot written");

    // A save that fails: the first PLAY stays with the provider's error beside it; PLAY
    // again plays.
    save_result = 0;
    save_calls = 0;
    p.last_error = owner_last_error;
    const std::string failed = out + "/offers_mods_save_failed.png";
    const std::string again = "wait:3;click:" + play_button + ";wait:3;shot:" + failed +
                              ";click:" + play_button + ";wait:3";
    check(run(again, &settings, &desc, rom, rom_out, sizeof rom_out) == 0 && save_calls == 2,
          "a failed save keeps the launcher open until PLAY again");
    check(picture_ok(failed), "failed-save screenshot written");
    save_result = 1;
    std::remove(rom.c_str());
    return 0;
}

// ---- Enhancement-audio patch -----------------------------------------------------------

int mode_msu1(const std::string& out) {
    const std::string rom = out + "/offers_msu1.bin";
    const std::string patch = out + "/offers_msu1.ips";
    const std::string bad_patch = out + "/offers_msu1_bad.ips";
    const std::string copy = out + "/offers_msu1.msu1.bin";
    const std::vector<unsigned char> bytes = rom_bytes();
    write_bytes(rom, bytes);
    // One record: offset 0x10, three bytes.
    write_bytes(patch,
                {'P', 'A', 'T', 'C', 'H', 0, 0, 0x10, 0, 3, 0xAA, 0xBB, 0xCC, 'E', 'O', 'F'});
    // Cut inside its record.
    write_bytes(bad_patch, {'P', 'A', 'T', 'C', 'H', 0, 0, 0x10, 0, 9, 0xAA});
    std::remove(copy.c_str());
    LauncherGameDesc desc = corvane_desc(bytes);
    desc.msu1_enabled = 1;
    desc.ips_patch_path = patch.c_str();

    // The game panel lays the box art out for the offer from the offer's height at the
    // frame before: the clicks wait for it to settle.
    const std::string settle = "wait:8;";
    // First start: "Patch ROM" writes the copy and chooses it; PLAY plays it.
    LauncherSettings settings = host_settings();
    const std::string offer = out + "/offers_msu1_offer.png";
    const std::string patched = out + "/offers_msu1_patched.png";
    std::string script = settle + "shot:" + offer + ";click:" + msu1_patch_button +
                         ";wait:3;shot:" + patched + ";click:" + play_button + ";wait:3";
    char rom_out[600] = "";
    int result = run(script, &settings, &desc, rom, rom_out, sizeof rom_out);
    check(result == 0, "PLAY plays the patched copy");
    check(rom_out == copy, "PLAY hands the copy back");
    check(exists(copy), "\"Patch ROM\" wrote the copy beside the ROM");
    std::vector<unsigned char> want = bytes;
    want[0x10] = 0xAA;
    want[0x11] = 0xBB;
    want[0x12] = 0xCC;
    check(read_file(copy) == std::string(want.begin(), want.end()), "the copy is patched");
    check(read_file(rom) == std::string(bytes.begin(), bytes.end()), "the ROM is unchanged");

    // The next start, from the settings block and the copy the first one left: the copy
    // is still the verified patched copy and plays.
    const std::string again = out + "/offers_msu1_next_start.png";
    script = settle + "shot:" + again + ";click:" + play_button + ";wait:3";
    rom_out[0] = '\0';
    result = run(script, &settings, &desc, copy, rom_out, sizeof rom_out);
    check(result == 0 && rom_out == copy, "the copy plays at the next start");

    // A bad patch file: the offer stays and says why.
    std::remove(copy.c_str());
    LauncherSettings fresh = host_settings();
    desc.ips_patch_path = bad_patch.c_str();
    const std::string failed = out + "/offers_msu1_bad_patch.png";
    script = settle + "click:" + msu1_patch_button + ";wait:3;shot:" + failed + ";wait:1";
    result = run(script, &fresh, &desc, rom, rom_out, sizeof rom_out);
    check(result == 1, "the run with the bad patch ends without play");
    check(!exists(copy), "a bad patch writes no copy");

    // "Skip (Play Unpatched)", then PLAY: at the next start the offer is gone (none of the
    // warning colour of the offer's block in the game panel) and the ROM plays as it is.
    desc.ips_patch_path = patch.c_str();
    fresh = host_settings();
    script = settle + "click:" + msu1_skip_button + ";wait:2;click:" + play_button + ";wait:3";
    result = run(script, &fresh, &desc, rom, rom_out, sizeof rom_out);
    check(result == 0 && rom_out == rom, "PLAY after the skip plays the ROM");
    const std::string skipped = out + "/offers_msu1_skipped_next_start.png";
    script = settle + "shot:" + skipped + ";click:" + play_button + ";wait:3";
    result = run(script, &fresh, &desc, rom, rom_out, sizeof rom_out);
    check(result == 0 && rom_out == rom, "the ROM plays at the next start");
    Picture with_offer, without;
    if (with_offer.load(offer) && without.load(skipped)) {
        const int shown = warning_points(with_offer, 30, 400, 420, 760);
        const int after_skip = warning_points(without, 30, 400, 420, 760);
        std::fprintf(stderr, "offer's warning points %d, after the skip %d\n", shown, after_skip);
        check(shown > 300 && after_skip < 20, "the skipped offer does not come back");
    }
    check(!exists(copy), "no copy written after the skip");
    check(picture_ok(offer) && picture_ok(patched) && picture_ok(again) && picture_ok(failed) &&
              picture_ok(skipped),
          "patch screenshots written");
    std::remove(rom.c_str());
    std::remove(patch.c_str());
    std::remove(bad_patch.c_str());
    std::remove(copy.c_str());
    return 0;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s assist|fallback|fmv_optimize|fmv_timing|owner|msu1 <output "
                     "directory>\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const std::string out = argv[2];
    if (mode == "assist")
        mode_assist(out);
    else if (mode == "fallback")
        mode_fallback(out);
    else if (mode == "fmv_optimize")
        mode_fmv(out, false);
    else if (mode == "fmv_timing")
        mode_fmv(out, true);
    else if (mode == "owner")
        mode_owner(out);
    else if (mode == "msu1")
        mode_msu1(out);
    else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::printf("offers window test %s: %s\n", mode.c_str(), failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
