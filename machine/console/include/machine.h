// machine.h — the console around the 68000: its memory map, interrupts, the machine
// frame and the machine-state hash.
//
// Below it the translation runtime (glue.h, bus.h) and the 68000 (m68k.h); beside it the
// chips (vdp.h, z80.h, audio.h, fm_chip.h). The runtime calls up into the console through
// hooks only: the console installs its memory map (bus_set_memory_map) and its interrupt
// service and sound-CPU view (glue_set_console) when the program starts.
//
// Memory map (sysbus_*): the address decoder as both processors see it.
// Interrupts (glue_raise_irq and kin): raising and serving the VDP's interrupts.
// Machine frame (machine_*): the whole console as one block and its frame loop.
// State hash (state_hash*): one 64-bit fingerprint of the whole machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "bytes.h"
#include "vdp.h"
#include "z80.h"

// ---- Memory map ----------------------------------------------------------------------------
//
// The 68000's 24-bit map beyond work RAM and ROM (VDP ports, the Z80 area with the
// YM2612, the I/O ports with the control pads, the Z80 bus and reset registers, the
// cartridge save RAM) and the Z80's 16-bit map (its 8 KiB of RAM, the YM2612, the
// bank register, the PSG and the banked window onto the 68000 map).
//
// State: SysBusState, stored raw inside MachineState and so inside save states (layout
//        fixed, see the static_asserts). It keeps the chip state the CPUs can read
//        back: YM2612 status with timer B, the pad protocol counters, the save RAM.
// Entry: sysbus_read16 / sysbus_write16 / sysbus_write8 (68000 view),
//        sysbus_z80_read / sysbus_z80_write (Z80 view). The address-only forms work on
//        the machine's own bus record and are what the bus entry points call.
// Sound-chip writes are not applied here: they are stamped with their master-clock
// time within the frame and queued for the mixer (audio_queue_push).
// Not modelled: YM2612 timer A, the I/O control registers' effect on pad reads,
// serial I/O, anything the cartridge could map beyond save RAM.

inline constexpr std::uint32_t sysbus_sram_capacity = 16384;
inline constexpr std::uint64_t sysbus_frame_clocks = 896040;   // master clocks per frame
inline constexpr std::uint32_t sysbus_timer_b_unit = 16128;    // master clocks per timer B count

struct SysBusState {
    VdpState* vdp;   // re-installed after every load; stored as 0
    std::uint8_t z80_ram[8192];
    std::uint32_t bank;             // 9 bits: 68000 address bits 15-23 of the Z80's $8000 window
    std::uint32_t reserved0;        // always 0
    std::uint8_t busreq;            // 1 = the 68000 holds the Z80 bus
    std::uint8_t z80_reset_off;     // 1 = Z80 reset line released
    std::uint8_t z80_reset_latch;   // 1 = reset asserted since the Z80 last ran
    std::uint8_t ym_addr[2];        // register latched by the address port of part I / II
    std::uint8_t ym_timer_b;        // last value of register $26
    std::uint8_t ym_timer_ctrl;     // last value of register $27
    std::uint8_t ym_status;         // bit 1 timer B overflow, bit 0 timer A overflow
    std::uint8_t ym_timer_b_on;
    std::uint8_t pad0[7];
    std::uint64_t ym_timer_b_next;     // absolute master clock of the next overflow
    std::uint64_t ym_timer_b_period;   // master clocks per period; 0 = not yet computed
    std::uint16_t pad_buttons[2];      // 1 = pressed; bit layout pad_btn_*
    std::uint8_t pad_six[2];           // 1 = six-button protocol
    std::uint8_t th_count[2];          // TH falling edges since the buttons were set (max 255)
    std::uint8_t th_state[2];          // TH bit ($40 or 0) of the last data write
    std::uint8_t pad_data[2];          // data latches of ports 1 and 2
    std::uint8_t exp_data;             // data latch of port 3
    std::uint8_t pad_ctrl[3];          // control registers of ports 1-3
    std::uint8_t io_version;           // $80 after sysbus_init
    std::uint8_t sram[sysbus_sram_capacity];
    std::uint8_t pad1[3];
    std::uint32_t sram_start;   // first address of the window (even)
    std::uint32_t sram_end;     // last address of the window (inclusive)
    std::uint32_t sram_size;    // sram_end - sram_start + 1, at most 16384
    std::uint8_t sram_present;
    std::uint8_t sram_enabled;
    std::uint8_t pad2[6];
};

