// z80.cpp — instruction decoder and execution of the Z80 core.
//
// One step: fetch, add the opcode's table cost, bump R, run the opcode's case of a
// 256-way switch (one per prefix), then the EI delay and interrupt acceptance. F is
// computed directly in the record's reversed bit order (only PUSH AF, POP AF and
// EX AF,AF' convert), held in a local copy for the step; the flag tables are built
// at compile time.
#include "z80.h"

#include <cstdio>
#include <initializer_list>

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

// F bits as the step works with them: the reversed order of Z80State::flags
// (S0 Z1 Y2 H3 X4 P/V5 N6 C7), so the record's byte is the working value.
constexpr u8 FS = 0x01, FZ = 0x02, FY = 0x04, FH = 0x08, FX = 0x10, FP = 0x20, FN = 0x40, FC = 0x80;
constexpr u8 FXY = FX | FY;

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

// All in the working (reversed) order.
struct FlagTables {
    u8 sz53[256];    // S, Z, Y, X of a result
    u8 sz53p[256];   // the same plus even parity in P/V
    u8 xy[256];      // X and Y of a value (its bits 3 and 5)
    u8 rev[256];     // bit reversal: Z80 order <-> working order
};

// The parity flag of a value: P/V set for an even number of set bits.
constexpr u8 z80_parity(u8 v) {
    int bits = 0;
    for (int k = 0; k < 8; ++k) bits += (v >> k) & 1;
    return (bits & 1) ? 0 : FP;
}

constexpr FlagTables make_flag_tables() {
    FlagTables t{};
    for (int v = 0; v < 256; ++v) {
        u8 r = 0;
        for (int k = 0; k < 8; ++k)
            if (v & (1 << k)) r |= static_cast<u8>(1u << (7 - k));
        t.rev[v] = r;
    }
    for (int v = 0; v < 256; ++v) {
        t.xy[v] = t.rev[v & (z80_flag_x | z80_flag_y)];
        u8 f =
            static_cast<u8>(t.rev[v & (z80_flag_s | z80_flag_y | z80_flag_x)] | (v == 0 ? FZ : 0));
        t.sz53[v] = f;
        t.sz53p[v] = static_cast<u8>(f | z80_parity(static_cast<u8>(v)));
    }
    return t;
}

constexpr FlagTables tab = make_flag_tables();

// Unprefixed T-states; conditional forms hold their not-taken time; prefixes 0.
constexpr u8 cyc_main[256] = {
    4, 10, 7,  6,  4,  4,  7,  4,  4,  11, 7,  6,  4,  4,  7, 4,    // 00
    8, 10, 7,  6,  4,  4,  7,  4,  12, 11, 7,  6,  4,  4,  7, 4,    // 10
    7, 10, 16, 6,  4,  4,  7,  4,  7,  11, 16, 6,  4,  4,  7, 4,    // 20
    7, 10, 13, 6,  11, 11, 10, 4,  7,  11, 13, 6,  4,  4,  7, 4,    // 30
    4, 4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7, 4,    // 40
    4, 4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7, 4,    // 50
    4, 4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7, 4,    // 60
    7, 7,  7,  7,  7,  7,  4,  7,  4,  4,  4,  4,  4,  4,  7, 4,    // 70
    4, 4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7, 4,    // 80
    4, 4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7, 4,    // 90
    4, 4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7, 4,    // A0
    4, 4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7, 4,    // B0
    5, 10, 10, 10, 10, 11, 7,  11, 5,  10, 10, 0,  10, 17, 7, 11,   // C0
    5, 10, 10, 11, 10, 11, 7,  11, 5,  4,  10, 11, 10, 0,  7, 11,   // D0
    5, 10, 10, 19, 10, 11, 7,  11, 5,  4,  10, 4,  10, 0,  7, 11,   // E0
    5, 10, 10, 4,  10, 11, 7,  11, 5,  6,  10, 4,  10, 0,  7, 11,   // F0
};

// ED-prefixed T-states including the prefix; 8 for every undefined opcode.
constexpr auto make_cyc_ed() {
    struct T {
        u8 v[256];
    } t{};
    for (int op = 0; op < 256; ++op) t.v[op] = 8;
    for (int y = 0; y < 8; ++y) {
        int base = 0x40 + y * 8;
        t.v[base + 0] = 12;   // IN r,(C)
        t.v[base + 1] = 12;   // OUT (C),r
        t.v[base + 2] = 15;   // SBC/ADC HL,rr
        t.v[base + 3] = 20;   // LD (nn),rr / LD rr,(nn)
        t.v[base + 4] = 8;    // NEG
        t.v[base + 5] = 14;   // RETN / RETI
        t.v[base + 6] = 8;    // IM
    }
    t.v[0x47] = 9;    // LD I,A
    t.v[0x4F] = 9;    // LD R,A
    t.v[0x57] = 9;    // LD A,I
    t.v[0x5F] = 9;    // LD A,R
    t.v[0x67] = 18;   // RRD
    t.v[0x6F] = 18;   // RLD
    for (int op : {0xA0, 0xA1, 0xA2, 0xA3, 0xA8, 0xA9, 0xAA, 0xAB, 0xB0, 0xB1, 0xB2, 0xB3, 0xB8,
                   0xB9, 0xBA, 0xBB})
        t.v[op] = 16;
    return t;
}
constexpr auto cyc_ed = make_cyc_ed();

// DD/FD-prefixed T-states: the whole instruction for the index forms, 4 (the
// prefix alone) for opcodes without one, 0 for DDCB.
constexpr auto make_cyc_ddfd() {
    struct T {
        u8 v[256];
    } t{};
    for (int op = 0; op < 256; ++op) t.v[op] = 4;
    for (int op : {0x09, 0x19, 0x29, 0x39}) t.v[op] = 15;
    t.v[0x21] = 14;
    t.v[0x22] = 20;
    t.v[0x23] = 10;
    t.v[0x24] = 8;
    t.v[0x25] = 8;
    t.v[0x26] = 11;
    t.v[0x2A] = 20;
    t.v[0x2B] = 10;
    t.v[0x2C] = 8;
    t.v[0x2D] = 8;
    t.v[0x2E] = 11;
    t.v[0x34] = 23;
    t.v[0x35] = 23;
    t.v[0x36] = 19;
    for (int op = 0x40; op < 0xC0; ++op) {
        if (op == 0x76) continue;
        int dst = (op >> 3) & 7, src = op & 7;
        bool alu = op >= 0x80;
        if (alu) {
            if (src == 6)
                t.v[op] = 19;
            else if (src == 4 || src == 5)
                t.v[op] = 8;
        } else if (src == 6 || dst == 6) {
            t.v[op] = 19;
        } else if (src == 4 || src == 5 || dst == 4 || dst == 5) {
            t.v[op] = 8;
        }
    }
    t.v[0xCB] = 0;
    t.v[0xE1] = 14;
    t.v[0xE3] = 23;
    t.v[0xE5] = 15;
    t.v[0xE9] = 8;
    t.v[0xF9] = 10;
    return t;
}
constexpr auto cyc_ddfd = make_cyc_ddfd();

