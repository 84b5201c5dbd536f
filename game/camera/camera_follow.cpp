// camera_follow.cpp — the camera's pursuit of the player ($00657E-$006767): across, the
// player is held 144-159 px from the left edge, with a catch-up of at most 16 px a frame
// to the right and none to the left; down, at cam_y_offset on the ground (2, 6 or 16 px a
// frame) and within a 64-px band in the air. Both keep the camera inside the limits, or
// wrap the level vertically at y $800 / -256, record the move in 1/256 px and ask for a
// new plane A row or column at each 16-px line.
//
// The decision, step and clamp pieces of the horizontal follow are entries of their own,
// each going on into the next.
#include "camera/camera.h"
#include "game_ram.h"   // scrl, camera_y, bg1_y
#include "kit.h"
#include "objects/contact.h"   // player_status_in_air, player_status_rolled
#include "objects/obj_record.h"
#include "system/startup.h"

using namespace kit;

// $00657E cam_follow_x: the old camera x in D4, the move, then the crossing test on
// fg_x_phase; a move to the left asks for the left column, any other the right.
void cam_follow_x() {
    move_w(D4, mem_w(scrl), 12);                                    // MOVE.W  (scrl).w,D4
    if (jsr(entry::cam_x_decide, 0x006582, 0x006584, 18)) return;   // BSR.S   cam_x_decide
    move_w(D0, mem_w(scrl), 12);                                    // MOVE.W  (scrl).w,D0
    and_w(D0, phase_bit, 8);                                        // ANDI.W  #phase_bit,D0
    move_b(D1, mem_b(fg_x_phase), 12);                              // MOVE.B  (fg_x_phase).w,D1
    eor_b(D0, D1, 4);                                               // EOR.B   D1,D0
    if (bne()) return tail(entry::game_shared_rts_0065B0);          // BNE.S   game_shared_rts_0065B0
    eor_b(mem_b(fg_x_phase), phase_bit, 20);                        // EORI.B  #phase_bit,(fg_x_phase).w
    move_w(D0, mem_w(scrl), 12);                                    // MOVE.W  (scrl).w,D0
    sub_w(D0, D4, 4);                                               // SUB.W   D4,D0
    if (bpl()) return tail(entry::cam_redraw_right);                // BPL.S   cam_redraw_right
    bset(mem_b(redraw_fg), redraw_left, 20);                        // BSET    #redraw_left,(redraw_fg).w
    return rts();                                                   // RTS
}

// $0065AA cam_redraw_right: the right column; returns through game_shared_rts_0065B0.
void cam_redraw_right() {
    bset(mem_b(redraw_fg), redraw_right, 20);     // BSET    #redraw_right,(redraw_fg).w
    return tail(entry::game_shared_rts_0065B0);   // (falls into game_shared_rts_0065B0)
}

// $0065B2 cam_x_decide: D0 = player x - camera x - 144; below 0 (unsigned) moves left,
// 16 or more right; in between the camera rests and camera_dx = 0.
void cam_x_decide() {
    move_w(D0, mem_w(player_x), 12);                   // MOVE.W  (player_x).w,D0
    sub_w(D0, mem_w(scrl), 12);                        // SUB.W   (scrl).w,D0
    sub_w(D0, cam_x_window_left, 8);                   // SUBI.W  #cam_x_window_left,D0
    if (bcs()) return tail(entry::cam_x_step_left);    // BCS.S   cam_x_step_left
    sub_w(D0, cam_x_window_width, 8);                  // SUBI.W  #cam_x_window_width,D0
    if (bcc()) return tail(entry::cam_x_step_right);   // BCC.S   cam_x_step_right
    clr_w(mem_w(camera_dx), 16);                       // CLR.W   (camera_dx).w
    return rts();                                      // RTS
}

// $0065CC cam_x_step_right: at most 16 px (unsigned).
void cam_x_step_right() {
    cmp_w(D0, cam_x_step_max, 8);                       // CMPI.W  #cam_x_step_max,D0
    if (bcs()) return tail(entry::cam_x_clamp_right);   // BCS.S   cam_x_clamp_right
    move_w(D0, cam_x_step_max, 8);                      // MOVE.W  #cam_x_step_max,D0
    return tail(entry::cam_x_clamp_right);              // (falls into cam_x_clamp_right)
}

