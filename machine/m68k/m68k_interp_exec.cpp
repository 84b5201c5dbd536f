// m68k_interp_exec.cpp — the interpreter's module state and m68k_interp_execute (the
// executor itself is m68k_interp_exec.h).

#include <cstdlib>

#include "m68k.h"
#include "m68k_interp_exec.h"
#include "m68k_interp_mem.h"

namespace {

// The machine before anything is attached: open bus, no clock, no code.
std::uint8_t detached_read8(void*, std::uint32_t) {
    return 0xFF;
}
std::uint16_t detached_read16(void*, std::uint32_t) {
    return 0xFFFF;
}
std::uint32_t detached_read32(void*, std::uint32_t) {
    return 0xFFFFFFFFu;
}
void detached_write8(void*, std::uint32_t, std::uint8_t) {}
void detached_write16(void*, std::uint32_t, std::uint16_t) {}
void detached_write32(void*, std::uint32_t, std::uint32_t) {}
void detached_ram_code_rte(void*) {}

// The clock before anything is attached: counts that nothing reads, no budget.
std::uint64_t detached_insn_count = 0;
std::uint32_t detached_cycle_acc = 0;
std::uint32_t detached_frame_cycles = 0;
constexpr std::uint32_t detached_budget = 0xFFFFFFFFu;
void detached_budget_reached(void*) {}

}   // namespace

constinit const M68kSystem interp_detached_system{
    detached_read8,
    detached_read16,
    detached_read32,
    detached_write8,
    detached_write16,
    detached_write32,
    detached_ram_code_rte,
    nullptr,
    {&detached_insn_count, &detached_cycle_acc, &detached_frame_cycles, &detached_budget,
     detached_budget_reached},
    nullptr,
    nullptr,
};
constinit M68kSystem interp_system = interp_detached_system;
std::uint8_t* interp_flat_memory = nullptr;

std::uint32_t interp_fault_pc = 0;
std::uint16_t interp_fault_opcode = 0;
bool interp_invalid_ea = false;
std::uint32_t interp_taken_targets[interp_taken_target_capacity];
int interp_taken_target_count = 0;
std::uint8_t* interp_coverage = nullptr;

bool interp_coverage_failed = false;

void m68k_interp_note_target(std::uint32_t addr) {
    addr &= 0xFFFFFFu;
    for (int i = 0; i < interp_taken_target_count; ++i)
        if (interp_taken_targets[i] == addr) return;
    if (interp_taken_target_count < interp_taken_target_capacity)
        interp_taken_targets[interp_taken_target_count++] = addr;
}

int m68k_interp_execute(const M68kDecoded* d, std::uint32_t* next_pc) {
    return m68k_interp_execute_inline(d, next_pc);
}
