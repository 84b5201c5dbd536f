// ending.cpp — game mode $18 ($0050E6-$0053DF): the ending's set-up, its frame loop and
// white flash, and the scripted input that walks the player to the ending figure's spot.
#include "screens/ending.h"
#include "game_ram.h"   // camera_block, zone, collected_count, pad1_held, ...
#include "objects/obj_record.h"

#include "camera/camera.h"
#include "kit.h"
#include "level/hud.h"     // hud_draw_initial
#include "level/level.h"   // vdp_level_*, osc_init, osc_update
#include "objects/obj.h"
#include "screens/palettes.h"   // the fades
#include "screens/screens.h"    // sound_stop_all
#include "system/services.h"    // port::vdp_ctrl_port, port::vdp_data_port
#include "system/startup.h"     // sys_pause_check, game_shared_rts_0053E0

using namespace kit;

// Clears `count` + 1 longs from A1 up, one long at a time.
static void ending_clear_longs(u32 count) {
    moveq(D0, 0, 4);                      // MOVEQ   #0,D0
    move_w(D1, count, 8);                 // MOVE.W  #count,D1
l_loop:                                   // +$6
    move_l(mem_l(postinc(A1)), D0, 12);   // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_loop;             // DBF     D1,l_loop
}

// $0050E6 ending_mode: the sound stops and the screen fades out; the objects, the frame
// variables, the camera block and the oscillators are cleared; with interrupts masked
// and the display off the screen is cleared and the VDP set up as for a level; zone 6,
// act 0 with all six special items, act 1 without.
void ending_mode() {
    move_b(D0, sound_stop_all, 8);                                           // MOVE.B  #sound_stop_all,D0
    if (jsr(entry::snd_request_b, 0x0050EA, 0x0050EE, 18)) return;           // BSR.W   snd_request_b
    if (jsr(entry::pal_fade_out_to_black, 0x0050EE, 0x0050F2, 18)) return;   // BSR.W   pal_fade_out_to_black
    lea(A1, abs_w(obj_table), 8);                                            // LEA     (obj_table).w,A1
    ending_clear_longs(ending_clear_objects_longs);                          // with count = $7FF
    lea(A1, abs_w(ending_clear_vars), 8);                                    // LEA     (ending_clear_vars).w,A1
    ending_clear_longs(ending_clear_vars_longs);                             // with count = $15
    lea(A1, abs_w(camera_block), 8);                                         // LEA     (camera_block).w,A1
    ending_clear_longs(ending_clear_camera_longs);                           // with count = $3F
    lea(A1, abs_w(ending_clear_osc), 8);                                     // LEA     (ending_clear_osc).w,A1
    ending_clear_longs(ending_clear_osc_longs);                              // with count = $47
    move_to_sr(0x2700, 16);                                                  // MOVE.W  #$2700,SR
    move_w(D0, mem_w(abs_w(vdp_reg1_shadow)), 12);                           // MOVE.W  (vdp_reg1_shadow).w,D0
    and_b(D0, 0xBF, 8);                                                      // ANDI.B  #$BF,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                              // MOVE.W  D0,(vdp_ctrl_port).l
    if (jsr(entry::sys_clear_screen, 0x005144, 0x005148, 18)) return;        // BSR.W   sys_clear_screen
    lea(A6, port::vdp_ctrl_port, 12);                                        // LEA     (vdp_ctrl_port).l,A6
    move_w(mem_w(A6), vdp_level_scroll_mode, 12);                            // MOVE.W  #vdp_level_scroll_mode,(A6)
    move_w(mem_w(A6), vdp_level_plane_a, 12);                                // MOVE.W  #vdp_level_plane_a,(A6)
    move_w(mem_w(A6), vdp_level_plane_b, 12);                                // MOVE.W  #vdp_level_plane_b,(A6)
    move_w(mem_w(A6), vdp_level_sprites, 12);                                // MOVE.W  #vdp_level_sprites,(A6)
    move_w(mem_w(A6), vdp_level_plane_size, 12);                             // MOVE.W  #vdp_level_plane_size,(A6)
    move_w(mem_w(A6), vdp_level_hint_off, 12);                               // MOVE.W  #vdp_level_hint_off,(A6)
    move_w(mem_w(A6), vdp_level_backdrop, 12);                               // MOVE.W  #vdp_level_backdrop,(A6)
    move_w(mem_w(abs_w(hint_reg_shadow)), vdp_level_hint_line, 16);          // MOVE.W  #vdp_level_hint_line,(hint_reg_shadow).w
    move_w(mem_w(A6), mem_w(abs_w(hint_reg_shadow)), 16);                    // MOVE.W  (hint_reg_shadow).w,(A6)
    move_w(mem_w(abs_w(air_left)), ending_air, 16);                          // MOVE.W  #ending_air,(air_left).w
    move_w(mem_w(abs_w(zone)), zone_act_ending_all_items, 16);               // MOVE.W  #zone_act_ending_all_items,(zone).w
    cmp_b(mem_b(abs_w(collected_count)), ending_items_all, 16);              // CMPI.B  #ending_items_all,(collected_count).w
    if (beq()) return tail(entry::ending_load_data);                         // BEQ.S   ending_load_data
    move_w(mem_w(abs_w(zone)), zone_act_ending_items_missing, 16);           // MOVE.W  #zone_act_ending_items_missing,(zone).w
    return tail(entry::ending_load_data);                                    // (falls into ending_load_data)
}

