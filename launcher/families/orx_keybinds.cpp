// The disc family's key file ("keybinds.ini"): five keyboard players, a primary and a
// second key for each of the 24 inputs, regenerated whole on every change.
#include "orx_keybinds.h"

#include "launcher_bindings.h"

#include "ini_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

const char* const orx_actions[orx_action_count] = {
    "up",    "down",    "left",    "right",    "triangle", "circle",  "cross",   "square",
    "l1",    "l2",      "r1",      "r2",       "l3",       "r3",      "start",   "select",
    "ls_up", "ls_down", "ls_left", "ls_right", "rs_up",    "rs_down", "rs_left", "rs_right"};
std::int32_t orx_keybinds_loaded;

namespace {

std::int32_t orx_keys[orx_key_players][orx_action_count];
std::int32_t orx_keys_alt[orx_key_players][orx_action_count];

constexpr std::int32_t default_keys[orx_action_count] = {
    82, 81, 80, 79, 4, 22, 27, 29, 20, 8, 26, 21, 23, 28, 40, 229, 82, 81, 80, 79, 0, 0, 0, 0};

void defaults_player(int p) {
    std::memcpy(orx_keys[p], default_keys, sizeof default_keys);
    std::memset(orx_keys_alt[p], 0, sizeof orx_keys_alt[p]);
}

// The inputs whose presence tells a current file from a stale one: the face buttons, l1,
// r1 and the eight stick directions.
bool counts_for_freshness(int action) {
    return (action >= 4 && action <= 8) || action == 10 || (action >= 16 && action <= 23);
}

void ensure_loaded(const char* path) {
    if (!orx_keybinds_loaded) orx_keybinds_load(path);
}

bool in_range(int player, int action) {
    return player >= 0 && player < orx_key_players && action >= 0 && action < orx_action_count;
}

}   // namespace

void orx_keybinds_defaults() {
    for (int p = 0; p < orx_key_players; ++p) defaults_player(p);
}

int orx_key_from_name(const char* text) {
    if (!text || !text[0]) return 0;
    if (const int s = store_sdl_scancode(text)) return s;
    const std::string low = store_lower(text, 31);
    if (low.size() == 6 && low.compare(0, 5, "mouse") == 0 && low[5] >= '1' && low[5] <= '5')
        return 513 + (low[5] - '1');
    static const struct {
        const char* name;
        int code;
    } aliases[] = {{"enter", 40},   {"return", 40},    {"tab", 43},       {"space", 44},
                   {"lshift", 225}, {"rshift", 229},   {"lctrl", 224},    {"rctrl", 228},
                   {"lalt", 226},   {"ralt", 230},     {"backslash", 49}, {"escape", 41},
                   {"esc", 41},     {"backspace", 42}, {"lmb", 513},      {"mmb", 514},
                   {"rmb", 515}};
    for (const auto& a : aliases)
        if (low == a.name) return a.code;
    return 0;
}

int orx_keybinds_parse(const char* path) {
    bool found = false;
    const std::vector<std::string> lines = store_read_lines(path, &found);
    if (!found) return 0;
    int player = -1, count = 0;
    for (std::string line : lines) {
        line = std::string(ini_trim(line));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string name = line.substr(
                1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
            player = -1;
            if (name.compare(0, 6, "player") == 0 && name.size() > 6 &&
                std::isdigit(static_cast<unsigned char>(name[6]))) {
                long n = 0;
                for (std::size_t i = 6;
                     i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) &&
                     n < 100;
                     ++i)
                    n = n * 10 + (name[i] - '0');
                if (n >= 1 && n <= orx_key_players) player = static_cast<int>(n - 1);
            }
            continue;
        }
        const std::size_t eq = line.find('=');
        if (player < 0 || eq == std::string::npos) continue;
        std::string name = line.substr(0, eq);
        name = std::string(ini_trim(name));
        name = store_lower(name.c_str(), name.size());
        std::string value = line.substr(eq + 1), second;
        value = std::string(ini_trim(value));
        const std::size_t comma = value.find(',');
        const bool has_second = comma != std::string::npos;
        if (has_second) {
            second = value.substr(comma + 1);
            second = std::string(ini_trim(second));
            value.resize(comma);
            value = std::string(ini_trim(value));
        }
        for (int a = 0; a < orx_action_count; ++a) {
            if (name != orx_actions[a]) continue;
            orx_keys[player][a] = orx_key_from_name(value.c_str());
            orx_keys_alt[player][a] = has_second ? orx_key_from_name(second.c_str()) : 0;
            if (counts_for_freshness(a)) ++count;
            break;
        }
    }
    return count;
}

