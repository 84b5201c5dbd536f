// The netplay host interface as the launcher uses it: the netplay block's start values,
// connecting and listing, the local address list, the host's error codes, the hand-over
// of a started match, the network settings file and the free-UDP-port probes.
#include "ini_file.h"
#include "launcher_bindings.h"
#include "launcher_mods.h"
#include "launcher_mods_page.h"
#include "launcher_text.h"
#include "netplay.h"
#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {
// saves/netplay/network settings, with this platform's separator.
const std::string saves_folder = "saves";
const std::string netplay_folder = saves_folder + platform_path_separator + "netplay";
const std::string settings_file = netplay_folder + platform_path_separator + "network settings";
}   // namespace

const char* const netplay_settings_path = settings_file.c_str();
bool netplay_settings_loaded = false;

namespace {

void default_lobby_name(char* out, std::size_t size, const char* player) {
    std::snprintf(out, size, "%s's Lobby", player);
}

}   // namespace

int netplay_default_seats(const LauncherModel* m) {
    return launcher_clamp_int(m->players, 2, 8);
}

void netplay_model_init(LauncherModel* m, const LauncherGameDesc* desc) {
    // Each launcher run reads the settings file again when its lobby page first shows: a
    // second run in the same program would otherwise keep the host's default address that
    // start-up takes below, in place of the one the file saved.
    netplay_settings_loaded = false;
    m->settings.netplay_match = NetplayMatch{};
    m->settings.player_name[sizeof m->settings.player_name - 1] = '\0';
    if (desc) {
        m->netplay_available = desc->netplay_enabled && desc->netplay_api;
        m->netplay_api = desc->netplay_api;
    }
    const NetplayHostApi* api = m->netplay_api;
    char* name = m->settings.player_name;
    if (api && !name[0] && api->default_player_name)
        launcher_copy_text(name, sizeof m->settings.player_name,
                           api->default_player_name(api->context));
    launcher_copy_text(m->np_name_edit, sizeof m->np_name_edit, name);
    if (api && api->lobby_url)
        launcher_copy_text(m->np_lobby_url, 256, api->lobby_url(api->context));
    if (name[0]) default_lobby_name(m->np_lobby_name, sizeof m->np_lobby_name, name);
    launcher_copy_text(m->np_port, sizeof m->np_port, "7777");
    launcher_copy_text(m->np_advertised, sizeof m->np_advertised, "Detecting...");
    launcher_copy_text(m->np_direct_host, sizeof m->np_direct_host, "127.0.0.1");
    launcher_copy_text(m->np_direct_port, sizeof m->np_direct_port, "7777");
    m->np_selected = -1;
    m->np_rollback = 1;
    m->np_input_delay = 2;
    m->np_prediction = 6;
    m->np_host_max_players = netplay_default_seats(m);
    m->np_room_slots = 0;

    // A relaunch while the player was in a lobby opens on the lobby page.
    api = netplay_live_api(m);
    if (desc && desc->netplay_resume && api && api->in_lobby && api->in_lobby(api->context)) {
        m->page = launcher_page_netplay;
        m->np_listed = 1;
        const char* endpoint = desc->netplay_resume_endpoint;
        if (endpoint && endpoint[0]) {
            m->np_lobby_direct = 1;
            launcher_copy_text(m->np_endpoint, sizeof m->np_endpoint, endpoint);
        } else {
            m->np_lobby_direct = 0;
            m->np_endpoint[0] = '\0';
        }
        if (api->rollback_enabled) m->np_rollback = api->rollback_enabled(api->context) != 0;
        if (api->input_delay) {
            const int d = api->input_delay(api->context);
            m->np_input_delay = d < 2 ? 2 : d;
        }
    }
}

bool netplay_media_ready(const LauncherModel* m) {
    if (!m->netplay_available) return false;
    if (!m->profile || m->profile->media_kind != media_kind_disc) return true;
    const DiscIdentity& d = m->disc_identity;
    return m->has_rom && d.verdict == disc_verdict_verified && d.tracks_ok && d.digest[0];
}

