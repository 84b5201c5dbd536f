// launcher_netplay.h — the host netplay service the launcher's lobby pages talk to.
//
// The launcher holds no network transport: a host that offers netplay sets
// LauncherGameDesc::netplay_enabled and hands over a NetplayHostApi, a context pointer and
// a table of optional slots (null = not offered), all called from the UI thread with the
// context first. Texts the slots return are copied at once and never freed.
// Records: LobbyInfo, NetplayMember, NetplayMatch and LanAddress cross the library
//   boundary; their layouts are fixed (see the static_asserts). The launcher zeroes each
//   before a slot fills it.
// Result codes: create_lobby 0 success, -4 the port is in use; join_lobby 0 success,
//   -2 wrong password, -3 no lobby or no answer at that address; start_match 0 success.
#pragma once

#include <cstddef>
#include <cstdint>

struct LauncherSettings;

// One lobby of the list.
struct LobbyInfo {
    char lobby_id[40];   // "lan:<host>:<port>" for a lobby on the local network
    char name[64];
    char game[96];
    std::uint32_t players;
    std::uint32_t capacity;    // below 2: the game's player count is used
    std::int32_t locked;       // a password is required
    std::int32_t latency_ms;   // negative when not measured
};
static_assert(sizeof(LobbyInfo) == 216, "LobbyInfo layout");
static_assert(offsetof(LobbyInfo, players) == 200 && offsetof(LobbyInfo, latency_ms) == 212,
              "LobbyInfo layout");

// One member of the current lobby.
struct NetplayMember {
    std::int32_t seat;   // 0..7, seat 0 is the host's; other values are ignored
    char name[64];       // empty: the seat is free
    std::int32_t reserved;
    std::int32_t host;
    std::int32_t latency_ms;   // negative when not measured
    std::int32_t local;        // the local player (no latency shown, not in the estimate)
};
static_assert(sizeof(NetplayMember) == 84, "NetplayMember layout");
static_assert(offsetof(NetplayMember, host) == 72 && offsetof(NetplayMember, local) == 80,
              "NetplayMember layout");

// The started match. Everything after local_seat belongs to the host and is copied as is.
struct NetplayMatch {
    std::int32_t active;
    std::int32_t local_seat;   // negative when not seated
    std::uint8_t host_data[164];
};
static_assert(sizeof(NetplayMatch) == 172, "NetplayMatch layout");

// One local network address.
struct LanAddress {
    char address[64];
    char label[64];   // an adapter name, may be empty
};
static_assert(sizeof(LanAddress) == 128, "LanAddress layout");

struct NetplayHostApi {
    void* context;
    const char* (*lobby_url)(void* context);
    void (*set_lobby_url)(void* context, const char* url);
    void (*connect)(void* context);
    int (*is_connected)(void* context);
    void (*poll)(void* context);
    void (*set_player_name)(void* context, const char* name);
    const char* (*default_player_name)(void* context);
    void (*request_lobbies)(void* context);
    int (*lobby_count)(void* context);
    int (*lobby_info)(void* context, int index, LobbyInfo* out);
    int (*local_address)(void* context, char* buffer, int size);
    int (*public_address)(void* context, char* buffer, int size);
    int (*create_lobby)(void* context, const char* name, const char* address, const char* password,
                        LauncherSettings* settings, int lan_only, int max_players);
    int (*join_lobby)(void* context, const char* lobby_id, const char* password,
                      const char* bind_address);
    void (*leave_lobby)(void* context);
    int (*in_lobby)(void* context);
    int (*is_host)(void* context);
    int (*member_count)(void* context);
    int (*member_info)(void* context, int index, NetplayMember* out);
    void (*move_member)(void* context, int from_seat, int to_seat);
    void* reserved_21;   // not called by the launcher
    void* reserved_22;
    void (*set_ready)(void* context, int ready);
    int (*start_match)(void* context, LauncherSettings* settings);
    int (*match_ready)(void* context);
    void (*match_stored)(void* context, const NetplayMatch* match, NetplayMatch* copy);
    int (*get_match)(void* context, NetplayMatch* out);
    int (*lan_address)(void* context, int index, LanAddress* out);
    void (*kick_member)(void* context, int seat);
    const char* (*last_error)(void* context);
    void (*clear_error)(void* context);
    int (*input_delay)(void* context);
    void (*set_input_delay)(void* context, int frames);
    int (*online_flag)(void* context);
    void* reserved_35;
    int (*max_players)(void* context);
    int (*relay_forced)(void* context);
    void* reserved_38;
    int (*rollback_enabled)(void* context);
    void (*set_rollback)(void* context, int on);
    int (*input_prediction)(void* context);
    void (*set_input_prediction)(void* context, int frames);
    int (*multitap_analog)(void* context);
    void (*set_multitap_analog)(void* context, int on);
};
// Every field is one pointer wide, in slot order.
static_assert(sizeof(NetplayHostApi) == 45 * sizeof(void*), "NetplayHostApi layout");
static_assert(offsetof(NetplayHostApi, lobby_info) == 10 * sizeof(void*), "slot 10");
static_assert(offsetof(NetplayHostApi, move_member) == 20 * sizeof(void*), "slot 20");
static_assert(offsetof(NetplayHostApi, set_ready) == 23 * sizeof(void*), "slot 23");
static_assert(offsetof(NetplayHostApi, lan_address) == 28 * sizeof(void*), "slot 28");
static_assert(offsetof(NetplayHostApi, online_flag) == 34 * sizeof(void*), "slot 34");
static_assert(offsetof(NetplayHostApi, max_players) == 36 * sizeof(void*), "slot 36");
static_assert(offsetof(NetplayHostApi, rollback_enabled) == 39 * sizeof(void*), "slot 39");
static_assert(offsetof(NetplayHostApi, set_multitap_analog) == 44 * sizeof(void*), "slot 44");
