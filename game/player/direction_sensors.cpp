// direction_sensors.cpp — how far the terrain lies from the player in one of four
// directions: two dispatchers that turn a direction byte into a probe, four two-sensor
// routines that probe from both sides of the player and keep the nearer distance, and
// four one-sensor probes (each with an entry from the object's own position). Each
// returns the distance in D1.w and the surface angle in D3.b, an odd angle replaced by
// the direction's flat angle (D2.b).
#include "kit.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_move.h"   // the speed words, sensor angles and the stick flag

using namespace kit;

namespace {

// The probe settings after the angle byte's address in A4: step A3, flip mask D6 and
// the BlockWord bit that makes a block solid, D5.
void probe_settings(i32 step, u32 flip, i32 solid_bit) {
    movea_w(A3, step, 8);      // MOVEA.W #step,A3
    move_w(D6, flip, 8);       // MOVE.W  #flip,D6
    moveq(D5, solid_bit, 4);   // MOVEQ   #solid_bit,D5
}

// D0.w = half_height, sign-extended.
void radius_height() {
    move_b(D0, mem_b(A0 + obj_half_height), 12);   // MOVE.B  $16(A0),D0
    ext_w(D0, 4);                                  // EXT.W   D0
}

// D0.w = half_width, sign-extended.
void radius_width() {
    move_b(D0, mem_b(A0 + obj_half_width), 12);   // MOVE.B  $17(A0),D0
    ext_w(D0, 4);                                 // EXT.W   D0
}

// D2.w = y, D3.w = x of the object.
void load_position() {
    move_w(D2, mem_w(A0 + obj_y), 12);   // MOVE.W  $0C(A0),D2
    move_w(D3, mem_w(A0 + obj_x), 12);   // MOVE.W  $08(A0),D3
}

}   // namespace

// $014CDE player_wall_ahead_distance: D0.b = a direction; one sensor at the position
// that the present speeds reach next frame (8 pixels lower for side directions with
// bits 3-5 clear), probing in the direction's quadrant.
void player_wall_ahead_distance() {
    move_l(D3, mem_l(A0 + obj_x), 16);               // MOVE.L  $08(A0),D3
    move_l(D2, mem_l(A0 + obj_y), 16);               // MOVE.L  $0C(A0),D2
    move_w(D1, mem_w(A0 + obj_xvel), 12);            // MOVE.W  $10(A0),D1
    ext_l(D1, 4);                                    // EXT.L   D1
    asl_l(D1, 8, 24);                                // ASL.L   #8,D1
    add_l(D3, D1, 8);                                // ADD.L   D1,D3
    move_w(D1, mem_w(A0 + obj_yvel), 12);            // MOVE.W  $12(A0),D1
    ext_l(D1, 4);                                    // EXT.L   D1
    asl_l(D1, 8, 24);                                // ASL.L   #8,D1
    add_l(D2, D1, 8);                                // ADD.L   D1,D2
    swap(D2, 4);                                     // SWAP    D2
    swap(D3, 4);                                     // SWAP    D3
    move_b(mem_b(abs_w(terrain_angle_a)), D0, 12);   // MOVE.B  D0,(terrain_angle_a).W
    move_b(mem_b(abs_w(terrain_angle_b)), D0, 12);   // MOVE.B  D0,(terrain_angle_b).W
    move_b(D1, D0, 4);                               // MOVE.B  D0,D1
    add_b(D0, 0x20, 8);                              // ADDI.B  #$20,D0
    if (bpl()) goto l_lower_half;                    // BPL.S   l_lower_half
    move_b(D0, D1, 4);                               // MOVE.B  D1,D0
    if (bpl()) goto l_upper_plain;                   // BPL.S   l_upper_plain
    sub_b(D0, 1, 4);                                 // SUBQ.B  #1,D0
l_upper_plain:                                       // $014D14
    add_b(D0, 0x20, 8);                              // ADDI.B  #$20,D0
    bra();                                           // BRA.S   l_quadrant
    goto l_quadrant;
l_lower_half:                                           // $014D1A
    move_b(D0, D1, 4);                                  // MOVE.B  D1,D0
    if (bpl()) goto l_lower_plain;                      // BPL.S   l_lower_plain
    add_b(D0, 1, 4);                                    // ADDQ.B  #1,D0
l_lower_plain:                                          // $014D20
    add_b(D0, 0x1F, 8);                                 // ADDI.B  #$1F,D0
l_quadrant:                                             // $014D24
    and_b(D0, 0xC0, 8);                                 // ANDI.B  #$C0,D0
    if (beq()) return tail(entry::player_probe_down);   // BEQ.W   player_probe_down
    cmp_b(D0, 0x80, 8);                                 // CMPI.B  #$80,D0
    if (beq()) return tail(entry::player_probe_up);     // BEQ.W   player_probe_up
    and_b(D1, 0x38, 8);                                 // ANDI.B  #$38,D1
    if (bne()) goto l_side;                             // BNE.S   l_side
    add_w(D2, 8, 4);                                    // ADDQ.W  #8,D2
l_side:                                                 // $014D3C
    cmp_b(D0, 0x40, 8);                                 // CMPI.B  #$40,D0
    if (beq()) return tail(entry::player_probe_left);   // BEQ.W   player_probe_left
    return jmp(entry::player_probe_right, 10);          // BRA.W   player_probe_right
}

