// The pages' blocks for the other families' ports: the settings page's INPUT panel
// (multitap), the disc family's gamepad buttons and pad binding table on the controller
// page, and the 8-bit family's light-gun block. Each is drawn only for its family.
#include "ports_pads.h"

#include "imgui_compat.h"
#include "launcher_bindings.h"
#include "launcher_pages.h"

#include <cstdio>
#include <cstring>

namespace {

// The rename modal's buffer and the "Input Profile Saved!" note's time left.
char rename_buffer[64];
float saved_note_seconds;

bool gamepad_with_guid(const LauncherModel* m, int port) {
    return port >= 0 && port < launcher_settings_players &&
           m->settings.input_source[port] == source_kind_device && m->settings.pad_guid[port][0];
}

// Starts a pad capture of one action from a click: a held button waits for its release.
void arm_pad_capture(LauncherModel* m, int port, int action, bool sequence) {
    if (sequence) {
        model_capture_analog_sequence_begin(m);
    } else {
        m->capture_sequence = 0;
        m->capture_wait_release = 0;
        model_capture_button_arm(m, action);
    }
    if (m->capture_active && !gamepad_is_idle(m->player_device_ids[port]))
        m->capture_wait_release = 1;
}

// Profile button indexes of the pad binding table, row by row.
constexpr int pad_table[8][3] = {{0, 6, 8},    {1, 5, 9},    {2, 7, 10},   {3, 4, 11},
                                 {16, 20, 14}, {17, 21, 15}, {18, 22, 12}, {19, 23, 13}};

const char* button_name(const LauncherModel* m, int action) {
    const SystemProfile* p = m->profile;
    return p && action >= 0 && action < p->button_count && action < 24 ? p->buttons[action].name
                                                                       : "?";
}

}   // namespace

// ---- INPUT panel -------------------------------------------------------------------------------

bool ports_input_visible(const LauncherModel* m) {
    return orx_ports_available(m) || orx_multitap_analog_available(m);
}

void panel_input(LauncherModel* m, const LauncherTheme* t) {
    ui_begin_auto_child("input", 0, true);
    ui_section_header(t, "INPUT");
    const bool tap = orx_ports_available(m);
    if (tap) {
        bool on = orx_multitap_on(m);
        if (ImGui::Checkbox("Multitap", &on)) orx_toggle_multitap(m);
        if (ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 320);
            ImGui::TextUnformatted(
                "Enables the console's multitap for three or more player seats. With it off, "
                "local play is limited to the two native controller ports. Netplay lobbies "
                "with three or more players always use the multitap.");
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
    }
    if (orx_multitap_analog_available(m)) {
        if (tap) ImGui::SameLine(0, t->metrics[metric_gap]);
        bool on = orx_multitap_analog_on(m);
        if (ImGui::Checkbox("Multitap analog (hack)", &on)) orx_toggle_analog(m);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip(
                "%s", "Allow Lixpad sticks on multitap tap seats (not faithful \xE2\x80\x94 "
                      "many titles expect digital taps). Saved to game.toml / settings. "
                      "Netplay hosts can enforce this for the lobby.");
    }
    ui_end_auto_child();
}

// ---- Controller page: disc family ---------------------------------------------------------------

void orx_controller_page_begin(LauncherModel* m, int port) {
    if (!ports_family_is(m, "orx")) return;
    if (gamepad_with_guid(m, port) && !m->device_names[port][0]) orx_ports_refresh(m);
}

