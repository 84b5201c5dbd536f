// The launcher model: start-up from the host's records and the small operations the
// pages call.
#include "launcher_model.h"

#include "launcher_family.h"

#include "launcher_text.h"
#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// Copies a text cut to size - 1 characters, always terminated.
// The settings block carries two players; indices beyond it are clamped into it.
int settings_player(int player) {
    return launcher_clamp_int(player, 0, launcher_settings_players - 1);
}

char label_buffer[64];

bool file_exists(const char* path) {
    struct stat st;
    return path && path[0] && stat(path, &st) == 0;
}

}   // namespace

void model_init(LauncherModel* m, const LauncherSettings* settings, const LauncherGameDesc* desc,
                const char* rom_path) {
    std::memset(m, 0, sizeof *m);
    if (desc) {
        m->title = desc->title ? desc->title : "Unknown Game";
        m->region = desc->region ? desc->region : "";
        m->system_name = desc->system_name;
        m->save_file_path = desc->save_file_path;
        m->has_save_file = desc->save_file_path != nullptr;
        m->widescreen_offered = desc->generic_widescreen != 0;
        m->players = desc->players == 0 ? 2 : launcher_clamp_int(desc->players, 1, 8);
        m->expected_crc32 = desc->expected_crc32;
        m->has_crc32 = desc->has_crc32;
        m->expected_size = desc->expected_size;
        m->pad_types_enabled = desc->pad_types_enabled != 0;
        m->pad_types_from_profile = desc->pad_types_from_profile != 0;
        m->default_pad_type = launcher_clamp_int(desc->default_pad_type, 0, 2);
        m->controller_panel_hidden = desc->controller_panel_hidden != 0;
        m->shared_deadzone = desc->shared_deadzone != 0;
        m->bindings_hidden = desc->bindings_hidden != 0;
        m->mouse_offered = desc->mouse_offered != 0;
        m->light_gun_offered = desc->light_gun_offered != 0;
        m->motion_offered = desc->motion_offered != 0;
        m->media_label = desc->media_label ? desc->media_label : "ROM";
        m->boxart_path = desc->cover_image_path;
        m->bindings_path = desc->bindings_path;
        m->mod_provider = desc->mod_provider;
        m->msu1_offered = desc->msu1_enabled != 0;
        m->msu1_text = desc->msu1_text;
        m->ips_patch_path = desc->ips_patch_path;
        m->text_setting_path = desc->text_setting_path;
        m->text_setting_label = desc->text_setting_label;
        m->settings_bindings = desc->settings_bindings != 0;
        m->assist_binds_offered = desc->assist_binds_offered != 0;
        m->assist_text = desc->assist_text;
        m->credits_text = desc->credits_text;
        m->assist_action_names = desc->assist_action_names;
        m->assist_action_count =
            desc->assist_action_names ? launcher_clamp_int(desc->assist_action_count, 0, 8) : 0;
        if (desc->defaults) {
            m->defaults = *desc->defaults;
            m->has_defaults = 1;
        }
        m->hooks = *desc;
    } else {
        m->title = "Unknown Game";
        m->players = 2;
        m->region = "";
        m->media_label = "ROM";
    }
    if (settings) m->settings = *settings;
    m->settings.bios_path[sizeof m->settings.bios_path - 1] = '\0';
    // The build group counts only when the host says it is valid, the toolchain
    // callbacks only when the build uses the toolchain.
    LauncherGameDesc& h = m->hooks;
    if (!h.build_ops_present) {
        h.prepare_cb = nullptr;
        h.prepare_progress_cb = nullptr;
        h.rebuild_cb = nullptr;
        h.setup_action_label = h.setup_step_help = h.setup_step_title = nullptr;
        h.paths_changed_cb = nullptr;
        h.paths_changed_ctx = nullptr;
        h.prepare_uses_media = h.auto_rebuild = h.restart_after_build = h.require_build = 0;
        h.prepare_start_text = h.prepare_done_text = nullptr;
        h.rebuild_start_text = h.rebuild_done_text = nullptr;
        h.toolchain_used = 0;
        h.status_text_cb = nullptr;
    }
    if (!h.toolchain_used) {
        h.toolchain_present_cb = nullptr;
        h.toolchain_ensure_cb = nullptr;
        h.toolchain_version_cb = nullptr;
    }

    m->profile = system_profile_find(desc);
    if (m->profile->players > 0)
        m->players = launcher_clamp_int(m->players, 1, m->profile->players);

    if (m->pad_types_enabled) {
        const SystemProfile* p = m->profile;
        for (int i = 0; i < launcher_settings_players; ++i) {
            std::int32_t& t = m->settings.pad_type[i];
            if (!m->pad_types_from_profile) {
                t = m->default_pad_type;
            } else if (p->pad_types && p->pad_type_count > 0) {
                bool listed = false;
                for (int k = 0; k < p->pad_type_count; ++k) listed |= p->pad_types[k].id == t;
                if (!listed) t = p->pad_types[0].id;
            } else if (t == 0) {
                t = 1;
            }
            if (m->settings.input_source[i] == 1 && !(p->pad_types && p->pad_type_count > 0)) t = 2;
        }
    }

    if (m->profile->widescreen_cells) {
        std::int32_t& c = m->settings.widescreen_cells;
        c = c == 0 ? 8 : launcher_clamp_int(c, 1, 16);
    }

    model_set_rom(m, rom_path);
    model_text_setting_read(m);
    const LauncherExtras* x = launcher_extras();
    if (x->model_start) x->model_start(x->context, m);

    m->page = 0;
    m->result = 0;
    m->selected_player = 0;
    if (x->netplay_start) x->netplay_start(x->context, m, desc);

    static const char* const default_keys[12] = {"Up", "Down", "Left", "Right", "X",     "Z",
                                                 "S",  "A",    "D",    "C",     "Enter", "RShift"};
    int e = m->profile ? launcher_clamp_int(m->profile->button_count, 0, 24) : 12;
    for (int a = 0; a < e; ++a) {
        launcher_copy_text(m->key_names[0][a], 32, a < 12 ? default_keys[a] : "(unbound)");
        launcher_copy_text(m->key_names[1][a], 32, "(unbound)");
        launcher_copy_text(m->pad_names[0][a], 32, "(unbound)");
        launcher_copy_text(m->pad_names[1][a], 32, "(unbound)");
    }
    for (auto& h : m->hotkey_names) h[0] = '\0';
    model_mouse_motion_init(m);
}

