// Fourth boss: the set-up with its seesaw list (three, more, fewer), the approach to the
// patrol, the drops over free seesaw ends (ridden seesaws, seesaws with a ball, full
// slots, both directions), the 40-frame hold, the defeat through the explosions and the
// recovery to the flight off, and the parts' animations.
#include "boss_fixture.h"
#include "bosses/boss4.h"
#include "bosses/boss_framework.h"
#include "bosses/weight_ball.h"
#include "camera/camera.h"
#include "game_ram.h"   // score
#include "items/rewards.h"
#include "level/level_events.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/seesaw.h"
#include "stand_in.h"
#include "system/services.h"

using namespace boss_test;

namespace {

constexpr u32 body_slot = 32;
constexpr u8 part_table[12] = {2, 1, 3, 4, 1, 3, 6, 8, 3, 8, 0, 2};
constexpr u32 seesaw_slots[3] = {5, 10, 15};
constexpr u16 seesaw_x[3] = {0x2040, 0x20A0, 0x2100};

struct Boss4 : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        frame_first = body_slot;
        frame_types = {{obj_type_boss4, entry::obj_boss4}};
        routine_table(boss4_routines,
                      {entry::obj_boss4_init.addr, entry::obj_boss4_body.addr,
                       entry::obj_boss4_part_react.addr, entry::obj_boss4_part_phase.addr,
                       entry::obj_boss4_part_still.addr});
        for (u32 i = 0; i < 12; ++i) set_rom8(boss4_part_table + i, part_table[i]);
        routine_table(boss4_phases, {entry::obj_boss4_approach.addr, entry::obj_boss4_patrol.addr,
                                     entry::obj_boss4_drop.addr, entry::obj_boss4_explode.addr,
                                     entry::obj_boss4_recover.addr, entry::obj_boss4_leave.addr});
        make_obj(0, obj_id_player);
        set_ram8(player_routine, 2);
        set_ram16(bound_right, 0x2140);
    }
    static u32 seesaw(u32 slot, u16 x, u8 variant = 1) {
        const u32 s = make_obj(slot, obj_id_seesaw);
        set_ram16(s + obj_x, x);
        set_ram16(s + obj_y, 0x2A0);
        set_ram8(s + obj_variant, variant);
        set_ram8(s + obj_status, 0x01);
        return s;
    }
    static void arena() {
        for (u32 k = 0; k < 3; ++k) seesaw(seesaw_slots[k], seesaw_x[k]);
    }
    // A body on patrol at base x `x`, moving right when `right`, its list filled.
    static u32 patrol_body(u16 x, bool right) {
        const u32 o = make_obj(body_slot, obj_type_boss4);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_routine2, 2);
        set_ram32(o + boss_base_x, u32{x} << 16);
        set_ram32(o + boss_base_y, u32{boss4_start_y} << 16);
        set_ram16(o + obj_x, x);
        set_ram8(o + obj_status, right ? 1 : 0);
        set_ram8(o + obj_touch_type, boss_touch_type);
        set_ram8(o + obj_touch_count, boss_hits);
        for (u32 k = 0; k < 3; ++k)
            set_ram16(o + boss4_seesaws + 2 * k, obj_slot_addr(seesaw_slots[k]) & 0xFFFF);
        return o;
    }
};

}   // namespace

GAME_STAND_IN(math_random, random_stand_in)

