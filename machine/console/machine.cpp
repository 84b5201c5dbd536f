// machine.cpp — the MachineState block: reset and wiring, the frame loop, save/load.
#include "machine.h"

#include <immintrin.h>

#include <cstdio>
#include <cstring>

#include "audio.h"
#include "bus.h"
#include "glue.h"
#include "glue_state.h"
#include "m68k_memory.h"

MachineState machine;
SysBusState* const sysbus_main = &machine.bus;

std::uint32_t machine_frame = 0;
std::uint32_t current_line = 0;
std::uint32_t line_base = 0;
std::uint32_t z80_line_clock = 0;
int machine_z80_idle_skip = 1;
int machine_colour_fast = 1;
std::uint64_t (*machine_profile_clock)() = nullptr;
MachineLineTarget machine_line_target = nullptr;
MachineProfile machine_profile{};

namespace {

// One rendered line. The renderer may return more than 512 pixels in widescreen
// mode; the buffers leave room for that and the conversion is clamped to them.
constexpr int line_buffer_pixels = 2048;
alignas(64) std::uint8_t line_indices[line_buffer_pixels];
alignas(64) std::uint32_t line_pixels[line_buffer_pixels];

// Scratch copy a state file is read into; it becomes the machine only when it is whole
// and valid.
MachineState load_scratch;

std::uint8_t z80_mem_read(void* ctx, std::uint16_t addr) {
    return sysbus_z80_read(static_cast<SysBusState*>(ctx), addr);
}
void z80_mem_write(void* ctx, std::uint16_t addr, std::uint8_t value) {
    sysbus_z80_write(static_cast<SysBusState*>(ctx), addr, value);
}
// Port I/O lands in the memory map at (B << 8) | port, as the console's sound program
// expects of its port accesses.
std::uint8_t z80_port_in(Z80State* z, std::uint8_t port) {
    return sysbus_z80_read(static_cast<SysBusState*>(z->ctx),
                           static_cast<std::uint16_t>(z->b << 8 | port));
}
void z80_port_out(Z80State* z, std::uint8_t port, std::uint8_t value) {
    sysbus_z80_write(static_cast<SysBusState*>(z->ctx),
                     static_cast<std::uint16_t>(z->b << 8 | port), value);
}

void z80_release_reset(Z80State& z) {
    z.irq_state &= static_cast<std::uint8_t>(~0x1Fu);
    z.pc = 0;
    z.ei_delay = 0;
    z.im = 0;
    z.int_data = 0xFF;
}

void wire(MachineState& m) {
    m.bus.vdp = &m.vdp;
    m.vdp.dma_read = vdp_dma_read_callback;
    m.vdp.dma_read_ctx = &m.bus;
    m.vdp.cram_changed = sysbus_cram_changed;
    m.vdp.cram_changed_ctx = &m.bus;
    m.z80.mem_read = z80_mem_read;
    m.z80.mem_write = z80_mem_write;
    m.z80.port_in = z80_port_in;
    m.z80.port_out = z80_port_out;
    m.z80.ctx = &m.bus;
}

void clear_pointers(MachineState& m) {
    m.bus.vdp = nullptr;
    m.vdp.dma_read = nullptr;
    m.vdp.dma_read_ctx = nullptr;
    m.vdp.cram_changed = nullptr;
    m.vdp.cram_changed_ctx = nullptr;
    m.z80.mem_read = nullptr;
    m.z80.mem_write = nullptr;
    m.z80.port_in = nullptr;
    m.z80.port_out = nullptr;
    m.z80.ctx = nullptr;
}

void rebuild_colours(MachineState& m) {
    for (int i = 0; i < 64; ++i) sysbus_cram_changed(&m.bus, i, m.vdp.cram[i]);
    for (std::size_t i = 192; i < sysbus_colour_count; ++i) sysbus_colours[i] = sysbus_opaque_black;
    ++sysbus_colour_changes;
}

// The Z80's own 8 KiB of RAM and its mirror fill $0000-$3FFF; reading and writing
// there does nothing else (sysbus_z80_read / sysbus_z80_write), so the core reaches
// it directly. The YM2612, the bank register, the PSG and the banked 68000 window
// above it stay on the callbacks.
Z80Ram z80_own_ram(MachineState& m) {
    static_assert(sizeof m.bus.z80_ram == 0x2000);
    return Z80Ram{m.bus.z80_ram, 0x4000, 0x1FFF};
}

// ---- The Z80's idle loops ---------------------------------------------------------------
//
// A sound program waiting for work spins in a short loop that only reads its own RAM. While
// the Z80 runs its part of a line nothing else runs: the 68000 cannot reach its RAM or bus,
// and interrupts are raised between lines. A loop whose trip leaves every register as it
// found it, and which neither writes anything nor reads outside the Z80's RAM, therefore
// makes the same trip again and again until the line ends. Each trip adds the same T-states
// to `cycles` and the same count to R's low seven bits, and stamps nothing; those trips are
// counted instead of run. The trip that shows the loop runs through probing callbacks that
// see every access (the core's direct RAM reaches the same bytes, so the trip itself is the
// exact one).

constexpr int idle_reads_kept = 16;

struct IdleProbe {
    SysBusState* bus;
    bool impure;   // some access went outside the Z80's RAM, or wrote
    int reads;     // RAM reads of the trip (instruction bytes among them)
    std::uint16_t read_addr[idle_reads_kept];
};

std::uint8_t probe_read(void* ctx, std::uint16_t addr) {
    auto* p = static_cast<IdleProbe*>(ctx);
    if (addr < 0x4000) {
        if (p->reads < idle_reads_kept) p->read_addr[p->reads] = addr;
        ++p->reads;
        return p->bus->z80_ram[addr & 0x1FFF];
    }
    p->impure = true;
    return sysbus_z80_read(p->bus, addr);
}
void probe_write(void* ctx, std::uint16_t addr, std::uint8_t value) {
    auto* p = static_cast<IdleProbe*>(ctx);
    p->impure = true;
    sysbus_z80_write(p->bus, addr, value);
}
std::uint8_t probe_port_in(Z80State* z, std::uint8_t port) {
    auto* p = static_cast<IdleProbe*>(z->ctx);
    p->impure = true;
    return sysbus_z80_read(p->bus, static_cast<std::uint16_t>(z->b << 8 | port));
}
void probe_port_out(Z80State* z, std::uint8_t port, std::uint8_t value) {
    auto* p = static_cast<IdleProbe*>(z->ctx);
    p->impure = true;
    sysbus_z80_write(p->bus, static_cast<std::uint16_t>(z->b << 8 | port), value);
}

// LD A,R and LD R,A (ED 5F, ED 4F, after any DD/FD prefixes) tie a trip to R, which every
// trip moves: a loop with them is never counted.
bool touches_r(const SysBusState& bus, std::uint16_t pc) {
    std::uint16_t a = pc;
    std::uint8_t op = 0;
    for (int i = 0; i < 4; ++i, ++a) {
        if (a >= 0x4000) return true;   // code outside the RAM: not a loop we count
        op = bus.z80_ram[a & 0x1FFF];
        if (op != 0xDD && op != 0xFD) break;
    }
    if (op != 0xED) return false;
    const std::uint8_t next = a + 1 < 0x4000 ? bus.z80_ram[(a + 1) & 0x1FFF] : 0;
    return next == 0x5F || next == 0x4F;
}

// The registers a trip must leave as they were: all but the callbacks, `cycles` and R.
bool same_registers(const Z80State& a, const Z80State& b) {
    return a.pc == b.pc && a.sp == b.sp && a.ix == b.ix && a.iy == b.iy && a.memptr == b.memptr &&
           a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.h == b.h &&
           a.l == b.l && a.a_alt == b.a_alt && a.b_alt == b.b_alt && a.c_alt == b.c_alt &&
           a.d_alt == b.d_alt && a.e_alt == b.e_alt && a.h_alt == b.h_alt && a.l_alt == b.l_alt &&
           a.f_alt == b.f_alt && a.i == b.i && (a.r & 0x80) == (b.r & 0x80) && a.flags == b.flags &&
           a.ei_delay == b.ei_delay && a.im == b.im && a.int_data == b.int_data &&
           a.irq_state == b.irq_state;
}

constexpr int idle_trip_steps = 32;   // the longest trip looked for, in instructions

// Lines to wait before probing again after a probe that found no loop (a busy sound
// program is not probed on every line); not part of the machine's state.
std::uint32_t probe_backoff = 0;
std::uint32_t probe_wait = 0;

// The last loop a probe showed: the registers at the start of its trip, the RAM bytes the
// trip read, its T-states and R step. A later line that starts with the same registers
// over the same bytes makes the same trip, so its trips are counted without a probe.
struct KnownLoop {
    bool valid;
    Z80State start;
    int reads;
    std::uint16_t read_addr[idle_reads_kept];
    std::uint8_t read_value[idle_reads_kept];
    std::uint32_t trip;
    std::uint32_t r_step;
};
KnownLoop known_loop{};

bool still_known(const MachineState& m) {
    const KnownLoop& k = known_loop;
    if (!k.valid || !same_registers(m.z80, k.start)) return false;
    for (int i = 0; i < k.reads; ++i)
        if (m.bus.z80_ram[k.read_addr[i] & 0x1FFF] != k.read_value[i]) return false;
    return true;
}

// Counts the trips that end with at least one more whole trip left in the line: the last
// trips, and the one that overruns the line, are run.
void count_trips(Z80State& z, std::uint32_t& t, std::uint32_t trip, std::uint32_t r_step) {
    if (t >= machine_z80_line_tstates) return;
    const std::uint32_t trips = (machine_z80_line_tstates - t) / trip;
    if (trips < 2) return;
    const std::uint32_t n = trips - 1;
    z.cycles += n * trip;
    t += n * trip;
    z.r = static_cast<std::uint8_t>((z.r & 0x80) | ((z.r + n * r_step) & 0x7F));
}

// Runs one trip from the current PC through the probing callbacks, stopping at the line's
// end like the plain loop; when the trip shows an idle loop, counts the loop's further
// trips that end before the last one of the line. `t` is the T-states into the line.
void skip_idle_trips(MachineState& m, std::uint32_t& t) {
    Z80State& z = m.z80;
    const Z80State start = z;
    IdleProbe probe{&m.bus, false, 0, {}};
    z.mem_read = probe_read;
    z.mem_write = probe_write;
    z.port_in = probe_port_in;
    z.port_out = probe_port_out;
    z.ctx = &probe;
    std::uint32_t before = z.cycles;
    int steps = 0;
    bool loop = false;
    while (t < machine_z80_line_tstates && steps < idle_trip_steps && !probe.impure) {
        if (touches_r(m.bus, z.pc)) break;
        z80_line_clock = t * machine_z80_tstate_clocks;
        z80_step(&z);
        t += z.cycles - before;
        before = z.cycles;
        ++steps;
        if (z.pc == start.pc) {
            loop = !probe.impure && same_registers(z, start);
            break;
        }
    }
    z.mem_read = start.mem_read;
    z.mem_write = start.mem_write;
    z.port_in = start.port_in;
    z.port_out = start.port_out;
    z.ctx = start.ctx;
    if (!loop) {
        known_loop.valid = false;
        probe_backoff = probe_backoff ? (probe_backoff < 64 ? probe_backoff * 2 : 64) : 1;
        probe_wait = probe_backoff;
        return;
    }
    probe_backoff = 0;
    const std::uint32_t trip = z.cycles - start.cycles;
    const std::uint32_t r_step = static_cast<std::uint32_t>(z.r - start.r) & 0x7F;
    KnownLoop& k = known_loop;
    k.valid = probe.reads <= idle_reads_kept;
    k.start = start;
    k.reads = probe.reads;
    for (int i = 0; i < probe.reads && i < idle_reads_kept; ++i) {
        k.read_addr[i] = probe.read_addr[i];
        k.read_value[i] = m.bus.z80_ram[probe.read_addr[i] & 0x1FFF];
    }
    k.trip = trip;
    k.r_step = r_step;
    count_trips(z, t, trip, r_step);
}

void run_z80_line(MachineState& m) {
    Z80State& z = m.z80;
    const Z80Ram ram = z80_own_ram(m);
    if (m.bus.z80_reset_latch == 1) {
        z80_release_reset(z);
        m.bus.z80_reset_latch = 0;
    }
    std::uint32_t t = m.z80_cycle_carry;
    z.cycles = 0;
    if (machine_z80_idle_skip) {
        if (still_known(m))
            count_trips(z, t, known_loop.trip, known_loop.r_step);
        else if (probe_wait == 0)
            skip_idle_trips(m, t);
        else
            --probe_wait;
    }
    std::uint32_t before = z.cycles;
    while (t < machine_z80_line_tstates) {
        z80_line_clock = t * machine_z80_tstate_clocks;
        z80_step_ram(&z, ram);
        t += z.cycles - before;
        before = z.cycles;
    }
    m.z80_cycle_carry = t - machine_z80_line_tstates;
}

// ---- Colour conversion ------------------------------------------------------------------
//
// A rendered line's colour indices become ARGB pixels through the colour table. Where the
// processor has byte permutes (AVX-512 VBMI), 64 pixels at a time: the table is kept as
// four planes of 256 bytes (blue, green, red, alpha), each looked up with two 128-entry
// permutes, and the four results are interleaved into pixels. The planes are rebuilt
// whenever the table's change count (sysbus_colour_changes) has moved since they were made:
// a count compared on every line, where comparing the whole table cost 1 KiB of reads.

void convert_plain(const std::uint8_t* indices, std::uint32_t* pixels, int width) {
    for (int j = 0; j < width; ++j) pixels[j] = sysbus_colours[indices[j]];
}

struct ColourPlanes {
    alignas(64) std::uint8_t plane[4][256];
    std::uint32_t made_at;   // sysbus_colour_changes when the planes were made
    bool valid;
};
ColourPlanes colour_planes;

#define MACHINE_VBMI [[gnu::target("avx512f,avx512bw,avx512vbmi")]]

MACHINE_VBMI void refresh_planes() {
    ColourPlanes& c = colour_planes;
    if (c.valid && c.made_at == sysbus_colour_changes) return;
    c.made_at = sysbus_colour_changes;
    for (std::size_t i = 0; i < sysbus_colour_count; ++i)
        for (int k = 0; k < 4; ++k)
            c.plane[k][i] = static_cast<std::uint8_t>(sysbus_colours[i] >> (8 * k));
    c.valid = true;
}

// One plane's bytes for 64 indices: entries 0-127 and 128-255 by two permutes, chosen
// by bit 7 of the index.
MACHINE_VBMI inline __m512i plane_lookup(const std::uint8_t* plane, __m512i idx) {
    const __m512i low =
        _mm512_permutex2var_epi8(_mm512_load_si512(plane), idx, _mm512_load_si512(plane + 64));
    const __m512i high = _mm512_permutex2var_epi8(_mm512_load_si512(plane + 128), idx,
                                                  _mm512_load_si512(plane + 192));
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(idx), low, high);
}

