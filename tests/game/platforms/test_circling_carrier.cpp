// Circling carrier: the variant's radius, zone and speed and the flip bits' starting angle,
// the circle step with its angle wrap, the zone's edges, taking, keeping and letting go of
// the player with his inertia clamps, and the range test on the centre.
#include <cstdint>

#include "game_ram.h"   // scrl
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_jsr_fixture.h"
#include "platforms/circling_carrier.h"
#include "player/player_move.h"

using namespace objects_jsr_test;

namespace {

using i16 = std::int16_t;

// The tests below put the carrier in this one record, so a test that loops over cases has to
// rewrite each field that the routine under test depends on.
constexpr u32 slot = 40;
constexpr u16 cx = 0x0200;
constexpr u16 cy = 0x0300;

// placed() builds a carrier that still has to go through its init, while running() writes the
// fields of an initialised one by hand, so that the hold, circle and display steps can be called
// alone. run() goes through the object's dispatcher and hold() enters the hold step directly. Both
// pass the record in a0.
struct CirclingCarrier : ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        // The order matters: routine byte 0 picks the init entry and 2 the run entry, the value
        // that running() stores and the init test expects afterwards.
        routine_table(carrier_routines, {entry::obj_circling_carrier_init.addr,
                                         entry::obj_circling_carrier_run.addr});
        // This leaves the centre 0xA0 to the right of the scroll position, well inside the range
        // in which the carrier is kept.
        set_ram16(scrl, cx - 0xA0);
        make_obj(0, obj_id_player);
        set_ram16(player_x, 0x0800);   // far outside every zone
        set_ram16(player_y, cy);
    }
    static u32 placed(u8 variant, u8 status = 0) {
        const u32 o = make_obj(slot, 0x5D);
        set_ram16(o + obj_x, cx);
        set_ram16(o + obj_y, cy);
        set_ram8(o + obj_variant, variant);
        set_ram8(o + obj_status, status);
        return o;
    }
    // A carrier as its init leaves it.
    static u32 running(u8 range, i16 speed, u8 holding = 0) {
        const u32 o = placed(0);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_draw_level, 4);
        set_ram16(o + carrier_centre_x, cx);
        set_ram16(o + carrier_centre_y, cy);
        // The radius is the large one whatever range is passed. ZoneEdges also uses range 0x38
        // with it, as the expected zone depends on the range alone.
        set_ram8(o + carrier_radius, carrier_radius_large);
        set_ram8(o + carrier_hold_range, range);
        set_ram16(o + carrier_turn_speed, static_cast<u16>(speed));
        set_ram8(o + carrier_holding, holding);
        return o;
    }
    static void run(u32 o) {
        m68k.a[0] = o;
        call(entry::obj_circling_carrier);
    }
    static void hold(u32 o) {
        m68k.a[0] = o;
        call(entry::obj_circling_carrier_hold);
    }
    // Each entry is a signed word, so the angle byte is doubled; the sum is done in int and does
    // not wrap at 256.
    static i16 sine(u8 angle) { return static_cast<i16>(rom16(sine_table + 2 * angle)); }
    // The cosine is the sine a quarter turn on: 0x40 entries of two bytes make 0x80. Angle 0xFF
    // thus reads at offset 0x27E, so the table has to run a quarter turn past a full circle.
    static i16 cosine(u8 angle) { return static_cast<i16>(rom16(sine_table + 2 * angle + 0x80)); }
    // The high word of radius x 256 x the sine or cosine.
    static u16 offset(u8 radius, i16 s) {
        // With radius 0x18 and a sine of 0x0100 the product is 0x180000, whose high word is 0x18.
        // Negative products round down: a sine of -1 gives -0x1800, and so an offset of -1, not 0.
        return static_cast<u16>((static_cast<std::int32_t>(radius) * 256 * s) >> 16);
    }
};

