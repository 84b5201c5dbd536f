// Third boss: the set-up and the approach to $1910, the sweeps with their hazard-ball drops
// (delays 0 and $FF, the reload), the settle with its splitting hazard and the 80-frame
// wait, the freeze in a hit's flash, the defeat to the deletion, full slots, the parts'
// animations, parts whose body is gone, and the part placement's second entry.
#include "boss_fixture.h"
#include "bosses/boss1.h"
#include "bosses/boss3.h"
#include "bosses/boss_framework.h"
#include "bosses/splitting_hazard.h"
#include "camera/camera.h"
#include "game_ram.h"   // score
#include "hazards/hazard_balls.h"
#include "items/rewards.h"
#include "level/level_events.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "stand_in.h"

using namespace boss_test;

namespace {

constexpr u32 body_slot = 32;
constexpr u8 part_table[12] = {2, 1, 3, 4, 1, 3, 6, 7, 3, 8, 0, 2};

struct Boss3 : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        frame_first = body_slot;
        frame_types = {{obj_type_boss3, entry::obj_boss3}};
        routine_table(boss3_routines,
                      {entry::obj_boss3_init.addr, entry::obj_boss3_body.addr,
                       entry::obj_boss3_part_react.addr, entry::obj_boss3_part_phase.addr,
                       entry::obj_boss3_part_still.addr});
        for (u32 i = 0; i < 12; ++i) set_rom8(boss3_part_table + i, part_table[i]);
        routine_table(boss3_phases, {entry::obj_boss3_approach.addr, entry::obj_boss3_attack.addr,
                                     entry::obj_boss3_explode.addr, entry::obj_boss3_recover.addr,
                                     entry::obj_boss3_leave.addr});
        routine_table(boss3_sub_states,
                      {entry::obj_boss3_sweep.addr, entry::obj_boss3_settle.addr,
                       entry::obj_boss3_sweep.addr, entry::obj_boss3_settle.addr});
        make_obj(0, obj_id_player);
        set_ram8(player_routine, 2);
        set_ram16(bound_right, 0x1940);
    }
    // The body as the level event makes it.
    static u32 body(u32 slot = body_slot) {
        const u32 o = make_obj(slot, obj_type_boss3);
        set_ram16(o + obj_x, 0x19F0);
        set_ram16(o + obj_y, boss3_line_y);
        return o;
    }
    // A body in the attack at the right end on its line, about to sweep left.
    static u32 arena_body(u8 drop_timer) {
        const u32 o = make_obj(body_slot, obj_type_boss3);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_routine2, 2);
        set_ram32(o + boss_base_x, u32{boss3_arena_right} << 16);
        set_ram32(o + boss_base_y, u32{boss3_line_y} << 16);
        set_ram8(o + obj_touch_type, boss_touch_type);
        set_ram8(o + obj_touch_count, boss_hits);
        set_ram8(o + boss3_drop_timer, drop_timer);
        return o;
    }
    static bool cleared(u32 o) {
        for (u32 i = 0; i < obj_record_size; ++i)
            if (ram8(o + i) != 0) return false;
        return true;
    }
};

// The set-up fills the body and three later slots from the part table, and the body comes
// in one pixel a frame: its phase ends in the 224th frame, at base x $1910 exactly, with the
// last frame's random byte as the first drop delay.
TEST_F(Boss3, SetUpAndApproach) {
    const u32 o = body();
    set_ram8(o + obj_status, 0x01);
    random_value = 0x12345677;
    frame();
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + obj_draw_level), 3u);
    EXPECT_EQ(ram8(o + obj_touch_type), boss_touch_type);
    EXPECT_EQ(ram8(o + obj_touch_count), 8u);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0u);
    EXPECT_EQ(ram16(o + boss_base_x), 0x19EFu);
    EXPECT_EQ(ram16(o + obj_x), 0x19EFu);
    EXPECT_EQ(ram8(o + boss_wave_angle), 2u);
    for (u32 k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const u32 p = obj_slot_addr(body_slot + k);
        EXPECT_EQ(ram8(p + obj_id), obj_type_boss3);
        EXPECT_EQ(ram8(p + obj_routine), part_table[3 * k]);
        EXPECT_EQ(ram8(p + obj_draw_level), part_table[3 * k + 2]);
        EXPECT_EQ(ram32(p + boss_part_parent), o);
        EXPECT_EQ(ram32(p + obj_sprite_map), k == 3 ? swing_ball_anchor_map : boss1_map);
        EXPECT_EQ(ram16(p + obj_tile_base), k == 3 ? boss3_still_tile_base : boss1_tile_base);
        EXPECT_EQ(ram8(p + obj_draw_width), 0x20u);
        EXPECT_EQ(ram16(p + obj_x), 0x19EFu);   // placed after the body moved
    }
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 4) + obj_id), 0u);

    const auto phase = [o] { return ram8(o + obj_routine2); };
    EXPECT_EQ(1 + frames_until([&] { return phase() == 2; }, 400), 224);
    EXPECT_EQ(ram16(o + boss_base_x), boss3_arena_right);
    EXPECT_EQ(ram16(o + obj_xvel), 0u);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(ram8(o + obj_variant), 0u);
    EXPECT_EQ(ram8(o + boss3_drop_timer), 0x77u);
    EXPECT_EQ(ram8(o + boss_wave_angle), static_cast<u8>(2 * 224));
}

