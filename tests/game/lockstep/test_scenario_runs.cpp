// Every scenario of the synthetic cartridge (scenarios.h) under the whole-run lockstep: its
// script played translated, then wholly interpreted on the assembled cartridge, alike at
// every wait for the V-interrupt.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scenarios.h"
#include "whole_run.h"

namespace {

// The scenarios whose runs part where the translation departs from the 68000 code on
// purpose, with the first divergence and why. They still run; a different report fails them.
struct Allowed {
    // Compared whole with Scenario::name, so a renamed scenario loses its allowance and falls
    // under the strict checks.
    const char* scenario;
    // Searched for as a substring of WholeRun::report. The "wait N (translated frame ..." pieces
    // stop before the caller addresses and the byte differences, so those may change unnoticed;
    // the wait and both frames may not.
    const char* report_piece;
    const char* reason;
};
constexpr const char* zero_tile_stream =
    "a packed-tile stream with a tile count of 0, which the translation decodes nothing of: "
    "the 68000 code runs its row counter through all 65,536 values into the VDP with the "
    "interrupts masked, and the interpreted run waits no more";
constexpr const char* boss4_body_cleared =
    "the fourth boss's body, deleted by its flight off, ends its frame there: the 68000 code "
    "goes on to animate the cleared record, leaving animation bytes in the freed slot, and "
    "queues it for display at level 0";
constexpr const char* hazard_cleared =
    "a splitting fire that its routine has deleted ends its frame there: the 68000 code goes "
    "on to queue the cleared record for display at level 0";
constexpr const char* code_table_overrun =
    "a packed-tile code longer than 8 bits (outside the format), whose slots the "
    "translation keeps inside the code table: the 68000 code fills 65,536 slots from the "
    "table on, over the whole work RAM and its stack, and the interpreted run waits no more";
// Waits count from 0, so "wait 644" is the 645th snapshot. A "waited 350 times" report is only
// written when no compared wait differed: all 350 matched, and the interpreted run ended without
// reaching the 351st.
constexpr Allowed allowed_scenarios[] = {
    {"zone1_act1", "the interpreted run waited 350 times, the translated run 351",
     code_table_overrun},
    {"pause_quit_continue", "the interpreted run waited 1438 times, the translated run 1680",
     zero_tile_stream},
    {"fall_game_over_continue", "the interpreted run waited 1772 times, the translated run 2024",
     zero_tile_stream},
    {"boss4_fight", "wait 644 (translated frame 830, interpreted frame 830", boss4_body_cleared},
    {"boss3_hazard", "wait 864 (translated frame 1050, interpreted frame 1050", hazard_cleared},
    {"boss3_fight", "wait 854 (translated frame 1040, interpreted frame 1040",
     "the third boss's flight off: once the body has deleted itself, the 68000 code goes on "
     "to animate it in its freed record, and its three parts go on following that record; "
     "the translation ends the body's frame at its delete and deletes a part whose body's "
     "slot no longer holds the boss"},
    {"boss2_arena", "wait 1431 (translated frame 1617, interpreted frame 1617",
     "the second boss's flight off: the 68000 code clears a beaten body's defeat flag, and "
     "its hit check, finding the flag clear with the defeat still marked, scores the defeat "
     "a second time; the translation keeps the flag, so a beaten body scores once"},
};

// Gives the report piece a scenario must produce, or null when its two runs have to be alike
// throughout.
const char* allowed_piece(const char* name) {
    for (const Allowed& a : allowed_scenarios)
        if (std::string(a.scenario) == name) return a.report_piece;
    return nullptr;
}

class ScenarioWholeRun : public testing::TestWithParam<const cart::Scenario*> {};

TEST_P(ScenarioWholeRun, RunsAlikeTranslatedAndInterpretedAtEveryWait) {
    const cart::Scenario& s = *GetParam();
    // The interpreted run stops at its first difference, so the report describes one divergence
    // and nothing after it.
    const lockstep::WholeRun r = lockstep::whole_run_lockstep(s.script, s.frame_limit);
    std::printf("[lockstep] %s: %d frames, %d waits translated, %d compared interpreted\n", s.name,
                r.frames, r.waits, r.waits_compared);
    if (const char* piece = allowed_piece(s.name)) {
        // Two runs that agree leave the report empty, so this fails as well once a listed
        // divergence disappears; the table entry must then go.
        EXPECT_NE(r.report.find(piece), std::string::npos) << s.name << ": " << r.report;
        return;
    }
    // Also false, with an empty report, when no frame was played, for instance because the script
    // did not load.
    EXPECT_TRUE(r.equal) << s.name << ": " << r.report;
    EXPECT_EQ(r.waits_compared, r.waits);
}

// The test parameters are pointers to the elements themselves, so cart::scenarios() must refer to
// a container that outlives the tests.
std::vector<const cart::Scenario*> all_scenarios() {
    std::vector<const cart::Scenario*> out;
    for (const cart::Scenario& s : cart::scenarios()) out.push_back(&s);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioWholeRun, testing::ValuesIn(all_scenarios()),
                         [](const testing::TestParamInfo<const cart::Scenario*>& p) {
                             // GoogleTest needs these names unique and made of letters, digits and
                             // underscores; boss4_fight becomes the last part of its test's full
                             // name, usable in a filter.
                             return std::string(p.param->name);
                         });

}   // namespace
