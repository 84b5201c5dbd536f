// obj_terrain.cpp — the terrain probes of the level and boss objects: the floor under an
// object (at its own x or a given one), the ceiling over it and the walls beside it. Each
// sets up one sensor, runs a height-map probe and returns D1 = the distance and D3.b =
// the surface angle from terrain_angle_a, an odd angle replaced by the probe's own
// quarter turn.
#include "kit.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_move.h"   // the speed words, sensor angles and the stick flag

using namespace kit;

// D0.w = half_height, sign-extended (D0's upper word 0).
static void probe_half_height() {
    moveq(D0, 0, 4);                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_half_height), 12);   // MOVE.B  $16(A0),D0
    ext_w(D0, 4);                                  // EXT.W   D0
}

// A4 = terrain_angle_a, cleared.
static void probe_clear_angle() {
    lea(A4, abs_w(terrain_angle_a), 8);   // LEA     (terrain_angle_a).W,A4
    move_b(mem_b(A4), 0, 12);             // MOVE.B  #0,(A4)
}

// D3.b = the probe's angle byte (terrain_angle_a).
static void probe_take_angle() {
    move_b(D3, mem_b(abs_w(terrain_angle_a)), 12);   // MOVE.B  (terrain_angle_a).W,D3
    btst(D3, 0, 10);                                 // BTST    #0,D3
}

// $014E18 obj_floor_distance: the floor under the object's own x.
void obj_floor_distance() {
    move_w(D3, mem_w(A0 + obj_x), 12);           // MOVE.W  8(A0),D3
    return tail(entry::obj_floor_distance_at);   // (falls into obj_floor_distance_at)
}

// $014E1C obj_floor_distance_at: the floor under (D3.w, y + half_height), solidity bit 13.
void obj_floor_distance_at() {
    move_w(D2, mem_w(A0 + obj_y), 12);   // MOVE.W  $C(A0),D2
    probe_half_height();
    add_w(D2, D0, 4);   // ADD.W   D0,D2
    probe_clear_angle();
    movea_w(A3, probe_step_forward, 8);                                   // MOVEA.W #$10,A3
    move_w(D6, probe_flip_none, 8);                                       // MOVE.W  #0,D6
    moveq(D5, block_bit_solid_top, 4);                                    // MOVEQ   #$D,D5
    if (bsr(entry::terrain_find_floor, 0x014E3C, 0x014E40, 18)) return;   // BSR.W   terrain_find_floor
    probe_take_angle();
    if (beq()) goto l_done;            // BEQ.S   l_done
    move_b(D3, probe_snap_floor, 8);   // MOVE.B  #0,D3
l_done:                                // $014E4E
    return rts();                      // RTS
}

// $014EDA obj_wall_distance_right: the wall right of (x + D3.w, y), solidity bit 14.
void obj_wall_distance_right() {
    add_w(D3, mem_w(A0 + obj_x), 12);    // ADD.W   8(A0),D3
    move_w(D2, mem_w(A0 + obj_y), 12);   // MOVE.W  $C(A0),D2
    probe_clear_angle();
    movea_w(A3, probe_step_forward, 8);                                  // MOVEA.W #$10,A3
    move_w(D6, probe_flip_none, 8);                                      // MOVE.W  #0,D6
    moveq(D5, block_bit_solid_sides, 4);                                 // MOVEQ   #$E,D5
    if (bsr(entry::terrain_find_wall, 0x014EF4, 0x014EF8, 18)) return;   // BSR.W   terrain_find_wall
    probe_take_angle();
    if (beq()) goto l_done;            // BEQ.S   l_done
    move_b(D3, probe_snap_right, 8);   // MOVE.B  #$C0,D3
l_done:                                // $014F06
    return rts();                      // RTS
}

// $014F9E obj_ceiling_distance: the ceiling over (x, y - half_height), probing up with
// solidity bit 14. The angle byte is not cleared: with no ceiling it keeps what it held.
void obj_ceiling_distance() {
    move_w(D2, mem_w(A0 + obj_y), 12);   // MOVE.W  $C(A0),D2
    move_w(D3, mem_w(A0 + obj_x), 12);   // MOVE.W  8(A0),D3
    probe_half_height();
    sub_w(D2, D0, 4);                                                     // SUB.W   D0,D2
    eor_w(D2, probe_mirror_mask, 8);                                      // EORI.W  #$F,D2
    lea(A4, abs_w(terrain_angle_a), 8);                                   // LEA     (terrain_angle_a).W,A4
    movea_w(A3, probe_step_back, 8);                                      // MOVEA.W #-$10,A3
    move_w(D6, probe_flip_up, 8);                                         // MOVE.W  #$1000,D6
    moveq(D5, block_bit_solid_sides, 4);                                  // MOVEQ   #$E,D5
    if (bsr(entry::terrain_find_floor, 0x014FC2, 0x014FC6, 18)) return;   // BSR.W   terrain_find_floor
    probe_take_angle();
    if (beq()) goto l_done;              // BEQ.S   l_done
    move_b(D3, probe_snap_ceiling, 8);   // MOVE.B  #$80,D3
l_done:                                  // $014FD4
    return rts();                        // RTS
}

// $01506C obj_wall_distance_left: the wall left of (x + D3.w, y), solidity bit 14. The
// sensor x is not mirrored within its block as the other leftward probes mirror it, so
// the probe measures from column $F - ((x + D3) & $F) of the sensor's block.
void obj_wall_distance_left() {
    add_w(D3, mem_w(A0 + obj_x), 12);    // ADD.W   8(A0),D3
    move_w(D2, mem_w(A0 + obj_y), 12);   // MOVE.W  $C(A0),D2
    probe_clear_angle();
    movea_w(A3, probe_step_back, 8);                                     // MOVEA.W #-$10,A3
    move_w(D6, probe_flip_left, 8);                                      // MOVE.W  #$800,D6
    moveq(D5, block_bit_solid_sides, 4);                                 // MOVEQ   #$E,D5
    if (bsr(entry::terrain_find_wall, 0x015086, 0x01508A, 18)) return;   // BSR.W   terrain_find_wall
    probe_take_angle();
    if (beq()) goto l_done;           // BEQ.S   l_done
    move_b(D3, probe_snap_left, 8);   // MOVE.B  #$40,D3
l_done:                               // $015098
    return rts();                     // RTS
}
