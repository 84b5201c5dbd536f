// settings_input.h — the [input.p1] and [input.p2] sections of "settings.ini", which the
// host reads and writes whole and the launcher's binding store rewrites in part.
//
// Table: the 12 buttons in configuration order (Up, Down, Left, Right, A, B, C, Start, X,
//   Y, Z, Mode) with each port's default SDL scancode and the default SDL game-controller
//   button; the one copy both sides start from.
// Lines: "key.<button> = <scancode>" and "pad.<button> = button:N | axis:N:+ | axis:N:- |
//   none", formatted and read here for both sides.
// Not here: the host's device, pad_type and deadzone lines (the host's alone) and the
//   console's pad bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ini_file.h"

inline constexpr int settings_input_button_count = 12;

struct SettingsInputButton {
    const char* name;                  // as written after "key." and "pad."
    std::int32_t default_key[2];       // SDL scancode, port 0 and port 1
    std::int32_t default_pad_button;   // SDL game-controller button, both ports
};

inline constexpr SettingsInputButton settings_input_buttons[settings_input_button_count] = {
    {"Up", {82, 12}, 11}, {"Down", {81, 14}, 12}, {"Left", {80, 13}, 13}, {"Right", {79, 15}, 14},
    {"A", {29, 17}, 1},   {"B", {27, 16}, 0},     {"C", {6, 54}, 2},      {"Start", {40, 229}, 6},
    {"X", {4, 24}, 3},    {"Y", {22, 18}, 9},     {"Z", {7, 19}, 10},     {"Mode", {42, 56}, 4},
};

// The kinds of a pad binding: none, an SDL game-controller button, an SDL axis. The one
// list for the file's values and for the host's bindings (PadBinding).
enum SettingsPadKind : std::int32_t {
    settings_pad_none = 0,
    settings_pad_button = 1,
    settings_pad_axis = 2,
};

struct SettingsPadValue {
    SettingsPadKind kind;
    std::int32_t index;       // button or axis number
    std::int32_t direction;   // axis only: -1 or +1; else 0
};

// The section name of a port (0 or 1): "input.p1", "input.p2".
const char* settings_input_section(int port);
// The port of a section name, exactly as written; -1 for any other name.
int settings_input_port(std::string_view section);
// The button of a name as in the table, in any case; -1 when none.
int settings_input_button(std::string_view name);
// The one rule every reader and writer of the binding lines follows: a key of an input
// section is a binding line when it starts with "key." or "pad." exactly and the rest names
// a button in any case ("key.down" is Down's key line, as files written by hand rely on).
// The button, with *is_key telling the two kinds apart; -1 for any other key.
int settings_input_binding(std::string_view key, bool* is_key);
// For ini_file_set on an input section: two keys are the same line when both are binding
// lines of one kind for one button, or (any other key) when they are equal.
bool settings_input_same_key(std::string_view entry_key, std::string_view key);

// "key.<button> = <scancode>" and "pad.<button> = <value>" (at most 63 characters each).
void settings_input_key_line(int button, std::int32_t scancode, char* out, std::size_t size);
void settings_input_pad_line(int button, const SettingsPadValue& pad, char* out, std::size_t size);

// A pad value: "button:N" gives a button, "axis:N" an axis with the direction from the
// character after the last ':' ('-' negative, anything else positive), "none" (or nothing)
// none. ini_value_out_of_range (*out unchanged) when the number is out of range;
// ini_value_unknown for any other text, which reads as none, and for a binding without its
// number (read as 0).
IniValueRead settings_input_parse_pad(std::string_view value, SettingsPadValue* out);
// A key value: the scancode at the start of the value, 0 for "none" or nothing. As
// ini_value_number: out of range (*out unchanged), or unknown for a word (read as 0).
IniValueRead settings_input_parse_key(std::string_view value, std::int32_t* out);
