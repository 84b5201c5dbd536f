// The kit's instruction functions against the interpreter, each on its own: every case
// runs one kit call and the interpreter on the same instruction's bytes, from the same
// state, over a table of operand values and all 32 condition-code states, and compares
// the registers, the status register and the bytes the operands reach. Every condition of
// Bcc, DBcc and Scc and every size of the arithmetic, logic, shift and move functions is a
// case; a condition mapped to another (a fault planted in the harness) fails.
#include <gtest/gtest.h>

#include <cstring>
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

}   // namespace