// _mm512_shuffle_i32x4 in its zero-masking form with every lane kept: the same result,
// without the undefined source the plain form passes on (which GCC 12 warns about).
template <int Lanes> MACHINE_VBMI inline __m512i lanes_of(__m512i a, __m512i b) {
    return _mm512_maskz_shuffle_i32x4(0xFFFF, a, b, Lanes);
}

MACHINE_VBMI void convert_vbmi(const std::uint8_t* indices, std::uint32_t* pixels, int width) {
    refresh_planes();
    const ColourPlanes& c = colour_planes;
    int j = 0;
    for (; j + 64 <= width; j += 64) {
        const __m512i idx = _mm512_loadu_si512(indices + j);
        const __m512i b = plane_lookup(c.plane[0], idx);
        const __m512i g = plane_lookup(c.plane[1], idx);
        const __m512i r = plane_lookup(c.plane[2], idx);
        const __m512i a = plane_lookup(c.plane[3], idx);
        // Within each 128-bit lane: bytes to (b, g) and (r, a) pairs, then to pixels; q0-q3
        // hold pixels 16L + 0-3, 4-7, 8-11, 12-15 in lane L.
        const __m512i bg_lo = _mm512_unpacklo_epi8(b, g), bg_hi = _mm512_unpackhi_epi8(b, g);
        const __m512i ra_lo = _mm512_unpacklo_epi8(r, a), ra_hi = _mm512_unpackhi_epi8(r, a);
        const __m512i q0 = _mm512_unpacklo_epi16(bg_lo, ra_lo);
        const __m512i q1 = _mm512_unpackhi_epi16(bg_lo, ra_lo);
        const __m512i q2 = _mm512_unpacklo_epi16(bg_hi, ra_hi);
        const __m512i q3 = _mm512_unpackhi_epi16(bg_hi, ra_hi);
        // The lanes transposed: pixels 0-15 are lane 0 of q0, q1, q2, q3, and so on.
        const __m512i t0 = lanes_of<0x44>(q0, q1);
        const __m512i t1 = lanes_of<0x44>(q2, q3);
        const __m512i t2 = lanes_of<0xEE>(q0, q1);
        const __m512i t3 = lanes_of<0xEE>(q2, q3);
        _mm512_storeu_si512(pixels + j, lanes_of<0x88>(t0, t1));
        _mm512_storeu_si512(pixels + j + 16, lanes_of<0xDD>(t0, t1));
        _mm512_storeu_si512(pixels + j + 32, lanes_of<0x88>(t2, t3));
        _mm512_storeu_si512(pixels + j + 48, lanes_of<0xDD>(t2, t3));
    }
    convert_plain(indices + j, pixels + j, width - j);
}

