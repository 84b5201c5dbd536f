#include "game.h"
#include "game_ram.h"   // gm_title, gm_demo, gm_level, gm_bonus, ...
#include "objects/obj_record.h"

#include <iterator>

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
#include "level/act_end.h"
#include "level/hud.h"
#include "level/level.h"
#include "level/level_events.h"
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
#include "screens/screens.h"
#include "screens/title_sprites.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"
#include "system/core_dispatch.h"
#include "system/services.h"
#include "system/startup.h"   // the bare return of movement type 0
#include "system/vint.h"
#include "widescreen/widescreen.h"

void gamespec_reset_entry() {
    call_by_address(entry::game_reset_entry.addr);
}
void gamespec_vint_entry() {
    call_by_address(entry::vint_handler.addr);
}
void gamespec_hint_entry() {
    call_by_address(entry::hint_handler.addr);
}
void gamespec_deferred_work_entry() {
    call_by_address(entry::plc_step_9_tiles.addr);
}
void gamespec_sound_clear_entry() {
    m68k_work_ram[snd_next_id & 0xFFFF] = snd_next_id_none;
}

std::uint32_t gamespec_resume_addr_for_mode(std::uint8_t mode) {
    switch (mode) {
    case gm_title: return entry::title_loop.addr;
    case gm_demo:
    case gm_level: return entry::level_loop.addr;
    case gm_bonus: return entry::bonus_loop.addr;
    case gm_continue: return entry::continue_loop.addr;
    default: return 0;
    }
}

namespace {

// The game's values in the diagnostic logs, under the logs' keys. The framelog's trace keys
// from "tc" to "tf" and the watchdog's first sound byte are bytes the game gives no names.
constexpr GameLogAddrs pelko_log_addrs = {
    .cnt_word = vint_tick_count,
    .scrl_word = scrl,
    .plc_word = plc,
    .log_pad = joy_held,
    .phys_pad = pad1_held,
    .tc_bytes = {0xFFB080, 0xFFB0A4},
    .x_word = 0xFFB088,
    .tgt_word = 0xFFB0B0,
    .dur_byte = 0xFFB09E,
    .bg_bytes = {0xFFB140, 0xFFB164},
    .left_bytes = {0xFFB1C0, 0xFFB1E4},
    .bottom_bytes = {0xFFB180, 0xFFB1A4},
    .tf_byte = 0xFFF623,
    .sound_byte = 0xFFF00D,
    .sound_pair = snd_queue_a,
    .player_x = obj_x,
    .player_y = obj_y,
    .player_xvel = obj_xvel,
    .player_yvel = obj_yvel,
    .player_inertia = obj_inertia,
    .player_routine = obj_routine,
    .player_status = obj_status,
};

}   // namespace

const GameSpec game_spec_pelko = {
    .game_mode_addr = game_mode,
    .vint_counter_addr = fcnt,
    .vint_routine_addr = vbl,
    .deferred_work_addr = plc_tiles_left,
    .stack_top = game_stack_top,
    .irq_stack_low = interrupt_stack_top,
    .irq_stack_top = interrupt_stack_top,
    .player_obj_addr = obj0,
    .gameplay_modes = {gm_demo, gm_level},
    .gameplay_mode_count = 2,
    .widescreen_supported = 1,
    .ws_width_word_addr = 0,
    .ws_max_cells = 8,
    .ws_modes = {gm_demo, gm_level},
    .ws_mode_count = 2,
    .ws_gate_byte_addr = 0,
    .ws_block_word_addr = 0,
    .ws_start_flag_addr = 0,
    .scene_renderer = &pelko_scene_renderer_iface,
    .title = "Pelko the Burrower",
    .short_id = "Pelko1",
    .cover_image = nullptr,
    .rom_crc32 = game_rom_crc32,
    .rom_size = game_rom_size,
    .floor_default = 0,
    .sram_start = 0,
    .sram_end = 0,
    .reset_entry = gamespec_reset_entry,
    .vint_entry = gamespec_vint_entry,
    .hint_entry = gamespec_hint_entry,
    .default_resume_addr = entry::level_loop.addr,
    .resume_addr_for_mode = gamespec_resume_addr_for_mode,
    .dispatcher_addr = entry::game_main_loop.addr,
    .deferred_work_entry = gamespec_deferred_work_entry,
    .sound_clear_entry = gamespec_sound_clear_entry,
    .miss_override = nullptr,
    .scene_hook = scene_hook,
    .state_snapshot = probe_state_snapshot,
    .probes = pelko_probes,
    .probe_count = probe_entry_count,
    .log_addrs = &pelko_log_addrs,
    .player_obj_id = obj_id_player,
    .exit_report = vint_exit_report,
};

