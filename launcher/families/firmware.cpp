// Firmware selection and verification: the chosen image, the host's verdict on it, the
// switch to a retail image that needs a rebuild, the two firmware modals, the SYSTEM
// panel and the firmware picker.
#include "launcher_extras.h"
#include "launcher_pages.h"
#include "launcher_pickers.h"
#include "launcher_text.h"

#include <imgui.h>
#include <imgui_internal.h>   // ImGui::ScrollToItem

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <system_error>

namespace {

// The longest firmware path the settings hold. A longer one is refused, never cut: a cut
// path can name another file.
constexpr std::size_t bios_path_max = sizeof(LauncherSettings::bios_path) - 1;

// A relative path with the working directory in front, when the whole gives 1..259
// characters; else the path unchanged. Empty stays empty. "." components and repeated
// separators are dropped; ".." is kept as given: folding "dir/.." away as text names another
// file when dir is a link to a folder elsewhere, or accepts "/nonexistent/../file", so the
// stored path could name a file the user did not choose. Links are not followed, so the
// stored path is the one the user chose. False, with `refused` set, when the path does not
// fit into the settings.
bool absolute_path(const char* path, char* out, std::size_t size, char* refused,
                   std::size_t refused_size) {
    out[0] = '\0';
    if (!path || !path[0]) return true;
    if (launcher_path_too_long("BIOS", path, std::min(bios_path_max, size - 1), refused,
                               refused_size))
        return false;
    std::string full;
    if (path[0] != '/') {
        std::error_code error;
        full = std::filesystem::current_path(error).string();
        if (error || full.empty()) {
            launcher_copy_text(out, size, path);
            return true;
        }
    }
    // Rebuilt component by component; a trailing separator or "." stays, since "file/" and
    // "file/." do not name a plain file.
    for (const char* part = path;;) {
        const char* slash = std::strchr(part, '/');
        const std::size_t n = slash ? static_cast<std::size_t>(slash - part) : std::strlen(part);
        const bool dot = n == 1 && part[0] == '.';
        if (n > 0 && (!dot || !slash)) {
            if (full.empty() || full.back() != '/') full.push_back('/');
            full.append(part, n);
        } else if (!slash && full.size() > 1 && full.back() != '/') {
            full.push_back('/');
        }
        if (!slash) break;
        part = slash + 1;
    }
    if (full.empty()) full.push_back('/');
    launcher_copy_text(out, size, full.size() <= 259 ? full.c_str() : path);
    return true;
}

// Says on stderr and in the firmware message why a path was not taken; the path in use stays.
void refuse_path(LauncherModel* m, const char* refused, const char* path) {
    launcher_path_refused_log(refused, path);
    launcher_copy_text(m->bios_message, sizeof m->bios_message, refused);
    m->bios_refused = bios_refusal_new;
}

// A chosen image that the host's check calls neither usable nor one a build can add: the
// firmware in use stays, and the message names the file and the host's reason.
void refuse_image(LauncherModel* m, const char* path, const char* reason) {
    std::snprintf(m->bios_message, sizeof m->bios_message, "%s was not taken: %s",
                  path[0] ? path_base_name(path) : bios_free_name,
                  reason[0] ? reason : "the game cannot use it.");
    m->bios_refused = bios_refusal_new;
}

// The handheld family has no free firmware: an empty path is no firmware at all there.
bool free_firmware_offered(const LauncherModel* m) {
    return system_family(m->system_name) != 2;
}

// The line for an empty firmware path: the free firmware in use, or, for the handheld, what
// it needs ("Using OpenBIOS." stood beside "(none selected)" where no free firmware exists).
void free_firmware_line(LauncherModel* m) {
    if (free_firmware_offered(m)) {
        std::snprintf(m->bios_message, sizeof m->bios_message, "Using %s.", bios_free_name);
    } else {
        launcher_copy_text(m->bios_message, sizeof m->bios_message,
                           "A Lumo Pocket Plus BIOS dump (lpx_bios.bin) is required: select "
                           "yours with Browse BIOS.");
        m->bios_warn = 1;
    }
}

// The image in use chosen again. Paths that differ only in letter case name one file only
// where the file system ignores case: where it does not they are two files, and the second
// choice is a choice of its own (compared ignoring case, it was dropped). So such paths
// count as the same when they lead to the same file.
bool same_firmware_file(const char* a, const char* b) {
    if (std::strcmp(a, b) == 0) return true;
    if (strcasecmp(a, b) != 0) return false;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

bool prepare_available(const LauncherModel* m) {
    return m->hooks.prepare_cb || m->hooks.prepare_progress_cb;
}

bool rom_chosen(const LauncherModel* m) {
    return m->has_rom && m->rom_path[0];
}

}   // namespace

void bios_verify(LauncherModel* m) {
    m->bios_ok = m->bios_warn = m->bios_needs_build = 0;
    m->bios_message[0] = '\0';
    m->bios_refused = bios_refusal_none;
    if (!m->hooks.uses_bios) {
        m->bios_ok = 1;
        return;
    }
    const char* path = m->settings.bios_path;
    auto* verify = m->hooks.bios_verify_cb;
    if (!path[0]) {
        if (!verify) {
            m->bios_ok = free_firmware_offered(m);
            free_firmware_line(m);
            return;
        }
        BiosCheck c{};
        if (!verify("", &c)) {
            launcher_copy_text(m->bios_message, sizeof m->bios_message,
                               "BIOS verification failed.");
            return;
        }
        c.text[sizeof c.text - 1] = '\0';
        m->bios_ok = c.usable != 0;
        m->bios_warn = c.warn != 0;
        if (c.text[0])
            launcher_copy_text(m->bios_message, sizeof m->bios_message, c.text);
        else if (m->bios_ok == free_firmware_offered(m))
            free_firmware_line(m);   // the free firmware in use, or the handheld's need
        return;
    }
    if (verify) {
        BiosCheck c{};
        if (!verify(path, &c)) {
            launcher_copy_text(m->bios_message, sizeof m->bios_message,
                               "BIOS verification failed.");
            return;
        }
        c.text[sizeof c.text - 1] = '\0';
        m->bios_ok = c.usable != 0;
        m->bios_warn = c.warn != 0;
        m->bios_needs_build = c.needs_build != 0;
        launcher_copy_text(m->bios_message, sizeof m->bios_message, c.text);
        return;
    }
    if (std::FILE* f = platform_open_regular_file(path)) {
        std::fclose(f);
        m->bios_ok = 1;
    } else {
        launcher_copy_text(m->bios_message, sizeof m->bios_message, "BIOS file not found.");
    }
}

void bios_start(LauncherModel* m) {
    char refused[sizeof m->bios_message];
    launcher_copy_text(refused, sizeof refused, m->bios_message);
    const BiosRefusal was_refused = m->bios_refused;
    bios_verify(m);
    if (!refused[0]) return;
    launcher_copy_text(m->bios_message, sizeof m->bios_message, refused);
    m->bios_refused = was_refused;
}

void bios_set_path(LauncherModel* m, const char* path) {
    char full[sizeof m->settings.bios_path];
    char refused[96];
    if (!absolute_path(path, full, sizeof full, refused, sizeof refused)) {
        refuse_path(m, refused, path);
        return;
    }
    launcher_copy_text(m->settings.bios_path, sizeof m->settings.bios_path, full);
    bios_verify(m);
    path_memo_write_all(m);
}

void bios_select_file(LauncherModel* m, const char* path) {
    char candidate[sizeof m->settings.bios_path];
    char refused[96];
    m->bios_refused = bios_refusal_none;
    if (!absolute_path(path, candidate, sizeof candidate, refused, sizeof refused)) {
        refuse_path(m, refused, path);
        return;
    }
    const char* current = m->settings.bios_path;
    if (!candidate[0] && !current[0]) return;
    if (candidate[0] && current[0] && same_firmware_file(candidate, current)) return;
    if (!m->hooks.bios_verify_cb) {
        bios_set_path(m, candidate);
        return;
    }
    BiosCheck c{};
    if (!m->hooks.bios_verify_cb(candidate, &c)) {
        c = BiosCheck{};
        launcher_copy_text(c.text, sizeof c.text, "BIOS verification failed.");
        c.needs_build = candidate[0] ? 1 : 0;
    }
    c.text[sizeof c.text - 1] = '\0';
    if (!candidate[0]) {
        if (c.usable)
            bios_set_path(m, "");
        else
            refuse_image(m, "", c.text);
        return;
    }
    if (c.needs_build) {
        launcher_copy_text(m->bios_pending, sizeof m->bios_pending, candidate);
        if (c.text[0])
            launcher_copy_text(m->bios_message, sizeof m->bios_message, c.text);
        else
            std::snprintf(m->bios_message, sizeof m->bios_message,
                          "This retail BIOS is not compiled into the current build. Generate & "
                          "rebuild to add it (or Use %s).",
                          bios_free_name);
        m->bios_switch_open = 1;
        return;
    }
    if (c.usable) {
        bios_set_path(m, candidate);
        return;
    }
    // Said where the user browsed (the SYSTEM panel draws it, as the wizard and the
    // modals do): a refusal the host explained only in bios_message left the panel as it
    // was, as if the file had never been chosen.
    refuse_image(m, candidate, c.text);
}

bool bios_needs_rebuild(const LauncherModel* m) {
    if (!m->hooks.uses_bios || m->job_busy) return false;
    if (!m->has_rom || std::strcmp(m->rom_size_text, "--") == 0) return false;
    if (m->profile && m->profile->media_kind == media_kind_disc) {
        const DiscVerdict v = m->disc_identity.verdict;
        if (v == disc_verdict_not_recognised || v == disc_verdict_failed) return false;
    }
    if (!m->settings.bios_path[0]) return false;
    return m->bios_needs_build || !m->bios_ok;
}

void bios_modal_open(LauncherModel* m) {
    m->bios_not_ready_open = 1;
}

void bios_switch_accept(LauncherModel* m) {
    if (m->job_busy) return;
    m->bios_switch_open = 0;
    launcher_copy_text(m->bios_previous, sizeof m->bios_previous, m->settings.bios_path);
    launcher_copy_text(m->settings.bios_path, sizeof m->settings.bios_path, m->bios_pending);
    m->bios_switch_pending = 1;
    bios_verify(m);
    bios_regenerate(m);
}

void bios_switch_close(LauncherModel* m) {
    m->bios_switch_open = 0;
    m->bios_pending[0] = '\0';
    bios_verify(m);
}

void bios_switch_revert(LauncherModel* m) {
    if (!m->bios_switch_pending) return;
    launcher_copy_text(m->settings.bios_path, sizeof m->settings.bios_path, m->bios_previous);
    m->bios_switch_pending = 0;
    m->bios_pending[0] = '\0';
    m->bios_previous[0] = '\0';
    bios_verify(m);
    path_memo_write_all(m);
}

void bios_regenerate(LauncherModel* m) {
    if (m->job_busy) return;
    if (!m->hooks.build_ops_present) {
        bios_switch_revert(m);
        return;
    }
    m->setup_open = 0;
    m->bios_switch_open = 0;
    m->bios_not_ready_open = 0;
    if (m->hooks.toolchain_used) {
        if (m->hooks.toolchain_present_cb && m->hooks.toolchain_present_cb() != 0)
            m->toolchain_ready = 1;
        if (!m->toolchain_ready) {
            bios_switch_revert(m);
            m->setup_open = 1;
            m->setup_step = 0;
            return;
        }
    }
    if (rom_chosen(m) && prepare_available(m)) {
        path_memo_write_all(m);
        job_start_disc_prepare(m, m->rom_path);
        return;
    }
    bios_switch_revert(m);
    m->setup_open = 1;
    m->setup_step = 1;
}

void bios_not_ready_rebuild(LauncherModel* m) {
    if (m->job_busy) return;
    m->bios_not_ready_open = 0;
    bios_regenerate(m);
}

void bios_not_ready_use_free(LauncherModel* m) {
    m->bios_not_ready_open = 0;
    bios_select_file(m, "");
}

void bios_not_ready_cancel(LauncherModel* m) {
    m->bios_not_ready_open = 0;
}

// ---- Modals ------------------------------------------------------------------------------

namespace {

// The shared layout of both firmware modals; returns the pressed button (1 rebuild, 2 free
// firmware, 3 cancel) or 0.
int firmware_modal(LauncherModel* m, const LauncherTheme* t, bool wanted, const char* name,
                   float wrap, const char* explanation, const char* selection_label,
                   const char* selection) {
    if (wanted && !ImGui::IsPopupOpen(name)) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                                ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        ImGui::OpenPopup(name);
    }
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return 0;
    int pressed = 0;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    ImGui::TextUnformatted(explanation);
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_text_dim));
    if (selection[0])
        ImGui::Text("%s %s", selection_label, selection);
    else
        ImGui::Text("%s %s", selection_label, bios_free_name);
    ImGui::PopStyleColor();
    if (m->bios_message[0]) {
        ImGui::Dummy(ImVec2(0, 6));
        ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_warning));
        ImGui::TextUnformatted(m->bios_message);
        ImGui::PopStyleColor();
    }
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 12));
    const bool can_rebuild = rom_chosen(m) && prepare_available(m);
    ImGui::BeginDisabled(!can_rebuild);
    if (ImGui::Button("Generate & rebuild…", ImVec2(200, 32))) pressed = 1;
    ImGui::EndDisabled();
    if (!can_rebuild && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Select a disc image first");
    ImGui::SameLine();
    char use_free[64];
    std::snprintf(use_free, sizeof use_free, "Use %s", bios_free_name);
    if (ImGui::Button(use_free, ImVec2(130, 32))) pressed = 2;
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(100, 32))) pressed = 3;
    if (!wanted || pressed) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return pressed;
}

}   // namespace

