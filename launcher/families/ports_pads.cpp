// The disc family's ports and pads, the 64-bit family's port bindings and the 8-bit
// family's camera keys and light-gun options.
#include "ports_pads.h"

#include "cartridge_binds.h"
#include "launcher_bindings.h"
#include "launcher_pages.h"
#include "launcher_text.h"
#include "orx_keybinds.h"
#include "orx_padmap.h"

#include <cstdio>
#include <cstring>

// The texts below are cut to these sizes: the pad records of the UI loop and the model.
static_assert(sizeof(LauncherPad) == 116, "LauncherPad layout");
static_assert(sizeof LauncherPad::guid == 40 && sizeof LauncherPad::name == 64, "pad texts");
static_assert(sizeof LauncherSettings::pad_guid == 8 * 40, "port GUIDs");
static_assert(sizeof LauncherModel::device_names == 8 * 64, "port device names");
static_assert(sizeof LauncherModel::camera_key_names == kvs_camera_count * 32, "camera labels");
static_assert(sizeof LauncherModel::key_names[0] == orx_action_count * 32, "key labels");

namespace {

bool is_orx(const LauncherModel* m) {
    return ports_family_is(m, "orx");
}

// Ports from 0: the settings block holds the sources and deadzones of all eight ports.
int port_deadzone(const LauncherModel* m, int port) {
    return port >= 0 && port < launcher_settings_players ? m->settings.deadzone[port] : 0;
}

void set_port_deadzone(LauncherModel* m, int port, int deadzone) {
    if (port >= 0 && port < launcher_settings_players) m->settings.deadzone[port] = deadzone;
}

bool gamepad_port(const LauncherModel* m, int port) {
    return model_player_source(m, port) == source_kind_device;
}

bool gamepad_port_with_guid(const LauncherModel* m, int port) {
    return gamepad_port(m, port) && m->settings.pad_guid[port][0];
}

void set_device_name(LauncherModel* m, int port, const char* name) {
    launcher_copy_text(m->device_names[port], sizeof m->device_names[port], name);
}

// True when a gamepad port other than `port` (0..7) holds `guid`.
bool guid_used_elsewhere(const LauncherModel* m, int port, const char* guid) {
    for (int other = 0; other < 8; ++other)
        if (other != port && gamepad_port(m, other) &&
            std::strcmp(m->settings.pad_guid[other], guid) == 0)
            return true;
    return false;
}

const LauncherPad* connected_pad(const LauncherPad* pads, int count, const char* guid) {
    for (int i = 0; pads && i < count && i < 8; ++i)
        if (guid[0] && std::strcmp(pads[i].guid, guid) == 0) return &pads[i];
    return nullptr;
}

// The database name of the GUID when it counts, else empty.
void database_name(const char* guid, char* out, std::size_t size) {
    orx_padmap_pad_name(input_ini_path(), guid, out, size);
    if (!orx_name_counts(out)) launcher_copy_text(out, size, "");
}

// The name of a port's pad that has none of its own: the database's, else the one it has
// when that counts, else "Controller …" with its GUID's end (as orx_ports_refresh names it).
void database_or_fallback_name(LauncherModel* m, int port, const char* guid) {
    char stored[64];
    database_name(guid, stored, sizeof stored);
    if (stored[0])
        set_device_name(m, port, stored);
    else if (!orx_name_counts(m->device_names[port]))
        orx_pad_fallback_name(guid, m->device_names[port], sizeof m->device_names[port]);
}

}   // namespace

bool ports_family_is(const LauncherModel* m, const char* id) {
    if (!m || !m->profile || !m->profile->id || !id) return false;
    return std::strncmp(m->profile->id, id, std::strlen(id) + 1) == 0;
}

// ---- Display-name rule -------------------------------------------------------------------

bool orx_name_counts(const char* name) {
    return name && name[0] && std::strcmp(name, "Gamepad") != 0;
}

void orx_pad_fallback_name(const char* guid, char* out, std::size_t size) {
    // The GUID may be another field of the record `out` lies in: copy the shown part first.
    char shown[40];
    const std::size_t n = guid ? std::strlen(guid) : 0;
    launcher_copy_text(shown, sizeof shown, n < 8 ? (guid ? guid : "") : guid + n - 8);
    char text[64];
    if (n == 0)
        std::snprintf(text, sizeof text, "Controller");
    else if (n < 8)
        std::snprintf(text, sizeof text, "Controller %s", shown);
    else
        std::snprintf(text, sizeof text, "Controller \xE2\x80\xA6%s", shown);
    launcher_copy_text(out, size, text);
}

