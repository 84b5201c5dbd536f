// The lobby room: the connection block, the seats with drag-to-move and kick, Leave
// Lobby, the host's Settings and Play, and the Lobby Settings popup.
#include "imgui_compat.h"
#include "launcher_pages.h"
#include "launcher_text.h"
#include "netplay.h"
#include "ports_pads.h"

#include <imgui.h>

#include <cfloat>
#include <cstdio>
#include <cstring>

namespace {

// Draws the netplay lobby as a modal popup, rebuilt in each frame from the callbacks in the host
// API and the state in the launcher model. The room window polls first, then takes one snapshot of
// the seats, and the table, the kick boxes and the Play button read that same snapshot. Moves and
// kicks go straight to the API and are not applied to the snapshot, so their effect shows once a
// later frame reads the members again. The settings popup edits the model and passes changes on as
// they are made; pressing Play sends rollback again, fills in the automatic delay and prediction,
// and then asks for the start.
const char drag_payload[] = "NETPLAY_MEMBER_SLOT";
// The boot (U+1F97E) lies above the 16-bit glyph range of this UI library build, so the
// kick box shows the font's fallback glyph in its place; "▶" (U+25B6) comes from the
// symbols font.
const char boot_glyph[] = "\xF0\x9F\xA5\xBE";

void tooltip_wrapped(const char* text) {
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(360);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// The click result is dropped on purpose: the button is a square hover target, as wide as a framed
// widget is high, and its text appears as a tooltip.
void help_button(const char* id, const char* text) {
    const float h = ImGui::GetFrameHeight();
    ImGui::Button(id, ImVec2(h, h));
    if (ImGui::IsItemHovered()) tooltip_wrapped(text);
}

// Multiplies red, green and blue by k, capping each at 1 and forcing alpha to 1. With k = 1.15 a
// channel of 0.80 becomes 0.92, while 0.90 would give 1.035 and is held at 1.
ImVec4 scaled(const ImVec4& c, float k) {
    auto f = [k](float v) { return v * k > 1.0f ? 1.0f : v * k; };
    return ImVec4(f(c.x), f(c.y), f(c.z), 1.0f);
}

// Leaves four colours on the ImGui style stack, so the caller must call PopStyleColor(4) after its
// button. A change in the number pushed here has to be matched at both call sites.
void push_button_colours(const ImVec4& base, const ImVec4& hovered, const ImVec4& pressed) {
    ImGui::PushStyleColor(ImGuiCol_Button, base);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, hovered);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, pressed);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
}

// The room's seats as the host lists them.
struct RoomSeats {
    // Indexed by seat number, not by the order in which the API lists members. Seats that no
    // record fills stay zeroed, and their empty name is what marks them as open.
    NetplayMember seat[8];
    bool occupied[8];
    int count;   // seats shown
    int occupied_count;
    bool host;   // the local player hosts
};

// Builds the snapshot in two steps: first the number of seats to show, then the member records
// sorted into their seats. Besides returning the snapshot it may update np_room_slots, the seat
// count remembered in the model. Every callback is optional; without the member callbacks all
// seats come out open.
RoomSeats room_seats(LauncherModel* m, const NetplayHostApi* api) {
    RoomSeats r{};
    r.host = api->is_host && api->is_host(api->context);
    const int mp = api->max_players ? api->max_players(api->context) : 0;
    // A maximum of 0 or 1 counts as unknown and falls back to the remembered number. A known
    // maximum is remembered as it is, but at most 8 seats are shown: 16 stores 16 in the model and
    // gives a count of 8.
    if (mp > 1) {
        m->np_room_slots = mp;
        r.count = mp > 8 ? 8 : mp;
    } else {
        // Zero is the state after leaving a lobby, and it selects the default seat count. A
        // remembered 1 is used but raised to 2 by the clamp below.
        const int s = m->np_room_slots < 1 ? netplay_default_seats(m) : m->np_room_slots;
        r.count = launcher_clamp_int(s, 2, 8);
    }
    const int n = api->member_count ? api->member_count(api->context) : 0;
    for (int i = 0; i < n && api->member_info; ++i) {
        NetplayMember rec{};
        if (!api->member_info(api->context, i, &rec)) continue;
        // The seat number comes from the callback and indexes an array of 8, so this check must
        // stay ahead of the store.
        if (rec.seat < 0 || rec.seat > 7) continue;
        // Ends the name inside its array even if the callback filled it completely, because the
        // name is later drawn as a C string.
        rec.name[sizeof rec.name - 1] = '\0';
        r.seat[rec.seat] = rec;   // a later record for the same seat wins
    }
    for (int s = 0; s < 8; ++s) r.occupied[s] = r.seat[s].name[0] != '\0';
    // Counts just the seats that are shown. A member in seat 6 of a four-seat room is marked
    // occupied but adds nothing here, so it does not help to enable Play.
    for (int s = 0; s < r.count; ++s) r.occupied_count += r.occupied[s];
    return r;
}

