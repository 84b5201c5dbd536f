// ground_move.cpp — the player walking on the ground: acceleration, braking and the
// skid from the pad, friction, the standing poses (balancing, looking up, ducking)
// with the camera's vertical target, the conversion of the ground speed into xvel and
// yvel by the surface angle, and the wall stop that the rolling movement shares.
#include "game_ram.h"   // joy_held, cam_y_offset
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_move.h"   // the speed words, sensor angles and the stick flag
#include "system/services.h"      // snd_request_b

using namespace kit;

// $012EB0 player_ground_move: D6/D5/D4 = top speed, acceleration, braking; the pad's
// left and right, then the standing poses when the player stands still on floor.
void player_ground_move() {
    move_w(D6, mem_w(abs_w(player_top_speed)), 12);                       // MOVE.W  (player_top_speed).W,D6
    move_w(D5, mem_w(abs_w(player_accel)), 12);                           // MOVE.W  (player_accel).W,D5
    move_w(D4, mem_w(abs_w(player_decel)), 12);                           // MOVE.W  (player_decel).W,D4
    tst_b(mem_b(abs_w(zone_slide_active)), 12);                           // TST.B   (zone_slide_active).W
    if (bne()) return tail(entry::player_ground_velocity);                // BNE.W   player_ground_velocity
    tst_w(mem_w(A0 + obj_input_lock), 12);                                // TST.W   $3E(A0)
    if (bne()) return tail(entry::player_look_reset);                     // BNE.W   player_look_reset
    btst(mem_b(abs_w(joy_held)), 2, 16);                                  // BTST    #2,(joy_held).W
    if (beq()) goto l_not_left;                                           // BEQ.S   l_not_left
    if (jsr(entry::player_move_left, 0x012ED4, 0x012ED8, 18)) return;     // BSR.W player_move_left
l_not_left:                                                               // $012ED8
    btst(mem_b(abs_w(joy_held)), 3, 16);                                  // BTST    #3,(joy_held).W
    if (beq()) goto l_not_right;                                          // BEQ.S   l_not_right
    if (jsr(entry::player_move_right, 0x012EE0, 0x012EE4, 18)) return;    // BSR.W player_move_right
l_not_right:                                                              // $012EE4
    move_b(D0, mem_b(A0 + obj_angle), 12);                                // MOVE.B  $26(A0),D0
    add_b(D0, 0x20, 8);                                                   // ADDI.B  #$20,D0
    and_b(D0, 0xC0, 8);                                                   // ANDI.B  #$C0,D0
    if (bne()) return tail(entry::player_look_reset);                     // BNE.W   player_look_reset
    tst_w(mem_w(A0 + obj_inertia), 12);                                   // TST.W   $14(A0)
    if (bne()) return tail(entry::player_look_reset);                     // BNE.W   player_look_reset
    bclr(mem_b(A0 + obj_status), player_status_pushing, 20);              // BCLR    #5,$22(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_stand, 16);               // MOVE.B  #5,$1C(A0)
    btst(mem_b(A0 + obj_status), player_status_on_object, 16);            // BTST    #3,$22(A0)
    if (beq()) goto l_terrain;                                            // BEQ.S   l_terrain
    moveq(D0, 0, 4);                                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_ride_slot), 12);                            // MOVE.B  $3D(A0),D0
    lsl_w(D0, 6, 18);                                                     // LSL.W   #6,D0
    lea(A1, abs_w(obj_table), 8);                                         // LEA     (obj_table).W,A1
    lea(A1, idx_w(A1, D0), 12);                                           // LEA     0(A1,D0.W),A1
    tst_b(mem_b(A1 + obj_status), 12);                                    // TST.B   $22(A1)
    if (bmi()) return tail(entry::player_look_up);                        // BMI.S   player_look_up
    moveq(D1, 0, 4);                                                      // MOVEQ   #0,D1
    move_b(D1, mem_b(A1 + obj_draw_width), 12);                           // MOVE.B  $19(A1),D1
    move_w(D2, D1, 4);                                                    // MOVE.W  D1,D2
    add_w(D2, D2, 4);                                                     // ADD.W   D2,D2
    sub_w(D2, 4, 4);                                                      // SUBQ.W  #4,D2
    add_w(D1, mem_w(A0 + obj_x), 12);                                     // ADD.W   $08(A0),D1
    sub_w(D1, mem_w(A1 + obj_x), 12);                                     // SUB.W   $08(A1),D1
    cmp_w(D1, 4, 8);                                                      // CMPI.W  #4,D1
    if (blt()) goto l_face_left;                                          // BLT.S   l_face_left
    cmp_w(D1, D2, 4);                                                     // CMP.W   D2,D1
    if (bge()) goto l_face_right;                                         // BGE.S   l_face_right
    return jmp(entry::player_look_up, 10);                                // BRA.S   player_look_up
