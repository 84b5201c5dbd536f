// The launcher frame: backdrop, header with the page buttons, the page body built from
// the profile's panel lists, the footer with PLAY and the core's modal popups.
#include "imgui_compat.h"
#include "launcher_family.h"
#include "launcher_internal.h"
#include "launcher_mods.h"
#include "launcher_mods_page.h"
#include "launcher_pages.h"
#include "launcher_pickers.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

namespace {

// Draws one launcher frame with Dear ImGui: launcher_draw_frame paints the backdrop, opens a
// window over the whole viewport and places header, page body and footer in it, then runs the
// popups. m->page selects the body, and panel_find supplies the panels that the profile lists and
// whose visibility test passes. Console-specific parts are callbacks in the launcher_extras
// record, each tested for null before its call. Popups follow request flags in the model, so
// buttons change flags and the popup functions react to them. game_side_column and save_fill carry
// layout choices from page_dashboard to the draw wrappers.
constexpr float footer_height = 92;

// alpha_scale multiplies the colour's own alpha, so 0 gives a fully clear version of the same
// colour. GetColorU32 also applies the current style's alpha.
ImU32 u32(const ThemeColour& c, float alpha_scale = 1.0f) {
    return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a * alpha_scale));
}

// Set while the game panel stands alone in a full-height left column.
bool game_side_column;
// Set while the save panel fills the height left below the player cards.
bool save_fill;

// The clear background is pushed only around BeginChild, which takes the colour at that moment;
// children opened inside keep the theme's background. The caller ends it with ImGui::EndChild.
void begin_plain_child(const char* id, ImVec2 size, ImGuiWindowFlags flags = 0) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::BeginChild(id, size, false, flags);
    ImGui::PopStyleColor();
}

// ---- Visibility tests and draw wrappers --------------------------------------------------

bool save_visible(const LauncherModel* m) {
    // A model without a profile counts as having no saves. Memory cards show without further
    // condition, while a battery save needs a file path as well.
    const ProfileSaveKind kind = m->profile ? m->profile->save_kind : save_kind_none;
    return kind == save_kind_memory_cards || (kind == save_kind_battery_file && m->save_file_path);
}

void draw_game(LauncherModel* m, const LauncherTheme* t) {
    panel_game(m, t, game_side_column);
}

void draw_player_cards(LauncherModel* m, const LauncherTheme* t) {
    // Only the drawing stops here. The panel table has no visibility test for this panel, so the
    // dashboard still finds it and keeps its column.
    if (m->controller_panel_hidden) return;
    const int n = model_player_slots(m);
    const float g = t->metrics[metric_label_gap];
    float w = 0;
    const int columns = card_columns(ImGui::GetContentRegionAvail().x, g, 300, n, &w);
    for (int i = 0; i < n; ++i) {
        if (i % columns != 0) ImGui::SameLine(0, g);
        player_card(m, t, i, w);
        // ImGui puts its item spacing both before and after the spacer, so two spacings are taken
        // off to leave a row gap of g. With g 20 and a spacing of 8 the spacer is 4 high: 8 + 4 +
        // 8 = 20. The last row gets none.
        if (i % columns == columns - 1 && i + 1 < n)
            ImGui::Dummy(ImVec2(0, g - 2 * ImGui::GetStyle().ItemSpacing.y));
    }
}

void draw_save(LauncherModel* m, const LauncherTheme* t) {
    // Memory cards are drawn entirely by the extras callback, which also learns whether to fill
    // the remaining height. The return stands outside the callback test, so a missing callback
    // draws nothing rather than the battery-file panel.
    if (m->profile && m->profile->save_kind == save_kind_memory_cards) {
        const LauncherExtras* x = launcher_extras();
        if (x->memcard_cards) x->memcard_cards(x->context, m, t, save_fill);
        return;
    }
    ui_begin_auto_child("save", 0, true);
    ui_section_header(t, "SAVES");
    panel_saves(m, t);
    ui_end_auto_child();
}

bool has_accessory_slots(const LauncherModel* m) {
    return m->accessory_slots > 0;
}
void draw_fdock(LauncherModel* m, const LauncherTheme* t) {
    const LauncherExtras* x = launcher_extras();
    if (x->fdock_cards) x->fdock_cards(x->context, m, t);
}