void orx_gamepad_buttons(LauncherModel* m, const LauncherTheme* t, int port) {
    if (!ports_family_is(m, "orx")) return;
    (void)t;
    const bool usable = gamepad_with_guid(m, port);
    ImGui::SameLine();
    if (!usable) ImGui::BeginDisabled();
    if (ImGui::Button("Rename Gamepad")) {
        std::snprintf(rename_buffer, sizeof rename_buffer, "%s", m->device_names[port]);
        ImGui::OpenPopup("Rename Gamepad");
    }
    // As wide as its label needs (130 px is too narrow for it in the launcher's font).
    const float delete_w = ui_button_width("Delete Gamepad", 130);
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - delete_w);
    if (ImGui::Button("Delete Gamepad", ImVec2(delete_w, 0))) orx_pad_delete(m, port + 1);
    if (!usable) ImGui::EndDisabled();

    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal("Rename Gamepad", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted("Display name for this gamepad:");
        // The field takes the keyboard as the popup opens; Escape cancels.
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(320);
        const bool enter = ImGui::InputText("##rename_pad", rename_buffer, sizeof rename_buffer,
                                            ImGuiInputTextFlags_EnterReturnsTrue);
        const bool escape = ui_key_pressed(ui_key_escape) &&
                            ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
        ImGui::Spacing();
        if (ImGui::Button("Cancel", ImVec2(120, 0)) || escape) ImGui::CloseCurrentPopup();
        ImGui::SameLine();
        const bool empty = rename_buffer[0] == '\0';
        if (empty) ImGui::BeginDisabled();
        const bool ok = ImGui::Button("OK", ImVec2(120, 0));
        if (empty) ImGui::EndDisabled();
        if ((ok || enter) && !empty) {
            orx_pad_rename(m, port + 1, rename_buffer);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

void orx_pad_bindings_panel(LauncherModel* m, const LauncherTheme* t, int port) {
    ui_begin_auto_child("cfg_binds", 0, true);
    ImGui::TextColored(ui_colour(t, colour_link), "GAMEPAD BINDINGS - PLAYER %d", port + 1);
    ImGui::Spacing();
    if (!gamepad_with_guid(m, port)) {
        ImGui::TextColored(ui_colour(t, colour_text_dim),
                           "Select a gamepad as Input source to configure "
                           "bindings.");
        // The key file's and the pad database's lines stand on every port's page.
        ui_store_status(t, m->binding_load_status, m->binding_status);
        ui_end_auto_child();
        return;
    }
    float label_w = 0;
    for (int a = 0; m->profile && a < m->profile->button_count && a < 24; ++a) {
        const float x = ImGui::CalcTextSize(m->profile->buttons[a].name).x;
        if (x > label_w) label_w = x;
    }
    label_w += 20;
    if (label_w < 90) label_w = 90;
    // Room for the capture prompts, which the 140 px of the table would squeeze.
    const float pad_w = ui_button_width("[ release button... ]", 140);
    const float cell = label_w + pad_w + 16;
    if (ImGui::BeginTable("orx_pad_binds", 3)) {
        for (int c = 0; c < 3; ++c)
            ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, cell);
        for (const auto& row : pad_table) {
            for (int action : row) {
                ImGui::TableNextColumn();
                const ImVec2 start = ImGui::GetCursorScreenPos();
                ImGui::AlignTextToFramePadding();
                ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", button_name(m, action));
                ImGui::SameLine();
                ImGui::SetCursorScreenPos(ImVec2(start.x + label_w, start.y));
                const bool now = m->capture_active && m->capture_pad && m->capture_action == action;
                const char* text = now && m->capture_wait_release  ? "[ release button... ]"
                                   : now                           ? "[ press a button... ]"
                                   : m->pad_names[port][action][0] ? m->pad_names[port][action]
                                                                   : "(unbound)";
                char id[16];
                std::snprintf(id, sizeof id, "##opb%d", action);
                if (ui_capture_button(id, text, ImVec2(pad_w, 0), now, t))
                    arm_pad_capture(m, port, action, false);
            }
        }
        ImGui::EndTable();
    }
    ImGui::Spacing();
    if (ImGui::Button("Map All Bindings")) arm_pad_capture(m, port, 0, true);
    ImGui::SameLine();
    if (ImGui::Button("Reset to Defaults##orx")) binding_reset_player(m, port + 1);
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 120);
    if (ImGui::Button("Save Profile", ImVec2(120, 0))) {
        orx_port_store_pad(m, port + 1);
        saved_note_seconds = 2.5f;
    }
    if (saved_note_seconds > 0) {
        ImGui::TextColored(ui_colour(t, colour_link), "Input Profile Saved!");
        saved_note_seconds -= ImGui::GetIO().DeltaTime;
    }
    if (m->capture_active && m->capture_pad) {
        const char* tail = m->capture_sequence ? " \xE2\x80\x94 Map All" : "";
        if (m->capture_wait_release)
            ImGui::TextColored(ui_colour(t, colour_warning), "Release Button (Esc cancels)%s",
                               tail);
        else
            ImGui::TextColored(ui_colour(t, colour_warning), "Map an input to %s (Esc cancels)%s",
                               m->capture_action > 23 ? "?" : button_name(m, m->capture_action),
                               tail);
    }
    ui_store_status(t, m->binding_load_status, m->binding_status);
    ui_end_auto_child();
}

// ---- Controller page: 8-bit family's light gun ------------------------------------------------

void kvs_flicker_panel(LauncherModel* m, const LauncherTheme* t) {
    if (!m->light_gun_offered) return;
    ui_begin_auto_child("cfg_flicker", 0, true);
    ImGui::TextColored(ui_colour(t, colour_accent), "FLICKER (LIGHT GUN)");
    ImGui::Spacing();
    ImGui::TextColored(ui_colour(t, colour_text_dim),
                       "The mouse is the Flicker: move to aim, left-click to fire.");
    ImGui::Dummy(ImVec2(0, 4));
    bool mouse = m->flicker_mouse != 0;
    if (ImGui::Checkbox("Mouse acts as the Flicker", &mouse)) kvs_toggle_mouse(m);
    bool crosshair = m->flicker_crosshair != 0;
    if (ImGui::Checkbox("Show crosshair (hides the OS cursor)", &crosshair))
        kvs_toggle_crosshair(m);
    ui_end_auto_child();
}
