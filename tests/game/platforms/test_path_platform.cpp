// Path motion and path platform: the speed routine's cases, the walking rules with their
// wraps and the switch reversal, the start-up of platforms and wheels, the group layout
// with too few free slots, riding, the wheel's frames and the range test with its act-2
// column. Every neighbour (platform routines, move, delete, free-slot search, display
// queue, display or despawn) runs as translated.
#include <array>
#include <utility>

#include "game_ram.h"   // scrl, act, level_frames
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "platforms/path_platform.h"
#include "player/player.h"
#include "player/player_followers.h"
#include "screens/palettes.h"

using namespace objects_scene_test;

namespace {

constexpr u32 slot = 40;
constexpr u32 list_area = 0x012700;      // the point lists, after the table
constexpr u32 member_lists = 0x06B400;   // the groups' member lists
constexpr u16 camera_x = 0x1000;         // margin column $0F80

using Point = std::pair<u16, u16>;

// Point list n of path_list_table at list_area + n x $100: header word (an unused high
// byte, then the size), reference x, the points.
u32 point_list(u32 n, u16 ref_x, std::initializer_list<Point> points, u8 size = 0) {
    const u32 at = list_area + 0x100 * n;
    set_rom16(path_list_table + 2 * n, at - path_list_table);
    set_rom16(at + path_list_header, 0x7700 | (size ? size : 4 * points.size()));
    set_rom16(at + path_list_ref_x, ref_x);
    u32 p = at + path_list_first;
    for (const Point& pt : points) {
        set_rom16(p, pt.first);
        set_rom16(p + 2, pt.second);
        p += 4;
    }
    return at;
}

// Member list of group layout k: count word, then x, y, variant words.
void member_list(u32 k, std::initializer_list<std::array<u16, 3>> members) {
    const u32 at = member_lists + 0x40 * k;
    set_rom16(objlayout_table + path_group_layout + 2 * k, at - objlayout_table);
    set_rom16(at, members.size() - 1);
    u32 p = at + 2;
    for (const auto& m : members) {
        set_rom_words(p, {m[0], m[1], 0xAA00u | m[2]});
        p += 6;
    }
}

u32 platform(u8 variant, u16 x = 0x1010, u16 y = 0x0300) {
    const u32 o = make_obj(slot, obj_id_path_platform);
    set_ram8(o + obj_variant, variant);
    set_ram16(o + obj_x, x);
    set_ram16(o + obj_y, y);
    m68k.a[0] = o;
    return o;
}

// A running platform of point list `list` (as its start-up leaves it): target point `offset / 4`,
// stepping by `step`, at (x, y).
u32 walker(u32 list, u8 offset, u8 step, u16 x, u16 y) {
    const u32 o = platform(0);
    set_ram8(o + obj_routine, 2);
    set_ram8(o + obj_draw_width, 0x10);
    set_ram8(o + path_list_size, rom8(list + path_list_header + 1));
    set_ram16(o + path_range_x, rom16(list + path_list_ref_x));
    set_ram32(o + path_points, list + path_list_first);
    set_ram8(o + path_point_offset, offset);
    set_ram8(o + path_step, step);
    set_ram16(o + path_target_x, rom16(list + path_list_first + offset));
    set_ram16(o + path_target_y, rom16(list + path_list_first + offset + 2));
    set_ram16(o + obj_x, x);
    set_ram16(o + obj_y, y);
    return o;
}

struct PathFixture : ObjectsSceneFixture {
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        routine_table(path_platform_routines,
                      {entry::obj_path_platform_init.addr, entry::obj_path_platform_idle.addr,
                       entry::obj_path_platform_ridden.addr, entry::obj_path_platform_wheel.addr});
        set_ram16(scrl, camera_x);
        set_ram8(act, 1);
    }
};

// ---- Path motion -------------------------------------------------------------------------

