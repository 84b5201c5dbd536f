// The launcher model: start-up from the host's records and the small operations the
// pages call.
#include "launcher_model.h"

#include "launcher_family.h"

#include "launcher_text.h"
#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

char label_buffer[64];

// A host list counts when its pointer is set and its count is above 0.
int list_count(const char* const* names, int count) {
    return names && count > 0 ? count : 0;
}

// The name at the clamped index of a list that counts, else null.
const char* list_name(const char* const* names, int count, int index) {
    const int n = list_count(names, count);
    return n ? names[launcher_clamp_int(index, 0, n - 1)] : nullptr;
}

// The profile's screen models, or the built-in four.
const char* const builtin_screen_models[4] = {"Raw", "CRT", "Composite", "Trinitron"};
int screen_model_count(const LauncherModel* m) {
    const SystemProfile* p = m->profile;
    return p && p->screen_model_names && p->screen_model_count > 0 ? p->screen_model_count : 4;
}

// The next value of a fixed list, or `other` for a value that is none of them.
int next_in_list(int value, const int* list, int count, int other) {
    for (int i = 0; i < count; ++i)
        if (list[i] == value) return list[(i + 1) % count];
    return other;
}

// `value` mod `count` (count > 0) as an index 0..count-1, also for negative values.
int wrap_index(int value, int count) {
    const int r = value % count;
    return r < 0 ? r + count : r;
}

bool in_list(int value, const int* list, int count) {
    for (int i = 0; i < count; ++i)
        if (list[i] == value) return true;
    return false;
}

const int window_widths[4] = {960, 1280, 1600, 1920};
const int present_rates[6] = {0, 90, 120, 144, 165, 240};
const int antialiasing_samples[4] = {0, 2, 4, 8};

