// m68k.h — the Motorola 68000: the register record, the ALU and the fallback interpreter.
//
// Register record: M68kState `m68k`, the one instance, shared by translated code, the
//   interpreter, interrupt service, save states, the machine-state hash and crash
//   reports. Its bytes are written raw into save states, so the layout is fixed (see
//   the static_asserts).
// ALU: alu_* compute results and condition codes on plain values and the status
//   register; the translation kit and the interpreter both use them, so both set the
//   condition codes identically.
// Interpreter: decodes and executes 68000 code that has no translated routine (see
//   "Interpreter" below), reaching memory and the machine's clock only through the
//   M68kSystem record the layer above attaches (m68k_interp_attach).
// Not modelled: exceptions (TRAP, CHK, TRAPV, address errors, privilege, division by
//   zero), the supervisor stack switch (A7 is the one stack pointer), prefetch, exact
//   bus cycles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- Register record ---------------------------------------------------------------------

struct M68kState {
    std::uint32_t d[8];   // D0-D7
    std::uint32_t a[8];   // A0-A7; A7 is the only stack pointer
    std::uint16_t sr;     // C0 V1 Z2 N3 X4, interrupt mask 8-10, S13, T15
    std::uint16_t pad;    // written and read with the record
    std::uint32_t pc;     // kept by the interpreter and by RTE only
    std::uint32_t usp;    // as MOVE USP sees it; no stack switching
};

static_assert(sizeof(M68kState) == 76);
static_assert(offsetof(M68kState, d) == 0);
static_assert(offsetof(M68kState, a) == 32);
static_assert(offsetof(M68kState, sr) == 64);
static_assert(offsetof(M68kState, pc) == 68);
static_assert(offsetof(M68kState, usp) == 72);

// Condition-code and status bits of M68kState::sr.
enum : std::uint16_t {
    sr_c = 1u << 0,
    sr_v = 1u << 1,
    sr_z = 1u << 2,
    sr_n = 1u << 3,
    sr_x = 1u << 4,
    sr_ccr_mask = 0x1F,
    sr_int_mask = 0x0700,
    sr_s = 1u << 13,
    sr_t = 1u << 15,
};

extern M68kState m68k;   // the single instance

// ---- ALU -----------------------------------------------------------------------------------
//
// The one implementation of the 68000's ALU, shared by the translation kit and the
// fallback interpreter so that both set the condition codes identically. Every
// function works on plain values and on the status register (M68kState::sr, passed
// by reference); operands may carry junk above their size and are masked here.
// Results come back masked to the operand size; the caller writes them to a
// register (keeping the upper bits of a data register) or to memory.
//
// Sizes: m68k_size_byte (0), m68k_size_word (1), m68k_size_long (2), the encoding's
// own size field. All arithmetic is unsigned (no signed overflow, no shift by the
// full width), so every function is defined for every input.
//
// Flags follow the Motorola 68000 programmer's reference; where it calls a flag
// undefined (N and V of ABCD/SBCD/NBCD, N and Z of a DIVS/DIVU overflow) the chip's
// observed behaviour is used.
//
// Not modelled here: exceptions (division by zero, CHK, TRAPV): the functions only
// report the condition and leave the trap to the caller.

enum : int {
    m68k_size_byte = 0,
    m68k_size_word = 1,
    m68k_size_long = 2,
};

// Mask of the bits that SR can hold on the 68000 (T, S, interrupt mask, XNZVC).
inline constexpr std::uint16_t m68k_sr_valid = 0xA71F;

inline constexpr std::uint32_t m68k_size_bits(int sz) {
    return 8u << sz;
}
inline constexpr std::uint32_t m68k_size_mask(int sz) {
    return 0xFFFFFFFFu >> (32u - (8u << sz));
}
inline constexpr std::uint32_t m68k_size_msb(int sz) {
    return 0x80u << ((8u << sz) - 8u);
}

// Sign-extends the low byte, word or long of v to 32 bits.
inline constexpr std::uint32_t m68k_sign_extend(std::uint32_t v, int sz) {
    const std::uint32_t msb = m68k_size_msb(sz);
    const std::uint32_t m = m68k_size_mask(sz);
    return ((v & m) ^ msb) - msb;
}

// Replaces data register bits of the operand size with the low bits of value.
inline constexpr std::uint32_t m68k_merge(std::uint32_t reg, std::uint32_t value, int sz) {
    const std::uint32_t m = m68k_size_mask(sz);
    return (reg & ~m) | (value & m);
}

// ---- Flag helpers -------------------------------------------------------------

// N and Z of a result at size sz as SR bits.
inline constexpr std::uint16_t alu_nz_bits(std::uint32_t r, int sz) {
    const std::uint32_t m = m68k_size_mask(sz);
    std::uint16_t f = (r & m) == 0 ? sr_z : 0;
    if (r & m68k_size_msb(sz)) f |= sr_n;
    return f;
}

// The top bit (bit width-1) of w as 0 or 1.
inline constexpr std::uint16_t alu_top(std::uint32_t w, int sz) {
    return static_cast<std::uint16_t>((w >> (m68k_size_bits(sz) - 1u)) & 1u);
}

// MOVE, TST, AND, OR, EOR, NOT, MOVEQ, SWAP, EXT, MULx: N and Z from the result, V = C = 0,
// X unchanged.
inline void alu_logic_flags(std::uint16_t& sr, std::uint32_t r, int sz) {
    sr = static_cast<std::uint16_t>((sr & ~(sr_n | sr_z | sr_v | sr_c)) | alu_nz_bits(r, sz));
}

