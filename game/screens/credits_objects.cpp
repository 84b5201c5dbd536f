// credits_objects.cpp — the final screen's figure (type $8B, $0059E2-$005AA1, its
// animation scripts follow) and the item icons (type $8C, $005AC2-$005BBB, the figure's
// mappings follow).
#include "game_ram.h"   // collected_count, credits_index, collected_list
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/credits.h"
#include "system/services.h"   // the cue and decompress routines

using namespace kit;

// $0059E2 obj_final_screen_figure: the routine by `routine`, then always displayed.
void obj_final_screen_figure() {
    moveq(D0, 0, 4);                                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(final_figure_routines, D0)), 14);                               // MOVE.W  final_figure_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(final_figure_routines, D1)), 0x0059EC, 0x0059F0, 22)) return;   // JSR     final_figure_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 12);                                              // JMP     (obj_queue_display).l
}

// $0059FE obj_final_screen_figure_init: the figure at (288, 244); without all six items
// it also calls the text sprite of entry 9 and the first icon, and shows animation 0.
void obj_final_screen_figure_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_x), final_figure_x, 16);                    // MOVE.W  #final_figure_x,8(A0)
    move_w(mem_w(A0 + obj_screen_y), final_figure_y, 16);             // MOVE.W  #final_figure_y,$A(A0)
    move_l(mem_l(A0 + obj_sprite_map), final_figure_mappings, 24);    // MOVE.L  #final_figure_mappings,4(A0)
    move_w(mem_w(A0 + obj_tile_base), final_figure_tile_base, 16);    // MOVE.W  #final_figure_tile_base,2(A0)
    move_b(mem_b(A0 + obj_draw_flags), 0, 16);                        // MOVE.B  #0,1(A0)
    move_b(mem_b(A0 + obj_draw_level), 2, 16);                        // MOVE.B  #2,$18(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                           // MOVE.B  #2,$1C(A0)
    cmp_b(mem_b(abs_w(collected_count)), special_items, 16);          // CMPI.B  #special_items,(collected_count).w
    if (beq()) return tail(entry::obj_final_screen_figure_animate);   // BEQ.S   obj_final_screen_figure_animate
    move_b(mem_b(abs_w(obj_slot_3)), obj_id_screen_sprite, 16);       // MOVE.B  #obj_id_screen_sprite,(obj_slot_3).w
    move_w(mem_w(abs_w(credits_index)), credits_pages, 16);           // MOVE.W  #credits_pages,(credits_index).w
    move_b(mem_b(abs_w(obj_slot_32)), obj_id_final_item, 16);         // MOVE.B  #obj_id_final_item,(obj_slot_32).w
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                           // MOVE.B  #0,$1C(A0)
    return tail(entry::obj_final_screen_figure_animate);              // (falls into ..._animate)
}

// $005A4E obj_final_screen_figure_animate: its script; the script's routine advance
// moves it on to the send.
void obj_final_screen_figure_animate() {
    lea(A1, final_figure_anims, 12);      // LEA     (final_figure_anims).l,A1
    return jmp(entry::obj_animate, 12);   // JMP     (obj_animate).l
}

// $005A5A obj_final_screen_figure_throw: sends all six icon slots 16 angle units on (back
// after an odd animation) with a speed of 2 a frame, shows the next frame and waits.
void obj_final_screen_figure_throw() {
    add_b(mem_b(A0 + obj_routine), 2, 16);   // ADDQ.B  #2,$24(A0)
    moveq(D0, final_figure_step, 4);         // MOVEQ   #final_figure_step,D0
    btst(mem_b(A0 + obj_anim_id), 0, 16);    // BTST    #0,$1C(A0)
    if (beq()) goto l_005A6A;                // BEQ.S   l_005A6A
    neg_w(D0, 4);                            // NEG.W   D0
l_005A6A:
    lea(A1, abs_w(obj_slot_32), 8);    // LEA     (obj_slot_32).w,A1
    moveq(D1, special_items - 1, 4);   // MOVEQ   #special_items-1,D1
l_005A70:
    move_b(mem_b(A1 + item_speed), D0, 12);                                // MOVE.B  D0,$3E(A1)
    move_w(D2, D0, 4);                                                     // MOVE.W  D0,D2
    asl_w(D2, 3, 12);                                                      // ASL.W   #3,D2
    add_b(mem_b(A1 + obj_angle), D2, 16);                                  // ADD.B   D2,$26(A1)
    lea(A1, A1 + obj_record_size, 8);                                      // LEA     $40(A1),A1
    if (dbf(D1)) goto l_005A70;                                            // DBF     D1,l_005A70
    add_b(mem_b(A0 + obj_map_frame), 1, 16);                               // ADDQ.B  #1,$1A(A0)
    move_w(mem_w(A0 + final_figure_wait), final_figure_wait_frames, 16);   // MOVE.W  #final_figure_wait_frames,$30(A0)
    return tail(entry::obj_final_screen_figure_wait);                      // (falls into ..._wait)
}

