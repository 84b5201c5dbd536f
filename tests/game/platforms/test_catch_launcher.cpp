// Catch launcher: the init with and without a free slot for the front sprite, the turning
// step and its switch reversal, the catch window (drawn, pushed, facing the player), the
// fire table and which firing direction comes first, and the range test. obj_solid_contact
// is a recorder stand-in that can report a side push.
#include <cstdint>
#include <vector>

#include "game_ram.h"   // scrl
#include "objects/contact.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_jsr_fixture.h"
#include "platforms/catch_launcher.h"
#include "scenery/scenery_switch.h"
#include "stand_in.h"

using namespace objects_jsr_test;

namespace {

using i8 = std::int8_t;

// The first free record after the launcher must be the next slot for the front sprite checks to
// hold, so nothing else may occupy slot 33 in the init test.
constexpr u32 slot = 32;   // the first dynamic slot: the front sprite goes into the next
constexpr u16 lx = 0x1000;
constexpr u16 ly = 0x0300;
constexpr u8 switch_no = 5;

// The low words of D1 to D4 as the launcher's code leaves them when it calls the contact routine.
// The upper halves are dropped, so a check on these fields says nothing about them.
struct SolidCall {
    u16 d1, d2, d3, d4;
};
// One entry per contact call, so an empty list proves that the solid box was skipped in that
// frame. It is a global and outlives a test, which is why SetUp clears it.
std::vector<SolidCall> solid_calls;
bool solid_push = false;   // the stand-in reports a side push
// Replaces the geometry with a switch: the push is reported wherever the player stands, so the
// catch cases can vary the direction and the push independently.
void record_solid(u32) {
    solid_calls.push_back({static_cast<u16>(m68k.d[1]), static_cast<u16>(m68k.d[2]),
                           static_cast<u16>(m68k.d[3]), static_cast<u16>(m68k.d[4])});
    // Bit 5 goes into the status of the object in A0, which is the launcher during this call. The
    // player's own pushing bit is left to each test to set.
    if (solid_push) set_ram8(m68k.a[0] + obj_status, ram8(m68k.a[0] + obj_status) | 0x20);
    kit::rts();
}

// Cup offsets with both signs: direction n puts the player at (2n - 15, 20 - 3n).
i8 cup_dx(u32 n) {
    return static_cast<i8>(2 * static_cast<int>(n) - 15);
}
i8 cup_dy(u32 n) {
    return static_cast<i8>(20 - 3 * static_cast<int>(n));
}

// Builds a launcher, runs it through its dispatcher and inspects the emulated RAM afterwards. The
// looping tests call SetUp again for a fresh machine, and anything they set beforehand, solid_push
// included, has to be set again.
struct CatchLauncher : ObjectsJsrFixture {
    void SetUp() override {
        ObjectsJsrFixture::SetUp();
        solid_calls.clear();
        solid_push = false;
        // The routine byte advances in steps of two: 0 is the init, 2 waits for a catch, 4
        // displays the front sprite and 6 holds the player.
        routine_table(catch_launcher_routines,
                      {entry::obj_catch_launcher_init.addr, entry::obj_catch_launcher_wait.addr,
                       entry::obj_goto_display_or_despawn_0151B4.addr,
                       entry::obj_catch_launcher_hold.addr});
        // Each direction takes two signed bytes, x first, so direction n starts at offset 2n.
        for (u32 n = 0; n < 16; ++n)
            set_rom_bytes(launcher_cup_offsets + 2 * n,
                          {static_cast<u8>(cup_dx(n)), static_cast<u8>(cup_dy(n))});
        // Puts the launcher 160 pixels right of the camera position, within the range test. Moving
        // the launcher without moving the camera would get it deleted instead of displayed.
        set_ram16(scrl, lx - 0xA0);
        make_obj(0, obj_id_player);
    }
    // A record as the layout would place it, still at routine 0, so the first run goes through the
    // init.
    static u32 placed() {
        const u32 o = make_obj(slot, obj_id_catch_launcher);
        set_ram16(o + obj_x, lx);
        set_ram16(o + obj_y, ly);
        set_ram8(o + obj_variant, switch_no);
        return o;
    }
    // A launcher as its init leaves it, waiting at `frame` with no turning step due.
    static u32 waiting(u8 frame, u8 routine = 2) {
        const u32 o = placed();
        set_ram8(o + obj_routine, routine);
        set_ram8(o + obj_map_frame, frame);
        // A run takes this to 4, well short of a step, so the frame given by the caller is still
        // in place when the results are checked.
        set_ram8(o + obj_anim_timer, 5);
        // Bit 7 means drawn in the last frame. The wait routine needs it before it tests the solid
        // box, so the off-screen case writes $04 instead.
        set_ram8(o + obj_draw_flags, 0x84);
        set_ram8(o + obj_draw_level, 4);
        set_ram8(o + launcher_turn_dir, 1);
        set_ram8(o + launcher_switch_index, switch_no);
        return o;
    }
    static void run(u32 o) {
        m68k.a[0] = o;
        call(entry::obj_catch_launcher);
    }
};

TEST_F(CatchLauncher, InitSetsUpTheLauncherAndItsFrontSprite) {
    const u32 o = placed();
    // The launcher ends with $05, its own bit 2 added to this one, while the front sprite has $04
    // and does not inherit the flip.
    set_ram8(o + obj_draw_flags, 0x01);   // the layout's flip bit stays
    run(o);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram32(o + obj_sprite_map), catch_launcher_map);
    EXPECT_EQ(ram16(o + obj_tile_base), catch_launcher_tile_base);
    EXPECT_EQ(ram8(o + obj_draw_flags), 0x05);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x30);
    EXPECT_EQ(ram8(o + obj_draw_level), 4);
    EXPECT_EQ(ram8(o + launcher_turn_dir), 1);
    EXPECT_EQ(ram8(o + launcher_switch_index), switch_no);
    // Routine 2 ran in the same frame: its first turning step, not drawn yet, displayed.
    EXPECT_EQ(ram8(o + obj_map_frame), 1);
    // The timer starts at 0, so the first decrement takes it below zero, which reloads it and
    // turns the launcher by one frame at once.
    EXPECT_EQ(ram8(o + obj_anim_timer), launcher_turn_frames);
    EXPECT_TRUE(solid_calls.empty());
    EXPECT_EQ(queued(4), 1);

    const u32 f = obj_slot_addr(slot + 1);
    EXPECT_EQ(ram8(f + obj_id), obj_id_catch_launcher);
    EXPECT_EQ(ram8(f + obj_routine), 4);
    EXPECT_EQ(ram16(f + obj_x), lx);
    EXPECT_EQ(ram16(f + obj_y), ly);
    EXPECT_EQ(ram8(f + obj_draw_level), 3);
    EXPECT_EQ(ram8(f + obj_map_frame), launcher_front_frame);
    EXPECT_EQ(ram32(f + obj_sprite_map), catch_launcher_map);
    EXPECT_EQ(ram16(f + obj_tile_base), catch_launcher_tile_base);
    EXPECT_EQ(ram8(f + obj_draw_flags), 0x04);
    EXPECT_EQ(ram8(f + obj_draw_width), 0x38);
    EXPECT_EQ(ram8(obj_slot_addr(slot + 2) + obj_id), 0);   // only one

    // The front sprite displays itself (routine 4) and does nothing else.
    run(f);
    // The count is still one in total, which also shows that the init frame created the front
    // sprite without queueing it.
    EXPECT_EQ(queued(3), 1);
    EXPECT_EQ(ram8(f + obj_map_frame), launcher_front_frame);
}

