// Orbiting and turret enemies over whole frames: the orbiter's balls, their release at
// angle $40 while frame 2 shows and the walk after the last, its range and its despawn
// that spares listed slots no longer holding its orbiting balls; the turret's firing
// range, the shell's drift and burst at the fired height, and the fragments.
#include "game_ram.h"   // zone, scrl
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "orbiter_turret_fixture.h"
#include "system/startup.h"

using namespace objects_scene_test;

namespace {

constexpr u32 enemy_slot = 40;
constexpr u16 ex = 0x1100;
constexpr u16 ey = 0x0300;

u32 obj_at(u32 slot) {
    return obj_slot_addr(slot);
}

// ---- Orbiting enemy --------------------------------------------------------------------------

struct OrbiterFixture : FrameFixture {
    void SetUp() override {
        FrameFixture::SetUp();
        routine_table(orbiter_routines,
                      {entry::obj_enemy_orbiter_init.addr, entry::obj_enemy_orbiter_watch.addr,
                       entry::obj_enemy_orbiter_walk.addr,
                       entry::obj_enemy_orbiter_child_orbit.addr,
                       entry::obj_enemy_orbiter_child_fly.addr});
        // Animation 0 holds frame 0, animation 1 frame 2 (the release frame).
        anim_table(orbiter_anims, {{0x7F, 0, 0xFF}, {0x7F, 2, 0xFF}});
        mains[obj_id_orbiter] = entry::obj_enemy_orbiter;
        set_ram8(zone, 2);
    }
    static u32 enemy(u8 status = 0, u8 variant = 0) {
        const u32 o = make_obj(enemy_slot, obj_id_orbiter);
        set_ram16(o + obj_x, ex);
        set_ram16(o + obj_y, ey);
        set_ram8(o + obj_status, status);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    static void player_near() { player(ex + 0x9F, ey - 0x4F); }
};

// Four balls after the enemy, a quarter turn apart, placed in their first frame; the
// ball that starts straight below is not released while frame 0 shows. Then, from the
// frame the player comes near (frame 2 on), each ball is released on the frame it
// reaches angle $40 (frames 65, 129, 193 and 257); the enemy walks after the last.
TEST_F(OrbiterFixture, ReleasesBelowOnFrameTwoAndWalksAfterTheLast) {
    const u32 o = enemy();
    frame();
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    EXPECT_EQ(ram8(o + orbiter_ball_count), 4u);
    EXPECT_EQ(ram8(o + orbiter_turn), 1u);
    EXPECT_EQ(ram16(o + obj_xvel), 0xFFC0u);
    EXPECT_EQ(ram8(o + obj_touch_type), 0x0Bu);
    EXPECT_EQ(ram16(o + obj_tile_base), orbiter_tile_base_other);
    EXPECT_FALSE(was_queued(o));   // not displayed in its init frame
    const u32 balls[] = {obj_at(41), obj_at(42), obj_at(43), obj_at(44)};
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const u32 b = balls[i];
        EXPECT_EQ(ram8(o + orbiter_ball_slots + i), 41u + i);
        EXPECT_EQ(ram8(b + obj_id), obj_id_orbiter);
        EXPECT_EQ(ram8(b + obj_routine), 6u);
        EXPECT_EQ(ram8(b + obj_map_frame), 3u);
        EXPECT_EQ(ram8(b + obj_touch_type), 0x98u);
        EXPECT_EQ(ram8(b + obj_draw_width), 8u);
        EXPECT_EQ(ram32(b + orbiter_owner), o);
        EXPECT_EQ(ram8(b + obj_angle), (i * 0x40 + 1) & 0xFF);   // turned once
        EXPECT_TRUE(was_queued(b));
    }
    // Drawn at the angle before the turn, 16 pixels out (the sine table's $100 / 16).
    EXPECT_EQ(ram16(balls[0] + obj_x), ex + 16u);
    EXPECT_EQ(ram16(balls[0] + obj_y), ey);
    EXPECT_EQ(ram16(balls[1] + obj_x), ex);
    EXPECT_EQ(ram16(balls[1] + obj_y), ey + 16u);

