// bonus_results.cpp — the bonus results ($7E) after the bonus stage: once the art is
// loaded the object in slot 23 writes four text parts (five with 50 rings or more) into
// slots 23-27 and picks its heading by the special items won; the tally part (frame 2)
// starts the special item display in slot 32, waits 180 frames, counts ring_bonus into
// the score and, after a last wait, asks for the return to the level. With 50 rings the
// fifth part turns into the blinking continue text with sound $BF first.
#include "game_ram.h"   // rings, collected_count, fcnt_low_byte, ring_bonus, results_tally_flag, ...
#include "kit.h"
#include "level/hud.h"     // score_add_points
#include "level/level.h"   // title_card_target_x, plc ids
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/screen_texts.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $00C7AE obj_bonus_results: routine 0 bonus_results_wait_art, 2 bonus_results_slide_in,
// 4, 8, $C and $10 bonus_results_wait, 6 bonus_results_tally, $A and $12
// bonus_results_restart, $E bonus_results_continue_won, $14 bonus_results_blink.
void obj_bonus_results() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(bonus_results_routines, D0)), 14);      // MOVE.W  bonus_results_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(bonus_results_routines, D1)), 14);   // JMP     bonus_results_routines(PC,D1.W)
}

// $00C7D2 bonus_results_wait_art: nothing until the cue queue is empty.
void bonus_results_wait_art() {
    tst_l(mem_l(abs_w(plc)), 16);                        // TST.L   (plc).W
    if (beq()) return tail(entry::bonus_results_init);   // BEQ.S   bonus_results_init
    return rts();                                        // RTS
}

// $00C7DA bonus_results_init: four parts from slot 23 (this object) on, five with 50
// rings or more.
void bonus_results_init() {
    movea_l(A1, A0, 4);                                             // MOVEA.L A0,A1
    lea(A2, bonus_results_part_table, 12);                          // LEA     (bonus_results_part_table).L,A2
    moveq(D1, 3, 4);                                                // MOVEQ   #3,D1
    cmp_w(mem_w(abs_w(rings)), bonus_results_continue_rings, 16);   // CMPI.W  #50,(rings).W
    if (bcs()) return tail(entry::bonus_results_init_parts);        // BCS.S   bonus_results_init_parts
    add_w(D1, 1, 4);                                                // ADDQ.W  #1,D1
    return tail(entry::bonus_results_init_parts);                   // (falls into bonus_results_init_parts)
}

// $00C7EE bonus_results_init_parts: each part from its table entry; the heading (this
// object) shows frame 7 without special items, 0 with some and 8, sliding from $18 to
// $118, with all six; then this object's first slide step.
void bonus_results_init_parts() {
l_part:                                                                              // $00C7EE
    move_b(mem_b(A1), obj_id_bonus_results, 12);                                     // MOVE.B  #$7E,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(postinc(A2)), 16);                               // MOVE.W  (A2)+,$08(A1)
    move_w(mem_w(A1 + title_card_target_x), mem_w(postinc(A2)), 16);                 // MOVE.W  (A2)+,$30(A1)
    move_w(mem_w(A1 + obj_screen_y), mem_w(postinc(A2)), 16);                        // MOVE.W  (A2)+,$0A(A1)
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);                         // MOVE.B  (A2)+,$24(A1)
    move_b(mem_b(A1 + obj_map_frame), mem_b(postinc(A2)), 16);                       // MOVE.B  (A2)+,$1A(A1)
    move_l(mem_l(A1 + obj_sprite_map), bonus_results_sprite_map, 24);                // MOVE.L  #bonus_results_sprite_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), text_tile_base, 16);                           // MOVE.W  #$8580,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 0, 16);                                       // MOVE.B  #0,$01(A1)
    lea(A1, A1 + obj_record_size, 8);                                                // LEA     $40(A1),A1
    if (dbf(D1)) goto l_part;                                                        // DBF     D1,l_part
    moveq(D0, bonus_results_heading_none, 4);                                        // MOVEQ   #7,D0
    tst_b(mem_b(abs_w(collected_count)), 12);                                        // TST.B   (collected_count).W
    if (beq()) goto l_frame;                                                         // BEQ.S   l_frame
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    cmp_b(mem_b(abs_w(collected_count)), special_items_all, 16);                     // CMPI.B  #6,(collected_count).W
    if (bne()) goto l_frame;                                                         // BNE.S   l_frame
    moveq(D0, bonus_results_heading_all, 4);                                         // MOVEQ   #8,D0
    move_w(mem_w(A0 + obj_x), bonus_results_heading_all_x, 16);                      // MOVE.W  #$18,$08(A0)
    move_w(mem_w(A0 + title_card_target_x), bonus_results_heading_all_target, 16);   // MOVE.W  #$118,$30(A0)
