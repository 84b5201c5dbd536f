/*
 * Turns the optional "debug.ini" and the caller's option values into the run's interlace display,
 * frame rate and pacing. debug_ini_load fills a DebugIni through a per-entry callback, and the
 * choosers only read that record, so it has to be loaded before they run. A given option wins over
 * the file's value, which wins over the built-in default, and the chooser prints the outcome.
 */
#include "startup_choices.h"

#include <climits>
#include <cstring>
#include <string_view>

#include "ini_file.h"

void startup_mem_write_log(const char* spec, std::FILE* out) {
    // The facility is not part of this program; the request is acknowledged as refused.
    if (spec) std::fprintf(out, "[MEM-WRITE-LOG] failed to arm (spec=%s)\n", spec);
}

// ---- "debug.ini" ----------------------------------------------------------------------------

namespace {

// Keys match exactly, and a key not named here is skipped without a message.
void debug_ini_entry(void* context, std::string_view, std::string_view key,
                     std::string_view value) {
    DebugIni* out = static_cast<DebugIni*>(context);
    const int len = static_cast<int>(value.size());
    if (key == "port") {
        ini_value_int(value, INT32_MIN, INT32_MAX, &out->port);
    } else if (key == "target_fps") {
        // A rate that would wait for minutes a frame, or none at all, is refused.
        if (!ini_value_target_fps(value, &out->target_fps))
            std::fprintf(stderr,
                         "[debug.ini] target_fps = %.*s is not a frame rate from %g to %g; "
                         "ignored\n",
                         len, value.data(), ini_target_fps_min, ini_target_fps_max);
    } else if (key == "pacing") {
        // The view need not end in a null, so the length bounds the read; a value longer than the
        // field is cut to fit.
        std::snprintf(out->pacing, sizeof out->pacing, "%.*s", len, value.data());
    } else if (key == "interlace_display") {
        std::snprintf(out->interlace_display, sizeof out->interlace_display, "%.*s", len,
                      value.data());
    }
}

}   // namespace

// The record is reset first, so a file that is absent or fails to load leaves the defaults and
// `present` false.
void debug_ini_load(const char* path, DebugIni* out) {
    *out = DebugIni{};
    IniFile file;
    if (!ini_file_load(&file, path)) {
        std::fprintf(stderr, "[debug.ini] %s; ignored\n", file.error);
        return;
    }
    if (file.state == ini_file_absent) return;
    out->present = true;
    ini_file_each(file, ini_syntax_settings, debug_ini_entry, out);
}

int startup_interlace_mode(const char* option, const DebugIni& ini, std::FILE* out) {
    // An empty ini value counts as unset, but an empty option does not: it hides the ini value and
    // ends as unknown. Likewise option "foo" over ini "raw" gives tv, not raw.
    const char* mode =
        option ? option : (ini.interlace_display[0] ? ini.interlace_display : nullptr);
    int raw = 0;
    if (mode) {
        if (std::strcmp(mode, "tv") == 0 || std::strcmp(mode, "original") == 0)
            raw = 0;
        else if (std::strcmp(mode, "squash") == 0 || std::strcmp(mode, "raw") == 0 ||
                 std::strcmp(mode, "full") == 0 || std::strcmp(mode, "expanded") == 0)
            raw = 1;
        else
            std::fprintf(out, "[display] unknown interlace_display=%s (use tv|raw); using tv\n",
                         mode);
    }
    std::fprintf(out, "[display] interlace_display=%s\n", raw ? "raw" : "tv");
    return raw;
}

double startup_target_fps(double option, const DebugIni& ini, std::FILE* out) {
    // Zero or less means unset: option 0 with ini 50 gives 50, and with neither set the rate is
    // 60000/1001, printed as 59.9401.
    const double fps =
        option > 0 ? option : (ini.target_fps > 0 ? ini.target_fps : 60000.0 / 1001.0);
    std::fprintf(out, "[pacer] target frame rate: %.4f fps\n", fps);
    return fps;
}

// Returns 1 for accurate and 0 for fiber. The comparison is case-sensitive, so "Accurate" is
// reported as unknown and fiber stays.
int startup_pacing_accurate(const char* option, const DebugIni& ini, std::FILE* out) {
    const char* mode = option ? option : (ini.pacing[0] ? ini.pacing : nullptr);
    int accurate = 0;   // compiled default: fiber
    if (mode) {
        if (std::strcmp(mode, "accurate") == 0)
            accurate = 1;
        else if (std::strcmp(mode, "fiber") == 0)
            accurate = 0;
        else
            std::fprintf(out, "[pacing] unknown mode '%s' — using compiled default\n", mode);
    }
    std::fprintf(out, "[pacing] mode=%s\n", accurate ? "accurate" : "fiber");
    return accurate;
}
