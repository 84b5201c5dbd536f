// vertical_crusher.cpp — the vertical crusher: up to four parts sharing the placed x. The
// main block moves down from its rest position and back by its kind: with a switch flag
// (out while clear, back while set, jammed at $10 by a push block resting on it), on a
// timer, not at all, or waiting for the player and then turning into the next kind. It
// publishes its y in crusher_y and kills a player standing on it while it is less than
// 16 pixels out.
#include "game_ram.h"   // scrl, fcnt_low_byte
#include "hazards/crushers.h"
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact, player_kill
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $00B67C obj_vertical_crusher: jump by routine through the table.
void obj_vertical_crusher() {
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                          // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(vertical_crusher_routines, D0)), 14);      // MOVE.W  vertical_crusher_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(vertical_crusher_routines, D1)), 14);   // JMP     vertical_crusher_routines(PC,D1.W)
}

// $00B6B2 vertical_crusher_init: a bit-7 variant is replaced from the switch table
// (which also gives the watched switch); the distance by kind, kind 0 starting fully
// out; then the parts, the object itself first.
void vertical_crusher_init() {
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                             // MOVE.B  $28(A0),D0
    if (bpl()) goto l_kind;                                              // BPL.S   l_kind
    and_b(D0, 0x7F, 8);                                                  // ANDI.B  #$7F,D0
    add_w(D0, D0, 4);                                                    // ADD.W   D0,D0
    lea(A2, idx_w(vertical_crusher_switch_table, D0), 12);               // LEA     vertical_crusher_switch_table(PC,D0.W),A2
    move_b(mem_b(A0 + crusher_switch), mem_b(postinc(A2)), 16);          // MOVE.B  (A2)+,$3A(A0)
    move_b(D0, mem_b(postinc(A2)), 8);                                   // MOVE.B  (A2)+,D0
    move_b(mem_b(A0 + obj_variant), D0, 12);                             // MOVE.B  D0,$28(A0)
l_kind:                                                                  // $00B6CE
    and_b(D0, 0x0F, 8);                                                  // ANDI.B  #$0F,D0
    add_w(D0, D0, 4);                                                    // ADD.W   D0,D0
    move_w(D2, mem_w(idx_w(vertical_crusher_distance_table, D0)), 14);   // MOVE.W  vertical_crusher_distance_table(PC,D0.W),D2
    tst_w(D0, 4);                                                        // TST.W   D0
    if (bne()) goto l_parts;                                             // BNE.S   l_parts
    move_w(mem_w(A0 + crusher_offset), D2, 12);                          // MOVE.W  D2,$32(A0)
l_parts:                                                                 // $00B6E0
    lea(A2, vertical_crusher_part_table, 12);                            // LEA     (vertical_crusher_part_table).L,A2
    movea_l(A1, A0, 4);                                                  // MOVEA.L A0,A1
    moveq(D1, 3, 4);                                                     // MOVEQ   #3,D1
    return jmp(entry::vertical_crusher_part, 10);                        // BRA.S   vertical_crusher_part
}

// $00B6EC vertical_crusher_next_part: a free slot after the object, or the end.
void vertical_crusher_next_part() {
    if (jsr(entry::obj_find_free_after, 0x00B6EC, 0x00B6F0, 18)) return;   // BSR.W   obj_find_free_after
    if (bne()) return tail(entry::vertical_crusher_init_end);              // BNE.W   vertical_crusher_init_end
    return tail(entry::vertical_crusher_part);                             // (falls into the part set-up)
}

