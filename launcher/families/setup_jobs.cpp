// Setup jobs: the background job record, its thread, the per-frame poll that acts on a
// finished job, the wizard's readiness tests, the job modal and the path memo files.
#include "launcher_extras.h"

#include "ini_file.h"
#include "launcher_pages.h"
#include "launcher_text.h"

#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Carries one setup task at a time to a detached worker thread and back through this single
// record. A start function fills the record and marks the model busy, the worker runs the matching
// host callback, and job_poll turns progress and results into changes of the model. Progress and
// `done` cross between the two sides under setup_job_lock(). job_thread_main works on the record
// and not on the LauncherModel, so a change to the model after a job belongs in job_poll. job_busy
// has to be clear before another task begins. The wizard tests and the path memos work on the
// model that these jobs update.
SetupJob setup_job;

namespace {

// A host text when it is non-empty, else the default.
const char* host_text(const char* text, const char* fallback) {
    // A null and an empty host text both give the default, so a host cannot blank a message by
    // passing "".
    return text && text[0] ? text : fallback;
}

// The status lines of one job kind. `restarting` takes the place of `done` when the host wants a
// relaunch after a build; disc preparation does not relaunch, so its entry is empty.
struct KindTexts {
    const char* start;
    const char* done;
    const char* restarting;
    const char* failed;
};

// The host may replace the start and done texts, while the restarting and failed texts are fixed
// here. Kinds without a case of their own get the disc texts. A toolchain job lands there too, but
// it passes its own start status to job_begin and job_poll handles it without using these texts.
KindTexts kind_texts(const LauncherModel* m, SetupJobKind kind) {
    const LauncherGameDesc& h = m->hooks;
    switch (kind) {
    case setup_job_rebuild:
        return {host_text(h.rebuild_start_text, "Building game…"),
                host_text(h.rebuild_done_text, "Build complete."), "Build complete — restarting…",
                "Rebuild failed."};
    case setup_job_fmv_optimize:
        return {
            host_text(h.fmv_optimize_start_text, "Optimizing FMV (instrument → train → rebuild)…"),
            host_text(h.fmv_optimize_done_text, "FMV optimize complete."),
            "FMV optimize complete — restarting…", "FMV optimize failed."};
    case setup_job_fmv_timing:
        return {host_text(h.fmv_timing_start_text, "Regenerating sources and rebuilding…"),
                host_text(h.fmv_timing_done_text, "FMV timing applied."),
                "FMV timing applied — restarting…", "FMV timing apply failed."};
    default:
        return {host_text(h.prepare_start_text, "Preparing disc image…"),
                host_text(h.prepare_done_text, "Disc ready."), "", "Disc prepare failed."};
    }
}

// Clears the job record and starts `kind` on `input`; the kind's start status unless the
// caller gives its own.
void job_begin(LauncherModel* m, SetupJobKind kind, const char* input, const char* status) {
    PlatformMutex* lock = setup_job_lock();
    platform_mutex_lock(lock);
    // The record is cleared bytewise, so SetupJob and the hooks copied into it have to stay
    // trivially copyable. Clearing also resets `done` and `progress_updated`; a `done` left over
    // from the last job would make the next poll take the new job as finished.
    std::memset(&setup_job, 0, sizeof setup_job);
    setup_job.model = m;
    // The worker reads its callbacks from this copy and its input from input_path, so it needs
    // nothing from the model while the UI goes on using it.
    setup_job.hooks = m->hooks;
    setup_job.kind = kind;
    // A negative progress means no measured value yet; the modal then shows the moving spinner
    // value instead of a fraction.
    setup_job.progress = -1.0f;
    launcher_copy_text(setup_job.input_path, sizeof setup_job.input_path, input);
    platform_mutex_unlock(lock);
    m->job_busy = 1;
    m->job_failed = 0;
    m->job_spinner = 0;
    m->job_fraction = -1.0f;
    m->error_text[0] = '\0';
    launcher_copy_text(m->status_text, sizeof m->status_text,
                       status ? status : kind_texts(m, kind).start);
}

// A pending firmware switch becomes the firmware in use. The firmware is checked again
// whether or not a switch was pending: the job has just built the game, and the verdict
// taken before it (a retail image this build lacks) no longer holds; kept, it would make
// PLAY offer the same rebuild again.
void bios_switch_commit(LauncherModel* m) {
    // By now the chosen firmware path stands in the settings, so forgetting the previous one makes
    // the switch final, and the memos are written again to match.
    if (m->bios_switch_pending) {
        m->bios_switch_pending = 0;
        m->bios_previous[0] = '\0';
        m->bios_pending[0] = '\0';
        path_memo_write_all(m);
    }
    bios_verify(m);
}

// A job that failed: its error stays in the job modal until the user closes it.
void job_failure(LauncherModel* m, const char* message, const char* fallback) {
    m->status_text[0] = '\0';
    // The host's own message wins; the fallback covers a callback that failed without saying why.
    launcher_copy_text(m->error_text, sizeof m->error_text, message[0] ? message : fallback);
    m->job_failed = 1;
}

// Adapts the thread API's untyped argument to job_thread_main.
void thread_entry(void* job) {
    job_thread_main(static_cast<SetupJob*>(job));
}

}   // namespace

