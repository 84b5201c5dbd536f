// Paths, time, child processes, file pickers and atomic file writes on Linux.
#include "platform.h"

#include "bytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

char* platform_exe_dir(char* out, std::size_t size) {
    if (!out || size == 0) return out;
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::size_t cut = 0;
    if (n > 0) {
        path[n] = '\0';
        const char* slash = std::strrchr(path, '/');
        if (slash) cut = static_cast<std::size_t>(slash - path) + 1;
    }
    if (cut == 0 || cut >= size) {
        std::snprintf(out, size, "./");
        return out;
    }
    std::memcpy(out, path, cut);
    out[cut] = '\0';
    return out;
}

std::uint64_t platform_perf_counter() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000ull +
           static_cast<std::uint64_t>(ts.tv_nsec);
}

std::uint64_t platform_perf_frequency() {
    return 1000000000ull;
}

double platform_process_cpu_seconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void platform_sleep_us(std::uint32_t us) {
    timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void platform_sleep_ms(std::uint32_t ms) {
    platform_sleep_us(ms * 1000u);
}

namespace {

// platform_run_capture, also ended early once `*stop` is set (by a signal handler).
int run_capture(const char* const* argv, std::uint32_t timeout_ms, char* out, std::size_t out_size,
                const volatile sig_atomic_t* stop) {
    if (out && out_size) out[0] = '\0';
    if (!argv || !argv[0]) return -1;
    int pipe_fd[2];
    if (pipe2(pipe_fd, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // An ignored signal stays ignored across exec: the program gets SIGPIPE and SIGXFSZ
    // back at their defaults (this process ignores them, platform_ignore_write_signals).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc =
        posix_spawnp(&pid, argv[0], &actions, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fd[1]);
    if (rc != 0) {
        close(pipe_fd[0]);
        return rc == ENOENT ? 127 : -1;
    }
    std::size_t used = 0;
    auto keep = [&](const char* chunk, std::size_t got) {
        if (!out || out_size <= 1) return;
        const std::size_t take = std::min(out_size - 1 - used, got);
        std::memcpy(out + used, chunk, take);
        used += take;
        out[used] = '\0';
    };
    // The answer is complete when the program itself exits, not when its output closes: a
    // program that leaves a helper of its own running hands that helper its output, and
    // waiting for the end of output would wait for the helper (at worst to the time limit,
    // and then the answer would be thrown away).
    const std::uint64_t deadline = platform_perf_counter() + std::uint64_t{timeout_ms} * 1000000ull;
    bool output_open = true;
    bool exited = false;
    bool reaped = false;   // false: someone else collected the exit, its status is unknown
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            exited = true;
            reaped = done == pid;
            break;
        }
        const std::uint64_t now = platform_perf_counter();
        if (now >= deadline || (stop && *stop)) break;
        // Short waits, so that the exit is seen soon after it happens.
        const int wait_ms =
            static_cast<int>(std::min<std::uint64_t>((deadline - now) / 1000000ull + 1, 20));
        if (!output_open) {
            platform_sleep_ms(static_cast<std::uint32_t>(wait_ms));
            continue;
        }
        pollfd pfd{pipe_fd[0], POLLIN, 0};
        const int ready = poll(&pfd, 1, wait_ms);
        if (ready < 0 && errno != EINTR) output_open = false;
        if (ready <= 0) continue;
        char chunk[512];
        const ssize_t got = read(pipe_fd[0], chunk, sizeof chunk);
        if (got > 0)
            keep(chunk, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            output_open = false;   // the program closed its output and may still be running
    }
    if (exited && output_open) {
        // What the program wrote before it exited is in the pipe; take that and stop, even
        // while a helper it left behind still holds the pipe open (a bounded read, so that
        // a helper that keeps writing cannot hold it either).
        fcntl(pipe_fd[0], F_SETFL, fcntl(pipe_fd[0], F_GETFL) | O_NONBLOCK);
        char chunk[512];
        for (int n = 0; n < 2048; ++n) {
            const ssize_t got = read(pipe_fd[0], chunk, sizeof chunk);
            if (got > 0)
                keep(chunk, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                break;
        }
    }
    close(pipe_fd[0]);
    if (!exited) {
        // Stopped early, the program is asked to end first (a picker closes its window); one
        // that is still there after a second, or one past the time limit, is killed.
        bool gone = false;
        if (stop && *stop) {
            kill(pid, SIGTERM);
            for (int n = 0; n < 50 && !gone; ++n) {
                const pid_t done = waitpid(pid, &status, WNOHANG);
                gone = done == pid || (done < 0 && errno != EINTR);
                if (!gone) platform_sleep_ms(20);
            }
        }
        if (!gone) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        return -1;
    }
    if (reaped && WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

}   // namespace

int platform_run_capture(const char* const* argv, std::uint32_t timeout_ms, char* out,
                         std::size_t out_size) {
    return run_capture(argv, timeout_ms, out, out_size, nullptr);
}

bool platform_program_installed(const char* name) {
    if (!name || !name[0]) return false;
    auto runnable = [](const char* path) {
        struct stat st {};
        return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
    };
    if (std::strchr(name, '/')) return runnable(name);
    // posix_spawnp searches these folders when PATH is not set.
    const char* env = std::getenv("PATH");
    const char* folder = env ? env : "/bin:/usr/bin";
    for (;;) {
        const char* end = std::strchr(folder, ':');
        const std::size_t len = end ? static_cast<std::size_t>(end - folder) : std::strlen(folder);
        // An empty entry is the current directory.
        std::vector<char> path(len + std::strlen(name) + 3);
        if (len == 0)
            std::snprintf(path.data(), path.size(), "./%s", name);
        else
            std::snprintf(path.data(), path.size(), "%.*s/%s", static_cast<int>(len), folder, name);
        if (runnable(path.data())) return true;
        if (!end) return false;
        folder = end + 1;
    }
}

namespace {

// "*.bin;*.tb" -> {"*.bin", "*.tb"}
std::vector<std::string> split_patterns(const char* patterns) {
    std::vector<std::string> parts;
    std::string cur;
    for (const char* p = patterns ? patterns : "";; ++p) {
        if (*p == ';' || *p == ' ' || *p == '\0') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
            if (*p == '\0') break;
        } else {
            cur += *p;
        }
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts, const char* sep) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) s += sep;
        s += parts[i];
    }
    return s;
}

// A picker may take as long as the user needs, but not forever.
constexpr std::uint32_t kDialogTimeoutMs = 30u * 60u * 1000u;

// The signals that end a run. While a picker is open the program waits in it and looks at
// nothing else, so that a quit request (SDL's SIGINT and SIGTERM, the quit flag's SIGHUP
// and SIGQUIT, or the default: the end of the process) would wait for the picker.
constexpr int dialog_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile sig_atomic_t dialog_signal = 0;

void on_dialog_signal(int sig) {
    dialog_signal = sig;
}

// For as long as a picker is open each of those signals (unless ignored) is caught; one
// that arrives ends the picker's process, and when the picker is over the signal is
// raised again under the handling it had before, so that the program ends as it does on
// that signal at any other time (the launcher's and the game's quit save what they keep).
struct DialogSignals {
    struct sigaction old[std::size(dialog_signals)];
    bool caught[std::size(dialog_signals)] = {};

    DialogSignals() {
        dialog_signal = 0;
        for (std::size_t i = 0; i < std::size(dialog_signals); ++i) {
            if (sigaction(dialog_signals[i], nullptr, &old[i]) != 0 || old[i].sa_handler == SIG_IGN)
                continue;
            struct sigaction sa {};
            sa.sa_handler = on_dialog_signal;
            sigemptyset(&sa.sa_mask);
            caught[i] = sigaction(dialog_signals[i], &sa, nullptr) == 0;
        }
    }
    ~DialogSignals() {
        for (std::size_t i = 0; i < std::size(dialog_signals); ++i)
            if (caught[i]) sigaction(dialog_signals[i], &old[i], nullptr);
        if (const int sig = dialog_signal) {
            dialog_signal = 0;
            raise(sig);
        }
    }
    DialogSignals(const DialogSignals&) = delete;
    DialogSignals& operator=(const DialogSignals&) = delete;
};

// Runs one dialog program; *status gets its exit status (127: it cannot be started). A
// signal that ends the picker reads as a cancel: the signal itself is raised once the
// picker is over.
PlatformDialogAnswer run_picker(std::vector<std::string>& args, char* out, std::size_t out_size,
                                int* status) {
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    out[0] = '\0';
    // Room for the line end and one byte more, so that an answer too long for `out` is seen
    // as such instead of being cut to a path that names another file.
    std::vector<char> answer(out_size + 3);
    *status =
        run_capture(argv.data(), kDialogTimeoutMs, answer.data(), answer.size(), &dialog_signal);
    if (dialog_signal) return platform_dialog_cancelled;
    std::size_t len = std::strlen(answer.data());
    while (len > 0 && (answer[len - 1] == '\n' || answer[len - 1] == '\r')) answer[--len] = '\0';
    // A cancel: the dialog closed without an answer (zenity and kdialog exit 1). Anything
    // else that is not a path is a dialog that did not work.
    if ((*status == 1 || *status == 0) && len == 0) return platform_dialog_cancelled;
    if (*status != 0) {
        if (*status != 127)
            std::fprintf(stderr, "[dialog] %s failed (exit status %d)\n", args[0].c_str(), *status);
        return platform_dialog_failed;
    }
    if (len >= out_size) {
        std::fprintf(stderr,
                     "[dialog] the chosen path is too long (more than %zu bytes); refused, not "
                     "shortened: %.60s...\n",
                     out_size - 1, answer.data());
        return platform_dialog_failed;
    }
    std::memcpy(out, answer.data(), len + 1);
    return platform_dialog_chosen;
}

}   // namespace

bool platform_file_dialog(PlatformDialogKind kind, const char* title, const char* start,
                          const PlatformFileFilter* filters, int filter_count, char* out,
                          std::size_t out_size) {
    return platform_file_dialog_ask(kind, title, start, filters, filter_count, out, out_size) ==
           platform_dialog_chosen;
}

PlatformDialogAnswer platform_file_dialog_ask(PlatformDialogKind kind, const char* title,
                                              const char* start, const PlatformFileFilter* filters,
                                              int filter_count, char* out, std::size_t out_size) {
    if (!out || out_size == 0) return platform_dialog_failed;
    out[0] = '\0';
    const DialogSignals signals;
    const std::string title_s = title ? title : "";
    int status = 0;
    // zenity first.
    {
        std::vector<std::string> args{"zenity", "--file-selection", "--title=" + title_s};
        if (kind == platform_dialog_save) args.push_back("--save");
        if (kind == platform_dialog_folder) args.push_back("--directory");
        if (start && *start) args.push_back(std::string("--filename=") + start);
        for (int i = 0; kind != platform_dialog_folder && i < filter_count; ++i)
            args.push_back("--file-filter=" + std::string(filters[i].name) + " | " +
                           join(split_patterns(filters[i].patterns), " "));
        const PlatformDialogAnswer a = run_picker(args, out, out_size, &status);
        if (dialog_signal) return a;
        // Only a missing zenity falls through to kdialog.
        if (status != 127) return a;
    }
    {
        std::vector<std::string> args{"kdialog", "--title", title_s};
        const char* verb = kind == platform_dialog_save     ? "--getsavefilename"
                           : kind == platform_dialog_folder ? "--getexistingdirectory"
                                                            : "--getopenfilename";
        args.push_back(verb);
        args.push_back(start && *start ? start : ".");
        if (kind != platform_dialog_folder && filter_count > 0) {
            std::vector<std::string> entries;
            for (int i = 0; i < filter_count; ++i)
                entries.push_back(join(split_patterns(filters[i].patterns), " ") + "|" +
                                  filters[i].name);
            args.push_back(join(entries, "\n"));
        }
        return run_picker(args, out, out_size, &status);
    }
}

namespace {

volatile sig_atomic_t quit_signal = 0;

void on_quit_signal(int) {
    quit_signal = 1;
}

}   // namespace

void platform_quit_signals_install() {
    quit_signal = 0;
    for (const int sig : {SIGHUP, SIGQUIT}) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = on_quit_signal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND | SA_RESTART;
        sigaction(sig, &sa, nullptr);
    }
}

bool platform_quit_signal_received() {
    return quit_signal != 0;
}

void platform_ignore_write_signals() {
    for (const int sig : {SIGPIPE, SIGXFSZ}) {
        struct sigaction sa {};
        sa.sa_handler = SIG_IGN;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

namespace {

// The folder part of a path ("." for a bare name, "/" for a file in the root).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Follows symbolic links from `path` to the file they finally name (which need not exist).
// False with errno set when a link cannot be read or there are too many of them, and with
// EPERM when `refused` holds for the path or any link on the way.
bool follow_links(const char* path, std::string* out,
                  bool (*refused)(const std::string& at) = nullptr) {
    std::string at(path);
    for (int hops = 0; hops < 40; ++hops) {
        if (refused && refused(at)) {
            errno = EPERM;
            return false;
        }
        struct stat sb;
        if (lstat(at.c_str(), &sb) != 0 || !S_ISLNK(sb.st_mode)) {
            *out = at;
            return true;
        }
        char target[4096];
        const ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
        if (n < 0) return false;
        if (n == static_cast<ssize_t>(sizeof target - 1)) {
            errno = ENAMETOOLONG;
            return false;
        }
        target[n] = '\0';
        // A relative link is relative to the folder that holds the link.
        if (target[0] == '/' || at.find('/') == std::string::npos)
            at = target;
        else
            at = folder_of(at) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

// Whether `path` lies in one of the kernel's own trees (/proc, /dev, /sys), where a
// user's file never belongs: /dev/stdout and /proc/self/fd/N are links to whatever the
// process has open, often a log the user keeps, and a file renamed over that would
// replace it. The folder is resolved first, so that a folder link into those trees counts;
// the file system's type catches proc and sysfs mounted elsewhere.
bool in_kernel_tree(const std::string& path) {
    auto under = [](const std::string& p, const char* root) {
        const std::size_t n = std::strlen(root);
        return p.compare(0, n, root) == 0 && (p.size() == n || p[n] == '/');
    };
    auto kernel = [&](const std::string& p) {
        return under(p, "/proc") || under(p, "/dev") || under(p, "/sys");
    };
    if (kernel(path)) return true;
    const std::string folder = folder_of(path);
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved) && kernel(resolved)) return true;
    struct statfs fs {};
    return statfs(folder.c_str(), &fs) == 0 &&
           (fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC);
}

// `target` with its file name cut, at a character boundary, where that leaves no room for
// `added` more bytes within the folder's name limit (pathconf), so that a name made from it
// stays in the same folder and never fails for being too long. `cut`, when given, tells
// whether it was.
std::string name_with_room(const std::string& target, std::size_t added, bool* cut = nullptr) {
    const std::size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    long limit = pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    if (limit <= 0 || limit > 4096) limit = 255;   // unknown: the common limit
    const std::size_t room =
        static_cast<std::size_t>(limit) > added ? static_cast<std::size_t>(limit) - added : 1;
    if (cut) *cut = name.size() > room;
    if (name.size() > room) {
        std::size_t at = room;
        while (at > 1 && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) --at;
        name.resize(at);
    }
    return dir + name;
}

// `target` with `suffix` appended. A file name with no room for the suffix within the
// folder's name limit is cut (name_with_room) and marked with eight hex digits of a hash of
// the whole name ("<cut>~XXXXXXXX<suffix>"), so that two long names that differ only where
// they are cut keep names of their own.
std::string fitted_name(const std::string& target, const char* suffix) {
    const std::size_t added = std::strlen(suffix);
    bool cut = false;
    const std::string whole = name_with_room(target, added, &cut);
    if (!cut) return whole + suffix;
    const std::size_t slash = target.rfind('/');
    const std::string file = slash == std::string::npos ? target : target.substr(slash + 1);
    char tag[16];
    std::snprintf(tag, sizeof tag, "~%08X",
                  static_cast<unsigned>(fnv1a64_bytes(fnv1a64_basis, file.data(), file.size())));
    return name_with_room(target, added + std::strlen(tag)) + tag + suffix;
}

// What every temporary of `target` starts with: "<target>.tmp." in the target's own folder
// (mkostemp's six characters follow), the name cut to make room for the 11 bytes: a name
// the folder takes as a target must never fail for its temporary, and the temporary stays
// in the same folder so that the rename is atomic (mkostemp keeps it unique). The sweep of
// stale temporaries uses the same rule, so it finds them too.
std::string temporary_prefix(const std::string& target) {
    return name_with_room(target, 11) + ".tmp.";   // ".tmp.XXXXXX"
}

}   // namespace

bool platform_write_file_atomic(const char* path, const void* data, std::size_t size, char* error,
                                std::size_t error_size) {
    auto fail_text = [&](const char* what) {
        if (error && error_size)
            std::snprintf(error, error_size, "%s: %s", path ? path : "(null)", what);
        return false;
    };
    auto fail = [&](const char* what, int err) {
        if (error && error_size)
            std::snprintf(error, error_size, "%s: %s: %s", path ? path : "(null)", what,
                          std::strerror(err));
        return false;
    };
    if (!path || !*path) return fail("no file name", EINVAL);
    // A link is written through: its target is replaced and the link stays a link.
    std::string target;
    if (!follow_links(path, &target, in_kernel_tree)) {
        if (errno != EPERM) return fail("cannot follow the link", errno);
        // A device or FIFO there is said as such; what the kernel's link leads to in the
        // end (a log, some other file) is refused all the same.
        std::string end;
        struct stat at;
        if (follow_links(path, &end) && stat(end.c_str(), &at) == 0 && !S_ISREG(at.st_mode))
            return fail_text("not a regular file; not replaced");
        return fail_text("leads into /proc, /dev or /sys; not replaced");
    }
    // A new file gets the usual permissions; a replaced one keeps its own.
    mode_t mode = 0644;
    struct stat sb;
    if (stat(target.c_str(), &sb) == 0) {
        // A device, FIFO or folder where the file belongs is never replaced by a file.
        if (!S_ISREG(sb.st_mode)) return fail_text("not a regular file; not replaced");
        // A file the user may not write stays as it is (rename would ignore that): one made
        // read-only, or another user's (one a run with sudo left), which is said as such,
        // since its mode alone would not tell the user why.
        if ((sb.st_mode & 0222) == 0) return fail_text("the file is read-only; not replaced");
        if (access(target.c_str(), W_OK) != 0 && errno == EACCES)
            return fail_text(sb.st_uid != geteuid()
                                 ? "the file belongs to another user and this one may not "
                                   "write it; not replaced"
                                 : "the file is read-only; not replaced");
        mode = sb.st_mode & 07777;
    }
    std::string tmp = temporary_prefix(target) + "XXXXXX";
    const int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create temporary file", errno);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            close(fd);
            unlink(tmp.c_str());
            return fail("write failed", err);
        }
        done += static_cast<std::size_t>(n);
    }
    // mkostemp creates the file 0600.
    fchmod(fd, mode);
    if (fsync(fd) != 0) {
        const int err = errno;
        close(fd);
        unlink(tmp.c_str());
        return fail("flush to disk failed", err);
    }
    if (close(fd) != 0) {
        const int err = errno;
        unlink(tmp.c_str());
        return fail("close failed", err);
    }
    if (rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        unlink(tmp.c_str());
        return fail("rename failed", err);
    }
    // Make the rename itself durable.
    const int dfd = open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

bool platform_write_error_at_open(const char* error) {
    if (!error) return false;
    for (const char* what : {"no file name", "cannot follow the link", "; not replaced",
                             "cannot create temporary file"})
        if (std::strstr(error, what)) return true;
    return false;
}

std::FILE* platform_open_regular_file(const char* path, bool* not_regular) {
    if (not_regular) *not_regular = false;
    if (!path || !*path) {
        errno = ENOENT;
        return nullptr;
    }
    // O_NONBLOCK makes the open of a FIFO without a writer return at once; it is cleared
    // again once the file is known to be a regular one.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat sb {};
    const bool stat_ok = fstat(fd, &sb) == 0;
    if (!stat_ok || !S_ISREG(sb.st_mode)) {
        const int err = stat_ok ? EINVAL : errno;
        close(fd);
        if (stat_ok && not_regular) *not_regular = true;
        errno = err;
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = fdopen(fd, "rb");
    if (!f) {
        const int err = errno;
        close(fd);
        errno = err;
    }
    return f;
}

std::FILE* platform_open_regular_for_writing(const char* path, bool append, bool* not_regular) {
    if (not_regular) *not_regular = false;
    if (!path || !*path) {
        errno = ENOENT;
        return nullptr;
    }
    auto refuse = [&](int fd) -> std::FILE* {
        if (fd >= 0) close(fd);
        if (not_regular) *not_regular = true;
        errno = EINVAL;
        return nullptr;
    };
    // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of waiting for one.
    // No O_TRUNC: a device is never truncated; a regular file is emptied below.
    const int fd =
        open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0),
             0644);
    if (fd < 0) return errno == ENXIO || errno == EISDIR ? refuse(-1) : nullptr;
    struct stat sb {};
    if (fstat(fd, &sb) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        return nullptr;
    }
    if (!S_ISREG(sb.st_mode)) return refuse(fd);
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!append && ftruncate(fd, 0) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        return nullptr;
    }
    std::FILE* f = fdopen(fd, append ? "ab" : "wb");
    if (!f) {
        const int err = errno;
        close(fd);
        errno = err;
    }
    return f;
}

