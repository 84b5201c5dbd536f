// The binding operations the pages and the UI loop call, whatever the profile: each picks
// the profile's store, calls it and refreshes the names the controller page shows. The
// Corvane store is the live one.
#include "launcher_bindings.h"

#include "launcher_internal.h"
#include "launcher_text.h"
#include "ports_pads.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

const char* launcher_bindings_path;
const char* launcher_hotkeys_path;

namespace {}   // namespace

const char* bindings_store_path(const char* default_name) {
    return launcher_bindings_path && launcher_bindings_path[0] ? launcher_bindings_path
                                                               : default_name;
}

void bindings_report(LauncherModel* m, const char* error) {
    if (m && error[0]) launcher_copy_text(m->binding_status, sizeof m->binding_status, error);
}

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
        launcher_copy_text(text, sizeof text, name && name[0] ? name : "(unbound)");
    } else if (kind == 2) {
        const char* name =
            SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(index));
        std::snprintf(text, sizeof text, "%s%c", name && name[0] ? name : "axis",
                      direction < 0 ? '-' : '+');
    } else {
        launcher_copy_text(text, sizeof text, "(unbound)");
    }
    launcher_copy_text(out, size, text);
}

bool profile_is_handheld(const LauncherModel* m) {
    return ports_family_is(m, "lp") || ports_family_is(m, "lpc");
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

int input_source(const LauncherModel* m, int player) {
    const int p = player - 1;
    return p >= 0 && p < launcher_settings_players ? m->settings.input_source[p] : 0;
}

const char* pad_guid(const LauncherModel* m, int player) {
    return m->pad_guids[player - 1];
}

// The generic store's action for a button row of the profile, or -1.
int generic_action_of_row(const LauncherModel* m, int row) {
    // generic_actions: a b x y l r start select up down left right l2 r2 l3 r3
    static const int lpx_rows[10] = {8, 9, 10, 11, 0, 1, 4, 5, 6, 7};
    static const int rows[12] = {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7};
    if (ports_family_is(m, "lpx")) return row >= 0 && row < 10 ? lpx_rows[row] : -1;
    return row >= 0 && row < 12 ? rows[row] : -1;
}

void set_name(LauncherModel* m, int player, int action, int code) {
    launcher_copy_text(m->key_names[player - 1][action], 32, key_display_name(code));
}

void refresh_corvane(LauncherModel* m, int player) {
    if (player > 2) return;
    const char* path = bindings_store_path("settings.ini");
    for (int a = 0; a < corvane_bind_action_count; ++a) {
        set_name(m, player, a, corvane_binds_key(path, player - 1, a));
        int kind = 0, index = 0, direction = 0;
        corvane_binds_pad(path, player - 1, a, &kind, &index, &direction);
        pad_binding_label(kind, index, direction, m->pad_names[player - 1][a], 32);
    }
}

// The disc family: a player with a pad but no usable name shows the pad database's name,
// else a name made from the GUID.
void orx_device_names(LauncherModel* m) {
    for (int player = 1; player <= 8; ++player) {
        const char* guid = pad_guid(m, player);
        char* name = m->device_names[player - 1];
        if (input_source(m, player) != 2 || !guid[0]) continue;
        if (!name[0] || std::strcmp(name, "Gamepad") == 0)
            orx_padmap_pad_name(input_ini_path(), guid, name, 64);
        if (name[0] && std::strcmp(name, "Gamepad") != 0) continue;
        // The GUID is another field of the same model: copy the part shown first, so that
        // the formatted write never reads from the record it writes.
        const std::size_t n = std::strlen(guid);
        char tail[sizeof m->pad_guids[0]];
        std::snprintf(tail, sizeof tail, "%s", n < 8 ? guid : guid + n - 8);
        if (n < 8)
            std::snprintf(name, 64, "Controller %s", tail);
        else
            std::snprintf(name, 64, "Controller \xE2\x80\xA6%s", tail);
    }
}

}   // namespace

