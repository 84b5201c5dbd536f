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

// LauncherModel.page: the page the frame draws; PanelDef.page: the page a panel stands on.
enum LauncherPage : int {
    launcher_page_dashboard = 0,
    launcher_page_settings = 1,
    launcher_page_controller = 2,
    launcher_page_netplay = 3,   // the netplay lobby list
    launcher_page_mods = 4,
    launcher_page_assist = 5,   // assist tools and cheats
    launcher_page_credits = 6,
};

// SystemProfile.key_slots: keys one action can take. Two slots also let an action take a
// mouse button.
enum ProfileKeySlots : int {
    key_slots_unset = 0,   // counts as one
    key_slots_one = 1,
    key_slots_two = 2,
};

// SystemProfile.save_kind: what the SAVES panel manages.
enum ProfileSaveKind : int {
    save_kind_none = 0,
    save_kind_battery_file = 1,
    save_kind_memory_cards = 2,
};

// SystemProfile.media_kind: what the game comes on.
enum ProfileMediaKind : int {
    media_kind_cartridge = 0,
    media_kind_disc = 1,
};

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
    LauncherPage page;     // the dashboard, settings or controller page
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
    ProfileKeySlots key_slots;
    const PadTypeDef* pad_types;
    std::int32_t pad_type_count;
    std::int32_t combined_bindings;
    ProfileSaveKind save_kind;
    std::int32_t save_slots;
    // The profile's own memory-card query, for a slot the host did not answer for: true
    // when it accepts the slot, whose block mask (LauncherModel.memcard_mask) it may
    // have set. Null in every row.
    bool (*memcard_query)(LauncherModel* m, int slot);
    std::int32_t widescreen_cells;
    ProfileMediaKind media_kind;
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

// LauncherTheme.colours by what each one draws.
enum ThemeColourRole : int {
    colour_window_bg = 0,       // window background, clear colour, backdrop top and bottom
    colour_backdrop_band = 1,   // the backdrop's middle band
    colour_panel_bg = 2,        // panel and popup background
    colour_card = 3,            // raised card
    colour_control = 4,         // control background
    colour_control_hover = 5,   // hovered and selected control
    colour_border = 6,          // border and separator
    colour_accent = 7,          // check marks, active controls, the backdrop's top glow
    colour_accent_deep = 8,
    colour_bright_white = 9,
    colour_link = 10,   // links and accent rules: every section header and block title
    colour_text = 11,
    colour_text_dim = 12,   // every row label
    colour_success = 13,    // green
    colour_warning = 14,    // amber
    colour_focus = 15,      // focus ring
    colour_count = 16,
};

// LauncherTheme.metrics by what each one sizes (pixels). Metrics 6 (44), 8 (34) and 9 (13)
// are part of every theme, but nothing sizes anything with them.
enum ThemeMetric : int {
    metric_gap_small = 0,         // 4
    metric_gap = 1,               // 8: between neighbouring buttons; item spacing y
    metric_label_gap = 2,         // 16: between a label and its control; item spacing x
    metric_padding = 3,           // 24: window padding
    metric_rounding = 4,          // 6: card and control rounding
    metric_window_rounding = 5,   // 14: window and child rounding
    metric_font_size = 7,         // 18
    metric_focus_ring = 10,       // 2.5: focus-ring thickness
    metric_count = 11,
};

struct ThemeColour {
    float r, g, b, a;
};

struct LauncherTheme {
    ThemeColour colours[colour_count];   // by ThemeColourRole
    ThemeColour scanline_colour;
    float metrics[metric_count];   // by ThemeMetric
    std::int32_t scanlines;
};

extern const SystemProfile system_profiles[11];

const SystemProfile* system_profile_find(const LauncherGameDesc* desc);
LauncherTheme* theme_default(LauncherTheme* out);
LauncherTheme* theme_for_system(LauncherTheme* out, const char* system_id);
