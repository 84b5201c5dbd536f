#include "startup.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "crash_report.h"
#include "exit_code.h"
#include "frame_loop.h"
#include "game_spec.h"
#include "glue.h"
#include "host_paths.h"
#include "ini_file.h"
#include "input_config.h"
#include "input_script.h"
#include "machine.h"
#include "mod_provider.h"
#include "platform.h"
#include "savestate.h"
#include "sdl_startup.h"
#include "settings.h"
#include "sram.h"

StartupGame startup_game() {
    const GameSpec& g = *game_spec;
    StartupGame out{};
    out.title = g.title;
    out.short_id = game_spec_short_id();
    out.rom_crc32 = g.rom_crc32;
    out.rom_size = g.rom_size;
    out.sram_start = g.sram_start;
    out.sram_end = g.sram_end;
    out.widescreen_parse = g.scene_renderer ? g.scene_renderer->parse_mode : nullptr;
    out.has_scene_renderer = g.scene_renderer != nullptr;
    out.widescreen_supported = g.widescreen_supported;
    out.cover_image = g.cover_image;
    if (!out.title) out.title = "game";
    return out;
}

void startup_settings_paths(HostStartup* s) {
    std::snprintf(s->settings_path, sizeof s->settings_path, "%ssettings.ini", host_exe_dir);
    std::snprintf(s->rom_cfg_path, sizeof s->rom_cfg_path, "%srom-%s.cfg", host_exe_dir,
                  s->game.short_id ? s->game.short_id : "game");
}

namespace {

// The launcher's input source of a port's device: none, keyboard for an odd device
// number, gamepad for an even one.
SourceKind launcher_source_of(InputDevice device) {
    if (device == input_device_none) return source_kind_none;
    return (device & input_device_keyboard) ? source_kind_keyboard : source_kind_device;
}

// The launcher's fullscreen kind of the settings' one, and back (the same three kinds).
LauncherFullscreen launcher_fullscreen_of(SettingsFullscreen fullscreen) {
    switch (fullscreen) {
    case settings_fullscreen_windowed: return launcher_fullscreen_off;
    case settings_fullscreen_desktop: return launcher_fullscreen_borderless;
    case settings_fullscreen_exclusive: return launcher_fullscreen_exclusive;
    }
    return launcher_fullscreen_off;
}

SettingsFullscreen settings_fullscreen_of(LauncherFullscreen fullscreen) {
    switch (fullscreen) {
    case launcher_fullscreen_off: return settings_fullscreen_windowed;
    case launcher_fullscreen_borderless: return settings_fullscreen_desktop;
    case launcher_fullscreen_exclusive: return settings_fullscreen_exclusive;
    }
    return settings_fullscreen_windowed;
}

}   // namespace

void startup_fill_launcher_settings(LauncherSettings* out) {
    *out = LauncherSettings{};
    const RuntimeSettings& r = runtime_settings;
    out->record_version = 2;
    out->window_scale = r.window_scale;
    out->fullscreen = launcher_fullscreen_of(r.fullscreen);
    out->linear_filter = r.linear_filter;
    out->widescreen = r.widescreen;
    out->widescreen_cells = r.widescreen_cells;
    out->volume = r.volume;
    out->skip_launcher = r.skip_launcher;
    out->audio_enabled = 1;
    out->sample_rate = settings_sample_rate_valid(r.sample_rate) ? r.sample_rate : 48000;
    for (int p = 0; p < 2; ++p) {
        out->input_source[p] = launcher_source_of(input_ports[p].device);
        out->deadzone[p] = input_ports[p].deadzone;
        // The launcher's pad types are the profile's: id 0 three-button, id 1 six-button.
        out->pad_type[p] = input_ports[p].pad_type == input_pad_six_button ? 1 : 0;
    }
}

