// level_load.cpp — the level load of game modes $08 and $0C ($0037A2-$003AE1) and the
// collision-index step it calls ($0040F0).
//
// The load is one routine cut into pieces at the addresses that other code, branches or
// a saved state reach; each piece goes on into the next by falling through or by a
// branch, and the last falls into level_loop. A credits demo (demo_mode negative) skips
// the music and its fade, the title card and its art, the HUD sprite and the title
// card's leaving, and queues the two cue lists the leaving card would queue itself.
#include "camera/camera.h"
#include "game_ram.h"   // game_mode, demo_mode, zone, camera_block, ...
#include "kit.h"
#include "level/hud.h"   // hud_draw_initial
#include "level/level.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player_frame.h"
#include "screens/palettes.h"
#include "system/services.h"   // port::vdp_ctrl_port, snd_request_*
#include "system/startup.h"

using namespace kit;

// $0037A2 level_mode: marks the load in game_mode and fades the music out (not in a
// credits demo).
void level_mode() {
    bset(mem_b(abs_w(game_mode)), 7, 20);                            // BSET    #7,(game_mode).w
    tst_w(mem_w(abs_w(demo_mode)), 12);                              // TST.W   (demo_mode).w
    if (bmi()) return tail(entry::level_mode_clear_cues);            // BMI.S   level_mode_clear_cues
    move_b(D0, sound_music_fade, 8);                                 // MOVE.B  #sound_music_fade,D0
    if (jsr(entry::snd_request_b, 0x0037B2, 0x0037B6, 18)) return;   // BSR.W   snd_request_b
    return tail(entry::level_mode_clear_cues);                       // (falls into level_mode_clear_cues)
}

// $0037B6 level_mode_clear_cues: empties the cue queue and fades to black; outside a credits demo
// the title card's art goes to VRAM $B000 with interrupts masked and the zone's primary cue list is
// queued.
void level_mode_clear_cues() {
    if (jsr(entry::plc_clear, 0x0037B6, 0x0037BA, 18)) return;               // BSR.W   plc_clear
    if (jsr(entry::pal_fade_out_to_black, 0x0037BA, 0x0037BE, 18)) return;   // BSR.W   pal_fade_out_to_black
    tst_w(mem_w(abs_w(demo_mode)), 12);                                      // TST.W   (demo_mode).w
    if (bmi()) return tail(entry::level_mode_clear_ram);                     // BMI.W   level_mode_clear_ram
    move_to_sr(0x2700, 16);                                                  // MOVE.W  #$2700,SR
    move_l(mem_l(port::vdp_ctrl_port), vdp_title_card_art_write, 28);        // MOVE.L  #vdp_title_card_art_write,(vdp_ctrl_port).l
    lea(A0, title_card_art, 12);                                             // LEA     (title_card_art).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x0037DA, 0x0037E0, 20)) return;   // JSR     (tiles_decompress_vram).l
    move_to_sr(0x2300, 16);                                                  // MOVE.W  #$2300,SR
    moveq(D0, 0, 4);                                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);                                      // MOVE.B  (zone).w,D0
    lsl_w(D0, 4, 14);                                                        // LSL.W   #4,D0
    lea(A2, zone_header_table, 12);                                          // LEA     (zone_header_table).l,A2
    move_b(D0, mem_b(idx_w(A2, D0)), 14);                                    // MOVE.B  (A2,D0.W),D0
    if (beq()) return tail(entry::level_mode_queue_cues);                    // BEQ.S   level_mode_queue_cues
    if (jsr(entry::plc_add, 0x0037F8, 0x0037FC, 18)) return;                 // BSR.W   plc_add
    return tail(entry::level_mode_queue_cues);                               // (falls into level_mode_queue_cues)
}

// $0037FC level_mode_queue_cues: queues the level's common cue list.
void level_mode_queue_cues() {
    moveq(D0, plc_id_level, 4);                                // MOVEQ   #plc_id_level,D0
    if (jsr(entry::plc_add, 0x0037FE, 0x003802, 18)) return;   // BSR.W   plc_add
    return tail(entry::level_mode_clear_ram);                  // (falls into level_mode_clear_ram)
}