static_assert(sizeof(SysBusState) == 24664);
static_assert(offsetof(SysBusState, z80_ram) == 0x0008);
static_assert(offsetof(SysBusState, bank) == 0x2008);
static_assert(offsetof(SysBusState, busreq) == 0x2010);
static_assert(offsetof(SysBusState, z80_reset_off) == 0x2011);
static_assert(offsetof(SysBusState, z80_reset_latch) == 0x2012);
static_assert(offsetof(SysBusState, ym_addr) == 0x2013);
static_assert(offsetof(SysBusState, ym_timer_b) == 0x2015);
static_assert(offsetof(SysBusState, ym_timer_ctrl) == 0x2016);
static_assert(offsetof(SysBusState, ym_status) == 0x2017);
static_assert(offsetof(SysBusState, ym_timer_b_on) == 0x2018);
static_assert(offsetof(SysBusState, ym_timer_b_next) == 0x2020);
static_assert(offsetof(SysBusState, ym_timer_b_period) == 0x2028);
static_assert(offsetof(SysBusState, pad_buttons) == 0x2030);
static_assert(offsetof(SysBusState, pad_six) == 0x2034);
static_assert(offsetof(SysBusState, th_count) == 0x2036);
static_assert(offsetof(SysBusState, th_state) == 0x2038);
static_assert(offsetof(SysBusState, pad_data) == 0x203A);
static_assert(offsetof(SysBusState, exp_data) == 0x203C);
static_assert(offsetof(SysBusState, pad_ctrl) == 0x203D);
static_assert(offsetof(SysBusState, io_version) == 0x2040);
static_assert(offsetof(SysBusState, sram) == 0x2041);
static_assert(offsetof(SysBusState, sram_start) == 0x6044);
static_assert(offsetof(SysBusState, sram_end) == 0x6048);
static_assert(offsetof(SysBusState, sram_size) == 0x604C);
static_assert(offsetof(SysBusState, sram_present) == 0x6050);
static_assert(offsetof(SysBusState, sram_enabled) == 0x6051);

// Pad button word (1 = pressed).
enum : std::uint16_t {
    pad_btn_up = 1u << 0,
    pad_btn_down = 1u << 1,
    pad_btn_left = 1u << 2,
    pad_btn_right = 1u << 3,
    pad_btn_b = 1u << 4,
    pad_btn_c = 1u << 5,
    pad_btn_a = 1u << 6,
    pad_btn_start = 1u << 7,
    pad_btn_x = 1u << 8,
    pad_btn_y = 1u << 9,
    pad_btn_z = 1u << 10,
    pad_btn_mode = 1u << 11,
};

// The machine's bus record (inside MachineState).
extern SysBusState* const sysbus_main;

// Colour table: 64 normal, 64 shadow, 64 highlight ARGB colours, then opaque black at
// index 192. Indices 193-255 also read opaque black, so any 8-bit colour index is safe.
inline constexpr std::size_t sysbus_colour_count = 256;
inline constexpr std::uint32_t sysbus_opaque_black = 0xFF000000u;
extern std::uint32_t sysbus_colours[sysbus_colour_count];
// Counts the changes to the colour table: sysbus_cram_changed adds one when it changes an
// entry, and so must every other writer of sysbus_colours after it writes. The line
// conversion keeps what it made of the table until the count moves.
extern std::uint32_t sysbus_colour_changes;

void sysbus_init(SysBusState* bus, VdpState* vdp);

// 68000 view.
std::uint16_t sysbus_read16(SysBusState* bus, std::uint32_t addr);
void sysbus_write16(SysBusState* bus, std::uint32_t addr, std::uint16_t value);
void sysbus_write8(SysBusState* bus, std::uint32_t addr, std::uint8_t value);

// The same on the machine's bus; the bus entry points call these for every address
// that is not work RAM or ROM. A byte read is the high (even address) or low (odd)
// byte of the word read at addr & ~1.
std::uint8_t sysbus_read8(std::uint32_t addr);
std::uint16_t sysbus_read16(std::uint32_t addr);
void sysbus_write8(std::uint32_t addr, std::uint8_t value);
void sysbus_write16(std::uint32_t addr, std::uint16_t value);