// The mutex is created on the first call, and C++ runs that initialisation once even if two
// threads arrive together. Nothing here destroys it, so a detached worker can still use it late.
// job_start_thread checks the result for null.
PlatformMutex* setup_job_lock() {
    static PlatformMutex* const lock = platform_mutex_create();
    return lock;
}

// A size text of "--" counts as no usable media, even when a path is set. setup_finish_blockers
// therefore distinguishes a chosen file from a usable one.
bool setup_media_usable(const LauncherModel* m) {
    return m->has_rom && m->rom_path[0] && std::strcmp(m->rom_size_text, "--") != 0;
}

// Handed to the host callbacks with the job as context. It only stores the values and raises
// progress_updated; job_poll copies them to the model on its next call. An empty or null text
// keeps the previous line, so a host can move the bar without repeating its status.
void job_progress(void* context, float value, const char* text) {
    auto* job = static_cast<SetupJob*>(context);
    if (!job) return;
    PlatformMutex* lock = setup_job_lock();
    platform_mutex_lock(lock);
    job->progress = value;
    if (text && text[0]) launcher_copy_text(job->progress_text, sizeof job->progress_text, text);
    job->progress_updated = 1;
    platform_mutex_unlock(lock);
}

// Has to follow job_begin, and any extra fields of the record have to be set before this call,
// because the worker may read them at once. If the thread does not start, job_busy is dropped
// again so that job_poll does not wait for a `done` that never comes.
bool job_start_thread(LauncherModel* m) {
    if (setup_job_lock() && platform_thread_start_detached(thread_entry, &setup_job)) return true;
    m->job_busy = 0;
    job_failure(m, "", "Failed to start prepare thread.");
    return false;
}

// Runs on the worker thread and selects the callback by kind, with disc preparation as the last
// case. A missing callback leaves `ok` at 0 and puts a message in the record, so it reaches the
// user along the same path as a failed job.
void job_thread_main(SetupJob* job) {
    const LauncherGameDesc& h = job->hooks;
    job->output_path[0] = '\0';
    job->message[0] = '\0';
    int ok = 0;
    if (job->kind == setup_job_toolchain) {
        if (h.toolchain_ensure_cb) {
            // The zip path goes to the host only in zip mode and only when it is not empty; in the
            // download and update modes the host receives null.
            const char* zip = job->mode == toolchain_mode_from_zip && job->toolchain_zip[0]
                                  ? job->toolchain_zip
                                  : nullptr;
            ok = h.toolchain_ensure_cb(job->mode, zip, job->message, sizeof job->message,
                                       job_progress, job) != 0;
            if (ok) launcher_copy_text(job->output_path, sizeof job->output_path, "ok");
        } else {
            launcher_copy_text(job->message, sizeof job->message, "No toolchain ensure callback.");
        }
    } else if (job->kind == setup_job_rebuild || job->kind == setup_job_fmv_optimize ||
               job->kind == setup_job_fmv_timing) {
        LauncherJobFn fn = job->kind == setup_job_rebuild        ? h.rebuild_cb
                           : job->kind == setup_job_fmv_optimize ? h.fmv_optimize_cb
                                                                 : h.fmv_timing_cb;
        if (fn) {
            ok = fn(job->input_path, job->output_path, sizeof job->output_path, job->message,
                    sizeof job->message, job_progress, job) != 0;
        } else {
            launcher_copy_text(job->message, sizeof job->message,
                               job->kind == setup_job_rebuild ? "No rebuild callback."
                               : job->kind == setup_job_fmv_optimize
                                   ? "No PGO optimize callback."
                                   : "No FMV timing optimize callback.");
        }
    } else if (h.prepare_progress_cb) {
        // The callback that reports progress is preferred. With the plain one below, job_fraction
        // stays at -1 and the modal shows the spinner for the whole job.
        ok = h.prepare_progress_cb(job->input_path, job->output_path, sizeof job->output_path,
                                   job->message, sizeof job->message, job_progress, job) != 0;
    } else if (h.prepare_cb) {
        ok = h.prepare_cb(job->input_path, job->output_path, sizeof job->output_path, job->message,
                          sizeof job->message) != 0;
    } else {
        launcher_copy_text(job->message, sizeof job->message, "No prepare callback.");
    }
    // The host may have left its buffers unterminated at the very end.
    job->output_path[sizeof job->output_path - 1] = '\0';
    job->message[sizeof job->message - 1] = '\0';
    // `done` goes last, under the lock, so the poll sees every result written before it.
    PlatformMutex* lock = setup_job_lock();
    platform_mutex_lock(lock);
    job->ok = ok;
    job->done = 1;
    platform_mutex_unlock(lock);
}

