// Scenery, press switch, proximity door and push contact: the mains through their ROM
// routine tables, the range test of both small families, the press box, the door's
// opening side and solidity, and the push contact's sides, underside and end.
#include "game_ram.h"   // scrl
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_land_fixture.h"
#include "scenery/scenery_switch.h"
#include "stand_in.h"

GAME_STAND_IN(obj_display_or_despawn, objects_land_test::stub_display_or_despawn)

using namespace objects_land_test;

namespace {

constexpr u32 slot = 40;
constexpr u8 in_air = 1 << player_status_in_air;
constexpr u8 pushing = 1 << player_status_pushing;
constexpr u8 o_pushing = 1 << status_player_pushing;

void player(u16 x, u16 y, u8 hh = 0x13) {
    make_obj(0, obj_id_player);
    set_ram16(obj0 + obj_x, x);
    set_ram16(obj0 + obj_y, y);
    set_ram8(obj0 + obj_half_height, hh);
    set_ram8(obj0 + obj_routine, 2);
}
u16 queued(u32 level) {
    return ram16(display_queue + level * display_queue_level_size) / 2;
}
// A routine table: word offsets of the given entries from the table.
void routine_table(u32 table, std::initializer_list<u32> entries) {
    u32 at = table;
    for (u32 e : entries) {
        set_rom16(at, e - table);
        at += 2;
    }
}

// A fresh scenery record of variant 3 reads the entry at $00884C, runs its set-up and
// range check in the same frame and is queued.
TEST_F(ObjectsLandFixture, SceneryCopiesItsEntry) {
    routine_table(scenery_routines,
                  {entry::obj_scenery_init.addr, entry::obj_scenery_range_check.addr});
    set_rom32(0x00884C, 0x00123456);
    set_rom16(0x00884C + 4, 0x2345);
    set_rom_bytes(0x00884C + 6, {7, 0x18, 3, 0x86});
    set_rom8(scenery_table + 6, 0xEE);   // variant 0's frame, not to be read
    const u32 o = make_obj(slot, 0x1C);
    set_ram8(o + obj_variant, 3);
    set_ram8(o + obj_draw_flags, 1);
    set_ram16(o + obj_x, 0x100);
    m68k.a[0] = o;
    call(entry::obj_scenery);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram32(o + obj_sprite_map), 0x00123456u);
    EXPECT_EQ(ram16(o + obj_tile_base), 0x2345u);
    EXPECT_EQ(ram8(o + obj_draw_flags), 5u);
    EXPECT_EQ(ram8(o + obj_map_frame), 7u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x18u);
    EXPECT_EQ(ram8(o + obj_draw_level), 3u);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x86u);
    EXPECT_EQ(queued(3), 1u);
}

// The range test with camera x $1000 for both families: $0F80 and $1200 stay, $1280
// and $0F00 (wrapping) go; the press switch is queued even when it deletes itself, and
// neither touches respawn_flags.
TEST_F(ObjectsLandFixture, RangeTestOfBothFamilies) {
    struct Case {
        u16 x;
        bool stays;
    } cases[] = {{0x0F80, true}, {0x1200, true}, {0x1280, false}, {0x0F00, false}};
    for (const Case& c : cases) {
        for (bool is_switch : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << c.x << (is_switch ? " switch" : " scenery"));
            SetUp();
            player(0, 0);
            set_ram16(scrl, 0x1000);
            const u32 o = make_obj(slot, 0x1C);
            set_ram16(o + obj_x, c.x);
            set_ram8(o + obj_draw_level, 5);
            set_ram8(o + obj_respawn_slot, 4);
            set_ram8(respawn_bytes + 4, 0x80);
            m68k.a[0] = o;
            call(is_switch ? entry::obj_press_switch_display : entry::obj_scenery_range_check);
            EXPECT_EQ(ram8(o + obj_id) != 0, c.stays);
            EXPECT_EQ(queued(5), is_switch || c.stays ? 1u : 0u);
            EXPECT_EQ(ram8(respawn_bytes + 4), 0x80u);
            EXPECT_EQ(hook_points, std::vector<u32>{is_switch ? 0x0088D0u : 0x008822u});
        }
    }
    // A hook answering 1 ends the scenery's routine with nothing queued or deleted.
    SetUp();
    set_ram16(scrl, 0x1000);
    hook_skip_point = 0x008822;
    const u32 o = make_obj(slot, 0x1C);
    set_ram16(o + obj_x, 0x1280);
    m68k.a[0] = o;
    call(entry::obj_scenery_range_check);
    EXPECT_EQ(ram8(o + obj_id), 0x1Cu);
    EXPECT_EQ(queued(0), 0u);
}

