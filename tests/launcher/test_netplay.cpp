// The netplay host interface as the launcher uses it, against a fake host whose slots
// record their calls: start values, the address list, the error codes, the settings file,
// the port probes, joining, hosting and the room's match start.
#include "headless_ui.h"
#include "launcher_mods.h"
#include "launcher_profiles.h"
#include "netplay.h"
#include "platform.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using files_test::read_file;

// Every slot's record sits one pointer apart, in the table's order.
static_assert(offsetof(NetplayHostApi, context) == 0);
// Each multiplier is a slot's index in the table. Adding, removing or moving a slot ahead of a
// checked one shifts its offset and stops the build, so a host built against another order cannot
// be called through the wrong slot unnoticed. New slots therefore belong behind the existing ones.
static_assert(offsetof(NetplayHostApi, lobby_url) == 1 * sizeof(void*));
static_assert(offsetof(NetplayHostApi, create_lobby) == 13 * sizeof(void*));
static_assert(offsetof(NetplayHostApi, join_lobby) == 14 * sizeof(void*));
static_assert(offsetof(NetplayHostApi, start_match) == 24 * sizeof(void*));
static_assert(offsetof(NetplayHostApi, get_match) == 27 * sizeof(void*));
static_assert(offsetof(NetplayHostApi, last_error) == 30 * sizeof(void*));
static_assert(offsetof(NetplayHostApi, set_input_delay) == 33 * sizeof(void*));
static_assert(offsetof(NetplayHostApi, relay_forced) == 37 * sizeof(void*));
static_assert(offsetof(NetplayHostApi, set_input_prediction) == 42 * sizeof(void*));
// The data records are fixed by byte offset as well. With name at 40 and game at 104, for example,
// a lobby's name has 64 bytes, and widening it would move the members behind it.
static_assert(offsetof(LobbyInfo, name) == 40 && offsetof(LobbyInfo, game) == 104);
static_assert(offsetof(LobbyInfo, capacity) == 204 && offsetof(LobbyInfo, locked) == 208);
static_assert(offsetof(NetplayMember, name) == 4 && offsetof(NetplayMember, latency_ms) == 76);
static_assert(offsetof(NetplayMatch, local_seat) == 4);
static_assert(offsetof(LanAddress, label) == 64);

// What the fake host answers and what it was told.
struct FakeNet {
    // The slots hand out c_str() of these strings, so such a pointer holds until the test assigns
    // the string again.
    std::string url = "wss://lobby.example";
    std::string default_name = "Rin";
    std::vector<LanAddress> lan;
    std::string local;   // local_address's answer, empty: fails
    std::vector<LobbyInfo> lobbies;
    std::vector<NetplayMember> members;
    std::string error_code;
    // 0 means success for joining, creating and starting. Other values are the host's refusals,
    // and some of them have a message of their own in the launcher.
    int join_result = 0;
    int create_result = 0;
    int start_result = 0;
    int in_lobby = 0;
    int connected = 0;
    int relay = 0;
    int ready = 0;
    int rollback_answer = 1;
    int delay_answer = 2;
    // Told.
    std::vector<std::string> calls;
    std::string joined_id, joined_password, joined_bind;
    std::string created_name, created_address;
    // The numbers that record a call start at -1, which tells a slot that was not called from one
    // that was given 0.
    int created_lan_only = -1, created_seats = -1;
    int sent_delay = -1, sent_prediction = -1, sent_rollback = -1;
    std::string set_url, set_name;
    int cleared = 0;
    NetplayMatch match{};
    // The two addresses passed to match_stored, kept for comparison and not followed.
    const NetplayMatch* stored_from = nullptr;
    NetplayMatch* stored_copy = nullptr;
};
// A global because the slots are lambdas without captures, converted to plain function pointers.
// SetUp replaces it before each test.
FakeNet net;

LanAddress lan(const char* address, const char* label) {
    LanAddress a{};
    std::snprintf(a.address, sizeof a.address, "%s", address);
    std::snprintf(a.label, sizeof a.label, "%s", label);
    return a;
}

LobbyInfo lobby(const char* id, unsigned capacity, int locked = 0) {
    LobbyInfo l{};
    std::snprintf(l.lobby_id, sizeof l.lobby_id, "%s", id);
    std::snprintf(l.name, sizeof l.name, "Room %s", id);
    l.capacity = capacity;
    l.locked = locked;
    l.latency_ms = -1;
    return l;
}

NetplayMember member(int seat, const char* name, int latency, int local = 0, int host = 0) {
    NetplayMember r{};
    r.seat = seat;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.latency_ms = latency;
    r.local = local;
    r.host = host;
    return r;
}

// Builds the table from a zeroed value, so a slot not assigned below is null. Each slot answers
// from net or records its arguments there.
NetplayHostApi fake_api() {
    NetplayHostApi a{};
    a.lobby_url = [](void*) { return net.url.c_str(); };
    a.set_lobby_url = [](void*, const char* u) { net.set_url = u; };
    a.connect = [](void*) { net.calls.push_back("connect"); };
    a.is_connected = [](void*) { return net.connected; };
    a.set_player_name = [](void*, const char* n) { net.set_name = n; };
    a.default_player_name = [](void*) { return net.default_name.c_str(); };
    a.request_lobbies = [](void*) { net.calls.push_back("request_lobbies"); };
    a.lobby_count = [](void*) { return static_cast<int>(net.lobbies.size()); };
    a.lobby_info = [](void*, int i, LobbyInfo* out) {
        if (i < 0 || i >= static_cast<int>(net.lobbies.size())) return 0;
        *out = net.lobbies[static_cast<std::size_t>(i)];
        return 1;
    };
    a.local_address = [](void*, char* buf, int size) {
        if (net.local.empty()) return 0;
        std::snprintf(buf, static_cast<std::size_t>(size), "%s", net.local.c_str());
        return 1;
    };
    // The address is recorded as the launcher composed it, host and port together, which lets the
    // hosting test see a port that was moved.
    a.create_lobby = [](void*, const char* name, const char* address, const char*,
                        LauncherSettings*, int lan_only, int seats) {
        net.created_name = name;
        net.created_address = address;
        net.created_lan_only = lan_only;
        net.created_seats = seats;
        return net.create_result;
    };
    a.join_lobby = [](void*, const char* id, const char* password, const char* bind) {
        net.joined_id = id;
        net.joined_password = password;
        net.joined_bind = bind;
        return net.join_result;
    };
    a.in_lobby = [](void*) { return net.in_lobby; };
    a.member_count = [](void*) { return static_cast<int>(net.members.size()); };
    a.member_info = [](void*, int i, NetplayMember* out) {
        if (i < 0 || i >= static_cast<int>(net.members.size())) return 0;
        *out = net.members[static_cast<std::size_t>(i)];
        return 1;
    };
    a.set_ready = [](void*, int) { net.calls.push_back("set_ready"); };
    a.start_match = [](void*, LauncherSettings*) { return net.start_result; };
    a.match_ready = [](void*) { return net.ready; };
    a.match_stored = [](void*, const NetplayMatch* from, NetplayMatch* copy) {
        net.stored_from = from;
        net.stored_copy = copy;
    };
    // Succeeds whatever the match holds, so whether it is taken depends on the record's active
    // member.
    a.get_match = [](void*, NetplayMatch* out) {
        *out = net.match;
        return 1;
    };
    a.lan_address = [](void*, int i, LanAddress* out) {
        if (i >= static_cast<int>(net.lan.size())) return 0;
        *out = net.lan[static_cast<std::size_t>(i)];
        return 1;
    };
    a.last_error = [](void*) { return net.error_code.c_str(); };
    // Empties the code as well as counting, so a second look at the error finds nothing new.
    a.clear_error = [](void*) {
        ++net.cleared;
        net.error_code.clear();
    };
    a.input_delay = [](void*) { return net.delay_answer; };
    a.set_input_delay = [](void*, int d) { net.sent_delay = d; };
    a.relay_forced = [](void*) { return net.relay; };
    a.rollback_enabled = [](void*) { return net.rollback_answer; };
    a.set_rollback = [](void*, int on) { net.sent_rollback = on; };
    a.set_input_prediction = [](void*, int p) { net.sent_prediction = p; };
    return a;
}

