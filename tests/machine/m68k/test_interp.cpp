// test_interp.cpp — decoder, cycle costs, run modes and execution edge cases of the
// fallback interpreter, on a flat memory. (The single-step vectors cover the instruction
// semantics at large; these are the interpreter's own rules.)

#include <gtest/gtest.h>

#include "interp_fixture.h"
#include "m68k.h"

using namespace interp_test;

namespace {

// ---- Decoder --------------------------------------------------------------------------

struct DecodeCase {
    // Put after each failed expectation, since the loop variable alone would not show which row
    // broke.
    const char* name;
    std::uint32_t addr;
    std::initializer_list<std::uint16_t> words;
    M68kKind kind;
    // Length in bytes, opcode word included: BRA.W is an opcode and one displacement word, so 4.
    std::int32_t length;
    // Index of the operand size: 1 goes with word rows and 2 with long rows. 0 also stands on rows
    // without an operand size, such as NOP, while JSR and the bit operations expect -1.
    std::int32_t size;
};

class Decoder : public FlatMemoryTest {};

// Each row is written to memory and decoded from there, so extension words are fetched the way a
// run would fetch them. The invalid and illegal rows still expect a true return and a length;
// refusal is a matter for execution, not for the decoder.
TEST_F(Decoder, KindsAndLengths) {
    const DecodeCase cases[] = {
        {"NOP", 0x1000, {0x4E71}, m68k_kind_nop, 2, 0},
        {"ILLEGAL inside the TAS range", 0x1000, {0x4AFC}, m68k_kind_illegal, 2, 0},
        {"BRA.W", 0x1000, {0x6000, 0x0010}, m68k_kind_bra, 4, 0},
        {"BRA with a long displacement", 0x1000, {0x60FF, 0x0000, 0x0100}, m68k_kind_bra, 6, 0},
        {"JSR abs.l", 0x1000, {0x4EB9, 0x0001, 0x2345}, m68k_kind_jsr, 6, -1},
        {"JSR (A0)", 0x1000, {0x4E90}, m68k_kind_jsr, 2, -1},
        {"size 3 in the immediate group", 0x1000, {0x0CFC, 0x1234}, m68k_kind_invalid, 4, 0},
        {"EORI to CCR", 0x1000, {0x0A3C, 0x0011}, m68k_kind_eori_ccr, 4, 0},
        {"CMPI with an immediate destination",
         0x1000,
         {0x0C7C, 0x1234, 0x5678},
         m68k_kind_cmpi,
         6,
         1},
        {"EXT.L", 0x1000, {0x48C0}, m68k_kind_ext, 2, 2},
        {"MOVEM.L to (A0)", 0x1000, {0x48D0, 0x0003}, m68k_kind_movem, 4, 2},
        {"LSL.L #1,D0", 0x1000, {0xE388}, m68k_kind_lsl, 2, 2},
        {"ROL memory form with mode 0", 0x1000, {0xE7C0}, m68k_kind_rol, 2, 1},
        {"MOVE.L abs.l,abs.l",
         0x1000,
         {0x23F9, 0x0001, 0x0000, 0x00FF, 0x0000},
         m68k_kind_move,
         10,
         2},
        {"MOVEA.W d16(A0),A1", 0x1000, {0x3268, 0x0004}, m68k_kind_movea, 4, 1},
        {"ADDQ.W to An is long", 0x1000, {0x5249}, m68k_kind_addq, 2, 2},
        {"DBF", 0x1000, {0x51C8, 0xFFFE}, m68k_kind_dbcc, 4, 0},
        {"line A", 0x1000, {0xA123}, m68k_kind_illegal, 2, 0},
        {"MOVEP", 0x1000, {0x0108, 0x0004}, m68k_kind_movep, 4, 1},
        {"TRAP #0", 0x1000, {0x4E40}, m68k_kind_trap, 2, 0},
        {"MOVE from SR", 0x1000, {0x40C0}, m68k_kind_move_sr, 2, 1},
        {"BTST #3,d16(A1)", 0x1000, {0x0829, 0x0003, 0x0010}, m68k_kind_btst, 6, -1},
        {"BCHG D1,D0", 0x1000, {0x0340}, m68k_kind_bchg, 2, -1},
        {"BCLR #2,D0", 0x1000, {0x0880, 0x0002}, m68k_kind_bclr, 4, -1},
        {"BSET D1,(A0)", 0x1000, {0x03D0}, m68k_kind_bset, 2, -1},
        {"ORI to CCR", 0x1000, {0x003C, 0x0001}, m68k_kind_ori_ccr, 4, 0},
        {"ANDI to SR", 0x1000, {0x027C, 0x2700}, m68k_kind_andi_sr, 4, 1},
        {"EORI to SR", 0x1000, {0x0A7C, 0x0700}, m68k_kind_eori_sr, 4, 1},
    };
    for (const DecodeCase& c : cases) {
        code(c.addr, c.words);
        M68kDecoded d;
        // An assertion rather than an expectation: if the decode failed, d would hold nothing
        // worth comparing.
        ASSERT_TRUE(m68k_decode(m68k_interp_decoder(), c.addr, &d));
        EXPECT_EQ(d.kind, c.kind) << c.name;
        EXPECT_EQ(d.length, c.length) << c.name;
        // Ties the two measures of length together: MOVE.L abs.l,abs.l has 5 words and 10 bytes.
        EXPECT_EQ(d.word_count * 2, c.length) << c.name;
        EXPECT_EQ(d.size, c.size) << c.name;
    }
}

TEST_F(Decoder, Fields) {
    M68kDecoded d;
    code(0x1000, {0x6000, 0x0010});
    m68k_decode(m68k_interp_decoder(), 0x1000, &d);
    // A branch displacement counts from the word after the opcode: 0x1000 + 2 + 0x10 = 0x1012.
    EXPECT_EQ(d.target, 0x1012u);

    code(0x1000, {0xE388});
    m68k_decode(m68k_interp_decoder(), 0x1000, &d);
    // The count of an immediate shift lands in imm, and ea is -1 because the operand is a plain
    // register, given by reg.
    EXPECT_EQ(d.imm, 1);
    EXPECT_EQ(d.ea, -1);
    EXPECT_EQ(d.reg, 0);

    code(0x1000, {0xE7C0});
    m68k_decode(m68k_interp_decoder(), 0x1000, &d);
    // The memory form is told by the size bits being 3, so the flag is set even though the mode
    // bits are 0, which names a data register.
    EXPECT_EQ(d.memory_shift, 1);

    code(0x1000, {0x3401});   // MOVE.W D1,D2
    m68k_decode(m68k_interp_decoder(), 0x1000, &d);
    // MOVE encodes its destination as register then mode. The record holds it as mode then
    // register, like the source: the raw bits 010 000 become 000 010, which is 2.
    EXPECT_EQ(d.ea, 1);
    EXPECT_EQ(d.ea_dest, 2);
    EXPECT_EQ(d.reg, -1);

    code(0x1000, {0xC30A});   // ABCD -(A2),-(A1)
    m68k_decode(m68k_interp_decoder(), 0x1000, &d);
    EXPECT_EQ(d.kind, m68k_kind_abcd);
    // For the two-register forms ea holds the source register number (A2) and reg the destination
    // (A1); memory_form tells -(An) from Dn.
    EXPECT_EQ(d.ea, 2);
    EXPECT_EQ(d.reg, 1);
    EXPECT_EQ(d.memory_form, 1);

    EXPECT_FALSE(m68k_decode(m68k_interp_decoder(), 0x1000, nullptr));
}

// The table-driven decode gives, for every opcode word, what the field-by-field decode
// of the encoding gives, and the cost of that record.
TEST_F(Decoder, TableMatchesTheEncodingForEveryOpcode) {
    // A fixed seed makes the extension words the same on each run, so a failing opcode can be
    // reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of a generator modulo a power of two repeat after short periods, so the
        // word is taken from bits 12 to 27.
        return static_cast<std::uint16_t>(seed >> 12);
    };
    for (std::uint32_t op = 0; op < 65536; ++op) {
        // Each slot is 16 bytes, room for the opcode and seven random words. The 4096 slots span
        // 0x010000 to 0x01FFFF and are each reused by 16 opcodes: 0x0E71 and 0x4E71 both land on
        // 0x01E710, so the fast decode must also cope with rewritten code.
        const std::uint32_t addr = 0x010000u + (op & 0xFFFu) * 16u;
        // Elements of a braced list are evaluated left to right, so the order of the next() calls,
        // and with it the memory contents, is fixed.
        code(addr, {static_cast<std::uint16_t>(op), next(), next(), next(), next(), next(), next(),
                    next()});
        M68kDecoded fast, ref;
        const std::uint32_t cost = m68k_interp_decode_fast(m68k_interp_decoder(), addr, &fast);
        m68k_decode_by_fields(m68k_interp_decoder(), addr, &ref);
        // Compared field by field because padding bytes in the struct could differ without
        // meaning. The words array is compared whole, so entries past word_count must agree too.
        const bool same =
            fast.address == ref.address && fast.kind == ref.kind && fast.size == ref.size &&
            std::memcmp(fast.words, ref.words, sizeof fast.words) == 0 &&
            fast.word_count == ref.word_count && fast.length == ref.length && fast.ea == ref.ea &&
            fast.ea_dest == ref.ea_dest && fast.reg == ref.reg && fast.imm == ref.imm &&
            fast.target == ref.target && fast.from_sr == ref.from_sr &&
            fast.memory_form == ref.memory_form && fast.memory_shift == ref.memory_shift;
        // Stops at the first differing opcode instead of reporting up to 65536 failures.
        ASSERT_TRUE(same) << std::hex << op;
        ASSERT_EQ(cost, m68k_interp_cycles(&ref)) << std::hex << op;
    }
}

