// Ports, command latch, memories, DMA and line timing of the VDP.
#include "vdp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Owns one device state on the heap and resets it on construction, so a test starts from the reset
// values. The DMA stall and the V-interrupt raise are taken by functions that receive no state:
// they live outside this object and can carry over from one test to the next.
struct Vdp {
    std::unique_ptr<VdpState> state = std::make_unique<VdpState>();
    Vdp() { vdp_reset(state.get()); }
    VdpState* operator->() { return state.get(); }
    VdpState* get() { return state.get(); }
};

// Builds the register-write word: 0x8000, register number from bit 8, value in the low byte, so
// register 15 = 4 is 0x8F04. The latch must be empty, or the word is consumed as the second half
// of a command. A register write also zeroes the access code, so set registers before issuing the
// command that needs them.
void set_reg(VdpState* v, int reg, std::uint8_t value) {
    vdp_write_control(v, static_cast<std::uint16_t>(0x8000 | reg << 8 | value));
}

// Two-word command: access code cd (bits 0-5) at address a.
void command(VdpState* v, std::uint8_t cd, std::uint16_t a) {
    // Code bits 0-1 go to bits 14-15 and the low 14 address bits below them. A code whose low two
    // bits are 2 would turn this into a register write; none of the codes below has that form.
    vdp_write_control(v, static_cast<std::uint16_t>((cd & 3) << 14 | (a & 0x3FFF)));
    // Code bits 2-5 land in bits 4-7 and address bits 14-15 in bits 0-1. For code 0x21 at 0xEF00
    // the two words are 0x6F00 and 0x0083.
    vdp_write_control(v, static_cast<std::uint16_t>((cd >> 2) << 4 | a >> 14));
}

// The VRAM read code is 0, the same value a register write leaves behind, which is why a data
// write straight after one still reaches VRAM.
constexpr std::uint8_t cd_vram_write = 0x01, cd_cram_write = 0x03, cd_vsram_write = 0x05;
constexpr std::uint8_t cd_vram_read = 0x00, cd_cram_read = 0x08, cd_vsram_read = 0x04;
// Or-ed into an access code. It becomes bit 7 of the second command word, so a transfer can start
// no earlier than that word.
constexpr std::uint8_t cd_dma = 0x20;

TEST(VdpPorts, ResetZeroesAndSetsAutoIncrement) {
    Vdp v;
    // Dirties the whole record, callback pointers included, so a field the reset skipped would
    // show as 0xA5 bytes. The stall total is not part of the record and is dirtied separately.
    std::memset(v.get(), 0xA5, sizeof(VdpState));
    vdp_dma_stall = 77;
    vdp_reset(v.get());
    EXPECT_EQ(v->regs[15], 2);
    EXPECT_EQ(vdp_take_dma_stall(), 0u);
    for (int r = 0; r < 24; ++r) {
        EXPECT_EQ(v->regs[r], r == 15 ? 2 : 0) << r;
    }
    EXPECT_EQ(v->vram[0x1234], 0);
    EXPECT_EQ(v->dma_read, nullptr);
    EXPECT_EQ(v->cram_changed, nullptr);
    EXPECT_EQ(v->cmd_pending, 0);
}

// Control-port words and what they leave in the latch.
TEST(VdpPorts, CommandMerging) {
    // One row: the control words in order, then the latch contents expected after the last one. In
    // the row ending in 0xFFF2, bits 4-7 are all set and give code bits 2-5 (0x3C), while the low
    // bits 2 give address 0x8000. That sets the DMA bit too, but DMA is disabled after reset, so
    // nothing starts.
    struct Case {
        const char* name;
        std::vector<std::uint16_t> words;
        std::uint8_t code;
        std::uint16_t addr;
        std::uint8_t pending;
    };
    const Case cases[] = {
        {"vram write at 0", {0x4000, 0x0000}, 0x01, 0x0000, 0},
        {"cram write at 0x7E", {0xC07E, 0x0000}, 0x03, 0x007E, 0},
        {"vsram write at 0x10", {0x4010, 0x0010}, 0x05, 0x0010, 0},
        {"vram write with address bits 14-15", {0x6F00, 0x0003}, 0x01, 0xEF00, 0},
        {"cram read", {0x0020, 0x0020}, 0x08, 0x0020, 0},
        {"first word only", {0x4123}, 0x01, 0x0123, 1},
        // The second word is taken as such even when it looks like a register write.
        {"second word looks like register write", {0x4000, 0x8F00}, 0x01, 0x0000, 0},
        {"second word takes code bits 4-7", {0x4000, 0xFFF2}, 0x01 | 0x3C, 0x8000, 0},
        // A new first word keeps address bits 14-15 and code bits 2-5 of the last command.
        {"first word keeps high address and code", {0x4000, 0x0052, 0x0044}, 0x14, 0x8044, 1},
        {"register write clears code", {0x4000, 0x0010, 0x8F04}, 0x00, 0x0000, 0},
        {"register 31 changes only code", {0xC000, 0x0000, 0x9F55}, 0x00, 0x0000, 0},
    };
    for (const Case& c : cases) {
        // A new device per row is needed because high address and code bits survive from one
        // command to the next.
        Vdp v;
        for (std::uint16_t w : c.words) vdp_write_control(v.get(), w);
        EXPECT_EQ(v->code, c.code) << c.name;
        EXPECT_EQ(v->addr, c.addr) << c.name;
        EXPECT_EQ(v->cmd_pending, c.pending) << c.name;
        // Only "register write clears code" writes a register: 15 = 4.
        EXPECT_EQ(v->regs[15], std::string(c.name) == "register write clears code" ? 4 : 2)
            << c.name;
    }
}

