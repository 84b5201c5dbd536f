// Path platform B: the start-up of one platform (list, start point, reverse start,
// animation by start offset), the walk with its wraps at both ends, solidity by frame, the
// group layout (flag already set, short of free slots, group numbers past the flag bytes)
// and the range test on the list's reference x with the act-2 column.
#include <vector>

#include "game_ram.h"   // scrl, act
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "path_b_transport_fixture.h"
#include "platforms/path_platform.h"
#include "platforms/toggle_platform.h"
#include "screens/palettes.h"
#include "stand_in.h"

using namespace path_b_transport_test;

namespace path_b_transport_test {

// Keeps the low words of d1 to d4 and the object's x as they are at the call, so a test can
// compare the x passed in d4 with the x after the move. It then returns to the translated caller,
// which runs on as usual.
void solid_stub(u32) {
    solid_calls.push_back({static_cast<u16>(m68k.d[1]), static_cast<u16>(m68k.d[2]),
                           static_cast<u16>(m68k.d[3]), static_cast<u16>(m68k.d[4]),
                           ram16(m68k.a[0] + obj_x)});
    kit::rts();
}
// Writes anim_frame into the object's map frame, so a test chooses which frame the ride sees after
// animating. The table address is taken from a1.
void animate_stub(u32) {
    ++animate_calls;
    animate_table = m68k.a[1];
    set_ram8(m68k.a[0] + obj_map_frame, anim_frame);
    kit::rts();
}

}   // namespace path_b_transport_test

GAME_STAND_IN(obj_animate, animate_stub)
GAME_STAND_IN(obj_solid_contact, solid_stub)

