// The dormant families' pages over the full test host, played over two runs of the
// launcher without a window: callbacks that fail or change their answer between the runs,
// and a second run that starts from the settings block and the files the first one left.
#include "full_host.h"
#include "launcher_extras.h"
#include "launcher_internal.h"
#include "launcher_model.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace full_host_test;

namespace {

namespace fs = std::filesystem;

// PLAY in the footer of the 1100 x 880 frame.
constexpr float play_x = 971, play_y = 818;

struct DormantRuns : ::testing::Test {
    FullHost host;
    FullHostRun run;
    fs::path dir, old_cwd;
    std::string rom;

    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("full_host_runs_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        old_cwd = fs::current_path();
        fs::current_path(dir);   // the memo and network settings files go here
        full_host_make(&host, dir.string());
        full_host_playable(&host);
        rom = (dir / "game.bin").string();
        std::ofstream(rom, std::ios::binary) << std::string(4096, 'g');
    }
    void TearDown() override {
        if (run.m) full_host_run_close(&run);
        fs::current_path(old_cwd);
        fs::remove_all(dir);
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

}   // namespace
