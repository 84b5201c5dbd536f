// weight_ball.cpp — the fourth boss's weight ball, type $7B ($018CCE-$0190DD; its rest,
// box and fragment-speed tables lie between the routines): dropped by the boss onto a
// seesaw end, it rests and blinks on its fuse, is thrown up against the boss when the
// seesaw tilts away, and bursts into an explosion and, when the fuse ran out, fragments.
#include "bosses/weight_ball.h"
#include "game_ram.h"        // scrl
#include "items/rewards.h"   // obj_id_explosion_big
#include "kit.h"
#include "level/level_events.h"   // obj_type_boss4
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/seesaw.h"
#include "player/player_move.h"   // player_start_roll
#include "system/services.h"      // snd_request_b

using namespace kit;

namespace {

// D0 = the rest-table offset of the ball's end of the seesaw A1: its tilt frame, plus 2
// left of the seesaw's centre (unsigned), doubled.
void weight_ball_end_index() {
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + obj_map_frame), 12);         // MOVE.B  $1A(A1),D0
    move_w(D1, mem_w(A0 + obj_x), 12);                 // MOVE.W  $08(A0),D1
    cmp_w(D1, mem_w(A0 + weight_ball_seesaw_x), 12);   // CMP.W   $30(A0),D1
    if (bcc()) goto l_double;                          // BCC.S   l_double
    add_w(D0, 2, 4);                                   // ADDQ.W  #2,D0
l_double:                                              // +$12
    add_w(D0, D0, 4);                                  // ADD.W   D0,D0
}

// D1 = the rest height of the ball's end, compared with the ball's y word (D1 - y).
void weight_ball_rest_height() {
    weight_ball_end_index();
    lea(A2, weight_ball_rest_table, 12);                // LEA     (weight_ball_rest_table).L,A2
    move_w(D1, mem_w(A0 + weight_ball_seesaw_y), 12);   // MOVE.W  $34(A0),D1
    add_w(D1, mem_w(idx_w(A2, D0)), 14);                // ADD.W   (A2,D0.W),D1
    cmp_w(D1, mem_w(A0 + obj_y), 12);                   // CMP.W   $0C(A0),D1
}

// Steps the box edges: D1 = the boss's x (near_x) or y (near_y) + the next signed byte of
// A2, D2 = the ball's + the next of A3, then D2 - D1 compared unsigned; the far edge adds
// the next bytes to both and compares D1 - D2.
void weight_ball_box_near_x() {
    move_b(D1, mem_b(postinc(A2)), 8);   // MOVE.B  (A2)+,D1
    ext_w(D1, 4);                        // EXT.W   D1
    add_w(D1, mem_w(A1 + obj_x), 12);    // ADD.W   $08(A1),D1
    move_b(D2, mem_b(postinc(A3)), 8);   // MOVE.B  (A3)+,D2
    ext_w(D2, 4);                        // EXT.W   D2
    add_w(D2, mem_w(A0 + obj_x), 12);    // ADD.W   $08(A0),D2
    cmp_w(D2, D1, 4);                    // CMP.W   D1,D2
}
void weight_ball_box_near_y() {
    move_b(D1, mem_b(postinc(A2)), 8);   // MOVE.B  (A2)+,D1
    ext_w(D1, 4);                        // EXT.W   D1
    add_w(D1, mem_w(A1 + obj_y), 12);    // ADD.W   $0C(A1),D1
    move_b(D2, mem_b(postinc(A3)), 8);   // MOVE.B  (A3)+,D2
    ext_w(D2, 4);                        // EXT.W   D2
    add_w(D2, mem_w(A0 + obj_y), 12);    // ADD.W   $0C(A0),D2
    cmp_w(D2, D1, 4);                    // CMP.W   D1,D2
}
void weight_ball_box_far() {
    move_b(D3, mem_b(postinc(A2)), 8);   // MOVE.B  (A2)+,D3
    ext_w(D3, 4);                        // EXT.W   D3
    add_w(D1, D3, 4);                    // ADD.W   D3,D1
    move_b(D3, mem_b(postinc(A3)), 8);   // MOVE.B  (A3)+,D3
    ext_w(D3, 4);                        // EXT.W   D3
    add_w(D2, D3, 4);                    // ADD.W   D3,D2
    cmp_w(D1, D2, 4);                    // CMP.W   D2,D1
}

}   // namespace

