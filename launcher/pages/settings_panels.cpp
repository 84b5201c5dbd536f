// The DISPLAY, AUDIO, game, HOTKEYS and SAVES panels.
#include "launcher_pages.h"

#include "imgui_compat.h"
#include "launcher_family.h"
#include "launcher_pickers.h"

#include <cstdio>
#include <cstring>

namespace {

float max_width(std::initializer_list<const char*> texts) {
    float w = 0;
    for (const char* s : texts) {
        const float x = ImGui::CalcTextSize(s).x;
        if (x > w) w = x;
    }
    return w;
}

bool file_opens(const char* path) {
    if (!path || !path[0]) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Editing state of the one text setting.
bool text_editing;
char text_edit[128];

}   // namespace

// The host's record carries none of the richer display offers; only the widescreen rows
// with the profile's cells setting can make the panel grow.
bool display_panel_is_rich(const LauncherModel* m) {
    return m->profile && m->profile->widescreen_cells && m->widescreen_offered &&
           m->settings.widescreen;
}

void panel_display(LauncherModel* m, const LauncherTheme* t) {
    ui_section_header(t, "DISPLAY");
    // Compact layout: one label column for every row.
    const float column = max_width({"Linear filtering", "View mode"}) + 18;
    ui_label_row("Window scale", t, column);
    char id[64];
    std::snprintf(id, sizeof id, "%s##scale", model_window_scale_label(m));
    if (ImGui::Button(id, ImVec2(120, 30))) model_window_scale_cycle(m);
    ui_label_row("Fullscreen", t, column);
    std::snprintf(id, sizeof id, "%s##fullscreen", model_fullscreen_label(m));
    if (ImGui::Button(id, ImVec2(120, 30))) model_fullscreen_cycle(m);
    ui_label_row("Linear filtering", t, column);
    bool linear = m->settings.linear_filter != 0;
    if (ImGui::Checkbox("##linear", &linear)) model_linear_filter_toggle(m);
    if (m->widescreen_offered) {
        ui_label_row("View mode", t, column);
        std::snprintf(id, sizeof id, "%s##viewmode", model_view_mode_label(m));
        if (ImGui::Button(id, ImVec2(180, 30))) model_view_mode_cycle(m);
        // The host names no view modes, so the mode is marked experimental.
        ImGui::SameLine(0, 8);
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(ui_colour(t, 14), "EXPERIMENTAL");
        if (m->profile && m->profile->widescreen_cells && m->settings.widescreen) {
            ui_label_row("Extra cells / side", t, column);
            if (ImGui::Button("-##cells", ImVec2(32, 30))) model_widescreen_cells_step(m, -1);
            ImGui::SameLine(0, 6);
            const char* cells = model_widescreen_cells_label(m);
            const float x = ImGui::GetCursorPosX();
            ImGui::SetCursorPosX(x + (72 - ImGui::CalcTextSize(cells).x) / 2);
            ImGui::TextUnformatted(cells);
            ImGui::SameLine(x + 72 + 6);
            if (ImGui::Button("+##cells", ImVec2(32, 30))) model_widescreen_cells_step(m, 1);
        }
    }
}

void panel_audio(LauncherModel* m, const LauncherTheme* t) {
    ui_section_header(t, "AUDIO");
    const float column = max_width({"Sample rate"}) + 18;
    if (!m->profile || !m->profile->hide_sample_rate) {
        ui_label_row("Sample rate", t, column);
        char id[48];
        std::snprintf(id, sizeof id, "%s##rate", model_sample_rate_label(m));
        if (ImGui::Button(id, ImVec2(120, 30))) model_sample_rate_cycle(m);
    }
    ui_label_row("Volume", t, column);
    int delta = 0;
    ui_stepper("vol", m->settings.volume, "%", &delta);
    if (delta) model_volume_step(m, delta);
}

namespace {

// The enhancement-audio patch offer for a verified ROM: write a patched copy beside it, or
// play the ROM as it is.
void msu1_offer(LauncherModel* m, const LauncherTheme* t, float w) {
    ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ui_colour(t, 3));
    ImGui::PushStyleColor(ImGuiCol_Border, ui_colour(t, 14));
    ui_begin_auto_child("msu1_patch_block", w, true);
    ImGui::PopStyleColor(2);   // the block's colours, not its buttons'
    ImGui::TextColored(ui_colour(t, 14), "MSU-1 patch available");
    ui_host_text_wrapped(t, 12, m->msu1_text,
                         "An MSU-1 patch exists for this game. Patch a copy beside your ROM (the "
                         "original is never modified)?");
    ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
    const float bw = ImGui::GetContentRegionAvail().x;
    if (ImGui::Button("Patch ROM", ImVec2(bw, 32))) {
        const LauncherExtras* x = launcher_extras();
        if (x->msu1_patch) x->msu1_patch(x->context, m);
    }
    ImGui::Dummy(ImVec2(0, t->metrics[0] - ImGui::GetStyle().ItemSpacing.y));
    if (ImGui::Button("Skip (Play Unpatched)", ImVec2(bw, 32))) model_msu1_skip(m);
    ui_end_auto_child();
}

}   // namespace