// Called once per frame on the UI side. It first passes on pending progress, then, once the worker
// has set `done`, takes the result and applies it according to the job's kind. The result is taken
// only once.
void job_poll(LauncherModel* m) {
    if (!m->job_busy) return;
    // Each call adds 0.02, so the value wraps to 0 after about 50 calls, a little under a second
    // at 60 frames per second.
    m->job_spinner += 0.02f;
    if (m->job_spinner > 1.0f) m->job_spinner = 0;
    PlatformMutex* lock = setup_job_lock();
    platform_mutex_lock(lock);
    if (setup_job.model == m && setup_job.progress_updated) {
        // A negative value leaves the bar where it was, so a host can send a new text alone by
        // passing -1.
        if (setup_job.progress >= 0) m->job_fraction = setup_job.progress;
        if (setup_job.progress_text[0])
            launcher_copy_text(m->status_text, sizeof m->status_text, setup_job.progress_text);
        setup_job.progress_updated = 0;
    }
    // The model test keeps a result from being applied to a model other than the one that began
    // the job.
    if (!setup_job.done || setup_job.model != m) {
        platform_mutex_unlock(lock);
        return;
    }
    const SetupJobKind kind = setup_job.kind;
    const bool ok = setup_job.ok != 0;
    // The results are copied out and the lock released before anything acts on them, since the
    // disc branch may start a rebuild and job_begin takes the same lock and clears the record.
    char output[512], message[256];
    launcher_copy_text(output, sizeof output, setup_job.output_path);
    launcher_copy_text(message, sizeof message, setup_job.message);
    // Marks the record as consumed; a later poll no longer matches it until job_begin sets the
    // model again.
    setup_job.model = nullptr;
    platform_mutex_unlock(lock);

    m->job_busy = 0;
    m->job_fraction = -1.0f;
    const KindTexts texts = kind_texts(m, kind);
    if (kind == setup_job_toolchain) {
        m->job_title[0] = '\0';
        if (ok) {
            m->toolchain_ready = 1;
            m->toolchain_update = 0;
            m->toolchain_keep = 0;
            // Step 1 is the BIOS and disc page. A failed install leaves setup_step alone, so the
            // user stays where the job was started.
            m->setup_step = 1;
            m->error_text[0] = '\0';
            launcher_copy_text(m->status_text, sizeof m->status_text,
                               "Build tools ready — continue with BIOS and disc.");
        } else {
            job_failure(m, message, "Toolchain install failed.");
        }
        return;
    }
    if (kind == setup_job_rebuild || kind == setup_job_fmv_optimize ||
        kind == setup_job_fmv_timing) {
        // A build counts only if the callback succeeded and also named its output. Success with an
        // empty path is treated as a failure, since there would be nothing to launch.
        if (ok && output[0]) {
            // built_path has to be set before the memos are written, because path_memo_write_all
            // derives the build's directory from it.
            launcher_copy_text(m->built_path, sizeof m->built_path, output);
            bios_switch_commit(m);
            path_memo_write_all(m);   // now also beside the build
            m->build_ready = 1;
            m->error_text[0] = '\0';
            if (m->hooks.restart_after_build) {
                launcher_copy_text(m->status_text, sizeof m->status_text, texts.restarting);
                m->result = loop_relaunch;
            } else {
                launcher_copy_text(m->status_text, sizeof m->status_text, texts.done);
            }
        } else {
            // A failed build leaves the old game in place, so a firmware switch that was waiting
            // for the build is taken back before the error is shown.
            bios_switch_revert(m);
            job_failure(m, message, texts.failed);
        }
        return;
    }
    if (ok && output[0]) {
        // The prepared file replaces the user's original choice as the model's media, and a
        // following rebuild takes it as input.
        model_set_rom(m, output);
        m->error_text[0] = '\0';
        if (m->hooks.auto_rebuild && m->hooks.rebuild_cb) {
            // The chained rebuild sets job_busy again within this same poll, so the modal stays
            // open between the two jobs. A pending firmware switch is neither committed nor
            // reverted here; the rebuild's own result decides it.
            job_start_rebuild(m);
        } else {
            bios_switch_commit(m);
            // Without an automatic rebuild, preparing the disc is the whole job and the game
            // counts as ready.
            m->build_ready = 1;
            launcher_copy_text(m->status_text, sizeof m->status_text, texts.done);
        }
    } else {
        bios_switch_revert(m);
        job_failure(m, message, texts.failed);
    }
}

