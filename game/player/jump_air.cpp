// jump_air.cpp — the jump and its height cut, steering, camera return and drag in the
// air, the slope factors for walking and rolling, the fall-off from steep ground when
// too slow, the angle's return to 0 in the air, and a ceiling stop that no code of the
// game reaches.
#include "game_ram.h"   // joy_held, joy_press, cam_y_offset
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player_move.h"   // the speed words, sensor angles and the stick flag
#include "system/services.h"      // snd_request_b

using namespace kit;

// $013248 player_air_control: left and right steer by twice the acceleration, each
// capping at the top speed in its own direction; no steering after a rolled jump.
void player_air_control() {
    move_w(D6, mem_w(abs_w(player_top_speed)), 12);              // MOVE.W  (player_top_speed).W,D6
    move_w(D5, mem_w(abs_w(player_accel)), 12);                  // MOVE.W  (player_accel).W,D5
    asl_w(D5, 1, 8);                                             // ASL.W   #1,D5
    btst(mem_b(A0 + obj_status), player_status_roll_jump, 16);   // BTST    #4,$22(A0)
    if (bne()) return tail(entry::player_air_cam_return);        // BNE.S   player_air_cam_return
    move_w(D0, mem_w(A0 + obj_xvel), 12);                        // MOVE.W  $10(A0),D0
    btst(mem_b(abs_w(joy_held)), 2, 16);                         // BTST    #2,(joy_held).W
    if (beq()) goto l_not_left;                                  // BEQ.S   l_not_left
    bset(mem_b(A0 + obj_status), status_xflip, 20);              // BSET    #0,$22(A0)
    sub_w(D0, D5, 4);                                            // SUB.W   D5,D0
    move_w(D1, D6, 4);                                           // MOVE.W  D6,D1
    neg_w(D1, 4);                                                // NEG.W   D1
    cmp_w(D0, D1, 4);                                            // CMP.W   D1,D0
    if (bgt()) goto l_not_left;                                  // BGT.S   l_not_left
    move_w(D0, D1, 4);                                           // MOVE.W  D1,D0
l_not_left:                                                      // $013278
    btst(mem_b(abs_w(joy_held)), 3, 16);                         // BTST    #3,(joy_held).W
    if (beq()) return tail(entry::player_air_set_xvel);          // BEQ.S   player_air_set_xvel
    bclr(mem_b(A0 + obj_status), status_xflip, 20);              // BCLR    #0,$22(A0)
    add_w(D0, D5, 4);                                            // ADD.W   D5,D0
    cmp_w(D0, D6, 4);                                            // CMP.W   D6,D0
    if (blt()) return tail(entry::player_air_set_xvel);          // BLT.S   player_air_set_xvel
    move_w(D0, D6, 4);                                           // MOVE.W  D6,D0
    return tail(entry::player_air_set_xvel);                     // (falls into player_air_set_xvel)
}

// $01328E player_air_set_xvel: xvel = D0.
void player_air_set_xvel() {
    move_w(mem_w(A0 + obj_xvel), D0, 12);        // MOVE.W  D0,$10(A0)
    return tail(entry::player_air_cam_return);   // (falls into player_air_cam_return)
}

// $013292 player_air_cam_return: the camera target 2 pixels back towards $60.
void player_air_cam_return() {
    cmp_w(mem_w(abs_w(cam_y_offset)), 0x60, 16);      // CMPI.W  #$60,(cam_y_offset).W
    if (beq()) return tail(entry::player_air_drag);   // BEQ.S   player_air_drag
    if (bcc()) goto l_lower;                          // BCC.S   l_lower
    add_w(mem_w(abs_w(cam_y_offset)), 4, 16);         // ADDQ.W  #4,(cam_y_offset).W
l_lower:                                              // $0132A0
    sub_w(mem_w(abs_w(cam_y_offset)), 2, 16);         // SUBQ.W  #2,(cam_y_offset).W
    return tail(entry::player_air_drag);              // (falls into player_air_drag)
}

// $0132A4 player_air_drag: while rising slower than $400, xvel loses xvel >> 5 per
// frame without changing sign.
void player_air_drag() {
    cmp_w(mem_w(A0 + obj_yvel), -0x400, 16);   // CMPI.W  #-$400,$12(A0)
    if (bcs()) goto l_done;                    // BCS.S   l_done
    move_w(D0, mem_w(A0 + obj_xvel), 12);      // MOVE.W  $10(A0),D0
    move_w(D1, D0, 4);                         // MOVE.W  D0,D1
    asr_w(D1, 5, 16);                          // ASR.W   #5,D1
    if (beq()) goto l_done;                    // BEQ.S   l_done
    if (bmi()) goto l_negative;                // BMI.S   l_negative
    sub_w(D0, D1, 4);                          // SUB.W   D1,D0
    if (bcc()) goto l_store_pos;               // BCC.S   l_store_pos
    move_w(D0, 0, 8);                          // MOVE.W  #0,D0
l_store_pos:                                   // $0132C0
    move_w(mem_w(A0 + obj_xvel), D0, 12);      // MOVE.W  D0,$10(A0)
    return rts();                              // RTS
l_negative:                                    // $0132C6
    sub_w(D0, D1, 4);                          // SUB.W   D1,D0
    if (bcs()) goto l_store;                   // BCS.S   l_store
    move_w(D0, 0, 8);                          // MOVE.W  #0,D0
l_store:                                       // $0132CE
    move_w(mem_w(A0 + obj_xvel), D0, 12);      // MOVE.W  D0,$10(A0)
l_done:                                        // $0132D2
    return rts();                              // RTS
}