// A settings panel's bordered child: its height follows the content when the panel holds
// more than this console's few rows, else it is 240 with no scroll bar and no mouse wheel.
void settings_child(const char* id, bool rich, LauncherModel* m, const LauncherTheme* t,
                    void (*body)(LauncherModel*, const LauncherTheme*)) {
    // The test has to be true for any panel that can outgrow 240 pixels: the fixed child below has
    // neither scroll bar nor wheel, so rows past its edge could not be reached.
    if (rich) {
        ui_begin_auto_child(id, 0, true);
        body(m, t);
        ui_end_auto_child();
        return;
    }
    ImGui::BeginChild(id, ImVec2(0, 240), true,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    body(m, t);
    ImGui::EndChild();
}
void draw_video(LauncherModel* m, const LauncherTheme* t) {
    settings_child("disp", display_panel_is_rich(m), m, t, panel_display);
}
void draw_audio(LauncherModel* m, const LauncherTheme* t) {
    settings_child("audio", audio_panel_is_rich(m), m, t, panel_audio);
}

bool input_visible(const LauncherModel* m) {
    const LauncherExtras* x = launcher_extras();
    // Without a callback the answer is no, and panel_find then treats the panel as absent.
    return x->input_visible && x->input_visible(x->context, m);
}
void draw_input(LauncherModel* m, const LauncherTheme* t) {
    const LauncherExtras* x = launcher_extras();
    if (x->input_panel) x->input_panel(x->context, m, t);
}

bool uses_bios(const LauncherModel* m) {
    return m->hooks.uses_bios != 0;
}
void draw_system(LauncherModel* m, const LauncherTheme* t) {
    const LauncherExtras* x = launcher_extras();
    ui_begin_auto_child("system", 0, true);
    if (x->system_panel) x->system_panel(x->context, m, t);
    ui_end_auto_child();
}

bool solar_offered(const LauncherModel* m) {
    return m->solar_offered != 0;
}
void draw_solar(LauncherModel* m, const LauncherTheme* t) {
    const LauncherExtras* x = launcher_extras();
    ui_begin_auto_child("solar", 0, true);
    if (x->solar_panel) x->solar_panel(x->context, m, t);
    ui_end_auto_child();
}

void draw_hotkeys(LauncherModel* m, const LauncherTheme* t) {
    ui_begin_auto_child("hotkeys", 0, true);
    panel_hotkeys(m, t);
    ui_end_auto_child();
}
// ---- Pages -------------------------------------------------------------------------------

void page_dashboard(LauncherModel* m, const LauncherTheme* t, int window_w) {
    // There are four arrangements: one stacked column below 820 pixels, two columns with the save
    // panel at the right, two full-height columns when neither save nor fdock is present, and two
    // content-high columns above fdock. Without a profile the list is null and every lookup gives
    // null, so each draw call is guarded.
    const char* const* list = m->profile ? m->profile->dashboard_panels : nullptr;
    const PanelDef* game = panel_find(list, "game", m);
    const PanelDef* ctrl = panel_find(list, "controller", m);
    const PanelDef* save = panel_find(list, "save", m);
    const PanelDef* fdock = panel_find(list, "fdock", m);
    const float g = t->metrics[metric_label_gap];
    game_side_column = false;
    if (window_w < 820) {
        bool first = true;
        // Absent panels are skipped before the separator is considered, so a line appears only
        // between two panels that are both drawn.
        for (const PanelDef* p : {game, ctrl, save, fdock}) {
            if (!p) continue;
            if (!first) ImGui::Separator();
            first = false;
            p->draw(m, t);
        }
        return;
    }
    if (save) {
        ui_begin_auto_child("dash_l", 400, false);
        if (game) game->draw(m, t);
        ui_end_auto_child();
        ImGui::SameLine(0, g);
        // One or two players' cards are short enough for the column to grow with its content, and
        // the save panel simply follows them.
        if (model_player_slots(m) < 3) {
            ui_begin_auto_child("dash_r", 0, false);
            if (ctrl) ctrl->draw(m, t);
            ImGui::Dummy(ImVec2(0, g - ImGui::GetStyle().ItemSpacing.y));
            save->draw(m, t);
            ui_end_auto_child();
        } else {
            // Three or more players: the cards scroll in their own child above the save
            // panel, which takes the rest of the column.
            float h = ImGui::GetContentRegionAvail().y;
            // The floor keeps the column usable when the page has scrolled or the window is very
            // low; the page body then scrolls instead.
            if (h < 80) h = 80;
            begin_plain_child("dash_r", ImVec2(0, h), ImGuiWindowFlags_NoScrollbar);
            // 300 pixels stay reserved for the save panel and g for the gap. With 700 available
            // and g 12 the cards get 388; below 412 available the floor of 100 applies and the
            // contents exceed the column.
            float cards = ImGui::GetContentRegionAvail().y - 300 - g;
            if (cards < 100) cards = 100;
            begin_plain_child("dash_ctrl", ImVec2(0, cards));
            if (ctrl) ctrl->draw(m, t);
            ImGui::EndChild();
            ImGui::Dummy(ImVec2(0, g - ImGui::GetStyle().ItemSpacing.y));
            // draw_save has no parameter for this, so the flag is raised just around the call.
            // Left set, it would make the save panel fill in the other layouts too.
            save_fill = true;
            save->draw(m, t);
            save_fill = false;
            ImGui::EndChild();
        }
        // Drawn after both columns have ended, so it takes the full width below them.
        if (fdock) {
            ImGui::Dummy(ImVec2(0, g - ImGui::GetStyle().ItemSpacing.y));
            fdock->draw(m, t);
        }
        return;
    }
    if (!fdock) {
        // draw_game hands this to panel_game. It is lowered again right after the draw, since the
        // other arrangements do not give the game panel a full-height column.
        game_side_column = true;
        begin_plain_child("dash_l", ImVec2(400, 0));
        if (game) game->draw(m, t);
        ImGui::EndChild();
        game_side_column = false;
        ImGui::SameLine(0, g);
        begin_plain_child("dash_r", ImVec2(0, 0));
        if (ctrl) ctrl->draw(m, t);
        ImGui::EndChild();
        return;
    }
    // The columns take their content's height here, unlike the full-height pair above, because
    // fdock has to stand directly below them.
    ui_begin_auto_child("dash_l", 400, false);
    if (game) game->draw(m, t);
    ui_end_auto_child();
    ImGui::SameLine(0, g);
    ui_begin_auto_child("dash_r", 0, false);
    if (ctrl) ctrl->draw(m, t);
    ui_end_auto_child();
    ImGui::Dummy(ImVec2(0, g - ImGui::GetStyle().ItemSpacing.y));
    fdock->draw(m, t);
}

// Video stands at the left; audio and the other listed column 1 panels are stacked at the right,
// in the order of the profile's list. Hotkeys come last, below the longer of the two columns.
void page_settings(LauncherModel* m, const LauncherTheme* t) {
    const char* const* list = m->profile ? m->profile->settings_panels : nullptr;
    const float g = t->metrics[metric_label_gap];
    // Two equal columns share what the gap leaves: 1000 available with g 12 gives 494 each.
    const float w = (ImGui::GetContentRegionAvail().x - g) / 2;
    const PanelDef* video = panel_find(list, "video", m);
    const PanelDef* audio = panel_find(list, "audio", m);
    const float top = ImGui::GetCursorPosY();
    float left_bottom = top, right_bottom = top;
    // The two columns' children hold the panels' own bordered children ("disp", "audio").
    if (video) {
        ImGui::SetCursorPosY(top);
        // The group turns the whole column into one item, so SameLine can place the right column
        // beside it and GetItemRectMax gives its bottom edge.
        ImGui::BeginGroup();
        ui_begin_auto_child("set_l", w, false);
        video->draw(m, t);
        ui_end_auto_child();
        ImGui::EndGroup();
        // Item rectangles are in screen coordinates, while SetCursorPosY counts from the window's
        // top including scrolled content. An item ending at 640 in a window at 100, scrolled by
        // 50, ends at 640 - 100 + 50 = 590.
        left_bottom = ImGui::GetItemRectMax().y - ImGui::GetWindowPos().y + ImGui::GetScrollY();
        ImGui::SameLine(0, g);
    }
    // Without a video panel no SameLine was issued, so this group starts at the left edge, though
    // its children keep the half width.
    ImGui::BeginGroup();
    if (audio) {
        ui_begin_auto_child("set_r", w, false);
        audio->draw(m, t);
        ui_end_auto_child();
    }
    // The other right-column panels (column 1) stand below the audio panel.
    for (int i = 0; list && list[i]; ++i) {
        const char* id = list[i];
        // These three have places of their own. Audio is itself a column 1 panel and would be
        // drawn a second time without this test.
        if (!std::strcmp(id, "video") || !std::strcmp(id, "audio") || !std::strcmp(id, "hotkeys"))
            continue;
        const PanelDef* p = panel_find(list, id, m);
        if (!p || p->column != 1) continue;
        // Below audio each panel gets its own child, named after its id because ImGui tells
        // children apart by name: "input" becomes "set_r_input". Without audio the panels are
        // drawn straight into the group.
        if (audio) {
            ImGui::Dummy(ImVec2(0, g - ImGui::GetStyle().ItemSpacing.y));
            char child[64];
            std::snprintf(child, sizeof child, "set_r_%s", id);
            ui_begin_auto_child(child, w, false);
            p->draw(m, t);
            ui_end_auto_child();
        } else {
            p->draw(m, t);
        }
    }
    ImGui::EndGroup();
    right_bottom = ImGui::GetItemRectMax().y - ImGui::GetWindowPos().y + ImGui::GetScrollY();
    // The cursor is set explicitly because after the right group it would stand below that column
    // only, and a longer video panel would be overlapped.
    ImGui::SetCursorPosY((left_bottom > right_bottom ? left_bottom : right_bottom) + g);
    if (const PanelDef* hk = panel_find(list, "hotkeys", m)) hk->draw(m, t);
}

// Assist tools: the host's switch, its text and, with settings-block bindings, the assist
// actions' bindings.
void page_assist_tools(LauncherModel* m, const LauncherTheme* t) {
    ui_begin_auto_child("assist_tools_page", 0, true);
    ui_section_header(t, "ASSIST TOOLS / CHEATS");
    // Checkbox needs a bool to write to, so the setting goes through a local copy and is stored
    // back only in a frame where the box was changed.
    bool on = m->settings.assist_enabled != 0;
    if (ImGui::Checkbox("Enable Assist Tools / Cheats", &on)) m->settings.assist_enabled = on;
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    ui_host_text_wrapped(t, colour_text_dim, m->assist_text,
                         "This optional host mode enables game-specific convenience features. "
                         "The game window should disclose when it is active.");
    if (m->settings_bindings) {
        ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
        assist_controls_table(m, t, "assist_binds", 0, true);
    }
    ui_end_auto_child();
}

void page_credits(LauncherModel* m, const LauncherTheme* t) {
    ui_begin_auto_child("credits_page", 0, true);
    ui_section_header(t, "CREDITS");
    ui_host_text_wrapped(t, colour_text, m->credits_text,
                         "Credits have not been supplied for this title.");
    ui_end_auto_child();
}

}   // namespace