// The plate at x $400, y $200 with a player of half_height $13: his feet must lie from
// y $1F1 to $200 and his x from $3F0 to $40F; pressed, it is drawn 2 lower and the word
// at switch_flags is $0001, and stepping off leaves that word.
TEST_F(ObjectsLandFixture, PressSwitch) {
    routine_table(switch_routines,
                  {entry::obj_press_switch_init.addr, entry::obj_press_switch_main.addr});
    struct Case {
        const char* name;
        u16 px, py;
        bool pressed;
    } cases[] = {
        {"feet at plate y - 16", 0x400, 0x1DD, false},
        {"feet at plate y - 15", 0x400, 0x1DE, true},
        {"feet at plate y", 0x400, 0x1ED, true},
        {"feet below plate y", 0x400, 0x1EE, false},
        {"x $3F0", 0x3F0, 0x1E0, true},
        {"x $40F", 0x40F, 0x1E0, true},
        {"x $3EF", 0x3EF, 0x1E0, false},
        {"x $410", 0x410, 0x1E0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        routine_table(switch_routines,
                      {entry::obj_press_switch_init.addr, entry::obj_press_switch_main.addr});
        set_ram16(scrl, 0x380);
        player(c.px, c.py);
        const u32 o = make_obj(slot, 0x32);
        set_ram16(o + obj_x, 0x400);
        set_ram16(o + obj_y, 0x200);
        m68k.a[0] = o;
        call(entry::obj_press_switch);   // set-up and the first press test
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram32(o + obj_sprite_map), press_switch_map);
        EXPECT_EQ(ram16(o + obj_tile_base), 0x4000u);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x10u);
        EXPECT_EQ(ram8(o + obj_draw_level), 5u);
        EXPECT_EQ(ram16(o + press_switch_base_y), 0x200u);
        EXPECT_EQ(ram16(o + obj_y), c.pressed ? 0x202u : 0x200u);
        EXPECT_EQ(ram16(switch_flags), c.pressed ? 1u : 0u);
        EXPECT_EQ(queued(5), 1u);
        // The next frame with the player gone: back at base y, the word kept.
        set_ram16(obj0 + obj_x, 0);
        m68k.a[0] = o;
        call(entry::obj_press_switch);
        EXPECT_EQ(ram16(o + obj_y), 0x200u);
        EXPECT_EQ(ram16(switch_flags), c.pressed ? 1u : 0u);
    }
}

// The door at $300: unflipped it opens for x $2C0-$2FF, flipped for $300-$33F; x below
// $40 never opens it; every frame ends at obj_display_or_despawn.
TEST_F(ObjectsLandFixture, ProximityDoorOpensOnItsSide) {
    struct Case {
        u16 px;
        u8 flip;
        bool opens;
    } cases[] = {
        {0x2C0, 0, true},  {0x2BF, 0, false}, {0x2FF, 0, true}, {0x300, 0, false},
        {0x310, 0, false}, {0x300, 1, true},  {0x33F, 1, true}, {0x340, 1, false},
        {0x2FF, 1, false}, {0x20, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.px << " flip " << int(c.flip));
        SetUp();
        routine_table(door_routines,
                      {entry::obj_proximity_door_init.addr, entry::obj_proximity_door_main.addr});
        // Scripts: 0 shows frame 0, 1 shows frame 1; each holds its frame.
        set_rom_words(door_anims, {4, 8});
        set_rom_bytes(door_anims + 4, {0x7F, 0, 0xFF, 0, 0x7F, 1, 0xFF});
        player(c.px, 0x500);   // far below: no solid contact
        const u32 o = make_obj(slot, 0x2D);
        set_ram16(o + obj_x, 0x300);
        set_ram16(o + obj_y, 0x200);
        set_ram8(o + obj_status, c.flip);
        m68k.a[0] = o;
        call(entry::obj_proximity_door);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram32(o + obj_sprite_map), door_map);
        EXPECT_EQ(ram16(o + obj_tile_base), 0x42E8u);
        EXPECT_EQ(ram8(o + obj_draw_flags) & 4, 4);
        EXPECT_EQ(ram8(o + obj_anim_id), c.opens ? 1u : 0u);
        EXPECT_EQ(ram8(o + obj_map_frame), c.opens ? 1u : 0u);
        EXPECT_EQ(despawn_calls, std::vector<u32>{o});
    }
}

// Solid on frame 0 only: a player walking into the door from its closed side is put at
// the edge of its box, x + $11, and passes while the door shows frame 1.
TEST_F(ObjectsLandFixture, ProximityDoorSolidOnlyWhenClosed) {
    set_rom_words(door_anims, {4, 8});
    set_rom_bytes(door_anims + 4, {0x7F, 0, 0xFF, 0, 0x7F, 1, 0xFF});
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        player(0x300 + 0x11 - 3, 0x200);
        set_ram16(obj0 + obj_xvel, 0xFF00);   // walking left, into the door
        const u32 o = make_obj(slot, 0x2D);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_draw_flags, 0x84);   // drawn last frame
        set_ram16(o + obj_x, 0x300);
        set_ram16(o + obj_y, 0x200);
        set_ram8(o + obj_anim_id, open ? 1 : 0);
        set_ram8(o + obj_anim_prev, open ? 1 : 0);
        set_ram8(o + obj_anim_timer, 0x10);
        set_ram8(o + obj_map_frame, open ? 1 : 0);
        m68k.a[0] = o;
        call(entry::obj_proximity_door_solid);
        EXPECT_EQ(ram16(obj0 + obj_x), open ? 0x30Eu : 0x311u);
        EXPECT_EQ(ram16(obj0 + obj_xvel), open ? 0xFF00u : 0u);
    }
}