void bindings_load(LauncherModel* m, const char* hotkeys_path, const char* bindings_path) {
    launcher_hotkeys_path = hotkeys_path;
    launcher_bindings_path = bindings_path;
    if (ports_family_is(m, "orx")) {
        orx_keybinds_load(bindings_store_path("keybinds.ini"));
        orx_padmap_reload(input_ini_path());
        orx_device_names(m);
    } else if (ports_family_is(m, "q64")) {
        q64_inputcfg_load(bindings_store_path("input.cfg"));
    } else if (ports_family_is(m, "kvs")) {
        const char* path = bindings_store_path("keybinds.ini");
        kvs_keybinds_load(path);
        int mouse = 1, crosshair = 1;
        kvs_flicker_options(path, &mouse, &crosshair);
        m->flicker_mouse = mouse ? 1 : 0;
        m->flicker_crosshair = crosshair ? 1 : 0;
    } else if (ports_family_is(m, "corvane")) {
        corvane_binds_load(bindings_store_path("settings.ini"));
    } else if (profile_is_handheld(m)) {
        prefs_keyboard_load(bindings_store_path("runtime_prefs.ini"));
    } else {
        keybinds_ini_load(nullptr);
    }
    if (!m) return;
    binding_names_refresh_all(m);
    kvs_camera_key_names_refresh(m);
    hotkeys_load(m);
}

void binding_names_refresh(LauncherModel* m, int player) {
    if (!m || player < 1 || player > 8) return;
    const int p = player - 1;
    if (ports_family_is(m, "corvane")) {
        refresh_corvane(m, player);
    } else if (ports_family_is(m, "orx")) {
        const char* path = bindings_store_path("keybinds.ini");
        for (int a = 0; a < orx_action_count; ++a) {
            set_name(m, player, a, orx_keybinds_get(path, p, a, 0));
            launcher_copy_text(m->alt_key_names[p][a], 32,
                               key_display_name(orx_keybinds_get(path, p, a, 1)));
            orx_padmap_entry_label(input_ini_path(), pad_guid(m, player), a, m->pad_names[p][a],
                                   32);
        }
    } else if (ports_family_is(m, "kvs")) {
        for (int a = 0; a < kvs_action_count; ++a)
            set_name(m, player, a, kvs_keybinds_get(bindings_store_path("keybinds.ini"), p, a));
    } else if (ports_family_is(m, "q64")) {
        const int device = input_source(m, player) == 2 ? 1 : 0;
        for (int i = 0; i < q64_input_count; ++i) {
            int kind = 0, value = -1;
            q64_inputcfg_get(bindings_store_path("input.cfg"), device, i, 0, &kind, &value);
            q64_binding_label(kind, value, m->key_names[p][i], 32);
            q64_inputcfg_get(bindings_store_path("input.cfg"), device, i, 1, &kind, &value);
            q64_binding_label(kind, value, m->alt_key_names[p][i], 32);
        }
    } else if (profile_is_handheld(m)) {
        if (player != 1) return;
        for (int a = 0; a < prefs_action_count; ++a)
            set_name(m, player, a, prefs_keyboard_key(bindings_store_path("runtime_prefs.ini"), a));
    } else if (player <= 2) {
        for (int row = 0; row < 12; ++row) {
            const int action = generic_action_of_row(m, row);
            if (action >= 0) set_name(m, player, row, keybinds_ini_get(player, action));
        }
    }
}

void binding_names_refresh_all(LauncherModel* m) {
    for (int p = 1; p <= 8; ++p) binding_names_refresh(m, p);
}

