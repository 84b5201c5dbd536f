#include "platform.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using files_test::read_file;

std::filesystem::path scratch_dir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("corvane_platform_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(Os, ExeDirEndsWithSlashAndHoldsThisProgram) {
    char dir[512];
    platform_exe_dir(dir, sizeof dir);
    const std::string d = dir;
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(d + "test_platform"));
    char tiny[4];
    EXPECT_STREQ(platform_exe_dir(tiny, sizeof tiny), "./");   // too small: fallback
}

TEST(Os, CountersAdvance) {
    const auto a = platform_perf_counter();
    platform_sleep_ms(2);
    const auto b = platform_perf_counter();
    EXPECT_GE(b - a, platform_perf_frequency() / 1000);
    EXPECT_GE(platform_process_cpu_seconds(), 0.0);
}

TEST(Os, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    const auto dir = scratch_dir();
    const std::string path = (dir / "save.srm").string();
    char err[256] = "";
    ASSERT_TRUE(platform_write_file_atomic(path.c_str(), "old contents", 12, err, sizeof err))
        << err;
    ASSERT_TRUE(platform_write_file_atomic(path.c_str(), "new", 3, err, sizeof err)) << err;
    EXPECT_EQ(read_file(path), "new");
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    std::filesystem::remove_all(dir);
}

// Every name the folder takes can be written, up to its name limit: the temporary's name
// is cut to fit (at a character boundary) rather than making the write fail, and the
// start-up sweep finds a temporary of such a name.
TEST(Os, AtomicWriteTakesEveryNameUpToTheFoldersLimit) {
    const auto dir = scratch_dir() / "long_names";
    std::filesystem::create_directories(dir);
    const long limit = pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 20);
    const auto length = static_cast<std::size_t>(limit);
    // Two-byte characters whose cut would fall inside one, and plain names around the
    // point where ".tmp.XXXXXX" no longer fits.
    std::string wide = "x";
    while (wide.size() + 2 <= length) wide += "\xC3\xA9";
    for (const std::string& name : {std::string(length - 11, 'a'), std::string(length - 10, 'b'),
                                    std::string(250, 'c'), std::string(length, 'd'), wide}) {
        SCOPED_TRACE(name.size());
        const std::string path = (dir / name).string();
        char err[1024] = "";
        ASSERT_TRUE(platform_write_file_atomic(path.c_str(), "first", 5, err, sizeof err)) << err;
        ASSERT_TRUE(platform_write_file_atomic(path.c_str(), "second", 6, err, sizeof err)) << err;
        EXPECT_EQ(read_file(path), "second");
        int entries = 0;
        for (auto& e : std::filesystem::directory_iterator(dir)) {
            ++entries;
            EXPECT_EQ(e.path().filename().string(), name) << "no temporary is left";
        }
        EXPECT_EQ(entries, 1);
        std::filesystem::remove(path);
    }
    // A temporary left by a killed write of a 250-byte name: its name is cut to leave room
    // for ".tmp." and six characters; the sweep removes it and nothing else.
    const std::string target = (dir / std::string(250, 'e')).string();
    std::ofstream(target) << "kept";
    const std::string left = (dir / (std::string(length - 11, 'e') + ".tmp.AbC123")).string();
    std::ofstream(left) << "half";
    EXPECT_EQ(platform_remove_stale_temporaries(target.c_str(), 0), 1);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(read_file(target), "kept");
    std::filesystem::remove_all(dir);
}

