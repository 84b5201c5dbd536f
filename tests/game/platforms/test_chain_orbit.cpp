// Rotating chain and orbiting platform: the chain's links by variant, zone 1's ball and
// pivot, running out of slots, the spoke placement and the whole chain's deletion; the
// orbiting platform's offsets by kind and variant, and the carried player.
#include "game_ram.h"   // zone, scrl
#include "level/level.h"
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"

using namespace objects_scene_test;

namespace {

constexpr u32 chain_slot = 40;
constexpr u16 cx = 0x1100;
constexpr u16 cy = 0x0200;

struct ChainFixture : ObjectsSceneFixture {
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        routine_table(chain_routines,
                      {entry::obj_rotating_chain_init.addr, entry::obj_rotating_chain_update.addr,
                       entry::obj_goto_display_b_010952.addr});
        set_ram8(zone, 2);
        set_ram16(scrl, 0x1000);
        player(0, 0);
    }
    u32 chain(u8 variant, u8 status = 0) {
        const u32 o = make_obj(chain_slot, 0x15);
        set_ram16(o + obj_x, cx);
        set_ram16(o + obj_y, cy);
        set_ram8(o + obj_variant, variant);
        set_ram8(o + obj_status, status);
        m68k.a[0] = o;
        return o;
    }
};

// Seven links at 96 down to 0 in slots 32-38, the chain object at 112 listed last; the
// start angle $C0 (both flip bits) with no speed points up, so every piece stands above
// the centre by its distance.
TEST_F(ChainFixture, SevenLinksOnTheSpoke) {
    const u32 o = chain(0x07, 0x03);
    call(entry::obj_rotating_chain);
    EXPECT_EQ(ram8(o + chain_link_count), 7u);
    for (u32 i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ram8(o + chain_slots + i), 32u + i);
        const u32 l = obj_slot_addr(32 + i);
        EXPECT_EQ(ram8(l + obj_id), 0x15u);
        EXPECT_EQ(ram8(l + obj_routine), 4u);
        EXPECT_EQ(ram8(l + chain_distance), (6 - i) * 16);
        EXPECT_EQ(ram8(l + obj_touch_type), 0x98u);
        EXPECT_EQ(ram8(l + obj_map_frame), 0u);
        EXPECT_EQ(ram32(l + obj_sprite_map), chain_map);
        EXPECT_EQ(ram16(l + obj_x), cx);
        EXPECT_EQ(ram16(l + obj_y), cy - (6 - i) * 16);
    }
    EXPECT_EQ(ram8(o + chain_slots + 7), chain_slot);
    EXPECT_EQ(ram8(o + chain_distance), 112u);
    EXPECT_EQ(ram8(o + obj_angle), 0xC0u);
    EXPECT_EQ(ram16(o + obj_y), cy - 112u);
    EXPECT_EQ(ram16(o + obj_x), cx);
    EXPECT_EQ(ram8(obj_slot_addr(39) + obj_id), 0u);
    EXPECT_EQ(queued(4), 1u);   // the chain object; the links queue themselves
}

// The speed nibble: 1 turns half a step a frame, $F the other way, 8 four steps back; the
// angle turns before the first placement. Angle 0 points right.
TEST_F(ChainFixture, SpeedNibbleTurnsTheAngle) {
    struct Case {
        u8 variant;
        u16 speed, angle;
    } cases[] = {
        {0x10, 0x80, 0x0080}, {0xF0, 0xFF80, 0xFF80}, {0x80, 0xFC00, 0xFC00}, {0x00, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.variant);
        SetUp();
        const u32 o = chain(c.variant | 1);
        call(entry::obj_rotating_chain);
        EXPECT_EQ(ram16(o + chain_speed), c.speed);
        EXPECT_EQ(ram16(o + obj_angle), c.angle);
        if (c.variant == 0) {   // one link at the centre, the chain object at 16 to the right
            EXPECT_EQ(ram16(o + obj_x), cx + 16u);
            EXPECT_EQ(ram16(o + obj_y), cy);
        }
    }
}

// Zone 1: harmless links, the pivot frame at the centre, the ball harmful; with bit 3 no
// piece at the centre (and so no pivot); variant 0 or 1 with bit 3: no links at all.
TEST_F(ChainFixture, ZoneOneBallAndPivot) {
    set_ram8(zone, 1);
    u32 o = chain(0x03);
    call(entry::obj_rotating_chain);
    EXPECT_EQ(ram8(o + chain_link_count), 3u);
    EXPECT_EQ(ram8(obj_slot_addr(34) + obj_map_frame), 2u);   // distance 0
    EXPECT_EQ(ram8(obj_slot_addr(32) + obj_map_frame), 0u);
    EXPECT_EQ(ram8(obj_slot_addr(32) + obj_touch_type), 0u);
    EXPECT_EQ(ram32(obj_slot_addr(32) + obj_sprite_map), chain_map_ball);
    EXPECT_EQ(ram16(obj_slot_addr(32) + obj_tile_base), chain_tile_base_z1);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x8Bu);
    EXPECT_EQ(ram8(o + obj_map_frame), 1u);
    SetUp();
    set_ram8(zone, 1);
    o = chain(0x0B);
    call(entry::obj_rotating_chain);
    EXPECT_EQ(ram8(o + chain_link_count), 2u);
    EXPECT_EQ(ram8(obj_slot_addr(32) + chain_distance), 32u);
    EXPECT_EQ(ram8(obj_slot_addr(33) + chain_distance), 16u);
    EXPECT_EQ(ram8(obj_slot_addr(33) + obj_map_frame), 0u);
    for (u8 v : {0x08, 0x09, 0x00}) {
        SCOPED_TRACE(+v);
        SetUp();
        o = chain(v);
        call(entry::obj_rotating_chain);
        EXPECT_EQ(ram8(o + chain_link_count), 0u);
        EXPECT_EQ(ram8(o + chain_slots), chain_slot);
        EXPECT_EQ(ram8(o + chain_distance), (v & 7) * 16u);
        EXPECT_EQ(ram8(obj_slot_addr(32) + obj_id), 0u);
    }
}