// The longer axis gets +-$100 and a zero fraction, the other (target - position) x 256 /
// the longer distance and the division's remainder; a tie and a zero distance go to y.
TEST_F(PathFixture, SpeedToTargetCases) {
    struct Case {
        const char* name;
        int dx, dy;   // target - position
        u16 xvel, yvel, x_fraction, y_fraction;
    } cases[] = {
        {"3 right, 1 below: x leads", 3, 1, 0x100, 0x55, 0, 0xFFFF},
        {"3 left, 3 above: a tie", -3, -3, 0xFF00, 0xFF00, 0, 0},
        {"straight below", 0, 5, 0, 0x100, 0, 0},
        {"on the target", 0, 0, 0, 0xFF00, 0, 0},
        {"2 left, 7 below: y leads", -2, 7, static_cast<u16>(-73), 0x100, 1, 0},
        {"7 left, 2 above", -7, -2, 0xFF00, static_cast<u16>(-73), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = platform(0, 0x2000, 0x0400);
        set_ram16(o + obj_x_fraction, 0x1234);
        set_ram16(o + obj_y_fraction, 0x5678);
        set_ram16(o + path_target_x, 0x2000 + c.dx);
        set_ram16(o + path_target_y, 0x0400 + c.dy);
        std::array<u8, obj_record_size> before{};
        for (u32 i = 0; i < obj_record_size; ++i) before[i] = ram8(o + i);
        call(entry::path_speed_to_target);
        EXPECT_EQ(ram16(o + obj_xvel), c.xvel);
        EXPECT_EQ(ram16(o + obj_yvel), c.yvel);
        EXPECT_EQ(ram16(o + obj_x_fraction), c.x_fraction);
        EXPECT_EQ(ram16(o + obj_y_fraction), c.y_fraction);
        for (u32 i = 0; i < obj_record_size; ++i) {
            if (i == obj_x_fraction || i == obj_x_fraction + 1 || i == obj_y_fraction ||
                i == obj_y_fraction + 1 || (i >= obj_xvel && i < obj_xvel + 4))
                continue;
            EXPECT_EQ(ram8(o + i), before[i]) << "byte +" << i;
        }
    }
}

// Equal distances: three frames of obj_move put the object on the point.
TEST_F(PathFixture, SpeedToTargetArrivesOnTheDiagonal) {
    const u32 o = platform(0, 0x2000, 0x0400);
    set_ram16(o + path_target_x, 0x2000 - 3);
    set_ram16(o + path_target_y, 0x0400 - 3);
    call(entry::path_speed_to_target);
    for (int i = 0; i < 3; ++i) call(entry::obj_move);
    EXPECT_EQ(ram32(o + obj_x), u32{0x2000 - 3} << 16);
    EXPECT_EQ(ram32(o + obj_y), u32{0x0400 - 3} << 16);
}

// ---- Walking rules -----------------------------------------------------------------------

// One move frame: an arrival steps by path_step with the wrap at both ends (a list of $80
// bytes or more stays on its last point going forward); the switch turns a platform back
// once and starts the group's reversal; otherwise nothing but obj_move.
TEST_F(PathFixture, MoveStepsWrapsAndReverses) {
    constexpr u8 fwd = 4, back = 0xFC;
    struct Case {
        const char* name;
        bool long_list, arrived_x, arrived_y, switch_on, reversed;
        u8 offset, step;
        u8 offset_after, step_after, reversed_after, group_active;
    } cases[] = {
        {"forward from the last point", false, true, true, false, false, 12, fwd, 0, fwd, 0, 0},
        {"backward from point 0", false, true, true, false, false, 0, back, 12, back, 0, 0},
        {"forward in the middle", false, true, true, false, false, 4, fwd, 8, fwd, 0, 0},
        {"y not there yet", false, true, false, false, false, 4, fwd, 4, fwd, 0, 0},
        {"x not there yet", false, false, true, false, false, 4, fwd, 4, fwd, 0, 0},
        {"long list, forward from the last", true, true, true, false, false, 0x7C, fwd, 0x7C, fwd,
         0, 0},
        {"switch: turn back to point 1", false, false, false, true, false, 8, fwd, 4, back, 1, 1},
        {"switch on an arrival", false, true, true, true, false, 8, fwd, 4, back, 1, 1},
        {"switch, turned already", false, false, false, true, true, 8, back, 8, back, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 list =
            c.long_list
                ? point_list(1, 0x1000, {}, 0x80)
                : point_list(0, 0x1000,
                             {{0x1000, 0x300}, {0x1040, 0x300}, {0x1040, 0x340}, {0x1000, 0x340}});
        if (c.long_list) set_rom_words(list + path_list_first + 0x7C, {0x1100, 0x0300});
        const u16 tx = rom16(list + path_list_first + c.offset);
        const u16 ty = rom16(list + path_list_first + c.offset + 2);
        const u32 o =
            walker(list, c.offset, c.step, c.arrived_x ? tx : tx - 2, c.arrived_y ? ty : ty + 2);
        set_ram8(o + path_reversed, c.reversed);
        set_ram8(switch_flags_0e, c.switch_on ? 0x80 : 0);
        set_ram16(o + obj_xvel, 0x0100);   // a speed an unmoved aim keeps
        set_ram16(o + obj_yvel, 0);
        const u16 x = ram16(o + obj_x), y = ram16(o + obj_y);
        call(entry::obj_path_platform_move);
        EXPECT_EQ(ram8(o + path_point_offset), c.offset_after);
        EXPECT_EQ(ram8(o + path_step), c.step_after);
        EXPECT_EQ(ram8(o + path_reversed), c.reversed_after);
        EXPECT_EQ(ram8(path_group_active), c.group_active);
        EXPECT_EQ(ram16(o + path_target_x), rom16(list + path_list_first + c.offset_after));
        EXPECT_EQ(ram16(o + path_target_y), rom16(list + path_list_first + c.offset_after + 2));
        if (!(c.arrived_x && c.arrived_y) && c.step_after == c.step) {
            EXPECT_EQ(ram16(o + obj_x), x + 1);   // the old speed, one frame
            EXPECT_EQ(ram16(o + obj_y), y);
        }
    }
}

// A platform halfway to point 2 when the switch comes on goes back to point 1, then on
// backward, wrapping from point 0 to the last point; the switch staying on changes nothing
// more.
TEST_F(PathFixture, SwitchReversalWalksBackAroundTheLoop) {
    const u32 list = point_list(0, 0x1000, {{100, 100}, {102, 100}, {102, 102}, {100, 102}});
    const u32 o = walker(list, 8, 4, 102, 101);
    set_ram8(switch_flags_0e, 1);
    const u8 offsets[] = {4, 0, 0, 12, 12, 8, 8, 4};
    const Point places[] = {{102, 100}, {101, 100}, {100, 100}, {100, 101},
                            {100, 102}, {101, 102}, {102, 102}, {102, 101}};
    for (u32 f = 0; f < std::size(offsets); ++f) {
        SCOPED_TRACE(f);
        call(entry::obj_path_platform_move);
        EXPECT_EQ(ram8(o + path_point_offset), offsets[f]);
        EXPECT_EQ(ram16(o + obj_x), places[f].first);
        EXPECT_EQ(ram16(o + obj_y), places[f].second);
    }
    EXPECT_EQ(ram8(o + path_step), 0xFCu);
}

// ---- Start-up ----------------------------------------------------------------------------

// Bits 4-6 choose the list, bits 0-3 the start point; with the group started the platform
// begins one point back (from point 0 the last point). The idle routine and the range
// test run in the same frame.
TEST_F(PathFixture, PlatformStartUp) {
    struct Case {
        u8 variant, group_active;
        u8 offset, step, reversed;
    } cases[] = {
        {0x25, 0, 0x14, 4, 0},
        {0x20, 1, 0x1C, 0xFC, 1},
        {0x23, 1, 0x08, 0xFC, 1},
        {0x03, 0, 0x0C, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.variant << " " << +c.group_active);
        SetUp();
        point_list(0, 0x1100, {{0, 0}, {0, 0}, {0, 0}, {0x1010, 0x0280}});
        std::initializer_list<Point> eight = {{0x1000, 0x200}, {0x1010, 0x200}, {0x1020, 0x200},
                                              {0x1030, 0x200}, {0x1040, 0x200}, {0x1050, 0x200},
                                              {0x1060, 0x200}, {0x1070, 0x200}};
        const u32 list2 = point_list(2, 0x1234, eight);
        set_ram8(path_group_active, c.group_active);
        const u32 o = platform(c.variant, 0x1010, 0x0300);
        call(entry::obj_path_platform);
        const u32 list = c.variant & 0x70 ? list2 : list_area;
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram32(o + obj_sprite_map), path_platform_map);
        EXPECT_EQ(ram16(o + obj_tile_base), path_platform_tile_base);
        EXPECT_EQ(ram8(o + obj_draw_flags), 4u);
        EXPECT_EQ(ram8(o + obj_draw_width), 0x10u);
        EXPECT_EQ(ram8(o + obj_draw_level), 4u);
        EXPECT_EQ(ram8(o + obj_map_frame), 4u);
        EXPECT_EQ(ram8(o + path_list_size), rom8(list + 1));
        EXPECT_EQ(ram16(o + path_range_x), rom16(list + path_list_ref_x));
        EXPECT_EQ(ram32(o + path_points), list + path_list_first);
        EXPECT_EQ(ram8(o + path_point_offset), c.offset);
        EXPECT_EQ(ram8(o + path_step), c.step);
        EXPECT_EQ(ram8(o + path_reversed), c.reversed);
        EXPECT_EQ(ram16(o + path_target_x), rom16(list + path_list_first + c.offset));
        EXPECT_EQ(ram16(o + path_target_y), rom16(list + path_list_first + c.offset + 2));
        EXPECT_EQ(ram8(path_group_active), c.group_active);
        EXPECT_EQ(queued(4), 1u);
    }
    // The aim and one frame of the move: point 5 of list 2 lies $40 right and $100 up.
    SetUp();
    point_list(2, 0x1234,
               {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0x1050, 0x0200}, {0, 0}, {0, 0}});
    const u32 o = platform(0x25, 0x1010, 0x0300);
    call(entry::obj_path_platform);
    EXPECT_EQ(ram16(o + obj_xvel), 0x40u);
    EXPECT_EQ(ram16(o + obj_yvel), 0xFF00u);
    EXPECT_EQ(ram32(o + obj_x), 0x10104000u);
    EXPECT_EQ(ram32(o + obj_y), 0x02FF0000u);
}