// ---- Footer ------------------------------------------------------------------------------

void press_play(LauncherModel* m) {
    // A retail firmware that this build lacks offers the rebuild instead of playing.
    const LauncherExtras* x = launcher_extras();
    // A callback that returns true has dealt with the press, so neither the mod settings are saved
    // nor the game started.
    if (x->play_pressed && x->play_pressed(x->context, m)) return;
    const ModProvider* mp = m->mod_provider;
    // Cleared before the save, so the note of an earlier failure does not outlive a save that
    // succeeds.
    m->mods_status[0] = '\0';
    // A missing provider, or one without a save function, counts as success and goes on to play.
    if (mp && mp->save && !mp->save(mp->context, m->rom_path)) {
        const char* e = mp->last_error ? mp->last_error(mp->context) : nullptr;
        // The launcher stays with the provider's error on screen: had the game started, the
        // window would have closed over the error and the user would not know the change
        // was not kept. A file that can never be written must not keep the user from
        // playing either: PLAY pressed again, after the error was shown, tries the save once
        // more and then starts the game with the mod settings in memory.
        const bool again = m->mods_save_failed != 0;
        // On the first failure the flag is still 0: the hint is added and the function returns. On
        // the next press it is 1: the hint is left out and play goes ahead. A successful save in
        // between sets the flag back to 0, so a later failure stops once again.
        std::snprintf(m->mods_status, sizeof m->mods_status, "%s%s",
                      e && e[0] ? e : "Unable to save the mod settings",
                      again ? "" : ". PLAY again plays without saving them.");
        m->mods_save_failed = 1;
        if (!again) return;
    } else {
        m->mods_save_failed = 0;
    }
    m->result = loop_play;
}

