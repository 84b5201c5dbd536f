// launcher.h — the launcher window ("kestrel-ui") that a host opens before play.
//
// Entry: run_window opens the launcher's own SDL2 window with an OpenGL 3.3 core context,
//   shows the game the host describes in a LauncherGameDesc with the settings of a
//   LauncherSettings, runs the UI until the user plays or quits, closes the window and
//   shuts SDL down again. On play (and on a relaunch request) it copies the edited
//   settings back into the host's record and hands over the chosen ROM path.
// Records: the host zeroes both records and fills what it has; a descriptor field left
//   zero (or null) offers nothing. The launcher borrows the descriptor's pointers for the
//   length of the call only.
// Also offered: the in-game overlay (launcher_overlay.h) and the records of the Mods page
//   (launcher_mods.h).
// Automation: ZYL_SCRIPT drives a run without a person (views, clicks, keys, waits,
//   screenshots, quit), one command per frame.
// Not here: the pages of other console families and netplay (compiled in, dormant;
//   netplay's host interface is in launcher_netplay.h).
#pragma once

#include "launcher_netplay.h"

#include <cstddef>
#include <cstdint>

struct ModProvider;

// LauncherSettings.fullscreen: how the game's window covers the display.
enum LauncherFullscreen : std::int32_t {
    launcher_fullscreen_off = 0,          // windowed
    launcher_fullscreen_borderless = 1,   // a borderless window the size of the desktop
    launcher_fullscreen_exclusive = 2,    // the display's mode taken over
};

// A player's input source (LauncherSettings.input_source) and what an item of the source
// combo chooses. None, keyboard and device are the values of the settings' input_source;
// keyboard and mouse is player 1's when the host offers the mouse (its plain keyboard then
// keeps no mouse) and is kept as the keyboard.
enum SourceKind : std::int32_t {
    source_kind_no_action = -1,   // a line that chooses nothing ("(no gamepad connected)")
    source_kind_none = 0,
    source_kind_keyboard = 1,
    source_kind_device = 2,   // a controller
    source_kind_keyboard_mouse = 3,
};

