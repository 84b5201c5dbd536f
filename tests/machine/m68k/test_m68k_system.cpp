// test_m68k_system.cpp — the interpreter on a machine of the test's own, through the
// M68kSystem record alone. The program links the 68000 library and nothing above it, so
// it also shows that the interpreter stands without the runtime.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "bytes.h"
#include "m68k.h"

namespace {

// The two code areas (the ROM at 0, the RAM at $FF0000) and nothing else; every data
// access is logged.
struct TestMachine {
    struct Access {
        char kind;   // 'r' or 'w'
        int bytes;
        std::uint32_t addr;
    };
    std::vector<std::uint8_t> rom = std::vector<std::uint8_t>(m68k_code_rom_size);
    std::vector<std::uint8_t> ram = std::vector<std::uint8_t>(m68k_code_ram_size);
    std::vector<Access> log;
    std::uint64_t insn_count = 0;
    std::uint32_t cycle_acc = 0;
    std::uint32_t frame_cycles = 0;
    std::uint32_t budget = 0xFFFFFFFFu;
    int budget_calls = 0;
    std::uint64_t insns_at_ram_code_rte = ~0ull;

    std::uint8_t* at(std::uint32_t a) {
        a &= 0xFFFFFFu;
        if (a >= 0xFF0000u) return ram.data() + (a & 0xFFFFu);
        return a < rom.size() ? rom.data() + a : nullptr;
    }
    std::uint16_t word(std::uint32_t a) {
        const std::uint8_t* p = at(a);
        return p ? load_be16(p) : 0xFFFF;
    }
    void put_word(std::uint32_t a, std::uint32_t v) {
        if (std::uint8_t* p = at(a)) store_be16(p, v);
    }
    void code(std::uint32_t a, std::initializer_list<std::uint16_t> words) {
        for (std::uint16_t w : words) {
            store_be16(at(a), w);
            a += 2;
        }
    }
};

TestMachine& of(void* ctx) {
    return *static_cast<TestMachine*>(ctx);
}

M68kSystem system_of(TestMachine& m) {
    M68kSystem s{};
    s.read8 = [](void* ctx, std::uint32_t a) -> std::uint8_t {
        of(ctx).log.push_back({'r', 1, a});
        return static_cast<std::uint8_t>(of(ctx).word(a & ~1u) >> ((a & 1u) ? 0 : 8));
    };
    s.read16 = [](void* ctx, std::uint32_t a) -> std::uint16_t {
        of(ctx).log.push_back({'r', 2, a});
        return of(ctx).word(a);
    };
    s.read32 = [](void* ctx, std::uint32_t a) -> std::uint32_t {
        of(ctx).log.push_back({'r', 4, a});
        return static_cast<std::uint32_t>(of(ctx).word(a)) << 16 | of(ctx).word(a + 2);
    };
    s.write8 = [](void* ctx, std::uint32_t a, std::uint8_t v) {
        of(ctx).log.push_back({'w', 1, a});
        if (std::uint8_t* p = of(ctx).at(a)) *p = v;
    };
    s.write16 = [](void* ctx, std::uint32_t a, std::uint16_t v) {
        of(ctx).log.push_back({'w', 2, a});
        of(ctx).put_word(a, v);
    };
    s.write32 = [](void* ctx, std::uint32_t a, std::uint32_t v) {
        of(ctx).log.push_back({'w', 4, a});
        of(ctx).put_word(a, v >> 16);
        of(ctx).put_word(a + 2, v);
    };
    s.ram_code_rte = [](void* ctx) { of(ctx).insns_at_ram_code_rte = of(ctx).insn_count; };
    s.ctx = &m;
    s.clock = {&m.insn_count, &m.cycle_acc, &m.frame_cycles, &m.budget,
               [](void* ctx) { ++of(ctx).budget_calls; }};
    s.rom = m.rom.data();
    s.ram = m.ram.data();
    return s;
}

class M68kSystemTest : public ::testing::Test {
  protected:
    TestMachine m;
    void SetUp() override {
        m68k = M68kState{};
        m68k.sr = 0x2700;
        m68k.a[7] = 0xFFFE00;
    }
    void TearDown() override { m68k_interp_attach(nullptr); }
    void attach() {
        const M68kSystem s = system_of(m);
        m68k_interp_attach(&s);
    }
};

TEST_F(M68kSystemTest, DetachedInterpreterHasNoCodeAndReadsAllOnes) {
    EXPECT_EQ(m68k_interp_read_byte(0x000100, nullptr), 0xFF);
    EXPECT_EQ(m68k_interp_read_byte(0xFF0000, nullptr), 0xFF);
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_subroutine(0x000100, &exit_pc), 3);
    EXPECT_EQ(interp_fault_pc, 0x000100u);
}

