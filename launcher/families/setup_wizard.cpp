// Disc identity, the disc checklist and the first-run setup wizard.
#include "imgui_compat.h"
#include "launcher_extras.h"
#include "launcher_pages.h"
#include "launcher_pickers.h"
#include "launcher_text.h"

#include <imgui.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Placeholder serial for a disc nobody identified.
constexpr const char* fallback_serial = "ORXX-00000";
// Shown in the toolchain page's prose and in the zip picker's title; the two addresses below are
// separate strings, so a change of pack touches all three.
constexpr const char* toolchain_pack = "Kestrel Tools";
constexpr const char* toolchain_repo_url = "https://github.com/kestrel-tools/portable-toolchain";
constexpr const char* toolchain_releases_url =
    "https://github.com/kestrel-tools/portable-toolchain/releases";
constexpr const char* redumper_url = "https://github.com/superg/redumper";
constexpr const char* retail_bios_file = "orx_bios.bin";

// Tries the word at each position of the text, so "my orx1 unit" matches "ORX" at its fourth
// character. The comparison ends at the text's terminator and does not read past it. An empty text
// matches nothing, and neither pointer may be null.
bool contains_ignoring_case(const char* text, const char* word) {
    const std::size_t n = std::strlen(word);
    for (const char* c = text; *c; ++c)
        if (strncasecmp(c, word, n) == 0) return true;
    return false;
}

// A null or empty label falls back to "ROM". The result points into the model or at a literal, so
// it must not be freed and holds only as long as the model's label does.
const char* media_word(const LauncherModel* m) {
    return m->media_label && m->media_label[0] ? m->media_label : "ROM";
}

const char* game_title(const LauncherModel* m) {
    return m->title && m->title[0] ? m->title : "this game";
}

// The text is passed as an argument to "%s", so a percent sign in a path or a host's message is
// printed as it stands. The colour push and pop must stay paired, or the colour leaks into later
// items.
void wrapped(const LauncherTheme* t, ThemeColourRole colour, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_colour(t, colour));
    ImGui::TextWrapped("%s", text);
    ImGui::PopStyleColor();
}

// The dummy counts as an item, so the style's item spacing is added on top of h.
void space(float h) {
    ImGui::Dummy(ImVec2(0, h));
}

// A text link: the address runs in the desktop's opener, as an argument list.
void text_link(const LauncherTheme* t, const char* label, const char* url) {
    ImGui::TextColored(ui_colour(t, colour_accent), "%s", label);
    // The hover and click tests refer to the last item submitted, so nothing may be drawn between
    // the text and these tests.
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::SetTooltip("%s", url);
    }
    if (ImGui::IsItemClicked()) {
        const char* argv[] = {"xdg-open", url, nullptr};
        char ignored[64];
        platform_run_capture(argv, 5000, ignored, sizeof ignored);
    }
}

// A page's body, above its status lines and buttons, stands in a child of its own: as
// high as its content while the popup fits its height limit, else as high as the limit
// leaves, with a scroll bar, so that the buttons at the foot stay on screen. Both heights
// are measured each frame for the next one.
float body_height, foot_height, foot_top;

// Opens the scrolling child that body_end closes; limit is the popup's greatest height. The room
// is what the title bar, the window padding, one item gap and last frame's foot leave: with a
// limit of 800, a 20 px title bar, padding 8, spacing 4 and a foot of 100, it is 800 - 20 - 16 - 4
// - 100 = 660.
void body_begin(float limit) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float room = limit - ImGui::GetFrameHeight() - 2 * style.WindowPadding.y -
                       style.ItemSpacing.y - foot_height;
    // A child height of 0 would mean "take the remaining space" to ImGui, so the height is kept at
    // 1 or more while nothing has been measured yet.
    float h = body_height > 1 ? body_height : 1;
    // With 80 px of room or less the child keeps its full content height, as a scrolling strip
    // that low would be hard to use; the popup's own size limit then applies.
    const bool scroll = h > room && room > 80;
    if (scroll) h = room;
    // A first frame 1 px high still lays its items out (the auto-resize flag keeps the
    // library from skipping them), so the next frame knows the height.
    ImGui::BeginChild("setup_body", ImVec2(0, h), false,
                      scroll ? 0
                             : ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_AlwaysAutoResize);
}

// Each page calls this itself, between its last body item and its status lines, while setup_wizard
// makes the matching body_begin call.
void body_end() {
    // Must be read before EndChild, while the cursor still belongs to the child. The cursor stands
    // one item gap below the last item, so that gap is taken off. The position is relative to the
    // content, so scrolling does not change the measured height.
    body_height = ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y;
    ImGui::EndChild();
    // Now in the popup's own coordinates: setup_wizard subtracts this from the cursor after the
    // Quit button to get the foot's height.
    foot_top = ImGui::GetCursorPosY();
}