// Each test gets a new model, a new slot table and a temporary working directory. desc and
// settings are inputs of model_init, so a test changes them before it calls init().
struct NetplayFixture : ::testing::Test {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherSettings settings{};
    LauncherGameDesc desc{};
    NetplayHostApi api{};
    files_test::TempDir tmp;
    // Initialised from tmp, which therefore has to be declared before it.
    fs::path dir = tmp.folder(), old_cwd;

    void SetUp() override {
        net = FakeNet{};
        api = fake_api();
        // Kept so that TearDown can leave the temporary folder before tmp is destroyed.
        old_cwd = fs::current_path();
        fs::current_path(dir);   // the settings file lives under the working directory
        // A global that an earlier test may have left true; the netplay page would then not read
        // this test's file.
        netplay_settings_loaded = false;
        desc.title = "Test Game";
        desc.system_name = "TAVO CORVANE";
        desc.system_id = "corvane";
        desc.players = 2;
        desc.netplay_enabled = 1;
        desc.netplay_api = &api;
    }
    void TearDown() override { fs::current_path(old_cwd); }
    // May be called more than once in a test. Another call sets the model up again from desc and
    // settings, as a new start of the launcher would.
    void init() { model_init(m.get(), &settings, &desc, ""); }
    // The disc family's profile seats up to eight players (the Corvane's two).
    void use_disc_profile() {
        desc.system_name = "ORRIVOX";
        desc.system_id = "orx";
    }
};

// ---- Start values ---------------------------------------------------------------------------

TEST_F(NetplayFixture, InitialisationFillsTheBlockFromTheHost) {
    settings.netplay_match.active = 1;   // a match from an earlier run does not survive
    use_disc_profile();                  // eight seats
    // Below the profile's eight seats, so the game's own count of 5 is what the host's player
    // limit starts from.
    desc.players = 5;
    init();
    EXPECT_TRUE(m->netplay_available);
    // settings holds no name yet, so the host's default name is taken and the lobby name is made
    // from it.
    EXPECT_STREQ(m->settings.player_name, "Rin");
    EXPECT_STREQ(m->np_name_edit, "Rin");
    EXPECT_STREQ(m->np_lobby_name, "Rin's Lobby");
    EXPECT_STREQ(m->np_lobby_url, "wss://lobby.example");
    EXPECT_STREQ(m->np_port, "7777");
    // A placeholder that stands until netplay_lan_refresh has looked for addresses.
    EXPECT_STREQ(m->np_advertised, "Detecting...");
    EXPECT_STREQ(m->np_direct_host, "127.0.0.1");
    EXPECT_STREQ(m->np_direct_port, "7777");
    EXPECT_EQ(m->np_selected, -1);
    EXPECT_EQ(m->np_rollback, 1);
    EXPECT_EQ(m->np_input_delay, 2);
    // Agrees with the automatic rule for the starting delay: 2 + 4 = 6.
    EXPECT_EQ(m->np_prediction, 6);
    EXPECT_EQ(m->np_host_max_players, 5);
    EXPECT_EQ(m->settings.netplay_match.active, 0);
    EXPECT_EQ(m->page, launcher_page_dashboard);
}

// Resuming takes both the request in desc and a host that is still in a lobby. The endpoint given
// with it marks the lobby as direct and becomes the address shown.
TEST_F(NetplayFixture, AResumedLobbyOpensOnTheLobbyPage) {
    desc.netplay_resume = 1;
    desc.netplay_resume_endpoint = "192.168.1.4:7790";
    net.in_lobby = 1;
    net.rollback_answer = 0;
    net.delay_answer = 1;   // raised to the least delay
    init();
    EXPECT_EQ(m->page, launcher_page_netplay);
    EXPECT_EQ(m->np_listed, 1);
    EXPECT_EQ(m->np_lobby_direct, 1);
    EXPECT_STREQ(m->np_endpoint, "192.168.1.4:7790");
    EXPECT_EQ(m->np_rollback, 0);
    EXPECT_EQ(m->np_input_delay, 2);
    // Not in a lobby any more: the launcher opens as usual.
    net.in_lobby = 0;
    // desc still asks to resume, but in_lobby is now 0, so the request alone does not open the
    // netplay page.
    init();
    EXPECT_EQ(m->page, launcher_page_dashboard);
    // Leaving the lobby page forgets that the list was asked for.
    net.in_lobby = 1;
    init();
    model_select_page(m.get(), launcher_page_dashboard);
    EXPECT_EQ(m->np_listed, 0);
}

// The slot table is still set here; the cleared flag alone has to keep each of these entry points
// from calling a slot, reading the settings file or creating its folder.
TEST_F(NetplayFixture, ThisHostOffersNothingAndWritesNothing) {
    desc.netplay_enabled = 0;   // an interface without the flag is not offered either
    init();
    EXPECT_FALSE(m->netplay_available);
    EXPECT_FALSE(netplay_media_ready(m.get()));
    netplay_connect(m.get());
    netplay_lan_refresh(m.get());
    netplay_start_match(m.get());
    netplay_room_play(m.get());
    // Nothing drawn: these return before touching the UI library (no UI context here).
    page_netplay_lobbies(m.get(), nullptr);
    netplay_room_window(m.get(), nullptr);
    netplay_popups(m.get(), nullptr);
    EXPECT_TRUE(net.calls.empty());
    EXPECT_EQ(m->np_listed, 0);
    EXPECT_FALSE(netplay_settings_loaded);
    EXPECT_FALSE(fs::exists(dir / "saves"));
    // netplay_room_play must not end the launcher either, although it is the call that can start a
    // match.
    EXPECT_EQ(m->result, loop_running);
}

