// Solid-object contact: landing, standing and carrying, pushing, the underside, the
// switches, the height profile, and the end of contact through an unloaded A1.
#include "contact_fixture.h"
#include "game_ram.h"
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace contact_test;

namespace {

constexpr u32 obj_slot = 40;
constexpr u32 obj_a = obj_slot_addr(40);
static_assert(obj_a == obj_slot_addr(obj_slot));
constexpr u16 anim_before = 0x0505;

constexpr u8 air = 1 << player_status_in_air;
constexpr u8 on_obj = 1 << player_status_on_object;
constexpr u8 push = 1 << player_status_pushing;
constexpr u8 stand = 1 << status_player_standing;
constexpr u8 opush = 1 << status_player_pushing;

constexpr u32 contact = entry::obj_solid_contact.addr;
constexpr u32 always = entry::obj_solid_contact_always.addr;
constexpr int same = -1;   // an expected value that the call leaves as it was

// One scenario. A field left out keeps its default: the player centred on the object at
// (100, 200), nothing moving, the object drawn with draw_width 16, D1 16, no switch set;
// an expected value left out is the value before the call.
struct SolidCase {
    const char* name;
    u32 entry = contact;
    // player
    u16 px = 100, py = 200, xvel = 0, yvel = 0, inertia = 0;
    u8 pstatus = 0;
    // object
    u16 ox = 100, oy = 200;
    u8 draw_width = 16, ostatus = 0, routine2 = 0, draw_flags = 0x80;
    u16 d1 = 16;
    // switches
    u8 ctrl_lock = 0, routine = 0;
    u16 placement = 0;
    // expected
    int d4;
    int e_px = same, e_py = same, e_xvel = same, e_yvel = same, e_inertia = same;
    int e_pstatus = same, e_ostatus = same, e_routine2 = same;
    u16 e_anim = anim_before;
    std::size_t carries = 0, lands = 0;
};

u32 expected(int e, u32 before) {
    return e == same ? before : static_cast<u32>(e);
}

// D2 8, D3 9, D4 98 (the object moved 2 right); the player's half_height 19, so the
// combined half height is 27.
const SolidCase cases[] = {
    {.name = "a falling player lands on the top",
     .py = 173,
     .xvel = 0x0123,
     .yvel = 0x0100,
     .pstatus = air,
     .d4 = -1,
     .e_py = 172,
     .e_yvel = 0,
     .e_inertia = 0x0123,
     .e_pstatus = on_obj,
     .e_ostatus = stand,
     .e_routine2 = 2,
     .lands = 1},
    {.name = "a player falling with yvel 0 lands",
     .py = 173,
     .inertia = 0x0077,
     .d4 = -1,
     .e_py = 172,
     .e_inertia = 0,
     .e_pstatus = on_obj,
     .e_ostatus = stand,
     .e_routine2 = 2},
    {.name = "a standing player is carried",
     .py = 180,
     .pstatus = on_obj,
     .ostatus = stand,
     .routine2 = 2,
     .d4 = 0,
     .e_px = 102,
     .e_py = 172,
     .carries = 1},
    {.name = "standing on the left edge stays on",
     .px = 84,
     .py = 172,
     .pstatus = on_obj,
     .ostatus = stand,
     .routine2 = 2,
     .d4 = 0,
     .e_px = 86,
     .carries = 1},
    {.name = "standing on the right edge is released",
     .px = 116,
     .py = 172,
     .pstatus = on_obj,
     .ostatus = stand,
     .routine2 = 2,
     .d4 = 0,
     .e_pstatus = 0,
     .e_ostatus = 0,
     .e_routine2 = 0},
    {.name = "a standing player in the air is released",
     .entry = always,
     .py = 172,
     .pstatus = on_obj | air,
     .ostatus = stand,
     .routine2 = 2,
     .d4 = 0,
     .e_pstatus = air,
     .e_ostatus = 0,
     .e_routine2 = 0},
    {.name = "walking into the left side stops and pushes",
     .px = 86,
     .xvel = 0x0100,
     .inertia = 0x0100,
     .d4 = 1,
     .e_px = 84,
     .e_xvel = 0,
     .e_inertia = 0,
     .e_pstatus = push,
     .e_ostatus = opush},
    {.name = "moving away from the left side keeps its speed",
     .px = 86,
     .xvel = 0xFF00,
     .inertia = 0xFF00,
     .d4 = 1,
     .e_px = 84,
     .e_pstatus = push,
     .e_ostatus = opush},
    {.name = "walking into the right side stops and pushes",
     .px = 114,
     .xvel = 0xFF00,
     .inertia = 0xFF00,
     .d4 = 1,
     .e_px = 116,
     .e_xvel = 0,
     .e_inertia = 0,
     .e_pstatus = push,
     .e_ostatus = opush},
    {.name = "resting at the right side is pushed out only",
     .px = 114,
     .inertia = 0x0040,
     .d4 = 1,
     .e_px = 116,
     .e_pstatus = push,
     .e_ostatus = opush},
    {.name = "exactly on the left edge: no correction, push bits",
     .px = 84,
     .xvel = 0x0100,
     .inertia = 0x0100,
     .d4 = 1,
     .e_pstatus = push,
     .e_ostatus = opush},
    {.name = "exactly on the right edge: no correction, push bits",
     .px = 116,
     .xvel = 0x0100,
     .inertia = 0x0100,
     .d4 = 1,
     .e_pstatus = push,
     .e_ostatus = opush},
    {.name = "one pixel past the right edge ends the push",
     .px = 117,
     .pstatus = push,
     .ostatus = opush,
     .d4 = 0,
     .e_pstatus = 0,
     .e_ostatus = 0,
     .e_anim = 0x0001},
    {.name = "side contact in the air corrects without pushing",
     .px = 86,
     .xvel = 0x0100,
     .inertia = 0x0100,
     .pstatus = air | push,
     .ostatus = opush,
     .d4 = 1,
     .e_px = 84,
     .e_xvel = 0,
     .e_inertia = 0,
     .e_pstatus = air,
     .e_ostatus = 0},
    {.name = "a vertical overlap of 4 grazes the corner",
     .px = 88,
     .py = 173,
     .xvel = 0x0100,
     .pstatus = push,
     .ostatus = opush,
     .d4 = 1,
     .e_pstatus = 0,
     .e_ostatus = 0},
    {.name = "equal overlaps resolve sideways",
     .px = 94,
     .py = 179,
     .inertia = 0x0055,
     .d4 = 1,
     .e_px = 84,
     .e_inertia = 0,
     .e_pstatus = push,
     .e_ostatus = opush},
    {.name = "the player's top on the bottom line: no contact",
     .py = 223,
     .yvel = 0xFE00,
     .pstatus = air,
     .d4 = 0},
    {.name = "a rising player is put below the underside",
     .py = 222,
     .yvel = 0xFE00,
     .pstatus = air,
     .d4 = -1,
     .e_py = 227,
     .e_yvel = 0},
    {.name = "the underside on a player in the air", .py = 222, .pstatus = air, .d4 = -1},
    {.name = "the underside on a falling player",
     .py = 222,
     .yvel = 0x0100,
     .pstatus = air,
     .d4 = -1},
    {.name = "a rising player in the upper half passes up",
     .py = 173,
     .yvel = 0xFF00,
     .pstatus = air,
     .d4 = 0},
    {.name = "landing uses draw_width, not D1",
     .px = 110,
     .py = 173,
     .yvel = 0x0100,
     .pstatus = air,
     .draw_width = 8,
     .d4 = 0},
    {.name = "more than 11 below the top in the upper half passes",
     .py = 189,
     .yvel = 0x0100,
     .pstatus = air,
     .d1 = 32,
     .d4 = 0},
    {.name = "control lock ends the push",
     .px = 86,
     .pstatus = push,
     .ostatus = opush,
     .ctrl_lock = 0x80,
     .d4 = 0,
     .e_pstatus = 0,
     .e_ostatus = 0,
     .e_anim = 0x0001},
    {.name = "a dying player ends the push",
     .px = 86,
     .pstatus = push,
     .ostatus = opush,
     .routine = 6,
     .d4 = 0,
     .e_pstatus = 0,
     .e_ostatus = 0,
     .e_anim = 0x0001},
    {.name = "placement mode: D4 0, the push bits stay",
     .px = 86,
     .pstatus = push,
     .ostatus = opush,
     .placement = 1,
     .d4 = 0},
    {.name = "an object not drawn ends the push",
     .px = 86,
     .pstatus = push,
     .ostatus = opush,
     .draw_flags = 0x00,
     .d4 = 0,
     .e_pstatus = 0,
     .e_ostatus = 0,
     .e_anim = 0x0001},
    {.name = "the always entry ignores the drawn mark",
     .entry = always,
     .px = 86,
     .draw_flags = 0x00,
     .d4 = 1,
     .e_px = 84,
     .e_pstatus = push,
     .e_ostatus = opush},
    {.name = "16-bit wrap: the player at $FFF8 left of an object at 4",
     .px = 0xFFF8,
     .ox = 4,
     .d4 = 1,
     .e_px = 0xFFF4,
     .e_pstatus = push,
     .e_ostatus = opush},
    {.name = "16-bit wrap: the player at 6 right of an object at $FFF8",
     .px = 6,
     .ox = 0xFFF8,
     .d4 = 1,
     .e_px = 8,
     .e_pstatus = push,
     .e_ostatus = opush},
};

void setup_player(u16 px, u16 py, u16 xvel, u16 yvel, u16 inertia, u8 status) {
    set_ram16(obj0 + obj_x, px);
    set_ram16(obj0 + obj_y, py);
    set_ram16(obj0 + obj_xvel, xvel);
    set_ram16(obj0 + obj_yvel, yvel);
    set_ram16(obj0 + obj_inertia, inertia);
    set_ram8(obj0 + obj_status, status);
    set_ram8(obj0 + obj_half_height, 19);
    set_ram16(obj0 + obj_anim_id, anim_before);
}

u32 setup_object(u32 slot, u16 ox, u16 oy, u8 draw_width, u8 status, u8 routine2, u8 draw_flags) {
    const u32 o = make_obj(slot, 0x40);
    set_ram16(o + obj_x, ox);
    set_ram16(o + obj_y, oy);
    set_ram8(o + obj_draw_width, draw_width);
    set_ram8(o + obj_status, status);
    set_ram8(o + obj_routine2, routine2);
    set_ram8(o + obj_draw_flags, draw_flags);
    return o;
}

void set_box(u16 d1, u16 d2, u16 d3, u16 d4) {
    m68k.d[1] = 0xAAAA0000u | d1;
    m68k.d[2] = 0xBBBB0000u | d2;
    m68k.d[3] = 0xCCCC0000u | d3;
    m68k.d[4] = 0xDDDD0000u | d4;
}

TEST_F(ContactFixture, SolidContactScenarios) {
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setup_player(c.px, c.py, c.xvel, c.yvel, c.inertia, c.pstatus);
        set_ram8(obj0 + obj_ride_slot, obj_slot);
        set_ram8(player_ctrl_lock, c.ctrl_lock);
        set_ram8(player_routine, c.routine);
        set_ram16(placement_mode, c.placement);
        const u32 o =
            setup_object(obj_slot, c.ox, c.oy, c.draw_width, c.ostatus, c.routine2, c.draw_flags);
        m68k.a[0] = o;
        m68k.a[1] = obj0;
        set_box(c.d1, 8, 9, 98);
        call(c.entry);

        EXPECT_EQ(static_cast<int32_t>(m68k.d[4]), c.d4);
        EXPECT_EQ(z_flag(), c.d4 == 0);
        EXPECT_EQ(n_flag(), c.d4 < 0);
        EXPECT_EQ(areg(0), o);
        EXPECT_EQ(areg(1), obj0);
        EXPECT_EQ(ram16(obj0 + obj_x), expected(c.e_px, c.px));
        EXPECT_EQ(ram16(obj0 + obj_y), expected(c.e_py, c.py));
        EXPECT_EQ(ram16(obj0 + obj_xvel), expected(c.e_xvel, c.xvel));
        EXPECT_EQ(ram16(obj0 + obj_yvel), expected(c.e_yvel, c.yvel));
        EXPECT_EQ(ram16(obj0 + obj_inertia), expected(c.e_inertia, c.inertia));
        EXPECT_EQ(ram8(obj0 + obj_status), expected(c.e_pstatus, c.pstatus));
        EXPECT_EQ(ram8(o + obj_status), expected(c.e_ostatus, c.ostatus));
        EXPECT_EQ(ram8(o + obj_routine2), expected(c.e_routine2, c.routine2));
        EXPECT_EQ(ram16(obj0 + obj_anim_id), c.e_anim);
        EXPECT_EQ(ram8(obj0 + obj_ride_slot), obj_slot);   // kept, or set to the same slot
        if (c.carries) {
            // The carry leaves D2 = D4 (the x before the move) - the object's x.
            EXPECT_EQ(m68k.d[2] & 0xFFFF, (98u - c.ox) & 0xFFFF);
        }
        ASSERT_EQ(landings().size(), c.lands);
        if (c.lands) {
            EXPECT_EQ(landings()[0].a0, obj0);
        }
    }
}

