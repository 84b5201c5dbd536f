// The binding operations the pages and the UI loop call, whatever the profile: each finds
// the profile's family record (launcher_family.h), calls its store and refreshes the names
// the controller page shows. This console's store is the one defined here; the other
// families register theirs from launcher/families.
#include "launcher_bindings.h"

#include "launcher_family.h"
#include "launcher_internal.h"
#include "launcher_text.h"
#include "settings_input.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

const char* launcher_bindings_path;
const char* launcher_hotkeys_path;

namespace {

// The files the last load refused (bindings_report_unreadable), each with its line of the
// model's binding_load_status: a family reads at most two.
constexpr int refused_max = 4;
char refused_paths[refused_max][1024];
int refused_count;

// Whether one of the files the last load refused can now be read whole, or is gone.
bool refused_file_mended() {
    for (int i = 0; i < refused_count; ++i)
        if (!store_file_unreadable(refused_paths[i])) return true;
    return false;
}

}   // namespace

const char* bindings_store_path(const char* default_name) {
    return launcher_bindings_path && launcher_bindings_path[0] ? launcher_bindings_path
                                                               : default_name;
}

void bindings_report(LauncherModel* m, const char* error) {
    if (m && error[0]) launcher_copy_text(m->binding_status, sizeof m->binding_status, error);
}

void bindings_unreadable_status(const char* reader_error, char* out, std::size_t size) {
    const std::string status = std::string(reader_error) +
                               "; the keys shown are the defaults, and the file is left as it is";
    launcher_copy_text(out, size, status.c_str());
}

void bindings_report_unreadable(LauncherModel* m, const char* path) {
    if (!m || !path) return;
    std::string text;
    char error[700];
    if (ini_file_read_bytes(path, &text, error, sizeof error) != ini_file_unreadable) return;
    if (refused_count < refused_max)
        launcher_copy_text(refused_paths[refused_count++], sizeof refused_paths[0], path);
    char line[sizeof m->binding_load_status];
    bindings_unreadable_status(error, line, sizeof line);
    // A store of two files may refuse both: each has its line.
    std::string status = m->binding_load_status;
    if (!status.empty()) status += '\n';
    status += line;
    launcher_copy_text(m->binding_load_status, sizeof m->binding_load_status, status.c_str());
}

// ---- Names -------------------------------------------------------------------------------

const char* key_display_name(int code) {
    const bool mouse = code >= 513 && code <= 517;
    if (!mouse && (code <= 0 || code >= SDL_NUM_SCANCODES)) return "(unbound)";
    // A key shows as its key files write it: a key SDL leaves unnamed, or names as another
    // key (158 would read "Return"), as "Scancode <n>".
    return store_key_name(code);
}

void pad_binding_label(SettingsPadKind kind, int index, int direction, char* out,
                       std::size_t size) {
    if (!out || size == 0) return;
    char text[32];
    if (kind == settings_pad_button) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(index));
        launcher_copy_text(text, sizeof text, name && name[0] ? name : "(unbound)");
    } else if (kind == settings_pad_axis) {
        const char* name =
            SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(index));
        std::snprintf(text, sizeof text, "%s%c", name && name[0] ? name : "axis",
                      direction < 0 ? '-' : '+');
    } else {
        launcher_copy_text(text, sizeof text, "(unbound)");
    }
    launcher_copy_text(out, size, text);
}

const char* input_ini_path() {
    static char buffer[1024];
    const char* base = launcher_bindings_path && launcher_bindings_path[0] ? launcher_bindings_path
                                                                           : "keybinds.ini";
    const char* last = nullptr;
    for (const char* c = base; *c; ++c)
        if (*c == '/' || *c == '\\') last = c;
    if (!last) {
        launcher_copy_text(buffer, sizeof buffer, "input.ini");
        return buffer;
    }
    std::size_t n = static_cast<std::size_t>(last - base) + 1;
    if (n > 1023) n = 1023;
    std::memcpy(buffer, base, n);
    buffer[n] = '\0';
    std::snprintf(buffer + n, sizeof buffer - n, "%s", "input.ini");
    return buffer;
}

// ---- Operations ----------------------------------------------------------------------------

namespace {

void set_name(LauncherModel* m, int player, int action, int code) {
    launcher_copy_text(m->key_names[player - 1][action], 32, key_display_name(code));
}

// This console's store: "settings.ini", two players; the names show the pad bindings too.
KeyStore corvane_store = {"settings.ini",
                          2,
                          corvane_bind_action_count,
                          corvane_binds_load,
                          corvane_binds_key,
                          corvane_binds_reset_player,
                          corvane_binds_set_key};

void corvane_names(void* store, LauncherModel* m, int player) {
    key_store_names(store, m, player);
    if (player > 2) return;
    const char* path = bindings_store_path("settings.ini");
    for (int a = 0; a < corvane_bind_action_count; ++a) {
        SettingsPadKind kind = settings_pad_none;
        int index = 0, direction = 0;
        corvane_binds_pad(path, player - 1, a, &kind, &index, &direction);
        pad_binding_label(kind, index, direction, m->pad_names[player - 1][a], 32);
    }
}

int corvane_set_pad(void*, LauncherModel* m, int player, int action, SettingsPadKind kind,
                    int index, int direction, char* error, std::size_t size) {
    if (player > 2 || action >= corvane_bind_action_count) return -1;
    const bool ok = corvane_binds_set_pad(bindings_store_path("settings.ini"), player - 1, action,
                                          kind, index, direction, error, size);
    if (ok) pad_binding_label(kind, index, direction, m->pad_names[player - 1][action], 32);
    return ok ? 1 : 0;
}

// The end of a write: a success clears the write's status line, a failure shows its
// message. What the load refused stays: the file still cannot be read (a file that reads
// again is read before the write, bindings_reload_mended), or the write went to another.
void binding_result(LauncherModel* m, int result, const char* error) {
    if (result > 0) m->binding_status[0] = '\0';
    bindings_report(m, error);
}

}   // namespace

