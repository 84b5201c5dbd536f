// family_stores.cpp — the other families' records for the core (launcher_family.h): their
// binding stores, captures, ports and controller-page blocks, registered by
// launcher_families_register.
#include "cartridge_binds.h"
#include "keyboard_stores.h"
#include "launcher_bindings.h"
#include "launcher_families.h"
#include "launcher_family.h"
#include "launcher_pages.h"
#include "launcher_text.h"
#include "orx_keybinds.h"
#include "orx_padmap.h"
#include "ports_pads.h"

void launcher_extras_register_all();

#include <cstdio>
#include <cstring>

namespace {

SourceKind input_source(const LauncherModel* m, int player) {
    const int p = player - 1;
    return p >= 0 && p < launcher_settings_players ? m->settings.input_source[p] : source_kind_none;
}

const char* pad_guid(const LauncherModel* m, int player) {
    return m->settings.pad_guid[player - 1];
}

void set_name(LauncherModel* m, int player, int action, int code) {
    launcher_copy_text(m->key_names[player - 1][action], 32, key_display_name(code));
}

// ---- Disc family ("orx"): "keybinds.ini" keys, the pad database "input.ini" -----------------

// A player with a pad but no usable name shows the pad database's name, else a name made
// from the GUID.
void orx_device_names(LauncherModel* m) {
    for (int player = 1; player <= 8; ++player) {
        const char* guid = pad_guid(m, player);
        char* name = m->device_names[player - 1];
        if (input_source(m, player) != source_kind_device || !guid[0]) continue;
        if (!name[0] || std::strcmp(name, "Gamepad") == 0)
            orx_padmap_pad_name(input_ini_path(), guid, name, 64);
        if (name[0] && std::strcmp(name, "Gamepad") != 0) continue;
        // The GUID is another field of the same model: copy the part shown first, so that
        // the formatted write never reads from the record it writes.
        const std::size_t n = std::strlen(guid);
        char tail[sizeof m->settings.pad_guid[0]];
        std::snprintf(tail, sizeof tail, "%s", n < 8 ? guid : guid + n - 8);
        if (n < 8)
            std::snprintf(name, 64, "Controller %s", tail);
        else
            std::snprintf(name, 64, "Controller \xE2\x80\xA6%s", tail);
    }
}

void orx_load(void*, LauncherModel* m) {
    orx_keybinds_load(bindings_store_path("keybinds.ini"));
    orx_padmap_reload(input_ini_path());
    orx_device_names(m);
    // Each file refused has its line: the keys', then the pads'.
    bindings_report_unreadable(m, bindings_store_path("keybinds.ini"));
    bindings_report_unreadable(m, input_ini_path());
}

void orx_names(void*, LauncherModel* m, int player) {
    const int p = player - 1;
    const char* path = bindings_store_path("keybinds.ini");
    for (int a = 0; a < orx_action_count; ++a) {
        set_name(m, player, a, orx_keybinds_get(path, p, a, 0));
        launcher_copy_text(m->alt_key_names[p][a], 32,
                           key_display_name(orx_keybinds_get(path, p, a, 1)));
        orx_padmap_entry_label(input_ini_path(), pad_guid(m, player), a, m->pad_names[p][a], 32);
    }
}

int orx_reset(void*, LauncherModel* m, int player, char* error, std::size_t size) {
    if (player > 8) return -1;
    bool ok;
    if (pad_guid(m, player)[0])
        ok = orx_padmap_reset_mapping(input_ini_path(), pad_guid(m, player), error, size);
    else
        ok =
            orx_keybinds_reset_player(bindings_store_path("keybinds.ini"), player - 1, error, size);
    binding_names_refresh(m, player);
    return ok ? 1 : 0;
}

int orx_set_key(void*, LauncherModel* m, int player, int action, int code, char* error,
                std::size_t size) {
    if (player > 8 || action >= orx_action_count) return -1;
    const bool ok = orx_keybinds_set(bindings_store_path("keybinds.ini"), player - 1, action, 0,
                                     code, error, size);
    if (ok) set_name(m, player, action, code);
    return ok ? 1 : 0;
}

int orx_set_pad(void*, LauncherModel* m, int player, int action, SettingsPadKind kind, int index,
                int direction, char* error, std::size_t size) {
    const char* guid = pad_guid(m, player);
    if (player > 8 || action >= orx_action_count || !guid[0]) return -1;
    const bool ok =
        orx_padmap_bind(input_ini_path(), guid, action, kind, index, direction, error, size) &&
        orx_padmap_remember(input_ini_path(), guid, m->device_names[player - 1], -1, error, size);
    orx_padmap_entry_label(input_ini_path(), guid, action, m->pad_names[player - 1][action], 32);
    return ok ? 1 : 0;
}

void orx_key_slot(void*, LauncherModel* m, int player, int action, int slot, int code) {
    orx_binding_set_key_slot(m, player, action, slot, code);
}

// A pad capture takes only the chosen player's own pad, and the sticks only for the
// stick actions 16..23.
bool orx_pad_source_ok(void*, const LauncherModel*, int from, int own) {
    return from == own;
}

bool orx_axis_ok(void*, const LauncherModel*, int action, int axis) {
    return !(axis <= 3 && (action < 16 || action > 23));
}

void orx_sequence_step(void*, LauncherModel* m) {
    model_capture_analog_sequence_step(m);
}

int orx_player_slots(void*, const LauncherModel* m, int players) {
    return !m->settings.multitap && players > 2 ? 2 : players;
}

void orx_pads_frame(void*, LauncherModel* m, const LauncherPad* pads, int count) {
    orx_ports_autoassign(m, pads, count);
}

void orx_pads_finish(void*, LauncherModel* m, const LauncherPad* pads, int count) {
    orx_ports_match_devices(m, pads, count);
}

// The disc family reads the chosen pad's name and deadzone from its database.
void orx_source_chosen(void*, LauncherModel* m, int player, SourceKind kind) {
    if (kind == source_kind_device) orx_port_refresh(m, player);
    binding_names_refresh_all(m);
}

void orx_page_begin(void*, LauncherModel* m, int port) {
    orx_controller_page_begin(m, port);
}

void orx_source_buttons(void*, LauncherModel* m, const LauncherTheme* t, int port) {
    orx_gamepad_buttons(m, t, port);
}

bool orx_bindings_panel(void*, LauncherModel* m, const LauncherTheme* t, int port) {
    orx_pad_bindings_panel(m, t, port);
    return true;
}

void orx_devices(void*, const LauncherModel* m, int player, const LauncherPad* pads, int count,
                 DeviceList* list) {
    orx_known_devices(m, player, pads, count, list);
}

const LauncherFamily orx_family = [] {
    LauncherFamily family =
        binding_store_family("orx", nullptr, orx_load, orx_names, orx_reset, orx_set_key);
    family.binding_set_pad = orx_set_pad;
    family.capture_key_slot = orx_key_slot;
    family.capture_pad_source_ok = orx_pad_source_ok;
    family.capture_axis_ok = orx_axis_ok;
    family.capture_sequence_step = orx_sequence_step;
    family.player_slots = orx_player_slots;
    family.pads_frame = orx_pads_frame;
    family.pads_finish = orx_pads_finish;
    family.source_chosen = orx_source_chosen;
    family.controller_page_begin = orx_page_begin;
    family.controller_source_buttons = orx_source_buttons;
    family.controller_bindings_panel = orx_bindings_panel;
    family.known_devices = orx_devices;
    return family;
}();

// ---- 64-bit family ("q64"): "input.cfg", a keyboard and a pad block -----------------------

int q64_device(const LauncherModel* m, int player) {
    return input_source(m, player) == source_kind_device ? 1 : 0;
}

void q64_load(void*, LauncherModel* m) {
    q64_inputcfg_load(bindings_store_path("input.cfg"));
    bindings_report_unreadable(m, bindings_store_path("input.cfg"));
}

void q64_names(void*, LauncherModel* m, int player) {
    const int p = player - 1;
    const int device = q64_device(m, player);
    for (int i = 0; i < q64_input_count; ++i) {
        InputCfgKind kind = inputcfg_none;
        int value = -1;
        q64_inputcfg_get(bindings_store_path("input.cfg"), device, i, 0, &kind, &value);
        q64_binding_label(kind, value, m->key_names[p][i], 32);
        q64_inputcfg_get(bindings_store_path("input.cfg"), device, i, 1, &kind, &value);
        q64_binding_label(kind, value, m->alt_key_names[p][i], 32);
    }
}

int q64_reset(void*, LauncherModel* m, int player, char* error, std::size_t size) {
    if (player > 8) return -1;
    const bool ok = q64_inputcfg_reset_device(bindings_store_path("input.cfg"),
                                              q64_device(m, player), error, size);
    binding_names_refresh_all(m);
    return ok ? 1 : 0;
}

int q64_set_key(void*, LauncherModel* m, int player, int action, int code, char* error,
                std::size_t size) {
    if (player > 8 || action >= q64_input_count) return -1;
    const bool ok = q64_inputcfg_set(bindings_store_path("input.cfg"), q64_device(m, player),
                                     action, 0, inputcfg_key, code, error, size);
    binding_names_refresh_all(m);
    return ok ? 1 : 0;
}

// A mouse button has no binding in this family.
void q64_key_slot(void*, LauncherModel* m, int player, int action, int slot, int code) {
    if (code <= 512) q64_binding_set(m, player, action, slot, inputcfg_key, code);
}

constexpr int axis_threshold = 20000;

// The joystick's raw button (or axis) is one that its opened game controller maps: its
// controller event follows, so the raw event is not bound as well.
bool raw_input_mapped(SDL_JoystickID which, bool axis, int index) {
    SDL_GameController* gc = SDL_GameControllerFromInstanceID(which);
    if (!gc) return false;
    const SDL_GameControllerBindType type =
        axis ? SDL_CONTROLLER_BINDTYPE_AXIS : SDL_CONTROLLER_BINDTYPE_BUTTON;
    auto matches = [&](const SDL_GameControllerButtonBind& b) {
        return b.bindType == type && (axis ? b.value.axis : b.value.button) == index;
    };
    for (int b = 0; b < 21; ++b)
        if (matches(
                SDL_GameControllerGetBindForButton(gc, static_cast<SDL_GameControllerButton>(b))))
            return true;
    for (int a = 0; a < 6; ++a)
        if (matches(SDL_GameControllerGetBindForAxis(gc, static_cast<SDL_GameControllerAxis>(a))))
            return true;
    return false;
}

// The 64-bit family's binding kind and value for a pad event: a controller button or axis
// side, a raw joystick button or axis side. False for anything else, for an axis within
// -20000..20000 and for raw input that the game controller maps.
bool q64_pad_input(const SDL_Event* e, InputCfgKind* kind, int* value) {
    switch (e->type) {
    case SDL_CONTROLLERBUTTONDOWN:
        *kind = inputcfg_button;
        *value = e->cbutton.button;
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e->caxis.value >= -axis_threshold && e->caxis.value <= axis_threshold) return false;
        *kind = e->caxis.value > 0 ? inputcfg_axis_plus : inputcfg_axis_minus;
        *value = e->caxis.axis;
        return true;
    case SDL_JOYBUTTONDOWN:
        if (raw_input_mapped(e->jbutton.which, false, e->jbutton.button)) return false;
        *kind = inputcfg_joy_button;
        *value = e->jbutton.button;
        return true;
    case SDL_JOYAXISMOTION:
        if (e->jaxis.value >= -axis_threshold && e->jaxis.value <= axis_threshold) return false;
        if (raw_input_mapped(e->jaxis.which, true, e->jaxis.axis)) return false;
        *kind = e->jaxis.value > 0 ? inputcfg_joy_axis_plus : inputcfg_joy_axis_minus;
        *value = e->jaxis.axis;
        return true;
    default: return false;
    }
}

