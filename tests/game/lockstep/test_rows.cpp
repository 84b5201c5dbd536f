// Routine lockstep over every dispatch row: each row's native body against the interpreter
// on the assembled cartridge, from LOCKSTEP_STATES seeded states a row (200 by default, 25
// in the sanitizer build), in eight shards. A divergence fails the shard unless
// allow_list.txt lists it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "code_image.h"
#include "dispatch.h"
#include "row_lockstep.h"

namespace {

using namespace lockstep;

constexpr int shards = 8;

#ifndef LOCKSTEP_DEFAULT_STATES
#define LOCKSTEP_DEFAULT_STATES 200
#endif

int states_a_row() {
    const char* v = std::getenv("LOCKSTEP_STATES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : LOCKSTEP_DEFAULT_STATES;
}

// allow_list.txt: `routine | a piece of the divergence's text | reason`, one a line; `#`
// starts a comment. A divergence is allowed when the report names the routine (as the row
// or as the instruction it blames) and holds the piece. A divergence whose interpreted run
// passed a departure from the game's code (a `(native only, not in the game: ...)` marker
// in the source, which the code image carries) is allowed for that departure's reason.
struct Allowed {
    std::string routine, match, reason;
};

std::vector<Allowed> allow_list() {
    std::vector<Allowed> out;
    std::ifstream in(LOCKSTEP_ALLOW_LIST);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto a = line.find(" | "), b = line.find(" | ", a == std::string::npos ? 0 : a + 3);
        if (a == std::string::npos || b == std::string::npos) continue;
        out.push_back({line.substr(0, a), line.substr(a + 3, b - a - 3), line.substr(b + 3)});
    }
    return out;
}

const Allowed* allowed(const std::vector<Allowed>& list, const std::string& routine,
                       const std::string& report) {
    // The routine is the row's, or the one the report blames (a callee's divergence shows
    // in every row that calls it).
    for (const Allowed& a : list)
        if ((a.routine == routine || report.find(a.routine + " at $") != std::string::npos) &&
            report.find(a.match) != std::string::npos)
            return &a;
    return nullptr;
}

class RowLockstep : public testing::TestWithParam<int> {};

TEST_P(RowLockstep, EveryRowMatchesItsOwnCode) {
    ASSERT_EQ(code_image().error, "");
    row_setup();
    const std::vector<Allowed> list = allow_list();
    const int states = states_a_row();
    const std::uint32_t rows = dispatch_entry_count();
    std::uint32_t compared = 0, diverging = 0, allowed_rows = 0;
    std::uint64_t runs = 0, runaways = 0, waits = 0;
    std::map<std::string, int> by_reason;
    // LOCKSTEP_ROW=<hex address>: that row alone, its allowed divergences printed too.
    const char* only_text = std::getenv("LOCKSTEP_ROW");
    const std::uint32_t only =
        only_text ? static_cast<std::uint32_t>(std::strtoul(only_text, nullptr, 16)) : 0;
    for (std::uint32_t r = static_cast<std::uint32_t>(GetParam()); r < rows; r += shards) {
        const std::uint32_t addr = dispatch_entry_addr(r);
        if (only_text && addr != only) continue;
        const NativeRoutine fn = dispatch_lookup(addr);
        const Range* range = code_range(code_image(), addr);
        const std::string routine = range ? range->routine : "?";
        ++compared;
        std::string first;
        std::string why;   // the reason of the last allowed divergence
        std::int64_t cycles = 0;
        int returns = 0;
        for (int k = 0; k < states; ++k) {
            const RowResult res = row_run(addr, fn, static_cast<std::uint64_t>(k));
            ++runs;
            runaways += res.runaway;
            waits += res.waited;
            if (res.equal) {
                if (res.cycle_difference != 0) cycles += res.cycle_difference;
                ++returns;
                continue;
            }
            const Allowed* a = allowed(list, routine, res.report);
            const std::string reason = a ? a->reason : res.departure;
            if (!reason.empty() && only_text)
                std::printf("[lockstep] allowed (%s):\n%s", reason.c_str(), res.report.c_str());
            if (!reason.empty()) {
                why = reason;
                continue;
            }
            if (first.empty()) first = res.report;
        }
        if (!why.empty()) {
            ++allowed_rows;
            ++by_reason[why];
        }
        if (!first.empty()) {
            ++diverging;
            ADD_FAILURE() << first;
        }
        if (cycles != 0 && returns > 0)
            std::printf("[lockstep] cycles %s $%06X: interpreted - native %+.1f a return\n",
                        routine.c_str(), addr, static_cast<double>(cycles) / returns);
    }
    std::printf("[lockstep] shard %d: %u rows compared of %u, %llu states run (%llu ran to the "
                "cap, %llu reached the wait), %u rows diverging, %u rows allowed\n",
                GetParam(), compared, rows, static_cast<unsigned long long>(runs),
                static_cast<unsigned long long>(runaways), static_cast<unsigned long long>(waits),
                diverging, allowed_rows);
    for (const auto& [reason, n] : by_reason)
        std::printf("[lockstep] allowed: %d rows: %s\n", n, reason.c_str());
}

INSTANTIATE_TEST_SUITE_P(Shards, RowLockstep, testing::Range(0, shards),
                         [](const testing::TestParamInfo<int>& p) {
                             return "shard_" + std::to_string(p.param);
                         });

}   // namespace