TEST(DecoderBuffer, FlatBufferEndReadsAllOnes) {
    const std::uint8_t code[3] = {0x4E, 0x71, 0x12};
    // The size passed is 3, an odd number, so that a word fetch can straddle the end of the
    // buffer.
    const M68kDecoder dec{code, 3, nullptr, nullptr};
    EXPECT_EQ(m68k_fetch16(&dec, 0), 0x4E71);
    // The word is replaced whole: the valid byte 0x12 does not survive as 0x12FF.
    EXPECT_EQ(m68k_fetch16(&dec, 2), 0xFFFF);   // second byte beyond the buffer
    EXPECT_EQ(m68k_fetch32(&dec, 2), 0xFFFFFFFFu);
}

// Decoding must not touch devices, because a read from a port can change its state. Port addresses
// therefore read as 0xFF, while ROM and work RAM return their contents.
TEST(DecoderReader, SystemReaderNeverReachesIo) {
    m68k_rom_image[0x100] = 0x12;
    m68k_work_ram[0x0010] = 0x34;
    EXPECT_EQ(m68k_interp_read_byte(0x000100, nullptr), 0x12);
    EXPECT_EQ(m68k_interp_read_byte(0xFF0010, nullptr), 0x34);
    EXPECT_EQ(m68k_interp_read_byte(0xC00004, nullptr), 0xFF);     // VDP port
    EXPECT_EQ(m68k_interp_read_byte(0xA10003, nullptr), 0xFF);     // pad port
    // The top byte of the address is dropped: 0x01000100 becomes 0x000100, the ROM byte set above.
    EXPECT_EQ(m68k_interp_read_byte(0x01000100, nullptr), 0x12);   // 24-bit address
}