// A falling player over two frames: the landing, then the standing check carrying the
// player back to the same height.
TEST_F(ContactFixture, FallingPlayerLandsThenStands) {
    setup_player(100, 173, 0, 0x0100, 0, air);
    const u32 o = setup_object(obj_slot, 100, 200, 16, 0, 0, 0x80);
    m68k.a[0] = o;
    set_box(16, 8, 9, 100);
    call(entry::obj_solid_contact);
    EXPECT_EQ(static_cast<int32_t>(m68k.d[4]), -1);
    EXPECT_EQ(ram16(obj0 + obj_y), 172);
    EXPECT_EQ(ram8(obj0 + obj_ride_slot), obj_slot);
    EXPECT_EQ(ram8(obj0 + obj_angle), 0);

    set_ram16(obj0 + obj_y, 175);   // the player's own move this frame
    set_box(16, 8, 9, 100);
    call(entry::obj_solid_contact);
    EXPECT_EQ(m68k.d[4], 0u);
    EXPECT_EQ(ram16(obj0 + obj_y), 200 - 9 - 19);
    EXPECT_EQ(m68k.d[2] & 0xFFFF, 0u);   // the carry's D2: the object did not move
}

// Landing on B while standing on A releases A and rides B; A2 is left on A.
TEST_F(ContactFixture, AttachingReleasesThePreviousObject) {
    setup_player(100, 173, 0, 0x0100, 0, on_obj);
    const u32 a = setup_object(50, 300, 300, 16, stand, 2, 0x80);
    const u32 b = setup_object(obj_slot, 100, 200, 16, 0, 0, 0x80);
    set_ram8(obj0 + obj_ride_slot, 50);
    m68k.a[0] = b;
    set_box(16, 8, 9, 100);
    call(entry::obj_solid_contact);
    EXPECT_EQ(static_cast<int32_t>(m68k.d[4]), -1);
    EXPECT_FALSE(bit(a + obj_status, status_player_standing));
    EXPECT_EQ(ram8(a + obj_routine2), 0);
    EXPECT_EQ(areg(2), a);
    EXPECT_EQ(ram8(obj0 + obj_ride_slot), obj_slot);
    EXPECT_TRUE(bit(b + obj_status, status_player_standing));
    EXPECT_EQ(ram8(b + obj_routine2), 2);
    EXPECT_TRUE(bit(obj0 + obj_status, player_status_on_object));
    EXPECT_TRUE(landings().empty());   // on the ground already
}

