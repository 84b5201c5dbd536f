// The launcher's hotkeys in config.ini's KeyMap section, and the line-preserving INI
// writer that stores them.
#include "launcher_bindings.h"

#include "ini_file.h"
#include "launcher_internal.h"
#include "launcher_text.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char* const hotkey_file_names[hotkey_count] = {
    "Fullscreen",     "Reset",         "Pause",       "PauseDimmed", "Turbo",
    "WindowBigger",   "WindowSmaller", "VolumeUp",    "VolumeDown",  "DisplayPerf",
    "ToggleRenderer", "SolarBrighter", "SolarDimmer", "SolarLive"};
const char* const hotkey_defaults[hotkey_count] = {
    "Alt+Return", "Ctrl+R",   "Shift+P", "P", "Tab", "", "",
    "Keypad +",   "Keypad -", "F",       "R", "",    "", ""};

namespace {

const char* hotkeys_path() {
    return launcher_hotkeys_path && launcher_hotkeys_path[0] ? launcher_hotkeys_path : "config.ini";
}

void read_hotkey(void* context, std::string_view section, std::string_view key,
                 std::string_view value) {
    auto* m = static_cast<LauncherModel*>(context);
    if (!ini_name_match(section, "KeyMap", ini_syntax_keymap)) return;
    for (int i = 0; i < hotkey_count; ++i) {
        if (ini_name_match(key, hotkey_file_names[i], ini_syntax_keymap)) {
            launcher_copy_text_n(m->hotkey_names[i], sizeof m->hotkey_names[i], value.data(),
                                 value.size());
            return;
        }
    }
}

}   // namespace

bool ini_name_equal(const char* text, std::size_t length, const char* name) {
    return text && name && ini_name_match({text, length}, name, ini_syntax_keymap);
}

char* file_read_text(const char* path, std::size_t* length) {
    if (length) *length = 0;
    std::string data;
    char error[700];
    const IniFileState state = ini_file_read_bytes(path, &data, error, sizeof error);
    if (state == ini_file_unreadable) std::fprintf(stderr, "[launcher] %s\n", error);
    if (state != ini_file_read) return nullptr;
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
        launcher_copy_text_n(m->hotkey_names[i], sizeof m->hotkey_names[i], hotkey_defaults[i],
                             std::strlen(hotkey_defaults[i]));
    m->hotkey_load_status[0] = '\0';
    m->hotkey_status[0] = '\0';
    IniFile file;
    if (!ini_file_load(&file, hotkeys_path())) {
        std::fprintf(stderr, "[launcher] %s; the hotkeys keep their defaults\n", file.error);
        bindings_unreadable_status(file.error, m->hotkey_load_status, sizeof m->hotkey_load_status);
        return;
    }
    ini_file_each(file, ini_syntax_keymap, read_hotkey, m);
}

bool ini_set(const char* path, const char* section, const char* key, const char* value, char* error,
             std::size_t error_size) {
    if (!path || !section || !key) return false;
    return store_set_entry(path, ini_syntax_keymap, section, key, value ? value : "", nullptr,
                           error, error_size);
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
    // A file refused at load that reads again is read first, so that the panel shows the
    // user's hotkeys beside the one saved, and no longer the refusal.
    if (m->hotkey_load_status[0] && !store_file_unreadable(hotkeys_path())) hotkeys_load(m);
    // Said on the HOTKEYS panel, where the capture was made: the controller page's status
    // line is the key file's, and a hotkey saved leaves what it says standing. A failed write
    // leaves the file's old text, so the panel keeps it too, and says why. A hotkey saved
    // clears only that: a refusal at load stands while the file cannot be read.
    if (!ini_set(hotkeys_path(), "KeyMap", hotkey_file_names[index], text, m->hotkey_status,
                 sizeof m->hotkey_status))
        return;
    m->hotkey_status[0] = '\0';
    const char* shown = text[0] ? text : "(unbound)";
    launcher_copy_text_n(m->hotkey_names[index], sizeof m->hotkey_names[index], shown,
                         std::strlen(shown));
}