// The built-in view modes are 0 (native, always) and 1 and 2 by bits of the mask.
bool builtin_view_mode_offered(const LauncherModel* m, int index) {
    return index == 0 || (index <= 2 && (m->view_mode_mask >> index) & 1u);
}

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
        m->save_file_size = desc->save_file_size;
        m->has_save_file = desc->save_file_path != nullptr;
        m->widescreen_offered = desc->widescreen_offered != 0;
        m->integer_scaling_offered = desc->integer_scaling_offered != 0;
        m->hd_pack_offered = desc->hd_pack_offered != 0;
        m->sharp_filter_offered = desc->sharp_filter_offered != 0;
        m->affine_offered = desc->affine_offered != 0;
        m->window_size_mode = desc->window_size_mode != 0;
        m->renderer_offered = desc->renderer_offered != 0;
        m->supersampling_offered = desc->supersampling_offered != 0;
        m->antialiasing_offered = desc->antialiasing_offered != 0;
        m->texture_filter_offered = desc->texture_filter_offered != 0;
        m->screen_model_offered = desc->screen_model_offered != 0;
        m->frame_interp_offered = desc->frame_interp_offered != 0;
        m->hq_audio_offered = desc->hq_audio_offered != 0;
        m->skip_fmv_offered = desc->skip_fmv_offered != 0;
        m->perspective_offered = desc->perspective_offered != 0;
        m->adaptive_view_offered = desc->adaptive_view_offered != 0;
        m->players = desc->players == 0 ? 2 : launcher_clamp_int(desc->players, 1, 8);
        m->expected_crc32 = desc->expected_crc32;
        m->has_crc32 = desc->has_crc32;
        m->sha256_digests = desc->sha256_digests;
        m->sha256_count = desc->sha256_digests ? desc->sha256_count : 0;
        m->sha1_hex = desc->sha1_hex;
        m->sha1_count = desc->sha1_hex ? desc->sha1_count : 0;
        m->expected_size = desc->expected_size;
        m->identity_missing_text = desc->identity_missing_text;
        m->pad_types_enabled = desc->pad_types_enabled != 0;
        m->pad_types_from_profile = desc->pad_types_from_profile != 0;
        m->default_pad_type = launcher_clamp_int(desc->default_pad_type, 0, 2);
        m->controller_panel_hidden = desc->controller_panel_hidden != 0;
        m->shared_deadzone = desc->shared_deadzone != 0;
        m->bindings_hidden = desc->bindings_hidden != 0;
        m->mouse_offered = desc->mouse_offered != 0;
        m->light_gun_offered = desc->light_gun_offered != 0;
        m->motion_offered = desc->motion_offered != 0;
        m->view_mode_mask = desc->view_mode_mask;
        m->media_label = desc->media_label ? desc->media_label : "ROM";
        m->language_names = desc->language_names;
        m->language_count = list_count(desc->language_names, desc->language_count);
        m->view_mode_names = desc->view_mode_names;
        m->view_mode_count = list_count(desc->view_mode_names, desc->view_mode_count);
        m->view_modes_experimental = desc->view_modes_experimental != 0;
        m->view_mode_label = desc->view_mode_label;
        m->view_mode_tooltip = desc->view_mode_tooltip;
        m->screen_layout_names = desc->screen_layout_names;
        m->screen_layout_count = list_count(desc->screen_layout_names, desc->screen_layout_count);
        m->audio_device_names = desc->audio_device_names;
        m->audio_device_count = list_count(desc->audio_device_names, desc->audio_device_count);
        m->renderer_names = desc->renderer_names;
        m->renderer_count = list_count(desc->renderer_names, desc->renderer_count);
        m->boxart_path = desc->boxart_path;
        m->hotkeys_path = desc->hotkeys_path;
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
    LauncherSettings& st = m->settings;
    // A firmware path that fills its whole field was longer than the field holds: refused,
    // not cut to a path that may name another file; its message outlasts the start's verdict.
    launcher_path_field_refused("BIOS", st.bios_path, sizeof st.bios_path, m->bios_message,
                                sizeof m->bios_message);
    st.msu1_folder[sizeof st.msu1_folder - 1] = '\0';
    st.msu1_source_path[sizeof st.msu1_source_path - 1] = '\0';
    st.hd_pack_folder[sizeof st.hd_pack_folder - 1] = '\0';
    st.audio_device[sizeof st.audio_device - 1] = '\0';
    st.adaptive_view = m->adaptive_view_offered && st.adaptive_view ? 1 : 0;
    // The scaling filter is one of Nearest, Linear and Sharp fractional.
    if (m->sharp_filter_offered) {
        st.linear_filter = st.linear_filter != 0;
        st.sharp_filter = st.linear_filter ? 0 : st.sharp_filter != 0;
    }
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
            if (m->settings.input_source[i] == source_kind_keyboard &&
                !(p->pad_types && p->pad_type_count > 0))
                t = 2;
        }
    }

    // Every index into a list lands inside it, every fixed-list value on one of its values.
    if (m->view_mode_count > 0) {
        st.view_mode = launcher_clamp_int(st.view_mode, 0, m->view_mode_count - 1);
    } else if (m->view_mode_mask != 0) {
        int n = st.view_mode < 0 ? 0 : (st.view_mode > 2 ? 2 : st.view_mode);
        while (n > 0 && !builtin_view_mode_offered(m, n)) --n;
        st.view_mode = n;
    }
    st.screen_layout = m->screen_layout_count > 0
                           ? launcher_clamp_int(st.screen_layout, 0, m->screen_layout_count - 1)
                           : 0;
    if (m->window_size_mode && !in_list(st.window_width, window_widths, 4)) st.window_width = 960;
    if (m->supersampling_offered) st.supersampling = launcher_clamp_int(st.supersampling, 1, 4);
    if (m->screen_model_offered)
        st.screen_model = launcher_clamp_int(st.screen_model, 0, screen_model_count(m) - 1);
    if (m->texture_filter_offered) st.texture_bilinear = st.texture_bilinear != 0;
    if (m->renderer_offered) {
        if (m->renderer_count > 0) {
            if (st.renderer < 0 || st.renderer >= m->renderer_count) {
                st.renderer = 0;
                for (int i = m->renderer_count - 1; i >= 0; --i)
                    if (std::strstr(m->renderer_names[i], "OpenGL")) st.renderer = i;
            }
        } else {
            st.renderer = st.renderer != 0;
        }
    }
    if (m->frame_interp_offered && !in_list(st.present_fps, present_rates, 6)) st.present_fps = 0;
    if (m->language_count > 0)
        st.language = launcher_clamp_int(st.language, 0, m->language_count - 1);
    // (The controller page's shared deadzone, mouse and motion rules stand here.)
    if (m->profile->widescreen_cells) {
        std::int32_t& c = st.widescreen_cells;
        c = c == 0 ? 8 : launcher_clamp_int(c, 1, 16);
    }

    // An offer answered at an earlier start stays answered: the answer lives in the block.
    m->msu1_decided = st.msu1_decided != 0;
    model_set_rom(m, rom_path);
    model_text_setting_read(m);
    const LauncherExtras* x = launcher_extras();
    if (x->model_start) x->model_start(x->context, m);

    m->page = launcher_page_dashboard;
    m->result = loop_running;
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
    // Off, borderless, exclusive and round again; a value below off steps to borderless,
    // one above exclusive to off.
    LauncherFullscreen& f = m->settings.fullscreen;
    if (f <= launcher_fullscreen_off)
        f = launcher_fullscreen_borderless;
    else if (f == launcher_fullscreen_borderless)
        f = launcher_fullscreen_exclusive;
    else
        f = launcher_fullscreen_off;
}