bool orx_keybinds_write(const char* path, char* error, std::size_t error_size) {
    std::string text = "# Orxport Keyboard Keybinds (keyboard -> Lixpad).\n"
                       "# Written by kestrel-ui's launcher (orx_keybinds-compatible format);\n"
                       "# also read/regenerated by the game's own runtime. Edit values and\n"
                       "# restart, or rebind live in the launcher's Controls page.\n"
                       "# Use SDL key names, or \"None\" to leave an input unbound.\n\n";
    for (int p = 0; p < orx_key_players; ++p) {
        char line[160];
        std::snprintf(line, sizeof line, "[player%d]\n", p + 1);
        text += line;
        for (int a = 0; a < orx_action_count; ++a) {
            if (orx_keys_alt[p][a] == 0)
                std::snprintf(line, sizeof line, "%-9s = %s\n", orx_actions[a],
                              store_key_name(orx_keys[p][a]));
            else
                std::snprintf(line, sizeof line, "%-9s = %s, %s\n", orx_actions[a],
                              store_key_name(orx_keys[p][a]), store_key_name(orx_keys_alt[p][a]));
            text += line;
        }
        text += "\n";
    }
    return store_write_text(path, text, error, error_size);
}

void orx_keybinds_load(const char* path) {
    orx_keybinds_defaults();
    // A file that exists but cannot be read whole is left alone (the defaults serve).
    const IniFileState state = store_file_state(path);
    bool rewrite = state == ini_file_absent;
    if (state == ini_file_read) {
        rewrite = true;
        if (orx_keybinds_parse(path) != 0) {
            rewrite = false;
            for (int p = 0; p < orx_key_players; ++p) {
                bool any = false;
                for (int a = 0; a < orx_action_count; ++a) any = any || orx_keys[p][a] != 0;
                if (!any) std::memcpy(orx_keys[p], default_keys, sizeof default_keys);
            }
        } else {
            orx_keybinds_defaults();   // a stale file: the defaults replace it
        }
    }
    if (rewrite) orx_keybinds_write(path);
    orx_keybinds_loaded = 1;
}

int orx_keybinds_get(const char* path, int player, int action, int slot) {
    ensure_loaded(path);
    if (!in_range(player, action)) return 0;
    return slot == 1 ? orx_keys_alt[player][action] : orx_keys[player][action];
}

bool orx_keybinds_set(const char* path, int player, int action, int slot, int code, char* error,
                      std::size_t error_size) {
    ensure_loaded(path);
    if (!in_range(player, action)) return false;
    std::int32_t& cell = slot == 1 ? orx_keys_alt[player][action] : orx_keys[player][action];
    const std::int32_t before = cell;
    cell = code;
    if (orx_keybinds_write(path, error, error_size)) return true;
    cell = before;   // the file still holds the old key
    return false;
}

bool orx_keybinds_reset_player(const char* path, int player, char* error, std::size_t error_size) {
    ensure_loaded(path);
    if (player < 0 || player >= orx_key_players) return false;
    std::int32_t keys[orx_action_count], alt[orx_action_count];
    std::memcpy(keys, orx_keys[player], sizeof keys);
    std::memcpy(alt, orx_keys_alt[player], sizeof alt);
    defaults_player(player);
    if (orx_keybinds_write(path, error, error_size)) return true;
    std::memcpy(orx_keys[player], keys, sizeof keys);
    std::memcpy(orx_keys_alt[player], alt, sizeof alt);
    return false;
}