// CB-prefixed T-states including the prefix.
constexpr auto make_cyc_cb() {
    struct T {
        u8 v[256];
    } t{};
    for (int op = 0; op < 256; ++op) {
        t.v[op] = 8;
        if ((op & 7) == 6) t.v[op] = ((op & 0xC0) == 0x40) ? 12 : 15;
    }
    return t;
}
constexpr auto cyc_cb = make_cyc_cb();

// ---------------------------------------------------------------------------
// Working state of one step
// ---------------------------------------------------------------------------

// The plain RAM is copied into the step's working state so that its base, limit
// and mask stay in registers in the hot switch.
struct Core {
    Z80State& s;
    u8 f;   // F in the working order (that of Z80State::flags)
    u8* ram;
    u32 ram_limit;
    u16 ram_mask;
};

constexpr Z80Ram no_ram{nullptr, 0, 0};

#define Z80_INLINE [[gnu::always_inline]] inline

Z80_INLINE Core make_core(Z80State& s, u8 f, const Z80Ram& ram) {
    return Core{s, f, ram.base, ram.limit, ram.mask};
}
Z80_INLINE Z80Ram ram_of(const Core& c) {
    return Z80Ram{c.ram, c.ram_limit, c.ram_mask};
}

Z80_INLINE u8 rd(Core& c, u16 a) {
    if (a < c.ram_limit) [[likely]]
        return c.ram[a & c.ram_mask];
    return c.s.mem_read(c.s.ctx, a);
}
Z80_INLINE void wr(Core& c, u16 a, u8 v) {
    if (a < c.ram_limit) [[likely]]
        c.ram[a & c.ram_mask] = v;
    else
        c.s.mem_write(c.s.ctx, a, v);
}
Z80_INLINE u8 fetch8(Core& c) {
    return rd(c, c.s.pc++);
}
Z80_INLINE void inc_r(Core& c) {
    c.s.r = static_cast<u8>((c.s.r & 0x80) | ((c.s.r + 1) & 0x7F));
}

Z80_INLINE u16 z80_fetch16(Core& c) {
    u16 lo = fetch8(c);
    return static_cast<u16>(lo | fetch8(c) << 8);
}
Z80_INLINE u16 z80_read16(Core& c, u16 a) {
    u16 lo = rd(c, a);
    return static_cast<u16>(lo | rd(c, static_cast<u16>(a + 1)) << 8);
}
Z80_INLINE void z80_write16(Core& c, u16 a, u16 v) {
    wr(c, a, static_cast<u8>(v));
    wr(c, static_cast<u16>(a + 1), static_cast<u8>(v >> 8));
}
Z80_INLINE void z80_push(Core& c, u16 v) {
    c.s.sp = static_cast<u16>(c.s.sp - 1);
    wr(c, c.s.sp, static_cast<u8>(v >> 8));
    c.s.sp = static_cast<u16>(c.s.sp - 1);
    wr(c, c.s.sp, static_cast<u8>(v));
}
Z80_INLINE u16 z80_pop(Core& c) {
    u16 lo = rd(c, c.s.sp);
    c.s.sp = static_cast<u16>(c.s.sp + 1);
    u16 hi = rd(c, c.s.sp);
    c.s.sp = static_cast<u16>(c.s.sp + 1);
    return static_cast<u16>(lo | hi << 8);
}
Z80_INLINE void z80_call(Core& c, u16 target) {
    z80_push(c, c.s.pc);
    c.s.pc = target;
    c.s.memptr = target;
}
Z80_INLINE void z80_ret(Core& c) {
    c.s.pc = z80_pop(c);
    c.s.memptr = c.s.pc;
}

Z80_INLINE u16 bc(const Core& c) {
    return static_cast<u16>(c.s.b << 8 | c.s.c);
}
Z80_INLINE u16 de(const Core& c) {
    return static_cast<u16>(c.s.d << 8 | c.s.e);
}
Z80_INLINE u16 hl(const Core& c) {
    return static_cast<u16>(c.s.h << 8 | c.s.l);
}
Z80_INLINE void set_bc(Core& c, u16 v) {
    c.s.b = static_cast<u8>(v >> 8), c.s.c = static_cast<u8>(v);
}
Z80_INLINE void set_de(Core& c, u16 v) {
    c.s.d = static_cast<u8>(v >> 8), c.s.e = static_cast<u8>(v);
}
Z80_INLINE void set_hl(Core& c, u16 v) {
    c.s.h = static_cast<u8>(v >> 8), c.s.l = static_cast<u8>(v);
}

// Index selection: X = 0 for HL, 1 for IX, 2 for IY.
template <int X> Z80_INLINE u16 xy(const Core& c) {
    if constexpr (X == 0)
        return hl(c);
    else if constexpr (X == 1)
        return c.s.ix;
    else
        return c.s.iy;
}
template <int X> Z80_INLINE void set_xy(Core& c, u16 v) {
    if constexpr (X == 0)
        set_hl(c, v);
    else if constexpr (X == 1)
        c.s.ix = v;
    else
        c.s.iy = v;
}

// 8-bit register by its 3-bit code (0 B, 1 C, 2 D, 3 E, 4 H, 5 L, 7 A); under an
// index prefix H and L stand for the index register's halves.
template <int X, int R> Z80_INLINE u8 reg(const Core& c) {
    if constexpr (R == 0)
        return c.s.b;
    else if constexpr (R == 1)
        return c.s.c;
    else if constexpr (R == 2)
        return c.s.d;
    else if constexpr (R == 3)
        return c.s.e;
    else if constexpr (R == 4)
        return static_cast<u8>(xy<X>(c) >> 8);
    else if constexpr (R == 5)
        return static_cast<u8>(xy<X>(c));
    else
        return c.s.a;
}
template <int X, int R> Z80_INLINE void set_reg(Core& c, u8 v) {
    if constexpr (R == 0)
        c.s.b = v;
    else if constexpr (R == 1)
        c.s.c = v;
    else if constexpr (R == 2)
        c.s.d = v;
    else if constexpr (R == 3)
        c.s.e = v;
    else if constexpr (X == 0 && R == 4)
        c.s.h = v;
    else if constexpr (X == 0 && R == 5)
        c.s.l = v;
    else if constexpr (R == 4)
        set_xy<X>(c, static_cast<u16>((xy<X>(c) & 0x00FF) | v << 8));
    else if constexpr (R == 5)
        set_xy<X>(c, static_cast<u16>((xy<X>(c) & 0xFF00) | v));
    else
        c.s.a = v;
}

// Main register by a run-time code (DDCB copies, CB operands).
Z80_INLINE u8* main_reg(Z80State& s, int code) {
    switch (code) {
    case 0: return &s.b;
    case 1: return &s.c;
    case 2: return &s.d;
    case 3: return &s.e;
    case 4: return &s.h;
    case 5: return &s.l;
    default: return &s.a;
    }
}

// Address of the (HL) operand; under an index prefix (IX+d)/(IY+d), which also
// loads MEMPTR.
template <int X> Z80_INLINE u16 operand_addr(Core& c) {
    if constexpr (X == 0) {
        return hl(c);
    } else {
        auto d = static_cast<std::int8_t>(fetch8(c));
        u16 a = static_cast<u16>(xy<X>(c) + d);
        c.s.memptr = a;
        return a;
    }
}

