// The full test host: every offer of the launcher's descriptor set.
#include "full_host.h"

#include "headless_ui.h"
#include "imgui_compat.h"
#include "launcher_internal.h"
#include "launcher_model.h"
#include "launcher_netplay.h"

#include <imgui.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace full_host_test {

// Builds a launcher descriptor with fixed, known contents and drives the launcher from it without
// a window. full_host_make comes first, since it resets the descriptor, the settings and the
// shared answers; the offer functions then add to or replace parts of it, and full_host_run_open
// starts a run on the result. The callbacks placed in the descriptor read what they should reply
// from full_host_answers and record there what they were told, so a test steers and inspects them
// through that one object. full_host_run_close ends the run and frees what it allocated.
const char* const full_host_renderers[full_host_renderer_count] = {"Software", "OpenGL 3.3",
                                                                   "Vulkan"};
const char* const full_host_screen_layouts[full_host_screen_layout_count] = {
    "Side by side", "Stacked", "Single screen"};
const char* const full_host_view_modes[full_host_view_mode_count] = {"Original", "Wide 16:9",
                                                                     "Ultrawide 21:9"};
const char* const full_host_languages[full_host_language_count] = {"English", "Deutsch",
                                                                   "Français"};
const char* const full_host_audio_devices[full_host_audio_device_count] = {"Speakers",
                                                                           "Headphones"};

// One object for the whole process, because several callbacks have no context pointer through
// which a test could pass its own.
FullHostAnswers full_host_answers;

