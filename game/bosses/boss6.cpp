// boss6.cpp — the sixth boss and its floor button, type $82 ($019832-$0199FB; the
// animation and mapping tables follow the display stub): the body's set-up and states
// (wait for the player, wait, crouch and jump, signal the floor row, rest) and the button.
#include "bosses/boss6.h"
#include "bosses/falling_floor.h"   // floor_row_signal, floor_row_go
#include "kit.h"
#include "level/level_events.h"   // obj_type_boss6, obj_type_falling_floor_row
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/button.h"

using namespace kit;

// $019832 obj_boss6: jumps to the routine of `routine` (set-up, body, button).
void obj_boss6() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                    // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(boss6_routine_table, D0)), 14);      // MOVE.W  boss6_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(boss6_routine_table, D1)), 14);   // JMP     boss6_routine_table(PC,D1.W)
}

// $01984C boss6_init: the body at ($2160, $05A4), touchable as a multi-hit enemy, and
// its button at ($2130, $05BC) in a later slot when one is free; the body's first state
// runs in the same frame.
// short by 2 bytes: $0198EE-$0198EF, after these instructions, are not translated (one
// instruction of the button's set-up); nothing runs in their place.
void boss6_init() {
    lea(A2, boss6_init_bytes, 8);                                          // LEA     boss6_init_bytes(PC),A2
    move_w(mem_w(A0 + obj_x), boss6_start_x, 16);                          // MOVE.W  #$2160,$08(A0)
    move_w(mem_w(A0 + obj_y), boss6_start_y, 16);                          // MOVE.W  #$5A4,$0C(A0)
    move_b(mem_b(A0 + obj_touch_type), boss6_touch_type, 16);              // MOVE.B  #$F,$20(A0)
    move_b(mem_b(A0 + obj_touch_count), boss6_touch_count, 16);            // MOVE.B  #$10,$21(A0)
    bclr(mem_b(A0 + obj_status), 0, 20);                                   // BCLR    #0,$22(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                                   // CLR.B   $25(A0)
    move_b(mem_b(A0 + obj_routine), mem_b(postinc(A2)), 16);               // MOVE.B  (A2)+,$24(A0)
    move_b(mem_b(A0 + obj_anim_id), mem_b(postinc(A2)), 16);               // MOVE.B  (A2)+,$1C(A0)
    move_b(mem_b(A0 + obj_draw_level), mem_b(postinc(A2)), 16);            // MOVE.B  (A2)+,$18(A0)
    move_l(mem_l(A0 + obj_sprite_map), boss6_map, 24);                     // MOVE.L  #boss6_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), boss6_tile_base, 16);                // MOVE.W  #$400,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                             // MOVE.B  #4,$01(A0)
    bset(mem_b(A0 + obj_draw_flags), 7, 20);                               // BSET    #7,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), boss6_half_width, 16);              // MOVE.B  #$20,$19(A0)
    if (jsr(entry::obj_find_free_after, 0x01989E, 0x0198A4, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::boss6_body);                             // BNE.S   boss6_body
    move_l(mem_l(A1 + boss6_parent), A0, 16);                              // MOVE.L  A0,$34(A1)
    move_b(mem_b(A1), obj_type_boss6, 12);                                 // MOVE.B  #$82,(A1)
    move_w(mem_w(A1 + obj_x), boss6_button_x, 16);                         // MOVE.W  #$2130,$08(A1)
    move_w(mem_w(A1 + obj_y), boss6_button_y, 16);                         // MOVE.W  #$5BC,$0C(A1)
    clr_b(mem_b(A1 + obj_routine2), 16);                                   // CLR.B   $25(A1)
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);               // MOVE.B  (A2)+,$24(A1)
    move_b(mem_b(A1 + obj_anim_id), mem_b(postinc(A2)), 16);               // MOVE.B  (A2)+,$1C(A1)
    move_b(mem_b(A1 + obj_draw_level), mem_b(postinc(A2)), 16);            // MOVE.B  (A2)+,$18(A1)
    move_l(mem_l(A1 + obj_sprite_map), button_map, 24);                    // MOVE.L  #button_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), boss6_button_tile_base, 16);         // MOVE.W  #$4A4,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                             // MOVE.B  #4,$01(A1)
    bset(mem_b(A1 + obj_draw_flags), 7, 20);                               // BSET    #7,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), boss6_button_half_width, 16);       // MOVE.B  #$10,$19(A1)
    clr_b(mem_b(A1 + obj_map_frame), 16);                                  // CLR.B   $1A(A1)
    return tail(entry::boss6_body);                                        // (falls into boss6_body)
}

