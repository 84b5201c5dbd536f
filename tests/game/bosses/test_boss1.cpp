// First boss and its swing ball: the hit flash and the eighth hit, the parts' animations,
// the whole fight from the level event's position to the deletion at bound_right $2AC0
// (phases, the ball's swing start and its end), and a chain short of slots.
#include "boss_fixture.h"
#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "camera/camera.h"
#include "game_ram.h"   // score
#include "items/rewards.h"
#include "level/level_events.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/swing_platform.h"
#include "screens/palettes.h"

using namespace boss_test;

namespace {

constexpr u32 body_slot = 32;
constexpr u8 ball_distances[6] = {0, 16, 32, 48, 64, 80};

struct Boss1 : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        frame_first = body_slot;
        frame_types = {{obj_type_boss1, entry::obj_boss1},
                       {obj_id_boss_swing_ball, entry::obj_boss_swing_ball}};
        routine_table(boss1_routines,
                      {entry::obj_boss1_init.addr, entry::obj_boss1_body.addr,
                       entry::obj_boss1_reaction_part.addr, entry::obj_boss1_motion_part.addr});
        set_rom_bytes(boss1_setup_table, {2, 1, 4, 2, 6, 7});
        routine_table(boss1_phases, {entry::obj_boss1_descend.addr, entry::obj_boss1_approach.addr,
                                     entry::obj_boss1_wait.addr, entry::obj_boss1_move.addr,
                                     entry::obj_boss1_explode.addr, entry::obj_boss1_drop_rise.addr,
                                     entry::obj_boss1_escape.addr});
        routine_table(swing_ball_routines,
                      {entry::obj_boss_swing_ball_init.addr, entry::obj_boss_swing_ball_lower.addr,
                       entry::obj_boss_swing_ball_swing.addr, entry::obj_boss_swing_ball_link.addr,
                       entry::obj_boss_swing_ball_ball.addr});
        for (u32 i = 0; i < 6; ++i) set_rom8(swing_ball_distances + i, ball_distances[i]);
        make_obj(0, obj_id_player);
        set_ram8(player_routine, 2);
        set_ram16(bound_right, 0x2A40);
    }
    // The body as the level event makes it.
    static u32 body() {
        const u32 o = make_obj(body_slot, obj_type_boss1);
        set_ram16(o + obj_x, 0x2A60);
        set_ram16(o + obj_y, 0x0280);
        return o;
    }
};

