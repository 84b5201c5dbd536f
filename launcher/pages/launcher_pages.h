// launcher_pages.h — the shared drawing widgets, the settings panels and the page frame's
// panel table (internal).
//
// Panels: panel_display (DISPLAY), panel_audio (AUDIO), panel_game (ROM, verdict, region,
//   file, "Change ROM", the SAVES block), panel_hotkeys (HOTKEYS) and panel_saves (text
//   setting and battery save). Each draws inside the child the frame opened and changes
//   the model only through its operations; only panel_saves writes files.
// Panel table: launcher_panels says for each panel id on which page and column it
//   stands, when it is visible and what draws it; panel_find looks an id up for a
//   profile's list.
// Widgets: small immediate-mode helpers drawn at the cursor, in the theme's colours.
#pragma once

#include "launcher_internal.h"

#include <imgui.h>

#include <cstddef>

// ---- Widgets -----------------------------------------------------------------------------

void ui_section_header(const LauncherTheme* t, const char* text);
// The host's text, or `fallback` when it is null or empty, wrapped in theme colour `colour`.
void ui_host_text_wrapped(const LauncherTheme* t, ThemeColourRole colour, const char* text,
                          const char* fallback);
// A store's status lines, wrapped in the warning colour: what its load refused, then what
// its last write could not do; an empty one is left out.
void ui_store_status(const LauncherTheme* t, const char* load_status, const char* write_status);
// Label in the dimmed colour; the control starts column_width after the row start (0: after
// a gap of metric_label_gap).
void ui_label_row(const char* label, const LauncherTheme* t, float column_width);
// The text when it fits `width`, else its end behind "…" (or "…" alone). Returns out.
const char* ui_fit_text_ellipsis(const char* text, float width, char* out, std::size_t size);
// The same with the start kept: characters are cut from the end and "…" appended.
const char* ui_fit_text_tail(const char* text, float width, char* out, std::size_t size);
void ui_glow_rects(ImDrawList* dl, ImVec2 min, ImVec2 max, float rounding, ImU32 base,
                   float strength, int layers);
void ui_header_card(const LauncherTexture* picture, float height, float available_w,
                    const LauncherTheme* t);
void ui_image_fit(const LauncherTexture* picture, float box_w, float box_h, float available_w);
void ui_verdict_badge(bool ok, const LauncherTheme* t);
// A new table row: the label (dimmed), the value and, when `show_badge`, a verdict badge
// in the third column.
void ui_table_row_verdict(const char* label, const char* value, const LauncherTheme* t,
                          bool show_badge, bool ok);
// A button whose label is fitted into its size (narrower side insets, then smaller text)
// when it is wider; the size stays. True when pressed.
bool ui_button_fit(const char* label, ImVec2 size);
// The width a button needs for its label (the part before "##") with the style's side
// insets, and at least `at_least`.
float ui_button_width(const char* label, float at_least);
// A text in `colour` drawn smaller when it is wider than the room left on the line.
void ui_text_fit(const ImVec4& colour, const char* text);
// A binding button: `text` whole (a key's name may hold '#'), fitted as ui_button_fit does,
// its identity `id` ("##name"), in the accent colour while `capturing` (the key or button it
// stands for is being recorded). True when pressed.
bool ui_capture_button(const char* id, const char* text, ImVec2 size, bool capturing,
                       const LauncherTheme* t);
bool ui_card_button(const char* id, const char* label, ImVec2 size, bool enabled,
                    const LauncherTheme* t);
// "-" and "+" around "%d%s"; writes -5 or +5 to *delta when pressed.
void ui_stepper(const char* id, int value, const char* suffix, int* delta);
void ui_center_vertically(float item_h, float box_h);
void ui_centered_colored_text(float width, const ImVec4& colour, const char* text);
const char* path_base_name(const char* path);
ImVec4 ui_colour(const LauncherTheme* t, ThemeColourRole role);

// ---- Panels ------------------------------------------------------------------------------