TEST(VdpPorts, RegisterWrites) {
    Vdp v;
    // Leaves a CRAM code in the latch so that the register write has something to clear; otherwise
    // the data word further down could reach VRAM without proving anything.
    command(v.get(), cd_cram_write, 0);
    set_reg(v.get(), 15, 0x02);
    EXPECT_EQ(v->regs[15], 2);
    EXPECT_EQ(v->code, 0);
    vdp_write_data(v.get(), 0xBEEF);   // code 0 writes VRAM
    EXPECT_EQ(v->vram[0], 0xBE);
    EXPECT_EQ(v->vram[1], 0xEF);
    EXPECT_EQ(v->cram[0], 0);

    std::uint8_t before[24];
    std::memcpy(before, v->regs, 24);
    // Numbers 24-31 fit the five-bit register field but have no storage behind them, so the 24
    // saved bytes must stay unchanged. Register 23 is then written as the last valid one.
    for (int r = 24; r < 32; ++r) set_reg(v.get(), r, 0x55);
    EXPECT_EQ(std::memcmp(before, v->regs, 24), 0);
    set_reg(v.get(), 23, 0x9A);
    EXPECT_EQ(v->regs[23], 0x9A);
}

TEST(VdpPorts, StatusReadFlagsAndSideEffects) {
    Vdp v;
    // Bit 2 flips on each status read in this test, so the expected values depend on how many
    // reads came before: reads 2, 4 and 6 have it set. Adding or removing a read shifts every
    // later expectation.
    EXPECT_EQ(vdp_read_status(v.get()), 0x3600);
    EXPECT_EQ(vdp_read_status(v.get()), 0x3604);   // bit 2 alternates
    EXPECT_EQ(vdp_read_status(v.get()), 0x3600);

    vdp_line_event(v.get(), 224);
    EXPECT_EQ(vdp_read_status(v.get()), 0x3600 | 0x80 | 0x08 | 0x04);
    EXPECT_EQ(vdp_read_status(v.get()), 0x3600 | 0x08);   // bit 7 gone after one read

    v->sprite_overflow = 1;
    v->sprite_collision = 1;
    EXPECT_EQ(vdp_read_status(v.get()), 0x3600 | 0x40 | 0x20 | 0x08 | 0x04);
    EXPECT_EQ(vdp_read_status(v.get()), 0x3600 | 0x40 | 0x20 | 0x08);   // not cleared
}

// A half-finished command is dropped by a status read, a data read or a data write. Each is
// checked by what the next control word does or by the pending flag.
TEST(VdpPorts, StatusReadForgetsTheLatch) {
    Vdp v;
    vdp_write_control(v.get(), 0x4000);
    // Without this read the 0x8F04 below would be taken as a second word and register 15 would
    // stay 2.
    vdp_read_status(v.get());
    EXPECT_EQ(v->cmd_pending, 0);
    vdp_write_control(v.get(), 0x8F04);   // a register write again, not a second word
    EXPECT_EQ(v->regs[15], 4);

    vdp_write_control(v.get(), 0x4000);
    vdp_read_data(v.get());
    EXPECT_EQ(v->cmd_pending, 0);
    vdp_write_control(v.get(), 0xC002);   // a first word again
    EXPECT_EQ(v->cmd_pending, 1);
    vdp_write_data(v.get(), 0);
    EXPECT_EQ(v->cmd_pending, 0);
}

TEST(VdpPorts, HvCounter) {
    Vdp v;
    // The high byte is the low eight bits of the line. The low byte shows the same toggle as
    // status bit 2: 0x80 while it is clear, 0x00 once a status read has flipped it.
    vdp_line_event(v.get(), 0x1AB & 0xFF);
    EXPECT_EQ(vdp_read_hv_counter(v.get()), 0xAB80);
    EXPECT_EQ(vdp_read_hv_counter(v.get()), 0xAB80);   // no side effects
    vdp_read_status(v.get());
    EXPECT_EQ(vdp_read_hv_counter(v.get()), 0xAB00);
    vdp_line_event(v.get(), 261);
    EXPECT_EQ(vdp_read_hv_counter(v.get()), 0x0500);
}

