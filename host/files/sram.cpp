#include "sram.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <sys/stat.h>
#include <utility>

#include "bytes.h"
#include "host_paths.h"
#include "platform.h"

SramTracking sram_tracking;

namespace {

constexpr std::uint64_t flush_delay_frames = 29;   // written once more than 29 frames passed

// This process's hold on the save file (platform_hold_file), kept outside the tracking
// record so that a record reset never leaves a hold behind.
int sram_hold = -1;

// Keeps the file aside through the backup rotation before the save RAM replaces it: a copy
// (a hard link where the file system takes one) takes the backup's name and the file stays
// at its path until the atomic write replaces it, so that a failed write or a kill between
// the two steps leaves the save where the next run looks for it. Something at the path
// that is not a regular file holds no save and cannot be copied: it is renamed aside. True
// when the save RAM may be written. When no backup can be made (an unreadable file on a
// file system that takes no hard link, the last number taken), that is said once with the
// reason and the file stays as it is: the save RAM is not written over a file that was
// never kept (the write is said as failed and tried again).
bool keep_file_aside(const char* reason) {
    SramTracking& t = sram_tracking;
    PlatformKeptAs kept;
    struct stat sb;
    const bool copy = stat(t.path, &sb) != 0 || S_ISREG(sb.st_mode);
    const PlatformKeepAside r = copy ? platform_keep_copy_aside(t.path, sram_backup_count, &kept)
                                     : platform_keep_aside(t.path, sram_backup_count, &kept);
    if (r == platform_kept_aside && kept.already_kept) {
        std::printf("[SRAM] %sthe previous %s is kept aside as %s already\n", reason, t.path,
                    kept.name);
    } else if (r == platform_kept_aside) {
        std::printf("[SRAM] %skept the previous %s aside as %s%s\n", reason, t.path, kept.name,
                    kept.replaced_oldest ? " (replacing the oldest backup)" : "");
    } else if (r == platform_keep_failed) {
        if (!t.no_backup_said)
            std::fprintf(stderr,
                         "[SRAM] no backup of %s could be made (%s); the file is kept as it "
                         "is and the save RAM is not written over it\n",
                         t.path, kept.error);
        t.no_backup_said = true;
        t.write_failed = true;
        std::snprintf(t.write_error, sizeof t.write_error,
                      "%.*s: no backup of it could be made (%.*s); not replaced",
                      static_cast<int>(sizeof t.path - 1), t.path,
                      static_cast<int>(sizeof kept.error - 1), kept.error);
        return false;
    }
    return true;
}

}   // namespace

bool sram_file_path(const char* dir, const char* rom_path, char* out, std::size_t size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    char name[256];
    std::snprintf(name, sizeof name, "%s", host_path_file_name(rom_path));
    // A ROM whose name already ends in ".srm" keeps its whole name with ".srm" appended:
    // the save must never name the ROM itself, or the first flush would put the ROM aside
    // and write the save RAM in its place. Compared without case, as file systems that
    // ignore case would see the same file.
    char* dot = std::strrchr(name, '.');
    if (dot && strcasecmp(dot, ".srm") != 0) *dot = '\0';
    char stem[sram_path_max];
    const int n = std::snprintf(stem, sizeof stem, "%s%s", dir ? dir : "", name);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof stem) return false;
    // A name too long for ".srm" within the folder's name limit is cut and marked as the
    // backups' names are: such a ROM still gets a save file, and every shorter name keeps
    // the plain one.
    return platform_fit_name(stem, ".srm", out, size);
}

std::uint64_t sram_hash() {
    const SramTracking& t = sram_tracking;
    return fnv1a64_bytes(fnv1a64_basis, t.data, t.size);
}

