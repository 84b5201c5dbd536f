// The netplay lobby pages: the lobby list, the Player Name, Network Settings,
// Host Lobby, Join Lobby and Join Direct popups, and the lobby room with its Lobby
// Settings. They show the model's netplay block and act through the host's interface.
#include "imgui_compat.h"
#include "launcher_pages.h"
#include "launcher_text.h"
#include "netplay.h"

#include <imgui.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The Host Lobby popup's own error line.
char host_error[160];
// The lobby-server address as Network Settings opened, which Cancel goes back to.
char url_at_open[256];

// Shared by the three join paths: netplay_join_selected, netplay_join_locked and popup_join_direct
// show it when net_join_bind_address returns anything but 0.
const char no_join_port[] = "No free UDP port near 7778. Try again.";

// Opens a popup, centred on the main viewport, in the frame its request is seen set.
void open_centred(bool wanted, const char* name) {
    // The wanted flag stays set for as long as the popup is up, so the IsPopupOpen test is what
    // keeps OpenPopup from running again every frame. It also means that whoever closes a popup
    // must clear its flag too: a closed popup whose flag is still set opens again on the next
    // frame.
    if (wanted && !ImGui::IsPopupOpen(name)) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        // The position applies to the next window begun, so BeginPopupModal has to follow this
        // call. The 0.5 pivot puts the popup's middle on the point: a 1280 x 720 viewport at 0,0
        // gives 640,360. ImGuiCond_Appearing leaves the popup free to be moved afterwards.
        ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                                ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        ImGui::OpenPopup(name);
    }
}

// Escape pressed while the popup being drawn (or a popup it opened) has the keyboard: the
// popups with a text field leave as Cancel does.
bool popup_escape() {
    // The focus test is about the current window, so this must be called between BeginPopupModal
    // and EndPopup.
    return ui_key_pressed(ui_key_escape) &&
           ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
}

// The popup's first text field takes the keyboard as the popup opens.
void focus_on_open() {
    // SetKeyboardFocusHere acts on the next widget submitted, so the call belongs before the text
    // field, with no other widget between them.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
}

// The error line, wrapped at the window's (or popup's) width: an auto-sized popup would
// otherwise grow with a long message past the window's edge.
void error_line(const LauncherModel* m, const LauncherTheme* t) {
    if (m->np_error[0]) ui_host_text_wrapped(t, colour_warning, m->np_error, "");
}

// The text centred vertically in a row of height h whose top is at row_y.
void cell_text_at(float row_y, float h) {
    // With a 48 px row and a 16 px font the text starts 16 px below row_y. Only the vertical
    // position is set; the column keeps its own horizontal one.
    ImGui::SetCursorPosY(row_y + (h - ImGui::GetFontSize()) / 2);
}

// A lobby joined: a "lan:" identity is a direct lobby at the address after it.
void joined(LauncherModel* m, const char* lobby_id, int capacity) {
    // Call it after the host's join has returned 0. For example "lan:host:7777" makes the lobby
    // direct with the endpoint "host:7777"; an identity without the prefix empties the endpoint,
    // so none is left over from an earlier direct lobby.
    if (std::strncmp(lobby_id, "lan:", 4) == 0) {
        m->np_lobby_direct = 1;
        launcher_copy_text(m->np_endpoint, sizeof m->np_endpoint, lobby_id + 4);
    } else {
        m->np_lobby_direct = 0;
        m->np_endpoint[0] = '\0';
    }
    // A capacity of 0 or 1 cannot describe a room for two, so the game's default seat count stands
    // in for it.
    m->np_room_slots = capacity < 2 ? netplay_default_seats(m) : capacity;
}

// The limit is applied before the cast, so a huge count from the host cannot become a negative
// int: 200 gives 64, and 4 stays 4.
int capacity_of(const LobbyInfo& info) {
    return info.capacity > 64 ? 64 : static_cast<int>(info.capacity);
}

// The largest seat choice of Host Lobby: 2 for a game of fewer than two players.
int host_seat_limit(const LauncherModel* m) {
    // 1 player gives 2, 4 gives 4 and 12 gives 8. The result is never below 2, which lets callers
    // clamp a seat count between 2 and this limit.
    return m->players < 2 ? 2 : (m->players > 8 ? 8 : m->players);
}

}   // namespace

// Apart from the error line, which a click on a lobby row clears while the settings shown
// are still not the file's.
void netplay_settings_status_line(const LauncherModel* m, const LauncherTheme* t) {
    if (m->np_settings_status[0])
        ui_host_text_wrapped(t, colour_warning, m->np_settings_status, "");
}

// ---- Small rules -------------------------------------------------------------------------

bool netplay_port_text_ok(const char* text) {
    // Accepts decimal digits alone, with a value from 1 to 65535. Null, empty text, signs and
    // spaces are refused, while leading zeros pass: "07777" counts as 7777.
    if (!text || !text[0]) return false;
    long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        // Tested after every digit, so v stays small however long the text is. "70000" is refused
        // at its fifth digit.
        if (v > 65535) return false;
    }
    return v != 0;
}

