// platform.h — the few operating-system services the program needs, on Linux.
//
// Fibers: stackful coroutines on one thread. A hand-written x86-64 context switch
//   (callee-saved registers, MXCSR and the x87 control word) on stacks from mmap:
//   the whole reserve is mapped without backing store, with one inaccessible guard
//   page below it, so a runaway stack faults instead of overwriting memory.
//   Built with CORVANE_FIBER_UCONTEXT the switch uses ucontext instead (slow; for
//   debugging). Switches are annotated for AddressSanitizer. A fiber's start
//   function must never return, and no C++ exception may leave it.
// Paths: the executable's directory.
// Time: a monotonic high-resolution counter, process CPU time, sleeping.
// Dialogs: native file pickers run as child processes (zenity, then kdialog),
//   with an argument list, never through a shell, and with a time limit; a
//   missing tool reads as "cancelled", and so does an answer too long for the
//   caller's buffer (refused with a message, never shortened). A signal that ends
//   the run (SIGINT, SIGTERM, SIGHUP, SIGQUIT) ends the picker, then takes effect.
// Signals: SIGHUP and SIGQUIT turned into a request to quit.
// Files: an atomic writer for files the user would miss (temporary file beside
//   the target, flushed to disk, renamed over it); a hold on a file for one process.
// Threads: a detached background thread and a mutex (the launcher's setup job).
// Sockets: a UDP bind probe (the launcher's free-port search).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Fibers -------------------------------------------------------------------

struct PlatformFiber;
using PlatformFiberStart = void (*)(void* parameter);

// Turns the calling thread into a fiber; returns it (the same one when called twice).
PlatformFiber* platform_fiber_convert_thread();
// Turns the thread fiber back into a plain thread; false when it was not one or when
// another fiber is running.
bool platform_fiber_convert_to_thread();
// A new fiber that will run start(parameter) on its first switch. `reserve` bytes of
// address space are mapped (rounded up to pages), `commit` of them backed at once.
// Null when the thread is not a fiber or the mapping fails.
PlatformFiber* platform_fiber_create(std::size_t commit, std::size_t reserve,
                                     PlatformFiberStart start, void* parameter);
// Frees a fiber that is not running; nothing for null.
void platform_fiber_delete(PlatformFiber* fiber);
// Passes control to `fiber`; returns when some fiber switches back to the caller.
void platform_fiber_switch(PlatformFiber* fiber);
// The running fiber, or null when the thread has not been converted.
PlatformFiber* platform_fiber_current();
// The highest and lowest usable addresses of a created fiber's stack (null for the
// thread fiber).
void* platform_fiber_stack_top(const PlatformFiber* fiber);
void* platform_fiber_stack_limit(const PlatformFiber* fiber);

// ---- Memory -------------------------------------------------------------------

// Sets `size` bytes from `data` (writable memory the program owns) to zero. The whole
// pages inside the range are replaced by fresh zero pages rather than written, so that a
// large buffer cleared this way costs no memory until it is next written.
void platform_zero_memory(void* data, std::size_t size);

// ---- Paths --------------------------------------------------------------------

// The directory of the running executable, ending with '/'; "./" when it cannot be
// found. Writes at most `size` bytes including the terminator; returns `out`.
char* platform_exe_dir(char* out, std::size_t size);

// The separator between folder names in a path on this platform.
inline constexpr char platform_path_separator = '/';

// ---- Time ---------------------------------------------------------------------

// Monotonic counter and its ticks per second.
std::uint64_t platform_perf_counter();
std::uint64_t platform_perf_frequency();
// CPU time the process has used, in seconds.
double platform_process_cpu_seconds();
void platform_sleep_ms(std::uint32_t ms);
void platform_sleep_us(std::uint32_t us);

// ---- Child processes and dialogs ----------------------------------------------

// Runs argv[0] (searched in PATH) with the argument list argv (null-terminated),
// capturing up to out_size-1 bytes of its standard output into `out` (terminated).
// Returns when the program exits, with what it wrote until then: a process it leaves
// running that still holds its output is not waited for. Kills the child after timeout_ms. Returns
// its exit status, 127 when the program cannot be started, -1 on a timeout or a failure to create
// the process.
int platform_run_capture(const char* const* argv, std::uint32_t timeout_ms, char* out,
                         std::size_t out_size);

// Whether a program of that name can be started: an executable regular file in one of
// the folders of PATH (an empty entry is the current directory; without PATH the
// system's default folders), found as platform_run_capture would find it. A name with a
// '/' is tested as it stands.
bool platform_program_installed(const char* name);

struct PlatformFileFilter {
    const char* name;       // "Corvane/Tolva Brin ROM"
    const char* patterns;   // "*.bin;*.tb;*.cor;*.smd"
};