void netplay_connect(LauncherModel* m) {
    const NetplayHostApi* api = netplay_live_api(m);
    if (!api) return;
    if (m->settings.player_name[0] && api->set_player_name)
        api->set_player_name(api->context, m->settings.player_name);
    if (api->connect && !(api->is_connected && api->is_connected(api->context)))
        api->connect(api->context);
    if (api->request_lobbies) api->request_lobbies(api->context);
    m->np_listed = 1;
}

void netplay_refresh(LauncherModel* m) {
    netplay_connect(m);
    m->np_error[0] = '\0';
    m->np_selected = -1;
}

void netplay_lan_refresh(LauncherModel* m) {
    const NetplayHostApi* api = netplay_live_api(m);
    if (!api) return;
    m->np_lan_count = 0;
    if (api->lan_address) {
        for (int i = 0; i < 8; ++i) {
            LanAddress a{};
            if (!api->lan_address(api->context, i, &a)) break;
            a.address[sizeof a.address - 1] = '\0';
            a.label[sizeof a.label - 1] = '\0';
            if (!a.address[0]) continue;
            bool seen = false;
            for (int k = 0; k < m->np_lan_count && !seen; ++k)
                seen = std::strcmp(m->np_lan[k].address, a.address) == 0;
            if (!seen) m->np_lan[m->np_lan_count++] = a;
        }
    }
    if (m->np_lan_count == 0 && api->local_address) {
        char buffer[64] = {};
        if (api->local_address(api->context, buffer, sizeof buffer) && buffer[0]) {
            buffer[sizeof buffer - 1] = '\0';
            LanAddress& a = m->np_lan[m->np_lan_count++];
            a = LanAddress{};
            launcher_copy_text(a.address, sizeof a.address, buffer);
            launcher_copy_text(a.label, sizeof a.label, "Local network");
        }
    }
    if (m->np_lan_count == 0) {
        launcher_copy_text(m->np_advertised, sizeof m->np_advertised, "Unavailable");
        return;
    }
    const char* wanted = m->np_preferred[0] ? m->np_preferred : m->np_advertised;
    int pick = 0;
    for (int k = 0; k < m->np_lan_count; ++k)
        if (std::strcmp(m->np_lan[k].address, wanted) == 0) {
            pick = k;
            break;
        }
    // Copy first: `wanted` may be one of the two fields written below.
    char chosen[64];
    launcher_copy_text(chosen, sizeof chosen, m->np_lan[pick].address);
    launcher_copy_text(m->np_advertised, sizeof m->np_advertised, chosen);
    launcher_copy_text(m->np_preferred, sizeof m->np_preferred, chosen);
}

void netplay_error_message(const char* code, char* out, std::size_t size) {
    static const struct {
        const char* code;
        const char* message;
    } table[] = {
        {"need_players", "Need two players before starting."},
        {"missing_endpoints",
         "Peer connection info missing — have guests rejoin, then retry Play."},
        {"relay_unavailable", "Lobby UDP SFU is unavailable. Fix INPUT_RELAY_* on the lobby "
                              "server (online matches require it)."},
        {"host_slot_fixed", "Host stays in seat 1. Rearrange guests among the other seats."},
        {"not_host", "Only the host can start the match."},
        {"not_all_ready", "Lobby server is outdated (ready gate). Retry Play, or redeploy "
                          "lobbyhall-server main."},
        {"connect_timeout_ice", "Online connection timed out. Allow the game through your "
                                "firewall, then rejoin and retry."},
        {"connect_timeout_lan", "LAN connection timed out. Check the address, firewall, and "
                                "that both players are still in the lobby."},
        {"peer_disconnected", "The other player stopped responding. Rejoin to retry."},
        {"transport_unavailable",
         "Online transport could not start. This build must include ICE/NAT traversal."},
        {"netplay_start_failed", "Netplay could not start. Check the log and retry."},
        {"disc_mismatch", "Disc dump does not match the host (TOC / tracks). Mount the same "
                          "supported .cue dump."},
        {"version_mismatch", "Game version does not match the lobby."},
        {"game_mismatch", "This lobby is for a different game."},
    };
    for (const auto& row : table)
        if (std::strcmp(code, row.code) == 0) {
            launcher_copy_text(out, size, row.message);
            return;
        }
    std::snprintf(out, size, "Lobby error: %s", code);
}

