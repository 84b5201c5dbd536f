// The dashboard's player cards and the controller page: device choice, deadzone, pad
// type and the key and pad bindings of one player.
#include "launcher_pages.h"

#include "imgui_compat.h"
#include "launcher_bindings.h"
#include "launcher_family.h"
#include "launcher_text.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

int source_of(const LauncherModel* m, int player) {
    return player >= 0 && player < launcher_settings_players ? m->settings.input_source[player] : 0;
}

void draw_source_combo(LauncherModel* m, int player, const char* id, float width) {
    ImGui::SetNextItemWidth(width);
    if (!ImGui::BeginCombo(id, model_device_label(m, player))) return;
    SourceEntry entries[2 + device_list_max];
    const int n = input_source_entries(m, player, launcher_pads, launcher_pad_count, entries);
    for (int i = 0; i < n; ++i) {
        const SourceEntry& e = entries[i];
        if (e.disabled) ImGui::BeginDisabled();
        char label[128];
        std::snprintf(label, sizeof label, "%.96s##src%d", e.label, i);
        if (ImGui::Selectable(label, e.selected) && e.kind >= 0) {
            model_assign_device(m, player, e.kind, e.device.instance_id, e.device.name,
                                e.device.guid);
            const LauncherFamily* f = launcher_family_of(m);
            if (f->source_chosen) f->source_chosen(f->context, m, player, e.kind);
        }
        if (e.disabled) ImGui::EndDisabled();
    }
    ImGui::EndCombo();
}

// The player whose pad type a card edits: the first its own, every later one the second's.
int pad_type_player(int player) {
    return player <= 0 ? 0 : 1;
}

}   // namespace

// ---- Device list -----------------------------------------------------------------------

bool device_list_add(DeviceList* list, const char* guid, const char* name, int instance_id,
                     bool connected) {
    if (!list || list->count >= device_list_max) return false;
    const char* g = guid ? guid : "";
    for (int i = 0; i < list->count; ++i)
        if (std::strcmp(list->entries[i].guid, g) == 0) return false;
    DeviceEntry& e = list->entries[list->count++];
    launcher_copy_text(e.guid, sizeof e.guid, g);
    launcher_copy_text(e.name, sizeof e.name,
                       !name || !name[0] || std::strcmp(name, "Gamepad") == 0 ? "Controller"
                                                                              : name);
    e.instance_id = instance_id;
    e.connected = connected;
    return true;
}

int input_source_entries(const LauncherModel* m, int player, const LauncherPad* pads, int count,
                         SourceEntry* out) {
    int n = 0;
    const int source = source_of(m, player);
    out[n++] = SourceEntry{"None", source == 0, false, 0, {}};
    out[n++] = SourceEntry{"Keyboard", source == 1, false, 1, {}};
    DeviceList list{};
    for (int i = 0; pads && i < count; ++i)
        device_list_add(&list, pads[i].guid, pads[i].name, pads[i].instance_id, true);
    for (int i = 0; i < list.count; ++i) {
        SourceEntry& e = out[n++];
        e = SourceEntry{};
        e.device = list.entries[i];
        e.kind = 2;
        if (e.device.connected)
            std::snprintf(e.label, sizeof e.label, "%s", e.device.name);
        else
            std::snprintf(e.label, sizeof e.label, "%s (disconnected)", e.device.name);
        e.selected = source == 2 && std::strcmp(m->pad_guids[player], e.device.guid) == 0;
        for (int other = 0; other < model_player_slots(m); ++other)
            if (other != player && source_of(m, other) == 2 &&
                std::strcmp(m->pad_guids[other], e.device.guid) == 0)
                e.disabled = true;
    }
    if (list.count == 0) out[n++] = SourceEntry{"(no gamepad connected)", false, true, -1, {}};
    return n;
}

void pad_code_label(int code, char* out, std::size_t size) {
    if (!out || size == 0) return;
    if (code < 1) {
        launcher_copy_text(out, size, "(unbound)");
    } else if (code < 100) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code - 1));
        launcher_copy_text(out, size, name && name[0] ? name : "button");
    } else {
        const char* name = SDL_GameControllerGetStringForAxis(
            static_cast<SDL_GameControllerAxis>((code - 100) / 2));
        char text[48];
        std::snprintf(text, sizeof text, "%s%s", name && name[0] ? name : "axis",
                      (code & 1) ? "+" : "-");
        launcher_copy_text(out, size, text);
    }
}

