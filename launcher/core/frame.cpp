// The launcher frame: backdrop, header with the page buttons, the page body and the
// footer with PLAY. The dashboard and settings pages show the rows this console
// offers (ROM, players; display and audio); the richer panel set of the other
// families is not drawn here.
#include "imgui_compat.h"
#include "launcher_internal.h"

#include "platform.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr float footer_height = 92;

ImU32 u32(const ThemeColour& c, float alpha_scale = 1.0f) {
    return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a * alpha_scale));
}
ImVec4 v4(const ThemeColour& c) {
    return ImVec4(c.r, c.g, c.b, c.a);
}

void frame_backdrop(const LauncherTheme* t, ImVec2 pos, ImVec2 size) {
    ImDrawList* bg = ImGui::GetBackgroundDrawList();
    const float split = pos.y + size.y * 0.42f;
    const ImVec2 end(pos.x + size.x, pos.y + size.y);
    const ImU32 c0 = u32(t->colours[0]), c1 = u32(t->colours[1]);
    bg->AddRectFilledMultiColor(pos, ImVec2(end.x, split), c0, c0, c1, c1);
    bg->AddRectFilledMultiColor(ImVec2(pos.x, split), end, c1, c1, c0, c0);
    const ImU32 glow = u32(t->colours[7], 0.10f), clear = u32(t->colours[7], 0.0f);
    bg->AddRectFilledMultiColor(pos, ImVec2(end.x, pos.y + 90), glow, glow, clear, clear);
    if (t->scanlines) {
        ImDrawList* fg = ImGui::GetForegroundDrawList();
        const ImU32 line = u32(t->scanline_colour);
        for (float y = pos.y; y < end.y; y += 3)
            fg->AddRectFilled(ImVec2(pos.x, y), ImVec2(end.x, y + 1), line);
    }
}

void section_header(const LauncherTheme* t, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[10]));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
    ImGui::Separator();
}

// A label in the dimmed colour and a button showing the value; true when pressed.
bool value_row(const LauncherTheme* t, const char* label, const char* value, const char* id) {
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[12]));
    ImGui::TextUnformatted(label);
    ImGui::PopStyleColor();
    ImGui::SameLine(180);
    char text[160];
    std::snprintf(text, sizeof text, "%s##%s", value, id);
    return ImGui::Button(text, ImVec2(-1, 0));
}

void panel_game(LauncherModel* m, const LauncherTheme* t) {
    section_header(t, "GAME");
    const bool verified = model_rom_verified(m);
    const ThemeColour& vc =
        !m->has_rom ? t->colours[12] : (verified ? t->colours[13] : t->colours[14]);
    ImGui::PushStyleColor(ImGuiCol_Text, v4(vc));
    ImGui::TextUnformatted(!m->has_rom ? "No ROM selected"
                                       : (verified ? "Verified ROM" : "Unrecognised ROM"));
    ImGui::PopStyleColor();
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[12]));
    ImGui::TextUnformatted("Region");
    ImGui::PopStyleColor();
    ImGui::SameLine(120);
    ImGui::TextUnformatted(m->region && m->region[0] ? m->region : "-");
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[12]));
    ImGui::TextUnformatted("File");
    ImGui::PopStyleColor();
    ImGui::SameLine(120);
    ImGui::TextUnformatted(m->rom_name);
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[12]));
    ImGui::TextUnformatted("Size");
    ImGui::PopStyleColor();
    ImGui::SameLine(120);
    ImGui::TextUnformatted(m->rom_size_text);
    ImGui::Spacing();
    char label[64];
    std::snprintf(label, sizeof label, "Change %s", m->media_label ? m->media_label : "ROM");
    if (ImGui::Button(label, ImVec2(-1, 34))) {
        const SystemProfile* p = m->profile;
        char patterns[128] = "";
        for (int i = 0; p && i < p->file_pattern_count; ++i) {
            if (i) std::strncat(patterns, ";", sizeof patterns - std::strlen(patterns) - 1);
            std::strncat(patterns, p->file_patterns[i],
                         sizeof patterns - std::strlen(patterns) - 1);
        }
        const PlatformFileFilter filter{p && p->file_description ? p->file_description : "ROM",
                                        patterns};
        char chosen[512];
        if (platform_file_dialog(platform_dialog_open, label, m->has_rom ? m->rom_path : nullptr,
                                 &filter, patterns[0] ? 1 : 0, chosen, sizeof chosen))
            model_set_rom(m, chosen);
    }
}

