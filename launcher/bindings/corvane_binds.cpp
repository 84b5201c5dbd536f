// The Corvane binding store: the key and pad lines of settings.ini's input.p1 and input.p2.
#include "launcher_bindings.h"

#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const char* const corvane_bind_actions[corvane_bind_action_count] = {
    "Up", "Down", "Left", "Right", "A", "B", "C", "Start", "X", "Y", "Z", "Mode"};
std::int32_t corvane_binds_loaded;

namespace {

struct PadBind {
    std::int32_t kind, index, direction;
};

std::int32_t bind_keys[2][corvane_bind_action_count];
PadBind bind_pads[2][corvane_bind_action_count];

constexpr std::int32_t default_keys[2][corvane_bind_action_count] = {
    {82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42},
    {12, 14, 13, 15, 17, 16, 54, 229, 24, 18, 19, 56}};
constexpr std::int32_t default_buttons[corvane_bind_action_count] = {11, 12, 13, 14, 1,  0,
                                                                     2,  6,  3,  9,  10, 4};

void defaults_player(int player) {
    for (int a = 0; a < corvane_bind_action_count; ++a) {
        bind_keys[player][a] = default_keys[player == 1 ? 1 : 0][a];
        bind_pads[player][a] = {1, default_buttons[a], 0};
    }
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Past the leading blanks; trailing blanks, CRs and LFs cut off in place.
char* trim(char* s) {
    while (is_blank(*s)) ++s;
    std::size_t n = std::strlen(s);
    while (n > 0 && (is_blank(s[n - 1]) || s[n - 1] == '\r' || s[n - 1] == '\n')) s[--n] = '\0';
    return s;
}

void read_file(const char* path) {
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return;
    char buffer[512];
    int player = -1;
    while (std::fgets(buffer, sizeof buffer, f)) {
        char* line = trim(buffer);
        if (!line[0] || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            char* close = std::strchr(line, ']');
            if (!close) continue;
            *close = '\0';
            player = std::strcmp(line + 1, "input.p1") == 0   ? 0
                     : std::strcmp(line + 1, "input.p2") == 0 ? 1
                                                              : -1;
            continue;
        }
        char* eq = std::strchr(line, '=');
        if (player < 0 || !eq) continue;
        *eq = '\0';
        const char* key = trim(line);
        const char* value = trim(eq + 1);
        if (std::strncmp(key, "key.", 4) == 0) {
            const int a = corvane_action_index(key + 4);
            if (a >= 0) bind_keys[player][a] = static_cast<std::int32_t>(std::atoi(value));
        } else if (std::strncmp(key, "pad.", 4) == 0) {
            const int a = corvane_action_index(key + 4);
            if (a < 0) continue;
            PadBind& b = bind_pads[player][a];
            b = {0, 0, 0};
            if (std::strncmp(value, "button:", 7) == 0) {
                b = {1, std::atoi(value + 7), 0};
            } else if (std::strncmp(value, "axis:", 5) == 0) {
                const char* last = std::strrchr(value, ':');
                b = {2, std::atoi(value + 5), last[1] == '-' ? -1 : 1};
            }
        }
    }
    std::fclose(f);
}

// The file as lines (line ends removed); pieces of a line longer than 511 bytes become
// lines of their own, as the store reads them.
std::vector<std::string> read_lines(const char* path) {
    std::vector<std::string> lines;
    lines.reserve(64);
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f)) {
        std::size_t n = std::strlen(buffer);
        while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n')) buffer[--n] = '\0';
        lines.emplace_back(buffer, n);
    }
    std::fclose(f);
    return lines;
}

std::size_t skip_blanks(const std::string& s, std::size_t i = 0) {
    while (i < s.size() && is_blank(s[i])) ++i;
    return i;
}

bool is_header(const std::string& s) {
    const std::size_t i = skip_blanks(s);
    return i < s.size() && s[i] == '[';
}

bool blank_line(const std::string& s) {
    return skip_blanks(s) == s.size();
}

// The line sets `prefix`: after leading blanks it begins with the prefix and goes on,
// after optional blanks, with '='.
bool sets_key(const std::string& line, const std::string& prefix) {
    const std::size_t i = skip_blanks(line);
    if (line.compare(i, prefix.size(), prefix) != 0) return false;
    const std::size_t j = skip_blanks(line, i + prefix.size());
    return j < line.size() && line[j] == '=';
}

