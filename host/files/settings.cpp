#include "settings.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "ini_file.h"
#include "settings_input.h"

RuntimeSettings runtime_settings;

namespace {

constexpr const char* aspect_names[settings_aspect_count] = {"fit", "16:9", "21:9", "32:9"};

// One load of the file: its path for the messages, and the host's settings whose last line
// could not be read (section and key as the writer names them).
struct LoadPass {
    const char* path;
    std::vector<std::pair<std::string, std::string>> unreadable;
};

// A line that could not be read, and what was made of it; said once, though PLAY and the
// mod settings' save read the file again.
void report(LoadPass* pass, std::size_t line, std::string_view key, std::string_view value,
            const char* why, const char* taken) {
    static std::vector<std::string> said;
    char message[1400];
    std::snprintf(message, sizeof message,
                  "[SETTINGS] %s line %zu: %.*s = %.*s %s; %s, the line is kept as written\n",
                  pass->path, line, static_cast<int>(key.size()), key.data(),
                  static_cast<int>(value.size()), value.data(), why, taken);
    for (const std::string& m : said)
        if (m == message) return;
    said.emplace_back(message);
    std::fputs(message, stderr);
}

// Records whether the last line for a setting was read; a later line for the same setting
// decides again, as it is the one the value comes from.
void note(LoadPass* pass, std::string_view section, std::string_view key, bool unreadable) {
    auto& list = pass->unreadable;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == section && it->second == key) {
            list.erase(it);
            break;
        }
    if (unreadable) list.emplace_back(section, key);
}

// What a value that could not be read leaves in memory, for the message.
const char* taken_text(IniValueRead read, const char* unknown) {
    return read == ini_value_out_of_range ? "the setting keeps its value" : unknown;
}

// A reader's verdict on one line: noted, and reported when the value could not be read.
bool judge(LoadPass* pass, std::size_t line, std::string_view section, std::string_view owned,
           std::string_view key, std::string_view value, IniValueRead read, const char* kind,
           const char* unknown_taken) {
    note(pass, section, owned, read != ini_value_read);
    if (read == ini_value_read) return true;
    report(pass, line, key, value, read == ini_value_out_of_range ? "is out of range" : kind,
           taken_text(read, unknown_taken));
    return false;
}

// A number of settings.ini as atoi reads it: false only when it does not fit into 32 bits
// (the setting then keeps its value). A word where the number belongs reads as 0, as atoi
// reads it; both are reported and their lines kept.
bool read_number(LoadPass* pass, std::size_t line, std::string_view section, std::string_view key,
                 std::string_view value, std::int32_t* out) {
    const IniValueRead read = ini_value_number(value, INT32_MIN, INT32_MAX, out);
    judge(pass, line, section, key, key, value, read, "is not a number", "read as 0");
    return read != ini_value_out_of_range;
}

void apply_input_key(LoadPass* pass, std::size_t line, std::string_view section,
                     InputPortConfig& port, std::string_view key, std::string_view value) {
    if (key == "device") {
        // Any number is kept as written: the port reads its devices by their bits.
        std::int32_t device = port.device;
        read_number(pass, line, section, key, value, &device);
        port.device = static_cast<InputDevice>(device);
    } else if (key == "pad_type") {
        std::int32_t pad_type = port.pad_type;
        read_number(pass, line, section, key, value, &pad_type);
        port.pad_type = static_cast<InputPadType>(pad_type);
    } else if (key == "deadzone")
        read_number(pass, line, section, key, value, &port.deadzone);
    else {
        bool is_key = false;
        const int b = settings_input_binding(key, &is_key);
        if (b < 0) return;
        const std::string owned = std::string(is_key ? "key." : "pad.") + input_button_name(b);
        if (is_key) {
            judge(pass, line, section, owned, key, value,
                  settings_input_parse_key(value, &port.key[b]), "is not a scancode",
                  "read as unbound");
            return;
        }
        SettingsPadValue v{};
        const IniValueRead read = settings_input_parse_pad(value, &v);
        if (read != ini_value_out_of_range) port.pad[b] = PadBinding{v.kind, v.index, v.direction};
        judge(pass, line, section, owned, key, value, read,
              "is not a pad binding (button:N, axis:N:+, axis:N:- or none)", "read as unbound");
    }
}

