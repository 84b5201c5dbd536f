// The whole program end to end, headless, on the runtime's test game: each case copies the
// program into its own temporary folder, writes the test game's ROM image there and runs it
// with SDL's dummy drivers.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <regex>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <stb/stb_image.h>

#include "bytes.h"
#include "test_files.h"
#include "testgame.h"

using namespace testgame;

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
    files_test::TempDir dir;
    std::string program;
    Folder() {
        program = dir.file("pelko_testgame");
        std::filesystem::copy_file(TESTGAME_PROGRAM, program);
        files_test::write_file(
            dir.file("rom.bin"),
            std::string(reinterpret_cast<const char*>(testgame_rom()), testgame_rom_size()));
    }
    ProgramRun run(const std::string& args, int timeout_seconds = 60,
                   const std::string& env = "") const {
        const std::string cmd = "cd '" + dir.path + "' && env " + env +
                                " SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software "
                                "SDL_AUDIODRIVER=dummy PATH=/nonexistent /usr/bin/timeout " +
                                std::to_string(timeout_seconds) + " '" + program + "' " + args +
                                " >out.txt 2>err.txt </dev/null";
        const int status = std::system(cmd.c_str());
        return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                          files_test::read_file(dir.file("out.txt")),
                          files_test::read_file(dir.file("err.txt"))};
    }
    void script(const std::string& text) const { files_test::write_file(dir.file("s.txt"), text); }
};

// Starts the program in `f` as a child of this process, with the signals at their defaults
// as a shell starts it: its output goes to `out_fd` (-1: out.txt), its files may grow to
// `file_limit` bytes (0: no limit), it runs as the user `as_user` (0: this process's).
pid_t start_child(const Folder& f, const std::vector<std::string>& args, int out_fd = -1,
                  rlim_t file_limit = 0, uid_t as_user = 0) {
    std::fflush(nullptr);   // nothing of this process's buffers goes out twice
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(f.dir.path.c_str()) != 0) _exit(126);
    if (out_fd >= 0)
        dup2(out_fd, STDOUT_FILENO);
    else
        std::freopen("out.txt", "w", stdout);
    std::freopen("err.txt", "w", stderr);
    std::freopen("/dev/null", "r", stdin);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("PATH", "/nonexistent", 1);
    for (const int s : {SIGHUP, SIGQUIT, SIGINT, SIGTERM, SIGPIPE, SIGXFSZ}) signal(s, SIG_DFL);
    if (file_limit) {
        const rlimit limit{file_limit, file_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (as_user && (setgroups(0, nullptr) != 0 || setgid(as_user) != 0 || setuid(as_user) != 0))
        _exit(125);
    std::vector<char*> argv{const_cast<char*>(f.program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(f.program.c_str(), argv.data());
    _exit(127);
}

// Waits up to 30 seconds for the child to end (then kills it). The code of a child ended by
// a signal is 128 + the signal, as a shell says it.
ProgramRun wait_child(const Folder& f, pid_t pid) {
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 600 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) usleep(50000);
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                      files_test::read_file(f.dir.file("out.txt")),
                      files_test::read_file(f.dir.file("err.txt"))};
}

ProgramRun run_child(const Folder& f, const std::vector<std::string>& args, int out_fd = -1,
                     rlim_t file_limit = 0, uid_t as_user = 0) {
    const pid_t pid = start_child(f, args, out_fd, file_limit, as_user);
    if (pid < 0) return ProgramRun{-1, "", "fork failed"};
    return wait_child(f, pid);
}

// The names in the folder that hold ".tmp.": temporaries a write left behind.
std::vector<std::string> temporaries_in(const Folder& f) {
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(f.dir.path))
        if (e.path().filename().string().find(".tmp.") != std::string::npos)
            left.push_back(e.path().filename().string());
    return left;
}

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

