// Fifth boss: the set-up and arrival, the column window of the patrol, attacks with and
// without a block (the block carried and let go, the extender out and back), the hit
// flash, the defeat through the explosions and the recovery to the flight off with its
// deletion from bound_right $2D40, and the parts' animations.
#include "boss_fixture.h"
#include "bosses/arena_blocks.h"
#include "bosses/boss5.h"
#include "bosses/boss_framework.h"
#include "camera/camera.h"
#include "game_ram.h"   // score
#include "items/rewards.h"
#include "level/level_events.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "stand_in.h"
#include "system/services.h"

using namespace boss_test;

namespace {

constexpr u32 body_slot = 32;
constexpr u32 first_block_slot = 10;
constexpr u8 part_bytes[12] = {2, 1, 3, 4, 1, 3, 6, 7, 3, 8, 0, 2};

void solid_stand_in(u32) {
    kit::rts();
}

u32 part(u32 k) {
    return obj_slot_addr(body_slot + 1 + k);
}

struct Boss5 : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        frame_first = 1;
        frame_types = {{obj_type_boss5, entry::obj_boss5},
                       {obj_type_boss_arena_blocks, entry::obj_boss_arena_blocks}};
        routine_table(boss5_routine_table,
                      {entry::boss5_init.addr, entry::boss5_body.addr, entry::boss5_face.addr,
                       entry::boss5_motion_part.addr, entry::boss5_extender.addr});
        for (u32 i = 0; i < 12; ++i) set_rom8(boss5_part_bytes + i, part_bytes[i]);
        routine_table(boss5_state_table, {entry::boss5_arrive.addr, entry::boss5_patrol.addr,
                                          entry::boss5_attack.addr, entry::boss5_explode.addr,
                                          entry::boss5_recover.addr, entry::boss5_leave.addr});
        routine_table(boss5_step_table, {entry::boss5_descend.addr, entry::boss5_grip.addr,
                                         entry::boss5_lift.addr, entry::boss5_release.addr});
        routine_table(boss5_face_table,
                      {entry::boss5_face_plain.addr, entry::boss5_face_plain.addr,
                       entry::boss5_face_by_step.addr, entry::boss5_face_anim10.addr,
                       entry::boss5_face_anim10.addr, entry::boss5_face_anim6.addr});
        routine_table(boss5_face_step_table,
                      {entry::boss5_face_plain.addr, entry::boss5_face_anim6_react.addr,
                       entry::boss5_face_anim6_react.addr, entry::boss5_face_plain.addr});
        routine_table(arena_blocks_routine_table,
                      {entry::arena_blocks_init.addr, entry::arena_blocks_update.addr,
                       entry::arena_blocks_piece.addr});
        make_obj(0, obj_id_player);
        set_ram8(player_routine, 2);
        set_ram16(player_x, 0x2C00 + 3 * 32 + 5);   // column 3
        set_ram16(bound_right, 0x2D00);
    }
    // The ten resting blocks in slots 10-19 (before the body).
    static void blocks() {
        for (u32 n = 0; n < 10; ++n) {
            const u32 b = make_obj(first_block_slot + n, obj_type_boss_arena_blocks);
            set_ram8(b + obj_routine, 2);
            set_ram16(b + obj_x, 0x2C10 + 32 * n);
            set_ram16(b + obj_y, arena_blocks_row_y);
            set_ram8(b + obj_draw_flags, 4);
            set_ram16(b + arena_blocks_index, 0x101 * n);
        }
    }
    // A body on patrol at base x `x` with its three parts.
    static u32 patrol_body(u16 x, bool right) {
        const u32 o = make_obj(body_slot, obj_type_boss5);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_routine2, 2);
        set_ram32(o + boss_base_x, u32{x} << 16);
        set_ram32(o + boss_base_y, u32{boss5_top_y} << 16);
        set_ram16(o + obj_x, x);
        set_ram16(o + obj_y, boss5_top_y);
        set_ram8(o + boss5_column, static_cast<u8>((x - 0x2C00) >> 5));
        set_ram8(o + obj_status, right ? 1 : 0);
        set_ram8(o + obj_touch_type, boss_touch_type);
        set_ram8(o + obj_touch_count, boss_hits);
        for (u32 k = 0; k < 3; ++k) {
            const u32 p = make_obj(body_slot + 1 + k, obj_type_boss5);
            set_ram8(p + obj_routine, 4 + 2 * k);
            set_ram32(p + boss_parent, o);
        }
        return o;
    }
};

}   // namespace

