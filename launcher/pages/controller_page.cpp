// The dashboard's player cards and the controller page.
#include "launcher_pages.h"

#include <cstdio>

void player_card(LauncherModel* m, const LauncherTheme* t, int i) {
    char title[32];
    std::snprintf(title, sizeof title, "PLAYER %d", i + 1);
    ui_section_header(t, title);
    ui_label_row("Device", t, 110);
    ImGui::TextUnformatted(model_device_label(m, i));
    if (m->profile && m->profile->pad_types && i < launcher_settings_players) {
        const char* type = "?";
        for (int k = 0; k < m->profile->pad_type_count; ++k)
            if (m->profile->pad_types[k].id == m->settings.pad_type[i])
                type = m->profile->pad_types[k].name;
        ui_label_row("Pad type", t, 110);
        ImGui::TextUnformatted(type);
    }
    char button[48];
    std::snprintf(button, sizeof button, "Configure##cfg%d", i);
    if (ImGui::Button(button, ImVec2(-1, 0))) model_open_controller_page(m, i);
}

void panel_controller_config(LauncherModel*, const LauncherTheme*) {}
