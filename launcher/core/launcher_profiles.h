// launcher_profiles.h — console-family profiles and colour themes of the launcher.
//
// The launcher serves several console families from one library; what differs is data:
// one constant SystemProfile row per family (buttons, pictures, players, pad types,
// panel lists, ROM picker filter) chosen by the descriptor's system name, and a
// LauncherTheme (16 colours, metrics) chosen by the descriptor's system id. Only the
// Corvane row and theme are live in this program; the other rows stay for other hosts.
#pragma once

#include "launcher.h"

#include <cstdint>

struct LauncherModel;
struct LauncherTheme;

struct ProfileButton {
    const char* name;
    std::int32_t index;
};

struct PadTypeDef {
    std::int32_t id;
    const char* name;
    std::int32_t button_count;
};

struct PanelDef {
    const char* id;
    std::int32_t page;     // 0 dashboard, 1 settings, 2 controller page
    std::int32_t column;   // 0..2
    bool (*visible)(const LauncherModel* m);
    void (*draw)(LauncherModel* m, const LauncherTheme* t);
};

struct SystemProfile {
    const char* id;
    const char* display_name;
    const char* theme_id;
    const char* media_label;
    const ProfileButton* buttons;
    std::int32_t button_count;
    const char* pad_picture;
    const char* analog_pad_picture;
    const char* digital_pad_picture;
    std::int32_t players;
    std::int32_t key_slots;
    const PadTypeDef* pad_types;
    std::int32_t pad_type_count;
    std::int32_t combined_bindings;
    std::int32_t save_kind;   // 0 none, 1 battery file, 2 memory cards
    std::int32_t save_slots;
    // The profile's own memory-card query, for a slot the host did not answer for: true
    // when it accepts the slot, whose block mask (LauncherModel.memcard_mask) it may
    // have set. Null in every row.
    bool (*memcard_query)(LauncherModel* m, int slot);
    std::int32_t widescreen_cells;
    std::int32_t media_kind;   // 1 disc, 0 cartridge
    // The profile's own disc identification: true when it filled the record. Null in
    // every row.
    bool (*identify)(LauncherModel* m, DiscIdentity* out);
    std::uint32_t hotkey_mask;
    const char* const* dashboard_panels;
    const char* const* settings_panels;
    const char* const* controller_panels;
    const char* const* screen_model_names;
    std::int32_t screen_model_count;
    const char* const* file_patterns;
    std::int32_t file_pattern_count;
    const char* file_description;
    const char* const* renderer_names;   // two entries or null
    std::int32_t hide_sample_rate;
    const char* brand_picture;   // null: "brand_mark.tga"; "": none
    const char* wordmark_picture;
};

struct ThemeColour {
    float r, g, b, a;
};

struct LauncherTheme {
    ThemeColour colours[16];
    ThemeColour scanline_colour;
    float metrics[11];
    std::int32_t scanlines;
};

extern const SystemProfile system_profiles[11];

const SystemProfile* system_profile_find(const LauncherGameDesc* desc);
LauncherTheme* theme_default(LauncherTheme* out);
LauncherTheme* theme_for_system(LauncherTheme* out, const char* system_id);
