// terrain_probe.cpp — the level's solid shape: the BlockWord under a level position, and
// the two height-map probes through which the whole game measures floors, ceilings and
// walls. A probe evaluates the sensor's own block and, where the surface does not lie
// inside it, the next block along the probe (or the previous one, where the sensor is
// already buried); the second-block routines decide without a further step.
#include "game_ram.h"   // layout_rows
#include "kit.h"
#include "objects/obj_record.h"
#include "player/player.h"

using namespace kit;

// D0/D1 are the chunk's base offset so far; D1 += the block row ((y >> 4) & $F) x $20 and
// the block column ((x >> 4) & $F) x 2.
static void block_offset_in_chunk() {
    move_w(D0, D2, 4);     // MOVE.W  D2,D0
    add_w(D0, D0, 4);      // ADD.W   D0,D0
    and_w(D0, 0x1E0, 8);   // ANDI.W  #$1E0,D0
    add_w(D1, D0, 4);      // ADD.W   D0,D1
    move_w(D0, D3, 4);     // MOVE.W  D3,D0
    lsr_w(D0, 3, 12);      // LSR.W   #3,D0
    and_w(D0, 0x1E, 8);    // ANDI.W  #$1E,D0
    add_w(D1, D0, 4);      // ADD.W   D0,D1
}

// $01495C terrain_get_block: A1 = the BlockWord at y = D2.w, x = D3.w (unsigned), from
// the layout cell (row (y >> 8) & 7, column (x >> 8) & $7F) and its chunk; an empty cell
// gives terrain_empty_word ($FFFF00: the cell byte 0 in D1's low byte). A loop cell's
// chunk follows the object's loop plane (draw_flags bit 6). D0 and D1 change.
void terrain_get_block() {
    move_w(D0, D2, 4);                      // MOVE.W  D2,D0
    lsr_w(D0, 1, 8);                        // LSR.W   #1,D0
    and_w(D0, 0x380, 8);                    // ANDI.W  #$380,D0
    move_w(D1, D3, 4);                      // MOVE.W  D3,D1
    lsr_w(D1, 8, 22);                       // LSR.W   #8,D1
    and_w(D1, 0x7F, 8);                     // ANDI.W  #$7F,D1
    add_w(D0, D1, 4);                       // ADD.W   D1,D0
    moveq(D1, -1, 4);                       // MOVEQ   #-1,D1
    lea(A1, abs_w(layout_rows), 8);         // LEA     (layout_rows).W,A1
    move_b(D1, mem_b(idx_w(A1, D0)), 14);   // MOVE.B  (A1,D0.W),D1
    if (beq()) goto l_empty;                // BEQ.S   l_empty
    if (bmi()) goto l_loop;                 // BMI.S   l_loop
    sub_b(D1, 1, 4);                        // SUBQ.B  #1,D1
    ext_w(D1, 4);                           // EXT.W   D1
    ror_w(D1, 7, 20);                       // ROR.W   #7,D1
    block_offset_in_chunk();
l_empty:                                                          // $014996
    movea_l(A1, D1, 4);                                           // MOVEA.L D1,A1
    return rts();                                                 // RTS
l_loop:                                                           // $01499A
    and_w(D1, layout_cell_chunk_mask, 8);                         // ANDI.W  #$7F,D1
    btst(mem_b(A0 + obj_draw_flags), draw_flag_loop_plane, 16);   // BTST    #6,1(A0)
    if (beq()) goto l_chunk;                                      // BEQ.S   l_chunk
    add_w(D1, 1, 4);                                              // ADDQ.W  #1,D1
    cmp_w(D1, loop_chunk_skipped, 8);                             // CMPI.W  #$29,D1
    if (bne()) goto l_chunk;                                      // BNE.S   l_chunk
    move_w(D1, loop_chunk_instead, 8);                            // MOVE.W  #$51,D1
l_chunk:                                                          // $0149B2
    sub_b(D1, 1, 4);                                              // SUBQ.B  #1,D1
    ror_w(D1, 7, 20);                                             // ROR.W   #7,D1
    block_offset_in_chunk();
    movea_l(A1, D1, 4);   // MOVEA.L D1,A1
    return rts();         // RTS
}

// ---- Block evaluation ------------------------------------------------------------------------

// D4 = the BlockWord at A1; D0 = its block number (Z: no block).
static void probe_block_word() {
    move_w(D0, mem_w(A1), 8);          // MOVE.W  (A1),D0
    move_w(D4, D0, 4);                 // MOVE.W  D0,D4
    and_w(D0, block_number_mask, 8);   // ANDI.W  #$7FF,D0
}