namespace {

// The set-up places the body at ($2188, $228), fills three later slots from the part
// table, lists the three seesaws without a weight in slot order (not the one with variant
// 0), and the body comes in one pixel a frame; the patrol starts in the frame whose base x
// before the move is $211F.
TEST_F(Boss4, SetUpAndApproach) {
    arena();
    seesaw(20, 0x2200, 0);
    const u32 o = make_obj(body_slot, obj_type_boss4);
    set_ram8(o + obj_status, 0x01);
    frame();
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + obj_touch_type), boss_touch_type);
    EXPECT_EQ(ram8(o + obj_touch_count), 8u);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0u);
    EXPECT_EQ(ram16(o + boss_base_x), 0x2187u);
    EXPECT_EQ(ram16(o + obj_x), 0x2187u);
    for (u32 k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ram16(o + boss4_seesaws + 2 * k), obj_slot_addr(seesaw_slots[k]) & 0xFFFF);
        const u32 p = obj_slot_addr(body_slot + 1 + k);
        EXPECT_EQ(ram8(p + obj_id), obj_type_boss4);
        EXPECT_EQ(ram8(p + obj_routine), part_table[3 * k + 3]);
        EXPECT_EQ(ram32(p + boss_part_parent), o);
    }
    const auto phase = [o] { return ram8(o + obj_routine2); };
    u16 before = 0;
    int n = 0;
    while (phase() == 0 && n++ < 200) {
        before = ram16(o + boss_base_x);
        frame();
    }
    EXPECT_EQ(before, 0x211Fu);
    EXPECT_EQ(ram16(o + boss_base_x), 0x211Eu);
}

// The list has room for three seesaws: a fourth is not listed and boss_base_x keeps the
// start; with two the third entry stays empty and the patrol does not read it as a record
// (a zero word would otherwise be taken for a record matching here).
TEST_F(Boss4, SeesawListHoldsThree) {
    arena();
    seesaw(20, 0x2200);
    const u32 o = make_obj(body_slot, obj_type_boss4);
    frame();
    EXPECT_EQ(ram16(o + boss_base_x), 0x2187u);
    EXPECT_EQ(ram16(o + boss_base_x + 2), 0u);
    EXPECT_EQ(ram16(o + boss4_seesaws + 4), obj_slot_addr(15) & 0xFFFF);

    SetUp();
    const u32 b = patrol_body(0x2100, false);
    set_ram16(b + boss4_seesaws + 4, 0);
    set_rom16(obj_x, 0x2100 + 0x28);   // the "record" a zero entry gives
    set_ram16(0xFF0000 + obj_x, 0x2100 + 0x28);
    frame();
    EXPECT_EQ(ram8(b + obj_routine2), 2u);
    EXPECT_EQ(ram8(b + boss4_drop_index), 0xFFu);
}

