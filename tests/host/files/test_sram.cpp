// The save-RAM file: its name, loading, the delayed flush, a file of the wrong size kept
// aside instead of overwritten, and a failed write that leaves the previous file intact.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host_paths.h"
#include "host_test_util.h"
#include "sram.h"
#include "test_files.h"

namespace {

class Sram : public testing::Test {
  protected:
    files_test::TempDir dir;
    std::uint8_t bytes[8192];
    void SetUp() override {
        host_set_exe_dir_from((dir.path + "pelko").c_str());
        std::memset(bytes, 0, sizeof bytes);
    }
    void TearDown() override { host_set_exe_dir_from(nullptr); }
    std::string srm() const { return dir.file("pelko.srm"); }
    // Loads quietly and returns what it printed.
    std::string load(const char* rom = "/roms/pelko.bin", std::size_t size = 8192) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        sram_load_bytes(rom, size ? bytes : nullptr, size);
        return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    }
    bool tick(std::uint64_t frame) {
        testing::internal::CaptureStdout();
        sram_frame_tick(frame);
        return testing::internal::GetCapturedStdout().find("[SRAM] flushed") != std::string::npos;
    }
};

TEST(SramPath, Naming) {
    const auto rs = [](std::size_t n) { return std::string(n, 'r'); };
    struct Case {
        std::string rom;
        std::string path;
    } cases[] = {
        {"/roms/mygame.final.bin", "/exe/mygame.final.srm"},
        {"/roms/mygame", "/exe/mygame.srm"},
        {"C:\\roms\\pelko.bin", "/exe/pelko.srm"},
        {"relative/dir/pelko.smd", "/exe/pelko.srm"},
        {"pelko.bin", "/exe/pelko.srm"},
        {"/roms.d/game", "/exe/game.srm"},
        // A ROM named like a save never gets its own name as the save's.
        {"/exe/mygame.srm", "/exe/mygame.srm.srm"},
        {"/roms/MyGame.SRM", "/exe/MyGame.SRM.srm"},
        {"/roms/mygame.srm.bin", "/exe/mygame.srm.srm"},
        // A save name of up to 255 bytes is kept whole; a longer one is cut to fit the
        // folder's limit and marked with the low 32 bits of the FNV-1a 64 hash of the whole
        // name without ".srm", as the backups' names are.
        {"/roms/" + rs(251), "/exe/" + rs(251) + ".srm"},
        {"/roms/" + rs(252), "/exe/" + rs(242) + "~B540C0E5.srm"},
        {"/roms/" + rs(255), "/exe/" + rs(242) + "~7684FBB5.srm"},
        {"/roms/" + rs(247) + ".srm", "/exe/" + rs(247) + ".srm.srm"},
        {"/roms/" + rs(248) + ".srm", "/exe/" + rs(242) + "~53128E23.srm"},
        {"/roms/" + rs(251) + ".srm", "/exe/" + rs(242) + "~2DC072F3.srm"},
        {"/roms/" + rs(251) + ".bin", "/exe/" + rs(251) + ".srm"},
    };
    for (const Case& c : cases) {
        char out[512];
        ASSERT_TRUE(sram_file_path("/exe/", c.rom.c_str(), out, sizeof out)) << c.rom;
        EXPECT_EQ(out, c.path) << c.rom;
    }
    char small[8];
    EXPECT_FALSE(sram_file_path("/exe/", "/roms/pelko.bin", small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST_F(Sram, LoadsAFileOfTheRightSize) {
    files_test::write_file(srm(), std::string(8192, '\x5A'));
    EXPECT_EQ(load(), "[SRAM] loaded 8192/8192 bytes from " + srm() + "\n");
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(bytes[8191], 0x5A);
    EXPECT_TRUE(sram_tracking.enabled);
    EXPECT_FALSE(sram_tracking.pending);
}

TEST_F(Sram, MissingFileStartsFresh) {
    EXPECT_EQ(load(), "[SRAM] no save file yet (" + srm() + ") — starting fresh\n");
    EXPECT_TRUE(sram_tracking.enabled);
}

TEST_F(Sram, NoSaveRamNeverCreatesAFile) {
    load("/roms/pelko.bin", 0);
    EXPECT_FALSE(sram_tracking.enabled);
    for (std::uint64_t f = 0; f < 100; ++f) EXPECT_FALSE(tick(f));
    EXPECT_FALSE(sram_flush());
    sram_flush_if_pending();
    EXPECT_FALSE(files_test::file_exists(srm()));
}

TEST_F(Sram, FlushThirtyFramesAfterTheLastChange) {
    load();
    // Changes on frames 10 and 20; the file is written on frame 50, 30 frames after the last.
    for (std::uint64_t f = 0; f <= 60; ++f) {
        if (f == 10) bytes[0] = 1;
        if (f == 20) bytes[1] = 2;
        const bool flushed = tick(f);
        EXPECT_EQ(flushed, f == 50) << "frame " << f;
    }
    const std::string file = files_test::read_file(srm());
    ASSERT_EQ(file.size(), 8192u);
    EXPECT_EQ(file[0], 1);
    EXPECT_EQ(file[1], 2);
    EXPECT_FALSE(sram_tracking.pending);
    // An unchanged save RAM is not written again.
    for (std::uint64_t f = 61; f < 200; ++f) EXPECT_FALSE(tick(f));
}

// A ROM named like a save file, in the program's folder: the flushes write a save beside
// it and never touch the ROM.
TEST_F(Sram, RomNamedLikeItsSaveStaysTheRom) {
    const std::string rom = dir.file("mygame.srm");
    files_test::write_file(rom, "the ROM image");
    load(rom.c_str());
    bytes[0] = 1;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(sram_flush());
    bytes[0] = 2;
    EXPECT_TRUE(sram_flush());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(files_test::read_file(rom), "the ROM image");
    EXPECT_FALSE(files_test::file_exists(rom + ".bak"));
    EXPECT_EQ(files_test::read_file(rom + ".srm").size(), 8192u);
    // The next start still finds the ROM and loads its save.
    EXPECT_EQ(load(rom.c_str()), "[SRAM] loaded 8192/8192 bytes from " + rom + ".srm\n");
    EXPECT_EQ(bytes[0], 2);
}

TEST_F(Sram, HashIsFnv1aOverTheBytes) {
    load("/roms/pelko.bin", 3);
    bytes[0] = 'a';
    bytes[1] = 'b';
    bytes[2] = 'c';
    // FNV-1a 64 of "abc" with the standard basis.
    EXPECT_EQ(sram_hash(), 0xE71FA2190541574Bull);
}

TEST_F(Sram, WrongSizedFileIsKeptAsideBeforeTheFirstFlush) {
    struct Case {
        const char* name;
        std::size_t file_size;
    } cases[] = {{"one byte longer", 8193}, {"truncated", 100}, {"empty", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(srm());
        std::filesystem::remove(srm() + ".bak");
        const std::string foreign(c.file_size, '\x77');
        files_test::write_file(srm(), foreign);
        std::memset(bytes, 0, sizeof bytes);
        EXPECT_EQ(load(), "[SRAM] IGNORING " + srm() + " — file " + std::to_string(c.file_size) +
                              " B != cart SRAM 8192 B (truncated/oversized/foreign); starting "
                              "fresh\n");
        EXPECT_EQ(bytes[0], 0);   // save RAM left unchanged
        EXPECT_EQ(files_test::read_file(srm()), foreign);
        bytes[5] = 9;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(sram_flush());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(files_test::read_file(srm() + ".bak"), foreign);
        EXPECT_EQ(files_test::read_file(srm()).size(), 8192u);
    }
    // An older backup is never replaced: the next one gets a new name.
    files_test::write_file(srm(), "short");
    load();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(sram_flush());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(files_test::read_file(srm() + ".bak").size(), 0u);   // the "empty" case's
    EXPECT_EQ(files_test::read_file(srm() + ".bak01"), "short");
}

// A loaded state brings its own save RAM; the file it would overwrite at the next flush is
// kept aside first when it holds something else.
TEST_F(Sram, StateLoadKeepsTheFileItsSaveRamWouldReplace) {
    const std::string later_save(8192, '\x55');
    const struct {
        const char* name;
        bool file_there;
        std::uint8_t state_byte;   // bytes[0] as the loaded state leaves it
        bool backup;
    } cases[] = {
        {"older state over a later save", true, 0x11, true},
        {"state with the file's own save RAM", true, 0x55, false},
        {"no file yet", false, 0x11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* n : {"", ".bak"}) std::filesystem::remove(srm() + n);
        if (c.file_there) files_test::write_file(srm(), later_save);
        std::memset(bytes, 0x55, sizeof bytes);
        load();
        bytes[0] = c.state_byte;
        sram_after_state_load();
        testing::internal::CaptureStdout();
        for (std::uint64_t f = 0; f <= 30; ++f) sram_frame_tick(f);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(files_test::file_exists(srm() + ".bak"), c.backup);
        if (c.backup) {
            EXPECT_EQ(files_test::read_file(srm() + ".bak"), later_save);
            EXPECT_NE(out.find("[SRAM] a loaded state replaced the save RAM: kept the previous " +
                               srm() + " aside as " + srm() + ".bak\n"),
                      std::string::npos)
                << out;
        }
        EXPECT_EQ(files_test::read_file(srm())[0], static_cast<char>(c.state_byte)) << out;
    }
    // After that flush the file holds the state's bytes: the game's own next save is a
    // plain write, and a second differing state load keeps the file under the next name.
    bytes[1] = 0x66;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(sram_flush());
    EXPECT_FALSE(files_test::file_exists(srm() + ".bak"));
    bytes[1] = 0x77;
    sram_after_state_load();
    EXPECT_TRUE(sram_flush());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(files_test::read_file(srm() + ".bak")[1], '\x66');
    EXPECT_EQ(files_test::read_file(srm())[1], '\x77');
}

// A loaded state keeps the file aside once per run; with every backup name taken the oldest
// backup is replaced, so the save RAM is always written, and the backups stay bounded.
TEST_F(Sram, StateLoadBackupsAreOncePerRunAndBoundedAndNeverStopTheFlush) {
    // Backups from earlier runs under every name, the ".bak" one the oldest.
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int n = 0; n < 100; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, n ? ".bak%02d" : ".bak", n);
        files_test::write_file(srm() + name, "old");
        std::filesystem::last_write_time(srm() + name, now - std::chrono::hours(200 - n));
    }
    for (int run = 0; run < 3; ++run) {
        files_test::write_file(srm(), std::string(8192, static_cast<char>('A' + run)));
        load();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int flushed = 0;
        for (int cycle = 0; cycle < 3; ++cycle) {
            bytes[0] = static_cast<std::uint8_t>(cycle);
            sram_after_state_load();
            flushed += sram_flush();
        }
        bytes[1] = 0x99;   // the game's own last write of the run
        flushed += sram_flush();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(flushed, 4) << "run " << run;
        EXPECT_EQ(files_test::read_file(srm()).substr(0, 2), std::string("\x02\x99"));
        // One backup, under the number after the highest; the one of the lowest number, the
        // oldest, goes.
        const std::string made = srm() + ".bak" + std::to_string(100 + run);
        EXPECT_EQ(files_test::read_file(made)[0], 'A' + run) << out;
        EXPECT_NE(out.find("aside as " + made + " (replacing the oldest backup)"),
                  std::string::npos)
            << out;
        EXPECT_FALSE(files_test::file_exists(srm() + (run == 0   ? ".bak"
                                                      : run == 1 ? ".bak01"
                                                                 : ".bak02")));
        const std::string tag = "kept the previous";
        EXPECT_EQ(out.find(tag, out.find(tag) + 1), std::string::npos) << out;
    }
    // Each new backup removes one: the others stay as they were.
    EXPECT_EQ(files_test::read_file(srm() + ".bak03"), "old");
    EXPECT_EQ(files_test::read_file(srm() + ".bak99"), "old");
}

// Folders and FIFOs under backup names are not backups: left alone, they neither count
// nor stop the file from going to the next number. When no backup can be made (the last
// number taken), the file is not written over: that is said once with the reason, the
// write counts as failed, and once a backup can be made the file goes there and the save
// RAM is written.
TEST_F(Sram, BackupNamesThatCannotBeReplacedArePassedOverAndNoFileIsLost) {
    const struct {
        const char* name;
        int special;           // how many of the ten first names are not regular files
        bool last_taken;       // a folder takes the last backup number
        const char* kept_as;   // where the previous file goes; null: nowhere
    } cases[] = {
        {"the oldest a folder", 1, false, ".bak10"},
        {"the three oldest a folder, a FIFO, a folder", 3, false, ".bak10"},
        {"every name a folder or FIFO", 10, false, ".bak10"},
        {"the last number taken by a folder", 0, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        for (int n = 0; n < sram_backup_count; ++n) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, n ? ".bak%02d" : ".bak", n);
            const std::string name = srm() + suffix;
            if (n >= c.special)
                files_test::write_file(name, "old");
            else if (n % 2)
                ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
            else
                std::filesystem::create_directory(name);
        }
        if (c.last_taken) std::filesystem::create_directory(srm() + ".bak999999999");
        files_test::write_file(srm(), "wrong size");
        load();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int flushed = 0;
        for (int cycle = 0; cycle < 3; ++cycle) {
            bytes[0] = static_cast<std::uint8_t>(0x40 + cycle);
            if (cycle) sram_after_state_load();   // a second reason to keep the file aside
            flushed += sram_flush();
        }
        std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.special) {
            EXPECT_TRUE(std::filesystem::is_directory(srm() + ".bak")) << "left alone";
        }
        if (c.kept_as) {
            EXPECT_EQ(flushed, 3) << err;
            EXPECT_EQ(files_test::read_file(srm())[0], '\x42');
            EXPECT_EQ(files_test::read_file(srm() + c.kept_as), "wrong size") << out;
            EXPECT_EQ(err, "");
            continue;
        }
        const std::string said = "[SRAM] no backup of " + srm() +
                                 " could be made (the last backup number is taken); the file "
                                 "is kept as it is and the save RAM is not written over it\n";
        EXPECT_EQ(flushed, 0) << out;
        EXPECT_EQ(files_test::read_file(srm()), "wrong size");
        EXPECT_EQ(err, said) << "said once";
        EXPECT_TRUE(sram_tracking.write_failed);
        EXPECT_EQ(std::string(sram_tracking.write_error),
                  srm() + ": no backup of it could be made (the last backup number is taken); "
                          "not replaced");
        // Once a backup can be made the file goes there, and the save RAM is written.
        std::filesystem::remove(srm() + ".bak999999999");
        testing::internal::CaptureStdout();
        EXPECT_TRUE(sram_flush());
        out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(files_test::read_file(srm() + ".bak10"), "wrong size") << out;
        EXPECT_FALSE(files_test::file_exists(srm() + ".bak")) << "the oldest of ten goes";
        EXPECT_EQ(files_test::read_file(srm())[0], '\x42');
        EXPECT_FALSE(sram_tracking.write_failed);
    }
}