// D0 = the block's collision index from the zone's table (Z: no shape).
static void probe_collision_index() {
    movea_l(A2, mem_l(abs_w(terrain_index_ptr)), 16);   // MOVEA.L (terrain_index_ptr).W,A2
    move_b(D0, mem_b(idx_w(A2, D0)), 14);               // MOVE.B  (A2,D0.W),D0
    and_w(D0, 0xFF, 8);                                 // ANDI.W  #$FF,D0
}

// The vertical probe's shape: the angle to (A4) with the block's flips, then D0 = the
// column height (the column mirrored by an x-flip), negated when bit 12 of the BlockWord
// XOR D6 is set.
static void probe_shape_floor() {
    lea(A2, terrain_angle_table, 12);              // LEA     (terrain_angle_table).L,A2
    move_b(mem_b(A4), mem_b(idx_w(A2, D0)), 18);   // MOVE.B  (A2,D0.W),(A4)
    lsl_w(D0, 4, 14);                              // LSL.W   #4,D0
    move_w(D1, D3, 4);                             // MOVE.W  D3,D1
    btst(D4, block_bit_xflip, 10);                 // BTST    #$B,D4
    if (beq()) goto l_no_xflip;                    // BEQ.S   l_no_xflip
    not_w(D1, 4);                                  // NOT.W   D1
    neg_b(mem_b(A4), 12);                          // NEG.B   (A4)
l_no_xflip:                                        // +$18
    btst(D4, block_bit_yflip, 10);                 // BTST    #$C,D4
    if (beq()) goto l_no_yflip;                    // BEQ.S   l_no_yflip
    add_b(mem_b(A4), 0x40, 16);                    // ADDI.B  #$40,(A4)
    neg_b(mem_b(A4), 12);                          // NEG.B   (A4)
    sub_b(mem_b(A4), 0x40, 16);                    // SUBI.B  #$40,(A4)
l_no_yflip:                                        // +$28
    and_w(D1, 0xF, 8);                             // ANDI.W  #$F,D1
    add_w(D1, D0, 4);                              // ADD.W   D0,D1
    lea(A2, terrain_height_table, 12);             // LEA     (terrain_height_table).L,A2
    move_b(D0, mem_b(idx_w(A2, D1)), 14);          // MOVE.B  (A2,D1.W),D0
    ext_w(D0, 4);                                  // EXT.W   D0
    eor_w(D4, D6, 4);                              // EOR.W   D6,D4
    btst(D4, block_bit_yflip, 10);                 // BTST    #$C,D4
    if (beq()) return;                             // BEQ.S   l_upright
    neg_w(D0, 4);                                  // NEG.W   D0
}

// The horizontal probe's shape: as the vertical one with the row (mirrored by a y-flip)
// of the width table, and the sign from bit 11.
static void probe_shape_wall() {
    lea(A2, terrain_angle_table, 12);              // LEA     (terrain_angle_table).L,A2
    move_b(mem_b(A4), mem_b(idx_w(A2, D0)), 18);   // MOVE.B  (A2,D0.W),(A4)
    lsl_w(D0, 4, 14);                              // LSL.W   #4,D0
    move_w(D1, D2, 4);                             // MOVE.W  D2,D1
    btst(D4, block_bit_yflip, 10);                 // BTST    #$C,D4
    if (beq()) goto l_no_yflip;                    // BEQ.S   l_no_yflip
    not_w(D1, 4);                                  // NOT.W   D1
    add_b(mem_b(A4), 0x40, 16);                    // ADDI.B  #$40,(A4)
    neg_b(mem_b(A4), 12);                          // NEG.B   (A4)
    sub_b(mem_b(A4), 0x40, 16);                    // SUBI.B  #$40,(A4)
l_no_yflip:                                        // +$20
    btst(D4, block_bit_xflip, 10);                 // BTST    #$B,D4
    if (beq()) goto l_no_xflip;                    // BEQ.S   l_no_xflip
    neg_b(mem_b(A4), 12);                          // NEG.B   (A4)
l_no_xflip:                                        // +$28
    and_w(D1, 0xF, 8);                             // ANDI.W  #$F,D1
    add_w(D1, D0, 4);                              // ADD.W   D0,D1
    lea(A2, terrain_width_table, 12);              // LEA     (terrain_width_table).L,A2
    move_b(D0, mem_b(idx_w(A2, D1)), 14);          // MOVE.B  (A2,D1.W),D0
    ext_w(D0, 4);                                  // EXT.W   D0
    eor_w(D4, D6, 4);                              // EOR.W   D6,D4
    btst(D4, block_bit_xflip, 10);                 // BTST    #$B,D4
    if (beq()) return;                             // BEQ.S   l_upright
    neg_w(D0, 4);                                  // NEG.W   D0
}