// Shows either the LAN address, port and public address of a direct lobby, or the server name of
// any other lobby. The direct branch returns early, so exactly one of the two forms is drawn.
void connection_block(LauncherModel* m, const NetplayHostApi* api, const LauncherTheme* t) {
    const ImVec4 dim = ui_colour(t, colour_text_dim);
    if (m->np_lobby_direct) {
        char address[96] = "", port[16] = "7777";
        if (m->np_endpoint[0]) {
            launcher_copy_text(address, sizeof address, m->np_endpoint);
            // Splits at the last colon, so "host:7000" gives the address "host" and the port
            // "7000". The port must be copied before the colon is overwritten. Without a colon the
            // whole text is the address and the port stays 7777.
            if (char* colon = std::strrchr(address, ':')) {
                launcher_copy_text(port, sizeof port, colon + 1);
                *colon = '\0';
            }
        }
        // The flag is set before the call, so a failed query is not repeated in every frame; the
        // field then keeps showing "Unavailable" until something clears the flag.
        if (!m->np_public_queried) {
            m->np_public_queried = 1;
            char buffer[64] = {};
            const bool got = api->public_address &&
                             api->public_address(api->context, buffer, sizeof buffer) && buffer[0];
            buffer[sizeof buffer - 1] = '\0';
            launcher_copy_text(m->np_public_address, sizeof m->np_public_address,
                               got ? buffer : "Unavailable");
        }
        if (ImGui::BeginTable("##lobby_lan_conn", 2, ImGuiTableFlags_SizingFixedFit)) {
            ImGui::TableSetupColumn("ip", ImGuiTableColumnFlags_WidthFixed, 360);
            ImGui::TableSetupColumn("port", ImGuiTableColumnFlags_WidthFixed, 120);
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::TextColored(dim, "LAN IP Address");
            ImGui::TableSetColumnIndex(1);
            ImGui::TextColored(dim, "Port");
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            netplay_readonly_field("##lobby_ip", address, -FLT_MIN, t);
            ImGui::TableSetColumnIndex(1);
            netplay_readonly_field("##lobby_port", port, -FLT_MIN, t);
            ImGui::EndTable();
        }
        ImGui::Separator();
        ImGui::TextColored(dim, "Public IP Address");
        if (ImGui::BeginTable("##lobby_public_ip", 2, ImGuiTableFlags_SizingFixedFit)) {
            ImGui::TableSetupColumn("ip", ImGuiTableColumnFlags_WidthFixed, 440);
            ImGui::TableSetupColumn("help", ImGuiTableColumnFlags_WidthFixed, 36);
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            netplay_readonly_field("##lobby_public_ip", m->np_public_address, -FLT_MIN, t);
            ImGui::TableSetColumnIndex(1);
            help_button("?",
                        "Direct IP over the internet needs UDP port forwarding on your router.\n\n"
                        "1. On your router, forward the Port shown above (UDP) from the Public IP "
                        "Address to this PC's LAN IP Address.\n2. Remote friends Join Direct with "
                        "your Public IP and that Port.\n3. Players on your local network can keep "
                        "using the LAN IP Address.\n\nRouter menus differ (Port Forwarding, "
                        "Virtual Server, or NAT). Leave the lobby open while they connect.");
            ImGui::EndTable();
        }
        return;
    }
    ImGui::TextColored(dim, "Lobby Server");
    const char* url = api->lobby_url ? api->lobby_url(api->context) : nullptr;
    // The callback's text comes first, then the address kept in the model, then a fixed label, so
    // the field is not left blank when the first two are empty.
    if (!url || !url[0]) url = m->np_lobby_url[0] ? m->np_lobby_url : "lobby server";
    netplay_readonly_field("##lobby_server", url, 480, t);
}