    player_near();
    frames(63);   // frames 2-64
    EXPECT_EQ(ram8(o + obj_anim_id), 1u);
    EXPECT_EQ(ram8(o + obj_map_frame), 2u);
    EXPECT_EQ(ram8(o + orbiter_ball_count), 4u);
    player(0, 0);   // the animation stays on once started
    const u16 held_x = ram16(balls[0] + obj_x);
    frame();   // 65: the first ball is at $40
    EXPECT_EQ(ram8(balls[0] + obj_routine), 8u);
    EXPECT_EQ(ram16(balls[0] + obj_xvel), 0xFE00u);
    EXPECT_EQ(ram16(balls[0] + obj_x), held_x);   // keeps its position this frame
    EXPECT_TRUE(was_queued(balls[0]));
    EXPECT_EQ(ram8(o + orbiter_ball_count), 3u);
    frame();
    EXPECT_EQ(ram16(balls[0] + obj_x), held_x - 2u);   // flies at 2 pixels a frame
    frames(62);                                        // to 128
    EXPECT_EQ(ram8(balls[3] + obj_routine), 6u);
    frame();   // 129
    EXPECT_EQ(ram8(balls[3] + obj_routine), 8u);
    frames(64);   // 193
    EXPECT_EQ(ram8(balls[2] + obj_routine), 8u);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    frames(64);   // 257
    EXPECT_EQ(ram8(balls[1] + obj_routine), 8u);
    EXPECT_EQ(ram8(o + orbiter_ball_count), 0u);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    const u32 x = ram32(o + obj_x);
    set_ram8(o + obj_anim_id, 0);   // a walking enemy no longer animates
    frame();
    EXPECT_EQ(ram32(o + obj_x), x - 0x4000u);
    EXPECT_EQ(ram8(o + obj_map_frame), 2u);
    EXPECT_TRUE(was_queued(o));
}

// x-flipped: the balls turn the other way, so the ball starting at $80 comes below first
// (frame 65), and it flies off to the right; the enemy would walk right.
TEST_F(OrbiterFixture, FlippedTurnsBackAndReleasesToTheRight) {
    const u32 o = enemy(0x01);
    frame();
    EXPECT_EQ(ram8(o + orbiter_turn), 0xFFu);
    EXPECT_EQ(ram16(o + obj_xvel), 0x40u);
    EXPECT_EQ(ram8(obj_at(41) + obj_angle), 0xFFu);
    player_near();
    frames(64);
    EXPECT_EQ(ram8(obj_at(43) + obj_routine), 8u);
    EXPECT_EQ(ram16(obj_at(43) + obj_xvel), 0x200u);
    for (u32 s : {41u, 42u, 44u}) EXPECT_EQ(ram8(obj_at(s) + obj_routine), 6u) << s;
}

// The animation starts only inside $A0 x $50 of the player (strictly) and outside the
// placement mode.
TEST_F(OrbiterFixture, WatchRange) {
    struct Case {
        int dx, dy;
        bool placement;
        u8 anim;
    } cases[] = {
        {0x9F, 0x4F, false, 1}, {-0x9F, -0x4F, false, 1}, {0xA0, 0, false, 0},
        {-0xA0, 0, false, 0},   {0, 0x50, false, 0},      {0, -0x50, false, 0},
        {0x10, 0x10, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << "," << c.placement);
        SetUp();
        const u32 o = enemy();
        frame();
        player(static_cast<u16>(ex + c.dx), static_cast<u16>(ey + c.dy));
        set_ram16(placement_mode, c.placement ? 1 : 0);
        frame();
        EXPECT_EQ(ram8(o + obj_anim_id), c.anim);
    }
}

// Zone 5 keeps the first pattern base, zone 1 takes its own; variant 2 starts walking
// (and so never animates nor releases).
TEST_F(OrbiterFixture, PatternBaseByZoneAndWalkingStart) {
    for (auto [z, base] : {std::pair<u8, u16>{5, orbiter_tile_base}, {1, orbiter_tile_base_z1}}) {
        SetUp();
        set_ram8(zone, z);
        const u32 o = enemy(0, 2);
        frame();
        EXPECT_EQ(ram16(o + obj_tile_base), base) << +z;
        EXPECT_EQ(ram16(obj_at(41) + obj_tile_base), base) << +z;
        EXPECT_EQ(ram8(o + obj_routine), 4u);
    }
}

// No free slot after the enemy: no balls, a count of 0, no walk ever; leaving the range
// then deletes the enemy only and releases its respawn bit.
TEST_F(OrbiterFixture, NoBallsWhenNoSlotIsFree) {
    fill_slots(41, {});
    const u32 o = enemy();
    set_ram8(o + obj_respawn_slot, 5);
    set_ram8(respawn_bytes + 5, 0x81);
    player_near();
    frames(300);
    EXPECT_EQ(ram8(o + orbiter_ball_count), 0u);
    EXPECT_EQ(ram8(o + obj_map_frame), 2u);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    set_ram16(scrl, 0x2000);
    frame();
    EXPECT_EQ(ram8(o + obj_id), 0u);
    EXPECT_EQ(ram8(respawn_bytes + 5), 0x01u);
    for (u32 s = 41; s < 128; ++s) ASSERT_EQ(ram8(obj_at(s) + obj_id), 0x77u) << s;
}

// The slot list is not updated on a release: at the despawn its first entries may name
// a ball that has flown off or a slot another object has taken since. Only its own
// orbiting balls are deleted; the one beyond the count deletes itself once it finds the
// enemy gone.
TEST_F(OrbiterFixture, DespawnDeletesOnlyItsOwnOrbitingBalls) {
    for (bool reused : {false, true}) {
        SCOPED_TRACE(reused);
        SetUp();
        const u32 o = enemy();
        frame();
        player_near();
        frames(64);   // frame 65: the ball in slot 41 is released
        ASSERT_EQ(ram8(obj_at(41) + obj_routine), 8u);
        ASSERT_EQ(ram8(o + orbiter_ball_count), 3u);
        if (reused) {   // the ball has gone and its slot holds another object
            make_obj(41, 0x33);
        }
        set_ram16(scrl, 0x2000);
        frame();
        EXPECT_EQ(ram8(o + obj_id), 0u);
        EXPECT_EQ(ram8(obj_at(41) + obj_id), reused ? 0x33u : obj_id_orbiter);
        if (!reused) {
            EXPECT_EQ(ram8(obj_at(41) + obj_routine), 8u);
        }
        for (u32 s : {42u, 43u, 44u}) EXPECT_EQ(ram8(obj_at(s) + obj_id), 0u) << s;
    }
}

// An enemy destroyed by the player (its slot now another type) leaves its balls to
// delete themselves on their next frame; a flying ball that was not drawn is deleted.
TEST_F(OrbiterFixture, BallsEndWithoutTheirEnemyOrWhenNotDrawn) {
    const u32 o = enemy();
    frame();
    player_near();
    frames(64);
    set_ram8(obj_at(41) + obj_draw_flags, ram8(obj_at(41) + obj_draw_flags) & 0x7F);
    set_ram8(o + obj_id, 0x27);
    frame();
    for (u32 s : {41u, 42u, 43u, 44u}) EXPECT_EQ(ram8(obj_at(s) + obj_id), 0u) << s;
}

// The range test's scene hook point: a take-over leaves the enemy neither displayed nor
// deleted.
TEST_F(OrbiterFixture, SceneHookTakesOverTheRangeTest) {
    const u32 o = enemy();
    frame();
    set_ram16(scrl, 0x2000);
    hook_skip_point = 0x011E16;
    frame();
    EXPECT_EQ(ram8(o + obj_id), obj_id_orbiter);
    EXPECT_FALSE(was_queued(o));
}

// ---- Turret enemy ----------------------------------------------------------------------------

constexpr u16 frag_speeds[4][2] = {
    {0xFE00, 0xFD00}, {0x0200, 0xFD00}, {0xFF00, 0xFE00}, {0x0100, 0xFE00}};

struct TurretFixture : FrameFixture {
    void SetUp() override {
        FrameFixture::SetUp();
        routine_table(turret_routines,
                      {entry::obj_enemy_turret_init.addr, entry::obj_enemy_turret_body.addr,
                       entry::obj_enemy_turret_shell.addr, entry::obj_enemy_turret_fragment.addr});
        // State 0 the firing test; states 2 and 4 (ROM handlers here) a bare return.
        routine_table(turret_states,
                      {entry::obj_enemy_turret_fire.addr, entry::game_shared_rts_011938.addr,
                       entry::game_shared_rts_011938.addr});
        for (u32 i = 0; i < 4; ++i) {
            set_rom16(turret_fragment_speeds + 4 * i, frag_speeds[i][0]);
            set_rom16(turret_fragment_speeds + 4 * i + 2, frag_speeds[i][1]);
        }
        anim_table(
            turret_anims,
            {{0x7F, 0, 0xFF}, {0x7F, 1, 0xFF}, {0x7F, 2, 0xFF}, {0x7F, 3, 0xFF}, {0x7F, 4, 0xFF}});
        mains[obj_id_turret] = entry::obj_enemy_turret;
    }
    static u32 turret(u8 status = 0) {
        const u32 o = make_obj(enemy_slot, obj_id_turret);
        set_ram16(o + obj_x, ex);
        set_ram16(o + obj_y, ey);
        set_ram8(o + obj_status, status);
        return o;
    }
};

// Fires with the player within $5F on both axes, on either side; $60 on either axis, or
// the placement mode, holds fire.
TEST_F(TurretFixture, FiringRange) {
    struct Case {
        int dx, dy;
        bool placement, fires;
    } cases[] = {
        {0x5F, 0, false, true},     {-0x5F, 0, false, true},    {0, 0x5F, false, true},
        {0, -0x5F, false, true},    {0x5F, -0x5F, false, true}, {0x60, 0, false, false},
        {-0x60, 0, false, false},   {0, 0x60, false, false},    {0, -0x60, false, false},
        {0x5F, 0x60, false, false}, {0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << "," << c.placement);
        SetUp();
        const u32 o = turret(0x01);
        set_ram8(o + obj_routine, 2);
        set_ram16(o + obj_xvel, 0x100);
        player(static_cast<u16>(ex + c.dx), static_cast<u16>(ey + c.dy));
        set_ram16(placement_mode, c.placement ? 1 : 0);
        m68k.a[0] = o;
        call(entry::obj_enemy_turret_fire);
        const u32 s = obj_at(41);
        if (!c.fires) {
            EXPECT_EQ(ram8(o + obj_routine2), 0u);
            EXPECT_EQ(ram16(o + obj_xvel), 0x100u);
            EXPECT_EQ(ram8(s + obj_id), 0u);
            continue;
        }
        EXPECT_EQ(ram8(o + obj_routine2), 4u);
        EXPECT_EQ(ram16(o + turret_fuse), 0x8Fu);
        EXPECT_EQ(ram16(o + obj_xvel), 0u);
        EXPECT_EQ(ram8(o + obj_anim_id), 2u);
        EXPECT_EQ(ram8(s + obj_id), obj_id_turret);
        EXPECT_EQ(ram8(s + obj_routine), 0u);
        EXPECT_EQ(ram8(s + obj_variant), 4u);
        EXPECT_EQ(ram8(s + obj_anim_id), 3u);
        EXPECT_EQ(ram8(s + obj_status), 0x01u);
        EXPECT_EQ(ram16(s + obj_x), ex);
        EXPECT_EQ(ram16(s + obj_y), ey);
        EXPECT_EQ(ram16(s + turret_fire_y), ey);
        EXPECT_EQ(ram16(s + obj_xvel), 0u);
        EXPECT_EQ(ram16(s + obj_yvel), 0x10u);
        EXPECT_EQ(ram16(s + turret_fuse), 0x8Fu);
        EXPECT_EQ(ram32(s + turret_owner), o);
    }
}

// With no free slot the turret still goes to state 4, stopped, with the firing animation.
TEST_F(TurretFixture, NoSlotNoShellButStillFired) {
    fill_slots(41, {});
    const u32 o = turret();
    set_ram8(o + obj_routine, 2);
    player(ex, ey);
    m68k.a[0] = o;
    call(entry::obj_enemy_turret_fire);
    EXPECT_EQ(ram8(o + obj_routine2), 4u);
    EXPECT_EQ(ram8(o + obj_anim_id), 2u);
    EXPECT_EQ(ram8(obj_at(41) + obj_id), 0x77u);
}

// The whole shot over frames: the turret fires in its first frame and the shell takes
// its init there too; it drifts 1/16 pixel a frame (up for an upside-down turret) for
// 143 frames; on the 144th it bursts at its x and the fired y into the shell and one
// fragment per free slot (here one of them), each with the next speed pair, and flies
// as a fragment in that same frame, queued once.
TEST_F(TurretFixture, ShellDriftsThenBurstsAtTheFiredHeight) {
    for (u8 status : {0x00, 0x02}) {
        SCOPED_TRACE(+status);
        SetUp();
        fill_slots(42, {50});
        const u32 o = turret(status);
        player(ex + 0x20, ey);
        frame();
        EXPECT_EQ(ram8(o + obj_touch_type), 0x9Au);
        EXPECT_EQ(ram8(o + obj_status), status ^ 1u);   // the placed facing inverted
        EXPECT_EQ(ram8(o + obj_routine2), 4u);
        const u32 s = obj_at(41);
        EXPECT_EQ(ram8(s + obj_routine), 4u);
        EXPECT_FALSE(was_queued(s));
        player(0, 0);
        frames(143);
        EXPECT_EQ(ram8(s + obj_routine), 4u);
        EXPECT_EQ(ram16(s + turret_fuse), 0u);
        // 143 x $10 = $8F0 subpixel steps: 8 whole pixels and a fraction of $F0.
        EXPECT_EQ(ram32(s + obj_y), status ? 0x02F71000u : 0x0308F000u);
        EXPECT_TRUE(was_queued(s));
        const u32 f = obj_at(50);
        frame();
        EXPECT_EQ(ram8(s + obj_routine), 6u);
        EXPECT_EQ(ram8(s + obj_variant), 6u);
        EXPECT_EQ(ram8(s + obj_anim_id), 4u);
        EXPECT_EQ(ram8(s + obj_touch_type), 0x98u);
        EXPECT_EQ(ram16(s + turret_fuse), 0u);
        EXPECT_EQ(ram16(s + obj_xvel), frag_speeds[0][0]);
        EXPECT_EQ(ram16(s + obj_yvel), static_cast<u16>(frag_speeds[0][1] + 0x18));
        EXPECT_EQ(ram16(s + obj_x), ex - 2u);   // moved once from the burst point
        EXPECT_EQ(ram16(s + obj_y), ey - 3u);
        EXPECT_TRUE(was_queued(s));
        EXPECT_EQ(queued(3), 2u);   // the turret and the shell, once each
        EXPECT_EQ(ram8(f + obj_id), obj_id_turret);
        EXPECT_EQ(ram8(f + obj_routine), 6u);   // its init ran, no move yet
        EXPECT_EQ(ram16(f + obj_x), ex);
        EXPECT_EQ(ram16(f + obj_y), ey);
        EXPECT_EQ(ram16(f + obj_xvel), frag_speeds[1][0]);
        EXPECT_EQ(ram16(f + obj_yvel), frag_speeds[1][1]);
        EXPECT_EQ(ram8(f + obj_draw_flags) & 0x80, 0x80u);
        EXPECT_FALSE(was_queued(f));
        for (u32 sl = 42; sl < 128; ++sl) {
            if (sl != 50) {
                ASSERT_EQ(ram8(obj_at(sl) + obj_id), 0x77u) << sl;
            }
        }
        frame();
        EXPECT_EQ(ram16(f + obj_x), ex + 2u);
        EXPECT_EQ(ram16(f + obj_y), ey - 3u);
        EXPECT_EQ(ram16(f + obj_yvel), static_cast<u16>(frag_speeds[1][1] + 0x18));
    }
}

// With every slot free the burst makes four fragments with the pairs in order; a
// fragment not drawn in the last build is deleted in its next frame.
TEST_F(TurretFixture, BurstIntoFourAndFragmentsEndWhenNotDrawn) {
    const u32 o = turret();
    player(ex, ey);
    frame();
    player(0, 0);
    frames(144);
    const u32 parts[] = {obj_at(41), obj_at(42), obj_at(43), obj_at(44)};
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ram8(parts[i] + obj_routine), 6u);
        EXPECT_EQ(ram16(parts[i] + obj_xvel), frag_speeds[i][0]);
    }
    EXPECT_EQ(ram8(obj_at(45) + obj_id), 0u);
    set_ram8(parts[2] + obj_draw_flags, ram8(parts[2] + obj_draw_flags) & 0x7F);
    frame();
    EXPECT_EQ(ram8(parts[2] + obj_id), 0u);
    for (u32 i : {0u, 1u, 3u}) EXPECT_TRUE(was_queued(parts[i])) << i;
    EXPECT_EQ(ram8(o + obj_id), obj_id_turret);
}

}   // namespace