// ---- Add, subtract, compare, negate ---------------------------------------------

// d + s: X = C = carry out, V = signed overflow, N, Z.
inline std::uint32_t alu_add(std::uint16_t& sr, std::uint32_t d, std::uint32_t s, int sz) {
    const std::uint32_t m = m68k_size_mask(sz);
    d &= m;
    s &= m;
    const std::uint32_t r = (d + s) & m;
    const std::uint16_t c = alu_top((s & d) | (~r & (s | d)), sz);
    const std::uint16_t v = alu_top((s ^ r) & (d ^ r), sz);
    sr = static_cast<std::uint16_t>((sr & ~sr_ccr_mask) | alu_nz_bits(r, sz) | (v << 1) | c |
                                    (c << 4));
    return r;
}

// d - s: X = C = borrow, V = signed overflow, N, Z.
inline std::uint32_t alu_sub(std::uint16_t& sr, std::uint32_t d, std::uint32_t s, int sz) {
    const std::uint32_t m = m68k_size_mask(sz);
    d &= m;
    s &= m;
    const std::uint32_t r = (d - s) & m;
    const std::uint16_t c = alu_top((s & ~d) | (r & (s | ~d)), sz);
    const std::uint16_t v = alu_top((s ^ d) & (r ^ d), sz);
    sr = static_cast<std::uint16_t>((sr & ~sr_ccr_mask) | alu_nz_bits(r, sz) | (v << 1) | c |
                                    (c << 4));
    return r;
}

// CMP, CMPA, CMPI, CMPM: the flags of d - s without X.
inline void alu_cmp(std::uint16_t& sr, std::uint32_t d, std::uint32_t s, int sz) {
    const std::uint16_t x = sr & sr_x;
    alu_sub(sr, d, s, sz);
    sr = static_cast<std::uint16_t>((sr & ~sr_x) | x);
}

// NEG: 0 - v with the subtract flags.
inline std::uint32_t alu_neg(std::uint16_t& sr, std::uint32_t v, int sz) {
    return alu_sub(sr, 0, v, sz);
}

// ADDX: d + s + X; Z is cleared by a non-zero result and otherwise left alone.
inline std::uint32_t alu_addx(std::uint16_t& sr, std::uint32_t d, std::uint32_t s, int sz) {
    const std::uint32_t m = m68k_size_mask(sz);
    d &= m;
    s &= m;
    const std::uint32_t r = (d + s + ((sr >> 4) & 1u)) & m;
    const std::uint16_t c = alu_top((s & d) | (~r & (s | d)), sz);
    const std::uint16_t v = alu_top((s ^ r) & (d ^ r), sz);
    const std::uint16_t z = (r == 0) ? (sr & sr_z) : 0;
    const std::uint16_t n = (r & m68k_size_msb(sz)) ? sr_n : 0;
    sr = static_cast<std::uint16_t>((sr & ~sr_ccr_mask) | n | z | (v << 1) | c | (c << 4));
    return r;
}

// SUBX: d - s - X; Z as ADDX.
inline std::uint32_t alu_subx(std::uint16_t& sr, std::uint32_t d, std::uint32_t s, int sz) {
    const std::uint32_t m = m68k_size_mask(sz);
    d &= m;
    s &= m;
    const std::uint32_t r = (d - s - ((sr >> 4) & 1u)) & m;
    const std::uint16_t c = alu_top((s & ~d) | (r & (s | ~d)), sz);
    const std::uint16_t v = alu_top((s ^ d) & (r ^ d), sz);
    const std::uint16_t z = (r == 0) ? (sr & sr_z) : 0;
    const std::uint16_t n = (r & m68k_size_msb(sz)) ? sr_n : 0;
    sr = static_cast<std::uint16_t>((sr & ~sr_ccr_mask) | n | z | (v << 1) | c | (c << 4));
    return r;
}

// NEGX: 0 - v - X; Z as ADDX.
inline std::uint32_t alu_negx(std::uint16_t& sr, std::uint32_t v, int sz) {
    return alu_subx(sr, 0, v, sz);
}

// ---- Logic ------------------------------------------------------------------------

inline std::uint32_t alu_and(std::uint16_t& sr, std::uint32_t d, std::uint32_t s, int sz) {
    const std::uint32_t r = d & s & m68k_size_mask(sz);
    alu_logic_flags(sr, r, sz);
    return r;
}

inline std::uint32_t alu_or(std::uint16_t& sr, std::uint32_t d, std::uint32_t s, int sz) {
    const std::uint32_t r = (d | s) & m68k_size_mask(sz);
    alu_logic_flags(sr, r, sz);
    return r;
}

inline std::uint32_t alu_eor(std::uint16_t& sr, std::uint32_t d, std::uint32_t s, int sz) {
    const std::uint32_t r = (d ^ s) & m68k_size_mask(sz);
    alu_logic_flags(sr, r, sz);
    return r;
}

inline std::uint32_t alu_not(std::uint16_t& sr, std::uint32_t v, int sz) {
    const std::uint32_t r = ~v & m68k_size_mask(sz);
    alu_logic_flags(sr, r, sz);
    return r;
}

// MOVE and TST: flags of the moved or tested value; returns it masked.
inline std::uint32_t alu_move(std::uint16_t& sr, std::uint32_t v, int sz) {
    const std::uint32_t r = v & m68k_size_mask(sz);
    alu_logic_flags(sr, r, sz);
    return r;
}