TEST_F(CatchLauncher, FullObjectTableLeavesTheLauncherAlone) {
    // Fills every slot after the launcher's, so the search for a front sprite runs to the end of
    // the table and fails.
    for (u32 s = slot + 1; s < obj_slot_count; ++s) make_obj(s, 0x01);
    // A marker just past the last record: a search that ran one slot too far and wrote there would
    // change it.
    set_ram16(obj_table_end, 0xA5A5);
    const u32 o = placed();
    run(o);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x30);
    EXPECT_EQ(ram8(o + obj_draw_level), 4);
    EXPECT_EQ(ram8(o + launcher_turn_dir), 1);
    EXPECT_EQ(ram8(o + obj_map_frame), 1);
    for (u32 s = slot + 1; s < obj_slot_count; ++s) {
        const u32 r = obj_slot_addr(s);
        // The fillers were made with routine and sprite map at zero, so a non-zero value here
        // would mean that one of them was overwritten as the front sprite.
        ASSERT_EQ(ram8(r + obj_routine), 0) << s;
        ASSERT_EQ(ram32(r + obj_sprite_map), 0u) << s;
    }
    EXPECT_EQ(ram16(obj_table_end), 0xA5A5);
}

// The switch is handled before the timer, so a reversal already counts for a step in the same
// call: from frame 3 with direction 1 and timer 0, the result is frame 2. A step happens when the
// decrement goes below zero, which makes one every 8 calls, and the frame wraps within 0 to 15.
TEST_F(CatchLauncher, TurningStepAndSwitchReversal) {
    struct Case {
        const char* name;
        // The first five values are written before the call. Any non-zero switch byte counts as
        // set, which is why the cases use bits 0, 6 and 7.
        u8 sw, seen, dir, timer, frame;
        u8 seen_after, dir_after, timer_after, frame_after;
    } cases[] = {
        {"switch off clears seen", 0x00, 1, 0x01, 3, 6, 0, 0x01, 2, 6},
        {"switch set: reversed", 0x01, 0, 0x01, 3, 6, 1, 0xFF, 2, 6},
        {"switch set, seen: no change", 0x80, 1, 0xFF, 3, 6, 1, 0xFF, 2, 6},
        {"reversed back", 0x40, 0, 0xFF, 3, 6, 1, 0x01, 2, 6},
        {"step forward", 0x00, 0, 0x01, 0, 6, 0, 0x01, 7, 7},
        {"step wraps to 0", 0x00, 0, 0x01, 0, 15, 0, 0x01, 7, 0},
        {"step back wraps to 15", 0x00, 0, 0xFF, 0, 0, 0, 0xFF, 7, 15},
        {"reversal then step back", 0x01, 0, 0x01, 0, 3, 1, 0xFF, 7, 2},
        {"timer 1 -> 0: no step", 0x00, 0, 0x01, 1, 6, 0, 0x01, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = waiting(c.frame);
        // The machine is not rebuilt between these cases, so each one writes every input the
        // turning step reads.
        set_ram8(switch_flags + switch_no, c.sw);
        set_ram8(o + launcher_switch_seen, c.seen);
        set_ram8(o + launcher_turn_dir, c.dir);
        set_ram8(o + obj_anim_timer, c.timer);
        m68k.a[0] = o;
        // Called directly rather than through the dispatcher, so neither a catch nor the display
        // can affect the fields being compared.
        call(entry::obj_catch_launcher_turn);
        EXPECT_EQ(ram8(o + launcher_switch_seen), c.seen_after);
        EXPECT_EQ(ram8(o + launcher_turn_dir), c.dir_after);
        EXPECT_EQ(ram8(o + obj_anim_timer), c.timer_after);
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame_after);
    }
}

