// launcher_model.h — the launcher's whole state for one run_window call.
//
// LauncherModel is one plain record in run_window's frame: facts copied from the
// host's LauncherGameDesc, the chosen profile, the chosen ROM and its identity, an
// editable copy of LauncherSettings, the page and loop result, the capture state and
// the display names of bindings. model_init builds it; pages change it only through
// the small operations below, which clamp or ignore out-of-range arguments.
// Offers: each descriptor flag the pages test is a byte here; a row whose flag is clear
// is not drawn and its operation leaves the settings alone.
// Setup hooks: `hooks` holds the host's build group only with build_ops_present and its
// toolchain callbacks only with toolchain_used (else they are null).
#pragma once

#include "launcher.h"
#include "launcher_profiles.h"

#include <cstddef>
#include <cstdint>

// Players the settings block holds (its per-player arrays).
inline constexpr int launcher_settings_players =
    static_cast<int>(sizeof(LauncherSettings::input_source) / sizeof(SourceKind));
static_assert(launcher_settings_players == 8, "the settings block holds eight players");

// LauncherModel.result: the UI loop runs while it is loop_running; backend_run returns it
// and run_window maps it onto a LauncherResult.
enum LoopResult : int {
    loop_running = 0,
    loop_play = 1,
    loop_quit = 2,
    loop_relaunch = 3,   // start the freshly built program instead of the game
};

// LauncherModel.bios_refused: the firmware last chosen was not taken, and bios_message says
// why; new until the SYSTEM panel has brought the note into view.
enum BiosRefusal : std::uint8_t {
    bios_refusal_none = 0,
    bios_refusal_new = 1,
    bios_refusal_seen = 2,
};

// LauncherModel.memcard_file: what the launcher sees of a memory-card slot's file where
// the host gave no answer for it. A file of a card's size, or no path, tells nothing.
enum MemcardFile : std::uint8_t {
    memcard_file_unjudged = 0,
    memcard_file_missing = 1,    // the path names no file
    memcard_file_empty = 2,      // a file of 0 bytes
    memcard_file_not_card = 3,   // a file of another size than a card's, or not a file
};

