// File pickers: the desktop's dialogs with their extension check, and the built-in
// browser drawn with the launcher's UI library.
#include "launcher_pickers.h"

#include "imgui_compat.h"
#include "launcher_family.h"
#include "launcher_internal.h"

#include "launcher_text.h"
#include "platform.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

PickerRequest picker_request;

namespace {

// The desktop's warning box through zenity when it is installed (argument list, time
// limit); the text always goes to stderr as well.
void default_warning(void*, const char* title, const char* text) {
    std::fprintf(stderr, "[launcher] %s: %s\n", title, text);
    const std::string t = std::string("--title=") + title;
    const std::string body = std::string("--text=") + text;
    const char* argv[] = {"zenity", "--warning", t.c_str(), body.c_str(), nullptr};
    char sink[16];
    platform_run_capture(argv, 120000, sink, sizeof sink);
}

bool is_dir(const char* path) {
    std::error_code ec;
    return path && path[0] && fs::is_directory(fs::path(path), ec);
}
bool is_file(const char* path) {
    std::error_code ec;
    return path && path[0] && fs::is_regular_file(fs::path(path), ec);
}

const char* file_name_of(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return name;
}

// The native pick's extension rule: "*" and "*.*" accept anything; "*.ext" accepts a file
// whose extension (from the file name's last '.') equals ".ext" without regard to case.
bool extension_accepted(const char* const* patterns, int count, const char* path) {
    if (!path || !path[0]) return false;
    const char* name = file_name_of(path);
    const char* ext = std::strrchr(name, '.');
    for (int i = 0; i < count; ++i) {
        const char* p = patterns[i];
        if (!p || !p[0]) continue;
        if (std::strcmp(p, "*") == 0 || std::strcmp(p, "*.*") == 0) return true;
        if (p[0] == '*' && p[1] == '.' && p[2] && ext && strcasecmp(ext, p + 1) == 0) return true;
    }
    return false;
}

PlatformFileFilter filter_for(const char* const* patterns, int count, const char* description,
                              std::string* joined) {
    joined->clear();
    for (int i = 0; i < count; ++i) {
        if (!patterns[i] || !patterns[i][0]) continue;
        if (!joined->empty()) *joined += ';';
        *joined += patterns[i];
    }
    return PlatformFileFilter{description && description[0] ? description : "Files",
                              joined->c_str()};
}

PlatformDialogAnswer native_dialog(PlatformDialogKind kind, const char* title,
                                   const char* const* patterns, int count, const char* description,
                                   char* out, std::size_t size) {
    std::string joined;
    const PlatformFileFilter filter = filter_for(patterns, count, description, &joined);
    const bool filtered = count >= 1 && !joined.empty();
    const PlatformDialogAnswer a =
        platform_file_dialog_ask(kind, title, nullptr, &filter, filtered ? 1 : 0, out, size);
    if (a != platform_dialog_chosen || !out[0]) {
        out[0] = '\0';
        if (a == platform_dialog_failed)
            std::fprintf(stderr, "[launcher] the desktop's file dialog did not work; the built-in "
                                 "browser opens instead\n");
        return a == platform_dialog_chosen ? platform_dialog_cancelled : a;
    }
    return a;
}

}   // namespace

PickWarningFn pick_warning = default_warning;
void* pick_warning_context = nullptr;

// ---- Native pickers ----------------------------------------------------------------------

// The desktop's dialogs are the programs platform_file_dialog runs: zenity, else kdialog.
// Without either the callers open the built-in browser instead.
bool picker_native_available() {
    return platform_program_installed("zenity") || platform_program_installed("kdialog");
}

int pick_check_extension(const char* title, const char* const* patterns, int count, char* path) {
    if (!patterns || count < 1) return 0;
    if (extension_accepted(patterns, count, path)) return 0;
    if (pick_warning)
        pick_warning(pick_warning_context, title && title[0] ? title : "Select file",
                     pick_refused_text);
    if (path) path[0] = '\0';
    return 1;
}

int pick_file_checked(const char* title, const char* const* patterns, int count,
                      const char* description, char* out, std::size_t size) {
    if (!out || size == 0) return -1;
    out[0] = '\0';
    const char* t = title && title[0] ? title : "Select file";
    const PlatformDialogAnswer a =
        native_dialog(platform_dialog_open, t, patterns, count, description, out, size);
    if (a == platform_dialog_failed) return -1;
    if (a == platform_dialog_cancelled) return 0;
    return pick_check_extension(t, patterns, count, out) == 0 ? 1 : 0;
}

