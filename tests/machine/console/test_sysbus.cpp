// The 68000 and Z80 address decoders, pads, timer B and the save-RAM window.
#include <vector>

#include "chip_port_print.h"
#include "system_fixture.h"

using namespace system_test;

namespace {

using Sysbus = SystemTest;

// Pops until the queue reports empty, so the entries come back oldest first and a second call
// returns only writes made since this one.
std::vector<ChipWrite> drain_queue() {
    std::vector<ChipWrite> out;
    ChipWrite w;
    while (audio_queue_pop(&w)) out.push_back(w);
    return out;
}

TEST_F(Sysbus, WordReadAtTopOfRamWrapsToRamStart) {
    m68k_work_ram[0xFFFF] = 0x12;
    m68k_work_ram[0x0000] = 0x34;
    // An odd address is allowed here: the high byte comes from $FFFFFF and the low byte from the
    // start of work RAM, not from ROM address 0.
    EXPECT_EQ(sysbus_read16(0xFFFFFF), 0x1234);
}

TEST_F(Sysbus, WordReadAtLastRomByteStaysInsideTheImage) {
    m68k_rom_image[0x3FFFFF] = 0xAB;
    // The low byte would lie one past the image, so it reads as $FF, the value that the gap at
    // $400000 also gives.
    EXPECT_EQ(sysbus_read16(0x3FFFFF), 0xABFF);
    m68k_rom_image[0x100] = 0x4E;
    m68k_rom_image[0x101] = 0x75;
    EXPECT_EQ(sysbus_read16(0x100), 0x4E75);
    EXPECT_EQ(sysbus_read8(0x101), 0x75);
}

TEST_F(Sysbus, WordWriteToZ80RamStoresOnlyTheHighByte) {
    // Preset the odd neighbour, so that a store of the low byte $34 would show up as a changed
    // $77.
    bus()->z80_ram[0x11] = 0x77;
    sysbus_write16(0xA00010, 0x1234);
    EXPECT_EQ(bus()->z80_ram[0x10], 0x12);
    EXPECT_EQ(bus()->z80_ram[0x11], 0x77);
    EXPECT_EQ(sysbus_read16(0xA00010), 0x1277);
    sysbus_write8(0xA01FFF, 0x99);   // byte writes reach either address
    EXPECT_EQ(bus()->z80_ram[0x1FFF], 0x99);
}

TEST_F(Sysbus, ByteWriteToAnIoRegisterIsAWordWriteOfTheByteTwice) {
    // The byte goes out as the word $4040. The TH level is kept as $40, in its bit position, not
    // as 0 or 1.
    sysbus_write8(0xA10003, 0x40);
    EXPECT_EQ(bus()->pad_data[0], 0x40);
    EXPECT_EQ(bus()->th_state[0], 0x40);
    sysbus_write8(0xA10009, 0x40);   // port 1 control
    EXPECT_EQ(bus()->pad_ctrl[0], 0x40);
    EXPECT_EQ(sysbus_read8(0xA10009), 0x40);
    EXPECT_EQ(sysbus_read8(0xA10008), 0x00);   // value in the low byte only
}

TEST_F(Sysbus, FixedReadsAndUnmappedAddresses) {
    struct Case {
        const char* name;
        std::uint32_t addr;
        std::uint16_t expect;
    } cases[] = {
        {"version", 0xA10000, 0x0080},      {"port 3 data", 0xA10006, 0x00FF},
        {"serial area", 0xA10010, 0x0000},  {"expansion gap", 0x400000, 0xFFFF},
        {"below Z80", 0x9FFFFE, 0xFFFF},    {"Z80 bank area", 0xA06000, 0xFFFF},
        {"unmapped I/O", 0xA12000, 0xFFFF}, {"above VDP", 0xC00020, 0xFFFF},
        {"bus free", 0xA11100, 0x0100},     {"reset held", 0xA11200, 0x0000},
    };
    for (const Case& c : cases) EXPECT_EQ(sysbus_read16(c.addr), c.expect) << c.name;
    sysbus_write16(0x123456, 0xBEEF);   // ROM writes are ignored
    // Zero is the content of the image at this address after the fixture's setup; $BEEF would mean
    // that the write got through.
    EXPECT_EQ(sysbus_read16(0x123456), 0x0000);
}

TEST_F(Sysbus, BusRequestAndResetRegisters) {
    sysbus_write16(0xA11100, 0x0100);
    EXPECT_EQ(bus()->busreq, 1);
    // Bit 0 has the opposite sense to the request: it reads 0 while the 68000 holds the bus and 1
    // once it is released.
    EXPECT_EQ(sysbus_read8(0xA11100) & 1, 0);   // bus granted
    sysbus_write16(0xA11100, 0x0000);
    EXPECT_EQ(sysbus_read8(0xA11100) & 1, 1);

    // Release reset first, because the latch records the 1 to 0 change and not the level;
    // releasing it must leave the latch alone.
    sysbus_write16(0xA11200, 0x0100);
    EXPECT_EQ(bus()->z80_reset_off, 1);
    EXPECT_EQ(bus()->z80_reset_latch, 0);
    sysbus_write16(0xA11200, 0x0000);   // 1 -> 0 asserts reset
    EXPECT_EQ(bus()->z80_reset_latch, 1);
    // Clear the latch by hand, so that the next write can only leave it at 0 by not setting it
    // again.
    bus()->z80_reset_latch = 0;
    sysbus_write16(0xA11200, 0x0000);   // 0 -> 0 does not
    EXPECT_EQ(bus()->z80_reset_latch, 0);
    // The register looks at bit 8 of the word. Doubling the byte to $0101 puts a 1 there, where
    // $0001 would not.
    sysbus_write8(0xA11200, 0x01);   // byte write: both halves
    EXPECT_EQ(bus()->z80_reset_off, 1);
}

// Writes of the TH line to port 1.
void th(std::uint8_t level) {
    // The level matters for later reads of the port, and each change from high to low also
    // advances the six-button sequence.
    sysbus_write8(0xA10003, level ? 0x40 : 0x00);
}
std::uint8_t pad1() {
    return sysbus_read8(0xA10003);
}

TEST_F(Sysbus, ThreeButtonPadReads) {
    // Pressed buttons read as 0. With TH high, right clears bit 3 and C clears bit 5: $7F - $08 -
    // $20 = $57. With TH low, A clears bit 4 and Start clears bit 5: $33 - $30 = $03, while bits 2
    // and 3 are 0 whatever is pressed, so right does not show.
    struct Case {
        const char* name;
        std::uint16_t buttons;
        std::uint8_t th_high, th_low;
    } cases[] = {
        {"nothing", 0, 0x7F, 0x33},
        {"up", pad_btn_up, 0x7E, 0x32},
        {"right and C", pad_btn_right | pad_btn_c, 0x57, 0x33},
        {"A and Start", pad_btn_a | pad_btn_start, 0x7F, 0x03},
        {"X is not on a three-button pad", pad_btn_x, 0x7F, 0x33},
    };
    for (const Case& c : cases) {
        pad_set_buttons(0, c.buttons);
        th(1);
        EXPECT_EQ(pad1(), c.th_high) << c.name;
        th(0);
        EXPECT_EQ(pad1(), c.th_low) << c.name;
    }
}

TEST_F(Sysbus, SixButtonPadSequence) {
    // A nonzero setting is stored as 1, whatever its value.
    pad_set_six_button(0, 7);
    EXPECT_EQ(bus()->pad_six[0], 1);
    // Raise TH before the buttons are set, so that the count starts at 0 with the line high and
    // the next th(0) is the first falling edge.
    th(1);
    pad_set_buttons(0, pad_btn_x | pad_btn_start);
    // Falling edges 1 and 2 read like a three-button pad.
    th(0);
    // The idle value $33 with bit 5 cleared by Start; X has no effect on this read.
    EXPECT_EQ(pad1(), 0x13);
    th(1);
    EXPECT_EQ(pad1(), 0x7F);
    th(0);
    th(1);
    // Rising edges do not count: of the four level changes since the buttons were set, two were
    // falls.
    EXPECT_EQ(bus()->th_count[0], 2);
    th(0);   // third falling edge: bits 0-3 read 0
    // Bit 4 (A released) and bit 5 (Start pressed) keep their meaning in this step; only the
    // direction bits are replaced.
    EXPECT_EQ(pad1(), 0x10);
    th(1);   // X, Y, Z, Mode: X pressed reads 0 in bit 2
    EXPECT_EQ(pad1(), 0x40 | 0x30 | 0x0B);
    th(0);   // fourth: bits 0-3 all 1
    EXPECT_EQ(pad1(), 0x1F);
    // Setting the buttons (once per frame) restarts the sequence.
    pad_set_buttons(0, pad_btn_x | pad_btn_start);
    // TH is still low here. The restart does not count that level as an edge, so the read falls
    // back to the three-button value.
    EXPECT_EQ(bus()->th_count[0], 0);
    EXPECT_EQ(pad1(), 0x13);
}

TEST_F(Sysbus, ThCountSaturatesAndPortsAreSeparate) {
    pad_set_six_button(1, 1);
    // 300 falling edges exceed a byte. A counter that wrapped would end at 300 - 256 = 44 and
    // could run the six-button sequence again.
    for (int i = 0; i < 300; ++i) {
        sysbus_write8(0xA10005, 0x40);
        sysbus_write8(0xA10005, 0x00);
    }
    EXPECT_EQ(bus()->th_count[1], 255);
    EXPECT_EQ(bus()->th_count[0], 0);
    pad_set_buttons(2, 0xFFFF);   // ports other than 0 and 1 are ignored
    pad_set_six_button(-1, 1);
    EXPECT_EQ(bus()->pad_buttons[0], 0);
}

// YM2612 register write from the 68000.
void ym_reg(std::uint8_t reg, std::uint8_t v) {
    // The address write must come first, since it selects the register that the data write then
    // reaches.
    sysbus_write8(0xA04000, reg);
    sysbus_write8(0xA04001, v);
}

TEST_F(Sysbus, TimerBOverflowOneFullPeriodAfterItsStart) {
    // $F0: 16 counts of 16,128 master clocks = 258,048 = 36,864 68000 cycles.
    for (std::uint8_t ctrl : {std::uint8_t{0x0A}, std::uint8_t{0x02}}) {
        // Start both passes from the same state, so that the flag or overflow time left by the
        // first cannot affect the second.
        system_reset_all();
        ym_reg(0x26, 0xF0);
        EXPECT_EQ(bus()->ym_timer_b_period, 258048u);
        // Both values start timer B through bit 1; only $0A also has bit 3, which lets an overflow
        // set the flag.
        ym_reg(0x27, ctrl);
        // 36,863 * 7 = 258,041 master clocks, 7 short of the overflow. One cycle more lands on it
        // exactly, and that already counts as overflowed.
        glue.frame_cycles = 36863;
        EXPECT_EQ(sysbus_read8(0xA04000) & 2, 0);
        glue.frame_cycles = 36864;
        const bool flag_enabled = (ctrl & 0x08) != 0;
        EXPECT_EQ((sysbus_read8(0xA04000) & 2) != 0, flag_enabled) << "ctrl " << int(ctrl);
        if (flag_enabled) {
            EXPECT_EQ(bus()->ym_timer_b_next, 2u * 258048u);
            // $2A is $0A plus bit 5, the flag reset. The flag must stay clear on the next read, as
            // the following overflow is a whole period away.
            ym_reg(0x27, 0x2A);   // reset flag B, keep running
            EXPECT_EQ(sysbus_read8(0xA04000) & 2, 0);
        }
    }
}

TEST_F(Sysbus, TimerBKeepsItsPhaseAcrossFrames) {
    ym_reg(0x26, 0x00);   // 256 counts: 4,128,768 clocks, 4.6 frames
    ym_reg(0x27, 0x0A);
    machine_frame = 4;
    // The remainder is 544,608 clocks; 544,608 / 7 rounds down to 77,801, and one more cycle gives
    // 544,614, which is 6 clocks past the overflow.
    glue.frame_cycles = (4128768 - 4 * 896040) / 7 + 1;   // just past the overflow
    EXPECT_NE(sysbus_read8(0xA04001) & 2, 0);
    // The next overflow is counted from the previous one, not from the late read, so the 6 clocks
    // do not add up as drift.
    EXPECT_EQ(bus()->ym_timer_b_next, 2u * 4128768u);
    // Far beyond 32 bits of master clocks the arithmetic still holds.
    machine_frame = 100000;
    glue.frame_cycles = 0;
    ym_reg(0x27, 0x3A);
    // This is 89,604,000,000 clocks, over twenty times the 32-bit range, hence the ull suffixes.
    // The expected overflow lies one period after the present time.
    const std::uint64_t start = 100000ull * 896040ull;
    EXPECT_EQ(bus()->ym_timer_b_next, start + 4128768u);
}

TEST_F(Sysbus, YmAndPsgWritesAreStampedAndQueued) {
    // The stamp is in master clocks: 100 cycles * 7 + a correction of 5 = 705, the same for all
    // four writes because time does not move between them.
    glue.frame_cycles = 100;
    irq_stamp_correction = 5;
    sysbus_write8(0xA04002, 0x30);      // part II address
    sysbus_write16(0xA04003, 0x0042);   // data byte in the low half
    sysbus_write8(0xC00011, 0x9F);
    sysbus_write16(0xC00010, 0x00BF);
    const auto q = drain_queue();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].port, chip_port_ym_addr1);
    EXPECT_EQ(q[0].value, 0x30);
    EXPECT_EQ(q[1].port, chip_port_ym_data1);
    EXPECT_EQ(q[1].value, 0x42);
    EXPECT_EQ(q[2].port, chip_port_psg);
    EXPECT_EQ(q[2].value, 0x9F);
    EXPECT_EQ(q[3].value, 0xBF);
    for (const ChipWrite& w : q) EXPECT_EQ(w.clock, 705u);
    // Writes from the 68000 leave $FFFF as the mark; the next test shows that Z80 writes leave the
    // program counter there.
    EXPECT_EQ(audio_writer_mark, 0xFFFF);
    EXPECT_EQ(bus()->ym_addr[1], 0x30);
}