// $00B6F4 vertical_crusher_part: one part from the table entry at A2 into A1. The
// harmful frame-1 part is dropped in variants $2x (the next entry goes into the same
// slot); in others it is wide and harmful.
void vertical_crusher_part() {
l_setup:                                                             // $00B6F4
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);         // MOVE.B  (A2)+,$24(A1)
    move_b(mem_b(A1), obj_id_vertical_crusher, 12);                  // MOVE.B  #$31,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_b(D0, mem_b(postinc(A2)), 8);                               // MOVE.B  (A2)+,D0
    ext_w(D0, 4);                                                    // EXT.W   D0
    add_w(D0, mem_w(A0 + obj_y), 12);                                // ADD.W   $0C(A0),D0
    move_w(mem_w(A1 + obj_y), D0, 12);                               // MOVE.W  D0,$0C(A1)
    move_l(mem_l(A1 + obj_sprite_map), vertical_crusher_map, 24);    // MOVE.L  #vertical_crusher_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), crusher_tile_base, 16);        // MOVE.W  #$0300,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,$01(A1)
    move_w(mem_w(A1 + crusher_base), mem_w(A1 + obj_y), 20);         // MOVE.W  $0C(A1),$30(A1)
    move_b(mem_b(A1 + obj_variant), mem_b(A0 + obj_variant), 20);    // MOVE.B  $28(A0),$28(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x10, 16);                    // MOVE.B  #$10,$19(A1)
    move_w(mem_w(A1 + crusher_distance), D2, 12);                    // MOVE.W  D2,$34(A1)
    move_b(mem_b(A1 + obj_draw_level), 4, 16);                       // MOVE.B  #4,$18(A1)
    move_b(mem_b(A1 + obj_map_frame), mem_b(postinc(A2)), 16);       // MOVE.B  (A2)+,$1A(A1)
    cmp_b(mem_b(A1 + obj_map_frame), 1, 16);                         // CMPI.B  #1,$1A(A1)
    if (bne()) goto l_parent;                                        // BNE.S   l_parent
    move_b(D0, mem_b(A0 + obj_variant), 12);                         // MOVE.B  $28(A0),D0
    lsr_b(D0, 4, 14);                                                // LSR.B   #4,D0
    cmp_b(D0, 2, 8);                                                 // CMPI.B  #2,D0
    if (beq()) goto l_drop;                                          // BEQ.S   l_drop
    move_b(mem_b(A1 + obj_draw_width), 0x38, 16);                    // MOVE.B  #$38,$19(A1)
    move_b(mem_b(A1 + obj_touch_type), vertical_crusher_harm, 16);   // MOVE.B  #$90,$20(A1)
l_parent:                                                            // $00B762
    move_l(mem_l(A1 + crusher_parent), A0, 16);                      // MOVE.L  A0,$3C(A1)
    if (dbf(D1)) return tail(entry::vertical_crusher_next_part);     // DBF     D1,vertical_crusher_next_part
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                       // MOVE.B  #3,$18(A1)
    return jmp(entry::vertical_crusher_init_end, 10);                // BRA.S   vertical_crusher_init_end
l_drop:                                                              // $00B772
    sub_w(D1, 1, 4);                                                 // SUBQ.W  #1,D1
    bra();                                                           // BRA.W   l_setup
    goto l_setup;
}

// $00B778 vertical_crusher_init_end: the main block's width and frame from the shape
// table (variant bits 4-6), then its first frame as routine 2.
// followed by: data at $00B792
void vertical_crusher_init_end() {
    moveq(D0, 0, 4);                                                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                                     // MOVE.B  $28(A0),D0
    lsr_w(D0, 3, 12);                                                                            // LSR.W   #3,D0
    and_w(D0, 0x0E, 8);                                                                          // ANDI.W  #$0E,D0
    move_b(mem_b(A0 + obj_draw_width), mem_b(idx_w(vertical_crusher_shape_table, D0)), 22);      // MOVE.B  vertical_crusher_shape_table(PC,D0.W),$19(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(idx_w(vertical_crusher_shape_table + 1, D0)), 22);   // MOVE.B  vertical_crusher_shape_table+1(PC,D0.W),$1A(A0)
    return jmp(entry::vertical_crusher_main, 10);                                                // BRA.S   vertical_crusher_main
}

// $00B798 vertical_crusher_main: move, publish y, solid; a player standing on it while
// it is less than 16 pixels out is killed.
void vertical_crusher_main() {
    if (jsr(entry::vertical_crusher_move, 0x00B798, 0x00B79C, 18)) return;   // BSR.W   vertical_crusher_move
    move_w(mem_w(abs_w(crusher_y)), mem_w(A0 + obj_y), 20);                  // MOVE.W  $0C(A0),(crusher_y).W
    moveq(D1, 0, 4);                                                         // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                              // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                                                      // ADDI.W  #$0B,D1
    moveq(D2, 0x0C, 4);                                                      // MOVEQ   #$0C,D2
    move_w(D3, D2, 4);                                                       // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                         // ADDQ.W  #1,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                       // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00B7B6, 0x00B7BC, 20)) return;       // JSR     (obj_solid_contact).L
    btst(mem_b(A0 + obj_status), status_player_standing, 16);                // BTST    #3,$22(A0)
    if (beq()) return tail(entry::vertical_crusher_display);                 // BEQ.S   vertical_crusher_display
    cmp_b(mem_b(A0 + crusher_offset), 0x10, 16);                             // CMPI.B  #$10,$32(A0)
    if (bcc()) return tail(entry::vertical_crusher_display);                 // BCC.S   vertical_crusher_display
    movea_l(A2, A0, 4);                                                      // MOVEA.L A0,A2
    lea(A0, abs_w(obj0), 8);                                                 // LEA     (obj0).W,A0
    if (jsr(entry::player_kill, 0x00B7D2, 0x00B7D8, 20)) return;             // JSR     (player_kill).L
    movea_l(A0, A2, 4);                                                      // MOVEA.L A2,A0
    return tail(entry::vertical_crusher_display);                            // (falls into the display)
}

