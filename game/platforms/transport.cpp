// transport.cpp — the transport ($016668-$0168AB with its routine table at $01669A; the
// point-list table follows): an invisible object that catches the player, lifts him and
// sends him along a fixed route of points, then lets him fall free.
#include "platforms/transport.h"
#include "game_ram.h"   // scrl, rings, player_ctrl_lock
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/contact.h"   // player status bits
#include "objects/obj.h"
#include "player/player_move.h"
#include "system/services.h"   // math_sine_cosine, snd_request_b

using namespace kit;

// $016668 obj_transport: routine 0 init, 2 wait, 4 lift, 6 steer; then the range test on
// x (the steering returns past it).
void obj_transport() {
    moveq(D0, 0, 4);                                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                            // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(transport_routines, D0)), 14);                               // MOVE.W transport_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(transport_routines, D1)), 0x016672, 0x016676, 22)) return;   // JSR     transport_routines(PC,D1.W)
    move_w(D0, mem_w(A0 + obj_x), 12);                                                  // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                               // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                                 // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                                 // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                               // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                                   // SUB.W   D1,D0
    if (scene_hook(0x01668C)) return;     // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);   // CMPI.W  #$280,D0
    if (bhi()) goto l_delete;             // BHI.S   l_delete
    return rts();                         // RTS
l_delete:                                 // $016694
    return jmp(entry::obj_delete, 12);    // JMP     (obj_delete).L
}

// $0166A2 obj_transport_init: the point list of variant & $F, its header (start offset and
// size), its points and the first point as the target; then the wait in the same frame.
void obj_transport_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                              // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                     // ADD.W   D0,D0
    and_w(D0, 0x1E, 8);                                                   // ANDI.W  #$1E,D0
    lea(A2, transport_point_lists, 8);                                    // LEA     transport_point_lists(PC),A2
    adda_w(A2, mem_w(idx_w(A2, D0)), 18);                                 // ADDA.W  (A2,D0.W),A2
    move_w(mem_w(A0 + transport_point_offset), mem_w(postinc(A2)), 16);   // MOVE.W  (A2)+,$3A(A0)
    move_l(mem_l(A0 + transport_points), A2, 16);                         // MOVE.L  A2,$3C(A0)
    move_w(mem_w(A0 + transport_target_x), mem_w(postinc(A2)), 16);       // MOVE.W  (A2)+,$36(A0)
    move_w(mem_w(A0 + transport_target_y), mem_w(postinc(A2)), 16);       // MOVE.W  (A2)+,$38(A0)
    return tail(entry::obj_transport_wait);                               // (falls into the wait)
}

