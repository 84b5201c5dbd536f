// The cartridge adapter ("Ferry Dock") of the 64-bit family: the ports' cartridge and
// battery-save paths, the host's query, the port cards and the port modal.
#include "accessories.h"
#include "imgui_compat.h"
#include "launcher_pages.h"
#include "launcher_pickers.h"
#include "launcher_text.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

namespace {

// The modal's port: requested by a card this frame, and the one it shows (-1: none).
int fdock_requested = -1;
// A card sets fdock_requested and fdock_port_modal turns it into fdock_open, so cards never open
// the popup themselves; the modal tests fdock_open with port_ok again on each frame it is drawn.
int fdock_open = -1;

// ImGui finds the popup by this text: IsPopupOpen, OpenPopup and BeginPopupModal must all be given
// the same one, at the same level of the ID stack. It is not seen on screen, as the modal has no
// title bar.
constexpr const char* fdock_modal_name = "Ferry Dock";

// Both upper bounds count: accessory_slots is what this model offers, 4 is the most the adapter
// has. With accessory_slots 2, port 2 is refused; with a larger count than 4, port 4 still is.
bool port_ok(const LauncherModel* m, int port) {
    return port >= 0 && port < m->accessory_slots && port < 4;
}

// Goes by the stored path, not by fdock_enabled. The port is not checked here, so callers test
// port_ok first.
bool has_cart(const LauncherModel* m, int port) {
    return m->settings.fdock_cart_path[port][0] != '\0';
}

// ImGui adds ItemSpacing.y after the dummy, so the dummy is made shorter by that much: with a
// spacing of 4, gap(10) places a dummy of 6 and the cursor moves on by 10. A gap smaller than the
// spacing still moves by the whole spacing.
void gap(float px) {
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    ImGui::Dummy(ImVec2(0, px > spacing ? px - spacing : 0));
}

// path_refused measures battery-save paths by the size of the cartridge field too, which is right
// only while both fields are equally large.
static_assert(sizeof LauncherSettings::fdock_cart_path[0] ==
                  sizeof LauncherSettings::fdock_save_path[0],
              "one bound for both paths of a port");

// A path longer than the port's fields hold is refused with a message in the
// port's status and the port keeps its file: cut to fit, the path could name another
// existing file. A path taken clears the message.
bool path_refused(LauncherModel* m, int port, const char* what, const char* path) {
    char* status = m->fdock_status[port];
    // The limit is one less than the field, which leaves room for the terminator.
    if (!launcher_path_too_long(what, path, sizeof m->settings.fdock_cart_path[port] - 1, status,
                                sizeof m->fdock_status[port]))
        return false;
    launcher_path_refused_log(status, path);
    return true;
}

// The files chosen in the modal, now or later in the built-in browser.
void cart_picked(void*, LauncherModel* m, int port, int, const char* path) {
    // The port comes back from the pick itself, not from fdock_open, so a file chosen some frames
    // later still goes to the port it was asked for. The setter checks the port and the length
    // again.
    accessory_set_cart_path(m, port, path);
}
void save_picked(void*, LauncherModel* m, int port, int, const char* path) {
    accessory_set_save_path(m, port, path);
}

// The built-in browser of a pick made in the modal is drawn inside it: another modal
// opened over this one would close it.
bool browsing_in_modal() {
    return picker_request.open && picker_request.embedded &&
           picker_request.kind == picker_kind_caller;
}

}   // namespace

// ---- Ports -------------------------------------------------------------------------------

