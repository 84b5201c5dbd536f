// cartridge_binds.h — the binding stores of the two cartridge families: the 64-bit
// profile's "input.cfg" and the 8-bit profile's "keybinds.ini" (internal).
#pragma once

#include <cstddef>
#include <cstdint>

// ---- The 64-bit profile's "input.cfg" -------------------------------------------------------
// One keyboard block (device 0) and one pad block (device 1) that every player shares, 18
// inputs with two slots each, one "<dev>.<input>.<slot>=<field>" line per bound slot (blanks
// around '=' allowed, a note after a blank and '#' or ';' is a comment) and no sections. A
// slot-0 line unbinds slot 1 of its input, so a slot-1 line counts only after it. A change
// rewrites only the lines of the slots that changed (keeping a line's note) and adds the
// lines of bound slots the file lacks; an unbound slot loses the lines that bind it (its
// default comes back at the next load). Every other line stays. A null or empty path is
// "input.cfg".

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
    InputCfgKind kind;
    std::int32_t value;
};

void q64_inputcfg_load(const char* path);   // always reads again
void q64_inputcfg_get(const char* path, int device, int input, int slot, InputCfgKind* kind,
                      int* value);
// Each writes the file at once; false (store as before, message in `error`) when out of range
// or the write failed.
bool q64_inputcfg_set(const char* path, int device, int input, int slot, InputCfgKind kind,
                      int value, char* error = nullptr, std::size_t error_size = 0);
bool q64_inputcfg_reset_device(const char* path, int device, char* error = nullptr,
                               std::size_t error_size = 0);
// "X", "LB", "L-Stick Up", "Btn 3", ... ; a key as key_display_name names it ("Key <n>"
// outside 1-511); "—" for an unbound slot.
void q64_binding_label(InputCfgKind kind, int value, char* out, std::size_t size);
void q64_inputcfg_parse(const char* path);
bool q64_inputcfg_write(const char* path, char* error = nullptr, std::size_t error_size = 0);

// ---- The 8-bit profile's "keybinds.ini" -------------------------------------------------------
// Two players' 8 keys in [player1] and [player2], the light-gun options in [flicker], 12
// camera keys in [camera] and two fixed [gamepad1]/[gamepad2] sections the launcher never
// reads. The whole file is written only when none exists; every change sets its one entry
// on the line the reader takes for it (under key_file_syntax, so a note after a key stays),
// and the rest of the file stays as it is. At load an older file gains the camera lines it
// lacks. Players 0-1.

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