// ---- Cycles, toggles, steps ------------------------------------------------------------

void model_window_scale_cycle(LauncherModel* m) {
    std::int32_t& s = m->settings.window_scale;
    s = s < 1 ? 1 : (s >= 6 ? 1 : s + 1);
}

void model_fullscreen_cycle(LauncherModel* m) {
    std::int32_t& f = m->settings.fullscreen;
    f = f < 0 ? 1 : (f >= 2 ? 0 : f + 1);
}

void model_sample_rate_cycle(LauncherModel* m) {
    std::uint32_t& r = m->settings.sample_rate;
    switch (r) {
    case 32040: r = 32000; break;
    case 32000: r = 44100; break;
    case 44100: r = 48000; break;
    case 48000: r = 32040; break;
    default: r = 32000; break;
    }
}

int model_view_mode_count(const LauncherModel* m) {
    const std::uint32_t mask = m->view_mode_mask;
    if (mask == 0) return 0;
    return 1 + ((mask >> 1) & 1) + ((mask >> 2) & 1);
}

// The host's record has no view-mode index or adaptive flag, and this host gives no
// view-mode names or mask, so the cycle is the widescreen switch.
void model_view_mode_cycle(LauncherModel* m) {
    std::int32_t& w = m->settings.widescreen;
    w = (!m->widescreen_offered || w) ? 0 : 1;
}

void model_linear_filter_toggle(LauncherModel* m) {
    m->settings.linear_filter = m->settings.linear_filter ? 0 : 1;
}

void model_volume_step(LauncherModel* m, int delta) {
    m->settings.volume = launcher_clamp_int(m->settings.volume + delta, 0, 100);
}

void model_deadzone_step(LauncherModel* m, int player, int delta) {
    std::int32_t& d = m->settings.deadzone[settings_player(launcher_clamp_int(player, 0, 7))];
    d = launcher_clamp_int(d + delta, 0, 100);
}

void model_widescreen_cells_step(LauncherModel* m, int delta) {
    if (!m->profile || !m->profile->widescreen_cells) return;
    std::int32_t& c = m->settings.widescreen_cells;
    c = launcher_clamp_int((c == 0 ? 8 : c) + delta, 1, 16);
}