// With one dynamic slot left the outermost link is made and counted; the chain object
// still circles at n x 16.
TEST_F(ChainFixture, RunningOutOfSlots) {
    for (u32 s = 32; s < 128; ++s) set_ram8(obj_slot_addr(s) + obj_id, 0x77);
    set_ram8(obj_slot_addr(100) + obj_id, 0);
    const u32 o = chain(0x05);
    call(entry::obj_rotating_chain);
    EXPECT_EQ(ram8(o + chain_link_count), 1u);
    EXPECT_EQ(ram8(o + chain_slots), 100u);
    EXPECT_EQ(ram8(o + chain_slots + 1), chain_slot);
    EXPECT_EQ(ram8(obj_slot_addr(100) + chain_distance), 64u);
    EXPECT_EQ(ram8(o + chain_distance), 80u);
}

// Out of range on the centre, every listed piece is cleared in the same frame and
// nothing is queued; other records stay.
TEST_F(ChainFixture, LeavingTheRangeDeletesTheWholeChain) {
    const u32 o = chain(0x03);
    call(entry::obj_rotating_chain);
    const u32 other = make_obj(50, 0x33);
    set_ram16(scrl, 0x1800);
    set_ram16(display_queue + 4 * display_queue_level_size, 0);
    m68k.a[0] = o;
    call(entry::obj_rotating_chain);
    for (u32 s : {32u, 33u, 34u, chain_slot}) EXPECT_EQ(ram8(obj_slot_addr(s) + obj_id), 0u) << s;
    EXPECT_EQ(ram8(other + obj_id), 0x33u);
    EXPECT_EQ(queued(4), 0u);
}

// ---- Orbiting platform ---------------------------------------------------------------------

constexpr u32 orbit_slot = 44;
constexpr u16 bx = 0x1080;
constexpr u16 by = 0x0280;

struct OrbitFixture : ObjectsSceneFixture {
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        routine_table(orbit_routines, {entry::obj_orbiting_platform_init.addr,
                                       entry::obj_orbiting_platform_idle.addr,
                                       entry::obj_orbiting_platform_ridden.addr});
        routine_table(orbit_kinds, {entry::obj_orbiting_platform_kind_a.addr,
                                    entry::obj_orbiting_platform_kind_b.addr});
        set_ram16(scrl, 0x1000);
        player(0, 0);
    }
    u32 platform(u8 variant) {
        const u32 o = make_obj(orbit_slot, 0x5A);
        set_ram16(o + obj_x, bx);
        set_ram16(o + obj_y, by);
        set_ram8(o + obj_variant, variant);
        m68k.a[0] = o;
        return o;
    }
};

// Oscillator 8 at $A0 and 9 at $50: $50 right for the first kind, left with bit 0 or for
// the second kind, above with bit 1; $D0 wraps to -128; both at $50 is the base point.
TEST_F(OrbitFixture, OffsetsByKindAndVariant) {
    struct Case {
        u8 variant, osc8, osc9;
        u16 x, y;
    } cases[] = {
        {0, 0xA0, 0x50, bx + 0x50, by}, {1, 0xA0, 0x50, bx - 0x50, by},
        {2, 0xA0, 0x50, bx, by - 0x50}, {3, 0xA0, 0x50, bx, by + 0x50},
        {4, 0xA0, 0x50, bx - 0x50, by}, {6, 0xA0, 0x50, bx, by - 0x50},
        {0, 0xD0, 0x50, bx - 0x80, by}, {0, 0x50, 0x40, bx, by - 0x10},
        {7, 0x50, 0x50, bx, by},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.variant << " " << +c.osc8);
        SetUp();
        set_ram8(osc8_value, c.osc8);
        set_ram8(osc9_value, c.osc9);
        const u32 o = platform(c.variant);
        call(entry::obj_orbiting_platform);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram16(o + obj_x), c.x);
        EXPECT_EQ(ram16(o + obj_y), c.y);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x18u);
        EXPECT_EQ(queued(4), 1u);
    }
}

// A rider is carried by the platform's x change and set on its top; out of range the
// platform goes even while ridden.
TEST_F(OrbitFixture, CarriesItsRiderAndLeavesOutOfRange) {
    set_ram8(osc8_value, 0x50);
    set_ram8(osc9_value, 0x50);
    const u32 o = platform(0);
    call(entry::obj_orbiting_platform);
    set_ram8(o + obj_routine, 4);
    set_ram8(o + obj_status, 1 << status_player_standing);
    player(bx + 4, 0x100);
    set_ram8(obj0 + obj_status, 1 << player_status_on_object);
    set_ram8(osc8_value, 0x58);
    m68k.a[0] = o;
    call(entry::obj_orbiting_platform);
    EXPECT_EQ(ram16(o + obj_x), bx + 8u);
    EXPECT_EQ(ram16(obj0 + obj_x), bx + 12u);
    EXPECT_EQ(ram16(obj0 + obj_y), by - 9u - 0x13);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    set_ram16(scrl, 0x2000);
    m68k.a[0] = o;
    call(entry::obj_orbiting_platform);
    EXPECT_EQ(ram8(o + obj_id), 0u);
}

}   // namespace
