// m68k_interp_decode.cpp — 68000 instruction decoder of the fallback interpreter.
//
// Turns the words at one address into an M68kDecoded record: kind, size, every
// extension word and the operand fields. Forms the executor refuses are still decoded
// with their length so that they can be refused by kind.

#include <cstring>

#include "bytes.h"
#include "m68k.h"
#include "m68k_interp_mem.h"
#include "m68k_interp_table.h"

namespace {

// The bytes of the code area that holds the 24-bit address a, from a; null when no area
// holds it. `bytes` is how many must lie inside the area.
inline const std::uint8_t* code_at(std::uint32_t a, std::uint32_t bytes) {
    if (a <= m68k_code_rom_size - bytes) return interp_system.rom ? interp_system.rom + a : nullptr;
    if (a >= m68k_code_ram_start && a - m68k_code_ram_start <= m68k_code_ram_size - bytes)
        return interp_system.ram ? interp_system.ram + (a - m68k_code_ram_start) : nullptr;
    return nullptr;
}

}   // namespace

std::uint8_t m68k_interp_read_byte(std::uint32_t addr, void*) {
    const std::uint8_t* p = code_at(addr & 0xFFFFFFu, 1);
    return p ? *p : 0xFF;
}

// Big-endian word through the reader, or from the flat buffer. The interpreter's own
// reader is inlined here: the decoder fetches every word of every instruction.
static inline std::uint16_t fetch16(const M68kDecoder* dec, std::uint32_t addr) {
    if (dec->read_byte == m68k_interp_read_byte) {
        if (const std::uint8_t* p = code_at(addr & 0xFFFFFFu, 2)) return load_be16(p);
    }
    if (dec->read_byte)
        return static_cast<std::uint16_t>((dec->read_byte(addr, dec->read_ctx) << 8) |
                                          dec->read_byte(addr + 1u, dec->read_ctx));
    if (dec->code_base == nullptr || static_cast<std::uint64_t>(addr) + 1u >= dec->code_size)
        return 0xFFFF;
    return load_be16(dec->code_base + addr);
}

std::uint16_t m68k_fetch16(const M68kDecoder* dec, std::uint32_t addr) {
    return fetch16(dec, addr);
}

std::uint32_t m68k_fetch32(const M68kDecoder* dec, std::uint32_t addr) {
    return (static_cast<std::uint32_t>(fetch16(dec, addr)) << 16) | fetch16(dec, addr + 2u);
}

namespace {

struct DecodeCtx {
    const M68kDecoder* dec;
    M68kDecoded* d;

