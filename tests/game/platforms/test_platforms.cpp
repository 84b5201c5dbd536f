// The platform routines: landing (flat, sloped, by height), attaching and releasing the
// previous platform, leaving, the flat and sloped carries, and a platform that the player
// lands on, rides while it moves and walks off.
#include "game_ram.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "objects_land_fixture.h"

using namespace objects_land_test;

namespace {

constexpr u32 plat_slot = 40, other_slot = 41;
constexpr u8 in_air = 1 << player_status_in_air;
constexpr u8 on_obj = 1 << player_status_on_object;
constexpr u8 standing = 1 << status_player_standing;
constexpr u32 slope_table = 0x020000;   // a synthetic height table in the ROM image

u32 platform(u32 slot, u16 x, u16 y, u8 routine = 2) {
    const u32 o = make_obj(slot, 0x18);
    set_ram16(o + obj_x, x);
    set_ram16(o + obj_y, y);
    set_ram8(o + obj_routine, routine);
    return o;
}
void player(u16 x, u16 y, u16 yvel = 0, u8 status = in_air, u8 hh = 0x13) {
    make_obj(0, obj_id_player);
    set_ram16(obj0 + obj_x, x);
    set_ram16(obj0 + obj_y, y);
    set_ram16(obj0 + obj_yvel, yvel);
    set_ram8(obj0 + obj_status, status);
    set_ram8(obj0 + obj_half_height, hh);
    set_ram8(obj0 + obj_routine, 2);
}

// platform_check_land at x 100, y 200, half width 16: the top is y 192, a player of
// half_height $13 lands with y from 170 to 185 and is put at 172.
TEST_F(ObjectsLandFixture, FlatLandingBox) {
    struct Case {
        const char* name;
        u16 px, py, yvel;
        u8 ctrl_lock = 0, routine = 2;
        bool lands;
    } cases[] = {
        {"centre, falling", 100, 180, 0x100, 0, 2, true},
        {"yvel 0 lands", 100, 180, 0, 0, 2, true},
        {"rising never lands", 100, 180, 0xFFFF, 0, 2, false},
        {"left edge x 84", 84, 180, 0x100, 0, 2, true},
        {"right edge x 115", 115, 180, 0x100, 0, 2, true},
        {"x 83 is outside", 83, 180, 0x100, 0, 2, false},
        {"x 116 is outside", 116, 180, 0x100, 0, 2, false},
        {"feet 3 above the top (y 170)", 100, 170, 0x100, 0, 2, true},
        {"feet 4 above the top (y 169)", 100, 169, 0x100, 0, 2, false},
        {"feet 12 below the top (y 185)", 100, 185, 0x100, 0, 2, true},
        {"feet 13 below the top (y 186)", 100, 186, 0x100, 0, 2, false},
        {"ctrl lock bit 7", 100, 180, 0x100, 0x80, 2, false},
        {"ctrl lock bit 0 only", 100, 180, 0x100, 0x01, 2, true},
        {"player knocked back", 100, 180, 0x100, 0, 4, true},
        {"player dying", 100, 180, 0x100, 0, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        player(c.px, c.py, c.yvel);
        set_ram8(obj0 + obj_routine, c.routine);
        set_ram8(player_ctrl_lock, c.ctrl_lock);
        const u32 o = platform(plat_slot, 100, 200);
        m68k.a[0] = o;
        m68k.d[1] = 16;
        call(entry::platform_check_land);
        EXPECT_EQ(areg(1), obj0);
        EXPECT_EQ(areg(0), o);
        EXPECT_EQ(ram8(o + obj_routine), c.lands ? 4u : 2u);
        EXPECT_EQ(ram16(obj0 + obj_y), c.lands ? 172u : c.py);
        EXPECT_EQ(bit(obj0 + obj_status, player_status_on_object), c.lands);
        EXPECT_EQ(bit(o + obj_status, status_player_standing), c.lands);
        if (c.lands) {
            EXPECT_EQ(ram8(obj0 + obj_ride_slot), plat_slot);
            EXPECT_EQ(ram16(obj0 + obj_yvel), 0u);
            EXPECT_EQ(landings(), std::vector<u32>{obj0});   // from the air
        }
    }
}

// Landing from the air calls player_land with A0 = the player and restores A0; walking
// from one platform onto another does not, but releases the first; a first platform
// not in routine 4 keeps its routine.
TEST_F(ObjectsLandFixture, AttachReleasesThePreviousPlatform) {
    for (u8 first_routine : {u8{4}, u8{6}}) {
        SCOPED_TRACE(first_routine);
        SetUp();
        player(100, 180, 0, on_obj);
        set_ram16(obj0 + obj_xvel, 0x0234);
        set_ram8(obj0 + obj_angle, 0x40);
        set_ram8(obj0 + obj_ride_slot, other_slot);
        const u32 first = platform(other_slot, 60, 200, first_routine);
        set_ram8(first + obj_status, standing | 1);
        set_ram8(first + obj_routine2, 6);
        const u32 o = platform(plat_slot, 100, 200);
        m68k.a[0] = o;
        m68k.d[1] = 16;
        call(entry::platform_check_land);
        EXPECT_TRUE(landings().empty());
        EXPECT_EQ(ram8(first + obj_status), 1u);
        EXPECT_EQ(ram8(first + obj_routine2), 0u);
        EXPECT_EQ(ram8(first + obj_routine), first_routine == 4 ? 2u : 6u);
        EXPECT_EQ(areg(2), first);
        EXPECT_EQ(ram8(obj0 + obj_ride_slot), plat_slot);
        EXPECT_EQ(ram8(obj0 + obj_angle), 0u);
        EXPECT_EQ(ram16(obj0 + obj_inertia), 0x0234u);
        EXPECT_EQ(ram8(o + obj_routine), 4u);
    }
    // From the air: player_land with the player's record, A0 back afterwards.
    SetUp();
    player(100, 180, 0x200, in_air);
    const u32 o = platform(plat_slot, 100, 200);
    m68k.a[0] = o;
    m68k.d[1] = 16;
    call(entry::platform_check_land);
    EXPECT_EQ(landings(), std::vector<u32>{obj0});
    EXPECT_EQ(areg(0), o);
    EXPECT_EQ(ram8(obj0 + obj_status), on_obj);
}

// The sloped landing reads column (x - px + D1) / 2 of the table, mirrored when flipped;
// the height variant lands on y - D3.
TEST_F(ObjectsLandFixture, SlopedAndHeightLanding) {
    std::vector<u8> heights(16);
    for (u32 i = 0; i < 16; ++i) heights[i] = static_cast<u8>(i + 1);
    set_rom_bytes(slope_table, heights);
    struct Case {
        const char* name;
        u16 px;
        u8 flags;
        u8 entry;
    } cases[] = {
        {"unflipped, leftmost pixel", 84, 0, 0},
        {"unflipped, rightmost pixel", 115, 0, 15},
        {"flipped, leftmost pixel", 84, 1, 15},
        {"flipped, rightmost pixel", 115, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u16 top = 200 - heights[c.entry];
        player(c.px, top - 0x13 - 2, 0x100);
        const u32 o = platform(plat_slot, 100, 200);
        set_ram8(o + obj_draw_flags, c.flags);
        m68k.a[0] = o;
        m68k.a[2] = slope_table;
        m68k.d[1] = 16;
        call(entry::platform_check_land_sloped);
        EXPECT_EQ(m68k.d[3], heights[c.entry]);
        EXPECT_EQ(ram16(obj0 + obj_y), top - 0x13 - 1);
        EXPECT_EQ(ram8(o + obj_routine), 4u);
    }
    player(100, 200 - 12 - 0x13 + 5, 0x100);
    const u32 o = platform(plat_slot, 100, 200);
    m68k.a[0] = o;
    m68k.d[1] = 16;
    m68k.d[3] = 12;
    call(entry::platform_check_land_height);
    EXPECT_EQ(ram16(obj0 + obj_y), 200 - 12 - 0x13 - 1);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
}

// platform_check_leave: C set with D0 = the offset from the left edge while he stands
// inside; in the air or outside both records are released and C is clear.
TEST_F(ObjectsLandFixture, LeavingThePlatform) {
    struct Case {
        const char* name;
        u16 px;
        u8 status;
        bool stays;
    } cases[] = {
        {"last pixel inside", 115, on_obj, true},
        {"first pixel inside", 84, on_obj, true},
        {"one right of it", 116, on_obj, false},
        {"one left of it", 83, on_obj, false},
        {"in the air inside", 100, on_obj | in_air, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(c.px, 172, 0, c.status);
        const u32 o = platform(plat_slot, 100, 200, 4);
        set_ram8(o + obj_status, standing);
        set_ram8(o + obj_routine2, 3);
        m68k.a[0] = o;
        m68k.d[1] = 16;
        m68k.sr = 0x2700 | 0x0B;   // N, V and C set beforehand
        call(entry::platform_check_leave);
        EXPECT_EQ(areg(1), obj0);
        EXPECT_EQ(c_flag(), c.stays);
        EXPECT_EQ(ram8(o + obj_routine), c.stays ? 4u : 2u);
        EXPECT_EQ(bit(o + obj_status, status_player_standing), c.stays);
        EXPECT_EQ(bit(obj0 + obj_status, player_status_on_object), c.stays);
        EXPECT_EQ(ram8(o + obj_routine2), 3u);
        if (c.stays) {
            EXPECT_EQ(m68k.d[0] & 0xFFFF, c.px - 100u + 16u);
        } else {
            EXPECT_FALSE(n_flag() || (m68k.sr & 2) != 0);   // N and V clear too
        }
    }
    // The bridge's form: a left offset wider than the standing half width.
    player(100 - 40 + 19, 172, 0, on_obj);   // the last pixel of 2 x 10 from the left edge
    const u32 o = platform(plat_slot, 100, 200, 4);
    m68k.a[0] = o;
    m68k.d[1] = 40;
    m68k.d[2] = 10;
    call(entry::platform_check_leave_range);
    EXPECT_TRUE(c_flag());
    EXPECT_EQ(m68k.d[0] & 0xFFFF, 19u);
    EXPECT_EQ(m68k.d[2] & 0xFFFF, 20u);
}

// The flat carries: feet on the top, x moved by the platform's move, nothing written
// while locked out, dying or in the placement mode.
TEST_F(ObjectsLandFixture, FlatCarry) {
    struct Case {
        const char* name;
        kit::Routine entry;
        u16 d2, d3 = 0;
        u8 hh = 0x13, ctrl_lock = 0, routine = 2;
        u16 placement = 0;
        bool carried;
        u16 e_y, e_x;
    } cases[] = {
        {"standing player", entry::platform_carry_player, 0x80, 0, 0x13, 0, 2, 0, true, 0xE4, 0x50},
        {"rolled player", entry::platform_carry_player, 0x80, 0, 0x0E, 0, 2, 0, true, 0xE9, 0x50},
        {"height entry, D3 9", entry::platform_carry_player_h, 0x80, 9, 0x13, 0, 2, 0, true, 0xE4,
         0x50},
        {"platform moved 3 right", entry::platform_carry_player, 0x7D, 0, 0x13, 0, 2, 0, true, 0xE4,
         0x53},
        {"platform moved 2 left", entry::platform_carry_player, 0x82, 0, 0x13, 0, 2, 0, true, 0xE4,
         0x4E},
        {"ctrl lock $81", entry::platform_carry_player, 0x7D, 0, 0x13, 0x81, 2, 0, false, 0, 0},
        {"ctrl lock $01", entry::platform_carry_player, 0x7D, 0, 0x13, 0x01, 2, 0, true, 0xE4,
         0x53},
        {"knocked back", entry::platform_carry_player, 0x7D, 0, 0x13, 0, 4, 0, true, 0xE4, 0x53},
        {"dying", entry::platform_carry_player, 0x7D, 0, 0x13, 0, 6, 0, false, 0, 0},
        {"waiting for restart", entry::platform_carry_player, 0x7D, 0, 0x13, 0, 8, 0, false, 0, 0},
        {"placement mode", entry::platform_carry_player, 0x7D, 0, 0x13, 0, 2, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(0x50, 0x10, 0, 0, c.hh);   // airborne-clear status: the carry does not look
        set_ram16(obj0 + obj_x + 2, 0x1234);
        set_ram16(obj0 + obj_y + 2, 0x5678);
        set_ram8(obj0 + obj_routine, c.routine);
        set_ram8(player_ctrl_lock, c.ctrl_lock);
        set_ram16(placement_mode, c.placement);
        const u32 o = platform(plat_slot, 0x80, 0x100);
        m68k.a[0] = o;
        m68k.d[1] = 0xAAAA5555;
        m68k.d[2] = 0x77770000 | c.d2;
        m68k.d[3] = c.d3;
        call(c.entry);
        EXPECT_EQ(areg(1), obj0);
        EXPECT_EQ(m68k.d[0] & 0xFFFF, c.carried ? c.e_y : 0xF7u);
        EXPECT_EQ(ram16(obj0 + obj_y), c.carried ? c.e_y : 0x10u);
        EXPECT_EQ(ram16(obj0 + obj_x), c.carried ? c.e_x : 0x50u);
        EXPECT_EQ(ram16(obj0 + obj_x + 2), 0x1234u);
        EXPECT_EQ(ram16(obj0 + obj_y + 2), 0x5678u);
        EXPECT_EQ(m68k.d[1], c.carried ? c.hh : 0xAAAA5555u);
        EXPECT_EQ(m68k.d[2],
                  c.carried ? (0x77770000u | ((c.d2 - 0x80u) & 0xFFFF)) : (0x77770000u | c.d2));
    }
}

// The sloped carry: the column under the player, mirrored when flipped, and nothing at
// all for a player who stands on no object.
TEST_F(ObjectsLandFixture, SlopedCarry) {
    std::vector<u8> heights(0x30);
    for (u32 i = 0; i < heights.size(); ++i) heights[i] = static_cast<u8>(0x40 + i);
    heights[0] = 0;
    set_rom_bytes(slope_table, heights);
    struct Case {
        const char* name;
        u16 px;
        u8 flags, hh;
        u16 d2;
        u8 entry;
        u16 e_x;
    } cases[] = {
        {"left edge uses entry 0", 0x100 - 0x30, 0, 0x13, 0x100, 0, 0x100 - 0x30},
        {"one right of the edge still entry 0", 0x100 - 0x2F, 0, 0x13, 0x100, 0, 0x100 - 0x2F},
        {"right edge uses the last entry", 0x100 + 0x2F, 0, 0x13, 0x100, 0x2F, 0x100 + 0x2F},
        {"flipped left edge: last entry", 0x100 - 0x30, 1, 0x13, 0x100, 0x2F, 0x100 - 0x30},
        {"flipped right edge: entry 0", 0x100 + 0x2F, 1, 0x13, 0x100, 0, 0x100 + 0x2F},
        {"rolled player sits lower", 0x100 - 0x30, 0, 0x0E, 0x100, 0, 0x100 - 0x30},
        {"platform moved 3 right", 0x100, 0, 0x13, 0x100 - 3, 0x18, 0x100 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(c.px, 0x10, 0, on_obj, c.hh);
        set_ram16(obj0 + obj_y + 2, 0x5678);
        const u32 o = platform(plat_slot, 0x100, 0x200, 4);
        set_ram8(o + obj_draw_flags, c.flags);
        m68k.a[0] = o;
        m68k.a[2] = slope_table;
        m68k.d[1] = 0x30;
        m68k.d[2] = c.d2;
        call(entry::platform_carry_player_sloped);
        EXPECT_EQ(ram16(obj0 + obj_y), 0x200u - heights[c.entry] - c.hh);
        EXPECT_EQ(ram16(obj0 + obj_x), c.e_x);
        EXPECT_EQ(ram16(obj0 + obj_y + 2), 0x5678u);
    }
    player(0x100, 0x10, 0, 0);
    const u32 o = platform(plat_slot, 0x100, 0x200, 4);
    m68k.a[0] = o;
    m68k.a[2] = slope_table;
    m68k.d[0] = 0x1111;
    m68k.d[1] = 0x30;
    m68k.d[2] = 0x90;
    call(entry::platform_carry_player_sloped);
    EXPECT_EQ(areg(1), obj0);
    EXPECT_EQ(ram16(obj0 + obj_y), 0x10u);
    EXPECT_EQ(ram16(obj0 + obj_x), 0x100u);
    EXPECT_EQ(m68k.d[0], 0x1111u);
    EXPECT_EQ(m68k.d[2], 0x90u);
}

// Three frames of a platform's idle and ridden routines: the player falls onto it, rides
// it while it moves 3 right and 2 up, then walks off its right end.
TEST_F(ObjectsLandFixture, LandRideAndWalkOff) {
    player(0x100, 0x100 - 8 - 0x13 - 2, 0x300, in_air);
    const u32 o = platform(plat_slot, 0x100, 0x100);
    m68k.a[0] = o;
    m68k.d[1] = 0x20;
    call(entry::platform_check_land);   // idle routine
    ASSERT_EQ(ram8(o + obj_routine), 4u);
    EXPECT_EQ(ram16(obj0 + obj_y), 0x100u - 8 - 0x13 - 1);

    // The platform moves; its ridden routine checks and carries.
    set_ram16(o + obj_x, 0x103);
    set_ram16(o + obj_y, 0x0FE);
    m68k.d[1] = 0x20;
    call(entry::platform_check_leave);
    ASSERT_TRUE(c_flag());
    m68k.d[2] = 0x100;
    call(entry::platform_carry_player);
    EXPECT_EQ(ram16(obj0 + obj_x), 0x103u);
    EXPECT_EQ(ram16(obj0 + obj_y), 0x0FEu - 9 - 0x13);

    // He walks past the right end.
    set_ram16(obj0 + obj_x, 0x103 + 0x20);
    m68k.d[1] = 0x20;
    call(entry::platform_check_leave);
    EXPECT_FALSE(c_flag());
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_FALSE(bit(o + obj_status, status_player_standing));
    EXPECT_FALSE(bit(obj0 + obj_status, player_status_on_object));
    EXPECT_EQ(ram8(obj0 + obj_ride_slot), plat_slot);   // kept
}

}   // namespace
