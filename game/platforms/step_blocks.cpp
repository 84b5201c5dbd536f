// step_blocks.cpp — the step blocks, type $5B ($010E90-$01103B; the mappings follow): a
// row of four solid blocks 32 pixels apart, the placed lead and three followers of its
// type, each standing at the common base y plus a displacement byte kept by the lead.
// The lead's steps wait for the player standing or striking from below and lower the
// row into a staircase; all blocks go when the lead's initial x leaves the range.
#include "platforms/step_blocks.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $010E90 obj_step_blocks: the routine of `routine` as a subroutine, then the range test
// on the lead's initial x (the same in every block, so the row goes in one frame).
void obj_step_blocks() {
    moveq(D0, 0, 4);                                                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                              // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(step_blocks_routines, D0)), 14);                               // MOVE.W  step_blocks_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(step_blocks_routines, D1)), 0x010E9A, 0x010E9E, 22)) return;   // JSR     step_blocks_routines(PC,D1.W)
    move_w(D0, mem_w(A0 + step_base_x), 12);                                              // MOVE.W  $30(A0),D0
    and_w(D0, 0xFF80, 8);                                                                 // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                                   // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                                   // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                                 // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                                     // SUB.W   D1,D0
    if (scene_hook(0x010EB4)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// $010EC6 obj_step_blocks_init: the lead fills itself and up to three followers in free
// slots after its own (routine 4), each 32 pixels further right, with the offset of its
// displacement byte: $38 upwards, or $3B downwards for an x-flipped lead. Without a free
// slot the row stays shorter. Then the lead's routine in the same frame.
void obj_step_blocks_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);            // ADDQ.B  #2,$24(A0)
    moveq(D3, step_offsets, 4);                       // MOVEQ   #$38,D3
    moveq(D4, 1, 4);                                  // MOVEQ   #1,D4
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_row;                            // BEQ.S   l_row
    moveq(D3, step_offsets + 3, 4);                   // MOVEQ   #$3B,D3
    moveq(D4, -1, 4);                                 // MOVEQ   #-1,D4
l_row:                                                // $010EDA
    move_w(D2, mem_w(A0 + obj_x), 12);                // MOVE.W  $08(A0),D2
    movea_l(A1, A0, 4);                               // MOVEA.L A0,A1
    moveq(D1, 3, 4);                                  // MOVEQ   #3,D1
    bra();                                            // BRA.S   l_fill
    goto l_fill;
l_next:                                                                    // $010EE4
    if (jsr(entry::obj_find_free_after, 0x010EE4, 0x010EE8, 18)) return;   // BSR.W   obj_find_free_after
    if (bne()) goto l_done;                                                // BNE.W   l_done
    move_b(mem_b(A1 + obj_routine), 4, 16);                                // MOVE.B  #4,$24(A1)
l_fill:                                                                    // $010EF2
    move_b(mem_b(A1 + 0), obj_id_step_blocks, 16);                         // MOVE.B  #$5B,$00(A1)
    move_l(mem_l(A1 + obj_sprite_map), step_blocks_map, 24);               // MOVE.L  #step_blocks_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), step_blocks_tile_base, 16);          // MOVE.W  #$4000,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                             // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                             // MOVE.B  #3,$18(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x10, 16);                          // MOVE.B  #$10,$19(A1)
    move_b(mem_b(A1 + obj_variant), mem_b(A0 + obj_variant), 20);          // MOVE.B  $28(A0),$28(A1)
    move_w(mem_w(A1 + obj_x), D2, 12);                                     // MOVE.W  D2,$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_w(mem_w(A1 + step_base_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$30(A1)
    move_w(mem_w(A1 + step_base_y), mem_w(A1 + obj_y), 20);                // MOVE.W  $0C(A1),$32(A1)
    add_w(D2, step_blocks_spacing, 8);                                     // ADDI.W  #$20,D2
    move_b(mem_b(A1 + step_offset_field), D3, 12);                         // MOVE.B  D3,$37(A1)
    move_l(mem_l(A1 + step_lead), A0, 16);                                 // MOVE.L  A0,$3C(A1)
    add_b(D3, D4, 4);                                                      // ADD.B   D4,D3
    if (dbf(D1)) goto l_next;                                              // DBF     D1,l_next
l_done:                                                                    // $010F46
    return tail(entry::obj_step_blocks_lead);                              // (falls into the lead's routine)
}