inline void alu_tst(std::uint16_t& sr, std::uint32_t v, int sz) {
    alu_logic_flags(sr, v, sz);
}

// CLR: Z set, N, V, C cleared, X unchanged; the result is 0.
inline std::uint32_t alu_clr(std::uint16_t& sr) {
    sr = static_cast<std::uint16_t>((sr & ~(sr_n | sr_v | sr_c)) | sr_z);
    return 0;
}

// MOVEQ: the sign-extended byte with long logic flags.
inline std::uint32_t alu_moveq(std::uint16_t& sr, std::uint32_t byte) {
    const std::uint32_t r = m68k_sign_extend(byte, m68k_size_byte);
    alu_logic_flags(sr, r, m68k_size_long);
    return r;
}

// EXT.W: byte sign-extended into the low word (the word result; upper bits are the
// caller's). EXT.L: word sign-extended to the long.
inline std::uint32_t alu_ext_w(std::uint16_t& sr, std::uint32_t v) {
    const std::uint32_t r = m68k_sign_extend(v, m68k_size_byte) & 0xFFFFu;
    alu_logic_flags(sr, r, m68k_size_word);
    return r;
}

inline std::uint32_t alu_ext_l(std::uint16_t& sr, std::uint32_t v) {
    const std::uint32_t r = m68k_sign_extend(v, m68k_size_word);
    alu_logic_flags(sr, r, m68k_size_long);
    return r;
}

// SWAP: exchange the register halves; flags of the 32-bit result.
inline std::uint32_t alu_swap(std::uint16_t& sr, std::uint32_t v) {
    const std::uint32_t r = (v >> 16) | (v << 16);
    alu_logic_flags(sr, r, m68k_size_long);
    return r;
}

// TAS: flags of the byte as read, result with bit 7 set.
inline std::uint32_t alu_tas(std::uint16_t& sr, std::uint32_t v) {
    alu_logic_flags(sr, v, m68k_size_byte);
    return (v | 0x80u) & 0xFFu;
}

// ---- Shifts and rotates -------------------------------------------------------------
// count is the full shift count: 1-8 for an immediate, the count register modulo 64,
// 1 for a memory shift. A zero count sets N and Z from the operand, clears V and C
// (ROXL/ROXR: C = X) and leaves X alone.

inline std::uint32_t alu_shift_none(std::uint16_t& sr, std::uint32_t v, int sz, bool c_from_x) {
    const std::uint32_t r = v & m68k_size_mask(sz);
    const std::uint16_t c = c_from_x ? static_cast<std::uint16_t>((sr >> 4) & 1u) : 0;
    sr = static_cast<std::uint16_t>((sr & ~(sr_n | sr_z | sr_v | sr_c)) | alu_nz_bits(r, sz) | c);
    return r;
}

// Sets N, Z, V, C and X = C for a shift with a non-zero count.
inline void alu_shift_flags(std::uint16_t& sr, std::uint32_t r, int sz, std::uint32_t c,
                            std::uint32_t v) {
    sr = static_cast<std::uint16_t>((sr & ~sr_ccr_mask) | alu_nz_bits(r, sz) | (v << 1) | c |
                                    (c << 4));
}

inline std::uint32_t alu_lsl(std::uint16_t& sr, std::uint32_t v, std::uint32_t count, int sz) {
    if (count == 0) return alu_shift_none(sr, v, sz, false);
    const std::uint32_t m = m68k_size_mask(sz);
    const std::uint32_t bits = m68k_size_bits(sz);
    v &= m;
    std::uint32_t r = 0, c = 0;
    if (count < bits) {
        r = (v << count) & m;
        c = (v >> (bits - count)) & 1u;
    } else if (count == bits) {
        c = v & 1u;
    }
    alu_shift_flags(sr, r, sz, c, 0);
    return r;
}

// ASL: as LSL, and V = 1 when the sign bit changes at any point of the shift.
inline std::uint32_t alu_asl(std::uint16_t& sr, std::uint32_t v, std::uint32_t count, int sz) {
    if (count == 0) return alu_shift_none(sr, v, sz, false);
    const std::uint32_t m = m68k_size_mask(sz);
    const std::uint32_t bits = m68k_size_bits(sz);
    v &= m;
    std::uint32_t r = 0, c = 0, ov = 0;
    if (count < bits) {
        r = (v << count) & m;
        c = (v >> (bits - count)) & 1u;
        const std::uint32_t top = (m << (bits - count - 1u)) & m;   // the top count + 1 bits
        const std::uint32_t t = v & top;
        ov = (t != 0 && t != top) ? 1u : 0u;
    } else {
        c = (count == bits) ? (v & 1u) : 0u;
        ov = v != 0 ? 1u : 0u;
    }
    alu_shift_flags(sr, r, sz, c, ov);
    return r;
}

inline std::uint32_t alu_lsr(std::uint16_t& sr, std::uint32_t v, std::uint32_t count, int sz) {
    if (count == 0) return alu_shift_none(sr, v, sz, false);
    const std::uint32_t m = m68k_size_mask(sz);
    const std::uint32_t bits = m68k_size_bits(sz);
    v &= m;
    std::uint32_t r = 0, c = 0;
    if (count < bits) {
        r = v >> count;
        c = (v >> (count - 1u)) & 1u;
    } else if (count == bits) {
        c = (v >> (bits - 1u)) & 1u;
    }
    alu_shift_flags(sr, r, sz, c, 0);
    return r;
}