// A port on a gamepad binds pad input in key mode; key presses go on to the key capture.
bool q64_capture_pad(void*, LauncherModel* m, int player, int action, int slot,
                     const SDL_Event* e) {
    InputCfgKind kind = inputcfg_none;
    int value = 0;
    if (!q64_port_is_pad(m, player) || !q64_pad_input(e, &kind, &value)) return false;
    q64_binding_set(m, player, action, slot, kind, value);
    return true;
}

bool q64_pad_port(void*, const LauncherModel* m, int player) {
    return q64_port_is_pad(m, player);
}

const LauncherFamily q64_family = [] {
    LauncherFamily family =
        binding_store_family("q64", nullptr, q64_load, q64_names, q64_reset, q64_set_key);
    family.capture_key_slot = q64_key_slot;
    family.capture_pad_input = q64_capture_pad;
    family.port_is_pad = q64_pad_port;
    return family;
}();

// ---- 8-bit family ("kvs"): "keybinds.ini" with camera keys and light-gun options ----------

void kvs_load(void*, LauncherModel* m) {
    const char* path = bindings_store_path("keybinds.ini");
    kvs_keybinds_load(path);
    bindings_report_unreadable(m, path);
    int mouse = 1, crosshair = 1;
    kvs_flicker_options(path, &mouse, &crosshair);
    m->flicker_mouse = mouse ? 1 : 0;
    m->flicker_crosshair = crosshair ? 1 : 0;
    kvs_camera_key_names_refresh(m);
}