void startup_fill_game_desc(const HostStartup& s, const char* remembered_rom, LauncherGameDesc* out,
                            char* save_path, std::size_t save_path_size) {
    *out = LauncherGameDesc{};
    static char cover[startup_path_max];
    out->title = s.game.title;
    out->region = "NTSC-U (USA)";
    out->expected_crc32 = s.game.rom_crc32;
    // The identity check compares the CRC-32 of every ROM; without a configured identity it
    // refuses every ROM, and the launcher must say so rather than offer PLAY.
    out->has_crc32 = 1;
    out->expected_size = s.game.rom_size;
    static char identity_missing[200];
    std::snprintf(identity_missing, sizeof identity_missing,
                  "This build has no ROM identity configured, so it refuses every ROM. "
                  "README.md, \"%s\", tells how to configure it.",
                  rom_identity_readme_section);
    out->identity_missing_text =
        rom_identity_configured(s.game.rom_size, s.game.rom_crc32) ? nullptr : identity_missing;
    // The launcher's generic-widescreen offer is for a game that widens without a scene
    // renderer; this game has one (reached through the Mods page), so the flag stays 0.
    out->widescreen_offered = !s.game.has_scene_renderer && s.game.widescreen_supported ? 1 : 0;
    out->players = 2;
    if (save_path && save_path_size) save_path[0] = '\0';
    if (s.game.sram_start != 0 && remembered_rom && *remembered_rom && save_path &&
        sram_file_path(host_exe_dir, remembered_rom, save_path, save_path_size))
        out->save_file_path = save_path;
    // The launcher imports only a save of the size the game loads (a file of any other size
    // is ignored at start): the size of the game's save-RAM range.
    const std::uint32_t sram_first = s.game.sram_start & ~1u;
    if (s.game.sram_start != 0 && sram_first < s.game.sram_end &&
        s.game.sram_end - sram_first + 1 <= sysbus_sram_capacity)
        out->save_file_size = s.game.sram_end - sram_first + 1;
    out->system_name = "TAVO CORVANE";
    out->system_id = "corvane";
    out->bindings_path = s.settings_path;
    out->pad_types_enabled = 1;
    out->pad_types_from_profile = 1;
    out->media_label = "ROM";
    if (s.game.cover_image && *s.game.cover_image) {
        std::snprintf(cover, sizeof cover, "assets/img/%s", s.game.cover_image);
        out->boxart_path = cover;
    }
    out->mod_provider = mods_provider_init(game_spec->scene_renderer, s.settings_path);
}

void startup_read_back_launcher(const LauncherSettings& in) {
    RuntimeSettings& r = runtime_settings;
    r.window_scale = in.window_scale;
    r.fullscreen = settings_fullscreen_of(in.fullscreen);
    r.linear_filter = in.linear_filter;
    r.widescreen = in.widescreen;
    r.widescreen_cells = in.widescreen_cells;
    r.volume = in.volume;
    r.skip_launcher = in.skip_launcher;
    if (settings_sample_rate_valid(in.sample_rate)) r.sample_rate = in.sample_rate;
    for (int p = 0; p < 2; ++p) {
        // The launcher knows only none, keyboard and gamepad, so a port driven by both hands
        // the launcher "keyboard". Mapping that back would take the gamepad away at every
        // PLAY; a port the user left alone (its source handed back unchanged, no choice made)
        // therefore keeps its device as it was. A choice made in the launcher is taken as it
        // stands, also "Keyboard" for a port that was on both.
        const SourceKind src = in.input_source[p];
        if (in.input_source_chosen[p] || src != launcher_source_of(input_ports[p].device))
            input_ports[p].device = src == source_kind_keyboard ? input_device_keyboard
                                    : src == source_kind_device ? input_device_gamepad
                                                                : input_device_none;
        input_ports[p].pad_type =
            in.pad_type[p] == 1 ? input_pad_six_button : input_pad_three_button;
        input_ports[p].deadzone = in.deadzone[p];
    }
}

