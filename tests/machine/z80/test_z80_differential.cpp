// Differential test against an independent Z80 implementation (libz80ex): random
// memory and registers, then up to 200 instructions on both cores, comparing every
// register, the T-states and finally all of memory. This reaches what single-step
// vectors do not: prefix chains (DD DD, DD ED, FD CB ...), unknown ED opcodes and
// long runs of dependent instructions.
//
// Where the core deliberately differs (see z80.h), the step is resynchronised:
// after an instruction from that list, a mismatch confined to the listed fields
// copies our state into the other core and the run goes on. HALT ends a run (the
// two cores park PC differently while halted). Interrupt requests in modes 1 and 2
// are raised at random; an acceptance in mode 0 ends the run (its cost is the
// core's own by design).
#include "z80.h"

#include <gtest/gtest.h>

#include <z80ex/z80ex.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

struct Side {
    std::uint8_t mem[65536];
    std::uint8_t port_value(std::uint16_t port) const {
        return static_cast<std::uint8_t>((port & 0xFF) * 37 + 11);
    }
};

Side ours, theirs;

std::uint8_t our_read(void*, std::uint16_t a) {
    return ours.mem[a];
}
void our_write(void*, std::uint16_t a, std::uint8_t v) {
    ours.mem[a] = v;
}
std::uint8_t our_in(Z80State*, std::uint8_t port) {
    return ours.port_value(port);
}
void our_out(Z80State*, std::uint8_t, std::uint8_t) {}