namespace {

constexpr u32 slot = 40;
// The table's first word holds the distance from the table to this list, here $20; SetUp writes
// it.
constexpr u32 list0 = path_b_list_table + 0x20;   // variants $0x
// Differs from each point's x and from the default start x $0F00, so a path_range_x filled from
// the wrong source would show.
constexpr u16 ref_x = 0x1008;
// With py, the corners of a $10-pixel square: right, down, left, then up again on the wrap. Point
// i lies at byte offset 4 * i, so each leg changes one axis only.
constexpr u16 px[4] = {0x1000, 0x1010, 0x1010, 0x1000};
constexpr u16 py[4] = {0x0300, 0x0300, 0x0310, 0x0310};
constexpr u32 member_list = objlayout_table + 0x200;

// Lays out one four-point list and a camera position that keeps ref_x in range. The static helpers
// then place a platform before its start-up, or already walking, always in slot 40.
struct PathPlatformB : PathBTransportFixture {
    void SetUp() override {
        PathBTransportFixture::SetUp();
        // Routine numbers are byte offsets into this table of words: 0 is the start-up and 2 the
        // ride.
        routine_table(path_b_routines,
                      {entry::obj_path_platform_b_init.addr, entry::obj_path_platform_b_ride.addr});
        set_rom16(path_b_list_table, list0 - path_b_list_table);
        // The size is in bytes: four points of 4 bytes make $10. The wraps at both ends are worked
        // out from it.
        set_rom16(list0, 0x0010);
        set_rom16(list0 + 2, ref_x);
        for (u32 i = 0; i < 4; ++i) {
            set_rom16(list0 + 4 + 4 * i, px[i]);
            set_rom16(list0 + 6 + 4 * i, py[i]);
        }
        set_ram16(scrl, 0x1000);
    }
    // Unlike frame, which is handed the object, a direct call needs a0 loaded by the test; this
    // helper does not do it.
    static u32 platform(u8 variant, u16 x = 0x0F00, u16 y = 0x0200) {
        const u32 o = make_obj(slot, obj_id_path_platform_b);
        set_ram16(o + obj_x, x);
        set_ram16(o + obj_y, y);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    // A platform already walking list 0 toward the point at `offset`.
    static u32 walking(u8 offset, u8 step, u16 x, u16 y) {
        // The offset must be a multiple of 4 below $10, since it also indexes px and py. No speed
        // is set here, so a test that starts off the target sets its own.
        const u32 o = platform(0, x, y);
        // Routine 2 skips the start-up, so the fields it would fill in are written by hand below.
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_draw_level, 4);
        set_ram16(o + path_range_x, ref_x);
        set_ram8(o + path_point_offset, offset);
        set_ram8(o + path_list_size, 0x10);
        set_ram8(o + path_step, step);
        set_ram32(o + path_points, list0 + 4);
        set_ram16(o + path_target_x, px[offset / 4]);
        set_ram16(o + path_target_y, py[offset / 4]);
        return o;
    }
    // Member list of group 2: count word, then x, y, variant per member.
    static void members(u16 count) {
        set_rom16(objlayout_table + path_b_member_lists + 2 * 2, member_list - objlayout_table);
        // The count word is the number of members less one: members(3) writes four records, hence
        // the loop up to and including count.
        set_rom16(member_list, count);
        for (u32 m = 0; m <= count; ++m) {
            set_rom16(member_list + 2 + 6 * m, 0x1100 + 0x20 * m);
            set_rom16(member_list + 4 + 6 * m, 0x0400 + m);
            set_rom16(member_list + 6 + 6 * m, 0xAB00 + m);   // high byte not used
        }
    }
};

// The variant's low digit times 4 gives the start offset. Offset 0 sets animation 1, offset 8 sets
// animation 0 and offset 4 leaves it alone; the 5 written before is neither, so an untouched value
// shows.
TEST_F(PathPlatformB, StartUpTakesListStartPointAndAnimationThenRides) {
    struct Case {
        u8 variant;
        u8 offset;
        u8 anim_before, anim_after;
    };
    for (const Case c : {Case{0x00, 0, 5, 1}, Case{0x01, 4, 5, 5}, Case{0x02, 8, 5, 0}}) {
        SCOPED_TRACE(c.variant);
        // The fixture is not set up again between cases, so the count must restart for each to
        // expect exactly one call.
        animate_calls = 0;
        const u32 o = platform(c.variant);
        set_ram8(o + obj_anim_id, c.anim_before);
        frame(o, entry::obj_path_platform_b);
        EXPECT_EQ(ram8(o + obj_routine), 2);
        EXPECT_EQ(ram32(o + obj_sprite_map), tgp_map_synced);
        EXPECT_EQ(ram16(o + obj_tile_base), path_b_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x10);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4);
        EXPECT_EQ(ram8(o + obj_draw_level), 4);
        EXPECT_EQ(ram16(o + path_range_x), ref_x);
        EXPECT_EQ(ram8(o + path_list_size), 0x10);
        EXPECT_EQ(ram8(o + path_point_offset), c.offset);
        EXPECT_EQ(ram8(o + path_step), 4);
        EXPECT_EQ(ram8(o + path_reversed), 0);
        EXPECT_EQ(ram32(o + path_points), list0 + 4);
        EXPECT_EQ(ram16(o + path_target_x), px[c.offset / 4]);
        EXPECT_EQ(ram16(o + path_target_y), py[c.offset / 4]);
        EXPECT_EQ(ram8(o + obj_anim_id), c.anim_after);
        // The ride ran in the same frame: animation, one pixel toward the target, solid.
        EXPECT_EQ(animate_calls, 1u);
        EXPECT_EQ(animate_table, path_b_anims);
        // From $0F00, $0200 the x distances to these three points are $100, $110 and $110, the y
        // distances $100, $100 and $110. x is never the shorter axis, so it moves a full pixel.
        EXPECT_EQ(ram16(o + obj_x), 0x0F00 + 1);
        EXPECT_EQ(queued(4), 1);
        queued_reset();
    }
}