// $014D48 player_room_distance: D0.b = a direction; both angle bytes preset to it,
// then the two-sensor routine of its quadrant ((D0 + $20) & $C0).
void player_room_distance() {
    move_b(mem_b(abs_w(terrain_angle_a)), D0, 12);          // MOVE.B  D0,(terrain_angle_a).W
    move_b(mem_b(abs_w(terrain_angle_b)), D0, 12);          // MOVE.B  D0,(terrain_angle_b).W
    add_b(D0, 0x20, 8);                                     // ADDI.B  #$20,D0
    and_b(D0, 0xC0, 8);                                     // ANDI.B  #$C0,D0
    cmp_b(D0, 0x40, 8);                                     // CMPI.B  #$40,D0
    if (beq()) return tail(entry::player_distance_left);    // BEQ.W   player_distance_left
    cmp_b(D0, 0x80, 8);                                     // CMPI.B  #$80,D0
    if (beq()) return tail(entry::player_distance_up);      // BEQ.W   player_distance_up
    cmp_b(D0, 0xC0, 8);                                     // CMPI.B  #$C0,D0
    if (beq()) return tail(entry::player_distance_right);   // BEQ.W   player_distance_right
    return tail(entry::player_distance_down);               // (falls into player_distance_down)
}

// $014D70 player_distance_down: sensors at (x + hw, y + hh) and (x - hw, y + hh),
// solid on BlockWord bit 13.
void player_distance_down() {
    load_position();
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    radius_height();
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    radius_width();
    add_w(D3, D0, 4);                                                     // ADD.W   D0,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                   // LEA     (terrain_angle_a).W,A4
    probe_settings(0x10, 0, 0x0D);                                        // with step = $10, flip = $0, solid_bit = $D
    if (jsr(entry::terrain_find_floor, 0x014D98, 0x014D9C, 18)) return;   // BSR.W terrain_find_floor
    push_w(D1, 8);                                                        // MOVE.W  D1,-(SP)
    load_position();
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    radius_height();
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    radius_width();
    sub_w(D3, D0, 4);                                                     // SUB.W   D0,D3
    lea(A4, abs_w(terrain_angle_b), 8);                                   // LEA     (terrain_angle_b).W,A4
    probe_settings(0x10, 0, 0x0D);                                        // with step = $10, flip = $0, solid_bit = $D
    if (jsr(entry::terrain_find_floor, 0x014DC6, 0x014DCA, 18)) return;   // BSR.W terrain_find_floor
    pop_w(D0, 8);                                                         // MOVE.W  (SP)+,D0
    move_b(D2, 0, 8);                                                     // MOVE.B  #0,D2
    return tail(entry::player_distance_pick);                             // (falls into player_distance_pick)
}

// $014DD0 player_distance_pick: D1 = the smaller distance (D0 the other) with its
// sensor's angle in D3; on equal distances the second sensor's angle.
void player_distance_pick() {
    move_b(D3, mem_b(abs_w(terrain_angle_b)), 12);      // MOVE.B  (terrain_angle_b).W,D3
    cmp_w(D1, D0, 4);                                   // CMP.W   D0,D1
    if (ble()) return tail(entry::player_angle_snap);   // BLE.S   player_angle_snap
    move_b(D3, mem_b(abs_w(terrain_angle_a)), 12);      // MOVE.B  (terrain_angle_a).W,D3
    exg(D0, D1);                                        // EXG     D0,D1
    return tail(entry::player_angle_snap);              // (falls into player_angle_snap)
}

// $014DDE player_angle_snap: an odd angle in D3 becomes D2.b.
void player_angle_snap() {
    btst(D3, 0, 10);          // BTST    #0,D3
    if (beq()) goto l_done;   // BEQ.S   l_done
    move_b(D3, D2, 4);        // MOVE.B  D2,D3
l_done:                       // $014DE6
    return rts();             // RTS
}

// $014DE8 player_probe_down_here: player_probe_down from the object's position.
void player_probe_down_here() {
    load_position();
    return tail(entry::player_probe_down);   // (falls into player_probe_down)
}

