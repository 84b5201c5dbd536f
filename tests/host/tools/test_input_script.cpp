// Input scripts: the parser's directives and errors, the loader's limits, and the frame
// semantics of the stepper (WAIT, PRESS, HOLD/RELEASE, memory waits and writes, requests,
// EXIT), with a failed assertion ending the program with code 3.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "input_script.h"
#include "test_files.h"

namespace {

// A small 68000 memory for the stepper's bus operations.
std::map<std::uint32_t, std::uint8_t> memory;
// Each entry is the width, the address and the value, the last two in decimal: a byte $FF written
// to $FFF601 is recorded as "8:16774657=255". The order is that of the calls.
std::vector<std::string> writes;

// Looking up an absent address in the map creates it as 0, so memory a test has not set reads as
// zero.
std::uint8_t read8(std::uint32_t a) {
    return memory[a];
}
// The high byte comes from the lower address, so a test that sets single bytes for a word wait
// must put the high one first.
std::uint16_t read16(std::uint32_t a) {
    return static_cast<std::uint16_t>(memory[a] << 8 | memory[a + 1]);
}
void write8(std::uint32_t a, std::uint8_t v) {
    memory[a] = v;
    writes.push_back("8:" + std::to_string(a) + "=" + std::to_string(v));
}
void write16(std::uint32_t a, std::uint16_t v) {
    memory[a] = static_cast<std::uint8_t>(v >> 8);
    memory[a + 1] = static_cast<std::uint8_t>(v);
    writes.push_back("16:" + std::to_string(a) + "=" + std::to_string(v));
}
// Only records the call and leaves memory unchanged, unlike the two narrower writes. A script that
// waits for a value it wrote with WRITE_RAM32 would not see it here.
void write32(std::uint32_t a, std::uint32_t v) {
    writes.push_back("32:" + std::to_string(a) + "=" + std::to_string(v));
}

void step(std::uint64_t frame) {
    input_script_step(frame, read8, read16, write8, write16, write32);
}

// Loads a script from text; true when it loaded.
bool load(const std::string& text) {
    files_test::TempDir dir;
    files_test::write_file(dir.file("s.txt"), text);
    // gtest allows one capture of each stream at a time, so load must not be called while a test
    // is capturing. Tests that check the loader's messages call input_script_load themselves.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int r = input_script_load(dir.file("s.txt").c_str());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return r == 1;
}

// The script's state is global and outlives a test, so each test starts from a reset script, empty
// memory and an empty list of writes.
class InputScript : public testing::Test {
  protected:
    void SetUp() override {
        memory.clear();
        writes.clear();
        input_script_reset();
    }
    // Steps frames from..to (inclusive), quietly, and returns the held mask of each.
    std::vector<int> held_over(std::uint64_t from, std::uint64_t to) {
        std::vector<int> held;
        testing::internal::CaptureStdout();
        for (std::uint64_t f = from; f <= to; ++f) {
            step(f);
            // The mask is read after the frame's directives have run, so a HOLD or PRESS already
            // shows in the frame that executes it.
            held.push_back(input_script_held());
        }
        testing::internal::GetCapturedStdout();
        return held;
    }
};

TEST_F(InputScript, ParseErrors) {
    const char* bad[] = {
        "JUMP 3",             // unknown keyword
        "WAIT",               // missing argument
        "WAIT ten",           // not a number
        "WAIT -1",            // negative
        "WAIT 0x100000000",   // beyond 32 bits
        "HOLD",               // missing button
        "HOLD X",             // not one of the eight buttons
        "RELEASE MODE",
        "PRESS A",   // missing frame count
        "PRESS Q 3",
        "ASSERT_RAM8 FF0000",   // missing value
        "WAIT_RAM16 FFZZ 1",    // not hexadecimal
        "WRITE_RAM32",
        "SAVE_STATE",
        "LOAD_STATE",
        "DUMP_RAM",
        "DUMP_VRAM",
        "EXIT 256",   // beyond an exit status
        "EXIT -1",
        "EXIT 3x",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        testing::internal::CaptureStderr();
        // The line number is whatever the caller passes and is only repeated in the message. A
        // refused line returns 0 and adds no directive, as the count after the loop confirms.
        EXPECT_EQ(input_script_parse_line(line, 7), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("input_script: parse error at line 7: ") + line + "\n");
    }
    EXPECT_EQ(input_script_directive_count(), 0);
}

// A compare with a value wider than what it reads would never hold: refused when read.
TEST_F(InputScript, CompareValuesWiderThanTheReadAreRefused) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"ASSERT_RAM8 FF0000 100", "FF"},
        {"WAIT_RAM8 FFF600 1FF", "FF"},
        {"ASSERT_RAM16 FF0000 10000", "FFFF"},
        {"WAIT_RAM16 FFF600 FFFFFFFF", "FFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStderr();
        // The message names the largest value the read can give: a byte compare with $100 is
        // refused as above $FF, and a word compare with $10000 as above $FFFF.
        EXPECT_EQ(input_script_parse_line(c.line, 4), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("input_script: parse error at line 4: ") + c.line +
                      " (value above $" + c.reason + ")\n");
    }
    EXPECT_EQ(input_script_directive_count(), 0);
    // The widest values that fit, and writes (which keep the low bits), still pass.
    for (const char* line : {"ASSERT_RAM8 FF0000 FF", "WAIT_RAM16 FF0000 FFFF",
                             "WRITE_RAM8 FF0000 1234", "WRITE_RAM16 FF0000 12345678"})
        EXPECT_EQ(input_script_parse_line(line, 1), 1) << line;
}

