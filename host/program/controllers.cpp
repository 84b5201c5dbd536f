#include "controllers.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

#include "input_script.h"

GamepadSlot gamepad_slots[2] = {{nullptr, -1}, {nullptr, -1}};

namespace {

bool save_request = false;
bool load_request = false;
std::uint32_t current_frame = 0;
std::uint32_t timed_start = 0;
std::uint32_t timed_right = 0;

constexpr int sdl_button_back = 4;
constexpr int sdl_button_left_shoulder = 9;
constexpr int sdl_button_right_shoulder = 10;

int sdl_button(void* context, int button) {
    return SDL_GameControllerGetButton(static_cast<SDL_GameController*>(context),
                                       static_cast<SDL_GameControllerButton>(button));
}
int sdl_axis(void* context, int axis) {
    return SDL_GameControllerGetAxis(static_cast<SDL_GameController*>(context),
                                     static_cast<SDL_GameControllerAxis>(axis));
}

const char* controller_name(SDL_GameController* c) {
    const char* n = c ? SDL_GameControllerName(c) : nullptr;
    return n ? n : "(unnamed)";
}

}   // namespace

std::uint16_t keyboard_bits_from(const InputPortConfig& port, const std::uint8_t* keys,
                                 int numkeys) {
    std::uint16_t bits = 0;
    if (!keys) return 0;
    for (int b = 0; b < input_button_count; ++b) {
        const std::int32_t sc = port.key[b];
        if (sc >= 1 && sc <= 511 && sc < numkeys && keys[sc]) bits |= input_button_bit(b);
    }
    return bits;
}

std::uint16_t gamepad_bits_from(const InputPortConfig& port, const GamepadReader& reader) {
    const std::int32_t d = std::clamp(port.deadzone, 0, 100) * 32767 / 100;
    const int count = port.pad_type == input_pad_six_button ? input_button_count : 8;
    std::uint16_t bits = 0;
    for (int b = 0; b < count; ++b) {
        const PadBinding& pb = port.pad[b];
        bool down = false;
        if (pb.kind == settings_pad_button && reader.button)
            down = reader.button(reader.context, pb.index) != 0;
        else if (pb.kind == settings_pad_axis && reader.axis) {
            const int v = reader.axis(reader.context, pb.index);
            down = pb.direction < 0 ? v < -d : v > d;
        }
        if (down) bits |= input_button_bit(b);
    }
    if (reader.axis) {
        const int x = reader.axis(reader.context, SDL_CONTROLLER_AXIS_LEFTX);
        const int y = reader.axis(reader.context, SDL_CONTROLLER_AXIS_LEFTY);
        if (x < -d) bits |= input_button_bit(2);
        if (x > d) bits |= input_button_bit(3);
        if (y < -d) bits |= input_button_bit(0);
        if (y > d) bits |= input_button_bit(1);
    }
    return bits;
}

bool input_pressed_from(int port, int button, bool script_active, std::uint8_t script_held,
                        std::uint32_t frame, std::uint32_t script_start, std::uint32_t script_right,
                        std::uint16_t bound_bits) {
    if (button < 0 || button > 7) return false;
    if (port == 0) {
        // The script's held bits use the pad word's layout.
        if (script_active && (script_held & input_button_bit(button))) return true;
        if (script_start != 0) {
            const std::uint32_t s = script_start;
            if (button == 7 && (frame == s || frame == s + 1)) return true;
            if (button == 4) {
                static const std::uint32_t a_offsets[6] = {700, 701, 750, 751, 800, 801};
                for (std::uint32_t o : a_offsets)
                    if (frame == s + o) return true;
            }
        }
        if (script_right != 0 && button == 3 && frame >= script_right) return true;
    }
    return (bound_bits & input_button_bit(button)) != 0;
}

std::uint16_t keyboard_read_bits(int port) {
    if (port < 0 || port > 1) return 0;
    int numkeys = 0;
    const std::uint8_t* keys = SDL_GetKeyboardState(&numkeys);
    return keyboard_bits_from(input_ports[port], keys, numkeys);
}

std::uint16_t gamepad_read_bits(int port) {
    if (port < 0 || port > 1 || !gamepad_slots[port].handle) return 0;
    const GamepadReader reader{gamepad_slots[port].handle, sdl_button, sdl_axis};
    return gamepad_bits_from(input_ports[port], reader);
}