    std::uint16_t take() {
        const std::uint16_t w = fetch16(dec, d->address + static_cast<std::uint32_t>(d->length));
        if (d->word_count < 8) d->words[d->word_count++] = w;
        d->length += 2;
        return w;
    }
};

// Number of extension words of one effective address (m68k_decode_extra_words).
inline int ea_extra_count(int ea, int size) {
    const int mode = (ea >> 3) & 7;
    const int reg = ea & 7;
    if (mode == 5 || mode == 6) return 1;
    if (mode != 7) return 0;
    switch (reg) {
    case 0:
    case 2:
    case 3: return 1;
    case 1: return 2;
    case 4: return size == 2 ? 2 : 1;
    default: return 0;
    }
}

inline void m68k_decode_extra_words(DecodeCtx& c, int ea, int size) {
    for (int n = ea_extra_count(ea, size); n > 0; --n) c.take();
}

void decode_line0(DecodeCtx& c, std::uint16_t op) {
    // The bit operations by the size field.
    static constexpr M68kKind bit_kinds[4] = {m68k_kind_btst, m68k_kind_bchg, m68k_kind_bclr,
                                              m68k_kind_bset};
    M68kDecoded& d = *c.d;
    const int szf = (op >> 6) & 3;
    const int field = (op >> 9) & 7;
    if ((op & 0x138) == 0x108) {
        d.kind = m68k_kind_movep;
        d.size = (op & 0x40) ? 2 : 1;
        d.reg = field;
        d.ea = 40 + (op & 7);
        c.take();
        return;
    }
    d.ea = op & 0x3F;
    if (!(op & 0x100)) {
        if (field != 4) {
            if (szf == 3) {
                d.kind = m68k_kind_invalid;
                c.take();
                return;
            }
            if ((op & 0x3F) == 0x3C && szf <= 1 && !(op & 0x400)) {
                // ORI, ANDI and EORI (fields 0, 1 and 5) have the forms, a byte to CCR and
                // a word to SR; the other fields none ({} is m68k_kind_invalid).
                static constexpr M68kKind ccr_sr_kinds[8][2] = {
                    {m68k_kind_ori_ccr, m68k_kind_ori_sr},
                    {m68k_kind_andi_ccr, m68k_kind_andi_sr},
                    {},
                    {},
                    {},
                    {m68k_kind_eori_ccr, m68k_kind_eori_sr},
                    {},
                    {}};
                d.kind = ccr_sr_kinds[field][szf];
                d.size = szf;
                const std::uint16_t w = c.take();
                d.imm = szf == 0 ? (w & 0xFF) : w;
                return;
            }
            static constexpr M68kKind imm_kinds[8] = {
                m68k_kind_ori,     m68k_kind_andi, m68k_kind_subi, m68k_kind_addi,
                m68k_kind_invalid, m68k_kind_eori, m68k_kind_cmpi, m68k_kind_invalid};
            d.kind = imm_kinds[field];
            d.size = szf;
            if (szf == 2) {
                const std::uint32_t hi = c.take();
                d.imm = static_cast<std::int32_t>((hi << 16) | c.take());
            } else {
                const std::uint16_t w = c.take();
                d.imm = szf == 0 ? (w & 0xFF) : w;
            }
            if (d.kind == m68k_kind_invalid) d.imm = 0;   // field 7: no instruction, words consumed
            m68k_decode_extra_words(c, d.ea, szf);
            return;
        }
        d.kind = bit_kinds[szf];
        d.size = -1;
        d.imm = c.take() & 0xFF;
        m68k_decode_extra_words(c, d.ea, 0);
        return;
    }
    d.kind = bit_kinds[szf];
    d.size = -1;
    d.reg = field;
    m68k_decode_extra_words(c, d.ea, 0);
}

void decode_move(DecodeCtx& c, std::uint16_t op) {
    M68kDecoded& d = *c.d;
    static constexpr std::int32_t sizes[4] = {0, 0, 2, 1};
    d.size = sizes[op >> 12];
    d.ea = op & 0x3F;
    const int dmode = (op >> 6) & 7;
    const int dreg = (op >> 9) & 7;
    d.ea_dest = dmode * 8 + dreg;
    if (dmode == 1) {
        d.kind = m68k_kind_movea;
        d.reg = dreg;
    } else {
        d.kind = m68k_kind_move;
    }
    m68k_decode_extra_words(c, d.ea, d.size);
    m68k_decode_extra_words(c, d.ea_dest, d.size);
}

void decode_line4(DecodeCtx& c, std::uint16_t op) {
    M68kDecoded& d = *c.d;
    const int mode = (op >> 3) & 7;
    switch (op) {
    case 0x4AFC: d.kind = m68k_kind_illegal; return;
    case 0x4E70: d.kind = m68k_kind_reset; return;
    case 0x4E71: d.kind = m68k_kind_nop; return;
    case 0x4E72:
        d.kind = m68k_kind_stop;
        d.imm = c.take();
        return;
    case 0x4E73: d.kind = m68k_kind_rte; return;
    case 0x4E75: d.kind = m68k_kind_rts; return;
    case 0x4E76: d.kind = m68k_kind_trapv; return;
    case 0x4E77: d.kind = m68k_kind_rtr; return;
    case 0x4E7A:
    case 0x4E7B:
        d.kind = m68k_kind_movec;
        c.take();
        return;
    default: break;
    }
    d.ea = op & 0x3F;
    const std::uint16_t top = op & 0xFFC0;
    if (top == 0x4EC0 || top == 0x4E80) {
        d.kind = top == 0x4EC0 ? m68k_kind_jmp : m68k_kind_jsr;
        d.size = -1;
        m68k_decode_extra_words(c, d.ea, -1);
        return;
    }
    if ((op & 0xF1C0) == 0x41C0) {
        d.kind = m68k_kind_lea;
        d.size = 2;
        d.reg = (op >> 9) & 7;
        m68k_decode_extra_words(c, d.ea, 2);
        return;
    }
    if ((op & 0xF1C0) == 0x4180) {
        d.kind = m68k_kind_chk;
        d.size = 1;
        d.reg = (op >> 9) & 7;
        m68k_decode_extra_words(c, d.ea, 1);
        return;
    }
    if ((op & 0xFFF0) == 0x4E40) {
        d.kind = m68k_kind_trap;
        d.imm = op & 15;
        d.ea = 0;
        return;
    }
    if ((op & 0xFFF8) == 0x4E50) {
        d.kind = m68k_kind_link;
        d.reg = op & 7;
        d.ea = 0;
        d.imm = static_cast<std::int32_t>(m68k_sign_extend(c.take(), m68k_size_word));
        return;
    }
    if ((op & 0xFFF8) == 0x4E58) {
        d.kind = m68k_kind_unlk;
        d.reg = op & 7;
        d.ea = 0;
        return;
    }
    if ((op & 0xFFF0) == 0x4E60) {
        d.kind = m68k_kind_move_usp;
        d.reg = op & 7;
        d.ea = 0;
        return;
    }
    if (top == 0x44C0 || top == 0x46C0 || top == 0x40C0 || top == 0x42C0) {
        d.kind = (top == 0x44C0 || top == 0x42C0) ? m68k_kind_move_ccr : m68k_kind_move_sr;
        d.from_sr = (top == 0x40C0 || top == 0x42C0) ? 1 : 0;
        d.size = 1;
        m68k_decode_extra_words(c, d.ea, 1);
        return;
    }
    if ((op & 0xFF80) == 0x4880 || (op & 0xFF80) == 0x4C80) {
        d.size = (op & 0x40) ? 2 : 1;
        if (mode == 0) {
            d.kind = m68k_kind_ext;
            d.reg = op & 7;
            return;
        }
        d.kind = m68k_kind_movem;
        c.take();   // register mask
        m68k_decode_extra_words(c, d.ea, d.size);
        return;
    }
    if (top == 0x4AC0) {
        d.kind = m68k_kind_tas;
        d.size = 0;
        m68k_decode_extra_words(c, d.ea, 0);
        return;
    }
    if ((op & 0xFF00) == 0x4A00) {
        d.kind = m68k_kind_tst;
        d.size = (op >> 6) & 3;
        m68k_decode_extra_words(c, d.ea, d.size);
        return;
    }
    if (top == 0x4800) {
        d.kind = m68k_kind_nbcd;
        d.size = 0;
        m68k_decode_extra_words(c, d.ea, 0);
        return;
    }
    if ((op & 0xFFF8) == 0x4840) {
        d.kind = m68k_kind_swap;
        d.size = 2;
        d.reg = op & 7;
        return;
    }
    if (top == 0x4840) {
        d.kind = m68k_kind_pea;
        d.size = 2;
        m68k_decode_extra_words(c, d.ea, 2);
        return;
    }
    const std::uint16_t group = op & 0xFF00;
    if ((group == 0x4000 || group == 0x4200 || group == 0x4400 || group == 0x4600) &&
        ((op >> 6) & 3) != 3) {
        static constexpr M68kKind kinds[4] = {m68k_kind_negx, m68k_kind_clr, m68k_kind_neg,
                                              m68k_kind_not};
        d.kind = kinds[(op >> 9) & 3];
        d.size = (op >> 6) & 3;
        m68k_decode_extra_words(c, d.ea, d.size);
        return;
    }
    d.kind = m68k_kind_invalid;
    d.ea = 0;
}

void decode_line5(DecodeCtx& c, std::uint16_t op) {
    M68kDecoded& d = *c.d;
    const int szf = (op >> 6) & 3;
    d.ea = op & 0x3F;
    if (szf == 3) {
        if (((op >> 3) & 7) == 1) {
            d.kind = m68k_kind_dbcc;
            d.reg = op & 7;
            d.ea = 0;
            const std::uint16_t disp = c.take();
            d.target = (d.address + 2u + m68k_sign_extend(disp, m68k_size_word)) & 0xFFFFFFFFu;
            return;
        }
        d.kind = m68k_kind_scc;
        d.size = 0;
        m68k_decode_extra_words(c, d.ea, 0);
        return;
    }
    d.kind = (op & 0x100) ? m68k_kind_subq : m68k_kind_addq;
    const int n = (op >> 9) & 7;
    d.imm = n == 0 ? 8 : n;
    d.size = ((op >> 3) & 7) == 1 ? 2 : szf;
    m68k_decode_extra_words(c, d.ea, d.size);
}

void decode_line6(DecodeCtx& c, std::uint16_t op) {
    M68kDecoded& d = *c.d;
    const int cond = (op >> 8) & 15;
    d.kind = cond == 0 ? m68k_kind_bra : cond == 1 ? m68k_kind_bsr : m68k_kind_bcc;
    const std::uint32_t disp8 = op & 0xFFu;
    std::uint32_t disp;
    if (disp8 == 0) {
        disp = m68k_sign_extend(c.take(), m68k_size_word);
    } else if (disp8 == 0xFF) {
        const std::uint32_t hi = c.take();
        disp = (hi << 16) | c.take();
    } else {
        disp = m68k_sign_extend(disp8, m68k_size_byte);
    }
    d.target = d.address + 2u + disp;
}

void decode_line8_c(DecodeCtx& c, std::uint16_t op) {
    M68kDecoded& d = *c.d;
    const bool line8 = (op >> 12) == 8;
    d.reg = (op >> 9) & 7;
    d.ea = op & 0x3F;
    if ((op & 0xF1C0) == (line8 ? 0x80C0 : 0xC0C0) || (op & 0xF1C0) == (line8 ? 0x81C0 : 0xC1C0)) {
        const bool is_signed = op & 0x100;
        d.kind = line8 ? (is_signed ? m68k_kind_divs : m68k_kind_divu)
                       : (is_signed ? m68k_kind_muls : m68k_kind_mulu);
        d.size = 1;
        m68k_decode_extra_words(c, d.ea, 1);
        return;
    }
    if ((op & 0xF1F0) == (line8 ? 0x8100 : 0xC100)) {
        d.kind = line8 ? m68k_kind_sbcd : m68k_kind_abcd;
        d.size = 0;
        d.ea = op & 7;
        d.memory_form = (op & 8) ? 1 : 0;
        return;
    }
    if (!line8) {
        const std::uint16_t f = op & 0xF1F8;
        if (f == 0xC140 || f == 0xC148 || f == 0xC188) {
            d.kind = m68k_kind_exg;
            d.size = 2;
            return;
        }
    }
    d.kind = line8 ? m68k_kind_or : m68k_kind_and;
    d.size = (op >> 6) & 3;
    m68k_decode_extra_words(c, d.ea, d.size);
}

void decode_addsub(DecodeCtx& c, std::uint16_t op) {
    M68kDecoded& d = *c.d;
    const bool add = (op >> 12) == 0xD;
    const int szf = (op >> 6) & 3;
    const int mode = (op >> 3) & 7;
    d.reg = (op >> 9) & 7;
    d.ea = op & 0x3F;
    if (szf == 3) {
        d.kind = add ? m68k_kind_adda : m68k_kind_suba;
        d.size = (op & 0x100) ? 2 : 1;
    } else if ((op & 0x100) && mode <= 1) {
        d.kind = add ? m68k_kind_addx : m68k_kind_subx;
        d.size = szf;
        d.memory_form = (op & 8) ? 1 : 0;
        return;
    } else {
        d.kind = add ? m68k_kind_add : m68k_kind_sub;
        d.size = szf;
    }
    m68k_decode_extra_words(c, d.ea, d.size);
}

void decode_lineb(DecodeCtx& c, std::uint16_t op) {
    M68kDecoded& d = *c.d;
    const int szf = (op >> 6) & 3;
    d.reg = (op >> 9) & 7;
    d.ea = op & 0x3F;
    if (szf == 3) {
        d.kind = m68k_kind_cmpa;
        d.size = (op & 0x100) ? 2 : 1;
    } else if (op & 0x100) {
        d.size = szf;
        if (((op >> 3) & 7) == 1) {
            d.kind = m68k_kind_cmpm;
            return;
        }
        d.kind = m68k_kind_eor;
    } else {
        d.kind = m68k_kind_cmp;
        d.size = szf;
    }
    m68k_decode_extra_words(c, d.ea, d.size);
}

void decode_linee(DecodeCtx& c, std::uint16_t op) {
    M68kDecoded& d = *c.d;
    const int szf = (op >> 6) & 3;
    const bool left = op & 0x100;
    static constexpr M68kKind right_kinds[4] = {m68k_kind_asr, m68k_kind_lsr, m68k_kind_roxr,
                                                m68k_kind_ror};
    static constexpr M68kKind left_kinds[4] = {m68k_kind_asl, m68k_kind_lsl, m68k_kind_roxl,
                                               m68k_kind_rol};
    int type;
    if (szf == 3) {
        type = (op >> 9) & 3;
        d.memory_shift = 1;
        d.size = 1;
        d.ea = op & 0x3F;
        d.kind = left ? left_kinds[type] : right_kinds[type];
        m68k_decode_extra_words(c, d.ea, 1);
        return;
    }
    type = (op >> 3) & 3;
    d.kind = left ? left_kinds[type] : right_kinds[type];
    d.size = szf;
    d.reg = op & 7;
    if (op & 0x20) {
        d.ea = (op >> 9) & 7;
        d.imm = 0;
    } else {
        const int n = (op >> 9) & 7;
        d.imm = n == 0 ? 8 : n;
        d.ea = -1;
    }
}

}   // namespace