// $0132D4 player_ceiling_stop: on floor-quadrant ground with the head inside the
// terrain, all speed stops. No code of the game calls it.
void player_ceiling_stop() {
    move_b(D0, mem_b(A0 + obj_angle), 12);                                // MOVE.B  $26(A0),D0
    add_b(D0, 0x20, 8);                                                   // ADDI.B  #$20,D0
    and_b(D0, 0xC0, 8);                                                   // ANDI.B  #$C0,D0
    if (bne()) goto l_done;                                               // BNE.S   l_done
    if (jsr(entry::player_distance_up, 0x0132E2, 0x0132E6, 18)) return;   // BSR.W   player_distance_up
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_done;                                               // BPL.S   l_done
    move_w(mem_w(A0 + obj_inertia), 0, 16);                               // MOVE.W  #0,$14(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                  // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_ceiling, 16);             // MOVE.B  #$B,$1C(A0)
l_done:                                                                   // $013302
    return rts();                                                         // RTS
}

// $0133EA player_jump: a new press of A, B or C with 6 pixels of room above jumps:
// $680 ($380 under water) along the surface normal is added to the speeds, the player
// rolls up (or, already rolled, loses air steering), and the jump returns past the
// mode handler.
void player_jump() {
    move_b(D0, mem_b(abs_w(joy_press)), 12);                                // MOVE.B  (joy_press).W,D0
    and_b(D0, 0x70, 8);                                                     // ANDI.B  #$70,D0
    if (beq()) goto l_done;                                                 // BEQ.W   l_done
    moveq(D0, 0, 4);                                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_angle), 12);                                  // MOVE.B  $26(A0),D0
    add_b(D0, 0x80, 8);                                                     // ADDI.B  #$80,D0
    if (jsr(entry::player_room_distance, 0x013400, 0x013404, 18)) return;   // BSR.W   player_room_distance
    cmp_w(D1, 6, 8);                                                        // CMPI.W  #6,D1
    if (blt()) goto l_done;                                                 // BLT.W   l_done
    move_w(D2, 0x680, 8);                                                   // MOVE.W  #$680,D2
    btst(mem_b(A0 + obj_status), player_status_underwater, 16);             // BTST    #6,$22(A0)
    if (beq()) goto l_speed;                                                // BEQ.S   l_speed
    move_w(D2, 0x380, 8);                                                   // MOVE.W  #$380,D2
l_speed:                                                                    // $01341C
    moveq(D0, 0, 4);                                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_angle), 12);                                  // MOVE.B  $26(A0),D0
    sub_b(D0, 0x40, 8);                                                     // SUBI.B  #$40,D0
    if (jsr(entry::math_sine_cosine, 0x013426, 0x01342C, 20)) return;       // JSR     (math_sine_cosine).L
    muls(D1, D2, 38);                                                       // MULS.W  D2,D1
    asr_l(D1, 8, 24);                                                       // ASR.L   #8,D1
    add_w(mem_w(A0 + obj_xvel), D1, 16);                                    // ADD.W   D1,$10(A0)
    muls(D0, D2, 38);                                                       // MULS.W  D2,D0
    asr_l(D0, 8, 24);                                                       // ASR.L   #8,D0
    add_w(mem_w(A0 + obj_yvel), D0, 16);                                    // ADD.W   D0,$12(A0)
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);                 // BSET    #1,$22(A0)
    bclr(mem_b(A0 + obj_status), player_status_pushing, 20);                // BCLR    #5,$22(A0)
    add_l(SP, 4, 8);                                                        // ADDQ.L  #4,SP
    move_b(mem_b(A0 + obj_jump_flag), 1, 16);                               // MOVE.B  #1,$3C(A0)
    clr_b(mem_b(A0 + obj_stick_flag), 16);                                  // CLR.B   $38(A0)
    move_w(D0, sfx_jump, 8);                                                // MOVE.W  #$A0,D0
    if (jsr(entry::snd_request_b, 0x013458, 0x01345E, 20)) return;          // JSR     (snd_request_b).L
    move_b(mem_b(A0 + obj_half_height), player_stand_half_height, 16);      // MOVE.B  #$13,$16(A0)
    move_b(mem_b(A0 + obj_half_width), player_stand_half_width, 16);        // MOVE.B  #9,$17(A0)
    btst(mem_b(A0 + obj_status), player_status_rolled, 16);                 // BTST    #2,$22(A0)
    if (bne()) goto l_rolled;                                               // BNE.S   l_rolled
    move_b(mem_b(A0 + obj_half_height), player_roll_half_height, 16);       // MOVE.B  #$E,$16(A0)
    move_b(mem_b(A0 + obj_half_width), player_roll_half_width, 16);         // MOVE.B  #7,$17(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_rolled, 16);                // MOVE.B  #2,$1C(A0)
    bset(mem_b(A0 + obj_status), player_status_rolled, 20);                 // BSET    #2,$22(A0)
    add_w(mem_w(A0 + obj_y), 5, 16);                                        // ADDQ.W  #5,$0C(A0)
