// bonus_mode.cpp — game mode $10 ($0045DC-$0047D3, $00489C-$004961): the bonus stage's
// set-up, fade-in, frame loop and end test, the closing fade, and the background maps.
//
// The mode is one chain: bonus_mode falls into bonus_fade_in, that into bonus_loop, which
// falls into its end test; the closing fade falls into the results screen
// (bonus_results_screen.cpp), which returns to the main loop. A demo's end returns
// through game_mode_to_splash.
#include "bonus_stage/bonus_mode.h"
#include "game_ram.h"   // camera_block, scrl, camera_y, bonus_angle, ...
#include "objects/obj_record.h"

#include "bonus_stage/bonus_background.h"   // bonus_bg_anim, bonus_bg_scroll
#include "bonus_stage/bonus_layout.h"       // bonus_choose_stage
#include "bonus_stage/maze_renderer.h"      // bonus_render
#include "kit.h"
#include "level/level.h"   // demo_streams, demo_input_*
#include "objects/obj.h"
#include "screens/palettes.h"   // the fades and loaders
#include "system/services.h"    // port::, the services
#include "system/startup.h"     // sys_pause_check

using namespace kit;

// Clears `count` + 1 longs from A1 up, one long at a time.
static void bonus_clear_longs(u32 count) {
    moveq(D0, 0, 4);                      // MOVEQ   #0,D0
    move_w(D1, count, 8);                 // MOVE.W  #count,D1
l_loop:                                   // +$6
    move_l(mem_l(postinc(A1)), D0, 12);   // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_loop;             // DBF     D1,l_loop
}