// $00518E ending_load_data: the ending's art, the HUD, the camera, the level and both
// planes, the ending level's collision index; interrupts on; the extra art into the
// animated-art buffer, palette 3 and the music. Button A held allows placement mode.
void ending_load_data() {
    moveq(D0, plc_id_ending, 4);                                         // MOVEQ   #plc_id_ending,D0
    if (jsr(entry::plc_load_now, 0x005190, 0x005194, 18)) return;        // BSR.W   plc_load_now
    if (jsr(entry::hud_draw_initial, 0x005194, 0x00519A, 20)) return;    // JSR     (hud_draw_initial).l
    if (jsr(entry::cam_level_init, 0x00519A, 0x00519E, 18)) return;      // BSR.W   cam_level_init
    if (jsr(entry::scroll_update, 0x00519E, 0x0051A2, 18)) return;       // BSR.W   scroll_update
    bset(mem_b(abs_w(redraw_fg)), 2, 20);                                // BSET    #2,(redraw_fg).w
    if (jsr(entry::level_load_data, 0x0051A8, 0x0051AC, 18)) return;     // BSR.W   level_load_data
    if (jsr(entry::plane_draw_full, 0x0051AC, 0x0051B0, 18)) return;     // BSR.W   plane_draw_full
    move_l(mem_l(abs_w(terrain_index_ptr)), ending_terrain_index, 24);   // MOVE.L  #ending_terrain_index,(terrain_index_ptr).w
    move_to_sr(0x2300, 16);                                              // MOVE.W  #$2300,SR
    lea(A0, ending_extra_art, 12);                                       // LEA     (ending_extra_art).l,A0
    lea(A1, abs_w(artanim_ram_d1), 8);                                   // LEA     (artanim_ram_d1).w,A1
    if (jsr(entry::bytes_decompress, 0x0051C6, 0x0051CA, 18)) return;    // BSR.W   bytes_decompress
    moveq(D0, pal_id_ending, 4);                                         // MOVEQ   #pal_id_ending,D0
    if (jsr(entry::pal_load_target, 0x0051CC, 0x0051D0, 18)) return;     // BSR.W   pal_load_target
    move_b(D0, music_ending, 8);                                         // MOVE.B  #music_ending,D0
    if (jsr(entry::snd_request_a, 0x0051D4, 0x0051D8, 18)) return;       // BSR.W   snd_request_a
    btst(mem_b(abs_w(pad1_held)), ending_placement_button, 16);          // BTST    #ending_placement_button,(pad1_held).w
    if (beq()) return tail(entry::ending_place_player);                  // BEQ.S   ending_place_player
    move_b(mem_b(abs_w(placement_enabled)), 1, 16);                      // MOVE.B  #1,(placement_enabled).w
    return tail(entry::ending_place_player);                             // (falls into ending_place_player)
}

