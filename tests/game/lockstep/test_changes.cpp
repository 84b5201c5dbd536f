// The lockstep's parser of a departure's `changes:` list against the table of cases the
// translation check's parser is tested against too (tests/scripts/transcheck/).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "code_image.h"

namespace {

// What `c` names, in the table's order.
std::string named(const lockstep::Changes& c) {
    std::string out;
    const auto add = [&](const std::string& w) { out += (out.empty() ? "" : " ") + w; };
    for (int r = 0; r < 16; ++r)
        if (c.regs >> r & 1) add(std::string(1, r < 8 ? 'D' : 'A') + std::to_string(r % 8));
    if (c.flags) add("flags");
    if (c.flow) add("flow");
    if (c.cycles) add("cycles");
    for (const auto& [lo, hi] : c.ranges)
        add("memory " + lockstep::hex(lo) + "-" + lockstep::hex(hi));
    return out;
}

TEST(ChangesGrammar, EveryCaseOfTheSharedTable) {
    std::ifstream in(LOCKSTEP_CHANGES_CASES);
    ASSERT_TRUE(in) << LOCKSTEP_CHANGES_CASES;
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        const auto bar = line.find(" | ");
        if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
        const std::string text = line.substr(0, bar), want = line.substr(bar + 3);
        lockstep::Changes c;
        std::string error;
        const bool ok = lockstep::changes_parse(
            "native only, not in the game: planted; changes: " + text, c, error);
        if (want == "error") {
            EXPECT_FALSE(ok) << "`" << text << "` is taken as " << named(c);
            EXPECT_NE(error, "") << text;
        } else {
            EXPECT_TRUE(ok) << text << ": " << error;
            EXPECT_EQ(named(c), want) << text;
        }
        ++cases;
    }
    EXPECT_GT(cases, 20);
    // A marker without a list names nothing.
    lockstep::Changes c;
    std::string error;
    EXPECT_TRUE(lockstep::changes_parse("native only, not in the game: planted", c, error));
    EXPECT_EQ(named(c), "");
}

}   // namespace