namespace {

// Three of the 32 bytes are given; the language fills the rest with zero.
const std::uint8_t sha256_digest[1][32] = {{0x01, 0x02, 0x03}};
const char* const sha1_digests[1] = {"da39a3ee5e6b4b0d3255bfef95601890afd80709"};

int disc_identity(const char*, DiscIdentity* out) {
    std::snprintf(out->serial, sizeof out->serial, "%s", full_host_disc_serial);
    std::snprintf(out->region, sizeof out->region, "%s", full_host_disc_region);
    out->iso_ok = 1;
    out->verdict = disc_verdict_verified;
    out->track_count = full_host_disc_tracks;
    // The disc is verified although its tracks are not, and the note goes with that;
    // netplay_disc_identity overrides both fields.
    out->tracks_ok = 0;
    std::snprintf(out->note, sizeof out->note, "%s", full_host_disc_note);
    return 1;
}

// Every slot null: netplay counts as available and does nothing.
NetplayHostApi netplay_api{};

// Every job callback: the answer the test set; on success the input is the output, and the
// firmware the host was told of is now built into the game.
int job_answer(const char* input, char* output, std::size_t size, char* message,
               std::size_t message_size, LauncherProgressFn, void*) {
    FullHostAnswers& a = full_host_answers;
    // Counted before the outcome is known, so failed jobs are included. The message is also
    // written either way, while output stays untouched on failure.
    ++a.job_calls;
    std::snprintf(message, message_size, "%s", a.job_message.c_str());
    if (!a.job_ok) return 0;
    std::snprintf(output, size, "%s", input);
    // Links the callbacks: paths_told stores an image's path, a successful job moves it into
    // built_bios, and verify_built then calls it usable. Repeated entries do no harm, since listed
    // asks only whether a path is present.
    if (!a.told_bios.empty()) a.built_bios.push_back(a.told_bios);
    return 1;
}

void paths_told(void*, const char*, const char* bios) {
    // The last call wins, and an empty path makes the next job add nothing to built_bios. The
    // pointer must not be null, because a std::string cannot be assigned from one.
    full_host_answers.told_bios = bios;
}

bool listed(const std::vector<std::string>& list, const char* path) {
    // Compares the text exactly, so two spellings of the same path are different entries.
    return std::find(list.begin(), list.end(), path) != list.end();
}

// The free firmware (the empty path), the images a job has built and the ones the test
// calls usable are usable; the refused ones are no firmware at all; any other image is a
// retail one this build lacks.
int verify_built(const char* path, BiosCheck* out) {
    const FullHostAnswers& a = full_host_answers;
    // Checked first, so a refused image stays refused even if it is also listed as built or
    // usable.
    if (listed(a.refused_bios, path)) {
        *out = BiosCheck{};
        std::snprintf(out->text, sizeof out->text, "%s", full_host_not_bios);
        return 1;
    }
    // An unlisted "/x/b.bin" gives usable 0 and needs_build 1; once a job has built it, the same
    // call gives 1 and 0. The empty path is usable from the start.
    const bool usable = !path[0] || listed(a.built_bios, path) || listed(a.usable_bios, path);
    out->usable = usable ? 1 : 0;
    out->needs_build = usable ? 0 : 1;
    return 1;
}

// ---- Netplay that works --------------------------------------------------------------------

int netplay_disc_identity(const char* path, DiscIdentity* out) {
    // Runs first because it fills the whole answer; the lines below then change the track result,
    // clear the note and add the digest.
    disc_identity(path, out);
    out->tracks_ok = 1;
    out->note[0] = '\0';
    std::snprintf(out->digest, sizeof out->digest, "%s", "0123456789abcdef");
    return 1;
}

const char* np_lobby_url(void*) {
    // Returns the default and not the address stored by np_set_lobby_url, so a test can tell the
    // two apart. The pointer is good only until default_url changes.
    return full_host_answers.default_url.c_str();
}
void np_set_lobby_url(void*, const char* url) {
    full_host_answers.url = url;
}
const char* np_player_name(void*) {
    return "Full Host Player";
}
void np_poll(void*) {
    FullHostAnswers& a = full_host_answers;
    // With 3, the third poll clears the list. The count then rests at 0, which the first test
    // skips, so lobbies added later stay; starting at 0 means they do not vanish at all.
    if (a.lobbies_gone_after_polls > 0 && --a.lobbies_gone_after_polls == 0) a.lobbies.clear();
}
int np_lobby_count(void*) {
    return static_cast<int>(full_host_answers.lobbies.size());
}
int np_lobby_info(void*, int index, LobbyInfo* out) {
    const std::vector<LobbyInfo>& list = full_host_answers.lobbies;
    // An index outside the list, negative ones included, returns 0 and leaves out untouched.
    if (index < 0 || index >= static_cast<int>(list.size())) return 0;
    *out = list[static_cast<std::size_t>(index)];
    return 1;
}
int np_join(void*, const char* id, const char* password, const char*) {
    // Noted before the result is given, so refused joins are recorded too. Id "L1" with password
    // "pw" becomes "L1|pw", and with an empty password "L1|".
    full_host_answers.joins.push_back(std::string(id) + "|" + password);
    return full_host_answers.join_result;
}
int np_local_address(void*, char* out, int size) {
    std::snprintf(out, static_cast<std::size_t>(size), "%s", "192.168.1.20");
    return 1;
}

NetplayHostApi working_netplay() {
    // Starts with every slot null, so callbacks not assigned below remain absent.
    NetplayHostApi api{};
    api.lobby_url = np_lobby_url;
    api.set_lobby_url = np_set_lobby_url;
    api.default_player_name = np_player_name;
    api.poll = np_poll;
    api.lobby_count = np_lobby_count;
    api.lobby_info = np_lobby_info;
    api.join_lobby = np_join;
    api.local_address = np_local_address;
    return api;
}
NetplayHostApi netplay_working_api = working_netplay();

// ---- Memory cards ----------------------------------------------------------------------------

int memcard_answer(const char* path, MemcardInfo* out) {
    for (const auto& [card, blocks] : full_host_answers.cards) {
        if (card != path) continue;
        out->formatted = 1;
        // Bit i stands for block i: blocks = 5 marks blocks 0 and 2 as used and writes 0 to the
        // other thirteen.
        for (int i = 0; i < 15; ++i) out->block_used[i] = (blocks >> i) & 1;
        return 1;
    }
    return 0;
}

}   // namespace