// A save file name of 250 bytes leaves no room for ".bak01" within the name limit: the
// file to be replaced is kept aside all the same, under a name cut to fit, in the folder.
TEST_F(Sram, ALongSaveNameIsKeptAsideUnderANameThatFits) {
    const std::string stem(246, 'r');
    const std::string path = dir.file(stem + ".srm");
    files_test::write_file(path + ".bak", "older");
    files_test::write_file(path, "wrong size");
    load(("/roms/" + stem + ".bin").c_str());
    bytes[0] = 0x42;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(sram_flush());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const std::string tag = "[SRAM] kept the previous " + path + " aside as ";
    const auto at = out.find(tag);
    ASSERT_NE(at, std::string::npos) << out;
    const std::string backup = out.substr(at + tag.size(), out.find('\n', at) - at - tag.size());
    EXPECT_EQ(std::filesystem::path(backup).parent_path().string() + "/", dir.path);
    EXPECT_EQ(files_test::read_file(backup), "wrong size");
    EXPECT_EQ(files_test::read_file(path + ".bak"), "older");
    EXPECT_EQ(files_test::read_file(path)[0], '\x42');
}

// Every save name the folder takes has a save beside an executable in any folder the host
// can name: a folder of 400 bytes and a save name of 244 (the path ran past the 511 bytes
// the save's path held, and the save RAM was not kept).
TEST_F(Sram, ASaveBesideAnExecutableInADeepFolderIsKept) {
    const std::string deep = dir.path + std::string(200, 'd') + "/" + std::string(200, 'e') + "/";
    std::filesystem::create_directories(deep);
    host_set_exe_dir_from((deep + "pelko").c_str());
    const std::string stem(240, 'r');
    const std::string out = load(("/roms/" + stem + ".bin").c_str());
    EXPECT_EQ(out, "[SRAM] no save file yet (" + deep + stem + ".srm) — starting fresh\n");
    ASSERT_TRUE(sram_tracking.enabled);
    bytes[0] = 0x42;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(sram_flush());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(files_test::read_file(deep + stem + ".srm")[0], '\x42');
}