// $018CCE obj_boss_weight_ball: calls the routine of `routine`, then the range test on
// weight_ball_seesaw_x (a negative column difference deletes too) and the display. A
// fragment that its routine has deleted ends its frame with the delete.
void obj_boss_weight_ball() {
    moveq(D0, 0, 4);                                                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                              // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(weight_ball_routines, D0)), 14);                               // MOVE.W  weight_ball_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(weight_ball_routines, D1)), 0x018CD8, 0x018CDC, 22)) return;   // JSR     weight_ball_routines(PC,D1.W)
    // (native only, not in the game: a fragment that its routine deleted ends its frame here; the game range-tests the cleared
    // record and deletes it a second time, or queues it for display; changes: flow -> return, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, D0-D1, A1)
    if (kit_departs(bus_read8(A0.l() + obj_id) == 0)) return rts(0);
    move_w(D0, mem_w(A0 + weight_ball_seesaw_x), 12);        // MOVE.W  $30(A0),D0
    and_w(D0, 0xFF80, 8);                                    // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                      // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                      // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                    // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                        // SUB.W   D1,D0
    if (bmi()) return tail(entry::obj_goto_delete_0188B2);   // BMI.W   obj_goto_delete_0188B2
    cmp_w(D0, obj_despawn_distance, 8);                      // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_goto_delete_0188B2);   // BHI.W   obj_goto_delete_0188B2
    return jmp(entry::obj_queue_display, 12);                // JMP     (obj_queue_display).L
}

// $018D10 obj_boss_weight_ball_init: the weight's looks and harmful touch, the seesaw's
// centre, and the end below it: the right one, or the left one (side 2) at or left of the
// centre (signed). Falls into the drop.
void obj_boss_weight_ball_init() {
    movea_l(A1, mem_l(A0 + weight_ball_seesaw), 16);                   // MOVEA.L $3C(A0),A1
    move_l(mem_l(A0 + obj_sprite_map), seesaw_ball_map, 24);           // MOVE.L  #seesaw_ball_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), weight_ball_tile_base, 16);      // MOVE.W  #$518,$02(A0)
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                          // MOVE.B  #1,$1A(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                           // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                         // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), weight_ball_touch, 16);         // MOVE.B  #$8B,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x0C, 16);                      // MOVE.B  #$C,$19(A0)
    move_w(mem_w(A0 + weight_ball_seesaw_x), mem_w(A1 + obj_x), 20);   // MOVE.W  $08(A1),$30(A0)
    move_w(mem_w(A0 + weight_ball_seesaw_y), mem_w(A1 + obj_y), 20);   // MOVE.W  $0C(A1),$34(A0)
    bset(mem_b(A0 + obj_status), status_xflip, 20);                    // BSET    #0,$22(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                                 // MOVE.W  $08(A0),D0
    cmp_w(D0, mem_w(A1 + obj_x), 12);                                  // CMP.W   $08(A1),D0
    if (bgt()) goto l_018D68;                                          // BGT.S   l_018D68
    bclr(mem_b(A0 + obj_status), status_xflip, 20);                    // BCLR    #0,$22(A0)
    move_b(mem_b(A0 + weight_ball_side), 2, 16);                       // MOVE.B  #2,$3A(A0)
l_018D68:
    add_b(mem_b(A0 + obj_routine), 2, 16);           // ADDQ.B  #2,$24(A0)
    return tail(entry::obj_boss_weight_ball_drop);   // (falls into the drop)
}

