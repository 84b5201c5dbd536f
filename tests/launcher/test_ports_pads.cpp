// The other families' port logic: the family test, the Corvane's dormancy (no file, no model
// change), the disc family's pad names, automatic assignment with fake controllers, the pad
// database and key file writes, multitap seats and Map All, the 64-bit family's input.cfg and
// the 8-bit family's camera keys and light-gun options, each in a temporary folder.
#include "cartridge_binds.h"
#include "launcher_bindings.h"
#include "launcher_internal.h"
#include "launcher_model.h"
#include "launcher_mods.h"
#include "launcher_pages.h"
#include "orx_keybinds.h"
#include "orx_padmap.h"
#include "ports_pads.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using files_test::read_file;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

const SystemProfile* profile_with_id(const char* id) {
    for (const SystemProfile& p : system_profiles)
        if (p.id && std::strcmp(p.id, id) == 0) return &p;
    return nullptr;
}

LauncherPad pad(int id, const char* name, const char* guid) {
    LauncherPad p{};
    p.instance_id = id;
    std::snprintf(p.name, sizeof p.name, "%s", name);
    std::snprintf(p.guid, sizeof p.guid, "%s", guid);
    return p;
}

const char* const guid_a = "03000000de280000ff11000001000000";   // 32 characters
const char* const guid_b = "030000005e0400008e02000010010000";

// A model of the given family in a fresh folder that holds the family's binding file, and
// the stores reloaded from it. The working directory is the folder, so a default name
// written by mistake shows up in it too.
struct Ports : ::testing::Test {
    files_test::TempDir tmp;
    fs::path dir = tmp.folder(), saved_cwd;
    std::string bindings, input_ini;
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

    void SetUp() override {
        saved_cwd = fs::current_path();
        fs::current_path(dir);
        *m = LauncherModel{};
        m->players = 2;
    }
    void TearDown() override {
        launcher_bindings_path = nullptr;
        fs::current_path(saved_cwd);
    }
    void family(const char* id, const char* file) {
        m->profile = profile_with_id(id);
        ASSERT_NE(m->profile, nullptr);
        bindings = (dir / file).string();
        input_ini = (dir / "input.ini").string();
        launcher_bindings_path = bindings.c_str();
        if (std::strcmp(id, "orx") == 0) {
            orx_keybinds_load(bindings.c_str());
            orx_padmap_reload(input_ini.c_str());
        } else if (std::strcmp(id, "q64") == 0) {
            q64_inputcfg_load(bindings.c_str());
        } else if (std::strcmp(id, "kvs") == 0) {
            kvs_keybinds_load(bindings.c_str());
        }
    }
    void gamepad_ports() {
        m->settings.input_source[0] = source_kind_device;
        m->settings.input_source[1] = source_kind_device;
    }
    std::string name(int port) const { return m->device_names[port]; }
    std::string guid(int port) const { return m->settings.pad_guid[port]; }
};

// ---- Family test and dormancy -------------------------------------------------------------

TEST_F(Ports, OnlyTheExactFamilyIdMatches) {
    SystemProfile p = *profile_with_id("orx");
    m->profile = &p;
    const struct {
        const char* id;
        bool orx;
    } rows[] = {{"orx", true}, {"orx2", false}, {"or", false}, {"ORX", false}, {"", false}};
    for (const auto& row : rows) {
        p.id = row.id;
        m->players = 5;
        EXPECT_EQ(ports_family_is(m.get(), "orx"), row.orx) << '"' << row.id << '"';
        EXPECT_EQ(orx_ports_available(m.get()), row.orx) << '"' << row.id << '"';
        EXPECT_EQ(model_player_slots(m.get()), row.orx ? 2 : 5) << '"' << row.id << '"';
    }
    m->profile = nullptr;
    EXPECT_FALSE(ports_family_is(m.get(), "orx"));
}