struct LauncherModel {
    // Descriptor: the facts, offers, texts, lists and callbacks copied from the host.
    const char* title;
    const char* region;
    const char* system_name;
    std::uint8_t widescreen_offered;
    std::uint8_t has_save_file;
    const char* save_file_path;
    std::uint32_t save_file_size;   // the size an imported save must have (0: any up to 1 MiB)
    char save_status[256];          // the last import or clear that failed, empty when none
    const char* boxart_path;
    const char* media_label;
    const char* hotkeys_path;
    const char* bindings_path;
    const char* text_setting_path;
    const char* text_setting_label;
    std::int32_t players;
    std::uint32_t expected_crc32;
    std::int32_t has_crc32;
    std::uint32_t expected_size;         // 0: not given (then the general header rules apply)
    const char* identity_missing_text;   // the host refuses every ROM, and why; null when not
    const std::uint8_t (*sha256_digests)[32];
    std::uint64_t sha256_count;
    const char* const* sha1_hex;   // 40 hex digits each, any letter case
    std::uint64_t sha1_count;
    std::uint8_t pad_types_enabled;
    std::uint8_t pad_types_from_profile;
    std::int32_t default_pad_type;
    std::uint32_t view_mode_mask;
    std::uint8_t integer_scaling_offered;
    std::uint8_t hd_pack_offered;
    std::uint8_t sharp_filter_offered;
    std::uint8_t affine_offered;
    std::uint8_t window_size_mode;
    std::uint8_t renderer_offered;
    std::uint8_t supersampling_offered;
    std::uint8_t antialiasing_offered;
    std::uint8_t texture_filter_offered;
    std::uint8_t screen_model_offered;
    std::uint8_t frame_interp_offered;
    std::uint8_t hq_audio_offered;
    std::uint8_t skip_fmv_offered;
    std::uint8_t perspective_offered;
    std::uint8_t adaptive_view_offered;
    const char* const* view_mode_names;
    std::int32_t view_mode_count;
    std::uint8_t view_modes_experimental;
    const char* view_mode_label;
    const char* view_mode_tooltip;
    const char* const* screen_layout_names;
    std::int32_t screen_layout_count;
    const char* const* audio_device_names;
    std::int32_t audio_device_count;
    const char* const* renderer_names;
    std::int32_t renderer_count;
    const char* const* language_names;
    std::int32_t language_count;
    ModProvider* mod_provider;
    std::uint8_t settings_bindings;
    std::uint8_t mouse_offered;
    std::uint8_t motion_offered;
    std::uint8_t shared_deadzone;
    std::uint8_t bindings_hidden;
    std::uint8_t controller_panel_hidden;
    std::uint8_t assist_binds_offered;   // the assist tools page
    const char* assist_text;
    const char* credits_text;   // the credits page
    const char* const* assist_action_names;
    std::int32_t assist_action_count;   // 0..8
    // Text setting: the one-line value of the host's text-setting file.
    char text_setting[128];
    // Build state: the freshly built program.
    std::uint8_t build_ready;
    char built_path[512];
    // Profile and the chosen ROM with its identity.
    const SystemProfile* profile;
    std::uint8_t has_rom;
    char rom_path[512];
    char rom_name[128];
    char rom_size_text[48];
    char rom_refused[128];   // why the last path given was not taken; empty when it was
    std::uint8_t crc_ok, sha256_ok, sha1_ok;
    // MSU-1 patch offer (this host offers none).
    std::uint8_t msu1_offered;
    const char* msu1_text;
    const char* ips_patch_path;
    std::uint8_t msu1_pending;
    std::uint8_t msu1_decided;   // the offer was answered; never cleared
    // The chosen ROM is the patched copy this launcher wrote from a verified ROM (the
    // settings block's record names it); it counts as verified.
    std::uint8_t msu1_copy_ok;
    char msu1_status[256];   // why the last "Patch ROM" failed, empty when it did not
    // Settings: the copy of the host's block being edited.
    LauncherSettings settings;
    // Defaults: the host's defaults block, when it gave one.
    LauncherSettings defaults;
    std::uint8_t has_defaults;
    // Navigation: page, loop result, selected player and the skip-launcher confirmation.
    LauncherPage page;
    LoopResult result;
    std::int32_t selected_player;
    std::uint8_t skip_confirm_open;
    // Setup job: one is running.
    std::uint8_t job_busy;
    // Restore-defaults confirmation.
    std::uint8_t restore_confirm_open;
    // Mods page.
    std::int32_t mods_selected_feature;   // provider index shown in the Features detail
    std::int32_t mods_selected_package;   // provider index shown in the packages detail
    std::uint8_t mods_view;               // 0 Features, 1 Installed packages
    char mods_search[96];                 // shared by both views
    char mods_status[256];                // last status or error line, empty when none
    std::uint8_t mods_save_failed;        // PLAY's last save of the mod settings failed
    // Binding store: the files it refused when it loaded, a line each, kept until a load
    // reads them (a change made once one reads again reads it first: bindings_reload_mended);
    // and the last binding write's failure, empty when none or when the last write succeeded.
    // The controller page shows both.
    char binding_load_status[1024];
    char binding_status[256];
    // Hotkeys: config.ini refused on load, kept until a load reads it, and the last failed
    // hotkey write, empty when none (both on the HOTKEYS panel).
    char hotkey_load_status[256];
    char hotkey_status[256];
    // Devices: each player's controller.
    std::int32_t player_device_ids[8];
    char device_names[8][64];
    // Capture: the binding, camera-key and hotkey capture in progress.
    std::uint8_t capture_active;
    std::int32_t capture_action;
    std::int32_t capture_slot;
    std::uint8_t capture_pad;
    std::uint8_t capture_sequence;
    std::uint8_t capture_wait_release;
    std::int32_t capture_sequence_step;
    std::uint8_t capture_mouse_ok;
    std::uint8_t camera_capture_active;
    std::int32_t camera_capture_index;
    std::uint8_t assist_capture;
    std::uint8_t hotkey_capture_active;
    std::int32_t hotkey_capture_index;
    // Display names of the bindings and hotkeys.
    char key_names[8][24][32];
    char alt_key_names[8][24][32];
    char pad_names[8][24][32];
    char hotkey_names[14][64];       // as long as the file's hotkey text (63 bytes)
    char camera_key_names[12][32];   // the 8-bit family's camera keys
    // Light-gun options, memory cards and accessory ports (launcher/families/accessories.h).
    std::uint8_t flicker_mouse;   // the 8-bit store's light-gun options as read (1 on)
    std::uint8_t flicker_crosshair;
    std::int32_t accessory_slots;   // the descriptor's adapter port count (0..4)
    std::uint8_t solar_offered;
    std::uint16_t memcard_mask[2];     // per slot the shown blocks (bit i = block i + 1 used)
    std::uint8_t memcard_created[2];   // the card was created here
    std::uint8_t memcard_valid[2];     // the host judged it a formatted card
    std::uint8_t memcard_queried[2];
    MemcardFile memcard_file[2];   // the slot's file as seen without the host's answer
    char memcard_status[2][256];   // the last failed image write or refused path
    FdockInfo fdock_info[4];       // per adapter port the host's record
    std::uint8_t fdock_valid[4];
    char fdock_status[4][128];   // per adapter port the last refused path
    std::uint8_t light_gun_offered;
    // Setup wizard, toolchain, firmware and job state (launcher/families).
    LauncherGameDesc hooks;
    float job_spinner;    // 0..1 phase of the indeterminate bar
    float job_fraction;   // last reported progress 0..1, -1 while none
    char job_title[128];
    // A job ended in failure and the job modal still shows its error: the modal stays until
    // the user closes it, so no failure goes by unseen.
    std::uint8_t job_failed;
    char status_text[256];
    char error_text[256];
    std::uint8_t fmv_optimize_request;
    std::uint8_t fmv_timing_request;
    std::uint8_t setup_open;
    std::int32_t setup_step;   // 0 toolchain, 1 firmware and game
    std::uint8_t toolchain_auto_download;
    std::uint8_t toolchain_ready;
    std::uint8_t toolchain_update;
    std::uint8_t toolchain_keep;
    char toolchain_installed[64];
    char toolchain_latest[64];
    char toolchain_zip[512];
    std::uint8_t bios_ok;
    std::uint8_t bios_warn;
    std::uint8_t bios_needs_build;
    char bios_message[256];
    BiosRefusal bios_refused;   // bios_message says why a choice was not taken
    std::uint8_t bios_switch_open;
    char bios_pending[512];
    std::uint8_t bios_switch_pending;
    char bios_previous[512];
    std::uint8_t bios_not_ready_open;
    DiscIdentity disc_identity;
    // Netplay: the host's interface and the lobby pages' state (launcher/families/netplay.h).
    std::uint8_t netplay_available;   // the host enabled netplay and gave an interface
    const NetplayHostApi* netplay_api;
    std::uint8_t np_want_player_name;
    std::uint8_t np_name_prompted;
    std::uint8_t np_want_host;
    std::uint8_t np_want_settings;
    std::uint8_t np_want_password;
    std::uint8_t np_want_direct;
    std::uint8_t np_lobby_direct;   // local-network or direct lobby; the in-lobby flag
    std::int32_t np_selected;       // lobby list row, -1 none
    char np_name_edit[64];
    char np_lobby_url[256];
    char np_lobby_name[96];
    char np_host_password[64];
    char np_port[16];
    char np_advertised[64];
    char np_preferred[64];
    std::int32_t np_lan_count;
    LanAddress np_lan[8];
    char np_endpoint[96];
    std::uint8_t np_lan_only;
    std::uint8_t np_listed;
    char np_direct_host[64];
    char np_direct_port[16];
    char np_join_password[64];
    char np_error[160];
    // The network settings file refused when it loaded, or the last save of it that failed;
    // empty when none or when the last save succeeded (a save writes every setting the file
    // holds, so the file then holds what the pages show).
    char np_settings_status[320];
    std::uint8_t np_settings_open;
    std::int32_t np_input_delay;
    std::uint8_t np_manual_delay;
    std::int32_t np_prediction;
    std::uint8_t np_manual_prediction;
    char np_public_address[64];
    std::uint8_t np_public_queried;
    std::uint8_t np_online_flag;
    std::uint8_t np_relay_forced;
    std::uint8_t np_rollback;
    std::int32_t np_host_max_players;
    std::int32_t np_room_slots;
};