// $0166C8 obj_transport_wait: a player within x .. x + 15 (x - 15 .. x mirrored) and
// y - 32 .. y + 31 whom no object holds (and with 50 rings for variant 7) is caught: locked,
// rolled at speed $800, stopped in the air on the transport's position, with sound $BE.
void obj_transport_wait() {
    lea(A1, abs_w(obj0), 8);                                         // LEA     (obj0).W,A1
    move_w(D0, mem_w(A1 + obj_x), 12);                               // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                // SUB.W   $08(A0),D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);                  // BTST    #0,$22(A0)
    if (beq()) goto l_width;                                         // BEQ.S   l_width
    add_w(D0, 0xF, 8);                                               // ADDI.W  #$F,D0
l_width:                                                             // $0166E0
    cmp_w(D0, 0x10, 8);                                              // CMPI.W  #$10,D0
    if (bcc()) goto l_done;                                          // BCC.S   l_done
    move_w(D1, mem_w(A1 + obj_y), 12);                               // MOVE.W  $0C(A1),D1
    sub_w(D1, mem_w(A0 + obj_y), 12);                                // SUB.W   $0C(A0),D1
    add_w(D1, 0x20, 8);                                              // ADDI.W  #$20,D1
    cmp_w(D1, 0x40, 8);                                              // CMPI.W  #$40,D1
    if (bcc()) goto l_done;                                          // BCC.S   l_done
    tst_b(mem_b(abs_w(player_ctrl_lock)), 12);                       // TST.B   (player_ctrl_lock).W
    if (bne()) goto l_done;                                          // BNE.S   l_done
    cmp_b(mem_b(A0 + obj_variant), transport_ring_variant, 16);      // CMPI.B  #7,$28(A0)
    if (bne()) goto l_catch;                                         // BNE.S   l_catch
    cmp_w(mem_w(abs_w(rings)), transport_ring_need, 16);             // CMPI.W  #50,(rings).W
    if (bcs()) goto l_done;                                          // BCS.S   l_done
l_catch:                                                             // $01670E
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_b(mem_b(abs_w(player_ctrl_lock)), transport_lock, 16);      // MOVE.B  #$81,(player_ctrl_lock).W
    move_b(mem_b(A1 + obj_anim_id), player_anim_rolled, 16);         // MOVE.B  #2,$1C(A1)
    move_w(mem_w(A1 + obj_inertia), transport_roll_speed, 16);       // MOVE.W  #$800,$14(A1)
    move_w(mem_w(A1 + obj_xvel), 0, 16);                             // MOVE.W  #0,$10(A1)
    move_w(mem_w(A1 + obj_yvel), 0, 16);                             // MOVE.W  #0,$12(A1)
    bclr(mem_b(A0 + obj_status), status_player_pushing, 20);         // BCLR    #5,$22(A0)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);         // BCLR    #5,$22(A1)
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);          // BSET    #1,$22(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    clr_b(mem_b(A0 + transport_lift_angle), 16);                     // CLR.B   $32(A0)
    move_w(D0, sfx_roll, 8);                                         // MOVE.W  #$BE,D0
    if (jsr(entry::snd_request_b, 0x016756, 0x01675C, 20)) return;   // JSR     (snd_request_b).L
l_done:                                                              // $01675C
    return rts();                                                    // RTS
}

// $01675E obj_transport_lift: the player rises and sinks back on a half sine wave of 8 px
// over 64 frames; then the first leg starts, with sound $BC.
void obj_transport_lift() {
    lea(A1, abs_w(obj0), 8);                                             // LEA     (obj0).W,A1
    move_b(D0, mem_b(A0 + transport_lift_angle), 12);                    // MOVE.B  $32(A0),D0
    add_b(mem_b(A0 + transport_lift_angle), 2, 16);                      // ADDQ.B  #2,$32(A0)
    if (jsr(entry::math_sine_cosine, 0x01676A, 0x016770, 20)) return;    // JSR     (math_sine_cosine).L
    asr_w(D0, 5, 16);                                                    // ASR.W   #5,D0
    move_w(D2, mem_w(A0 + obj_y), 12);                                   // MOVE.W  $0C(A0),D2
    sub_w(D2, D0, 4);                                                    // SUB.W   D0,D2
    move_w(mem_w(A1 + obj_y), D2, 12);                                   // MOVE.W  D2,$0C(A1)
    cmp_b(mem_b(A0 + transport_lift_angle), transport_lift_end, 16);     // CMPI.B  #$80,$32(A0)
    if (bne()) goto l_done;                                              // BNE.S   l_done
    if (bsr(entry::obj_transport_aim, 0x016784, 0x016788, 18)) return;   // BSR.W   obj_transport_aim
    add_b(mem_b(A0 + obj_routine), 2, 16);                               // ADDQ.B  #2,$24(A0)
    move_w(D0, sfx_transport_go, 8);                                     // MOVE.W  #$BC,D0
    if (jsr(entry::snd_request_b, 0x016790, 0x016796, 20)) return;       // JSR     (snd_request_b).L
l_done:                                                                  // $016796
    return rts();                                                        // RTS
}

