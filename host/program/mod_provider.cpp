/*
 * Presents the widescreen scene renderer to the launcher as a mod package, through a table of
 * callbacks. mods_provider_init fills the table and keeps the settings path. The info callbacks
 * then build their answers from runtime_settings on request, and the setters change the same two
 * values in memory. Those values reach the disk only through mods_save, and the renderer only
 * through widescreen_apply_aspect, so a change needs both calls to be stored and to take effect.
 */
#include "mod_provider.h"

#include <cstdio>
#include <cstring>

#include "settings.h"

namespace {

constexpr const char* package_id_text = "custom-widescreen";
constexpr const char* feature_id_text = "widescreen";
constexpr const char* option_key_text = "aspect";

ModProvider provider{};
// A path longer than 599 characters is cut by put, and mods_save would then use the shortened
// path.
char settings_path[600];
char last_error[128];

// The array size is deduced from the argument, so a longer text is cut to fit and still
// terminated. `dst` must be a real array, not a pointer, and `text` must not be null.
template <std::size_t N> void put(char (&dst)[N], const char* text) {
    std::snprintf(dst, N, "%s", text);
}

// Only `a` may be null, which counts as no match; `b` is one of the constants above.
bool is(const char* a, const char* b) {
    return a && std::strcmp(a, b) == 0;
}

bool ids_match(const char* package_id, const char* feature_id) {
    return is(package_id, package_id_text) && is(feature_id, feature_id_text);
}

}   // namespace

// The path is copied, so the caller's text need not outlive the call. The returned pointer refers
// to the single static record, which a later call resets and fills again. Without a renderer the
// function returns before touching any state.
ModProvider* mods_provider_init(const SceneRendererIface* scene_renderer, const char* path) {
    if (!scene_renderer) return nullptr;
    put(settings_path, path ? path : "");
    last_error[0] = '\0';
    provider = ModProvider{};
    provider.package_count = mods_count_one;
    provider.package_info = mods_package_info;
    provider.save = mods_save;
    provider.last_error = mods_last_error;
    provider.feature_count = mods_count_one;
    provider.feature_info = mods_feature_info;
    provider.option_info = mods_option_info;
    provider.option_choice = mods_option_choice;
    provider.set_feature_enabled = mods_set_feature_enabled;
    provider.set_option = mods_set_option;
    provider.package_ext = ".cormod";
    provider.package_desc = "Corvaneport mod package";
    return &provider;
}

int mods_count_one(void*) {
    return 1;
}

int mods_package_info(void*, int index, ModPackageInfo* out) {
    // A refused call returns 0 and leaves `out` untouched; an accepted one clears the record
    // first, so fields not set below hold their defaults.
    if (index != 0 || !out) return 0;
    *out = ModPackageInfo{};
    put(out->id, package_id_text);
    put(out->version, "1");
    put(out->title, "Widescreen");
    put(out->author, "Corvaneport developers");
    put(out->description,
        "Opt-in custom scene renderer with expanded scenery, objects and screen-anchored HUD.");
    put(out->licence, "Same as the program");
    // This is a snapshot: after mods_set_feature_enabled the record has to be asked for again to
    // show the new state.
    out->enabled = runtime_settings.mods_widescreen_enabled ? 1 : 0;
    out->option_count = 1;
    return 1;
}

int mods_feature_info(void*, int index, ModFeatureInfo* out) {
    if (index != 0 || !out) return 0;
    *out = ModFeatureInfo{};
    const bool on = runtime_settings.mods_widescreen_enabled != 0;
    put(out->id, feature_id_text);
    put(out->package_id, package_id_text);
    put(out->version, "1");
    put(out->package_title, "Widescreen");
    put(out->feature_title, "Widescreen");
    put(out->author, "Corvaneport developers");
    put(out->description,
        "Use the custom scene renderer. Adaptive follows the entire window without a 32:9 cap. "
        "Disabled restores native rendering.");
    put(out->group, "Presentation");
    put(out->state, on ? "Enabled (experimental)" : "Disabled (native renderer)");
    out->enabled = on ? 1 : 0;
    out->option_count = 1;
    return 1;
}