l_terrain:                                                                // $012F46
    if (jsr(entry::obj_floor_distance, 0x012F46, 0x012F4C, 20)) return;   // JSR     (obj_floor_distance).L
    cmp_w(D1, 0x0C, 8);                                                   // CMPI.W  #$C,D1
    if (blt()) return tail(entry::player_look_up);                        // BLT.S   player_look_up
    cmp_b(mem_b(A0 + obj_sensor_angle_a), 3, 16);                         // CMPI.B  #3,$36(A0)
    if (bne()) goto l_left_sensor;                                        // BNE.S   l_left_sensor
l_face_right:                                                             // $012F5A
    bclr(mem_b(A0 + obj_status), status_xflip, 20);                       // BCLR    #0,$22(A0)
    bra();                                                                // BRA.S   l_balance
    goto l_balance;
l_left_sensor:                                                  // $012F62
    cmp_b(mem_b(A0 + obj_sensor_angle_b), 3, 16);               // CMPI.B  #3,$37(A0)
    if (bne()) return tail(entry::player_look_up);              // BNE.S   player_look_up
l_face_left:                                                    // $012F6A
    bset(mem_b(A0 + obj_status), status_xflip, 20);             // BSET    #0,$22(A0)
l_balance:                                                      // $012F70
    move_b(mem_b(A0 + obj_anim_id), player_anim_balance, 16);   // MOVE.B  #6,$1C(A0)
    return jmp(entry::player_look_reset, 10);                   // BRA.S   player_look_reset
}

// $012F78 player_look_up: up held: look up and raise the camera target to $C8.
void player_look_up() {
    btst(mem_b(abs_w(joy_held)), 0, 16);                        // BTST    #0,(joy_held).W
    if (beq()) return tail(entry::player_look_down);            // BEQ.S   player_look_down
    move_b(mem_b(A0 + obj_anim_id), player_anim_look_up, 16);   // MOVE.B  #7,$1C(A0)
    cmp_w(mem_w(abs_w(cam_y_offset)), 0xC8, 16);                // CMPI.W  #$C8,(cam_y_offset).W
    if (beq()) return tail(entry::player_ground_friction);      // BEQ.S   player_ground_friction
    add_w(mem_w(abs_w(cam_y_offset)), 2, 16);                   // ADDQ.W  #2,(cam_y_offset).W
    return jmp(entry::player_ground_friction, 10);              // BRA.S   player_ground_friction
}

// $012F94 player_look_down: down held: duck and lower the camera target to 8.
void player_look_down() {
    btst(mem_b(abs_w(joy_held)), 1, 16);                     // BTST    #1,(joy_held).W
    if (beq()) return tail(entry::player_look_reset);        // BEQ.S   player_look_reset
    move_b(mem_b(A0 + obj_anim_id), player_anim_duck, 16);   // MOVE.B  #8,$1C(A0)
    cmp_w(mem_w(abs_w(cam_y_offset)), 8, 16);                // CMPI.W  #8,(cam_y_offset).W
    if (beq()) return tail(entry::player_ground_friction);   // BEQ.S   player_ground_friction
    sub_w(mem_w(abs_w(cam_y_offset)), 2, 16);                // SUBQ.W  #2,(cam_y_offset).W
    return jmp(entry::player_ground_friction, 10);           // BRA.S   player_ground_friction
}