// $016798 obj_transport_steer: returns past the main routine (no range test while the
// player is steered). The player moves at his speeds until the leg's frames run out; then
// he is put on the point and the next leg is aimed, or at the last point he is let go: y
// within 0-$7FF, falling at $200, controls free.
void obj_transport_steer() {
    add_l(A7, 4, 8);                                                       // ADDQ.L  #4,A7
    lea(A1, abs_w(obj0), 8);                                               // LEA     (obj0).W,A1
    sub_b(mem_b(A0 + transport_frames), 1, 16);                            // SUBQ.B  #1,$2E(A0)
    if (bmi()) goto l_leg_done;                                            // BMI.S   l_leg_done
    move_l(D2, mem_l(A1 + obj_x), 16);                                     // MOVE.L  $08(A1),D2
    move_l(D3, mem_l(A1 + obj_y), 16);                                     // MOVE.L  $0C(A1),D3
    move_w(D0, mem_w(A1 + obj_xvel), 12);                                  // MOVE.W  $10(A1),D0
    ext_l(D0, 4);                                                          // EXT.L   D0
    asl_l(D0, 8, 24);                                                      // ASL.L   #8,D0
    add_l(D2, D0, 8);                                                      // ADD.L   D0,D2
    move_w(D0, mem_w(A1 + obj_yvel), 12);                                  // MOVE.W  $12(A1),D0
    ext_l(D0, 4);                                                          // EXT.L   D0
    asl_l(D0, 8, 24);                                                      // ASL.L   #8,D0
    add_l(D3, D0, 8);                                                      // ADD.L   D0,D3
    move_l(mem_l(A1 + obj_x), D2, 16);                                     // MOVE.L  D2,$08(A1)
    move_l(mem_l(A1 + obj_y), D3, 16);                                     // MOVE.L  D3,$0C(A1)
    return rts();                                                          // RTS
l_leg_done:                                                                // $0167CA
    move_w(mem_w(A1 + obj_x), mem_w(A0 + transport_target_x), 20);         // MOVE.W  $36(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + transport_target_y), 20);         // MOVE.W  $38(A0),$0C(A1)
    moveq(D1, 0, 4);                                                       // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + transport_point_offset), 12);                    // MOVE.B  $3A(A0),D1
    add_b(D1, 4, 4);                                                       // ADDQ.B  #4,D1
    cmp_b(D1, mem_b(A0 + transport_list_size), 12);                        // CMP.B   $3B(A0),D1
    if (bcc()) goto l_release;                                             // BCC.S   l_release
    move_b(mem_b(A0 + transport_point_offset), D1, 12);                    // MOVE.B  D1,$3A(A0)
    movea_l(A2, mem_l(A0 + transport_points), 16);                         // MOVEA.L $3C(A0),A2
    move_w(mem_w(A0 + transport_target_x), mem_w(idx_w(A2, D1)), 22);      // MOVE.W  (A2,D1.W),$36(A0)
    move_w(mem_w(A0 + transport_target_y), mem_w(idx_w(A2, D1, 2)), 22);   // MOVE.W  2(A2,D1.W),$38(A0)
    return jmp(entry::obj_transport_aim, 10);                              // BRA.W   obj_transport_aim
l_release:                                                                 // $0167FC
    and_w(mem_w(A1 + obj_y), transport_y_mask, 20);                        // ANDI.W  #$7FF,$0C(A1)
    move_b(mem_b(A0 + obj_routine), 0, 16);                                // MOVE.B  #0,$24(A0)
    move_b(mem_b(abs_w(player_ctrl_lock)), 0, 16);                         // MOVE.B  #0,(player_ctrl_lock).W
    move_w(mem_w(A1 + obj_xvel), 0, 16);                                   // MOVE.W  #0,$10(A1)
    move_w(mem_w(A1 + obj_yvel), transport_drop_yvel, 16);                 // MOVE.W  #$200,$12(A1)
    return rts();                                                          // RTS
}