// A drop only with the body's x word (before the frame's move) exactly on the leading end
// of a seesaw nobody stands on: seesaw x - $28 moving left, + $28 moving right; one pixel
// off or a ridden seesaw passes.
TEST_F(Boss4, DropOnlyOnAFreeEnd) {
    struct Case {
        u16 x;   // the body's x word before this frame's move
        bool right, ridden;
        u8 index;
    } cases[] = {
        {0x2040 - 0x28, false, false, 2},    {0x20A0 - 0x28, false, false, 1},
        {0x2100 + 0x28, true, false, 0},     {0x2100 - 0x28, true, false, 0xFF},
        {0x2040 - 0x27, false, false, 0xFF}, {0x20A0 - 0x28, false, true, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SetUp();
        arena();
        if (c.ridden) set_ram8(obj_slot_addr(10) + obj_status, 0x09);
        const u32 o = patrol_body(c.x, c.right);
        frame();
        EXPECT_EQ(ram8(o + boss4_drop_index), c.index);
        EXPECT_EQ(ram8(o + obj_routine2), c.index == 0xFF ? 2u : 4u);
        if (c.index != 0xFF) {
            EXPECT_EQ(ram8(o + boss_timer), boss4_drop_time);
        }
    }
}

// Phase 4 makes the ball in a slot after the seesaw's, $20 below the body, with the
// seesaw's status and address; the body holds still for 39 frames and moves again in the
// 40th, back on patrol.
TEST_F(Boss4, DropMakesBallAndHolds) {
    arena();
    make_obj(6, 0x30);   // the seesaw's next slot is taken
    const u32 o = patrol_body(0x20A0 - 0x28, false);
    frame();
    ASSERT_EQ(ram8(o + obj_routine2), 4u);
    const u16 x = ram16(o + obj_x);
    const u16 y = ram16(o + obj_y);
    frame();
    const u32 ball = obj_slot_addr(11);
    EXPECT_EQ(ram8(ball + obj_id), obj_id_boss_weight_ball);
    EXPECT_EQ(ram16(ball + obj_x), x);
    EXPECT_EQ(ram16(ball + obj_y), static_cast<u16>(y + 0x20));
    EXPECT_EQ(ram8(ball + obj_status), 0x01u);
    EXPECT_EQ(ram32(ball + weight_ball_seesaw), 0xFFFF0000u | (obj_slot_addr(10) & 0xFFFF));
    EXPECT_EQ(count_type(obj_id_boss_weight_ball), 1);
    int held = 1;
    while (ram8(o + obj_routine2) == 4 && held < 60) {
        EXPECT_EQ(ram16(o + obj_x), x);
        frame();
        ++held;
    }
    EXPECT_EQ(held, 40);
    EXPECT_EQ(ram16(o + obj_x), x - 2);
    EXPECT_EQ(count_type(obj_id_boss_weight_ball), 1);
}

// Over a seesaw that has a ball, or with no slot free after it, phase 4 lasts one frame
// and the body moves in both frames.
TEST_F(Boss4, NoBallNoStop) {
    for (int full = 0; full < 2; ++full) {
        SCOPED_TRACE(full);
        SetUp();
        arena();
        const u32 start = 0x2040 - 0x28;
        if (full) {
            for (u32 s = 6; s < obj_slot_count; ++s)
                if (ram8(obj_slot_addr(s) + obj_id) == 0 && s != body_slot) make_obj(s, 0x30);
        } else {
            const u32 b = make_obj(40, obj_id_boss_weight_ball);
            set_ram32(b + weight_ball_seesaw, 0xFFFF0000u | (obj_slot_addr(5) & 0xFFFF));
        }
        const u32 o = patrol_body(start, false);
        frame();
        ASSERT_EQ(ram8(o + obj_routine2), 4u);
        frame();
        EXPECT_EQ(ram8(o + obj_routine2), 2u);
        EXPECT_EQ(ram16(o + obj_x), start - 4);
        EXPECT_EQ(count_type(obj_id_boss_weight_ball), full ? 0 : 1);
    }
}

// The patrol turns at base x $2008 and $2138; the turn shows in the next frame's speed.
TEST_F(Boss4, PatrolTurns) {
    arena();
    const u32 o = patrol_body(0x2008, false);
    frame();
    EXPECT_EQ(ram16(o + boss_base_x), 0x2006u);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1u);
    frame();
    EXPECT_EQ(ram16(o + boss_base_x), 0x2008u);
    set_ram32(o + boss_base_x, 0x2138u << 16);
    frame();
    EXPECT_EQ(ram16(o + boss_base_x), 0x213Au);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0u);
}

