// The bomb thrower: its unseen fall onto the floor, one throw per stretch of frame 1,
// the bomb's start by facing; the bomb's fuse, bounces, flashing and its deletion below
// the level.
#include "camera/camera.h"
#include "game_ram.h"
#include "moving_platforms_fixture.h"
#include "objects/obj_record.h"

using namespace objects_land_test;

namespace {

constexpr u32 thrower_slot = 40;

u32 thrower(u16 x, u16 y, u8 routine, u8 status = 0, u8 variant = 0) {
    const u32 o = make_obj(thrower_slot, 0x1E);
    set_ram16(o + obj_x, x);
    set_ram16(o + obj_y, y);
    set_ram8(o + obj_routine, routine);
    set_ram8(o + obj_status, status);
    set_ram8(o + obj_variant, variant);
    return o;
}
u32 bomb(u32 slot, u16 x, u16 y, u16 xvel, u8 variant) {
    const u32 o = make_obj(slot, obj_id_bomb);
    set_ram16(o + obj_x, x);
    set_ram16(o + obj_y, y);
    set_ram16(o + obj_xvel, xvel);
    set_ram8(o + obj_variant, variant);
    return o;
}
// The bombs in the table, in slot order.
std::vector<u32> bombs() {
    std::vector<u32> v;
    for (u32 s = obj_fixed_slot_count; s < obj_slot_count; ++s)
        if (ram8(obj_slot_addr(s)) == obj_id_bomb) v.push_back(obj_slot_addr(s));
    return v;
}

using BombThrower = MovingPlatformsFixture;

// Routine 0 writes its fields every frame and is not shown until its bottom is in the
// floor; then it stands on the surface.
TEST_F(BombThrower, ThrowerFallsUnseenThenStands) {
    const u32 o = thrower(0x500, 0x2F0, 0);
    floor_angle_answers = {{5, 0}, {0, 0}, {static_cast<u16>(-3), 0}};
    run(o, entry::obj_enemy_bomb_thrower);
    EXPECT_EQ(ram8(o + obj_routine), 0u);
    EXPECT_EQ(ram16(o + obj_yvel), 0x38u);
    EXPECT_EQ(ram32(o + obj_sprite_map), bomb_map);
    EXPECT_EQ(ram16(o + obj_tile_base), bomb_tile_base);
    EXPECT_EQ(ram8(o + obj_touch_type), thrower_touch);
    EXPECT_EQ(ram8(o + obj_half_height), 0x13u);
    EXPECT_EQ(ram8(o + obj_draw_width), 0x0Cu);
    run(o, entry::obj_enemy_bomb_thrower);   // distance 0 is still the air
    EXPECT_EQ(ram8(o + obj_routine), 0u);
    EXPECT_TRUE(despawn_calls.empty());
    EXPECT_EQ(queued_total(), 0u);
    run(o, entry::obj_enemy_bomb_thrower);   // the fall so far is within one pixel
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(ram16(o + obj_y), 0x2F0u - 3);
}

// A thrower at ($500, $300): the bomb starts 4 pixels to its facing side, 12 below.
TEST_F(BombThrower, ThrowStartByFacing) {
    struct Case {
        u8 status;
        u16 x, xvel;
    } cases[] = {{0, 0x4FC, 0xFF00}, {1, 0x504, 0x0100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        SetUp();
        const u32 o = thrower(0x500, 0x300, 2, c.status, 3);
        anim_frames = {1};
        run(o, entry::obj_enemy_bomb_thrower);
        EXPECT_EQ(anim_tables, std::vector<u32>{thrower_anims});
        EXPECT_EQ(despawn_calls, std::vector<u32>{o});
        const auto b = bombs();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(ram16(b[0] + obj_x), c.x);
        EXPECT_EQ(ram16(b[0] + obj_y), 0x30Cu);
        EXPECT_EQ(ram16(b[0] + obj_xvel), c.xvel);
        EXPECT_EQ(ram16(b[0] + obj_yvel), 0u);
        EXPECT_EQ(ram8(b[0] + obj_variant), 3u);
        EXPECT_EQ(ram8(b[0] + obj_routine), 0u);
    }
}

// One bomb per stretch of frame 1; a stretch whose first frame finds no slot throws none.
TEST_F(BombThrower, OneThrowPerStretchOfFrame1) {
    const u32 o = thrower(0x500, 0x300, 2);
    anim_frames = {1, 1, 1, 0, 1, 1};
    for (int i = 0; i < 6; ++i) run(o, entry::obj_enemy_bomb_thrower);
    EXPECT_EQ(bombs().size(), 2u);

    SetUp();
    const u32 t = thrower(0x500, 0x300, 2);
    fill_dynamic_slots({thrower_slot});
    anim_frames = {1};
    run(t, entry::obj_enemy_bomb_thrower);
    EXPECT_TRUE(bombs().empty());
    set_ram8(obj_slot_addr(100), 0);   // a slot frees up within the stretch
    anim_frames = {1, 1, 2, 1};
    run(t, entry::obj_enemy_bomb_thrower);
    run(t, entry::obj_enemy_bomb_thrower);
    EXPECT_TRUE(bombs().empty());
    run(t, entry::obj_enemy_bomb_thrower);
    run(t, entry::obj_enemy_bomb_thrower);
    EXPECT_EQ(bombs(), std::vector<u32>{obj_slot_addr(100)});
}

// A fuse of variant x 60 frames: variant 3 explodes in the bomb's 181st frame, and the
// explosion's set-up runs at once.
TEST_F(BombThrower, FuseOfVariantSeconds) {
    set_ram16(bound_bottom, 0xF000);   // three seconds of free fall stay above it
    const u32 b = bomb(50, 0x400, 0x200, 0x100, 3);
    for (int i = 0; i < 180; ++i) run(b, entry::obj_bouncing_bomb);
    EXPECT_EQ(ram8(b + obj_id), obj_id_bomb);
    EXPECT_EQ(ram16(b + bomb_fuse), 0u);
    const u16 x = ram16(b + obj_x), y = ram16(b + obj_y);
    run(b, entry::obj_bouncing_bomb);
    EXPECT_EQ(ram8(b + obj_id), obj_id_explosion_big);
    EXPECT_EQ(ram8(b + obj_routine), 2u);   // the explosion's set-up ran
    EXPECT_EQ(ram8(b + obj_touch_type), 0u);
    EXPECT_EQ(ram16(b + obj_x), static_cast<u16>(x + 1));   // one more step, then x stays
    EXPECT_NE(ram16(b + obj_y), y);

    SetUp();   // variant 0: one step of movement, then the explosion
    const u32 z = bomb(50, 0x400, 0x200, 0x100, 0);
    run(z, entry::obj_bouncing_bomb);
    EXPECT_EQ(ram8(z + obj_id), obj_id_explosion_big);
    EXPECT_EQ(ram16(z + obj_x), 0x401u);
}

// Each bounce sets yvel -$300; the floor angle turns the bomb back when it slopes against
// its direction; a rising bomb never probes the floor.
TEST_F(BombThrower, BounceByFloorAngle) {
    struct Case {
        u8 angle;
        u16 xvel, after;
    } cases[] = {
        {0xF0, 0x0100, 0xFF00}, {0xF0, 0xFF00, 0xFF00}, {0x10, 0xFF00, 0x0100},
        {0x10, 0x0100, 0x0100}, {0x00, 0x0100, 0x0100}, {0x00, 0xFF00, 0xFF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << int(c.angle) << " xvel " << c.xvel);
        SetUp();
        const u32 b = bomb(50, 0x400, 0x200, c.xvel, 5);
        set_ram8(b + obj_routine, 2);
        set_ram16(b + bomb_fuse, 100);
        set_ram16(b + obj_yvel, 0x500);
        floor_angle_answers = {{static_cast<u16>(-6), c.angle}};
        run(b, entry::obj_bouncing_bomb);
        EXPECT_EQ(ram16(b + obj_yvel), 0xFD00u);
        EXPECT_EQ(ram16(b + obj_y), 0x205u - 6);
        EXPECT_EQ(ram16(b + obj_xvel), c.after);
        floor_angle_answers = {{static_cast<u16>(-6), c.angle}};
        run(b, entry::obj_bouncing_bomb);   // rising: no probe
        EXPECT_EQ(floor_angle_answers.size(), 1u);
        EXPECT_EQ(ram16(b + obj_y), 0x1FFu - 3);
    }
}

// A bomb found in a cleared slot shows frame 5 from its first frame, then 4 after six.
TEST_F(BombThrower, FlashEverySixFrames) {
    const u32 b = bomb(50, 0x400, 0x200, 0x100, 9);
    std::vector<u8> frames;
    for (int i = 0; i < 13; ++i) {
        run(b, entry::obj_bouncing_bomb);
        frames.push_back(ram8(b + obj_map_frame));
    }
    EXPECT_EQ(frames, (std::vector<u8>{5, 5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 5}));
    EXPECT_EQ(ram8(b + obj_half_height), 7u);
    EXPECT_EQ(ram8(b + obj_touch_type), bomb_touch);
    EXPECT_EQ(ram8(b + obj_draw_level), 3u);
}

// Below bound_bottom + $E0 the bomb is queued for display and deleted in the same frame.
TEST_F(BombThrower, DeletedBelowTheLevel) {
    set_ram16(bound_bottom, 0x300);
    const u32 b = bomb(50, 0x400, 0x3E0, 0, 9);
    run(b, entry::obj_bouncing_bomb);
    EXPECT_EQ(ram8(b + obj_id), obj_id_bomb);   // y $3E0 + the fall's step is still $3E0
    set_ram16(b + obj_y, 0x3E1);
    set_ram16(b + obj_yvel, 0);
    run(b, entry::obj_bouncing_bomb);
    EXPECT_EQ(ram8(b + obj_id), 0u);
    EXPECT_EQ(queued(3), 2u);
}

}   // namespace