// ASR: copies of the sign bit shift in; V = 0.
inline std::uint32_t alu_asr(std::uint16_t& sr, std::uint32_t v, std::uint32_t count, int sz) {
    if (count == 0) return alu_shift_none(sr, v, sz, false);
    const std::uint32_t m = m68k_size_mask(sz);
    const std::uint32_t bits = m68k_size_bits(sz);
    v &= m;
    const std::uint32_t sign = (v >> (bits - 1u)) & 1u;
    std::uint32_t r, c;
    if (count < bits) {
        const std::uint32_t fill = sign ? (m & ~(m >> count)) : 0u;
        r = (v >> count) | fill;
        c = (v >> (count - 1u)) & 1u;
    } else {
        r = sign ? m : 0u;
        c = sign;
    }
    alu_shift_flags(sr, r, sz, c, 0);
    return r;
}

// ROL/ROR: rotate by count modulo the width; C = the last bit rotated, X unchanged.
inline std::uint32_t alu_rol(std::uint16_t& sr, std::uint32_t v, std::uint32_t count, int sz) {
    if (count == 0) return alu_shift_none(sr, v, sz, false);
    const std::uint32_t m = m68k_size_mask(sz);
    const std::uint32_t bits = m68k_size_bits(sz);
    v &= m;
    const std::uint32_t n = count & (bits - 1u);
    const std::uint32_t r = n == 0 ? v : (((v << n) | (v >> (bits - n))) & m);
    const std::uint16_t x = sr & sr_x;
    sr = static_cast<std::uint16_t>((sr & ~sr_ccr_mask) | x | alu_nz_bits(r, sz) | (r & 1u));
    return r;
}

inline std::uint32_t alu_ror(std::uint16_t& sr, std::uint32_t v, std::uint32_t count, int sz) {
    if (count == 0) return alu_shift_none(sr, v, sz, false);
    const std::uint32_t m = m68k_size_mask(sz);
    const std::uint32_t bits = m68k_size_bits(sz);
    v &= m;
    const std::uint32_t n = count & (bits - 1u);
    const std::uint32_t r = n == 0 ? v : (((v >> n) | (v << (bits - n))) & m);
    const std::uint16_t x = sr & sr_x;
    sr = static_cast<std::uint16_t>((sr & ~sr_ccr_mask) | x | alu_nz_bits(r, sz) | alu_top(r, sz));
    return r;
}

// ROXL/ROXR: rotate through X over width + 1 bits by count modulo (width + 1);
// C = X = the bit that ends up in X. A right rotation by n is a left one by
// width + 1 - n.
inline std::uint32_t alu_rotate_through_x(std::uint16_t& sr, std::uint32_t v, std::uint32_t n,
                                          int sz) {
    const std::uint32_t m = m68k_size_mask(sz);
    const std::uint32_t bits = m68k_size_bits(sz);
    std::uint32_t r = v & m;
    std::uint32_t x = (sr >> 4) & 1u;
    if (n != 0) {
        const std::uint64_t wide = (static_cast<std::uint64_t>(x) << bits) | r;
        const std::uint64_t wmask = (static_cast<std::uint64_t>(1) << (bits + 1u)) - 1u;
        const std::uint64_t rot = ((wide << n) | (wide >> (bits + 1u - n))) & wmask;
        r = static_cast<std::uint32_t>(rot) & m;
        x = static_cast<std::uint32_t>(rot >> bits) & 1u;
    }
    alu_shift_flags(sr, r, sz, x, 0);
    return r;
}

inline std::uint32_t alu_roxl(std::uint16_t& sr, std::uint32_t v, std::uint32_t count, int sz) {
    if (count == 0) return alu_shift_none(sr, v, sz, true);
    return alu_rotate_through_x(sr, v, count % (m68k_size_bits(sz) + 1u), sz);
}

inline std::uint32_t alu_roxr(std::uint16_t& sr, std::uint32_t v, std::uint32_t count, int sz) {
    if (count == 0) return alu_shift_none(sr, v, sz, true);
    const std::uint32_t width = m68k_size_bits(sz) + 1u;
    const std::uint32_t n = count % width;
    return alu_rotate_through_x(sr, v, n == 0 ? 0 : width - n, sz);
}

// ---- Multiply and divide --------------------------------------------------------------

// MULU: low word x low word, unsigned, 32-bit result; N, Z, V = C = 0.
inline std::uint32_t alu_mulu(std::uint16_t& sr, std::uint32_t d, std::uint32_t s) {
    const std::uint32_t r = (d & 0xFFFFu) * (s & 0xFFFFu);
    alu_logic_flags(sr, r, m68k_size_long);
    return r;
}

// MULS: signed low words; the product always fits in 32 bits.
inline std::uint32_t alu_muls(std::uint16_t& sr, std::uint32_t d, std::uint32_t s) {
    const std::int32_t a = static_cast<std::int16_t>(static_cast<std::uint16_t>(d));
    const std::int32_t b = static_cast<std::int16_t>(static_cast<std::uint16_t>(s));
    const std::uint32_t r = static_cast<std::uint32_t>(a * b);
    alu_logic_flags(sr, r, m68k_size_long);
    return r;
}

