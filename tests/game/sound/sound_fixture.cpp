// sound_fixture.cpp — the fixture of the sound driver's tests.
#include "sound_fixture.h"

#include <cstdlib>
#include <iomanip>

#include "audio.h"
#include "bus.h"
#include "dispatch.h"
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "machine.h"

using namespace game_test;

namespace sound_test {

namespace {

const GameSpec spec = game_test_spec(stack_top);

// Compares exact addresses, so a read of another YM2612 port or of other I/O leaves no entry in
// the log.
bool logged_read(u32 a) {
    return a == port::z80_busreq || a == snd_z80_status || a == snd_z80_request ||
           a == port::ym_addr_part1;
}

}   // namespace

}   // namespace sound_test

using namespace sound_test;

// The linker sends the bus's byte reads off RAM and ROM and the memory map's byte and word
// writes here (see CMakeLists.txt).
extern "C" std::uint8_t __real__Z12bus_read8_ioj(std::uint32_t a);
// Answers a byte read from the script first and from the real bus otherwise. With {0x80, 0x00}
// scripted for an address, the first read gives 0x80, the second 0x00 and the third reaches the
// bus. The address is cut to 24 bits first, so script keys must be 24-bit too.
extern "C" std::uint8_t __wrap__Z12bus_read8_ioj(std::uint32_t a) {
    a &= 0xFFFFFF;
    u8 v;
    // find() rather than operator[], which would add an empty queue for each address read.
    auto it = scripted_reads.find(a);
    if (it != scripted_reads.end() && !it->second.empty()) {
        v = it->second.front();
        it->second.pop_front();
    } else {
        v = __real__Z12bus_read8_ioj(a);
    }
    // Logged once the value is known, so a scripted answer shows up in bus_ops just as a real one
    // does.
    if (logged_read(a)) bus_ops.push_back(rd(a, v));
    return v;
}
extern "C" void __real__Z13sysbus_write8jh(std::uint32_t addr, std::uint8_t value);
extern "C" void __wrap__Z13sysbus_write8jh(std::uint32_t addr, std::uint8_t value) {
    const u32 a = addr & 0xFFFFFF;
    // One range takes in the address and data ports of both parts. The write is logged and still
    // passed on, so the chip queue fills as usual.
    if (a >= port::ym_addr_part1 && a <= port::ym_data_part2) bus_ops.push_back(wr(a, value));
    __real__Z13sysbus_write8jh(addr, value);
}
extern "C" void __real__Z14sysbus_write16jt(std::uint32_t addr, std::uint16_t value);
extern "C" void __wrap__Z14sysbus_write16jt(std::uint32_t addr, std::uint16_t value) {
    // Only word writes of the bus request are logged; a byte write there goes through the wrapper
    // above, which records YM2612 ports alone.
    if ((addr & 0xFFFFFF) == port::z80_busreq) bus_ops.push_back(wr(port::z80_busreq, value));
    __real__Z14sysbus_write16jt(addr, value);
}

