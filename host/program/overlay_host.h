// overlay_host.h — the host's side of the in-game settings overlay.
//
// State: OverlayHostContext overlay_host (window, renderer, streaming texture, the
//        overlay handle, the view mode).
// Descriptor: startup_fill_overlay_desc describes the overlay (title, items, flags);
//        overlay_host_fill_desc completes it with the callbacks below.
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

// OverlayHostContext.view_mode: the overlay's "display.view_mode" item, whose value is the
// mode (the overlay's choices are in this order).
enum OverlayViewMode : std::int32_t {
    overlay_view_native = 0,       // the console's picture, no widening
    overlay_view_fixed_wide = 1,   // the fixed cell widening, 16:9
    overlay_view_adaptive = 2,     // the scene renderer following the window
};

struct OverlayHostContext {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    Overlay* overlay;
    OverlayViewMode view_mode;
};

extern OverlayHostContext overlay_host;

int runtime_settings_get(void* context, const OverlayItem* item, std::int32_t* out);
int runtime_settings_set(void* context, const OverlayItem* item, std::int32_t value);
int runtime_settings_action(void* context, const OverlayItem* item);
void runtime_settings_save(void* context);

// The overlay's description: title, subtitle, context, system id, item flags $1823, view
// modes 7 and the host's two extra items. The four settings callbacks are left for the
// caller (overlay_host_fill_desc adds them).
void startup_fill_overlay_desc(const StartupGame& game, void* context, OverlayHostDesc* out);
extern const OverlayItem startup_overlay_extra_items[2];

// The descriptor of this program's overlay: startup_fill_overlay_desc with context
// &overlay_host and the four runtime_settings_* callbacks.
void overlay_host_fill_desc(const StartupGame& game, OverlayHostDesc* out);

// Sets the scene renderer from the settings' mods-widescreen values ("off" when disabled,
// else the aspect name) when the game has one; the fixed widening goes off.
void overlay_host_apply_scene_aspect();
