// m68k_interp_table.h — the decoder's opcode table and its inline decode (internal to the
// interpreter).
//
// The fields of a decoded instruction depend on its opcode word alone, except the
// immediates and branch targets taken from extension words. The table holds, per opcode
// word, what m68k_decode_by_fields produces for it, how to complete it from the
// extension words, and its cycle cost; a decode then copies one cache line, fetches the
// extension words and completes the record. The run modes keep the records they decode
// in the decode cache (m68k_interp_cache.h).
#pragma once

#include <cstdint>

#include "bytes.h"
#include "m68k.h"
#include "m68k_interp_mem.h"

// One opcode word: the record as m68k_decode_by_fields gives it (extension words 0, at
// address 0), how to complete it, and its cost. One cache line.
// Constructing one does nothing: the table of 65,536 is filled a page at a time (the 64
// opcode words of one 4 KiB page) by m68k_interp_build_page when a decode first meets an
// opcode of that page. A program touches the pages of the opcodes it runs and no others;
// the rest of the 4 MiB stay as the loader zeroed them (untouched pages, no memory).
struct alignas(64) OpTemplate {
    OpTemplate() {}
    union {
        M68kDecoded d;
    };
    // How the record is completed from the extension words: bits 0-2 the imm (0 as in
    // the record, 1 byte, 2 word, 3 long, 4 sign-extended word), bits 3-4 the target
    // (address + 2 + 0 none, 1 the opcode's byte, 2 a word, 3 a long).
    std::uint8_t completion;
    std::uint8_t cost;   // m68k_interp_cycles; MOVEM's depends on its mask, worked out later
    std::uint8_t flow;   // m68k_flow_* of the run modes' stop checks and depth
};
static_assert(sizeof(OpTemplate) == 64);

// What the run modes need to know of an instruction besides executing it.
enum : std::uint8_t {
    m68k_flow_call = 1,     // JSR, BSR: depth + 1
    m68k_flow_return = 2,   // RTS, RTR: depth - 1, or the end of a subroutine run
    m68k_flow_rte = 4,
};

struct M68kDecodeResult {
    std::uint32_t cost;
    std::uint32_t flow;
};

inline constexpr std::uint32_t m68k_interp_page_ops = 4096 / sizeof(OpTemplate);
extern OpTemplate m68k_interp_op_table[65536];
extern bool m68k_interp_page_ready[65536 / m68k_interp_page_ops];
// Fills the entries of the opcode words page * m68k_interp_page_ops to the next page.
void m68k_interp_build_page(std::uint32_t page);

// Direct pointer to the 16 bytes at addr when they lie in one flat piece of the code
// (a code area of the attached system through the interpreter's reader, or the flat
// buffer), else null. An area's size is at least 16 when it has bytes.
inline const std::uint8_t* m68k_interp_code_pointer(const M68kDecoder* dec, std::uint32_t addr) {
    if (dec->read_byte == m68k_interp_read_byte) {
        const std::uint32_t a = addr & 0xFFFFFFu;
        if (a <= m68k_code_rom_size - 16u)
            return interp_system.rom ? interp_system.rom + a : nullptr;
        if (a >= m68k_code_ram_start && a - m68k_code_ram_start <= m68k_code_ram_size - 16u)
            return interp_system.ram ? interp_system.ram + (a - m68k_code_ram_start) : nullptr;
        return nullptr;
    }
    if (dec->read_byte == nullptr && dec->code_base != nullptr &&
        static_cast<std::uint64_t>(addr) + 16u <= dec->code_size)
        return dec->code_base + addr;
    return nullptr;
}

// m68k_decode, returning the instruction's cycle cost and flow bits.
inline M68kDecodeResult m68k_interp_decode_inline(const M68kDecoder* dec, std::uint32_t addr,
                                                  M68kDecoded& d) {
    const std::uint8_t* p = m68k_interp_code_pointer(dec, addr);
    const std::uint16_t op = p ? load_be16(p) : m68k_fetch16(dec, addr);
    if (!m68k_interp_page_ready[op / m68k_interp_page_ops]) [[unlikely]]
        m68k_interp_build_page(op / m68k_interp_page_ops);
    const OpTemplate& t = m68k_interp_op_table[op];
    d = t.d;
    d.address = addr;
    const int n = t.d.word_count;
    if (p) {
        for (int i = 1; i < n; ++i) d.words[i] = load_be16(p + 2 * i);
    } else {
        for (int i = 1; i < n; ++i)
            d.words[i] = m68k_fetch16(dec, addr + 2u * static_cast<std::uint32_t>(i));
    }
    if (t.completion) {
        const std::uint32_t w1 = d.words[1];
        const std::uint32_t sw1 = w1 - ((w1 & 0x8000u) << 1);
        switch (t.completion & 7u) {
        case 1: d.imm = static_cast<std::int32_t>(w1 & 0xFFu); break;
        case 2: d.imm = static_cast<std::int32_t>(w1); break;
        case 3: d.imm = static_cast<std::int32_t>((w1 << 16) | d.words[2]); break;
        case 4: d.imm = static_cast<std::int32_t>(sw1); break;
        default: break;
        }
        switch (t.completion >> 3) {
        case 1: d.target = addr + 2u + ((op & 0xFFu) - ((op & 0x80u) << 1)); break;
        case 2: d.target = addr + 2u + sw1; break;
        case 3: d.target = addr + 2u + ((w1 << 16) | d.words[2]); break;
        default: break;
        }
    }
    std::uint32_t cost = t.cost;
    if (t.d.kind == m68k_kind_movem) [[unlikely]]
        cost = m68k_interp_cycles(&d);
    return {cost, t.flow};
}
