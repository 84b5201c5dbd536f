// z80_cpm.h — a Z80 on a flat 64 KiB memory in a minimal CP/M environment, shared by the
// instruction exerciser test and the Z80 benchmark.
//
// Memory: one 64 KiB array behind the core's callbacks (the array is the callbacks'
//   context), or handed to z80_step_ram as plain RAM (z80_flat_ram); ports read $FF
//   and writes to them are dropped.
// CP/M: the program at $0100; $0005 holds a RET and the word at $0006 gives the top of
//   memory ($F000), where SP starts. A call to $0005 is the system call, answered by the
//   runner before the RET runs (z80_cpm_system_call: C = 2 prints E, C = 9 the text at
//   DE up to '$'); reaching $0000 ends the run (it holds a HALT that is never reached).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "z80.h"

namespace z80_cpm {

struct Z80CpmMachine {
    std::uint8_t mem[65536];
    Z80State z;
};

inline std::uint8_t z80_flat_read(void* ctx, std::uint16_t addr) {
    return static_cast<const std::uint8_t*>(ctx)[addr];
}
inline void z80_flat_write(void* ctx, std::uint16_t addr, std::uint8_t value) {
    static_cast<std::uint8_t*>(ctx)[addr] = value;
}
inline std::uint8_t z80_flat_port_in(Z80State*, std::uint8_t) {
    return 0xFF;
}
inline void z80_flat_port_out(Z80State*, std::uint8_t, std::uint8_t) {}

// Clears the memory and resets the core onto it, PC 0.
inline void z80_flat_reset(Z80CpmMachine& m) {
    std::memset(m.mem, 0, sizeof m.mem);
    z80_reset(&m.z);
    m.z.mem_read = z80_flat_read;
    m.z.mem_write = z80_flat_write;
    m.z.port_in = z80_flat_port_in;
    m.z.port_out = z80_flat_port_out;
    m.z.ctx = m.mem;
}

// The whole flat memory as plain RAM for z80_step_ram: the same bytes the callbacks
// reach, without the calls.
inline Z80Ram z80_flat_ram(Z80CpmMachine& m) {
    return Z80Ram{m.mem, sizeof m.mem, 0xFFFF};
}

inline constexpr std::uint16_t z80_cpm_program = 0x0100;
inline constexpr std::uint16_t z80_cpm_system_call = 0x0005;
inline constexpr std::uint16_t z80_cpm_top = 0xF000;

// A fresh machine with the CP/M program file at $0100 and PC on it. Returns the bytes
// read, or -1 when the file cannot be opened.
inline long z80_cpm_load(Z80CpmMachine& m, const char* path) {
    z80_flat_reset(m);
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return -1;
    const long size = static_cast<long>(
        std::fread(m.mem + z80_cpm_program, 1, sizeof m.mem - z80_cpm_program - 0x1000, f));
    std::fclose(f);
    m.mem[0x0000] = 0x76;                // HALT: never reached, the run ends when PC gets here
    m.mem[z80_cpm_system_call] = 0xC9;   // RET: the system call returns
    m.mem[0x0006] = static_cast<std::uint8_t>(z80_cpm_top);
    m.mem[0x0007] = static_cast<std::uint8_t>(z80_cpm_top >> 8);
    m.z.pc = z80_cpm_program;
    m.z.sp = z80_cpm_top;
    return size;
}

// The text of the system call the core is about to make (PC at $0005), one character
// at a time to put(ch); other calls print nothing.
template <class Put> void z80_cpm_print(const Z80CpmMachine& m, Put put) {
    const Z80State& z = m.z;
    if (z.c == 2) {
        put(static_cast<char>(z.e));
    } else if (z.c == 9) {
        for (std::uint16_t a = static_cast<std::uint16_t>(z.d << 8 | z.e); m.mem[a] != '$';
             a = static_cast<std::uint16_t>(a + 1))
            put(static_cast<char>(m.mem[a]));
    }
}

}   // namespace z80_cpm
