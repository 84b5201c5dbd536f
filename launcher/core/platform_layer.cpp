// The launcher's entry and its thin platform layer: window, GL context, DPI scale,
// buffer swap, shutdown, and the start-up timing marks.
#include "launcher_family.h"
#include "launcher_internal.h"
#include "launcher_model.h"

#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Opens an SDL window with an OpenGL 3.3 core context, runs the launcher UI in it and hands the
// user's choice back to the caller. run_window drives the sequence: platform_open, model and theme
// set-up, backend_run, platform_close, then run_window_finish when the user plays or relaunches.
// platform_refresh_dpi keeps the window size, drawable size and scale in LauncherPlatform, and has
// to run again after a resize. The boot timing variables are shared by all marks, and this path
// outlives run_window so that the caller can read it after launcher_restart.
char launcher_restart_path[512];

namespace {

// -1 means not decided yet, 0 off and 1 on; the first mark settles it for the rest of the process.
int boot_timing_state = -1;
std::uint64_t boot_frequency, boot_start, boot_previous;

bool env_nonempty(const char* v) {
    return v && v[0];
}

}   // namespace

// The first value wins whenever it is non-empty, even if it switches timing off: "0" with "1"
// gives false, while an empty first value with "1" gives true. Only the first character is tested,
// so "01" counts as off.
bool boot_timing_wanted(const char* orx_value, const char* zyl_value) {
    const char* v = env_nonempty(orx_value) ? orx_value : zyl_value;
    return env_nonempty(v) && v[0] != '0';
}

void boot_timing_mark(const char* label) {
    if (boot_timing_state < 0) {
        // Set to off before the checks, so both early returns leave timing off and later marks
        // never read the environment again.
        boot_timing_state = 0;
        if (!boot_timing_wanted(std::getenv("ORX_LAUNCHER_BOOT_TIMING"),
                                std::getenv("ZYL_BOOT_TIMING")))
            return;
        boot_frequency = platform_perf_frequency();
        if (boot_frequency == 0) return;
        // The first mark sets time zero and then falls through, so it prints itself with values
        // near 0.0 ms.
        boot_start = boot_previous = platform_perf_counter();
        boot_timing_state = 1;
    }
    if (boot_timing_state == 0) return;
    const std::uint64_t now = platform_perf_counter();
    // Ticks become milliseconds in floating point: 25,000 ticks at 10,000,000 per second are 2.5
    // ms. Integer division would lose the fraction.
    const double delta =
        static_cast<double>(now - boot_previous) * 1000.0 / static_cast<double>(boot_frequency);
    const double total =
        static_cast<double>(now - boot_start) * 1000.0 / static_cast<double>(boot_frequency);
    boot_previous = now;
    std::fprintf(stderr, "[boot-timing] +%7.1f ms  total %7.1f ms  %s\n", delta, total,
                 label && label[0] ? label : "?");
    std::fflush(stderr);
}

// Returns 0 for "no forced scale". Only values above 1 and up to max count: with max 4, "1.5"
// gives 1.5, while "1", "5" and text that is not a number give 0.
float platform_forced_scale(const char* text, float max) {
    if (!text || !text[0]) return 0;
    const float v = static_cast<float>(std::atof(text));
    return (v > 1.0f && v <= max) ? v : 0;
}

// Prefers the pixel ratio between drawable and window, and uses the display's DPI only when that
// ratio shows no scaling. 1100 and 2200 give 2; equal widths at 144 DPI give 1.5; equal widths at
// 72 DPI stay at 1, because the larger of the two is taken.
float platform_scale_from(int window_w, int drawable_w, float display_dpi) {
    float ratio = 1.0f;
    if (window_w >= 1 && drawable_w >= 1)
        ratio = static_cast<float>(drawable_w) / static_cast<float>(window_w);
    float scale;
    if (ratio > 1.001f) {
        scale = ratio;
    } else if (display_dpi > 0) {
        const float dpi_scale = display_dpi / 96.0f;
        scale = dpi_scale > ratio ? dpi_scale : ratio;
    } else {
        scale = ratio;
    }
    return scale > 0 ? scale : 1.0f;
}

void platform_refresh_dpi(LauncherPlatform* p) {
    if (!p || !p->window) return;
    SDL_GetWindowSize(p->window, &p->window_w, &p->window_h);
    SDL_GL_GetDrawableSize(p->window, &p->drawable_w, &p->drawable_h);
    float dpi = 0;
    const bool high = p->window_w >= 1 && p->drawable_w >= 1 &&
                      static_cast<float>(p->drawable_w) / static_cast<float>(p->window_w) > 1.001f;
    // With a ratio above 1 the DPI would not be used, so the display is asked only otherwise. A
    // failed query leaves dpi at 0, and platform_scale_from then falls back on the ratio.
    if (!high) {
        const int display = SDL_GetWindowDisplayIndex(p->window);
        float hdpi = 0;
        if (display >= 0 && SDL_GetDisplayDPI(display, nullptr, &hdpi, nullptr) == 0 && hdpi > 0)
            dpi = hdpi;
    }
    float scale = platform_scale_from(p->window_w, p->drawable_w, dpi);
    const float forced = platform_forced_scale(SDL_getenv("ZYL_FORCE_SCALE"), 4.0f);
    if (forced > 0) {
        // Under a forced scale the logical size is worked back from the pixels, so that size times
        // scale still matches the drawable: 1650 pixels at 1.5 give 1100.
        p->window_w = static_cast<int>(static_cast<float>(p->drawable_w) / forced);
        p->window_h = static_cast<int>(static_cast<float>(p->drawable_h) / forced);
        scale = forced;
    }
    p->dpi_scale = scale;
}