// Keywords and buttons match in either case, and tokens beyond those a directive needs are
// ignored. RELEASE, SCREENSHOT and EXIT also work without an argument. Empty and comment lines
// return 1 as well, so a return of 1 does not mean that a directive was added.
TEST_F(InputScript, AcceptedLines) {
    const char* good[] = {
        "",
        "   # only a comment",
        "WAIT 0",
        "wait 0x10  # comment",
        "WAIT 010",
        "hold a",
        "Release",
        "RELEASE start",
        "PRESS Start 2 extra tokens",
        "ASSERT_RAM8 0xFFF600 0C",
        "WRITE_RAM16 FFF600 1234",
        "SCREENSHOT",
        "EXIT",
        "EXIT 255",
        "\tSAVE_STATE  slot.bin\t",
    };
    for (const char* line : good) {
        SCOPED_TRACE(line);
        EXPECT_EQ(input_script_parse_line(line, 1), 1);
    }
    // Every line but the empty one and the comment is a directive.
    EXPECT_EQ(input_script_directive_count(), 13);
}

TEST_F(InputScript, LoaderLimits) {
    std::string many;
    for (int i = 0; i < 4096; ++i) many += "WAIT 0\n";
    // Exactly 4096 directives still fit; the load below adds one more and is refused.
    EXPECT_TRUE(load(many));
    EXPECT_EQ(input_script_directive_count(), 4096);
    EXPECT_TRUE(input_script_active());

    testing::internal::CaptureStderr();
    files_test::TempDir dir;
    files_test::write_file(dir.file("s.txt"), many + "WAIT 0\n");
    EXPECT_EQ(input_script_load(dir.file("s.txt").c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "input_script: too many directives (>4096)\n");
    // The failed load also drops the script loaded before it, which was active until then.
    EXPECT_FALSE(input_script_active());

    // A line longer than 255 characters fails the load instead of being cut.
    EXPECT_FALSE(load("WAIT 1\nSAVE_STATE " + std::string(300, 'p') + "\n"));
    EXPECT_FALSE(input_script_active());
    EXPECT_EQ(input_script_directive_count(), 0);
    // A path of 259 characters fits; the loader's pieces limit the line first.
    EXPECT_TRUE(load("SAVE_STATE " + std::string(240, 'p') + "\n"));

    // One bad line makes the whole load fail.
    EXPECT_FALSE(load("WAIT 1\nHOLD A\nBOGUS\nEXIT\n"));
    EXPECT_FALSE(input_script_active());

    // A line of exactly 255 characters fits; a NUL byte is named as what it is; a UTF-8
    // byte-order mark before the first directive is skipped.
    EXPECT_TRUE(load("SAVE_STATE " + std::string(244, 'p') + "\nEXIT\n"));
    {
        files_test::TempDir nul;
        // The length is given because the string would otherwise end at the NUL. The three lines
        // take 7, 8 and 7 bytes, 22 in all, with the NUL in the second.
        files_test::write_file(nul.file("s.txt"), std::string("WAIT 1\nWAIT\0 2\nEXIT 0\n", 22));
        testing::internal::CaptureStderr();
        EXPECT_EQ(input_script_load(nul.file("s.txt").c_str()), 0);
        // The line is quoted only as far as the NUL, with dots after it.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "input_script: parse error at line 2: WAIT... (NUL byte in the line)\n");
    }
    // The escape \xBF ends here only because W is not a hexadecimal digit; a directive starting
    // with A to F would be read as part of it. The carriage returns before the line ends are
    // accepted too, and the count of 2 shows that nothing extra was parsed.
    ASSERT_TRUE(load("\xEF\xBB\xBFWAIT 1\r\nEXIT 3\r\n"));
    EXPECT_EQ(input_script_directive_count(), 2);

    testing::internal::CaptureStderr();
    EXPECT_EQ(input_script_load("/nonexistent/script.txt"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "input_script: cannot open '/nonexistent/script.txt'\n");
}

TEST_F(InputScript, PressHoldsForItsFramesAndReleasesBeforeTheNextDirectives) {
    // PRESS START 2 on frame 10: held on 10 and 11, released before frame 12's directives.
    ASSERT_TRUE(load("WAIT 10\nPRESS START 2\nWAIT 2\nHOLD A\n"));
    // The index is the frame number. PRESS does not block, so WAIT 2 starts in frame 10 as well
    // and ends in frame 12, just when START ($80) is let go and HOLD A ($40) takes effect.
    const std::vector<int> held = held_over(0, 13);
    const std::vector<int> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x80, 0x40, 0x40};
    EXPECT_EQ(held, expected);
}

TEST_F(InputScript, WaitZeroRunsTheNextDirectiveInTheSameFrame) {
    ASSERT_TRUE(load("WAIT 0\nHOLD B\nWAIT 1\nhold c\nRELEASE B\nWAIT 1\nRELEASE\n"));
    // The first step is frame 5, and the waits count from the frame in which they are reached, not
    // from frame 0. Frame 5 holds B ($10), frame 6 swaps it for C ($20), and in frame 7 a RELEASE
    // without a button clears everything.
    const std::vector<int> held = held_over(5, 8);
    const std::vector<int> expected = {0x10, 0x20, 0x00, 0x00};
    EXPECT_EQ(held, expected);
}

// Each button has its own end frame. With all eight pressed in frame 0, frame 1 keeps DOWN, A and
// START: $02 + $40 + $80 = $C2. Then DOWN ends, leaving $C0, and after it A, leaving $80. For a
// button pressed twice the later end counts: ends at frames 3 and 2 keep A held through frame 2.
TEST_F(InputScript, OverlappingPressesAreAllReleased) {
    const struct {
        const char* name;
        const char* script;
        std::vector<int> held;   // frames 0 to 4
    } cases[] = {
        {"five buttons at once",
         "PRESS UP 1\nPRESS DOWN 1\nPRESS LEFT 1\nPRESS RIGHT 1\nPRESS A 1\n",
         {0x4F, 0, 0, 0, 0}},
        {"all eight, different lengths",
         "PRESS UP 1\nPRESS DOWN 2\nPRESS LEFT 1\nPRESS RIGHT 1\nPRESS A 3\nPRESS B 1\n"
         "PRESS C 1\nPRESS START 4\n",
         {0xFF, 0xC2, 0xC0, 0x80, 0}},
        {"one button twice: the later end wins",
         "PRESS A 3\nWAIT 1\nPRESS A 1\n",
         {0x40, 0x40, 0x40, 0, 0}},
        {"a longer second press extends the first",
         "PRESS A 1\nPRESS A 3\n",
         {0x40, 0x40, 0x40, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture without a reset between them. This works because each script
        // has let go of its buttons by frame 4, so the next one starts with an empty mask and
        // frame 0 again.
        ASSERT_TRUE(load(c.script));
        EXPECT_EQ(held_over(0, 4), c.held);
    }
}

TEST_F(InputScript, SeveralRequestsOfOneKindInOneFrameAreAllCarriedOutInOrder) {
    ASSERT_TRUE(load("SAVE_STATE a.bin\nLOAD_STATE b.bin\nSAVE_STATE c.bin\nDUMP_RAM r1.bin\n"
                     "DUMP_RAM r2.bin\nSCREENSHOT\nSCREENSHOT s2.png\n"));
    testing::internal::CaptureStdout();
    // Requests do not block the script, so a single step queues all seven. SCREENSHOT without a
    // path is queued as screenshot.png.
    step(0);
    testing::internal::GetCapturedStdout();
    const std::vector<std::pair<ScriptRequest, std::string>> expected = {
        {script_request_save_state, "a.bin"},  {script_request_load_state, "b.bin"},
        {script_request_save_state, "c.bin"},  {script_request_dump_ram, "r1.bin"},
        {script_request_dump_ram, "r2.bin"},   {script_request_screenshot, "screenshot.png"},
        {script_request_screenshot, "s2.png"},
    };
    std::vector<std::pair<ScriptRequest, std::string>> taken;
    ScriptRequest kind;
    char buf[300];
    while (input_script_take_request(&kind, buf, sizeof buf)) taken.emplace_back(kind, buf);
    // Taken without naming a kind, the requests come out in script order across all kinds. The
    // order matters: a save, a load and another save would give different files if they were
    // grouped.
    EXPECT_EQ(taken, expected);
}

TEST_F(InputScript, MemoryWaitsAndWrites) {
    ASSERT_TRUE(load("WAIT_RAM8 FFF600 0C\nWRITE_RAM8 FFF601 1FF\nWAIT_RAM16 FFF602 BEEF\n"
                     "WRITE_RAM16 0xFF0000 12345\nWRITE_RAM32 FF0004 DEADBEEF\nEXIT 4\n"));
    testing::internal::CaptureStdout();
    step(1);
    step(2);
    EXPECT_TRUE(writes.empty());   // the value has not appeared: the script waits
    // Satisfies the first wait only. In frame 3 the script passes it, writes the byte and stops
    // again at WAIT_RAM16, so one write is expected.
    memory[0xFFF600] = 0x0C;
    step(3);
    EXPECT_EQ(writes, std::vector<std::string>{"8:16774657=255"});
    memory[0xFFF602] = 0xBE;
    memory[0xFFF603] = 0xEF;
    step(4);
    const std::string out = testing::internal::GetCapturedStdout();
    // Values wider than the write keep their low bits: $1FF becomes $FF (255), and $12345 becomes
    // $2345 (9029). Once the word at $FFF602 reads $BEEF, both remaining writes and EXIT run in
    // the same frame.
    EXPECT_EQ(writes, (std::vector<std::string>{"8:16774657=255", "16:16711680=9029",
                                                "32:16711684=3735928559"}));
    EXPECT_EQ(out, "[input_script] WRITE_RAM8 at frame 3 ($FFF601=$FF)\n"
                   "[input_script] WRITE_RAM16 at frame 4 ($FF0000=$2345)\n"
                   "[input_script] WRITE_RAM32 at frame 4 ($FF0004=$DEADBEEF)\n"
                   "[input_script] EXIT 4 at frame 4\n");
    EXPECT_TRUE(input_script_exit_requested());
    EXPECT_EQ(input_script_exit_code(), 4);
}

// The functions for one kind take the oldest pending request of that kind and skip the others, so
// the save states can be fetched although the screenshot was requested first. When none of the
// kind is left they return false.
TEST_F(InputScript, RequestsArePendingUntilTaken) {
    ASSERT_TRUE(load("SCREENSHOT\nSAVE_STATE a.bin\nSAVE_STATE b.bin\nLOAD_STATE c.bin\n"
                     "DUMP_RAM r.bin\nDUMP_VRAM v.bin\nEXIT\nHOLD A\n"));
    testing::internal::CaptureStdout();
    step(9);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[input_script] SCREENSHOT requested at frame 9 (path=screenshot.png)\n"),
              std::string::npos);
    EXPECT_NE(out.find("[input_script] DUMP_VRAM requested at frame 9 (path=v.bin)\n"),
              std::string::npos);
    char buf[300];
    ASSERT_TRUE(input_script_take_save_state(buf, sizeof buf));
    EXPECT_STREQ(buf, "a.bin");   // both are kept, the first first
    ASSERT_TRUE(input_script_take_save_state(buf, sizeof buf));
    EXPECT_STREQ(buf, "b.bin");
    EXPECT_FALSE(input_script_take_save_state(buf, sizeof buf));
    ASSERT_TRUE(input_script_take_load_state(buf, sizeof buf));
    EXPECT_STREQ(buf, "c.bin");
    ASSERT_TRUE(input_script_take_dump_ram(buf, sizeof buf));
    EXPECT_STREQ(buf, "r.bin");
    ASSERT_TRUE(input_script_take_dump_vram(buf, sizeof buf));
    EXPECT_STREQ(buf, "v.bin");
    ASSERT_TRUE(input_script_take_screenshot(buf, sizeof buf));
    EXPECT_STREQ(buf, "screenshot.png");
    // EXIT stopped the frame: the HOLD after it has not run.
    EXPECT_TRUE(input_script_exit_requested());
    EXPECT_EQ(input_script_exit_code(), 0);
    EXPECT_EQ(input_script_held(), 0);
}

// HOLD A is valid and precedes the bad line, yet it must not run: a script that failed to load is
// dropped whole.
TEST_F(InputScript, InactiveScriptDoesNothing) {
    EXPECT_FALSE(load("HOLD A\nBAD LINE\n"));
    step(0);
    EXPECT_EQ(input_script_held(), 0);
    EXPECT_FALSE(input_script_exit_requested());
}

using InputScriptDeathTest = InputScript;

// gtest runs suites whose names end in DeathTest before the others, hence the alias of the
// fixture.
TEST_F(InputScriptDeathTest, FailedAssertionEndsTheRunWithCodeThree) {
    ASSERT_TRUE(load("WAIT 2\nASSERT_RAM16 FFF600 0102\n"));
    memory[0xFFF600] = 0x01;
    memory[0xFFF601] = 0x03;
    files_test::TempDir dir;   // keeps last_error.log out of the build tree
    // The block runs in a child process, so its change of directory does not reach the test
    // itself. Exit codes 99 and 0 mark a failed chdir and an assertion that did not stop the run;
    // neither can pass for 3. The dollar signs are escaped because the expected text is a regular
    // expression.
    EXPECT_EXIT(
        {
            if (chdir(dir.path.c_str()) != 0) std::exit(99);
            for (std::uint64_t f = 0; f < 3; ++f) step(f);
            std::exit(0);
        },
        testing::ExitedWithCode(3),
        "CRASH REPORT  frame=2  reason: input_script line 2: ASSERT_RAM16 \\$FFF600 expected "
        "\\$0102 got \\$0103");
    ASSERT_TRUE(load("ASSERT_RAM8 FFF600 01\nASSERT_RAM8 FFF601 04\n"));
    EXPECT_EXIT(
        {
            if (chdir(dir.path.c_str()) != 0) std::exit(99);
            step(0);
            std::exit(0);
        },
        testing::ExitedWithCode(3),
        "reason: input_script line 2: ASSERT_RAM8 \\$FFF601 expected \\$04 got \\$03");
}

}   // namespace