// A row given by the line target keeps what was converted into it until it is converted
// into again, and most of a frame's lines repeat the last frame's: a line whose row, width,
// colours and indices are those its row was last converted from is left as it is. Each
// output line remembers the row, the width, the colour table's change count and the indices.
constexpr int kept_lines = 512;
constexpr int kept_width = 512;
struct KeptLine {
    const std::uint32_t* row;
    int width;
    std::uint32_t colours;   // sysbus_colour_changes when the row was converted
};
KeptLine kept_lines_made[kept_lines];
alignas(64) std::uint8_t kept_indices[kept_lines][kept_width];

// Whether the `width` indices at `line` are those at `kept`, and keeps them there either
// way: the compare stores what it has loaded, so a line that changed needs no copy of its
// own afterwards (a separate copy loop became the library's slow-starting copy).
MACHINE_VBMI bool same_indices_kept(const std::uint8_t* line, std::uint8_t* kept, int width) {
    __m512i differ = _mm512_setzero_si512();
    int j = 0;
    for (; j + 64 <= width; j += 64) {
        const __m512i now = _mm512_loadu_si512(line + j);
        differ = _mm512_or_si512(differ, _mm512_xor_si512(now, _mm512_loadu_si512(kept + j)));
        _mm512_storeu_si512(kept + j, now);
    }
    const __mmask64 tail = (1ull << (width - j)) - 1;   // width - j is below 64
    const __m512i now = _mm512_maskz_loadu_epi8(tail, line + j);
    differ =
        _mm512_or_si512(differ, _mm512_xor_si512(now, _mm512_maskz_loadu_epi8(tail, kept + j)));
    _mm512_mask_storeu_epi8(kept + j, tail, now);
    return _mm512_test_epi64_mask(differ, differ) == 0;
}