// The count of sweeping frames to the first hazard ball: delay 0 drops in the first frame
// of the sweep, $FF in the 256th (the third sweep: the count stands while the body settles,
// waits and returns to its line); the next comes (random & $1F) + $41 frames later.
TEST_F(Boss3, DropDelays) {
    struct Case {
        u8 delay;
        u32 random;
        int first, gap;
        u16 x;
    } cases[] = {
        {0x00, 0x00000000, 1, 65, 0x1878},
        {0xFF, 0x0000ABCD, 256, 78, 0x1878 + 0xABCD % 0x50},
        {0x10, 0x000000FF, 17, 96, 0x1878 + 0xFF % 0x50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        SetUp();
        random_value = c.random;
        const u32 o = arena_body(c.delay);
        int sweeping = 0, first = -1, second = -1;
        for (int f = 0; f < 2000 && second < 0; ++f) {
            const u8 before = ram8(o + boss3_drop_timer);
            frame();
            if (ram8(o + boss3_drop_timer) != before) ++sweeping;
            const int balls = count_type(obj_id_hazard_ball);
            if (balls == 1 && first < 0) {
                first = sweeping;
                u32 b = 0;
                count_type(obj_id_hazard_ball, &b);
                EXPECT_EQ(ram16(b + obj_y), boss3_drop_y);
                EXPECT_EQ(ram16(b + obj_x), c.x);
                EXPECT_EQ(ram16(b + obj_variant), 0x00FFu);
                EXPECT_EQ(ram8(o + obj_variant), 0u);   // a leftward sweep, also the third
            }
            if (balls == 2) second = sweeping;
        }
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second - first, c.gap);
    }
}

// One cycle: the sweep left takes 112 frames to base x $1830 and ends about 15 pixels below
// the line; the settle rises at 1.5 pixels a frame, turns, drops the splitting hazard $18
// below itself when its base y is $22C or less, and waits 80 frames; the next sweep goes
// right after one frame back to the line.
TEST_F(Boss3, SweepAndSettle) {
    const u32 o = arena_body(0xFF);
    const auto sub = [o] { return ram8(o + obj_variant); };
    EXPECT_EQ(frames_until([&] { return sub() == 2; }, 200), 112);
    EXPECT_EQ(ram16(o + boss_base_x), boss3_arena_left);
    EXPECT_EQ(ram16(o + boss_base_y), boss3_line_y + 14u);
    EXPECT_EQ(ram16(o + obj_xvel), 0u);
    EXPECT_EQ(ram16(o + obj_yvel), 0xFE80u);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0u);
    EXPECT_EQ(ram16(o + obj_x), boss3_arena_left);

    EXPECT_EQ(frames_until([&] { return count_type(obj_id_splitting_hazard) == 1; }, 100), 10);
    u32 h = 0;
    count_type(obj_id_splitting_hazard, &h);
    EXPECT_EQ(ram16(o + boss_base_y), boss3_line_y - 1u);
    EXPECT_EQ(ram16(h + obj_x), boss3_arena_left);
    EXPECT_EQ(ram16(h + obj_y), boss3_line_y - 1u + boss3_hazard_below);
    EXPECT_EQ(ram8(h + obj_variant), 1u);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1u);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(ram8(o + boss3_drop_timer), 0xFFu - 112);   // the count stands

    EXPECT_EQ(frames_until([&] { return sub() == 4; }, 100), 79);
    EXPECT_EQ(count_type(obj_id_splitting_hazard), 1);
    EXPECT_EQ(frames_until([&] { return ram16(o + obj_xvel) != 0; }, 10), 2);
    EXPECT_EQ(ram16(o + obj_xvel), 0x200u);
    EXPECT_EQ(frames_until([&] { return sub() == 6; }, 200), 111);
    EXPECT_EQ(ram16(o + boss_base_x), boss3_arena_right);
    EXPECT_EQ(ram16(o + obj_yvel), 0xFE80u);
}

