// The DISPLAY, AUDIO, game, HOTKEYS and SAVES panels.
#include "launcher_pages.h"

#include "imgui_compat.h"
#include "launcher_family.h"
#include "launcher_pickers.h"
#include "platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

float max_width(std::initializer_list<const char*> texts) {
    float w = 0;
    for (const char* s : texts) {
        const float x = ImGui::CalcTextSize(s).x;
        if (x > w) w = x;
    }
    return w;
}

// Editing state of the one text setting.
bool text_editing;
char text_edit[128];

// A battery save chosen with Import, now or later in the built-in browser.
void save_import_picked(void*, LauncherModel* m, int, int, const char* path) {
    model_save_import(m, path);
}

}   // namespace

bool saves_file_present(const char* path) {
    // Asked every frame: a plain open would wait for a writer on a FIFO at the save path
    // and freeze the window, and would take a folder there for a save.
    std::FILE* f = platform_open_regular_file(path);
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool display_panel_is_rich(const LauncherModel* m) {
    if (m->window_size_mode || m->renderer_offered || m->supersampling_offered ||
        m->antialiasing_offered || m->texture_filter_offered || m->screen_model_offered ||
        m->frame_interp_offered || m->skip_fmv_offered || m->perspective_offered ||
        m->adaptive_view_offered || m->sharp_filter_offered || m->affine_offered ||
        m->integer_scaling_offered || m->hd_pack_offered || m->screen_layout_count > 0)
        return true;
    return m->profile && m->profile->widescreen_cells && m->widescreen_offered &&
           m->settings.widescreen;
}

namespace {

// A labelled button showing `text`; true when clicked. `id` keeps the button's identity
// while its text changes.
bool row_button(const char* label, const LauncherTheme* t, float column, const char* text,
                const char* id, float w) {
    ui_label_row(label, t, column);
    char full[64];
    std::snprintf(full, sizeof full, "##%s", id);
    return ui_button_text(full, text, ImVec2(w, 30));
}

// A labelled checkbox over an i32 switch; true when clicked.
bool row_checkbox(const char* label, const LauncherTheme* t, float column, std::int32_t value,
                  const char* id) {
    ui_label_row(label, t, column);
    bool on = value != 0;
    char full[64];
    std::snprintf(full, sizeof full, "##%s", id);
    return ImGui::Checkbox(full, &on);
}

// Where a folder row's chosen folder goes, by the row's index into this table.
enum FolderRowStore : int { folder_store_hd_pack = 0, folder_store_msu1 = 1 };
void (*const folder_stores[])(LauncherModel*, const char*) = {model_set_hd_pack_folder,
                                                              model_set_msu1_folder};

void folder_chosen(void*, LauncherModel* m, int store, int, const char* path) {
    if (store >= 0 && store < static_cast<int>(sizeof folder_stores / sizeof folder_stores[0]))
        folder_stores[store](m, path);
}

// A switch with its folder: checkbox, 14 px, the folder (or "(not set)") fitted to the row
// and a right-aligned "Browse" that asks for a folder with `title` (the desktop's dialog,
// else the built-in browser).
void folder_row(LauncherModel* m, const LauncherTheme* t, const char* label, std::int32_t value,
                void (*toggle)(LauncherModel*), const char* folder, const char* id,
                const char* title, FolderRowStore store, const char* help = nullptr) {
    const float row_start = ImGui::GetCursorPosX();
    const float row_end = row_start + ImGui::GetContentRegionAvail().x;
    bool on = value != 0;
    char full[96];
    std::snprintf(full, sizeof full, "%s##%s", label, id);
    if (ImGui::Checkbox(full, &on)) toggle(m);
    if (help && help[0]) {
        ImGui::SameLine(0, 6);
        ImGui::TextColored(ui_colour(t, colour_accent), "(?)");
        if (ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 360);
            ImGui::TextUnformatted(help);
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
    }
    ImGui::SameLine(0, 14);
    float w = row_end - ImGui::GetCursorPosX() - 78 - t->metrics[metric_gap];
    if (w < 50) w = 50;
    char shown[512];
    ui_fit_text_ellipsis(folder[0] ? folder : "(not set)", w, shown, sizeof shown);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", shown);
    ImGui::SameLine(row_end - 78);
    std::snprintf(full, sizeof full, "Browse##%s", id);
    if (ImGui::Button(full, ImVec2(78, 30)))
        pick_folder_for(m, title, folder, PickerReturn{folder_chosen, nullptr, store, 0});
}

// The view-mode row: its button, the host's tooltip and the "EXPERIMENTAL" mark.
void view_mode_row(LauncherModel* m, const LauncherTheme* t, float column) {
    const char* label =
        m->view_mode_label && m->view_mode_label[0] ? m->view_mode_label : "View mode";
    if (row_button(label, t, column, model_view_mode_label(m), "viewmode", 180))
        model_view_mode_cycle(m);
    if (m->view_mode_tooltip && m->view_mode_tooltip[0] && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", m->view_mode_tooltip);
    if (m->view_mode_count <= 0 || m->view_modes_experimental) {
        ImGui::SameLine(0, 8);
        ImGui::AlignTextToFramePadding();
        ui_text_fit(ui_colour(t, colour_warning), "EXPERIMENTAL");
    }
}

bool view_mode_offered(const LauncherModel* m) {
    return m->view_mode_mask != 0 || m->view_mode_count > 0 || m->widescreen_offered ||
           m->adaptive_view_offered;
}

void extra_cells_row(LauncherModel* m, const LauncherTheme* t, float column) {
    ui_label_row("Extra cells / side", t, column);
    if (ImGui::Button("-##cells", ImVec2(32, 30))) model_widescreen_cells_step(m, -1);
    ImGui::SameLine(0, 6);
    const char* cells = model_widescreen_cells_label(m);
    const float x = ImGui::GetCursorPosX();
    ImGui::SetCursorPosX(x + (72 - ImGui::CalcTextSize(cells).x) / 2);
    ImGui::TextUnformatted(cells);
    ImGui::SameLine(x + 72 + 6);
    if (ImGui::Button("+##cells", ImVec2(32, 30))) model_widescreen_cells_step(m, 1);
}

// Scaling filter (with the sharp filter), else Texture filtering, else Linear filtering.
void filter_row(LauncherModel* m, const LauncherTheme* t, float column) {
    if (m->sharp_filter_offered) {
        if (row_button("Scaling filter", t, column, model_filter_label(m), "filter", 180))
            model_filter_cycle(m);
    } else if (m->texture_filter_offered) {
        if (row_button("Texture filtering", t, column, model_texture_filter_label(m), "texfilter",
                       120))
            model_texture_filter_toggle(m);
    } else if (row_checkbox("Linear filtering", t, column, m->settings.linear_filter, "linear")) {
        model_linear_filter_toggle(m);
    }
}

void hd_pack_row(LauncherModel* m, const LauncherTheme* t) {
    folder_row(m, t, "HD texture pack", m->settings.hd_pack, model_hd_pack_toggle,
               m->settings.hd_pack_folder, "hdpack", "Select HD pack folder (contains hires.txt)",
               folder_store_hd_pack);
}

const char* const supersampling_tip =
    "Internal-resolution SSAA.\nOffline: full software/GL supersampling.\nNetplay (OpenGL): "
    "present quality via GPU FBO;\nCPU VRAM authority stays at 1x for snaps/digests.";
const char* const perspective_tip =
    "Interpolates textures with perspective, which stops large floors and walls from warping "
    "as the camera moves.\n\nApplied only to polygons the runtime can prove came from the 3D "
    "pipeline, so 2D art and menus are left alone.";

// One label column for every row.
void display_compact(LauncherModel* m, const LauncherTheme* t) {
    float column = max_width({"Linear filtering", "View mode"});
    if (m->sharp_filter_offered) column = std::max(column, max_width({"Scaling filter"}));
    if (m->affine_offered) column = std::max(column, max_width({"Affine background smoothing"}));
    if (m->integer_scaling_offered) column = std::max(column, max_width({"Integer scaling"}));
    column += 18;
    if (row_button("Window scale", t, column, model_window_scale_label(m), "scale", 120))
        model_window_scale_cycle(m);
    if (row_button("Fullscreen", t, column, model_fullscreen_label(m), "fullscreen", 120))
        model_fullscreen_cycle(m);
    if (m->screen_layout_count > 0 &&
        row_button("Screen layout", t, column, model_screen_layout_label(m), "layout", 180))
        model_screen_layout_cycle(m);
    if (m->integer_scaling_offered &&
        row_checkbox("Integer scaling", t, column, m->settings.integer_scaling, "intscale"))
        model_integer_scaling_toggle(m);
    filter_row(m, t, column);
    if (m->affine_offered && row_checkbox("Affine background smoothing", t, column,
                                          m->settings.affine_smoothing, "affine"))
        model_affine_toggle(m);
    if (view_mode_offered(m)) {
        view_mode_row(m, t, column);
        if (m->profile && m->profile->widescreen_cells && m->settings.widescreen &&
            !(m->settings.adaptive_view && m->adaptive_view_offered))
            extra_cells_row(m, t, column);
    }
    if (m->hd_pack_offered) hd_pack_row(m, t);
}

// Each label followed by its control.
void display_full(LauncherModel* m, const LauncherTheme* t) {
    const LauncherSettings& s = m->settings;
    if (m->window_size_mode) {
        if (row_button("Window size", t, 0, model_window_size_label(m), "size", 150))
            model_window_width_cycle(m);
    } else if (row_button("Window scale", t, 0, model_window_scale_label(m), "scale", 120)) {
        model_window_scale_cycle(m);
    }
    if (m->integer_scaling_offered &&
        row_checkbox("Integer scaling", t, 0, s.integer_scaling, "intscale"))
        model_integer_scaling_toggle(m);
    if (m->renderer_offered &&
        row_button("Renderer", t, 0, model_renderer_label(m), "renderer", 220))
        model_renderer_cycle(m);
    if (m->supersampling_offered) {
        if (row_button("Supersampling", t, 0, model_supersampling_label(m), "ssaa", 120))
            model_supersampling_cycle(m);
        ui_item_tooltip_delayed(supersampling_tip);
    }
    if (row_button("Fullscreen", t, 0, model_fullscreen_label(m), "fullscreen", 120))
        model_fullscreen_cycle(m);
    if (m->screen_layout_count > 0 &&
        row_button("Screen layout", t, 0, model_screen_layout_label(m), "layout", 180))
        model_screen_layout_cycle(m);
    if (view_mode_offered(m)) view_mode_row(m, t, 0);
    filter_row(m, t, 0);
    if (m->antialiasing_offered &&
        row_button("Antialiasing", t, 0, model_antialiasing_label(m), "msaa", 90))
        model_antialiasing_cycle(m);
    if (m->affine_offered &&
        row_checkbox("Affine background smoothing", t, 0, s.affine_smoothing, "affine"))
        model_affine_toggle(m);
    if (m->perspective_offered) {
        if (row_checkbox("Perspective textures", t, 0, s.perspective_textures, "persp"))
            model_perspective_toggle(m);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", perspective_tip);
    }
    if (m->screen_model_offered &&
        row_button("Screen model", t, 0, model_screen_model_label(m), "screenmodel", 220))
        model_screen_model_cycle(m);
    if (m->frame_interp_offered && s.renderer != 0) {
        if (row_checkbox("Frame interpolation", t, 0, s.frame_interp, "interp"))
            model_frame_interp_toggle(m);
        if (s.frame_interp &&
            row_button("Presentation target", t, 0, model_present_fps_label(m), "present", 150))
            model_present_fps_cycle(m);
    }
    if (m->skip_fmv_offered && row_checkbox("Skip FMVs", t, 0, s.skip_fmv, "skipfmv"))
        model_skip_fmv_toggle(m);
    if (m->hd_pack_offered) hd_pack_row(m, t);
}

}   // namespace

void panel_display(LauncherModel* m, const LauncherTheme* t) {
    ui_section_header(t, "DISPLAY");
    const bool full = m->window_size_mode || m->renderer_offered || m->supersampling_offered ||
                      m->antialiasing_offered || m->texture_filter_offered ||
                      m->screen_model_offered || m->frame_interp_offered || m->skip_fmv_offered ||
                      m->perspective_offered;
    if (full)
        display_full(m, t);
    else
        display_compact(m, t);
}

void panel_audio(LauncherModel* m, const LauncherTheme* t) {
    ui_section_header(t, "AUDIO");
    float column = max_width({"Sample rate"});
    if (m->hq_audio_offered) column = std::max(column, max_width({"High-quality SPU"}));
    column += 18;
    if ((!m->profile || !m->profile->hide_sample_rate) &&
        row_button("Sample rate", t, column, model_sample_rate_label(m), "rate", 120))
        model_sample_rate_cycle(m);
    ui_label_row("Volume", t, column);
    int delta = 0;
    ui_stepper("vol", m->settings.volume, "%", &delta);
    if (delta) model_volume_step(m, delta);
    if (m->audio_device_count > 0) {
        ui_label_row("Output device", t, column);
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
        const char* current = m->settings.audio_device;
        if (ui_begin_combo_text("##audiodev", model_audio_device_label(m))) {
            if (ImGui::Selectable("(system default)", current[0] == '\0'))
                model_set_audio_device(m, "");
            for (int i = 0; i < m->audio_device_count; ++i) {
                const char* name = m->audio_device_names[i];
                if (!name || !name[0]) continue;
                ImGui::PushID(i);
                if (ui_selectable_text(i, name, std::strcmp(current, name) == 0))
                    model_set_audio_device(m, name);
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
    }
    if (m->hq_audio_offered &&
        row_checkbox("High-quality SPU", t, column, m->settings.hq_audio, "hqaudio"))
        model_hq_audio_toggle(m);
    if (m->msu1_offered)
        folder_row(m, t, "Enable MSU-1 music", m->settings.msu1_music, model_msu1_music_toggle,
                   m->settings.msu1_folder, "msu1", "Select MSU-1 music folder", folder_store_msu1,
                   m->msu1_text);
    if (m->language_count > 0) {
        ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
        ui_section_header(t, "LOCALIZATION");
        if (row_button("Language", t, column, model_language_label(m), "language", 140))
            model_language_cycle(m);
    }
}

// The AUDIO panel grows with its content when it holds more than the two fixed rows.
bool audio_panel_is_rich(const LauncherModel* m) {
    return m->hq_audio_offered || m->language_count > 0 || m->audio_device_count > 0;
}

namespace {

// The enhancement-audio patch offer for a verified ROM: write a patched copy beside it, or
// play the ROM as it is.
void msu1_offer(LauncherModel* m, const LauncherTheme* t, float w) {
    ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ui_colour(t, colour_card));
    ImGui::PushStyleColor(ImGuiCol_Border, ui_colour(t, colour_warning));
    ui_begin_auto_child("msu1_patch_block", w, true);
    ImGui::PopStyleColor(2);   // the block's colours, not its buttons'
    ImGui::TextColored(ui_colour(t, colour_warning), "MSU-1 patch available");
    ui_host_text_wrapped(t, colour_text_dim, m->msu1_text,
                         "An MSU-1 patch exists for this game. Patch a copy beside your ROM (the "
                         "original is never modified)?");
    ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
    const float bw = ImGui::GetContentRegionAvail().x;
    if (ImGui::Button("Patch ROM", ImVec2(bw, 32))) {
        const LauncherExtras* x = launcher_extras();
        if (x->msu1_patch) x->msu1_patch(x->context, m);
    }
    ImGui::Dummy(ImVec2(0, t->metrics[metric_gap_small] - ImGui::GetStyle().ItemSpacing.y));
    if (ImGui::Button("Skip (Play Unpatched)", ImVec2(bw, 32))) model_msu1_skip(m);
    // Why the last "Patch ROM" failed (a bad patch file, a copy that could not be written).
    if (m->msu1_status[0]) ui_host_text_wrapped(t, colour_warning, m->msu1_status, "");
    ui_end_auto_child();
}

}   // namespace

void panel_game(LauncherModel* m, const LauncherTheme* t, bool fixed_height) {
    if (fixed_height)
        ImGui::BeginChild("game", ImVec2(0, 0), true);
    else
        ui_begin_auto_child("game", 0, true);
    const float w = ImGui::GetContentRegionAvail().x;
    const bool saves = m->save_file_path || m->text_setting_path;
    float reserved = m->profile && m->profile->media_kind == media_kind_disc ? 318.0f : 198.0f;
    if (m->save_file_path) reserved += 96;
    if (m->text_setting_path) reserved += 96;
    if (m->msu1_pending) reserved += 198;
    if (m->msu1_copy_ok) reserved += ImGui::GetTextLineHeightWithSpacing();
    if (m->identity_missing_text) reserved += 60;
    // With the patch offer the box art leaves room for what stood below it at the last
    // frame (the offer's text wraps to the width, its failure line comes and goes) and
    // gives way down to 120 px: with the fixed 198 px and at least 248 px of box art the
    // block was cut at the foot of an 880 px high window and the panel scrolled.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID below_key = ImGui::GetID("##below_card");
    const float below = storage->GetFloat(below_key, 0.0f);
    if (m->msu1_pending && below > 0) reserved = below;
    const float card_min = m->msu1_pending ? 120.0f : 248.0f;
    float card = ImGui::GetContentRegionAvail().y - reserved;
    card = card < card_min ? card_min : (card > 368 ? 368 : card);
    ui_header_card(&launcher_textures.boxart, card, w, t);
    const float below_start = ImGui::GetCursorPosY();

    ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
    const char* media = m->media_label && m->media_label[0] ? m->media_label : "ROM";
    if (m->profile && m->profile->media_kind == media_kind_disc) {
        // A disc: its checklist (serial, region, header, tracks).
        const LauncherExtras* x = launcher_extras();
        if (x->disc_checklist) x->disc_checklist(x->context, m, t, w);
    } else {
        // Verdict line, centred as badge + 6 + text.
        const bool ok = model_rom_verified(m);
        char verdict[96];
        if (!m->has_rom)
            std::snprintf(verdict, sizeof verdict, "No %s loaded", media);
        else if (ok)
            std::snprintf(verdict, sizeof verdict, "%s verified", media);
        else
            std::snprintf(verdict, sizeof verdict, "%s not recognized", media);
        const float line = ImGui::GetFontSize() + 6 + ImGui::CalcTextSize(verdict).x;
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (w > line ? (w - line) / 2 : 0));
        ui_verdict_badge(ok, t);
        ImGui::SameLine(0, 6);
        ImGui::TextColored(ui_colour(t, ok ? colour_success : colour_warning), "%s", verdict);
    }
    // The patched copy says which ROM it was made from.
    if (m->msu1_copy_ok) {
        char made[640];
        std::snprintf(made, sizeof made, "MSU-1 patched copy of %s",
                      path_base_name(m->settings.msu1_source_path));
        char fitted[640];
        ui_fit_text_tail(made, w, fitted, sizeof fitted);
        const float tw = ImGui::CalcTextSize(fitted).x;
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (w > tw ? (w - tw) / 2 : 0));
        ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", fitted);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", m->settings.msu1_source_path);
    }
    if (m->rom_refused[0]) ImGui::TextColored(ui_colour(t, colour_warning), "%s", m->rom_refused);
    // Why no ROM can be played in this build, before the user looks for a fault in the file.
    if (m->identity_missing_text)
        ui_host_text_wrapped(t, colour_warning, m->identity_missing_text, "");
    ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
    if (ImGui::BeginTable("meta", 2)) {
        ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthFixed, 76);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        if (m->region && m->region[0] && !(m->profile && m->profile->media_kind == media_kind_disc))
            ui_table_row_verdict("Region", m->region, t, false, false);
        ui_table_row_verdict("File", m->has_rom ? m->rom_name : "(none)", t, false, false);
        ImGui::EndTable();
    }

    ImGui::Dummy(ImVec2(0, 12 - ImGui::GetStyle().ItemSpacing.y));
    char label[64];
    std::snprintf(label, sizeof label, "Change %s", media);
    if (ui_button_text("##change_media", label, ImVec2(w, 34))) {
        char title[64];
        std::snprintf(title, sizeof title, "Select %s", media);
        const SystemProfile* p = m->profile;
        const char* const* patterns = p ? p->file_patterns : nullptr;
        const int count = p && p->file_patterns ? p->file_pattern_count : 0;
        int picked = -1;
        char chosen[512];
        if (picker_native_available()) {
            picked = pick_file_checked(title, patterns, count, p ? p->file_description : nullptr,
                                       chosen, sizeof chosen);
            if (picked == 1) {
                picker_request.kind = picker_kind_rom;
                model_set_rom(m, chosen);
            }
        }
        if (picked < 0) picker_open(m, picker_kind_rom, title, patterns, count, nullptr, false);
    }
    if (m->msu1_pending) msu1_offer(m, t, w);

    if (saves) {
        ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
        ImGui::PushStyleColor(ImGuiCol_Separator, ui_colour(t, colour_border));
        ImGui::Separator();
        ImGui::PopStyleColor();
        ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
        panel_saves(m, t);
    }
    storage->SetFloat(below_key, ImGui::GetCursorPosY() - below_start);
    if (fixed_height)
        ImGui::EndChild();
    else
        ui_end_auto_child();
}