// Clears `count` + 1 longs from A1 up, one long at a time.
static void clear_longs(u32 count) {
    moveq(D0, 0, 4);                      // MOVEQ   #0,D0
    move_w(D1, count, 8);                 // MOVE.W  #count,D1
l_loop:                                   // +$6
    move_l(mem_l(postinc(A1)), D0, 12);   // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_loop;             // DBF     D1,l_loop
}

// $003802 level_mode_clear_ram: clears the objects, the frame and cue variables, the camera block
// and the oscillator area; masks interrupts, clears the screen and sets up the VDP; zone 1 also
// gets the H-interrupt and its split line's start height.
void level_mode_clear_ram() {
    lea(A1, abs_w(obj_table), 8);                                       // LEA     (obj_table).w,A1
    clear_longs(level_clear_objects_longs);                             // with count = $7FF
    lea(A1, abs_w(level_clear_vars), 8);                                // LEA     (level_clear_vars).w,A1
    clear_longs(level_clear_vars_longs);                                // with count = $15
    lea(A1, abs_w(camera_block), 8);                                    // LEA     (camera_block).w,A1
    clear_longs(level_clear_camera_longs);                              // with count = $3F
    lea(A1, abs_w(level_clear_osc), 8);                                 // LEA     (level_clear_osc).w,A1
    clear_longs(level_clear_osc_longs);                                 // with count = $47
    move_to_sr(0x2700, 16);                                             // MOVE.W  #$2700,SR
    if (jsr(entry::sys_clear_screen, 0x003846, 0x00384A, 18)) return;   // BSR.W   sys_clear_screen
    lea(A6, port::vdp_ctrl_port, 12);                                   // LEA     (vdp_ctrl_port).l,A6
    move_w(mem_w(A6), vdp_level_scroll_mode, 12);                       // MOVE.W  #vdp_level_scroll_mode,(A6)
    move_w(mem_w(A6), vdp_level_plane_a, 12);                           // MOVE.W  #vdp_level_plane_a,(A6)
    move_w(mem_w(A6), vdp_level_plane_b, 12);                           // MOVE.W  #vdp_level_plane_b,(A6)
    move_w(mem_w(A6), vdp_level_sprites, 12);                           // MOVE.W  #vdp_level_sprites,(A6)
    move_w(mem_w(A6), vdp_level_plane_size, 12);                        // MOVE.W  #vdp_level_plane_size,(A6)
    move_w(mem_w(A6), vdp_level_hint_off, 12);                          // MOVE.W  #vdp_level_hint_off,(A6)
    move_w(mem_w(A6), vdp_level_backdrop, 12);                          // MOVE.W  #vdp_level_backdrop,(A6)
    move_w(mem_w(abs_w(hint_reg_shadow)), vdp_level_hint_line, 16);     // MOVE.W  #vdp_level_hint_line,(hint_reg_shadow).w
    move_w(mem_w(A6), mem_w(abs_w(hint_reg_shadow)), 16);               // MOVE.W  (hint_reg_shadow).w,(A6)
    cmp_b(mem_b(abs_w(zone)), zone_split, 16);                          // CMPI.B  #zone_split,(zone).w
    if (bne()) return tail(entry::level_mode_air);                      // BNE.S   level_mode_air
    move_w(mem_w(A6), vdp_level_hint_on, 12);                           // MOVE.W  #vdp_level_hint_on,(A6)
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(act)), 12);                                  // MOVE.B  (act).w,D0
    add_w(D0, D0, 4);                                                   // ADD.W   D0,D0
    lea(A1, split_start_heights, 12);                                   // LEA     (split_start_heights).l,A1
    move_w(D0, mem_w(idx_w(A1, D0)), 14);                               // MOVE.W  (A1,D0.W),D0
    move_w(mem_w(abs_w(split_height)), D0, 12);                         // MOVE.W  D0,(split_height).w
    move_w(mem_w(abs_w(split_mean_height)), D0, 12);                    // MOVE.W  D0,(split_mean_height).w
    move_w(mem_w(abs_w(split_target_height)), D0, 12);                  // MOVE.W  D0,(split_target_height).w
    clr_b(mem_b(abs_w(split_flags)), 16);                               // CLR.B   (split_flags).w
    clr_b(mem_b(abs_w(split_active)), 16);                              // CLR.B   (split_active).w
    move_b(mem_b(abs_w(split_step)), 1, 16);                            // MOVE.B  #1,(split_step).w
    return tail(entry::level_mode_air);                                 // (falls into level_mode_air)
}

