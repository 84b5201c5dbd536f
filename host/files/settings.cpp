#include "settings.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform.h"

RuntimeSettings runtime_settings;

namespace {

enum Section {
    section_none,
    section_video,
    section_audio,
    section_launcher,
    section_mods_ws,
    section_input_p1,
    section_input_p2
};

constexpr const char* aspect_names[4] = {"fit", "16:9", "21:9", "32:9"};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

Section section_of(const char* name) {
    if (std::strcmp(name, "video") == 0) return section_video;
    if (std::strcmp(name, "audio") == 0) return section_audio;
    if (std::strcmp(name, "launcher") == 0) return section_launcher;
    if (std::strcmp(name, "mods.widescreen") == 0) return section_mods_ws;
    if (std::strcmp(name, "input.p1") == 0) return section_input_p1;
    if (std::strcmp(name, "input.p2") == 0) return section_input_p2;
    return section_none;
}

int button_of(const char* name) {
    for (int b = 0; b < input_button_count; ++b)
        if (strcasecmp(name, input_button_name(b)) == 0) return b;
    return -1;
}

PadBinding parse_pad_binding(const char* value) {
    PadBinding p{};   // cleared: kind 0
    if (std::strncmp(value, "button:", 7) == 0) {
        p.kind = pad_binding_button;
        p.index = std::atoi(value + 7);
    } else if (std::strncmp(value, "axis:", 5) == 0) {
        p.kind = pad_binding_axis;
        p.index = std::atoi(value + 5);
        const char* last = std::strrchr(value, ':');
        p.direction = last[1] == '-' ? -1 : +1;
    }
    return p;
}

void apply_input_key(InputPortConfig& port, const char* key, const char* value) {
    if (std::strcmp(key, "device") == 0)
        port.device = std::atoi(value);
    else if (std::strcmp(key, "pad_type") == 0)
        port.pad_type = std::atoi(value);
    else if (std::strcmp(key, "deadzone") == 0)
        port.deadzone = std::atoi(value);
    else if (std::strncmp(key, "key.", 4) == 0) {
        const int b = button_of(key + 4);
        if (b >= 0) port.key[b] = std::atoi(value);
    } else if (std::strncmp(key, "pad.", 4) == 0) {
        const int b = button_of(key + 4);
        if (b >= 0) port.pad[b] = parse_pad_binding(value);
    }
}

void apply_key(Section section, const char* key, const char* value) {
    RuntimeSettings& s = runtime_settings;
    switch (section) {
    case section_video:
        if (std::strcmp(key, "window_scale") == 0)
            s.window_scale = std::atoi(value);
        else if (std::strcmp(key, "fullscreen") == 0) {
            const int v = std::atoi(value);
            s.fullscreen = v < 0 ? 0 : (v > 2 ? 2 : v);
        } else if (std::strcmp(key, "linear_filter") == 0)
            s.linear_filter = std::atoi(value);
        else if (std::strcmp(key, "widescreen") == 0)
            s.widescreen = std::atoi(value);
        else if (std::strcmp(key, "widescreen_cells") == 0)
            s.widescreen_cells = std::atoi(value);
        break;
    case section_audio:
        if (std::strcmp(key, "volume") == 0) s.volume = std::atoi(value);
        break;
    case section_launcher:
        if (std::strcmp(key, "skip_launcher") == 0) s.skip_launcher = std::atoi(value);
        break;
    case section_mods_ws:
        if (std::strcmp(key, "enabled") == 0)
            s.mods_widescreen_enabled = std::atoi(value) == 1;
        else if (std::strcmp(key, "aspect") == 0) {
            const int a = settings_aspect_index(value);
            s.mods_widescreen_aspect = a < 0 ? 0 : a;
        }
        break;
    case section_input_p1: apply_input_key(input_ports[0], key, value); break;
    case section_input_p2: apply_input_key(input_ports[1], key, value); break;
    case section_none: break;
    }
}

}   // namespace

void settings_defaults() {
    runtime_settings = RuntimeSettings{};
    runtime_settings.window_scale = 2;
    runtime_settings.widescreen_cells = 8;
    runtime_settings.volume = 100;
}

char* str_trim(char* text) {
    if (!text) return text;
    char* start = text;
    while (is_blank(*start)) ++start;
    std::size_t len = std::strlen(start);
    while (len > 0 &&
           (is_blank(start[len - 1]) || start[len - 1] == '\r' || start[len - 1] == '\n'))
        --len;
    std::memmove(text, start, len);
    text[len] = '\0';
    return text;
}

int settings_aspect_index(const char* name) {
    if (!name) return -1;
    if (strcasecmp(name, "adaptive") == 0) return 0;
    for (int i = 0; i < 4; ++i)
        if (strcasecmp(name, aspect_names[i]) == 0) return i;
    return -1;
}

const char* settings_aspect_name(int index) {
    return index >= 0 && index < 4 ? aspect_names[index] : aspect_names[0];
}

void settings_skip_bom(std::FILE* f) {
    unsigned char bom[3];
    if (std::fread(bom, 1, 3, f) != 3 || bom[0] != 0xEF || bom[1] != 0xBB || bom[2] != 0xBF)
        std::rewind(f);
}

bool settings_read_line(std::FILE* f, char* line, std::size_t size, bool* whole) {
    std::size_t n = 0;
    bool any = false, fits = true, ended = false;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (c == '\0') ended = true;
        if (ended) continue;
        if (n + 1 < size)
            line[n++] = static_cast<char>(c);
        else
            fits = false;
    }
    if (size) line[n] = '\0';
    *whole = fits;
    return any;
}