// $005A8E obj_final_screen_figure_wait: 113 frames, then the other animation.
void obj_final_screen_figure_wait() {
    sub_w(mem_w(A0 + final_figure_wait), 1, 16);   // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_005AA0;                      // BPL.S   l_005AA0
    bchg(mem_b(A0 + obj_anim_id), 0, 20);          // BCHG    #0,$1C(A0)
    move_b(mem_b(A0 + obj_routine), 2, 16);        // MOVE.B  #2,$24(A0)
l_005AA0:
    return rts();   // RTS
}

// $005AC2 obj_final_screen_item: the routine by `routine`, then always displayed.
void obj_final_screen_item() {
    moveq(D0, 0, 4);                                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                             // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(final_item_routines, D0)), 14);                               // MOVE.W  final_item_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(final_item_routines, D1)), 0x005ACC, 0x005AD0, 22)) return;   // JSR     final_item_routines(PC,D1.W)
    return jmp(entry::obj_queue_display, 12);                                            // JMP     (obj_queue_display).l
}

// $005ADA obj_final_screen_item_init: one icon per item not won, in its own slot and the
// slots after it, showing the missing item numbers in increasing order, resting at angle
// $80 with delays 0, 10, 20, ... A count of won items above six would ask for more than
// six slots: the icons then stop at the sixth. The count and the list are read by their
// short addresses, as everywhere else in the game: the routine's bytes, from its entry to
// obj_final_screen_item_move's, hold the loop's branch back and its DBF only so.
void obj_final_screen_item_init() {
    movea_l(A1, A0, 4);                             // MOVEA.L A0,A1
    moveq(D2, 0, 4);                                // MOVEQ   #0,D2
    moveq(D3, 0, 4);                                // MOVEQ   #0,D3
    moveq(D1, special_items, 4);                    // MOVEQ   #special_items,D1
    sub_b(D1, mem_b(abs_w(collected_count)), 12);   // SUB.B   (collected_count).w,D1
    sub_w(D1, 1, 4);                                // SUBQ.W  #1,D1
    // (native only, not in the game: the count of icon slots filled, for the bound below; changes: none)
    u32 icons = 0;   // slots filled (the bound on the loop)
l_005AE8:
    // (native only, not in the game: a count above six leaves D1 negative, and the 68000 loop would go on over the rest of the object table and past it: the
    // icons stop at the sixth slot. The memory named is the whole space: the slot pointer walks on past the table's end through RAM and wraps into the ROM's
    // addresses; changes: flow -> obj_final_screen_item_move, flags, memory $000000-$FFFFFF, D0-D4, A1, A7)
    if (kit_departs(icons == special_items)) return tail(entry::obj_final_screen_item_move);
    move_b(mem_b(A1), obj_id_final_item, 12);                      // MOVE.B  #obj_id_final_item,(A1)
    add_b(mem_b(A1 + obj_routine), 2, 16);                         // ADDQ.B  #2,$24(A1)
    move_l(mem_l(A1 + obj_sprite_map), final_item_mappings, 24);   // MOVE.L  #final_item_mappings,4(A1)
    move_w(mem_w(A1 + obj_tile_base), final_item_tile_base, 16);   // MOVE.W  #final_item_tile_base,2(A1)
    move_b(mem_b(A1 + obj_draw_flags), 0, 16);                     // MOVE.B  #0,1(A1)
    move_b(mem_b(A1 + obj_draw_level), 1, 16);                     // MOVE.B  #1,$18(A1)
    move_w(mem_w(A1 + obj_x), final_item_x, 16);                   // MOVE.W  #final_item_x,8(A1)
    move_w(mem_w(A1 + item_centre_x), final_item_centre_x, 16);    // MOVE.W  #final_item_centre_x,$38(A1)
    move_w(mem_w(A1 + obj_screen_y), final_item_y, 16);            // MOVE.W  #final_item_y,$A(A1)
    move_w(mem_w(A1 + item_centre_y), final_item_y, 16);           // MOVE.W  #final_item_y,$3A(A1)
    move_b(mem_b(A1 + item_radius), final_item_radius, 16);        // MOVE.B  #final_item_radius,$3C(A1)
l_005B28:
    moveq(D0, 0, 4);                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(collected_count)), 12);   // MOVE.B  (collected_count).w,D0
    if (beq()) goto l_005B46;                        // BEQ.W   l_005B46
    sub_w(D0, 1, 4);                                 // SUBQ.W  #1,D0
    lea(A2, abs_w(collected_list), 8);               // LEA     (collected_list).w,A2