// $0038AE level_mode_air: air, interrupts on, palette 3 shown at once; zone 1 picks its alternate
// palette (another one in act 3).
void level_mode_air() {
    move_w(mem_w(abs_w(air_left)), 30, 16);                         // MOVE.W  #30,(air_left).w
    move_to_sr(0x2300, 16);                                         // MOVE.W  #$2300,SR
    moveq(D0, pal_id_level, 4);                                     // MOVEQ   #pal_id_level,D0
    if (jsr(entry::pal_load_now, 0x0038BA, 0x0038BE, 18)) return;   // BSR.W   pal_load_now
    cmp_b(mem_b(abs_w(zone)), zone_split, 16);                      // CMPI.B  #zone_split,(zone).w
    if (bne()) return tail(entry::level_mode_music_check);          // BNE.S   level_mode_music_check
    moveq(D0, pal_id_split_alt, 4);                                 // MOVEQ   #pal_id_split_alt,D0
    cmp_b(mem_b(abs_w(act)), 3, 16);                                // CMPI.B  #3,(act).w
    if (bne()) return tail(entry::level_mode_alt_palette);          // BNE.S   level_mode_alt_palette
    moveq(D0, pal_id_split_alt_act3, 4);                            // MOVEQ   #pal_id_split_alt_act3,D0
    return tail(entry::level_mode_alt_palette);                     // (falls into level_mode_alt_palette)
}

// $0038D2 level_mode_alt_palette: the alternate palette at once; from a checkpoint, its
// split_active.
void level_mode_alt_palette() {
    if (jsr(entry::pal_load_alt_now, 0x0038D2, 0x0038D6, 18)) return;                // BSR.W   pal_load_alt_now
    tst_b(mem_b(abs_w(checkpoint_number)), 12);                                      // TST.B   (checkpoint_number).w
    if (beq()) return tail(entry::level_mode_music_check);                           // BEQ.S   level_mode_music_check
    move_b(mem_b(abs_w(split_active)), mem_b(abs_w(checkpoint_split_active)), 20);   // MOVE.B  (checkpoint_split_active).w,(split_active).w
    return tail(entry::level_mode_music_check);                                      // (falls into level_mode_music_check)
}

// $0038E2 level_mode_music_check: a credits demo goes on at the palette target; otherwise the music
// index is the zone, 5 for zone:act $0103.
void level_mode_music_check() {
    tst_w(mem_w(abs_w(demo_mode)), 12);                         // TST.W   (demo_mode).w
    if (bmi()) return tail(entry::level_mode_target_palette);   // BMI.S   level_mode_target_palette
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);                         // MOVE.B  (zone).w,D0
    cmp_w(mem_w(abs_w(zone)), zone_act_music_5, 16);            // CMPI.W  #zone_act_music_5,(zone).w
    if (bne()) return tail(entry::level_mode_music_0502);       // BNE.S   level_mode_music_0502
    moveq(D0, 5, 4);                                            // MOVEQ   #5,D0
    return tail(entry::level_mode_music_0502);                  // (falls into level_mode_music_0502)
}

// $0038F8 level_mode_music_0502: music index 6 for zone:act $0502.
void level_mode_music_0502() {
    cmp_w(mem_w(abs_w(zone)), zone_act_music_6, 16);           // CMPI.W  #zone_act_music_6,(zone).w
    if (bne()) return tail(entry::level_mode_music_request);   // BNE.S   level_mode_music_request
    moveq(D0, 6, 4);                                           // MOVEQ   #6,D0
    return tail(entry::level_mode_music_request);              // (falls into level_mode_music_request)
}

// $003902 level_mode_music_request: the music request and the title card in slot 2.
void level_mode_music_request() {
    lea(A1, zone_music_ids, 12);                                     // LEA     (zone_music_ids).l,A1
    move_b(D0, mem_b(idx_w(A1, D0)), 14);                            // MOVE.B  (A1,D0.W),D0
    if (jsr(entry::snd_request_a, 0x00390C, 0x003910, 18)) return;   // BSR.W   snd_request_a
    move_b(mem_b(abs_w(obj_slot_2)), obj_id_title_card, 16);         // MOVE.B  #obj_id_title_card,(obj_slot_2).w
    return tail(entry::level_mode_card_wait);                        // (falls into level_mode_card_wait)
}

