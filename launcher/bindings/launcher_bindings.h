// launcher_bindings.h — binding stores, binding operations and hotkeys (internal).
//
// Binding operations: bindings_load, binding_names_refresh(_all), binding_reset_player,
//   binding_set_key and binding_set_pad pick the store by the profile id and refresh the
//   model's display names. The Corvane store is the live one in this program; the other
//   families' stores below serve their profiles the same way.
// Corvane store: two players' 12 keys and 12 pad bindings, kept in the input.p1 and
//   input.p2 sections of the host's settings.ini. A change rewrites only the store's own
//   24 lines of that one section (every other line passes through) through the atomic
//   writer; a write that fails leaves the file and the store as they were and is reported.
// Hotkeys: the 14 hotkey texts of the KeyMap section of config.ini, written through the
//   line-preserving INI writer ini_set (same atomic writer, same reporting).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ini_file.h"
#include "launcher_family.h"

struct LauncherModel;

// ---- Binding operations ------------------------------------------------------------------

extern const char* launcher_bindings_path;
extern const char* launcher_hotkeys_path;

// The file a family's binding store works on: the host's bindings file, else the store's
// default name.
const char* bindings_store_path(const char* default_name);
// Shows a failed store write (its message names the file) on the page; empty: nothing.
void bindings_report(LauncherModel* m, const char* error);

// A binding store of one key for each player and action, in one file: its default name,
// its players and actions, and its operations on that file (players from 0).
struct KeyStore {
    const char* file;
    int players;
    int actions;
    void (*load)(const char* path);
    int (*key)(const char* path, int player, int action);
    bool (*reset)(const char* path, int player, char* error, std::size_t size);
    bool (*set_key)(const char* path, int player, int action, int code, char* error,
                    std::size_t size);
};
// The LauncherFamily slots of such a store, with the KeyStore as the record's context. A
// player or action beyond the store's gives -1; a key written shows its name at once.
void key_store_load(void* store, LauncherModel* m);
void key_store_names(void* store, LauncherModel* m, int player);
int key_store_reset(void* store, LauncherModel* m, int player, char* error, std::size_t size);
int key_store_set_key(void* store, LauncherModel* m, int player, int action, int code, char* error,
                      std::size_t size);
// A family record with a binding store's four slots (called with `context`) and every
// other slot absent (null); a family with more sets its other slots on it.
constexpr LauncherFamily binding_store_family(const char* id, void* context,
                                              decltype(LauncherFamily::bindings_load) load,
                                              decltype(LauncherFamily::binding_names_refresh) names,
                                              decltype(LauncherFamily::binding_reset_player) reset,
                                              decltype(LauncherFamily::binding_set_key) set_key) {
    LauncherFamily family{};
    family.id = id;
    family.context = context;
    family.bindings_load = load;
    family.binding_names_refresh = names;
    family.binding_reset_player = reset;
    family.binding_set_key = set_key;
    return family;
}
// The record of a KeyStore's family.
constexpr LauncherFamily key_store_family(const char* id, KeyStore* store) {
    return binding_store_family(id, store, key_store_load, key_store_names, key_store_reset,
                                key_store_set_key);
}

// (bindings_load, binding_set_key, binding_set_pad and hotkey_set are declared in
// launcher_internal.h, where the UI loop reaches them.)
void binding_names_refresh(LauncherModel* m, int player);
void binding_names_refresh_all(LauncherModel* m);
// Players from 1. False when a file write failed (the model's binding_status says why).
bool binding_reset_player(LauncherModel* m, int player);
const char* key_display_name(int code);
void pad_binding_label(int kind, int index, int direction, char* out, std::size_t size);
bool profile_is_handheld(const LauncherModel* m);
const char* input_ini_path();

// ---- Corvane store -----------------------------------------------------------------------

inline constexpr int corvane_bind_action_count = 12;
extern const char* const corvane_bind_actions[corvane_bind_action_count];
extern std::int32_t corvane_binds_loaded;

int corvane_action_index(const char* name);
void corvane_binds_load(const char* path);
int corvane_binds_key(const char* path, int player, int action);
void corvane_binds_pad(const char* path, int player, int action, int* kind, int* index,
                       int* direction);
// Each rewrites the player's section at once; false (store unchanged, message in `error`)
// when the file could not be written or the arguments are out of range.
bool corvane_binds_reset_player(const char* path, int player, char* error = nullptr,
                                std::size_t error_size = 0);
bool corvane_binds_set_key(const char* path, int player, int action, int scancode,
                           char* error = nullptr, std::size_t error_size = 0);
