// launcher_extras.h — setup jobs, firmware, disc identity, the first-run setup wizard and
// the enhancement-audio patched ROM writer (internal).
//
// Setup jobs: one host operation at a time (disc prepare, rebuild, toolchain install, the
//   two FMV jobs) runs on a detached background thread through the host's callback. The
//   job record setup_job is shared with the UI thread under setup_job_lock: the thread
//   writes the results, then `done` under the lock; job_poll (UI thread, once a frame)
//   takes the progress and, after `done`, the results, and acts on them.
// Path memo files: "rom.cfg", "disc.cfg" and "bios.cfg", written for the host's tools
//   into the current directory, the executable's and the last build's; never read here.
// Firmware: the chosen image lives in the settings block's bios_path; the host's verify
//   callback judges it. A retail image the build lacks waits as pending until a rebuild
//   commits it; a failed build restores the previous path.
// Disc identity: the host's callback, the profile's hook, else a fixed fallback.
// Setup wizard: the modal "First-run setup" over the toolchain page and the firmware and
//   game page, and the job modal "Setup progress" while a job runs and after one failed,
//   until the failure is closed. A started job is polled to its end whether or not the
//   host offers the build group (a host may offer the FMV jobs alone).
// Patched ROM writer: model_msu1_patch writes "<stem>.msu1<ext>" beside the chosen ROM.
// Everything here needs the host's callbacks; a host that gives none starts nothing.
#pragma once

#include "launcher_family.h"
#include "launcher_internal.h"
#include "platform.h"

#include <cstddef>
#include <cstdint>

struct SetupJob {
    LauncherModel* model;   // cleared by the poll when it takes the result
    char input_path[512];
    char output_path[512];   // host: the prepared image or built program; "ok" for the toolchain
    char message[256];       // host: failure or result text
    char progress_text[256];
    char toolchain_zip[512];
    float progress;   // -1: not reported
    SetupJobKind kind;
    ToolchainMode mode;   // toolchain jobs only
    std::int32_t ok;
    std::int32_t done;   // set last by the job thread, under the lock
    std::int32_t progress_updated;
    // The model's hooks, copied at the start: the thread never reads the model, which
    // may be gone when a job outlives the launcher window.
    LauncherGameDesc hooks;
};
extern SetupJob setup_job;
PlatformMutex* setup_job_lock();

// ---- Setup jobs --------------------------------------------------------------------------

void job_progress(void* job, float value, const char* text);
bool job_start_thread(LauncherModel* m);
void job_thread_main(SetupJob* job);
void job_poll(LauncherModel* m);
void job_start_disc_prepare(LauncherModel* m, const char* path);
void job_start_rebuild(LauncherModel* m);
void job_start_toolchain(LauncherModel* m);
void job_start_fmv_optimize(LauncherModel* m);
void job_start_fmv_timing(LauncherModel* m);
void job_request_fmv_optimize(LauncherModel* m);
void job_clear_optimize_request(LauncherModel* m);
void toolchain_keep_current(LauncherModel* m);
bool toolchain_can_continue(const LauncherModel* m);
bool setup_can_finish(const LauncherModel* m);
void setup_finish(LauncherModel* m);
// Opens the wizard (a click on the disabled PLAY): nothing without the build group; on the
// toolchain page when the toolchain is missing or has an update that is not kept.
void setup_wizard_open(LauncherModel* m);
// The job block's start state and the wizard's opening decision (model_init's step).
void setup_init(LauncherModel* m);
void job_modal(LauncherModel* m, const LauncherTheme* t);
// The job modal's "Close" after a failed job: the failure has been seen.
void job_failure_close(LauncherModel* m);
void path_memo_write_all(LauncherModel* m);
void path_memo_write(const char* directory, const char* name, const char* content);
// Reads a whole file into a malloc'ed block (at least one byte) the caller frees.
bool file_read_all(const char* path, std::uint8_t** out, std::size_t* out_size);
// True when a ROM or disc is chosen with a non-empty path and a known size.
bool setup_media_usable(const LauncherModel* m);
// A disc profile's verdict lets setup finish only when verified or verified with warnings;
// failed and not recognised (also any value outside the named ones) do not. True for other
// profiles. The same rule as PLAY's (model_disc_verdict_playable).
bool setup_disc_verdict_ok(const LauncherModel* m);
// A disc profile's tracks are not reported or match what the game needs; the wizard warns
// when they do not. True for other profiles.
bool setup_disc_tracks_ok(const LauncherModel* m);
// The wizard's media row says "OK": the media let the game start (model_media_playable).
bool setup_media_row_ok(const LauncherModel* m);
// The chosen media are of known size, the host has an identity and the disc's verdict lets
// them play, yet PLAY refuses them: the file is not the one the host's digests name. Then
// true with "The <media> does not match the game's checksums" in `out` (`media` the media
// word, "ROM" when empty), the words of Continue's reason and of the disc checklist's;
// else false with `out` empty.
bool setup_media_mismatch(const LauncherModel* m, const char* media, char* out, std::size_t size);
// Every reason setup_can_finish refuses, as the wizard shows them (at most `max` lines into
// `out`, `media` the media word); 0 when setup can finish.
int setup_finish_blockers(const LauncherModel* m, const char* media, char (*out)[200], int max);