MACHINE_VBMI void convert_kept_vbmi(int line, const std::uint8_t* indices, std::uint32_t* row,
                                    int width) {
    KeptLine& k = kept_lines_made[line];
    const bool same_line = same_indices_kept(indices, kept_indices[line], width);
    if (k.row == row && k.width == width && k.colours == sysbus_colour_changes && same_line) return;
    convert_vbmi(indices, row, width);
    k = KeptLine{row, width, sysbus_colour_changes};
}

using ConvertLine = void (*)(const std::uint8_t*, std::uint32_t*, int);

ConvertLine pick_conversion() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        return convert_vbmi;
    return convert_plain;
}

const ConvertLine convert_line = pick_conversion();

void render_line(MachineState& m, int line, MachineLineCallback callback, void* context) {
    const int s = vdp_is_interlace_double(&m.vdp) ? 1 : 0;
    for (int k = 0; k < (1 << s); ++k) {
        const int o = (line << s) + k;
        int width = vdp_render_line(&m.vdp, o, line_indices);
        if (width > line_buffer_pixels) width = line_buffer_pixels;
        if (width < 0) width = 0;
        std::uint32_t* row = machine_line_target ? machine_line_target(context, o, width) : nullptr;
        const bool keep = o >= 0 && o < kept_lines;
        if (row && keep && width <= kept_width && machine_colour_fast &&
            convert_line == convert_vbmi) {
            convert_kept_vbmi(o, line_indices, row, width);
        } else {
            // Converted elsewhere, or not by the planes: the row's record no longer holds.
            if (keep) kept_lines_made[o].row = nullptr;
            machine_convert_line(line_indices, row ? row : line_pixels, width);
        }
        callback(context, o, row ? row : line_pixels, width);
    }
}