int binding_columns(float row_width, float cell_width) {
    const int c = cell_width > 0 ? static_cast<int>(row_width / cell_width) : 1;
    return c < 1 ? 1 : (c > 4 ? 4 : c);
}

// ---- Player card -------------------------------------------------------------------------

void pad_type_toggle(LauncherModel* m, const LauncherTheme* t, int player, float width) {
    const SystemProfile* p = m->profile;
    if (!p || !p->pad_types || p->pad_type_count < 1) return;
    const int n = p->pad_type_count > 8 ? 8 : p->pad_type_count;
    const float w = (width - 4.0f * static_cast<float>(n - 1)) / static_cast<float>(n);
    const int owner = pad_type_player(player);
    for (int k = 0; k < n; ++k) {
        if (k) ImGui::SameLine(0, 4);
        const bool chosen = m->settings.pad_type[owner] == p->pad_types[k].id;
        ImGui::PushStyleColor(ImGuiCol_Button, ui_colour(t, chosen ? 7 : 4));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ui_colour(t, chosen ? 7 : 5));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ui_colour(t, 7));
        ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, chosen ? 9 : 11));
        char label[64];
        std::snprintf(label, sizeof label, "%s##pt%d_%d", p->pad_types[k].name, player, k);
        if (ImGui::Button(label, ImVec2(w, 28))) model_set_pad_type(m, owner, p->pad_types[k].id);
        ImGui::PopStyleColor(4);
    }
}

void player_card(LauncherModel* m, const LauncherTheme* t, int i) {
    char title[32];
    std::snprintf(title, sizeof title, "PLAYER %d", i + 1);
    ui_section_header(t, title);
    const float w = ImGui::GetContentRegionAvail().x;
    const LauncherTexture* picture =
        launcher_textures.analog_pad.name ? &launcher_textures.analog_pad : &launcher_textures.pad;
    ui_image_fit(picture, 120, 78, w);
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    if (m->pad_types_enabled && m->pad_types_from_profile) {
        pad_type_toggle(m, t, i, w);
        ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    }
    draw_source_combo(m, i, "##src", w);
    ImGui::Dummy(ImVec2(0, 4 - ImGui::GetStyle().ItemSpacing.y));
    const float gap = t->metrics[1];
    const float half = (w - gap) / 2;
    char button[48];
    std::snprintf(button, sizeof button, "Configure##cfg%d", i);
    if (ImGui::Button(button, ImVec2(half, 32))) model_open_controller_page(m, i);
    ImGui::SameLine(0, gap);
    // Status: a dot and a word, centred in the other half.
    const bool assigned = source_of(m, i) != 0;
    const char* word = assigned ? "connected" : "not assigned";
    const float tw = ImGui::CalcTextSize(word).x;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float x0 = at.x + (half - (10 + 8 + tw)) / 2;
    const float cy = at.y + 16;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 c = ImGui::GetColorU32(ui_colour(t, assigned ? 13 : 12));
    if (assigned)
        dl->AddCircleFilled(ImVec2(x0 + 5, cy), 5, c);
    else
        dl->AddCircle(ImVec2(x0 + 5, cy), 5, c, 0, 1.5f);
    dl->AddText(ImVec2(x0 + 18, cy - ImGui::GetFontSize() / 2), c, word);
    ImGui::Dummy(ImVec2(half, 32));
}

// ---- Controller page ---------------------------------------------------------------------

