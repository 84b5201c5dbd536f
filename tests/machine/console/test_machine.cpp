// Machine reset and wiring, the frame loop (Z80 share and carry, interrupts, rendered
// lines) and state save/load.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bus.h"
#include "machine.h"
#include "system_fixture.h"

using namespace system_test;

namespace {

using Machine = SystemTest;

void z80_program(const std::vector<std::uint8_t>& code) {
    std::memcpy(machine.bus.z80_ram, code.data(), code.size());
}

void z80_run_free() {
    machine.bus.z80_reset_off = 1;
    machine.bus.busreq = 0;
}

TEST_F(Machine, ResetWiresTheBlock) {
    EXPECT_EQ(machine.bus.vdp, &machine.vdp);
    EXPECT_EQ(machine.bus.io_version, 0x80);
    EXPECT_EQ(machine.bus.z80_reset_off, 0);
    EXPECT_EQ(machine.bus.sram_present, 0);
    EXPECT_EQ(machine.vdp.regs[15], 2);
    EXPECT_NE(machine.vdp.dma_read, nullptr);
    EXPECT_NE(machine.vdp.cram_changed, nullptr);
    EXPECT_EQ(machine.z80.ctx, &machine.bus);
    EXPECT_NE(machine.z80.mem_read, nullptr);
    EXPECT_NE(machine.z80.port_out, nullptr);
    EXPECT_EQ(machine.z80.pc, 0);
    EXPECT_EQ(machine.z80.sp, 0xFFFF);
    EXPECT_EQ(machine.z80.im, 0);
    EXPECT_EQ(machine.z80.int_data, 0xFF);
    EXPECT_EQ(machine.z80.irq_state & 0x1F, 0);
    EXPECT_EQ(sysbus_colours[192], 0xFF000000u);
}

TEST_F(Machine, Z80InstructionOverrunningTheLineCarriesIntoTheNext) {
    // 33 x LD A,n (7 T-states) ends line 0 at 231: carry 3. Then HALT runs 4-T-state
    // NOPs, so every later line runs from 3 to 231 again.
    std::vector<std::uint8_t> code;
    for (int i = 0; i < 33; ++i) code.insert(code.end(), {0x3E, 0x00});
    code.push_back(0x76);
    z80_program(code);
    z80_run_free();
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(machine.z80_cycle_carry, 3u);
    EXPECT_EQ(machine.z80.pc, 67);
    EXPECT_NE(machine.z80.irq_state & 0x04, 0);   // halted
}

TEST_F(Machine, HeldZ80KeepsItsCarryUntilReleased) {
    machine.z80_cycle_carry = 5;
    machine.bus.z80_reset_off = 1;
    machine.bus.busreq = 1;
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(machine.z80_cycle_carry, 5u);
    EXPECT_EQ(machine.z80.pc, 0);
    machine.bus.busreq = 0;
    machine.bus.z80_reset_off = 0;   // in reset: held as well
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(machine.z80.pc, 0);
    // Released on NOPs: the first line runs from 5 (56 NOPs, to 229), every later line
    // from 1 (57 NOPs).
    z80_run_free();
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(machine.z80.pc, 56 + 261 * 57);
    EXPECT_EQ(machine.z80_cycle_carry, 1u);
}

TEST_F(Machine, ResetPulseRestartsTheZ80AtZeroInModeZero) {
    z80_program({0x76});   // HALT at 0
    machine.z80.pc = 0x0100;
    machine.z80.im = 1;
    machine.z80.irq_state = 0x03;   // interrupts enabled
    machine.z80.int_data = 0x00;
    machine.bus.z80_reset_off = 1;
    sysbus_write16(0xA11200, 0x0000);
    sysbus_write16(0xA11200, 0x0100);
    EXPECT_EQ(machine.bus.z80_reset_latch, 1);
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(machine.bus.z80_reset_latch, 0);
    EXPECT_EQ(machine.z80.pc, 1);   // halted right after the HALT at 0
    EXPECT_EQ(machine.z80.im, 0);
    EXPECT_EQ(machine.z80.irq_state & 0x03, 0);
    EXPECT_EQ(machine.z80.int_data, 0xFF);
}

TEST_F(Machine, VintLineRaisesTheZ80RequestWhateverThe68000Does) {
    sysbus_write16(0xC00004, 0x8164);
    machine.bus.z80_reset_off = 1;
    machine.bus.busreq = 1;   // the Z80 does not run, so the request stays visible
    m68k.sr = 0x2700;
    glue.fiber_ok = 1;
    machine_run_frame(nullptr, nullptr);
    EXPECT_NE(machine.z80.irq_state & 0x08, 0);
    EXPECT_EQ(glue.pending_vint, 1);
    machine.z80.irq_state = 0;
    glue.fiber_ok = 0;   // no game at all
    machine_run_frame(nullptr, nullptr);
    EXPECT_NE(machine.z80.irq_state & 0x08, 0);
}

struct LineLog {
    std::vector<int> lines;
    std::vector<int> widths;
    std::uint32_t first_pixel = 0;
};

void log_line(void* context, int line, const std::uint32_t* pixels, int width) {
    auto* log = static_cast<LineLog*>(context);
    if (log->lines.empty()) log->first_pixel = pixels[0];
    log->lines.push_back(line);
    log->widths.push_back(width);
}

TEST_F(Machine, RenderedLinesPerFrameFollowHeightAndInterlace) {
    struct Case {
        const char* name;
        std::uint16_t reg1, reg12;
        int lines, width;
    } cases[] = {
        {"28 cells, 32 wide", 0x8144, 0x8C00, 224, 256},
        {"30 cells, 40 wide", 0x814C, 0x8C81, 240, 320},
        {"interlace double, 28 cells", 0x8144, 0x8C06, 448, 256},
        {"interlace double, 30 cells", 0x814C, 0x8C87, 480, 320},
    };
    for (const Case& c : cases) {
        system_reset_all();
        sysbus_write16(0xC00004, c.reg1);
        sysbus_write16(0xC00004, c.reg12);
        LineLog log;
        machine_run_frame(log_line, &log);
        ASSERT_EQ(static_cast<int>(log.lines.size()), c.lines) << c.name;
        for (int i = 0; i < c.lines; ++i) ASSERT_EQ(log.lines[i], i) << c.name;
        EXPECT_EQ(log.widths[0], c.width) << c.name;
    }
}

TEST_F(Machine, LinesArePaintedFromTheColourTable) {
    sysbus_write16(0xC00004, 0x8144);
    sysbus_write16(0xC00004, 0x8700);   // backdrop colour 0
    sysbus_write16(0xC00004, 0xC000);
    sysbus_write16(0xC00004, 0x0000);
    sysbus_write16(0xC00000, 0x000E);   // colour 0: red 7
    LineLog log;
    machine_run_frame(log_line, &log);
    EXPECT_EQ(log.first_pixel, 0xFFFF0000u);
}

// Rows of a picture the machine converts lines straight into; line 5 has no row.
struct Rows {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(320 * 224, 0xDEADBEEFu);
    std::vector<const std::uint32_t*> seen;
};
std::uint32_t* row_of(void* context, int line, int width) {
    auto* rows = static_cast<Rows*>(context);
    if (line == 5 || width > 320) return nullptr;
    return rows->pixels.data() + static_cast<std::size_t>(line) * 320;
}
void keep_row(void* context, int line, const std::uint32_t* pixels, int width) {
    auto* rows = static_cast<Rows*>(context);
    rows->seen.push_back(pixels);
    if (pixels != rows->pixels.data() + static_cast<std::size_t>(line) * 320)
        std::copy(pixels, pixels + width, rows->pixels.begin() + line * 320);
}

TEST_F(Machine, LinesGoStraightIntoTheTargetRows) {
    sysbus_write16(0xC00004, 0x8144);
    sysbus_write16(0xC00004, 0x8C81);   // 40 cells
    sysbus_write16(0xC00004, 0x8703);   // backdrop colour 3
    sysbus_write16(0xC00004, 0xC006);
    sysbus_write16(0xC00004, 0x0000);
    sysbus_write16(0xC00000, 0x0E00);   // colour 3: blue 7
    Rows rows;
    machine_line_target = row_of;
    machine_run_frame(keep_row, &rows);
    machine_line_target = nullptr;
    ASSERT_EQ(rows.seen.size(), 224u);
    for (int line = 0; line < 224; ++line) {
        const std::uint32_t* row = rows.pixels.data() + line * 320;
        if (line == 5)
            EXPECT_NE(rows.seen[line], row) << "a line without a row uses the machine's buffer";
        else
            EXPECT_EQ(rows.seen[line], row) << line;
        for (int x = 0; x < 320; ++x) ASSERT_EQ(row[x], 0xFF0000FFu) << line << " " << x;
    }
}

// Rows kept from one frame to the next: a new colour is converted into them, and rows
// written by their owner and then forgotten are converted again.
TEST_F(Machine, TargetRowsFollowNewColoursAndForgottenRows) {
    sysbus_write16(0xC00004, 0x8144);
    sysbus_write16(0xC00004, 0x8C81);   // 40 cells
    sysbus_write16(0xC00004, 0x8703);   // backdrop colour 3
    const auto set_colour_3 = [](std::uint16_t value) {
        sysbus_write16(0xC00004, 0xC006);
        sysbus_write16(0xC00004, 0x0000);
        sysbus_write16(0xC00000, value);
    };
    const auto every_row_is = [](const Rows& rows, std::uint32_t argb) {
        for (int line = 0; line < 224; ++line)
            for (int x = 0; x < 320; ++x)
                if (line != 5 && rows.pixels[static_cast<std::size_t>(line) * 320 + x] != argb)
                    return false;
        return true;
    };
    Rows rows;
    machine_line_target = row_of;
    set_colour_3(0x0E00);   // blue 7
    machine_run_frame(keep_row, &rows);
    EXPECT_TRUE(every_row_is(rows, 0xFF0000FFu));
    set_colour_3(0x000E);   // red 7
    machine_run_frame(keep_row, &rows);
    EXPECT_TRUE(every_row_is(rows, 0xFFFF0000u));
    std::fill(rows.pixels.begin(), rows.pixels.end(), 0xDEADBEEFu);
    machine_forget_target_rows();
    machine_run_frame(keep_row, &rows);
    machine_line_target = nullptr;
    EXPECT_TRUE(every_row_is(rows, 0xFFFF0000u));
}

TEST_F(Machine, LineClockAndFrameCount) {
    machine.line_clock_total = 0xFFFFFFFFu - 3419;   // wraps at 2^32
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(machine.line_clock_total, 261u * 3420u);
    EXPECT_EQ(machine_frame, 1u);
    EXPECT_EQ(current_line, 261u);
    EXPECT_EQ(line_base, 261u * 3420u);
}

// --- save states ---------------------------------------------------------------------

std::FILE* temp_file_with(const void* data, std::size_t n) {
    std::FILE* f = std::tmpfile();
    std::fwrite(data, 1, n, f);
    std::rewind(f);
    return f;
}

// A machine with something in every record.
void populate() {
    sysbus_write16(0xC00004, 0x8174);
    sysbus_write16(0xC00004, 0xC002);
    sysbus_write16(0xC00004, 0x0000);
    sysbus_write16(0xC00000, 0x0E42);
    for (int i = 0; i < 64; ++i) machine.vdp.vram[i * 97] = static_cast<std::uint8_t>(i);
    z80_program({0x00, 0x00, 0x18, 0xFC});   // NOP NOP JR -4
    z80_run_free();
    sysbus_sram_set_range(&machine.bus, 0x200000, 0x2003FF);
    sysbus_write8(0xA130F1, 1);
    sysbus_write16(0x200010, 0xCAFE);
    pad_set_six_button(1, 1);
    machine_run_frame(nullptr, nullptr);
}

// The machine block as machine_save writes it.
std::vector<std::uint8_t> saved_block() {
    std::vector<std::uint8_t> bytes(90576);
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(machine_save(f), 1);
    std::rewind(f);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    return bytes;
}

TEST_F(Machine, SaveThenLoadKeepsTheMachineStateHash) {
    populate();
    const std::uint64_t saved_hash = state_hash(nullptr);
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(machine_save(f), 1);
    EXPECT_EQ(std::ftell(f), 90576);

    // Pointers are written as zero.
    std::vector<std::uint8_t> bytes(90576);
    std::rewind(f);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    const std::size_t pointer_ranges[][2] = {
        {0x10100, 0x10120}, {0x10120, 0x10128}, {0x16178, 0x161A0}};
    for (const auto& r : pointer_ranges)
        for (std::size_t i = r[0]; i < r[1]; ++i) ASSERT_EQ(bytes[i], 0) << std::hex << i;

    // A fresh machine (as after a restart), changed further, then the load.
    system_reset_all();
    machine.vdp.vram[5] ^= 0xFF;
    machine.bus.z80_ram[100] = 0x42;
    machine.bus.sram[0x10] = 0;
    machine.z80_cycle_carry = 77;
    sysbus_colours[1] = 0;
    ASSERT_NE(state_hash(nullptr), saved_hash);
    std::rewind(f);
    ASSERT_EQ(machine_load(f), 1);
    std::fclose(f);
    EXPECT_EQ(state_hash(nullptr), saved_hash);
    EXPECT_EQ(sysbus_colours[1], 0xFF3157FFu);   // rebuilt from CRAM
    EXPECT_EQ(machine.bus.vdp, &machine.vdp);    // re-wired
    EXPECT_EQ(machine.z80.ctx, &machine.bus);
    EXPECT_EQ(sysbus_read16(0x200010), 0xCAFE);
    EXPECT_EQ(bus_read16(0x200010), 0xCAFE);   // the bus entry points see the window
    machine_run_frame(nullptr, nullptr);       // and it runs
}

TEST_F(Machine, RefusedLoadsLeaveAMachineThatStillRuns) {
    populate();
    const std::vector<std::uint8_t> good = saved_block();

    // Patches of u32 fields of the bus record (offsets within SysBusState).
    struct Patch {
        std::size_t offset;
        std::uint32_t value;
    };
    struct Case {
        const char* name;
        std::size_t length;
        std::vector<Patch> patches;
    };
    const Case cases[] = {
        {"empty file", 0, {}},
        {"truncated", 50000, {}},
        {"one byte short", 90575, {}},
        {"save-RAM size beyond 16 KiB", 90576, {{0x604C, 0x10000}}},
        {"save-RAM end past the array", 90576, {{0x6048, 0x20FFFF}}},
        {"save-RAM size zero in a window", 90576, {{0x6048, 0x1FFFFF}, {0x604C, 0}}},
        {"save-RAM start odd", 90576, {{0x6044, 0x200001}, {0x604C, 0x3FF}}},
        {"save-RAM window of the whole space, counted as 0 bytes",
         90576,
         {{0x6044, 0}, {0x6048, 0xFFFFFFFF}, {0x604C, 0}}},
        {"bank wider than 9 bits", 90576, {{0x2008, 0x200}}},
    };
    for (const Case& c : cases) {
        system_reset_all();
        populate();
        const std::uint64_t before = state_hash(nullptr);
        std::vector<std::uint8_t> bytes = good;
        for (const Patch& p : c.patches) std::memcpy(&bytes[0x10120 + p.offset], &p.value, 4);
        // Make the file differ from the live machine so a partial load would show.
        for (std::size_t i = 0; i < 65536; ++i) bytes[i] ^= 0x5A;
        std::FILE* in = temp_file_with(bytes.data(), c.length);
        EXPECT_EQ(machine_load(in), 0) << c.name;
        std::fclose(in);
        EXPECT_EQ(state_hash(nullptr), before) << c.name;
        EXPECT_EQ(machine.bus.vdp, &machine.vdp) << c.name;
        machine_run_frame(nullptr, nullptr);
        EXPECT_EQ(sysbus_read16(0x200010), 0xCAFE) << c.name;
    }
}

// A block holding what the machine never produces is refused whole: a flag the model
// never clears (the FM busy bit, the VDP's DMA busy) would hold for ever and the game's
// wait for it would end the run; a counter past its range would run on from there.
TEST_F(Machine, LoadsRefuseFieldsTheMachineNeverProduces) {
    populate();
    const std::vector<std::uint8_t> good = saved_block();
    constexpr std::size_t bus = 0x10120, z80 = 0x16178;
    const struct {
        const char* name;
        std::size_t offset;   // within the machine block
        std::vector<std::uint8_t> bytes;
        const char* problem;
    } cases[] = {
        {"FM busy bit", bus + 0x2017, {0x80}, "FM status has bits set besides the timer flags"},
        {"FM status bit 2", bus + 0x2017, {0x04}, "FM status has bits set besides the timer flags"},
        {"timer B running flag 2", bus + 0x2018, {2}, "timer B running flag not 0 or 1"},
        {"timer B period not from its register",
         bus + 0x2028,
         {1, 0, 0, 0, 0, 0, 0, 0},
         "timer B period does not follow register $26"},
        {"bus request 2", bus + 0x2010, {2}, "Z80 bus request or reset line not 0 or 1"},
        {"reset latch 2", bus + 0x2012, {2}, "Z80 bus request or reset line not 0 or 1"},
        {"TH state $41", bus + 0x2038, {0x41}, "pad TH state not 0 or $40"},
        {"six-button flag 3", bus + 0x2035, {3}, "six-button flag not 0 or 1"},
        {"I/O version $00", bus + 0x2040, {0x00}, "I/O version register not $80"},
        {"save-RAM enable 2", bus + 0x6051, {2}, "save-RAM enable not 0 or 1"},
        {"DMA busy", 0x100EF, {1}, "DMA busy between port accesses"},
        {"V-blank flag 2", 0x100ED, {2}, "status or command flag not 0 or 1"},
        {"access code bit 6", 0x100E9, {0x40}, "access code wider than 6 bits"},
        {"CRAM bit 0", 0x10000, {0x01, 0x00}, "CRAM colour with bits outside $0EEE"},
        {"VSRAM bit 10", 0x10080, {0x00, 0x04}, "VSRAM word with bits outside $03FF"},
        {"H-interrupt counter 256", 0x100F4, {0x00, 0x01}, "H-interrupt counter above 255"},
        {"VDP line 262", 0x100F6, {0x06, 0x01}, "VDP line past the frame's last"},
        {"VDP reserved byte", 0x100FB, {1}, "reserved byte not 0"},
        {"Z80 interrupt mode 3", z80 + 0x49, {3}, "Z80 interrupt mode above 2"},
        {"Z80 EI delay 2", z80 + 0x48, {2}, "Z80 EI delay not 0 or 1"},
        {"Z80 NMI request", z80 + 0x4B, {0x10}, "Z80 interrupt state has bits nothing sets"},
        {"Z80 interrupt data $00", z80 + 0x4A, {0x00}, "Z80 interrupt data not $FF"},
        {"Z80 carry of the longest step",
         0x161C8,
         {0x2B, 0x04, 0, 0},
         "Z80 carry beyond the longest Z80 step"},
    };
    for (const auto& c : cases) {
        system_reset_all();
        populate();
        const std::uint64_t before = state_hash(nullptr);
        std::vector<std::uint8_t> bytes = good;
        std::memcpy(&bytes[c.offset], c.bytes.data(), c.bytes.size());
        std::FILE* in = temp_file_with(bytes.data(), bytes.size());
        testing::internal::CaptureStderr();
        EXPECT_EQ(machine_load(in), 0) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("[LOAD] machine block refused: ") + c.problem + "\n")
            << c.name;
        std::fclose(in);
        EXPECT_EQ(state_hash(nullptr), before) << c.name;
    }
    // The values the machine does produce still load: both timer flags, a running timer B
    // with the period of its register, a six-button pad mid-protocol, the Z80 in mode 2.
    system_reset_all();
    sysbus_write8(0xA04000, 0x26);
    sysbus_write8(0xA04001, 0xC8);
    sysbus_write8(0xA04000, 0x27);
    sysbus_write8(0xA04001, 0x0A);
    machine.bus.ym_status = 0x03;
    pad_set_six_button(0, 1);
    sysbus_write8(0xA10003, 0x40);
    sysbus_write8(0xA10003, 0x00);
    machine.z80.im = 2;
    machine.z80_cycle_carry = 1066;
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(machine_save(f), 1);
    std::rewind(f);
    EXPECT_EQ(machine_load(f), 1);
    std::fclose(f);
}