// A hit during a sweep holds the body still for the 16 frames after the hit frame while
// the drop count runs on; the flash lasts 40 frames, with sound $AC once.
TEST_F(Boss3, HitFreezesTheSweep) {
    const u32 o = arena_body(0xC0);
    for (int f = 0; f < 10; ++f) frame();
    hit(o);
    const u32 x0 = ram32(o + boss_base_x);
    frame();
    EXPECT_NE(ram32(o + boss_base_x), x0);   // the hit frame still moves
    EXPECT_EQ(ram8(snd_queue_b), sound_boss_hit);
    EXPECT_EQ(ram16(boss_flash_colour), colour_white);
    EXPECT_EQ(ram8(o + boss_flash_timer), boss3_flash_time - 1u);
    set_ram8(snd_queue_b, 0);
    const u32 x = ram32(o + boss_base_x), y = ram32(o + boss_base_y);
    const u16 yvel = ram16(o + obj_yvel);
    const u8 count = ram8(o + boss3_drop_timer);
    for (int f = 1; f <= 16; ++f) {
        SCOPED_TRACE(f);
        frame();
        EXPECT_EQ(ram32(o + boss_base_x), x);
        EXPECT_EQ(ram32(o + boss_base_y), y);
        EXPECT_EQ(ram16(o + obj_yvel), yvel);
    }
    EXPECT_EQ(ram8(o + boss3_drop_timer), count - 16u);
    frame();
    EXPECT_EQ(ram32(o + boss_base_x), x - 0x20000u);
    EXPECT_EQ(ram16(o + obj_yvel), yvel - 4u);
    EXPECT_EQ(frames_until([&] { return ram8(o + obj_touch_type) != 0; }, 40), 40 - 18);
    EXPECT_EQ(ram16(boss_flash_colour), 0u);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    EXPECT_EQ(ram8(o + obj_touch_count), 7u);
}

// The eighth hit in the approach: 100 points, no flash and no sound; 180 frames of
// explosions on the spot, the phase change in the 181st with boss_clear_state; the sink and
// rise with the zone music at $30 and the flight off at $38; bound_right grows to $1960.
// Parts not drawn in the flight off go; the body only once bound_right is full.
TEST_F(Boss3, DefeatToTheDeletion) {
    const u32 o = body();
    for (int f = 0; f < 40; ++f) frame();
    set_ram8(o + obj_touch_count, 1);
    hit(o);
    frame();
    const auto phase = [o] { return ram8(o + obj_routine2); };
    EXPECT_EQ(phase(), 4u);
    EXPECT_EQ(ram32(score), boss_points);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    EXPECT_EQ(ram8(o + boss_flash_timer), 0u);
    EXPECT_EQ(ram16(o + obj_xvel), 0u);
    EXPECT_EQ(ram16(o + boss_timer), boss3_explode_time);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 1) + obj_anim_id), 0x0Au);
    // On its line the body sinks the whole 37 frames (the bob of the approach may take it
    // to $270 earlier, which cuts the sinking short).
    set_ram32(o + boss_base_y, u32{boss3_line_y} << 16);
    const u32 bx = ram32(o + boss_base_x), by = ram32(o + boss_base_y);

    EXPECT_EQ(frames_until([&] { return phase() == 6; }, 300), 181);
    EXPECT_EQ(ram32(o + boss_base_x), bx);
    EXPECT_EQ(ram32(o + boss_base_y), by);
    EXPECT_GT(count_type(obj_id_explosion_big), 0);
    EXPECT_EQ(ram8(boss_clear_state), 1u);
    EXPECT_EQ(ram8(o + obj_status) & 0x81, 0x01u);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(static_cast<u16>(ram16(o + boss_timer)), 0xFFDAu);

    EXPECT_EQ(frames_until([&] { return ram16(o + boss_timer) == 0; }, 100), 38);
    EXPECT_EQ(ram16(o + boss_base_y), boss3_line_y + 65u);
    EXPECT_EQ(frames_until([&] { return ram8(snd_queue_a) == boss3_zone_music; }, 200), 48);
    EXPECT_EQ(frames_until([&] { return phase() == 8; }, 200), 8);
    EXPECT_EQ(ram32(score), boss_points);

    frame();
    EXPECT_EQ(ram16(bound_right), 0x1942u);
    EXPECT_EQ(ram16(o + obj_xvel), 0x500u);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 1) + obj_anim_id), 6u);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 2) + obj_anim_id), 0x0Bu);
    frame(false);   // bound_right not yet full: the body stays, the parts go
    EXPECT_EQ(ram8(o + obj_id), obj_type_boss3);
    for (u32 k = 1; k <= 3; ++k) EXPECT_TRUE(cleared(obj_slot_addr(body_slot + k))) << k;
    EXPECT_EQ(frames_until([&] { return ram16(bound_right) == boss3_final_bound; }, 100), 14);
    frame();
    EXPECT_EQ(ram8(o + obj_id), obj_type_boss3);
    frame(false);
    EXPECT_TRUE(cleared(o));
    EXPECT_EQ(queued(3), 0u);
}