// ---------------------------------------------------------------------------
// Flag and data routines
// ---------------------------------------------------------------------------

Z80_INLINE u8 z80_add8(Core& c, u8 a, u8 b, u8 carry) {
    unsigned r = a + b + carry;
    u8 res = static_cast<u8>(r);
    c.f = static_cast<u8>(tab.sz53[res] | ((r >> 1) & FC) | (((a ^ b ^ r) >> 1) & FH) |
                          ((((a ^ r) & (b ^ r)) >> 2) & FP));
    return res;
}
Z80_INLINE u8 z80_sub8(Core& c, u8 a, u8 b, u8 borrow) {
    unsigned r = static_cast<unsigned>(a - b - borrow);
    u8 res = static_cast<u8>(r);
    c.f = static_cast<u8>(tab.sz53[res] | FN | ((r >> 1) & FC) | (((a ^ b ^ r) >> 1) & FH) |
                          ((((a ^ b) & (a ^ r)) >> 2) & FP));
    return res;
}
Z80_INLINE u8 z80_cp(Core& c, u8 a, u8 b) {
    z80_sub8(c, a, b, 0);
    c.f = static_cast<u8>((c.f & ~FXY) | tab.xy[b]);
    return a;
}
Z80_INLINE u8 z80_inc8(Core& c, u8 v) {
    u8 r = static_cast<u8>(v + 1);
    c.f = static_cast<u8>((c.f & FC) | tab.sz53[r] | ((r & 0x0F) == 0 ? FH : 0) |
                          (r == 0x80 ? FP : 0));
    return r;
}
Z80_INLINE u8 z80_dec8(Core& c, u8 v) {
    u8 r = static_cast<u8>(v - 1);
    c.f = static_cast<u8>((c.f & FC) | FN | tab.sz53[r] | ((v & 0x0F) == 0 ? FH : 0) |
                          (v == 0x80 ? FP : 0));
    return r;
}
Z80_INLINE u8 z80_and(Core& c, u8 a, u8 b) {
    u8 r = a & b;
    c.f = static_cast<u8>(tab.sz53p[r] | FH);
    return r;
}
Z80_INLINE u8 z80_or(Core& c, u8 a, u8 b) {
    u8 r = a | b;
    c.f = tab.sz53p[r];
    return r;
}
Z80_INLINE u8 z80_xor(Core& c, u8 a, u8 b) {
    u8 r = a ^ b;
    c.f = tab.sz53p[r];
    return r;
}

// ALU operation by its 3-bit code on A: ADD ADC SUB SBC AND XOR OR CP.
template <int OP> Z80_INLINE void alu(Core& c, u8 v) {
    u8& a = c.s.a;
    if constexpr (OP == 0)
        a = z80_add8(c, a, v, 0);
    else if constexpr (OP == 1)
        a = z80_add8(c, a, v, c.f >> 7);
    else if constexpr (OP == 2)
        a = z80_sub8(c, a, v, 0);
    else if constexpr (OP == 3)
        a = z80_sub8(c, a, v, c.f >> 7);
    else if constexpr (OP == 4)
        a = z80_and(c, a, v);
    else if constexpr (OP == 5)
        a = z80_xor(c, a, v);
    else if constexpr (OP == 6)
        a = z80_or(c, a, v);
    else
        z80_cp(c, a, v);
}

// A pair added as two chained byte adds, the low byte's carry going into the high byte's:
// S, X, Y, H, P/V and C are those of the high-byte add, Z that of the whole result.
Z80_INLINE u16 z80_add16(Core& c, u16 a, u16 b, u8 carry) {
    c.s.memptr = static_cast<u16>(a + 1);
    const u8 lo = z80_add8(c, static_cast<u8>(a), static_cast<u8>(b), carry);
    const u8 hi = z80_add8(c, static_cast<u8>(a >> 8), static_cast<u8>(b >> 8), c.f >> 7);
    const u16 r = static_cast<u16>(hi << 8 | lo);
    c.f = static_cast<u8>((c.f & ~FZ) | (r == 0 ? FZ : 0));
    return r;
}
// ADD HL/IX/IY,rr: H, C, X, Y from the high-byte add; S, Z, P/V kept.
Z80_INLINE u16 z80_add_hl(Core& c, u16 a, u16 b) {
    const u8 kept = c.f & (FS | FZ | FP);
    const u16 r = z80_add16(c, a, b, 0);
    c.f = static_cast<u8>(kept | (c.f & (FH | FC | FXY)));
    return r;
}
Z80_INLINE u16 z80_adc_hl(Core& c, u16 a, u16 b) {
    return z80_add16(c, a, b, c.f >> 7);
}
Z80_INLINE u16 z80_sbc_hl(Core& c, u16 a, u16 b) {
    u32 r = static_cast<u32>(a) - b - (c.f >> 7);
    u16 res = static_cast<u16>(r);
    c.s.memptr = static_cast<u16>(a + 1);
    c.f = static_cast<u8>(((r >> 9) & FC) | FN | (tab.sz53[res >> 8] & (FS | FXY)) |
                          (res == 0 ? FZ : 0) | (((a ^ b ^ r) >> 9) & FH) |
                          ((((a ^ b) & (a ^ r)) >> 10) & FP));
    return res;
}

// CB rotates and shifts by their 3-bit code: RLC RRC RL RR SLA SRA SLL SRL.
Z80_INLINE u8 z80_rot(Core& c, int op, u8 v) {
    u8 r, carry;
    switch (op) {
    case 0: r = static_cast<u8>(v << 1 | v >> 7), carry = v >> 7; break;      // z80_rlc
    case 1: r = static_cast<u8>(v >> 1 | v << 7), carry = v & 1; break;       // z80_rrc
    case 2: r = static_cast<u8>(v << 1 | c.f >> 7), carry = v >> 7; break;    // z80_rl
    case 3: r = static_cast<u8>(v >> 1 | (c.f & FC)), carry = v & 1; break;   // z80_rr
    case 4: r = static_cast<u8>(v << 1), carry = v >> 7; break;               // z80_sla
    case 5: r = static_cast<u8>(v >> 1 | (v & 0x80)), carry = v & 1; break;   // z80_sra
    case 6: r = static_cast<u8>(v << 1 | 1), carry = v >> 7; break;           // z80_sll
    default: r = static_cast<u8>(v >> 1), carry = v & 1; break;               // z80_srl
    }
    c.f = static_cast<u8>(tab.sz53p[r] | carry << 7);
    return r;
}

// BIT n: Z and P/V when the bit is clear, S for a set bit 7, H set, C kept; X and Y
// from `xy_source` (the register, MEMPTR's high byte or the address's high byte).
Z80_INLINE void z80_bit(Core& c, int n, u8 v, u8 xy_source) {
    u8 t = static_cast<u8>(v & (1u << n));
    c.f = static_cast<u8>((c.f & FC) | FH | (t ? (t >> 7) : (FZ | FP)) | tab.xy[xy_source]);
}