bool play_enabled(const LauncherModel* m) {
    // The second way in keeps PLAY active for a model that cannot play yet but can be rebuilt;
    // press_play then passes the press to play_pressed first.
    if (model_can_play(m)) return true;
    const LauncherExtras* x = launcher_extras();
    return x->play_needs_rebuild && x->play_needs_rebuild(x->context, m);
}

void play_disabled_click(LauncherModel* m) {
    const LauncherExtras* x = launcher_extras();
    // Clicking the greyed PLAY opens the setup where the extras offer one, and otherwise does
    // nothing.
    if (x->setup_open) x->setup_open(x->context, m);
}

void play_tooltip(const LauncherModel* m, char* out, std::size_t size) {
    // The messages name the host's medium, with "ROM" when the label is null or empty.
    const char* media = m->media_label && m->media_label[0] ? m->media_label : "ROM";
    const bool disc = m->profile && m->profile->media_kind == media_kind_disc;
    const DiscVerdict verdict = m->disc_identity.verdict;
    // The first test that holds supplies the text, so a missing BIOS is named before a missing
    // game file, and that before a failed check. A size text of "--" counts as no file even when
    // has_rom is set. The disc test also covers a list of SHA-1 sums of which none was accepted.
    // The last branch catches whatever else disabled PLAY.
    if (m->hooks.uses_bios && !m->bios_ok)
        std::snprintf(out, size, "Select a valid BIOS first, or use %s where this build allows it",
                      bios_free_name);
    else if (!m->has_rom || std::strcmp(m->rom_size_text, "--") == 0)
        std::snprintf(out, size, "Select a valid %s first", media);
    else if (m->identity_missing_text)
        std::snprintf(out, size, "%s", m->identity_missing_text);
    else if (disc && (verdict == disc_verdict_not_recognised || verdict == disc_verdict_failed ||
                      (m->sha1_count && !m->sha1_ok)))
        std::snprintf(out, size, "Select a verified %s first", media);
    else if (m->job_busy)
        std::snprintf(out, size, "Wait for the current setup job to finish");
    else
        std::snprintf(out, size, "Select a valid %s first", media);
}