// Every name the folder takes can be kept aside, up to its name limit: a backup name with
// no room for its suffix is cut to fit (at a character boundary), stays in the same folder
// and is marked so that two long names cut alike never share their backups.
TEST(Os, KeepAsideTakesEveryNameUpToTheFoldersLimit) {
    const auto dir = scratch_dir() / "long_backups";
    std::filesystem::create_directories(dir);
    const auto length = static_cast<std::size_t>(pathconf(dir.c_str(), _PC_NAME_MAX));
    ASSERT_GT(length, 20u);
    std::string wide = "x";
    while (wide.size() + 2 <= length) wide += "\xC3\xA9";
    const struct {
        std::string name;
        int whole;   // how many of the first backups keep the whole name (".bak", ".bak01" ...)
    } cases[] = {
        {std::string(length - 6, 'a'), 3},   // ".bak01" just fits
        {std::string(length - 5, 'b'), 1},   // ".bak" fits, ".bak01" does not
        {std::string(length - 3, 'c'), 0}, {std::string(length, 'd'), 0}, {wide, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        const std::string path = (dir / c.name).string();
        std::vector<std::string> kept_as;
        for (int n = 0; n < 3; ++n) {
            std::ofstream(path) << "v" << n;
            PlatformKeptAs kept;
            ASSERT_EQ(platform_keep_aside(path.c_str(), 10, &kept), platform_kept_aside)
                << kept.error;
            const std::filesystem::path backup = kept.name;
            EXPECT_EQ(backup.parent_path(), dir);
            const std::string file = backup.filename().string();
            const std::string suffix = n ? ".bak0" + std::to_string(n) : ".bak";
            if (n < c.whole) {
                EXPECT_EQ(file, c.name + suffix);
            } else {
                // The cut name, '~', eight hex digits, the suffix, within the limit.
                const std::size_t stem = file.size() - suffix.size() - 9;
                EXPECT_LE(file.size(), length);
                EXPECT_GE(file.size(), length - 1);   // one less where a character was whole
                EXPECT_EQ(file.compare(0, stem, c.name, 0, stem), 0) << file;
                EXPECT_EQ(file[stem], '~') << file;
                EXPECT_EQ(file.find_first_not_of("0123456789ABCDEF", stem + 1),
                          file.size() - suffix.size())
                    << file;
                EXPECT_EQ(file.substr(file.size() - suffix.size()), suffix);
            }
            EXPECT_EQ(read_file(kept.name), "v" + std::to_string(n));
            kept_as.push_back(kept.name);
        }
        EXPECT_NE(kept_as[0], kept_as[1]);
        EXPECT_NE(kept_as[1], kept_as[2]);
        // A copy kept aside takes the next name; the file stays.
        std::ofstream(path) << "v3";
        PlatformKeptAs kept;
        ASSERT_EQ(platform_keep_copy_aside(path.c_str(), 10, &kept), platform_kept_aside)
            << kept.error;
        EXPECT_EQ(std::filesystem::path(kept.name).parent_path(), dir);
        EXPECT_EQ(std::find(kept_as.begin(), kept_as.end(), kept.name), kept_as.end());
        EXPECT_EQ(read_file(kept.name), "v3");
        EXPECT_EQ(read_file(path), "v3");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // Two names of the full length that differ only in their last characters (a game's
    // first and second revision): each keeps its own backups.
    const std::string first = (dir / (std::string(length - 5, 'e') + "1.srm")).string();
    const std::string second = (dir / (std::string(length - 5, 'e') + "2.srm")).string();
    for (int n = 0; n < 2; ++n)
        for (const std::string* path : {&first, &second}) {
            std::ofstream(*path) << (path == &first ? "first" : "second") << n;
            PlatformKeptAs kept;
            ASSERT_EQ(platform_keep_aside(path->c_str(), 10, &kept), platform_kept_aside)
                << kept.error;
            EXPECT_FALSE(kept.replaced_oldest) << kept.name;
        }
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        ++entries;
        const std::string text = read_file(e.path().string());
        EXPECT_TRUE(text == "first0" || text == "first1" || text == "second0" || text == "second1")
            << text;
    }
    EXPECT_EQ(entries, 4);
    std::filesystem::remove_all(dir);
}

// Backups rotate by the order in which they were made, which their numbers tell, never by
// their files' times: after the clock went back (ten backups dated a day ahead, the lowest
// number the newest by its time) each new backup takes the next number and the one of the
// lowest number goes, so no new backup replaces the one made before it.
TEST(Os, BackupsRotateByTheirNumberNotTheirTimes) {
    const auto dir = scratch_dir() / "rotation";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "game.srm").string();
    const auto ahead = std::filesystem::file_time_type::clock::now() + std::chrono::hours(24);
    for (int n = 0; n < 10; ++n) {
        const std::string name = path + (n ? ".bak0" + std::to_string(n) : std::string(".bak"));
        std::ofstream(name) << "old" << n;
        std::filesystem::last_write_time(name, ahead - std::chrono::minutes(n));
    }
    const struct {
        const char* made;
        const char* gone;
    } steps[] = {{".bak10", ".bak"}, {".bak11", ".bak01"}, {".bak12", ".bak02"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(steps[i].made);
        std::ofstream(path) << "new" << i;
        PlatformKeptAs kept;
        ASSERT_EQ(platform_keep_aside(path.c_str(), 10, &kept), platform_kept_aside) << kept.error;
        EXPECT_EQ(std::string(kept.name), path + steps[i].made);
        EXPECT_TRUE(kept.replaced_oldest);
        EXPECT_FALSE(std::filesystem::exists(path + steps[i].gone));
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(read_file(path + steps[j].made), "new" + std::to_string(j));
    }
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 10);
    EXPECT_EQ(read_file(path + ".bak03"), "old3");
    std::filesystem::remove_all(dir);
}