namespace {

// The highest number a backup name takes: nine digits.
constexpr long backup_number_max = 999999999;

// The backup of `path` numbered n: "<path>.bak" for 0, "<path>.bak01" ... "<path>.bak99",
// "<path>.bak100" and so on, fitted to the folder's name limit (fitted_name).
std::string backup_name(const char* path, long n) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, n == 0 ? ".bak" : ".bak%02ld", n);
    return fitted_name(path, suffix);
}

// The number of the folder entry `entry` when it is one of the backup names of `path`
// exactly as backup_name makes them, else -1.
long backup_number(const std::string& entry, const char* path) {
    std::size_t digits = entry.size();
    while (digits > 0 && entry[digits - 1] >= '0' && entry[digits - 1] <= '9') --digits;
    const std::size_t count = entry.size() - digits;
    if (count > 9 || digits < 4 || entry.compare(digits - 4, 4, ".bak") != 0) return -1;
    const long n = count ? std::strtol(entry.c_str() + digits, nullptr, 10) : 0;
    const std::string name = backup_name(path, n);
    const std::size_t slash = name.rfind('/');
    return name.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, entry) == 0
               ? n
               : -1;
}

// The backups of `path` as the folder holds them: the highest number a backup name takes
// (-1 when none does) and the numbers of those that are regular files. A folder, device or
// FIFO under a backup's name is not a backup: left alone, it only takes its number.
struct BackupScan {
    long highest = -1;
    std::vector<long> regular;
};
bool scan_backups(const char* path, BackupScan* scan) {
    const std::string folder = folder_of(path);
    DIR* d = opendir(folder.c_str());
    if (!d) return false;
    while (const dirent* e = readdir(d)) {
        const long n = backup_number(e->d_name, path);
        if (n < 0) continue;
        scan->highest = std::max(scan->highest, n);
        struct stat sb;
        if (lstat((folder + "/" + e->d_name).c_str(), &sb) == 0 && S_ISREG(sb.st_mode))
            scan->regular.push_back(n);
    }
    closedir(d);
    return true;
}