// Both messages can show at once, and each takes no space when empty. They are part of the foot,
// so a new message changes foot_height and the body's room follows on the next frame.
void status_lines(const LauncherModel* m, const LauncherTheme* t) {
    if (m->status_text[0]) {
        space(8);
        wrapped(t, colour_success, m->status_text);
    }
    if (m->error_text[0]) {
        space(6);
        wrapped(t, colour_warning, m->error_text);
    }
}

void state_word(const LauncherTheme* t, bool ok) {
    ImGui::TextColored(ui_colour(t, ok ? colour_success : colour_warning), "%s",
                       ok ? "OK" : "Needed");
}

// The native picker, else the built-in browser inside the wizard.
bool wizard_pick(LauncherModel* m, PickerKind kind, const char* title, const char* const* patterns,
                 int count, const char* description, char* out, std::size_t size) {
    // True means that a path is in out and the caller may use it now. False covers both a
    // cancelled dialog and the built-in browser having been asked for instead, so callers must not
    // treat it as an error.
    if (picker_native_available()) {
        const int r = pick_file_checked(title, patterns, count, description, out, size);
        if (r == 1) {
            // The native path does not go through picker_open, which takes the kind as an
            // argument, so the kind is recorded here.
            picker_request.kind = kind;
            return true;
        }
        // A result of 0 ends the request without a second dialog; any value other than 0 and 1
        // falls through to the built-in browser.
        if (r == 0) return false;
    }
    // No path exists yet at this point. While the request is open and embedded, setup_wizard draws
    // the browser in place of the page.
    picker_open(m, kind, title, patterns, count, description, true);
    return false;
}

