// Transport: the point list by variant, the catch window's edges, the control lock and the
// ring gate, the catch itself, the 64-frame lift, the legs' speeds and frame counts, the
// release at the last point and the range test that steering skips.
#include "game_ram.h"   // scrl, rings
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "path_b_transport_fixture.h"
#include "player/player_move.h"

using namespace path_b_transport_test;

namespace {

// These tests place a transport and a player as records in emulated RAM, with a small routine
// table and two point lists written to ROM, then run the object and read the records back. Some
// tests run whole frames, so control passes from init through wait and lift to steer by way of
// obj_routine. Others enter one routine directly, and must first set the registers and state that
// the earlier steps would have left. The player record, the control lock and the scroll position
// are shared by all steps, so a catch in one loop pass affects the next unless it is reset.
constexpr u32 slot = 44;
constexpr u16 tx = 0x1000;
constexpr u16 ty = 0x0300;
// The lists start at +$20, clear of the offset words: the word for list 7 ends at +$0F. List 0
// takes ten bytes, so it also ends before list 7 at +$40.
constexpr u32 list0 = transport_point_lists + 0x20;
constexpr u32 list7 = transport_point_lists + 0x40;

struct Transport : PathBTransportFixture {
    void SetUp() override {
        PathBTransportFixture::SetUp();
        // The order fixes the obj_routine values, which step by 2: 0 init, 2 wait, 4 lift, 6
        // steer.
        routine_table(transport_routines,
                      {entry::obj_transport_init.addr, entry::obj_transport_wait.addr,
                       entry::obj_transport_lift.addr, entry::obj_transport_steer.addr});
        // Entries are offsets from the table's own start. Only 0 and 7 are filled in, so a test
        // that runs init needs a variant whose low nibble is one of these.
        set_rom16(transport_point_lists, list0 - transport_point_lists);
        set_rom16(transport_point_lists + 7 * 2, list7 - transport_point_lists);
        // List 0: 40 px right and 10 up, then the same point again.
        set_rom_words(list0, {0x0008, 0x1028, 0x02F6, 0x1028, 0x02F6});
        // List 7: one point; the header's start offset is not used for the first target.
        set_rom_words(list7, {0x0404, 0x0F00, 0x0280});
        // Puts the transport 160 px right of the scroll position, where the range test keeps it.
        set_ram16(scrl, tx - 0xA0);
    }
    static u32 transport(u8 variant, u8 status = 0) {
        const u32 o = make_obj(slot, 0x72);
        set_ram16(o + obj_x, tx);
        set_ram16(o + obj_y, ty);
        set_ram8(o + obj_variant, variant);
        set_ram8(o + obj_status, status);
        return o;
    }
    static void player_at(int dx, int dy) {
        set_ram16(obj0 + obj_x, static_cast<u16>(tx + dx));
        set_ram16(obj0 + obj_y, static_cast<u16>(ty + dy));
    }
    static bool caught(u32 o) { return ram8(o + obj_routine) == 4; }
};

TEST_F(Transport, InitTakesTheListOfTheLowNibbleAndItsFirstPoint) {
    // Well outside the catch window, because the wait routine already runs in the init frame and
    // would otherwise move obj_routine on to 4.
    player_at(0x100, 0);
    const u32 o = transport(0x17);
    frame(o, entry::obj_transport);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram8(o + transport_point_offset), 4);
    // A point is two words, so size 4 means one point; list 0 with its two points has 8.
    EXPECT_EQ(ram8(o + transport_list_size), 4);
    EXPECT_EQ(ram32(o + transport_points), list7 + 2);
    EXPECT_EQ(ram16(o + transport_target_x), 0x0F00);
    EXPECT_EQ(ram16(o + transport_target_y), 0x0280);
    EXPECT_EQ(queued(4), 0);   // never drawn
}

TEST_F(Transport, CatchWindowEdges) {
    struct Case {
        int dx, dy;
        u8 status;
        bool caught;
    };
    // Unflipped, dx may be 0 to 15; with status bit 0 set the window is mirrored to -15 to 0. dy
    // may be -32 to 31 either way.
    for (const Case c : {Case{0, 0, 0, true}, Case{15, 0, 0, true}, Case{16, 0, 0, false},
                         Case{-1, 0, 0, false}, Case{-15, 0, 1, true}, Case{0, 0, 1, true},
                         Case{1, 0, 1, false}, Case{-16, 0, 1, false}, Case{0, -32, 0, true},
                         Case{0, 31, 0, true}, Case{0, -33, 0, false}, Case{0, 32, 0, false}}) {
        SCOPED_TRACE(c.dx * 1000 + c.dy + (c.status ? 100000 : 0));
        player_at(c.dx, c.dy);
        const u32 o = transport(0, c.status);
        set_ram8(o + obj_routine, 2);
        // A catch in an earlier pass leaves the lock set, and a locked player is not caught.
        set_ram8(player_ctrl_lock, 0);
        m68k.a[0] = o;
        call(entry::obj_transport_wait);
        EXPECT_EQ(caught(o), c.caught);
    }
}