// $010F46 obj_step_blocks_lead: the step of (variant AND 7) through step_blocks_steps,
// then the lead's own block routine.
void obj_step_blocks_lead() {
    moveq(D0, 0, 4);                                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                           // MOVE.B  $28(A0),D0
    and_w(D0, 7, 8);                                                                   // ANDI.W  #7,D0
    add_w(D0, D0, 4);                                                                  // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(step_blocks_steps, D0)), 14);                               // MOVE.W  step_blocks_steps(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(step_blocks_steps, D1)), 0x010F56, 0x010F5A, 22)) return;   // JSR     step_blocks_steps(PC,D1.W)
    return tail(entry::obj_step_blocks_block);                                         // (falls into the block routine)
}

// $010F5A obj_step_blocks_block: y = base y + this block's displacement byte; solid with
// a half width of draw_width + 11; a contact from below reports $FF, standing reports 1
// into the lead's contact byte (standing wins when both apply). The reports go to the
// lead read here: the solid contact's landing can leave A2 pointing to the object the
// player stood on before, and the reports are the lead's.
void obj_step_blocks_block() {
    movea_l(A2, mem_l(A0 + step_lead), 16);   // MOVEA.L $3C(A0),A2
    // (native only, not in the game: the reports go to the lead read here; the solid contact's landing can leave A2 pointing to the object the player stood on
    // before, whose byte the game writes; changes: none)
    const u32 lead = A2.l();
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + step_offset_field), 12);                       // MOVE.B  $37(A0),D0
    move_b(D0, mem_b(idx_w(A2, D0)), 14);                                // MOVE.B  $00(A2,D0.W),D0
    add_w(D0, mem_w(A0 + step_base_y), 12);                              // ADD.W   $32(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                   // MOVE.W  D0,$0C(A0)
    moveq(D1, 0, 4);                                                     // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                          // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                                                  // ADDI.W  #$B,D1
    move_w(D2, 0x10, 8);                                                 // MOVE.W  #$10,D2
    move_w(D3, 0x11, 8);                                                 // MOVE.W  #$11,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x010F86, 0x010F8A, 18)) return;   // BSR.W   obj_solid_contact
    tst_b(D4, 4);                                                        // TST.B   D4
    if (bpl()) goto l_standing_test;                                     // BPL.S   l_standing_test
    move_b(mem_b(lead + step_contact), D4,
           12);    // MOVE.B  D4,$36(A2) (native only, not in the game: the report goes to the lead read above; changes: memory $FFD000-$FFEFFF)
l_standing_test:   // $010F92
    btst(mem_b(A0 + obj_status), status_player_standing, 16);   // BTST    #3,$22(A0)
    if (beq()) goto l_done;                                     // BEQ.S   l_done
    move_b(mem_b(lead + step_contact), 1,
           16);     // MOVE.B  #1,$36(A2) (native only, not in the game: the report goes to the lead read above; changes: memory $FFD000-$FFEFFF)
l_done:             // $010FA0
    return rts();   // RTS
}

// $010FAA obj_step_blocks_wait_stand: once the player has stood on a block, 30 frames,
// then the next step.
void obj_step_blocks_wait_stand() {
    tst_w(mem_w(A0 + step_timer), 12);                     // TST.W   $34(A0)
    if (bne()) goto l_count;                               // BNE.S   l_count
    cmp_b(mem_b(A0 + step_contact), 1, 16);                // CMPI.B  #1,$36(A0)
    if (bne()) goto l_done;                                // BNE.S   l_done
    move_w(mem_w(A0 + step_timer), step_stand_wait, 16);   // MOVE.W  #$1E,$34(A0)
l_done:                                                    // $010FBE
    return rts();                                          // RTS
l_count:                                                   // $010FC0
    sub_w(mem_w(A0 + step_timer), 1, 16);                  // SUBQ.W  #1,$34(A0)
    if (bne()) goto l_done;                                // BNE.S   l_done
    add_b(mem_b(A0 + obj_variant), 1, 16);                 // ADDQ.B  #1,$28(A0)
    return rts();                                          // RTS
}