// $0051E6 ending_place_player: the player facing left, running left under held input;
// the HUD sprite; one pass of the objects; the per-life counters cleared; the
// oscillators; the HUD redrawn; one frame, display on, fade in.
void ending_place_player() {
    move_b(mem_b(abs_w(obj0)), obj_id_player, 16);                            // MOVE.B  #obj_id_player,(obj0).w
    bset(mem_b(abs_w(player_status)), 0, 20);                                 // BSET    #0,(player_status).w
    move_b(mem_b(abs_w(joy_lock)), 1, 16);                                    // MOVE.B  #1,(joy_lock).w
    move_w(mem_w(abs_w(joy_held)), ending_hold_left, 16);                     // MOVE.W #ending_hold_left,(joy_held).w
    move_w(mem_w(abs_w(player_inertia)), ending_start_inertia, 16);           // MOVE.W  #ending_start_inertia,(player_inertia).w
    move_b(mem_b(abs_w(obj_slot_1)), obj_id_hud_sprite, 16);                  // MOVE.B  #obj_id_hud_sprite,(obj_slot_1).w
    if (jsr(entry::objlayout_run, 0x00520A, 0x005210, 20)) return;            // JSR     (objlayout_run).l
    if (jsr(entry::obj_run_all, 0x005210, 0x005216, 20)) return;              // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x005216, 0x00521C, 20)) return;      // JSR     (sprites_build_table).l
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    move_w(mem_w(abs_w(rings)), D0, 12);                                      // MOVE.W  D0,(rings).w
    move_l(mem_l(abs_w(level_time)), D0, 16);                                 // MOVE.L  D0,(level_time).w
    move_b(mem_b(abs_w(ring_life_flags)), D0, 12);                            // MOVE.B  D0,(ring_life_flags).w
    move_b(mem_b(abs_w(power_shield)), D0, 12);                               // MOVE.B  D0,(power_shield).w
    move_b(mem_b(abs_w(power_invincible)), D0, 12);                           // MOVE.B  D0,(power_invincible).w
    move_b(mem_b(abs_w(power_speed)), D0, 12);                                // MOVE.B  D0,(power_speed).w
    move_b(mem_b(abs_w(power_spare)), D0, 12);                                // MOVE.B  D0,(power_spare).w
    move_w(mem_w(abs_w(placement_mode)), D0, 12);                             // MOVE.W  D0,(placement_mode).w
    move_w(mem_w(abs_w(level_restart)), D0, 12);                              // MOVE.W  D0,(level_restart).w
    move_w(mem_w(abs_w(level_frames)), D0, 12);                               // MOVE.W  D0,(level_frames).w
    if (jsr(entry::osc_init, 0x005246, 0x00524A, 18)) return;                 // BSR.W   osc_init
    move_b(mem_b(abs_w(hud_score_dirty)), 1, 16);                             // MOVE.B  #1,(hud_score_dirty).w
    move_b(mem_b(abs_w(hud_rings_dirty)), 1, 16);                             // MOVE.B  #1,(hud_rings_dirty).w
    move_b(mem_b(abs_w(hud_time_running)), 0, 16);                            // MOVE.B  #0,(hud_time_running).w
    move_w(mem_w(abs_w(frame_timer)), ending_timer, 16);                      // MOVE.W  #ending_timer,(frame_timer).w
    move_b(mem_b(abs_w(vbl)), vbl_ending, 16);                                // MOVE.B  #vbl_ending,(vbl).w
    if (jsr(entry::WaitForVint, 0x005268, 0x00526C, 18)) return;              // BSR.W   WaitForVint
    move_w(D0, mem_w(abs_w(vdp_reg1_shadow)), 12);                            // MOVE.W  (vdp_reg1_shadow).w,D0
    or_b(D0, 0x40, 8);                                                        // ORI.B   #$40,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                               // MOVE.W  D0,(vdp_ctrl_port).l
    move_w(mem_w(abs_w(fade_start)), fade_range_all, 16);                     // MOVE.W #fade_range_all,(fade_start).w
    if (jsr(entry::pal_fade_in_from_black, 0x005280, 0x005284, 18)) return;   // BSR.W   pal_fade_in_from_black
    return tail(entry::ending_loop);                                          // (falls into ending_loop)
}