void player_cards(LauncherModel* m, const LauncherTheme* t) {
    const int n = model_player_slots(m);
    const float g = t->metrics[2];
    const float avail = ImGui::GetContentRegionAvail().x;
    int columns = static_cast<int>((avail + g) / (g + 300));
    if (columns < 1) columns = 1;
    if (columns > n) columns = n;
    float w = (avail - static_cast<float>(columns - 1) * g) / static_cast<float>(columns);
    if (w < 1) w = avail;
    for (int i = 0; i < n; ++i) {
        if (i % columns != 0) ImGui::SameLine(0, g);
        char id[16];
        std::snprintf(id, sizeof id, "pc%d", i);
        ui_begin_auto_child(id, w, true);
        char title[32];
        std::snprintf(title, sizeof title, "PLAYER %d", i + 1);
        section_header(t, title);
        ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[12]));
        ImGui::TextUnformatted("Device");
        ImGui::PopStyleColor();
        ImGui::SameLine(120);
        ImGui::TextUnformatted(model_device_label(m, i));
        if (m->profile && m->profile->pad_types && i < launcher_settings_players) {
            const char* type = "?";
            for (int k = 0; k < m->profile->pad_type_count; ++k)
                if (m->profile->pad_types[k].id == m->settings.pad_type[i])
                    type = m->profile->pad_types[k].name;
            ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[12]));
            ImGui::TextUnformatted("Pad type");
            ImGui::PopStyleColor();
            ImGui::SameLine(120);
            ImGui::TextUnformatted(type);
        }
        char button[48];
        std::snprintf(button, sizeof button, "Configure##cfg%d", i);
        if (ImGui::Button(button, ImVec2(-1, 0))) model_open_controller_page(m, i);
        ui_end_auto_child();
    }
}

void page_dashboard(LauncherModel* m, const LauncherTheme* t, int window_w) {
    const float g = t->metrics[2];
    if (window_w < 820) {
        ui_begin_auto_child("game", 0, true);
        panel_game(m, t);
        ui_end_auto_child();
        ImGui::Separator();
        player_cards(m, t);
        return;
    }
    // The two columns are layout only; their panels carry the background.
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::BeginChild("dash_l", ImVec2(400, 0), false);
    ImGui::PopStyleColor();
    ui_begin_auto_child("game", 0, true);
    panel_game(m, t);
    ui_end_auto_child();
    ImGui::EndChild();
    ImGui::SameLine(0, g);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::BeginChild("dash_r", ImVec2(0, 0), false);
    ImGui::PopStyleColor();
    player_cards(m, t);
    ImGui::EndChild();
}

void panel_display(LauncherModel* m, const LauncherTheme* t) {
    section_header(t, "DISPLAY");
    if (value_row(t, "Window scale", model_window_scale_label(m), "scale"))
        model_window_scale_cycle(m);
    if (value_row(t, "Fullscreen", model_fullscreen_label(m), "fs")) model_fullscreen_cycle(m);
    bool linear = m->settings.linear_filter != 0;
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[12]));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Linear filtering");
    ImGui::PopStyleColor();
    ImGui::SameLine(180);
    if (ImGui::Checkbox("##linear", &linear)) model_linear_filter_toggle(m);
}

void panel_audio(LauncherModel* m, const LauncherTheme* t) {
    section_header(t, "AUDIO");
    if (!m->profile || !m->profile->hide_sample_rate) {
        if (value_row(t, "Sample rate", model_sample_rate_label(m), "rate"))
            model_sample_rate_cycle(m);
    }
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[12]));
    ImGui::TextUnformatted("Volume");
    ImGui::PopStyleColor();
    ImGui::SameLine(180);
    ImGui::SetNextItemWidth(-1);
    int volume = m->settings.volume;
    if (ImGui::SliderInt("##volume", &volume, 0, 100, "%d%%"))
        model_volume_step(m, volume - m->settings.volume);
}

void page_settings(LauncherModel* m, const LauncherTheme* t) {
    const float g = t->metrics[2];
    const float w = (ImGui::GetContentRegionAvail().x - g) / 2;
    ui_begin_auto_child("set_l", w, true);
    panel_display(m, t);
    ui_end_auto_child();
    ImGui::SameLine(0, g);
    ui_begin_auto_child("set_r", w, true);
    panel_audio(m, t);
    ui_end_auto_child();
}

