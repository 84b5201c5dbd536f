// The netplay pages in a real window (under Xvfb with Mesa's software OpenGL), driven by
// the automation script, over a fake host netplay interface and the disc family's "orx"
// profile with a verified disc: NETPLAY on the dashboard opens the lobby list, "Host
// Lobby" its popup, "Create Lobby" the room, "Settings" the room's Lobby Settings.
//
// A second run: "Join Direct" opens its popup with the Host IP field focused, Escape
// closes it; opened again, a join the host refuses prints its long error wrapped at the
// popup's width, which stays as it was.
//
// Usage: launcher_netplay_window_test <output directory>
#include "launcher.h"

#include "disc_desc.h"
#include "window_check.h"

#include <stb_image.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace window_check_test;

namespace {

// The fake host: three listed lobbies; a created lobby holds the host and one guest.
struct FakeHost {
    int in_lobby = 0;
    int created = 0;
    int polls = 0;
    int requests = 0;
    std::string address;
    std::string lobby_name;
    int seats = 0;
    int joins = 0;
} host;

LobbyInfo make_lobby(const char* id, const char* name, const char* game, unsigned players,
                     unsigned capacity, int locked, int latency) {
    LobbyInfo l{};
    std::snprintf(l.lobby_id, sizeof l.lobby_id, "%s", id);
    std::snprintf(l.name, sizeof l.name, "%s", name);
    std::snprintf(l.game, sizeof l.game, "%s", game);
    l.players = players;
    l.capacity = capacity;
    l.locked = locked;
    l.latency_ms = latency;
    return l;
}

NetplayHostApi fake_api() {
    NetplayHostApi a{};
    a.lobby_url = [](void*) { return "wss://lobby.example/v1"; };
    a.connect = [](void*) {};
    a.is_connected = [](void*) { return 1; };
    a.poll = [](void*) { ++host.polls; };
    a.request_lobbies = [](void*) { ++host.requests; };
    a.lobby_count = [](void*) { return 3; };
    a.lobby_info = [](void*, int i, LobbyInfo* out) {
        const LobbyInfo rows[3] = {
            make_lobby("v:81f2", "Saturday Race", "Orrivox Test Disc", 1, 2, 0, 42),
            make_lobby("v:77aa", "Members only", "Orrivox Test Disc", 2, 4, 1, 118),
            make_lobby("lan:192.168.1.20:7777", "", "", 1, 0, 0, -1),
        };
        if (i < 0 || i > 2) return 0;
        *out = rows[i];
        return 1;
    };
    a.lan_address = [](void*, int i, LanAddress* out) {
        if (i > 1) return 0;
        std::snprintf(out->address, sizeof out->address, "%s", i ? "10.8.0.2" : "192.168.1.4");
        std::snprintf(out->label, sizeof out->label, "%s", i ? "tun0" : "eth0");
        return 1;
    };
    a.create_lobby = [](void*, const char* name, const char* address, const char*,
                        LauncherSettings*, int, int seats) {
        ++host.created;
        host.address = address;
        host.lobby_name = name;
        host.seats = seats;
        host.in_lobby = 1;
        return 0;
    };
    a.in_lobby = [](void*) { return host.in_lobby; };
    a.is_host = [](void*) { return 1; };
    a.member_count = [](void*) { return 2; };
    a.member_info = [](void*, int i, NetplayMember* out) {
        out->seat = i;
        std::snprintf(out->name, sizeof out->name, "%s", i ? "Kai" : "Rin");
        out->host = i == 0;
        out->local = i == 0;
        out->latency_ms = i ? 64 : 0;
        return 1;
    };
    a.move_member = [](void*, int, int) {};
    a.kick_member = [](void*, int) {};
    a.leave_lobby = [](void*) { host.in_lobby = 0; };
    a.input_delay = [](void*) { return 4; };
    // No LAN lobby answers at any address.
    a.join_lobby = [](void*, const char*, const char*, const char*) {
        ++host.joins;
        return -3;
    };
    return a;
}

int disc_identity(const char*, DiscIdentity* out) {
    std::snprintf(out->serial, sizeof out->serial, "ORX-00042");
    std::snprintf(out->region, sizeof out->region, "NTSC-U");
    out->iso_ok = 1;
    out->verdict = disc_verdict_verified;
    out->tracks_ok = 1;
    std::snprintf(out->digest, sizeof out->digest, "5e1f0c");
    return 1;
}

// Footer and popup buttons in the 1100 x 880 window.
const char* netplay_button = "769,811";
const char* player_name_button = "874,47";
const char* network_settings_button = "308,818";
const char* network_cancel_button = "373,495";
const char* host_lobby_button = "119,811";
const char* create_lobby_button = "546,630";
const char* room_settings_button = "448,568";
const char* join_direct_button = "980,818";
const char* join_direct_popup_join = "502,577";

// The width of a popup centred in the window, from its title bar: the run of the title
// bar's colour through the window's middle column, measured from the middle to the right
// and doubled. It falls short of the popup's width by the border and its smoothed edge
// on either side. 0 when no title bar crosses the middle column.
int popup_width(const Picture& p) {
    const int mid = p.w / 2;
    for (int y = 0; y < p.h; ++y) {
        const unsigned char* c = p.at(mid, y);
        // The library's active title bar, (41, 74, 122), and nothing else on these pages.
        if (std::abs(c[0] - 41) > 3 || std::abs(c[1] - 74) > 3 || std::abs(c[2] - 122) > 3)
            continue;
        y += 8;   // below the rounded top corners
        c = p.at(mid, y);
        int x = mid;
        while (x + 1 < p.w && p.at(x + 1, y)[2] == c[2] && p.at(x + 1, y)[0] == c[0]) ++x;
        return 2 * (x + 1 - mid);
    }
    return 0;
}

// One launcher run over the fake host, the "orx" profile and the disc, player "Rin".
int run_netplay(const std::string& disc) {
    NetplayHostApi api = fake_api();
    LauncherSettings settings{};
    settings.window_scale = 2;
    settings.volume = 80;
    settings.sample_rate = 48000;
    std::snprintf(settings.player_name, sizeof settings.player_name, "Rin");
    LauncherGameDesc desc = disc_desc_test::disc_family_desc();
    desc.disc_identity_cb = disc_identity;
    desc.netplay_enabled = 1;
    desc.netplay_api = &api;
    char rom_out[600] = "";
    return run_window("Netplay test", &settings, &desc, "assets", disc.c_str(), rom_out,
                      sizeof rom_out);
}

void join_direct_run(const std::string& out, const std::string& disc) {
    const std::string list = out + "/netplay_direct_list.png";
    const std::string popup = out + "/netplay_join_direct.png";
    const std::string escaped = out + "/netplay_join_direct_escape.png";
    const std::string failed = out + "/netplay_join_direct_error.png";
    const std::string script =
        std::string("wait:3;click:") + netplay_button + ";wait:3;shot:" + list +
        ";click:" + join_direct_button + ";wait:3;shot:" + popup +
        ";key:escape;wait:3;shot:" + escaped + ";click:" + join_direct_button +
        ";wait:3;click:" + join_direct_popup_join + ";wait:3;shot:" + failed + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);
    host.in_lobby = 0;
    check(run_netplay(disc) == 1, "the Join Direct script quits");
    check(host.joins == 1, "Join Direct asks the host once");
    Picture a, b, c, d;
    if (!(a.load(list) && b.load(popup) && c.load(escaped) && d.load(failed))) {
        check(false, "Join Direct screenshots written");
        return;
    }
    check(changed_pixels(a, c, 0, 0, a.w, a.h, 4) == 0, "Escape closes the Join Direct popup");
    const int open_w = popup_width(b), error_w = popup_width(d);
    std::printf("Join Direct popup: %d px wide, %d px with the error\n", open_w, error_w);
    check(open_w > 0 && open_w == error_w, "the error line does not widen the popup");
    check(error_w <= 560, "the Join Direct popup stays about 520 px wide");
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const std::string work = out + "/netplay_window";
    mkdir(work.c_str(), 0755);
    const std::string disc = work + "/game.cue";
    if (FILE* f = std::fopen(disc.c_str(), "wb")) {
        std::fputs("FILE \"game.bin\" BINARY\n", f);
        std::fclose(f);
    }
    // The network settings file goes below the working directory.
    if (chdir(work.c_str()) != 0) return 2;
    std::remove("saves/netplay/network settings");