// The three-line drag handle of a seat.
void drag_handle(const RoomSeats& r, int s, bool draggable, const LauncherTheme* t) {
    // Read before the invisible button is placed, since placing an item moves the cursor; the
    // lines are drawn relative to this corner.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("##member_drag_handle", ImVec2(28, 42));
    const ImU32 colour =
        ImGui::GetColorU32(ui_colour(t, draggable ? colour_text_dim : colour_border));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Centres a mark 14 wide in the 28 by 42 button: it starts 7 from the left, and its lines lie
    // 17, 21 and 25 below the top.
    const float x0 = at.x + (28 - 14) / 2.0f, y_mid = at.y + 21;
    for (int k = -1; k <= 1; ++k)
        dl->AddLine(ImVec2(x0, y_mid + 4.0f * static_cast<float>(k)),
                    ImVec2(x0 + 14, y_mid + 4.0f * static_cast<float>(k)), colour, 1.5f);
    // A seat that can't be dragged still gets its button and dimmer lines, so the rows keep the
    // same layout; it just never becomes a drag source.
    if (!draggable) return;
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID)) {
        // ImGui copies the payload bytes, so a local variable is enough. The fixed-width type must
        // match the one the drop target in seats_table checks and copies into.
        const std::int32_t seat = s;
        ImGui::SetDragDropPayload(drag_payload, &seat, sizeof seat);
        ImGui::Text("P%d", s + 1);
        ImGui::SameLine(0, 28);
        ImGui::TextUnformatted(r.seat[s].name);
        ImGui::SameLine(0, 28);
        ImGui::TextColored(ui_colour(t, colour_success), "%s",
                           r.seat[s].host ? "Host" : "Connected");
        ImGui::EndDragDropSource();
    }
}

// Draws a 34 by 34 box centred in its cell: a real button when the seat can be kicked, otherwise
// an outline whose tooltip gives the reason. The host's own seat is never kickable.
void kick_cell(const RoomSeats& r, int s, const NetplayHostApi* api) {
    const float cell_w = ImGui::GetContentRegionAvail().x;
    const float top = ImGui::GetCursorPosY();
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (cell_w > 34 ? (cell_w - 34) / 2 : 0));
    ImGui::SetCursorPosY(top + 4);
    const bool occupied = r.occupied[s];
    const bool can = r.host && occupied && !r.seat[s].host && api->kick_member;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 glyph = ImGui::CalcTextSize(boot_glyph);
    const ImVec2 glyph_at(at.x + (34 - glyph.x) / 2, at.y + (34 - glyph.y) / 2);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (can) {
        if (ImGui::Button("##kick", ImVec2(34, 34))) api->kick_member(api->context, s);
        // The glyph is painted after the button so that it lies on top of it. Drawing to the list
        // creates no item, so the hover test that follows still refers to the button.
        dl->AddText(glyph_at, ImGui::GetColorU32(ImGuiCol_Text), boot_glyph);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Kick player");
        return;
    }
    // The dummy reserves the same space as the button and serves as the item for the hover test,
    // which the painted outline alone could not do.
    ImGui::Dummy(ImVec2(34, 34));
    dl->AddRect(at, ImVec2(at.x + 34, at.y + 34), ImGui::GetColorU32(ImGuiCol_Border),
                ImGui::GetStyle().FrameRounding, 0, 1.0f);
    dl->AddText(glyph_at, ImGui::GetColorU32(ImGuiCol_TextDisabled), boot_glyph);
    if (!ImGui::IsItemHovered()) return;
    // The first matching reason wins, so a guest reads the host-only text even over an open slot.
    // The last text is reached just when the API offers no kick callback.
    const char* why = !r.host          ? "Only the host can kick"
                      : !occupied      ? "Open slot"
                      : r.seat[s].host ? "Cannot kick the host"
                                       : "Kick unavailable";
    ImGui::SetTooltip("%s", why);
}

