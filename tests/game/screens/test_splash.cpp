// The splash screen: its palette cycle call by call (band, arming, fills, end), and the
// cycle, sample and final wait frame by frame on the game fiber.
#include "game_ram.h"   // pal_current, vbl, game_mode, gm_title, ...
#include "screens/palettes.h"
#include "screens/screens.h"
#include "screens_fixture.h"

namespace {

using namespace screens_test;

constexpr u16 marker = 0x0FFF;   // a colour no table holds
constexpr u16 band_word(u32 k) {
    return static_cast<u16>(0x0100 + k);
}
constexpr u16 fill_word(u32 entry, u32 k) {
    return static_cast<u16>(0x0A00 + entry * 0x10 + k);
}

void splash_tables() {
    for (u32 k = 0; k < 6; ++k) set_rom16(splash_band_table + 2 * k, band_word(k));
    for (u32 e = 0; e < 4; ++e)
        for (u32 k = 0; k < 6; ++k) set_rom16(splash_fill_table + 12 * e + 2 * k, fill_word(e, k));
}

// The 45 colours the cycle owns: colours 1-15 of lines 1-3, in band order.
std::vector<u32> band_colours() {
    std::vector<u32> out;
    for (u32 c = 16; c < 64; ++c)
        if (c % 16 != 0) out.push_back(c);
    return out;
}

struct CallResult {
    u32 d0;
    bool z;
};
CallResult cycle_call() {
    call(entry::pal_cycle_splash.addr);
    return {m68k.d[0], z_flag()};
}

TEST_F(Screens, SplashCycleBandSweepsLinesOneToThree) {
    splash_tables();
    set_palette(pal_current, filled(marker));
    set_ram16(pal_cycle_index, 0xFFF6);   // -$A
    set_ram16(pal_cycle_timer, 0);
    const std::vector<u32> owned = band_colours();
    for (u32 n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        const CallResult r = cycle_call();
        EXPECT_EQ(r.d0, 1u);
        EXPECT_FALSE(r.z);
        // Colour i receives band words 5, 4, ..., 0 in calls i + 1 to i + 6.
        for (u32 i = 0; i < owned.size(); ++i) {
            const u16 want = n < i + 1 ? marker : band_word(n >= i + 6 ? 0 : 5 - (n - (i + 1)));
            ASSERT_EQ(colour(pal_current, owned[i]), want) << "colour " << owned[i];
        }
    }
    EXPECT_EQ(ram16(pal_cycle_index), 0x0062);
    // Call 51 writes nothing and arms the fills.
    const Palette before = palette(pal_current);
    EXPECT_EQ(cycle_call().d0, 1u);
    EXPECT_EQ(palette(pal_current), before);
    EXPECT_EQ(ram16(pal_cycle_timer), 0x0401);
    EXPECT_EQ(ram16(pal_cycle_index), 0xFFF4);
    // Line 0 and the first colour of each line are never the cycle's.
    for (u32 c : {0u, 1u, 7u, 15u, 16u, 32u, 48u}) EXPECT_EQ(colour(pal_current, c), marker) << c;
}

TEST_F(Screens, SplashCycleFillsEveryFifthCallThenEnds) {
    splash_tables();
    set_palette(pal_current, filled(marker));
    set_ram16(pal_cycle_index, 0xFFF4);
    set_ram16(pal_cycle_timer, 0x0401);
    const std::vector<u32> owned = band_colours();
    u32 steps = 0;
    for (u32 n = 52; n <= 75; ++n) {
        SCOPED_TRACE(n);
        const Palette before = palette(pal_current);
        const CallResult r = cycle_call();
        EXPECT_EQ(r.d0, 1u);
        EXPECT_FALSE(r.z);
        if ((n - 56) % 5 != 0 || n < 56) {
            EXPECT_EQ(palette(pal_current), before);
            continue;
        }
        const u32 e = steps++;
        EXPECT_EQ(ram16(pal_cycle_index), 12 * e);
        for (u32 k = 0; k < 5; ++k) EXPECT_EQ(colour(pal_current, 2 + k), fill_word(e, k));
        for (u32 c : owned) ASSERT_EQ(colour(pal_current, c), fill_word(e, 5)) << c;
        for (u32 c : {0u, 1u, 7u, 16u, 32u, 48u}) EXPECT_EQ(colour(pal_current, c), marker) << c;
    }
    EXPECT_EQ(steps, 4u);
    const Palette before = palette(pal_current);
    const CallResult end = cycle_call();   // call 76
    EXPECT_EQ(end.d0, 0u);
    EXPECT_TRUE(end.z);
    EXPECT_EQ(ram16(pal_cycle_index), 0x0024);
    EXPECT_EQ(palette(pal_current), before);
}

// The first phase's end test is signed: an index far below zero keeps the band phase.
TEST_F(Screens, SplashCycleNegativeIndexNeverArms) {
    splash_tables();
    set_ram16(pal_cycle_index, 0xFFF6);
    cycle_call();
    EXPECT_EQ(ram16(pal_cycle_index), 0xFFF8);
    EXPECT_EQ(ram16(pal_cycle_timer), 0u);
}

// ---- The screen's frames --------------------------------------------------------------------

// From a cycle one call from its end: the sample, one frame of request $14, the wait.
void run_splash_end(std::vector<Pads> pads) {
    set_ram16(pal_cycle_index, 0x0024);
    set_ram16(pal_cycle_timer, 0x0001);   // countdown 0: the next call ends the cycle
    pad_script = std::move(pads);
    run_on_fiber(entry::splash_cycle_loop.addr, 80);
}

TEST_F(Screens, SplashEndsAfterThirtyFramesOfWait) {
    run_splash_end({{0x80, 0x80}});   // Start pressed while the cycle runs: ignored
    ASSERT_EQ(frames.size(), 32u);
    EXPECT_EQ(frames[0].vbl, vbl_splash);
    EXPECT_EQ(frames[1].vbl, vbl_splash_sample);
    for (std::size_t n = 2; n < frames.size(); ++n) EXPECT_EQ(frames[n].vbl, vbl_splash) << n;
    EXPECT_EQ(sound_request(), sound_sample);
    EXPECT_EQ(ram8(game_mode), gm_title);
    EXPECT_EQ(ram16(frame_timer), 0u);
}

TEST_F(Screens, SplashHeldStartDoesNotEndTheWait) {
    run_splash_end(std::vector<Pads>(40, Pads{0x80, 0x00}));
    EXPECT_EQ(frames.size(), 32u);
    EXPECT_EQ(ram8(game_mode), gm_title);
}

TEST_F(Screens, SplashNewStartEndsTheWaitAtOnce) {
    std::vector<Pads> pads(9, Pads{0, 0});
    pads.push_back({0xC3, 0xC3});   // frame 10: Start with A and up, newly pressed
    run_splash_end(pads);
    EXPECT_EQ(frames.size(), 10u);
    EXPECT_EQ(ram8(game_mode), gm_title);
    EXPECT_EQ(ram8(pad1_press), 0x80u);   // only its Start bit is left
    EXPECT_EQ(ram16(frame_timer), 22u);
}

}   // namespace
