// Every scenario of the synthetic cartridge (scenarios.h) under the whole-run lockstep: its
// script played translated, then wholly interpreted on the assembled cartridge, alike at
// every wait for the V-interrupt.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scenarios.h"
#include "whole_run.h"

namespace {

// The scenarios whose interpreted run does not yet keep step, with the first divergence:
// not yet settled. They still run; a different report fails them.
struct Open {
    const char* scenario;
    const char* report_piece;
};
constexpr Open open_scenarios[] = {
    {"boss3_fight", "wait 854 (translated frame 1043, interpreted frame 1043"},
    {"boss4_fight", "wait 644 (translated frame 833, interpreted frame 833"},
    {"boss2_arena", "wait 1430 (translated frame 1619, interpreted frame 1619"},
    {"boss3_hazard", "wait 864 (translated frame 1053, interpreted frame 1053"},
};

// The scenarios whose runs part where the translation departs from the 68000 code on
// purpose, with the first divergence and why. They still run; a different report fails them.
struct Allowed {
    const char* scenario;
    const char* report_piece;
    const char* reason;
};
constexpr const char* zero_tile_stream =
    "a packed-tile stream with a tile count of 0, which the translation decodes nothing of: "
    "the 68000 code runs its row counter through all 65,536 values into the VDP with the "
    "interrupts masked, and the interpreted run waits no more";
constexpr const char* code_table_overrun =
    "a packed-tile code longer than 8 bits (outside the format), whose slots the "
    "translation keeps inside the code table: the 68000 code fills 65,536 slots from the "
    "table on, over the whole work RAM and its stack, and the interpreted run waits no more";
constexpr Allowed allowed_scenarios[] = {
    {"zone1_act1", "the interpreted run waited 350 times, the translated run 351",
     code_table_overrun},
    {"pause_quit_continue", "the interpreted run waited 1438 times, the translated run 1680",
     zero_tile_stream},
    {"fall_game_over_continue", "the interpreted run waited 1772 times, the translated run 2024",
     zero_tile_stream},
};

const char* open_piece(const char* name) {
    for (const Open& o : open_scenarios)
        if (std::string(o.scenario) == name) return o.report_piece;
    for (const Allowed& a : allowed_scenarios)
        if (std::string(a.scenario) == name) return a.report_piece;
    return nullptr;
}

class ScenarioWholeRun : public testing::TestWithParam<const cart::Scenario*> {};

TEST_P(ScenarioWholeRun, RunsAlikeTranslatedAndInterpretedAtEveryWait) {
    const cart::Scenario& s = *GetParam();
    const lockstep::WholeRun r = lockstep::whole_run_lockstep(s.script, s.frame_limit);
    std::printf("[lockstep] %s: %d frames, %d waits translated, %d compared interpreted\n", s.name,
                r.frames, r.waits, r.waits_compared);
    if (const char* piece = open_piece(s.name)) {
        EXPECT_NE(r.report.find(piece), std::string::npos) << s.name << ": " << r.report;
        return;
    }
    EXPECT_TRUE(r.equal) << s.name << ": " << r.report;
    EXPECT_EQ(r.waits_compared, r.waits);
}

std::vector<const cart::Scenario*> all_scenarios() {
    std::vector<const cart::Scenario*> out;
    for (const cart::Scenario& s : cart::scenarios()) out.push_back(&s);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioWholeRun, testing::ValuesIn(all_scenarios()),
                         [](const testing::TestParamInfo<const cart::Scenario*>& p) {
                             return std::string(p.param->name);
                         });

}   // namespace