Z80EX_BYTE their_read(Z80EX_CONTEXT*, Z80EX_WORD a, int, void*) {
    return theirs.mem[a];
}
void their_write(Z80EX_CONTEXT*, Z80EX_WORD a, Z80EX_BYTE v, void*) {
    theirs.mem[a] = v;
}
Z80EX_BYTE their_in(Z80EX_CONTEXT*, Z80EX_WORD port, void*) {
    return theirs.port_value(port);
}
void their_out(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
Z80EX_BYTE their_int(Z80EX_CONTEXT*, void*) {
    return 0xFF;
}

std::uint16_t pair(std::uint8_t hi, std::uint8_t lo) {
    return static_cast<std::uint16_t>(hi << 8 | lo);
}

void copy_to_theirs(const Z80State& s, Z80EX_CONTEXT* cpu) {
    z80ex_set_reg(cpu, regAF, pair(s.a, z80_flags_reverse(s.flags)));
    z80ex_set_reg(cpu, regBC, pair(s.b, s.c));
    z80ex_set_reg(cpu, regDE, pair(s.d, s.e));
    z80ex_set_reg(cpu, regHL, pair(s.h, s.l));
    z80ex_set_reg(cpu, regAF_, pair(s.a_alt, s.f_alt));
    z80ex_set_reg(cpu, regBC_, pair(s.b_alt, s.c_alt));
    z80ex_set_reg(cpu, regDE_, pair(s.d_alt, s.e_alt));
    z80ex_set_reg(cpu, regHL_, pair(s.h_alt, s.l_alt));
    z80ex_set_reg(cpu, regIX, s.ix);
    z80ex_set_reg(cpu, regIY, s.iy);
    z80ex_set_reg(cpu, regPC, s.pc);
    z80ex_set_reg(cpu, regSP, s.sp);
    z80ex_set_reg(cpu, regI, s.i);
    z80ex_set_reg(cpu, regR, s.r & 0x7F);
    z80ex_set_reg(cpu, regR7, s.r & 0x80);
    z80ex_set_reg(cpu, regIM, s.im);
    z80ex_set_reg(cpu, regIFF1, (s.irq_state & z80_iff1) ? 1 : 0);
    z80ex_set_reg(cpu, regIFF2, (s.irq_state & z80_iff2) ? 1 : 0);
}

// Differences allowed after an instruction of a deliberately different form.
enum : unsigned { allow_flag_xy = 1, allow_flags = 2, allow_im = 4, allow_iff1 = 8 };

// The opcode bytes at pc (after any chain of DD/FD prefixes) decide the allowance.
unsigned allowance(std::uint16_t pc) {
    std::uint8_t op = ours.mem[pc];
    int guard = 0;
    while ((op == 0xDD || op == 0xFD) && guard++ < 300) op = ours.mem[++pc & 0xFFFF];
    if (op == 0x37 || op == 0x3F) return allow_flag_xy;   // SCF/CCF: X, Y from A only
    // BIT n,(HL) shows MEMPTR in X and Y, and MEMPTR cannot be copied into the other
    // core at a resynchronisation (the vectors check it instead).
    if (op == 0xCB && guard == 0) {
        std::uint8_t cb = ours.mem[static_cast<std::uint16_t>(pc + 1)];
        if ((cb & 0xC7) == 0x46) return allow_flag_xy;
    }
    if (op != 0xED) return 0;
    std::uint8_t ed = ours.mem[static_cast<std::uint16_t>(pc + 1)];
    if ((ed & 0xC7) == 0x40) return allow_flag_xy;        // IN r,(C)
    if (ed == 0x57 || ed == 0x5F) return allow_flag_xy;   // LD A,I / LD A,R
    if ((ed & 0xE6) == 0xA2) return allow_flags;          // INI/OUTI and friends
    if (ed == 0x4E || ed == 0x6E) return allow_im;        // IM aliases: unknown here
    if (ed == 0x4D) return allow_iff1;                    // RETI keeps IFF1
    if ((ed & 0xF4) == 0xB0) return allow_flag_xy;        // LDIR/CPIR/LDDR/CPDR
    return 0;
}

struct Compare {
    unsigned allowed;   // allowance of the instruction just executed
    std::string diffs;
    bool hard = false;   // a difference that the allowance does not excuse
    // `excuse`: the allowance bits of which any one excuses this difference.
    void field(const char* name, unsigned want, unsigned got, unsigned excuse = 0) {
        if (want == got) return;
        char buf[80];
        std::snprintf(buf, sizeof buf, " %s z80ex %X ours %X;", name, want, got);
        diffs += buf;
        if ((excuse & allowed) == 0) hard = true;
    }
};

Compare compare(const Z80State& s, Z80EX_CONTEXT* cpu, unsigned allowed) {
    Compare c{allowed, {}};
    unsigned af = z80ex_get_reg(cpu, regAF);
    unsigned f_want = af & 0xFF, f_got = z80_flags_reverse(s.flags);
    c.field("A", af >> 8, s.a);
    if (f_want != f_got) {
        unsigned diff = f_want ^ f_got;
        // Z is never among the allowed differences.
        unsigned excuse = (diff & z80_flag_z) ? 0
                          : (diff & ~0x28u)   ? allow_flags
                                              : (allow_flag_xy | allow_flags);
        c.field("F", f_want, f_got, excuse);
    }
    c.field("BC", z80ex_get_reg(cpu, regBC), pair(s.b, s.c));
    c.field("DE", z80ex_get_reg(cpu, regDE), pair(s.d, s.e));
    c.field("HL", z80ex_get_reg(cpu, regHL), pair(s.h, s.l));
    c.field("AF'", z80ex_get_reg(cpu, regAF_), pair(s.a_alt, s.f_alt));
    c.field("BC'", z80ex_get_reg(cpu, regBC_), pair(s.b_alt, s.c_alt));
    c.field("DE'", z80ex_get_reg(cpu, regDE_), pair(s.d_alt, s.e_alt));
    c.field("HL'", z80ex_get_reg(cpu, regHL_), pair(s.h_alt, s.l_alt));
    c.field("IX", z80ex_get_reg(cpu, regIX), s.ix);
    c.field("IY", z80ex_get_reg(cpu, regIY), s.iy);
    c.field("PC", z80ex_get_reg(cpu, regPC), s.pc);
    c.field("SP", z80ex_get_reg(cpu, regSP), s.sp);
    c.field("I", z80ex_get_reg(cpu, regI), s.i);
    c.field("R", (z80ex_get_reg(cpu, regR) & 0x7F) | (z80ex_get_reg(cpu, regR7) & 0x80), s.r);
    c.field("IM", z80ex_get_reg(cpu, regIM), s.im, allow_im);
    c.field("IFF1", z80ex_get_reg(cpu, regIFF1) ? 1 : 0, (s.irq_state & z80_iff1) ? 1 : 0,
            allow_iff1);
    c.field("IFF2", z80ex_get_reg(cpu, regIFF2) ? 1 : 0, (s.irq_state & z80_iff2) ? 1 : 0);
    return c;
}

TEST(Z80Differential, RandomProgramsMatchAnIndependentCore) {
    Z80EX_CONTEXT* cpu = z80ex_create(their_read, nullptr, their_write, nullptr, their_in, nullptr,
                                      their_out, nullptr, their_int, nullptr);
    ASSERT_NE(cpu, nullptr);
    // Unknown ED opcodes report on stderr; keep the random runs quiet.
    std::fflush(stderr);
    int saved_stderr = dup(2);
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, 2), close(null_fd);
    std::mt19937 rng(20240611);
    int failures = 0;
    long steps = 0, resyncs = 0, interrupts = 0;
    for (int run = 0; run < 1500 && failures < 5; ++run) {
        for (auto& b : ours.mem) b = static_cast<std::uint8_t>(rng());
        // Every third run draws its code from prefixes and their targets only.
        if (run % 3 == 0) {
            static const std::uint8_t dense[] = {0xDD, 0xFD, 0xED, 0xCB, 0xDD, 0xFD, 0x21,
                                                 0x24, 0x2C, 0x36, 0x46, 0x66, 0x74, 0x84,
                                                 0xE5, 0xE1, 0x09, 0x29, 0xB0, 0x4B};
            for (int k = 0; k < 4096; ++k) ours.mem[k] = dense[rng() % sizeof dense];
        }
        std::memcpy(theirs.mem, ours.mem, sizeof ours.mem);

        Z80State s{};
        z80_reset(&s);
        s.mem_read = our_read;
        s.mem_write = our_write;
        s.port_in = our_in;
        s.port_out = our_out;
        s.a = static_cast<std::uint8_t>(rng()), s.flags = static_cast<std::uint8_t>(rng());
        s.b = static_cast<std::uint8_t>(rng()), s.c = static_cast<std::uint8_t>(rng());
        s.d = static_cast<std::uint8_t>(rng()), s.e = static_cast<std::uint8_t>(rng());
        s.h = static_cast<std::uint8_t>(rng()), s.l = static_cast<std::uint8_t>(rng());
        s.ix = static_cast<std::uint16_t>(rng()), s.iy = static_cast<std::uint16_t>(rng());
        s.sp = static_cast<std::uint16_t>(rng()), s.i = static_cast<std::uint8_t>(rng());
        s.r = static_cast<std::uint8_t>(rng());
        s.a_alt = static_cast<std::uint8_t>(rng()), s.f_alt = static_cast<std::uint8_t>(rng());
        s.b_alt = static_cast<std::uint8_t>(rng()), s.l_alt = static_cast<std::uint8_t>(rng());
        s.pc = run % 3 == 0 ? 0 : static_cast<std::uint16_t>(rng());
        s.im = static_cast<std::uint8_t>(rng() % 3);
        if (rng() & 1) s.irq_state |= z80_iff1 | z80_iff2;
        s.int_data = 0xFF;   // what their_int supplies
        z80ex_reset(cpu);
        copy_to_theirs(s, cpu);

        bool abandoned = false;
        for (int k = 0; k < 200; ++k) {
            std::uint16_t pc = s.pc;
            std::uint32_t before = s.cycles;
            // Now and then a maskable interrupt request (modes 1 and 2 only: mode 0
            // costs differ by design). Ours takes it at the end of the step when IFF1
            // is set and the instruction was not EI; the other core is asked at the
            // same point.
            if (run % 3 != 0 && rng() % 16 == 0) s.irq_state |= z80_irq_request;
            bool requested = s.irq_state & z80_irq_request;
            z80_step(&s);
            unsigned ours_t = s.cycles - before;
            unsigned their_t = 0;
            int guard = 0;
            do their_t += static_cast<unsigned>(z80ex_step(cpu));
            while (z80ex_last_op_type(cpu) != 0 && ++guard < 1000);
            ++steps;
            if (s.irq_state & z80_halted) break;
            bool accepted = requested && !(s.irq_state & z80_irq_request);
            if (accepted && s.im == 0) {   // mode 0 timing is the core's own
                abandoned = true;
                break;
            }
            bool theirs_took = false;
            if (requested && z80ex_int_possible(cpu)) {
                their_t += static_cast<unsigned>(z80ex_int(cpu));
                theirs_took = true;
            }
            if (accepted != theirs_took) {
                ADD_FAILURE() << "run " << run << " step " << k << " at PC " << std::hex << pc
                              << ": interrupt taken by " << (accepted ? "ours" : "z80ex")
                              << " only";
                ++failures;
                break;
            }
            interrupts += accepted;

            Compare c = compare(s, cpu, allowance(pc));
            if (ours_t != their_t) c.field("T-states", their_t, ours_t);
            if (c.diffs.empty()) continue;
            if (!c.hard) {
                ++resyncs;
                copy_to_theirs(s, cpu);
                continue;
            }
            ADD_FAILURE() << "run " << run << " step " << k << " at PC " << std::hex << pc
                          << " opcode bytes " << int{theirs.mem[pc]} << " "
                          << int{theirs.mem[static_cast<std::uint16_t>(pc + 1)]} << " "
                          << int{theirs.mem[static_cast<std::uint16_t>(pc + 2)]} << " "
                          << int{theirs.mem[static_cast<std::uint16_t>(pc + 3)]} << ":" << c.diffs;
            ++failures;
            break;
        }
        if (failures == 0 && !abandoned &&
            std::memcmp(ours.mem, theirs.mem, sizeof ours.mem) != 0) {
            ADD_FAILURE() << "run " << run << ": memory differs after the run";
            ++failures;
        }
    }
    std::fflush(stderr);
    if (saved_stderr >= 0) dup2(saved_stderr, 2), close(saved_stderr);
    z80ex_destroy(cpu);
    RecordProperty("steps", static_cast<int>(steps));
    RecordProperty("resyncs", static_cast<int>(resyncs));
    RecordProperty("interrupts", static_cast<int>(interrupts));
    EXPECT_GT(steps, 100000);
    EXPECT_GT(interrupts, 500);
}

}   // namespace
