// Push band: width and push from the variant, the band's edges in x and y, no push in the
// air, only the whole-pixel x moved, and the range test that deletes it without touching
// its respawn entry and never displays it.
#include "game_ram.h"   // scrl
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/push_band.h"

#include <cstdint>

#include "objects_jsr_fixture.h"

using namespace objects_jsr_test;

namespace {

constexpr u32 slot = 36;
constexpr u16 bx = 0x1000;
constexpr u16 by = 0x0400;

// The dispatch table lists init for routine 0 and update for routine 2, so a new band passes
// through init on its first run. The scroll x is $A0 left of the band, which keeps it in range
// until a test moves the scroll.
struct PushBand : ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        routine_table(pband_routines,
                      {entry::obj_push_band_init.addr, entry::obj_push_band_update.addr});
        set_ram16(scrl, bx - 0xA0);
        make_obj(0, obj_id_player);
    }
    // Returns a band that has not run yet: width and push are still to be derived from the
    // variant.
    static u32 band(u8 variant) {
        const u32 o = make_obj(slot, 0x6D);
        set_ram16(o + obj_x, bx);
        set_ram16(o + obj_y, by);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    static void run(u32 o) {
        m68k.a[0] = o;
        call(entry::obj_push_band);
    }
};

TEST_F(PushBand, InitTakesWidthAndPushFromTheVariant) {
    // The high nibble is the push as a signed 4-bit number, and any nonzero low nibble selects the
    // narrow half width. $D1 gives 13 - 16 = -3 and $38; $F2 shows that the choice does not rest
    // on bit 0 alone.
    struct Case {
        u8 variant, half_width;
        std::int16_t push;
    } cases[] = {
        {0x30, 0x80, 3},  {0xD1, 0x38, -3}, {0x00, 0x80, 0},  {0x0F, 0x38, 0},
        {0x80, 0x80, -8}, {0x7F, 0x38, 7},  {0xF2, 0x38, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.variant);
        const u32 o = band(c.variant);
        set_ram16(player_x, 0);   // outside
        run(o);
        EXPECT_EQ(ram8(o + obj_routine), 2);
        EXPECT_EQ(ram8(o + pband_half_width), c.half_width);
        EXPECT_EQ(static_cast<std::int16_t>(ram16(o + pband_push)), c.push);
    }
}

TEST_F(PushBand, BandEdgesAndTheAirborneRule) {
    // The x range is half open: with half width $80, offsets -$80 to $7F are pushed and $80 is
    // not. In y the player must be 1 to $30 pixels above the band's y. The last case is inside,
    // but its push is 0.
    struct Case {
        u8 variant;
        int dx, dy;
        bool air;
        int moved;
    } cases[] = {
        {0x30, -0x80, -8, false, 3},  {0x30, 0x7F, -8, false, 3},  {0x30, 0x80, -8, false, 0},
        {0x30, -0x81, -8, false, 0},  {0x30, 0, -0x30, false, 3},  {0x30, 0, -1, false, 3},
        {0x30, 0, 0, false, 0},       {0x30, 0, -0x31, false, 0},  {0x30, 0, -8, true, 0},
        {0xD1, -0x38, -8, false, -3}, {0xD1, 0x37, -8, false, -3}, {0xD1, 0x38, -8, false, 0},
        {0xD1, -0x39, -8, false, 0},  {0x00, 0, -8, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.variant << " " << std::dec << c.dx << ","
                                        << c.dy << (c.air ? " air" : ""));
        const u32 o = band(c.variant);
        const u16 px = static_cast<u16>(bx + c.dx);
        set_ram16(player_x, px);
        set_ram16(player_x + 2, 0x1234);   // the fraction
        set_ram16(player_y, static_cast<u16>(by + c.dy));
        set_ram16(obj0 + obj_xvel, 0x0456);
        set_ram8(obj0 + obj_status, c.air ? 0x02 : 0x00);
        // A single run is enough, because the init frame already pushes.
        run(o);
        EXPECT_EQ(ram16(player_x), static_cast<u16>(px + c.moved));
        EXPECT_EQ(ram16(player_x + 2), 0x1234);
        EXPECT_EQ(ram16(obj0 + obj_xvel), 0x0456);
        EXPECT_EQ(ram16(player_y), static_cast<u16>(by + c.dy));
    }
}

TEST_F(PushBand, PushesEveryFrameAndIsNeverDisplayed) {
    const u32 o = band(0x20);
    set_ram16(player_x, bx);
    set_ram16(player_y, by - 4);
    for (int f = 0; f < 5; ++f) run(o);
    // Five frames of 2 pixels, the init frame included; the player starts at the centre and stays
    // inside the band throughout.
    EXPECT_EQ(ram16(player_x), bx + 10);
    for (u32 l = 0; l < display_queue_levels; ++l) EXPECT_EQ(queued(l), 0) << l;
}

TEST_F(PushBand, RangeTestDeletesWithoutTouchingTheRespawnEntry) {
    const u32 o = band(0x10);
    set_ram8(o + obj_respawn_slot, 7);
    set_ram8(respawn_bytes + 7, 0x80);
    run(o);
    // Still in range here, so the deletion below comes from the scroll change alone.
    EXPECT_EQ(ram8(o + obj_id), 0x6D);
    set_ram16(scrl, bx + 0x300);
    run(o);
    EXPECT_EQ(ram8(o + obj_id), 0);
    EXPECT_EQ(ram8(respawn_bytes + 7), 0x80);
}

}   // namespace