// A hit flashes the body for $20 frames; the last hit scores 100, stops it and starts 120
// frames of explosions; then the recovery (boss_clear_state set only from 0), the music at
// count $20 and the flight off at $2A; the body is deleted once bound_right is $2160 and it
// was not drawn, its parts as soon as they are not drawn.
TEST_F(Boss4, DefeatToFlightOff) {
    arena();
    const u32 o = patrol_body(0x2080, false);
    for (u32 k = 0; k < 3; ++k) {
        const u32 p = make_obj(body_slot + 1 + k, obj_type_boss4);
        set_ram8(p + obj_routine, 4 + 2 * k);
        set_ram32(p + boss_part_parent, o);
    }
    set_ram8(boss_clear_state, 2);
    set_ram8(o + obj_touch_type, 0);
    frame();
    EXPECT_EQ(ram8(o + boss_flash_timer), boss_flash_time - 1);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 1) + obj_anim_id), 5u);
    EXPECT_EQ(ram8(snd_queue_b), sound_boss_hit);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_touch_type) != 0; }, 40), 31);

    set_ram8(o + obj_status, ram8(o + obj_status) | 0x80);
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 6u);
    EXPECT_EQ(ram32(score), 100u);
    EXPECT_EQ(ram16(o + obj_xvel), 0u);
    EXPECT_EQ(ram8(o + boss_timer), boss4_explode_time);
    const u16 x = ram16(o + obj_x);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_routine2) == 8; }, 200), 121);
    EXPECT_EQ(ram16(o + obj_x), x);
    EXPECT_EQ(ram8(o + boss_timer), 0xE8u);
    EXPECT_EQ(ram8(o + obj_status) & 0x81, 0x01u);
    EXPECT_EQ(ram8(boss_clear_state), 2u);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 1) + obj_anim_id), 0x0Au);

    set_ram8(snd_queue_a, 0);
    EXPECT_EQ(frames_until([o] { return ram8(snd_queue_a) == boss4_zone_music; }, 100), 56);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_routine2) == 10; }, 100), 10);

    frame();
    EXPECT_EQ(ram16(bound_right), 0x2142u);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 1) + obj_anim_id), 6u);
    frame(false);   // the parts go at once, the body stays while the bound grows
    for (u32 k = 1; k <= 3; ++k) EXPECT_EQ(ram8(obj_slot_addr(body_slot + k) + obj_id), 0u);
    EXPECT_EQ(ram8(o + obj_id), obj_type_boss4);
    EXPECT_EQ(frames_until([o] { return ram8(o + obj_id) == 0; }, 100, false), 15);
    EXPECT_EQ(ram16(bound_right), boss4_final_bound);
}

// The explosions' end sets boss_clear_state from 0 to 1.
TEST_F(Boss4, ClearStateFromZero) {
    const u32 o = patrol_body(0x2080, false);
    set_ram8(o + obj_routine2, 6);
    set_ram8(o + boss_timer, 0);
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 8u);
    EXPECT_EQ(ram8(boss_clear_state), 1u);
}

// The parts' animations by the body's phase, touch state and the player's routine.
TEST_F(Boss4, PartAnimations) {
    struct Case {
        u8 phase, touch, player, react, by_phase;
    } cases[] = {
        {0, 0x0F, 2, 1, 8}, {2, 0, 2, 5, 8},     {2, 0x0F, 4, 4, 8},
        {4, 0x0F, 2, 1, 7}, {6, 0x0F, 2, 10, 7}, {8, 0, 6, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.phase} * 100 + c.player);
        SetUp();
        const u32 o = make_obj(body_slot, obj_type_boss4);
        set_ram8(o + obj_routine2, c.phase);
        set_ram8(o + obj_touch_type, c.touch);
        set_ram16(o + obj_x, 0x2100);
        set_ram8(o + obj_status, 0x01);
        set_ram8(player_routine, c.player);
        u32 parts[3];
        for (u32 k = 0; k < 3; ++k) {
            parts[k] = make_obj(body_slot + 1 + k, obj_type_boss4);
            set_ram8(parts[k] + obj_routine, 4 + 2 * k);
            set_ram32(parts[k] + boss_part_parent, o);
            set_ram8(parts[k] + obj_draw_flags, 0x80);
            m68k.a[0] = parts[k];
            call(entry::obj_boss4);
        }
        EXPECT_EQ(ram8(parts[0] + obj_anim_id), c.react);
        EXPECT_EQ(ram8(parts[1] + obj_anim_id), c.by_phase);
        EXPECT_EQ(ram8(parts[2] + obj_map_frame), 3u);
        EXPECT_EQ(ram16(parts[2] + obj_tile_base), boss4_still_tile_base);
        for (u32 p : parts) {
            EXPECT_EQ(ram16(p + obj_x), 0x2100u);
            EXPECT_EQ(ram8(p + obj_draw_flags) & 3, 1u);
        }
    }
}

}   // namespace