bool pick_file(const char* title, const char* const* patterns, int count, const char* description,
               char* out, std::size_t size) {
    return pick_file_checked(title, patterns, count, description, out, size) == 1;
}

bool pick_folder(const char* title, char* out, std::size_t size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    return native_dialog(platform_dialog_folder, title && title[0] ? title : "Select folder",
                         nullptr, 0, nullptr, out, size) == platform_dialog_chosen;
}

bool pick_save_file(const char* title, const char* const* patterns, int count,
                    const char* description, char* out, std::size_t size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    return native_dialog(platform_dialog_save, title && title[0] ? title : "Save file", patterns,
                         count, description, out, size) == platform_dialog_chosen;
}

// ---- The panels' pickers -----------------------------------------------------------------

void pick_file_for(LauncherModel* m, const char* title, const char* const* patterns, int count,
                   const char* description, const PickerReturn& back, bool embedded) {
    if (picker_native_available()) {
        char path[1024];
        const int r = pick_file_checked(title, patterns, count, description, path, sizeof path);
        if (r == 1) {
            if (back.hand) back.hand(back.context, m, back.slot, back.item, path);
            return;
        }
        if (r == 0) return;
    }
    picker_open(m, picker_kind_caller, title, patterns, count, description, embedded);
    picker_request.back = back;
}

namespace {

// The native dialog of `kind` when one is installed: true when it answered (a path, handed
// over, or a cancel); false when the built-in browser has to serve.
bool native_for(LauncherModel* m, PlatformDialogKind kind, const char* title,
                const char* const* patterns, int count, const char* description,
                const PickerReturn& back) {
    if (!picker_native_available()) return false;
    char path[1024];
    const PlatformDialogAnswer a =
        native_dialog(kind, title, patterns, count, description, path, sizeof path);
    if (a == platform_dialog_failed) return false;
    if (a == platform_dialog_chosen && back.hand)
        back.hand(back.context, m, back.slot, back.item, path);
    return true;
}

}   // namespace

void pick_folder_for(LauncherModel* m, const char* title, const char* start,
                     const PickerReturn& back) {
    const char* t = title && title[0] ? title : "Select folder";
    if (native_for(m, platform_dialog_folder, t, nullptr, 0, nullptr, back)) return;
    picker_open(m, picker_kind_caller, t, nullptr, 0, nullptr, false);
    PickerRequest& r = picker_request;
    r.back = back;
    r.mode = picker_mode_folder;
    r.selection[0] = '\0';
    r.focus_file = 0;   // no File field in this mode
    if (is_dir(start)) launcher_copy_text(r.folder, sizeof r.folder, start);
}

void pick_save_file_for(LauncherModel* m, const char* title, const char* const* patterns, int count,
                        const char* description, const PickerReturn& back) {
    const char* t = title && title[0] ? title : "Save file";
    char path[1024] = "";
    if (picker_native_available()) {
        const PlatformDialogAnswer a =
            native_dialog(platform_dialog_save, t, patterns, count, description, path, sizeof path);
        if (a == platform_dialog_cancelled) return;
        std::error_code ec;
        if (a == platform_dialog_chosen && !fs::exists(fs::symlink_status(fs::path(path), ec))) {
            if (back.hand) back.hand(back.context, m, back.slot, back.item, path);
            return;
        }
        if (a != platform_dialog_chosen) path[0] = '\0';
    }
    picker_open(m, picker_kind_caller, t, patterns, count, description, false);
    PickerRequest& r = picker_request;
    r.back = back;
    r.mode = picker_mode_save;
    r.selection[0] = '\0';   // a new name, typed in the File field
    if (path[0]) {
        // The desktop's save dialog named a file that exists, and it does not ask before one
        // is replaced (the new file would take the old one's place unasked, a card with its
        // saves made blank): the built-in browser asks, in that file's folder, as it does
        // for a name typed into it.
        const fs::path chosen(path);
        launcher_copy_text(r.folder, sizeof r.folder, chosen.parent_path().c_str());
        launcher_copy_text(r.selection, sizeof r.selection, chosen.filename().c_str());
        r.confirm_replace = 1;
        r.replace = path;
    }
}

