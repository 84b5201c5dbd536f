// The synthetic cartridge's scenarios (scenarios.h), each run from reset on the real
// machine frame: the run reaches its script's exit and passes its checks without meeting
// a routine that has no translation; two runs give the same frame, screen and state
// hashes; a state saved mid-run and loaded continues the same way. (The count of the
// distinct translated routines all of them run together is taken in
// test_deleted_records.cpp, over the one sweep of every scenario made there.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cart_run.h"
#include "dispatch.h"
#include "scenarios.h"
#include "test_files.h"
#include "test_memory.h"

using namespace memory_test;

namespace {

using namespace cart;
using files_test::read_file;

std::filesystem::path fresh_dir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("cart_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Every routine the run called had a translation: no dispatch miss, no jump into the
// middle of a routine, nothing run on the interpreter.
void expect_all_translated(const std::filesystem::path& evidence) {
    EXPECT_EQ(dispatch_stat_unique_misses(), 0u);
    EXPECT_EQ(read_file(evidence / "dispatch_misses.toml").find("0x"), std::string::npos)
        << read_file(evidence / "dispatch_misses.toml");
    EXPECT_FALSE(std::filesystem::exists(evidence / "interior_label_misses.log"))
        << read_file(evidence / "interior_label_misses.log");
    EXPECT_FALSE(std::filesystem::exists(evidence / "floor_unsafe.log"));
}

void expect_exited(const Scenario& s, const RunResult& r) {
    ASSERT_TRUE(r.exited) << s.name << ": the script stopped at a wait after " << r.frames
                          << " frames: game mode $" << std::hex << int(ram8(0xFFF600))
                          << ", player at $" << ram16(0xFFD008) << ",$" << ram16(0xFFD00C);
    EXPECT_EQ(r.exit_code, 0);
}

// The sanitizer build plays the repeated runs (the second straight run, the second load)
// no more: they take the code paths of the runs they repeat (that they do is what they
// check, in the release build), and the first load already boots the game after a run.
#ifndef CARTRIDGE_REPEATED_RUNS
#define CARTRIDGE_REPEATED_RUNS 1
#endif
constexpr bool repeated_runs = CARTRIDGE_REPEATED_RUNS;

class Scenarios : public ::testing::TestWithParam<const Scenario*> {};

// One scenario, played four times from reset. The first run takes the state after the
// scenario's save frame and must reach the script's exit with every routine translated
// and the scenario's checks passed. The second, which takes no state, must give the same
// frame, screen and state hashes (so saving a state leaves the run as it was, and nothing
// of the first run carries into the next). The third and fourth replay the run to the save
// frame (a save state holds the machine, not the script), load the state there and go on:
// loaded twice, the state continues the same way to the same machine state, and as the
// run that was never interrupted for what the scenario checks: the script's end within a
// frame of it, the same checks passed. (Not the whole machine state, nor always the same
// frame count: the state is taken between machine frames, while the game is still inside
// its frame's work, and a restored game starts that frame's work over at the top of its
// mode's loop, with a shallower stack; on the title that moves what follows by one frame.)
TEST_P(Scenarios, RunsAsIntendedAlikeTwiceAndOnFromAMidRunState) {
    const Scenario& s = *GetParam();
    const auto evidence = fresh_dir(s.name);
    const std::string state = (evidence / "mid_run.bin").string();

    const RunResult straight = scenario_play(s, evidence.c_str(), s.save_frame, state.c_str());
    expect_exited(s, straight);
    expect_all_translated(evidence);
    s.check(s);
    std::printf("[cartridge] %s: %d frames, %u distinct translated routines executed\n", s.name,
                straight.frames, cart_routines_run());
    ASSERT_TRUE(std::filesystem::exists(state));

    if (repeated_runs) {
        const RunResult again = scenario_play(s, evidence.c_str());
        EXPECT_EQ(straight.frames, again.frames);
        EXPECT_EQ(straight.frame_hash, again.frame_hash);
        EXPECT_EQ(straight.screen_hash, again.screen_hash);
        EXPECT_EQ(straight.state_hash, again.state_hash);
    }
    std::printf("[cartridge] %s: frame %d, framebuffer hash %016llX, state hash %016llX\n", s.name,
                straight.frames, static_cast<unsigned long long>(straight.screen_hash),
                static_cast<unsigned long long>(straight.state_hash));

    const RunResult first = scenario_play(s, evidence.c_str(), s.save_frame, state.c_str(), true);
    if (repeated_runs) {
        const RunResult second =
            scenario_play(s, evidence.c_str(), s.save_frame, state.c_str(), true);
        EXPECT_EQ(first.frames, second.frames);
        EXPECT_EQ(first.frame_hash, second.frame_hash);
        EXPECT_EQ(first.state_hash, second.state_hash);
    }
    EXPECT_LE(std::abs(first.frames - straight.frames), 1);
    expect_exited(s, first);
    expect_all_translated(evidence);
    s.check(s);
    std::filesystem::remove_all(evidence);
}

std::string scenario_name(const ::testing::TestParamInfo<const Scenario*>& info) {
    return info.param->name;
}

std::vector<const Scenario*> all_scenarios() {
    std::vector<const Scenario*> v;
    for (const Scenario& s : scenarios()) v.push_back(&s);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Cartridge, Scenarios, ::testing::ValuesIn(all_scenarios()), scenario_name);

}   // namespace