// A write puts the high byte at the address itself and the low byte at address ^ 1: 0x12 goes to
// 0x0101 and 0x34 to 0x0100. A read fetches the aligned pair in order, so the same word comes back
// as 0x3412.
TEST(VdpPorts, VramOddAddressSwapsOnWriteNotOnRead) {
    Vdp v;
    command(v.get(), cd_vram_write, 0x0101);
    vdp_write_data(v.get(), 0x1234);
    EXPECT_EQ(v->vram[0x0100], 0x34);
    EXPECT_EQ(v->vram[0x0101], 0x12);
    EXPECT_EQ(v->addr, 0x0103);
    command(v.get(), cd_vram_read, 0x0101);
    EXPECT_EQ(vdp_read_data(v.get()), 0x3412);
    EXPECT_EQ(v->addr, 0x0103);
}

TEST(VdpPorts, VramAddressWraps) {
    Vdp v;
    // Step 4 takes 0xFFFE to 0x10002, which the 16-bit address keeps as 0x0002; the second step
    // then ends at 0x0006.
    set_reg(v.get(), 15, 4);
    command(v.get(), cd_vram_write, 0xFFFE);
    vdp_write_data(v.get(), 0xAABB);
    vdp_write_data(v.get(), 0xCCDD);
    EXPECT_EQ(v->vram[0xFFFE], 0xAA);
    EXPECT_EQ(v->vram[0xFFFF], 0xBB);
    EXPECT_EQ(v->vram[0x0002], 0xCC);
    EXPECT_EQ(v->vram[0x0003], 0xDD);
    EXPECT_EQ(v->addr, 0x0006);
}

// Collects CRAM change notifications as pairs of entry index and stored value. The device holds a
// bare pointer to the log through the context field, so the log must live as long as writes are
// made.
struct CramLog {
    std::vector<std::pair<int, std::uint16_t>> calls;
    static void record(void* ctx, int index, std::uint16_t value) {
        static_cast<CramLog*>(ctx)->calls.emplace_back(index, value);
    }
};

TEST(VdpPorts, CramMaskWrapAndCallback) {
    Vdp v;
    CramLog log;
    v->cram_changed = CramLog::record;
    v->cram_changed_ctx = &log;
    command(v.get(), cd_cram_write, 0x0002);
    vdp_write_data(v.get(), 0xFFFF);
    // Storage keeps the bits of 0x0EEE, and the callback receives the masked value rather than the
    // word written. Likewise 0x0123 & 0x0EEE is 0x0022.
    EXPECT_EQ(v->cram[1], 0x0EEE);
    command(v.get(), cd_cram_write, 0x0084);   // wraps at 128 bytes: entry 2
    vdp_write_data(v.get(), 0x0123);
    EXPECT_EQ(v->cram[2], 0x0022);
    command(v.get(), cd_cram_write, 0x007F);   // odd address: entry 63
    vdp_write_data(v.get(), 0x0E0E);
    EXPECT_EQ(v->cram[63], 0x0E0E);
    ASSERT_EQ(log.calls.size(), 3u);
    EXPECT_EQ(log.calls[0], (std::pair<int, std::uint16_t>{1, 0x0EEE}));
    EXPECT_EQ(log.calls[1], (std::pair<int, std::uint16_t>{2, 0x0022}));
    EXPECT_EQ(log.calls[2], (std::pair<int, std::uint16_t>{63, 0x0E0E}));

    command(v.get(), cd_cram_read, 0x0082);
    EXPECT_EQ(vdp_read_data(v.get()), 0x0EEE);
    EXPECT_EQ(vdp_read_data(v.get()), 0x0022);   // addr += 2
}

// Unlike CRAM, this memory does not wrap: 40 words cover addresses 0-79. Beyond them a write is
// dropped and a read gives 0, yet the address still advances, here from 78 through 80 to 82.
// Stored words keep ten bits.
TEST(VdpPorts, VsramLimits) {
    Vdp v;
    command(v.get(), cd_vsram_write, 78);
    vdp_write_data(v.get(), 0xFFFF);   // word 39, masked
    vdp_write_data(v.get(), 0x0123);   // addr 80: ignored
    EXPECT_EQ(v->vsram[39], 0x03FF);
    EXPECT_EQ(v->addr, 82);
    command(v.get(), cd_vsram_write, 0x0003);   // odd address: word 1
    vdp_write_data(v.get(), 0x0042);
    EXPECT_EQ(v->vsram[1], 0x0042);

    command(v.get(), cd_vsram_read, 78);
    EXPECT_EQ(vdp_read_data(v.get()), 0x03FF);
    EXPECT_EQ(vdp_read_data(v.get()), 0);   // addr 80 reads 0
    EXPECT_EQ(v->vram[78], 0);              // nothing spilled into VRAM
    EXPECT_EQ(v->vram[80], 0);
}

