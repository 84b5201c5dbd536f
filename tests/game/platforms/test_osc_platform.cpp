// The oscillator platforms (size entries, movement types, the sinking type with its
// trail, the child list and the cleanup or range test at the end of a frame) and the
// trail hazard, as single objects and together in the object loop.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies_fixture.h"
#include "game_ram.h"
#include "level/level.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

namespace enemies_test {
namespace {

constexpr u32 plat_slot = 32;
constexpr u16 plat_x = 0x0300, plat_y = 0x0280;
constexpr u32 heightmap = 0x00B400;     // size entry 0's heightmap
constexpr u32 heightmap_2 = 0x00B480;   // size entry 1's
constexpr u32 heightmap_len = 0x48;

u8 height_at(u32 column) {
    return static_cast<u8>((column * 3) & 0x1F);
}

struct OscPlatform : EnemiesFixture {
    void SetUp() override {
        EnemiesFixture::SetUp();
        // Size 0: $40 wide each side, frame 0; size 1: $20, frame 2.
        set_rom16(osc_plat_sizes + 0, heightmap - osc_plat_sizes);
        set_rom_bytes(osc_plat_sizes + 2, {0, 0x40});
        set_rom16(osc_plat_sizes + 4, heightmap_2 - osc_plat_sizes);
        set_rom_bytes(osc_plat_sizes + 6, {2, 0x20});
        for (u32 i = 0; i < heightmap_len; ++i) {
            set_rom8(heightmap + i, height_at(i));
            set_rom8(heightmap_2 + i, 0x10);
        }
    }
    static u32 place(u8 variant, u32 slot = plat_slot) {
        const u32 o = make_obj(slot, platform_id);
        set_ram16(o + obj_x, plat_x);
        set_ram16(o + obj_y, plat_y);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    // One frame after a sprite build that drew the platform (draw_flags bit 7), or one
    // that did not.
    static void frame(u32 o) {
        set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) | 0x80);
        run(o, entry::obj_oscillator_platform.addr);
    }
    static void undrawn_frame(u32 o) {
        set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) & 0x7F);
        run(o, entry::obj_oscillator_platform.addr);
    }
    // The player stands on the platform at its centre.
    static void ride(u32 o) {
        set_ram8(o + obj_routine2, 2);
        set_ram16(player_x, plat_x);
        set_ram8(obj0 + obj_half_height, 0x13);
        set_ram8(obj0 + obj_status, 1u << status_player_standing);
    }
    // The player jumps off.
    static void leave() { set_ram8(obj0 + obj_status, ram8(obj0 + obj_status) | 2); }
    static u16 sine_offset(u8 angle) {
        return static_cast<u16>(rom16(sine_table + 2 * angle) >> 4);
    }
    static bool hooked(u32 point) {
        return std::find(hook_points.begin(), hook_points.end(), point) != hook_points.end();
    }
};

TEST_F(OscPlatform, InitTakesTheSizeEntryOfVariantBits4To6) {
    const u32 o = place(0x98);   // bit 7 ignored, size 1, type 0 with the reverse bit
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine), 2);
    EXPECT_EQ(ram32(o + obj_sprite_map), osc_plat_map);
    EXPECT_EQ(ram16(o + obj_tile_base), 0xC000);
    EXPECT_EQ(ram8(o + obj_draw_flags), 4 | 1u << draw_flag_clip_height);
    EXPECT_EQ(ram8(o + obj_draw_level), 5);
    EXPECT_EQ(ram16(o + osc_plat_base_x), plat_x);
    EXPECT_EQ(ram16(o + osc_plat_base_y), plat_y);
    EXPECT_EQ(ram32(o + osc_plat_heightmap), heightmap_2);
    EXPECT_EQ(ram8(o + obj_map_frame), 2);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x20);
    EXPECT_EQ(ram8(o + obj_variant), 0x08);
    EXPECT_EQ(ram8(o + obj_half_height), 0x40);
    EXPECT_EQ(ram16(o + obj_y), plat_y);   // type 0 stays
    EXPECT_EQ(queued(5), 1);
}