// $0065D6 cam_x_clamp_right: D0 = camera x + step, below bound_right (signed) or the limit.
void cam_x_clamp_right() {
    add_w(D0, mem_w(scrl), 12);                   // ADD.W   (scrl).w,D0
    cmp_w(D0, mem_w(bound_right), 12);            // CMP.W   (bound_right).w,D0
    if (blt()) return tail(entry::cam_x_apply);   // BLT.S   cam_x_apply
    move_w(D0, mem_w(bound_right), 12);           // MOVE.W  (bound_right).w,D0
    return tail(entry::cam_x_apply);              // (falls into cam_x_apply)
}

// $0065E4 cam_x_apply: camera_dx = (D0 - camera x) << 8 as a word; the camera x word = D0.
void cam_x_apply() {
    move_w(D1, D0, 4);                  // MOVE.W  D0,D1
    sub_w(D1, mem_w(scrl), 12);         // SUB.W   (scrl).w,D1
    asl_w(D1, 8, 22);                   // ASL.W   #8,D1
    move_w(mem_w(scrl), D0, 12);        // MOVE.W  D0,(scrl).w
    move_w(mem_w(camera_dx), D1, 12);   // MOVE.W  D1,(camera_dx).w
    return rts();                       // RTS
}

// $0065F6 cam_x_step_left: the whole (negative) distance, above bound_left (signed) or the
// limit.
void cam_x_step_left() {
    add_w(D0, mem_w(scrl), 12);                   // ADD.W   (scrl).w,D0
    cmp_w(D0, mem_w(bound_left), 12);             // CMP.W   (bound_left).w,D0
    if (bgt()) return tail(entry::cam_x_apply);   // BGT.S   cam_x_apply
    move_w(D0, mem_w(bound_left), 12);            // MOVE.W  (bound_left).w,D0
    return jmp(entry::cam_x_apply, 10);           // BRA.S   cam_x_apply
    // followed by: untranslated code at $006606
}

// $006616 cam_follow_y: D1 = 0; D0.w = player y - camera y, 5 less when rolled.
void cam_follow_y() {
    moveq(D1, 0, 4);                                        // MOVEQ   #0,D1
    move_w(D0, mem_w(player_y), 12);                        // MOVE.W  (player_y).w,D0
    sub_w(D0, mem_w(camera_y), 12);                         // SUB.W   (camera_y).w,D0
    btst(mem_b(player_status), player_status_rolled, 16);   // BTST    #player_status_rolled,(player_status).w
    if (beq()) return tail(entry::cam_y_decide);            // BEQ.S   cam_y_decide
    sub_w(D0, 5, 4);                                        // SUBQ.W  #5,D0
    return tail(entry::cam_y_decide);                       // (falls into cam_y_decide)
}

