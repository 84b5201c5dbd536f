// act_results.cpp — the act results ($3A): once the results art is loaded the object in
// slot 23 writes seven text parts into slots 23-29; they slide in, the tally part (frame
// 4, slot 28) waits 180 frames, counts both bonuses into the score, waits again and
// picks the next act from level_order_table (or the bonus stage after the large ring, or
// the splash screen when none follows). In zone:act $0501 the act goes on instead: the
// parts slide out, the player gets his controls back and the camera opens to $2100.
#include "game_ram.h"   // act, zone, game_mode, gm_splash, ...
#include "kit.h"
#include "level/hud.h"     // score_add_points
#include "level/level.h"   // title_card_target_x, plc ids
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/screen_texts.h"
#include "system/services.h"   // snd_request_a, snd_request_b
#include "system/startup.h"

using namespace kit;

// $00C572 obj_act_results: routine 0 act_results_wait_art, 2 act_results_slide_in, 4, 8
// and $C act_results_wait, 6 act_results_tally, $A act_results_next_act, $E
// act_results_slide_out, $10 act_results_open_camera.
void obj_act_results() {
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                     // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(act_results_routines, D0)), 14);      // MOVE.W  act_results_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(act_results_routines, D1)), 14);   // JMP     act_results_routines(PC,D1.W)
}

// $00C592 act_results_wait_art: nothing until the cue queue is empty.
void act_results_wait_art() {
    tst_l(mem_l(abs_w(plc)), 16);                      // TST.L   (plc).W
    if (beq()) return tail(entry::act_results_init);   // BEQ.S   act_results_init
    return rts();                                      // RTS
}

// $00C59A act_results_init: the parts from slot 23 (this object) on, seven of them.
void act_results_init() {
    movea_l(A1, A0, 4);                          // MOVEA.L A0,A1
    lea(A2, act_results_part_table, 12);         // LEA     (act_results_part_table).L,A2
    moveq(D1, act_results_parts - 1, 4);         // MOVEQ   #6,D1
    return tail(entry::act_results_init_part);   // (falls into act_results_init_part)
}

// $00C5A4 act_results_init_part: each part from its table entry, the act frame as 6 +
// act; then this object's first slide step.
void act_results_init_part() {
l_part:                                                                // $00C5A4
    move_b(mem_b(A1 + obj_id), obj_id_act_results, 16);                // MOVE.B  #$3A,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A2), 16);                          // MOVE.W  (A2),$08(A1)
    move_w(mem_w(A1 + text_start_x), mem_w(postinc(A2)), 16);          // MOVE.W  (A2)+,$32(A1)
    move_w(mem_w(A1 + title_card_target_x), mem_w(postinc(A2)), 16);   // MOVE.W  (A2)+,$30(A1)
    move_w(mem_w(A1 + obj_screen_y), mem_w(postinc(A2)), 16);          // MOVE.W  (A2)+,$0A(A1)
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);           // MOVE.B  (A2)+,$24(A1)
    move_b(D0, mem_b(postinc(A2)), 8);                                 // MOVE.B  (A2)+,D0
    cmp_b(D0, act_results_frame_act, 8);                               // CMPI.B  #6,D0
    if (bne()) goto l_frame;                                           // BNE.S   l_frame
    add_b(D0, mem_b(abs_w(act)), 12);                                  // ADD.B   (act).W,D0
l_frame:                                                               // $00C5CA
    move_b(mem_b(A1 + obj_map_frame), D0, 12);                         // MOVE.B  D0,$1A(A1)
    move_l(mem_l(A1 + obj_sprite_map), act_results_sprite_map, 24);    // MOVE.L  #act_results_sprite_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), text_tile_base, 16);             // MOVE.W  #$8580,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 0, 16);                         // MOVE.B  #0,$01(A1)
    lea(A1, A1 + obj_record_size, 8);                                  // LEA     $40(A1),A1
    if (dbf(D1)) goto l_part;                                          // DBF     D1,l_part
    return tail(entry::act_results_slide_in);                          // (falls into act_results_slide_in)
}

// $00C5EA act_results_slide_in: 16 pixels toward the target x.
void act_results_slide_in() {
    moveq(D1, text_step_in, 4);                                 // MOVEQ   #$10,D1
    move_w(D0, mem_w(A0 + title_card_target_x), 12);            // MOVE.W  $30(A0),D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                           // CMP.W   $08(A0),D0
    if (beq()) return tail(entry::act_results_arrive);          // BEQ.S   act_results_arrive
    if (bge()) return tail(entry::act_results_slide_in_step);   // BGE.S   act_results_slide_in_step
    neg_w(D1, 4);                                               // NEG.W   D1
    return tail(entry::act_results_slide_in_step);              // (falls into act_results_slide_in_step)
}

// $00C5FA act_results_slide_in_step: x += D1, then shown while on screen.
void act_results_slide_in_step() {
    add_w(mem_w(A0 + obj_x), D1, 16);                // ADD.W   D1,$08(A0)
    return tail(entry::text_slide_display_00C5FE);   // (falls into text_slide_display_00C5FE)
}

