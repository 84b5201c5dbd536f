// runtime.cpp — the runtime's records (GlueState, work RAM, the ROM image) and the
// fallback interpreter's connection to them.
//
// The interpreter reaches memory through the bus entry points and charges its
// instructions to the counters of glue_account, calling glue_on_budget as it does, so
// interpreted and translated instructions are accounted alike. It is attached here,
// when the program starts, so that it is in place before any code can run: this file is
// part of every program that has the runtime's records.
#include "bus.h"
#include "glue.h"
#include "glue_state.h"
#include "m68k.h"
#include "m68k_memory.h"

GlueState glue{};
alignas(64) std::uint8_t m68k_work_ram[m68k_work_ram_size];
alignas(64) std::uint8_t m68k_rom_image[m68k_rom_image_capacity];
std::uint32_t m68k_rom_size = 0;

namespace {

std::uint8_t interp_read8(void*, std::uint32_t addr) {
    return bus_read8(addr);
}
std::uint16_t interp_read16(void*, std::uint32_t addr) {
    return bus_read16(addr);
}
std::uint32_t interp_read32(void*, std::uint32_t addr) {
    return bus_read32(addr);
}
void interp_write8(void*, std::uint32_t addr, std::uint8_t value) {
    bus_write8(addr, value);
}
void interp_write16(void*, std::uint32_t addr, std::uint16_t value) {
    bus_write16(addr, value);
}
void interp_write32(void*, std::uint32_t addr, std::uint32_t value) {
    bus_write32(addr, value);
}
void interp_budget_reached(void*) {
    glue_on_budget();
}
// An RTE ends the dispatch loop that called the RAM code, as it would have on the 68000.
void interp_ram_code_rte(void*) {
    *glue.unwind_active = 1;
}

const M68kSystem interp_bus{
    interp_read8,
    interp_read16,
    interp_read32,
    interp_write8,
    interp_write16,
    interp_write32,
    interp_ram_code_rte,
    nullptr,
    {&glue.insn_count, &glue.cycle_acc, &glue.frame_cycles, &glue.budget, interp_budget_reached},
    m68k_rom_image,
    m68k_work_ram,
};
static_assert(m68k_rom_image_capacity == m68k_code_rom_size);
static_assert(m68k_work_ram_size == m68k_code_ram_size);

const bool interp_attached = (m68k_interp_attach(&interp_bus), true);

}   // namespace