void accessory_query(LauncherModel* m, int port) {
    // Information is emptied before anything can fail, so each early return below leaves the port
    // without stale title, trainer or colour. accessory_slot_clear relies on this.
    if (!port_ok(m, port)) return;
    m->fdock_info[port] = FdockInfo{};
    m->fdock_valid[port] = 0;
    const char* cart = m->settings.fdock_cart_path[port];
    const char* save = m->settings.fdock_save_path[port];
    // An empty port is never put to the host; neither is any port when the host gave no callback.
    if (!m->hooks.accessory_query_cb || !cart[0]) return;
    FdockInfo info{};
    // An empty save path is passed as null, the form that leaves the choice of save to the other
    // side. The answer is collected in a local, so a refused query cannot leave half-filled
    // information in the model.
    if (!m->hooks.accessory_query_cb(cart, save[0] ? save : nullptr, &info)) return;
    // The host's texts are shown as they stand; they must end inside their fields.
    info.title[sizeof info.title - 1] = '\0';
    info.trainer_name[sizeof info.trainer_name - 1] = '\0';
    info.trainer_id[sizeof info.trainer_id - 1] = '\0';
    m->fdock_info[port] = info;
    m->fdock_valid[port] = 1;
}

void accessory_set_cart_path(LauncherModel* m, int port, const char* path) {
    // The port test must come first: path_refused writes into the status text of that port.
    if (!port_ok(m, port) || path_refused(m, port, "Cartridge", path)) return;
    launcher_copy_text(m->settings.fdock_cart_path[port], sizeof m->settings.fdock_cart_path[port],
                       path);
    // The switch is only turned on here; accessory_slot_clear turns it off.
    if (m->settings.fdock_cart_path[port][0]) m->settings.fdock_enabled[port] = 1;
    accessory_query(m, port);
}

void accessory_set_save_path(LauncherModel* m, int port, const char* path) {
    if (!port_ok(m, port) || path_refused(m, port, "Battery-save", path)) return;
    launcher_copy_text(m->settings.fdock_save_path[port], sizeof m->settings.fdock_save_path[port],
                       path);
    accessory_query(m, port);
}

// The query comes last, when the cartridge path is already empty: it then resets the information
// and returns before calling the host.
void accessory_slot_clear(LauncherModel* m, int port) {
    if (!port_ok(m, port)) return;
    m->settings.fdock_cart_path[port][0] = '\0';
    m->settings.fdock_save_path[port][0] = '\0';
    m->settings.fdock_enabled[port] = 0;
    m->fdock_status[port][0] = '\0';
    accessory_query(m, port);
}

// The returned text lies in the model (the information or the path), so it holds only until the
// port is next queried or changed. Callers use it within the frame.
const char* accessory_title(const LauncherModel* m, int port) {
    if (!port_ok(m, port) || !has_cart(m, port)) return "";
    if (m->fdock_valid[port] && m->fdock_info[port].title[0]) return m->fdock_info[port].title;
    return path_base_name(m->settings.fdock_cart_path[port]);
}

void accessory_trainer_line(const LauncherModel* m, int port, char* out, std::size_t size) {
    if (size == 0) return;
    // Leaves info null for a port out of range or without a valid answer, which leads to "No save
    // data". An ID without a name ends there too; a name without an ID is shown alone.
    const FdockInfo* info =
        port_ok(m, port) && m->fdock_valid[port] ? &m->fdock_info[port] : nullptr;
    if (info && info->trainer_name[0] && info->trainer_id[0])
        std::snprintf(out, size, "Trainer %s  \xC2\xB7  ID %s", info->trainer_name,
                      info->trainer_id);
    else if (info && info->trainer_name[0])
        std::snprintf(out, size, "Trainer %s", info->trainer_name);
    else
        std::snprintf(out, size, "No save data");
}

int accessory_picture_index(const LauncherModel* m, int port) {
    if (!port_ok(m, port) || !has_cart(m, port) || !m->fdock_valid[port]) return 0;
    // The colour is the host's value and becomes an index into the cartridge textures, so anything
    // outside red to green is replaced by the unknown colour.
    const FdockCartColour c = m->fdock_info[port].cart_colour;
    return c >= fdock_cart_colour_red && c <= fdock_cart_colour_green ? c
                                                                      : fdock_cart_colour_unknown;
}

// ---- Cards -------------------------------------------------------------------------------