// The data-dependent part of a multiply's time: 38 + 2n cycles (plus the operand's), n the
// 1 bits of MULU's source word, or for MULS the places where a bit of the source word
// differs from the one below it (a 0 taken below bit 0).
inline std::uint32_t m68k_mul_extra(bool is_signed, std::uint32_t s) {
    const std::uint32_t w = s & 0xFFFFu;
    const std::uint32_t bits = is_signed ? (w ^ (w << 1)) & 0xFFFFu : w;
    return 2u * static_cast<std::uint32_t>(__builtin_popcount(bits));
}

// Results of alu_divu / alu_divs.
enum : int {
    alu_div_ok = 0,         // dn holds remainder << 16 | quotient
    alu_div_overflow = 1,   // quotient does not fit: V set, dn unchanged
    alu_div_by_zero = 2,    // divisor 0: N, Z, V, C cleared, dn unchanged (the 68000 traps here)
};

// DIVU: the 32-bit dn divided by the low word of s. X is never changed; C is always cleared.
inline int alu_divu(std::uint16_t& sr, std::uint32_t& dn, std::uint32_t s) {
    const std::uint32_t divisor = s & 0xFFFFu;
    const std::uint16_t keep = sr & ~(sr_n | sr_z | sr_v | sr_c);
    if (divisor == 0) {
        sr = keep;
        return alu_div_by_zero;
    }
    const std::uint32_t q = dn / divisor;
    if (q > 0xFFFFu) {
        sr = static_cast<std::uint16_t>(keep | sr_n | sr_v);
        return alu_div_overflow;
    }
    const std::uint32_t rem = dn % divisor;
    dn = (rem << 16) | q;
    sr = static_cast<std::uint16_t>(keep | alu_nz_bits(q, m68k_size_word));
    return alu_div_ok;
}

// DIVS: the signed 32-bit dn divided by the signed low word of s; the quotient rounds
// towards zero and the remainder takes the dividend's sign. $80000000 / -1 overflows
// like every other quotient outside -$8000..$7FFF.
inline int alu_divs(std::uint16_t& sr, std::uint32_t& dn, std::uint32_t s) {
    const std::int64_t divisor = static_cast<std::int16_t>(static_cast<std::uint16_t>(s));
    const std::uint16_t keep = sr & ~(sr_n | sr_z | sr_v | sr_c);
    if (divisor == 0) {
        sr = keep;
        return alu_div_by_zero;
    }
    const std::int64_t dividend = static_cast<std::int32_t>(dn);
    const std::int64_t q = dividend / divisor;
    if (q > 0x7FFF || q < -0x8000) {
        sr = static_cast<std::uint16_t>(keep | sr_n | sr_v);
        return alu_div_overflow;
    }
    const std::int64_t rem = dividend % divisor;
    const std::uint32_t uq = static_cast<std::uint32_t>(q) & 0xFFFFu;
    dn = ((static_cast<std::uint32_t>(rem) & 0xFFFFu) << 16) | uq;
    sr = static_cast<std::uint16_t>(keep | alu_nz_bits(uq, m68k_size_word));
    return alu_div_ok;
}

// ---- Binary-coded decimal ---------------------------------------------------------------
// Byte operands; X is the carry/borrow in. X = C = decimal carry or borrow out; Z is
// cleared by a non-zero result and otherwise unchanged; N = bit 7 of the result; V is set
// when the decimal correction turned bit 7 from 0 to 1 (ABCD) or from 1 to 0 (SBCD, NBCD).

inline std::uint32_t alu_bcd_flags(std::uint16_t& sr, std::uint32_t r, std::uint32_t c,
                                   std::uint32_t v) {
    r &= 0xFFu;
    const std::uint16_t z = r == 0 ? (sr & sr_z) : 0;
    const std::uint16_t n = (r & 0x80u) ? sr_n : 0;
    sr = static_cast<std::uint16_t>((sr & ~sr_ccr_mask) | n | z | (v << 1) | c | (c << 4));
    return r;
}

// ABCD: d + s + X in decimal. The digit corrections are decided on the uncorrected sum:
// +6 when the low digits carry past 9, +$60 (and the carry) when the sum exceeds $99.
inline std::uint32_t alu_abcd(std::uint16_t& sr, std::uint32_t d, std::uint32_t s) {
    d &= 0xFFu;
    s &= 0xFFu;
    const std::uint32_t x = (sr >> 4) & 1u;
    const std::uint32_t binary = d + s + x;
    std::uint32_t r = binary;
    if ((d & 0xFu) + (s & 0xFu) + x > 9u) r += 0x06u;
    const std::uint32_t c = binary > 0x99u ? 1u : 0u;
    if (c) r += 0x60u;
    const std::uint32_t v = ((~binary & r) >> 7) & 1u;
    return alu_bcd_flags(sr, r, c, v);
}

// SBCD: d - s - X in decimal: -6 when the low digits borrow, -$60 when the whole
// difference borrows; the borrow out is the sign of the corrected difference.
inline std::uint32_t alu_sbcd(std::uint16_t& sr, std::uint32_t d, std::uint32_t s) {
    const std::int32_t di = static_cast<std::int32_t>(d & 0xFFu);
    const std::int32_t si = static_cast<std::int32_t>(s & 0xFFu);
    const std::int32_t x = (sr >> 4) & 1;
    const std::int32_t binary = di - si - x;
    std::int32_t r = binary;
    if ((di & 0xF) - (si & 0xF) - x < 0) r -= 0x06;
    if (binary < 0) r -= 0x60;
    const std::uint32_t c = r < 0 ? 1u : 0u;
    const std::uint32_t ub = static_cast<std::uint32_t>(binary), ur = static_cast<std::uint32_t>(r);
    const std::uint32_t v = ((ub & ~ur) >> 7) & 1u;
    return alu_bcd_flags(sr, ur, c, v);
}