// ---- Cycle costs ----------------------------------------------------------------------

class Cycles : public FlatMemoryTest {};

// The cost here is computed from the decoded record alone, with no register values. Where time
// depends on a register, as in LSL.L D1,D0 or MULU D1, the row expects the base, and the RunModes
// tests check what execution adds.
TEST_F(Cycles, Table) {
    struct Case {
        const char* name;
        std::initializer_list<std::uint16_t> words;
        std::uint32_t cycles;
    };
    const Case cases[] = {
        {"MOVE.W (A0),(A1): 4 + 4 + 4", {0x3290}, 12},
        {"MOVE.L #imm,D0: 4 + 8", {0x203C, 0x1234, 0x5678}, 12},
        {"MOVE.L Dn,(An)+", {0x22C0}, 12},
        {"MOVE.W D0,-(A1): the write as (An)", {0x3300}, 8},
        {"MOVE.L (A7)+,abs.w: 4 + 8 + 12", {0x21DF, 0x1234}, 24},
        {"MOVEA.W d16(A0),A1: 4 + 8", {0x3268, 0x0010}, 12},
        {"JSR (A0)", {0x4E90}, 16},
        {"JSR abs.w", {0x4EB8, 0x2000}, 18},
        {"JSR abs.l", {0x4EB9, 0x0000, 0x2000}, 20},
        {"JMP abs.w", {0x4EF8, 0x2000}, 10},
        {"JMP d8(PC,Xn)", {0x4EFB, 0x0002}, 14},
        {"BSR.W", {0x6100, 0x0010}, 18},
        {"Bcc taken or not", {0x6700, 0x0010}, 10},
        {"DBF whether it loops or falls through", {0x51C8, 0xFFFE}, 10},
        {"RTS", {0x4E75}, 16},
        {"RTE", {0x4E73}, 20},
        {"MOVEM.L 15 registers to -(A7): 8 + 8 x 15", {0x48E7, 0xFFFE}, 128},
        {"MOVEM.W 2 registers from (A0)+: 12 + 4 x 2", {0x4C98, 0x0003}, 20},
        {"MOVEM.L 2 registers from d16(A0): 16 + 8 x 2", {0x4CE8, 0x0003, 0x0010}, 32},
        {"LEA (A0)", {0x43D0}, 4},
        {"LEA abs.w", {0x43F8, 0x1234}, 8},
        {"LEA d8(A0,Xn)", {0x43F0, 0x0000}, 12},
        {"PEA (A0)", {0x4850}, 12},
        {"TST.L D0", {0x4A80}, 4},
        {"TST.B abs.w: 4 + 8", {0x4A38, 0x1234}, 12},
        {"CLR.W (A0): 8 + 4", {0x4250}, 12},
        {"CLR.L D0", {0x4280}, 6},
        {"ADDI.L #imm,D0", {0x0680, 0x0000, 0x0001}, 16},
        {"ADDI.W #imm,abs.w: 12 + 8", {0x0678, 0x0001, 0x1234}, 20},
        {"CMPI.L #imm,D0", {0x0C80, 0x0000, 0x0001}, 14},
        {"CMPI.B #imm,(A0): 8 + 4", {0x0C10, 0x0001}, 12},
        {"ADD.L (A0),D0: 6 + 8", {0xD090}, 14},
        {"ADD.L D1,D0: 6 + 0 + 2", {0xD081}, 8},
        {"ADD.W D0,(A0): 8 + 4", {0xD150}, 12},
        {"EOR.L D1,D0", {0xB380}, 8},
        {"ADDA.W D0,A0: 8 + 0", {0xD0C0}, 8},
        {"ADDA.L D0,A0: 6 + 0 + 2", {0xD1C0}, 8},
        {"ADDA.L (A1),A0: 6 + 8", {0xD1D1}, 14},
        {"CMPA.W D0,A0: 6 + 0", {0xB0C0}, 6},
        {"ADDQ.L", {0x5280}, 8},
        {"ADDQ.W to An", {0x5248}, 8},
        {"SUBQ.W #1,abs.w: 8 + 8", {0x5378, 0x1234}, 16},
        {"LSL.W #3,D0: 6 + 2 x 3", {0xE748}, 12},
        {"LSL.L D1,D0: the base, the executor adds 2n", {0xE3A8}, 8},
        {"ASR.W #8,D0: count field 0 is 8", {0xE040}, 22},
        {"LSR.W (A0): 8 + 4", {0xE2D0}, 12},
        {"MULU D1: the base, the executor adds 2n", {0xC0C1}, 38},
        {"MULU #imm: 38 + 4", {0xC0FC, 0x000A}, 42},
        {"DIVS D1", {0x81C1}, 158},
        {"DIVU #imm: 140 + 4", {0x80FC, 0x000F}, 144},
        {"BSET D1,D0", {0x03C0}, 8},
        {"BTST #n,D0", {0x0800, 0x0003}, 10},
        {"BCLR #n,(A0): 12 + 4", {0x0890, 0x0003}, 16},
        {"BTST D1,abs.w: 4 + 8", {0x0338, 0x1234}, 12},
        {"Scc D0", {0x57C0}, 6},
        {"Scc (A0): 8 + 4", {0x57D0}, 12},
        {"EXG", {0xC141}, 6},
        {"ORI to SR", {0x007C, 0x0700}, 20},
        {"MOVE to SR from D0: 12", {0x46C0}, 12},
        {"MOVE from SR to D0", {0x40C0}, 6},
        {"ADDX.W -(A1),-(A0)", {0xD149}, 18},
        {"CMPM.B (A1)+,(A0)+", {0xB109}, 12},
    };
    for (const Case& c : cases) {
        code(0x1000, c.words);
        M68kDecoded d;
        m68k_decode(m68k_interp_decoder(), 0x1000, &d);
        EXPECT_EQ(m68k_interp_cycles(&d), c.cycles) << c.name;
    }
}

