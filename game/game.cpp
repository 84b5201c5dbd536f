#include "game.h"

#include "bonus_stage/bonus_background.h"
#include "bonus_stage/bonus_layout.h"
#include "bonus_stage/bonus_mode.h"
#include "bonus_stage/bonus_player.h"
#include "bonus_stage/cell_animations.h"
#include "bonus_stage/cell_collision.h"
#include "bonus_stage/cell_handlers.h"
#include "bonus_stage/maze_renderer.h"
#include "bosses/arena_blocks.h"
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
#include "bosses/weight_ball.h"
#include "camera/camera.h"
#include "dispatch.h"
#include "enemies/ceiling_diver.h"
#include "enemies/charger.h"
#include "enemies/enemy_orbiter.h"
#include "enemies/guarded_walker.h"
#include "enemies/leaper_patroller_hopper.h"
#include "enemies/segmented_enemy.h"
#include "enemies/trail_walker.h"
#include "enemies/twin_shooter.h"
#include "enemies/walker_shooter.h"
#include "hazards/advancing_wall.h"
#include "hazards/charging_hazard.h"
#include "hazards/hazard_column.h"
#include "hazards/periodic_hazard.h"
#include "items/bonus_screen_sprite.h"
#include "items/checkpoint.h"
#include "items/rewards.h"
#include "items/spring.h"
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
#include "platforms/bridge.h"
#include "platforms/catch_launcher.h"
#include "platforms/floor_ceiling_platform.h"
#include "platforms/oscillating_block.h"
#include "platforms/path_platform.h"
#include "platforms/path_platform_b.h"
#include "platforms/push_band.h"
#include "platforms/sliding_platform.h"
#include "platforms/step_blocks.h"
#include "platforms/toggle_platform.h"
#include "platforms/zone_platform.h"
#include "platforms/zone_platform_b.h"
#include "player/player.h"
#include "player/player_followers.h"
#include "player/player_frame.h"
#include "player/player_move.h"
#include "screens/continue_screen.h"
#include "screens/credits.h"
#include "screens/ending.h"
#include "screens/palettes.h"
#include "screens/screen_texts.h"
#include "sound/sound.h"
#include "sound/sound_start.h"
#include "sound/tracks.h"
#include "system/core_dispatch.h"
#include "system/services.h"
#include "system/system_ram.h"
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