TEST_F(Ports, TheCorvaneProfileWritesNothingAndChangesNothing) {
    m->profile = profile_with_id("corvane");
    ASSERT_NE(m->profile, nullptr);
    m->players = 2;
    m->selected_player = 1;
    gamepad_ports();
    std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "%s", guid_a);
    std::snprintf(m->device_names[0], sizeof m->device_names[0], "Gamepad");
    const LauncherPad pads[2] = {pad(7, "Pad One", guid_a), pad(8, "Pad Two", guid_b)};
    const auto before = std::make_unique<LauncherModel>(*m);

    orx_ports_autoassign(m.get(), pads, 2);
    orx_ports_match_devices(m.get(), pads, 2);
    orx_ports_refresh(m.get());
    orx_port_refresh(m.get(), 0);
    orx_pad_rename(m.get(), 1, "Mine");
    orx_port_store_pad(m.get(), 1);
    orx_pad_delete(m.get(), 1);
    orx_binding_set_key_slot(m.get(), 1, 0, 1, 20);
    orx_toggle_multitap(m.get());
    orx_toggle_analog(m.get());
    model_capture_analog_sequence_begin(m.get());
    model_capture_analog_sequence_step(m.get());
    q64_binding_set(m.get(), 1, 0, 0, inputcfg_button, 3);
    kvs_camera_key_set(m.get(), 0, 20);
    kvs_camera_keys_reset(m.get());
    kvs_camera_key_names_refresh(m.get());
    m->light_gun_offered = 1;
    before->light_gun_offered = 1;
    kvs_toggle_mouse(m.get());
    kvs_toggle_crosshair(m.get());

    EXPECT_FALSE(q64_port_is_pad(m.get(), 1));
    EXPECT_FALSE(orx_multitap_analog_available(m.get()));
    EXPECT_EQ(model_player_slots(m.get()), 2);
    EXPECT_EQ(std::memcmp(m.get(), before.get(), sizeof *m), 0) << "the model changed";
    EXPECT_TRUE(fs::is_empty(dir)) << "a file was written";
}

// ---- Disc family: names ---------------------------------------------------------------------

TEST_F(Ports, DisplayNameRule) {
    const struct {
        const char* name;
        const char* guid;
        const char* shown;
    } rows[] = {
        {"", "ABCDEFG", "Controller ABCDEFG"},   // 7 characters: the whole GUID
        {"Gamepad", guid_a,
         "Controller \xE2\x80\xA6"
         "01000000"},   // the last 8
        {"", "ABCDEFGH",
         "Controller \xE2\x80\xA6"
         "ABCDEFGH"},
        {"", "", "Controller"},
        {"Gamepad Pro", guid_a, "Gamepad Pro"},   // begins with the word, counts
        {"gamepad", guid_a, "gamepad"},
    };
    for (const auto& row : rows) {
        char out[64];
        orx_pad_display_name(row.name, row.guid, out, sizeof out);
        EXPECT_STREQ(out, row.shown) << row.name << " / " << row.guid;
    }
    // In place, out of the name it replaces.
    char in_place[64] = "Gamepad";
    orx_pad_display_name(in_place, "XYZ", in_place, sizeof in_place);
    EXPECT_STREQ(in_place, "Controller XYZ");
}

// ---- Disc family: automatic assignment --------------------------------------------------------

TEST_F(Ports, AutoassignGivesEachGamepadPortAFreeControllerThenFollowsIt) {
    family("orx", "keybinds.ini");
    gamepad_ports();
    const LauncherPad two[2] = {pad(11, "Stick One", guid_a), pad(12, "Stick Two", guid_b)};
    orx_ports_autoassign(m.get(), two, 2);
    EXPECT_EQ(guid(0), guid_a);
    EXPECT_EQ(guid(1), guid_b);
    EXPECT_EQ(m->player_device_ids[0], 11);
    EXPECT_EQ(m->player_device_ids[1], 12);
    EXPECT_EQ(name(1), "Stick Two");

    // Unplugged: the instance id goes, the name stays.
    orx_ports_autoassign(m.get(), two, 1);
    EXPECT_EQ(m->player_device_ids[1], 0);
    EXPECT_EQ(name(1), "Stick Two");

    // Plugged back in under a new id and a name that is only "Gamepad": the id follows, the
    // name stays; a longer name replaces it and the database remembers it.
    LauncherPad back[2] = {two[0], pad(30, "Gamepad", guid_b)};
    orx_ports_autoassign(m.get(), back, 2);
    EXPECT_EQ(m->player_device_ids[1], 30);
    EXPECT_EQ(name(1), "Stick Two");
    back[1] = pad(30, "Gamepad Elite", guid_b);
    orx_ports_autoassign(m.get(), back, 2);
    EXPECT_EQ(name(1), "Gamepad Elite");
    EXPECT_TRUE(contains(read_file(input_ini), std::string(guid_b) + " = Gamepad Elite\n"));
}

