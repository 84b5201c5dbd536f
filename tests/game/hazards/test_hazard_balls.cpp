// Hazard ball and ball spawner: the ball's set-up by variant and zone, the arc and its
// end, the four straight movements and their stops, the reads past the variant tables,
// and the range test; the spawner's periods, its on-screen and free-slot gates, and its
// end in the ball's range test.
#include "balls_fixture.h"
#include "game_ram.h"   // scrl, camera_y, zone
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "system/startup.h"

using namespace balls_test;

namespace {

constexpr u32 ball_slot = 40;
constexpr u16 bx = 0x0600, by = 0x0300;
// Speeds by variant: 0-1 arcs (up, down), 2 and 4 rise, 3 and 5 drop, 6 left, 7 right, 8
// stopped.
constexpr u16 speeds[9] = {0xFC00, 0x0100, 0xFE00, 0x0200, 0xFF00, 0x0180, 0xFE00, 0x0200, 0};

// A speed as the long that moves a 16.16 position in one frame.
constexpr u32 step(u16 speed) {
    return static_cast<u32>(static_cast<std::int32_t>(static_cast<std::int16_t>(speed)) * 256);
}

struct Balls : BallsFixture {
    void SetUp() override {
        BallsFixture::SetUp();
        routine_table(hball_routines,
                      {entry::obj_hazard_ball_init.addr, entry::obj_hazard_ball_move.addr,
                       entry::obj_goto_delete_b_00E4C0.addr});
        for (u32 v = 0; v < 9; ++v) set_rom16(hball_speeds + 2 * v, speeds[v]);
        routine_table(hball_moves,
                      {entry::obj_hazard_ball_arc.addr, entry::obj_hazard_ball_arc.addr,
                       entry::obj_hazard_ball_rise.addr, entry::obj_hazard_ball_drop.addr,
                       entry::obj_hazard_ball_rise.addr, entry::obj_hazard_ball_drop.addr,
                       entry::obj_hazard_ball_go_left.addr, entry::obj_hazard_ball_go_right.addr,
                       entry::game_shared_rts_00E4BE.addr});
        // Four one-frame scripts that restart.
        set_rom_words(hball_anims, {8, 11, 14, 17});
        set_rom_bytes(hball_anims + 8, {0, 0, anim_cmd_restart, 0, 1, anim_cmd_restart, 0, 2,
                                        anim_cmd_restart, 0, 3, anim_cmd_restart});
        set_ram16(scrl, bx - 0x100);
        set_ram16(camera_y, by - 0x60);
    }
    static u32 ball(u8 variant) {
        const u32 o = make_obj(ball_slot, obj_id_hazard_ball);
        set_ram16(o + obj_x, bx);
        set_ram16(o + obj_y, by);
        set_ram8(o + obj_variant, variant);
        return o;
    }
    static void frame(u32 o) {
        m68k.a[0] = a0_of(o);
        call(entry::obj_hazard_ball);
    }
};

// Variant 5 is the last vertical mover, 6 the first horizontal one; zone 3 has its own
// tiles; +$29 raises the draw level by 2. The sound and the first move come in the set-up
// frame.
TEST_F(Balls, SetUpByVariantAndZone) {
    struct Case {
        u8 variant, zone, high;
        u16 tiles;
        u8 level, width, anim;
    };
    for (const Case c : {Case{5, 0, 0, 0x0345, 3, 8, 0}, Case{6, 3, 1, 0x0480, 5, 0x10, 2},
                         Case{0, 2, 0, 0x0345, 3, 8, 0}, Case{7, 4, 2, 0x0345, 5, 0x10, 2}}) {
        SCOPED_TRACE(c.variant);
        SetUp();
        set_ram8(zone, c.zone);
        const u32 o = ball(c.variant);
        set_ram8(o + hball_high_level, c.high);
        frame(o);
        EXPECT_EQ(ram8(o + obj_routine), 2u);
        EXPECT_EQ(ram8(o + obj_half_height), 8u);
        EXPECT_EQ(ram8(o + obj_half_width), 8u);
        EXPECT_EQ(ram32(o + obj_sprite_map), 0x00B36Eu);
        EXPECT_EQ(ram16(o + obj_tile_base), c.tiles);
        EXPECT_EQ(ram8(o + obj_draw_flags) & 0xFC, 4u);   // bits 0-1: the flips
        EXPECT_EQ(ram8(o + obj_draw_level), c.level);
        EXPECT_EQ(ram8(o + obj_draw_width), c.width);
        EXPECT_EQ(ram8(o + obj_touch_type), 0x8Bu);
        EXPECT_EQ(ram8(o + obj_anim_id), c.anim);
        EXPECT_EQ(ram16(o + hball_start_y), by);
        EXPECT_EQ(ram8(snd_queue_b), 0xAEu);
        EXPECT_EQ(queued(c.level), 1u);
        const u16 speed = speeds[c.variant];
        const bool horizontal = c.variant >= 6;
        const u16 yvel = horizontal ? 0 : static_cast<u16>(c.variant < 2 ? speed + 0x18 : speed);
        EXPECT_EQ(ram16(o + obj_xvel), horizontal ? speed : 0u);
        EXPECT_EQ(ram16(o + obj_yvel), yvel);
        EXPECT_EQ(ram32(o + obj_x), (static_cast<u32>(bx) << 16) + (horizontal ? step(speed) : 0u));
        EXPECT_EQ(ram32(o + obj_y), (static_cast<u32>(by) << 16) + step(yvel));
    }
}

// A ball thrown downwards ends in the frame after the set-up frame (its y is then below
// the start), and the routine table's third entry deletes it in the next.
TEST_F(Balls, ArcEndsBelowItsStart) {
    const u32 o = ball(1);
    frame(o);
    EXPECT_EQ(ram16(o + obj_y), by + 1u);
    EXPECT_EQ(ram8(o + obj_routine), 2u);
    frame(o);
    EXPECT_EQ(ram8(o + obj_routine), 4u);
    frame(o);
    EXPECT_EQ(ram8(o + obj_id), 0u);
}

// Back at exactly its start height it goes on; one pixel lower it ends. It is drawn
// y-flipped while its speed (after gravity) is upwards.
TEST_F(Balls, ArcStrictlyBelowAndFlip) {
    struct Case {
        u16 y, yvel;
        u8 routine, yflip;
    };
    for (const Case c : {Case{by, 0xFFE8, 2, 0}, Case{by, 0xFF00, 2, 2}, Case{by + 1, 0x0000, 4, 0},
                         Case{by - 1, 0x0100, 2, 0}}) {
        SCOPED_TRACE(c.y);
        SetUp();
        const u32 o = ball(0);
        set_ram8(o + obj_routine, 2);
        set_ram16(o + hball_start_y, by);
        set_ram16(o + obj_y, c.y);
        set_ram16(o + obj_yvel, c.yvel);
        set_ram8(o + obj_status, 0x02);
        frame(o);
        EXPECT_EQ(ram8(o + obj_routine), c.routine);
        EXPECT_EQ(ram8(o + obj_status) & 0x02, c.yflip);
    }
}

// Each straight mover probes ahead of it before its move; inside the surface it stops
// where it is, with variant 8 and its burst animation, and probes no more.
TEST_F(Balls, StraightMoversStopAtTheTerrain) {
    struct Case {
        u8 variant;
        u32 probe, d3;
        u8 anim, flip_mask, flip;
    };
    const Case cases[] = {
        {2, entry::obj_ceiling_distance.addr, 0, 1, 0x02, 0x02},
        {3, entry::obj_floor_distance.addr, 0, 1, 0x02, 0x00},
        {6, entry::obj_wall_distance_left.addr, 0xFFFFFFF8u, 3, 0x01, 0x01},
        {7, entry::obj_wall_distance_right.addr, 8, 3, 0x01, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        SetUp();
        const u32 o = ball(c.variant);
        set_ram8(o + obj_status, c.flip ^ c.flip_mask);
        frame(o);   // set-up frame: no surface yet, it moves
        ASSERT_EQ(probe_calls.size(), 1u);
        EXPECT_EQ(probe_calls[0].probe, c.probe);
        if (c.d3) {
            EXPECT_EQ(probe_calls[0].d3, c.d3);
        }
        EXPECT_EQ(ram8(o + obj_status) & c.flip_mask, c.flip);
        const u32 x = ram32(o + obj_x), y = ram32(o + obj_y);
        EXPECT_TRUE(x != (static_cast<u32>(bx) << 16) || y != (static_cast<u32>(by) << 16));
        probe_distance = -1;
        frame(o);
        EXPECT_EQ(ram8(o + obj_variant), hball_stopped);
        EXPECT_EQ(ram8(o + obj_anim_id), c.anim);
        EXPECT_EQ(ram16(o + obj_xvel), 0u);
        EXPECT_EQ(ram16(o + obj_yvel), 0u);
        EXPECT_EQ(ram32(o + obj_x), x);
        EXPECT_EQ(ram32(o + obj_y), y);
        EXPECT_EQ(ram8(o + obj_touch_type), 0x8Bu);
        frame(o);   // movement entry 8: the bare return
        EXPECT_EQ(probe_calls.size(), 2u);
        EXPECT_EQ(ram8(o + obj_id), obj_id_hazard_ball);
    }
}

// A variant past the tables takes its speed and its movement offset from the cartridge
// bytes that follow them (here the speed marker and an offset that leads to the rise); as
// a variant of 6 or more its speed is horizontal.
TEST_F(Balls, VariantPastTheTablesReadsOn) {
    set_rom16(hball_speeds + 2 * 9, 0xFF80);
    set_rom16(hball_moves + 2 * 9, entry::obj_hazard_ball_rise.addr - hball_moves);
    const u32 o = ball(9);
    frame(o);
    EXPECT_EQ(ram16(o + obj_xvel), 0xFF80u);
    EXPECT_EQ(ram16(o + obj_yvel), 0u);
    ASSERT_EQ(probe_calls.size(), 1u);
    EXPECT_EQ(probe_calls[0].probe, entry::obj_ceiling_distance.addr);
}

// Out of range it is deleted, its layout entry left taken, and the cleared record is still
// queued (at level 0); the scene hook's answer ends the test first.
TEST_F(Balls, RangeTest) {
    const u32 o = ball(8);
    set_ram8(o + obj_respawn_slot, 2);
    set_ram8(respawn_bytes + 2, 0x80);
    frame(o);
    set_ram16(scrl, bx + 0x300);
    hook_skip_point = 0x00E3EE;
    frame(o);
    EXPECT_EQ(ram8(o + obj_id), obj_id_hazard_ball);
    hook_skip_point = 0;
    const u16 before = queued(0);
    frame(o);
    EXPECT_EQ(ram8(o + obj_id), 0u);
    EXPECT_EQ(queued(0), before + 1u);
    EXPECT_EQ(ram8(respawn_bytes + 2), 0x80u);
}

// ---- Ball spawner ----------------------------------------------------------------------------

constexpr u32 spawner_slot = 40;
constexpr u8 periods[6] = {1, 0, 2, 3, 4, 5};

struct Spawner : Balls {
    u32 s = 0;
    void SetUp() override {
        Balls::SetUp();
        routine_table(bspawn_routines,
                      {entry::obj_ball_spawner_init.addr, entry::obj_ball_spawner_update.addr});
        for (u32 i = 0; i < 6; ++i) set_rom8(bspawn_periods + i, periods[i]);
        s = make_obj(spawner_slot, 0x1C);
        set_ram16(s + obj_x, bx);
        set_ram16(s + obj_y, by);
    }
    // Runs `frames` frames; returns the frame numbers (1 = the set-up frame) that released.
    std::vector<int> run(int frames) {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            const u32 slot = next_free();
            m68k.a[0] = a0_of(s);
            call(entry::obj_ball_spawner);
            if (slot && ram8(slot + obj_id) == obj_id_hazard_ball) out.push_back(f);
        }
        return out;
    }
    static u32 next_free() {
        for (u32 n = obj_fixed_slot_count; n < obj_slot_count; ++n)
            if (ram8(obj_slot_addr(n) + obj_id) == 0) return obj_slot_addr(n);
        return 0;
    }
};

// The high nibble picks the period (index 6 on reads the init's code bytes); the first
// release comes after as many frames as the period, counting the set-up frame.
TEST_F(Spawner, PeriodsAndVariant) {
    struct Case {
        u8 variant;
        int frames;
        std::vector<int> releases;
    };
    const Case cases[] = {
        {0x35, 10, {3, 6, 9}},
        {0x05, 3, {1, 2, 3}},
        {0x15, 257, {256}},
        {0x65, 4, {2, 4}},   // the byte after the table: the marker written below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        SetUp();
        set_rom8(bspawn_periods + 6, 2);
        set_ram8(s + obj_variant, c.variant);
        EXPECT_EQ(run(c.frames), c.releases);
        EXPECT_EQ(ram8(s + obj_variant), c.variant & 0x0Fu);
        const u32 made = obj_slot_addr(obj_fixed_slot_count);
        EXPECT_EQ(ram8(made + obj_id), obj_id_hazard_ball);
        EXPECT_EQ(ram16(made + obj_x), bx);
        EXPECT_EQ(ram16(made + obj_y), by);
        EXPECT_EQ(ram8(made + obj_variant), c.variant & 0x0Fu);
        EXPECT_EQ(ram8(made + obj_routine), 0u);
    }
}

// A release due while off screen is skipped, even if it comes on screen the next frame;
// so is one with every dynamic slot taken, and the countdown restarts either way.
TEST_F(Spawner, SkippedReleases) {
    set_ram8(s + obj_variant, 0x30);   // period 3
    EXPECT_EQ(run(2), std::vector<int>{});
    set_ram16(scrl, bx + 1);   // off screen for the due frame
    EXPECT_EQ(run(1), std::vector<int>{});
    set_ram16(scrl, bx - 0x100);
    EXPECT_EQ(run(3), (std::vector<int>{3}));
    for (u32 n = obj_fixed_slot_count; n < obj_slot_count; ++n)
        if (ram8(obj_slot_addr(n) + obj_id) == 0) make_obj(n, 0x70);
    EXPECT_EQ(run(3), std::vector<int>{});
    EXPECT_EQ(ram8(s + bspawn_countdown), 3u);
}

// The spawner ends every frame in the hazard ball's range test: deleted out of range.
TEST_F(Spawner, RemovedOutOfRange) {
    set_ram8(s + obj_variant, 0x30);
    run(1);
    set_ram16(scrl, bx + 0x300);
    run(1);
    EXPECT_EQ(ram8(s + obj_id), 0u);
    EXPECT_EQ(queued_total(), 0u);
}

}   // namespace