bool m68k_decode_by_fields(const M68kDecoder* dec, std::uint32_t addr, M68kDecoded* out) {
    if (out == nullptr) return false;
    *out = M68kDecoded{};
    out->address = addr;
    DecodeCtx c{dec, out};
    const std::uint16_t op = c.take();
    switch (op >> 12) {
    case 0x0: decode_line0(c, op); break;
    case 0x1:
    case 0x2:
    case 0x3: decode_move(c, op); break;
    case 0x4: decode_line4(c, op); break;
    case 0x5: decode_line5(c, op); break;
    case 0x6: decode_line6(c, op); break;
    case 0x7:
        if (op & 0x100) {
            out->kind = m68k_kind_invalid;
        } else {
            out->kind = m68k_kind_moveq;
            out->size = 2;
            out->reg = (op >> 9) & 7;
            out->imm = static_cast<std::int32_t>(m68k_sign_extend(op, m68k_size_byte));
        }
        break;
    case 0x8:
    case 0xC: decode_line8_c(c, op); break;
    case 0x9:
    case 0xD: decode_addsub(c, op); break;
    case 0xB: decode_lineb(c, op); break;
    case 0xE: decode_linee(c, op); break;
    default: out->kind = m68k_kind_illegal; break;   // lines A and F
    }
    return true;
}