// Variant $7F is a wheel: routine 6, its own tiles and level, and it turns at once; it is
// displayed once (by display or despawn on its own x, not by the main's test).
TEST_F(PathFixture, WheelStartUp) {
    const u32 o = platform(path_variant_wheel);
    set_ram16(o + path_range_x, 0x4000);   // out of range: not the wheel's test
    call(entry::obj_path_platform);
    EXPECT_EQ(ram8(o + obj_routine), 6u);
    EXPECT_EQ(ram16(o + obj_tile_base), path_wheel_tile_base);
    EXPECT_EQ(ram8(o + obj_draw_level), 1u);
    EXPECT_EQ(ram8(o + obj_map_frame), 1u);   // level_frames 0
    EXPECT_EQ(ram8(o + obj_id), obj_id_path_platform);
    EXPECT_EQ(queued(1), 1u);
    EXPECT_EQ(queued(4), 0u);
}

// ---- Group layout ------------------------------------------------------------------------

// Three members, one free dynamic slot: the leader becomes member 1, member 2 takes the
// slot, member 3 is not made; the leader is neither tested nor displayed this frame, and
// starts up as member 1 in the next.
TEST_F(PathFixture, GroupLeaderLaysOutWhatFits) {
    member_list(3, {{0x1100, 0x0200, 0x01}, {0x1140, 0x0210, 0x12}, {0x1180, 0x0220, 0x23}});
    point_list(0, 0x1100, {{0x1100, 0x0200}, {0x1140, 0x0200}});
    for (u32 s = 32; s < obj_slot_count; ++s) make_obj(s, 0x01);
    make_obj(70, 0);
    const u32 o = platform(0x93, 0x5000, 0x0100);   // group $13, layout 3
    set_ram8(o + obj_respawn_slot, 5);
    set_ram8(respawn_bytes + 5, 0x80);
    call(entry::obj_path_platform);
    EXPECT_EQ(ram8(path_group_spawned + 0x13), 1u);
    EXPECT_EQ(ram8(o + obj_id), obj_id_path_platform);
    EXPECT_EQ(ram16(o + obj_x), 0x1100u);
    EXPECT_EQ(ram16(o + obj_y), 0x0200u);
    EXPECT_EQ(ram8(o + obj_variant), 0x01u);
    EXPECT_EQ(ram8(o + path_group_id), 0x93u);
    EXPECT_EQ(ram8(o + obj_routine), 0u);
    const u32 m2 = obj_slot_addr(70);
    EXPECT_EQ(ram8(m2 + obj_id), obj_id_path_platform);
    EXPECT_EQ(ram16(m2 + obj_x), 0x1140u);
    EXPECT_EQ(ram16(m2 + obj_y), 0x0210u);
    EXPECT_EQ(ram8(m2 + obj_variant), 0x12u);
    EXPECT_EQ(ram8(m2 + path_group_id), 0u);
    for (u32 s = 32; s < obj_slot_count; ++s) {
        if (s != slot && s != 70) {
            EXPECT_EQ(ram8(obj_slot_addr(s) + obj_id), 0x01u) << s;
        }
    }
    for (u32 level = 0; level < 8; ++level) EXPECT_EQ(queued(level), 0u);
    EXPECT_EQ(ram8(respawn_bytes + 5), 0x80u);

    call(entry::obj_path_platform);   // next frame: member 1 starts up on list 0, point 1
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + path_point_offset), 4u);
    EXPECT_EQ(ram8(o + path_group_id), 0x93u);
    EXPECT_EQ(queued(4), 1u);
}

