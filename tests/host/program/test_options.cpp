// The command line: values, the two options that end start-up with code 2, ignored
// arguments, the ROM path, and the automated-run rule.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host_test_util.h"
#include "options.h"

namespace {

// One parsed command line with all it printed. The strings sit behind a shared pointer so that
// copying or assigning a Parsed leaves them at the same addresses, and the pointers in options
// stay good as long as a copy lives.
struct Parsed {
    std::shared_ptr<std::vector<std::string>> args;   // the options point into these
    // -1 means start-up goes on; 2 is the exit code for a refused command line.
    int result;
    HostOptions options;
    std::string out;
    std::string err;
};

// Stands in for a renderer's mode parser: non-zero accepts the text. With only "fit" accepted, a
// test can tell a rejected mode from a missing parser.
int accept_fit_only(const char* mode) {
    return std::strcmp(mode, "fit") == 0;
}

// Builds an argv as main would get it, with the program name first, and collects both output
// streams as text. Leaving ws null is the case without a custom renderer, in which --widescreen is
// refused.
Parsed parse(std::vector<std::string> list, OptionsWidescreenParse ws = nullptr) {
    Parsed p;
    p.args = std::make_shared<std::vector<std::string>>(std::move(list));
    std::vector<std::string>& args = *p.args;
    args.insert(args.begin(), "pelko");
    std::vector<char*> argv;
    // The pointers are taken only after the program name has been inserted, because the insertion
    // moves the strings and would leave earlier pointers stale.
    for (auto& a : args) argv.push_back(a.data());
    // The closing null follows the C convention for argv and is not counted: argc comes from
    // args.size(), not argv.size().
    argv.push_back(nullptr);
    host_test::CaptureStream out, err;
    p.result =
        options_parse(static_cast<int>(args.size()), argv.data(), &p.options, ws, out.f, err.f);
    p.out = out.text();
    p.err = err.text();
    return p;
}

const char* const benchmark_message = "--benchmark requires a positive frame count\n";
const char* const widescreen_message =
    "--widescreen requires off, fit, stage, or W:H and a custom renderer\n";

TEST(Options, BadBenchmarkAndWidescreenExitTwo) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        OptionsWidescreenParse ws;
        const char* message;
    } cases[] = {
        {"benchmark zero", {"--benchmark", "0"}, nullptr, benchmark_message},
        {"benchmark last", {"rom.bin", "--benchmark"}, nullptr, benchmark_message},
        {"benchmark text", {"--benchmark", "many"}, nullptr, benchmark_message},
        {"benchmark negative", {"--benchmark", "-5"}, nullptr, benchmark_message},
        {"widescreen without renderer", {"--widescreen", "fit"}, nullptr, widescreen_message},
        {"widescreen last", {"--widescreen"}, accept_fit_only, widescreen_message},
        {"widescreen rejected", {"--widescreen", "wide"}, accept_fit_only, widescreen_message},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = parse(c.args, c.ws);
        EXPECT_EQ(p.result, 2);
        // The whole error output is compared, so a second message or a missing line break would
        // fail too.
        EXPECT_EQ(p.err, c.message);
    }
}

TEST(Options, ValuesAndFlags) {
    // Nearly every option goes in at once, and the numbers all differ, so a value stored in the
    // wrong field shows up. The ROM path comes last, after many values that must not be taken for
    // it.
    const Parsed p = parse({"--max-frames",
                            "120",
                            "--framelog",
                            "f.txt",
                            "--turbo",
                            "--launcher",
                            "--port",
                            "7",
                            "--target-fps",
                            "50.5",
                            "--snd-dump-frame",
                            "9",
                            "--snd-dump-vint",
                            "11",
                            "--script-start",
                            "3",
                            "--script-right",
                            "4",
                            "--mem-write-log",
                            "0xFF0000-0xFF00FF",
                            "--wav",
                            "o.wav",
                            "--hash-frames",
                            "60",
                            "--hash-on-mode",
                            "--input-script",
                            "s.txt",
                            "--exec-coverage-out",
                            "cov.txt",
                            "--widescreen",
                            "fit",
                            "game.bin"},
                           accept_fit_only);
    ASSERT_EQ(p.result, -1);
    const HostOptions& o = p.options;
    EXPECT_EQ(o.max_frames, 120u);
    EXPECT_STREQ(o.framelog_path, "f.txt");
    EXPECT_TRUE(o.turbo);
    EXPECT_TRUE(o.force_launcher);
    // --turbo alone does not switch the launcher off; --benchmark does, as the next test shows.
    EXPECT_FALSE(o.no_launcher);
    EXPECT_EQ(o.port, 7);
    EXPECT_DOUBLE_EQ(o.target_fps, 50.5);
    EXPECT_EQ(o.snd_dump_frame, 9u);
    EXPECT_EQ(o.snd_dump_vint, 11u);
    EXPECT_EQ(o.script_start, 3u);
    EXPECT_EQ(o.script_right, 4u);
    EXPECT_STREQ(o.mem_write_log_spec, "0xFF0000-0xFF00FF");
    EXPECT_STREQ(o.wav_path, "o.wav");
    EXPECT_EQ(o.hash_frames, 60u);
    EXPECT_TRUE(o.hash_on_mode);
    EXPECT_STREQ(o.input_script_path, "s.txt");
    EXPECT_STREQ(o.coverage_path, "cov.txt");
    EXPECT_STREQ(o.widescreen_mode, "fit");
    EXPECT_STREQ(o.rom_path, "game.bin");
}

