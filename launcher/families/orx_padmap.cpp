// The disc family's pad database ("input.ini"): every game controller used so far by its
// GUID text, with a display name, a deadzone and a source for each of the 24 inputs, plus
// a shared mapping for all pads. The launcher rewrites the lines of its own entries that
// changed and keeps every other line of the file (the runtime's "controller" section,
// comments, source lists it reads by their first source).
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

// Keeps one in-memory store, a table of pad records plus a shared mapping, in step with one ini
// file. Public calls go through orx_padmap_ensure, which parses the file when another path is held
// or nothing is loaded yet; queries then read the table. Edits other than forgetting run through
// change_pad, which snapshots the store, alters one record, writes the file and puts the snapshot
// back if the write fails. orx_padmap_write reads the file again and merges the store into its
// lines. All of this state is file-wide and has no lock, so calls must not overlap across threads.
constexpr int entry_size = 48;

// One slot of the fixed table. It holds plain arrays and integers only, which is what lets
// change_pad save and restore the whole table with memcpy; a member such as std::string would
// break that.
struct OrxPadRecord {
    // Room for 39 characters and the terminator, the same limit section_pad and the [gamepads]
    // branch of the parser cut to.
    char guid[40];
    char name[64];
    std::int32_t name_custom;
    // Percent, clamped to 0-100 when read from the file and again when written or returned.
    std::int32_t deadzone;
    // Indexed by action in the order of orx_actions; an empty string means no source and is
    // written to the file as "none".
    char mapping[orx_action_count][entry_size];
    std::int32_t in_use;
};

// The shared mapping of the file's [mapping] section, and the recorded pads.
char orx_padmap_global[orx_action_count][entry_size];
// Slots are reused: a forgotten pad leaves a gap that the next new pad fills, so a pad's position
// among the used slots is no lasting identity. The GUID is.
OrxPadRecord orx_pads[orx_pad_records];
std::int32_t loaded;
// The path the store was read from. Edits write here, not to their own path argument, which may be
// null.
char loaded_path[1024];

// Parallel to orx_actions: entry a is the source for action a, so both tables must change order
// together.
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

// Put on top of a file that has no line of the user's or the runtime's. It ends with a blank line
// to set the generated sections apart.
const char* const default_text = "; Orxport input mapping. ORX buttons are active when any listed\n"
                                 "; source is pressed. Per-device overrides live in "
                                 "[mapping.<guid>].\n"
                                 "; [gamepads] lists previously used pads (guid = display name).\n"
                                 "\n[controller]\nenabled = true\ndevice = 0\ndeadzone = 3277\n\n";

// The array size is deduced, so text that is too long is cut to N - 1 characters and stays
// terminated. A null pointer must not be passed, because it would be turned into a std::string.
template <std::size_t N> void put(char (&out)[N], const std::string& text) {
    std::snprintf(out, N, "%s", text.c_str());
}

// Callers may pass null or a zero size for an output they do not want; null text comes out as an
// empty string.
void copy_out(char* out, std::size_t size, const char* text) {
    if (!out || size == 0) return;
    std::snprintf(out, size, "%s", text ? text : "");
}

void orx_padmap_defaults(char (&mapping)[orx_action_count][entry_size]) {
    for (int a = 0; a < orx_action_count; ++a) put(mapping[a], default_mapping[a]);
}

// Takes a long so that the result of strtol is limited before it is narrowed: 250 gives 100 and -5
// gives 0.
int clamp_deadzone(long v) {
    return v < 0 ? 0 : v > 100 ? 100 : static_cast<int>(v);
}

OrxPadRecord* orx_padmap_find(const char* guid) {
    if (!guid || !guid[0]) return nullptr;
    for (OrxPadRecord& r : orx_pads)
        if (r.in_use && std::strcmp(r.guid, guid) == 0) return &r;
    return nullptr;
}

// Returns the existing record or fills the first free slot. A new pad starts from the built-in
// defaults, then takes each shared entry that is not empty, so an input set to "none" in the
// shared mapping still gets its default here.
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

// A source list as the store keeps it: its first source, lower-cased, empty for "none" and
// "disabled".
std::string first_source(std::string_view value) {
    // Cut to 47 characters before the split, so the result fits an entry with its terminator.
    // "LeftShoulder, a" becomes "leftshoulder".
    std::string v(value.substr(0, entry_size - 1));
    v = v.substr(0, v.find(','));
    v = std::string(str_trim(v));
    v = store_lower(v.c_str(), v.size());
    return v == "none" || v == "disabled" ? std::string() : v;
}

