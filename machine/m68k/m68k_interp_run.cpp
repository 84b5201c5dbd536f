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

// The cost is the instruction's published 68000 time with its effective-address time, as
// translated code charges it (the two must agree for an interrupt to land alike on either
// side), with the translation's fixed rules where the published time depends on the data:
// a conditional branch and DBcc cost their taken time, 10, whether or not they branch;
// MULU/MULS their longest, 70 plus the operand; DIVU 140 and DIVS 158 plus the operand.
// A shift by a register count costs its base here; the executor adds the 2 per bit.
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

namespace {

// Effective-address classes of the control instructions' tables.
enum EaClass {
    ea_dn,
    ea_an,
    ea_ind,
    ea_postinc,
    ea_predec,
    ea_disp,
    ea_index,
    ea_absw,
    ea_absl,
    ea_pcdisp,
    ea_pcindex,
    ea_imm,
    ea_other
};

EaClass ea_class(int ea) {
    const int mode = (ea >> 3) & 7;
    if (mode < 7) return static_cast<EaClass>(mode);
    switch (ea & 7) {
    case 0: return ea_absw;
    case 1: return ea_absl;
    case 2: return ea_pcdisp;
    case 3: return ea_pcindex;
    case 4: return ea_imm;
    default: return ea_other;
    }
}

// LEA, PEA, JMP, JSR by class, from (An) on; 0 where the mode is no control mode.
constexpr std::uint8_t lea_time[] = {4, 0, 0, 8, 12, 8, 12, 8, 12};
constexpr std::uint8_t pea_time[] = {12, 0, 0, 16, 20, 16, 20, 16, 20};
constexpr std::uint8_t jmp_time[] = {8, 0, 0, 10, 14, 10, 12, 10, 14};
constexpr std::uint8_t jsr_time[] = {16, 0, 0, 18, 22, 18, 20, 18, 22};
// MOVEM base times by class from (An) on: registers to memory, memory to registers.
constexpr std::uint8_t movem_r2m[] = {8, 0, 8, 12, 14, 12, 16, 0, 0};
constexpr std::uint8_t movem_m2r[] = {12, 12, 0, 16, 18, 16, 20, 16, 18};

std::uint32_t control_time(const std::uint8_t* table, int ea) {
    const EaClass k = ea_class(ea);
    return k >= ea_ind && k <= ea_pcindex ? table[k - ea_ind] : 0;
}

bool is_register(int ea) {
    return ((ea >> 3) & 7) <= 1;
}

// MOVE's write: the effective-address time, but -(An) as (An).
std::uint32_t move_dest_cycles(int ea, int size) {
    if (ea_class(ea) == ea_predec) return size == m68k_size_long ? 8 : 4;
    return m68k_interp_ea_cycles(ea, size);
}

}   // namespace