// Renames `from` into the backups of `path` (see platform_keep_aside): under the number
// after the highest one taken, so that the numbers tell the order in which the backups were
// made whatever their files' times say; then, when `backups` regular files were kept
// before, the one of the lowest number is removed.
PlatformKeepAside move_into_backups(const char* from, const char* path, int backups,
                                    PlatformKeptAs* kept) {
    const auto failed = [&](const char* what) {
        std::snprintf(kept->error, sizeof kept->error, "%s", what);
        return platform_keep_failed;
    };
    BackupScan scan;
    if (!scan_backups(path, &scan)) return failed(std::strerror(errno));
    if (scan.highest >= backup_number_max) return failed("the last backup number is taken");
    const std::string target = backup_name(path, scan.highest + 1);
    if (target.size() >= sizeof kept->name) return failed("the backup's path is too long");
    struct stat sb;
    if (lstat(target.c_str(), &sb) == 0) return failed("the next backup name is taken");
    if (std::rename(from, target.c_str()) != 0)
        return errno == ENOENT ? platform_nothing_kept   // the file went away by itself
                               : failed(std::strerror(errno));
    std::snprintf(kept->name, sizeof kept->name, "%s", target.c_str());
    if (!scan.regular.empty() && scan.regular.size() >= static_cast<std::size_t>(backups)) {
        const long oldest = *std::min_element(scan.regular.begin(), scan.regular.end());
        kept->replaced_oldest = std::remove(backup_name(path, oldest).c_str()) == 0;
    }
    return platform_kept_aside;
}