// D0 += r, the sensor's place y & $F in its block (and D1 = r).
static void floor_add_place() {
    move_w(D1, D2, 4);   // MOVE.W  D2,D1
    and_w(D1, 0xF, 8);   // ANDI.W  #$F,D1
    add_w(D0, D1, 4);    // ADD.W   D1,D0
}
// D0 += r, the sensor's place x & $F in its block (and D1 = r).
static void wall_add_place() {
    move_w(D1, D3, 4);   // MOVE.W  D3,D1
    and_w(D1, 0xF, 8);   // ANDI.W  #$F,D1
    add_w(D0, D1, 4);    // ADD.W   D1,D0
}
// D1 = $F - (v + r): the surface v pixels from the far edge of the block.
static void surface_from_far_edge() {
    move_w(D1, 0xF, 8);   // MOVE.W  #$F,D1
    sub_w(D1, D0, 4);     // SUB.W   D0,D1
}

// ---- Vertical probe ----------------------------------------------------------------------------

// $0149CE terrain_find_floor: D1 = the signed distance from the sensor (D2 y, D3 x) to
// the surface along the vertical probe (A3 the step, D6 the flip mask, D5 the solidity
// bit), the angle to (A4). A full column steps back a block; an empty block, a column
// of 0 or one that does not cover the sensor steps on.
void terrain_find_floor() {
    if (bsr(entry::terrain_get_block, 0x0149CE, 0x0149D0, 18)) return;   // BSR.S   terrain_get_block
    probe_block_word();
    if (beq()) goto l_next;                                                       // BEQ.S   l_next
    btst(D4, D5, 6);                                                              // BTST    D5,D4
    if (bne()) goto l_solid;                                                      // BNE.S   l_solid
l_next:                                                                           // $0149DE
    add_w(D2, A3, 4);                                                             // ADD.W   A3,D2
    if (bsr(entry::terrain_floor_second_block, 0x0149E0, 0x0149E4, 18)) return;   // BSR.W   terrain_floor_second_block
    sub_w(D2, A3, 4);                                                             // SUB.W   A3,D2
    add_w(D1, 0x10, 8);                                                           // ADDI.W  #$10,D1
    return rts();                                                                 // RTS
l_solid:                                                                          // $0149EC
    probe_collision_index();
    if (beq()) goto l_next;   // BEQ.S   l_next
    probe_shape_floor();
    tst_w(D0, 4);                        // TST.W   D0
    if (beq()) goto l_next;              // BEQ.S   l_next
    if (bmi()) goto l_negative;          // BMI.S   l_negative
    cmp_b(D0, terrain_full_column, 8);   // CMPI.B  #$10,D0
    if (beq()) goto l_previous;          // BEQ.S   l_previous
    floor_add_place();
    surface_from_far_edge();
    return rts();   // RTS
l_negative:         // $014A5A
    floor_add_place();
    if (bpl()) goto l_next;                                                       // BPL.W   l_next
l_previous:                                                                       // $014A66
    sub_w(D2, A3, 4);                                                             // SUB.W   A3,D2
    if (bsr(entry::terrain_floor_second_block, 0x014A68, 0x014A6C, 18)) return;   // BSR.W   terrain_floor_second_block
    add_w(D2, A3, 4);                                                             // ADD.W   A3,D2
    sub_w(D1, 0x10, 8);                                                           // SUBI.W  #$10,D1
    return rts();                                                                 // RTS
}

// $014A74 terrain_floor_second_block: the neighbouring block of the vertical probe.
// D1 = $F - (v + r) for a surface in it ($10 included), NOT r where its solid part
// covers the sensor's place, $F - r (the block's far edge) where nothing is met.
void terrain_floor_second_block() {
    if (bsr(entry::terrain_get_block, 0x014A74, 0x014A78, 18)) return;   // BSR.W   terrain_get_block
    probe_block_word();
    if (beq()) goto l_empty;   // BEQ.S   l_empty
    btst(D4, D5, 6);           // BTST    D5,D4
    if (bne()) goto l_solid;   // BNE.S   l_solid
l_empty:                       // $014A86
    move_w(D1, 0xF, 8);        // MOVE.W  #$F,D1
    move_w(D0, D2, 4);         // MOVE.W  D2,D0
    and_w(D0, 0xF, 8);         // ANDI.W  #$F,D0
    sub_w(D1, D0, 4);          // SUB.W   D0,D1
    return rts();              // RTS
l_solid:                       // $014A94
    probe_collision_index();
    if (beq()) goto l_empty;   // BEQ.S   l_empty
    probe_shape_floor();
    tst_w(D0, 4);                 // TST.W   D0
    if (beq()) goto l_empty;      // BEQ.S   l_empty
    if (bmi()) goto l_negative;   // BMI.S   l_negative
    floor_add_place();
    surface_from_far_edge();
    return rts();   // RTS
l_negative:         // $014AFC
    floor_add_place();
    if (bpl()) goto l_empty;   // BPL.W   l_empty
    not_w(D1, 4);              // NOT.W   D1
    return rts();              // RTS
}

