// The launcher's hotkeys in config.ini's KeyMap section, and the line-preserving INI
// writer that stores them.
#include "launcher_bindings.h"

#include "launcher_internal.h"
#include "launcher_text.h"
#include "platform.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const char* const hotkey_file_names[hotkey_count] = {
    "Fullscreen",     "Reset",         "Pause",       "PauseDimmed", "Turbo",
    "WindowBigger",   "WindowSmaller", "VolumeUp",    "VolumeDown",  "DisplayPerf",
    "ToggleRenderer", "SolarBrighter", "SolarDimmer", "SolarLive"};
const char* const hotkey_defaults[hotkey_count] = {
    "Alt+Return", "Ctrl+R",   "Shift+P", "P", "Tab", "", "",
    "Keypad +",   "Keypad -", "F",       "R", "",    "", ""};

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

const char* hotkeys_path() {
    return launcher_hotkeys_path && launcher_hotkeys_path[0] ? launcher_hotkeys_path : "config.ini";
}

// The name of a header line: after '[' up to the first ']' or the line's end.
bool header_name(const std::string& line, std::size_t* start, std::size_t* length) {
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size() || line[i] != '[') return false;
    const std::size_t close = line.find(']', i + 1);
    *start = i + 1;
    *length = (close == std::string::npos ? line.size() : close) - *start;
    return true;
}

}   // namespace

bool ini_name_equal(const char* text, std::size_t length, const char* name) {
    if (!text || !name || std::strlen(name) != length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

char* file_read_text(const char* path, std::size_t* length) {
    if (length) *length = 0;
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return nullptr;
    std::string data;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
    std::fclose(f);
    auto* out = static_cast<char*>(std::malloc(data.size() + 1));
    if (!out) return nullptr;
    std::memcpy(out, data.data(), data.size());
    out[data.size()] = '\0';
    if (length) *length = data.size();
    return out;
}

void hotkeys_load(LauncherModel* m) {
    if (!m) return;
    for (int i = 0; i < hotkey_count; ++i)
        launcher_copy_text_n(m->hotkey_names[i], 32, hotkey_defaults[i],
                             std::strlen(hotkey_defaults[i]));
    std::size_t size = 0;
    char* text = file_read_text(hotkeys_path(), &size);
    if (!text) return;
    bool in_keymap = false;
    char* save = nullptr;
    for (char* line = strtok_r(text, "\n", &save); line; line = strtok_r(nullptr, "\n", &save)) {
        while (is_blank(*line)) ++line;
        std::size_t n = std::strlen(line);
        while (n > 0 && (is_blank(line[n - 1]) || line[n - 1] == '\r')) line[--n] = '\0';
        if (!n || line[0] == '#') continue;
        if (line[0] == '[') {
            const char* close = std::strchr(line, ']');
            const std::size_t len = close ? static_cast<std::size_t>(close - line - 1) : n - 1;
            in_keymap = ini_name_equal(line + 1, len, "KeyMap");
            continue;
        }
        char* eq = std::strchr(line, '=');
        if (!in_keymap || !eq) continue;
        std::size_t name_len = static_cast<std::size_t>(eq - line);
        while (name_len > 0 && is_blank(line[name_len - 1])) --name_len;
        char* value = eq + 1;
        while (is_blank(*value)) ++value;
        if (char* hash = std::strchr(value, '#')) *hash = '\0';
        std::size_t value_len = std::strlen(value);
        while (value_len > 0 && is_blank(value[value_len - 1])) --value_len;
        for (int i = 0; i < hotkey_count; ++i) {
            if (ini_name_equal(line, name_len, hotkey_file_names[i])) {
                launcher_copy_text_n(m->hotkey_names[i], 32, value, value_len);
                break;
            }
        }
    }
    std::free(text);
}

bool ini_set(const char* path, const char* section, const char* key, const char* value, char* error,
             std::size_t error_size) {
    if (!path || !section || !key) return false;
    std::vector<std::string> lines;
    lines.reserve(64);
    std::size_t size = 0;
    if (char* text = file_read_text(path, &size)) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (text[i] != '\n') continue;
            std::size_t end = i;
            if (end > start && text[end - 1] == '\r') --end;
            lines.emplace_back(text + start, end - start);
            start = i + 1;
        }
        if (start < size) lines.emplace_back(text + start, size - start);
        std::free(text);
    }
    char fresh[128];
    std::snprintf(fresh, sizeof fresh, "%s = %s", key, value ? value : "");
    const std::size_t key_len = std::strlen(key);

    std::size_t head = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t s = 0, len = 0;
        if (header_name(lines[i], &s, &len) && ini_name_equal(lines[i].c_str() + s, len, section)) {
            head = i;
            break;
        }
    }
    if (head == lines.size()) {
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        char header[96];
        std::snprintf(header, sizeof header, "[%s]", section);
        lines.emplace_back(header);
        lines.emplace_back(fresh);
    } else {
        std::size_t end = head + 1, s = 0, len = 0;
        while (end < lines.size() && !header_name(lines[end], &s, &len)) ++end;
        bool replaced = false;
        for (std::size_t i = head + 1; i < end && !replaced; ++i) {
            const std::string& l = lines[i];
            std::size_t j = 0;
            while (j < l.size() && is_blank(l[j])) ++j;
            if (j < l.size() && l[j] == '#') {
                ++j;
                while (j < l.size() && is_blank(l[j])) ++j;
            }
            if (l.size() - j < key_len || !ini_name_equal(l.c_str() + j, key_len, key)) continue;
            j += key_len;
            while (j < l.size() && is_blank(l[j])) ++j;
            if (j < l.size() && l[j] == '=') {
                lines[i] = fresh;
                replaced = true;
            }
        }
        if (!replaced) {
            std::size_t after = head + 1;
            for (std::size_t i = head + 1; i < end; ++i) {
                std::size_t j = 0;
                while (j < lines[i].size() && is_blank(lines[i][j])) ++j;
                if (j < lines[i].size()) after = i + 1;
            }
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), fresh);
        }
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    char message[600] = "";
    if (platform_write_file_atomic(path, out.data(), out.size(), message, sizeof message))
        return true;
    std::fprintf(stderr, "[launcher] Could not save an entry: %s\n", message);
    if (error && error_size) std::snprintf(error, error_size, "%s", message);
    return false;
}

void hotkey_set(LauncherModel* m, int index, int key, int modifiers) {
    if (!m || index < 0 || index >= hotkey_count) return;
    char text[96] = "";
    if (key != 0) {
        const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(key));
        if (name && name[0]) {
            std::snprintf(text, sizeof text, "%s%s%s%s", (modifiers & 0x00C0) ? "Ctrl+" : "",
                          (modifiers & 0x0300) ? "Alt+" : "", (modifiers & 0x0003) ? "Shift+" : "",
                          name);
            text[63] = '\0';
        }
    }
    char error[sizeof m->binding_status] = "";
    if (!ini_set(hotkeys_path(), "KeyMap", hotkey_file_names[index], text, error, sizeof error)) {
        // The file keeps the old text, so the panel does too, and says why.
        std::snprintf(m->binding_status, sizeof m->binding_status, "%s", error);
        return;
    }
    m->binding_status[0] = '\0';
    const char* shown = text[0] ? text : "(unbound)";
    launcher_copy_text_n(m->hotkey_names[index], 32, shown, std::strlen(shown));
}