namespace {

void frame_footer(LauncherModel* m, const LauncherTheme* t, float h) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const ImU32 left = u32(t->colours[colour_border], 0.20f),
                right = u32(t->colours[colour_link], 0.70f);
    // The colours go clockwise from the upper left corner, so left, right, right, left makes a
    // purely horizontal fade.
    dl->AddRectFilledMultiColor(top, ImVec2(top.x + width, top.y + 1.5f), left, right, right, left);
    const float footer_top = ImGui::GetCursorPosY();
    // Centres the 46 pixel buttons below the 1.5 pixel rule. With h 92 they start 1.5 + (92 - 1.5
    // - 46) / 2 = 23.75 below the footer's top.
    const float control_y = footer_top + 1.5f + (h - 1.5f - 46) / 2;
    const float left_x = ImGui::GetCursorPosX();
    // Where the footer's left control ends (window coordinates, as the cursor's).
    float left_end = left_x;
    if (m->page == launcher_page_dashboard) {
        // The checkbox is one frame high, so half its difference from 46 is added to centre it on
        // the buttons' line.
        ImGui::SetCursorPos(ImVec2(left_x, control_y + (46 - ImGui::GetFrameHeight()) / 2));
        // The box works on a copy that is thrown away; a click only calls the model, and the next
        // frame shows whatever the model then holds. A change that awaits confirmation therefore
        // does not appear as already made.
        bool skip = m->settings.skip_launcher != 0;
        if (ImGui::Checkbox("Skip launcher on boot", &skip)) model_skip_launcher_toggle(m);
        left_end = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x;
    } else if (m->page == launcher_page_settings && model_has_defaults(m)) {
        // 6 is half of 46 - 34, which centres the lower button beside PLAY.
        ImGui::SetCursorPos(ImVec2(left_x, control_y + 6));
        if (ImGui::Button("Restore Defaults", ImVec2(150, 34))) model_restore_confirm_open(m);
        left_end = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x;
    }
    const LauncherExtras* x = launcher_extras();
    // The callback takes over the rest of the footer. Nothing below runs then: no PLAY button, no
    // mod-settings note and no focus key.
    if (m->page == launcher_page_netplay && m->netplay_available && x->netplay_footer) {
        x->netplay_footer(x->context, m, control_y, left_x);
        return;
    }
    const float play_x = ImGui::GetWindowContentRegionMax().x - 210;
    const bool netplay_button = m->page == launcher_page_dashboard && m->netplay_available;
    // The note of a mod-settings save that failed (the launcher stays until PLAY again), in
    // a room of its own between the left control and the buttons, right-aligned there and
    // wrapped to it; a note taller than the footer is cut at its edges. Drawn at its width
    // left of PLAY, it lay under NETPLAY and, long, ran over the left control and off the
    // window.
    if (m->mods_status[0]) {
        const float left = left_end > left_x ? left_end + 16 : left_x;
        // The note ends 12 pixels before the leftmost button. With play_x at 1000 that is 1000 -
        // 12 - 170 - 12 = 806 when NETPLAY is shown, and 988 when it is not.
        const float right = (netplay_button ? play_x - 12 - 170 : play_x) - 12;
        // The floor keeps the width positive, because CalcTextSize takes a width of zero or less
        // to mean no wrapping and would measure a single line.
        const float room = right - left > 40 ? right - left : 40;
        const ImVec2 size = ImGui::CalcTextSize(m->mods_status, nullptr, false, room);
        float y = control_y + (46 - size.y) / 2;
        // A note too tall to be centred starts just under the rule, so its first lines stay
        // readable and the cut falls at the bottom.
        if (y < footer_top + 3) y = footer_top + 3;
        // Clip rectangles are in screen coordinates, while the positions worked out above count
        // from the window, so its origin is added.
        const ImVec2 origin = ImGui::GetWindowPos();
        ImGui::PushClipRect(ImVec2(origin.x + left, origin.y + footer_top + 1.5f),
                            ImVec2(origin.x + right, origin.y + footer_top + h), true);
        // Text narrower than the room is moved to the right edge; text that fills it starts at the
        // left and wraps at the position pushed next.
        ImGui::SetCursorPos(ImVec2(size.x < room ? right - size.x : left, y));
        ImGui::PushTextWrapPos(right);
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", m->mods_status);
        ImGui::PopTextWrapPos();
        ImGui::PopClipRect();
    }
    if (netplay_button) {
        ImGui::SetCursorPos(ImVec2(play_x - 12 - 170, control_y));
        if (ImGui::Button("NETPLAY", ImVec2(170, 46))) {
            // The callback runs before the page changes, so it still finds the model on the
            // dashboard.
            if (x->netplay_open) x->netplay_open(x->context, m);
            model_select_page(m, launcher_page_netplay);
        }
    }
    ImGui::SetCursorPos(ImVec2(play_x, control_y));
    // Backspace, the gamepad's Start or its right face button: keyboard focus to PLAY.
    // Not Backspace while a text field has the keyboard: there it deletes a character,
    // and moving the focus would end the edit after its first deletion.
    const bool backspace = ui_key_pressed(ui_key_backspace) && !ImGui::GetIO().WantTextInput;
    // SetKeyboardFocusHere acts on the next item submitted, so no other widget may come between
    // this call and the PLAY button.
    if (backspace || ui_key_pressed(ui_key_gamepad_start) ||
        ui_key_pressed(ui_key_gamepad_face_right))
        ImGui::SetKeyboardFocusHere();
    const bool can_play = play_enabled(m);
    if (ui_card_button("##play", "PLAY", ImVec2(210, 46), can_play, t)) press_play(m);
    // Applies to the item just drawn, so it too has to stay next to the button.
    ImGui::SetItemDefaultFocus();
    if (!can_play) {
        char tip[256];
        play_tooltip(m, tip, sizeof tip);
        // ImGui reports a disabled item as not hovered unless this flag is given, and the tooltip
        // is needed precisely while PLAY is disabled.
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
            ui_item_tooltip_delayed(tip);
            // A disabled button reports no press, so the click is read from the mouse itself while
            // the pointer is over the item.
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) play_disabled_click(m);
        }
    }
}

// ---- Popups ------------------------------------------------------------------------------

void open_once(bool wanted, const char* name) {
    // The popup is opened only when it is not open yet, so the request flag may stay set for as
    // long as the popup is shown.
    if (wanted && !ImGui::IsPopupOpen(name)) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        // The position applies to the next window begun, so the caller has to begin the popup
        // right after this. The pivot of one half puts its centre at the viewport's centre, and
        // only on appearing, so the user can move it afterwards.
        ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                                ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        ImGui::OpenPopup(name);
    }
}

void browser_popup(LauncherModel* m, const LauncherTheme* t) {
    const PickerRequest& r = picker_request;
    // A caller's own pick (kind 3) is titled with its request's title.
    const std::string own = std::string(r.title, strnlen(r.title, sizeof r.title)) + "##builtin";
    const char* name = r.kind == picker_kind_firmware    ? "Select BIOS file##builtin"
                       : r.kind == picker_kind_toolchain ? "Select toolchain zip##builtin"
                       : r.kind == picker_kind_caller    ? own.c_str()
                                                         : "Select game file##builtin";
    // An embedded request gets no popup of its own from here.
    const bool wanted = r.open && !r.embedded;
    if (wanted && !ImGui::IsPopupOpen(name)) ImGui::OpenPopup(name);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // Set in every frame, so the popup stays centred while its height changes with the content and
    // while the launcher window is resized.
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // The width is fixed, and a height of 0 lets ImGui fit it to the content.
    ImGui::SetNextWindowSize(ImVec2(720, 0));
    if (ImGui::BeginPopupModal(name, nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove)) {
        browser_draw_modal(m, t, true);
        ImGui::EndPopup();
    }
}

// A confirmation: the text wrapped at 460 px (narrower in a small window), Cancel and the
// action's button. Escape cancels as Cancel does. Returns 1 for the action, -1 for a cancel,
// 0 while the popup stays (or is not open).
int confirm_popup(bool wanted, const char* name, const char* text, const char* action,
                  float action_w) {
    open_once(wanted, name);
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return 0;
    // 80 pixels are kept free beside the text. A viewport 1280 wide gives 1200 and so the full
    // 460, one of 400 gives 320, and one of 240 gives 160, which is raised to 200.
    const float room = ImGui::GetMainViewport()->Size.x - 80;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + (room < 460 ? (room > 200 ? room : 200) : 460));
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::Separator();
    int answer = 0;
    // Escape counts only while this popup or a child of it has the focus, so a press meant for
    // another window does not answer the question.
    const bool escape = ui_key_pressed(ui_key_escape) &&
                        ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    if (ImGui::Button("Cancel", ImVec2(120, 0)) || escape) answer = -1;
    ImGui::SameLine();
    // Tested after Cancel, so the action would win if both came true in the same frame.
    if (ImGui::Button(action, ImVec2(action_w, 0))) answer = 1;
    // This closes only the popup. The caller must also clear its own flag on any answer, or
    // open_once would open the popup again in the next frame.
    if (answer) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return answer;
}

