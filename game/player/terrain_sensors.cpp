// terrain_sensors.cpp — the player's ground sensors. From the surface angle the player
// stands on, one of four orientations (floor, left wall, ceiling, right wall) probes the
// terrain at two points beside his centre, the nearer surface gives his new angle, and he
// is moved onto it, or leaves the ground where it drops away by more than 14 pixels.
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_move.h"   // the speed words, sensor angles and the stick flag
#include "system/startup.h"       // game_shared_rts_01470A

using namespace kit;

// A sensor's probe direction after its angle byte (A4): the step to the next block (A3),
// the flip mask (D6.w) and the floor solidity bit (D5, the whole long).
static void sensor_probe_mode(i32 step, u32 flip) {
    movea_w(A3, step, 8);                // MOVEA.W #step,A3
    move_w(D6, flip, 8);                 // MOVE.W  #flip,D6
    moveq(D5, block_bit_solid_top, 4);   // MOVEQ   #$D,D5
}

// The surface dropped away: in the air, no longer pushing, the animation restarted.
static void sensor_leave_ground() {
    bset(mem_b(A0 + obj_status), player_status_in_air, 20);    // BSET    #1,$22(A0)
    bclr(mem_b(A0 + obj_status), player_status_pushing, 20);   // BCLR    #5,$22(A0)
    move_b(mem_b(A0 + obj_anim_prev), 1, 16);                  // MOVE.B  #1,$1D(A0)
}

// D0 = half_height (+$16) or half_width (+$17), sign-extended.
static void sensor_half_height() {
    move_b(D0, mem_b(A0 + obj_half_height), 12);   // MOVE.B  $16(A0),D0
    ext_w(D0, 4);                                  // EXT.W   D0
}
static void sensor_half_width() {
    move_b(D0, mem_b(A0 + obj_half_width), 12);   // MOVE.B  $17(A0),D0
    ext_w(D0, 4);                                 // EXT.W   D0
}
// D2 = y, D3 = x (whole pixels), D0 = 0.
static void sensor_centre() {
    move_w(D2, mem_w(A0 + obj_y), 12);   // MOVE.W  $C(A0),D2
    move_w(D3, mem_w(A0 + obj_x), 12);   // MOVE.W  8(A0),D3
    moveq(D0, 0, 4);                     // MOVEQ   #0,D0
}