// $018D6C obj_boss_weight_ball_drop: falls; at the rest height of its end it lands there
// with the full fuse and the slow blink.
void obj_boss_weight_ball_drop() {
    if (jsr(entry::obj_move_fall, 0x018D6C, 0x018D72, 20)) return;   // JSR     (obj_move_fall).L
    movea_l(A1, mem_l(A0 + weight_ball_seesaw), 16);                 // MOVEA.L $3C(A0),A1
    weight_ball_rest_height();
    if (bgt()) goto l_018DC4;                         // BGT.S   l_018DC4
    moveq(D1, 0, 4);                                  // MOVEQ   #0,D1
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (bne()) goto l_018DAA;                         // BNE.S   l_018DAA
    moveq(D1, 2, 4);                                  // MOVEQ   #2,D1
l_018DAA:
    move_w(mem_w(A0 + weight_ball_fuse), weight_ball_fuse_frames, 16);   // MOVE.W  #$F0,$28(A0)
    move_b(mem_b(A0 + weight_ball_blink_period), 10, 16);                // MOVE.B  #10,$1F(A0)
    move_b(mem_b(A0 + obj_anim_timer), 10, 16);                          // MOVE.B  #10,$1E(A0)
    movea_l(A1, mem_l(A0 + weight_ball_seesaw), 16);                     // MOVEA.L $3C(A0),A1
    return jmp(entry::obj_boss_weight_ball_land, 10);                    // BRA.W   obj_boss_weight_ball_land
l_018DC4:
    return rts();   // RTS
}

// $018DC6 obj_boss_weight_ball_rest: while the seesaw tilts toward the ball's end, the
// ball sits on it and counts its fuse down (at 0 the burst with fragments); once it tilts
// away, the throw toward the other end, by one tilt step or two (and for two the rider's
// landing speed), on into the flight.
void obj_boss_weight_ball_rest() {
    movea_l(A1, mem_l(A0 + weight_ball_seesaw), 16);   // MOVEA.L $3C(A0),A1
    move_b(D0, mem_b(A0 + weight_ball_side), 12);      // MOVE.B  $3A(A0),D0
    sub_b(D0, mem_b(A1 + seesaw_tilt), 12);            // SUB.B   $3A(A1),D0
    if (beq()) goto l_018E2A;                          // BEQ.S   l_018E2A
    if (bcc()) goto l_018DD8;                          // BCC.S   l_018DD8
    neg_b(D0, 4);                                      // NEG.B   D0
l_018DD8:
    move_w(D1, -0x818, 8);                                                // MOVE.W  #-$818,D1
    move_w(D2, -0x114, 8);                                                // MOVE.W  #-$114,D2
    cmp_b(D0, 1, 8);                                                      // CMPI.B  #1,D0
    if (beq()) goto l_018DFE;                                             // BEQ.S   l_018DFE
    move_w(D1, -0x960, 8);                                                // MOVE.W  #-$960,D1
    move_w(D2, -0xF4, 8);                                                 // MOVE.W  #-$F4,D2
    cmp_w(mem_w(A1 + seesaw_rider_yvel), weight_ball_strong_rider, 16);   // CMPI.W  #$9C0,$38(A1)
    if (blt()) goto l_018DFE;                                             // BLT.S   l_018DFE
    move_w(D1, -0xA20, 8);                                                // MOVE.W  #-$A20,D1
    move_w(D2, -0x80, 8);                                                 // MOVE.W  #-$80,D2
l_018DFE:
    move_w(mem_w(A0 + obj_yvel), D1, 12);              // MOVE.W  D1,$12(A0)
    move_w(mem_w(A0 + obj_xvel), D2, 12);              // MOVE.W  D2,$10(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                 // MOVE.W  $08(A0),D0
    cmp_w(D0, mem_w(A0 + weight_ball_seesaw_x), 12);   // CMP.W   $30(A0),D0
    if (bcc()) goto l_018E14;                          // BCC.S   l_018E14
    neg_w(mem_w(A0 + obj_xvel), 16);                   // NEG.W   $10(A0)
l_018E14:
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                           // MOVE.B  #1,$1A(A0)
    move_w(mem_w(A0 + weight_ball_fuse), weight_ball_fuse_burst, 16);   // MOVE.W  #$20,$28(A0)
    move_b(mem_b(A0 + obj_routine), 6, 16);                             // MOVE.B  #6,$24(A0)
    return jmp(entry::obj_boss_weight_ball_fly, 10);                    // BRA.W   obj_boss_weight_ball_fly
l_018E2A:
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + obj_map_frame), 12);         // MOVE.B  $1A(A1),D0
    move_w(D2, weight_ball_end_dx, 8);                 // MOVE.W  #$28,D2
    move_w(D1, mem_w(A0 + obj_x), 12);                 // MOVE.W  $08(A0),D1
    cmp_w(D1, mem_w(A0 + weight_ball_seesaw_x), 12);   // CMP.W   $30(A0),D1
    if (bcc()) goto l_018E42;                          // BCC.S   l_018E42
    neg_w(D2, 4);                                      // NEG.W   D2
    add_w(D0, 2, 4);                                   // ADDQ.W  #2,D0