void job_start_disc_prepare(LauncherModel* m, const char* path) {
    // Either prepare callback is enough; the worker picks between them.
    if (m->job_busy || !(m->hooks.prepare_progress_cb || m->hooks.prepare_cb)) return;
    if (!path || !path[0]) return;
    // The media are set again only when the path differs, so preparing the file already chosen
    // does not reset what the model knows about it.
    if (!m->rom_path[0] || std::strcmp(m->rom_path, path) != 0) {
        char copy[512];
        launcher_copy_text(copy, sizeof copy, path);   // the path may be the model's own buffer
        model_set_rom(m, copy);
    }
    // The memos are written before the job starts, so the choice of disc is kept even if the
    // preparation fails.
    path_memo_write_all(m);
    job_begin(m, setup_job_disc_prepare, m->rom_path, nullptr);
    // An empty title makes the modal fall back to the host's setup_action_label, or to "Setup".
    m->job_title[0] = '\0';
    job_start_thread(m);
}

// Makes no checks of its own: the caller has to make sure that no job is running, because
// job_begin clears the shared record. Without a rebuild_cb the job still starts and then fails
// with the worker's message.
void job_start_rebuild(LauncherModel* m) {
    job_begin(m, setup_job_rebuild, m->rom_path, nullptr);
    job_start_thread(m);
}

namespace {

void job_start_fmv(LauncherModel* m, SetupJobKind kind) {
    LauncherJobFn fn =
        kind == setup_job_fmv_optimize ? m->hooks.fmv_optimize_cb : m->hooks.fmv_timing_cb;
    // While another job runs, the function returns before the request flag is cleared, so the
    // request stays standing for a later attempt.
    if (m->job_busy || !fn) return;
    (kind == setup_job_fmv_optimize ? m->fmv_optimize_request : m->fmv_timing_request) = 0;
    // The request is already cleared at this point, so a missing disc leaves one error text and no
    // standing request. job_failed is not set, since no job ran.
    if (!m->rom_path[0]) {
        launcher_copy_text(m->error_text, sizeof m->error_text,
                           kind == setup_job_fmv_optimize
                               ? "Select a disc image before optimizing FMV."
                               : "Select a disc image before applying FMV timing.");
        return;
    }
    job_begin(m, kind, m->rom_path, nullptr);
    launcher_copy_text(m->job_title, sizeof m->job_title,
                       kind == setup_job_fmv_optimize ? "Optimize FMV Playback"
                                                      : "Apply FMV Timing Opt");
    job_start_thread(m);
}

}   // namespace

void job_start_fmv_optimize(LauncherModel* m) {
    job_start_fmv(m, setup_job_fmv_optimize);
}

void job_start_fmv_timing(LauncherModel* m) {
    job_start_fmv(m, setup_job_fmv_timing);
}

// Only raises a flag; the job itself begins with job_start_fmv_optimize, which clears it. A
// request made during another job is dropped, not queued.
void job_request_fmv_optimize(LauncherModel* m) {
    if (!m->job_busy && m->hooks.fmv_optimize_cb) m->fmv_optimize_request = 1;
}

void job_clear_optimize_request(LauncherModel* m) {
    m->fmv_optimize_request = 0;
}

