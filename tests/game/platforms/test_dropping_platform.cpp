// Dropping platform: the set-up from the size and travel tables, the spawner's period,
// the travel profile's speed cap and its end at exactly twice the distance, the movement
// bodies with the inputs they expect, the waiting kind, and the upward body's release of
// a standing player and deletion (never queued afterwards).
#include "game_ram.h"   // scrl
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"

using namespace objects_scene_test;

namespace {

constexpr u32 slot = 48;
constexpr u16 bx = 0x1100;
constexpr u16 by = 0x0300;

struct DropFixture : ObjectsSceneFixture {
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        routine_table(drop_routines, {entry::obj_dropping_platform_init.addr,
                                      entry::obj_dropping_platform_idle.addr,
                                      entry::obj_dropping_platform_ridden.addr,
                                      entry::obj_dropping_platform_spawner.addr});
        for (u32 t = 0; t < 10; ++t) move_word(t, entry::obj_dropping_platform_still);
        set_ram16(scrl, 0x1000);
        player(0, 0);
    }
    static void move_word(u32 type, kit::Routine r) {
        set_rom16(drop_moves + 2 * type, r.addr - drop_moves);
    }
    u32 platform(u8 variant) {
        const u32 o = make_obj(slot, 0x58);
        set_ram16(o + obj_x, bx);
        set_ram16(o + obj_y, by);
        set_ram8(o + obj_variant, variant);
        m68k.a[0] = o;
        return o;
    }
};

// Variant $23: size entry 2 and travel entry 3 (the travel table starts two bytes into the
// size table); the free routine runs in the set-up frame and the platform is queued.
TEST_F(DropFixture, InitFromTheSizeAndTravelTables) {
    set_rom_bytes(drop_sizes + 4, {0x20, 0x03});
    set_rom_bytes(drop_travels + 6, {0x11, 0x02});
    const u32 o = platform(0x23);
    call(entry::obj_dropping_platform);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x20u);
    EXPECT_EQ(ram8(o + obj_map_frame), 0x03u);
    EXPECT_EQ(ram16(o + drop_distance), 0x44u);
    EXPECT_EQ(ram8(o + obj_variant), 2u);
    EXPECT_EQ(ram16(o + drop_base_x), bx);
    EXPECT_EQ(ram16(o + drop_base_y), by);
    EXPECT_EQ(ram32(o + obj_sprite_map), drop_map);
    EXPECT_EQ(queued(4), 1u);
}

// A spawner of variant $81 creates type $59 (variant $0E, at its position) every 6
// frames from its init on, is never queued, and deletes itself out of range; $80 has
// period 0 and its countdown wraps.
TEST_F(DropFixture, SpawnerPeriodAndRange) {
    const u32 o = platform(0x81);
    call(entry::obj_dropping_platform);
    EXPECT_EQ(ram8(o + obj_routine), 6u);
    EXPECT_EQ(ram16(o + spawner_period), 6u);
    std::vector<int> spawn_frames;
    for (int frame = 1; frame <= 13; ++frame) {
        m68k.a[0] = o;
        call(entry::obj_dropping_platform);
        for (u32 s = 32; s < 128; ++s) {
            const u32 a = obj_slot_addr(s);
            if (ram8(a + obj_id) == drop_spawn_type) {
                spawn_frames.push_back(frame);
                EXPECT_EQ(ram16(a + obj_x), bx);
                EXPECT_EQ(ram16(a + obj_y), by);
                EXPECT_EQ(ram8(a + obj_variant), 0x0Eu);
                make_obj(s, 0);
            }
        }
    }
    EXPECT_EQ(spawn_frames, (std::vector<int>{6, 12}));
    EXPECT_EQ(queued(0), 0u);
    set_ram16(scrl, 0x2000);
    m68k.a[0] = o;
    call(entry::obj_dropping_platform);
    EXPECT_EQ(ram8(o + obj_id), 0u);

    SetUp();
    const u32 z = platform(0x80);
    call(entry::obj_dropping_platform);
    m68k.a[0] = z;
    call(entry::obj_dropping_platform);
    EXPECT_EQ(ram16(z + drop_distance), 0xFFFFu);
    EXPECT_EQ(ram8(obj_slot_addr(32) + obj_id), 0u);

    // A scene hook that takes over the spawner's test: it returns straight to the caller
    // of the main (the stack as before), neither deleted nor queued.
    set_ram16(scrl, 0x3000);
    hook_skip_point = 0x010D3E;
    m68k.a[0] = z;
    call(entry::obj_dropping_platform);
    EXPECT_EQ(ram8(z + obj_id), 0x58u);
    EXPECT_EQ(queued(0), 0u);
}

