// The solar sensor of some handheld cartridges: the settings it reads (live sunlight for a
// postal code and country, or a fixed level) and the SOLAR SENSOR panel.
#include "accessories.h"
#include "imgui_compat.h"
#include "launcher_pages.h"
#include "launcher_text.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

namespace {

// The panel's edits live here until saved.
bool postal_editing;
bool country_editing;
char postal_edit[16];
char country_edit[8];
const char* focus_input;   // the input id that takes the keyboard on its next frame

// Copies `text` without its leading blanks and tabs, at most size - 1 characters.
void copy_trimmed(char* out, std::size_t size, const char* text) {
    if (!text) text = "";
    while (*text == ' ' || *text == '\t') ++text;
    std::size_t n = std::strlen(text);
    if (n > size - 1) n = size - 1;
    std::memmove(out, text, n);
    out[n] = '\0';
}

void gap(float px) {
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    ImGui::Dummy(ImVec2(0, px > spacing ? px - spacing : 0));
}

// A row label in the dimmed colour; the row's controls follow on the same line.
void row_label(const LauncherTheme* t, const char* label) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", label);
    ImGui::SameLine();
}

// An integer slider whose grab is drawn in the border colour (the accent while dragged):
// the value text is centred over the whole slider, so the grab passes under it, and the
// library's bright default grab hid the small glyphs such as the "²" of "W/m²".
bool slider_int(const LauncherTheme* t, const char* id, int* value, int lo, int hi,
                const char* format) {
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, ui_colour(t, colour_border));
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, ui_colour(t, colour_accent));
    const bool changed = ImGui::SliderInt(id, value, lo, hi, format);
    ImGui::PopStyleColor(2);
    return changed;
}

// Moves the cursor so that a group `width` wide ends at the content edge.
void flush_right(float width) {
    const float x = ImGui::GetWindowContentRegionMax().x - width;
    if (x > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(x);
}

// One text row with "Edit", or while editing an input with "Save" and "Cancel".
// `suffix` tells the two rows' widgets apart; the stored value goes through `store`.
void edit_row(LauncherModel* m, const LauncherTheme* t, const char* label, const char* value,
              const char* empty_text, bool* editing, char* buffer, std::size_t size,
              const char* input_id, const char* suffix, float min_width,
              void (*store)(LauncherModel*, const char*)) {
    const float gap_x = t->metrics[metric_gap];
    row_label(t, label);
    char id[32];
    if (!*editing) {
        if (value[0])
            ImGui::TextColored(ui_colour(t, colour_text), "%s", value);
        else
            ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", empty_text);
        ImGui::SameLine();
        flush_right(78);
        std::snprintf(id, sizeof id, "Edit%s", suffix);
        if (ui_button_fit(id, ImVec2(78, 28))) {
            std::snprintf(buffer, size, "%s", value);
            *editing = true;
            focus_input = input_id;
        }
        return;
    }
    float w = ImGui::GetContentRegionAvail().x - 156 - 2 * gap_x;
    if (w < min_width) w = min_width;
    // The field takes the keyboard when "Edit" opens it, so typing goes straight in.
    if (focus_input == input_id) {
        ImGui::SetKeyboardFocusHere();
        focus_input = nullptr;
    }
    ImGui::SetNextItemWidth(w);
    bool save = ImGui::InputText(input_id, buffer, size, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine(0, gap_x);
    std::snprintf(id, sizeof id, "Save%s", suffix);
    save |= ui_button_fit(id, ImVec2(78, 28));
    ImGui::SameLine(0, gap_x);
    std::snprintf(id, sizeof id, "Cancel%s", suffix);
    if (ui_button_fit(id, ImVec2(78, 28))) *editing = false;
    if (save) {
        store(m, buffer);
        *editing = false;
    }
}

}   // namespace

// ---- Settings ----------------------------------------------------------------------------

void solar_set_postal_code(LauncherModel* m, const char* text) {
    if (!m->solar_offered) return;
    copy_trimmed(m->settings.solar_postal_code, sizeof m->settings.solar_postal_code, text);
}

void solar_set_country(LauncherModel* m, const char* text) {
    if (!m->solar_offered) return;
    copy_trimmed(m->settings.solar_country, sizeof m->settings.solar_country, text);
}

void solar_set_full_sun(LauncherModel* m, int value) {
    if (!m->solar_offered) return;
    m->settings.solar_full_sun = launcher_clamp_int(value, 300, 1200);
}

void solar_set_fixed_level(LauncherModel* m, int value) {
    if (!m->solar_offered) return;
    m->settings.solar_level = launcher_clamp_int(value, 0, 8);
}

void solar_set_fixed_mode(LauncherModel* m, int flag) {
    if (!m->solar_offered) return;
    m->settings.solar_fixed = flag != 0;
}

// ---- Panel -------------------------------------------------------------------------------

void panel_solar(LauncherModel* m, const LauncherTheme* t) {
    if (!m->solar_offered) return;
    ui_section_header(t, "SOLAR SENSOR");
    const float gap_x = t->metrics[metric_gap];
    const bool fixed = m->settings.solar_fixed != 0;

    row_label(t, "Light source");
    flush_right(96 * 2 + gap_x);
    if (ui_button_fit(fixed ? "Live##solarlive" : "Live \xE2\x9C\x93##solarlive", ImVec2(96, 28)))
        solar_set_fixed_mode(m, 0);
    ui_item_tooltip_delayed("Read the current sunlight where you are.");
    ImGui::SameLine(0, gap_x);
    if (ui_button_fit(fixed ? "Fixed \xE2\x9C\x93##solarfixed" : "Fixed##solarfixed",
                      ImVec2(96, 28)))
        solar_set_fixed_mode(m, 1);
    ui_item_tooltip_delayed("Hold a chosen level. Makes no network request.");

    if (fixed) {
        gap(4);
        row_label(t, "Level");
        flush_right(200);
        ImGui::SetNextItemWidth(200);
        int level = launcher_clamp_int(m->settings.solar_level, 0, 8);
        if (slider_int(t, "##solarlevel", &level, 0, 8, "%d / 8")) solar_set_fixed_level(m, level);
        return;
    }

    gap(4);
    edit_row(m, t, "Postal code", m->settings.solar_postal_code,
             "(not set \xE2\x80\x94 sensor stays dark)", &postal_editing, postal_edit,
             sizeof postal_edit, "##solarzip", "", 80, solar_set_postal_code);
    gap(4);
    edit_row(m, t, "Country", m->settings.solar_country, "us", &country_editing, country_edit,
             sizeof country_edit, "##solarcc", "##cc", 60, solar_set_country);
    gap(4);
    row_label(t, "Full sun");
    flush_right(200);
    ImGui::SetNextItemWidth(200);
    int full = m->settings.solar_full_sun < 1 ? 900 : m->settings.solar_full_sun;
    if (slider_int(t, "##solarfullsun", &full, 300, 1200, "%d W/m\xC2\xB2"))
        solar_set_full_sun(m, full);
    ui_item_tooltip_delayed(
        "Irradiance that reads as a full gauge. Lower it in winter or at high latitude.");
}
