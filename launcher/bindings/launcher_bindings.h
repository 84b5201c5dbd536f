// launcher_bindings.h — the Corvane binding store, binding operations, hotkeys and the
// helpers every binding store shares (internal).
//
// Binding operations: bindings_load, binding_names_refresh(_all), binding_reset_player,
//   binding_set_key and binding_set_pad pick the store by the profile id and refresh the
//   model's display names. The Corvane store is the live one in this program; the other
//   families' stores (declared in launcher/families: orx_keybinds.h, orx_padmap.h,
//   cartridge_binds.h, keyboard_stores.h) serve their profiles the same way.
// Corvane store: two players' 12 keys and 12 pad bindings, kept in the input.p1 and
//   input.p2 sections of the host's settings.ini. A change rewrites only the store's own
//   24 lines of that one section (every other line passes through) through the atomic
//   writer; a write that fails leaves the file and the store as they were and is reported.
// Hotkeys: the 14 hotkey texts of the KeyMap section of config.ini, written through the
//   line-preserving INI writer ini_set (same atomic writer); a file that cannot be read
//   (the model's hotkey_load_status, until a load reads it: a hotkey saved once the file
//   reads again reads it first) and a refused write (its hotkey_status, until the next write
//   that succeeds) are said on the HOTKEYS panel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ini_file.h"
#include "launcher_family.h"
#include "settings_input.h"

struct LauncherModel;

// ---- Binding operations ------------------------------------------------------------------

extern const char* launcher_bindings_path;
extern const char* launcher_hotkeys_path;

// The file a family's binding store works on: the host's bindings file, else the store's
// default name.
const char* bindings_store_path(const char* default_name);
// Shows a failed store write (its message names the file) on the page; empty: nothing.
void bindings_report(LauncherModel* m, const char* error);
// The status line of a key file the reader refused, from the reader's message (which names
// the file and the problem): that the keys shown are the defaults and the file is kept.
void bindings_unreadable_status(const char* reader_error, char* out, std::size_t size);
// Shows on the page that the store's file at `path` exists but cannot be read whole (larger
// than ini_file_max_bytes, not a regular file, a read error), so that the defaults the store
// then holds are not taken for the user's keys; nothing when it reads or is missing. Every
// family's bindings_load calls it for the files its store reads; each refusal is a line of
// the model's binding_load_status, which only a load that reads the file clears: a write to
// such a file is refused while it cannot be read.
void bindings_report_unreadable(LauncherModel* m, const char* path);
// Called before every change the launcher writes to the family's stores: when a file the
// last load refused reads again (or is gone), the family's stores read their files again as
// bindings_load does, so that the change is written beside the keys the user put in the file
// rather than the store's defaults going over them, and the page shows those keys; the
// file's line of binding_load_status goes. Nothing while every refused file still cannot be
// read.
void bindings_reload_mended(LauncherModel* m);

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
// A key's name on its button: the name its key file writes (store_key_name), "(unbound)"
// for 0 and for codes that are neither a scancode nor a mouse button (513-517).
const char* key_display_name(int code);
void pad_binding_label(SettingsPadKind kind, int index, int direction, char* out, std::size_t size);
bool profile_is_handheld(const LauncherModel* m);
const char* input_ini_path();

// ---- Corvane store -----------------------------------------------------------------------

inline constexpr int corvane_bind_action_count = 12;
extern const char* const corvane_bind_actions[corvane_bind_action_count];
extern std::int32_t corvane_binds_loaded;

int corvane_action_index(const char* name);
void corvane_binds_load(const char* path);
int corvane_binds_key(const char* path, int player, int action);
void corvane_binds_pad(const char* path, int player, int action, SettingsPadKind* kind, int* index,
                       int* direction);
// Each rewrites the player's section at once; false (store unchanged, message in `error`)
// when the file could not be written or the arguments are out of range.
bool corvane_binds_reset_player(const char* path, int player, char* error = nullptr,
                                std::size_t error_size = 0);
bool corvane_binds_set_key(const char* path, int player, int action, int scancode,
                           char* error = nullptr, std::size_t error_size = 0);
bool corvane_binds_set_pad(const char* path, int player, int action, SettingsPadKind kind,
                           int index, int direction, char* error = nullptr,
                           std::size_t error_size = 0);

// ---- Hotkeys and INI files -----------------------------------------------------------------

inline constexpr int hotkey_count = 14;
extern const char* const hotkey_file_names[hotkey_count];
extern const char* const hotkey_defaults[hotkey_count];

// The defaults, then the file's texts; a file that exists but cannot be read whole is said
// in hotkey_load_status (the panel then shows the defaults). Clears both status lines.
// hotkey_set calls it before the write while that refusal stands and the file reads again.
void hotkeys_load(LauncherModel* m);
// Whole file, NUL-terminated, malloc'ed (caller frees); null and *length 0 when unreadable.
char* file_read_text(const char* path, std::size_t* length);
bool ini_name_equal(const char* text, std::size_t length, const char* name);
// Sets "key = value" in [section] and writes the file at once; false with a message in
// `error` when the write failed (the file is then unchanged).
bool ini_set(const char* path, const char* section, const char* key, const char* value,
             char* error = nullptr, std::size_t error_size = 0);

// ---- The syntaxes of the launcher's files ------------------------------------------------------
// Every store reads its file through ini_file_each under its syntax below and rewrites it
// under the same one (settings.ini's and config.ini's are in ini_file.h, beside the host's
// other files), so that a file's comment and blank rules are written down once.

