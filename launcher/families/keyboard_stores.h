// keyboard_stores.h — the keyboard-only binding stores: the handheld profiles' keys in
// "runtime_prefs.ini" and the generic "keybinds.ini" (internal).
#pragma once

#include <cstddef>

// ---- The handheld profiles' keys in "runtime_prefs.ini" ---------------------------------------
// One player's 8 keys as "keyboard.<action>.0=key:<scancode>" (or "=none") lines of the
// runtime's flat preferences file; a change rewrites those 8 lines in place (each on the
// line its reader takes, the last of its name; missing ones are appended) and passes every other
// line through. Every operation loads the store first when it is not loaded; with a null path
// nothing is read or written.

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
// Two keyboard players' 16 keys in [player1] and [player2]; a save sets each key's line in
// place (the user's comments and other lines stay) and a missing file is written whole, with
// its header comment. The store starts
// with the defaults; keybinds_ini_load chooses the file ("keybinds.ini" beside the base
// path, or in the working directory) and reads it over the store, or creates it. Set and
// reset change memory only; keybinds_ini_save writes. Player 2 is the second player, any
// other number the first.

inline constexpr int generic_action_count = 16;
extern const char* const generic_actions[generic_action_count];

void keybinds_ini_load(const char* base_path);
// The file keybinds_ini_load chose ("keybinds.ini" before it ran).
const char* keybinds_ini_path();
int keybinds_ini_get(int player, int action);
void keybinds_ini_set(int player, int action, int code);
void keybinds_ini_reset_player(int player);
// False with a message naming the file in `error` when the write failed.
bool keybinds_ini_save(char* error = nullptr, std::size_t error_size = 0);
void keybinds_ini_parse(const char* path);
bool keybinds_ini_write(const char* path, char* error = nullptr, std::size_t error_size = 0);