int hotkey_columns(float available_w) {
    const int c = static_cast<int>(available_w / 280);
    return c < 1 ? 1 : (c > 3 ? 3 : c);
}

void panel_hotkeys(LauncherModel* m, const LauncherTheme* t) {
    ui_section_header(t, "HOTKEYS");
    std::uint32_t mask = m->profile ? m->profile->hotkey_mask : 0x7FFu;
    // The solar sensor's three hotkeys come with the sensor.
    if (m->solar_offered) mask |= 0x3800u;
    int shown[14];
    int n = 0;
    float widest = 0;
    for (int i = 0; i < 14; ++i) {
        if (!(mask & (1u << i))) continue;
        shown[n++] = i;
        const float w = ImGui::CalcTextSize(hotkey_name(i)).x;
        if (w > widest) widest = w;
    }
    if (n == 0) return;
    if (!ImGui::BeginTable("hk", hotkey_columns(ImGui::GetContentRegionAvail().x))) return;
    for (int k = 0; k < n; ++k) {
        const int i = shown[k];
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", hotkey_name(i));
        ImGui::SameLine(0, widest + 16 - ImGui::CalcTextSize(hotkey_name(i)).x);
        const bool capturing = m->hotkey_capture_active && m->hotkey_capture_index == i;
        char id[16];
        std::snprintf(id, sizeof id, "##hk%d", i);
        const char* text = capturing               ? "[ press... ]"
                           : m->hotkey_names[i][0] ? m->hotkey_names[i]
                                                   : "(unbound)";
        if (ui_capture_button(id, text, ImVec2(130, 0), capturing, t))
            model_capture_hotkey_begin(m, i);
    }
    ImGui::EndTable();
    // Below the hotkeys it is about: a file the panel cannot read, or a capture not saved.
    ui_store_status(t, m->hotkey_load_status, m->hotkey_status);
}

