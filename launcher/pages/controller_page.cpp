// The dashboard's player cards and the controller page: device choice, deadzone, pad
// type and the key and pad bindings of one player.
#include "launcher_pages.h"

#include "imgui_compat.h"
#include "launcher_bindings.h"
#include "launcher_family.h"
#include "launcher_mods.h"
#include "launcher_netplay.h"
#include "launcher_text.h"

#include <SDL.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstring>

namespace {

// Draws ImGui widgets from LauncherModel on each call and hands changes back through model calls
// and family hooks; only the input_source_chosen mark is written directly. player_card and
// panel_controller_config both reach input_source_combo through draw_source_combo, and its rows
// come from input_source_entries and a DeviceList without duplicates. A click on a binding button
// starts a capture in the model, and the model's capture fields then decide which button shows its
// prompt. The family's begin hook must run before the page's widgets, and a family may replace the
// bindings panel with its own. Player indices count from 0, except that port_is_pad and
// binding_reset_player get p + 1.
void draw_source_combo(LauncherModel* m, int player, const char* id, float width) {
    ImGui::SetNextItemWidth(width);
    if (!ui_begin_combo_text(id, model_device_label(m, player))) return;
    input_source_combo(m, player);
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
    // False means nothing was added: no list, a full list or a guid already present. The first
    // entry for a guid wins, so whoever adds a pad first also fixes its name, instance id and
    // connected flag.
    if (!list || list->count >= device_list_max) return false;
    // A null guid is stored as an empty string, and that takes part in the comparison too, so at
    // most one entry without a guid fits in a list.
    const char* g = guid ? guid : "";
    for (int i = 0; i < list->count; ++i)
        if (std::strcmp(list->entries[i].guid, g) == 0) return false;
    DeviceEntry& e = list->entries[list->count++];
    // A missing or empty name, and the bare "Gamepad", become "Controller", so a row built from
    // this entry has readable text.
    launcher_copy_text(e.guid, sizeof e.guid, g);
    launcher_copy_text(e.name, sizeof e.name,
                       !name || !name[0] || std::strcmp(name, "Gamepad") == 0 ? "Controller"
                                                                              : name);
    e.instance_id = instance_id;
    e.connected = connected;
    return true;
}

// Draws the rows into a combo the caller has already opened and must close. The result is the
// number of device rows, disconnected ones included, and not the row that was picked; a click is
// applied here at once.
int input_source_combo(LauncherModel* m, int player) {
    // Three fixed rows plus a full device list is the largest result: "None", the two keyboard
    // rows of player 0, then the devices. The placeholder row appears only when there are no
    // devices, so it takes a device's place. Another fixed row in input_source_entries needs a
    // larger array here.
    SourceEntry entries[3 + device_list_max];
    const int n = input_source_entries(m, player, launcher_pads, launcher_pad_count, entries);
    int devices = 0;
    for (int i = 0; i < n; ++i) {
        const SourceEntry& e = entries[i];
        // The comparison adds 1 for a device row and 0 for the others, so the placeholder for a
        // missing gamepad is not counted.
        devices += e.kind == source_kind_device;
        if (e.disabled) ImGui::BeginDisabled();
        if (ui_selectable_text(i, e.label, e.selected) && e.kind != source_kind_no_action) {
            // The player index can exceed the settings block's player count, since the controller
            // page lets it run up to 7. The range test keeps the write inside the array.
            if (player >= 0 && player < launcher_settings_players)
                m->settings.input_source_chosen[player] = 1;
            const bool mouse = e.kind == source_kind_keyboard_mouse;
            // The mouse variant is a row of its own but not a source of its own: the family hook
            // below hears plain keyboard for both rows. Whether the mouse belongs to it is carried
            // by the flag given to model_player1_keyboard.
            const SourceKind source = mouse ? source_kind_keyboard : e.kind;
            // With the mouse offered, both keyboard rows of player 0 go this way, one with true
            // and one with false. If plain "Keyboard" took the other branch, the mouse choice
            // would not be passed on when the user switches back from "Keyboard + Mouse".
            if (mouse || (e.kind == source_kind_keyboard && player == 0 && m->mouse_offered))
                model_player1_keyboard(m, mouse);
            else
                model_assign_device(m, player, e.kind, e.device.instance_id, e.device.name,
                                    e.device.guid);
            // The hook comes after the model call, so a family that looks at the model sees it
            // with the assignment already requested.
            const LauncherFamily* f = launcher_family_of(m);
            if (f->source_chosen) f->source_chosen(f->context, m, player, source);
        }
        if (e.disabled) ImGui::EndDisabled();
    }
    return devices;
}

// Fills out in display order and returns the number of rows; the array must hold 3 +
// device_list_max entries. Nothing is drawn or assigned here. For player 0 with the mouse offered
// and no pads known, the rows are "None", "Keyboard + Mouse", "Keyboard" and the placeholder, so
// the result is 4.
int input_source_entries(const LauncherModel* m, int player, const LauncherPad* pads, int count,
                         SourceEntry* out) {
    int n = 0;
    const SourceKind source = model_player_source(m, player);
    out[n++] = SourceEntry{"None", source == source_kind_none, false, source_kind_none, {}};
    if (player == 0 && m->mouse_offered) {
        // Both rows stand for the same source kind, so the keyboard_mouse setting decides which of
        // the two is marked as selected.
        const bool mouse = m->settings.keyboard_mouse != 0;
        out[n++] = SourceEntry{"Keyboard + Mouse",
                               source == source_kind_keyboard && mouse,
                               false,
                               source_kind_keyboard_mouse,
                               {}};
        out[n++] = SourceEntry{
            "Keyboard", source == source_kind_keyboard && !mouse, false, source_kind_keyboard, {}};
    } else {
        out[n++] = SourceEntry{
            "Keyboard", source == source_kind_keyboard, false, source_kind_keyboard, {}};
    }
    DeviceList list{};
    // The pads the family remembers come first, then the connected ones.
    const LauncherFamily* f = launcher_family_of(m);
    // As the first entry for a guid wins, a connected pad that the hook has already listed is not
    // added again below. The hook therefore has to set the connected flag itself and gets the
    // current pads and their count for comparison.
    if (f->known_devices) f->known_devices(f->context, m, player, pads, count, &list);
    for (int i = 0; pads && i < count; ++i)
        device_list_add(&list, pads[i].guid, pads[i].name, pads[i].instance_id, true);
    for (int i = 0; i < list.count; ++i) {
        SourceEntry& e = out[n++];
        e = SourceEntry{};
        e.device = list.entries[i];
        e.kind = source_kind_device;
        if (e.device.connected)
            std::snprintf(e.label, sizeof e.label, "%s", e.device.name);
        else
            std::snprintf(e.label, sizeof e.label, "%s (disconnected)", e.device.name);
        // Selection goes by the stored guid and not by the instance id, so a remembered pad stays
        // selected while it is disconnected.
        e.selected = source == source_kind_device &&
                     std::strcmp(m->settings.pad_guid[player], e.device.guid) == 0;
        // A pad held by another player is shown but cannot be picked. If player 1 holds guid A,
        // the row for A is disabled in the list of player 0 and stays enabled in player 1's own
        // list. Only sources of kind device count; a guid left in the settings of a keyboard
        // player blocks nothing.
        for (int other = 0; other < model_player_slots(m); ++other)
            if (other != player && model_player_source(m, other) == source_kind_device &&
                std::strcmp(m->settings.pad_guid[other], e.device.guid) == 0)
                e.disabled = true;
    }
    // The placeholder is both disabled and of kind no_action, and input_source_combo ignores that
    // kind, so it can never be assigned as a source.
    if (list.count == 0)
        out[n++] = SourceEntry{"(no gamepad connected)", false, true, source_kind_no_action, {}};
    return n;
}

// Turns a stored pad code into text. Codes below 1 are unbound, 1 to 99 are SDL button code - 1,
// and from 100 on each axis takes two codes, even for minus and odd for plus. So 1 is button 0
// ("a"), 100 is axis 0 negative ("leftx-") and 103 is axis 1 positive ("lefty+"). An empty output
// buffer is left alone.
void pad_code_label(int code, char* out, std::size_t size) {
    if (!out || size == 0) return;
    if (code < 1) {
        launcher_copy_text(out, size, "(unbound)");
    } else if (code < 100) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code - 1));
        // SDL returns null for a button number it does not know, so a stored code such as 99 still
        // gets a generic word.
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