void seats_table(const NetplayHostApi* api, const RoomSeats& r, const LauncherTheme* t) {
    const ImVec4 dim = ui_colour(t, colour_text_dim), good = ui_colour(t, colour_success);
    const float row_h = 42;
    if (!ImGui::BeginTable("lobby_players", 6,
                           ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH |
                               ImGuiTableFlags_SizingStretchProp))
        return;
    ImGui::TableSetupColumn("##move", ImGuiTableColumnFlags_WidthFixed, 32);
    ImGui::TableSetupColumn("Slot", ImGuiTableColumnFlags_WidthFixed, 40);
    ImGui::TableSetupColumn("Player", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Status", ImGuiTableColumnFlags_WidthFixed, 100);
    ImGui::TableSetupColumn("Latency", ImGuiTableColumnFlags_WidthFixed, 72);
    ImGui::TableSetupColumn("Kick", ImGuiTableColumnFlags_WidthFixed, 56);
    ImGui::TableHeadersRow();
    for (int s = 0; s < r.count; ++s) {
        const NetplayMember& who = r.seat[s];
        const bool occupied = r.occupied[s];
        // The rows reuse the same widget labels, so the seat number is pushed to keep their ImGui
        // ids apart. The matching PopID must be reached on every pass of the loop.
        ImGui::PushID(s);
        ImGui::TableNextRow(0, row_h);
        ImGui::TableSetColumnIndex(0);
        // The row top, above the cell padding; the selectable fills the row.
        const float pad = ImGui::GetStyle().CellPadding.y;
        const float top = ImGui::GetCursorPosY() - pad;
        const float left = ImGui::GetCursorPosX();
        // An invisible widget over the whole row, so a member can be dropped anywhere on it. The
        // overlap flag lets the handle and the kick button placed on top still receive the mouse.
        // With a padding of 2 its height is 42 - 4 = 38, which with the padding fills the row
        // again.
        ImGui::Selectable("##member_row_drop", false,
                          ImGuiSelectableFlags_SpanAllColumns |
                              ImGuiSelectableFlags_AllowItemOverlap,
                          ImVec2(0, row_h - 2 * pad));
        // This must directly follow the selectable, because a drop target attaches to the last
        // item. Seat 0 takes no part in moves: it is refused here as a target, below as a source,
        // and its handle is not draggable.
        if (r.host && api->move_member && s != 0 && ImGui::BeginDragDropTarget()) {
            if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(drag_payload)) {
                // Starts at -1 so that a payload of the wrong size fails the range check below and
                // moves nobody.
                std::int32_t from = -1;
                if (p->DataSize == sizeof from) std::memcpy(&from, p->Data, sizeof from);
                if (from != s && from != 0 && from > 0 && from < 8)
                    api->move_member(api->context, from, s);
            }
            ImGui::EndDragDropTarget();
        }
        // Goes back to the row's top left corner; otherwise the handle would land under the
        // selectable and make the row taller.
        ImGui::SetCursorPos(ImVec2(left, top));
        drag_handle(r, s, r.host && occupied && s != 0 && api->move_member, t);
        const float text_y = top + (row_h - ImGui::GetFontSize()) / 2;
        ImGui::TableSetColumnIndex(1);
        ImGui::SetCursorPosY(text_y);
        ImGui::Text("P%d", s + 1);
        ImGui::TableSetColumnIndex(2);
        ImGui::SetCursorPosY(text_y);
        if (occupied)
            ImGui::TextUnformatted(who.name);
        else
            ImGui::TextColored(dim, "Open slot");
        ImGui::TableSetColumnIndex(3);
        ImGui::SetCursorPosY(text_y);
        if (occupied)
            ImGui::TextColored(good, "%s", who.host ? "Host" : "Connected");
        else
            ImGui::TextColored(dim, "Waiting");
        ImGui::TableSetColumnIndex(4);
        ImGui::SetCursorPosY(text_y);
        // A number is shown just for remote members with a known latency. The local player, an
        // open seat and a negative value all get the dash.
        if (occupied && !who.local && who.latency_ms >= 0)
            ImGui::Text("%d ms", who.latency_ms);
        else
            ImGui::TextColored(dim, "—");
        ImGui::TableSetColumnIndex(5);
        ImGui::SetCursorPosY(top);
        kick_cell(r, s, api);
        ImGui::PopID();
    }
    ImGui::EndTable();
}