void panel_controller_config(LauncherModel* m, const LauncherTheme* t) {
    const int p = m->selected_player < 0 ? 0 : (m->selected_player > 7 ? 7 : m->selected_player);
    const LauncherFamily* f = launcher_family_of(m);
    if (f->controller_page_begin) f->controller_page_begin(f->context, m, p);
    ui_begin_auto_child("cfg_src", 0, true);
    ImGui::TextColored(ui_colour(t, 10), "CONTROLLER - PLAYER %d", p + 1);
    ImGui::Spacing();
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ui_colour(t, 12), "Input source");
    ImGui::SameLine(0, t->metrics[2]);
    draw_source_combo(m, p, "##csrc", 200);
    if (f->controller_source_buttons) f->controller_source_buttons(f->context, m, t, p);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ui_colour(t, 12), "Deadzone");
    ImGui::SameLine(0, t->metrics[2]);
    int delta = 0;
    ui_stepper("dz", p < launcher_settings_players ? m->settings.deadzone[p] : 0, "%", &delta);
    if (delta) model_deadzone_step(m, p, delta);
    ui_end_auto_child();
    if (p < m->accessory_slots) {
        ui_begin_auto_child("cfg_fdock", 0, true);
        const LauncherExtras* x = launcher_extras();
        if (x->accessory_card) x->accessory_card(x->context, m, t, p);
        ui_end_auto_child();
    }
    if (f->controller_bindings_panel && f->controller_bindings_panel(f->context, m, t, p)) return;

    // Bindings: one key column and, with combined bindings, one pad column.
    const SystemProfile* prof = m->profile;
    const bool codes = m->settings_bindings != 0;
    const bool pad_column = (prof && prof->combined_bindings) || codes;
    const int actions = model_button_count(m, p);
    ui_begin_auto_child("cfg_binds", 0, true);
    if (pad_column)
        ImGui::TextColored(ui_colour(t, 10), "INPUT BINDINGS - PLAYER %d", p + 1);
    else
        ImGui::TextColored(ui_colour(t, 10), "KEYBOARD BINDINGS - PLAYER %d", p + 1);
    ImGui::Spacing();
    float label_w = 0;
    for (int j = 0; prof && j < actions && j < prof->button_count; ++j) {
        const float x = ImGui::CalcTextSize(prof->buttons[j].name).x;
        if (x > label_w) label_w = x;
    }
    label_w += 20;
    if (label_w < 70) label_w = 70;
    const float button_w = pad_column ? 118 : 160;
    const float cell = pad_column ? label_w + 118 + 6 + 118 + 16 : label_w + 170;
    const int columns = binding_columns(ImGui::GetContentRegionAvail().x, cell);
    const bool capturing = m->capture_active != 0;
    if (actions > 0 && ImGui::BeginTable("binds", columns)) {
        for (int c = 0; c < columns; ++c)
            ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, cell);
        for (int j = 0; j < actions; ++j) {
            ImGui::TableNextColumn();
            // Screen positions: inside a table cell SameLine's offset counts from the
            // column, not from where the cursor stands.
            const ImVec2 cell_start = ImGui::GetCursorScreenPos();
            ImGui::AlignTextToFramePadding();
            ImGui::TextColored(ui_colour(t, 12), "%s",
                               prof && j < prof->button_count ? prof->buttons[j].name : "?");
            ImGui::SameLine();
            ImGui::SetCursorScreenPos(ImVec2(cell_start.x + label_w, cell_start.y));
            const bool key_now = capturing && !m->capture_pad && m->capture_action == j;
            char label[80], text[48];
            if (codes) scancode_label(m->settings.binding_keys[p][j], text, sizeof text);
            std::snprintf(label, sizeof label, "%s##key%d",
                          key_now ? "[ press a key... ]" : (codes ? text : m->key_names[p][j]), j);
            if (key_now) ImGui::PushStyleColor(ImGuiCol_Button, ui_colour(t, 7));
            if (ImGui::Button(label, ImVec2(button_w, 0))) model_capture_key_begin(m, j);
            if (key_now) ImGui::PopStyleColor();
            if (!pad_column) continue;
            ImGui::SameLine(0, 6);
            const bool pad_now = capturing && m->capture_pad && m->capture_action == j;
            if (codes) pad_code_label(m->settings.binding_pads[p][j], text, sizeof text);
            std::snprintf(label, sizeof label, "%s##pad%d",
                          pad_now                 ? "[ press a button... ]"
                          : codes                 ? text
                          : m->pad_names[p][j][0] ? m->pad_names[p][j]
                                                  : "(unbound)",
                          j);
            if (pad_now) ImGui::PushStyleColor(ImGuiCol_Button, ui_colour(t, 7));
            if (ImGui::Button(label, ImVec2(button_w, 0))) model_capture_button_arm(m, j);
            if (pad_now) ImGui::PopStyleColor();
        }
        ImGui::EndTable();
    }
    ImGui::Spacing();
    if (ImGui::Button("Reset to Defaults##binds")) {
        if (codes)
            model_player_binds_reset(m, p);
        else
            binding_reset_player(m, p + 1);
    }
    if (capturing && !m->assist_capture)
        ImGui::TextColored(ui_colour(t, 14), "Listening... (Esc cancels)");
    if (m->binding_status[0]) ImGui::TextColored(ui_colour(t, 14), "%s", m->binding_status);
    ui_end_auto_child();
    if (f->controller_page_end) f->controller_page_end(f->context, m, t);
    if (codes && m->assist_binds_offered) {
        ui_begin_auto_child("cfg_assist_binds", 0, true);
        assist_shortcuts_table(m, t);
        ui_end_auto_child();
    }
}