// Whether the regular files `a` and `b`, `size` bytes each, hold the same bytes.
bool same_bytes(const char* a, const char* b, off_t size) {
    std::FILE* fa = platform_open_regular_file(a);
    std::FILE* fb = fa ? platform_open_regular_file(b) : nullptr;
    bool same = fa && fb;
    char ba[4096], bb[4096];
    for (off_t left = size; same && left > 0;) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(left, sizeof ba));
        same = std::fread(ba, 1, want, fa) == want && std::fread(bb, 1, want, fb) == want &&
               std::memcmp(ba, bb, want) == 0;
        left -= static_cast<off_t>(want);
    }
    if (fa) std::fclose(fa);
    if (fb) std::fclose(fb);
    return same;
}

// Writes a copy of the regular file `from` (`size` bytes, permissions `mode`, which the
// copy takes, as a link would share them) into the new file `to`, flushed to disk. Null
// when done; else why not (`to` then removed).
const char* copy_into_new_file(const char* from, off_t size, mode_t mode, const char* to) {
    std::FILE* in = platform_open_regular_file(from);
    if (!in) return std::strerror(errno);
    const int fd = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const char* why = fd < 0 ? std::strerror(errno) : nullptr;
    if (!why && fchmod(fd, mode & 0777) != 0) why = std::strerror(errno);
    char buffer[65536];
    off_t done = 0;
    while (!why) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (std::ferror(in)) why = "the file could not be read whole";
        for (std::size_t put = 0; !why && put < n;) {
            const ssize_t w = write(fd, buffer + put, n - put);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                why = w < 0 ? std::strerror(errno) : "write failed";
            else
                put += static_cast<std::size_t>(w);
        }
        done += static_cast<off_t>(n);
        if (n < sizeof buffer) break;
    }
    std::fclose(in);
    if (!why && done != size) why = "the file could not be read whole";   // it changed size
    if (!why && fsync(fd) != 0) why = std::strerror(errno);
    if (fd >= 0 && close(fd) != 0 && !why) why = std::strerror(errno);
    if (why && fd >= 0) unlink(to);
    return why;
}

}   // namespace

