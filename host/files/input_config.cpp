#include "input_config.h"

InputPortConfig input_ports[2];

namespace {

struct ButtonInfo {
    const char* name;
    std::uint16_t bit;
    std::int32_t key_port0;
    std::int32_t key_port1;
    std::int32_t controller_button;
};

// SDL scancodes and SDL game-controller button numbers.
constexpr ButtonInfo buttons[input_button_count] = {
    {"Up", 0x001, 82, 12, 11},    {"Down", 0x002, 81, 14, 12},  {"Left", 0x004, 80, 13, 13},
    {"Right", 0x008, 79, 15, 14}, {"A", 0x040, 29, 17, 1},      {"B", 0x010, 27, 16, 0},
    {"C", 0x020, 6, 54, 2},       {"Start", 0x080, 40, 229, 6}, {"X", 0x100, 4, 24, 3},
    {"Y", 0x200, 22, 18, 9},      {"Z", 0x400, 7, 19, 10},      {"Mode", 0x800, 42, 56, 4},
};

}   // namespace

void input_defaults() {
    for (int port = 0; port < 2; ++port) {
        InputPortConfig& p = input_ports[port];
        p = InputPortConfig{};
        p.device = port == 0 ? input_device_both : input_device_none;
        p.pad_type = 0;
        p.deadzone = 25;
        for (int b = 0; b < input_button_count; ++b) {
            p.key[b] = port == 0 ? buttons[b].key_port0 : buttons[b].key_port1;
            p.pad[b] = PadBinding{pad_binding_button, buttons[b].controller_button, 0};
        }
    }
}

std::uint16_t input_button_bit(int index) {
    return index >= 0 && index < input_button_count ? buttons[index].bit : 0;
}

const char* input_button_name(int index) {
    return index >= 0 && index < input_button_count ? buttons[index].name : "?";
}
