// The machine-state hash: its basis, what each sub-hash covers and leaves out.
#include <vector>

#include "machine.h"
#include "system_fixture.h"

using namespace system_test;

namespace {

using Hash = SystemTest;

// Takes a byte list, so a test can lay out the expected input by hand and hash it apart from the
// code that walks the live machine state.
std::uint64_t fnv(std::uint64_t basis, const std::vector<std::uint8_t>& bytes) {
    return fnv1a64_bytes(basis, bytes.data(), bytes.size());
}

// An empty input returns the basis unchanged, which is how the first check reads it, and a null
// pointer is accepted when the length is 0.
TEST_F(Hash, ByteHashIsFnv1a64AndStartsFromItsOwnBasis) {
    EXPECT_EQ(fnv1a64_bytes(state_hash_basis, nullptr, 0), 0x14650FB0739D0383ull);
    // In decimal this is the standard basis 14695981039346656037 without its last digit, so
    // ordinary FNV-1a tools give other values for the same bytes.
    EXPECT_EQ(state_hash_basis, 1469598103934665603ull);
    // Published FNV-1a 64 vectors (standard basis) check the step itself.
    const std::uint64_t standard = 0xCBF29CE484222325ull;
    EXPECT_EQ(fnv1a64_bytes(standard, "a", 1), 0xAF63DC4C8601EC8Cull);
    EXPECT_EQ(fnv1a64_bytes(standard, "foobar", 6), 0x85944171F73967E8ull);
}

TEST_F(Hash, CombinedHashIsOverTheTenSubHashes) {
    StateHashRecord r;
    const std::uint64_t h = state_hash(&r);
    // The order is part of the result: the combined hash runs over these ten 64-bit values as 80
    // bytes in memory order, so moving one changes every combined hash.
    const std::uint64_t subs[10] = {r.cpu, r.timing, r.ram, r.z80_cpu, r.z80_ram,
                                    r.bus, r.vdp,    r.fm,  r.psg,     r.queue};
    EXPECT_EQ(h, fnv1a64_bytes(state_hash_basis, subs, sizeof subs));
    EXPECT_EQ(r.z80_cpu, state_hash_z80());
    EXPECT_EQ(r.bus, state_hash_bus());
    EXPECT_EQ(r.vdp, state_hash_vdp());
    EXPECT_EQ(r.queue, audio_queue_hash());
    // The sound hash is built the same way from three sub-hashes, 24 bytes in this order, and is
    // worked out from the filled record alone.
    const std::uint64_t sound[3] = {r.fm, r.psg, r.queue};
    EXPECT_EQ(state_hash_audio(r), fnv1a64_bytes(state_hash_basis, sound, sizeof sound));
    // The record is optional; passing null must not change the returned value.
    EXPECT_EQ(state_hash(nullptr), h);
}

TEST_F(Hash, CpuHashIgnoresPcButNotUsp) {
    StateHashRecord a, b;
    state_hash(&a);
    m68k.pc = 0x123456;
    m68k.pad = 0xFFFF;
    const std::uint64_t same = state_hash(&b);
    EXPECT_EQ(a.cpu, b.cpu);
    m68k.usp = 4;
    // This call also refills b, so the two checks on b.cpu below see the state with USP set, not
    // the one with only PC and pad changed.
    EXPECT_NE(state_hash(&b), same);
    EXPECT_NE(b.cpu, a.cpu);
    // The bytes in order: D0-D7, A0-A7, SR, USP.
    std::vector<std::uint8_t> bytes(16 * 4 + 2 + 4, 0);
    // USP starts at byte 66, after 64 bytes of registers and 2 of SR, with its low byte first. The
    // other 69 bytes are zero, so the test relies on D0-A7 and SR being zero at its start.
    bytes[16 * 4 + 2] = 4;
    EXPECT_EQ(b.cpu, fnv(state_hash_basis, bytes));
}

TEST_F(Hash, TimingHashCoversFrameTimeAndPendingInterrupt) {
    struct Change {
        const char* name;
        void (*apply)();
    } changes[] = {
        {"frame_cycles", [] { glue.frame_cycles = 1; }},
        {"stamp correction", [] { irq_stamp_correction = -7; }},
        {"pending V-interrupt", [] { glue.pending_vint = 1; }},
        {"line clock", [] { machine.line_clock_total = 3420; }},
        {"Z80 carry", [] { machine.z80_cycle_carry = 2; }},
    };
    StateHashRecord base;
    state_hash(&base);
    for (const Change& c : changes) {
        // Reset comes before each change, so that a difference is down to this row's field and not
        // to an earlier row's.
        system_reset_all();
        c.apply();
        StateHashRecord r;
        state_hash(&r);
        EXPECT_NE(r.timing, base.timing) << c.name;
        // The change must show in the timing sub-hash alone of these two, so that a mismatch
        // points to the right part of the machine.
        EXPECT_EQ(r.cpu, base.cpu) << c.name;
    }
}

TEST_F(Hash, Z80HashFollowsItsByteList) {
    Z80State& z = machine.z80;
    z.cycles = 0x01020304;
    z.pc = 0x1122;
    z.a = 0xA0;
    z.l_alt = 0x7E;
    z.r = 0x55;
    z.flags = 0x01;   // S in the stored order: bit 7 in the Z80's own
    z.im = 2;
    z.irq_state = 0x1F;   // IFF1 IFF2 halted request NMI, plus bits 5-7 ignored
    // The cycle count takes eight bytes, low byte first: 0x01020304 becomes 04 03 02 01 and four
    // zeros. With 27 register bytes and 5 more below, the list is 40 bytes long.
    std::vector<std::uint8_t> bytes = {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0};
    const std::uint8_t regs[] = {0x22, 0x11, 0xFF, 0xFF, 0, 0, 0,    0,   // PC SP IX IY
                                 0,    0,                                 // memptr
                                 0xA0, 0,    0,    0,    0, 0, 0,         // A-L
                                 0,    0,    0,    0,    0, 0, 0x7E,      // A'-L'
                                 0,    0,    0x55};                       // F' I R
    bytes.insert(bytes.end(), std::begin(regs), std::end(regs));
    bytes.insert(bytes.end(), {0x80, 0, 2, 0xFF, 0x1F});   // F, ei_delay, im, int_data, irq
    EXPECT_EQ(state_hash_z80(), fnv(state_hash_basis, bytes));
    // Each irq_state bit lands in its own bit.
    std::uint64_t seen[5];
    for (int bit = 0; bit < 5; ++bit) {
        z.irq_state = static_cast<std::uint8_t>(1u << bit);
        seen[bit] = state_hash_z80();
        // Compares each single-bit state with all earlier ones, ten pairs in all; two bits folded
        // into one would give equal hashes.
        for (int j = 0; j < bit; ++j) EXPECT_NE(seen[j], seen[bit]);
    }
    z.irq_state = 0x01;
    bytes.back() = 0x10;   // IFF1 in bit 4
    EXPECT_EQ(state_hash_z80(), fnv(state_hash_basis, bytes));
    // 0xE1 with bits 5-7 masked off is 0x01, so the expected bytes stay those of the check above.
    z.irq_state = 0xE1;   // bits 5-7 do not count
    EXPECT_EQ(state_hash_z80(), fnv(state_hash_basis, bytes));
}

TEST_F(Hash, BusHashSkipsTimerFieldsAndSaveRamOutsideTheWindow) {
    const std::uint64_t base = state_hash_bus();
    machine.bus.ym_timer_b = 0x80;
    machine.bus.ym_timer_b_next = 12345;
    machine.bus.ym_status = 2;
    machine.bus.ym_addr[0] = 0x27;
    machine.bus.sram[0] = 0x99;   // no window: not hashed
    EXPECT_EQ(state_hash_bus(), base);
    machine.bus.pad_buttons[1] = pad_btn_start;
    EXPECT_NE(state_hash_bus(), base);

    system_reset_all();
    // Four bytes, $200000 to $200003, so sram[3] is the last one hashed and sram[4] the first left
    // out.
    sysbus_sram_set_range(&machine.bus, 0x200000, 0x200003);
    const std::uint64_t window = state_hash_bus();
    machine.bus.sram[3] = 1;
    EXPECT_NE(state_hash_bus(), window);
    // Put back first, so that the last check depends on sram[4] alone.
    machine.bus.sram[3] = 0;
    machine.bus.sram[4] = 1;   // past sram_size
    EXPECT_EQ(state_hash_bus(), window);
}

TEST_F(Hash, VdpHashSkipsReservedBytesAndCallbacks) {
    const std::uint64_t base = state_hash_vdp();
    machine.vdp.reserved1 = 1;
    machine.vdp.reserved2[3] = 1;
    // A callback's address can differ between builds and runs, so hashing it would make equal
    // machines compare unequal.
    machine.vdp.dma_read = nullptr;
    EXPECT_EQ(state_hash_vdp(), base);
    machine.vdp.dma_fill_pending = 1;
    EXPECT_NE(state_hash_vdp(), base);
    // Cleared again so that the next difference can come only from vint_pending.
    machine.vdp.dma_fill_pending = 0;
    machine.vdp.vint_pending = 1;
    EXPECT_NE(state_hash_vdp(), base);
}

}   // namespace
