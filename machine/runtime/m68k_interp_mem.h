// m68k_interp_mem.h — the interpreter's loads and stores (internal to the interpreter).
//
// By default every access goes to the bus entry points; with a flat buffer installed
// (m68k_interp_use_flat_memory) the same accesses go to that buffer, big-endian, with
// 24-bit addresses. The test is one predictable branch per access.
#pragma once

#include <cstdint>

#if __has_include("bus.h")
#include "bus.h"
#else
// ---- TEMPORARY declarations until bus.h lands ----------------------------------------
std::uint8_t bus_read8(std::uint32_t addr);
std::uint16_t bus_read16(std::uint32_t addr);
std::uint32_t bus_read32(std::uint32_t addr);
void bus_write8(std::uint32_t addr, std::uint8_t value);
void bus_write16(std::uint32_t addr, std::uint16_t value);
void bus_write32(std::uint32_t addr, std::uint32_t value);
// ---- end of temporary declarations ----------------------------------------------------
#endif

extern std::uint8_t* interp_flat_memory;   // null: the bus entry points

inline std::uint8_t interp_read8(std::uint32_t a) {
    if (std::uint8_t* m = interp_flat_memory) return m[a & 0xFFFFFFu];
    return bus_read8(a);
}

inline std::uint16_t interp_read16(std::uint32_t a) {
    if (std::uint8_t* m = interp_flat_memory)
        return static_cast<std::uint16_t>((m[a & 0xFFFFFFu] << 8) | m[(a + 1u) & 0xFFFFFFu]);
    return bus_read16(a);
}

inline std::uint32_t interp_read32(std::uint32_t a) {
    if (interp_flat_memory)
        return (static_cast<std::uint32_t>(interp_read16(a)) << 16) | interp_read16(a + 2u);
    return bus_read32(a);
}

inline void interp_write8(std::uint32_t a, std::uint32_t v) {
    if (std::uint8_t* m = interp_flat_memory) {
        m[a & 0xFFFFFFu] = static_cast<std::uint8_t>(v);
        return;
    }
    bus_write8(a, static_cast<std::uint8_t>(v));
}

inline void interp_write16(std::uint32_t a, std::uint32_t v) {
    if (std::uint8_t* m = interp_flat_memory) {
        m[a & 0xFFFFFFu] = static_cast<std::uint8_t>(v >> 8);
        m[(a + 1u) & 0xFFFFFFu] = static_cast<std::uint8_t>(v);
        return;
    }
    bus_write16(a, static_cast<std::uint16_t>(v));
}

inline void interp_write32(std::uint32_t a, std::uint32_t v) {
    if (interp_flat_memory) {
        interp_write16(a, v >> 16);
        interp_write16(a + 2u, v);
        return;
    }
    bus_write32(a, v);
}
