// player_hurt.cpp — the player's routines 4, 6 and 8: the knock-back after a hit, the
// dead player's fall off the screen with the loss of a life, and the wait before the
// level restarts.
#include "game_ram.h"   // lives, hud_time_running, hud_lives_dirty, time_over_flag
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"
#include "player/player_frame.h"
#include "player/player_move.h"
#include "system/services.h"   // snd_request_a, plc_add

using namespace kit;

// $0137F2 player_hurt: routine 4. The knock-back moves with gravity $30 ($10 under
// water), lands or dies, stays inside the bounds and is drawn every frame.
void player_hurt() {
    if (jsr(entry::obj_move, 0x0137F2, 0x0137F8, 20)) return;                  // JSR     (obj_move).L
    add_w(mem_w(A0 + obj_yvel), hurt_gravity, 20);                             // ADDI.W  #$30,$12(A0)
    btst(mem_b(A0 + obj_status), player_status_underwater, 16);                // BTST    #6,$22(A0)
    if (beq()) goto l_steps;                                                   // BEQ.S   l_steps
    sub_w(mem_w(A0 + obj_yvel), hurt_water_lift, 20);                          // SUBI.W  #$20,$12(A0)
l_steps:                                                                       // $01380C
    if (bsr(entry::player_hurt_collision, 0x01380C, 0x013810, 18)) return;     // BSR.W   player_hurt_collision
    if (bsr(entry::player_bounds, 0x013810, 0x013814, 18)) return;             // BSR.W   player_bounds
    if (bsr(entry::player_record_history, 0x013814, 0x013818, 18)) return;     // BSR.W   player_record_history
    if (bsr(entry::player_animate, 0x013818, 0x01381C, 18)) return;            // BSR.W   player_animate
    if (bsr(entry::player_load_frame_tiles, 0x01381C, 0x013820, 18)) return;   // BSR.W   player_load_frame_tiles
    return jmp(entry::obj_queue_display, 12);                                  // JMP     (obj_queue_display).L
}

// $013826 player_hurt_collision: below bound_bottom + $E0 (unsigned) the player dies;
// otherwise the air collision runs, and once it has landed him the knock-back ends
// (speeds and anim_id 0, back to routine 2, blinking $78 frames).
void player_hurt_collision() {
    move_w(D0, mem_w(abs_w(bound_bottom)), 12);                             // MOVE.W  (bound_bottom).W,D0
    add_w(D0, player_bound_bottom_margin, 8);                               // ADDI.W  #$E0,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                       // CMP.W   $C(A0),D0
    if (bcs()) return tail(entry::player_kill);                             // BCS.W   player_kill
    if (bsr(entry::player_air_collision, 0x013836, 0x01383A, 18)) return;   // BSR.W   player_air_collision
    btst(mem_b(A0 + obj_status), player_status_in_air, 16);                 // BTST    #1,$22(A0)
    if (bne()) goto l_done;                                                 // BNE.S   l_done
    moveq(D0, 0, 4);                                                        // MOVEQ   #0,D0
    move_w(mem_w(A0 + obj_yvel), D0, 12);                                   // MOVE.W  D0,$12(A0)
    move_w(mem_w(A0 + obj_xvel), D0, 12);                                   // MOVE.W  D0,$10(A0)
    move_w(mem_w(A0 + obj_inertia), D0, 12);                                // MOVE.W  D0,$14(A0)
    move_b(mem_b(A0 + obj_anim_id), player_anim_walk, 16);                  // MOVE.B  #0,$1C(A0)
    sub_b(mem_b(A0 + obj_routine), 2, 16);                                  // SUBQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_blink_timer), player_blink_frames, 16);           // MOVE.W  #$78,$30(A0)
l_done:                                                                     // $013860
    return rts();                                                           // RTS
}

// $013862 player_death: routine 6. The dead player falls through the level without
// collision until he is off the screen.
void player_death() {
    if (bsr(entry::player_death_fall, 0x013862, 0x013866, 18)) return;         // BSR.W   player_death_fall
    if (jsr(entry::obj_move_fall, 0x013866, 0x01386C, 20)) return;             // JSR     (obj_move_fall).L
    if (bsr(entry::player_record_history, 0x01386C, 0x013870, 18)) return;     // BSR.W   player_record_history
    if (bsr(entry::player_animate, 0x013870, 0x013874, 18)) return;            // BSR.W   player_animate
    if (bsr(entry::player_load_frame_tiles, 0x013874, 0x013878, 18)) return;   // BSR.W   player_load_frame_tiles
    return jmp(entry::obj_queue_display, 12);                                  // JMP     (obj_queue_display).L
}