// Every dispatch row list of the game, one per family, by folder.
#define GAME_ROW_LIST(array) \
    { #array, array, std::size(array) }
const GameRowList game_row_lists[] = {
    // system/
    GAME_ROW_LIST(system_core_rows),
    GAME_ROW_LIST(system_services_rows),
    // objects/
    GAME_ROW_LIST(objects_contact_rows),
    GAME_ROW_LIST(display_or_despawn_rows),
    GAME_ROW_LIST(endings_rows),
    GAME_ROW_LIST(objects_rows),
    // sound/
    GAME_ROW_LIST(sound_rows),
    GAME_ROW_LIST(sound_start_rows),
    GAME_ROW_LIST(sound_tracks_rows),
    // screens/
    GAME_ROW_LIST(continue_screen_rows),
    GAME_ROW_LIST(credits_rows),
    GAME_ROW_LIST(ending_rows),
    GAME_ROW_LIST(palettes_rows),
    GAME_ROW_LIST(screen_texts_rows),
    GAME_ROW_LIST(screens_rows),
    GAME_ROW_LIST(title_sprites_rows),
    // camera/
    GAME_ROW_LIST(camera_rows),
    // level/
    GAME_ROW_LIST(act_end_rows),
    GAME_ROW_LIST(level_mode_hud_rows),
    GAME_ROW_LIST(level_mode_rows),
    GAME_ROW_LIST(level_events_rows),
    // player/
    GAME_ROW_LIST(player_terrain_rows),
    GAME_ROW_LIST(player_air_count_rows),
    GAME_ROW_LIST(player_follower_rows),
    GAME_ROW_LIST(player_frame_rows),
    GAME_ROW_LIST(player_move_rows),
    // items/
    GAME_ROW_LIST(bonus_screen_sprite_rows),
    GAME_ROW_LIST(bumper_rows),
    GAME_ROW_LIST(checkpoint_rows),
    GAME_ROW_LIST(goal_sign_rows),
    GAME_ROW_LIST(rewards_rows),
    GAME_ROW_LIST(spring_rows),
    // enemies/
    GAME_ROW_LIST(bomb_thrower_rows),
    GAME_ROW_LIST(ceiling_diver_rows),
    GAME_ROW_LIST(charger_rows),
    GAME_ROW_LIST(enemy_orbiter_rows),
    GAME_ROW_LIST(enemy_turret_rows),
    GAME_ROW_LIST(flyer_missile_rows),
    GAME_ROW_LIST(guarded_walker_rows),
    GAME_ROW_LIST(leaper_patroller_hopper_rows),
    GAME_ROW_LIST(segmented_enemy_rows),
    GAME_ROW_LIST(trail_walker_rows),
    GAME_ROW_LIST(twin_shooter_rows),
    GAME_ROW_LIST(walker_shooter_rows),
    // hazards/
    GAME_ROW_LIST(advancing_wall_rows),
    GAME_ROW_LIST(charging_hazard_rows),
    GAME_ROW_LIST(circling_hazard_rows),
    GAME_ROW_LIST(crushers_rows),
    GAME_ROW_LIST(cycling_hazard_rows),
    GAME_ROW_LIST(extending_hazard_rows),
    GAME_ROW_LIST(harmful_platform_rows),
    GAME_ROW_LIST(hazard_balls_rows),
    GAME_ROW_LIST(hazard_column_rows),
    GAME_ROW_LIST(invisible_hazard_rows),
    GAME_ROW_LIST(periodic_hazard_rows),
    GAME_ROW_LIST(pillar_emitter_rows),
    GAME_ROW_LIST(shot_spawner_rows),
    GAME_ROW_LIST(timed_hazard_rows),
    // platforms/
    GAME_ROW_LIST(block_door_rows),
    GAME_ROW_LIST(breakable_block_rows),
    GAME_ROW_LIST(breakable_wall_rows),
    GAME_ROW_LIST(bridge_rows),
    GAME_ROW_LIST(button_rows),
    GAME_ROW_LIST(catch_launcher_rows),
    GAME_ROW_LIST(circling_carrier_rows),
    GAME_ROW_LIST(collapse_rows),
    GAME_ROW_LIST(door_push_rows),
    GAME_ROW_LIST(dropping_platform_rows),
    GAME_ROW_LIST(floor_ceiling_platform_rows),
    GAME_ROW_LIST(grab_handle_rows),
    GAME_ROW_LIST(moving_platform_rows),
    GAME_ROW_LIST(orbiting_platform_rows),
    GAME_ROW_LIST(osc_platform_rows),
    GAME_ROW_LIST(oscillating_block_rows),
    GAME_ROW_LIST(path_platform_rows),
    GAME_ROW_LIST(path_platform_b_rows),
    GAME_ROW_LIST(platform_ride_rows),
    GAME_ROW_LIST(push_band_rows),
    GAME_ROW_LIST(push_block_rows),
    GAME_ROW_LIST(push_wall_rows),
    GAME_ROW_LIST(reactive_solid_rows),
    GAME_ROW_LIST(rotating_chain_rows),
    GAME_ROW_LIST(scripted_block_rows),
    GAME_ROW_LIST(seesaw_rows),
    GAME_ROW_LIST(sized_solid_rows),
    GAME_ROW_LIST(sliding_platform_rows),
    GAME_ROW_LIST(step_blocks_rows),
    GAME_ROW_LIST(swing_platform_rows),
    GAME_ROW_LIST(timed_platform_rows),
    GAME_ROW_LIST(timed_pusher_rows),
    GAME_ROW_LIST(toggle_platform_rows),
    GAME_ROW_LIST(transport_rows),
    GAME_ROW_LIST(zone_platform_rows),
    GAME_ROW_LIST(zone_platform_b_rows),
    // scenery/
    GAME_ROW_LIST(animated_scenery_rows),
    GAME_ROW_LIST(bubble_source_rows),
    GAME_ROW_LIST(camera_sprite_rows),
    GAME_ROW_LIST(scenery_switch_rows),
    GAME_ROW_LIST(water_line_decor_rows),
    GAME_ROW_LIST(water_surface_rows),
    // bosses/
    GAME_ROW_LIST(arena_blocks_rows),
    GAME_ROW_LIST(boss1_rows),
    GAME_ROW_LIST(boss2_rows),
    GAME_ROW_LIST(boss3_rows),
    GAME_ROW_LIST(boss4_rows),
    GAME_ROW_LIST(boss5_rows),
    GAME_ROW_LIST(boss6_rows),
    GAME_ROW_LIST(boss_framework_rows),
    GAME_ROW_LIST(capsule_rows),
    GAME_ROW_LIST(falling_floor_rows),
    GAME_ROW_LIST(final_boss_rows),
    GAME_ROW_LIST(final_boss_defeat_rows),
    GAME_ROW_LIST(final_boss_fight_rows),
    GAME_ROW_LIST(final_emitter_rows),
    GAME_ROW_LIST(final_pistons_rows),
    GAME_ROW_LIST(splitting_hazard_rows),
    GAME_ROW_LIST(swing_ball_rows),
    GAME_ROW_LIST(weight_ball_rows),
    // bonus_stage/
    GAME_ROW_LIST(bonus_background_rows),
    GAME_ROW_LIST(bonus_layout_rows),
    GAME_ROW_LIST(bonus_mode_rows),
    GAME_ROW_LIST(bonus_player_rows),
    GAME_ROW_LIST(bonus_cell_animation_rows),
    GAME_ROW_LIST(bonus_cell_collision_rows),
    GAME_ROW_LIST(bonus_cell_handler_rows),
    GAME_ROW_LIST(bonus_maze_renderer_rows),
};
#undef GAME_ROW_LIST
const std::size_t game_row_list_count = std::size(game_row_lists);

void game_register_dispatch() {
    for (const GameRowList& list : game_row_lists) dispatch_add_list(list.rows, list.count);
}

void game_install() {
    static bool registered = false;
    if (!registered) {
        game_register_dispatch();
        registered = true;
    }
    game_spec_set(&game_spec_pelko);
}