    const std::string dash = out + "/netplay_dashboard.png";
    const std::string list = out + "/netplay_lobbies.png";
    const std::string name_popup = out + "/netplay_player_name.png";
    const std::string name_escape = out + "/netplay_player_name_escape.png";
    const std::string network = out + "/netplay_network_settings.png";
    const std::string hosting = out + "/netplay_host_lobby.png";
    const std::string room = out + "/netplay_room.png";
    const std::string settings_shot = out + "/netplay_lobby_settings.png";
    // The Player Name popup takes the keyboard as it opens: End and Backspace edit the
    // name and Return saves it; opened again, Escape closes it and keeps the name.
    const std::string script =
        std::string("wait:3;shot:") + dash + ";click:" + netplay_button + ";wait:3;shot:" + list +
        ";click:" + player_name_button +
        ";wait:3;key:End;wait:1;key:Backspace;wait:1;key:Return;wait:3" +
        ";click:" + player_name_button + ";wait:3;shot:" + name_popup +
        ";key:escape;wait:3;shot:" + name_escape + ";click:" + network_settings_button +
        ";wait:3;shot:" + network + ";click:" + network_cancel_button +
        ";wait:3;click:" + host_lobby_button + ";wait:3;shot:" + hosting +
        ";click:" + create_lobby_button + ";wait:3;shot:" + room +
        ";click:" + room_settings_button + ";wait:3;shot:" + settings_shot + ";quit";
    setenv("ZYL_SCRIPT", script.c_str(), 1);