// The settings the host lets the launcher edit; the launcher edits a copy and copies the
// whole block back on play. Per-player arrays hold 8 players; a host with fewer leaves
// the rest zero. Fields a host does not offer stay as the host wrote them.
struct LauncherSettings {
    std::uint32_t record_version;   // the host writes 2; carried through unchanged
    std::int32_t window_scale;      // 1..6
    LauncherFullscreen fullscreen;
    std::int32_t linear_filter;
    std::int32_t widescreen;
    std::uint32_t audio_enabled;   // the host writes 1; carried through unchanged
    std::int32_t sample_rate;      // 32040, 32000, 44100 or 48000
    std::int32_t volume;           // 0..100
    SourceKind input_source[8];    // none, keyboard or device
    std::int32_t deadzone[8];      // percent, 0..100
    std::int32_t skip_launcher;
    std::int32_t msu1_music;   // the enhancement-audio music is on
    char msu1_folder[512];     // its folder
    // The enhancement-audio patch offer (hosts that offer it keep these with the block):
    // answered for good (1: a copy was patched or the offer skipped), and the patched copy
    // the launcher wrote last: the CRC-32 and size of the whole copy, the expected CRC-32
    // that the ROM it was made from matched, and that ROM's path (empty: no copy written).
    std::int32_t msu1_decided;
    std::uint32_t msu1_copy_crc32;
    std::uint32_t msu1_copy_size;
    std::uint32_t msu1_source_crc32;
    char msu1_source_path[512];
    std::int32_t pad_type[8];     // an id of the profile's pad types
    std::int32_t view_mode;       // index into the host's view modes or the built-in three
    std::int32_t window_width;    // 960, 1280, 1600 or 1920
    std::int32_t renderer;        // index into the host's renderer names
    std::int32_t supersampling;   // 1..4
    std::int32_t antialiasing;    // 0, 2, 4 or 8 samples
    std::int32_t texture_bilinear;
    std::int32_t screen_model;   // index into the profile's screen models
    std::int32_t frame_interp;
    std::int32_t present_fps;   // 0 (the display's refresh), 90, 120, 144, 165 or 240
    std::int32_t hq_audio;
    std::int32_t skip_fmv;
    std::int32_t language;   // index into the host's language names
    // The chosen firmware image as a full path; empty for the free firmware. Used only
    // by families whose games need firmware (LauncherGameDesc::uses_bios).
    char bios_path[512];
    // Accessories of other families (this host leaves them zero): the disc family's two
    // memory-card images and the 64-bit family's cartridge-adapter ports.
    char memcard_path[2][512];
    // Slot on (1) or off (0). A single 0 is a slot switched off and stays off. At start
    // both 0 read as both on (a zeroed block), unless the launcher handed the block back
    // with both switched off: it keeps that in its own memo file ("memcards.cfg").
    std::int32_t memcard_enabled[2];
    char audio_device[128];   // output device name; empty: the system default
    char fdock_cart_path[4][512];
    char fdock_save_path[4][512];    // empty: the runtime chooses the battery save
    std::int32_t fdock_enabled[4];   // the port holds a cartridge
    // Hosts that offer the mouse (LauncherGameDesc::mouse_offered): player 1's keyboard
    // also drives the mouse; its sensitivity (0.01..0.5, 0 before the first use), the
    // inverted axes and the profile button of the left, right and middle mouse button
    // (-1 none).
    std::int32_t keyboard_mouse;
    float mouse_sensitivity;
    std::int32_t mouse_invert_x;
    std::int32_t mouse_invert_y;
    std::int32_t mouse_buttons[3];
    std::int32_t integer_scaling;
    std::int32_t hd_pack;            // the HD texture pack is on
    char hd_pack_folder[512];        // its folder
    std::int32_t widescreen_cells;   // extra cells per side 1..16; 0 means 8
    std::int32_t adaptive_view;      // the Adaptive view mode is chosen
    // Netplay (hosts that offer it): the local player's name, and the started match,
    // cleared when the launcher opens and filled when a match starts.
    char player_name[64];
    NetplayMatch netplay_match;
    // The GUID text of each player's chosen controller (empty: none), and the motion
    // sensitivity of hosts that offer motion (LauncherGameDesc::motion_offered, 0.25..4).
    char pad_guid[8][40];
    float gyro_sensitivity;
    std::int32_t sharp_filter;   // the sharp fractional scaling filter
    std::int32_t affine_smoothing;
    // The handheld cartridges' solar sensor.
    char solar_postal_code[16];
    char solar_country[8];
    std::int32_t solar_fixed;      // 1 a fixed level, 0 the live sunlight
    std::int32_t solar_level;      // the fixed level 0..8
    std::int32_t solar_full_sun;   // W/m² that read as a full gauge, 300..1200
    std::int32_t screen_layout;    // index into the host's screen layouts
    std::int32_t perspective_textures;
    // The disc family's multitap and its analog sticks on the tap seats.
    std::int32_t multitap;
    std::int32_t multitap_analog;
    // Hosts that keep their bindings in this block (LauncherGameDesc::settings_bindings):
    // the assist mode's switch, the scancode and packed pad code of each (player, action)
    // and of each assist action. A packed pad code is 0 or less for unbound, 1..99 for
    // controller button code - 1, 100 and up for an axis: axis (code - 100) / 2, odd codes
    // its positive direction, even codes its negative one.
    std::int32_t assist_enabled;
    std::int32_t binding_keys[8][24];
    std::int32_t binding_pads[8][24];
    std::int32_t assist_keys[8];
    std::int32_t assist_pads[8];
    // Set by the launcher for each player whose input source the user chose in this run
    // (1), even when the choice ends where it started: a host whose devices the launcher
    // cannot name (keyboard and gamepad together) takes the choice as it stands.
    std::int32_t input_source_chosen[8];
};