void orx_pad_display_name(const char* name, const char* guid, char* out, std::size_t size) {
    if (orx_name_counts(name))
        launcher_copy_text(out, size, name);
    else
        orx_pad_fallback_name(guid, out, size);
}

// ---- Multitap and seats ----------------------------------------------------------------------

bool orx_ports_available(const LauncherModel* m) {
    return is_orx(m) && m->players > 2;
}

bool orx_multitap_on(const LauncherModel* m) {
    return orx_ports_available(m) && m->settings.multitap;
}

bool orx_multitap_analog_available(const LauncherModel* m) {
    return is_orx(m) && m->players > 2 && (m->pad_types_from_profile || m->default_pad_type != 2);
}

bool orx_multitap_analog_on(const LauncherModel* m) {
    return orx_multitap_analog_available(m) && m->settings.multitap_analog;
}

// The disc family seats two players without the multitap; every other family one card
// per player.
void orx_toggle_multitap(LauncherModel* m) {
    if (!orx_ports_available(m)) return;
    m->settings.multitap = m->settings.multitap ? 0 : 1;
    const int slots = model_player_slots(m);
    if (m->selected_player >= slots) m->selected_player = slots - 1;
}

void orx_toggle_analog(LauncherModel* m) {
    if (!orx_multitap_analog_available(m)) return;
    m->settings.multitap_analog = m->settings.multitap_analog ? 0 : 1;
}

// ---- Pads and ports ----------------------------------------------------------------------------

void orx_port_refresh(LauncherModel* m, int port) {
    if (!is_orx(m) || port < 0 || port > 7 || !gamepad_port_with_guid(m, port)) return;
    const char* guid = m->settings.pad_guid[port];
    char name[64];
    database_name(guid, name, sizeof name);
    if (name[0]) set_device_name(m, port, name);
    set_port_deadzone(m, port, orx_padmap_deadzone(input_ini_path(), guid));
    binding_names_refresh(m, port + 1);
}

void orx_ports_refresh(LauncherModel* m) {
    if (!is_orx(m)) return;
    for (int port = 0; port < 8; ++port) {
        if (!gamepad_port_with_guid(m, port) || orx_name_counts(m->device_names[port])) continue;
        char name[64];
        database_name(m->settings.pad_guid[port], name, sizeof name);
        if (!name[0]) orx_pad_fallback_name(m->settings.pad_guid[port], name, sizeof name);
        set_device_name(m, port, name);
    }
}

void orx_pad_rename(LauncherModel* m, int player, const char* name) {
    if (!is_orx(m) || player < 1 || player > 8 || !name || !name[0]) return;
    const int port = player - 1;
    if (!m->settings.pad_guid[port][0]) return;
    bindings_reload_mended(m);
    char error[600] = "";
    if (!orx_padmap_rename(input_ini_path(), m->settings.pad_guid[port], name, error,
                           sizeof error)) {
        bindings_report(m, error);
        return;
    }
    set_device_name(m, port, name);
}

void orx_pad_delete(LauncherModel* m, int player) {
    if (!is_orx(m) || player < 1 || player > 8) return;
    // The GUID as it was when the deletion started: unassigning clears the port's own copy.
    char guid[sizeof m->settings.pad_guid[0]];
    launcher_copy_text(guid, sizeof guid, m->settings.pad_guid[player - 1]);
    if (!guid[0]) return;
    bindings_reload_mended(m);
    char error[600] = "";
    if (!orx_padmap_forget(input_ini_path(), guid, error, sizeof error)) {
        bindings_report(m, error);
        return;
    }
    for (int port = 0; port < 8; ++port)
        if (gamepad_port(m, port) && std::strcmp(m->settings.pad_guid[port], guid) == 0)
            model_assign_device(m, port, source_kind_keyboard, 0, nullptr, nullptr);
    binding_names_refresh_all(m);
}

