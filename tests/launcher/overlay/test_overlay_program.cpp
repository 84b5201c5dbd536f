// The host drives the overlay: Escape during play opens it, the arrow keys and Return
// change the volume through the host's callbacks, the change is written to the program's
// "settings.ini", and Escape twice closes it again while the game runs on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "test_files.h"
#include "testgame.h"

using namespace testgame;

#ifndef OVERLAY_PROGRAM
#error "OVERLAY_PROGRAM must name the scripted-keyboard program"
#endif

namespace {

TEST(OverlayProgram, EscapeOpensAndVolumeReachesSettingsIni) {
    files_test::TempDir dir;
    const std::string program = dir.file("pelko_overlay");
    std::filesystem::copy_file(OVERLAY_PROGRAM, program);
    files_test::write_file(
        dir.file("rom.bin"),
        std::string(reinterpret_cast<const char*>(testgame_rom()), testgame_rom_size()));
    const char* shot = std::getenv("OVERLAY_SHOT");
    const std::string cmd = "cd '" + dir.path +
                            "' && env SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software "
                            "SDL_AUDIODRIVER=dummy " +
                            (shot ? std::string("OVERLAY_SHOT='") + shot + "' " : "") +
                            "/usr/bin/timeout 60 '" + program +
                            "' --max-frames 24 rom.bin >out.txt 2>err.txt </dev/null";
    const int status = std::system(cmd.c_str());
    const std::string out = files_test::read_file(dir.file("out.txt"));
    const std::string err = files_test::read_file(dir.file("err.txt"));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << err;
    EXPECT_NE(out.find("[overlay-test] vint=4 open=0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[overlay-test] vint=6 open=1\n"), std::string::npos) << out;
    // The first Escape goes back to the group list, the second closes the overlay.
    EXPECT_NE(out.find("[overlay-test] vint=14 open=1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[overlay-test] vint=17 open=0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[DONE] 24 frames completed\n"), std::string::npos) << out;
    const std::string ini = files_test::read_file(dir.file("settings.ini"));
    EXPECT_NE(ini.find("[audio]\nvolume = 95\n"), std::string::npos) << ini;
}

}   // namespace