// ---- Firmware ----------------------------------------------------------------------------

void bios_verify(LauncherModel* m);
// The verdict at start; a firmware path that model_init refused as too long keeps its
// message in place of the verdict's.
void bios_start(LauncherModel* m);
void bios_set_path(LauncherModel* m, const char* path);
// bios_select_file is declared in launcher_internal.h (the built-in browser calls it).
bool bios_needs_rebuild(const LauncherModel* m);
void bios_modal_open(LauncherModel* m);
void bios_switch_accept(LauncherModel* m);
void bios_switch_close(LauncherModel* m);
void bios_not_ready_rebuild(LauncherModel* m);
void bios_not_ready_use_free(LauncherModel* m);
void bios_not_ready_cancel(LauncherModel* m);
void bios_regenerate(LauncherModel* m);
void bios_switch_revert(LauncherModel* m);
void popup_switch_bios(LauncherModel* m, const LauncherTheme* t);
void popup_bios_not_ready(LauncherModel* m, const LauncherTheme* t);
void panel_system(LauncherModel* m, const LauncherTheme* t);
void bios_pick_file(LauncherModel* m, const char* title, bool inside_wizard);

// ---- Disc identity and the wizard ----------------------------------------------------------

void disc_identify(LauncherModel* m);
int system_family(const char* system_name);
// The disc headline's picture, by its number in launcher_textures.verdicts.
enum DiscHeadlineIcon : std::int32_t {
    disc_icon_verified = 0,   // "Disc verified"
    disc_icon_warnings = 1,   // "Disc verified (warnings)"
    disc_icon_failed = 2,     // "Disc verification failed"
    disc_icon_none = 3,       // "Disc not recognized", "No disc selected"
};
// The disc checklist's headline, by the rule PLAY uses (model_media_playable): its icon and
// "Disc verified", "Disc verified (warnings)", "Disc verification failed", "Disc not
// recognized" or, with no disc chosen, "No disc selected". A disc whose verdict would let it
// play but that PLAY refuses reads as not recognised; where its file is not the one the
// host's digests name, `reason` says so (setup_media_mismatch's words), else it is empty.
struct DiscHeadline {
    DiscHeadlineIcon icon;
    const char* text;
    char reason[200];
};
DiscHeadline disc_headline(const LauncherModel* m);
// The disc's headline with its reason, then its checklist (serial, region, ISO header and,
// where netplay is offered, tracks) over `width`.
void disc_checklist(LauncherModel* m, const LauncherTheme* t, float width);
void setup_wizard(LauncherModel* m, const LauncherTheme* t);

// ---- Patched ROM writer --------------------------------------------------------------------

// The copy's path for a ROM path: "<folder><stem>.msu1<ext>", cut to size - 1.
void msu1_output_path(const char* rom_path, char* out, std::size_t size);
void model_msu1_patch(LauncherModel* m);

// ---- Firmware and toolchain choices ------------------------------------------------------
// The built-in browser's firmware (kind 1) and toolchain zip (kind 2) picks.
void bios_select_file(LauncherModel* m, const char* path);
void model_set_toolchain_zip(LauncherModel* m, const char* path);