// A controller that calls itself only "Gamepad" has one name from the first start on, the
// one the next start (from the settings block and the files this one left) gives it too.
TEST_F(Ports, AControllerNamedOnlyGamepadKeepsOneNameAcrossStarts) {
    family("orx", "keybinds.ini");
    gamepad_ports();
    const char* const guid_c = "03000000c82d00000160000011017601";
    const LauncherPad only[1] = {pad(21, "Gamepad", guid_c)};
    orx_ports_autoassign(m.get(), only, 1);
    const std::string expected = "Controller \xE2\x80\xA6"
                                 "11017601";
    EXPECT_EQ(name(0), expected);
    EXPECT_STREQ(model_device_label(m.get(), 0), expected.c_str());
    orx_ports_match_devices(m.get(), only, 1);   // PLAY stores the pads

    const LauncherSettings kept = m->settings;
    *m = LauncherModel{};
    m->players = 2;
    m->settings = kept;
    family("orx", "keybinds.ini");
    orx_ports_refresh(m.get());
    orx_ports_autoassign(m.get(), only, 1);
    EXPECT_STREQ(model_device_label(m.get(), 0), expected.c_str()) << "at the next start";
}

TEST_F(Ports, AutoassignWhenEveryControllerIsTakenUsesTheFirstAgain) {
    family("orx", "keybinds.ini");
    gamepad_ports();
    const LauncherPad one[1] = {pad(5, "Only Pad", guid_a)};
    orx_ports_autoassign(m.get(), one, 1);
    EXPECT_EQ(guid(0), guid_a);
    EXPECT_EQ(guid(1), guid_a);
    EXPECT_EQ(m->player_device_ids[1], 5);
}

TEST_F(Ports, AutoassignWithoutControllersTakesAFreeRememberedPad) {
    family("orx", "keybinds.ini");
    ASSERT_TRUE(orx_padmap_set_pad(input_ini.c_str(), "ABCDEFG", "", 0, 10));
    ASSERT_TRUE(orx_padmap_set_pad(input_ini.c_str(), guid_b, "Blue Pad", 0, 10));
    ASSERT_TRUE(
        orx_padmap_bind(input_ini.c_str(), guid_b, 6, settings_pad_button, 1, 0));   // Cross on "b"
    gamepad_ports();
    orx_ports_autoassign(m.get(), nullptr, 0);
    EXPECT_STREQ(m->pad_names[1][6], "b") << "the taken pad's own mapping is shown";
    EXPECT_STREQ(m->pad_names[0][6], "a");
    EXPECT_EQ(guid(0), "ABCDEFG");
    EXPECT_EQ(name(0), "Controller ABCDEFG");
    EXPECT_EQ(m->player_device_ids[0], 0);
    EXPECT_EQ(guid(1), guid_b);
    EXPECT_EQ(name(1), "Blue Pad");
    // With one remembered pad left, the second port finds none and waits without a pad.
    ASSERT_TRUE(orx_padmap_forget(input_ini.c_str(), "ABCDEFG"));
    model_assign_device(m.get(), 0, source_kind_device, 0, "", "");
    model_assign_device(m.get(), 1, source_kind_device, 0, "", "");
    orx_ports_autoassign(m.get(), nullptr, 0);
    EXPECT_EQ(guid(0), guid_b);
    EXPECT_EQ(guid(1), "");
}