TEST_F(PathPlatformB, StartUpInReverseHeadsForThePointBefore) {
    // With the group already reversed, start offset 0 steps back by 4, goes below zero and wraps
    // to $10 - 4 = 12.
    set_ram8(path_group_active, 1);
    const u32 o = platform(0x00);
    frame(o, entry::obj_path_platform_b);
    EXPECT_EQ(ram8(o + path_reversed), 1);
    // $FC is -4 as a signed byte: one point backward.
    EXPECT_EQ(ram8(o + path_step), 0xFC);
    EXPECT_EQ(ram8(o + path_point_offset), 12);   // the last point
    EXPECT_EQ(ram16(o + path_target_x), px[3]);
    EXPECT_EQ(ram16(o + path_target_y), py[3]);
    EXPECT_EQ(ram8(o + obj_anim_id), 0);   // offset 12: left as it was
}

// Each case starts exactly on its target, so the move picks the next point, aims at it and moves
// in the same call. Going forward, 12 + 4 reaches the size $10 and becomes 0; going backward, 0 -
// 4 is negative and becomes 12. The animation follows the new offset, not the old one.
TEST_F(PathPlatformB, ArrivalTakesTheNextPointWithBothWraps) {
    struct Case {
        u8 offset, step;
        u8 next;
        u8 anim;    // anim_id after (5 before)
        u16 x, y;   // one pixel toward the new point
    };
    for (const Case c : {Case{0, 4, 4, 5, 0x1001, 0x0300}, Case{4, 4, 8, 0, 0x1010, 0x0301},
                         Case{12, 4, 0, 1, 0x1000, 0x030F}, Case{0, 0xFC, 12, 5, 0x1000, 0x0301},
                         Case{8, 0xFC, 4, 5, 0x1010, 0x030F}}) {
        SCOPED_TRACE(static_cast<int>(c.offset) * 256 + c.step);
        const u32 o = walking(c.offset, c.step, px[c.offset / 4], py[c.offset / 4]);
        set_ram8(o + obj_anim_id, 5);
        m68k.a[0] = o;
        // Calls the move alone, so neither animation nor the range test can affect the result.
        call(entry::obj_path_platform_b_move);
        EXPECT_EQ(ram8(o + path_point_offset), c.next);
        EXPECT_EQ(ram16(o + path_target_x), px[c.next / 4]);
        EXPECT_EQ(ram16(o + path_target_y), py[c.next / 4]);
        EXPECT_EQ(ram8(o + obj_anim_id), c.anim);
        EXPECT_EQ(ram16(o + obj_x), c.x);
        EXPECT_EQ(ram16(o + obj_y), c.y);
    }
}

TEST_F(PathPlatformB, ListOfEightyBytesOrMoreWrapsForwardToItsLastPoint) {
    const u32 o = walking(0, 4, px[0], py[0]);
    // Size and offset are changed after walking() because an offset of $7C would index far past px
    // and py. The step gives $7C + 4 = $80, which as a negative byte takes the backward wrap: $80
    // - 4 = $7C.
    set_ram8(o + path_list_size, 0x80);
    set_ram8(o + path_point_offset, 0x7C);
    // The target is set to the platform's own position so that it counts as arrived. The new
    // target is read beyond the four points laid out, so only the offset is checked.
    set_ram16(o + path_target_x, px[0]);
    set_ram16(o + path_target_y, py[0]);
    m68k.a[0] = o;
    call(entry::obj_path_platform_b_move);
    EXPECT_EQ(ram8(o + path_point_offset), 0x7C);   // $80 is a negative byte: the last point
}

TEST_F(PathPlatformB, OffTheTargetOnlyMoves) {
    // y already matches point 1 and x is 8 pixels short: one axis off is enough to keep the
    // current target.
    const u32 o = walking(4, 4, 0x1008, 0x0300);
    set_ram16(o + obj_xvel, 0x100);
    m68k.a[0] = o;
    call(entry::obj_path_platform_b_move);
    EXPECT_EQ(ram8(o + path_point_offset), 4);
    EXPECT_EQ(ram16(o + obj_x), 0x1009);
}

