// The crash report: its text against a golden copy, the stack walk's plausibility rules,
// symbol loading and naming, and the copy appended to "last_error.log".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>

#include "crash_report.h"
#include "host_test_util.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "test_files.h"

namespace {

// Stores v most significant byte first, the 68000's order for a long. Only the low 16 bits of addr
// pick the place, so $FFFE04 lands at offset $FE04. All four bytes have to fit: the highest
// address used here, $FFFFFC, fills offsets $FFFC to $FFFF.
void put_long(std::uint32_t addr, std::uint32_t v) {
    std::uint8_t* p = m68k_work_ram + (addr & 0xFFFF);
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

std::string report(const char* reason, const M68kState* regs, std::uint32_t addr, int write,
                   std::uint64_t frame) {
    host_test::CaptureStream s;
    crash_report_print(s.f, reason, regs, addr, write, frame);
    return s.text();
}

// Gives each register a value of its own, so that a swapped or skipped one shows in the text: D3
// is $33333333 and A3 is $00FF0300.
M68kState registers_for_test() {
    M68kState r{};
    for (int i = 0; i < 8; ++i) {
        r.d[i] = 0x11111111u * static_cast<std::uint32_t>(i);
        r.a[i] = 0x00FF0000u + static_cast<std::uint32_t>(i) * 0x100;
    }
    // Replaces the loop's $00FF0700. The stack pointer now lies $200 bytes below the end of work
    // RAM, so the 256 bytes the walk scans all exist.
    r.a[7] = 0x00FFFE00;
    r.sr = 0x2704;
    return r;
}

// The symbols stay loaded after the calling test ends, which is why tests that expect no names
// clear the table first.
void load_symbols(const files_test::TempDir& dir, const std::string& text) {
    files_test::write_file(dir.file("annotations_from_disasm.csv"), text);
    crash_report_load_symbols(dir.file("annotations_from_disasm.csv").c_str());
}

// Must change together with registers_for_test and the data in GoldenText. The offset after a
// symbol is decimal: $001234 lies $34 bytes past obj_run at $001200, printed as +52.
const char* const golden_report =
    "\n"
    "=========================================================================\n"
    "  CRASH REPORT  frame=42  reason: instruction watchdog\n"
    "=========================================================================\n"
    "  Last access: WRITE $FF1234\n"
    "\n"
    "  Registers:\n"
    "    D0=$00000000 D1=$11111111 D2=$22222222 D3=$33333333\n"
    "    D4=$44444444 D5=$55555555 D6=$66666666 D7=$77777777\n"
    "    A0=$00FF0000 A1=$00FF0100 A2=$00FF0200 A3=$00FF0300\n"
    "    A4=$00FF0400 A5=$00FF0500 A6=$00FF0600 A7=$00FFFE00 (SP)\n"
    "    SR=$2704\n"
    "\n"
    "  Stack walk (A7=$FFFE00, scanning for return addresses):\n"
    "    [SP+$004] $001234 obj_run+52\n"
    "\n"
    "  Recent execution trail: (empty — rdb_on_block hooks not firing;\n"
    "                            regen with --reverse-debug to populate)\n"
    "\n"
    "  Symbol table: 2 entries loaded\n"
    "=========================================================================\n";

TEST(CrashReport, GoldenText) {
    files_test::TempDir dir;
    load_symbols(dir, "addr,name\n000200,reset\n001200,obj_run\n");
    // Zeroed RAM makes the untouched stack slots read as 0, which is below the lowest plausible
    // address, so only the longs placed below can produce a line.
    std::memset(m68k_work_ram, 0, m68k_work_ram_size);
    put_long(0xFFFE04, 0x00001234);
    // The walk steps by words: the long at +6 would be $12340000, plausible; an odd low word
    // after it keeps $001234 the only return address.
    put_long(0xFFFE08, 0xFFFF0000);
    const M68kState r = registers_for_test();
    EXPECT_EQ(report("instruction watchdog", &r, 0xFF1234, 1, 42), golden_report);
}

// A null reason prints as "(unspecified)", and null registers drop both the register block and the
// stack walk, which needs A7. The empty symbol table adds the hint to its last line.
TEST(CrashReport, WithoutRegistersOrReasonOrSymbols) {
    crash_report_clear_symbols();
    EXPECT_EQ(report(nullptr, nullptr, 0x00A11100, 0, 7),
              "\n"
              "=========================================================================\n"
              "  CRASH REPORT  frame=7  reason: (unspecified)\n"
              "=========================================================================\n"
              "  Last access: READ $A11100\n"
              "\n"
              "  Recent execution trail: (empty — rdb_on_block hooks not firing;\n"
              "                            regen with --reverse-debug to populate)\n"
              "\n"
              "  Symbol table: 0 entries loaded  (call crash_report_load_symbols at startup)\n"
              "=========================================================================\n");
}

TEST(CrashReport, StackWalkKeepsOnlyPlausibleReturnAddresses) {
    crash_report_clear_symbols();
    std::memset(m68k_work_ram, 0, m68k_work_ram_size);
    M68kState r = registers_for_test();
    put_long(0xFFFE00, 0x00000100);   // below $200
    put_long(0xFFFE04, 0x00001235);   // odd
    // The walk also reads the longs that straddle two of these values. From +$006 it sees
    // $1235FFFF, which is odd, and from +$00A $FFFF0040, whose low 24 bits, $FF0040, are too high.
    // Changing one value can make such a straddling long plausible.
    put_long(0xFFFE08, 0xFFFFFFFF);
    put_long(0xFFFE0C, 0x00400000);   // above $3FFFFF
    put_long(0xFFFE10, 0x00000200);   // the lowest plausible one
    put_long(0xFFFE14, 0x123FFFFE);   // high byte ignored: $3FFFFE
    std::string text = report("x", &r, 0, 0, 0);
    // The blank line at the end of the searched text shows that no entry follows +$014. With no
    // symbols loaded, the addresses stand without names.
    EXPECT_NE(text.find("    [SP+$010] $000200\n    [SP+$014] $3FFFFE\n\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("[SP+$000]"), std::string::npos);
    EXPECT_EQ(text.find("[SP+$004]"), std::string::npos);

    // At most 12 lines, and nothing read beyond the end of work RAM.
    for (std::uint32_t i = 0; i < 40; ++i) put_long(0xFFFE00 + 4 * i, 0x00001000);
    // The 40 candidates fill $FFFE00 to $FFFE9F, all inside the 256 bytes scanned, so the limit on
    // lines is what stops the list. Reads halfway between them give $10000000, which is 0 in 24
    // bits and adds nothing.
    text = report("x", &r, 0, 0, 0);
    int lines = 0;
    for (std::size_t at = text.find("[SP+$"); at != std::string::npos;
         at = text.find("[SP+$", at + 1))
        ++lines;
    EXPECT_EQ(lines, 12);
    // A7 now points at the last long of work RAM. One read fits; the next, two bytes on, would
    // need bytes past $FFFFFF, so the list must end after a single entry.
    r.a[7] = 0x00FFFFFC;
    put_long(0xFFFFFC, 0x00002000);
    text = report("x", &r, 0, 0, 0);
    EXPECT_NE(text.find("    [SP+$000] $002000\n\n"), std::string::npos) << text;

    std::memset(m68k_work_ram, 0, m68k_work_ram_size);
    r.a[7] = 0x00FFFE00;
    text = report("x", &r, 0, 0, 0);
    EXPECT_NE(text.find("    (no plausible return addresses found in top 256 bytes)\n"),
              std::string::npos);
}

TEST(CrashReport, SymbolFileAndNaming) {
    files_test::TempDir dir;
    // Four rows count: 0, 0x1200, 2000 and 1000. The header, the comment, the empty line, the bad
    // address and the blank name are dropped. Addresses are hexadecimal with or without 0x, blanks
    // after a name are trimmed, and rows need not be in address order.
    load_symbols(dir, "address,name,comment\n"
                      "0,reset_vector\n"
                      "   # a comment\n"
                      "\n"
                      "zz,not_a_number\n"
                      "0x1200,obj_run,extra column\n"
                      "3000,   \t\r\n"
                      "2000,late_routine \t\r\n"
                      "1000,early\n");
    EXPECT_EQ(crash_report_symbol_count(), 4);
    // A name reaches at most 512 bytes past its symbol. $001400 is $200 past obj_run and is still
    // named; $001401 is one byte too far, as is $000201 from reset_vector at 0.
    struct Case {
        std::uint32_t addr;
        const char* text;
    } cases[] = {
        {0x000000, "$000000 reset_vector"},
        {0x001200, "$001200 obj_run"},
        {0x001400, "$001400 obj_run+512"},
        {0x001401, "$001401"},
        {0x001000, "$001000 early"},
        {0x002002, "$002002 late_routine+2"},
        {0x000201, "$000201"},
    };
    for (const Case& c : cases) {
        char buf[64];
        crash_report_symbolize(buf, sizeof buf, c.addr);
        EXPECT_STREQ(buf, c.text);
    }
    // A file that cannot be opened keeps the table.
    EXPECT_EQ(crash_report_load_symbols(dir.file("missing.csv").c_str()), 0);
    // A null path is treated like a file that cannot be opened: it returns 0 and the four symbols
    // remain.
    EXPECT_EQ(crash_report_load_symbols(nullptr), 0);
    EXPECT_EQ(crash_report_symbol_count(), 4);
}

// What follows the last slash or backslash is replaced by the symbol file's name. Without a
// separator the bare name results, relative to the current directory.
TEST(CrashReport, SymbolsPathBesideTheRom) {
    char out[128];
    crash_report_symbols_path("/roms/pelko.bin", out, sizeof out);
    EXPECT_STREQ(out, "/roms/annotations_from_disasm.csv");
    crash_report_symbols_path("C:\\roms\\pelko.bin", out, sizeof out);
    EXPECT_STREQ(out, "C:\\roms\\annotations_from_disasm.csv");
    crash_report_symbols_path("pelko.bin", out, sizeof out);
    EXPECT_STREQ(out, "annotations_from_disasm.csv");
}

TEST(CrashReport, AppendsToLastErrorLog) {
    files_test::TempDir dir;
    char old_cwd[4096];
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    // The log goes to the current directory, so the test moves into its temporary one. No
    // assertion that could return early stands between here and the move back.
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    crash_report_clear_symbols();
    testing::internal::CaptureStderr();
    crash_report("first", nullptr, 0x10, 0, 1);
    crash_report("second", nullptr, 0x20, 1, 2);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(chdir(old_cwd), 0);
    // stderr receives the bare reports; the line with the time is written only to the log.
    EXPECT_EQ(err, report("first", nullptr, 0x10, 0, 1) + report("second", nullptr, 0x20, 1, 2));
    const std::string log = files_test::read_file(dir.file("last_error.log"));
    // "\n\n========== crash @ YYYY-MM-DD HH:MM:SS ==========\n", then the report.
    const std::string open = "\n\n========== crash @ ";
    const std::string close = " ==========\n";
    ASSERT_EQ(log.rfind(open, 0), 0u) << log;
    const std::string stamp = log.substr(open.size(), 19);
    // Checks the shape of the time, not its value: '#' stands for a digit, and the separators are
    // expected at 4, 7, 10, 13 and 16.
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const char want =
            i == 4 || i == 7 ? '-' : (i == 10 ? ' ' : (i == 13 || i == 16 ? ':' : '#'));
        if (want == '#')
            EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << stamp;
        else
            EXPECT_EQ(stamp[i], want) << stamp;
    }
    ASSERT_EQ(log.compare(open.size() + 19, close.size(), close), 0) << log;
    const std::size_t header_size = open.size() + 19 + close.size();
    const std::string first = log.substr(header_size);
    // rfind with position 0 matches only at the start, so the first report must follow its header
    // directly.
    EXPECT_EQ(first.rfind(report("first", nullptr, 0x10, 0, 1), 0), 0u);
    EXPECT_NE(log.find(report("second", nullptr, 0x20, 1, 2)), std::string::npos);
}

}   // namespace