void orx_port_store_pad(LauncherModel* m, int player) {
    if (!is_orx(m) || player < 1 || player > 8) return;
    const int port = player - 1;
    if (!gamepad_port_with_guid(m, port)) return;
    bindings_reload_mended(m);
    const char* guid = m->settings.pad_guid[port];
    char name[64];
    orx_pad_display_name(m->device_names[port], guid, name, sizeof name);
    const int custom = orx_padmap_has_custom_name(input_ini_path(), guid);
    const int deadzone = launcher_clamp_int(port_deadzone(m, port), 0, 100);
    char error[600] = "";
    if (!orx_padmap_set_pad(input_ini_path(), guid, name, custom, deadzone, error, sizeof error)) {
        bindings_report(m, error);
        return;
    }
    set_device_name(m, port, name);
    binding_names_refresh(m, player);
}

int orx_pad_count() {
    return orx_padmap_count(input_ini_path());
}

int orx_pad_label(int n, char* guid_out, char* name_out) {
    char guid[40], label[64];
    if (!orx_padmap_pad_label(input_ini_path(), n, guid, sizeof guid, label, sizeof label))
        return 0;
    char name[64];
    orx_padmap_pad_name(input_ini_path(), guid, name, sizeof name);
    if (guid_out) launcher_copy_text(guid_out, 40, guid);
    if (name_out) orx_pad_display_name(name, guid, name_out, 64);
    return 1;
}

int orx_pad_has_custom_name(const char* guid) {
    if (!guid || !guid[0]) return 0;
    return orx_padmap_has_custom_name(input_ini_path(), guid);
}

void orx_known_devices(const LauncherModel* m, int player, const LauncherPad* pads, int count,
                       DeviceList* list) {
    if (!is_orx(m) || !list) return;
    if (!pads) count = 0;
    count = launcher_clamp_int(count, 0, 8);
    // Every pad of the database, live when a connected controller has its GUID; a pad the
    // user did not name takes that controller's own name.
    const int known = orx_pad_count();
    for (int n = 0; n < known; ++n) {
        char guid[40], name[64];
        if (!orx_pad_label(n, guid, name)) continue;
        const LauncherPad* live = connected_pad(pads, count, guid);
        const char* shown = name;
        if (live && !orx_pad_has_custom_name(guid) && std::strcmp(live->name, "Gamepad") != 0)
            shown = live->name;
        device_list_add(list, guid, shown, live ? live->instance_id : 0, live != nullptr);
    }
    // The player's own pad, which the database may not hold.
    if (gamepad_port_with_guid(m, player)) {
        const char* guid = m->settings.pad_guid[player];
        const LauncherPad* live = connected_pad(pads, count, guid);
        device_list_add(list, guid, m->device_names[player], live ? live->instance_id : 0,
                        live != nullptr);
    }
}

void orx_ports_autoassign(LauncherModel* m, const LauncherPad* pads, int count) {
    if (!is_orx(m)) return;
    if (!pads) count = 0;
    count = launcher_clamp_int(count, 0, 8);
    const int slots = model_player_slots(m);
    for (int port = 0; port < slots; ++port) {
        if (!gamepad_port(m, port)) continue;
        // A port without a pad takes a free controller, else a free remembered pad.
        if (!m->settings.pad_guid[port][0]) {
            if (count > 0) {
                const LauncherPad* chosen = &pads[0];
                for (int i = 0; i < count; ++i) {
                    if (pads[i].guid[0] && !guid_used_elsewhere(m, port, pads[i].guid)) {
                        chosen = &pads[i];
                        break;
                    }
                }
                model_assign_device(m, port, source_kind_device, chosen->instance_id, chosen->name,
                                    chosen->guid);
            } else {
                const int known = orx_pad_count();
                for (int n = 0; n < known; ++n) {
                    char guid[40], name[64];
                    if (!orx_pad_label(n, guid, name)) continue;
                    if (!guid[0] || guid_used_elsewhere(m, port, guid)) continue;
                    model_assign_device(m, port, source_kind_device, 0, name, guid);
                    break;
                }
            }
            // The taken pad brings its own dead zone, as a pad chosen on the page does (10
            // for one the database does not hold); the port's old value would otherwise be
            // written over the stored one when PLAY stores the pads. The page shows the
            // taken pad's own mapping, not the shared one.
            if (m->settings.pad_guid[port][0]) {
                set_port_deadzone(
                    m, port, orx_padmap_deadzone(input_ini_path(), m->settings.pad_guid[port]));
                binding_names_refresh(m, port + 1);
            }
        }
        if (!m->settings.pad_guid[port][0]) continue;
        const char* guid = m->settings.pad_guid[port];
        const LauncherPad* live = connected_pad(pads, count, guid);
        char stored[64];
        if (!live) {
            m->player_device_ids[port] = 0;
            database_or_fallback_name(m, port, guid);
            continue;
        }
        m->player_device_ids[port] = live->instance_id;
        if (orx_pad_has_custom_name(guid)) {
            orx_padmap_pad_name(input_ini_path(), guid, stored, sizeof stored);
            if (stored[0]) set_device_name(m, port, stored);
        } else if (orx_name_counts(live->name)) {
            if (std::strcmp(live->name, m->device_names[port]) != 0) {
                set_device_name(m, port, live->name);
                bindings_reload_mended(m);
                char error[600] = "";
                if (!orx_padmap_remember(input_ini_path(), guid, live->name, -1, error,
                                         sizeof error))
                    bindings_report(m, error);
            }
        } else {
            // A controller that calls itself only "Gamepad" shows the name the next start
            // gives it: assigned under that word, it showed its raw GUID until a restart.
            database_or_fallback_name(m, port, guid);
        }
    }
}