PlatformKeepAside platform_keep_aside(const char* path, int backups, PlatformKeptAs* kept) {
    *kept = PlatformKeptAs{};
    struct stat own;
    if (lstat(path, &own) != 0 && errno == ENOENT) return platform_nothing_kept;
    return move_into_backups(path, path, backups, kept);
}

PlatformKeepAside platform_keep_copy_aside(const char* path, int backups, PlatformKeptAs* kept) {
    *kept = PlatformKeptAs{};
    const auto failed = [&](const char* what) {
        std::snprintf(kept->error, sizeof kept->error, "%s", what);
        return platform_keep_failed;
    };
    std::string file;
    struct stat sb;
    if (!follow_links(path, &file)) return failed(std::strerror(errno));
    if (stat(file.c_str(), &sb) != 0)
        return errno == ENOENT ? platform_nothing_kept : failed(std::strerror(errno));
    if (!S_ISREG(sb.st_mode)) return failed("not a regular file");
    // A file kept aside before and not replaced since (its new version was never written)
    // is the newest backup already: another one of it would only push an older backup out
    // of the rotation.
    BackupScan scan;
    if (scan_backups(path, &scan) &&
        std::find(scan.regular.begin(), scan.regular.end(), scan.highest) != scan.regular.end()) {
        const std::string newest = backup_name(path, scan.highest);
        struct stat nb;
        if (newest.size() < sizeof kept->name && stat(newest.c_str(), &nb) == 0 &&
            ((nb.st_dev == sb.st_dev && nb.st_ino == sb.st_ino) ||
             (nb.st_size == sb.st_size && same_bytes(file.c_str(), newest.c_str(), sb.st_size)))) {
            std::snprintf(kept->name, sizeof kept->name, "%s", newest.c_str());
            kept->already_kept = true;
            return platform_kept_aside;
        }
    }
    // The copy gets a temporary name first ("<path>.tmp.XXXXXX", which the clean-up of
    // stale temporaries knows), then takes its backup name by a rename.
    std::string tmp = temporary_prefix(path) + "XXXXXX";
    const int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return failed(std::strerror(errno));
    close(fd);
    unlink(tmp.c_str());
    // A hard link keeps the very bytes without reading them; a file system that takes
    // none gets a copy, written under the temporary name itself.
    if (link(file.c_str(), tmp.c_str()) != 0)
        if (const char* why = copy_into_new_file(file.c_str(), sb.st_size, sb.st_mode, tmp.c_str()))
            return failed(why);
    const PlatformKeepAside r = move_into_backups(tmp.c_str(), path, backups, kept);
    if (r != platform_kept_aside) unlink(tmp.c_str());
    return r == platform_nothing_kept ? failed("the copy went away") : r;
}

