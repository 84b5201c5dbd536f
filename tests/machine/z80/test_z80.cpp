// Unit tests of the Z80 core: reset, the stored flag order, interrupt acceptance,
// EI delay, HALT, prefix handling, block repeats, the unknown-opcode messages and plain
// RAM reached without the callbacks (z80_step_ram).
// Per-instruction results are covered by the single-step vectors (z80_vectors).
#include "z80.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

struct Machine {
    std::uint8_t mem[65536] = {};
    struct PortOp {
        std::uint8_t port, value;
        bool write;
    };
    std::vector<PortOp> ports;
    std::uint8_t in_value = 0;
    Z80State z{};

    Machine() {
        z80_reset(&z);
        z.mem_read = [](void* ctx, std::uint16_t a) { return static_cast<Machine*>(ctx)->mem[a]; };
        z.mem_write = [](void* ctx, std::uint16_t a, std::uint8_t v) {
            static_cast<Machine*>(ctx)->mem[a] = v;
        };
        z.port_in = [](Z80State* s, std::uint8_t port) {
            auto* m = static_cast<Machine*>(s->ctx);
            m->ports.push_back({port, m->in_value, false});
            return m->in_value;
        };
        z.port_out = [](Z80State* s, std::uint8_t port, std::uint8_t v) {
            static_cast<Machine*>(s->ctx)->ports.push_back({port, v, true});
        };
        z.ctx = this;
    }
    void load(std::uint16_t at, std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) mem[at++] = b;
    }
    // Runs one step and returns its T-states.
    std::uint32_t step() {
        std::uint32_t before = z.cycles;
        z80_step(&z);
        return z.cycles - before;
    }
    std::uint8_t f() const { return z80_flags_reverse(z.flags); }
    std::uint16_t word_at(std::uint16_t a) const {
        return static_cast<std::uint16_t>(mem[a] | mem[static_cast<std::uint16_t>(a + 1)] << 8);
    }
};

TEST(Z80Reset, PowerOnValues) {
    Z80State z;
    std::memset(&z, 0xA5, sizeof z);
    z80_reset(&z);
    EXPECT_EQ(z.mem_read, nullptr);
    EXPECT_EQ(z.port_out, nullptr);
    EXPECT_EQ(z.ctx, nullptr);
    EXPECT_EQ(z.cycles, 0u);
    EXPECT_EQ(z.pc, 0);
    EXPECT_EQ(z.sp, 0xFFFF);
    EXPECT_EQ(z.a, 0xFF);
    EXPECT_EQ(z.flags, 0xFF);
    EXPECT_EQ(z.ix, 0);
    EXPECT_EQ(z.iy, 0);
    EXPECT_EQ(z.memptr, 0);
    for (std::uint8_t v : {z.b, z.c, z.d, z.e, z.h, z.l, z.a_alt, z.b_alt, z.l_alt, z.f_alt, z.i,
                           z.r, z.ei_delay, z.im, z.int_data})
        EXPECT_EQ(v, 0);
    // IFF1, IFF2, halted and both requests cleared; bits 5-7 kept.
    EXPECT_EQ(z.irq_state, 0xA5 & 0xE0);
}

TEST(Z80Flags, StoredReversedAndConvertedByPushPopEx) {
    EXPECT_EQ(z80_flags_reverse(z80_flag_c), 0x80);
    EXPECT_EQ(z80_flags_reverse(z80_flag_s), 0x01);
    EXPECT_EQ(z80_flags_reverse(z80_flag_n), 0x40);
    EXPECT_EQ(z80_flags_reverse(z80_flag_h | z80_flag_x), 0x08 | 0x10);

    Machine m;
    // PUSH AF with all flags set and A = 0x12: 0xFF at SP-2, 0x12 at SP-1.
    m.z.a = 0x12;
    m.z.sp = 0x8000;
    m.load(0, {0xF5});
    EXPECT_EQ(m.step(), 11u);
    EXPECT_EQ(m.mem[0x7FFE], 0xFF);
    EXPECT_EQ(m.mem[0x7FFF], 0x12);

    // POP AF of 0x3441 (Z and C in the Z80's order) stores them reversed.
    m.mem[0x7FFE] = 0x41;
    m.mem[0x7FFF] = 0x34;
    m.load(1, {0xF1, 0x08});
    m.step();
    EXPECT_EQ(m.z.a, 0x34);
    EXPECT_EQ(m.z.flags, 0x80 | 0x02);
    // EX AF,AF' moves F' in the Z80's own order.
    m.z.f_alt = z80_flag_s;
    m.step();
    EXPECT_EQ(m.z.f_alt, 0x41);
    EXPECT_EQ(m.z.flags, 0x01);
}