// $0045DC bonus_mode: the set-up. With interrupts masked the VDP gets per-line scroll,
// no H-interrupt and 64 x 64-cell planes, the display goes off and the screen is
// cleared; with interrupts on, a DMA fill clears VRAM $5000-$BFFF; then the background
// maps, the stage's art, the RAM clears, the palette, the stage, the player, the first
// background step, the rotation, the music, the demo stream and the counters. A held
// with the title's placement code allows the placement mode.
void bonus_mode() {
    move_w(D0, snd_bonus_enter, 8);                                          // MOVE.W  #snd_bonus_enter,D0
    if (jsr(entry::snd_request_b, 0x0045E0, 0x0045E4, 18)) return;           // BSR.W   snd_request_b
    if (jsr(entry::pal_fade_out_to_white, 0x0045E4, 0x0045E8, 18)) return;   // BSR.W   pal_fade_out_to_white
    move_to_sr(0x2700, 16);                                                  // MOVE.W  #$2700,SR
    lea(A6, port::vdp_ctrl_port, 12);                                        // LEA     (vdp_ctrl_port).l,A6
    move_w(mem_w(A6), vdp_bonus_scroll_mode, 12);                            // MOVE.W  #vdp_bonus_scroll_mode,(A6)
    move_w(mem_w(A6), vdp_bonus_hint_off, 12);                               // MOVE.W  #vdp_bonus_hint_off,(A6)
    move_w(mem_w(abs_w(hint_reg_shadow)), vdp_bonus_hint_line, 16);          // MOVE.W  #vdp_bonus_hint_line,(hint_reg_shadow).w
    move_w(mem_w(A6), vdp_bonus_plane_size, 12);                             // MOVE.W  #vdp_bonus_plane_size,(A6)
    move_w(D0, mem_w(abs_w(vdp_reg1_shadow)), 12);                           // MOVE.W  (vdp_reg1_shadow).w,D0
    and_b(D0, vdp_bonus_display_off_mask, 8);                                // ANDI.B  #vdp_bonus_display_off_mask,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                              // MOVE.W  D0,(vdp_ctrl_port).l
    if (jsr(entry::sys_clear_screen, 0x004612, 0x004616, 18)) return;        // BSR.W   sys_clear_screen
    move_to_sr(0x2300, 16);                                                  // MOVE.W  #$2300,SR
    lea(A5, port::vdp_ctrl_port, 12);                                        // LEA     (vdp_ctrl_port).l,A5
    move_w(mem_w(A5), vdp_bonus_fill_increment, 12);                         // MOVE.W  #vdp_bonus_fill_increment,(A5)
    move_l(mem_l(A5), vdp_bonus_fill_length, 20);                            // MOVE.L  #vdp_bonus_fill_length,(A5)
    move_w(mem_w(A5), vdp_bonus_fill_mode, 12);                              // MOVE.W  #vdp_bonus_fill_mode,(A5)
    move_l(mem_l(A5), vdp_bonus_fill_dest, 20);                              // MOVE.L  #vdp_bonus_fill_dest,(A5)
    move_w(mem_w(port::vdp_data_port), 0, 20);                               // MOVE.W  #0,(vdp_data_port).l
l_00463C:
    move_w(D1, mem_w(A5), 8);                                                     // MOVE.W  (A5),D1
    btst(D1, vdp_bonus_dma_busy_bit, 10);                                         // BTST    #vdp_bonus_dma_busy_bit,D1
    if (bne()) goto l_00463C;                                                     // BNE.S   l_00463C
    move_w(mem_w(A5), vdp_bonus_increment, 12);                                   // MOVE.W  #vdp_bonus_increment,(A5)
    if (jsr(entry::bonus_bg_maps, 0x004648, 0x00464C, 18)) return;                // BSR.W   bonus_bg_maps
    moveq(D0, plc_id_bonus, 4);                                                   // MOVEQ   #plc_id_bonus,D0
    if (jsr(entry::plc_load_now, 0x00464E, 0x004652, 18)) return;                 // BSR.W   plc_load_now
    lea(A1, abs_w(obj_table), 8);                                                 // LEA     (obj_table).w,A1
    bonus_clear_longs(bonus_clear_objects_longs);                                 // with count = $7FF
    lea(A1, abs_w(camera_block), 8);                                              // LEA     (camera_block).w,A1
    bonus_clear_longs(bonus_clear_camera_longs);                                  // with count = $3F
    lea(A1, abs_w(osc_table), 8);                                                 // LEA     (osc_table).w,A1
    bonus_clear_longs(bonus_clear_osc_longs);                                     // with count = $27
    lea(A1, abs_w(tiles_code_table), 8);                                          // LEA     (tiles_code_table).w,A1
    bonus_clear_longs(bonus_clear_code_table_longs);                              // with count = $7F
    clr_b(mem_b(abs_w(split_active)), 16);                                        // CLR.B   (split_active).w
    clr_w(mem_w(abs_w(level_restart)), 16);                                       // CLR.W   (level_restart).w
    moveq(D0, pal_id_bonus, 4);                                                   // MOVEQ   #pal_id_bonus,D0
    if (jsr(entry::pal_load_target, 0x00469C, 0x0046A0, 18)) return;              // BSR.W   pal_load_target
    if (jsr(entry::bonus_choose_stage, 0x0046A0, 0x0046A6, 20)) return;           // JSR     (bonus_choose_stage).l
    move_l(mem_l(abs_w(scrl)), 0, 24);                                            // MOVE.L  #0,(scrl).w
    move_l(mem_l(abs_w(camera_y)), 0, 24);                                        // MOVE.L  #0,(camera_y).w
    move_b(mem_b(abs_w(obj0)), obj_id_bonus_player, 16);                          // MOVE.B #obj_id_bonus_player,(obj0).w
    if (jsr(entry::bonus_bg_anim, 0x0046BC, 0x0046C0, 18)) return;                // BSR.W   bonus_bg_anim
    clr_w(mem_w(abs_w(bonus_angle)), 16);                                         // CLR.W   (bonus_angle).w
    move_w(mem_w(abs_w(bonus_spin_speed)), bonus_spin_start, 16);                 // MOVE.W  #bonus_spin_start,(bonus_spin_speed).w
    move_w(D0, music_bonus, 8);                                                   // MOVE.W  #music_bonus,D0
    if (jsr(entry::snd_request_a, 0x0046CE, 0x0046D2, 18)) return;                // BSR.W   snd_request_a
    move_w(mem_w(abs_w(demo_input_index)), 0, 16);                                // MOVE.W  #0,(demo_input_index).w
    lea(A1, demo_streams, 12);                                                    // LEA     (demo_streams).l,A1
    moveq(D0, bonus_demo_stream, 4);                                              // MOVEQ   #bonus_demo_stream,D0
    lsl_w(D0, 2, 10);                                                             // LSL.W   #2,D0
    movea_l(A1, mem_l(idx_w(A1, D0)), 18);                                        // MOVEA.L (A1,D0.W),A1
    move_b(mem_b(abs_w(demo_input_timer)), mem_b(A1 + demo_pair_duration), 20);   // MOVE.B  demo_pair_duration(A1),(demo_input_timer).w
    sub_b(mem_b(abs_w(demo_input_timer)), 1, 16);                                 // SUBQ.B  #1,(demo_input_timer).w
    clr_w(mem_w(abs_w(rings)), 16);                                               // CLR.W   (rings).w
    clr_b(mem_b(abs_w(ring_life_flags)), 16);                                     // CLR.B   (ring_life_flags).w
    move_w(mem_w(abs_w(placement_mode)), 0, 16);                                  // MOVE.W  #0,(placement_mode).w
    move_w(mem_w(abs_w(frame_timer)), bonus_demo_frames, 16);                     // MOVE.W  #bonus_demo_frames,(frame_timer).w
    tst_b(mem_b(abs_w(title_code_placement)), 12);                                // TST.B   (title_code_placement).w
    if (beq()) return tail(entry::bonus_fade_in);                                 // BEQ.S   bonus_fade_in
    btst(mem_b(abs_w(pad1_held)), pad_bit_a, 16);                                 // BTST    #pad_bit_a,(pad1_held).w
    if (beq()) return tail(entry::bonus_fade_in);                                 // BEQ.S   bonus_fade_in
    move_b(mem_b(abs_w(placement_enabled)), 1, 16);                               // MOVE.B  #1,(placement_enabled).w
    return tail(entry::bonus_fade_in);                                            // (falls into bonus_fade_in)
}