l_done:                                                                     // $01348E
    return rts();                                                           // RTS
l_rolled:                                                                   // $013490
    bset(mem_b(A0 + obj_status), player_status_roll_jump, 20);              // BSET    #4,$22(A0)
    return rts();                                                           // RTS
}

// $013498 player_jump_height: with jump_flag, releasing A, B and C cuts a rise faster
// than $400 ($200 under water) to that speed; without it, a rise is capped at $FC0.
void player_jump_height() {
    tst_b(mem_b(A0 + obj_jump_flag), 12);                         // TST.B   $3C(A0)
    if (beq()) goto l_cap;                                        // BEQ.S   l_cap
    move_w(D1, -0x400, 8);                                        // MOVE.W  #-$400,D1
    btst(mem_b(A0 + obj_status), player_status_underwater, 16);   // BTST    #6,$22(A0)
    if (beq()) goto l_compare;                                    // BEQ.S   l_compare
    move_w(D1, -0x200, 8);                                        // MOVE.W  #-$200,D1
l_compare:                                                        // $0134AE
    cmp_w(D1, mem_w(A0 + obj_yvel), 12);                          // CMP.W   $12(A0),D1
    if (ble()) goto l_done;                                       // BLE.S   l_done
    move_b(D0, mem_b(abs_w(joy_held)), 12);                       // MOVE.B  (joy_held).W,D0
    and_b(D0, 0x70, 8);                                           // ANDI.B  #$70,D0
    if (bne()) goto l_done;                                       // BNE.S   l_done
    move_w(mem_w(A0 + obj_yvel), D1, 12);                         // MOVE.W  D1,$12(A0)
l_done:                                                           // $0134C2
    return rts();                                                 // RTS
l_cap:                                                            // $0134C4
    cmp_w(mem_w(A0 + obj_yvel), -0xFC0, 16);                      // CMPI.W  #-$FC0,$12(A0)
    if (bge()) goto l_capped;                                     // BGE.S   l_capped
    move_w(mem_w(A0 + obj_yvel), -0xFC0, 16);                     // MOVE.W  #-$FC0,$12(A0)
l_capped:                                                         // $0134D2
    return rts();                                                 // RTS
}

// $0134D4 player_slope_walk: a moving walker gains sin(angle) * $20 >> 8 (a rightward
// one only when that is non-zero); angles $60-$9F add nothing.
void player_slope_walk() {
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    add_b(D0, 0x60, 8);                                                 // ADDI.B  #$60,D0
    cmp_b(D0, 0xC0, 8);                                                 // CMPI.B  #$C0,D0
    if (bcc()) goto l_done;                                             // BCC.S   l_done
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    if (jsr(entry::math_sine_cosine, 0x0134E6, 0x0134EC, 20)) return;   // JSR     (math_sine_cosine).L
    muls(D0, 0x20, 42);                                                 // MULS.W  #$20,D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    tst_w(mem_w(A0 + obj_inertia), 12);                                 // TST.W   $14(A0)
    if (beq()) goto l_done;                                             // BEQ.S   l_done
    if (bmi()) goto l_negative;                                         // BMI.S   l_negative
    tst_w(D0, 4);                                                       // TST.W   D0
    if (beq()) goto l_unchanged;                                        // BEQ.S   l_unchanged
    add_w(mem_w(A0 + obj_inertia), D0, 16);                             // ADD.W   D0,$14(A0)
l_unchanged:                                                            // $013502
    return rts();                                                       // RTS
l_negative:                                                             // $013504
    add_w(mem_w(A0 + obj_inertia), D0, 16);                             // ADD.W   D0,$14(A0)
l_done:                                                                 // $013508
    return rts();                                                       // RTS
}

