// Mutated save states on the whole game: a state taken mid-level is changed in a few bytes
// (anywhere in the file, and often in the small records: the 68000 registers, the VDP's
// registers and flags, the bus and I/O record, the Z80, the sound blocks) and loaded into the
// running game, which then plays on. Every mutant is either refused, leaving the game as it
// was, or loads a state the machine runs: none loads and then ends the run (a watchdog, a
// crash report, a signal, a hang). Each mutant runs in a child process of its own, as a
// run that ends would end the test program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cart_run.h"
#include "savestate.h"
#include "scenarios.h"
#include "test_files.h"

namespace {

using namespace cart;
namespace fs = std::filesystem;

constexpr int exit_loaded_and_ran = 0;
constexpr int exit_refused = 10;

// Where the blocks lie in a file (see savestate.h).
constexpr std::size_t glue_at = savestate_magic_bytes;
constexpr std::size_t machine_at = glue_at + savestate_glue_bytes + savestate_work_ram_bytes;
constexpr std::size_t fm_at = machine_at + savestate_machine_bytes;

// The small records of the file, where most of what a state can get wrong lies.
struct Range {
    std::size_t from, to;
};
std::vector<Range> small_records(std::size_t file_size) {
    return {
        {0, glue_at + savestate_glue_bytes},            // magic and glue block
        {machine_at + 0x10000, machine_at + 0x10100},   // CRAM, VSRAM, registers, flags
        {machine_at + 0x10120 + 0x2008, machine_at + 0x10120 + 0x2041},        // bus and I/O
        {machine_at + 0x10120 + 0x6044, machine_at + 0x10120 + 0x6058},        // save-RAM window
        {machine_at + 0x16178 + 0x28, machine_at + savestate_machine_bytes},   // Z80, carry
        {fm_at, file_size},                                                    // FM and PSG blocks
    };
}

std::uint64_t rng_state = 0x9E3779B97F4A7C15ull;
std::uint64_t next_random() {
    rng_state ^= rng_state << 13;
    rng_state ^= rng_state >> 7;
    rng_state ^= rng_state << 17;
    return rng_state;
}

// Mutant number i of `good`: one byte anywhere, one byte in a small record, or a few
// bit flips anywhere.
std::vector<std::uint8_t> mutant(const std::vector<std::uint8_t>& good,
                                 const std::vector<Range>& small, int i) {
    std::vector<std::uint8_t> m = good;
    const auto set_byte = [&](std::size_t at) {
        m[at] = static_cast<std::uint8_t>(m[at] + 1 + next_random() % 255);
    };
    switch (i % 5) {
    case 0:
    case 1: set_byte(next_random() % m.size()); break;
    case 2:
    case 3: {
        const Range& r = small[next_random() % small.size()];
        set_byte(r.from + next_random() % (r.to - r.from));
        break;
    }
    default:
        for (int n = 1 + static_cast<int>(next_random() % 8); n > 0; --n)
            m[next_random() % m.size()] ^= static_cast<std::uint8_t>(1u << (next_random() % 8));
        break;
    }
    return m;
}

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Starts a child that loads the file at `path` into the running game and plays `frames`
// frames: it exits with exit_refused when the load is refused, exit_loaded_and_ran when
// the game ran them all.
pid_t start_child(const std::string& path, int frames) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    alarm(120);   // a hang ends the child by a signal
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (savestate_load(path.c_str()) != 1) _exit(exit_refused);
    for (int f = 0; f < frames; ++f) cart_frame(f % 60 < 30 ? 0x08 : 0x18);   // right, and B
    _exit(exit_loaded_and_ran);
}

// The exit code of a child, or 128 + the signal that ended it.
int wait_child(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

TEST(StateMutants, NoLoadedStateEndsTheRun) {
    const Scenario* s = scenario_named("fall_game_over_continue");
    ASSERT_NE(s, nullptr);
    const fs::path dir = fs::temp_directory_path() / ("cart_mutants_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string state = (dir / "good.bin").string();
    scenario_play(*s, dir.c_str(), s->save_frame, state.c_str());
    const std::string state_bytes = files_test::read_file(state);
    ASSERT_FALSE(state_bytes.empty()) << state << " was not written";
    const std::vector<std::uint8_t> good(state_bytes.begin(), state_bytes.end());
    const int frames = env_int("STATE_MUTANT_FRAMES", 90);
    const int count = env_int("STATE_MUTANTS", 3000);
    const int parallel = 4;

    // The state as saved loads and runs; with the FM busy bit set it is refused (loaded, it
    // would keep the sound driver's busy wait from ending).
    EXPECT_EQ(wait_child(start_child(state, frames)), exit_loaded_and_ran);
    std::vector<std::uint8_t> busy = good;
    busy[machine_at + 0x10120 + 0x2017] |= 0x80;
    write_bytes((dir / "busy.bin").string(), busy);
    EXPECT_EQ(wait_child(start_child((dir / "busy.bin").string(), frames)), exit_refused);

    const std::vector<Range> small = small_records(good.size());
    int loaded = 0, refused = 0, ended = 0;
    std::vector<std::pair<pid_t, int>> running;
    const auto reap = [&](std::pair<pid_t, int> child) {
        const int code = wait_child(child.first);
        const std::string path = (dir / ("m" + std::to_string(child.second) + ".bin")).string();
        if (code == exit_loaded_and_ran) {
            ++loaded;
        } else if (code == exit_refused) {
            ++refused;
        } else {
            ++ended;
            ADD_FAILURE() << "mutant " << child.second << " loaded and ended the run (code " << code
                          << "); kept as " << path;
            return;
        }
        fs::remove(path);
    };
    for (int i = 0; i < count; ++i) {
        const std::string path = (dir / ("m" + std::to_string(i) + ".bin")).string();
        write_bytes(path, mutant(good, small, i));
        running.emplace_back(start_child(path, frames), i);
        if (static_cast<int>(running.size()) == parallel) {
            reap(running.front());
            running.erase(running.begin());
        }
    }
    for (const auto& child : running) reap(child);
    std::printf("[mutants] %d states, %d loaded and ran %d frames, %d refused, %d ended the run\n",
                count, loaded, frames, refused, ended);
    EXPECT_EQ(loaded + refused, count);
    if (ended == 0) fs::remove_all(dir);
}

}   // namespace