// The first argument is the six-bit mode and register field, the second the size index (1 word, 2
// long). A long costs 4 more than a word in memory, and an unassigned mode 7 register costs 0
// instead of failing.
TEST(CyclesEa, Times) {
    EXPECT_EQ(m68k_interp_ea_cycles(0x00, 2), 0u);    // Dn
    EXPECT_EQ(m68k_interp_ea_cycles(0x10, 1), 4u);    // (A0)
    EXPECT_EQ(m68k_interp_ea_cycles(0x20, 2), 10u);   // -(A0).l
    EXPECT_EQ(m68k_interp_ea_cycles(0x30, 1), 10u);   // d8(A0,Xn)
    EXPECT_EQ(m68k_interp_ea_cycles(0x39, 2), 16u);   // abs.l, long
    EXPECT_EQ(m68k_interp_ea_cycles(0x3B, 1), 10u);   // d8(PC,Xn)
    EXPECT_EQ(m68k_interp_ea_cycles(0x3C, 2), 8u);    // #imm.l
    EXPECT_EQ(m68k_interp_ea_cycles(0x3D, 1), 0u);    // mode 7 register 5
}

// ---- Run modes -------------------------------------------------------------------------

class RunModes : public FlatMemoryTest {};

// The JSR raises the call depth to 1, so the RTS at $2002 executes as an ordinary return. The RTS
// at $1008 is met at depth 0 and ends the run with its stacked long reported in exit_pc.
TEST_F(RunModes, SubroutineStopsAtItsOwnReturn) {
    code(0x1000, {0x4EB9, 0x0000, 0x2000,   // JSR $2000
                  0x7001,                   // MOVEQ #1,D0
                  0x4E75});                 // RTS: the end, not executed
    code(0x2000, {0x7202, 0x4E75});         // MOVEQ #2,D1; RTS
    // Plants the caller's return address where A7 starts.
    put_long(0xFFFE00, 0x00ABCD00);
    // Starts at a value the run cannot yield here, so the check below proves that exit_pc was
    // written.
    std::uint32_t exit_pc = 1;
    EXPECT_EQ(m68k_interp_run_subroutine(0x1000, &exit_pc), 0);
    EXPECT_EQ(exit_pc, 0x00ABCD00u);
    // The final return address is read but not popped; popping it is left to the caller.
    EXPECT_EQ(m68k.a[7], 0xFFFE00u);
    EXPECT_EQ(m68k.pc, 0x1008u);
    EXPECT_EQ(m68k.d[0], 1u);
    EXPECT_EQ(m68k.d[1], 2u);
    // JSR, MOVEQ, RTS and MOVEQ count; the RTS that ends the run is neither counted nor charged.
    EXPECT_EQ(glue.insn_count, 4u);
    EXPECT_EQ(glue.cycle_acc, 44u);   // 20 + 4 + 16 + 4
    EXPECT_EQ(glue.frame_cycles, 44u);
    EXPECT_EQ(interp_run_count, 4u);
    ASSERT_EQ(interp_taken_target_count, 1);
    EXPECT_EQ(interp_taken_targets[0], 0x2000u);
}

// A shift by a register count costs 2 cycles a bit on top of its base, the count taken
// modulo 64 as the shift takes it.
TEST_F(RunModes, RegisterCountShiftChargesTwoCyclesABit) {
    code(0x1000, {0xE3A8,     // LSL.L D1,D0
                  0x4E75});   // RTS: the end
    put_long(0xFFFE00, 0x00ABCD00);
    // 69 modulo 64 is 5, so it costs 8 + 2 x 5 = 18 like a count of 5. The first element spells
    // out std::pair so that the list's type can be deduced; the others can then be bare braces.
    for (const auto& [count, cycles] : {std::pair{0u, 8u}, {5u, 18u}, {69u, 18u}}) {
        // Both counters accumulate over runs, so they are zeroed to leave the cost of this one
        // shift.
        glue.cycle_acc = glue.frame_cycles = 0;
        m68k.a[7] = 0xFFFE00;
        m68k.d[0] = 1;
        m68k.d[1] = count;
        std::uint32_t exit_pc = 0;
        EXPECT_EQ(m68k_interp_run_subroutine(0x1000, &exit_pc), 0);
        EXPECT_EQ(glue.cycle_acc, cycles) << count;
        EXPECT_EQ(glue.frame_cycles, cycles) << count;
    }
}