void netplay_show_error(LauncherModel* m, const NetplayHostApi* api) {
    if (!api || !api->last_error) return;
    const char* code = api->last_error(api->context);
    if (!code || !code[0]) return;
    netplay_error_message(code, m->np_error, sizeof m->np_error);
    if (api->clear_error) api->clear_error(api->context);
}

void netplay_start_match(LauncherModel* m) {
    const NetplayHostApi* api = netplay_live_api(m);
    if (!api || !api->get_match) return;
    NetplayMatch match{};
    if (!api->get_match(api->context, &match) || !match.active) return;
    const ModProvider* mp = m->mod_provider;
    if (mp && mp->netplay_check && !mp->netplay_check(mp->context, m->rom_path)) {
        mods_report_failure(m);
        return;
    }
    m->settings.netplay_match = match;
    if (api->match_stored) api->match_stored(api->context, &match, &m->settings.netplay_match);
    m->result = loop_play;
}

namespace {

// The file's keys in the order a new file lists them, with the size of the field each is
// read into.
struct NetplaySettingsKey {
    const char* name;
    std::size_t size;
};
constexpr NetplaySettingsKey netplay_settings_keys[] = {
    {"lobby_url", sizeof LauncherModel::np_lobby_url},
    {"preferred_ip", sizeof LauncherModel::np_preferred},
    {"preferred_port", sizeof LauncherModel::np_port},
};

// A value as the reader takes it into a field of `size` bytes: up to a CR (which earlier
// readers of the file took for the line's end), a NUL or the field's room.
std::string netplay_settings_value(std::string_view value, std::size_t size) {
    value = ini_trim(value.substr(0, value.find_first_of(std::string_view("\r\0", 2))));
    return std::string(value.substr(0, size - 1));
}

struct NetplaySettingsLine {
    std::size_t line;    // the line's index in the file
    std::string value;   // as netplay_settings_value reads it
};

// The entry lines for `key` in order, every section alike.
std::vector<NetplaySettingsLine> netplay_settings_lines(const IniFile& file,
                                                        const NetplaySettingsKey& key) {
    std::vector<NetplaySettingsLine> found;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const IniLine l = ini_line_parse(file.lines[i], netplay_settings_syntax);
        if (l.kind == ini_line_entry && l.name == key.name)
            found.push_back({i, netplay_settings_value(l.value, key.size)});
    }
    return found;
}

}   // namespace

void netplay_settings_load(LauncherModel* m) {
    // Without the file nothing happens: the host keeps the lobby address it gave. A file
    // that cannot be read whole is said on stderr and on the netplay pages, and read as
    // missing.
    IniFile file;
    m->np_settings_status[0] = '\0';
    if (!store_load(&file, netplay_settings_path)) {
        const std::string said =
            std::string(file.error) +
            "; the network settings shown are the defaults, and the file is left as it is";
        launcher_copy_text(m->np_settings_status, sizeof m->np_settings_status, said.c_str());
        return;
    }
    if (file.state != ini_file_read) return;
    ini_file_each(
        file, netplay_settings_syntax,
        [](void* context, std::string_view, std::string_view key, std::string_view raw) {
            auto* m = static_cast<LauncherModel*>(context);
            // Empty values are skipped and later lines win.
            const std::string value =
                netplay_settings_value(raw, sizeof LauncherModel::np_lobby_url);
            if (value.empty()) return;
            if (key == "lobby_url") {
                launcher_copy_text(m->np_lobby_url, sizeof m->np_lobby_url, value.c_str());
            } else if (key == "preferred_ip") {
                launcher_copy_text(m->np_advertised, sizeof m->np_advertised, value.c_str());
                launcher_copy_text(m->np_preferred, sizeof m->np_preferred, value.c_str());
            } else if (key == "preferred_port") {
                launcher_copy_text(m->np_port, sizeof m->np_port, value.c_str());
            }
        },
        m);
    const NetplayHostApi* api = netplay_live_api(m);
    if (api && api->set_lobby_url && m->np_lobby_url[0])
        api->set_lobby_url(api->context, m->np_lobby_url);
}