// $004718 bonus_fade_in: the display on (the register 1 shadow stays as it is) and the
// fade in from white; objects and the maze wait until it is over.
void bonus_fade_in() {
    move_w(D0, mem_w(abs_w(vdp_reg1_shadow)), 12);                            // MOVE.W  (vdp_reg1_shadow).w,D0
    or_b(D0, vdp_bonus_display_on_bit, 8);                                    // ORI.B   #vdp_bonus_display_on_bit,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                               // MOVE.W  D0,(vdp_ctrl_port).l
    if (jsr(entry::pal_fade_in_from_white, 0x004726, 0x00472A, 18)) return;   // BSR.W   pal_fade_in_from_white
    return tail(entry::bonus_loop);                                           // (falls into bonus_loop)
}

// $00472A bonus_loop: one frame of the stage (pause, wait, demo input, the pad word, the
// objects, their sprites, the maze's sprites, the background motion). A demo whose
// timer has run out returns to the main loop in game mode 0. It uses nothing but RAM,
// so a saved state resumes here.
void bonus_loop() {
    if (jsr(entry::sys_pause_check, 0x00472A, 0x00472E, 18)) return;       // BSR.W   sys_pause_check
    move_b(mem_b(abs_w(vbl)), vbl_bonus, 16);                              // MOVE.B  #vbl_bonus,(vbl).w
    if (jsr(entry::WaitForVint, 0x004734, 0x004738, 18)) return;           // BSR.W   WaitForVint
    if (jsr(entry::demo_input_update, 0x004738, 0x00473C, 18)) return;     // BSR.W   demo_input_update
    move_w(mem_w(abs_w(joy_held)), mem_w(abs_w(pad1_held)), 20);           // MOVE.W  (pad1_held).w,(joy_held).w
    if (jsr(entry::obj_run_all, 0x004742, 0x004748, 20)) return;           // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x004748, 0x00474E, 20)) return;   // JSR     (sprites_build_table).l
    if (jsr(entry::bonus_render, 0x00474E, 0x004754, 20)) return;          // JSR     (bonus_render).l
    if (jsr(entry::bonus_bg_scroll, 0x004754, 0x004758, 18)) return;       // BSR.W   bonus_bg_scroll
    tst_w(mem_w(abs_w(demo_mode)), 12);                                    // TST.W   (demo_mode).w
    if (beq()) return tail(entry::bonus_loop_exit);                        // BEQ.S   bonus_loop_exit
    tst_w(mem_w(abs_w(frame_timer)), 12);                                  // TST.W   (frame_timer).w
    if (beq()) return tail(entry::game_mode_to_splash_004894);             // BEQ.W game_mode_to_splash_004894
    return tail(entry::bonus_loop_exit);                                   // (falls into bonus_loop_exit)
}