// $01387E player_death_fall: once y is below bound_bottom + $100 (unsigned) the player
// stops, goes to routine 8 and loses a life. With none left the game-over text comes
// up; with lives left the level restarts after $3C frames, or after a time over the
// time-over text comes up instead. The texts start the game-over music and art.
void player_death_fall() {
    move_w(D0, mem_w(abs_w(bound_bottom)), 12);                         // MOVE.W  (bound_bottom).W,D0
    add_w(D0, death_fall_margin, 8);                                    // ADDI.W  #$100,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                   // CMP.W   $C(A0),D0
    if (bcc()) goto l_done;                                             // BCC.W   l_done
    move_w(mem_w(A0 + obj_yvel), death_rest_yvel, 16);                  // MOVE.W  #-$38,$12(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                              // ADDQ.B  #2,$24(A0)
    clr_b(mem_b(abs_w(hud_time_running)), 16);                          // CLR.B   (hud_time_running).W
    add_b(mem_b(abs_w(hud_lives_dirty)), 1, 16);                        // ADDQ.B  #1,(hud_lives_dirty).W
    sub_b(mem_b(abs_w(lives)), 1, 16);                                  // SUBQ.B  #1,(lives).W
    if (bne()) goto l_lives_left;                                       // BNE.S   l_lives_left
    move_w(mem_w(A0 + obj_death_wait), 0, 16);                          // MOVE.W  #0,$3A(A0)
    move_b(mem_b(abs_w(obj_slot_2)), obj_id_game_over_text, 16);        // MOVE.B  #$39,(obj_slot_2).W
    move_b(mem_b(abs_w(obj_slot_3)), obj_id_game_over_text, 16);        // MOVE.B  #$39,(obj_slot_3).W
    move_b(mem_b(abs_w(obj_slot_3_frame)), game_over_frame_game, 16);   // MOVE.B  #1,(obj_slot_3_frame).W
    clr_b(mem_b(abs_w(time_over_flag)), 16);                            // CLR.B   (time_over_flag).W
l_texts:                                                                // $0138C2
    move_w(D0, music_game_over, 8);                                     // MOVE.W  #$8F,D0
    if (jsr(entry::snd_request_a, 0x0138C6, 0x0138CC, 20)) return;      // JSR     (snd_request_a).L
    moveq(D0, plc_game_over, 4);                                        // MOVEQ   #3,D0
    return jmp(entry::plc_add, 12);                                     // JMP     (plc_add).L
l_lives_left:                                                           // $0138D4
    move_w(mem_w(A0 + obj_death_wait), death_restart_frames, 16);       // MOVE.W  #$3C,$3A(A0)
    tst_b(mem_b(abs_w(time_over_flag)), 12);                            // TST.B   (time_over_flag).W
    if (beq()) goto l_done;                                             // BEQ.S   l_done
    move_w(mem_w(A0 + obj_death_wait), 0, 16);                          // MOVE.W  #0,$3A(A0)
    move_b(mem_b(abs_w(obj_slot_2)), obj_id_game_over_text, 16);        // MOVE.B  #$39,(obj_slot_2).W
    move_b(mem_b(abs_w(obj_slot_3)), obj_id_game_over_text, 16);        // MOVE.B  #$39,(obj_slot_3).W
    move_b(mem_b(abs_w(obj_slot_2_frame)), game_over_frame_time, 16);   // MOVE.B  #2,(obj_slot_2_frame).W
    move_b(mem_b(abs_w(obj_slot_3_frame)), game_over_frame_over, 16);   // MOVE.B  #3,(obj_slot_3_frame).W
    bra();                                                              // BRA.S   l_texts
    goto l_texts;
l_done:             // $013900
    return rts();   // RTS
}

// $013902 player_restart_wait: routine 8. death_wait counts down to 0 and then asks for
// the level reload; at 0 already (game over, time over) nothing happens.
void player_restart_wait() {
    tst_w(mem_w(A0 + obj_death_wait), 12);        // TST.W   $3A(A0)
    if (beq()) goto l_done;                       // BEQ.S   l_done
    sub_w(mem_w(A0 + obj_death_wait), 1, 16);     // SUBQ.W  #1,$3A(A0)
    if (bne()) goto l_done;                       // BNE.S   l_done
    move_w(mem_w(abs_w(level_restart)), 1, 16);   // MOVE.W  #1,(level_restart).W
l_done:                                           // $013914
    return rts();                                 // RTS
}