void fdock_slot_card(LauncherModel* m, const LauncherTheme* t, int port) {
    if (!port_ok(m, port)) return;
    char header[32];
    std::snprintf(header, sizeof header, "FERRY DOCK %d", port + 1);
    ui_section_header(t, header);
    float row_w = ImGui::GetContentRegionAvail().x;
    if (row_w < 1) row_w = 1;   // an invisible button needs a size
    // The picture row is one invisible button; the picture is drawn over it.
    const ImVec2 row = ImGui::GetCursorPos();
    // The name "cart_hit" is the same for every port; the cards do not clash because fdock_cards
    // draws each in a child window of its own. Both this button and the one below only record the
    // request, since a popup opened inside the child would have another ID than the one the modal
    // looks for.
    if (ImGui::InvisibleButton("cart_hit", ImVec2(row_w, 66))) fdock_requested = port;
    const ImVec2 after = ImGui::GetCursorPos();
    // The button has moved the cursor below the row: it goes back for the picture and then returns
    // to `after`, so the title follows the row and not the picture's own height.
    ImGui::SetCursorPos(row);
    ui_image_fit(&launcher_textures.cartridge[accessory_picture_index(m, port)], 60, 66, row_w);
    ImGui::SetCursorPos(after);
    const bool cart = has_cart(m, port);
    if (cart)
        ui_centered_colored_text(row_w, ui_colour(t, colour_text), accessory_title(m, port));
    else
        ui_centered_colored_text(row_w, ui_colour(t, colour_text_dim), "Empty");
    gap(4);
    if (ui_button_fit(cart ? "Configure" : "Insert...", ImVec2(row_w, 28))) fdock_requested = port;
}

void fdock_cards(LauncherModel* m, const LauncherTheme* t) {
    const int n = m->accessory_slots;
    if (n < 1) return;
    const float g = t->metrics[metric_gap];
    // The cards share what is left after the gaps between them: 800 wide with 4 ports and a gap of
    // 8 gives (800 - 24) / 4 = 194 each.
    float w =
        (ImGui::GetContentRegionAvail().x - static_cast<float>(n - 1) * g) / static_cast<float>(n);
    if (w < 1) w = 1;
    for (int i = 0; i < n; ++i) {
        if (i) ImGui::SameLine(0, g);
        char outer[16], inner[16];
        std::snprintf(outer, sizeof outer, "tpc%d", i);
        std::snprintf(inner, sizeof inner, "tpp%d", i);
        // The clear background is for the outer child only, which is just a column; it is popped
        // before the inner child begins, so the card itself keeps the normal one.
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
        ui_begin_auto_child(outer, w, false);
        ImGui::PopStyleColor();
        ui_begin_auto_child(inner, 0, true);
        fdock_slot_card(m, t, i);
        ui_end_auto_child();
        ui_end_auto_child();
    }
}

// ---- Modal -------------------------------------------------------------------------------

