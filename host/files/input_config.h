// input_config.h — the configuration of the two controller ports.
//
// State: InputPortConfig input_ports[2] (port 0 = player 1): which devices drive the port,
//        its pad type, the stick dead zone, one SDL scancode and one controller binding per
//        button. Buttons in configuration order: Up, Down, Left, Right, A, B, C, Start, X,
//        Y, Z, Mode; each has its bit in the console's pad word.
// Functions: input_defaults (the default bindings), input_button_bit, input_button_name.
// Not here: reading the keyboard and controllers (that needs SDL).
#pragma once

#include <cstdint>

#include "settings_input.h"

inline constexpr int input_button_count = 12;

// InputPortConfig.device: which devices drive a port, read by its bits (bit 0 the keyboard,
// bit 1 the controller), also for any other number the file gives.
enum InputDevice : std::int32_t {
    input_device_none = 0,
    input_device_keyboard = 1,
    input_device_gamepad = 2,
    input_device_both = 3,
};

// InputPortConfig.pad_type: the pad the console sees on a port. The file stores the number
// and keeps any other number as written; such a port is neither of the two kinds.
enum InputPadType : std::int32_t {
    input_pad_three_button = 0,
    input_pad_six_button = 1,
};

// A binding's kind is the settings file's (SettingsPadKind): none, an SDL game-controller
// button or an SDL game-controller axis.
struct PadBinding {
    SettingsPadKind kind;
    std::int32_t index;       // button or axis number
    std::int32_t direction;   // axis only: -1 negative, +1 positive
};

struct InputPortConfig {
    InputDevice device;
    InputPadType pad_type;
    std::int32_t deadzone;                  // percent
    std::int32_t key[input_button_count];   // SDL scancodes, 0 = unbound
    PadBinding pad[input_button_count];
};

extern InputPortConfig input_ports[2];

// Port 0: keyboard and controller, arrows/Z X C/Return/A S D/Backspace; port 1: none,
// I K J L/N M comma/right Shift/U O P/slash; both three-button, dead zone 25, controller
// d-pad and face buttons bound the same on both.
void input_defaults();

// The pad-word bit of a button (0 for an index above 11) and its name ("?" above 11).
std::uint16_t input_button_bit(int index);
const char* input_button_name(int index);
