// m68k_interp_run.cpp — cycle costs, run modes and the coverage dump of the fallback
// interpreter.
//
// Each run takes one instruction after another from the decode cache, executes it,
// charges it through the attached system (the runtime charges its counters exactly as translated
// code does, and may give control to another fiber when the budget is reached) and stops where its
// caller needs.

#include "m68k.h"
#include "m68k_interp_cache.h"
#include "m68k_interp_exec.h"
#include "m68k_interp_mem.h"
#include "m68k_interp_table.h"

std::uint64_t interp_run_count = 0;

// The code-area reader is always installed; the flat fields describe the ROM area as it
// really is, so that nothing could read past it if the reader were taken away.
static M68kDecoder g_system_decoder{nullptr, 0, m68k_interp_read_byte, nullptr};
static M68kDecoder g_flat_decoder{};
static const M68kDecoder* g_decoder = &g_system_decoder;

const M68kDecoder* m68k_interp_decoder() {
    return g_decoder;
}

void m68k_interp_attach(const M68kSystem* system) {
    interp_system = system ? *system : interp_detached_system;
    g_system_decoder.code_base = interp_system.rom;
    g_system_decoder.code_size = interp_system.rom ? m68k_code_rom_size : 0;
}

void m68k_interp_use_flat_memory(std::uint8_t* memory) {
    interp_flat_memory = memory;
    if (memory) {
        g_flat_decoder = M68kDecoder{memory, 0x1000000u, nullptr, nullptr};
        g_decoder = &g_flat_decoder;
    } else {
        g_decoder = &g_system_decoder;
    }
}

// ---- Cycle costs ---------------------------------------------------------------------

std::uint32_t m68k_interp_ea_cycles(int ea, int size) {
    if (ea < 0) return 0;
    const bool lng = size == m68k_size_long;
    const int mode = (ea >> 3) & 7;
    switch (mode) {
    case 0:
    case 1: return 0;
    case 2:
    case 3: return lng ? 8 : 4;
    case 4: return lng ? 10 : 6;
    case 5: return lng ? 12 : 8;
    case 6: return lng ? 14 : 10;
    default: break;
    }
    switch (ea & 7) {
    case 0:
    case 2: return lng ? 12 : 8;
    case 1: return lng ? 16 : 12;
    case 3: return lng ? 14 : 10;
    case 4: return lng ? 8 : 4;
    default: return 0;
    }
}

