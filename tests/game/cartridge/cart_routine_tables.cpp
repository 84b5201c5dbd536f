// cart_routine_tables.cpp — the routine tables of the game's object families, level events
// and bosses as the cartridge lays them out: each a table of word offsets from the table
// to the routines the family selects by its routine or state value. Entries that name a
// 68000 address without a translated routine are the game's own untranslated code there
// (the synthetic image holds none; the scenarios keep away from those states).
#include "cart_routine_tables.h"
#include "system/startup.h"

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
#include "game_ram.h"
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
#include "level/hud.h"
#include "level/level.h"
#include "level/level_events.h"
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
#include "system/system_ram.h"
#include "system/vint.h"
#include "widescreen/widescreen.h"

namespace cart {

namespace {

// Pairs the address of each routine table in the image with the routine addresses it holds, in
// slot order. The position in a list is what the game's state value selects, and with word entries
// slot n lies 2n bytes into the table. So a list must not be sorted, shortened or stripped of
// repeats: act_results_wait fills slots 2, 4 and 6 because three states share it. The bare
// hexadecimal addresses hold their slots the same way: in events_z5a2_state_table, dropping
// 0x007322 (slot 3, byte 6) would move events_zone_5_act_2_s8 from byte 8 to byte 6, and state 8
// would read past the list.
const RoutineTable tables[] = {
    {artanim_strip_table,
     {entry::artanim_strip_copy_0.addr, entry::artanim_strip_copy_1.addr,
      entry::artanim_strip_copy_2.addr, entry::artanim_strip_copy_3.addr,
      entry::artanim_strip_copy_4.addr, entry::artanim_strip_copy_5.addr,
      entry::artanim_strip_copy_6.addr, entry::artanim_strip_copy_7.addr,
      entry::artanim_strip_copy_8.addr, entry::artanim_strip_copy_9.addr,
      entry::artanim_strip_copy_10.addr, entry::artanim_strip_copy_11.addr,
      entry::artanim_strip_copy_12.addr, entry::artanim_strip_copy_13.addr,
      entry::artanim_strip_copy_14.addr, entry::artanim_strip_copy_15.addr}},
    {bonus_player_modes, {entry::bonus_player_on_surface.addr, entry::bonus_player_in_air.addr}},
    {bonus_player_routines,
     {entry::bonus_player_init.addr, entry::bonus_player_run.addr, entry::bonus_player_exit.addr,
      entry::bonus_player_exit_wait.addr}},
    {continue_parts_routines,
     {entry::continue_parts_init.addr, entry::obj_goto_display_a.addr,
      entry::continue_icons_make.addr, entry::continue_icon.addr}},
    {continue_player_routines,
     {entry::continue_player_init.addr, entry::continue_player_fall.addr,
      entry::continue_player_wait.addr, entry::continue_player_run.addr}},
    {drop_moves,
     {entry::obj_dropping_platform_place_down.addr,
      entry::obj_dropping_platform_place_up_right.addr,
      entry::obj_dropping_platform_place_down_left.addr, entry::obj_dropping_platform_place_up.addr,
      entry::obj_dropping_platform_still.addr, entry::obj_dropping_platform_wait.addr,
      entry::obj_dropping_platform_place_up.addr}},
    {events_z0a2_state_table,
     {entry::events_zone_0_act_2_s0.addr, entry::events_zone_0_act_2_s2.addr,
      entry::events_lock_left.addr}},
    {events_z2a0_state_table,
     {entry::events_zone_2_act_0_s0.addr, entry::events_zone_2_act_0_s2.addr,
      entry::events_zone_2_act_0_s4.addr, entry::events_zone_2_act_0_s6.addr}},
    {events_z2a2_state_table, {entry::events_zone_2_act_2_s0.addr, 0x0070EA}},
    {events_z3a2_state_table,
     {entry::events_zone_3_act_2_s0.addr, entry::events_zone_3_act_2_s2.addr, 0x00715E}},
    {events_z4a2_state_table,
     {entry::events_zone_4_act_2_s0.addr, entry::events_zone_4_act_2_s2.addr, 0x007202}},
    {events_z5a1_state_table,
     {entry::events_zone_5_act_1_s0.addr, entry::events_zone_5_act_1_s2.addr,
      entry::events_zone_5_act_1_s4.addr, entry::events_zone_5_act_1_s6.addr}},
    {events_z5a2_state_table,
     {entry::events_zone_5_act_2_s0.addr, entry::events_zone_5_act_2_s2.addr,
      entry::events_zone_5_act_2_s4.addr, 0x007322, entry::events_zone_5_act_2_s8.addr}},
    {fcp_type_table,
     {entry::obj_floor_ceiling_platform_delay.addr, entry::obj_floor_ceiling_platform_rise.addr,
      entry::obj_floor_ceiling_platform_creep.addr, entry::obj_floor_ceiling_platform_dip.addr}},
    {placement_routine_table, {entry::placement_init.addr, entry::placement_frame.addr}},
    {shield_stars_routine_table,
     {entry::shield_stars_init.addr, entry::shield_follow.addr, entry::stars_follow.addr}},
    {split_act_table,
     {entry::split_act0.addr, entry::split_act1.addr, entry::split_act2.addr,
      entry::split_act3.addr}},
    {zone_platform_types,
     {entry::obj_zone_platform_osc_x.addr, entry::obj_zone_platform_osc_y.addr,
      entry::obj_zone_platform_retract_y.addr, entry::obj_zone_platform_extend_y.addr,
      entry::obj_zone_platform_slide.addr, entry::obj_zone_platform_retract_x.addr,
      entry::obj_zone_platform_extend_x.addr, entry::obj_zone_platform_square.addr,
      entry::obj_zone_platform_osc2_x.addr, entry::obj_zone_platform_osc7_x.addr,
      entry::obj_zone_platform_osc2_y.addr, entry::obj_zone_platform_osc7_y.addr,
      entry::obj_zone_platform_square_osc10.addr, entry::game_shared_rts_0103F2.addr}},
    {zpb_move_table,
     {entry::obj_zone_platform_b_slide_home.addr, entry::obj_zone_platform_b_drop_slow_return.addr,
      entry::obj_zone_platform_b_drop_and_return.addr, entry::obj_zone_platform_b_switch_slide.addr,
      entry::obj_zone_platform_b_slide_home.addr, entry::obj_zone_platform_b_drop_slow_return.addr,
      entry::obj_zone_platform_b_drop_and_return.addr, entry::obj_zone_platform_b_switch_slide.addr,
      entry::obj_zone_platform_b_slide_home.addr, entry::obj_zone_platform_b_drop_slow_return.addr,
      entry::obj_zone_platform_b_drop_and_return.addr, entry::obj_zone_platform_b_switch_slide.addr,
      entry::obj_zone_platform_b_slide_home.addr, entry::obj_zone_platform_b_drop_slow_return.addr,
      entry::obj_zone_platform_b_drop_and_return.addr,
      entry::obj_zone_platform_b_switch_slide.addr}},
    {act_results_routines,
     {entry::act_results_wait_art.addr, entry::act_results_slide_in.addr,
      entry::act_results_wait.addr, entry::act_results_tally.addr, entry::act_results_wait.addr,
      entry::act_results_next_act.addr, entry::act_results_wait.addr,
      entry::act_results_slide_out.addr, entry::act_results_open_camera.addr}},
    {adv_wall_routines,
     {entry::obj_advancing_hazard_wall_init.addr, entry::obj_advancing_hazard_wall_update.addr,
      entry::obj_advancing_hazard_wall_watch.addr, entry::obj_advancing_hazard_wall_part.addr,
      entry::obj_goto_delete_b_00F1B4.addr}},
    {air_countdown_routine_table,
     {entry::air_countdown_init.addr, entry::air_bubble_animate.addr, entry::air_bubble_rise.addr,
      entry::air_bubble_pop.addr, entry::obj_goto_delete_013D92.addr, entry::air_countdown_run.addr,
      entry::air_number_show.addr, entry::air_bubble_pop.addr, entry::obj_goto_delete_013DCA.addr}},
    {anim_scenery_routines,
     {entry::obj_animated_scenery_init.addr, entry::obj_animated_scenery_update.addr}},
    {arena_blocks_routine_table,
     {entry::arena_blocks_init.addr, entry::arena_blocks_update.addr,
      entry::arena_blocks_piece.addr}},
    {bblock_routines,
     {entry::obj_breakable_block_init.addr, entry::obj_breakable_block_solid.addr,
      entry::obj_breakable_block_fragment.addr}},
    {blauncher_routines,
     {entry::obj_ball_launcher_init.addr, entry::obj_ball_launcher_wait.addr,
      entry::obj_ball_launcher_fire.addr, entry::obj_ball_launcher_after_fire.addr,
      entry::obj_ball_launcher_animate.addr, entry::obj_ball_launcher_reset.addr}},
    {block_door_moves,
     {entry::game_shared_rts_00B4FC.addr, entry::block_door_move_osc.addr,
      entry::block_door_move_osc_reverse.addr, entry::block_door_move_push.addr,
      entry::block_door_move_switch.addr}},
    {block_door_routines,
     {entry::block_door_init.addr, entry::block_door_tall.addr, entry::block_door_narrow.addr,
      entry::block_door_short.addr, entry::block_door_narrow_follow.addr}},
    {block_routines, {entry::obj_scripted_block_init.addr, entry::obj_scripted_block_run.addr}},
    {bomb_routines, {entry::obj_bouncing_bomb_init.addr, entry::obj_bouncing_bomb_move.addr}},
    {bonus_results_routines,
     {entry::bonus_results_wait_art.addr, entry::bonus_results_slide_in.addr,
      entry::bonus_results_wait.addr, entry::bonus_results_tally.addr,
      entry::bonus_results_wait.addr, entry::bonus_results_restart.addr,
      entry::bonus_results_wait.addr, entry::bonus_results_continue_won.addr,
      entry::bonus_results_wait.addr, entry::bonus_results_restart.addr,
      entry::bonus_results_blink.addr}},
    {boss1_phases,
     {entry::obj_boss1_descend.addr, entry::obj_boss1_approach.addr, entry::obj_boss1_wait.addr,
      entry::obj_boss1_move.addr, entry::obj_boss1_explode.addr, entry::obj_boss1_drop_rise.addr,
      entry::obj_boss1_escape.addr}},
    {boss1_routines,
     {entry::obj_boss1_init.addr, entry::obj_boss1_body.addr, entry::obj_boss1_reaction_part.addr,
      entry::obj_boss1_motion_part.addr}},
    {boss2_phases,
     {entry::obj_boss2_wait.addr, entry::obj_boss2_lift.addr, entry::obj_boss2_lift_fast.addr,
      entry::obj_boss2_ascend.addr, entry::obj_boss2_to_exit.addr, entry::obj_boss2_wait_exit.addr,
      entry::obj_boss2_linger.addr, entry::obj_boss2_leave.addr}},
    {boss2_routines,
     {entry::obj_boss2_init.addr, entry::obj_boss2_body.addr, entry::obj_boss2_part_react.addr,
      entry::obj_boss2_part_phase.addr}},
    {boss3_phases,
     {entry::obj_boss3_approach.addr, entry::obj_boss3_attack.addr, entry::obj_boss3_explode.addr,
      entry::obj_boss3_recover.addr, entry::obj_boss3_leave.addr}},
    {boss3_routines,
     {entry::obj_boss3_init.addr, entry::obj_boss3_body.addr, entry::obj_boss3_part_react.addr,
      entry::obj_boss3_part_phase.addr, entry::obj_boss3_part_still.addr}},
    {boss3_sub_states,
     {entry::obj_boss3_sweep.addr, entry::obj_boss3_settle.addr, entry::obj_boss3_sweep.addr,
      entry::obj_boss3_settle.addr}},
    {boss4_phases,
     {entry::obj_boss4_approach.addr, entry::obj_boss4_patrol.addr, entry::obj_boss4_drop.addr,
      entry::obj_boss4_explode.addr, entry::obj_boss4_recover.addr, entry::obj_boss4_leave.addr}},
    {boss4_routines,
     {entry::obj_boss4_init.addr, entry::obj_boss4_body.addr, entry::obj_boss4_part_react.addr,
      entry::obj_boss4_part_phase.addr, entry::obj_boss4_part_still.addr}},
    {boss5_face_step_table,
     {entry::boss5_face_plain.addr, entry::boss5_face_anim6_react.addr,
      entry::boss5_face_anim6_react.addr, entry::boss5_face_plain.addr}},
    {boss5_face_table,
     {entry::boss5_face_plain.addr, entry::boss5_face_plain.addr, entry::boss5_face_by_step.addr,
      entry::boss5_face_anim10.addr, entry::boss5_face_anim10.addr, entry::boss5_face_anim6.addr}},
    {boss5_routine_table,
     {entry::boss5_init.addr, entry::boss5_body.addr, entry::boss5_face.addr,
      entry::boss5_motion_part.addr, entry::boss5_extender.addr}},
    {boss5_state_table,
     {entry::boss5_arrive.addr, entry::boss5_patrol.addr, entry::boss5_attack.addr,
      entry::boss5_explode.addr, entry::boss5_recover.addr, entry::boss5_leave.addr}},
    {boss5_step_table,
     {entry::boss5_descend.addr, entry::boss5_grip.addr, entry::boss5_lift.addr,
      entry::boss5_release.addr}},
    {boss6_button_table, {entry::boss6_button_wait.addr, entry::obj_goto_display_a_0199FC.addr}},
    {boss6_routine_table,
     {entry::boss6_init.addr, entry::boss6_body.addr, entry::boss6_button.addr}},
    {boss6_state_table,
     {entry::boss6_wait_player.addr, entry::boss6_wait_crouch.addr, entry::boss6_jump.addr,
      entry::boss6_move_exit.addr}},
    {breakable_wall_routines,
     {entry::breakable_wall_init.addr, entry::breakable_wall_main.addr, entry::wall_fragment.addr}},
    {bridge_routines,
     {entry::bridge_init.addr, entry::bridge_idle.addr, entry::bridge_ridden.addr,
      entry::bridge_delete.addr, entry::bridge_delete.addr, entry::bridge_display.addr}},
    {bspawn_routines, {entry::obj_ball_spawner_init.addr, entry::obj_ball_spawner_update.addr}},
    {bubble_routines,
     {entry::obj_bubble_source_init.addr, entry::obj_bubble_source_grow.addr,
      entry::obj_bubble_source_rise.addr, entry::obj_bubble_source_burst.addr,
      entry::obj_goto_delete_b_01280E.addr, entry::obj_bubble_source_emit.addr}},
    {bumper_routines, {entry::obj_bumper_init.addr, entry::obj_bumper_update.addr}},
    {button_routines, {entry::button_init.addr, entry::button_main.addr}},
    {camera_sprite_routines,
     {entry::obj_camera_sprite_init.addr, entry::obj_camera_sprite_update.addr}},
    {capsule_routine_table,
     {entry::capsule_init.addr, entry::capsule_body.addr, entry::capsule_switch.addr,
      entry::capsule_body.addr, entry::capsule_switch.addr, entry::capsule_explode.addr,
      entry::capsule_release.addr, entry::capsule_wait_results.addr}},
    {carrier_routines,
     {entry::obj_circling_carrier_init.addr, entry::obj_circling_carrier_run.addr}},
    {catch_launcher_routines,
     {entry::obj_catch_launcher_init.addr, entry::obj_catch_launcher_wait.addr,
      entry::obj_goto_display_or_despawn_0151B4.addr, entry::obj_catch_launcher_hold.addr}},
    {ceiling_diver_routines,
     {entry::obj_enemy_ceiling_diver_init.addr, entry::obj_enemy_ceiling_diver_update.addr}},
    {ceiling_diver_states,
     {entry::obj_enemy_ceiling_diver_hang.addr, 0x01014A, entry::obj_enemy_ceiling_diver_fly.addr,
      entry::obj_enemy_ceiling_diver_return.addr}},
    {chain_routines,
     {entry::obj_rotating_chain_init.addr, entry::obj_rotating_chain_update.addr,
      entry::obj_goto_display_b_010952.addr}},
    {charger_routines, {entry::obj_enemy_charger_init.addr, entry::obj_enemy_charger_update.addr}},
    {charger_states,
     {entry::obj_enemy_charger_wait.addr, entry::obj_enemy_charger_pause.addr,
      entry::obj_enemy_charger_run.addr, entry::obj_enemy_charger_air.addr}},
    {checkpoint_routines,
     {entry::obj_checkpoint_init.addr, entry::obj_checkpoint_watch.addr,
      entry::game_shared_rts_016F92.addr, entry::obj_checkpoint_spin.addr}},
    {chz_movements,
     {entry::game_shared_rts_015A12.addr, entry::obj_charging_hazard_swing_x.addr,
      entry::obj_charging_hazard_swing_y.addr, entry::obj_charging_hazard_charge_right.addr,
      entry::obj_charging_hazard_charge_left.addr}},
    {chz_routines, {entry::obj_charging_hazard_init.addr, entry::obj_charging_hazard_update.addr}},
    {circling_moves, {entry::obj_circling_hazard_bob.addr, entry::obj_circling_hazard_circle.addr}},
    {circling_routines,
     {entry::obj_circling_hazard_init.addr, entry::obj_circling_hazard_update.addr}},
    {creature_routine_table,
     {entry::freed_creature_init.addr,
      entry::freed_creature_fall.addr,
      entry::freed_creature_hop.addr,
      entry::freed_creature_hop_light.addr,
      entry::freed_creature_hop.addr,
      entry::freed_creature_hop_light.addr,
      entry::freed_creature_hop.addr,
      entry::freed_creature_hop_light.addr,
      entry::freed_creature_hop.addr,
      entry::freed_creature_wait.addr,
      entry::freed_creature_placed_start_light.addr,
      entry::freed_creature_placed_bob.addr,
      entry::freed_creature_placed_start_hop.addr,
      entry::freed_creature_placed_pace.addr,
      entry::freed_creature_placed_stand.addr,
      entry::freed_creature_placed_jump.addr,
      entry::freed_creature_placed_bounce.addr,
      entry::freed_creature_placed_flutter.addr,
      entry::freed_creature_placed_start_light.addr,
      entry::freed_creature_placed_bob.addr,
      entry::freed_creature_placed_start_hop.addr}},
    {cycling_routines,
     {entry::obj_cycling_hazard_init.addr, entry::obj_cycling_hazard_animate.addr,
      entry::obj_cycling_hazard_rest.addr}},
    {decor_routines,
     {entry::obj_water_line_decor_init.addr, entry::obj_water_line_decor_animate.addr,
      entry::obj_goto_display_or_despawn_012B24.addr, entry::obj_water_line_decor_follow.addr,
      entry::obj_water_line_decor_priority.addr}},
    {door_routines, {entry::obj_proximity_door_init.addr, entry::obj_proximity_door_main.addr}},
    {drop_routines,
     {entry::obj_dropping_platform_init.addr, entry::obj_dropping_platform_idle.addr,
      entry::obj_dropping_platform_ridden.addr, entry::obj_dropping_platform_spawner.addr}},
    {emitter_ball_table,
     {entry::emitter_ball_aim.addr, entry::emitter_ball_hover.addr, entry::emitter_ball_drop.addr}},
    {emitter_routine_table,
     {entry::emitter_init.addr, entry::emitter_wait.addr, entry::emitter_fire.addr,
      entry::emitter_wait_gone.addr, entry::emitter_ball.addr}},
    {ending_banner_routines,
     {entry::ending_banner_init.addr, entry::ending_banner_slide.addr,
      entry::ending_banner_wait.addr}},
    {ending_items_routines, {entry::ending_items_wait.addr, entry::ending_items_orbit.addr}},
    {ending_player_routines,
     {entry::ending_player_start.addr, entry::ending_player_call_items.addr,
      entry::ending_player_animate.addr, entry::ending_player_wait_circle.addr,
      entry::ending_player_clear_slots.addr, entry::ending_player_animate.addr,
      entry::ending_player_wait_banner.addr, entry::ending_player_animate.addr,
      entry::ending_player_show.addr, entry::ending_player_animate.addr}},
    {enemy_explosion_routines,
     {entry::obj_enemy_explosion_release.addr, entry::obj_enemy_explosion_init.addr,
      entry::obj_enemy_explosion_animate.addr}},
    {explosion_routines, {entry::obj_explosion_init.addr, entry::obj_explosion_small_animate.addr}},
    {explosion_small_routines,
     {entry::obj_explosion_small_init.addr, entry::obj_explosion_small_animate.addr}},
    {ext_hazard_routines,
     {entry::obj_extending_hazard_init.addr, entry::obj_extending_hazard_cycle.addr}},
    {fcp_routines,
     {entry::obj_floor_ceiling_platform_init.addr, entry::obj_floor_ceiling_platform_main.addr}},
    {final_boss_routine_table,
     {entry::final_boss_init.addr, entry::final_boss_body.addr,
      entry::final_boss_part_late_follower.addr, entry::final_boss_part_breakaway.addr,
      entry::final_boss_part_fading.addr, entry::final_boss_part_fixed.addr,
      entry::final_boss_part_early.addr}},
    {final_boss_state_table,
     {entry::final_boss_wait.addr, entry::final_boss_piston_attack.addr,
      entry::final_boss_emitter_attack.addr, entry::final_boss_drop.addr,
      entry::final_boss_flee.addr, entry::final_boss_leap.addr, entry::final_boss_rise.addr,
      entry::final_boss_escape.addr}},
    {final_figure_routines,
     {entry::obj_final_screen_figure_init.addr, entry::obj_final_screen_figure_animate.addr,
      entry::obj_final_screen_figure_throw.addr, entry::obj_final_screen_figure_wait.addr}},
    {final_item_routines,
     {entry::obj_final_screen_item_init.addr, entry::obj_final_screen_item_move.addr}},
    {collapsing_floor_routines,
     {entry::collapsing_floor_init.addr, entry::collapsing_floor_wait.addr,
      entry::collapsing_floor_ridden.addr, entry::collapsing_floor_piece.addr}},
    {floor_row_routine_table,
     {entry::floor_row_init.addr, entry::floor_row_wait.addr, entry::floor_row_release.addr,
      entry::floor_row_init.addr, entry::floor_row_block.addr, entry::floor_row_piece.addr}},
    {flyer_routines, {entry::flyer_init.addr, entry::flyer_main.addr, entry::flyer_delete.addr}},
    {flyer_states, {entry::flyer_hover.addr, entry::flyer_fly.addr}},
    {game_over_routines,
     {entry::game_over_wait_art.addr, entry::game_over_slide.addr, entry::game_over_wait.addr}},
    {grab_routines,
     {entry::obj_grab_handle_init.addr, entry::obj_grab_handle_update.addr,
      entry::obj_goto_display_or_despawn.addr}},
    {guarded_walker_routines,
     {entry::obj_enemy_guarded_walker_init.addr, entry::obj_enemy_guarded_walker_update.addr}},
    {guarded_walker_states,
     {entry::obj_enemy_guarded_walker_wait.addr, entry::obj_enemy_guarded_walker_walk.addr}},
    {harmful_platform_moves,
     {entry::game_shared_rts_00CF5C.addr, entry::harmful_platform_move_down.addr,
      entry::harmful_platform_move_right.addr}},
    {harmful_platform_routines,
     {entry::harmful_platform_init.addr, entry::harmful_platform_main.addr}},
    {hazard_column_moves,
     {entry::obj_hazard_column_fall_a.addr, entry::obj_hazard_column_fall_b.addr}},
    {hazard_column_routines,
     {entry::obj_hazard_column_init.addr, entry::obj_hazard_column_move.addr,
      entry::obj_hazard_column_body.addr, entry::obj_goto_delete_b_00F05A.addr}},
    {hazard_routines,
     {entry::timed_hazard_init.addr, entry::timed_hazard_run.addr, entry::timed_hazard_delete.addr,
      entry::timed_hazard_delete.addr, entry::timed_hazard_member.addr}},
    {hball_moves,
     {entry::obj_hazard_ball_arc.addr, entry::obj_hazard_ball_arc.addr,
      entry::obj_hazard_ball_rise.addr, entry::obj_hazard_ball_drop.addr,
      entry::obj_hazard_ball_rise.addr, entry::obj_hazard_ball_drop.addr,
      entry::obj_hazard_ball_go_left.addr, entry::obj_hazard_ball_go_right.addr,
      entry::game_shared_rts_00E4BE.addr}},
    {hball_routines,
     {entry::obj_hazard_ball_init.addr, entry::obj_hazard_ball_move.addr,
      entry::obj_goto_delete_b_00E4C0.addr}},
    {hopper_routines, {entry::hopper_init.addr, entry::hopper_run.addr}},
    {hopper_states,
     {0x00AD1A, entry::hopper_walk.addr, entry::hopper_jump.addr, entry::hopper_wait.addr}},
    {horizontal_crusher_moves,
     {entry::horizontal_crusher_cycle.addr, entry::horizontal_crusher_cycle.addr}},
    {horizontal_crusher_routines,
     {entry::horizontal_crusher_init.addr, entry::horizontal_crusher_main.addr,
      entry::horizontal_crusher_frame.addr, entry::horizontal_crusher_follow.addr,
      entry::horizontal_crusher_fixed.addr}},
    {invis_hazard_routines,
     {entry::obj_invisible_hazard_init.addr, entry::obj_invisible_hazard_range.addr}},
    {item_box_routines,
     {entry::item_box_init.addr, entry::item_box_solid.addr, entry::item_box_break.addr,
      entry::item_box_animate.addr, entry::item_box_display.addr}},
    {item_icon_routines,
     {entry::item_icon_init.addr, entry::item_icon_rise.addr, entry::item_icon_wait.addr}},
    {large_ring_flash_routines,
     {entry::large_ring_flash_init.addr, entry::large_ring_flash_show.addr,
      entry::obj_goto_delete_b_009F86.addr}},
    {large_ring_routines,
     {entry::large_ring_wait.addr, entry::large_ring_spin.addr, entry::large_ring_touched.addr,
      entry::obj_goto_delete_b_009ED2.addr}},
    {leaper_routines, {entry::leaper_init.addr, entry::leaper_leap.addr}},
    {collapsing_ledge_routines,
     {entry::collapsing_ledge_init.addr, entry::collapsing_ledge_wait.addr,
      entry::collapsing_ledge_ridden.addr, entry::collapsing_ledge_piece.addr}},
    {missile_routines,
     {entry::missile_wait.addr, entry::missile_launch.addr, entry::missile_fly.addr,
      entry::missile_delete.addr, entry::missile_fly_other.addr}},
    {moving_platform_routines,
     {entry::moving_platform_init.addr, entry::moving_platform_wait.addr,
      entry::moving_platform_ridden.addr, entry::obj_goto_delete_b.addr,
      entry::moving_platform_step.addr}},
    {moving_platform_types,
     {entry::game_shared_rts_007F74.addr, entry::moving_platform_sway_x_rev.addr,
      entry::moving_platform_sway_x.addr, entry::moving_platform_bob.addr,
      entry::moving_platform_bob_rev.addr, entry::moving_platform_wait_stand.addr,
      entry::moving_platform_fall.addr, entry::moving_platform_wait_switch.addr,
      entry::moving_platform_rise_end.addr, entry::moving_platform_bob_half.addr,
      entry::moving_platform_bob_osc.addr, entry::game_shared_rts_007F74.addr,
      entry::game_shared_rts_007F74.addr}},
    {orbit_kinds,
     {entry::obj_orbiting_platform_kind_a.addr, entry::obj_orbiting_platform_kind_b.addr}},
    {orbit_routines,
     {entry::obj_orbiting_platform_init.addr, entry::obj_orbiting_platform_idle.addr,
      entry::obj_orbiting_platform_ridden.addr}},
    {orbiter_routines,
     {entry::obj_enemy_orbiter_init.addr, entry::obj_enemy_orbiter_watch.addr,
      entry::obj_enemy_orbiter_walk.addr, entry::obj_enemy_orbiter_child_orbit.addr,
      entry::obj_enemy_orbiter_child_fly.addr}},
    {osc_block_moves,
     {entry::game_shared_rts_00E87A.addr, entry::obj_oscillating_block_wait.addr,
      entry::obj_oscillating_block_bob.addr, entry::obj_oscillating_block_fall.addr,
      entry::obj_oscillating_block_sway.addr}},
    {osc_block_routines,
     {entry::obj_oscillating_block_init.addr, entry::obj_oscillating_block_update.addr}},
    {osc_plat_moves,
     {entry::game_shared_rts_00AFBE.addr, entry::osc_platform_move_osc0.addr,
      entry::osc_platform_move_osc1.addr, entry::osc_platform_move_osc2.addr,
      entry::osc_platform_move_osc3.addr, entry::osc_platform_move_sink.addr}},
    {osc_plat_routines, {entry::osc_platform_init.addr, entry::osc_platform_main.addr}},
    {path_b_routines, {entry::obj_path_platform_b_init.addr, entry::obj_path_platform_b_ride.addr}},
    {path_platform_routines,
     {entry::obj_path_platform_init.addr, entry::obj_path_platform_idle.addr,
      entry::obj_path_platform_ridden.addr, entry::obj_path_platform_wheel.addr}},
    {patroller_routines, {entry::patroller_init.addr, entry::patroller_pace.addr}},
    {pband_routines, {entry::obj_push_band_init.addr, entry::obj_push_band_update.addr}},
    {phz_routines, {entry::obj_periodic_hazard_init.addr, entry::obj_periodic_hazard_run.addr}},
    {piston_motion_table,
     {entry::piston_move_up.addr, entry::piston_move_up.addr, entry::piston_move_down.addr,
      entry::piston_move_down.addr}},
    {piston_routine_table,
     {entry::piston_init.addr, entry::piston_idle.addr, entry::piston_move.addr}},
    {player_double_routine_table,
     {entry::player_double_init.addr, entry::player_double_follow.addr,
      entry::player_double_restore.addr}},
    {points_routines, {entry::obj_points_popup_init.addr, entry::obj_points_popup_rise.addr}},
    {proximity_bonus_routines,
     {entry::obj_proximity_bonus_wait.addr, entry::obj_proximity_bonus_show.addr}},
    {push_block_routines,
     {entry::push_block_init.addr, entry::push_block_main.addr, entry::push_block_wait_home.addr}},
    {push_wall_routines,
     {entry::obj_push_wall_init.addr, entry::obj_push_wall_solid.addr,
      entry::obj_push_wall_display.addr}},
    {reactive_solid_routines,
     {entry::obj_reactive_solid_init.addr, entry::obj_reactive_solid_update.addr}},
    {ring_routines,
     {entry::ring_layout.addr, entry::ring_spin.addr, entry::ring_collected.addr,
      entry::ring_sparkle.addr, entry::obj_goto_delete_b_009C72.addr}},
    {scattered_ring_routines,
     {entry::scattered_rings_throw.addr, entry::scattered_rings_fly.addr,
      entry::scattered_rings_collected.addr, entry::scattered_rings_sparkle.addr,
      entry::obj_goto_delete_b_009E02.addr}},
    {scenery_routines, {entry::obj_scenery_init.addr, entry::obj_scenery_range_check.addr}},
    {screen_sprite_routines,
     {entry::obj_screen_sprite_init.addr, entry::obj_goto_display_a_0172DC.addr}},
    {seesaw_routines,
     {entry::obj_seesaw_init.addr, entry::obj_seesaw_idle.addr, entry::obj_seesaw_ridden.addr,
      entry::obj_seesaw_ball_init.addr, entry::obj_seesaw_ball_rest.addr,
      entry::obj_seesaw_ball_flight.addr}},
    {segmented_phases,
     {entry::obj_enemy_segmented_pause.addr, entry::obj_enemy_segmented_crawl.addr}},
    {segmented_routines,
     {entry::obj_enemy_segmented_init.addr, entry::obj_enemy_segmented_head.addr,
      entry::obj_enemy_segmented_body_anim.addr, entry::obj_enemy_segmented_body_anim.addr,
      entry::obj_enemy_segmented_body.addr, entry::obj_goto_delete_016AC4.addr,
      entry::obj_enemy_segmented_fall.addr}},
    {shield_stars_routine_table,
     {entry::shield_stars_init.addr, entry::shield_follow.addr, entry::stars_follow.addr}},
    {shot_routines,
     {entry::obj_shot_spawner_init.addr, entry::obj_shot_spawner_fire.addr,
      entry::obj_shot_spawner_shot_init.addr, entry::obj_shot_spawner_shot_fly.addr}},
    {sign_routines,
     {entry::obj_goal_sign_init.addr, entry::obj_goal_sign_wait.addr,
      entry::obj_goal_sign_spin.addr, entry::obj_goal_sign_run_off.addr,
      entry::game_shared_rts_00ED1A.addr}},
    {sized_solid_routines, {entry::obj_sized_solid_init.addr, entry::obj_sized_solid_update.addr}},
    {sliding_platform_routines,
     {entry::obj_sliding_platform_init.addr, entry::obj_sliding_platform_unridden.addr,
      entry::obj_sliding_platform_ridden.addr}},
    {sliding_platform_types,
     {entry::obj_sliding_platform_osc_x.addr, entry::obj_sliding_platform_wait_rider.addr,
      entry::obj_sliding_platform_slide_next.addr, entry::obj_sliding_platform_slide_stop.addr,
      entry::obj_sliding_platform_fall.addr, entry::obj_sliding_platform_osc_y.addr,
      entry::obj_sliding_platform_wait_switch.addr, entry::obj_sliding_platform_hidden.addr,
      entry::obj_sliding_platform_shuttle.addr, entry::obj_sliding_platform_osc_x.addr,
      entry::obj_sliding_platform_osc_x.addr}},   // 11: the bare return at $00FF10 follows
    {solid_pillar_routines, {entry::solid_pillar_init.addr, entry::solid_pillar_main.addr}},
    {sound_emitter_routines, {entry::sound_emitter_init.addr, entry::sound_emitter_main.addr}},
    {special_items_routines, {entry::special_items_init.addr, entry::special_items_flicker.addr}},
    {split_routines,
     {entry::obj_splitting_hazard_init.addr, entry::obj_splitting_hazard_active.addr,
      entry::obj_splitting_hazard_burn.addr, entry::obj_goto_delete_0188AC.addr}},
    {split_states,
     {entry::obj_splitting_hazard_drop.addr, entry::obj_splitting_hazard_split.addr,
      entry::obj_splitting_hazard_run.addr, entry::obj_splitting_hazard_fall.addr}},
    {spring_routines,
     {entry::obj_spring_init.addr, entry::obj_spring_up.addr, entry::obj_spring_animate.addr,
      entry::obj_spring_rearm.addr, entry::obj_spring_side.addr,
      entry::obj_spring_animate_00DC6C.addr, entry::obj_spring_rearm_side.addr,
      entry::obj_spring_down.addr, entry::obj_spring_animate_00DCE8.addr,
      entry::obj_spring_rearm_00DCF2.addr}},
    {step_blocks_routines,
     {entry::obj_step_blocks_init.addr, entry::obj_step_blocks_lead.addr,
      entry::obj_step_blocks_block.addr}},
    {step_blocks_steps,
     {entry::obj_step_blocks_wait_stand.addr, entry::obj_step_blocks_fall.addr,
      entry::obj_step_blocks_wait_hit.addr, entry::obj_step_blocks_fall.addr}},
    {swing_ball_routines,
     {entry::obj_boss_swing_ball_init.addr, entry::obj_boss_swing_ball_lower.addr,
      entry::obj_boss_swing_ball_swing.addr, entry::obj_boss_swing_ball_link.addr,
      entry::obj_boss_swing_ball_ball.addr}},
    {swing_routines,
     {entry::swing_platform_init.addr, entry::swing_platform_wait.addr,
      entry::swing_platform_ridden.addr, entry::swing_platform_delete.addr,
      entry::swing_platform_delete.addr, entry::obj_goto_display_b_007C44.addr,
      entry::swing_platform_swing.addr}},
    {switch_routines, {entry::obj_press_switch_init.addr, entry::obj_press_switch_main.addr}},
    {tgp_routines,
     {entry::obj_toggle_platform_init.addr, entry::obj_toggle_platform_timed.addr,
      entry::obj_toggle_platform_synced.addr}},
    {thrower_routines,
     {entry::obj_enemy_bomb_thrower_init.addr, entry::obj_enemy_bomb_thrower_main.addr}},
    {timed_pusher_routines,
     {entry::obj_timed_pusher_init.addr, entry::obj_timed_pusher_update.addr}},
    {timed_routines,
     {entry::obj_timed_platform_init.addr, entry::obj_timed_platform_run.addr,
      entry::obj_timed_platform_run.addr, entry::obj_timed_platform_wait.addr}},
    {title_card_routines,
     {entry::title_card_init.addr, entry::title_card_slide_in.addr, entry::title_card_hold.addr,
      entry::title_card_hold.addr}},
    {title_emblem_routines,
     {entry::title_emblem_init.addr, entry::title_emblem_wait.addr, entry::title_emblem_slide.addr,
      entry::title_emblem_animate.addr}},
    {title_label_routines,
     {entry::title_label_init.addr, entry::title_label_animate.addr,
      entry::game_shared_rts_00A6F8.addr}},
    {trail_routines, {entry::trail_init.addr, entry::trail_run.addr, entry::trail_stay.addr}},
    {trail_walker_routines,
     {entry::obj_enemy_trail_walker_init.addr, entry::obj_enemy_trail_walker_update.addr,
      entry::obj_enemy_trail_walker_trail.addr, entry::obj_goto_delete_b_00F77E.addr}},
    {trail_walker_states,
     {entry::obj_enemy_trail_walker_wait.addr, entry::obj_enemy_trail_walker_walk.addr}},
    {transport_routines,
     {entry::obj_transport_init.addr, entry::obj_transport_wait.addr,
      entry::obj_transport_lift.addr, entry::obj_transport_steer.addr}},
    {turret_routines,
     {entry::obj_enemy_turret_init.addr, entry::obj_enemy_turret_body.addr,
      entry::obj_enemy_turret_shell.addr, entry::obj_enemy_turret_fragment.addr}},
    {turret_states,
     {entry::obj_enemy_turret_fire.addr, entry::game_shared_rts_011938.addr,
      entry::game_shared_rts_011938.addr}},
    {twin_shooter_routines,
     {entry::twin_shooter_fall.addr, entry::twin_shooter_main.addr, entry::twin_shooter_delete.addr,
      entry::twin_shooter_shot_init.addr, entry::twin_shooter_shot_fly.addr}},
    {twin_shooter_states, {entry::twin_shooter_stand.addr, entry::twin_shooter_walk.addr}},
    {vertical_crusher_kinds,
     {entry::vertical_crusher_switch.addr, entry::vertical_crusher_set_y.addr,
      entry::vertical_crusher_cycle.addr, entry::vertical_crusher_wait.addr,
      entry::vertical_crusher_cycle.addr}},
    {vertical_crusher_routines,
     {entry::vertical_crusher_init.addr, entry::vertical_crusher_main.addr,
      entry::vertical_crusher_stretch.addr, entry::vertical_crusher_follow.addr,
      entry::vertical_crusher_fixed.addr}},
    {walker_shooter_routines,
     {entry::obj_enemy_walker_shooter_init.addr, entry::obj_enemy_walker_shooter_update.addr}},
    {walker_shooter_states,
     {entry::obj_enemy_walker_shooter_wait.addr, entry::obj_enemy_walker_shooter_drop.addr,
      entry::obj_enemy_walker_shooter_walk.addr, entry::obj_enemy_walker_shooter_run_off.addr,
      entry::obj_enemy_walker_shooter_fire.addr}},
    {water_splash_routine_table,
     {entry::water_splash_init.addr, entry::water_splash_follow.addr,
      entry::obj_goto_delete_014346.addr}},
    {water_surface_routines,
     {entry::obj_water_surface_init.addr, entry::obj_water_surface_update.addr}},
    {weight_ball_routines,
     {entry::obj_boss_weight_ball_init.addr, entry::obj_boss_weight_ball_drop.addr,
      entry::obj_boss_weight_ball_rest.addr, entry::obj_boss_weight_ball_fly.addr,
      entry::obj_boss_weight_ball_burst.addr, entry::obj_boss_weight_ball_fragment.addr}},
    {zone_platform_routines,
     {entry::obj_zone_platform_init.addr, entry::obj_zone_platform_update.addr}},
    {zpb_routines, {entry::obj_zone_platform_b_init.addr, entry::obj_zone_platform_b_update.addr}},
};

}   // namespace

// Gives the only way to reach the rows from outside, since the array itself sits in the unnamed
// namespace. The result is a read-only view rather than a copy, and it stays valid after the call
// because the array has static storage duration. Rows come in the order written above, which is
// not sorted by address, so a caller should not rely on ascending addresses.
std::span<const RoutineTable> cart_routine_tables() {
    // The array converts to a span that takes its length from the array type, so a row added above
    // is included without a count to update here.
    return tables;
}

}   // namespace cart