l_frame:                                                                             // $00C842
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                                       // MOVE.B  D0,$1A(A0)
    return tail(entry::bonus_results_slide_in);                                      // (falls into bonus_results_slide_in)
}

// $00C846 bonus_results_slide_in: 16 pixels toward the target x.
void bonus_results_slide_in() {
    moveq(D1, text_step_in, 4);                                   // MOVEQ   #$10,D1
    move_w(D0, mem_w(A0 + title_card_target_x), 12);              // MOVE.W  $30(A0),D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                             // CMP.W   $08(A0),D0
    if (beq()) return tail(entry::bonus_results_arrive);          // BEQ.S   bonus_results_arrive
    if (bge()) return tail(entry::bonus_results_slide_in_step);   // BGE.S   bonus_results_slide_in_step
    neg_w(D1, 4);                                                 // NEG.W   D1
    return tail(entry::bonus_results_slide_in_step);              // (falls into bonus_results_slide_in_step)
}

// $00C856 bonus_results_slide_in_step: x += D1, then shown while on screen.
void bonus_results_slide_in_step() {
    add_w(mem_w(A0 + obj_x), D1, 16);                // ADD.W   D1,$08(A0)
    return tail(entry::text_slide_display_00C85A);   // (falls into text_slide_display_00C85A)
}

// $00C86C bonus_results_arrive: the tally part starts its 180-frame wait and the special
// item display; the others stay shown.
void bonus_results_arrive() {
    cmp_b(mem_b(A0 + obj_map_frame), bonus_results_frame_tally, 16);         // CMPI.B  #2,$1A(A0)
    if (bne()) return tail(entry::text_slide_display_00C85A);                // BNE.S   text_slide_display_00C85A
    add_b(mem_b(A0 + obj_routine), 2, 16);                                   // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + text_timer), results_wait_frames, 16);                 // MOVE.W  #180,$1E(A0)
    move_b(mem_b(abs_w(special_items_slot_id)), obj_id_special_items, 16);   // MOVE.B  #$7F,(special_items_slot_id).W
    return tail(entry::bonus_results_wait);                                  // (falls into bonus_results_wait)
}

// $00C884 bonus_results_wait: the next routine when the timer reaches 0; shown.
void bonus_results_wait() {
    sub_w(mem_w(A0 + text_timer), 1, 16);                       // SUBQ.W  #1,$1E(A0)
    if (bne()) return tail(entry::obj_goto_display_b_00C88E);   // BNE.S   obj_goto_display_b_00C88E
    add_b(mem_b(A0 + obj_routine), 2, 16);                      // ADDQ.B  #2,$24(A0)
    return tail(entry::obj_goto_display_b_00C88E);              // (falls into obj_goto_display_b_00C88E)
}