// The push contact with the push wall's box (D1 $13, D2 $28) at (0x200, 0x200).
TEST_F(ObjectsLandFixture, PushContact) {
    struct Case {
        const char* name;
        u16 px, py, xvel, yvel;
        u8 pstatus, ostatus = 0;
        u16 ctrl = 0;
        int d4;
        u16 e_px, e_py, e_xvel, e_yvel;
        u8 e_pstatus, e_ostatus;
        u16 e_anim = 0x0505;
    } cases[] = {
        {"centred, standing", 0x200, 0x200, 0, 0, 0, 0, 0, 1, 0x200 - 0x13, 0x200, 0, 0, pushing,
         o_pushing},
        {"centred, walking right", 0x200, 0x200, 0x100, 0, 0, 0, 0, 1, 0x200 - 0x13, 0x200, 0, 0,
         pushing, o_pushing},
        {"centred, walking left", 0x200, 0x200, 0xFF00, 0, 0, 0, 0, 1, 0x200, 0x200, 0xFF00, 0,
         pushing, o_pushing},
        {"right half, walking left", 0x20A, 0x200, 0xFF00, 0, 0, 0, 0, 1, 0x213, 0x200, 0, 0,
         pushing, o_pushing},
        {"on the right edge", 0x213, 0x200, 0xFF00, 0, 0, 0, 0, 1, 0x213, 0x200, 0xFF00, 0, pushing,
         o_pushing},
        {"in the air at the side", 0x1F0, 0x200, 0x100, 0, in_air | pushing, o_pushing, 0, 1, 0x1ED,
         0x200, 0, 0, in_air, 0},
        {"jumping into the bottom", 0x200, 0x200 + 0x3B - 2, 0, 0xF800, in_air, 0, 0, -1, 0x200,
         0x200 + 0x28 + 0x13, 0, 0, in_air, 0},
        {"falling onto the top", 0x200, 0x200 - 0x3B + 2, 0, 0x0400, in_air, 0, 0, -1, 0x200,
         0x200 - 0x3B + 2, 0, 0x400, in_air, 0},
        {"first frame without contact", 0x100, 0x200, 0, 0, pushing, o_pushing, 0, 0, 0x100, 0x200,
         0, 0, 0, 0, 0x0001},
        {"later frames without contact", 0x100, 0x200, 0, 0, 0, 0, 0, 0, 0x100, 0x200, 0, 0, 0, 0},
        {"locked by bit 7 ends the push", 0x200, 0x200, 0, 0, pushing, o_pushing, 0x80, 0, 0x200,
         0x200, 0, 0, 0, 0, 0x0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(c.px, c.py);
        set_ram16(obj0 + obj_xvel, c.xvel);
        set_ram16(obj0 + obj_inertia, c.xvel);
        set_ram16(obj0 + obj_yvel, c.yvel);
        set_ram8(obj0 + obj_status, c.pstatus);
        set_ram16(obj0 + obj_anim_id, 0x0505);
        set_ram8(player_ctrl_lock, c.ctrl);
        const u32 o = make_obj(slot, 0x44);
        set_ram16(o + obj_x, 0x200);
        set_ram16(o + obj_y, 0x200);
        set_ram8(o + obj_status, c.ostatus);
        m68k.a[0] = o;
        m68k.d[1] = 0x13;
        m68k.d[2] = 0x28;
        call(entry::obj_push_contact);
        EXPECT_EQ(static_cast<int>(m68k.d[4]), c.d4);
        EXPECT_EQ(areg(1), obj0);
        EXPECT_EQ(ram16(obj0 + obj_x), c.e_px);
        EXPECT_EQ(ram16(obj0 + obj_y), c.e_py);
        EXPECT_EQ(ram16(obj0 + obj_xvel), c.e_xvel);
        EXPECT_EQ(ram16(obj0 + obj_inertia), c.e_xvel);
        EXPECT_EQ(ram16(obj0 + obj_yvel), c.e_yvel);
        EXPECT_EQ(ram8(obj0 + obj_status), c.e_pstatus);
        EXPECT_EQ(ram8(o + obj_status), c.e_ostatus);
        EXPECT_EQ(ram16(obj0 + obj_anim_id), c.e_anim);
    }
}

}   // namespace