TEST_F(Sram, FailedFlushKeepsThePreviousFileAndStaysPending) {
    files_test::write_file(srm(), std::string(8192, '\x11'));
    load();
    bytes[0] = 0x22;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        host_test::WriteLimit limit(1024);
        for (std::uint64_t f = 0; f <= 40; ++f) sram_frame_tick(f);   // due at frame 30
    }
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // The open worked; the message names the step that failed.
    EXPECT_NE(err.find("[SRAM] flush of " + srm() + " failed: "), std::string::npos) << err;
    EXPECT_NE(err.find("write failed"), std::string::npos) << err;
    EXPECT_EQ(err.find("failed to open"), std::string::npos) << err;
    const std::string tag = "[SRAM] flush of";
    EXPECT_EQ(err.find(tag, err.find(tag) + 1), std::string::npos)
        << "retried every frame: " << err;
    EXPECT_EQ(files_test::read_file(srm()), std::string(8192, '\x11'));
    EXPECT_TRUE(sram_tracking.pending);
    // Once writes work again the pending change reaches the file.
    testing::internal::CaptureStdout();
    for (std::uint64_t f = 41; f <= 80; ++f) sram_frame_tick(f);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(files_test::read_file(srm())[0], '\x22');
    EXPECT_FALSE(sram_tracking.pending);
}

