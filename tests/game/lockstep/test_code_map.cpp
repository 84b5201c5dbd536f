// The code image's map as the lockstep reads it: a departure's line gives its changes as
// the translation check parsed them and whether its choice can be forced; a line the map's
// form does not have stops the load, naming the line. The game's image holds a pinned count
// of each kind of untranslated range (the image builder audits each against the marker of
// the source that makes it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "code_image.h"
#include "test_files.h"

namespace {

// A code image of two bytes whose map holds `lines`.
lockstep::CodeImage load_map(const files_test::TempDir& dir, const std::string& lines) {
    files_test::write_file(dir.file("game_code.bin"), std::string("\x4E\x75", 2));
    files_test::write_file(dir.file("game_code.map"),
                           "C 000000 000002 fix game/fix.cpp 3 RTS\n" + lines);
    return lockstep::code_load(dir.path);
}

TEST(CodeMap, DepartureLinesGiveTheirParsedChanges) {
    files_test::TempDir dir;
    const auto c =
        load_map(dir, "D 000000 000000 fix game/fix.cpp 2 forcible D0,A7,flags,cycles,flow->return,"
                      "$FF0000-$FF000F,$C00004-$C00007 native only, not in the game: a; "
                      "changes: D0, SP, flags, cycles, flow -> return, memory $FF0000-$FF000F\n"
                      "D 000002 000002 fix game/fix.cpp 4 fixed none native only, not in "
                      "the game: b; changes: none\n");
    ASSERT_EQ(c.error, "");
    ASSERT_EQ(c.departures.size(), 2u);
    const auto& a = c.departures[0];
    EXPECT_TRUE(a.forcible);
    EXPECT_EQ(a.line, 2);
    EXPECT_EQ(a.changes.regs, 0x8001);
    EXPECT_TRUE(a.changes.flags && a.changes.cycles && a.changes.flow);
    ASSERT_EQ(a.changes.ranges.size(), 2u);
    EXPECT_EQ(a.changes.ranges[1], std::make_pair(0xC00004u, 0xC00007u));
    EXPECT_EQ(a.text.rfind("native only, not in the game: a; changes: D0", 0), 0u) << a.text;
    const auto& b = c.departures[1];
    EXPECT_FALSE(b.forcible);
    EXPECT_FALSE(b.changes.regs || b.changes.flags || b.changes.cycles || b.changes.flow);
    EXPECT_TRUE(b.changes.ranges.empty());
}

TEST(CodeMap, ALineOutOfTheFormStopsTheLoad) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"D 000000 000000 fix game/fix.cpp 2 forcible D0,X9 text", "`X9` is none of"},
        {"D 000000 000000 fix game/fix.cpp 2 forcible D0, text", "`` is none of"},
        {"D 000000 000000 fix game/fix.cpp 2 forcible flow text", "`flow` is none of"},
        {"D 000000 000000 fix game/fix.cpp 2 forcible $FF0000-$FF00 text", "is none of"},
        {"D 000000 000000 fix game/fix.cpp 2 D0 text", "not a departure line"},
        {"D 000000 000000 fix game/fix.cpp 2 fixed", "not a departure line"},
    };
    for (const auto& k : cases) {
        files_test::TempDir dir;
        const auto c = load_map(dir, std::string(k.line) + "\n");
        EXPECT_NE(c.error.find("game_code.map:2: "), std::string::npos)
            << k.line << ": " << c.error;
        EXPECT_NE(c.error.find(k.says), std::string::npos) << k.line << ": " << c.error;
    }
}

TEST(CodeMap, TheGamesUntranslatedRangesArePinned) {
    const auto& c = lockstep::code_image();
    ASSERT_EQ(c.error, "");
    const auto count = [&](lockstep::Kind k) {
        return std::count_if(c.ranges.begin(), c.ranges.end(),
                             [&](const lockstep::Range& r) { return r.kind == k; });
    };
    // `short by N bytes` tails and gaps the translation falls through, and the code after a
    // `followed by: untranslated code` or `alignment` marker or between two instructions.
    EXPECT_EQ(count(lockstep::Kind::skip), 41);
    EXPECT_EQ(count(lockstep::Kind::untranslated), 14);
}

}   // namespace