// A save's hold takes every name the folder takes, up to its name limit: the lock file's
// name is fitted by the backups' rule (platform_fit_name), so a second hold of the same
// save is told that it is held, whatever the name's length. Names with room keep
// "<name>.lock".
TEST(Os, HoldTakesEveryNameUpToTheFoldersLimit) {
    const auto dir = scratch_dir() / "long_holds";
    std::filesystem::create_directories(dir);
    const auto length = static_cast<std::size_t>(pathconf(dir.c_str(), _PC_NAME_MAX));
    ASSERT_GT(length, 20u);
    for (std::size_t size = length - 6; size <= length; ++size) {
        SCOPED_TRACE(size);
        const std::string name(size, 's');
        const std::string path = (dir / name).string();
        bool elsewhere = true;
        const int first = platform_hold_file(path.c_str(), &elsewhere);
        ASSERT_GE(first, 0) << std::strerror(errno);
        EXPECT_FALSE(elsewhere);
        const int second = platform_hold_file(path.c_str(), &elsewhere);
        EXPECT_EQ(second, -1);
        EXPECT_TRUE(elsewhere);
        char lock[1100];
        ASSERT_TRUE(platform_fit_name(path.c_str(), ".lock", lock, sizeof lock));
        EXPECT_TRUE(std::filesystem::is_regular_file(lock)) << lock;
        const std::string file = std::filesystem::path(lock).filename().string();
        EXPECT_LE(file.size(), length);
        if (size + 5 <= length) {
            EXPECT_EQ(file, name + ".lock");
        } else {
            EXPECT_EQ(file.substr(file.size() - 14, 1), "~") << file;
        }
        platform_release_file(second);
        platform_release_file(first);
        const int again = platform_hold_file(path.c_str(), &elsewhere);
        EXPECT_GE(again, 0) << "released";
        platform_release_file(again);
    }
    char small[8];
    EXPECT_FALSE(platform_fit_name("/tmp/game", ".lock", small, sizeof small));
    EXPECT_STREQ(small, "");
    std::filesystem::remove_all(dir);
}

// A user who finds a file that another user left (root's, made by a run with sudo) may read
// it, not write it. Tests run as root play that user as nobody (65534), the file being
// root's own; run as any other user, they play it as themselves with the file's mode taking
// away what the other user's ownership would.
struct OtherUser {
    const bool root = geteuid() == 0;
    // Gives `path` the mode another user's file has for this user: readable or not.
    void make_others(const std::string& path, bool readable) const {
        ASSERT_EQ(chmod(path.c_str(), readable ? (root ? 0644 : 0444) : (root ? 0600 : 0)), 0);
    }
    // Starts `body` in a child process as that user; its result (0: as expected) is the
    // child's exit code, 99 when the user could not be taken.
    pid_t start(const std::function<int()>& body) const {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(99);
            _exit(body());
        }
        return pid;
    }
    static int result(pid_t pid) {
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid) return 100;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
    int run(const std::function<int()>& body) const { return result(start(body)); }
};

// A lock file the user may read but not write is held all the same, through a read-only
// handle, and that hold still keeps every other holder out, one through a writable handle
// included, as that one keeps it out. A lock that cannot be opened at all (nor read, or
// not there in a folder the user cannot write) refuses the hold with the reason.
TEST(Os, AHoldTakesALockFileTheUserCannotWrite) {
    const auto dir = scratch_dir() / "others_lock";
    std::filesystem::create_directories(dir);
    const OtherUser other;
    const std::string save = (dir / "game.srm").string();
    const std::string lock = save + ".lock";
    {
        bool elsewhere = true;
        const int made = platform_hold_file(save.c_str(), &elsewhere);   // the other user's run
        ASSERT_GE(made, 0) << std::strerror(errno);
        platform_release_file(made);
    }
    other.make_others(lock, true);
    ASSERT_EQ(other.run([&] {
        bool elsewhere = true;
        const int held = platform_hold_file(save.c_str(), &elsewhere);
        if (held < 0 || elsewhere) return 1;
        const int second = platform_hold_file(save.c_str(), &elsewhere);
        if (second != -1 || !elsewhere) return 2;
        platform_release_file(held);
        return 0;
    }),
              0);
    // A writable holder keeps the read-only one out.
    bool elsewhere = false;
    const int writable = platform_hold_file(save.c_str(), &elsewhere);
    ASSERT_GE(writable, 0);
    EXPECT_EQ(other.run([&] {
        bool held_elsewhere = false;
        return platform_hold_file(save.c_str(), &held_elsewhere) == -1 && held_elsewhere ? 0 : 1;
    }),
              0);
    platform_release_file(writable);
    // A read-only holder keeps the writable one out.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t holder = other.start([&] {
        const int held = platform_hold_file(save.c_str());
        char c = held >= 0 ? '1' : '0';
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) < 0) return 2;
        return held >= 0 ? 0 : 1;
    });
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    EXPECT_EQ(platform_hold_file(save.c_str(), &elsewhere), -1);
    EXPECT_TRUE(elsewhere);
    ASSERT_EQ(write(go[1], "x", 1), 1);
    EXPECT_EQ(OtherUser::result(holder), 0);
    for (const int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
    const int after = platform_hold_file(save.c_str(), &elsewhere);
    EXPECT_GE(after, 0) << "released with the holder";
    platform_release_file(after);

    // Refused: a lock the user can open in no way.
    const std::string closed = (dir / "closed").string();
    std::filesystem::create_directories(closed);
    const std::string unreadable = closed + "/game.srm";
    std::ofstream(unreadable + ".lock");
    other.make_others(unreadable + ".lock", false);
    const std::string missing = (dir / "closed" / "other.srm").string();
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
    for (const std::string* path : {&unreadable, &missing}) {
        SCOPED_TRACE(*path);
        EXPECT_EQ(other.run([&] {
            bool held_elsewhere = true;
            const int held = platform_hold_file(path->c_str(), &held_elsewhere);
            return held == -1 && !held_elsewhere && errno == EACCES ? 0 : 1;
        }),
                  0);
    }
    EXPECT_FALSE(std::filesystem::exists(missing + ".lock"));
    chmod(closed.c_str(), 0755);
    std::filesystem::remove_all(dir);
}