// MULU takes 38 + 2n cycles, n the 1 bits of the source word; MULS 38 + 2n, n the 01 and
// 10 pairs of the source word with a 0 below bit 0 (the published times).
TEST_F(RunModes, MultiplyChargesTheSourceWordsBits) {
    struct Case {
        std::uint16_t op;
        std::uint32_t source, cycles;
    };
    // For MULU, 0x00A5 has four 1 bits: 38 + 8 = 46. For MULS with a 0 appended below, 0x5555
    // changes at all 16 places (70), 0xFFFF changes once (40), 0x8000 once (40) and 0x0001 twice
    // (42).
    const Case cases[] = {
        {0xC0C1, 0x0000, 38}, {0xC0C1, 0xFFFF, 70}, {0xC0C1, 0x00A5, 46},   // MULU D1,D0
        {0xC1C1, 0x0000, 38}, {0xC1C1, 0x5555, 70}, {0xC1C1, 0xFFFF, 40},   // MULS D1,D0
        {0xC1C1, 0x8000, 40}, {0xC1C1, 0x0001, 42},
    };
    for (const Case& c : cases) {
        code(0x1000, {c.op, 0x4E75});   // MULx D1,D0; RTS: the end
        put_long(0xFFFE00, 0x00ABCD00);
        glue.cycle_acc = glue.frame_cycles = 0;
        m68k.a[7] = 0xFFFE00;
        m68k.d[1] = 0xABCD0000u | c.source;   // the high word is not the source's
        std::uint32_t exit_pc = 0;
        EXPECT_EQ(m68k_interp_run_subroutine(0x1000, &exit_pc), 0);
        EXPECT_EQ(glue.cycle_acc, c.cycles) << std::hex << c.op << " " << c.source;
    }
}

TEST_F(RunModes, SubroutineStopsAtRtrWithTheLongAboveTheCcr) {
    code(0x1000, {0x4E77});
    // RTR pops a word and then a long, so the return address lies at A7 + 2, not at A7 as for RTS.
    put_words(mem, 0xFFFE00, {0x001F, 0x0012, 0x3456});
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_subroutine(0x1000, &exit_pc), 0);
    EXPECT_EQ(exit_pc, 0x123456u);
    EXPECT_EQ(m68k.sr, 0x2700);   // not executed
    EXPECT_EQ(glue.insn_count, 0u);
}

// Status 1 is a refused instruction and 3 a PC outside the executable area. interp_fault_pc is the
// address of the offender: for the JMP row that is the target 0x500000, not the JMP itself.
TEST_F(RunModes, Statuses) {
    struct Case {
        const char* name;
        std::uint32_t start;
        std::initializer_list<std::uint16_t> words;
        int status;
        std::uint32_t fault_pc;
    };
    const Case cases[] = {
        {"refused TRAP", 0x1000, {0x7001, 0x4E40}, 1, 0x1002},
        {"undecodable word", 0x1000, {0x4E71, 0x4AFC}, 1, 0x1002},
        {"refused operand: TAS A0", 0x1000, {0x4AC8}, 1, 0x1000},
        {"PC outside ROM and RAM", 0x1000, {0x4EF9, 0x0050, 0x0000}, 3, 0x500000},
        {"start outside the area", 0xC00000, {}, 3, 0xC00000},
    };
    for (const Case& c : cases) {
        // The cases share one CPU and one set of counters, so each must begin from the reset
        // state.
        reset_cpu_and_counters();
        code(c.start, c.words);
        std::uint32_t exit_pc = 0;
        EXPECT_EQ(m68k_interp_run_subroutine(c.start, &exit_pc), c.status) << c.name;
        EXPECT_EQ(interp_fault_pc, c.fault_pc) << c.name;
    }
}

TEST_F(RunModes, RefusedInstructionChangesNothing) {
    code(0x1000, {0x4E40});
    const M68kState before = m68k;
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_subroutine(0x1000, &exit_pc), 1);
    EXPECT_EQ(interp_fault_opcode, 0x4E40);
    // One compare covers the data and address registers together; this holds as long as a directly
    // follows d in M68kState.
    EXPECT_EQ(0, std::memcmp(&before.d, &m68k.d, sizeof m68k.d + sizeof m68k.a));
    EXPECT_EQ(m68k.sr, before.sr);
    EXPECT_EQ(glue.insn_count, 0u);
}

// Unlike the refused TRAP, TAS on an address register is found out during execution. The flags are
// already set by then, but the write-back that would turn $34 into $B4 does not reach A0.
TEST_F(RunModes, RefusedOperandHasItsOtherEffects) {
    m68k.a[0] = 0x00FF1234;
    code(0x1000, {0x4AC8});   // TAS A0
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_subroutine(0x1000, &exit_pc), 1);
    EXPECT_TRUE(interp_invalid_ea);
    EXPECT_EQ(interp_fault_opcode, 0x4AC8);
    EXPECT_EQ(m68k.a[0], 0x00FF1234u);
    EXPECT_EQ(m68k.sr & sr_ccr_mask, 0);   // flags of the byte $34: N, Z, V, C clear
}

TEST_F(RunModes, RunawayStopsAfterTheLimit) {
    code(0x1000, {0x60FE});   // BRA.S *
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_subroutine(0x1000, &exit_pc), 2);
    // The count is tested after the instruction has run, so the one that crosses the limit is
    // itself executed and counted.
    EXPECT_EQ(interp_run_count, interp_run_limit + 1);
    EXPECT_EQ(glue.insn_count, interp_run_limit + 1);
    EXPECT_EQ(interp_fault_pc, 0x1000u);
}