bool corvane_binds_set_pad(const char* path, int player, int action, int kind, int index,
                           int direction, char* error = nullptr, std::size_t error_size = 0);

// ---- Hotkeys and INI files -----------------------------------------------------------------

inline constexpr int hotkey_count = 14;
extern const char* const hotkey_file_names[hotkey_count];
extern const char* const hotkey_defaults[hotkey_count];

void hotkeys_load(LauncherModel* m);
// Whole file, NUL-terminated, malloc'ed (caller frees); null and *length 0 when unreadable.
char* file_read_text(const char* path, std::size_t* length);
bool ini_name_equal(const char* text, std::size_t length, const char* name);
// Sets "key = value" in [section] and writes the file at once; false with a message in
// `error` when the write failed (the file is then unchanged).
bool ini_set(const char* path, const char* section, const char* key, const char* value,
             char* error = nullptr, std::size_t error_size = 0);

// ---- Helpers of the stores -------------------------------------------------------------------

// The text without leading blanks and tabs and without trailing blanks, tabs, CRs and LFs:
// the shared INI reader's trim, which the Corvane store's reader applies to every key and
// value.
inline std::string_view str_trim(std::string_view text) {
    return ini_trim(text);
}
// The text without leading and trailing white space of any kind (the C library's isspace).
std::string_view str_trim_space(std::string_view text);

// The file as lines (ini_file_load): split at LF, a CR before the LF dropped, text after the
// last LF one more line. No lines (and *found false) when the file is missing or cannot be
// read whole (then the reason is on stderr).
std::vector<std::string> store_read_lines(const char* path, bool* found = nullptr);
// Whether the file is there to read: ini_file_read (read whole), ini_file_absent, or
// ini_file_unreadable (it exists but cannot be read whole; the reason is on stderr).
IniFileState store_file_state(const char* path);
// Writes the whole file through the atomic writer; false with a message naming the file
// in `error` (and on stderr) when it failed, the file then unchanged. A file that exists
// but cannot be read whole (not a regular file, a read error) is refused the same way, so
// that a store never replaces a file it could not read.
bool store_write_text(const char* path, const std::string& text, char* error = nullptr,
                      std::size_t error_size = 0);
// At most `max` bytes, lower-cased with the C library's rules.
std::string store_lower(const char* text, std::size_t max);
// SDL's name of a scancode, "Mouse1" to "Mouse5" for 513-517 (with `mouse_buttons`),
// "None" for 0 and for a code without a name.
const char* store_key_name(int code, bool mouse_buttons = true);
// SDL's scancode of a name in any form SDL's lookup accepts, 0 when it knows none.
int store_sdl_scancode(const char* name);
// The cartridge and generic stores' name conversion: SDL's names, then a few lower-case
// aliases (enter, tab, space, shifts, ctrls, backslash, escape, backspace); else 0.
int key_from_name(const char* text);

// ---- Disc-family key file ("keybinds.ini") --------------------------------------------------
// Five players' primary and second keys for the 24 inputs, in [player1] .. [player5]
// sections of "name = Key" or "name = Key, Key" lines; a change rewrites the lines of the
// inputs in place (the user's comments and other lines stay). A player whose keys are all
// None stays unbound; only a player without a section takes the defaults. A file without
// any face-button, l1, r1 or stick entry is stale and is replaced by the defaults at load.
// Key codes: SDL scancodes, 513-517 for mouse buttons 1-5, 0 for none. Slot 1 is the
// second key, any other slot the primary one. Players 0-4, actions 0-23; every operation
// loads the store first when it is not loaded.

inline constexpr int orx_action_count = 24;
inline constexpr int orx_key_players = 5;
extern const char* const orx_actions[orx_action_count];
extern std::int32_t orx_keybinds_loaded;

void orx_keybinds_load(const char* path);   // always reads again
int orx_keybinds_get(const char* path, int player, int action, int slot);
// Each writes the file at once; false (store as before, message in `error`) when out of
// range or the write failed.
bool orx_keybinds_set(const char* path, int player, int action, int slot, int code,
                      char* error = nullptr, std::size_t error_size = 0);
bool orx_keybinds_reset_player(const char* path, int player, char* error = nullptr,
                               std::size_t error_size = 0);
void orx_keybinds_defaults();
// Count of the recognised lines for the face buttons, l1, r1 and the sticks.
int orx_keybinds_parse(const char* path);
bool orx_keybinds_write(const char* path, char* error = nullptr, std::size_t error_size = 0);
// SDL's names, then aliases (enter, tab, space, shifts, ctrls, alts, backslash, escape,
// backspace, none, mouse1-mouse5, lmb/mmb/rmb); anything else 0.
int orx_key_from_name(const char* text);