void model_set_pad_type(LauncherModel* m, int player, int pad_type) {
    if (!m->pad_types_from_profile || !m->profile) return;
    const int p = launcher_clamp_int(player, 0, 1);
    const SystemProfile* prof = m->profile;
    if (prof->pad_types && prof->pad_type_count > 0) {
        for (int k = 0; k < prof->pad_type_count; ++k) {
            if (prof->pad_types[k].id == pad_type) {
                m->settings.pad_type[p] = pad_type;
                return;
            }
        }
        return;
    }
    if (m->settings.input_source[p] == 1) {
        if (pad_type == 2) m->settings.pad_type[p] = 2;
        return;
    }
    m->settings.pad_type[p] = pad_type <= 0 ? 1 : (pad_type >= 3 ? 2 : pad_type);
}

// ---- Controller offers: mouse, motion and the page's hidden blocks -----------------------

// The last steps of model_init: the mouse's first-use defaults and the sensitivities.
void model_mouse_motion_init(LauncherModel* m) {
    LauncherSettings& s = m->settings;
    if (m->mouse_offered) {
        if (s.mouse_sensitivity <= 0) {
            // First use: player 1 plays with keyboard and mouse.
            s.input_source[0] = 1;
            s.keyboard_mouse = 1;
            s.mouse_sensitivity = 0.06f;
            s.mouse_invert_x = 0;
            s.mouse_invert_y = 1;
            s.mouse_buttons[0] = 0;
            s.mouse_buttons[1] = 2;
            s.mouse_buttons[2] = -1;
        } else {
            s.mouse_sensitivity = model_set_mouse_sensitivity(m, s.mouse_sensitivity);
        }
    }
    if (m->motion_offered) {
        if (s.gyro_sensitivity > 0)
            model_set_gyro_sensitivity(m, s.gyro_sensitivity);
        else
            s.gyro_sensitivity = 1.0f;
    }
}

float model_set_mouse_sensitivity(LauncherModel* m, float value) {
    // NaN compares false both ways and lands on the low end.
    const float v = value >= 0.01f ? (value <= 0.5f ? value : 0.5f) : 0.01f;
    m->settings.mouse_sensitivity = v;
    return v;
}

void model_set_mouse_button(LauncherModel* m, int button, int action) {
    if (button < 0 || button > 2) return;
    m->settings.mouse_buttons[button] = action < 0 ? -1 : action;
}

void model_mouse_invert_x_toggle(LauncherModel* m) {
    m->settings.mouse_invert_x = m->settings.mouse_invert_x ? 0 : 1;
}

void model_mouse_invert_y_toggle(LauncherModel* m) {
    m->settings.mouse_invert_y = m->settings.mouse_invert_y ? 0 : 1;
}

void model_set_gyro_sensitivity(LauncherModel* m, float value) {
    if (!m->motion_offered) return;
    m->settings.gyro_sensitivity = value >= 0.25f ? (value <= 4.0f ? value : 4.0f) : 0.25f;
}

void model_player1_keyboard(LauncherModel* m, bool with_mouse) {
    if (!m->mouse_offered) return;
    m->settings.input_source[0] = 1;
    m->player_device_ids[0] = 0;
    m->device_names[0][0] = '\0';
    m->settings.pad_guid[0][0] = '\0';
    const SystemProfile* prof = m->profile;
    if (!(prof && prof->pad_types && prof->pad_type_count > 0)) m->settings.pad_type[0] = 2;
    m->settings.keyboard_mouse = with_mouse ? 1 : 0;
}

void model_assign_device(LauncherModel* m, int player, int kind, int instance_id, const char* name,
                         const char* guid) {
    const int p = launcher_clamp_int(player, 0, 7);
    const int k = launcher_clamp_int(kind, 0, 2);
    if (p < launcher_settings_players) m->settings.input_source[p] = k;
    if (k == 2) {
        m->player_device_ids[p] = instance_id;
        launcher_copy_text(m->device_names[p], sizeof m->device_names[p], name ? name : "Gamepad");
        launcher_copy_text(m->settings.pad_guid[p], sizeof m->settings.pad_guid[p],
                           guid ? guid : "");
    } else {
        m->player_device_ids[p] = 0;
        m->device_names[p][0] = '\0';
        m->settings.pad_guid[p][0] = '\0';
    }
    const SystemProfile* prof = m->profile;
    if (k == 1 && p < launcher_settings_players && m->pad_types_from_profile && prof &&
        !(prof->pad_types && prof->pad_type_count > 0))
        m->settings.pad_type[p] = 2;
}