GAME_STAND_IN(math_random, random_stand_in)
GAME_STAND_IN(obj_solid_contact, solid_stand_in)

namespace {

// The set-up places the body at ($2DB0, $04DA), fills three later slots from the part
// bytes and runs the first body frame; the body comes in one pixel a frame and the patrol
// starts in the frame whose base x before the move is $2D37.
TEST_F(Boss5, SetUpAndArrival) {
    const u32 o = make_obj(body_slot, obj_type_boss5);
    set_ram8(o + obj_status, 0x01);
    frame();
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + obj_touch_count), 8u);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0u);
    EXPECT_EQ(ram16(o + boss_base_x), 0x2DAFu);
    EXPECT_EQ(ram8(o + boss5_column), (0x2DAF - 0x2C00) >> 5);
    for (u32 k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ram8(part(k) + obj_id), obj_type_boss5);
        EXPECT_EQ(ram8(part(k) + obj_routine), part_bytes[3 * k + 3]);
        EXPECT_EQ(ram32(part(k) + boss_parent), o);
        EXPECT_EQ(ram16(part(k) + obj_x), 0x2DAFu);
    }
    u16 before = 0;
    int n = 0;
    while (ram8(o + obj_routine2) == 0 && n++ < 200) {
        before = ram16(o + boss_base_x);
        frame();
    }
    EXPECT_EQ(before, 0x2D37u);
    EXPECT_EQ(ram16(o + boss_base_x), 0x2D36u);
}

// The attack starts only in the 2-pixel window beside a column centre ((base x - $2C10)
// & 31 = 30 or 31), over the player's column and while no attack is barred; it then
// stands on the centre, stopped, with the column's block found.
TEST_F(Boss5, ColumnWindow) {
    struct Case {
        u16 x;
        bool right;
        u8 player_column, no_attack;
        bool attacks;
    } cases[] = {
        {0x2C6E, true, 3, 0, true},   {0x2C6F, false, 3, 0, true}, {0x2C6D, true, 3, 0, false},
        {0x2C70, false, 3, 0, false}, {0x2C6E, true, 4, 0, false}, {0x2C6E, true, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 10 + c.right);
        SetUp();
        blocks();
        const u32 o = patrol_body(c.x, c.right);
        set_ram8(o + boss5_no_attack, c.no_attack);
        set_ram16(player_x, 0x2C00 + 32 * c.player_column + 8);
        frame();
        if (c.attacks) {
            EXPECT_EQ(ram8(o + obj_routine2), 4u);
            EXPECT_EQ(ram16(o + boss_base_x), 0x2C70u);
            EXPECT_EQ(ram16(o + obj_xvel), 0u);
            EXPECT_EQ(ram16(o + boss5_block_slot), obj_slot_addr(first_block_slot + 3) & 0xFFFF);
        } else {
            EXPECT_EQ(ram8(o + obj_routine2), 2u);
        }
    }
}

