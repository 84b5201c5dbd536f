// title.cpp — the title screen's set-up and frame loop (game mode $04, $002F18-$0031B5).
//
// Stage 1: a full-screen picture with the $8A text object fades in; with interrupts
// masked behind it the title art decompresses into VRAM. Stage 2 (title_setup_level):
// the menu's text tiles copied to VRAM $D000, zone 0 act 0 loaded as the background
// (camera, blocks, chunks, layout, plane B), the title's name table in plane A, the
// title objects in slots 1-4, the title music, cue list 0, a fade-in. Every VRAM write
// of the set-up lies in a stretch with interrupts masked.
// Frame (title_loop): objects, scroll, sprites, the title's palette cycle and the cues;
// slot 0, which holds no object, moves right 2 pixels so that the camera scrolls. At
// x $1C00 (after the add, unsigned) the splash screen follows; otherwise the button
// sequences and end-of-frame checks go on.
#include "camera/camera.h"   // cam_level_init, level_load_layout, plane_draw_full_one, scroll_update
#include "game_ram.h"        // chunk_buffer, demo_mode, zone, block_buffer, ...
#include "kit.h"
#include "level/hud.h"   // vdp_vram_write
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "screens/screens.h"
#include "system/services.h"   // port::vdp_*, the services

using namespace kit;

