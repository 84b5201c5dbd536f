// roll.cpp — the player rolling on the ground: the pad only brakes a roll, a friction
// of half the acceleration applies every frame, the roll ends when inertia reaches 0,
// and inertia turns into xvel (capped at $1000 either way) and yvel by the angle.
// Also the roll check of the walking player and the start of a roll.
#include "game_ram.h"   // joy_held
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player_move.h"   // the speed words, sensor angles and the stick flag
#include "system/services.h"      // snd_request_b

using namespace kit;

// $013150 player_roll_move: D5 = accel / 2 (friction), D4 = decel / 4 (brake). The call
// of player_roll_left stands at $013178, 6 bytes past the instructions before it; what
// the game does in those bytes is not known, and nothing is done for them.
void player_roll_move() {
    move_w(D5, mem_w(abs_w(player_accel)), 12);            // MOVE.W  (player_accel).W,D5
    asr_w(D5, 1, 8);                                       // ASR.W   #1,D5
    move_w(D4, mem_w(abs_w(player_decel)), 12);            // MOVE.W  (player_decel).W,D4
    asr_w(D4, 2, 10);                                      // ASR.W   #2,D4
    tst_b(mem_b(abs_w(zone_slide_active)), 12);            // TST.B   (zone_slide_active).W
    if (bne()) return tail(entry::player_roll_velocity);   // BNE.W   player_roll_velocity
    tst_w(mem_w(A0 + obj_input_lock), 12);                 // TST.W   $3E(A0)
    if (bne()) goto l_friction;                            // BNE.S   l_friction
    btst(mem_b(abs_w(joy_held)), 2, 16);                   // BTST    #2,(joy_held).W
    if (beq()) goto l_not_left;                            // BEQ.S   l_not_left
    // short by 6 bytes: $013172-$013177, before the call, are not translated; nothing runs
    // in their place
    [[maybe_unused]] l_left:;                                            // $013178
    if (jsr(entry::player_roll_left, 0x013178, 0x01317C, 18)) return;    // BSR.W player_roll_left
l_not_left:                                                              // $01317C
    btst(mem_b(abs_w(joy_held)), 3, 16);                                 // BTST    #3,(joy_held).W
    if (beq()) goto l_friction;                                          // BEQ.S   l_friction
    if (jsr(entry::player_roll_right, 0x013184, 0x013188, 18)) return;   // BSR.W player_roll_right
l_friction:                                                              // $013188
    move_w(D0, mem_w(A0 + obj_inertia), 12);                             // MOVE.W  $14(A0),D0
    if (beq()) return tail(entry::player_roll_stop);                     // BEQ.S   player_roll_stop
    if (bmi()) goto l_negative;                                          // BMI.S   l_negative
    sub_w(D0, D5, 4);                                                    // SUB.W   D5,D0
    if (bcc()) goto l_store_pos;                                         // BCC.S   l_store_pos
    move_w(D0, 0, 8);                                                    // MOVE.W  #0,D0
l_store_pos:                                                             // $013198
    move_w(mem_w(A0 + obj_inertia), D0, 12);                             // MOVE.W  D0,$14(A0)
    return jmp(entry::player_roll_stop, 10);                             // BRA.S   player_roll_stop
l_negative:                                                              // $01319E
    add_w(D0, D5, 4);                                                    // ADD.W   D5,D0
    if (bcc()) goto l_store;                                             // BCC.S   l_store
    move_w(D0, 0, 8);                                                    // MOVE.W  #0,D0
l_store:                                                                 // $0131A6
    move_w(mem_w(A0 + obj_inertia), D0, 12);                             // MOVE.W  D0,$14(A0)
    return tail(entry::player_roll_stop);                                // (falls into player_roll_stop)
}

// $0131AA player_roll_stop: at inertia 0 the player unrolls (standing shape, y - 5).
void player_roll_stop() {
    tst_w(mem_w(A0 + obj_inertia), 12);                                  // TST.W   $14(A0)
    if (bne()) return tail(entry::player_roll_velocity);                 // BNE.S   player_roll_velocity
    bclr(mem_b(A0 + obj_status), player_status_rolled, 20);              // BCLR    #2,$22(A0)
    move_b(mem_b(A0 + obj_half_height), player_stand_half_height, 16);   // MOVE.B  #$13,$16(A0)
    move_b(mem_b(A0 + obj_half_width), player_stand_half_width, 16);     // MOVE.B  #9,$17(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_stand, 16);              // MOVE.B  #5,$1C(A0)
    sub_w(mem_w(A0 + obj_y), 5, 16);                                     // SUBQ.W  #5,$0C(A0)
    return tail(entry::player_roll_velocity);                            // (falls into player_roll_velocity)
}

// $0131CC player_roll_velocity: yvel from the sine, xvel from the cosine capped at
// +-$1000; then the wall stop.
void player_roll_velocity() {
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    if (jsr(entry::math_sine_cosine, 0x0131D0, 0x0131D6, 20)) return;   // JSR     (math_sine_cosine).L
    muls(D0, mem_w(A0 + obj_inertia), 46);                              // MULS.W  $14(A0),D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    move_w(mem_w(A0 + obj_yvel), D0, 12);                               // MOVE.W  D0,$12(A0)
    muls(D1, mem_w(A0 + obj_inertia), 46);                              // MULS.W  $14(A0),D1
    asr_l(D1, 8, 24);                                                   // ASR.L   #8,D1
    cmp_w(D1, 0x1000, 8);                                               // CMPI.W  #$1000,D1
    if (ble()) goto l_not_fast_right;                                   // BLE.S   l_not_fast_right
    move_w(D1, 0x1000, 8);                                              // MOVE.W  #$1000,D1
l_not_fast_right:                                                       // $0131F0
    cmp_w(D1, -0x1000, 8);                                              // CMPI.W  #-$1000,D1
    if (bge()) goto l_store;                                            // BGE.S   l_store
    move_w(D1, -0x1000, 8);                                             // MOVE.W  #-$1000,D1
l_store:                                                                // $0131FA
    move_w(mem_w(A0 + obj_xvel), D1, 12);                               // MOVE.W  D1,$10(A0)
    return jmp(entry::player_wall_stop, 10);                            // BRA.W   player_wall_stop
}

