// The whole program end to end, headless, on the runtime's test game: each case copies the
// program into its own temporary folder, writes the test game's ROM image there and runs it
// with SDL's dummy drivers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <stb/stb_image.h>

#include "bytes.h"
#include "host_test_util.h"
#include "testgame.h"

#ifndef TESTGAME_PROGRAM
#error "TESTGAME_PROGRAM must name the test-game program"
#endif

namespace {

struct ProgramRun {
    int code;
    std::string out;
    std::string err;
};

struct Folder {
    host_test::TempDir dir;
    std::string program;
    Folder() {
        program = dir.file("pelko_testgame");
        std::filesystem::copy_file(TESTGAME_PROGRAM, program);
        host_test::write_file(
            dir.file("rom.bin"),
            std::string(reinterpret_cast<const char*>(testgame_rom()), testgame_rom_size()));
    }
    ProgramRun run(const std::string& args) const {
        const std::string cmd = "cd '" + dir.path +
                                "' && env SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software "
                                "SDL_AUDIODRIVER=dummy PATH=/nonexistent /usr/bin/timeout 60 '" +
                                program + "' " + args + " >out.txt 2>err.txt </dev/null";
        const int status = std::system(cmd.c_str());
        return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                          host_test::read_file(dir.file("out.txt")),
                          host_test::read_file(dir.file("err.txt"))};
    }
    void script(const std::string& text) const { host_test::write_file(dir.file("s.txt"), text); }
};

// The test card the program's test game draws: backdrop (0, 0, 49) from CRAM $0200; plane
// A rows 4-7 (lines 32-63) colour bars of 64 pixels: white, red, green, blue, yellow; rows
// 12-15 (lines 96-127) a checker tile: its top four lines white, the lower four red.
std::vector<std::uint32_t> expected_card() {
    const std::uint32_t backdrop = 0xFF000031u, white = 0xFFFFFFFFu, red = 0xFFFF0000u,
                        green = 0xFF00FF00u, blue = 0xFF0000FFu, yellow = 0xFFFFFF00u;
    const std::uint32_t bars[5] = {white, red, green, blue, yellow};
    std::vector<std::uint32_t> px(320 * 224, backdrop);
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 320; ++x) {
            if (y >= 32 && y < 64) px[y * 320 + x] = bars[x / 64];
            if (y >= 96 && y < 128) px[y * 320 + x] = (y & 7) < 4 ? white : red;
        }
    return px;
}

std::uint64_t hash_of(const std::vector<std::uint32_t>& px) {
    std::uint64_t h = fnv1a64_basis;
    for (std::uint32_t p : px) h = fnv1a64_le(h, p, 4);   // memory order: blue, green, red, alpha
    return h;
}

std::string hex16(std::uint64_t v) {
    char b[32];
    std::snprintf(b, sizeof b, "0x%016llX", static_cast<unsigned long long>(v));
    return b;
}

TEST(TestGameProgram, MaxFramesAndFrameHashesOfTheTestCard) {
    Folder f;
    const ProgramRun r = f.run("--max-frames 10 --hash-frames 5 rom.bin");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::string h = hex16(hash_of(expected_card()));
    EXPECT_NE(r.out.find("[FBHASH] frame=5 w=320 h=224 hash=" + h + "\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("[FBHASH] frame=10 w=320 h=224 hash=" + h + "\n"), std::string::npos);
    EXPECT_EQ(r.out.find("[FBHASH] frame=3 "), std::string::npos);
    EXPECT_NE(r.out.find("[DONE] 10 frames completed\n"), std::string::npos);
    EXPECT_NE(r.out.find("[pacer] target frame rate: 59.9401 fps\n"), std::string::npos);
    EXPECT_NE(r.out.find("[INTERP] hybrid_jmp/call_interpret: "), std::string::npos);
    EXPECT_EQ(r.out.find("CORVANEPORT_BENCHMARK {"), std::string::npos);
}

TEST(TestGameProgram, ModeHashOnEveryChangeOfTheModeByte) {
    Folder f;
    f.script("WAIT 5\nWRITE_RAM16 FFF006 0002\nWAIT 5\nWRITE_RAM16 FFF006 0000\n");
    const ProgramRun r = f.run("--max-frames 20 --hash-on-mode --input-script s.txt rom.bin");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::regex line(
        R"(\[MODEHASH\] seq=(\d+) mode=0x([0-9A-F]{2}) frame=(\d+) w=320 h=224 hash=0x[0-9A-F]{16})");
    std::vector<std::string> seen;
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), line), end; it != end; ++it)
        seen.push_back((*it)[1].str() + ":" + (*it)[2].str() + ":" + (*it)[3].str());
    // The write at frame 6 (after the script step of frame 5) is seen by the mode check at
    // once; the second at frame 11.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:00:1", "1:02:6", "2:00:11"})) << r.out;
}