TEST_F(OscPlatform, OscillatorTypesHangFromTheBaseY) {
    set_ram8(osc0_value_hi, 0x10);
    set_ram8(osc1_value, 0x21);
    set_ram8(osc2_value, 0x32);
    set_ram8(osc3_value, 0x43);
    struct Case {
        const char* name;
        u8 variant;
        u16 y;
    } cases[] = {
        {"type 0: static", 0x00, plat_y},
        {"type 1", 0x01, plat_y - 0x10},
        {"type 1 reversed, size 1", 0x19, plat_y - (0x20 - 0x10)},
        {"type 2", 0x02, plat_y - 0x21},
        {"type 3 reversed", 0x0B, plat_y - (0x40 - 0x32)},
        {"type 4", 0x04, plat_y - 0x43},
        {"type 4 reversed", 0x0C, plat_y - (0x60 - 0x43)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 o = place(c.variant);
        frame(o);
        EXPECT_EQ(ram16(o + obj_y), c.y);
        EXPECT_EQ(ram16(o + obj_x), plat_x);
    }
}

TEST_F(OscPlatform, StandingPlayerIsCarriedOnTheHeightmap) {
    const u32 o = place(0x00);
    frame(o);
    ride(o);
    frame(o);
    // Column (0 + $4B) / 2 of the heightmap; feet at the surface.
    EXPECT_EQ(ram16(player_y), plat_y - height_at(0x4B / 2) - 0x13);
    EXPECT_EQ(ram8(o + obj_routine2), 2);
    leave();
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine2), 0);
    EXPECT_EQ(ram8(obj0 + obj_status) & (1u << status_player_standing), 0);
}

TEST_F(OscPlatform, SinkingTypeCreatesOneTrailAtHalfDepth) {
    const u32 o = place(0x05);
    ride(o);
    std::vector<u8> angles;
    for (int f = 1; f <= 20; ++f) {
        frame(o);
        angles.push_back(ram8(o + osc_plat_sink_angle));
        EXPECT_EQ(ram16(o + obj_y), u16(plat_y + sine_offset(angles.back()))) << f;
        if (f == 7) {
            EXPECT_EQ(ram8(o + child_count), 0);
        }
        if (f == 8) {
            EXPECT_EQ(ram8(o + child_count), 1);
        }
    }
    EXPECT_EQ(angles[0], 4);
    EXPECT_EQ(angles[7], 0x20);
    EXPECT_EQ(angles[15], 0x40);
    EXPECT_EQ(angles[19], 0x40);
    // The trail's first object, in the next free slot after the platform.
    const u32 t = obj_slot_addr(plat_slot + 1);
    EXPECT_EQ(ram8(o + child_slots), plat_slot + 1);
    EXPECT_EQ(ram8(o + osc_plat_trail_made), 1);
    EXPECT_EQ(ram8(t + obj_id), obj_id_trail_hazard);
    EXPECT_EQ(ram32(t + obj_x), u32(plat_x - 0x40) << 16);
    EXPECT_EQ(ram16(t + trail_base_y), plat_y + 5);
    EXPECT_EQ(ram32(t + trail_heightmap), heightmap);
    EXPECT_EQ(ram32(t + trail_owner), o);
    EXPECT_EQ(ram8(t + obj_variant), 0);
    EXPECT_EQ(ram16(t + trail_sink_offset), sine_offset(0x40));

    // Left alone it rises 2 a frame (from the frame after the one in which the player
    // left: the movement runs before the leave test); passing $20 again makes no second
    // trail.
    leave();
    for (int f = 1; f <= 40; ++f) {
        frame(o);
        EXPECT_EQ(ram8(o + osc_plat_sink_angle), std::max(0x40 - 2 * (f - 1), 0)) << f;
        EXPECT_EQ(ram16(t + trail_sink_offset), ram16(o + obj_y) - plat_y) << f;
    }
    ride(o);
    for (int f = 1; f <= 16; ++f) frame(o);
    EXPECT_EQ(ram8(o + child_count), 1);
    EXPECT_EQ(ram8(obj_slot_addr(plat_slot + 2) + obj_id), 0);
}