void orx_ports_match_devices(LauncherModel* m, const LauncherPad* pads, int count) {
    if (!is_orx(m)) return;
    if (!pads) count = 0;
    count = launcher_clamp_int(count, 0, 8);
    for (int port = 0; port < 8; ++port) {
        if (!gamepad_port(m, port)) continue;
        if (!m->settings.pad_guid[port][0] && count > 0) {
            const LauncherPad* chosen = &pads[0];
            for (int i = 0; i < count; ++i) {
                bool used = false;
                for (int earlier = 0; earlier < port; ++earlier)
                    if (gamepad_port(m, earlier) &&
                        std::strcmp(m->settings.pad_guid[earlier], pads[i].guid) == 0)
                        used = true;
                if (pads[i].guid[0] && !used) {
                    chosen = &pads[i];
                    break;
                }
            }
            model_assign_device(m, port, source_kind_device, chosen->instance_id, chosen->name,
                                chosen->guid);
        }
        if (!m->settings.pad_guid[port][0]) continue;
        bindings_reload_mended(m);
        const char* guid = m->settings.pad_guid[port];
        const int custom = orx_pad_has_custom_name(guid);
        char name[64];
        if (custom) {
            database_name(guid, name, sizeof name);
            if (!name[0]) orx_pad_fallback_name(guid, name, sizeof name);
            set_device_name(m, port, name);
        } else {
            const LauncherPad* live = connected_pad(pads, count, guid);
            if (live && live->name[0]) {
                set_device_name(m, port, live->name);
                m->player_device_ids[port] = live->instance_id;
            }
            orx_pad_display_name(m->device_names[port], guid, name, sizeof name);
        }
        const int deadzone = launcher_clamp_int(port_deadzone(m, port), 0, 100);
        char error[600] = "";
        if (!orx_padmap_set_pad(input_ini_path(), guid, name, custom, deadzone, error,
                                sizeof error))
            bindings_report(m, error);
    }
}

void orx_binding_set_key_slot(LauncherModel* m, int player, int action, int slot, int code) {
    if (!is_orx(m) || player < 1 || player > 8 || action < 0 || action >= orx_action_count) return;
    bindings_reload_mended(m);
    char error[600] = "";
    if (!orx_keybinds_set(bindings_store_path("keybinds.ini"), player - 1, action, slot, code,
                          error, sizeof error)) {
        if (!error[0])
            std::snprintf(error, sizeof error, "%s: player %d has no keyboard keys",
                          bindings_store_path("keybinds.ini"), player);
        bindings_report(m, error);
        return;
    }
    char(&label)[32] =
        slot == 1 ? m->alt_key_names[player - 1][action] : m->key_names[player - 1][action];
    launcher_copy_text(label, sizeof label, key_display_name(code));
    m->binding_status[0] = '\0';
}

// ---- Map All -----------------------------------------------------------------------------------

// Down, Left, Right, the left stick, Cross, Circle, Square, Triangle, the right stick, L1, L2,
// R1, R2, Start, Select, L3, R3.
const int orx_map_all_order[orx_map_all_steps - 1] = {1,  2,  3,  16, 17, 18, 19, 6,  5,  7,  4, 20,
                                                      21, 22, 23, 8,  9,  10, 11, 14, 15, 12, 13};