Z80_INLINE void z80_daa(Core& c) {
    u8 a = c.s.a;
    u8 diff = 0;
    u8 carry = c.f & FC;
    if ((c.f & FH) || (a & 0x0F) > 9) diff = 0x06;
    if (carry || a > 0x99) diff |= 0x60, carry = FC;
    u8 half;
    if (c.f & FN) {
        half = ((c.f & FH) && (a & 0x0F) < 6) ? FH : 0;
        a = static_cast<u8>(a - diff);
    } else {
        half = ((a & 0x0F) > 9) ? FH : 0;
        a = static_cast<u8>(a + diff);
    }
    c.s.a = a;
    c.f = static_cast<u8>(tab.sz53p[a] | (c.f & FN) | carry | half);
}

Z80_INLINE bool cond(const Core& c, int cc) {
    switch (cc) {
    case 0: return !(c.f & FZ);
    case 1: return c.f & FZ;
    case 2: return !(c.f & FC);
    case 3: return c.f & FC;
    case 4: return !(c.f & FP);
    case 5: return c.f & FP;
    case 6: return !(c.f & FS);
    default: return c.f & FS;
    }
}

Z80_INLINE void z80_jr_cond(Core& c, bool taken) {
    auto d = static_cast<std::int8_t>(fetch8(c));
    if (taken) {
        c.s.pc = static_cast<u16>(c.s.pc + d);
        c.s.memptr = c.s.pc;
        c.s.cycles += 5;
    }
}
Z80_INLINE void z80_jp_cond(Core& c, bool taken) {
    u16 target = z80_fetch16(c);
    c.s.memptr = target;
    if (taken) c.s.pc = target;
}
Z80_INLINE void z80_call_cond(Core& c, bool taken) {
    u16 target = z80_fetch16(c);
    c.s.memptr = target;
    if (taken) {
        z80_call(c, target);
        c.s.cycles += 7;
    }
}
Z80_INLINE void z80_ret_cond(Core& c, bool taken) {
    if (taken) {
        z80_ret(c);
        c.s.cycles += 6;
    }
}

// Block instruction steps. `dir` is +1 for the incrementing forms, -1 otherwise.
Z80_INLINE void ld_block_step(Core& c, int dir) {
    u8 v = rd(c, hl(c));
    wr(c, de(c), v);
    set_hl(c, static_cast<u16>(hl(c) + dir));
    set_de(c, static_cast<u16>(de(c) + dir));
    u16 count = static_cast<u16>(bc(c) - 1);
    set_bc(c, count);
    u8 n = static_cast<u8>(v + c.s.a);
    c.f = static_cast<u8>((c.f & (FS | FZ | FC)) | (count ? FP : 0) | (n & 0x0A) << 1);
}
Z80_INLINE void z80_ldi(Core& c) {
    ld_block_step(c, 1);
}
Z80_INLINE void z80_ldd(Core& c) {
    ld_block_step(c, -1);
}
Z80_INLINE void cp_block_step(Core& c, int dir) {
    u8 v = rd(c, hl(c));
    u8 r = static_cast<u8>(c.s.a - v);
    u8 half = ((c.s.a ^ v ^ r) >> 1) & FH;
    u8 n = static_cast<u8>(r - (half ? 1 : 0));
    set_hl(c, static_cast<u16>(hl(c) + dir));
    u16 count = static_cast<u16>(bc(c) - 1);
    set_bc(c, count);
    c.s.memptr = static_cast<u16>(c.s.memptr + dir);
    c.f = static_cast<u8>((c.f & FC) | FN | half | (tab.sz53[r] & (FS | FZ)) | (count ? FP : 0) |
                          (n & 0x0A) << 1);
}
Z80_INLINE void z80_cpi(Core& c) {
    cp_block_step(c, 1);
}
Z80_INLINE void z80_cpd(Core& c) {
    cp_block_step(c, -1);
}
// INI/IND/OUTI/OUTD set N, and Z when B reaches 0; the other flags stay.
Z80_INLINE void io_block_flags(Core& c) {
    c.f = static_cast<u8>((c.f & ~FZ) | FN | (c.s.b == 0 ? FZ : 0));
}
Z80_INLINE void z80_ini(Core& c, int dir) {
    c.s.memptr = static_cast<u16>(bc(c) + dir);
    u8 v = c.s.port_in(&c.s, c.s.c);
    wr(c, hl(c), v);
    c.s.b = static_cast<u8>(c.s.b - 1);
    set_hl(c, static_cast<u16>(hl(c) + dir));
    io_block_flags(c);
}
Z80_INLINE void z80_outi(Core& c, int dir) {
    u8 v = rd(c, hl(c));
    c.s.b = static_cast<u8>(c.s.b - 1);
    c.s.memptr = static_cast<u16>(bc(c) + dir);
    c.s.port_out(&c.s, c.s.c, v);
    set_hl(c, static_cast<u16>(hl(c) + dir));
    io_block_flags(c);
}
// A repeating block instruction goes back over its two bytes for the next round
// and, as on the chip, loads MEMPTR with the address of its second byte.
Z80_INLINE void block_repeat(Core& c) {
    c.s.pc = static_cast<u16>(c.s.pc - 2);
    c.s.cycles += 5;
    c.s.memptr = static_cast<u16>(c.s.pc + 1);
}

// IN r,(C): S, Z, P/V from the input, H and N cleared, C, X and Y kept.
Z80_INLINE u8 z80_in_c(Core& c) {
    c.s.memptr = static_cast<u16>(bc(c) + 1);
    u8 v = c.s.port_in(&c.s, c.s.c);
    c.f = static_cast<u8>((c.f & (FC | FXY)) | (tab.sz53p[v] & (FS | FZ | FP)));
    return v;
}

// LD A,I and LD A,R: S and Z from the value, P/V = IFF2, H and N cleared, C, X, Y kept.
Z80_INLINE void ld_a_ir(Core& c, u8 v) {
    c.s.a = v;
    c.f = static_cast<u8>((c.f & (FC | FXY)) | (tab.sz53[v] & (FS | FZ)) |
                          ((c.s.irq_state & z80_iff2) ? FP : 0));
}

void unknown_ed(u8 op) {
    std::fprintf(stderr, "unknown ED opcode: %02X\n", op);
}

// ---------------------------------------------------------------------------
// CB, ED and DDCB pages
// ---------------------------------------------------------------------------

Z80_INLINE void exec_cb(Core& c) {
    inc_r(c);
    u8 op = fetch8(c);
    c.s.cycles += cyc_cb.v[op];
    int code = op & 7;
    int y = (op >> 3) & 7;
    if (code == 6) {
        u16 a = hl(c);
        u8 v = rd(c, a);
        switch (op >> 6) {
        case 0: wr(c, a, z80_rot(c, y, v)); break;
        case 1: z80_bit(c, y, v, static_cast<u8>(c.s.memptr >> 8)); break;
        case 2: wr(c, a, static_cast<u8>(v & ~(1u << y))); break;
        default: wr(c, a, static_cast<u8>(v | (1u << y))); break;
        }
        return;
    }
    u8* r = main_reg(c.s, code);
    switch (op >> 6) {
    case 0: *r = z80_rot(c, y, *r); break;
    case 1: z80_bit(c, y, *r, *r); break;
    case 2: *r = static_cast<u8>(*r & ~(1u << y)); break;
    default: *r = static_cast<u8>(*r | (1u << y)); break;
    }
}

