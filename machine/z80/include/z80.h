// z80.h — the Zilog Z80 sound CPU, exact to the instruction.
//
// State: Z80State (stored raw in save states; layout fixed, see the static_asserts).
//        F lives in `flags` with its bits reversed (S bit 0 ... C bit 7); F' lives in
//        `f_alt` in the Z80's own order. PUSH AF, POP AF and EX AF,AF' convert.
// Functions: z80_reset clears the record; z80_step runs one instruction (or one
//        halted NOP), adds its T-states to `cycles`, then takes a pending interrupt;
//        z80_step_ram does the same with a block of plain RAM reached directly.
// Wiring: memory through mem_read / mem_write (with `ctx`), except the plain RAM
//        given to z80_step_ram (Z80Ram, kept outside the record so that the
//        record's stored layout stays as it is), ports through port_in /
//        port_out (with the record itself, so the machine can read B for the high
//        address byte; OUTI and its kin call port_out after decrementing B, INI and
//        its kin call port_in before). The machine raises the maskable interrupt by
//        setting z80_irq_request in `irq_state`; the core clears it on acceptance.
//        A halted core waits for it with IFF1 set; PC already points past HALT.
// Modelled: every unprefixed, CB, ED, DD/FD and DDCB form, the undocumented X/Y flags,
//        MEMPTR, SLL, IXH/IXL/IYH/IYL, DDCB register copies, repeated prefixes (the last
//        one wins), EI delay, IM 0/1/2 and HALT, with the published T-state tables.
// Not modelled: bus cycles within an instruction, the interrupt acknowledge bus cycle
//        (mode 0 and 2 use `int_data`), NMI, the Q latch of SCF/CCF (X and Y come from
//        A), the undocumented flags of the I/O block instructions (they set N and Z
//        only), X/Y of IN r,(C) and LD A,I/R (left unchanged), the IM aliases ED 4E and
//        ED 6E (treated as unknown ED opcodes). RETI leaves IFF1 as it is; JP (IX) and
//        JP (IY) load MEMPTR.
#pragma once

#include <cstddef>
#include <cstdint>

struct Z80State;

using Z80MemRead = std::uint8_t (*)(void* ctx, std::uint16_t addr);
using Z80MemWrite = void (*)(void* ctx, std::uint16_t addr, std::uint8_t value);
using Z80PortIn = std::uint8_t (*)(Z80State* z80, std::uint8_t port);
using Z80PortOut = void (*)(Z80State* z80, std::uint8_t port, std::uint8_t value);

struct Z80State {
    Z80MemRead mem_read;
    Z80MemWrite mem_write;
    Z80PortIn port_in;
    Z80PortOut port_out;
    void* ctx;              // context of mem_read and mem_write
    std::uint32_t cycles;   // T-states executed, running total (wraps)
    std::uint16_t pc, sp, ix, iy;
    std::uint16_t memptr;   // the internal WZ register
    std::uint8_t a, b, c, d, e, h, l;
    std::uint8_t a_alt, b_alt, c_alt, d_alt, e_alt, h_alt, l_alt;
    std::uint8_t f_alt;   // F' in the Z80's order: S7 Z6 Y5 H4 X3 P/V2 N1 C0
    std::uint8_t i, r;
    std::uint8_t flags;      // F reversed: S0 Z1 Y2 H3 X4 P/V5 N6 C7
    std::uint8_t ei_delay;   // 1 after EI until the end of that step
    std::uint8_t im;         // interrupt mode 0, 1 or 2
    std::uint8_t int_data;   // mode 0 opcode / mode 2 vector low byte
    std::uint8_t
        irq_state;   // z80_iff1 | z80_iff2 | z80_halted | z80_irq_request | z80_nmi_request
    std::uint8_t reserved[4];
};

