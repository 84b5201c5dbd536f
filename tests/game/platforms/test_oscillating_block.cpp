// Oscillating block: gated by the drawn bit, the wait's wake distance on both sides, the
// bob upright and inverted, the landing on low and high floor blocks, and the range test.
#include "game_ram.h"   // scrl
#include "level/level.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "stand_in.h"
#include "system/startup.h"
#include "walls_blocks_hazards_fixture.h"

using namespace walls_blocks_hazards_test;

namespace {

constexpr u32 block_slot = 40;
constexpr u16 bx = 0x1000;
constexpr u16 by = 0x0300;
constexpr u32 floor_word = 0xFF8000;   // the level block word the probe reports

std::int16_t probe_distance = 0;
int probe_calls = 0;

void stub_floor_distance(u32) {
    ++probe_calls;
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | static_cast<u16>(probe_distance);
    m68k.a[1] = floor_word;
    kit::rts();
}

struct OscBlockFixture : WallsBlocksHazardsFixture {
    u32 b = 0;
    void SetUp() override {
        WallsBlocksHazardsFixture::SetUp();
        probe_distance = 0;
        probe_calls = 0;
        routine_table(osc_block_routines, {entry::obj_oscillating_block_init.addr,
                                           entry::obj_oscillating_block_update.addr});
        // 0 still, 1 wait, 2 bob, 3 fall, 4 sway.
        routine_table(osc_block_moves,
                      {entry::game_shared_rts_00E87A.addr, entry::obj_oscillating_block_wait.addr,
                       entry::obj_oscillating_block_bob.addr,
                       entry::obj_oscillating_block_fall.addr,
                       entry::obj_oscillating_block_sway.addr});
        set_rom16(entry::game_shared_rts_00E87A.addr, 0x4E75);
        player(bx + 0x200, by);
        set_ram16(scrl, bx - 0x80);
        b = make_obj(block_slot, 0x55);
        set_ram16(b + obj_x, bx);
        set_ram16(b + obj_y, by);
    }
    void frame(bool drawn = true) {
        if (drawn) set_ram8(b + obj_draw_flags, ram8(b + obj_draw_flags) | 0x80);
        m68k.a[0] = b;
        call(entry::obj_oscillating_block);
    }
    void setup(u8 variant) {
        set_ram8(b + obj_variant, variant);
        frame(false);
    }
};

}   // namespace

GAME_STAND_IN(obj_floor_distance, stub_floor_distance)

namespace {

TEST_F(OscBlockFixture, InitAndUndrawnFrames) {
    set_ram8(osc5_value, 0x08);
    setup(2);
    EXPECT_EQ(ram8(b + obj_routine), 2u);
    EXPECT_EQ(ram8(b + obj_half_height), 0x0Fu);
    EXPECT_EQ(ram8(b + obj_half_width), 0x0Fu);
    EXPECT_EQ(ram32(b + obj_sprite_map), osc_block_map);
    EXPECT_EQ(ram16(b + obj_tile_base), 0x4000u);
    EXPECT_EQ(ram8(b + obj_draw_level), 3u);
    EXPECT_EQ(ram8(b + obj_draw_width), 0x10u);
    EXPECT_EQ(ram16(b + osc_block_base_y), by);
    // Not drawn in the set-up frame: no bob, but queued for display.
    EXPECT_EQ(ram16(b + obj_y), by);
    EXPECT_EQ(queued(3), 1u);
    frame(false);
    EXPECT_EQ(ram16(b + obj_y), by);
    frame(true);
    EXPECT_EQ(ram16(b + obj_y), by - 8u);
}

// Within $8F pixels on either side wakes it (type 3 from the next frame); $90 does not.
// It bobs in the same frame either way, by the variant as it then stands.
TEST_F(OscBlockFixture, WaitWakeDistance) {
    struct Case {
        int dx;
        u8 variant_after;
    };
    for (const Case c : {Case{0x90, 1}, Case{-0x90, 1}, Case{0x8F, 3}, Case{-0x8F, 3}}) {
        SCOPED_TRACE(c.dx);
        SetUp();
        set_ram8(osc5_value, 0x04);
        setup(1);
        set_ram16(obj0 + obj_x, static_cast<u16>(bx + c.dx));
        frame();
        EXPECT_EQ(ram8(b + obj_variant), c.variant_after);
        // The bob reads the variant just written: type 3 has bit 1 set, so it inverts.
        EXPECT_EQ(ram16(b + obj_y), c.variant_after == 3 ? by - 12u : by - 4u);
    }
}

// Variant bit 1 inverts the bob: 0 puts it 16 above its base, $10 at its base.
TEST_F(OscBlockFixture, InvertedBob) {
    setup(2);
    set_ram8(osc5_value, 0x00);
    frame();
    EXPECT_EQ(ram16(b + obj_y), by - 16u);
    set_ram8(osc5_value, 0x10);
    frame();
    EXPECT_EQ(ram16(b + obj_y), by);
}

// Landing lifts the block by the probe's distance; block $2E7 stays still, $2E8 sways.
TEST_F(OscBlockFixture, LandingOnLowAndHighBlocks) {
    for (const u16 block : {u16{0x2E7}, u16{0xF2E8}}) {
        SCOPED_TRACE(block);
        SetUp();
        setup(3);
        set_ram16(floor_word, block);
        probe_distance = 2;
        frame();
        EXPECT_EQ(ram16(b + obj_yvel), 0x18u);
        EXPECT_EQ(ram8(b + obj_variant), 3u);
        const u16 y_before = ram16(b + obj_y);
        probe_distance = -5;
        frame();
        const u16 landed = static_cast<u16>(ram16(b + obj_y));
        EXPECT_EQ(landed, static_cast<u16>(y_before - 5));   // $18 moves under a pixel
        EXPECT_EQ(ram16(b + obj_yvel), 0u);
        EXPECT_EQ(ram16(b + osc_block_base_y), landed);
        const bool sways = (block & 0x3FF) >= 0x2E8;
        EXPECT_EQ(ram8(b + obj_variant), sways ? 4u : 0u);
        set_ram8(osc4_value, 0xF8);
        frame();
        EXPECT_EQ(ram16(b + obj_y), sways ? static_cast<u16>(landed - 31) : landed);
    }
}

// Out of range: deleted after being queued, respawn_flags untouched; the hook ends it.
TEST_F(OscBlockFixture, RangeTest) {
    setup(0);
    set_ram8(b + obj_respawn_slot, 5);
    set_ram8(respawn_flags + 2 + 5, 0x80);
    set_ram16(scrl, bx + 0x300);
    hook_skip_point = 0x00E866;
    frame();
    EXPECT_EQ(ram8(b + obj_id), 0x55u);
    hook_skip_point = 0;
    frame();
    EXPECT_EQ(ram8(b + obj_id), 0u);
    EXPECT_EQ(ram8(respawn_flags + 2 + 5), 0x80u);
}

}   // namespace
