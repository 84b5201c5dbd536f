// title_card.cpp — the title card ($34): its init turns slots 2-5 into four text parts
// (zone name, act number and the card's two other pieces) with positions by card number;
// each part slides in by 16 pixels a frame, holds for 60 frames once the level mode has
// advanced it, slides out by 32 and deletes itself at its start x; the first part out
// queues the art cues of the level. Also the two slide tails all screen texts end in.
#include "game_ram.h"   // zone, act
#include "kit.h"
#include "level/level.h"   // title_card_target_x, obj_id_title_card, plc ids
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/screen_texts.h"
#include "system/services.h"   // plc_add

using namespace kit;

namespace {

// Queued for display only while 0 <= x < $200; D0 = x.
void display_on_screen() {
    move_w(D0, mem_w(A0 + obj_x), 12);          // MOVE.W  $08(A0),D0
    if (bmi()) goto l_off;                      // BMI.S   l_off
    cmp_w(D0, text_visible_limit, 8);           // CMPI.W  #$200,D0
    if (bcc()) goto l_off;                      // BCC.S   l_off
    return jmp(entry::obj_queue_display, 10);   // BRA.W   obj_queue_display
l_off:                                          // +$10
    return rts();                               // RTS
}

}   // namespace

// $00C306 obj_title_card: routine 0 title_card_init, 2 title_card_slide_in, 4 and 6
// title_card_hold.
void obj_title_card() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                    // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(title_card_routines, D0)), 14);      // MOVE.W  title_card_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(title_card_routines, D1)), 14);   // JMP title_card_routines(PC,D1.W)
}

// $00C31C title_card_init: the card number is the zone, 5 for zone:act $0103.
void title_card_init() {
    movea_l(A1, A0, 4);                                     // MOVEA.L A0,A1
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);                     // MOVE.B  (zone).W,D0
    cmp_w(mem_w(abs_w(zone)), zone_act_card_5, 16);         // CMPI.W  #$103,(zone).W
    if (bne()) return tail(entry::title_card_init_final);   // BNE.S   title_card_init_final
    moveq(D0, title_card_number_5, 4);                      // MOVEQ   #5,D0
    return tail(entry::title_card_init_final);              // (falls into title_card_init_final)
}

// $00C32E title_card_init_final: the name frame is the card number (D2); zone:act $0502
// has card 6 with name frame $B.
void title_card_init_final() {
    move_w(D2, D0, 4);                                       // MOVE.W  D0,D2
    cmp_w(mem_w(abs_w(zone)), zone_act_card_6, 16);          // CMPI.W  #$502,(zone).W
    if (bne()) return tail(entry::title_card_init_tables);   // BNE.S   title_card_init_tables
    moveq(D0, title_card_number_6, 4);                       // MOVEQ   #6,D0
    moveq(D2, title_card_name_frame_6, 4);                   // MOVEQ   #$B,D2
    return tail(entry::title_card_init_tables);              // (falls into title_card_init_tables)
}

// $00C33C title_card_init_tables: A3 = the card's row of positions, A2 = the part table,
// D1 = four parts.
void title_card_init_tables() {
    lea(A3, title_card_position_table, 12);     // LEA     (title_card_position_table).L,A3
    lsl_w(D0, title_card_row_shift, 14);        // LSL.W   #4,D0
    adda_w(A3, D0, 8);                          // ADDA.W  D0,A3
    lea(A2, title_card_part_table, 12);         // LEA     (title_card_part_table).L,A2
    moveq(D1, title_card_parts - 1, 4);         // MOVEQ   #3,D1
    return tail(entry::title_card_init_part);   // (falls into title_card_init_part)
}

// $00C34E title_card_init_part: one part at A1: type, start and target x, screen y,
// routine; its table frame 0 becomes the name frame.
void title_card_init_part() {
    move_b(mem_b(A1 + obj_id), obj_id_title_card, 16);                 // MOVE.B  #$34,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A3), 16);                          // MOVE.W  (A3),$08(A1)
    move_w(mem_w(A1 + text_start_x), mem_w(postinc(A3)), 16);          // MOVE.W  (A3)+,$32(A1)
    move_w(mem_w(A1 + title_card_target_x), mem_w(postinc(A3)), 16);   // MOVE.W  (A3)+,$30(A1)
    move_w(mem_w(A1 + obj_screen_y), mem_w(postinc(A2)), 16);          // MOVE.W  (A2)+,$0A(A1)
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);           // MOVE.B  (A2)+,$24(A1)
    move_b(D0, mem_b(postinc(A2)), 8);                                 // MOVE.B  (A2)+,D0
    if (bne()) return tail(entry::title_card_act_frame);               // BNE.S   title_card_act_frame
    move_b(D0, D2, 4);                                                 // MOVE.B  D2,D0
    return tail(entry::title_card_act_frame);                          // (falls into title_card_act_frame)
}

// $00C36E title_card_act_frame: table frame 7 becomes 7 + act, act 3 showing act 2's.
void title_card_act_frame() {
    cmp_b(D0, title_card_frame_act, 8);                      // CMPI.B  #7,D0
    if (bne()) return tail(entry::title_card_init_fields);   // BNE.S   title_card_init_fields
    add_b(D0, mem_b(abs_w(act)), 12);                        // ADD.B   (act).W,D0
    cmp_b(mem_b(abs_w(act)), title_card_act_3, 16);          // CMPI.B  #3,(act).W
    if (bne()) return tail(entry::title_card_init_fields);   // BNE.S   title_card_init_fields
    sub_b(D0, 1, 4);                                         // SUBQ.B  #1,D0
    return tail(entry::title_card_init_fields);              // (falls into title_card_init_fields)
}

