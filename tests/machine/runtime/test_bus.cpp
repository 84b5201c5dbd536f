// The bus entry points: the ring, spin reads, Z80 polls, the return-address push.
#include <gtest/gtest.h>

#include <string>

#include "bus.h"
#include "kit.h"
#include "machine.h"
#include "test_memory.h"
#include "testgame.h"

using namespace testgame;
using namespace memory_test;

namespace {

// Drives the bus entry points and checks what they return, what they log in the access ring and
// when they give control back. spec_with copies the test game's spec with another reset entry, so
// that after testgame_boot a loop written here runs as the game while the test hands out slices
// with glue_run_slice. The loops report through globals, which a test clears before its first
// slice. Tests that need no running game call the bus directly, and set flags in glue by hand to
// play a slice or a handler.
GameSpec spec_with(void (*entry)()) {
    GameSpec s = testgame_spec;
    s.reset_entry = entry;
    return s;
}

struct BusTest : ::testing::Test {};

int g_reads_done = 0;
// The counter moves only after a read has returned, so a read that gives up control midway is
// counted in the slice that resumes it.
void game_spin() {
    for (;;) {
        bus_read16(0xFF1000);
        ++g_reads_done;
    }
}

std::uint8_t g_poll_results[512];
int g_polls_done = 0;
int g_poll_plan = 0;   // 0: 257 polls of $A01FFD; 1: 200 polls, a RAM byte read, 200 polls
void game_poll() {
    if (g_poll_plan == 0) {
        for (int i = 0; i < 257; ++i) g_poll_results[g_polls_done++] = bus_read8(0xA01FFD);
    } else {
        for (int i = 0; i < 200; ++i) g_poll_results[g_polls_done++] = bus_read8(0xA01FFD);
        bus_read8(0xFF0000);
        for (int i = 0; i < 200; ++i) g_poll_results[g_polls_done++] = bus_read8(0xA01FFD);
    }
    // Parks the game for good, which sets glue.waiting and so ends the loop in
    // run_slices_until_parked.
    for (;;) glue_wait_for_vint();
}

int run_slices_until_parked(int limit) {
    int slices = 0;
    while (glue.waiting == 0 && slices < limit) {
        glue_run_slice(488);
        ++slices;
    }
    return slices;
}

TEST_F(BusTest, RingDumpListsTheLastAccessesOldestFirst) {
    testgame_reset();
    bus_read8(0xFF0001);
    bus_read16(0x000100);
    bus_read32(0xFF0004);
    bus_write8(0xFF0003, 1);
    bus_write16(0xFF0006, 2);
    bus_write32(0x1FF0008, 3);   // masked to $FF0008
    for (int i = 0; i < 4; ++i) bus_read16(0xFF0010 + 2 * i);
    testing::internal::CaptureStderr();
    bus_ring_dump();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n  Bus ring (last 10 of 10 accesses):\n"
                                                      "    [ 0] R8 $FF0001\n"
                                                      "    [ 1] R16 $000100\n"
                                                      "    [ 2] R32 $FF0004\n"
                                                      "    [ 3] W8 $FF0003\n"
                                                      "    [ 4] W16 $FF0006\n"
                                                      "    [ 5] W32 $FF0008\n"
                                                      "    [ 6] R16 $FF0010\n"
                                                      "    [ 7] R16 $FF0012\n"
                                                      "    [ 8] R16 $FF0014\n"
                                                      "    [ 9] R16 $FF0016\n");
    // This makes 70 accesses for a ring of 64, so the six oldest drop out: entry 0 is now the read
    // of $FF0010 and entry 63 the last one, $FF0100 + 59 = $FF013B.
    for (int i = 0; i < 60; ++i) bus_read8(0xFF0100 + i);
    testing::internal::CaptureStderr();
    bus_ring_dump();
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text.find("\n  Bus ring (last 64 of 70 accesses):\n    [ 0] R16 $FF0010\n"), 0u);
    EXPECT_NE(text.find("    [63] R8 $FF013B\n"), std::string::npos);
}

TEST_F(BusTest, The257thSpinReadEndsTheSliceAndTheCountRestarts) {
    static const GameSpec spec = spec_with(game_spin);
    testgame_boot(&spec);
    g_reads_done = 0;
    glue_run_slice(488);
    EXPECT_EQ(g_reads_done, 256);   // the 257th gave control back before it was made
    // The resumed slice first completes the read that was held back, then makes 256 more before
    // the next one ends it.
    glue_run_slice(488);
    EXPECT_EQ(g_reads_done, 256 + 1 + 256);
}

TEST_F(BusTest, SpinReadsOutsideASliceNeverSwitch) {
    testgame_boot();
    for (int i = 0; i < 1000; ++i) bus_read16(0xFF1000);   // main fiber, no slice
    EXPECT_EQ(bus_state.spin_count, 0);
    glue.in_service = 1;
    glue.in_slice = 1;
    for (int i = 0; i < 1000; ++i) bus_read32(0xFF1000);   // handler on the main fiber
    EXPECT_EQ(bus_state.spin_count, 0);
    glue.in_service = 0;
    glue.in_slice = 0;
}