// Runs in every frame for the host. np_settings_open is the request to show the popup, and ImGui
// keeps its own open state, so the function brings the two into line before drawing the controls.
void lobby_settings_popup(LauncherModel* m, const NetplayHostApi* api, const LauncherTheme* t) {
    const char* name = "Lobby Settings";
    if (m->np_settings_open && !ImGui::IsPopupOpen(name)) ImGui::OpenPopup(name);
    bool open = m->np_settings_open != 0;
    // When this returns false, EndPopup must not be called. Clearing the flag keeps a closed popup
    // from being opened again in the next frame.
    if (!ImGui::BeginPopupModal(name, &open, ImGuiWindowFlags_AlwaysAutoResize)) {
        m->np_settings_open = 0;
        return;
    }
    if (!open) {
        m->np_settings_open = 0;
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const ImVec4 dim = ui_colour(t, colour_text_dim);
    // The API's current value outranks the model's copy, and the checkbox shows its inverse
    // because it is worded as "Disable".
    const bool rollback =
        api->rollback_enabled ? api->rollback_enabled(api->context) != 0 : m->np_rollback != 0;
    bool disable = !rollback;
    if (ImGui::Checkbox("Disable Rollback", &disable)) {
        m->np_rollback = !disable;
        if (api->set_rollback) api->set_rollback(api->context, m->np_rollback);
    }
    if (ImGui::IsItemHovered())
        tooltip_wrapped("Off (default): invent missing remote inputs and correct with rollback "
                        "episodes (match_caps.rollback=1).\n\nOn: force delay-sync for the match. "
                        "Manual Input Prediction is locked out; only Input Delay applies.");
    // Taken from the checkbox after it was handled, so the prediction controls lock or unlock in
    // the same frame as the click.
    const bool rollback_on = !disable;

    ImGui::Separator();
    ImGui::TextUnformatted("Manual Input Delay");
    ImGui::SameLine();
    ImGui::TextColored(dim, "(frames)");
    bool manual_delay = m->np_manual_delay != 0;
    if (ImGui::Checkbox("##manual_input_delay", &manual_delay)) m->np_manual_delay = manual_delay;
    if (ImGui::IsItemHovered())
        tooltip_wrapped("Off (default): at match start the host sets input delay from the highest "
                        "peer latency in the lobby.\n\nOn: use the frame value to the right for "
                        "every player.");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(140);
    ImGui::BeginDisabled(!manual_delay);
    int delay = m->np_input_delay;
    const bool delay_changed = ImGui::InputInt("##lobby_input_delay", &delay, 1);
    // The number is clamped before it is stored and sent: typing 1 gives 2 and typing 30 gives 20.
    // The second condition also catches the end of an edit, when the field loses focus.
    if (delay_changed || ImGui::IsItemDeactivatedAfterEdit()) {
        m->np_input_delay = launcher_clamp_int(delay, 2, 20);
        if (api->set_input_delay) api->set_input_delay(api->context, m->np_input_delay);
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    help_button("?##input_delay_help",
                "Committed input delay D (send lead / buffer).\n\nWith rollback (Disable Rollback "
                "off), auto D from max peer RTT (§59 WAN-aware):\n  0–50 ms → 3, 50–80 → 4, "
                "80–120 → 5,\n  120–160 → 6, then steps up (floor 3).\nForced TURN floors at 5 "
                "(lobby RTT underestimates the relay path).\n\nWith delay-sync (Disable Rollback "
                "on), auto D covers one-way RTT at 60 Hz plus a 3-frame jitter pad:\n  D = "
                "ceil(RTT_ms / 33.3) + 3  (min 3, max 20)\n\nToo low stalls when packets arrive "
                "late. Too high adds input lag for everyone.");

    ImGui::Separator();
    ImGui::TextUnformatted("Manual Input Prediction");
    ImGui::SameLine();
    ImGui::TextColored(dim, "(frames)");
    ImGui::BeginDisabled(!rollback_on);
    bool manual_prediction = m->np_manual_prediction != 0;
    if (ImGui::Checkbox("##manual_input_prediction", &manual_prediction))
        m->np_manual_prediction = manual_prediction;
    ImGui::EndDisabled();
    // The flag keeps the tooltip working while the checkbox is locked, which is when the user
    // needs the explanation.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        tooltip_wrapped("Rollback invent runway P. Off (default): host sets P from peer RTT at "
                        "match start. On: use the frame value to the right.\n\nLocked when "
                        "Disable Rollback is on (delay-sync).");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(140);
    // The number needs both rollback and the manual checkbox. Rollback turned off leaves
    // np_manual_prediction as it was, so the earlier choice returns when rollback does.
    ImGui::BeginDisabled(!(rollback_on && m->np_manual_prediction));
    int prediction = m->np_prediction;
    const bool prediction_changed = ImGui::InputInt("##lobby_input_prediction", &prediction, 1);
    if (prediction_changed || ImGui::IsItemDeactivatedAfterEdit()) {
        m->np_prediction = launcher_clamp_int(prediction, 2, 16);
        if (api->set_input_prediction) api->set_input_prediction(api->context, m->np_prediction);
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    help_button("?##input_prediction_help",
                "How far ahead of the remote tip a peer may invent hold-last inputs before "
                "stalling (phase_lock).\n\nTip: prediction should be 4 + delay.\n\nAuto (checkbox "
                "off): P = 4 + D (clamped 6..16).\nManual: keep the same relationship unless you "
                "are deliberately tuning.\n\nOutside this window the fast peer freezes until the "
                "buffer refills; sustained freezes raise delay.");
    ImGui::Separator();
    if (orx_multitap_analog_available(m)) {
        bool analog = api->multitap_analog ? api->multitap_analog(api->context) != 0
                                           : m->settings.multitap_analog != 0;
        if (ImGui::Checkbox("Multitap analog (hack)", &analog)) {
            m->settings.multitap_analog = analog ? 1 : 0;
            if (api->set_multitap_analog)
                api->set_multitap_analog(api->context, m->settings.multitap_analog);
        }
        if (ImGui::IsItemHovered())
            tooltip_wrapped("Host-enforced Lixpad sticks on multitap tap seats for this match "
                            "(match_caps.multitap_analog). Off = faithful digital taps. Peers "
                            "apply the host setting at launch.");
        ImGui::Separator();
    }
    if (ImGui::Button("Close", ImVec2(120, 0))) {
        m->np_settings_open = 0;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// Refreshes the model from the API before the popup appears, so that editing starts from the
// values in force. A value whose callback is absent keeps what the model held.
void open_lobby_settings(LauncherModel* m, const NetplayHostApi* api) {
    if (api->input_delay)
        m->np_input_delay = launcher_clamp_int(api->input_delay(api->context), 2, 20);
    if (api->input_prediction)
        m->np_prediction = launcher_clamp_int(api->input_prediction(api->context), 2, 16);
    if (api->rollback_enabled) m->np_rollback = api->rollback_enabled(api->context) != 0;
    if (m->np_lobby_direct) {
        m->np_online_flag = 0;
        m->np_relay_forced = 0;
    } else {
        if (api->online_flag) m->np_online_flag = api->online_flag(api->context) != 0;
        if (api->relay_forced) m->np_relay_forced = api->relay_forced(api->context) != 0;
    }
    m->np_settings_open = 1;
}

}   // namespace

// Shows text in an input field that can be selected and copied but not edited. InputText wants a
// writable buffer, hence the local copy, and the same background for all three states keeps the
// field from reacting to the mouse. A width of -FLT_MIN stretches it to the right edge of its
// cell.
void netplay_readonly_field(const char* label, const char* text, float width,
                            const LauncherTheme* t) {
    ImVec4 bg = ui_colour(t, colour_control);
    bg.x *= 0.65f;
    bg.y *= 0.65f;
    bg.z *= 0.65f;
    ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_text_dim));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, bg);
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, bg);
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, bg);
    char buffer[512];
    launcher_copy_text(buffer, sizeof buffer, text);
    ImGui::SetNextItemWidth(width);
    ImGui::InputText(label, buffer, sizeof buffer, ImGuiInputTextFlags_ReadOnly);
    ImGui::PopStyleColor(4);
}