void game_register_dispatch() {
    dispatch_add_list(system_core_rows);       // start-up, interrupts, pause, bare returns
    dispatch_add_list(system_services_rows);   // pads, VDP, sound, decompressors, cues, math
    dispatch_add_list(objects_rows);           // the object system
    dispatch_add_list(objects_contact_rows);   // solid contact, touch response, hurt
    dispatch_add_list(palettes_rows);          // palette loaders, fades and cycles
    dispatch_add_list(sound_rows);             // the sound driver
    dispatch_add_list(sound_start_rows);       // song and effect starts, stop, fades, tempo
    dispatch_add_list(sound_tracks_rows);      // the sound driver's tracks and track commands
    dispatch_add_list(level_objects_1_rows);   // stubs, platforms, scenery, door, push contact
    dispatch_add_list(camera_rows);            // camera set-up, plane writers, level data
    dispatch_add_list(level_mode_hud_rows);    // HUD sprite, score, update, clock, digits
    dispatch_add_list(player_terrain_rows);    // player frame, terrain probes, sensors, bounds
    dispatch_add_list(player_frame_rows);      // player timers, water, animation, tiles, hurt
    dispatch_add_list(player_move_rows);       // player movement, landing, direction sensors
    dispatch_add_list(player_follower_rows);   // followers, placement mode
    dispatch_add_list(level_mode_rows);        // level load and loop, demo, split line, effects
    dispatch_add_list(continue_screen_rows);   // continue screen, its parts and character
    dispatch_add_list(ending_rows);            // ending set-up, loops, flash, script
    dispatch_add_list(level_events_rows);      // level events, boss acts, animated art
    dispatch_add_list(level_objects_1_reward_rows);     // explosions, rings, item box
    dispatch_add_list(player_air_count_rows);           // air countdown, bubbles, drowning
    dispatch_add_list(level_objects_1_platform_rows);   // bridge, swing, hazard, moving, collapse
    dispatch_add_list(level_objects_2_text_rows);       // title card, game over, results
    dispatch_add_list(level_objects_2_enemy_rows);      // enemies, oscillator platforms, trail
    dispatch_add_list(level_objects_1_enemy_rows);      // walker, flyer, missile, title sprites
    dispatch_add_list(level_objects_2_block_rows);   // doors, crushers, button, push block, walls
    dispatch_add_list(level_objects_3_guarded_walker_rows);   // guarded walking enemy
    dispatch_add_list(level_objects_3_trail_walker_rows);     // trail-walking enemy, wall check
    dispatch_add_list(level_objects_3_charger_rows);          // charging enemy
    dispatch_add_list(level_objects_3_ceiling_diver_rows);    // ceiling-diving enemy
    // Zone platforms and their movements, chain, dropping and orbiting platforms, handle, seesaw.
    dispatch_add_list(level_objects_4_rows);
    // Orbiting and turret enemies, circling and cycling hazards, camera-fixed sprite.
    dispatch_add_list(orbiter_turret_hazard_rows);
    // Floor-and-ceiling platform, shot spawner, bubble source, water-line decoration.
    dispatch_add_list(platform_shot_bubble_decor_rows);
    dispatch_add_list(path_platform_rows);     // path motion, path platform and its group layout
    dispatch_add_list(level_objects_3_rows);   // display or despawn, act-clear results
    dispatch_add_list(level_objects_3_walker_shooter_rows);   // walking shooter enemy
    dispatch_add_list(sliding_platform_rows);   // sliding platform and its movement types
    dispatch_add_list(walls_blocks_hazards_rows);
    dispatch_add_list(steps_solids_water_rows);      // step blocks, pusher, solids, water surface
    dispatch_add_list(hazard_column_rows);           // hazard column
    dispatch_add_list(advancing_wall_rows);          // advancing hazard wall
    dispatch_add_list(breakable_block_balls_rows);   // breakable block, hazard balls, launcher
    dispatch_add_list(level_objects_5_rows);         // checkpoint post and level-state save
    dispatch_add_list(charging_hazard_rows);         // charging hazard
    dispatch_add_list(toggle_timed_block_rows);      // toggle and timed platforms, scripted block
    dispatch_add_list(zone_platform_b_rows);         // zone platform B
    dispatch_add_list(periodic_hazard_rows);         // periodic hazard
    dispatch_add_list(push_band_rows);               // push band
    dispatch_add_list(launcher_carrier_rows);        // catch launcher, circling carrier
    dispatch_add_list(segmented_enemy_rows);         // segmented crawling enemy
    dispatch_add_list(boss_objects_1_rows);          // boss framework, first boss, swing ball
    dispatch_add_list(spring_bumper_sign_rows);      // spring, bumper, goal sign
    dispatch_add_list(credits_rows);                 // credits pages, final screen, ending objects
    dispatch_add_list(splitting_hazard_rows);        // splitting fire and its flames
    dispatch_add_list(boss2_rows);                   // second boss body and parts
    dispatch_add_list(boss3_rows);                   // third boss, shared part placement
    dispatch_add_list(bonus_layout_rows);            // bonus stage choice and layout set-up
    dispatch_add_list(bonus_background_rows);        // bonus stage background script and motion
    dispatch_add_list(bonus_maze_renderer_rows);     // bonus stage maze renderer, cell types
    dispatch_add_list(bonus_cell_animation_rows);    // bonus stage cell animations
    dispatch_add_list(bonus_cell_collision_rows);    // bonus stage maze collision, bumper cell
    dispatch_add_list(bonus_cell_handler_rows);      // bonus stage cell handlers
    dispatch_add_list(bonus_mode_rows);              // bonus stage mode and results screen
    dispatch_add_list(bonus_player_rows);            // bonus stage player object
    dispatch_add_list(bonus_screen_sprite_rows);     // proximity bonus, screen sprite
    dispatch_add_list(weight_ball_rows);             // fourth boss's weight ball
    dispatch_add_list(boss4_rows);                   // fourth boss body and parts
    // path platform B and the transport
    dispatch_add_list(path_platform_b_transport_rows);
    dispatch_add_list(capsule_rows);         // end-of-act capsule
    dispatch_add_list(final_boss_rows);      // final boss set-up and parts
    dispatch_add_list(arena_blocks_rows);    // fifth boss arena blocks
    dispatch_add_list(boss5_rows);           // fifth boss body and parts
    dispatch_add_list(falling_floor_rows);   // sixth boss falling floor row
    dispatch_add_list(boss6_rows);           // sixth boss and its button
    dispatch_add_list(final_pistons_rows);   // final arena pistons
    // final boss body and fight states 0-4
    dispatch_add_list(final_boss_fight_rows);
    dispatch_add_list(final_boss_defeat_rows);   // final boss defeat and escape
    dispatch_add_list(final_emitter_rows);       // final arena emitter and its balls
}

void game_install() {
    static bool registered = false;
    if (!registered) {
        game_register_dispatch();
        registered = true;
    }
    game_spec_set(&game_spec_pelko);
}