TEST_F(OscPlatform, UndrawnPlatformDeletesItsChildrenAndSkipsTheRangeTest) {
    const u32 o = place(0x05);
    frame(o);
    for (u32 s : {40u, 41u}) {
        make_obj(s, obj_id_trail_hazard);
        set_ram8(o + child_slots + ram8(o + child_count), s);
        set_ram8(o + child_count, ram8(o + child_count) + 1);
    }
    set_ram8(o + osc_plat_trail_made, 1);
    set_ram8(o + osc_plat_sink_angle, 0x30);
    set_ram16(o + osc_plat_base_x, 0x0800);   // out of range
    hook_points.clear();
    undrawn_frame(o);
    EXPECT_EQ(ram8(obj_slot_addr(40) + obj_id), 0);
    EXPECT_EQ(ram8(obj_slot_addr(41) + obj_id), 0);
    EXPECT_EQ(ram8(o + child_count), 0);
    EXPECT_EQ(ram8(o + child_slots), 0);
    EXPECT_EQ(ram8(o + child_slots + 1), 0);
    EXPECT_EQ(ram8(o + osc_plat_trail_made), 0);
    EXPECT_EQ(ram8(o + osc_plat_sink_angle), 0);
    EXPECT_EQ(ram8(o + obj_id), platform_id);
    EXPECT_FALSE(hooked(osc_plat_range_hook));
    // Without a trail the range test runs, on the x at init.
    frame(o);
    EXPECT_TRUE(hooked(osc_plat_range_hook));
    EXPECT_EQ(ram8(o + obj_id), 0);
}

TEST_F(OscPlatform, RangeTestUsesTheXAtInitAndTheSceneHook) {
    struct Case {
        const char* name;
        u16 base_x, x;
        u32 hook_skip;
        bool deleted;
    } cases[] = {
        {"base in range, x far", plat_x, 0x0900, 0, false},
        {"base one column too far", 0x0380, plat_x, 0, true},
        {"hook answers", 0x0800, plat_x, osc_plat_range_hook, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hook_skip_point = c.hook_skip;
        const u32 o = place(0x00);
        frame(o);
        set_ram16(o + osc_plat_base_x, c.base_x);
        set_ram16(o + obj_x, c.x);
        set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) | 0x80);
        frame(o);
        EXPECT_EQ(ram8(o + obj_id) == 0, c.deleted);
    }
}

// No free slot for the trail: the platform is marked as having tried, its list stays
// empty, and from then on an undrawn frame ends without the range test.
TEST_F(OscPlatform, NoFreeSlotLeavesThePlatformUnrangedWhileUndrawn) {
    const u32 o = place(0x05);
    for (u32 s = plat_slot + 1; s < obj_slot_count; ++s) make_obj(s, 0x01);
    ride(o);
    for (int f = 1; f <= 8; ++f) undrawn_frame(o);
    EXPECT_EQ(ram8(o + osc_plat_trail_made), 1);
    EXPECT_EQ(ram8(o + child_count), 0);
    set_ram16(o + osc_plat_base_x, 0x0800);
    hook_points.clear();
    for (int f = 1; f <= 3; ++f) undrawn_frame(o);
    EXPECT_EQ(ram8(o + obj_id), platform_id);
    EXPECT_EQ(ram8(o + osc_plat_trail_made), 1);
    EXPECT_FALSE(hooked(osc_plat_range_hook));
}