l_018E42:
    add_w(D0, D0, 4);                                                   // ADD.W   D0,D0
    lea(A2, weight_ball_rest_table, 12);                                // LEA     (weight_ball_rest_table).L,A2
    move_w(D1, mem_w(A0 + weight_ball_seesaw_y), 12);                   // MOVE.W  $34(A0),D1
    add_w(D1, mem_w(idx_w(A2, D0)), 14);                                // ADD.W   (A2,D0.W),D1
    move_w(mem_w(A0 + obj_y), D1, 12);                                  // MOVE.W  D1,$0C(A0)
    add_w(D2, mem_w(A0 + weight_ball_seesaw_x), 12);                    // ADD.W   $30(A0),D2
    move_w(mem_w(A0 + obj_x), D2, 12);                                  // MOVE.W  D2,$08(A0)
    clr_w(mem_w(A0 + (obj_y + 2)), 16);                                 // CLR.W   $0E(A0)
    clr_w(mem_w(A0 + obj_screen_y), 16);                                // CLR.W   $0A(A0)
    sub_w(mem_w(A0 + weight_ball_fuse), 1, 16);                         // SUBQ.W  #1,$28(A0)
    if (bne()) return tail(entry::obj_boss_weight_ball_blink);          // BNE.S   obj_boss_weight_ball_blink
    move_w(mem_w(A0 + weight_ball_fuse), weight_ball_fuse_burst, 16);   // MOVE.W  #$20,$28(A0)
    move_b(mem_b(A0 + obj_routine), 8, 16);                             // MOVE.B  #8,$24(A0)
    return rts();                                                       // RTS
}

// $018E7A obj_boss_weight_ball_blink: the blink quickens at fuse $78 and $3C; the frame
// toggles when the countdown runs out.
void obj_boss_weight_ball_blink() {
    cmp_w(mem_w(A0 + weight_ball_fuse), weight_ball_fuse_faster, 16);   // CMPI.W  #$78,$28(A0)
    if (bne()) goto l_018E88;                                           // BNE.S   l_018E88
    move_b(mem_b(A0 + weight_ball_blink_period), 5, 16);                // MOVE.B  #5,$1F(A0)
l_018E88:
    cmp_w(mem_w(A0 + weight_ball_fuse), weight_ball_fuse_fastest, 16);   // CMPI.W  #$3C,$28(A0)
    if (bne()) goto l_018E96;                                            // BNE.S   l_018E96
    move_b(mem_b(A0 + weight_ball_blink_period), 2, 16);                 // MOVE.B  #2,$1F(A0)
l_018E96:
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                                       // SUBQ.B  #1,$1E(A0)
    if (bgt()) goto l_018EA8;                                                       // BGT.S   l_018EA8
    bchg(mem_b(A0 + obj_map_frame), 0, 20);                                         // BCHG    #0,$1A(A0)
    move_b(mem_b(A0 + obj_anim_timer), mem_b(A0 + weight_ball_blink_period), 20);   // MOVE.B  $1F(A0),$1E(A0)
l_018EA8:
    return rts();   // RTS
}