// NBCD: 0 - v - X in decimal.
inline std::uint32_t alu_nbcd(std::uint16_t& sr, std::uint32_t v) {
    return alu_sbcd(sr, 0, v);
}

// ---- Bit operations --------------------------------------------------------------------
// bit is the bit number already taken modulo the operand width (32 for a data register,
// 8 for a memory byte). Z = NOT the tested bit; N, V, C and X are unchanged. BCHG, BCLR
// and BSET return the value with the bit changed.

inline void alu_btst(std::uint16_t& sr, std::uint32_t v, std::uint32_t bit) {
    const std::uint16_t z = ((v >> (bit & 31u)) & 1u) ? 0 : sr_z;
    sr = static_cast<std::uint16_t>((sr & ~sr_z) | z);
}

inline std::uint32_t alu_bchg(std::uint16_t& sr, std::uint32_t v, std::uint32_t bit) {
    alu_btst(sr, v, bit);
    return v ^ (1u << (bit & 31u));
}

inline std::uint32_t alu_bclr(std::uint16_t& sr, std::uint32_t v, std::uint32_t bit) {
    alu_btst(sr, v, bit);
    return v & ~(1u << (bit & 31u));
}

inline std::uint32_t alu_bset(std::uint16_t& sr, std::uint32_t v, std::uint32_t bit) {
    alu_btst(sr, v, bit);
    return v | (1u << (bit & 31u));
}

// ---- Condition tests ---------------------------------------------------------------------
// cc 0 T, 1 F, 2 HI, 3 LS, 4 CC, 5 CS, 6 NE, 7 EQ, 8 VC, 9 VS, 10 PL, 11 MI, 12 GE, 13 LT,
// 14 GT, 15 LE. The table holds, per condition, one bit for each value of NZVC.

inline constexpr bool alu_cond_eval(int cc, unsigned nzvc) {
    const bool c = nzvc & 1u, v = nzvc & 2u, z = nzvc & 4u, n = nzvc & 8u;
    switch (cc & 15) {
    case 0: return true;
    case 1: return false;
    case 2: return !c && !z;
    case 3: return c || z;
    case 4: return !c;
    case 5: return c;
    case 6: return !z;
    case 7: return z;
    case 8: return !v;
    case 9: return v;
    case 10: return !n;
    case 11: return n;
    case 12: return n == v;
    case 13: return n != v;
    case 14: return !z && n == v;
    default: return z || n != v;
    }
}

struct AluCondTable {
    std::uint16_t bits[16];
};

inline constexpr AluCondTable alu_make_cond_table() {
    AluCondTable t{};
    for (int cc = 0; cc < 16; ++cc)
        for (unsigned f = 0; f < 16; ++f)
            if (alu_cond_eval(cc, f))
                t.bits[cc] = static_cast<std::uint16_t>(t.bits[cc] | (1u << f));
    return t;
}

inline constexpr AluCondTable alu_cond_table = alu_make_cond_table();

inline bool alu_cond(std::uint16_t sr, int cc) {
    return (alu_cond_table.bits[cc & 15] >> (sr & 15u)) & 1u;
}

// ---- Status register writes --------------------------------------------------------------

// MOVE to SR, ANDI/ORI/EORI to SR: only the bits the 68000 has.
inline void alu_sr_write(std::uint16_t& sr, std::uint32_t v) {
    sr = static_cast<std::uint16_t>(v & m68k_sr_valid);
}

// MOVE to CCR: the five condition bits; the system byte stays.
inline void alu_ccr_write(std::uint16_t& sr, std::uint32_t v) {
    sr = static_cast<std::uint16_t>((sr & 0xFF00u) | (v & sr_ccr_mask));
}

// ---- Interpreter ---------------------------------------------------------------------------
//
// Runs 68000 code off the translation (code the game keeps in RAM, misses with the floor on,
// the whole game in the forced-interpreter mode, the lockstep's other side) on the shared
// M68kState and through the memory of the attached M68kSystem; the runtime attaches the
// bus entry points, so interpreted and translated code see one machine.
// Every instruction is decoded (m68k_decode; the run modes keep each decode in a cache
// checked against the code bytes at every use), executed (m68k_interp_execute,
// flags through the ALU above) and charged to the system's clock with the
// interpreter's own cycle table (m68k_interp_cycles); the runtime hands over the
// counters translated code charges, so both are accounted alike.
//
// Decoder: M68kDecoder reads code through a byte reader (by default
//          m68k_interp_read_byte: the system's code areas only, never I/O) or from a
//          flat buffer; M68kDecoded is one decoded instruction.
// Runs:    m68k_interp_run_subroutine / _run_until_rte / _run_ram_code run until their
//          stop point; m68k_interp_step runs one instruction. Status: 0 stopped
//          normally, 1 refused instruction or operand, 2 more than 50,000,000
//          instructions, 3 PC outside the allowed area (interp_fault_pc / _opcode say
//          where).
// Memory:  the attached system; m68k_interp_use_flat_memory points both the executor
//          and the decoder at one flat 16 MiB buffer (tests, benchmarks).
// Coverage: one bit per interpreted ROM word, written by m68k_interp_coverage_dump.
// Refused: TRAP, CHK, TRAPV, STOP, RESET, MOVEP, MOVEC, line A/F and undecodable words
//          (the interpreter raises no exceptions).