// $00C382 title_card_init_fields: frame and drawing fields, the 60-frame hold, the next
// slot; after the fourth part the first one (A0) slides at once.
void title_card_init_fields() {
    move_b(mem_b(A1 + obj_map_frame), D0, 12);                       // MOVE.B  D0,$1A(A1)
    move_l(mem_l(A1 + obj_sprite_map), title_card_sprite_map, 24);   // MOVE.L  #title_card_sprite_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), text_tile_base, 16);           // MOVE.W  #$8580,$02(A1)
    move_b(mem_b(A1 + obj_draw_width), title_card_draw_width, 16);   // MOVE.B  #$78,$19(A1)
    move_b(mem_b(A1 + obj_draw_flags), 0, 16);                       // MOVE.B  #0,$01(A1)
    move_b(mem_b(A1 + obj_draw_level), 0, 16);                       // MOVE.B  #0,$18(A1)
    move_w(mem_w(A1 + text_timer), title_card_hold_frames, 16);      // MOVE.W  #$3C,$1E(A1)
    lea(A1, A1 + obj_record_size, 8);                                // LEA     $40(A1),A1
    if (dbf(D1)) return tail(entry::title_card_init_part);           // DBF     D1,title_card_init_part
    return tail(entry::title_card_slide_in);                         // (falls into title_card_slide_in)
}

// $00C3B4 title_card_slide_in: 16 pixels toward the target x; at the target only shown.
void title_card_slide_in() {
    moveq(D1, text_step_in, 4);                                // MOVEQ   #$10,D1
    move_w(D0, mem_w(A0 + title_card_target_x), 12);           // MOVE.W  $30(A0),D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                          // CMP.W   $08(A0),D0
    if (beq()) return tail(entry::text_slide_display);         // BEQ.S   text_slide_display
    if (bge()) return tail(entry::title_card_slide_in_step);   // BGE.S   title_card_slide_in_step
    neg_w(D1, 4);                                              // NEG.W   D1
    return tail(entry::title_card_slide_in_step);              // (falls into title_card_slide_in_step)
}

// $00C3C4 title_card_slide_in_step: x += D1.
void title_card_slide_in_step() {
    add_w(mem_w(A0 + obj_x), D1, 16);         // ADD.W   D1,$08(A0)
    return tail(entry::text_slide_display);   // (falls into text_slide_display)
}

// $00C3C8 text_slide_display (also $00C5FE, $00C85A): the part is shown only while its
// x lies in 0..$1FF; D0 = x.
void text_slide_display() {
    return display_on_screen();
}

// $00C3DA title_card_hold: shown wherever it is while the hold runs.
void title_card_hold() {
    tst_w(mem_w(A0 + text_timer), 12);                     // TST.W   $1E(A0)
    if (beq()) return tail(entry::title_card_slide_out);   // BEQ.S   title_card_slide_out
    sub_w(mem_w(A0 + text_timer), 1, 16);                  // SUBQ.W  #1,$1E(A0)
    return jmp(entry::obj_queue_display, 10);              // BRA.W   obj_queue_display
}

// $00C3E8 title_card_slide_out: 32 pixels toward the start x; finished there, or as soon
// as the last sprite build did not draw the part.
void title_card_slide_out() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);              // TST.B   $01(A0)
    if (bpl()) return tail(entry::title_card_finish);   // BPL.S   title_card_finish
    moveq(D1, text_step_out, 4);                        // MOVEQ   #$20,D1
    move_w(D0, mem_w(A0 + text_start_x), 12);           // MOVE.W  $32(A0),D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                   // CMP.W   $08(A0),D0
    if (beq()) return tail(entry::title_card_finish);   // BEQ.S   title_card_finish
    if (bge()) return tail(entry::text_slide_move);     // BGE.S   text_slide_move
    neg_w(D1, 4);                                       // NEG.W   D1
    return tail(entry::text_slide_move);                // (falls into text_slide_move)
}

// $00C3FE text_slide_move (also $00C734): x += D1, then shown only while x lies in
// 0..$1FF; D0 = x.
void text_slide_move() {
    add_w(mem_w(A0 + obj_x), D1, 16);   // ADD.W   D1,$08(A0)
    return display_on_screen();
}

// $00C414 title_card_finish: the first part queues the cues 2 and $15 + zone; every part
// then deletes itself.
void title_card_finish() {
    cmp_b(mem_b(A0 + obj_routine), title_card_first_leaving, 16);   // CMPI.B  #4,$24(A0)
    if (bne()) return tail(entry::obj_goto_delete_b_00C434);        // BNE.S   obj_goto_delete_b_00C434
    moveq(D0, plc_id_title_card_leave, 4);                          // MOVEQ   #2,D0
    if (jsr(entry::plc_add, 0x00C41E, 0x00C424, 20)) return;        // JSR     (plc_add).L
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(zone)), 12);                             // MOVE.B  (zone).W,D0
    add_w(D0, plc_id_zone_art_base, 8);                             // ADDI.W  #$15,D0
    if (jsr(entry::plc_add, 0x00C42E, 0x00C434, 20)) return;        // JSR     (plc_add).L
    return tail(entry::obj_goto_delete_b_00C434);                   // (falls into obj_goto_delete_b_00C434)
}