TEST_F(BusTest, Z80PollsYieldThenReadZeroAfter256) {
    static const GameSpec spec = spec_with(game_poll);
    for (g_poll_plan = 0; g_poll_plan < 2; ++g_poll_plan) {
        SCOPED_TRACE(g_poll_plan);
        testgame_boot(&spec);
        // $1FFD is the offset of $A01FFD in Z80 RAM; a nonzero value tells a real read from the
        // forced 0.
        sysbus_main->z80_ram[0x1FFD] = 0x5A;
        g_polls_done = 0;
        const int slices = run_slices_until_parked(1000);
        if (g_poll_plan == 0) {
            EXPECT_EQ(slices, 257);   // each of the first 256 polls ended a slice; then the wait
            for (int i = 0; i < 256; ++i) ASSERT_EQ(g_poll_results[i], 0x5A) << i;
            EXPECT_EQ(g_poll_results[256], 0);   // the 257th: 0, Z80 RAM not read
        } else {
            // The 400 polls end a slice each and one more slice reaches the wait. Had the count
            // not restarted, polls after the 256th would read 0.
            EXPECT_EQ(slices, 401);   // the byte read between restarted the count
            EXPECT_EQ(g_polls_done, 400);
            for (int i = 0; i < 400; ++i) ASSERT_EQ(g_poll_results[i], 0x5A) << "poll " << i;
        }
    }
}

TEST_F(BusTest, Z80PollsOutsideASliceOrInAHandlerReadZero) {
    testgame_boot();
    sysbus_main->z80_ram[0x1FFF] = 0x77;
    sysbus_main->busreq = 0;   // $A11100 reads $01 in its high byte: not granted
    EXPECT_EQ(bus_read8(0xA01FFF), 0);
    EXPECT_EQ(bus_read8(0xA11100), 0);
    glue.in_slice = 1;
    glue.in_service = 1;
    EXPECT_EQ(bus_read8(0xA11100), 0);
    glue.in_slice = 0;
    glue.in_service = 0;
    EXPECT_EQ(bus_read8(0xA01FFE), 0);   // not a poll address: the real byte
    EXPECT_EQ(bus_read8(0xA11101), 0);
}

TEST_F(BusTest, LongReadAtTheTopOfRamWrapsToRom) {
    testgame_reset();
    set_ram16(0xFFFFFE, 0xABCD);
    // The test ROM starts with the reset stack pointer $00FFFE00.
    EXPECT_EQ(bus_read32(0xFFFFFE), 0xABCD00FFu);
    // An odd word read joins the last byte of RAM with the first, at $FF0000: it wraps within RAM,
    // unlike the long above, whose second word comes from address 0.
    EXPECT_EQ(bus_read16(0xFFFFFF), (0xCDu << 8) | ram8(0xFF0000));
}

// A7 is cut to 24 bits before it is compared with the stack top: $FFFFFF00 becomes $FFFF00, lies
// above $FFFE00 and is clamped to it, so the push lands 4 lower at $FFFDFC. $FFFFFD00 becomes
// $FFFD00, needs no clamp and lands at $FFFCFC.
TEST_F(BusTest, ReturnAddressPushClampsA7To24BitStackTop) {
    struct Case {
        const char* name;
        std::uint32_t stack_top, a7, written_at;
    } cases[] = {
        {"above the top", tg_stack_top, 0x00FFFF00, 0xFFFDFC},
        {"below the top", tg_stack_top, 0x00FFF000, 0xFFEFFC},
        {"sign-extended below the top", tg_stack_top, 0xFFFFFD00, 0xFFFCFC},
        {"sign-extended above the top", tg_stack_top, 0xFFFFFF00, 0xFFFDFC},
        {"no clamp without a stack top", 0, 0x00FFFF00, 0xFFFEFC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static GameSpec spec;
        spec = testgame_spec;
        spec.stack_top = c.stack_top;
        testgame_reset(&spec);
        m68k.a[7] = c.a7;
        bus_push_return_address(0xAB001234);
        EXPECT_EQ(m68k.a[7] & 0xFFFFFF, c.written_at);
        EXPECT_EQ(ram32(c.written_at), 0x00001234u);   // 24 bits of the address
        // The push is logged as one 32-bit write, with the address in the low 24 bits and the kind
        // above them. It is at index 0 because the reset emptied the ring.
        EXPECT_EQ(bus_state.ring[0], c.written_at | bus_kind_w32 << 24);
    }
}

TEST_F(BusTest, RomReadsFollowTheSaveRamWindow) {
    testgame_reset();
    m68k_rom_image[0x200000] = 0x11;
    EXPECT_EQ(bus_read8(0x200000), 0x11);
    // The range starts on an odd address, yet the window opens at the even one below: the limit
    // becomes $200000 and sram[0] answers there.
    sysbus_sram_set_range(sysbus_main, 0x200001, 0x203FFF);
    sysbus_main->sram[0] = 0x99;
    bus_write8(0xA130F1, 1);   // the game enables the window
    EXPECT_EQ(bus_rom_limit, 0x200000u);
    EXPECT_EQ(bus_read8(0x200000), 0x99);
    EXPECT_EQ(bus_read8(0x1FFFFF), m68k_rom_image[0x1FFFFF]);
    bus_write8(0xA130F1, 0);
    EXPECT_EQ(bus_read8(0x200000), 0x11);
    // Writing the field directly leaves bus_rom_limit as it was, so the sync has to come after it.
    sysbus_main->sram_present = 0;
    bus_sync_rom_limit();
}

}   // namespace