TEST_F(Transport, HeldPlayerAndTheRingGate) {
    struct Case {
        u8 variant;
        u8 lock;
        u16 rings;
        bool caught;
    };
    // Bit 0 or bit 7 of the lock is enough to refuse the catch. Variant 7 needs 50 rings, but $17
    // does not, so the gate looks at more than the low nibble that picks the list.
    for (const Case c : {Case{0, 0x01, 0, false}, Case{0, 0x80, 0, false}, Case{7, 0, 49, false},
                         Case{7, 0, 50, true}, Case{0x17, 0, 0, true}, Case{0, 0, 0, true}}) {
        SCOPED_TRACE(c.variant * 0x10000 + c.lock * 0x100 + c.rings);
        // Repeated in each pass because a catch moves the player onto the transport.
        player_at(4, 0);
        set_ram8(player_ctrl_lock, c.lock);
        set_ram16(rings, c.rings);
        const u32 o = transport(c.variant);
        set_ram8(o + obj_routine, 2);
        m68k.a[0] = o;
        call(entry::obj_transport_wait);
        EXPECT_EQ(caught(o), c.caught);
        // Checked only without a catch, since a catch overwrites the lock with transport_lock.
        if (!c.caught) {
            EXPECT_EQ(ram8(player_ctrl_lock), c.lock);
        }
    }
}

TEST_F(Transport, TheCatchLocksRollsAndPlacesThePlayer) {
    player_at(7, -20);
    set_ram16(obj0 + obj_x + 2, 0x1234);
    set_ram16(obj0 + obj_xvel, 0x0300);
    set_ram16(obj0 + obj_yvel, 0xFC00);
    set_ram16(obj0 + obj_inertia, 0x0280);
    // Bits 5 and 0: the catch drops bit 5, keeps bit 0 and adds bit 1, giving $03.
    set_ram8(obj0 + obj_status, 0x21);
    const u32 o = transport(0, 0x20);
    // A stale angle, which would start the lift halfway through if it were not cleared.
    set_ram8(o + transport_lift_angle, 0x40);
    frame(o, entry::obj_transport);
    EXPECT_EQ(ram8(o + obj_routine), 4);
    EXPECT_EQ(ram8(player_ctrl_lock), transport_lock);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), player_anim_rolled);
    EXPECT_EQ(ram16(obj0 + obj_inertia), transport_roll_speed);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0);
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0);
    EXPECT_EQ(ram8(obj0 + obj_status), 0x03);   // pushing cleared, in the air set
    EXPECT_EQ(ram8(o + obj_status), 0x00);
    EXPECT_EQ(ram16(obj0 + obj_x), tx);
    EXPECT_EQ(ram16(obj0 + obj_x + 2), 0x1234);   // the fraction stays
    EXPECT_EQ(ram16(obj0 + obj_y), ty);
    EXPECT_EQ(ram8(o + transport_lift_angle), 0);
    EXPECT_EQ(ram8(snd_queue_b), sfx_roll);
}

TEST_F(Transport, AimSpeedsAndLegTime) {
    struct Case {
        int dx, dy;
        u16 xvel, yvel, frames;
    };
    // The longer axis moves at $1000, 16 px a frame, and the time is its distance times 16, with
    // whole frames in the high byte: 40 px gives $0280, or 2.5 frames. The other axis is scaled to
    // match: -10 / 40 x $1000 = -$400, stored as $FC00. When both distances are 0, y still gets
    // $1000 and the time is 0.
    for (const Case c :
         {Case{40, -10, 0x1000, 0xFC00, 0x0280}, Case{-20, 20, 0xF000, 0x1000, 0x0140},
          Case{20, 20, 0x1000, 0x1000, 0x0140}, Case{0, 0, 0, 0x1000, 0},
          Case{0, -5, 0, 0xF000, 0x0050}, Case{-3, 1, 0xF000, 0x0555, 0x0030},
          Case{2, -7, 0x0492, 0xF000, 0x0070}}) {
        SCOPED_TRACE(c.dx * 1000 + c.dy);
        player_at(0, 0);
        const u32 o = transport(0);
        set_ram16(o + transport_target_x, static_cast<u16>(tx + c.dx));
        set_ram16(o + transport_target_y, static_cast<u16>(ty + c.dy));
        m68k.a[0] = o;
        m68k.a[1] = obj0;
        call(entry::obj_transport_aim);
        EXPECT_EQ(ram16(obj0 + obj_xvel), c.xvel);
        EXPECT_EQ(ram16(obj0 + obj_yvel), c.yvel);
        EXPECT_EQ(ram16(o + transport_frames), c.frames);
    }
}