// Verdicts a host fills for the launcher. They cross the library boundary, so their
// layouts are fixed.
struct BiosCheck {
    std::int32_t usable;        // the image is valid and this build can run it now
    std::int32_t warn;          // show the text in the warning colour
    char text[160];             // message to show
    std::int32_t needs_build;   // a retail image the current build does not contain
};
static_assert(sizeof(BiosCheck) == 172, "BiosCheck layout");

// DiscIdentity.verdict: what the host's check made of the disc. A zeroed record, and every
// value outside these, reads as not recognised.
enum DiscVerdict : std::int32_t {
    disc_verdict_not_recognised = 0,
    disc_verdict_verified = 1,
    disc_verdict_verified_with_warnings = 2,
    disc_verdict_failed = 3,
};

struct DiscIdentity {
    char serial[16];
    char region[8];
    std::int32_t iso_ok;   // the image header checks out
    DiscVerdict verdict;
    std::int32_t track_count;   // 0 or less: not reported
    std::int32_t tracks_ok;     // the track layout matches what the game needs
    char digest[65];            // hex digest that identifies the disc for netplay
    char note[160];             // shown when the tracks do not match
    char padding[3];
};
static_assert(sizeof(DiscIdentity) == 268, "DiscIdentity layout");

// What the host reads from a memory-card image.
struct MemcardInfo {
    std::int32_t formatted;   // non-zero: the image is a formatted card
    std::uint8_t unused_4[4];
    std::uint8_t block_used[15];   // data block 1..15 in use (any non-zero byte)
    std::uint8_t unused_23;
};
static_assert(sizeof(MemcardInfo) == 24, "MemcardInfo layout");
static_assert(offsetof(MemcardInfo, block_used) == 8, "MemcardInfo layout");

// FdockInfo.cart_colour: the cartridge's shell colour; 0, and every value outside these,
// is unknown.
enum FdockCartColour : std::int32_t {
    fdock_cart_colour_unknown = 0,
    fdock_cart_colour_red = 1,
    fdock_cart_colour_blue = 2,
    fdock_cart_colour_yellow = 3,
    fdock_cart_colour_green = 4,
};

// What the host reads from a handheld cartridge in an adapter port and its battery save.
struct FdockInfo {
    std::int32_t unused_0;
    char title[96];
    char trainer_name[32];
    char trainer_id[16];
    FdockCartColour cart_colour;
};
static_assert(sizeof(FdockInfo) == 152, "FdockInfo layout");
static_assert(offsetof(FdockInfo, title) == 4 && offsetof(FdockInfo, trainer_name) == 100 &&
                  offsetof(FdockInfo, trainer_id) == 132 && offsetof(FdockInfo, cart_colour) == 148,
              "FdockInfo layout");

// The progress function a setup job hands to the host: value 0..1 (negative: unknown)
// and a status text (empty or null: keep the current one), with the given context.
using LauncherProgressFn = void (*)(void* context, float value, const char* text);
// A job callback: input path, output buffer and size, message buffer and size,
// progress function and context. Non-zero on success.
using LauncherJobFn = int (*)(const char* input, char* output, std::size_t output_size,
                              char* message, std::size_t message_size, LauncherProgressFn progress,
                              void* progress_context);

// How toolchain_ensure_cb installs the portable toolchain.
enum ToolchainMode : std::int32_t {
    toolchain_mode_from_zip = 0,   // from the zip the user chose
    toolchain_mode_download = 1,
    toolchain_mode_update = 2,   // download an update over the installed one
};