void skip_confirm_popup(LauncherModel* m) {
    const int answer = confirm_popup(m->skip_confirm_open, "Skip the launcher on boot?",
                                     frame_skip_launcher_text, "Skip on Boot", 140);
    // Both answers go to the model. A result of 0 means the question is still open or was not
    // asked, and nothing changes.
    if (answer < 0) model_skip_confirm_close(m);
    if (answer > 0) model_skip_confirm_accept(m);
}

void extras_fmv_job_start(LauncherModel* m, SetupJobKind kind) {
    const LauncherExtras* x = launcher_extras();
    if (x->fmv_job_start) x->fmv_job_start(x->context, m, kind);
}

// The two FMV job confirmations; each closes itself once its request is clear.
void fmv_optimize_popup(LauncherModel* m, const LauncherTheme* t) {
    // The title is also the popup's ImGui id, so opening and beginning use this one string.
    const char* name = "Optimize FMV Playback?";
    open_once(m->fmv_optimize_request, name);
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460);
    ImGui::TextUnformatted(
        "This rebuilds an instrumented build of the game, then runs the intro FMV in a "
        "training mode with its video window open (do not close or touch it), then rebuilds "
        "the game with the profiles it gathered. The generated game sources are reused and the "
        "setup wizard does not run.");
    ImGui::TextColored(ui_colour(t, colour_warning),
                       "Expect several minutes. Keep this launcher open until training "
                       "finishes, then the optimized binary relaunches.");
    ImGui::TextColored(ui_colour(t, colour_text_dim),
                       "Each peer may run this independently for rollback netplay. Digests "
                       "must still match.");
    ImGui::PopTextWrapPos();
    if (ImGui::Button("Start training", ImVec2(160, 32)))
        extras_fmv_job_start(m, setup_job_fmv_optimize);
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(100, 32))) {
        const LauncherExtras* x = launcher_extras();
        if (x->fmv_optimize_cancel) x->fmv_optimize_cancel(x->context, m);
    }
    // The buttons do not close the popup themselves; it goes once the request flag is clear. A
    // start or cancel that leaves the flag set therefore keeps it open, and a flag cleared
    // elsewhere closes it as well.
    if (!m->fmv_optimize_request) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void fmv_timing_popup(LauncherModel* m, const LauncherTheme* t) {
    const char* name = "Apply FMV Timing Opt?";
    open_once(m->fmv_timing_request, name);
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460);
    ImGui::TextUnformatted(
        "This regenerates the game sources from the game's configuration, including the "
        "batching of loading charges for variable-length leaves, and rebuilds the game. The "
        "load delay stays on and there is no training run.");
    ImGui::TextColored(ui_colour(t, colour_warning),
                       "Expect a few minutes for generate + rebuild. The launcher will relaunch "
                       "the new binary when done.");
    ImGui::TextColored(ui_colour(t, colour_text_dim),
                       "Both peers need the same load_charge_batch setting for matching rollback "
                       "digests.");
    ImGui::PopTextWrapPos();
    if (ImGui::Button("Generate & rebuild", ImVec2(180, 32)))
        extras_fmv_job_start(m, setup_job_fmv_timing);
    ImGui::SameLine();
    // This cancel is handled by the model itself and needs no extras callback, unlike the one for
    // optimizing.
    if (ImGui::Button("Cancel", ImVec2(100, 32))) model_fmv_timing_request_clear(m);
    // Tested after the buttons, so a cancel that clears the flag closes the popup in the same
    // frame.
    if (!m->fmv_timing_request) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void restore_confirm_popup(LauncherModel* m) {
    const int answer = confirm_popup(m->restore_confirm_open, "Restore default settings?",
                                     "This resets display, audio, controller, and launcher "
                                     "choices. Your selected ROM, SRAM, and save states are not "
                                     "changed.",
                                     "Restore Defaults", 150);
    if (answer < 0) model_restore_confirm_close(m);
    // Defaults are restored only on the action's answer; Cancel and Escape merely close the
    // request.
    if (answer > 0) model_restore_defaults(m);
}

// The backdrop of the viewport rectangle at `pos` of `size`, on the background draw list
// behind every window: a vertical gradient to 42 % of the height and back, a glow band of
// 90 pixels along the top, and the theme's scanlines over everything when it has them.
void frame_backdrop(const LauncherTheme* t, ImVec2 pos, ImVec2 size) {
    ImDrawList* bg = ImGui::GetBackgroundDrawList();
    // For a viewport at 0 and 800 high the two gradients meet at 336. Both use the band colour
    // there, so no seam shows.
    const float split = pos.y + size.y * 0.42f;
    const ImVec2 end(pos.x + size.x, pos.y + size.y);
    const ImU32 c0 = u32(t->colours[colour_window_bg]), c1 = u32(t->colours[colour_backdrop_band]);
    bg->AddRectFilledMultiColor(pos, ImVec2(end.x, split), c0, c0, c1, c1);
    bg->AddRectFilledMultiColor(ImVec2(pos.x, split), end, c1, c1, c0, c0);
    // Both ends use the accent colour and differ only in alpha, so the band fades out without
    // changing its hue.
    const ImU32 glow = u32(t->colours[colour_accent], 0.10f),
                clear = u32(t->colours[colour_accent], 0.0f);
    bg->AddRectFilledMultiColor(pos, ImVec2(end.x, pos.y + 90), glow, glow, clear, clear);
    if (t->scanlines) {
        // The foreground list is drawn over all windows, so the scanlines also cover popups.
        ImDrawList* fg = ImGui::GetForegroundDrawList();
        const ImU32 line = u32(t->scanline_colour);
        // One pixel is drawn in every three; a viewport 720 high gets 240 lines.
        for (float y = pos.y; y < end.y; y += 3)
            fg->AddRectFilled(ImVec2(pos.x, y), ImVec2(end.x, y + 1), line);
    }
}

}   // namespace

