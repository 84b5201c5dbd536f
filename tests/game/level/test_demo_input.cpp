// Demo input playback: the stream by zone, bonus stage and credits entry; the pair
// durations; pad1_press against the real pad; Start in title and credits demos; the
// recorder's list in cartridge space.
#include "game_ram.h"   // pad1_held, pad1_press, game_mode, demo_mode, ...
#include "level_fixture.h"

#include "bus.h"
#include "camera/camera.h"
#include "dispatch.h"
#include "glue.h"
#include "m68k.h"

namespace {

using namespace level_test;

constexpr u32 stream_a = 0x060000;   // the test streams
constexpr u32 stream_b = 0x061000;

void put_stream(u32 at, std::initializer_list<u32> pairs) {
    set_rom_bytes(at, pairs);
}

// One frame as the level loop runs it: the real pad, then the playback.
void frame(u8 real_pad) {
    set_ram8(pad1_held, real_pad);
    set_ram8(pad1_press, 0);
    call(entry::demo_input_update.addr);
}

TEST_F(Level, DemoInputIdleOutsideADemo) {
    set_ram16(pad1_held, 0x8180);
    set_ram8(demo_input_timer, 0);
    call(entry::demo_input_update.addr);
    EXPECT_EQ(ram16(pad1_held), 0x8180);
    EXPECT_EQ(ram8(demo_input_timer), 0);
    EXPECT_EQ(ram8(game_mode), 0);
}

// A first pair of duration 5 plays 5 frames (the load sets the timer one lower), the next
// pair with duration 5 plays 6, a later pair with duration 0 one.
TEST_F(Level, DemoPairDurations) {
    set_ram16(demo_mode, 1);
    set_ram8(zone, 2);
    set_rom32(demo_streams + 4 * 2, stream_a);
    put_stream(stream_a, {0x08, 5, 0x04, 5, 0x10, 0});
    set_ram8(demo_input_timer, 5 - 1);
    std::vector<u8> held;
    for (int f = 0; f < 12; ++f) {
        frame(0);
        held.push_back(ram8(pad1_held));
    }
    EXPECT_EQ(held, (std::vector<u8>{8, 8, 8, 8, 8, 4, 4, 4, 4, 4, 4, 0x10}));
    EXPECT_EQ(ram16(demo_input_index), 6);
}

TEST_F(Level, DemoFirstPairOfZeroLasts256Frames) {
    set_ram16(demo_mode, 1);
    set_rom32(demo_streams, stream_a);
    put_stream(stream_a, {0x01, 0, 0x02, 0});
    set_ram8(demo_input_timer, 0xFF);   // 0 - 1 as the load computes it
    for (int f = 0; f < 256; ++f) frame(0);
    EXPECT_EQ(ram16(demo_input_index), 2);
    frame(0);
    EXPECT_EQ(ram8(pad1_held), 0x02);
}

// Newly pressed against the real pad of the frame: a held recording counts as pressed in
// every frame while the real pad is idle.
TEST_F(Level, DemoPressAgainstTheRealPad) {
    set_ram16(demo_mode, 1);
    set_rom32(demo_streams, stream_a);
    put_stream(stream_a, {0x30, 40});
    set_ram8(demo_input_timer, 39);
    frame(0x00);
    EXPECT_EQ(ram8(pad1_press), 0x30);
    frame(0x00);
    EXPECT_EQ(ram8(pad1_press), 0x30);
    frame(0x10);
    EXPECT_EQ(ram8(pad1_held), 0x30);
    EXPECT_EQ(ram8(pad1_press), 0x20);
}

TEST_F(Level, DemoStreamChoice) {
    struct Row {
        const char* name;
        u16 mode;
        u8 game_mode_n, zone_n;
        u16 credits;
        u32 table_entry;
    } rows[] = {
        {"zone", 1, gm_demo, 3, 0, demo_streams + 12},
        {"bonus stage", 1, gm_bonus, 3, 0, demo_streams + 24},
        {"credits entry", 0x8001, gm_demo, 3, 4, credits_demo_streams + 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        set_ram16(demo_mode, r.mode);
        set_ram8(game_mode, r.game_mode_n);
        set_ram8(zone, r.zone_n);
        set_ram16(credits_index, r.credits);
        for (u32 e = 0; e < 8; ++e) {
            set_rom32(demo_streams + 4 * e, stream_a);
            set_rom32(credits_demo_streams + 4 * e, stream_a);
        }
        set_rom32(r.table_entry, stream_b);
        put_stream(stream_a, {0x01, 9});
        put_stream(stream_b, {0x42, 9});
        set_ram8(demo_input_timer, 3);
        frame(0);
        EXPECT_EQ(ram8(pad1_held), 0x42);
    }
}

TEST_F(Level, DemoStartEndsOnlyATitleDemo) {
    set_rom32(demo_streams, stream_a);
    set_rom32(credits_demo_streams, stream_a);
    put_stream(stream_a, {0x00, 9});
    set_ram16(credits_index, 1);
    for (u16 mode : {u16{1}, u16{0x8001}}) {
        set_ram8(game_mode, gm_demo);
        set_ram16(demo_mode, mode);
        set_ram8(demo_input_timer, 3);
        frame(0x80);   // Start held, not newly pressed
        EXPECT_EQ(ram8(game_mode), mode == 1 ? gm_title : gm_demo) << mode;
        EXPECT_EQ(ram8(pad1_held), 0x00);   // the playback still ran
        EXPECT_EQ(ram8(demo_input_timer), 2);
    }
}

TEST_F(Level, DemoRecorderLengthensOrStartsAPair) {
    set_ram16(demo_input_index, 0x3FE);
    set_ram8(pad1_held, 0x04);
    call(entry::demo_recorder.addr);             // the cartridge space keeps nothing: a new pair
    EXPECT_EQ(ram16(demo_input_index), 0x000);   // wrapped at $400
    EXPECT_EQ(ram8(pad1_held), 0x04);
    set_ram8(pad1_held, 0x00);   // the same as the pair's input byte: only lengthened
    call(entry::demo_recorder.addr);
    EXPECT_EQ(ram16(demo_input_index), 0x000);
}

using namespace level_test;

// The bus accesses of one playback frame of a title demo, in order.
TEST_F(Level, DemoPlaybackBusAccesses) {
    set_ram16(demo_mode, 1);
    set_ram8(game_mode, gm_demo);
    set_ram8(zone, 2);
    set_rom32(demo_streams + 8, stream_a);
    put_stream(stream_a, {0x00, 9, 0x20, 9});
    set_ram16(demo_input_index, 2);
    set_ram8(demo_input_timer, 3);
    const std::vector<BusAccess> got =
        game_call_accesses(entry::demo_input_update.addr, game_call_outside);
    const std::vector<BusAccess> want = {
        {bus_kind_r16, demo_mode},
        {bus_kind_r8, pad1_held},
        {bus_kind_r8, zone},
        {bus_kind_r8, game_mode},
        {bus_kind_r32, demo_streams + 8},
        {bus_kind_r16, demo_mode},
        {bus_kind_r16, demo_input_index},
        {bus_kind_r8, stream_a + 2},
        {bus_kind_r8, pad1_held},
        {bus_kind_w8, pad1_held},
        {bus_kind_w8, pad1_press},
        {bus_kind_r8, demo_input_timer},
        {bus_kind_w8, demo_input_timer},
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(ram8(pad1_held), 0x20);
}

}   // namespace