// ---- The 64-bit profile's "input.cfg" -------------------------------------------------------
// One keyboard block (device 0) and one pad block (device 1) that every player shares, 18
// inputs with two slots each, one "<dev>.<input>.<slot>=<field>" line per bound slot and no
// sections. The file is regenerated whole on every change. A slot-0 line unbinds slot 1
// of its input, so a slot-1 line counts only after it. A null or empty path is "input.cfg".

inline constexpr int q64_input_count = 18;
extern const char* const q64_inputs[q64_input_count];
extern std::int32_t q64_inputcfg_loaded;

// What a binding of "input.cfg" is; the file writes the kind as a word ("key", "button",
// "axis+", "axis-", "joybtn", "joyaxis+", "joyaxis-") and its value after a ':'.
enum InputCfgKind : std::int32_t {
    inputcfg_none = 0,             // unbound (value -1)
    inputcfg_key = 1,              // SDL scancode
    inputcfg_button = 2,           // SDL game-controller button
    inputcfg_axis_plus = 3,        // SDL game-controller axis, positive side
    inputcfg_axis_minus = 4,       // ... negative side
    inputcfg_joy_button = 5,       // raw joystick button
    inputcfg_joy_axis_plus = 6,    // raw joystick axis, positive side
    inputcfg_joy_axis_minus = 7,   // ... negative side
};

struct InputCfgBinding {
    std::int32_t kind;   // InputCfgKind
    std::int32_t value;
};

void q64_inputcfg_load(const char* path);   // always reads again
void q64_inputcfg_get(const char* path, int device, int input, int slot, int* kind, int* value);
// Each writes the file at once; false (store as before, message in `error`) when out of
// range or the write failed.
bool q64_inputcfg_set(const char* path, int device, int input, int slot, int kind, int value,
                      char* error = nullptr, std::size_t error_size = 0);
bool q64_inputcfg_reset_device(const char* path, int device, char* error = nullptr,
                               std::size_t error_size = 0);
// "X", "LB", "L-Stick Up", "Btn 3", ... ; "—" for an unbound slot.
void q64_binding_label(int kind, int value, char* out, std::size_t size);
void q64_inputcfg_parse(const char* path);
bool q64_inputcfg_write(const char* path, char* error = nullptr, std::size_t error_size = 0);

// ---- The 8-bit profile's "keybinds.ini" -------------------------------------------------------
// Two players' 8 keys in [player1] and [player2], the light-gun options in [flicker], 12
// camera keys in [camera] and two fixed [gamepad1]/[gamepad2] sections the launcher never
// reads. The whole file is written only when none exists; every change sets its one entry
// through ini_set, so the rest of the file stays as it is. At load an older file gains the
// camera lines it lacks. Players 0-1.

inline constexpr int kvs_action_count = 8;
inline constexpr int kvs_camera_count = 12;
extern const char* const kvs_actions[kvs_action_count];
extern const char* const kvs_camera_actions[kvs_camera_count];
extern std::int32_t kvs_keybinds_loaded;

void kvs_keybinds_load(const char* path);   // always reads again
int kvs_keybinds_get(const char* path, int player, int action);
// Each writes its entries; false (the failed entries as before in the store, message in
// `error`) when out of range or a write failed.
bool kvs_keybinds_set_key(const char* path, int player, int action, int code, char* error = nullptr,
                          std::size_t error_size = 0);
bool kvs_keybinds_reset_player(const char* path, int player, char* error = nullptr,
                               std::size_t error_size = 0);
int kvs_camera_key(const char* path, int index);
bool kvs_camera_key_store(const char* path, int index, int code, char* error = nullptr,
                          std::size_t error_size = 0);
bool kvs_camera_keys_default(const char* path, char* error = nullptr, std::size_t error_size = 0);
void kvs_flicker_options(const char* path, int* mouse, int* crosshair);
// Writes both options without loading the store first.
bool kvs_flicker_options_save(const char* path, int mouse, int crosshair, char* error = nullptr,
                              std::size_t error_size = 0);
void kvs_keybinds_parse(const char* path);
bool kvs_keybinds_write(const char* path, char* error = nullptr, std::size_t error_size = 0);