// Installs or updates the build tools, or moves straight on to step 1 when there is nothing to do.
// Refusals set error_text and leave setup_step as it is.
void job_start_toolchain(LauncherModel* m) {
    if (m->job_busy) return;
    const LauncherGameDesc& h = m->hooks;
    if (!h.toolchain_used) {
        m->toolchain_ready = 1;
        m->setup_step = 1;
        return;
    }
    // An offered update counts only until the user chooses to keep the current tools. With ready
    // 1, update 1 and keep 0 the code goes on to install; with keep 1 it takes the existing
    // toolchain and moves to step 1.
    const bool wants_update = m->toolchain_update && !m->toolchain_keep;
    const bool present =
        m->toolchain_ready || (h.toolchain_present_cb && h.toolchain_present_cb() != 0);
    if (present && !wants_update) {
        m->toolchain_ready = 1;
        m->setup_step = 1;
        m->error_text[0] = '\0';
        launcher_copy_text(m->status_text, sizeof m->status_text,
                           "Using existing portable toolchain.");
        return;
    }
    if (!h.toolchain_ensure_cb) {
        launcher_copy_text(m->error_text, sizeof m->error_text,
                           "Toolchain install is not available in this build.");
        return;
    }
    if (!m->toolchain_auto_download && !m->toolchain_zip[0]) {
        launcher_copy_text(m->error_text, sizeof m->error_text,
                           "Select a Kestrel Tools toolchain zip, or enable automatic download.");
        return;
    }
    const bool download = m->toolchain_auto_download != 0;
    job_begin(m, setup_job_toolchain, "",
              download ? (wants_update ? "Downloading toolchain update…"
                                       : "Downloading portable cmake/clang…")
                       : "Installing toolchain from zip…");
    // Mode and zip are set after job_begin, which would clear them, and before the thread starts,
    // which reads them. A chosen zip is used even for an update when automatic download is off.
    setup_job.mode = !download      ? toolchain_mode_from_zip
                     : wants_update ? toolchain_mode_update
                                    : toolchain_mode_download;
    if (!download)
        launcher_copy_text(setup_job.toolchain_zip, sizeof setup_job.toolchain_zip,
                           m->toolchain_zip);
    launcher_copy_text(m->job_title, sizeof m->job_title,
                       wants_update ? "Updating build tools…" : "Installing build tools…");
    job_start_thread(m);
}

// A new choice also clears the error text, which may be the earlier complaint that no zip was
// selected.
void model_set_toolchain_zip(LauncherModel* m, const char* path) {
    launcher_copy_text(m->toolchain_zip, sizeof m->toolchain_zip, path);
    m->error_text[0] = '\0';
}

// Applies only when a ready toolchain has an update on offer. toolchain_update stays set;
// toolchain_keep outweighs it in the later tests, until a successful install clears both.
void toolchain_keep_current(LauncherModel* m) {
    if (!(m->hooks.toolchain_used && m->toolchain_ready && m->toolchain_update)) return;
    m->toolchain_keep = 1;
    m->setup_step = 1;
    m->error_text[0] = '\0';
    launcher_copy_text(m->status_text, sizeof m->status_text,
                       "Keeping current toolchain — continue with BIOS and disc.");
}

// Whether the toolchain step lets the user go on, either because nothing is needed or because an
// install can start. With tools missing and automatic download off, it is true only once a zip is
// chosen, the same condition job_start_toolchain checks. A null model passes.
bool toolchain_can_continue(const LauncherModel* m) {
    if (!m || !m->hooks.toolchain_used) return true;
    if (m->job_busy) return false;
    const bool needs = !m->toolchain_ready || (m->toolchain_update && !m->toolchain_keep);
    if (needs && !m->toolchain_auto_download) return m->toolchain_zip[0] != '\0';
    return true;
}

bool setup_disc_verdict_ok(const LauncherModel* m) {
    return model_disc_verdict_playable(m);
}

// Objects only to a disc profile whose tracks were read and did not match. With no profile,
// another kind of media or a track count of 0 there is nothing to judge, and the answer is true.
bool setup_disc_tracks_ok(const LauncherModel* m) {
    return !(m->profile && m->profile->media_kind == media_kind_disc &&
             m->disc_identity.track_count > 0 && !m->disc_identity.tracks_ok);
}

// The row judges the media as Continue and PLAY do.
bool setup_media_row_ok(const LauncherModel* m) {
    return model_media_playable(m);
}

