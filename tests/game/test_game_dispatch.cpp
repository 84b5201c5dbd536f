// The game's dispatch rows and named entries: the game's row lists (game_row_lists) merge
// into one sorted table of 2,080 rows without a duplicate address, the table keeps each
// row's body at its address, and calls through a named entry reach the right code.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bonus_stage/bonus_background.h"
#include "bonus_stage/bonus_layout.h"
#include "bonus_stage/bonus_mode.h"
#include "bonus_stage/bonus_player.h"
#include "bonus_stage/cell_animations.h"
#include "bonus_stage/cell_collision.h"
#include "bonus_stage/cell_handlers.h"
#include "bonus_stage/maze_renderer.h"
#include "bosses/arena_blocks.h"
#include "bosses/boss1.h"
#include "bosses/boss2.h"
#include "bosses/boss3.h"
#include "bosses/boss4.h"
#include "bosses/boss5.h"
#include "bosses/boss6.h"
#include "bosses/boss_framework.h"
#include "bosses/capsule.h"
#include "bosses/falling_floor.h"
#include "bosses/final_boss.h"
#include "bosses/final_boss_defeat.h"
#include "bosses/final_boss_fight.h"
#include "bosses/final_emitter.h"
#include "bosses/final_pistons.h"
#include "bosses/splitting_hazard.h"
#include "bosses/swing_ball.h"
#include "bosses/weight_ball.h"
#include "camera/camera.h"
#include "dispatch.h"
#include "enemies/bomb_thrower.h"
#include "enemies/ceiling_diver.h"
#include "enemies/charger.h"
#include "enemies/enemy_orbiter.h"
#include "enemies/enemy_turret.h"
#include "enemies/flyer_missile.h"
#include "enemies/guarded_walker.h"
#include "enemies/leaper_patroller_hopper.h"
#include "enemies/segmented_enemy.h"
#include "enemies/trail_walker.h"
#include "enemies/twin_shooter.h"
#include "enemies/walker_shooter.h"
#include "game.h"
#include "game_ram.h"
#include "game_test.h"
#include "glue.h"
#include "hazards/advancing_wall.h"
#include "hazards/charging_hazard.h"
#include "hazards/circling_hazard.h"
#include "hazards/crushers.h"
#include "hazards/cycling_hazard.h"
#include "hazards/extending_hazard.h"
#include "hazards/harmful_platform.h"
#include "hazards/hazard_balls.h"
#include "hazards/hazard_column.h"
#include "hazards/invisible_hazard.h"
#include "hazards/periodic_hazard.h"
#include "hazards/pillar_emitter.h"
#include "hazards/shot_spawner.h"
#include "hazards/timed_hazard.h"
#include "items/bonus_screen_sprite.h"
#include "items/bumper.h"
#include "items/checkpoint.h"
#include "items/goal_sign.h"
#include "items/rewards.h"
#include "items/spring.h"
#include "kit.h"
#include "level/act_end.h"
#include "level/hud.h"
#include "level/level.h"
#include "level/level_events.h"
#include "m68k.h"
#include "m68k_memory.h"
#include "objects/contact.h"
#include "objects/display_or_despawn.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/block_door.h"
#include "platforms/breakable_block.h"
#include "platforms/breakable_wall.h"
#include "platforms/bridge.h"
#include "platforms/button.h"
#include "platforms/catch_launcher.h"
#include "platforms/circling_carrier.h"
#include "platforms/collapse.h"
#include "platforms/door_push.h"
#include "platforms/dropping_platform.h"
#include "platforms/floor_ceiling_platform.h"
#include "platforms/grab_handle.h"
#include "platforms/moving_platform.h"
#include "platforms/orbiting_platform.h"
#include "platforms/osc_platform.h"
#include "platforms/oscillating_block.h"
#include "platforms/path_platform.h"
#include "platforms/path_platform_b.h"
#include "platforms/platform_ride.h"
#include "platforms/push_band.h"
#include "platforms/push_block.h"
#include "platforms/push_wall.h"
#include "platforms/reactive_solid.h"
#include "platforms/rotating_chain.h"
#include "platforms/scripted_block.h"
#include "platforms/seesaw.h"
#include "platforms/sized_solid.h"
#include "platforms/sliding_platform.h"
#include "platforms/step_blocks.h"
#include "platforms/swing_platform.h"
#include "platforms/timed_platform.h"
#include "platforms/timed_pusher.h"
#include "platforms/toggle_platform.h"
#include "platforms/transport.h"
#include "platforms/zone_platform.h"
#include "platforms/zone_platform_b.h"
#include "player/player.h"
#include "player/player_followers.h"
#include "player/player_frame.h"
#include "player/player_move.h"
#include "scenery/animated_scenery.h"
#include "scenery/bubble_source.h"
#include "scenery/camera_sprite.h"
#include "scenery/scenery_switch.h"
#include "scenery/water_line_decor.h"
#include "scenery/water_surface.h"
#include "screens/continue_screen.h"
#include "screens/credits.h"
#include "screens/ending.h"
#include "screens/palettes.h"
#include "screens/screen_texts.h"
#include "screens/screens.h"
#include "screens/title_sprites.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"
#include "system/core_dispatch.h"
#include "system/services.h"
#include "system/startup.h"