// The input an entry's name is for, -1 for none.
int mapping_action(std::string_view key) {
    for (int a = 0; a < orx_action_count; ++a)
        if (ini_name_match(key, orx_actions[a], pad_database_syntax)) return a;
    return -1;
}

// Names that match no input are ignored. A value of "none" stores an empty entry, which replaces
// the default set earlier.
void orx_padmap_set_entry(char (&mapping)[orx_action_count][entry_size], std::string_view key,
                          std::string_view value) {
    const int a = mapping_action(key);
    if (a >= 0) put(mapping[a], first_source(value));
}

// The pad a section is for: the GUID after "mapping." (lower-cased, at most 39 characters),
// empty for any other section.
std::string section_pad(std::string_view section) {
    // "mapping.0300AB" gives "0300ab", while "mapping" and a bare "mapping." give nothing.
    // Lower-casing matters because orx_padmap_find compares exactly.
    const std::string name = store_lower(section.data(), section.size());
    return name.compare(0, 8, "mapping.") == 0 && name.size() > 8 ? name.substr(8, 39)
                                                                  : std::string();
}

// Whether the file holds any stick entry ("ls_..." or "rs_..."); a file without one is
// written again at load, which brings them in.
bool file_has_stick_line;

// Rebuilds the whole store from the file. The reset comes first, so a file that can't be read
// leaves the default shared mapping, no pads and file_has_stick_line false, which makes
// orx_padmap_ensure write the file.
void orx_padmap_parse(const char* path) {
    orx_padmap_defaults(orx_padmap_global);
    for (OrxPadRecord& r : orx_pads) r = OrxPadRecord{};
    file_has_stick_line = false;
    IniFile file;
    if (!store_load(&file, path) || file.state != ini_file_read) return;
    // The lines in order under the file's syntax; a pad section records its pad at its
    // header, so that a section without entries counts too.
    std::string section;
    for (const std::string& raw : file.lines) {
        const IniLine l = ini_line_parse(raw, pad_database_syntax);
        if (l.kind == ini_line_section) {
            // The 95-character cut leaves ample room for "mapping." and a 39-character GUID, 47 in
            // all.
            section = store_lower(l.name.data(), l.name.size() < 95 ? l.name.size() : 95);
            const std::string guid = section_pad(section);
            // A pad new to the store copies the shared mapping as read so far, so [mapping]
            // entries further down the file don't reach it.
            if (!guid.empty()) orx_padmap_find_or_add(guid.c_str());
            continue;
        }
        if (l.kind != ini_line_entry) continue;
        const std::string_view key = l.name, value = l.value;
        if (key.substr(0, 3) == "ls_" || key.substr(0, 3) == "rs_") file_has_stick_line = true;
        const std::string guid = section_pad(section);
        if (section == "mapping") {
            orx_padmap_set_entry(orx_padmap_global, key, value);
        } else if (!guid.empty()) {
            OrxPadRecord* r = orx_padmap_find(guid.c_str());
            // The record is missing when the table was already full at the section's header; its
            // entries are then passed over.
            if (!r) continue;
            const std::string k = store_lower(key.data(), key.size() < 31 ? key.size() : 31);
            // strtol needs terminated text, which a string_view does not promise. Text that is no
            // number reads as 0.
            const std::string v(value);
            if (k == "deadzone")
                r->deadzone = clamp_deadzone(std::strtol(v.c_str(), nullptr, 10));
            else if (k == "name_custom")
                r->name_custom = std::strtol(v.c_str(), nullptr, 10) != 0;
            else if (k == "name") {
                // A name here only fills a gap, whereas the [gamepads] branch overwrites, so a
                // non-empty name in the pad list wins whichever section comes first.
                if (!r->name[0]) put(r->name, v);
            } else
                orx_padmap_set_entry(r->mapping, key, value);
        } else if (section == "gamepads") {
            // Lower-cased and cut just as section_pad does it, so that the list line and the pad's
            // section lead to the same record.
            const std::string g = store_lower(key.data(), key.size() < 39 ? key.size() : 39);
            if (OrxPadRecord* r = orx_padmap_find_or_add(g.c_str()))
                put(r->name, std::string(value));
        }
    }
}