// The profile: +$10 a frame up to $800 (after 128 frames), braking once past the
// distance; the type is cleared only in the frame whose whole offset is exactly twice the
// distance, and D0 and the offset's high word carry that offset.
TEST_F(DropFixture, TravelProfileCapAndEnd) {
    for (u16 distance : {0x0000, 0x0040, 0x0200}) {
        SCOPED_TRACE(distance);
        SetUp();
        const u32 o = platform(5);
        set_ram16(o + drop_distance, distance);
        u16 top = 0;
        int frames = 0;
        while (ram8(o + obj_variant) != 0 && frames < 2000) {
            m68k.a[0] = o;
            call(entry::obj_dropping_platform_travel);
            ++frames;
            const u16 speed = ram16(o + drop_speed);
            if (speed > top) top = speed;
            if (frames == 128 && distance == 0x200) {
                EXPECT_EQ(speed, drop_top_speed);
            }
            const u16 whole = ram16(o + drop_offset);
            EXPECT_EQ(m68k.d[0] & 0xFFFF, whole);
            if (ram8(o + obj_variant) == 0) {
                EXPECT_EQ(whole, 2 * distance);
            } else {
                EXPECT_NE(whole, 2 * distance);
            }
        }
        EXPECT_LE(top, drop_top_speed);
        EXPECT_LT(frames, 2000);
        if (distance == 0) {
            EXPECT_EQ(frames, 1);
        }
        if (distance == 0x200) {
            EXPECT_EQ(top, drop_top_speed);
        }
    }
}

// The bodies place the platform from D0 (and the diagonal ones from the offset word).
TEST_F(DropFixture, MovementBodies) {
    struct Case {
        kit::Routine r;
        u16 d0, offset;
        u16 x, y;
    } cases[] = {
        {entry::obj_dropping_platform_place_down, 0x30, 0, bx, by + 0x30},
        {entry::obj_dropping_platform_place_up_right, 0x30, 0x30, bx + 0x30, by - 0x18},
        {entry::obj_dropping_platform_place_down_left, 0x30, 0x30, bx - 0x30, by + 0x18},
        {entry::obj_dropping_platform_place_up, 0x30, 0, bx, by - 0x30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.r.addr);
        SetUp();
        const u32 o = platform(3);
        set_ram16(o + drop_base_x, bx);
        set_ram16(o + drop_base_y, by);
        set_ram16(o + drop_offset, c.offset);
        m68k.d[0] = c.d0;
        call(c.r);
        EXPECT_EQ(ram16(o + obj_x), c.x);
        EXPECT_EQ(ram16(o + obj_y), c.y);
        EXPECT_EQ(ram8(o + obj_id), 0x58u);
    }
}

// The waiting kind moves on to the next type only while ridden.
TEST_F(DropFixture, WaitingKindAdvancesWhenRidden) {
    const u32 o = platform(4);
    set_ram8(o + obj_routine, 2);
    call(entry::obj_dropping_platform_wait);
    EXPECT_EQ(ram8(o + obj_variant), 4u);
    set_ram8(o + obj_routine, 4);
    call(entry::obj_dropping_platform_wait);
    EXPECT_EQ(ram8(o + obj_variant), 5u);
}

// Type 0 on the upward body: a standing player is put into the air (routine 2) and the
// platform deleted in the same frame. The main's range test then reads the cleared
// record; with the camera left of $80 the cleared x would lie in range, yet the record is
// not queued.
TEST_F(DropFixture, UpwardBodyReleasesAndIsNotQueued) {
    move_word(0, entry::obj_dropping_platform_place_up);
    for (bool ridden : {false, true}) {
        SCOPED_TRACE(ridden);
        SetUp();
        move_word(0, entry::obj_dropping_platform_place_up);
        set_ram16(scrl, 0x0040);
        const u32 o = platform(0);
        set_ram8(o + obj_routine, ridden ? 4 : 2);
        set_ram8(o + obj_draw_width, 0x20);
        set_ram8(o + obj_draw_level, 4);
        set_ram16(o + drop_base_x, bx);
        set_ram16(o + drop_base_y, by);
        player(bx, by - 0x1C);
        if (ridden) {
            set_ram8(o + obj_status, 1 << status_player_standing);
            set_ram8(obj0 + obj_status, 1 << player_status_on_object);
            set_ram8(obj0 + obj_routine, 2);
        }
        call(entry::obj_dropping_platform);
        EXPECT_EQ(ram8(o + obj_id), 0u);
        for (u32 level = 0; level < 8; ++level) EXPECT_EQ(queued(level), 0u) << level;
        if (ridden) {
            EXPECT_EQ(ram8(obj0 + obj_status) & 0x0A, 1u << player_status_in_air);
            EXPECT_EQ(ram8(obj0 + obj_routine), 2u);
        }
    }
}

}   // namespace