// DDCB d op / FDCB d op: the displacement and the operation byte are read without
// an M1 cycle (no R increment).
[[gnu::noinline]] void exec_ddcb(Core& c, u16 index) {
    auto d = static_cast<std::int8_t>(fetch8(c));
    u8 op = fetch8(c);
    u16 a = static_cast<u16>(index + d);
    c.s.memptr = a;
    int y = (op >> 3) & 7;
    u8 v = rd(c, a);
    if ((op >> 6) == 1) {
        c.s.cycles += 20;
        z80_bit(c, y, v, static_cast<u8>(a >> 8));
        return;
    }
    c.s.cycles += 23;
    u8 r;
    switch (op >> 6) {
    case 0: r = z80_rot(c, y, v); break;
    case 2: r = static_cast<u8>(v & ~(1u << y)); break;
    default: r = static_cast<u8>(v | (1u << y)); break;
    }
    wr(c, a, r);
    if ((op & 7) != 6) *main_reg(c.s, op & 7) = r;
}

Z80_INLINE void exec_ed(Core& c) {
    inc_r(c);
    u8 op = fetch8(c);
    c.s.cycles += cyc_ed.v[op];
    Z80State& s = c.s;
    switch (op) {
    // IN r,(C) / IN (C)
    case 0x40: s.b = z80_in_c(c); break;
    case 0x48: s.c = z80_in_c(c); break;
    case 0x50: s.d = z80_in_c(c); break;
    case 0x58: s.e = z80_in_c(c); break;
    case 0x60: s.h = z80_in_c(c); break;
    case 0x68: s.l = z80_in_c(c); break;
    case 0x70: z80_in_c(c); break;
    case 0x78: s.a = z80_in_c(c); break;
    // OUT (C),r / OUT (C),0
    case 0x41:
    case 0x49:
    case 0x51:
    case 0x59:
    case 0x61:
    case 0x69:
    case 0x71:
    case 0x79: {
        int code = (op >> 3) & 7;
        u8 v = code == 6 ? 0 : *main_reg(s, code);
        s.memptr = static_cast<u16>(bc(c) + 1);
        s.port_out(&s, s.c, v);
        break;
    }
    case 0x42: set_hl(c, z80_sbc_hl(c, hl(c), bc(c))); break;
    case 0x52: set_hl(c, z80_sbc_hl(c, hl(c), de(c))); break;
    case 0x62: set_hl(c, z80_sbc_hl(c, hl(c), hl(c))); break;
    case 0x72: set_hl(c, z80_sbc_hl(c, hl(c), s.sp)); break;
    case 0x4A: set_hl(c, z80_adc_hl(c, hl(c), bc(c))); break;
    case 0x5A: set_hl(c, z80_adc_hl(c, hl(c), de(c))); break;
    case 0x6A: set_hl(c, z80_adc_hl(c, hl(c), hl(c))); break;
    case 0x7A: set_hl(c, z80_adc_hl(c, hl(c), s.sp)); break;
    case 0x43:
    case 0x53:
    case 0x63:
    case 0x73: {
        u16 a = z80_fetch16(c);
        u16 v = op == 0x43 ? bc(c) : op == 0x53 ? de(c) : op == 0x63 ? hl(c) : s.sp;
        z80_write16(c, a, v);
        s.memptr = static_cast<u16>(a + 1);
        break;
    }
    case 0x4B:
    case 0x5B:
    case 0x6B:
    case 0x7B: {
        u16 a = z80_fetch16(c);
        u16 v = z80_read16(c, a);
        s.memptr = static_cast<u16>(a + 1);
        if (op == 0x4B)
            set_bc(c, v);
        else if (op == 0x5B)
            set_de(c, v);
        else if (op == 0x6B)
            set_hl(c, v);
        else
            s.sp = v;
        break;
    }
    case 0x44:
    case 0x4C:
    case 0x54:
    case 0x5C:
    case 0x64:
    case 0x6C:
    case 0x74:
    case 0x7C: s.a = z80_sub8(c, 0, s.a, 0); break;   // NEG
    case 0x4D: z80_ret(c); break;                     // RETI: IFF1 unchanged
    case 0x45:
    case 0x55:
    case 0x5D:
    case 0x65:
    case 0x6D:
    case 0x75:
    case 0x7D:   // RETN: IFF1 = IFF2
        s.irq_state = static_cast<u8>((s.irq_state & ~z80_iff1) | ((s.irq_state >> 1) & z80_iff1));
        z80_ret(c);
        break;
    case 0x46:
    case 0x66: s.im = 0; break;
    case 0x56:
    case 0x76: s.im = 1; break;
    case 0x5E:
    case 0x7E: s.im = 2; break;
    case 0x47: s.i = s.a; break;
    case 0x4F: s.r = s.a; break;
    case 0x57: ld_a_ir(c, s.i); break;
    case 0x5F: ld_a_ir(c, s.r); break;
    case 0x67: {   // RRD
        u16 a = hl(c);
        u8 t = rd(c, a);
        wr(c, a, static_cast<u8>(s.a << 4 | t >> 4));
        s.a = static_cast<u8>((s.a & 0xF0) | (t & 0x0F));
        c.f = static_cast<u8>((c.f & FC) | tab.sz53p[s.a]);
        s.memptr = static_cast<u16>(a + 1);
        break;
    }
    case 0x6F: {   // RLD
        u16 a = hl(c);
        u8 t = rd(c, a);
        wr(c, a, static_cast<u8>(t << 4 | (s.a & 0x0F)));
        s.a = static_cast<u8>((s.a & 0xF0) | (t >> 4));
        c.f = static_cast<u8>((c.f & FC) | tab.sz53p[s.a]);
        s.memptr = static_cast<u16>(a + 1);
        break;
    }
    case 0xA0: z80_ldi(c); break;
    case 0xA8: z80_ldd(c); break;
    case 0xB0:   // LDIR
        z80_ldi(c);
        if (c.f & FP) block_repeat(c);
        break;
    case 0xB8:   // LDDR
        z80_ldd(c);
        if (c.f & FP) block_repeat(c);
        break;
    case 0xA1: z80_cpi(c); break;
    case 0xA9: z80_cpd(c); break;
    case 0xB1:   // CPIR
        z80_cpi(c);
        if ((c.f & (FP | FZ)) == FP) block_repeat(c);
        break;
    case 0xB9:   // CPDR
        z80_cpd(c);
        if ((c.f & (FP | FZ)) == FP) block_repeat(c);
        break;
    case 0xA2: z80_ini(c, 1); break;
    case 0xAA: z80_ini(c, -1); break;
    case 0xB2:
    case 0xBA:
        z80_ini(c, op == 0xB2 ? 1 : -1);
        if (s.b != 0) block_repeat(c);
        break;
    case 0xA3: z80_outi(c, 1); break;
    case 0xAB: z80_outi(c, -1); break;
    case 0xB3:
    case 0xBB:
        z80_outi(c, op == 0xB3 ? 1 : -1);
        if (s.b != 0) block_repeat(c);
        break;
    default: unknown_ed(op); break;   // includes ED 4E, ED 6E, ED 77, ED 7F
    }
}

// ---------------------------------------------------------------------------
// Unprefixed page (X = 0) and its DD/FD index forms (X = 1 for IX, 2 for IY)
// ---------------------------------------------------------------------------