// ---- Opcode table -------------------------------------------------------------------------
// The fields of a decoded instruction depend on its opcode word alone, except the
// immediates and branch targets taken from extension words. The table holds, per opcode
// word, what m68k_decode_by_fields produces for it, how to complete it from the
// extension words, and its cycle cost; m68k_decode then only copies and fetches.

namespace {

// Where the record's imm and target come from (see OpTemplate).
void completion_for(const M68kDecoded& d, std::uint8_t& imm_sel, std::uint8_t& target_sel) {
    const std::uint16_t op = d.words[0];
    imm_sel = 0;
    target_sel = 0;
    switch (d.kind) {
    case m68k_kind_ori:
    case m68k_kind_andi:
    case m68k_kind_subi:
    case m68k_kind_addi:
    case m68k_kind_eori:
    case m68k_kind_cmpi: imm_sel = d.size == 0 ? 1 : d.size == 1 ? 2 : 3; break;
    case m68k_kind_ori_ccr:
    case m68k_kind_andi_ccr:
    case m68k_kind_eori_ccr: imm_sel = 1; break;
    case m68k_kind_ori_sr:
    case m68k_kind_andi_sr:
    case m68k_kind_eori_sr:
    case m68k_kind_stop: imm_sel = 2; break;
    case m68k_kind_btst:
    case m68k_kind_bchg:
    case m68k_kind_bclr:
    case m68k_kind_bset: imm_sel = d.reg < 0 ? 1 : 0; break;
    case m68k_kind_link: imm_sel = 4; break;
    case m68k_kind_dbcc: target_sel = 2; break;
    case m68k_kind_bra:
    case m68k_kind_bsr:
    case m68k_kind_bcc: target_sel = (op & 0xFF) == 0 ? 2 : (op & 0xFF) == 0xFF ? 3 : 1; break;
    default: break;
    }
}

std::uint8_t flow_for(M68kKind kind) {
    switch (kind) {
    case m68k_kind_jsr:
    case m68k_kind_bsr: return m68k_flow_call;
    case m68k_kind_rts:
    case m68k_kind_rtr: return m68k_flow_return;
    case m68k_kind_rte: return m68k_flow_rte;
    default: return 0;
    }
}

}   // namespace

