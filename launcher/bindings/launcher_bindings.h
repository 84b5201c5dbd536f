// launcher_bindings.h — binding stores, binding operations and hotkeys (internal).
//
// Binding operations: bindings_load, binding_names_refresh(_all), binding_reset_player,
//   binding_set_key and binding_set_pad pick the store by the profile id and refresh the
//   model's display names. Only the Corvane store lives in this program; under other
//   profiles the operations leave the names as they are.
// Corvane store: two players' 12 keys and 12 pad bindings, kept in the input.p1 and
//   input.p2 sections of the host's settings.ini. A change rewrites only the store's own
//   24 lines of that one section (every other line passes through) through the atomic
//   writer; a write that fails leaves the file and the store as they were and is reported.
// Hotkeys: the 14 hotkey texts of the KeyMap section of config.ini, written through the
//   line-preserving INI writer ini_set (same atomic writer, same reporting).
#pragma once

#include <cstddef>
#include <cstdint>

struct LauncherModel;

// ---- Binding operations ------------------------------------------------------------------

extern const char* launcher_bindings_path;
extern const char* launcher_hotkeys_path;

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