bool netplay_settings_save(LauncherModel* m) {
    platform_make_directory(saves_folder.c_str());
    platform_make_directory(netplay_folder.c_str());
    // The file as it stands, each key's line set in place: the user's other lines stay, and
    // a missing file gets the three lines in order. A file that cannot be read whole is
    // refused below rather than replaced.
    IniFile file;
    store_load(&file, netplay_settings_path);
    const char* const values[] = {
        m->np_lobby_url, m->np_preferred[0] ? m->np_preferred : m->np_advertised, m->np_port};
    for (std::size_t k = 0; k < std::size(netplay_settings_keys); ++k) {
        const NetplaySettingsKey& key = netplay_settings_keys[k];
        const std::string value = values[k];
        if (value.find_first_of("\r\n") != std::string::npos) {
            file.refused = "a value holds a line break";
            break;
        }
        const std::vector<NetplaySettingsLine> lines = netplay_settings_lines(file, key);
        // The reader takes the last line with a value.
        const NetplaySettingsLine* read = nullptr;
        for (const NetplaySettingsLine& l : lines)
            if (!l.value.empty()) read = &l;
        if ((read ? read->value : std::string()) == value) continue;
        const std::string fresh = std::string(key.name) + "=" + value;
        if (value.empty()) {
            // No value: none of the key's lines may give one.
            for (const NetplaySettingsLine& l : lines)
                if (!l.value.empty()) file.lines[l.line] = fresh;
        } else if (read || !lines.empty()) {
            file.lines[read ? read->line : lines.back().line] = fresh;
        } else {
            file.lines.push_back(fresh);
        }
    }
    char error[800] = "";
    if (!ini_file_save(file, netplay_settings_path, error, sizeof error)) {
        if (!error[0])
            std::snprintf(error, sizeof error, "could not write %s", netplay_settings_path);
        std::fprintf(stderr, "[launcher] %s\n", error);
        launcher_copy_text(m->np_settings_status, sizeof m->np_settings_status, error);
        return false;
    }
    m->np_settings_status[0] = '\0';
    return true;
}

// ---- Ports -------------------------------------------------------------------------------

int net_port_parse(const char* address) {
    if (!address || !address[0]) return 7777;
    const char* colon = std::strrchr(address, ':');
    if (!colon || !colon[1]) return 7777;
    char* end = nullptr;
    const long v = std::strtol(colon + 1, &end, 10);
    if (v < 1 || v > 65535) return 7777;
    return static_cast<int>(v);
}

int net_address_set_port(char* address, std::size_t size, int port) {
    if (!address || size <= 3 || port < 1 || port > 65535) return -1;
    char host[64];
    const char* colon = std::strrchr(address, ':');
    if (colon) {
        std::size_t n = static_cast<std::size_t>(colon - address);
        if (n > sizeof host - 1) n = sizeof host - 1;
        std::memcpy(host, address, n);
        host[n] = '\0';
    } else {
        launcher_copy_text(host, sizeof host, address);
    }
    char out[96];
    const int n = std::snprintf(out, sizeof out, "%s:%d", host[0] ? host : "0.0.0.0", port);
    // An address that does not fit is left as it was rather than cut.
    if (n < 0 || static_cast<std::size_t>(n) >= size) return -1;
    std::memcpy(address, out, static_cast<std::size_t>(n) + 1);
    return 0;
}

bool net_udp_port_free(int port) {
    if (port < 1 || port > 65535) return false;
    const int s = platform_udp_bind(port);
    if (s < 0) return false;
    platform_udp_close(s);
    return true;
}

int net_udp_find_free(int first_port, int count) {
    if (first_port < 1 || first_port > 65535) first_port = 7777;
    if (count < 1) count = 32;
    for (int i = 0; i < count && first_port + i <= 65535; ++i)
        if (net_udp_port_free(first_port + i)) return first_port + i;
    return -1;
}

int net_join_bind_address(char* out, std::size_t size) {
    const int port = net_udp_find_free(7778, 32);
    if (!out || size <= 15 || port < 0) return -1;
    std::snprintf(out, size, "0.0.0.0:%d", port);
    return 0;
}