void save_at_line_zero(void* context, int line, const std::uint32_t*, int) {
    if (line != 0) return;
    EXPECT_EQ(machine_save(static_cast<std::FILE*>(context)), 1);
    EXPECT_EQ(machine.z80_cycle_carry, 1066u);
}

// One Z80 step can overrun a line by far more than the line's 228 T-states: a run of 256
// DD prefixes ending in DD ED B0 (an LDIR going round again) is 255 x 4 + 4 + 21 = 1,045
// T-states, and the mode-0 interrupt taken at its end (RST 38h) 22 more. Started at
// T-state 227, it leaves a carry of 227 + 1,067 - 228 = 1,066.
TEST_F(Machine, StateSavedWhileTheZ80RunsAPrefixChainLoadsAndPlaysOn) {
    std::vector<std::uint8_t> code(0x100, 0x00);
    code[0] = 0xC3;   // JP $0100 (10)
    code[1] = 0x00;
    code[2] = 0x01;
    code[0x38] = 0x76;                             // HALT: where the interrupt goes
    code.insert(code.end(), {0x01, 0x10, 0x00});   // LD BC,16 (10)
    code.insert(code.end(), {0x31, 0x00, 0x20});   // LD SP,$2000 (10)
    for (int i = 0; i < 3; ++i) code.insert(code.end(), {0x3E, 0x00});   // LD A,0 (7)
    code.insert(code.end(), 43, 0x00);                                   // NOP (4): to T-state 223
    code.push_back(0xFB);                                                // EI (4): to 227
    const std::size_t ldir = code.size() + 256;                          // $0238
    code.insert(code.end(), 256, 0xDD);
    code.insert(code.end(), {0xED, 0xB0});
    z80_program(code);
    machine.z80.irq_state = z80_irq_request;   // the V-interrupt's request, held under DI
    z80_run_free();
    std::FILE* f = std::tmpfile();
    machine_run_frame(save_at_line_zero, f);

    system_reset_all();
    std::rewind(f);
    ASSERT_EQ(machine_load(f), 1);
    std::fclose(f);
    EXPECT_EQ(machine.z80_cycle_carry, 1066u);
    EXPECT_EQ(machine.z80.pc, 0x38);
    EXPECT_EQ(machine.z80.sp, 0x1FFE);
    EXPECT_EQ(machine.bus.z80_ram[0x1FFE] | machine.bus.z80_ram[0x1FFF] << 8, ldir);
    EXPECT_EQ(machine.z80.b << 8 | machine.z80.c, 15);   // one LDIR round
    // Lines 0-3 count the carry down to 154; line 4 runs the HALT from there (to 230), and
    // every later line its halted NOPs from 2 to 230.
    machine_run_frame(nullptr, nullptr);
    EXPECT_EQ(machine.z80.pc, 0x39);
    EXPECT_NE(machine.z80.irq_state & z80_halted, 0);
    EXPECT_EQ(machine.z80_cycle_carry, 2u);
}