void model_init(LauncherModel* m, const LauncherSettings* settings, const LauncherGameDesc* desc,
                const char* rom_path);
// The longest ROM path the model holds (rom_path with its terminator). A longer path is
// refused, never cut: a cut path can name another file.
inline constexpr std::size_t launcher_rom_path_max = sizeof(LauncherModel::rom_path) - 1;
// Fills `out` with the refusal of a path longer than launcher_rom_path_max; false (and
// `out` empty) when the path fits.
bool launcher_rom_path_too_long(const char* path, char* out, std::size_t out_size);
// Takes the ROM at `path` and identifies it; false when the path is refused as too long
// (the model then holds no ROM and rom_refused says why).
bool model_set_rom(LauncherModel* m, const char* path);
std::uint32_t crc32_buffer(const void* data, std::size_t length);

// Cycles, toggles, steps and setters.
void model_window_scale_cycle(LauncherModel* m);
void model_fullscreen_cycle(LauncherModel* m);
void model_sample_rate_cycle(LauncherModel* m);
void model_view_mode_cycle(LauncherModel* m);
int model_view_mode_count(const LauncherModel* m);
void model_linear_filter_toggle(LauncherModel* m);
void model_volume_step(LauncherModel* m, int delta);
void model_deadzone_step(LauncherModel* m, int player, int delta);
void model_widescreen_cells_step(LauncherModel* m, int delta);
void model_set_pad_type(LauncherModel* m, int player, int pad_type);
// Mouse and motion (hosts that offer them): the sensitivity is stored limited to 0.01..0.5
// and returned; mouse button 0..2 (left, right, middle) takes a profile button index, -1
// (any negative) for none; the gyro sensitivity is stored limited to 0.25..4, and only when
// motion is offered. model_player1_keyboard (mouse offered only) makes player 1 a keyboard
// player without a controller, with or without the mouse.
float model_set_mouse_sensitivity(LauncherModel* m, float value);
void model_set_mouse_button(LauncherModel* m, int button, int action);
void model_mouse_invert_x_toggle(LauncherModel* m);
void model_mouse_invert_y_toggle(LauncherModel* m);
void model_set_gyro_sensitivity(LauncherModel* m, float value);
void model_player1_keyboard(LauncherModel* m, bool with_mouse);
// model_init's last steps: a shared deadzone makes player 1's (cut to a multiple of 5,
// 0..50) both players'; with the mouse offered, its first use (sensitivity not above 0)
// makes player 1 a keyboard-and-mouse player with sensitivity 0.06, Y inverted and the
// buttons {0, 2, none}; else the sensitivity is limited. With motion offered a positive
// gyro sensitivity is limited to 0.25..4, any other becomes 1.
void model_mouse_motion_init(LauncherModel* m);
void model_assign_device(LauncherModel* m, int player, SourceKind kind, int instance_id,
                         const char* name, const char* guid);