// Whole cells that fit in the row, held between 1 and 4. A row of 700 with cells of 240 gives 2; a
// row narrower than one cell still gives 1, as does a cell width of zero, so the result is always
// a valid table column count.
int binding_columns(float row_width, float cell_width) {
    const int c = cell_width > 0 ? static_cast<int>(row_width / cell_width) : 1;
    return c < 1 ? 1 : (c > 4 ? 4 : c);
}

// ---- Player card -------------------------------------------------------------------------

void pad_type_toggle(LauncherModel* m, const LauncherTheme* t, int player, float width) {
    // Without a list of the profile's own, the built-in Analog and D-Pad.
    static const PadTypeDef builtin[2] = {{1, "Analog", 0}, {2, "D-Pad", 0}};
    // The profile's list is used only when it has entries; a null profile or an empty list falls
    // back to the built-in pair. At most 8 types are drawn, and the count is at least 1 either
    // way, which the width division below relies on.
    const SystemProfile* p = m->profile;
    const bool own = p && p->pad_types && p->pad_type_count > 0;
    const PadTypeDef* types = own ? p->pad_types : builtin;
    const int n = own ? (p->pad_type_count > 8 ? 8 : p->pad_type_count) : 2;
    // The buttons share the width left after the gaps of 4 between them: a width of 200 with two
    // types gives (200 - 4) / 2 = 98 each. The 4 must match the SameLine spacing in the loop.
    const float w = (width - 4.0f * static_cast<float>(n - 1)) / static_cast<float>(n);
    // Reads and writes go to the owner while the widget ids use the card's own index. The cards
    // with index 1, 2 and 3 therefore show and change the same stored type.
    const int owner = pad_type_player(player);
    const bool keyboard = model_player_source(m, owner) == source_kind_keyboard;
    for (int k = 0; k < n; ++k) {
        if (k) ImGui::SameLine(0, 4);
        const bool chosen = m->settings.pad_type[owner] == types[k].id;
        // A keyboard player has no stick: the built-in Analog is shown disabled.
        const bool off = !own && keyboard && types[k].id == 1;
        // A disabled type keeps the plain control colour when hovered or pressed, so it does not
        // look clickable. If it is the stored type it still shows the accent, because the setting
        // is not changed here. The four colours pushed in this loop are popped together at its
        // end; a fifth push needs the pop count raised.
        ImGui::PushStyleColor(ImGuiCol_Button,
                              ui_colour(t, chosen ? colour_accent : colour_control));
        ImGui::PushStyleColor(
            ImGuiCol_ButtonHovered,
            ui_colour(t, chosen ? colour_accent : (off ? colour_control : colour_control_hover)));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive,
                              ui_colour(t, off ? colour_control : colour_accent));
        ImGui::PushStyleColor(
            ImGuiCol_Text,
            ui_colour(t, chosen ? colour_bright_white : (off ? colour_text_dim : colour_text)));
        if (off) ImGui::BeginDisabled();
        char id[32];
        std::snprintf(id, sizeof id, "##pt%d_%d", player, k);
        if (ui_button_text(id, types[k].name, ImVec2(w, 28)))
            model_set_pad_type(m, owner, types[k].id);
        if (off) ImGui::EndDisabled();
        ImGui::PopStyleColor(4);
    }
}

