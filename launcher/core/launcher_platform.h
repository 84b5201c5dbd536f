// launcher_platform.h — the launcher's thin platform layer under run_window (internal).
//
// State: LauncherPlatform (window, GL context, sizes, scale) lives in run_window's frame;
//   platform_open creates the window with an OpenGL 3.3 core context, platform_close
//   destroys both and shuts SDL down again. These are the launcher's own window functions
//   (internal to launcher/core), not the platform/ library's; the start-up marks name
//   them too ("kui:platform_open:...").
// Scale: the UI scale comes from the drawable-to-window ratio, else the display's DPI, and
//   ZYL_FORCE_SCALE can force one (platform_forced_scale).
// Timing marks: boot_timing_mark prints "kui:..." start-up marks when
//   ORX_LAUNCHER_BOOT_TIMING or ZYL_BOOT_TIMING asks for them.
#pragma once

#include "launcher.h"

#include <SDL.h>

#include <cstdint>

// ---- Platform layer -------------------------------------------------------------------

struct LauncherPlatform {
    SDL_Window* window;
    SDL_GLContext gl_context;
    std::int32_t window_w, window_h;       // screen coordinates (forced-scale adjusted)
    std::int32_t drawable_w, drawable_h;   // GL drawable in pixels
    float dpi_scale;                       // always > 0
    std::uint8_t quit_requested;
};

bool platform_open(LauncherPlatform* p, const char* title, int width, int height);
void platform_close(LauncherPlatform* p);
void platform_swap(LauncherPlatform* p);
void platform_refresh_dpi(LauncherPlatform* p);
// The scale a forced-scale text asks for, or 0 when it asks for none (1 < v <= max).
float platform_forced_scale(const char* text, float max);
// The UI scale from the window and drawable widths and the display's DPI (0 = unknown).
float platform_scale_from(int window_w, int drawable_w, float display_dpi);

void boot_timing_mark(const char* label);
// Decides on/off from the two environment values (either may be null).
bool boot_timing_wanted(const char* orx_value, const char* zyl_value);