// ---- The console's hooks in the runtime ------------------------------------------------

std::uint32_t map_rom_limit() {
    const SysBusState* bus = sysbus_main;
    std::uint32_t limit = 0x400000u;
    if (bus->sram_present && bus->sram_enabled && bus->sram_start < limit) limit = bus->sram_start;
    return limit;
}

static_assert(sysbus_sram_capacity <= bus_save_ram_capacity);
std::uint8_t* map_save_ram(std::uint32_t* size) {
    *size = sysbus_sram_size(sysbus_main);
    return sysbus_sram_data(sysbus_main);
}

GlueZ80View z80_view() {
    const SysBusState& bus = machine.bus;
    return GlueZ80View{bus.z80_ram, machine.z80.pc, bus.busreq, bus.z80_reset_off, bus.bank};
}

void serve_irq(int level) {
    glue_service_irq(level, &machine);
}

// The runtime calls the console through these alone. They are installed when the program
// starts, before main: this file holds the machine, so it is part of every program that
// has a console. The bus entry points reach the address-only forms of the memory map.
const bool console_installed = [] {
    bus_set_memory_map(
        BusMemoryMap{sysbus_read16, sysbus_write8, sysbus_write16, map_rom_limit, map_save_ram});
    glue_set_console(GlueConsole{z80_view, serve_irq});
    return true;
}();

}   // namespace

