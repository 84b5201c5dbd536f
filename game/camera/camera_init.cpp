// camera_init.cpp — the level start's camera set-up ($005EBE-$00626B): limits and phases
// from the act's boundary entry, the player's start position, the camera 160 px left of
// and 96 px above the player (clamped to 0 and to the right and bottom limits only), the
// background layers and the zone's constant blocks.
//
// The start-position, clamp and background steps are labels of the one routine that the
// translation keeps as entries of their own; each goes on into the next by falling
// through or by a branch. The ROM tables lie between them in the image.
#include "camera/camera.h"
#include "game_ram.h"           // zone, demo_mode, scrl, camera_y, ...
#include "items/checkpoint.h"   // checkpoint_restore
#include "kit.h"
#include "objects/obj_record.h"

using namespace kit;

// $005EBE cam_level_init: clears five bytes, loads the act's limits, the phases and
// cam_y_offset, then goes on at the start position.
void cam_level_init() {
    clr_b(mem_b(cam_cleared_0), 16);                            // CLR.B   (cam_cleared_0).w
    clr_b(mem_b(cam_cleared_1), 16);                            // CLR.B   (cam_cleared_1).w
    clr_b(mem_b(cam_cleared_2), 16);                            // CLR.B   (cam_cleared_2).w
    clr_b(mem_b(cam_cleared_3), 16);                            // CLR.B   (cam_cleared_3).w
    clr_b(mem_b(event_routine), 16);                            // CLR.B   (event_routine).w
    move_w(D0, mem_w(zone), 12);                                // MOVE.W  (zone).w,D0
    lsl_b(D0, 6, 18);                                           // LSL.B   #6,D0
    lsr_w(D0, 4, 14);                                           // LSR.W   #4,D0
    move_w(D1, D0, 4);                                          // MOVE.W  D0,D1
    add_w(D0, D0, 4);                                           // ADD.W   D0,D0
    add_w(D0, D1, 4);                                           // ADD.W   D1,D0
    lea(A0, cam_bounds_table, 12);                              // LEA     (cam_bounds_table).l,A0
    add_w(A0, D0, 8);                                           // ADDA.W  D0,A0
    move_w(mem_w(bound_entry_first), mem_w(postinc(A0)), 16);   // MOVE.W  (A0)+,(bound_entry_first).w
    move_l(D0, mem_l(postinc(A0)), 12);                         // MOVE.L  (A0)+,D0
    move_l(mem_l(bound_target_left), D0, 16);                   // MOVE.L  D0,(bound_target_left).w
    move_l(mem_l(bound_left), D0, 16);                          // MOVE.L  D0,(bound_left).w
    move_l(D0, mem_l(postinc(A0)), 12);                         // MOVE.L  (A0)+,D0
    move_l(mem_l(bound_target_top), D0, 16);                    // MOVE.L  D0,(bound_target_top).w
    move_l(mem_l(bound_top), D0, 16);                           // MOVE.L  D0,(bound_top).w
    move_w(D1, mem_w(bound_left), 12);                          // MOVE.W  (bound_left).w,D1
    add_w(D1, bound_left_plus_add, 8);                          // ADDI.W  #bound_left_plus_add,D1
    move_w(mem_w(bound_left_plus), D1, 12);                     // MOVE.W  D1,(bound_left_plus).w
    move_w(mem_w(fg_x_phase), fg_phases_start, 16);             // MOVE.W  #fg_phases_start,(fg_x_phase).w
    move_w(D0, mem_w(postinc(A0)), 8);                          // MOVE.W  (A0)+,D0
    move_w(mem_w(cam_y_offset), D0, 12);                        // MOVE.W  D0,(cam_y_offset).w
    return jmp(entry::cam_init_start_pos, 10);                  // BRA.W   cam_init_start_pos
}

// $00608C cam_init_start_pos: with a checkpoint, its restore and the restored player
// position (D1.w x, D0.w y); otherwise the start table.
void cam_init_start_pos() {
    tst_b(mem_b(checkpoint_number), 12);                                  // TST.B   (checkpoint_number).w
    if (beq()) return tail(entry::cam_init_start_table);                  // BEQ.S   cam_init_start_table
    if (jsr(entry::checkpoint_restore, 0x006092, 0x006098, 20)) return;   // JSR     (checkpoint_restore).l
    move_w(D1, mem_w(player_x), 12);                                      // MOVE.W  (player_x).w,D1
    move_w(D0, mem_w(player_y), 12);                                      // MOVE.W  (player_y).w,D0
    return jmp(entry::cam_init_camera_x, 10);                             // BRA.S   cam_init_camera_x
}