// Sends the match settings, marks the player ready and asks for the start, in that order, because
// the automatic delay depends on rollback and the automatic prediction depends on the delay.
void netplay_room_play(LauncherModel* m) {
    const NetplayHostApi* api = netplay_live_api(m);
    if (!api) return;
    if (api->set_rollback) api->set_rollback(api->context, m->np_rollback);
    // Finds the highest latency among the remote members. Starting from 0 drops unknown negative
    // values: 35, 90 and -1 give 90, and no known latency gives 0.
    int latency = 0;
    const int n = api->member_count ? api->member_count(api->context) : 0;
    for (int i = 0; i < n && api->member_info; ++i) {
        NetplayMember rec{};
        if (api->member_info(api->context, i, &rec) && !rec.local && rec.latency_ms > latency)
            latency = rec.latency_ms;
    }
    const bool rollback = m->np_rollback != 0;
    if (!m->np_manual_delay && api->set_input_delay) {
        const bool relay =
            api->relay_forced ? api->relay_forced(api->context) != 0 : m->np_relay_forced != 0;
        m->np_input_delay = netplay_auto_delay(latency, rollback, relay);
        api->set_input_delay(api->context, m->np_input_delay);
    }
    // Must follow the delay step, as it reads np_input_delay, which that step may just have
    // replaced. It is skipped without rollback or with a manual prediction.
    if (rollback && !m->np_manual_prediction && api->set_input_prediction) {
        m->np_prediction = netplay_auto_prediction(m->np_input_delay);
        api->set_input_prediction(api->context, m->np_prediction);
    }
    if (api->set_ready) api->set_ready(api->context, 1);
    // A return of 0 means the start was accepted; a missing callback is reported to the user in
    // the same way as a refusal.
    if (!api->start_match || api->start_match(api->context, &m->settings) != 0) {
        launcher_copy_text(m->np_error, sizeof m->np_error,
                           "Could not start lobby (need at least two players, or server rejected "
                           "start).");
        return;
    }
    m->np_error[0] = '\0';
    // The match may not be ready at once. In that case the message is shown and
    // netplay_room_window, which asks again in every frame, launches the match later.
    if (api->match_ready && api->match_ready(api->context))
        netplay_start_match(m);
    else
        launcher_copy_text(m->np_error, sizeof m->np_error, "Starting match…");
}

