// The game's dispatch rows and named entries: every list merges into one sorted table
// without a duplicate address, each row runs its own body, and calls through a named entry
// reach the right code.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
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
#include "screens/title_sprites.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"
#include "system/core_dispatch.h"
#include "system/services.h"
#include "system/startup.h"

namespace {

using u32 = std::uint32_t;

struct Named {
    const char* name;
    kit::Routine entry;
    bool also;   // an ALSO line: a further address of another entry's body
};
#define NAMED_BODY(addr, name) {#name, entry::name, false},
#define NAMED_ALSO(addr, name, body) {#name, entry::name, true},
#define NAMED(LIST) LIST(NAMED_BODY, NAMED_ALSO)

const Named translated[] = {
    NAMED(SYSTEM_STARTUP_ROUTINES)                    //
    NAMED(SYSTEM_MAIN_LOOP_ROUTINES)                  //
    NAMED(SYSTEM_SCREEN_ROUTINES)                     //
    NAMED(SYSTEM_VINT_ROUTINES)                       //
    NAMED(SYSTEM_VBLANK_ROUTINES)                     //
    NAMED(SYSTEM_HINT_ROUTINES)                       //
    NAMED(SYSTEM_PAUSE_ROUTINES)                      //
    NAMED(SYSTEM_BARE_RETURNS)                        //
    NAMED(SYSTEM_PAD_ROUTINES)                        //
    NAMED(SYSTEM_VDP_ROUTINES)                        //
    NAMED(SYSTEM_SOUND_ROUTINES)                      //
    NAMED(SYSTEM_PACKED_TILES_ROUTINES)               //
    NAMED(SYSTEM_PLC_ROUTINES)                        //
    NAMED(SYSTEM_PACKED_TILEMAP_ROUTINES)             //
    NAMED(SYSTEM_PACKED_BYTES_ROUTINES)               //
    NAMED(SYSTEM_MATH_ROUTINES)                       //
    NAMED(OBJECTS_LOOP_ROUTINES)                      //
    NAMED(OBJECTS_MOVE_ROUTINES)                      //
    NAMED(OBJECTS_DISPLAY_ROUTINES)                   //
    NAMED(OBJECTS_SPRITE_ROUTINES)                    //
    NAMED(OBJECTS_ON_SCREEN_ROUTINES)                 //
    NAMED(OBJECTS_LAYOUT_ROUTINES)                    //
    NAMED(OBJECTS_SLOT_ROUTINES)                      //
    NAMED(OBJECTS_ANIMATE_ROUTINES)                   //
    NAMED(OBJECTS_SOLID_ROUTINES)                     //
    NAMED(OBJECTS_TOUCH_ROUTINES)                     //
    NAMED(OBJECTS_HURT_ROUTINES)                      //
    NAMED(PALETTES_CYCLE_ROUTINES)                    //
    NAMED(PALETTES_FADE_ROUTINES)                     //
    NAMED(PALETTES_LOAD_ROUTINES)                     //
    NAMED(SCREENS_SPLASH_ROUTINES)                    //
    NAMED(SCREENS_TITLE_ROUTINES)                     //
    NAMED(SCREENS_TITLE_CODE_ROUTINES)                //
    NAMED(SCREENS_MENU_ROUTINES)                      //
    NAMED(SCREENS_START_ROUTINES)                     //
    NAMED(SOUND_FRAME_ROUTINES)                       //
    NAMED(SOUND_FM_OUTPUT_ROUTINES)                   //
    NAMED(SOUND_SONG_START_ROUTINES)                  //
    NAMED(SOUND_EFFECT_ROUTINES)                      //
    NAMED(SOUND_STOP_FADE_ROUTINES)                   //
    NAMED(SOUND_TRACK_STEP_ROUTINES)                  //
    NAMED(SOUND_PSG_ROUTINES)                         //
    NAMED(SOUND_COMMAND_ROUTINES)                     //
    NAMED(LEVEL_OBJECTS_DISPLAY_STUBS)                //
    NAMED(LEVEL_OBJECTS_DELETE_STUBS)                 //
    NAMED(LEVEL_OBJECTS_DISPLAY_BRANCH_STUBS)         //
    NAMED(LEVEL_OBJECTS_DELETE_BRANCH_STUBS)          //
    NAMED(LEVEL_OBJECTS_PLATFORM_RIDE_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_PLATFORM_CARRY_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_SCENERY_ROUTINES)             //
    NAMED(LEVEL_OBJECTS_DOOR_ROUTINES)                //
    NAMED(LEVEL_OBJECTS_EXPLOSION_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_CREATURE_ROUTINES)            //
    NAMED(LEVEL_OBJECTS_RING_ROUTINES)                //
    NAMED(LEVEL_OBJECTS_ITEM_BOX_ROUTINES)            //
    NAMED(LEVEL_OBJECTS_TWIN_SHOOTER_ROUTINES)        //
    NAMED(LEVEL_OBJECTS_FLYER_ROUTINES)               //
    NAMED(LEVEL_OBJECTS_TITLE_ROUTINES)               //
    NAMED(CAMERA_INIT_ROUTINES)                       //
    NAMED(CAMERA_PLANE_ROUTINES)                      //
    NAMED(CAMERA_FULL_ROUTINES)                       //
    NAMED(CAMERA_FOLLOW_ROUTINES)                     //
    NAMED(CAMERA_LAYER_ROUTINES)                      //
    NAMED(CAMERA_SCROLL_ROUTINES)                     //
    NAMED(CAMERA_DEFORM_ROUTINES)                     //
    NAMED(CAMERA_REDRAW_ROUTINES)                     //
    NAMED(LEVEL_MODE_HUD_SPRITE_ROUTINES)             //
    NAMED(LEVEL_MODE_HUD_UPDATE_ROUTINES)             //
    NAMED(LEVEL_MODE_HUD_DIGIT_ROUTINES)              //
    NAMED(PLAYER_ENTRY_ROUTINES)                      //
    NAMED(PLAYER_BOUNDS_ROUTINES)                     //
    NAMED(PLAYER_TERRAIN_ROUTINES)                    //
    NAMED(PLAYER_GROUND_SENSOR_ROUTINES)              //
    NAMED(PLAYER_OBJECT_PROBE_ROUTINES)               //
    NAMED(PLAYER_GROUND_ROUTINES)                     //
    NAMED(PLAYER_ROLL_ROUTINES)                       //
    NAMED(PLAYER_AIR_ROUTINES)                        //
    NAMED(PLAYER_LANDING_ROUTINES)                    //
    NAMED(PLAYER_SENSOR_ROUTINES)                     //
    NAMED(LEVEL_MODE_LOAD_ROUTINES)                   //
    NAMED(LEVEL_MODE_LOOP_ROUTINES)                   //
    NAMED(LEVEL_MODE_DEMO_ROUTINES)                   //
    NAMED(LEVEL_MODE_OSC_ROUTINES)                    //
    NAMED(LEVEL_MODE_SPLIT_ROUTINES)                  //
    NAMED(PLAYER_TIMER_ROUTINES)                      //
    NAMED(PLAYER_HURT_ROUTINES)                       //
    NAMED(PLAYER_LOOP_ROUTINES)                       //
    NAMED(PLAYER_ANIM_ROUTINES)                       //
    NAMED(PLAYER_TILE_ROUTINES)                       //
    NAMED(PLAYER_FOLLOWER_ROUTINES)                   //
    NAMED(PLAYER_AIR_COUNT_ROUTINES)                  //
    NAMED(PLAYER_PLACEMENT_ROUTINES)                  //
    NAMED(LEVEL_EVENTS_ROUTINES)                      //
    NAMED(LEVEL_BOSS_EVENTS_ROUTINES)                 //
    NAMED(ARTANIM_ROUTINES)                           //
    NAMED(LEVEL_OBJECTS_BRIDGE_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_SWING_ROUTINES)               //
    NAMED(LEVEL_OBJECTS_HAZARD_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_TITLE_CARD_ROUTINES)          //
    NAMED(LEVEL_OBJECTS_GAME_OVER_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_ACT_RESULTS_ROUTINES)         //
    NAMED(LEVEL_OBJECTS_BONUS_RESULTS_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_SPECIAL_ITEMS_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_2_LEAPER_ROUTINES)            //
    NAMED(LEVEL_OBJECTS_2_PATROLLER_ROUTINES)         //
    NAMED(LEVEL_OBJECTS_2_HOPPER_ROUTINES)            //
    NAMED(LEVEL_OBJECTS_2_OSC_PLATFORM_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_2_TRAIL_ROUTINES)             //
    NAMED(LEVEL_OBJECTS_3_GUARDED_WALKER_ROUTINES)    //
    NAMED(LEVEL_OBJECTS_3_TRAIL_WALKER_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_3_CHARGER_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_3_CEILING_DIVER_ROUTINES)     //
    NAMED(LEVEL_OBJECTS_2_DOOR_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_2_VCRUSHER_ROUTINES)          //
    NAMED(LEVEL_OBJECTS_2_HCRUSHER_ROUTINES)          //
    NAMED(LEVEL_OBJECTS_2_HARMFUL_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_2_PILLAR_ROUTINES)            //
    NAMED(LEVEL_OBJECTS_2_BUTTON_ROUTINES)            //
    NAMED(LEVEL_OBJECTS_2_WALL_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_2_PUSH_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_ZONE_PLATFORM_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_CHAIN_ROUTINES)               //
    NAMED(LEVEL_OBJECTS_DROPPING_ROUTINES)            //
    NAMED(LEVEL_OBJECTS_ORBITING_ROUTINES)            //
    NAMED(LEVEL_OBJECTS_GRAB_HANDLE_ROUTINES)         //
    NAMED(LEVEL_OBJECTS_SEESAW_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_ORBITER_ROUTINES)             //
    NAMED(LEVEL_OBJECTS_TURRET_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_CIRCLING_HAZARD_ROUTINES)     //
    NAMED(LEVEL_OBJECTS_CYCLING_HAZARD_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_CAMERA_SPRITE_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_MOVING_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_COLLAPSE_ROUTINES)            //
    NAMED(LEVEL_OBJECTS_BOMB_ROUTINES)                //
    NAMED(LEVEL_OBJECTS_DESPAWN_ROUTINES)             //
    NAMED(LEVEL_OBJECTS_ACT_CLEAR_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_3_WALKER_SHOOTER_ROUTINES)    //
    NAMED(LEVEL_OBJECTS_SLIDING_PLATFORM_ROUTINES)    //
    NAMED(LEVEL_OBJECTS_OSC_BLOCK_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_STEP_BLOCKS_ROUTINES)         //
    NAMED(LEVEL_OBJECTS_TIMED_PUSHER_ROUTINES)        //
    NAMED(LEVEL_OBJECTS_REACTIVE_SOLID_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_SIZED_SOLID_ROUTINES)         //
    NAMED(LEVEL_OBJECTS_WATER_SURFACE_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_EXT_HAZARD_ROUTINES)          //
    NAMED(LEVEL_OBJECTS_PUSH_WALL_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_INVIS_HAZARD_ROUTINES)        //
    NAMED(LEVEL_OBJECTS_ANIM_SCENERY_ROUTINES)        //
    NAMED(LEVEL_OBJECTS_HAZARD_COLUMN_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_ADVANCING_WALL_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_3_BREAKABLE_BLOCK_ROUTINES)   //
    NAMED(LEVEL_OBJECTS_3_HAZARD_BALL_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_3_BALL_SPAWNER_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_3_BALL_LAUNCHER_ROUTINES)     //
    NAMED(LEVEL_OBJECTS_CHECKPOINT_ROUTINES)          //
    NAMED(LEVEL_OBJECTS_CHECKPOINT_STATE_ROUTINES)    //
    NAMED(LEVEL_OBJECTS_CHARGING_HAZARD_ROUTINES)     //
    NAMED(LEVEL_OBJECTS_TOGGLE_PLATFORM_ROUTINES)     //
    NAMED(LEVEL_OBJECTS_TIMED_PLATFORM_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_SCRIPTED_BLOCK_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_ZONE_PLATFORM_B_ROUTINES)     //
    NAMED(LEVEL_OBJECTS_PERIODIC_HAZARD_ROUTINES)     //
    NAMED(LEVEL_OBJECTS_PUSH_BAND_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_PATH_PLATFORM_B_ROUTINES)     //
    NAMED(LEVEL_OBJECTS_TRANSPORT_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_CATCH_LAUNCHER_ROUTINES)      //
    NAMED(LEVEL_OBJECTS_CIRCLING_CARRIER_ROUTINES)    //
    NAMED(LEVEL_OBJECTS_SEGMENTED_ENEMY_ROUTINES)     //
    NAMED(BOSS_FRAMEWORK_ROUTINES)                    //
    NAMED(BOSS1_ROUTINES)                             //
    NAMED(BOSS_SWING_BALL_ROUTINES)                   //
    NAMED(LEVEL_OBJECTS_SPRING_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_BUMPER_ROUTINES)              //
    NAMED(LEVEL_OBJECTS_GOAL_SIGN_ROUTINES)           //
    NAMED(LEVEL_OBJECTS_FLOOR_CEILING_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_SHOT_SPAWNER_ROUTINES)        //
    NAMED(LEVEL_OBJECTS_BUBBLE_SOURCE_ROUTINES)       //
    NAMED(LEVEL_OBJECTS_WATER_LINE_DECOR_ROUTINES)    //
    NAMED(LEVEL_OBJECTS_PATH_MOTION_ROUTINES)         //
    NAMED(LEVEL_OBJECTS_PATH_PLATFORM_ROUTINES)       //
    NAMED(CREDITS_SEQUENCE_ROUTINES)                  //
    NAMED(CREDITS_OBJECTS_ROUTINES)                   //
    NAMED(ENDING_OBJECTS_ROUTINES)                    //
    NAMED(CONTINUE_MODE_ROUTINES)                     //
    NAMED(CONTINUE_PARTS_ROUTINES)                    //
    NAMED(CONTINUE_PLAYER_ROUTINES)                   //
    NAMED(ENDING_ROUTINES)                            //
    NAMED(SPLITTING_HAZARD_ROUTINES)                  //
    NAMED(BOSS2_ROUTINES)                             //
    NAMED(BOSS3_ROUTINES)                             //
    NAMED(BOSS_PART_FOLLOW_ROUTINES)                  //
    NAMED(BONUS_LAYOUT_ROUTINES)                      //
    NAMED(BONUS_BACKGROUND_ROUTINES)                  //
    NAMED(BONUS_MAZE_RENDERER_ROUTINES)               //
    NAMED(BONUS_CELL_ANIMATION_ROUTINES)              //
    NAMED(BONUS_CELL_COLLISION_ROUTINES)              //
    NAMED(BONUS_CELL_HANDLER_ROUTINES)                //
    NAMED(BONUS_MODE_ROUTINES)                        //
    NAMED(BONUS_RESULTS_SCREEN_ROUTINES)              //
    NAMED(BONUS_PLAYER_ROUTINES)                      //
    NAMED(PROXIMITY_BONUS_ROUTINES)                   //
    NAMED(SCREEN_SPRITE_ROUTINES)                     //
    NAMED(WEIGHT_BALL_ROUTINES)                       //
    NAMED(BOSS4_ROUTINES)                             //
    NAMED(CAPSULE_ROUTINES)                           //
    NAMED(FINAL_BOSS_ROUTINES)                        //
    NAMED(ARENA_BLOCKS_ROUTINES)                      //
    NAMED(BOSS5_ROUTINES)                             //
    NAMED(FALLING_FLOOR_ROUTINES)                     //
    NAMED(BOSS6_ROUTINES)                             //
    NAMED(FINAL_PISTONS_ROUTINES)                     //
    NAMED(FINAL_BOSS_FIGHT_ROUTINES)                  //
    NAMED(FINAL_BOSS_DEFEAT_ROUTINES)                 //
    NAMED(FINAL_EMITTER_ROUTINES)                     //
};
// Every row array game_register_dispatch adds, with its row count.
struct RowList {
    const char* name;
    std::size_t size;
    std::size_t expected;
};
#define ROWS(array, expected)                                                                      \
    { #array, std::size(array), expected }
const RowList row_lists[] = {
    ROWS(system_core_rows, 134 - 4),
    ROWS(system_services_rows, 73),
    ROWS(objects_rows, 43),
    ROWS(objects_contact_rows, 30),
    ROWS(palettes_rows, 31 + 6 + 3 + 9 + 20 + 6),
    ROWS(sound_rows, 24),
    ROWS(sound_start_rows, 14),
    ROWS(sound_tracks_rows, 13 + 17 + 56),
    ROWS(level_objects_1_rows, 64 + 8 + 4 + 10 + 7),
    ROWS(level_objects_1_reward_rows, 12 + 20 + 26 + 22),
    ROWS(level_objects_1_enemy_rows, 9 + 14 + 8),
    ROWS(camera_rows, 35 + 45),
    ROWS(level_objects_1_platform_rows, 11 + 15 + 11 + 27 + 21 + 10),
    ROWS(level_mode_hud_rows, 34),
    ROWS(level_mode_rows, 23 + 8 + 3 + 7 + 9),
    ROWS(continue_screen_rows, 4 + 9 + 9),
    ROWS(ending_rows, 11),
    ROWS(player_terrain_rows, 8 + 1 + 8 + 5 + 5),
    ROWS(player_frame_rows, 3 + 5 + 1 + 5 + 7),
    ROWS(player_move_rows, 50),
    ROWS(player_follower_rows, 11 + 6),
    ROWS(level_objects_2_text_rows, 14 + 10 + 21 + 13 + 4),
    ROWS(level_objects_2_enemy_rows, 3 + 3 + 9 + 16 + 5),
    ROWS(level_objects_2_block_rows, 14 + 16 + 9 + 11 + 7 + 8 + 5 + 15),
    ROWS(level_objects_3_guarded_walker_rows, 6),
    ROWS(level_objects_3_trail_walker_rows, 7),
    ROWS(level_objects_3_charger_rows, 10),
    ROWS(level_objects_3_ceiling_diver_rows, 7),
    ROWS(level_objects_4_rows, 21 + 5 + 14 + 7 + 3 + 10),
    ROWS(orbiter_turret_hazard_rows, 7 + 7 + 6 + 4 + 3),
    ROWS(platform_shot_bubble_decor_rows, 9 + 6 + 7 + 5),
    ROWS(path_platform_rows, 1 + 10),
    ROWS(level_events_rows, 24 + 23 + 30),
    ROWS(player_air_count_rows, 9),
    ROWS(level_objects_3_rows, 4 + 1),
    ROWS(level_objects_3_walker_shooter_rows, 9),
    ROWS(sliding_platform_rows, 20),
    ROWS(steps_solids_water_rows, 7 + 3 + 3 + 3 + 3),
    ROWS(walls_blocks_hazards_rows, 7 + 4 + 4 + 3 + 3),
    ROWS(hazard_column_rows, 10),
    ROWS(advancing_wall_rows, 5),
    ROWS(breakable_block_balls_rows, 4 + 9 + 3 + 7),
    ROWS(level_objects_5_rows, 5 + 2),
    ROWS(charging_hazard_rows, 7),
    ROWS(toggle_timed_block_rows, 4 + 4 + 4),
    ROWS(zone_platform_b_rows, 7),
    ROWS(periodic_hazard_rows, 3),
    ROWS(push_band_rows, 4),
    ROWS(path_platform_b_transport_rows, 9 + 6),
    ROWS(launcher_carrier_rows, 6 + 6),
    ROWS(segmented_enemy_rows, 12),
    ROWS(boss_objects_1_rows, 2 + 22 + 12),
    ROWS(spring_bumper_sign_rows, 17 + 3 + 5),
    ROWS(credits_rows, 8 + 8 + 23),
    ROWS(splitting_hazard_rows, 12),
    ROWS(boss2_rows, 18),
    ROWS(boss3_rows, 19 + 1),
    ROWS(bonus_layout_rows, 6),
    ROWS(bonus_background_rows, 2),
    ROWS(bonus_maze_renderer_rows, 2),
    ROWS(bonus_cell_animation_rows, 8),
    ROWS(bonus_cell_collision_rows, 4),
    ROWS(bonus_cell_handler_rows, 26),
    ROWS(bonus_mode_rows, 8 + 2),
    ROWS(bonus_player_rows, 17),
    ROWS(bonus_screen_sprite_rows, 3 + 2),
    ROWS(weight_ball_rows, 11),
    ROWS(boss4_rows, 19),
    ROWS(capsule_rows, 7),
    ROWS(final_boss_rows, 12),
    ROWS(arena_blocks_rows, 11),
    ROWS(boss5_rows, 31),
    ROWS(falling_floor_rows, 15),
    ROWS(boss6_rows, 12),
    ROWS(final_pistons_rows, 7),
    ROWS(final_boss_fight_rows, 5),
    ROWS(final_boss_defeat_rows, 7),
    ROWS(final_emitter_rows, 12),
};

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
    for (const RowList& list : row_lists) {
        EXPECT_EQ(list.size, list.expected) << list.name;
        rows += list.size;
    }
    // A duplicate address would have stopped the program while merging.
    EXPECT_EQ(dispatch_entry_count(), rows);
    EXPECT_EQ(dispatch_entry_count(), std::size(translated));
    EXPECT_EQ(dispatch_entry_count(), 2080u);   // the game's table, not one row more
    for (u32 i = 1; i < dispatch_entry_count(); ++i)
        ASSERT_LT(dispatch_entry_addr(i - 1), dispatch_entry_addr(i)) << "row " << i;
}

TEST_F(GameDispatch, EveryRowRunsItsOwnBody) {
    std::set<NativeRoutine> bodies;
    std::vector<const char*> shared_rts;
    for (const Named& n : translated) {
        SCOPED_TRACE(n.name);
        ASSERT_NE(n.entry.fn, nullptr);
        EXPECT_EQ(dispatch_lookup(n.entry.addr), n.entry.fn);
        if (!n.also) {
            EXPECT_TRUE(bodies.insert(n.entry.fn).second) << "a body listed twice";
        }
        if (n.entry.fn == &game_shared_rts) shared_rts.push_back(n.name);
    }
    // Each extra address reuses a body that has a line of its own.
    for (const Named& n : translated) {
        if (n.also) {
            EXPECT_EQ(bodies.count(n.entry.fn), 1u) << n.name;
        }
    }
    EXPECT_EQ(shared_rts.size(), 74u);   // the game's bare returns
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
