// test_final_boss.cpp — the final boss's set-up (all pieces, and short of slots for the
// parts, the emitter or the pistons) and its five parts, each through the main routine.
#include "boss_fixture.h"
#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "bosses/final_boss.h"
#include "bosses/final_boss_fight.h"
#include "level/level_events.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "stand_in.h"

#include <vector>

namespace {
using namespace boss_test;

std::vector<u32> body_runs;      // A0 of each run of the body's routine
std::vector<u32> animate_runs;   // A1 (the script table) of each obj_animate call
std::vector<u32> explosion_runs;

void body_stand_in(u32) {
    body_runs.push_back(m68k.a[0]);
    kit::rts();
}
void animate_stand_in(u32) {
    animate_runs.push_back(m68k.a[1]);
    kit::rts();
}
void explosions_stand_in(u32) {
    explosion_runs.push_back(m68k.a[0]);
    kit::rts();
}

constexpr u32 body_slot = 40;
constexpr u32 first_dynamic = 32;
// Routine of each record: the body, then late follower, breakaway, fading, fixed, early.
constexpr u8 record_routine[6] = {2, 4, 6, 8, 10, 12};

struct FinalBossTest : BossFixture {
    void SetUp() override {
        BossFixture::SetUp();
        body_runs.clear();
        animate_runs.clear();
        explosion_runs.clear();
        routine_table(final_boss_routine_table,
                      {entry::final_boss_init.addr, entry::final_boss_body.addr,
                       entry::final_boss_part_late_follower.addr,
                       entry::final_boss_part_breakaway.addr, entry::final_boss_part_fading.addr,
                       entry::final_boss_part_fixed.addr, entry::final_boss_part_early.addr});
        for (u32 r = 0; r < final_boss_records; ++r) {
            const u32 t = final_boss_part_table + 10 * r;
            set_rom16(t, 0x2400 + 0x10 * r);
            set_rom16(t + 2, 0x0500 + r);
            set_rom16(t + 4, 0x0300 + r);
            set_rom32(t + 6, 0x018000 + 0x100 * r);
            set_rom_bytes(final_boss_part_bytes + 5 * r,
                          {record_routine[r], 0x20 + r, 3 + r, 0x30 + r, 0x40 + r});
        }
    }
    static void frame(u32 a) {
        m68k.a[0] = a;
        call(entry::obj_final_boss);
    }
    // Occupies every dynamic slot except those listed.
    static void fill_except(std::initializer_list<u32> free) {
        for (u32 s = first_dynamic; s < obj_slot_count; ++s) {
            bool keep = false;
            for (u32 f : free) keep = keep || f == s;
            if (!keep) set_ram8(obj_slot_addr(s) + obj_id, 0x01);
        }
    }
    static u32 new_body() { return make_obj(body_slot, obj_type_final_boss); }
};

TEST_F(FinalBossTest, SetUpMakesBodyPartsEmitterAndPistons) {
    const u32 body = new_body();
    frame(body);
    // The body is record 0, the five parts the next free slots after it.
    for (u32 r = 0; r < final_boss_records; ++r) {
        const u32 a = obj_slot_addr(body_slot + r);
        SCOPED_TRACE(r);
        EXPECT_EQ(ram8(a + obj_id), obj_type_final_boss);
        EXPECT_EQ(ram16(a + obj_x), 0x2400 + 0x10 * r);
        EXPECT_EQ(ram16(a + obj_y), 0x0500 + r);
        EXPECT_EQ(ram16(a + obj_tile_base), 0x0300 + r);
        EXPECT_EQ(ram32(a + obj_sprite_map), 0x018000 + 0x100 * r);
        EXPECT_EQ(ram8(a + obj_routine), record_routine[r]);
        EXPECT_EQ(ram8(a + obj_anim_id), 0x20 + r);
        EXPECT_EQ(ram8(a + obj_draw_level), 3 + r);
        EXPECT_EQ(ram8(a + obj_half_width), 0x30 + r);
        EXPECT_EQ(ram8(a + obj_half_height), 0x40 + r);
        if (r > 0) {
            EXPECT_EQ(ram8(a + obj_draw_flags), 4);
            EXPECT_EQ(ram32(a + boss_parent), body);
        }
    }
    EXPECT_EQ(ram8(body + obj_draw_flags), 0x84);   // frame 1, counted as drawn
    // The emitter in the first free dynamic slot, before the body.
    const u32 emitter = obj_slot_addr(first_dynamic);
    EXPECT_EQ(ram8(emitter + obj_id), obj_type_final_boss_emitter);
    EXPECT_EQ(ram32(emitter + boss_parent), body);
    EXPECT_EQ(ram16(body + final_boss_emitter_slot), emitter & 0xFFFF);
    for (u32 k = 0; k < final_boss_pistons; ++k) {
        const u32 p = obj_slot_addr(body_slot + final_boss_records + k);
        SCOPED_TRACE(k);
        EXPECT_EQ(ram8(p + obj_id), obj_type_final_boss_piston);
        EXPECT_EQ(ram8(p + obj_variant), 2 * k);
        EXPECT_EQ(ram32(p + boss_parent), body);
        EXPECT_EQ(ram16(body + final_boss_piston_slots + 2 * k), p & 0xFFFF);
    }
    // The fight fields overwrite the upper half of the link the body gave itself.
    EXPECT_EQ(ram16(body + final_boss_state), 0);
    EXPECT_EQ(ram8(body + obj_touch_count), final_boss_hits);
    EXPECT_EQ(ram16(body + final_boss_cue), 0xFFFF);
    EXPECT_EQ(ram8(obj_slot_addr(body_slot + 10) + obj_id), 0);
    // The body's routine runs in the same frame.
    EXPECT_EQ(body_runs, std::vector<u32>{body});
}

// Short of slots: the parts and pieces that found none are not made, their slot words
// name no piece, and the fight fields are set all the same.
TEST_F(FinalBossTest, SetUpShortOfSlots) {
    struct Case {
        const char* name;
        std::initializer_list<u32> free;
        u32 parts, emitter, pistons;
    };
    const Case cases[] = {
        {"no slot at all", {}, 0, 0, 0},
        {"two parts, then none", {body_slot + 1, body_slot + 2}, 2, 0, 0},
        {"no emitter: pistons not tried", {41, 42, 43, 44, 45}, 5, 0, 0},
        {"two pistons", {first_dynamic, 41, 42, 43, 44, 45, 46, 47}, 5, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const u32 body = new_body();
        fill_except(c.free);
        set_ram16(body + final_boss_piston_slots + 4, 0x1234);   // a stale word
        set_ram16(body + final_boss_piston_slots + 6, 0x5678);
        frame(body);
        u32 parts = 0, pistons = 0;
        for (u32 s = body_slot + 1; s < obj_slot_count; ++s) {
            const u8 id = ram8(obj_slot_addr(s) + obj_id);
            parts += id == obj_type_final_boss;
            pistons += id == obj_type_final_boss_piston;
        }
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(pistons, c.pistons);
        EXPECT_EQ(ram8(obj_slot_addr(first_dynamic) + obj_id) == obj_type_final_boss_emitter,
                  c.emitter == 1);
        if (c.emitter == 0) {
            EXPECT_EQ(ram16(body + final_boss_emitter_slot), final_boss_no_piece);
        }
        for (u32 k = c.pistons; k < final_boss_pistons; ++k)
            EXPECT_EQ(ram16(body + final_boss_piston_slots + 2 * k), final_boss_no_piece) << k;
        EXPECT_EQ(ram16(body + final_boss_state), 0);
        EXPECT_EQ(ram8(body + obj_touch_count), final_boss_hits);
        EXPECT_EQ(ram16(body + final_boss_cue), 0xFFFF);
        EXPECT_EQ(body_runs.size(), 1u);
        TearDown();
    }
    SetUp();
}

// ---- The parts --------------------------------------------------------------------------------

struct FinalBossPartTest : FinalBossTest {
    u32 body = 0;
    void SetUp() override {
        FinalBossTest::SetUp();
        body = make_obj(body_slot, obj_type_final_boss);
        set_ram16(body + obj_x, 0x2500);
        set_ram16(body + obj_y, 0x0520);
        set_ram8(body + obj_status, 0x81);   // facing left
        set_ram8(body + obj_touch_count, 8);
    }
    u32 part(u8 routine) const {
        const u32 a = make_obj(body_slot + 1, obj_type_final_boss);
        set_ram8(a + obj_routine, routine);
        set_ram8(a + obj_draw_flags, 0x06);
        set_ram8(a + obj_draw_level, 3);
        set_ram16(a + obj_x, 0x2480);
        set_ram16(a + obj_y, 0x0540);
        set_ram32(a + boss_parent, body);
        return a;
    }
    void last_appearance(u8 state) const {
        set_ram8(body + final_boss_state, state);
        set_ram32(body + obj_sprite_map, boss1_map);
    }
    static bool deleted(u32 a) { return ram8(a + obj_id) == 0; }
    // Shown with the body: its position, status and facing.
    void expect_follows(u32 a) const {
        EXPECT_EQ(ram16(a + obj_x), 0x2500);
        EXPECT_EQ(ram16(a + obj_y), 0x0520);
        EXPECT_EQ(ram8(a + obj_status), 0x81);
        EXPECT_EQ(ram8(a + obj_draw_flags) & 0x0F, 0x05);
        EXPECT_GE(queued(ram8(a + obj_draw_level)), 1);
    }
};

TEST_F(FinalBossPartTest, LateFollower) {
    u32 a = part(4);
    frame(a);   // before the last state: still, at its own place, with the body's status
    EXPECT_EQ(ram8(a + obj_anim_id), 7);
    EXPECT_TRUE(animate_runs.empty());
    EXPECT_EQ(ram16(a + obj_x), 0x2480);
    EXPECT_EQ(ram8(a + obj_draw_flags) & 3, 1);

    last_appearance(12);
    set_ram16(body + obj_xvel, 0x0100);
    frame(a);
    EXPECT_EQ(ram8(a + obj_anim_id), 11);
    EXPECT_EQ(animate_runs, std::vector<u32>{boss1_anims});

    set_ram8(body + obj_id, 0);   // the body is gone
    frame(a);
    EXPECT_TRUE(deleted(a));
}

TEST_F(FinalBossPartTest, LateFollowerStillBodyInLastState) {
    const u32 a = part(4);
    last_appearance(14);
    frame(a);
    EXPECT_EQ(ram8(a + obj_anim_id), 7);
    expect_follows(a);
}

TEST_F(FinalBossPartTest, Breakaway) {
    u32 a = part(6);
    frame(a);   // the body's earlier art: frame 10
    EXPECT_EQ(ram8(a + obj_map_frame), 10);
    EXPECT_TRUE(animate_runs.empty());

    last_appearance(12);
    frame(a);   // the body's last art, animated with it
    EXPECT_EQ(ram8(a + obj_anim_id), 6);
    EXPECT_EQ(ram32(a + obj_sprite_map), boss1_map);
    EXPECT_EQ(ram16(a + obj_tile_base), boss1_tile_base);
    EXPECT_EQ(animate_runs, std::vector<u32>{boss1_anims});
    expect_follows(a);

    set_ram8(body + obj_touch_count, 0);   // the last touch: breaks away while on screen
    set_ram8(a + obj_draw_flags, 0x80);
    frame(a);
    EXPECT_EQ(explosion_runs, std::vector<u32>{a});
    EXPECT_EQ(ram8(a + obj_draw_level), 2);
    EXPECT_EQ(ram8(a + obj_anim_id), 0);
    EXPECT_EQ(ram32(a + obj_sprite_map), final_boss_break_map);
    EXPECT_EQ(ram16(a + obj_tile_base), final_boss_break_tile_base);
    EXPECT_EQ(animate_runs.back(), final_boss_break_anims);

    set_ram8(a + obj_draw_flags, 0x04);   // off screen
    frame(a);
    EXPECT_TRUE(deleted(a));
    EXPECT_EQ(explosion_runs.size(), 1u);
}

TEST_F(FinalBossPartTest, FadingShowsFramesZeroToTwoThenGoes) {
    const u32 a = part(8);
    set_ram8(a + obj_map_frame, 0);
    frame(a);   // the body's earlier art: shown where it is
    EXPECT_EQ(ram16(a + obj_x), 0x2480);
    EXPECT_EQ(ram8(a + obj_anim_timer), 0);

    last_appearance(12);
    u32 frames = 0;
    std::vector<u32> changes;
    while (!deleted(a) && frames < 100) {
        const u8 before = ram8(a + obj_map_frame);
        frame(a);
        ++frames;
        if (!deleted(a) && ram8(a + obj_map_frame) != before) changes.push_back(frames);
        if (frames == 1) expect_follows(a);
    }
    EXPECT_EQ(changes, (std::vector<u32>{20, 40}));
    EXPECT_EQ(frames, 60u);
}

TEST_F(FinalBossPartTest, FixedGoesOncePassedAndOffScreen) {
    struct Case {
        u16 player_x;
        u8 draw_flags;
        bool gone;
    };
    const Case cases[] = {
        {0x2480, 0x04, true},    // at its x, not drawn
        {0x2600, 0x04, true},    // right of it
        {0x2600, 0x84, false},   // right of it, still drawn
        {0x247F, 0x04, false},   // left of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_x);
        const u32 a = part(10);
        set_ram8(a + obj_draw_flags, c.draw_flags);
        set_ram16(player_x, c.player_x);
        frame(a);
        EXPECT_EQ(deleted(a), c.gone);
        if (!c.gone) {
            EXPECT_EQ(ram8(a + obj_map_frame), 11);
            EXPECT_EQ(ram16(a + obj_x), 0x2480);   // does not follow the body
            EXPECT_EQ(ram8(a + obj_status), 0);
        }
    }
}

TEST_F(FinalBossPartTest, EarlyGoesInLastStateWithLastArt) {
    const u32 a = part(12);
    set_ram8(a + obj_map_frame, 5);
    set_ram8(body + final_boss_state, 12);   // the last state, earlier art still
    frame(a);
    EXPECT_EQ(ram8(a + obj_map_frame), 0);
    EXPECT_EQ(ram16(a + obj_x), 0x2480);
    EXPECT_EQ(ram8(a + obj_draw_flags) & 3, 1);
    last_appearance(10);
    frame(a);
    EXPECT_FALSE(deleted(a));
    last_appearance(12);
    frame(a);
    EXPECT_TRUE(deleted(a));
}

}   // namespace

GAME_STAND_IN(obj_animate, animate_stand_in)
GAME_STAND_IN(boss_spawn_explosions, explosions_stand_in)
GAME_STAND_IN(final_boss_body, body_stand_in)