// The VRAM fill: length counts the bytes after the first word write.
TEST(VdpPorts, VramFill) {
    // One row is a fill with its expected bytes. After the normal word write, the data's high byte
    // goes to address ^ 1 at each step. In the first row the word fills bytes 0 and 1 and the
    // address becomes 1; the three steps at 1, 2 and 3 then write bytes 0, 3 and 2, ending at 4.
    struct Case {
        const char* name;
        std::uint16_t addr;
        std::uint8_t inc;
        std::uint16_t length;
        std::uint16_t data;
        std::vector<std::pair<std::uint16_t, std::uint8_t>> bytes;   // address, expected
        std::uint16_t end_addr;
    };
    const Case cases[] = {
        {"length 3 increment 1",
         0x0000,
         1,
         3,
         0xAB00,
         {{0, 0xAB}, {1, 0x00}, {2, 0xAB}, {3, 0xAB}, {4, 0x00}},
         4},
        {"increment 2 fills even bytes of words",
         0x0100,
         2,
         2,
         0x1122,
         {{0x100, 0x11}, {0x101, 0x22}, {0x102, 0x00}, {0x103, 0x11}, {0x105, 0x11}, {0x106, 0}},
         0x106},
        {"odd start address",
         0x0201,
         2,
         1,
         0x5566,
         {{0x200, 0x66}, {0x201, 0x55}, {0x202, 0x55}, {0x203, 0x00}},
         0x205},
    };
    for (const Case& c : cases) {
        Vdp v;
        // Bit 4 (0x10) is the enable. All registers, including the length in 19-20 and the fill
        // mode 0x80 in 23, must be in place before the command, as a later register write would
        // clear its code.
        set_reg(v.get(), 1, 0x14);   // DMA enable
        set_reg(v.get(), 15, c.inc);
        set_reg(v.get(), 19, c.length & 0xFF);
        set_reg(v.get(), 20, c.length >> 8);
        set_reg(v.get(), 23, 0x80);
        // The command merely arms the fill; the next data-port write supplies the value and runs
        // it to the end at once.
        command(v.get(), cd_vram_write | cd_dma, c.addr);
        EXPECT_EQ(v->dma_fill_pending, 1) << c.name;
        EXPECT_EQ(v->vram[c.addr & 0xFFFE], 0) << c.name;   // nothing before the data word
        vdp_write_data(v.get(), c.data);
        for (auto [a, b] : c.bytes) EXPECT_EQ(v->vram[a], b) << c.name << " at " << a;
        EXPECT_EQ(v->addr, c.end_addr) << c.name;
        EXPECT_EQ(v->dma_fill_pending, 0) << c.name;
        // A fill charges no stall to the 68000, unlike a bus transfer. The access code, DMA bit
        // included, is left as it was.
        EXPECT_EQ(vdp_take_dma_stall(), 0u) << c.name;
        EXPECT_EQ(v->code, cd_vram_write | cd_dma) << c.name;
    }
}

TEST(VdpPorts, VramFillLengthZeroAndCramCodeStillFillsVram) {
    Vdp v;
    CramLog log;
    v->cram_changed = CramLog::record;
    v->cram_changed_ctx = &log;
    set_reg(v.get(), 1, 0x14);
    set_reg(v.get(), 15, 1);
    // A length of zero stands for 65536, not for an empty fill.
    set_reg(v.get(), 19, 0);
    set_reg(v.get(), 20, 0);
    set_reg(v.get(), 23, 0x80);
    command(v.get(), cd_cram_write | cd_dma, 0x0000);
    vdp_write_data(v.get(), 0x7700);
    // One word, then 65536 bytes at addr ^ 1 for addr = 1 .. 0xFFFF, 0: every byte
    // ends 0x77, the first word's low byte included; addr ran 1 + 65536 steps.
    int count = 0;
    for (int a = 0; a < 65536; ++a) count += v->vram[a] == 0x77;
    EXPECT_EQ(count, 65536);
    EXPECT_EQ(v->addr, 1);
    // The data word and the fill both went to VRAM although the code names CRAM: no change was
    // reported and entry 0 is untouched.
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(v->cram[0], 0);
    // The next data write is an ordinary write by code.
    command(v.get(), cd_cram_write, 0x0000);
    vdp_write_data(v.get(), 0x0222);
    EXPECT_EQ(v->cram[0], 0x0222);
}

// With the enable bit clear the DMA bit is still latched in the code but starts nothing, so the
// data word is an ordinary VRAM write of two bytes.
TEST(VdpPorts, DmaDisabledStartsNothing) {
    Vdp v;
    set_reg(v.get(), 1, 0x04);   // DMA enable clear
    set_reg(v.get(), 23, 0x80);
    command(v.get(), cd_vram_write | cd_dma, 0x0000);
    EXPECT_EQ(v->dma_fill_pending, 0);
    EXPECT_EQ(v->code, cd_vram_write | cd_dma);
    vdp_write_data(v.get(), 0xAB00);
    EXPECT_EQ(v->vram[0], 0xAB);
    EXPECT_EQ(v->vram[2], 0x00);   // no fill ran
}

// A fake 68000 bus: the word at address a is (a >> 1) & 0xFFFF unless overridden.
struct FakeBus {
    // Every address asked for, in order, so tests can check the source sequence as well as the
    // data.
    std::vector<std::uint32_t> reads;
    static std::uint16_t read(void* ctx, std::uint32_t a) {
        static_cast<FakeBus*>(ctx)->reads.push_back(a);
        return static_cast<std::uint16_t>(a >> 1);
    }
};