TEST_F(Sysbus, Z80WritesAreStampedWithTheZ80sTime) {
    // The Z80's stamp is the line's base plus its clock within the line: 34,200 + 60 = 34,260. The
    // 68000's frame_cycles plays no part.
    line_base = 10 * 3420;
    z80_line_clock = 60;
    machine.z80.pc = 0x0123;
    sysbus_z80_write(bus(), 0x4000, 0x28);
    sysbus_z80_write(bus(), 0x7F11, 0x90);
    const auto q = drain_queue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].clock, 34260u);
    EXPECT_EQ(q[0].port, chip_port_ym_addr0);
    EXPECT_EQ(q[1].port, chip_port_psg);
    EXPECT_EQ(q[1].value, 0x90);
    EXPECT_EQ(audio_writer_mark, 0x0123);
    EXPECT_EQ(sysbus_z80_read(bus(), 0x4000), 0);   // status
    EXPECT_EQ(sysbus_z80_read(bus(), 0x7000), 0xFF);
}

TEST_F(Sysbus, Z80PortsReachTheMemoryMapAtBTimes256PlusPort) {
    Z80State& z = machine.z80;
    // The port number supplies only the low address byte and B the high one, so a port access can
    // reach RAM as well as the sound chips.
    z.b = 0x7F;
    z.port_out(&z, 0x11, 0x9F);   // OUT (C),A with BC = $7F11: the PSG
    const auto q = drain_queue();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].port, chip_port_psg);
    z.b = 0x00;
    bus()->z80_ram[0x0042] = 0x5C;
    EXPECT_EQ(z.port_in(&z, 0x42), 0x5C);
}