// $0060A2 cam_init_start_table: A1 = the act's start entry, or in a credits demo
// (demo_mode negative) the credits table's entry credits_index - 1.
void cam_init_start_table() {
    move_w(D0, mem_w(zone), 12);                            // MOVE.W  (zone).w,D0
    lsl_b(D0, 6, 18);                                       // LSL.B   #6,D0
    lsr_w(D0, 4, 14);                                       // LSR.W   #4,D0
    lea(A1, idx_w(cam_start_table, D0), 12);                // LEA     cam_start_table(PC,D0.W),A1
    tst_w(mem_w(demo_mode), 12);                            // TST.W   (demo_mode).w
    if (bpl()) return tail(entry::cam_init_place_player);   // BPL.S   cam_init_place_player
    move_w(D0, mem_w(credits_index), 12);                   // MOVE.W  (credits_index).w,D0
    sub_w(D0, 1, 4);                                        // SUBQ.W  #1,D0
    lsl_w(D0, 2, 10);                                       // LSL.W   #2,D0
    lea(A1, idx_w(cam_credits_start_table, D0), 12);        // LEA cam_credits_start_table(PC,D0.W),A1
    return tail(entry::cam_init_place_player);              // (falls into cam_init_place_player)
}

// $0060C0 cam_init_place_player: the entry's x and y, zero-extended into D1 and D0, to
// the player's position words.
void cam_init_place_player() {
    moveq(D1, 0, 4);                         // MOVEQ   #0,D1
    move_w(D1, mem_w(postinc(A1)), 8);       // MOVE.W  (A1)+,D1
    move_w(mem_w(player_x), D1, 12);         // MOVE.W  D1,(player_x).w
    moveq(D0, 0, 4);                         // MOVEQ   #0,D0
    move_w(D0, mem_w(A1), 8);                // MOVE.W  (A1),D0
    move_w(mem_w(player_y), D0, 12);         // MOVE.W  D0,(player_y).w
    return tail(entry::cam_init_camera_x);   // (falls into cam_init_camera_x)
}

// $0060D0 cam_init_camera_x: D1.w = x - 160, or the whole D1 = 0 when that borrows.
void cam_init_camera_x() {
    sub_w(D1, cam_player_screen_x, 8);                     // SUBI.W  #cam_player_screen_x,D1
    if (bcc()) return tail(entry::cam_init_clamp_right);   // BCC.S   cam_init_clamp_right
    moveq(D1, 0, 4);                                       // MOVEQ   #0,D1
    return tail(entry::cam_init_clamp_right);              // (falls into cam_init_clamp_right)
}

// $0060D8 cam_init_clamp_right: D1.w at most bound_right (unsigned); D2.w = bound_right.
void cam_init_clamp_right() {
    move_w(D2, mem_w(bound_right), 12);                 // MOVE.W  (bound_right).w,D2
    cmp_w(D1, D2, 4);                                   // CMP.W   D2,D1
    if (bcs()) return tail(entry::cam_init_camera_y);   // BCS.S   cam_init_camera_y
    move_w(D1, D2, 4);                                  // MOVE.W  D2,D1
    return tail(entry::cam_init_camera_y);              // (falls into cam_init_camera_y)
}

// $0060E2 cam_init_camera_y: scrl = D1.w; D0.w = y - 96, or the whole D0 = 0 when that
// borrows.
void cam_init_camera_y() {
    move_w(mem_w(scrl), D1, 12);                            // MOVE.W  D1,(scrl).w
    sub_w(D0, cam_player_screen_y, 8);                      // SUBI.W  #cam_player_screen_y,D0
    if (bcc()) return tail(entry::cam_init_clamp_bottom);   // BCC.S   cam_init_clamp_bottom
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    return tail(entry::cam_init_clamp_bottom);              // (falls into cam_init_clamp_bottom)
}

// $0060EE cam_init_clamp_bottom: D0.w below bound_bottom (signed), else bound_bottom.
void cam_init_clamp_bottom() {
    cmp_w(D0, mem_w(bound_bottom), 12);               // CMP.W   (bound_bottom).w,D0
    if (blt()) return tail(entry::cam_init_finish);   // BLT.S   cam_init_finish
    move_w(D0, mem_w(bound_bottom), 12);              // MOVE.W  (bound_bottom).w,D0
    return tail(entry::cam_init_finish);              // (falls into cam_init_finish)
}

// $0060F8 cam_init_finish: camera_y = D0.w, the background layers, the zone's special
// chunk ids (indexed in a byte), then the background parameters.
void cam_init_finish() {
    move_w(mem_w(camera_y), D0, 12);                                               // MOVE.W  D0,(camera_y).w
    if (jsr(entry::cam_init_bg_layers, 0x0060FC, 0x006100, 18)) return;            // BSR.W   cam_init_bg_layers
    moveq(D0, 0, 4);                                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(zone), 12);                                                   // MOVE.B  (zone).w,D0
    lsl_b(D0, 2, 10);                                                              // LSL.B   #2,D0
    move_l(mem_l(special_chunk_ids), mem_l(idx_w(special_chunk_table, D0)), 30);   // MOVE.L  special_chunk_table(PC,D0.W),(special_chunk_ids).w
    return jmp(entry::cam_load_bg_params, 10);                                     // BRA.W   cam_load_bg_params
}

