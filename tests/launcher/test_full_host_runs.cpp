// The dormant families' pages over the full test host, played over two runs of the
// launcher without a window: callbacks that fail or change their answer between the runs,
// and a second run that starts from the settings block and the files the first one left.
#include "accessories.h"
#include "full_host.h"
#include "launcher_extras.h"
#include "launcher_internal.h"
#include "launcher_model.h"
#include "launcher_pickers.h"
#include "netplay.h"
#include "test_files.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace full_host_test;

namespace {

namespace fs = std::filesystem;
using files_test::read_file;

// PLAY in the footer of the 1100 x 880 frame.
constexpr float play_x = 971, play_y = 818;

bool job_over(const LauncherModel* m) {
    return !m->job_busy;
}

// A child window named `id` (its name holds "/id_") drawn in the last frame.
const ImGuiWindow* drawn_child(const char* id) {
    const std::string part = std::string("/") + id + "_";
    for (const ImGuiWindow* w : GImGui->Windows)
        if (w->Active && std::string(w->Name).find(part) != std::string::npos) return w;
    return nullptr;
}

// A popup or window of that name drawn in the last frame.
bool window_drawn(const char* name) {
    const ImGuiWindow* w = ImGui::FindWindowByName(name);
    return w && w->Active;
}

struct DormantRuns : ::testing::Test {
    FullHost host;
    FullHostRun run;
    files_test::TempDir tmp;
    fs::path dir = tmp.folder(), old_cwd;
    std::string rom;
    std::string path_before;

