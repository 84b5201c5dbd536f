// Goal sign: the trigger band, the spin's timing and its eleven sparkles, a sparkle
// skipped with every slot taken, the run-off's forced input and its end in the act-clear
// results, and the range test.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "camera/camera.h"
#include "game_ram.h"   // scrl, joy_held
#include "items/goal_sign.h"
#include "level/hud.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "objects_scene_fixture.h"
#include "player/player.h"
#include "screens/screen_texts.h"   // obj_id_act_results
#include "system/services.h"
#include "system/startup.h"
#include "system/system_ram.h"

using namespace objects_scene_test;

namespace {

constexpr u32 sign_slot = 40;
constexpr u16 gx = 0x2000;
constexpr u16 gy = 0x0280;
constexpr u16 right_limit = 0x1FC0;

// Sparkle entry k: x offset -14 + 4k, y offset 10 - 3k.
constexpr int sparkle_dx(int k) {
    return -14 + 4 * k;
}
constexpr int sparkle_dy(int k) {
    return 10 - 3 * k;
}

struct GoalSignFixture : ObjectsSceneFixture {
    u32 g = 0;
    void SetUp() override {
        ObjectsSceneFixture::SetUp();
        routine_table(sign_routines,
                      {entry::obj_goal_sign_init.addr, entry::obj_goal_sign_wait.addr,
                       entry::obj_goal_sign_spin.addr, entry::obj_goal_sign_run_off.addr,
                       entry::game_shared_rts_00ED1A.addr});
        for (int k = 0; k < 8; ++k) {
            set_rom8(sign_sparkles + 2 * k, static_cast<u8>(sparkle_dx(k)));
            set_rom8(sign_sparkles + 2 * k + 1, static_cast<u8>(sparkle_dy(k)));
        }
        player(gx - 0x100, gy);
        set_ram16(scrl, gx - 0xA0);
        set_ram16(bound_left, 0x1000);
        set_ram16(bound_right, right_limit);
        set_ram8(hud_time_running, 1);
        g = make_obj(sign_slot, 0x0D);
        set_ram16(g + obj_x, gx);
        set_ram16(g + obj_y, gy);
    }
    void frame() {
        m68k.a[0] = g;
        call(entry::obj_goal_sign);
    }
    // Into the spin: set up, then the player at the sign.
    void start_spin() {
        frame();
        set_ram16(player_x, gx);
        frame();
        ASSERT_EQ(ram8(g + obj_routine), 4);
    }
    // The sparkles made since the last call, by position; their slots are freed again.
    static std::vector<std::pair<u16, u16>> take_sparkles() {
        std::vector<std::pair<u16, u16>> out;
        for (u32 slot = 32; slot < 128; ++slot) {
            const u32 a = obj_slot_addr(slot);
            if (slot == sign_slot || ram8(a + obj_id) == 0) continue;
            EXPECT_EQ(ram8(a + obj_id), obj_id_ring);
            EXPECT_EQ(ram8(a + obj_routine), sign_sparkle_routine);
            EXPECT_EQ(ram32(a + obj_sprite_map), ring_sprite_map);
            EXPECT_EQ(ram16(a + obj_tile_base), ring_tile_base);
            EXPECT_EQ(ram8(a + obj_draw_flags), 4);
            EXPECT_EQ(ram8(a + obj_draw_level), 2);
            EXPECT_EQ(ram8(a + obj_draw_width), 8);
            out.emplace_back(ram16(a + obj_x), ram16(a + obj_y));
            make_obj(slot, 0);
        }
        return out;
    }
};

TEST_F(GoalSignFixture, SetUpAndTriggerBand) {
    struct Case {
        const char* name;
        int dx;
        bool triggers;
    };
    const Case cases[] = {
        {"one pixel left", -1, false},
        {"at the sign", 0, true},
        {"31 pixels right", 31, true},
        {"32 pixels right", 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        frame();
        EXPECT_EQ(ram8(g + obj_routine), 2);
        EXPECT_EQ(ram32(g + obj_sprite_map), sign_map);
        EXPECT_EQ(ram16(g + obj_tile_base), sign_tile_base);
        EXPECT_EQ(ram8(g + obj_draw_flags), 4);
        EXPECT_EQ(ram8(g + obj_draw_width), 0x18);
        EXPECT_EQ(ram8(g + obj_draw_level), 4);
        EXPECT_EQ(queued(4), 1u);
        set_ram16(player_x, static_cast<u16>(gx + c.dx));
        frame();
        EXPECT_EQ(ram8(g + obj_routine), c.triggers ? 4 : 2);
        EXPECT_EQ(ram8(snd_queue_a), c.triggers ? sound_goal_sign : 0);
        EXPECT_EQ(ram8(hud_time_running), c.triggers ? 0 : 1);
        EXPECT_EQ(ram16(bound_left), c.triggers ? right_limit : 0x1000);
    }
}

// Animation 1 in the spin's first frame, 2 at frame 61, 3 with the run-off at frame 122;
// a sparkle in frames 0, 12, ..., 120 at the table's entries in turn.
TEST_F(GoalSignFixture, SpinTimingAndSparkles) {
    start_spin();
    std::vector<int> anim_changes;
    std::vector<std::pair<u16, u16>> sparkles;
    std::vector<int> sparkle_frames;
    u8 anim = 0;
    int frames = 0;
    while (ram8(g + obj_routine) == 4) {
        ASSERT_LT(frames, 200);
        frame();
        if (ram8(g + obj_anim_id) != anim) {
            anim = ram8(g + obj_anim_id);
            anim_changes.push_back(frames);
        }
        for (const auto& p : take_sparkles()) {
            sparkles.push_back(p);
            sparkle_frames.push_back(frames);
        }
        ++frames;
    }
    EXPECT_EQ(frames, 123);
    EXPECT_EQ(anim_changes, (std::vector<int>{0, 61, 122}));
    EXPECT_EQ(anim, 3);
    EXPECT_EQ(ram8(g + obj_routine), 6);
    ASSERT_EQ(sparkles.size(), 11u);
    for (std::size_t n = 0; n < sparkles.size(); ++n) {
        SCOPED_TRACE(n);
        const int k = static_cast<int>(n % 8);
        EXPECT_EQ(sparkle_frames[n], static_cast<int>(12 * n));
        EXPECT_EQ(sparkles[n].first, static_cast<u16>(gx + sparkle_dx(k)));
        EXPECT_EQ(sparkles[n].second, static_cast<u16>(gy + sparkle_dy(k)));
    }
}

// With every dynamic slot taken the sparkle is skipped, but the next one uses the next
// table entry.
TEST_F(GoalSignFixture, SparkleSkippedWhenSlotsAreFull) {
    start_spin();
    for (u32 slot = 32; slot < 128; ++slot)
        if (slot != sign_slot) make_obj(slot, 0x50);
    frame();
    EXPECT_EQ(ram8(g + sign_sparkle_index), 2);
    EXPECT_EQ(ram8(g + obj_anim_id), 1);
    for (u32 slot = 32; slot < 128; ++slot)
        if (slot != sign_slot) make_obj(slot, 0);
    for (int n = 0; n < 12; ++n) frame();
    const auto made = take_sparkles();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, static_cast<u16>(gx + sparkle_dx(1)));
}

// The run-off: nothing in the placement mode; on the ground right is held and the
// controls locked, in the air they are left alone; the results start once the player
// reaches the right limit + $128 (or slot 0 is empty), and the sign goes to routine 8
// even when slot 23 is already taken.
TEST_F(GoalSignFixture, RunOffAndResults) {
    struct Case {
        const char* name;
        u16 placement;
        u8 player_id;
        u8 status;
        u16 px;
        u8 slot23;
        bool forced, done;
    };
    const u16 goal = right_limit + 0x128;
    const Case cases[] = {
        {"placement mode", 1, obj_id_player, 0, goal, 0, false, false},
        {"on the ground, short of the goal", 0, obj_id_player, 0, goal - 1, 0, true, false},
        {"in the air at the goal", 0, obj_id_player, 2, goal, 0, false, true},
        {"on the ground at the goal", 0, obj_id_player, 0, goal, 0, true, true},
        {"no player object", 0, 0, 0, 0, 0, true, true},
        {"results slot taken", 0, obj_id_player, 0, goal, 0x50, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_ram8(g + obj_routine, 6);
        set_ram8(g + obj_anim_id, 3);
        set_ram16(placement_mode, c.placement);
        set_ram8(obj0 + obj_id, c.player_id);
        set_ram8(player_status, c.status);
        set_ram16(player_x, c.px);
        set_ram8(obj_slot_23, c.slot23);
        set_ram16(joy_held, 0x0170);
        frame();
        EXPECT_EQ(ram8(joy_lock), c.forced ? 1 : 0);
        EXPECT_EQ(ram16(joy_held), c.forced ? sign_run_right : 0x0170);
        EXPECT_EQ(ram8(g + obj_routine), c.done ? 8 : 6);
        const bool started = c.done && c.slot23 == 0;
        EXPECT_EQ(ram8(obj_slot_23), started ? obj_id_act_results : c.slot23);
        EXPECT_EQ(ram8(snd_queue_b), started ? 0x8E : 0);
        if (c.done) {   // routine 8 changes nothing further
            frame();
            EXPECT_EQ(ram8(g + obj_routine), 8);
            EXPECT_EQ(ram8(g + obj_id), 0x0D);
        }
    }
}

// Deleted beyond $280 without touching its respawn byte; the hook ends the routine first.
TEST_F(GoalSignFixture, RangeTest) {
    frame();
    set_ram8(g + obj_respawn_slot, 9);
    set_ram8(respawn_bytes + 9, 0x80);
    set_ram16(scrl, static_cast<u16>(gx - 0x300 + 0x80));
    hook_skip_point = 0x00EB5A;
    frame();
    EXPECT_EQ(ram8(g + obj_id), 0x0D);
    hook_skip_point = 0;
    frame();
    EXPECT_EQ(ram8(g + obj_id), 0);
    EXPECT_EQ(ram8(respawn_bytes + 9), 0x80);
}

}   // namespace