extern const LauncherFamily corvane_family = [] {
    LauncherFamily family = key_store_family("corvane", &corvane_store);
    family.binding_names_refresh = corvane_names;
    family.binding_set_pad = corvane_set_pad;
    return family;
}();

// ---- Key stores --------------------------------------------------------------------------

void key_store_load(void* store, LauncherModel* m) {
    const KeyStore* s = static_cast<const KeyStore*>(store);
    s->load(bindings_store_path(s->file));
    bindings_report_unreadable(m, bindings_store_path(s->file));
}

void key_store_names(void* store, LauncherModel* m, int player) {
    const KeyStore* s = static_cast<const KeyStore*>(store);
    if (player > s->players) return;
    for (int a = 0; a < s->actions; ++a)
        set_name(m, player, a, s->key(bindings_store_path(s->file), player - 1, a));
}

int key_store_reset(void* store, LauncherModel* m, int player, char* error, std::size_t size) {
    const KeyStore* s = static_cast<const KeyStore*>(store);
    if (player > s->players) return -1;
    const bool ok = s->reset(bindings_store_path(s->file), player - 1, error, size);
    binding_names_refresh(m, player);
    return ok ? 1 : 0;
}

int key_store_set_key(void* store, LauncherModel* m, int player, int action, int code, char* error,
                      std::size_t size) {
    const KeyStore* s = static_cast<const KeyStore*>(store);
    if (player > s->players || action >= s->actions) return -1;
    const bool ok = s->set_key(bindings_store_path(s->file), player - 1, action, code, error, size);
    if (ok) set_name(m, player, action, code);
    return ok ? 1 : 0;
}

namespace {

// The family's stores read their files; each file that cannot be read is said again.
void family_load(LauncherModel* m) {
    if (m) m->binding_load_status[0] = '\0';
    refused_count = 0;
    const LauncherFamily* f = launcher_family_of(m);
    if (f->bindings_load) f->bindings_load(f->context, m);
    if (m) binding_names_refresh_all(m);
}

}   // namespace

void bindings_load(LauncherModel* m, const char* hotkeys_path, const char* bindings_path) {
    launcher_hotkeys_path = hotkeys_path;
    launcher_bindings_path = bindings_path;
    family_load(m);
    if (!m) return;
    hotkeys_load(m);
}

void bindings_reload_mended(LauncherModel* m) {
    // A store whose file the load refused holds the defaults, and its writer rewrites its
    // inputs from memory: written once the file reads again, they would go over the keys the
    // user put in it. So the file is read first, as a load reads it.
    if (!m || !m->binding_load_status[0] || !refused_file_mended()) return;
    family_load(m);
}

void binding_names_refresh(LauncherModel* m, int player) {
    if (!m || player < 1 || player > 8) return;
    const LauncherFamily* f = launcher_family_of(m);
    if (f->binding_names_refresh) f->binding_names_refresh(f->context, m, player);
}

void binding_names_refresh_all(LauncherModel* m) {
    for (int p = 1; p <= 8; ++p) binding_names_refresh(m, p);
}

bool binding_reset_player(LauncherModel* m, int player) {
    if (!m || player < 1) return true;
    const LauncherFamily* f = launcher_family_of(m);
    if (!f->binding_reset_player) return true;
    bindings_reload_mended(m);
    char error[600] = "";
    const int result = f->binding_reset_player(f->context, m, player, error, sizeof error);
    if (result < 0) return true;
    binding_result(m, result, error);
    return result > 0;
}

void binding_set_key(LauncherModel* m, int player, int action, int code) {
    if (!m || player < 1 || action < 0) return;
    const LauncherFamily* f = launcher_family_of(m);
    if (!f->binding_set_key) return;
    bindings_reload_mended(m);
    char error[600] = "";
    const int result = f->binding_set_key(f->context, m, player, action, code, error, sizeof error);
    if (result >= 0) binding_result(m, result, error);
}

void binding_set_pad(LauncherModel* m, int player, int action, SettingsPadKind kind, int index,
                     int direction) {
    if (!m || player < 1 || action < 0) return;
    const LauncherFamily* f = launcher_family_of(m);
    if (!f->binding_set_pad) return;
    bindings_reload_mended(m);
    char error[600] = "";
    const int result = f->binding_set_pad(f->context, m, player, action, kind, index, direction,
                                          error, sizeof error);
    if (result >= 0) binding_result(m, result, error);
}
