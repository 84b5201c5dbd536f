// orx_keybinds.h — the disc family's key file (internal).
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Disc-family key file ("keybinds.ini") --------------------------------------------------
// Five players' primary and second keys for the 24 inputs, in [player1] .. [player5]
// sections of "name = Key" or "name = Key, Key" lines (a ';' or '#' after a blank begins the
// user's note unless it is a key: key_file_syntax); a change rewrites the lines of the
// inputs in place (a line's note, the user's comments and other lines stay). A player whose keys
// are all None stays unbound; only a player without a section takes the defaults. A file without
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