namespace {

// The card title of player 1 under netplay: the local seat of the started match, else the
// seat of the member with the local player's name (a negative seat counts as the list
// position), else seat 0.
int netplay_local_seat(const LauncherModel* m) {
    const NetplayHostApi* api = m->netplay_api;
    if (!api) return 0;
    NetplayMatch match{};
    // A started match outranks the name search. A negative local seat, or a match that is not
    // active, falls through to the member list.
    if (api->get_match && api->get_match(api->context, &match) && match.active &&
        match.local_seat >= 0)
        return match.local_seat;
    const char* name = m->settings.player_name;
    // An empty player name is replaced by the host's default, so that a player who never entered
    // one can still be found in the member list.
    if (!name[0] && api->default_player_name) name = api->default_player_name(api->context);
    if (!name || !api->member_count || !api->member_info) return 0;
    const int members = api->member_count(api->context);
    for (int i = 0; i < members; ++i) {
        NetplayMember member{};
        if (!api->member_info(api->context, i, &member)) continue;
        // The first member with the name wins. A member at list index 2 with seat -1 counts as
        // seat 2, which player_card shows as "PLAYER 3".
        if (std::strcmp(member.name, name) == 0) return member.seat < 0 ? i : member.seat;
    }
    return 0;
}

// The card's picture: the analog pad, the digital pad when the host's default pad type is
// the D-Pad (and pad types are the host's), the plain pad when there is no analog one.
const LauncherTexture* card_picture(const LauncherModel* m) {
    // A texture without a name counts as absent. The analog picture is tested in the same way,
    // while the plain pad is the last resort and is returned untested.
    if (!m->pad_types_from_profile && m->default_pad_type == 2 &&
        launcher_textures.digital_pad.name)
        return &launcher_textures.digital_pad;
    return launcher_textures.analog_pad.name ? &launcher_textures.analog_pad
                                             : &launcher_textures.pad;
}

}   // namespace

// The index is part of the child window's name, and ImGui builds widget ids from the window they
// are in. That is why the fixed "##src" below can be used in every card without the combos
// clashing.
void player_card(LauncherModel* m, const LauncherTheme* t, int i, float width) {
    char child[16];
    std::snprintf(child, sizeof child, "player%d", i);
    ui_begin_auto_child(child, width, true);
    char title[48];
    // The netplay seat changes only the title; the widgets below keep working on player index 0.
    if (i == 0 && m->netplay_available)
        std::snprintf(title, sizeof title, "PLAYER %d / NETPLAY", netplay_local_seat(m) + 1);
    else
        std::snprintf(title, sizeof title, "PLAYER %d", i + 1);
    ui_section_header(t, title);
    const float w = ImGui::GetContentRegionAvail().x;
    ui_image_fit(card_picture(m), 120, 78, w);
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    if (m->pad_types_enabled && m->pad_types_from_profile) {
        pad_type_toggle(m, t, i, w);
        ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    }
    draw_source_combo(m, i, "##src", w);
    ImGui::Dummy(ImVec2(0, 4 - ImGui::GetStyle().ItemSpacing.y));
    const float gap = t->metrics[metric_gap];
    // The Configure button and the status text share the row equally: a width of 210 with a gap of
    // 10 leaves 100 for each.
    const float half = (w - gap) / 2;
    char button[48];
    std::snprintf(button, sizeof button, "Configure##cfg%d", i);
    if (ImGui::Button(button, ImVec2(half, 32))) model_open_controller_page(m, i);
    ImGui::SameLine(0, gap);
    // Status: a dot and a word, centred in the other half.
    const bool assigned = model_player_source(m, i) != source_kind_none;
    const char* word = assigned ? "connected" : "not assigned";
    const float tw = ImGui::CalcTextSize(word).x;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Centres a group made of the dot (10), a space (8) and the word. With a half of 100 and a
    // word 62 wide, the group is 80 and starts 10 in, which puts the dot's centre at 15 and the
    // word at 28. The vertical centre of 16 is half the button height of 32.
    const float x0 = at.x + (half - (10 + 8 + tw)) / 2;
    const float cy = at.y + 16;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 c = ImGui::GetColorU32(ui_colour(t, assigned ? colour_success : colour_text_dim));
    if (assigned)
        dl->AddCircleFilled(ImVec2(x0 + 5, cy), 5, c);
    else
        dl->AddCircle(ImVec2(x0 + 5, cy), 5, c, 0, 1.5f);
    dl->AddText(ImVec2(x0 + 18, cy - ImGui::GetFontSize() / 2), c, word);
    // Draw-list shapes take no room in the layout, so this dummy claims the half row they were
    // painted on; without it the card's height would ignore the status text.
    ImGui::Dummy(ImVec2(half, 32));
    ui_end_auto_child();
}

