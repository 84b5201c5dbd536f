// controllers.h — the keyboard and up to two SDL game controllers as the console's pads.
//
// Each port's InputPortConfig (input_config.h) says which devices drive it (bit 0
// keyboard, bit 1 controller), its pad type, the stick dead zone and one key and one
// controller binding per button. Once per frame the loop asks for each port's pad word
// (input_pad_word) and hands it to the emulated pad.
// State: two controller slots (port 0 uses slot 0, port 1 slot 1) with their SDL handles
//        and joystick instance ids (-1 empty); the save and load hot-key requests; the
//        frame number and the command line's timed presses.
// Pure parts (testable without SDL): keyboard_bits_from (a key-state array),
//        gamepad_bits_from (button and axis readers), input_pressed_from.
// Hot-keys: on a three-button port 0, the slot-0 controller's left shoulder asks for a save
//        of slot 1 and the right shoulder for a load; its Back button is the turbo button.
// Not here: the bindings' defaults and names (input_config.h), the file (settings.h).
#pragma once

#include <cstdint>

#include "input_config.h"

union SDL_Event;
struct _SDL_GameController;

struct GamepadSlot {
    _SDL_GameController* handle;
    std::int32_t instance;   // joystick instance id, -1 when empty
};

extern GamepadSlot gamepad_slots[2];

// Controller state as the pure mapping reads it.
struct GamepadReader {
    void* context;
    int (*button)(void* context, int button);   // non-zero when down
    int (*axis)(void* context, int axis);       // -32768..32767
};

// Pad bits of the keys that are down: scancodes 1..511 only, and only inside `numkeys`.
std::uint16_t keyboard_bits_from(const InputPortConfig& port, const std::uint8_t* keys,
                                 int numkeys);
// Pad bits of a controller: the bindings (X, Y, Z, Mode only on a six-button pad) and the
// left stick as the d-pad, both against the dead zone clamp(deadzone, 0, 100) x 32767 / 100.
std::uint16_t gamepad_bits_from(const InputPortConfig& port, const GamepadReader& reader);
// The pressed test of one of buttons 0..7 with everything injected: `script_active` /
// `script_held` (port 0 only), the frame number, the timed presses and the bound bits.
bool input_pressed_from(int port, int button, bool script_active, std::uint8_t script_held,
                        std::uint32_t frame, std::uint32_t script_start, std::uint32_t script_right,
                        std::uint16_t bound_bits);

std::uint16_t keyboard_read_bits(int port);
std::uint16_t gamepad_read_bits(int port);
std::uint16_t input_port_bits(int port);
bool input_button_pressed(int port, int button);
// The pad word of a port: the eight pressed tests (bit 0 Up .. bit 7 Start) and, for a
// six-button pad, the X, Y, Z and Mode bits of input_port_bits.
std::uint16_t input_pad_word(int port);

// The frame number for the timed presses (the loop sets it each frame).
void input_set_frame(std::uint32_t frame);
// --script-start S and --script-right R (0 = off).
void input_set_timed_presses(std::uint32_t start, std::uint32_t right);

void gamepad_open_all();
void gamepad_open_index(int device_index);
void gamepad_on_event(const SDL_Event* event);
void gamepad_close_all();
int gamepad_take_save_request();
int gamepad_take_load_request();
bool gamepad_turbo_button();
// The hot-key rule on a controller button press (slot, SDL button): sets the requests.
void gamepad_hotkey(int slot, int button);