// $013202 player_roll_left: brake a rightward roll by D4 (past 0 it becomes -$80);
// otherwise only face left.
void player_roll_left() {
    move_w(D0, mem_w(A0 + obj_inertia), 12);                   // MOVE.W  $14(A0),D0
    if (beq()) goto l_face;                                    // BEQ.S   l_face
    if (bpl()) goto l_brake;                                   // BPL.S   l_brake
l_face:                                                        // $01320A
    bset(mem_b(A0 + obj_status), status_xflip, 20);            // BSET    #0,$22(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_rolled, 16);   // MOVE.B  #2,$1C(A0)
    return rts();                                              // RTS
l_brake:                                                       // $013218
    sub_w(D0, D4, 4);                                          // SUB.W   D4,D0
    if (bcc()) goto l_store;                                   // BCC.S   l_store
    move_w(D0, -0x80, 8);                                      // MOVE.W  #-$80,D0
l_store:                                                       // $013220
    move_w(mem_w(A0 + obj_inertia), D0, 12);                   // MOVE.W  D0,$14(A0)
    return rts();                                              // RTS
}

// $013226 player_roll_right: brake a leftward roll by D4 (reaching 0 gives $80);
// otherwise only face right.
void player_roll_right() {
    move_w(D0, mem_w(A0 + obj_inertia), 12);                   // MOVE.W  $14(A0),D0
    if (bmi()) goto l_brake;                                   // BMI.S   l_brake
    bclr(mem_b(A0 + obj_status), status_xflip, 20);            // BCLR    #0,$22(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_rolled, 16);   // MOVE.B  #2,$1C(A0)
    return rts();                                              // RTS
l_brake:                                                       // $01323A
    add_w(D0, D4, 4);                                          // ADD.W   D4,D0
    if (bcc()) goto l_store;                                   // BCC.S   l_store
    move_w(D0, 0x80, 8);                                       // MOVE.W  #$80,D0
l_store:                                                       // $013242
    move_w(mem_w(A0 + obj_inertia), D0, 12);                   // MOVE.W  D0,$14(A0)
    return rts();                                              // RTS
}

// $013384 player_check_roll: down alone at a ground speed of $80 or more rolls.
void player_check_roll() {
    tst_b(mem_b(abs_w(zone_slide_active)), 12);         // TST.B   (zone_slide_active).W
    if (bne()) goto l_done;                             // BNE.S   l_done
    move_w(D0, mem_w(A0 + obj_inertia), 12);            // MOVE.W  $14(A0),D0
    if (bpl()) goto l_abs;                              // BPL.S   l_abs
    neg_w(D0, 4);                                       // NEG.W   D0
l_abs:                                                  // $013392
    cmp_w(D0, 0x80, 8);                                 // CMPI.W  #$80,D0
    if (bcs()) goto l_done;                             // BCS.S   l_done
    move_b(D0, mem_b(abs_w(joy_held)), 12);             // MOVE.B  (joy_held).W,D0
    and_b(D0, 0x0C, 8);                                 // ANDI.B  #$C,D0
    if (bne()) goto l_done;                             // BNE.S   l_done
    btst(mem_b(abs_w(joy_held)), 1, 16);                // BTST    #1,(joy_held).W
    if (bne()) return tail(entry::player_start_roll);   // BNE.S   player_start_roll
l_done:                                                 // $0133AA
    return rts();                                       // RTS
}

// $0133AC player_start_roll: roll up (rolled shape, y + 5, sound $BE); a roll from
// standing gets inertia $200.
void player_start_roll() {
    btst(mem_b(A0 + obj_status), player_status_rolled, 16);             // BTST    #2,$22(A0)
    if (beq()) goto l_roll;                                             // BEQ.S   l_roll
    return rts();                                                       // RTS
l_roll:                                                                 // $0133B6
    bset(mem_b(A0 + obj_status), player_status_rolled, 20);             // BSET    #2,$22(A0)
    move_b(mem_b(A0 + obj_half_height), player_roll_half_height, 16);   // MOVE.B  #$E,$16(A0)
    move_b(mem_b(A0 + obj_half_width), player_roll_half_width, 16);     // MOVE.B  #7,$17(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_rolled, 16);            // MOVE.B  #2,$1C(A0)
    add_w(mem_w(A0 + obj_y), 5, 16);                                    // ADDQ.W  #5,$0C(A0)
    move_w(D0, sfx_roll, 8);                                            // MOVE.W  #$BE,D0
    if (jsr(entry::snd_request_b, 0x0133D6, 0x0133DC, 20)) return;      // JSR     (snd_request_b).L
    tst_w(mem_w(A0 + obj_inertia), 12);                                 // TST.W   $14(A0)
    if (bne()) goto l_done;                                             // BNE.S   l_done
    move_w(mem_w(A0 + obj_inertia), 0x200, 16);                         // MOVE.W  #$200,$14(A0)
l_done:                                                                 // $0133E8
    return rts();                                                       // RTS
}
