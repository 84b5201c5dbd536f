// The translation kit: call and return protocol, stack balance, operands and costs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kit.h"
#include "test_memory.h"
#include "testgame.h"

using namespace testgame;
using namespace memory_test;
using namespace kit;

namespace {

struct KitTest : ::testing::Test {
    void SetUp() override {
        testgame_reset();
        m68k.a[7] = tg_stack_top;
        kit_set_strict_jsr_stack(false);
    }
};

int g_after_inner = 0;
int g_after_middle = 0;

// Removes its own return address in a way the kit does not count (as a MOVEA would).
void callee_drop_return() {
    m68k.a[7] += 4;
    return rts();
}
// ADDQ.L #4,SP; RTS: pops its return address, so the RTS returns to its caller's caller.
void callee_pop_return() {
    add_l(A7, 4, 8);
    return rts();
}
// MOVE.L D0,-(SP); RTS: leaves a long on the stack.
void callee_push_no_pop() {
    push_l(D0, 12);
    return rts();
}

void middle() {
    if (jsr({callee_pop_return, 0x001100}, 0x001000, 0x001004, 18)) return;
    ++g_after_inner;
    return rts();
}

void outer() {
    if (jsr({middle, 0x001000}, 0x000900, 0x000904, 18)) return;
    ++g_after_middle;
    return rts();
}

TEST_F(KitTest, CalleeRemovingItsReturnAddressLeavesA7AtTheCallSite) {
    const bool must_return = jsr({callee_drop_return, 0x001100}, 0x001000, 0x001004, 18);
    EXPECT_FALSE(must_return);
    EXPECT_EQ(m68k.a[7], tg_stack_top);   // slot + 4: not popped a second time
    EXPECT_EQ(glue.cycle_acc, 16u + 18u);
    EXPECT_EQ(glue.insn_count, 2u);
}

TEST_F(KitTest, BalanceOneAtRtsReturnsPastTheCaller) {
    g_after_inner = g_after_middle = 0;
    const bool must_return = jsr({outer, 0x000900}, 0x000800, 0x000804, 18);
    EXPECT_FALSE(must_return);
    EXPECT_EQ(g_after_inner, 0);    // middle returned at once
    EXPECT_EQ(g_after_middle, 1);   // outer went on
    EXPECT_EQ(m68k.a[7], tg_stack_top);
    EXPECT_EQ(glue.unwind_main, 0);
    EXPECT_EQ(glue.unwind_balance, 0);
    // Calls are charged once each, also on the unwind path: 3 x 18 + ADDQ 8 + 2 x RTS 16.
    EXPECT_EQ(glue.cycle_acc, 3u * 18u + 8u + 2u * 16u);
    EXPECT_EQ(glue.insn_count, 6u);
}

TEST_F(KitTest, FifteenRegisterPushTailJumpPopAndRteEndBalanced) {
    // As interrupt service runs a handler: its own unwind counter and stack.
    glue.unwind_active = &glue.unwind_irq;
    m68k.a[7] = tg_irq_stack_top;
    for (int i = 0; i < 8; ++i) m68k.d[i] = 0x11110000u + i;
    for (int i = 0; i < 7; ++i) m68k.a[i] = 0x22220000u + i;
    // The exception frame the RTE pops: SR $2000, PC $001234.
    set_ram16(0xFFD000, 0x2000);
    set_ram16(0xFFD002, 0x0000);
    set_ram16(0xFFD004, 0x1234);
    call_by_address(tg_vint_addr);
    EXPECT_EQ(glue.unwind_balance, 0);
    EXPECT_EQ(glue.unwind_irq, 1);   // the RTE ended the loop
    EXPECT_EQ(glue.dispatch_frame, nullptr);
    EXPECT_EQ(m68k.a[7], tg_irq_stack_top + 6);
    EXPECT_EQ(m68k.sr, 0x2000);
    EXPECT_EQ(m68k.pc, 0x001234u);
    EXPECT_EQ(m68k.d[7], 0x11110007u);
    EXPECT_EQ(m68k.a[6], 0x22220006u);
    // D0 was stored lowest, at $FFD000 - 60.
    EXPECT_EQ(ram32(0xFFD000 - 60), 0x11110000u);
    EXPECT_EQ(ram32(0xFFD000 - 4), 0x22220006u);
    EXPECT_EQ(ram32(tg_ram_vints), 1u);
    EXPECT_EQ(glue.cycle_acc, 128u + 10u + 24u + 16u + 132u + 20u);
}

// A call is charged before its callee runs, as the 68000 spends a JSR's cycles before
// the callee's first instruction: a slice that ends inside the callee sees them.
std::uint32_t g_cycles_at_entry = 0;
void callee_note_cycles() {
    g_cycles_at_entry = glue.cycle_acc;
    return rts();
}

TEST_F(KitTest, CallsAreChargedBeforeTheCalleeRuns) {
    (void)jsr({callee_note_cycles, 0x001100}, 0x001000, 0x001004, 18);
    EXPECT_EQ(g_cycles_at_entry, 18u);
    EXPECT_EQ(glue.cycle_acc, 18u + 16u);
    static const DispatchEntry rows[] = {{0x001100, 0, callee_note_cycles}};
    dispatch_add_list(rows);
    (void)jsr_dyn(0x001100, 0x001000, 0x001002, 16);
    EXPECT_EQ(g_cycles_at_entry, 18u + 16u + 16u);
}

TEST_F(KitTest, StackMismatchIsToleratedWithoutTheStrictCheck) {
    const bool must_return = jsr({callee_push_no_pop, 0x001100}, 0x001000, 0x001004, 18);
    EXPECT_FALSE(must_return);
    EXPECT_EQ(m68k.a[7], tg_stack_top - 4);   // post + 4
}

TEST_F(KitTest, StrictCheckStopsAtAMismatch) {
    EXPECT_EXIT(
        {
            kit_set_strict_jsr_stack(true);
            (void)jsr({callee_push_no_pop, 0x001100}, 0x001000, 0x001004, 18);
        },
        ::testing::ExitedWithCode(3),
        "JSR stack mismatch at \\$001000 -> \\$001100: pre=\\$00FFFE00 slot=\\$00FFFDFC "
        "post=\\$00FFFDF8");
    static const DispatchEntry rows[] = {{0x001100, 0, callee_push_no_pop}};
    dispatch_add_list(rows);
    EXPECT_EXIT(
        {
            kit_set_strict_jsr_stack(true);
            (void)jsr_dyn(0x001100, 0x001000, 0x001002, 16);
        },
        ::testing::ExitedWithCode(3),
        "dynamic JSR stack mismatch at \\$001000: pre=\\$00FFFE00 slot=\\$00FFFDFC "
        "post=\\$00FFFDF8");
}

TEST_F(KitTest, BranchesCostTenTakenOrNot) {
    struct Case {
        const char* name;
        std::uint16_t ccr;
        std::uint32_t d0;
        std::function<bool()> branch;
        bool taken;
        std::uint32_t d0_after;
    };
    const Case cases[] = {
        {"bne not taken", sr_z, 0, [] { return bne(); }, false, 0},
        {"bne taken", 0, 0, [] { return bne(); }, true, 0},
        {"beq taken", sr_z, 0, [] { return beq(); }, true, 0},
        {"bcs not taken", 0, 0, [] { return bcs(); }, false, 0},
        {"bge with N and V", sr_n | sr_v, 0, [] { return bge(); }, true, 0},
        {"dbf loops", 0, 0xABCD0005, [] { return dbf(D0); }, true, 0xABCD0004},
        {"dbf expires", 0, 0xABCD0000, [] { return dbf(D0); }, false, 0xABCDFFFF},
        {"dbne with Z clear falls through", 0, 7, [] { return dbcc(cc_ne, D0); }, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testgame_reset();
        m68k.sr = c.ccr;
        m68k.d[0] = c.d0;
        EXPECT_EQ(c.branch(), c.taken);
        EXPECT_EQ(glue.cycle_acc, 10u);
        EXPECT_EQ(glue.frame_cycles, 10u);
        EXPECT_EQ(glue.insn_count, 1u);
        EXPECT_EQ(m68k.d[0], c.d0_after);
    }
}

// MULU and MULS charge the time the call names (38 plus the operand's) and the 2n cycles
// of the source word's bits: n its 1 bits for MULU, its 01 and 10 pairs (a 0 below bit 0)
// for MULS (the published times).
TEST_F(KitTest, MultiplyChargesTheSourceWordsBits) {
    struct Case {
        bool is_signed;
        std::uint32_t source, cycles;
    };
    const Case cases[] = {
        {false, 0x0000, 38}, {false, 0xFFFF, 70}, {false, 0x00A5, 46}, {true, 0x0000, 38},
        {true, 0x5555, 70},  {true, 0xFFFF, 40},  {true, 0x8000, 40},  {true, 0x0001, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        testgame_reset();
        m68k.d[1] = 0xABCD0000u | c.source;   // the high word is not the source's
        if (c.is_signed)
            muls(D0, D1, 38);
        else
            mulu(D0, D1, 38);
        EXPECT_EQ(glue.cycle_acc, c.cycles);
        testgame_reset();
        if (c.is_signed)
            muls(D0, c.source, 42);   // #imm: 38 + 4
        else
            mulu(D0, c.source, 42);
        EXPECT_EQ(glue.cycle_acc, c.cycles + 4);
    }
}

int g_hook_result = 0;
std::uint32_t g_hook_point = 0;
int hook(std::uint32_t point) {
    g_hook_point = point;
    return g_hook_result;
}
void hooked_routine() {
    if (scene_hook(0x002000)) return;
    moveq(D0, 5, 4);
    return rts();
}

TEST_F(KitTest, SceneHookThatAnswersSkipsTheRoutineUncharged) {
    static GameSpec spec = testgame_spec;
    spec.scene_hook = hook;
    game_spec_set(&spec);
    g_hook_result = 1;
    dispatch_run_native(hooked_routine);
    EXPECT_EQ(g_hook_point, 0x002000u);
    EXPECT_EQ(m68k.d[0], 0u);
    EXPECT_EQ(glue.cycle_acc, 0u);
    EXPECT_EQ(glue.insn_count, 0u);
    g_hook_result = 0;
    dispatch_run_native(hooked_routine);
    EXPECT_EQ(m68k.d[0], 5u);
    EXPECT_EQ(glue.cycle_acc, 20u);
}

// Operand plumbing of the kit: sizes, partial register writes, sign extension, effective
// addresses evaluated source first, and the stack balance the kit counts. The flags
// themselves are the ALU's (m68k.h) and are checked only where the kit routes them.
TEST_F(KitTest, OperandsTable) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"move.b keeps the upper 24 bits and sets N",
         [] {
             m68k.d[0] = 0x12345678;
             m68k.sr = sr_x | sr_c | sr_v;
             move_b(D0, 0x80, 4);
         },
         [] {
             EXPECT_EQ(m68k.d[0], 0x12345680u);
             EXPECT_EQ(m68k.sr, sr_x | sr_n);
         }},
        {"move.w to An is MOVEA: sign-extended, flags untouched",
         [] {
             m68k.sr = sr_z;
             move_w(A0, 0x8000, 8);
         },
         [] {
             EXPECT_EQ(m68k.a[0], 0xFFFF8000u);
             EXPECT_EQ(m68k.sr, sr_z);
         }},
        {"A0.set_w sign-extends, D0.set_w keeps the upper word",
         [] {
             m68k.d[0] = 0xAAAA5555;
             A0.set_w(0x7FFF);
             D0.set_w(0x1234);
         },
         [] {
             EXPECT_EQ(m68k.a[0], 0x00007FFFu);
             EXPECT_EQ(m68k.d[0], 0xAAAA1234u);
         }},
        {"register views", [] { m68k.d[3] = 0x1234FF80; },
         [] {
             EXPECT_EQ(D3.w(), 0xFF80u);
             EXPECT_EQ(D3.sw(), 0xFFFFFF80u);
             EXPECT_EQ(D3.sb(), 0xFFFFFF80u);
             EXPECT_EQ(D3.b(), 0x80u);
         }},
        {"add.b overflow into the sign",
         [] {
             m68k.d[1] = 0x0000007F;
             add_b(D1, 1, 4);
         },
         [] {
             EXPECT_EQ(m68k.d[1], 0x80u);
             EXPECT_EQ(m68k.sr & sr_ccr_mask, sr_n | sr_v);
         }},
        {"sub.w borrow sets C and X",
         [] {
             m68k.d[1] = 0xFFFF0000;
             sub_w(D1, 1, 4);
         },
         [] {
             EXPECT_EQ(m68k.d[1], 0xFFFFFFFFu);
             EXPECT_EQ(m68k.sr & sr_ccr_mask, sr_x | sr_n | sr_c);
         }},
        {"addq.w to An adds the sign-extended word to all 32 bits, no flags",
         [] {
             m68k.a[2] = 0x00FF0000;
             m68k.sr = 0;
             add_w(A2, 0xFFFF, 8);
         },
         [] {
             EXPECT_EQ(m68k.a[2], 0x00FEFFFFu);
             EXPECT_EQ(m68k.sr, 0);
         }},
        {"cmpa.w compares the sign-extended source with all of An",
         [] {
             m68k.a[1] = 0xFFFFFFFE;
             cmpa_w(A1, 0xFFFE, 6);
         },
         [] { EXPECT_TRUE(cond(cc_eq)); }},
        {"abs.w sign-extends", [] { move_w(mem_w(abs_w(0xF600)), 0xBEEF, 16); },
         [] {
             EXPECT_EQ(abs_w(0xF600), 0xFFFFF600u);
             EXPECT_EQ(ram16(0xFFF600), 0xBEEF);
         }},
        {"(A7)+ and -(A7) step by 2 for bytes, (A0)+ by 1",
         [] {
             m68k.a[0] = 0xFF1000;
             move_b(mem_b(predec(A7)), mem_b(postinc(A0)), 12);
         },
         [] {
             EXPECT_EQ(m68k.a[7], tg_stack_top - 2);
             EXPECT_EQ(m68k.a[0], 0xFF1001u);
             EXPECT_EQ(glue.unwind_balance, 0);
         }},
        {"d8(An,Dn.W) with a negative index word",
         [] {
             m68k.a[0] = 0xFF2000;
             m68k.d[1] = 0x0001FFFE;
             set_ram16(0xFF1FFC, 0x1234);
             move_w(D2, mem_w(idx_w(A0, D1, -2)), 14);
         },
         [] { EXPECT_EQ(m68k.d[2] & 0xFFFF, 0x1234u); }},
        {"d8(An,Dn.L) uses the whole index",
         [] {
             m68k.a[0] = 0xFE2000;
             m68k.d[1] = 0x00010000;
             set_ram16(0xFF2004, 0x4321);
             move_w(D2, mem_w(idx_l(A0, D1, 4)), 14);
         },
         [] { EXPECT_EQ(m68k.d[2] & 0xFFFF, 0x4321u); }},
        {"MOVE.L 4(A7),-(A7) reads before the decrement",
         [] {
             m68k.a[7] = 0xFF3000;
             set_ram16(0xFF3004, 0xCAFE);
             set_ram16(0xFF3006, 0xF00D);
             move_l(mem_l(predec(A7)), mem_l(A7 + 4), 26);
         },
         [] {
             EXPECT_EQ(m68k.a[7], 0xFF2FFCu);
             EXPECT_EQ(ram32(0xFF2FFC), 0xCAFEF00Du);
         }},
        {"MOVE.W (A0)+,(A0)+ takes the source first",
         [] {
             m68k.a[0] = 0xFF4000;
             set_ram16(0xFF4000, 0x5555);
             move_w(mem_w(postinc(A0)), mem_w(postinc(A0)), 12);
         },
         [] {
             EXPECT_EQ(m68k.a[0], 0xFF4004u);
             EXPECT_EQ(ram16(0xFF4002), 0x5555);
         }},
        {"MOVEM.L to -(A7) stores ascending D0, D1, A0 and counts three slots",
         [] {
             m68k.d[0] = 1;
             m68k.d[1] = 2;
             m68k.a[0] = 3;
             movem_store_l(predec(A7), regs(D0, D1, A0), 32);
         },
         [] {
             EXPECT_EQ(m68k.a[7], tg_stack_top - 12);
             EXPECT_EQ(ram32(tg_stack_top - 12), 1u);
             EXPECT_EQ(ram32(tg_stack_top - 4), 3u);
             EXPECT_EQ(glue.unwind_balance, -3);
         }},
        {"MOVEM.W load sign-extends; (An)+ base in the list gets the incremented address",
         [] {
             m68k.a[0] = 0xFF5000;
             set_ram16(0xFF5000, 0x8001);
             set_ram16(0xFF5002, 0x1111);
             movem_load_w(regs(D0, A0), postinc(A0), 20);
         },
         [] {
             EXPECT_EQ(m68k.d[0], 0xFFFF8001u);
             EXPECT_EQ(m68k.a[0], 0xFF5004u);
         }},
        {"LEA 8(A7),A7, SUBQ.L #4,A7 and PEA move the balance by slots",
         [] {
             lea(A7, A7 + 8, 8);
             sub_l(A7, 4, 8);
             pea(A7 + 0, 12);
         },
         [] {
             EXPECT_EQ(glue.unwind_balance, 2 - 1 - 1);
             EXPECT_EQ(m68k.a[7], tg_stack_top + 8 - 4 - 4);
         }},
        {"LINK/UNLK leave the balance and A7 as they were",
         [] {
             m68k.a[6] = 0x12345678;
             link(A6, -16);
             move_l(mem_l(A6 - 4), 7, 16);
             unlk(A6);
         },
         [] {
             EXPECT_EQ(glue.unwind_balance, 0);
             EXPECT_EQ(m68k.a[7], tg_stack_top);
             EXPECT_EQ(m68k.a[6], 0x12345678u);
         }},
        {"push_l and pop_l are counted",
         [] {
             m68k.d[4] = 0xDEADBEEF;
             push_l(D4, 12);
             EXPECT_EQ(glue.unwind_balance, -1);
             pop_l(D5, 12);
         },
         [] {
             EXPECT_EQ(glue.unwind_balance, 0);
             EXPECT_EQ(m68k.d[5], 0xDEADBEEFu);
         }},
        {"ext.w, ext.l and swap",
         [] {
             m68k.d[0] = 0x123456F0;
             ext_w(D0, 4);
             m68k.d[1] = 0x00018000;
             ext_l(D1, 4);
             m68k.d[2] = 0x12345678;
             swap(D2, 4);
         },
         [] {
             EXPECT_EQ(m68k.d[0], 0x1234FFF0u);
             EXPECT_EQ(m68k.d[1], 0xFFFF8000u);
             EXPECT_EQ(m68k.d[2], 0x56781234u);
         }},
        {"shift count from a register is taken modulo 64",
         [] {
             m68k.d[0] = 1;
             m68k.d[1] = 65;
             lsl_l(D0, D1, 10);
         },
         [] { EXPECT_EQ(m68k.d[0], 2u); }},
        {"bset on memory works on a byte, bit mod 8", [] { bset(mem_b(0xFF6000), 9, 16); },
         [] {
             EXPECT_EQ(ram8(0xFF6000), 0x02);
             EXPECT_TRUE(cond(cc_eq));
         }},
        {"scc writes $FF or 0 without flags",
         [] {
             m68k.sr = sr_z;
             scc(cc_eq, D0, 6);
             scc(cc_ne, mem_b(0xFF6001), 8);
         },
         [] {
             EXPECT_EQ(m68k.d[0] & 0xFF, 0xFFu);
             EXPECT_EQ(ram8(0xFF6001), 0);
             EXPECT_EQ(m68k.sr, sr_z);
         }},
        {"long accesses are big-endian words, high first",
         [] { move_l(mem_l(0xFF7000), 0x01020304, 20); },
         [] {
             EXPECT_EQ(ram8(0xFF7000), 1);
             EXPECT_EQ(ram8(0xFF7003), 4);
         }},
        {"exg swaps any two registers",
         [] {
             m68k.d[0] = 1;
             m68k.a[3] = 2;
             exg(D0, A3);
         },
         [] {
             EXPECT_EQ(m68k.d[0], 2u);
             EXPECT_EQ(m68k.a[3], 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testgame_reset();
        m68k.a[7] = tg_stack_top;
        c.run();
        c.check();
    }
}

// What an instruction leaves behind: registers, status register, USP, 16 bytes of work RAM,
// the cycles charged and the address the code goes on at.
struct Outcome {
    std::uint32_t d[8], a[8], usp;
    std::uint16_t sr;
    std::uint8_t ram[16];
    std::uint32_t cycles, next_pc;
};

constexpr std::uint32_t op_code_at = 0xFF8000;   // the interpreter's copy of the instruction
constexpr std::uint32_t op_ram = 0xFF6000;       // the bytes compared

Outcome outcome(std::uint32_t next_pc) {
    Outcome o{};
    std::memcpy(o.d, m68k.d, sizeof o.d);
    std::memcpy(o.a, m68k.a, sizeof o.a);
    o.usp = m68k.usp;
    o.sr = m68k.sr;
    for (std::uint32_t i = 0; i < 16; ++i) o.ram[i] = ram8(op_ram + i);
    o.cycles = glue.cycle_acc;
    o.next_pc = next_pc;
    return o;
}

// The operations no translated routine calls yet, each run from one state by the kit and by
// the interpreter: registers, status register, USP, memory, cycles and the next
// instruction's address (a branch's target when it is taken) must agree.
TEST_F(KitTest, OperationsAgreeWithTheInterpreter) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> code;
        std::function<void()> setup;
        std::function<bool()> kit;   // true: the branch is taken
        std::uint32_t target = 0;    // of a branch
        bool returns = false;        // RTR: the call site pops the return address
    };
    const auto regs_bcd = [] {
        m68k.d[0] = 0x12345645;
        m68k.d[1] = 0xABCDEF38;
        m68k.sr = 0x2700 | sr_x | sr_z;
    };
    const auto mem_bcd = [] {
        m68k.a[0] = op_ram + 4;
        m68k.a[1] = op_ram + 8;
        set_ram16(op_ram + 2, 0x0099);   // the byte at +3, before -(A0)
        set_ram16(op_ram + 6, 0x0001);   // the byte at +7, before -(A1)
        m68k.sr = 0x2700 | sr_z;
    };
    const auto flags_ccr = [] { m68k.sr = 0x2700 | sr_x | sr_n | sr_c; };
    const std::uint32_t after_branch = op_code_at + 2;
    const Case cases[] = {
        {"ABCD D1,D0 with X in", {0xC101}, regs_bcd, [] { return abcd(D0, D1, 6), false; }},
        {"ABCD -(A1),-(A0) carries out of 99",
         {0xC109},
         mem_bcd,
         [] { return abcd(mem_b(predec(A0)), mem_b(predec(A1)), 18), false; }},
        {"SBCD D1,D0 with X in", {0x8101}, regs_bcd, [] { return sbcd(D0, D1, 6), false; }},
        {"SBCD -(A1),-(A0)",
         {0x8109},
         mem_bcd,
         [] { return sbcd(mem_b(predec(A0)), mem_b(predec(A1)), 18), false; }},
        {"NBCD D0", {0x4800}, regs_bcd, [] { return nbcd(D0, 6), false; }},
        {"NBCD (A0) of zero keeps Z",
         {0x4810},
         [] {
             m68k.a[0] = op_ram;
             m68k.sr = 0x2700 | sr_z;
         },
         [] { return nbcd(mem_b(A0), 12), false; }},
        {"TAS D0 of $80",
         {0x4AC0},
         [] {
             m68k.d[0] = 0x11223380;
             m68k.sr = 0x2700 | sr_v | sr_c;
         },
         [] { return tas(D0, 4), false; }},
        {"TAS (A0) of zero",
         {0x4AD0},
         [] { m68k.a[0] = op_ram + 1; },
         [] { return tas(mem_b(A0), 14), false; }},
        {"ANDI #$F8FF,SR opens the interrupt mask",
         {0x027C, 0xF8FF},
         flags_ccr,
         [] { return andi_sr(0xF8FF), false; }},
        {"ORI #$0700,SR closes it",
         {0x007C, 0x0700},
         [] { m68k.sr = 0x2000 | sr_v; },
         [] { return ori_sr(0x0700), false; }},
        {"EORI #$2011,SR flips S, X and C",
         {0x0A7C, 0x2011},
         flags_ccr,
         [] { return eori_sr(0x2011), false; }},
        {"ANDI #$FE,CCR clears C only",
         {0x023C, 0x00FE},
         flags_ccr,
         [] { return andi_ccr(0xFE), false; }},
        {"ORI #$FF,CCR sets the five flags, not the mask",
         {0x003C, 0x00FF},
         flags_ccr,
         [] { return ori_ccr(0xFF), false; }},
        {"EORI #$1F,CCR", {0x0A3C, 0x001F}, flags_ccr, [] { return eori_ccr(0x1F), false; }},
        {"MOVE USP,A1",
         {0x4E69},
         [] {
             m68k.usp = 0x00FF1234;
             m68k.sr = 0x2700;
         },
         [] { return move_from_usp(A1), false; }},
        {"SUBA.W D1,A0 sign-extends the word, no flags",
         {0x90C1},
         [] {
             m68k.a[0] = 0x00000010;
             m68k.d[1] = 0x0001FFFF;
             m68k.sr = 0x2700 | sr_z;
         },
         [] { return suba_w(A0, D1, 8), false; }},
        {"SUBA.L D1,A0",
         {0x91C1},
         [] {
             m68k.a[0] = 0x00000010;
             m68k.d[1] = 0x00010000;
             m68k.sr = 0x2700 | sr_n;
         },
         [] { return suba_l(A0, D1, 8), false; }},
        {"BVC.S taken",
         {0x6810},
         [] { m68k.sr = 0x2700; },
         [] { return bvc(); },
         after_branch + 0x10},
        {"BVC.S not taken",
         {0x6810},
         [] { m68k.sr = 0x2700 | sr_v; },
         [] { return bvc(); },
         after_branch + 0x10},
        {"BVS.S taken",
         {0x69FE},
         [] { m68k.sr = 0x2700 | sr_v; },
         [] { return bvs(); },
         after_branch - 2},
        {"BVS.S not taken",
         {0x69FE},
         [] { m68k.sr = 0x2700 | sr_n; },
         [] { return bvs(); },
         after_branch - 2},
        {"RTR takes the five flags and the return address",
         {0x4E77},
         [] {
             m68k.sr = 0x2700;
             m68k.a[7] = tg_stack_top - 6;
             set_ram16(tg_stack_top - 6, 0xFFF5);   // X N V C, and bits the CCR drops
             set_ram16(tg_stack_top - 4, 0x0000);
             set_ram16(tg_stack_top - 2, 0x1234);
         },
         [] { return rtr(), false; },
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testgame_reset();
        m68k.a[7] = tg_stack_top;
        c.setup();
        const bool taken = c.kit();
        std::uint32_t kit_next = taken ? c.target : op_code_at + 2 * c.code.size();
        if (c.returns) {
            kit_next = ram32(m68k.a[7]);
            m68k.a[7] += 4;
        }
        const Outcome by_kit = outcome(kit_next);

        testgame_reset();
        m68k.a[7] = tg_stack_top;
        c.setup();
        for (std::size_t i = 0; i < c.code.size(); ++i)
            set_ram16(op_code_at + 2 * static_cast<std::uint32_t>(i), c.code[i]);
        m68k.pc = op_code_at;
        ASSERT_EQ(m68k_interp_step(), 0);
        const Outcome by_interp = outcome(m68k.pc);

        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(by_kit.d[r], by_interp.d[r]) << "D" << r;
            EXPECT_EQ(by_kit.a[r], by_interp.a[r]) << "A" << r;
        }
        EXPECT_EQ(by_kit.usp, by_interp.usp);
        EXPECT_EQ(by_kit.sr, by_interp.sr);
        EXPECT_EQ(0, std::memcmp(by_kit.ram, by_interp.ram, sizeof by_kit.ram));
        EXPECT_EQ(by_kit.cycles, by_interp.cycles);
        EXPECT_EQ(by_kit.next_pc, by_interp.next_pc);
    }
}

TEST_F(KitTest, RtsHandsAPositiveBalanceToTheUnwindCounter) {
    glue.unwind_balance = 2;
    rts();
    EXPECT_EQ(glue.unwind_main, 2);
    EXPECT_EQ(glue.unwind_balance, 0);
    glue.unwind_main = 0;
    glue.unwind_balance = -3;   // zero or below is left alone
    rts();
    EXPECT_EQ(glue.unwind_main, 0);
    EXPECT_EQ(glue.unwind_balance, -3);
}

}   // namespace