int mods_option_info(void*, const char* package_id, const char* feature_id, int index,
                     ModOptionInfo* out) {
    if (!ids_match(package_id, feature_id) || index != 0 || !out) return 0;
    *out = ModOptionInfo{};
    put(out->key, option_key_text);
    put(out->label, "Aspect ratio");
    put(out->help,
        "Fixed 16:9, 21:9, 32:9, or Adaptive to fit the window. Pixels are not stretched.");
    put(out->value, settings_aspect_name(runtime_settings.mods_widescreen_aspect));
    put(out->default_value, "fit");
    out->kind = mod_option_choice;
    out->step = 1;
    // mods_option_choice accepts indexes from 0 up to one below this same count.
    out->choice_count = settings_aspect_count;
    return 1;
}

int mods_option_choice(void*, const char* package_id, const char* feature_id,
                       const ModOptionInfo* option, int index, ModOptionChoice* out) {
    if (!ids_match(package_id, feature_id) || !option || !is(option->key, option_key_text) ||
        index < 0 || index >= settings_aspect_count || !out)
        return 0;
    *out = ModOptionChoice{};
    // The choice index is the enum value itself, so the list follows the order of SettingsAspect:
    // index 1 is 16:9 and index 3 is 32:9.
    const SettingsAspect aspect = static_cast<SettingsAspect>(index);
    put(out->value, settings_aspect_name(aspect));
    // Only the label is reworded for the adaptive choice; the value keeps the settings name, as
    // mods_option_info reports it.
    put(out->label,
        aspect == settings_aspect_fit ? "Adaptive (fit window)" : settings_aspect_name(aspect));
    return 1;
}

int mods_set_feature_enabled(void*, const char* package_id, const char* feature_id, int enabled) {
    if (!ids_match(package_id, feature_id)) return 0;
    // Any non-zero argument is stored as 1.
    runtime_settings.mods_widescreen_enabled = enabled != 0;
    return 1;
}

int mods_set_option(void*, const char* package_id, const char* feature_id,
                    const ModOptionInfo* option, const char* value) {
    if (!ids_match(package_id, feature_id) || !option || !is(option->key, option_key_text))
        return 0;
    const int a = widescreen_parse_aspect(value);
    // Zero is a valid result (fit), so only a negative one is refused, and the aspect set before
    // then stays.
    if (a < 0) return 0;
    runtime_settings.mods_widescreen_aspect = static_cast<SettingsAspect>(a);
    return 1;
}

void mods_settings_reload(const char* path) {
    // Both values must be copied before settings_load, which would otherwise replace a choice just
    // made with the one in the file. With enabled 1 in memory and 0 in the file, 1 remains
    // afterwards.
    const std::int32_t enabled = runtime_settings.mods_widescreen_enabled;
    const SettingsAspect aspect = runtime_settings.mods_widescreen_aspect;
    // A missing file is not an error: the next save creates it.
    settings_load(path);
    runtime_settings.mods_widescreen_enabled = enabled;
    runtime_settings.mods_widescreen_aspect = aspect;
}

// The chosen ROM path is not needed: the mod settings live in "settings.ini".
int mods_save(void*, const char*) {
    // Clearing the text first keeps an earlier failure from being reported after a save that
    // succeeds.
    last_error[0] = '\0';
    mods_settings_reload(settings_path);
    if (!settings_save(settings_path)) {
        put(last_error, "Unable to save widescreen settings.ini");
        // PLAY starts the game all the same: the mod settings hold for this run.
        std::fprintf(stderr, "[NOTE] %s (%s); the mod settings apply to this run only\n",
                     last_error, settings_path);
        // The 0 reports the failure, but nothing is rolled back in runtime_settings.
        return 0;
    }
    return 1;
}

const char* mods_last_error(void*) {
    // The pointer refers to the static buffer, so its text changes with the next save or
    // initialisation; it is empty when there is no error.
    return last_error;
}

int widescreen_parse_aspect(const char* text) {
    SettingsAspect a;
    // `a` has no value until the parse succeeds, so it is read only in that case. "21:9" gives 2.
    return settings_aspect_parse(text, &a) ? a : -1;
}

void widescreen_apply_aspect(const SceneRendererIface* scene_renderer) {
    // Does nothing when the game has no renderer or the renderer has no mode parser. Disabling
    // sends "off" but leaves the stored aspect alone, so enabling again brings back the earlier
    // choice.
    if (!scene_renderer || !scene_renderer->parse_mode) return;
    scene_renderer->parse_mode(runtime_settings.mods_widescreen_enabled
                                   ? settings_aspect_name(runtime_settings.mods_widescreen_aspect)
                                   : "off");
}
