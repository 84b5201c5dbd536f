// m68k_interp_mem.h — the interpreter's loads, stores and cycle charge (internal to the
// interpreter).
//
// Every access goes to the attached M68kSystem; with a flat buffer installed
// (m68k_interp_use_flat_memory) loads and stores go to that buffer instead, big-endian,
// with 24-bit addresses. The test is one predictable branch per access. The system
// record is held by value, so a call costs the two loads of its function and context.
#pragma once

#include <cstdint>

#include "m68k.h"

extern M68kSystem interp_system;                  // the attached system (a copy)
extern const M68kSystem interp_detached_system;   // all ones, no clock, no code
extern std::uint8_t* interp_flat_memory;          // null: the attached system

inline std::uint8_t interp_read8(std::uint32_t a) {
    if (std::uint8_t* m = interp_flat_memory) return m[a & 0xFFFFFFu];
    return interp_system.read8(interp_system.ctx, a);
}

inline std::uint16_t interp_read16(std::uint32_t a) {
    if (std::uint8_t* m = interp_flat_memory)
        return static_cast<std::uint16_t>((m[a & 0xFFFFFFu] << 8) | m[(a + 1u) & 0xFFFFFFu]);
    return interp_system.read16(interp_system.ctx, a);
}

inline std::uint32_t interp_read32(std::uint32_t a) {
    if (interp_flat_memory)
        return (static_cast<std::uint32_t>(interp_read16(a)) << 16) | interp_read16(a + 2u);
    return interp_system.read32(interp_system.ctx, a);
}

inline void interp_write8(std::uint32_t a, std::uint32_t v) {
    if (std::uint8_t* m = interp_flat_memory) {
        m[a & 0xFFFFFFu] = static_cast<std::uint8_t>(v);
        return;
    }
    interp_system.write8(interp_system.ctx, a, static_cast<std::uint8_t>(v));
}

inline void interp_write16(std::uint32_t a, std::uint32_t v) {
    if (std::uint8_t* m = interp_flat_memory) {
        m[a & 0xFFFFFFu] = static_cast<std::uint8_t>(v >> 8);
        m[(a + 1u) & 0xFFFFFFu] = static_cast<std::uint8_t>(v);
        return;
    }
    interp_system.write16(interp_system.ctx, a, static_cast<std::uint16_t>(v));
}

inline void interp_write32(std::uint32_t a, std::uint32_t v) {
    if (interp_flat_memory) {
        interp_write16(a, v >> 16);
        interp_write16(a + 2u, v);
        return;
    }
    interp_system.write32(interp_system.ctx, a, v);
}

// Cycles of an instruction that depend on its data (a shift by a register count), added
// before the instruction's charge, which checks the budget.
inline void interp_add_cycles(std::uint32_t cycles) {
    const M68kClock& clock = interp_system.clock;
    *clock.cycle_acc += cycles;
    *clock.frame_cycles += cycles;
}

// The cost of one executed instruction, charged to the attached system's clock.
inline void interp_charge(std::uint32_t cycles) {
    const M68kClock& clock = interp_system.clock;
    ++*clock.insn_count;
    *clock.cycle_acc += cycles;
    *clock.frame_cycles += cycles;
    if (*clock.cycle_acc >= *clock.budget) [[unlikely]]
        clock.budget_reached(interp_system.ctx);
}

// Whether a 24-bit address lies in the ROM or the RAM code area the system has.
inline bool interp_in_rom(std::uint32_t a) {
    return a < m68k_code_rom_size && interp_system.rom;
}
inline bool interp_in_ram(std::uint32_t a) {
    return a >= m68k_code_ram_start && interp_system.ram;
}
