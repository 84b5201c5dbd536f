// launcher.h — the launcher window ("kestrel-ui") that a host opens before play.
//
// Entry: run_window opens the launcher's own SDL2 window with an OpenGL 3.3 core context,
//   shows the game the host describes in a LauncherGameDesc with the settings of a
//   LauncherSettings, runs the UI until the user plays or quits, closes the window and
//   shuts SDL down again. On play (and on a relaunch request) it copies the edited
//   settings back into the host's record and hands over the chosen ROM path.
// Records: the host zeroes both records and fills what it has; a descriptor field left
//   zero (or null) offers nothing. The launcher borrows the descriptor's pointers for the
//   length of the call only.
// Also offered: the in-game overlay (launcher_overlay.h) and the records of the Mods page
//   (launcher_mods.h).
// Automation: ZYL_SCRIPT drives a run without a person (views, clicks, keys, waits,
//   screenshots, quit), one command per frame.
// Not here: the pages of other console families and netplay (compiled in, dormant).
#pragma once

#include <cstddef>
#include <cstdint>

struct ModProvider;

// The settings the host lets the launcher edit; the launcher edits a copy and copies the
// whole block back on play.
struct LauncherSettings {
    std::uint32_t record_version;   // the host writes 2; carried through unchanged
    std::int32_t window_scale;
    std::int32_t fullscreen;
    std::int32_t linear_filter;
    std::int32_t widescreen;
    std::int32_t widescreen_cells;
    std::int32_t volume;
    std::int32_t skip_launcher;
    // Players 1 and 2.
    std::int32_t input_source[2];   // 0 none, 1 keyboard, 2 controller
    std::int32_t deadzone[2];       // percent
    std::int32_t pad_type[2];       // 0 three-button, 1 six-button
    std::uint32_t audio_enabled;    // the host writes 1; carried through unchanged
    std::uint32_t sample_rate;      // the host writes 48000
};

// What the host tells the launcher about the game.
struct LauncherGameDesc {
    const char* title;
    const char* region;
    std::uint32_t expected_crc32;
    std::int32_t has_crc32;
    std::int32_t generic_widescreen;   // offer the fixed widescreen rows
    std::int32_t players;
    const char* save_file_path;   // the cartridge save file, null without one
    const char* system_name;
    const char* system_id;
    const char* bindings_path;
    std::int32_t pad_types_enabled;
    std::int32_t pad_types_from_profile;
    const char* media_label;
    const char* cover_image_path;   // null: no box art
    ModProvider* mod_provider;      // null: no Mods page
    // The image's exact size in bytes, 0 when not given. With it the launcher applies the
    // host's own identity rule (rom_identity.h: the whole file, nothing skipped), so PLAY
    // is offered only for a file the host will run.
    std::uint32_t expected_size;
};

// run_window's results.
enum LauncherResult : int {
    launcher_play = 0,
    launcher_quit = 1,
    launcher_platform_failure = 2,
    launcher_restart = 3,
};

// Opens the launcher (title null: "Launcher"), runs it and returns a LauncherResult. On
// play and restart `out_rom_path` (at most `out_size` bytes) receives the ROM chosen in
// the UI, else `initial_rom_path`, else an empty text.
int run_window(const char* title, LauncherSettings* settings, const LauncherGameDesc* game,
               const char* assets_dir, const char* initial_rom_path, char* out_rom_path,
               std::size_t out_size);

// The relaunch target of the last run_window that returned launcher_restart; empty
// otherwise.
extern char launcher_restart_path[512];
