// launcher_family.h — what the core asks of a console family whose code lives outside it.
//
// The core owns this console's binding store; every other family (the disc family, the
// 64-bit family, the 8-bit family, the handhelds and the generic key file) lives in the
// families component (launcher/families), which registers one LauncherFamily record per
// family before the launcher runs. The core finds the record by the profile's id and calls
// its slots with the record's context; a null slot offers nothing, and a profile without
// a record has no binding store.
// Binding results: 1 written, 0 failed (the message in `error`), -1 a player or action the
// family does not have (nothing written, nothing reported).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

struct LauncherModel;
struct LauncherGameDesc;
struct PanelDef;
struct LauncherTheme;
struct LauncherPad;
struct DeviceList;
enum class PickerKind : std::int32_t;   // launcher/pages/launcher_pickers.h
enum SourceKind : std::int32_t;         // launcher.h
enum SettingsPadKind : std::int32_t;    // platform/settings_input.h

struct LauncherFamily {
    const char* id;   // the profile id; null: any profile no other record names
    void* context;
    // Binding store: read at start, the names of one player, the resets and the writes.
    void (*bindings_load)(void* context, LauncherModel* m);
    void (*binding_names_refresh)(void* context, LauncherModel* m, int player);
    int (*binding_reset_player)(void* context, LauncherModel* m, int player, char* error,
                                std::size_t size);
    int (*binding_set_key)(void* context, LauncherModel* m, int player, int action, int code,
                           char* error, std::size_t size);
    int (*binding_set_pad)(void* context, LauncherModel* m, int player, int action,
                           SettingsPadKind kind, int index, int direction, char* error,
                           std::size_t size);
    // Captures: a key or mouse button (code 513..517) into a key slot, for profiles with two
    // key slots; pad input that the family binds in key mode (true: bound); which pad
    // events a pad capture takes; the next step of a Map All sequence; a camera key.
    void (*capture_key_slot)(void* context, LauncherModel* m, int player, int action, int slot,
                             int code);
    bool (*capture_pad_input)(void* context, LauncherModel* m, int player, int action, int slot,
                              const SDL_Event* e);
    bool (*capture_pad_source_ok)(void* context, const LauncherModel* m, int from, int own);
    bool (*capture_axis_ok)(void* context, const LauncherModel* m, int action, int axis);
    void (*capture_sequence_step)(void* context, LauncherModel* m);
    void (*camera_key_set)(void* context, LauncherModel* m, int index, int scancode);
    // Ports: the player slots shown, the connected pads each UI frame and at the end of a
    // run that plays or restarts, and a player's new input source.
    int (*player_slots)(void* context, const LauncherModel* m, int players);
    void (*pads_frame)(void* context, LauncherModel* m, const LauncherPad* pads, int count);
    void (*pads_finish)(void* context, LauncherModel* m, const LauncherPad* pads, int count);
    void (*source_chosen)(void* context, LauncherModel* m, int player, SourceKind kind);
    // Controller page: its start, the buttons after the input source, the family's own
    // binding panel in place of the key table (true: drawn), and the pads the family knows
    // for a player's device list besides the connected ones (added before them).
    void (*controller_page_begin)(void* context, LauncherModel* m, int port);
    void (*controller_source_buttons)(void* context, LauncherModel* m, const LauncherTheme* t,
                                      int port);
    bool (*controller_bindings_panel)(void* context, LauncherModel* m, const LauncherTheme* t,
                                      int port);
    void (*known_devices)(void* context, const LauncherModel* m, int player,
                          const LauncherPad* pads, int count, DeviceList* list);
    // The controller page's camera block (the family's camera key labels and their reset)
    // and whether a player's port is a pad (its bindings then are the pad's).
    void (*camera_names_refresh)(void* context, LauncherModel* m);
    void (*camera_keys_reset)(void* context, LauncherModel* m);
    bool (*port_is_pad)(void* context, const LauncherModel* m, int player);
};

// What a setup job runs (the families' SetupJob record): one host operation at a time.
enum SetupJobKind : std::int32_t {
    setup_job_disc_prepare = 0,
    setup_job_rebuild = 1,
    setup_job_toolchain = 2,
    setup_job_fmv_optimize = 3,
    setup_job_fmv_timing = 4,
};