void model_capture_analog_sequence_begin(LauncherModel* m) {
    if (!is_orx(m)) return;
    const int port = launcher_clamp_int(m->selected_player, 0, 7);
    if (!gamepad_port_with_guid(m, port)) return;
    m->capture_sequence = 1;
    m->capture_wait_release = 0;
    m->capture_sequence_step = 0;
    model_capture_button_arm(m, 0);
    if (!m->capture_active) model_capture_end(m);
}

void model_capture_analog_sequence_step(LauncherModel* m) {
    if (!m->capture_sequence) return;
    const int actions =
        launcher_clamp_int(model_button_count(m, m->selected_player), 0, orx_action_count);
    // A step whose action the pad type lacks is passed over: the capture moves on to the
    // next action rather than leaving the previous one armed.
    while (++m->capture_sequence_step < orx_map_all_steps) {
        const int action = orx_map_all_order[m->capture_sequence_step - 1];
        if (action >= actions) continue;
        m->capture_wait_release = 1;
        m->assist_capture = 0;
        m->hotkey_capture_active = 0;
        m->camera_capture_active = 0;
        m->capture_active = 1;
        m->capture_action = action;
        m->capture_slot = 0;
        m->capture_pad = 1;
        return;
    }
    model_capture_end(m);
}

// ---- 64-bit family -----------------------------------------------------------------------------

bool q64_port_is_pad(const LauncherModel* m, int player) {
    return ports_family_is(m, "q64") && player >= 1 && player <= 8 &&
           model_player_source(m, player - 1) == source_kind_device;
}

void q64_binding_set(LauncherModel* m, int player, int input, int slot, InputCfgKind kind,
                     int value) {
    if (!ports_family_is(m, "q64") || player < 1 || player > 8 || input < 0 ||
        input >= q64_input_count)
        return;
    bindings_reload_mended(m);
    char error[600] = "";
    const bool ok =
        q64_inputcfg_set(bindings_store_path("input.cfg"), q64_port_is_pad(m, player) ? 1 : 0,
                         input, slot, kind, value, error, sizeof error);
    binding_names_refresh_all(m);
    if (ok)
        m->binding_status[0] = '\0';
    else
        bindings_report(m, error);
}

// ---- 8-bit family ------------------------------------------------------------------------------

void kvs_camera_key_names_refresh(LauncherModel* m) {
    if (!ports_family_is(m, "kvs")) return;
    for (int k = 0; k < kvs_camera_count; ++k)
        launcher_copy_text(
            m->camera_key_names[k], sizeof m->camera_key_names[k],
            key_display_name(kvs_camera_key(bindings_store_path("keybinds.ini"), k)));
}

void kvs_camera_keys_reset(LauncherModel* m) {
    if (!ports_family_is(m, "kvs")) return;
    bindings_reload_mended(m);
    char error[600] = "";
    if (!kvs_camera_keys_default(bindings_store_path("keybinds.ini"), error, sizeof error))
        bindings_report(m, error);
    kvs_camera_key_names_refresh(m);
}

void kvs_camera_key_set(LauncherModel* m, int key, int code) {
    if (!ports_family_is(m, "kvs") || key < 0 || key >= kvs_camera_count) return;
    bindings_reload_mended(m);
    char error[600] = "";
    if (!kvs_camera_key_store(bindings_store_path("keybinds.ini"), key, code, error,
                              sizeof error)) {
        bindings_report(m, error);
        return;
    }
    launcher_copy_text(m->camera_key_names[key], sizeof m->camera_key_names[key],
                       key_display_name(code));
}

namespace {

// Flips one light-gun option and writes both; a failed write flips it back.
void flicker_toggle(LauncherModel* m, std::uint8_t* option) {
    if (!ports_family_is(m, "kvs") || !m->light_gun_offered) return;
    bindings_reload_mended(m);   // the options shown become the file's
    *option = *option ? 0 : 1;
    char error[600] = "";
    if (!kvs_flicker_options_save(bindings_store_path("keybinds.ini"), m->flicker_mouse,
                                  m->flicker_crosshair, error, sizeof error)) {
        *option = *option ? 0 : 1;
        bindings_report(m, error);
    }
}

}   // namespace

void kvs_toggle_mouse(LauncherModel* m) {
    flicker_toggle(m, &m->flicker_mouse);
}

void kvs_toggle_crosshair(LauncherModel* m) {
    flicker_toggle(m, &m->flicker_crosshair);
}
