// The binding operations the pages and the UI loop call, whatever the profile; the
// Corvane store is the live one.
#include "launcher_bindings.h"

#include "launcher_internal.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

const char* launcher_bindings_path;
const char* launcher_hotkeys_path;

namespace {

void copy_text(char* out, std::size_t size, const char* text) {
    if (!out || size == 0) return;
    std::size_t n = text ? std::strlen(text) : 0;
    if (n > size - 1) n = size - 1;
    if (n) std::memmove(out, text, n);
    out[n] = '\0';
}

bool profile_is(const LauncherModel* m, const char* id) {
    return m && m->profile && m->profile->id && std::strcmp(m->profile->id, id) == 0;
}

// The path a store works on: the host's bindings file, else the store's default name.
const char* store_path(const char* default_name) {
    return launcher_bindings_path && launcher_bindings_path[0] ? launcher_bindings_path
                                                               : default_name;
}

void report(LauncherModel* m, const char* error) {
    if (error[0]) std::snprintf(m->binding_status, sizeof m->binding_status, "%s", error);
}

}   // namespace

// ---- Names -------------------------------------------------------------------------------

const char* key_display_name(int code) {
    static const char* const mouse[5] = {"Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5"};
    if (code == 0) return "(unbound)";
    if (code >= 513 && code <= 517) return mouse[code - 513];
    if (code < 0 || code >= SDL_NUM_SCANCODES) return "(unbound)";
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    return name && name[0] ? name : "(unbound)";
}

void pad_binding_label(int kind, int index, int direction, char* out, std::size_t size) {
    if (!out || size == 0) return;
    char text[32];
    if (kind == 1) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(index));
        copy_text(text, sizeof text, name && name[0] ? name : "(unbound)");
    } else if (kind == 2) {
        const char* name =
            SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(index));
        std::snprintf(text, sizeof text, "%s%c", name && name[0] ? name : "axis",
                      direction < 0 ? '-' : '+');
    } else {
        copy_text(text, sizeof text, "(unbound)");
    }
    copy_text(out, size, text);
}

bool profile_is_handheld(const LauncherModel* m) {
    return profile_is(m, "lp") || profile_is(m, "lpc");
}

const char* input_ini_path() {
    static char buffer[1024];
    const char* base = launcher_bindings_path && launcher_bindings_path[0] ? launcher_bindings_path
                                                                           : "keybinds.ini";
    const char* last = nullptr;
    for (const char* c = base; *c; ++c)
        if (*c == '/' || *c == '\\') last = c;
    if (!last) {
        copy_text(buffer, sizeof buffer, "input.ini");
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

void bindings_load(LauncherModel* m, const char* hotkeys_path, const char* bindings_path) {
    launcher_hotkeys_path = hotkeys_path;
    launcher_bindings_path = bindings_path;
    // The other families' stores are not part of this program; their names stay the
    // model's defaults.
    if (!m || profile_is(m, "corvane")) corvane_binds_load(store_path("settings.ini"));
    if (!m) return;
    binding_names_refresh_all(m);
    hotkeys_load(m);
}

void binding_names_refresh(LauncherModel* m, int player) {
    if (!m || !profile_is(m, "corvane") || player < 1 || player > 2) return;
    const char* path = store_path("settings.ini");
    for (int a = 0; a < corvane_bind_action_count; ++a) {
        copy_text(m->key_names[player - 1][a], 32,
                  key_display_name(corvane_binds_key(path, player - 1, a)));
        int kind = 0, index = 0, direction = 0;
        corvane_binds_pad(path, player - 1, a, &kind, &index, &direction);
        pad_binding_label(kind, index, direction, m->pad_names[player - 1][a], 32);
    }
}

void binding_names_refresh_all(LauncherModel* m) {
    for (int p = 1; p <= 8; ++p) binding_names_refresh(m, p);
}

bool binding_reset_player(LauncherModel* m, int player) {
    if (!m || !profile_is(m, "corvane") || player < 1 || player > 2) return true;
    char error[600] = "";
    const bool ok =
        corvane_binds_reset_player(store_path("settings.ini"), player - 1, error, sizeof error);
    if (ok) m->binding_status[0] = '\0';
    report(m, error);
    binding_names_refresh(m, player);
    return ok;
}

void binding_set_key(LauncherModel* m, int player, int action, int code) {
    if (!m || !profile_is(m, "corvane") || player < 1 || player > 2 || action < 0 ||
        action >= corvane_bind_action_count)
        return;
    char error[600] = "";
    if (corvane_binds_set_key(store_path("settings.ini"), player - 1, action, code, error,
                              sizeof error)) {
        m->binding_status[0] = '\0';
        copy_text(m->key_names[player - 1][action], 32, key_display_name(code));
    }
    report(m, error);
}

void binding_set_pad(LauncherModel* m, int player, int action, int kind, int index, int direction) {
    if (!m || !profile_is(m, "corvane") || player < 1 || player > 2 || action < 0 ||
        action >= corvane_bind_action_count)
        return;
    char error[600] = "";
    if (corvane_binds_set_pad(store_path("settings.ini"), player - 1, action, kind, index,
                              direction, error, sizeof error)) {
        m->binding_status[0] = '\0';
        pad_binding_label(kind, index, direction, m->pad_names[player - 1][action], 32);
    }
    report(m, error);
}