// ---- Panel table -------------------------------------------------------------------------

const PanelDef launcher_panels[] = {
    {"game", launcher_page_dashboard, 0, nullptr, draw_game},
    {"controller", launcher_page_dashboard, 1, nullptr, draw_player_cards},
    {"save", launcher_page_dashboard, 2, save_visible, draw_save},
    {"fdock", launcher_page_dashboard, 2, has_accessory_slots, draw_fdock},
    {"video", launcher_page_settings, 0, nullptr, draw_video},
    {"audio", launcher_page_settings, 1, nullptr, draw_audio},
    {"input", launcher_page_settings, 1, input_visible, draw_input},
    {"system", launcher_page_settings, 1, uses_bios, draw_system},
    {"solar", launcher_page_settings, 1, solar_offered, draw_solar},
    {"hotkeys", launcher_page_settings, 2, nullptr, draw_hotkeys},
    {"controller_config", launcher_page_controller, 2, nullptr, panel_controller_config},
    {},   // the end: no id
};

// A panel is returned only if the profile's null-terminated list names it, the table has it and
// its visibility test, if it has one, passes. Unlisted, unknown and hidden all give null, so
// callers need to test only the pointer. Since visibility is asked anew on each call, a panel can
// come and go between frames.
const PanelDef* panel_find(const char* const* list, const char* id, const LauncherModel* m) {
    if (!list || !id) return nullptr;
    bool listed = false;
    for (int i = 0; list[i] && !listed; ++i) listed = std::strcmp(list[i], id) == 0;
    if (!listed) return nullptr;
    for (const PanelDef* p = launcher_panels; p->id; ++p)
        if (std::strcmp(p->id, id) == 0) return !p->visible || p->visible(m) ? p : nullptr;
    return nullptr;
}

int card_columns(float available, float g, float card_w, int n, float* width) {
    // c cards need c * card_w + (c - 1) * g pixels, which solved for c gives this quotient,
    // rounded down. With 940 available, g 12 and cards of 300 it is 952 / 312, so 3 columns, and
    // the width below becomes (940 - 24) / 3, about 305.
    int c = static_cast<int>((available + g) / (g + card_w));
    if (c < 1) c = 1;
    // Fewer cards than columns widen the cards: two cards in the same 940 pixels get 464 each. An
    // n of 0 leaves c alone, so the result is at least 1 and draw_player_cards can take a
    // remainder by it.
    if (c > n && n >= 1) c = n;
    float w = (available - static_cast<float>(c - 1) * g) / static_cast<float>(c);
    if (w < 1) w = available;
    if (width) *width = w;
    return c;
}

