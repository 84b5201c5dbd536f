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

struct Parsed {
    std::shared_ptr<std::vector<std::string>> args;   // the options point into these
    int result;
    HostOptions options;
    std::string out;
    std::string err;
};

int accept_fit_only(const char* mode) {
    return std::strcmp(mode, "fit") == 0;
}

Parsed parse(std::vector<std::string> list, OptionsWidescreenParse ws = nullptr) {
    Parsed p;
    p.args = std::make_shared<std::vector<std::string>>(std::move(list));
    std::vector<std::string>& args = *p.args;
    args.insert(args.begin(), "pelko");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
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
        EXPECT_EQ(p.err, c.message);
    }
}

TEST(Options, ValuesAndFlags) {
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
    Parsed p = parse({"first.bin", "--unknown", "--port", "3", "second.bin", "--max-frames"});
    ASSERT_EQ(p.result, -1);
    EXPECT_STREQ(p.options.rom_path, "second.bin");
    EXPECT_EQ(p.options.port, 3);
    EXPECT_EQ(p.options.max_frames, 0u);
    p = parse({"--framelog", "log.bin"});
    EXPECT_EQ(p.options.rom_path, nullptr);
    p = parse({"--max-frames", "abc"});   // unparsable number reads as 0
    EXPECT_EQ(p.options.max_frames, 0u);
}

TEST(Options, InformationalLines) {
    const Parsed p = parse({"--psg-vol-div", "4", "--audio-backend=sdl"});
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(p.options.psg_vol_div, 4);
    EXPECT_EQ(p.out,
              "[audio] PSG vol div = 4\n[audio] --audio-backend is obsolete (one backend)\n");
}

TEST(Options, AutomatedRunRule) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool env;
        bool automated;
    } cases[] = {
        {"nothing", {"rom.bin"}, false, false},
        {"launcher only", {"--launcher", "--pacing=fiber", "--framelog", "f"}, false, false},
        {"max-frames last is ignored", {"rom.bin", "--max-frames"}, false, false},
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
