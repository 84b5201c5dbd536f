// horizontal_crusher.cpp — the horizontal crusher: up to four parts sharing the placed
// y; the main block slides out to the left, accelerating, holds 60 frames, slides back
// at half a pixel per frame and starts again at once. The other parts follow it, change
// frame with it or stay; frame-1 parts hurt. All parts despawn by the main block's start.
#include "game_ram.h"   // scrl
#include "hazards/crushers.h"
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $00B99A obj_horizontal_crusher: jump by routine through the table.
void obj_horizontal_crusher() {
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                            // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(horizontal_crusher_routines, D0)), 14);      // MOVE.W  horizontal_crusher_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(horizontal_crusher_routines, D1)), 14);   // JMP     horizontal_crusher_routines(PC,D1.W)
}

// $00B9C4 horizontal_crusher_init: the distance by variant, then the parts from the
// table: the object itself first, then slots after it while they are free.
void horizontal_crusher_init() {
    moveq(D0, 0, 4);                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                               // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                      // ADD.W   D0,D0
    move_w(D2, mem_w(idx_w(horizontal_crusher_distance_table, D0)), 14);   // MOVE.W  horizontal_crusher_distance_table(PC,D0.W),D2
    lea(A2, horizontal_crusher_part_table, 12);                            // LEA     (horizontal_crusher_part_table).L,A2
    movea_l(A1, A0, 4);                                                    // MOVEA.L A0,A1
    moveq(D1, 3, 4);                                                       // MOVEQ   #3,D1
    bra();                                                                 // BRA.S   l_setup
    goto l_setup;
l_next:                                                                    // $00B9DC
    if (jsr(entry::obj_find_free_after, 0x00B9DC, 0x00B9E2, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) goto l_done;                                                // BNE.S   l_done
l_setup:                                                                   // $00B9E4
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);               // MOVE.B  (A2)+,$24(A1)
    move_b(mem_b(A1), obj_id_horizontal_crusher, 12);                      // MOVE.B  #$45,(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_b(D0, mem_b(postinc(A2)), 8);                                     // MOVE.B  (A2)+,D0
    ext_w(D0, 4);                                                          // EXT.W   D0
    add_w(D0, mem_w(A0 + obj_x), 12);                                      // ADD.W   $08(A0),D0
    move_w(mem_w(A1 + obj_x), D0, 12);                                     // MOVE.W  D0,$08(A1)
    move_l(mem_l(A1 + obj_sprite_map), horizontal_crusher_map, 24);        // MOVE.L  #horizontal_crusher_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), crusher_tile_base, 16);              // MOVE.W  #$0300,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                             // MOVE.B  #4,$01(A1)
    move_w(mem_w(A1 + crusher_base), mem_w(A1 + obj_x), 20);               // MOVE.W  $08(A1),$30(A1)
    move_w(mem_w(A1 + crusher_origin_x), mem_w(A0 + obj_x), 20);           // MOVE.W  $08(A0),$3A(A1)
    move_b(mem_b(A1 + obj_variant), mem_b(A0 + obj_variant), 20);          // MOVE.B  $28(A0),$28(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x20, 16);                          // MOVE.B  #$20,$19(A1)
    move_w(mem_w(A1 + crusher_distance), D2, 12);                          // MOVE.W  D2,$34(A1)
    move_b(mem_b(A1 + obj_draw_level), 4, 16);                             // MOVE.B  #4,$18(A1)
    cmp_b(mem_b(A2), 1, 12);                                               // CMPI.B  #1,(A2)
    if (bne()) goto l_frame;                                               // BNE.S   l_frame
    move_b(mem_b(A1 + obj_touch_type), horizontal_crusher_harm, 16);       // MOVE.B  #$91,$20(A1)
l_frame:                                                                   // $00BA40
    move_b(mem_b(A1 + obj_map_frame), mem_b(postinc(A2)), 16);             // MOVE.B  (A2)+,$1A(A1)
    move_l(mem_l(A1 + crusher_parent), A0, 16);                            // MOVE.L  A0,$3C(A1)
    if (dbf(D1)) goto l_next;                                              // DBF     D1,l_next
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                             // MOVE.B  #3,$18(A1)
l_done:                                                                    // $00BA52
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                          // MOVE.B  #$10,$19(A0)
    return tail(entry::horizontal_crusher_main);                           // (falls into routine 2)
}

// $00BA58 horizontal_crusher_main: move, then solid (carrying a standing player by the
// move), display and the range test.
void horizontal_crusher_main() {
    push_w(mem_w(A0 + obj_x), 16);                                             // MOVE.W  $08(A0),-(SP)
    if (jsr(entry::horizontal_crusher_move, 0x00BA5C, 0x00BA60, 18)) return;   // BSR.W   horizontal_crusher_move
    move_w(D1, 0x17, 8);                                                       // MOVE.W  #$17,D1
    move_w(D2, 0x20, 8);                                                       // MOVE.W  #$20,D2
    move_w(D3, 0x20, 8);                                                       // MOVE.W  #$20,D3
    pop_w(D4, 8);                                                              // MOVE.W  (SP)+,D4
    if (jsr(entry::obj_solid_contact, 0x00BA6E, 0x00BA72, 18)) return;         // BSR.W   obj_solid_contact
    if (jsr(entry::obj_queue_display, 0x00BA72, 0x00BA76, 18)) return;         // BSR.W   obj_queue_display
    return jmp(entry::horizontal_crusher_despawn, 10);                         // BRA.W   horizontal_crusher_despawn
}