// What the host tells the launcher about the game. Flags are non-zero for on; a list
// counts when its pointer is set and its count is above 0.
struct LauncherGameDesc {
    const char* title;
    const char* region;
    // The expected identity: any of CRC-32, SHA-256 digests (raw) and SHA-1 digests (40
    // hex digits, any letter case); a ROM is verified when every given one matches.
    std::uint32_t expected_crc32;
    std::int32_t has_crc32;
    const std::uint8_t (*sha256_digests)[32];
    std::uint64_t sha256_count;
    const char* const* sha1_hex;
    std::uint64_t sha1_count;
    std::int32_t widescreen_offered;   // offer the fixed widescreen view-mode switch
    std::int32_t players;
    // The enhancement-audio patch: the game panel offers to write a patched copy of a
    // verified ROM beside it (msu1_text: the offer's text, null for the standard one);
    // the AUDIO panel then offers its music and folder.
    std::int32_t msu1_enabled;
    const char* msu1_text;
    const char* ips_patch_path;
    const char* save_file_path;   // the cartridge save file, null without one
    const char* system_name;
    const char* system_id;
    const char* hotkeys_path;   // null: "config.ini"
    const char* bindings_path;
    std::int32_t pad_types_enabled;
    std::int32_t pad_types_from_profile;
    std::int32_t default_pad_type;          // 0..2: when pad types are not the profile's
    std::int32_t controller_panel_hidden;   // the dashboard shows no player cards
    // Display rows: the built-in view modes offered by bit (bit 1 16:9, bit 2 21:9), then
    // the option rows of the DISPLAY and AUDIO panels.
    std::uint32_t view_mode_mask;
    std::int32_t window_size_mode;   // a window width in place of the window scale
    std::int32_t renderer_offered;
    std::int32_t supersampling_offered;
    std::int32_t antialiasing_offered;
    std::int32_t texture_filter_offered;
    std::int32_t screen_model_offered;
    std::int32_t frame_interp_offered;
    std::int32_t hq_audio_offered;
    std::int32_t skip_fmv_offered;
    std::int32_t option_row_unused;   // copied, never read
    std::int32_t uses_bios;           // the games need a firmware image
    std::int32_t shared_deadzone;     // one deadzone serves every player
    const char* media_label;
    const char* const* language_names;
    std::int32_t language_count;
    // Other families only (this host leaves all of it zero): disc identity and the
    // memory-card query (image path). Non-zero callbacks return success.
    int (*disc_identity_cb)(const char* image_path, DiscIdentity* out);
    int (*memcard_query_cb)(const char* image_path, MemcardInfo* out);
    const char* boxart_path;   // null: no box art of the host's own
    const char* const* view_mode_names;
    std::int32_t view_mode_count;
    std::int32_t view_modes_experimental;   // mark the host's view modes "EXPERIMENTAL"
    const char* const* audio_device_names;
    std::int32_t audio_device_count;
    const char* const* renderer_names;
    std::int32_t renderer_count;
    // The cartridge-adapter ports (0..4) with their query (cartridge path, battery-save
    // path or null).
    std::int32_t accessory_slots;
    int (*accessory_query_cb)(const char* cart_path, const char* save_path, FdockInfo* out);
    // The controller page: no binding table; the mouse block (player 1's keyboard also
    // drives the mouse).
    std::int32_t bindings_hidden;
    std::int32_t mouse_offered;
    std::int32_t integer_scaling_offered;
    std::int32_t hd_pack_offered;
    // A one-line text kept in a host file, edited in the SAVES block (label null:
    // "Password").
    const char* text_setting_path;
    const char* text_setting_label;
    std::int32_t light_gun_offered;   // the light-gun options of the 8-bit family
    std::int32_t solar_offered;
    std::int32_t adaptive_view_offered;
    // Netplay: offered when netplay_enabled is set and netplay_api is given. A host that
    // relaunches the launcher while the player is in a lobby sets netplay_resume and the
    // direct lobby's "<host>:<port>" (or null).
    std::int32_t netplay_enabled;
    NetplayHostApi* netplay_api;
    std::int32_t netplay_resume;
    const char* netplay_resume_endpoint;
    std::int32_t open_setup_at_start;
    int (*bios_verify_cb)(const char* path, BiosCheck* out);
    // The build group (setup jobs on a background thread): read only when
    // build_ops_present is non-zero, the FMV jobs aside.
    int (*prepare_cb)(const char* input, char* output, std::size_t output_size, char* message,
                      std::size_t message_size);
    const char* setup_action_label;   // job modal title and the wizard's prepare button
    const char* setup_step_help;
    void (*paths_changed_cb)(void* context, const char* rom_path, const char* bios_path);
    void* paths_changed_ctx;
    ModProvider* mod_provider;     // null: no Mods page
    std::int32_t motion_offered;   // the controller page's MOTION block
    std::int32_t sharp_filter_offered;
    std::int32_t affine_offered;
    const char* const* screen_layout_names;
    std::int32_t screen_layout_count;
    std::int32_t prepare_uses_media;   // prepare the chosen ROM rather than ask for input
    const char* setup_step_title;
    const char* prepare_start_text;
    const char* prepare_done_text;
    LauncherJobFn prepare_progress_cb;
    LauncherJobFn rebuild_cb;
    std::int32_t auto_rebuild;          // a successful prepare starts a rebuild
    std::int32_t restart_after_build;   // a successful build ends with launcher_restart
    const char* rebuild_start_text;
    const char* rebuild_done_text;
    LauncherJobFn fmv_optimize_cb;
    const char* fmv_optimize_start_text;
    const char* fmv_optimize_done_text;
    LauncherJobFn fmv_timing_cb;
    const char* fmv_timing_start_text;
    const char* fmv_timing_done_text;
    std::int32_t require_build;    // the wizard cannot finish before a build
    std::int32_t toolchain_used;   // the build needs the portable toolchain
    int (*toolchain_present_cb)();
    int (*toolchain_ensure_cb)(ToolchainMode mode, const char* zip_path, char* message,
                               std::size_t message_size, LauncherProgressFn progress,
                               void* progress_context);
    std::int32_t perspective_offered;
    std::int32_t build_ops_present;
    int (*toolchain_version_cb)(char* installed, std::size_t installed_size, char* latest,
                                std::size_t latest_size);
    const char* (*status_text_cb)();
    // The view-mode row's label (null: "View mode") and tooltip (null: none).
    const char* view_mode_label;
    const char* view_mode_tooltip;
    // The host's default settings: "Restore Defaults" and the binding resets copy them.
    const LauncherSettings* defaults;
    // Assist tools: the header's "Assist Tools" page with the assist_enabled switch, the
    // host's text (null: a standard one) and, with settings_bindings, the bindings of up
    // to 8 named assist actions. credits_text: the "Credits" page.
    std::int32_t assist_binds_offered;
    const char* assist_text;
    const char* credits_text;
    // Bindings are held as codes in LauncherSettings rather than in a binding store.
    std::int32_t settings_bindings;
    const char* const* assist_action_names;
    std::int32_t assist_action_count;
    // The image's exact size in bytes, 0 when not given. With it the launcher applies the
    // host's own identity rule (rom_identity.h: the whole file, nothing skipped), so PLAY
    // is offered only for a file the host will run.
    std::uint32_t expected_size;
    // The save file's save-RAM size in bytes: the SAVES panel imports only a file of this
    // size (0: any file up to 1 MiB). Not in the record the launcher shares with other
    // hosts; with the next field it stands last.
    std::uint32_t save_file_size;
    // Set by a host that refuses every ROM, as it has no identity to check them against:
    // why, shown in the game panel and for the disabled PLAY, which is never offered then.
    // Null for a host that can run a ROM. Also not in the shared record.
    const char* identity_missing_text;
};

// run_window's results.
enum LauncherResult : int {
    launcher_play = 0,
    launcher_quit = 1,
    launcher_platform_failure = 2,
    launcher_restart = 3,
};

// Opens the launcher (title null: "Launcher"), runs it and returns a LauncherResult. On
// play and restart `out_rom_path` (at most `out_size` bytes) receives the ROM chosen in
// the UI, else `initial_rom_path`, else an empty text.
int run_window(const char* title, LauncherSettings* settings, const LauncherGameDesc* game,
               const char* assets_dir, const char* initial_rom_path, char* out_rom_path,
               std::size_t out_size);

// The relaunch target of the last run_window that returned launcher_restart; empty
// otherwise.
extern char launcher_restart_path[512];