// A pad that autoassign gives a port brings its stored dead zone (10 for a pad the database
// does not hold), so the store on PLAY keeps it instead of writing the port's old value.
TEST_F(Ports, AutoassignTakesTheStoredDeadzoneThatPlayThenKeeps) {
    family("orx", "keybinds.ini");
    ASSERT_TRUE(orx_padmap_set_pad(input_ini.c_str(), guid_a, "Pad A", 0, 20));
    ASSERT_TRUE(orx_padmap_set_pad(input_ini.c_str(), guid_b, "Pad B", 0, 40));
    const char* const guid_new = "03000000c82d00000160000011010000";
    struct Case {
        const char* what;
        int controllers;   // connected controllers, from `pads`
        int want[2];       // the ports' dead zones after autoassign
    };
    const LauncherPad pads[2] = {pad(1, "Pad A", guid_a), pad(2, "New Pad", guid_new)};
    const Case cases[] = {
        {"connected", 2, {20, 10}},
        {"remembered", 0, {20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int port = 0; port < 2; ++port)
            model_assign_device(m.get(), port, source_kind_device, 0, "", "");
        m->settings.deadzone[0] = m->settings.deadzone[1] = 35;
        orx_ports_autoassign(m.get(), pads, c.controllers);
        EXPECT_EQ(m->settings.deadzone[0], c.want[0]);
        EXPECT_EQ(m->settings.deadzone[1], c.want[1]);
        orx_ports_match_devices(m.get(), pads, c.controllers);
        EXPECT_EQ(orx_padmap_deadzone(input_ini.c_str(), guid_a), 20);
        EXPECT_EQ(orx_padmap_deadzone(input_ini.c_str(), guid_b), 40);
    }
    // A port that already has its pad keeps the dead zone the user set for it.
    m->settings.deadzone[0] = 55;
    orx_ports_autoassign(m.get(), pads, 2);
    EXPECT_EQ(m->settings.deadzone[0], 55);
}

TEST_F(Ports, AUserGivenNameWinsOverTheControllersOwn) {
    family("orx", "keybinds.ini");
    gamepad_ports();
    const LauncherPad pads[1] = {pad(3, "Factory Name", guid_a)};
    orx_ports_autoassign(m.get(), pads, 1);
    orx_pad_rename(m.get(), 1, "Living Room");
    EXPECT_EQ(name(0), "Living Room");
    EXPECT_EQ(orx_pad_has_custom_name(guid_a), 1);
    EXPECT_EQ(orx_pad_has_custom_name(""), 0);
    std::snprintf(m->device_names[0], sizeof m->device_names[0], "Factory Name");
    orx_ports_autoassign(m.get(), pads, 1);
    EXPECT_EQ(name(0), "Living Room");
    const std::string text = read_file(input_ini);
    EXPECT_TRUE(contains(text, std::string(guid_a) + " = Living Room\n"));
    EXPECT_TRUE(contains(text, "name_custom = 1\n"));
    // An empty name renames nothing.
    orx_pad_rename(m.get(), 1, "");
    EXPECT_EQ(name(0), "Living Room");
}

// The device combo of the disc family: the remembered pads first (a user's name kept, a
// connected controller's own name otherwise, unless it is just "Gamepad"), then the
// player's own pad, then the connected controllers not listed yet; "(disconnected)" marks
// what is not connected.
TEST_F(Ports, TheDeviceComboListsRememberedPadsAndThePlayersOwn) {
    family("orx", "keybinds.ini");
    const char* const guid_c = "03000000c82d00000160000011010000";
    ASSERT_TRUE(orx_padmap_set_pad(input_ini.c_str(), guid_a, "Living Room", 1, 10));
    ASSERT_TRUE(orx_padmap_set_pad(input_ini.c_str(), guid_b, "Blue Pad", 0, 10));
    ASSERT_TRUE(orx_padmap_set_pad(input_ini.c_str(), "ABCDEFG", "", 0, 10));
    ASSERT_TRUE(orx_padmap_set_pad(input_ini.c_str(), guid_c, "Old Name", 0, 10));
    model_assign_device(m.get(), 0, source_kind_device, 0, "Own Pad", "OWNPAD1");
    const LauncherPad pads[4] = {pad(5, "Factory Name", guid_a), pad(6, "Gamepad", guid_b),
                                 pad(7, "Arcade Stick", guid_c), pad(8, "Gamepad", "0300ffff")};
    SourceEntry e[3 + device_list_max];
    const int n = input_source_entries(m.get(), 0, pads, 4, e);
    const struct {
        const char* label;
        int instance_id;
        bool selected;
    } want[] = {
        {"None", 0, false},
        {"Keyboard", 0, false},
        {"Living Room", 5, false},
        {"Blue Pad", 6, false},
        {"Controller ABCDEFG (disconnected)", 0, false},
        {"Arcade Stick", 7, false},
        {"Own Pad (disconnected)", 0, true},
        {"Controller", 8, false},
    };
    ASSERT_EQ(n, 8);
    for (int i = 0; i < n; ++i) {
        EXPECT_STREQ(e[i].label, want[i].label) << i;
        EXPECT_EQ(e[i].device.instance_id, want[i].instance_id) << want[i].label;
        EXPECT_EQ(e[i].selected, want[i].selected) << want[i].label;
    }
    // The second player's list has the remembered and connected pads but not the first
    // player's own one.
    const int second = input_source_entries(m.get(), 1, pads, 4, e);
    EXPECT_EQ(second, 7);
    for (int i = 0; i < second; ++i) EXPECT_STRNE(e[i].label, "Own Pad (disconnected)");
    // Another family lists the connected controllers only.
    family("q64", "input.cfg");
    EXPECT_EQ(input_source_entries(m.get(), 0, pads, 4, e), 2 + 4);
}

TEST_F(Ports, MatchDevicesStoresEveryGamepadPort) {
    family("orx", "keybinds.ini");
    gamepad_ports();
    m->settings.deadzone[0] = 150;
    m->settings.deadzone[1] = 25;
    std::snprintf(m->settings.pad_guid[1], sizeof m->settings.pad_guid[1], "%s", guid_a);
    const LauncherPad pads[2] = {pad(1, "Pad A", guid_a), pad(2, "", guid_b)};
    orx_ports_match_devices(m.get(), pads, 2);
    // Port 0 comes first: the first controller no earlier port uses is A.
    EXPECT_EQ(guid(0), guid_a);
    EXPECT_EQ(guid(1), guid_a);
    EXPECT_EQ(m->player_device_ids[1], 1);
    EXPECT_EQ(name(1), "Pad A");
    EXPECT_EQ(orx_padmap_deadzone(input_ini.c_str(), guid_a), 25);   // port 1 wrote last
    const std::string text = read_file(input_ini);
    EXPECT_TRUE(contains(text, std::string("[mapping.") + guid_a + "]\ndeadzone  = 25\n"));
}

TEST_F(Ports, StorePadLimitsTheDeadzoneAndNamesByTheRule) {
    family("orx", "keybinds.ini");
    gamepad_ports();
    std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "%s", guid_a);
    std::snprintf(m->device_names[0], sizeof m->device_names[0], "Gamepad");
    m->settings.deadzone[0] = 250;
    orx_port_store_pad(m.get(), 1);
    EXPECT_EQ(name(0), "Controller \xE2\x80\xA6"
                       "01000000");
    EXPECT_EQ(orx_padmap_deadzone(input_ini.c_str(), guid_a), 100);
    // The port refresh reads the stored deadzone back (10 for a pad not in the database).
    m->settings.deadzone[0] = 0;
    orx_port_refresh(m.get(), 0);
    EXPECT_EQ(m->settings.deadzone[0], 100);
    std::snprintf(m->settings.pad_guid[1], sizeof m->settings.pad_guid[1], "%s", guid_b);
    orx_port_refresh(m.get(), 1);
    EXPECT_EQ(m->settings.deadzone[1], 10);
    char g[40], n[64];
    ASSERT_EQ(orx_pad_count(), 1);
    ASSERT_EQ(orx_pad_label(0, g, n), 1);
    EXPECT_STREQ(g, guid_a);
    EXPECT_EQ(orx_pad_label(1, g, n), 0);
}