TEST_F(OscPlatform, ChildListAddAppendsSlotNumbers) {
    const u32 owner = place(0x05);
    for (u32 n = 0; n < child_capacity; ++n) {
        const u32 child = obj_slot_addr(60 + n);
        m68k.a[1] = child;
        m68k.a[2] = owner;
        call(entry::child_list_add);
        EXPECT_EQ(m68k.d[0] & 0xFFFF, 60 + n);
        EXPECT_EQ(areg(2), owner + child_slots + n);
        EXPECT_EQ(areg(1), child);
    }
    EXPECT_EQ(ram8(owner + child_count), child_capacity);
    for (u32 n = 0; n < child_capacity; ++n) EXPECT_EQ(ram8(owner + child_slots + n), 60 + n);
    EXPECT_EQ(ram8(owner + obj_record_size), 0);   // the next slot is untouched
}

using TrailHazard = OscPlatform;

TEST_F(TrailHazard, InitRequestsItsSoundAndRunsOnOrStays) {
    const u32 owner = place(0x05);
    const u32 first = make_obj(plat_slot + 1, obj_id_trail_hazard);
    set_ram16(first + obj_x, 0x02C0);
    set_ram16(first + trail_base_y, 0x0285);
    set_ram32(first + trail_heightmap, heightmap);
    set_ram32(first + trail_owner, owner);
    set_ram16(first + trail_sink_offset, 3);
    run(first, entry::obj_trail_hazard.addr);
    EXPECT_EQ(ram8(snd_queue_b), sound_trail_hazard);
    EXPECT_EQ(ram8(first + obj_routine), 2);
    EXPECT_EQ(ram32(first + obj_sprite_map), trail_map);
    EXPECT_EQ(ram16(first + obj_tile_base), 0x0345);
    EXPECT_EQ(ram8(first + obj_draw_flags), 4);
    EXPECT_EQ(ram8(first + obj_draw_level), 1);
    EXPECT_EQ(ram8(first + obj_touch_type), 0x8B);
    EXPECT_EQ(ram8(first + obj_draw_width), 8);
    EXPECT_EQ(ram16(first + trail_start_x), 0x02C0);
    EXPECT_EQ(ram32(first + obj_x), 0x02C10000u);   // one pixel on already
    EXPECT_EQ(ram16(first + obj_y), 0x0285 - height_at(6) + 3);
    EXPECT_EQ(queued(1), 1);

    set_ram8(snd_queue_b, 0);
    const u32 copy = make_obj(plat_slot + 2, obj_id_trail_hazard);
    set_ram16(copy + obj_x, 0x02D8);
    set_ram16(copy + trail_base_y, 0x0270);
    set_ram16(copy + trail_sink_offset, 5);
    set_ram8(copy + obj_variant, 1);
    run(copy, entry::obj_trail_hazard.addr);
    EXPECT_EQ(ram8(snd_queue_b), sound_trail_hazard);
    EXPECT_EQ(ram8(copy + obj_routine), 4);
    EXPECT_EQ(ram16(copy + obj_x), 0x02D8);
    EXPECT_EQ(ram16(copy + obj_y), 0x0275);
}