// $00619E cam_load_bg_params: the zone's 8 bytes to bg_zone_params; D0 = zone x 8.
void cam_load_bg_params() {
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(zone), 12);                          // MOVE.B  (zone).w,D0
    lsl_w(D0, 3, 12);                                     // LSL.W   #3,D0
    lea(A1, idx_w(bg_params_table, D0), 12);              // LEA     bg_params_table(PC,D0.W),A1
    lea(A2, abs_w(bg_zone_params), 8);                    // LEA     (bg_zone_params).w,A2
    move_l(mem_l(postinc(A2)), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A2)+
    move_l(mem_l(postinc(A2)), mem_l(postinc(A1)), 20);   // MOVE.L  (A1)+,(A2)+
    return rts();                                         // RTS
}

// $0061EC cam_init_bg_layers: without a checkpoint every layer's x from D1.w and layers
// 1 and 2's y from D0.w; then the zone's set-up routine through bg_init_table.
void cam_init_bg_layers() {
    tst_b(mem_b(checkpoint_number), 12);   // TST.B   (checkpoint_number).w
    if (bne()) goto l_006206;              // BNE.S   l_006206
    move_w(mem_w(bg1_y), D0, 12);          // MOVE.W  D0,(bg1_y).w
    move_w(mem_w(bg2_y), D0, 12);          // MOVE.W  D0,(bg2_y).w
    move_w(mem_w(bg1_x), D1, 12);          // MOVE.W  D1,(bg1_x).w
    move_w(mem_w(bg2_x), D1, 12);          // MOVE.W  D1,(bg2_x).w
    move_w(mem_w(bg3_x), D1, 12);          // MOVE.W  D1,(bg3_x).w
l_006206:
    moveq(D2, 0, 4);                                      // MOVEQ   #0,D2
    move_b(D2, mem_b(zone), 12);                          // MOVE.B  (zone).w,D2
    add_w(D2, D2, 4);                                     // ADD.W   D2,D2
    move_w(D2, mem_w(idx_w(bg_init_table, D2)), 14);      // MOVE.W  bg_init_table(PC,D2.W),D2
    return jmp_dyn(addr(idx_w(bg_init_table, D2)), 14);   // JMP     bg_init_table(PC,D2.W)
}

// $006224 bg_init_zone_deform: zone 0 runs its deformation routine once.
void bg_init_zone_deform() {
    return jmp(entry::deform_zone_0, 10);   // BRA.W   deform_zone_0
}

// $006228 bg_init_half: bg1_y = D0 / 2 (arithmetic, whole long).
void bg_init_half() {
    asr_l(D0, 1, 10);               // ASR.L   #1,D0
    move_w(mem_w(bg1_y), D0, 12);   // MOVE.W  D0,(bg1_y).w
    return rts();                   // RTS
}

// $006232 bg_init_half_plus: bg1_y = D0 / 2 + $C0.
void bg_init_half_plus() {
    asr_l(D0, 1, 10);               // ASR.L   #1,D0
    add_w(D0, 0xC0, 8);             // ADDI.W  #$C0,D0
    move_w(mem_w(bg1_y), D0, 12);   // MOVE.W  D0,(bg1_y).w
    return rts();                   // RTS
}

// $00623E bg_init_three_sixteenths: bg1_y = bg2_y = floor(D0 x 3 / 16); D2 = D0 << 4.
void bg_init_three_sixteenths() {
    asl_l(D0, 4, 16);               // ASL.L   #4,D0
    move_l(D2, D0, 4);              // MOVE.L  D0,D2
    add_l(D0, D0, 8);               // ADD.L   D0,D0
    add_l(D0, D2, 8);               // ADD.L   D2,D0
    asr_l(D0, 8, 24);               // ASR.L   #8,D0
    move_w(mem_w(bg1_y), D0, 12);   // MOVE.W  D0,(bg1_y).w
    move_w(mem_w(bg2_y), D0, 12);   // MOVE.W  D0,(bg2_y).w
    return rts();                   // RTS
}

// $006252 bg_init_eighth: bg1_y = floor(D0 / 8).
void bg_init_eighth() {
    asl_l(D0, 4, 16);               // ASL.L   #4,D0
    add_l(D0, D0, 8);               // ADD.L   D0,D0
    asr_l(D0, 8, 24);               // ASR.L   #8,D0
    move_w(mem_w(bg1_y), D0, 12);   // MOVE.W  D0,(bg1_y).w
    return rts();                   // RTS
}

// $00625E bg_init_fixed: bg1_y = bg2_y = 30.
void bg_init_fixed() {
    move_w(mem_w(bg1_y), bg_init_fixed_y, 16);   // MOVE.W  #bg_init_fixed_y,(bg1_y).w
    move_w(mem_w(bg2_y), bg_init_fixed_y, 16);   // MOVE.W  #bg_init_fixed_y,(bg2_y).w
    return rts();                                // RTS
    // followed by: untranslated code
}