// The names of every player, beyond the store's two too (they show "(unbound)").
void kvs_names(void*, LauncherModel* m, int player) {
    for (int a = 0; a < kvs_action_count; ++a)
        set_name(m, player, a,
                 kvs_keybinds_get(bindings_store_path("keybinds.ini"), player - 1, a));
}

KeyStore kvs_store = {"keybinds.ini",      2,
                      kvs_action_count,    kvs_keybinds_load,
                      kvs_keybinds_get,    kvs_keybinds_reset_player,
                      kvs_keybinds_set_key};

void kvs_camera_set(void*, LauncherModel* m, int index, int scancode) {
    kvs_camera_key_set(m, index, scancode);
}

void kvs_camera_names(void*, LauncherModel* m) {
    kvs_camera_key_names_refresh(m);
}

void kvs_camera_reset(void*, LauncherModel* m) {
    kvs_camera_keys_reset(m);
}

const LauncherFamily kvs_family = [] {
    LauncherFamily family = key_store_family("kvs", &kvs_store);
    family.bindings_load = kvs_load;
    family.binding_names_refresh = kvs_names;
    family.camera_key_set = kvs_camera_set;
    family.camera_names_refresh = kvs_camera_names;
    family.camera_keys_reset = kvs_camera_reset;
    return family;
}();

