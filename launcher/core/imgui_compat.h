// imgui_compat.h — the few newer Dear ImGui services the launcher pages use, built on
// the 1.86 library that Debian ships.
//
// 1.86 lacks: child windows whose height follows their content, named keys for the
// gamepad's Start and face buttons, text links with their own style colour, tooltips
// that wait for a short hover, the always-visible navigation cursor, and 32-bit glyph
// codes. The calls below stand in for the first five; glyphs above U+FFFF cannot be
// put into the 16-bit atlas, so the font ranges the launcher loads (ui_loop.cpp) stop at U+FFFF.
#pragma once

#include <imgui.h>

#include <SDL.h>

// The version text this launcher is built against and checks at start.
inline constexpr const char* ui_expected_version = "1.86";

// Checks the library's version text and structure sizes; false on a mismatch.
bool ui_version_check();

// Remembers this frame's gamepad presses (SDL controller events) so the pages can ask
// for them by name; call for every event, then ui_compat_new_frame once per frame.
void ui_compat_process_event(const SDL_Event* e);
void ui_compat_new_frame(bool nav_cursor_always);
// Lets Enter and the keypad's Enter press the focused widget; call just before
// ImGui::NewFrame.
void ui_compat_nav_keys();

enum UiKey { ui_key_backspace, ui_key_escape, ui_key_gamepad_start, ui_key_gamepad_face_right };
bool ui_key_pressed(UiKey key);

// A child window whose height follows its content (one frame late, as the newer
// library's auto-resizing children are). width 0 = the available width.
void ui_begin_auto_child(const char* id, float width, bool border);
void ui_end_auto_child();

// The text-link colour (1.86 has no style slot for it).
void ui_set_text_link_colour(const ImVec4& c);
// An underlined link-coloured text; true when clicked.
bool ui_text_link(const char* label);

// A tooltip shown once the previous item has been hovered for a short moment.
void ui_item_tooltip_delayed(const char* text);

// Items labelled with a user's text (file, card, mod, lobby and device names), the text
// drawn as it stands. The library reads "##" in a label as the start of a hidden part and
// "###" as an ID of its own, so "x##a.bin" and "x##b.bin" would both show as "x". These
// items take their identity from `id` (unique among their neighbours) and draw the text
// themselves; otherwise they behave as the library's item of that kind.
bool ui_selectable_text(int id, const char* text, bool selected, ImGuiSelectableFlags flags = 0,
                        const ImVec2& size = ImVec2(0, 0));
// A checkbox with the text beside it (a click on the text toggles it too).
bool ui_checkbox_text(int id, const char* text, bool* value);
// A collapsing header takes its identity from all of its text's bytes (its open state
// follows the name, not the place).
bool ui_collapsing_header_text(const char* text, ImGuiTreeNodeFlags flags = 0);
// A button showing `text`, its identity `id` ("##name", nothing of it shown); sized for the
// text where `size` leaves a side 0, as the library's button is.
bool ui_button_text(const char* id, const char* text, const ImVec2& size = ImVec2(0, 0));
// A combo box showing `preview`; `id` is the combo's own ("##name").
bool ui_begin_combo_text(const char* id, const char* preview, ImGuiComboFlags flags = 0);