// $002F18 title_mode: stage 1 on screen, the title art in VRAM; leaves the copy of the
// text tiles prepared (A5 source, A6 data port, D1.w count - 1, VRAM write at $D000).
void title_mode() {
    move_b(D0, sound_stop_all, 8);                                            // MOVE.B  #$E4,D0
    if (jsr(entry::snd_request_b, 0x002F1C, 0x002F20, 18)) return;            // BSR.W   snd_request_b
    if (jsr(entry::plc_clear, 0x002F20, 0x002F24, 18)) return;                // BSR.W   plc_clear
    if (jsr(entry::pal_fade_out_to_black, 0x002F24, 0x002F28, 18)) return;    // BSR.W   pal_fade_out_to_black
    move_to_sr(0x2700, 16);                                                   // MOVE.W  #$2700,SR
    if (jsr(entry::snd_load_z80_program, 0x002F2C, 0x002F30, 18)) return;     // BSR.W   snd_load_z80_program
    lea(A6, port::vdp_ctrl_port, 12);                                         // LEA     (port::vdp_ctrl_port).l,A6
    move_w(mem_w(A6), 0x8004, 12);                                            // MOVE.W  #$8004,(A6)
    move_w(mem_w(A6), 0x8230, 12);                                            // MOVE.W  #$8230,(A6)
    move_w(mem_w(A6), 0x8407, 12);                                            // MOVE.W  #$8407,(A6)
    move_w(mem_w(A6), 0x9001, 12);                                            // MOVE.W  #$9001,(A6)
    move_w(mem_w(A6), 0x9200, 12);                                            // MOVE.W  #$9200,(A6)
    move_w(mem_w(A6), 0x8B03, 12);                                            // MOVE.W  #$8B03,(A6)
    move_w(mem_w(A6), 0x8720, 12);                                            // MOVE.W  #$8720,(A6)
    clr_b(mem_b(split_active), 16);                                           // CLR.B   (split_active).w
    if (jsr(entry::sys_clear_screen, 0x002F56, 0x002F5A, 18)) return;         // BSR.W   sys_clear_screen
    lea(A1, abs_w(obj_table), 8);                                             // LEA     (obj_table).w,A1
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    move_w(D1, 0x7FF, 8);                                                     // MOVE.W  #$7FF,D1
l_clear_objects:                                                              // $002F64
    move_l(mem_l(postinc(A1)), D0, 12);                                       // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_clear_objects;                                        // DBF     D1,l_clear_objects
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x0000), 28);           // MOVE.L  #$40000000,(port::vdp_ctrl_port).l
    lea(A0, title_intro_tiles, 12);                                           // LEA     (title_intro_tiles).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x002F7A, 0x002F7E, 18)) return;    // BSR.W   tiles_decompress_vram
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x14C0), 28);           // MOVE.L  #$54C00000,(port::vdp_ctrl_port).l
    lea(A0, title_intro_text_tiles, 12);                                      // LEA     (title_intro_text_tiles).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x002F8E, 0x002F92, 18)) return;    // BSR.W   tiles_decompress_vram
    lea(A1, chunk_buffer, 12);                                                // LEA     (chunk_buffer).l,A1
    lea(A0, title_intro_map, 12);                                             // LEA     (title_intro_map).l,A0
    move_w(D0, 0, 8);                                                         // MOVE.W  #0,D0
    if (jsr(entry::map_decompress, 0x002FA2, 0x002FA6, 18)) return;           // BSR.W   map_decompress
    lea(A1, chunk_buffer, 12);                                                // LEA     (chunk_buffer).l,A1
    move_l(D0, vdp_vram_write(0xC000), 12);                                   // MOVE.L  #$40000003,D0
    moveq(D1, 39, 4);                                                         // MOVEQ   #39,D1
    moveq(D2, 27, 4);                                                         // MOVEQ   #27,D2
    if (jsr(entry::tilemap_to_vram, 0x002FB6, 0x002FBA, 18)) return;          // BSR.W   tilemap_to_vram
    lea(A1, abs_w(pal_target), 8);                                            // LEA     (pal_target).w,A1
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    move_w(D1, 31, 8);                                                        // MOVE.W  #31,D1
l_clear_target:                                                               // $002FC4
    move_l(mem_l(postinc(A1)), D0, 12);                                       // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_clear_target;                                         // DBF     D1,l_clear_target
    moveq(D0, 3, 4);                                                          // MOVEQ   #3,D0
    if (jsr(entry::pal_load_target, 0x002FCC, 0x002FD0, 18)) return;          // BSR.W   pal_load_target
    move_b(mem_b(title_slot_text), obj_id_title_text, 16);                    // MOVE.B  #$8A,(title_slot_text).w
    if (jsr(entry::obj_run_all, 0x002FD6, 0x002FDC, 20)) return;              // JSR     (obj_run_all).l
    if (jsr(entry::sprites_build_table, 0x002FDC, 0x002FE2, 20)) return;      // JSR     (sprites_build_table).l
    if (jsr(entry::pal_fade_in_from_black, 0x002FE2, 0x002FE6, 18)) return;   // BSR.W   pal_fade_in_from_black
    move_to_sr(0x2700, 16);                                                   // MOVE.W  #$2700,SR
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x4000), 28);           // MOVE.L  #$40000001,(port::vdp_ctrl_port).l
    lea(A0, title_art_4000, 12);                                              // LEA     (title_art_4000).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x002FFA, 0x002FFE, 18)) return;    // BSR.W   tiles_decompress_vram
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x6000), 28);           // MOVE.L  #$60000001,(port::vdp_ctrl_port).l
    lea(A0, title_art_6000, 12);                                              // LEA     (title_art_6000).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x00300E, 0x003012, 18)) return;    // BSR.W   tiles_decompress_vram
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0xA200), 28);           // MOVE.L  #$62000002,(port::vdp_ctrl_port).l
    lea(A0, title_art_a200, 12);                                              // LEA     (title_art_a200).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x003022, 0x003026, 18)) return;    // BSR.W   tiles_decompress_vram
    lea(A6, port::vdp_data_port, 12);                                         // LEA     (port::vdp_data_port).l,A6
    move_l(mem_l(A6 + 4), vdp_vram_write(0xD000), 24);                        // MOVE.L  #$50000003,4(A6)
    lea(A5, title_text_tiles, 12);                                            // LEA     (title_text_tiles).l,A5
    move_w(D1, title_text_words - 1, 8);                                      // MOVE.W  #$28F,D1
    return tail(entry::title_setup_level);                                    // (falls into title_setup_level)
}