// $00C892 bonus_results_tally: shown, the counters redrawn; 10 points of the ring bonus a
// frame with a tick every fourth; with nothing left the end sound and the wait: 180
// frames, or 60 before the continue text with 50 rings or more.
void bonus_results_tally() {
    if (jsr(entry::obj_queue_display, 0x00C892, 0x00C896, 18)) return;   // BSR.W   obj_queue_display
    move_b(mem_b(abs_w(results_tally_flag)), 1, 16);                     // MOVE.B  #1,(results_tally_flag).W
    tst_w(mem_w(abs_w(ring_bonus)), 12);                                 // TST.W   (ring_bonus).W
    if (beq()) goto l_end;                                               // BEQ.S   l_end
    sub_w(mem_w(abs_w(ring_bonus)), results_points_step, 20);            // SUBI.W  #10,(ring_bonus).W
    moveq(D0, results_points_step, 4);                                   // MOVEQ   #10,D0
    if (jsr(entry::score_add_points, 0x00C8AA, 0x00C8B0, 20)) return;    // JSR     (score_add_points).L
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                         // MOVE.B  (fcnt_low_byte).W,D0
    and_b(D0, 3, 8);                                                     // ANDI.B  #3,D0
    if (bne()) goto l_ret;                                               // BNE.S   l_ret
    move_w(D0, sfx_tally_tick, 8);                                       // MOVE.W  #$CD,D0
    return jmp(entry::snd_request_b, 12);                                // JMP     (snd_request_b).L
l_end:                                                                   // $00C8C4
    move_w(D0, sfx_tally_end, 8);                                        // MOVE.W  #$C5,D0
    if (jsr(entry::snd_request_b, 0x00C8C8, 0x00C8CE, 20)) return;       // JSR     (snd_request_b).L
    add_b(mem_b(A0 + obj_routine), 2, 16);                               // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + text_timer), results_wait_frames, 16);             // MOVE.W  #180,$1E(A0)
    cmp_w(mem_w(abs_w(rings)), bonus_results_continue_rings, 16);        // CMPI.W  #50,(rings).W
    if (bcs()) goto l_ret;                                               // BCS.S   l_ret
    move_w(mem_w(A0 + text_timer), bonus_results_short_wait, 16);        // MOVE.W  #60,$1E(A0)
    add_b(mem_b(A0 + obj_routine), 4, 16);                               // ADDQ.B  #4,$24(A0)
l_ret:                                                                   // $00C8EA
    return rts();                                                        // RTS
}

// $00C8EC bonus_results_restart: asks the bonus results' loop for the return to the
// level; shown.
void bonus_results_restart() {
    move_w(mem_w(abs_w(level_restart)), 1, 16);   // MOVE.W  #1,(level_restart).W
    return jmp(entry::obj_queue_display, 10);     // BRA.W   obj_queue_display
}

// $00C8F6 bonus_results_continue_won: the fifth part blinks the continue text, with its
// sound; 360 frames.
void bonus_results_continue_won() {
    move_b(mem_b(abs_w(bonus_results_fifth_frame)), bonus_results_fifth_new_frame, 16);   // MOVE.B  #4,(bonus_results_fifth_frame).W
    move_b(mem_b(abs_w(bonus_results_fifth_routine)), bonus_results_routine_blink, 16);   // MOVE.B  #$14,(bonus_results_fifth_routine).W
    move_w(D0, sfx_continue_won, 8);                                                      // MOVE.W  #$BF,D0
    if (jsr(entry::snd_request_b, 0x00C906, 0x00C90C, 20)) return;                        // JSR     (snd_request_b).L
    add_b(mem_b(A0 + obj_routine), 2, 16);                                                // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + text_timer), bonus_results_continue_wait, 16);                      // MOVE.W  #360,$1E(A0)
    return jmp(entry::obj_queue_display, 10);                                             // BRA.W   obj_queue_display
}

// $00C91A bonus_results_blink: frame bit 0 toggled every 16 frames; shown.
void bonus_results_blink() {
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                // MOVE.B  (fcnt_low_byte).W,D0
    and_b(D0, 0x0F, 8);                                         // ANDI.B  #$F,D0
    if (bne()) return tail(entry::obj_goto_display_b_00C92A);   // BNE.S   obj_goto_display_b_00C92A
    bchg(mem_b(A0 + obj_map_frame), 0, 20);                     // BCHG    #0,$1A(A0)
    return tail(entry::obj_goto_display_b_00C92A);              // (falls into obj_goto_display_b_00C92A)
}