// $00C610 act_results_leave: the part follows the tally part out at once.
void act_results_leave() {
    move_b(mem_b(A0 + obj_routine), act_results_routine_leave, 16);   // MOVE.B  #$E,$24(A0)
    return jmp(entry::act_results_slide_out, 10);                     // BRA.W   act_results_slide_out
}

// $00C61A act_results_arrive: at the target a part leaves once the tally part does; the
// tally part starts its 180-frame wait; the others stay shown.
void act_results_arrive() {
    cmp_b(mem_b(abs_w(act_results_tally_routine)), act_results_routine_leave, 16);   // CMPI.B  #$E,(act_results_tally_routine).W
    if (beq()) return tail(entry::act_results_leave);                                // BEQ.S   act_results_leave
    cmp_b(mem_b(A0 + obj_map_frame), act_results_frame_tally, 16);                   // CMPI.B  #4,$1A(A0)
    if (bne()) return tail(entry::text_slide_display_00C5FE);                        // BNE.S   text_slide_display_00C5FE
    add_b(mem_b(A0 + obj_routine), 2, 16);                                           // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + text_timer), results_wait_frames, 16);                         // MOVE.W  #180,$1E(A0)
    return tail(entry::act_results_wait);                                            // (falls into act_results_wait)
}

// $00C634 act_results_wait: the next routine when the timer reaches 0; shown.
void act_results_wait() {
    sub_w(mem_w(A0 + text_timer), 1, 16);                       // SUBQ.W  #1,$1E(A0)
    if (bne()) return tail(entry::obj_goto_display_b_00C63E);   // BNE.S   obj_goto_display_b_00C63E
    add_b(mem_b(A0 + obj_routine), 2, 16);                      // ADDQ.B  #2,$24(A0)
    return tail(entry::obj_goto_display_b_00C63E);              // (falls into obj_goto_display_b_00C63E)
}

// $00C642 act_results_tally: shown, the counters redrawn; 10 points of the time bonus.
void act_results_tally() {
    if (jsr(entry::obj_queue_display, 0x00C642, 0x00C646, 18)) return;   // BSR.W   obj_queue_display
    move_b(mem_b(abs_w(results_tally_flag)), 1, 16);                     // MOVE.B  #1,(results_tally_flag).W
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    tst_w(mem_w(abs_w(time_bonus)), 12);                                 // TST.W   (time_bonus).W
    if (beq()) return tail(entry::act_results_tally_rings);              // BEQ.S   act_results_tally_rings
    add_w(D0, results_points_step, 8);                                   // ADDI.W  #10,D0
    sub_w(mem_w(abs_w(time_bonus)), results_points_step, 20);            // SUBI.W  #10,(time_bonus).W
    return tail(entry::act_results_tally_rings);                         // (falls into act_results_tally_rings)
}

// $00C65E act_results_tally_rings: 10 points of the ring bonus.
void act_results_tally_rings() {
    tst_w(mem_w(abs_w(ring_bonus)), 12);                        // TST.W   (ring_bonus).W
    if (beq()) return tail(entry::act_results_tally_end);       // BEQ.S   act_results_tally_end
    add_w(D0, results_points_step, 8);                          // ADDI.W  #10,D0
    sub_w(mem_w(abs_w(ring_bonus)), results_points_step, 20);   // SUBI.W  #10,(ring_bonus).W
    return tail(entry::act_results_tally_end);                  // (falls into act_results_tally_end)
}

// $00C66E act_results_tally_end: with points counted they are added; on the first frame
// with nothing left the end sound and the wait before the next act (or, in zone:act
// $0501, before the slide out).
void act_results_tally_end() {
    tst_w(D0, 4);                                                    // TST.W   D0
    if (bne()) return tail(entry::act_results_tally_add);            // BNE.S   act_results_tally_add
    move_w(D0, sfx_tally_end, 8);                                    // MOVE.W  #$C5,D0
    if (jsr(entry::snd_request_b, 0x00C676, 0x00C67C, 20)) return;   // JSR     (snd_request_b).L
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    cmp_w(mem_w(abs_w(zone)), zone_act_results_go_on, 16);           // CMPI.W  #$501,(zone).W
    if (bne()) return tail(entry::act_results_tally_wait);           // BNE.S   act_results_tally_wait
    add_b(mem_b(A0 + obj_routine), 4, 16);                           // ADDQ.B  #4,$24(A0)
    return tail(entry::act_results_tally_wait);                      // (falls into act_results_tally_wait)
}

// $00C68C act_results_tally_wait: 180 frames.
void act_results_tally_wait() {
    move_w(mem_w(A0 + text_timer), results_wait_frames, 16);   // MOVE.W  #180,$1E(A0)
    return tail(entry::game_shared_rts_00C692);                // (falls into game_shared_rts_00C692)
}