// Draws step 0 of the wizard. Everything up to body_end lies in the scrolling body; the status
// lines and the buttons after it form the foot.
void toolchain_page(LauncherModel* m, const LauncherTheme* t) {
    // Chooses between the update wording and the first-install wording for the whole page. Once
    // toolchain_keep is set the update is no longer offered, until Back on the firmware page
    // clears it.
    const bool wants_update = m->toolchain_ready && m->toolchain_update && !m->toolchain_keep;
    ImGui::TextColored(ui_colour(t, colour_accent), "%s",
                       wants_update ? "Toolchain update" : "Build tools");
    // One buffer serves all the paragraphs: each is drawn before the next is formatted over it.
    // Longer text is cut at the buffer's end by snprintf.
    char text[512];
    if (wants_update)
        std::snprintf(text, sizeof text,
                      "%s found a newer portable cmake/clang pack. Update now (recommended), keep "
                      "your current install for this session, or install from an offline zip.",
                      game_title(m));
    else
        std::snprintf(text, sizeof text,
                      "%s builds its game sources on this machine. Install the %s portable "
                      "cmake/clang pack, or provide a matching zip for offline setup.",
                      game_title(m), toolchain_pack);
    wrapped(t, colour_text_dim, text);
    space(12);
    ImGui::TextUnformatted("1. Portable toolchain");
    std::snprintf(text, sizeof text,
                  "Automatic download fetches the latest %s release and caches it for reuse "
                  "across titles (no per-game version pin). Untick it to browse a local zip (for "
                  "offline machines, a release asset from the repository below).",
                  toolchain_pack);
    wrapped(t, colour_text_dim, text);
    // One known version is enough to show this line, and the other then reads as a dash. During an
    // update it is always shown, in the warning colour.
    if (wants_update || m->toolchain_installed[0] || m->toolchain_latest[0]) {
        space(4);
        ImGui::TextColored(ui_colour(t, wants_update ? colour_warning : colour_success),
                           "Installed: %s   Latest: %s",
                           m->toolchain_installed[0] ? m->toolchain_installed : "—",
                           m->toolchain_latest[0] ? m->toolchain_latest : "—");
    }
    space(4);
    ImGui::TextColored(ui_colour(t, colour_text_dim), "Source / manual download:");
    ImGui::SameLine();
    text_link(t, toolchain_repo_url, toolchain_repo_url);
    space(6);
    // The checkbox needs a bool while the model holds an int, so a copy is edited and written back
    // only on the frame the user changes it.
    bool download = m->toolchain_auto_download != 0;
    if (ImGui::Checkbox(wants_update ? "Download toolchain update##tc"
                                     : "Download latest portable toolchain##tc",
                        &download)) {
        m->toolchain_auto_download = download ? 1 : 0;
        // Ticking the box drops the last error, while unticking leaves it on screen.
        if (download) m->error_text[0] = '\0';
    }
    // Tests the model and not the local copy, so the zip section appears or goes in the same frame
    // as the click.
    if (!m->toolchain_auto_download) {
        space(8);
        ImGui::TextUnformatted("Toolchain zip");
        std::snprintf(text, sizeof text, "Choose a %s zip from the repository's releases.",
                      toolchain_pack);
        wrapped(t, colour_text_dim, text);
        text_link(t, "Open the releases page", toolchain_releases_url);
        space(4);
        // Says only that a path is stored; the archive itself is not opened here.
        const bool chosen = m->toolchain_zip[0] != '\0';
        state_word(t, chosen);
        ImGui::SameLine();
        char fitted[512];
        ImGui::TextColored(ui_colour(t, chosen ? colour_text : colour_text_dim), "%s",
                           chosen
                               ? ui_fit_text_ellipsis(m->toolchain_zip, 320, fitted, sizeof fitted)
                               : "(none selected)");
        ImGui::SameLine();
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
        if (ImGui::Button("Browse zip…##tc", ImVec2(128, 32))) {
            static const char* const zip[] = {"*.zip"};
            char title[96];
            std::snprintf(title, sizeof title, "Select %s toolchain zip", toolchain_pack);
            char path[1024] = "";
            if (wizard_pick(m, picker_kind_toolchain, title, zip, 1, "Toolchain zip archives", path,
                            sizeof path))
                model_set_toolchain_zip(m, path);
        }
        ImGui::PopStyleVar();
    }
    body_end();
    status_lines(m, t);
    space(14);
    // One answer serves both the disabled state and the tooltip, so they agree within the frame
    // even if the button's click changes the model.
    const bool can = toolchain_can_continue(m);
    ImGui::BeginDisabled(!can);
    if (ImGui::Button(wants_update ? "Update##tc_next" : "Next##tc_next", ImVec2(140, 34)))
        job_start_toolchain(m);
    ImGui::EndDisabled();
    // ImGui reports a disabled item as not hovered unless this flag is given, so without it the
    // explanation would not appear.
    if (!can && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Enable automatic download or select a toolchain zip");
    if (wants_update) {
        ImGui::SameLine();
        if (ImGui::Button("Skip for now##tc_skip", ImVec2(140, 34))) toolchain_keep_current(m);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Keep the installed toolchain for this session.");
    }
}

// Writes the extension with its dot, in the case the path has, such as ".BIN", for the caller's
// message. The buffer is written even when the answer is false, but left untouched when the path
// has no dot, so it may be read only after true. A dot in a folder name does no harm: "/a.b/disc"
// gives ".b/disc", which matches nothing.
bool extension_is_track_image(const char* path, char* ext, std::size_t size) {
    const char* dot = std::strrchr(path, '.');
    if (!dot) return false;
    launcher_copy_text(ext, size, dot);
    return strcasecmp(dot, ".bin") == 0 || strcasecmp(dot, ".img") == 0 ||
           strcasecmp(dot, ".car") == 0;
}

// Draws the BIOS choice where the host uses one, the media choice, the optional prepare step and
// the finishing buttons. The family numbers come from system_family: 1 for Orrivox, 2 for Lumo
// Pocket Plus, 3 for Super Quenta and 0 for the rest.
void firmware_page(LauncherModel* m, const LauncherTheme* t) {
    const int family = system_family(m->system_name);
    const bool bios = m->hooks.uses_bios != 0;
    const bool disc = m->profile && m->profile->media_kind == media_kind_disc;
    const char* media = media_word(m);
    ImGui::TextColored(ui_colour(t, colour_accent), "Setup required");
    char text[768];
    // The order of the branches matters: families 1 and 2 have their own text only when a BIOS is
    // used, and without one they fall through to the last, general text.
    if (family == 1 && bios)
        std::snprintf(text, sizeof text,
                      "%s needs a playable %s before launch. This build includes %s by default; "
                      "setup also looks for a retail BIOS file beside the install and uses it when "
                      "found (otherwise %s stays selected). You need a Redump-style .cue with its "
                      ".bin tracks beside it (.iso is not accepted). Pick your image below (you "
                      "must legally own these dumps).",
                      game_title(m), media, bios_free_name, bios_free_name);
    else if (family == 2 && bios)
        std::snprintf(text, sizeof text,
                      "%s needs a Lumo Pocket Plus BIOS dump and a playable %s before you can "
                      "launch. Pick both below (you must legally own these dumps).",
                      game_title(m), media);
    else if (family == 3)
        std::snprintf(text, sizeof text,
                      "%s needs a playable Super Quenta %s before you can launch. Pick your file "
                      "below (you must legally own this dump).",
                      game_title(m), media);
    else if (bios)
        std::snprintf(text, sizeof text,
                      "%s needs a BIOS image and a playable %s before you can launch. Pick both "
                      "below (you must legally own these dumps).",
                      game_title(m), media);
    else
        std::snprintf(text, sizeof text,
                      "%s needs a playable %s before you can launch. Pick your file below (you "
                      "must legally own this dump).",
                      game_title(m), media);
    wrapped(t, colour_text_dim, text);
    space(10);
    char fitted[512];
    if (bios) {
        const char* heading = "1. BIOS";
        const char* help = "Browse for a BIOS image required by this console.";
        const char* picker_title = "Select BIOS file";
        const char* empty = "(none selected)";
        // Declared outside the branches because help and picker_title may point into these buffers
        // and are read after the branches end.
        char disc_help[320], disc_title[96];
        if (family == 2) {
            heading = "1. LPX BIOS (required)";
            help = "Select the handheld's 16 KB firmware dump (lpx_bios.bin, SHA-1 starting "
                   "4e1f...). Setup packages do not ship a redistributable LPX BIOS.";
            picker_title = "Select LPX BIOS (lpx_bios.bin)";
        } else if (family == 1) {
            heading = "1. Orrivox BIOS (optional)";
            std::snprintf(disc_help, sizeof disc_help,
                          "%s is the default. Setup picks a validated retail BIOS file beside the "
                          "install when it finds one; otherwise you may browse for a dump of "
                          "exactly 512 KB.",
                          bios_free_name);
            help = disc_help;
            std::snprintf(disc_title, sizeof disc_title, "Select retail BIOS (%s)",
                          retail_bios_file);
            picker_title = disc_title;
            // For this family an empty path stands for the included BIOS, so its name is shown
            // where other families read "(none selected)".
            empty = bios_free_name;
        }
        ImGui::TextUnformatted(heading);
        wrapped(t, colour_text_dim, help);
        // The word follows bios_ok and not the path beside it, so the row can read "OK" while no
        // file is chosen.
        state_word(t, m->bios_ok != 0);
        ImGui::SameLine();
        const char* path = m->settings.bios_path;
        ImGui::TextColored(ui_colour(t, path[0] ? colour_text : colour_text_dim), "%s",
                           path[0] ? ui_fit_text_ellipsis(path, 300, fitted, sizeof fitted)
                                   : empty);
        ImGui::SameLine();
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
        if (ImGui::Button("Browse BIOS##setup", ImVec2(120, 32)))
            bios_pick_file(m, picker_title, true);
        if (family == 1) {
            ImGui::SameLine();
            char use_free[64];
            std::snprintf(use_free, sizeof use_free, "Use %s##setup", bios_free_name);
            // Without a chosen file there is nothing to switch away from, so the button is
            // disabled and its tooltip says why.
            ImGui::BeginDisabled(!path[0]);
            if (ImGui::Button(use_free, ImVec2(128, 32))) bios_select_file(m, "");
            ImGui::EndDisabled();
            if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
                ImGui::SetTooltip(path[0] ? "Switch to %s without a rebuild."
                                          : "%s is already selected.",
                                  bios_free_name);
        }
        ImGui::PopStyleVar();
        if (m->bios_message[0]) {
            wrapped(t, m->bios_warn ? colour_warning : colour_text_dim, m->bios_message);
            space(12);
        }
    }
    char heading[96];
    // The steps are numbered by what is shown: with a BIOS section the media is step 2 and the
    // prepare step 3, without one they are 1 and 2.
    std::snprintf(heading, sizeof heading, "%s. %s image", bios ? "2" : "1", media);
    ImGui::TextUnformatted(heading);
    if (family == 1) {
        std::snprintf(text, sizeof text,
                      "Games of this family need a .cue + .bin dump with every track the game "
                      "requires. Multitrack discs are often Redump-formatted dumps; you can make "
                      "one from the physical disc with redumper (%s). A single-track .bin or .iso "
                      "cannot be converted to multitrack.",
                      redumper_url);
        wrapped(t, colour_text_dim, text);
        text_link(t, "Open redumper", redumper_url);
    } else {
        wrapped(t, colour_text_dim,
                family == 2   ? "Select your verified Lumo Pocket Plus ROM (.lpx)."
                : family == 3 ? "Select your Super Quenta ROM (.skc / .smc)."
                              : "Select your game ROM file.");
    }
    // The row judges the media as Continue and PLAY do (model_media_playable): no file of
    // known size, a failed disc, every verdict that is not recognised (also any value
    // outside the named ones) and a file that is not the one the host's digests name read
    // "Needed".
    // Tracks that do not match the release do not: such a disc plays (the warning below).
    const bool media_ok = setup_media_usable(m);
    // The word comes from setup_media_row_ok, while media_ok from the line above is kept for the
    // prepare button further down; the two are separate tests.
    state_word(t, setup_media_row_ok(m));
    ImGui::SameLine();
    ImGui::TextColored(ui_colour(t, colour_text), "%s",
                       m->has_rom ? ui_fit_text_ellipsis(m->rom_path, 360, fitted, sizeof fitted)
                                  : "(none selected)");
    ImGui::SameLine();
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
    char button[96];
    std::snprintf(button, sizeof button, "Browse %s", media);
    // The ID is given apart from the label, so the button keeps its identity whatever the media
    // word is.
    if (ui_button_text("##browse_media_setup", button, ImVec2(128, 32))) {
        char title[96];
        if (family == 1)
            std::snprintf(title, sizeof title, "Select %s (.cue)", media);
        else
            std::snprintf(title, sizeof title, "Select %s", media);
        const SystemProfile* p = m->profile;
        // A list counts only with a positive length. Otherwise the list, the count and the
        // description all go as null or 0 together, so the picker does not get a count without a
        // list.
        const bool patterns = p && p->file_patterns && p->file_pattern_count > 0;
        char path[1024] = "";
        if (wizard_pick(m, picker_kind_rom, title, patterns ? p->file_patterns : nullptr,
                        patterns ? p->file_pattern_count : 0,
                        patterns ? p->file_description : nullptr, path, sizeof path))
            model_set_rom(m, path);
    }
    ImGui::PopStyleVar();
    if (disc && m->has_rom && !setup_disc_tracks_ok(m)) {
        // The checklist shows the tracks only where netplay is offered: the page says it
        // here for every profile, as the warning it is (the disc still plays, and Continue
        // does not wait for it).
        const DiscIdentity& d = m->disc_identity;
        // Where netplay is available disc_checklist prints the note itself, so it is left out here
        // and does not appear twice.
        const bool note = d.note[0] && !m->netplay_available;
        // The tail is put together from pieces. Without netplay and with the note "Track 2
        // differs" it reads "The game plays from it. Track 2 differs"; with netplay it reads "The
        // game plays from it; netplay needs the matching dump."
        std::snprintf(text, sizeof text,
                      "Warning: the disc's tracks (%d found) are not the release's layout. The "
                      "game plays from it%s%s%s",
                      d.track_count,
                      m->netplay_available ? "; netplay needs the matching dump." : ".",
                      note ? " " : "", note ? d.note : "");
        wrapped(t, colour_warning, text);
    }
    if (disc) disc_checklist(m, t, ImGui::GetContentRegionAvail().x);
    char ext[32];
    // Only a warning: the picked file stays selected. The && order matters, since ext is filled by
    // the last test and is read only inside the block.
    if (family == 1 && m->has_rom && extension_is_track_image(m->rom_path, ext, sizeof ext)) {
        std::snprintf(text, sizeof text,
                      "You picked a track image (%s). Prefer the matching .cue in the same folder "
                      "so multitrack discs are handled correctly.",
                      ext);
        wrapped(t, colour_warning, text);
    }
    const LauncherGameDesc& h = m->hooks;
    // Either callback is enough to offer the step; a host with neither gets no heading and no
    // button.
    if (h.prepare_cb || h.prepare_progress_cb) {
        space(12);
        // The host's own wording wins when it is neither null nor empty, and the family decides
        // otherwise. The help text and the button label below follow the same rule.
        const char* step = h.setup_step_title && h.setup_step_title[0] ? h.setup_step_title
                           : family == 1                               ? "Generate from disc"
                                         : "Convert raw dump (optional)";
        std::snprintf(heading, sizeof heading, "%s. %s", bios ? "3" : "2", step);
        ImGui::TextUnformatted(heading);
        wrapped(t, colour_text_dim,
                h.setup_step_help && h.setup_step_help[0] ? h.setup_step_help
                : family == 1
                    ? "Uses the selected .cue + track .bin files with the local SDK, then "
                      "verifies digests against the game identity. Always point Generate "
                      "at the .cue when both files exist."
                    : "If your disc image is a raw dump that this game cannot boot "
                      "directly, convert it here. Output is written next to the game.");
        // Tried from top to bottom, so a family 1 host with auto_rebuild and a rebuild callback
        // reads "Generate & rebuild…" and not "Prepare disc…".
        const char* label = h.setup_action_label && h.setup_action_label[0] ? h.setup_action_label
                            : h.auto_rebuild && h.rebuild_cb ? "Generate & rebuild…"
                            : family == 1                    ? "Prepare disc…"
                                                             : "Convert raw dump…";
        // With prepare_uses_media the job works on the file chosen above and has to wait until
        // that file is usable. Otherwise the button asks for a file of its own, so it stays
        // enabled with no media selected.
        if (h.prepare_uses_media) {
            ImGui::BeginDisabled(!media_ok);
            if (ui_button_text("##prepare", label, ImVec2(240, 32)))
                job_start_disc_prepare(m, m->rom_path);
            ImGui::EndDisabled();
            if (!media_ok && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
                ImGui::SetTooltip("Select a verified %s first", media);
        } else if (ui_button_text("##prepare", label, ImVec2(240, 32))) {
            static const char* const cue[] = {"*.cue"};
            // The counts 1 and 7 passed below are the lengths of these two lists and must change
            // with them.
            static const char* const raw[] = {"*.cue", "*.iso", "*.bin", "*.img",
                                              "*.car", "*.chd", "*.*"};
            char path[1024] = "";
            const bool ok = family == 1
                                ? wizard_pick(m, picker_kind_rom, "Select disc (.cue)", cue, 1,
                                              "Orrivox disc (.cue)", path, sizeof path)
                                : wizard_pick(m, picker_kind_rom, "Select raw disc dump to convert",
                                              raw, 7, "Disc dump", path, sizeof path);
            if (ok) job_start_disc_prepare(m, path);
        }
    }
    body_end();
    status_lines(m, t);
    space(14);
    // Without the toolchain step there is no earlier page to go back to, so the button is left
    // out.
    if (h.toolchain_used) {
        if (ImGui::Button("Back", ImVec2(100, 34))) {
            // Step 0 makes setup_wizard draw the toolchain page on the next frame. Clearing
            // toolchain_keep lets a skipped update be offered again, and the messages are emptied
            // so that they do not show up on the other page.
            m->setup_step = 0;
            m->toolchain_keep = 0;
            m->status_text[0] = m->error_text[0] = '\0';
        }
        ImGui::SameLine();
    }
    if (!h.require_build) {
        const bool can = setup_can_finish(m);
        // Every reason Continue waits for, so that no disabled Continue is left unexplained.
        char reasons[6][200];
        // The blockers are collected only when the wizard cannot finish; n is the number of lines
        // filled, and the 6 must match the array above.
        const int n = can ? 0 : setup_finish_blockers(m, media, reasons, 6);
        std::string why;
        for (int i = 0; i < n; ++i) {
            if (i) why += '\n';
            why += reasons[i];
        }
        // The same reasons are joined twice, with line breaks for the tooltip and with semicolons
        // for this line: "a BIOS" and "a disc" would give "Continue to launcher needs: a BIOS; a
        // disc."
        if (n > 0) {
            // Also at the page's foot, which stays in view while the body scrolls.
            std::string line = "Continue to launcher needs: ";
            for (int i = 0; i < n; ++i) {
                if (i) line += "; ";
                line += reasons[i];
            }
            line += '.';
            wrapped(t, colour_warning, line.c_str());
            space(6);
        }
        ImGui::BeginDisabled(!can);
        if (ImGui::Button("Continue to launcher", ImVec2(220, 34))) {
            setup_finish(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndDisabled();
        if (!can && !why.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", why.c_str());
        // Puts the Quit button, which setup_wizard draws after this page returns, on the same row.
        ImGui::SameLine();
    } else if (setup_can_finish(m) && m->result != loop_relaunch) {
        setup_finish(m);
    }
}

}   // namespace

// Fills the model's disc record from the first source that answers: the host's callback, then the
// profile's own identify function, then a default record. For a profile that is not a disc the
// record is left as it was.
void disc_identify(LauncherModel* m) {
    if (!m->profile || m->profile->media_kind != media_kind_disc) return;
    DiscIdentity& d = m->disc_identity;
    // Cleared before any source is asked, so that nothing of the previously selected disc remains
    // when none of them answers.
    d = DiscIdentity{};
    if (m->has_rom && m->hooks.disc_identity_cb) {
        // The callback writes into a record of its own. If it fills part of it and then fails,
        // none of that reaches the model and the next source starts from a cleared record.
        DiscIdentity out{};
        if (m->hooks.disc_identity_cb(m->rom_path, &out)) {
            // Ends each string at a fixed last index before it is copied, since a host may fill an
            // array without a terminator. These indices are written by hand and have to follow the
            // field sizes.
            out.serial[15] = out.region[7] = out.digest[64] = out.note[159] = '\0';
            launcher_copy_text(d.serial, sizeof d.serial, out.serial);
            launcher_copy_text(d.region, sizeof d.region, out.region);
            d.iso_ok = out.iso_ok;
            d.verdict = out.verdict;
            d.track_count = out.track_count;
            d.tracks_ok = out.tracks_ok;
            launcher_copy_text(d.digest, sizeof d.digest, out.digest);
            launcher_copy_text(d.note, sizeof d.note, out.note);
            return;
        }
    }
    // Asked even when no file is selected, so a profile can fill the record without one. This is
    // why disc_checklist also tests has_rom before it shows a serial or a region.
    if (m->profile->identify && m->profile->identify(m, &d)) return;
    if (!m->has_rom) return;   // the record is zeroed already
    // A file is selected but no source answered: the placeholder serial and the verified verdict
    // are set. The track fields, the digest and the note are not set here.
    launcher_copy_text(d.serial, sizeof d.serial, fallback_serial);
    launcher_copy_text(d.region, sizeof d.region, m->region && m->region[0] ? m->region : "NTSC-U");
    d.iso_ok = 1;
    d.verdict = disc_verdict_verified;
}

// Matches by substring and ignores case, so "Super Quenta (PAL)" gives 3. The families are tried
// in order, and a name holding words of two of them takes the first. Null, empty and unknown names
// give 0, for which the pages use their general wording.
int system_family(const char* name) {
    if (!name || !name[0]) return 0;
    for (const char* w : {"ORRIVOX", "ORX", "ORX1"})
        if (contains_ignoring_case(name, w)) return 1;
    for (const char* w : {"LUMO POCKET PLUS", "LPX"})
        if (contains_ignoring_case(name, w)) return 2;
    for (const char* w : {"SUPER QUENTA", "SKVS"})
        if (contains_ignoring_case(name, w)) return 3;
    return 0;
}

// The starting values already describe the case without a file, and the empty reason tells
// disc_checklist to draw no line under the headline.
DiscHeadline disc_headline(const LauncherModel* m) {
    DiscHeadline h{};
    h.icon = disc_icon_none;
    h.text = "No disc selected";
    if (!m->has_rom) return h;
    // The tick follows PLAY's rule: a verdict that lets the disc play counts only when PLAY
    // takes the disc, else the disc reads as not recognised, with the reason where the file
    // is not the one the host's digests name.
    if (model_disc_verdict_playable(m) && !model_media_playable(m)) {
        h.text = "Disc not recognized";
        setup_media_mismatch(m, media_word(m), h.reason, sizeof h.reason);
        return h;
    }
    // The default branch also takes values outside the named verdicts, which can arrive from a
    // host's callback; they read as not recognised and keep the icon at none.
    switch (m->disc_identity.verdict) {
    case disc_verdict_verified: h.icon = disc_icon_verified, h.text = "Disc verified"; break;
    case disc_verdict_verified_with_warnings:
        h.icon = disc_icon_warnings, h.text = "Disc verified (warnings)";
        break;
    case disc_verdict_failed: h.icon = disc_icon_failed, h.text = "Disc verification failed"; break;
    case disc_verdict_not_recognised:
    default: h.text = "Disc not recognized"; break;
    }
    return h;
}

// Draws the centred headline, its reason if there is one, then the table of checks. Everything is
// laid out from the cursor's x at entry and the given width, so the caller decides where the block
// stands.
void disc_checklist(LauncherModel* m, const LauncherTheme* t, float width) {
    const DiscIdentity& d = m->disc_identity;
    const bool chosen = m->has_rom;
    const DiscHeadline headline = disc_headline(m);
    const DiscHeadlineIcon icon = headline.icon;
    const char* const text = headline.text;
    // The warning colour is the default and so covers both the verdict with warnings and the disc
    // not recognised; the branches below replace it for the other cases.
    ImVec4 colour = ui_colour(t, colour_warning);
    if (!chosen)
        colour = ui_colour(t, colour_text_dim);
    else if (icon == disc_icon_verified)
        colour = ui_colour(t, colour_success);
    else if (icon == disc_icon_failed)
        colour = ImVec4(0.945f, 0.322f, 0.322f, 1.0f);
    // The icon is the index, so the texture array needs an entry for every icon value, none
    // included. A name of 0 means that there is no picture to draw.
    const LauncherTexture& pic = launcher_textures.verdicts[icon];
    // The height follows the font and the width keeps the picture's proportions: at a 16 px font
    // the height is 21.6, and a 64 x 32 picture becomes 43.2 wide. Without a picture or a positive
    // height the space is square, which also avoids a division by zero.
    const float ih = 1.35f * ImGui::GetFontSize();
    const float iw =
        pic.name && pic.height > 0 ? ih * static_cast<float>(pic.width) / pic.height : ih;
    const float tw = ImGui::CalcTextSize(text).x;
    const float start = ImGui::GetCursorPosX();
    // Centres icon, gap and text as one piece: with a width of 300, an icon of 20 and a text of
    // 100, the offset is (300 - 126) / 2 = 87. Content wider than the checklist starts at its left
    // edge instead of running out to the left.
    float x = start + (width - (iw + 6 + tw)) / 2;
    if (x < start) x = start;
    ImGui::SetCursorPosX(x);
    if (pic.name) {
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(pic.name)),
                     ImVec2(iw, ih));
    } else if (chosen) {
        ui_verdict_badge(icon == disc_icon_verified, t);
    } else {
        // Without a file there is nothing to judge, so an empty space of the icon's size keeps the
        // text where the measurement above expects it.
        ImGui::Dummy(ImVec2(iw, ih));
    }
    ImGui::SameLine(0, 6);
    ImGui::TextColored(colour, "%s", text);
    if (headline.reason[0]) {
        // Under the headline, centred on the checklist's width and wrapped to it.
        const float rw = ImGui::CalcTextSize(headline.reason, nullptr, false, width).x;
        ImGui::SetCursorPosX(start + (width > rw ? (width - rw) / 2 : 0));
        // The wrap position is an x coordinate in the window and not a width, hence start + width.
        // The size above was measured with the same width, so both break the lines alike.
        ImGui::PushTextWrapPos(start + width);
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", headline.reason);
        ImGui::PopTextWrapPos();
    }
    space(8);
    if (ImGui::BeginTable("verdict_checklist", 3, ImGuiTableFlags_SizingStretchProp,
                          ImVec2(width, 0))) {
        ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, 76);
        ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("m", ImGuiTableColumnFlags_WidthFixed, 28);
        // The mark is drawn only for a chosen file, so an empty checklist shows dashes without a
        // row of failed marks.
        auto row = [&](const char* label, const char* value, bool ok) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextColored(ui_colour(t, colour_text_dim), "%s", label);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(value);
            ImGui::TableNextColumn();
            if (chosen) ui_verdict_badge(ok, t);
        };
        row("Serial", chosen && d.serial[0] ? d.serial : "—", d.serial[0] != '\0');
        row("Region", chosen && d.region[0] ? d.region : "—", d.region[0] != '\0');
        row("ISO header", !chosen ? "—" : d.iso_ok ? "OK" : "Mismatch", d.iso_ok != 0);
        // The track layout matters for netplay only (peers must hold the same disc).
        if (m->netplay_available && chosen && (d.track_count > 0 || d.note[0])) {
            char tracks[16];
            // A count of 0 gets here only when there is a note, and then reads as a dash and not
            // as a disc with no tracks.
            if (d.track_count > 0)
                std::snprintf(tracks, sizeof tracks, "%d", d.track_count);
            else
                launcher_copy_text(tracks, sizeof tracks, "—");
            row("Tracks", tracks, d.tracks_ok != 0);
        }
        ImGui::EndTable();
    }
    // The note explains a failed Tracks row, so it is left out when the tracks match.
    if (m->netplay_available && chosen && d.note[0] && !d.tracks_ok) {
        space(4);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        ImGui::TextColored(ui_colour(t, colour_warning), "%s", d.note);
        ImGui::PopTextWrapPos();
    }
}