std::uint32_t m68k_interp_cycles(const M68kDecoded* d) {
    const bool lng = d->size == m68k_size_long;
    const std::uint16_t op = d->words[0];
    const std::uint32_t ea = m68k_interp_ea_cycles(d->ea, d->size);
    const std::uint32_t ea_b = m68k_interp_ea_cycles(d->ea, m68k_size_byte);
    switch (d->kind) {
    case m68k_kind_move:
    case m68k_kind_movea: return 4 + ea + move_dest_cycles(d->ea_dest, d->size);
    case m68k_kind_moveq:
    case m68k_kind_nop:
    case m68k_kind_ext:
    case m68k_kind_swap:
    case m68k_kind_trapv:
    case m68k_kind_move_usp: return 4;
    case m68k_kind_move_sr:
    case m68k_kind_move_ccr:
        if (!d->from_sr) return 12 + ea;          // to SR / CCR
        return is_register(d->ea) ? 6 : 8 + ea;   // from SR
    case m68k_kind_ori_ccr:
    case m68k_kind_ori_sr:
    case m68k_kind_andi_ccr:
    case m68k_kind_andi_sr:
    case m68k_kind_eori_ccr:
    case m68k_kind_eori_sr: return 20;
    case m68k_kind_jsr: return control_time(jsr_time, d->ea);
    case m68k_kind_jmp: return control_time(jmp_time, d->ea);
    case m68k_kind_lea: return control_time(lea_time, d->ea);
    case m68k_kind_pea: return control_time(pea_time, d->ea);
    case m68k_kind_bsr: return 18;
    case m68k_kind_bra:
    case m68k_kind_bcc:
    case m68k_kind_dbcc: return 10;
    case m68k_kind_unlk: return 12;
    case m68k_kind_rts:
    case m68k_kind_link: return 16;
    case m68k_kind_rte:
    case m68k_kind_rtr: return 20;
    case m68k_kind_exg: return 6;
    case m68k_kind_movem: {
        const std::uint32_t n = static_cast<std::uint32_t>(__builtin_popcount(d->words[1]));
        const std::uint32_t base = control_time(op & 0x400 ? movem_m2r : movem_r2m, d->ea);
        return base + (lng ? 8 : 4) * n;
    }
    case m68k_kind_movep: return lng ? 24 : 16;
    case m68k_kind_tst: return is_register(d->ea) ? 4 : 4 + ea;
    case m68k_kind_clr:
    case m68k_kind_neg:
    case m68k_kind_negx:
    case m68k_kind_not:
        if (is_register(d->ea)) return lng ? 6 : 4;
        return (lng ? 12 : 8) + ea;
    case m68k_kind_ori:
    case m68k_kind_andi:
    case m68k_kind_subi:
    case m68k_kind_addi:
    case m68k_kind_eori:
        if (is_register(d->ea)) return lng ? 16 : 8;
        return (lng ? 20 : 12) + ea;
    case m68k_kind_cmpi:
        if (is_register(d->ea)) return lng ? 14 : 8;
        return (lng ? 12 : 8) + ea;
    case m68k_kind_addq:
    case m68k_kind_subq:
        if (ea_class(d->ea) == ea_an) return 8;
        if (is_register(d->ea)) return lng ? 8 : 4;
        return (lng ? 12 : 8) + ea;
    case m68k_kind_cmp: return (lng ? 6 : 4) + ea;
    case m68k_kind_add:
    case m68k_kind_sub:
    case m68k_kind_and:
    case m68k_kind_or:
    case m68k_kind_eor: {
        // Bit 8 set: Dn,<ea> (EOR always), a read-modify-write of memory unless <ea> is Dn.
        if ((op & 0x100) && !is_register(d->ea)) return (lng ? 12 : 8) + ea;
        if (!lng) return 4 + ea;
        const EaClass k = ea_class(d->ea);
        return 6 + ea + (k == ea_dn || k == ea_an || k == ea_imm ? 2 : 0);
    }
    case m68k_kind_adda:
    case m68k_kind_suba: {
        if (!lng) return 8 + ea;
        const EaClass k = ea_class(d->ea);
        return 6 + ea + (k == ea_dn || k == ea_an || k == ea_imm ? 2 : 0);
    }
    case m68k_kind_cmpa: return 6 + ea;
    case m68k_kind_addx:
    case m68k_kind_subx:
        if (d->memory_form) return lng ? 30 : 18;
        return lng ? 8 : 4;
    case m68k_kind_abcd:
    case m68k_kind_sbcd: return d->memory_form ? 18 : 6;
    case m68k_kind_cmpm: return lng ? 20 : 12;
    case m68k_kind_lsl:
    case m68k_kind_lsr:
    case m68k_kind_asl:
    case m68k_kind_asr:
    case m68k_kind_rol:
    case m68k_kind_ror:
    case m68k_kind_roxl:
    case m68k_kind_roxr:
        if (d->memory_shift) return 8 + m68k_interp_ea_cycles(d->ea, m68k_size_word);
        if (op & 0x20) return lng ? 8 : 6;   // register count: the executor adds 2n
        return (lng ? 8 : 6) + 2 * static_cast<std::uint32_t>(d->imm);
    case m68k_kind_scc:
    case m68k_kind_nbcd: return is_register(d->ea) ? 6 : 8 + ea_b;
    case m68k_kind_tas: return is_register(d->ea) ? 4 : 10 + ea_b;
    case m68k_kind_btst:
    case m68k_kind_bchg:
    case m68k_kind_bclr:
    case m68k_kind_bset: {
        const bool is_static = d->reg < 0;   // the bit number an immediate
        if (is_register(d->ea)) {
            static_assert(m68k_kind_bset - m68k_kind_btst == 3, "BTST, BCHG, BCLR, BSET in order");
            static constexpr std::uint8_t dn_time[4][2] = {{6, 10}, {8, 12}, {10, 14}, {8, 12}};
            return dn_time[d->kind - m68k_kind_btst][is_static ? 1 : 0];
        }
        if (d->kind == m68k_kind_btst) return (is_static ? 8 : 4) + ea_b;
        return (is_static ? 12 : 8) + ea_b;
    }
    case m68k_kind_muls:
    case m68k_kind_mulu: return 38 + ea;   // the executor adds 2n for the source word
    case m68k_kind_divs: return 158 + ea;
    case m68k_kind_divu: return 140 + ea;
    case m68k_kind_chk: return 10 + ea;
    case m68k_kind_trap: return 34;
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
            // A handler that returned through an RTS at depth 0 ends with its RTE too. The
            // RTE is charged, not executed: the caller restores what it would pop.
            if (depth <= 0 && (flow & m68k_flow_rte)) {
                interp_charge(e->cost);
                return 0;
            }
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