TEST_F(PathPlatformB, SolidOnlyInFrameZero) {
    // Frame 0: moved, then solid with the x from before the move.
    u32 o = walking(4, 4, 0x1008, 0x0300);
    set_ram16(o + obj_xvel, 0x100);
    // The animation runs before the frame is tested, so this value, not the object's earlier
    // frame, decides whether the platform is solid.
    anim_frame = 0;
    frame(o, entry::obj_path_platform_b);
    // Stops the test here if there was no call, since the lines below read the first entry.
    ASSERT_EQ(solid_calls.size(), 1u);
    EXPECT_EQ(solid_calls[0].d1, path_b_half_width);
    EXPECT_EQ(solid_calls[0].d2, path_b_half_height);
    EXPECT_EQ(solid_calls[0].d3, path_b_top);
    EXPECT_EQ(solid_calls[0].d4, 0x1008);
    EXPECT_EQ(solid_calls[0].x, 0x1009);

    // Another frame: a standing player drops through, the platform still moves.
    solid_calls.clear();
    o = walking(4, 4, 0x1008, 0x0300);
    set_ram16(o + obj_xvel, 0x100);
    // Bit 3 is the standing bit in both status bytes. Dropping the player clears it on both sides,
    // while bit 1 of his $0A stays, leaving $02.
    set_ram8(o + obj_status, 0x08);
    set_ram8(o + obj_routine2, 1);
    set_ram8(obj0 + obj_status, 0x0A);
    anim_frame = 1;
    frame(o, entry::obj_path_platform_b);
    EXPECT_TRUE(solid_calls.empty());
    EXPECT_EQ(ram8(o + obj_status), 0);
    EXPECT_EQ(ram8(o + obj_routine2), 0);
    EXPECT_EQ(ram8(obj0 + obj_status), 0x02);
    EXPECT_EQ(ram16(o + obj_x), 0x1009);
}

TEST_F(PathPlatformB, LeaderWhoseGroupIsOutDeletesItself) {
    members(2);
    // Bit 7 of variant $82 marks a group leader and the rest is group 2, whose flag is the byte at
    // path_group_spawned + 2.
    set_ram8(path_group_spawned + 2, 1);
    const u32 o = platform(0x82);
    frame(o, entry::obj_path_platform_b);
    EXPECT_EQ(ram8(o + obj_id), 0);
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s) EXPECT_TRUE(is_free(s)) << s;
    EXPECT_EQ(queued(4), 0);
}

// Of the four members the leader turns into the first, and the other three take the lowest free
// dynamic slots in list order.
TEST_F(PathPlatformB, LeaderLaysOutItsGroupAndBecomesTheFirstMember) {
    members(3);
    const u32 o = platform(0x82);
    set_ram8(o + obj_routine, 0);
    frame(o, entry::obj_path_platform_b);
    EXPECT_EQ(ram8(path_group_spawned + 2), 1);
    EXPECT_EQ(ram8(o + obj_id), obj_id_path_platform_b);
    EXPECT_EQ(ram16(o + obj_x), 0x1100);
    EXPECT_EQ(ram16(o + obj_y), 0x0400);
    EXPECT_EQ(ram8(o + obj_variant), 0x00);
    EXPECT_EQ(ram8(o + obj_routine), 0);   // starts up as the member next frame
    // The leader's variant is overwritten by the member's, so the group number survives only here.
    // The range test needs it to free the group's flag; the other members hold 0.
    EXPECT_EQ(ram8(o + path_group_id), 0x82);
    for (u32 m = 1; m <= 3; ++m) {
        const u32 a = obj_slot_addr(obj_fixed_slot_count + m - 1);
        EXPECT_EQ(ram8(a + obj_id), obj_id_path_platform_b) << m;
        EXPECT_EQ(ram16(a + obj_x), 0x1100 + 0x20 * m);
        EXPECT_EQ(ram16(a + obj_y), 0x0400 + m);
        EXPECT_EQ(ram8(a + obj_variant), m);
        EXPECT_EQ(ram8(a + path_group_id), 0);
    }
    EXPECT_TRUE(is_free(obj_fixed_slot_count + 3));
    EXPECT_EQ(queued(4), 0);   // neither range-tested nor drawn in this frame
}

