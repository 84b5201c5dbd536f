// block_door.cpp — the block door: a tall solid block that moves only vertically, with a
// narrow part of the same type drawn in front of it. By the variant's movement type the
// block stands, rides oscillator 4, is pushed down a step at each landing, or lowers
// once a switch byte is set; the narrow part runs the same movement with variant bit 3
// flipped (the second form of each type).
#include "platforms/block_door.h"
#include "game_ram.h"   // scrl, osc4_value
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $00B39E obj_block_door: call the routine through the table, then the range test;
// both parts share x and leave together.
void obj_block_door() {
    moveq(D0, 0, 4);                                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                             // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(block_door_routines, D0)), 14);                               // MOVE.W  block_door_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(block_door_routines, D1)), 0x00B3A8, 0x00B3AC, 22)) return;   // JSR     block_door_routines(PC,D1.W)
    move_w(D0, mem_w(A0 + obj_x), 12);                                                   // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                                // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                                  // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                                  // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                                // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                                    // SUB.W   D1,D0
    if (scene_hook(0x00B3C2)) return;                          // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                        // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_goto_delete_b_00B3CE);   // BHI.S   obj_goto_delete_b_00B3CE
    return jmp(entry::obj_queue_display, 12);                  // JMP     (obj_queue_display).L
}

// $00B3E8 block_door_init: the placed object becomes the block, a slot after it the
// narrow part (skipped when none is free); then the block's first frame as routine 2.
void block_door_init() {
    lea(A2, block_door_parts_tall, 12);              // LEA     (block_door_parts_tall).L,A2
    moveq(D1, 1, 4);                                 // MOVEQ   #1,D1
    move_b(mem_b(A0 + obj_half_height), 0x48, 16);   // MOVE.B  #$48,$16(A0)
    cmp_b(mem_b(A0 + obj_variant), 3, 16);           // CMPI.B  #3,$28(A0)
    if (bcs()) goto l_first;                         // BCS.S   l_first
    lea(A2, block_door_parts_short, 12);             // LEA     (block_door_parts_short).L,A2
    moveq(D1, 1, 4);                                 // MOVEQ   #1,D1
    move_b(mem_b(A0 + obj_half_height), 0x38, 16);   // MOVE.B  #$38,$16(A0)
l_first:                                             // $00B40C
    movea_l(A1, A0, 4);                              // MOVEA.L A0,A1
    bra();                                           // BRA.S   l_setup
    goto l_setup;
l_next:                                                                    // $00B410
    if (jsr(entry::obj_find_free_after, 0x00B410, 0x00B416, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) goto l_done;                                                // BNE.S   l_done
l_setup:                                                                   // $00B418
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);               // MOVE.B  (A2)+,$24(A1)
    move_b(mem_b(A1), obj_id_block_door, 12);                              // MOVE.B  #$30,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_b(D0, mem_b(postinc(A2)), 8);                                     // MOVE.B  (A2)+,D0
    ext_w(D0, 4);                                                          // EXT.W   D0
    add_w(D0, mem_w(A0 + obj_y), 12);                                      // ADD.W   $0C(A0),D0
    move_w(mem_w(A1 + obj_y), D0, 12);                                     // MOVE.W  D0,$0C(A1)
    move_l(mem_l(A1 + obj_sprite_map), block_door_map, 24);                // MOVE.L  #block_door_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), block_door_tile_base, 16);           // MOVE.W  #$C38E,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                             // MOVE.B  #4,$01(A1)
    move_w(mem_w(A1 + door_base_y), mem_w(A1 + obj_y), 20);                // MOVE.W  $0C(A1),$30(A1)
    move_b(mem_b(A1 + obj_variant), mem_b(A0 + obj_variant), 20);          // MOVE.B  $28(A0),$28(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x20, 16);                          // MOVE.B  #$20,$19(A1)
    move_b(mem_b(A1 + obj_draw_level), 4, 16);                             // MOVE.B  #4,$18(A1)
    move_b(mem_b(A1 + obj_map_frame), mem_b(postinc(A2)), 16);             // MOVE.B  (A2)+,$1A(A1)
    move_l(mem_l(A1 + obj_parent), A0, 16);                                // MOVE.L  A0,$3C(A1)
    if (dbf(D1)) goto l_next;                                              // DBF     D1,l_next
    move_b(mem_b(A1 + obj_draw_width), 0x10, 16);                          // MOVE.B  #$10,$19(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                             // MOVE.B  #3,$18(A1)
    add_b(mem_b(A1 + obj_variant), 8, 16);                                 // ADDQ.B  #8,$28(A1)
    and_b(mem_b(A1 + obj_variant), 0x0F, 20);                              // ANDI.B  #$0F,$28(A1)
l_done:                                                                    // $00B480
    move_w(mem_w(A0 + door_raise), 0x90, 16);                              // MOVE.W  #$90,$32(A0)
    bset(mem_b(A0 + obj_draw_flags), draw_flag_clip_height, 20);           // BSET    #4,$01(A0)
    return tail(entry::block_door_tall);                                   // (falls into routine 2)
}