int platform_remove_stale_temporaries(const char* path, unsigned min_age_seconds) {
    if (!path || !*path) return 0;
    // The writer puts its temporary beside the file a link names.
    std::string full;
    if (!follow_links(path, &full)) full = path;
    const std::size_t slash = full.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : full.substr(0, slash + 1);
    const std::string prefix = temporary_prefix(full).substr(slash + 1);
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    const time_t now = time(nullptr);
    int removed = 0;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // Exactly the writer's pattern: the target's name, ".tmp." and mkostemp's six
        // characters.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](char c) {
                             return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                    (c >= '0' && c <= '9');
                         }))
            continue;
        const std::string victim = (slash == std::string::npos ? std::string() : dir) + name;
        struct stat sb;
        if (lstat(victim.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) continue;
        if (now - sb.st_mtime < static_cast<time_t>(min_age_seconds)) continue;
        if (unlink(victim.c_str()) == 0) {
            std::printf("[files] removed %s, left by an interrupted write\n", victim.c_str());
            ++removed;
        }
    }
    closedir(d);
    return removed;
}

bool platform_close_output(std::FILE* f) {
    if (!f) return true;
    int err = 0;
    if (std::fflush(f) != 0)
        err = errno;
    else if (std::ferror(f))
        err = EIO;   // an earlier write failed; its reason is gone
    if (std::fclose(f) != 0 && err == 0) err = errno;
    errno = err;
    return err == 0;
}