// $00303E title_setup_level: the text tiles copied, zone 0 act 0 loaded and drawn as the
// background, the title's picture, objects, music and cues; the fade-in.
void title_setup_level() {
l_copy:                                                                       // $00303E
    move_w(mem_w(A6), mem_w(postinc(A5)), 12);                                // MOVE.W  (A5)+,(A6)
    if (dbf(D1)) goto l_copy;                                                 // DBF     D1,l_copy
    move_b(mem_b(checkpoint_number), 0, 16);                                  // MOVE.B  #0,(checkpoint_number).w
    move_w(mem_w(placement_mode), 0, 16);                                     // MOVE.W  #0,(placement_mode).w
    move_w(mem_w(demo_mode), 0, 16);                                          // MOVE.W  #0,(demo_mode).w
    move_w(mem_w(title_unused_word), 0, 16);                                  // MOVE.W  #0,(title_unused_word).w
    move_w(mem_w(zone), 0, 16);                                               // MOVE.W  #0,(zone).w
    move_w(mem_w(pal_cycle_timer), 0, 16);                                    // MOVE.W  #0,(pal_cycle_timer).w
    if (jsr(entry::cam_level_init, 0x003068, 0x00306C, 18)) return;           // BSR.W   cam_level_init
    if (jsr(entry::scroll_update, 0x00306C, 0x003070, 18)) return;            // BSR.W   scroll_update
    lea(A1, abs_w(block_buffer), 8);                                          // LEA     (block_buffer).w,A1
    lea(A0, title_zone0_blocks, 12);                                          // LEA     (title_zone0_blocks).l,A0
    move_w(D0, 0, 8);                                                         // MOVE.W  #0,D0
    if (jsr(entry::map_decompress, 0x00307E, 0x003082, 18)) return;           // BSR.W   map_decompress
    lea(A0, title_zone0_chunks, 12);                                          // LEA     (title_zone0_chunks).l,A0
    lea(A1, chunk_buffer, 12);                                                // LEA     (chunk_buffer).l,A1
    if (jsr(entry::bytes_decompress, 0x00308E, 0x003092, 18)) return;         // BSR.W   bytes_decompress
    if (jsr(entry::level_load_layout, 0x003092, 0x003096, 18)) return;        // BSR.W   level_load_layout
    if (jsr(entry::pal_fade_out_to_black, 0x003096, 0x00309A, 18)) return;    // BSR.W   pal_fade_out_to_black
    move_to_sr(0x2700, 16);                                                   // MOVE.W  #$2700,SR
    if (jsr(entry::sys_clear_screen, 0x00309E, 0x0030A2, 18)) return;         // BSR.W   sys_clear_screen
    lea(A5, port::vdp_ctrl_port, 12);                                         // LEA     (port::vdp_ctrl_port).l,A5
    lea(A6, port::vdp_data_port, 12);                                         // LEA     (port::vdp_data_port).l,A6
    lea(A3, abs_w(bg1_x), 8);                                                 // LEA     (bg1_x).w,A3
    lea(A4, abs_w(layout_rows + layout_background), 8);                       // LEA     (layout_rows+layout_background).w,A4
    move_w(D2, 0x6000, 8);                                                    // MOVE.W  #$6000,D2
    if (jsr(entry::plane_draw_full_one, 0x0030BA, 0x0030BE, 18)) return;      // BSR.W   plane_draw_full_one
    lea(A1, chunk_buffer, 12);                                                // LEA     (chunk_buffer).l,A1
    lea(A0, title_map, 12);                                                   // LEA     (title_map).l,A0
    move_w(D0, 0, 8);                                                         // MOVE.W  #0,D0
    if (jsr(entry::map_decompress, 0x0030CE, 0x0030D2, 18)) return;           // BSR.W   map_decompress
    lea(A1, chunk_buffer, 12);                                                // LEA     (chunk_buffer).l,A1
    move_l(D0, vdp_vram_write(0xC206), 12);                                   // MOVE.L  #$42060003,D0
    moveq(D1, 33, 4);                                                         // MOVEQ   #33,D1
    moveq(D2, 21, 4);                                                         // MOVEQ   #21,D2
    if (jsr(entry::tilemap_to_vram, 0x0030E2, 0x0030E6, 18)) return;          // BSR.W   tilemap_to_vram
    move_l(mem_l(port::vdp_ctrl_port), vdp_vram_write(0x0000), 28);           // MOVE.L  #$40000000,(port::vdp_ctrl_port).l
    lea(A0, title_tiles, 12);                                                 // LEA     (title_tiles).l,A0
    if (jsr(entry::tiles_decompress_vram, 0x0030F6, 0x0030FA, 18)) return;    // BSR.W   tiles_decompress_vram
    moveq(D0, 1, 4);                                                          // MOVEQ   #1,D0
    if (jsr(entry::pal_load_target, 0x0030FC, 0x003100, 18)) return;          // BSR.W   pal_load_target
    move_b(D0, song_title, 8);                                                // MOVE.B  #$8A,D0
    if (jsr(entry::snd_request_b, 0x003104, 0x003108, 18)) return;            // BSR.W   snd_request_b
    move_b(mem_b(placement_enabled), 0, 16);                                  // MOVE.B  #0,(placement_enabled).w
    move_w(mem_w(frame_timer), title_demo_frames, 16);                        // MOVE.W  #$178,(frame_timer).w
    lea(A1, abs_w(title_slot_text), 8);                                       // LEA     (title_slot_text).w,A1
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    move_w(D1, title_text_clear_longs - 1, 8);                                // MOVE.W  #7,D1
l_clear_text:                                                                 // $00311E
    move_l(mem_l(postinc(A1)), D0, 12);                                       // MOVE.L  D0,(A1)+
    if (dbf(D1)) goto l_clear_text;                                           // DBF     D1,l_clear_text
    move_b(mem_b(title_slot_emblem), obj_id_title_emblem, 16);                // MOVE.B #$E,(title_slot_emblem).w
    move_b(mem_b(title_slot_text), obj_id_title_label, 16);                   // MOVE.B  #$F,(title_slot_text).w
    move_b(mem_b(title_slot_label_a), obj_id_title_label, 16);                // MOVE.B  #$F,(title_slot_label_a).w
    move_b(mem_b(title_slot_label_a + obj_map_frame), 3, 16);                 // MOVE.B  #3,(title_slot_label_a+obj_map_frame).w
    move_b(mem_b(title_slot_label_b), obj_id_title_label, 16);                // MOVE.B  #$F,(title_slot_label_b).w
    move_b(mem_b(title_slot_label_b + obj_map_frame), 2, 16);                 // MOVE.B  #2,(title_slot_label_b+obj_map_frame).w
    if (jsr(entry::obj_run_all, 0x003148, 0x00314E, 20)) return;              // JSR     (obj_run_all).l
    if (jsr(entry::scroll_update, 0x00314E, 0x003152, 18)) return;            // BSR.W   scroll_update
    if (jsr(entry::sprites_build_table, 0x003152, 0x003158, 20)) return;      // JSR     (sprites_build_table).l
    moveq(D0, 0, 4);                                                          // MOVEQ   #0,D0
    if (jsr(entry::plc_replace, 0x00315A, 0x00315E, 18)) return;              // BSR.W   plc_replace
    move_w(mem_w(title_code_progress), 0, 16);                                // MOVE.W  #0,(title_code_progress).w
    move_w(mem_w(title_code_c_count), 0, 16);                                 // MOVE.W  #0,(title_code_c_count).w
    move_w(D0, mem_w(vdp_reg1_shadow), 12);                                   // MOVE.W  (vdp_reg1_shadow).w,D0
    or_b(D0, 0x40, 8);                                                        // ORI.B   #$40,D0
    move_w(mem_w(port::vdp_ctrl_port), D0, 16);                               // MOVE.W  D0,(port::vdp_ctrl_port).l
    if (jsr(entry::pal_fade_in_from_black, 0x003178, 0x00317C, 18)) return;   // BSR.W   pal_fade_in_from_black
    return tail(entry::title_loop);                                           // (falls into title_loop)
}