void model_sample_rate_cycle(LauncherModel* m) {
    std::int32_t& r = m->settings.sample_rate;
    switch (r) {
    case 32040: r = 32000; break;
    case 32000: r = 44100; break;
    case 44100: r = 48000; break;
    case 48000: r = 32040; break;
    default: r = 32000; break;
    }
}

void model_window_width_cycle(LauncherModel* m) {
    m->settings.window_width = next_in_list(m->settings.window_width, window_widths, 4, 1280);
}

void model_present_fps_cycle(LauncherModel* m) {
    m->settings.present_fps = next_in_list(m->settings.present_fps, present_rates, 6, 90);
}

void model_antialiasing_cycle(LauncherModel* m) {
    m->settings.antialiasing = next_in_list(m->settings.antialiasing, antialiasing_samples, 4, 0);
}

void model_supersampling_cycle(LauncherModel* m) {
    std::int32_t& s = m->settings.supersampling;
    s = s <= 0 ? 2 : (s >= 4 ? 1 : s + 1);
}

void model_screen_layout_cycle(LauncherModel* m) {
    const int n = m->screen_layout_count;
    if (n <= 0) return;
    std::int32_t& l = m->settings.screen_layout;
    l = l < 0 ? 1 % n : (launcher_clamp_int(l, 0, n - 1) + 1) % n;
}

void model_screen_model_cycle(LauncherModel* m) {
    const int n = screen_model_count(m);
    std::int32_t& s = m->settings.screen_model;
    s = (launcher_clamp_int(s, 0, n - 1) + 1) % n;
}

void model_language_cycle(LauncherModel* m) {
    if (m->language_count > 0)
        m->settings.language = wrap_index(m->settings.language + 1, m->language_count);
}

void model_renderer_cycle(LauncherModel* m) {
    std::int32_t& r = m->settings.renderer;
    if (m->renderer_count > 0)
        r = wrap_index(r + 1, m->renderer_count);
    else
        r = r ? 0 : 1;
}

// Nearest, Linear, Sharp fractional, Nearest.
void model_filter_cycle(LauncherModel* m) {
    if (!m->sharp_filter_offered) return;
    LauncherSettings& s = m->settings;
    if (s.sharp_filter) {
        s.sharp_filter = 0;
        s.linear_filter = 0;
    } else if (s.linear_filter) {
        s.linear_filter = 0;
        s.sharp_filter = 1;
    } else {
        s.linear_filter = 1;
    }
}