// ---- Built-in browser: rules -------------------------------------------------------------

std::string string_to_lower(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool picker_filter_accepts(const char* path) {
    const std::vector<std::string>& patterns = picker_request.patterns;
    if (patterns.empty()) return true;
    const std::string name = string_to_lower(file_name_of(path ? path : ""));
    for (const std::string& raw : patterns) {
        if (raw.empty()) continue;
        const std::string p = string_to_lower(raw);
        if (p == "*" || p == "*.*") return true;
        if (p.size() >= 2 && p[0] == '*') {
            const std::string tail = p.substr(1);
            if (name.size() >= tail.size() &&
                name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        }
        if (p == name) return true;
    }
    return false;
}

bool picker_entry_less(const PickerEntry& a, const PickerEntry& b) {
    if (a.folder != b.folder) return a.folder;
    return string_to_lower(file_name_of(a.path.c_str())) <
           string_to_lower(file_name_of(b.path.c_str()));
}

std::string picker_save_target(const char* folder, const char* typed) {
    if (!typed || !typed[0]) return "";
    std::string path =
        typed[0] == '/' ? std::string(typed) : (fs::path(folder ? folder : "") / typed).string();
    if (!picker_filter_accepts(path.c_str())) {
        for (const std::string& p : picker_request.patterns) {
            if (p.size() > 2 && p[0] == '*' && p[1] == '.' &&
                p.find_first_of("*?", 1) == std::string::npos) {
                path += p.substr(1);
                break;
            }
        }
    }
    return path;
}

std::string picker_start_folder(const LauncherModel* m, PickerKind kind) {
    if (kind == picker_kind_firmware) {
        if (m && is_file(m->settings.bios_path)) return m->settings.bios_path;
    } else if (kind == picker_kind_toolchain) {
        if (m && is_file(m->toolchain_zip)) return m->toolchain_zip;
    } else if (kind == picker_kind_rom) {
        if (m && is_file(m->rom_path)) return m->rom_path;
        const char* hint = std::getenv("RECOMP_DISC_HINT");
        if (is_file(hint)) return hint;
    }
    if (const char* app = std::getenv("RECOMP_APPIMAGE_PATH")) {
        const fs::path parent = fs::path(app).parent_path();
        if (!parent.empty() && is_dir(parent.c_str())) return parent.string();
    }
    if (const char* home = std::getenv("HOME")) return home;
    std::error_code ec;
    return fs::current_path(ec).string();
}

void picker_open(LauncherModel* m, PickerKind kind, const char* title, const char* const* patterns,
                 int count, const char* message, bool embedded) {
    PickerRequest& r = picker_request;
    r = PickerRequest{};
    launcher_copy_text(r.title, sizeof r.title, "Select game file");
    r.open = 1;
    r.embedded = embedded ? 1 : 0;
    r.kind = kind;
    launcher_copy_text(r.title, sizeof r.title,
                       title && title[0]               ? title
                       : kind == picker_kind_firmware  ? "Select BIOS file"
                       : kind == picker_kind_toolchain ? "Select toolchain zip"
                       : kind == picker_kind_caller    ? "Select file"
                                                       : "Select game file");
    for (int i = 0; patterns && i < count; ++i)
        if (patterns[i]) r.patterns.emplace_back(patterns[i]);
    if (message) r.message = message;
    std::string start = picker_start_folder(m, kind);
    if (is_file(start.c_str())) {
        launcher_copy_text(r.selection, sizeof r.selection, start.c_str());
        start = fs::path(start).parent_path().string();
    }
    if (start.empty() || !is_dir(start.c_str())) {
        std::error_code ec;
        start = fs::current_path(ec).string();
    }
    launcher_copy_text(r.folder, sizeof r.folder, start.c_str());
    r.focus_file = 1;
}

bool picker_list_folder(const char* folder, std::vector<PickerEntry>* out) {
    out->clear();
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder ? folder : ""),
                              fs::directory_options::skip_permission_denied, ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;   // a further entry that cannot be read ends the listing
        std::error_code type_ec;
        const fs::file_status st = it->status(type_ec);
        if (type_ec) continue;
        const std::string path = it->path().string();
        if (fs::is_directory(st))
            out->push_back({path, true});
        else if (picker_filter_accepts(path.c_str()))
            out->push_back({path, false});
    }
    std::sort(out->begin(), out->end(), picker_entry_less);
    return true;
}