// The whole fight: set-up with two parts, descent, approach with the ball, the first wait
// and move (the swing starts only then), the eighth hit, the explosions, the drop and rise
// with the zone music, and the escape that ends with the deletion at bound_right $2AC0.
TEST_F(Boss1, FightToTheDeletion) {
    const u32 o = body();
    frame();
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + obj_touch_type), boss_touch_type);
    EXPECT_EQ(ram8(o + obj_touch_count), 8u);
    EXPECT_EQ(ram32(o + boss_part_parent), o);
    for (u32 k = 1; k <= 2; ++k) {
        const u32 p = obj_slot_addr(body_slot + k);
        EXPECT_EQ(ram8(p + obj_id), obj_type_boss1);
        EXPECT_EQ(ram8(p + obj_routine), 2u + 2 * k);
        EXPECT_EQ(ram32(p + boss_part_parent), o);
        EXPECT_EQ(ram32(p + obj_sprite_map), boss1_map);
        EXPECT_EQ(ram8(p + obj_draw_width), 0x20u);
    }
    const auto phase = [o] { return ram8(o + obj_routine2); };
    EXPECT_EQ(1 + frames_until([&] { return phase() == 2; }, 400), 184);
    EXPECT_EQ(ram16(o + boss_base_y), boss1_base_bottom);
    EXPECT_EQ(frames_until([&] { return phase() == 4; }, 200), 96);
    EXPECT_EQ(ram16(o + boss_base_y), 0x0320u);
    EXPECT_EQ(ram16(o + boss_timer), 0x77u);
    const u32 anchor = obj_slot_addr(body_slot + 3);
    EXPECT_EQ(ram8(anchor + obj_id), obj_id_boss_swing_ball);
    EXPECT_EQ(ram32(anchor + boss_part_parent), o);

    // The wait: the chain reaches its full length but does not swing.
    const int wait = frames_until([&] { return phase() == 6; }, 200);
    EXPECT_EQ(wait, 120);
    EXPECT_EQ(ram8(anchor + swing_link_count), 5u);
    const u32 ball = obj_slot_addr(ram8(anchor + swing_slots + 5));
    EXPECT_EQ(ram8(ball + swing_distance), 80u);
    EXPECT_EQ(ram16(anchor + swing_pivot_drop), swing_ball_pivot_drop_max);
    EXPECT_EQ(ram8(anchor + obj_routine), 4u);   // set in the frame the body began to move
    EXPECT_EQ(static_cast<u16>(ram16(o + obj_xvel)), 0xFFC0u);   // left at a quarter pixel
    frame();
    EXPECT_EQ(ram16(anchor + obj_angle), 0x4080u - 0x1F8u);                // the first swing step
    EXPECT_EQ(ram16(ball + obj_y), ram16(anchor + swing_pivot_y) + 80u);   // still about down

    // Seven hits with their flashes, then the eighth.
    for (int h = 0; h < 7; ++h) {
        hit(o);
        frame();
        EXPECT_EQ(ram8(o + boss_flash_timer), boss_flash_time - 1u);
        EXPECT_EQ(ram8(snd_queue_b), sound_boss_hit);
        set_ram8(snd_queue_b, 0);
        EXPECT_EQ(frames_until([&] { return ram8(o + obj_touch_type) != 0; }, 40), 31);
    }
    const u16 colour = ram16(boss_flash_colour);
    hit(o);
    frame();
    EXPECT_EQ(phase(), 8u);
    EXPECT_EQ(ram32(score), boss_points);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    EXPECT_EQ(ram8(o + boss_flash_timer), 0u);
    EXPECT_EQ(ram16(boss_flash_colour), colour);
    EXPECT_EQ(ram8(anchor + obj_id), obj_id_explosion_big);   // the anchor's own follow
    frame();
    EXPECT_EQ(ram8(obj_slot_addr(ram8(anchor + swing_slots + 1)) + obj_id), obj_id_explosion_big);
    EXPECT_EQ(ram8(ball + obj_touch_type), 0u);

    EXPECT_EQ(2 + frames_until([&] { return phase() == 0x0A; }, 300), 0xB3 + 2);   // after the hit
    EXPECT_EQ(ram32(score), boss_points);
    EXPECT_EQ(ram8(boss_clear_state), 1u);
    EXPECT_EQ(ram8(o + obj_status) & 0x81, 0x01u);
    EXPECT_EQ(ram8(ball + obj_id), obj_id_explosion_big);   // after its 81 frames

    EXPECT_EQ(frames_until([&] { return ram8(snd_queue_a) == boss1_zone_music; }, 200), 86);
    EXPECT_EQ(frames_until([&] { return phase() == 0x0C; }, 200), 8);

    // The escape: bound_right grows by 2 a frame; a drawn body is never deleted.
    EXPECT_EQ(frames_until([&] { return ram16(bound_right) == boss1_final_bound; }, 100), 0x40);
    frame();
    frame();
    EXPECT_EQ(ram8(o + obj_id), obj_type_boss1);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 1) + obj_anim_id), 6u);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 2) + obj_anim_id), 0x0Bu);
    frame(false);
    for (u32 i = 0; i < obj_record_size; ++i) ASSERT_EQ(ram8(o + i), 0u) << i;
    // The deleted body is not queued. The parts run after it in the same frame and read
    // its cleared record (phase 0), so they stay, as in the cartridge.
    EXPECT_EQ(queued(3), 2u);
    for (u32 k = 0; k < queued(3); ++k)
        EXPECT_NE(ram16(display_queue + 3 * display_queue_level_size + 2 + 2 * k), o & 0xFFFF);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 1) + obj_id), obj_type_boss1);
    EXPECT_EQ(ram16(obj_slot_addr(body_slot + 1) + obj_x), 0u);
}