// $00C694 act_results_tally_add: the frame's points; a tick every fourth frame.
void act_results_tally_add() {
    if (jsr(entry::score_add_points, 0x00C694, 0x00C69A, 20)) return;   // JSR     (score_add_points).L
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                        // MOVE.B  (fcnt_low_byte).W,D0
    and_b(D0, 3, 8);                                                    // ANDI.B  #3,D0
    if (bne()) return tail(entry::game_shared_rts_00C692);              // BNE.S   game_shared_rts_00C692
    move_w(D0, sfx_tally_tick, 8);                                      // MOVE.W  #$CD,D0
    return jmp(entry::snd_request_b, 12);                               // JMP     (snd_request_b).L
}

// $00C6AE act_results_next_act: the zone:act that follows from level_order_table; none
// (0) leaves for the splash screen.
void act_results_next_act() {
    move_b(D0, mem_b(abs_w(zone)), 12);                      // MOVE.B  (zone).W,D0
    and_w(D0, 7, 8);                                         // ANDI.W  #7,D0
    lsl_w(D0, 3, 12);                                        // LSL.W   #3,D0
    move_b(D1, mem_b(abs_w(act)), 12);                       // MOVE.B  (act).W,D1
    and_w(D1, 3, 8);                                         // ANDI.W  #3,D1
    add_w(D1, D1, 4);                                        // ADD.W   D1,D1
    add_w(D0, D1, 4);                                        // ADD.W   D1,D0
    move_w(D0, mem_w(idx_w(level_order_table, D0)), 14);     // MOVE.W  level_order_table(PC,D0.W),D0
    move_w(mem_w(abs_w(zone)), D0, 12);                      // MOVE.W  D0,(zone).W
    tst_w(D0, 4);                                            // TST.W   D0
    if (bne()) return tail(entry::act_results_next_level);   // BNE.S   act_results_next_level
    move_b(mem_b(abs_w(game_mode)), gm_splash, 16);          // MOVE.B  #0,(game_mode).W
    return jmp(entry::obj_goto_display_b_00C6F0, 10);        // BRA.S   obj_goto_display_b_00C6F0
}

// $00C6D8 act_results_next_level: from the first checkpoint; the bonus stage after the
// large ring, else the level loads again with the new zone:act.
void act_results_next_level() {
    clr_b(mem_b(abs_w(checkpoint_number)), 16);         // CLR.B   (checkpoint_number).W
    tst_b(mem_b(abs_w(large_ring_entered)), 12);        // TST.B   (large_ring_entered).W
    if (beq()) goto l_restart;                          // BEQ.S   l_restart
    move_b(mem_b(abs_w(game_mode)), gm_bonus, 16);      // MOVE.B  #$10,(game_mode).W
    return jmp(entry::obj_goto_display_b_00C6F0, 10);   // BRA.S   obj_goto_display_b_00C6F0
l_restart:                                              // $00C6EA
    move_w(mem_w(abs_w(level_restart)), 1, 16);         // MOVE.W  #1,(level_restart).W
    return tail(entry::obj_goto_display_b_00C6F0);      // (falls into obj_goto_display_b_00C6F0)
}

// $00C724 act_results_slide_out: 32 pixels toward the start x.
void act_results_slide_out() {
    moveq(D1, text_step_out, 4);                                 // MOVEQ   #$20,D1
    move_w(D0, mem_w(A0 + text_start_x), 12);                    // MOVE.W  $32(A0),D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                            // CMP.W   $08(A0),D0
    if (beq()) return tail(entry::act_results_slide_out_done);   // BEQ.S   act_results_slide_out_done
    if (bge()) return tail(entry::text_slide_move_00C734);       // BGE.S   text_slide_move_00C734
    neg_w(D1, 4);                                                // NEG.W   D1
    return tail(entry::text_slide_move_00C734);                  // (falls into text_slide_move_00C734)
}

// $00C74A act_results_slide_out_done: a part back at its start x is deleted; the tally
// part gives the player his controls back and restarts the zone music.
void act_results_slide_out_done() {
    cmp_b(mem_b(A0 + obj_map_frame), act_results_frame_tally, 16);   // CMPI.B  #4,$1A(A0)
    if (bne()) return tail(entry::obj_delete);                       // BNE.W   obj_delete
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    clr_b(mem_b(abs_w(joy_lock)), 16);                               // CLR.B   (joy_lock).W
    move_w(D0, music_act_goes_on, 8);                                // MOVE.W  #$8D,D0
    return jmp(entry::snd_request_a, 12);                            // JMP     (snd_request_a).L
}

// $00C766 act_results_open_camera: the right camera limit by 2 a frame; deleted when it
// reaches $2100. Not shown.
void act_results_open_camera() {
    add_w(mem_w(abs_w(bound_right)), 2, 16);                          // ADDQ.W  #2,(bound_right).W
    cmp_w(mem_w(abs_w(bound_right)), results_bound_right_open, 16);   // CMPI.W  #$2100,(bound_right).W
    if (beq()) return tail(entry::obj_delete);                        // BEQ.W   obj_delete
    return rts();                                                     // RTS
}