// $018EAA obj_boss_weight_ball_fly: the first boss body in slots 1-63 whose box meets the
// ball's takes a hit (the last one sets its defeat bit and stops the ball); then the arc:
// gravity twice a frame while rising within $2F pixels above the seesaw's y, once higher
// up and falling, and the landing at the rest height of the end below.
void obj_boss_weight_ball_fly() {
    lea(A1, abs_w(obj_slot_1), 8);               // LEA     (obj_slot_1).W,A1
    move_w(D0, weight_ball_boss_slots - 1, 8);   // MOVE.W  #$3E,D0
l_018EB2:
    cmp_b(mem_b(A1), obj_type_boss4, 12);   // CMPI.B  #$7A,(A1)
    if (beq()) goto l_018EC2;               // BEQ.S   l_018EC2
    lea(A1, A1 + obj_record_size, 8);       // LEA     $40(A1),A1
    if (dbf(D0)) goto l_018EB2;             // DBF     D0,l_018EB2
    bra();                                  // BRA.S   l_018F36
    goto l_018F36;
l_018EC2:
    lea(A2, boss4_box_table, 12);         // LEA     (boss4_box_table).L,A2
    lea(A3, weight_ball_box_table, 12);   // LEA     (weight_ball_box_table).L,A3
    weight_ball_box_near_x();
    if (bcs()) goto l_018F36;   // BCS.S   l_018F36
    weight_ball_box_far();
    if (bcs()) goto l_018F36;   // BCS.S   l_018F36
    weight_ball_box_near_y();
    if (bcs()) goto l_018F36;   // BCS.S   l_018F36
    weight_ball_box_far();
    if (bcs()) goto l_018F36;                           // BCS.S   l_018F36
    add_b(mem_b(A0 + obj_routine), 2, 16);              // ADDQ.B  #2,$24(A0)
    clr_w(mem_w(A0 + weight_ball_fuse), 16);            // CLR.W   $28(A0)
    clr_b(mem_b(A1 + obj_touch_type), 16);              // CLR.B   $20(A1)
    sub_b(mem_b(A1 + obj_touch_count), 1, 16);          // SUBQ.B  #1,$21(A1)
    if (bne()) goto l_018F36;                           // BNE.S   l_018F36
    bset(mem_b(A1 + obj_status), status_touched, 20);   // BSET    #7,$22(A1)
    clr_w(mem_w(A0 + obj_xvel), 16);                    // CLR.W   $10(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                    // CLR.W   $12(A0)
l_018F36:
    tst_w(mem_w(A0 + obj_yvel), 12);                                 // TST.W   $12(A0)
    if (bpl()) goto l_018F5A;                                        // BPL.S   l_018F5A
    if (jsr(entry::obj_move_fall, 0x018F3C, 0x018F42, 20)) return;   // JSR     (obj_move_fall).L
    move_w(D0, mem_w(A0 + weight_ball_seesaw_y), 12);                // MOVE.W  $34(A0),D0
    sub_w(D0, weight_ball_double_step, 8);                           // SUBI.W  #$2F,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                // CMP.W   $0C(A0),D0
    if (bgt()) goto l_018F56;                                        // BGT.S   l_018F56
    if (jsr(entry::obj_move_fall, 0x018F50, 0x018F56, 20)) return;   // JSR     (obj_move_fall).L
l_018F56:
    return jmp(entry::obj_boss_weight_ball_blink, 10);   // BRA.W   obj_boss_weight_ball_blink
l_018F5A:
    if (jsr(entry::obj_move_fall, 0x018F5A, 0x018F60, 20)) return;   // JSR     (obj_move_fall).L
    movea_l(A1, mem_l(A0 + weight_ball_seesaw), 16);                 // MOVEA.L $3C(A0),A1
    weight_ball_rest_height();
    if (ble()) goto l_018F90;                            // BLE.S   l_018F90
    return jmp(entry::obj_boss_weight_ball_blink, 10);   // BRA.W   obj_boss_weight_ball_blink
l_018F90:
    moveq(D1, 0, 4);                   // MOVEQ   #0,D1
    tst_w(mem_w(A0 + obj_xvel), 12);   // TST.W   $10(A0)
    if (bpl()) goto l_018F9A;          // BPL.S   l_018F9A
    moveq(D1, 2, 4);                   // MOVEQ   #2,D1
l_018F9A:
    clr_w(mem_w(A0 + weight_ball_fuse), 16);           // CLR.W   $28(A0)
    movea_l(A1, mem_l(A0 + weight_ball_seesaw), 16);   // MOVEA.L $3C(A0),A1
    return tail(entry::obj_boss_weight_ball_land);     // (falls into the landing)
}