// $00B7DA vertical_crusher_display: queue for display, then the range test.
void vertical_crusher_display() {
    if (jsr(entry::obj_queue_display, 0x00B7DA, 0x00B7E0, 20)) return;   // JSR     (obj_queue_display).L
    return jmp(entry::vertical_crusher_despawn, 10);                     // BRA.S   vertical_crusher_despawn
}

// $00B7E2 vertical_crusher_stretch: tall clipping box, frame 3 + (pixels out >> 5).
void vertical_crusher_stretch() {
    move_b(mem_b(A0 + obj_half_height), 0x80, 16);                 // MOVE.B  #$80,$16(A0)
    bset(mem_b(A0 + obj_draw_flags), draw_flag_clip_height, 20);   // BSET    #4,$01(A0)
    movea_l(A1, mem_l(A0 + crusher_parent), 16);                   // MOVEA.L $3C(A0),A1
    move_b(D0, mem_b(A1 + crusher_offset), 12);                    // MOVE.B  $32(A1),D0
    lsr_b(D0, 5, 16);                                              // LSR.B   #5,D0
    add_b(D0, 3, 4);                                               // ADDQ.B  #3,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                     // MOVE.B  D0,$1A(A0)
    return tail(entry::vertical_crusher_follow);                   // (falls into the following part)
}

// $00B7FE vertical_crusher_follow: y = base + the main block's whole pixels out.
void vertical_crusher_follow() {
    movea_l(A1, mem_l(A0 + crusher_parent), 16);   // MOVEA.L $3C(A0),A1
    moveq(D0, 0, 4);                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + crusher_offset), 12);    // MOVE.B  $32(A1),D0
    add_w(D0, mem_w(A0 + crusher_base), 12);       // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);             // MOVE.W  D0,$0C(A0)
    return tail(entry::vertical_crusher_fixed);    // (falls into the fixed part)
}

// $00B810 vertical_crusher_fixed: queue for display, then the range test.
void vertical_crusher_fixed() {
    if (jsr(entry::obj_queue_display, 0x00B810, 0x00B814, 18)) return;   // BSR.W   obj_queue_display
    return tail(entry::vertical_crusher_despawn);                        // (falls into the range test)
}

// $00B814 vertical_crusher_despawn: the range test on the part's own x.
void vertical_crusher_despawn() {
    move_w(D0, mem_w(A0 + obj_x), 12);           // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(0x00B82A)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return rts();                                // RTS
}