// ---- Horizontal probe --------------------------------------------------------------------------

// $014B0C terrain_find_wall: terrain_find_floor along x, with the row widths.
void terrain_find_wall() {
    if (bsr(entry::terrain_get_block, 0x014B0C, 0x014B10, 18)) return;   // BSR.W   terrain_get_block
    probe_block_word();
    if (beq()) goto l_next;                                                      // BEQ.S   l_next
    btst(D4, D5, 6);                                                             // BTST    D5,D4
    if (bne()) goto l_solid;                                                     // BNE.S   l_solid
l_next:                                                                          // $014B1E
    add_w(D3, A3, 4);                                                            // ADD.W   A3,D3
    if (bsr(entry::terrain_wall_second_block, 0x014B20, 0x014B24, 18)) return;   // BSR.W   terrain_wall_second_block
    sub_w(D3, A3, 4);                                                            // SUB.W   A3,D3
    add_w(D1, 0x10, 8);                                                          // ADDI.W  #$10,D1
    return rts();                                                                // RTS
l_solid:                                                                         // $014B2C
    probe_collision_index();
    if (beq()) goto l_next;   // BEQ.S   l_next
    probe_shape_wall();
    tst_w(D0, 4);                        // TST.W   D0
    if (beq()) goto l_next;              // BEQ.S   l_next
    if (bmi()) goto l_negative;          // BMI.S   l_negative
    cmp_b(D0, terrain_full_column, 8);   // CMPI.B  #$10,D0
    if (beq()) goto l_previous;          // BEQ.S   l_previous
    wall_add_place();
    surface_from_far_edge();
    return rts();   // RTS
l_negative:         // $014B9A
    wall_add_place();
    if (bpl()) goto l_next;                                                      // BPL.W   l_next
l_previous:                                                                      // $014BA6
    sub_w(D3, A3, 4);                                                            // SUB.W   A3,D3
    if (bsr(entry::terrain_wall_second_block, 0x014BA8, 0x014BAC, 18)) return;   // BSR.W   terrain_wall_second_block
    add_w(D3, A3, 4);                                                            // ADD.W   A3,D3
    sub_w(D1, 0x10, 8);                                                          // SUBI.W  #$10,D1
    return rts();                                                                // RTS
}

// $014BB4 terrain_wall_second_block: the neighbouring block of the horizontal probe, as
// terrain_floor_second_block; the code is reached at three further places, each an
// entry of its own: the empty result, the shape and the result from the width.
void terrain_wall_second_block() {
    if (bsr(entry::terrain_get_block, 0x014BB4, 0x014BB8, 18)) return;   // BSR.W   terrain_get_block
    probe_block_word();
    if (beq()) return tail(entry::terrain_wall_second_empty);   // BEQ.S   terrain_wall_second_empty
    btst(D4, D5, 6);                                            // BTST    D5,D4
    if (bne()) return tail(entry::terrain_wall_second_solid);   // BNE.S   terrain_wall_second_solid
    return tail(entry::terrain_wall_second_empty);              // (falls into terrain_wall_second_empty)
}

// $014BC6 terrain_wall_second_empty: D1 = $F - r, the far edge of the block.
void terrain_wall_second_empty() {
    move_w(D1, 0xF, 8);   // MOVE.W  #$F,D1
    move_w(D0, D3, 4);    // MOVE.W  D3,D0
    and_w(D0, 0xF, 8);    // ANDI.W  #$F,D0
    sub_w(D1, D0, 4);     // SUB.W   D0,D1
    return rts();         // RTS
}

// $014BD4 terrain_wall_second_solid: the collision index, angle and signed width.
void terrain_wall_second_solid() {
    probe_collision_index();
    if (beq()) return tail(entry::terrain_wall_second_empty);   // BEQ.S   terrain_wall_second_empty
    probe_shape_wall();
    return tail(entry::terrain_wall_second_width);   // (falls into terrain_wall_second_width)
}

// $014C26 terrain_wall_second_width: the result from the signed width in D0.
void terrain_wall_second_width() {
    tst_w(D0, 4);                                               // TST.W   D0
    if (beq()) return tail(entry::terrain_wall_second_empty);   // BEQ.S   terrain_wall_second_empty
    if (bmi()) goto l_negative;                                 // BMI.S   l_negative
    wall_add_place();
    surface_from_far_edge();
    return rts();   // RTS
l_negative:         // $014C3C
    wall_add_place();
    if (bpl()) return tail(entry::terrain_wall_second_empty);   // BPL.W   terrain_wall_second_empty
    not_w(D1, 4);                                               // NOT.W   D1
    return rts();                                               // RTS
}