void model_open_controller_page(LauncherModel* m, int player) {
    m->page = 2;
    m->selected_player = launcher_clamp_int(player, 0, 7);
}

void model_select_page(LauncherModel* m, int page) {
    if (page < 0 || page > 6) return;
    if (m->page == 3 && page != 3) m->np_listed = 0;
    m->page = page;
}

// ---- Labels ------------------------------------------------------------------------------

const char* model_window_scale_label(const LauncherModel* m) {
    std::snprintf(label_buffer, sizeof label_buffer, "%dx",
                  m->settings.window_scale < 1 ? 1 : m->settings.window_scale);
    return label_buffer;
}

const char* model_fullscreen_label(const LauncherModel* m) {
    const int f = m->settings.fullscreen;
    return f <= 0 ? "Off" : (f == 1 ? "Borderless" : "Exclusive");
}

const char* model_sample_rate_label(const LauncherModel* m) {
    std::snprintf(label_buffer, sizeof label_buffer, "%u Hz", m->settings.sample_rate);
    return label_buffer;
}

const char* model_filter_label(const LauncherModel* m) {
    if (!m) return "Nearest";
    return m->settings.linear_filter ? "Linear" : "Nearest";
}

const char* model_widescreen_cells_label(const LauncherModel* m) {
    const int c = m->settings.widescreen_cells;
    std::snprintf(label_buffer, sizeof label_buffer, "%d cells",
                  launcher_clamp_int(c == 0 ? 8 : c, 1, 16));
    return label_buffer;
}

const char* model_view_mode_label(const LauncherModel* m) {
    if (!m) return "Native";
    return m->settings.widescreen ? "16:9 fixed" : "Native";
}

const char* model_device_label(const LauncherModel* m, int player) {
    const int p = launcher_clamp_int(player, 0, 7);
    const int source = p < launcher_settings_players ? m->settings.input_source[p] : 0;
    if (source == 2 && m->device_names[p][0] && std::strcmp(m->device_names[p], "Gamepad") != 0)
        return m->device_names[p];
    if (source == 2 && m->settings.pad_guid[p][0]) return m->settings.pad_guid[p];
    if (source == 1 && p == 0 && m->mouse_offered)
        return m->settings.keyboard_mouse ? "Keyboard + Mouse" : "Keyboard";
    return source == 1 ? "Keyboard" : (source == 2 ? "Gamepad" : "None");
}

const char* hotkey_name(int index) {
    static const char* const names[14] = {"Fullscreen",
                                          "Reset",
                                          "Pause",
                                          "Pause (dimmed)",
                                          "Fast-forward",
                                          "Window bigger",
                                          "Window smaller",
                                          "Volume up",
                                          "Volume down",
                                          "FPS readout",
                                          "Toggle renderer",
                                          "Solar level up",
                                          "Solar level down",
                                          "Resume live solar"};
    return index >= 0 && index < 14 ? names[index] : "?";
}

// ---- Queries ---------------------------------------------------------------------------

int model_button_count(const LauncherModel* m, int player) {
    const SystemProfile* p = m->profile;
    if (!p) return 12;
    int n = p->button_count;
    if (p->pad_types && p->pad_type_count > 0) {
        // The first player uses its own pad type, every later player the second's.
        const int type = m->settings.pad_type[player <= 0 ? 0 : settings_player(1)];
        for (int k = 0; k < p->pad_type_count; ++k)
            if (p->pad_types[k].id == type) n = p->pad_types[k].button_count;
    }
    return launcher_clamp_int(n, 0, 24);
}

// The player slots shown: the game's players (1..8), fewer where the family's ports say so.
int model_player_slots(const LauncherModel* m) {
    const int players = launcher_clamp_int(m->players, 1, 8);
    const LauncherFamily* f = launcher_family_of(m);
    return f->player_slots ? f->player_slots(f->context, m, players) : players;
}

const char* model_rom_path(const LauncherModel* m) {
    return m->rom_path;
}