TEST(Z80Interrupt, EiDelaysAcceptanceByOneInstruction) {
    Machine m;
    m.z.im = 1;
    m.z.sp = 0x9000;
    m.z.irq_state |= z80_irq_request;
    m.load(0x100, {0xFB, 0x00, 0x00});   // EI; NOP; NOP
    m.z.pc = 0x100;
    EXPECT_EQ(m.step(), 4u);   // EI: no interrupt in this step
    EXPECT_EQ(m.z.pc, 0x101);
    EXPECT_TRUE(m.z.irq_state & z80_iff1);
    EXPECT_EQ(m.step(), 4u + 13u);   // NOP, then the mode 1 interrupt
    EXPECT_EQ(m.z.pc, 0x0038);
    EXPECT_EQ(m.word_at(m.z.sp), 0x102);
    EXPECT_EQ(m.z.irq_state & (z80_iff1 | z80_iff2 | z80_irq_request), 0);
}

TEST(Z80Interrupt, DiKeepsTheRequestUntilALaterEi) {
    Machine m;
    m.z.im = 1;
    m.z.sp = 0x9000;
    m.z.irq_state |= z80_iff1 | z80_iff2;
    m.load(0, {0xF3, 0x00, 0xFB, 0x00, 0x00});   // DI; NOP; EI; NOP; NOP
    m.step();
    m.z.irq_state |= z80_irq_request;
    m.step();   // NOP
    m.step();   // EI
    EXPECT_TRUE(m.z.irq_state & z80_irq_request);
    EXPECT_EQ(m.z.pc, 3);
    m.step();   // NOP, then the interrupt
    EXPECT_EQ(m.z.pc, 0x38);
    EXPECT_EQ(m.word_at(m.z.sp), 4);
    EXPECT_FALSE(m.z.irq_state & z80_irq_request);
}

TEST(Z80Interrupt, HaltedCoreRunsNopsThenAcceptsMode1) {
    Machine m;
    m.z.im = 1;
    m.z.sp = 0x9000;
    m.z.r = 0x80 | 0x7E;
    m.load(0x200, {0x76});
    m.z.pc = 0x200;
    EXPECT_EQ(m.step(), 4u);
    EXPECT_TRUE(m.z.irq_state & z80_halted);
    EXPECT_EQ(m.z.pc, 0x201);
    for (int k = 0; k < 3; ++k) {   // IFF1 clear: the request waits
        m.z.irq_state |= z80_irq_request;
        EXPECT_EQ(m.step(), 4u);
        EXPECT_EQ(m.z.pc, 0x201);
    }
    // R counts the halted NOPs in its low 7 bits; bit 7 stays.
    EXPECT_EQ(m.z.r, 0x80 | ((0x7E + 4) & 0x7F));

    m.z.irq_state |= z80_iff1 | z80_iff2;
    EXPECT_EQ(m.step(), 4u + 13u);
    EXPECT_EQ(m.z.pc, 0x38);
    EXPECT_EQ(m.word_at(m.z.sp), 0x201);
    EXPECT_EQ(m.z.irq_state & (z80_halted | z80_irq_request), 0);
}

TEST(Z80Interrupt, Mode0ExecutesIntDataAndMode2ReadsTheVector) {
    Machine m;
    m.z.sp = 0x9000;
    m.z.im = 0;
    m.z.int_data = 0xFF;   // RST 38h
    m.z.irq_state |= z80_iff1 | z80_iff2 | z80_irq_request;
    m.z.r = 0;
    EXPECT_EQ(m.step(), 4u + 22u);   // NOP, then 11 + RST's 11
    EXPECT_EQ(m.z.r, 1 + 2);
    EXPECT_EQ(m.z.pc, 0x38);
    EXPECT_EQ(m.word_at(m.z.sp), 1);

    Machine n;
    n.z.sp = 0x9000;
    n.z.im = 2;
    n.z.i = 0x12;
    n.z.int_data = 0x34;
    n.load(0x1234, {0xCD, 0xAB});
    n.z.irq_state |= z80_iff1 | z80_irq_request;
    EXPECT_EQ(n.step(), 4u + 19u);
    EXPECT_EQ(n.z.pc, 0xABCD);
    EXPECT_EQ(n.word_at(n.z.sp), 1);
}