// The pages below are reached from the hot unprefixed switch through wrappers that
// take and return F by value, so the step's working copy of F never has its
// address taken and can stay in a register.
u8 page_cb(Z80State& s, u8 f, const Z80Ram& ram);
u8 page_ed(Z80State& s, u8 f, const Z80Ram& ram);
u8 page_index(Z80State& s, u8 f, int x, const Z80Ram& ram);

// LD r,r' and LD r,(HL) / LD (HL),r; under an index prefix a memory operand is
// (IX+d) and the other operand is then the plain H or L.
template <int X, int D, int S> Z80_INLINE void ld_r_r(Core& c) {
    if constexpr (D == 6) {
        u16 a = operand_addr<X>(c);
        wr(c, a, reg<0, S>(c));
    } else if constexpr (S == 6) {
        u16 a = operand_addr<X>(c);
        set_reg<0, D>(c, rd(c, a));
    } else {
        set_reg<X, D>(c, reg<X, S>(c));
    }
}

template <int X, int S> Z80_INLINE u8 alu_src(Core& c) {
    if constexpr (S == 6)
        return rd(c, operand_addr<X>(c));
    else
        return reg<X, S>(c);
}

template <int X> Z80_INLINE void exec_main(Core& c, u8 op) {
    Z80State& s = c.s;
    switch (op) {
#define Z80_LD_ROW(D)                                                                              \
    case 0x40 + D * 8 + 0: ld_r_r<X, D, 0>(c); break;                                              \
    case 0x40 + D * 8 + 1: ld_r_r<X, D, 1>(c); break;                                              \
    case 0x40 + D * 8 + 2: ld_r_r<X, D, 2>(c); break;                                              \
    case 0x40 + D * 8 + 3: ld_r_r<X, D, 3>(c); break;                                              \
    case 0x40 + D * 8 + 4: ld_r_r<X, D, 4>(c); break;                                              \
    case 0x40 + D * 8 + 5: ld_r_r<X, D, 5>(c); break;                                              \
    case 0x40 + D * 8 + 7: ld_r_r<X, D, 7>(c); break;
        Z80_LD_ROW(0)
        Z80_LD_ROW(1)
        Z80_LD_ROW(2)
        Z80_LD_ROW(3)
        Z80_LD_ROW(4)
        Z80_LD_ROW(5)
        Z80_LD_ROW(7)
#undef Z80_LD_ROW
    case 0x70: ld_r_r<X, 6, 0>(c); break;
    case 0x71: ld_r_r<X, 6, 1>(c); break;
    case 0x72: ld_r_r<X, 6, 2>(c); break;
    case 0x73: ld_r_r<X, 6, 3>(c); break;
    case 0x74: ld_r_r<X, 6, 4>(c); break;
    case 0x75: ld_r_r<X, 6, 5>(c); break;
    case 0x77: ld_r_r<X, 6, 7>(c); break;
    case 0x46: ld_r_r<X, 0, 6>(c); break;
    case 0x4E: ld_r_r<X, 1, 6>(c); break;
    case 0x56: ld_r_r<X, 2, 6>(c); break;
    case 0x5E: ld_r_r<X, 3, 6>(c); break;
    case 0x66: ld_r_r<X, 4, 6>(c); break;
    case 0x6E: ld_r_r<X, 5, 6>(c); break;
    case 0x7E: ld_r_r<X, 7, 6>(c); break;
    case 0x76: s.irq_state |= z80_halted; break;   // HALT

#define Z80_ALU_ROW(OP)                                                                            \
    case 0x80 + OP * 8 + 0: alu<OP>(c, alu_src<X, 0>(c)); break;                                   \
    case 0x80 + OP * 8 + 1: alu<OP>(c, alu_src<X, 1>(c)); break;                                   \
    case 0x80 + OP * 8 + 2: alu<OP>(c, alu_src<X, 2>(c)); break;                                   \
    case 0x80 + OP * 8 + 3: alu<OP>(c, alu_src<X, 3>(c)); break;                                   \
    case 0x80 + OP * 8 + 4: alu<OP>(c, alu_src<X, 4>(c)); break;                                   \
    case 0x80 + OP * 8 + 5: alu<OP>(c, alu_src<X, 5>(c)); break;                                   \
    case 0x80 + OP * 8 + 6: alu<OP>(c, alu_src<X, 6>(c)); break;                                   \
    case 0x80 + OP * 8 + 7: alu<OP>(c, alu_src<X, 7>(c)); break;                                   \
    case 0xC6 + OP * 8: alu<OP>(c, fetch8(c)); break;
        Z80_ALU_ROW(0)
        Z80_ALU_ROW(1)
        Z80_ALU_ROW(2)
        Z80_ALU_ROW(3)
        Z80_ALU_ROW(4)
        Z80_ALU_ROW(5)
        Z80_ALU_ROW(6)
        Z80_ALU_ROW(7)
#undef Z80_ALU_ROW

#define Z80_INC_DEC_LD(R)                                                                          \
    case 0x04 + R * 8: set_reg<X, R>(c, z80_inc8(c, reg<X, R>(c))); break;                         \
    case 0x05 + R * 8: set_reg<X, R>(c, z80_dec8(c, reg<X, R>(c))); break;                         \
    case 0x06 + R * 8: set_reg<X, R>(c, fetch8(c)); break;
        Z80_INC_DEC_LD(0)
        Z80_INC_DEC_LD(1)
        Z80_INC_DEC_LD(2)
        Z80_INC_DEC_LD(3)
        Z80_INC_DEC_LD(4)
        Z80_INC_DEC_LD(5)
        Z80_INC_DEC_LD(7)
#undef Z80_INC_DEC_LD
    case 0x34: {
        u16 a = operand_addr<X>(c);
        wr(c, a, z80_inc8(c, rd(c, a)));
        break;
    }
    case 0x35: {
        u16 a = operand_addr<X>(c);
        wr(c, a, z80_dec8(c, rd(c, a)));
        break;
    }
    case 0x36: {
        u16 a = operand_addr<X>(c);
        wr(c, a, fetch8(c));
        break;
    }

    case 0x00: break;   // NOP
    case 0x01: set_bc(c, z80_fetch16(c)); break;
    case 0x11: set_de(c, z80_fetch16(c)); break;
    case 0x21: set_xy<X>(c, z80_fetch16(c)); break;
    case 0x31: s.sp = z80_fetch16(c); break;
    case 0x02:
    case 0x12: {   // LD (BC),A / LD (DE),A
        u16 a = op == 0x02 ? bc(c) : de(c);
        wr(c, a, s.a);
        s.memptr = static_cast<u16>(s.a << 8 | ((a + 1) & 0xFF));
        break;
    }
    case 0x0A:
    case 0x1A: {   // LD A,(BC) / LD A,(DE)
        u16 a = op == 0x0A ? bc(c) : de(c);
        s.a = rd(c, a);
        s.memptr = static_cast<u16>(a + 1);
        break;
    }
    case 0x22: {
        u16 a = z80_fetch16(c);
        z80_write16(c, a, xy<X>(c));
        s.memptr = static_cast<u16>(a + 1);
        break;
    }
    case 0x2A: {
        u16 a = z80_fetch16(c);
        set_xy<X>(c, z80_read16(c, a));
        s.memptr = static_cast<u16>(a + 1);
        break;
    }
    case 0x32: {
        u16 a = z80_fetch16(c);
        wr(c, a, s.a);
        s.memptr = static_cast<u16>(s.a << 8 | ((a + 1) & 0xFF));
        break;
    }
    case 0x3A: {
        u16 a = z80_fetch16(c);
        s.a = rd(c, a);
        s.memptr = static_cast<u16>(a + 1);
        break;
    }
    case 0x03: set_bc(c, static_cast<u16>(bc(c) + 1)); break;
    case 0x13: set_de(c, static_cast<u16>(de(c) + 1)); break;
    case 0x23: set_xy<X>(c, static_cast<u16>(xy<X>(c) + 1)); break;
    case 0x33: s.sp = static_cast<u16>(s.sp + 1); break;
    case 0x0B: set_bc(c, static_cast<u16>(bc(c) - 1)); break;
    case 0x1B: set_de(c, static_cast<u16>(de(c) - 1)); break;
    case 0x2B: set_xy<X>(c, static_cast<u16>(xy<X>(c) - 1)); break;
    case 0x3B: s.sp = static_cast<u16>(s.sp - 1); break;
    case 0x09: set_xy<X>(c, z80_add_hl(c, xy<X>(c), bc(c))); break;
    case 0x19: set_xy<X>(c, z80_add_hl(c, xy<X>(c), de(c))); break;
    case 0x29: set_xy<X>(c, z80_add_hl(c, xy<X>(c), xy<X>(c))); break;
    case 0x39: set_xy<X>(c, z80_add_hl(c, xy<X>(c), s.sp)); break;

    case 0x07: {   // RLCA
        u8 a = static_cast<u8>(s.a << 1 | s.a >> 7);
        s.a = a;
        c.f = static_cast<u8>((c.f & (FS | FZ | FP)) | tab.xy[a] | (a & 1) << 7);
        break;
    }
    case 0x0F: {   // RRCA
        u8 carry = s.a & 1;
        u8 a = static_cast<u8>(s.a >> 1 | s.a << 7);
        s.a = a;
        c.f = static_cast<u8>((c.f & (FS | FZ | FP)) | tab.xy[a] | carry << 7);
        break;
    }
    case 0x17: {   // RLA
        u8 carry = s.a >> 7;
        u8 a = static_cast<u8>(s.a << 1 | c.f >> 7);
        s.a = a;
        c.f = static_cast<u8>((c.f & (FS | FZ | FP)) | tab.xy[a] | carry << 7);
        break;
    }
    case 0x1F: {   // RRA
        u8 carry = s.a & 1;
        u8 a = static_cast<u8>(s.a >> 1 | (c.f & FC));
        s.a = a;
        c.f = static_cast<u8>((c.f & (FS | FZ | FP)) | tab.xy[a] | carry << 7);
        break;
    }
    case 0x27: z80_daa(c); break;
    case 0x2F:   // CPL
        s.a = static_cast<u8>(~s.a);
        c.f = static_cast<u8>((c.f & (FS | FZ | FP | FC)) | FH | FN | tab.xy[s.a]);
        break;
    case 0x37:   // SCF
        c.f = static_cast<u8>((c.f & (FS | FZ | FP)) | FC | tab.xy[s.a]);
        break;
    case 0x3F:   // CCF
        c.f = static_cast<u8>(((c.f & (FS | FZ | FP | FC)) | ((c.f & FC) >> 4) | tab.xy[s.a]) ^ FC);
        break;

    case 0x08: {   // EX AF,AF'
        u8 t = s.a;
        s.a = s.a_alt, s.a_alt = t;
        t = c.f;
        c.f = tab.rev[s.f_alt], s.f_alt = tab.rev[t];
        break;
    }
    case 0xD9: {   // EXX
        u8 t;
        t = s.b, s.b = s.b_alt, s.b_alt = t;
        t = s.c, s.c = s.c_alt, s.c_alt = t;
        t = s.d, s.d = s.d_alt, s.d_alt = t;
        t = s.e, s.e = s.e_alt, s.e_alt = t;
        t = s.h, s.h = s.h_alt, s.h_alt = t;
        t = s.l, s.l = s.l_alt, s.l_alt = t;
        break;
    }
    case 0xEB: {   // EX DE,HL (never the index register)
        u8 t;
        t = s.d, s.d = s.h, s.h = t;
        t = s.e, s.e = s.l, s.l = t;
        break;
    }
    case 0xE3: {   // EX (SP),HL
        u16 v = z80_read16(c, s.sp);
        z80_write16(c, s.sp, xy<X>(c));
        set_xy<X>(c, v);
        s.memptr = v;
        break;
    }

    case 0x10: {   // DJNZ
        s.b = static_cast<u8>(s.b - 1);
        z80_jr_cond(c, s.b != 0);
        break;
    }
    case 0x18: {   // JR d
        auto d = static_cast<std::int8_t>(fetch8(c));
        s.pc = static_cast<u16>(s.pc + d);
        s.memptr = s.pc;
        break;
    }
    case 0x20: z80_jr_cond(c, !(c.f & FZ)); break;
    case 0x28: z80_jr_cond(c, c.f & FZ); break;
    case 0x30: z80_jr_cond(c, !(c.f & FC)); break;
    case 0x38: z80_jr_cond(c, c.f & FC); break;

    case 0xC3: z80_jp_cond(c, true); break;
    case 0xC2:
    case 0xCA:
    case 0xD2:
    case 0xDA:
    case 0xE2:
    case 0xEA:
    case 0xF2:
    case 0xFA: z80_jp_cond(c, cond(c, (op >> 3) & 7)); break;
    case 0xE9:   // JP (HL); JP (IX) / JP (IY) also load MEMPTR
        s.pc = xy<X>(c);
        if constexpr (X != 0) s.memptr = s.pc;
        break;

    case 0xCD: z80_call(c, z80_fetch16(c)); break;
    case 0xC4:
    case 0xCC:
    case 0xD4:
    case 0xDC:
    case 0xE4:
    case 0xEC:
    case 0xF4:
    case 0xFC: z80_call_cond(c, cond(c, (op >> 3) & 7)); break;
    case 0xC9: z80_ret(c); break;
    case 0xC0:
    case 0xC8:
    case 0xD0:
    case 0xD8:
    case 0xE0:
    case 0xE8:
    case 0xF0:
    case 0xF8: z80_ret_cond(c, cond(c, (op >> 3) & 7)); break;
    case 0xC7:
    case 0xCF:
    case 0xD7:
    case 0xDF:
    case 0xE7:
    case 0xEF:
    case 0xF7:
    case 0xFF: z80_call(c, static_cast<u16>(op & 0x38)); break;   // RST

    case 0xC1: set_bc(c, z80_pop(c)); break;
    case 0xD1: set_de(c, z80_pop(c)); break;
    case 0xE1: set_xy<X>(c, z80_pop(c)); break;
    case 0xF1: {
        u16 v = z80_pop(c);
        s.a = static_cast<u8>(v >> 8);
        c.f = tab.rev[v & 0xFF];
        break;
    }
    case 0xC5: z80_push(c, bc(c)); break;
    case 0xD5: z80_push(c, de(c)); break;
    case 0xE5: z80_push(c, xy<X>(c)); break;
    case 0xF5: z80_push(c, static_cast<u16>(s.a << 8 | tab.rev[c.f])); break;
    case 0xF9: s.sp = xy<X>(c); break;

    case 0xD3: {   // OUT (n),A
        u8 n = fetch8(c);
        s.memptr = static_cast<u16>(s.a << 8 | ((n + 1) & 0xFF));
        s.port_out(&s, n, s.a);
        break;
    }
    case 0xDB: {   // IN A,(n)
        u8 n = fetch8(c);
        s.memptr = static_cast<u16>((s.a << 8 | n) + 1);
        s.a = s.port_in(&s, n);
        break;
    }

    case 0xF3: s.irq_state &= static_cast<u8>(~(z80_iff1 | z80_iff2)); break;   // DI
    case 0xFB: s.ei_delay = 1; break;                                           // EI

    case 0xCB: c.f = page_cb(s, c.f, ram_of(c)); break;
    case 0xED: c.f = page_ed(s, c.f, ram_of(c)); break;
    case 0xDD: c.f = page_index(s, c.f, 1, ram_of(c)); break;
    case 0xFD: c.f = page_index(s, c.f, 2, ram_of(c)); break;
    default: break;
    }
}