struct M68kDecoder {
    const std::uint8_t* code_base = nullptr;   // flat code buffer, used when no reader is installed
    std::uint32_t code_size = 0;
    std::uint8_t (*read_byte)(std::uint32_t addr, void* ctx) = nullptr;
    void* read_ctx = nullptr;
};

// Instruction kinds (M68kDecoded.kind).
enum M68kKind : std::int32_t {
    m68k_kind_invalid = 0,
    m68k_kind_move = 1,
    m68k_kind_moveq = 2,
    m68k_kind_jsr = 3,
    m68k_kind_bsr = 4,
    m68k_kind_jmp = 5,
    m68k_kind_bra = 6,
    m68k_kind_bcc = 7,
    m68k_kind_dbcc = 8,
    m68k_kind_rts = 9,
    m68k_kind_rte = 10,
    m68k_kind_nop = 11,
    m68k_kind_stop = 12,
    m68k_kind_trap = 13,
    m68k_kind_movea = 14,
    m68k_kind_movem = 15,
    m68k_kind_lea = 16,
    m68k_kind_pea = 17,
    m68k_kind_tst = 18,
    m68k_kind_clr = 19,
    m68k_kind_neg = 20,
    m68k_kind_negx = 21,
    m68k_kind_not = 22,
    m68k_kind_ext = 23,
    m68k_kind_swap = 24,
    m68k_kind_ori = 25,
    m68k_kind_andi = 26,
    m68k_kind_subi = 27,
    m68k_kind_addi = 28,
    m68k_kind_eori = 29,
    m68k_kind_cmpi = 30,
    m68k_kind_add = 31,
    m68k_kind_adda = 32,
    m68k_kind_addq = 33,
    m68k_kind_sub = 34,
    m68k_kind_suba = 35,
    m68k_kind_subq = 36,
    m68k_kind_and = 37,
    m68k_kind_or = 38,
    m68k_kind_eor = 39,
    m68k_kind_cmp = 40,
    m68k_kind_cmpa = 41,
    m68k_kind_lsl = 42,
    m68k_kind_lsr = 43,
    m68k_kind_asl = 44,
    m68k_kind_asr = 45,
    m68k_kind_rol = 46,
    m68k_kind_ror = 47,
    m68k_kind_roxl = 48,
    m68k_kind_roxr = 49,
    m68k_kind_scc = 50,
    m68k_kind_link = 51,
    m68k_kind_unlk = 52,
    m68k_kind_muls = 53,
    m68k_kind_mulu = 54,
    m68k_kind_divs = 55,
    m68k_kind_divu = 56,
    m68k_kind_abcd = 57,
    m68k_kind_sbcd = 58,
    m68k_kind_btst = 59,
    m68k_kind_bchg = 60,
    m68k_kind_bclr = 61,
    m68k_kind_bset = 62,
    m68k_kind_movep = 63,
    m68k_kind_chk = 64,
    m68k_kind_nbcd = 65,
    m68k_kind_tas = 66,
    m68k_kind_move_usp = 67,
    m68k_kind_move_sr = 68,
    m68k_kind_move_ccr = 69,
    m68k_kind_movec = 70,
    m68k_kind_exg = 71,
    m68k_kind_addx = 72,
    m68k_kind_subx = 73,
    m68k_kind_ori_ccr = 74,
    m68k_kind_ori_sr = 75,
    m68k_kind_andi_ccr = 76,
    m68k_kind_andi_sr = 77,
    m68k_kind_eori_ccr = 78,
    m68k_kind_eori_sr = 79,
    m68k_kind_cmpm = 80,
    m68k_kind_rtr = 81,
    m68k_kind_reset = 82,
    m68k_kind_trapv = 83,
    m68k_kind_illegal = 84,
    m68k_kind_count = 85,
};

struct M68kDecoded {
    std::uint32_t address = 0;   // the instruction's address
    M68kKind kind = m68k_kind_invalid;
    std::int32_t size = 0;         // -1 unsized, 0 byte, 1 word, 2 long
    std::uint16_t words[8] = {};   // opcode word, then the extension words in stream order
    std::int32_t word_count = 0;
    std::int32_t length = 0;         // bytes
    std::int32_t ea = 0;             // mode * 8 + register (or a register number, see the kinds)
    std::int32_t ea_dest = 0;        // MOVE/MOVEA destination field; 0 otherwise
    std::int32_t reg = -1;           // register number from the encoding, -1 when none
    std::int32_t imm = 0;            // immediate data the executor uses directly
    std::uint32_t target = 0;        // branch or DBcc target
    std::uint8_t from_sr = 0;        // MOVE SR/CCR: 1 = from SR/CCR to the operand
    std::uint8_t memory_form = 0;    // ABCD, SBCD, ADDX, SUBX: 1 for -(Ay),-(Ax)
    std::uint8_t memory_shift = 0;   // shift/rotate of a memory word by one bit
};

// ---- Decoder ------------------------------------------------------------------------

// Fills *out from the code at addr; false only when out is null. Unrecognised words
// decode as m68k_kind_invalid.
bool m68k_decode(const M68kDecoder* dec, std::uint32_t addr, M68kDecoded* out);
// The same decode worked out field by field from the encoding, without the opcode table
// (m68k_decode copies from a table built with it; tests compare the two).
bool m68k_decode_by_fields(const M68kDecoder* dec, std::uint32_t addr, M68kDecoded* out);
// m68k_decode that also returns the instruction's cycle cost (the run modes' decode).
std::uint32_t m68k_interp_decode_fast(const M68kDecoder* dec, std::uint32_t addr, M68kDecoded* out);
std::uint16_t m68k_fetch16(const M68kDecoder* dec, std::uint32_t addr);
std::uint32_t m68k_fetch32(const M68kDecoder* dec, std::uint32_t addr);