int model_view_mode_count(const LauncherModel* m) {
    if (m->view_mode_count > 0) return m->view_mode_count;
    const std::uint32_t mask = m->view_mode_mask;
    if (mask == 0) return 0;
    return 1 + ((mask >> 1) & 1) + ((mask >> 2) & 1);
}

// Steps through the host's view modes (or the built-in ones the mask offers), then
// Adaptive when offered; without view modes it is the widescreen switch.
void model_view_mode_cycle(LauncherModel* m) {
    LauncherSettings& s = m->settings;
    const int count = model_view_mode_count(m);
    if (s.adaptive_view && m->adaptive_view_offered) {
        s.adaptive_view = 0;
        if (count > 0)
            s.view_mode = 0;
        else
            s.widescreen = 0;
        return;
    }
    if (count > 0) {
        int next = s.view_mode + 1;
        if (m->view_mode_count <= 0)
            while (next <= 2 && !builtin_view_mode_offered(m, next)) ++next;
        const int end = m->view_mode_count > 0 ? m->view_mode_count : 3;
        if (next < end && next >= 0) {
            s.view_mode = next;
        } else if (m->adaptive_view_offered) {
            s.adaptive_view = 1;
        } else {
            s.view_mode = 0;
        }
        return;
    }
    if (!m->widescreen_offered || s.widescreen) {
        s.widescreen = 0;
        if (m->adaptive_view_offered) s.adaptive_view = 1;
    } else {
        s.widescreen = 1;
    }
}

void model_linear_filter_toggle(LauncherModel* m) {
    LauncherSettings& s = m->settings;
    s.linear_filter = s.linear_filter ? 0 : 1;
    if (s.linear_filter && m->sharp_filter_offered) s.sharp_filter = 0;
}

namespace {

void flip(std::int32_t& v) {
    v = v ? 0 : 1;
}

}   // namespace

void model_affine_toggle(LauncherModel* m) {
    if (m->affine_offered) flip(m->settings.affine_smoothing);
}
void model_frame_interp_toggle(LauncherModel* m) {
    flip(m->settings.frame_interp);
}
void model_hd_pack_toggle(LauncherModel* m) {
    if (m->hd_pack_offered) flip(m->settings.hd_pack);
}
void model_integer_scaling_toggle(LauncherModel* m) {
    if (m->integer_scaling_offered) flip(m->settings.integer_scaling);
}
void model_msu1_music_toggle(LauncherModel* m) {
    if (m->msu1_offered) flip(m->settings.msu1_music);
}
void model_perspective_toggle(LauncherModel* m) {
    flip(m->settings.perspective_textures);
}
void model_skip_fmv_toggle(LauncherModel* m) {
    flip(m->settings.skip_fmv);
}
void model_hq_audio_toggle(LauncherModel* m) {
    flip(m->settings.hq_audio);
}
void model_texture_filter_toggle(LauncherModel* m) {
    flip(m->settings.texture_bilinear);
}

void model_set_audio_device(LauncherModel* m, const char* name) {
    launcher_copy_text(m->settings.audio_device, sizeof m->settings.audio_device, name);
}
void model_set_msu1_folder(LauncherModel* m, const char* path) {
    launcher_copy_text(m->settings.msu1_folder, sizeof m->settings.msu1_folder, path);
}
void model_set_hd_pack_folder(LauncherModel* m, const char* path) {
    launcher_copy_text(m->settings.hd_pack_folder, sizeof m->settings.hd_pack_folder, path);
}

void model_volume_step(LauncherModel* m, int delta) {
    m->settings.volume = launcher_clamp_int(m->settings.volume + delta, 0, 100);
}