std::uint32_t m68k_interp_cycles(const M68kDecoded* d) {
    const bool lng = d->size == m68k_size_long;
    const std::uint32_t ea = m68k_interp_ea_cycles(d->ea, d->size);
    switch (d->kind) {
    case m68k_kind_move:
    case m68k_kind_ori_ccr:
    case m68k_kind_ori_sr:
    case m68k_kind_andi_ccr:
    case m68k_kind_andi_sr:
    case m68k_kind_eori_ccr:
    case m68k_kind_eori_sr:
    case m68k_kind_cmpm: return ea + m68k_interp_ea_cycles(d->ea_dest, d->size) + 4;
    case m68k_kind_moveq:
    case m68k_kind_nop:
    case m68k_kind_ext:
    case m68k_kind_swap:
    case m68k_kind_move_usp: return 4;
    case m68k_kind_movea: return ea + 4;
    case m68k_kind_jsr: return ea + 18;
    case m68k_kind_jmp: return ea + 10;
    case m68k_kind_bsr: return 18;
    case m68k_kind_bra:
    case m68k_kind_bcc: return 10;
    // DBcc as the translation charges it: 10 whether it loops or falls through, so that
    // interpreted and translated code account alike.
    case m68k_kind_dbcc: return 10;
    case m68k_kind_unlk: return 12;
    case m68k_kind_rts:
    case m68k_kind_link: return 16;
    case m68k_kind_rte:
    case m68k_kind_rtr: return 20;
    case m68k_kind_movem: {
        const std::uint32_t n = static_cast<std::uint32_t>(__builtin_popcount(d->words[1]));
        return lng ? ea + 8 * n + 12 : ea + 4 * n + 8;
    }
    case m68k_kind_lea: return ea == 0 ? 4 : ea;
    case m68k_kind_pea:
    case m68k_kind_move_ccr: return ea + 12;
    case m68k_kind_tst:
    case m68k_kind_clr:
    case m68k_kind_neg:
    case m68k_kind_negx:
    case m68k_kind_not: return lng ? 6 : 4;
    case m68k_kind_ori:
    case m68k_kind_andi:
    case m68k_kind_subi:
    case m68k_kind_addi:
    case m68k_kind_eori: return lng ? 16 : 8;
    case m68k_kind_cmpi: return lng ? 14 : 8;
    case m68k_kind_add:
    case m68k_kind_sub:
    case m68k_kind_and:
    case m68k_kind_or:
    case m68k_kind_eor:
    case m68k_kind_cmp: return lng ? ea + 6 : ea + 4;
    case m68k_kind_adda:
    case m68k_kind_suba:
    case m68k_kind_cmpa: return lng ? ea + 6 : ea + 8;
    case m68k_kind_addq:
    case m68k_kind_subq:
    case m68k_kind_addx:
    case m68k_kind_subx: return lng ? 8 : 4;
    case m68k_kind_lsl:
    case m68k_kind_lsr:
    case m68k_kind_asl:
    case m68k_kind_asr:
    case m68k_kind_rol:
    case m68k_kind_ror:
    case m68k_kind_roxl:
    case m68k_kind_roxr: {
        // The count bits of the opcode are read for the memory forms too.
        const std::uint16_t op = d->words[0];
        if (op & 0x20) return lng ? 16 : 14;
        const std::uint32_t n = (op >> 9) & 7u;
        const std::uint32_t count = n == 0 ? 8 : n;
        return (lng ? 8 : 6) + 2 * count;
    }
    case m68k_kind_scc:
    case m68k_kind_nbcd:
    case m68k_kind_move_sr: return 6;
    case m68k_kind_muls:
    case m68k_kind_mulu: return 70;
    case m68k_kind_divs: return 150;
    case m68k_kind_divu: return 140;
    case m68k_kind_abcd:
    case m68k_kind_sbcd:
    case m68k_kind_exg:
    case m68k_kind_btst: return 6;
    case m68k_kind_bchg:
    case m68k_kind_bclr:
    case m68k_kind_bset: return 8;
    case m68k_kind_tas: return 4;
    default: return 4;
    }
}

// ---- Run modes ---------------------------------------------------------------------------