[[gnu::noinline]] void exec_unprefixed(Core& c, u8 op) {
    exec_main<0>(c, op);
}
template <int X> [[gnu::noinline]] void exec_index(Core& c, u8 op) {
    exec_main<X>(c, op);
}

[[gnu::noinline]] u8 page_cb(Z80State& s, u8 f, const Z80Ram& ram) {
    Core c = make_core(s, f, ram);
    exec_cb(c);
    return c.f;
}

[[gnu::noinline]] u8 page_ed(Z80State& s, u8 f, const Z80Ram& ram) {
    Core c = make_core(s, f, ram);
    exec_ed(c);
    return c.f;
}

// After DD or FD: the index form when the opcode has one, else the unprefixed
// instruction with the prefix's 4 T-states. A further DD or FD starts over with
// that prefix, so the last one wins. A run of 256 prefixes ends the step before
// the next one, so even memory full of prefixes returns to the caller.
void exec_prefix_index(Core& c, int x) {
    for (int run = 0;; ++run) {
        inc_r(c);
        u8 op = fetch8(c);
        c.s.cycles += cyc_ddfd.v[op];
        if (op == 0xCB) {
            exec_ddcb(c, x == 1 ? c.s.ix : c.s.iy);
            return;
        }
        if (op == 0xDD || op == 0xFD) {
            if (run == 255) {
                // Leave this prefix for the next step; the 4 T-states just added
                // belong to the previous one.
                c.s.pc = static_cast<u16>(c.s.pc - 1);
                c.s.r = static_cast<u8>((c.s.r & 0x80) | ((c.s.r - 1) & 0x7F));
                return;
            }
            x = op == 0xDD ? 1 : 2;
            continue;
        }
        if (cyc_ddfd.v[op] != 4) {
            if (x == 1)
                exec_index<1>(c, op);
            else
                exec_index<2>(c, op);
            return;
        }
        c.s.cycles += cyc_main[op];
        exec_unprefixed(c, op);
        return;
    }
}