// Loads length and source for a bus transfer. The source is stored as a word address: 0xFF1000
// gives 0x00, 0x88 and 0x7F in registers 21-23. Masking the last with 0x7F keeps bit 7 clear,
// which would otherwise select a fill or copy. DMA enable is left to the caller, and the command
// must come afterwards.
void setup_bus_dma(VdpState* v, std::uint32_t source, std::uint32_t words) {
    set_reg(v, 19, words & 0xFF);
    set_reg(v, 20, (words >> 8) & 0xFF);
    set_reg(v, 21, (source >> 1) & 0xFF);
    set_reg(v, 22, (source >> 9) & 0xFF);
    set_reg(v, 23, (source >> 17) & 0x7F);
}

TEST(VdpPorts, BusDmaToVram) {
    Vdp v;
    FakeBus bus;
    v->dma_read = FakeBus::read;
    v->dma_read_ctx = &bus;
    set_reg(v.get(), 1, 0x14);
    setup_bus_dma(v.get(), 0xFF1000, 3);
    // The whole transfer runs inside the second control write, so the reads and the VRAM contents
    // can be checked straight away. The destination steps by the reset increment of 2.
    command(v.get(), cd_vram_write | cd_dma, 0x0200);
    ASSERT_EQ(bus.reads, (std::vector<std::uint32_t>{0xFF1000, 0xFF1002, 0xFF1004}));
    EXPECT_EQ(v->vram[0x200], 0x88);   // 0xFF1000 >> 1 = 0x7F8800
    EXPECT_EQ(v->vram[0x201], 0x00);
    EXPECT_EQ(v->vram[0x204], 0x88);
    EXPECT_EQ(v->vram[0x205], 0x02);
    EXPECT_EQ(v->addr, 0x0206);
    EXPECT_EQ(v->dma_busy, 0);
    EXPECT_EQ(v->code, cd_vram_write | cd_dma);
    // Blanked display (display bit clear), 32-cell: 3 x 488 / 166.
    EXPECT_EQ(vdp_take_dma_stall(), 8u);
    EXPECT_EQ(vdp_take_dma_stall(), 0u);
}

TEST(VdpPorts, BusDmaSourceWrapsInside128KWindow) {
    Vdp v;
    FakeBus bus;
    v->dma_read = FakeBus::read;
    v->dma_read_ctx = &bus;
    set_reg(v.get(), 1, 0x14);
    // Just the low 16 bits of the word address count up; the part in register 23 is fixed. After
    // 0x03FFFE the source therefore returns to 0x020000, the start of its 128K block, not to
    // 0x040000.
    setup_bus_dma(v.get(), 0x03FFFC, 4);
    command(v.get(), cd_vram_write | cd_dma, 0);
    EXPECT_EQ(bus.reads, (std::vector<std::uint32_t>{0x03FFFC, 0x03FFFE, 0x020000, 0x020002}));
}

// Register 23 bit 6 is source address bit 23, not a mode bit: still a bus DMA.
TEST(VdpPorts, BusDmaSourceBit23) {
    Vdp v;
    FakeBus bus;
    v->dma_read = FakeBus::read;
    v->dma_read_ctx = &bus;
    set_reg(v.get(), 1, 0x14);
    setup_bus_dma(v.get(), 0x800100, 1);
    EXPECT_EQ(v->regs[23], 0x40);
    command(v.get(), cd_vram_write | cd_dma, 0);
    EXPECT_EQ(bus.reads, (std::vector<std::uint32_t>{0x800100}));
    EXPECT_EQ(v->dma_fill_pending, 0);
}

TEST(VdpPorts, BusDmaToCramAndVsram) {
    Vdp v;
    CramLog log;
    v->cram_changed = CramLog::record;
    v->cram_changed_ctx = &log;
    // A constant all-ones source makes the masks and the address limits of the two destinations
    // the only thing that shapes the result.
    v->dma_read = [](void*, std::uint32_t) -> std::uint16_t { return 0xFFFF; };
    set_reg(v.get(), 1, 0x14);
    setup_bus_dma(v.get(), 0x000000, 2);
    command(v.get(), cd_cram_write | cd_dma, 0x007E);
    EXPECT_EQ(v->cram[63], 0x0EEE);
    EXPECT_EQ(v->cram[0], 0x0EEE);   // wrapped
    EXPECT_EQ(log.calls.size(), 2u);

    setup_bus_dma(v.get(), 0x000000, 3);
    // Three words at 76, 78 and 80: the first two fill words 38 and 39, the third is dropped, and
    // the address still ends at 82.
    command(v.get(), cd_vsram_write | cd_dma, 76);
    EXPECT_EQ(v->vsram[38], 0x03FF);
    EXPECT_EQ(v->vsram[39], 0x03FF);
    EXPECT_EQ(v->addr, 82);
    EXPECT_EQ(v->vram[80], 0);
}

