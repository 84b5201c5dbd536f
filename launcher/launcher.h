// launcher.h — the launcher window ("kestrel-ui") that runs before play.
//
// Entry: run_window (declared in the shared host/launcher header) opens an SDL2 window
//   with an OpenGL 3.3 core context, builds a LauncherModel from the host's
//   LauncherSettings and LauncherGameDesc, runs the Dear ImGui loop backend_run until
//   the user plays or quits, closes the window and shuts SDL down again.
// State: LauncherPlatform (window, context, sizes, scale) and LauncherModel (the whole
//   launcher state of one call) live in run_window's frame; SystemProfile rows and
//   LauncherTheme values are constant tables (launcher_profiles.h).
// Automation: ZYL_SCRIPT drives a run without a person (views, clicks, keys, waits,
//   screenshots, quit), one command per frame.
// Not modelled here: the pages of other console families and netplay (stand-ins that
//   do nothing for this console, launcher/extras/), the binding stores (default texts
//   until they land) and the in-game overlay (launcher/overlay/overlay.h).
// The page frame draws the dashboard and settings rows this console offers.
#pragma once

#include "launcher_records.h"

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

// Relaunch target of the last run_window that returned 3; empty otherwise.
extern char launcher_restart_path[512];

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