// $012FB0 player_look_reset: the camera target 2 pixels back towards $60.
void player_look_reset() {
    cmp_w(mem_w(abs_w(cam_y_offset)), 0x60, 16);             // CMPI.W  #$60,(cam_y_offset).W
    if (beq()) return tail(entry::player_ground_friction);   // BEQ.S   player_ground_friction
    if (bcc()) goto l_lower;                                 // BCC.S   l_lower
    add_w(mem_w(abs_w(cam_y_offset)), 4, 16);                // ADDQ.W  #4,(cam_y_offset).W
l_lower:                                                     // $012FBE
    sub_w(mem_w(abs_w(cam_y_offset)), 2, 16);                // SUBQ.W  #2,(cam_y_offset).W
    return tail(entry::player_ground_friction);              // (falls into player_ground_friction)
}

// $012FC2 player_ground_friction: with neither left nor right held, inertia moves D5
// towards 0 without passing it.
void player_ground_friction() {
    move_b(D0, mem_b(abs_w(joy_held)), 12);                  // MOVE.B  (joy_held).W,D0
    and_b(D0, 0x0C, 8);                                      // ANDI.B  #$C,D0
    if (bne()) return tail(entry::player_ground_velocity);   // BNE.S   player_ground_velocity
    move_w(D0, mem_w(A0 + obj_inertia), 12);                 // MOVE.W  $14(A0),D0
    if (beq()) return tail(entry::player_ground_velocity);   // BEQ.S   player_ground_velocity
    if (bmi()) goto l_negative;                              // BMI.S   l_negative
    sub_w(D0, D5, 4);                                        // SUB.W   D5,D0
    if (bcc()) goto l_store_pos;                             // BCC.S   l_store_pos
    move_w(D0, 0, 8);                                        // MOVE.W  #0,D0
l_store_pos:                                                 // $012FDC
    move_w(mem_w(A0 + obj_inertia), D0, 12);                 // MOVE.W  D0,$14(A0)
    return jmp(entry::player_ground_velocity, 10);           // BRA.S   player_ground_velocity
l_negative:                                                  // $012FE2
    add_w(D0, D5, 4);                                        // ADD.W   D5,D0
    if (bcc()) goto l_store;                                 // BCC.S   l_store
    move_w(D0, 0, 8);                                        // MOVE.W  #0,D0
l_store:                                                     // $012FEA
    move_w(mem_w(A0 + obj_inertia), D0, 12);                 // MOVE.W  D0,$14(A0)
    return tail(entry::player_ground_velocity);              // (falls into player_ground_velocity)
}

// $012FEE player_ground_velocity: xvel = cos(angle) * inertia >> 8, yvel = sin(angle)
// * inertia >> 8.
void player_ground_velocity() {
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    if (jsr(entry::math_sine_cosine, 0x012FF2, 0x012FF8, 20)) return;   // JSR     (math_sine_cosine).L
    muls(D1, mem_w(A0 + obj_inertia), 46);                              // MULS.W  $14(A0),D1
    asr_l(D1, 8, 24);                                                   // ASR.L   #8,D1
    move_w(mem_w(A0 + obj_xvel), D1, 12);                               // MOVE.W  D1,$10(A0)
    muls(D0, mem_w(A0 + obj_inertia), 46);                              // MULS.W  $14(A0),D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    move_w(mem_w(A0 + obj_yvel), D0, 12);                               // MOVE.W  D0,$12(A0)
    return tail(entry::player_wall_stop);                               // (falls into player_wall_stop)
}