// $00B48C block_door_tall: move, then solid with the tall heights ($48 box, top $49).
void block_door_tall() {
    if (jsr(entry::block_door_move, 0x00B48C, 0x00B490, 18)) return;   // BSR.W   block_door_move
    move_w(D1, 0x2B, 8);                                               // MOVE.W  #$2B,D1
    move_w(D2, 0x48, 8);                                               // MOVE.W  #$48,D2
    move_w(D3, 0x49, 8);                                               // MOVE.W  #$49,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                 // MOVE.W  $08(A0),D4
    return jmp(entry::obj_solid_contact, 10);                          // BRA.W   obj_solid_contact
}

// $00B4A4 block_door_narrow: the block's raise height, then the movement.
void block_door_narrow() {
    movea_l(A1, mem_l(A0 + obj_parent), 16);                      // MOVEA.L $3C(A0),A1
    move_w(mem_w(A0 + door_raise), mem_w(A1 + door_raise), 20);   // MOVE.W  $32(A1),$32(A0)
    return jmp(entry::block_door_move, 10);                       // BRA.W   block_door_move
}

// $00B4B2 block_door_short: move, then solid with the short heights ($38 box, top $39).
void block_door_short() {
    if (jsr(entry::block_door_move, 0x00B4B2, 0x00B4B6, 18)) return;   // BSR.W   block_door_move
    move_w(D1, 0x2B, 8);                                               // MOVE.W  #$2B,D1
    move_w(D2, 0x38, 8);                                               // MOVE.W  #$38,D2
    move_w(D3, 0x39, 8);                                               // MOVE.W  #$39,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                 // MOVE.W  $08(A0),D4
    return jmp(entry::obj_solid_contact, 10);                          // BRA.W   obj_solid_contact
}

// $00B4CA block_door_narrow_follow: the block's raise height and y as its own base,
// then the movement.
void block_door_narrow_follow() {
    movea_l(A1, mem_l(A0 + obj_parent), 16);                      // MOVEA.L $3C(A0),A1
    move_w(mem_w(A0 + door_raise), mem_w(A1 + door_raise), 20);   // MOVE.W  $32(A1),$32(A0)
    move_w(mem_w(A0 + door_base_y), mem_w(A1 + obj_y), 20);       // MOVE.W  $0C(A1),$30(A0)
    return jmp(entry::block_door_move, 10);                       // BRA.W   block_door_move
}

// $00B4DE block_door_move: jump by the movement type (variant bits 0-2).
void block_door_move() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                 // MOVE.B  $28(A0),D0
    and_w(D0, 7, 8);                                         // ANDI.W  #7,D0
    add_w(D0, D0, 4);                                        // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(block_door_moves, D0)), 14);      // MOVE.W  block_door_moves(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(block_door_moves, D1)), 14);   // JMP     block_door_moves(PC,D1.W)
}