TEST_F(M68kSystemTest, DataGoesThroughTheCallbacksAndCodeStraightFromTheAreas) {
    m.code(0x100, {
                      0x303C, 0x1234,           // MOVE.W #$1234,D0 (8)
                      0x33C0, 0x00FF, 0x8000,   // MOVE.W D0,$FF8000 (16)
                      0x3239, 0x00FF, 0x8000,   // MOVE.W $FF8000,D1 (16)
                      0x4E75,                   // RTS: the end of the run, not executed
                  });
    m.put_word(0xFFFE00, 0x0000);
    m.put_word(0xFFFE02, 0x0456);   // the return address the run reports
    m.budget = 20;
    attach();
    EXPECT_EQ(m68k_interp_read_byte(0x000100, nullptr), 0x30);   // the ROM area
    std::uint32_t exit_pc = 0;
    ASSERT_EQ(m68k_interp_run_subroutine(0x100, &exit_pc), 0);
    EXPECT_EQ(exit_pc, 0x456u);
    EXPECT_EQ(m68k.d[1], 0x1234u);
    const std::vector<TestMachine::Access> expected = {
        {'w', 2, 0xFF8000}, {'r', 2, 0xFF8000}, {'r', 4, 0xFFFE00}};
    ASSERT_EQ(m.log.size(), expected.size());   // no instruction fetch among them
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m.log[i].kind, expected[i].kind) << i;
        EXPECT_EQ(m.log[i].bytes, expected[i].bytes) << i;
        EXPECT_EQ(m.log[i].addr, expected[i].addr) << i;
    }
    EXPECT_EQ(m.insn_count, 3u);
    EXPECT_EQ(m.cycle_acc, 40u);
    EXPECT_EQ(m.frame_cycles, 40u);
    EXPECT_EQ(m.budget_calls, 2);   // after the second instruction (24) and the third (40)
}

TEST_F(M68kSystemTest, TheCodeAreasBoundThePc) {
    m.code(0x200, {0x4EF9, 0x0040, 0x0000});   // JMP $400000: past the ROM
    m.code(0xFF0200, {0x4E71, 0x4E75});        // NOP, RTS in RAM
    attach();
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_subroutine(0x200, &exit_pc), 3);
    EXPECT_EQ(interp_fault_pc, 0x400000u);
    EXPECT_EQ(m68k_interp_run_subroutine(0xFF0200, &exit_pc), 0);   // RAM is code here
    EXPECT_EQ(m68k_interp_run_until_rte(0xFF0200), 3);              // but not for handlers
    M68kSystem rom_only = system_of(m);
    rom_only.ram = nullptr;
    m68k_interp_attach(&rom_only);
    EXPECT_EQ(m68k_interp_run_subroutine(0xFF0200, &exit_pc), 3);   // no RAM area
    m68k_interp_attach(nullptr);
    EXPECT_EQ(m68k_interp_run_subroutine(0x200, &exit_pc), 3);   // detached again
}

TEST_F(M68kSystemTest, RamCodeRteCallsItsHookBeforeTheRteIsCharged) {
    m.code(0xFF0100, {0x4E71, 0x4E73});   // NOP, RTE
    attach();
    std::uint32_t exit_pc = 0;
    ASSERT_EQ(m68k_interp_run_ram_code(0xFF0100, &exit_pc), 0);
    EXPECT_EQ(m.insns_at_ram_code_rte, 1u);
    EXPECT_EQ(m.insn_count, 2u);
    EXPECT_EQ(m.cycle_acc, 4u + 20u);
}

}   // namespace