void scancode_label(int scancode, char* out, std::size_t size) {
    const char* name =
        scancode > 0 ? SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) : nullptr;
    launcher_copy_text(out, size, name && name[0] ? name : "(unbound)");
}

namespace {

// One assist action's key or pad button; a click starts its capture.
void assist_button(LauncherModel* m, const LauncherTheme* t, int action, bool pad, float width,
                   const char* prompt) {
    const bool now = m->capture_active && m->assist_capture && m->capture_action == action &&
                     (m->capture_pad != 0) == pad;
    char text[48], label[80];
    if (pad)
        pad_code_label(m->settings.assist_pads[action], text, sizeof text);
    else
        scancode_label(m->settings.assist_keys[action], text, sizeof text);
    std::snprintf(label, sizeof label, "%s##assist_%s%d", now ? prompt : text, pad ? "pad" : "key",
                  action);
    if (now) ImGui::PushStyleColor(ImGuiCol_Button, ui_colour(t, 7));
    if (ImGui::Button(label, ImVec2(width, 0))) model_capture_assist_begin(m, action, pad);
    if (now) ImGui::PopStyleColor();
}

void assist_listening(const LauncherModel* m, const LauncherTheme* t) {
    if (m->capture_active && m->assist_capture)
        ImGui::TextColored(ui_colour(t, 14), "Listening... (Esc cancels)");
}

const char* assist_name(const LauncherModel* m, int action) {
    const char* name = m->assist_action_names ? m->assist_action_names[action] : nullptr;
    return name ? name : "";
}

}   // namespace

void assist_controls_table(LauncherModel* m, const LauncherTheme* t, const char* table_id,
                           int row_limit, bool show_reset) {
    if (!m->settings_bindings || m->assist_action_count <= 0) return;
    ImGui::TextColored(ui_colour(t, 10), "ASSIST CONTROLS");
    ImGui::TextColored(ui_colour(t, 12),
                       "Global controls; they only operate while Assist Tools is enabled.");
    int rows = m->assist_action_count;
    if (row_limit > 0 && row_limit < rows) rows = row_limit;
    if (ImGui::BeginTable(table_id, 3, ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthFixed, 150);
        ImGui::TableSetupColumn("Keyboard", ImGuiTableColumnFlags_WidthFixed, 180);
        ImGui::TableSetupColumn("Controller", ImGuiTableColumnFlags_WidthFixed, 180);
        ImGui::TableHeadersRow();
        for (int a = 0; a < rows; ++a) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(assist_name(m, a));
            ImGui::TableNextColumn();
            assist_button(m, t, a, false, 170, "[ press a key... ]");
            ImGui::TableNextColumn();
            assist_button(m, t, a, true, 170, "[ press a button... ]");
        }
        ImGui::EndTable();
    }
    if (show_reset && ImGui::Button("Reset Assist Controls")) model_assist_binds_reset(m);
    assist_listening(m, t);
}

void assist_shortcuts_table(LauncherModel* m, const LauncherTheme* t) {
    if (!m->settings_bindings || m->assist_action_count <= 0) return;
    ImGui::TextColored(ui_colour(t, 10), "ASSIST SHORTCUTS");
    ImGui::SameLine();
    ImGui::TextColored(ui_colour(t, 12), "(global; requires Assist Tools)");
    const int shown = m->assist_action_count < 2 ? m->assist_action_count : 2;
    if (ImGui::BeginTable("controller_assist_binds", 2)) {
        ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthStretch, 1);
        ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthStretch, 1);
        for (int a = 0; a < shown; ++a) {
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(assist_name(m, a));
            ImGui::SameLine(0, 8);
            assist_button(m, t, a, false, 105, "[ key... ]");
            ImGui::SameLine(0, 5);
            assist_button(m, t, a, true, 135, "[ button... ]");
        }
        ImGui::EndTable();
    }
    assist_listening(m, t);
}
