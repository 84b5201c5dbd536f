/*
 * Links the settings overlay to the running program. Items are matched by their key strings, and
 * their values are read from and written to runtime_settings, the overlay context and the live
 * window, texture, audio and scene renderer. overlay_host_fill_desc hands the overlay a descriptor
 * whose callbacks get &overlay_host back as their context. A setter stores the new value and then
 * applies it to whatever live object exists; writing to disk is left to runtime_settings_save.
 */
#include "overlay_host.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

#include "audio_out.h"
#include "fixed_widescreen.h"
#include "game_spec.h"
#include "host_paths.h"
#include "settings.h"
#include "startup.h"   // StartupGame
#include "video.h"

OverlayHostContext overlay_host{};

namespace {

// A null item or a null key matches nothing, so the callbacks below fall through to their "not
// handled" result of 0.
bool key_is(const OverlayItem* item, const char* key) {
    return item && item->key && std::strcmp(item->key, key) == 0;
}

// The renderer and its function pointers may each be null, which counts as disabled; game_spec
// itself must already be set.
bool scene_enabled() {
    const SceneRendererIface* s = game_spec->scene_renderer;
    return s && s->is_enabled && s->is_enabled() != 0;
}

void scene_parse(const char* mode) {
    const SceneRendererIface* s = game_spec->scene_renderer;
    if (s && s->parse_mode) s->parse_mode(mode);
}

}   // namespace

void overlay_host_apply_scene_aspect() {
    if (game_spec->scene_renderer) {
        scene_parse(runtime_settings.mods_widescreen_enabled
                        ? settings_aspect_name(runtime_settings.mods_widescreen_aspect)
                        : "off");
    }
    // Cleared even when the game has no scene renderer, so the two ways of widening are not both
    // requested after this call.
    widescreen.request = false;
}

// Returns 1 for a known key and 0 for an unknown one, in which case *out is left untouched. A null
// out turns the call into a test of whether the key is known. The widescreen toggle reports the
// renderer's live state, while the aspect comes from the stored setting.
int runtime_settings_get(void* context, const OverlayItem* item, std::int32_t* out) {
    const auto* ctx = static_cast<const OverlayHostContext*>(context);
    const RuntimeSettings& r = runtime_settings;
    std::int32_t v;
    if (key_is(item, "display.fullscreen"))
        v = r.fullscreen;
    else if (key_is(item, "display.window_scale"))
        v = r.window_scale;
    else if (key_is(item, "display.view_mode"))
        v = ctx ? ctx->view_mode : overlay_view_native;
    else if (key_is(item, "graphics.linear_filter"))
        v = r.linear_filter;
    else if (key_is(item, "audio.volume"))
        v = r.volume;
    else if (key_is(item, "mods.widescreen.enabled"))
        v = scene_enabled() ? 1 : 0;
    else if (key_is(item, "mods.widescreen.aspect"))
        v = r.mods_widescreen_aspect;
    else
        return 0;
    if (out) *out = v;
    return 1;
}