using namespace game_test;

namespace {

using u32 = std::uint32_t;

class GameDispatch : public ::testing::Test {
  protected:
    void SetUp() override {
        dispatch_clear_table();
        game_register_dispatch();
    }
    void TearDown() override { dispatch_clear_table(); }
};

TEST_F(GameDispatch, ListsMergeIntoOneSortedTable) {
    std::size_t rows = 0;
    std::set<std::string> names;
    for (std::size_t i = 0; i < game_row_list_count; ++i) {
        const GameRowList& list = game_row_lists[i];
        EXPECT_GT(list.count, 0u) << list.name;
        EXPECT_TRUE(names.insert(list.name).second) << list.name << " listed twice";
        rows += list.count;
    }
    // A duplicate address would have stopped the program while merging.
    EXPECT_EQ(dispatch_entry_count(), rows);
    EXPECT_EQ(dispatch_entry_count(), 2080u);   // the game's table, not one row more
    for (u32 i = 1; i < dispatch_entry_count(); ++i)
        ASSERT_LT(dispatch_entry_addr(i - 1), dispatch_entry_addr(i)) << "row " << i;
}

// What each row of each list records, its 68000 address and its body, is what the merged
// table gives for that address.
TEST_F(GameDispatch, EveryRowKeepsItsBodyInTheTable) {
    std::size_t shared_rts = 0;
    for (std::size_t i = 0; i < game_row_list_count; ++i) {
        const GameRowList& list = game_row_lists[i];
        for (std::size_t r = 0; r < list.count; ++r) {
            const DispatchEntry& row = list.rows[r];
            SCOPED_TRACE(testing::Message()
                         << list.name << " row " << r << " $" << std::hex << row.addr);
            ASSERT_NE(row.routine, nullptr);
            EXPECT_EQ(dispatch_lookup(row.addr), row.routine);
            if (row.routine == &game_shared_rts) ++shared_rts;
        }
    }
    EXPECT_EQ(shared_rts, 74u);   // the game's bare returns
}

TEST_F(GameDispatch, NamedEntriesSpotChecks) {
    struct Spot {
        kit::Routine entry;
        u32 addr;
        NativeRoutine body;
    } spots[] = {
        {entry::game_reset_entry, 0x000206, game_reset_entry},
        {entry::game_main_loop, 0x000388, game_main_loop},
        {entry::game_mode_branch_level, 0x00039E, game_mode_branch_level},
        {entry::game_mode_branch_level_0003A2, 0x0003A2, game_mode_branch_level},
        {entry::vint_handler, 0x000B10, vint_handler},
        {entry::hint_handler, 0x001126, hint_handler},
        {entry::plc_step_9_tiles, 0x001642, plc_step_9_tiles},
        {entry::game_shared_rts_0016DA, 0x0016DA, game_shared_rts},
        {entry::WaitForVint, 0x0029A8, WaitForVint},
        {entry::obj_move, 0x00D5DE, obj_move},
        {entry::game_shared_rts_00D620, 0x00D620, game_shared_rts},
        {entry::result_d4_zero_00FC28, 0x00FC28, result_d4_zero},
        {entry::result_d4_zero_01BDC4, 0x01BDC4, result_d4_zero},
        {entry::player_touch_objects, 0x01ADE4, player_touch_objects},
        {entry::title_loop, 0x00317C, title_loop},
        {entry::level_loop, 0x003AE2, level_loop},
        {entry::bonus_loop, 0x00472A, bonus_loop},
        {entry::continue_loop, 0x004DC4, continue_loop},
        {entry::snd_update_frame, 0x071B4C, snd_update_frame},
        {entry::snd_play_music, 0x071FD2, snd_play_music},
    };
    for (const Spot& s : spots) {
        EXPECT_EQ(s.entry.addr, s.addr) << std::hex << s.addr;
        EXPECT_EQ(s.entry.fn, s.body) << std::hex << s.addr;
    }
}

// ---- Calls and jumps through named entries --------------------------------------------------

std::vector<u32> reached;

void stand_in() {
    reached.push_back(glue.dispatch_frame->tail_addr);
    kit::rts();
}
void jumps_to_continue_mode() {
    kit::jmp(entry::continue_mode, 10);
}
void falls_into_title_mode() {
    kit::tail(entry::title_mode);
}

class EntryCalls : public ::testing::Test {
  protected:
    void SetUp() override {
        game_test_reset_glue();
        m68k = M68kState{};
        m68k.a[7] = 0xFFFE00;
        reached.clear();
        dispatch_clear_table();
    }
    void TearDown() override { dispatch_clear_table(); }
};

// A null body is called by address: whatever row is registered there runs.
TEST_F(EntryCalls, UntranslatedCallGoesByAddress) {
    constexpr kit::Routine not_translated{nullptr, 0x020000};
    const DispatchEntry rows[] = {{not_translated.addr, 0, stand_in}};
    dispatch_add_list(rows);
    EXPECT_FALSE(kit::jsr(not_translated, 0x000100, 0x000104, 18));
    EXPECT_EQ(reached, std::vector<u32>{not_translated.addr});
    EXPECT_EQ(m68k.a[7], 0xFFFE00u);
    EXPECT_EQ(glue.frame_cycles, 18u + 16u);   // the call and the stand-in's RTS
}

// A translated body runs directly, with no row in the table.
TEST_F(EntryCalls, TranslatedCallRunsTheBody) {
    m68k.d[0] = 0x91;
    EXPECT_FALSE(kit::jsr(entry::snd_request_b, 0x000100, 0x000104, 18));
    EXPECT_EQ(m68k_work_ram[snd_queue_b & 0xFFFF], 0x91);
    EXPECT_EQ(m68k.a[7], 0xFFFE00u);
    EXPECT_EQ(glue.frame_cycles, 18u + 12u + 16u);   // the call, MOVE.B and RTS
}

// Jumps and fall-throughs to a named entry go by its address.
TEST_F(EntryCalls, JumpsGoByAddress) {
    const DispatchEntry rows[] = {{0x020000, 0, jumps_to_continue_mode},
                                  {0x020010, 0, falls_into_title_mode},
                                  {entry::continue_mode.addr, 0, stand_in},
                                  {entry::title_mode.addr, 0, stand_in}};
    dispatch_add_list(rows);
    EXPECT_FALSE(kit::jsr_dyn(0x020000, 0x000100, 0x000104, 18));
    EXPECT_FALSE(kit::jsr_dyn(0x020010, 0x000100, 0x000104, 18));
    EXPECT_EQ(reached, (std::vector<u32>{entry::continue_mode.addr, entry::title_mode.addr}));
    EXPECT_EQ(glue.frame_cycles, (18u + 10u + 16u) + (18u + 16u));
}

}   // namespace