TEST_F(Ports, DeletingAPadMovesEveryPortThatUsesItToTheKeyboard) {
    family("orx", "keybinds.ini");
    gamepad_ports();
    const LauncherPad pads[1] = {pad(4, "Shared", guid_a)};
    orx_ports_autoassign(m.get(), pads, 1);   // both ports on the one controller
    ASSERT_EQ(guid(1), guid_a);
    orx_pad_delete(m.get(), 1);
    for (int port = 0; port < 2; ++port) {
        EXPECT_EQ(m->settings.input_source[port], source_kind_keyboard) << port;
        EXPECT_EQ(guid(port), "") << port;
        EXPECT_EQ(name(port), "") << port;
    }
    EXPECT_FALSE(contains(read_file(input_ini), guid_a));
}

TEST_F(Ports, AFailedPadDatabaseWriteIsReportedAndLeavesTheModel) {
    family("orx", (fs::path("missing") / "keybinds.ini").string().c_str());
    gamepad_ports();
    std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "%s", guid_a);
    std::snprintf(m->device_names[0], sizeof m->device_names[0], "Before");
    orx_pad_rename(m.get(), 1, "After");
    EXPECT_EQ(name(0), "Before");
    EXPECT_TRUE(contains(m->binding_status, "input.ini")) << m->binding_status;
}

// ---- Disc family: keys, seats and Map All -----------------------------------------------------

