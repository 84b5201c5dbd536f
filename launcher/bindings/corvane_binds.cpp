// The Corvane binding store: the key and pad lines of settings.ini's input.p1 and input.p2.
#include "launcher_bindings.h"

#include "ini_file.h"
#include "settings_input.h"

#include <cstdio>
#include <cstring>
#include <string>

const char* const corvane_bind_actions[corvane_bind_action_count] = {
    settings_input_buttons[0].name,  settings_input_buttons[1].name,
    settings_input_buttons[2].name,  settings_input_buttons[3].name,
    settings_input_buttons[4].name,  settings_input_buttons[5].name,
    settings_input_buttons[6].name,  settings_input_buttons[7].name,
    settings_input_buttons[8].name,  settings_input_buttons[9].name,
    settings_input_buttons[10].name, settings_input_buttons[11].name};
std::int32_t corvane_binds_loaded;

static_assert(corvane_bind_action_count == settings_input_button_count);

namespace {

// The two players' keys (SDL scancodes, 0 unbound) and pad bindings.
std::int32_t corvane_bind_keys[2][corvane_bind_action_count];
SettingsPadValue corvane_bind_pads[2][corvane_bind_action_count];

// Index 1 takes player 2's default keys, any other index player 1's; both the default pads.
void corvane_binds_defaults_player(int player) {
    for (int a = 0; a < corvane_bind_action_count; ++a) {
        corvane_bind_keys[player][a] = settings_input_buttons[a].default_key[player == 1 ? 1 : 0];
        corvane_bind_pads[player][a] = {settings_pad_button,
                                        settings_input_buttons[a].default_pad_button, 0};
    }
}

// One key or pad line of an input section; a number that does not fit into 32 bits leaves
// the binding as it was.
void read_entry(void*, std::string_view section, std::string_view key, std::string_view value) {
    const int player = settings_input_port(section);
    if (player < 0) return;
    // The host's rule: "key.down" is Down's line as much as "key.Down" is.
    bool is_key = false;
    const int a = settings_input_binding(key, &is_key);
    if (a < 0) return;
    if (is_key)
        settings_input_parse_key(value, &corvane_bind_keys[player][a]);
    else
        settings_input_parse_pad(value, &corvane_bind_pads[player][a]);
}

void corvane_binds_read(const char* path) {
    IniFile file;
    if (!ini_file_load(&file, path)) {
        std::fprintf(stderr, "[launcher] %s; the bindings keep their defaults\n", file.error);
        return;
    }
    ini_file_each(file, ini_syntax_settings, read_entry, nullptr);
}

// Rewrites the store's 24 lines of the player's section, each on the line the reader takes
// for it (for a key named twice, the last one, so the change is what the next start reads);
// every other line stays as it is.
bool corvane_binds_write_section(const char* path, int player, char* error,
                                 std::size_t error_size) {
    char message[800] = "";
    IniFile file;
    bool ok = ini_file_load(&file, path);
    if (ok) {
        const char* section = settings_input_section(player);
        char line[64];
        for (int a = 0; a < corvane_bind_action_count; ++a) {
            settings_input_key_line(a, corvane_bind_keys[player][a], line, sizeof line);
            ini_file_set(&file, ini_syntax_settings, section,
                         std::string("key.") + corvane_bind_actions[a], line,
                         settings_input_same_key);
        }
        for (int a = 0; a < corvane_bind_action_count; ++a) {
            settings_input_pad_line(a, corvane_bind_pads[player][a], line, sizeof line);
            ini_file_set(&file, ini_syntax_settings, section,
                         std::string("pad.") + corvane_bind_actions[a], line,
                         settings_input_same_key);
        }
    }
    // An unreadable file is refused here, with its message: rewriting it would lose it.
    ok = ini_file_save(file, path, message, sizeof message);
    if (ok) return true;
    std::fprintf(stderr, "[launcher] Could not save the bindings: %s\n", message);
    if (error && error_size) std::snprintf(error, error_size, "%s", message);
    return false;
}

bool in_range(int player, int action) {
    return player >= 0 && player < 2 && action >= 0 && action < corvane_bind_action_count;
}

void ensure_loaded(const char* path) {
    if (!corvane_binds_loaded) corvane_binds_load(path);
}

// Applies a change to one player's section: on a failed write the player's values go back
// to what the file still holds.
template <typename Change>
bool change_player(const char* path, int player, Change change, char* error,
                   std::size_t error_size) {
    std::int32_t keys[corvane_bind_action_count];
    SettingsPadValue pads[corvane_bind_action_count];
    std::memcpy(keys, corvane_bind_keys[player], sizeof keys);
    std::memcpy(pads, corvane_bind_pads[player], sizeof pads);
    change();
    if (corvane_binds_write_section(path, player, error, error_size)) return true;
    std::memcpy(corvane_bind_keys[player], keys, sizeof keys);
    std::memcpy(corvane_bind_pads[player], pads, sizeof pads);
    return false;
}

}   // namespace

int corvane_action_index(const char* name) {
    for (int a = 0; name && a < corvane_bind_action_count; ++a)
        if (std::strcmp(name, corvane_bind_actions[a]) == 0) return a;
    return -1;
}

void corvane_binds_load(const char* path) {
    corvane_binds_defaults_player(0);
    corvane_binds_defaults_player(1);
    corvane_binds_read(path);
    corvane_binds_loaded = 1;
}

int corvane_binds_key(const char* path, int player, int action) {
    ensure_loaded(path);
    return in_range(player, action) ? corvane_bind_keys[player][action] : 0;
}

void corvane_binds_pad(const char* path, int player, int action, SettingsPadKind* kind, int* index,
                       int* direction) {
    ensure_loaded(path);
    const SettingsPadValue b =
        in_range(player, action) ? corvane_bind_pads[player][action] : SettingsPadValue{0, 0, 0};
    if (kind) *kind = static_cast<SettingsPadKind>(b.kind);
    if (index) *index = b.index;
    if (direction) *direction = b.direction;
}

bool corvane_binds_reset_player(const char* path, int player, char* error, std::size_t error_size) {
    ensure_loaded(path);
    if (!in_range(player, 0)) return false;
    return change_player(
        path, player, [&] { corvane_binds_defaults_player(player); }, error, error_size);
}

bool corvane_binds_set_key(const char* path, int player, int action, int scancode, char* error,
                           std::size_t error_size) {
    ensure_loaded(path);
    if (!in_range(player, action)) return false;
    return change_player(
        path, player, [&] { corvane_bind_keys[player][action] = scancode; }, error, error_size);
}

bool corvane_binds_set_pad(const char* path, int player, int action, SettingsPadKind kind,
                           int index, int direction, char* error, std::size_t error_size) {
    ensure_loaded(path);
    if (!in_range(player, action)) return false;
    const int dir = kind == settings_pad_axis ? (direction < 0 ? -1 : 1) : 0;
    return change_player(
        path, player,
        [&] {
            corvane_bind_pads[player][action] = {kind, index, dir};
        },
        error, error_size);
}