void panel_game(LauncherModel* m, const LauncherTheme* t, bool fixed_height) {
    if (fixed_height)
        ImGui::BeginChild("game", ImVec2(0, 0), true);
    else
        ui_begin_auto_child("game", 0, true);
    const float w = ImGui::GetContentRegionAvail().x;
    const bool saves = m->save_file_path || m->text_setting_path;
    float reserved = m->profile && m->profile->media_kind == 1 ? 318.0f : 198.0f;
    if (m->save_file_path) reserved += 96;
    if (m->text_setting_path) reserved += 96;
    if (m->msu1_pending) reserved += 198;
    float card = ImGui::GetContentRegionAvail().y - reserved;
    card = card < 248 ? 248 : (card > 368 ? 368 : card);
    ui_header_card(&launcher_textures.boxart, card, w, t);

    // Verdict line, centred as badge + 6 + text.
    ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
    const char* media = m->media_label && m->media_label[0] ? m->media_label : "ROM";
    const bool ok = model_rom_verified(m);
    char verdict[96];
    if (!m->has_rom)
        std::snprintf(verdict, sizeof verdict, "No %s loaded", media);
    else if (ok)
        std::snprintf(verdict, sizeof verdict, "%s verified", media);
    else
        std::snprintf(verdict, sizeof verdict, "%s not recognized", media);
    const float line = ImGui::GetFontSize() + 6 + ImGui::CalcTextSize(verdict).x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (w > line ? (w - line) / 2 : 0));
    ui_verdict_badge(ok, t);
    ImGui::SameLine(0, 6);
    ImGui::TextColored(ui_colour(t, ok ? 13 : 14), "%s", verdict);

    ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
    if (ImGui::BeginTable("meta", 2)) {
        ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthFixed, 76);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        if (m->region && m->region[0] && !(m->profile && m->profile->media_kind == 1)) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextColored(ui_colour(t, 12), "Region");
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(m->region);
        }
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextColored(ui_colour(t, 12), "File");
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(m->has_rom ? m->rom_name : "(none)");
        ImGui::EndTable();
    }

    ImGui::Dummy(ImVec2(0, 12 - ImGui::GetStyle().ItemSpacing.y));
    char label[64];
    std::snprintf(label, sizeof label, "Change %s", media);
    if (ImGui::Button(label, ImVec2(w, 34))) {
        char title[64];
        std::snprintf(title, sizeof title, "Select %s", media);
        const SystemProfile* p = m->profile;
        const char* const* patterns = p ? p->file_patterns : nullptr;
        const int count = p && p->file_patterns ? p->file_pattern_count : 0;
        int picked = -1;
        char chosen[512];
        if (picker_native_available()) {
            picked = pick_file_checked(title, patterns, count, p ? p->file_description : nullptr,
                                       chosen, sizeof chosen);
            if (picked == 1) {
                picker_request.kind = 0;
                model_set_rom(m, chosen);
            }
        }
        if (picked < 0) picker_open(m, 0, title, patterns, count, nullptr, false);
    }
    if (m->msu1_pending) msu1_offer(m, t, w);

    if (saves) {
        ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
        ImGui::PushStyleColor(ImGuiCol_Separator, ui_colour(t, 6));
        ImGui::Separator();
        ImGui::PopStyleColor();
        ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
        panel_saves(m, t);
    }
    if (fixed_height)
        ImGui::EndChild();
    else
        ui_end_auto_child();
}

int hotkey_columns(float available_w) {
    const int c = static_cast<int>(available_w / 280);
    return c < 1 ? 1 : (c > 3 ? 3 : c);
}

