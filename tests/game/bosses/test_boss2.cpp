// Second boss: the climb from the start at x $1DA0 through both legs (each ending only
// when both limits hold), the swaying ascent and its bands by the player's distance, the
// resting point, the linger and the flight off to bound_right $2030; the beaten body's
// doubled ascent, its single score and its flight off without waiting; the parts'
// animations and their end when the body's slot changes hands.
#include "boss_fixture.h"
#include "bosses/boss1.h"
#include "bosses/boss2.h"
#include "bosses/boss_framework.h"
#include "camera/camera.h"
#include "game_ram.h"   // score
#include "items/rewards.h"
#include "level/level_events.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"

using namespace boss_test;

namespace {

using i32 = std::int32_t;

constexpr u32 body_slot = 32;
constexpr u8 part_table[6] = {2, 0, 4, 1, 6, 7};

struct Boss2 : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        frame_first = body_slot;
        frame_types = {{obj_type_boss2, entry::obj_boss2}};
        routine_table(boss2_routines,
                      {entry::obj_boss2_init.addr, entry::obj_boss2_body.addr,
                       entry::obj_boss2_part_react.addr, entry::obj_boss2_part_phase.addr});
        for (u32 i = 0; i < 6; ++i) set_rom8(boss2_part_table + i, part_table[i]);
        routine_table(boss2_phases, {entry::obj_boss2_wait.addr, entry::obj_boss2_lift.addr,
                                     entry::obj_boss2_lift_fast.addr, entry::obj_boss2_ascend.addr,
                                     entry::obj_boss2_to_exit.addr, entry::obj_boss2_wait_exit.addr,
                                     entry::obj_boss2_linger.addr, entry::obj_boss2_leave.addr});
        make_obj(0, obj_id_player);
        set_ram8(player_routine, 2);
        player_at(0x1D00, 0x0080);
        set_ram16(bound_right, 0x1FFF);
    }
    static void player_at(u16 x, u16 y) {
        set_ram16(player_x, x);
        set_ram16(player_y, y);
    }
    // The body as the level event makes it: only its type in a cleared slot.
    static u32 body() { return make_obj(body_slot, obj_type_boss2); }
    static u32 part(u32 k) { return obj_slot_addr(body_slot + k); }
    static u32 explosions() {
        u32 n = 0;
        for (u32 slot = body_slot; slot < obj_slot_count; ++slot)
            n += ram8(obj_slot_addr(slot) + obj_id) == obj_id_explosion_big;
        return n;
    }
};