    const int result = run_netplay(disc);
    check(result == 1, "the script quits");
    check(host.polls > 0, "the lobby page polls the host");
    check(host.requests > 0, "NETPLAY asks for the lobby list");
    check(host.created == 1, "Create Lobby hosts one lobby");
    check(host.address.rfind("192.168.1.4:", 0) == 0, "the advertised address is the first one");
    check(host.seats == 2, "a two-player game hosts two seats");
    check(host.lobby_name == "Ri's Lobby",
          "keys typed as the Player Name popup opens edit its field (the lobby is named after it)");
    struct stat st;
    check(stat("saves/netplay/network settings", &st) == 0, "hosting saved the network settings");
    for (const std::string& p :
         {dash, list, hosting, room, settings_shot, name_popup, name_escape, network})
        check(picture_ok(p), ("screenshot written: " + p).c_str());
    Picture lobbies, named, escaped, net, hosted;
    if (lobbies.load(list) && named.load(name_popup) && escaped.load(name_escape) &&
        net.load(network) && hosted.load(hosting)) {
        // The popup over the middle of the lobby list, and gone again after Escape.
        check(changed_pixels(lobbies, named, 350, 300, 750, 560, 4) > 100,
              "the Player Name popup opens over the list");
        check(changed_pixels(lobbies, escaped, 350, 300, 750, 560, 4) == 0,
              "Escape closes the Player Name popup");
        const int net_w = popup_width(net), host_w = popup_width(hosted);
        std::printf("popup widths: Network Settings %d, Host Lobby %d\n", net_w, host_w);
        check(net_w > 512 && net_w <= 520, "the Network Settings popup is 520 px wide");
        check(host_w > 512 && host_w <= 520, "the Host Lobby popup is 520 px wide");
    }
    join_direct_run(out, disc);
    std::printf("launcher netplay window test: %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
