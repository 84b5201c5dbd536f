// The kit's instruction functions against the interpreter, each on its own: every case
// runs one kit call and the interpreter on the same instruction's bytes, from the same
// state, over a table of operand values and all 32 condition-code states, and compares
// the registers, the status register and the bytes the operands reach. Every condition of
// Bcc, DBcc and Scc and every size of the arithmetic, logic, shift and move functions is a
// case; a condition mapped to another (a fault planted in the harness) fails. The cycles
// each operation charges are compared apart, over the operand forms (below).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bus.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "row_lockstep.h"

using namespace kit;

namespace {

// Where a case's instruction and its memory operands lie in work RAM.
constexpr std::uint32_t code_at = 0xFF9000;
constexpr std::uint32_t data_at = 0xFFA000;      // (A0), and (A1) 16 bytes on
constexpr std::uint32_t stack_data = 0xFFA100;   // A7
constexpr std::uint32_t data_bytes = 0x120;

bool g_taken = false;   // a branch function's result

struct Case {
    std::string insn;
    std::vector<std::uint16_t> words;
    void (*kit)();
    // The interpreted PC, as an offset from the instruction, at which a branch counts as
    // taken; 0: not a branch.
    std::uint32_t taken_at = 0;
    bool divide = false;   // a zero divisor (D1.w) is left out: the 68000 would trap
};

const std::uint32_t values[] = {
    0,      1,      2,       7,          8,          9,          15,         16,        17,
    31,     32,     33,      63,         0x7F,       0x80,       0x99,       0xFF,      0x7FFF,
    0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x12345678, 0x0F0F00F0};

struct Seen {
    M68kState regs;
    std::uint8_t data[data_bytes];
    bool taken;
};

void setup_state(std::uint32_t dst, std::uint32_t src, std::uint16_t ccr) {
    m68k = M68kState{};
    for (int i = 0; i < 8; ++i) m68k.d[i] = 0x01010101u * static_cast<std::uint32_t>(i + 1);
    m68k.d[0] = dst;
    m68k.d[1] = src;
    m68k.a[0] = data_at;
    m68k.a[1] = data_at + 16;
    m68k.a[7] = stack_data;
    m68k.sr = static_cast<std::uint16_t>(0x2700 | ccr);
    std::uint8_t* ram = m68k_work_ram + (data_at & 0xFFFF);
    std::memset(ram, 0, data_bytes);
    for (int k = 0; k < 4; ++k) {
        ram[k] = static_cast<std::uint8_t>(dst >> (24 - 8 * k));
        ram[16 + k] = static_cast<std::uint8_t>(src >> (24 - 8 * k));
        ram[0xF8 + k] = static_cast<std::uint8_t>(src >> (24 - 8 * k));   // below A7
    }
}

Seen seen(bool taken) {
    Seen s;
    s.regs = m68k;
    std::memcpy(s.data, m68k_work_ram + (data_at & 0xFFFF), data_bytes);
    s.taken = taken;
    return s;
}

Seen run_kit(const Case& c) {
    g_taken = false;
    c.kit();
    return seen(g_taken);
}

Seen run_interpreter(const Case& c) {
    std::uint32_t at = code_at;
    for (std::uint16_t w : c.words) {
        m68k_work_ram[at & 0xFFFF] = static_cast<std::uint8_t>(w >> 8);
        m68k_work_ram[(at + 1) & 0xFFFF] = static_cast<std::uint8_t>(w);
        at += 2;
    }
    m68k.pc = code_at;
    const int st = m68k_interp_step();
    EXPECT_EQ(st, 0) << c.insn << ": the interpreter refused it";
    return seen(c.taken_at != 0 && (m68k.pc & 0xFFFFFFu) == code_at + c.taken_at);
}

// The first difference of a case over the whole table, "" when none.
std::string compare_case(const Case& c) {
    glue.budget = 0xFFFFFFFFu;
    glue.cycle_acc = 0;
    for (std::uint32_t dst : values)
        for (std::uint32_t src : values) {
            if (c.divide && (src & 0xFFFF) == 0) continue;
            for (std::uint16_t ccr = 0; ccr < 32; ++ccr) {
                setup_state(dst, src, ccr);
                const Seen k = run_kit(c);
                setup_state(dst, src, ccr);
                const Seen i = run_interpreter(c);
                std::string what;
                for (int r = 0; r < 8; ++r) {
                    if (k.regs.d[r] != i.regs.d[r]) what += " D" + std::to_string(r);
                    if (k.regs.a[r] != i.regs.a[r]) what += " A" + std::to_string(r);
                }
                if (k.regs.sr != i.regs.sr) what += " SR";
                if (std::memcmp(k.data, i.data, data_bytes) != 0) what += " memory";
                if (k.taken != i.taken) what += " branch";
                if (!what.empty()) {
                    char t[160];
                    std::snprintf(t, sizeof t,
                                  "%s: D0=$%08X D1=$%08X CCR=$%02X: differs in%s (SR kit $%04X, "
                                  "interpreted $%04X)",
                                  c.insn.c_str(), dst, src, ccr, what.c_str(), k.regs.sr,
                                  i.regs.sr);
                    return t;
                }
            }
        }
    return "";
}

// ---- The cases ---------------------------------------------------------------------------

template <int C> void kit_scc() {
    scc(static_cast<Cond>(C), D0, 4);
}
template <int C> void kit_scc_mem() {
    scc(static_cast<Cond>(C), mem_b(A0), 8);
}
template <int C> void kit_dbcc() {
    g_taken = dbcc(static_cast<Cond>(C), D0);
}
template <int C> void kit_b_if() {
    g_taken = b_if(static_cast<Cond>(C));
}

template <int... C> void add_conditions(std::vector<Case>& out, std::integer_sequence<int, C...>) {
    static const char* const names[16] = {"T",  "F",  "HI", "LS", "CC", "CS", "NE", "EQ",
                                          "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};
    const auto w = [](int c, int base) { return static_cast<std::uint16_t>(base | c << 8); };
    // Scc D0; Scc (A0); DBcc D0,*+6 (taken: 6 bytes on, else 4).
    (out.push_back({std::string("S") + names[C] + " D0", {w(C, 0x50C0)}, kit_scc<C>}), ...);
    (out.push_back({std::string("S") + names[C] + " (A0)", {w(C, 0x50D0)}, kit_scc_mem<C>}), ...);
    (out.push_back({std::string("DB") + names[C] + " D0", {w(C, 0x50C8), 4}, kit_dbcc<C>, 6}), ...);
    // Bcc.S *+4 through b_if (T and F are BRA and BSR there: left out).
    ((C >= 2
          ? out.push_back({std::string("B") + names[C] + " (b_if)", {w(C, 0x6002)}, kit_b_if<C>, 4})
          : void()),
     ...);
}

std::vector<Case> kit_cases() {
    std::vector<Case> c;
    add_conditions(c, std::make_integer_sequence<int, 16>{});
    // The named branch functions, each against its own condition.
    const auto br = [&](const char* name, int cc, void (*f)()) {
        c.push_back({name, {static_cast<std::uint16_t>(0x6002 | cc << 8)}, f, 4});
    };
    br("BHI", 2, [] { g_taken = bhi(); });
    br("BLS", 3, [] { g_taken = bls(); });
    br("BCC", 4, [] { g_taken = bcc(); });
    br("BHS", 4, [] { g_taken = bhs(); });
    br("BCS", 5, [] { g_taken = bcs(); });
    br("BLO", 5, [] { g_taken = blo(); });
    br("BNE", 6, [] { g_taken = bne(); });
    br("BEQ", 7, [] { g_taken = beq(); });
    br("BVC", 8, [] { g_taken = bvc(); });
    br("BVS", 9, [] { g_taken = bvs(); });
    br("BPL", 10, [] { g_taken = bpl(); });
    br("BMI", 11, [] { g_taken = bmi(); });
    br("BGE", 12, [] { g_taken = bge(); });
    br("BLT", 13, [] { g_taken = blt(); });
    br("BGT", 14, [] { g_taken = bgt(); });
    br("BLE", 15, [] { g_taken = ble(); });
    c.push_back({"DBF D0 (dbf)", {0x51C8, 4}, [] { g_taken = dbf(D0); }, 6});

    // Two-operand arithmetic and logic, D1 into D0, every size; immediates; memory.
    c.push_back({"ADD.B D1,D0", {0xD001}, [] { add_b(D0, D1, 4); }});
    c.push_back({"ADD.W D1,D0", {0xD041}, [] { add_w(D0, D1, 4); }});
    c.push_back({"ADD.L D1,D0", {0xD081}, [] { add_l(D0, D1, 8); }});
    c.push_back({"SUB.B D1,D0", {0x9001}, [] { sub_b(D0, D1, 4); }});
    c.push_back({"SUB.W D1,D0", {0x9041}, [] { sub_w(D0, D1, 4); }});
    c.push_back({"SUB.L D1,D0", {0x9081}, [] { sub_l(D0, D1, 8); }});
    c.push_back({"AND.B D1,D0", {0xC001}, [] { and_b(D0, D1, 4); }});
    c.push_back({"AND.W D1,D0", {0xC041}, [] { and_w(D0, D1, 4); }});
    c.push_back({"AND.L D1,D0", {0xC081}, [] { and_l(D0, D1, 8); }});
    c.push_back({"OR.B D1,D0", {0x8001}, [] { or_b(D0, D1, 4); }});
    c.push_back({"OR.W D1,D0", {0x8041}, [] { or_w(D0, D1, 4); }});
    c.push_back({"OR.L D1,D0", {0x8081}, [] { or_l(D0, D1, 8); }});
    c.push_back({"EOR.B D1,D0", {0xB300}, [] { eor_b(D0, D1, 4); }});
    c.push_back({"EOR.W D1,D0", {0xB340}, [] { eor_w(D0, D1, 4); }});
    c.push_back({"EOR.L D1,D0", {0xB380}, [] { eor_l(D0, D1, 8); }});
    c.push_back({"CMP.B D1,D0", {0xB001}, [] { cmp_b(D0, D1, 4); }});
    c.push_back({"CMP.W D1,D0", {0xB041}, [] { cmp_w(D0, D1, 4); }});
    c.push_back({"CMP.L D1,D0", {0xB081}, [] { cmp_l(D0, D1, 6); }});
    c.push_back({"ADDX.B D1,D0", {0xD101}, [] { addx_b(D0, D1, 4); }});
    c.push_back({"ADDX.W D1,D0", {0xD141}, [] { addx_w(D0, D1, 4); }});
    c.push_back({"ADDX.L D1,D0", {0xD181}, [] { addx_l(D0, D1, 8); }});
    c.push_back({"SUBX.B D1,D0", {0x9101}, [] { subx_b(D0, D1, 4); }});
    c.push_back({"SUBX.W D1,D0", {0x9141}, [] { subx_w(D0, D1, 4); }});
    c.push_back({"SUBX.L D1,D0", {0x9181}, [] { subx_l(D0, D1, 8); }});
    c.push_back({"ADDI.B #$F0,D0", {0x0600, 0x00F0}, [] { add_b(D0, 0xF0, 8); }});
    c.push_back({"SUBI.W #$8001,D0", {0x0440, 0x8001}, [] { sub_w(D0, 0x8001, 8); }});
    c.push_back(
        {"CMPI.L #$80000000,D0", {0x0C80, 0x8000, 0x0000}, [] { cmp_l(D0, 0x80000000u, 14); }});
    c.push_back({"ANDI.B #$0F,D0", {0x0200, 0x000F}, [] { and_b(D0, 0x0F, 8); }});
    c.push_back({"ORI.W #$8000,D0", {0x0040, 0x8000}, [] { or_w(D0, 0x8000, 8); }});
    c.push_back(
        {"EORI.L #$FFFF0000,D0", {0x0A80, 0xFFFF, 0x0000}, [] { eor_l(D0, 0xFFFF0000u, 16); }});
    c.push_back({"ADDQ.W #8,D0", {0x5040}, [] { add_w(D0, 8, 4); }});
    c.push_back({"SUBQ.L #1,D0", {0x5380}, [] { sub_l(D0, 1, 8); }});
    c.push_back({"ADD.B D1,(A0)", {0xD310}, [] { add_b(mem_b(A0), D1, 12); }});
    c.push_back({"SUB.W D1,(A0)", {0x9350}, [] { sub_w(mem_w(A0), D1, 12); }});
    c.push_back({"AND.L D1,(A0)", {0xC390}, [] { and_l(mem_l(A0), D1, 20); }});
    c.push_back({"CMPM.B (A1)+,(A0)+", {0xB109}, [] {
                     cmp_b(mem_b(postinc(A0)), mem_b(postinc(A1)), 12);
                 }});
    c.push_back({"CMPM.L (A1)+,(A0)+", {0xB189}, [] {
                     cmp_l(mem_l(postinc(A0)), mem_l(postinc(A1)), 20);
                 }});

    // Address registers.
    c.push_back({"ADDA.W D1,A0", {0xD0C1}, [] { adda_w(A0, D1, 8); }});
    c.push_back({"ADDA.L D1,A0", {0xD1C1}, [] { adda_l(A0, D1, 8); }});
    c.push_back({"SUBA.W D1,A0", {0x90C1}, [] { suba_w(A0, D1, 8); }});
    c.push_back({"SUBA.L D1,A0", {0x91C1}, [] { suba_l(A0, D1, 8); }});
    c.push_back({"CMPA.W D1,A0", {0xB0C1}, [] { cmpa_w(A0, D1, 6); }});
    c.push_back({"CMPA.L D1,A0", {0xB1C1}, [] { cmpa_l(A0, D1, 6); }});
    c.push_back({"MOVEA.W D1,A0", {0x3041}, [] { movea_w(A0, D1, 4); }});
    c.push_back({"MOVEA.L D1,A0", {0x2041}, [] { movea_l(A0, D1, 4); }});

    // One operand.
    c.push_back({"NEG.B D0", {0x4400}, [] { neg_b(D0, 4); }});
    c.push_back({"NEG.W D0", {0x4440}, [] { neg_w(D0, 4); }});
    c.push_back({"NEG.L D0", {0x4480}, [] { neg_l(D0, 6); }});
    c.push_back({"NEGX.B D0", {0x4000}, [] { negx_b(D0, 4); }});
    c.push_back({"NEGX.W D0", {0x4040}, [] { negx_w(D0, 4); }});
    c.push_back({"NEGX.L D0", {0x4080}, [] { negx_l(D0, 6); }});
    c.push_back({"NOT.B D0", {0x4600}, [] { not_b(D0, 4); }});
    c.push_back({"NOT.W D0", {0x4640}, [] { not_w(D0, 4); }});
    c.push_back({"NOT.L D0", {0x4680}, [] { not_l(D0, 6); }});
    c.push_back({"NOT.W (A0)", {0x4650}, [] { not_w(mem_w(A0), 12); }});
    c.push_back({"TST.B D0", {0x4A00}, [] { tst_b(D0, 4); }});
    c.push_back({"TST.W D0", {0x4A40}, [] { tst_w(D0, 4); }});
    c.push_back({"TST.L D0", {0x4A80}, [] { tst_l(D0, 4); }});
    c.push_back({"CLR.B D0", {0x4200}, [] { clr_b(D0, 4); }});
    c.push_back({"CLR.W D0", {0x4240}, [] { clr_w(D0, 4); }});
    c.push_back({"CLR.L D0", {0x4280}, [] { clr_l(D0, 6); }});
    c.push_back({"CLR.L (A0)", {0x4290}, [] { clr_l(mem_l(A0), 20); }});
    c.push_back({"EXT.W D0", {0x4880}, [] { ext_w(D0, 4); }});
    c.push_back({"EXT.L D0", {0x48C0}, [] { ext_l(D0, 4); }});
    c.push_back({"SWAP D0", {0x4840}, [] { swap(D0, 4); }});
    c.push_back({"TAS D0", {0x4AC0}, [] { tas(D0, 4); }});
    c.push_back({"NBCD D0", {0x4800}, [] { nbcd(D0, 6); }});
    c.push_back({"ABCD D1,D0", {0xC101}, [] { abcd(D0, D1, 6); }});
    c.push_back({"SBCD D1,D0", {0x8101}, [] { sbcd(D0, D1, 6); }});
    c.push_back({"EXG D0,D1", {0xC141}, [] { exg(D0, D1); }});

    // Moves.
    c.push_back({"MOVE.B D1,D0", {0x1001}, [] { move_b(D0, D1, 4); }});
    c.push_back({"MOVE.W D1,D0", {0x3001}, [] { move_w(D0, D1, 4); }});
    c.push_back({"MOVE.L D1,D0", {0x2001}, [] { move_l(D0, D1, 4); }});
    c.push_back({"MOVE.B (A0)+,D0", {0x1018}, [] { move_b(D0, mem_b(postinc(A0)), 8); }});
    c.push_back({"MOVE.W D1,-(A0)", {0x3101}, [] { move_w(mem_w(predec(A0)), D1, 8); }});
    c.push_back({"MOVE.B D1,-(A7)", {0x1F01}, [] { move_b(mem_b(predec(A7)), D1, 8); }});
    c.push_back({"MOVE.L 4(A0),D0", {0x2028, 0x0004}, [] { move_l(D0, mem_l(A0 + 4), 16); }});
    c.push_back({"MOVE.W 0(A0,D1.W),D0", {0x3030, 0x1000}, [] {
                     move_w(D0, mem_w(idx_w(A0, D1, 0)), 14);
                 }});
    c.push_back({"MOVEQ #-5,D0", {0x70FB}, [] { moveq(D0, -5, 4); }});
    c.push_back({"MOVE D1,CCR", {0x44C1}, [] { move_to_ccr(D1, 12); }});
    c.push_back({"ANDI #$1B,CCR", {0x023C, 0x001B}, [] { andi_ccr(0x1B); }});
    c.push_back({"ORI #$04,CCR", {0x003C, 0x0004}, [] { ori_ccr(0x04); }});
    c.push_back({"EORI #$11,CCR", {0x0A3C, 0x0011}, [] { eori_ccr(0x11); }});

    // Multiply and divide.
    c.push_back({"MULU D1,D0", {0xC0C1}, [] { mulu(D0, D1, 70); }});
    c.push_back({"MULS D1,D0", {0xC1C1}, [] { muls(D0, D1, 70); }});
    c.push_back({"DIVU D1,D0", {0x80C1}, [] { divu(D0, D1, 140); }, 0, true});
    c.push_back({"DIVS D1,D0", {0x81C1}, [] { divs(D0, D1, 158); }, 0, true});

    // Bits: by register (mod 32 on a register, mod 8 on memory) and by immediate.
    c.push_back({"BTST D1,D0", {0x0300}, [] { btst(D0, D1, 6); }});
    c.push_back({"BCHG D1,D0", {0x0340}, [] { bchg(D0, D1, 8); }});
    c.push_back({"BCLR D1,D0", {0x0380}, [] { bclr(D0, D1, 10); }});
    c.push_back({"BSET D1,D0", {0x03C0}, [] { bset(D0, D1, 8); }});
    c.push_back({"BSET D1,(A0)", {0x03D0}, [] { bset(mem_b(A0), D1, 12); }});
    c.push_back({"BTST #3,(A0)", {0x0810, 0x0003}, [] { btst(mem_b(A0), 3, 12); }});
    c.push_back({"BCLR #31,D0", {0x0880, 0x001F}, [] { bclr(D0, 31, 14); }});

    // Shifts and rotates: by register (count mod 64), by immediate, memory by one.
    struct Shift {
        const char* name;
        int dr, type;
        void (*b)();
        void (*w)();
        void (*l)();
    };
    const Shift shifts[] = {
        {"ASR", 0, 0, [] { asr_b(D0, D1, 6); }, [] { asr_w(D0, D1, 6); }, [] { asr_l(D0, D1, 8); }},
        {"ASL", 1, 0, [] { asl_b(D0, D1, 6); }, [] { asl_w(D0, D1, 6); }, [] { asl_l(D0, D1, 8); }},
        {"LSR", 0, 1, [] { lsr_b(D0, D1, 6); }, [] { lsr_w(D0, D1, 6); }, [] { lsr_l(D0, D1, 8); }},
        {"LSL", 1, 1, [] { lsl_b(D0, D1, 6); }, [] { lsl_w(D0, D1, 6); }, [] { lsl_l(D0, D1, 8); }},
        {"ROXR", 0, 2, [] { roxr_b(D0, D1, 6); }, [] { roxr_w(D0, D1, 6); },
         [] { roxr_l(D0, D1, 8); }},
        {"ROXL", 1, 2, [] { roxl_b(D0, D1, 6); }, [] { roxl_w(D0, D1, 6); },
         [] { roxl_l(D0, D1, 8); }},
        {"ROR", 0, 3, [] { ror_b(D0, D1, 6); }, [] { ror_w(D0, D1, 6); }, [] { ror_l(D0, D1, 8); }},
        {"ROL", 1, 3, [] { rol_b(D0, D1, 6); }, [] { rol_w(D0, D1, 6); }, [] { rol_l(D0, D1, 8); }},
    };
    for (const Shift& s : shifts) {
        void (*const fns[3])() = {s.b, s.w, s.l};
        for (int size = 0; size < 3; ++size) {
            const auto word = static_cast<std::uint16_t>(0xE000 | 1 << 9 | s.dr << 8 | size << 6 |
                                                         1 << 5 | s.type << 3);
            c.push_back({std::string(s.name) + "." + "BWL"[size] + " D1,D0", {word}, fns[size]});
        }
    }
    c.push_back({"ASL.W #3,D0", {0xE740}, [] { asl_w(D0, 3, 12); }});
    c.push_back({"LSR.L #8,D0", {0xE088}, [] { lsr_l(D0, 8, 24); }});
    c.push_back({"ROXL.B #1,D0", {0xE310}, [] { roxl_b(D0, 1, 8); }});
    c.push_back({"ASR.W (A0)", {0xE0D0}, [] { asr_w(mem_w(A0), 1, 12); }});
    c.push_back({"ROL.W (A0)", {0xE7D0}, [] { rol_w(mem_w(A0), 1, 12); }});
    return c;
}

TEST(KitOperations, EachMatchesTheInterpreterOnEveryConditionAndSize) {
    lockstep::row_setup();
    for (const Case& c : kit_cases()) {
        const std::string diff = compare_case(c);
        EXPECT_EQ(diff, "") << c.insn;
    }
}

// The harness itself: a branch function whose condition is mapped to another (BHI's
// bytes against the kit's BLS, BEQ's against BNE, DBEQ's against the kit's DBNE) and an
// operation of the wrong size are caught.
TEST(KitOperations, AConditionMappedToAnotherFails) {
    lockstep::row_setup();
    const Case planted[] = {
        {"BHI as BLS", {0x6202}, [] { g_taken = bls(); }, 4},
        {"BEQ as BNE", {0x6702}, [] { g_taken = b_if(cc_ne); }, 4},
        {"DBEQ as DBNE", {0x57C8, 4}, [] { g_taken = dbcc(cc_ne, D0); }, 6},
        {"SGE as SGT", {0x5CC0}, [] { scc(cc_gt, D0, 4); }},
        {"ADD.W as ADD.L", {0xD041}, [] { add_l(D0, D1, 8); }},
    };
    for (const Case& c : planted) EXPECT_NE(compare_case(c), "") << c.insn;
}

// ---- Cycles over the operand forms ----------------------------------------------------------
// Each kit operation's charge against the interpreter's cycles for the same instruction's
// bytes, over its operand forms and sizes. The kit call is given the instruction's
// published time as a translated routine is (kit_cycles.txt, which the translation check's
// self-test holds to the timing the check uses; a shift by a register count is given its
// base plus 2 a bit, as the routines' shift helpers compute it); what the kit charges of its
// own (the defaults of the returns, branches, EXG and LINK, the 2n of MULU/MULS) comes on
// top. Each case runs from a few states, so that each data-dependent part (the count, the
// multiplier, a branch taken or not, a DBcc that loops, ends or falls through) takes each
// way.

// Operand forms: a source on A1 (D1; the index D2.W), a destination on A0 (D0).
enum FormKind : int {
    f_dn,
    f_an,
    f_ind,
    f_postinc,
    f_predec,
    f_disp,
    f_index,
    f_absw,
    f_absl,
    f_pcdisp,
    f_pcindex,
    f_imm,
};
constexpr std::uint16_t abs_at = 0xA010;   // ($A010).W and ($FFA010).L: data_at + $10
constexpr std::uint16_t pc_disp = 0x10;    // $10(PC), from the first extension word
constexpr std::uint16_t pc_index_disp = 0x0E;
constexpr std::uint32_t index_value = 8;   // D2

template <int S> constexpr std::uint32_t imm_of = S == 1 ? 0x12 : S == 2 ? 0x1234 : 0x12345678;

// The form's effective address as the kit takes it (no register forms, no immediate).
template <int F, bool Dst> constexpr auto ea_of() {
    constexpr AReg a = Dst ? A0 : A1;
    if constexpr (F == f_ind)
        return a;
    else if constexpr (F == f_postinc)
        return postinc(a);
    else if constexpr (F == f_predec)
        return predec(a);
    else if constexpr (F == f_disp)
        return a + 4;
    else if constexpr (F == f_index)
        return idx_w(a, D2, 2);
    else if constexpr (F == f_absw)
        return abs_w(abs_at);
    else if constexpr (F == f_absl)
        return 0xFF0000u | abs_at;
    else if constexpr (F == f_pcdisp)
        return code_at + 2 + pc_disp;
    else
        return idx_w(code_at + 2 + pc_index_disp, D2);
}
// The form as an operand of size S.
template <int F, bool Dst, int S> constexpr auto op() {
    if constexpr (F == f_dn)
        return Dst ? D0 : D1;
    else if constexpr (F == f_an)
        return Dst ? A0 : A1;
    else if constexpr (F == f_imm)
        return imm_of<S>;
    else if constexpr (S == 1)
        return mem_b(ea_of<F, Dst>());
    else if constexpr (S == 2)
        return mem_w(ea_of<F, Dst>());
    else
        return mem_l(ea_of<F, Dst>());
}

struct FormBits {
    std::string text;
    std::uint16_t ea;   // mode << 3 | register
    std::vector<std::uint16_t> ext;
};
FormBits form_bits(int f, bool dst, int size) {
    const auto r = static_cast<std::uint16_t>(dst ? 0 : 1);
    const std::string a = "A" + std::to_string(r);
    const auto ea = [&](int mode) { return static_cast<std::uint16_t>(mode << 3 | r); };
    switch (f) {
    case f_dn: return {"D" + std::to_string(r), ea(0), {}};
    case f_an: return {a, ea(1), {}};
    case f_ind: return {"(" + a + ")", ea(2), {}};
    case f_postinc: return {"(" + a + ")+", ea(3), {}};
    case f_predec: return {"-(" + a + ")", ea(4), {}};
    case f_disp: return {"4(" + a + ")", ea(5), {4}};
    case f_index: return {"2(" + a + ",D2.W)", ea(6), {0x2002}};
    case f_absw: return {"($A010).W", 0x38, {abs_at}};
    case f_absl: return {"($FFA010).L", 0x39, {0x00FF, abs_at}};
    case f_pcdisp: return {"$10(PC)", 0x3A, {pc_disp}};
    case f_pcindex: return {"$E(PC,D2.W)", 0x3B, {0x2000 | pc_index_disp}};
    default:
        if (size == 4) return {"#$12345678", 0x3C, {0x1234, 0x5678}};
        if (size == 1) return {"#$12", 0x3C, {0x0012}};
        return {"#$1234", 0x3C, {0x1234}};
    }
}

struct Timed {
    std::string insn;
    std::vector<std::uint16_t> words;
    void (*kit)(u32 cycles);
    // The time depends on the data (MULU/MULS, a shift by a register count): compared
    // with the interpreter's only, not with the published figure.
    bool by_data = false;
};

// The states each case runs from: D0 (a DBcc's counter), D1 (a count, a multiplier), CCR.
const std::uint32_t timing_d0[] = {0, 5};
const std::uint32_t timing_d1[] = {0, 1, 5, 0x3F, 0x43, 0x5555, 0x8001, 0xFFFF, 0x12345678};
const std::uint16_t timing_ccr[] = {0x00, 0x04, 0x1F};

// The operands' bytes (the data window and the bytes past the code that the PC forms read)
// are made of D1's, none zero: a divisor is never 0 and the multiplier follows D1.
void timing_state(std::uint32_t d0, std::uint32_t d1, std::uint16_t ccr) {
    setup_state(d0, d1, ccr);
    m68k.d[2] = index_value;
    for (std::uint32_t k = 0; k < data_bytes; ++k)
        m68k_work_ram[(data_at + k) & 0xFFFF] = static_cast<std::uint8_t>(d1 >> (8 * (k & 3)) | 1);
    for (std::uint32_t k = 0x10; k < 0x20; ++k)
        m68k_work_ram[(code_at + k) & 0xFFFF] = static_cast<std::uint8_t>(d1 >> (8 * (k & 3)) | 1);
    glue.unwind_balance = 0;
    *glue.unwind_active = 0;
}

// Where the kit's charge and the interpreter's first differ, or the interpreter's and the
// published time `published` that the kit call is given ("" when nowhere).
std::string timing_difference(const Timed& t, u32 published) {
    glue.budget = 0xFFFFFFFFu;
    for (std::uint32_t d0 : timing_d0)
        for (std::uint32_t d1 : timing_d1)
            for (std::uint16_t ccr : timing_ccr) {
                timing_state(d0, d1, ccr);
                std::uint32_t before = glue.cycle_acc;
                t.kit(published);
                const std::uint32_t kit = glue.cycle_acc - before;
                timing_state(d0, d1, ccr);
                before = glue.cycle_acc;
                run_interpreter({t.insn, t.words, nullptr});
                const std::uint32_t interpreted = glue.cycle_acc - before;
                if (kit != interpreted || (!t.by_data && interpreted != published))
                    return t.insn + " (D0 " + std::to_string(d0) + ", D1 " + std::to_string(d1) +
                           ", CCR " + std::to_string(ccr) + "): the kit charges " +
                           std::to_string(kit) + ", the interpreter " +
                           std::to_string(interpreted) + ", the published time is " +
                           std::to_string(published);
            }
    *glue.unwind_active = 0;
    return "";
}

// Kit families, each a template over the size S and the form F. KIT_SIZED calls the
// function of the three (byte, word, long) that S names.
#define KIT_SIZED(b, w, l, ...)                                                                    \
    do {                                                                                           \
        if constexpr (S == 1)                                                                      \
            b(__VA_ARGS__);                                                                        \
        else if constexpr (S == 2)                                                                 \
            w(__VA_ARGS__);                                                                        \
        else                                                                                       \
            l(__VA_ARGS__);                                                                        \
    } while (0)
#define KIT_FAMILY(family, ...)                                                                    \
    struct family {                                                                                \
        template <int S, int F> static void run(u32 c) { __VA_ARGS__; }                            \
    }

// <ea>,D0 and D1,<ea>
KIT_FAMILY(KAdd, KIT_SIZED(add_b, add_w, add_l, D0, (op<F, false, S>()), c));
KIT_FAMILY(KSub, KIT_SIZED(sub_b, sub_w, sub_l, D0, (op<F, false, S>()), c));
KIT_FAMILY(KAnd, KIT_SIZED(and_b, and_w, and_l, D0, (op<F, false, S>()), c));
KIT_FAMILY(KOr, KIT_SIZED(or_b, or_w, or_l, D0, (op<F, false, S>()), c));
KIT_FAMILY(KCmp, KIT_SIZED(cmp_b, cmp_w, cmp_l, D0, (op<F, false, S>()), c));
KIT_FAMILY(KAddTo, KIT_SIZED(add_b, add_w, add_l, (op<F, true, S>()), D1, c));
KIT_FAMILY(KSubTo, KIT_SIZED(sub_b, sub_w, sub_l, (op<F, true, S>()), D1, c));
KIT_FAMILY(KAndTo, KIT_SIZED(and_b, and_w, and_l, (op<F, true, S>()), D1, c));
KIT_FAMILY(KOrTo, KIT_SIZED(or_b, or_w, or_l, (op<F, true, S>()), D1, c));
KIT_FAMILY(KEorTo, KIT_SIZED(eor_b, eor_w, eor_l, (op<F, true, S>()), D1, c));
// #imm,<ea> and #3,<ea>
KIT_FAMILY(KAddi, KIT_SIZED(add_b, add_w, add_l, (op<F, true, S>()), imm_of<S>, c));
KIT_FAMILY(KSubi, KIT_SIZED(sub_b, sub_w, sub_l, (op<F, true, S>()), imm_of<S>, c));
KIT_FAMILY(KAndi, KIT_SIZED(and_b, and_w, and_l, (op<F, true, S>()), imm_of<S>, c));
KIT_FAMILY(KOri, KIT_SIZED(or_b, or_w, or_l, (op<F, true, S>()), imm_of<S>, c));
KIT_FAMILY(KEori, KIT_SIZED(eor_b, eor_w, eor_l, (op<F, true, S>()), imm_of<S>, c));
KIT_FAMILY(KCmpi, KIT_SIZED(cmp_b, cmp_w, cmp_l, (op<F, true, S>()), imm_of<S>, c));
KIT_FAMILY(KAddq, KIT_SIZED(add_b, add_w, add_l, (op<F, true, S>()), 3, c));
KIT_FAMILY(KSubq, KIT_SIZED(sub_b, sub_w, sub_l, (op<F, true, S>()), 3, c));
// <ea>,A0
KIT_FAMILY(KAdda, if constexpr (S == 2) adda_w(A0, op<F, false, S>(), c);
           else adda_l(A0, op<F, false, S>(), c));
KIT_FAMILY(KSuba, if constexpr (S == 2) suba_w(A0, op<F, false, S>(), c);
           else suba_l(A0, op<F, false, S>(), c));
KIT_FAMILY(KCmpa, if constexpr (S == 2) cmpa_w(A0, op<F, false, S>(), c);
           else cmpa_l(A0, op<F, false, S>(), c));
KIT_FAMILY(KMovea, if constexpr (S == 2) movea_w(A0, op<F, false, S>(), c);
           else movea_l(A0, op<F, false, S>(), c));
// MOVE <ea>,D0; MOVE D1,<ea>; MOVE (A1)+,<ea>
KIT_FAMILY(KMoveFrom, KIT_SIZED(move_b, move_w, move_l, D0, (op<F, false, S>()), c));
KIT_FAMILY(KMoveTo, KIT_SIZED(move_b, move_w, move_l, (op<F, true, S>()), D1, c));
KIT_FAMILY(KMoveMem,
           KIT_SIZED(move_b, move_w, move_l, (op<F, true, S>()), (op<f_postinc, false, S>()), c));
// One operand.
KIT_FAMILY(KClr, KIT_SIZED(clr_b, clr_w, clr_l, (op<F, true, S>()), c));
KIT_FAMILY(KNeg, KIT_SIZED(neg_b, neg_w, neg_l, (op<F, true, S>()), c));
KIT_FAMILY(KNegx, KIT_SIZED(negx_b, negx_w, negx_l, (op<F, true, S>()), c));
KIT_FAMILY(KNot, KIT_SIZED(not_b, not_w, not_l, (op<F, true, S>()), c));
KIT_FAMILY(KTst, KIT_SIZED(tst_b, tst_w, tst_l, (op<F, true, S>()), c));
// Word operations on a source or destination form (S is 2).
KIT_FAMILY(KMulu, mulu(D0, op<F, false, 2>(), c));
KIT_FAMILY(KMuls, muls(D0, op<F, false, 2>(), c));
KIT_FAMILY(KDivu, (void)divu(D0, op<F, false, 2>(), c));
KIT_FAMILY(KDivs, (void)divs(D0, op<F, false, 2>(), c));
KIT_FAMILY(KMoveCcr, move_to_ccr(op<F, false, 2>(), c));
KIT_FAMILY(KMoveFromSr, move_from_sr(op<F, true, 2>(), c));
KIT_FAMILY(KAsrMem, asr_w(op<F, true, 2>(), 1, c));
KIT_FAMILY(KAslMem, asl_w(op<F, true, 2>(), 1, c));
KIT_FAMILY(KLsrMem, lsr_w(op<F, true, 2>(), 1, c));
KIT_FAMILY(KLslMem, lsl_w(op<F, true, 2>(), 1, c));
KIT_FAMILY(KRoxrMem, roxr_w(op<F, true, 2>(), 1, c));
KIT_FAMILY(KRoxlMem, roxl_w(op<F, true, 2>(), 1, c));
KIT_FAMILY(KRorMem, ror_w(op<F, true, 2>(), 1, c));
KIT_FAMILY(KRolMem, rol_w(op<F, true, 2>(), 1, c));
// Byte operations on a destination form (a data register's bit number is mod 32).
KIT_FAMILY(KBtst, btst((op < F, true, F == f_dn ? 4 : 1 > ()), D1, c));
KIT_FAMILY(KBchg, bchg((op < F, true, F == f_dn ? 4 : 1 > ()), D1, c));
KIT_FAMILY(KBclr, bclr((op < F, true, F == f_dn ? 4 : 1 > ()), D1, c));
KIT_FAMILY(KBset, bset((op < F, true, F == f_dn ? 4 : 1 > ()), D1, c));
KIT_FAMILY(KBtstI, btst((op < F, true, F == f_dn ? 4 : 1 > ()), 3, c));
KIT_FAMILY(KBchgI, bchg((op < F, true, F == f_dn ? 4 : 1 > ()), 3, c));
KIT_FAMILY(KBclrI, bclr((op < F, true, F == f_dn ? 4 : 1 > ()), 3, c));
KIT_FAMILY(KBsetI, bset((op < F, true, F == f_dn ? 4 : 1 > ()), 3, c));
KIT_FAMILY(KSt, scc(cc_t, op<F, true, 1>(), c));
KIT_FAMILY(KSf, scc(cc_f, op<F, true, 1>(), c));
KIT_FAMILY(KTas, tas(op<F, true, 1>(), c));
KIT_FAMILY(KNbcd, nbcd(op<F, true, 1>(), c));
// Control forms (LEA, PEA, MOVEM D1-D2/A2).
KIT_FAMILY(KLea, lea(A0, (ea_of<F, false>()), c));
KIT_FAMILY(KPea, pea((ea_of<F, true>()), c));
KIT_FAMILY(KMovemStore, if constexpr (S == 2) movem_store_w(ea_of<F, true>(), regs(D1, D2, A2), c);
           else movem_store_l(ea_of<F, true>(), regs(D1, D2, A2), c));
KIT_FAMILY(KMovemLoad, if constexpr (S == 2) movem_load_w(regs(D1, D2, A2), ea_of<F, false>(), c);
           else movem_load_l(regs(D1, D2, A2), ea_of<F, false>(), c));
// A call of a routine whose body does nothing: the call's own charge (the forms only
// change the comment; the kit charges what it is given).
KIT_FAMILY(KJsr, if (jsr(Routine{[] {}, 0}, code_at, code_at + 2, c)) return );
// Shifts by the count in D1: the time the routines' shift helpers give, base + 2 a bit.
KIT_FAMILY(KAsr, KIT_SIZED(asr_b, asr_w, asr_l, D0, D1, c + 2 * (D1.l() & 63)));
KIT_FAMILY(KAsl, KIT_SIZED(asl_b, asl_w, asl_l, D0, D1, c + 2 * (D1.l() & 63)));
KIT_FAMILY(KLsr, KIT_SIZED(lsr_b, lsr_w, lsr_l, D0, D1, c + 2 * (D1.l() & 63)));
KIT_FAMILY(KLsl, KIT_SIZED(lsl_b, lsl_w, lsl_l, D0, D1, c + 2 * (D1.l() & 63)));
KIT_FAMILY(KRoxr, KIT_SIZED(roxr_b, roxr_w, roxr_l, D0, D1, c + 2 * (D1.l() & 63)));
KIT_FAMILY(KRoxl, KIT_SIZED(roxl_b, roxl_w, roxl_l, D0, D1, c + 2 * (D1.l() & 63)));
KIT_FAMILY(KRor, KIT_SIZED(ror_b, ror_w, ror_l, D0, D1, c + 2 * (D1.l() & 63)));
KIT_FAMILY(KRol, KIT_SIZED(rol_b, rol_w, rol_l, D0, D1, c + 2 * (D1.l() & 63)));
#undef KIT_FAMILY
#undef KIT_SIZED

std::uint16_t size_bits(int s) {
    return static_cast<std::uint16_t>((s == 1 ? 0 : s == 2 ? 1 : 2) << 6);
}
Timed timed(const std::string& insn, std::vector<std::uint16_t> words,
            const std::vector<FormBits>& forms, void (*kit)(u32)) {
    Timed t{insn, std::move(words), kit};
    for (const FormBits& f : forms) t.words.insert(t.words.end(), f.ext.begin(), f.ext.end());
    return t;
}

template <int... F> struct Forms {};
using SrcAll = Forms<f_dn, f_an, f_ind, f_postinc, f_predec, f_disp, f_index, f_absw, f_absl,
                     f_pcdisp, f_pcindex, f_imm>;
using SrcData = Forms<f_dn, f_ind, f_postinc, f_predec, f_disp, f_index, f_absw, f_absl, f_pcdisp,
                      f_pcindex, f_imm>;
using SrcNoImm = Forms<f_dn, f_an, f_ind, f_postinc, f_predec, f_disp, f_index, f_absw, f_absl,
                       f_pcdisp, f_pcindex>;
using SrcDataNoImm =
    Forms<f_dn, f_ind, f_postinc, f_predec, f_disp, f_index, f_absw, f_absl, f_pcdisp, f_pcindex>;
using DstMem = Forms<f_ind, f_postinc, f_predec, f_disp, f_index, f_absw, f_absl>;
using DstAlt = Forms<f_dn, f_ind, f_postinc, f_predec, f_disp, f_index, f_absw, f_absl>;
using DstAltAn = Forms<f_dn, f_an, f_ind, f_postinc, f_predec, f_disp, f_index, f_absw, f_absl>;
using Control = Forms<f_ind, f_disp, f_index, f_absw, f_absl, f_pcdisp, f_pcindex>;
using MovemStore = Forms<f_ind, f_predec, f_disp, f_index, f_absw, f_absl>;
using MovemLoad = Forms<f_ind, f_postinc, f_disp, f_index, f_absw, f_absl>;

// How an instruction's text and words take the form (`<f>`): the form's six bits in the
// low bits of the first word (MOVE's destination as register and mode, bits 6-11), its
// extension words after the instruction's own (an immediate's, a bit number, a MOVEM mask).
enum Layout {
    src_d0,         // OP <f>,D0
    src_a0,         // OP <f>,A0 (ADDA/SUBA/CMPA: the size in bit 8)
    d1_dst,         // OP D1,<f>
    imm_dst,        // OP #imm,<f>
    quick_dst,      // OP #3,<f>
    bit_dst,        // OP #3,<f>
    only,           // OP <f>
    move_src,       // MOVE <f>,D0
    move_d1,        // MOVE D1,<f>
    move_postinc,   // MOVE (A1)+,<f>
    move_a0,        // MOVEA <f>,A0
    sr_dst,         // MOVE SR,<f>
    src_ccr,        // MOVE <f>,CCR
    lea_a0,         // LEA <f>,A0
    movem_store,    // MOVEM D1-D2/A2,<f>
    movem_load,     // MOVEM <f>,D1-D2/A2
};

// The cases of family K at size S over the forms F: the mnemonic `mn` (with the size's
// suffix and size bits when `sized`), `base` the first word without the form.
template <class K, int S, int... F>
void add_forms(std::vector<Timed>& out, const char* mn, std::uint16_t base, Layout layout,
               Forms<F...>, bool sized = true) {
    const std::string m = std::string(mn) + (!sized ? "" : S == 1 ? ".B" : S == 2 ? ".W" : ".L");
    const std::uint16_t sz = sized ? size_bits(S) : 0;
    const auto add = [&](int f, void (*kit)(u32)) {
        const FormBits src = form_bits(f, false, S), dst = form_bits(f, true, S);
        const FormBits d0 = form_bits(f_dn, true, S), d1 = form_bits(f_dn, false, S);
        const FormBits imm = form_bits(f_imm, false, S), post = form_bits(f_postinc, false, S);
        const std::uint16_t msz = S == 1 ? 0x1000 : S == 2 ? 0x3000 : 0x2000;
        const auto move_to = [&](const FormBits& d) {
            return static_cast<std::uint16_t>(msz | (d.ea & 7) << 9 | (d.ea >> 3 & 7) << 6);
        };
        const std::uint16_t wide = S == 4 ? 0x40 : 0;
        const auto w = [&](int v) { return static_cast<std::uint16_t>(v); };
        switch (layout) {
        case src_d0:
            out.push_back(timed(m + " " + src.text + ",D0", {w(base | sz | src.ea)}, {src}, kit));
            break;
        case src_a0:
            out.push_back(timed(m + " " + src.text + ",A0",
                                {w(base | (S == 4 ? 0x1C0 : 0x0C0) | src.ea)}, {src}, kit));
            break;
        case d1_dst:
            out.push_back(timed(m + " D1," + dst.text, {w(base | sz | dst.ea)}, {dst}, kit));
            break;
        case imm_dst:
            out.push_back(timed(m + " " + imm.text + "," + dst.text, {w(base | sz | dst.ea)},
                                {imm, dst}, kit));
            break;
        case quick_dst:
            out.push_back(timed(m + " #3," + dst.text, {w(base | sz | dst.ea)}, {dst}, kit));
            break;
        case bit_dst:
            out.push_back(timed(m + " #3," + dst.text, {w(base | dst.ea), 3}, {dst}, kit));
            break;
        case only:
            out.push_back(timed(m + " " + dst.text, {w(base | sz | dst.ea)}, {dst}, kit));
            break;
        case move_src:
            out.push_back(
                timed(m + " " + src.text + ",D0", {w(move_to(d0) | src.ea)}, {src, d0}, kit));
            break;
        case move_d1:
            out.push_back(timed(m + " D1," + dst.text, {w(move_to(dst) | d1.ea)}, {d1, dst}, kit));
            break;
        case move_postinc:
            out.push_back(
                timed(m + " (A1)+," + dst.text, {w(move_to(dst) | post.ea)}, {post, dst}, kit));
            break;
        case move_a0:
            out.push_back(timed(m + " " + src.text + ",A0",
                                {w(move_to(form_bits(f_an, true, S)) | src.ea)}, {src}, kit));
            break;
        case sr_dst:
            out.push_back(timed(m + " SR," + dst.text, {w(base | dst.ea)}, {dst}, kit));
            break;
        case src_ccr:
            out.push_back(timed(m + " " + src.text + ",CCR", {w(base | src.ea)}, {src}, kit));
            break;
        case lea_a0:
            out.push_back(timed(m + " " + src.text + ",A0", {w(base | src.ea)}, {src}, kit));
            break;
        case movem_store:   // the mask reversed for -(An)
            out.push_back(timed(m + " D1-D2/A2," + dst.text,
                                {w(base | wide | dst.ea), w(f == f_predec ? 0x6020 : 0x0406)},
                                {dst}, kit));
            break;
        case movem_load:
            out.push_back(timed(m + " " + src.text + ",D1-D2/A2", {w(base | wide | src.ea), 0x0406},
                                {src}, kit));
            break;
        }
    };
    (add(F, &K::template run<S, F>), ...);
}

std::vector<Timed> timed_cases() {
    std::vector<Timed> c;
    // <ea>,Dn: ADD, SUB, CMP at every size (an address register source from .W on), AND
    // and OR from data sources; Dn,<ea> into memory.
    add_forms<KAdd, 1>(c, "ADD", 0xD000, src_d0, SrcDataNoImm{});
    add_forms<KAdd, 2>(c, "ADD", 0xD000, src_d0, SrcNoImm{});
    add_forms<KAdd, 4>(c, "ADD", 0xD000, src_d0, SrcNoImm{});
    add_forms<KSub, 2>(c, "SUB", 0x9000, src_d0, SrcNoImm{});
    add_forms<KSub, 4>(c, "SUB", 0x9000, src_d0, SrcNoImm{});
    add_forms<KCmp, 1>(c, "CMP", 0xB000, src_d0, SrcDataNoImm{});
    add_forms<KCmp, 2>(c, "CMP", 0xB000, src_d0, SrcNoImm{});
    add_forms<KCmp, 4>(c, "CMP", 0xB000, src_d0, SrcNoImm{});
    add_forms<KAnd, 2>(c, "AND", 0xC000, src_d0, SrcDataNoImm{});
    add_forms<KAnd, 4>(c, "AND", 0xC000, src_d0, SrcDataNoImm{});
    add_forms<KOr, 1>(c, "OR", 0x8000, src_d0, SrcDataNoImm{});
    add_forms<KOr, 4>(c, "OR", 0x8000, src_d0, SrcDataNoImm{});
    add_forms<KAddTo, 1>(c, "ADD", 0xD300, d1_dst, DstMem{});
    add_forms<KAddTo, 2>(c, "ADD", 0xD300, d1_dst, DstMem{});
    add_forms<KAddTo, 4>(c, "ADD", 0xD300, d1_dst, DstMem{});
    add_forms<KSubTo, 4>(c, "SUB", 0x9300, d1_dst, DstMem{});
    add_forms<KAndTo, 2>(c, "AND", 0xC300, d1_dst, DstMem{});
    add_forms<KOrTo, 1>(c, "OR", 0x8300, d1_dst, DstMem{});
    add_forms<KEorTo, 1>(c, "EOR", 0xB300, d1_dst, DstAlt{});
    add_forms<KEorTo, 2>(c, "EOR", 0xB300, d1_dst, DstAlt{});
    add_forms<KEorTo, 4>(c, "EOR", 0xB300, d1_dst, DstAlt{});
    // #imm,<ea> and ADDQ/SUBQ #3,<ea>.
    add_forms<KAddi, 1>(c, "ADDI", 0x0600, imm_dst, DstAlt{});
    add_forms<KAddi, 2>(c, "ADDI", 0x0600, imm_dst, DstAlt{});
    add_forms<KAddi, 4>(c, "ADDI", 0x0600, imm_dst, DstAlt{});
    add_forms<KSubi, 4>(c, "SUBI", 0x0400, imm_dst, DstAlt{});
    add_forms<KAndi, 1>(c, "ANDI", 0x0200, imm_dst, DstAlt{});
    add_forms<KOri, 2>(c, "ORI", 0x0000, imm_dst, DstAlt{});
    add_forms<KEori, 4>(c, "EORI", 0x0A00, imm_dst, DstAlt{});
    add_forms<KCmpi, 1>(c, "CMPI", 0x0C00, imm_dst, DstAlt{});
    add_forms<KCmpi, 2>(c, "CMPI", 0x0C00, imm_dst, DstAlt{});
    add_forms<KCmpi, 4>(c, "CMPI", 0x0C00, imm_dst, DstAlt{});
    add_forms<KAddq, 1>(c, "ADDQ", 0x5600, quick_dst, DstAlt{});
    add_forms<KAddq, 2>(c, "ADDQ", 0x5600, quick_dst, DstAltAn{});
    add_forms<KAddq, 4>(c, "ADDQ", 0x5600, quick_dst, DstAltAn{});
    add_forms<KSubq, 2>(c, "SUBQ", 0x5700, quick_dst, DstAltAn{});
    add_forms<KSubq, 4>(c, "SUBQ", 0x5700, quick_dst, DstAltAn{});
    // <ea>,An.
    add_forms<KAdda, 2>(c, "ADDA", 0xD000, src_a0, SrcAll{});
    add_forms<KAdda, 4>(c, "ADDA", 0xD000, src_a0, SrcAll{});
    add_forms<KSuba, 2>(c, "SUBA", 0x9000, src_a0, SrcAll{});
    add_forms<KSuba, 4>(c, "SUBA", 0x9000, src_a0, SrcAll{});
    add_forms<KCmpa, 2>(c, "CMPA", 0xB000, src_a0, SrcAll{});
    add_forms<KCmpa, 4>(c, "CMPA", 0xB000, src_a0, SrcAll{});
    add_forms<KMovea, 2>(c, "MOVEA", 0, move_a0, SrcAll{});
    add_forms<KMovea, 4>(c, "MOVEA", 0, move_a0, SrcAll{});
    // MOVE from every source form, to every destination form, memory to memory.
    add_forms<KMoveFrom, 1>(c, "MOVE", 0, move_src, SrcData{});
    add_forms<KMoveFrom, 2>(c, "MOVE", 0, move_src, SrcAll{});
    add_forms<KMoveFrom, 4>(c, "MOVE", 0, move_src, SrcAll{});
    add_forms<KMoveTo, 1>(c, "MOVE", 0, move_d1, DstMem{});
    add_forms<KMoveTo, 2>(c, "MOVE", 0, move_d1, DstMem{});
    add_forms<KMoveTo, 4>(c, "MOVE", 0, move_d1, DstMem{});
    add_forms<KMoveMem, 2>(c, "MOVE", 0, move_postinc, DstMem{});
    add_forms<KMoveMem, 4>(c, "MOVE", 0, move_postinc, DstMem{});
    // One operand.
    add_forms<KClr, 1>(c, "CLR", 0x4200, only, DstAlt{});
    add_forms<KClr, 2>(c, "CLR", 0x4200, only, DstAlt{});
    add_forms<KClr, 4>(c, "CLR", 0x4200, only, DstAlt{});
    add_forms<KNeg, 2>(c, "NEG", 0x4400, only, DstAlt{});
    add_forms<KNeg, 4>(c, "NEG", 0x4400, only, DstAlt{});
    add_forms<KNegx, 4>(c, "NEGX", 0x4000, only, DstAlt{});
    add_forms<KNot, 1>(c, "NOT", 0x4600, only, DstAlt{});
    add_forms<KNot, 4>(c, "NOT", 0x4600, only, DstAlt{});
    add_forms<KTst, 1>(c, "TST", 0x4A00, only, DstAlt{});
    add_forms<KTst, 2>(c, "TST", 0x4A00, only, DstAlt{});
    add_forms<KTst, 4>(c, "TST", 0x4A00, only, DstAlt{});
    // Multiply (the multiplier's 2n on top) and divide.
    const std::size_t multiplies = c.size();
    add_forms<KMulu, 2>(c, "MULU", 0xC0C0, src_d0, SrcData{}, false);
    add_forms<KMuls, 2>(c, "MULS", 0xC1C0, src_d0, SrcData{}, false);
    for (std::size_t k = multiplies; k < c.size(); ++k) c[k].by_data = true;
    add_forms<KDivu, 2>(c, "DIVU", 0x80C0, src_d0, SrcData{}, false);
    add_forms<KDivs, 2>(c, "DIVS", 0x81C0, src_d0, SrcData{}, false);
    // Bits, by D1 and by #3; Scc, TAS, NBCD; the condition codes and the status register.
    add_forms<KBtst, 1>(c, "BTST", 0x0300, d1_dst, DstAlt{}, false);
    add_forms<KBchg, 1>(c, "BCHG", 0x0340, d1_dst, DstAlt{}, false);
    add_forms<KBclr, 1>(c, "BCLR", 0x0380, d1_dst, DstAlt{}, false);
    add_forms<KBset, 1>(c, "BSET", 0x03C0, d1_dst, DstAlt{}, false);
    add_forms<KBtstI, 1>(c, "BTST", 0x0800, bit_dst, DstAlt{}, false);
    add_forms<KBchgI, 1>(c, "BCHG", 0x0840, bit_dst, DstAlt{}, false);
    add_forms<KBclrI, 1>(c, "BCLR", 0x0880, bit_dst, DstAlt{}, false);
    add_forms<KBsetI, 1>(c, "BSET", 0x08C0, bit_dst, DstAlt{}, false);
    add_forms<KSt, 1>(c, "ST", 0x50C0, only, DstAlt{}, false);
    add_forms<KSf, 1>(c, "SF", 0x51C0, only, DstAlt{}, false);
    add_forms<KTas, 1>(c, "TAS", 0x4AC0, only, DstAlt{}, false);
    add_forms<KNbcd, 1>(c, "NBCD", 0x4800, only, DstAlt{}, false);
    add_forms<KMoveCcr, 2>(c, "MOVE", 0x44C0, src_ccr, SrcData{}, false);
    add_forms<KMoveFromSr, 2>(c, "MOVE", 0x40C0, sr_dst, DstAlt{}, false);
    // Shifts: of memory by one, of D0 by D1's count at every size, by immediates.
    add_forms<KAsrMem, 2>(c, "ASR.W", 0xE0C0, only, DstMem{}, false);
    add_forms<KAslMem, 2>(c, "ASL.W", 0xE1C0, only, DstMem{}, false);
    add_forms<KLsrMem, 2>(c, "LSR.W", 0xE2C0, only, DstMem{}, false);
    add_forms<KLslMem, 2>(c, "LSL.W", 0xE3C0, only, DstMem{}, false);
    add_forms<KRoxrMem, 2>(c, "ROXR.W", 0xE4C0, only, DstMem{}, false);
    add_forms<KRoxlMem, 2>(c, "ROXL.W", 0xE5C0, only, DstMem{}, false);
    add_forms<KRorMem, 2>(c, "ROR.W", 0xE6C0, only, DstMem{}, false);
    add_forms<KRolMem, 2>(c, "ROL.W", 0xE7C0, only, DstMem{}, false);
    const auto shift = [&](const char* mn, int dr, int type, void (*b)(u32), void (*w)(u32),
                           void (*l)(u32)) {
        void (*const kits[3])(u32) = {b, w, l};
        for (int size = 0; size < 3; ++size) {
            const auto word = static_cast<std::uint16_t>(0xE000 | 1 << 9 | dr << 8 | size << 6 |
                                                         1 << 5 | type << 3);
            c.push_back({std::string(mn) + "BWL"[size] + " D1,D0", {word}, kits[size], true});
        }
    };
    shift("ASR.", 0, 0, KAsr::run<1, 0>, KAsr::run<2, 0>, KAsr::run<4, 0>);
    shift("ASL.", 1, 0, KAsl::run<1, 0>, KAsl::run<2, 0>, KAsl::run<4, 0>);
    shift("LSR.", 0, 1, KLsr::run<1, 0>, KLsr::run<2, 0>, KLsr::run<4, 0>);
    shift("LSL.", 1, 1, KLsl::run<1, 0>, KLsl::run<2, 0>, KLsl::run<4, 0>);
    shift("ROXR.", 0, 2, KRoxr::run<1, 0>, KRoxr::run<2, 0>, KRoxr::run<4, 0>);
    shift("ROXL.", 1, 2, KRoxl::run<1, 0>, KRoxl::run<2, 0>, KRoxl::run<4, 0>);
    shift("ROR.", 0, 3, KRor::run<1, 0>, KRor::run<2, 0>, KRor::run<4, 0>);
    shift("ROL.", 1, 3, KRol::run<1, 0>, KRol::run<2, 0>, KRol::run<4, 0>);
    c.push_back({"ASL.B #1,D0", {0xE300}, [](u32 n) { asl_b(D0, 1, n); }});
    c.push_back({"LSR.W #8,D0", {0xE048}, [](u32 n) { lsr_w(D0, 8, n); }});
    c.push_back({"ROL.L #5,D0", {0xEB98}, [](u32 n) { rol_l(D0, 5, n); }});
    // Control forms: LEA, PEA, JSR; MOVEM of three registers.
    add_forms<KLea, 4>(c, "LEA", 0x41C0, lea_a0, Control{}, false);
    add_forms<KPea, 4>(c, "PEA", 0x4840, only, Control{}, false);
    add_forms<KJsr, 4>(c, "JSR", 0x4E80, only, Control{}, false);
    add_forms<KMovemStore, 2>(c, "MOVEM", 0x4880, movem_store, MovemStore{});
    add_forms<KMovemStore, 4>(c, "MOVEM", 0x4880, movem_store, MovemStore{});
    add_forms<KMovemLoad, 2>(c, "MOVEM", 0x4C80, movem_load, MovemLoad{});
    add_forms<KMovemLoad, 4>(c, "MOVEM", 0x4C80, movem_load, MovemLoad{});
    // Two memory operands, and the register forms beside them.
    c.push_back({"ADDX.B -(A1),-(A0)", {0xD109}, [](u32 n) {
                     addx_b(mem_b(predec(A0)), mem_b(predec(A1)), n);
                 }});
    c.push_back({"ADDX.W -(A1),-(A0)", {0xD149}, [](u32 n) {
                     addx_w(mem_w(predec(A0)), mem_w(predec(A1)), n);
                 }});
    c.push_back({"ADDX.L -(A1),-(A0)", {0xD189}, [](u32 n) {
                     addx_l(mem_l(predec(A0)), mem_l(predec(A1)), n);
                 }});
    c.push_back({"SUBX.L -(A1),-(A0)", {0x9189}, [](u32 n) {
                     subx_l(mem_l(predec(A0)), mem_l(predec(A1)), n);
                 }});
    c.push_back({"ADDX.L D1,D0", {0xD181}, [](u32 n) { addx_l(D0, D1, n); }});
    c.push_back({"SUBX.W D1,D0", {0x9141}, [](u32 n) { subx_w(D0, D1, n); }});
    c.push_back({"ABCD -(A1),-(A0)", {0xC109}, [](u32 n) {
                     abcd(mem_b(predec(A0)), mem_b(predec(A1)), n);
                 }});
    c.push_back({"SBCD -(A1),-(A0)", {0x8109}, [](u32 n) {
                     sbcd(mem_b(predec(A0)), mem_b(predec(A1)), n);
                 }});
    c.push_back({"ABCD D1,D0", {0xC101}, [](u32 n) { abcd(D0, D1, n); }});
    c.push_back({"CMPM.B (A1)+,(A0)+", {0xB109}, [](u32 n) {
                     cmp_b(mem_b(postinc(A0)), mem_b(postinc(A1)), n);
                 }});
    c.push_back({"CMPM.W (A1)+,(A0)+", {0xB149}, [](u32 n) {
                     cmp_w(mem_w(postinc(A0)), mem_w(postinc(A1)), n);
                 }});
    c.push_back({"CMPM.L (A1)+,(A0)+", {0xB189}, [](u32 n) {
                     cmp_l(mem_l(postinc(A0)), mem_l(postinc(A1)), n);
                 }});
    // Registers alone, and the kit functions that charge a time of their own.
    c.push_back({"MOVEQ #-5,D0", {0x70FB}, [](u32 n) { moveq(D0, -5, n); }});
    c.push_back({"SWAP D0", {0x4840}, [](u32 n) { swap(D0, n); }});
    c.push_back({"EXT.W D0", {0x4880}, [](u32 n) { ext_w(D0, n); }});
    c.push_back({"EXT.L D0", {0x48C0}, [](u32 n) { ext_l(D0, n); }});
    c.push_back({"EXG D0,D1", {0xC141}, [](u32) { exg(D0, D1); }});
    c.push_back({"EXG A0,A1", {0xC149}, [](u32) { exg(A0, A1); }});
    c.push_back({"EXG D0,A1", {0xC189}, [](u32) { exg(D0, A1); }});
    c.push_back({"NOP", {0x4E71}, [](u32) { nop(); }});
    c.push_back({"LINK A6,#-8", {0x4E56, 0xFFF8}, [](u32) { link(A6, -8); }});
    c.push_back({"UNLK A6", {0x4E5E}, [](u32) { unlk(A6); }});
    c.push_back({"MOVE A0,USP", {0x4E60}, [](u32) { move_to_usp(A0); }});
    c.push_back({"MOVE USP,A0", {0x4E68}, [](u32) { move_from_usp(A0); }});
    c.push_back({"MOVE #$2700,SR", {0x46FC, 0x2700}, [](u32 n) { move_to_sr(0x2700, n); }});
    c.push_back({"MOVE D1,SR", {0x46C1}, [](u32 n) { move_to_sr(D1, n); }});
    c.push_back({"ANDI #$1B,CCR", {0x023C, 0x001B}, [](u32) { andi_ccr(0x1B); }});
    c.push_back({"ORI #$04,CCR", {0x003C, 0x0004}, [](u32) { ori_ccr(0x04); }});
    c.push_back({"EORI #$11,CCR", {0x0A3C, 0x0011}, [](u32) { eori_ccr(0x11); }});
    c.push_back({"ANDI #$2700,SR", {0x027C, 0x2700}, [](u32) { andi_sr(0x2700); }});
    c.push_back({"ORI #$0700,SR", {0x007C, 0x0700}, [](u32) { ori_sr(0x0700); }});
    c.push_back({"EORI #$0004,SR", {0x0A7C, 0x0004}, [](u32) { eori_sr(0x0004); }});
    // Branches (taken or not by the states' flags), DBcc (loops, runs out, or its condition
    // holds), calls and returns.
    c.push_back({"BEQ.S *+4", {0x6702}, [](u32) { (void)beq(); }});
    c.push_back({"BNE.W *+4", {0x6600, 0x0002}, [](u32) { (void)bne(); }});
    c.push_back({"BRA.S *+4", {0x6002}, [](u32) { bra(); }});
    c.push_back({"BRA.W *+4", {0x6000, 0x0002}, [](u32) { bra(); }});
    c.push_back({"DBEQ D0,*+4", {0x57C8, 0x0002}, [](u32) { (void)dbcc(cc_eq, D0); }});
    c.push_back({"DBF D0,*+4", {0x51C8, 0x0002}, [](u32) { (void)dbf(D0); }});
    c.push_back({"BSR.S *+4", {0x6102}, [](u32 n) {
                     if (bsr(Routine{[] {}, 0}, code_at, code_at + 2, n)) return;
                 }});
    c.push_back({"BSR.W *+4", {0x6100, 0x0002}, [](u32 n) {
                     if (bsr(Routine{[] {}, 0}, code_at, code_at + 4, n)) return;
                 }});
    c.push_back({"RTS", {0x4E75}, [](u32) { rts(); }});
    c.push_back({"RTR", {0x4E77}, [](u32) { rtr(); }});
    c.push_back({"RTE", {0x4E73}, [](u32) { rte(); }});
    return c;
}

// kit_cycles.txt: `instruction | published time`, one a line; `#` starts a comment.
std::map<std::string, u32> published_times() {
    std::map<std::string, u32> out;
    std::ifstream in(LOCKSTEP_KIT_CYCLES);
    EXPECT_TRUE(in) << LOCKSTEP_KIT_CYCLES;
    for (std::string line; std::getline(in, line);) {
        const auto bar = line.find(" | ");
        if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
        out[line.substr(0, bar)] = static_cast<u32>(std::stoul(line.substr(bar + 3)));
    }
    return out;
}

TEST(KitOperations, EachChargesTheInterpretersCyclesOverItsOperandForms) {
    lockstep::row_setup();
    std::map<std::string, u32> times = published_times();
    const std::vector<Timed> cases = timed_cases();
    EXPECT_GT(cases.size(), 400u);
    for (const Timed& t : cases) {
        const auto it = times.find(t.insn);
        if (it == times.end()) {
            ADD_FAILURE() << t.insn << ": kit_cycles.txt gives no published time";
            continue;
        }
        EXPECT_EQ(timing_difference(t, it->second), "");
        times.erase(it);
    }
    for (const auto& [insn, n] : times)
        ADD_FAILURE() << "kit_cycles.txt: " << insn << " is no case";
}

// The harness itself: an RTS charged 4 more, a shift given its base without the count's
// 2n, a DBF charged 2 more on its loop path only.
TEST(KitOperations, AChargeOffTheInterpretersFails) {
    lockstep::row_setup();
    const Timed planted[] = {
        {"RTS", {0x4E75}, [](u32) { rts(20); }},
        {"LSL.W D1,D0", {0xE368}, [](u32 n) { lsl_w(D0, D1, n); }, true},
        {"DBF D0,*+4",
         {0x51C8, 0x0002},
         [](u32) {
             if (dbf(D0)) charge(2);
         }},
    };
    const Timed& rts_case = planted[0];
    EXPECT_NE(timing_difference(rts_case, 16), "");
    EXPECT_NE(timing_difference(planted[1], 6), "");
    EXPECT_NE(timing_difference(planted[2], 10), "");
}

}   // namespace
