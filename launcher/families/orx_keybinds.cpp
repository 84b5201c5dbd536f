// The disc family's key file ("keybinds.ini"): five keyboard players, a primary and a
// second key for each of the 24 inputs. A change rewrites the inputs' lines in place and
// keeps the user's comments and lines; a missing or stale file is written whole.
#include "orx_keybinds.h"

#include "launcher_bindings.h"

#include "ini_file.h"

#include <algorithm>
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

namespace {

// A value's key text as the file's rules read it: empty and "None" are no key, anything else
// counts when it names a key.
bool names_a_key(const std::string& text) {
    return text.empty() || store_lower(text.c_str(), 31) == "none" ||
           orx_key_from_name(text.c_str()) != 0;
}

// Splits a value into its primary and second key texts. The writer joins two keys with ", "
// and SDL's names of two keys hold a ',' themselves ("," and "Keypad ,"), so the split is
// the first reading whose parts all name keys: the whole value as one key, then each ','
// from the left. When none does, the first ',' splits it, as files always read.
void split_keys(const std::string& value, std::string* primary, std::string* second,
                bool* has_second) {
    *primary = value;
    second->clear();
    *has_second = false;
    if (names_a_key(value)) return;
    std::size_t first = std::string::npos;
    for (std::size_t comma = value.find(','); comma != std::string::npos;
         comma = value.find(',', comma + 1)) {
        if (first == std::string::npos) first = comma;
        const std::string a(ini_trim(std::string_view(value).substr(0, comma)));
        const std::string b(ini_trim(std::string_view(value).substr(comma + 1)));
        if (names_a_key(a) && names_a_key(b)) {
            *primary = a;
            *second = b;
            *has_second = true;
            return;
        }
    }
    if (first == std::string::npos) return;
    *primary = std::string(ini_trim(std::string_view(value).substr(0, first)));
    *second = std::string(ini_trim(std::string_view(value).substr(first + 1)));
    *has_second = true;
}

// The player a section header selects: "player" (exactly) and a number from 1 to 5 (the
// number ends at the first character that is not a digit); -1 for any other header.
int section_player(std::string_view name) {
    if (name.substr(0, 6) != "player" || name.size() <= 6 ||
        !std::isdigit(static_cast<unsigned char>(name[6])))
        return -1;
    long n = 0;
    for (std::size_t i = 6;
         i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && n < 100; ++i)
        n = n * 10 + (name[i] - '0');
    return n >= 1 && n <= orx_key_players ? static_cast<int>(n - 1) : -1;
}

// One entry as the reader takes it: the input its name gives (-1: none) and its two keys.
struct OrxEntry {
    int action;
    std::int32_t key, second;
};

OrxEntry entry_read(std::string_view name, std::string_view value) {
    OrxEntry out{-1, 0, 0};
    for (int a = 0; a < orx_action_count; ++a) {
        if (!key_file_same_name(name, orx_actions[a])) continue;
        std::string primary, second;
        bool has_second = false;
        split_keys(std::string(value), &primary, &second, &has_second);
        out = {a, static_cast<std::int32_t>(orx_key_from_name(primary.c_str())),
               has_second ? static_cast<std::int32_t>(orx_key_from_name(second.c_str())) : 0};
        break;
    }
    return out;
}

// One line of the file as the reader sees it.
struct OrxLine {
    enum Kind { skipped, header, entry } kind;
    int player;                 // header: the player it selects, -1 for none
    int action;                 // entry: the input
    std::int32_t key, second;   // entry: the keys it gives
    std::string_view comment;   // entry: the comment after its value, with its blanks
};

// The line under the player selected so far (-1: none).
OrxLine orx_line_read(const std::string& raw, int player) {
    const IniLine l = ini_line_parse(raw, key_file_syntax);
    OrxLine out{OrxLine::skipped, player, -1, 0, 0, {}};
    if (l.kind == ini_line_section) {
        out.kind = OrxLine::header;
        out.player = section_player(l.name);
        return out;
    }
    if (l.kind != ini_line_entry || player < 0) return out;
    const OrxEntry e = entry_read(l.name, l.value);
    if (e.action < 0) return out;
    out = {OrxLine::entry, player, e.action, e.key, e.second, l.comment};
    return out;
}

// The line the writer writes for one input, without its line feed.
std::string action_line(int p, int a) {
    char line[160];
    if (orx_keys_alt[p][a] == 0)
        std::snprintf(line, sizeof line, "%-9s = %s", orx_actions[a],
                      store_key_name(orx_keys[p][a]));
    else
        std::snprintf(line, sizeof line, "%-9s = %s, %s", orx_actions[a],
                      store_key_name(orx_keys[p][a]), store_key_name(orx_keys_alt[p][a]));
    return line;
}

// A player's section as a new file holds it.
std::string section_text(int p) {
    std::string text = "[player" + std::to_string(p + 1) + "]\n";
    for (int a = 0; a < orx_action_count; ++a) text += action_line(p, a) + "\n";
    return text;
}

// The whole file from the store: the header comment, then the five sections.
std::string whole_text() {
    std::string text = "# Orxport Keyboard Keybinds (keyboard -> Lixpad).\n"
                       "# Written by kestrel-ui's launcher (orx_keybinds-compatible format);\n"
                       "# also read/regenerated by the game's own runtime. Edit values and\n"
                       "# restart to apply them.\n"
                       "# Use SDL key names, or \"None\" to leave an input unbound.\n\n";
    for (int p = 0; p < orx_key_players; ++p) text += section_text(p) + "\n";
    return text;
}

}   // namespace