// Each row drives the machine through its own ports to the edge of a field that a load
// checks, then saves: every such state loads again, to the same machine.
TEST_F(Machine, StatesSavedAtTheirEdgesLoad) {
    const struct {
        const char* name;
        void (*reach)();
        bool (*at_edge)();
    } cases[] = {
        {"last line, H-interrupt counter 255",
         [] {
             sysbus_write16(0xC00004, 0x8AFF);
             machine_run_frame(nullptr, nullptr);
         },
         [] { return machine.vdp.line == 261 && machine.vdp.hint_counter == 255; }},
        {"access code $3F",
         [] {
             sysbus_write16(0xC00004, 0xC000);
             sysbus_write16(0xC00004, 0x00F0);
         },
         [] { return machine.vdp.code == 0x3F && machine.vdp.cmd_pending == 0; }},
        {"command half written", [] { sysbus_write16(0xC00004, 0xC000); },
         [] { return machine.vdp.cmd_pending == 1; }},
        {"CRAM and VSRAM written with every bit",
         [] {
             sysbus_write16(0xC00004, 0xC07E);
             sysbus_write16(0xC00004, 0x0000);
             sysbus_write16(0xC00000, 0xFFFF);
             sysbus_write16(0xC00004, 0x404E);
             sysbus_write16(0xC00004, 0x0010);
             sysbus_write16(0xC00000, 0xFFFF);
         },
         [] { return machine.vdp.cram[63] == 0x0EEE && machine.vdp.vsram[39] == 0x03FF; }},
        {"VRAM fill armed",
         [] {
             sysbus_write16(0xC00004, 0x8114);
             sysbus_write16(0xC00004, 0x9780);
             sysbus_write16(0xC00004, 0x4000);
             sysbus_write16(0xC00004, 0x0080);
         },
         [] { return machine.vdp.dma_fill_pending == 1 && machine.vdp.dma_busy == 0; }},
        {"V-interrupt held in V-blank, H-blank toggled",
         [] {
             machine_run_frame(nullptr, nullptr);
             sysbus_read16(0xC00004);
         },
         [] {
             return machine.vdp.vint_request == 1 && machine.vdp.vblank == 1 &&
                    machine.vdp.hblank_toggle == 1;
         }},
        {"Z80 bank with all nine bits",
         [] {
             for (int i = 0; i < 9; ++i) sysbus_z80_write(&machine.bus, 0x6000, 1);
         },
         [] { return machine.bus.bank == 0x1FF; }},
        {"save RAM of 16 KiB, enabled",
         [] {
             sysbus_sram_set_range(&machine.bus, 0x200001, 0x203FFF);
             sysbus_write8(0xA130F1, 1);
         },
         [] { return machine.bus.sram_size == 16384 && machine.bus.sram_enabled == 1; }},
        {"timer B of register $00 running, overflowed",
         [] {
             sysbus_write8(0xA04000, 0x26);
             sysbus_write8(0xA04001, 0x00);
             sysbus_write8(0xA04000, 0x27);
             sysbus_write8(0xA04001, 0x0A);
             for (int i = 0; i < 5; ++i) machine_run_frame(nullptr, nullptr);
             sysbus_read8(0xA04000);
         },
         [] {
             return machine.bus.ym_status == 0x02 && machine.bus.ym_timer_b_on == 1 &&
                    machine.bus.ym_timer_b_period == 256u * 16128u;
         }},
        {"six-button pad with TH high mid-protocol",
         [] {
             pad_set_six_button(0, 1);
             sysbus_write8(0xA10003, 0x40);
             sysbus_write8(0xA10003, 0x00);
             sysbus_write8(0xA10003, 0x40);
         },
         [] { return machine.bus.pad_six[0] == 1 && machine.bus.th_state[0] == 0x40; }},
        {"Z80 bus held, reset released after a pulse",
         [] {
             sysbus_write16(0xA11100, 0x0100);
             sysbus_write16(0xA11200, 0x0100);
             sysbus_write16(0xA11200, 0x0000);
             sysbus_write16(0xA11200, 0x0100);
         },
         [] {
             return machine.bus.busreq == 1 && machine.bus.z80_reset_off == 1 &&
                    machine.bus.z80_reset_latch == 1;
         }},
        // IM 2, EI, HALT on line 0; then the 68000 holds the Z80's bus, so the V-interrupt's
        // request stays beside both IFFs and the halt.
        {"Z80 in mode 2, halted with interrupts on and a request",
         [] {
             sysbus_write16(0xC00004, 0x8120);   // V-interrupts on
             z80_program({0xED, 0x5E, 0xFB, 0x76});
             z80_run_free();
             machine_run_frame(
                 [](void*, int line, const std::uint32_t*, int) {
                     if (line == 0) sysbus_write16(0xA11100, 0x0100);
                 },
                 nullptr);
         },
         [] {
             return machine.z80.im == 2 &&
                    machine.z80.irq_state == (z80_iff1 | z80_iff2 | z80_halted | z80_irq_request);
         }},
    };
    for (const auto& c : cases) {
        system_reset_all();
        c.reach();
        EXPECT_TRUE(c.at_edge()) << c.name;
        const std::vector<std::uint8_t> saved = saved_block();
        const std::uint32_t frame = machine_frame;
        system_reset_all();
        machine_frame = frame;   // timer B is loaded against the frame count
        std::FILE* in = temp_file_with(saved.data(), saved.size());
        EXPECT_EQ(machine_load(in), 1) << c.name;
        std::fclose(in);
        EXPECT_TRUE(saved_block() == saved) << c.name;
    }
}