// The underside coming down on a player on the floor kills it through player_kill, with
// A0 the player during the call and the object's A0 back afterwards.
TEST_F(ContactFixture, UndersideCrushesAPlayerOnTheFloor) {
    setup_player(100, 222, 0, 0, 0, 0);
    const u32 o = setup_object(obj_slot, 100, 200, 16, 0, 0, 0x80);
    const u32 cause = make_obj(60, 0x36);
    m68k.a[0] = o;
    m68k.a[2] = cause;   // handed to player_kill unchanged
    set_box(16, 8, 9, 100);
    call(entry::obj_solid_contact);
    EXPECT_EQ(static_cast<int32_t>(m68k.d[4]), -1);
    EXPECT_TRUE(n_flag());
    EXPECT_EQ(areg(0), o);
    EXPECT_EQ(ram8(player_routine), player_routine_dying);
    EXPECT_EQ(static_cast<u16>(ram16(obj0 + obj_yvel)), 0xF900);
    ASSERT_EQ(landings().size(), 1u);
    EXPECT_EQ(landings()[0].a0, obj0);
    EXPECT_EQ(ram8(snd_queue_b), sound_death_special);   // A2 was an object $36
}

// Through the drawn test, an undrawn object ends its push on whatever record A1 holds:
// the player record is not touched.
TEST_F(ContactFixture, UndrawnObjectEndsThePushThroughTheCallersA1) {
    setup_player(86, 200, 0, 0, 0, push);
    const u32 o = setup_object(obj_slot, 100, 200, 16, opush, 0, 0x00);
    const u32 other = make_obj(70, 0x11);
    set_ram8(other + obj_status, 0xFF);
    set_ram16(other + obj_anim_id, 0x0909);
    m68k.a[0] = o;
    m68k.a[1] = other;
    set_box(16, 8, 9, 100);
    call(entry::obj_solid_contact);
    EXPECT_EQ(m68k.d[4], 0u);
    EXPECT_EQ(areg(1), other);
    EXPECT_EQ(ram16(other + obj_anim_id), 0x0001);
    EXPECT_EQ(ram8(other + obj_status), 0xFF & ~opush);
    EXPECT_FALSE(bit(o + obj_status, status_player_pushing));
    EXPECT_EQ(ram8(obj0 + obj_status), push);   // the player keeps its bit
    EXPECT_EQ(ram16(obj0 + obj_anim_id), anim_before);
}

