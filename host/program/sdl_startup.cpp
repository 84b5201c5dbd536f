#include "sdl_startup.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "audio.h"
#include "audio_out.h"
#include "colour_model.h"
#include "controllers.h"
#include "exit_code.h"
#include "fixed_widescreen.h"
#include "frame_loop.h"
#include "game_spec.h"
#include "glue.h"
#include "host_paths.h"
#include "launcher_overlay.h"
#include "machine.h"
#include "machine_env.h"
#include "mod_provider.h"
#include "overlay_host.h"
#include "platform.h"
#include "settings.h"
#include "sram.h"
#include "startup_choices.h"
#include "video.h"

namespace {

int perf_fd = -2;   // -2 not tried yet, -1 unavailable

}   // namespace

std::uint64_t bench_process_cycle_time() {
    if (perf_fd == -2) {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_CPU_CYCLES;
        attr.inherit = 1;
        perf_fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (perf_fd < 0) perf_fd = -1;
    }
    if (perf_fd < 0) return 0;
    std::uint64_t value = 0;
    if (read(perf_fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) return 0;
    return value;
}

double bench_process_cpu_seconds() {
    return platform_process_cpu_seconds();
}

void sdl_startup_window_title(char* out, std::size_t size, const char* title, int port) {
    if (port)
        std::snprintf(out, size, "%s  [ %s ]  port %d", title, "RECOMPILED - native", port);
    else
        std::snprintf(out, size, "%s  [ %s ]", title, "RECOMPILED - native");
}

int host_sdl_run(HostStartup* s) {
    const HostOptions& o = s->options;
    const GameSpec& g = *game_spec;
    const bool bench = o.benchmark_frames != 0;
    host_run = HostRun{};
    host_run.startup = s;
    host_run.benchmark = bench;
    host_run.max_frames = o.max_frames;

    // SDL and the controllers.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) !=
        0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return exit_code_startup_failed;
    }
    gamepad_open_all();
    // SDL turns SIGINT and SIGTERM into a quit; a closed terminal or SIGQUIT ends the run the
    // same way, with the save RAM written.
    platform_quit_signals_install();

    char title[512];
    sdl_startup_window_title(title, sizeof title, s->game.title, o.port);

    // Widescreen: the fixed widening from the settings and the environment; a game with a
    // scene renderer takes its mode from --widescreen, else from the settings, and leaves
    // the fixed widening off.
    widescreen_env_config();
    if (g.scene_renderer) {
        if (o.widescreen_mode) {
            runtime_settings.mods_widescreen_enabled = std::strcmp(o.widescreen_mode, "off") != 0;
            if (const int a = widescreen_parse_aspect(o.widescreen_mode); a >= 0)
                runtime_settings.mods_widescreen_aspect = static_cast<SettingsAspect>(a);
            if (g.scene_renderer->parse_mode) g.scene_renderer->parse_mode(o.widescreen_mode);
        } else {
            overlay_host_apply_scene_aspect();
        }
        widescreen.request = false;
    }

    // The window: 320 x 224 times the scale, or 16:9 around the widened picture.
    const int scale = std::clamp(runtime_settings.window_scale, 1, 8);
    int ww = 320 * scale, wh = 224 * scale;
    const bool wide = widescreen_fixed_active();
    if (wide) {
        ww = widescreen_fixed_width() * scale;
        wh = ww * 9 / 16;
    }
    std::uint32_t flags = SDL_WINDOW_RESIZABLE | (bench ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (!bench && runtime_settings.fullscreen == settings_fullscreen_desktop)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!bench && runtime_settings.fullscreen == settings_fullscreen_exclusive)
        flags |= SDL_WINDOW_FULLSCREEN;
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return exit_code_startup_failed;
    }
    std::printf("[VIDEO] window %dx%d (%s)\n", ww, wh, wide ? "16:9 widescreen" : "4:3");
    video_present.window = window;

    // Scaling filter of the streaming texture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, runtime_settings.linear_filter ? "1" : "0");
    video_present.linear_filter = runtime_settings.linear_filter != 0;

    // Renderer: accelerated, with vsync outside benchmark runs; without vsync when that
    // fails.
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED |
            (bench ? 0u : static_cast<std::uint32_t>(SDL_RENDERER_PRESENTVSYNC)));
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        // Only accelerated renderers are asked for: SDL's software renderer is used when the
        // user names it (a video driver without an accelerated one, such as "dummy").
        const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (named && *named)
            std::fprintf(stderr,
                         "SDL_CreateRenderer: %s (SDL_RENDER_DRIVER=%s); the program ends\n",
                         SDL_GetError(), named);
        else
            std::fprintf(
                stderr,
                "SDL_CreateRenderer: %s: no accelerated renderer for this video driver, so "
                "the program ends; set SDL_RENDER_DRIVER=software for SDL's software "
                "renderer\n",
                SDL_GetError());
        return exit_code_startup_failed;
    }
    video_present.renderer = renderer;
    if (bench) video_release_undrawn_pixels(renderer, nullptr);
    if (bench) {
        SDL_RendererInfo info{};
        const bool have = SDL_GetRendererInfo(renderer, &info) == 0;
        std::printf("CORVANEPORT_BENCHMARK_RENDERER name=%s vsync=%d\n",
                    have && info.name ? info.name : "(unknown)",
                    have && (info.flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0);
    }

    // Logical size and the streaming texture.
    video_set_logical_size(renderer);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          static_cast<int>(framebuffer.stride), static_cast<int>(video_max_rows));
    if (!texture) {
        std::fprintf(stderr, "SDL_CreateTexture: %s\n", SDL_GetError());
        return exit_code_startup_failed;
    }
    video_present.texture = texture;
    if (bench) video_release_undrawn_pixels(renderer, texture);
    video_choose_upload_rule();

    // Audio device (none in benchmark runs).
    if (o.psg_vol_div_given) audio_set_psg_divisor(o.psg_vol_div);
    if (!bench) {
        audio_open(audio_internal_rate, runtime_settings.sample_rate);
        audio_set_volume(runtime_settings.volume);
    }

    // The in-game overlay.
    overlay_host.window = window;
    overlay_host.renderer = renderer;
    overlay_host.texture = texture;
    overlay_host.view_mode =
        (g.scene_renderer && g.scene_renderer->is_enabled && g.scene_renderer->is_enabled())
            ? overlay_view_adaptive
        : widescreen.request ? overlay_view_fixed_wide
                             : overlay_view_native;
    OverlayHostDesc overlay_desc;
    overlay_host_fill_desc(s->game, &overlay_desc);
    overlay_host.overlay = overlay_create(&overlay_desc);
    host_run.overlay = overlay_host.overlay;

    // Machine, game fiber, sound chips; the machine's settings from the environment first.
    MachineSettings machine_settings;
    machine_env_read_process(&machine_settings);
    machine_apply_settings(machine_settings);
    machine_reset();
    runtime_init(s->rom.data, s->rom.size);
    audio_chips_init();
    boop_reset();

    // Colour model of the presented picture (CORVANE_SCREEN).
    const char* screen = std::getenv("CORVANE_SCREEN");
    int model = 0;
    if (screen && *screen && screen_model_parse(screen, &model) && model != screen_model_raw) {
        screen_model_init(&video_present.colour_table, model, -1);
        video_present.colour_model_on = true;
        std::printf("[VIDEO-SCREEN] present-time color model '%s' ENABLED (present-only; raw VDP "
                    "output unchanged + still the oracle)\n",
                    screen);
    } else {
        screen_model_init(&video_present.colour_table, screen_model_raw, -1);
        video_present.colour_model_on = false;
    }

    // Save RAM: its window on the bus, then its file; the ROM image is no longer needed.
    sysbus_sram_from_header(sysbus_main);
    sysbus_sram_set_range(sysbus_main, g.sram_start, g.sram_end);
    sram_load(s->rom_path);
    rom_release(&s->rom);
    if (sram_tracking.apart && !bench) {
        // Said on screen as well: the player would otherwise expect the saves to be kept.
        const bool in_use = !sram_tracking.hold_failed;
        char text[sizeof sram_tracking.path + sizeof sram_tracking.apart_reason + 128];
        std::snprintf(text, sizeof text, "%s:\n%s;\n%s.", sram_tracking.path,
                      sram_tracking.apart_reason, sram_apart_text);
        std::snprintf(title + std::strlen(title), sizeof title - std::strlen(title), "%s",
                      in_use ? "  (saves not kept: the save file is in use)"
                             : "  (saves not kept: the save file cannot be held)");
        SDL_SetWindowTitle(window, title);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING,
                                 in_use ? "Save file in use" : "Save file not held", text, window);
    }

    // "debug.ini" and the choices it feeds: interlace display, frame rate, pacing.
    DebugIni ini;
    char ini_path[host_path_max];
    std::snprintf(ini_path, sizeof ini_path, "%s", exe_path("debug.ini"));
    debug_ini_load(ini_path, &ini);
    host_run.debug_ini_present = ini.present;
    video_present.interlace_raw = startup_interlace_mode(o.interlace_display_mode, ini, stdout);
    host_run.target_fps = startup_target_fps(o.target_fps, ini, stdout);
    glue.accurate = startup_pacing_accurate(o.pacing_mode, ini, stdout);

    // A memory-write log request is refused: the facility is not in this program.
    startup_mem_write_log(o.mem_write_log_spec, stdout);
    // Optional captures and logs: WAV, framelog, yield log.
    if (o.wav_path && wav_capture_start(o.wav_path) != 0)
        std::printf("[WAV] failed to open %s\n", o.wav_path);
    if (o.framelog_path) {
        host_run.framelog = std::fopen(o.framelog_path, "w");
        // The run goes on without it, but a log asked for is not missed without a word.
        if (!host_run.framelog)
            std::fprintf(stderr, "[framelog] cannot open %s: %s; no frame log is written\n",
                         o.framelog_path, std::strerror(errno));
    }
    // A FIFO or device in the log's place is neither waited on nor written to.
    bool yield_log_special = false;
    glue.yield_log = platform_open_regular_for_writing(exe_path("yield_log_native.log"), false,
                                                       &yield_log_special);
    if (yield_log_special)
        std::fprintf(stderr, "[files] %s is not a regular file; not written\n",
                     exe_path("yield_log_native.log"));
    if (glue.yield_log)
        std::fprintf(glue.yield_log, "# frame cycle_acc v_vblank_count vbla_routine\n");

    // Sound runs unless --turbo; a benchmark run takes its start values last.
    audio_set_running(!o.turbo);
    if (bench) {
        host_run.bench_counter = platform_perf_counter();
        host_run.bench_cpu_seconds = bench_process_cpu_seconds();
        host_run.bench_cycles = bench_process_cycle_time();
    }
    return frame_loop_run();
}
