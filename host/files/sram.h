// sram.h — the cartridge save RAM's file beside the executable.
//
// SramFile, the file, holds the save RAM bytes exactly as the bus keeps them, nothing
// else. Its name is the ROM file's name with everything from its last '.' replaced by
// ".srm" (".srm" appended when there is no '.', and to the whole name when it already ends
// in ".srm", so the save never names the ROM), in the executable's directory; a name over
// the folder's name limit is cut and marked as the backups' names are.
// State: SramTracking sram_tracking: the bytes being tracked (the bus's save RAM), the file
//        path, the hash last seen, a pending-write flag and the frame of the last change.
// Timing: sram_frame_tick, run once per frame, writes the file 30 frames after the save
//        RAM last changed; every further change restarts the wait. Writes are atomic.
// Safety: a file that was there but could not be used (wrong size, unreadable) is kept
//        aside as "<name>.srm.bak" before the first write, so it is never silently replaced.
//        A loaded save state brings its own save RAM; the first time in a run that it
//        differs from the file, the file is kept aside the same way before the next write,
//        so loading an older state never silently loses a later in-game save. Kept aside
//        means copied: the backup is a hard link to the file (a copy of it where the file
//        system takes no link) and the file stays at its path until the atomic write
//        replaces it, so the path holds the old save or the new one whole at every moment,
//        a failed write and a kill between the two steps included. Only something that is
//        not a regular file (a folder, a FIFO) is renamed aside: it holds no save. Backups
//        take the next number of ".bak", ".bak01", ".bak02" ... (cut to fit the folder's
//        name limit, see platform_keep_aside); once ten are kept, each new one removes the
//        one of the lowest number, the oldest. A file whose write failed after it was kept
//        is the newest backup already and is not kept again (platform_keep_copy_aside).
//        When no backup can be made (no link and the file cannot be read, the last number
//        is taken), that is said once with the reason and the file is not written over:
//        the write counts as failed (write_failed, on screen and at exit) and is tried
//        again.
// Instances: the file is held by one running instance at a time (platform_hold_file). One
//        started while another holds it, or that cannot take the hold at all, reads the
//        file, says so (apart_reason and sram_apart_text, on stderr; the host shows it on
//        screen) and keeps its save RAM apart: in memory only, never written, so that no
//        instance writes over a save another one holds. At exit such a run says that its
//        save RAM was not kept when it changed (sram_report_unkept), so that neither
//        instance's save is lost without a word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_paths.h"

// A save's path: the executable's folder (host_exe_dir, up to host_path_max - 1 bytes) and
// a save name of up to the folder's limit of 255 bytes, so that every ROM name has a save
// wherever the program sits.
inline constexpr std::size_t sram_path_max = host_path_max + 256;
// How many backups of the save file are kept (at first ".bak" and ".bak01" to ".bak09").
inline constexpr int sram_backup_count = 10;

struct SramTracking {
    bool enabled;         // the cartridge has save RAM
    std::uint8_t* data;   // the bus's save RAM bytes
    std::size_t size;
    char path[sram_path_max];
    std::uint64_t last_hash;
    bool pending;
    std::uint64_t change_frame;   // frame at which the last change was seen
    bool keep_aside;              // the existing file must be kept aside before the first write
    bool file_known;              // the file holds the bytes hashed in file_hash
    std::uint64_t file_hash;      // hash of the bytes last read from or written to the file
    bool state_replaced;          // keep_aside was set because a loaded state changed the bytes
    bool state_backup_made;       // this run already kept the file aside for a loaded state
    bool no_backup_said;          // this run already said that no backup could be made
    bool apart;   // another running instance may hold the file: read, never written (enabled off)
    bool hold_failed;   // apart because no hold could be taken (not held elsewhere)
    char apart_reason[sram_path_max * 2 + 160];   // why the save RAM is kept apart (when apart)
    bool write_failed;   // the last write failed: the file does not hold the save RAM
    char write_error[sram_path_max + 256];   // why, naming the file (when write_failed)
};

// Why a second instance on a held save file keeps its save RAM apart.
inline constexpr const char* sram_in_use_text =
    "the save file is in use by another running instance of the game";
// What a run that keeps its save RAM apart is told after the reason.
inline constexpr const char* sram_apart_text =
    "this run's saves are kept apart, in memory only, and are not written to it";

extern SramTracking sram_tracking;

// The save file's path for a ROM path: `dir` + the ROM's file name (the part after the
// last '/' or '\', at most 255 characters) with its extension replaced by ".srm" (a name
// ending in ".srm" keeps it and gets a second one). A name that would not fit the folder's
// name limit is cut and marked as the backups' names are (platform_fit_name). False when
// the result does not fit into `size`.
bool sram_file_path(const char* dir, const char* rom_path, char* out, std::size_t size);

// Sets up tracking of `data` (size bytes; nothing at all for size 0) and loads the file
// derived from `rom_path` into it when its size matches.
void sram_load_bytes(const char* rom_path, std::uint8_t* data, std::size_t size);
// The same on the machine's bus (its save-RAM window as the header or the game set it).
void sram_load(const char* rom_path);

// Writes the whole save RAM to its file and clears the pending flag; true when written.
// A failed write keeps the flag and sets write_failed with the reason, until a write works.
bool sram_flush();
// For a run that kept its save RAM apart: when the save RAM differs from the file as it was
// read, says on stderr that this run's save RAM was not kept (and why) and returns true.
bool sram_report_unkept();
// Flushes when a write is pending (shutdown).
void sram_flush_if_pending();
// Flushes when a write is pending or the save RAM changed since the delayed flush last
// looked (a fatal fault that ends the run in the middle of a frame, a script's exit).
void sram_flush_if_changed();
// FNV-1a 64 (basis $CBF29CE484222325, prime $100000001B3) over the save RAM bytes.
std::uint64_t sram_hash();
// After a save state was loaded: when the save RAM now differs from the file, the file is
// kept aside before the next flush (a state is a whole machine, its save RAM is kept); once
// per run, the first such load.
void sram_after_state_load();
// The delayed flush, once per frame.
void sram_frame_tick(std::uint64_t frame);