int orx_keybinds_parse(const char* path) {
    IniFile file;
    if (!store_load(&file, path) || file.state != ini_file_read) return 0;
    int count = 0;
    ini_file_each(
        file, key_file_syntax,
        [](void* context, std::string_view section, std::string_view key, std::string_view value) {
            const int player = section_player(section);
            const OrxEntry e = player < 0 ? OrxEntry{-1, 0, 0} : entry_read(key, value);
            if (e.action < 0) return;
            orx_keys[player][e.action] = e.key;
            orx_keys_alt[player][e.action] = e.second;
            if (counts_for_freshness(e.action)) ++*static_cast<int*>(context);
        },
        &count);
    return count;
}

bool orx_keybinds_write(const char* path, char* error, std::size_t error_size) {
    IniFile file;
    store_load(&file, path);
    if (file.state == ini_file_absent || file.lines.empty())
        return store_write_text(path, whole_text(), error, error_size);
    std::vector<std::string>& lines = file.lines;
    // The file as the reader sees it: the line each input is read from (the last one), and
    // the last non-blank line of each player's sections, after which missing lines go.
    // `as_written`: the input's line reads as the store holds it and stays as the user wrote it.
    constexpr std::size_t none = static_cast<std::size_t>(-1), as_written = none - 1;
    std::size_t live[orx_key_players][orx_action_count], last[orx_key_players];
    std::string comment[orx_key_players][orx_action_count];
    std::fill(&live[0][0], &live[0][0] + orx_key_players * orx_action_count, none);
    std::fill(last, last + orx_key_players, none);
    int player = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const OrxLine l = orx_line_read(lines[i], player);
        player = l.player;
        if (player < 0) continue;
        if (l.kind == OrxLine::header || !ini_trim(lines[i]).empty()) last[player] = i;
        if (l.kind != OrxLine::entry) continue;
        const bool same =
            l.key == orx_keys[player][l.action] && l.second == orx_keys_alt[player][l.action];
        live[player][l.action] = same ? as_written : i;
        comment[player][l.action] = l.comment;
    }
    std::vector<std::string> added[orx_key_players];
    std::string appended;
    for (int p = 0; p < orx_key_players; ++p) {
        if (last[p] == none) {
            // No section for the player: it gets one at the end, as a new file has it.
            if (!appended.empty() || !lines.back().empty()) appended += "\n";
            appended += section_text(p);
            continue;
        }
        for (int a = 0; a < orx_action_count; ++a) {
            if (live[p][a] == as_written) continue;
            if (live[p][a] != none)
                lines[live[p][a]] = action_line(p, a) + comment[p][a];   // the user's note stays
            else
                added[p].push_back(action_line(p, a));
        }
    }
    // The missing lines after each section's last line (from the end, so that the places
    // found above still hold), then the new sections.
    for (std::size_t i = lines.size(); i-- > 0;)
        for (int p = orx_key_players - 1; p >= 0; --p)
            if (last[p] == i)
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i + 1), added[p].begin(),
                             added[p].end());
    for (std::string& l : store_text_lines(appended)) lines.push_back(std::move(l));
    return store_save(file, path, error, error_size);
}

void orx_keybinds_load(const char* path) {
    orx_keybinds_defaults();
    // A file that exists but cannot be read whole is left alone (the defaults serve).
    const IniFileState state = store_file_state(path);
    if (state == ini_file_absent) orx_keybinds_write(path);
    // Every player keeps what the file holds for it, a player whose keys are all None
    // included: that is the user's choice. Only a player without a section (and an input
    // without a line) takes the defaults.
    if (state == ini_file_read && orx_keybinds_parse(path) == 0) {
        orx_keybinds_defaults();   // a stale file: the defaults replace it
        store_write_text(path, whole_text());
    }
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