// $014DF0 player_probe_down: one sensor at (D3, D2 + $A) probing down.
void player_probe_down() {
    add_w(D2, 0x0A, 8);                                                   // ADDI.W  #$A,D2
    lea(A4, abs_w(terrain_angle_a), 8);                                   // LEA     (terrain_angle_a).W,A4
    probe_settings(0x10, 0, 0x0E);                                        // with step = $10, flip = $0, solid_bit = $E
    if (jsr(entry::terrain_find_floor, 0x014E02, 0x014E06, 18)) return;   // BSR.W terrain_find_floor
    move_b(D2, 0, 8);                                                     // MOVE.B  #0,D2
    return tail(entry::player_probe_angle);                               // (falls into player_probe_angle)
}

// $014E0A player_probe_angle: D3.b = terrain_angle_a, snapped to D2.b when odd.
void player_probe_angle() {
    move_b(D3, mem_b(abs_w(terrain_angle_a)), 12);   // MOVE.B  (terrain_angle_a).W,D3
    btst(D3, 0, 10);                                 // BTST    #0,D3
    if (beq()) goto l_done;                          // BEQ.S   l_done
    move_b(D3, D2, 4);                               // MOVE.B  D2,D3
l_done:                                              // $014E16
    return rts();                                    // RTS
}

// $014E50 player_distance_right: sensors at (x + hh, y - hw) and (x + hh, y + hw).
void player_distance_right() {
    load_position();
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    radius_width();
    sub_w(D2, D0, 4);   // SUB.W   D0,D2
    radius_height();
    add_w(D3, D0, 4);                                                    // ADD.W   D0,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                  // LEA     (terrain_angle_a).W,A4
    probe_settings(0x10, 0, 0x0E);                                       // with step = $10, flip = $0, solid_bit = $E
    if (jsr(entry::terrain_find_wall, 0x014E78, 0x014E7C, 18)) return;   // BSR.W terrain_find_wall
    push_w(D1, 8);                                                       // MOVE.W  D1,-(SP)
    load_position();
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    radius_width();
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    radius_height();
    add_w(D3, D0, 4);                                                    // ADD.W   D0,D3
    lea(A4, abs_w(terrain_angle_b), 8);                                  // LEA     (terrain_angle_b).W,A4
    probe_settings(0x10, 0, 0x0E);                                       // with step = $10, flip = $0, solid_bit = $E
    if (jsr(entry::terrain_find_wall, 0x014EA6, 0x014EAA, 18)) return;   // BSR.W terrain_find_wall
    pop_w(D0, 8);                                                        // MOVE.W  (SP)+,D0
    move_b(D2, 0xC0, 8);                                                 // MOVE.B  #$C0,D2
    return jmp(entry::player_distance_pick, 10);                         // BRA.W   player_distance_pick
}

// $014EB4 player_probe_right_here: player_probe_right from the object's position.
void player_probe_right_here() {
    load_position();
    return tail(entry::player_probe_right);   // (falls into player_probe_right)
}

// $014EBC player_probe_right: one sensor at (D3 + $A, D2) probing right.
void player_probe_right() {
    add_w(D3, 0x0A, 8);                                                  // ADDI.W  #$A,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                  // LEA     (terrain_angle_a).W,A4
    probe_settings(0x10, 0, 0x0E);                                       // with step = $10, flip = $0, solid_bit = $E
    if (jsr(entry::terrain_find_wall, 0x014ECE, 0x014ED2, 18)) return;   // BSR.W terrain_find_wall
    move_b(D2, 0xC0, 8);                                                 // MOVE.B  #$C0,D2
    return jmp(entry::player_probe_angle, 10);                           // BRA.W   player_probe_angle
}

// $014F08 player_distance_up: sensors at (x + hw, (y - hh) ^ $F) and (x - hw,
// (y - hh) ^ $F) probing up.
void player_distance_up() {
    load_position();
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    radius_height();
    sub_w(D2, D0, 4);     // SUB.W   D0,D2
    eor_w(D2, 0x0F, 8);   // EORI.W  #$F,D2
    radius_width();
    add_w(D3, D0, 4);                                                     // ADD.W   D0,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                   // LEA     (terrain_angle_a).W,A4
    probe_settings(-0x10, 0x1000, 0x0E);                                  // with step = -$10, flip = $1000, solid_bit = $E
    if (jsr(entry::terrain_find_floor, 0x014F34, 0x014F38, 18)) return;   // BSR.W terrain_find_floor
    push_w(D1, 8);                                                        // MOVE.W  D1,-(SP)
    load_position();
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    radius_height();
    sub_w(D2, D0, 4);     // SUB.W   D0,D2
    eor_w(D2, 0x0F, 8);   // EORI.W  #$F,D2
    radius_width();
    sub_w(D3, D0, 4);                                                     // SUB.W   D0,D3
    lea(A4, abs_w(terrain_angle_b), 8);                                   // LEA     (terrain_angle_b).W,A4
    probe_settings(-0x10, 0x1000, 0x0E);                                  // with step = -$10, flip = $1000, solid_bit = $E
    if (jsr(entry::terrain_find_floor, 0x014F66, 0x014F6A, 18)) return;   // BSR.W terrain_find_floor
    pop_w(D0, 8);                                                         // MOVE.W  (SP)+,D0
    move_b(D2, 0x80, 8);                                                  // MOVE.B  #$80,D2
    return jmp(entry::player_distance_pick, 10);                          // BRA.W   player_distance_pick
}