namespace {

enum RunMode { run_subroutine, run_until_rte, run_ram_code };

// The PC must lie in the ROM, or in the work RAM where the mode runs RAM code.
inline bool area_allowed(std::uint32_t pc, bool ram_allowed) {
    return interp_in_rom(pc) || (ram_allowed && interp_in_ram(pc));
}

// One instruction in two halves: step_one checks the PC's area and finds the decoded
// record; finish_one executes it, checks the operands, moves the PC on and charges the
// cost. step_one returns a status, or -1 with *out set to the record (from the decode
// cache, or decoded into `scratch` where the code has no direct pointer); finish_one
// returns 0 or a status.
inline __attribute__((always_inline)) int step_one(const M68kCachedOp** out, M68kCachedOp& scratch,
                                                   bool ram_allowed) {
    const std::uint32_t pc = m68k.pc & 0xFFFFFFu;
    m68k.pc = pc;
    if (!area_allowed(pc, ram_allowed)) {
        interp_fault_pc = pc;
        return 3;
    }
    const M68kCachedOp* e = m68k_interp_cache_lookup(g_decoder, pc);
    if (e == nullptr) [[unlikely]] {
        const M68kDecodeResult r = m68k_interp_decode_inline(g_decoder, pc, scratch.d);
        scratch.cost = r.cost;
        scratch.flow = r.flow;
        scratch.handler = m68k_interp_execute_uncached;
        e = &scratch;
    }
    *out = e;
    return -1;   // decoded; the caller runs its stop checks, then finish_one
}

inline __attribute__((always_inline)) int finish_one(const M68kCachedOp& e) {
    const M68kDecoded& d = e.d;
    const std::uint32_t cost = e.cost;
    interp_invalid_ea = false;
    m68k_interp_detail::mark_coverage(d.address);
    const std::uint64_t next = e.handler(&d);
    if (next == m68k_handler_refused) [[unlikely]]
        return 1;
    if (interp_invalid_ea) {
        interp_fault_pc = d.address;
        interp_fault_opcode = d.words[0];
        return 1;
    }
    m68k.pc = static_cast<std::uint32_t>(next) & 0xFFFFFFu;
    interp_charge(cost);
    return 0;
}

template <RunMode mode> int run(std::uint32_t start, std::uint32_t* exit_pc) {
    interp_run_count = 0;
    interp_taken_target_count = 0;
    m68k.pc = start & 0xFFFFFFu;
    if (exit_pc) *exit_pc = 0;
    constexpr bool ram_allowed = mode != run_until_rte;
    std::int64_t depth = 0;
    std::uint64_t count = 0;
    M68kCachedOp scratch;
    const M68kCachedOp* e = nullptr;
    for (;;) {
        int st = step_one(&e, scratch, ram_allowed);
        if (st >= 0) return st;

        // Stop checks, before the instruction executes.
        const std::uint32_t flow = e->flow;
        if constexpr (mode != run_until_rte) {
            if (depth == 0 && (flow & m68k_flow_return)) {
                const std::uint32_t sp = m68k.a[7] + (e->d.kind == m68k_kind_rtr ? 2u : 0u);
                if (exit_pc) *exit_pc = interp_read32(sp) & 0xFFFFFFu;
                return 0;
            }
        }
        if constexpr (mode == run_until_rte) {
            // A handler that returned through an RTS at depth 0 ends with its RTE too.
            if (depth <= 0 && (flow & m68k_flow_rte)) return 0;
        }
        if constexpr (mode == run_ram_code) {
            if (flow & m68k_flow_rte) {
                // Drop the return addresses of the subroutines entered in this run and end
                // the enclosing dispatch loop, as the RTE would have.
                const std::uint32_t cost = e->cost;
                m68k.a[7] += static_cast<std::uint32_t>(4 * depth);
                interp_system.ram_code_rte(interp_system.ctx);
                interp_charge(cost);
                return 0;
            }
        }

        st = finish_one(*e);
        if (st != 0) return st;
        if (flow) [[unlikely]] {
            if (flow & m68k_flow_call)
                ++depth;
            else if (flow & m68k_flow_return)
                --depth;
        }
        // A handler interpreted on the main fiber while this run is suspended in the
        // charge starts its own count; this run keeps its own.
        interp_run_count = ++count;
        if (count > interp_run_limit) {
            interp_fault_pc = m68k.pc;
            return 2;
        }
    }
}

}   // namespace

int m68k_interp_run_subroutine(std::uint32_t start, std::uint32_t* exit_pc) {
    return run<run_subroutine>(start, exit_pc);
}

int m68k_interp_run_until_rte(std::uint32_t start) {
    return run<run_until_rte>(start, nullptr);
}

int m68k_interp_run_ram_code(std::uint32_t start, std::uint32_t* exit_pc) {
    return run<run_ram_code>(start, exit_pc);
}

int m68k_interp_step() {
    M68kCachedOp scratch;
    const M68kCachedOp* e = nullptr;
    const int st = step_one(&e, scratch, true);
    if (st >= 0) return st;
    return finish_one(*e);
}

// ---- Coverage dump -------------------------------------------------------------------------

int m68k_interp_coverage_dump(std::FILE* out) {
    if (interp_coverage == nullptr) return -1;
    int lines = 0;
    for (std::uint32_t byte = 0; byte < interp_coverage_bytes; ++byte) {
        const std::uint8_t bits = interp_coverage[byte];
        if (bits == 0) continue;
        for (std::uint32_t bit = 0; bit < 8; ++bit) {
            if (!(bits & (1u << bit))) continue;
            if (out) std::fprintf(out, "%06X\n", (byte * 8u + bit) * 2u);
            ++lines;
        }
    }
    return lines;
}