// $00B4FE block_door_move_osc: D0 = oscillator 4's byte (D0's upper bits are 0 from the
// table index), D1 = $40.
void block_door_move_osc() {
    move_b(D0, mem_b(abs_w(osc4_value)), 12);          // MOVE.B  (osc4_value).W,D0
    move_w(D1, 0x40, 8);                               // MOVE.W  #$40,D1
    return jmp(entry::block_door_move_osc_form, 10);   // BRA.S   block_door_move_osc_form
}

// $00B508 block_door_move_osc_reverse: D0 = $40 - oscillator 4's byte.
void block_door_move_osc_reverse() {
    move_b(D0, mem_b(abs_w(osc4_value)), 12);       // MOVE.B  (osc4_value).W,D0
    move_w(D1, 0x40, 8);                            // MOVE.W  #$40,D1
    neg_w(D0, 4);                                   // NEG.W   D0
    add_w(D0, D1, 4);                               // ADD.W   D1,D0
    return tail(entry::block_door_move_osc_form);   // (falls into the second form)
}

// $00B514 block_door_move_osc_form: the second form moves half as far, $20 higher:
// D0 = $20 + (D1 - D0) / 2, the halving on the low byte only.
void block_door_move_osc_form() {
    btst(mem_b(A0 + obj_variant), door_variant_second_form, 16);   // BTST    #3,$28(A0)
    if (beq()) goto l_set;                                         // BEQ.S   l_set
    neg_w(D0, 4);                                                  // NEG.W   D0
    add_w(D0, D1, 4);                                              // ADD.W   D1,D0
    lsr_b(D0, 1, 8);                                               // LSR.B   #1,D0
    add_w(D0, 0x20, 8);                                            // ADDI.W  #$20,D0
l_set:                                                             // $00B526
    return jmp(entry::block_door_set_y, 10);                       // BRA.W   block_door_set_y
}

// $00B52A block_door_move_push: the second form rides the oscillator $10 lower; the
// first is lowered $10 pixels (or the last $40) by each landing after the arming one,
// one pixel per frame after a delay of ten frames.
void block_door_move_push() {
    btst(mem_b(A0 + obj_variant), door_variant_second_form, 16);   // BTST    #3,$28(A0)
    if (beq()) goto l_push;                                        // BEQ.S   l_push
    move_b(D0, mem_b(abs_w(osc4_value)), 12);                      // MOVE.B  (osc4_value).W,D0
    sub_w(D0, 0x10, 8);                                            // SUBI.W  #$10,D0
    return jmp(entry::block_door_set_y, 10);                       // BRA.W   block_door_set_y
l_push:                                                            // $00B53E
    btst(mem_b(A0 + obj_status), status_player_standing, 16);      // BTST    #3,$22(A0)
    if (bne()) goto l_on;                                          // BNE.S   l_on
    bclr(mem_b(A0 + door_latch), 0, 20);                           // BCLR    #0,$34(A0)
    bra();                                                         // BRA.S   l_run
    goto l_run;
l_on:                                                // $00B54E
    tst_b(mem_b(A0 + door_latch), 12);               // TST.B   $34(A0)
    if (bne()) goto l_run;                           // BNE.S   l_run
    move_b(mem_b(A0 + door_latch), 1, 16);           // MOVE.B  #1,$34(A0)
    bset(mem_b(A0 + door_armed), 0, 20);             // BSET    #0,$35(A0)
    if (beq()) goto l_run;                           // BEQ.S   l_run
    bset(mem_b(A0 + door_latch), 7, 20);             // BSET    #7,$34(A0)
    move_w(mem_w(A0 + door_push_left), 0x10, 16);    // MOVE.W  #$10,$36(A0)
    move_b(mem_b(A0 + door_push_delay), 0x0A, 16);   // MOVE.B  #$0A,$38(A0)
    cmp_w(mem_w(A0 + door_raise), 0x40, 16);         // CMPI.W  #$40,$32(A0)
    if (bne()) goto l_run;                           // BNE.S   l_run
    move_w(mem_w(A0 + door_push_left), 0x40, 16);    // MOVE.W  #$40,$36(A0)
l_run:                                               // $00B582
    tst_b(mem_b(A0 + door_latch), 12);               // TST.B   $34(A0)
    if (bpl()) goto l_out;                           // BPL.S   l_out
    tst_b(mem_b(A0 + door_push_delay), 12);          // TST.B   $38(A0)
    if (beq()) goto l_move;                          // BEQ.S   l_move
    sub_b(mem_b(A0 + door_push_delay), 1, 16);       // SUBQ.B  #1,$38(A0)
    if (bne()) goto l_out;                           // BNE.S   l_out
l_move:                                              // $00B594
    tst_w(mem_w(A0 + door_raise), 12);               // TST.W   $32(A0)
    if (beq()) goto l_end;                           // BEQ.S   l_end
    sub_w(mem_w(A0 + door_raise), 1, 16);            // SUBQ.W  #1,$32(A0)
    sub_w(mem_w(A0 + door_push_left), 1, 16);        // SUBQ.W  #1,$36(A0)
    if (bne()) goto l_out;                           // BNE.S   l_out
l_end:                                               // $00B5A4
    bclr(mem_b(A0 + door_latch), 7, 20);             // BCLR    #7,$34(A0)
l_out:                                               // $00B5AA
    move_w(D0, mem_w(A0 + door_raise), 12);          // MOVE.W  $32(A0),D0
    return jmp(entry::block_door_set_y, 10);         // BRA.S   block_door_set_y
}