// $014F74 player_probe_up_here: player_probe_up from the object's position.
void player_probe_up_here() {
    load_position();
    return tail(entry::player_probe_up);   // (falls into player_probe_up)
}

// $014F7C player_probe_up: one sensor at (D3, (D2 - $A) ^ $F) probing up.
void player_probe_up() {
    sub_w(D2, 0x0A, 8);                                                   // SUBI.W  #$A,D2
    eor_w(D2, 0x0F, 8);                                                   // EORI.W  #$F,D2
    lea(A4, abs_w(terrain_angle_a), 8);                                   // LEA     (terrain_angle_a).W,A4
    probe_settings(-0x10, 0x1000, 0x0E);                                  // with step = -$10, flip = $1000, solid_bit = $E
    if (jsr(entry::terrain_find_floor, 0x014F92, 0x014F96, 18)) return;   // BSR.W terrain_find_floor
    move_b(D2, 0x80, 8);                                                  // MOVE.B  #$80,D2
    return jmp(entry::player_probe_angle, 10);                            // BRA.W   player_probe_angle
}

// $014FD6 player_distance_left: sensors at ((x - hh) ^ $F, y - hw) and ((x - hh) ^ $F,
// y + hw) probing left.
void player_distance_left() {
    load_position();
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    radius_width();
    sub_w(D2, D0, 4);   // SUB.W   D0,D2
    radius_height();
    sub_w(D3, D0, 4);                                                    // SUB.W   D0,D3
    eor_w(D3, 0x0F, 8);                                                  // EORI.W  #$F,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                  // LEA     (terrain_angle_a).W,A4
    probe_settings(-0x10, 0x0800, 0x0E);                                 // with step = -$10, flip = $800, solid_bit = $E
    if (jsr(entry::terrain_find_wall, 0x015002, 0x015006, 18)) return;   // BSR.W terrain_find_wall
    push_w(D1, 8);                                                       // MOVE.W  D1,-(SP)
    load_position();
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    radius_width();
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    radius_height();
    sub_w(D3, D0, 4);                                                    // SUB.W   D0,D3
    eor_w(D3, 0x0F, 8);                                                  // EORI.W  #$F,D3
    lea(A4, abs_w(terrain_angle_b), 8);                                  // LEA     (terrain_angle_b).W,A4
    probe_settings(-0x10, 0x0800, 0x0E);                                 // with step = -$10, flip = $800, solid_bit = $E
    if (jsr(entry::terrain_find_wall, 0x015034, 0x015038, 18)) return;   // BSR.W terrain_find_wall
    pop_w(D0, 8);                                                        // MOVE.W  (SP)+,D0
    move_b(D2, 0x40, 8);                                                 // MOVE.B  #$40,D2
    return jmp(entry::player_distance_pick, 10);                         // BRA.W   player_distance_pick
}

// $015042 player_probe_left_here: player_probe_left from the object's position.
void player_probe_left_here() {
    load_position();
    return tail(entry::player_probe_left);   // (falls into player_probe_left)
}

// $01504A player_probe_left: one sensor at ((D3 - $A) ^ $F, D2) probing left.
void player_probe_left() {
    sub_w(D3, 0x0A, 8);                                                  // SUBI.W  #$A,D3
    eor_w(D3, 0x0F, 8);                                                  // EORI.W  #$F,D3
    lea(A4, abs_w(terrain_angle_a), 8);                                  // LEA     (terrain_angle_a).W,A4
    probe_settings(-0x10, 0x0800, 0x0E);                                 // with step = -$10, flip = $800, solid_bit = $E
    if (jsr(entry::terrain_find_wall, 0x015060, 0x015064, 18)) return;   // BSR.W terrain_find_wall
    move_b(D2, 0x40, 8);                                                 // MOVE.B  #$40,D2
    return jmp(entry::player_probe_angle, 10);                           // BRA.W   player_probe_angle
}
