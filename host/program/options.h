// options.h — the program's command line and the automated-run rule.
//
// State: HostOptions, filled by options_parse from argv left to right. An option that
//        takes a value takes the next argument; numbers are read as the C library's
//        decimal conversions read them (unparsable = 0). Unknown arguments starting with
//        '-' are ignored; any other argument is the ROM path (the last one wins).
//        Values that would make a run without end, a wait of ages on every frame or a
//        picture wider than any the game draws are refused instead: a --max-frames that
//        is missing or not a count from 0 to 4294967295 (text, a sign, more digits), a
//        --benchmark above that, a --target-fps above 0 outside 1 to 1000, and a
//        --widescreen W:H wider than 16384 pixels (224 x W / H).
// Exit codes decided here: 2 for a bad --benchmark, --widescreen, --max-frames or
//        --target-fps.
// Not here: what the options do (the frame loop, audio and video read the record).
#pragma once

#include <cstdint>
#include <cstdio>

struct HostOptions {
    std::uint32_t max_frames = 0;         // 0 = unlimited; the benchmark count in benchmark runs
    std::uint32_t benchmark_frames = 0;   // 0 = no benchmark
    bool turbo = false;
    bool force_launcher = false;
    bool no_launcher = false;
    std::int32_t port = 0;
    double target_fps = 0.0;
    std::uint32_t snd_dump_frame = 0;
    std::uint32_t snd_dump_vint = 0;
    bool psg_vol_div_given = false;
    std::int32_t psg_vol_div = 0;
    std::uint32_t script_start = 0;
    std::uint32_t script_right = 0;
    std::uint32_t hash_frames = 0;
    bool hash_on_mode = false;
    // Texts point into argv (or are null when the option was not given).
    const char* framelog_path = nullptr;
    const char* wav_path = nullptr;
    const char* input_script_path = nullptr;
    const char* coverage_path = nullptr;
    const char* mem_write_log_spec = nullptr;
    const char* widescreen_mode = nullptr;
    const char* pacing_mode = nullptr;
    const char* interlace_display_mode = nullptr;
    const char* rom_path = nullptr;
};

inline constexpr std::uint32_t options_frame_count_max = 4294967295u;
// The widest picture: a whole level (64 blocks of 256 pixels), which is also the largest
// texture the common renderers take; the widest --widescreen W:H at 224 lines.
inline constexpr std::uint32_t options_picture_width_max = 16384;
inline constexpr double options_widescreen_ratio_max = options_picture_width_max / 224.0;

// Whether `fps` is a frame rate the pacer can keep (NaN is not): the range debug.ini's
// target_fps is held to too (ini_target_fps_min..ini_target_fps_max).
bool options_target_fps_valid(double fps);

// The custom scene renderer's mode parser (null when the game has none): 1 = accepted.
using OptionsWidescreenParse = int (*)(const char* mode);

// Parses the command line. Returns -1 to go on with start-up, or the exit code (2) after
// printing the reason to `err`. Informational lines (PSG divisor, obsolete options) go to
// `out`.
int options_parse(int argc, char** argv, HostOptions* options, OptionsWidescreenParse widescreen,
                  std::FILE* out, std::FILE* err);

// Whether a tool rather than a person drives the run: any of a frame limit, frame hashes,
// mode hashes, an input script, a chip-trace frame or V-int count, a target rate, a
// memory-write-log spec, a WAV path, timed presses, a port, turbo, no-launcher, or the
// environment variable CORVANE_NO_LAUNCHER being present (any value).
bool options_is_automated(const HostOptions& options, bool no_launcher_env_present);