TEST_F(Ports, KeySlotsGoToTheKeyFileWithTheirLabels) {
    family("orx", "keybinds.ini");
    orx_binding_set_key_slot(m.get(), 1, 6, 1, 20);   // Cross, second key Q
    orx_binding_set_key_slot(m.get(), 2, 6, 0, 513);
    EXPECT_STREQ(m->alt_key_names[0][6], "Q");
    EXPECT_STREQ(m->key_names[1][6], "Mouse1");
    EXPECT_EQ(orx_keybinds_get(bindings.c_str(), 0, 6, 1), 20);
    const std::string text = read_file(bindings);
    EXPECT_TRUE(contains(text, ", Q\n")) << text;
    // The key file has five players: a sixth is reported, and nothing changes.
    orx_binding_set_key_slot(m.get(), 6, 6, 0, 20);
    EXPECT_STRNE(m->binding_status, "");
    EXPECT_STREQ(m->key_names[5][6], "");
    EXPECT_EQ(read_file(bindings), text);
}

TEST_F(Ports, MultitapSeatsAndTheAnalogOption) {
    family("orx", "keybinds.ini");
    m->players = 2;
    orx_toggle_multitap(m.get());
    EXPECT_FALSE(orx_ports_available(m.get()));
    EXPECT_EQ(m->settings.multitap, 0);
    m->players = 5;
    EXPECT_EQ(model_player_slots(m.get()), 2);
    orx_toggle_multitap(m.get());
    EXPECT_TRUE(orx_multitap_on(m.get()));
    EXPECT_EQ(model_player_slots(m.get()), 5);
    m->selected_player = 4;   // player 5
    orx_toggle_multitap(m.get());
    EXPECT_FALSE(orx_multitap_on(m.get()));
    EXPECT_EQ(m->selected_player, 1);   // player 2
    // Analog seats: offered unless the descriptor's pads are fixed to type 2.
    m->default_pad_type = 2;
    EXPECT_FALSE(orx_multitap_analog_available(m.get()));
    orx_toggle_analog(m.get());
    EXPECT_EQ(m->settings.multitap_analog, 0);
    m->pad_types_from_profile = 1;
    orx_toggle_analog(m.get());
    EXPECT_TRUE(orx_multitap_analog_on(m.get()));
}

TEST_F(Ports, MapAllCapturesTheTwentyFourActionsInOrder) {
    family("orx", "keybinds.ini");
    // A keyboard player: nothing starts.
    m->settings.input_source[0] = source_kind_keyboard;
    model_capture_analog_sequence_begin(m.get());
    EXPECT_EQ(m->capture_active, 0);
    EXPECT_EQ(m->capture_sequence, 0);

    gamepad_ports();
    std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "%s", guid_a);
    m->camera_capture_active = 1;
    model_capture_analog_sequence_begin(m.get());
    ASSERT_EQ(m->capture_sequence, 1);
    EXPECT_EQ(m->capture_active, 1);
    EXPECT_EQ(m->capture_pad, 1);
    EXPECT_EQ(m->capture_action, 0);
    EXPECT_EQ(m->capture_wait_release, 0);
    const int expected[23] = {1,  2,  3,  16, 17, 18, 19, 6,  5,  7,  4, 20,
                              21, 22, 23, 8,  9,  10, 11, 14, 15, 12, 13};
    for (int k = 0; k < 23; ++k) {
        model_capture_analog_sequence_step(m.get());
        ASSERT_EQ(m->capture_active, 1) << k;
        EXPECT_EQ(m->capture_action, expected[k]) << k;
        EXPECT_EQ(m->capture_wait_release, 1) << k;
        EXPECT_EQ(m->camera_capture_active, 0);
    }
    model_capture_analog_sequence_step(m.get());   // the 24th capture is stored
    EXPECT_EQ(m->capture_sequence, 0);
    EXPECT_EQ(m->capture_active, 0);
    EXPECT_EQ(m->capture_pad, 0);
    EXPECT_EQ(m->capture_sequence_step, 0);
}

TEST_F(Ports, MapAllPassesOverActionsThePadLacks) {
    family("orx", "keybinds.ini");
    SystemProfile digital = *m->profile;
    digital.button_count = 16;   // no stick directions
    m->profile = &digital;
    gamepad_ports();
    std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "%s", guid_a);
    model_capture_analog_sequence_begin(m.get());
    int seen[24] = {};
    int captures = 1;
    while (m->capture_sequence) {
        model_capture_analog_sequence_step(m.get());
        if (!m->capture_active) break;
        ++seen[m->capture_action];
        ++captures;
    }
    EXPECT_EQ(captures, 16);
    for (int a = 1; a < 24; ++a) EXPECT_EQ(seen[a], a < 16 ? 1 : 0) << a;
}