// Keeping a file aside leaves it at its path: the backup is a copy (a hard link), and the
// file is replaced only by the atomic write. A write that fails after the keep-aside (a
// file-size limit stands in for a full disk) leaves the old save whole where the next run
// loads it, its bytes in the backup too; that next run, failing again, makes no second
// backup of the same file, and once a write works the file holds the save RAM. Something
// at the path that holds no save (a FIFO) is still moved aside and the save RAM written.
TEST_F(Sram, AFileKeptAsideStaysAtItsPathUntilTheNewOneIsWritten) {
    const std::string save(8192, 'o');
    const struct {
        const char* name;
        std::string file;   // what the path holds; empty: a FIFO
        bool state_load;    // kept aside because a loaded state replaced the save RAM
    } cases[] = {
        {"a loaded state over the save", save, true},
        {"a file of the wrong size", "wrong size", false},
        {"a FIFO", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        if (c.file.empty())
            ASSERT_EQ(mkfifo(srm().c_str(), 0600), 0);
        else
            files_test::write_file(srm(), c.file);
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            std::memset(bytes, 0, sizeof bytes);
            const std::string said = load();
            if (c.state_load) {
                EXPECT_EQ(said, "[SRAM] loaded 8192/8192 bytes from " + srm() + "\n");
                EXPECT_EQ(bytes[0], 'o');
                bytes[0] = 'S';
                sram_after_state_load();
            }
            if (c.file.empty()) break;
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            {
                host_test::WriteLimit limit(1024);
                EXPECT_FALSE(sram_flush());
            }
            const std::string out = testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStderr();
            EXPECT_TRUE(sram_tracking.write_failed);
            EXPECT_TRUE(files_test::read_file(srm()) == c.file) << out;
            EXPECT_TRUE(files_test::read_file(srm() + ".bak") == c.file) << out;
            EXPECT_FALSE(files_test::file_exists(srm() + ".bak01")) << out;
            const std::string reason = c.state_load ? "a loaded state replaced the save RAM: " : "";
            EXPECT_NE(
                out.find("[SRAM] " + reason +
                         (run == 0 ? "kept the previous " + srm() + " aside as " + srm() + ".bak\n"
                                   : "the previous " + srm() + " is kept aside as " + srm() +
                                         ".bak already\n")),
                std::string::npos)
                << out;
        }
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bytes[1] = 'N';
        EXPECT_TRUE(sram_flush());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const std::string now = files_test::read_file(srm());
        ASSERT_EQ(now.size(), 8192u);
        EXPECT_EQ(now[1], 'N');
        if (c.file.empty())
            EXPECT_TRUE(std::filesystem::is_fifo(srm() + ".bak"));
        else
            EXPECT_TRUE(files_test::read_file(srm() + ".bak") == c.file);
        EXPECT_FALSE(files_test::file_exists(srm() + ".bak01"));
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos);
    }
}

