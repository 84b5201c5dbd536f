// Two keyboard-only stores: the handheld profiles' keys among the runtime's preferences in
// "runtime_prefs.ini" and the generic "keybinds.ini" of every profile without a store of
// its own, both updated line by line.
#include "keyboard_stores.h"

#include "launcher_bindings.h"

#include "ini_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- runtime_prefs.ini -------------------------------------------------------------------------

const char* const prefs_actions[prefs_action_count] = {"up", "down", "left",  "right",
                                                       "a",  "b",    "start", "select"};

namespace {

// Scancodes by position in prefs_actions, with 0 for an unbound key. Static storage starts as all
// zeros, so until a load runs every key looks unbound; the entry points that use these values call
// prefs_ensure first.
std::int32_t prefs_keys[prefs_action_count];
// Set by prefs_keyboard_load and never cleared, so prefs_ensure reads a file at most once; a later
// call with another path does not read that one.
std::int32_t prefs_loaded;
// Same order as prefs_actions: "up" is 82 and "select" is 42. Reordering one array without the
// other would move the bindings.
constexpr std::int32_t prefs_default_keys[prefs_action_count] = {82, 81, 80, 79, 29, 27, 40, 42};

// Action 4 gives "keyboard.a.0". The index is not checked here, so callers must pass 0 to 7.
std::string prefs_name(int action) {
    char name[48];
    std::snprintf(name, sizeof name, "keyboard.%s.0", prefs_actions[action]);
    return name;
}

void prefs_ensure(const char* path) {
    if (!prefs_loaded) prefs_keyboard_load(path);
}

// The action a preferences line's name is for, -1 for none.
int prefs_action(std::string_view name) {
    // The comparison is exact, so a name in another letter case is not the store's and its line is
    // passed over.
    for (int a = 0; a < prefs_action_count; ++a)
        if (name == prefs_name(a)) return a;
    return -1;
}

// What a preferences value sets a key to: "key:<code>" the code (as atoi reads it), "none"
// 0; false for any other value, which leaves the key as it was.
bool prefs_value(std::string_view value, std::int32_t* key) {
    // substr(0, 4) of a shorter value just returns what there is, so short values are harmless.
    // The copy into a std::string gives atoi its terminator, which a string_view does not promise.
    // "key:82" yields 82, and "key:" without digits yields 0, the same as "none".
    if (value.substr(0, 4) == "key:")
        *key = static_cast<std::int32_t>(std::atoi(std::string(value.substr(4)).c_str()));
    else if (value == "none")
        *key = 0;
    else
        return false;
    return true;
}

}   // namespace

// Lays the file over whatever prefs_keys holds: an action without a usable line keeps its value,
// which is why prefs_keyboard_load copies the defaults in first.
void prefs_keyboard_read(const char* path) {
    IniFile file;
    if (!store_load(&file, path)) return;
    ini_file_each(
        file, runtime_prefs_syntax,
        [](void*, std::string_view, std::string_view key, std::string_view value) {
            const int a = prefs_action(key);
            if (a >= 0) prefs_value(value, &prefs_keys[a]);
        },
        nullptr);
}

// Reads the file again instead of relying on an earlier load, so lines changed on disk since then
// are carried through the save.
bool prefs_keyboard_write(const char* path, char* error, std::size_t error_size) {
    IniFile file;
    store_load(&file, path);
    // The line each key is read from: the last one of its name. A line that reads as the
    // store's key already stays as the user wrote it.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t live[prefs_action_count];
    bool holds[prefs_action_count] = {};
    std::fill(live, live + prefs_action_count, none);
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const IniLine l = ini_line_parse(file.lines[i], runtime_prefs_syntax);
        const int a = l.kind == ini_line_entry ? prefs_action(l.name) : -1;
        if (a < 0) continue;
        std::int32_t key = 0;
        live[a] = i;
        // Both arrays are overwritten at each match, so they describe the last line of a name.
        // With "up" at 82 and the lines key:82 then key:26, holds ends false and only the second
        // line is rewritten. Testing prefs_value first keeps an unreadable value from passing as
        // "none" through the initial 0.
        holds[a] = prefs_value(l.value, &key) && key == prefs_keys[a];
    }
    for (int a = 0; a < prefs_action_count; ++a) {
        if (holds[a]) continue;
        char fresh[80];
        if (prefs_keys[a] == 0)
            std::snprintf(fresh, sizeof fresh, "%s=none", prefs_name(a).c_str());
        else
            std::snprintf(fresh, sizeof fresh, "%s=key:%d", prefs_name(a).c_str(), prefs_keys[a]);
        // Appending leaves earlier indexes unchanged, so the positions gathered in live stay valid
        // through the loop.
        if (live[a] != none)
            file.lines[live[a]] = fresh;
        else
            file.lines.emplace_back(fresh);
    }
    return store_save(file, path, error, error_size);
}