// ---- 64-bit family ------------------------------------------------------------------------------

TEST_F(Ports, Q64BindingsGoToTheBlockOfThePortsSource) {
    family("q64", "input.cfg");
    m->settings.input_source[0] = source_kind_device;
    m->settings.input_source[1] = source_kind_keyboard;
    EXPECT_TRUE(q64_port_is_pad(m.get(), 1));
    EXPECT_FALSE(q64_port_is_pad(m.get(), 2));
    EXPECT_FALSE(q64_port_is_pad(m.get(), 9));
    q64_binding_set(m.get(), 1, 0, 0, inputcfg_button, 3);   // pad block: button 3
    q64_binding_set(m.get(), 2, 0, 1, inputcfg_key, 20);     // keyboard block, second slot: Q
    q64_binding_set(m.get(), 2, 18, 0, inputcfg_key, 20);    // no such input
    InputCfgKind kind = inputcfg_none;
    int value = 0;
    q64_inputcfg_get(bindings.c_str(), 1, 0, 0, &kind, &value);
    EXPECT_EQ(kind, inputcfg_button);
    EXPECT_EQ(value, 3);
    q64_inputcfg_get(bindings.c_str(), 0, 0, 1, &kind, &value);
    EXPECT_EQ(kind, inputcfg_key);
    EXPECT_EQ(value, 20);
    const std::string text = read_file(bindings);
    EXPECT_TRUE(contains(text, std::string("pad.") + q64_inputs[0] + ".0=")) << text;
    EXPECT_TRUE(contains(text, std::string("kb.") + q64_inputs[0] + ".1=")) << text;
    EXPECT_STRNE(m->key_names[0][0], "");   // labels refreshed for every player
}