TEST_F(CirclingCarrier, InitTakesSizeSpeedAndStartingAngle) {
    // The speed is the variant's high nibble, taken as signed, times 0x80: 7 gives 0x0380, 8
    // stands for -8 and gives 0xFC00, and $F gives 0xFF80. The low two status bits times 0x40 give
    // the starting angle.
    struct Case {
        u8 variant, status;
        u8 radius, range;
        u16 speed;
        u8 angle;
    } cases[] = {
        {0x00, 0, 0x18, 0x48, 0x0000, 0x00},    {0x01, 1, 0x10, 0x38, 0x0000, 0x40},
        {0x10, 2, 0x18, 0x48, 0x0080, 0x80},    {0x7F, 3, 0x10, 0x38, 0x0380, 0xC0},
        {0x80, 0, 0x18, 0x48, 0xFC00, 0x00},    {0xF0, 1, 0x18, 0x48, 0xFF80, 0x40},
        {0x3C, 0xFC, 0x10, 0x38, 0x0180, 0x00},   // only the flip bits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.variant << " / " << +c.status);
        // One display entry is expected per case, so the queue must not carry over from the case
        // before.
        SetUp();
        const u32 o = placed(c.variant, c.status);
        run(o);
        EXPECT_EQ(ram8(o + obj_routine), 2);
        EXPECT_EQ(ram32(o + obj_sprite_map), carrier_map);
        EXPECT_EQ(ram16(o + obj_tile_base), carrier_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4);
        EXPECT_EQ(ram8(o + obj_draw_level), 4);
        EXPECT_EQ(ram8(o + obj_draw_width), 8);
        EXPECT_EQ(ram16(o + carrier_centre_x), cx);
        EXPECT_EQ(ram16(o + carrier_centre_y), cy);
        EXPECT_EQ(ram8(o + carrier_radius), c.radius);
        EXPECT_EQ(ram8(o + carrier_hold_range), c.range);
        EXPECT_EQ(ram16(o + carrier_turn_speed), c.speed);
        // The run step followed in the same frame: one circle step, then the display.
        const u16 word = static_cast<u16>((c.angle << 8) + c.speed);
        // The sum is cut to 16 bits: variant 0xF0 with status 1 gives 0x4000 + 0xFF80 = 0x13F80,
        // kept as 0x3F80, so the circle is placed by angle byte 0x3F.
        EXPECT_EQ(ram16(o + obj_angle), word);
        const u8 a = static_cast<u8>(word >> 8);
        EXPECT_EQ(ram16(o + obj_y), static_cast<u16>(cy + offset(c.radius, sine(a))));
        EXPECT_EQ(ram16(o + obj_x), static_cast<u16>(cx + offset(c.radius, cosine(a))));
        EXPECT_EQ(queued(4), 1);
        EXPECT_EQ(ram8(o + carrier_holding), 0);
    }
}

TEST_F(CirclingCarrier, CircleStepWrapsTheAngleAndKeepsFractions) {
    struct Case {
        u16 angle_before;
        i16 speed;
        u16 angle_after;
    } cases[] = {
        {0xFFC0, 0x0080, 0x0040},
        {0x0020, -0x0080, 0xFFA0},
        {0x4000, 0, 0x4000},
        {0x3F80, 0x0380, 0x4300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.angle_before);
        const u32 o = running(carrier_range_large, c.speed);
        set_ram16(o + obj_angle, c.angle_before);
        // The low words hold the fraction of each position. The step may write only the
        // whole-pixel words, so these marks have to survive it.
        set_ram16(o + obj_x + 2, 0x1111);
        set_ram16(o + obj_y + 2, 0x2222);
        m68k.a[0] = o;
        call(entry::obj_circling_carrier_circle);
        EXPECT_EQ(ram16(o + obj_angle), c.angle_after);
        const u8 a = static_cast<u8>(c.angle_after >> 8);
        EXPECT_EQ(ram16(o + obj_y), static_cast<u16>(cy + offset(0x18, sine(a))));
        EXPECT_EQ(ram16(o + obj_x), static_cast<u16>(cx + offset(0x18, cosine(a))));
        EXPECT_EQ(ram16(o + obj_x + 2), 0x1111);
        EXPECT_EQ(ram16(o + obj_y + 2), 0x2222);
    }
    // A quarter turn on: straight below the centre (sine 1.0), level in x.
    const u32 o = running(carrier_range_large, 0);
    // Speed 0 keeps the angle at 0x4000 through the step, so the offset is exactly the radius; y
    // grows downwards.
    set_ram16(o + obj_angle, 0x4000);
    m68k.a[0] = o;
    call(entry::obj_circling_carrier_circle);
    EXPECT_EQ(ram16(o + obj_y), cy + 0x18);
    EXPECT_EQ(ram16(o + obj_x), cx);
}