// The whole climb of a body that is never beaten, from the set-up to the deletion.
TEST_F(Boss2, ClimbToTheDeletion) {
    const u32 o = body();
    frame();
    EXPECT_EQ(ram16(o + obj_x), boss2_start_x);
    EXPECT_EQ(ram16(o + obj_y), boss2_start_y);
    EXPECT_EQ(ram32(o + boss_base_x), u32{boss2_start_x} << 16);
    EXPECT_EQ(ram32(o + boss_base_y), u32{boss2_start_y} << 16);
    EXPECT_EQ(ram8(o + obj_touch_type), boss_touch_type);
    EXPECT_EQ(ram8(o + obj_touch_count), 8u);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram32(o + boss_part_parent), o);
    for (u32 k = 0; k <= 2; ++k) {
        const u32 p = part(k);
        EXPECT_EQ(ram8(p + obj_id), obj_type_boss2) << k;
        EXPECT_EQ(ram8(p + obj_routine), part_table[2 * k]) << k;
        EXPECT_EQ(ram32(p + boss_part_parent), o) << k;
        EXPECT_EQ(ram8(p + obj_draw_level), boss2_draw_level) << k;
        EXPECT_EQ(ram32(p + obj_sprite_map), boss1_map) << k;
        EXPECT_EQ(ram16(p + obj_tile_base), boss1_tile_base) << k;
        EXPECT_EQ(ram8(p + obj_draw_width), 0x20u) << k;
        EXPECT_EQ(ram16(p + obj_x), boss2_start_x) << k;
    }
    EXPECT_EQ(queued(boss2_draw_level), 3u);   // the body is drawn in its first frame

    // The body hangs still while the player's x is below $1DA0 (unsigned).
    player_at(0x1D9F, 0x0080);
    for (int f = 0; f < 10; ++f) frame();
    EXPECT_EQ(ram8(o + obj_routine2), 0u);
    EXPECT_EQ(ram32(o + boss_base_y), u32{boss2_start_y} << 16);
    player_at(boss2_trigger_x, 0x0080);
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 2u);
    EXPECT_EQ(ram32(o + boss_base_x), 0x1E106000u);   // it moves in the same frame

    // First leg: the base y holds at $500 from the 128th frame while x still creeps at
    // 3/8 pixel a frame; the leg ends in the 150th, when x reaches $1E48 too.
    for (int f = 0; f < 140; ++f) frame();
    EXPECT_EQ(ram8(o + obj_routine2), 2u);
    EXPECT_EQ(ram16(o + boss_base_y), boss2_lift_y);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    EXPECT_EQ(ram16(o + obj_xvel), 0x60u);
    EXPECT_EQ(ram16(o + obj_y), boss2_lift_y);
    const auto phase = [o] { return ram8(o + obj_routine2); };
    EXPECT_EQ(140 + frames_until([&] { return phase() == 4; }, 100), 150);
    EXPECT_EQ(ram16(o + obj_xvel), 0x140u);
    // Second leg: both limits hold in its 32nd frame.
    EXPECT_EQ(frames_until([&] { return phase() == 6; }, 100), 32);
    EXPECT_EQ(ram16(o + boss_base_x), boss2_lift_fast_x);
    EXPECT_EQ(ram16(o + obj_xvel), 0u);
    EXPECT_EQ(static_cast<u16>(ram16(o + obj_yvel)), 0xFE80u);
    EXPECT_EQ(ram8(o + boss_wave_angle), 0u);
    EXPECT_EQ(ram32(o + boss_base_y), 0x04BE8000u);

    // Ascent with the player above the body: 1.5 pixels a frame to base y $100.
    EXPECT_EQ(frames_until([&] { return phase() == 8; }, 1000), 640);
    EXPECT_EQ(ram16(o + obj_xvel), 0x140u);
    EXPECT_EQ(static_cast<u16>(ram16(o + obj_yvel)), 0xFF80u);
    EXPECT_EQ(ram32(o + boss_base_y), 0x00FF8000u);   // held at $100, then moved
    // Flight to the resting point: y holds first, the phase ends when x does too.
    EXPECT_EQ(frames_until([&] { return phase() == 0x0A; }, 300), 176);
    EXPECT_EQ(ram16(o + boss_base_x), boss2_exit_x);
    EXPECT_EQ(ram16(o + boss_base_y), boss2_exit_y);
    EXPECT_EQ(ram8(o + obj_status) & 1, 0u);

    // The resting point waits for the player at x $1EC8 or more and y $F0 or less.
    player_at(0x1EC7, boss2_player_exit_y);
    for (int f = 0; f < 5; ++f) frame();
    player_at(boss2_player_exit_x, 0x00F1);
    for (int f = 0; f < 5; ++f) frame();
    EXPECT_EQ(phase(), 0x0Au);
    EXPECT_EQ(ram8(snd_queue_a), 0u);
    player_at(boss2_player_exit_x, boss2_player_exit_y);
    frame();
    EXPECT_EQ(phase(), 0x0Cu);
    EXPECT_EQ(ram8(snd_queue_a), boss2_zone_music);
    EXPECT_EQ(ram8(o + obj_status) & 1, 1u);
    EXPECT_EQ(ram8(o + boss_timer), boss2_linger_time);
    // 50 frames of lingering, then the flight off.
    EXPECT_EQ(frames_until([&] { return phase() == 0x0E; }, 100), 50);
    EXPECT_EQ(ram16(o + obj_xvel), 0x400u);
    EXPECT_EQ(static_cast<u16>(ram16(o + obj_yvel)), 0xFFC0u);
    EXPECT_EQ(ram8(o + boss_timer), 0u);

    // bound_right grows from the odd $1FFF to $2031, the first value not below $2030;
    // drawn records stay.
    EXPECT_EQ(frames_until([&] { return ram16(bound_right) >= boss2_final_bound; }, 100), 25);
    EXPECT_EQ(ram16(bound_right), 0x2031u);
    frame();
    EXPECT_EQ(ram16(bound_right), 0x2031u);
    EXPECT_EQ(ram8(o + obj_id), obj_type_boss2);
    EXPECT_EQ(ram8(part(1) + obj_anim_id), 6u);
    EXPECT_EQ(ram8(part(2) + obj_anim_id), 0x0Bu);
    EXPECT_EQ(ram32(score), 0u);
    // Not drawn: the body is deleted and not queued; the parts follow in the same frame.
    frame(false);
    for (u32 k = 0; k <= 2; ++k)
        for (u32 i = 0; i < obj_record_size; ++i) ASSERT_EQ(ram8(part(k) + i), 0u) << k << " " << i;
    EXPECT_EQ(queued(boss2_draw_level), 0u);
}

