// The collapsing ledge and floor: the seven-frame countdown on and off the player, the
// break into one fragment per piece (slots before the object queued at once, too few
// slots making fewer fragments), the first fragment carrying its rider until its wait
// ends, the fall and deletion of fragments, and the floor's facing, zone frames and
// second delay table.
#include "game_ram.h"   // scrl, zone
#include "moving_platforms_fixture.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace objects_land_test;

namespace {

constexpr u32 obj_slot = 60;
constexpr u8 ledge_id = 0x1A, floor_id = 0x53;
constexpr u16 px = 0x400, py = 0x300;

// A mapping table whose frames 0-3 all point at one frame of `pieces` pieces.
void mapping(u32 map, u32 pieces) {
    for (u32 f = 0; f < 4; ++f) set_rom16(map + 2 * f, 8);
    set_rom8(map + 8, pieces);
    for (u32 i = 0; i < pieces * 5; ++i) set_rom8(map + 9 + i, i);
}
u32 collapsing(u8 id, u8 variant = 0) {
    set_ram16(scrl, 0x300);
    const u32 o = make_obj(obj_slot, id);
    set_ram16(o + obj_x, px);
    set_ram16(o + obj_y, py);
    set_ram8(o + obj_variant, variant);
    return o;
}
// The player standing on the object (as its landing leaves him).
void rider(u32 o, u16 x = px) {
    make_obj(0, obj_id_player);
    set_ram16(player_x, x);
    set_ram16(player_y, py - 0x20);
    set_ram8(obj0 + obj_half_height, 0x13);
    set_ram8(obj0 + obj_routine, 2);
    set_ram8(obj0 + obj_status, 1 << player_status_on_object);
    set_ram8(obj0 + obj_ride_slot, obj_slot);
    set_ram8(o + obj_status, ram8(o + obj_status) | 1 << status_player_standing);
    set_ram8(o + obj_routine, 4);
}
std::vector<u32> fragments(u8 id) {
    std::vector<u32> v;
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
        if (ram8(obj_slot_addr(s)) == id && ram8(obj_slot_addr(s) + obj_routine) == 6)
            v.push_back(obj_slot_addr(s));
    return v;
}

struct Collapse : MovingPlatformsFixture {
    void SetUp() override {
        MovingPlatformsFixture::SetUp();
        routine_table(collapsing_ledge_routines,
                      {entry::collapsing_ledge_init.addr, entry::collapsing_ledge_wait.addr,
                       entry::collapsing_ledge_ridden.addr, entry::collapsing_ledge_piece.addr});
        routine_table(collapsing_floor_routines,
                      {entry::collapsing_floor_init.addr, entry::collapsing_floor_wait.addr,
                       entry::collapsing_floor_ridden.addr, entry::collapsing_floor_piece.addr});
        mapping(ledge_map, 25);
        mapping(floor_map, 8);
        for (u32 i = 0; i < 25; ++i) set_rom8(collapsing_ledge_delays + i, 2 + i);
        for (u32 i = 0; i < 8; ++i) set_rom8(collapsing_floor_delays + i, 0x10 + i);
        for (u32 i = 0; i < 8; ++i) set_rom8(collapsing_floor_delays_b + i, 0x20 + i);
    }
};

// Landed in frame L (routine 4 from then on): frames L+1 to L+7 count, L+8 breaks into
// 25 fragments, the object being the first, each with its delay and its own piece; all
// new fragments lie before the object and are queued by the break.
TEST_F(Collapse, LedgeBreaksEightFramesAfterLanding) {
    const u32 o = collapsing(ledge_id);
    run(o, entry::obj_collapsing_ledge);
    EXPECT_EQ(ram8(o + collapse_delay), 7u);
    EXPECT_EQ(ram8(o + obj_half_height), 0x38u);
    EXPECT_TRUE(bit(o + obj_draw_flags, draw_flag_clip_height));
    rider(o);
    for (int i = 1; i <= 7; ++i) run(o, entry::obj_collapsing_ledge);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    EXPECT_EQ(ram8(o + collapse_delay), 0u);
    clear_display_queue();
    run(o, entry::obj_collapsing_ledge);
    const auto f = fragments(ledge_id);
    ASSERT_EQ(f.size(), 25u);
    EXPECT_EQ(f.back(), o);
    EXPECT_EQ(ram8(o + collapse_stood), 1u);   // broken under the rider
    EXPECT_EQ(ram8(o + obj_map_frame), 2u);
    EXPECT_EQ(ram8(o + collapse_delay), 2u);
    EXPECT_EQ(ram32(o + obj_sprite_map), ledge_map + 9);
    for (u32 i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ram8(f[i] + collapse_delay), 3 + i);
        EXPECT_EQ(ram32(f[i] + obj_sprite_map), ledge_map + 9 + 5 * (i + 1));
        EXPECT_EQ(ram16(f[i] + obj_x), px);
        EXPECT_EQ(ram16(f[i] + obj_y), py);
        EXPECT_EQ(ram8(f[i] + obj_half_height), 0u);
        EXPECT_TRUE(bit(f[i] + obj_draw_flags, draw_flag_single_piece));
    }
    EXPECT_EQ(queued(4), 25u);
}

