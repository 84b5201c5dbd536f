// Sliding platform: the set-up by zone and size, the oscillator types, the wait for a
// rider handing over to a slide, the slides' stop at a wall, the fall, the hidden
// switch-waiting type (from either routine, the stack balanced), the shuttle's travel,
// rest and return, and the range test on the base x.
#include <gtest/gtest.h>

#include <vector>

#include "game_ram.h"   // scrl, zone
#include "level/level.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "platforms/sliding_platform.h"
#include "player/player.h"
#include "scenery/scenery_switch.h"
#include "stand_in.h"

using namespace objects_scene_test;

namespace {

constexpr u32 platform_slot = 40;
constexpr u16 px0 = 0x1000;
constexpr u16 py0 = 0x0300;

// The movement-type table of the fixture's cartridge.
enum : u8 {
    type_osc_x = 0,
    type_wait_rider = 1,
    type_slide_next = 2,
    type_slide_stop = 3,
    type_fall = 4,
    type_osc_y = 5,
    type_wait_switch = 6,   // three back: the slide and stop
    type_hidden = 7,
    type_shuttle = 8,   // one back: hidden
};
// Size entries {draw_width, map_frame}.
constexpr u8 sizes[5][2] = {{0x20, 0}, {0x10, 1}, {0x0A, 2}, {0x18, 3}, {0x30, 4}};

std::int16_t wall_distance = 0x40;
std::int16_t floor_distance = 0x40;
std::vector<u16> wall_offsets;   // D3 of each wall probe

void stub_wall(u32) {
    wall_offsets.push_back(static_cast<u16>(m68k.d[3]));
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | static_cast<u16>(wall_distance);
    kit::rts();
}
void stub_floor(u32) {
    m68k.d[1] = (m68k.d[1] & 0xFFFF0000u) | static_cast<u16>(floor_distance);
    kit::rts();
}

struct SlidingFixture : ObjectsSceneFixture {
    u32 p = 0;
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        wall_distance = 0x40;
        floor_distance = 0x40;
        wall_offsets.clear();
        routine_table(sliding_platform_routines, {entry::obj_sliding_platform_init.addr,
                                                  entry::obj_sliding_platform_unridden.addr,
                                                  entry::obj_sliding_platform_ridden.addr});
        for (u32 n = 0; n < 5; ++n) {
            set_rom8(sliding_platform_sizes + 2 * n, sizes[n][0]);
            set_rom8(sliding_platform_sizes + 2 * n + 1, sizes[n][1]);
        }
        const u32 osc_x = entry::obj_sliding_platform_osc_x.addr;
        routine_table(
            sliding_platform_types,
            {osc_x, entry::obj_sliding_platform_wait_rider.addr,
             entry::obj_sliding_platform_slide_next.addr,
             entry::obj_sliding_platform_slide_stop.addr, entry::obj_sliding_platform_fall.addr,
             entry::obj_sliding_platform_osc_y.addr, entry::obj_sliding_platform_wait_switch.addr,
             entry::obj_sliding_platform_hidden.addr, entry::obj_sliding_platform_shuttle.addr,
             osc_x, osc_x, osc_x});
        player(px0 - 0x100, py0);
        set_ram16(scrl, px0 - 0xA0);
        p = make_obj(platform_slot, 0x52);
        set_ram16(p + obj_x, px0);
        set_ram16(p + obj_y, py0);
    }
    void frame() {
        m68k.a[0] = p;
        call(entry::obj_sliding_platform);
    }
    void setup(u8 variant, u8 status = 0) {
        set_ram8(p + obj_variant, variant);
        set_ram8(p + obj_status, status);
        frame();
    }
    // The player on the ground, feet on the platform's top: the next landing test lands
    // him.
    void player_on_top() const {
        player(ram16(p + obj_x), static_cast<u16>(ram16(p + obj_y) - 0x1E));
    }
};

}   // namespace

GAME_STAND_IN(obj_wall_distance_right, stub_wall)
GAME_STAND_IN(obj_floor_distance, stub_floor)