// ---- Controller page ---------------------------------------------------------------------

namespace {

// "MOUSE": sensitivity, inverted axes and the profile button of each mouse button.
void mouse_block(LauncherModel* m, const LauncherTheme* t) {
    ui_section_header(t, "MOUSE");
    LauncherSettings& s = m->settings;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Sensitivity");
    ImGui::SameLine(0, t->metrics[metric_label_gap]);
    // The slider edits a local copy, and only a change reaches the model, through its setter. The
    // checkboxes below work on copies too, but their model calls are toggles and take no new
    // value, so they must run exactly once per click.
    float sensitivity = s.mouse_sensitivity;
    ImGui::SetNextItemWidth(200);
    if (ImGui::SliderFloat("##msens", &sensitivity, 0.01f, 0.5f, "%.2f"))
        model_set_mouse_sensitivity(m, sensitivity);
    bool invert_x = s.mouse_invert_x != 0, invert_y = s.mouse_invert_y != 0;
    if (ImGui::Checkbox("Invert X", &invert_x)) model_mouse_invert_x_toggle(m);
    ImGui::SameLine();
    if (ImGui::Checkbox("Invert Y", &invert_y)) model_mouse_invert_y_toggle(m);
    static const char* const rows[3] = {"Left click", "Right click", "Middle click"};
    const SystemProfile* prof = m->profile;
    // Without a profile the count is 0, so each combo offers only "None" and the null profile is
    // never read.
    const int buttons = prof ? prof->button_count : 0;
    for (int b = 0; b < 3; ++b) {
        // The three combos share the label "##mbtn"; the pushed row number keeps their ids apart
        // and must be popped in each pass.
        ImGui::PushID(b);
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", rows[b]);
        ImGui::SameLine(0, t->metrics[metric_label_gap]);
        const int bound = s.mouse_buttons[b];
        ImGui::SetNextItemWidth(200);
        // An index outside the current profile's buttons, such as one stored under a profile with
        // more buttons, reads as "None". The stored value stays until the user picks a row.
        if (ui_begin_combo_text("##mbtn", bound >= 0 && bound < buttons ? prof->buttons[bound].name
                                                                        : "None")) {
            if (ImGui::Selectable("None", bound < 0 || bound >= buttons))
                model_set_mouse_button(m, b, -1);
            for (int j = 0; j < buttons; ++j)
                if (ui_selectable_text(j, prof->buttons[j].name, bound == j))
                    model_set_mouse_button(m, b, j);
            ImGui::EndCombo();
        }
        ImGui::PopID();
    }
}

// The controller whose gyro the motion block shows: player 1's when it plays on a pad.
const LauncherPad* player1_pad(const LauncherModel* m) {
    if (model_player_source(m, 0) != source_kind_device) return nullptr;
    for (int i = 0; i < launcher_pad_count; ++i) {
        const LauncherPad& pad = launcher_pads[i];
        // Either the assigned instance id or the stored guid is enough, and the first pad that
        // passes wins. The guid must not be empty, or a pad without a guid would match a player
        // who has none stored.
        if (pad.instance_id == m->player_device_ids[0] ||
            (m->settings.pad_guid[0][0] && std::strcmp(pad.guid, m->settings.pad_guid[0]) == 0))
            return &pad;
    }
    return nullptr;
}

// "MOTION": the gyro sensitivity and a meter of what player 1's gyro now gives.
void motion_block(LauncherModel* m, const LauncherTheme* t) {
    ui_section_header(t, "MOTION");
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Gyro sensitivity");
    ImGui::SameLine(0, t->metrics[metric_label_gap]);
    float sensitivity = m->settings.gyro_sensitivity;
    ImGui::SetNextItemWidth(200);
    if (ImGui::SliderFloat("##gyrosens", &sensitivity, 0.25f, 4.0f, "%.2fx"))
        model_set_gyro_sensitivity(m, sensitivity);
    const LauncherPad* pad = player1_pad(m);
    const bool sensor = pad && pad->gyro_valid;
    const float rate = sensor ? pad->gyro_rate : 0.0f;
    // Turning rate times 128 times sensitivity, with the sign reversed and a limit of 1536 either
    // way. A rate of 1.5 rad/s at sensitivity 2 gives -384; at sensitivity 1 the limit is reached
    // at 12 rad/s. Without a sensor the rate is 0, so the output is 0 as well.
    float out = -rate * 128.0f * m->settings.gyro_sensitivity;
    out = out < -1536 ? -1536 : (out > 1536 ? 1536 : out);
    if (out == 0) out = 0;   // no "-0" in the readout
    if (!pad)
        ImGui::TextUnformatted("No gyro controller detected");
    else if (!sensor)
        ImGui::TextUnformatted("Selected controller has no gyro sensor");
    else
        ImGui::TextUnformatted(pad->name);
    const float avail = ImGui::GetContentRegionAvail().x;
    const ImVec2 size(avail < 360 ? avail : 360, 26);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 end(at.x + size.x, at.y + size.y);
    // The meter is painted by hand, so its room must be reserved and its rectangle registered with
    // ImGui explicitly. The position was read before this call because ItemSize moves the cursor
    // on.
    ImGui::ItemSize(size);
    ImGui::ItemAdd(ImRect(at, end), ImGui::GetID("##gyro_meter"));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float round = t->metrics[metric_rounding];
    dl->AddRectFilled(at, end, ImGui::GetColorU32(ui_colour(t, colour_control)), round);
    dl->AddRect(at, end, ImGui::GetColorU32(ui_colour(t, colour_border)), round);
    const float cx = at.x + size.x / 2;
    // Five marks, one fifth of the width apart, with a thicker one in the centre. On a meter 360
    // wide they stand at -144, -72, 0, 72 and 144 from the middle.
    for (int k = -2; k <= 2; ++k) {
        const float x = cx + static_cast<float>(k) * 0.2f * size.x;
        dl->AddLine(ImVec2(x, at.y + 7), ImVec2(x, end.y - 7),
                    ImGui::GetColorU32(ui_colour(t, k == 0 ? colour_text_dim : colour_border)),
                    k == 0 ? 2.0f : 1.0f);
    }
    // Half the width stands for 1536, so the limit applied above also keeps the needle inside the
    // frame. An output of -384 on a meter of 360 puts it 45 left of the centre.
    const float x = cx + size.x * out / 1536.0f * 0.5f;
    // The rectangle needs its left edge first, hence the swap for negative output. At zero there
    // is no bar, and the needle alone marks the centre.
    if (out != 0)
        dl->AddRectFilled(ImVec2(x < cx ? x : cx, at.y + 9), ImVec2(x < cx ? cx : x, end.y - 9),
                          ImGui::GetColorU32(ui_colour(t, colour_accent)), 3);
    dl->AddLine(ImVec2(x, at.y + 3), ImVec2(x, end.y - 3),
                ImGui::GetColorU32(ui_colour(t, sensor ? colour_success : colour_warning)), 3);
    ImGui::Text("Output %+.0f / 1536   Sensor %+.2f rad/s", out, rate);
    ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_text_dim));
    ImGui::TextWrapped("A compatible controller motion sensor is used automatically. Mouse drag "
                       "remains available as a fallback.");
    ImGui::PopStyleColor();
}

}   // namespace