void launcher_draw_frame(LauncherModel* m, const LauncherTheme* t, int window_w, int window_h) {
    // Has to run between ImGui's NewFrame and Render. Of the two sizes only window_w is used, to
    // choose the dashboard's arrangement; everything else is measured from the viewport.
    const LauncherExtras* x = launcher_extras();
    (void)window_h;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    frame_backdrop(t, vp->Pos, vp->Size);
    // NoBackground lets the backdrop behind the window show through, and NoBringToFrontOnFocus
    // keeps a click on this full-size window from raising it over others.
    ImGui::Begin("##launcher", nullptr,
                 ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoTitleBar |
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus);

    // Header: brand picture, title block, page buttons.
    const float font = ImGui::GetFontSize();
    const ImVec2 header = ImGui::GetCursorPos();
    const LauncherTexture& brand = launcher_textures.brand;
    // A texture name of 0 means no picture, and the title then starts at the left edge.
    if (brand.name) {
        float bw = 44, bh = 33;
        // A profile's own picture is scaled to a height of 32 with its proportions kept, so 200 by
        // 100 becomes 64 by 32. The width is capped at 130, where a very wide picture is squeezed.
        // The height test also guards the division.
        if (m->profile && m->profile->brand_picture && brand.height > 0) {
            bh = 32;
            bw = static_cast<float>(brand.width) * 32 / static_cast<float>(brand.height);
            if (bw > 130) bw = 130;
        }
        // Centres the picture on the height of the enlarged title line, the spacing and one normal
        // line. With a font of 16 and a spacing of 4 that is 44.8, so a picture 33 high starts 5.9
        // down.
        const float top = ((font * 1.55f + ImGui::GetStyle().ItemSpacing.y + font) - bh) / 2;
        ImGui::SetCursorPos(ImVec2(header.x, header.y + top));
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(brand.name)),
                     ImVec2(bw, bh));
        ImGui::SameLine(0, 12);
        // SameLine keeps the picture's lowered position, so the title is put back to the header's
        // top.
        ImGui::SetCursorPosY(header.y);
    }
    ImGui::BeginGroup();
    ImGui::SetWindowFontScale(1.55f);
    ImGui::TextUnformatted(m->title);
    // The scale belongs to the window and would enlarge the rest of the frame's text if it were
    // not reset.
    ImGui::SetWindowFontScale(1.0f);
    const LauncherTexture& wordmark = launcher_textures.wordmark;
    if (wordmark.name) {
        ImGui::Dummy(ImVec2(0, 2 - ImGui::GetStyle().ItemSpacing.y));
        ui_image_fit(&wordmark, 240, 20, 240);
    } else if (m->system_name && m->system_name[0]) {
        ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", m->system_name);
    }
    ImGui::EndGroup();
    const float after_header = ImGui::GetCursorPosY();

    const float right = ImGui::GetWindowContentRegionMax().x;
    if (m->page == launcher_page_dashboard) {
        // Settings, then the optional pages the descriptor offers, from the right edge.
        const struct {
            const char* label;
            LauncherPage page;
            bool shown;
        } buttons[] = {
            {"Settings", launcher_page_settings, true},
            {"Mods", launcher_page_mods, m->mod_provider != nullptr},
            {"Assist Tools", launcher_page_assist, m->assist_binds_offered != 0},
            {"Credits", launcher_page_credits, m->credits_text != nullptr},
        };
        int n = 0;
        for (const auto& b : buttons) n += b.shown && b.page != launcher_page_settings ? 1 : 0;
        // Works out the left end so that the last button finishes at the right edge. With right at
        // 1000 and two optional pages shown it is 1000 - 330 - 12 = 658; the buttons start at 658,
        // 774 and 890, and the last ends at 1000.
        float x = right - static_cast<float>(n + 1) * 110 - static_cast<float>(n) * 6;
        for (const auto& b : buttons) {
            if (!b.shown) continue;
            ImGui::SetCursorPos(ImVec2(x, header.y + 6));
            if (ImGui::Button(b.label, ImVec2(110, 34))) model_select_page(m, b.page);
            x += 116;
        }
    } else {
        ImGui::SetCursorPos(ImVec2(right - 110, header.y + 6));
        if (ImGui::Button("< Back", ImVec2(110, 34))) model_select_page(m, launcher_page_dashboard);
        if (m->page == launcher_page_netplay && m->netplay_available) {
            ImGui::SetCursorPos(ImVec2(right - 110 - 6 - 170, header.y + 6));
            const char* name = m->settings.player_name;
            if (ui_button_text("##np_player", name[0] ? name : "Set player name",
                               ImVec2(170, 34))) {
                // The edit starts from the current name, which may be empty. Only the flag is
                // raised here; the name itself does not change.
                std::snprintf(m->np_name_edit, sizeof m->np_name_edit, "%s", name);
                m->np_want_player_name = 1;
            }
        }
    }
    // The page buttons reach 6 + 34 = 40 pixels down, so the content starts below them even when
    // the title block is shorter.
    ImGui::SetCursorPosY(after_header > header.y + 40 ? after_header : header.y + 40);

    // The accent rule with its glow over the left half.
    ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
    const ImVec2 rule = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ui_glow_rects(dl, rule, ImVec2(rule.x + width / 2, rule.y + 2), 1, u32(t->colours[colour_link]),
                  1.0f, 3);
    dl->AddRectFilledMultiColor(
        rule, ImVec2(rule.x + width, rule.y + 2), u32(t->colours[colour_link], 0.90f),
        u32(t->colours[colour_link], 0.15f), u32(t->colours[colour_link], 0.15f),
        u32(t->colours[colour_link], 0.90f));
    // Draw-list shapes do not move the cursor, so the rule's 2 pixels are reserved here together
    // with 12 of space below it.
    ImGui::Dummy(ImVec2(0, 2 + 12 - ImGui::GetStyle().ItemSpacing.y));

    // The footer's height is set aside first: 700 pixels left give a body of 608. In a very low
    // window the body keeps 80 and the footer moves down past the edge.
    float body_h = ImGui::GetContentRegionAvail().y - footer_height;
    if (body_h < 80) body_h = 80;
    begin_plain_child("body", ImVec2(0, body_h));
    // The header's buttons have already run, so a page chosen there is drawn in this same frame. A
    // page change made in the footer shows in the body from the next frame.
    switch (m->page) {
    case launcher_page_dashboard: page_dashboard(m, t, window_w); break;
    case launcher_page_settings: page_settings(m, t); break;
    case launcher_page_controller:
        // This page draws a single panel, and stays empty when the profile does not list it.
        if (const PanelDef* p = panel_find(m->profile ? m->profile->controller_panels : nullptr,
                                           "controller_config", m))
            p->draw(m, t);
        break;
    case launcher_page_netplay:
        if (x->netplay_page) x->netplay_page(x->context, m, t);
        break;
    case launcher_page_mods: mods_page(m, t); break;
    case launcher_page_assist: page_assist_tools(m, t); break;
    case launcher_page_credits: page_credits(m, t); break;
    default: break;
    }
    ImGui::EndChild();
    frame_footer(m, t, footer_height);
    // The popups come after the body and footer, so a request raised by a button in this frame can
    // open its popup at once. They also have to stay before End, since each is opened and begun
    // within the launcher window's id scope.
    if (x->setup_popups) x->setup_popups(x->context, m, t);
    fmv_optimize_popup(m, t);
    fmv_timing_popup(m, t);
    browser_popup(m, t);
    skip_confirm_popup(m);
    if (x->netplay_popups) x->netplay_popups(x->context, m, t);
    restore_confirm_popup(m);
    if (x->accessory_popups) x->accessory_popups(x->context, m, t);
    ImGui::End();
}