// $0145EE terrain_player_sensors: nothing while he stands on an object (both angle
// bytes 0); else the angle bytes preset to 3, the quadrant from angle (the diagonals
// belong to floor and ceiling), and for the floor the two sensors at x +- half_width,
// y + half_height. The other quadrants continue in their own routines.
void terrain_player_sensors() {
    btst(mem_b(A0 + obj_status), player_status_on_object, 16);   // BTST    #3,$22(A0)
    if (beq()) goto l_probe;                                     // BEQ.S   l_probe
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(mem_b(abs_w(terrain_angle_a)), D0, 12);               // MOVE.B  D0,(terrain_angle_a).W
    move_b(mem_b(abs_w(terrain_angle_b)), D0, 12);               // MOVE.B  D0,(terrain_angle_b).W
    return rts();                                                // RTS
l_probe:                                                         // $014602
    moveq(D0, sensor_angle_preset, 4);                           // MOVEQ   #3,D0
    move_b(mem_b(abs_w(terrain_angle_a)), D0, 12);               // MOVE.B  D0,(terrain_angle_a).W
    move_b(mem_b(abs_w(terrain_angle_b)), D0, 12);               // MOVE.B  D0,(terrain_angle_b).W
    move_b(D0, mem_b(A0 + obj_angle), 12);                       // MOVE.B  $26(A0),D0
    add_b(D0, 0x20, 8);                                          // ADDI.B  #$20,D0
    if (bpl()) goto l_upper;                                     // BPL.S   l_upper
    move_b(D0, mem_b(A0 + obj_angle), 12);                       // MOVE.B  $26(A0),D0
    if (bpl()) goto l_lower_round;                               // BPL.S   l_lower_round
    sub_b(D0, 1, 4);                                             // SUBQ.B  #1,D0
l_lower_round:                                                   // $01461E
    add_b(D0, 0x20, 8);                                          // ADDI.B  #$20,D0
    bra();                                                       // BRA.S   l_quadrant
    goto l_quadrant;
l_upper:                                                        // $014624
    move_b(D0, mem_b(A0 + obj_angle), 12);                      // MOVE.B  $26(A0),D0
    if (bpl()) goto l_upper_round;                              // BPL.S   l_upper_round
    add_b(D0, 1, 4);                                            // ADDQ.B  #1,D0
l_upper_round:                                                  // $01462C
    add_b(D0, 0x1F, 8);                                         // ADDI.B  #$1F,D0
l_quadrant:                                                     // $014630
    and_b(D0, 0xC0, 8);                                         // ANDI.B  #$C0,D0
    cmp_b(D0, 0x40, 8);                                         // CMPI.B  #$40,D0
    if (beq()) return tail(entry::terrain_player_left_wall);    // BEQ.W   terrain_player_left_wall
    cmp_b(D0, 0x80, 8);                                         // CMPI.B  #$80,D0
    if (beq()) return tail(entry::terrain_player_ceiling);      // BEQ.W   terrain_player_ceiling
    cmp_b(D0, 0xC0, 8);                                         // CMPI.B  #$C0,D0
    if (beq()) return tail(entry::terrain_player_right_wall);   // BEQ.W   terrain_player_right_wall
    sensor_centre();
    sensor_half_height();
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    sensor_half_width();
    add_w(D3, D0, 4);                                                     // ADD.W   D0,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                   // LEA     (terrain_angle_a).W,A4
    sensor_probe_mode(probe_step_forward, probe_flip_none);               // with step = $10, flip = $0
    if (bsr(entry::terrain_find_floor, 0x014674, 0x014678, 18)) return;   // BSR.W   terrain_find_floor
    push_w(D1, 8);                                                        // MOVE.W  D1,-(A7)
    sensor_centre();
    sensor_half_height();
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    sensor_half_width();
    neg_w(D0, 4);                                                          // NEG.W   D0
    add_w(D3, D0, 4);                                                      // ADD.W   D0,D3
    lea(A4, abs_w(terrain_angle_b), 8);                                    // LEA     (terrain_angle_b).W,A4
    sensor_probe_mode(probe_step_forward, probe_flip_none);                // with step = $10, flip = $0
    if (bsr(entry::terrain_find_floor, 0x0146A4, 0x0146A8, 18)) return;    // BSR.W   terrain_find_floor
    pop_w(D0, 8);                                                          // MOVE.W  (A7)+,D0
    if (bsr(entry::terrain_pick_sensor, 0x0146AA, 0x0146AE, 18)) return;   // BSR.W   terrain_pick_sensor
    tst_w(D1, 4);                                                          // TST.W   D1
    if (beq()) goto l_done;                                                // BEQ.S   l_done
    if (bpl()) goto l_gap;                                                 // BPL.S   l_gap
    cmp_w(D1, -sensor_follow_limit, 8);                                    // CMPI.W  #-$E,D1
    if (blt()) return tail(entry::game_shared_rts_0146E6);                 // BLT.S   game_shared_rts_0146E6
    add_w(mem_w(A0 + obj_y), D1, 16);                                      // ADD.W   D1,$C(A0)
l_done:                                                                    // $0146BE
    return rts();                                                          // RTS
l_gap:                                                                     // $0146C0
    cmp_w(D1, sensor_follow_limit, 8);                                     // CMPI.W  #$E,D1
    if (bgt()) goto l_drop;                                                // BGT.S   l_drop
l_follow:                                                                  // $0146C6
    add_w(mem_w(A0 + obj_y), D1, 16);                                      // ADD.W   D1,$C(A0)
    return rts();                                                          // RTS
l_drop:                                                                    // $0146CC
    tst_b(mem_b(A0 + obj_stick_flag), 12);                                 // TST.B   $38(A0)
    if (bne()) goto l_follow;                                              // BNE.S   l_follow
    sensor_leave_ground();
    return rts();   // RTS
}

// $014750 terrain_pick_sensor: D1 = the smaller of the two distances (D0 the first
// sensor's, D1 the second's; a tie keeps the second) and angle = its angle byte, or, for
// an odd byte, angle rounded to the nearest quarter turn. D2.b = the angle written.
void terrain_pick_sensor() {
    move_b(D2, mem_b(abs_w(terrain_angle_b)), 12);   // MOVE.B  (terrain_angle_b).W,D2
    cmp_w(D1, D0, 4);                                // CMP.W   D0,D1
    if (ble()) goto l_chosen;                        // BLE.S   l_chosen
    move_b(D2, mem_b(abs_w(terrain_angle_a)), 12);   // MOVE.B  (terrain_angle_a).W,D2
    move_w(D1, D0, 4);                               // MOVE.W  D0,D1
l_chosen:                                            // $01475E
    btst(D2, 0, 10);                                 // BTST    #0,D2
    if (bne()) goto l_snap;                          // BNE.S   l_snap
    move_b(mem_b(A0 + obj_angle), D2, 12);           // MOVE.B  D2,$26(A0)
    return rts();                                    // RTS
l_snap:                                              // $01476A
    move_b(D2, mem_b(A0 + obj_angle), 12);           // MOVE.B  $26(A0),D2
    add_b(D2, 0x20, 8);                              // ADDI.B  #$20,D2
    and_b(D2, 0xC0, 8);                              // ANDI.B  #$C0,D2
    move_b(mem_b(A0 + obj_angle), D2, 12);           // MOVE.B  D2,$26(A0)
    return rts();                                    // RTS
}