// A hit starts a $20-frame flash of colour 1 of palette line 1 with sound $AC; the body
// cannot be hit until its last frame, and the colour ends as it began.
TEST_F(Boss1, HitFlash) {
    const u32 o = body();
    frame();
    hit(o);
    frame();
    EXPECT_EQ(ram16(boss_flash_colour), colour_white);
    EXPECT_EQ(ram8(snd_queue_b), sound_boss_hit);
    EXPECT_EQ(ram8(o + obj_touch_count), 7u);
    int toggles = 1;
    u16 last = colour_white;
    for (int f = 0; f < 31; ++f) {
        EXPECT_EQ(ram8(o + obj_touch_type), 0u) << f;
        frame();
        if (ram16(boss_flash_colour) != last) ++toggles;
        last = ram16(boss_flash_colour);
    }
    EXPECT_EQ(toggles, 32);
    EXPECT_EQ(ram16(boss_flash_colour), 0u);
    EXPECT_EQ(ram8(o + obj_touch_type), boss_touch_type);
    EXPECT_EQ(ram8(o + boss_flash_timer), 0u);
}

// The parts' animations from the body's phase, x, speed and touch state and the player's
// routine.
TEST_F(Boss1, PartAnimations) {
    struct Case {
        const char* name;
        u8 phase;
        u16 base_x;
        u8 touch;
        u8 player;
        u16 xvel;
        u8 reaction, motion;
    } cases[] = {
        {"descend", 0, 0x2A60, 0x0F, 2, 0, 1, 7},
        {"descend, player hurt", 0, 0x2A60, 0x0F, 4, 0, 4, 7},
        {"flash", 2, 0x2A30, 0, 4, 0xFF00, 5, 8},
        {"first wait", 4, 0x2A00, 0x0F, 2, 0, 4, 7},
        {"first wait, flash", 4, 0x2A00, 0, 2, 0, 5, 7},
        {"later wait", 4, 0x29E0, 0x0F, 2, 0, 1, 7},
        {"move", 6, 0x29E0, 0x0F, 2, 0x100, 1, 8},
        {"explode", 8, 0x29E0, 0, 2, 0, 5, 7},
        {"drop and rise", 0x0A, 0x29E0, 0, 6, 0, 0x0A, 7},
        {"escape", 0x0C, 0x29E0, 0x0F, 2, 0x400, 6, 0x0B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = make_obj(body_slot, obj_type_boss1);
        set_ram8(o + obj_routine2, c.phase);
        set_ram16(o + boss_base_x, c.base_x);
        set_ram8(o + obj_touch_type, c.touch);
        set_ram16(o + obj_xvel, c.xvel);
        set_ram16(o + obj_x, 0x2A10);
        set_ram8(o + obj_status, 0x01);
        set_ram8(player_routine, c.player);
        for (u32 k = 1; k <= 2; ++k) {
            const u32 p = make_obj(body_slot + k, obj_type_boss1);
            set_ram8(p + obj_routine, 2 + 2 * k);
            set_ram32(p + boss_part_parent, o);
            set_ram8(p + obj_draw_flags, 0x84);
            set_ram8(p + obj_draw_level, 3);
            m68k.a[0] = p;
            call(entry::obj_boss1);
            EXPECT_EQ(ram8(p + obj_anim_id), k == 1 ? c.reaction : c.motion);
            EXPECT_EQ(ram16(p + obj_x), 0x2A10u);
            EXPECT_EQ(ram8(p + obj_status), 0x01u);
            EXPECT_EQ(ram8(p + obj_draw_flags) & 3, 1u);
        }
        EXPECT_EQ(queued(3), 2u);
    }
}

// Without a later slot at the end of the approach the fight goes on without the ball; the
// wait is set all the same. An eighth hit in the descent keeps yvel $100 through the
// explosions, where the body does not move.
TEST_F(Boss1, NoBallSlotAndAHitInTheDescent) {
    u32 o = body();
    frame();
    for (u32 slot = body_slot + 3; slot < obj_slot_count; ++slot) make_obj(slot, 0x10);
    set_ram32(o + boss_base_x, 0x2A010000);
    set_ram32(o + boss_base_y, 0x03380000);
    set_ram8(o + obj_routine2, 2);
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 4u);
    EXPECT_EQ(ram16(o + boss_timer), 0x77u);
    for (u32 slot = body_slot + 3; slot < obj_slot_count; ++slot)
        ASSERT_EQ(ram8(obj_slot_addr(slot) + obj_id), 0x10u) << slot;

    SetUp();
    o = body();
    frame();
    set_ram8(o + obj_touch_count, 1);
    hit(o);
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 8u);
    const u32 base_y = ram32(o + boss_base_y);
    const u16 y = ram16(o + obj_y);
    for (int f = 0; f < 0xB3; ++f) frame();
    EXPECT_EQ(ram8(o + obj_routine2), 8u);
    EXPECT_EQ(ram32(o + boss_base_y), base_y);
    EXPECT_EQ(ram16(o + obj_y), y);
    EXPECT_EQ(ram16(o + obj_yvel), 0x100u);
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 0x0Au);
    frame();
    EXPECT_EQ(ram16(o + obj_yvel), 0x118u);
}