static_assert(sizeof(void*) == 8, "Z80State's stored layout assumes 8-byte pointers");
static_assert(sizeof(Z80State) == 80);
static_assert(offsetof(Z80State, mem_read) == 0x00);
static_assert(offsetof(Z80State, mem_write) == 0x08);
static_assert(offsetof(Z80State, port_in) == 0x10);
static_assert(offsetof(Z80State, port_out) == 0x18);
static_assert(offsetof(Z80State, ctx) == 0x20);
static_assert(offsetof(Z80State, cycles) == 0x28);
static_assert(offsetof(Z80State, pc) == 0x2C);
static_assert(offsetof(Z80State, sp) == 0x2E);
static_assert(offsetof(Z80State, ix) == 0x30);
static_assert(offsetof(Z80State, iy) == 0x32);
static_assert(offsetof(Z80State, memptr) == 0x34);
static_assert(offsetof(Z80State, a) == 0x36);
static_assert(offsetof(Z80State, l) == 0x3C);
static_assert(offsetof(Z80State, a_alt) == 0x3D);
static_assert(offsetof(Z80State, l_alt) == 0x43);
static_assert(offsetof(Z80State, f_alt) == 0x44);
static_assert(offsetof(Z80State, i) == 0x45);
static_assert(offsetof(Z80State, r) == 0x46);
static_assert(offsetof(Z80State, flags) == 0x47);
static_assert(offsetof(Z80State, ei_delay) == 0x48);
static_assert(offsetof(Z80State, im) == 0x49);
static_assert(offsetof(Z80State, int_data) == 0x4A);
static_assert(offsetof(Z80State, irq_state) == 0x4B);
static_assert(offsetof(Z80State, reserved) == 0x4C);

// Bits of Z80State::irq_state. Bits 5-7 are not used and survive z80_reset.
enum : std::uint8_t {
    z80_iff1 = 1u << 0,
    z80_iff2 = 1u << 1,
    z80_halted = 1u << 2,
    z80_irq_request = 1u << 3,   // set by the machine, cleared when accepted
    z80_nmi_request = 1u << 4,   // kept in the record; nothing raises it
};

// Bits of F in the Z80's own order (as PUSH AF stores it and as f_alt holds it).
enum : std::uint8_t {
    z80_flag_c = 0x01,
    z80_flag_n = 0x02,
    z80_flag_pv = 0x04,
    z80_flag_x = 0x08,
    z80_flag_h = 0x10,
    z80_flag_y = 0x20,
    z80_flag_z = 0x40,
    z80_flag_s = 0x80,
};

// F between the Z80's order and the reversed order of Z80State::flags (the same
// bit reversal both ways).
std::uint8_t z80_flags_reverse(std::uint8_t f);

// The most T-states one z80_step can add to `cycles` while `int_data` is $FF (as the
// machine keeps it). A run of DD/FD prefixes is one step of up to 256 prefixes at 4
// T-states each; the longest is 255 of them and then DD ED B0 (an LDIR going round
// again: 4 + 21), 1,045 in all, and the mode-0 interrupt taken at its end (RST 38h)
// adds 22. A line that ends with such a step overruns by one less than this at most.
inline constexpr std::uint32_t z80_longest_step = 255 * 4 + 4 + 21 + 22;

// Checks a record that came from a file: null when the core could have reached it, else
// what is wrong with it (interrupt mode above 2, the EI delay not 0 or 1, an irq_state bit
// nothing sets, a reserved byte not 0).
const char* z80_state_problem(const Z80State* z80);

// Clears the record as at power-on: callbacks, ctx, cycles, PC, IX, IY, MEMPTR, B-L,
// the alternate set, I, R, ei_delay, im, int_data and irq_state bits 0-4 to zero;
// SP = 0xFFFF, A = 0xFF, every flag set. The callbacks must be installed before
// the first z80_step.
void z80_reset(Z80State* z80);

// Plain RAM at the bottom of the Z80's map that the core reads and writes itself,
// with no callback: an address below `limit` is `base[addr & mask]` (a mask smaller
// than the area gives its mirrors). Every other address and all port I/O still go
// through the callbacks. Accesses to the area never reach the callbacks, so it
// qualifies only when reading and writing it there would have no other effect.
struct Z80Ram {
    std::uint8_t* base;
    std::uint32_t limit;   // first address not in the area; 0 to 0x10000
    std::uint16_t mask;
};

// Executes one instruction (a halted core executes a NOP without fetching and
// without moving PC), adds its T-states to `cycles`, then handles the EI delay and
// accepts a pending interrupt request when IFF1 is set. The caller measures the
// cost as the change of `cycles`.
void z80_step(Z80State* z80);

// z80_step with `ram` reached directly: the same instruction, T-states and state
// change as z80_step when the callbacks map those addresses to the same bytes.
void z80_step_ram(Z80State* z80, const Z80Ram& ram);