bool model_has_defaults(const LauncherModel* m) {
    return m->has_defaults != 0;
}

bool model_rom_verified(const LauncherModel* m) {
    if (!m->has_rom) return false;
    const bool any = m->has_crc32 || m->sha256_count || m->sha1_count;
    if (!any) return false;
    if (m->has_crc32 && !m->crc_ok) return false;
    if (m->sha256_count && !m->sha256_ok) return false;
    if (m->sha1_count && !m->sha1_ok) return false;
    return true;
}

bool model_can_play(const LauncherModel* m) {
    if (!m->has_rom || std::strcmp(m->rom_size_text, "--") == 0) return false;
    if (m->profile && m->profile->media_kind == 1) {
        const int v = m->disc_identity.verdict;
        if (v != 1 && v != 2) return false;
    } else if (m->has_crc32) {
        if (!m->crc_ok) return false;
        if (m->sha256_count && !m->sha256_ok) return false;
    } else if (m->sha256_count && !m->sha256_ok) {
        return false;
    }
    if (m->sha1_count && !m->sha1_ok) return false;
    if (m->hooks.uses_bios && !m->bios_ok) return false;
    return !m->job_busy;
}

// ---- Captures --------------------------------------------------------------------------

void model_capture_key_slot_begin(LauncherModel* m, int action, int slot) {
    if (action < 0 || action >= model_button_count(m, m->selected_player)) return;
    m->capture_active = 1;
    m->capture_action = action;
    m->capture_slot = slot == 1 ? 1 : 0;
    m->capture_pad = 0;
    m->capture_mouse_ok = 1;
    m->hotkey_capture_active = 0;
    m->assist_capture = 0;
}

void model_capture_key_begin(LauncherModel* m, int action) {
    model_capture_key_slot_begin(m, action, 0);
}

void model_capture_button_arm(LauncherModel* m, int action) {
    model_capture_key_slot_begin(m, action, 0);
    if (m->capture_active && m->capture_action == action) m->capture_pad = 1;
}

void model_capture_hotkey_begin(LauncherModel* m, int index) {
    if (index < 0 || index > 13) return;
    m->capture_active = 0;
    m->camera_capture_active = 0;
    m->hotkey_capture_active = 1;
    m->hotkey_capture_index = index;
}

void model_capture_camera_begin(LauncherModel* m, int index) {
    if (index < 0 || index > 11) return;
    m->capture_active = 0;
    m->camera_capture_active = 1;
    m->camera_capture_index = index;
}

void model_capture_assist_begin(LauncherModel* m, int index, bool pad) {
    if (!m->settings_bindings || index < 0 || index >= m->assist_action_count) return;
    m->capture_active = 1;
    m->assist_capture = 1;
    m->capture_action = index;
    m->capture_pad = pad ? 1 : 0;
    m->capture_slot = 0;
    m->capture_mouse_ok = 0;
    m->hotkey_capture_active = 0;
    m->camera_capture_active = 0;
}

namespace {

// The settings-block entry a running key (pad) capture writes to, or null.
std::int32_t* capture_target(LauncherModel* m, bool pad) {
    if (!m->settings_bindings || !m->capture_active || (m->capture_pad != 0) != pad) return nullptr;
    const int a = m->capture_action;
    LauncherSettings& s = m->settings;
    if (m->assist_capture) {
        if (a < 0 || a >= m->assist_action_count) return nullptr;
        return pad ? &s.assist_pads[a] : &s.assist_keys[a];
    }
    const int p = m->selected_player;
    if (p < 0 || p > 7 || a < 0 || a >= model_button_count(m, p)) return nullptr;
    return pad ? &s.binding_pads[p][a] : &s.binding_keys[p][a];
}

}   // namespace

void model_capture_set_key(LauncherModel* m, int scancode) {
    if (std::int32_t* e = capture_target(m, false)) *e = scancode;
}

void model_capture_set_pad(LauncherModel* m, int code) {
    if (std::int32_t* e = capture_target(m, true)) *e = code;
}

void model_capture_end(LauncherModel* m) {
    m->capture_active = 0;
    m->capture_pad = 0;
    m->capture_sequence = 0;
    m->assist_capture = 0;
    m->capture_wait_release = 0;
    m->capture_sequence_step = 0;
}