void prefs_keyboard_load(const char* path) {
    std::memcpy(prefs_keys, prefs_default_keys, sizeof prefs_keys);
    if (path) prefs_keyboard_read(path);
    // Set even with a null path or after a failed read; the defaults then count as the loaded
    // store.
    prefs_loaded = 1;
}

int prefs_keyboard_key(const char* path, int action) {
    prefs_ensure(path);
    // An action out of range gives 0, the same answer as an unbound key.
    return action >= 0 && action < prefs_action_count ? prefs_keys[action] : 0;
}

bool prefs_keyboard_set(const char* path, int action, int code, char* error,
                        std::size_t error_size) {
    // Must come before the change: the write covers all eight keys, so on an unloaded store the
    // other seven would be saved as "none".
    prefs_ensure(path);
    if (action < 0 || action >= prefs_action_count) return false;
    const std::int32_t before = prefs_keys[action];
    prefs_keys[action] = code;
    // The key is changed before the write because prefs_keyboard_write takes its values from
    // prefs_keys; a failed write puts the old key back. With a null path the change stays in
    // memory and counts as success.
    if (!path || prefs_keyboard_write(path, error, error_size)) return true;
    prefs_keys[action] = before;
    return false;
}

bool prefs_keyboard_reset(const char* path, char* error, std::size_t error_size) {
    // Loading first makes the copy below hold the user's keys, not zeros, should a failed write
    // need them back.
    prefs_ensure(path);
    std::int32_t before[prefs_action_count];
    std::memcpy(before, prefs_keys, sizeof before);
    std::memcpy(prefs_keys, prefs_default_keys, sizeof prefs_keys);
    if (!path || prefs_keyboard_write(path, error, error_size)) return true;
    std::memcpy(prefs_keys, before, sizeof before);
    return false;
}

// ---- The generic keybinds.ini
// --------------------------------------------------------------------

const char* const generic_actions[generic_action_count] = {
    "a",  "b",    "x",    "y",     "l",  "r",  "start", "select",
    "up", "down", "left", "right", "l2", "r2", "l3",    "r3"};

namespace {

// Rows are players, columns follow generic_actions. The empty second row is all zeros, so player 2
// starts unbound.
constexpr std::int32_t generic_default_keys[2][generic_action_count] = {
    {27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0}, {}};
// Starts equal to the defaults, so keybinds_ini_get works before any file is loaded.
std::int32_t generic_keys[2][generic_action_count] = {
    {27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0}, {}};
char generic_path[512];

// Maps a player number to a row: 2 gives 1, and 0, 1 or 7 give 0, so the index is always valid.
int generic_player(int player) {
    return player == 2 ? 1 : 0;
}

}   // namespace

// Changes only the keys the file names; the rest keep their current values, and a file not in the
// read state changes nothing.
void keybinds_ini_parse(const char* path) {
    IniFile file;
    if (!store_load(&file, path) || file.state != ini_file_read) return;
    ini_file_each(
        file, key_file_syntax,
        [](void*, std::string_view section, std::string_view key, std::string_view value) {
            const int player = section == "player1" ? 0 : section == "player2" ? 1 : -1;
            if (player < 0) return;
            const std::string text(value);
            for (int a = 0; a < generic_action_count; ++a)
                if (key_file_same_name(key, generic_actions[a]))
                    generic_keys[player][a] = key_from_name(text.c_str());
        },
        nullptr);
    std::printf("[Keybinds] Loaded %s\n", path);
}