void sram_load_bytes(const char* rom_path, std::uint8_t* data, std::size_t size) {
    SramTracking& t = sram_tracking;
    t = SramTracking{};
    platform_release_file(sram_hold);
    sram_hold = -1;
    if (!data || size == 0) return;   // no save RAM: never flushed
    t.data = data;
    t.size = size;
    if (!sram_file_path(host_exe_dir, rom_path, t.path, sizeof t.path)) {
        std::fprintf(stderr, "[SRAM] save file path for %s is too long; save RAM is not kept\n",
                     rom_path ? rom_path : "(null)");
        t.data = nullptr;
        t.size = 0;
        return;
    }
    t.enabled = true;
    // One running instance writes a save file at a time: a second one on the same file
    // would write its own save RAM over the first one's saves without a word. The second is
    // told, reads the file and keeps its save RAM apart (in memory, never written).
    // A hold that cannot be taken at all (no lock file can be made) keeps the save RAM
    // apart too: another instance may hold the file unseen.
    bool held_elsewhere = false;
    sram_hold = platform_hold_file(t.path, &held_elsewhere);
    if (sram_hold < 0) {
        t.apart = true;
        t.hold_failed = !held_elsewhere;
        if (held_elsewhere) {
            std::snprintf(t.apart_reason, sizeof t.apart_reason, "%s", sram_in_use_text);
        } else {
            const int err = errno;
            char lock[sram_path_max + 8];
            if (!platform_fit_name(t.path, ".lock", lock, sizeof lock))
                std::snprintf(lock, sizeof lock, "its lock file");
            std::snprintf(t.apart_reason, sizeof t.apart_reason,
                          "the save file cannot be held for this run (%s: %s)", lock,
                          std::strerror(err));
        }
        std::fprintf(stderr, "[SRAM] %s: %s; %s\n", t.path, t.apart_reason, sram_apart_text);
    }
    bool not_regular = false;
    std::FILE* f = platform_open_regular_file(t.path, &not_regular);
    if (f) {
        long file_size = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) file_size = std::ftell(f);
        std::rewind(f);
        if (file_size == static_cast<long>(size)) {
            const std::size_t got = std::fread(data, 1, size, f);
            std::printf("[SRAM] loaded %zu/%zu bytes from %s\n", got, size, t.path);
            // A short read leaves part of the file unread: keep the file rather than
            // replace it with what little was read.
            if (got != size) t.keep_aside = true;
            t.file_known = got == size;
        } else {
            std::printf("[SRAM] IGNORING %s — file %ld B != cart SRAM %zu B "
                        "(truncated/oversized/foreign); starting fresh\n",
                        t.path, file_size, size);
            t.keep_aside = true;
        }
        std::fclose(f);
    } else if (not_regular) {
        std::fprintf(stderr,
                     "[SRAM] cannot read %s: not a regular file — starting fresh, the file is "
                     "kept\n",
                     t.path);
        t.keep_aside = true;
    } else if (errno == ENOENT) {
        std::printf("[SRAM] no save file yet (%s) — starting fresh\n", t.path);
    } else {
        std::fprintf(stderr, "[SRAM] cannot read %s: %s — starting fresh, the file is kept\n",
                     t.path, std::strerror(errno));
        t.keep_aside = true;
    }
    t.last_hash = sram_hash();
    t.file_hash = t.last_hash;
    t.pending = false;
    if (t.apart) {
        // Nothing of this run touches the other instance's file, its backups included.
        t.enabled = false;
        t.keep_aside = false;
    }
}

bool sram_report_unkept() {
    const SramTracking& t = sram_tracking;
    if (!t.apart || !t.data || sram_hash() == t.file_hash) return false;
    std::fprintf(stderr,
                 "[SRAM] this run's save RAM was not kept: %s: %s; its saves were kept apart, "
                 "in memory only\n",
                 t.path, t.apart_reason);
    return true;
}

void sram_after_state_load() {
    SramTracking& t = sram_tracking;
    // Once per run: later loads in the same run replace what this run itself wrote.
    if (!t.enabled || !t.file_known || t.keep_aside || t.state_backup_made ||
        sram_hash() == t.file_hash)
        return;
    t.keep_aside = true;
    t.state_replaced = true;
}

bool sram_flush() {
    SramTracking& t = sram_tracking;
    if (!t.enabled) return false;
    if (t.keep_aside) {
        if (!keep_file_aside(t.state_replaced ? "a loaded state replaced the save RAM: " : ""))
            return false;
        if (t.state_replaced) t.state_backup_made = true;
        t.keep_aside = false;
        t.state_replaced = false;
        t.file_known = false;
    }
    char error[sram_path_max + 200];   // the path, the step and the reason
    if (!platform_write_file_atomic(t.path, t.data, t.size, error, sizeof error)) {
        // The error names the file and the step that failed: a file never opened (refused,
        // or no temporary file) is said in the program's own words, the reason after it.
        if (platform_write_error_at_open(error))
            std::fprintf(stderr, "[SRAM] flush failed to open %s\n[SRAM] %s\n", t.path, error);
        else
            std::fprintf(stderr, "[SRAM] flush of %s failed: %s\n", t.path, error);
        t.write_failed = true;
        std::snprintf(t.write_error, sizeof t.write_error, "%s", error);
        return false;
    }
    t.write_failed = false;
    t.write_error[0] = '\0';
    t.pending = false;
    t.file_known = true;
    t.file_hash = sram_hash();
    std::printf("[SRAM] flushed %zu bytes to %s\n", t.size, t.path);
    return true;
}

void sram_flush_if_pending() {
    if (sram_tracking.enabled && sram_tracking.pending) sram_flush();
}

void sram_flush_if_changed() {
    const SramTracking& t = sram_tracking;
    if (t.enabled && (t.pending || sram_hash() != t.last_hash)) sram_flush();
}

void sram_frame_tick(std::uint64_t frame) {
    SramTracking& t = sram_tracking;
    if (!t.enabled) return;
    const std::uint64_t h = sram_hash();
    if (h != t.last_hash) {
        t.last_hash = h;
        t.change_frame = frame;
        t.pending = true;
    }
    if (t.pending && frame - t.change_frame > flush_delay_frames) {
        // A failed write stays pending and is tried again after the same delay, not on
        // every frame.
        if (!sram_flush()) t.change_frame = frame;
    }
}