// ---- Built-in browser: drawing -----------------------------------------------------------

namespace {

ImVec4 colour(const LauncherTheme* t, int i) {
    const ThemeColour& c = t->colours[i];
    return ImVec4(c.r, c.g, c.b, c.a);
}

void set_folder(const std::string& folder) {
    PickerRequest& r = picker_request;
    launcher_copy_text(r.folder, sizeof r.folder, folder.c_str());
    // A new file's name stays as typed while the user looks for its folder.
    if (!(r.mode == picker_mode_save && !std::strchr(r.selection, '/'))) r.selection[0] = '\0';
    r.status[0] = '\0';
    r.confirm_replace = 0;
}

void finish(bool in_popup) {
    picker_request.open = 0;
    if (in_popup) ImGui::CloseCurrentPopup();
}

}   // namespace

namespace {

// Hands a folder or a new file's path to the caller that opened the request.
void hand_back(LauncherModel* m, const std::string& path, bool in_popup) {
    const PickerReturn back = picker_request.back;
    finish(in_popup);
    if (back.hand) back.hand(back.context, m, back.slot, back.item, path.c_str());
}

// The save mode's button row: "Save" names the new file; an existing one is asked about.
void save_buttons(LauncherModel* m, const LauncherTheme* t, bool in_popup) {
    PickerRequest& r = picker_request;
    if (r.confirm_replace) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x);
        ImGui::TextColored(colour(t, colour_warning), "%s already exists. Replace it?",
                           file_name_of(r.replace.c_str()));
        ImGui::PopTextWrapPos();
        if (ImGui::Button("Replace", ImVec2(180, 34))) {
            hand_back(m, r.replace, in_popup);
            return;
        }
        ImGui::SameLine();
        if (ImGui::Button("Keep it", ImVec2(110, 34))) {
            r.confirm_replace = 0;
            r.replace.clear();
        }
        return;
    }
    if (ImGui::Button("Save", ImVec2(180, 34))) {
        const std::string target = picker_save_target(r.folder, r.selection);
        std::error_code ec;
        const fs::path parent = fs::path(target).parent_path();
        if (target.empty() || fs::path(target).filename().empty()) {
            launcher_copy_text(r.status, sizeof r.status, "Type a name for the new file.");
        } else if (!is_dir(parent.string().c_str())) {
            launcher_copy_text(r.status, sizeof r.status,
                               "That folder does not exist or cannot be opened.");
        } else if (is_dir(target.c_str())) {
            launcher_copy_text(r.status, sizeof r.status,
                               "That is a folder: type a name for the new file.");
        } else if (fs::exists(fs::symlink_status(fs::path(target), ec))) {
            r.confirm_replace = 1;
            r.replace = target;
        } else {
            hand_back(m, target, in_popup);
            return;
        }
    }
}

}   // namespace