// $01477C terrain_player_right_wall: quadrant $C0, the sensors at x + half_height,
// y -+ half_width, probing right; x += the distance.
void terrain_player_right_wall() {
    sensor_centre();
    sensor_half_width();
    neg_w(D0, 4);       // NEG.W   D0
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    sensor_half_height();
    add_w(D3, D0, 4);                                                    // ADD.W   D0,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                  // LEA     (terrain_angle_a).W,A4
    sensor_probe_mode(probe_step_forward, probe_flip_none);              // with step = $10, flip = $0
    if (bsr(entry::terrain_find_wall, 0x0147A6, 0x0147AA, 18)) return;   // BSR.W   terrain_find_wall
    push_w(D1, 8);                                                       // MOVE.W  D1,-(A7)
    sensor_centre();
    sensor_half_width();
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    sensor_half_height();
    add_w(D3, D0, 4);                                                      // ADD.W   D0,D3
    lea(A4, abs_w(terrain_angle_b), 8);                                    // LEA     (terrain_angle_b).W,A4
    sensor_probe_mode(probe_step_forward, probe_flip_none);                // with step = $10, flip = $0
    if (bsr(entry::terrain_find_wall, 0x0147D4, 0x0147D8, 18)) return;     // BSR.W   terrain_find_wall
    pop_w(D0, 8);                                                          // MOVE.W  (A7)+,D0
    if (bsr(entry::terrain_pick_sensor, 0x0147DA, 0x0147DE, 18)) return;   // BSR.W   terrain_pick_sensor
    tst_w(D1, 4);                                                          // TST.W   D1
    if (beq()) goto l_done;                                                // BEQ.S   l_done
    if (bpl()) goto l_gap;                                                 // BPL.S   l_gap
    cmp_w(D1, -sensor_follow_limit, 8);                                    // CMPI.W  #-$E,D1
    if (blt()) return tail(entry::game_shared_rts_01470A);                 // BLT.W   game_shared_rts_01470A
    add_w(mem_w(A0 + obj_x), D1, 16);                                      // ADD.W   D1,8(A0)
l_done:                                                                    // $0147F0
    return rts();                                                          // RTS
l_gap:                                                                     // $0147F2
    cmp_w(D1, sensor_follow_limit, 8);                                     // CMPI.W  #$E,D1
    if (bgt()) goto l_drop;                                                // BGT.S   l_drop
l_follow:                                                                  // $0147F8
    add_w(mem_w(A0 + obj_x), D1, 16);                                      // ADD.W   D1,8(A0)
    return rts();                                                          // RTS
l_drop:                                                                    // $0147FE
    tst_b(mem_b(A0 + obj_stick_flag), 12);                                 // TST.B   $38(A0)
    if (bne()) goto l_follow;                                              // BNE.S   l_follow
    sensor_leave_ground();
    return rts();   // RTS
}