// Whether an enabled mod drives a 3-D camera (the first such feature gets the block) and the
// family keeps camera keys: without a store the rows read "(unbound)" and a capture bound
// nothing, so a family without one (all but the 8-bit family) draws no camera block.
bool camera_block_shown(const LauncherModel* m) {
    const LauncherFamily* f = launcher_family_of(m);
    if (!f->camera_key_set || !f->camera_names_refresh) return false;
    const ModProvider* mp = m->mod_provider;
    if (!mp || !mp->feature_count || !mp->feature_info) return false;
    const int n = mp->feature_count(mp->context);
    for (int i = 0; i < n; ++i) {
        // The record is static, so it is shared between calls and must be cleared before each
        // query. Otherwise flags from the previous feature could remain wherever a provider leaves
        // a field unset.
        static ModFeatureInfo info;
        info = ModFeatureInfo{};
        if (mp->feature_info(mp->context, i, &info) && info.enabled && info.drives_camera)
            return true;
    }
    return false;
}

namespace {

// "3D CAMERA": the camera's keys and the gamepad's defaults.
void camera_block(LauncherModel* m, const LauncherTheme* t) {
    // The row number is the camera action's index: it selects the entry in camera_key_names and is
    // passed to the capture call. Rows cannot be reordered or inserted here alone without
    // attaching labels to the wrong keys.
    static const char* const rows[12][2] = {{"Look up", "Right stick up"},
                                            {"Look down", "Right stick down"},
                                            {"Look left", "Right stick left"},
                                            {"Look right", "Right stick right"},
                                            {"Roll left", "-"},
                                            {"Roll right", "-"},
                                            {"Zoom in", "-"},
                                            {"Zoom out", "-"},
                                            {"Sprites smaller", "-"},
                                            {"Sprites larger", "-"},
                                            {"Reset view", "-"},
                                            {"Toggle Dravik 3D", "-"}};
    const LauncherFamily* f = launcher_family_of(m);
    // The names are refreshed before the table reads them, on each draw, so a key that was just
    // captured or reset shows up without further notice.
    if (f->camera_names_refresh) f->camera_names_refresh(f->context, m);
    ui_begin_auto_child("cfg_camera", 0, true);
    ui_section_header(t, "3D CAMERA");
    ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_text_dim));
    ImGui::TextWrapped("Active while the enabled Dravik mod is running. Right-stick look is the "
                       "gamepad default; keyboard actions use the numpad.");
    ImGui::PopStyleColor();
    ImGui::Spacing();
    if (ImGui::BeginTable("camera_binds", 3, ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch, 1.2f);
        ImGui::TableSetupColumn("Keyboard", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("Gamepad default", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableHeadersRow();
        for (int j = 0; j < 12; ++j) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(rows[j][0]);
            ImGui::TableNextColumn();
            const bool now = m->camera_capture_active && m->camera_capture_index == j;
            char id[24];
            std::snprintf(id, sizeof id, "##cam%d", j);
            const char* text = now                         ? "[ press a key... ]"
                               : m->camera_key_names[j][0] ? m->camera_key_names[j]
                                                           : "(unbound)";
            if (ui_capture_button(id, text, ImVec2(-1, 0), now, t))
                model_capture_camera_begin(m, j);
            ImGui::TableNextColumn();
            ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", rows[j][1]);
        }
        ImGui::EndTable();
    }
    ImGui::Spacing();
    // The button stands first in the condition so that it is drawn even when the family has no
    // reset hook; a click then does nothing.
    if (ImGui::Button("Reset Camera Bindings") && f->camera_keys_reset)
        f->camera_keys_reset(f->context, m);
    if (m->camera_capture_active)
        ImGui::TextColored(ui_colour(t, colour_warning), "Listening... (Esc cancels)");
    ui_end_auto_child();
}