// A hit flashes for $20 frames with sound $AC; the eighth makes no flash and scores 100
// once. The beaten body explodes every 8th frame, rises at double speed, leaves the
// resting point at once and scores nothing more at the flight off.
TEST_F(Boss2, BeatenBody) {
    const u32 o = body();
    frame();
    hit(o);
    frame();
    EXPECT_EQ(ram8(snd_queue_b), sound_boss_hit);
    EXPECT_EQ(ram16(boss_flash_colour), colour_white);
    set_ram8(snd_queue_b, 0);
    EXPECT_EQ(frames_until([&] { return ram8(o + obj_touch_type) != 0; }, 40), 31);

    set_ram8(o + obj_touch_count, 1);
    hit(o);
    set_ram8(fcnt_low_byte, 1);
    frame();
    EXPECT_EQ(ram32(score), boss_points);
    EXPECT_EQ(ram8(o + boss2_defeat_flag), 0xFFu);
    EXPECT_EQ(ram8(o + obj_routine2), 0u);   // the phase goes on
    EXPECT_EQ(ram8(o + boss_flash_timer), 0u);
    EXPECT_EQ(ram8(snd_queue_b), 0u);
    EXPECT_EQ(ram8(part(1) + obj_anim_id), 0x0Au);
    EXPECT_EQ(explosions(), 0u);
    for (int f = 0; f < 6; ++f) frame();   // counter 2 to 7
    EXPECT_EQ(explosions(), 0u);
    frame();   // counter 8
    EXPECT_EQ(explosions(), 1u);
    EXPECT_EQ(ram8(o + obj_touch_type), 0u);

    // Into the ascent: with the player above, the base rises 3 pixels a frame.
    set_ram8(o + obj_routine2, 6);
    set_ram16(o + obj_yvel, 0xFE80);
    set_ram32(o + boss_base_y, 0x01040000);
    set_ram16(o + obj_y, 0x0104);
    frame();
    EXPECT_EQ(ram32(o + boss_base_y), 0x01010000u);
    frame();
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 8u);
    EXPECT_EQ(ram16(o + obj_xvel), 0x280u);
    EXPECT_EQ(static_cast<u16>(ram16(o + obj_yvel)), 0xFF00u);

    // At the resting point the beaten body does not wait for the player (far below and
    // left), asks for the music and leaves in the next frame.
    player_at(0x1D00, 0x0700);
    set_ram8(o + obj_routine2, 0x0A);
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 0x0Cu);
    EXPECT_EQ(ram8(snd_queue_a), boss2_zone_music);
    EXPECT_EQ(ram8(o + boss_timer), 0u);
    frame();
    EXPECT_EQ(ram8(o + obj_routine2), 0x0Eu);
    EXPECT_EQ(ram16(o + obj_xvel), 0x400u);
    EXPECT_EQ(ram8(o + boss2_defeat_flag), 0xFFu);
    for (int f = 0; f < 40; ++f) frame();
    EXPECT_EQ(ram32(score), boss_points);
    EXPECT_GE(explosions(), 5u);
}

