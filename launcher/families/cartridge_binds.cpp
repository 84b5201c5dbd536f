// The cartridge families' binding files: the 64-bit profile's "input.cfg" (a keyboard and
// a pad block shared by every player, two slots an input) and the 8-bit profile's
// "keybinds.ini" (two keyboard players, light-gun options, camera keys, fixed pad
// sections). Both are rewritten line by line: the user's lines and comments stay.
#include "cartridge_binds.h"

#include "launcher_bindings.h"

#include "ini_file.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- input.cfg -------------------------------------------------------------------------------

const char* const q64_inputs[q64_input_count] = {
    "A",         "B",          "Z",        "START",      "DPAD_UP",    "DPAD_DOWN",
    "DPAD_LEFT", "DPAD_RIGHT", "L",        "R",          "C_UP",       "C_DOWN",
    "C_LEFT",    "C_RIGHT",    "STICK_UP", "STICK_DOWN", "STICK_LEFT", "STICK_RIGHT"};
// 0 until q64_inputcfg_load has run; q64_ensure then loads once and the store serves all later
// calls, whatever path they name. Edits made to the file in the meantime are not seen, and the
// next write puts the store's bindings over them.
std::int32_t q64_inputcfg_loaded;

namespace {

constexpr InputCfgBinding unbound{inputcfg_none, -1};
// Indexed by device (0 keyboard, 1 pad), input in the order of q64_inputs, and slot.
InputCfgBinding q64_bindings[2][q64_input_count][2];

// The file's word of each InputCfgKind.
const char* const kind_words[8] = {nullptr, "key",    "button",   "axis+",
                                   "axis-", "joybtn", "joyaxis+", "joyaxis-"};

// Both tables follow the order of q64_inputs, so a change there must be made here as well. Index 2
// is Z: the pad table gives it axis_plus 4, which q64_binding_label shows as "LT". Only the given
// device is touched, which lets q64_inputcfg_reset_device restore one and keep the other.
void q64_defaults(int device) {
    constexpr InputCfgKind key = inputcfg_key, button = inputcfg_button;
    constexpr InputCfgKind axis_plus = inputcfg_axis_plus, axis_minus = inputcfg_axis_minus;
    static const InputCfgBinding keyboard[q64_input_count] = {
        {key, 27}, {key, 29}, {key, 225}, {key, 40}, {key, 82}, {key, 81},
        {key, 80}, {key, 79}, {key, 20},  {key, 8},  {key, 12}, {key, 14},
        {key, 13}, {key, 15}, {key, 26},  {key, 22}, {key, 4},  {key, 7}};
    static const InputCfgBinding pad[q64_input_count] = {
        {button, 0},     {button, 1},     {axis_plus, 4},  {button, 6},    {button, 11},
        {button, 12},    {button, 13},    {button, 14},    {button, 9},    {button, 10},
        {axis_minus, 3}, {axis_plus, 3},  {axis_minus, 2}, {axis_plus, 2}, {axis_minus, 1},
        {axis_plus, 1},  {axis_minus, 0}, {axis_plus, 0}};
    // Slot 1 is emptied for every input first; the few second bindings are set after the loop, or
    // it would wipe them.
    for (int i = 0; i < q64_input_count; ++i) {
        q64_bindings[device][i][0] = device == 0 ? keyboard[i] : pad[i];
        q64_bindings[device][i][1] = unbound;
    }
    if (device == 0) {
        q64_bindings[0][2][1] = {key, 44};   // Z: Space too
        q64_bindings[0][3][1] = {key, 88};   // START: Keypad Enter too
    } else {
        q64_bindings[1][2][1] = {axis_plus, 5};   // Z: the right trigger too
    }
}

const char* q64_path(const char* path) {
    return path && path[0] ? path : "input.cfg";
}

// Getters and setters call this before they look at the store. q64_inputcfg_load does not call it
// back, so there is no recursion.
void q64_ensure(const char* path) {
    if (!q64_inputcfg_loaded) q64_inputcfg_load(path);
}

bool q64_in_range(int device, int input, int slot) {
    return device >= 0 && device < 2 && input >= 0 && input < q64_input_count && slot >= 0 &&
           slot < 2;
}

// A whole decimal number (an optional '-', then digits, nothing after).
bool parse_number(const std::string& text, int* out) {
    // Needed before text.back() below, which an empty string does not allow.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    // errno catches a number too large for long; the INT32 limits catch one that fits a 64-bit
    // long but not the int, such as 99999999999. `*end` refuses text after the digits, such as
    // "12a".
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end != '\0' || !std::isdigit(static_cast<unsigned char>(text.back())) ||
        v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = static_cast<int>(v);
    return true;
}

// One line of input.cfg as the reader takes it: "<dev>.<input>.<slot>" with the device "kb"
// or "pad", an input name and the slot 0 or 1 (all exact), and "none" or a kind word, ':'
// and a number. False for a line the reader passes over.
bool cfg_entry(std::string_view key, std::string_view value, int* device, int* input, int* slot,
               InputCfgBinding* b) {
    // The name is what lies between the first and the last dot. In "kb.DPAD_UP.1" these are at 2
    // and 10, so the name is the 10 - 2 - 1 = 7 characters from 3, and "1" is the slot. A key with
    // fewer than two dots is no entry.
    const std::size_t first = key.find('.'), last = key.rfind('.');
    if (first == std::string_view::npos || first == last) return false;
    const std::string_view dev = key.substr(0, first);
    const std::string_view name = key.substr(first + 1, last - first - 1);
    *device = dev == "kb" ? 0 : dev == "pad" ? 1 : -1;
    *input = -1;
    for (int i = 0; i < q64_input_count; ++i)
        if (name == q64_inputs[i]) *input = i;
    if (*device < 0 || *input < 0 || !parse_number(std::string(key.substr(last + 1)), slot) ||
        (*slot != 0 && *slot != 1))
        return false;
    *b = unbound;
    // "none" counts as an entry: it gives the slot an unbound value, while a field that cannot be
    // read returns false and leaves what an earlier line gave. On false the outputs may be partly
    // set, and the caller must not use them.
    if (value == "none") return true;
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view word = value.substr(0, colon);
    InputCfgKind kind = inputcfg_none;
    int number = 0;
    // Starts at inputcfg_key because kind_words[0] is null and cannot be compared. For "axis+:4"
    // the word is "axis+", found at index 3, and the number is 4.
    for (int k = inputcfg_key; k <= inputcfg_joy_axis_minus; ++k)
        if (word == kind_words[k]) kind = static_cast<InputCfgKind>(k);
    if (kind == inputcfg_none || !parse_number(std::string(value.substr(colon + 1)), &number))
        return false;
    *b = {kind, number};
    return true;
}

constexpr std::size_t no_line = static_cast<std::size_t>(-1);

// What the lines of input.cfg give each slot, as the reader applies them in order: a slot-0
// line sets slot 0 and unbinds slot 1, a later slot-1 line binds slot 1 again.
struct CfgLines {
    // Meaningful only where `line` is not no_line: cfg_scan does not fill the others.
    InputCfgBinding read[2][q64_input_count][2];
    // The line (from 0) each slot is read from, no_line for none; for slot 1 only a line after
    // the slot-0 line counts.
    std::size_t line[2][q64_input_count][2];
    // Counts a slot-1 line even if a later slot-0 line cancels it, for cfg_place needs to know
    // where the input's first slot-1 line stands.
    std::size_t first_slot1[2][q64_input_count];   // the first slot-1 line of the input
};

void cfg_scan(const IniFile& file, CfgLines* out) {
    std::fill(&out->line[0][0][0], &out->line[0][0][0] + 2 * q64_input_count * 2, no_line);
    std::fill(&out->first_slot1[0][0], &out->first_slot1[0][0] + 2 * q64_input_count, no_line);
    // The callback captures nothing and gets the scan through the context pointer.
    ini_file_each_numbered(
        file, input_cfg_syntax,
        [](void* context, std::size_t line, std::string_view, std::string_view key,
           std::string_view value) {
            auto* scan = static_cast<CfgLines*>(context);
            int d = 0, i = 0, s = 0;
            InputCfgBinding b = unbound;
            if (!cfg_entry(key, value, &d, &i, &s, &b)) return;
            scan->read[d][i][s] = b;
            // The reported line numbers start at 1, the indices into file.lines at 0.
            scan->line[d][i][s] = line - 1;
            if (s == 0) scan->line[d][i][1] = no_line;
            if (s == 1 && scan->first_slot1[d][i] == no_line) scan->first_slot1[d][i] = line - 1;
        },
        out);
}

// The line the writer writes for a slot, without its line feed.
std::string cfg_line(int d, int i, int s) {
    // A kind outside the known range is written as "none", which also keeps it from indexing past
    // kind_words. A pad Z bound to axis_plus 4 gives "pad.Z.0=axis+:4".
    const InputCfgBinding& b = q64_bindings[d][i][s];
    char field[48], line[96];
    if (b.kind >= inputcfg_key && b.kind <= inputcfg_joy_axis_minus)
        std::snprintf(field, sizeof field, "%s:%d", kind_words[b.kind], b.value);
    else
        std::snprintf(field, sizeof field, "none");
    std::snprintf(line, sizeof line, "%s.%s.%d=%s", d == 0 ? "kb" : "pad", q64_inputs[i], s, field);
    return line;
}

// Whether the file's lines hold the store's slot: an unbound slot (inputcfg_none) has no
// line that binds it; any other has its line, read as the store's line reads.
bool cfg_holds(const CfgLines& scan, int d, int i, int s) {
    // Compares meaning, not text: a line with other spacing or a comment still holds its slot and
    // is left untouched. For an unbound slot the value is ignored.
    const InputCfgBinding& want = q64_bindings[d][i][s];
    const std::size_t line = scan.line[d][i][s];
    if (want.kind == inputcfg_none)
        return line == no_line || scan.read[d][i][s].kind == inputcfg_none;
    if (line == no_line) return false;
    const InputCfgBinding got = scan.read[d][i][s];
    // An unknown kind is written as "none", so a line read as none counts as holding it; otherwise
    // the same line would be rewritten on every save.
    const bool known = want.kind >= inputcfg_key && want.kind <= inputcfg_joy_axis_minus;
    return known ? got.kind == want.kind && got.value == want.value : got.kind == inputcfg_none;
}

// The slot's line: in place of the line it is read from (keeping the comment after its
// value), else at `at`.
void cfg_put(IniFile* file, const CfgLines& scan, int d, int i, int s, std::size_t at) {
    // Replacing keeps the line count, inserting moves every later line down by one. Either way the
    // scan no longer describes the file, so cfg_place scans again before it uses another index.
    const std::size_t line = scan.line[d][i][s];
    std::string text = cfg_line(d, i, s);
    if (line != no_line) {
        text += ini_line_parse(file->lines[line], input_cfg_syntax).comment;
        file->lines[line] = std::move(text);
    } else {
        file->lines.insert(file->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
    }
}

// Brings the lines of one input to what the store holds, changing no line that holds it
// already: a slot set to unbound loses the lines that bind it, a slot-0 line that is new goes
// before the input's slot-1 lines, a slot-1 line that is new directly after the slot-0 line.
void cfg_place(IniFile* file, int d, int i) {
    CfgLines scan;
    cfg_scan(*file, &scan);
    // Inputs that already agree are left here, so saving one changed binding does not disturb the
    // rest of the file.
    if (cfg_holds(scan, d, i, 0) && cfg_holds(scan, d, i, 1)) return;
    // Removing the line that counts can bring an earlier one for the same slot back into force, so
    // the file is scanned again after each removal: with slot-0 lines at 2 and 7, 7 goes first,
    // then 2, and the loop ends when none counts.
    const auto erase = [&](int s) {
        for (; scan.line[d][i][s] != no_line; cfg_scan(*file, &scan))
            file->lines.erase(file->lines.begin() +
                              static_cast<std::ptrdiff_t>(scan.line[d][i][s]));
    };
    // Slot 0 is settled first, because a slot-0 line unbinds slot 1 for the reader and so decides
    // which slot-1 lines count. If the only line is a slot-1 line at 3, a new slot-0 line goes in
    // at 3 and pushes it to 4, where it still takes effect; appended at the end it would cancel
    // it.
    if (!cfg_holds(scan, d, i, 0)) {
        if (q64_bindings[d][i][0].kind == inputcfg_none)
            erase(0);
        else
            cfg_put(file, scan, d, i, 0,
                    scan.first_slot1[d][i] != no_line ? scan.first_slot1[d][i]
                                                      : file->lines.size());
        cfg_scan(*file, &scan);
    }
    // Tested again on the new scan, as the change to slot 0 may have altered what slot 1 reads.
    if (cfg_holds(scan, d, i, 1)) return;
    if (q64_bindings[d][i][1].kind == inputcfg_none)
        erase(1);
    else
        cfg_put(file, scan, d, i, 1,
                scan.line[d][i][0] != no_line ? scan.line[d][i][0] + 1 : file->lines.size());
}

}   // namespace

// Defaults come first, so an absent or unreadable file, and any input the file does not mention,
// ends up with them. This fills the store but leaves the loaded flag to q64_inputcfg_load.
void q64_inputcfg_parse(const char* path) {
    q64_defaults(0);
    q64_defaults(1);
    IniFile file;
    if (!store_load(&file, q64_path(path)) || file.state != ini_file_read) return;
    CfgLines scan;
    cfg_scan(file, &scan);
    for (int d = 0; d < 2; ++d)
        for (int i = 0; i < q64_input_count; ++i) {
            for (int s = 0; s < 2; ++s)
                if (scan.line[d][i][s] != no_line) q64_bindings[d][i][s] = scan.read[d][i][s];
            // A slot-0 line decides the whole input, so the default second binding must go too: a
            // file with only "kb.Z.0=key:29" leaves Z without Space.
            if (scan.line[d][i][0] != no_line && scan.line[d][i][1] == no_line)
                q64_bindings[d][i][1] = unbound;
        }
}

// Writes the whole store, both devices, into the file as it is now: it is read afresh so that
// lines and comments added since the load survive. The store must be loaded before; the setters
// see to that through q64_ensure.
bool q64_inputcfg_write(const char* path, char* error, std::size_t error_size) {
    IniFile file;
    store_load(&file, q64_path(path));
    // Only a new or empty file gets this heading. Its entries are then appended in the order of
    // the loops below, keyboard before pad.
    if (file.state == ini_file_absent || file.lines.empty())
        file.lines = {"# Trebbaport input bindings - managed by the launcher's",
                      "# per-controller rebinding menu. Format: <dev>.<input>.<idx>=<field>",
                      "#   dev:   kb (keyboard) | pad (controller, shared by all gamepads)",
                      "#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none"};
    for (int d = 0; d < 2; ++d)
        for (int i = 0; i < q64_input_count; ++i) cfg_place(&file, d, i);
    return store_save(file, q64_path(path), error, error_size);
}

// The flag is set whether or not a file was found, so a missing file is not looked for again on
// every call.
void q64_inputcfg_load(const char* path) {
    q64_inputcfg_parse(path);
    q64_inputcfg_loaded = 1;
}

// A device, input or slot out of range reads as unbound. Either output may be null.
void q64_inputcfg_get(const char* path, int device, int input, int slot, InputCfgKind* kind,
                      int* value) {
    q64_ensure(path);
    const InputCfgBinding b =
        q64_in_range(device, input, slot) ? q64_bindings[device][input][slot] : unbound;
    if (kind) *kind = b.kind;
    if (value) *value = b.value;
}

bool q64_inputcfg_set(const char* path, int device, int input, int slot, InputCfgKind kind,
                      int value, char* error, std::size_t error_size) {
    q64_ensure(path);
    if (!q64_in_range(device, input, slot)) return false;
    // The store is changed before the write because q64_inputcfg_write takes its values from
    // there. If the write fails the old binding returns, so the launcher does not go on showing
    // one that was not saved.
    InputCfgBinding& cell = q64_bindings[device][input][slot];
    const InputCfgBinding before = cell;
    cell = {kind, value};
    if (q64_inputcfg_write(path, error, error_size)) return true;
    cell = before;
    return false;
}

bool q64_inputcfg_reset_device(const char* path, int device, char* error, std::size_t error_size) {
    q64_ensure(path);
    if (device < 0 || device > 1) return false;
    // Holds both slots of every input of one device, the same size as q64_bindings[device], so a
    // failed write can put the whole device back.
    InputCfgBinding before[q64_input_count][2];
    std::memcpy(before, q64_bindings[device], sizeof before);
    q64_defaults(device);
    if (q64_inputcfg_write(path, error, error_size)) return true;
    std::memcpy(q64_bindings[device], before, sizeof before);
    return false;
}

// Names are in the index order of SDL's game controller buttons and axes: button 9 is "LB",
// axis_minus 3 is "R-Stick Up". Indices outside the tables get a general word or the number. The
// text is built in a local buffer and cut to `size` at the end.
void q64_binding_label(InputCfgKind kind, int value, char* out, std::size_t size) {
    if (!out || size == 0) return;
    static const char* const buttons[15] = {
        "A",  "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "L3",
        "R3", "LB", "RB", "D-Pad Up", "D-Pad Down", "D-Pad Left", "D-Pad Right"};
    static const char* const plus[6] = {"L-Stick Right", "L-Stick Down", "R-Stick Right",
                                        "R-Stick Down",  "LT",           "RT"};
    static const char* const minus[6] = {"L-Stick Left", "L-Stick Up", "R-Stick Left",
                                         "R-Stick Up",   "LT",         "RT"};
    char text[64];
    // Guards both axis tables, which have six entries each.
    const bool six = value >= 0 && value < 6;
    switch (kind) {
    case inputcfg_key:
        // Only codes inside SDL's scancode range are given to key_display_name; 0 and the rest are
        // shown by number.
        if (value > 0 && value < SDL_NUM_SCANCODES)
            std::snprintf(text, sizeof text, "%s", key_display_name(value));
        else
            std::snprintf(text, sizeof text, "Key %d", value);
        break;
    case inputcfg_button:
        std::snprintf(text, sizeof text, "%s",
                      value >= 0 && value < 15 ? buttons[value] : "Button");
        break;
    case inputcfg_axis_plus:
        std::snprintf(text, sizeof text, "%s", six ? plus[value] : "Axis+");
        break;
    case inputcfg_axis_minus:
        std::snprintf(text, sizeof text, "%s", six ? minus[value] : "Axis-");
        break;
    case inputcfg_joy_button: std::snprintf(text, sizeof text, "Btn %d", value); break;
    case inputcfg_joy_axis_plus: std::snprintf(text, sizeof text, "Axis %d+", value); break;
    case inputcfg_joy_axis_minus: std::snprintf(text, sizeof text, "Axis %d-", value); break;
    default: std::snprintf(text, sizeof text, "\xE2\x80\x94"); break;
    }
    std::snprintf(out, size, "%s", text);
}

// ---- The 8-bit key file ----------------------------------------------------------------------

const char* const kvs_actions[kvs_action_count] = {"up", "down", "left",  "right",
                                                   "a",  "b",    "start", "select"};
const char* const kvs_camera_actions[kvs_camera_count] = {
    "look_up", "look_down", "look_left",      "look_right",    "roll_left", "roll_right",
    "zoom_in", "zoom_out",  "sprite_smaller", "sprite_larger", "reset",     "toggle"};
// Works as q64_inputcfg_loaded does: the first call that needs the store loads it, and the flag
// does not record for which path.
std::int32_t kvs_keybinds_loaded;

namespace {

// Indexed by player and by action in the order of kvs_actions; the values are key codes, turned
// into names only when written.
std::int32_t kvs_keys[2][kvs_action_count];
std::int32_t kvs_camera_keys[kvs_camera_count];
std::int32_t kvs_camera_read[kvs_camera_count];   // 1: the file held the camera key's line
std::int32_t kvs_flicker_flags[2];                // mouse, crosshair

// In the order of kvs_actions, not the order the file lists them: player 1's "a" is entry 4, code
// 29.
constexpr std::int32_t kvs_default_keys[2][kvs_action_count] = {{82, 81, 80, 79, 29, 27, 40, 49},
                                                                {26, 22, 4, 7, 14, 15, 49, 229}};
constexpr std::int32_t kvs_default_camera[kvs_camera_count] = {96, 90, 92, 94, 95, 97,
                                                               87, 86, 89, 91, 93, 98};

void kvs_ensure(const char* path) {
    if (!kvs_keybinds_loaded) kvs_keybinds_load(path);
}

// Sets one entry of the file ("name = value" in [section]) on the line the reader takes for
// it and writes the file at once.
bool kvs_set(const char* path, const char* section, const char* name, const char* value,
             char* error, std::size_t error_size) {
    // Unlike kvs_keybinds_write this changes a single entry, so the setters use it and the user's
    // other lines stay as they are.
    return store_set_entry(path, key_file_syntax, section, name, value, key_file_same_name, error,
                           error_size);
}

bool kvs_entry(const char* path, const char* section, const char* name, int code, char* error,
               std::size_t error_size) {
    return kvs_set(path, section, name, store_key_name(code, false), error, error_size);
}

bool kvs_player_entry(const char* path, int player, int action, char* error,
                      std::size_t error_size) {
    // Players count from 0 in the store and from 1 in the file, so player 0 is written to
    // [player1]. The callers have checked player and action.
    char section[16];
    std::snprintf(section, sizeof section, "player%d", player + 1);
    return kvs_entry(path, section, kvs_actions[action], kvs_keys[player][action], error,
                     error_size);
}

}   // namespace

// Changes only what the file names; everything else keeps the value it had, which is why
// kvs_keybinds_load sets the defaults before.
void kvs_keybinds_parse(const char* path) {
    IniFile file;
    if (!store_load(&file, path) || file.state != ini_file_read) return;
    ini_file_each(
        file, key_file_syntax,
        [](void*, std::string_view section, std::string_view key, std::string_view value) {
            const std::string text(value);
            if (section == "flicker") {
                const std::string v = store_lower(text.c_str(), 15);
                // Only these three words, in any case, switch an option on; every other value, an
                // empty one too, switches it off.
                const std::int32_t on = v == "true" || v == "1" || v == "yes";
                if (key_file_same_name(key, "mouse")) kvs_flicker_flags[0] = on;
                if (key_file_same_name(key, "crosshair")) kvs_flicker_flags[1] = on;
            } else if (section == "camera") {
                for (int i = 0; i < kvs_camera_count; ++i) {
                    if (!key_file_same_name(key, kvs_camera_actions[i])) continue;
                    kvs_camera_keys[i] = key_from_name(text.c_str());
                    // Marks that the line exists, whatever its value gave, so kvs_keybinds_load
                    // does not write over a line the user has.
                    kvs_camera_read[i] = 1;
                }
            } else if (section == "player1" || section == "player2") {
                const int p = section == "player1" ? 0 : 1;
                for (int a = 0; a < kvs_action_count; ++a)
                    if (key_file_same_name(key, kvs_actions[a]))
                        kvs_keys[p][a] = key_from_name(text.c_str());
            }
        },
        nullptr);
}

// Builds the complete file from the store and fixed text and keeps nothing of an existing one.
// Here it is called only when the file is absent; changes to an existing file go through kvs_set.
bool kvs_keybinds_write(const char* path, char* error, std::size_t error_size) {
    std::string text = "# KVS Controller Keybinds\n"
                       "# Edit key names to customize. Use SDL key names.\n"
                       "# Common keys: Z, X, Tab, Return, Up, Down, Left, Right\n"
                       "# A, B, C, ..., W, S, D, K, L, Space, Left Shift, Right Shift\n\n";
    char line[160];
    // Indices into kvs_actions in the order the lines are written: a, b, select, start, up, down,
    // left, right. The order in the file does not matter to the parser, which goes by name.
    static const int file_order[kvs_action_count] = {4, 5, 7, 6, 0, 1, 2, 3};
    for (int p = 0; p < 2; ++p) {
        std::snprintf(line, sizeof line, "[player%d]\n", p + 1);
        text += line;
        for (int a : file_order) {
            std::snprintf(line, sizeof line, "%s = %s\n", kvs_actions[a],
                          store_key_name(kvs_keys[p][a], false));
            text += line;
        }
        text += "\n";
    }
    text += "[flicker]\n"
            "# Mouse as the Flicker light gun (default on for Flicker games):\n"
            "# left click = trigger, mouse position = aim.  Set false to disable.\n";
    text += std::string("mouse = ") + (kvs_flicker_flags[0] ? "true" : "false") + "\n";
    text += "# Show a crosshair at the aim point (and hide the OS cursor).\n";
    text += std::string("crosshair = ") + (kvs_flicker_flags[1] ? "true" : "false") + "\n\n";
    text += "[camera]\n"
            "# Optional Dravik/3D camera keys. Gamepad look defaults to the right stick.\n";
    for (int i = 0; i < kvs_camera_count; ++i) {
        std::snprintf(line, sizeof line, "%s = %s\n", kvs_camera_actions[i],
                      store_key_name(kvs_camera_keys[i], false));
        text += line;
    }
    text += "\n"
            "# Gamepad bindings (SDL game-controller button names).\n"
            "# Values may list multiple buttons separated by commas, e.g. \"a, b\".\n"
            "# Valid names: a b x y back start guide leftshoulder rightshoulder\n"
            "#   leftstick rightstick dpup dpdown dpleft dpright (use \"none\" to unbind).\n"
            "# deadzone: left-stick threshold 0-32767.  analog: stick also moves the d-pad.\n"
            "# Names are positional (a=bottom, b=right, x=left, y=top on an Xbox pad).\n\n";
    // The pad sections are the same fixed text for both players. kvs_keybinds_parse passes over
    // them, so nothing in this store follows from them.
    for (int p = 1; p <= 2; ++p) {
        std::snprintf(line, sizeof line, "[gamepad%d]\n", p);
        text += line;
        text += "a = a,b\nb = x,y\nselect = back\nstart = start\nup = dpup\ndown = dpdown\n"
                "left = dpleft\nright = dpright\ndeadzone = 16000\nanalog = true\n\n";
    }
    return store_write_text(path, text, error, error_size);
}

void kvs_keybinds_load(const char* path) {
    // Everything is reset before the file is looked at, so a reload does not carry over values of
    // an earlier one. The camera marks must be cleared too, or a line missing from the file now
    // read would be taken for present.
    kvs_flicker_flags[0] = kvs_flicker_flags[1] = 1;
    std::memcpy(kvs_keys, kvs_default_keys, sizeof kvs_keys);
    std::memcpy(kvs_camera_keys, kvs_default_camera, sizeof kvs_camera_keys);
    std::memset(kvs_camera_read, 0, sizeof kvs_camera_read);
    // A file that exists but cannot be read whole is left alone (the defaults serve).
    const IniFileState state = store_file_state(path);
    if (state == ini_file_read) {
        kvs_keybinds_parse(path);
        // An older file gains the camera lines it lacks.
        for (int i = 0; i < kvs_camera_count; ++i)
            if (!kvs_camera_read[i])
                kvs_entry(path, "camera", kvs_camera_actions[i], kvs_camera_keys[i], nullptr, 0);
    } else if (state == ini_file_absent) {
        // At this point the store holds just the defaults, so these are what a new file contains.
        kvs_keybinds_write(path);
    }
    // Set in all three cases, even after a failed write, so the file is not tried again on each
    // call. The steps above use only functions that do not call kvs_ensure, which would otherwise
    // start the load again.
    kvs_keybinds_loaded = 1;
}

// Returns 0 for a player or action out of range.
int kvs_keybinds_get(const char* path, int player, int action) {
    kvs_ensure(path);
    if (player < 0 || player > 1 || action < 0 || action >= kvs_action_count) return 0;
    return kvs_keys[player][action];
}

bool kvs_keybinds_set_key(const char* path, int player, int action, int code, char* error,
                          std::size_t error_size) {
    kvs_ensure(path);
    if (player < 0 || player > 1 || action < 0 || action >= kvs_action_count) return false;
    const std::int32_t before = kvs_keys[player][action];
    kvs_keys[player][action] = code;
    // kvs_player_entry reads the code back from the store, so the store must be set first; on
    // failure the earlier code is restored.
    if (kvs_player_entry(path, player, action, error, error_size)) return true;
    kvs_keys[player][action] = before;
    return false;
}

bool kvs_keybinds_reset_player(const char* path, int player, char* error, std::size_t error_size) {
    kvs_ensure(path);
    if (player < 0 || player > 1) return false;
    bool ok = true;
    // Each key is a write of its own and is undone on its own: if one fails, it keeps its old
    // code, the others still get their defaults, and the result is false.
    for (int a = 0; a < kvs_action_count; ++a) {
        const std::int32_t before = kvs_keys[player][a];
        kvs_keys[player][a] = kvs_default_keys[player][a];
        if (kvs_player_entry(path, player, a, error, error_size)) continue;
        kvs_keys[player][a] = before;
        ok = false;
    }
    return ok;
}

int kvs_camera_key(const char* path, int index) {
    kvs_ensure(path);
    return index >= 0 && index < kvs_camera_count ? kvs_camera_keys[index] : 0;
}

bool kvs_camera_key_store(const char* path, int index, int code, char* error,
                          std::size_t error_size) {
    kvs_ensure(path);
    if (index < 0 || index >= kvs_camera_count) return false;
    const std::int32_t before = kvs_camera_keys[index];
    kvs_camera_keys[index] = code;
    // Here the code is passed directly; the store is set before and rolled back on failure all the
    // same, so that kvs_camera_key agrees with what was saved.
    if (kvs_entry(path, "camera", kvs_camera_actions[index], code, error, error_size)) return true;
    kvs_camera_keys[index] = before;
    return false;
}

// Works key by key like kvs_keybinds_reset_player, so a false result can mean that some of the
// keys were reset.
bool kvs_camera_keys_default(const char* path, char* error, std::size_t error_size) {
    kvs_ensure(path);
    bool ok = true;
    for (int i = 0; i < kvs_camera_count; ++i) {
        const std::int32_t before = kvs_camera_keys[i];
        kvs_camera_keys[i] = kvs_default_camera[i];
        if (kvs_entry(path, "camera", kvs_camera_actions[i], kvs_camera_keys[i], error, error_size))
            continue;
        kvs_camera_keys[i] = before;
        ok = false;
    }
    return ok;
}

// Gives 0 or 1 for each option; a null pointer skips that one.
void kvs_flicker_options(const char* path, int* mouse, int* crosshair) {
    kvs_ensure(path);
    if (mouse) *mouse = kvs_flicker_flags[0];
    if (crosshair) *crosshair = kvs_flicker_flags[1];
}

bool kvs_flicker_options_save(const char* path, int mouse, int crosshair, char* error,
                              std::size_t error_size) {
    kvs_flicker_flags[0] = mouse != 0;
    kvs_flicker_flags[1] = crosshair != 0;
    // Both entries are attempted before the results are joined, so a failed mouse line does not
    // keep the crosshair line from being written.
    const bool a = kvs_set(path, "flicker", "mouse", mouse ? "true" : "false", error, error_size);
    const bool b =
        kvs_set(path, "flicker", "crosshair", crosshair ? "true" : "false", error, error_size);
    return a && b;
}