// $00BA7A horizontal_crusher_frame: frame 3 + ((main block's pixels + $10) >> 5), in 8 bits.
void horizontal_crusher_frame() {
    movea_l(A1, mem_l(A0 + crusher_parent), 16);     // MOVEA.L $3C(A0),A1
    move_b(D0, mem_b(A1 + crusher_offset), 12);      // MOVE.B  $32(A1),D0
    add_b(D0, 0x10, 8);                              // ADDI.B  #$10,D0
    lsr_b(D0, 5, 16);                                // LSR.B   #5,D0
    add_b(D0, 3, 4);                                 // ADDQ.B  #3,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);       // MOVE.B  D0,$1A(A0)
    return tail(entry::horizontal_crusher_follow);   // (falls into the following part)
}

// $00BA8E horizontal_crusher_follow: x = base - the main block's whole pixels out.
void horizontal_crusher_follow() {
    movea_l(A1, mem_l(A0 + crusher_parent), 16);    // MOVEA.L $3C(A0),A1
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + crusher_offset), 12);     // MOVE.B  $32(A1),D0
    move_w(D1, mem_w(A0 + crusher_base), 12);       // MOVE.W  $30(A0),D1
    sub_w(D1, D0, 4);                               // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_x), D1, 12);              // MOVE.W  D1,$08(A0)
    return tail(entry::horizontal_crusher_fixed);   // (falls into the fixed part)
}

// $00BAA2 horizontal_crusher_fixed: queue for display, then the range test.
void horizontal_crusher_fixed() {
    if (jsr(entry::obj_queue_display, 0x00BAA2, 0x00BAA6, 18)) return;   // BSR.W   obj_queue_display
    return tail(entry::horizontal_crusher_despawn);                      // (falls into the range test)
}

// $00BAA6 horizontal_crusher_despawn: the range test on the main block's start x.
void horizontal_crusher_despawn() {
    move_w(D0, mem_w(A0 + crusher_origin_x), 12);   // MOVE.W  $3A(A0),D0
    and_w(D0, 0xFF80, 8);                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                               // SUB.W   D1,D0
    if (scene_hook(0x00BABC)) return;               // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);             // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);      // BHI.W   obj_delete
    return rts();                                   // RTS
}

// $00BAC6 horizontal_crusher_move: jump by variant through the movement table.
void horizontal_crusher_move() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                         // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(horizontal_crusher_moves, D0)), 14);      // MOVE.W  horizontal_crusher_moves(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(horizontal_crusher_moves, D1)), 14);   // JMP     horizontal_crusher_moves(PC,D1.W)
}

// $00BADA horizontal_crusher_cycle: out (xvel grows by $70) until the distance, hold 60
// frames, back at $80 per frame to 0; x = base - whole pixels out.
void horizontal_crusher_cycle() {
    tst_w(mem_w(A0 + crusher_phase), 12);                        // TST.W   $36(A0)
    if (bne()) goto l_hold;                                      // BNE.S   l_hold
    move_w(D1, mem_w(A0 + crusher_distance), 12);                // MOVE.W  $34(A0),D1
    cmp_w(D1, mem_w(A0 + crusher_offset), 12);                   // CMP.W   $32(A0),D1
    if (beq()) goto l_set_x;                                     // BEQ.S   l_set_x
    move_w(D0, mem_w(A0 + obj_xvel), 12);                        // MOVE.W  $10(A0),D0
    add_w(mem_w(A0 + obj_xvel), crusher_accel, 20);              // ADDI.W  #$70,$10(A0)
    add_w(mem_w(A0 + crusher_offset), D0, 16);                   // ADD.W   D0,$32(A0)
    cmp_w(D1, mem_w(A0 + crusher_offset), 12);                   // CMP.W   $32(A0),D1
    if (bhi()) goto l_set_x;                                     // BHI.S   l_set_x
    move_w(mem_w(A0 + crusher_offset), D1, 12);                  // MOVE.W  D1,$32(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                         // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + crusher_phase), 1, 16);                    // MOVE.W  #1,$36(A0)
    move_w(mem_w(A0 + crusher_hold), crusher_hold_frames, 16);   // MOVE.W  #60,$38(A0)
    bra();                                                       // BRA.S   l_set_x
    goto l_set_x;
l_hold:                                       // $00BB16
    tst_w(mem_w(A0 + crusher_hold), 12);      // TST.W   $38(A0)
    if (beq()) goto l_back;                   // BEQ.S   l_back
    sub_w(mem_w(A0 + crusher_hold), 1, 16);   // SUBQ.W  #1,$38(A0)
    bra();                                    // BRA.S   l_set_x
    goto l_set_x;
l_back:                                                          // $00BB22
    sub_w(mem_w(A0 + crusher_offset), crusher_back_speed, 20);   // SUBI.W  #$80,$32(A0)
    if (bcc()) goto l_set_x;                                     // BCC.S   l_set_x
    move_w(mem_w(A0 + crusher_offset), 0, 16);                   // MOVE.W  #0,$32(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                         // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + crusher_phase), 0, 16);                    // MOVE.W  #0,$36(A0)
l_set_x:                                                         // $00BB3C
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + crusher_offset), 12);                  // MOVE.B  $32(A0),D0
    move_w(D1, mem_w(A0 + crusher_base), 12);                    // MOVE.W  $30(A0),D1
    sub_w(D1, D0, 4);                                            // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_x), D1, 12);                           // MOVE.W  D1,$08(A0)
    return rts();                                                // RTS
}