l_005B38:
    cmp_b(D2, mem_b(idx_w(A2, D0)), 14);   // CMP.B   (A2,D0.W),D2
    if (bne()) goto l_005B42;              // BNE.S   l_005B42
    add_b(D2, 1, 4);                       // ADDQ.B  #1,D2
    bra();                                 // BRA.S   l_005B28
    goto l_005B28;
l_005B42:
    if (dbf(D0)) goto l_005B38;   // DBF     D0,l_005B38
l_005B46:
    add_b(D2, 1, 4);                                            // ADDQ.B  #1,D2
    move_b(mem_b(A1 + obj_map_frame), D2, 12);                  // MOVE.B  D2,$1A(A1)
    move_b(mem_b(A1 + obj_angle), final_item_rest_angle, 16);   // MOVE.B  #final_item_rest_angle,$26(A1)
    move_b(mem_b(A1 + obj_anim_timer), D3, 12);                 // MOVE.B  D3,$1E(A1)
    move_b(mem_b(A1 + item_delay_reload), D3, 12);              // MOVE.B  D3,$1F(A1)
    add_w(D3, final_item_delay_step, 8);                        // ADDI.W  #final_item_delay_step,D3
    lea(A1, A1 + obj_record_size, 8);                           // LEA     $40(A1),A1
    // (native only, not in the game: the count of icon slots filled, for the bound above; changes: none)
    ++icons;
    if (dbf(D1)) goto l_005AE8;                       // DBF     D1,l_005AE8
    return tail(entry::obj_final_screen_item_move);   // (falls into ..._move)
}

// $005B66 obj_final_screen_item_move: a sent icon waits out its delay, then moves 2 angle
// units a frame until it reaches angle 0 or $80, where it stops and reloads its delay;
// its position is the point at its angle on the circle.
void obj_final_screen_item_move() {
    tst_w(mem_w(A0 + item_speed), 12);          // TST.W   $3E(A0)
    if (beq()) goto l_005BBA;                   // BEQ.S   l_005BBA
    tst_b(mem_b(A0 + obj_anim_timer), 12);      // TST.B   $1E(A0)
    if (beq()) goto l_005B78;                   // BEQ.S   l_005B78
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);   // SUBQ.B  #1,$1E(A0)
    if (bne()) goto l_005B80;                   // BNE.S   l_005B80
l_005B78:
    move_w(D0, mem_w(A0 + item_speed), 12);   // MOVE.W  $3E(A0),D0
    add_w(mem_w(A0 + obj_angle), D0, 16);     // ADD.W   D0,$26(A0)
l_005B80:
    move_b(D0, mem_b(A0 + obj_angle), 12);   // MOVE.B  $26(A0),D0
    if (beq()) goto l_005B8C;                // BEQ.S   l_005B8C
    cmp_b(D0, final_item_rest_angle, 8);     // CMPI.B  #final_item_rest_angle,D0
    if (bne()) goto l_005B96;                // BNE.S   l_005B96
l_005B8C:
    clr_w(mem_w(A0 + item_speed), 16);                                       // CLR.W   $3E(A0)
    move_b(mem_b(A0 + obj_anim_timer), mem_b(A0 + item_delay_reload), 20);   // MOVE.B  $1F(A0),$1E(A0)
l_005B96:
    if (jsr(entry::math_sine_cosine, 0x005B96, 0x005B9C, 20)) return;   // JSR     (math_sine_cosine).l
    moveq(D4, 0, 4);                                                    // MOVEQ   #0,D4
    move_b(D4, mem_b(A0 + item_radius), 12);                            // MOVE.B  $3C(A0),D4
    muls(D1, D4, 38);                                                   // MULS.W  D4,D1
    asr_l(D1, 8, 24);                                                   // ASR.L   #8,D1
    muls(D0, D4, 38);                                                   // MULS.W  D4,D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    add_w(D1, mem_w(A0 + item_centre_x), 12);                           // ADD.W   $38(A0),D1
    add_w(D0, mem_w(A0 + item_centre_y), 12);                           // ADD.W   $3A(A0),D0
    move_w(mem_w(A0 + obj_x), D1, 12);                                  // MOVE.W  D1,8(A0)
    move_w(mem_w(A0 + obj_screen_y), D0, 12);                           // MOVE.W  D0,$A(A0)
l_005BBA:
    return rts();   // RTS
}