// The lobby name follows the player name as long as the user has not chosen one: going from Ann to
// Ben turns "Ann's Lobby" or an empty name into "Ben's Lobby", but leaves "Friday games" as it is.
// The old default has to be built before settings.player_name is overwritten, or the comparison
// would be made against the new name.
void netplay_apply_player_name(LauncherModel* m, const char* name) {
    char old_default[96];
    std::snprintf(old_default, sizeof old_default, "%s's Lobby", m->settings.player_name);
    const bool rename = !m->np_lobby_name[0] || std::strcmp(m->np_lobby_name, old_default) == 0;
    char fresh[64];
    launcher_copy_text(fresh, sizeof fresh, name);   // name may be np_name_edit or another field
    launcher_copy_text(m->settings.player_name, sizeof m->settings.player_name, fresh);
    if (rename) std::snprintf(m->np_lobby_name, sizeof m->np_lobby_name, "%s's Lobby", fresh);
    const NetplayHostApi* api = netplay_live_api(m);
    if (api && api->set_player_name) api->set_player_name(api->context, fresh);
}

// Picks an input delay from the latency in milliseconds. Rollback uses a table of steps, so 100 ms
// without a relay gives 5; otherwise the delay grows by one for each 33 ms. The relay flag matters
// only with rollback.
int netplay_auto_delay(int latency_ms, bool rollback, bool relay) {
    if (rollback) {
        int latency = latency_ms;
        // A relayed connection counts as at least 80 ms and gets 40 ms more. A measured 30 ms
        // becomes 120, which is no longer below the 120 step and so gives 6; 100 ms becomes 140
        // and also gives 6.
        if (relay) latency = (latency > 80 ? latency : 80) + 40;
        // A negative latency, which the lobby list shows as a dash, is counted as 0 and gives the
        // shortest delay of the table, 3.
        const int l = latency > 0 ? latency : 0;
        const int d = l < 50    ? 3
                      : l < 80  ? 4
                      : l < 120 ? 5
                      : l < 160 ? 6
                      : l < 200 ? 7
                      : l < 260 ? 8
                                : 9;
        return relay && d < 6 ? 6 : d;
    }
    // Division by 33 rounded up, then 3 added: 100 ms gives 132 / 33 = 4 and a delay of 7. Zero or
    // negative latency gives 4, the same as 1 to 33 ms, and from 529 ms on the result stays at 20.
    const int e = (latency_ms + 32) / 33;
    return e < 1 ? 4 : launcher_clamp_int(e + 3, 3, 20);
}

// Four more than the delay, kept between 6 and 16: a delay of 0 gives 6, 5 gives 9, and 12 or more
// gives 16.
int netplay_auto_prediction(int delay) {
    if (delay < 2) return 6;
    return delay + 4 > 16 ? 16 : delay + 4;
}

// ---- Lobby list ----------------------------------------------------------------------------

void netplay_join_selected(LauncherModel* m) {
    // Joins the lobby at np_selected, or hands over to the Join Lobby popup when it is locked.
    // Failures are reported through np_error, which the list page draws; with no live host
    // interface nothing happens.
    const NetplayHostApi* api = netplay_live_api(m);
    if (!api) return;
    if (m->np_selected < 0) {
        launcher_copy_text(m->np_error, sizeof m->np_error, "Select a lobby from the server list.");
        return;
    }
    LobbyInfo info{};
    // np_selected is an index into the host's list, not an identity, and the list can have changed
    // since the click. The entry is therefore read again here, and a failed read is treated as a
    // lobby that has gone.
    if (!api->lobby_info || !api->lobby_info(api->context, m->np_selected, &info)) {
        launcher_copy_text(m->np_error, sizeof m->np_error,
                           "Selected lobby is no longer available.");
        return;
    }
    // The host fills this fixed-size field, so it is terminated here before being compared and
    // copied as a C string.
    info.lobby_id[sizeof info.lobby_id - 1] = '\0';
    // No join is tried yet. The flag makes popup_join_lobby open, and its Join button calls
    // netplay_join_locked, which reads np_selected again; the password is emptied so that one
    // typed for another lobby is not offered.
    if (info.locked) {
        m->np_join_password[0] = '\0';
        m->np_want_password = 1;
        return;
    }
    if (!api->join_lobby) return;
    char bind[64];
    // Fetches the local address the join will use. It is asked for before join_lobby, so a failure
    // here ends the attempt without the host having been called.
    if (net_join_bind_address(bind, sizeof bind) != 0) {
        launcher_copy_text(m->np_error, sizeof m->np_error, no_join_port);
        return;
    }
    const int r = api->join_lobby(api->context, info.lobby_id, "", bind);
    // 0 is success, and only then is the room state set. -3 gets its own hint about LAN and direct
    // lobbies; any other code gets the general message.
    if (r == 0)
        joined(m, info.lobby_id, capacity_of(info));
    else if (r == -3)
        launcher_copy_text(
            m->np_error, sizeof m->np_error,
            "No LAN/Direct IP lobby at that address. If the host is online, join from the "
            "server list.");
    else
        launcher_copy_text(m->np_error, sizeof m->np_error, "Could not join lobby.");
}