void setup_wizard(LauncherModel* m, const LauncherTheme* t) {
    // A started job is polled to its end and its modal drawn whether or not the host offers
    // the build group: a host may offer the FMV jobs alone, and a job nobody polls keeps
    // PLAY waiting for as long as the launcher runs.
    const bool wizard = m->hooks.build_ops_present && m->setup_open;
    // Jobs are looked after even with the wizard closed; this returns early only when there is
    // neither a wizard to show nor a running or failed job.
    if (!wizard && !m->job_busy && !m->job_failed) return;
    // Polled before the tests below, so a job that ends in this frame is already seen as ended.
    // While one runs or has failed, its modal takes the place of the wizard.
    job_poll(m);
    if (m->job_busy || m->job_failed) {
        job_modal(m, t);
        return;
    }
    if (!m->hooks.build_ops_present) return;
    const char* name = "First-run setup";
    const bool browsing = picker_request.open && picker_request.embedded;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // The popup is closed whenever a job takes over. As setup_open stays set until the setup is
    // finished, this opens the popup again once the job modal is gone.
    if (m->setup_open && !ImGui::IsPopupOpen(name)) ImGui::OpenPopup(name);
    // The pivot of 0.5 places the window's centre, not its corner, at the middle of the viewport.
    // It is set every frame, so the popup stays centred as its height changes.
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x / 2, vp->Pos.y + vp->Size.y / 2),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(browsing ? 720.0f : 640.0f, 0));
    // The same 0.92 of the work area goes to body_begin, and the two must stay equal: on a work
    // area 1000 px high both give 920. If this one were lower, the foot would be pushed out of
    // view.
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(FLT_MAX, 0.92f * vp->WorkSize.y));
    // EndPopup may be called only when this returns true, so the early return leaves it out.
    if (!ImGui::BeginPopupModal(name, nullptr,
                                ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize))
        return;
    if (browsing) {
        browser_draw_modal(m, t, false);
    } else {
        body_begin(0.92f * vp->WorkSize.y);
        // Step 0 counts only where the host uses the toolchain; any other host starts on the
        // firmware page whatever setup_step holds.
        if (m->hooks.toolchain_used && m->setup_step == 0)
            toolchain_page(m, t);
        else
            firmware_page(m, t);
        if (ImGui::Button("Quit", ImVec2(100, 34))) m->result = loop_quit;
        // Measured after the last item of the foot, less the gap that follows it: a foot_top of
        // 500, a cursor at 604 and a spacing of 4 give 100, which body_begin uses on the next
        // frame. Buttons added to the foot must come before this line.
        foot_height = ImGui::GetCursorPosY() - foot_top - ImGui::GetStyle().ItemSpacing.y;
    }
    // A job that started from a button takes over: the job modal comes next frame.
    if (!m->setup_open || m->job_busy) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}