// $01350A player_slope_roll: a roller gains sin(angle) * $50 >> 8, a quarter of it
// when it acts against the motion; angles $60-$9F add nothing.
void player_slope_roll() {
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    add_b(D0, 0x60, 8);                                                 // ADDI.B  #$60,D0
    cmp_b(D0, 0xC0, 8);                                                 // CMPI.B  #$C0,D0
    if (bcc()) goto l_done;                                             // BCC.S   l_done
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    if (jsr(entry::math_sine_cosine, 0x01351C, 0x013522, 20)) return;   // JSR     (math_sine_cosine).L
    muls(D0, 0x50, 42);                                                 // MULS.W  #$50,D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    tst_w(mem_w(A0 + obj_inertia), 12);                                 // TST.W   $14(A0)
    if (bmi()) goto l_moving_left;                                      // BMI.S   l_moving_left
    tst_w(D0, 4);                                                       // TST.W   D0
    if (bpl()) goto l_add_right;                                        // BPL.S   l_add_right
    asr_l(D0, 2, 12);                                                   // ASR.L   #2,D0
l_add_right:                                                            // $013534
    add_w(mem_w(A0 + obj_inertia), D0, 16);                             // ADD.W   D0,$14(A0)
    return rts();                                                       // RTS
l_moving_left:                                                          // $01353A
    tst_w(D0, 4);                                                       // TST.W   D0
    if (bmi()) goto l_add;                                              // BMI.S   l_add
    asr_l(D0, 2, 12);                                                   // ASR.L   #2,D0
l_add:                                                                  // $013540
    add_w(mem_w(A0 + obj_inertia), D0, 16);                             // ADD.W   D0,$14(A0)
l_done:                                                                 // $013544
    return rts();                                                       // RTS
}

// $013546 player_fall_off_check: slower than $280 off the floor quadrant, the player
// drops into the air and left/right lock for $1E frames; the lock counts down here.
// short by 2 bytes: $013586-$013587, after these instructions, are not translated; nothing
// runs in their place.
void player_fall_off_check() {
    tst_b(mem_b(A0 + obj_stick_flag), 12);                    // TST.B   $38(A0)
    if (bne()) goto l_done;                                   // BNE.S   l_done
    tst_w(mem_w(A0 + obj_input_lock), 12);                    // TST.W   $3E(A0)
    if (bne()) goto l_count;                                  // BNE.S   l_count
    move_b(D0, mem_b(A0 + obj_angle), 12);                    // MOVE.B  $26(A0),D0
    add_b(D0, 0x20, 8);                                       // ADDI.B  #$20,D0
    and_b(D0, 0xC0, 8);                                       // ANDI.B  #$C0,D0
    if (beq()) goto l_done;                                   // BEQ.S   l_done
    move_w(D0, mem_w(A0 + obj_inertia), 12);                  // MOVE.W  $14(A0),D0
    if (bpl()) goto l_abs;                                    // BPL.S   l_abs
    neg_w(D0, 4);                                             // NEG.W   D0
l_abs:                                                        // $013568
    cmp_w(D0, 0x280, 8);                                      // CMPI.W  #$280,D0
    if (bcc()) goto l_done;                                   // BCC.S   l_done
    clr_w(mem_w(A0 + obj_inertia), 16);                       // CLR.W   $14(A0)
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);   // BSET    #1,$22(A0)
    move_w(mem_w(A0 + obj_input_lock), 0x1E, 16);             // MOVE.W  #$1E,$3E(A0)
l_done:                                                       // $01357E
    return rts();                                             // RTS
l_count:                                                      // $013580
    sub_w(mem_w(A0 + obj_input_lock), 1, 16);                 // SUBQ.W  #1,$3E(A0)
    return rts();                                             // RTS
}

// $013588 player_air_angle_return: the angle 2 steps back towards 0 a frame.
void player_air_angle_return() {
    move_b(D0, mem_b(A0 + obj_angle), 12);   // MOVE.B  $26(A0),D0
    if (beq()) goto l_done;                  // BEQ.S   l_done
    if (bpl()) goto l_positive;              // BPL.S   l_positive
    add_b(D0, 2, 4);                         // ADDQ.B  #2,D0
    if (bcc()) goto l_negative_kept;         // BCC.S   l_negative_kept
    moveq(D0, 0, 4);                         // MOVEQ   #0,D0
l_negative_kept:                             // $013596
    bra();                                   // BRA.S   l_store
    goto l_store;
l_positive:                                  // $013598
    sub_b(D0, 2, 4);                         // SUBQ.B  #2,D0
    if (bcc()) goto l_store;                 // BCC.S   l_store
    moveq(D0, 0, 4);                         // MOVEQ   #0,D0
l_store:                                     // $01359E
    move_b(mem_b(A0 + obj_angle), D0, 12);   // MOVE.B  D0,$26(A0)
l_done:                                      // $0135A2
    return rts();                            // RTS
}