TEST_F(Transport, WholeRouteLiftLegsAndRelease) {
    player_at(3, 0);
    const u32 o = transport(0);
    frame(o, entry::obj_transport);   // init, then the catch
    ASSERT_EQ(ram8(o + obj_routine), 4);

    // The lift: y follows the sine of 0, 2, .. $7E shifted right by 5.
    for (u32 f = 0; f < 64; ++f) {
        frame(o, entry::obj_transport);
        // The angle grows by 2 a frame and each table entry is a word, so frame 10 reads angle 20
        // at byte 40.
        const auto s = static_cast<std::int16_t>(rom16(sine_table + 2 * (2 * f)));
        EXPECT_EQ(ram16(obj0 + obj_y), static_cast<u16>(ty - (s >> 5))) << f;
        EXPECT_EQ(ram16(obj0 + obj_x), tx);
        // The 64th step brings the angle to $80, and that same frame switches to steering and aims
        // the first leg.
        EXPECT_EQ(ram8(o + obj_routine), f < 63 ? 4 : 6) << f;
    }
    EXPECT_EQ(ram8(snd_queue_b), sfx_transport_go);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0x1000);
    EXPECT_EQ(ram16(obj0 + obj_yvel), 0xFC00);
    EXPECT_EQ(ram16(o + transport_frames), 0x0280);

    // 40 right and 10 up: two frames of movement, placed on the point in the third.
    set_ram16(scrl, 0x4000);   // far out of range: steering skips the range test
    frame(o, entry::obj_transport);
    EXPECT_EQ(ram16(obj0 + obj_x), tx + 16);
    EXPECT_EQ(ram16(obj0 + obj_y), ty - 4);
    frame(o, entry::obj_transport);
    EXPECT_EQ(ram16(obj0 + obj_x), tx + 32);
    EXPECT_EQ(ram16(obj0 + obj_y), ty - 8);
    frame(o, entry::obj_transport);
    EXPECT_EQ(ram16(obj0 + obj_x), 0x1028);
    EXPECT_EQ(ram16(obj0 + obj_y), 0x02F6);
    // Offset 4 is the second point, which has the same coordinates as the first.
    EXPECT_EQ(ram8(o + transport_point_offset), 4);
    EXPECT_EQ(ram16(o + transport_frames), 0);   // the next leg has length 0
    EXPECT_EQ(ram8(o + obj_id), 0x72);

    // The zero leg ends in the next frame, at the last point: the player is let go.
    set_ram16(obj0 + obj_y, 0x0AF6);
    // The target is changed along with the player's y, so placing the player on the point again
    // still leaves $0AF6 to be masked.
    set_ram16(o + transport_target_y, 0x0AF6);
    frame(o, entry::obj_transport);
    EXPECT_EQ(ram16(obj0 + obj_y), 0x02F6);   // y & $7FF
    // Back at init, the transport stays in place and can be used again.
    EXPECT_EQ(ram8(o + obj_routine), 0);
    EXPECT_EQ(ram8(player_ctrl_lock), 0);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0);
    EXPECT_EQ(ram16(obj0 + obj_yvel), transport_drop_yvel);
    EXPECT_EQ(ram8(obj0 + obj_anim_id), player_anim_rolled);
    EXPECT_EQ(ram16(obj0 + obj_inertia), transport_roll_speed);
    EXPECT_EQ(ram8(o + obj_id), 0x72);
}

TEST_F(Transport, RangeTestDeletesOutsideUnlessSteering) {
    // Keeps the player out of the catch window, so the waiting transport stays in routine 2 and
    // only the range test can act on it.
    player_at(0x200, 0);
    u32 o = transport(0);
    set_ram8(o + obj_routine, 2);
    frame(o, entry::obj_transport);
    EXPECT_EQ(ram8(o + obj_id), 0x72);
    set_ram16(scrl, tx + 0x400);
    frame(o, entry::obj_transport);
    EXPECT_EQ(ram8(o + obj_id), 0);

    o = transport(0);
    set_ram8(o + obj_routine, 6);
    // Five whole frames are left, so the leg cannot end here. The scroll position is still the one
    // that deleted the waiting transport.
    set_ram16(o + transport_frames, 0x0500);
    frame(o, entry::obj_transport);
    EXPECT_EQ(ram8(o + obj_id), 0x72);
}

}   // namespace