    void SetUp() override {
        old_cwd = fs::current_path();
        fs::current_path(dir);   // the memo and network settings files go here
        full_host_make(&host, dir.string());
        full_host_playable(&host);
        rom = (dir / "game.bin").string();
        std::ofstream(rom, std::ios::binary) << std::string(4096, 'g');
    }
    void TearDown() override {
        if (run.m) full_host_run_close(&run);
        if (!path_before.empty()) setenv("PATH", path_before.c_str(), 1);
        picker_request.open = 0;
        fs::current_path(old_cwd);
        char exe[260];
        platform_exe_dir(exe, sizeof exe);
        for (const char* name : {"rom.cfg", "disc.cfg", "bios.cfg"})
            fs::remove(fs::path(exe) / name);
    }
    void open() { full_host_run_open(&run, &host, rom); }
    LauncherModel* m() { return run.m; }
    void frames(int n = 3) { full_host_run_frames(&run, n); }
    int close() { return full_host_run_close(&run); }
    void click_play() { full_host_run_click(&run, play_x, play_y); }
    void quit() {
        m()->result = loop_quit;
        close();
    }
    // A run on the lobby page.
    void open_lobbies() {
        open();
        m()->page = launcher_page_netplay;
        frames();
    }
};

// The harness itself: PLAY hands the block back, a quit does not, and the next run starts
// from the block as it came back.
TEST_F(DormantRuns, TheNextRunStartsFromTheBlockPlayHandedBack) {
    open();
    m()->settings.volume = 55;
    click_play();
    EXPECT_EQ(close(), loop_play);
    EXPECT_EQ(host.settings.volume, 55);
    open();
    EXPECT_EQ(m()->settings.volume, 55);
    m()->settings.volume = 10;
    m()->result = loop_quit;
    frames(1);
    EXPECT_EQ(close(), loop_quit);
    EXPECT_EQ(host.settings.volume, 55) << "a quit hands nothing back";
}

// ---- Setup jobs and firmware ---------------------------------------------------------------

// A failed job stays on screen with its error until the user closes it: a failed "Generate &
// rebuild" puts the firmware back and says so; in the next run a failed FMV job the same,
// with the host's own words.
TEST_F(DormantRuns, AFailedJobStaysOnScreenUntilClosed) {
    full_host_firmware_rebuild(&host);
    host.settings.bios_path[0] = '\0';   // the free firmware in use
    full_host_offer_fmv_jobs(&host);
    full_host_answers.job_ok = 0;
    open();
    frames();
    bios_select_file(m(), full_host_retail_bios);
    ASSERT_TRUE(m()->bios_switch_open);
    bios_switch_accept(m());
    ASSERT_TRUE(m()->job_busy);
    ASSERT_TRUE(full_host_run_until(&run, job_over));
    frames(5);
    EXPECT_TRUE(window_drawn("Setup progress")) << "the failure is shown";
    EXPECT_STREQ(m()->error_text, "Disc prepare failed.");
    EXPECT_STREQ(m()->settings.bios_path, "") << "the switch is put back";
    frames(30);
    EXPECT_TRUE(window_drawn("Setup progress")) << "until the user closes it";
    job_failure_close(m());
    frames(3);
    EXPECT_FALSE(window_drawn("Setup progress"));
    click_play();
    EXPECT_EQ(close(), loop_play);

    full_host_answers.job_message = "Out of disk space.";
    open();
    frames();
    job_start_fmv_timing(m());
    ASSERT_TRUE(full_host_run_until(&run, job_over));
    frames(5);
    EXPECT_TRUE(window_drawn("Setup progress"));
    EXPECT_STREQ(m()->error_text, "Out of disk space.");
    job_failure_close(m());
    frames(3);
    EXPECT_FALSE(window_drawn("Setup progress"));
    EXPECT_EQ(full_host_answers.job_calls, 2);
}

// A host that offers the FMV jobs without the build group: a started job is polled to its
// end, so PLAY is not locked for the rest of the run; in the next run a failed one too.
TEST_F(DormantRuns, AJobOfAHostWithoutTheBuildGroupIsPolledToItsEnd) {
    full_host_offer_fmv_jobs(&host);
    open();
    frames();
    job_start_fmv_optimize(m());
    ASSERT_TRUE(m()->job_busy);
    EXPECT_TRUE(full_host_run_until(&run, job_over)) << "PLAY waits for the job for ever";
    EXPECT_STREQ(m()->status_text, "FMV optimize complete.");
    click_play();
    EXPECT_EQ(close(), loop_play);

    full_host_answers.job_ok = 0;
    open();
    frames();
    job_start_fmv_optimize(m());
    ASSERT_TRUE(full_host_run_until(&run, job_over));
    frames(3);
    EXPECT_STREQ(m()->error_text, "FMV optimize failed.");
    EXPECT_TRUE(window_drawn("Setup progress"));
    job_failure_close(m());
    frames(3);
    click_play();
    EXPECT_EQ(close(), loop_play);
}

// A switch to a retail firmware whose rebuild succeeds: the firmware is checked again, so
// PLAY plays at once, and in the next run, which starts with it. A run whose build lacks
// it again offers the rebuild, after which PLAY plays instead of asking again.
TEST_F(DormantRuns, AFirmwareThatTheRebuildAddedPlays) {
    full_host_firmware_rebuild(&host);
    host.settings.bios_path[0] = '\0';
    open();
    frames();
    bios_select_file(m(), full_host_retail_bios);
    bios_switch_accept(m());
    ASSERT_TRUE(full_host_run_until(&run, job_over));
    frames();
    EXPECT_STREQ(m()->settings.bios_path, full_host_retail_bios);
    EXPECT_TRUE(m()->bios_ok);
    click_play();
    EXPECT_FALSE(m()->bios_not_ready_open) << "\"BIOS not ready to Play\" after the rebuild";
    EXPECT_EQ(close(), loop_play);
    EXPECT_STREQ(host.settings.bios_path, full_host_retail_bios);

    open();
    frames();
    EXPECT_TRUE(m()->bios_ok);
    click_play();
    EXPECT_EQ(close(), loop_play);

    full_host_answers.built_bios.clear();
    open();
    frames();
    click_play();
    ASSERT_TRUE(m()->bios_not_ready_open);
    bios_not_ready_rebuild(m());
    ASSERT_TRUE(full_host_run_until(&run, job_over));
    frames();
    click_play();
    EXPECT_FALSE(m()->bios_not_ready_open) << "rebuilding again loops";
    EXPECT_EQ(close(), loop_play);
}

// Two firmware files whose names differ only in letter case are two files where case counts
// (as here): the second is taken and the next run starts with it, where choosing it again
// does nothing and choosing the first takes the first.
TEST_F(DormantRuns, FirmwareFilesThatDifferOnlyInCaseAreTwo) {
    full_host_firmware_rebuild(&host);
    const std::string lower = (dir / "retail.bin").string();
    const std::string upper = (dir / "Retail.bin").string();
    std::ofstream(lower, std::ios::binary) << std::string(512, 'l');
    std::ofstream(upper, std::ios::binary) << std::string(512, 'u');
    full_host_answers.usable_bios = {lower, upper};
    std::snprintf(host.settings.bios_path, sizeof host.settings.bios_path, "%s", lower.c_str());
    open();
    frames();
    EXPECT_TRUE(m()->bios_ok);
    bios_select_file(m(), upper.c_str());
    EXPECT_EQ(upper, m()->settings.bios_path) << "the second choice was dropped";
    click_play();
    EXPECT_EQ(close(), loop_play);
    EXPECT_EQ(upper, host.settings.bios_path);

    open();
    frames();
    EXPECT_TRUE(m()->bios_ok);
    full_host_answers.usable_bios = {lower};   // a check now would refuse it
    bios_select_file(m(), upper.c_str());
    EXPECT_EQ(upper, m()->settings.bios_path);
    EXPECT_FALSE(m()->bios_switch_open) << "the image in use again is not checked";
    bios_select_file(m(), lower.c_str());
    EXPECT_EQ(lower, m()->settings.bios_path);
}

// A file the host's check refuses outright (no firmware, and no build adds it) is said on
// the SYSTEM panel where it was browsed, by name and with the host's reason; the firmware
// in use stays. The next choice that is taken clears the note.
TEST_F(DormantRuns, AFirmwareTheHostRefusesIsSaidWhereItWasBrowsed) {
    full_host_offer_disc(&host);
    full_host_firmware_rebuild(&host);
    host.settings.bios_path[0] = '\0';
    const std::string junk = (dir / "junk.bin").string();
    full_host_answers.refused_bios = {junk};
    open();
    m()->page = launcher_page_settings;
    frames();
    bios_select_file(m(), junk.c_str());
    EXPECT_EQ(m()->settings.bios_path[0], '\0');
    EXPECT_FALSE(m()->bios_switch_open);
    const std::string said = std::string("junk.bin was not taken: ") + full_host_not_bios;
    EXPECT_NE(full_host_run_text(&run).find(said), std::string::npos);

    const std::string usable = (dir / "usable.bin").string();
    full_host_answers.usable_bios = {usable};
    bios_select_file(m(), usable.c_str());
    EXPECT_EQ(usable, m()->settings.bios_path);
    EXPECT_EQ(full_host_run_text(&run).find("was not taken"), std::string::npos);
}

// ---- Netplay ---------------------------------------------------------------------------------

// Join Lobby's "Join" when the lobby went while the password was typed: it says so, and the
// popup stays with the message. In the first run the lobby is there and the password joins.
TEST_F(DormantRuns, JoinSaysSoWhenTheLobbyHasGone) {
    full_host_offer_netplay(&host);
    full_host_answers.lobbies = {full_host_lobby("vantry:42", "Locked Room", 1)};
    open_lobbies();
    m()->np_selected = 0;
    netplay_join_selected(m());
    frames(3);
    ASSERT_TRUE(window_drawn("Join Lobby"));
    std::snprintf(m()->np_join_password, sizeof m()->np_join_password, "%s", "secret");
    EXPECT_TRUE(netplay_join_locked(m()));
    ASSERT_EQ(full_host_answers.joins.size(), 1u);
    EXPECT_EQ(full_host_answers.joins[0], "vantry:42|secret");
    quit();

    open_lobbies();
    m()->np_selected = 0;
    netplay_join_selected(m());
    frames(3);
    ASSERT_TRUE(window_drawn("Join Lobby"));
    full_host_answers.lobbies.clear();   // the lobby goes away
    EXPECT_FALSE(netplay_join_locked(m()));
    frames(3);
    EXPECT_STREQ(m()->np_error, "Selected lobby is no longer available.");
    EXPECT_TRUE(window_drawn("Join Lobby")) << "the popup stays, with the message";
    EXPECT_EQ(full_host_answers.joins.size(), 1u);
}

// A saved lobby-server address: Network Settings opens with it and Cancel goes back to it,
// in the next run too (which reads the file again), and the file keeps it.
TEST_F(DormantRuns, NetworkSettingsKeepTheSavedLobbyServer) {
    const char* saved = "wss://saved.example/lobby";
    full_host_offer_netplay(&host);
    open_lobbies();
    EXPECT_EQ(full_host_answers.default_url, m()->np_lobby_url);
    netplay_open_network_settings(m());
    frames(3);
    ASSERT_TRUE(window_drawn("Network Settings"));
    std::snprintf(m()->np_lobby_url, sizeof m()->np_lobby_url, "%s", saved);
    netplay_network_settings_save(m());
    frames(3);
    EXPECT_EQ(full_host_answers.url, saved);
    quit();
    const fs::path file = dir / netplay_settings_path;
    ASSERT_NE(read_file(file).find(std::string("lobby_url=") + saved), std::string::npos);

    full_host_answers.url.clear();
    open_lobbies();
    EXPECT_STREQ(m()->np_lobby_url, saved) << "the second run reads the file";
    EXPECT_EQ(full_host_answers.url, saved);
    netplay_open_network_settings(m());
    frames(3);
    EXPECT_STREQ(m()->np_lobby_url, saved) << "the popup opens with the saved address";
    std::snprintf(m()->np_lobby_url, sizeof m()->np_lobby_url, "%s", "wss://typo");
    netplay_network_settings_cancel(m());
    frames(3);
    EXPECT_STREQ(m()->np_lobby_url, saved) << "Cancel goes back to the saved address";
    EXPECT_FALSE(window_drawn("Network Settings"));
    ASSERT_TRUE(netplay_settings_save(m()));   // the next write of the file (a hosting port)
    EXPECT_NE(read_file(file).find(std::string("lobby_url=") + saved), std::string::npos);
}

// A hand-edited settings file: the first run reads its "key = value" lines and saves a new
// lobby server in place; the second run reads the new address and the file still holds the
// user's comment and line.
TEST_F(DormantRuns, ANewLobbyServerKeepsTheHandEditedSettingsFile) {
    const fs::path file = dir / netplay_settings_path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "# the club's own server\n"
                                             "lobby_url = wss://club.example/lobby\n"
                                             "room_note=Thursdays\n";
    full_host_offer_netplay(&host);
    open_lobbies();
    EXPECT_STREQ(m()->np_lobby_url, "wss://club.example/lobby");
    netplay_open_network_settings(m());
    frames(3);
    std::snprintf(m()->np_lobby_url, sizeof m()->np_lobby_url, "%s", "wss://new.example");
    netplay_network_settings_save(m());
    frames(3);
    quit();

    open_lobbies();
    EXPECT_STREQ(m()->np_lobby_url, "wss://new.example");
    EXPECT_EQ(full_host_answers.url, "wss://new.example");
    const std::string text = read_file(file);
    EXPECT_EQ(text.substr(0, text.find("preferred_ip=")),
              "# the club's own server\nlobby_url=wss://new.example\nroom_note=Thursdays\n");
}

// An error line on the lobby page moves none of the rows below it, however long it is.
TEST_F(DormantRuns, AnErrorOnTheLobbyPageMovesNoRow) {
    full_host_offer_netplay(&host);
    full_host_answers.lobbies = {full_host_lobby("vantry:1", "First", 0),
                                 full_host_lobby("vantry:2", "Second", 1)};
    open_lobbies();
    frames(3);
    const ImGuiWindow* page = drawn_child("netplay_lobbies");
    ASSERT_NE(page, nullptr);
    const float without = page->ContentSize.y;
    std::snprintf(m()->np_error, sizeof m()->np_error, "%s", "Could not join lobby.");
    frames(3);
    EXPECT_EQ(drawn_child("netplay_lobbies")->ContentSize.y, without);
    std::snprintf(m()->np_error, sizeof m()->np_error, "%s",
                  "Disc dump does not match the host (TOC / tracks). Mount the same supported "
                  ".cue dump. Then rejoin the lobby from the server list and retry Play once.");
    frames(3);
    EXPECT_EQ(drawn_child("netplay_lobbies")->ContentSize.y, without);
}

// A verified disc whose tracks are not the release's plays (PLAY and Continue agree): the
// wizard says so as a warning, not as a need the disc fails.
TEST_F(DormantRuns, TheWizardWarnsOfTracksThatAreNotTheReleases) {
    full_host_offer_disc(&host);
    full_host_build_group(&host);
    host.desc.netplay_enabled = 0;
    host.desc.netplay_api = nullptr;
    host.desc.open_setup_at_start = 1;
    rom = (dir / "game.cue").string();
    std::ofstream(rom) << "FILE \"game.bin\" BINARY\n";
    open();
    frames();
    ASSERT_TRUE(window_drawn("First-run setup"));
    const std::string text = full_host_run_text(&run);
    EXPECT_NE(text.find("Warning: the disc's tracks (2 found) are not the release's layout. The "
                        "game plays from it."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("what the game needs"), std::string::npos);
    EXPECT_NE(text.find(full_host_disc_note), std::string::npos);
    EXPECT_TRUE(setup_can_finish(m()));
    EXPECT_TRUE(model_can_play(m()));
}

// ---- The footer ------------------------------------------------------------------------------

// The note of a failed mod-settings save keeps to the room between "Skip launcher on boot"
// and NETPLAY, wrapped there when it is long, inside the footer (it lay under NETPLAY and
// ran off the window's left edge over the checkbox).
TEST_F(DormantRuns, AFailedModSaveNoteKeepsToItsRoomInTheFooter) {
    full_host_offer_netplay(&host);
    open();
    frames();
    const std::string long_error =
        "Unable to save the mod settings: the provider could not write "
        "/home/player/.local/share/full-host/mods/widescreen/settings.ini (permission denied)";
    const struct {
        const char* name;
        std::string note;
    } notes[] = {{"short", "Unable to save the mod settings"}, {"long", long_error}};
    const ThemeColour& w = run.theme->colours[colour_warning];
    const ImU32 warning = ImGui::GetColorU32(ImVec4(w.r, w.g, w.b, w.a));
    for (const auto& n : notes) {
        SCOPED_TRACE(n.name);
        std::snprintf(m()->mods_status, sizeof m()->mods_status, "%s", n.note.c_str());
        frames(2);
        const ImGuiWindow* window = ImGui::FindWindowByName("##launcher");
        ASSERT_NE(window, nullptr);
        // The footer's controls: the checkbox's text, NETPLAY and PLAY.
        const float skip_end = 24 + ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
                               ImGui::CalcTextSize("Skip launcher on boot").x;
        const float netplay_left = window->ContentRegionRect.Max.x - 210 - 12 - 170;
        ImVec2 lo(FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX);
        int glyphs = 0;
        for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
            if (v.col != warning || v.pos.y < 780) continue;
            ++glyphs;
            lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
            hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
        }
        ASSERT_GT(glyphs, 0) << "the note is drawn";
        EXPECT_GT(lo.x, skip_end) << "over the checkbox";
        EXPECT_LT(hi.x, netplay_left) << "under NETPLAY";
        EXPECT_LT(hi.y, 880.0f) << "below the window";
    }
    const float line = ImGui::GetFontSize();
    const ImGuiWindow* window = ImGui::FindWindowByName("##launcher");
    float top = FLT_MAX, bottom = -FLT_MAX;
    for (const ImDrawVert& v : window->DrawList->VtxBuffer)
        if (v.col == warning && v.pos.y >= 780) {
            top = std::min(top, v.pos.y);
            bottom = std::max(bottom, v.pos.y);
        }
    EXPECT_GT(bottom - top, 1.5f * line) << "the long note wraps";
}

// ---- Memory cards ----------------------------------------------------------------------------

// A slot switched off stays off in the next run, which starts from the block PLAY handed
// back, and so do both. A zeroed block that the launcher did not hand back with both off
// is both slots on.
TEST_F(DormantRuns, AMemoryCardSlotSwitchedOffStaysOff) {
    full_host_offer_memcards(&host);
    open();
    frames();
    EXPECT_EQ(m()->settings.memcard_enabled[0], 1);
    EXPECT_EQ(m()->settings.memcard_enabled[1], 1);
    memcard_toggle_slot(m(), 1);
    click_play();
    ASSERT_EQ(close(), loop_play);
    EXPECT_EQ(host.settings.memcard_enabled[0], 1);
    EXPECT_EQ(host.settings.memcard_enabled[1], 0);

    open();
    frames();
    EXPECT_EQ(m()->settings.memcard_enabled[0], 1);
    EXPECT_EQ(m()->settings.memcard_enabled[1], 0) << "the slot is on again at the start";
    memcard_toggle_slot(m(), 0);
    click_play();
    ASSERT_EQ(close(), loop_play);
    EXPECT_EQ(host.settings.memcard_enabled[0], 0);
    EXPECT_EQ(host.settings.memcard_enabled[1], 0);

    open();
    frames();
    EXPECT_EQ(m()->settings.memcard_enabled[0], 0) << "both slots are on again at the start";
    EXPECT_EQ(m()->settings.memcard_enabled[1], 0);
    memcard_toggle_slot(m(), 1);
    click_play();
    ASSERT_EQ(close(), loop_play);

    // A host that zeroed its block again (its own file gone).
    host.settings.memcard_enabled[1] = 0;
    open();
    EXPECT_EQ(m()->settings.memcard_enabled[0], 1);
    EXPECT_EQ(m()->settings.memcard_enabled[1], 1);
}

// New through the desktop's save dialog: the first run makes the card, on which the game
// then saves; in the next run New on the same name asks before the card is replaced, in
// the built-in browser, and the saves stay until the user says Replace.
TEST_F(DormantRuns, NewOnACardThatExistsAsksFirst) {
    full_host_offer_memcards(&host);
    const std::string card = (dir / "Saves.mcd").string();
    path_before = full_host_dialog_answers(dir.string(), card);
    open();
    frames();
    memcard_new(m(), 0);
    EXPECT_EQ(card, m()->settings.memcard_path[0]);
    ASSERT_EQ(fs::file_size(card), memcard_image_size);
    click_play();
    ASSERT_EQ(close(), loop_play);
    // The game saves on block 1.
    std::string saved = read_file(card);
    saved.replace(8192, 4, "SAVE");
    std::ofstream(card, std::ios::binary) << saved;
    full_host_answers.cards = {{card, 0x1}};

    open();
    frames();
    EXPECT_EQ(memcard_shown_mask(m(), 0), 1);
    memcard_new(m(), 0);
    frames(3);
    EXPECT_EQ(read_file(card), saved) << "the card with saves was replaced unasked";
    EXPECT_EQ(memcard_shown_mask(m(), 0), 1);
    EXPECT_TRUE(picker_request.open && picker_request.confirm_replace);
    EXPECT_EQ(picker_request.replace, card);
    EXPECT_TRUE(window_drawn("Create new memory card##builtin"));
    quit();
    EXPECT_EQ(read_file(card), saved);
}

// A card made with New whose file is gone by the next run, or holds no card then (0 bytes,
// or not a card's size), holds no saves: the card says what became of the file, with no
// block lit (the host cannot read it), and keeps its path.
TEST_F(DormantRuns, ACardWhoseFileIsGoneShowsAsMissing) {
    full_host_offer_memcards(&host);
    const struct {
        const char* name;
        bool remove;
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"gone", true, "", "Missing"},
        {"0 bytes", false, "", "Empty file"},
        {"4 bytes", false, "card", "Not a memory card"},
        {"a card and a byte", false, nullptr, "Not a memory card"},
    };
    const std::string card = (dir / "gone.mcd").string();
    path_before = full_host_dialog_answers(dir.string(), card);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(card);
        open();
        frames();
        memcard_new(m(), 0);
        ASSERT_EQ(card, m()->settings.memcard_path[0]);
        ASSERT_EQ(fs::file_size(card), 131072u);
        click_play();
        ASSERT_EQ(close(), loop_play);
        if (c.remove)
            fs::remove(card);
        else if (c.bytes)
            std::ofstream(card, std::ios::binary) << c.bytes;
        else
            std::ofstream(card, std::ios::binary | std::ios::app) << 'x';

