// launcher_pickers.h — file pickers: the desktop's own dialogs and the built-in browser
// (internal).
//
// Native pickers: pick_file, pick_file_checked, pick_folder and pick_save_file run the
//   desktop's picker through platform_file_dialog (an outside program run with an
//   argument list; none installed reads as cancelled). An open-file pick with patterns
//   refuses a file whose extension does not match, with a warning.
// picker_native_available: whether callers should try those dialogs at all: yes when
//   zenity or kdialog is installed; without them the callers open the built-in browser.
// Built-in browser: one global PickerRequest that picker_open fills and
//   browser_draw_modal works on; the folder is listed, filtered and sorted on every
//   drawn frame, nothing of the listing is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LauncherModel;
struct LauncherTheme;

bool picker_native_available();

bool pick_file(const char* title, const char* const* patterns, int count, const char* description,
               char* out, std::size_t size);
// -1 for a null out or a size of 0; 0 when cancelled or refused; 1 when accepted.
int pick_file_checked(const char* title, const char* const* patterns, int count,
                      const char* description, char* out, std::size_t size);
// 0 when `path` is accepted; else warns, empties the path and returns 1.
int pick_check_extension(const char* title, const char* const* patterns, int count, char* path);
bool pick_folder(const char* title, char* out, std::size_t size);
bool pick_save_file(const char* title, const char* const* patterns, int count,
                    const char* description, char* out, std::size_t size);

// Shows a refused pick's warning (title, text). The default shows a desktop message box
// when one can be run and prints the text to stderr; tests replace it.
using PickWarningFn = void (*)(void* context, const char* title, const char* text);
extern PickWarningFn pick_warning;
extern void* pick_warning_context;
inline constexpr const char* pick_refused_text =
    "That file type is not allowed for this picker.\nPlease choose a file matching the filter "
    "(for Orrivox discs, select the .cue sheet).";

struct PickerRequest {
    std::uint8_t open;
    std::uint8_t embedded;     // drawn inside the setup wizard's modal
    std::uint8_t focus_file;   // focus the File field on the next draw
    std::int32_t kind;         // 0 game, 1 firmware, 2 toolchain zip
    char title[96];
    char folder[1024];
    char selection[1024];
    char status[256];
    std::vector<std::string> patterns;   // empty: any file
    std::string message;                 // shown as "Showing: %s"
};
extern PickerRequest picker_request;

struct PickerEntry {
    std::string path;
    bool folder;
};

void picker_open(LauncherModel* m, int kind, const char* title, const char* const* patterns,
                 int count, const char* message, bool embedded);
void browser_draw_modal(LauncherModel* m, const LauncherTheme* theme, bool in_popup);
std::string picker_start_folder(const LauncherModel* m, int kind);
bool picker_filter_accepts(const char* path);
bool picker_entry_less(const PickerEntry& a, const PickerEntry& b);
std::string string_to_lower(const std::string& text);
// The folder's entries the browser lists (folders, and files the filter accepts), sorted;
// false when the folder cannot be opened.
bool picker_list_folder(const char* folder, std::vector<PickerEntry>* out);