// ---- Connecting ---------------------------------------------------------------------------

TEST_F(NetplayFixture, ConnectSkipsAnOpenConnectionAndRefreshClearsTheSelection) {
    // The fake starts unconnected, so netplay_connect opens the connection and then asks for the
    // list. It also passes the player's name to the host.
    init();
    netplay_connect(m.get());
    EXPECT_EQ(net.calls, (std::vector<std::string>{"connect", "request_lobbies"}));
    EXPECT_EQ(net.set_name, "Rin");
    EXPECT_EQ(m->np_listed, 1);
    net.calls.clear();
    net.connected = 1;
    // A selection is an index into the list, and after a refresh the same index could mean another
    // lobby, so it goes back to -1 together with the old error line.
    m->np_selected = 2;
    std::snprintf(m->np_error, sizeof m->np_error, "old");
    netplay_refresh(m.get());
    EXPECT_EQ(net.calls, (std::vector<std::string>{"request_lobbies"}));
    EXPECT_EQ(m->np_selected, -1);
    EXPECT_STREQ(m->np_error, "");
}

// ---- Address list -----------------------------------------------------------------------

TEST_F(NetplayFixture, AddressListDropsRepeatsAndPicksThePreferredEntry) {
    init();
    LanAddress unterminated = lan("10.0.0.9", "wlan0");
    // Fills the label to its last byte, leaving no terminator. The launcher has to end its own
    // copy, so 63 of the 64 characters remain.
    std::memset(unterminated.label, 'x', sizeof unterminated.label);
    net.lan = {lan("192.168.1.4", "eth0"), lan("", "empty"), lan("192.168.1.4", "again"),
               unterminated};
    std::snprintf(m->np_preferred, sizeof m->np_preferred, "10.0.0.9");
    netplay_lan_refresh(m.get());
    ASSERT_EQ(m->np_lan_count, 2);
    EXPECT_STREQ(m->np_lan[0].label, "eth0");   // the first of two equal addresses stays
    EXPECT_EQ(std::strlen(m->np_lan[1].label), 63u);
    // The preferred address is second in the list and still wins over the first entry.
    EXPECT_STREQ(m->np_advertised, "10.0.0.9");
    EXPECT_STREQ(m->np_preferred, "10.0.0.9");
    // No preferred address listed: the first entry.
    std::snprintf(m->np_preferred, sizeof m->np_preferred, "172.16.0.1");
    netplay_lan_refresh(m.get());
    EXPECT_STREQ(m->np_advertised, "192.168.1.4");
    EXPECT_STREQ(m->np_preferred, "192.168.1.4");
}

TEST_F(NetplayFixture, AnEmptyListFallsBackToTheLocalAddressThenToUnavailable) {
    init();
    // net.lan is empty in this test, so the single entry has to come from the local_address slot,
    // under a label the launcher supplies.
    net.local = "192.168.7.7";
    netplay_lan_refresh(m.get());
    ASSERT_EQ(m->np_lan_count, 1);
    EXPECT_STREQ(m->np_lan[0].address, "192.168.7.7");
    EXPECT_STREQ(m->np_lan[0].label, "Local network");
    EXPECT_STREQ(m->np_advertised, "192.168.7.7");
    // An empty text makes the fake's local_address fail, which leaves no source of addresses at
    // all.
    net.local.clear();
    netplay_lan_refresh(m.get());
    EXPECT_EQ(m->np_lan_count, 0);
    EXPECT_STREQ(m->np_advertised, "Unavailable");
}

// ---- Error codes --------------------------------------------------------------------------

TEST(NetplayErrors, CodesMapToTheirMessagesExactly) {
    // Codes are compared whole and with their letter case. An unknown one is not swallowed but
    // shown behind "Lobby error: ", so a different capital or a trailing blank already leads
    // there.
    const struct {
        const char* code;
        const char* message;
    } rows[] = {
        {"need_players", "Need two players before starting."},
        {"missing_endpoints",
         "Peer connection info missing — have guests rejoin, then retry Play."},
        {"host_slot_fixed", "Host stays in seat 1. Rearrange guests among the other seats."},
        {"not_host", "Only the host can start the match."},
        {"connect_timeout_lan", "LAN connection timed out. Check the address, firewall, and that "
                                "both players are still in the lobby."},
        {"disc_mismatch", "Disc dump does not match the host (TOC / tracks). Mount the same "
                          "supported .cue dump."},
        {"game_mismatch", "This lobby is for a different game."},
        {"Need_Players", "Lobby error: Need_Players"},   // letter case counts
        {"need_players ", "Lobby error: need_players "},
        {"banana", "Lobby error: banana"},
    };
    for (const auto& r : rows) {
        char out[160];
        netplay_error_message(r.code, out, sizeof out);
        EXPECT_STREQ(out, r.message) << r.code;
    }
}

TEST_F(NetplayFixture, TheHostsErrorIsShownOnceAndCleared) {
    init();
    net.error_code = "not_all_ready";
    netplay_show_error(m.get(), &api);
    EXPECT_STREQ(m->np_error, "Lobby server is outdated (ready gate). Retry Play, or redeploy "
                              "lobbyhall-server main.");
    // Showing the error also clears it at the host, so the same code is not reported again in a
    // later frame.
    EXPECT_EQ(net.cleared, 1);
    netplay_show_error(m.get(), &api);   // empty code: the line stays
    EXPECT_EQ(net.cleared, 1);
    EXPECT_STRNE(m->np_error, "");
    // A long code is cut to the line.
    net.error_code = std::string(300, 'q');
    netplay_show_error(m.get(), &api);
    EXPECT_EQ(std::strlen(m->np_error), 159u);
}

// ---- Settings file ------------------------------------------------------------------------