std::uint32_t z80_master_clock() {
    return line_base + z80_line_clock;
}

void machine_convert_line(const std::uint8_t* indices, std::uint32_t* pixels, int width) {
    (machine_colour_fast ? convert_line : convert_plain)(indices, pixels, width);
}
std::uint16_t z80_current_pc() {
    return machine.z80.pc;
}

void machine_forget_target_rows() {
    for (KeptLine& k : kept_lines_made) k.row = nullptr;
}

void machine_reset() {
    machine_forget_target_rows();
    std::memset(&machine, 0, sizeof machine);
    vdp_reset(&machine.vdp);
    sysbus_init(&machine.bus, &machine.vdp);
    z80_reset(&machine.z80);
    z80_release_reset(machine.z80);
    wire(machine);
    rebuild_colours(machine);
    bus_sync_rom_limit();
    audio_set_frame_counter(&machine_frame);
}

namespace {

// One line of the frame; Profile adds the parts' times to machine_profile.
template <bool Profile>
void run_line(MachineState& m, int line, int visible, MachineLineCallback callback, void* context) {
    std::uint64_t t0 = 0, t1 = 0;
    if constexpr (Profile) t0 = machine_profile_clock();
    const int events = vdp_line_event(&m.vdp, line);
    current_line = static_cast<std::uint32_t>(line);
    line_base = current_line * machine_line_clocks;
    z80_line_clock = 0;
    glue_run_slice(machine_slice_cycles);
    glue_deliver_pending_vint(&m);
    if constexpr (Profile) {
        t1 = machine_profile_clock();
        machine_profile.game += t1 - t0;
    }
    if (m.bus.z80_reset_off == 1 && m.bus.busreq == 0) run_z80_line(m);
    if constexpr (Profile) {
        t0 = machine_profile_clock();
        machine_profile.z80 += t0 - t1;
    }
    if (events & 1) glue_raise_irq(4, &m);
    if (events & 2) {
        m.z80.irq_state |= 0x08;
        glue_raise_irq(6, &m);
    }
    if constexpr (Profile) {
        t1 = machine_profile_clock();
        machine_profile.game += t1 - t0;
    }
    if (line < visible && callback) render_line(m, line, callback, context);
    if constexpr (Profile) machine_profile.video += machine_profile_clock() - t1;
    m.line_clock_total += machine_line_clocks;
}

}   // namespace