// $014818 terrain_player_ceiling: quadrant $80, the sensors at x +- half_width,
// (y - half_height) ^ $F, probing up; y -= the distance.
void terrain_player_ceiling() {
    sensor_centre();
    sensor_half_height();
    sub_w(D2, D0, 4);                  // SUB.W   D0,D2
    eor_w(D2, probe_mirror_mask, 8);   // EORI.W  #$F,D2
    sensor_half_width();
    add_w(D3, D0, 4);                                                     // ADD.W   D0,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                   // LEA     (terrain_angle_a).W,A4
    sensor_probe_mode(probe_step_back, probe_flip_up);                    // with step = -$10, flip = $1000
    if (bsr(entry::terrain_find_floor, 0x014844, 0x014848, 18)) return;   // BSR.W   terrain_find_floor
    push_w(D1, 8);                                                        // MOVE.W  D1,-(A7)
    sensor_centre();
    sensor_half_height();
    sub_w(D2, D0, 4);                  // SUB.W   D0,D2
    eor_w(D2, probe_mirror_mask, 8);   // EORI.W  #$F,D2
    sensor_half_width();
    sub_w(D3, D0, 4);                                                      // SUB.W   D0,D3
    lea(A4, abs_w(terrain_angle_b), 8);                                    // LEA     (terrain_angle_b).W,A4
    sensor_probe_mode(probe_step_back, probe_flip_up);                     // with step = -$10, flip = $1000
    if (bsr(entry::terrain_find_floor, 0x014876, 0x01487A, 18)) return;    // BSR.W   terrain_find_floor
    pop_w(D0, 8);                                                          // MOVE.W  (A7)+,D0
    if (bsr(entry::terrain_pick_sensor, 0x01487C, 0x014880, 18)) return;   // BSR.W   terrain_pick_sensor
    tst_w(D1, 4);                                                          // TST.W   D1
    if (beq()) goto l_done;                                                // BEQ.S   l_done
    if (bpl()) goto l_gap;                                                 // BPL.S   l_gap
    cmp_w(D1, -sensor_follow_limit, 8);                                    // CMPI.W  #-$E,D1
    if (blt()) return tail(entry::game_shared_rts_0146E6);                 // BLT.W   game_shared_rts_0146E6
    sub_w(mem_w(A0 + obj_y), D1, 16);                                      // SUB.W   D1,$C(A0)
l_done:                                                                    // $014892
    return rts();                                                          // RTS
l_gap:                                                                     // $014894
    cmp_w(D1, sensor_follow_limit, 8);                                     // CMPI.W  #$E,D1
    if (bgt()) goto l_drop;                                                // BGT.S   l_drop
l_follow:                                                                  // $01489A
    sub_w(mem_w(A0 + obj_y), D1, 16);                                      // SUB.W   D1,$C(A0)
    return rts();                                                          // RTS
l_drop:                                                                    // $0148A0
    tst_b(mem_b(A0 + obj_stick_flag), 12);                                 // TST.B   $38(A0)
    if (bne()) goto l_follow;                                              // BNE.S   l_follow
    sensor_leave_ground();
    return rts();   // RTS
}

// $0148BA terrain_player_left_wall: quadrant $40, the sensors at (x - half_height) ^ $F,
// y -+ half_width, probing left; x -= the distance.
void terrain_player_left_wall() {
    sensor_centre();
    sensor_half_width();
    sub_w(D2, D0, 4);   // SUB.W   D0,D2
    sensor_half_height();
    sub_w(D3, D0, 4);                                                    // SUB.W   D0,D3
    eor_w(D3, probe_mirror_mask, 8);                                     // EORI.W  #$F,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                  // LEA     (terrain_angle_a).W,A4
    sensor_probe_mode(probe_step_back, probe_flip_left);                 // with step = -$10, flip = $800
    if (bsr(entry::terrain_find_wall, 0x0148E6, 0x0148EA, 18)) return;   // BSR.W   terrain_find_wall
    push_w(D1, 8);                                                       // MOVE.W  D1,-(A7)
    sensor_centre();
    sensor_half_width();
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    sensor_half_height();
    sub_w(D3, D0, 4);                                                      // SUB.W   D0,D3
    eor_w(D3, probe_mirror_mask, 8);                                       // EORI.W  #$F,D3
    lea(A4, abs_w(terrain_angle_b), 8);                                    // LEA     (terrain_angle_b).W,A4
    sensor_probe_mode(probe_step_back, probe_flip_left);                   // with step = -$10, flip = $800
    if (bsr(entry::terrain_find_wall, 0x014918, 0x01491C, 18)) return;     // BSR.W   terrain_find_wall
    pop_w(D0, 8);                                                          // MOVE.W  (A7)+,D0
    if (bsr(entry::terrain_pick_sensor, 0x01491E, 0x014922, 18)) return;   // BSR.W   terrain_pick_sensor
    tst_w(D1, 4);                                                          // TST.W   D1
    if (beq()) goto l_done;                                                // BEQ.S   l_done
    if (bpl()) goto l_gap;                                                 // BPL.S   l_gap
    cmp_w(D1, -sensor_follow_limit, 8);                                    // CMPI.W  #-$E,D1
    if (blt()) return tail(entry::game_shared_rts_01470A);                 // BLT.W   game_shared_rts_01470A
    sub_w(mem_w(A0 + obj_x), D1, 16);                                      // SUB.W   D1,8(A0)
l_done:                                                                    // $014934
    return rts();                                                          // RTS
l_gap:                                                                     // $014936
    cmp_w(D1, sensor_follow_limit, 8);                                     // CMPI.W  #$E,D1
    if (bgt()) goto l_drop;                                                // BGT.S   l_drop
l_follow:                                                                  // $01493C
    sub_w(mem_w(A0 + obj_x), D1, 16);                                      // SUB.W   D1,8(A0)
    return rts();                                                          // RTS
l_drop:                                                                    // $014942
    tst_b(mem_b(A0 + obj_stick_flag), 12);                                 // TST.B   $38(A0)
    if (bne()) goto l_follow;                                              // BNE.S   l_follow
    sensor_leave_ground();
    return rts();   // RTS
}