TEST_F(Machine, TimerBOfAStateSavedAtALaterFrameIsNotSilent) {
    machine_frame = 1000;
    sysbus_write8(0xA04000, 0x26);
    sysbus_write8(0xA04001, 0x00);   // 4,128,768 clocks, about 4.6 frames
    sysbus_write8(0xA04000, 0x27);
    sysbus_write8(0xA04001, 0x0A);
    std::FILE* f = std::tmpfile();
    ASSERT_EQ(machine_save(f), 1);

    machine_frame = 10;   // e.g. a fresh run that loads the state early
    std::rewind(f);
    ASSERT_EQ(machine_load(f), 1);
    std::fclose(f);
    EXPECT_LE(machine.bus.ym_timer_b_next, 10ull * 896040ull + 4128768ull);
    machine_frame = 15;
    EXPECT_NE(sysbus_read8(0xA04000) & 2, 0);
}

TEST_F(Machine, DevtraceStubsWriteNothing) {
    testing::internal::CaptureStderr();
    devtrace_snd_ring_stub("x.bin");
    devtrace_z80_dump_stub("y.bin");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[SND] sound trace not in this program (no build option adds it): x.bin not "
              "written\n"
              "[SND] Z80 dump not in this program (no build option adds it): y.bin not "
              "written\n");
}

}   // namespace