void model_open_controller_page(LauncherModel* m, int player);
void model_select_page(LauncherModel* m, LauncherPage page);
void model_window_width_cycle(LauncherModel* m);
void model_present_fps_cycle(LauncherModel* m);
void model_antialiasing_cycle(LauncherModel* m);
void model_supersampling_cycle(LauncherModel* m);
void model_screen_layout_cycle(LauncherModel* m);
void model_screen_model_cycle(LauncherModel* m);
void model_language_cycle(LauncherModel* m);
void model_renderer_cycle(LauncherModel* m);
void model_filter_cycle(LauncherModel* m);
void model_affine_toggle(LauncherModel* m);
void model_frame_interp_toggle(LauncherModel* m);
void model_hd_pack_toggle(LauncherModel* m);
void model_integer_scaling_toggle(LauncherModel* m);
void model_msu1_music_toggle(LauncherModel* m);
void model_perspective_toggle(LauncherModel* m);
void model_skip_fmv_toggle(LauncherModel* m);
void model_hq_audio_toggle(LauncherModel* m);
void model_texture_filter_toggle(LauncherModel* m);
void model_set_audio_device(LauncherModel* m, const char* name);
void model_set_msu1_folder(LauncherModel* m, const char* path);
void model_set_hd_pack_folder(LauncherModel* m, const char* path);

