// test_dispatch_miss.cpp — dispatch misses, RAM stubs and RAM code, the interpreter
// floor and the evidence files. Code lives in the ROM image and work RAM and is reached
// through the bus entry points, as in the program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bus.h"
#include "dispatch.h"
#include "game_spec.h"
#include "interp_fixture.h"
#include "machine.h"
#include "test_files.h"

using namespace interp_test;

namespace {

// Feeds addresses without a table row to dispatch_miss and checks the printed text, the CPU state
// and the evidence files. With the floor on, a miss is first run by the interpreter; a run that
// ends well is recorded and finishes the miss, while a failed one puts the registers back and
// falls through to the plain report. With it off, the address is reported as plain or as interior
// to the routine below it. The listed rows only mark where routines start, and this empty one
// stands behind them. The last tests cover jump stubs and code in RAM, which have entry points of
// their own.
void dummy_routine() {}

// The text up to the open list; a test appends its addresses and the closing bracket. It has to
// match the writer's output byte for byte, line breaks included.
const std::string toml_header(const char* kind) {
    return std::string("# Runtime evidence only. Validate every address against disassembly before "
                       "adding this file "
                       "to game.discovery_files.\nformat_version = 1\nevidence_kind = \"") +
           kind + "\"\n\n[functions]\nextra = [\n";
}

class DispatchMiss : public ::testing::Test {
  protected:
    GameSpec spec{};
    files_test::TempDir tmp;
    std::filesystem::path dir = tmp.folder();

    void SetUp() override {
        evidence_set_directory(tmp.path.c_str());
        dispatch_miss_reset();
        spec.rom_size = 0x80000;
        game_spec_set(&spec);
        // The rows are added again for each test, and a second row for one address stops the
        // program, so the table has to be empty first.
        dispatch_clear_table();
        static const DispatchEntry rows[] = {{0x000200, 0, dummy_routine},
                                             {0x002000, 0, dummy_routine},
                                             {0x003000, 0, dummy_routine}};
        dispatch_add_list(rows);
        // Clears only the first 64 KiB of the ROM image, which is where the tests place their ROM
        // code.
        std::memset(m68k_rom_image, 0, 0x10000);
        std::memset(m68k_work_ram, 0, sizeof m68k_work_ram);
        reset_cpu_and_counters();
        put_long_ram(0xFFFE00, 0x004000);   // the return address the caller's JSR pushed
        dispatch_set_floor(-1, nullptr);
    }
    void TearDown() override {
        // The directory name and the spec belong to the fixture, so the runtime is made to let go
        // of both before they are destroyed.
        dispatch_set_floor(-1, nullptr);
        evidence_set_directory(nullptr);
        dispatch_clear_table();
        game_spec_set(nullptr);
    }

