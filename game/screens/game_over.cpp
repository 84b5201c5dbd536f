// game_over.cpp — the game-over and time-over text ($39): two halves in slots 2 and 3 that
// wait for their art, slide to the middle of the screen from the left (even frames) and
// the right (odd frames), and wait 720 frames or for A, B or C; then the even half (or
// both on a button frame) restarts the level after a time over, or leaves for the
// continue screen, or for the splash screen when no continue is left.
#include "game_ram.h"   // pad1_press, game_mode, gm_continue, continues, ...
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/screen_texts.h"

using namespace kit;

// $00C4B8 obj_game_over_text: routine 0 game_over_wait_art, 2 game_over_slide, 4
// game_over_wait.
void obj_game_over_text() {
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                   // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(game_over_routines, D0)), 14);      // MOVE.W game_over_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(game_over_routines, D1)), 14);   // JMP game_over_routines(PC,D1.W)
}

// $00C4CC game_over_wait_art: nothing until the cue queue is empty.
void game_over_wait_art() {
    tst_l(mem_l(abs_w(plc)), 16);                    // TST.L   (plc).W
    if (beq()) return tail(entry::game_over_init);   // BEQ.S   game_over_init
    return rts();                                    // RTS
}

// $00C4D4 game_over_init: start x $50, or $1F0 for an odd frame.
void game_over_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                  // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_x), game_over_x_left, 16);        // MOVE.W  #$50,$08(A0)
    btst(mem_b(A0 + obj_map_frame), 0, 16);                 // BTST    #0,$1A(A0)
    if (beq()) return tail(entry::game_over_init_fields);   // BEQ.S   game_over_init_fields
    move_w(mem_w(A0 + obj_x), game_over_x_right, 16);       // MOVE.W  #$1F0,$08(A0)
    return tail(entry::game_over_init_fields);              // (falls into game_over_init_fields)
}

// $00C4EC game_over_init_fields: screen y and drawing fields; the first slide step at once.
void game_over_init_fields() {
    move_w(mem_w(A0 + obj_screen_y), game_over_screen_y, 16);       // MOVE.W  #$F0,$0A(A0)
    move_l(mem_l(A0 + obj_sprite_map), game_over_sprite_map, 24);   // MOVE.L  #game_over_sprite_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), game_over_tile_base, 16);     // MOVE.W  #$855E,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 0, 16);                      // MOVE.B  #0,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 0, 16);                      // MOVE.B  #0,$18(A0)
    return tail(entry::game_over_slide);                            // (falls into game_over_slide)
}

// $00C50C game_over_slide: 16 pixels toward x $120.
void game_over_slide() {
    moveq(D1, text_step_in, 4);                            // MOVEQ   #$10,D1
    cmp_w(mem_w(A0 + obj_x), game_over_x_centre, 16);      // CMPI.W  #$120,$08(A0)
    if (beq()) return tail(entry::game_over_arrive);       // BEQ.S   game_over_arrive
    if (bcs()) return tail(entry::game_over_slide_step);   // BCS.S   game_over_slide_step
    neg_w(D1, 4);                                          // NEG.W   D1
    return tail(entry::game_over_slide_step);              // (falls into game_over_slide_step)
}

// $00C51A game_over_slide_step: x += D1, shown.
void game_over_slide_step() {
    add_w(mem_w(A0 + obj_x), D1, 16);           // ADD.W   D1,$08(A0)
    return jmp(entry::obj_queue_display, 10);   // BRA.W   obj_queue_display
}

// $00C522 game_over_arrive: the 720-frame wait; not shown on this frame.
void game_over_arrive() {
    move_w(mem_w(A0 + text_timer), game_over_wait_frames, 16);   // MOVE.W  #$2D0,$1E(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                       // ADDQ.B  #2,$24(A0)
    return rts();                                                // RTS
}

// $00C52E game_over_wait: A, B or C ends the wait of either half; otherwise only the
// even half counts it down.
void game_over_wait() {
    move_b(D0, mem_b(abs_w(pad1_press)), 12);                   // MOVE.B  (pad1_press).W,D0
    and_b(D0, game_over_buttons, 8);                            // ANDI.B  #$70,D0
    if (bne()) return tail(entry::game_over_decide);            // BNE.S   game_over_decide
    btst(mem_b(A0 + obj_map_frame), 0, 16);                     // BTST    #0,$1A(A0)
    if (bne()) return tail(entry::obj_goto_display_b_00C56E);   // BNE.S   obj_goto_display_b_00C56E
    tst_w(mem_w(A0 + text_timer), 12);                          // TST.W   $1E(A0)
    if (beq()) return tail(entry::game_over_decide);            // BEQ.S   game_over_decide
    sub_w(mem_w(A0 + text_timer), 1, 16);                       // SUBQ.W  #1,$1E(A0)
    return jmp(entry::obj_queue_display, 10);                   // BRA.W   obj_queue_display
}

// $00C54E game_over_decide: after a time over the level restarts; else the continue
// screen, or the splash screen when no continue is left. The half stays shown.
void game_over_decide() {
    tst_b(mem_b(abs_w(time_over_flag)), 12);                    // TST.B   (time_over_flag).W
    if (bne()) return tail(entry::game_over_restart);           // BNE.S   game_over_restart
    move_b(mem_b(abs_w(game_mode)), gm_continue, 16);           // MOVE.B  #$14,(game_mode).W
    tst_b(mem_b(abs_w(continues)), 12);                         // TST.B   (continues).W
    if (bne()) return tail(entry::obj_goto_display_b_00C56E);   // BNE.S   obj_goto_display_b_00C56E
    move_b(mem_b(abs_w(game_mode)), gm_splash, 16);             // MOVE.B  #0,(game_mode).W
    return jmp(entry::obj_goto_display_b_00C56E, 10);           // BRA.S   obj_goto_display_b_00C56E
}

// $00C568 game_over_restart: the level loop loads the level again at the frame's end.
void game_over_restart() {
    move_w(mem_w(abs_w(level_restart)), 1, 16);      // MOVE.W  #1,(level_restart).W
    return tail(entry::obj_goto_display_b_00C56E);   // (falls into obj_goto_display_b_00C56E)
}