// Runs once per frame while the page is shown. The settings are loaded before the name check and
// the first refresh, and the host is polled before its errors, match state and lobby list are
// read, so the frame draws what this poll brought in.
void page_netplay_lobbies(LauncherModel* m, const LauncherTheme* t) {
    const NetplayHostApi* api = netplay_live_api(m);
    if (!api) return;
    if (!netplay_settings_loaded) {
        netplay_settings_loaded = true;
        netplay_settings_load(m);
        netplay_lan_refresh(m);
    }
    // np_name_prompted limits the automatic prompt to one, so the popup does not return on each
    // frame while the name is empty. Cancelling without a name clears it again in
    // popup_player_name, and the next visit to the page asks once more.
    if (!m->settings.player_name[0] && !m->np_want_player_name && !m->np_name_prompted) {
        m->np_want_player_name = 1;
        m->np_name_prompted = 1;
    }
    if (!m->np_listed) netplay_refresh(m);
    if (api->poll) api->poll(api->context);
    netplay_show_error(m, api);
    if (api->match_ready && api->match_ready(api->context)) netplay_start_match(m);

    // The transparent background is wanted for this child window alone, so the colour is popped as
    // soon as BeginChild has used it.
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::BeginChild("netplay_lobbies", ImVec2(0, 0), false);
    ImGui::PopStyleColor();
    ImGui::TextColored(ui_colour(t, colour_link), "LOBBIES");
    // A settings file not read or not saved, whole: the settings the pages show are not kept.
    netplay_settings_status_line(m, t);
    // The error line has its one line whether or not there is an error, so that a message
    // never moves the rows the user aims at; a message longer than the line is cut with
    // "…" and shown whole on hover.
    if (m->np_error[0]) {
        // The 8 extra bytes leave room for the "…" that replaces the cut end; it takes three bytes
        // in UTF-8.
        char fitted[sizeof m->np_error + 8];
        ui_fit_text_tail(m->np_error, ImGui::GetContentRegionAvail().x, fitted, sizeof fitted);
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", fitted);
        // The fitted text differs from the message only when it was cut, so a message that fits
        // gets no tooltip.
        if (std::strcmp(fitted, m->np_error) != 0 && ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
            ImGui::TextUnformatted(m->np_error);
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
    } else {
        ImGui::TextUnformatted("");
    }
    ImGui::Separator();
    const int count = api->lobby_count ? api->lobby_count(api->context) : 0;
    const float row_h = 48;
    // Pushed before BeginTable and popped after EndTable, so that the row arithmetic below reads
    // the same padding from the style as the table was laid out with.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(14, 6));
    if (ImGui::BeginTable("netplay_lobby_table", 5,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH |
                              ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("Lobby", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("Game", ImGuiTableColumnFlags_WidthStretch, 0.7f);
        ImGui::TableSetupColumn("Players", ImGuiTableColumnFlags_WidthFixed, 72);
        ImGui::TableSetupColumn("Latency", ImGuiTableColumnFlags_WidthFixed, 72);
        ImGui::TableSetupColumn("Join", ImGuiTableColumnFlags_WidthFixed, 88);
        ImGui::TableHeadersRow();
        if (count <= 0) {
            ImGui::TableNextRow(0, row_h);
            ImGui::TableSetColumnIndex(0);
            const float y = ImGui::GetCursorPosY();
            ui_center_vertically(ImGui::GetFontSize(), row_h);
            ImGui::TextUnformatted("No lobbies yet - host one.");
            ImGui::SetCursorPosY(y);
            for (int c = 1; c < 5; ++c) ImGui::TableSetColumnIndex(c);
        }
        for (int i = 0; i < count; ++i) {
            LobbyInfo info{};
            // An entry that cannot be read is left out without ending the list. The test stands
            // before PushID, so skipping leaves no ID on the stack, and i remains the host's
            // index, which np_selected needs.
            if (!api->lobby_info || !api->lobby_info(api->context, i, &info)) continue;
            info.name[sizeof info.name - 1] = '\0';
            info.game[sizeof info.game - 1] = '\0';
            // Each row uses the same labels, "##lobby_row" and "Join"; the pushed index keeps
            // their ImGui IDs apart.
            ImGui::PushID(i);
            ImGui::TableNextRow(0, row_h);
            ImGui::TableSetColumnIndex(0);
            // The row top, above the cell padding; the selectable fills the row.
            const float pad = ImGui::GetStyle().CellPadding.y;
            const float top = ImGui::GetCursorPosY() - pad;
            // The selectable covers the whole row, Join button included, and AllowItemOverlap lets
            // that button, drawn later, still take its own clicks. Its height is the row less both
            // paddings: 48 - 2 * 6 = 36.
            if (ImGui::Selectable("##lobby_row", i == m->np_selected,
                                  ImGuiSelectableFlags_SpanAllColumns |
                                      ImGuiSelectableFlags_AllowItemOverlap |
                                      ImGuiSelectableFlags_AllowDoubleClick,
                                  ImVec2(0, row_h - 2 * pad))) {
                m->np_selected = i;
                // Cleared before the join, not after it, because netplay_join_selected may write a
                // new message that has to stay visible.
                m->np_error[0] = '\0';
                if (ImGui::IsMouseDoubleClicked(0)) netplay_join_selected(m);
            }
            cell_text_at(top, row_h);
            ImGui::Text("%s%s", info.name[0] ? info.name : "Unnamed lobby",
                        info.locked ? "  [locked]" : "");
            ImGui::TableSetColumnIndex(1);
            cell_text_at(top, row_h);
            ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", info.game[0] ? info.game : "—");
            ImGui::TableSetColumnIndex(2);
            cell_text_at(top, row_h);
            ImGui::Text("%u / %u", info.players, info.capacity);
            ImGui::TableSetColumnIndex(3);
            cell_text_at(top, row_h);
            if (info.latency_ms < 0)
                ImGui::TextColored(ui_colour(t, colour_text_dim), "—");
            else
                ImGui::Text("%d ms", info.latency_ms);
            ImGui::TableSetColumnIndex(4);
            const float cell_w = ImGui::GetContentRegionAvail().x;
            // Centres the 72 x 30 button: 88 px of free width leaves 8 on each side, and 9 is (48
            // - 30) / 2 from the row's top. A cell narrower than the button starts it at the left
            // edge instead of a negative offset.
            ImGui::SetCursorPos(
                ImVec2(ImGui::GetCursorPosX() + (cell_w > 72 ? (cell_w - 72) / 2 : 0), top + 9));
            ImGui::BeginDisabled(!netplay_media_ready(m));
            if (ui_button_fit("Join", ImVec2(72, 30))) {
                m->np_selected = i;
                m->np_error[0] = '\0';
                netplay_join_selected(m);
            }
            ImGui::EndDisabled();
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
}

// ---- Player Name and Network Settings ------------------------------------------------------

void popup_player_name(LauncherModel* m) {
    // The same string must reach OpenPopup and BeginPopupModal, since ImGui identifies the popup
    // by it as well as showing it as the title.
    const char* name = "Player Name";
    open_centred(m->np_want_player_name, name);
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    // The name field takes the keyboard as the popup opens, so typing goes straight in;
    // Escape leaves the popup as Cancel does.
    focus_on_open();
    ImGui::SetNextItemWidth(320);
    // The field writes into np_name_edit, not into the settings, so Cancel has only to copy the
    // saved name back. With EnterReturnsTrue the result means Enter was pressed, not that the text
    // changed.
    const bool enter = ImGui::InputText("##player_name", m->np_name_edit, sizeof m->np_name_edit,
                                        ImGuiInputTextFlags_EnterReturnsTrue);
    const bool escape = popup_escape();
    ImGui::Separator();
    if (ImGui::Button("Cancel", ImVec2(120, 0)) || escape) {
        launcher_copy_text(m->np_name_edit, sizeof m->np_name_edit, m->settings.player_name);
        m->np_want_player_name = 0;
        // Without any saved name the user is sent back to the dashboard, and the prompt is armed
        // again for the next visit. With a name saved, Cancel just closes the popup.
        if (!m->settings.player_name[0]) {
            m->np_name_prompted = 0;
            model_select_page(m, launcher_page_dashboard);
        }
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    const bool empty = !m->np_name_edit[0];
    ImGui::BeginDisabled(empty);
    const bool save = ImGui::Button("Save", ImVec2(120, 0));
    ImGui::EndDisabled();
    // The empty test is repeated here because Enter in the field does not go through the disabled
    // Save button.
    if ((save || enter) && !empty) {
        netplay_apply_player_name(m, m->np_name_edit);
        m->np_want_player_name = 0;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// The popup edits np_lobby_url in place, so this copy must be taken before it opens;
// netplay_network_settings_cancel restores from it.
void netplay_open_network_settings(LauncherModel* m) {
    // The popup opens on the address in use: the saved one when the settings file holds
    // one, else the host's default that model start-up took. Filled again from the host's
    // default, it lost the saved address, and the next write of the file stored the
    // default in its place.
    launcher_copy_text(url_at_open, sizeof url_at_open, m->np_lobby_url);
    m->np_want_settings = 1;
}

// The host is given the new address before netplay_connect is called, and the settings file is
// written in between. An empty address changes nothing and leaves np_want_settings set, so the
// popup stays open.
void netplay_network_settings_save(LauncherModel* m) {
    if (!m->np_lobby_url[0]) return;
    const NetplayHostApi* api = netplay_live_api(m);
    if (api && api->set_lobby_url) api->set_lobby_url(api->context, m->np_lobby_url);
    netplay_settings_save(m);
    netplay_connect(m);
    m->np_want_settings = 0;
}

void netplay_network_settings_cancel(LauncherModel* m) {
    launcher_copy_text(m->np_lobby_url, sizeof m->np_lobby_url, url_at_open);
    m->np_want_settings = 0;
}

void popup_network_settings(LauncherModel* m, const LauncherTheme* t) {
    const char* name = "Network Settings";
    // 520 px wide; the height follows the content (an auto-resized popup would shrink
    // to its widest row instead).
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(520, FLT_MAX));
    open_centred(m->np_want_settings, name);
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextColored(ui_colour(t, colour_text_dim), "Lobby server URL");
    focus_on_open();
    ImGui::SetNextItemWidth(440);
    const bool enter =
        ImGui::InputText("##lobby_server_url", m->np_lobby_url, sizeof m->np_lobby_url,
                         ImGuiInputTextFlags_EnterReturnsTrue);
    const bool escape = popup_escape();
    ImGui::Separator();
    if (ImGui::Button("Cancel", ImVec2(120, 0)) || escape) netplay_network_settings_cancel(m);
    ImGui::SameLine();
    const bool empty = !m->np_lobby_url[0];
    ImGui::BeginDisabled(empty);
    const bool save = ImGui::Button("Save", ImVec2(120, 0));
    ImGui::EndDisabled();
    if ((save || enter) && !empty) netplay_network_settings_save(m);
    // Cancel and Save both report that they are done by clearing np_want_settings, so this one
    // test closes the popup for either. A save that was refused leaves it open.
    if (!m->np_want_settings) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// ---- Host Lobby ----------------------------------------------------------------------------

void netplay_open_host_lobby(LauncherModel* m) {
    // Without usable media the popup is not opened and the reason goes to np_error; the disc's own
    // note is preferred to the general text.
    if (!netplay_media_ready(m)) {
        launcher_copy_text(m->np_error, sizeof m->np_error,
                           m->disc_identity.note[0]
                               ? m->disc_identity.note
                               : "Mount the supported .cue dump before hosting.");
        return;
    }
    // A name is asked for first. Saving it does not lead on to Host Lobby, so the user has to
    // choose hosting again.
    if (!m->settings.player_name[0]) {
        m->np_want_player_name = 1;
        return;
    }
    netplay_connect(m);
    m->np_lan_only = 0;
    netplay_lan_refresh(m);
    if (!m->np_lobby_name[0])
        std::snprintf(m->np_lobby_name, sizeof m->np_lobby_name, "%s's Lobby",
                      m->settings.player_name);
    // The password and the LAN choice start afresh at each opening, while the lobby name, port and
    // seat count keep their last values.
    m->np_host_password[0] = '\0';
    m->np_want_host = 1;
}

// Creates the lobby from the Host Lobby fields. Success is signalled by np_want_host becoming 0;
// every failure leaves it set, so the popup stays open with the text written to error. The
// caller's buffer must hold at least one byte, since it is emptied first.
void netplay_create_lobby(LauncherModel* m, char* error, std::size_t error_size) {
    error[0] = '\0';
    const NetplayHostApi* api = netplay_live_api(m);
    if (!api || !api->create_lobby) return;
    const bool online = !m->np_lan_only;
    if (online) netplay_connect(m);
    const char* port_text = m->np_port[0] ? m->np_port : "7777";
    char address[96];
    std::snprintf(address, sizeof address, "%s:%s",
                  m->np_advertised[0] ? m->np_advertised : "127.0.0.1", port_text);
    const int port = net_port_parse(address);
    // Both messages are prepared in advance because each can be needed twice: when the port is
    // checked here, and when create_lobby itself answers -4.
    char online_busy[160], lan_busy[160];
    std::snprintf(online_busy, sizeof online_busy, "No free UDP port near %s. Try again.",
                  port_text);
    std::snprintf(lan_busy, sizeof lan_busy,
                  "Port %s is already in use. Choose a different port for this LAN lobby.",
                  port_text);
    // An online lobby may move to another port: if 7777 is taken and 7778 is found free, the
    // address is rewritten to end in ":7778". A LAN lobby never moves; it uses the port entered or
    // reports it as busy.
    if (online) {
        const int free_port = net_udp_find_free(port, 32);
        if (free_port < 0 ||
            (free_port != port && net_address_set_port(address, sizeof address, free_port) != 0)) {
            launcher_copy_text(error, error_size, online_busy);
            return;
        }
    } else if (!net_udp_port_free(port)) {
        launcher_copy_text(error, error_size, lan_busy);
        return;
    }
    // Clamped here as well as in the popup, so the seat count handed to the host is within the
    // game's limit whoever calls this.
    m->np_host_max_players = launcher_clamp_int(m->np_host_max_players, 2, host_seat_limit(m));
    const int seats = m->np_host_max_players;
    // The rollback, prediction and delay values are passed before create_lobby, so the host
    // already has them when the lobby is made. Each setter is optional in the interface and is
    // skipped when absent.
    if (api->set_rollback) api->set_rollback(api->context, m->np_rollback);
    if (api->set_input_prediction) api->set_input_prediction(api->context, m->np_prediction);
    if (api->set_input_delay) api->set_input_delay(api->context, m->np_input_delay);
    const int r =
        api->create_lobby(api->context, m->np_lobby_name[0] ? m->np_lobby_name : "Netplay Lobby",
                          address, m->np_host_password, &m->settings, m->np_lan_only, seats);
    // The port was free when checked above but can be taken before the host binds it, so this code
    // gets the same busy-port text.
    if (r == -4) {
        launcher_copy_text(error, error_size, online ? online_busy : lan_busy);
        return;
    }
    if (r != 0) {
        launcher_copy_text(error, error_size, "Could not create lobby.");
        return;
    }
    // Takes the port from the address really used, which may differ from the one typed: after a
    // move to 7778 the field and the saved settings say 7778. The last colon is searched for, so
    // earlier colons in the host part do no harm.
    const char* colon = std::strrchr(address, ':');
    launcher_copy_text(m->np_port, sizeof m->np_port, colon ? colon + 1 : "");
    launcher_copy_text(m->np_endpoint, sizeof m->np_endpoint, address);
    launcher_copy_text(m->np_preferred, sizeof m->np_preferred, m->np_advertised);
    netplay_settings_save(m);
    m->np_room_slots = seats;
    // The lobby counts as direct unless it was meant to be online and the host reports a server
    // connection. An online lobby created while disconnected is therefore direct too.
    m->np_lobby_direct = online && api->is_connected && api->is_connected(api->context) ? 0 : 1;
    m->np_want_host = 0;
}

void popup_host_lobby(LauncherModel* m, const LauncherTheme* t) {
    const char* name = "Host Lobby";
    // Clears an old error once the popup is neither wanted nor open, so that it does not greet the
    // user at the next opening.
    if (!m->np_want_host && !ImGui::IsPopupOpen(name)) host_error[0] = '\0';
    // 520 px wide; the height follows the content (an auto-resized popup would shrink
    // to its widest row instead).
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(520, FLT_MAX));
    open_centred(m->np_want_host, name);
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    const ImVec4 dim = ui_colour(t, colour_text_dim);
    ImGui::TextColored(dim, "Lobby name");
    focus_on_open();
    ImGui::SetNextItemWidth(430);
    ImGui::InputText("##host_lobby_name", m->np_lobby_name, sizeof m->np_lobby_name);
    const bool escape = popup_escape();
    ImGui::Separator();

    const int limit = host_seat_limit(m);
    // Repeated every frame, because the limit depends on the model's player count and the stored
    // choice may come from a game with more seats: 8 becomes 2 for a two-player game.
    m->np_host_max_players = launcher_clamp_int(m->np_host_max_players, 2, limit);
    ImGui::TextColored(dim, "Max Players");
    ImGui::SetNextItemWidth(140);
    ImGui::BeginDisabled(limit < 3);
    char preview[16];
    std::snprintf(preview, sizeof preview, "%d", m->np_host_max_players);
    if (ImGui::BeginCombo("##host_max_players", preview)) {
        for (int n = 2; n <= limit; ++n) {
            char item[16];
            std::snprintf(item, sizeof item, "%d", n);
            if (ImGui::Selectable(item, n == m->np_host_max_players)) m->np_host_max_players = n;
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
    if (limit == 2) {
        ImGui::SameLine();
        ImGui::TextColored(dim, "(this game is 2-player)");
    }
    ImGui::Separator();

    bool lan_only = m->np_lan_only != 0;
    if (ImGui::Checkbox("LAN/Direct IP Only", &lan_only)) {
        m->np_lan_only = lan_only;
        if (m->np_lan_count == 0) netplay_lan_refresh(m);
    }
    if (ImGui::BeginTable("##host_lan_conn", 2, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableSetupColumn("ip", ImGuiTableColumnFlags_WidthFixed, 300);
        ImGui::TableSetupColumn("port", ImGuiTableColumnFlags_WidthFixed, 120);
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextColored(dim, "Advertised IP Address");
        ImGui::TableSetColumnIndex(1);
        ImGui::TextColored(dim, "Port");
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        // With no address or just one there is nothing to choose, so the field is read-only; from
        // two on it is a combo.
        if (m->np_lan_count < 2) {
            netplay_readonly_field("##host_ip", m->np_advertised, -FLT_MIN, t);
        } else {
            int current = 0;
            for (int k = 0; k < m->np_lan_count; ++k)
                if (std::strcmp(m->np_lan[k].address, m->np_advertised) == 0) {
                    current = k;
                    break;
                }
            auto label = [](const LanAddress& a, char* out, std::size_t size) {
                if (a.label[0])
                    std::snprintf(out, size, "%s (%s)", a.label, a.address);
                else
                    std::snprintf(out, size, "%s", a.address);
            };
            char text[160];
            label(m->np_lan[current], text, sizeof text);
            ImGui::SetNextItemWidth(-FLT_MIN);
            if (ui_begin_combo_text("##host_ip", text)) {
                for (int k = 0; k < m->np_lan_count; ++k) {
                    label(m->np_lan[k], text, sizeof text);
                    ImGui::PushID(k);
                    if (ui_selectable_text(k, text, k == current)) {
                        launcher_copy_text(m->np_advertised, sizeof m->np_advertised,
                                           m->np_lan[k].address);
                        // The choice is stored as the preferred address as well as the current
                        // one, as netplay_create_lobby also does, and is written to the file at
                        // once rather than on Create.
                        launcher_copy_text(m->np_preferred, sizeof m->np_preferred,
                                           m->np_lan[k].address);
                        netplay_settings_save(m);
                    }
                    ImGui::PopID();
                }
                ImGui::EndCombo();
            }
        }
        ImGui::TableSetColumnIndex(1);
        ImGui::SetNextItemWidth(-FLT_MIN);
        ImGui::InputText("##host_port", m->np_port, sizeof m->np_port,
                         ImGuiInputTextFlags_CharsDecimal);
        // Saves when the user leaves the field after changing it, which avoids a file write for
        // every digit typed.
        if (ImGui::IsItemDeactivatedAfterEdit()) netplay_settings_save(m);
        ImGui::EndTable();
    }
    ImGui::Separator();
    ImGui::TextColored(dim, "Password (optional)");
    ImGui::SetNextItemWidth(430);
    ImGui::InputText("##host_password", m->np_host_password, sizeof m->np_host_password,
                     ImGuiInputTextFlags_Password);
    ImGui::Separator();
    if (ImGui::Button("Cancel", ImVec2(120, 0)) || escape) {
        host_error[0] = '\0';
        m->np_want_host = 0;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    const bool media = netplay_media_ready(m);
    // np_advertised can hold a status text in place of an address, so being non-empty is not
    // enough: "Unavailable" and "Detecting..." are ruled out by name.
    const bool can_create = netplay_port_text_ok(m->np_port) && m->np_advertised[0] &&
                            std::strcmp(m->np_advertised, "Unavailable") != 0 &&
                            std::strcmp(m->np_advertised, "Detecting...") != 0 && media;
    ImGui::BeginDisabled(!can_create);
    const bool create = ImGui::Button("Create Lobby", ImVec2(150, 0));
    ImGui::EndDisabled();
    // ImGui reports a disabled item as not hovered unless AllowWhenDisabled is given, and this
    // tooltip is needed exactly when the button is disabled.
    if (!media && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", m->disc_identity.note[0] ? m->disc_identity.note
                                                         : "Mount the supported .cue dump for "
                                                           "netplay.");
    if (create && can_create) {
        netplay_create_lobby(m, host_error, sizeof host_error);
        // The cleared flag is the sign that the lobby exists. After a failure the popup stays, and
        // host_error is drawn just below in the same frame.
        if (!m->np_want_host) ImGui::CloseCurrentPopup();
    }
    if (host_error[0]) ui_host_text_wrapped(t, colour_warning, host_error, "");
    netplay_settings_status_line(m, t);   // the address and port above are saved as they change
    ImGui::EndPopup();
}

// ---- Join Lobby and Join Direct ------------------------------------------------------------

bool netplay_join_locked(LauncherModel* m) {
    // Second half of joining a locked lobby: np_selected still names the entry that
    // netplay_join_selected found locked. Returns true only when the join succeeded; any failure
    // leaves np_want_password set, so the popup and the typed password remain for another try.
    const NetplayHostApi* api = netplay_live_api(m);
    if (!api) return false;
    LobbyInfo info{};
    if (!api->lobby_info || !api->lobby_info(api->context, m->np_selected, &info)) {
        // The lobby went while the password was typed: said as the list's Join says it
        // (the click did nothing and said nothing).
        launcher_copy_text(m->np_error, sizeof m->np_error,
                           "Selected lobby is no longer available.");
        return false;
    }
    if (!api->join_lobby) return false;
    info.lobby_id[sizeof info.lobby_id - 1] = '\0';
    char bind[64];
    if (net_join_bind_address(bind, sizeof bind) != 0) {
        launcher_copy_text(m->np_error, sizeof m->np_error, no_join_port);
        return false;
    }
    const int r = api->join_lobby(api->context, info.lobby_id, m->np_join_password, bind);
    if (r != 0) {
        // -2 means the password was refused. This and the other messages appear in the popup
        // itself through error_line.
        launcher_copy_text(m->np_error, sizeof m->np_error,
                           r == -2   ? "Incorrect password."
                           : r == -3 ? "No LAN/Direct IP lobby at that address."
                                     : "Could not join lobby.");
        return false;
    }
    joined(m, info.lobby_id, capacity_of(info));
    m->np_want_password = 0;
    m->np_error[0] = '\0';
    return true;
}

void popup_join_lobby(LauncherModel* m, const LauncherTheme* t) {
    const char* name = "Join Lobby";
    open_centred(m->np_want_password, name);
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    focus_on_open();
    ImGui::SetNextItemWidth(320);
    ImGui::InputText("Password", m->np_join_password, sizeof m->np_join_password,
                     ImGuiInputTextFlags_Password);
    const bool escape = popup_escape();
    error_line(m, t);
    ImGui::Separator();
    if (ImGui::Button("Cancel", ImVec2(120, 0)) || escape) m->np_want_password = 0;
    ImGui::SameLine();
    // The result is not needed here: a successful join clears np_want_password, and the next line
    // closes the popup for that and for Cancel alike. An error set by this click shows on the next
    // frame, as the error line was already drawn.
    if (ImGui::Button("Join", ImVec2(120, 0))) netplay_join_locked(m);
    if (!m->np_want_password) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void popup_join_direct(LauncherModel* m, const LauncherTheme* t) {
    const char* name = "Join Direct";
    open_centred(m->np_want_direct, name);
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    // The popup sizes itself to its content, so the long text needs a wrap position of its own;
    // without one it would stretch the popup to the width of a single line.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520);
    ImGui::TextUnformatted(
        "Join a LAN/Direct IP lobby by IP (or pick a LAN row from the lobby list after Refresh "
        "— hosts announce via UDP broadcast). The host must create with LAN/Direct IP Only "
        "checked and keep the waiting room open. Use their LAN IP on the same network, or their "
        "Public IP with UDP port-forwarded to the host PC. Online (Vantry) lobbies: join from "
        "the server list instead.");
    ImGui::PopTextWrapPos();
    ImGui::Separator();
    focus_on_open();
    ImGui::SetNextItemWidth(280);
    ImGui::InputText("Host IP", m->np_direct_host, sizeof m->np_direct_host);
    const bool escape = popup_escape();
    ImGui::SetNextItemWidth(160);
    ImGui::InputText("Port", m->np_direct_port, sizeof m->np_direct_port,
                     ImGuiInputTextFlags_CharsDecimal);
    ImGui::SetNextItemWidth(280);
    // The same buffer serves the Join Lobby popup, which netplay_join_selected empties before it
    // opens.
    ImGui::InputText("Password (optional)", m->np_join_password, sizeof m->np_join_password,
                     ImGuiInputTextFlags_Password);
    ImGui::Separator();
    if (m->np_error[0]) {
        // At the width of the text block above.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520);
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", m->np_error);
        ImGui::PopTextWrapPos();
    }
    if (ImGui::Button("Cancel", ImVec2(120, 0)) || escape) {
        m->np_want_direct = 0;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    const bool ok = m->np_direct_host[0] && netplay_port_text_ok(m->np_direct_port);
    ImGui::BeginDisabled(!ok);
    const bool join = ImGui::Button("Join Direct", ImVec2(140, 0));
    ImGui::EndDisabled();
    const NetplayHostApi* api = netplay_live_api(m);
    if (join && ok && api && api->join_lobby) {
        char identity[160];
        // Builds the identity form that joined() also recognises: host "myhost" and port 7777 give
        // "lan:myhost:7777". On success the first four characters are dropped to leave the
        // endpoint.
        std::snprintf(identity, sizeof identity, "lan:%s:%s",
                      m->np_direct_host[0] ? m->np_direct_host : "127.0.0.1",
                      m->np_direct_port[0] ? m->np_direct_port : "7777");
        char bind[64];
        if (net_join_bind_address(bind, sizeof bind) != 0) {
            launcher_copy_text(m->np_error, sizeof m->np_error, no_join_port);
        } else {
            const int r = api->join_lobby(api->context, identity, m->np_join_password, bind);
            if (r == 0) {
                // Sets the state joined() would set for a direct lobby. No LobbyInfo was read on
                // this path, so there is no capacity to go by and the room takes the default seat
                // count.
                m->np_lobby_direct = 1;
                launcher_copy_text(m->np_endpoint, sizeof m->np_endpoint, identity + 4);
                m->np_room_slots = netplay_default_seats(m);
                m->np_error[0] = '\0';
                m->np_want_direct = 0;
                ImGui::CloseCurrentPopup();
            } else {
                // np_want_direct stays set after a failure, so the popup remains open with its
                // fields as typed and the message can be acted on there.
                launcher_copy_text(
                    m->np_error, sizeof m->np_error,
                    r == -2   ? "Incorrect password."
                    : r == -3 ? "No response from that IP:port. Check the host is in the LAN "
                                "waiting room, UDP is forwarded, and the firewall allows the "
                                "game port."
                              : "Could not join (lobby full, already started, or game/version "
                                "mismatch).");
            }
        }
    }
    ImGui::EndPopup();
}