TEST(VdpPorts, BusDmaStallRates) {
    // Rows give the stall for a line type and width. The rate is words moved per 488-cycle line:
    // 18 or 16 while the picture is drawn, 205 or 166 when blanked, for 40 and 32 cells. Bit 6 of
    // register 1 is the display enable, so 0x14 gets the blanked rate even on an active line.
    struct Case {
        const char* name;
        std::uint8_t reg1;
        std::uint8_t reg12;
        bool in_vblank;
        std::uint32_t words;
        std::uint32_t stall;
    };
    const Case cases[] = {
        {"length 0 in vblank, 40-cell", 0x54, 0x81, true, 0, 156007},   // 65536 x 488 / 205
        {"active 40-cell", 0x54, 0x81, false, 100, 2711},               // 48800 / 18
        {"active 32-cell", 0x54, 0x00, false, 100, 3050},               // 48800 / 16
        {"display off 40-cell", 0x14, 0x81, false, 100, 238},           // 48800 / 205
        {"vblank 32-cell", 0x54, 0x00, true, 1, 2},                     // 488 / 166
    };
    for (const Case& c : cases) {
        Vdp v;
        FakeBus bus;
        v->dma_read = FakeBus::read;
        v->dma_read_ctx = &bus;
        set_reg(v.get(), 1, c.reg1);
        set_reg(v.get(), 12, c.reg12);
        // Must precede the command: the stall is worked out from the blanking state when the
        // transfer runs.
        if (c.in_vblank) vdp_line_event(v.get(), 224);
        setup_bus_dma(v.get(), 0, c.words);
        command(v.get(), cd_vram_write | cd_dma, 0);
        EXPECT_EQ(vdp_take_dma_stall(), c.stall) << c.name;
        EXPECT_EQ(bus.reads.size(), c.words ? c.words : 65536u) << c.name;
    }
}

// After reset the reader pointer is null. Such a transfer is skipped entirely: the address stays
// put, no time is charged and the busy flag ends clear.
TEST(VdpPorts, BusDmaWithoutReaderDoesNothing) {
    Vdp v;
    set_reg(v.get(), 1, 0x14);
    setup_bus_dma(v.get(), 0, 10);
    command(v.get(), cd_vram_write | cd_dma, 0x0100);
    EXPECT_EQ(v->addr, 0x0100);
    EXPECT_EQ(vdp_take_dma_stall(), 0u);
    EXPECT_EQ(v->dma_busy, 0);
}

// A DMA source inside the VDP's own ports reads the ports mid-transfer; the transfer
// keeps its own address, latch and flags.
TEST(VdpPorts, BusDmaFromOwnPortsKeepsTransferState) {
    Vdp v;
    // Stands in for the port decoding: offsets 4-7 are the control port, the rest data. From
    // 0xC00000, words 0 and 1 are thus data reads and words 2 and 3 status reads.
    v->dma_read = [](void* ctx, std::uint32_t a) -> std::uint16_t {
        auto* vdp = static_cast<VdpState*>(ctx);
        if ((a & 0x0C) == 0x04) return vdp_read_status(vdp);
        return vdp_read_data(vdp);
    };
    v->dma_read_ctx = v.get();
    set_reg(v.get(), 1, 0x14);
    vdp_line_event(v.get(), 224);   // vint pending
    setup_bus_dma(v.get(), 0xC00000, 4);
    command(v.get(), cd_vram_write | cd_dma, 0x0400);
    // Four words from 0x0400 end at 0x0408, so the nested data reads did not move the transfer's
    // own address. The nested status reads likewise left the pending flag and the toggle alone.
    EXPECT_EQ(v->addr, 0x0408);
    EXPECT_EQ(v->vint_pending, 1);
    EXPECT_EQ(v->hblank_toggle, 0);
    EXPECT_EQ(v->dma_busy, 0);
    // Words 2 and 3 came from the status port (busy, vblank and vint pending shown).
    EXPECT_EQ(v->vram[0x404], 0x36);
    // 0x368A is the base 0x3600 plus bits 7, 3 and 1. Both words are equal, which shows that the
    // first read neither cleared bit 7 nor flipped bit 2.
    EXPECT_EQ(v->vram[0x405], 0x8A);
    EXPECT_EQ(v->vram[0x406], 0x36);
    EXPECT_EQ(v->vram[0x407], 0x8A);
    // The same record still takes the next command normally.
    command(v.get(), cd_vram_write, 0x0010);
    vdp_write_data(v.get(), 0x1234);
    EXPECT_EQ(v->vram[0x10], 0x12);
}