// Works by elimination: the media are usable, no identity text is missing and the disc verdict
// allows play, yet the media are still not playable, which leaves the checksums as the reason.
// `out` is emptied first, so a false return leaves no old text; a size of 0 is accepted.
bool setup_media_mismatch(const LauncherModel* m, const char* media, char* out, std::size_t size) {
    if (size) out[0] = '\0';
    if (!setup_media_usable(m) || m->identity_missing_text || !model_disc_verdict_playable(m) ||
        model_media_playable(m))
        return false;
    std::snprintf(out, size, "The %s does not match the game's checksums",
                  media && media[0] ? media : "ROM");
    return true;
}

// Collects the reasons that keep Continue disabled, each as text of up to 199 bytes, and returns
// how many were stored. Reasons beyond `max` are dropped, so the order of the tests decides which
// ones survive in a short list.
int setup_finish_blockers(const LauncherModel* m, const char* media, char (*out)[200], int max) {
    int n = 0;
    auto add = [&](const char* text) {
        if (n < max) launcher_copy_text(out[n++], sizeof out[0], text);
    };
    const bool chosen = m->has_rom && m->rom_path[0];
    char select[200];
    std::snprintf(select, sizeof select, "Select a %s first", media && media[0] ? media : "ROM");
    if (m->job_busy) add("Wait for the current job to finish");
    if (!chosen) add(select);
    if (m->hooks.uses_bios && !m->bios_ok) add("BIOS check required");
    if (m->hooks.require_build && !m->build_ready) add("The game has to be built first");
    // Covers a file that is chosen but whose size text is "--". The earlier test on `chosen`
    // excludes this one, so the select text appears at most once.
    if (chosen && !setup_media_usable(m)) add(select);
    if (chosen && m->identity_missing_text) add(m->identity_missing_text);
    if (chosen && !setup_disc_verdict_ok(m)) {
        add(m->disc_identity.verdict == disc_verdict_failed ? "The disc failed verification"
                                                            : "The disc was not recognized");
    } else {
        char why[200];
        // This branch is also reached with nothing chosen; setup_media_mismatch then returns false
        // and adds no second reason.
        if (setup_media_mismatch(m, media, why, sizeof why)) add(why);
    }
    return n;
}

bool setup_can_finish(const LauncherModel* m) {
    if (m->job_busy) return false;
    // The media are judged by the rule PLAY applies, so that what Continue leads to can be
    // played: a disc whose tracks do not match what netplay needs plays (its verdict), and
    // one whose file is not the SHA-1 the host expects does not, here as behind the wizard.
    if (!model_media_playable(m)) return false;
    if (m->hooks.uses_bios && !m->bios_ok) return false;
    return !(m->hooks.require_build && !m->build_ready);
}

// Checks the conditions again itself, so a call at the wrong moment leaves the wizard open and its
// texts untouched.
void setup_finish(LauncherModel* m) {
    if (!setup_can_finish(m)) return;
    m->setup_open = 0;
    m->status_text[0] = '\0';
    m->error_text[0] = '\0';
}

void setup_wizard_open(LauncherModel* m) {
    if (!m->hooks.build_ops_present) return;
    m->setup_open = 1;
    const bool needs = !m->toolchain_ready || (m->toolchain_update && !m->toolchain_keep);
    // The condition groups as (toolchain_used && needs) ? 0 : 1. Step 0 is the toolchain page, and
    // a host without a toolchain goes to step 1.
    m->setup_step = m->hooks.toolchain_used && needs ? 0 : 1;
}

// Reads the media and BIOS results already in the model, so those have to be settled before this
// call. It decides whether the wizard opens at start and on which step.
void setup_init(LauncherModel* m) {
    m->setup_open = 0;
    m->setup_step = 1;
    m->toolchain_auto_download = 1;
    m->job_fraction = -1.0f;
    const LauncherGameDesc& h = m->hooks;
    if (!h.build_ops_present) return;
    const bool media = m->has_rom && std::strcmp(m->rom_size_text, "--") != 0;
    // Firmware that only needs a new build does not force the wizard open by itself.
    const bool bios_blocks = h.uses_bios && !m->bios_ok && !m->bios_needs_build;
    if (h.open_setup_at_start || !media || bios_blocks) m->setup_open = 1;
    if (h.toolchain_used) {
        if (h.toolchain_present_cb && h.toolchain_present_cb() != 0) {
            m->toolchain_ready = 1;
            m->toolchain_update = 0;
        } else {
            // The host's status text is asked for only when the tools were not found.
            const char* s = h.status_text_cb ? h.status_text_cb() : nullptr;
            if (s && s[0]) launcher_copy_text(m->status_text, sizeof m->status_text, s);
        }
        if (m->toolchain_ready && h.toolchain_version_cb) {
            // The buffers start empty and are terminated again after the call, so a host that
            // fills all 64 bytes or writes nothing still leaves valid strings.
            char installed[64] = "", latest[64] = "";
            const int update =
                h.toolchain_version_cb(installed, sizeof installed, latest, sizeof latest);
            installed[63] = latest[63] = '\0';
            if (update) m->toolchain_update = 1;
            // Without an update, an empty answer keeps the version text already in the model; with
            // one, the host's answer replaces it even when empty.
            if (update || installed[0])
                launcher_copy_text(m->toolchain_installed, sizeof m->toolchain_installed,
                                   installed);
            if (update || latest[0])
                launcher_copy_text(m->toolchain_latest, sizeof m->toolchain_latest, latest);
        }
        const bool needs = !m->toolchain_ready || (m->toolchain_update && !m->toolchain_keep);
        // With the wizard closed the step is 1 even if tools are needed; setup_wizard_open works
        // it out again when the wizard is opened later.
        m->setup_step = m->setup_open && needs ? 0 : 1;
    } else {
        m->setup_step = 1;
        m->toolchain_ready = 1;
    }
}