// $00B834 vertical_crusher_move: jump by kind (variant bits 0-3) through the kind table.
void vertical_crusher_move() {
    move_b(D0, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                            // ANDI.W  #$0F,D0
    add_w(D0, D0, 4);                                              // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(vertical_crusher_kinds, D0)), 14);      // MOVE.W  vertical_crusher_kinds(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(vertical_crusher_kinds, D1)), 14);   // JMP     vertical_crusher_kinds(PC,D1.W)
}

// $00B854 vertical_crusher_switch: out while the watched switch byte is 0 ($BD on
// arrival when drawn); back at $80 per frame while it is set ($C7 every 16 frames when
// drawn), stopping at 0 or jammed at $10xx while crusher_y is negative.
void vertical_crusher_switch() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + crusher_switch), 12);                      // MOVE.B  $3A(A0),D0
    lea(A2, abs_w(switch_flags), 8);                                 // LEA     (switch_flags).W,A2
    tst_b(mem_b(idx_w(A2, D0)), 14);                                 // TST.B   (A2,D0.W)
    if (bne()) goto l_back;                                          // BNE.S   l_back
    move_w(D1, mem_w(A0 + crusher_distance), 12);                    // MOVE.W  $34(A0),D1
    cmp_w(D1, mem_w(A0 + crusher_offset), 12);                       // CMP.W   $32(A0),D1
    if (beq()) return tail(entry::vertical_crusher_set_y);           // BEQ.S   vertical_crusher_set_y
    move_w(D0, mem_w(A0 + obj_yvel), 12);                            // MOVE.W  $12(A0),D0
    add_w(mem_w(A0 + obj_yvel), crusher_accel, 20);                  // ADDI.W  #$70,$12(A0)
    add_w(mem_w(A0 + crusher_offset), D0, 16);                       // ADD.W   D0,$32(A0)
    cmp_w(D1, mem_w(A0 + crusher_offset), 12);                       // CMP.W   $32(A0),D1
    if (bhi()) return tail(entry::vertical_crusher_set_y);           // BHI.S   vertical_crusher_set_y
    move_w(mem_w(A0 + crusher_offset), D1, 12);                      // MOVE.W  D1,$32(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                 // CLR.W   $12(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                           // TST.B   $01(A0)
    if (bpl()) return tail(entry::vertical_crusher_set_y);           // BPL.S   vertical_crusher_set_y
    move_w(D0, sound_crusher_arrive, 8);                             // MOVE.W  #$BD,D0
    if (jsr(entry::snd_request_b, 0x00B894, 0x00B89A, 20)) return;   // JSR     (snd_request_b).L
    return jmp(entry::vertical_crusher_set_y, 10);                   // BRA.S   vertical_crusher_set_y
l_back:                                                              // $00B89C
    tst_w(mem_w(abs_w(crusher_y)), 12);                              // TST.W   (crusher_y).W
    if (bpl()) goto l_not_jammed;                                    // BPL.S   l_not_jammed
    cmp_b(mem_b(A0 + crusher_offset), 0x10, 16);                     // CMPI.B  #$10,$32(A0)
    if (beq()) goto l_stop;                                          // BEQ.S   l_stop
l_not_jammed:                                                        // $00B8AA
    tst_w(mem_w(A0 + crusher_offset), 12);                           // TST.W   $32(A0)
    if (bne()) goto l_move;                                          // BNE.S   l_move
l_stop:                                                              // $00B8B0
    clr_w(mem_w(A0 + obj_yvel), 16);                                 // CLR.W   $12(A0)
    return jmp(entry::vertical_crusher_set_y, 10);                   // BRA.S   vertical_crusher_set_y
l_move:                                                              // $00B8B6
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                     // MOVE.B  (fcnt_low_byte).W,D0
    and_b(D0, 0x0F, 8);                                              // ANDI.B  #$0F,D0
    if (bne()) goto l_sub;                                           // BNE.S   l_sub
    tst_b(mem_b(A0 + obj_draw_flags), 12);                           // TST.B   $01(A0)
    if (bpl()) goto l_sub;                                           // BPL.S   l_sub
    move_w(D0, sound_crusher_back, 8);                               // MOVE.W  #$C7,D0
    if (jsr(entry::snd_request_b, 0x00B8CA, 0x00B8D0, 20)) return;   // JSR     (snd_request_b).L
l_sub:                                                               // $00B8D0
    sub_w(mem_w(A0 + crusher_offset), crusher_back_speed, 20);       // SUBI.W  #$80,$32(A0)
    if (bcc()) return tail(entry::vertical_crusher_set_y);           // BCC.S   vertical_crusher_set_y
    clr_w(mem_w(A0 + crusher_offset), 16);                           // CLR.W   $32(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                 // CLR.W   $12(A0)
    return tail(entry::vertical_crusher_set_y);                      // (falls into the y)
}

// $00B8E0 vertical_crusher_set_y: y = base + whole pixels out.
void vertical_crusher_set_y() {
    moveq(D0, 0, 4);                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + crusher_offset), 12);   // MOVE.B  $32(A0),D0
    add_w(D0, mem_w(A0 + crusher_base), 12);      // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);            // MOVE.W  D0,$0C(A0)
    return rts();                                 // RTS
}