namespace {

bool file_opens(const char* path) {
    std::FILE* f = platform_open_regular_file(path);
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Loads the ROM at `path` and checks its identity: true when both pass.
bool load_and_identify(HostStartup* s, const char* path) {
    if (rom_load(path, &s->rom, stderr) != 0) return false;
    if (rom_check_identity(s->game.title, s->rom.data, s->rom.size, s->game.rom_size,
                           s->game.rom_crc32, stderr) != 0) {
        rom_release(&s->rom);
        return false;
    }
    return true;
}

// Runs the launcher; -1 to go on (with or without a path), else the exit code.
int run_launcher(HostStartup* s, const StartupHooks& hooks, bool* remember) {
    char remembered[startup_path_max];
    rom_cfg_read(s->rom_cfg_path, remembered, sizeof remembered);
    LauncherSettings ls;
    startup_fill_launcher_settings(&ls);
    LauncherGameDesc desc;
    char save_path[sram_path_max];
    startup_fill_game_desc(*s, remembered, &desc, save_path, sizeof save_path);
    char title[300];
    std::snprintf(title, sizeof title, "%s — Tavo Corvane Launcher", s->game.title);
    char assets[startup_path_max];
    std::snprintf(assets, sizeof assets, "%sassets", host_exe_dir);
    char chosen[startup_path_max] = "";
    const int result = hooks.launcher(title, &ls, &desc, assets, remembered, chosen, sizeof chosen);
    if (result == launcher_quit) return exit_code_ok;
    if (result != launcher_play) return -1;
    // The launcher's binding store may have rewritten the input sections; the mod values
    // chosen in the launcher stay, also when PLAY could not save them.
    mods_settings_reload(s->settings_path);
    startup_read_back_launcher(ls);
    if (!settings_save(s->settings_path))
        std::fprintf(stderr, "[NOTE] Could not save %s; the previous file is unchanged\n",
                     s->settings_path);
    if (chosen[0]) {
        std::snprintf(s->rom_path, sizeof s->rom_path, "%s", chosen);
        *remember = true;
    }
    return -1;
}

}   // namespace

int startup_obtain_rom(HostStartup* s, const StartupHooks& hooks, const char* argv0) {
    s->rom = RomImage{};
    s->rom_path[0] = '\0';
    if (s->options.rom_path) {
        // A cut path may name another file: an over-long one is refused, never shortened.
        const std::size_t len = std::strlen(s->options.rom_path);
        if (len >= sizeof s->rom_path) {
            std::fprintf(stderr, "ROM path is too long (%zu bytes, at most %zu): %.60s...\n", len,
                         sizeof s->rom_path - 1, s->options.rom_path);
            return exit_code_startup_failed;
        }
        std::snprintf(s->rom_path, sizeof s->rom_path, "%s", s->options.rom_path);
        return load_and_identify(s, s->rom_path) ? -1 : exit_code_startup_failed;
    }
    bool remember = false;
    if (!s->automated) {
        char remembered[startup_path_max];
        if (runtime_settings.skip_launcher && !s->options.force_launcher &&
            rom_cfg_read(s->rom_cfg_path, remembered, sizeof remembered) &&
            file_opens(remembered)) {
            if (load_and_identify(s, remembered)) {
                std::snprintf(s->rom_path, sizeof s->rom_path, "%s", remembered);
                return -1;
            }
            // A remembered ROM that no longer passes must not lock the user out.
            std::fprintf(stderr, "[ROM] the remembered ROM %s cannot be used; choose another\n",
                         remembered);
        }
        if (hooks.launcher) {
            const int r = run_launcher(s, hooks, &remember);
            if (r >= 0) return r;
        }
    }
    if (!s->rom_path[0]) {
        const PlatformFileFilter filters[2] = {{"Corvane/Tolva Brin ROM", "*.bin;*.tb;*.cor;*.smd"},
                                               {"All Files", "*.*"}};
        char title[300];
        std::snprintf(title, sizeof title, "Select %s ROM", s->game.title);
        char chosen[startup_path_max] = "";
        const bool picked = hooks.file_dialog &&
                            hooks.file_dialog(platform_dialog_open, title, nullptr, filters, 2,
                                              chosen, sizeof chosen) &&
                            chosen[0];
        if (!picked) {
            std::fprintf(stderr,
                         "Usage: %s <rom.bin>  (or install zenity/kdialog for a file picker)\n",
                         argv0 ? argv0 : "pelko");
            return exit_code_startup_failed;
        }
        std::snprintf(s->rom_path, sizeof s->rom_path, "%s", chosen);
    }
    if (!load_and_identify(s, s->rom_path)) return exit_code_startup_failed;
    // Only a ROM that passed the identity check is remembered.
    if (remember && !rom_cfg_write(s->rom_cfg_path, s->rom_path))
        std::fprintf(stderr, "[NOTE] Could not remember the ROM path in %s\n", s->rom_cfg_path);
    return -1;
}

int startup_remove_stale_temporaries(const HostStartup& s) {
    int removed =
        platform_remove_stale_temporaries(s.settings_path, startup_stale_temporary_seconds);
    removed += platform_remove_stale_temporaries(s.rom_cfg_path, startup_stale_temporary_seconds);
    char path[startup_path_max];
    for (int slot = 1; slot <= 9; ++slot) {
        char name[32];
        savestate_slot_name(slot, name, sizeof name);
        removed +=
            platform_remove_stale_temporaries(exe_path(name), startup_stale_temporary_seconds);
    }
    removed += platform_remove_stale_temporaries(exe_path("ramdump_native.bin"),
                                                 startup_stale_temporary_seconds);
    // The launcher's hot-key file, in the current folder.
    removed += platform_remove_stale_temporaries("config.ini", startup_stale_temporary_seconds);
    // The files the input script writes, named as its requests resolve them.
    struct Outputs {
        int removed;
    } outputs{0};
    input_script_each_output(
        [](void* context, const char* name) {
            char full[host_path_max];
            if (host_resolve_path(name, full, sizeof full))
                static_cast<Outputs*>(context)->removed +=
                    platform_remove_stale_temporaries(full, startup_stale_temporary_seconds);
        },
        &outputs);
    removed += outputs.removed;
    if (s.rom_path[0] && sram_file_path(host_exe_dir, s.rom_path, path, sizeof path)) {
        removed += platform_remove_stale_temporaries(path, startup_stale_temporary_seconds);
        char backup[startup_path_max + 8];
        std::snprintf(backup, sizeof backup, "%s.bak", path);
        removed += platform_remove_stale_temporaries(backup, startup_stale_temporary_seconds);
    }
    return removed;
}

int host_main(int argc, char** argv, const StartupHooks& hooks) {
    // The program's lines reach a file or pipe in the order they happen: stdout held back
    // in a block buffer would put "[host] ... accepted" after a later error on stderr. The
    // lines are few, so writing each at its end costs nothing. It comes before any output.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    static HostStartup s;   // large buffers; one per run
    s = HostStartup{};
    // Output nobody reads any more (a closed pipe) and a file-size limit fail the write at
    // hand, never the run: the saves are still to be written.
    platform_ignore_write_signals();
    host_init_exe_dir();
    input_defaults();
    s.game = startup_game();
    const int parsed =
        options_parse(argc, argv, &s.options, s.game.widescreen_parse, stdout, stderr);
    if (parsed >= 0) return parsed;
    startup_settings_paths(&s);
    settings_defaults();
    settings_load(s.settings_path);
    s.automated = options_is_automated(s.options, std::getenv("CORVANE_NO_LAUNCHER") != nullptr);
    const int rom = startup_obtain_rom(&s, hooks, argc > 0 ? argv[0] : nullptr);
    if (rom >= 0) return rom;
    // A script that fails to load would leave a run without its assertions and its EXIT,
    // which then passes (with --max-frames) or never ends: end before the first frame.
    if (s.options.input_script_path && !input_script_load(s.options.input_script_path)) {
        rom_release(&s.rom);
        return exit_code_bad_option;
    }
    // The crash report names return addresses from the symbol file beside the ROM.
    char symbols[startup_path_max];
    crash_report_symbols_path(s.rom_path, symbols, sizeof symbols);
    const int n = crash_report_load_symbols(symbols);
    if (n > 0) std::printf("[crash_report] loaded %d symbols from %s\n", n, symbols);
    glue_crash_hook = crash_report;   // runtime faults report through the host
    glue_fatal_exit_hook = frame_loop_fatal_exit;

    std::printf("[host] %s: ROM %s accepted\n", s.game.title, s.rom_path);
    startup_remove_stale_temporaries(s);
    // SDL, the machine and the frame loop (sdl_startup.h).
    return host_sdl_run(&s);
}