// A leader whose group is out already deletes itself: nothing laid out, and its cleared
// slot is not queued (at camera x 0 the main's test would keep a record at x 0).
// Groups 6 and up take bit 0 of the bytes past the six of their own (zone_push_active,
// player_ctrl_lock), leaving their other bits.
TEST_F(PathFixture, GroupLeaderBitsAndTheGroupAlreadyOut) {
    struct Case {
        u8 variant;
        u32 byte;
        u8 before, after;
        bool laid_out;
    } cases[] = {
        {0x82, path_group_spawned + 2, 0x00, 0x01, true},
        {0x82, path_group_spawned + 2, 0x01, 0x01, false},
        {0x86, zone_push_active, 0x80, 0x81, true},
        {0x87, player_ctrl_lock, 0x01, 0x01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.variant << " " << +c.before);
        SetUp();
        member_list(c.variant & 0xF, {{0x1100, 0x0200, 0x01}, {0x1140, 0x0210, 0x12}});
        set_ram8(c.byte, c.before);
        set_ram16(scrl, 0);
        const u32 o = platform(c.variant, 0x1010, 0x0300);
        call(entry::obj_path_platform);
        EXPECT_EQ(ram8(c.byte), c.after);
        EXPECT_EQ(ram8(o + obj_id), c.laid_out ? obj_id_path_platform : 0u);
        EXPECT_EQ(ram8(obj_slots_dynamic + obj_id), c.laid_out ? obj_id_path_platform : 0u);
        for (u32 level = 0; level < 8; ++level) EXPECT_EQ(queued(level), 0u) << level;
    }
}