// One key button of an action (slot 0 or 1); a click starts its capture.
void key_slot_button(LauncherModel* m, const LauncherTheme* t, int p, int j, int slot, int slots,
                     bool port_pad, float width) {
    // The capture state is shared by key, pad and assist bindings, so each kind has to be ruled
    // out before this button shows the prompt. With a single slot the slot number is ignored,
    // because that capture is started by a call that takes no slot.
    const bool now = m->capture_active && !m->capture_pad && !m->assist_capture &&
                     m->capture_action == j && (slots == 1 || m->capture_slot == slot);
    const char* prompt = slots > 1 && port_pad ? "[ press a key / pad... ]" : "[ press a key... ]";
    char id[32], text[48];
    const char* name = slot == 1 ? m->alt_key_names[p][j] : m->key_names[p][j];
    // With bindings in the settings block, the label comes from the stored scan code instead of
    // the prepared names. There is only one slot in that mode, so the alternate name chosen above
    // never matters here.
    if (m->settings_bindings) {
        scancode_label(m->settings.binding_keys[p][j], text, sizeof text);
        name = text;
    }
    std::snprintf(id, sizeof id, "##key%d_%d", j, slot);
    if (ui_capture_button(id, now ? prompt : name, ImVec2(width, 0), now, t)) {
        if (slots > 1)
            model_capture_key_slot_begin(m, j, slot);
        else
            model_capture_key_begin(m, j);
    }
}

