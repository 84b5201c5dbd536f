// test_interp_coverage.cpp — the coverage dump, in a process of its own so that nothing
// has been interpreted before the first case.

#include <gtest/gtest.h>

#include <string>

#include "interp_fixture.h"

using namespace interp_test;

namespace {

std::string dump_text(int* lines) {
    std::FILE* f = std::tmpfile();
    *lines = m68k_interp_coverage_dump(f);
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

class Coverage : public FlatMemoryTest {};

TEST_F(Coverage, DumpListsInterpretedRomWordsInOrder) {
    int lines = 0;
    EXPECT_EQ(dump_text(&lines), "");
    EXPECT_EQ(lines, -1);   // nothing interpreted yet

    code(0xFF0100, {0x4E71, 0x4E75});   // RAM code is not covered
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_ram_code(0xFF0100, &exit_pc), 0);
    EXPECT_EQ(interp_coverage, nullptr);

    code(0x000200, {0x7001, 0x4E71, 0x4E75});   // the final RTS is not executed
    EXPECT_EQ(m68k_interp_run_subroutine(0x000200, &exit_pc), 0);
    EXPECT_EQ(dump_text(&lines), "000200\n000202\n");
    EXPECT_EQ(lines, 2);

    code(0x3FFFFE, {0x4E75});
    code(0x000100, {0x4EF9, 0x003F, 0xFFFE});
    EXPECT_EQ(m68k_interp_run_subroutine(0x000100, &exit_pc), 0);
    EXPECT_EQ(dump_text(&lines), "000100\n000200\n000202\n");
}

}   // namespace
