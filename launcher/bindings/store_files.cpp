// Helpers the binding stores share: loading, setting one entry of and saving a file through
// the shared INI file, writing a whole file through the atomic writer with a message on
// failure, and SDL key names in both directions.
#include "launcher_bindings.h"

#include "ini_file.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Moves binding text between the stores and their files, and key codes to names and back.
// store_set_entry changes one entry by loading the INI file, setting the line in memory and saving
// the file again, through store_load and store_save. A failed save is printed to stderr and also
// copied to the caller's buffer when there is one. For scancodes, store_key_name and
// store_sdl_scancode undo each other, with a numbered form for keys whose SDL name does not lead
// back to them.
std::vector<std::string> store_text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t to; (to = text.find('\n', from)) != std::string_view::npos; from = to + 1)
        lines.emplace_back(text.substr(from, to - from));
    return lines;
}

// Only the unreadable state prints a message; any other state is returned silently for the caller
// to judge.
IniFileState store_file_state(const char* path) {
    std::string text;
    char error[700];
    const IniFileState state = ini_file_read_bytes(path, &text, error, sizeof error);
    if (state == ini_file_unreadable) std::fprintf(stderr, "[launcher] %s\n", error);
    return state;
}

// Makes the same read as store_file_state but prints nothing, so it can be asked repeatedly
// without filling the log.
bool store_file_unreadable(const char* path) {
    std::string text;
    char error[700];
    return ini_file_read_bytes(path, &text, error, sizeof error) == ini_file_unreadable;
}

bool store_write_text(const char* path, const std::string& text, char* error,
                      std::size_t error_size) {
    char message[800] = "";
    std::string old;
    // A file that exists but cannot be read whole is the user's: it is not replaced.
    if (path && ini_file_read_bytes(path, &old, message, sizeof message) == ini_file_unreadable) {
        std::fprintf(stderr, "[launcher] Could not save the bindings: %s; not rewritten\n",
                     message);
        // A null buffer or a zero size means the caller wants no message; the result alone then
        // tells of the failure.
        if (error && error_size) std::snprintf(error, error_size, "%s; not rewritten", message);
        return false;
    }
    if (path && ini_file_write_text(path, text, message, sizeof message)) return true;
    if (!path) std::snprintf(message, sizeof message, "no bindings file given");
    std::fprintf(stderr, "[launcher] Could not save the bindings: %s\n", message);
    if (error && error_size) std::snprintf(error, error_size, "%s", message);
    return false;
}

// The result is a view into the caller's characters, so it is valid only as long as they are. Text
// of nothing but blanks gives an empty view.
std::string_view str_trim_space(std::string_view text) {
    // The cast matters: isspace is undefined for negative values, which a plain char above 127 can
    // be.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Null gives an empty string, and text beyond max characters is cut off.
std::string store_lower(const char* text, std::size_t max) {
    std::string s;
    for (std::size_t i = 0; text && text[i] && i < max; ++i)
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return s;
}

namespace {

// Kept in lower case because it is compared with the result of store_lower.
constexpr char numbered_prefix[] = "scancode ";
constexpr std::size_t numbered_prefix_size = sizeof numbered_prefix - 1;

}   // namespace

const char* store_key_name(int code, bool mouse_buttons) {
    static const char* const mouse[5] = {"Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5"};
    // With mouse_buttons set, 514 gives mouse[1], "Mouse2".
    if (mouse_buttons && code >= 513 && code <= 517) return mouse[code - 513];
    if (code <= 0 || code >= SDL_NUM_SCANCODES) return "None";
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    if (name && name[0] && SDL_GetScancodeFromName(name) == code) return name;
    // SDL names it not, or its name reads back as another key: the numbered form.
    static char numbered[SDL_NUM_SCANCODES][16];
    // Each code has its own static row, filled on first use, so a returned pointer stays valid and
    // is not overwritten by a call for another key.
    if (!numbered[code][0])
        std::snprintf(numbered[code], sizeof numbered[code], "Scancode %d", code);
    return numbered[code];
}

int store_sdl_scancode(const char* name) {
    if (!name || !name[0]) return 0;
    const SDL_Scancode s = SDL_GetScancodeFromName(name);
    if (s != SDL_SCANCODE_UNKNOWN) return static_cast<int>(s);
    if (store_lower(name, numbered_prefix_size) != numbered_prefix) return 0;
    const char* digits = name + numbered_prefix_size;
    int code = 0;
    for (const char* c = digits; *c; ++c) {
        // Testing the range before the multiplication keeps a long row of digits from overflowing
        // the int.
        if (*c < '0' || *c > '9' || code >= SDL_NUM_SCANCODES) return 0;
        code = code * 10 + (*c - '0');
    }
    // The prefix with no digits after it and the number 0 both mean no key; "Scancode 300" runs
    // through 3 and 30 to 300.
    return digits[0] && code > 0 && code < SDL_NUM_SCANCODES ? code : 0;
}

bool key_file_same_name(std::string_view entry_key, std::string_view key) {
    // Equal lengths are checked first, so one index is in range for both views.
    if (entry_key.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(entry_key[i])) !=
            std::tolower(static_cast<unsigned char>(key[i])))
            return false;
    return true;
}

bool store_load(IniFile* file, const char* path) {
    if (ini_file_load(file, path)) return true;
    std::fprintf(stderr, "[launcher] %s\n", file->error);
    return false;
}

bool store_save(const IniFile& file, const char* path, char* error, std::size_t error_size) {
    char message[800] = "";
    if (path && ini_file_save(file, path, message, sizeof message)) return true;
    if (!path) std::snprintf(message, sizeof message, "no bindings file given");
    std::fprintf(stderr, "[launcher] Could not save the bindings: %s\n", message);
    if (error && error_size) std::snprintf(error, error_size, "%s", message);
    return false;
}

bool store_set_entry(const char* path, const IniSyntax& syntax, std::string_view section,
                     std::string_view key, std::string_view value, IniKeyMatch same_key,
                     char* error, std::size_t error_size) {
    IniFile file;
    if (path) store_load(&file, path);
    // The INI writer receives the complete line, for example "jump = Space", not the value alone.
    std::string line(key);
    line += " = ";
    line += value;
    ini_file_set(&file, syntax, section, key, line, same_key);
    return store_save(file, path, error, error_size);
}

int key_from_name(const char* text) {
    if (!text || !text[0]) return 0;
    // SDL's own names come first; the aliases below only catch spellings that SDL does not know.
    if (const int s = store_sdl_scancode(text)) return s;
    static const struct {
        const char* name;
        int code;
    } aliases[] = {{"enter", 40},     {"return", 40},  {"tab", 43},    {"space", 44},
                   {"lshift", 225},   {"rshift", 229}, {"lctrl", 224}, {"rctrl", 228},
                   {"backslash", 49}, {"escape", 41},  {"esc", 41},    {"backspace", 42}};
    // The cut at 31 characters cannot produce a false match, since every alias is far shorter.
    const std::string low = store_lower(text, 31);
    for (const auto& a : aliases)
        if (low == a.name) return a.code;
    return 0;
}