TEST_F(Ports, Q64PadPortCaptureBindsPadInputAndStillTakesKeys) {
    family("q64", "input.cfg");
    gamepad_ports();
    m->selected_player = 0;
    struct Row {
        Uint32 type;
        int index, value;    // button or axis, and the axis value
        InputCfgKind kind;   // expected kind; inputcfg_none: not a binding
        int bound;           // expected value
    };
    const Row rows[] = {
        {SDL_CONTROLLERBUTTONDOWN, 3, 0, inputcfg_button, 3},
        {SDL_CONTROLLERAXISMOTION, 1, 20001, inputcfg_axis_plus, 1},
        {SDL_CONTROLLERAXISMOTION, 4, -20001, inputcfg_axis_minus, 4},
        {SDL_CONTROLLERAXISMOTION, 1, 20000, inputcfg_none, 0},   // within -20000..20000
        {SDL_JOYBUTTONDOWN, 7, 0, inputcfg_joy_button, 7},        // no game controller maps it
        {SDL_JOYAXISMOTION, 2, 32767, inputcfg_joy_axis_plus, 2},
        {SDL_JOYAXISMOTION, 5, -32768, inputcfg_joy_axis_minus, 5},
        {SDL_JOYAXISMOTION, 2, -12000, inputcfg_none, 0},
        {SDL_CONTROLLERBUTTONUP, 3, 0, inputcfg_none, 0},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(q64_inputcfg_set(bindings.c_str(), 1, 2, 0, inputcfg_none, -1));
        model_capture_key_slot_begin(m.get(), 2, 0);
        ASSERT_TRUE(m->capture_active);
        SDL_Event e{};
        e.type = r.type;
        if (r.type == SDL_CONTROLLERBUTTONDOWN || r.type == SDL_CONTROLLERBUTTONUP)
            e.cbutton.button = static_cast<Uint8>(r.index);
        else if (r.type == SDL_CONTROLLERAXISMOTION)
            e.caxis.axis = static_cast<Uint8>(r.index),
            e.caxis.value = static_cast<Sint16>(r.value);
        else if (r.type == SDL_JOYBUTTONDOWN)
            e.jbutton.button = static_cast<Uint8>(r.index);
        else
            e.jaxis.axis = static_cast<Uint8>(r.index),
            e.jaxis.value = static_cast<Sint16>(r.value);
        EXPECT_TRUE(capture_handle_event(m.get(), &e));
        InputCfgKind kind = inputcfg_joy_axis_minus;
        int value = -1;
        q64_inputcfg_get(bindings.c_str(), 1, 2, 0, &kind, &value);
        EXPECT_EQ(kind, r.kind) << "event " << r.type << " index " << r.index;
        if (r.kind != inputcfg_none) {
            EXPECT_EQ(value, r.bound) << "event " << r.type;
        }
        EXPECT_EQ(m->capture_active, r.kind == inputcfg_none) << "a binding ends the capture";
    }
    // A key press on a pad port is not swallowed: it binds the key.
    model_capture_end(m.get());
    model_capture_key_slot_begin(m.get(), 2, 1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_J;
    key.key.keysym.sym = SDLK_j;
    EXPECT_TRUE(capture_handle_event(m.get(), &key));
    InputCfgKind kind = inputcfg_none;
    int value = 0;
    q64_inputcfg_get(bindings.c_str(), 1, 2, 1, &kind, &value);
    EXPECT_EQ(kind, inputcfg_key);
    EXPECT_EQ(value, SDL_SCANCODE_J);
    EXPECT_FALSE(m->capture_active);
}

// ---- 8-bit family ------------------------------------------------------------------------------

TEST_F(Ports, KvsCameraKeysAndLightGunOptions) {
    family("kvs", "keybinds.ini");
    kvs_camera_key_set(m.get(), 2, 20);
    kvs_camera_key_set(m.get(), 12, 20);   // no such key
    EXPECT_STREQ(m->camera_key_names[2], "Q");
    EXPECT_EQ(kvs_camera_key(bindings.c_str(), 2), 20);
    EXPECT_TRUE(contains(read_file(bindings), std::string(kvs_camera_actions[2]) + " = Q\n"));
    kvs_camera_keys_reset(m.get());
    EXPECT_NE(kvs_camera_key(bindings.c_str(), 2), 20);
    EXPECT_STRNE(m->camera_key_names[2], "Q");
    EXPECT_STRNE(m->camera_key_names[11], "");

    // Without the light-gun offer the toggles do nothing.
    m->flicker_mouse = 1;
    m->flicker_crosshair = 1;
    const std::string before = read_file(bindings);
    kvs_toggle_mouse(m.get());
    EXPECT_EQ(m->flicker_mouse, 1);
    EXPECT_EQ(read_file(bindings), before);
    m->light_gun_offered = 1;
    kvs_toggle_mouse(m.get());
    EXPECT_EQ(m->flicker_mouse, 0);
    const std::string text = read_file(bindings);
    EXPECT_TRUE(contains(text, "mouse = false\n")) << text;
    EXPECT_TRUE(contains(text, "crosshair = true\n")) << text;
    kvs_toggle_crosshair(m.get());
    EXPECT_TRUE(contains(read_file(bindings), "crosshair = false\n"));
}

// The controller page's 3D CAMERA block shows, with an enabled camera mod, only where its
// rows can be bound: the 8-bit family keeps camera keys, the others do not (their rows read
// "(unbound)" and a click bound nothing).
TEST_F(Ports, TheCameraBlockShowsOnlyWhereItsKeysCanBeBound) {
    struct Camera {
        static int count(void*) { return 2; }
        static int info(void* context, int index, ModFeatureInfo* out) {
            out->enabled = 1;
            out->drives_camera = index == 1 && *static_cast<int*>(context);
            return 1;
        }
    };
    int camera_on = 1;
    ModProvider p{};
    p.context = &camera_on;
    p.feature_count = Camera::count;
    p.feature_info = Camera::info;
    const struct {
        const char* id;
        const char* file;
        bool shown;
    } families[] = {{"kvs", "keybinds.ini", true},
                    {"q64", "input.cfg", false},
                    {"orx", "keybinds.ini", false},
                    {"corvane", "settings.ini", false}};
    for (const auto& f : families) {
        family(f.id, f.file);
        m->mod_provider = &p;
        camera_on = 1;
        EXPECT_EQ(camera_block_shown(m.get()), f.shown) << f.id;
        camera_on = 0;
        EXPECT_FALSE(camera_block_shown(m.get())) << f.id << " without a camera mod";
    }
    m->mod_provider = nullptr;
}

TEST_F(Ports, AFailedLightGunWriteFlipsTheOptionBack) {
    family("kvs", (fs::path("missing") / "keybinds.ini").string().c_str());
    m->light_gun_offered = 1;
    m->flicker_mouse = 1;
    kvs_toggle_mouse(m.get());
    EXPECT_EQ(m->flicker_mouse, 1);
    EXPECT_TRUE(contains(m->binding_status, "keybinds.ini")) << m->binding_status;
}

}   // namespace