// Only an RTE ends this mode. The BSR goes to 0x1002 + 6 = 0x1008, the RTS there returns to $1004,
// and the RTE at $1006 ends the run.
TEST_F(RunModes, UntilRteStopsAtRteAndRunsThroughRts) {
    code(0x1000, {0x6100, 0x0006,   // BSR $1008
                  0x7005,           // MOVEQ #5,D0
                  0x4E73,           // RTE: the end
                  0x4E75});         // $1008: RTS at depth 1
    m68k.sr = 0x2300;
    EXPECT_EQ(m68k_interp_run_until_rte(0x1000), 0);
    EXPECT_EQ(m68k.pc, 0x1006u);
    EXPECT_EQ(m68k.d[0], 5u);
    EXPECT_EQ(m68k.sr, 0x2300);   // the RTE did not execute
    EXPECT_EQ(m68k.a[7], 0xFFFE00u);
    EXPECT_EQ(glue.cycle_acc, 58u);   // 18 + 16 + 4 + the RTE's 20, charged all the same
    // The closing RTE is counted as well as charged, unlike the closing RTS of a subroutine run.
    EXPECT_EQ(glue.insn_count, 4u);

    // An RTS at depth 0 executes and the handler goes on where it returns to.
    reset_cpu_and_counters();
    code(0x3000, {0x4E75});
    code(0x3100, {0x7007, 0x4E73});
    put_long(0xFFFE00, 0x3100);
    EXPECT_EQ(m68k_interp_run_until_rte(0x3000), 0);
    EXPECT_EQ(m68k.d[0], 7u);
    // The RTS at depth 0 really popped its long, so A7 ends 4 above its start.
    EXPECT_EQ(m68k.a[7], 0xFFFE04u);
}

TEST_F(RunModes, UntilRteRefusesRam) {
    code(0xFF8000, {0x4E73});
    // The refusal comes before the first instruction, as the zero count shows, although the RTE
    // placed there would have ended the run at once.
    EXPECT_EQ(m68k_interp_run_until_rte(0xFF8000), 3);
    EXPECT_EQ(interp_fault_pc, 0xFF8000u);
    EXPECT_EQ(glue.insn_count, 0u);
}

// The two JSRs push 8 bytes, bringing A7 to 0xFFFDF8, and the RTE is met at depth 2. The run
// raises A7 back to its starting value, reports exit_pc 0 because there is no return address to
// give, and asks the caller to unwind through glue.unwind_main.
TEST_F(RunModes, RamCodeRteDropsNestedReturnsAndUnwinds) {
    code(0xFF8000, {0x4EB9, 0x00FF, 0x8100});
    code(0xFF8100, {0x4EB9, 0x00FF, 0x8200});
    code(0xFF8200, {0x4E73});
    std::uint32_t exit_pc = 5;
    EXPECT_EQ(m68k_interp_run_ram_code(0xFF8000, &exit_pc), 0);
    EXPECT_EQ(exit_pc, 0u);
    EXPECT_EQ(m68k.a[7], 0xFFFE00u);   // two return addresses dropped
    EXPECT_EQ(glue.unwind_main, 1);
    EXPECT_EQ(m68k.sr, 0x2700);   // SR and PC not popped
    EXPECT_EQ(glue.insn_count, 3u);
    EXPECT_EQ(glue.cycle_acc, 60u);   // 20 + 20 + the RTE's 20
    // The flag lives in shared state, so it is cleared by hand and does not stay set after this
    // test.
    glue.unwind_main = 0;
}

TEST_F(RunModes, RamCodeStopsAtItsReturn) {
    code(0xFF8000, {0x7003, 0x4E75});
    put_long(0xFFFE00, 0x004321);
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_ram_code(0xFF8000, &exit_pc), 0);
    EXPECT_EQ(exit_pc, 0x004321u);
    EXPECT_EQ(m68k.d[0], 3u);
}

TEST_F(RunModes, StepRunsOneInstructionAndResetsNothing) {
    code(0x1000, {0x6100, 0x0010});   // BSR $1012
    // An arbitrary mark: a step must neither reset the per-run counter nor add to it, although it
    // does add to the instruction and cycle totals.
    interp_run_count = 77;
    interp_taken_target_count = 0;
    m68k.pc = 0x1000;
    EXPECT_EQ(m68k_interp_step(), 0);
    EXPECT_EQ(m68k.pc, 0x1012u);
    // The return address is that of the next instruction, 0x1000 + 4, pushed 4 below the starting
    // A7.
    EXPECT_EQ(get_long(mem, 0xFFFDFC), 0x1004u);
    EXPECT_EQ(interp_run_count, 77u);
    EXPECT_EQ(glue.insn_count, 1u);
    EXPECT_EQ(glue.cycle_acc, 18u);
    m68k.pc = 0x500000;
    EXPECT_EQ(m68k_interp_step(), 3);
    m68k.pc = 0xFF1000;   // RAM is allowed
    code(0xFF1000, {0x4E71});
    EXPECT_EQ(m68k_interp_step(), 0);
    EXPECT_EQ(m68k.pc, 0xFF1002u);
}

// The first BSR goes to 0x1002 + 0x0E and the second to 0x1006 + 0x0A, both 0x1010, which is
// recorded once. The JSR then adds 0x1012 behind it.
TEST_F(RunModes, TakenTargetsOncePerRunInOrder) {
    code(0x1000, {0x6100, 0x000E,   // BSR $1010
                  0x6100, 0x000A,   // BSR $1010 again
                  0x4EB9, 0x0000, 0x1012, 0x4E75});
    code(0x1010, {0x4E75, 0x4E75});
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_subroutine(0x1000, &exit_pc), 0);
    ASSERT_EQ(interp_taken_target_count, 2);
    EXPECT_EQ(interp_taken_targets[0], 0x1010u);
    EXPECT_EQ(interp_taken_targets[1], 0x1012u);
}

// ---- Decode cache ------------------------------------------------------------------------

