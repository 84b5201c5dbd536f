// The full test host: every offer of the launcher's descriptor set.
#include "full_host.h"

#include "launcher_netplay.h"

#include <cstdint>
#include <cstdio>

namespace full_host_test {

const char* const full_host_renderers[full_host_renderer_count] = {"Software", "OpenGL 3.3",
                                                                   "Vulkan"};
const char* const full_host_screen_layouts[full_host_screen_layout_count] = {
    "Side by side", "Stacked", "Single screen"};
const char* const full_host_view_modes[full_host_view_mode_count] = {"Original", "Wide 16:9",
                                                                     "Ultrawide 21:9"};
const char* const full_host_languages[full_host_language_count] = {"English", "Deutsch",
                                                                   "Français"};
const char* const full_host_audio_devices[full_host_audio_device_count] = {"Speakers",
                                                                           "Headphones"};

namespace {

const std::uint8_t sha256_digest[1][32] = {{0x01, 0x02, 0x03}};
const char* const sha1_digests[1] = {"da39a3ee5e6b4b0d3255bfef95601890afd80709"};

int disc_identity(const char*, DiscIdentity* out) {
    std::snprintf(out->serial, sizeof out->serial, "%s", full_host_disc_serial);
    std::snprintf(out->region, sizeof out->region, "%s", full_host_disc_region);
    out->iso_ok = 1;
    out->verdict = 1;
    out->track_count = full_host_disc_tracks;
    out->tracks_ok = 0;
    std::snprintf(out->note, sizeof out->note, "%s", full_host_disc_note);
    return 1;
}

// Every slot null: netplay counts as available and does nothing.
NetplayHostApi netplay_api{};

int prepare_copy(const char* input, char* output, std::size_t size, char*, std::size_t,
                 LauncherProgressFn, void*) {
    std::snprintf(output, size, "%s", input);
    return 1;
}

int verify_free_only(const char* path, BiosCheck* out) {
    out->usable = path[0] ? 0 : 1;
    out->needs_build = path[0] ? 1 : 0;
    return 1;
}

}   // namespace

void full_host_make(FullHost* h, const std::string& dir) {
    h->text_setting_path = dir + "/code.txt";
    h->save_path = dir + "/full.srm";
    h->hotkeys_path = dir + "/hotkeys.ini";
    LauncherSettings& s = h->settings;
    s = LauncherSettings{};
    s.window_scale = 2;
    s.sample_rate = 48000;
    s.volume = 80;
    s.input_source[0] = 1;
    s.input_source[1] = 2;
    s.window_width = 1280;
    s.renderer = 1;
    s.supersampling = 1;
    h->defaults = s;

    LauncherGameDesc& d = h->desc;
    d = LauncherGameDesc{};
    d.title = "Full Host";
    d.region = "World";
    d.sha256_digests = sha256_digest;
    d.sha256_count = 1;
    d.sha1_hex = sha1_digests;
    d.sha1_count = 1;
    d.widescreen_offered = 1;
    d.players = 8;
    d.msu1_enabled = 1;
    d.msu1_text = "Orchestral music for this game.";
    d.ips_patch_path = "patch.ips";
    d.save_file_path = h->save_path.c_str();
    d.system_name = "SUPER QUENTA";
    d.system_id = "skvs";
    d.hotkeys_path = h->hotkeys_path.c_str();
    d.pad_types_enabled = 1;
    d.view_mode_mask = 7;
    d.window_size_mode = 1;
    d.renderer_offered = 1;
    d.supersampling_offered = 1;
    d.antialiasing_offered = 1;
    d.texture_filter_offered = 1;
    d.screen_model_offered = 1;
    d.frame_interp_offered = 1;
    d.hq_audio_offered = 1;
    d.skip_fmv_offered = 1;
    d.media_label = "ROM";
    d.language_names = full_host_languages;
    d.language_count = full_host_language_count;
    d.view_mode_names = full_host_view_modes;
    d.view_mode_count = full_host_view_mode_count;
    d.view_modes_experimental = 1;
    d.audio_device_names = full_host_audio_devices;
    d.audio_device_count = full_host_audio_device_count;
    d.renderer_names = full_host_renderers;
    d.renderer_count = full_host_renderer_count;
    d.mouse_offered = 1;
    d.integer_scaling_offered = 1;
    d.hd_pack_offered = 1;
    d.text_setting_path = h->text_setting_path.c_str();
    d.text_setting_label = "Unlock code";
    d.light_gun_offered = 1;
    d.solar_offered = 1;
    d.adaptive_view_offered = 1;
    d.motion_offered = 1;
    d.sharp_filter_offered = 1;
    d.affine_offered = 1;
    d.screen_layout_names = full_host_screen_layouts;
    d.screen_layout_count = full_host_screen_layout_count;
    d.perspective_offered = 1;
    d.view_mode_label = "Aspect";
    d.view_mode_tooltip = "How the picture fills the window.";
    d.defaults = &h->defaults;
}

void full_host_offer_disc(FullHost* h) {
    LauncherGameDesc& d = h->desc;
    d.system_name = "ORRIVOX";
    d.system_id = "orx";
    d.media_label = "Disc";
    d.disc_identity_cb = disc_identity;
    d.netplay_enabled = 1;
    d.netplay_api = &netplay_api;
}

void full_host_build_group(FullHost* h) {
    h->desc.build_ops_present = 1;
    h->desc.prepare_progress_cb = prepare_copy;
}

void full_host_firmware_rebuild(FullHost* h) {
    full_host_build_group(h);
    h->desc.uses_bios = 1;
    h->desc.bios_verify_cb = verify_free_only;
    std::snprintf(h->settings.bios_path, sizeof h->settings.bios_path, "%s", full_host_retail_bios);
}

}   // namespace full_host_test
