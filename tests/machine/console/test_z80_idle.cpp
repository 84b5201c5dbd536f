// The Z80's idle loops counted rather than run: for each sound program below the machine
// runs the same frames twice from the same start, once with every instruction run and
// once with idle trips counted, and after every frame the Z80's registers, its carry into
// the next line, its RAM, the bus record and the stamped chip writes must agree, and so
// must the FM and PSG samples the mixer makes of them.
#include <array>
#include <string>
#include <vector>

#include "fm_chip.h"
#include "machine.h"
#include "system_fixture.h"

using namespace system_test;

namespace {

using Z80Idle = SystemTest;

struct Program {
    const char* name;
    std::vector<std::uint8_t> code;
    // Between frames, as the 68000 would: frame number -> a byte into Z80 RAM at $1000.
    std::vector<std::pair<int, std::uint8_t>> flag_writes;
    bool vint_on;   // the VDP's V-interrupt reaches the Z80
};

// Every bit of the Z80 the two runs must share, with the stamped writes of the frame and
// the frame's samples.
struct FrameRecord {
    Z80State z80;
    std::uint32_t carry;
    std::array<std::uint8_t, 8192> ram;
    SysBusState bus_tail;   // the bus record (its copy of the Z80 RAM is compared above)
    std::vector<ChipWrite> writes;
    std::vector<std::int16_t> fm, psg;
};

std::vector<ChipWrite> drain_queue() {
    std::vector<ChipWrite> writes;
    ChipWrite w;
    while (audio_queue_pop(&w)) writes.push_back(w);
    return writes;
}

std::vector<FrameRecord> run(const Program& p, int frames, int skip) {
    system_reset_all();
    audio_chips_init();
    machine_z80_idle_skip = skip;
    if (p.vint_on) sysbus_write16(0xC00004, 0x8164);   // display and V-interrupt on
    std::memcpy(machine.bus.z80_ram, p.code.data(), p.code.size());
    machine.bus.z80_reset_off = 1;
    std::vector<FrameRecord> out;
    static std::int16_t fm[2 * 4096], psg[16384];
    for (int f = 0; f < frames; ++f) {
        for (const auto& [at, value] : p.flag_writes)
            if (at == f) sysbus_write8(0xA01000, value);
        machine_run_frame(nullptr, nullptr);
        FrameRecord r;
        r.z80 = machine.z80;
        r.carry = machine.z80_cycle_carry;
        std::memcpy(r.ram.data(), machine.bus.z80_ram, r.ram.size());
        r.bus_tail = machine.bus;
        r.writes = drain_queue();
        for (const ChipWrite& w : r.writes) audio_queue_push(w.clock, w.port, w.value);
        std::size_t h = 0, n = 0;
        mixer_run_frame(mixer_frame_clocks, fm, 4096, &h, psg, 16384, &n);
        r.fm.assign(fm, fm + 2 * h);
        r.psg.assign(psg, psg + n);
        out.push_back(std::move(r));
    }
    machine_z80_idle_skip = 1;
    return out;
}

std::string differences(const FrameRecord& a, const FrameRecord& b) {
    std::string d;
    auto field = [&](const char* name, bool same) {
        if (!same) d += std::string(" ") + name;
    };
    const Z80State &x = a.z80, &y = b.z80;
    field("pc", x.pc == y.pc);
    field("cycles", x.cycles == y.cycles);
    field("sp/ix/iy", x.sp == y.sp && x.ix == y.ix && x.iy == y.iy);
    field("memptr", x.memptr == y.memptr);
    field("main set", x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.e == y.e &&
                          x.h == y.h && x.l == y.l && x.flags == y.flags);
    field("alternate set", x.a_alt == y.a_alt && x.b_alt == y.b_alt && x.c_alt == y.c_alt &&
                               x.d_alt == y.d_alt && x.e_alt == y.e_alt && x.h_alt == y.h_alt &&
                               x.l_alt == y.l_alt && x.f_alt == y.f_alt);
    field("i/r", x.i == y.i && x.r == y.r);
    field("interrupt state", x.ei_delay == y.ei_delay && x.im == y.im && x.int_data == y.int_data &&
                                 x.irq_state == y.irq_state);
    field("carry", a.carry == b.carry);
    field("ram", a.ram == b.ram);
    field("bus", std::memcmp(&a.bus_tail, &b.bus_tail, sizeof a.bus_tail) == 0);
    bool writes = a.writes.size() == b.writes.size();
    for (std::size_t i = 0; writes && i < a.writes.size(); ++i)
        writes = a.writes[i].clock == b.writes[i].clock && a.writes[i].port == b.writes[i].port &&
                 a.writes[i].value == b.writes[i].value;
    field("chip writes", writes);
    field("fm samples", a.fm == b.fm);
    field("psg samples", a.psg == b.psg);
    return d;
}

// LD A,n / LD (nn),A as bytes.
std::vector<std::uint8_t> psg_write(std::uint8_t v) {
    return {0x3E, v, 0x32, 0x11, 0x7F};
}

std::vector<std::uint8_t> cat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<Program>& programs() {
    static const std::vector<Program> list = [] {
        std::vector<Program> l;
        // DI; JP $0001, the synthetic cartridge's sound program.
        l.push_back({"jump to itself", {0xF3, 0xC3, 0x01, 0x00}, {}, false});
        // DI; HALT: NOPs without fetching.
        l.push_back({"halted", {0xF3, 0x76}, {}, true});
        // IM 1; EI; JR $: every V-interrupt runs the handler at $38 (a PSG write, EI, RET).
        {
            std::vector<std::uint8_t> c = {0xED, 0x56, 0xFB, 0x18, 0xFE};
            c.resize(0x38, 0x00);
            const auto handler = cat({psg_write(0x9F), {0xFB, 0xC9}});
            c.insert(c.end(), handler.begin(), handler.end());
            l.push_back({"loop with interrupts", c, {}, true});
        }
        // A wait on a flag the 68000 sets: LD A,($1000); OR A; JR Z,wait; then a YM write
        // pair and a PSG write, the flag cleared, and back to the wait.
        {
            std::vector<std::uint8_t> c = {0xF3, 0x3A, 0x00, 0x10, 0xB7, 0x28, 0xFA};
            const auto work = cat({{0x3E, 0x28, 0x32, 0x00, 0x40, 0x3E, 0xF0, 0x32, 0x01, 0x40},
                                   psg_write(0x90),
                                   {0xAF, 0x32, 0x00, 0x10, 0xC3, 0x01, 0x00}});
            c.insert(c.end(), work.begin(), work.end());
            l.push_back({"flag wait", c, {{2, 1}, {3, 1}, {7, 1}}, true});
        }
        // The same wait through IX (prefixed: R moves by two for its load).
        {
            std::vector<std::uint8_t> c = {0xF3, 0xDD, 0x21, 0x00, 0x10,   // LD IX,$1000
                                           0xDD, 0x7E, 0x00, 0xB7, 0x28, 0xFA};
            const auto work = cat({psg_write(0x91), {0xAF, 0x32, 0x00, 0x10, 0x18, 0xF0}});
            c.insert(c.end(), work.begin(), work.end());
            l.push_back({"indexed flag wait", c, {{1, 1}, {4, 2}}, false});
        }
        // A loop that ends when R comes round to 0: LD A,R; NOP; LD A,5; JR NZ (the flags
        // of LD A,R); then a PSG write and round again.
        {
            const auto c = cat(
                {{0xF3, 0xED, 0x5F, 0x00, 0x3E, 0x05, 0x20, 0xF9}, psg_write(0x92), {0x18, 0xF2}});
            l.push_back({"loop on R", c, {}, false});
        }
        // A wait on the YM2612's status: timer B loaded, started and its flag cleared, then
        // LD A,($4000); AND 2; JR Z until it overflows, and again.
        {
            const std::vector<std::uint8_t> c = {
                0xF3, 0x3E, 0x26, 0x32, 0x00, 0x40, 0x3E, 0xF0, 0x32, 0x01, 0x40,
                0x3E, 0x27, 0x32, 0x00, 0x40, 0x3E, 0x2A, 0x32, 0x01, 0x40,   // timer B on
                0x3A, 0x00, 0x40, 0xE6, 0x02, 0x28, 0xF9, 0x18, 0xE3};
            l.push_back({"status wait", c, {}, false});
        }
        // A counted delay: DJNZ to itself, then a PSG write.
        {
            const auto c = cat({{0xF3, 0x10, 0xFE}, psg_write(0x93), {0x18, 0xF8}});
            l.push_back({"counted delay", c, {}, false});
        }
        return l;
    }();
    return list;
}

TEST_F(Z80Idle, CountedTripsMatchRunningEveryInstruction) {
    constexpr int frames = 12;
    for (const Program& p : programs()) {
        const std::vector<FrameRecord> exact = run(p, frames, 0);
        const std::vector<FrameRecord> counted = run(p, frames, 1);
        for (int f = 0; f < frames; ++f) {
            const std::string d = differences(exact[f], counted[f]);
            EXPECT_EQ(d, "") << p.name << ", frame " << f << ":" << d;
        }
    }
}

// The programs do what they are here for: the idle ones write nothing; the waits see
// their flags, the interrupts and the counted delay write the PSG, the loop on R leaves
// it now and then.
TEST_F(Z80Idle, TheProgramsExerciseTheirCases) {
    for (const Program& p : programs()) {
        const std::vector<FrameRecord> r = run(p, 12, 1);
        std::size_t writes = 0;
        for (const FrameRecord& f : r) writes += f.writes.size();
        const std::string name = p.name;
        if (name == "jump to itself" || name == "halted")
            EXPECT_EQ(writes, 0u) << name;
        else
            EXPECT_GT(writes, 0u) << name;
    }
}

}   // namespace