// $018FA2 obj_boss_weight_ball_land: seesaw and ball take the end D1; when the seesaw was
// not down at it and the player stood on it, he is thrown up rolled with minus the ball's
// speed (half of it off a level seesaw) and the seesaw is free again. The ball stops and
// moves on to its next routine, with a blink step.
void obj_boss_weight_ball_land() {
    move_b(mem_b(A1 + seesaw_tilt), D1, 12);                    // MOVE.B  D1,$3A(A1)
    move_b(mem_b(A0 + weight_ball_side), D1, 12);               // MOVE.B  D1,$3A(A0)
    cmp_b(D1, mem_b(A1 + obj_map_frame), 12);                   // CMP.B   $1A(A1),D1
    if (beq()) goto l_019008;                                   // BEQ.S   l_019008
    bclr(mem_b(A1 + obj_status), status_player_standing, 20);   // BCLR    #3,$22(A1)
    if (beq()) goto l_019008;                                   // BEQ.S   l_019008
    clr_b(mem_b(A1 + obj_routine2), 16);                        // CLR.B   $25(A1)
    move_b(mem_b(A1 + obj_routine), 2, 16);                     // MOVE.B  #2,$24(A1)
    lea(A2, abs_w(obj0), 8);                                    // LEA     (obj0).W,A2
    move_w(mem_w(A2 + obj_yvel), mem_w(A0 + obj_yvel), 20);     // MOVE.W  $12(A0),$12(A2)
    neg_w(mem_w(A2 + obj_yvel), 16);                            // NEG.W   $12(A2)
    cmp_b(mem_b(A1 + obj_map_frame), 1, 16);                    // CMPI.B  #1,$1A(A1)
    if (bne()) goto l_018FDC;                                   // BNE.S   l_018FDC
    asr_w(mem_w(A2 + obj_yvel), 1, 16);                         // ASR.W   $12(A2)
l_018FDC:
    bset(mem_b(A2 + obj_status), player_status_in_air, 20);              // BSET    #1,$22(A2)
    bclr(mem_b(A2 + obj_status), player_status_on_object, 20);           // BCLR    #3,$22(A2)
    clr_b(mem_b(A2 + obj_jump_flag), 16);                                // CLR.B   $3C(A2)
    move_l(mem_l(predec(A7)), A0, 12);                                   // MOVE.L  A0,-(A7)
    movea_l(A0, A2, 4);                                                  // MOVEA.L A2,A0
    if (jsr(entry::player_start_roll, 0x018FF0, 0x018FF6, 20)) return;   // JSR     (player_start_roll).L
    movea_l(A0, mem_l(postinc(A7)), 12);                                 // MOVEA.L (A7)+,A0
    move_b(mem_b(abs_w(player_routine)), 2, 16);                         // MOVE.B  #2,(player_routine).W
    move_w(D0, sound_seesaw_launch, 8);                                  // MOVE.W  #$CC,D0
    if (jsr(entry::snd_request_b, 0x019002, 0x019008, 20)) return;       // JSR     (snd_request_b).L
l_019008:
    clr_w(mem_w(A0 + obj_xvel), 16);                     // CLR.W   $10(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                     // CLR.W   $12(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);               // ADDQ.B  #2,$24(A0)
    return jmp(entry::obj_boss_weight_ball_blink, 10);   // BRA.W   obj_boss_weight_ball_blink
}

// $01902A obj_boss_weight_ball_burst: the record becomes an explosion from the next frame;
// a fuse that ran out on the seesaw end also releases the fragments.
void obj_boss_weight_ball_burst() {
    move_b(mem_b(A0), obj_id_explosion_big, 12);                       // MOVE.B  #$3F,(A0)
    clr_b(mem_b(A0 + obj_routine), 16);                                // CLR.B   $24(A0)
    cmp_w(mem_w(A0 + weight_ball_fuse), weight_ball_fuse_burst, 16);   // CMPI.W  #$20,$28(A0)
    if (beq()) return tail(entry::obj_boss_weight_ball_fragments);     // BEQ.S   obj_boss_weight_ball_fragments
    return rts();                                                      // RTS
}