bool platform_open(LauncherPlatform* p, const char* title, int width, int height) {
    if (!p) return false;
    // Clears the handles first, so after a failed open both are null and platform_close skips
    // them.
    std::memset(p, 0, sizeof *p);
    boot_timing_mark("kui:platform_open:begin");
    SDL_SetMainReady();
    // These hints come before SDL_Init because the video and controller drivers read them as they
    // start.
    SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
    SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "0");
    // Default priority yields to a value already set in the environment or by the host.
    SDL_SetHintWithPriority("SDL_JOYSTICK_HIDAPI_PS5", "1", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority("SDL_JOYSTICK_HIDAPI_PS5_RUMBLE", "1", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        std::fprintf(stderr, "[launcher] SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    const float forced = platform_forced_scale(SDL_getenv("ZYL_FORCE_SCALE"), 4.0f);
    if (forced > 0) {
        // Enlarges the real window so the layout keeps its logical size: 1100 at 1.5 opens 1650
        // wide, and platform_refresh_dpi divides it back to 1100.
        width = static_cast<int>(static_cast<float>(width) * forced);
        height = static_cast<int>(static_cast<float>(height) * forced);
    }
    p->window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window) {
        std::fprintf(stderr, "[launcher] SDL_CreateWindow failed: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    p->gl_context = SDL_GL_CreateContext(p->window);
    if (!p->gl_context) {
        std::fprintf(stderr, "[launcher] SDL_GL_CreateContext failed: %s\n", SDL_GetError());
        SDL_DestroyWindow(p->window);
        p->window = nullptr;
        SDL_Quit();
        return false;
    }
    SDL_GL_MakeCurrent(p->window, p->gl_context);
    SDL_GL_SetSwapInterval(1);
    SDL_RaiseWindow(p->window);
    // Fills in sizes and scale before the first frame needs them.
    platform_refresh_dpi(p);
    boot_timing_mark("kui:platform_open:window+gl_ready");
    return true;
}

// Deletes the context before the window it belongs to, and nulls both so a repeated call does not
// free them twice.
void platform_close(LauncherPlatform* p) {
    if (!p) return;
    if (p->gl_context) {
        SDL_GL_DeleteContext(p->gl_context);
        p->gl_context = nullptr;
    }
    if (p->window) {
        SDL_DestroyWindow(p->window);
        p->window = nullptr;
    }
    // Must precede SDL_Quit, while the video subsystem still exists; it keeps the launcher's GL
    // attributes from carrying over to a window opened later.
    SDL_GL_ResetAttributes();
    SDL_Quit();
}

void platform_swap(LauncherPlatform* p) {
    if (!p || !p->window) return;
    SDL_GL_SwapWindow(p->window);
}

// Copies the results out of the model, which must still be allocated. The ROM path is the model's,
// else the one passed in, else empty; it is cut to fit rom_out and always terminated.
void run_window_finish(LoopResult loop_result, const LauncherModel* m, LauncherSettings* settings,
                       const char* rom_in, char* rom_out, std::size_t rom_out_size) {
    (void)loop_result;
    if (settings) *settings = m->settings;
    if (const LauncherExtras* x = launcher_extras(); x->settings_handed_back)
        x->settings_handed_back(x->context, m);
    if (rom_out && rom_out_size != 0) {
        const char* chosen = m->rom_path[0] ? m->rom_path : (rom_in ? rom_in : "");
        std::snprintf(rom_out, rom_out_size, "%s", chosen);
    }
}

int run_window(const char* title, LauncherSettings* settings, const LauncherGameDesc* game,
               const char* assets_dir, const char* initial_rom_path, char* out_rom_path,
               std::size_t out_size) {
    (void)assets_dir;   // assets are found beside the executable
    // Cleared on entry so a path from an earlier call cannot be taken for this one's.
    launcher_restart_path[0] = '\0';
    boot_timing_mark("kui:run_window:enter");
    LauncherPlatform platform;
    if (!platform_open(&platform, title ? title : "Launcher", 1100, 880))
        return launcher_platform_failure;
    // The model is large (binding names of eight players); it lives on the heap for
    // the length of the call instead of on the stack.
    auto* model = static_cast<LauncherModel*>(std::malloc(sizeof(LauncherModel)));
    if (!model) {
        std::fprintf(stderr, "[launcher] out of memory for the launcher model\n");
        platform_close(&platform);
        return launcher_platform_failure;
    }
    // The memory from malloc is uninitialised, so model_init has to come before any other use of
    // the model.
    model_init(model, settings, game, initial_rom_path);
    bindings_load(model, model->hotkeys_path, game ? game->bindings_path : nullptr);
    boot_timing_mark("kui:model+binds_ready");
    LauncherTheme theme;
    theme_for_system(&theme, game ? game->system_id : nullptr);
    const LoopResult loop = backend_run(&platform, model, &theme);
    // The window goes away before the results are handed back, so the settings callback runs with
    // SDL already shut down. The model does not depend on the window and is freed last.
    platform_close(&platform);
    int result;
    // Anything but play or relaunch counts as quitting and skips run_window_finish, so
    // out_rom_path is left unwritten.
    if (loop != loop_play && loop != loop_relaunch) {
        result = launcher_quit;
    } else {
        run_window_finish(loop, model, settings, initial_rom_path, out_rom_path, out_size);
        result = launcher_play;
        if (loop == loop_relaunch) {
            // Copied to the global buffer because the model is freed below. With no built path the
            // buffer stays empty, though the result is still launcher_restart.
            if (model->built_path[0])
                std::snprintf(launcher_restart_path, sizeof launcher_restart_path, "%s",
                              model->built_path);
            result = launcher_restart;
        }
    }
    std::free(model);
    return result;
}