// The DISPLAY (AUDIO) panel holds rows beyond this console's few: its child then grows with
// its content instead of filling a fixed cell.
bool display_panel_is_rich(const LauncherModel* m);
bool audio_panel_is_rich(const LauncherModel* m);
void panel_display(LauncherModel* m, const LauncherTheme* t);
void panel_audio(LauncherModel* m, const LauncherTheme* t);
void panel_game(LauncherModel* m, const LauncherTheme* t, bool fixed_height);
void panel_hotkeys(LauncherModel* m, const LauncherTheme* t);
void panel_saves(LauncherModel* m, const LauncherTheme* t);
// Whether the SAVES panel shows a battery save at `path`: a regular file that opens.
// Anything else there (a FIFO, a device, a folder) counts as none, without blocking.
bool saves_file_present(const char* path);
// The hotkey table's column count for an available width (1..3).
int hotkey_columns(float available_w);
// Number of card columns of width >= card_w with gap g in `available` (1..n), and the
// resulting card width.
int card_columns(float available, float g, float card_w, int n, float* width);
// PLAY is enabled when the game can start or the chosen firmware waits for a rebuild
// (pressing it then asks for the rebuild).
bool play_enabled(const LauncherModel* m);
// A click on the disabled PLAY: the setup wizard opens when the host offers its build
// operations.
void play_disabled_click(LauncherModel* m);
// The tooltip of a disabled PLAY: what is missing before the game can start.
void play_tooltip(const LauncherModel* m, char* out, std::size_t size);
// PLAY: saves the mod settings through the provider and starts the game (loop_play). A
// failed save is reported on the Mods status and the launcher stays; a second PLAY whose
// save fails again starts the game with the settings in memory.
void press_play(LauncherModel* m);

// ---- Panel table -------------------------------------------------------------------------

extern const PanelDef launcher_panels[];
const PanelDef* panel_find(const char* const* list, const char* id, const LauncherModel* m);

// ---- Controller page ---------------------------------------------------------------------

// One player's card on the dashboard, in a bordered child "player%d" of the given width.
void player_card(LauncherModel* m, const LauncherTheme* t, int player, float width);
// The controller page for the selected player.
void panel_controller_config(LauncherModel* m, const LauncherTheme* t);
// The page's 3D CAMERA block is drawn: an enabled mod drives a 3-D camera and the family
// keeps camera keys that its rows can bind.
bool camera_block_shown(const LauncherModel* m);

// The device list behind the source combo: no GUID twice, at most device_list_max.
inline constexpr int device_list_max = 32;
struct DeviceEntry {
    char guid[40];
    char name[64];
    std::int32_t instance_id;
    bool connected;
};
struct DeviceList {
    DeviceEntry entries[device_list_max];
    int count;
};
// Appends unless the GUID is listed or the list is full; an empty name or exactly
// "Gamepad" becomes "Controller".
bool device_list_add(DeviceList* list, const char* guid, const char* name, int instance_id,
                     bool connected);

// One item of the source combo.
struct SourceEntry {
    char label[96];
    bool selected;
    bool disabled;
    SourceKind kind;
    DeviceEntry device;
};
// The combo's items for `player` (0-based): the pads the profile's family remembers, then
// the connected pads; `out` holds at least 3 + device_list_max entries. Returns the count.
int input_source_entries(const LauncherModel* m, int player, const LauncherPad* pads, int count,
                         SourceEntry* out);
// The items of an open source combo for `player` (0-based) from the connected pads; a
// choice assigns the source. Returns the number of device entries.
int input_source_combo(LauncherModel* m, int player);
// The label of a packed pad code: "(unbound)" below 1, a button name for 1-99, an axis
// name with '+' (odd) or '-' (even) from 100.
void pad_code_label(int code, char* out, std::size_t size);
// The name of an SDL scancode as key_display_name gives it; "(unbound)" outside 1-511.
void scancode_label(int scancode, char* out, std::size_t size);
// The assist actions' bindings (settings-block bindings with assist actions only): the
// ASSIST CONTROLS table `table_id` (at most `row_limit` rows when above 0, with "Reset
// Assist Controls" when `show_reset`) and the controller page's ASSIST SHORTCUTS (the
// first two actions).
void assist_controls_table(LauncherModel* m, const LauncherTheme* t, const char* table_id,
                           int row_limit, bool show_reset);
void assist_shortcuts_table(LauncherModel* m, const LauncherTheme* t);
// Columns of the binding table: row width / cell width, 1..4.
int binding_columns(float row_width, float cell_width);
