// Runs the built programs on small ROM files and checks their exit codes and messages:
// the identity check refuses every image but the expected one, before anything else runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "game.h"
#include "game_spec.h"
#include "startup.h"
#include "test_files.h"

#ifndef PELKO_PROGRAM
#error "PELKO_PROGRAM must name the built program"
#endif
#ifndef FIXTURE_PROGRAM
#error "FIXTURE_PROGRAM must name the identity fixture program"
#endif

namespace {

struct RunResult {
    int code;
    std::string out;
    std::string err;
};

// Runs `program args` in `dir` with no file picker on the PATH.
RunResult run(const files_test::TempDir& dir, const std::string& program, const std::string& args) {
    const std::string cmd = "cd '" + dir.path + "' && env PATH=/nonexistent '" + program + "' " +
                            args + " >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") +
                            "' </dev/null";
    const int status = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = files_test::read_file(dir.file("out.txt"));
    r.err = files_test::read_file(dir.file("err.txt"));
    return r;
}

// The line after every identity mismatch: where the README tells which image is taken.
const std::string mismatch_pointer =
    "Only the one release this build was translated from is accepted: see \"The ROM "
    "identity\" in README.md.\n";

std::string mismatch_size(const std::string& title, unsigned size, unsigned expected) {
    return "ROM identity mismatch for " + title + ": size=" + std::to_string(size) +
           ", expected=" + std::to_string(expected) +
           ". Refusing to execute address-specific recompiled code.\n" + mismatch_pointer;
}

TEST(Program, FixtureIdentity) {
    files_test::TempDir dir;
    files_test::write_file(dir.file("good.bin"), "123456789");
    files_test::write_file(dir.file("long.bin"), "1234567890");
    files_test::write_file(dir.file("short.bin"), "12345678");
    files_test::write_file(dir.file("changed.bin"), "123456780");
    files_test::write_file(dir.file("empty.bin"), "");
    struct Case {
        const char* name;
        std::string args;
        int code;
        std::string err;
    } cases[] = {
        {"one byte longer", "long.bin", 1, mismatch_size("Fixture Game", 10, 9)},
        {"one byte shorter", "short.bin", 1, mismatch_size("Fixture Game", 8, 9)},
        {"one byte changed", "changed.bin", 1,
         "ROM identity mismatch for Fixture Game: CRC32=B2288182, expected=CBF43926. Refusing to "
         "execute address-specific recompiled code.\n" +
             mismatch_pointer},
        {"empty file", "empty.bin", 1, "ROM size out of range: 0 bytes: empty.bin\n"},
        {"missing file", "missing.bin", 1, "fopen: No such file or directory: missing.bin\n"},
        {"no ROM and no picker", "--no-launcher", 1, ""},
        {"benchmark zero", "--benchmark 0 good.bin", 2,
         "--benchmark requires a positive frame count\n"},
        {"benchmark last", "good.bin --benchmark", 2,
         "--benchmark requires a positive frame count\n"},
        {"widescreen without renderer", "--widescreen fit good.bin", 2,
         "--widescreen requires off, fit, stage, or W:H and a custom renderer\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run(dir, FIXTURE_PROGRAM, c.args);
        EXPECT_EQ(r.code, c.code);
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
        EXPECT_EQ(r.out.find("accepted"), std::string::npos);
    }
    const RunResult usage = run(dir, FIXTURE_PROGRAM, "--no-launcher");
    EXPECT_EQ(usage.err, std::string("Usage: ") + FIXTURE_PROGRAM +
                             " <rom.bin>  (or install zenity/kdialog for a file picker)\n");

    const RunResult good = run(dir, FIXTURE_PROGRAM, "--max-frames 1 good.bin");
    EXPECT_EQ(good.code, 0) << good.out << good.err;
    EXPECT_NE(good.out.find("accepted"), std::string::npos) << good.out << good.err;
}

TEST(Program, LinesComeInTheOrderTheyHappen) {
    // stdout and stderr into one pipe, as a log collector or `2>&1 | tee` takes them: the
    // line the command line prints on stdout comes before the refusal on stderr, as it
    // happened, also when stdout is no terminal.
    files_test::TempDir dir;
    files_test::write_file(dir.file("long.bin"), "1234567890");
    const std::string cmd = "cd '" + dir.path + "' && env PATH=/nonexistent '" + FIXTURE_PROGRAM +
                            "' --psg-vol-div 4 long.bin 2>&1 </dev/null";
    std::FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string both;
    char chunk[512];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) both.append(chunk, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(both, "[audio] PSG vol div = 4\n" + mismatch_size("Fixture Game", 10, 9));
}

TEST(Program, PelkoRefusesAnImageOfTheWrongSize) {
    // The real program's identity comes from the build; an image one byte longer than the
    // expected size is refused whatever that size is.
    files_test::TempDir dir;
    game_install();
    const StartupGame game = startup_game();
    files_test::write_file(dir.file("rom.bin"), std::string(game.rom_size + 1, '\0'));
    const RunResult r = run(dir, PELKO_PROGRAM, "rom.bin");
    EXPECT_EQ(r.code, 1);
    // A build without the identity says so, rather than "expected=0".
    if (!rom_identity_configured(game.rom_size, game.rom_crc32))
        EXPECT_EQ(r.err, "ROM identity for " + std::string(game.title) +
                             " not configured in this build: every ROM is refused. Configure the "
                             "release's size and CRC-32 (CORVANE_ROM_SIZE, CORVANE_ROM_CRC32): see "
                             "\"The ROM identity\" in README.md.\n");
    else
        EXPECT_EQ(r.err, mismatch_size(game.title, game.rom_size + 1, game.rom_size));
}

TEST(Program, PelkoRefusesAWrongImageOfTheRightSize) {
    files_test::TempDir dir;
    game_install();
    const StartupGame game = startup_game();
    // Without a configured size there is no "right size" to test with.
    if (!rom_identity_configured(game.rom_size, game.rom_crc32))
        GTEST_SKIP() << "no ROM identity configured in this build: this test needs the "
                        "release's size and CRC-32 (CORVANE_ROM_SIZE, CORVANE_ROM_CRC32; see "
                        "the README's \"The ROM identity\"); the program refuses every ROM "
                        "until they are set";
    // 0xFF bytes of the expected size: refused by the CRC (or, by chance, accepted only if
    // that happens to be the expected image).
    files_test::write_file(dir.file("rom.bin"), std::string(game.rom_size, '\xFF'));
    const RunResult r = run(dir, PELKO_PROGRAM, "rom.bin");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("ROM identity mismatch for " + std::string(game.title) + ": CRC32=", 0),
              0u)
        << r.err;
}

}   // namespace