// A flag that stays set reverses once; it must drop to zero and rise again for the next.
TEST_F(CatchLauncher, HeldSwitchReversesOnce) {
    const u32 o = waiting(0);
    // The rise at index 0 turns 1 into $FF. The zeros at 3 and 4 leave the direction alone but
    // rearm the launcher, so the rise at index 5 turns it back to 1.
    const u8 flags[] = {1, 1, 1, 0, 0, 2, 2};
    const u8 dirs[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x01};
    for (u32 i = 0; i < sizeof flags; ++i) {
        set_ram8(switch_flags + switch_no, flags[i]);
        // Refilled on each pass so that no turning step falls due during the seven calls.
        set_ram8(o + obj_anim_timer, 5);
        m68k.a[0] = o;
        call(entry::obj_catch_launcher_turn);
        EXPECT_EQ(ram8(o + launcher_turn_dir), dirs[i]) << "frame " << i;
    }
    EXPECT_EQ(ram8(switch_flags + switch_no), 2);   // the launcher only reads it
}

// Frame 14 catches a player on the left, frame 7 one on the right or exactly level. The two frames
// are crossed with both sides, then the push and the drawn bit are each removed from a case that
// otherwise catches.
TEST_F(CatchLauncher, CatchNeedsDrawnPushAndTheFacingDirection) {
    struct Case {
        const char* name;
        std::int16_t dx;   // player x - launcher x
        u8 frame;
        bool drawn, push;
        bool caught;
    } cases[] = {
        {"from the left at 14", -0x40, 14, true, true, true},
        {"from the right at 7", 0x40, 7, true, true, true},
        {"level with it counts as right", 0, 7, true, true, true},
        {"level with it at 14", 0, 14, true, true, false},
        {"from the left at 7", -0x40, 7, true, true, false},
        {"from the right at 14", 0x40, 14, true, true, false},
        {"facing, but not pushed", -0x40, 14, true, false, false},
        {"off screen: no box, no catch", -0x40, 14, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Has to come after SetUp, which resets it to false.
        solid_push = c.push;
        const u32 o = waiting(c.frame);
        if (!c.drawn) set_ram8(o + obj_draw_flags, 0x04);
        const u16 px = static_cast<u16>(lx + c.dx);
        const u16 py = ly + 0x10;
        set_ram16(obj0 + obj_x, px);
        // A recognisable fraction below the whole-pixel word: the catch must rewrite the pixel
        // position without clearing it.
        set_ram16(obj0 + obj_x + 2, 0x1234);
        set_ram16(obj0 + obj_y, py);
        set_ram16(obj0 + obj_xvel, 0x0300);
        set_ram16(obj0 + obj_yvel, 0x0100);
        set_ram16(obj0 + obj_inertia, 0x0300);
        set_ram8(obj0 + obj_status, 0x20);   // pushing, on the ground
        run(o);

        if (c.drawn) {
            ASSERT_EQ(solid_calls.size(), 1u);
            EXPECT_EQ(solid_calls[0].d1, 0x30);
            EXPECT_EQ(solid_calls[0].d2, 0x30);
            EXPECT_EQ(solid_calls[0].d3, 0x31);
            EXPECT_EQ(solid_calls[0].d4, lx);
        } else {
            EXPECT_TRUE(solid_calls.empty());
        }
        EXPECT_EQ(queued(4), 1);   // every frame ends in the range test
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame);
        // A missed catch must leave the player entirely alone: controls free, position, ground
        // speed and pushing bit as they were.
        if (!c.caught) {
            EXPECT_EQ(ram8(o + obj_routine), 2);
            EXPECT_EQ(ram8(player_ctrl_lock), 0);
            EXPECT_EQ(ram16(obj0 + obj_x), px);
            EXPECT_EQ(ram16(obj0 + obj_inertia), 0x0300);
            EXPECT_EQ(ram8(obj0 + obj_status), 0x20);
            continue;
        }
        EXPECT_EQ(ram8(o + obj_routine), 6);
        EXPECT_EQ(ram8(o + launcher_catch_frame), c.frame);
        EXPECT_EQ(ram8(player_ctrl_lock), 1);
        EXPECT_EQ(ram8(obj0 + obj_anim_id), player_anim_rolled);
        // The ground speed is set although both velocity words are zero, so he is held still while
        // already rolled.
        EXPECT_EQ(ram16(obj0 + obj_inertia), 0x0800);
        EXPECT_EQ(ram16(obj0 + obj_xvel), 0);
        EXPECT_EQ(ram16(obj0 + obj_yvel), 0);
        EXPECT_EQ(ram8(o + obj_status) & 0x20, 0);
        EXPECT_EQ(ram8(obj0 + obj_status), 0x02);   // in the air, no longer pushing
        // Halfway between where he was and the cup; his x fraction stays.
        EXPECT_EQ(ram16(obj0 + obj_x), static_cast<u16>((px + lx + cup_dx(c.frame)) >> 1));
        // For the catch at 14, x is ($FC0 + $1000 + 13) >> 1 = $FE6 and y is ($310 + $300 - 22) >>
        // 1 = $2FD.
        EXPECT_EQ(ram16(obj0 + obj_y), static_cast<u16>((py + ly + cup_dy(c.frame)) >> 1));
        EXPECT_EQ(ram16(obj0 + obj_x + 2), 0x1234);
    }
}