// Z80 view (ports arrive here as (B << 8) | port).
std::uint8_t sysbus_z80_read(SysBusState* bus, std::uint16_t addr);
void sysbus_z80_write(SysBusState* bus, std::uint16_t addr, std::uint8_t value);

// Save-RAM window.
void sysbus_sram_from_header(SysBusState* bus);
void sysbus_sram_set_range(SysBusState* bus, std::uint32_t start, std::uint32_t end);
std::uint8_t* sysbus_sram_data(SysBusState* bus);
std::uint32_t sysbus_sram_size(const SysBusState* bus);

// Checks a bus record that came from a file: null when the bus could have reached it,
// else what is wrong with it (an index out of range, a flag or status bit the bus never
// sets). A flag the model never clears would hold for ever: a loaded FM busy bit keeps the
// game's busy wait from ending.
const char* sysbus_state_problem(const SysBusState* bus);

// Pads (ports 0 and 1).
void pad_set_buttons(int port, std::uint16_t buttons);
void pad_set_six_button(int port, int flag);
std::uint8_t sysbus_pad_read(const SysBusState* bus, int port);

// VDP callbacks.
void sysbus_cram_changed(void* context, int index, std::uint16_t value);
std::uint16_t vdp_dma_read_callback(void* context, std::uint32_t addr);

// ---- Machine frame -------------------------------------------------------------------------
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

// Checks a machine block that came from a file, every part of it: null when the machine
// could have reached it, else what is wrong (the bus record's, the VDP's and the Z80's
// checks, the VDP line past the frame's last, Z80 interrupt data other than $FF, a Z80
// carry of z80_longest_step or more). The block is then refused as a whole: a state the
// machine cannot reach may not be able to run on.
const char* machine_state_problem(const MachineState& m);

// Machine globals outside the block (not saved).
extern std::uint32_t machine_frame;   // frames run since start
extern std::uint32_t current_line;
extern std::uint32_t line_base;        // current_line * 3420
extern std::uint32_t z80_line_clock;   // master clocks of the Z80 into the line
// 1 (the default): the Z80's idle loops are counted rather than run where nothing but the
// loop itself can run until the line ends (same state, cycles and write times as running
// them); 0 runs every instruction, for tests that compare the two.
extern int machine_z80_idle_skip;
// 1 (the default): rendered lines are converted to ARGB with the processor's byte permutes
// where it has them; 0 looks every pixel up in sysbus_colours. The same pixels either way.
extern int machine_colour_fast;

// line_callback(context, output line, ARGB pixels, pixel count).
using MachineLineCallback = void (*)(void* context, int line, const std::uint32_t* pixels,
                                     int width);
// Where a rendered line's pixels are converted to, when set: line_target(context, output
// line, pixel count) returns a row of at least that many pixels, and the line callback
// then gets that row as its pixels (so it need not copy them); null leaves the line in the
// machine's own buffer. Null by default. A row is taken to keep what was converted into
// it: a line whose row, width, colours and indices are those the row was last converted
// from is not converted again.
using MachineLineTarget = std::uint32_t* (*)(void* context, int line, int width);
extern MachineLineTarget machine_line_target;
// Forgets what the target's rows were converted from: for rows freed, moved or written by
// anything but the machine. machine_reset does it too.
void machine_forget_target_rows();

// Where the frame's time goes, for the frame benchmark: while machine_profile_clock is set,
// machine_run_frame adds its ticks to machine_profile: the game (the 68000's slices and
// interrupt handlers, with the bus work they do), the Z80, and the rendered lines with
// their callbacks. Null by default, and then nothing is measured.
struct MachineProfile {
    std::uint64_t game;
    std::uint64_t z80;
    std::uint64_t video;
};
extern std::uint64_t (*machine_profile_clock)();
extern MachineProfile machine_profile;

// A rendered line's colour indices as ARGB pixels through sysbus_colours, as the frame
// hands them to the line callback.
void machine_convert_line(const std::uint8_t* indices, std::uint32_t* pixels, int width);

void machine_reset();
void machine_run_frame(MachineLineCallback line_callback, void* context);
int machine_save(std::FILE* file);
int machine_load(std::FILE* file);

// The Z80's time within the frame in master clocks, and its PC.
std::uint32_t z80_master_clock();
std::uint16_t z80_current_pc();

void devtrace_snd_ring_stub(const char* name);
void devtrace_z80_dump_stub(const char* name);