    static void rom(std::uint32_t addr, std::initializer_list<std::uint16_t> words) {
        put_words(m68k_rom_image, addr, words);
    }
    // Takes bus addresses such as $FF1000 and keeps their low 16 bits, so a list that runs past
    // the end continues at the start of RAM. Words are stored high byte first, as the 68000 reads
    // them.
    static void ram(std::uint32_t addr, std::initializer_list<std::uint16_t> words) {
        for (std::uint16_t w : words) {
            m68k_work_ram[addr & 0xFFFFu] = static_cast<std::uint8_t>(w >> 8);
            m68k_work_ram[(addr + 1u) & 0xFFFFu] = static_cast<std::uint8_t>(w);
            addr += 2;
        }
    }
    static void put_long_ram(std::uint32_t addr, std::uint32_t v) {
        ram(addr, {static_cast<std::uint16_t>(v >> 16), static_cast<std::uint16_t>(v)});
    }
    std::string file(const char* name) const { return files_test::read_file(dir / name); }
    bool exists(const char* name) const { return std::filesystem::exists(dir / name); }
    // Runs one miss and returns what it printed.
    static std::string miss(std::uint32_t addr) {
        ::testing::internal::CaptureStderr();
        dispatch_miss(addr);
        return ::testing::internal::GetCapturedStderr();
    }
};

// Addresses are cut to 24 bits, so $10ABCDEF is listed as 0xABCDEF. The result is the number of
// addresses written: 0 stands both for an empty list, which still gives a complete file, and for a
// path that can't be opened.
TEST_F(DispatchMiss, EvidenceFileText) {
    const std::uint32_t addrs[] = {0x001234, 0x10ABCDEF};
    EXPECT_EQ(evidence_write_toml("a.toml", "dispatch_miss", addrs, 2), 2u);
    EXPECT_EQ(file("a.toml"), toml_header("dispatch_miss") + "  0x001234,\n  0xABCDEF\n]\n");
    EXPECT_EQ(evidence_write_toml("b.toml", "tier3_floor", nullptr, 0), 0u);
    EXPECT_EQ(file("b.toml"), toml_header("tier3_floor") + "]\n");
    EXPECT_EQ(evidence_write_toml("no/such/dir.toml", "dispatch_miss", addrs, 2), 0u);
}

TEST_F(DispatchMiss, FloorSwitchValues) {
    // The setting as the host reads it from CORVANE_FLOOR (its text in the message).
    struct Case {
        int setting;         // -1 = unset
        const char* value;   // the text that asked for it
        std::uint32_t floor_default;
        bool on;
        const char* message;
    };
    // The number decides and the text is only echoed, so 0 with the text "true" turns the floor
    // off. With -1 the game's floor_default decides, and a line is printed only if that turns the
    // floor on.
    const Case cases[] = {
        {1, "1", 0, true, "[FLOOR] ENABLED via CORVANE_FLOOR=1\n"},
        {1, "Yes", 0, true, "[FLOOR] ENABLED via CORVANE_FLOOR=Yes\n"},
        {0, "true", 1, false, "[FLOOR] DISABLED via CORVANE_FLOOR=true\n"},
        {0, "", 1, false, "[FLOOR] DISABLED via CORVANE_FLOOR=\n"},
        {-1, nullptr, 1, true, "[FLOOR] ENABLED by game spec default\n"},
        {-1, nullptr, 0, false, ""},
    };
    rom(0x000100, {0x7001, 0x4E75});   // MOVEQ #1,D0; RTS
    for (const Case& c : cases) {
        const std::string name = c.value ? c.value : "(unset)";
        // Without this reset the setting taken for the previous case would stay in force.
        dispatch_miss_reset();
        reset_cpu_and_counters();
        dispatch_set_floor(c.setting, c.value);
        spec.floor_default = c.floor_default;
        const std::string out = miss(0x000100);
        EXPECT_EQ(out.rfind(c.message, 0), 0u) << name << ": " << out;
        EXPECT_EQ(m68k.d[0], c.on ? 1u : 0u) << name;
        // The plain miss line has to be present exactly when the floor is off.
        EXPECT_EQ(out.find("dispatch miss: $000100") == std::string::npos, c.on) << name;
        // The setting is taken on the first miss only.
        EXPECT_EQ(miss(0x000100).find("[FLOOR] "), std::string::npos) << name;
    }
}

TEST_F(DispatchMiss, FloorRunRecordsTheMissAndItsTargets) {
    dispatch_set_floor(1, "1");
    // The BSR displacement counts from its extension word: $108 + $0FFA = $1102. Each call returns
    // through one of the two RTS words at $1100.
    rom(0x000100, {0x4EB9, 0x0000, 0x1100,   // JSR $1100
                   0x6100, 0x0FFA,           // BSR $1102
                   0x7001, 0x4E75});
    rom(0x001100, {0x4E75, 0x4E75});
    const std::string out = miss(0x000100);
    EXPECT_EQ(out.find("dispatch miss"), std::string::npos);
    EXPECT_EQ(m68k.d[0], 1u);
    EXPECT_EQ(m68k.a[7], 0xFFFE00u);   // the caller's JSR site pops the return address
    EXPECT_EQ(file("floor_coverage.toml"),
              toml_header("tier3_floor") + "  0x000100,\n  0x001100,\n  0x001102\n]\n");
    EXPECT_EQ(dispatch_stat_miss_events(), 1u);
    // A miss that the floor has run counts as an event but not as a unique miss, and it stays out
    // of the plain list.
    EXPECT_EQ(dispatch_stat_unique_misses(), 0u);
    EXPECT_FALSE(exists("dispatch_misses.toml"));
}

TEST_F(DispatchMiss, FailedFloorRunRestoresRegistersAndSaveRamAndBlacklists) {
    dispatch_set_floor(1, "1");
    sysbus_sram_set_range(sysbus_main, 0x200000, 0x2003FF);
    sysbus_main->sram_enabled = 1;
    bus_sync_rom_limit();
    // The window is live: interpreted code writes through it.
    rom(0x000400, {0x13FC, 0x0055, 0x0020, 0x0000, 0x4E75});
    // This run proves that interpreted code can reach the save RAM; otherwise the check after the
    // failed run could pass without anything having been undone.
    std::uint32_t exit_pc = 0;
    ASSERT_EQ(m68k_interp_run_subroutine(0x000400, &exit_pc), 0);
    ASSERT_EQ(sysbus_sram_data(sysbus_main)[0], 0x55);
    // A value other than $55, so that a write left behind by the failed run would show.
    sysbus_sram_data(sysbus_main)[0] = 0x11;
    // The TRAP sits at $100 + 2 + 8 + 8 = $112, after both writes, so D0, save RAM and work RAM
    // have all changed by the time the run is refused.
    rom(0x000100, {0x7005,                           // MOVEQ #5,D0
                   0x13FC, 0x0055, 0x0020, 0x0000,   // MOVE.B #$55,$200000 (save RAM)
                   0x13FC, 0x0066, 0x00FF, 0x0100,   // MOVE.B #$66,$FF0100
                   0x4E40});                         // TRAP #0: refused
    const M68kState before = m68k;
    const std::string out = miss(0x000100);
    EXPECT_NE(out.find("[FLOOR] declined miss $000100 (ran $000100, status 1, opcode $4E40 at "
                       "$000112) — target "
                       "not runnable code; blacklisted\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("dispatch miss: $000100 (frame 0)\n"), std::string::npos);
    EXPECT_EQ(m68k.d[0], before.d[0]);
    EXPECT_EQ(m68k.a[7], before.a[7]);
    EXPECT_EQ(sysbus_sram_data(sysbus_main)[0], 0x11);   // the player's save RAM is untouched
    EXPECT_EQ(m68k_work_ram[0x0100], 0x66);              // work RAM stays written
    // Blacklisted: no second run.
    EXPECT_EQ(miss(0x000100).find("[FLOOR]"), std::string::npos);
    // sysbus_main outlives the fixture, so the test closes the save RAM window itself.
    sysbus_main->sram_enabled = 0;
    sysbus_main->sram_present = 0;
    bus_sync_rom_limit();
}

TEST_F(DispatchMiss, FloorRunEndingOnAnotherReturnIsUnsafe) {
    dispatch_set_floor(1, "1");
    // This long lies just above the caller's return address, where A7 points after the ADDQ. The
    // run therefore ends at $005000, while the stack held $004000 when it began, and its result is
    // declined.
    put_long_ram(0xFFFE04, 0x005000);
    rom(0x000100, {0x7201,     // MOVEQ #1,D1
                   0x588F,     // ADDQ.L #4,A7: drops its own return address
                   0x4E75});   // RTS to $005000
    const M68kState before = m68k;
    const std::string out = miss(0x000100);
    EXPECT_NE(out.find("[FLOOR][UNSAFE] miss $000100 (ran $000100): capsule exit_pc != native "
                       "loose-A7 return — "
                       "exit_pc=$005000 expected_ret=$004000 A7=$FFFE04 frame=0 — declined\n"),
              std::string::npos)
        << out;
    // D1 is 1 here because the line shows the registers as the run left them; the checks below
    // find them put back.
    EXPECT_EQ(file("floor_unsafe.log"), "miss=0x000100 run_at=0x000100 exit_pc=0x005000 "
                                        "expected_ret=0x004000 A7=0xFFFE04 D0=0x00000000 "
                                        "D1=0x00000001 A0=0x00000000 A1=0x00000000 SR=0x2700 "
                                        "frame=0 why=\"capsule exit_pc != native "
                                        "loose-A7 return\"\n");
    EXPECT_EQ(m68k.d[1], before.d[1]);
    EXPECT_EQ(m68k.a[7], before.a[7]);
    EXPECT_NE(out.find("dispatch miss: $000100"), std::string::npos);
}

TEST_F(DispatchMiss, OddAddressIsAPlainMissWithoutFloorRun) {
    dispatch_set_floor(1, "1");
    // Runnable code one byte below the missed address: D0 would become 1 if the floor rounded the
    // address down.
    rom(0x002010, {0x7001, 0x4E75});
    const std::string out = miss(0x002011);   // inside the routine at $2000
    EXPECT_EQ(m68k.d[0], 0u);
    EXPECT_NE(out.find("dispatch miss: $002011 (frame 0)\n"), std::string::npos) << out;
    EXPECT_EQ(file("dispatch_misses.toml"), toml_header("dispatch_miss") + "  0x002011\n]\n");
}

TEST_F(DispatchMiss, InteriorAndBranchAddresses) {
    glue.frame_counter = 7;
    rom(0x002010, {0x4E71});
    // An address that holds a branch is reported as a plain miss, even when it lies above the
    // start of a listed routine.
    rom(0x002020, {0x6000, 0x0010});
    std::string out = miss(0x002010);
    EXPECT_EQ(out, "[dispatch] interior-label miss: $002010 inside func $002000 at frame 7 — "
                   "likely JMP-table into uniform "
                   "instruction sequence (e.g. Duff's device). Recompiler should emit an "
                   "in-function switch, not "
                   "call_by_address.\n");
    EXPECT_EQ(file("interior_label_misses.log"), "addr=0x002010 in_func=0x002000 frame=7\n");
    EXPECT_EQ(miss(0x002010), "");   // reported once
    EXPECT_FALSE(exists("dispatch_misses.toml"));

    EXPECT_EQ(miss(0x002020), "dispatch miss: $002020 (frame 7)\n");   // starts with BRA.W
    EXPECT_EQ(miss(0x000100), "dispatch miss: $000100 (frame 7)\n");   // below every routine
    // The list keeps the order of arrival, so $002020 comes before $000100, and the interior
    // address is not in it.
    EXPECT_EQ(file("dispatch_misses.toml"),
              toml_header("dispatch_miss") + "  0x002020,\n  0x000100\n]\n");
    glue.frame_counter = 0;
}

TEST_F(DispatchMiss, AddressesAboveTheRomLimitAreNotReported) {
    // The first address equals the ROM size, so the limit itself is already outside. Nothing is
    // printed, yet each of the four counts as an event.
    for (std::uint32_t a : {0x080000u, 0xA10000u, 0xC00000u, 0xFF1234u})
        EXPECT_EQ(miss(a), "") << std::hex << a;
    EXPECT_EQ(dispatch_stat_miss_events(), 4u);
    EXPECT_FALSE(exists("interior_label_misses.log"));
    spec.rom_size = 0;   // 4 MiB
    // A row gives a routine's start but no end, so the nearest row below, $003000, is named
    // however far away it is.
    EXPECT_EQ(miss(0x080000),
              "[dispatch] interior-label miss: $080000 inside func $003000 at frame 0 — likely "
              "JMP-table into uniform instruction sequence (e.g. Duff's device). Recompiler should "
              "emit an in-function switch, not call_by_address.\n");
}

TEST_F(DispatchMiss, ReportedListCapacity) {
    // These run from $100 to $17E, below the first row at $200, so no routine can contain them and
    // each is a plain miss.
    for (std::uint32_t i = 0; i < 64; ++i) miss(0x000100 + 2 * i);
    EXPECT_EQ(dispatch_stat_unique_misses(), 64u);
    // The 65th distinct plain miss is printed on every occurrence and never listed.
    EXPECT_EQ(miss(0x000180), "dispatch miss: $000180 (frame 0)\n");
    EXPECT_EQ(miss(0x000180), "dispatch miss: $000180 (frame 0)\n");
    EXPECT_EQ(dispatch_stat_unique_misses(), 64u);
    EXPECT_EQ(file("dispatch_misses.toml").find("0x000180"), std::string::npos);
    EXPECT_NE(file("dispatch_misses.toml").find("  0x00017E\n]\n"), std::string::npos);

    // An interior miss is then printed every time, but its log stops growing.
    rom(0x002010, {0x4E71});
    ::testing::internal::CaptureStderr();
    // dispatch_miss is called directly because miss() would start a second capture of stderr, and
    // googletest allows one at a time. Ten calls past the limit show that printing goes on after
    // the log has stopped.
    for (std::uint32_t i = 0; i < evidence_log_line_limit + 10; ++i) dispatch_miss(0x002010);
    const std::string out = ::testing::internal::GetCapturedStderr();
    std::size_t printed = 0;
    for (std::size_t p = 0; (p = out.find("interior-label miss: $002010", p)) != std::string::npos;
         ++p)
        ++printed;
    EXPECT_EQ(printed, evidence_log_line_limit + 10);
    EXPECT_NE(out.find("[dispatch] interior_label_misses.log: 4096 lines written this run; further "
                       "lines are dropped\n"),
              std::string::npos);
    const std::string log = file("interior_label_misses.log");
    EXPECT_EQ(static_cast<std::uint32_t>(std::count(log.begin(), log.end(), '\n')),
              evidence_log_line_limit);
}

TEST_F(DispatchMiss, RamJumpStubs) {
    ram(0xFF1000, {0x4EF9, 0x00FF, 0x1010});   // JMP $FF1010
    // The short operand $F020 is sign-extended to $FFFFF020, which is $FFF020 on the 24-bit bus. A
    // JSR is followed just like a JMP.
    ram(0xFF1010, {0x4EB8, 0xF020});           // JSR $FFF020 (absolute short)
    ram(0xFFF020, {0x4EF9, 0x0000, 0x1234});   // JMP $001234: leaves RAM
    EXPECT_EQ(dispatch_follow_ram_jumps(0xFF1000), 0x001234u);
    EXPECT_EQ(dispatch_follow_ram_jumps(0x01FF1010), 0x001234u);   // masked to 24 bits
    ram(0xFF2000, {0x4EF9, 0x00FF, 0x2000});                       // jumps to itself
    EXPECT_EQ(dispatch_follow_ram_jumps(0xFF2000), 0xFF2000u);
    ram(0xFF3000, {0x4E71});
    EXPECT_EQ(dispatch_follow_ram_jumps(0xFF3000), 0xFF3000u);
    EXPECT_EQ(dispatch_follow_ram_jumps(0x001000), 0x001000u);
    // At most four hops.
    ram(0xFF4000, {0x4EF9, 0x00FF, 0x4010});
    ram(0xFF4010, {0x4EF9, 0x00FF, 0x4020});
    ram(0xFF4020, {0x4EF9, 0x00FF, 0x4030});
    ram(0xFF4030, {0x4EF9, 0x00FF, 0x4040});
    ram(0xFF4040, {0x4EF9, 0x00FF, 0x4050});
    // $4010, $4020, $4030 and $4040 are the four hops. The jump found at $4040 is not followed, so
    // that address is the answer.
    EXPECT_EQ(dispatch_follow_ram_jumps(0xFF4000), 0xFF4040u);
}

TEST_F(DispatchMiss, RamCode) {
    EXPECT_EQ(dispatch_check_ram_code(0x001000), 0);
    ram(0xFF1000, {0x7009, 0x4E75});
    EXPECT_EQ(dispatch_check_ram_code(0xFF1000), 1);
    EXPECT_EQ(m68k.d[0], 9u);

    reset_cpu_and_counters();
    // The TRAP at $FF2002 is refused after the MOVEQ has set D0. The two words behind it only fill
    // the report, which prints the first four words at the address.
    ram(0xFF2000, {0x7009, 0x4E40, 0x1234, 0x5678});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(dispatch_check_ram_code(0xFF2000), 0);
    // The second failure is silent: the captured text holds a single line for both calls.
    EXPECT_EQ(dispatch_check_ram_code(0xFF2000), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[dispatch][RAM] unrunnable RAM code $FF2000 status=1 words=7009 4E40 1234 5678 "
              "bad_pc=$FF2002 "
              "bad_op=$4E40\n");
    EXPECT_EQ(m68k.d[0], 0u);   // the failed run left the registers as they were
}

}   // namespace