// A save file that cannot be opened for writing (made read-only) is said in the program's
// own words, with the reason on the next line, once per delay; the file stays as it was.
TEST_F(Sram, FlushThatCannotOpenTheFileSaysSo) {
    files_test::write_file(srm(), std::string(8192, '\x11'));
    ASSERT_EQ(chmod(srm().c_str(), 0444), 0);
    load();
    bytes[0] = 0x22;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (std::uint64_t f = 0; f <= 40; ++f) sram_frame_tick(f);   // due at frame 30
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[SRAM] flush failed to open " + srm() + "\n[SRAM] " + srm() +
                       ": the file is read-only; not replaced\n");
    EXPECT_EQ(files_test::read_file(srm()), std::string(8192, '\x11'));
    EXPECT_TRUE(sram_tracking.pending);
    chmod(srm().c_str(), 0644);
}

// Two instances on one save: the one started first holds the file and flushes its save;
// the second reads that save, is told on stderr and keeps its save RAM apart, so that it
// never writes over the first one's save (nor moves it into the backups), and at exit says
// that its save RAM was not kept. Once the first has ended the file is free to be held and
// written again. Save names up to the folder's limit of 255 bytes alike: the lock's name is
// fitted to the limit.
TEST_F(Sram, ASecondInstanceOnTheSameSaveKeepsItsSaveRamApart) {
    for (const std::size_t stem :
         {std::size_t{5}, std::size_t{246}, std::size_t{247}, std::size_t{251}}) {
        SCOPED_TRACE(stem);
        const std::string name = stem == 5 ? "pelko" : std::string(stem, 'r');
        const std::string rom = "/roms/" + name + ".bin";
        const std::string save = dir.file(name + ".srm");
        files_test::write_file(save, std::string(8192, 'o'));
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        std::fflush(stdout);
        const pid_t first = fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            // The first instance: loads, saves in the game, flushes, and runs until told.
            close(ready[0]);
            close(go[1]);
            sram_load_bytes(rom.c_str(), bytes, sizeof bytes);
            std::memset(bytes, 'A', sizeof bytes);
            const char flushed = sram_flush() ? '1' : '0';
            char c;
            if (write(ready[1], &flushed, 1) != 1 || read(go[0], &c, 1) < 0) _exit(2);
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        char flushed = 0;
        ASSERT_EQ(read(ready[0], &flushed, 1), 1);
        EXPECT_EQ(flushed, '1');

        const std::string said = load(rom.c_str());
        EXPECT_NE(said.find("[SRAM] " + save +
                            ": the save file is in use by another running "
                            "instance of the game; this run's saves are kept apart"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(sram_tracking.apart);
        EXPECT_EQ(bytes[0], 'A') << "the second instance starts from the first one's save";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(sram_report_unkept()) << "nothing of its own yet";
        std::memset(bytes, 'B', sizeof bytes);
        EXPECT_FALSE(tick(0));
        EXPECT_FALSE(tick(40));
        testing::internal::CaptureStdout();
        sram_flush_if_changed();
        EXPECT_FALSE(sram_flush());
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(sram_report_unkept());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[SRAM] this run's save RAM was not kept: " + save +
                      ": the save file is in use by another running instance of the game; its "
                      "saves were kept apart, in memory only\n");
        EXPECT_EQ(files_test::read_file(save), std::string(8192, 'A')) << "the first save was lost";
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
            EXPECT_EQ(e.path().filename().string().find(".bak"), std::string::npos);
            EXPECT_LE(e.path().filename().string().size(), 255u);
        }

        ASSERT_EQ(write(go[1], "x", 1), 1);
        int status = 0;
        ASSERT_EQ(waitpid(first, &status, 0), first);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        close(ready[0]);
        close(go[1]);
        const std::string again = load(rom.c_str());
        EXPECT_EQ(again.find("in use"), std::string::npos) << again;
        EXPECT_FALSE(sram_tracking.apart);
        std::memset(bytes, 'C', sizeof bytes);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(sram_flush());
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(sram_report_unkept());
        EXPECT_EQ(files_test::read_file(save), std::string(8192, 'C'));
        sram_load_bytes(nullptr, nullptr, 0);   // the hold ends
    }
}

// A hold that cannot be taken at all (a folder where the lock file belongs) is said, and
// the run keeps its save RAM apart as when another instance holds the file: another
// instance may hold it unseen.
TEST_F(Sram, ASaveThatCannotBeHeldIsKeptApart) {
    files_test::write_file(srm(), std::string(8192, 'o'));
    std::filesystem::create_directory(srm() + ".lock");
    const std::string said = load();
    EXPECT_NE(said.find("[SRAM] " + srm() + ": the save file cannot be held for this run (" +
                        srm() +
                        ".lock: Is a directory); this run's saves are kept apart, in "
                        "memory only, and are not written to it\n"),
              std::string::npos)
        << said;
    EXPECT_TRUE(sram_tracking.apart);
    EXPECT_EQ(bytes[0], 'o');
    bytes[0] = 'B';
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sram_flush());
    EXPECT_TRUE(sram_report_unkept());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "[SRAM] this run's save RAM was not kept: " + srm() +
                  ": the save file cannot be held for this run ("),
              std::string::npos);
    EXPECT_EQ(files_test::read_file(srm()), std::string(8192, 'o'));
}

}   // namespace