TEST(Options, BenchmarkImpliesTurboNoLauncherAndFrameLimit) {
    // The earlier limit of 10 is replaced: the benchmark's 600 becomes the frame limit as well.
    const Parsed p = parse({"--max-frames", "10", "--benchmark", "600"});
    ASSERT_EQ(p.result, -1);
    EXPECT_EQ(p.options.benchmark_frames, 600u);
    EXPECT_EQ(p.options.max_frames, 600u);
    EXPECT_TRUE(p.options.turbo);
    EXPECT_TRUE(p.options.no_launcher);
}

TEST(Options, PacingAndInterlaceTakeBothForms) {
    Parsed p = parse({"--pacing=accurate", "--interlace-display", "raw"});
    EXPECT_STREQ(p.options.pacing_mode, "accurate");
    EXPECT_STREQ(p.options.interlace_display_mode, "raw");
    // The two options swap forms here, so each is read once with '=' and once with its value as
    // the next argument.
    p = parse({"--pacing", "fiber", "--interlace-display=tv"});
    EXPECT_STREQ(p.options.pacing_mode, "fiber");
    EXPECT_STREQ(p.options.interlace_display_mode, "tv");
    p = parse({"--pacing"});   // missing value: ignored
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.options.pacing_mode, nullptr);
}

TEST(Options, IgnoredArgumentsAndRomPath) {
    // The last plain argument wins; unknown options and a value option without its value
    // are ignored; a consumed value is not a ROM path.
    Parsed p = parse({"first.bin", "--unknown", "--port", "3", "second.bin", "--hash-frames"});
    ASSERT_EQ(p.result, -1);
    EXPECT_STREQ(p.options.rom_path, "second.bin");
    EXPECT_EQ(p.options.port, 3);
    EXPECT_EQ(p.options.hash_frames, 0u);
    // A file name consumed by an option leaves rom_path null even when no other candidate exists.
    p = parse({"--framelog", "log.bin"});
    EXPECT_EQ(p.options.rom_path, nullptr);
    // This leniency is particular to the option: the same text after --max-frames is refused with
    // code 2.
    p = parse({"--hash-frames", "abc"});   // unparsable number reads as 0
    EXPECT_EQ(p.options.hash_frames, 0u);
}