// The name-based key files (the disc family's and the 8-bit family's keybinds.ini, the
// generic keybinds.ini): '#' and ';' comment lines, a ';' or '#' after a blank begins a
// comment unless it is a key of the value's list ("#", ";", "Keypad #"), a header without
// ']' runs to the line's end, section names exact. Key names compare without case, by
// key_file_same_name (the syntax compares names exactly, for the sections).
inline constexpr IniSyntax key_file_syntax{
    .semicolon_comments = true,
    .open_headers = true,
    .value_comments = ini_value_comments_key_list,
    .fold_case = false,
    .commented_entries = true,
};
// The 64-bit family's input.cfg: '#' comment lines, a ';' or '#' after a blank begins a
// comment, names exact. Its reader takes no notice of sections.
inline constexpr IniSyntax input_cfg_syntax{
    .semicolon_comments = false,
    .open_headers = false,
    .value_comments = ini_value_comments_after_blank,
    .fold_case = false,
    .commented_entries = false,
};
// The disc family's pad database input.ini: '#' and ';' comment lines, values to the line's
// end (a pad's name may hold either), a header without ']' runs to the line's end, names
// in any case.
inline constexpr IniSyntax pad_database_syntax{
    .semicolon_comments = true,
    .open_headers = true,
    .value_comments = ini_value_comments_none,
    .fold_case = true,
    .commented_entries = false,
};
// The runtime's flat runtime_prefs.ini: '#' and ';' comment lines, values to the line's end,
// names exact. Its reader takes no notice of sections.
inline constexpr IniSyntax runtime_prefs_syntax{
    .semicolon_comments = true,
    .open_headers = false,
    .value_comments = ini_value_comments_none,
    .fold_case = false,
    .commented_entries = false,
};
// The network settings file (netplay_settings_path): a flat file of the same rules, values
// to the line's end as a lobby address may hold a ';' or '#'. Its reader takes no notice of
// sections.
inline constexpr IniSyntax netplay_settings_syntax = runtime_prefs_syntax;
// Key names of the name-based key files: equal when they are when folded to lower case.
bool key_file_same_name(std::string_view entry_key, std::string_view key);

// ---- Helpers of the stores -------------------------------------------------------------------

// Reads `path` into `file`; false (and the reason on stderr) when it exists but could not
// be read whole. A missing file is state absent with no lines.
bool store_load(IniFile* file, const char* path);
// Writes `file` back through the atomic writer (ini_file_save): false with a message naming
// the file in `error` (and on stderr) when it failed, the file could not be read whole or
// its text would be larger than the reader takes.
bool store_save(const IniFile& file, const char* path, char* error = nullptr,
                std::size_t error_size = 0);
// Sets "key = value" in [section] of the file at `path` (ini_file_set under `syntax`, with
// `same_key`) and writes the file at once: false with a message naming the file in `error`
// (and on stderr) when it could not be read whole or written; the file is then unchanged.
bool store_set_entry(const char* path, const IniSyntax& syntax, std::string_view section,
                     std::string_view key, std::string_view value, IniKeyMatch same_key,
                     char* error = nullptr, std::size_t error_size = 0);

// The text without leading blanks and tabs and without trailing blanks, tabs, CRs and LFs:
// the shared INI reader's trim, which the Corvane store's reader applies to every key and
// value.
inline std::string_view str_trim(std::string_view text) {
    return ini_trim(text);
}
// The text without leading and trailing white space of any kind (the C library's isspace).
std::string_view str_trim_space(std::string_view text);

// The lines of a text whose every line ends in a line feed (a file's text as a store writes
// it whole), without their line feeds.
std::vector<std::string> store_text_lines(std::string_view text);
// Whether the file is there to read: ini_file_read (read whole), ini_file_absent, or
// ini_file_unreadable (it exists but cannot be read whole; the reason is on stderr).
IniFileState store_file_state(const char* path);
// Whether the file exists but cannot be read whole, said on no stream.
bool store_file_unreadable(const char* path);
// Writes the whole file through ini_file_write_text; false with a message naming the file
// in `error` (and on stderr) when it failed or the text is larger than the reader takes,
// the file then unchanged. A file that exists
// but cannot be read whole (not a regular file, a read error) is refused the same way, so
// that a store never replaces a file it could not read.
bool store_write_text(const char* path, const std::string& text, char* error = nullptr,
                      std::size_t error_size = 0);
// At most `max` bytes, lower-cased with the C library's rules.
std::string store_lower(const char* text, std::size_t max);
// The name a key file holds for a key code: SDL's name of the scancode, "Mouse1" to
// "Mouse5" for 513-517 (with `mouse_buttons`), "None" for 0 and for codes beyond. A scancode
// whose SDL name is empty (100, the key beside left Shift) or names another key first (158,
// a second Return) is written "Scancode <n>", which every reader takes back as that key.
const char* store_key_name(int code, bool mouse_buttons = true);
// The scancode of a name in any form SDL's lookup accepts, or of "Scancode <n>" (any case,
// n from 1 to SDL_NUM_SCANCODES - 1); 0 when it is neither.
int store_sdl_scancode(const char* name);
// The cartridge and generic stores' name conversion: SDL's names, then a few lower-case
// aliases (enter, tab, space, shifts, ctrls, backslash, escape, backspace); else 0.
int key_from_name(const char* text);
