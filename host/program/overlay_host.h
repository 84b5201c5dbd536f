// overlay_host.h — the host's side of the in-game settings overlay.
//
// State: OverlayHostContext overlay_host (window, renderer, streaming texture, the
//        overlay handle, the view mode: 0 native, 1 fixed 16:9, 2 adaptive).
// Descriptor: overlay_host_fill_desc completes start-up's description of the overlay
//        (startup_fill_overlay_desc) with the callbacks below.
// Callbacks (the overlay calls them with the context): runtime_settings_get / _set read
//        and change the running settings by item key, runtime_settings_action serves
//        "system.resume", runtime_settings_save writes "settings.ini".
// The setters change memory and the window only; the overlay saves after an accepted
// change.
#pragma once

#include <cstdint>

#include "launcher_overlay.h"

struct StartupGame;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

struct OverlayHostContext {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    Overlay* overlay;
    std::int32_t view_mode;
};

extern OverlayHostContext overlay_host;

int runtime_settings_get(void* context, const OverlayItem* item, std::int32_t* out);
int runtime_settings_set(void* context, const OverlayItem* item, std::int32_t value);
int runtime_settings_action(void* context, const OverlayItem* item);
void runtime_settings_save(void* context);

// The descriptor of this program's overlay: startup_fill_overlay_desc with context
// &overlay_host and the four runtime_settings_* callbacks.
void overlay_host_fill_desc(const StartupGame& game, OverlayHostDesc* out);

// Sets the scene renderer from the settings' mods-widescreen values ("off" when disabled,
// else the aspect name) when the game has one; the fixed widening goes off.
void overlay_host_apply_scene_aspect();