// Stepping off after three frames does not stop the count: the break comes in the same
// frame, without a rider.
TEST_F(Collapse, CountGoesOnAfterThePlayerLeaves) {
    const u32 o = collapsing(ledge_id);
    run(o, entry::obj_collapsing_ledge);
    rider(o);
    for (int i = 1; i <= 3; ++i) run(o, entry::obj_collapsing_ledge);
    set_ram8(obj0 + obj_status, 1 << player_status_in_air);   // jumps away
    set_ram16(player_x, px + 0x100);
    run(o, entry::obj_collapsing_ledge);   // released in the count's frame 4
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    for (int i = 5; i <= 7; ++i) run(o, entry::obj_collapsing_ledge);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    run(o, entry::obj_collapsing_ledge);
    EXPECT_EQ(ram8(o + obj_routine), 6u);
    EXPECT_EQ(ram8(o + collapse_stood), 0u);
}

// The first fragment keeps its rider until its own delay (2) runs out, then lets him go
// (standing and pushing bits cleared, anim_prev 1); from then on it falls and is deleted
// in the first frame after a sprite table that did not draw it.
TEST_F(Collapse, FirstFragmentCarriesThenDrops) {
    const u32 o = collapsing(ledge_id);
    run(o, entry::obj_collapsing_ledge);
    rider(o);
    for (int i = 1; i <= 8; ++i) run(o, entry::obj_collapsing_ledge);
    ASSERT_EQ(ram8(o + obj_routine), 6u);
    set_ram8(obj0 + obj_status, ram8(obj0 + obj_status) | 1 << player_status_pushing);
    run(o, entry::obj_collapsing_ledge);
    EXPECT_TRUE(bit(obj0 + obj_status, player_status_on_object));
    EXPECT_EQ(ram8(o + collapse_stood), 1u);
    run(o, entry::obj_collapsing_ledge);
    EXPECT_FALSE(bit(obj0 + obj_status, player_status_on_object));
    EXPECT_FALSE(bit(obj0 + obj_status, player_status_pushing));
    EXPECT_EQ(ram8(obj0 + obj_anim_prev), 1u);
    EXPECT_EQ(ram8(o + collapse_stood), 0u);
    EXPECT_EQ(ram8(o + obj_routine), 6u);
    set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) | 0x80);   // drawn last frame
    run(o, entry::obj_collapsing_ledge);
    EXPECT_EQ(ram8(o + obj_id), ledge_id);
    EXPECT_EQ(ram16(o + obj_yvel), obj_gravity);
    set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) & 0x7F);
    run(o, entry::obj_collapsing_ledge);
    EXPECT_EQ(ram8(o + obj_id), 0u);
}

// With three free slots the break makes four fragments: the first pieces in order.
TEST_F(Collapse, FewerSlotsFewerFragments) {
    const u32 o = collapsing(floor_id);
    fill_dynamic_slots({obj_slot, 33, 70, 90});
    run(o, entry::obj_collapsing_floor);
    set_ram8(o + collapse_stood, 1);
    set_ram8(o + collapse_delay, 0);
    run(o, entry::obj_collapsing_floor);
    const auto f = fragments(floor_id);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(ram32(obj_slot_addr(33) + obj_sprite_map), floor_map + 9 + 5);
    EXPECT_EQ(ram32(obj_slot_addr(70) + obj_sprite_map), floor_map + 9 + 10);
    EXPECT_EQ(ram32(obj_slot_addr(90) + obj_sprite_map), floor_map + 9 + 15);
    EXPECT_EQ(queued(4), 2u);   // the object, and slot 33 before it
}

// The floor: the zone's tiles and frames, the delay table by variant bit 0, and with bit 7
// the side the standing player is on.
TEST_F(Collapse, FloorByZoneAndVariant) {
    struct Case {
        u8 zone, variant;
        u16 tile;
        u8 frame, first_delay;
    } cases[] = {
        {0, 0x00, floor_tile_base, 0, 0x10},
        {3, 0x00, floor_tile_base_zone3, 2, 0x10},
        {5, 0x01, floor_tile_base_zone5, 0, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.zone));
        SetUp();
        set_ram8(zone, c.zone);
        const u32 o = collapsing(floor_id, c.variant);
        run(o, entry::obj_collapsing_floor);
        EXPECT_EQ(ram16(o + obj_tile_base), c.tile);
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x44u);
        set_ram8(o + collapse_stood, 1);
        set_ram8(o + collapse_delay, 0);
        run(o, entry::obj_collapsing_floor);
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame + 1);
        EXPECT_EQ(ram8(o + collapse_delay), c.first_delay);
        EXPECT_EQ(fragments(floor_id).size(), 8u);
    }
    for (u16 x : {u16{px - 8}, u16{px + 8}}) {
        SCOPED_TRACE(x);
        SetUp();
        const u32 o = collapsing(floor_id, 0x80);
        run(o, entry::obj_collapsing_floor);
        rider(o, x);
        set_ram8(o + obj_routine, 2);   // standing, seen from routine 2's test
        run(o, entry::obj_collapsing_floor);
        EXPECT_EQ(bit(o + obj_draw_flags, draw_flag_xflip), x < px);
    }
}

}   // namespace