// centre - range <= position < centre + range on both axes.
TEST_F(CirclingCarrier, ZoneEdges) {
    // For range 0x48 the zone runs from 0x01B8 to 0x0247 in x. The last case is inside in x and
    // outside in y, so passing on one axis is not enough.
    struct Case {
        u8 range;
        u16 px, py;
        bool inside;
    } cases[] = {
        {0x48, 0x01B8, cy, true},  {0x48, 0x0247, cy, true},  {0x48, 0x0248, cy, false},
        {0x48, 0x01B7, cy, false}, {0x48, cx, 0x02B8, true},  {0x48, cx, 0x0347, true},
        {0x48, cx, 0x0348, false}, {0x48, cx, 0x02B7, false}, {0x38, 0x01C8, 0x0337, true},
        {0x38, 0x01C7, cy, false}, {0x38, 0x0238, cy, false}, {0x48, 0x0247, 0x0348, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.px << "," << c.py << " range " << +c.range);
        const u32 o = running(c.range, 0);
        set_ram16(player_x, c.px);
        set_ram16(player_y, c.py);
        // An earlier case may have set the stick flag. Clearing it, with the hold cleared by
        // running(), makes each case a fresh attempt to take the player.
        set_ram8(obj0 + obj_status, 0);
        set_ram8(obj0 + obj_stick_flag, 0);
        hold(o);
        EXPECT_EQ(ram8(o + carrier_holding), c.inside ? 1 : 0);
        EXPECT_EQ(ram8(obj0 + obj_stick_flag), c.inside ? 1 : 0);
    }
}

TEST_F(CirclingCarrier, TakesKeepsAndLetsGoOfThePlayer) {
    // The steps below share one carrier and one player, and each starts from what the last one
    // left, so their order matters.
    const u32 o = running(carrier_range_large, 0x80);
    set_ram16(player_x, cx + 0x10);
    set_ram16(player_y, cy);
    set_ram8(obj0 + obj_status, 0x20);   // walking, pushing
    // Both bytes start at 5, so the 0 and 1 expected below must come from taking hold.
    set_ram8(obj0 + obj_anim_id, 5);
    set_ram8(obj0 + obj_anim_prev, 5);
    set_ram16(obj0 + obj_inertia, 0x0200);

    hold(o);   // taking hold
    EXPECT_EQ(ram8(o + carrier_holding), 1);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 0);
    EXPECT_EQ(ram8(obj0 + obj_anim_prev), 1);
    EXPECT_EQ(ram8(obj0 + obj_status), 0x00);
    EXPECT_EQ(ram8(obj0 + obj_stick_flag), 1);
    EXPECT_EQ(ram16(obj0 + obj_inertia), 0x0400);

    set_ram8(obj0 + obj_anim_id, 6);   // his own animation runs on while held
    set_ram8(obj0 + obj_anim_prev, 6);
    hold(o);   // keeping: only the clamp
    EXPECT_EQ(ram8(obj0 + obj_anim_id), 6);
    EXPECT_EQ(ram8(obj0 + obj_anim_prev), 6);

    set_ram8(obj0 + obj_status, 0x02);   // he jumps: the hold ends, his stick_flag stays
    // This is below the minimum of 0x400 and is expected to stay, which shows that the clamp is
    // skipped once the hold ends.
    set_ram16(obj0 + obj_inertia, 0x0100);
    hold(o);
    EXPECT_EQ(ram8(o + carrier_holding), 0);
    EXPECT_EQ(ram8(obj0 + obj_stick_flag), 1);
    EXPECT_EQ(ram16(obj0 + obj_inertia), 0x0100);

    set_ram8(obj0 + obj_status, 0x04);   // lands rolled in the zone: taken again
    set_ram8(obj0 + obj_anim_id, player_anim_rolled);
    // The jump left this flag set, so it is cleared here for the check below to prove the second
    // taking. The inertia is still 0x0100 and has to rise to 0x0400 again.
    set_ram8(obj0 + obj_stick_flag, 0);
    hold(o);
    EXPECT_EQ(ram8(o + carrier_holding), 1);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), player_anim_rolled);
    EXPECT_EQ(ram8(obj0 + obj_stick_flag), 1);
    EXPECT_EQ(ram16(obj0 + obj_inertia), 0x0400);

    // 0x0248 is the first x outside the zone, as the right edge is exclusive.
    set_ram16(player_x, cx + 0x48);   // walks out: let go at once
    hold(o);
    EXPECT_EQ(ram8(o + carrier_holding), 0);
    EXPECT_EQ(ram8(obj0 + obj_stick_flag), 0);

    set_ram8(obj0 + obj_stick_flag, 1);   // outside without a hold: not touched
    hold(o);
    EXPECT_EQ(ram8(obj0 + obj_stick_flag), 1);
}