int settings_load(const char* path) {
    bool not_regular = false;
    std::FILE* f = platform_open_regular_file(path, &not_regular);
    if (not_regular)
        std::fprintf(stderr, "[SETTINGS] %s is not a regular file; ignored, defaults kept\n", path);
    if (!f) return 0;
    char line[1024];
    Section section = section_none;
    settings_skip_bom(f);
    bool whole = true;
    while (settings_read_line(f, line, sizeof line, &whole)) {
        // A line longer than the buffer is skipped whole: a cut value is not the user's.
        if (!whole) continue;
        str_trim(line);
        if (line[0] == '\0' || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            char* close = std::strchr(line, ']');
            if (!close) continue;   // the section stays
            *close = '\0';
            section = section_of(line + 1);
            continue;
        }
        char* eq = std::strchr(line, '=');
        if (!eq) continue;
        *eq = '\0';
        char* key = str_trim(line);
        char* value = str_trim(eq + 1);
        apply_key(section, key, value);
    }
    std::fclose(f);
    return 1;
}

void settings_save_input_section(std::FILE* f, int port) {
    if (port < 0 || port > 1) return;
    const InputPortConfig& p = input_ports[port];
    std::fprintf(f, "[input.p%d]\n", port + 1);
    std::fprintf(f, "device = %d        ; 0 none, 1 keyboard, 2 gamepad, 3 both\n", p.device);
    std::fprintf(f, "pad_type = %d      ; 0 = 3-button, 1 = 6-button\n", p.pad_type);
    std::fprintf(f, "deadzone = %d\n", p.deadzone);
    for (int b = 0; b < input_button_count; ++b)
        std::fprintf(f, "key.%s = %d\n", input_button_name(b), p.key[b]);
    for (int b = 0; b < input_button_count; ++b) {
        const PadBinding& pb = p.pad[b];
        if (pb.kind == pad_binding_button)
            std::fprintf(f, "pad.%s = button:%d\n", input_button_name(b), pb.index);
        else if (pb.kind == pad_binding_axis)
            std::fprintf(f, "pad.%s = axis:%d:%c\n", input_button_name(b), pb.index,
                         pb.direction < 0 ? '-' : '+');
        else
            std::fprintf(f, "pad.%s = none\n", input_button_name(b));
    }
    std::fprintf(f, "\n");
}

char* settings_format(std::size_t* size) {
    char* text = nullptr;
    std::size_t len = 0;
    std::FILE* f = open_memstream(&text, &len);
    if (!f) return nullptr;
    const RuntimeSettings& s = runtime_settings;
    std::fprintf(f, "# tavocorvaneport launcher settings. Edited by the launcher;\n"
                    "# hand-editable. SDL scancodes are numeric (see SDL_scancode.h).\n\n");
    std::fprintf(f,
                 "[video]\nwindow_scale = %d\nfullscreen = %d\nlinear_filter = %d\n"
                 "widescreen = %d\nwidescreen_cells = %d\n\n",
                 s.window_scale, s.fullscreen, s.linear_filter, s.widescreen, s.widescreen_cells);
    std::fprintf(f, "[audio]\nvolume = %d\n\n", s.volume);
    std::fprintf(f, "[launcher]\nskip_launcher = %d\n\n", s.skip_launcher);
    std::fprintf(f, "[mods.widescreen]\nenabled = %d\naspect = %s\n\n", s.mods_widescreen_enabled,
                 settings_aspect_name(s.mods_widescreen_aspect));
    settings_save_input_section(f, 0);
    settings_save_input_section(f, 1);
    const bool ok = !std::ferror(f);
    if (std::fclose(f) != 0 || !ok) {
        std::free(text);
        return nullptr;
    }
    if (size) *size = len;
    return text;
}

int settings_save(const char* path) {
    std::size_t len = 0;
    char* text = settings_format(&len);
    if (!text) return 0;
    const bool ok = platform_write_file_atomic(path, text, len);
    std::free(text);
    return ok ? 1 : 0;
}

bool rom_cfg_read(const char* path, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return false;
    buffer[0] = '\0';
    bool not_regular = false;
    std::FILE* f = platform_open_regular_file(path, &not_regular);
    if (not_regular)
        std::fprintf(stderr, "[ROM] %s is not a regular file; no remembered ROM\n", path);
    if (!f) return false;
    // A path that does not fit into the buffer is not a path: reading part of it would
    // name some other file.
    const bool got = std::fgets(buffer, static_cast<int>(size), f) != nullptr;
    const std::size_t n = got ? std::strlen(buffer) : 0;
    bool whole = n > 0 && buffer[n - 1] == '\n';
    if (n > 0 && !whole) {
        const int next = std::fgetc(f);
        whole = next == EOF || next == '\n' || next == '\r';
    }
    std::fclose(f);
    if (!got || !whole) {
        buffer[0] = '\0';
        return false;
    }
    str_trim(buffer);
    return buffer[0] != '\0';
}

bool rom_cfg_write(const char* path, const char* text) {
    if (!text || !*text || !path) return false;
    const std::size_t len = std::strlen(text);
    char* data = static_cast<char*>(std::malloc(len + 1));
    if (!data) return false;
    std::memcpy(data, text, len);
    data[len] = '\n';
    const bool ok = platform_write_file_atomic(path, data, len + 1);
    std::free(data);
    return ok;
}