void popup_switch_bios(LauncherModel* m, const LauncherTheme* t) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "This retail BIOS is not compiled into the current build yet. Generate & "
                  "rebuild generates its firmware sources and rebuilds the game with the current "
                  "disc and toolchain. Switching to %s never needs a rebuild: use its button "
                  "instead.",
                  bios_free_name);
    switch (firmware_modal(m, t, m->bios_switch_open != 0, "Switch BIOS?", 420, text,
                           "Selected:", m->bios_pending)) {
    case 1: bios_switch_accept(m); break;
    case 2:
        bios_switch_close(m);
        bios_select_file(m, "");
        break;
    case 3: bios_switch_close(m); break;
    default: break;
    }
}

void popup_bios_not_ready(LauncherModel* m, const LauncherTheme* t) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "The selected retail BIOS is not compiled into this build. Generate & rebuild "
                  "with it (same disc and toolchain), switch to %s to play without rebuilding, "
                  "or cancel and keep the current selection.",
                  bios_free_name);
    switch (firmware_modal(m, t, m->bios_not_ready_open != 0, "BIOS not ready to Play", 440, text,
                           "Current selection:", m->settings.bios_path)) {
    case 1: bios_not_ready_rebuild(m); break;
    case 2: bios_not_ready_use_free(m); break;
    case 3: bios_not_ready_cancel(m); break;
    default: break;
    }
}