bool binding_reset_player(LauncherModel* m, int player) {
    if (!m || player < 1) return true;
    char error[600] = "";
    bool ok = true;
    if (ports_family_is(m, "q64")) {
        if (player > 8) return true;
        ok = q64_inputcfg_reset_device(bindings_store_path("input.cfg"),
                                       input_source(m, player) == 2 ? 1 : 0, error, sizeof error);
        binding_names_refresh_all(m);
    } else if (ports_family_is(m, "orx")) {
        if (player > 8) return true;
        if (pad_guid(m, player)[0])
            ok = orx_padmap_reset_mapping(input_ini_path(), pad_guid(m, player), error,
                                          sizeof error);
        else
            ok = orx_keybinds_reset_player(bindings_store_path("keybinds.ini"), player - 1, error,
                                           sizeof error);
        binding_names_refresh(m, player);
    } else if (ports_family_is(m, "kvs") || ports_family_is(m, "corvane")) {
        if (player > 2) return true;
        ok = ports_family_is(m, "kvs")
                 ? kvs_keybinds_reset_player(bindings_store_path("keybinds.ini"), player - 1, error,
                                             sizeof error)
                 : corvane_binds_reset_player(bindings_store_path("settings.ini"), player - 1,
                                              error, sizeof error);
        binding_names_refresh(m, player);
    } else if (profile_is_handheld(m)) {
        if (player != 1) return true;
        ok = prefs_keyboard_reset(bindings_store_path("runtime_prefs.ini"), error, sizeof error);
        binding_names_refresh(m, player);
    } else {
        if (player > 2) return true;
        keybinds_ini_reset_player(player);
        ok = keybinds_ini_save(error, sizeof error);
        binding_names_refresh(m, player);
    }
    if (ok) m->binding_status[0] = '\0';
    bindings_report(m, error);
    return ok;
}

void binding_set_key(LauncherModel* m, int player, int action, int code) {
    if (!m || player < 1 || action < 0) return;
    char error[600] = "";
    bool ok = false;
    if (ports_family_is(m, "q64")) {
        if (player > 8 || action >= q64_input_count) return;
        ok =
            q64_inputcfg_set(bindings_store_path("input.cfg"), input_source(m, player) == 2 ? 1 : 0,
                             action, 0, 1, code, error, sizeof error);
        binding_names_refresh_all(m);
    } else if (ports_family_is(m, "orx")) {
        if (player > 8 || action >= orx_action_count) return;
        ok = orx_keybinds_set(bindings_store_path("keybinds.ini"), player - 1, action, 0, code,
                              error, sizeof error);
        if (ok) set_name(m, player, action, code);
    } else if (ports_family_is(m, "kvs")) {
        if (player > 2 || action >= kvs_action_count) return;
        ok = kvs_keybinds_set_key(bindings_store_path("keybinds.ini"), player - 1, action, code,
                                  error, sizeof error);
        if (ok) set_name(m, player, action, code);
    } else if (ports_family_is(m, "corvane")) {
        if (player > 2 || action >= corvane_bind_action_count) return;
        ok = corvane_binds_set_key(bindings_store_path("settings.ini"), player - 1, action, code,
                                   error, sizeof error);
        if (ok) set_name(m, player, action, code);
    } else if (profile_is_handheld(m)) {
        if (player != 1 || action >= prefs_action_count) return;
        ok = prefs_keyboard_set(bindings_store_path("runtime_prefs.ini"), action, code, error,
                                sizeof error);
        if (ok) set_name(m, player, action, code);
    } else {
        const int mapped = generic_action_of_row(m, action);
        if (player > 2 || mapped < 0) return;
        keybinds_ini_set(player, mapped, code);
        ok = keybinds_ini_save(error, sizeof error);
        set_name(m, player, action, code);   // the store holds it even when the file did not
    }
    if (ok) m->binding_status[0] = '\0';
    bindings_report(m, error);
}

void binding_set_pad(LauncherModel* m, int player, int action, int kind, int index, int direction) {
    if (!m || player < 1 || action < 0) return;
    char error[600] = "";
    bool ok = false;
    if (ports_family_is(m, "corvane")) {
        if (player > 2 || action >= corvane_bind_action_count) return;
        ok = corvane_binds_set_pad(bindings_store_path("settings.ini"), player - 1, action, kind,
                                   index, direction, error, sizeof error);
        if (ok) pad_binding_label(kind, index, direction, m->pad_names[player - 1][action], 32);
    } else if (ports_family_is(m, "orx")) {
        const char* guid = pad_guid(m, player);
        if (player > 8 || action >= orx_action_count || !guid[0]) return;
        ok = orx_padmap_bind(input_ini_path(), guid, action, kind, index, direction, error,
                             sizeof error) &&
             orx_padmap_remember(input_ini_path(), guid, m->device_names[player - 1], -1, error,
                                 sizeof error);
        orx_padmap_entry_label(input_ini_path(), guid, action, m->pad_names[player - 1][action],
                               32);
    } else {
        return;
    }
    if (ok) m->binding_status[0] = '\0';
    bindings_report(m, error);
}
