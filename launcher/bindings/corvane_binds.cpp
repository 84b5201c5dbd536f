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

// The lines the last read could not take (a word where the scancode belongs, a pad value
// that is no binding, a number out of range), each with the binding made of it: a rewrite
// leaves such a line as the user wrote it while the binding is still that one.
struct KeptLine {
    bool kept;
    std::int32_t key;
    SettingsPadValue pad;
};
KeptLine corvane_kept_keys[2][corvane_bind_action_count];
KeptLine corvane_kept_pads[2][corvane_bind_action_count];

// One key or pad line of an input section; a number that does not fit into 32 bits leaves
// the binding as it was.
void read_entry(void* context, std::size_t line, std::string_view section, std::string_view key,
                std::string_view value) {
    const int player = settings_input_port(section);
    if (player < 0) return;
    // The host's rule: "key.down" is Down's line as much as "key.Down" is.
    bool is_key = false;
    const int a = settings_input_binding(key, &is_key);
    if (a < 0) return;
    const IniValueRead read = is_key
                                  ? settings_input_parse_key(value, &corvane_bind_keys[player][a])
                                  : settings_input_parse_pad(value, &corvane_bind_pads[player][a]);
    (is_key ? corvane_kept_keys : corvane_kept_pads)[player][a].kept = read != ini_value_read;
    if (read != ini_value_read)
        std::fprintf(stderr,
                     "[launcher] %s line %zu: %.*s = %.*s is not %s; the line is kept "
                     "as written\n",
                     static_cast<const char*>(context), line, static_cast<int>(key.size()),
                     key.data(), static_cast<int>(value.size()), value.data(),
                     is_key ? "a scancode" : "a pad binding");
}

void corvane_binds_read(const char* path) {
    std::memset(corvane_kept_keys, 0, sizeof corvane_kept_keys);
    std::memset(corvane_kept_pads, 0, sizeof corvane_kept_pads);
    IniFile file;
    if (!ini_file_load(&file, path)) {
        std::fprintf(stderr, "[launcher] %s; the bindings keep their defaults\n", file.error);
        return;
    }
    ini_file_each_numbered(file, ini_syntax_settings, read_entry, const_cast<char*>(path));
    for (int p = 0; p < 2; ++p)
        for (int a = 0; a < corvane_bind_action_count; ++a) {
            corvane_kept_keys[p][a].key = corvane_bind_keys[p][a];
            corvane_kept_pads[p][a].pad = corvane_bind_pads[p][a];
        }
}

bool same_pad(const SettingsPadValue& x, const SettingsPadValue& y) {
    return x.kind == y.kind && x.index == y.index && x.direction == y.direction;
}

// Rewrites the store's 24 lines of the player's section, each on the line the reader takes
// for it (for a key named twice, the last one, so the change is what the next start reads);
// every other line stays as it is, and so does a line the read could not take while its
// binding is unchanged.
bool corvane_binds_write_section(const char* path, int player, char* error,
                                 std::size_t error_size) {
    char message[800] = "";
    IniFile file;
    bool ok = ini_file_load(&file, path);
    bool written_keys[corvane_bind_action_count] = {}, written_pads[corvane_bind_action_count] = {};
    if (ok) {
        const char* section = settings_input_section(player);
        char line[64];
        for (int a = 0; a < corvane_bind_action_count; ++a) {
            const KeptLine& kept = corvane_kept_keys[player][a];
            if (kept.kept && kept.key == corvane_bind_keys[player][a]) continue;
            written_keys[a] = true;
            settings_input_key_line(a, corvane_bind_keys[player][a], line, sizeof line);
            ini_file_set(&file, ini_syntax_settings, section,
                         std::string("key.") + corvane_bind_actions[a], line,
                         settings_input_same_key);
        }
        for (int a = 0; a < corvane_bind_action_count; ++a) {
            const KeptLine& kept = corvane_kept_pads[player][a];
            if (kept.kept && same_pad(kept.pad, corvane_bind_pads[player][a])) continue;
            written_pads[a] = true;
            settings_input_pad_line(a, corvane_bind_pads[player][a], line, sizeof line);
            ini_file_set(&file, ini_syntax_settings, section,
                         std::string("pad.") + corvane_bind_actions[a], line,
                         settings_input_same_key);
        }
    }
    // An unreadable file is refused here, with its message: rewriting it would lose it.
    ok = ini_file_save(file, path, message, sizeof message);
    if (ok) {
        // A line written over is the store's own from now on.
        for (int a = 0; a < corvane_bind_action_count; ++a) {
            if (written_keys[a]) corvane_kept_keys[player][a].kept = false;
            if (written_pads[a]) corvane_kept_pads[player][a].kept = false;
        }
        return true;
    }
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
    const SettingsPadValue b = in_range(player, action) ? corvane_bind_pads[player][action]
                                                        : SettingsPadValue{settings_pad_none, 0, 0};
    if (kind) *kind = b.kind;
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
