// ports_pads.h — the controller ports of three other console families (internal).
//
// Disc family ("orx", up to eight ports): gamepads are remembered by SDL GUID in the pad
//   database ("input.ini" beside the key file) with a display name, a user-named flag and
//   a deadzone. Gamepad ports follow the connected controllers every UI frame
//   (orx_ports_autoassign) and are matched and stored once more when the launcher ends
//   with play or restart (orx_ports_match_devices). More than two usable ports need the
//   multitap; "Map All Bindings" walks one player through the 24 pad actions.
// 64-bit family ("q64"): a port's bindings go to the pad block of "input.cfg" when its
//   source is the gamepad, else to the keyboard block.
// 8-bit family ("kvs"): the 12 camera keys and the two light-gun options of that family's
//   "keybinds.ini".
// Family test: the profile's id compared with the family's id including its terminating
//   zero, so only the exact id matches. Every operation returns at that test for any other
//   profile (the Corvane among them), before it reads or writes a file.
// Ports: the host's settings block carries the sources, deadzones and pad GUIDs of all
//   eight ports; the multitap options and the light-gun offer live in the model (the
//   host's records carry none).
// Writes: each changing operation writes its store's file at once; a failed write leaves
//   the model as it was and is reported in the model's binding_status.
#pragma once

#include "cartridge_binds.h"
#include "launcher_internal.h"

#include <cstddef>

struct DeviceList;

// True when the model's profile id is exactly `id`.
bool ports_family_is(const LauncherModel* m, const char* id);

// ---- Display-name rule of a disc-family pad ----------------------------------------------

// A stored or live name counts unless it is empty or exactly "Gamepad".
bool orx_name_counts(const char* name);
// The name in place of one that does not count: "Controller <GUID>" for a GUID shorter
// than 8 characters, "Controller …<last 8>" otherwise, "Controller" without a GUID.
void orx_pad_fallback_name(const char* guid, char* out, std::size_t size);
// `name` when it counts, else the fallback; `out` may be `name`.
void orx_pad_display_name(const char* name, const char* guid, char* out, std::size_t size);

// ---- Disc family: multitap -----------------------------------------------------------------

bool orx_ports_available(const LauncherModel* m);
bool orx_multitap_on(const LauncherModel* m);
bool orx_multitap_analog_available(const LauncherModel* m);
bool orx_multitap_analog_on(const LauncherModel* m);
void orx_toggle_multitap(LauncherModel* m);
void orx_toggle_analog(LauncherModel* m);

// ---- Disc family: pads and ports (players from 1, ports from 0) ----------------------------

void orx_port_refresh(LauncherModel* m, int port);
void orx_ports_refresh(LauncherModel* m);
void orx_pad_rename(LauncherModel* m, int player, const char* name);
void orx_pad_delete(LauncherModel* m, int player);
void orx_port_store_pad(LauncherModel* m, int player);
int orx_pad_count();
// The n-th database pad's GUID (40 bytes) and its name by the display-name rule (64 bytes);
// 1 when filled.
int orx_pad_label(int n, char* guid_out, char* name_out);
// 0 for a null or empty GUID.
int orx_pad_has_custom_name(const char* guid);
// The pads a player's device list holds besides the connected ones: every database pad
// (connected when a controller of its GUID is), then the player's own pad when its port
// is a gamepad port with a GUID. Players from 0.
void orx_known_devices(const LauncherModel* m, int player, const LauncherPad* pads, int count,
                       DeviceList* list);

// ---- Disc family: Map All -------------------------------------------------------------------

// The profile button indexes captured after Up, in order.
inline constexpr int orx_map_all_steps = 24;
extern const int orx_map_all_order[orx_map_all_steps - 1];
void model_capture_analog_sequence_begin(LauncherModel* m);

// ---- 8-bit family ---------------------------------------------------------------------------

void kvs_camera_key_names_refresh(LauncherModel* m);
void kvs_camera_keys_reset(LauncherModel* m);
void kvs_toggle_mouse(LauncherModel* m);
void kvs_toggle_crosshair(LauncherModel* m);

// ---- Pages ------------------------------------------------------------------------------------

// The settings page's INPUT panel (multitap options) and when it shows.
bool ports_input_visible(const LauncherModel* m);
void panel_input(LauncherModel* m, const LauncherTheme* t);
// Controller page blocks, each drawn only for its family: the disc family's page start
// (names filled for a named-less pad), its "Rename Gamepad" and "Delete Gamepad" buttons on
// the input-source line, its pad binding table; the light-gun block of the 8-bit family's
// options (drawn whenever the host offers the light gun; its switches write only for that
// family).
void orx_controller_page_begin(LauncherModel* m, int port);
void orx_gamepad_buttons(LauncherModel* m, const LauncherTheme* t, int port);
void orx_pad_bindings_panel(LauncherModel* m, const LauncherTheme* t, int port);
void kvs_flicker_panel(LauncherModel* m, const LauncherTheme* t);

// ---- Ports the core reaches through the family record -------------------------------------

void orx_ports_autoassign(LauncherModel* m, const LauncherPad* pads, int count);
void orx_ports_match_devices(LauncherModel* m, const LauncherPad* pads, int count);
void orx_binding_set_key_slot(LauncherModel* m, int player, int action, int slot, int key);
bool q64_port_is_pad(const LauncherModel* m, int player);
void q64_binding_set(LauncherModel* m, int player, int action, int slot, InputCfgKind kind,
                     int value);
void kvs_camera_key_set(LauncherModel* m, int index, int scancode);
void model_capture_analog_sequence_step(LauncherModel* m);