// With a block: the body sinks to $0556 and takes the block (carried below it, not yet
// broken), grips 50 frames, lifts to $04C2, settles to $04DA, lets the block go after 45
// frames (it breaks up) and returns to the patrol 30 frames later without attacking
// again before its turn. The extender goes out to 154 while it sinks, is harmless while
// the block is held, and comes back after the block is let go.
TEST_F(Boss5, AttackWithBlock) {
    blocks();
    const u32 o = patrol_body(0x2C6E, true);
    const u32 b = obj_slot_addr(first_block_slot + 3);
    const u32 ext = part(2);
    frame();
    ASSERT_EQ(ram8(o + obj_routine2), 4u);
    const auto step = [o] { return ram8(o + boss5_attack_step); };
    EXPECT_EQ(frames_until([&] { return step() == 2; }, 200), 84);
    EXPECT_EQ(ram16(o + boss_base_y), boss5_floor_y);
    EXPECT_EQ(ram8(b + arena_blocks_mode), 0xFFu);
    EXPECT_EQ(ram32(b + arena_blocks_carrier), o);
    EXPECT_EQ(ram8(o + boss5_holding), 0xFFu);
    EXPECT_EQ(ram16(o + boss_timer), boss5_grip_time);
    EXPECT_EQ(ram16(ext + boss5_extension), 154u);
    EXPECT_EQ(ram8(ext + obj_touch_type), 0u);

    EXPECT_EQ(frames_until([&] { return step() == 4; }, 100), 51);
    EXPECT_EQ(ram16(o + obj_yvel), boss5_lift_speed);
    frame();
    EXPECT_EQ(ram16(b + obj_y), ram16(o + obj_y) + arena_blocks_carry_dy);
    EXPECT_GT(frames_until([&] { return step() == 6; }, 200), 0);
    EXPECT_LE(ram16(o + boss_base_y), boss5_held_top_y);
    EXPECT_EQ(ram16(o + boss_timer), boss5_settle_time);
    EXPECT_EQ(ram16(ext + boss5_extension), 154u);

    // Let go when the timer reaches 0; the block (earlier in the table) breaks in the next
    // frame, in which the extender starts back.
    EXPECT_EQ(frames_until([&] { return ram8(b + obj_routine) == 4; }, 100), 46);
    EXPECT_EQ(ram16(o + boss5_block_slot), 0u);
    EXPECT_EQ(ram16(o + boss_base_y), boss5_top_y);
    EXPECT_EQ(ram16(ext + boss5_extension), 149u);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_routine2) == 2; }, 100), 29);
    EXPECT_EQ(ram8(o + boss5_no_attack), 0xFFu);
    EXPECT_EQ(ram8(o + boss5_holding), 0u);
    frame();
    EXPECT_EQ(ram8(ext + obj_touch_type), boss5_extender_touch);
    // 154 - 5 x 31: the retraction ends below 0, the extender 1 px above the body.
    EXPECT_EQ(static_cast<int16_t>(ram16(ext + boss5_extension)), -1);
    EXPECT_EQ(ram16(ext + obj_y), ram16(o + obj_y) - 1);
    frame();
    EXPECT_EQ(static_cast<int16_t>(ram16(ext + boss5_extension)), -1);
}

// Without a block in the column the body rises at once at -$400 to $04DA, waits 8 + 30
// frames and returns; the extender still goes out and back.
TEST_F(Boss5, AttackWithoutBlock) {
    const u32 o = patrol_body(0x2C6E, true);
    const u32 ext = part(2);
    frame();
    ASSERT_EQ(ram8(o + obj_routine2), 4u);
    EXPECT_EQ(ram16(o + boss5_block_slot), 0u);
    const auto step = [o] { return ram8(o + boss5_attack_step); };
    EXPECT_EQ(frames_until([&] { return step() == 2; }, 200), 84);
    EXPECT_EQ(ram16(o + boss_timer), 0u);
    EXPECT_EQ(ram16(ext + boss5_extension), 154u);
    EXPECT_EQ(frames_until([&] { return step() == 4; }, 10), 1);
    EXPECT_EQ(ram16(o + obj_yvel), 0xFC00u);
    EXPECT_GT(frames_until([&] { return step() == 6; }, 200), 0);
    EXPECT_EQ(ram16(o + boss_timer), 8u);
    EXPECT_EQ(ram16(ext + boss5_extension), 154u);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_routine2) == 2; }, 100), 38);
    EXPECT_LT(static_cast<int16_t>(ram16(ext + boss5_extension)), 154);
    EXPECT_EQ(ram8(ext + obj_touch_type), boss5_extender_touch);
}