TEST(VdpPorts, VramCopy) {
    Vdp v;
    for (int i = 0; i < 8; ++i) v->vram[0x1000 + i] = static_cast<std::uint8_t>(0x10 + i);
    set_reg(v.get(), 1, 0x14);
    set_reg(v.get(), 15, 1);
    set_reg(v.get(), 19, 5);
    set_reg(v.get(), 20, 0);
    set_reg(v.get(), 21, 0x00);
    // For a copy, registers 21-22 hold a plain byte address, not a halved one: 0x10 here means
    // 0x1000. The length counts bytes, and mode 0xC0 in register 23 makes the command start the
    // copy at once. Bytes land at the destination address itself, without the ^ 1 of a fill.
    set_reg(v.get(), 22, 0x10);
    set_reg(v.get(), 23, 0xC0);
    command(v.get(), cd_vram_read | cd_dma, 0x2001);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v->vram[0x2001 + i], 0x10 + i) << i;
    EXPECT_EQ(v->vram[0x2006], 0);
    EXPECT_EQ(v->addr, 0x2006);
    EXPECT_EQ(vdp_take_dma_stall(), 0u);
    EXPECT_EQ(v->dma_busy, 0);

    // The increment applies to the destination alone; the source advances by one byte, 0xFFFE,
    // 0xFFFF, 0x0000. Registers 20 and 23 are not rewritten, so this part relies on the values set
    // above.
    set_reg(v.get(), 15, 2);
    set_reg(v.get(), 19, 3);
    set_reg(v.get(), 21, 0xFE);
    set_reg(v.get(), 22, 0xFF);   // source wraps at 16 bits
    v->vram[0xFFFE] = 0xA1;
    v->vram[0xFFFF] = 0xA2;
    v->vram[0x0000] = 0xA3;
    command(v.get(), cd_vram_read | cd_dma, 0x3000);
    EXPECT_EQ(v->vram[0x3000], 0xA1);
    EXPECT_EQ(v->vram[0x3002], 0xA2);
    EXPECT_EQ(v->vram[0x3004], 0xA3);
    EXPECT_EQ(v->vram[0x3001], 0);
}

TEST(VdpPorts, DataReadAdvancesByAutoIncrement) {
    Vdp v;
    v->vram[0x10] = 0x12;
    v->vram[0x11] = 0x34;
    v->vram[0x30] = 0x56;
    v->vram[0x31] = 0x78;
    set_reg(v.get(), 15, 0x20);
    command(v.get(), cd_vram_read, 0x0010);
    EXPECT_EQ(vdp_read_data(v.get()), 0x1234);
    EXPECT_EQ(vdp_read_data(v.get()), 0x5678);
    EXPECT_EQ(v->addr, 0x0050);
}

TEST(VdpLineEvent, VintAtFirstBlankLine) {
    // Rows pair register 1 with a line and the event it should return. Bit 5 (0x20) enables the
    // V-interrupt, and bit 3 (0x08) moves the first blank line from 224 to 240.
    struct Case {
        const char* name;
        std::uint8_t reg1;
        int line;
        int event;
    };
    const Case cases[] = {
        {"224 with V-interrupt enabled", 0x74, 224, vdp_event_vint},
        {"224 with V-interrupt disabled", 0x54, 224, vdp_event_none},
        {"30-cell mode at 240", 0x7C, 240, vdp_event_vint},
        {"30-cell mode: 224 is active", 0x7C, 224, vdp_event_none},
    };
    for (const Case& c : cases) {
        Vdp v;
        set_reg(v.get(), 1, c.reg1);
        EXPECT_EQ(vdp_line_event(v.get(), c.line), c.event) << c.name;
        bool blank_start = c.line == ((c.reg1 & 0x08) ? 240 : 224);
        // The status flag and the blanking flag follow the line alone, whether or not the
        // interrupt is enabled.
        EXPECT_EQ(v->vint_pending, blank_start ? 1 : 0) << c.name;
        EXPECT_EQ(v->vblank, blank_start ? 1 : 0) << c.name;
        EXPECT_EQ(v->line, c.line) << c.name;
        // A disabled V-blank holds its request; an enabled one hands it on at once.
        EXPECT_EQ(v->vint_request, blank_start && c.event == vdp_event_none ? 1 : 0) << c.name;
    }
}

// The console keeps a V-blank's V-interrupt request until the 68000 takes it; the enable
// bit only gates it, so setting the bit releases a request that waited.
TEST(VdpLineEvent, HeldVintRequestIsReleasedBySettingTheEnableBit) {
    Vdp v;
    // The raise flag is shared by all states, so one left by an earlier test is drained before
    // anything is checked.
    vdp_take_vint_raise();
    set_reg(v.get(), 1, 0x54);   // display and DMA on, V-interrupt off
    for (int frame = 0; frame < 3; ++frame)
        for (int l = 0; l < 262; ++l) EXPECT_EQ(vdp_line_event(v.get(), l) & vdp_event_vint, 0);
    EXPECT_EQ(v->vint_request, 1);
    EXPECT_EQ(vdp_read_status(v.get()) & 0x80, 0x80);
    EXPECT_EQ(v->vint_pending, 0);   // the status flag is read away, the request is not
    EXPECT_EQ(v->vint_request, 1);
    set_reg(v.get(), 1, 0x54);   // a write that leaves the bit clear releases nothing
    EXPECT_EQ(vdp_take_vint_raise(), 0);
    set_reg(v.get(), 1, 0x74);
    // Setting the enable bit moves the held request out of the state and into the raise flag,
    // which is then handed out once.
    EXPECT_EQ(v->vint_request, 0);
    EXPECT_EQ(vdp_take_vint_raise(), 1);   // three V-blanks, one request
    EXPECT_EQ(vdp_take_vint_raise(), 0);
    set_reg(v.get(), 1, 0x74);   // nothing held: nothing released
    EXPECT_EQ(vdp_take_vint_raise(), 0);
    // Off and on again: the V-blank in between is held and released the same way.
    set_reg(v.get(), 1, 0x54);
    vdp_line_event(v.get(), 224);
    set_reg(v.get(), 1, 0x74);
    EXPECT_EQ(vdp_take_vint_raise(), 1);
}