// ---- Riding ------------------------------------------------------------------------------

// A falling player landing on the idle platform stands on it (routine 4); while ridden
// the platform carries him by its x change onto its top, also in the frame in which he
// jumps off (routine back to 2).
TEST_F(PathFixture, LandRideAndLeave) {
    const u32 list = point_list(0, 0x1000, {{0x1000, 0x0300}, {0x1040, 0x0300}});
    const u32 o = walker(list, 4, 4, 0x1010, 0x0300);
    call(entry::path_speed_to_target);
    player(0x1008, 0x0300 - 8 - 0x13 + 2);   // feet 2 pixels below the top
    set_ram16(player_yvel, 0x0100);
    call(entry::obj_path_platform);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    EXPECT_EQ(ram16(player_y), 0x0300u - 9 - 0x13);
    EXPECT_NE(ram8(o + obj_status) & (1 << status_player_standing), 0);

    call(entry::obj_path_platform);   // ridden: one pixel right
    EXPECT_EQ(ram16(o + obj_x), 0x1012u);
    EXPECT_EQ(ram16(player_x), 0x1009u);
    EXPECT_EQ(ram16(player_y), 0x0300u - 9 - 0x13);

    set_ram8(obj0 + obj_status, ram8(obj0 + obj_status) | 0x02);   // in the air
    set_ram16(player_y, 0x0280);
    call(entry::obj_path_platform);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + obj_status) & (1 << status_player_standing), 0);
    EXPECT_EQ(ram16(player_x), 0x100Au);
    EXPECT_EQ(ram16(player_y), 0x0300u - 9 - 0x13);
}