// ---- Handhelds ("lp", "lpc"): "runtime_prefs.ini", one player ------------------------------

// One player: the store's functions take none.
KeyStore handheld_store = {
    "runtime_prefs.ini",
    1,
    prefs_action_count,
    prefs_keyboard_load,
    [](const char* path, int, int action) { return prefs_keyboard_key(path, action); },
    [](const char* path, int, char* error, std::size_t size) {
        return prefs_keyboard_reset(path, error, size);
    },
    [](const char* path, int, int action, int code, char* error, std::size_t size) {
        return prefs_keyboard_set(path, action, code, error, size);
    }};

// The two handheld profiles share one store and differ only in their id; every other
// profile uses the generic key file.
const LauncherFamily lp_family = key_store_family("lp", &handheld_store);
const LauncherFamily lpc_family = key_store_family("lpc", &handheld_store);

// ---- Every other profile: the generic key file, two players --------------------------------

// The generic store's action for a button row of the profile, or -1.
int generic_action_of_row(const LauncherModel* m, int row) {
    // generic_actions: a b x y l r start select up down left right l2 r2 l3 r3
    static const int lpx_rows[10] = {8, 9, 10, 11, 0, 1, 4, 5, 6, 7};
    static const int rows[12] = {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7};
    if (ports_family_is(m, "lpx")) return row >= 0 && row < 10 ? lpx_rows[row] : -1;
    return row >= 0 && row < 12 ? rows[row] : -1;
}

void generic_load(void*, LauncherModel* m) {
    keybinds_ini_load(nullptr);
    bindings_report_unreadable(m, keybinds_ini_path());
}

void generic_names(void*, LauncherModel* m, int player) {
    if (player > 2) return;
    for (int row = 0; row < 12; ++row) {
        const int action = generic_action_of_row(m, row);
        if (action >= 0) set_name(m, player, row, keybinds_ini_get(player, action));
    }
}

int generic_reset(void*, LauncherModel* m, int player, char* error, std::size_t size) {
    if (player > 2) return -1;
    keybinds_ini_reset_player(player);
    const bool ok = keybinds_ini_save(error, size);
    binding_names_refresh(m, player);
    return ok ? 1 : 0;
}

int generic_set_key(void*, LauncherModel* m, int player, int action, int code, char* error,
                    std::size_t size) {
    const int mapped = generic_action_of_row(m, action);
    if (player > 2 || mapped < 0) return -1;
    keybinds_ini_set(player, mapped, code);
    const bool ok = keybinds_ini_save(error, size);
    set_name(m, player, action, code);   // the store holds it even when the file did not
    return ok ? 1 : 0;
}

const LauncherFamily generic_family = binding_store_family(
    nullptr, nullptr, generic_load, generic_names, generic_reset, generic_set_key);

}   // namespace

bool profile_is_handheld(const LauncherModel* m) {
    return ports_family_is(m, "lp") || ports_family_is(m, "lpc");
}

void launcher_families_register() {
    for (const LauncherFamily* f :
         {&orx_family, &q64_family, &kvs_family, &lp_family, &lpc_family, &generic_family})
        launcher_family_register(f);
    launcher_extras_register_all();
}