void browser_draw_modal(LauncherModel* m, const LauncherTheme* t, bool in_popup) {
    PickerRequest& r = picker_request;
    // Escape leaves a field being edited first; with none, it closes the browser as Cancel
    // does. What is active is read before this frame's widgets take the key.
    const bool editing = ImGui::IsAnyItemActive();
    ImGui::TextColored(colour(t, colour_accent), "%s", r.title);
    ImGui::TextColored(colour(t, colour_text_dim), "%s",
                       "Built-in browser (no desktop file-picker service required)");
    if (!r.message.empty())
        ImGui::TextColored(colour(t, colour_text_dim), "Showing: %s", r.message.c_str());
    ImGui::Dummy(ImVec2(0, 6));

    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Folder");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(500);
    if (ImGui::InputText("##builtin_picker_directory", r.folder, sizeof r.folder,
                         ImGuiInputTextFlags_EnterReturnsTrue)) {
        if (is_dir(r.folder))
            r.status[0] = '\0';
        else
            launcher_copy_text(r.status, sizeof r.status,
                               "That folder does not exist or cannot be opened.");
    }
    if (ImGui::Button("Up", ImVec2(82, 30))) {
        const std::string parent = fs::path(r.folder).parent_path().string();
        if (!parent.empty()) set_folder(parent);
    }
    ImGui::SameLine();
    if (ImGui::Button("Home", ImVec2(82, 30))) {
        if (const char* home = std::getenv("HOME")) set_folder(home);
    }

    std::vector<PickerEntry> entries;
    if (!picker_list_folder(r.folder, &entries) && !r.status[0])
        launcher_copy_text(r.status, sizeof r.status, "Unable to open this folder.");
    if (r.mode == picker_mode_folder)
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const PickerEntry& e) { return !e.folder; }),
                      entries.end());

    std::string clicked_folder;
    ImGui::BeginChild("##builtin_picker_entries", ImVec2(0, 300), true);
    int row = 0;
    for (const PickerEntry& e : entries) {
        const char* name = file_name_of(e.path.c_str());
        // Any name a folder can hold is shown as it stands ("x##a.bin" too), each row its own.
        const std::string label = e.folder ? std::string("[Folder] ") + name : std::string(name);
        const bool selected = !e.folder && e.path == r.selection;
        if (ui_selectable_text(row++, label.c_str(), selected,
                               ImGuiSelectableFlags_AllowDoubleClick)) {
            if (e.folder) {
                clicked_folder = e.path;
            } else {
                launcher_copy_text(r.selection, sizeof r.selection, e.path.c_str());
                r.status[0] = '\0';
                r.confirm_replace = 0;
            }
        }
    }
    ImGui::EndChild();
    if (!clicked_folder.empty()) set_folder(clicked_folder);

    if (r.mode != picker_mode_folder) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("File");
        ImGui::SameLine();
        if (r.focus_file) {
            ImGui::SetKeyboardFocusHere();
            r.focus_file = 0;
        }
        ImGui::SetNextItemWidth(-1);
        if (ImGui::InputText("##builtin_picker_selected", r.selection, sizeof r.selection))
            r.confirm_replace = 0;
    }
    if (r.status[0]) ImGui::TextColored(colour(t, colour_warning), "%s", r.status);
    ImGui::Dummy(ImVec2(0, 6));

    const bool escape = !editing && ui_key_pressed(ui_key_escape) &&
                        ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    if (r.mode == picker_mode_folder) {
        if (ImGui::Button("Use this folder", ImVec2(180, 34))) {
            if (is_dir(r.folder)) {
                hand_back(m, r.folder, in_popup);
                return;
            }
            launcher_copy_text(r.status, sizeof r.status,
                               "That folder does not exist or cannot be opened.");
        }
    } else if (r.mode == picker_mode_save) {
        save_buttons(m, t, in_popup);
        if (!r.open) return;
    } else if (ImGui::Button("Use selected file", ImVec2(180, 34))) {
        char too_long[128];
        if (r.kind == picker_kind_rom &&
            launcher_rom_path_too_long(r.selection, too_long, sizeof too_long)) {
            // The model holds no longer a path: the browser refuses it here and stays open.
            launcher_copy_text(r.status, sizeof r.status, too_long);
        } else if (is_file(r.selection) && picker_filter_accepts(r.selection)) {
            const LauncherExtras* x = launcher_extras();
            if (r.kind == picker_kind_caller) {
                // The hand-over may open another request; this one ends first.
                const PickerReturn back = r.back;
                const std::string chosen = r.selection;
                finish(in_popup);
                if (back.hand) back.hand(back.context, m, back.slot, back.item, chosen.c_str());
                return;
            }
            if (r.kind == picker_kind_firmware || r.kind == picker_kind_toolchain) {
                if (x->browser_pick) x->browser_pick(x->context, m, r.kind, r.selection);
            } else {
                model_set_rom(m, r.selection);
            }
            finish(in_popup);
        } else {
            launcher_copy_text(
                r.status, sizeof r.status,
                r.kind == picker_kind_firmware    ? "Select an existing BIOS image (.bin / .rom)."
                : r.kind == picker_kind_toolchain ? "Select an existing toolchain .zip archive."
                : r.kind == picker_kind_caller
                    ? "Select an existing file of the types listed."
                    : "Select an existing file matching this game's file types.");
        }
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(110, 34)) || escape) finish(in_popup);
}
