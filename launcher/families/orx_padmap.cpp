// The disc family's pad database ("input.ini"): every game controller used so far by its
// GUID text, with a display name, a deadzone and a source for each of the 24 inputs, plus
// a shared mapping for all pads. The launcher regenerates its own sections and keeps every
// other line of the file (the runtime's "controller" section, comments).
#include "orx_padmap.h"

#include "launcher_bindings.h"
#include "orx_keybinds.h"

#include "ini_file.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int entry_size = 48;

struct OrxPadRecord {
    char guid[40];
    char name[64];
    std::int32_t name_custom;
    std::int32_t deadzone;
    char mapping[orx_action_count][entry_size];
    std::int32_t in_use;
};

// The shared mapping of the file's [mapping] section, and the recorded pads.
char orx_padmap_global[orx_action_count][entry_size];
OrxPadRecord orx_pads[orx_pad_records];
std::int32_t loaded;
char loaded_path[1024];

const char* const default_mapping[orx_action_count] = {"dpup",
                                                       "dpdown",
                                                       "dpleft",
                                                       "dpright",
                                                       "y",
                                                       "b",
                                                       "a",
                                                       "x",
                                                       "leftshoulder",
                                                       "lefttrigger",
                                                       "rightshoulder",
                                                       "righttrigger",
                                                       "leftstick",
                                                       "rightstick",
                                                       "start",
                                                       "back",
                                                       "lefty-",
                                                       "lefty+",
                                                       "leftx-",
                                                       "leftx+",
                                                       "righty-",
                                                       "righty+",
                                                       "rightx-",
                                                       "rightx+"};

const char* const default_text = "; Orxport input mapping. ORX buttons are active when any listed\n"
                                 "; source is pressed. Per-device overrides live in "
                                 "[mapping.<guid>].\n"
                                 "; [gamepads] lists previously used pads (guid = display name).\n"
                                 "\n[controller]\nenabled = true\ndevice = 0\ndeadzone = 3277\n\n";

template <std::size_t N> void put(char (&out)[N], const std::string& text) {
    std::snprintf(out, N, "%s", text.c_str());
}

void copy_out(char* out, std::size_t size, const char* text) {
    if (!out || size == 0) return;
    std::snprintf(out, size, "%s", text ? text : "");
}

void orx_padmap_defaults(char (&mapping)[orx_action_count][entry_size]) {
    for (int a = 0; a < orx_action_count; ++a) put(mapping[a], default_mapping[a]);
}

int clamp_deadzone(long v) {
    return v < 0 ? 0 : v > 100 ? 100 : static_cast<int>(v);
}

OrxPadRecord* orx_padmap_find(const char* guid) {
    if (!guid || !guid[0]) return nullptr;
    for (OrxPadRecord& r : orx_pads)
        if (r.in_use && std::strcmp(r.guid, guid) == 0) return &r;
    return nullptr;
}

OrxPadRecord* orx_padmap_find_or_add(const char* guid) {
    if (!guid || !guid[0]) return nullptr;
    if (OrxPadRecord* r = orx_padmap_find(guid)) return r;
    for (OrxPadRecord& r : orx_pads) {
        if (r.in_use) continue;
        r = OrxPadRecord{};
        r.in_use = 1;
        r.deadzone = 10;
        put(r.guid, guid);
        orx_padmap_defaults(r.mapping);
        for (int a = 0; a < orx_action_count; ++a)
            if (orx_padmap_global[a][0]) put(r.mapping[a], orx_padmap_global[a]);
        return &r;
    }
    return nullptr;   // all records in use
}

void orx_padmap_set_entry(char (&mapping)[orx_action_count][entry_size], const std::string& key,
                          const std::string& value) {
    const std::string name = store_lower(key.c_str(), 31);
    for (int a = 0; a < orx_action_count; ++a) {
        if (name != orx_actions[a]) continue;
        std::string v = value.substr(0, entry_size - 1);
        v = v.substr(0, v.find(','));
        v = std::string(str_trim(v));
        v = store_lower(v.c_str(), v.size());
        if (v == "none" || v == "disabled") v.clear();
        put(mapping[a], v);
        return;
    }
}