// The ascent's rise by the player's distance below the body (the body's y of the last
// frame), doubled once beaten, and its sway: x = base x + sine / 16, facing the way it
// sways (status bit 0 clear while the cosine is negative).
TEST_F(Boss2, AscentBands) {
    struct Case {
        const char* name;
        i32 below;   // the player's y - the body's y
        bool beaten;
        i32 rise;   // change of boss_base_y (16.16)
    } cases[] = {
        {"above", -1, false, -0x18000},
        {"level", 0, false, -0x18000},
        {"$47 below", 0x47, false, -0x18000},
        {"$48 below", 0x48, false, -0xC000},
        {"$6F below", 0x6F, false, -0xC000},
        {"$70 below", 0x70, false, -0x6000},
        {"$97 below", 0x97, false, -0x6000},
        {"$98 below", 0x98, false, 0},
        {"far below", 0x300, false, 0},
        {"beaten, level", 0, true, -0x30000},
        {"beaten, $48 below", 0x48, true, -0x18000},
        {"beaten, $70 below", 0x70, true, -0xC000},
        {"beaten, $98 below", 0x98, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = body();
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_routine2, 6);
        set_ram16(o + obj_yvel, 0xFE80);
        set_ram32(o + boss_base_x, 0x1E700000);
        set_ram32(o + boss_base_y, 0x04000000);
        set_ram16(o + obj_y, 0x0400);
        set_ram8(o + obj_touch_type, boss_touch_type);
        if (c.beaten) set_ram8(o + boss2_defeat_flag, 0xFF);
        player_at(0x1E70, static_cast<u16>(0x0400 + c.below));
        frame();
        EXPECT_EQ(static_cast<i32>(ram32(o + boss_base_y) - 0x04000000u), c.rise);
        EXPECT_EQ(ram16(o + obj_y), ram16(o + boss_base_y));
        EXPECT_EQ(static_cast<u16>(ram16(o + obj_yvel)), 0xFE80u);   // yvel itself stays
        EXPECT_EQ(ram8(o + obj_routine2), 6u);
    }

    struct Sway {
        u8 angle_before;
        u16 x;
        u8 facing;
    } sways[] = {{0x3E, 0x1E80, 1}, {0x7E, 0x1E70, 0}, {0xBE, 0x1E60, 1}, {0xFE, 0x1E70, 1}};
    for (const Sway& s : sways) {
        SCOPED_TRACE(s.angle_before);
        SetUp();
        const u32 o = body();
        set_ram8(o + obj_routine, 2);
        set_ram8(o + obj_routine2, 6);
        set_ram32(o + boss_base_x, 0x1E700000);
        set_ram32(o + boss_base_y, 0x04000000);
        set_ram8(o + boss_wave_angle, s.angle_before);
        frame();
        EXPECT_EQ(ram8(o + boss_wave_angle), static_cast<u8>(s.angle_before + 2));
        EXPECT_EQ(ram16(o + obj_x), s.x);
        EXPECT_EQ(ram8(o + obj_status) & 1, s.facing);
        EXPECT_EQ(ram32(o + boss_base_x), 0x1E700000u);
    }
}