// $01903C obj_boss_weight_ball_fragments: the burst on the seesaw's y, then the four
// fragments.
void obj_boss_weight_ball_fragments() {
    move_w(mem_w(A0 + obj_y), mem_w(A0 + weight_ball_seesaw_y), 20);   // MOVE.W  $34(A0),$0C(A0)
    lea(A2, weight_ball_fragment_speeds, 8);                           // LEA     weight_ball_fragment_speeds(PC),A2
    moveq(D1, 3, 4);                                                   // MOVEQ   #3,D1
    return tail(entry::obj_boss_weight_ball_spawn_fragments);          // (falls into the fragment loop)
}

// $019048 obj_boss_weight_ball_spawn_fragments: D1 + 1 fragments in dynamic slots at the
// ball's place, with the speeds from A2 (a fragment without a slot keeps its speeds for
// the next), marked as drawn.
void obj_boss_weight_ball_spawn_fragments() {
l_019048:
    if (jsr(entry::obj_find_free, 0x019048, 0x01904E, 20)) return;        // JSR     (obj_find_free).L
    if (bne()) goto l_01909A;                                             // BNE.S   l_01909A
    move_b(mem_b(A1), obj_id_boss_weight_ball, 12);                       // MOVE.B  #$7B,(A1)
    move_b(mem_b(A1 + obj_routine), 10, 16);                              // MOVE.B  #10,$24(A1)
    move_l(mem_l(A1 + obj_sprite_map), weight_ball_fragment_map, 24);     // MOVE.L  #weight_ball_fragment_map,$04(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                            // MOVE.B  #3,$18(A1)
    move_w(mem_w(A1 + obj_tile_base), weight_ball_tile_base, 16);         // MOVE.W  #$518,$02(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                     // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                     // MOVE.W  $0C(A0),$0C(A1)
    move_w(mem_w(A1 + obj_xvel), mem_w(postinc(A2)), 16);                 // MOVE.W  (A2)+,$10(A1)
    move_w(mem_w(A1 + obj_yvel), mem_w(postinc(A2)), 16);                 // MOVE.W  (A2)+,$12(A1)
    move_b(mem_b(A1 + obj_touch_type), weight_ball_fragment_touch, 16);   // MOVE.B  #$98,$20(A1)
    or_b(mem_b(A1 + obj_draw_flags), 4, 20);                              // ORI.B   #4,$01(A1)
    bset(mem_b(A1 + obj_draw_flags), draw_flag_drawn, 20);                // BSET    #7,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x0C, 16);                         // MOVE.B  #$C,$19(A1)
l_01909A:
    if (dbf(D1)) goto l_019048;   // DBF     D1,l_019048
    return rts();                 // RTS
}

// $0190B0 obj_boss_weight_ball_fragment: moves without gravity, keeps its own position for
// the range test, gains $18 of falling speed, alternates its frame every 4 frames, and is
// deleted once it was not drawn.
void obj_boss_weight_ball_fragment() {
    if (jsr(entry::obj_move, 0x0190B0, 0x0190B6, 20)) return;          // JSR     (obj_move).L
    move_w(mem_w(A0 + weight_ball_seesaw_x), mem_w(A0 + obj_x), 20);   // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + weight_ball_seesaw_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$34(A0)
    add_w(mem_w(A0 + obj_yvel), weight_ball_fragment_gravity, 20);     // ADDI.W  #$18,$12(A0)
    moveq(D0, 4, 4);                                                   // MOVEQ   #4,D0
    and_w(D0, mem_w(abs_w(fcnt_low_word)), 12);                        // AND.W   (fcnt_low_word).W,D0
    lsr_w(D0, 2, 10);                                                  // LSR.W   #2,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                         // MOVE.B  D0,$1A(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                             // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_0188B2);             // BPL.W   obj_goto_delete_0188B2
    return rts();                                                      // RTS
}
