// The launcher in a real window (under Xvfb) with a desktop picker that never answers: a
// fake zenity first on PATH that sleeps. "Change ROM" opens it; SIGTERM, then in a second
// run SIGINT, sent from outside while it is open ends the picker's process, and the
// launcher then quits as it does on that signal at any other time, at once, not when the
// picker's time limit runs out.
//
// Usage: launcher_signal_window_test <output directory>
#include "launcher.h"

#include "window_check.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace window_check_test;

namespace {

double now_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The picker sleeps this long; a launcher that waits for it takes at least as long.
constexpr int picker_sleep_seconds = 15;

void run_case(int sig, const char* name, const std::string& out) {
    const std::string folder = out + "/signal_pick";
    mkdir(folder.c_str(), 0755);
    const std::string pid_file = folder + "/picker.pid";
    std::remove(pid_file.c_str());
    const std::string zenity = folder + "/zenity";
    if (FILE* f = std::fopen(zenity.c_str(), "wb")) {
        std::fprintf(f, "#!/bin/sh\necho $$ > '%s.new'\nmv '%s.new' '%s'\nexec sleep %d\n",
                     pid_file.c_str(), pid_file.c_str(), pid_file.c_str(), picker_sleep_seconds);
        std::fclose(f);
    }
    chmod(zenity.c_str(), 0755);
    setenv("PATH", (folder + ":/bin:/usr/bin").c_str(), 1);

    // The signal comes from another process once the picker runs (or, should the picker
    // never open, after a while all the same, so that the run still ends).
    const pid_t launcher = getpid();
    const pid_t sender = fork();
    if (sender == 0) {
        int n = 0;
        for (; n < 1500 && access(pid_file.c_str(), R_OK) != 0; ++n) usleep(10000);
        usleep(100000);
        kill(launcher, sig);
        _exit(n < 1500 ? 0 : 1);
    }

    // The host's records, as the other window tests give them.
    LauncherSettings settings{};
    settings.window_scale = 3;
    settings.volume = 80;
    settings.sample_rate = 48000;
    settings.input_source[0] = source_kind_keyboard;
    settings.input_source[1] = source_kind_device;
    LauncherGameDesc desc{};
    desc.title = "Pelko the Burrower";
    desc.region = "NTSC-U (USA)";
    desc.expected_crc32 = 0x12345678u;
    desc.has_crc32 = 1;
    desc.expected_size = 32 * 1024;
    desc.players = 2;
    desc.system_name = "TAVO CORVANE";
    desc.system_id = "corvane";
    desc.pad_types_enabled = 1;
    desc.pad_types_from_profile = 1;
    desc.media_label = "ROM";
    // "Change ROM" on the dashboard, then frames enough to outlast the test's time limit.
    setenv("ZYL_SCRIPT", "wait:3;click:223,634;wait:1000000", 1);
    char rom_out[600] = "";
    const double t0 = now_seconds();
    const int result = run_window("Pelko the Burrower — Tavo Corvane Launcher", &settings, &desc,
                                  "assets", nullptr, rom_out, sizeof rom_out);
    const double took = now_seconds() - t0;
    int status = 0;
    waitpid(sender, &status, 0);
    std::fprintf(stderr, "%s: result %d after %.1f s\n", name, result, took);

    std::string what = std::string(name) + ": \"Change ROM\" opened the desktop's picker";
    check(WIFEXITED(status) && WEXITSTATUS(status) == 0, what.c_str());
    what = std::string(name) + ": the launcher quits";
    check(result == launcher_quit, what.c_str());
    what = std::string(name) + ": at once, not when the picker gives up";
    check(took < picker_sleep_seconds / 2, what.c_str());
    const pid_t picker = static_cast<pid_t>(std::atol(read_file(pid_file).c_str()));
    what = std::string(name) + ": the picker's process was ended";
    check(picker > 0 && kill(picker, 0) != 0, what.c_str());
    if (picker > 0) kill(picker, SIGKILL);
    for (const std::string& p : {pid_file, zenity}) std::remove(p.c_str());
    rmdir(folder.c_str());
}

}   // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    run_case(SIGTERM, "SIGTERM", out);
    run_case(SIGINT, "SIGINT", out);
    std::printf("launcher signal window test: %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