// $01300C player_wall_stop: on floor-facing ground ($C0-$3F), measure the wall in the
// direction of motion from next frame's position and cut the speed by the overlap; a
// side wall also sets pushing and stops the ground speed.
void player_wall_stop() {
    move_b(D0, mem_b(A0 + obj_angle), 12);                                        // MOVE.B  $26(A0),D0
    add_b(D0, 0x40, 8);                                                           // ADDI.B  #$40,D0
    if (bmi()) goto l_done;                                                       // BMI.S   l_done
    move_b(D1, 0x40, 8);                                                          // MOVE.B  #$40,D1
    tst_w(mem_w(A0 + obj_inertia), 12);                                           // TST.W   $14(A0)
    if (beq()) goto l_done;                                                       // BEQ.S   l_done
    if (bmi()) goto l_turn;                                                       // BMI.S   l_turn
    neg_w(D1, 4);                                                                 // NEG.W   D1
l_turn:                                                                           // $013024
    move_b(D0, mem_b(A0 + obj_angle), 12);                                        // MOVE.B  $26(A0),D0
    add_b(D0, D1, 4);                                                             // ADD.B   D1,D0
    push_w(D0, 8);                                                                // MOVE.W  D0,-(SP)
    if (jsr(entry::player_wall_ahead_distance, 0x01302C, 0x013030, 18)) return;   // BSR.W   player_wall_ahead_distance
    pop_w(D0, 8);                                                                 // MOVE.W  (SP)+,D0
    tst_w(D1, 4);                                                                 // TST.W   D1
    if (bpl()) goto l_done;                                                       // BPL.S   l_done
    asl_w(D1, 8, 22);                                                             // ASL.W   #8,D1
    add_b(D0, 0x20, 8);                                                           // ADDI.B  #$20,D0
    and_b(D0, 0xC0, 8);                                                           // ANDI.B  #$C0,D0
    if (beq()) goto l_down;                                                       // BEQ.S   l_down
    cmp_b(D0, 0x40, 8);                                                           // CMPI.B  #$40,D0
    if (beq()) goto l_left;                                                       // BEQ.S   l_left
    cmp_b(D0, 0x80, 8);                                                           // CMPI.B  #$80,D0
    if (beq()) goto l_up;                                                         // BEQ.S   l_up
    add_w(mem_w(A0 + obj_xvel), D1, 16);                                          // ADD.W   D1,$10(A0)
    bset(mem_b(A0 + obj_status), player_status_pushing, 20);                      // BSET    #5,$22(A0)
    move_w(mem_w(A0 + obj_inertia), 0, 16);                                       // MOVE.W  #0,$14(A0)
    return rts();                                                                 // RTS
l_up:                                                                             // $013060
    sub_w(mem_w(A0 + obj_yvel), D1, 16);                                          // SUB.W   D1,$12(A0)
    return rts();                                                                 // RTS
l_left:                                                                           // $013066
    sub_w(mem_w(A0 + obj_xvel), D1, 16);                                          // SUB.W   D1,$10(A0)
    bset(mem_b(A0 + obj_status), player_status_pushing, 20);                      // BSET    #5,$22(A0)
    move_w(mem_w(A0 + obj_inertia), 0, 16);                                       // MOVE.W  #0,$14(A0)
    return rts();                                                                 // RTS
l_down:                                                                           // $013078
    add_w(mem_w(A0 + obj_yvel), D1, 16);                                          // ADD.W   D1,$12(A0)
l_done:                                                                           // $01307C
    return rts();                                                                 // RTS
}

// $01307E player_move_left: left held: accelerate left up to the top speed, or brake
// a rightward run (skidding from $400 on floor ground).
void player_move_left() {
    move_w(D0, mem_w(A0 + obj_inertia), 12);                         // MOVE.W  $14(A0),D0
    if (beq()) goto l_accelerate;                                    // BEQ.S   l_accelerate
    if (bpl()) goto l_brake;                                         // BPL.S   l_brake
l_accelerate:                                                        // $013086
    bset(mem_b(A0 + obj_status), status_xflip, 20);                  // BSET    #0,$22(A0)
    if (bne()) goto l_faced;                                         // BNE.S   l_faced
    bclr(mem_b(A0 + obj_status), player_status_pushing, 20);         // BCLR    #5,$22(A0)
    move_b(mem_b(A0 + obj_anim_prev), 1, 16);                        // MOVE.B  #1,$1D(A0)
l_faced:                                                             // $01309A
    sub_w(D0, D5, 4);                                                // SUB.W   D5,D0
    move_w(D1, D6, 4);                                               // MOVE.W  D6,D1
    neg_w(D1, 4);                                                    // NEG.W   D1
    cmp_w(D0, D1, 4);                                                // CMP.W   D1,D0
    if (bgt()) goto l_store;                                         // BGT.S   l_store
    move_w(D0, D1, 4);                                               // MOVE.W  D1,D0
l_store:                                                             // $0130A6
    move_w(mem_w(A0 + obj_inertia), D0, 12);                         // MOVE.W  D0,$14(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_walk, 16);           // MOVE.B  #0,$1C(A0)
    return rts();                                                    // RTS
l_brake:                                                             // $0130B2
    sub_w(D0, D4, 4);                                                // SUB.W   D4,D0
    if (bcc()) goto l_braked;                                        // BCC.S   l_braked
    move_w(D0, -0x80, 8);                                            // MOVE.W  #-$80,D0
l_braked:                                                            // $0130BA
    move_w(mem_w(A0 + obj_inertia), D0, 12);                         // MOVE.W  D0,$14(A0)
    move_b(D0, mem_b(A0 + obj_angle), 12);                           // MOVE.B  $26(A0),D0
    add_b(D0, 0x20, 8);                                              // ADDI.B  #$20,D0
    and_b(D0, 0xC0, 8);                                              // ANDI.B  #$C0,D0
    if (bne()) goto l_done;                                          // BNE.S   l_done
    cmp_w(D0, 0x400, 8);                                             // CMPI.W  #$400,D0
    if (blt()) goto l_done;                                          // BLT.S   l_done
    move_b(mem_b(A0 + obj_anim_id), player_anim_skid, 16);           // MOVE.B  #$D,$1C(A0)
    bclr(mem_b(A0 + obj_status), status_xflip, 20);                  // BCLR    #0,$22(A0)
    move_w(D0, sfx_skid, 8);                                         // MOVE.W  #$A4,D0
    if (jsr(entry::snd_request_b, 0x0130E2, 0x0130E8, 20)) return;   // JSR     (snd_request_b).L
l_done:                                                              // $0130E8
    return rts();                                                    // RTS
}