// The height profile: the surface at the player's column pair (counted from the right
// edge when x-flipped) is raised by entry - entry 0; landing puts the player on it.
TEST_F(ContactFixture, HeightProfileRaisesTheBoxAtThePlayersColumn) {
    constexpr u32 profile = 0xFF0100;
    struct Row {
        const char* name;
        u16 px;
        u8 draw_flags;
        u32 column;   // the column pair the player stands over
    } rows[] = {
        {"unflipped: D0 6 gives pair 3", 90, 0x80, 3},
        {"x-flipped: 2 D1 - D0 - 1 = 25 gives pair 12", 90, 0x81, 12},
        {"unflipped centre: pair 8", 100, 0x80, 8},
        {"x-flipped centre: 2 D1 - D0 - 1 = 15 gives pair 7", 100, 0x81, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        for (u32 i = 0; i < 17; ++i) set_ram8(profile + i, 4 + i);   // entry i rises i pixels
        const u32 rise = r.column;
        // py puts the player's box bottom 0 below the raised top: D3 = 4 on the upper side.
        const u16 py = static_cast<u16>(200 - rise - 27);
        setup_player(r.px, py, 0, 0x0100, 0, air);
        const u32 o = setup_object(obj_slot, 100, 200, 16, 0, 0, r.draw_flags);
        m68k.a[0] = o;
        m68k.a[2] = profile;
        set_box(16, 8, 0, 0);
        call(entry::obj_solid_contact_heightmap);
        EXPECT_EQ(static_cast<int32_t>(m68k.d[4]), -1);
        EXPECT_EQ(ram16(obj0 + obj_y), py - 1);
        EXPECT_EQ(ram8(o + obj_routine2), 2);
    }
}

// A flipped object with the player on its right edge reads the profile at A2 + $7FFF;
// the rise is taken in 8 bits (entry below entry 0 wraps to a large rise).
TEST_F(ContactFixture, HeightProfileEdgeAndByteWrap) {
    constexpr u32 profile = 0xFF0100;
    set_ram8(profile, 20);
    set_ram8(profile + 0x7FFF, 30);   // rise 10
    // With a rise of 10 the player's box bottom meets the raised top exactly (D3 = 0): a
    // corner graze on the right edge, D4 1. Any other rise leaves it apart.
    setup_player(116, static_cast<u16>(200 - 10 - 27 - 4), 0, 0x0100, 0, air);
    u32 o = setup_object(obj_slot, 100, 200, 16, 0, 0, 0x81);
    m68k.a[0] = o;
    m68k.a[2] = profile;
    set_box(16, 8, 0, 0);
    call(entry::obj_solid_contact_heightmap);
    EXPECT_EQ(m68k.d[4], 1u);

    // Entry 3 below entry 0: the rise is (5 - 20) & $FF = 241, not -15; the player lands
    // 241 pixels above the plain top.
    SetUp();
    set_ram8(profile, 20);
    set_ram8(profile + 3, 5);
    const u16 py = static_cast<u16>(200 - 241 - 27);
    setup_player(90, py, 0, 0x0100, 0, air);
    o = setup_object(obj_slot, 100, 200, 16, 0, 0, 0x80);
    m68k.a[0] = o;
    m68k.a[2] = profile;
    set_box(16, 8, 0, 0);
    call(entry::obj_solid_contact_heightmap);
    EXPECT_EQ(static_cast<int32_t>(m68k.d[4]), -1);
    EXPECT_EQ(ram16(obj0 + obj_y), static_cast<u16>(py - 1));
}

}   // namespace