// Values that would run without end, wait for ages on every frame or ask for a picture
// wider than any level are refused with code 2 and a line naming the option and its range;
// the C library's reading of valid values stays.
TEST(Options, ValuesThatWouldHangOrExhaustMemoryAreRefused) {
    // The shared beginnings of the messages; each row adds what was given, or "(none given)" when
    // the option ends the command line.
    const std::string frames = "--max-frames requires a frame count from 0 to 4294967295";
    const std::string fps = "--target-fps requires a rate from 1 to 1000 frames per second";
    const std::string wide = "--widescreen W:H gives a picture ";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"--max-frames", "-5"}, frames + " (got '-5')\n"},
        {{"--max-frames", "abc"}, frames + " (got 'abc')\n"},
        {{"--max-frames", "4294967296"}, frames + " (got '4294967296')\n"},
        {{"--max-frames", "12x"}, frames + " (got '12x')\n"},
        {{"rom.bin", "--max-frames"}, frames + " (none given)\n"},
        {{"--benchmark", "99999999999"},
         "--benchmark requires a positive frame count, at most 4294967295\n"},
        {{"--target-fps", "0.001"}, fps + " (got '0.001')\n"},
        {{"--target-fps", "1e-300"}, fps + " (got '1e-300')\n"},
        {{"--target-fps", "1e9"}, fps + " (got '1e9')\n"},
        {{"--target-fps", "nan"}, fps + " (got 'nan')\n"},
        {{"--widescreen", "4000:1"}, wide + "896000 pixels wide"},
        {{"--widescreen", "99999:1"}, wide + "22399776 pixels wide"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        // This parser accepts every mode, so the two wide ratios can only be refused by the width
        // check. The width is 224 lines times the ratio: 4000:1 gives 224 * 4000 = 896000 pixels.
        const Parsed p = parse(c.args, [](const char*) { return 1; });
        EXPECT_EQ(p.result, 2);
        // Only the beginning is compared, since the widescreen message goes on to state its limit.
        // The other rows end in a line break, so their first line is matched in full.
        EXPECT_EQ(p.err.substr(0, c.message.size()), c.message);
    }
    const Parsed w = parse({"--widescreen", "4000:1"}, [](const char*) { return 1; });
    // The limit is 16384 pixels across 224 lines, and 16384 / 224 = 73.142..., printed as 73.14.
    EXPECT_NE(w.err.find("at most 73.14 (16384 pixels)"), std::string::npos) << w.err;
    // Valid values, at the edges, read as the C library reads them.
    Parsed p = parse({"--max-frames", "4294967295", "--target-fps", "1"});
    ASSERT_EQ(p.result, -1) << p.err;
    // 4294967295 is the largest 32-bit count and passes; 4294967296, one more, is refused above.
    EXPECT_EQ(p.options.max_frames, 4294967295u);
    EXPECT_DOUBLE_EQ(p.options.target_fps, 1.0);
    // A rate of 0 passes although the message gives the range as 1 to 1000, so it has to be let
    // through apart from the range check. --max-frames 0 is valid too, being the lower end of its
    // range.
    p = parse({"--max-frames", "0", "--target-fps", "0", "--benchmark", "4294967295"});
    ASSERT_EQ(p.result, -1) << p.err;
    EXPECT_EQ(p.options.benchmark_frames, 4294967295u);
    // Both values sit exactly on their upper limits: 1000 frames per second, and 512:7, which
    // gives 224 * 512 / 7 = 16384 pixels.
    p = parse({"--target-fps", "1000", "--widescreen", "512:7"}, [](const char*) { return 1; });
    ASSERT_EQ(p.result, -1) << p.err;
    EXPECT_STREQ(p.options.widescreen_mode, "512:7");
    EXPECT_TRUE(options_target_fps_valid(59.94));
    EXPECT_FALSE(options_target_fps_valid(0.5));
}

TEST(Options, InformationalLines) {
    // The obsolete option still parses, so old command lines keep working. Both notes go to the
    // normal output stream, in the order of the arguments.
    const Parsed p = parse({"--psg-vol-div", "4", "--audio-backend=sdl"});
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.options.psg_vol_div, 4);
    EXPECT_EQ(p.out,
              "[audio] PSG vol div = 4\n[audio] --audio-backend is obsolete (one backend)\n");
}

TEST(Options, AutomatedRunRule) {
    // From max-frames down to benchmark, each row gives a single option, which shows that it is
    // enough by itself to make the run automated. The launcher, pacing and frame-log options do
    // not count, even together.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Passed straight to options_is_automated, not read from the real environment. The last
        // row shows that it decides alone, with nothing but a ROM path on the command line.
        bool env;
        bool automated;
    } cases[] = {
        {"nothing", {"rom.bin"}, false, false},
        {"launcher only", {"--launcher", "--pacing=fiber", "--framelog", "f"}, false, false},
        {"max-frames", {"--max-frames", "5"}, false, true},
        {"hash-frames", {"--hash-frames", "1"}, false, true},
        {"hash-on-mode", {"--hash-on-mode"}, false, true},
        {"input script", {"--input-script", "s"}, false, true},
        {"chip-trace frame", {"--snd-dump-frame", "2"}, false, true},
        {"chip-trace vint", {"--snd-dump-vint", "2"}, false, true},
        {"target fps", {"--target-fps", "30"}, false, true},
        {"mem-write-log", {"--mem-write-log", "1"}, false, true},
        {"wav", {"--wav", "x.wav"}, false, true},
        {"script-start", {"--script-start", "1"}, false, true},
        {"script-right", {"--script-right", "1"}, false, true},
        {"port", {"--port", "1"}, false, true},
        {"turbo", {"--turbo"}, false, true},
        {"no-launcher", {"--no-launcher"}, false, true},
        {"benchmark", {"--benchmark", "3"}, false, true},
        {"environment", {"rom.bin"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = parse(c.args);
        ASSERT_EQ(p.result, -1);
        EXPECT_EQ(options_is_automated(p.options, c.env), c.automated);
    }
}

}   // namespace