// $003916 level_mode_card_wait: frames of the title card until its part in slot 4 has arrived and
// the cue queue is empty; then the HUD's first digits.
void level_mode_card_wait() {
l_003916:
    move_b(mem_b(abs_w(vbl)), vbl_level_cues, 16);                         // MOVE.B  #vbl_level_cues,(vbl).w
    if (jsr(entry::WaitForVint, 0x00391C, 0x003920, 18)) return;           // BSR.W   WaitForVint
    if (jsr(entry::obj_run_all, 0x003920, 0x003926, 20)) return;           // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x003926, 0x00392C, 20)) return;   // JSR     (sprites_build_table).l
    if (jsr(entry::plc_run, 0x00392C, 0x003930, 18)) return;               // BSR.W   plc_run
    move_w(D0, mem_w(abs_w(obj_slot_4 + obj_x)), 12);                      // MOVE.W  (obj_slot_4+obj_x).w,D0
    cmp_w(D0, mem_w(abs_w(obj_slot_4 + title_card_target_x)), 12);         // CMP.W   (obj_slot_4+title_card_target_x).w,D0
    if (bne()) goto l_003916;                                              // BNE.S   l_003916
    tst_l(mem_l(abs_w(plc)), 16);                                          // TST.L   (plc).w
    if (bne()) goto l_003916;                                              // BNE.S   l_003916
    if (jsr(entry::hud_draw_initial, 0x003940, 0x003946, 20)) return;      // JSR     (hud_draw_initial).l
    return tail(entry::level_mode_target_palette);                         // (falls into level_mode_target_palette)
}

// $003946 level_mode_target_palette: the level palette as fade target; camera, scroll, level data,
// planes, the collision index and the split line; the player, and outside a credits demo the HUD
// sprite.
void level_mode_target_palette() {
    moveq(D0, pal_id_level, 4);                                               // MOVEQ   #pal_id_level,D0
    if (jsr(entry::pal_load_target, 0x003948, 0x00394C, 18)) return;          // BSR.W   pal_load_target
    if (jsr(entry::cam_level_init, 0x00394C, 0x003950, 18)) return;           // BSR.W   cam_level_init
    if (jsr(entry::scroll_update, 0x003950, 0x003954, 18)) return;            // BSR.W   scroll_update
    bset(mem_b(abs_w(redraw_fg)), 2, 20);                                     // BSET    #2,(redraw_fg).w
    if (jsr(entry::level_load_data, 0x00395A, 0x00395E, 18)) return;          // BSR.W   level_load_data
    if (jsr(entry::plane_draw_full, 0x00395E, 0x003962, 18)) return;          // BSR.W   plane_draw_full
    if (jsr(entry::game_shared_rts_014C4C, 0x003962, 0x003968, 20)) return;   // JSR     (game_shared_rts_014C4C).l
    if (jsr(entry::terrain_index_load, 0x003968, 0x00396C, 18)) return;       // BSR.W   terrain_index_load
    if (jsr(entry::split_line_update, 0x00396C, 0x003970, 18)) return;        // BSR.W   split_line_update
    move_b(mem_b(abs_w(obj0)), obj_id_player, 16);                            // MOVE.B  #obj_id_player,(obj0).w
    tst_w(mem_w(abs_w(demo_mode)), 12);                                       // TST.W   (demo_mode).w
    if (bmi()) return tail(entry::level_mode_placement);                      // BMI.S   level_mode_placement
    move_b(mem_b(abs_w(obj_slot_1)), obj_id_hud_sprite, 16);                  // MOVE.B  #obj_id_hud_sprite,(obj_slot_1).w
    return tail(entry::level_mode_placement);                                 // (falls into level_mode_placement)
}

