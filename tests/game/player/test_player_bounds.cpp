// The level bounds: the next x against both camera limits (unsigned), the boss fight's
// nearer right limit, the signed bottom test, the bottom exit of zone:act $0501, and the
// side correction before the bottom test.
#include "camera/camera.h"
#include "game_ram.h"   // zone
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player_fixture.h"

using namespace player_test;

namespace {

// Checks player_bounds, which tests where the player will be next against the camera limits,
// corrects x and then tests y. With the limits set here the player may be between x $100 + $10 =
// $110 and just under $568, and no lower than y $300 + $E0 = $3E0. The kill routine is replaced by
// a stub, so a death shows only as an entry in calls.
struct Bounds : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        dispatch_add_list(kill_stub_rows);
        set_ram16(bound_left, 0x0100);
        set_ram16(bound_right, 0x0400);
        set_ram16(bound_bottom, 0x0300);
        set_ram16(obj0 + obj_inertia, 0x0123);
    }
    // The player at x (fraction $8000) moving by xvel, at y.
    static void place(u16 x, u16 xvel, u16 y) {
        set_ram32(obj0 + obj_x, static_cast<u32>(x) << 16 | 0x8000);
        set_ram16(obj0 + obj_xvel, xvel);
        set_ram16(obj0 + obj_y, y);
        // Set again for every placing, because a stop at a side limit clears it.
        set_ram16(obj0 + obj_inertia, 0x0123);
    }
};

// The next x is the 16.16 position plus the velocity in 1/256 pixels, and its whole part is
// compared. From $0567.8000, velocity $80 adds half a pixel and gives $0568, which stops; from
// $0566.8000 it gives $0567, which passes. The routine doesn't move the player, so a passing x
// stays as placed.
TEST_F(Bounds, NextXAgainstTheSideLimits) {
    struct Row {
        const char* name;
        u16 x, xvel;
        bool boss;
        bool stopped;
        u16 x_after;
    } rows[] = {
        {"next x on the left limit passes", 0x0111, static_cast<u16>(-0x0100), false, false,
         0x0111},
        {"one pixel less stops on the limit", 0x0110, static_cast<u16>(-0x0100), false, true,
         0x0110},
        {"far left of the limit at rest", 0x0020, 0, false, true, 0x0110},
        {"one pixel below the right limit passes", 0x0566, 0x0080, false, false, 0x0566},
        {"next x on the right limit stops", 0x0567, 0x0080, false, true, 0x0568},
        {"a fast player stops before crossing", 0x0500, 0x7000, false, true, 0x0568},
        {"boss fight: next x on $528 stops", 0x0527, 0x0080, true, true, 0x0528},
        {"boss fight: one below passes", 0x0526, 0x0080, true, false, 0x0526},
        {"a negative x is far right (unsigned)", 0xFF00, 0, false, true, 0x0568},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        place(r.x, r.xvel, 0x0200);
        set_ram8(event_boss_active, r.boss ? 1 : 0);
        call(entry::player_bounds);
        EXPECT_EQ(ram16(obj0 + obj_x), r.x_after);
        EXPECT_EQ(ram16(obj0 + obj_x_fraction), r.stopped ? 0 : 0x8000);
        EXPECT_EQ(ram16(obj0 + obj_xvel), r.stopped ? 0 : r.xvel);
        EXPECT_EQ(ram16(obj0 + obj_inertia), r.stopped ? 0 : 0x0123);
        EXPECT_TRUE(calls.empty());
    }
}

// The lowest line itself, $300 + $E0 = $3E0, is still alive. The comparison is signed, so y $8000
// counts as far above the level.
TEST_F(Bounds, BelowTheBottomLimitKills) {
    struct Row {
        const char* name;
        u16 y;
        bool killed;
    } rows[] = {
        {"on the lowest line", 0x03E0, false},
        {"one below", 0x03E1, true},
        {"a negative y is never below", 0x8000, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        calls.clear();
        place(0x0200, 0, r.y);
        // A value to recognise: the routine must leave A2 as it was, with the kill or without.
        m68k.a[2] = 0x00ABCDEF;
        call(entry::player_bounds);
        EXPECT_EQ(calls, r.killed ? std::vector<u32>{entry::player_kill.addr} : std::vector<u32>{});
        EXPECT_EQ(areg(0), obj0);
        EXPECT_EQ(m68k.a[2], 0x00ABCDEFu);
        EXPECT_EQ(ram16(level_restart), 0);
    }
}

TEST_F(Bounds, BottomExitOfZoneAct0501) {
    set_ram16(zone, zone_act_bottom_exit);
    set_ram8(checkpoint_number, 3);
    place(0x2000, 0, 0x03E1);
    // With the fixture's right limit of $400 the side correction would first pull the player back
    // to $568, left of the exit at $2000.
    set_ram16(bound_right, 0x2000);
    call(entry::player_bounds);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ram16(zone), 0x0103);
    EXPECT_EQ(ram16(level_restart), 1);
    EXPECT_EQ(ram8(checkpoint_number), 0);
    // Left of x $2000 the fall kills as anywhere else.
    set_ram16(zone, zone_act_bottom_exit);
    set_ram16(level_restart, 0);
    set_ram8(checkpoint_number, 3);
    place(0x1FFF, 0, 0x03E1);
    call(entry::player_bounds);
    EXPECT_EQ(calls, std::vector<u32>{entry::player_kill.addr});
    EXPECT_EQ(ram16(level_restart), 0);
    EXPECT_EQ(ram8(checkpoint_number), 3);
}

// Both effects come from one call: x $20 is moved to $110, and y $400, below $3E0, still kills.
TEST_F(Bounds, SideCorrectionComesBeforeTheBottomTest) {
    place(0x0020, 0, 0x0400);
    call(entry::player_bounds);
    EXPECT_EQ(ram16(obj0 + obj_x), 0x0110);
    EXPECT_EQ(ram16(obj0 + obj_xvel), 0);
    EXPECT_EQ(calls, std::vector<u32>{entry::player_kill.addr});
}

}   // namespace