TEST_F(PathPlatformB, GroupShortOfFreeSlotsLeavesTheRestOut) {
    members(3);
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s) make_obj(s, 0x11);
    const u32 free_slot = 90;
    set_ram8(obj_slot_addr(free_slot) + obj_id, 0);
    // The leader occupies slot 40, which leaves slot 90 as the only free one for the three members
    // still to be made.
    const u32 o = platform(0x82);
    frame(o, entry::obj_path_platform_b);
    EXPECT_EQ(ram8(o + obj_id), obj_id_path_platform_b);
    const u32 a = obj_slot_addr(free_slot);
    EXPECT_EQ(ram8(a + obj_id), obj_id_path_platform_b);
    EXPECT_EQ(ram16(a + obj_x), 0x1120);   // member 2; members 3 and 4 are not made
    EXPECT_EQ(ram8(a + obj_variant), 1);
}

TEST_F(PathPlatformB, GroupNumbersPastTheFlagBytesSetBitsOfTheNextVariables) {
    // Kept as the game does it: group 7's flag is bit 0 of player_ctrl_lock.
    set_rom16(objlayout_table + path_b_member_lists + 2 * 7, member_list - objlayout_table);
    // A count of 0 means one member: the leader takes its place and no slot is searched for,
    // leaving the flag as the point of the test.
    set_rom16(member_list, 0);
    const u32 o = platform(0x87);
    frame(o, entry::obj_path_platform_b);
    EXPECT_EQ(ram8(player_ctrl_lock), 1);
    EXPECT_EQ(ram8(o + obj_id), obj_id_path_platform_b);
}

// The reference x is compared by columns of $80. $1200 is $280 past $0F80 and stays, $1280 is $300
// past and goes; act 2 also keeps column $0F00, but not $0E80.
TEST_F(PathPlatformB, RangeTestOnTheReferenceXWithTheActTwoColumn) {
    struct Case {
        u8 act;
        u16 range_x;
        bool kept;
    };
    // scrl $1000: the range starts at column $0F80.
    for (const Case c : {Case{0, 0x0F80, true}, Case{0, 0x1200, true}, Case{0, 0x1280, false},
                         Case{0, 0x0F00, false}, Case{2, 0x0F00, true}, Case{2, 0x0E80, false}}) {
        SCOPED_TRACE(static_cast<int>(c.act) * 0x10000 + c.range_x);
        set_ram8(act, c.act);
        // Set again for each case, because a deleted leader clears it.
        set_ram8(path_group_spawned + 3, 1);
        set_ram8(respawn_bytes + 5, 0x80);
        // The platform's own x is in range in each case, so only path_range_x can cause a
        // deletion.
        const u32 o = walking(4, 4, 0x1008, 0x0300);
        set_ram16(o + path_range_x, c.range_x);
        set_ram8(o + path_group_id, 0x83);
        set_ram8(o + obj_respawn_slot, 5);
        anim_frame = 1;
        frame(o, entry::obj_path_platform_b);
        EXPECT_EQ(ram8(o + obj_id) != 0, c.kept);
        EXPECT_EQ(queued(4), c.kept ? 1 : 0);
        // Clearing the flag on deletion lets the group be laid out again later; while the leader
        // is kept, the flag must stay set.
        EXPECT_EQ(ram8(path_group_spawned + 3), c.kept ? 1 : 0);
        EXPECT_EQ(ram8(respawn_bytes + 5), 0x80);   // left for the layout as it was
        queued_reset();
    }
}

}   // namespace