void machine_run_frame(MachineLineCallback callback, void* context) {
    MachineState& m = machine;
    const int visible = vdp_active_height(&m.vdp);
    if (machine_profile_clock)
        for (int line = 0; line < machine_lines_per_frame; ++line)
            run_line<true>(m, line, visible, callback, context);
    else
        for (int line = 0; line < machine_lines_per_frame; ++line)
            run_line<false>(m, line, visible, callback, context);
    machine_frame += 1;
}

int machine_save(std::FILE* file) {
    if (!file) return 0;
    // Pointers mean nothing in a file: they are written as zero.
    load_scratch = machine;
    clear_pointers(load_scratch);
    return std::fwrite(&load_scratch, 1, sizeof load_scratch, file) == sizeof load_scratch ? 1 : 0;
}

const char* machine_state_problem(const MachineState& m) {
    if (const char* p = sysbus_state_problem(&m.bus)) return p;
    if (const char* p = vdp_state_problem(&m.vdp)) return p;
    if (m.vdp.line >= machine_lines_per_frame) return "VDP line past the frame's last";
    if (const char* p = z80_state_problem(&m.z80)) return p;
    // The Z80 is released from reset with $FF as its interrupt data and nothing changes
    // it. A mode-0 interrupt runs that byte as an instruction: another byte (a prefix
    // among them) could make a step longer than z80_longest_step.
    if (m.z80.int_data != 0xFF) return "Z80 interrupt data not $FF";
    // A line ends as soon as its T-states are spent: it overruns by less than one step,
    // and one step (a run of prefixes with an interrupt after it) can be longer than the
    // line. Lines that start with a carry of a line or more only count it down.
    if (m.z80_cycle_carry >= z80_longest_step) return "Z80 carry beyond the longest Z80 step";
    return nullptr;
}

int machine_load(std::FILE* file) {
    if (!file) return 0;
    if (std::fread(&load_scratch, 1, sizeof load_scratch, file) != sizeof load_scratch) {
        std::fprintf(stderr, "[LOAD] machine block: file too short (%zu bytes expected)\n",
                     sizeof load_scratch);
        return 0;
    }
    if (const char* problem = machine_state_problem(load_scratch)) {
        std::fprintf(stderr, "[LOAD] machine block refused: %s\n", problem);
        return 0;
    }
    SysBusState& b = load_scratch.bus;
    // Timer B runs in absolute time, but the frame count is not part of the state: a
    // state saved at a later frame would keep the timer silent until the counts met.
    // Its next overflow is brought to at most one period from now.
    if (b.ym_timer_b_on && b.ym_timer_b_period != 0) {
        const std::uint64_t now = static_cast<std::uint64_t>(machine_frame) * sysbus_frame_clocks;
        if (b.ym_timer_b_next > now + b.ym_timer_b_period)
            b.ym_timer_b_next = now + b.ym_timer_b_period;
    }
    machine = load_scratch;
    wire(machine);
    rebuild_colours(machine);
    bus_sync_rom_limit();   // the save-RAM window may lie over the ROM differently now
    return 1;
}

void devtrace_snd_ring_stub(const char* name) {
    std::fprintf(stderr,
                 "[SND] sound trace not in this program (no build option adds it): %s not "
                 "written\n",
                 name);
}
void devtrace_z80_dump_stub(const char* name) {
    std::fprintf(stderr,
                 "[SND] Z80 dump not in this program (no build option adds it): %s not written\n",
                 name);
}