// The dormant services that follow the host's descriptor rather than the profile: firmware,
// disc identity, the setup jobs and wizard, memory cards, the cartridge adapter, the solar
// sensor, the patched ROM writer and netplay. One record, registered by the families
// component; a null slot offers nothing.
struct LauncherExtras {
    void* context;
    // Model start: accessories, firmware and setup (after the ROM is set), then netplay
    // (after the page is chosen).
    void (*model_start)(void* context, LauncherModel* m);
    void (*netplay_start)(void* context, LauncherModel* m, const LauncherGameDesc* desc);
    void (*rom_changed)(void* context, LauncherModel* m);
    // The settings block goes back to the host (play or a relaunch).
    void (*settings_handed_back)(void* context, const LauncherModel* m);
    // The built-in browser's firmware (picker_kind_firmware) and toolchain zip
    // (picker_kind_toolchain) picks.
    void (*browser_pick)(void* context, LauncherModel* m, PickerKind kind, const char* path);
    void (*msu1_patch)(void* context, LauncherModel* m);
    // The game panel's disc checklist (disc profiles), in the given width.
    void (*disc_checklist)(void* context, LauncherModel* m, const LauncherTheme* t, float width);
    // PLAY pressed: true when a service took the press instead (a firmware rebuild).
    // PLAY: true while the chosen firmware waits for a rebuild (PLAY is then enabled and
    // asks for it); pressed: true when a service took the press instead (that rebuild);
    // a click on the disabled PLAY opens the setup wizard (with the build group only).
    bool (*play_needs_rebuild)(void* context, const LauncherModel* m);
    bool (*play_pressed)(void* context, LauncherModel* m);
    void (*setup_open)(void* context, LauncherModel* m);
    // The FMV jobs: start the optimise or the timing job; drop the optimise request.
    void (*fmv_job_start)(void* context, LauncherModel* m, SetupJobKind kind);
    void (*fmv_optimize_cancel)(void* context, LauncherModel* m);
    // Panels and blocks that launcher_panels draws: the memory-card save panel, the
    // cartridge-adapter cards, the INPUT panel (with its visibility test), the SYSTEM and
    // the solar panels' bodies; a port's adapter card and the light-gun block on the
    // controller page.
    void (*memcard_cards)(void* context, LauncherModel* m, const LauncherTheme* t, bool fill);
    void (*fdock_cards)(void* context, LauncherModel* m, const LauncherTheme* t);
    bool (*input_visible)(void* context, const LauncherModel* m);
    void (*input_panel)(void* context, LauncherModel* m, const LauncherTheme* t);
    void (*system_panel)(void* context, LauncherModel* m, const LauncherTheme* t);
    void (*solar_panel)(void* context, LauncherModel* m, const LauncherTheme* t);
    void (*accessory_card)(void* context, LauncherModel* m, const LauncherTheme* t, int port);
    void (*light_gun_panel)(void* context, LauncherModel* m, const LauncherTheme* t);
    // Netplay: the lobby page, its footer, the dashboard's NETPLAY button.
    void (*netplay_page)(void* context, LauncherModel* m, const LauncherTheme* t);
    void (*netplay_footer)(void* context, LauncherModel* m, float control_y, float left_x);
    void (*netplay_open)(void* context, LauncherModel* m);
    // The frame's popups, each group at its place in the frame's order.
    void (*setup_popups)(void* context, LauncherModel* m, const LauncherTheme* t);
    void (*netplay_popups)(void* context, LauncherModel* m, const LauncherTheme* t);
    void (*accessory_popups)(void* context, LauncherModel* m, const LauncherTheme* t);
};

// Adds a family (the record is borrowed for the program's life; a second record with the
// same id replaces the first). At most 16 records.
void launcher_family_register(const LauncherFamily* family);
// Sets the dormant services' record (borrowed for the program's life).
void launcher_extras_register(const LauncherExtras* extras);
// The registered services, else an empty record. Never null.
const LauncherExtras* launcher_extras();

// The record for the model's profile: this console's own, a registered one, the registered
// generic one, else an empty record. Never null.
const LauncherFamily* launcher_family_of(const LauncherModel* m);