// $005284 ending_loop: one frame of the scene; any mode other than $18 at its end starts
// the credits with their music.
void ending_loop() {
    if (jsr(entry::sys_pause_check, 0x005284, 0x005288, 18)) return;       // BSR.W   sys_pause_check
    move_b(mem_b(abs_w(vbl)), vbl_ending, 16);                             // MOVE.B  #vbl_ending,(vbl).w
    if (jsr(entry::WaitForVint, 0x00528E, 0x005292, 18)) return;           // BSR.W   WaitForVint
    add_w(mem_w(abs_w(level_frames)), 1, 16);                              // ADDQ.W  #1,(level_frames).w
    if (jsr(entry::ending_script, 0x005296, 0x00529A, 18)) return;         // BSR.W   ending_script
    if (jsr(entry::obj_run_all, 0x00529A, 0x0052A0, 20)) return;           // JSR     (obj_run_all).l
    if (jsr(entry::scroll_update, 0x0052A0, 0x0052A4, 18)) return;         // BSR.W   scroll_update
    if (jsr(entry::sprites_build_table, 0x0052A4, 0x0052AA, 20)) return;   // JSR     (sprites_build_table).l
    if (jsr(entry::objlayout_run, 0x0052AA, 0x0052B0, 20)) return;         // JSR     (objlayout_run).l
    if (jsr(entry::pal_cycle_zone, 0x0052B0, 0x0052B4, 18)) return;        // BSR.W   pal_cycle_zone
    if (jsr(entry::osc_update, 0x0052B4, 0x0052B8, 18)) return;            // BSR.W   osc_update
    if (jsr(entry::sync_anims_update, 0x0052B8, 0x0052BC, 18)) return;     // BSR.W   sync_anims_update
    cmp_b(mem_b(abs_w(game_mode)), gm_ending, 16);                         // CMPI.B  #gm_ending,(game_mode).w
    if (beq()) return tail(entry::ending_check_flash);                     // BEQ.S   ending_check_flash
    move_b(mem_b(abs_w(game_mode)), gm_credits, 16);                       // MOVE.B  #gm_credits,(game_mode).w
    move_b(D0, music_credits, 8);                                          // MOVE.B  #music_credits,D0
    if (jsr(entry::snd_request_b, 0x0052CE, 0x0052D2, 18)) return;         // BSR.W   snd_request_b
    move_w(mem_w(abs_w(credits_index)), 0, 16);                            // MOVE.W  #0,(credits_index).w
    return rts();                                                          // RTS
}

// $0052DA ending_check_flash: the figure's first level_restart starts the flash: the
// whole palette, a step in the first frame.
void ending_check_flash() {
    tst_w(mem_w(abs_w(level_restart)), 12);                 // TST.W   (level_restart).w
    if (beq()) return tail(entry::ending_loop);             // BEQ.W   ending_loop
    clr_w(mem_w(abs_w(level_restart)), 16);                 // CLR.W   (level_restart).w
    move_w(mem_w(abs_w(fade_start)), fade_range_all, 16);   // MOVE.W #fade_range_all,(fade_start).w
    clr_w(mem_w(abs_w(fade_step_delay)), 16);               // CLR.W   (fade_step_delay).w
    return tail(entry::ending_flash_loop);                  // (falls into ending_flash_loop)
}