OpTemplate m68k_interp_op_table[65536];
bool m68k_interp_page_ready[65536 / m68k_interp_page_ops];

void m68k_interp_build_page(std::uint32_t page) {
    std::uint8_t code[16] = {};
    const M68kDecoder dec{code, sizeof code, nullptr, nullptr};
    const std::uint32_t first = page * m68k_interp_page_ops;
    for (std::uint32_t op = first; op < first + m68k_interp_page_ops; ++op) {
        store_be16(code, op);
        M68kDecoded d;
        m68k_decode_by_fields(&dec, 0, &d);
        OpTemplate& t = m68k_interp_op_table[op];
        t.d = d;
        std::uint8_t imm_sel = 0, target_sel = 0;
        completion_for(d, imm_sel, target_sel);
        t.completion = static_cast<std::uint8_t>(imm_sel | (target_sel << 3));
        t.d.target = 0;
        if (imm_sel) t.d.imm = 0;
        t.cost = static_cast<std::uint8_t>(m68k_interp_cycles(&d));
        t.flow = flow_for(d.kind);
    }
    m68k_interp_page_ready[page] = true;
}

std::uint32_t m68k_interp_decode_fast(const M68kDecoder* dec, std::uint32_t addr,
                                      M68kDecoded* out) {
    return m68k_interp_decode_inline(dec, addr, *out).cost;
}

bool m68k_decode(const M68kDecoder* dec, std::uint32_t addr, M68kDecoded* out) {
    if (out == nullptr) return false;
    m68k_interp_decode_inline(dec, addr, *out);
    return true;
}