TEST(Z80Interrupt, UnsupportedModeReportsAndDoesNotJump) {
    Machine m;
    m.z.im = 3;   // only from a damaged saved state
    m.z.irq_state |= z80_iff1 | z80_irq_request;
    testing::internal::CaptureStderr();
    m.step();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "unsupported interrupt mode 3\n");
    EXPECT_EQ(m.z.pc, 1);
    EXPECT_EQ(m.z.irq_state & (z80_iff1 | z80_irq_request), 0);
}

TEST(Z80Interrupt, RetnRestoresIff1AndRetiDoesNot) {
    for (std::uint8_t op : {0x45, 0x4D}) {
        Machine m;
        m.z.sp = 0x9000;
        m.load(0x9000, {0x34, 0x12});
        m.load(0, {0xED, op});
        m.z.irq_state = z80_iff2;
        EXPECT_EQ(m.step(), 14u);
        EXPECT_EQ(m.z.pc, 0x1234);
        EXPECT_EQ((m.z.irq_state & z80_iff1) != 0, op == 0x45) << int{op};
    }
}

TEST(Z80Prefix, IndexPrefixWithoutIndexFormAndRepeatedPrefixes) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> code;
        std::uint32_t tstates;
        std::uint16_t pc, ix, iy;
        std::uint8_t r;
    };
    const Case cases[] = {
        {"DD 00", {0xDD, 0x00}, 8, 2, 0, 0, 2},
        {"DD DD 21 nn nn", {0xDD, 0xDD, 0x21, 0x34, 0x12}, 18, 5, 0x1234, 0, 3},
        {"FD DD 21: last prefix wins", {0xFD, 0xDD, 0x21, 0x34, 0x12}, 18, 5, 0x1234, 0, 3},
        {"DD FD 21", {0xDD, 0xFD, 0x21, 0x78, 0x56}, 18, 5, 0, 0x5678, 3},
        {"DD ED 44: NEG", {0xDD, 0xED, 0x44}, 12, 3, 0, 0, 3},
    };
    for (const Case& t : cases) {
        Machine m;
        for (std::size_t k = 0; k < t.code.size(); ++k) m.mem[k] = t.code[k];
        EXPECT_EQ(m.step(), t.tstates) << t.name;
        EXPECT_EQ(m.z.pc, t.pc) << t.name;
        EXPECT_EQ(m.z.ix, t.ix) << t.name;
        EXPECT_EQ(m.z.iy, t.iy) << t.name;
        EXPECT_EQ(m.z.r, t.r) << t.name;
    }
}

TEST(Z80Prefix, MemoryFullOfPrefixesStillReturnsFromEachStep) {
    Machine m;
    std::memset(m.mem, 0xDD, sizeof m.mem);
    std::uint32_t total = 0;
    for (int k = 0; k < 1000; ++k) total += m.step();
    // Every prefix costs 4 T-states, whichever step it falls into.
    EXPECT_EQ(total % 4, 0u);
    EXPECT_EQ(static_cast<std::uint16_t>(total / 4), m.z.pc);
}