// The SDL set-ups a headless run can meet, each with the program's own words for what
// happens and what to do: the dummy video driver without SDL_RENDER_DRIVER=software has no
// renderer (the run ends); a sound device that cannot be opened (SDL's disk driver told to
// write into a missing folder) leaves the game running without sound.
TEST(TestGameProgram, AMissingRendererOrSoundDeviceIsSaidWithWhatHappens) {
    Folder f;
    const auto run = [&](const std::string& env) {
        const std::string cmd = "cd '" + f.dir.path + "' && env -u SDL_RENDER_DRIVER " + env +
                                " PATH=/nonexistent /usr/bin/timeout 60 '" + f.program +
                                "' --max-frames 5 rom.bin >out.txt 2>err.txt </dev/null";
        const int status = std::system(cmd.c_str());
        return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                          files_test::read_file(f.dir.file("out.txt")),
                          files_test::read_file(f.dir.file("err.txt"))};
    };
    const ProgramRun no_renderer = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(no_renderer.code, 1);
    EXPECT_NE(no_renderer.err.find("SDL_CreateRenderer: Couldn't find matching render driver: no "
                                   "accelerated renderer for this video driver, so the program "
                                   "ends; set SDL_RENDER_DRIVER=software for SDL's software "
                                   "renderer\n"),
              std::string::npos)
        << no_renderer.err;

    const ProgramRun no_sound =
        run("SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk "
            "SDL_DISKAUDIOFILE=/nonexistent/sound.raw");
    EXPECT_EQ(no_sound.code, 0) << no_sound.err;
    EXPECT_NE(no_sound.err.find("audio: SDL_OpenAudioDevice failed: Couldn't open "
                                "/nonexistent/sound.raw; the game goes on without sound\n"),
              std::string::npos)
        << no_sound.err;
    EXPECT_NE(no_sound.out.find("[DONE] 5 frames completed\n"), std::string::npos);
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
    EXPECT_TRUE(files_test::file_exists(f.dir.file("st.bin")));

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
    const std::string wav = files_test::read_file(f.dir.file("out.wav"));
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

// With CORVANE_FORCE_INTERP a loaded state resumes on the interpreter, as the whole run is,
// and the game goes on from the state.
TEST(TestGameProgram, ForcedInterpreterStaysInterpretedAcrossALoad) {
    Folder f;
    f.script("WAIT 2\n"
             "WRITE_RAM8 FFF100 11\n"
             "SAVE_STATE st.bin\n"
             "WAIT 1\n"
             "WRITE_RAM8 FFF100 22\n"
             "WAIT 3\n"
             "LOAD_STATE st.bin\n"
             "WAIT 10\n"
             "ASSERT_RAM8 FFF100 11\n"
             "LOAD_STATE st.bin\n"
             "WAIT 10\n"
             "EXIT 0\n");
    const ProgramRun r = f.run("--input-script s.txt rom.bin", 60, "CORVANE_FORCE_INTERP=1");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("[FORCE_INTERP] driving from reset PC"), std::string::npos) << r.err;
    const std::string resumed = "[FORCE_INTERP] resuming at $";
    ASSERT_NE(r.err.find(resumed), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(resumed, r.err.find(resumed) + 1), std::string::npos) << "both loads";
    EXPECT_EQ(r.err.find("runaway"), std::string::npos) << r.err;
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
        const std::string srm = files_test::read_file(f.dir.file("rom.srm"));
        ASSERT_EQ(srm.size(), 16384u) << r.out << r.err;
        EXPECT_EQ(srm[1], '\x5A');
        const std::string log = files_test::read_file(f.dir.file("last_error.log"));
        EXPECT_NE(log.find("========== crash @ "), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}

