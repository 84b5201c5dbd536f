// full_host.h — a test host that offers everything a launcher descriptor can offer: every
// display, audio and localisation row, every name list, the identity digests, the text
// setting, the battery save, the HOTKEYS panel's profile and the enhancement-audio
// offer. Tests draw and drive the launcher's pages over it; this program's own host
// offers almost none of it.
//
// full_host_make fills the records for files in `dir` (the text setting "code.txt" and
// the battery save "full.srm" live there, and the hotkeys file "hotkeys.ini"; none is
// created). The lists are static; the
// descriptor points into its FullHost, which therefore stays where it was made.
//
// The families this program leaves dormant (setup jobs, firmware, netplay, memory cards)
// are offered by the full_host_offer_* and full_host_firmware_rebuild calls below. Their
// callbacks carry no context of their own, so what they answer and what they were told is
// one record for the program, full_host_answers (reset by full_host_make); a test changes
// an answer between frames or between runs. A FullHostRun plays one run of the launcher
// without a window; the next run starts from the settings block the last one handed back
// and from the files it left.
#pragma once

#include "launcher.h"

#include <cstdint>
#include <string>
#include <vector>

struct LauncherModel;
struct LauncherTheme;

namespace full_host_test {

struct FullHost {
    FullHost() = default;
    FullHost(const FullHost&) = delete;
    FullHost& operator=(const FullHost&) = delete;
    LauncherSettings settings;
    LauncherSettings defaults;
    LauncherGameDesc desc;
    std::string text_setting_path;
    std::string save_path;
    std::string hotkeys_path;
    std::string dir;
};

// The name lists the full host hands over.
inline constexpr int full_host_renderer_count = 3;
inline constexpr int full_host_screen_layout_count = 3;
inline constexpr int full_host_view_mode_count = 3;
inline constexpr int full_host_language_count = 3;
inline constexpr int full_host_audio_device_count = 2;
extern const char* const full_host_renderers[full_host_renderer_count];
extern const char* const full_host_screen_layouts[full_host_screen_layout_count];
extern const char* const full_host_view_modes[full_host_view_mode_count];
extern const char* const full_host_languages[full_host_language_count];
extern const char* const full_host_audio_devices[full_host_audio_device_count];

// The Super Quenta profile (whose settings page lists HOTKEYS) with every offer on.
void full_host_make(FullHost* h, const std::string& dir);

// The full host's ROM: its digests are not this file's, so PLAY needs them cleared.
void full_host_playable(FullHost* h);

// The disc family instead: the Orrivox profile, the disc identity callback below and a
// netplay interface with no slots (netplay is available, so the checklist shows its
// track row).
void full_host_offer_disc(FullHost* h);

// The identity full_host_offer_disc reports for any image: verified, with the track note
// of a disc whose layout does not match.
inline constexpr const char* full_host_disc_serial = "SCUS-00042";
inline constexpr const char* full_host_disc_region = "NTSC-U";
inline constexpr int full_host_disc_tracks = 2;
inline constexpr const char* full_host_disc_note =
    "This dump has 2 tracks; netplay needs the 3-track release.";
// The host's build group: the setup wizard and its jobs (a prepare callback that copies
// the path and succeeds).
void full_host_build_group(FullHost* h);
// Games that need firmware, with the chosen image a retail one that this build lacks: the
// host's check calls every non-empty path unusable until a rebuild adds it (the free
// firmware, the empty path, is usable). Adds the build group.
inline constexpr const char* full_host_retail_bios = "/bios/retail.bin";
inline constexpr const char* full_host_not_bios = "Not a BIOS image.";
void full_host_firmware_rebuild(FullHost* h);

// The answers of the dormant families' callbacks, and what they were told.
struct FullHostAnswers {
    // Setup jobs: every job callback (prepare, rebuild, the two FMV jobs) answers `job_ok`
    // with `job_message`, and on success its input as its output.
    int job_ok = 1;
    std::string job_message;
    int job_calls = 0;
    // Firmware: the images that a successful job has built into the game: the firmware the
    // host was told last (paths_changed_cb) when the job started. The check calls them usable.
    std::string told_bios;
    std::vector<std::string> built_bios;
    // Firmware files the check calls usable without a build (besides the free one), and
    // files it refuses outright (neither usable nor added by a build), saying
    // full_host_not_bios.
    std::vector<std::string> usable_bios;
    std::vector<std::string> refused_bios;
    // Netplay: the lobbies listed (a test removes one: the lobby goes away), the default
    // lobby server, the address set_lobby_url was last given and the joins made
    // ("identity|password").
    std::vector<LobbyInfo> lobbies;
    // When above 0: the lobbies go away at the host's poll that brings it to 0 (the server
    // says they closed), as in a window run, where the test cannot step in.
    int lobbies_gone_after_polls = 0;
    std::string default_url = "wss://lobby.full-host.example";
    std::string url;
    int join_result = 0;
    std::vector<std::string> joins;
    // Memory cards: the cards the host reads, with the blocks in use (bit i: block i + 1).
    std::vector<std::pair<std::string, std::uint16_t>> cards;
};
extern FullHostAnswers full_host_answers;

// The two FMV jobs without the build group (build_ops_present 0): a host that offers
// only them.
void full_host_offer_fmv_jobs(FullHost* h);
// The disc family with netplay that works: a disc whose identity netplay accepts and an
// interface that lists full_host_answers.lobbies, joins and keeps the lobby server address.
void full_host_offer_netplay(FullHost* h);
// The disc family's memory cards: the Orrivox profile, whose SAVES panel holds the two
// cards, and a query that reads full_host_answers.cards.
void full_host_offer_memcards(FullHost* h);
// A desktop file dialog that answers `answer` to every question: a zenity script in
// dir/full_dialog_bin, put first on PATH. Returns PATH as it was.
std::string full_host_dialog_answers(const std::string& dir, const std::string& answer);
// A lobby as the host lists it.
LobbyInfo full_host_lobby(const char* id, const char* name, int locked);

// One run of the launcher without a window: model_init and the bindings as run_window
// does them, over the host's settings block and descriptor, then frames of the whole
// launcher (pages, popups, the job poll) on a headless UI context 1100 x 880.
struct FullHostRun {
    FullHost* host = nullptr;
    LauncherModel* m = nullptr;
    LauncherTheme* theme = nullptr;
};
void full_host_run_open(FullHostRun* r, FullHost* h, const std::string& rom);
void full_host_run_frames(FullHostRun* r, int frames = 1);
// One frame, and the texts it drew (labels, lines, button texts) in drawing order: the
// launcher's window up to the first popup drawn, and that popup.
std::string full_host_run_text(FullHostRun* r);
// Frames until `done` holds, a millisecond apart so that a job thread can end; false when
// it did not hold within `max_frames`.
bool full_host_run_until(FullHostRun* r, bool (*done)(const LauncherModel*), int max_frames = 2000);
// A left click at (x, y): the pointer arrives, the button goes down, then up.
void full_host_run_click(FullHostRun* r, float x, float y);
// The end of the run as run_window ends it: on play (and on a relaunch) the model's
// settings go back into the host's block; a quit hands nothing back. Returns the model's
// result (LoopResult) and frees the run.
int full_host_run_close(FullHostRun* r);

}   // namespace full_host_test