TEST(Z80Prefix, DdcbRotateStoresMemoryAndRegister) {
    Machine m;
    m.z.ix = 0x4000;
    m.mem[0x3FFE] = 0x81;
    m.load(0, {0xDD, 0xCB, 0xFE, 0x06,     // RLC (IX-2)
               0xDD, 0xCB, 0xFE, 0x00,     // RLC (IX-2),B
               0xDD, 0xCB, 0xFE, 0x46});   // BIT 0,(IX-2)
    EXPECT_EQ(m.step(), 23u);
    EXPECT_EQ(m.mem[0x3FFE], 0x03);
    EXPECT_EQ(m.z.memptr, 0x3FFE);
    EXPECT_EQ(m.z.r, 2);
    EXPECT_EQ(m.step(), 23u);
    EXPECT_EQ(m.mem[0x3FFE], 0x06);
    EXPECT_EQ(m.z.b, 0x06);
    EXPECT_EQ(m.step(), 20u);
    // Bit 0 of 0x06 is clear; X and Y come from the address's high byte 0x3F.
    EXPECT_EQ(m.f(), z80_flag_z | z80_flag_pv | z80_flag_h | z80_flag_y | z80_flag_x);
}

TEST(Z80Memptr, BitHlTakesXYFromMemptr) {
    Machine m;
    m.z.h = 0x20;
    m.z.l = 0x00;
    m.mem[0x2000] = 0xFF;   // bits 3 and 5 set in the tested byte
    m.z.memptr = 0x0800;    // only bit 11 (X) set in MEMPTR's high byte
    m.load(0, {0xCB, 0x46});
    EXPECT_EQ(m.step(), 12u);
    EXPECT_EQ(m.f() & (z80_flag_x | z80_flag_y | z80_flag_z), z80_flag_x);
}

TEST(Z80Block, LdirRepeatsWhileBcIsNonZero) {
    Machine m;
    m.load(0x100, {0xED, 0xB0});
    m.load(0x2000, {0x11, 0x22});
    m.z.pc = 0x100;
    m.z.h = 0x20;
    m.z.d = 0x30;
    m.z.c = 2;
    EXPECT_EQ(m.step(), 21u);
    EXPECT_EQ(m.z.pc, 0x100);
    EXPECT_EQ(m.z.memptr, 0x101);
    EXPECT_EQ(m.step(), 16u);
    EXPECT_EQ(m.z.pc, 0x102);
    EXPECT_EQ(m.mem[0x3000], 0x11);
    EXPECT_EQ(m.mem[0x3001], 0x22);
    EXPECT_EQ(m.z.c, 0);

    Machine one;
    one.load(0, {0xED, 0xB0});
    one.z.c = 1;
    EXPECT_EQ(one.step(), 16u);
    EXPECT_EQ(one.z.pc, 2);
}

TEST(Z80Ed, UnknownOpcodesReportAndActAsNops) {
    for (std::uint8_t op : {0x4E, 0x6E, 0x77, 0x7F, 0x00, 0xFF}) {
        Machine m;
        m.z.im = 2;
        m.load(0, {0xED, op});
        testing::internal::CaptureStderr();
        EXPECT_EQ(m.step(), 8u);
        char want[32];
        std::snprintf(want, sizeof want, "unknown ED opcode: %02X\n", op);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), want);
        EXPECT_EQ(m.z.im, 2);
        EXPECT_EQ(m.z.pc, 2);
        EXPECT_EQ(m.z.r, 2);
    }
}

TEST(Z80Ports, CallbacksGetTheRecordAndTheLowAddressByte) {
    Machine m;
    m.z.a = 0x5A;
    m.z.b = 0x7F;
    m.z.c = 0x11;
    m.in_value = 0x80;
    m.load(0, {0xD3, 0x42,     // OUT (42h),A
               0xED, 0x50,     // IN D,(C)
               0xED, 0xA3});   // OUTI
    m.z.h = 0x40;
    m.mem[0x4000] = 0x99;
    EXPECT_EQ(m.step(), 11u);
    EXPECT_EQ(m.step(), 12u);
    EXPECT_EQ(m.z.d, 0x80);
    EXPECT_EQ(m.f() & (z80_flag_s | z80_flag_z | z80_flag_h | z80_flag_n), z80_flag_s);
    EXPECT_EQ(m.step(), 16u);
    EXPECT_EQ(m.z.b, 0x7E);
    ASSERT_EQ(m.ports.size(), 3u);
    EXPECT_TRUE(m.ports[0].write && m.ports[0].port == 0x42 && m.ports[0].value == 0x5A);
    EXPECT_TRUE(!m.ports[1].write && m.ports[1].port == 0x11);
    EXPECT_TRUE(m.ports[2].write && m.ports[2].port == 0x11 && m.ports[2].value == 0x99);
}