// $010FCC obj_step_blocks_wait_hit: once the player has struck a block from below, 60
// frames of shaking (neighbours 1 pixel apart, swapping every 4 frames), then the next
// step.
void obj_step_blocks_wait_hit() {
    tst_w(mem_w(A0 + step_timer), 12);                   // TST.W   $34(A0)
    if (bne()) goto l_count;                             // BNE.S   l_count
    tst_b(mem_b(A0 + step_contact), 12);                 // TST.B   $36(A0)
    if (bpl()) goto l_done;                              // BPL.S   l_done
    move_w(mem_w(A0 + step_timer), step_hit_wait, 16);   // MOVE.W  #$3C,$34(A0)
l_done:                                                  // $010FDE
    return rts();                                        // RTS
l_count:                                                 // $010FE0
    sub_w(mem_w(A0 + step_timer), 1, 16);                // SUBQ.W  #1,$34(A0)
    if (bne()) goto l_shake;                             // BNE.S   l_shake
    add_b(mem_b(A0 + obj_variant), 1, 16);               // ADDQ.B  #1,$28(A0)
    return rts();                                        // RTS
l_shake:                                                 // $010FEC
    lea(A1, A0 + step_offsets, 8);                       // LEA     $38(A0),A1
    move_w(D0, mem_w(A0 + step_timer), 12);              // MOVE.W  $34(A0),D0
    lsr_b(D0, 2, 10);                                    // LSR.B   #2,D0
    and_b(D0, 1, 8);                                     // ANDI.B  #1,D0
    move_b(mem_b(postinc(A1)), D0, 8);                   // MOVE.B  D0,(A1)+
    eor_b(D0, 1, 8);                                     // EORI.B  #1,D0
    move_b(mem_b(postinc(A1)), D0, 8);                   // MOVE.B  D0,(A1)+
    eor_b(D0, 1, 8);                                     // EORI.B  #1,D0
    move_b(mem_b(postinc(A1)), D0, 8);                   // MOVE.B  D0,(A1)+
    eor_b(D0, 1, 8);                                     // EORI.B  #1,D0
    move_b(mem_b(postinc(A1)), D0, 8);                   // MOVE.B  D0,(A1)+
    return rts();                                        // RTS
}

// $011010 obj_step_blocks_fall: until the first displacement reaches $80, it grows by 1
// and the others follow at 3/4, 1/2 and 1/4 of it (whole parts of 16.16 steps).
// short by 2 bytes: $01103A-$01103B, after these instructions, are not translated; nothing
// runs in their place.
void obj_step_blocks_fall() {
    lea(A1, A0 + step_offsets, 8);           // LEA     $38(A0),A1
    cmp_b(mem_b(A1), step_fall_depth, 12);   // CMPI.B  #$80,(A1)
    if (beq()) goto l_end;                   // BEQ.S   l_end
    add_b(mem_b(A1), 1, 12);                 // ADDQ.B  #1,(A1)
    moveq(D1, 0, 4);                         // MOVEQ   #0,D1
    move_b(D1, mem_b(postinc(A1)), 8);       // MOVE.B  (A1)+,D1
    swap(D1, 4);                             // SWAP    D1
    lsr_l(D1, 1, 10);                        // LSR.L   #1,D1
    move_l(D2, D1, 4);                       // MOVE.L  D1,D2
    lsr_l(D1, 1, 10);                        // LSR.L   #1,D1
    move_l(D3, D1, 4);                       // MOVE.L  D1,D3
    add_l(D3, D2, 8);                        // ADD.L   D2,D3
    swap(D1, 4);                             // SWAP    D1
    swap(D2, 4);                             // SWAP    D2
    swap(D3, 4);                             // SWAP    D3
    move_b(mem_b(postinc(A1)), D3, 8);       // MOVE.B  D3,(A1)+
    move_b(mem_b(postinc(A1)), D2, 8);       // MOVE.B  D2,(A1)+
    move_b(mem_b(postinc(A1)), D1, 8);       // MOVE.B  D1,(A1)+
l_end:                                       // $011038
    return rts();                            // RTS
}