void orx_padmap_parse(const char* path) {
    orx_padmap_defaults(orx_padmap_global);
    for (OrxPadRecord& r : orx_pads) r = OrxPadRecord{};
    bool found = false;
    const std::vector<std::string> lines = store_read_lines(path, &found);
    if (!found) return;
    std::string section;
    for (std::string line : lines) {
        line = std::string(str_trim(line));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string name = line.substr(1, 95);
            name = name.substr(0, name.find(']'));
            section = store_lower(name.c_str(), name.size());
            if (section.compare(0, 8, "mapping.") == 0 && section.size() > 8)
                orx_padmap_find_or_add(section.substr(8, 39).c_str());
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
        value = std::string(str_trim(value));
        if (section == "mapping") {
            orx_padmap_set_entry(orx_padmap_global, key, value);
        } else if (section.compare(0, 8, "mapping.") == 0 && section.size() > 8) {
            OrxPadRecord* r = orx_padmap_find(section.substr(8, 39).c_str());
            if (!r) continue;
            const std::string k = store_lower(key.c_str(), 31);
            if (k == "deadzone")
                r->deadzone = clamp_deadzone(std::strtol(value.c_str(), nullptr, 10));
            else if (k == "name_custom")
                r->name_custom = std::strtol(value.c_str(), nullptr, 10) != 0;
            else if (k == "name") {
                if (!r->name[0]) put(r->name, value);
            } else
                orx_padmap_set_entry(r->mapping, key, value);
        } else if (section == "gamepads") {
            if (OrxPadRecord* r = orx_padmap_find_or_add(store_lower(key.c_str(), 39).c_str()))
                put(r->name, value);
        }
    }
}

// The lines of the file outside the launcher's own sections, empty lines dropped.
std::string kept_lines(const char* path) {
    std::string kept;
    bool generated = false;
    for (const std::string& line : store_read_lines(path)) {
        if (line.empty()) continue;
        std::size_t i = 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '[') {
            std::string name = line.substr(i + 1, 95);
            name = store_lower(name.substr(0, name.find(']')).c_str(), 95);
            generated =
                name == "mapping" || name.compare(0, 8, "mapping.") == 0 || name == "gamepads";
        }
        if (!generated) kept += line + "\n";
    }
    return kept;
}

bool orx_padmap_write(const char* path, char* error, std::size_t error_size) {
    std::string text = kept_lines(path);
    if (text.empty()) text = default_text;
    char line[128];
    bool named = false;
    for (const OrxPadRecord& r : orx_pads) named = named || (r.in_use && r.name[0]);
    if (named) {
        text += "[gamepads]\n";
        for (const OrxPadRecord& r : orx_pads) {
            if (!r.in_use || !r.name[0]) continue;
            std::snprintf(line, sizeof line, "%s = %s\n", r.guid, r.name);
            text += line;
        }
        text += "\n";
    }
    const auto entries = [&](const char(&mapping)[orx_action_count][entry_size]) {
        for (int a = 0; a < orx_action_count; ++a) {
            std::snprintf(line, sizeof line, "%-9s = %.47s\n", orx_actions[a],
                          mapping[a][0] ? mapping[a] : "none");
            text += line;
        }
        text += "\n";
    };
    text += "[mapping]\n";
    entries(orx_padmap_global);
    for (const OrxPadRecord& r : orx_pads) {
        if (!r.in_use) continue;
        std::snprintf(line, sizeof line, "[mapping.%s]\n", r.guid);
        text += line;
        std::snprintf(line, sizeof line, "%-9s = %d\n", "deadzone", clamp_deadzone(r.deadzone));
        text += line;
        std::snprintf(line, sizeof line, "%-9s = %d\n", "name_custom", r.name_custom ? 1 : 0);
        text += line;
        entries(r.mapping);
    }
    return store_write_text(path, text, error, error_size);
}

bool has_stick_line(const char* path) {
    for (const std::string& line : store_read_lines(path)) {
        std::size_t i = 0;
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (line.compare(i, 3, "ls_") == 0 || line.compare(i, 3, "rs_") == 0) return true;
    }
    return false;
}

// Applies `change` to the record of `guid` (found or added) and writes the file; when the
// write fails the store goes back to what the file still holds.
template <typename Change>
bool change_pad(const char* path, const char* guid, Change change, char* error,
                std::size_t error_size) {
    orx_padmap_ensure(path);
    if (!guid || !guid[0]) return false;
    static char global_before[orx_action_count][entry_size];
    static OrxPadRecord pads_before[orx_pad_records];
    std::memcpy(global_before, orx_padmap_global, sizeof global_before);
    std::memcpy(pads_before, orx_pads, sizeof pads_before);
    OrxPadRecord* r = orx_padmap_find_or_add(guid);
    if (!r) return false;   // the table is full
    change(*r);
    if (orx_padmap_write(loaded_path, error, error_size)) return true;
    std::memcpy(orx_padmap_global, global_before, sizeof global_before);
    std::memcpy(orx_pads, pads_before, sizeof pads_before);
    return false;
}

}   // namespace

void orx_padmap_ensure(const char* path) {
    const char* p = path ? path : "input.ini";
    if (loaded && std::strcmp(p, loaded_path) == 0) return;
    std::snprintf(loaded_path, sizeof loaded_path, "%s", p);
    orx_padmap_parse(loaded_path);
    if (!has_stick_line(loaded_path)) orx_padmap_write(loaded_path, nullptr, 0);
    loaded = 1;
}

void orx_padmap_reload(const char* path) {
    loaded = 0;
    orx_padmap_ensure(path ? path : "input.ini");
}

int orx_padmap_count(const char* path) {
    orx_padmap_ensure(path);
    int n = 0;
    for (const OrxPadRecord& r : orx_pads) n += r.in_use ? 1 : 0;
    return n;
}