// $0198F0 boss6_body: the state of routine2, then the animation and display.
void boss6_body() {
    moveq(D0, 0, 4);                                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                          // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(boss6_state_table, D0)), 14);                               // MOVE.W  boss6_state_table(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(boss6_state_table, D1)), 0x0198FA, 0x0198FE, 22)) return;   // JSR     boss6_state_table(PC,D1.W)
    lea(A1, boss6_anim_table, 8);                                                      // LEA     boss6_anim_table(PC),A1
    if (jsr(entry::obj_animate, 0x019902, 0x019908, 20)) return;                       // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 12);                                          // JMP     (obj_queue_display).L
}

// $019916 boss6_wait_player: the player's x from the body's x - 127 up to the body's x
// starts the 180-frame wait.
void boss6_wait_player() {
    move_w(D0, mem_w(A0 + obj_x), 12);                        // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(abs_w(player_x)), 12);                    // SUB.W   (player_x).W,D0
    cmp_w(D0, boss6_reach, 8);                                // CMPI.W  #$80,D0
    if (bcc()) return tail(entry::boss6_move);                // BCC.S   boss6_move
    add_b(mem_b(A0 + obj_routine2), 2, 16);                   // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + boss6_timer), boss6_wait_frames, 16);   // MOVE.W  #180,$3C(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                   // MOVE.B  #1,$1C(A0)
    return tail(entry::boss6_move);                           // (falls into boss6_move)
}

// $019934 boss6_move: the common end of the states.
void boss6_move() {
    return jmp(entry::obj_move, 12);   // JMP     (obj_move).L
}

// $01993A boss6_wait_crouch: at the end of the wait the body crouches (4 lower) for 15.
void boss6_wait_crouch() {
    sub_w(mem_w(A0 + boss6_timer), 1, 16);                      // SUBQ.W  #1,$3C(A0)
    if (bne()) return tail(entry::boss6_move);                  // BNE.S   boss6_move
    add_b(mem_b(A0 + obj_routine2), 2, 16);                     // ADDQ.B  #2,$25(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                     // MOVE.B  #2,$1C(A0)
    add_w(mem_w(A0 + obj_y), boss6_crouch_dy, 16);              // ADDQ.W  #4,$0C(A0)
    move_w(mem_w(A0 + boss6_timer), boss6_crouch_frames, 16);   // MOVE.W  #15,$3C(A0)
    return jmp(entry::boss6_move, 10);                          // BRA.S   boss6_move
}

// $019956 boss6_jump: the take-off when the crouch ends, then the flight to the left
// under gravity: no further left than $2132, the button pressed from y $0595 on and the
// landing at y $059B.
void boss6_jump() {
    sub_w(mem_w(A0 + boss6_timer), 1, 16);               // SUBQ.W  #1,$3C(A0)
    if (bgt()) return tail(entry::boss6_move_exit);      // BGT.S   boss6_move_exit
    if (bne()) goto l_01996A;                            // BNE.S   l_01996A
    move_w(mem_w(A0 + obj_xvel), boss6_jump_xvel, 16);   // MOVE.W  #-$FC,$10(A0)
    move_w(mem_w(A0 + obj_yvel), boss6_jump_yvel, 16);   // MOVE.W  #-$3C0,$12(A0)
l_01996A:
    cmp_w(mem_w(A0 + obj_x), boss6_stop_x, 16);   // CMPI.W  #$2132,$08(A0)
    if (bgt()) goto l_019976;                     // BGT.S   l_019976
    clr_w(mem_w(A0 + obj_xvel), 16);              // CLR.W   $10(A0)
l_019976:
    add_w(mem_w(A0 + obj_yvel), boss6_gravity, 20);        // ADDI.W  #$24,$12(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                       // TST.W   $12(A0)
    if (bmi()) return tail(entry::boss6_check_stopped);    // BMI.S   boss6_check_stopped
    cmp_w(mem_w(A0 + obj_y), boss6_press_y, 16);           // CMPI.W  #$595,$0C(A0)
    if (bcs()) return tail(entry::boss6_check_stopped);    // BCS.S   boss6_check_stopped
    move_w(mem_w(A0 + boss6_signal), boss6_pressed, 16);   // MOVE.W  #$5357,$28(A0)
    cmp_w(mem_w(A0 + obj_y), boss6_land_y, 16);            // CMPI.W  #$59B,$0C(A0)
    if (bcs()) return tail(entry::boss6_check_stopped);    // BCS.S   boss6_check_stopped
    move_w(mem_w(A0 + obj_y), boss6_land_y, 16);           // MOVE.W  #$59B,$0C(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                       // CLR.W   $12(A0)
    return tail(entry::boss6_check_stopped);               // (falls into boss6_check_stopped)
}