// $00662A cam_y_decide: the speed (D1.w, 1/256 px) and limit from the player's state, the
// move, the limits or the wrap, then camera_dy, the camera y long and the crossing test on
// fg_y_phase. At rest with bound_bottom_moving set the flag is cleared and a move of 0
// re-applies the bottom limit.
void cam_y_decide() {
    btst(mem_b(player_status), player_status_in_air, 16);   // BTST    #player_status_in_air,(player_status).w
    if (beq()) goto l_00664A;                               // BEQ.S   l_00664A
    add_w(D0, cam_y_air_half_band, 8);                      // ADDI.W  #cam_y_air_half_band,D0
    sub_w(D0, mem_w(cam_y_offset), 12);                     // SUB.W   (cam_y_offset).w,D0
    if (bcs()) goto l_006696;                               // BCS.S   l_006696
    sub_w(D0, cam_y_air_band, 8);                           // SUBI.W  #cam_y_air_band,D0
    if (bcc()) goto l_006696;                               // BCC.S   l_006696
    tst_b(mem_b(bound_bottom_moving), 12);                  // TST.B   (bound_bottom_moving).w
    if (bne()) goto l_0066A8;                               // BNE.S   l_0066A8
    bra();                                                  // BRA.S   l_006656
    goto l_006656;
l_00664A:
    sub_w(D0, mem_w(cam_y_offset), 12);      // SUB.W   (cam_y_offset).w,D0
    if (bne()) goto l_00665C;                // BNE.S   l_00665C
    tst_b(mem_b(bound_bottom_moving), 12);   // TST.B   (bound_bottom_moving).w
    if (bne()) goto l_0066A8;                // BNE.S   l_0066A8
l_006656:
    clr_w(mem_w(camera_dy), 16);   // CLR.W   (camera_dy).w
    return rts();                  // RTS
l_00665C:
    cmp_w(mem_w(cam_y_offset), cam_y_offset_normal, 16);   // CMPI.W  #cam_y_offset_normal,(cam_y_offset).w
    if (bne()) goto l_006684;                              // BNE.S   l_006684
    move_w(D1, mem_w(player_inertia), 12);                 // MOVE.W  (player_inertia).w,D1
    if (bpl()) goto l_00666C;                              // BPL.S   l_00666C
    neg_w(D1, 4);                                          // NEG.W   D1
l_00666C:
    cmp_w(D1, cam_y_fast_inertia, 8);    // CMPI.W  #cam_y_fast_inertia,D1
    if (bcc()) goto l_006696;            // BCC.S   l_006696
    move_w(D1, cam_y_speed_ground, 8);   // MOVE.W  #cam_y_speed_ground,D1
    cmp_w(D0, 6, 8);                     // CMPI.W  #6,D0
    if (bgt()) goto l_0066F6;            // BGT.S   l_0066F6
    cmp_w(D0, -6, 8);                    // CMPI.W  #-6,D0
    if (blt()) goto l_0066C0;            // BLT.S   l_0066C0
    bra();                               // BRA.S   l_0066AE
    goto l_0066AE;
l_006684:
    move_w(D1, cam_y_speed_slow, 8);   // MOVE.W  #cam_y_speed_slow,D1
    cmp_w(D0, 2, 8);                   // CMPI.W  #2,D0
    if (bgt()) goto l_0066F6;          // BGT.S   l_0066F6
    cmp_w(D0, -2, 8);                  // CMPI.W  #-2,D0
    if (blt()) goto l_0066C0;          // BLT.S   l_0066C0
    bra();                             // BRA.S   l_0066AE
    goto l_0066AE;
l_006696:
    move_w(D1, cam_y_speed_fast, 8);   // MOVE.W  #cam_y_speed_fast,D1
    cmp_w(D0, 16, 8);                  // CMPI.W  #16,D0
    if (bgt()) goto l_0066F6;          // BGT.S   l_0066F6
    cmp_w(D0, -16, 8);                 // CMPI.W  #-16,D0
    if (blt()) goto l_0066C0;          // BLT.S   l_0066C0
    bra();                             // BRA.S   l_0066AE
    goto l_0066AE;
l_0066A8:
    moveq(D0, 0, 4);                              // MOVEQ   #0,D0
    move_b(mem_b(bound_bottom_moving), D0, 12);   // MOVE.B  D0,(bound_bottom_moving).w
l_0066AE:
    moveq(D1, 0, 4);                  // MOVEQ   #0,D1
    move_w(D1, D0, 4);                // MOVE.W  D0,D1
    add_w(D1, mem_w(camera_y), 12);   // ADD.W   (camera_y).w,D1
    tst_w(D0, 4);                     // TST.W   D0
    if (bpl()) goto l_006700;         // BPL.W   l_006700
    bra();                            // BRA.W   l_0066CC
    goto l_0066CC;
l_0066C0:
    neg_w(D1, 4);                     // NEG.W   D1
    ext_l(D1, 4);                     // EXT.L   D1
    asl_l(D1, 8, 24);                 // ASL.L   #8,D1
    add_l(D1, mem_l(camera_y), 18);   // ADD.L   (camera_y).w,D1
    swap(D1, 4);                      // SWAP    D1
l_0066CC:
    cmp_w(D1, mem_w(bound_top), 12);               // CMP.W   (bound_top).w,D1
    if (bgt()) goto l_006724;                      // BGT.S   l_006724
    cmp_w(D1, cam_y_wrap_top, 8);                  // CMPI.W  #cam_y_wrap_top,D1
    if (bgt()) goto l_0066F0;                      // BGT.S   l_0066F0
    and_w(D1, cam_y_wrap_mask, 8);                 // ANDI.W  #cam_y_wrap_mask,D1
    and_w(mem_w(player_y), cam_y_wrap_mask, 20);   // ANDI.W  #cam_y_wrap_mask,(player_y).w
    and_w(mem_w(camera_y), cam_y_wrap_mask, 20);   // ANDI.W  #cam_y_wrap_mask,(camera_y).w
    and_w(mem_w(bg1_y), bg1_y_wrap_mask, 20);      // ANDI.W  #bg1_y_wrap_mask,(bg1_y).w
    bra();                                         // BRA.S   l_006724
    goto l_006724;
l_0066F0:
    move_w(D1, mem_w(bound_top), 12);   // MOVE.W  (bound_top).w,D1
    bra();                              // BRA.S   l_006724
    goto l_006724;
l_0066F6:
    ext_l(D1, 4);                     // EXT.L   D1
    asl_l(D1, 8, 24);                 // ASL.L   #8,D1
    add_l(D1, mem_l(camera_y), 18);   // ADD.L   (camera_y).w,D1
    swap(D1, 4);                      // SWAP    D1
l_006700:
    cmp_w(D1, mem_w(bound_bottom), 12);              // CMP.W   (bound_bottom).w,D1
    if (blt()) goto l_006724;                        // BLT.S   l_006724
    sub_w(D1, cam_y_wrap_height, 8);                 // SUBI.W  #cam_y_wrap_height,D1
    if (bcs()) goto l_006720;                        // BCS.S   l_006720
    and_w(mem_w(player_y), cam_y_wrap_mask, 20);     // ANDI.W  #cam_y_wrap_mask,(player_y).w
    sub_w(mem_w(camera_y), cam_y_wrap_height, 20);   // SUBI.W  #cam_y_wrap_height,(camera_y).w
    and_w(mem_w(bg1_y), bg1_y_wrap_mask, 20);        // ANDI.W  #bg1_y_wrap_mask,(bg1_y).w
    bra();                                           // BRA.S   l_006724
    goto l_006724;
l_006720:
    move_w(D1, mem_w(bound_bottom), 12);   // MOVE.W  (bound_bottom).w,D1
l_006724:
    move_w(D4, mem_w(camera_y), 12);           // MOVE.W  (camera_y).w,D4
    swap(D1, 4);                               // SWAP    D1
    move_l(D3, D1, 4);                         // MOVE.L  D1,D3
    sub_l(D3, mem_l(camera_y), 18);            // SUB.L   (camera_y).w,D3
    ror_l(D3, 8, 24);                          // ROR.L   #8,D3
    move_w(mem_w(camera_dy), D3, 12);          // MOVE.W  D3,(camera_dy).w
    move_l(mem_l(camera_y), D1, 16);           // MOVE.L  D1,(camera_y).w
    move_w(D0, mem_w(camera_y), 12);           // MOVE.W  (camera_y).w,D0
    and_w(D0, phase_bit, 8);                   // ANDI.W  #phase_bit,D0
    move_b(D1, mem_b(fg_y_phase), 12);         // MOVE.B  (fg_y_phase).w,D1
    eor_b(D0, D1, 4);                          // EOR.B   D1,D0
    if (bne()) goto l_006766;                  // BNE.S   l_006766
    eor_b(mem_b(fg_y_phase), phase_bit, 20);   // EORI.B  #phase_bit,(fg_y_phase).w
    move_w(D0, mem_w(camera_y), 12);           // MOVE.W  (camera_y).w,D0
    sub_w(D0, D4, 4);                          // SUB.W   D4,D0
    if (bpl()) goto l_006760;                  // BPL.S   l_006760
    bset(mem_b(redraw_fg), redraw_top, 20);    // BSET    #redraw_top,(redraw_fg).w
    return rts();                              // RTS
l_006760:
    bset(mem_b(redraw_fg), redraw_bottom, 20);   // BSET    #redraw_bottom,(redraw_fg).w
l_006766:
    return rts();   // RTS
}
