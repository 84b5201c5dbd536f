// startup.h — the program's start-up, step by step, up to the identified ROM.
//
// Order: stdout line-buffered; executable directory; input defaults; command line;
// settings paths, defaults and "settings.ini"; the automated-run rule; the ROM path
// (argument, else in an interactive run the remembered ROM when skip_launcher is set, else
// the launcher, else the open-file dialog); the ROM read whole and its size and CRC-32
// checked against the game's GameSpec; the input script and the crash-report symbols.
// Nothing of the translated game runs before the identity check has passed.
// The remembered-ROM file is written only for a ROM that passed the identity check, and a
// remembered ROM that no longer passes sends the user to the launcher and the dialog
// instead of ending every start.
// Not here: SDL, the window, audio, the overlay, the machine (later start-up steps, which
// host_sdl_run carries out), the choices from "debug.ini" (startup_choices.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "launcher.h"
#include "launcher_overlay.h"
#include "options.h"
#include "platform.h"
#include "rom.h"

inline constexpr std::size_t startup_path_max = 600;

// What the game description gives start-up (from GameSpec).
struct StartupGame {
    const char* title;
    const char* short_id;   // "game" when the record has none
    std::uint32_t rom_crc32;
    std::uint32_t rom_size;
    std::uint32_t sram_start;
    std::uint32_t sram_end;
    int (*widescreen_parse)(const char* mode);   // the scene renderer's, null without one
    std::uint8_t widescreen_supported;
    bool has_scene_renderer;
    const char* cover_image;
};

// The game as the current GameSpec describes it.
StartupGame startup_game();

using StartupLauncherFn = int (*)(const char* title, LauncherSettings* settings,
                                  const LauncherGameDesc* game, const char* assets_dir,
                                  const char* initial_rom_path, char* out_rom_path,
                                  std::size_t out_size);
using StartupDialogFn = bool (*)(PlatformDialogKind kind, const char* title, const char* start,
                                 const PlatformFileFilter* filters, int filter_count, char* out,
                                 std::size_t out_size);

struct StartupHooks {
    StartupLauncherFn launcher;    // null: no launcher in this build (reads as no choice)
    StartupDialogFn file_dialog;   // null: no dialog (reads as cancelled)
};

struct HostStartup {
    StartupGame game;
    HostOptions options;
    bool automated;
    char settings_path[startup_path_max];
    char rom_cfg_path[startup_path_max];
    char rom_path[startup_path_max];
    RomImage rom;
};

// The paths of "settings.ini" and "rom-%s.cfg" in the executable's directory.
void startup_settings_paths(HostStartup* s);

// The launcher records, filled from the settings as the launcher expects them.
void startup_fill_launcher_settings(LauncherSettings* out);
// `save_path` receives the save-RAM path of the remembered ROM when there is one.
void startup_fill_game_desc(const HostStartup& s, const char* remembered_rom, LauncherGameDesc* out,
                            char* save_path, std::size_t save_path_size);
// Takes the edited launcher values back into the settings and the two ports; a port whose
// input source comes back as it was handed out keeps its device.
void startup_read_back_launcher(const LauncherSettings& in);

// Obtains the ROM path, loads the ROM and checks its identity. Returns -1 to go on
// (s->rom holds the image) or the exit code.
int startup_obtain_rom(HostStartup* s, const StartupHooks& hooks, const char* argv0);

// The whole start-up up to the identified ROM, the input script and the crash-report
// symbols, then the SDL start-up and the frame loop (host_sdl_run). Returns the
// program's exit code. The first thing each program does: it makes stdout line-buffered,
// so that its lines and stderr's keep their order in one file or pipe.
int host_main(int argc, char** argv, const StartupHooks& hooks);

// A write killed half-way leaves "<name>.tmp.XXXXXX" beside its target. Removes those of
// the files this program writes beside the executable (settings, the remembered ROM, the
// nine state slots, the ROM's save RAM and its first backup, the RAM dump), of the
// launcher's "config.ini" in the current folder and of the files the loaded input script
// writes, once they are a minute old; a write in progress in another instance is younger
// and kept. Returns the number removed.
int startup_remove_stale_temporaries(const HostStartup& s);
inline constexpr unsigned startup_stale_temporary_seconds = 60;