void job_failure_close(LauncherModel* m) {
    m->job_failed = 0;
}

// Has to be called each frame, including after a job has ended, because the popup closes itself
// from inside this function. It shows status and a bar while a job runs, and the error with a
// Close button after a failure.
void job_modal(LauncherModel* m, const LauncherTheme* t) {
    // ImGui identifies the popup by this string, so the open test, OpenPopup and BeginPopupModal
    // have to use the same one.
    const char* name = "Setup progress";
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(480, 0));
    // Open while a job runs and after one failed, until its failure is closed.
    const bool failed = !m->job_busy && m->job_failed;
    if ((m->job_busy || failed) && !ImGui::IsPopupOpen(name)) ImGui::OpenPopup(name);
    // When BeginPopupModal returns false, EndPopup must not be called, hence the early return.
    if (!ImGui::BeginPopupModal(name, nullptr,
                                ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoCollapse |
                                    ImGuiWindowFlags_AlwaysAutoResize))
        return;
    const char* title =
        m->job_title[0] ? m->job_title : host_text(m->hooks.setup_action_label, "Setup");
    ImGui::TextColored(ui_colour(t, colour_accent), "%s", title);
    if (!failed) {
        ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_text_dim));
        ImGui::PushTextWrapPos(0.0f);
        ImGui::Text("Please wait — %s is working. Do not close this window.",
                    m->title && m->title[0] ? m->title : "this game");
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        ImGui::Dummy(ImVec2(0, 14));
        const char* status = m->status_text[0] ? m->status_text : "Working…";
        // The colour follows the wording of the status, so a host's line that begins with
        // "WARNING" or contains "DO NOT" stands out without a separate flag.
        const bool warning = std::strncmp(status, "WARNING", 7) == 0 ||
                             std::strstr(status, "Do not close") || std::strstr(status, "DO NOT");
        // Every status line wraps at the modal's width: a host's long line would run off it.
        ImGui::PushStyleColor(ImGuiCol_Text,
                              ui_colour(t, warning ? colour_warning : colour_accent));
        ImGui::PushTextWrapPos(0.0f);
        // Drawn unformatted because the line may come from the host, and a percent sign in it must
        // not be read as a format.
        ImGui::TextUnformatted(status);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        ImGui::Dummy(ImVec2(0, 8));
        // The bar in the theme's accent, as every other bar of the launcher.
        ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ui_colour(t, colour_accent));
        // The negative width stretches the bar to the right edge, and the empty overlay suppresses
        // the percentage ImGui would otherwise print, which would mean nothing for the spinner.
        ImGui::ProgressBar(m->job_fraction >= 0 ? m->job_fraction : m->job_spinner,
                           ImVec2(-1.0f, 14.0f), "");
        ImGui::PopStyleColor();
    }
    if (m->error_text[0]) {
        ImGui::Dummy(ImVec2(0, 8));
        ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_warning));
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(m->error_text);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    }
    if (failed) {
        ImGui::Dummy(ImVec2(0, 12));
        if (ImGui::Button("Close", ImVec2(100, 32))) job_failure_close(m);
    }
    // Reached after a success and also right after Close was pressed above, since
    // job_failure_close has cleared the flag by then. The call has to come before EndPopup.
    if (!m->job_busy && !m->job_failed) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// ---- Path memo files -----------------------------------------------------------------------