// $004766 bonus_loop_exit: the next frame while the game mode is still $10; a demo then
// ends in game mode 0. A stage ends in game mode $0C, and after the last act ($0503 and
// up) play starts over at zone:act 0.
void bonus_loop_exit() {
    cmp_b(mem_b(abs_w(game_mode)), gm_bonus, 16);                // CMPI.B  #gm_bonus,(game_mode).w
    if (beq()) return tail(entry::bonus_loop);                   // BEQ.W   bonus_loop
    tst_w(mem_w(abs_w(demo_mode)), 12);                          // TST.W   (demo_mode).w
    if (bne()) return tail(entry::game_mode_to_splash_004894);   // BNE.W game_mode_to_splash_004894
    move_b(mem_b(abs_w(game_mode)), gm_level, 16);               // MOVE.B #gm_level,(game_mode).w
    cmp_w(mem_w(abs_w(zone)), zone_act_after_last, 16);          // CMPI.W  #zone_act_after_last,(zone).w
    if (bcs()) return tail(entry::bonus_end);                    // BCS.S   bonus_end
    clr_w(mem_w(abs_w(zone)), 16);                               // CLR.W   (zone).w
    return tail(entry::bonus_end);                               // (falls into bonus_end)
}

// $00478A bonus_end: 60 frames of closing fade over the whole palette, the first step at
// once.
void bonus_end() {
    move_w(mem_w(abs_w(frame_timer)), bonus_closing_frames, 16);   // MOVE.W  #bonus_closing_frames,(frame_timer).w
    move_w(mem_w(abs_w(fade_start)), fade_range_all, 16);          // MOVE.W #fade_range_all,(fade_start).w
    clr_w(mem_w(abs_w(fade_step_delay)), 16);                      // CLR.W   (fade_step_delay).w
    return tail(entry::bonus_end_loop);                            // (falls into bonus_end_loop)
}