// $003982 level_mode_placement: A held at the end of the title card, with the title's placement
// code entered, allows the placement mode.
void level_mode_placement() {
    tst_b(mem_b(abs_w(title_code_placement)), 12);         // TST.B   (title_code_placement).w
    if (beq()) return tail(entry::level_mode_pad_clear);   // BEQ.S   level_mode_pad_clear
    btst(mem_b(abs_w(pad1_held)), pad_bit_a, 16);          // BTST    #pad_bit_a,(pad1_held).w
    if (beq()) return tail(entry::level_mode_pad_clear);   // BEQ.S   level_mode_pad_clear
    move_b(mem_b(abs_w(placement_enabled)), 1, 16);        // MOVE.B  #1,(placement_enabled).w
    return tail(entry::level_mode_pad_clear);              // (falls into level_mode_pad_clear)
}

// $003996 level_mode_pad_clear: both pad words cleared; zone 1's two water surfaces in slots 30
// and 31.
void level_mode_pad_clear() {
    clr_w(mem_w(abs_w(joy_held)), 16);                                          // CLR.W   (joy_held).w
    clr_w(mem_w(abs_w(pad1_held)), 16);                                         // CLR.W   (pad1_held).w
    cmp_b(mem_b(abs_w(zone)), zone_split, 16);                                  // CMPI.B  #zone_split,(zone).w
    if (bne()) return tail(entry::level_mode_first_run);                        // BNE.S   level_mode_first_run
    lea(A1, obj_slot_30, 12);                                                   // LEA     (obj_slot_30).l,A1
    move_b(mem_b(A1), obj_id_water_surface, 12);                                // MOVE.B  #obj_id_water_surface,(A1)
    move_w(mem_w(A1 + obj_x), water_surface_x_left, 16);                        // MOVE.W #water_surface_x_left,obj_x(A1)
    move_b(mem_b(A1 + obj_record_size), obj_id_water_surface, 16);              // MOVE.B  #obj_id_water_surface,obj_record_size(A1)
    move_w(mem_w(A1 + (obj_record_size + obj_x)), water_surface_x_right, 16);   // MOVE.W  #water_surface_x_right,obj_record_size+obj_x(A1)
    return tail(entry::level_mode_first_run);                                   // (falls into level_mode_first_run)
}

// $0039C2 level_mode_first_run: the layout places the first objects and every object runs its first
// frame; without a checkpoint the rings, the clock and the ring lives start again.
void level_mode_first_run() {
    if (jsr(entry::objlayout_run, 0x0039C2, 0x0039C8, 20)) return;         // JSR     (objlayout_run).l
    if (jsr(entry::obj_run_all, 0x0039C8, 0x0039CE, 20)) return;           // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x0039CE, 0x0039D4, 20)) return;   // JSR     (sprites_build_table).l
    tst_b(mem_b(abs_w(checkpoint_number)), 12);                            // TST.B   (checkpoint_number).w
    if (bne()) return tail(entry::level_mode_life_clear);                  // BNE.S   level_mode_life_clear
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    move_w(mem_w(abs_w(rings)), D0, 12);                                   // MOVE.W  D0,(rings).w
    move_l(mem_l(abs_w(level_time)), D0, 16);                              // MOVE.L  D0,(level_time).w
    move_b(mem_b(abs_w(ring_life_flags)), D0, 12);                         // MOVE.B  D0,(ring_life_flags).w
    return tail(entry::level_mode_life_clear);                             // (falls into level_mode_life_clear)
}