// Another user's file (one a run with sudo left) is not replaced, and the refusal says whose
// it is: its mode would let its owner write it, so "read-only" would not tell the user why.
// Run as any other user than root the file is the user's own, made 0444: read-only.
TEST(Os, AnotherUsersFileIsRefusedAsTheirs) {
    const auto dir = scratch_dir() / "others_file";
    std::filesystem::create_directories(dir);
    const OtherUser other;
    const std::string save = (dir / "game.srm").string();
    char err[512] = {};
    ASSERT_TRUE(platform_write_file_atomic(save.c_str(), "theirs", 6, err, sizeof err)) << err;
    other.make_others(save, true);
    const char* expected = other.root ? ": the file belongs to another user and this one may not "
                                        "write it; not replaced"
                                      : ": the file is read-only; not replaced";
    EXPECT_EQ(other.run([&] {
        char message[512] = {};
        if (platform_write_file_atomic(save.c_str(), "mine", 4, message, sizeof message)) return 1;
        if (!platform_write_error_at_open(message)) return 2;
        return std::string(message) == save + expected ? 0 : 3;
    }),
              0);
    EXPECT_EQ(read_file(save), "theirs");
    std::filesystem::remove_all(dir);
}

// A copy kept aside leaves the file in place; when the newest backup is that file already
// (a link to it, or a copy of the same bytes), no second one is made, so a file whose
// replacement keeps failing never pushes older backups out of the rotation. A file that
// cannot be linked (another user's, on a system that protects links) is copied.
TEST(Os, KeepCopyAsideMakesNoSecondBackupOfTheSameFile) {
    const auto dir = scratch_dir() / "copy_aside";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "game.srm").string();
    const auto keep = [&](PlatformKeptAs* kept) {
        return platform_keep_copy_aside(path.c_str(), 10, kept);
    };
    std::ofstream(path) << "first";
    PlatformKeptAs kept;
    ASSERT_EQ(keep(&kept), platform_kept_aside) << kept.error;
    EXPECT_EQ(std::string(kept.name), path + ".bak");
    EXPECT_FALSE(kept.already_kept);
    ASSERT_EQ(keep(&kept), platform_kept_aside) << kept.error;
    EXPECT_EQ(std::string(kept.name), path + ".bak");
    EXPECT_TRUE(kept.already_kept);
    // A copy of the same bytes, not a link, as a file system without links leaves it.
    std::filesystem::remove(path + ".bak");
    std::ofstream(path + ".bak") << "first";
    ASSERT_EQ(keep(&kept), platform_kept_aside) << kept.error;
    EXPECT_TRUE(kept.already_kept);
    // Other bytes, or the same bytes in an older backup only: a new backup.
    std::filesystem::remove(path);
    std::ofstream(path) << "secnd";
    ASSERT_EQ(keep(&kept), platform_kept_aside) << kept.error;
    EXPECT_EQ(std::string(kept.name), path + ".bak01");
    EXPECT_FALSE(kept.already_kept);
    std::filesystem::remove(path);
    std::ofstream(path) << "first";
    ASSERT_EQ(keep(&kept), platform_kept_aside) << kept.error;
    EXPECT_EQ(std::string(kept.name), path + ".bak02");
    EXPECT_EQ(read_file(path + ".bak"), "first");
    EXPECT_EQ(read_file(path + ".bak01"), "secnd");
    EXPECT_EQ(read_file(path + ".bak02"), "first");
    EXPECT_EQ(read_file(path), "first");
    const OtherUser other;
    if (other.root && read_file("/proc/sys/fs/protected_hardlinks").rfind('1', 0) == 0) {
        // Root's file in a folder nobody may write: nobody may read it, not link it.
        const std::string theirs = (dir / "theirs.srm").string();
        std::ofstream(theirs) << "root's";
        ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
        other.make_others(theirs, true);
        EXPECT_EQ(other.run([&] {
            PlatformKeptAs k;
            return platform_keep_copy_aside(theirs.c_str(), 10, &k) == platform_kept_aside ? 0 : 1;
        }),
                  0);
        struct stat a, b;
        ASSERT_EQ(stat(theirs.c_str(), &a), 0);
        ASSERT_EQ(stat((theirs + ".bak").c_str(), &b), 0);
        EXPECT_NE(a.st_ino, b.st_ino) << "a copy, not a link";
        EXPECT_EQ(b.st_uid, 65534u);
        EXPECT_EQ(read_file(theirs + ".bak"), "root's");
        EXPECT_EQ(read_file(theirs), "root's");
    }
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Os, AtomicWriteFailureNamesTheFileAndKeepsTarget) {
    char err[256] = "";
    const char* path = "/nonexistent-dir-for-corvane/x.srm";
    EXPECT_FALSE(platform_write_file_atomic(path, "x", 1, err, sizeof err));
    EXPECT_NE(std::strstr(err, path), nullptr) << err;
    EXPECT_FALSE(platform_write_file_atomic("", "x", 1, err, sizeof err));
}