// $00479A bonus_end_loop: one frame of the closing fade: the stage goes on moving and
// drawing (without a pause check) while every third frame takes one step toward white.
void bonus_end_loop() {
    move_b(mem_b(abs_w(vbl)), vbl_bonus_closing, 16);                          // MOVE.B  #vbl_bonus_closing,(vbl).w
    if (jsr(entry::WaitForVint, 0x0047A0, 0x0047A4, 18)) return;               // BSR.W   WaitForVint
    if (jsr(entry::demo_input_update, 0x0047A4, 0x0047A8, 18)) return;         // BSR.W   demo_input_update
    move_w(mem_w(abs_w(joy_held)), mem_w(abs_w(pad1_held)), 20);               // MOVE.W  (pad1_held).w,(joy_held).w
    if (jsr(entry::obj_run_all, 0x0047AE, 0x0047B4, 20)) return;               // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x0047B4, 0x0047BA, 20)) return;       // JSR     (sprites_build_table).l
    if (jsr(entry::bonus_render, 0x0047BA, 0x0047C0, 20)) return;              // JSR     (bonus_render).l
    if (jsr(entry::bonus_bg_scroll, 0x0047C0, 0x0047C4, 18)) return;           // BSR.W   bonus_bg_scroll
    sub_w(mem_w(abs_w(fade_step_delay)), 1, 16);                               // SUBQ.W  #1,(fade_step_delay).w
    if (bpl()) return tail(entry::bonus_results);                              // BPL.S   bonus_results
    move_w(mem_w(abs_w(fade_step_delay)), bonus_fade_step_frames, 16);         // MOVE.W  #bonus_fade_step_frames,(fade_step_delay).w
    if (jsr(entry::pal_fade_out_white_step, 0x0047D0, 0x0047D4, 18)) return;   // BSR.W   pal_fade_out_white_step
    return tail(entry::bonus_results);                                         // (falls into bonus_results)
}