// Code rewritten between runs from outside the interpreter (as DMA or a translated routine
// writes work RAM) runs as rewritten: the opcode, an extension word alone, or the length.
TEST_F(RunModes, CodeRewrittenBetweenRunsRunsAsRewritten) {
    struct Case {
        const char* name;
        std::initializer_list<std::uint16_t> first, second;
        std::uint32_t d0_first, d0_second;
    };
    // In the second row the opcode stays the same, so a check of the opcode word alone would miss
    // the change. In the third, keeping the old length of 4 would skip MOVEQ #2 and leave D0 at 1.
    // MOVE.W replaces the low word alone; the MOVEQ row before it leaves the upper half zero.
    const Case cases[] = {
        {"opcode", {0x7003, 0x4E75}, {0x7007, 0x4E75}, 3, 7},
        {"extension word", {0x303C, 0x1234, 0x4E75}, {0x303C, 0x5678, 0x4E75}, 0x1234, 0x5678},
        {"length", {0x303C, 0x1234, 0x4E75}, {0x7001, 0x7002, 0x4E75}, 0x1234, 2},
    };
    for (const Case& c : cases) {
        // The expectations below carry no message of their own; this adds the row's name to their
        // failures.
        SCOPED_TRACE(c.name);
        put_long(0xFFFE00, 0x004321);
        std::uint32_t exit_pc = 0;
        code(0xFF8000, c.first);
        m68k.a[7] = 0xFFFE00;
        EXPECT_EQ(m68k_interp_run_ram_code(0xFF8000, &exit_pc), 0);
        EXPECT_EQ(m68k.d[0], c.d0_first);
        code(0xFF8000, c.second);
        m68k.a[7] = 0xFFFE00;
        EXPECT_EQ(m68k_interp_run_ram_code(0xFF8000, &exit_pc), 0);
        EXPECT_EQ(m68k.d[0], c.d0_second);
    }
}

// An instruction the run itself overwrites runs in its new form when the run comes back
// to it.
TEST_F(RunModes, SelfModifiedCodeRunsInItsNewForm) {
    // First pass: D0 = 1 and D1 = 1, so the BEQ falls through, the store rewrites $FF8000 and the
    // BRA goes back (0xFF8014 - 0x14). Second pass: D1 = 2 takes the BEQ to the RTS.
    code(0xFF8000, {0x7001,                           // MOVEQ #1,D0 (becomes MOVEQ #2,D0)
                    0x5241,                           // ADDQ.W #1,D1
                    0x0C41, 0x0002,                   // CMPI.W #2,D1
                    0x670A,                           // BEQ.S $FF8014
                    0x33FC, 0x7002, 0x00FF, 0x8000,   // MOVE.W #$7002,$FF8000
                    0x60EC,                           // BRA.S $FF8000
                    0x4E75});                         // RTS
    std::uint32_t exit_pc = 0;
    EXPECT_EQ(m68k_interp_run_ram_code(0xFF8000, &exit_pc), 0);
    EXPECT_EQ(m68k.d[1], 2u);
    // A stale decode of the first instruction would leave 1 here.
    EXPECT_EQ(m68k.d[0], 2u);
}

// ---- Execution edge cases -----------------------------------------------------------------

class Execute : public FlatMemoryTest {
  protected:
    // Runs one instruction placed at $1000; returns the step status.
    int run(std::initializer_list<std::uint16_t> words) {
        code(0x1000, words);
        // The step takes its address from the CPU state, not from an argument.
        m68k.pc = 0x1000;
        return m68k_interp_step();
    }
};

TEST_F(Execute, StackAndPostIncrementSteps) {
    m68k.d[0] = 0xAB;
    EXPECT_EQ(run({0x1F00}), 0);   // MOVE.B D0,-(A7)
    // A byte push moves A7 by 2 to keep the stack even, and the byte goes to the even address.
    // Other address registers step by 1, as A0 does below.
    EXPECT_EQ(m68k.a[7], 0xFFFDFEu);
    EXPECT_EQ(mem[0xFFFDFE], 0xAB);
    m68k.a[0] = 0x2000;
    mem[0x2000] = 0x5A;
    EXPECT_EQ(run({0x1218}), 0);   // MOVE.B (A0)+,D1
    EXPECT_EQ(m68k.a[0], 0x2001u);
    EXPECT_EQ(m68k.d[1] & 0xFF, 0x5Au);
}

TEST_F(Execute, Divide) {
    m68k.d[0] = 0x0001FFFF;
    m68k.sr = 0x2700;
    // The quotient 0x1FFFF does not fit in 16 bits, so D0 keeps its old value and V reports it.
    EXPECT_EQ(run({0x80FC, 0x0001}), 0);   // DIVU #1,D0: overflow
    EXPECT_EQ(m68k.d[0], 0x0001FFFFu);
    EXPECT_EQ(m68k.sr & sr_ccr_mask, sr_n | sr_v);

    // All five flags start set, so those the division clears can be told from X, which it keeps.
    m68k.sr = 0x271F;
    EXPECT_EQ(run({0x80FC, 0x0000}), 0);   // DIVU #0,D0: no failure
    EXPECT_EQ(m68k.d[0], 0x0001FFFFu);
    EXPECT_EQ(m68k.sr, 0x2710);   // N, Z, V, C cleared, X kept

    m68k.d[0] = static_cast<std::uint32_t>(-7);
    EXPECT_EQ(run({0x81FC, 0xFFFE}), 0);   // DIVS #-2,D0
    // -7 / -2 is 3 with remainder -1: the remainder, with the dividend's sign, goes to the high
    // word and the quotient to the low word.
    EXPECT_EQ(m68k.d[0], 0xFFFF0003u);

    // The true quotient, +2147483648, does not fit in a signed long, and the same division on
    // 32-bit ints is undefined in C++. It must come out as an ordinary overflow with D0 unchanged.
    m68k.d[0] = 0x80000000u;
    EXPECT_EQ(run({0x81FC, 0xFFFF}), 0);   // DIVS #-1 of the most negative long
    EXPECT_EQ(m68k.d[0], 0x80000000u);
    EXPECT_TRUE(m68k.sr & sr_v);
}