bool platform_fit_name(const char* path, const char* suffix, char* out, std::size_t size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    if (!path || !*path) return false;
    const std::string name = fitted_name(path, suffix ? suffix : "");
    if (name.size() >= size) return false;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return true;
}

int platform_hold_file(const char* path, bool* held_elsewhere) {
    if (held_elsewhere) *held_elsewhere = false;
    if (!path || !*path) {
        errno = EINVAL;
        return -1;
    }
    const std::string lock = fitted_name(path, ".lock");
    // Never blocks on the open: a FIFO or device in the lock's place is refused.
    const int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = open(lock.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A lock file this user may not write (left by a run as another user, such as one with
    // sudo) is held all the same through a read-only handle: flock needs no write access,
    // and it excludes every other holder of the file whatever their handles allow. Only a
    // lock that cannot be opened at all refuses the hold (the reason the first open gave).
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const int err = errno;
        fd = open(lock.c_str(), O_RDONLY | flags);
        if (fd < 0) errno = err;
    }
    if (fd < 0) return -1;
    struct stat sb;
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    int rc;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int err = errno;
        close(fd);
        if (held_elsewhere) *held_elsewhere = err == EWOULDBLOCK;
        errno = err;
        return -1;
    }
    return fd;
}

void platform_release_file(int handle) {
    if (handle < 0) return;
    flock(handle, LOCK_UN);
    close(handle);
}

bool platform_make_directory(const char* path) {
    if (!path || !path[0]) return false;
    if (mkdir(path, 0755) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

void platform_zero_memory(void* data, std::size_t size) {
    auto* p = static_cast<std::uint8_t*>(data);
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t end = begin + size;
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (page == 0 || first >= last) {
        std::memset(p, 0, size);
        return;
    }
    std::memset(p, 0, first - begin);
    std::memset(reinterpret_cast<void*>(last), 0, end - last);
    void* fresh = mmap(reinterpret_cast<void*>(first), last - first, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (fresh == MAP_FAILED) std::memset(reinterpret_cast<void*>(first), 0, last - first);
}