void model_capture_camera_end(LauncherModel* m) {
    m->camera_capture_active = 0;
}
void model_capture_hotkey_end(LauncherModel* m) {
    m->hotkey_capture_active = 0;
}

// ---- Defaults and confirmations --------------------------------------------------------

void model_restore_confirm_open(LauncherModel* m) {
    if (m->has_defaults) m->restore_confirm_open = 1;
}
void model_restore_confirm_close(LauncherModel* m) {
    m->restore_confirm_open = 0;
}
void model_restore_defaults(LauncherModel* m) {
    if (!m->has_defaults) return;
    m->settings = m->defaults;
    m->restore_confirm_open = 0;
}

void model_skip_launcher_toggle(LauncherModel* m) {
    if (m->settings.skip_launcher)
        m->settings.skip_launcher = 0;
    else
        m->skip_confirm_open = 1;
}
void model_skip_confirm_accept(LauncherModel* m) {
    m->settings.skip_launcher = 1;
    m->skip_confirm_open = 0;
}
void model_skip_confirm_close(LauncherModel* m) {
    m->skip_confirm_open = 0;
}

void model_player_binds_reset(LauncherModel* m, int player) {
    if (!m->settings_bindings || !m->has_defaults || player < 0 || player > 7) return;
    std::memcpy(m->settings.binding_keys[player], m->defaults.binding_keys[player],
                sizeof m->settings.binding_keys[player]);
    std::memcpy(m->settings.binding_pads[player], m->defaults.binding_pads[player],
                sizeof m->settings.binding_pads[player]);
}

void model_assist_binds_reset(LauncherModel* m) {
    if (!m->has_defaults) return;
    std::memcpy(m->settings.assist_keys, m->defaults.assist_keys, sizeof m->settings.assist_keys);
    std::memcpy(m->settings.assist_pads, m->defaults.assist_pads, sizeof m->settings.assist_pads);
}

void model_msu1_skip(LauncherModel* m) {
    if (!m->msu1_pending) return;
    m->msu1_pending = 0;
    m->msu1_decided = 1;
}

void model_fmv_timing_request_clear(LauncherModel* m) {
    m->fmv_timing_request = 0;
}

// ---- Files -------------------------------------------------------------------------------

bool file_copy(const char* source, const char* destination) {
    if (!source || !destination) return false;
    FILE* in = std::fopen(source, "rb");
    if (!in) return false;
    std::vector<char> data;
    char chunk[8192];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, in);
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    const bool read_ok = !std::ferror(in);
    std::fclose(in);
    // A failed read must not replace the destination with a partial copy.
    if (!read_ok) return false;
    return platform_write_file_atomic(destination, data.data(), data.size());
}

void model_save_import(LauncherModel* m, const char* source) {
    if (!m->save_file_path || !source || !source[0]) return;
    if (file_exists(m->save_file_path)) {
        char backup[600];
        std::snprintf(backup, sizeof backup, "%s.bak", m->save_file_path);
        file_copy(m->save_file_path, backup);
    }
    file_copy(source, m->save_file_path);
}

void model_save_clear(LauncherModel* m) {
    if (!m->save_file_path || !m->save_file_path[0] || !file_exists(m->save_file_path)) return;
    char backup[600];
    std::snprintf(backup, sizeof backup, "%s.bak", m->save_file_path);
    // The save is removed only once its backup exists, so clearing never loses it.
    if (file_copy(m->save_file_path, backup)) std::remove(m->save_file_path);
}

void model_text_setting_read(LauncherModel* m) {
    m->text_setting[0] = '\0';
    if (!m->text_setting_path) return;
    FILE* f = std::fopen(m->text_setting_path, "rb");
    if (!f) return;
    if (std::fgets(m->text_setting, sizeof m->text_setting, f)) {
        std::size_t n = std::strlen(m->text_setting);
        while (n > 0 && (m->text_setting[n - 1] == '\n' || m->text_setting[n - 1] == '\r'))
            m->text_setting[--n] = '\0';
    } else {
        m->text_setting[0] = '\0';
    }
    std::fclose(f);
}

void model_text_setting_write(LauncherModel* m, const char* text) {
    if (!m->text_setting_path) return;
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%s\n", text ? text : "");
    if (n > 0)
        platform_write_file_atomic(m->text_setting_path, line,
                                   static_cast<std::size_t>(n < 256 ? n : 255));
    model_text_setting_read(m);
}