// The launcher's own sections: the pad list and the mappings.
bool generated_section(std::string_view name) {
    // A bare "mapping." section is not counted, since section_pad finds no GUID in it.
    return ini_name_match(name, "gamepads", pad_database_syntax) ||
           ini_name_match(name, "mapping", pad_database_syntax) || !section_pad(name).empty();
}

// The value of the line a reader takes for `key` in the sections named `section` (the last
// one), as ini_file_set finds it; false when there is none.
bool live_value(const IniFile& file, std::string_view section, std::string_view key,
                std::string* value) {
    // The scan goes on after a match because the parser lets later mapping and deadzone lines
    // replace earlier ones, also across repeated sections.
    bool found = false, inside = false;
    for (const std::string& raw : file.lines) {
        const IniLine l = ini_line_parse(raw, pad_database_syntax);
        if (l.kind == ini_line_section)
            inside = ini_name_match(l.name, section, pad_database_syntax);
        if (inside && l.kind == ini_line_entry &&
            ini_name_match(l.name, key, pad_database_syntax)) {
            *value = std::string(l.value);
            found = true;
        }
    }
    return found;
}

// Sets the entry unless the line the reader takes for it already reads as the store holds
// it (`reads_as` the store's reading of a value), so that a line the user wrote another way
// ("cross = a, b" for the source "a") stays as written.
template <typename ReadsAs>
void keep_or_set(IniFile* file, const std::string& section, std::string_view key,
                 const std::string& line, ReadsAs reads_as) {
    // The comparison is on the meaning, not the text: a deadzone line of "010" or "10" stays while
    // the store holds 10. An entry that is absent is always set.
    std::string value;
    if (live_value(*file, section, key, &value) && reads_as(value)) return;
    ini_file_set(file, pad_database_syntax, section, key, line);
}