// The console's layout: 8 KiB of RAM mirrored over $0000-$3FFF, something else above.
// The callbacks serve the whole map and log every access; given to z80_step_ram, the
// RAM is reached directly and only the accesses above it may reach the callbacks.
struct MirrorMachine {
    std::uint8_t low[0x2000] = {};
    std::uint8_t high[0x10000] = {};
    struct Access {
        std::uint16_t addr;
        std::uint8_t value;
        bool write;
        bool operator==(const Access&) const = default;
    };
    std::vector<Access> log;
    Z80State z{};

    std::uint8_t& at(std::uint16_t a) { return a < 0x4000 ? low[a & 0x1FFF] : high[a]; }
    MirrorMachine() {
        z80_reset(&z);
        z.mem_read = [](void* ctx, std::uint16_t a) {
            auto* m = static_cast<MirrorMachine*>(ctx);
            m->log.push_back({a, m->at(a), false});
            return m->at(a);
        };
        z.mem_write = [](void* ctx, std::uint16_t a, std::uint8_t v) {
            auto* m = static_cast<MirrorMachine*>(ctx);
            m->log.push_back({a, v, true});
            m->at(a) = v;
        };
        z.ctx = this;
        const std::uint8_t program[] = {
            0x31, 0x01, 0x40,         // LD SP,$4001
            0x21, 0xFF, 0x3F,         // LD HL,$3FFF
            0x7E,                     // LD A,(HL)       last RAM byte
            0x23,                     // INC HL
            0x77,                     // LD (HL),A       first byte above
            0xED, 0x4B, 0xFF, 0x3F,   // LD BC,($3FFF)   a word across the edge
            0xC5,                     // PUSH BC         from $4000 down to $3FFF
            0xDD, 0x21, 0x10, 0x20,   // LD IX,$2010
            0xDD, 0x77, 0x05,         // LD (IX+5),A     the mirror of $0015
            0xDD, 0x5E, 0xEF,         // LD E,(IX-17)    the mirror of $1FFF
            0xCB, 0x06,               // RLC (HL)        above the RAM
            0xC3, 0xFF, 0x3F,         // JP $3FFF        LD A,n with n above the RAM
        };
        std::memcpy(low + 0x100, program, sizeof program);
        low[0x1FFF] = 0x3E;    // LD A,n
        high[0x4000] = 0x5C;   // overwritten before it is read as n
        high[0x4001] = 0x76;   // HALT
        z.pc = 0x0100;
    }
    void run(bool direct) {
        const Z80Ram ram{low, 0x4000, 0x1FFF};
        for (int k = 0; k < 40 && !(z.irq_state & z80_halted); ++k) {
            if (direct)
                z80_step_ram(&z, ram);
            else
                z80_step(&z);
        }
    }
};

TEST(Z80Ram, DirectRamGivesTheCallbacksResultAndOnlyTheAccessesAboveIt) {
    MirrorMachine by_callbacks, direct;
    by_callbacks.run(false);
    direct.run(true);
    ASSERT_TRUE(by_callbacks.z.irq_state & z80_halted);
    EXPECT_EQ(by_callbacks.z.pc, 0x4002);
    EXPECT_EQ(by_callbacks.z.b, 0x3E);
    EXPECT_EQ(by_callbacks.z.c, 0x3E);
    EXPECT_EQ(by_callbacks.low[0x15], 0x3E);

    // The same registers, T-states and memory, byte for byte.
    EXPECT_EQ(std::memcmp(&by_callbacks.z.cycles, &direct.z.cycles,
                          sizeof(Z80State) - offsetof(Z80State, cycles)),
              0);
    EXPECT_EQ(std::memcmp(by_callbacks.low, direct.low, sizeof direct.low), 0);
    EXPECT_EQ(std::memcmp(by_callbacks.high, direct.high, sizeof direct.high), 0);

    // Every access below $4000 stayed off the callbacks; the rest came in the same order.
    std::vector<MirrorMachine::Access> above;
    for (const auto& a : by_callbacks.log)
        if (a.addr >= 0x4000) above.push_back(a);
    EXPECT_FALSE(above.empty());
    EXPECT_EQ(direct.log, above);
}

}   // namespace
