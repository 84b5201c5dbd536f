// launcher_records.h — the records and calls shared by the host and the launcher library.
//
// Before play the host fills LauncherSettings and LauncherGameDesc and calls run_window,
// which opens the launcher's own window and, on play, copies the edited settings back.
// During play the in-game overlay is built from an OverlayHostDesc whose callbacks read,
// change and save the host's settings. The Mods page works through a ModProvider.
// Both sides include this one header; the launcher defines the functions declared at the
// end, the host the callbacks it hands over. Fields the host does not fill stay zero.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Launcher window ---------------------------------------------------------------------

struct LauncherSettings {
    std::uint32_t first_field;   // the host writes 2
    std::int32_t window_scale;
    std::int32_t fullscreen;
    std::int32_t linear_filter;
    std::int32_t widescreen;
    std::int32_t widescreen_cells;
    std::int32_t volume;
    std::int32_t skip_launcher;
    // Players 1 and 2.
    std::int32_t input_source[2];             // 0 none, 1 keyboard, 2 controller
    std::int32_t deadzone[2];                 // percent
    std::int32_t pad_type[2];                 // 0 three-button, 1 six-button
    std::uint32_t field_before_sample_rate;   // the host writes 1
    std::uint32_t sample_rate;                // the host writes 48000
};

struct ModProvider;

struct LauncherGameDesc {
    const char* title;
    const char* region;
    std::uint32_t expected_crc32;
    std::int32_t has_crc32;
    std::int32_t generic_widescreen;
    std::int32_t players;
    const char* save_file_path;
    const char* system_name;
    const char* system_id;
    const char* bindings_path;
    std::int32_t pad_types_enabled;
    std::int32_t pad_types_from_profile;
    const char* media_label;
    const char* cover_image_path;
    ModProvider* mod_provider;
};

// run_window results as the host reads them.
enum LauncherResult : int {
    launcher_play = 0,
    launcher_quit = 1,
    launcher_platform_failure = 2,
    launcher_restart = 3,
};

// ---- In-game overlay ---------------------------------------------------------------------

enum OverlayItemKind : std::int32_t {
    overlay_item_toggle = 0,
    overlay_item_range = 1,
    overlay_item_choice = 2,
    overlay_item_action = 3,
    overlay_item_text = 4,
};

struct OverlayItem {
    const char* key;   // first field: the callbacks identify items by it
    const char* group;
    const char* label;
    const char* help;
    std::int32_t kind;   // OverlayItemKind
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t step;
    const char* const* choices;
    std::int64_t choice_count;
    // ---- Added for the overlay (trailing, defaulted: existing initialisers stay valid) --
    const std::int32_t* choice_values = nullptr;   // value of each choice; null: minimum + i
};

struct OverlayHostDesc {
    const char* title;
    const char* subtitle;
    void* context;
    int (*get_value)(void* context, const OverlayItem* item, std::int32_t* out);
    int (*set_value)(void* context, const OverlayItem* item, std::int32_t value);
    int (*run_action)(void* context, const OverlayItem* item);
    void (*save)(void* context);
    void (*on_open_close)(void* context, int open);
    const char* system_id;
    std::uint32_t item_flags;
    std::uint32_t view_mode_flags;
    const OverlayItem* extra_items;
    std::int32_t extra_item_count;
    // ---- Added for the overlay (trailing, defaulted; this host leaves them zero) -------
    int (*is_enabled)(void* context, const OverlayItem* item) = nullptr;   // 0 locks an item
    int (*get_text)(void* context, const OverlayItem* item, char* buffer,
                    std::size_t size) = nullptr;   // fills a text item's edit buffer
    const char* view_mode_labels[3] = {};          // null: "Native", "16:9 fixed", "Adaptive"
    std::int32_t window_scale_max = 0;             // below 1: 8
    std::int32_t resolution_scale_max = 0;         // below 1: 8
};

struct Overlay;   // the launcher's overlay object

// ---- Mods page -----------------------------------------------------------------------------

struct ModPackageInfo {
    char id[96];
    char version[32];
    char title[128];
    char author[96];
    char description[512];
    char licence[64];
    std::int32_t enabled;
    std::int32_t builtin;   // the provider sets 1
};

struct ModFeatureInfo {
    char id[96];
    char package_id[96];
    char version[32];
    char title[128];
    char title2[128];
    char author[96];
    char description[512];
    char group[96];
    char state[256];
    std::int32_t enabled;
    std::int32_t builtin;   // the provider sets 1
};

struct ModOptionInfo {
    char key[96];
    char label[128];
    char help[512];
    char value[128];
    char default_value[128];
    std::int32_t kind;      // 1 = choice
    std::int32_t visible;   // the provider sets 1
    std::int32_t choice_count;
};

struct ModOptionChoice {
    char value[128];
    char label[128];
};

struct ModProvider {
    void* context;
    int (*package_count)(void* context);
    int (*package_info)(void* context, int index, ModPackageInfo* out);
    int (*version_count)(void* context, const char* package_id);
    int (*version_name)(void* context, const char* package_id, int index, char* out,
                        std::size_t size);
    int (*install_package)(void* context, const char* path);
    int (*remove_package)(void* context, const char* package_id);
    int (*set_package_enabled)(void* context, const char* package_id, int enabled);
    int (*select_version)(void* context, const char* package_id, const char* version);
    int (*feature_count)(void* context, const char* package_id);
    int (*feature_info)(void* context, const char* package_id, int index, ModFeatureInfo* out);
    int (*option_info)(void* context, const char* package_id, const char* feature_id, int index,
                       ModOptionInfo* out);
    int (*option_choice)(void* context, const char* package_id, const char* feature_id,
                         const char* option_key, int index, ModOptionChoice* out);
    int (*set_feature_enabled)(void* context, const char* package_id, const char* feature_id,
                               int enabled);
    int (*set_option)(void* context, const char* package_id, const char* feature_id,
                      const char* option_key, const char* value);
    int (*validation_count)(void* context);
    const char* (*validation_message)(void* context, int index);
    int (*save)(void* context);
    const char* (*last_error)(void* context);
    const char* package_ext;
    const char* package_desc;
};

// ---- Defined by the launcher library -----------------------------------------------------

int run_window(const char* title, LauncherSettings* settings, const LauncherGameDesc* game,
               const char* assets_dir, const char* initial_rom_path, char* out_rom_path,
               std::size_t out_size);
Overlay* overlay_create(const OverlayHostDesc* desc);
int overlay_is_open(const Overlay* overlay);
void overlay_open(Overlay* overlay);
void overlay_close(Overlay* overlay);
int overlay_input(Overlay* overlay, int action, int pressed, int repeat);
void overlay_render(Overlay* overlay, std::uint32_t* pixels, int width, int height, int pitch);