void panel_hotkeys(LauncherModel* m, const LauncherTheme* t) {
    ui_section_header(t, "HOTKEYS");
    std::uint32_t mask = m->profile ? m->profile->hotkey_mask : 0x7FFu;
    // The solar sensor's three hotkeys come with the sensor.
    if (m->solar_offered) mask |= 0x3800u;
    int shown[14];
    int n = 0;
    float widest = 0;
    for (int i = 0; i < 14; ++i) {
        if (!(mask & (1u << i))) continue;
        shown[n++] = i;
        const float w = ImGui::CalcTextSize(hotkey_name(i)).x;
        if (w > widest) widest = w;
    }
    if (n == 0) return;
    if (!ImGui::BeginTable("hk", hotkey_columns(ImGui::GetContentRegionAvail().x))) return;
    for (int k = 0; k < n; ++k) {
        const int i = shown[k];
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(ui_colour(t, 12), "%s", hotkey_name(i));
        ImGui::SameLine(0, widest + 16 - ImGui::CalcTextSize(hotkey_name(i)).x);
        const bool capturing = m->hotkey_capture_active && m->hotkey_capture_index == i;
        char label[64];
        std::snprintf(label, sizeof label, "%s##hk%d",
                      capturing               ? "[ press... ]"
                      : m->hotkey_names[i][0] ? m->hotkey_names[i]
                                              : "(unbound)",
                      i);
        if (capturing) ImGui::PushStyleColor(ImGuiCol_Button, ui_colour(t, 7));
        if (ImGui::Button(label, ImVec2(130, 0))) model_capture_hotkey_begin(m, i);
        if (capturing) ImGui::PopStyleColor();
    }
    ImGui::EndTable();
}

void panel_saves(LauncherModel* m, const LauncherTheme* t) {
    const float gap = t->metrics[1];
    if (m->text_setting_path) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(ui_colour(t, 12), "%s",
                           m->text_setting_label && m->text_setting_label[0] ? m->text_setting_label
                                                                             : "Password");
        ImGui::SameLine(0, t->metrics[3]);
        const float row_end = ImGui::GetWindowContentRegionMax().x;
        if (!text_editing) {
            if (m->text_setting[0]) {
                char masked[128];
                const std::size_t n = std::strlen(m->text_setting);
                std::memset(masked, '*', n);
                masked[n] = '\0';
                ImGui::TextUnformatted(masked);
            } else {
                ImGui::TextColored(ui_colour(t, 12), "(Not set)");
            }
            ImGui::SameLine(row_end - 84);
            if (ImGui::Button("Edit##pw", ImVec2(84, 30))) {
                std::snprintf(text_edit, sizeof text_edit, "%s", m->text_setting);
                text_editing = true;
            }
        } else {
            float fw = ImGui::GetContentRegionAvail().x - 168 - 2 * gap;
            ImGui::SetNextItemWidth(fw < 80 ? 80 : fw);
            ImGui::InputText("##pwedit", text_edit, sizeof text_edit, ImGuiInputTextFlags_Password);
            ImGui::SameLine(0, gap);
            if (ImGui::Button("Save##pw", ImVec2(84, 30))) {
                model_text_setting_write(m, text_edit);
                text_editing = false;
            }
            ImGui::SameLine(0, gap);
            if (ImGui::Button("Cancel##pw", ImVec2(84, 30))) text_editing = false;
        }
        if (m->save_file_path) ImGui::Dummy(ImVec2(0, 4));
    }
    if (!m->save_file_path) return;
    const float start = ImGui::GetCursorPosX();
    const float row_w = ImGui::GetContentRegionAvail().x;
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ui_colour(t, 12), "Save");
    ImGui::SameLine(start + 76);
    const bool present = file_opens(m->save_file_path);
    if (present) {
        char name[160];
        ui_fit_text_tail(path_base_name(m->save_file_path),
                         row_w - (gap + 168) - t->metrics[2] - 76, name, sizeof name);
        ImGui::TextUnformatted(name);
    } else {
        ImGui::TextColored(ui_colour(t, 12), "no save yet");
    }
    ImGui::SameLine(start + row_w - 168 - gap);
    if (ImGui::Button("Import##sram", ImVec2(84, 30))) {
        const char* const patterns[] = {"*.srm", "*.sav"};
        char chosen[512];
        if (pick_file("Import SRAM save", patterns, 2, "Battery save (.srm .sav)", chosen,
                      sizeof chosen))
            model_save_import(m, chosen);
    }
    ImGui::SameLine(0, gap);
    if (!present) ImGui::BeginDisabled();
    if (ImGui::Button("Clear##sram", ImVec2(84, 30))) model_save_clear(m);
    if (!present) ImGui::EndDisabled();
}
