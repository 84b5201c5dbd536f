// machine.h — the emulated console as one block, and its frame loop.
//
// State: MachineState machine (VDP, bus and I/O, Z80, the Z80's T-state carry and the
//        line clock), stored raw in save states (layout fixed, see static_asserts);
//        its pointer fields are re-installed after every reset and load.
// Frame: machine_run_frame runs 262 lines of 3420 master clocks. Per line: the VDP's
//        line event, a 488-cycle slice of the game fiber, a pending V-interrupt, 228
//        Z80 T-states (with the overrun carried to the next line), the H- and
//        V-interrupts, then the line rendered through the host's callback.
// Save states: machine_save / machine_load (a load is checked whole before it is
//        taken; a refused load leaves the machine as it was).
// Not modelled: anything finer than a line (the 68000 and Z80 alternate per line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "sysbus.h"
#include "vdp.h"
#include "z80.h"

inline constexpr std::uint32_t machine_line_clocks = 3420;
inline constexpr int machine_lines_per_frame = 262;
inline constexpr std::uint32_t machine_slice_cycles = 488;
inline constexpr std::uint32_t machine_z80_line_tstates = 228;
inline constexpr std::uint32_t machine_z80_tstate_clocks = 15;
inline constexpr std::uint32_t machine_m68k_cycle_clocks = 7;

struct MachineState {
    VdpState vdp;
    SysBusState bus;
    Z80State z80;
    std::uint32_t z80_cycle_carry;    // T-states by which the last Z80 line overran 228
    std::uint32_t line_clock_total;   // master clocks at the start of the line, since reset
};

static_assert(sizeof(VdpState) == 65824);
static_assert(sizeof(Z80State) == 80);
static_assert(sizeof(MachineState) == 90576);
static_assert(offsetof(MachineState, vdp) == 0);
static_assert(offsetof(MachineState, bus) == 0x10120);
static_assert(offsetof(MachineState, z80) == 0x16178);
static_assert(offsetof(MachineState, z80_cycle_carry) == 0x161C8);
static_assert(offsetof(MachineState, line_clock_total) == 0x161CC);

extern MachineState machine;

// Machine globals outside the block (not saved).
extern std::uint32_t machine_frame;   // frames run since start
extern std::uint32_t current_line;
extern std::uint32_t line_base;        // current_line * 3420
extern std::uint32_t z80_line_clock;   // master clocks of the Z80 into the line

// line_callback(context, output line, ARGB pixels, pixel count).
using MachineLineCallback = void (*)(void* context, int line, const std::uint32_t* pixels,
                                     int width);

void machine_reset();
void machine_run_frame(MachineLineCallback line_callback, void* context);
int machine_save(std::FILE* file);
int machine_load(std::FILE* file);

// The Z80's time within the frame in master clocks, and its PC.
std::uint32_t z80_master_clock();
std::uint16_t z80_current_pc();

void devtrace_snd_ring_stub(const char* name);
void devtrace_z80_dump_stub(const char* name);
