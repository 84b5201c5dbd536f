// netplay.h — the netplay lobby pages, the host interface's use and the network settings
// file (internal).
//
// Host interface: LauncherModel::netplay_api (launcher_netplay.h), read once at model
//   initialisation; netplay_available is set only when the host enabled netplay and gave
//   an interface. Every slot is tested before each call; a missing slot turns its step off.
// Settings file: "saves/netplay/network settings" in the current folder, "key=value" lines
//   (lobby_url, preferred_ip, preferred_port; blanks around '=' allowed, '#' and ';' begin
//   comment lines, lines of any length); read once per launcher run when the lobby page is
//   first drawn. A save sets only the lines whose value changed (atomically), keeping the
//   user's other lines; a missing file is written whole, the three lines in that order.
// Ports: the free-UDP-port probes bind a socket through the platform layer and close it.
// Pages: the lobby list, the popups Player Name, Network Settings, Host Lobby,
//   Join Lobby and Join Direct, and the lobby room with its Lobby Settings.
// With netplay unavailable nothing is drawn and no file is read or written.
#pragma once

#include "launcher_internal.h"

#include <cstddef>

// The settings file, relative to the current folder.
extern const char* const netplay_settings_path;
// Set once the lobby page has read the settings file and the address list (once per
// launcher run: model start-up clears it).
extern bool netplay_settings_loaded;

// The host's interface while netplay is available, else null.
inline const NetplayHostApi* netplay_live_api(const LauncherModel* m) {
    return m->netplay_available ? m->netplay_api : nullptr;
}

// Model start-up: the netplay block's initial values, the player name and a resumed lobby.
void netplay_model_init(LauncherModel* m, const LauncherGameDesc* desc);

bool netplay_media_ready(const LauncherModel* m);
void netplay_connect(LauncherModel* m);
void netplay_refresh(LauncherModel* m);
void netplay_lan_refresh(LauncherModel* m);
void netplay_show_error(LauncherModel* m, const NetplayHostApi* api);
// The message for a host error code (exact match), written into out.
void netplay_error_message(const char* code, char* out, std::size_t size);
void netplay_start_match(LauncherModel* m);
// Reads the file; one that cannot be read whole is said in the model's np_settings_status.
void netplay_settings_load(LauncherModel* m);
// Writes the file; false when it failed, with the message (naming the file) on stderr and
// in np_settings_status, which a save that succeeds clears.
bool netplay_settings_save(LauncherModel* m);

int net_port_parse(const char* address);
int net_address_set_port(char* address, std::size_t size, int port);
bool net_udp_port_free(int port);
int net_udp_find_free(int first_port, int count);
int net_join_bind_address(char* out, std::size_t size);

// The game's player count limited to 2..8 (seats when the host gives none).
int netplay_default_seats(const LauncherModel* m);
// Player Name: the new name, and the lobby name renamed with it while it still has the
// default form "<old name>'s Lobby" (or is empty).
void netplay_apply_player_name(LauncherModel* m, const char* name);
// Match start: the input delay from the highest peer latency, and the prediction window.
int netplay_auto_delay(int latency_ms, bool rollback, bool relay);
int netplay_auto_prediction(int delay);
// True for a port text of decimal digits only whose value is 1..65535.
bool netplay_port_text_ok(const char* text);

// ---- Pages ---------------------------------------------------------------------------------

void page_netplay_lobbies(LauncherModel* m, const LauncherTheme* t);
// np_settings_status wrapped as the pages' error line, when there is one.
void netplay_settings_status_line(const LauncherModel* m, const LauncherTheme* t);
void popup_player_name(LauncherModel* m);
void popup_network_settings(LauncherModel* m, const LauncherTheme* t);
void popup_host_lobby(LauncherModel* m, const LauncherTheme* t);
void popup_join_lobby(LauncherModel* m, const LauncherTheme* t);
void popup_join_direct(LauncherModel* m, const LauncherTheme* t);
void netplay_room_window(LauncherModel* m, const LauncherTheme* t);
void netplay_open_network_settings(LauncherModel* m);
// Network Settings' Save (a non-empty address: the host takes it, the file keeps it, the
// list is asked for again) and Cancel (the address goes back to the one it opened with).
void netplay_network_settings_save(LauncherModel* m);
void netplay_network_settings_cancel(LauncherModel* m);
void netplay_open_host_lobby(LauncherModel* m);
void netplay_join_selected(LauncherModel* m);
// Join Lobby's "Join": the selected lobby with the typed password; true when joined.
bool netplay_join_locked(LauncherModel* m);
void netplay_readonly_field(const char* label, const char* text, float width,
                            const LauncherTheme* t);
// Host Lobby's "Create Lobby" without the drawing: its error text, or empty on success.
void netplay_create_lobby(LauncherModel* m, char* error, std::size_t error_size);
// The room's "Play" without the drawing.
void netplay_room_play(LauncherModel* m);
// The frame's calls: every popup and the room window, in order.
void netplay_popups(LauncherModel* m, const LauncherTheme* t);
