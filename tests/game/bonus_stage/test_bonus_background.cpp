// The bonus stage background on the real bus, VDP and dispatch table: the script's holds,
// frames, plane tables, VSRAM and colour bytes; the motion of each frame offset and the
// band fill of hscroll_buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bonus_stage/bonus_background.h"
#include "bus.h"
#include "dispatch.h"
#include "game.h"
#include "game_call.h"
#include "game_ram.h"   // pal_current, vscroll_fg, vscroll_bg, bg3_x, ...
#include "game_spec.h"
#include "game_test.h"
#include "glue.h"
#include "kit.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "machine.h"
#include "sine_table.h"
#include "system/system_ram.h"
#include "test_memory.h"

using namespace sine_table_test;
using namespace game_test;
using namespace game_call_test;
using namespace memory_test;
using i32 = std::int32_t;

namespace {

constexpr u32 stack_top = game_stack_top;

const GameSpec test_spec = game_test_spec(stack_top, "BonusBgTest");

i32 sine(u32 angle) {
    return test_sine(angle);
}
// The colour word at byte b of the colour sets.
u16 colour_of_set(u32 offset, u32 i) {
    return static_cast<u16>(0x0100 + offset + 2 * i);
}
u16 colour_of_bank(u32 record, u32 byte) {
    return static_cast<u16>(0x0800 + record * 0x40 + byte);
}
u16 pal(u32 entry) {
    return ram16(pal_current + 2 * entry);
}

class BonusBackground : public GameCallTest {
  protected:
    void SetUp() override {
        machine_reset();
        game_test_reset(&test_spec, stack_top);
        game_register_dispatch();
        machine.vdp.regs[15] = 2;
        load_sine_table();
        for (u32 b = 0; b < 0x48; b += 2) set_rom16(bonus_bg_colour_sets + b, colour_of_set(b, 0));
        for (u32 r = 0; r < 5; ++r)
            for (u32 b = 0; b < bonus_bg_colour_bank_size; b += 2)
                set_rom16(bonus_bg_colour_banks + r * bonus_bg_colour_bank_size + b,
                          colour_of_bank(r, b));
        for (u32 i = 0; i < 7; ++i) set_rom_bytes(bonus_bg_frame_table + 2 * i, {0x20 + i, i & 1});
    }
    void TearDown() override {
        dispatch_clear_table();
        game_spec_set(nullptr);
    }
    static void step(u32 index, u32 hold, u32 frame, u32 reg4, u32 colour) {
        set_rom_bytes(bonus_bg_step_table + 4 * index, {hold, frame, reg4, colour});
    }
};

TEST_F(BonusBackground, EveryEntryHasARow) {
    EXPECT_NE(dispatch_lookup(0x004962), nullptr);
    EXPECT_NE(dispatch_lookup(0x004BE4), nullptr);
    EXPECT_EQ(std::size(bonus_background_rows), 2u);
}

// A step's hold: byte + 1 V-interrupts below $80, 512 from $80 on. The set-up's first
// call (timer 0) takes the first step at once.
TEST_F(BonusBackground, HoldTimes) {
    for (u32 hold : {0x00u, 0x01u, 0x7Fu, 0x80u, 0xFFu}) {
        SCOPED_TRACE(hold);
        SetUp();
        step(0, hold, 0, 0, 0);
        step(1, 0, 0, 0, 0);
        call(entry::bonus_bg_anim);
        ASSERT_EQ(ram16(bonus_bg_step), 1u);
        u32 calls = 0;
        while (ram16(bonus_bg_step) == 1 && calls < 600) {
            call(entry::bonus_bg_anim);
            ++calls;
        }
        EXPECT_EQ(calls, hold >= 0x80 ? 512u : hold + 1);
    }
}

TEST_F(BonusBackground, PausedScriptStandsStill) {
    step(0, 5, 2, 3, 0);
    set_ram16(pause_flag, 1);
    call(entry::bonus_bg_anim);
    EXPECT_EQ(ram16(bonus_bg_step), 0u);
    EXPECT_EQ(ram16(bonus_bg_step_timer), 0u);
    EXPECT_EQ(ram16(bonus_bg_frame), 0u);
}

// The frame entry goes to register 2 and the high byte of vscroll_fg, byte 2 to register 4,
// and both scroll words to VSRAM at once; the step index wraps at 32.
TEST_F(BonusBackground, FramePlaneTablesAndVsram) {
    set_ram16(bonus_bg_step, 32 + 5);
    step(5, 9, 6, 0x05, 0);
    set_ram16(vscroll_fg, 0x00AB);
    set_ram16(vscroll_bg, 0x0123);
    call(entry::bonus_bg_anim);
    EXPECT_EQ(ram16(bonus_bg_step), 38u);
    EXPECT_EQ(ram16(bonus_bg_step_timer), 9u);
    EXPECT_EQ(ram16(bonus_bg_frame), 6u);
    EXPECT_EQ(machine.vdp.regs[2], 0x23);
    EXPECT_EQ(machine.vdp.regs[4], 0x05);
    EXPECT_EQ(ram16(vscroll_fg), 0x01ABu);   // high byte 1 from the frame entry
    EXPECT_EQ(machine.vdp.vsram[0], 0x01AB);
    EXPECT_EQ(machine.vdp.vsram[1], 0x0123);
}

// Colour bytes below $80 copy a six-colour set to entries 39-44; from $80 on a bank record
// (the next one from $8A) gives a three-colour group to 45-47 or (groups 5 and up) 61-63,
// and with bit 0 set also its first six colours to 55-60.
TEST_F(BonusBackground, ColourBytes) {
    struct Row {
        const char* name;
        u32 colour, bank;
        int set;           // set offset for 39-44, or -1
        int record;        // bank record, or -1
        int group_entry;   // 45 or 61
        u32 group;
        bool six;
    } rows[] = {
        {"set 0", 0x00, 0, 0, -1, 0, 0, false},
        {"set $24", 0x24, 0, 0x24, -1, 0, 0, false},
        {"$80: record 0, group 0", 0x80, 0, -1, 0, 45, 0, false},
        {"$89: record 0, group 4 and the six", 0x89, 0, -1, 0, 45, 4, true},
        {"$8A: record 1, group 0 to 61-63", 0x8A, 0, -1, 1, 61, 0, false},
        {"$8B: record 1, group 0 to 61-63 and the six", 0x8B, 0, -1, 1, 61, 0, true},
        {"$86 from bank 2: record 2, group 3", 0x86, 2, -1, 2, 45, 3, false},
        {"$8E from bank 2: record 3, group 2 to 61-63", 0x8E, 2, -1, 3, 61, 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        for (u32 e = 32; e < 64; ++e) set_ram16(pal_current + 2 * e, 0xDEAD);
        step(0, 0, 0, 0, r.colour);
        set_ram16(bonus_bg_colour_bank, r.bank);
        call(entry::bonus_bg_anim);
        for (u32 e = 32; e < 64; ++e) {
            SCOPED_TRACE(e);
            u32 want = 0xDEAD;
            if (r.set >= 0 && e >= 39 && e <= 44) want = colour_of_set(r.set, e - 39);
            if (r.record >= 0 && e >= static_cast<u32>(r.group_entry) &&
                e < static_cast<u32>(r.group_entry) + 3)
                want = colour_of_bank(r.record, 12 + 6 * r.group + 2 * (e - r.group_entry));
            if (r.six && e >= 55 && e <= 60) want = colour_of_bank(r.record, 2 * (e - 55));
            EXPECT_EQ(pal(e), want);
        }
    }
}

// The motion of each frame offset: 0 holds plane B at 0, 6 slides plane A and scrolls plane
// B, 2 and 4 only wave, $0C slides plane A back and moves the drift bands, other offsets
// of 8 and up leave them.
TEST_F(BonusBackground, MotionByFrameOffset) {
    struct Row {
        u32 frame;
        i32 dx, dy;
        bool y_zero, drift_moves;
    } rows[] = {
        {0, 0, 0, true, false},     {2, 0, 0, false, false}, {4, 0, 0, false, false},
        {6, 1, 1, false, false},    {8, 0, 0, false, false}, {0x0A, 0, 0, false, false},
        {0x0C, -1, 0, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.frame);
        SetUp();
        set_rom_bytes(bonus_bg_wave_layout, {0, 1});
        set_rom_bytes(bonus_bg_drift_layout, {0, 1});
        set_ram16(bonus_bg_frame, r.frame);
        set_ram16(bg3_x, 100);
        set_ram16(bg1_y, 40);
        set_ram16(vscroll_bg, 0x7777);
        for (u32 i = 0; i < 7; ++i) set_ram32(bonus_bg_drift_bands + 4 * i, 0x00500000);
        call(entry::bonus_bg_scroll);
        EXPECT_EQ(ram16(bg3_x), static_cast<u16>(100 + r.dx));
        const u16 y = r.y_zero ? 0 : static_cast<u16>(40 + r.dy);
        EXPECT_EQ(ram16(bg1_y), y);
        EXPECT_EQ(ram16(vscroll_bg), r.y_zero || r.dy ? y : 0x7777u);
        for (u32 i = 0; i < 7; ++i)
            EXPECT_EQ(ram32(bonus_bg_drift_bands + 4 * i),
                      r.drift_moves ? 0x00500000u - (0x18000u - 0x2000u * i) : 0x00500000u)
                << i;
    }
}

// Each wave band: offset = (sine of the angle before the step x amplitude) >> 8, then the
// angle steps by the signed speed.
TEST_F(BonusBackground, WaveBands) {
    set_rom_bytes(bonus_bg_wave_layout, {0, 1});
    set_ram16(bonus_bg_frame, 2);
    const u32 amp[10] = {0, 1, 8, 16, 32, 64, 100, 128, 200, 255};
    const i32 speed[10] = {1, -1, 2, -2, 0, 127, -128, 5, -7, 3};
    const u32 angle[10] = {0x00, 0x40, 0xC0, 0x20, 0x1E0, 0x8000, 0xFFFF, 0x60, 0x33, 0x99};
    for (u32 i = 0; i < 10; ++i) {
        set_rom_bytes(bonus_bg_wave_params + 2 * i, {amp[i], static_cast<u32>(speed[i]) & 0xFF});
        set_ram16(bonus_bg_wave_bands + 4 * i, 0x5555);
        set_ram16(bonus_bg_wave_bands + 4 * i + 2, angle[i]);
    }
    call(entry::bonus_bg_scroll);
    for (u32 i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const i32 want = (sine(angle[i]) * static_cast<i32>(amp[i])) >> 8;
        EXPECT_EQ(ram16(bonus_bg_wave_bands + 4 * i), static_cast<u16>(want));
        EXPECT_EQ(ram16(bonus_bg_wave_bands + 4 * i + 2), static_cast<u16>(angle[i] + speed[i]));
    }
}

// The fill: from line (-bg1_y) & $FF, band after band, each line {-bg3_x, the band's word},
// wrapping past line 255; lines no band covers keep what they held.
TEST_F(BonusBackground, BandFillWrapsAt256Lines) {
    set_rom_bytes(bonus_bg_drift_layout, {2, 3, 1, 4});   // 3 bands: 3 + 1 + 4 lines
    set_ram16(bonus_bg_frame, 8);
    set_ram16(bg3_x, 5);
    set_ram16(bg1_y, 3);   // starts at line 253
    const u16 words[3] = {0x0011, 0xFF22, 0x0033};
    for (u32 i = 0; i < 3; ++i)
        set_ram32(bonus_bg_drift_bands + 4 * i, u32{words[i]} << 16 | 0xBEEF);
    for (u32 l = 0; l < 256; ++l) set_ram32(hscroll_buffer + 4 * l, 0xCAFEF00D);
    call(entry::bonus_bg_scroll);
    std::vector<u32> want(256, 0xCAFEF00D);
    const u32 lines[3] = {3, 1, 4};
    u32 line = 253;
    for (u32 b = 0; b < 3; ++b)
        for (u32 n = 0; n < lines[b]; ++n) {
            want[line] = 0xFFFB0000u | words[b];
            line = (line + 1) & 0xFF;
        }
    for (u32 l = 0; l < 256; ++l) EXPECT_EQ(ram32(hscroll_buffer + 4 * l), want[l]) << l;
}

}   // namespace