enum PlatformDialogKind {
    platform_dialog_open = 0,
    platform_dialog_save = 1,
    platform_dialog_folder = 2
};

// Asks the user for a path with the desktop's file picker. `start` may be null (a
// folder or file to start from). Returns true and the chosen path (without a trailing
// newline) in `out`; false when cancelled, timed out or no picker is installed, and when
// the answer does not fit into out_size - 1 bytes (said on stderr: a cut path would name
// another file). While the picker is open SIGINT, SIGTERM, SIGHUP and SIGQUIT (those not
// ignored) end its process, and the call returns false after raising the signal again
// under the handling it had before: the program ends as it does on that signal at any
// other time instead of waiting for the picker's time limit.
bool platform_file_dialog(PlatformDialogKind kind, const char* title, const char* start,
                          const PlatformFileFilter* filters, int filter_count, char* out,
                          std::size_t out_size);

// How the dialog program answered: a path, a cancel (zenity and kdialog exit 1 and write
// nothing; an exit 0 without a path reads the same), or a failure: no dialog program, a
// program that exits with any other status, writes something without exiting 0, is killed
// or times out, or an answer too long for `out`.
enum PlatformDialogAnswer {
    platform_dialog_chosen = 0,
    platform_dialog_cancelled = 1,
    platform_dialog_failed = 2
};
// platform_file_dialog with the answer told apart; `out` holds the path only when chosen.
PlatformDialogAnswer platform_file_dialog_ask(PlatformDialogKind kind, const char* title,
                                              const char* start, const PlatformFileFilter* filters,
                                              int filter_count, char* out, std::size_t out_size);

// ---- Signals ------------------------------------------------------------------

// Makes SIGHUP (the terminal closed) and SIGQUIT end the run as SIGINT and SIGTERM do: each
// sets a flag that the frame loop reads as a request to quit, so the run ends the normal
// way, its save RAM written. A second such signal has the default effect (a run that no
// longer looks at the flag can still be ended). A signal ignored when the program started
// (nohup) stays ignored. Clears the flag.
void platform_quit_signals_install();
// Whether SIGHUP or SIGQUIT arrived since platform_quit_signals_install.
bool platform_quit_signal_received();
// Makes a write that cannot be done fail as a write, never end the process: SIGPIPE (the
// reader of the output went away) and SIGXFSZ (the file-size limit) are ignored, so such
// writes fail with EPIPE and EFBIG and are reported or dropped by their callers. Programs
// the platform starts get both signals back at their defaults.
void platform_ignore_write_signals();

// ---- Files --------------------------------------------------------------------

// Writes `size` bytes to `path` atomically: a temporary file in the same directory
// ("<name>.tmp.XXXXXX", the name cut where the folder's name limit needs it, so that any
// name the folder takes can be written), flushed to disk, then renamed over the target. A symbolic
// link is written through: the file it names is replaced (its temporary beside it) and the link is
// kept. A replaced file keeps its permissions; a new one gets 0644. Refused, leaving the path as it
// is: anything there that is not a regular file (a device, FIFO or folder), a read-only file, and a
// path or link that leads into /proc, /dev or /sys (/dev/stdout names whatever file the output goes
// to, a log the user keeps, which must not be replaced). On failure the target is untouched, the
// temporary removed, and `error` (when given) receives a message naming the file and the problem.
bool platform_write_file_atomic(const char* path, const void* data, std::size_t size,
                                char* error = nullptr, std::size_t error_size = 0);
// Whether a message of platform_write_file_atomic tells of a file that was never opened for
// writing (refused, or no temporary file could be made) rather than one whose write failed.
bool platform_write_error_at_open(const char* error);

// Removes the temporary files platform_write_file_atomic leaves behind when the process is
// killed during a write: "<path>.tmp.XXXXXX" (six letters or digits; a name too long for
// that within the folder's name limit is cut to make room) beside `path`, only
// regular files, and only those last modified at least `min_age_seconds` ago, so that a
// write another running instance has in progress is left alone. Returns how many were
// removed; each is named on stdout.
int platform_remove_stale_temporaries(const char* path, unsigned min_age_seconds);

