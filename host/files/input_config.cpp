#include "input_config.h"

#include "settings_input.h"

InputPortConfig input_ports[2];

static_assert(input_button_count == settings_input_button_count);

namespace {

// The console's pad-word bit of each button, in configuration order; the names and the
// default keys and controller buttons are the settings file's table (settings_input.h).
constexpr std::uint16_t button_bits[input_button_count] = {
    0x001, 0x002, 0x004, 0x008, 0x040, 0x010, 0x020, 0x080, 0x100, 0x200, 0x400, 0x800};

}   // namespace

void input_defaults() {
    for (int port = 0; port < 2; ++port) {
        InputPortConfig& p = input_ports[port];
        p = InputPortConfig{};
        p.device = port == 0 ? input_device_both : input_device_none;
        p.pad_type = input_pad_three_button;
        p.deadzone = 25;
        for (int b = 0; b < input_button_count; ++b) {
            const SettingsInputButton& button = settings_input_buttons[b];
            p.key[b] = button.default_key[port];
            p.pad[b] = PadBinding{settings_pad_button, button.default_pad_button, 0};
        }
    }
}

std::uint16_t input_button_bit(int index) {
    return index >= 0 && index < input_button_count ? button_bits[index] : 0;
}

const char* input_button_name(int index) {
    return index >= 0 && index < input_button_count ? settings_input_buttons[index].name : "?";
}