std::string field(const std::string& out, const std::string& key) {
    const std::regex re("\"" + key + "\":\"?([^,\"}]*)");
    std::smatch m;
    return std::regex_search(out, m, re) ? m[1].str() : std::string();
}

TEST(TestGameProgram, BenchmarkTwiceGivesTheSameStateHash) {
    std::string hashes[2];
    for (int i = 0; i < 2; ++i) {
        Folder f;
        const ProgramRun r = f.run("--benchmark 300 rom.bin");
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("CORVANEPORT_BENCHMARK_RENDERER name="), std::string::npos);
        EXPECT_NE(r.out.find("CORVANEPORT_BENCHMARK {\"game\":\"TestGame\",\"frames\":300,"),
                  std::string::npos)
            << r.out;
        EXPECT_GT(std::stod(field(r.out, "ms_per_frame")), 0.0);
        hashes[i] = field(r.out, "state_fnv1a64");
        EXPECT_EQ(hashes[i].size(), 16u);
        EXPECT_NE(r.out.find("[DONE] 300 frames completed\n"), std::string::npos);
        // No audio device in a benchmark run.
        EXPECT_EQ(r.out.find("[audio] DRC bridge"), std::string::npos);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST(TestGameProgram, ScriptDrivesThePadsStatesScreenshotAndExit) {
    Folder f;
    f.script("WRITE_RAM8 A10003 40\n"   // TH high: the port reads C B Right Left Down Up
             "WAIT 2\n"
             "ASSERT_RAM8 A10003 7F\n"
             "HOLD RIGHT\n"
             "WAIT 1\n"
             "ASSERT_RAM8 A10003 77\n"
             "RELEASE RIGHT\n"
             "WRITE_RAM8 FFF100 11\n"
             "SAVE_STATE st.bin\n"
             "WAIT 1\n"
             "WRITE_RAM8 FFF100 22\n"
             "WAIT 3\n"
             "ASSERT_RAM8 FFF100 22\n"
             "LOAD_STATE st.bin\n"
             "WAIT 2\n"
             "ASSERT_RAM8 FFF100 11\n"
             "SCREENSHOT shot.png\n"
             "EXIT 4\n");
    const ProgramRun r = f.run("--hash-frames 1 --wav out.wav --input-script s.txt rom.bin");
    ASSERT_EQ(r.code, 4) << r.out << r.err;
    EXPECT_NE(r.out.find("[input_script] exiting per script directive (code=4)\n"),
              std::string::npos);
    EXPECT_EQ(r.out.find("CORVANEPORT_BENCHMARK"), std::string::npos);
    EXPECT_EQ(r.out.find("[INTERP]"), std::string::npos);
    EXPECT_NE(r.err.find("[SCREENSHOT] wrote " + f.dir.file("shot.png")), std::string::npos)
        << r.err;
    EXPECT_TRUE(host_test::file_exists(f.dir.file("st.bin")));

    // The screenshot decodes to the test card, and to the frame hash printed for its frame.
    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load(f.dir.file("shot.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 224);
    std::vector<std::uint32_t> px(320 * 224);
    for (int i = 0; i < 320 * 224; ++i)
        px[i] = 0xFF000000u | img[3 * i] << 16 | img[3 * i + 1] << 8 | img[3 * i + 2];
    stbi_image_free(img);
    EXPECT_TRUE(px == expected_card());
    const std::regex fb(R"(\[FBHASH\] frame=(\d+) w=320 h=224 hash=(0x[0-9A-F]{16}))");
    std::string last_hash;
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), fb), end; it != end; ++it)
        last_hash = (*it)[2].str();
    EXPECT_EQ(last_hash, hex16(hash_of(px)));

    // The WAV capture was finished on the script's exit: its header matches its size.
    const std::string wav = host_test::read_file(f.dir.file("out.wav"));
    ASSERT_GE(wav.size(), 44u);
    auto le32 = [&](std::size_t o) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[o])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[o + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[o + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[o + 3])) << 24;
    };
    EXPECT_EQ(le32(40), wav.size() - 44);
    EXPECT_EQ(le32(4), wav.size() - 8);
    // About 3,732 PSG samples a frame, 4 bytes each, over the run's 10 frames.
    EXPECT_NEAR(static_cast<double>(wav.size() - 44) / 4 / 10, 223721.0 / 59.94, 10.0);
}