// ---- Wheel -------------------------------------------------------------------------------

// The frame steps only when level_frames is a multiple of 4: forward 0-3 before the group
// starts, backward after; the wheel is kept or removed on its own x.
TEST_F(PathFixture, WheelTurnsEveryFourthFrame) {
    struct Case {
        u8 group_active;
        u16 frames;
        u8 before, after;
    } cases[] = {
        {0, 0, 0, 1}, {0, 4, 3, 0}, {0, 1, 2, 2}, {0, 2, 2, 2},
        {0, 3, 2, 2}, {1, 0, 0, 3}, {1, 8, 2, 1}, {1, 7, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << +c.group_active << " " << c.frames);
        SetUp();
        const u32 o = platform(path_variant_wheel);
        set_ram8(o + obj_routine, 6);
        set_ram8(o + obj_draw_level, 1);
        set_ram8(o + obj_map_frame, c.before);
        set_ram8(path_group_active, c.group_active);
        set_ram16(level_frames, c.frames);
        call(entry::obj_path_platform);
        EXPECT_EQ(ram8(o + obj_map_frame), c.after);
        EXPECT_EQ(queued(1), 1u);
    }
    SetUp();
    const u32 o = platform(path_variant_wheel, 0x3000);
    set_ram8(o + obj_routine, 6);
    set_ram8(o + obj_respawn_slot, 9);
    set_ram8(respawn_bytes + 9, 0x81);
    set_ram16(o + path_range_x, camera_x);
    call(entry::obj_path_platform);
    EXPECT_EQ(ram8(o + obj_id), 0u);
    EXPECT_EQ(ram8(respawn_bytes + 9), 0x01u);
}

// ---- Range test --------------------------------------------------------------------------

// On the reference x: kept within the six columns from the margin column; in act 2 also
// the column just left of it. A group's first platform frees its group bit when deleted;
// respawn_flags stay; a non-zero scene hook leaves the platform alone.
TEST_F(PathFixture, RangeTestOnTheReferenceX) {
    struct Case {
        u8 act_no;
        u16 range_x;
        u8 group_id;
        bool stays;
    } cases[] = {
        {1, 0x0F80, 0, true},     {1, 0x1200, 0, true},     {1, 0x127F, 0, true},
        {1, 0x1280, 0x82, false}, {1, 0x0F7F, 0x82, false}, {2, 0x0F7F, 0x82, true},
        {2, 0x0F00, 0x82, true},  {2, 0x0EFF, 0x82, false}, {2, 0x1280, 0, false},
        {0, 0x0F00, 0, false},    {1, 0x0F7F, 0x87, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << +c.act_no << " " << c.range_x);
        SetUp();
        const u32 list = point_list(0, 0x1000, {{0x1000, 0x0300}, {0x1040, 0x0300}});
        const u32 o = walker(list, 4, 4, 0x1010, 0x0300);
        set_ram8(o + obj_draw_level, 4);
        set_ram16(o + path_range_x, c.range_x);
        set_ram8(o + path_group_id, c.group_id);
        set_ram8(o + obj_respawn_slot, 3);
        set_ram8(respawn_bytes + 3, 0x80);
        const u32 group_byte = path_group_spawned + (c.group_id & 0x7F);
        set_ram8(group_byte, 0x41);
        set_ram8(act, c.act_no);
        call(entry::obj_path_platform);
        EXPECT_EQ(ram8(o + obj_id), c.stays ? obj_id_path_platform : 0u);
        EXPECT_EQ(queued(4), c.stays ? 1u : 0u);
        EXPECT_EQ(ram8(respawn_bytes + 3), 0x80u);
        EXPECT_EQ(ram8(group_byte), (c.stays || !(c.group_id & 0x80)) ? 0x41u : 0x40u);
    }
    SetUp();
    const u32 list = point_list(0, 0x1000, {{0x1000, 0x0300}, {0x1040, 0x0300}});
    const u32 o = walker(list, 4, 4, 0x1010, 0x0300);
    set_ram16(o + path_range_x, 0x4000);
    hook_skip_point = 0x012360;
    call(entry::obj_path_platform);
    EXPECT_EQ(ram8(o + obj_id), obj_id_path_platform);
    EXPECT_EQ(queued(4), 0u);
}

}   // namespace