TEST_F(NetplayFixture, SettingsFileRoundTrip) {
    init();
    EXPECT_STREQ(netplay_settings_path, "saves/netplay/network settings");
    std::snprintf(m->np_lobby_url, sizeof m->np_lobby_url, "wss://other.example/lobby");
    std::snprintf(m->np_advertised, sizeof m->np_advertised, "192.168.1.4");
    std::snprintf(m->np_port, sizeof m->np_port, "7790");
    ASSERT_TRUE(netplay_settings_save(m.get()));   // np_preferred empty: the advertised one
    EXPECT_EQ(read_file(dir / "saves" / "netplay" / "network settings"),
              "lobby_url=wss://other.example/lobby\npreferred_ip=192.168.1.4\n"
              "preferred_port=7790\n");
    // Puts the fields back to their start values, so what is compared below can only have come
    // from the file.
    init();
    netplay_settings_load(m.get());
    EXPECT_STREQ(m->np_lobby_url, "wss://other.example/lobby");
    EXPECT_STREQ(m->np_advertised, "192.168.1.4");
    EXPECT_STREQ(m->np_preferred, "192.168.1.4");
    EXPECT_STREQ(m->np_port, "7790");
    // A loaded server address has to reach the host as well, since the host is the one that
    // connects.
    EXPECT_EQ(net.set_url, "wss://other.example/lobby");
}

TEST_F(NetplayFixture, SettingsFileLinesAreReadByTheirKeys) {
    fs::create_directories(dir / "saves" / "netplay");
    // Binary mode keeps the carriage returns exactly as written. The reader has to drop the one
    // before a line feed, or the port would carry it.
    std::ofstream(dir / "saves" / "netplay" / "network settings", std::ios::binary)
        << "no equals sign\r\nlobby_url=\r\npreferred_port=7001\r\nunknown=1\n"
           "preferred_port=7002\npreferred_ip=10.0.0.2=x\n";
    init();
    netplay_settings_load(m.get());
    EXPECT_STREQ(m->np_lobby_url, "wss://lobby.example");   // an empty value changes nothing
    EXPECT_STREQ(m->np_port, "7002");                       // later lines win
    EXPECT_STREQ(m->np_advertised, "10.0.0.2=x");           // the first '=' splits
    EXPECT_STREQ(m->np_preferred, "10.0.0.2=x");
}

// Blanks around '=', comment lines and values with '#' or ';' read as a user writes them;
// a long line is one line, not pieces of it read as further lines.
TEST_F(NetplayFixture, SettingsFileReadsHandWrittenLines) {
    fs::create_directories(dir / "saves" / "netplay");
    // The note is 5 + 314 = 319 bytes long and "preferred_port=9999" follows on the same line. A
    // reader taking lines in pieces of 319 bytes would see that rest as a setting of its own and
    // replace 7001.
    const std::string long_note = "note=" + std::string(314, 'a');   // 319 bytes, then more
    std::ofstream(dir / "saves" / "netplay" / "network settings", std::ios::binary)
        << "# lobby_url=wss://commented.example\n"
           " lobby_url = wss://mine.example/lobby#room ; spare  \n"
           "preferred_ip\t=\t10.0.0.9\n"
           "preferred_port=7001\rjunk\n"
        << long_note << "preferred_port=9999\n";
    init();
    netplay_settings_load(m.get());
    // Blanks at both ends of the value are dropped, while '#' and ';' inside it are kept. The line
    // that begins with '#' is a comment and sets nothing.
    EXPECT_STREQ(m->np_lobby_url, "wss://mine.example/lobby#room ; spare");
    EXPECT_EQ(net.set_url, "wss://mine.example/lobby#room ; spare");
    EXPECT_STREQ(m->np_advertised, "10.0.0.9");
    EXPECT_STREQ(m->np_preferred, "10.0.0.9");
    EXPECT_STREQ(m->np_port, "7001") << "a lone CR ends the value; the long line sets nothing";
}

// A save sets only the lines whose value changed, where they stand, and adds a missing key
// at the end: the user's comments, sections and other lines stay, and so does a value
// longer than its field as long as the field still holds what was read of it.
TEST_F(NetplayFixture, ASaveKeepsTheUsersLines) {
    fs::create_directories(dir / "saves" / "netplay");
    const fs::path file = dir / "saves" / "netplay" / "network settings";
    // 306 characters, more than the field's 255, so the model holds a cut copy while the file
    // keeps the whole address.
    const std::string long_url = "wss://" + std::string(300, 'u');
    const std::string before = "# my own servers\n"
                               "lobby_url = " +
                               long_url +
                               "\n"
                               "[extra]\n"
                               "nickname=ace\n"
                               "preferred_port = 7001 \n";
    std::ofstream(file, std::ios::binary) << before;
    init();
    netplay_settings_load(m.get());
    EXPECT_EQ(std::strlen(m->np_lobby_url), 255u);
    std::snprintf(m->np_advertised, sizeof m->np_advertised, "192.168.1.4");
    std::snprintf(m->np_port, sizeof m->np_port, "7790");
    // Three cases in one save. The address still equals what was read, so its line stays at full
    // length. The port changed, so its line is rewritten in place, without the blanks.
    // preferred_ip has no line yet and goes to the end, behind the user's [extra] lines.
    ASSERT_TRUE(netplay_settings_save(m.get()));
    const std::string after = "# my own servers\n"
                              "lobby_url = " +
                              long_url +
                              "\n"
                              "[extra]\n"
                              "nickname=ace\n"
                              "preferred_port=7790\n"
                              "preferred_ip=192.168.1.4\n";
    EXPECT_EQ(read_file(file), after);
    // A second save with the same values must leave the file byte for byte as it is.
    ASSERT_TRUE(netplay_settings_save(m.get()));
    EXPECT_EQ(read_file(file), after) << "nothing changed, nothing rewritten differently";
    init();
    netplay_settings_load(m.get());
    EXPECT_STREQ(m->np_port, "7790");
    EXPECT_STREQ(m->np_preferred, "192.168.1.4");

    // No value: none of the key's lines may still give an older one.
    std::ofstream(file, std::ios::binary) << "preferred_port=7001\npreferred_port=7002\n";
    // The reader takes the last line of a key and passes over an empty value, so clearing just one
    // of the two lines would let the other's port come back.
    m->np_port[0] = '\0';
    ASSERT_TRUE(netplay_settings_save(m.get()));
    // "preferred_port=" with its line feed is 16 bytes, so 32 bytes cover both lines. What the
    // save adds for the other keys comes behind them.
    EXPECT_EQ(read_file(file).substr(0, 32), "preferred_port=\npreferred_port=\n");
}

// The netplay page as the second of two frames draws it, headless, with the popups the
// model asks for (a popup opens in one frame and is drawn from the next).
std::string netplay_page_text(LauncherModel* m) {
    // The context is created and destroyed inside this function, so each call draws on a new one.
    // What lasts between calls is the model and netplay_settings_loaded.
    headless_ui_test::headless_context(1100, 880);
    LauncherTheme theme{};
    theme_for_system(&theme, m->profile->id);
    model_select_page(m, launcher_page_netplay);
    headless_ui_test::HeadlessLog log;
    for (int frame = 0; frame < 2; ++frame) {
        ImGui::NewFrame();
        headless_ui_test::headless_log_begin(&log);
        launcher_draw_frame(m, &theme, 1100, 880);
        headless_ui_test::headless_log_end(&log);
        ImGui::Render();
    }
    ImGui::DestroyContext();
    return log.text;
}