// A FIFO in the place of a diagnostic file is neither waited on nor written to: the run
// goes on and ends as it would without it; on the fatal path the save RAM is written first.
TEST(TestGameProgram, AFifoInPlaceOfADiagnosticFileDoesNotBlock) {
    const struct {
        const char* name;
        const char* script;   // empty: a run of 40 frames
        int code;
        bool said = true;   // the refusal is said on stderr
    } cases[] = {
        {"dispatch_misses.toml", "", 0},
        {"floor_coverage.toml", "", 0},
        {"yield_log_native.log", "", 0},
        {"framelog_step2.txt", "", 0, false},
        {"last_error.log",
         "WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nWRITE_RAM8 FFF0F0 EE\n"
         "WRITE_RAM16 FFF00C 0001\nWAIT 5\n",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        const std::string fifo = f.dir.file(c.name);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        f.script(c.script[0] ? c.script : "WAIT 1\n");
        const ProgramRun r = f.run(std::string(c.script[0] ? "" : "--max-frames 40 ") +
                                       "--input-script s.txt rom.bin",
                                   20);
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        struct stat sb {};
        ASSERT_EQ(lstat(fifo.c_str(), &sb), 0);
        EXPECT_TRUE(S_ISFIFO(sb.st_mode)) << "left as it was";
        if (c.said) {
            EXPECT_NE(r.err.find(" is not a regular file"), std::string::npos) << r.err;
        }
        if (c.code == 2) {
            const std::string srm = files_test::read_file(f.dir.file("rom.srm"));
            ASSERT_EQ(srm.size(), 16384u) << r.out << r.err;
            EXPECT_EQ(srm[1], '\x5A');
        }
    }
}

// A run ended by SIGHUP (its terminal closed), SIGQUIT, SIGINT or SIGTERM ends the normal
// way: the save RAM the game changed a moment before reaches its file. The script keeps
// changing the save RAM every frame, so its delayed write is never due before the signal.
TEST(TestGameProgram, QuitSignalsEndTheRunWithTheSaveRamWritten) {
    std::string script = "WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nSCREENSHOT s.png\n";
    for (int i = 0; i < 1500; ++i)
        script += i % 2 ? "WRITE_RAM8 200003 01\nWAIT 1\n" : "WRITE_RAM8 200003 02\nWAIT 1\n";
    for (const int sig : {SIGHUP, SIGQUIT, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        Folder f;
        f.script(script);
        const pid_t pid = start_child(f, {"--input-script", "s.txt", "rom.bin"});
        ASSERT_GE(pid, 0);
        // The signal goes once the game has written its save RAM (the screenshot says so).
        bool written = false;
        for (int i = 0; i < 600 && !written; ++i) {
            written = files_test::read_file(f.dir.file("err.txt")).find("[SCREENSHOT] wrote") !=
                      std::string::npos;
            if (!written) usleep(50000);
        }
        EXPECT_TRUE(written);
        kill(pid, sig);
        const ProgramRun r = wait_child(f, pid);
        EXPECT_EQ(r.code, 0) << (r.code > 128 ? "killed by the signal" : "") << r.err;
        const std::string srm = files_test::read_file(f.dir.file("rom.srm"));
        ASSERT_EQ(srm.size(), 16384u) << r.out << r.err;
        EXPECT_EQ(srm[1], '\x5A');
    }
}

// Every output asked for reports a failed write (here a full device), as the WAV capture
// does; the run goes on and ends as usual.
TEST(TestGameProgram, AFailedWriteOfARequestedOutputIsReported) {
    const struct {
        const char* name;
        std::string args;
        std::string env;
        const char* message;
    } cases[] = {
        {"--framelog", "--framelog /dev/full", "",
         "[framelog] writing /dev/full failed: No space left on device"},
        {"write dump", "", "CORVANE_AUDIO_WRITEDUMP=/dev/full",
         "audio: writing the write dump /dev/full failed: No space left on device"},
        {"applied dump", "", "CORVANE_AUDIO_APPLIEDDUMP=/dev/full",
         "audio: writing the applied dump /dev/full failed: No space left on device"},
        {"--exec-coverage-out", "--exec-coverage-out /dev/full", "CORVANE_FORCE_INTERP=1",
         "[EXECCOV] writing '/dev/full' failed: No space left on device"},
        {"--wav", "--wav /dev/full", "", "[audio] WAV capture: writing the file failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.script("WAIT 1\nWRITE_RAM8 C00011 9F\nWAIT 1\nWRITE_RAM8 C00011 BF\n");
        const ProgramRun r =
            f.run("--max-frames 6 --input-script s.txt " + c.args + " rom.bin", 60, c.env);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        const std::string::size_type at = r.err.find(c.message);
        ASSERT_NE(at, std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(c.message, at + 1), std::string::npos) << "said once: " << r.err;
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
    EXPECT_TRUE(files_test::file_exists(f.dir.file("a.bin"))) << r.out << r.err;
    EXPECT_TRUE(files_test::file_exists(f.dir.file("b.bin")));
}

TEST(TestGameProgram, TraceRequestsSayThatNothingIsDumped) {
    // The chip and sound traces are not in this program: the frame and V-interrupt
    // requests each say what was not written, once, and nothing claims a dump.
    Folder f;
    const ProgramRun r = f.run("--max-frames 4 --snd-dump-frame 2 --snd-dump-vint 1 rom.bin");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::string chip =
        "[CHIP] chip-ring trace not in this program (no build option adds it): chip_ring.txt "
        "not written\n";
    const std::string snd = "[SND] sound trace not in this program (no build option adds it): "
                            "snd_ring.txt not written\n";
    const std::string z80 =
        "[SND] Z80 dump not in this program (no build option adds it): z80_ram.bin not written\n";
    auto count = [&](const std::string& line) {
        int n = 0;
        for (std::size_t at = r.err.find(line); at != std::string::npos;
             at = r.err.find(line, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(chip), 2) << r.err;   // the frame request and the V-interrupt request
    EXPECT_EQ(count(snd), 1) << r.err;
    EXPECT_EQ(count(z80), 1) << r.err;
    EXPECT_EQ(r.out.find("auto-dumped"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("COR_DEV_TRACE"), std::string::npos);
    for (const char* name : {"chip_ring.txt", "snd_ring.txt", "z80_ram.bin"})
        EXPECT_FALSE(files_test::file_exists(f.dir.file(name))) << name;
}

// A ROM file name of 250 bytes gives a save file name of 250 bytes, which leaves no room for
// ".tmp.XXXXXX" within the name limit: the save RAM is written (the delayed write and the
// one at exit) and read back by the next run.
TEST(TestGameProgram, ALongRomNameKeepsItsSaveRam) {
    // A save name up to the folder's limit of 255 bytes is the ROM's name with ".srm"; a
    // longer one is cut and marked with the low 32 bits of the FNV-1a 64 hash of the name
    // it was made from, as the backups' names are.
    const struct {
        std::string rom, save;
    } cases[] = {
        {std::string(246, 'r') + ".bin", std::string(246, 'r') + ".srm"},
        {std::string(255, 'r'), std::string(242, 'r') + "~7684FBB5.srm"},
        {std::string(251, 'r') + ".srm", std::string(242, 'r') + "~2DC072F3.srm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rom.size());
        Folder f;
        std::filesystem::rename(f.dir.file("rom.bin"), f.dir.file(c.rom));
        f.script("WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nWAIT 40\n"
                 "WRITE_RAM8 200003 77\nWAIT 1\nEXIT 0\n");
        ProgramRun r = f.run("--input-script s.txt " + c.rom);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        const std::string srm_path = f.dir.file(c.save);
        const std::string flushed = "[SRAM] flushed 16384 bytes to " + srm_path + "\n";
        const auto first = r.out.find(flushed);
        ASSERT_NE(first, std::string::npos) << r.out << r.err;
        EXPECT_NE(r.out.find(flushed, first + 1), std::string::npos) << "and at exit: " << r.out;
        const std::string srm = files_test::read_file(srm_path);
        ASSERT_EQ(srm.size(), 16384u);
        EXPECT_EQ(srm[1], '\x5A');
        EXPECT_EQ(srm[3], '\x77');
        EXPECT_EQ(temporaries_in(f), std::vector<std::string>{});

        f.script("WAIT 1\nWRITE_RAM8 A130F1 01\nASSERT_RAM8 200001 5A\nASSERT_RAM8 200003 77\n"
                 "EXIT 0\n");
        r = f.run("--input-script s.txt " + c.rom);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("[SRAM] loaded 16384/16384 bytes from " + srm_path), std::string::npos)
            << r.out;
    }
}

// A run started while another instance holds its save file keeps its save RAM apart; at
// exit it says that what the game saved in it was not kept, and a run that would end with 0
// ends with 4. One that saved nothing lost nothing: it ends with 0. The other instance's
// hold stands in as this test's own lock on the save's lock file.
TEST(TestGameProgram, ARunKeptApartFromItsSaveEndsWith4WhenItSaved) {
    const struct {
        const char* name;
        const char* script;
        int code;
    } cases[] = {
        {"the game saved", "WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nWAIT 40\nEXIT 0\n",
         4},
        {"nothing saved", "WAIT 2\nEXIT 0\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        const int lock =
            open(f.dir.file("rom.srm.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
        f.script(c.script);
        const ProgramRun r = f.run("--input-script s.txt rom.bin");
        close(lock);
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        const std::string save = f.dir.file("rom.srm");
        EXPECT_NE(r.err.find("[SRAM] " + save +
                             ": the save file is in use by another running instance of the "
                             "game; this run's saves are kept apart, in memory only, and are "
                             "not written to it\n"),
                  std::string::npos)
            << r.err;
        const std::string unkept = "[SRAM] this run's save RAM was not kept: " + save +
                                   ": the save file is in use by another running instance of "
                                   "the game; its saves were kept apart, in memory only\n";
        EXPECT_EQ(r.err.find(unkept) != std::string::npos, c.code == 4) << r.err;
        EXPECT_FALSE(files_test::file_exists(save));
    }
}

// A script's EXIT in the same frame as a write to the save RAM ends the run before the
// delayed write has seen it: the write reaches the file all the same, the first one of a run
// and one after a delayed write alike.
TEST(TestGameProgram, AScriptExitRightAfterASaveRamWriteKeepsIt) {
    const struct {
        const char* name;
        const char* script;
        char byte3;   // save RAM byte 3 in the file at the end
    } cases[] = {
        {"the run's only write", "WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nEXIT 0\n", 0},
        {"a write after a delayed one",
         "WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nWAIT 40\nWRITE_RAM8 200003 77\n"
         "EXIT 0\n",
         0x77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.script(c.script);
        const ProgramRun r = f.run("--input-script s.txt rom.bin");
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        const std::string srm = files_test::read_file(f.dir.file("rom.srm"));
        ASSERT_EQ(srm.size(), 16384u) << r.out << r.err;
        EXPECT_EQ(srm[1], '\x5A');
        EXPECT_EQ(srm[3], c.byte3);
    }
}

// Output nobody reads (a pipe whose reader is gone) does not end the run: the save RAM the
// game keeps changing reaches its file at exit, and the run ends as usual. Each frame's
// hash line fills the output's buffer many times over.
TEST(TestGameProgram, AClosedOutputPipeLosesNoSave) {
    Folder f;
    std::string script = "WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\n";
    for (int i = 0; i < 200; ++i)
        script += i % 2 ? "WRITE_RAM8 200003 01\nWAIT 1\n" : "WRITE_RAM8 200003 02\nWAIT 1\n";
    f.script(script + "EXIT 0\n");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);   // the reader is gone before the first line
    const ProgramRun r = run_child(
        f, {"--turbo", "--hash-frames", "1", "--input-script", "s.txt", "rom.bin"}, fds[1]);
    close(fds[1]);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string srm = files_test::read_file(f.dir.file("rom.srm"));
    ASSERT_EQ(srm.size(), 16384u) << r.err;
    EXPECT_EQ(srm[1], '\x5A');
    EXPECT_EQ(srm[3], '\x01');   // the last write
}

// Under a file-size limit a write that goes beyond it fails as any failed write does: said,
// its temporary removed, the run going on; the saves that fit are written, and the exit
// code says that a save was not written.
TEST(TestGameProgram, AFileSizeLimitFailsTheWriteNotTheRun) {
    const struct {
        const char* name;
        rlim_t limit;
        const char* script;
        const char* said;   // on stderr, at the failure
        const char* at_exit;
        bool save_ram_kept;
    } cases[] = {
        {"a state save over the limit", 100 * 1024,
         "WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nWAIT 5\nSAVE_STATE st.bin\n"
         "WAIT 2\nEXIT 0\n",
         "[SAVE] failed while writing @st.bin (@st.bin: write failed: File too large)\n",
         "[SAVE] 1 state save of this run could not be written; the last: @st.bin: write "
         "failed: File too large\n",
         true},
        {"the save RAM over the limit", 8 * 1024,
         "WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nWAIT 2\nEXIT 0\n",
         "[SRAM] flush of @rom.srm failed: @rom.srm: write failed: File too large\n",
         "[SRAM] the save RAM could not be written at exit: @rom.srm: write failed: File too "
         "large; the game's saves of this run are not kept\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.script(c.script);
        const ProgramRun r = run_child(f, {"--input-script", "s.txt", "rom.bin"}, -1, c.limit);
        EXPECT_EQ(r.code, 4) << r.out << r.err;
        auto in_folder = [&](std::string text) {
            for (std::size_t at; (at = text.find('@')) != std::string::npos;)
                text.replace(at, 1, f.dir.path);
            return text;
        };
        EXPECT_NE(r.err.find(in_folder(c.said)), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(in_folder(c.at_exit)), std::string::npos) << r.err;
        EXPECT_FALSE(files_test::file_exists(f.dir.file("st.bin")));
        EXPECT_EQ(temporaries_in(f), std::vector<std::string>{});
        const std::string srm = files_test::read_file(f.dir.file("rom.srm"));
        if (c.save_ram_kept) {
            ASSERT_EQ(srm.size(), 16384u) << r.err;
            EXPECT_EQ(srm[1], '\x5A');
        } else {
            EXPECT_FALSE(files_test::file_exists(f.dir.file("rom.srm")));
        }
    }
}

// A save kept aside because a loaded state replaced the save RAM stays at its path until
// the new one is written: when that write fails (a file-size limit stands in for a full
// disk) the run ends with 4, and the next run loads the player's save from where it was,
// its bytes kept in the backup as well.
TEST(TestGameProgram, ASaveKeptAsideBeforeAFailedWriteIsThereForTheNextRun) {
    Folder f;
    const std::string save = f.dir.file("rom.srm");
    f.script("WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nWAIT 2\nSAVE_STATE st.bin\n"
             "WAIT 2\nWRITE_RAM8 200001 66\nWAIT 40\nEXIT 0\n");
    ProgramRun r = run_child(f, {"--input-script", "s.txt", "rom.bin"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::string player = files_test::read_file(save);
    ASSERT_EQ(player.size(), 16384u);
    ASSERT_EQ(player[1], '\x66');

    f.script("WAIT 2\nLOAD_STATE st.bin\nWAIT 40\nEXIT 0\n");
    r = run_child(f, {"--input-script", "s.txt", "rom.bin"}, -1, 8 * 1024);
    EXPECT_EQ(r.code, 4) << r.out << r.err;
    EXPECT_NE(r.out.find("[SRAM] a loaded state replaced the save RAM: kept the previous " + save +
                         " aside as " + save + ".bak\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.err.find("[SRAM] flush of " + save + " failed: " + save +
                         ": write failed: File too large\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(files_test::read_file(save) == player) << "the path holds the player's save";
    EXPECT_TRUE(files_test::read_file(save + ".bak") == player);
    EXPECT_EQ(temporaries_in(f), std::vector<std::string>{});

    f.script("WAIT 1\nWRITE_RAM8 A130F1 01\nASSERT_RAM8 200001 66\nEXIT 0\n");
    r = run_child(f, {"--input-script", "s.txt", "rom.bin"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[SRAM] loaded 16384/16384 bytes from " + save + "\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("no save file yet"), std::string::npos) << r.out;
}

// A lock file left by a run as another user (root's, mode 0644, as a run with sudo leaves
// it) does not lock the save's owner out: the run holds the save through a read-only handle
// and writes it, and a run started while another instance holds the lock is kept apart as
// ever. Run as root, the test plays the owner as nobody (65534), the folder made theirs;
// run as another user, the lock is made read-only for that user.
TEST(TestGameProgram, ALockFileLeftByAnotherUserHoldsTheSaveForItsOwner) {
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 65534 : 0;
    const struct {
        const char* name;
        bool held;   // another instance holds the lock meanwhile
        int code;
    } cases[] = {{"free", false, 0}, {"held by another instance", true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.script("WAIT 2\nWRITE_RAM8 A130F1 01\nWRITE_RAM8 200001 5A\nWAIT 40\nEXIT 0\n");
        const std::string save = f.dir.file("rom.srm"), lock = save + ".lock";
        int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fchmod(fd, root ? 0644 : 0444), 0);
        if (c.held) {
            ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);   // through a writable handle as root
        } else {
            close(fd);
            fd = -1;
        }
        if (root) {
            for (const std::string& p :
                 {f.dir.path, f.program, f.dir.file("rom.bin"), f.dir.file("s.txt")})
                ASSERT_EQ(chown(p.c_str(), owner, owner), 0) << p;
        }
        const ProgramRun r = run_child(f, {"--input-script", "s.txt", "rom.bin"}, -1, 0, owner);
        if (fd >= 0) close(fd);
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        EXPECT_EQ(r.err.find("cannot be held"), std::string::npos) << r.err;
        const std::string in_use = "[SRAM] " + save +
                                   ": the save file is in use by another running instance of "
                                   "the game; this run's saves are kept apart, in memory only, "
                                   "and are not written to it\n";
        EXPECT_EQ(r.err.find(in_use) != std::string::npos, c.held) << r.err;
        if (c.held) {
            EXPECT_FALSE(files_test::file_exists(save));
        } else {
            const std::string srm = files_test::read_file(save);
            ASSERT_EQ(srm.size(), 16384u) << r.out << r.err;
            EXPECT_EQ(srm[1], '\x5A');
        }
    }
}

TEST(TestGameProgram, AChangedRomIsRefusedBeforeAnyWindow) {
    Folder f;
    std::string rom(reinterpret_cast<const char*>(testgame_rom()), testgame_rom_size());
    rom[0x300] = static_cast<char>(rom[0x300] ^ 1);
    files_test::write_file(f.dir.file("bad.bin"), rom);
    const ProgramRun r = f.run("--max-frames 3 bad.bin");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("ROM identity mismatch for Runtime test game: CRC32="), std::string::npos);
    EXPECT_EQ(r.out.find("[VIDEO] window"), std::string::npos);
}

}   // namespace