void full_host_make(FullHost* h, const std::string& dir) {
    // Drops answers and records left by an earlier test, which would otherwise carry over in the
    // shared object.
    full_host_answers = FullHostAnswers{};
    h->dir = dir;
    h->text_setting_path = dir + "/code.txt";
    h->save_path = dir + "/full.srm";
    h->hotkeys_path = dir + "/hotkeys.ini";
    LauncherSettings& s = h->settings;
    s = LauncherSettings{};
    s.window_scale = 2;
    s.sample_rate = 48000;
    s.volume = 80;
    s.input_source[0] = source_kind_keyboard;
    s.input_source[1] = source_kind_device;
    s.window_width = 1280;
    s.renderer = 1;
    s.supersampling = 1;
    // A copy taken now, so settings a test changes afterwards still differ from the defaults.
    h->defaults = s;

    LauncherGameDesc& d = h->desc;
    d = LauncherGameDesc{};
    d.title = "Full Host";
    d.region = "World";
    d.sha256_digests = sha256_digest;
    d.sha256_count = 1;
    d.sha1_hex = sha1_digests;
    d.sha1_count = 1;
    d.widescreen_offered = 1;
    d.players = 8;
    d.msu1_enabled = 1;
    d.msu1_text = "Orchestral music for this game.";
    d.ips_patch_path = "patch.ips";
    // The descriptor points into h here, as it does for the hotkeys path, the text setting path
    // and the defaults. The FullHost must therefore stay at its address and keep these strings
    // unchanged while the descriptor is in use.
    d.save_file_path = h->save_path.c_str();
    d.system_name = "SUPER QUENTA";
    d.system_id = "skvs";
    d.hotkeys_path = h->hotkeys_path.c_str();
    d.pad_types_enabled = 1;
    d.view_mode_mask = 7;
    d.window_size_mode = 1;
    d.renderer_offered = 1;
    d.supersampling_offered = 1;
    d.antialiasing_offered = 1;
    d.texture_filter_offered = 1;
    d.screen_model_offered = 1;
    d.frame_interp_offered = 1;
    d.hq_audio_offered = 1;
    d.skip_fmv_offered = 1;
    d.media_label = "ROM";
    d.language_names = full_host_languages;
    d.language_count = full_host_language_count;
    d.view_mode_names = full_host_view_modes;
    d.view_mode_count = full_host_view_mode_count;
    d.view_modes_experimental = 1;
    d.audio_device_names = full_host_audio_devices;
    d.audio_device_count = full_host_audio_device_count;
    d.renderer_names = full_host_renderers;
    d.renderer_count = full_host_renderer_count;
    d.mouse_offered = 1;
    d.integer_scaling_offered = 1;
    d.hd_pack_offered = 1;
    d.text_setting_path = h->text_setting_path.c_str();
    d.text_setting_label = "Unlock code";
    d.light_gun_offered = 1;
    d.solar_offered = 1;
    d.adaptive_view_offered = 1;
    d.motion_offered = 1;
    d.sharp_filter_offered = 1;
    d.affine_offered = 1;
    d.screen_layout_names = full_host_screen_layouts;
    d.screen_layout_count = full_host_screen_layout_count;
    d.perspective_offered = 1;
    d.view_mode_label = "Aspect";
    d.view_mode_tooltip = "How the picture fills the window.";
    d.defaults = &h->defaults;
}

void full_host_playable(FullHost* h) {
    // Pointers and counts are cleared together, so no count is left standing over a null list.
    h->desc.sha256_digests = nullptr;
    h->desc.sha256_count = 0;
    h->desc.sha1_hex = nullptr;
    h->desc.sha1_count = 0;
}

void full_host_offer_disc(FullHost* h) {
    LauncherGameDesc& d = h->desc;
    d.system_name = "ORRIVOX";
    d.system_id = "orx";
    d.media_label = "Disc";
    d.disc_identity_cb = disc_identity;
    d.netplay_enabled = 1;
    d.netplay_api = &netplay_api;
}

void full_host_build_group(FullHost* h) {
    h->desc.build_ops_present = 1;
    h->desc.prepare_progress_cb = job_answer;
    h->desc.paths_changed_cb = paths_told;
}

void full_host_firmware_rebuild(FullHost* h) {
    full_host_build_group(h);
    h->desc.uses_bios = 1;
    h->desc.bios_verify_cb = verify_built;
    // Only the current settings get this path, not the defaults. Right after full_host_make it is
    // in none of the lists, so verify_built reports that it needs a build until a job succeeds.
    std::snprintf(h->settings.bios_path, sizeof h->settings.bios_path, "%s", full_host_retail_bios);
}

void full_host_offer_fmv_jobs(FullHost* h) {
    // Both jobs share job_answer with the prepare job, so job_calls adds them all up and one
    // job_ok decides for each.
    h->desc.fmv_optimize_cb = job_answer;
    h->desc.fmv_timing_cb = job_answer;
}

void full_host_offer_netplay(FullHost* h) {
    // Has to come before the two assignments, because it sets the same fields to the plain
    // identity and the empty netplay table.
    full_host_offer_disc(h);
    h->desc.disc_identity_cb = netplay_disc_identity;
    h->desc.netplay_api = &netplay_working_api;
}

void full_host_offer_memcards(FullHost* h) {
    full_host_offer_disc(h);
    // Takes back the netplay that full_host_offer_disc has just switched on, leaving the disc
    // parts.
    h->desc.netplay_enabled = 0;
    h->desc.netplay_api = nullptr;
    h->desc.memcard_query_cb = memcard_answer;
}