// A save the reader would refuse the next time, for its size, is said on the lobby page and
// in the Host Lobby popup, whose address and port fields save as they change; the file is
// left as it was, and a save that succeeds ends the line.
TEST_F(NetplayFixture, ASettingsSaveRefusedForItsSizeIsSaidOnTheNetplayPage) {
    init();
    const fs::path file = dir / "saves" / "netplay" / "network settings";
    fs::create_directories(file.parent_path());
    // 2 bytes for "# ", 1048567 for the filler and 1 for the line feed: 6 bytes short of the
    // 1048576 the reader accepts. The file can be read, but hardly anything can be added to it.
    const std::string text = "# " + std::string(1048570 - 3, 'x') + "\n";   // 1048570 bytes
    files_test::write_file(file.string(), text);
    // Has to come before the fields are set. The first drawing loads the file; done later, the
    // load could replace the values the test is about to save.
    netplay_page_text(m.get());   // the page reads the file as it first shows
    std::snprintf(m->np_lobby_url, sizeof m->np_lobby_url, "wss://other.example/lobby");
    std::snprintf(m->np_advertised, sizeof m->np_advertised, "192.168.1.4");
    std::snprintf(m->np_port, sizeof m->np_port, "7790");
    // The file has none of the three keys, so the save would append all of them: 36 + 25 + 20 = 81
    // bytes, for a total of 1048651.
    const std::size_t added = std::strlen("lobby_url=wss://other.example/lobby\n") +
                              std::strlen("preferred_ip=192.168.1.4\n") +
                              std::strlen("preferred_port=7790\n");
    const std::string said = "saves/netplay/network settings is not saved: it would be " +
                             std::to_string(text.size() + added) +
                             " bytes, larger than 1048576 bytes, which the next read refuses; "
                             "the file is left as it was";
    // The refusal is also written to stderr; it is captured to keep it out of the test's output
    // and is not compared.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(netplay_settings_save(m.get()));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_file(file), text);
    std::string drawn = netplay_page_text(m.get());
    EXPECT_NE(drawn.find("LOBBIES"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find(said), std::string::npos) << drawn;
    m->np_want_host = 1;
    // Emptied so that the message found in the popup does not come from an earlier error line.
    m->np_error[0] = '\0';
    drawn = netplay_page_text(m.get());
    const std::size_t popup = drawn.find("Create Lobby");
    ASSERT_NE(popup, std::string::npos) << drawn;
    // Searched from the popup's title onwards, because the page behind it shows the same message
    // and would satisfy a search from the start.
    EXPECT_NE(drawn.find(said, popup), std::string::npos) << drawn;
    m->np_want_host = 0;
    // Without the file the save writes it, and the line goes.
    fs::remove(file);
    EXPECT_TRUE(netplay_settings_save(m.get()));
    drawn = netplay_page_text(m.get());
    EXPECT_EQ(drawn.find("is not saved"), std::string::npos) << drawn;
}

// A settings file the page cannot read is said there when it loads, the defaults shown
// (the host's port); a save then refuses to replace it and says why.
TEST_F(NetplayFixture, ASettingsFileItCannotReadIsSaidOnTheNetplayPage) {
    init();
    const fs::path file = dir / "saves" / "netplay" / "network settings";
    fs::create_directories(file.parent_path());
    // 20 bytes for the port line, then 2 + 1048554 + 1 for the comment: 1048577 in all, one byte
    // over the limit. The valid port comes first, so a reader that used the beginning of a refused
    // file would show 7001.
    const std::string text = "preferred_port=7001\n# " + std::string(1048577 - 23, 'x') + "\n";
    files_test::write_file(file.string(), text);
    testing::internal::CaptureStderr();
    std::string drawn = netplay_page_text(m.get());
    EXPECT_NE(drawn.find("saves/netplay/network settings cannot be read: larger than 1048576 "
                         "bytes, not a settings file; the network settings shown are the "
                         "defaults, and the file is left as it is"),
              std::string::npos)
        << drawn;
    EXPECT_STREQ(m->np_port, "7777");
    // Writing now would replace a file whose content was not read and lose the user's lines, so
    // the save refuses. The reason shown on the page changes accordingly.
    EXPECT_FALSE(netplay_settings_save(m.get()));
    testing::internal::GetCapturedStderr();
    drawn = netplay_page_text(m.get());
    EXPECT_NE(drawn.find("saves/netplay/network settings cannot be read: larger than 1048576 "
                         "bytes, not a settings file; the file could not be read whole, so it "
                         "is not rewritten"),
              std::string::npos)
        << drawn;
    EXPECT_EQ(read_file(file), text);
}

TEST_F(NetplayFixture, AFailedSettingsWriteIsReported) {
    init();
    // A plain file named "saves" makes it impossible to create the folder, so the write fails
    // wherever the test runs.
    std::ofstream(dir / "saves") << "a file where the folder belongs";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(netplay_settings_save(m.get()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("network settings"), std::string::npos) << err;
    // A missing file leaves the defaults and tells the host nothing.
    fs::remove(dir / "saves");
    // Emptied first, so the check below shows whether the load told the host anything.
    net.set_url.clear();
    netplay_settings_load(m.get());
    EXPECT_STREQ(m->np_port, "7777");
    EXPECT_EQ(net.set_url, "");
}

// ---- Ports ----------------------------------------------------------------------------------

TEST(NetplayPorts, PortParser) {
    // Whatever gives no usable port means 7777: a null or empty address, a missing or empty port,
    // letters, and numbers outside 1 to 65535. In a bracketed IPv6 address the port is what
    // follows the closing bracket, not the part behind the first colon.
    const struct {
        const char* address;
        int port;
    } rows[] = {
        {nullptr, 7777},        {"", 7777},         {"192.168.1.4", 7777},
        {"192.168.1.4:", 7777}, {"host:0", 7777},   {"host:65535", 65535},
        {"host:65536", 7777},   {"host:-5", 7777},  {"[fe80::1]:7000", 7000},
        {"1.2.3.4:7790", 7790}, {"host:abc", 7777},
    };
    for (const auto& r : rows)
        EXPECT_EQ(net_port_parse(r.address), r.port) << (r.address ? r.address : "(null)");
}

TEST(NetplayPorts, AddressSetPort) {
    const struct {
        const char* before;
        std::size_t size;
        int port;
        int result;
        const char* after;
    } rows[] = {
        {":7000", 96, 7780, 0, "0.0.0.0:7780"},
        {"192.168.1.4:7777", 96, 7778, 0, "192.168.1.4:7778"},
        {"myhost", 96, 9000, 0, "myhost:9000"},
        {"[fe80::1]:7000", 96, 7001, 0, "[fe80::1]:7001"},
        {"1.2.3.4:7777", 96, 0, -1, "1.2.3.4:7777"},
        {"1.2.3.4:7777", 96, 65536, -1, "1.2.3.4:7777"},
        {"1.2.3.4:7777", 3, 7000, -1, "1.2.3.4:7777"},
        {"1.2.3.4:7777", 12, 17000, -1, "1.2.3.4:7777"},   // does not fit: left as it was
    };
    for (const auto& r : rows) {
        // The buffer really has 96 bytes; the size passed is what the row claims. A write beyond
        // the claimed size would show in the comparison without damaging the test's own memory.
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%s", r.before);
        EXPECT_EQ(net_address_set_port(buffer, r.size, r.port), r.result) << r.before;
        EXPECT_STREQ(buffer, r.after) << r.before;
    }
    EXPECT_EQ(net_address_set_port(nullptr, 96, 7000), -1);
}

// A port nobody holds, in a range the tests keep to themselves.
int free_port_from(int first) {
    // Wants the port and the one after it free, because the tests hold the first and expect the
    // search to settle on the second. Returns -1 when none of the 200 starting ports will do.
    for (int p = first; p < first + 200; ++p)
        if (net_udp_port_free(p) && net_udp_port_free(p + 1)) return p;
    return -1;
}

TEST(NetplayPorts, ABusyPortIsSkipped) {
    // The process id spreads test programs that run side by side over different even starting
    // ports, 47100 to 47898. The search reaches 48098 at most, below the 48100 where the hosting
    // test begins.
    const int port = free_port_from(47100 + (getpid() % 400) * 2);
    ASSERT_GT(port, 0);
    const int held = platform_udp_bind(port);
    ASSERT_GE(held, 0);
    EXPECT_FALSE(net_udp_port_free(port));
    EXPECT_EQ(net_udp_find_free(port, 32), port + 1);
    // The second argument counts the ports tried, the first one included, so 1 leaves no room to
    // move on.
    EXPECT_EQ(net_udp_find_free(port, 1), -1);   // only the busy one tried
    platform_udp_close(held);
    EXPECT_TRUE(net_udp_port_free(port));
    EXPECT_EQ(net_udp_find_free(port, 32), port);
    for (int bad : {0, -1, 65536}) EXPECT_FALSE(net_udp_port_free(bad));
}

TEST(NetplayPorts, TheSearchStopsAtTheLastPort) {
    // Hold 65530..65535: a search from 65530 finds none rather than wrapping or going on.
    std::vector<int> held;
    for (int p = 65530; p <= 65535; ++p) {
        const int h = platform_udp_bind(p);
        if (h < 0) {
            // GTEST_SKIP returns from the test, so the ports already held have to be released
            // before it.
            for (int k : held) platform_udp_close(k);
            GTEST_SKIP() << "port " << p << " is in use on this machine";
        }
        held.push_back(h);
    }
    // 32 ports are asked for, but just six exist from 65530 on. The search has to end at 65535 and
    // report that none is free.
    EXPECT_EQ(net_udp_find_free(65530, 32), -1);
    platform_udp_close(held.back());
    EXPECT_EQ(net_udp_find_free(65530, 32), 65535);
    // This handle is already closed; taking it out keeps the last loop from closing it again.
    held.pop_back();
    for (int k : held) platform_udp_close(k);
}

TEST(NetplayPorts, FirstPortAndCountDefaultsAndTheJoinAddress) {
    // Out of range first port: the search starts at 7777 (count below 1 means 32).
    const int from_default = net_udp_find_free(0, 0);
    // Another program may hold 7777, and then the search rightly answers with a later port, so the
    // exact value is compared only when the port is free.
    if (net_udp_port_free(7777)) {
        EXPECT_EQ(from_default, 7777);
    }
    char out[32];
    EXPECT_EQ(net_join_bind_address(out, 15), -1);
    EXPECT_EQ(net_join_bind_address(nullptr, 32), -1);
    ASSERT_EQ(net_join_bind_address(out, 16), 0);
    const int port = net_port_parse(out);
    EXPECT_EQ(std::strncmp(out, "0.0.0.0:", 8), 0) << out;
    // The search for a joining player begins one above the default hosting port and covers 32
    // ports, 7778 to 7809.
    EXPECT_GE(port, 7778);
    EXPECT_LE(port, 7809);
}

// Digits alone, with a value from 1 to 65535. Leading zeros do not matter, so "007777" passes, and
// a number too long for an int must be refused rather than wrap into the range.
TEST(NetplayPorts, PortTextRule) {
    const struct {
        const char* text;
        bool ok;
    } rows[] = {{"1", true},   {"65535", true},  {"65536", false},
                {"0", false},  {"", false},      {"12a", false},
                {"-1", false}, {"007777", true}, {"99999999999", false}};
    for (const auto& r : rows) EXPECT_EQ(netplay_port_text_ok(r.text), r.ok) << r.text;
}

// ---- Names, delays ----------------------------------------------------------------------

TEST_F(NetplayFixture, ANewPlayerNameRenamesOnlyADefaultLobbyName) {
    init();
    netplay_apply_player_name(m.get(), "Kai");
    EXPECT_STREQ(m->settings.player_name, "Kai");
    // The lobby name still was "Rin's Lobby", the default made from the old name, so it follows
    // the new one. A name the player typed, like "Friday night" below, stays.
    EXPECT_STREQ(m->np_lobby_name, "Kai's Lobby");
    EXPECT_EQ(net.set_name, "Kai");
    std::snprintf(m->np_lobby_name, sizeof m->np_lobby_name, "Friday night");
    netplay_apply_player_name(m.get(), "Sol");
    EXPECT_STREQ(m->settings.player_name, "Sol");
    EXPECT_STREQ(m->np_lobby_name, "Friday night");
    // An empty lobby name counts as a default one and is filled in again.
    m->np_lobby_name[0] = '\0';
    netplay_apply_player_name(m.get(), std::string(80, 'n').c_str());
    EXPECT_EQ(std::strlen(m->settings.player_name), 63u);
    // The player name is cut to 63 characters first and the ending is added after that, so the
    // lobby name has 71 characters and is not cut itself.
    EXPECT_EQ(std::string(m->np_lobby_name), std::string(63, 'n').append("'s Lobby"));
}

// With rollback the delay rises in steps from 3 below 50 ms to 9 from 260 ms on, and a relay lifts
// it to at least 6: 100 ms gives 5, or 6 through a relay. Without rollback it runs from 4 at 0 ms
// to a limit of 20. Prediction is the delay plus 4, kept between 6 and 16, so a delay of 1 gives 6
// and one of 20 gives 16.
TEST(NetplayDelay, DelayAndPredictionTable) {
    const struct {
        int latency;
        bool rollback, relay;
        int delay, prediction;
    } rows[] = {
        {100, true, false, 5, 9},    {100, true, true, 6, 10},  {100, false, false, 7, -1},
        {-20, true, false, 3, 7},    {49, true, false, 3, 7},   {50, true, false, 4, 8},
        {79, true, false, 4, 8},     {159, true, false, 6, 10}, {199, true, false, 7, 11},
        {259, true, false, 8, 12},   {260, true, false, 9, 13}, {5000, true, false, 9, 13},
        {0, true, true, 6, 10},      {200, true, true, 8, 12},  {0, false, false, 4, -1},
        {-40, false, false, 4, -1},  {1, false, false, 4, -1},  {34, false, false, 5, -1},
        {900, false, false, 20, -1},
    };
    for (const auto& r : rows) {
        const int d = netplay_auto_delay(r.latency, r.rollback, r.relay);
        EXPECT_EQ(d, r.delay) << r.latency << (r.rollback ? " rollback" : "")
                              << (r.relay ? " relay" : "");
        // -1 marks the rows without rollback, where no prediction is used.
        if (r.prediction > 0) {
            EXPECT_EQ(netplay_auto_prediction(d), r.prediction);
        }
    }
    EXPECT_EQ(netplay_auto_prediction(1), 6);
    EXPECT_EQ(netplay_auto_prediction(20), 16);
}

TEST_F(NetplayFixture, PlaySendsTheDelayFromTheSlowestPeer) {
    desc.players = 4;
    init();
    // The local player is marked by the fourth argument. Of the others the slowest has 100 ms,
    // which gives a delay of 5 and a prediction of 5 + 4 = 9.
    net.members = {member(0, "Rin", 999, 1, 1), member(1, "Kai", 100), member(2, "Sol", 40)};
    net.ready = 0;
    netplay_room_play(m.get());
    EXPECT_EQ(net.sent_rollback, 1);
    EXPECT_EQ(net.sent_delay, 5);   // the local player's 999 ms is left out
    EXPECT_EQ(net.sent_prediction, 9);
    EXPECT_EQ(net.calls, (std::vector<std::string>{"set_ready"}));
    EXPECT_STREQ(m->np_error, "Starting match…");
    net.relay = 1;
    netplay_room_play(m.get());
    // The same 100 ms through a relay: the delay is raised to 6 and the prediction follows it to
    // 10.
    EXPECT_EQ(net.sent_delay, 6);
    EXPECT_EQ(net.sent_prediction, 10);
    // Rollback off: the delay only.
    net.sent_prediction = -1;
    m->np_rollback = 0;
    net.relay = 0;
    netplay_room_play(m.get());
    // Without rollback 100 ms needs a delay of 7, as in the table above.
    EXPECT_EQ(net.sent_delay, 7);
    EXPECT_EQ(net.sent_prediction, -1);
    // Set by hand: nothing sent.
    m->np_rollback = 1;
    m->np_manual_delay = 1;
    m->np_manual_prediction = 1;
    // Both records are reset because the earlier calls left their values in them. The marks for
    // manual settings must keep the automatic values from replacing the player's.
    net.sent_delay = net.sent_prediction = -1;
    netplay_room_play(m.get());
    EXPECT_EQ(net.sent_delay, -1);
    EXPECT_EQ(net.sent_prediction, -1);
    // A result other than 0 means that the host refused to start, and the line changes from
    // "Starting match…" to the failure text.
    net.start_result = 1;
    netplay_room_play(m.get());
    EXPECT_STREQ(m->np_error,
                 "Could not start lobby (need at least two players, or server rejected start).");
}

TEST_F(NetplayFixture, AReadyMatchEndsTheLauncherWithTheRecord) {
    init();
    net.ready = 1;
    net.match.active = 1;
    net.match.local_seat = 1;
    // A byte far into the host's data, which shows that the record is copied as a whole and not
    // just its leading members.
    net.match.host_data[163] = 0x5A;
    netplay_room_play(m.get());
    EXPECT_EQ(m->result, loop_play);
    EXPECT_EQ(m->settings.netplay_match.local_seat, 1);
    EXPECT_EQ(m->settings.netplay_match.host_data[163], 0x5A);
    // The host is told where the launcher keeps its copy: the address inside the model's settings,
    // not that of a temporary.
    EXPECT_EQ(net.stored_copy, &m->settings.netplay_match);
    ASSERT_NE(net.stored_from, nullptr);
    // An inactive match is not taken.
    m->result = loop_running;
    net.match.active = 0;
    // get_match still succeeds here, so the cleared active member is what stops the launcher from
    // leaving.
    netplay_start_match(m.get());
    EXPECT_EQ(m->result, loop_running);
}

TEST_F(NetplayFixture, ModsThatFailTheNetplayCheckKeepTheLauncherOpen) {
    static ModProvider provider{};
    // The object is static, so it is set anew here in case the test runs more than once in the
    // same process.
    provider = ModProvider{};
    provider.netplay_check = [](void*, const char*) { return 0; };
    provider.last_error = [](void*) { return "Mods differ from the host"; };
    desc.mod_provider = &provider;
    init();
    net.match.active = 1;
    netplay_start_match(m.get());
    EXPECT_EQ(m->result, loop_running);
    EXPECT_STREQ(m->mods_status, "Mods differ from the host");
    // The host's match was active, so the check has to come before the record is kept. The
    // provider's reason goes to the status of the Mods page.
    EXPECT_EQ(m->settings.netplay_match.active, 0);
}

// ---- Joining and hosting ------------------------------------------------------------------

TEST_F(NetplayFixture, JoiningTheSelectedLobby) {
    use_disc_profile();
    desc.players = 3;
    init();
    // init leaves the selection at -1, which gets a message of its own, unlike an index past the
    // end of the list.
    netplay_join_selected(m.get());
    EXPECT_STREQ(m->np_error, "Select a lobby from the server list.");
    // One lobby for each path: a LAN lobby whose id carries its address, an ordinary server lobby,
    // and a locked one.
    net.lobbies = {lobby("lan:192.168.1.4:7790", 0), lobby("abc123", 6), lobby("pw", 4, 1)};
    m->np_selected = 0;
    netplay_join_selected(m.get());
    // The host receives the id unchanged; the "lan:" prefix is dropped only for the endpoint that
    // is shown.
    EXPECT_EQ(net.joined_id, "lan:192.168.1.4:7790");
    EXPECT_EQ(net.joined_password, "");
    EXPECT_EQ(net_port_parse(net.joined_bind.c_str()) >= 7778, true);
    EXPECT_EQ(m->np_lobby_direct, 1);
    EXPECT_STREQ(m->np_endpoint, "192.168.1.4:7790");
    EXPECT_EQ(m->np_room_slots, 3);   // capacity 0: the game's player count
    m->np_selected = 1;
    netplay_join_selected(m.get());
    EXPECT_EQ(m->np_lobby_direct, 0);
    EXPECT_STREQ(m->np_endpoint, "");
    // The lobby states its capacity, so its 6 counts even though the game here has 3 players.
    EXPECT_EQ(m->np_room_slots, 6);
    m->np_selected = 2;
    std::snprintf(m->np_join_password, sizeof m->np_join_password, "old");
    // Emptied so that the check below can prove the locked lobby was not joined. The launcher asks
    // for the password first and clears the old one.
    net.joined_id.clear();
    netplay_join_selected(m.get());
    EXPECT_EQ(m->np_want_password, 1);
    EXPECT_STREQ(m->np_join_password, "");
    EXPECT_EQ(net.joined_id, "");
    m->np_selected = 1;
    // -3 has a text of its own, while a code without one, like -9 below, gives the general
    // message.
    net.join_result = -3;
    netplay_join_selected(m.get());
    EXPECT_STREQ(m->np_error, "No LAN/Direct IP lobby at that address. If the host is online, "
                              "join from the server list.");
    net.join_result = -9;
    netplay_join_selected(m.get());
    EXPECT_STREQ(m->np_error, "Could not join lobby.");
    m->np_selected = 7;
    netplay_join_selected(m.get());
    EXPECT_STREQ(m->np_error, "Selected lobby is no longer available.");
}

TEST_F(NetplayFixture, HostingOnlineMovesOffABusyPort) {
    use_disc_profile();
    desc.players = 4;
    init();
    // The next port is known to be free as well, so the move to port + 1 can be expected exactly.
    const int port = free_port_from(48100 + (getpid() % 400) * 2);
    ASSERT_GT(port, 0);
    const int held = platform_udp_bind(port);
    ASSERT_GE(held, 0);
    std::snprintf(m->np_advertised, sizeof m->np_advertised, "192.168.1.4");
    std::snprintf(m->np_port, sizeof m->np_port, "%d", port);
    // More than the game's 4 players, so the seats sent to the host and the room's slots both have
    // to come down to 4.
    m->np_host_max_players = 9;
    char error[160];
    netplay_create_lobby(m.get(), error, sizeof error);
    EXPECT_STREQ(error, "");
    const std::string moved = "192.168.1.4:" + std::to_string(port + 1);
    EXPECT_EQ(net.created_address, moved);
    EXPECT_EQ(net.created_name, "Rin's Lobby");
    EXPECT_EQ(net.created_seats, 4);   // limited to the game's players
    EXPECT_EQ(net.created_lan_only, 0);
    // The port field takes the new number too, so the address shown and the one the lobby uses
    // agree.
    EXPECT_EQ(std::to_string(port + 1), m->np_port);
    EXPECT_EQ(moved, m->np_endpoint);
    EXPECT_STREQ(m->np_preferred, "192.168.1.4");
    EXPECT_EQ(m->np_room_slots, 4);
    EXPECT_EQ(m->np_lobby_direct, 1);   // not connected to the server
    EXPECT_TRUE(fs::exists(dir / "saves" / "netplay" / "network settings"));
    // LAN only: a busy port is refused.
    m->np_lan_only = 1;
    // The online lobby changed the field to the next port, so the busy one is entered again.
    std::snprintf(m->np_port, sizeof m->np_port, "%d", port);
    net.created_address.clear();
    netplay_create_lobby(m.get(), error, sizeof error);
    EXPECT_EQ(std::string(error), "Port " + std::to_string(port) +
                                      " is already in use. Choose a different port for this "
                                      "LAN lobby.");
    EXPECT_EQ(net.created_address, "");
    // Released so that the launcher's own probe passes and the refusals below come from the host.
    platform_udp_close(held);
    // The host's own refusals.
    net.create_result = -4;
    netplay_create_lobby(m.get(), error, sizeof error);
    EXPECT_EQ(std::string(error), "Port " + std::to_string(port) +
                                      " is already in use. Choose a different port for this "
                                      "LAN lobby.");
    net.create_result = 5;
    // Asks for the Host Lobby popup. A failure has to leave this set so that the player can
    // correct the entries; the success further down clears it.
    m->np_want_host = 1;
    netplay_create_lobby(m.get(), error, sizeof error);
    EXPECT_STREQ(error, "Could not create lobby.");
    EXPECT_EQ(m->np_want_host, 1);
    net.create_result = 0;
    net.connected = 1;
    m->np_lan_only = 0;
    netplay_create_lobby(m.get(), error, sizeof error);
    EXPECT_EQ(m->np_lobby_direct, 0);   // an online lobby on a live connection
    EXPECT_EQ(m->np_want_host, 0);
}

// Adds the conditions one by one: a disc, a full verdict with its tracks in order, and a digest. A
// cartridge profile needs none of them.
TEST_F(NetplayFixture, MediaReadyNeedsAVerifiedDiscOnDiscProfiles) {
    init();
    EXPECT_TRUE(netplay_media_ready(m.get()));   // a cartridge profile
    use_disc_profile();
    init();
    EXPECT_FALSE(netplay_media_ready(m.get()));   // no disc chosen
    m->has_rom = 1;
    m->disc_identity.verdict = disc_verdict_verified;
    m->disc_identity.tracks_ok = 1;
    EXPECT_FALSE(netplay_media_ready(m.get()));   // no digest
    std::snprintf(m->disc_identity.digest, sizeof m->disc_identity.digest, "ab12");
    EXPECT_TRUE(netplay_media_ready(m.get()));
    // The digest and tracks are still in order, so the verdict alone makes the difference: one
    // with warnings does not suffice for netplay.
    m->disc_identity.verdict = disc_verdict_verified_with_warnings;
    EXPECT_FALSE(netplay_media_ready(m.get()));
    std::snprintf(m->disc_identity.note, sizeof m->disc_identity.note, "Track 2 is missing");
    // Hosting is stopped before the popup is asked for, and the disc's own note serves as the
    // reason shown.
    netplay_open_host_lobby(m.get());
    EXPECT_STREQ(m->np_error, "Track 2 is missing");
    EXPECT_EQ(m->np_want_host, 0);
}

}   // namespace
