// m68k_interp_cache.h — the run modes' decode cache (internal to the interpreter).
//
// Each instruction the run modes meet is decoded once into a record that carries, beside
// the decoded fields, its cycle cost, its flow bits and its handler: the executor
// instantiated for the record's kind and size (and, for the commonest kinds, the
// addressing modes of its operands), so that executing it is one indirect call with the
// kind's switch, the size's masks and the operand's addressing folded away. Records sit in a
// direct-mapped table indexed by the instruction's address.
//
// A decode depends only on the instruction's address and bytes, so a record is reused
// when its address matches and the code bytes at that address still equal the bytes it
// was decoded from: at most 16 bytes, compared as two masked 64-bit words. That check at
// every use invalidates a record whatever wrote over the code (the interpreter's own
// stores, translated routines and DMA writing work RAM, a test rewriting the ROM image,
// another memory installed with m68k_interp_use_flat_memory), which no hook on the
// interpreter's write path alone could see. Code that has no direct pointer (the last 15
// bytes of an area, another reader) is decoded afresh each time, as before.
#pragma once

#include <cstdint>
#include <cstring>

#include "m68k.h"
#include "m68k_interp_exec.h"
#include "m68k_interp_table.h"

// A handler executes the record and returns the next PC (32 bits, as the executor
// leaves it), or m68k_handler_refused for a kind the executor refuses (fault PC and
// opcode set).
using M68kHandler = std::uint64_t (*)(const M68kDecoded* d);
inline constexpr std::uint64_t m68k_handler_refused = 1ull << 32;

// Constructing one does nothing: a record is used only once filled (tag set), and the
// cache's 2 MiB stay as the loader zeroed them (tag 0, unused) until the interpreter
// meets code, rather than being written with the decoded record's defaults at start-up.
struct alignas(64) M68kCachedOp {
    M68kCachedOp() {}
    std::uint64_t bytes[2];   // the code bytes decoded, masked, in host order
    std::uint64_t mask[2];    // ones over the instruction's length
    std::uint32_t tag;        // the record's address | m68k_cache_valid; 0 when unused
    std::uint32_t cost;
    std::uint32_t flow;
    M68kHandler handler;
    union {
        M68kDecoded d;
    };
};

inline constexpr std::uint32_t m68k_cache_valid = 0x80000000u;   // above every 24-bit address
inline constexpr std::uint32_t m68k_cache_entries = 16384;       // 2 MiB of records

extern M68kCachedOp m68k_interp_cache[m68k_cache_entries];

// The handler of a record decoded outside the cache: the executor switching on its kind.
std::uint64_t m68k_interp_execute_uncached(const M68kDecoded* d);

// Fills e from the code at addr (p: its direct pointer, 16 bytes readable).
void m68k_interp_cache_fill(M68kCachedOp& e, const M68kDecoder* dec, std::uint32_t addr,
                            const std::uint8_t* p);

// The record of the instruction at addr, decoded now or earlier; null when the code there
// has no direct pointer.
inline __attribute__((always_inline)) M68kCachedOp* m68k_interp_cache_lookup(const M68kDecoder* dec,
                                                                             std::uint32_t addr) {
    const std::uint8_t* p = m68k_interp_code_pointer(dec, addr);
    if (p == nullptr) [[unlikely]]
        return nullptr;
    M68kCachedOp& e = m68k_interp_cache[(addr >> 1) & (m68k_cache_entries - 1u)];
    std::uint64_t lo, hi;
    std::memcpy(&lo, p, 8);
    std::memcpy(&hi, p + 8, 8);
    if (e.tag != (addr | m68k_cache_valid) ||
        (((lo ^ e.bytes[0]) & e.mask[0]) | ((hi ^ e.bytes[1]) & e.mask[1]))) [[unlikely]]
        m68k_interp_cache_fill(e, dec, addr, p);
    return &e;
}