namespace {

TEST_F(SlidingFixture, SetUpByZoneAndSize) {
    struct Case {
        const char* name;
        u8 zone, variant;
        u32 map;
        u16 tile_base;
        u8 half_height;
    };
    const Case cases[] = {
        {"zone 0", 0, 0x11, sliding_platform_map, 0x42B8, 0},
        {"zone 1", 1, 0x21, sliding_platform_map_z1, 0x43BC, 7},
        {"zone 5", 5, 0x41, sliding_platform_map, 0x4460, 0},
        {"zone 5, variant $28", 5, 0x28, sliding_platform_map, 0x22C0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(zone, c.zone);
        setup(c.variant);
        const u8* size = sizes[c.variant >> 4];
        EXPECT_EQ(ram8(p + obj_routine), 2);
        EXPECT_EQ(ram32(p + obj_sprite_map), c.map);
        EXPECT_EQ(ram16(p + obj_tile_base), c.tile_base);
        EXPECT_EQ(ram8(p + obj_half_height), c.half_height);
        EXPECT_EQ(ram8(p + obj_draw_width), size[0]);
        EXPECT_EQ(ram8(p + obj_map_frame), size[1]);
        EXPECT_EQ(ram8(p + obj_draw_flags), 4);
        EXPECT_EQ(ram8(p + obj_variant), c.variant & 0x0F);
        EXPECT_EQ(ram16(p + slide_base_x), px0);
        EXPECT_EQ(ram16(p + slide_base_y), py0);
        EXPECT_EQ(queued(4), 1u);   // the movement and display ran in the set-up frame
    }
}

// x = base - osc3 (mirrored: base + osc3 - $60); y = base - osc7 (mirrored: + osc7 - $80).
TEST_F(SlidingFixture, OscillatorTypes) {
    struct Case {
        u8 type, status, wave;
        int dx, dy;
    };
    const Case cases[] = {
        {type_osc_x, 0, 0x20, -0x20, 0},       {type_osc_x, 1, 0x20, 0x20 - 0x60, 0},
        {type_osc_x, 1, 0xFF, 0xFF - 0x60, 0}, {type_osc_y, 0, 0x50, 0, -0x50},
        {type_osc_y, 1, 0x50, 0, 0x50 - 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.type) << "/" << int(c.status) << "/" << int(c.wave));
        SetUp();
        set_ram8(osc3_value, c.wave);
        set_ram8(osc7_value, c.wave);
        setup(0x10 | c.type, c.status);
        EXPECT_EQ(ram16(p + obj_x), static_cast<u16>(px0 + c.dx));
        EXPECT_EQ(ram16(p + obj_y), static_cast<u16>(py0 + c.dy));
    }
}

// The type changes in the frame after the landing; the slide runs from the frame after
// that, carrying the player a pixel a frame with the base x.
TEST_F(SlidingFixture, WaitForRiderThenSlide) {
    setup(0x10 | type_wait_rider);
    player_on_top();
    frame();
    EXPECT_EQ(ram8(p + obj_routine), 4);
    EXPECT_EQ(ram8(p + obj_variant), type_wait_rider);
    frame();
    EXPECT_EQ(ram8(p + obj_variant), type_slide_next);
    EXPECT_EQ(ram16(p + obj_x), px0);
    frame();
    EXPECT_EQ(ram16(p + obj_x), px0 + 1);
    EXPECT_EQ(ram16(p + slide_base_x), px0 + 1);
    EXPECT_EQ(ram16(obj0 + obj_x), px0 + 1);   // carried
    EXPECT_EQ(wall_offsets, (std::vector<u16>{0x10}));
}

// A slide stops on the first frame the wall probe at x + draw_width is inside a wall,
// without moving in it: the slide-and-stop to type 0, the other to the next type.
TEST_F(SlidingFixture, SlideStopsAtAWall) {
    for (const u8 type : {type_slide_stop, type_slide_next}) {
        SCOPED_TRACE(int(type));
        SetUp();
        setup(0x30 | type);
        EXPECT_EQ(ram16(p + obj_x), px0 + 1);
        wall_distance = -1;
        frame();
        EXPECT_EQ(ram16(p + obj_x), px0 + 1);
        EXPECT_EQ(ram16(p + slide_base_x), px0 + 1);
        EXPECT_EQ(ram8(p + obj_variant), type == type_slide_stop ? 0 : type + 1);
        EXPECT_EQ(wall_offsets, (std::vector<u16>{0x18, 0x18}));
    }
}

// Falling: $18 more speed each frame until the floor probe is inside the floor, then on
// it with type 0.
TEST_F(SlidingFixture, FallToTheFloor) {
    setup(0x10 | type_fall);
    EXPECT_EQ(ram16(p + obj_yvel), 0x18);
    frame();
    EXPECT_EQ(ram16(p + obj_yvel), 0x30);
    floor_distance = -3;
    frame();   // moves by $30 / 256 (under a pixel in all), then lands
    EXPECT_EQ(ram16(p + obj_y), py0 - 3);
    EXPECT_EQ(ram16(p + obj_yvel), 0);
    EXPECT_EQ(ram8(p + obj_variant), 0);
}

// Waiting for switch 2 it is neither drawn nor solid; in the frame it sees the switch it
// is still hidden, then it runs the type three lower, drawn and solid.
TEST_F(SlidingFixture, HiddenUntilTheSwitch) {
    setup(0x10 | type_wait_switch);
    EXPECT_EQ(queued(4), 0u);
    player_on_top();
    frame();
    EXPECT_EQ(ram8(p + obj_routine), 2);   // no landing test
    set_ram8(switch_flags + 2, 1);
    frame();
    EXPECT_EQ(ram8(p + obj_variant), type_slide_stop);
    EXPECT_EQ(queued(4), 0u);
    EXPECT_EQ(ram16(p + obj_x), px0);
    frame();
    EXPECT_EQ(queued(4), 1u);
    EXPECT_EQ(ram16(p + obj_x), px0 + 1);
    EXPECT_EQ(ram8(p + obj_routine), 4);   // landed
}

// A ridden platform turning hidden ends its frame without carrying or display, and the
// object loop's stack is as it was (the call checks it).
TEST_F(SlidingFixture, HiddenWhileRidden) {
    setup(0x10 | type_wait_rider);
    player_on_top();
    frame();
    ASSERT_EQ(ram8(p + obj_routine), 4);
    const u16 shown = queued(4);
    set_ram8(p + obj_variant, type_hidden);
    set_ram16(p + slide_base_x, px0);
    set_ram16(obj0 + obj_y, 0);   // a carry would put him back on the top
    frame();
    EXPECT_EQ(queued(4), shown);
    EXPECT_EQ(ram16(obj0 + obj_y), 0);
    EXPECT_EQ(ram8(p + obj_id), 0x52);
}

// Out 2 x draw_width at 8 a frame, 300 frames' rest from the arrival, back at 8 a frame,
// then the type one lower; left first when mirrored.
TEST_F(SlidingFixture, ShuttleOutRestAndBack) {
    for (const u8 status : {u8{0}, u8{1}}) {
        SCOPED_TRACE(int(status));
        SetUp();
        const int dir = status ? -1 : 1;
        setup(0x10 | type_shuttle, status);   // first step out in the set-up frame
        std::vector<int> path{ram16(p + obj_x) - px0};
        int at_end = 0;
        while (ram8(p + obj_variant) == type_shuttle) {
            ASSERT_LT(path.size(), 400u);
            frame();
            const int d = static_cast<std::int16_t>(ram16(p + obj_x) - px0);
            if (d == dir * 0x20) ++at_end;
            path.push_back(d);
        }
        const std::vector<int> out{8 * dir, 16 * dir, 24 * dir, 32 * dir};
        EXPECT_EQ(std::vector<int>(path.begin(), path.begin() + 4), out);
        // Four frames arriving and at the end, 300 resting, the first step back after.
        EXPECT_EQ(at_end, 1 + 300);
        const std::vector<int> back{24 * dir, 16 * dir, 8 * dir, 0, 0};
        EXPECT_EQ(std::vector<int>(path.end() - 5, path.end()), back);
        EXPECT_EQ(ram8(p + obj_variant), type_hidden);
        EXPECT_EQ(ram16(p + slide_returning), 0);
    }
}

// With 2 x draw_width not a multiple of 8 the far end is never met: it keeps going.
TEST_F(SlidingFixture, ShuttlePassesAnEndOffItsStep) {
    setup(0x20 | type_shuttle);   // draw_width $0A: the end at +$14
    for (int n = 0; n < 9; ++n) frame();
    EXPECT_EQ(ram16(p + obj_x), px0 + 80);
    EXPECT_EQ(ram16(p + slide_wait), sliding_platform_shuttle_rest);
}

// The range test reads the base x: an oscillating platform far from its base stays while
// the base is in range; both range tests delete without giving the layout entry back,
// and their hook points end the routine first.
TEST_F(SlidingFixture, RangeTestOnTheBaseX) {
    set_ram8(osc3_value, 0xFF);
    set_ram8(p + obj_respawn_slot, 4);
    set_ram8(respawn_bytes + 4, 0x80);
    set_ram16(scrl, px0 + 0x80);   // x - 255 lies a column left of the range
    setup(0x10 | type_osc_x);
    EXPECT_EQ(ram8(p + obj_id), 0x52);
    EXPECT_EQ(ram16(p + obj_x), px0 - 0xFF);
    set_ram16(scrl, px0 + 0x100);
    hook_skip_point = 0x00FEDA;
    frame();
    EXPECT_EQ(ram8(p + obj_id), 0x52);
    hook_skip_point = 0;
    frame();
    EXPECT_EQ(ram8(p + obj_id), 0);
    EXPECT_EQ(ram8(respawn_bytes + 4), 0x80);

    SetUp();   // the hidden type's own test
    set_ram8(p + obj_respawn_slot, 4);
    set_ram8(respawn_bytes + 4, 0x80);
    setup(0x10 | type_hidden);
    set_ram16(scrl, px0 + 0x100);
    hook_skip_point = 0x00FFC4;
    frame();
    EXPECT_EQ(ram8(p + obj_id), 0x52);
    hook_skip_point = 0;
    frame();
    EXPECT_EQ(ram8(p + obj_id), 0);
    EXPECT_EQ(ram8(respawn_bytes + 4), 0x80);
}

}   // namespace