TEST(VdpLineEvent, VblankEndsAtLineZero) {
    Vdp v;
    vdp_line_event(v.get(), 224);
    vdp_line_event(v.get(), 261);
    EXPECT_EQ(v->vblank, 1);
    vdp_line_event(v.get(), 0);
    EXPECT_EQ(v->vblank, 0);
    EXPECT_EQ(v->vint_pending, 1);   // stays until a status read
}

// Runs a whole frame and returns the lines that raised an H-interrupt.
std::vector<int> hint_lines(VdpState* v) {
    std::vector<int> lines;
    for (int l = 0; l < 262; ++l) {
        int e = vdp_line_event(v, l);
        EXPECT_NE(e, vdp_event_hint | vdp_event_vint);
        if (e == vdp_event_hint) lines.push_back(l);
    }
    return lines;
}

TEST(VdpLineEvent, HintCounter) {
    {
        Vdp v;
        set_reg(v.get(), 0, 0x14);
        set_reg(v.get(), 10, 0);
        // The first frame is thrown away: its counter starts from the reset state, and the blank
        // lines at its end load register 10 for the frame that is checked.
        hint_lines(v.get());
        std::vector<int> lines = hint_lines(v.get());
        ASSERT_EQ(lines.size(), 224u);
        for (int l = 0; l < 224; ++l) EXPECT_EQ(lines[l], l);
    }
    {
        Vdp v;
        set_reg(v.get(), 0, 0x14);
        set_reg(v.get(), 10, 99);
        hint_lines(v.get());   // the counter reloads on the blank lines
        // A reload value of n fires every n + 1 lines: first at 99, then at 199. The next would be
        // 299, past the 224 active lines.
        EXPECT_EQ(hint_lines(v.get()), (std::vector<int>{99, 199}));
    }
    {
        // Disabled H-interrupts still run the counter; enabling mid-frame fires on schedule.
        Vdp v;
        set_reg(v.get(), 10, 9);
        for (int l = 224; l < 262; ++l) vdp_line_event(v.get(), l);
        for (int l = 0; l < 15; ++l) EXPECT_EQ(vdp_line_event(v.get(), l), 0) << l;
        set_reg(v.get(), 0, 0x10);
        std::vector<int> fired;
        for (int l = 15; l < 224; ++l)
            if (vdp_line_event(v.get(), l) == vdp_event_hint) fired.push_back(l);
        ASSERT_FALSE(fired.empty());
        EXPECT_EQ(fired[0], 19);
        EXPECT_EQ(fired[1], 29);
    }
    {
        // A reload value written mid-frame takes effect at the next reload.
        Vdp v;
        set_reg(v.get(), 0, 0x10);
        set_reg(v.get(), 10, 4);
        for (int l = 224; l < 262; ++l) vdp_line_event(v.get(), l);
        std::vector<int> fired;
        for (int l = 0; l < 20; ++l) {
            if (l == 2) set_reg(v.get(), 10, 1);
            if (vdp_line_event(v.get(), l) == vdp_event_hint) fired.push_back(l);
        }
        EXPECT_EQ(fired, (std::vector<int>{4, 6, 8, 10, 12, 14, 16, 18}));
    }
}

// Minimum width is clamped to 0-512 when stored and the bars flag is reduced to 0 or 1. Extra
// width is kept as given, even negative; limiting it is left to the point where the output width
// is worked out.
TEST(VdpWidescreenSetters, StoreAndClamp) {
    vdp_set_min_width(600);
    EXPECT_EQ(vdp_min_width, 512);
    vdp_set_min_width(-5);
    EXPECT_EQ(vdp_min_width, 0);
    vdp_set_min_width(400);
    EXPECT_EQ(vdp_min_width, 400);
    vdp_set_black_bars(7);
    EXPECT_EQ(vdp_black_bars, 1);
    vdp_set_black_bars(0);
    EXPECT_EQ(vdp_black_bars, 0);
    vdp_set_extra_width(-40);
    EXPECT_EQ(vdp_extra_width, -40);
    vdp_set_plane_b_diagnostic(3);
    EXPECT_NE(vdp_plane_b_diag, 0);
    // These settings are global, so they are put back to zero for the tests that follow; the bars
    // flag is already 0 here.
    vdp_set_extra_width(0);
    vdp_set_min_width(0);
    vdp_set_plane_b_diagnostic(0);
}

}   // namespace
