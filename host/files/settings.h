// settings.h — the user's settings file "settings.ini" and the remembered-ROM file.
//
// State: RuntimeSettings runtime_settings (video, audio, launcher and widescreen-mod
//        values) and the two InputPortConfig of input_config.h, which the [input.p1] and
//        [input.p2] sections fill.
// File: a small INI dialect the program writes and reads back and a user may edit:
//        '#' and ';' comment lines, [section] lines, "key = value" lines. settings_save
//        writes a fixed set of lines; settings_load accepts any order, skips what it does
//        not know and never fails on a malformed line.
// Writing: every file here is written whole through platform_write_file_atomic, so a
//        failed or interrupted save leaves the previous file as it was.
// Not here: the overlay callbacks (they need the window; they use these records).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "input_config.h"

struct RuntimeSettings {
    std::int32_t window_scale;       // [video] window_scale, multiple of 320 x 224
    std::int32_t fullscreen;         // [video] fullscreen: 0 windowed, 1 desktop, 2 exclusive
    std::int32_t linear_filter;      // [video] linear_filter
    std::int32_t widescreen;         // [video] widescreen: fixed cell widening requested
    std::int32_t widescreen_cells;   // [video] widescreen_cells: cells added on each side
    std::int32_t mods_widescreen_enabled;   // [mods.widescreen] enabled
    std::int32_t
        mods_widescreen_aspect;   // [mods.widescreen] aspect: 0 fit, 1 16:9, 2 21:9, 3 32:9
    std::int32_t volume;          // [audio] volume, percent
    std::int32_t skip_launcher;   // [launcher] skip_launcher
};

extern RuntimeSettings runtime_settings;

// window_scale 2, widescreen_cells 8, volume 100, everything else 0. Leaves the ports alone.
void settings_defaults();
// 1 when the file was read, 0 when it cannot be opened (nothing changes then).
int settings_load(const char* path);
// 1 when the whole file was written, else 0 (the previous file is then untouched).
int settings_save(const char* path);
// Writes one [input.pN] section (port 0 or 1) with the writer's lines.
void settings_save_input_section(std::FILE* file, int port);
// The whole file text as settings_save writes it; malloc'ed, null on allocation failure.
char* settings_format(std::size_t* size);

// Aspect index of a name: "fit" or "adaptive" 0, "16:9" 1, "21:9" 2, "32:9" 3, else -1.
int settings_aspect_index(const char* name);
// The name written for an aspect index ("fit" for anything outside 0..3).
const char* settings_aspect_name(int index);

// Skips a UTF-8 byte-order mark at the start of a freshly opened file (editors write one).
void settings_skip_bom(std::FILE* file);
// Reads one line without its line feed into `line` (terminated). A NUL byte ends the line's
// text; the rest of that line is skipped, never the next one. *whole is false when the line
// did not fit into `size` - 1 bytes (its text is then cut). False at the end of the file.
bool settings_read_line(std::FILE* file, char* line, std::size_t size, bool* whole);

// Removes leading blanks and tabs and trailing blanks, tabs, CR and LF, in place.
char* str_trim(char* text);

// The remembered ROM path: the first line of the file, trimmed. True when it is not empty.
bool rom_cfg_read(const char* path, char* buffer, std::size_t size);
// Writes the text and a line feed (nothing for an empty text). True when written.
bool rom_cfg_write(const char* path, const char* text);