// The halving is an arithmetic shift of the word sum: a sum past $7FFF comes out negative.
TEST_F(CatchLauncher, HalfwayPointShiftsTheWordSumArithmetically) {
    solid_push = true;
    const u32 o = waiting(7);
    set_ram16(o + obj_x, 0x4000);
    // The camera follows the launcher to its new x, since the range test would otherwise delete
    // it.
    set_ram16(scrl, 0x4000 - 0xA0);
    set_ram16(obj0 + obj_x, 0x4010);
    set_ram16(obj0 + obj_y, ly);
    run(o);
    // Without a catch the player would not be moved at all, and the position checks below would
    // fail for a misleading reason.
    ASSERT_EQ(ram8(o + obj_routine), 6);
    const u16 sum = static_cast<u16>(0x4010 + 0x4000 + cup_dx(7));
    EXPECT_EQ(ram16(obj0 + obj_x), static_cast<u16>(static_cast<std::int16_t>(sum) >> 1));
    // The sum is $800F, negative as a signed word, and halves to $C007; a logical shift would give
    // $4007. The literal keeps the check independent of the expression above.
    EXPECT_EQ(ram16(obj0 + obj_x), 0xC007);
}

// The firing test reads the frame before the turning step, and the player is placed at the cup
// after it. In the last case frame 4 sets the speeds (0, $800), the step then moves to frame 5,
// and he leaves from that cup's offset (-5, 5).
TEST_F(CatchLauncher, HoldFiresAtFourOrSevenUnlessCaughtThere) {
    struct Case {
        const char* name;
        u8 caught_at, frame, timer;
        bool fired;
        u16 xvel, yvel;
        u8 frame_after;
    } cases[] = {
        {"caught at 7, fired at 4", 7, 4, 5, true, 0x000, 0x800, 4},
        {"caught at 14, fired at 7", 14, 7, 5, true, 0x800, 0x800, 7},
        {"caught at 14, fired at 4", 14, 4, 5, true, 0x000, 0x800, 4},
        {"caught at 7, still at 7", 7, 7, 5, false, 0x123, 0x456, 7},
        {"no firing direction", 7, 5, 5, false, 0x123, 0x456, 5},
        {"fired, then a step: thrown from the next cup", 7, 4, 0, true, 0x000, 0x800, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = waiting(c.frame, 6);
        set_ram8(o + launcher_catch_frame, c.caught_at);
        set_ram8(o + obj_anim_timer, c.timer);
        set_ram8(player_ctrl_lock, 1);
        // Arbitrary speeds that must survive a frame without firing, which shows that holding
        // moves the player by position alone.
        set_ram16(obj0 + obj_xvel, 0x123);
        set_ram16(obj0 + obj_yvel, 0x456);
        set_ram16(obj0 + obj_x + 2, 0x8000);
        run(o);
        // Firing returns the launcher to the wait routine in the same frame, ready for another
        // catch.
        EXPECT_EQ(ram8(o + obj_routine), c.fired ? 2 : 6);
        EXPECT_EQ(ram8(player_ctrl_lock), c.fired ? 0 : 1);
        EXPECT_EQ(ram16(obj0 + obj_xvel), c.xvel);
        EXPECT_EQ(ram16(obj0 + obj_yvel), c.yvel);
        EXPECT_EQ(ram8(o + obj_map_frame), c.frame_after);
        EXPECT_EQ(ram16(obj0 + obj_x), static_cast<u16>(lx + cup_dx(c.frame_after)));
        EXPECT_EQ(ram16(obj0 + obj_y), static_cast<u16>(ly + cup_dy(c.frame_after)));
        EXPECT_EQ(ram16(obj0 + obj_x + 2), 0x8000);
        EXPECT_TRUE(solid_calls.empty());   // no solid box while holding
        EXPECT_EQ(queued(4), 1);
    }
}

// Frame by frame from the catch: which firing direction comes first, after how many steps.
TEST_F(CatchLauncher, FiringDirectionReachedFirst) {
    struct Case {
        u8 caught_at, dir;
        u8 fired_at;
        u32 steps;
    } cases[] = {
        {7, 0x01, 4, 13},
        {7, 0xFF, 4, 3},
        {14, 0x01, 4, 6},
        {14, 0xFF, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "caught at " << +c.caught_at << ", dir " << +c.dir);
        SetUp();
        const u32 o = waiting(c.caught_at, 6);
        set_ram8(o + launcher_catch_frame, c.caught_at);
        set_ram8(o + launcher_turn_dir, c.dir);
        // A full timer, so the first step comes on the eighth run, as after any other step.
        set_ram8(o + obj_anim_timer, launcher_turn_frames);
        set_ram8(player_ctrl_lock, 1);
        u32 steps = 0;
        u8 frame = c.caught_at;
        u8 fired_at = 0xFF;
        // The longest case needs 13 steps of 8 runs and one more run to fire, 105 in all; the
        // limit ends the loop if the launcher does not fire.
        for (u32 f = 0; f < 400 && ram8(o + obj_routine) == 6; ++f) {
            // Each run queues the launcher once more at level 4, and no frame loop empties the
            // queue here, so its first word is reset by hand.
            set_ram16(display_queue + 4 * display_queue_level_size, 0);
            // Taken before the run because firing is decided on this frame, while the same run may
            // still turn the launcher.
            const u8 before = ram8(o + obj_map_frame);
            run(o);
            if (ram8(o + obj_routine) != 6) fired_at = before;
            if (ram8(o + obj_map_frame) != frame) {
                frame = ram8(o + obj_map_frame);
                // A turn in the firing run itself would not count, as the routine has already
                // changed by then.
                if (ram8(o + obj_routine) == 6) ++steps;
            }
        }
        EXPECT_EQ(fired_at, c.fired_at);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(ram16(obj0 + obj_xvel), c.fired_at == 7 ? 0x800 : 0);
        EXPECT_EQ(ram16(obj0 + obj_yvel), 0x800);
        EXPECT_EQ(ram8(player_ctrl_lock), 0);
    }
}

TEST_F(CatchLauncher, OutOfRangeDeletesAndFreesTheRespawnEntry) {
    constexpr u8 rslot = 9;
    // Both the waiting and the holding launcher must pass through the range test. Frame 3 is
    // neither a catching nor a firing direction, so nothing else happens in the run.
    for (u8 routine : {2, 6}) {
        SCOPED_TRACE(+routine);
        SetUp();
        const u32 o = waiting(3, routine);
        set_ram8(o + obj_respawn_slot, rslot);
        // Bit 0 is set as well, to show that deletion clears bit 7 and keeps the rest of the
        // entry: $81 becomes $01.
        set_ram8(respawn_bytes + rslot, 0x81);
        set_ram16(scrl, lx + 0x400);
        run(o);
        EXPECT_EQ(ram8(o + obj_id), 0);
        EXPECT_EQ(ram8(respawn_bytes + rslot), 0x01);
        // The deleted record must not be queued for display after its fields have been cleared.
        EXPECT_EQ(queued(4), 0);
    }
}

}   // namespace

// Sends the launcher's calls to obj_solid_contact to the recorder, so solid_push alone decides
// whether the wait routine sees a side push.
GAME_STAND_IN(obj_solid_contact, record_solid)