TEST(TestGameProgram, AFailedAssertionExitsWithCode3) {
    Folder f;
    f.script("WAIT 2\nASSERT_RAM8 FFF100 5A\n");
    const ProgramRun r = f.run("--input-script s.txt rom.bin");
    EXPECT_EQ(r.code, 3) << r.out << r.err;
}

// A script that does not load ends the run before its first frame with a non-zero code,
// even with --max-frames (which would otherwise end the run with 0 and skip the script).
TEST(TestGameProgram, AScriptThatFailsToLoadEndsTheRunBeforeTheFirstFrame) {
    std::string many;
    for (int i = 0; i <= 4096; ++i) many += "WAIT 0\n";
    const struct {
        const char* name;
        std::string script;
        const char* message;
    } cases[] = {
        {"unknown command", "WAIT 1\nJUMP 3\nEXIT 0\n", "parse error at line 2: JUMP 3"},
        {"over-long line", "WAIT 1\n" + std::string(300, 'W') + "\nEXIT 0\n",
         "parse error at line 2"},
        {"too many directives", many, "too many directives"},
        {"NUL byte", std::string("WAIT 1\nWAIT\0 2\nEXIT 0\n", 22), "parse error at line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.script(c.script);
        const ProgramRun r = f.run("--max-frames 5 --input-script s.txt rom.bin");
        EXPECT_EQ(r.code, 2) << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("[VIDEO] window"), std::string::npos) << r.out;
    }
    Folder f;   // no script file at all
    const ProgramRun r = f.run("--max-frames 5 --input-script missing.txt rom.bin");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("input_script: cannot open 'missing.txt'"), std::string::npos) << r.err;
}

// A fatal fault in the frame right after the game wrote its save RAM: the write reaches
// the save file and the crash report is appended to "last_error.log", on each fatal path.
TEST(TestGameProgram, EveryFatalEndWritesTheSaveRamAndTheCrashLog) {
    const struct {
        const char* name;
        const char* trigger;
        int code;
        const char* reason;
    } cases[] = {
        {"dispatch runaway", "WRITE_RAM8 FFF0F0 EE\nWRITE_RAM16 FFF00C 0001\nWAIT 5\n", 2,
         "recompiled tail-dispatch runaway at $000580"},
        {"failed assertion", "ASSERT_RAM8 FFF100 5A\n", 3, "ASSERT_RAM8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.script(std::string("WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\n") + c.trigger);
        const ProgramRun r = f.run("--input-script s.txt rom.bin");
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        const std::string srm = host_test::read_file(f.dir.file("rom.srm"));
        ASSERT_EQ(srm.size(), 16384u) << r.out << r.err;
        EXPECT_EQ(srm[1], '\x5A');
        const std::string log = host_test::read_file(f.dir.file("last_error.log"));
        EXPECT_NE(log.find("========== crash @ "), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}

// A frame log that cannot be opened is reported; the run goes on.
TEST(TestGameProgram, AFrameLogInAMissingFolderIsReported) {
    Folder f;
    const ProgramRun r = f.run("--max-frames 2 --framelog nodir/f.txt rom.bin");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("[framelog] cannot open nodir/f.txt: No such file or directory"),
              std::string::npos)
        << r.err;
}

TEST(TestGameProgram, TwoSaveStatesInOneFrameAreBothWritten) {
    Folder f;
    f.script("WAIT 2\nSAVE_STATE a.bin\nSAVE_STATE b.bin\nEXIT 0\n");
    const ProgramRun r = f.run("--input-script s.txt rom.bin");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(host_test::file_exists(f.dir.file("a.bin"))) << r.out << r.err;
    EXPECT_TRUE(host_test::file_exists(f.dir.file("b.bin")));
}

TEST(TestGameProgram, AChangedRomIsRefusedBeforeAnyWindow) {
    Folder f;
    std::string rom(reinterpret_cast<const char*>(testgame_rom()), testgame_rom_size());
    rom[0x300] = static_cast<char>(rom[0x300] ^ 1);
    host_test::write_file(f.dir.file("bad.bin"), rom);
    const ProgramRun r = f.run("--max-frames 3 bad.bin");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("ROM identity mismatch for Runtime test game: CRC32="), std::string::npos);
    EXPECT_EQ(r.out.find("[VIDEO] window"), std::string::npos);
}

}   // namespace