void fdock_port_modal(LauncherModel* m, const LauncherTheme* t) {
    if (fdock_requested >= 0) {
        const int port = fdock_requested;
        // The request is used up at once, so one click opens the modal once and "Done" is not
        // undone on the next frame.
        fdock_requested = -1;
        fdock_open = port_ok(m, port) ? port : -1;
        // If the modal is already open, only the port it shows changes.
        if (fdock_open >= 0 && !ImGui::IsPopupOpen(fdock_modal_name)) {
            const ImGuiViewport* vp = ImGui::GetMainViewport();
            ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                                    ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
            ImGui::OpenPopup(fdock_modal_name);
        }
    }
    // The modal widens for the browser and is centred again while it shows it and for the
    // two frames after (the first of them still has the browser's height).
    static int recentre = 0;
    const bool browsing = browsing_in_modal();
    if (browsing) recentre = 2;
    if (browsing || recentre > 0) {
        // After browsing ends the counter goes from 2 to 1 and from 1 to 0, centring both frames;
        // from then on the position is left alone.
        if (!browsing) --recentre;
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                                ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    }
    // Set on every frame because the width depends on browsing; height 0 lets ImGui fit the
    // content.
    ImGui::SetNextWindowSize(ImVec2(browsing ? 720.0f : 440.0f, 0), ImGuiCond_Always);
    if (!ImGui::BeginPopupModal(fdock_modal_name, nullptr,
                                ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                    ImGuiWindowFlags_NoMove))
        return;
    const int port = fdock_open;
    // Once BeginPopupModal has returned true, every way out must call EndPopup, including this one
    // for a port that is no longer valid.
    if (!port_ok(m, port)) {
        fdock_open = -1;
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    if (browsing) {
        browser_draw_modal(m, t, false);
        ImGui::EndPopup();
        return;
    }
    const float row_w = ImGui::GetContentRegionAvail().x;
    const float gap_x = t->metrics[metric_gap];
    ImGui::TextColored(ui_colour(t, colour_link), "FERRY DOCK  \xC2\xB7  PORT %d", port + 1);
    ImGui::Separator();
    gap(6);
    ui_image_fit(&launcher_textures.cartridge[accessory_picture_index(m, port)], 132, 138, row_w);
    gap(6);
    const bool cart = has_cart(m, port);
    if (cart) {
        ui_centered_colored_text(row_w, ui_colour(t, colour_text), accessory_title(m, port));
        char line[96];
        accessory_trainer_line(m, port, line, sizeof line);
        ui_centered_colored_text(row_w, ui_colour(t, colour_text_dim), line);
    } else {
        ui_centered_colored_text(row_w, ui_colour(t, colour_text_dim), "No cartridge inserted");
    }
    gap(10);
    if (ImGui::Button(cart ? "Change cartridge..." : "Insert cartridge...", ImVec2(row_w, 32))) {
        // The patterns are static so that they still exist if the pick is finished by the browser
        // in a later frame.
        static const char* const patterns[] = {"*.lp", "*.lpc"};
        pick_file_for(m, "Select Lumo Pocket cartridge", patterns, 2,
                      "Lumo Pocket cartridge (.lp .lpc)",
                      PickerReturn{cart_picked, nullptr, port, 0}, true);
    }
    if (cart) {
        // `cart` keeps its value for the rest of this frame, so after a removal the battery-save
        // rows are drawn once more, with the path already empty.
        if (ui_button_fit("Remove cartridge", ImVec2(row_w, 28))) accessory_slot_clear(m, port);
        gap(8);
        ImGui::TextColored(ui_colour(t, colour_text_dim), "Battery save");
        const char* save = m->settings.fdock_save_path[port];
        char shown[160];
        ui_fit_text_ellipsis(save[0] ? path_base_name(save) : "Default (runtime chooses)", row_w,
                             shown, sizeof shown);
        ImGui::TextUnformatted(shown);
        const float bw = (row_w - gap_x) / 2;
        if (ui_button_fit("Browse save...", ImVec2(bw, 26))) {
            static const char* const patterns[] = {"*.sav", "*.srm"};
            pick_file_for(m, "Select battery save", patterns, 2, "Battery save (.sav)",
                          PickerReturn{save_picked, nullptr, port, 0}, true);
        }
        ImGui::SameLine(0, gap_x);
        // The empty path means the runtime chooses; going through the setter also clears an
        // earlier refusal and queries the host again.
        if (ui_button_fit("Use default", ImVec2(bw, 26))) accessory_set_save_path(m, port, "");
    }
    if (m->fdock_status[port][0]) {
        gap(6);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + row_w);
        // The message is passed through "%s" because it may hold characters of a path, and a
        // percent sign there would be taken as a format.
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", m->fdock_status[port]);
        ImGui::PopTextWrapPos();
    }
    gap(10);
    ImGui::Separator();
    gap(4);
    if (ui_button_fit("Done", ImVec2(row_w, 30))) {
        fdock_open = -1;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}