// The binding table of one player: one or two key columns and, with combined or
// settings-block bindings, a pad column.
void bindings_block(LauncherModel* m, const LauncherTheme* t, int p) {
    const SystemProfile* prof = m->profile;
    const LauncherFamily* f = launcher_family_of(m);
    const bool codes = m->settings_bindings != 0;
    // Settings-block bindings always have one key per action, whatever the profile says. A missing
    // profile or a slot count below 1 also means one.
    const int slots = codes || !prof || prof->key_slots < 1 ? 1 : prof->key_slots;
    if (slots > 1) binding_names_refresh_all(m);
    const bool pad_column = (prof && prof->combined_bindings) || codes;
    const bool port_pad = f->port_is_pad && f->port_is_pad(f->context, m, p + 1);
    const int actions = model_button_count(m, p);
    ui_begin_auto_child("cfg_binds", 0, true);
    if (pad_column)
        ImGui::TextColored(ui_colour(t, colour_link), "INPUT BINDINGS - PLAYER %d", p + 1);
    else if (port_pad)
        ImGui::TextColored(ui_colour(t, colour_link), "CONTROLLER BINDINGS");
    else
        ImGui::TextColored(ui_colour(t, colour_link), "KEYBOARD BINDINGS - PLAYER %d", p + 1);
    ImGui::Spacing();
    float label_w = 0;
    // The label column fits the widest action name plus 20, and is at least 70. Names are measured
    // only up to the profile's button count, since the model may report more actions than that;
    // the extra ones are drawn as "?".
    for (int j = 0; prof && j < actions && j < prof->button_count; ++j) {
        const float x = ImGui::CalcTextSize(prof->buttons[j].name).x;
        if (x > label_w) label_w = x;
    }
    label_w += 20;
    if (label_w < 70) label_w = 70;
    const bool narrow = slots > 1 || pad_column;
    // The narrow buttons are 118 px unless a capture prompt they show needs more: the
    // prompt would be drawn squeezed into them.
    float button_w = narrow ? 118 : 160;
    if (narrow) {
        if (pad_column) button_w = ui_button_width("[ press a button... ]", button_w);
        if (slots > 1)
            button_w = ui_button_width(port_pad ? "[ press a key / pad... ]" : "[ press a key... ]",
                                       button_w);
    }
    // A narrow cell holds the label, two buttons with 6 between them and a margin of 16: a label
    // of 80 with buttons of 118 makes 338, so a width of 1000 gives two columns. With a single
    // button the cell is 80 + 170 = 250 and four columns fit. A third button in a row would not
    // fit this sum.
    const float cell = narrow ? label_w + button_w + 6 + button_w + 16 : label_w + 170;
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
            ImGui::TextColored(ui_colour(t, colour_text_dim), "%s",
                               prof && j < prof->button_count ? prof->buttons[j].name : "?");
            ImGui::SameLine();
            ImGui::SetCursorScreenPos(ImVec2(cell_start.x + label_w, cell_start.y));
            for (int slot = 0; slot < slots; ++slot) {
                if (slot) ImGui::SameLine(0, 6);
                key_slot_button(m, t, p, j, slot, slots, port_pad, button_w);
            }
            // The second button position belongs to the second key slot when there is one, so the
            // pad button is drawn only for actions with a single key slot.
            if (slots > 1 || !pad_column) continue;
            ImGui::SameLine(0, 6);
            const bool pad_now = capturing && m->capture_pad && m->capture_action == j;
            char id[24], text[48];
            if (codes) pad_code_label(m->settings.binding_pads[p][j], text, sizeof text);
            std::snprintf(id, sizeof id, "##pad%d", j);
            // The prompt comes first, then the settings-block label, which already reads
            // "(unbound)" when empty, and last the prepared name, which needs the fallback text.
            const char* shown = pad_now                 ? "[ press a button... ]"
                                : codes                 ? text
                                : m->pad_names[p][j][0] ? m->pad_names[p][j]
                                                        : "(unbound)";
            if (ui_capture_button(id, shown, ImVec2(button_w, 0), pad_now, t))
                model_capture_button_arm(m, j);
        }
        ImGui::EndTable();
    }
    ImGui::Spacing();
    // Each binding store has its own reset, and their player numbers differ: the settings block
    // counts from 0, the other store from 1. For the second player the calls get 1 and 2.
    if (ImGui::Button("Reset to Defaults##binds")) {
        if (codes)
            model_player_binds_reset(m, p);
        else
            binding_reset_player(m, p + 1);
    }
    // Assist captures are left out because the assist tables print this notice themselves;
    // otherwise it would appear twice on the page.
    if (capturing && !m->assist_capture)
        ImGui::TextColored(ui_colour(t, colour_warning), "Listening... (Esc cancels)");
    ui_store_status(t, m->binding_load_status, m->binding_status);
    ui_end_auto_child();
}

}   // namespace