        open();
        frames();
        EXPECT_EQ(memcard_shown_mask(m(), 0), 0);
        const std::string text = full_host_run_text(&run);
        const std::size_t name = text.find("gone.mcd");
        ASSERT_NE(name, std::string::npos) << text;
        const std::string shown = std::string("gone.mcd\n") + c.shown;
        EXPECT_EQ(text.compare(name, shown.size(), shown), 0) << text.substr(name, 40);
        EXPECT_EQ(text.find("3 / 15"), std::string::npos) << "slot 0's sample blocks";
        EXPECT_EQ(std::string(m()->settings.memcard_path[0]), card) << "the slot keeps its path";
        quit();
    }
}

// The dashboard's disc headline ticks what PLAY plays: a disc whose identity reads verified
// but whose file is not the SHA-1 the host names is not recognised there, and the reason
// (the wizard's words for Continue) stands under it; the host's own file is verified.
TEST_F(DormantRuns, TheDashboardTicksADiscOnlyWherePlayTakesIt) {
    full_host_offer_disc(&host);
    const char* const sha1[] = {"A9993E364706816ABA3E25717850C26C9CD0D89D"};   // of "abc"
    host.desc.sha1_hex = sha1;
    host.desc.sha1_count = 1;
    rom = (dir / "game.cue").string();
    std::ofstream(rom, std::ios::binary) << "abd";
    open();
    frames();
    ASSERT_FALSE(model_can_play(m()));
    std::string text = full_host_run_text(&run);
    EXPECT_EQ(text.find("Disc verified"), std::string::npos) << text;
    EXPECT_NE(text.find("Disc not recognized\nThe Disc does not match the game's checksums\n"),
              std::string::npos)
        << text;
    quit();

    std::ofstream(rom, std::ios::binary) << "abc";
    open();
    frames();
    ASSERT_TRUE(model_can_play(m()));
    text = full_host_run_text(&run);
    EXPECT_NE(text.find("Disc verified\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("checksums"), std::string::npos) << text;
    quit();
}

// The job modal keeps to its 480 px: a long status line wraps (it ran off the modal), and
// its bar is drawn in the theme's accent, not the library's default amber.
TEST_F(DormantRuns, TheJobModalWrapsItsStatusAndBarsInTheTheme) {
    full_host_build_group(&host);
    open();
    m()->job_busy = 1;   // a job as the modal sees it, with no thread behind it
    m()->job_fraction = 0.5f;
    std::snprintf(m()->status_text, sizeof m()->status_text, "%s",
                  "Compiling the generated sources of the whole game with the portable "
                  "toolchain, step 3 of 7 (this takes a while on slower machines)");
    frames(4);
    const ImGuiWindow* w = ImGui::FindWindowByName("Setup progress");
    ASSERT_TRUE(w && w->Active);
    EXPECT_LE(w->ContentSize.x, 480.0f);
    EXPECT_LE(w->Size.x, 480.5f);
    const ThemeColour& a = run.theme->colours[colour_accent];
    const ImU32 accent = ImGui::GetColorU32(ImVec4(a.r, a.g, a.b, a.a));
    ImGuiStyle library;
    ImGui::StyleColorsDark(&library);
    const ImU32 library_bar = ImGui::GetColorU32(library.Colors[ImGuiCol_PlotHistogram]);
    ASSERT_NE(library_bar, accent);
    int bar_vertices = 0;
    for (const ImDrawVert& v : w->DrawList->VtxBuffer) bar_vertices += v.col == library_bar;
    EXPECT_EQ(bar_vertices, 0) << "the bar in the library's default colour";
    m()->job_busy = 0;
}

}   // namespace

// ---- Key and binding files the user edits, over two runs ----------------------------------

// The 64-bit family's input.cfg: a hand-edited line with blanks around '=' and the user's
// comment survive a rebind in the first run, and the second run shows both bindings.
TEST_F(DormantRuns, AHandEditedInputCfgKeepsItsLinesThroughARebind) {
    host.desc.system_id = "q64";
    host.desc.system_name = "QUENTA 64";
    const std::string mine = "# my keys: A on the A key\nkb.A.0 = key:4\n";
    std::ofstream(dir / "input.cfg", std::ios::binary) << mine;
    open();
    EXPECT_STREQ(m()->key_names[0][0], "A");
    binding_set_key(m(), 1, 1, 6);   // B: C
    quit();
    open();
    EXPECT_STREQ(m()->key_names[0][0], "A") << "the hand-edited line";
    EXPECT_STREQ(m()->key_names[0][1], "C") << "the rebind";
    const std::string text = read_file(dir / "input.cfg");
    EXPECT_EQ(text.rfind(mine, 0), 0u) << text;
    EXPECT_NE(text.find("\nkb.B.0=key:6\n"), std::string::npos) << text;
    quit();
}

// The disc family's key file and pad database: the user's note after a key, a source list and
// a comment inside [mapping] survive a key and a pad rebind; the second run shows the user's
// keys, the rebinds and a key SDL leaves unnamed (100, beside left Shift).
TEST_F(DormantRuns, TheDiscFamilysEditedFilesKeepTheirLinesThroughRebinds) {
    full_host_offer_disc(&host);
    host.settings.input_source[0] = source_kind_device;
    std::snprintf(host.settings.pad_guid[0], sizeof host.settings.pad_guid[0], "beef");
    const std::string keys = "[player1]\ncross = C ; my note\nsquare = Z\ntriangle = A\n";
    const std::string pads = "; mine\n[controller]\nenabled = true\n[mapping]\n"
                             "; any listed source works\ncross = a, b\nls_up = lefty-\n";
    std::ofstream(dir / "keybinds.ini", std::ios::binary) << keys;
    std::ofstream(dir / "input.ini", std::ios::binary) << pads;
    open();
    EXPECT_STREQ(m()->key_names[0][6], "C");
    binding_set_key(m(), 1, 7, 27);                          // square: X
    binding_set_key(m(), 1, 0, 100);                         // up: the key SDL leaves unnamed
    binding_set_pad(m(), 1, 4, settings_pad_button, 3, 0);   // triangle on the pad: y
    quit();
    open();
    EXPECT_STREQ(m()->key_names[0][6], "C") << "the key before the note";
    EXPECT_STREQ(m()->key_names[0][7], "X");
    EXPECT_STREQ(m()->key_names[0][0], "Scancode 100");
    EXPECT_STREQ(m()->pad_names[0][4], "y");
    EXPECT_STREQ(m()->pad_names[0][6], "a") << "the list's first source";
    const std::string key_text = read_file(dir / "keybinds.ini");
    EXPECT_NE(key_text.find("\ncross = C ; my note\nsquare    = X\n"), std::string::npos)
        << key_text;
    EXPECT_NE(key_text.find("\nup        = Scancode 100\n"), std::string::npos) << key_text;
    const std::string pad_text = read_file(dir / "input.ini");
    EXPECT_EQ(pad_text.rfind(pads, 0), 0u) << pad_text;
    EXPECT_NE(pad_text.find("[mapping.beef]\n"), std::string::npos) << pad_text;
    quit();
}

// The 8-bit family's key file: the user's note after a key stays through a rebind.
TEST_F(DormantRuns, TheEightBitKeyFileKeepsTheUsersNoteThroughARebind) {
    host.desc.system_id = "kvs";
    host.desc.system_name = "QUENTA HOME SYSTEM";
    std::ofstream(dir / "keybinds.ini", std::ios::binary) << "[player1]\na = Z ; fire\n";
    open();
    EXPECT_STREQ(m()->key_names[0][4], "Z");
    binding_set_key(m(), 1, 5, 6);   // b: C
    quit();
    open();
    EXPECT_STREQ(m()->key_names[0][4], "Z");
    EXPECT_STREQ(m()->key_names[0][5], "C");
    EXPECT_EQ(read_file(dir / "keybinds.ini").rfind("[player1]\na = Z ; fire\nb = C\n", 0), 0u)
        << read_file(dir / "keybinds.ini");
    quit();
}