TEST_F(CirclingCarrier, InertiaClampFollowsTheTurningDirection) {
    // Speed 0 or above keeps the inertia within 0x400 to 0xF00, a negative speed within -0xF00 to
    // -0x400. Inertia against the turn goes to the slow limit of the turn's own direction: -0x800
    // at speed 0x80 becomes 0x400. The extremes 0x7FFF and -0x8000 check that the comparison is
    // signed.
    struct Case {
        i16 speed, inertia, after;
    } cases[] = {
        {0, 0, 0x400},           {0, 0x3FF, 0x400},        {0, 0x400, 0x400},
        {0, 0xF00, 0xF00},       {0, 0xF01, 0xF00},        {0x80, 0x800, 0x800},
        {0x80, -0x800, 0x400},   {0x380, 0x7FFF, 0xF00},   {-0x80, 0x800, -0x400},
        {-0x80, 0, -0x400},      {-0x80, -0x3FF, -0x400},  {-0x80, -0x400, -0x400},
        {-0x80, -0x800, -0x800}, {-0x400, -0xF01, -0xF00}, {-0x80, -0x8000, -0xF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.speed << " / " << c.inertia);
        // The hold is already on, so these cases test the clamp while keeping the player, not
        // while taking him.
        const u32 o = running(carrier_range_large, c.speed, 1);
        set_ram16(player_x, cx);
        set_ram16(player_y, cy);
        set_ram8(obj0 + obj_status, 0);
        set_ram16(obj0 + obj_inertia, static_cast<u16>(c.inertia));
        hold(o);
        EXPECT_EQ(static_cast<i16>(ram16(obj0 + obj_inertia)), c.after);
    }
}

// The range test uses the centre, not the sprite's place on its circle, and leaves the
// respawn entry alone.
TEST_F(CirclingCarrier, RangeTestByTheCentre) {
    constexpr u8 rslot = 4;
    // With the scroll at 0x0160, x 0x0200 is 0xA0 away and in range, while 0x0900 is 0x7A0 away
    // and out of it.
    struct Case {
        const char* name;
        u16 centre_x, sprite_x;
        bool kept;
    } cases[] = {
        {"centre in range, sprite far", cx, 0x0900, true},
        {"centre far, sprite in range", 0x0900, cx, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = running(carrier_range_large, 0);
        set_ram16(o + carrier_centre_x, c.centre_x);
        set_ram16(o + obj_x, c.sprite_x);
        set_ram8(o + obj_respawn_slot, rslot);
        set_ram8(respawn_bytes + rslot, 0x80);
        m68k.a[0] = o;
        // The display step is called directly because a circle step would first recompute the
        // sprite's x from the centre and undo the gap set up here.
        call(entry::obj_circling_carrier_display);
        EXPECT_EQ(ram8(o + obj_id), c.kept ? 0x5D : 0);
        EXPECT_EQ(queued(4), c.kept ? 1 : 0);
        EXPECT_EQ(ram8(respawn_bytes + rslot), 0x80);
    }
}

}   // namespace