bool keybinds_ini_write(const char* path, char* error, std::size_t error_size) {
    std::string text =
        "# Controller Keybinds\n"
        "# Edit values to customize. Restart the game to apply.\n"
        "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,\n"
        "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
        "# Backspace, Escape, Backslash. Use \"None\" to leave a button unbound.\n"
        "#\n"
        "# l2/r2/l3/r3 are only used by systems with a deeper button set than\n"
        "# SKVS (e.g. ORX L2/R2 shoulders, L3/R3 stick clicks); harmless if unused.\n"
        "#\n"
        "# Player 2 is unbound by default \xE2\x80\x94 fill in keys to enable a second\n"
        "# keyboard player.\n"
        "\n";
    // A file there already keeps the user's lines: each key's line is set in place.
    IniFile file;
    store_load(&file, path);
    // The template holds comments only; the key lines come from the loop below, for a new file and
    // an existing one alike.
    if (file.state == ini_file_absent || file.lines.empty()) file.lines = store_text_lines(text);
    for (int p = 0; p < 2; ++p) {
        char section[24], line[96];
        std::snprintf(section, sizeof section, "player%d", p + 1);
        for (int a = 0; a < generic_action_count; ++a) {
            // The name is padded to seven columns so that the equals signs line up for short and
            // long names.
            std::snprintf(line, sizeof line, "%-7s = %s", generic_actions[a],
                          store_key_name(generic_keys[p][a], false));
            ini_file_set(&file, key_file_syntax, section, generic_actions[a], line,
                         key_file_same_name);
        }
    }
    if (!store_save(file, path, error, error_size)) return false;
    std::printf("[Keybinds] Wrote %s\n", path);
    return true;
}

void keybinds_ini_load(const char* base_path) {
    std::snprintf(generic_path, sizeof generic_path, "keybinds.ini");
    const char* last = nullptr;
    // Finds the last separator of either kind. For "/opt/game/run" it is at index 9, so n is 10
    // and the folder kept is "/opt/game/", slash included.
    for (const char* c = base_path; c && *c; ++c)
        if (*c == '/' || *c == '\\') last = c;
    if (last) {
        const std::size_t n = static_cast<std::size_t>(last - base_path) + 1;
        // The file name takes 12 characters, so a folder part of up to 498 fits with its
        // terminator. A longer one keeps the bare name set above, in the working directory,
        // instead of a cut path.
        if (n + std::strlen("keybinds.ini") <= 510)
            std::snprintf(generic_path, sizeof generic_path, "%.*s%s", static_cast<int>(n),
                          base_path, "keybinds.ini");
    }
    // A file that exists but cannot be read whole is left alone (the defaults serve).
    const IniFileState state = store_file_state(generic_path);
    if (state == ini_file_read)
        keybinds_ini_parse(generic_path);
    else if (state == ini_file_absent)
        keybinds_ini_write(generic_path);
}

int keybinds_ini_get(int player, int action) {
    if (action < 0 || action >= generic_action_count) return 0;
    return generic_keys[generic_player(player)][action];
}

void keybinds_ini_set(int player, int action, int code) {
    if (action < 0 || action >= generic_action_count) return;
    generic_keys[generic_player(player)][action] = code;
}

void keybinds_ini_reset_player(int player) {
    const int p = generic_player(player);
    // Copies a single row, so the other player's keys stay; for player 2 this unbinds everything.
    std::memcpy(generic_keys[p], generic_default_keys[p], sizeof generic_keys[p]);
}

const char* keybinds_ini_path() {
    return generic_path[0] ? generic_path : "keybinds.ini";
}

bool keybinds_ini_save(char* error, std::size_t error_size) {
    return keybinds_ini_write(keybinds_ini_path(), error, error_size);
}