// ---- Interrupts ----------------------------------------------------------------------------
//
// The VDP interrupts the 68000 at level 6 once per frame (V-interrupt) and at level 4
// on programmed lines (H-interrupt). The machine frame raises them at the end of a
// line; the handler (GameSpec.vint_entry / hint_entry) then runs at once, whole, on the
// main fiber while the game fiber stays suspended where it last gave control back, as if
// the interrupt had arrived at that instruction. Around a handler the register record,
// the stack balance, the return-unwind counters and the 256 bytes of work RAM below
// GameSpec.irq_stack_top are saved and restored: the interrupted game state stays as it was.
// A handler's time: on the console a handler runs over the following lines with the mask
// raised to its level until its RTE. Here its cycles are paid after it: as debt
// (glue.irq_debt) that the game's next slices pay before the game runs again, and as the
// handler's time (glue.handler_time), which every following line takes its cycles from,
// the game running or waiting. Until that time has passed, requests meet the handler's
// mask as well as SR's; a handler of one line's 488 cycles or fewer leaves no mask behind.
// Masking: a V-interrupt that meets a mask of 6 or 7 (SR's or a running handler's) is
// held pending and never lost, served after a later slice as soon as the mask allows
// (glue_deliver_pending_vint); an H-interrupt that meets a mask of 4 or more, or a
// handler running on the game fiber, is dropped. Dropping it is this model's rule: the
// console holds the H-interrupt request too, until the mask lets level 4 through.
// The VDP's held request: a V-blank with the enable bit clear keeps its V-interrupt
// request; setting the bit (vdp_take_vint_raise) releases it mid-slice as a pending
// request (glue_request_vint), served after the slice as soon as the mask allows.
// Interleave mode (irq_interleave): a V-interrupt that finds the game waiting is handed
// to the game fiber, which serves it itself (glue_service_irq) as part of its slice.

// Master clocks added to the 68000's chip-write stamps while a handler runs on the
// main fiber (the Z80's point in the line minus the frame's 68000 time); 0 otherwise.
extern std::int32_t irq_stamp_correction;

// MachineSettings.interleave_irq (0 by default); tests may set it directly.
extern std::int32_t irq_interleave;

void glue_raise_irq(int level, MachineState* machine);
void glue_request_vint();   // from the bus, mid-slice: a V-interrupt request, held pending
int glue_deliver_pending_vint(MachineState* machine);      // 1 when served now
void glue_service_vint(MachineState* machine);             // main fiber
void glue_service_irq(int level, MachineState* machine);   // game fiber (interleave mode)
int glue_pending_vint_get();

// Bytes of work RAM below GameSpec.irq_stack_top saved around every handler.
inline constexpr std::uint32_t irq_ram_window = 256;

// ---- Machine-state hash --------------------------------------------------------------------
//
// Ten sub-hashes — 68000 registers, frame timing, work RAM, Z80 registers, Z80 RAM, the
// bus and I/O record, the VDP, the FM chip, the PSG and the pending chip writes — are
// each FNV-1a 64 over the bytes listed in machine_hash.cpp, and the combined hash is
// FNV-1a over the ten values. All of them start from the offset basis
// state_hash_basis ($14650FB0739D0383), not the usual FNV basis: the values printed by
// earlier builds depend on it (the basis is in bytes.h, shared with the FM chip and the
// sound road). Multi-byte values are fed little-endian.
// Left out on purpose: the 68000 PC and padding, pointers, the YM2612 timer fields of
// the bus record, reserved bytes.

struct StateHashRecord {
    std::uint64_t cpu;
    std::uint64_t timing;
    std::uint64_t ram;
    std::uint64_t z80_cpu;
    std::uint64_t z80_ram;
    std::uint64_t bus;
    std::uint64_t vdp;
    std::uint64_t fm;
    std::uint64_t psg;
    std::uint64_t queue;
};

// Computes the ten sub-hashes (stored into *record when it is not null) and returns the
// combined hash.
std::uint64_t state_hash(StateHashRecord* record);
std::uint64_t state_hash_z80();
std::uint64_t state_hash_bus();
std::uint64_t state_hash_vdp();
// The sound fingerprint ("audio_state_fnv1a64"): fm, psg and queue of a record.
std::uint64_t state_hash_audio(const StateHashRecord& record);
