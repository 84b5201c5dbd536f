// settings.h — the user's settings file "settings.ini" and the remembered-ROM file.
//
// State: RuntimeSettings runtime_settings (video, audio, launcher and widescreen-mod
//        values) and the two InputPortConfig of input_config.h, which the [input.p1] and
//        [input.p2] sections fill.
// File: a small INI dialect the program writes and reads back and a user may edit:
//        '#' and ';' comment lines, [section] lines, "key = value" lines, read and
//        rewritten through the one settings-file reader and writer (ini_file.h); the
//        input sections' lines are those of settings_input.h, which the launcher's binding
//        store writes too. A ';' or '#' after blanks in a value begins a comment.
//        settings_load accepts any order, skips what it does not know and never fails on
//        a malformed line; a value of its own it cannot read (a number that does not fit
//        into 32 bits, a word where a number belongs, an unknown aspect or pad binding) is
//        reported with the file and line number, and that line is kept as the user wrote
//        it by every save until the setting is changed.
// Writing: settings_save writes a new file with a fixed set of lines; into an existing
//        file it writes the host's lines in place of their old values (a line that holds
//        the value already stays as it is, with its comment) and keeps every other line
//        and section where it stands. A file that exists but cannot be read
//        whole is reported and left alone. Every file here is written through
//        ini_file_write_text (the atomic writer), so a failed or interrupted save leaves the
//        previous file as it was, and so does one that would be larger than the reader
//        takes (ini_file_max_bytes).
// Not here: the overlay callbacks (they need the window; they use these records).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "input_config.h"

// RuntimeSettings.fullscreen: how the game's window covers the display. The file stores
// the number; a number above or below the range is read as the nearest kind.
enum SettingsFullscreen : std::int32_t {
    settings_fullscreen_windowed = 0,
    settings_fullscreen_desktop = 1,     // a borderless window the size of the desktop
    settings_fullscreen_exclusive = 2,   // the display's mode taken over
};

// RuntimeSettings.mods_widescreen_aspect: the scene renderer's picture shape. The file
// stores the name (settings_aspect_name); an unknown name is read as fit.
enum SettingsAspect : std::int32_t {
    settings_aspect_fit = 0,   // follows the window ("fit" or "adaptive")
    settings_aspect_16_9 = 1,
    settings_aspect_21_9 = 2,
    settings_aspect_32_9 = 3,
};
inline constexpr int settings_aspect_count = 4;

struct RuntimeSettings {
    std::int32_t window_scale;               // [video] window_scale, multiple of 320 x 224
    SettingsFullscreen fullscreen;           // [video] fullscreen
    std::int32_t linear_filter;              // [video] linear_filter
    std::int32_t widescreen;                 // [video] widescreen: fixed cell widening requested
    std::int32_t widescreen_cells;           // [video] widescreen_cells: cells added on each side
    std::int32_t mods_widescreen_enabled;    // [mods.widescreen] enabled
    SettingsAspect mods_widescreen_aspect;   // [mods.widescreen] aspect
    std::int32_t volume;                     // [audio] volume, percent
    std::int32_t skip_launcher;              // [launcher] skip_launcher
    std::int32_t sample_rate;                // [audio] sample_rate: the audio output rate in Hz
};

// The output rates the launcher offers; the only values [audio] sample_rate takes.
inline constexpr std::int32_t settings_sample_rates[4] = {32040, 32000, 44100, 48000};
bool settings_sample_rate_valid(std::int32_t rate);

extern RuntimeSettings runtime_settings;

// window_scale 2, widescreen_cells 8, volume 100, sample_rate 48000, windowed, aspect fit,
// everything else 0. Leaves the ports alone.
void settings_defaults();
// 1 when the file was read, 0 when it is missing or cannot be read (nothing changes then;
// a file that exists but cannot be read is reported on stderr).
int settings_load(const char* path);
// 1 when the whole file was written, else 0 (the previous file is then untouched; the
// reason is on stderr).
int settings_save(const char* path);
// The whole text of a new file as settings_save writes it.
std::string settings_format();

// The aspect a name stands for, in any case: "fit" or "adaptive", "16:9", "21:9", "32:9".
// False for any other name (also null); *out is then left alone.
bool settings_aspect_parse(const char* name, SettingsAspect* out);
// The name written for an aspect ("fit" for a number no aspect has).
const char* settings_aspect_name(SettingsAspect aspect);

// The remembered ROM path: the first line of the file, trimmed. True when it is not empty.
bool rom_cfg_read(const char* path, char* buffer, std::size_t size);
// Writes the text and a line feed (nothing for an empty text). True when written. A text
// the one line cannot hold whole (ini_text_one_line_problem) is refused with a message on
// stderr and the file keeps the ROM remembered before.
bool rom_cfg_write(const char* path, const char* text);
