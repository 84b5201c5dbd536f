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
//   drawn frame, nothing of the listing is kept. picker_kind_caller hands the chosen file to the
//   caller that opened it (pick_file_for), not to the model's ROM.
// pick_file_for / pick_folder_for / pick_save_file_for: what the panels' pickers call: the
//   desktop's dialog when one is installed and works, else the built-in browser, which
//   picks a file, a folder ("Use this folder") or names a new file (a folder and a file
//   name, the extension added, an existing file asked about before it is replaced).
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
// -1 for a null out or a size of 0 and for a dialog program that failed (the callers open
// the built-in browser then); 0 when cancelled or refused; 1 when accepted.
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

// Where a caller's pick goes: `hand` gets the context, the model, the caller's two numbers
// (a card slot, a port, a list entry) and the chosen path.
struct PickerReturn {
    void (*hand)(void* context, LauncherModel* m, int slot, int item, const char* path);
    void* context;
    std::int32_t slot;
    std::int32_t item;
};

// What the built-in browser picks, and where the pick goes. Scoped, so that no plain number
// stands for a kind; the names are brought out unqualified.
enum class PickerKind : std::int32_t {
    picker_kind_rom = 0,         // the game: the model's ROM
    picker_kind_firmware = 1,    // a BIOS image, through the extras' browser_pick
    picker_kind_toolchain = 2,   // a toolchain zip, through the extras' browser_pick
    picker_kind_caller = 3,      // a caller's file, handed back through PickerReturn
};
using enum PickerKind;

// What the built-in browser asks for: an existing file, a folder, or a new file's path.
enum PickerMode : int {
    picker_mode_open = 0,
    picker_mode_folder = 1,
    picker_mode_save = 2,
};

struct PickerRequest {
    std::uint8_t open;
    std::uint8_t embedded;     // drawn inside the modal of its caller (setup wizard, adapter)
    std::uint8_t focus_file;   // focus the File field on the next draw
    PickerKind kind;
    char title[96];
    char folder[1024];
    char selection[1024];
    char status[256];
    std::vector<std::string> patterns;   // empty: any file
    std::string message;                 // shown as "Showing: %s"
    PickerReturn back;                   // picker_kind_caller: where the chosen file goes
    PickerMode mode;                     // picker_kind_caller only
    std::uint8_t confirm_replace;        // save: asking whether `replace` may be replaced
    std::string replace;                 // save: the existing file asked about
};
extern PickerRequest picker_request;

// An open-file pick whose file goes to `back`: the native picker when one is installed
// (an accepted file is handed over at once; a cancel or a refused file does nothing);
// otherwise, or when the native pick reports an unusable output buffer, the built-in
// browser with picker_kind_caller (inside the caller's modal when `embedded`), which hands the file
// over when "Use selected file" takes it.
void pick_file_for(LauncherModel* m, const char* title, const char* const* patterns, int count,
                   const char* description, const PickerReturn& back, bool embedded = false);
// A folder pick whose folder goes to `back`: the native folder dialog when one is installed
// (a cancel does nothing); otherwise, or when the dialog program fails, the built-in
// browser in folder mode, starting in `start` when that is a folder.
void pick_folder_for(LauncherModel* m, const char* title, const char* start,
                     const PickerReturn& back);
// A save-file pick whose new path goes to `back`: the native save dialog when one is
// installed (a cancel does nothing; a file it names that exists is asked about in the
// built-in browser, in its folder, before it is replaced); otherwise, or when the dialog
// program fails, the built-in browser in save mode: a folder and a file name, the first
// pattern's extension added to a name no pattern accepts, an existing file replaced only
// when the user says so.
void pick_save_file_for(LauncherModel* m, const char* title, const char* const* patterns, int count,
                        const char* description, const PickerReturn& back);
// The path a save in the built-in browser names: `typed` (a name, or a path that starts with
// '/') in `folder`, with the first "*.ext" pattern's extension added when no pattern accepts
// the name; empty for an empty name.
std::string picker_save_target(const char* folder, const char* typed);

struct PickerEntry {
    std::string path;
    bool folder;
};

void picker_open(LauncherModel* m, PickerKind kind, const char* title, const char* const* patterns,
                 int count, const char* message, bool embedded);
void browser_draw_modal(LauncherModel* m, const LauncherTheme* theme, bool in_popup);
std::string picker_start_folder(const LauncherModel* m, PickerKind kind);
bool picker_filter_accepts(const char* path);
bool picker_entry_less(const PickerEntry& a, const PickerEntry& b);
std::string string_to_lower(const std::string& text);
// The folder's entries the browser lists (folders, and files the filter accepts), sorted;
// false when the folder cannot be opened.
bool picker_list_folder(const char* folder, std::vector<PickerEntry>* out);
