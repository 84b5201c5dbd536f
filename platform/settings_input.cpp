#include "settings_input.h"

#include <climits>
#include <cstdio>

#include "ini_file.h"

const char* settings_input_section(int port) {
    return port == 1 ? "input.p2" : "input.p1";
}

int settings_input_port(std::string_view section) {
    if (section == "input.p1") return 0;
    if (section == "input.p2") return 1;
    return -1;
}

int settings_input_button(std::string_view name) {
    for (int b = 0; b < settings_input_button_count; ++b)
        if (ini_name_match(name, settings_input_buttons[b].name, ini_syntax_keymap)) return b;
    return -1;
}

int settings_input_binding(std::string_view key, bool* is_key) {
    // The prefix first: a key shorter than it ("ab", "x", an empty one) is no binding line.
    const bool key_line = key.substr(0, 4) == "key.";
    if (!key_line && key.substr(0, 4) != "pad.") return -1;
    if (is_key) *is_key = key_line;
    return settings_input_button(key.substr(4));
}

bool settings_input_same_key(std::string_view entry_key, std::string_view key) {
    bool a_key = false, b_key = false;
    const int a = settings_input_binding(entry_key, &a_key);
    const int b = settings_input_binding(key, &b_key);
    if (a >= 0 || b >= 0) return a == b && a_key == b_key;
    return entry_key == key;
}

void settings_input_key_line(int button, std::int32_t scancode, char* out, std::size_t size) {
    std::snprintf(out, size, "key.%s = %d", settings_input_buttons[button].name, scancode);
}

void settings_input_pad_line(int button, const SettingsPadValue& pad, char* out, std::size_t size) {
    const char* name = settings_input_buttons[button].name;
    if (pad.kind == settings_pad_button)
        std::snprintf(out, size, "pad.%s = button:%d", name, pad.index);
    else if (pad.kind == settings_pad_axis)
        std::snprintf(out, size, "pad.%s = axis:%d:%c", name, pad.index,
                      pad.direction < 0 ? '-' : '+');
    else
        std::snprintf(out, size, "pad.%s = none", name);
}

namespace {

// The number of a pad binding: as ini_value_number, but "none" or nothing is no number here.
IniValueRead pad_number(std::string_view text, std::int32_t* out) {
    const IniValueRead read = ini_value_number(text, INT32_MIN, INT32_MAX, out);
    const std::string_view t = ini_trim(text);
    if (read == ini_value_read && (t.empty() || t.back() < '0' || t.back() > '9'))
        return ini_value_unknown;
    return read;
}

}   // namespace

IniValueRead settings_input_parse_pad(std::string_view value, SettingsPadValue* out) {
    SettingsPadValue p{settings_pad_none, 0, 0};
    IniValueRead read = ini_value_read;
    if (value.substr(0, 7) == "button:") {
        p.kind = settings_pad_button;
        read = pad_number(value.substr(7), &p.index);
    } else if (value.substr(0, 5) == "axis:") {
        p.kind = settings_pad_axis;
        // "axis:N", "axis:N:+" or "axis:N:-"; the sign after the last ':' as ever.
        const std::size_t sign = value.find(':', 5);
        read =
            pad_number(value.substr(5, sign == std::string_view::npos ? sign : sign - 5), &p.index);
        const std::size_t last = value.rfind(':');
        p.direction = last + 1 < value.size() && value[last + 1] == '-' ? -1 : +1;
        const std::string_view tail = sign == std::string_view::npos ? "" : value.substr(sign);
        if (read == ini_value_read && !tail.empty() && tail != ":+" && tail != ":-")
            read = ini_value_unknown;
    } else if (!value.empty() && !ini_name_match(value, "none", ini_syntax_keymap)) {
        read = ini_value_unknown;   // no binding: read as none
    }
    if (read != ini_value_out_of_range) *out = p;
    return read;
}

IniValueRead settings_input_parse_key(std::string_view value, std::int32_t* out) {
    return ini_value_number(value, INT32_MIN, INT32_MAX, out);
}
