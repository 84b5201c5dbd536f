// m68k_interp_exec.h — the instruction executor (internal to the interpreter).
//
// Carries out one decoded instruction on M68kState and 68000 memory. Operands are
// evaluated through a cursor over the instruction's extension words; condition codes
// come from the ALU of m68k.h, the same code the translation kit uses. Kept inline so that the
// run modes execute without a call per instruction; m68k_interp_execute is the same
// code behind a function.
#pragma once

#include <cstdlib>

#include "m68k.h"
#include "m68k_interp_mem.h"

// One bit per word of the ROM code area.
inline constexpr std::size_t interp_coverage_bytes = m68k_code_rom_size / 16;
extern bool interp_coverage_failed;   // the bitmap could not be allocated

namespace m68k_interp_detail {

// Walks the extension words of one instruction in stream order.
struct M68kOperandCursor {
    const M68kDecoded* d;
    int index;              // next extension word
    std::uint32_t offset;   // its byte offset from the instruction's address

    std::uint16_t next() {
        const std::uint16_t w = index < 8 ? d->words[index] : 0xFFFF;
        ++index;
        offset += 2;
        return w;
    }
};

enum LocType : int { loc_dreg, loc_areg, loc_mem, loc_readonly_mem, loc_imm, loc_zero };

// A resolved operand: a register, a memory address, or a constant.
struct Loc {
    LocType type;
    std::uint32_t where;   // register number, address or immediate value
};

inline std::uint32_t size_step(int sz, int reg) {
    if (sz == m68k_size_byte) return reg == 7 ? 2u : 1u;
    return sz == m68k_size_word ? 2u : 4u;
}

inline std::uint32_t index_value(std::uint16_t ext) {
    const int r = ext >> 12;
    const std::uint32_t v = r < 8 ? m68k.d[r] : m68k.a[r - 8];
    const std::uint32_t idx = (ext & 0x800) ? v : m68k_sign_extend(v, m68k_size_word);
    return idx + m68k_sign_extend(ext, m68k_size_byte);
}

// Resolves an effective address once: -(An) and (An)+ step the register here.
inline __attribute__((always_inline)) Loc m68k_interp_ea_locate(M68kOperandCursor& c, int ea,
                                                                int sz) {
    const int mode = (ea >> 3) & 7;
    const int r = ea & 7;
    switch (mode) {
    case 0: return {loc_dreg, static_cast<std::uint32_t>(r)};
    case 1: return {loc_areg, static_cast<std::uint32_t>(r)};
    case 2: return {loc_mem, m68k.a[r]};
    case 3: {
        const std::uint32_t a = m68k.a[r];
        m68k.a[r] = a + size_step(sz, r);
        return {loc_mem, a};
    }
    case 4: m68k.a[r] -= size_step(sz, r); return {loc_mem, m68k.a[r]};
    case 5: return {loc_mem, m68k.a[r] + m68k_sign_extend(c.next(), m68k_size_word)};
    case 6: return {loc_mem, m68k.a[r] + index_value(c.next())};
    default: break;
    }
    switch (r) {
    case 0: return {loc_mem, m68k_sign_extend(c.next(), m68k_size_word)};
    case 1: {
        const std::uint32_t hi = c.next();
        return {loc_mem, (hi << 16) | c.next()};
    }
    case 2: {
        const std::uint32_t base = c.d->address + c.offset;
        return {loc_readonly_mem, base + m68k_sign_extend(c.next(), m68k_size_word)};
    }
    case 3: {
        const std::uint32_t base = c.d->address + c.offset;
        return {loc_readonly_mem, base + index_value(c.next())};
    }
    case 4: {
        if (sz == m68k_size_long) {
            const std::uint32_t hi = c.next();
            return {loc_imm, (hi << 16) | c.next()};
        }
        const std::uint32_t w = c.next();
        return {loc_imm, sz == m68k_size_byte ? (w & 0xFFu) : w};
    }
    default: return {loc_zero, 0};
    }
}

// Sized bus read (m68k_interp_bus_read).
inline __attribute__((always_inline)) std::uint32_t m68k_interp_bus_read(std::uint32_t addr,
                                                                         int sz) {
    switch (sz) {
    case m68k_size_byte: return interp_read8(addr);
    case m68k_size_word: return interp_read16(addr);
    default: return interp_read32(addr);
    }
}

inline __attribute__((always_inline)) void bus_write_sized(std::uint32_t addr, int sz,
                                                           std::uint32_t v) {
    switch (sz) {
    case m68k_size_byte: interp_write8(addr, v); break;
    case m68k_size_word: interp_write16(addr, v); break;
    default: interp_write32(addr, v); break;
    }
}

inline __attribute__((always_inline)) std::uint32_t loc_read(const Loc& l, int sz) {
    switch (l.type) {
    case loc_dreg: return m68k.d[l.where] & m68k_size_mask(sz);
    case loc_areg: return m68k.a[l.where] & m68k_size_mask(sz);
    case loc_mem:
    case loc_readonly_mem: return m68k_interp_bus_read(l.where, sz);
    case loc_imm: return l.where;
    default: return 0;
    }
}

// Byte and word writes to a data register keep its upper bits
// (m68k_interp_set_data_register).
inline void m68k_interp_set_data_register(int r, std::uint32_t v, int sz) {
    m68k.d[r] = m68k_merge(m68k.d[r], v, sz);
}

// An address register is never written through an operand (MOVEA, ADDA, SUBA, ADDQ and
// SUBQ write it themselves); PC-relative and immediate destinations are ignored.
inline __attribute__((always_inline)) void m68k_interp_ea_write(const Loc& l, int sz,
                                                                std::uint32_t v) {
    switch (l.type) {
    case loc_dreg: m68k_interp_set_data_register(static_cast<int>(l.where), v, sz); break;
    case loc_areg: interp_invalid_ea = true; break;
    case loc_mem: bus_write_sized(l.where, sz, v); break;
    default: break;
    }
}

inline __attribute__((always_inline)) std::uint32_t m68k_interp_ea_read(M68kOperandCursor& c,
                                                                        int ea, int sz) {
    const Loc l = m68k_interp_ea_locate(c, ea, sz);
    return loc_read(l, sz);
}

// Address of a control-mode operand (JMP, JSR, LEA, PEA, MOVEM); other modes give 0.
inline std::uint32_t m68k_interp_ea_address(M68kOperandCursor& c, int ea) {
    const int mode = (ea >> 3) & 7;
    if (mode == 2 || mode == 5 || mode == 6 || (mode == 7 && (ea & 7) <= 3))
        return m68k_interp_ea_locate(c, ea, m68k_size_long).where;
    return 0;
}

// The immediate of ORI/ANDI/SUBI/ADDI/EORI/CMPI: one word (byte, word) or two (long).
inline std::uint32_t m68k_interp_fetch_immediate(M68kOperandCursor& c, int sz) {
    if (sz == m68k_size_long) {
        const std::uint32_t hi = c.next();
        return (hi << 16) | c.next();
    }
    const std::uint32_t w = c.next();
    return sz == m68k_size_byte ? (w & 0xFFu) : w;
}

inline bool m68k_interp_condition(int cc) {
    return alu_cond(m68k.sr, cc);
}

inline void push32(std::uint32_t v) {
    m68k.a[7] -= 4;
    interp_write32(m68k.a[7], v);
}

// Two-operand arithmetic and logic by kind.
inline __attribute__((always_inline)) std::uint32_t binary_op(std::int32_t kind, std::uint32_t dst,
                                                              std::uint32_t src, int sz) {
    switch (kind) {
    case m68k_kind_add:
    case m68k_kind_addi:
    case m68k_kind_addq: return alu_add(m68k.sr, dst, src, sz);
    case m68k_kind_sub:
    case m68k_kind_subi:
    case m68k_kind_subq: return alu_sub(m68k.sr, dst, src, sz);
    case m68k_kind_and:
    case m68k_kind_andi: return alu_and(m68k.sr, dst, src, sz);
    case m68k_kind_or:
    case m68k_kind_ori: return alu_or(m68k.sr, dst, src, sz);
    default: return alu_eor(m68k.sr, dst, src, sz);
    }
}

inline std::uint32_t shift_op(std::int32_t kind, std::uint32_t v, std::uint32_t count, int sz) {
    switch (kind) {
    case m68k_kind_lsl: return alu_lsl(m68k.sr, v, count, sz);
    case m68k_kind_lsr: return alu_lsr(m68k.sr, v, count, sz);
    case m68k_kind_asl: return alu_asl(m68k.sr, v, count, sz);
    case m68k_kind_asr: return alu_asr(m68k.sr, v, count, sz);
    case m68k_kind_rol: return alu_rol(m68k.sr, v, count, sz);
    case m68k_kind_ror: return alu_ror(m68k.sr, v, count, sz);
    case m68k_kind_roxl: return alu_roxl(m68k.sr, v, count, sz);
    default: return alu_roxr(m68k.sr, v, count, sz);
    }
}

// m68k_interp_shift: register form (count immediate or from a register modulo 64) or a
// memory word shifted by one.
inline __attribute__((always_inline)) void
m68k_interp_shift(const M68kDecoded* d, M68kOperandCursor& c, std::int32_t kind) {
    if (d->memory_shift) {
        const Loc l = m68k_interp_ea_locate(c, d->ea, m68k_size_word);
        const std::uint32_t v = loc_read(l, m68k_size_word);
        m68k_interp_ea_write(l, m68k_size_word, shift_op(kind, v, 1, m68k_size_word));
        return;
    }
    std::uint32_t count = static_cast<std::uint32_t>(d->imm);
    if (d->ea >= 0) {   // a register count: 2 cycles a bit on top of the base
        count = m68k.d[d->ea & 7] & 63u;
        interp_add_cycles(2 * count);
    }
    const std::uint32_t r = shift_op(kind, m68k.d[d->reg], count, d->size);
    m68k_interp_set_data_register(d->reg, r, d->size);
}

// ADDX, SUBX, ABCD, SBCD: Dy,Dx or -(Ay),-(Ax); the source is decremented and read first.
inline __attribute__((always_inline)) void m68k_interp_addx_subx(const M68kDecoded* d,
                                                                 std::int32_t kind) {
    const int sz = d->size;
    const int ry = d->ea & 7;
    const int rx = d->reg;
    auto op = [&](std::uint32_t dst, std::uint32_t src) -> std::uint32_t {
        switch (kind) {
        case m68k_kind_addx: return alu_addx(m68k.sr, dst, src, sz);
        case m68k_kind_subx: return alu_subx(m68k.sr, dst, src, sz);
        case m68k_kind_abcd: return alu_abcd(m68k.sr, dst, src);
        default: return alu_sbcd(m68k.sr, dst, src);
        }
    };
    if (!d->memory_form) {
        m68k_interp_set_data_register(rx, op(m68k.d[rx], m68k.d[ry]), sz);
        return;
    }
    m68k.a[ry] -= size_step(sz, ry);
    const std::uint32_t src = m68k_interp_bus_read(m68k.a[ry], sz);
    m68k.a[rx] -= size_step(sz, rx);
    const std::uint32_t addr = m68k.a[rx];
    const std::uint32_t dst = m68k_interp_bus_read(addr, sz);
    bus_write_sized(addr, sz, op(dst, src));
}

// MOVEM: mask word first, then the operand's words.
inline void m68k_interp_movem(const M68kDecoded* d, M68kOperandCursor& c) {
    const std::uint32_t mask = c.next();
    const int sz = d->size;
    const std::uint32_t step = sz == m68k_size_long ? 4u : 2u;
    const int mode = (d->ea >> 3) & 7;
    const int an = d->ea & 7;
    if (d->words[0] & 0x400) {   // memory to registers
        std::uint32_t addr = mode == 3 ? m68k.a[an] : m68k_interp_ea_address(c, d->ea);
        for (int i = 0; i < 16; ++i) {
            if (!(mask & (1u << i))) continue;
            std::uint32_t v = sz == m68k_size_long
                                  ? interp_read32(addr)
                                  : m68k_sign_extend(interp_read16(addr), m68k_size_word);
            if (i < 8)
                m68k.d[i] = v;
            else
                m68k.a[i - 8] = v;
            addr += step;
        }
        if (mode == 3) m68k.a[an] = addr;
        return;
    }
    std::uint32_t before[16];
    for (int i = 0; i < 8; ++i) {
        before[i] = m68k.d[i];
        before[i + 8] = m68k.a[i];
    }
    if (mode == 4) {   // -(An): bit 0 is A7, bit 15 D0
        std::uint32_t addr = m68k.a[an];
        for (int i = 0; i < 16; ++i) {
            if (!(mask & (1u << i))) continue;
            addr -= step;
            bus_write_sized(addr, sz, before[15 - i]);
        }
        m68k.a[an] = addr;
        return;
    }
    std::uint32_t addr = m68k_interp_ea_address(c, d->ea);
    for (int i = 0; i < 16; ++i) {
        if (!(mask & (1u << i))) continue;
        bus_write_sized(addr, sz, before[i]);
        addr += step;
    }
}

// DIVU/DIVS; a zero divisor is no failure (flags cleared, register unchanged).
inline void m68k_interp_divide(const M68kDecoded* d, std::uint32_t src, std::int32_t kind) {
    if (kind == m68k_kind_divu)
        alu_divu(m68k.sr, m68k.d[d->reg], src);
    else
        alu_divs(m68k.sr, m68k.d[d->reg], src);
}

inline void mark_coverage(std::uint32_t addr) {
    if (addr >= m68k_code_rom_size) return;
    if (interp_coverage == nullptr) [[unlikely]] {
        if (interp_coverage_failed) return;
        interp_coverage = static_cast<std::uint8_t*>(std::calloc(interp_coverage_bytes, 1));
        if (interp_coverage == nullptr) {
            interp_coverage_failed = true;
            return;
        }
    }
    // Most words are marked already: a load and a test, no store.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << ((addr >> 1) & 7u));
    std::uint8_t& byte = interp_coverage[addr >> 4];
    if (!(byte & bit)) byte = static_cast<std::uint8_t>(byte | bit);
}

// Operand forms of an effective-address field, for executors specialised by operand: the
// modes 0-6 as 0-6, mode 7 with registers 0-4 (absolute word and long, PC-relative,
// immediate) as 7-11, -1 for anything else.
inline constexpr int m68k_interp_ea_form(int ea) {
    if (ea < 0) return -1;
    const int mode = (ea >> 3) & 7;
    if (mode < 7) return mode;
    return (ea & 7) <= 4 ? 7 + (ea & 7) : -1;
}

// The field ea with its mode taken from the form F (the register stays the record's).
template <int F> inline __attribute__((always_inline)) int ea_in_form(int ea) {
    if constexpr (F < 0)
        return ea;
    else if constexpr (F < 7)
        return (F << 3) | (ea & 7);
    else
        return (7 << 3) | (F - 7);
}

// The executor, instantiated per operand size so that the masks, shifts and accesses
// of the size fold into constants (SZ = the record's size, -1 for unsized kinds), and
// for the decode cache's handlers per kind (KIND = an m68k_kind_*, or -1 to switch on
// the record's kind) and per operand form of the ea and ea_dest fields (EA_FORM,
// DEST_FORM as m68k_interp_ea_form gives them, -1 to read the record's mode).
template <int SZ, int KIND = -1, int EA_FORM = -1, int DEST_FORM = -1>
inline __attribute__((always_inline)) int execute_sized(const M68kDecoded* d,
                                                        std::uint32_t* next_pc) {
    std::uint32_t next = d->address + static_cast<std::uint32_t>(d->length);
    M68kOperandCursor c{d, 1, 2};
    constexpr int sz = SZ;
    const std::uint16_t op = d->words[0];
    std::uint16_t& sr = m68k.sr;
    const std::int32_t kind = KIND >= 0 ? KIND : d->kind;
    const int ea = ea_in_form<EA_FORM>(d->ea);
    const int ea_dest = ea_in_form<DEST_FORM>(d->ea_dest);

    switch (kind) {
    case m68k_kind_move: {
        const std::uint32_t v = m68k_interp_ea_read(c, ea, sz);
        const Loc dst = m68k_interp_ea_locate(c, ea_dest, sz);
        alu_logic_flags(sr, v, sz);
        m68k_interp_ea_write(dst, sz, v);
        break;
    }
    case m68k_kind_movea: {
        const std::uint32_t v = m68k_interp_ea_read(c, ea, sz);
        m68k.a[d->reg] = sz == m68k_size_word ? m68k_sign_extend(v, m68k_size_word) : v;
        break;
    }
    case m68k_kind_moveq: m68k.d[d->reg] = alu_moveq(sr, static_cast<std::uint32_t>(d->imm)); break;
    case m68k_kind_lea: m68k.a[d->reg] = m68k_interp_ea_address(c, ea); break;
    case m68k_kind_pea: push32(m68k_interp_ea_address(c, ea)); break;
    case m68k_kind_exg: {
        const int rx = d->reg, ry = op & 7;
        std::uint32_t* x;
        std::uint32_t* y;
        switch ((op >> 3) & 0x1F) {
        case 0x08:
            x = &m68k.d[rx];
            y = &m68k.d[ry];
            break;
        case 0x09:
            x = &m68k.a[rx];
            y = &m68k.a[ry];
            break;
        default:
            x = &m68k.d[rx];
            y = &m68k.a[ry];
            break;
        }
        const std::uint32_t t = *x;
        *x = *y;
        *y = t;
        break;
    }
    case m68k_kind_swap: m68k.d[d->reg] = alu_swap(sr, m68k.d[d->reg]); break;
    case m68k_kind_ext:
        if (sz == m68k_size_word)
            m68k_interp_set_data_register(d->reg, alu_ext_w(sr, m68k.d[d->reg]), m68k_size_word);
        else
            m68k.d[d->reg] = alu_ext_l(sr, m68k.d[d->reg]);
        break;
    case m68k_kind_clr: {
        const Loc l = m68k_interp_ea_locate(c, ea, sz);
        m68k_interp_ea_write(l, sz, alu_clr(sr));
        break;
    }
    case m68k_kind_tst: alu_tst(sr, m68k_interp_ea_read(c, ea, sz), sz); break;
    case m68k_kind_not:
    case m68k_kind_neg:
    case m68k_kind_negx: {
        const Loc l = m68k_interp_ea_locate(c, ea, sz);
        const std::uint32_t v = loc_read(l, sz);
        const std::uint32_t r = kind == m68k_kind_not   ? alu_not(sr, v, sz)
                                : kind == m68k_kind_neg ? alu_neg(sr, v, sz)
                                                        : alu_negx(sr, v, sz);
        m68k_interp_ea_write(l, sz, r);
        break;
    }
    case m68k_kind_tas: {
        const Loc l = m68k_interp_ea_locate(c, ea, m68k_size_byte);
        m68k_interp_ea_write(l, m68k_size_byte, alu_tas(sr, loc_read(l, m68k_size_byte)));
        break;
    }
    case m68k_kind_nbcd: {
        const Loc l = m68k_interp_ea_locate(c, ea, m68k_size_byte);
        m68k_interp_ea_write(l, m68k_size_byte, alu_nbcd(sr, loc_read(l, m68k_size_byte)));
        break;
    }
    case m68k_kind_add:
    case m68k_kind_sub:
    case m68k_kind_and:
    case m68k_kind_or:
        if (!(op & 0x100)) {   // <ea> op Dn -> Dn
            const std::uint32_t s = m68k_interp_ea_read(c, ea, sz);
            m68k_interp_set_data_register(d->reg, binary_op(kind, m68k.d[d->reg], s, sz), sz);
            break;
        }
        [[fallthrough]];
    case m68k_kind_eor: {   // Dn op <ea> -> <ea>
        const Loc l = m68k_interp_ea_locate(c, ea, sz);
        const std::uint32_t v = loc_read(l, sz);
        m68k_interp_ea_write(l, sz, binary_op(kind, v, m68k.d[d->reg], sz));
        break;
    }
    case m68k_kind_cmp: alu_cmp(sr, m68k.d[d->reg], m68k_interp_ea_read(c, ea, sz), sz); break;
    case m68k_kind_adda:
    case m68k_kind_suba:
    case m68k_kind_cmpa: {
        std::uint32_t s = m68k_interp_ea_read(c, ea, sz);
        if (sz == m68k_size_word) s = m68k_sign_extend(s, m68k_size_word);
        if (kind == m68k_kind_adda)
            m68k.a[d->reg] += s;
        else if (kind == m68k_kind_suba)
            m68k.a[d->reg] -= s;
        else
            alu_cmp(sr, m68k.a[d->reg], s, m68k_size_long);
        break;
    }
    case m68k_kind_ori:
    case m68k_kind_andi:
    case m68k_kind_subi:
    case m68k_kind_addi:
    case m68k_kind_eori: {
        const std::uint32_t s = m68k_interp_fetch_immediate(c, sz);
        const Loc l = m68k_interp_ea_locate(c, ea, sz);
        const std::uint32_t v = loc_read(l, sz);
        m68k_interp_ea_write(l, sz, binary_op(kind, v, s, sz));
        break;
    }
    case m68k_kind_cmpi: {
        const std::uint32_t s = m68k_interp_fetch_immediate(c, sz);
        alu_cmp(sr, m68k_interp_ea_read(c, ea, sz), s, sz);
        break;
    }
    case m68k_kind_addq:
    case m68k_kind_subq: {
        const std::uint32_t q = static_cast<std::uint32_t>(d->imm);
        if (((ea >> 3) & 7) == 1) {   // address register: whole register, no flags
            if (kind == m68k_kind_addq)
                m68k.a[ea & 7] += q;
            else
                m68k.a[ea & 7] -= q;
            break;
        }
        const Loc l = m68k_interp_ea_locate(c, ea, sz);
        const std::uint32_t v = loc_read(l, sz);
        m68k_interp_ea_write(l, sz, binary_op(kind, v, q, sz));
        break;
    }
    case m68k_kind_addx:
    case m68k_kind_subx:
    case m68k_kind_abcd:
    case m68k_kind_sbcd: m68k_interp_addx_subx(d, kind); break;
    case m68k_kind_cmpm: {
        const int ry = ea & 7, rx = d->reg;
        const std::uint32_t s = m68k_interp_bus_read(m68k.a[ry], sz);
        m68k.a[ry] += size_step(sz, ry);
        const std::uint32_t v = m68k_interp_bus_read(m68k.a[rx], sz);
        m68k.a[rx] += size_step(sz, rx);
        alu_cmp(sr, v, s, sz);
        break;
    }
    case m68k_kind_mulu:
    case m68k_kind_muls: {
        const std::uint32_t s = m68k_interp_ea_read(c, ea, m68k_size_word);
        m68k.d[d->reg] = kind == m68k_kind_mulu ? alu_mulu(sr, m68k.d[d->reg], s)
                                                : alu_muls(sr, m68k.d[d->reg], s);
        interp_add_cycles(m68k_mul_extra(kind == m68k_kind_muls, s));   // on top of the base
        break;
    }
    case m68k_kind_divu:
    case m68k_kind_divs:
        m68k_interp_divide(d, m68k_interp_ea_read(c, ea, m68k_size_word), kind);
        break;
    case m68k_kind_lsl:
    case m68k_kind_lsr:
    case m68k_kind_asl:
    case m68k_kind_asr:
    case m68k_kind_rol:
    case m68k_kind_ror:
    case m68k_kind_roxl:
    case m68k_kind_roxr: m68k_interp_shift(d, c, kind); break;
    case m68k_kind_btst:
    case m68k_kind_bchg:
    case m68k_kind_bclr:
    case m68k_kind_bset: {
        std::uint32_t bit;
        if (d->reg >= 0) {
            bit = m68k.d[d->reg];
        } else {
            bit = static_cast<std::uint32_t>(d->imm);
            c.next();   // the bit-number word
        }
        const bool reg_operand = ((ea >> 3) & 7) == 0;
        const int bsz = reg_operand ? m68k_size_long : m68k_size_byte;
        bit &= reg_operand ? 31u : 7u;
        const Loc l = m68k_interp_ea_locate(c, ea, bsz);
        const std::uint32_t v = loc_read(l, bsz);
        switch (kind) {
        case m68k_kind_btst: alu_btst(sr, v, bit); break;
        case m68k_kind_bchg: m68k_interp_ea_write(l, bsz, alu_bchg(sr, v, bit)); break;
        case m68k_kind_bclr: m68k_interp_ea_write(l, bsz, alu_bclr(sr, v, bit)); break;
        default: m68k_interp_ea_write(l, bsz, alu_bset(sr, v, bit)); break;
        }
        break;
    }
    case m68k_kind_scc: {
        const Loc l = m68k_interp_ea_locate(c, ea, m68k_size_byte);
        m68k_interp_ea_write(l, m68k_size_byte,
                             m68k_interp_condition((op >> 8) & 15) ? 0xFFu : 0x00u);
        break;
    }
    case m68k_kind_bra: next = d->target; break;
    case m68k_kind_bcc:
        if (m68k_interp_condition((op >> 8) & 15)) next = d->target;
        break;
    case m68k_kind_bsr:
        push32(next);
        m68k_interp_note_target(d->target);
        next = d->target;
        break;
    case m68k_kind_dbcc:
        if (!m68k_interp_condition((op >> 8) & 15)) {
            const std::uint32_t w = (m68k.d[d->reg] - 1u) & 0xFFFFu;
            m68k_interp_set_data_register(d->reg, w, m68k_size_word);
            if (w != 0xFFFFu) next = d->target;
        }
        break;
    case m68k_kind_jmp:
        next = m68k_interp_ea_address(c, ea);
        m68k_interp_note_target(next);
        break;
    case m68k_kind_jsr: {
        const std::uint32_t target = m68k_interp_ea_address(c, ea);
        push32(next);
        m68k_interp_note_target(target);
        next = target;
        break;
    }
    case m68k_kind_rts:
        next = interp_read32(m68k.a[7]);
        m68k.a[7] += 4;
        break;
    case m68k_kind_rte: {
        const std::uint32_t new_sr = interp_read16(m68k.a[7]);
        next = interp_read32(m68k.a[7] + 2u);
        m68k.a[7] += 6;
        alu_sr_write(sr, new_sr);
        break;
    }
    case m68k_kind_rtr: {
        const std::uint32_t ccr = interp_read16(m68k.a[7]);
        next = interp_read32(m68k.a[7] + 2u);
        m68k.a[7] += 6;
        sr = static_cast<std::uint16_t>((sr & 0xFF00u) | (ccr & sr_ccr_mask));
        break;
    }
    case m68k_kind_link: {
        push32(m68k.a[d->reg]);
        m68k.a[d->reg] = m68k.a[7];
        m68k.a[7] += static_cast<std::uint32_t>(d->imm);
        break;
    }
    case m68k_kind_unlk: {
        // The loaded value is written last, so UNLK A7 leaves A7 = the popped long.
        const std::uint32_t frame = m68k.a[d->reg];
        const std::uint32_t saved = interp_read32(frame);
        m68k.a[7] = frame + 4u;
        m68k.a[d->reg] = saved;
        break;
    }
    case m68k_kind_movem: m68k_interp_movem(d, c); break;
    case m68k_kind_move_sr:
    case m68k_kind_move_ccr:
        if (d->from_sr) {
            const Loc l = m68k_interp_ea_locate(c, ea, m68k_size_word);
            m68k_interp_ea_write(l, m68k_size_word,
                                 kind == m68k_kind_move_sr ? sr : (sr & sr_ccr_mask));
        } else {
            const std::uint32_t v = m68k_interp_ea_read(c, ea, m68k_size_word);
            if (kind == m68k_kind_move_sr)
                alu_sr_write(sr, v);
            else
                alu_ccr_write(sr, v);
        }
        break;
    case m68k_kind_ori_ccr:
        alu_sr_write(sr, sr | (static_cast<std::uint32_t>(d->imm) & sr_ccr_mask));
        break;
    case m68k_kind_eori_ccr:
        alu_sr_write(sr, sr ^ (static_cast<std::uint32_t>(d->imm) & sr_ccr_mask));
        break;
    case m68k_kind_andi_ccr:
        sr = static_cast<std::uint16_t>(
            sr & ((static_cast<std::uint32_t>(d->imm) & sr_ccr_mask) | 0xA700u));
        break;
    case m68k_kind_ori_sr: alu_sr_write(sr, sr | static_cast<std::uint32_t>(d->imm)); break;
    case m68k_kind_andi_sr: alu_sr_write(sr, sr & static_cast<std::uint32_t>(d->imm)); break;
    case m68k_kind_eori_sr: alu_sr_write(sr, sr ^ static_cast<std::uint32_t>(d->imm)); break;
    case m68k_kind_move_usp:
        if (op & 8)
            m68k.a[d->reg] = m68k.usp;
        else
            m68k.usp = m68k.a[d->reg];
        break;
    case m68k_kind_nop: break;
    default:   // refused: undecodable, STOP, TRAP, MOVEP, CHK, MOVEC, RESET, TRAPV, ILLEGAL, line
               // A/F
        interp_fault_pc = d->address;
        interp_fault_opcode = op;
        return 1;
    }
    *next_pc = next;
    return 0;
}

}   // namespace m68k_interp_detail

// Executes one decoded instruction without marking its coverage.
inline __attribute__((always_inline)) int
m68k_interp_execute_inline_unmarked(const M68kDecoded* d, std::uint32_t* next_pc) {
    using namespace m68k_interp_detail;
    switch (d->size) {
    case m68k_size_byte: return execute_sized<m68k_size_byte>(d, next_pc);
    case m68k_size_word: return execute_sized<m68k_size_word>(d, next_pc);
    case m68k_size_long: return execute_sized<m68k_size_long>(d, next_pc);
    default: return execute_sized<-1>(d, next_pc);
    }
}

// Executes one decoded instruction (m68k_interp_execute).
inline __attribute__((always_inline)) int m68k_interp_execute_inline(const M68kDecoded* d,
                                                                     std::uint32_t* next_pc) {
    m68k_interp_detail::mark_coverage(d->address);
    return m68k_interp_execute_inline_unmarked(d, next_pc);
}