int orx_padmap_pad_label(const char* path, int n, char* guid_out, std::size_t guid_size,
                         char* label_out, std::size_t label_size) {
    orx_padmap_ensure(path);
    for (const OrxPadRecord& r : orx_pads) {
        if (!r.in_use || n-- != 0) continue;
        copy_out(guid_out, guid_size, r.guid);
        char label[96];
        const std::size_t len = std::strlen(r.guid);
        if (r.name[0] && std::strcmp(r.name, "Gamepad") != 0)
            std::snprintf(label, sizeof label, "%s", r.name);
        else if (len < 8)
            std::snprintf(label, sizeof label, "Controller");
        else
            std::snprintf(label, sizeof label, "Controller \xE2\x80\xA6%s", r.guid + len - 8);
        copy_out(label_out, label_size, label);
        return 1;
    }
    return 0;
}

void orx_padmap_pad_name(const char* path, const char* guid, char* out, std::size_t size) {
    orx_padmap_ensure(path);
    const OrxPadRecord* r = orx_padmap_find(guid);
    copy_out(out, size, r ? r->name : "");
}

int orx_padmap_has_custom_name(const char* path, const char* guid) {
    orx_padmap_ensure(path);
    const OrxPadRecord* r = orx_padmap_find(guid);
    return r ? r->name_custom : 0;
}

int orx_padmap_deadzone(const char* path, const char* guid) {
    orx_padmap_ensure(path);
    const OrxPadRecord* r = orx_padmap_find(guid);
    return r ? clamp_deadzone(r->deadzone) : 10;
}

void orx_padmap_entry_label(const char* path, const char* guid, int action, char* out,
                            std::size_t size) {
    if (!out || size < 1) return;
    orx_padmap_ensure(path);
    if (action < 0 || action >= orx_action_count) {
        copy_out(out, size, "(unbound)");
        return;
    }
    const OrxPadRecord* r = orx_padmap_find(guid);
    const char* text = r && r->mapping[action][0]     ? r->mapping[action]
                       : orx_padmap_global[action][0] ? orx_padmap_global[action]
                       : default_mapping[action][0]   ? default_mapping[action]
                                                      : "(unbound)";
    copy_out(out, size, text);
}

bool orx_padmap_remember(const char* path, const char* guid, const char* name, int deadzone,
                         char* error, std::size_t error_size) {
    return change_pad(
        path, guid,
        [&](OrxPadRecord& r) {
            if (name && name[0] && std::strcmp(name, "Gamepad") != 0 &&
                (!r.name_custom || !r.name[0]))
                put(r.name, name);
            if (deadzone >= 0) r.deadzone = deadzone > 100 ? 100 : deadzone;
        },
        error, error_size);
}

bool orx_padmap_rename(const char* path, const char* guid, const char* name, char* error,
                       std::size_t error_size) {
    return change_pad(
        path, guid,
        [&](OrxPadRecord& r) {
            if (!name || !name[0]) return;
            put(r.name, name);
            r.name_custom = 1;
        },
        error, error_size);
}

bool orx_padmap_set_pad(const char* path, const char* guid, const char* name, int custom,
                        int deadzone, char* error, std::size_t error_size) {
    return change_pad(
        path, guid,
        [&](OrxPadRecord& r) {
            if (name && name[0]) put(r.name, name);
            r.name_custom = custom != 0;
            r.deadzone = deadzone < 0 ? 10 : deadzone > 100 ? 100 : deadzone;
        },
        error, error_size);
}

bool orx_padmap_reset_mapping(const char* path, const char* guid, char* error,
                              std::size_t error_size) {
    return change_pad(
        path, guid, [&](OrxPadRecord& r) { orx_padmap_defaults(r.mapping); }, error, error_size);
}

bool orx_padmap_bind(const char* path, const char* guid, int action, SettingsPadKind kind,
                     int index, int direction, char* error, std::size_t error_size) {
    if (action < 0 || action >= orx_action_count) return false;
    return change_pad(
        path, guid,
        [&](OrxPadRecord& r) {
            char entry[entry_size] = "";
            if (kind == settings_pad_button) {
                const char* b = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(index));
                std::snprintf(entry, sizeof entry, "%s", b ? b : "");
            } else if (kind == settings_pad_axis) {
                const char* a =
                    SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(index));
                std::snprintf(entry, sizeof entry, "%s%c", a && a[0] ? a : "axis",
                              direction < 0 ? '-' : '+');
            }
            put(r.mapping[action], entry);
        },
        error, error_size);
}

bool orx_padmap_forget(const char* path, const char* guid, char* error, std::size_t error_size) {
    orx_padmap_ensure(path);
    OrxPadRecord* r = orx_padmap_find(guid);
    if (!r) return true;   // nothing to forget, nothing written
    const OrxPadRecord before = *r;
    *r = OrxPadRecord{};
    if (orx_padmap_write(loaded_path, error, error_size)) return true;
    *r = before;
    return false;
}