// Returns 1 when the value was taken and 0 when the key is unknown or the aspect is out of range.
int runtime_settings_set(void* context, const OverlayItem* item, std::int32_t value) {
    auto* ctx = static_cast<OverlayHostContext*>(context);
    RuntimeSettings& r = runtime_settings;
    if (key_is(item, "mods.widescreen.enabled") || key_is(item, "mods.widescreen.aspect")) {
        if (key_is(item, "mods.widescreen.enabled")) {
            r.mods_widescreen_enabled = value != 0;
        } else {
            // Checked before the cast and before anything is stored, so a refused value changes
            // nothing. With four aspects, 0 to 3 pass and -1 or 4 is refused.
            if (value >= settings_aspect_count || value < 0) return 0;
            r.mods_widescreen_aspect = static_cast<SettingsAspect>(value);
        }
        // An aspect picked while widescreen is disabled is stored, but the renderer still gets
        // "off"; it takes effect when the toggle is next turned on.
        overlay_host_apply_scene_aspect();
        return 1;
    }
    if (key_is(item, "display.fullscreen")) {
        // The item's choices are the kinds in their order (windowed, borderless, exclusive).
        r.fullscreen = static_cast<SettingsFullscreen>(value);
        if (ctx && ctx->window)
            SDL_SetWindowFullscreen(ctx->window, r.fullscreen == settings_fullscreen_exclusive
                                                     ? SDL_WINDOW_FULLSCREEN
                                                 : r.fullscreen == settings_fullscreen_desktop
                                                     ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                     : 0);
        return 1;
    }
    if (key_is(item, "display.window_scale")) {
        r.window_scale = value;
        // A fullscreen window keeps its size and the scale is only stored. In a window, scale 3
        // gives 960 x 672.
        if (ctx && ctx->window &&
            !(SDL_GetWindowFlags(ctx->window) &
              (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)))
            SDL_SetWindowSize(ctx->window, value * 320, value * 224);
        return 1;
    }
    if (key_is(item, "display.view_mode")) {
        const OverlayViewMode mode = static_cast<OverlayViewMode>(value);
        // The mode lives in the context and not in runtime_settings; without a context the
        // widening request and the renderer mode still change.
        if (ctx) ctx->view_mode = mode;
        widescreen.request = mode != overlay_view_native;
        scene_parse(mode == overlay_view_adaptive ? "fit" : "off");
        if (mode == overlay_view_fixed_wide) widescreen.cells = 8;
        return 1;
    }
    if (key_is(item, "graphics.linear_filter")) {
        r.linear_filter = value;
        SDL_Texture* tex = ctx ? ctx->texture : nullptr;
        // The presentation state follows only if the texture takes the filter, and the upload rule
        // is chosen after the flag is set, in the same order as at startup.
        if (tex && video_set_texture_filter(tex, value != 0)) {
            video_present.linear_filter = value != 0;
            video_choose_upload_rule();
        }
        return 1;
    }
    if (key_is(item, "audio.volume")) {
        r.volume = value;
        audio_set_volume(value);
        return 1;
    }
    return 0;
}

int runtime_settings_action(void* context, const OverlayItem* item) {
    if (!key_is(item, "system.resume")) return 0;
    auto* ctx = static_cast<OverlayHostContext*>(context);
    overlay_close(ctx ? ctx->overlay : nullptr);
    return 1;
}

// A failed save is only reported; the changed settings stay in force for this run.
void runtime_settings_save(void*) {
    if (!settings_save(exe_path("settings.ini")))
        std::fprintf(stderr, "[NOTE] Could not save runtime settings.ini\n");
}

namespace {

// In the order of the aspect kinds: the item's value is the kind.
constexpr const char* aspect_choice_labels[settings_aspect_count] = {"Adaptive", "16:9", "21:9",
                                                                     "32:9"};

}   // namespace

// The keys must match the strings tested in runtime_settings_get and runtime_settings_set, which
// are the only link between an item and its setting. The array size is repeated as
// extra_item_count below.
const OverlayItem startup_overlay_extra_items[2] = {
    {"mods.widescreen.enabled", "Mods", "Widescreen",
     "Opt-in custom scene renderer with expanded objects and screen-anchored HUD.",
     overlay_item_toggle, 0, 1, 1, nullptr, 0},
    {"mods.widescreen.aspect", "Mods", "Aspect ratio",
     "Adaptive follows the whole window without a 32:9 cap.", overlay_item_choice,
     settings_aspect_fit, settings_aspect_32_9, 1, aspect_choice_labels, settings_aspect_count},
};

void startup_fill_overlay_desc(const StartupGame& game, void* context, OverlayHostDesc* out) {
    *out = OverlayHostDesc{};
    out->title = game.title;
    out->subtitle = "Corvane runtime settings";
    out->context = context;
    out->system_id = "corvane";
    out->view_mode_flags = 7;
    // With the scene renderer its two items stand in for the built-in view mode (bit 2);
    // without one the built-in view mode is offered and the extra items are left out.
    if (game.has_scene_renderer) {
        out->item_flags = 0x1823;
        out->extra_items = startup_overlay_extra_items;
        out->extra_item_count = 2;
    } else {
        // Differs from 0x1823 only by the added 4, which is bit 2; the extra item fields keep
        // their defaults from the reset above.
        out->item_flags = 0x1827;
    }
}

// The fill must come first because it resets the whole descriptor and would wipe callbacks set
// before it.
void overlay_host_fill_desc(const StartupGame& game, OverlayHostDesc* out) {
    startup_fill_overlay_desc(game, &overlay_host, out);
    out->get_value = runtime_settings_get;
    out->set_value = runtime_settings_set;
    out->run_action = runtime_settings_action;
    out->save = runtime_settings_save;
}