void apply_key(void* context, std::size_t line, std::string_view section, std::string_view key,
               std::string_view value) {
    auto* pass = static_cast<LoadPass*>(context);
    RuntimeSettings& s = runtime_settings;
    std::int32_t v = 0;
    if (section == "video") {
        if (key == "window_scale")
            read_number(pass, line, section, key, value, &s.window_scale);
        else if (key == "fullscreen") {
            if (read_number(pass, line, section, key, value, &v))
                s.fullscreen = v < settings_fullscreen_windowed ? settings_fullscreen_windowed
                               : v > settings_fullscreen_exclusive
                                   ? settings_fullscreen_exclusive
                                   : static_cast<SettingsFullscreen>(v);
        } else if (key == "linear_filter")
            read_number(pass, line, section, key, value, &s.linear_filter);
        else if (key == "widescreen")
            read_number(pass, line, section, key, value, &s.widescreen);
        else if (key == "widescreen_cells")
            read_number(pass, line, section, key, value, &s.widescreen_cells);
    } else if (section == "audio") {
        if (key == "volume") {
            read_number(pass, line, section, key, value, &s.volume);
        } else if (key == "sample_rate") {
            // A rate the device is not offered at is refused: the setting keeps its value.
            IniValueRead read = ini_value_number(value, INT32_MIN, INT32_MAX, &v);
            if (read == ini_value_read && !settings_sample_rate_valid(v)) read = ini_value_unknown;
            if (judge(pass, line, section, key, key, value, read,
                      "is not a rate the audio output offers", "the setting keeps its value"))
                s.sample_rate = v;
        }
    } else if (section == "launcher") {
        if (key == "skip_launcher") read_number(pass, line, section, key, value, &s.skip_launcher);
    } else if (section == "mods.widescreen") {
        if (key == "enabled") {
            if (read_number(pass, line, section, key, value, &v))
                s.mods_widescreen_enabled = v == 1;
        } else if (key == "aspect") {
            SettingsAspect a = settings_aspect_fit;
            const bool known = settings_aspect_parse(std::string(value).c_str(), &a);
            s.mods_widescreen_aspect = a;
            judge(pass, line, section, key, key, value, known ? ini_value_read : ini_value_unknown,
                  "is not an aspect ratio (fit, adaptive, 16:9, 21:9, 32:9)", "read as fit");
        }
    } else if (const int port = settings_input_port(section); port >= 0) {
        apply_input_key(pass, line, section, input_ports[port], key, value);
    }
}

// One line the host owns: its section, its key and the line as written.
struct OwnedLine {
    const char* section;
    std::string key;
    std::string line;
};

__attribute__((format(printf, 4, 5))) void add(std::vector<OwnedLine>& out, const char* section,
                                               const char* key, const char* format, ...) {
    char line[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out.push_back({section, key, line});
}

void settings_save_input_section(std::vector<OwnedLine>& out, int port) {
    const InputPortConfig& p = input_ports[port];
    const char* section = settings_input_section(port);
    add(out, section, "device", "device = %d        ; 0 none, 1 keyboard, 2 gamepad, 3 both",
        p.device);
    add(out, section, "pad_type", "pad_type = %d      ; 0 = 3-button, 1 = 6-button", p.pad_type);
    add(out, section, "deadzone", "deadzone = %d", p.deadzone);
    char line[64];
    for (int b = 0; b < input_button_count; ++b) {
        settings_input_key_line(b, p.key[b], line, sizeof line);
        out.push_back({section, std::string("key.") + input_button_name(b), line});
    }
    for (int b = 0; b < input_button_count; ++b) {
        const PadBinding& pb = p.pad[b];
        settings_input_pad_line(b, SettingsPadValue{pb.kind, pb.index, pb.direction}, line,
                                sizeof line);
        out.push_back({section, std::string("pad.") + input_button_name(b), line});
    }
}

// Every line the host writes, section by section in the file's order.
std::vector<OwnedLine> owned_lines() {
    const RuntimeSettings& s = runtime_settings;
    std::vector<OwnedLine> out;
    add(out, "video", "window_scale", "window_scale = %d", s.window_scale);
    add(out, "video", "fullscreen", "fullscreen = %d", s.fullscreen);
    add(out, "video", "linear_filter", "linear_filter = %d", s.linear_filter);
    add(out, "video", "widescreen", "widescreen = %d", s.widescreen);
    add(out, "video", "widescreen_cells", "widescreen_cells = %d", s.widescreen_cells);
    add(out, "audio", "volume", "volume = %d", s.volume);
    add(out, "audio", "sample_rate", "sample_rate = %d", s.sample_rate);
    add(out, "launcher", "skip_launcher", "skip_launcher = %d", s.skip_launcher);
    add(out, "mods.widescreen", "enabled", "enabled = %d", s.mods_widescreen_enabled);
    add(out, "mods.widescreen", "aspect", "aspect = %s",
        settings_aspect_name(s.mods_widescreen_aspect));
    settings_save_input_section(out, 0);
    settings_save_input_section(out, 1);
    return out;
}

// The lines as a new file holds them: each section's header, its lines and an empty line.
std::string sections_text(const std::vector<OwnedLine>& lines) {
    std::string text;
    const char* section = nullptr;
    for (const OwnedLine& l : lines) {
        if (!section || std::strcmp(section, l.section) != 0) {
            if (section) text += "\n";
            section = l.section;
            text += std::string("[") + section + "]\n";
        }
        text += l.line + "\n";
    }
    if (section) text += "\n";
    return text;
}

// The lines the last settings_load could not read, each with the line the writer would
// have written for its setting then: a save leaves such a line as the user wrote it while
// the setting still holds what was made of it, and replaces it once the setting is changed.
struct KeptLine {
    std::string section, key, line;
};
std::vector<KeptLine> kept_lines;

bool kept_as_written(const OwnedLine& l) {
    for (const KeptLine& k : kept_lines)
        if (k.section == l.section && k.key == l.key) return k.line == l.line;
    return false;
}

}   // namespace