// The parts' animations from the body's defeat flag, touch state, phase and the player's
// routine; they take the body's place and status.
TEST_F(Boss2, PartAnimations) {
    struct Case {
        const char* name;
        u8 phase;
        u8 defeat_flag;
        u8 touch;
        u8 player;
        u8 react, phase_part;
    } cases[] = {
        {"fight", 2, 0, 0x0F, 2, 1, 7},         {"player hurt", 6, 0, 0x0F, 4, 4, 7},
        {"player dying", 0, 0, 0x0F, 6, 4, 7},  {"flash", 8, 0, 0, 4, 5, 7},
        {"beaten", 4, 0xFF, 0, 2, 0x0A, 7},     {"resting point", 0x0A, 0, 0x0F, 2, 1, 7},
        {"flight off", 0x0E, 0, 0, 4, 6, 0x0B}, {"beaten flight off", 0x0E, 0xFF, 0, 2, 6, 0x0B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = make_obj(body_slot, obj_type_boss2);
        set_ram8(o + obj_routine2, c.phase);
        set_ram8(o + boss2_defeat_flag, c.defeat_flag);
        set_ram8(o + obj_touch_type, c.touch);
        set_ram16(o + obj_x, 0x1F00);
        set_ram16(o + obj_y, 0x0123);
        set_ram8(o + obj_status, 0x81);
        set_ram8(player_routine, c.player);
        for (u32 k = 1; k <= 2; ++k) {
            const u32 p = make_obj(body_slot + k, obj_type_boss2);
            set_ram8(p + obj_routine, 2 + 2 * k);
            set_ram32(p + boss_part_parent, o);
            set_ram8(p + obj_draw_flags, 0x84);
            set_ram8(p + obj_draw_level, boss2_draw_level);
            m68k.a[0] = p;
            call(entry::obj_boss2);
            EXPECT_EQ(ram8(p + obj_anim_id), k == 1 ? c.react : c.phase_part);
            EXPECT_EQ(ram16(p + obj_x), 0x1F00u);
            EXPECT_EQ(ram16(p + obj_y), 0x0123u);
            EXPECT_EQ(ram8(p + obj_status), 0x81u);
            EXPECT_EQ(ram8(p + obj_draw_flags), 0x85u);
        }
        EXPECT_EQ(queued(boss2_draw_level), 2u);
    }
}

// A part deletes itself when its body's slot is freed or taken by another type, and in the
// flight off when it was not drawn; nothing is queued for it.
TEST_F(Boss2, PartsEnd) {
    struct Case {
        const char* name;
        u8 body_id;
        u8 phase;
        u8 drawn;
        bool stays;
    } cases[] = {
        {"body freed", 0, 2, 0x80, false},
        {"slot taken", obj_type_boss3, 2, 0x80, false},
        {"flight off, not drawn", obj_type_boss2, 0x0E, 0, false},
        {"flight off, drawn", obj_type_boss2, 0x0E, 0x80, true},
        {"fight, not drawn", obj_type_boss2, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 o = make_obj(body_slot, c.body_id);
        set_ram8(o + obj_routine2, c.phase);
        for (u32 k = 1; k <= 2; ++k) {
            const u32 p = make_obj(body_slot + k, obj_type_boss2);
            set_ram8(p + obj_routine, 2 + 2 * k);
            set_ram32(p + boss_part_parent, o);
            set_ram8(p + obj_draw_flags, 0x04 | c.drawn);
            set_ram8(p + obj_draw_level, boss2_draw_level);
            m68k.a[0] = p;
            call(entry::obj_boss2);
            EXPECT_EQ(ram8(p + obj_id), c.stays ? obj_type_boss2 : 0u) << k;
            if (!c.stays) {
                for (u32 i = 0; i < obj_record_size; ++i)
                    ASSERT_EQ(ram8(p + i), 0u) << k << " " << i;
            }
        }
        EXPECT_EQ(queued(boss2_draw_level), c.stays ? 2u : 0u);
    }
}

// The set-up makes as many parts as later slots are free, and the body runs its routine in
// the same frame.
TEST_F(Boss2, SetUpShortOfSlots) {
    for (u32 free_slots : {2u, 1u, 0u}) {
        SCOPED_TRACE(free_slots);
        SetUp();
        const u32 o = make_obj(120, obj_type_boss2);
        for (u32 slot = 121 + free_slots; slot < obj_slot_count; ++slot) make_obj(slot, 0x10);
        m68k.a[0] = o;
        call(entry::obj_boss2);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(queued(boss2_draw_level), 1u);
        for (u32 k = 1; k <= 2; ++k) {
            const u32 p = obj_slot_addr(120 + k);
            if (k <= free_slots) {
                EXPECT_EQ(ram8(p + obj_id), obj_type_boss2);
                EXPECT_EQ(ram8(p + obj_routine), part_table[2 * k]);
                EXPECT_EQ(ram8(p + obj_anim_id), part_table[2 * k + 1]);
            } else {
                EXPECT_EQ(ram8(p + obj_id), 0x10u);
            }
        }
        for (u32 i = 0; i < obj_record_size; ++i) ASSERT_EQ(ram8(obj_table_end + i), 0u) << i;
    }
}

}   // namespace