// Drops a forgotten pad: its sections and its line in the pad list.
void drop_pad(IniFile* file, const char* guid) {
    // A pad's section runs from its header to the next header, so comments and blank lines inside
    // it go too. The pad may have several sections; all of them are removed.
    std::vector<std::string>& lines = file->lines;
    bool in_pad = false, in_list = false;
    for (std::size_t i = 0; i < lines.size();) {
        const IniLine l = ini_line_parse(lines[i], pad_database_syntax);
        if (l.kind == ini_line_section) {
            in_pad = section_pad(l.name) == guid;
            in_list = ini_name_match(l.name, "gamepads", pad_database_syntax);
        }
        const bool listed = in_list && l.kind == ini_line_entry &&
                            ini_name_match(l.name, guid, pad_database_syntax);
        // After an erase the next line moves into position i, so the index advances only when the
        // line is kept.
        if (in_pad || listed)
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// The pad being forgotten by the write in progress, else null.
const char* forgetting;

// Merges the store into the file's present lines and saves them, without changing the store. The
// order matters: the default text is decided on first, a forgotten pad's lines are dropped next,
// and only then are the entries of the remaining records set.
bool orx_padmap_write(const char* path, char* error, std::size_t error_size) {
    IniFile file;
    store_load(&file, path);
    // Without a line of its own (comments, the runtime's [controller] section) the file
    // begins with the default text.
    bool kept = false, generated = false;
    for (const std::string& raw : file.lines) {
        const IniLine l = ini_line_parse(raw, pad_database_syntax);
        // Lines before the first header count as outside the generated sections, as the flag
        // starts false.
        if (l.kind == ini_line_section) generated = generated_section(l.name);
        // Only a non-blank line outside the generated sections counts. A file with just
        // "[mapping]" and its entries therefore still gets the default text, while a single
        // comment at the top prevents it.
        kept = kept || (l.kind != ini_line_blank && !generated);
    }
    if (!kept) {
        const std::vector<std::string> top = store_text_lines(default_text);
        file.lines.insert(file.lines.begin(), top.begin(), top.end());
    }
    if (forgetting) drop_pad(&file, forgetting);
    char line[128];
    for (const OrxPadRecord& r : orx_pads) {
        // A pad without a name gets no list line; its [mapping.<guid>] section alone records it at
        // the next parse.
        if (!r.in_use || !r.name[0]) continue;
        // The file's name is cut to the record's size before comparing, so a name longer than 63
        // characters matches its stored form and is not rewritten shortened.
        keep_or_set(&file, "gamepads", r.guid, std::string(r.guid) + " = " + r.name,
                    [&](const std::string& v) {
                        char name[sizeof r.name];
                        put(name, v);
                        return std::strcmp(name, r.name) == 0;
                    });
    }
    // Writes all 24 inputs of one section. An empty entry goes out as "none", which first_source
    // turns back into an empty string, so the comparison holds in both directions.
    const auto entries = [&](const std::string& section,
                             const char(&mapping)[orx_action_count][entry_size]) {
        for (int a = 0; a < orx_action_count; ++a) {
            // The precision of 47 is entry_size - 1; change both together.
            std::snprintf(line, sizeof line, "%-9s = %.47s", orx_actions[a],
                          mapping[a][0] ? mapping[a] : "none");
            keep_or_set(&file, section, orx_actions[a], line,
                        [&](const std::string& v) { return first_source(v) == mapping[a]; });
        }
    };
    entries("mapping", orx_padmap_global);
    for (const OrxPadRecord& r : orx_pads) {
        if (!r.in_use) continue;
        const std::string section = std::string("mapping.") + r.guid;
        // Names are padded to nine characters to line up the equals signs: "deadzone  = 10".
        std::snprintf(line, sizeof line, "%-9s = %d", "deadzone", clamp_deadzone(r.deadzone));
        keep_or_set(&file, section, "deadzone", line, [&](const std::string& v) {
            return clamp_deadzone(std::strtol(v.c_str(), nullptr, 10)) ==
                   clamp_deadzone(r.deadzone);
        });
        // Any non-zero flag is written as 1, and the comparison below likewise looks only at zero
        // or non-zero.
        std::snprintf(line, sizeof line, "%-9s = %d", "name_custom", r.name_custom ? 1 : 0);
        keep_or_set(&file, section, "name_custom", line, [&](const std::string& v) {
            return (std::strtol(v.c_str(), nullptr, 10) != 0) == (r.name_custom != 0);
        });
        entries(section, r.mapping);
    }
    return store_save(file, path, error, error_size);
}

// Applies `change` to the record of `guid` (found or added) and writes the file; when the
// write fails the store goes back to what the file still holds.
template <typename Change>
bool change_pad(const char* path, const char* guid, Change change, char* error,
                std::size_t error_size) {
    // Must come before the snapshot: it may replace the whole store with another file's contents.
    orx_padmap_ensure(path);
    if (!guid || !guid[0]) return false;
    // The snapshots are static, the pad table alone being about 20 KB (16 records of 1268 bytes).
    // The function is therefore not reentrant, and `change` must not call another edit.
    static char global_before[orx_action_count][entry_size];
    static OrxPadRecord pads_before[orx_pad_records];
    std::memcpy(global_before, orx_padmap_global, sizeof global_before);
    std::memcpy(pads_before, orx_pads, sizeof pads_before);
    // Done after the snapshot, so that a failed write also takes back a record that was added just
    // now.
    OrxPadRecord* r = orx_padmap_find_or_add(guid);
    if (!r) return false;   // the table is full
    // `change` can't refuse: even when it leaves the record alone, the pad stays recorded and the
    // file is written.
    change(*r);
    if (orx_padmap_write(loaded_path, error, error_size)) return true;
    std::memcpy(orx_padmap_global, global_before, sizeof global_before);
    std::memcpy(orx_pads, pads_before, sizeof pads_before);
    return false;
}

}   // namespace

void orx_padmap_ensure(const char* path) {
    const char* p = path ? path : "input.ini";
    // The paths are compared as text, and a match returns without touching the disk. Edits made to
    // the file from outside are seen only after orx_padmap_reload or a change of path.
    if (loaded && std::strcmp(p, loaded_path) == 0) return;
    std::snprintf(loaded_path, sizeof loaded_path, "%s", p);
    orx_padmap_parse(loaded_path);
    // The result is ignored on purpose of use: the parsed store serves queries whether or not the
    // file could be written.
    if (!file_has_stick_line) orx_padmap_write(loaded_path, nullptr, 0);
    loaded = 1;
}

void orx_padmap_reload(const char* path) {
    // Clearing the flag defeats the path check in orx_padmap_ensure, which forces a new parse.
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
        // n counts down over used slots only, as the test for a free slot comes first. With slots
        // 0 and 2 in use and n = 1, slot 0 lowers n to 0, slot 1 is skipped and slot 2 matches. A
        // negative n matches nothing.
        if (!r.in_use || n-- != 0) continue;
        copy_out(guid_out, guid_size, r.guid);
        char label[96];
        // An empty name or the generic "Gamepad" would not tell pads apart, so the label then ends
        // in the GUID's last eight characters after an ellipsis. The length check keeps the
        // pointer from going before the start of a shorter GUID.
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
    // A query uses the plain lookup, so asking about an unknown pad does not record it.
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
    // An unknown pad reports 10, the value a new record starts with.
    return r ? clamp_deadzone(r->deadzone) : 10;
}

void orx_padmap_entry_label(const char* path, const char* guid, int action, char* out,
                            std::size_t size) {
    if (!out || size < 1) return;
    orx_padmap_ensure(path);
    // Checked before the tables are indexed; the range is 0-23.
    if (action < 0 || action >= orx_action_count) {
        copy_out(out, size, "(unbound)");
        return;
    }
    const OrxPadRecord* r = orx_padmap_find(guid);
    // An empty entry counts as absent at each level, so an input cleared for this pad shows the
    // shared source, or the built-in one when that is empty too.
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
            // A name reported by the device never replaces one the user gave, unless that one is
            // empty. The generic "Gamepad" is not stored at all.
            if (name && name[0] && std::strcmp(name, "Gamepad") != 0 &&
                (!r.name_custom || !r.name[0]))
                put(r.name, name);
            // A negative value leaves the recorded deadzone as it is; 0 is a real setting.
            if (deadzone >= 0) r.deadzone = deadzone > 100 ? 100 : deadzone;
        },
        error, error_size);
}