// The first object runs $78 pixels in 120 frames and leaves a copy at each x with x + 8
// a multiple of 16 during its first $74 steps: 7 or 8 copies by the start x.
TEST_F(TrailHazard, RunLeavesCopiesEvery16Pixels) {
    struct Case {
        u16 start;
        std::vector<u16> copies;
    } cases[] = {
        {0x0300, {0x308, 0x318, 0x328, 0x338, 0x348, 0x358, 0x368}},
        {0x02F4, {0x2F8, 0x308, 0x318, 0x328, 0x338, 0x348, 0x358, 0x368}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        for (u32 s = plat_slot; s < obj_slot_count; ++s) make_obj(s, 0);
        const u32 owner = obj_slot_addr(plat_slot);   // a plain record with an empty list
        const u32 first = make_obj(plat_slot + 1, obj_id_trail_hazard);
        set_ram16(first + obj_x, c.start);
        set_ram16(first + trail_base_y, 0x0285);
        set_ram32(first + trail_heightmap, heightmap);
        set_ram32(first + trail_owner, owner);
        for (int f = 1; f <= 130; ++f) call(entry::obj_run_all);
        EXPECT_EQ(ram32(first + obj_x), u32(c.start + 0x78) << 16);
        EXPECT_EQ(ram16(first + obj_y), 0x0285 - height_at((0x78 + 0x0C) / 2));
        ASSERT_EQ(ram8(owner + child_count), c.copies.size());
        for (u32 n = 0; n < c.copies.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(ram8(owner + child_slots + n), plat_slot + 2 + n);
            const u32 copy = obj_slot_addr(plat_slot + 2 + n);
            EXPECT_EQ(ram8(copy + obj_routine), 4);
            EXPECT_EQ(ram16(copy + obj_x), c.copies[n]);
            // The surface y where it was left: the column before the step that reached it.
            const u16 surface = 0x0285 - height_at((c.copies[n] - 1 - c.start + 0x0C) / 2);
            EXPECT_EQ(ram16(copy + trail_base_y), surface);
            EXPECT_EQ(ram16(copy + obj_y), surface);
        }
    }
}

// The platform and its trail in the object loop: the trail's first object starts in the
// frame it is made, copies join the child list, every child follows the sink offset,
// and an undrawn frame deletes them all so that the next ride makes a new trail.
TEST_F(OscPlatform, ChildListInTheObjectLoop) {
    const u32 o = place(0x05);
    ride(o);
    auto loop_frame = [&](bool drawn) {
        if (drawn)
            set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) | 0x80);
        else
            set_ram8(o + obj_draw_flags, ram8(o + obj_draw_flags) & 0x7F);
        call(entry::obj_run_all);
    };
    for (int f = 1; f <= 8; ++f) loop_frame(true);
    const u32 t = obj_slot_addr(plat_slot + 1);
    EXPECT_EQ(ram8(t + obj_routine), 2);   // ran its init in the same pass
    EXPECT_EQ(ram16(t + obj_x), plat_x - 0x40 + 1);
    EXPECT_EQ(ram16(t + obj_y), plat_y + 5 - height_at(6) + ram16(t + trail_sink_offset));
    for (int f = 9; f <= 70; ++f) loop_frame(true);
    const u8 count = ram8(o + child_count);
    EXPECT_EQ(count, 1 + 4);   // $40 pixels run: copies at $2C8, $2D8, $2E8, $2F8
    for (u32 n = 0; n < count; ++n) {
        const u32 child = obj_slot_addr(ram8(o + child_slots + n));
        EXPECT_EQ(ram8(child + obj_id), obj_id_trail_hazard) << n;
        EXPECT_EQ(ram16(child + trail_sink_offset), sine_offset(0x40)) << n;
    }
    leave();
    for (int f = 1; f <= 10; ++f) loop_frame(true);
    const u16 sink = ram16(o + obj_y) - plat_y;
    EXPECT_EQ(sink, sine_offset(0x40 - 2 * 9));
    for (u32 n = 0; n < count; ++n) {
        const u32 child = obj_slot_addr(ram8(o + child_slots + n));
        EXPECT_EQ(ram16(child + trail_sink_offset), sink) << n;
        if (n > 0) {
            EXPECT_EQ(ram16(child + obj_y), ram16(child + trail_base_y) + sink) << n;
        }
    }
    std::vector<u32> children;
    for (u32 n = 0; n < count; ++n) children.push_back(obj_slot_addr(ram8(o + child_slots + n)));
    loop_frame(false);
    for (u32 child : children) EXPECT_EQ(ram8(child + obj_id), 0);
    EXPECT_EQ(ram8(o + child_count), 0);
    EXPECT_EQ(ram8(o + osc_plat_sink_angle), 0);
    EXPECT_EQ(ram8(o + osc_plat_trail_made), 0);
    ride(o);
    for (int f = 1; f <= 8; ++f) loop_frame(true);
    EXPECT_EQ(ram8(o + child_count), 1);
    EXPECT_EQ(ram8(t + obj_id), obj_id_trail_hazard);
}

}   // namespace
}   // namespace enemies_test