// $0039E8 level_mode_life_clear: the per-life flags, the oscillators, the HUD requests and the demo
// stream.
void level_mode_life_clear() {
    clr_b(mem_b(abs_w(time_over_flag)), 16);                    // CLR.B   (time_over_flag).w
    clr_b(mem_b(abs_w(power_shield)), 16);                      // CLR.B   (power_shield).w
    clr_b(mem_b(abs_w(power_invincible)), 16);                  // CLR.B   (power_invincible).w
    clr_b(mem_b(abs_w(power_speed)), 16);                       // CLR.B   (power_speed).w
    clr_b(mem_b(abs_w(power_spare)), 16);                       // CLR.B   (power_spare).w
    clr_w(mem_w(abs_w(placement_mode)), 16);                    // CLR.W   (placement_mode).w
    clr_w(mem_w(abs_w(level_restart)), 16);                     // CLR.W   (level_restart).w
    clr_w(mem_w(abs_w(level_frames)), 16);                      // CLR.W   (level_frames).w
    if (jsr(entry::osc_init, 0x003A08, 0x003A0C, 18)) return;   // BSR.W   osc_init
    move_b(mem_b(abs_w(hud_score_dirty)), 1, 16);               // MOVE.B  #1,(hud_score_dirty).w
    move_b(mem_b(abs_w(hud_rings_dirty)), 1, 16);               // MOVE.B  #1,(hud_rings_dirty).w
    move_b(mem_b(abs_w(hud_time_running)), 1, 16);              // MOVE.B  #1,(hud_time_running).w
    clr_w(mem_w(abs_w(demo_input_index)), 16);                  // CLR.W   (demo_input_index).w
    tst_w(mem_w(abs_w(demo_mode)), 12);                         // TST.W   (demo_mode).w
    if (bpl()) goto l_003A3C;                                   // BPL.S   l_003A3C
    move_w(D0, mem_w(abs_w(credits_index)), 12);                // MOVE.W  (credits_index).w,D0
    sub_w(D0, 1, 4);                                            // SUBQ.W  #1,D0
    lsl_w(D0, 2, 10);                                           // LSL.W   #2,D0
    lea(A1, credits_demo_streams, 12);                          // LEA     (credits_demo_streams).l,A1
    movea_l(A1, mem_l(idx_w(A1, D0)), 18);                      // MOVEA.L (A1,D0.W),A1
    return jmp(entry::level_mode_demo_timer, 10);               // BRA.S   level_mode_demo_timer
l_003A3C:
    moveq(D0, 0, 4);                             // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);          // MOVE.B  (zone).w,D0
    lsl_w(D0, 2, 10);                            // LSL.W   #2,D0
    lea(A1, demo_streams, 12);                   // LEA     (demo_streams).l,A1
    movea_l(A1, mem_l(idx_w(A1, D0)), 18);       // MOVEA.L (A1,D0.W),A1
    return tail(entry::level_mode_demo_timer);   // (falls into level_mode_demo_timer)
}

// $003A4E level_mode_demo_timer: the demo timer one below the first pair's duration; the demo
// length.
void level_mode_demo_timer() {
    move_b(D0, mem_b(A1 + demo_pair_duration), 12);                 // MOVE.B  demo_pair_duration(A1),D0
    sub_b(D0, 1, 4);                                                // SUBQ.B  #1,D0
    move_b(mem_b(abs_w(demo_input_timer)), D0, 12);                 // MOVE.B  D0,(demo_input_timer).w
    move_w(mem_w(abs_w(frame_timer)), demo_length_play, 16);        // MOVE.W  #demo_length_play,(frame_timer).w
    tst_w(mem_w(abs_w(demo_mode)), 12);                             // TST.W   (demo_mode).w
    if (bpl()) return tail(entry::level_mode_alt_target);           // BPL.S   level_mode_alt_target
    move_w(mem_w(abs_w(frame_timer)), demo_length_credits, 16);     // MOVE.W  #demo_length_credits,(frame_timer).w
    cmp_w(mem_w(abs_w(credits_index)), 4, 16);                      // CMPI.W  #4,(credits_index).w
    if (bne()) return tail(entry::level_mode_alt_target);           // BNE.S   level_mode_alt_target
    move_w(mem_w(abs_w(frame_timer)), demo_length_credits_4, 16);   // MOVE.W  #demo_length_credits_4,(frame_timer).w
    return tail(entry::level_mode_alt_target);                      // (falls into level_mode_alt_target)
}

// $003A78 level_mode_alt_target: zone 1 chooses its alternate target palette (another one in act
// 3).
void level_mode_alt_target() {
    cmp_b(mem_b(abs_w(zone)), zone_split, 16);                   // CMPI.B  #zone_split,(zone).w
    if (bne()) return tail(entry::level_mode_wait_count);        // BNE.S   level_mode_wait_count
    moveq(D0, pal_id_split_alt_target, 4);                       // MOVEQ   #pal_id_split_alt_target,D0
    cmp_b(mem_b(abs_w(act)), 3, 16);                             // CMPI.B  #3,(act).w
    if (bne()) return tail(entry::level_mode_alt_target_load);   // BNE.S   level_mode_alt_target_load
    moveq(D0, pal_id_split_alt_target_act3, 4);                  // MOVEQ   #pal_id_split_alt_target_act3,D0
    return tail(entry::level_mode_alt_target_load);              // (falls into level_mode_alt_target_load)
}