TEST_F(Sysbus, BankRegisterIsANineBitShiftRegisterFilledFromTheTop) {
    // Writes of bits 1, 0, 0, ..., 0 (nine): the first bit ends in bit 0.
    sysbus_z80_write(bus(), 0x6000, 1);
    // The new bit enters at bit 8 and each later write moves it down one place, so eight more
    // writes take $100 to $001.
    EXPECT_EQ(bus()->bank, 0x100u);
    // $FE has bit 0 clear and all others set, which shows that only bit 0 of the data is shifted
    // in.
    for (int i = 0; i < 8; ++i) sysbus_z80_write(bus(), 0x60FF, 0xFE);
    EXPECT_EQ(bus()->bank, 0x001u);
    sysbus_z80_write(bus(), 0x6100, 1);   // outside $6000-$60FF: ignored
    EXPECT_EQ(bus()->bank, 0x001u);

    // Bank $1FF: the window's $8000 is the 68000's $FF8000, in work RAM.
    for (int i = 0; i < 9; ++i) sysbus_z80_write(bus(), 0x6000, 1);
    // Nine writes replace the whole register, so the earlier $001 leaves no trace. The base
    // address is bank * $8000.
    EXPECT_EQ(bus()->bank, 0x1FFu);
    m68k_work_ram[0x8000] = 0x5A;
    m68k_work_ram[0x8001] = 0xA5;
    EXPECT_EQ(sysbus_z80_read(bus(), 0x8000), 0x5A);
    EXPECT_EQ(sysbus_z80_read(bus(), 0x8001), 0xA5);
    sysbus_z80_write(bus(), 0x8002, 0x66);
    EXPECT_EQ(m68k_work_ram[0x8002], 0x66);

    // Bank $140 covers $A00000: the Z80's own RAM.
    bus()->bank = 0x140;
    bus()->z80_ram[0x0010] = 0x3C;
    EXPECT_EQ(sysbus_z80_read(bus(), 0x8010), 0x3C);
    // Bank 2: ROM at $010000.
    bus()->bank = 2;
    m68k_rom_image[0x10007] = 0xC9;
    EXPECT_EQ(sysbus_z80_read(bus(), 0x8007), 0xC9);
}

