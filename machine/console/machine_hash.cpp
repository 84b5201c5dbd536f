// machine_hash.cpp — the machine-state hash and its sub-hashes.
#include <bit>
#include <cstring>

#include "audio.h"
#include "bytes.h"
#include "fm_chip.h"
#include "glue_state.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"

// The records are hashed straight from memory, which is their little-endian layout only
// on a little-endian host.
static_assert(std::endian::native == std::endian::little);

namespace {

// Running 64-bit hash: each call passes h back in as the seed, so the order and width of the
// fields are part of the result. Moving, widening or dropping one changes the hash even when the
// machine's state is the same.
struct Fnv {
    std::uint64_t h = state_hash_basis;
    void bytes(const void* data, std::size_t n) { h = fnv1a64_bytes(h, data, n); }
    void u8(std::uint8_t v) { h = fnv1a64_le(h, v, 1); }
    void u16(std::uint16_t v) { h = fnv1a64_le(h, v, 2); }
    void u32(std::uint32_t v) { h = fnv1a64_le(h, v, 4); }
    void u64(std::uint64_t v) { h = fnv1a64_le(h, v, 8); }
};

// Turns an offsetof position into a byte pointer, so a run of neighbouring fields can be hashed as
// one block. The run's length is the difference of two offsets, so a field added between them
// joins the hash.
template <typename T> const std::uint8_t* at(const T& record, std::size_t offset) {
    return reinterpret_cast<const std::uint8_t*>(&record) + offset;
}

std::uint64_t hash_cpu() {
    Fnv f;
    f.bytes(m68k.d, sizeof m68k.d);
    f.bytes(m68k.a, sizeof m68k.a);
    f.u16(m68k.sr);
    f.u32(m68k.usp);
    return f.h;
}

// The carry is what the last Z80 line overran by and shortens the next one, so two states with
// equal registers can still run differently.
std::uint64_t hash_timing() {
    Fnv f;
    f.u32(glue.frame_cycles);
    f.u32(static_cast<std::uint32_t>(irq_stamp_correction));
    f.u32(static_cast<std::uint32_t>(glue_pending_vint_get()));
    f.u32(machine.line_clock_total);
    f.u32(machine.z80_cycle_carry);
    return f.h;
}

}   // namespace

std::uint64_t state_hash_z80() {
    const Z80State& z = machine.z80;
    Fnv f;
    // run_z80_line restarts this count for each line it runs, and counted idle trips are added to
    // it just like executed ones.
    f.u64(z.cycles);
    // PC, SP, IX, IY, memptr, A-L, A'-L', F', I, R: contiguous in the record.
    f.bytes(at(z, offsetof(Z80State, pc)), offsetof(Z80State, flags) - offsetof(Z80State, pc));
    f.u8(z80_flags_reverse(z.flags));
    f.u8(z.ei_delay);
    f.u8(z.im);
    f.u8(z.int_data);
    const std::uint8_t s = z.irq_state;
    // Each flag is masked and moved on its own, so bits outside the five masks don't reach the
    // hash. A flag at bit 3 shifted right by two lands at bit 1.
    f.u8(static_cast<std::uint8_t>((s & z80_iff1) << 4 | (s & z80_iff2) << 2 | (s & z80_halted) |
                                   (s & z80_irq_request) >> 2 | (s & z80_nmi_request) >> 4));
    return f.h;
}

std::uint64_t state_hash_bus() {
    const SysBusState& b = machine.bus;
    Fnv f;
    // bank, reserved, busreq, z80_reset_off, z80_reset_latch.
    f.bytes(at(b, offsetof(SysBusState, bank)),
            offsetof(SysBusState, ym_addr) - offsetof(SysBusState, bank));
    // pad_buttons through io_version.
    f.bytes(at(b, offsetof(SysBusState, pad_buttons)),
            offsetof(SysBusState, sram) - offsetof(SysBusState, pad_buttons));
    // sram_start, sram_end, sram_size, sram_present, sram_enabled.
    f.bytes(at(b, offsetof(SysBusState, sram_start)),
            offsetof(SysBusState, pad2) - offsetof(SysBusState, sram_start));
    // Only the bytes in use are read; a size of zero or above the capacity adds none, though the
    // size itself was hashed above.
    if (b.sram_size >= 1 && b.sram_size <= sysbus_sram_capacity) f.bytes(b.sram, b.sram_size);
    return f.h;
}

std::uint64_t state_hash_vdp() {
    const VdpState& v = machine.vdp;
    Fnv f;
    // vram, cram, vsram, then regs through vint_pending: contiguous in the record.
    f.bytes(&v, offsetof(VdpState, reserved1));
    f.bytes(at(v, offsetof(VdpState, hint_counter)),
            offsetof(VdpState, reserved2) - offsetof(VdpState, hint_counter));
    return f.h;
}

// The sub-hashes go into a local record first, so the caller may pass null when only the combined
// value is wanted.
std::uint64_t state_hash(StateHashRecord* record) {
    StateHashRecord r;
    r.cpu = hash_cpu();
    r.timing = hash_timing();
    r.ram = fnv1a64_bytes(state_hash_basis, m68k_work_ram, m68k_work_ram_size);
    r.z80_cpu = state_hash_z80();
    r.z80_ram = fnv1a64_bytes(state_hash_basis, machine.bus.z80_ram, sizeof machine.bus.z80_ram);
    r.bus = state_hash_bus();
    r.vdp = state_hash_vdp();
    r.fm = fm_state_hash();
    r.psg = psg_state_hash();
    r.queue = audio_queue_hash();
    if (record) *record = r;
    // The array order is fixed: the ten values are hashed as 80 consecutive bytes.
    const std::uint64_t subs[10] = {r.cpu, r.timing, r.ram, r.z80_cpu, r.z80_ram,
                                    r.bus, r.vdp,    r.fm,  r.psg,     r.queue};
    return fnv1a64_bytes(state_hash_basis, subs, sizeof subs);
}

// Combines only the sound values of a filled record, so states that differ elsewhere can still
// match here.
std::uint64_t state_hash_audio(const StateHashRecord& record) {
    const std::uint64_t subs[3] = {record.fm, record.psg, record.queue};
    return fnv1a64_bytes(state_hash_basis, subs, sizeof subs);
}
