// full_host.h — a test host that offers everything a launcher descriptor can offer: every
// display, audio and localisation row, every name list, the identity digests, the text
// setting, the battery save, the HOTKEYS panel's profile and the enhancement-audio
// offer. Tests draw and drive the launcher's pages over it; this program's own host
// offers almost none of it.
//
// full_host_make fills the records for files in `dir` (the text setting "code.txt" and
// the battery save "full.srm" live there, and the hotkeys file "hotkeys.ini"; none is
// created). The lists are static; the
// descriptor points into its FullHost, which therefore stays where it was made.
#pragma once

#include "launcher.h"

#include <string>

namespace full_host_test {

struct FullHost {
    FullHost() = default;
    FullHost(const FullHost&) = delete;
    FullHost& operator=(const FullHost&) = delete;
    LauncherSettings settings;
    LauncherSettings defaults;
    LauncherGameDesc desc;
    std::string text_setting_path;
    std::string save_path;
    std::string hotkeys_path;
};

// The name lists the full host hands over.
inline constexpr int full_host_renderer_count = 3;
inline constexpr int full_host_screen_layout_count = 3;
inline constexpr int full_host_view_mode_count = 3;
inline constexpr int full_host_language_count = 3;
inline constexpr int full_host_audio_device_count = 2;
extern const char* const full_host_renderers[full_host_renderer_count];
extern const char* const full_host_screen_layouts[full_host_screen_layout_count];
extern const char* const full_host_view_modes[full_host_view_mode_count];
extern const char* const full_host_languages[full_host_language_count];
extern const char* const full_host_audio_devices[full_host_audio_device_count];

// The Super Quenta profile (whose settings page lists HOTKEYS) with every offer on.
void full_host_make(FullHost* h, const std::string& dir);

// The disc family instead: the Orrivox profile, the disc identity callback below and a
// netplay interface with no slots (netplay is available, so the checklist shows its
// track row).
void full_host_offer_disc(FullHost* h);

// The identity full_host_offer_disc reports for any image: verified, with the track note
// of a disc whose layout does not match.
inline constexpr const char* full_host_disc_serial = "SCUS-00042";
inline constexpr const char* full_host_disc_region = "NTSC-U";
inline constexpr int full_host_disc_tracks = 2;
inline constexpr const char* full_host_disc_note =
    "This dump has 2 tracks; netplay needs the 3-track release.";
// The host's build group: the setup wizard and its jobs (a prepare callback that copies
// the path and succeeds).
void full_host_build_group(FullHost* h);
// Games that need firmware, with the chosen image a retail one that this build lacks: the
// host's check calls every non-empty path unusable until a rebuild adds it (the free
// firmware, the empty path, is usable). Adds the build group.
inline constexpr const char* full_host_retail_bios = "/bios/retail.bin";
void full_host_firmware_rebuild(FullHost* h);

}   // namespace full_host_test