void settings_defaults() {
    runtime_settings = RuntimeSettings{};
    runtime_settings.window_scale = 2;
    runtime_settings.widescreen_cells = 8;
    runtime_settings.volume = 100;
    runtime_settings.sample_rate = 48000;
}

bool settings_sample_rate_valid(std::int32_t rate) {
    for (const std::int32_t r : settings_sample_rates)
        if (r == rate) return true;
    return false;
}

bool settings_aspect_parse(const char* name, SettingsAspect* out) {
    if (!name) return false;
    if (strcasecmp(name, "adaptive") == 0) {
        *out = settings_aspect_fit;
        return true;
    }
    for (int i = 0; i < settings_aspect_count; ++i) {
        if (strcasecmp(name, aspect_names[i]) == 0) {
            *out = static_cast<SettingsAspect>(i);
            return true;
        }
    }
    return false;
}

const char* settings_aspect_name(SettingsAspect aspect) {
    return aspect >= 0 && aspect < settings_aspect_count ? aspect_names[aspect]
                                                         : aspect_names[settings_aspect_fit];
}

int settings_load(const char* path) {
    IniFile file;
    kept_lines.clear();
    if (!ini_file_load(&file, path)) {
        std::fprintf(stderr, "[SETTINGS] %s; ignored, defaults kept\n", file.error);
        return 0;
    }
    if (file.state == ini_file_absent) return 0;
    LoadPass pass{path, {}};
    ini_file_each_numbered(file, ini_syntax_settings, apply_key, &pass);
    for (OwnedLine& l : owned_lines())
        for (const auto& u : pass.unreadable)
            if (u.first == l.section && u.second == l.key)
                kept_lines.push_back({l.section, std::move(l.key), std::move(l.line)});
    return 1;
}

std::string settings_format() {
    return "# tavocorvaneport launcher settings. Edited by the launcher;\n"
           "# hand-editable. SDL scancodes are numeric (see SDL_scancode.h).\n\n" +
           sections_text(owned_lines());
}

int settings_save(const char* path) {
    IniFile file;
    char error[800] = "";
    if (!ini_file_load(&file, path)) {
        // A file that exists but cannot be read is the user's: it is not replaced.
        std::fprintf(stderr, "[SETTINGS] %s; not rewritten\n", file.error);
        return 0;
    }
    bool ok = false;
    if (file.state == ini_file_absent) {
        const std::string text = settings_format();
        ok = ini_file_write_text(path, text, error, sizeof error);
    } else {
        // The host's lines replace their old values in place; every line and section it
        // does not own (the user's comments, other programs' sections) stays where it is,
        // and so does a line of its own that it could not read, until that setting changes.
        std::vector<KeptLine> still_kept;
        for (const OwnedLine& l : owned_lines()) {
            if (kept_as_written(l)) {
                still_kept.push_back({l.section, l.key, l.line});
                continue;
            }
            ini_file_set(&file, ini_syntax_settings, l.section, l.key, l.line,
                         settings_input_port(l.section) >= 0 ? settings_input_same_key : nullptr);
        }
        ok = ini_file_save(file, path, error, sizeof error);
        // A line written over is the host's own from now on.
        if (ok) kept_lines = std::move(still_kept);
    }
    if (!ok) std::fprintf(stderr, "[SETTINGS] %s\n", error);
    return ok ? 1 : 0;
}

bool rom_cfg_read(const char* path, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return false;
    buffer[0] = '\0';
    IniFile file;
    if (!ini_file_load(&file, path)) {
        std::fprintf(stderr, "[ROM] %s; no remembered ROM\n", file.error);
        return false;
    }
    if (file.lines.empty()) return false;
    // A path that does not fit into the buffer is not a path: reading part of it would
    // name some other file.
    const std::string_view text = ini_trim(file.lines[0]);
    if (text.size() >= size || text.find('\0') != std::string_view::npos) return false;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer[0] != '\0';
}

bool rom_cfg_write(const char* path, const char* text) {
    if (!text || !*text || !path) return false;
    // A path the one line cannot hold whole would be read back as another file: refused,
    // and the ROM remembered before stays.
    if (const char* problem = ini_text_one_line_problem(text)) {
        std::fprintf(stderr, "[ROM] %s: the ROM path is not remembered: %s (%s)\n", path, problem,
                     text);
        return false;
    }
    const std::size_t len = std::strlen(text);
    char* data = static_cast<char*>(std::malloc(len + 1));
    if (!data) return false;
    std::memcpy(data, text, len);
    data[len] = '\n';
    char error[800];
    const bool ok = ini_file_write_text(path, std::string_view(data, len + 1), error, sizeof error);
    if (!ok) std::fprintf(stderr, "[ROM] %s\n", error);
    std::free(data);
    return ok;
}