std::string full_host_dialog_answers(const std::string& dir, const std::string& answer) {
    const std::string bin = dir + "/full_dialog_bin";
    mkdir(bin.c_str(), 0755);
    const std::string zenity = bin + "/zenity";
    if (FILE* f = std::fopen(zenity.c_str(), "wb")) {
        // The doubled percent and backslash survive into the script as printf '%s\n', which the
        // shell expands. The answer sits in single quotes there, so it must not contain one
        // itself.
        std::fprintf(f, "#!/bin/sh\nprintf '%%s\\n' '%s'\n", answer.c_str());
        std::fclose(f);
    }
    // fopen creates the file without execute permission, and the script could not be started
    // without it.
    chmod(zenity.c_str(), 0755);
    const char* env = std::getenv("PATH");
    // Copied into a string before setenv, which may invalidate the pointer from getenv. The caller
    // needs this value to restore PATH; after a second call it would already contain the folder
    // added by the first.
    const std::string before = env ? env : "/bin:/usr/bin";
    setenv("PATH", (bin + ":" + before).c_str(), 1);
    return before;
}

LobbyInfo full_host_lobby(const char* id, const char* name, int locked) {
    LobbyInfo info{};
    std::snprintf(info.lobby_id, sizeof info.lobby_id, "%s", id);
    std::snprintf(info.name, sizeof info.name, "%s", name);
    std::snprintf(info.game, sizeof info.game, "%s", "Full Host");
    info.players = 1;
    info.capacity = 2;
    info.locked = locked;
    info.latency_ms = 20;
    return info;
}

// ---- Runs without a window ------------------------------------------------------------------

void full_host_run_open(FullHostRun* r, FullHost* h, const std::string& rom) {
    r->host = h;
    r->m = new LauncherModel{};
    r->theme = new LauncherTheme{};
    model_init(r->m, &h->settings, &h->desc, rom.empty() ? nullptr : rom.c_str());
    // Follows model_init because the hotkeys path is read from the model, which is blank until
    // then.
    bindings_load(r->m, r->m->hotkeys_path, h->desc.bindings_path);
    theme_for_system(r->theme, h->desc.system_id);
    headless_ui_test::headless_context(1100, 880);
}

namespace {

// One frame of the whole launcher; with `text`, what it drew as text goes there. The UI
// library's log ends (and hands its text to the clipboard) where the first window that is
// not a child ends: the drawn popup that comes first, or else the launcher's window.
void run_frame(FullHostRun* r, std::string* text) {
    // These two calls come before NewFrame, which is where the UI library takes in the input state
    // for the frame.
    ui_compat_new_frame(false);
    ui_compat_nav_keys();
    ImGui::NewFrame();
    headless_ui_test::HeadlessLog log;
    if (text) headless_ui_test::headless_log_begin(&log);
    launcher_draw_frame(r->m, r->theme, 1100, 880);
    if (text) {
        headless_ui_test::headless_log_end(&log);
        *text = std::move(log.text);
    }
    ImGui::Render();
}

}   // namespace

void full_host_run_frames(FullHostRun* r, int frames) {
    for (int i = 0; i < frames; ++i) run_frame(r, nullptr);
}

std::string full_host_run_text(FullHostRun* r) {
    std::string text;
    // Reading the text draws a real frame, so the launcher's state moves on by one as well.
    run_frame(r, &text);
    return text;
}

bool full_host_run_until(FullHostRun* r, bool (*done)(const LauncherModel*), int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        // Asked before drawing, so a condition that already holds costs no frame; the check after
        // the loop covers the last frame drawn.
        if (done(r->m)) return true;
        full_host_run_frames(r, 1);
        // Gives work outside this thread time to advance: 500 frames wait at least half a second
        // in total.
        usleep(1000);
    }
    return done(r->m);
}

void full_host_run_click(FullHostRun* r, float x, float y) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    // The pointer rests on the spot before the press, since the UI library decides what is hovered
    // from windows laid out in the frame before. Press and release fall in separate frames because
    // a normal button fires on release.
    full_host_run_frames(r, 2);
    io.MouseDown[0] = true;
    full_host_run_frames(r, 1);
    io.MouseDown[0] = false;
    full_host_run_frames(r, 2);
}

int full_host_run_close(FullHostRun* r) {
    // Read now, since the model is deleted below and the value is still returned.
    const int result = r->m->result;
    // Only play and relaunch run the finishing step with the host's settings; other results skip
    // it.
    if (result == loop_play || result == loop_relaunch)
        run_window_finish(static_cast<LoopResult>(result), r->m, &r->host->settings, nullptr,
                          nullptr, 0);
    ImGui::DestroyContext();
    // The run owns the model and theme made in full_host_run_open, but not the host. Resetting r
    // afterwards leaves no pointers to freed memory.
    delete r->m;
    delete r->theme;
    *r = FullHostRun{};
    return result;
}

}   // namespace full_host_test