// A link is written through to its target, which keeps its permissions; a device, FIFO
// or folder in the file's place and a read-only file are refused and left as they are.
TEST(Os, AtomicWriteFollowsLinksKeepsModesAndRefusesWhatIsNotAWritableFile) {
    const auto dir = scratch_dir() / "links";
    std::filesystem::create_directories(dir / "real");
    const std::string target = (dir / "real" / "save.srm").string();
    const std::string link = (dir / "save.srm").string();
    char err[512] = "";
    ASSERT_TRUE(platform_write_file_atomic(target.c_str(), "old", 3, err, sizeof err)) << err;
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(symlink("real/save.srm", link.c_str()), 0);
    ASSERT_TRUE(platform_write_file_atomic(link.c_str(), "new", 3, err, sizeof err)) << err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_file(target), "new");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A link to a file not yet there creates the file it names.
    const std::string dangling = (dir / "later.srm").string();
    ASSERT_EQ(symlink("real/later.srm", dangling.c_str()), 0);
    ASSERT_TRUE(platform_write_file_atomic(dangling.c_str(), "x", 1, err, sizeof err)) << err;
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(read_file((dir / "real" / "later.srm").string()), "x");
    // Neither temporary was left, beside the links or beside their targets.
    int entries = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir))
        entries += e.path().string().find(".tmp.") != std::string::npos;
    EXPECT_EQ(entries, 0);

    const std::string fifo = (dir / "fifo.bin").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string to_null = (dir / "null.bin").string();
    ASSERT_EQ(symlink("/dev/null", to_null.c_str()), 0);
    const std::string readonly = (dir / "kept.srm").string();
    ASSERT_TRUE(platform_write_file_atomic(readonly.c_str(), "mine", 4, err, sizeof err));
    ASSERT_EQ(chmod(readonly.c_str(), 0444), 0);
    const struct {
        std::string path;
        const char* message;
    } refused[] = {
        {fifo, "not a regular file; not replaced"},
        {to_null, "not a regular file; not replaced"},
        {dir.string(), "not a regular file; not replaced"},
        {readonly, "the file is read-only; not replaced"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        err[0] = '\0';
        EXPECT_FALSE(platform_write_file_atomic(c.path.c_str(), "junk", 4, err, sizeof err));
        EXPECT_NE(std::strstr(err, c.message), nullptr) << err;
        EXPECT_NE(std::strstr(err, c.path.c_str()), nullptr) << err;
        EXPECT_TRUE(platform_write_error_at_open(err));
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(to_null));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_EQ(read_file(readonly), "mine");
    ASSERT_EQ(stat(readonly.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    std::filesystem::remove_all(dir);
}

// A file whose path or link leads into /proc or /dev is refused, never renamed over: a
// settings.ini linked to /dev/stdout, with the output appended to a log, would otherwise
// follow /proc/self/fd/1 to the log and replace it.
TEST(Os, AtomicWriteRefusesAPathThatLeadsIntoProcOrDev) {
    const auto dir = scratch_dir() / "kernel";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "log.txt").string();
    {
        std::ofstream f(log);
        f << "old log\n";
    }
    struct stat before;
    ASSERT_EQ(stat(log.c_str(), &before), 0);
    const int log_fd = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(log_fd, 0);
    const std::string fd_link = "/proc/self/fd/" + std::to_string(log_fd);
    const std::string to_stdout = (dir / "settings.ini").string();
    const std::string to_fd = (dir / "bindings.ini").string();
    const std::string fd_folder = (dir / "fds").string();
    ASSERT_EQ(symlink("/dev/stdout", to_stdout.c_str()), 0);
    ASSERT_EQ(symlink(fd_link.c_str(), to_fd.c_str()), 0);
    ASSERT_EQ(symlink("/proc/self/fd", fd_folder.c_str()), 0);
    const std::string through_folder = fd_folder + "/" + std::to_string(log_fd);
    const std::string paths[] = {to_stdout, to_fd, through_folder, fd_link, "/dev/stdout"};
    // The standard output goes to the log while the writes run, as with `>> log.txt`.
    std::fflush(stdout);
    const int saved_out = dup(STDOUT_FILENO);
    ASSERT_GE(saved_out, 0);
    ASSERT_GE(dup2(log_fd, STDOUT_FILENO), 0);
    struct Result {
        bool written;
        std::string error;
    };
    std::vector<Result> results;
    for (const std::string& p : paths) {
        char err[512] = "";
        const bool ok = platform_write_file_atomic(p.c_str(), "[video]\n", 8, err, sizeof err);
        results.push_back({ok, err});
    }
    dup2(saved_out, STDOUT_FILENO);
    close(saved_out);
    close(log_fd);
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_FALSE(results[i].written);
        EXPECT_NE(
            results[i].error.find(paths[i] + ": leads into /proc, /dev or /sys; not replaced"),
            std::string::npos)
            << results[i].error;
        EXPECT_TRUE(platform_write_error_at_open(results[i].error.c_str()));
    }
    EXPECT_EQ(read_file(log), "old log\n");
    struct stat after;
    ASSERT_EQ(stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the log was replaced";
    EXPECT_TRUE(std::filesystem::is_symlink(to_stdout));
    int temporaries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        temporaries += e.path().string().find(".tmp.") != std::string::npos;
    EXPECT_EQ(temporaries, 0);
    std::filesystem::remove_all(dir);
}

// The temporary of a linked file sits beside its target; the start-up sweep finds it there.
TEST(Os, StaleTemporariesOfALinkedFileAreFoundBesideItsTarget) {
    const auto dir = scratch_dir() / "stale";
    std::filesystem::create_directories(dir / "real");
    const std::string link = (dir / "settings.ini").string();
    ASSERT_EQ(symlink("real/settings.ini", link.c_str()), 0);
    const std::string left = (dir / "real" / "settings.ini.tmp.AbC123").string();
    std::ofstream(left) << "half";
    EXPECT_EQ(platform_remove_stale_temporaries(link.c_str(), 0), 1);
    EXPECT_FALSE(std::filesystem::exists(left));
    std::filesystem::remove_all(dir);
}

TEST(Os, RunCaptureTakesArgumentsLiterallyAndReportsStatus) {
    char out[64];
    // The argument reaches the program as one word: no shell sees it.
    const char* echo[] = {"echo", "a; rm -rf / $(x)", nullptr};
    EXPECT_EQ(platform_run_capture(echo, 5000, out, sizeof out), 0);
    EXPECT_STREQ(out, "a; rm -rf / $(x)\n");
    const char* missing[] = {"corvane-no-such-program", nullptr};
    EXPECT_EQ(platform_run_capture(missing, 5000, out, sizeof out), 127);
    const char* fails[] = {"false", nullptr};
    EXPECT_EQ(platform_run_capture(fails, 5000, out, sizeof out), 1);
    const char* slow[] = {"sleep", "10", nullptr};
    const auto t0 = platform_perf_counter();
    EXPECT_EQ(platform_run_capture(slow, 100, out, sizeof out), -1);
    EXPECT_LT(platform_perf_counter() - t0, 5 * platform_perf_frequency());
    char small[4];
    const char* longer[] = {"echo", "abcdefgh", nullptr};
    EXPECT_EQ(platform_run_capture(longer, 5000, small, sizeof small), 0);
    EXPECT_STREQ(small, "abc");
}

TEST(Os, FileDialogWithoutPickerReadsAsCancelled) {
    // With an empty PATH neither zenity nor kdialog can be found.
    const char* old = getenv("PATH");
    std::string saved = old ? old : "";
    setenv("PATH", "/corvane-empty", 1);
    char out[512] = "junk";
    PlatformFileFilter filter{"Corvane/Tolva Brin ROM", "*.bin;*.tb;*.cor;*.smd"};
    EXPECT_FALSE(platform_file_dialog(platform_dialog_open, "Select ROM", nullptr, &filter, 1, out,
                                      sizeof out));
    EXPECT_STREQ(out, "");
    setenv("PATH", saved.c_str(), 1);
}

// A picker's answer is taken whole or not at all: one that does not fit into the caller's
// buffer is refused with a message, never cut to a path that names another file. Fake
// pickers print the answer, zenity first and kdialog when no zenity is installed.
TEST(Os, FileDialogRefusesAnAnswerTooLongForTheBuffer) {
    const std::filesystem::path bin = scratch_dir() / "pickers";
    const char* old = getenv("PATH");
    const std::string saved = old ? old : "";
    char out[512];
    const struct {
        const char* name;
        const char* picker;
        std::size_t length;   // of the answer, without its line end
        bool taken;
    } cases[] = {
        {"zenity, 511 bytes fit", "zenity", 511, true},
        {"zenity, 512 bytes", "zenity", 512, false},
        {"zenity, far longer", "zenity", 5000, false},
        {"kdialog, 511 bytes fit", "kdialog", 511, true},
        {"kdialog, 513 bytes", "kdialog", 513, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(bin);
        std::filesystem::create_directories(bin);
        const std::string answer = "/" + std::string(c.length - 1, 'r');
        const std::string script = (bin / c.picker).string();
        {
            std::ofstream f(script);
            f << "#!/bin/sh\nprintf '%s\\n' '" << answer << "'\n";
        }
        ASSERT_EQ(chmod(script.c_str(), 0755), 0);
        // The shell the fake picker runs on, without any real picker beside it.
        std::filesystem::create_symlink("/bin/sh", bin / "sh");
        setenv("PATH", bin.c_str(), 1);
        std::snprintf(out, sizeof out, "junk");
        testing::internal::CaptureStderr();
        const bool got = platform_file_dialog(platform_dialog_open, "Select ROM", nullptr, nullptr,
                                              0, out, sizeof out);
        const std::string err = testing::internal::GetCapturedStderr();
        setenv("PATH", saved.c_str(), 1);
        EXPECT_EQ(got, c.taken) << c.name;
        EXPECT_EQ(std::string(out), c.taken ? answer : "") << c.name;
        EXPECT_EQ(err.find("[dialog] the chosen path is too long (more than 511 bytes); "
                           "refused, not shortened"),
                  c.taken ? std::string::npos : 0u)
            << c.name << err;
    }
    std::filesystem::remove_all(bin);
}

// A cancel and a dialog program that fails are told apart by its exit status and what it
// wrote: the callers open the built-in browser on a failure, and do nothing on a cancel.
TEST(Os, FileDialogTellsACancelFromAFailure) {
    const std::filesystem::path bin = scratch_dir() / "failing-pickers";
    const char* old = getenv("PATH");
    const std::string saved = old ? old : "";
    const struct {
        const char* name;
        const char* body;   // the fake zenity's shell commands
        PlatformDialogAnswer answer;
        const char* out;
    } cases[] = {
        {"a path", "printf '/games/a.bin\\n'", platform_dialog_chosen, "/games/a.bin"},
        {"cancel: exit 1, nothing written", "exit 1", platform_dialog_cancelled, ""},
        {"exit 0 without a path", "exit 0", platform_dialog_cancelled, ""},
        {"no display: an error and exit 255", "echo 'cannot open display' >&2; exit 255",
         platform_dialog_failed, ""},
        {"exit 1 with a message on its output", "echo 'Gtk error'; exit 1", platform_dialog_failed,
         ""},
        {"exit 5 (its time limit)", "exit 5", platform_dialog_failed, ""},
        {"killed", "kill -9 $$", platform_dialog_failed, ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(bin);
        std::filesystem::create_directories(bin);
        {
            std::ofstream f(bin / "zenity");
            f << "#!/bin/sh\n" << c.body << "\n";
        }
        ASSERT_EQ(chmod((bin / "zenity").c_str(), 0755), 0);
        std::filesystem::create_symlink("/bin/sh", bin / "sh");
        setenv("PATH", bin.c_str(), 1);
        char out[512] = "junk";
        testing::internal::CaptureStderr();
        const PlatformDialogAnswer a = platform_file_dialog_ask(
            platform_dialog_folder, "Select folder", nullptr, nullptr, 0, out, sizeof out);
        const std::string err = testing::internal::GetCapturedStderr();
        setenv("PATH", saved.c_str(), 1);
        EXPECT_EQ(a, c.answer) << c.name;
        EXPECT_STREQ(out, c.out) << c.name;
        if (c.answer == platform_dialog_failed && std::string(c.name) != "killed") {
            EXPECT_NE(err.find("[dialog] zenity failed (exit status"), std::string::npos)
                << c.name << err;
        }
    }
    // Neither program installed: a failure, not a cancel.
    setenv("PATH", "/corvane-empty", 1);
    char out[64] = "junk";
    EXPECT_EQ(platform_file_dialog_ask(platform_dialog_save, "Save", nullptr, nullptr, 0, out,
                                       sizeof out),
              platform_dialog_failed);
    setenv("PATH", saved.c_str(), 1);
    std::filesystem::remove_all(bin);
}

// Ends the helper whose process id a fake program wrote into `pid_file`.
void end_helper(const std::filesystem::path& pid_file) {
    const pid_t helper = static_cast<pid_t>(std::atol(read_file(pid_file.string()).c_str()));
    if (helper > 0) kill(helper, SIGKILL);
}

// A picker that answers and exits is done, even when it leaves a helper running that holds
// its output; and a program that closes its output but keeps running still meets the time
// limit. The helpers sleep 30 s: a capture that waited for them would take that long.
TEST(Os, CaptureEndsWhenTheProgramExitsNotWhenItsOutputCloses) {
    const std::filesystem::path bin = scratch_dir() / "lingering";
    std::filesystem::remove_all(bin);
    std::filesystem::create_directories(bin);
    const std::filesystem::path pid_file = bin / "helper.pid";
    {
        std::ofstream f(bin / "zenity");
        f << "#!/bin/sh\nsleep 30 &\necho $! > '" << pid_file.string()
          << "'\nprintf '%s\\n' '/chosen/fw.bin'\n";
    }
    ASSERT_EQ(chmod((bin / "zenity").c_str(), 0755), 0);
    const char* old = getenv("PATH");
    const std::string saved = old ? old : "";
    setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
    char out[512] = "";
    const auto t0 = platform_perf_counter();
    const bool got = platform_file_dialog(platform_dialog_open, "Select BIOS", nullptr, nullptr, 0,
                                          out, sizeof out);
    const auto took = platform_perf_counter() - t0;
    setenv("PATH", saved.c_str(), 1);
    end_helper(pid_file);
    EXPECT_TRUE(got);
    EXPECT_STREQ(out, "/chosen/fw.bin");
    EXPECT_LT(took, 10 * platform_perf_frequency()) << "waited for the picker's helper";

    const char* closes[] = {"sh", "-c", "echo early; exec >&-; exec sleep 30", nullptr};
    char early[64];
    const auto t1 = platform_perf_counter();
    EXPECT_EQ(platform_run_capture(closes, 200, early, sizeof early), -1);
    EXPECT_LT(platform_perf_counter() - t1, 10 * platform_perf_frequency())
        << "waited past the time limit";
    std::filesystem::remove_all(bin);
}

volatile sig_atomic_t test_signal_seen = 0;
void record_test_signal(int sig) {
    test_signal_seen = sig;
}

// A signal while the picker is open (a picker that never answers) ends the picker's process
// at once, and the program then sees the signal as it would at any other time: a handler it
// had (SDL's quit for SIGINT and SIGTERM), or the quit flag of SIGHUP.
TEST(Os, ASignalWhileAPickerIsOpenEndsThePickerAndTakesEffect) {
    const std::filesystem::path bin = scratch_dir() / "silent";
    const std::filesystem::path pid_file = bin / "picker.pid";
    const char* old = getenv("PATH");
    const std::string saved = old ? old : "";
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        std::filesystem::remove_all(bin);
        std::filesystem::create_directories(bin);
        {
            std::ofstream f(bin / "zenity");
            f << "#!/bin/sh\necho $$ > '" << pid_file.string() << ".new'\nmv '" << pid_file.string()
              << ".new' '" << pid_file.string() << "'\nexec sleep 8\n";
        }
        ASSERT_EQ(chmod((bin / "zenity").c_str(), 0755), 0);
        setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
        struct sigaction before {};
        if (sig == SIGHUP) {
            signal(sig, SIG_DFL);
            platform_quit_signals_install();
        } else {
            struct sigaction sa {};
            sa.sa_handler = record_test_signal;
            sigemptyset(&sa.sa_mask);
            sigaction(sig, &sa, &before);
        }
        test_signal_seen = 0;
        // The signal comes from outside once the picker runs.
        std::thread sender([&] {
            for (int n = 0; n < 500 && !std::filesystem::exists(pid_file); ++n)
                platform_sleep_ms(10);
            kill(getpid(), sig);
        });
        char out[512] = "junk";
        const auto t0 = platform_perf_counter();
        const bool got = platform_file_dialog(platform_dialog_open, "Select ROM", nullptr, nullptr,
                                              0, out, sizeof out);
        const auto took = platform_perf_counter() - t0;
        sender.join();
        setenv("PATH", saved.c_str(), 1);
        const pid_t picker = static_cast<pid_t>(std::atol(read_file(pid_file.string()).c_str()));
        EXPECT_FALSE(got);
        EXPECT_STREQ(out, "");
        EXPECT_LT(took, 4 * platform_perf_frequency()) << "the picker was waited for";
        ASSERT_GT(picker, 0);
        EXPECT_NE(kill(picker, 0), 0) << "the picker's process is still there";
        if (sig == SIGHUP) {
            EXPECT_TRUE(platform_quit_signal_received());
            signal(sig, SIG_DFL);
        } else {
            EXPECT_EQ(test_signal_seen, sig) << "the program's own handler never saw it";
            struct sigaction now {};
            sigaction(sig, nullptr, &now);
            EXPECT_EQ(now.sa_handler, record_test_signal) << "the handler was not put back";
            sigaction(sig, &before, nullptr);
        }
        if (picker > 0) kill(picker, SIGKILL);
    }
    std::filesystem::remove_all(bin);
}

// SIGHUP and SIGQUIT become a request to quit; one ignored when the program started stays
// ignored.
TEST(Os, QuitSignalsSetTheQuitFlag) {
    for (const int sig : {SIGHUP, SIGQUIT}) {
        signal(sig, SIG_DFL);
        platform_quit_signals_install();
        EXPECT_FALSE(platform_quit_signal_received()) << sig;
        raise(sig);
        EXPECT_TRUE(platform_quit_signal_received()) << sig;
        signal(sig, SIG_IGN);
        platform_quit_signals_install();
        raise(sig);
        EXPECT_FALSE(platform_quit_signal_received()) << "ignored " << sig;
        signal(sig, SIG_DFL);
    }
}

}   // namespace