bool orx_padmap_rename(const char* path, const char* guid, const char* name, char* error,
                       std::size_t error_size) {
    return change_pad(
        path, guid,
        [&](OrxPadRecord& r) {
            // Without a name the record keeps its old name and flag, though the pad is still
            // recorded and the file written.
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
            // The flag is set even when no name was passed, so it can be turned off while the name
            // stays.
            r.name_custom = custom != 0;
            // Unlike in orx_padmap_remember, a negative value here goes back to 10.
            r.deadzone = deadzone < 0 ? 10 : deadzone > 100 ? 100 : deadzone;
        },
        error, error_size);
}

bool orx_padmap_reset_mapping(const char* path, const char* guid, char* error,
                              std::size_t error_size) {
    // Goes back to the built-in defaults, not to the shared mapping a new pad takes over. Name and
    // deadzone stay.
    return change_pad(
        path, guid, [&](OrxPadRecord& r) { orx_padmap_defaults(r.mapping); }, error, error_size);
}

bool orx_padmap_bind(const char* path, const char* guid, int action, SettingsPadKind kind,
                     int index, int direction, char* error, std::size_t error_size) {
    // Refused before change_pad, so a bad action neither records the pad nor writes the file.
    if (action < 0 || action >= orx_action_count) return false;
    return change_pad(
        path, guid,
        [&](OrxPadRecord& r) {
            // Stays empty for any kind other than button or axis, which clears the input.
            char entry[entry_size] = "";
            if (kind == settings_pad_button) {
                // SDL returns null for a button it does not know, which leaves the entry empty.
                const char* b = SDL_GameControllerGetStringForButton(
                    static_cast<SDL_GameControllerButton>(index));
                std::snprintf(entry, sizeof entry, "%s", b ? b : "");
            } else if (kind == settings_pad_axis) {
                const char* a =
                    SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(index));
                // Builds the same form as default_mapping: SDL's left Y axis with direction -1
                // gives "lefty-". A direction of 0 counts as positive.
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
    // The copy serves twice: it restores the slot if the write fails, and it keeps the GUID text
    // alive once the slot is cleared.
    const OrxPadRecord before = *r;
    *r = OrxPadRecord{};
    // The slot is already empty here, so orx_padmap_write drops the pad's lines and has no record
    // from which to add them again. The pointer refers to a local copy and must be reset before
    // returning, or later writes would use it.
    forgetting = before.guid;
    const bool written = orx_padmap_write(loaded_path, error, error_size);
    forgetting = nullptr;
    if (written) return true;
    *r = before;
    return false;
}