void panel_controller_config(LauncherModel* m, const LauncherTheme* t) {
    // A selection outside the range is limited to 0 to 7 for this drawing only; the model's own
    // value is not corrected.
    const int p = m->selected_player < 0 ? 0 : (m->selected_player > 7 ? 7 : m->selected_player);
    const LauncherFamily* f = launcher_family_of(m);
    if (f->controller_page_begin) f->controller_page_begin(f->context, m, p);
    ui_begin_auto_child("cfg_src", 0, true);
    ImGui::TextColored(ui_colour(t, colour_link), "CONTROLLER - PLAYER %d", p + 1);
    ImGui::Spacing();
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ui_colour(t, colour_text_dim), "Input source");
    ImGui::SameLine(0, t->metrics[metric_label_gap]);
    draw_source_combo(m, p, "##csrc", 200);
    if (f->controller_source_buttons) f->controller_source_buttons(f->context, m, t, p);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ui_colour(t, colour_text_dim), "Deadzone");
    ImGui::SameLine(0, t->metrics[metric_label_gap]);
    int delta = 0;
    // The settings block may hold fewer players than the page can show, so a player beyond it
    // reads 0 instead of going past the array. The stepper reports its change through delta, and
    // the model is called only when that is not zero.
    ui_stepper("dz", p < launcher_settings_players ? m->settings.deadzone[p] : 0, "%", &delta);
    if (delta) model_deadzone_step(m, p, delta);
    ui_end_auto_child();
    if (p < m->accessory_slots) {
        ui_begin_auto_child("cfg_fdock", 0, true);
        const LauncherExtras* x = launcher_extras();
        if (x->accessory_card) x->accessory_card(x->context, m, t, p);
        ui_end_auto_child();
    }
    if (m->mouse_offered && model_player_source(m, p) == source_kind_keyboard) {
        ui_begin_auto_child("cfg_mouse", 0, true);
        mouse_block(m, t);
        ui_end_auto_child();
    }
    // Motion is tied to the first player because player1_pad looks only at that player's source
    // and pad.
    if (p == 0 && m->motion_offered) {
        ui_begin_auto_child("cfg_motion", 0, true);
        motion_block(m, t);
        ui_end_auto_child();
    }
    if (p == 0 && camera_block_shown(m)) camera_block(m, t);
    // Returning here leaves out the light gun panel and the assist shortcuts as well as the
    // bindings. A new block that should appear regardless of this flag has to go above this line.
    if (m->bindings_hidden) return;
    // A family panel that returns non-zero has taken the place of the generic table; a missing
    // hook or a result of 0 leaves the drawing to bindings_block.
    if (!f->controller_bindings_panel || !f->controller_bindings_panel(f->context, m, t, p))
        bindings_block(m, t, p);
    if (m->light_gun_offered) {
        const LauncherExtras* x = launcher_extras();
        if (x->light_gun_panel) x->light_gun_panel(x->context, m, t);
    }
    if (m->settings_bindings && m->assist_binds_offered) {
        ui_begin_auto_child("cfg_assist_binds", 0, true);
        assist_shortcuts_table(m, t);
        ui_end_auto_child();
    }
}

// Valid codes run from 1 to SDL_NUM_SCANCODES - 1. Zero is SDL's unknown key and reads as unbound
// here, as do negative or too large values from the settings.
void scancode_label(int scancode, char* out, std::size_t size) {
    // Key codes only: the settings block binds no mouse button.
    const bool key = scancode > 0 && scancode < SDL_NUM_SCANCODES;
    launcher_copy_text(out, size, key ? key_display_name(scancode) : "(unbound)");
}

namespace {

// One assist action's key or pad button; a click starts its capture.
void assist_button(LauncherModel* m, const LauncherTheme* t, int action, bool pad, float width,
                   const char* prompt) {
    // The pad flag must agree as well as the action, since the key and pad buttons of one action
    // stand side by side and only the one being captured may show the prompt.
    const bool now = m->capture_active && m->assist_capture && m->capture_action == action &&
                     (m->capture_pad != 0) == pad;
    char text[48], id[32];
    if (pad)
        pad_code_label(m->settings.assist_pads[action], text, sizeof text);
    else
        scancode_label(m->settings.assist_keys[action], text, sizeof text);
    // The key and pad buttons of an action share its number, so the id also names the kind;
    // without it the two would collide within the table.
    std::snprintf(id, sizeof id, "##assist_%s%d", pad ? "pad" : "key", action);
    if (ui_capture_button(id, now ? prompt : text, ImVec2(width, 0), now, t))
        model_capture_assist_begin(m, action, pad);
}

void assist_listening(const LauncherModel* m, const LauncherTheme* t) {
    if (m->capture_active && m->assist_capture)
        ImGui::TextColored(ui_colour(t, colour_warning), "Listening... (Esc cancels)");
}

// A missing name table or a missing entry becomes an empty string, so the row is still drawn and
// its bindings stay reachable.
const char* assist_name(const LauncherModel* m, int action) {
    const char* name = m->assist_action_names ? m->assist_action_names[action] : nullptr;
    return name ? name : "";
}

}   // namespace

void assist_controls_table(LauncherModel* m, const LauncherTheme* t, const char* table_id,
                           int row_limit, bool show_reset) {
    if (!m->settings_bindings || m->assist_action_count <= 0) return;
    ImGui::TextColored(ui_colour(t, colour_link), "ASSIST CONTROLS");
    ImGui::TextColored(ui_colour(t, colour_text_dim),
                       "Global controls; they only operate while Assist Tools is enabled.");
    // A limit of 0 or less means no limit, and a limit above the count has no effect: with 5
    // actions, limits of 3, 0 and 9 show 3, 5 and 5 rows.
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
    // The flag is tested first, so without it the button is not drawn at all. The reset call is
    // given no row limit, even when the table shows only part of the actions.
    if (show_reset && ImGui::Button("Reset Assist Controls")) model_assist_binds_reset(m);
    assist_listening(m, t);
}

void assist_shortcuts_table(LauncherModel* m, const LauncherTheme* t) {
    if (!m->settings_bindings || m->assist_action_count <= 0) return;
    ImGui::TextColored(ui_colour(t, colour_link), "ASSIST SHORTCUTS");
    ImGui::SameLine();
    ImGui::TextColored(ui_colour(t, colour_text_dim), "(global; requires Assist Tools)");
    // The compact form shows just the first two actions, one in each column, so a model with a
    // single action fills only the left one. Which actions appear here depends on their order in
    // the model.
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