[[gnu::noinline]] u8 page_index(Z80State& s, u8 f, int x, const Z80Ram& ram) {
    Core c = make_core(s, f, ram);
    exec_prefix_index(c, x);
    return c.f;
}

// Accepts the pending maskable interrupt.
[[gnu::noinline]] void accept_interrupt(Z80State& s, const Z80Ram& ram) {
    Core c = make_core(s, s.flags, ram);
    s.irq_state &= static_cast<u8>(~(z80_iff1 | z80_iff2 | z80_halted | z80_irq_request));
    inc_r(c);
    switch (s.im) {
    case 0: {
        s.cycles += 11;
        u8 op = s.int_data;
        inc_r(c);
        s.cycles += cyc_main[op];
        exec_unprefixed(c, op);
        break;
    }
    case 1:
        s.cycles += 13;
        z80_call(c, 0x0038);
        break;
    case 2: {
        s.cycles += 19;
        u16 vector = static_cast<u16>(s.i << 8 | s.int_data);
        z80_call(c, z80_read16(c, vector));
        break;
    }
    default: std::fprintf(stderr, "unsupported interrupt mode %d\n", s.im); break;
    }
    s.flags = c.f;
}

}   // namespace

std::uint8_t z80_flags_reverse(std::uint8_t f) {
    return tab.rev[f];
}

const char* z80_state_problem(const Z80State* z80) {
    if (z80->im > 2) return "Z80 interrupt mode above 2";
    if (z80->ei_delay > 1) return "Z80 EI delay not 0 or 1";
    // The NMI request (nothing raises it) and bits 5-7 (unused) are never set.
    if (z80->irq_state & ~(z80_iff1 | z80_iff2 | z80_halted | z80_irq_request))
        return "Z80 interrupt state has bits nothing sets";
    for (const std::uint8_t r : z80->reserved)
        if (r != 0) return "Z80 reserved byte not 0";
    return nullptr;
}

void z80_reset(Z80State* z80) {
    Z80State& s = *z80;
    s.mem_read = nullptr;
    s.mem_write = nullptr;
    s.port_in = nullptr;
    s.port_out = nullptr;
    s.ctx = nullptr;
    s.cycles = 0;
    s.pc = 0;
    s.sp = 0xFFFF;
    s.ix = 0;
    s.iy = 0;
    s.memptr = 0;
    s.a = 0xFF;
    s.b = s.c = s.d = s.e = s.h = s.l = 0;
    s.a_alt = s.b_alt = s.c_alt = s.d_alt = s.e_alt = s.h_alt = s.l_alt = 0;
    s.f_alt = 0;
    s.i = 0;
    s.r = 0;
    s.flags = 0xFF;
    s.ei_delay = 0;
    s.im = 0;
    s.int_data = 0;
    s.irq_state &= 0xE0;
}

namespace {

Z80_INLINE void step(Z80State* z80, const Z80Ram& ram) {
    Core c = make_core(*z80, z80->flags, ram);
    Z80State& s = *z80;
    if (s.irq_state & z80_halted) [[unlikely]] {
        s.cycles += 4;   // a NOP without fetching
        inc_r(c);
    } else {
        u8 op = fetch8(c);
        s.cycles += cyc_main[op];
        inc_r(c);
        exec_main<0>(c, op);
    }
    if (s.ei_delay) [[unlikely]] {
        if (--s.ei_delay == 0) s.irq_state |= z80_iff1 | z80_iff2;
    } else if ((s.irq_state & (z80_iff1 | z80_irq_request)) == (z80_iff1 | z80_irq_request))
        [[unlikely]] {
        s.flags = c.f;
        accept_interrupt(s, ram);
        return;
    }
    s.flags = c.f;
}

}   // namespace

void z80_step(Z80State* z80) {
    step(z80, no_ram);
}

void z80_step_ram(Z80State* z80, const Z80Ram& ram) {
    step(z80, ram);
}