// Labels (numeric ones live in a static buffer that the next call overwrites).
const char* model_window_scale_label(const LauncherModel* m);
const char* model_fullscreen_label(const LauncherModel* m);
const char* model_sample_rate_label(const LauncherModel* m);
const char* model_filter_label(const LauncherModel* m);
const char* model_widescreen_cells_label(const LauncherModel* m);
const char* model_view_mode_label(const LauncherModel* m);
const char* model_window_size_label(const LauncherModel* m);
const char* model_present_fps_label(const LauncherModel* m);
const char* model_antialiasing_label(const LauncherModel* m);
const char* model_supersampling_label(const LauncherModel* m);
const char* model_texture_filter_label(const LauncherModel* m);
const char* model_screen_layout_label(const LauncherModel* m);
const char* model_screen_model_label(const LauncherModel* m);
const char* model_renderer_label(const LauncherModel* m);
const char* model_language_label(const LauncherModel* m);
const char* model_audio_device_label(const LauncherModel* m);
const char* model_device_label(const LauncherModel* m, int player);
// The input source of player `player` (from 0); none outside the settings block's players.
SourceKind model_player_source(const LauncherModel* m, int player);
const char* hotkey_name(int index);

// Queries.
int model_button_count(const LauncherModel* m, int player);
int model_player_slots(const LauncherModel* m);
const char* model_rom_path(const LauncherModel* m);
bool model_has_defaults(const LauncherModel* m);
bool model_rom_verified(const LauncherModel* m);
// The disc's verdict lets it play (verified, with or without warnings); true for a profile
// without discs. PLAY and the setup wizard's "Continue to launcher" both judge a disc by it.
bool model_disc_verdict_playable(const LauncherModel* m);
// The chosen ROM or disc lets the game start: a file of known size, an identity from the
// host, and the disc's verdict or the cartridge's digests, with a SHA-1 mismatch refused in
// both. The one rule of PLAY (model_can_play: this, the firmware and no job running) and of
// the setup wizard's "Continue to launcher" (setup_can_finish).
bool model_media_playable(const LauncherModel* m);
bool model_can_play(const LauncherModel* m);

// Captures.
void model_capture_key_begin(LauncherModel* m, int action);
void model_capture_key_slot_begin(LauncherModel* m, int action, int slot);
void model_capture_button_arm(LauncherModel* m, int action);
void model_capture_hotkey_begin(LauncherModel* m, int index);
void model_capture_camera_begin(LauncherModel* m, int index);
void model_capture_assist_begin(LauncherModel* m, int index, bool pad);
// With settings-block bindings, while a key (pad) capture runs: the scancode (packed pad
// code) goes to the captured assist action or to the selected player's captured action.
void model_capture_set_key(LauncherModel* m, int scancode);
void model_capture_set_pad(LauncherModel* m, int code);
void model_capture_end(LauncherModel* m);
void model_capture_camera_end(LauncherModel* m);
void model_capture_hotkey_end(LauncherModel* m);

// Defaults and confirmations.
void model_restore_confirm_open(LauncherModel* m);
void model_restore_confirm_close(LauncherModel* m);
void model_restore_defaults(LauncherModel* m);
void model_skip_launcher_toggle(LauncherModel* m);
void model_skip_confirm_accept(LauncherModel* m);
void model_skip_confirm_close(LauncherModel* m);
void model_player_binds_reset(LauncherModel* m, int player);
void model_assist_binds_reset(LauncherModel* m);
void model_msu1_skip(LauncherModel* m);
void model_fmv_timing_request_clear(LauncherModel* m);

// Files. Writes go through the atomic file writer.
bool file_copy(const char* source, const char* destination);
// How many backups of the save file the SAVES panel and the save-RAM writer keep between
// them (numbered ".bak", ".bak01", ".bak02" ... in the order they were made, the oldest
// removed by each new one once ten are kept): one rotation for both.
inline constexpr int launcher_save_backups = 10;
void model_save_import(LauncherModel* m, const char* source);
void model_save_clear(LauncherModel* m);
void model_text_setting_read(LauncherModel* m);
void model_text_setting_write(LauncherModel* m, const char* text);

// The free firmware's display name (PLAY's tooltip and the firmware pages).
inline constexpr const char* bios_free_name = "OpenBIOS";