// $01681C obj_transport_aim: the player's speeds toward the target point, $1000 along the
// leg's longer axis (y on a tie) and in proportion along the other, and the leg's time, 16
// x the longer distance in 8.8 frames.
void obj_transport_aim() {
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_w(D2, transport_speed, 8);                   // MOVE.W  #$1000,D2
    move_w(D0, mem_w(A0 + transport_target_x), 12);   // MOVE.W  $36(A0),D0
    sub_w(D0, mem_w(A1 + obj_x), 12);                 // SUB.W   $08(A1),D0
    if (bpl()) goto l_dx;                             // BPL.S   l_dx
    neg_w(D0, 4);                                     // NEG.W   D0
    neg_w(D2, 4);                                     // NEG.W   D2
l_dx:                                                 // $016830
    moveq(D1, 0, 4);                                  // MOVEQ   #0,D1
    move_w(D3, transport_speed, 8);                   // MOVE.W  #$1000,D3
    move_w(D1, mem_w(A0 + transport_target_y), 12);   // MOVE.W  $38(A0),D1
    sub_w(D1, mem_w(A1 + obj_y), 12);                 // SUB.W   $0C(A1),D1
    if (bpl()) goto l_dy;                             // BPL.S   l_dy
    neg_w(D1, 4);                                     // NEG.W   D1
    neg_w(D3, 4);                                     // NEG.W   D3
l_dy:                                                 // $016844
    cmp_w(D1, D0, 4);                                 // CMP.W   D0,D1
    if (bcs()) goto l_x_major;                        // BCS.S   l_x_major
    moveq(D1, 0, 4);                                  // MOVEQ   #0,D1
    move_w(D1, mem_w(A0 + transport_target_y), 12);   // MOVE.W  $38(A0),D1
    sub_w(D1, mem_w(A1 + obj_y), 12);                 // SUB.W   $0C(A1),D1
    swap(D1, 4);                                      // SWAP    D1
    (void)divs(D1, D3, 158);                          // DIVS.W  D3,D1
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_w(D0, mem_w(A0 + transport_target_x), 12);   // MOVE.W  $36(A0),D0
    sub_w(D0, mem_w(A1 + obj_x), 12);                 // SUB.W   $08(A1),D0
    if (beq()) goto l_y_speeds;                       // BEQ.S   l_y_speeds
    swap(D0, 4);                                      // SWAP    D0
    (void)divs(D0, D1, 158);                          // DIVS.W  D1,D0
l_y_speeds:                                           // $016866
    move_w(mem_w(A1 + obj_xvel), D0, 12);             // MOVE.W  D0,$10(A1)
    move_w(mem_w(A1 + obj_yvel), D3, 12);             // MOVE.W  D3,$12(A1)
    tst_w(D1, 4);                                     // TST.W   D1
    if (bpl()) goto l_y_frames;                       // BPL.S   l_y_frames
    neg_w(D1, 4);                                     // NEG.W   D1
l_y_frames:                                           // $016874
    move_w(mem_w(A0 + transport_frames), D1, 12);     // MOVE.W  D1,$2E(A0)
    return rts();                                     // RTS
l_x_major:                                            // $01687A
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_w(D0, mem_w(A0 + transport_target_x), 12);   // MOVE.W  $36(A0),D0
    sub_w(D0, mem_w(A1 + obj_x), 12);                 // SUB.W   $08(A1),D0
    swap(D0, 4);                                      // SWAP    D0
    (void)divs(D0, D2, 158);                          // DIVS.W  D2,D0
    moveq(D1, 0, 4);                                  // MOVEQ   #0,D1
    move_w(D1, mem_w(A0 + transport_target_y), 12);   // MOVE.W  $38(A0),D1
    sub_w(D1, mem_w(A1 + obj_y), 12);                 // SUB.W   $0C(A1),D1
    if (beq()) goto l_x_speeds;                       // BEQ.S   l_x_speeds
    swap(D1, 4);                                      // SWAP    D1
    (void)divs(D1, D0, 158);                          // DIVS.W  D0,D1
l_x_speeds:                                           // $016898
    move_w(mem_w(A1 + obj_yvel), D1, 12);             // MOVE.W  D1,$12(A1)
    move_w(mem_w(A1 + obj_xvel), D2, 12);             // MOVE.W  D2,$10(A1)
    tst_w(D0, 4);                                     // TST.W   D0
    if (bpl()) goto l_x_frames;                       // BPL.S   l_x_frames
    neg_w(D0, 4);                                     // NEG.W   D0
l_x_frames:                                           // $0168A6
    move_w(mem_w(A0 + transport_frames), D0, 12);     // MOVE.W  D0,$2E(A0)
    return rts();                                     // RTS
}