// A hit flashes the body for $20 frames with one sound $AC and leaves the colour as it
// was; the last hit scores 100 and starts 180 frames of explosions; then the recovery
// (boss_clear_state from 0 to 1), the music at count 32 and the flight off at 42. The
// body is never deleted while bound_right grows; at $2D40 it goes in the first frame after
// one in which it was not drawn, and is still queued that frame as a cleared record.
TEST_F(Boss5, DefeatToFlightOff) {
    const u32 o = patrol_body(0x2C40, false);
    set_ram16(boss_flash_colour, 0x0000);
    set_ram8(o + obj_touch_type, 0);
    frame();
    EXPECT_EQ(ram8(snd_queue_b), sound_boss_hit);
    EXPECT_EQ(ram8(part(0) + obj_anim_id), 5u);
    EXPECT_EQ(ram8(part(2) + obj_touch_type), 0u);
    set_ram8(snd_queue_b, 0);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_touch_type) != 0; }, 40), 31);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    EXPECT_EQ(ram16(boss_flash_colour), 0x0000u);

    set_ram8(o + obj_status, ram8(o + obj_status) | 0x80);
    set_ram8(o + obj_touch_type, 0);
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 6u);
    EXPECT_EQ(ram32(score), 100u);
    EXPECT_EQ(ram16(o + boss_timer), boss5_explode_time);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_routine2) == 8; }, 200), 181);
    EXPECT_EQ(ram8(boss_clear_state), 1u);
    EXPECT_EQ(ram8(o + obj_status) & 0x81, 0x01u);
    EXPECT_EQ(ram8(part(1) + obj_anim_id), 7u);

    set_ram8(snd_queue_a, 0);
    EXPECT_EQ(frames_until([] { return ram8(snd_queue_a) == boss5_zone_music; }, 100), 33);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_routine2) == 10; }, 100), 10);
    frame();
    EXPECT_EQ(ram16(bound_right), 0x2D02u);
    EXPECT_EQ(ram8(part(1) + obj_anim_id), 11u);
    frame(false);   // the motion part and the extender go at once, the body stays
    EXPECT_EQ(ram8(part(1) + obj_id), 0u);
    EXPECT_EQ(ram8(part(2) + obj_id), 0u);
    EXPECT_EQ(ram8(o + obj_id), obj_type_boss5);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_id) == 0; }, 100, false), 31);
    EXPECT_EQ(ram16(bound_right), boss5_final_bound);
    EXPECT_EQ(queued(0), 1u);   // the cleared body; the face saw it gone and went too
    EXPECT_EQ(ram8(part(0) + obj_id), 0u);
}

// The face's animation by the body's state, attack step, touch state and the player's
// routine (handlers as the ROM tables of this fixture assign them), and the motion
// part's 8 while the body moves sideways, 7 while it stands.
TEST_F(Boss5, PartAnimations) {
    struct Case {
        u8 state, step, touch, player;
        u16 xvel;
        u8 face, motion;
    } cases[] = {
        {2, 0, 0x0F, 2, 0x140, 1, 8}, {2, 0, 0, 2, 0x140, 5, 8}, {2, 0, 0x0F, 4, 0xFEC0, 4, 8},
        {4, 2, 0x0F, 2, 0, 6, 7},     {4, 2, 0, 2, 0, 5, 7},     {4, 0, 0x0F, 6, 0, 4, 7},
        {6, 0, 0, 2, 0, 10, 7},       {8, 0, 0, 2, 0, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 100 + c.step * 10 + c.player);
        SetUp();
        const u32 o = patrol_body(0x2C40, false);
        set_ram8(o + obj_routine2, c.state);
        set_ram8(o + boss5_attack_step, c.step);
        set_ram8(o + obj_touch_type, c.touch);
        set_ram16(o + obj_xvel, c.xvel);
        set_ram8(o + obj_status, 0x01);
        set_ram8(player_routine, c.player);
        for (u32 k = 0; k < 2; ++k) {
            m68k.a[0] = part(k);
            call(entry::obj_boss5);
        }
        EXPECT_EQ(ram8(part(0) + obj_anim_id), c.face);
        EXPECT_EQ(ram8(part(1) + obj_anim_id), c.motion);
        EXPECT_EQ(ram8(part(0) + obj_status), 0x01u);
        EXPECT_EQ(ram8(part(0) + obj_draw_flags) & 3, 1u);
    }
}

}   // namespace