// $00489C bonus_bg_maps: the background name tables. The first map decodes into blocks of
// 8 x 8 words; each of the seven plane A frames gets block f + 1 on alternate squares of
// a 4 x 8 checker (starting on the other colour from frame 4 on); the other squares get
// block 0 in frame 0 and keep the fill's zeros in the rest. The scenery map goes to
// $C000 (its first 32 rows) and whole to $D000. chunk_buffer is only scratch here.
void bonus_bg_maps() {
    lea(A0, bonus_bg_frames_map, 12);                                 // LEA     (bonus_bg_frames_map).l,A0
    lea(A1, chunk_buffer, 12);                                        // LEA     (chunk_buffer).l,A1
    move_w(D0, bonus_bg_frames_add, 8);                               // MOVE.W  #bonus_bg_frames_add,D0
    if (jsr(entry::map_decompress, 0x0048AC, 0x0048B0, 18)) return;   // BSR.W   map_decompress
    move_l(D3, vdp_bonus_frame_0, 12);                                // MOVE.L  #vdp_bonus_frame_0,D3
    lea(A2, bonus_bg_block_1, 12);                                    // LEA     (bonus_bg_block_1).l,A2
    moveq(D7, bonus_bg_frame_count - 1, 4);                           // MOVEQ   #bonus_bg_frame_count-1,D7
l_0048BE:
    move_l(D0, D3, 4);                       // MOVE.L  D3,D0
    moveq(D6, bonus_bg_block_rows - 1, 4);   // MOVEQ   #bonus_bg_block_rows-1,D6
    moveq(D4, 0, 4);                         // MOVEQ   #0,D4
    cmp_w(D7, bonus_bg_checker_switch, 8);   // CMPI.W  #bonus_bg_checker_switch,D7
    if (bcc()) goto l_0048CC;                // BCC.S   l_0048CC
    moveq(D4, 1, 4);                         // MOVEQ   #1,D4
l_0048CC:
    moveq(D5, bonus_bg_block_columns - 1, 4);   // MOVEQ   #bonus_bg_block_columns-1,D5
l_0048CE:
    movea_l(A1, A2, 4);                       // MOVEA.L A2,A1
    eor_b(D4, 1, 8);                          // EORI.B  #1,D4
    if (bne()) goto l_0048E2;                 // BNE.S   l_0048E2
    cmp_w(D7, bonus_bg_frame_count - 1, 8);   // CMPI.W  #bonus_bg_frame_count-1,D7
    if (bne()) goto l_0048F2;                 // BNE.S   l_0048F2
    lea(A1, chunk_buffer, 12);                // LEA     (chunk_buffer).l,A1
l_0048E2:
    movem_store_l(predec(SP), regs(D0, D1, D2, D3, D4), 48);           // MOVEM.L D0-D4,-(SP)
    moveq(D1, bonus_bg_block_cells - 1, 4);                            // MOVEQ   #bonus_bg_block_cells-1,D1
    moveq(D2, bonus_bg_block_cells - 1, 4);                            // MOVEQ   #bonus_bg_block_cells-1,D2
    if (jsr(entry::tilemap_to_vram, 0x0048EA, 0x0048EE, 18)) return;   // BSR.W   tilemap_to_vram
    movem_load_l(regs(D0, D1, D2, D3, D4), postinc(SP), 52);           // MOVEM.L (SP)+,D0-D4
l_0048F2:
    add_l(D0, bonus_bg_vdp_step_block, 16);       // ADDI.L  #bonus_bg_vdp_step_block,D0
    if (dbf(D5)) goto l_0048CE;                   // DBF     D5,l_0048CE
    add_l(D0, bonus_bg_vdp_step_block_row, 16);   // ADDI.L  #bonus_bg_vdp_step_block_row,D0
    eor_b(D4, 1, 8);                              // EORI.B  #1,D4
    if (dbf(D6)) goto l_0048CC;                   // DBF     D6,l_0048CC
    add_l(D3, bonus_bg_vdp_step_frame, 16);       // ADDI.L  #bonus_bg_vdp_step_frame,D3
    if (bpl()) goto l_00491C;                     // BPL.S   l_00491C
    swap(D3, 4);                                  // SWAP    D3
    add_l(D3, bonus_bg_vdp_step_page, 16);        // ADDI.L  #bonus_bg_vdp_step_page,D3
    swap(D3, 4);                                  // SWAP    D3
l_00491C:
    adda_w(A2, bonus_bg_block_size, 12);                               // ADDA.W  #bonus_bg_block_size,A2
    if (dbf(D7)) goto l_0048BE;                                        // DBF     D7,l_0048BE
    lea(A0, bonus_bg_scenery_map, 12);                                 // LEA     (bonus_bg_scenery_map).l,A0
    lea(A1, chunk_buffer, 12);                                         // LEA     (chunk_buffer).l,A1
    move_w(D0, bonus_bg_scenery_add, 8);                               // MOVE.W  #bonus_bg_scenery_add,D0
    if (jsr(entry::map_decompress, 0x004934, 0x004938, 18)) return;    // BSR.W   map_decompress
    lea(A1, chunk_buffer, 12);                                         // LEA     (chunk_buffer).l,A1
    move_l(D0, vdp_bonus_scenery_top, 12);                             // MOVE.L  #vdp_bonus_scenery_top,D0
    moveq(D1, bonus_bg_scenery_columns - 1, 4);                        // MOVEQ   #bonus_bg_scenery_columns-1,D1
    moveq(D2, bonus_bg_scenery_top_rows - 1, 4);                       // MOVEQ   #bonus_bg_scenery_top_rows-1,D2
    if (jsr(entry::tilemap_to_vram, 0x004948, 0x00494C, 18)) return;   // BSR.W   tilemap_to_vram
    lea(A1, chunk_buffer, 12);                                         // LEA     (chunk_buffer).l,A1
    move_l(D0, vdp_bonus_scenery, 12);                                 // MOVE.L  #vdp_bonus_scenery,D0
    moveq(D1, bonus_bg_scenery_columns - 1, 4);                        // MOVEQ   #bonus_bg_scenery_columns-1,D1
    moveq(D2, bonus_bg_scenery_rows - 1, 4);                           // MOVEQ   #bonus_bg_scenery_rows-1,D2
    if (jsr(entry::tilemap_to_vram, 0x00495C, 0x004960, 18)) return;   // BSR.W   tilemap_to_vram
    return rts();                                                      // RTS
}