// The interpreter's code reader: the bytes of the attached system's code areas, 0xFF
// elsewhere (decoding never touches I/O).
std::uint8_t m68k_interp_read_byte(std::uint32_t addr, void* ctx);

// The decoder the run modes use (set up on first use).
const M68kDecoder* m68k_interp_decoder();

// ---- The machine around the interpreter ----------------------------------------------------
//
// The interpreter reaches memory and the machine's clock only through one M68kSystem
// record: callbacks with a context pointer, as the Z80 core has them, and the counters
// of its clock. The layer above attaches its own with m68k_interp_attach (the runtime
// attaches the bus entry points and its instruction accounting when the program
// starts). Until one is attached, reads give all ones, writes are dropped, instructions
// are counted in counters of the interpreter's own and there is no code area.

// The instruction accounting, kept inline: after every executed instruction, after its
// effect, the interpreter adds 1 to *insn_count and the instruction's cycles to
// *cycle_acc and *frame_cycles, then calls budget_reached(ctx) when *cycle_acc has
// reached *budget. budget_reached may give control to another fiber and come back.
struct M68kClock {
    std::uint64_t* insn_count;
    std::uint32_t* cycle_acc;
    std::uint32_t* frame_cycles;
    const std::uint32_t* budget;
    void (*budget_reached)(void* ctx);
};

// Where 68000 code lives on this console: the cartridge ROM from $000000 and the work
// RAM at $FF0000-$FFFFFF. The decoder reads their bytes directly (instruction fetches
// have no side effects, so they need not go through the read callbacks); the system
// supplies the bytes, the interpreter fixes where they lie, so that the tests of every
// fetch are compares with constants.
inline constexpr std::uint32_t m68k_code_rom_size = 0x400000;
inline constexpr std::uint32_t m68k_code_ram_start = 0xFF0000;
inline constexpr std::uint32_t m68k_code_ram_size = 0x10000;

struct M68kSystem {
    // The executor's loads and stores (24-bit addresses; a long access is one call).
    std::uint8_t (*read8)(void* ctx, std::uint32_t addr);
    std::uint16_t (*read16)(void* ctx, std::uint32_t addr);
    std::uint32_t (*read32)(void* ctx, std::uint32_t addr);
    void (*write8)(void* ctx, std::uint32_t addr, std::uint8_t value);
    void (*write16)(void* ctx, std::uint32_t addr, std::uint16_t value);
    void (*write32)(void* ctx, std::uint32_t addr, std::uint32_t value);
    // m68k_interp_run_ram_code stopped at an RTE, which ends the code that called the
    // RAM code as well; called before the RTE is charged.
    void (*ram_code_rte)(void* ctx);
    void* ctx;
    M68kClock clock;
    // The bytes of the two code areas in 68000 order (m68k_code_rom_size and
    // m68k_code_ram_size of them), or null where the machine has none. The run modes
    // stop with status 3 when the PC leaves the areas there are (or leaves the ROM, for
    // m68k_interp_run_until_rte).
    const std::uint8_t* rom;
    const std::uint8_t* ram;
};

// Copies *system as the interpreter's machine; null detaches (the all-ones default).
void m68k_interp_attach(const M68kSystem* system);

// Points the executor's loads and stores and the decoder at one flat big-endian buffer of
// 16 MiB (addresses taken to 24 bits); null returns both to the attached system. The
// system still charges the cycles and bounds the PC.
void m68k_interp_use_flat_memory(std::uint8_t* memory);

// ---- Module state -----------------------------------------------------------------------

inline constexpr std::uint64_t interp_run_limit = 50000000;
inline constexpr int interp_taken_target_capacity = 512;

extern std::uint64_t interp_run_count;   // instructions of the current run
extern std::uint32_t interp_fault_pc;    // where the last run stopped on a fault
extern std::uint16_t interp_fault_opcode;
extern bool interp_invalid_ea;   // set by a refused operand access
extern std::uint32_t interp_taken_targets[interp_taken_target_capacity];
extern int interp_taken_target_count;
extern std::uint8_t* interp_coverage;   // 262,144 bytes, one bit per ROM word; null until used

// ---- Execution -----------------------------------------------------------------------------

// Executes one decoded instruction; 0, or 1 for a refused kind (fault PC and opcode set).
int m68k_interp_execute(const M68kDecoded* d, std::uint32_t* next_pc);
void m68k_interp_note_target(std::uint32_t addr);

// ---- Cycle costs, run modes, coverage --------------------------------------------------------

std::uint32_t m68k_interp_cycles(const M68kDecoded* d);
std::uint32_t m68k_interp_ea_cycles(int ea, int size);

int m68k_interp_run_subroutine(std::uint32_t start, std::uint32_t* exit_pc);
int m68k_interp_run_until_rte(std::uint32_t start);
int m68k_interp_run_ram_code(std::uint32_t start, std::uint32_t* exit_pc);
int m68k_interp_step();

// One line "%06X\n" per interpreted ROM word address in ascending order; returns the
// number of lines, or -1 when nothing below $400000 was ever interpreted.
int m68k_interp_coverage_dump(std::FILE* out);
