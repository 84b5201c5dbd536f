#include "options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "exit_code.h"
#include "ini_file.h"

namespace {

std::uint32_t read_u32(const char* text) {
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

// A frame count: the whole text a decimal number from 0 to 4294967295, as strtoull reads it
// (leading blanks allowed). False for an empty text, a sign, trailing characters or a value
// out of range, which the C library would wrap or cut to some other count.
bool read_frame_count(const char* text, std::uint32_t* out) {
    if (!text) return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(p, &end, 10);
    if (errno == ERANGE || *end != '\0' || v > UINT32_MAX) return false;
    *out = static_cast<std::uint32_t>(v);
    return true;
}

// The W:H ratio of a --widescreen value, or 0 when it is not of that form (read as the
// scene renderer reads it).
double widescreen_ratio(const char* text) {
    const char* colon = std::strchr(text, ':');
    if (!colon || colon == text) return 0;
    char* end = nullptr;
    const double w = std::strtod(text, &end);
    if (end != colon) return 0;
    const double h = std::strtod(colon + 1, &end);
    if (*end != '\0' || !(w > 0) || !(h > 0)) return 0;
    return w / h;
}

// "--name value" or "--name=value" for the two options that accept both forms.
bool match_with_inline(const char* arg, const char* name, int* i, int argc, char** argv,
                       const char** value) {
    const std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return false;
    if (arg[n] == '=') {
        *value = arg + n + 1;
        return true;
    }
    if (arg[n] != '\0') return false;
    if (*i + 1 < argc) *value = argv[++*i];
    return true;   // a missing value is ignored
}

}   // namespace

int options_parse(int argc, char** argv, HostOptions* o, OptionsWidescreenParse widescreen,
                  std::FILE* out, std::FILE* err) {
    *o = HostOptions{};
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!a) continue;
        const bool has_value = i + 1 < argc;
        const char* v = has_value ? argv[i + 1] : nullptr;
        auto takes = [&](const char* name) { return std::strcmp(a, name) == 0; };
        if (takes("--benchmark")) {
            // A negative count is as meaningless as zero.
            const long long n = has_value ? std::strtoll(v, nullptr, 10) : 0;
            if (has_value) ++i;
            if (n <= 0) {
                std::fprintf(err, "--benchmark requires a positive frame count\n");
                return exit_code_bad_option;
            }
            // A count beyond the frame counter would be cut to some other count.
            std::uint32_t count = 0;
            if (!read_frame_count(v, &count)) {
                std::fprintf(err, "--benchmark requires a positive frame count, at most %u\n",
                             options_frame_count_max);
                return exit_code_bad_option;
            }
            o->benchmark_frames = count;
        } else if (takes("--widescreen")) {
            if (has_value) ++i;
            // A ratio wider than the widest picture would only allocate memory for nothing.
            const double ratio = has_value ? widescreen_ratio(v) : 0;
            if (ratio > options_widescreen_ratio_max) {
                std::fprintf(err,
                             "--widescreen W:H gives a picture %.0f pixels wide; W/H must be at "
                             "most %.2f (%u pixels)\n",
                             ratio * 224.0, options_widescreen_ratio_max,
                             options_picture_width_max);
                return exit_code_bad_option;
            }
            if (!has_value || !widescreen || !widescreen(v)) {
                std::fprintf(err, "--widescreen requires off, fit, stage, or W:H and a custom "
                                  "renderer\n");
                return exit_code_bad_option;
            }
            o->widescreen_mode = v;
        } else if (takes("--max-frames")) {
            // A count that reads as 0 or wraps would run without end instead of stopping.
            if (has_value) ++i;
            if (!has_value || !read_frame_count(v, &o->max_frames)) {
                std::fprintf(err, "--max-frames requires a frame count from 0 to %u%s%s%s\n",
                             options_frame_count_max, has_value ? " (got '" : " (none given",
                             has_value ? v : "", has_value ? "')" : ")");
                return exit_code_bad_option;
            }
        } else if (takes("--target-fps") && has_value) {
            ++i;
            o->target_fps = std::atof(v);
            // 0 or below means "not given"; a tiny rate would wait for ages on every frame.
            if (o->target_fps > 0 || std::isnan(o->target_fps)) {
                if (!options_target_fps_valid(o->target_fps)) {
                    std::fprintf(err,
                                 "--target-fps requires a rate from %g to %g frames per "
                                 "second (got '%s')\n",
                                 ini_target_fps_min, ini_target_fps_max, v);
                    return exit_code_bad_option;
                }
            }
        } else if (takes("--turbo")) {
            o->turbo = true;
        } else if (takes("--launcher")) {
            o->force_launcher = true;
        } else if (takes("--no-launcher")) {
            o->no_launcher = true;
        } else if (takes("--hash-on-mode")) {
            o->hash_on_mode = true;
        } else if (std::strncmp(a, "--audio-backend=", 16) == 0) {
            std::fprintf(out, "[audio] --audio-backend is obsolete (one backend)\n");
        } else if (match_with_inline(a, "--pacing", &i, argc, argv, &o->pacing_mode) ||
                   match_with_inline(a, "--interlace-display", &i, argc, argv,
                                     &o->interlace_display_mode)) {
            // handled
        } else if (a[0] == '-' && a[1] == '-' && has_value) {
            bool known = true;
            if (takes("--framelog"))
                o->framelog_path = v;
            else if (takes("--port"))
                o->port = std::atoi(v);
            else if (takes("--snd-dump-frame"))
                o->snd_dump_frame = read_u32(v);
            else if (takes("--snd-dump-vint"))
                o->snd_dump_vint = read_u32(v);
            else if (takes("--psg-vol-div")) {
                o->psg_vol_div_given = true;
                o->psg_vol_div = std::atoi(v);
                std::fprintf(out, "[audio] PSG vol div = %d\n", o->psg_vol_div);
            } else if (takes("--script-start"))
                o->script_start = read_u32(v);
            else if (takes("--script-right"))
                o->script_right = read_u32(v);
            else if (takes("--mem-write-log"))
                o->mem_write_log_spec = v;
            else if (takes("--wav"))
                o->wav_path = v;
            else if (takes("--hash-frames"))
                o->hash_frames = read_u32(v);
            else if (takes("--input-script"))
                o->input_script_path = v;
            else if (takes("--exec-coverage-out"))
                o->coverage_path = v;
            else
                known = false;
            if (known) ++i;
        } else if (a[0] == '-') {
            // Unknown option, or a value option given as the last argument: ignored.
        } else {
            o->rom_path = a;
        }
    }
    if (o->benchmark_frames) {
        o->turbo = true;
        o->no_launcher = true;
        o->max_frames = o->benchmark_frames;
    }
    return -1;
}

bool options_target_fps_valid(double fps) {
    return fps >= ini_target_fps_min && fps <= ini_target_fps_max;
}

bool options_is_automated(const HostOptions& o, bool no_launcher_env_present) {
    return o.max_frames != 0 || o.hash_frames != 0 || o.hash_on_mode ||
           o.input_script_path != nullptr || o.snd_dump_frame != 0 || o.snd_dump_vint != 0 ||
           o.target_fps != 0.0 || o.mem_write_log_spec != nullptr || o.wav_path != nullptr ||
           o.script_start != 0 || o.script_right != 0 || o.port != 0 || o.turbo || o.no_launcher ||
           no_launcher_env_present;
}