// $003A8C level_mode_alt_target_load: the alternate target palette.
void level_mode_alt_target_load() {
    if (jsr(entry::pal_load_alt_target, 0x003A8C, 0x003A90, 18)) return;   // BSR.W   pal_load_alt_target
    return tail(entry::level_mode_wait_count);                             // (falls into level_mode_wait_count)
}

// $003A90 level_mode_wait_count: four frames to wait.
void level_mode_wait_count() {
    move_w(D1, 3, 8);                             // MOVE.W  #3,D1
    return tail(entry::level_mode_wait_frames);   // (falls into level_mode_wait_frames)
}

// $003A94 level_mode_wait_frames: the wait; lines 1-3 fade in; outside a credits demo the title
// card's parts move on to leaving.
void level_mode_wait_frames() {
l_003A94:
    move_b(mem_b(abs_w(vbl)), vbl_level, 16);                            // MOVE.B  #vbl_level,(vbl).w
    if (jsr(entry::WaitForVint, 0x003A9A, 0x003A9E, 18)) return;         // BSR.W   WaitForVint
    if (dbf(D1)) goto l_003A94;                                          // DBF     D1,l_003A94
    move_w(mem_w(abs_w(fade_start)), fade_range_lines_1_3, 16);          // MOVE.W  #fade_range_lines_1_3,(fade_start).w
    if (jsr(entry::pal_fade_in_range, 0x003AA8, 0x003AAC, 18)) return;   // BSR.W   pal_fade_in_range
    tst_w(mem_w(abs_w(demo_mode)), 12);                                  // TST.W   (demo_mode).w
    if (bmi()) return tail(entry::level_mode_credits_cues);              // BMI.S   level_mode_credits_cues
    add_b(mem_b(abs_w(obj_slot_2 + obj_routine)), 2, 16);                // ADDQ.B  #2,(obj_slot_2+obj_routine).w
    add_b(mem_b(abs_w(obj_slot_3 + obj_routine)), 4, 16);                // ADDQ.B  #4,(obj_slot_3+obj_routine).w
    add_b(mem_b(abs_w(obj_slot_4 + obj_routine)), 4, 16);                // ADDQ.B  #4,(obj_slot_4+obj_routine).w
    add_b(mem_b(abs_w(obj_slot_5 + obj_routine)), 4, 16);                // ADDQ.B  #4,(obj_slot_5+obj_routine).w
    return jmp(entry::level_mode_enter_loop, 10);                        // BRA.S   level_mode_enter_loop
}

// $003AC4 level_mode_credits_cues: a credits demo queues the cue lists of the title card's leaving
// itself.
void level_mode_credits_cues() {
    moveq(D0, plc_id_title_card_leave, 4);                     // MOVEQ   #plc_id_title_card_leave,D0
    if (jsr(entry::plc_add, 0x003AC6, 0x003ACC, 20)) return;   // JSR     (plc_add).l
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);                        // MOVE.B  (zone).w,D0
    add_w(D0, plc_id_zone_art_base, 8);                        // ADDI.W  #plc_id_zone_art_base,D0
    if (jsr(entry::plc_add, 0x003AD6, 0x003ADC, 20)) return;   // JSR     (plc_add).l
    return tail(entry::level_mode_enter_loop);                 // (falls into level_mode_enter_loop)
}

// $003ADC level_mode_enter_loop: the load is over; play starts.
void level_mode_enter_loop() {
    bclr(mem_b(abs_w(game_mode)), 7, 20);   // BCLR    #7,(game_mode).w
    return tail(entry::level_loop);         // (falls into level_loop)
}

// $0040F0 terrain_index_load: terrain_index_ptr = the zone's collision index address;
// the condition codes are those of the long.
void terrain_index_load() {
    moveq(D0, 0, 4);                                                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);                                                   // MOVE.B  (zone).w,D0
    lsl_w(D0, 2, 10);                                                                     // LSL.W   #2,D0
    move_l(mem_l(abs_w(terrain_index_ptr)), mem_l(idx_w(terrain_index_table, D0)), 30);   // MOVE.L  terrain_index_table(PC,D0.W),(terrain_index_ptr).w
    return rts();                                                                         // RTS
}