// ---- SYSTEM panel and picker ---------------------------------------------------------------

void bios_pick_file(LauncherModel* m, const char* title, bool inside_wizard) {
    static const char* const patterns[] = {"*.bin", "*.rom"};
    const char* description = "BIOS image (.bin .rom)";
    if (picker_native_available()) {
        char path[1024] = "";
        const int r = pick_file_checked(title, patterns, 2, description, path, sizeof path);
        if (r == 1) {
            picker_request.kind = picker_kind_firmware;
            bios_select_file(m, path);
            return;
        }
        if (r == 0) return;
    }
    picker_open(m, picker_kind_firmware, title, patterns, 2, description, inside_wizard);
}

void panel_system(LauncherModel* m, const LauncherTheme* t) {
    ui_section_header(t, "SYSTEM");
    const char* id = m->profile ? m->profile->id : "";
    const bool handheld = std::strcmp(id, "lpx") == 0;
    const bool disc = std::strcmp(id, "orx") == 0;
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(14, 8));
    const float gap = t->metrics[metric_label_gap];
    ImGui::TextColored(ui_colour(t, colour_text_dim), "BIOS");
    ImGui::SameLine(0, gap);
    const float avail = ImGui::GetContentRegionAvail().x;
    float fit_w = avail - 96 - t->metrics[metric_gap];
    if (fit_w < 50) fit_w = 50;
    char fitted[512];
    const char* path = m->settings.bios_path;
    if (path[0]) {
        ImGui::TextColored(ui_colour(t, colour_text), "%s",
                           ui_fit_text_ellipsis(path, fit_w, fitted, sizeof fitted));
    } else {
        ImGui::TextColored(ui_colour(t, colour_text_dim), "%s",
                           handheld ? "Retail LPX BIOS required" : bios_free_name);
    }
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 96);
    if (ImGui::Button("Browse##bios", ImVec2(96, 34)))
        bios_pick_file(
            m, handheld ? "Select Lumo Pocket Plus BIOS (lpx_bios.bin)" : "Select BIOS file",
            false);
    const float indent = gap + ImGui::CalcTextSize("BIOS").x;
    // Why the file last browsed was not taken, under the row it was browsed from, scrolled
    // into view when it is new (the panel may stand below the fold).
    if (m->bios_refused != bios_refusal_none && m->bios_message[0]) {
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", m->bios_message);
        ImGui::PopTextWrapPos();
        if (m->bios_refused == bios_refusal_new) {
            ImGui::ScrollToItem(ImGuiScrollFlags_KeepVisibleEdgeY);
            m->bios_refused = bios_refusal_seen;
        }
    }
    if (disc) {
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
        char use_free[64];
        std::snprintf(use_free, sizeof use_free, "Use %s", bios_free_name);
        ImGui::BeginDisabled(!path[0]);
        if (ImGui::Button(use_free, ImVec2(0, 34))) bios_select_file(m, "");
        ImGui::EndDisabled();
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip(path[0] ? "Switch to %s without a rebuild."
                                      : "%s is already selected.",
                              bios_free_name);
        if (m->hooks.fmv_optimize_cb) {
            ImGui::Dummy(ImVec2(0, 14));
            ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour_text_dim));
            ImGui::TextWrapped("Train this PC on the intro FMV, then rebuild with profile-guided "
                               "optimization. Safe for rollback netplay — each peer may optimize "
                               "independently.");
            ImGui::PopStyleColor();
            ImGui::Dummy(ImVec2(0, 8));
            const bool enabled = setup_media_usable(m) && !m->job_busy;
            ImGui::BeginDisabled(!enabled);
            if (ImGui::Button("Optimize FMV Playback", ImVec2(0, 34))) job_request_fmv_optimize(m);
            ImGui::EndDisabled();
            if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
                ImGui::SetTooltip("%s", enabled ? "Instruments the game, plays the intro (about 3 "
                                                  "minutes) and rebuilds with profile-guided "
                                                  "optimization, reusing the generated sources."
                                        : m->job_busy ? "A build job is already running."
                                                      : "Select a disc image first.");
        }
    } else if (path[0]) {
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
        if (ImGui::Button("Clear##bios", ImVec2(0, 34))) bios_select_file(m, "");
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", handheld ? "Remove this selection. A retail LPX BIOS is "
                                               "required before the game can launch."
                                             : "Stop using this BIOS and go back to the one "
                                               "included with this build.");
    }
    ImGui::PopStyleVar();
}