std::uint16_t input_port_bits(int port) {
    if (port < 0 || port > 1) return 0;
    const InputDevice device = input_ports[port & 1].device;
    std::uint16_t bits = 0;
    if (device & input_device_keyboard) bits |= keyboard_read_bits(port);
    if (device & input_device_gamepad) bits |= gamepad_read_bits(port);
    return bits;
}

bool input_button_pressed(int port, int button) {
    if (port < 0 || port > 1) return false;
    return input_pressed_from(port, button, input_script_active(), input_script_held(),
                              current_frame, timed_start, timed_right, input_port_bits(port));
}

std::uint16_t input_pad_word(int port) {
    if (port < 0 || port > 1) return 0;
    const std::uint16_t bound = input_port_bits(port);
    const bool script = input_script_active();
    const std::uint8_t held = input_script_held();
    std::uint16_t word = 0;
    for (int b = 0; b < 8; ++b)
        if (input_pressed_from(port, b, script, held, current_frame, timed_start, timed_right,
                               bound))
            word |= input_button_bit(b);
    if (input_ports[port & 1].pad_type == input_pad_six_button) word |= bound & 0xF00;
    return word;
}

void input_set_frame(std::uint32_t frame) {
    current_frame = frame;
}

void input_set_timed_presses(std::uint32_t start, std::uint32_t right) {
    timed_start = start;
    timed_right = right;
}

void gamepad_open_index(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    int slot = -1;
    for (int s = 0; s < 2; ++s)
        if (!gamepad_slots[s].handle) {
            slot = s;
            break;
        }
    if (slot < 0) return;
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) {
        std::fprintf(stderr, "[gamepad] SDL_GameControllerOpen(%d): %s\n", device_index,
                     SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (const GamepadSlot& s : gamepad_slots)
        if (s.handle && s.instance == id) {
            // SDL hands out one handle per device and counts references: closing the
            // duplicate leaves the slot's handle open.
            SDL_GameControllerClose(c);
            return;
        }
    gamepad_slots[slot] = GamepadSlot{c, id};
    std::printf("[gamepad] P%d: %s\n", slot + 1, controller_name(c));
}

void gamepad_open_all() {
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (gamepad_slots[0].handle && gamepad_slots[1].handle) break;
        gamepad_open_index(i);
    }
}

void gamepad_hotkey(int slot, int button) {
    if (slot != 0 || input_ports[0].pad_type != input_pad_three_button) return;
    if (button == sdl_button_left_shoulder) save_request = true;
    if (button == sdl_button_right_shoulder) load_request = true;
}

void gamepad_on_event(const SDL_Event* e) {
    if (!e) return;
    switch (e->type) {
    case SDL_CONTROLLERDEVICEADDED: gamepad_open_index(e->cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (int s = 0; s < 2; ++s)
            if (gamepad_slots[s].handle && gamepad_slots[s].instance == e->cdevice.which) {
                std::printf("[gamepad] P%d removed: %s\n", s + 1,
                            controller_name(gamepad_slots[s].handle));
                SDL_GameControllerClose(gamepad_slots[s].handle);
                gamepad_slots[s] = GamepadSlot{nullptr, -1};
            }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        for (int s = 0; s < 2; ++s)
            if (gamepad_slots[s].handle && gamepad_slots[s].instance == e->cbutton.which)
                gamepad_hotkey(s, e->cbutton.button);
        break;
    default: break;
    }
}

void gamepad_close_all() {
    for (GamepadSlot& s : gamepad_slots) {
        if (s.handle) SDL_GameControllerClose(s.handle);
        s = GamepadSlot{nullptr, -1};
    }
    save_request = load_request = false;
}

int gamepad_take_save_request() {
    const bool r = save_request;
    save_request = false;
    return r ? 1 : 0;
}

int gamepad_take_load_request() {
    const bool r = load_request;
    load_request = false;
    return r ? 1 : 0;
}

bool gamepad_turbo_button() {
    return gamepad_slots[0].handle && input_ports[0].pad_type == input_pad_three_button &&
           SDL_GameControllerGetButton(gamepad_slots[0].handle,
                                       static_cast<SDL_GameControllerButton>(sdl_button_back)) != 0;
}
