// family_extras.cpp — the dormant services' record for the core (launcher_family.h):
// firmware, disc identity, the setup jobs and wizard, the accessories, the light gun, the
// patched ROM writer and netplay, with the panel bodies that the core's panel table draws
// and the lobby page's footer.
#include "accessories.h"
#include "imgui_compat.h"
#include "launcher_extras.h"
#include "launcher_families.h"
#include "launcher_family.h"
#include "launcher_pages.h"
#include "launcher_pickers.h"   // PickerKind
#include "netplay.h"
#include "ports_pads.h"

#include <imgui.h>

namespace {

// The lobby page's footer: its four actions, or one "Actions" menu when the row is narrow.
void netplay_footer(void*, LauncherModel* m, float control_y, float left_x) {
    // Both layouts show this tip on Refresh, so the wording is kept in one place.
    const char* refresh_tip = "Reload server lobbies and rescan LAN/Direct IP";
    // Window-local, the same space SetCursorPos uses, so it can serve directly as the right edge
    // for Join Direct.
    const float right = ImGui::GetWindowContentRegionMax().x;
    // The wide row needs 190 + 10 + 170 + 10 + 120 = 500 on the left and 190 for Join Direct, 690
    // in all. From 708 on, a row that starts at left_x keeps at least 18 between the two groups; a
    // changed button width changes this limit too.
    if (ImGui::GetContentRegionAvail().x < 708) {
        ImGui::SetCursorPos(ImVec2(left_x, control_y));
        if (ImGui::Button("Actions##np_footer", ImVec2(160, 46)))
            ImGui::OpenPopup("##netplay_footer_menu");
        // The name must match the one given to OpenPopup, at the same ID level. EndPopup belongs
        // inside this branch because ImGui allows it only when BeginPopup returned true.
        if (ImGui::BeginPopup("##netplay_footer_menu")) {
            // ImGui wants EndChild whatever BeginChild returns, so the result is not tested. The
            // fixed height keeps the menu small and lets the entries scroll.
            ImGui::BeginChild("##np_footer_scroll", ImVec2(220, 168), false,
                              ImGuiWindowFlags_AlwaysVerticalScrollbar);
            if (ImGui::Selectable("Host Lobby")) netplay_open_host_lobby(m);
            if (ImGui::Selectable("Network Settings")) netplay_open_network_settings(m);
            if (ImGui::Selectable("Refresh")) netplay_refresh(m);
            // IsItemHovered asks about the last item submitted, so this has to stay directly after
            // Refresh.
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", refresh_tip);
            // Unlike the other three actions, this one calls nothing here and only leaves a
            // request in the model.
            if (ImGui::Selectable("Join Direct")) m->np_want_direct = 1;
            ImGui::EndChild();
            ImGui::EndPopup();
        }
        return;
    }
    ImGui::SetCursorPos(ImVec2(left_x, control_y));
    if (ImGui::Button("Host Lobby", ImVec2(190, 46))) netplay_open_host_lobby(m);
    ImGui::SameLine(0, 10);
    if (ImGui::Button("Network Settings", ImVec2(170, 46))) netplay_open_network_settings(m);
    ImGui::SameLine(0, 10);
    if (ImGui::Button("Refresh", ImVec2(120, 46))) netplay_refresh(m);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", refresh_tip);
    // Placed from the right edge instead of with SameLine: the offset equals the button's width,
    // so the two 190s must change together.
    ImGui::SetCursorPos(ImVec2(right - 190, control_y));
    if (ImGui::Button("Join Direct", ImVec2(190, 46))) m->np_want_direct = 1;
}

// Netplay has its own start hook because its setup also needs the game description, which this one
// is not given.
void model_start(void*, LauncherModel* m) {
    accessories_init(m);
    bios_start(m);
    setup_init(m);
}

void netplay_start(void*, LauncherModel* m, const LauncherGameDesc* desc) {
    netplay_model_init(m, desc);
}

void rom_changed(void*, LauncherModel* m) {
    disc_identify(m);
}

void settings_handed_back(void*, const LauncherModel* m) {
    memcard_settings_handed_back(m);
}

// A pick of any other kind is dropped silently, so a new kind needs a branch here.
void browser_pick(void*, LauncherModel* m, PickerKind kind, const char* path) {
    if (kind == picker_kind_firmware)
        bios_select_file(m, path);
    else if (kind == picker_kind_toolchain)
        model_set_toolchain_zip(m, path);
}

void msu1_patch(void*, LauncherModel* m) {
    model_msu1_patch(m);
}

void checklist(void*, LauncherModel* m, const LauncherTheme* t, float width) {
    disc_checklist(m, t, width);
}

bool play_needs_rebuild(void*, const LauncherModel* m) {
    return bios_needs_rebuild(m);
}

// A retail firmware that this build lacks offers the rebuild instead of playing.
bool play_pressed(void*, LauncherModel* m) {
    // Asks the same question as play_needs_rebuild, but at the press itself; true is returned only
    // after the rebuild modal was requested.
    if (!bios_needs_rebuild(m)) return false;
    bios_modal_open(m);
    return true;
}

void setup_open(void*, LauncherModel* m) {
    setup_wizard_open(m);
}

// Only the two FMV kinds start a job; any other kind does nothing.
void fmv_job_start(void*, LauncherModel* m, SetupJobKind kind) {
    if (kind == setup_job_fmv_optimize)
        job_start_fmv_optimize(m);
    else if (kind == setup_job_fmv_timing)
        job_start_fmv_timing(m);
}

void fmv_optimize_cancel(void*, LauncherModel* m) {
    job_clear_optimize_request(m);
}

void memcards(void*, LauncherModel* m, const LauncherTheme* t, bool fill) {
    memcard_cards(m, t, fill);
}

void fdock(void*, LauncherModel* m, const LauncherTheme* t) {
    fdock_cards(m, t);
}

bool input_visible(void*, const LauncherModel* m) {
    return ports_input_visible(m);
}

void input_body(void*, LauncherModel* m, const LauncherTheme* t) {
    panel_input(m, t);
}

void system_body(void*, LauncherModel* m, const LauncherTheme* t) {
    panel_system(m, t);
}

void solar_body(void*, LauncherModel* m, const LauncherTheme* t) {
    panel_solar(m, t);
}

void accessory_card(void*, LauncherModel* m, const LauncherTheme* t, int port) {
    fdock_slot_card(m, t, port);
}

void light_gun(void*, LauncherModel* m, const LauncherTheme* t) {
    kvs_flicker_panel(m, t);
}

void netplay_page(void*, LauncherModel* m, const LauncherTheme* t) {
    page_netplay_lobbies(m, t);
}

void netplay_open(void*, LauncherModel* m) {
    netplay_connect(m);
}

void setup_popups(void*, LauncherModel* m, const LauncherTheme* t) {
    setup_wizard(m, t);
    popup_switch_bios(m, t);
    popup_bios_not_ready(m, t);
}

void netplay_popups_draw(void*, LauncherModel* m, const LauncherTheme* t) {
    netplay_popups(m, t);
}

void accessory_popups(void*, LauncherModel* m, const LauncherTheme* t) {
    // With no accessory slots the port modal is not even called, whereas setup_popups calls its
    // three popups without a test.
    if (m->accessory_slots > 0) fdock_port_modal(m, t);
}

// Designated initialisers must follow the order in which LauncherExtras declares its members. The
// context is null because no handler here reads its first argument; each one only adapts the
// hook's signature to the service's function.
const LauncherExtras extras = {
    .context = nullptr,
    .model_start = model_start,
    .netplay_start = netplay_start,
    .rom_changed = rom_changed,
    .settings_handed_back = settings_handed_back,
    .browser_pick = browser_pick,
    .msu1_patch = msu1_patch,
    .disc_checklist = checklist,
    .play_needs_rebuild = play_needs_rebuild,
    .play_pressed = play_pressed,
    .setup_open = setup_open,
    .fmv_job_start = fmv_job_start,
    .fmv_optimize_cancel = fmv_optimize_cancel,
    .memcard_cards = memcards,
    .fdock_cards = fdock,
    .input_visible = input_visible,
    .input_panel = input_body,
    .system_panel = system_body,
    .solar_panel = solar_body,
    .accessory_card = accessory_card,
    .light_gun_panel = light_gun,
    .netplay_page = netplay_page,
    .netplay_footer = netplay_footer,
    .netplay_open = netplay_open,
    .setup_popups = setup_popups,
    .netplay_popups = netplay_popups_draw,
    .accessory_popups = accessory_popups,
};

}   // namespace

void launcher_extras_register_all() {
    // Hands over the address of a table with static storage, so the pointer stays valid while the
    // program runs. launcher_families_register calls this after registering the family records.
    launcher_extras_register(&extras);
}