// $00317C title_loop: one title frame. Also where a save state of the title resumes:
// it takes nothing in registers.
void title_loop() {
    move_b(mem_b(vbl), vbl_title, 16);                                     // MOVE.B  #4,(vbl).w
    if (jsr(entry::WaitForVint, 0x003182, 0x003186, 18)) return;           // BSR.W   WaitForVint
    if (jsr(entry::obj_run_all, 0x003186, 0x00318C, 20)) return;           // JSR     (obj_run_all).l
    if (jsr(entry::scroll_update, 0x00318C, 0x003190, 18)) return;         // BSR.W   scroll_update
    if (jsr(entry::sprites_build_table, 0x003190, 0x003196, 20)) return;   // JSR     (sprites_build_table).l
    if (jsr(entry::pal_cycle_title, 0x003196, 0x00319A, 18)) return;       // BSR.W   pal_cycle_title
    if (jsr(entry::plc_run, 0x00319A, 0x00319E, 18)) return;               // BSR.W   plc_run
    move_w(D0, mem_w(player_x), 12);                                       // MOVE.W  (player_x).w,D0
    add_w(D0, 2, 4);                                                       // ADDQ.W  #2,D0
    move_w(mem_w(player_x), D0, 12);                                       // MOVE.W  D0,(player_x).w
    cmp_w(D0, title_end_x, 8);                                             // CMPI.W  #$1C00,D0
    if (bcs()) return tail(entry::title_code_select);                      // BCS.S   title_code_select
    move_b(mem_b(game_mode), gm_splash, 16);                               // MOVE.B  #0,(game_mode).w
    return rts();                                                          // RTS
}