// ---- Disc-family pad database ("input.ini") ------------------------------------------------
// Up to 16 pads by their SDL GUID text (compared exactly), each with a display name, whether
// the user gave it, a deadzone (percent, 10 for a new pad) and one SDL game-controller source
// per input ("a", "leftshoulder", "lefty-", ...; empty for none), plus the shared [mapping]
// that new pads start from. The file's [gamepads], [mapping] and [mapping.<guid>] sections
// are regenerated on every change; every other non-empty line (comments, the runtime's
// [controller] section) is kept in its order. A missing file, or one without any stick
// line, is written anew at load. The store holds one file at a time: an operation with
// another path loads that one. A null or empty GUID changes nothing; with 16 pads recorded a
// new one is not recorded.

inline constexpr int orx_pad_records = 16;

void orx_padmap_ensure(const char* path);   // null: "input.ini"
void orx_padmap_reload(const char* path);
int orx_padmap_count(const char* path);
// The n-th recorded pad (from 0): its GUID and its display label; 0 when there is none.
int orx_padmap_pad_label(const char* path, int n, char* guid_out, std::size_t guid_size,
                         char* label_out, std::size_t label_size);
void orx_padmap_pad_name(const char* path, const char* guid, char* out, std::size_t size);
int orx_padmap_has_custom_name(const char* path, const char* guid);
int orx_padmap_deadzone(const char* path, const char* guid);
// The pad's source for one input, else the shared one, else the default, else "(unbound)".
void orx_padmap_entry_label(const char* path, const char* guid, int action, char* out,
                            std::size_t size);
// Each records the pad when needed and writes the file; false (store as before, message in
// `error`) when nothing could be recorded or the write failed.
bool orx_padmap_remember(const char* path, const char* guid, const char* name, int deadzone,
                         char* error = nullptr, std::size_t error_size = 0);
bool orx_padmap_rename(const char* path, const char* guid, const char* name, char* error = nullptr,
                       std::size_t error_size = 0);
bool orx_padmap_set_pad(const char* path, const char* guid, const char* name, int custom,
                        int deadzone, char* error = nullptr, std::size_t error_size = 0);
bool orx_padmap_reset_mapping(const char* path, const char* guid, char* error = nullptr,
                              std::size_t error_size = 0);
// kind 1: SDL button `index`; kind 2: SDL axis `index` with the sign of `direction`; any
// other kind clears the entry.
bool orx_padmap_bind(const char* path, const char* guid, int action, int kind, int index,
                     int direction, char* error = nullptr, std::size_t error_size = 0);
bool orx_padmap_forget(const char* path, const char* guid, char* error = nullptr,
                       std::size_t error_size = 0);

// ---- The handheld profiles' keys in "runtime_prefs.ini" ---------------------------------------
// One player's 8 keys as "keyboard.<action>.0=key:<scancode>" (or "=none") lines of the
// runtime's flat preferences file; a change rewrites those 8 lines in place (missing ones
// are appended) and passes every other line through. Every operation loads the store first
// when it is not loaded; with a null path nothing is read or written.

inline constexpr int prefs_action_count = 8;
extern const char* const prefs_actions[prefs_action_count];

void prefs_keyboard_load(const char* path);   // always reads again
int prefs_keyboard_key(const char* path, int action);
// False (store as before, message in `error`) when out of range or the write failed.
bool prefs_keyboard_set(const char* path, int action, int code, char* error = nullptr,
                        std::size_t error_size = 0);
bool prefs_keyboard_reset(const char* path, char* error = nullptr, std::size_t error_size = 0);
void prefs_keyboard_read(const char* path);
bool prefs_keyboard_write(const char* path, char* error = nullptr, std::size_t error_size = 0);

// ---- The generic "keybinds.ini" ---------------------------------------------------------------
// Two keyboard players' 16 keys in [player1] and [player2], written whole. The store starts
// with the defaults; keybinds_ini_load chooses the file ("keybinds.ini" beside the base
// path, or in the working directory) and reads it over the store, or creates it. Set and
// reset change memory only; keybinds_ini_save writes. Player 2 is the second player, any
// other number the first.

inline constexpr int generic_action_count = 16;
extern const char* const generic_actions[generic_action_count];

void keybinds_ini_load(const char* base_path);
int keybinds_ini_get(int player, int action);
void keybinds_ini_set(int player, int action, int code);
void keybinds_ini_reset_player(int player);
// False with a message naming the file in `error` when the write failed.
bool keybinds_ini_save(char* error = nullptr, std::size_t error_size = 0);
void keybinds_ini_parse(const char* path);
bool keybinds_ini_write(const char* path, char* error = nullptr, std::size_t error_size = 0);