// $0052F0 ending_flash_loop: one frame of the flash (no palette cycle, no mode test).
void ending_flash_loop() {
    if (jsr(entry::sys_pause_check, 0x0052F0, 0x0052F4, 18)) return;       // BSR.W   sys_pause_check
    move_b(mem_b(abs_w(vbl)), vbl_ending, 16);                             // MOVE.B  #vbl_ending,(vbl).w
    if (jsr(entry::WaitForVint, 0x0052FA, 0x0052FE, 18)) return;           // BSR.W   WaitForVint
    add_w(mem_w(abs_w(level_frames)), 1, 16);                              // ADDQ.W  #1,(level_frames).w
    if (jsr(entry::ending_script, 0x005302, 0x005306, 18)) return;         // BSR.W   ending_script
    if (jsr(entry::obj_run_all, 0x005306, 0x00530C, 20)) return;           // JSR     (obj_run_all).l
    if (jsr(entry::scroll_update, 0x00530C, 0x005310, 18)) return;         // BSR.W   scroll_update
    if (jsr(entry::sprites_build_table, 0x005310, 0x005316, 20)) return;   // JSR     (sprites_build_table).l
    if (jsr(entry::objlayout_run, 0x005316, 0x00531C, 20)) return;         // JSR     (objlayout_run).l
    if (jsr(entry::osc_update, 0x00531C, 0x005320, 18)) return;            // BSR.W   osc_update
    if (jsr(entry::sync_anims_update, 0x005320, 0x005324, 18)) return;     // BSR.W   sync_anims_update
    sub_w(mem_w(abs_w(fade_step_delay)), 1, 16);                           // SUBQ.W  #1,(fade_step_delay).w
    return tail(entry::ending_flash_step);                                 // (falls into ending_flash_step)
}

// $005328 ending_flash_step: entered with the flags of the delay's decrement; below zero
// a step toward white and the delay starts again.
void ending_flash_step() {
    if (bpl()) return tail(entry::ending_flash_end_check);                     // BPL.S   ending_flash_end_check
    move_w(mem_w(abs_w(fade_step_delay)), ending_flash_step_frames, 16);       // MOVE.W  #ending_flash_step_frames,(fade_step_delay).w
    if (jsr(entry::pal_fade_out_white_step, 0x005330, 0x005334, 18)) return;   // BSR.W   pal_fade_out_white_step
    return tail(entry::ending_flash_end_check);                                // (falls into ending_flash_end_check)
}

// $005334 ending_flash_end_check: the figure's second level_restart ends the flash: two
// layout cells change, plane A is redrawn, palette $13 fades in from white.
void ending_flash_end_check() {
    tst_w(mem_w(abs_w(level_restart)), 12);                                   // TST.W   (level_restart).w
    if (beq()) return tail(entry::ending_flash_loop);                         // BEQ.S   ending_flash_loop
    clr_w(mem_w(abs_w(level_restart)), 16);                                   // CLR.W   (level_restart).w
    move_w(mem_w(abs_w(ending_layout_cells)), ending_layout_chunks, 16);      // MOVE.W  #ending_layout_chunks,(ending_layout_cells).w
    lea(A5, port::vdp_ctrl_port, 12);                                         // LEA     (vdp_ctrl_port).l,A5
    lea(A6, port::vdp_data_port, 12);                                         // LEA     (vdp_data_port).l,A6
    lea(A3, abs_w(scrl), 8);                                                  // LEA     (scrl).w,A3
    lea(A4, abs_w(layout_rows), 8);                                           // LEA     (layout_rows).w,A4
    move_w(D2, ending_plane_a_write, 8);                                      // MOVE.W  #ending_plane_a_write,D2
    if (jsr(entry::plane_draw_full_one, 0x00535C, 0x005360, 18)) return;      // BSR.W   plane_draw_full_one
    moveq(D0, pal_id_ending_flash, 4);                                        // MOVEQ   #pal_id_ending_flash,D0
    if (jsr(entry::pal_load_target, 0x005362, 0x005366, 18)) return;          // BSR.W   pal_load_target
    if (jsr(entry::pal_fade_in_from_white, 0x005366, 0x00536A, 18)) return;   // BSR.W   pal_fade_in_from_white
    return jmp(entry::ending_loop, 12);                                       // JMP     (ending_loop).l
}