// $00B8F0 vertical_crusher_cycle: out to the distance ($BD on arrival when drawn), hold
// 60 frames, back at $80 per frame ($C7 every 16 frames when drawn), then out again.
void vertical_crusher_cycle() {
    tst_w(mem_w(A0 + crusher_phase), 12);                            // TST.W   $36(A0)
    if (bne()) goto l_hold;                                          // BNE.S   l_hold
    move_w(D1, mem_w(A0 + crusher_distance), 12);                    // MOVE.W  $34(A0),D1
    cmp_w(D1, mem_w(A0 + crusher_offset), 12);                       // CMP.W   $32(A0),D1
    if (beq()) return tail(entry::vertical_crusher_set_y);           // BEQ.S   vertical_crusher_set_y
    move_w(D0, mem_w(A0 + obj_yvel), 12);                            // MOVE.W  $12(A0),D0
    add_w(mem_w(A0 + obj_yvel), crusher_accel, 20);                  // ADDI.W  #$70,$12(A0)
    add_w(mem_w(A0 + crusher_offset), D0, 16);                       // ADD.W   D0,$32(A0)
    cmp_w(D1, mem_w(A0 + crusher_offset), 12);                       // CMP.W   $32(A0),D1
    if (bhi()) return tail(entry::vertical_crusher_set_y);           // BHI.S   vertical_crusher_set_y
    move_w(mem_w(A0 + crusher_offset), D1, 12);                      // MOVE.W  D1,$32(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                 // CLR.W   $12(A0)
    move_w(mem_w(A0 + crusher_phase), 1, 16);                        // MOVE.W  #1,$36(A0)
    move_w(mem_w(A0 + crusher_hold), crusher_hold_frames, 16);       // MOVE.W  #60,$38(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                           // TST.B   $01(A0)
    if (bpl()) return tail(entry::vertical_crusher_set_y);           // BPL.S   vertical_crusher_set_y
    move_w(D0, sound_crusher_arrive, 8);                             // MOVE.W  #$BD,D0
    if (jsr(entry::snd_request_b, 0x00B932, 0x00B938, 20)) return;   // JSR     (snd_request_b).L
    return jmp(entry::vertical_crusher_set_y, 10);                   // BRA.S   vertical_crusher_set_y
l_hold:                                                              // $00B93A
    tst_w(mem_w(A0 + crusher_hold), 12);                             // TST.W   $38(A0)
    if (beq()) goto l_back;                                          // BEQ.S   l_back
    sub_w(mem_w(A0 + crusher_hold), 1, 16);                          // SUBQ.W  #1,$38(A0)
    return jmp(entry::vertical_crusher_set_y, 10);                   // BRA.S   vertical_crusher_set_y
l_back:                                                              // $00B946
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                     // MOVE.B  (fcnt_low_byte).W,D0
    and_b(D0, 0x0F, 8);                                              // ANDI.B  #$0F,D0
    if (bne()) goto l_sub;                                           // BNE.S   l_sub
    tst_b(mem_b(A0 + obj_draw_flags), 12);                           // TST.B   $01(A0)
    if (bpl()) goto l_sub;                                           // BPL.S   l_sub
    move_w(D0, sound_crusher_back, 8);                               // MOVE.W  #$C7,D0
    if (jsr(entry::snd_request_b, 0x00B95A, 0x00B960, 20)) return;   // JSR     (snd_request_b).L
l_sub:                                                               // $00B960
    sub_w(mem_w(A0 + crusher_offset), crusher_back_speed, 20);       // SUBI.W  #$80,$32(A0)
    if (bcc()) return tail(entry::vertical_crusher_set_y);           // BCC.W   vertical_crusher_set_y
    move_w(mem_w(A0 + crusher_offset), 0, 16);                       // MOVE.W  #0,$32(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                             // MOVE.W  #0,$12(A0)
    move_w(mem_w(A0 + crusher_phase), 0, 16);                        // MOVE.W  #0,$36(A0)
    return jmp(entry::vertical_crusher_set_y, 10);                   // BRA.W   vertical_crusher_set_y
}

// $00B980 vertical_crusher_wait: within $8F pixels of the player's x the kind becomes
// the next one from the next frame on.
void vertical_crusher_wait() {
    move_w(D0, mem_w(abs_w(player_x)), 12);          // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                // SUB.W   $08(A0),D0
    if (bcc()) goto l_distance;                      // BCC.S   l_distance
    neg_w(D0, 4);                                    // NEG.W   D0
l_distance:                                          // $00B98C
    cmp_w(D0, 0x90, 8);                              // CMPI.W  #$90,D0
    if (bcc()) goto l_set;                           // BCC.S   l_set
    add_b(mem_b(A0 + obj_variant), 1, 16);           // ADDQ.B  #1,$28(A0)
l_set:                                               // $00B996
    return jmp(entry::vertical_crusher_set_y, 10);   // BRA.W   vertical_crusher_set_y
}