void frame_footer(LauncherModel* m, const LauncherTheme* t, float h) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImU32 left = u32(t->colours[6], 0.20f), right = u32(t->colours[10], 0.70f);
    dl->AddRectFilledMultiColor(top, ImVec2(top.x + width, top.y + 1.5f), left, right, right, left);
    const float control_y = ImGui::GetCursorPosY() + 1.5f + (h - 1.5f - 46) / 2;
    if (m->page == 0) {
        ImGui::SetCursorPosY(control_y + (46 - ImGui::GetFrameHeight()) / 2);
        bool skip = m->settings.skip_launcher != 0;
        if (ImGui::Checkbox("Skip launcher on boot", &skip)) model_skip_launcher_toggle(m);
        ImGui::SameLine();
    }
    if (ui_key_pressed(ui_key_backspace) || ui_key_pressed(ui_key_gamepad_start) ||
        ui_key_pressed(ui_key_gamepad_face_right))
        ImGui::SetKeyboardFocusHere();
    ImGui::SetCursorPos(ImVec2(ImGui::GetWindowContentRegionMax().x - 210, control_y));
    const bool can_play = model_can_play(m);
    if (!can_play) ImGui::BeginDisabled();
    ImGui::PushStyleColor(ImGuiCol_Button, v4(t->colours[7]));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, v4(t->colours[8]));
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[9]));
    if (ImGui::Button("PLAY##play", ImVec2(210, 46))) m->result = 1;
    ImGui::PopStyleColor(3);
    if (!can_play) ImGui::EndDisabled();
    if (!can_play) {
        char tip[96];
        std::snprintf(tip, sizeof tip, "Select a valid %s first",
                      m->media_label ? m->media_label : "ROM");
        ui_item_tooltip_delayed(tip);
    }
}

void skip_confirm_popup(LauncherModel* m) {
    if (m->skip_confirm_open && !ImGui::IsPopupOpen("Skip the launcher on boot?"))
        ImGui::OpenPopup("Skip the launcher on boot?");
    if (ImGui::BeginPopupModal("Skip the launcher on boot?", nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted(
            "The launcher will no longer appear - the game boots straight in. Run with "
            "\"--launcher\" or set \"SkipLauncher = 0\" in config.ini to bring it back.");
        ImGui::Separator();
        if (ImGui::Button("Cancel", ImVec2(120, 0))) {
            model_skip_confirm_close(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Skip on Boot", ImVec2(140, 0))) {
            model_skip_confirm_accept(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

}   // namespace

void launcher_draw_frame(LauncherModel* m, const LauncherTheme* t, int window_w, int window_h) {
    (void)window_h;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    frame_backdrop(t, vp->Pos, vp->Size);
    ImGui::Begin("##launcher", nullptr,
                 ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoTitleBar |
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus);
    const float font = ImGui::GetFontSize();
    const ImVec2 header = ImGui::GetCursorPos();
    const LauncherTexture& brand = launcher_textures.brand;
    if (brand.name) {
        float bw = 44, bh = 33;
        if (m->profile && m->profile->brand_picture && brand.height > 0) {
            bh = 32;
            bw = static_cast<float>(brand.width) * 32 / static_cast<float>(brand.height);
            if (bw > 130) bw = 130;
        }
        const float top = ((font * 1.55f + ImGui::GetStyle().ItemSpacing.y + font) - bh) / 2;
        ImGui::SetCursorPos(ImVec2(header.x, header.y + top));
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(brand.name)),
                     ImVec2(bw, bh));
        ImGui::SameLine(0, 12);
        ImGui::SetCursorPosY(header.y);
    }
    ImGui::BeginGroup();
    ImGui::SetWindowFontScale(1.55f);
    ImGui::TextUnformatted(m->title);
    ImGui::SetWindowFontScale(1.0f);
    if (m->system_name && m->system_name[0]) {
        ImGui::PushStyleColor(ImGuiCol_Text, v4(t->colours[12]));
        ImGui::TextUnformatted(m->system_name);
        ImGui::PopStyleColor();
    }
    ImGui::EndGroup();
    const float after_header = ImGui::GetCursorPosY();

    const float right = ImGui::GetWindowContentRegionMax().x;
    ImGui::SetCursorPos(ImVec2(right - 110, header.y + 6));
    if (m->page == 0) {
        if (ImGui::Button("Settings", ImVec2(110, 34))) model_select_page(m, 1);
    } else {
        if (ImGui::Button("< Back", ImVec2(110, 34))) model_select_page(m, 0);
    }
    ImGui::SetCursorPosY(after_header > header.y + 40 ? after_header : header.y + 40);

    ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
    const ImVec2 rule = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::GetWindowDrawList()->AddRectFilledMultiColor(
        rule, ImVec2(rule.x + width, rule.y + 2), u32(t->colours[10], 0.90f),
        u32(t->colours[10], 0.15f), u32(t->colours[10], 0.15f), u32(t->colours[10], 0.90f));
    ImGui::Dummy(ImVec2(0, 2 + 12 - ImGui::GetStyle().ItemSpacing.y));

    float body_h = ImGui::GetContentRegionAvail().y - footer_height;
    if (body_h < 80) body_h = 80;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::BeginChild("body", ImVec2(0, body_h), false);
    ImGui::PopStyleColor();
    switch (m->page) {
    case 0: page_dashboard(m, t, window_w); break;
    case 1: page_settings(m, t); break;
    default: break;
    }
    ImGui::EndChild();
    frame_footer(m, t, footer_height);
    skip_confirm_popup(m);
    ImGui::End();
}