void panel_saves(LauncherModel* m, const LauncherTheme* t) {
    const float gap = t->metrics[metric_gap];
    if (m->text_setting_path) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextColored(ui_colour(t, colour_text_dim), "%s",
                           m->text_setting_label && m->text_setting_label[0] ? m->text_setting_label
                                                                             : "Password");
        ImGui::SameLine(0, t->metrics[metric_padding]);
        const float row_end = ImGui::GetWindowContentRegionMax().x;
        if (!text_editing) {
            if (m->text_setting[0]) {
                char masked[128];
                const std::size_t n = std::strlen(m->text_setting);
                std::memset(masked, '*', n);
                masked[n] = '\0';
                ImGui::TextUnformatted(masked);
            } else {
                ImGui::TextColored(ui_colour(t, colour_text_dim), "(Not set)");
            }
            ImGui::SameLine(row_end - 84);
            if (ImGui::Button("Edit##pw", ImVec2(84, 30))) {
                std::snprintf(text_edit, sizeof text_edit, "%s", m->text_setting);
                text_editing = true;
            }
        } else {
            // The field keeps its 80 px; where the row is too narrow for that and two
            // 84 px buttons, the buttons give way so that Cancel stays in the panel.
            const float room = ImGui::GetContentRegionAvail().x;
            const float fw = room - 168 - 2 * gap;
            float bw = 84;
            if (fw < 80) bw = (room - 80 - 2 * gap) / 2 < 40 ? 40 : (room - 80 - 2 * gap) / 2;
            ImGui::SetNextItemWidth(fw < 80 ? 80 : fw);
            ImGui::InputText("##pwedit", text_edit, sizeof text_edit, ImGuiInputTextFlags_Password);
            ImGui::SameLine(0, gap);
            if (ui_button_fit("Save##pw", ImVec2(bw, 30))) {
                model_text_setting_write(m, text_edit);
                text_editing = false;
            }
            ImGui::SameLine(0, gap);
            if (ui_button_fit("Cancel##pw", ImVec2(bw, 30))) text_editing = false;
        }
        if (m->save_file_path) ImGui::Dummy(ImVec2(0, 4));
    }
    if (!m->save_file_path) return;
    const float start = ImGui::GetCursorPosX();
    const float row_w = ImGui::GetContentRegionAvail().x;
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(ui_colour(t, colour_text_dim), "Save");
    ImGui::SameLine(start + 76);
    const bool present = saves_file_present(m->save_file_path);
    if (present) {
        char name[160];
        ui_fit_text_tail(path_base_name(m->save_file_path),
                         row_w - (gap + 168) - t->metrics[metric_label_gap] - 76, name,
                         sizeof name);
        ImGui::TextUnformatted(name);
    } else {
        ImGui::TextColored(ui_colour(t, colour_text_dim), "no save yet");
    }
    ImGui::SameLine(start + row_w - 168 - gap);
    if (ImGui::Button("Import##sram", ImVec2(84, 30))) {
        static const char* const patterns[] = {"*.srm", "*.sav"};
        pick_file_for(m, "Import SRAM save", patterns, 2, "Battery save (.srm .sav)",
                      PickerReturn{save_import_picked, nullptr, 0, 0});
    }
    ImGui::SameLine(0, gap);
    if (!present) ImGui::BeginDisabled();
    if (ImGui::Button("Clear##sram", ImVec2(84, 30))) model_save_clear(m);
    if (!present) ImGui::EndDisabled();
    if (m->save_status[0]) ImGui::TextColored(ui_colour(t, colour_warning), "%s", m->save_status);
}