void path_memo_write(const char* directory, const char* name, const char* content) {
    // Writes one path as a single line to directory/name, or removes that file when the content is
    // empty or null. Without a directory the name is relative to the current working directory.
    char path[1100];
    int n;
    if (!directory || !directory[0]) {
        n = std::snprintf(path, sizeof path, "%s", name);
    } else {
        const std::size_t len = std::strlen(directory);
        const char last = directory[len - 1];
        // Either kind of slash at the end of the directory is accepted: "games/" and "games" both
        // give "games/rom.cfg".
        n = std::snprintf(path, sizeof path, "%s%s%s", directory,
                          last == '/' || last == '\\' ? "" : "/", name);
    }
    // A path that did not fit has been cut short and would name a different file, so nothing is
    // written or removed.
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) return;
    const char* problem = content && content[0] ? ini_text_one_line_problem(content) : nullptr;
    if (problem) {
        // The memo's one line cannot hold this path whole; a memo of the old choice would
        // name another file, so none is left.
        std::fprintf(stderr,
                     "[launcher] %s: not written, the path cannot be kept on one line: %s\n", path,
                     problem);
        std::remove(path);
    } else if (content && content[0]) {
        // Replaced whole, as every other file the launcher writes: emptied in place and
        // then cut short (a full disc, a crash), the memo would name no file or a wrong one.
        const std::string line = std::string(content) + "\n";
        char error[1300];
        if (!platform_write_file_atomic(path, line.data(), line.size(), error, sizeof error))
            std::fprintf(stderr, "[launcher] the path memo is not written: %s\n", error);
    } else {
        std::remove(path);
    }
}

// Writes the same set of memos in up to three places: the current directory, the launcher's own
// and the build's. A path that is not set is passed on as "", which removes its memo; bios.cfg is
// also removed when the host uses no BIOS.
void path_memo_write_all(LauncherModel* m) {
    const char* rom = m->rom_path[0] ? m->rom_path : "";
    const char* bios = m->hooks.uses_bios && m->settings.bios_path[0] ? m->settings.bios_path : "";
    auto write_set = [&](const char* dir) {
        path_memo_write(dir, "rom.cfg", rom);
        path_memo_write(dir, "disc.cfg", rom);
        path_memo_write(dir, "bios.cfg", bios);
    };
    write_set(nullptr);
    char exe[260];
    platform_exe_dir(exe, sizeof exe);
    if (exe[0]) write_set(exe);
    if (m->built_path[0]) {
        const char* a = std::strrchr(m->built_path, '/');
        const char* b = std::strrchr(m->built_path, '\\');
        // Takes the later of the two separators, so a path that mixes both kinds is still cut at
        // its last component.
        const char* sep = a > b ? a : b;
        // A bare file name has no separator and lies in the current directory, which has its set
        // already. The length limit keeps the directory within the buffer below, with room for the
        // terminator.
        if (sep && sep != m->built_path && sep - m->built_path < 1024) {
            char dir[1024];
            // The precision copies only the part before the separator: "build/out/game" has its
            // last one at offset 9 and gives "build/out".
            std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(sep - m->built_path),
                          m->built_path);
            write_set(dir);
        }
    }
    // The host is told on every call, whether or not a path changed, and gets an empty string for
    // an unset path, not null.
    if (m->hooks.paths_changed_cb) m->hooks.paths_changed_cb(m->hooks.paths_changed_ctx, rom, bios);
}

// Reads a whole file into a buffer from malloc, which the caller releases with free. On failure it
// returns false and leaves both outputs untouched; a null or empty path is such a failure.
bool file_read_all(const char* path, std::uint8_t** out, std::size_t* out_size) {
    std::FILE* f = path && path[0] ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    // Stays at -1 if the seek fails, so the one test below covers a failed seek, a failed ftell
    // and a file above 0x7FFFFFFF bytes.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || size > 0x7FFFFFFFL || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(size);
    // malloc(0) may return null, which would look like a lack of memory. Asking for at least one
    // byte lets an empty file succeed with a valid pointer and a size of 0.
    auto* data = static_cast<std::uint8_t*>(std::malloc(n ? n : 1));
    // A short read counts as failure, so the caller never gets a partly filled buffer. free
    // accepts null, so one cleanup serves both causes.
    if (!data || std::fread(data, 1, n, f) != n) {
        std::free(data);
        std::fclose(f);
        return false;
    }
    std::fclose(f);
    *out = data;
    *out_size = n;
    return true;
}