void netplay_room_window(LauncherModel* m, const LauncherTheme* t) {
    const NetplayHostApi* api = netplay_live_api(m);
    if (!api) return;
    const char* name = "LOBBY";
    // Polling comes first so that the error, match and lobby checks below see the state it brings
    // in.
    if (api->poll) api->poll(api->context);
    netplay_show_error(m, api);
    if (api->match_ready && api->match_ready(api->context)) netplay_start_match(m);
    // Without the callback, the direct-lobby flag in the model decides whether there is a room to
    // show.
    const bool in_lobby = api->in_lobby ? api->in_lobby(api->context) != 0 : m->np_lobby_direct;
    if (!in_lobby) {
        m->np_lobby_direct = 0;
        m->np_settings_open = 0;
        // ImGui closes a popup from inside its own Begin and End pair, so the room is begun once
        // more merely to be closed. This covers a lobby that ended without the Leave button.
        if (ImGui::IsPopupOpen(name) && ImGui::BeginPopupModal(name)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
        return;
    }
    if (!ImGui::IsPopupOpen(name)) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                                ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        ImGui::OpenPopup(name);
    }
    // Equal minimum and maximum widths fix the window at 640, while its height follows the number
    // of seats and messages.
    ImGui::SetNextWindowSizeConstraints(ImVec2(640, 0), ImVec2(640, FLT_MAX));
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    connection_block(m, api, t);
    ImGui::Separator();
    ImGui::Spacing();
    ImGui::Separator();
    if (m->mod_provider) {
        ImGui::TextColored(ui_colour(t, colour_text_dim),
                           "Mods are disabled for netplay (vanilla match).");
        ImGui::Separator();
    }
    if (m->np_error[0]) {
        ui_host_text_wrapped(t, colour_warning, m->np_error, "");
        ImGui::Separator();
    }
    if (m->np_settings_status[0]) {   // the address and port the lobby took, not kept
        netplay_settings_status_line(m, t);
        ImGui::Separator();
    }
    const RoomSeats r = room_seats(m, api);
    seats_table(api, r, t);
    ImGui::Separator();

    // Remembered so that the buttons can be placed on one line by absolute position: Leave is 130
    // wide, so an offset of 140 for Settings leaves a gap of 10, and Play is set against the right
    // edge.
    const ImVec2 line = ImGui::GetCursorPos();
    push_button_colours(ImVec4(0.72f, 0.20f, 0.24f, 1), ImVec4(0.84f, 0.28f, 0.32f, 1),
                        ImVec4(0.58f, 0.14f, 0.18f, 1));
    const bool leave = ImGui::Button("Leave Lobby", ImVec2(130, 36));
    ImGui::PopStyleColor(4);
    bool play = false;
    if (r.host) {
        ImGui::SetCursorPos(ImVec2(line.x + 140, line.y));
        if (ImGui::Button("Settings", ImVec2(110, 36))) open_lobby_settings(m, api);
        ImGui::SetCursorPos(ImVec2(ImGui::GetWindowContentRegionMax().x - 150, line.y));
        const ImVec4 c = ui_colour(t, colour_success);
        push_button_colours(ImVec4(c.x, c.y, c.z, 1), scaled(c, 1.15f), scaled(c, 0.85f));
        // Play stays disabled until two shown seats are taken.
        ImGui::BeginDisabled(r.occupied_count < 2);
        play = ImGui::Button("\xE2\x96\xB6 Play", ImVec2(150, 36));
        ImGui::EndDisabled();
        ImGui::PopStyleColor(4);
    }
    // Puts the cursor below the 36-high button line, whichever button was drawn last, and the
    // empty item makes ImGui count that space in the window's size.
    ImGui::SetCursorPos(ImVec2(line.x, line.y + 36));
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 0));
    // Called inside the lobby's Begin and End pair so that the settings open as a popup on top of
    // the lobby instead of replacing it.
    if (r.host) lobby_settings_popup(m, api, t);
    // Acted on after everything is drawn, so the frame finishes with the API state it began with.
    // Zeroing np_room_slots makes the next room start from its own maximum or the default seat
    // count.
    if (leave) {
        m->np_lobby_direct = 0;
        m->np_settings_open = 0;
        m->np_room_slots = 0;
        if (api->leave_lobby) api->leave_lobby(api->context);
        ImGui::CloseCurrentPopup();
    } else if (play) {
        netplay_room_play(m);
    }
    ImGui::EndPopup();
}

// Called once per frame to give each netplay popup its turn. The checks at the top skip all of
// them when netplay is unavailable or has no API.
void netplay_popups(LauncherModel* m, const LauncherTheme* t) {
    if (!m->netplay_available || !m->netplay_api) return;
    popup_player_name(m);
    popup_network_settings(m, t);
    popup_host_lobby(m, t);
    popup_join_lobby(m, t);
    popup_join_direct(m, t);
    netplay_room_window(m, t);
}