// $0199A2 boss6_check_stopped: only a body at rest looks for the floor row, from slot 1.
void boss6_check_stopped() {
    tst_l(mem_l(A0 + obj_xvel), 16);                  // TST.L   $10(A0)
    if (bne()) return tail(entry::boss6_move_exit);   // BNE.S   boss6_move_exit
    lea(A1, abs_w(obj_slot_1), 8);                    // LEA     (obj_slot_1).W,A1
    moveq(D0, boss6_search_slots - 1, 4);             // MOVEQ   #$3E,D0
    moveq(D2, obj_record_size, 4);                    // MOVEQ   #$40,D2
    move_b(D1, obj_type_falling_floor_row, 8);        // MOVE.B  #$83,D1
    return tail(entry::boss6_signal_floor);           // (falls into boss6_signal_floor)
}

// $0199B4 boss6_signal_floor: the first floor row in slots 1 to 63 gets the release
// signal and the body rests (state 6); without one it looks again next frame.
void boss6_signal_floor() {
l_0199B4:
    cmp_b(D1, mem_b(A1), 8);                  // CMP.B   (A1),D1
    if (beq()) goto l_0199C0;                 // BEQ.S   l_0199C0
    adda_w(A1, D2, 8);                        // ADDA.W  D2,A1
    if (dbf(D0)) goto l_0199B4;               // DBF     D0,l_0199B4
    return jmp(entry::boss6_move_exit, 10);   // BRA.S   boss6_move_exit
l_0199C0:
    move_w(mem_w(A1 + floor_row_signal), floor_row_go, 16);   // MOVE.W  #$474F,$28(A1)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                   // ADDQ.B  #2,$25(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                   // MOVE.B  #1,$1C(A0)
    return tail(entry::boss6_move_exit);                      // (falls into boss6_move_exit)
}

// $0199D0 boss6_move_exit: the end of state 4, and state 6 itself (at rest).
void boss6_move_exit() {
    return jmp(entry::boss6_move, 10);   // BRA.W   boss6_move
}

// $0199D4 boss6_button: jumps to the button's routine of `routine2` (up, pressed).
void boss6_button() {
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                  // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(boss6_button_table, D0)), 14);      // MOVE.W  boss6_button_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(boss6_button_table, D1)), 14);   // JMP     boss6_button_table(PC,D1.W)
}

// $0199E6 boss6_button_wait: the button shows itself pressed once the body has written
// its signal, and stays so.
void boss6_button_wait() {
    movea_l(A1, mem_l(A0 + boss6_parent), 16);                  // MOVEA.L $34(A0),A1
    cmp_w(mem_w(A1 + boss6_signal), boss6_pressed, 16);         // CMPI.W  #$5357,$28(A1)
    if (bne()) return tail(entry::obj_goto_display_a_0199FC);   // BNE.S   obj_goto_display_a_0199FC
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                   // MOVE.B  #1,$1A(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                     // ADDQ.B  #2,$25(A0)
    return tail(entry::obj_goto_display_a_0199FC);              // (falls into obj_goto_display_a_0199FC)
}