bool write_section(const char* path, int player, char* error, std::size_t error_size) {
    std::vector<std::string> lines = read_lines(path);
    char header[32];
    std::snprintf(header, sizeof header, "[input.p%d]", player + 1);
    std::vector<std::string> fresh, prefixes;
    for (int a = 0; a < corvane_bind_action_count; ++a) {
        char line[64];
        std::snprintf(line, sizeof line, "key.%s = %d", corvane_bind_actions[a],
                      bind_keys[player][a]);
        fresh.emplace_back(line);
    }
    for (int a = 0; a < corvane_bind_action_count; ++a) {
        const PadBind& b = bind_pads[player][a];
        char value[32], line[64];
        if (b.kind == 1)
            std::snprintf(value, sizeof value, "button:%d", b.index);
        else if (b.kind == 2)
            std::snprintf(value, sizeof value, "axis:%d:%c", b.index, b.direction < 0 ? '-' : '+');
        else
            std::snprintf(value, sizeof value, "none");
        std::snprintf(line, sizeof line, "pad.%s = %s", corvane_bind_actions[a], value);
        fresh.emplace_back(line);
    }
    for (const std::string& l : fresh) prefixes.push_back(l.substr(0, l.find(" = ")));

    std::size_t head = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!is_header(lines[i])) continue;
        if (lines[i].compare(skip_blanks(lines[i]), std::strlen(header), header) == 0) {
            head = i;
            break;
        }
    }
    if (head == lines.size()) {
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        lines.emplace_back(header);
        lines.insert(lines.end(), fresh.begin(), fresh.end());
    } else {
        std::size_t end = head + 1;
        while (end < lines.size() && !is_header(lines[end])) ++end;
        for (std::size_t k = 0; k < fresh.size(); ++k) {
            bool replaced = false;
            for (std::size_t i = head + 1; i < end && !replaced; ++i) {
                if (sets_key(lines[i], prefixes[k])) {
                    lines[i] = fresh[k];
                    replaced = true;
                }
            }
            if (replaced) continue;
            std::size_t after = head + 1;
            for (std::size_t i = head + 1; i < end; ++i)
                if (!blank_line(lines[i])) after = i + 1;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), fresh[k]);
            ++end;
        }
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    char message[600] = "";
    if (platform_write_file_atomic(path, text.data(), text.size(), message, sizeof message))
        return true;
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
    PadBind pads[corvane_bind_action_count];
    std::memcpy(keys, bind_keys[player], sizeof keys);
    std::memcpy(pads, bind_pads[player], sizeof pads);
    change();
    if (write_section(path, player, error, error_size)) return true;
    std::memcpy(bind_keys[player], keys, sizeof keys);
    std::memcpy(bind_pads[player], pads, sizeof pads);
    return false;
}

}   // namespace

int corvane_action_index(const char* name) {
    for (int a = 0; name && a < corvane_bind_action_count; ++a)
        if (std::strcmp(name, corvane_bind_actions[a]) == 0) return a;
    return -1;
}

void corvane_binds_load(const char* path) {
    defaults_player(0);
    defaults_player(1);
    read_file(path);
    corvane_binds_loaded = 1;
}

int corvane_binds_key(const char* path, int player, int action) {
    ensure_loaded(path);
    return in_range(player, action) ? bind_keys[player][action] : 0;
}

void corvane_binds_pad(const char* path, int player, int action, int* kind, int* index,
                       int* direction) {
    ensure_loaded(path);
    const PadBind b = in_range(player, action) ? bind_pads[player][action] : PadBind{0, 0, 0};
    if (kind) *kind = b.kind;
    if (index) *index = b.index;
    if (direction) *direction = b.direction;
}

bool corvane_binds_reset_player(const char* path, int player, char* error, std::size_t error_size) {
    ensure_loaded(path);
    if (!in_range(player, 0)) return false;
    return change_player(
        path, player, [&] { defaults_player(player); }, error, error_size);
}

bool corvane_binds_set_key(const char* path, int player, int action, int scancode, char* error,
                           std::size_t error_size) {
    ensure_loaded(path);
    if (!in_range(player, action)) return false;
    return change_player(
        path, player, [&] { bind_keys[player][action] = scancode; }, error, error_size);
}

bool corvane_binds_set_pad(const char* path, int player, int action, int kind, int index,
                           int direction, char* error, std::size_t error_size) {
    ensure_loaded(path);
    if (!in_range(player, action)) return false;
    const int dir = kind == 2 ? (direction < 0 ? -1 : 1) : 0;
    return change_player(
        path, player,
        [&] {
            bind_pads[player][action] = {kind, index, dir};
        },
        error, error_size);
}