// A body that sinks to base y $270 stops there and starts its rise early: here after 14
// frames instead of 38.
TEST_F(Boss3, SinkStopsAt270) {
    const u32 o = arena_body(0);
    set_ram8(o + obj_routine2, 6);
    set_ram16(o + boss_timer, 0xFFDA);
    set_ram32(o + boss_base_y, 0x02680000);
    EXPECT_EQ(frames_until([&] { return ram16(o + boss_timer) == 0; }, 100), 14);
    EXPECT_EQ(ram16(o + boss_base_y), boss3_sink_limit);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    frame();
    EXPECT_EQ(ram16(o + obj_yvel), 0xFFF8u);
}

// With every other slot taken: no hazard ball, the drop count reloaded all the same; no
// splitting hazard at the settle, which still turns and waits. With one later slot the
// set-up makes one part and the body runs its phase.
TEST_F(Boss3, FullSlots) {
    u32 o = arena_body(0);
    for (u32 slot = 1; slot < obj_slot_count; ++slot)
        if (slot != body_slot) make_obj(slot, 0x10);
    frame();
    EXPECT_EQ(count_type(0x10), static_cast<int>(obj_slot_count) - 2);
    EXPECT_EQ(ram8(o + boss3_drop_timer), 0x40u);
    set_ram8(o + obj_variant, 2);
    set_ram16(o + obj_xvel, 0);
    set_ram32(o + boss_base_y, u32{boss3_line_y} << 16);
    set_ram16(o + obj_yvel, 0xFE80);
    frame();
    EXPECT_EQ(ram8(o + obj_status) & 1, 1u);
    EXPECT_EQ(ram16(o + boss_timer), boss3_wait - 1u);
    for (u32 slot = 1; slot < obj_slot_count; ++slot) {
        if (slot == body_slot) continue;
        ASSERT_EQ(ram16(obj_slot_addr(slot) + obj_x), 0u) << slot;
    }

    SetUp();
    o = body(120);
    for (u32 slot = 122; slot < obj_slot_count; ++slot) make_obj(slot, 0x10);
    frame();
    EXPECT_EQ(ram8(obj_slot_addr(121) + obj_routine), 4u);
    EXPECT_EQ(count_type(obj_type_boss3), 2);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram16(o + boss_base_x), 0x19EFu);
}