void model_deadzone_step(LauncherModel* m, int player, int delta) {
    std::int32_t& d = m->settings.deadzone[launcher_clamp_int(player, 0, 7)];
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
    if (m->settings.input_source[p] == source_kind_keyboard) {
        if (pad_type == 2) m->settings.pad_type[p] = 2;
        return;
    }
    m->settings.pad_type[p] = pad_type <= 0 ? 1 : (pad_type >= 3 ? 2 : pad_type);
}

// ---- Controller offers: mouse, motion and the page's hidden blocks -----------------------

// The last steps of model_init: the shared deadzone, the mouse's first-use defaults and
// the sensitivities.
void model_mouse_motion_init(LauncherModel* m) {
    LauncherSettings& s = m->settings;
    if (m->shared_deadzone) {
        // One deadzone for both players, in the stepper's steps of 5 and at most 50.
        s.deadzone[0] = s.deadzone[1] = launcher_clamp_int(s.deadzone[0] / 5 * 5, 0, 50);
    }
    if (m->mouse_offered) {
        if (s.mouse_sensitivity <= 0) {
            // First use: player 1 plays with keyboard and mouse.
            s.input_source[0] = source_kind_keyboard;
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
    m->settings.input_source[0] = source_kind_keyboard;
    m->player_device_ids[0] = 0;
    m->device_names[0][0] = '\0';
    m->settings.pad_guid[0][0] = '\0';
    const SystemProfile* prof = m->profile;
    if (!(prof && prof->pad_types && prof->pad_type_count > 0)) m->settings.pad_type[0] = 2;
    m->settings.keyboard_mouse = with_mouse ? 1 : 0;
}

void model_assign_device(LauncherModel* m, int player, SourceKind kind, int instance_id,
                         const char* name, const char* guid) {
    const int p = launcher_clamp_int(player, 0, 7);
    const SourceKind k =
        static_cast<SourceKind>(launcher_clamp_int(kind, source_kind_none, source_kind_device));
    m->settings.input_source[p] = k;
    if (k == source_kind_device) {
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
    if (k == source_kind_keyboard && m->pad_types_from_profile && prof &&
        !(prof->pad_types && prof->pad_type_count > 0))
        m->settings.pad_type[p] = 2;
}

void model_open_controller_page(LauncherModel* m, int player) {
    m->page = launcher_page_controller;
    m->selected_player = launcher_clamp_int(player, 0, 7);
}

void model_select_page(LauncherModel* m, LauncherPage page) {
    if (page < launcher_page_dashboard || page > launcher_page_credits) return;
    if (m->page == launcher_page_netplay && page != launcher_page_netplay) m->np_listed = 0;
    m->page = page;
}

// ---- Labels ------------------------------------------------------------------------------

const char* model_window_scale_label(const LauncherModel* m) {
    std::snprintf(label_buffer, sizeof label_buffer, "%dx",
                  m->settings.window_scale < 1 ? 1 : m->settings.window_scale);
    return label_buffer;
}

const char* model_fullscreen_label(const LauncherModel* m) {
    const LauncherFullscreen f = m->settings.fullscreen;
    return f <= launcher_fullscreen_off          ? "Off"
           : f == launcher_fullscreen_borderless ? "Borderless"
                                                 : "Exclusive";
}

const char* model_sample_rate_label(const LauncherModel* m) {
    std::snprintf(label_buffer, sizeof label_buffer, "%d Hz", m->settings.sample_rate);
    return label_buffer;
}

const char* model_filter_label(const LauncherModel* m) {
    if (!m) return "Nearest";
    if (m->settings.sharp_filter) return "Sharp fractional";
    return m->settings.linear_filter ? "Linear" : "Nearest";
}

const char* model_window_size_label(const LauncherModel* m) {
    const int w = m->settings.window_width < 1 ? 960 : m->settings.window_width;
    const int v = m->settings.view_mode;
    const int h = v <= 0 ? w * 3 / 4 : (v == 1 ? w * 9 / 16 : w * 9 / 21);
    std::snprintf(label_buffer, sizeof label_buffer, "%d \u00d7 %d", w, h);
    return label_buffer;
}

const char* model_present_fps_label(const LauncherModel* m) {
    if (m->settings.present_fps == 0) return "Display refresh";
    std::snprintf(label_buffer, sizeof label_buffer, "%d fps", m->settings.present_fps);
    return label_buffer;
}

const char* model_antialiasing_label(const LauncherModel* m) {
    switch (m->settings.antialiasing) {
    case 0: return "Off";
    case 2: return "2x";
    case 4: return "4x";
    case 8: return "8x";
    default: return "On";
    }
}

const char* model_supersampling_label(const LauncherModel* m) {
    std::snprintf(label_buffer, sizeof label_buffer, "%dx",
                  launcher_clamp_int(m->settings.supersampling, 1, 4));
    return label_buffer;
}

const char* model_texture_filter_label(const LauncherModel* m) {
    return m->settings.texture_bilinear ? "Bilinear" : "Nearest";
}

const char* model_screen_layout_label(const LauncherModel* m) {
    const char* name =
        list_name(m->screen_layout_names, m->screen_layout_count, m->settings.screen_layout);
    return name ? name : "Default";
}

const char* model_screen_model_label(const LauncherModel* m) {
    const SystemProfile* p = m->profile;
    const int i = launcher_clamp_int(m->settings.screen_model, 0, screen_model_count(m) - 1);
    if (p && p->screen_model_names && p->screen_model_count > 0) return p->screen_model_names[i];
    return builtin_screen_models[i];
}

const char* model_renderer_label(const LauncherModel* m) {
    if (const char* name = list_name(m->renderer_names, m->renderer_count, m->settings.renderer))
        return name;
    if (m->profile && m->profile->renderer_names)
        return m->profile->renderer_names[m->settings.renderer == 0 ? 0 : 1];
    return m->settings.renderer ? "OpenGL" : "Software";
}

const char* model_language_label(const LauncherModel* m) {
    const char* name = list_name(m->language_names, m->language_count, m->settings.language);
    return name ? name : "";
}

const char* model_audio_device_label(const LauncherModel* m) {
    return m->settings.audio_device[0] ? m->settings.audio_device : "(system default)";
}

const char* model_widescreen_cells_label(const LauncherModel* m) {
    const int c = m->settings.widescreen_cells;
    std::snprintf(label_buffer, sizeof label_buffer, "%d cells",
                  launcher_clamp_int(c == 0 ? 8 : c, 1, 16));
    return label_buffer;
}

const char* model_view_mode_label(const LauncherModel* m) {
    if (!m) return "Native";
    const LauncherSettings& s = m->settings;
    if (s.adaptive_view && m->adaptive_view_offered) return "Adaptive";
    const int count = model_view_mode_count(m);
    if (count == 0) return s.widescreen ? "16:9 fixed" : "Native";
    if (const char* name = list_name(m->view_mode_names, m->view_mode_count, s.view_mode))
        return name;
    static const char* const builtin[3] = {"4:3 (Native)", "16:9 (Widescreen)", "21:9 (Ultrawide)"};
    return builtin[launcher_clamp_int(s.view_mode, 0, 2)];
}

SourceKind model_player_source(const LauncherModel* m, int player) {
    return player >= 0 && player < launcher_settings_players ? m->settings.input_source[player]
                                                             : source_kind_none;
}

const char* model_device_label(const LauncherModel* m, int player) {
    const int p = launcher_clamp_int(player, 0, 7);
    const SourceKind source = m->settings.input_source[p];
    if (source == source_kind_device && m->device_names[p][0] &&
        std::strcmp(m->device_names[p], "Gamepad") != 0)
        return m->device_names[p];
    if (source == source_kind_device && m->settings.pad_guid[p][0]) return m->settings.pad_guid[p];
    if (source == source_kind_keyboard && p == 0 && m->mouse_offered)
        return m->settings.keyboard_mouse ? "Keyboard + Mouse" : "Keyboard";
    return source == source_kind_keyboard ? "Keyboard"
                                          : (source == source_kind_device ? "Gamepad" : "None");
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
        const int type = m->settings.pad_type[player <= 0 ? 0 : 1];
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
    // The launcher's own patched copy of a verified ROM (rom_identify.cpp decides).
    if (m->msu1_copy_ok) return true;
    const bool any = m->has_crc32 || m->sha256_count || m->sha1_count;
    if (!any) return false;
    if (m->has_crc32 && !m->crc_ok) return false;
    if (m->sha256_count && !m->sha256_ok) return false;
    if (m->sha1_count && !m->sha1_ok) return false;
    return true;
}

bool model_disc_verdict_playable(const LauncherModel* m) {
    if (!m->profile || m->profile->media_kind != media_kind_disc) return true;
    const DiscVerdict v = m->disc_identity.verdict;
    return v == disc_verdict_verified || v == disc_verdict_verified_with_warnings;
}

bool model_media_playable(const LauncherModel* m) {
    if (!m->has_rom || std::strcmp(m->rom_size_text, "--") == 0) return false;
    // A host without an identity to check against refuses every ROM: PLAY would only close
    // the window.
    if (m->identity_missing_text) return false;
    if (m->profile && m->profile->media_kind == media_kind_disc) {
        if (!model_disc_verdict_playable(m)) return false;
        if (m->sha1_count && !m->sha1_ok) return false;
    } else if (!m->msu1_copy_ok) {
        // (The patched copy of a verified ROM matches none of the digests, by design.)
        if (m->has_crc32) {
            if (!m->crc_ok) return false;
            if (m->sha256_count && !m->sha256_ok) return false;
        } else if (m->sha256_count && !m->sha256_ok) {
            return false;
        }
        if (m->sha1_count && !m->sha1_ok) return false;
    }
    return true;
}

bool model_can_play(const LauncherModel* m) {
    if (!model_media_playable(m)) return false;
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
    m->camera_capture_active = 0;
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
    // Kept in the settings block, so the skipped offer does not come back at the next start.
    m->settings.msu1_decided = 1;
    m->msu1_status[0] = '\0';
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

namespace {

// The source path as the panel's one-line status shows it: a long path keeps its tail
// (the file name and the folders nearest it) behind "...", so the reason after it stays
// on the line. Never cut inside a UTF-8 character.
const char* status_path(const char* path, char* out, std::size_t size) {
    constexpr std::size_t shown = 48;
    const std::size_t n = std::strlen(path);
    if (n <= shown) return path;
    std::size_t from = n - (shown - 3);
    while (from < n && (static_cast<unsigned char>(path[from]) & 0xC0) == 0x80) ++from;
    std::snprintf(out, size, "...%s", path + from);
    return out;
}

// A save to import: a regular file (a FIFO or device is never waited on, a link to one is
// refused too), read whole. With a known save-RAM size (`exact`) only a file of exactly that
// size is taken: the game ignores a save of any other size at start; without one any file
// up to 1 MiB. False with the reason in `why`.
bool read_save(const char* path, std::size_t exact, std::vector<char>* data, char* why,
               std::size_t why_size) {
    char shown[64];
    const char* name = status_path(path, shown, sizeof shown);
    bool not_regular = false;
    std::FILE* f = platform_open_regular_file(path, &not_regular);
    if (!f) {
        std::snprintf(why, why_size, "Cannot import %s: %s", name,
                      not_regular ? "not a regular file" : std::strerror(errno));
        return false;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    const std::size_t limit = exact != 0 ? exact : std::size_t{1} << 20;
    const char* refused = nullptr;
    if (size < 0)
        refused = "read error";
    else if (exact == 0 && static_cast<std::size_t>(size) > limit)
        refused = "larger than 1 MiB";
    std::size_t n = 0;
    if (!refused && (exact == 0 || static_cast<std::size_t>(size) == exact)) {
        data->resize(limit + 1);
        n = std::fread(data->data(), 1, limit + 1, f);
        if (std::ferror(f) || n != static_cast<std::size_t>(size)) refused = "read error";
    }
    std::fclose(f);
    if (refused) {
        std::snprintf(why, why_size, "Cannot import %s: %s", name, refused);
        return false;
    }
    if (exact != 0 && static_cast<std::size_t>(size) != exact) {
        std::snprintf(why, why_size, "Cannot import %s: %ld bytes, the save RAM holds %zu bytes",
                      name, size, exact);
        return false;
    }
    data->resize(n);
    return true;
}

// The save file out of the way through the save-RAM writer's own backup rotation, so that
// no backup it or an earlier import kept is overwritten. With `copy` the save stays where
// it is and a copy goes into the backups. False (with the panel's message) when the save is
// there and no backup could be made.
bool keep_save_aside(LauncherModel* m, bool copy) {
    PlatformKeptAs kept;
    const PlatformKeepAside r =
        copy ? platform_keep_copy_aside(m->save_file_path, launcher_save_backups, &kept)
             : platform_keep_aside(m->save_file_path, launcher_save_backups, &kept);
    if (r != platform_keep_failed) return true;
    char shown[64];
    std::snprintf(m->save_status, sizeof m->save_status,
                  "No backup of %s could be made (%.120s); the save is unchanged",
                  status_path(m->save_file_path, shown, sizeof shown), kept.error);
    return false;
}

// The save file held for the length of one change (platform_hold_file), as a running game
// holds it: a save another running instance holds is left as it is, and so is one that
// cannot be held at all (another instance may hold it unseen); the panel says which. The
// hold's handle, or -1 when there is none (the change is not made).
int hold_save(LauncherModel* m) {
    bool elsewhere = false;
    const int hold = platform_hold_file(m->save_file_path, &elsewhere);
    if (hold >= 0) return hold;
    const int err = errno;
    char shown[64];
    const char* name = status_path(m->save_file_path, shown, sizeof shown);
    if (elsewhere)
        std::snprintf(m->save_status, sizeof m->save_status,
                      "%s is in use by another running instance of the game; the save is "
                      "unchanged",
                      name);
    else
        std::snprintf(m->save_status, sizeof m->save_status,
                      "%s cannot be held for the change (%s); the save is unchanged", name,
                      std::strerror(err));
    return -1;
}

}   // namespace

// The source is read and checked before anything changes; a copy of the old save goes to
// its backups, and the new one is written beside the save and renamed over it, so a save
// file is there at every moment of the import. A failure at any step leaves the save and
// says so.
void model_save_import(LauncherModel* m, const char* source) {
    if (!m->save_file_path || !source || !source[0]) return;
    m->save_status[0] = '\0';
    std::vector<char> data;
    if (!read_save(source, m->save_file_size, &data, m->save_status, sizeof m->save_status)) return;
    const int hold = hold_save(m);
    if (hold < 0) return;
    if (keep_save_aside(m, true)) {
        char error[400];
        if (!platform_write_file_atomic(m->save_file_path, data.data(), data.size(), error,
                                        sizeof error))
            std::snprintf(m->save_status, sizeof m->save_status,
                          "Import failed (%.180s); the old save is kept", error);
    }
    platform_release_file(hold);
}

void model_save_clear(LauncherModel* m) {
    if (!m->save_file_path || !m->save_file_path[0] || !file_exists(m->save_file_path)) return;
    m->save_status[0] = '\0';
    const int hold = hold_save(m);
    if (hold < 0) return;
    // Clearing moves the save into its backups: it is never deleted.
    keep_save_aside(m, false);
    platform_release_file(hold);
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
    char error[600];
    if (n > 0 && !platform_write_file_atomic(m->text_setting_path, line,
                                             static_cast<std::size_t>(n < 256 ? n : 255), error,
                                             sizeof error))
        std::fprintf(stderr, "[launcher] the text setting is not saved: %s\n", error);
    model_text_setting_read(m);
}