// $005370 ending_script: by ending_script_step; step 0 holds left until the player is
// left of x $90, then right.
void ending_script() {
    move_b(D0, mem_b(abs_w(ending_script_step)), 12);        // MOVE.B  (ending_script_step).w,D0
    if (bne()) return tail(entry::ending_script_stop);       // BNE.S   ending_script_stop
    cmp_w(mem_w(abs_w(player_x)), ending_turn_x, 16);        // CMPI.W  #ending_turn_x,(player_x).w
    if (bcc()) return tail(entry::game_shared_rts_0053E0);   // BCC.S   game_shared_rts_0053E0
    add_b(mem_b(abs_w(ending_script_step)), 2, 16);          // ADDQ.B  #2,(ending_script_step).w
    move_b(mem_b(abs_w(joy_lock)), 1, 16);                   // MOVE.B  #1,(joy_lock).w
    move_w(mem_w(abs_w(joy_held)), ending_hold_right, 16);   // MOVE.W  #ending_hold_right,(joy_held).w
    return rts();                                            // RTS
}

// $005390 ending_script_stop: step 2: at x $A0 or more the input is released and the
// player stands still in the stop pose, out of reach of his own movement and contacts.
void ending_script_stop() {
    sub_b(D0, 2, 4);                                                       // SUBQ.B  #2,D0
    if (bne()) return tail(entry::ending_script_swap);                     // BNE.S   ending_script_swap
    cmp_w(mem_w(abs_w(player_x)), ending_stop_x, 16);                      // CMPI.W  #ending_stop_x,(player_x).w
    if (bcs()) return tail(entry::game_shared_rts_0053E0);                 // BCS.S   game_shared_rts_0053E0
    add_b(mem_b(abs_w(ending_script_step)), 2, 16);                        // ADDQ.B  #2,(ending_script_step).w
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    move_b(mem_b(abs_w(joy_lock)), D0, 12);                                // MOVE.B  D0,(joy_lock).w
    move_w(mem_w(abs_w(joy_held)), D0, 12);                                // MOVE.W  D0,(joy_held).w
    move_w(mem_w(abs_w(player_inertia)), D0, 12);                          // MOVE.W  D0,(player_inertia).w
    move_b(mem_b(abs_w(player_ctrl_lock)), ending_stop_ctrl_lock, 16);     // MOVE.B  #ending_stop_ctrl_lock,(player_ctrl_lock).w
    move_b(mem_b(abs_w(player_map_frame)), ending_stop_frame, 16);         // MOVE.B  #ending_stop_frame,(player_map_frame).w
    move_w(mem_w(abs_w(player_anim_id)), ending_stop_anim, 16);            // MOVE.W  #ending_stop_anim,(player_anim_id).w
    move_b(mem_b(abs_w(player_anim_timer)), ending_stop_anim_timer, 16);   // MOVE.B  #ending_stop_anim_timer,(player_anim_timer).w
    return rts();                                                          // RTS
}

// $0053C8 ending_script_swap: step 4, one frame after the stop: the player becomes the
// ending figure at x $A0.
void ending_script_swap() {
    sub_b(D0, 2, 4);                                         // SUBQ.B  #2,D0
    if (bne()) return tail(entry::game_shared_rts_0053E0);   // BNE.S   game_shared_rts_0053E0
    add_b(mem_b(abs_w(ending_script_step)), 2, 16);          // ADDQ.B  #2,(ending_script_step).w
    move_w(mem_w(abs_w(player_x)), ending_stop_x, 16);       // MOVE.W  #ending_stop_x,(player_x).w
    move_b(mem_b(abs_w(obj0)), obj_id_ending_figure, 16);    // MOVE.B #obj_id_ending_figure,(obj0).w
    clr_w(mem_w(abs_w(player_routine)), 16);                 // CLR.W   (player_routine).w
    return tail(entry::game_shared_rts_0053E0);              // (falls into game_shared_rts_0053E0)
}