// The parts' animations from the body's phase, sub-state, speeds and touch state and the
// player's routine; each part takes the body's position, status and flip bits.
TEST_F(Boss3, PartAnimations) {
    struct Case {
        const char* name;
        u8 phase, sub;
        u16 xvel, yvel;
        u8 touch, player;
        u8 react, motion;
    } cases[] = {
        {"approach", 0, 0, 0xFF00, 3, 0x0F, 2, 1, 8},
        {"approach, player hurt", 0, 0, 0xFF00, 3, 0x0F, 4, 4, 8},
        {"sweep, flash", 2, 0, 0x200, 0x100, 0, 2, 5, 8},
        {"back to the line", 2, 4, 0, 0x40, 0x0F, 2, 1, 7},
        {"settle, rising", 2, 2, 0, 0xFE80, 0x0F, 2, 1, 7},
        {"settle, waiting", 2, 2, 0, 0, 0x0F, 2, 4, 7},
        {"settle, waiting, flash", 2, 6, 0, 0, 0, 2, 4, 7},
        {"explode", 4, 0, 0, 0, 0, 2, 0x0A, 7},
        {"recover", 6, 0, 0, 0xFFF8, 0x0F, 6, 0x0A, 7},
        {"leave", 8, 0, 0x500, 0xFFC0, 0x0F, 2, 6, 0x0B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = make_obj(body_slot, obj_type_boss3);
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_routine2, c.phase);
        set_ram8(o + obj_variant, c.sub);
        set_ram16(o + obj_xvel, c.xvel);
        set_ram16(o + obj_yvel, c.yvel);
        set_ram8(o + obj_touch_type, c.touch);
        set_ram16(o + obj_x, 0x1880);
        set_ram16(o + obj_y, 0x0230);
        set_ram8(o + obj_status, 0x01);
        set_ram8(player_routine, c.player);
        for (u32 k = 1; k <= 3; ++k) {
            const u32 p = make_obj(body_slot + k, obj_type_boss3);
            set_ram8(p + obj_routine, 2 + 2 * k);
            set_ram32(p + boss_part_parent, o);
            set_ram8(p + obj_draw_flags, 0x86);
            set_ram8(p + obj_draw_level, 3);
            m68k.a[0] = p;
            call(entry::obj_boss3);
            EXPECT_EQ(ram16(p + obj_x), 0x1880u);
            EXPECT_EQ(ram16(p + obj_y), 0x0230u);
            EXPECT_EQ(ram8(p + obj_status), 0x01u);
            EXPECT_EQ(ram8(p + obj_draw_flags), 0x85u);
        }
        EXPECT_EQ(ram8(obj_slot_addr(body_slot + 1) + obj_anim_id), c.react);
        EXPECT_EQ(ram8(obj_slot_addr(body_slot + 2) + obj_anim_id), c.motion);
        const u32 still = obj_slot_addr(body_slot + 3);
        EXPECT_EQ(ram32(still + obj_sprite_map), swing_ball_anchor_map);
        EXPECT_EQ(ram16(still + obj_tile_base), boss3_still_tile_base);
        EXPECT_EQ(ram8(still + obj_map_frame), 4u);
        EXPECT_EQ(queued(3), 3u);
    }
}

// A part whose body slot has been freed or taken by another object deletes itself (the
// cartridge kept following the slot); with the body in place it follows.
TEST_F(Boss3, PartsOfAGoneBody) {
    struct Case {
        const char* name;
        u8 slot_id;
        bool stays;
    } cases[] = {
        {"freed", 0, false}, {"reused", obj_id_hazard_ball, false}, {"held", obj_type_boss3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (u32 routine = 4; routine <= 8; routine += 2) {
            SCOPED_TRACE(routine);
            SetUp();
            const u32 o = make_obj(body_slot, c.slot_id);
            set_ram16(o + obj_x, 0x1900);
            set_ram8(o + obj_touch_type, 0x0F);
            const u32 p = make_obj(body_slot + 1, obj_type_boss3);
            set_ram8(p + obj_routine, routine);
            set_ram32(p + boss_part_parent, o);
            set_ram8(p + obj_draw_flags, 0x84);
            m68k.a[0] = p;
            call(entry::obj_boss3);
            if (c.stays) {
                EXPECT_EQ(ram16(p + obj_x), 0x1900u);
                EXPECT_EQ(queued(0), 1u);
            } else {
                EXPECT_TRUE(cleared(p));
                EXPECT_EQ(queued(0), 0u);
            }
        }
    }
}

// The fourth boss's entry of the part placement: any body, no test of its own.
TEST_F(Boss3, PartFollowSecondEntry) {
    const u32 o = make_obj(body_slot, obj_type_boss4);
    set_ram16(o + obj_x, 0x2100);
    set_ram16(o + obj_y, 0x0500);
    set_ram8(o + obj_status, 0x82);
    const u32 p = make_obj(body_slot + 1, obj_type_boss4);
    set_ram32(p + boss_part_parent, o);
    set_ram8(p + obj_draw_flags, 0x05);
    set_ram8(p + obj_draw_level, 2);
    m68k.a[0] = p;
    call(entry::boss_part_follow_018C78.addr);
    EXPECT_EQ(ram16(p + obj_x), 0x2100u);
    EXPECT_EQ(ram16(p + obj_y), 0x0500u);
    EXPECT_EQ(ram8(p + obj_status), 0x82u);
    EXPECT_EQ(ram8(p + obj_draw_flags), 0x06u);
    EXPECT_EQ(queued(2), 1u);
}

}   // namespace

GAME_STAND_IN(math_random, random_stand_in)