// $00B5B0 block_door_move_switch: the second form rides the oscillator $10 lower; the
// first waits for its switch.
void block_door_move_switch() {
    btst(mem_b(A0 + obj_variant), door_variant_second_form, 16);   // BTST    #3,$28(A0)
    if (beq()) return tail(entry::block_door_switch_latch);        // BEQ.S   block_door_switch_latch
    move_b(D0, mem_b(abs_w(osc4_value)), 12);                      // MOVE.B  (osc4_value).W,D0
    sub_w(D0, 0x10, 8);                                            // SUBI.W  #$10,D0
    return jmp(entry::block_door_set_y, 10);                       // BRA.S   block_door_set_y
}

// $00B5C2 block_door_switch_latch: once switch byte (variant >> 4) is seen non-zero the
// door latches and lowers 2 pixels per frame to its base.
void block_door_switch_latch() {
    tst_b(mem_b(A0 + door_latch), 12);         // TST.B   $34(A0)
    if (bne()) goto l_lower;                   // BNE.S   l_lower
    moveq(D0, 0, 4);                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);   // MOVE.B  $28(A0),D0
    lsr_b(D0, 4, 14);                          // LSR.B   #4,D0
    lea(A2, abs_w(switch_flags), 8);           // LEA     (switch_flags).W,A2
    tst_b(mem_b(idx_w(A2, D0)), 14);           // TST.B   (A2,D0.W)
    if (beq()) goto l_out;                     // BEQ.S   l_out
    move_b(mem_b(A0 + door_latch), 1, 16);     // MOVE.B  #1,$34(A0)
l_lower:                                       // $00B5E0
    tst_w(mem_w(A0 + door_raise), 12);         // TST.W   $32(A0)
    if (beq()) goto l_out;                     // BEQ.S   l_out
    sub_w(mem_w(A0 + door_raise), 2, 16);      // SUBQ.W  #2,$32(A0)
l_out:                                         // $00B5EA
    move_w(D0, mem_w(A0 + door_raise), 12);    // MOVE.W  $32(A0),D0
    return tail(entry::block_door_set_y);      // (falls into the y)
}

// $00B5EE block_door_set_y: y = base - D0.
void block_door_set_y() {
    move_w(D1, mem_w(A0 + door_base_y), 12);   // MOVE.W  $30(A0),D1
    sub_w(D1, D0, 4);                          // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);         // MOVE.W  D1,$0C(A0)
    return rts();                              // RTS
}