// $0130EA player_move_right: the mirror image of player_move_left (a leftward brake
// that reaches 0 gives $80; the skid from a new inertia with high byte $FC or lower).
void player_move_right() {
    move_w(D0, mem_w(A0 + obj_inertia), 12);                         // MOVE.W  $14(A0),D0
    if (bmi()) goto l_brake;                                         // BMI.S   l_brake
    bclr(mem_b(A0 + obj_status), status_xflip, 20);                  // BCLR    #0,$22(A0)
    if (beq()) goto l_faced;                                         // BEQ.S   l_faced
    bclr(mem_b(A0 + obj_status), player_status_pushing, 20);         // BCLR    #5,$22(A0)
    move_b(mem_b(A0 + obj_anim_prev), 1, 16);                        // MOVE.B  #1,$1D(A0)
l_faced:                                                             // $013104
    add_w(D0, D5, 4);                                                // ADD.W   D5,D0
    cmp_w(D0, D6, 4);                                                // CMP.W   D6,D0
    if (blt()) goto l_store;                                         // BLT.S   l_store
    move_w(D0, D6, 4);                                               // MOVE.W  D6,D0
l_store:                                                             // $01310C
    move_w(mem_w(A0 + obj_inertia), D0, 12);                         // MOVE.W  D0,$14(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_walk, 16);           // MOVE.B  #0,$1C(A0)
    return rts();                                                    // RTS
l_brake:                                                             // $013118
    add_w(D0, D4, 4);                                                // ADD.W   D4,D0
    if (bcc()) goto l_braked;                                        // BCC.S   l_braked
    move_w(D0, 0x80, 8);                                             // MOVE.W  #$80,D0
l_braked:                                                            // $013120
    move_w(mem_w(A0 + obj_inertia), D0, 12);                         // MOVE.W  D0,$14(A0)
    move_b(D0, mem_b(A0 + obj_angle), 12);                           // MOVE.B  $26(A0),D0
    add_b(D0, 0x20, 8);                                              // ADDI.B  #$20,D0
    and_b(D0, 0xC0, 8);                                              // ANDI.B  #$C0,D0
    if (bne()) goto l_done;                                          // BNE.S   l_done
    cmp_w(D0, -0x400, 8);                                            // CMPI.W  #-$400,D0
    if (bgt()) goto l_done;                                          // BGT.S   l_done
    move_b(mem_b(A0 + obj_anim_id), player_anim_skid, 16);           // MOVE.B  #$D,$1C(A0)
    bset(mem_b(A0 + obj_status), status_xflip, 20);                  // BSET    #0,$22(A0)
    move_w(D0, sfx_skid, 8);                                         // MOVE.W  #$A4,D0
    if (jsr(entry::snd_request_b, 0x013148, 0x01314E, 20)) return;   // JSR     (snd_request_b).L
l_done:                                                              // $01314E
    return rts();                                                    // RTS
}