namespace sound_test {

std::ostream& operator<<(std::ostream& os, const ChipOut& w) {
    return os << "port " << int(w.port) << " = $" << std::hex << std::uppercase << std::setw(2)
              << std::setfill('0') << int(w.value) << std::dec;
}

std::ostream& operator<<(std::ostream& os, const BusOp& op) {
    // setw holds for one output only, so the address is padded to six digits and the value is not.
    os << (op.kind == BusOp::read ? "read $" : "write $") << std::hex << std::uppercase
       << std::setw(6) << std::setfill('0') << op.addr << " = $" << op.value;
    return os << std::dec;
}

// Popping empties the queue, so a test that needs the writes twice must keep the result.
ChipOuts chip_writes() {
    ChipOuts out;
    ChipWrite w;
    while (audio_queue_pop(&w)) out.push_back({w.port, w.value});
    return out;
}

ChipOuts ym1(u8 reg, u8 value) {
    return {{chip_port_ym_addr0, reg}, {chip_port_ym_data0, value}};
}
ChipOuts ym2(u8 reg, u8 value) {
    return {{chip_port_ym_addr1, reg}, {chip_port_ym_data1, value}};
}
// Bit 2 of the code picks part II and the low two bits the register within it: channel 5 with base
// 0xB4 gives ym2(0xB5), channel 2 gives ym1(0xB6).
ChipOuts ym_channel(u8 channel, u8 base, u8 value) {
    if (channel & 4) return ym2(static_cast<u8>(base + (channel & 3)), value);
    return ym1(static_cast<u8>(base + channel), value);
}
ChipOuts cat(std::initializer_list<ChipOuts> parts) {
    ChipOuts out;
    for (const ChipOuts& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<std::pair<u32, u32>> track_steps() {
    std::vector<std::pair<u32, u32>> out;
    for (const Call& c : recorder.calls) out.emplace_back(c.addr, c.a5);
    return out;
}

// The registers and the bus latch are sampled before the RTS, as the caller left them.
void record_call(u32 addr) {
    recorder.log({addr, m68k.a[5] & 0xFFFFFF, m68k.d[7], ram8(snd_update_mode), z80_bus_held()});
    kit::rts();
}

// Run as the hook, this skips the stub's own return address, so the RTS in record_call pops the
// next one up and the stub's caller is not resumed.
void drop_return_address() {
    kit::add_w(kit::A7, 4, 8);   // ADDQ.W #4,SP
}

std::vector<BusOp> busreq_writes() {
    std::vector<BusOp> out;
    for (const BusOp& op : bus_ops)
        if (op.kind == BusOp::write && op.addr == port::z80_busreq) out.push_back(op);
    return out;
}

bool z80_bus_held() {
    return sysbus_main->busreq != 0;
}

// The mask keeps the offset within 8 KB: 0xA01FFF reads byte 0x1FFF.
u8 z80_ram_at(u32 addr) {
    return sysbus_main->z80_ram[addr & 0x1FFF];
}

void reset() {
    machine_reset();
    game_test_reset(&spec, stack_top);
    dispatch_add_list(sound_rows);
// The first macro turns a routine entry into a recorder row; the second expands to nothing, so its
// entries add no row.
#define SNDTEST_STUB_ROW(addr, name) {addr, 0, recorder_row<record_call>},
#define SNDTEST_STUB_ALSO(addr, name, body)
    static const DispatchEntry neighbours[] = {
        SOUND_SONG_START_ROUTINES(SNDTEST_STUB_ROW, SNDTEST_STUB_ALSO)
            SOUND_EFFECT_ROUTINES(SNDTEST_STUB_ROW, SNDTEST_STUB_ALSO)
                SOUND_STOP_FADE_ROUTINES(SNDTEST_STUB_ROW, SNDTEST_STUB_ALSO)};
#undef SNDTEST_STUB_ROW
#undef SNDTEST_STUB_ALSO
    dispatch_add_list(neighbours);

    // The queue and logs are emptied after the machine resets, so nothing from the set-up can
    // appear in a test's results.
    audio_queue_clear();
    recorder.reset();
    bus_ops.clear();
    scripted_reads.clear();
    set_rom32(snd_priority_table, rom_priorities);
    set_ram8(snd_next_id, snd_next_id_none);
    m68k.a[6] = snd_state;
}

void frame() {
    call(entry::snd_update_frame);
}

// The whole record is zeroed first, so fields that Track lacks, such as the data pointer, do not
// keep bytes from an earlier use of the slot.
void set_track(u32 slot, const Track& t) {
    for (u32 i = 0; i < snd_track_size; ++i) set_ram8(slot + i, 0);
    set_ram8(slot + trk_flags, t.flags);
    set_ram8(slot + trk_channel, t.channel);
    set_ram8(slot + trk_volume, t.volume);
    set_ram8(slot + trk_pan, t.pan);
    set_ram8(slot + trk_voice, t.voice);
    set_ram8(slot + trk_algo_noise, t.algo);
    set_ram32(slot + trk_voice_table, t.voice_table);
}

// Id $81 lands on byte 0 and $A0 on $1F. The pointer to this table is set in reset(), so call that
// first.
void set_priority(u32 id, u8 priority) {
    set_rom8(rom_priorities + ((id - snd_id_first) & snd_priority_index_mask), priority);
}

// Each group of four runs base, +8, +4, +$C, and the total levels at $40 come last. The order
// matters, as a voice's bytes are matched to registers by position.
std::vector<u8> op_register_list() {
    return {0x30, 0x38, 0x34, 0x3C, 0x50, 0x58, 0x54, 0x5C, 0x60, 0x68, 0x64, 0x6C,
            0x70, 0x78, 0x74, 0x7C, 0x80, 0x88, 0x84, 0x8C, 0x40, 0x48, 0x44, 0x4C};
}

void set_op_register_list() {
    set_rom_bytes(snd_fm_op_regs, op_register_list());
}

}   // namespace sound_test

// The recorder and the scripted reads are globals that outlive the test, so a hook or an unread
// answer left here could reach code run later.
void Sound::TearDown() {
    sound_test::recorder.hook = nullptr;
    sound_test::scripted_reads.clear();
    game_spec_set(nullptr);
}