// A chain that finds fewer than five slots: the last link made is the ball, and nothing
// is written behind the object table (sound RAM); with no slot at all there is no ball.
TEST_F(Boss1, ChainShortOfSlots) {
    struct Case {
        u32 free_slots;
        u8 links;
    } cases[] = {{5, 5}, {2, 2}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free_slots);
        SetUp();
        const u32 o = make_obj(body_slot, obj_type_boss1);
        const u32 anchor = make_obj(120, obj_id_boss_swing_ball);
        set_ram32(anchor + boss_part_parent, o);
        set_ram16(anchor + obj_x, 0x2A00);
        set_ram16(anchor + obj_y, 0x0320);
        for (u32 slot = 121 + c.free_slots; slot < obj_slot_count; ++slot) make_obj(slot, 0x10);
        m68k.a[0] = anchor;
        call(entry::obj_boss_swing_ball);
        EXPECT_EQ(ram8(anchor + obj_routine), 2u);
        EXPECT_EQ(ram16(anchor + obj_angle), swing_ball_start_angle);
        EXPECT_EQ(ram8(anchor + swing_link_count), c.links);
        EXPECT_EQ(ram8(anchor + swing_slots), 120u);
        for (u32 k = 0; k < c.links; ++k) {
            const u32 l = obj_slot_addr(121 + k);
            EXPECT_EQ(ram8(anchor + swing_slots + 1 + k), 121u + k);
            EXPECT_EQ(ram8(l + obj_id), obj_id_boss_swing_ball);
            EXPECT_EQ(ram32(l + boss_part_parent), o);
            EXPECT_EQ(ram16(l + obj_x), 0x2A00u);
            const bool is_ball = k + 1 == c.links;
            EXPECT_EQ(ram8(l + obj_routine), is_ball ? 8u : 6u) << k;
            EXPECT_EQ(ram8(l + obj_touch_type), is_ball ? swing_touch_ball : 0u) << k;
            EXPECT_EQ(ram32(l + obj_sprite_map), is_ball ? swing_map_ball : swing_map) << k;
        }
        EXPECT_EQ(ram8(anchor + obj_touch_type), 0u);
        EXPECT_EQ(ram32(anchor + obj_sprite_map), swing_ball_anchor_map);
        for (u32 i = 0; i < obj_record_size; ++i) ASSERT_EQ(ram8(obj_table_end + i), 0u) << i;
    }
}

}   // namespace