// Keeps a user's file aside before it is replaced or removed: renames `path` to the next
// of its numbered backup names, "<path>.bak", "<path>.bak01" ... "<path>.bak99",
// "<path>.bak100" and on, one above the highest number any of them takes, so that the
// numbers tell the order in which the backups were made (whatever their files' times say,
// a clock set back included). When `backups` regular files were kept before, the one of the
// lowest number, the oldest, is removed once the new one is made. A folder, device or FIFO
// under a backup's name is left alone and does not count. A name with no room for its
// suffix within the folder's name limit is cut, at a character boundary, and marked with
// eight hex digits of a hash of the whole name ("<cut>~XXXXXXXX.bak01", platform_fit_name):
// the backup stays in the same folder, and two long names cut alike keep their own backups.
enum PlatformKeepAside {
    platform_kept_aside,     // renamed (copied, by platform_keep_copy_aside); `kept` names it
    platform_nothing_kept,   // there was no file at `path`
    platform_keep_failed,    // no backup name took the file; `error` says why
};
struct PlatformKeptAs {
    char name[1100];        // the backup's path
    bool replaced_oldest;   // the oldest backup was removed to keep their number
    bool already_kept;      // platform_keep_copy_aside: the newest backup was the file already
    char error[160];
};
PlatformKeepAside platform_keep_aside(const char* path, int backups, PlatformKeptAs* kept);
// The same with a copy: `path` stays as it is and a copy of it (a hard link where the file
// system takes one) takes the backup name, so that a file is at `path` all the time, as
// when a new one is then written over it atomically. A link at `path` is followed: the
// copy is of the file it names. When the newest backup already is that file (a link to it,
// or the same bytes: kept before and not replaced since), no other is made: `kept` names
// that backup, with `already_kept`. A file that can be neither linked nor read
// whole, and anything but a regular file, cannot be kept this way: platform_keep_failed.
PlatformKeepAside platform_keep_copy_aside(const char* path, int backups, PlatformKeptAs* kept);

// Opens an existing file for reading ("rb") without ever blocking on the open: a FIFO, a
// device or a directory where a user's file belongs is refused, not waited on. Null when
// the file cannot be opened (errno says why) or is not a regular file (then errno is
// EINVAL and *not_regular, when given, is set).
std::FILE* platform_open_regular_file(const char* path, bool* not_regular = nullptr);

// Opens a diagnostic file for writing ("wb", or "ab" with `append`), created when missing,
// without ever blocking on the open: a FIFO, a device or a folder in its place is refused,
// not waited on or written to (then errno is EINVAL and *not_regular, when given, is set).
// A regular file is emptied only once it is known to be one. Null when refused or when the
// file cannot be opened (errno says why).
std::FILE* platform_open_regular_for_writing(const char* path, bool append,
                                             bool* not_regular = nullptr);

// Finishes an output file the user asked for (a log, a dump): flushes and closes it. False
// when this or any earlier write to it failed; errno then says why (EIO when only an earlier
// write's failure is known). Nothing and true for null.
bool platform_close_output(std::FILE* f);

// `path` with `suffix` appended ("<path>.lock", a save's name made from a ROM's), by the
// rule of the backups' names: a file name with no room for the suffix within its folder's
// name limit is cut at a character boundary and marked with eight hex digits of a hash of
// the whole name ("<cut>~XXXXXXXX<suffix>"); any name that fits is kept as it is. False
// (and `out` empty) when the result does not fit into `size` bytes.
bool platform_fit_name(const char* path, const char* suffix, char* out, std::size_t size);

// Holds a file the user keeps (a save) for this process, so that two running instances
// never write one file over the other's: an exclusive lock (flock) on "<path>.lock" beside
// it (named by platform_fit_name, so that every name the folder takes can be held), made
// when missing. A lock file that is there but may not be written (one a run as another
// user left) is held through a read-only handle, which excludes other holders alike. The
// lock file is left in place when released (removing it would let a later instance lock a
// new file while another still holds the old one); the hold ends with platform_release_file
// or with the process, however it ends. Returns a handle (0 or more). -1 when the file is
// held by another process (then *held_elsewhere, when given, is set), or when the lock file
// can be neither made nor opened or is not a regular file (errno says why; *held_elsewhere
// false).
int platform_hold_file(const char* path, bool* held_elsewhere = nullptr);
// Ends a hold; nothing for a negative handle.
void platform_release_file(int handle);

// Creates one folder (its parent must exist). True when it was created or already exists
// as a folder.
bool platform_make_directory(const char* path);

// ---- Threads ------------------------------------------------------------------

// A mutex for data shared with a background thread.
struct PlatformMutex;
PlatformMutex* platform_mutex_create();
void platform_mutex_lock(PlatformMutex* mutex);
void platform_mutex_unlock(PlatformMutex* mutex);

// Runs start(parameter) on a new thread that nobody joins; false when the thread cannot
// be created.
bool platform_thread_start_detached(void (*start)(void* parameter), void* parameter);

// ---- Sockets --------------------------------------------------------------------

// Opens an IPv4 UDP socket bound to any address and `port`. Returns its handle (0 or
// more), or -1 when the socket cannot be opened or the port cannot be bound.
int platform_udp_bind(int port);
// Closes a handle platform_udp_bind returned; nothing for a negative one.
void platform_udp_close(int handle);