TEST_F(Sysbus, SaveRamRangeFromHeaderOrGameSpec) {
    // The end is inclusive and an odd start is rounded down: $200001-$203FFF gives $203FFF -
    // $200000 + 1 = $4000, the largest size accepted. For the whole space that sum wraps to 0 in
    // 32 bits, so such a range must be refused and not taken as small. A refused range leaves size
    // 0 and sram_present 0.
    struct Case {
        const char* name;
        bool header;
        std::uint32_t start, end;   // header longs or GameSpec range
        std::uint32_t expect_size, expect_start;
    } cases[] = {
        {"header range", true, 0x200001, 0x203FFF, 0x4000, 0x200000},
        {"header 16 KiB + 1", true, 0x200000, 0x204000, 0, 0},
        {"header empty", true, 0x200000, 0x200000, 0, 0},
        {"header reversed", true, 0x201000, 0x200000, 0, 0},
        {"header of the whole space", true, 0, 0xFFFFFFFF, 0, 0},
        {"record range", false, 0x200001, 0x2001FF, 0x200, 0x200000},
        {"record start 0", false, 0, 0x1FF, 0, 0},
        {"record too large", false, 0x200000, 0x300000, 0, 0},
        {"record of the whole space", false, 1, 0xFFFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        // Every case needs a fresh bus, because a range that was accepted is kept against later
        // ones.
        system_reset_all();
        if (c.header) {
            m68k_rom_image[0x1B0] = 'R';
            m68k_rom_image[0x1B1] = 'A';
            rom_put_long(0x1B4, c.start);
            rom_put_long(0x1B8, c.end);
            sysbus_sram_from_header(bus());
        } else {
            sysbus_sram_from_header(bus());   // no "RA": nothing
            sysbus_sram_set_range(bus(), c.start, c.end);
        }
        EXPECT_EQ(sysbus_sram_size(bus()), c.expect_size) << c.name;
        EXPECT_EQ(bus()->sram_present, c.expect_size != 0 ? 1 : 0) << c.name;
        if (c.expect_size) {
            EXPECT_EQ(bus()->sram_start, c.expect_start) << c.name;
        }
        // Finding a range does not map it: the ROM stays visible until the game writes the enable
        // register.
        EXPECT_EQ(bus()->sram_enabled, 0) << c.name;
    }
    // The header wins over a later GameSpec range.
    system_reset_all();
    m68k_rom_image[0x1B0] = 'R';
    m68k_rom_image[0x1B1] = 'A';
    rom_put_long(0x1B4, 0x200000);
    rom_put_long(0x1B8, 0x2003FF);
    sysbus_sram_from_header(bus());
    // This range would be valid by itself, so the unchanged start and size show that it was
    // refused because one was already set.
    sysbus_sram_set_range(bus(), 0x300000, 0x3000FF);
    EXPECT_EQ(bus()->sram_start, 0x200000u);
    EXPECT_EQ(sysbus_sram_size(bus()), 0x400u);
}

TEST_F(Sysbus, SaveRamWindowOverTheRom) {
    sysbus_sram_set_range(bus(), 0x200000, 0x200004);   // five bytes: the last word wraps
    m68k_rom_image[0x200000] = 0xEE;
    sysbus_write8(0x200000, 0x11);   // not enabled yet: ROM, write ignored
    EXPECT_EQ(sysbus_read16(0x200000) >> 8, 0xEE);
    sysbus_write8(0xA130F1, 1);
    EXPECT_EQ(bus()->sram_enabled, 1);
    // This puts $11 in byte 0 and $22 in byte 1; the wrapped write below then replaces the $11
    // with $66.
    sysbus_write16(0x200000, 0x1122);
    sysbus_write8(0x200003, 0x44);
    sysbus_write16(0x200004, 0x5566);   // low byte wraps to the first
    EXPECT_EQ(bus()->sram[0], 0x66);
    EXPECT_EQ(bus()->sram[1], 0x22);
    EXPECT_EQ(bus()->sram[3], 0x44);
    EXPECT_EQ(bus()->sram[4], 0x55);
    EXPECT_EQ(sysbus_read16(0x200004), 0x5566);
    EXPECT_EQ(sysbus_read16(0x200006), 0x0000);   // past the window: ROM
    // The Z80 sees it through its window.
    bus()->bank = 0x200000 >> 15;
    // Bank $40 starts at $200000, so $8003 in the window is the byte stored at $200003.
    EXPECT_EQ(sysbus_z80_read(bus(), 0x8003), 0x44);
    sysbus_write16(0xA130F0, 0x0000);
    EXPECT_EQ(bus()->sram_enabled, 0);
    // The window only hides the ROM: the image byte survived the writes made while save RAM was
    // enabled.
    EXPECT_EQ(sysbus_read16(0x200000) >> 8, 0xEE);
}

TEST_F(Sysbus, BusDmaStallIsChargedAsCycles) {
    // Display off, 32-cell: 166 words per line; 16 words cost 16 * 488 / 166 = 47.
    const std::uint16_t regs[] = {0x8114, 0x8C00, 0x8F02, 0x9310, 0x9400, 0x9500, 0x9680, 0x977F};
    for (std::uint16_t r : regs) sysbus_write16(0xC00004, r);
    // Register writes alone cost no cycles, so the whole count measured below belongs to the
    // transfer.
    EXPECT_EQ(glue.frame_cycles, 0u);
    m68k_work_ram[0] = 0xAB;
    sysbus_write16(0xC00004, 0x4000);
    sysbus_write16(0xC00006, 0x0080);   // second word, CD5: DMA from $FF0000
    // The stall is added to the 68000's frame time at once, within the write that starts the DMA,
    // and the fraction of 47.03 is dropped.
    EXPECT_EQ(glue.frame_cycles, 47u);
    EXPECT_EQ(machine.vdp.vram[0], 0xAB);
}

TEST_F(Sysbus, CramWritesKeepTheColourTable) {
    sysbus_write16(0xC00004, 0xC002);   // CRAM write, address 2: colour 1
    sysbus_write16(0xC00004, 0x0000);
    sysbus_write16(0xC00000, 0x0E42);   // blue 7, green 2, red 1
    // Each CRAM colour has three entries 64 apart: the normal one, a darker one and a brighter
    // one. A single CRAM write must refresh all three.
    EXPECT_EQ(sysbus_colours[1], 0xFF3157FFu);
    EXPECT_EQ(sysbus_colours[65], 0xFF1B3182u);
    EXPECT_EQ(sysbus_colours[129], 0xFF929DFFu);
    EXPECT_EQ(sysbus_colours[192], 0xFF000000u);
    // Only indices 0 to 63 are colours. Taking 64 would overwrite the darker entry of colour 0,
    // which must remain black.
    sysbus_cram_changed(nullptr, 64, 0x0EEE);   // out of range: ignored
    EXPECT_EQ(sysbus_colours[64], 0xFF000000u);
}

}   // namespace