TEST_F(Execute, ExtendAndShiftEdges) {
    m68k.d[0] = 0;
    m68k.sr = 0x2700 | sr_x | sr_z;
    // 0 - 0 - X gives 0xFF with a borrow, which sets X and C.
    EXPECT_EQ(run({0x4000}), 0);   // NEGX.B D0
    EXPECT_EQ(m68k.d[0], 0xFFu);
    EXPECT_EQ(m68k.sr & sr_ccr_mask, sr_x | sr_n | sr_c);   // Z cleared by the non-zero result

    m68k.d[0] = 0x1234;
    m68k.d[1] = 0;
    m68k.sr = 0x2700 | sr_x;
    EXPECT_EQ(run({0xE370}), 0);   // ROXL.W D1,D0 with a zero count
    EXPECT_EQ(m68k.d[0], 0x1234u);
    // With a zero count nothing is rotated out, so C takes the value of X.
    EXPECT_EQ(m68k.sr & sr_ccr_mask, sr_x | sr_c);

    m68k.d[0] = 0x40;
    m68k.sr = 0x2700;
    EXPECT_EQ(run({0xE300}), 0);   // ASL.B #1,D0
    EXPECT_EQ(m68k.d[0], 0x80u);
    // The sign bit changes from 0 to 1, which sets V; the bit shifted out is 0, so C and X stay
    // clear.
    EXPECT_EQ(m68k.sr & sr_ccr_mask, sr_n | sr_v);

    m68k.d[0] = 0x8001;
    EXPECT_EQ(run({0xE240}), 0);   // ASR.W #1,D0
    EXPECT_EQ(m68k.d[0], 0xC000u);
    EXPECT_EQ(m68k.sr & sr_v, 0);
}

TEST_F(Execute, StatusRegisterForms) {
    put_words(mem, 0xFFFE00, {0xFFFF, 0x0000, 0x2000});
    m68k.sr = 0x2700;
    EXPECT_EQ(run({0x4E77}), 0);   // RTR
    // RTR loads the five flags alone: of the stacked 0xFFFF only 0x1F arrives, and the system byte
    // 0x27 stays. The later steps of this test each start from the SR the one before left.
    EXPECT_EQ(m68k.sr, 0x271F);    // bits 5-7 stay clear
    EXPECT_EQ(m68k.pc, 0x2000u);

    EXPECT_EQ(run({0x46FC, 0xFFFF}), 0);   // MOVE #$FFFF,SR
    // Unimplemented SR bits read as zero, which leaves the mask 0xA71F: trace, supervisor,
    // interrupt level and the five flags.
    EXPECT_EQ(m68k.sr, 0xA71F);
    EXPECT_EQ(run({0x023C, 0x0000}), 0);   // ANDI #0,CCR keeps the system byte
    EXPECT_EQ(m68k.sr, 0xA700);
    EXPECT_EQ(run({0x44FC, 0x00FF}), 0);   // MOVE #$FF,CCR
    EXPECT_EQ(m68k.sr, 0xA71F);
}

TEST_F(Execute, MovemPredecrementStoresTheOldA7) {
    m68k.d[0] = 0x11111111;
    // In the predecrement form the mask is reversed: bit 15 is D0 and bit 0 is A7. A7 is stored
    // first, at the higher address, with its value from before the instruction.
    EXPECT_EQ(run({0x48E7, 0x8001}), 0);   // MOVEM.L D0/A7,-(A7)
    EXPECT_EQ(m68k.a[7], 0xFFFDF8u);
    EXPECT_EQ(get_long(mem, 0xFFFDF8), 0x11111111u);
    EXPECT_EQ(get_long(mem, 0xFFFDFC), 0xFFFE00u);
}

TEST_F(Execute, AddqToAddressRegisterIsWholeAndFlagless) {
    m68k.a[1] = 0xFFFF;
    m68k.sr = 0x2715;
    EXPECT_EQ(run({0x5249}), 0);   // ADDQ.W #1,A1
    // The carry passes out of the low word despite the .W size; a word-sized add would have
    // wrapped to 0.
    EXPECT_EQ(m68k.a[1], 0x10000u);
    EXPECT_EQ(m68k.sr, 0x2715);
}

TEST_F(Execute, UnlkA7TakesThePoppedLong) {
    put_long(0xFFFE00, 0x00FFF000);
    EXPECT_EQ(run({0x4E5F}), 0);
    // The popped long replaces A7 whole; the usual step of 4 past the popped slot must not be
    // added to it, which would give 0x00FFF004.
    EXPECT_EQ(m68k.a[7], 0x00FFF000u);
}

TEST_F(Execute, CoverageMarksExecutedRomWords) {
    EXPECT_EQ(run({0x4E71}), 0);
    ASSERT_NE(interp_coverage, nullptr);
    // The map has one bit per word, so one byte covers 16 bytes of ROM: 0x1000 is byte 0x100, bit
    // 0.
    EXPECT_TRUE(interp_coverage[0x1000 >> 4] & (1u << ((0x1000 >> 1) & 7)));
}

}   // namespace
