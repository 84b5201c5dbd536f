// mod_provider.h — the launcher's Mods page for this program: one built-in package,
// "custom-widescreen", with one feature, "widescreen" (the custom scene renderer), and one
// option, "aspect" (fit, 16:9, 21:9, 32:9).
//
// State: the provider record, the "settings.ini" path it saves to and the last error text.
// Values: the [mods.widescreen] settings of RuntimeSettings (settings.h); the setters change
//         only those, widescreen_apply_aspect hands them to the scene renderer.
// Saving: mods_save re-reads "settings.ini" (the launcher may have written bindings to it),
//         puts the two mod values back and writes the whole file.
#pragma once

#include "game_spec.h"
#include "launcher_mods.h"

// The provider, or null when the game has no scene renderer.
ModProvider* mods_provider_init(const SceneRendererIface* scene_renderer,
                                const char* settings_path);

int mods_count_one(void* context);
int mods_package_info(void* context, int index, ModPackageInfo* out);
int mods_feature_info(void* context, int index, ModFeatureInfo* out);
int mods_option_info(void* context, const char* package_id, const char* feature_id, int index,
                     ModOptionInfo* out);
int mods_option_choice(void* context, const char* package_id, const char* feature_id,
                       const ModOptionInfo* option, int index, ModOptionChoice* out);
int mods_set_feature_enabled(void* context, const char* package_id, const char* feature_id,
                             int enabled);
int mods_set_option(void* context, const char* package_id, const char* feature_id,
                    const ModOptionInfo* option, const char* value);
int mods_save(void* context, const char* rom_path);
// Reads "settings.ini" at `path` again (what the launcher's stores wrote) and keeps the two
// mod values in memory: a save that failed leaves them for this run.
void mods_settings_reload(const char* path);
const char* mods_last_error(void* context);

// The aspect a text names (settings_aspect_parse): its SettingsAspect value, 0 "fit" or
// "adaptive", 1 "16:9", 2 "21:9", 3 "32:9"; -1 for anything else (also null).
int widescreen_parse_aspect(const char* text);
// The scene renderer's mode from the mod settings: "off" when disabled, else the aspect.
void widescreen_apply_aspect(const SceneRendererIface* scene_renderer);
