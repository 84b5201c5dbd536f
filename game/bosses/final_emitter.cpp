// final_emitter.cpp — the final arena's emitter and its balls, type $86 ($01A7DA-$01AA3F,
// with the routine table after the main and the balls' table after emitter_ball; the
// scripts and mappings follow): set-up, the wait for a command, the common update, the
// volley and its wait states, and the ball's aim, hang and fall.
#include "bosses/final_emitter.h"
#include "bosses/boss_framework.h"
#include "bosses/final_boss.h"   // final_boss_state, final_boss_busy
#include "bus.h"
#include "items/rewards.h"   // obj_id_explosion_big
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // math_random

using namespace kit;

namespace {

// True while the ball's emitter (A1) still holds the emitter's type: a ball changes its
// emitter's counters only then, never a record that has taken the emitter's slot since.
bool ball_owner_present() {
    return bus_read8(A1.l()) == obj_type_final_boss_emitter;
}

}   // namespace

// $01A7DA obj_final_boss_emitter: jumps to the routine of `routine` (8 for a ball).
void obj_final_boss_emitter() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                      // MOVE.B  $24(A0),D0
    move_w(D0, mem_w(idx_w(emitter_routine_table, D0)), 14);      // MOVE.W  emitter_routine_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(emitter_routine_table, D0)), 14);   // JMP     emitter_routine_table(PC,D0.W)
}

// $01A7F2 emitter_init: the fixed place, art and box; counted as drawn from the start so
// that the first frame is solid. On to the wait in the same frame.
void emitter_init() {
    move_w(mem_w(A0 + obj_x), emitter_home_x, 16);              // MOVE.W  #$2588,$08(A0)
    move_w(mem_w(A0 + obj_y), emitter_home_y, 16);              // MOVE.W  #$53C,$0C(A0)
    move_w(mem_w(A0 + obj_tile_base), emitter_tile_base, 16);   // MOVE.W  #$300,$02(A0)
    move_l(mem_l(A0 + obj_sprite_map), emitter_map, 24);        // MOVE.L  #emitter_map,$04(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                     // MOVE.B  #0,$1C(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                  // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_half_width), emitter_half, 16);       // MOVE.B  #8,$17(A0)
    move_b(mem_b(A0 + obj_half_height), emitter_half, 16);      // MOVE.B  #8,$16(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                  // MOVE.B  #4,$01(A0)
    bset(mem_b(A0 + obj_draw_flags), draw_flag_drawn, 20);      // BSET    #7,$01(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                      // ADDQ.B  #2,$24(A0)
    return tail(entry::emitter_wait);                           // (falls into emitter_wait)
}

// $01A834 emitter_wait: routine 2. The beaten body (state 6) turns the emitter into an
// explosion, whose own set-up runs from the next frame; a command switches to firing
// (animation 1) and is left set for emitter_fire on the next run.
void emitter_wait() {
    movea_l(A1, mem_l(A0 + boss_parent), 16);                       // MOVEA.L $34(A0),A1
    cmp_b(mem_b(A1 + final_boss_state), emitter_body_beaten, 16);   // CMPI.B  #6,$34(A1)
    if (bne()) goto l_01A850;                                       // BNE.S   l_01A850
    move_b(mem_b(A0), obj_id_explosion_big, 12);                    // MOVE.B  #$3F,(A0)
    move_b(mem_b(A0 + obj_routine), 0, 16);                         // MOVE.B  #0,$24(A0)
    return jmp(entry::obj_queue_display, 12);                       // JMP     (obj_queue_display).L
l_01A850:
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                         // MOVE.B  #0,$1C(A0)
    tst_b(mem_b(A0 + emitter_command), 12);                         // TST.B   $29(A0)
    if (beq()) return tail(entry::emitter_update);                  // BEQ.S   emitter_update
    add_b(mem_b(A0 + obj_routine), 2, 16);                          // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                         // MOVE.B  #1,$1C(A0)
    move_b(mem_b(A0 + obj_variant), emitter_command_variant, 16);   // MOVE.B  #$3E,$28(A0)
    return tail(entry::emitter_update);                             // (falls into emitter_update)
}

// $01A86C emitter_update: solid; deleted only when the player is 320 or more pixels to
// the right and the emitter was not drawn by the last build; animated and shown.
void emitter_update() {
    move_w(D1, emitter_solid_half_width, 8);                             // MOVE.W  #$13,D1
    move_w(D2, emitter_solid_above, 8);                                  // MOVE.W  #8,D2
    move_w(D3, emitter_solid_below, 8);                                  // MOVE.W  #$11,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x01A87C, 0x01A882, 20)) return;   // JSR     (obj_solid_contact).L
    move_w(D0, mem_w(player_x), 12);                                     // MOVE.W  (player_x).w,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                    // SUB.W   $08(A0),D0
    if (bmi()) goto l_01A89A;                                            // BMI.S   l_01A89A
    sub_w(D0, emitter_keep_distance, 8);                                 // SUBI.W  #$140,D0
    if (bmi()) goto l_01A89A;                                            // BMI.S   l_01A89A
    tst_b(mem_b(A0 + obj_draw_flags), 12);                               // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_01A448);               // BPL.W   obj_goto_delete_01A448
l_01A89A:
    lea(A1, emitter_anims, 8);                                     // LEA     emitter_anims(PC),A1
    if (jsr(entry::obj_animate, 0x01A89E, 0x01A8A4, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}

// $01A8AA emitter_fire: routine 4. Takes the command (clears it), steps the volley count
// and starts the ball loop with an empty count of moving balls; without a command it
// waits for the balls to be placed.
// short by 6 bytes: $01A8C4-$01A8C9, after these instructions, are not translated; nothing
// runs in their place. These instructions make every change the routine makes to
// the record.
void emitter_fire() {
    tst_b(mem_b(A0 + emitter_command), 12);               // TST.B   $29(A0)
    if (beq()) return tail(entry::emitter_wait_placed);   // BEQ.W   emitter_wait_placed
    move_b(mem_b(A0 + emitter_command), 0, 16);           // MOVE.B  #0,$29(A0)
    add_w(mem_w(A0 + emitter_volley_step), 4, 16);        // ADDQ.W  #4,$30(A0)
    move_w(mem_w(A0 + emitter_balls_moving), 0, 16);      // MOVE.W  #0,$32(A0)
    moveq(D2, emitter_volley_balls - 1, 4);               // MOVEQ   #3,D2
    return tail(entry::emitter_spawn_balls);              // (falls into emitter_spawn_balls)
}

// $01A8CA emitter_spawn_balls: up to four balls (D2 = 3 down to 0) from the slots after
// the emitter's, each aimed at a random x within its own band (79 pixels further left for
// each ball made); the counts of moving and live balls are those of the balls made.
void emitter_spawn_balls() {
l_01A8CA:
    if (jsr(entry::obj_find_free_after, 0x01A8CA, 0x01A8D0, 20)) return;            // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::emitter_wait_placed);                             // BNE.W   emitter_wait_placed
    move_b(mem_b(A1), obj_type_final_boss_emitter, 12);                             // MOVE.B  #$86,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                               // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), emitter_home_y, 16);                                  // MOVE.W  #$53C,$0C(A1)
    move_b(mem_b(A1 + obj_routine), emitter_ball_routine, 16);                      // MOVE.B  #8,$24(A1)
    move_w(mem_w(A1 + obj_tile_base), emitter_ball_tile_base, 16);                  // MOVE.W  #$2300,$02(A1)
    move_l(mem_l(A1 + obj_sprite_map), emitter_ball_map, 24);                       // MOVE.L  #emitter_ball_map,$04(A1)
    move_b(mem_b(A1 + obj_half_height), emitter_ball_half, 16);                     // MOVE.B  #$C,$16(A1)
    move_b(mem_b(A1 + obj_half_width), emitter_ball_half, 16);                      // MOVE.B  #$C,$17(A1)
    move_b(mem_b(A1 + obj_touch_type), 0, 16);                                      // MOVE.B  #0,$20(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                                      // MOVE.B  #3,$18(A1)
    move_w(mem_w(A1 + emitter_ball_timer), emitter_ball_first_timer, 16);           // MOVE.W  #$3E,$28(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                                      // MOVE.B  #4,$01(A1)
    bset(mem_b(A1 + obj_draw_flags), draw_flag_drawn, 20);                          // BSET    #7,$01(A1)
    move_l(mem_l(A1 + emitter_ball_owner), A0, 16);                                 // MOVE.L  A0,$34(A1)
    if (jsr(entry::math_random, 0x01A926, 0x01A92C, 20)) return;                    // JSR     (math_random).L
    move_w(D1, mem_w(A0 + emitter_balls_moving), 12);                               // MOVE.W  $32(A0),D1
    muls(D1, emitter_ball_band, 42);                                                // MULS.W  #-79,D1
    add_w(D1, emitter_ball_target_base, 8);                                         // ADDI.W  #$2578,D1
    and_w(D0, emitter_ball_spread, 8);                                              // ANDI.W  #$1F,D0
    sub_w(D0, emitter_ball_spread_half, 8);                                         // SUBI.W  #$10,D0
    add_w(D0, D1, 4);                                                               // ADD.W   D1,D0
    move_w(mem_w(A1 + emitter_ball_target_x), D0, 12);                              // MOVE.W  D0,$30(A1)
    add_w(mem_w(A0 + emitter_balls_moving), 1, 16);                                 // ADDQ.W  #1,$32(A0)
    move_w(mem_w(A0 + emitter_balls_live), mem_w(A0 + emitter_balls_moving), 20);   // MOVE.W  $32(A0),$38(A0)
    if (dbf(D2)) goto l_01A8CA;                                                     // DBF     D2,l_01A8CA
    return tail(entry::emitter_wait_placed);                                        // (falls into emitter_wait_placed)
}

// $01A954 emitter_wait_placed: on to routine 6 once no ball is still on its way.
void emitter_wait_placed() {
    tst_w(mem_w(A0 + emitter_balls_moving), 12);   // TST.W   $32(A0)
    if (bne()) goto l_01A95E;                      // BNE.S   l_01A95E
    add_b(mem_b(A0 + obj_routine), 2, 16);         // ADDQ.B  #2,$24(A0)
l_01A95E:
    return jmp(entry::emitter_update, 10);   // BRA.W   emitter_update
}

// $01A962 emitter_wait_gone: routine 6 (animation 2). When every ball is gone: back to
// the wait, and the body told that the volley is over.
void emitter_wait_gone() {
    move_b(mem_b(A0 + obj_anim_id), 2, 16);        // MOVE.B  #2,$1C(A0)
    tst_w(mem_w(A0 + emitter_balls_live), 12);     // TST.W   $38(A0)
    if (bne()) goto l_01A97E;                      // BNE.S   l_01A97E
    move_b(mem_b(A0 + obj_routine), 2, 16);        // MOVE.B  #2,$24(A0)
    movea_l(A1, mem_l(A0 + boss_parent), 16);      // MOVEA.L $34(A0),A1
    move_w(mem_w(A1 + final_boss_busy), -1, 16);   // MOVE.W  #-1,$32(A1)
l_01A97E:
    return jmp(entry::emitter_update, 10);   // BRA.W   emitter_update
}

// $01A982 emitter_ball: routine 8. The sub-state of `routine2` as a subroutine, then the
// animation and the display (on a cleared record once the ball has been deleted).
void emitter_ball() {
    moveq(D0, 0, 4);                                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                           // MOVE.B  $25(A0),D0
    move_w(D0, mem_w(idx_w(emitter_ball_table, D0)), 14);                               // MOVE.W  emitter_ball_table(PC,D0.W),D0
    if (jsr_dyn(addr(idx_w(emitter_ball_table, D0)), 0x01A98C, 0x01A990, 22)) return;   // JSR     emitter_ball_table(PC,D0.W)
    lea(A1, emitter_ball_anims, 8);                                                     // LEA     emitter_ball_anims(PC),A1
    if (jsr(entry::obj_animate, 0x01A994, 0x01A99A, 20)) return;                        // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 12);                                           // JMP     (obj_queue_display).L
}

// $01A9A6 emitter_ball_aim: sub-state 0. A speed that covers the distance to the target in
// 16 frames; the hang lasts 180 frames from here.
void emitter_ball_aim() {
    move_w(D0, mem_w(A0 + emitter_ball_target_x), 12);                 // MOVE.W  $30(A0),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                  // SUB.W   $08(A0),D0
    asl_w(D0, 4, 14);                                                  // ASL.W   #4,D0
    move_w(mem_w(A0 + obj_xvel), D0, 12);                              // MOVE.W  D0,$10(A0)
    move_w(mem_w(A0 + emitter_ball_timer), emitter_ball_frames, 16);   // MOVE.W  #180,$28(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                            // ADDQ.B  #2,$25(A0)
    return rts();                                                      // RTS
}

// $01A9C0 emitter_ball_hover: sub-state 2. Flies until x has passed below the target, then
// stops there with the overshoot added once more (it rests past its target) and tells the
// emitter; when the timer runs out the ball turns harmful and falls, drifting by the
// player's distance in 1/256 pixel a frame.
void emitter_ball_hover() {
    tst_w(mem_w(A0 + obj_xvel), 12);                            // TST.W   $10(A0)
    if (beq()) goto l_01A9E6;                                   // BEQ.S   l_01A9E6
    if (jsr(entry::obj_move, 0x01A9C6, 0x01A9CC, 20)) return;   // JSR     (obj_move).L
    move_w(D0, mem_w(A0 + obj_x), 12);                          // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(A0 + emitter_ball_target_x), 12);           // SUB.W   $30(A0),D0
    if (bcc()) goto l_01A9E6;                                   // BCC.S   l_01A9E6
    clr_w(mem_w(A0 + obj_xvel), 16);                            // CLR.W   $10(A0)
    add_w(mem_w(A0 + obj_x), D0, 16);                           // ADD.W   D0,$08(A0)
    movea_l(A1, mem_l(A0 + emitter_ball_owner), 16);            // MOVEA.L $34(A0),A1
    // (native only, not in the game: a ball whose owner's slot no longer holds the emitter leaves that record alone; the game counts down a word of whatever
    // object is there; changes: flow -> l_01A9E6, flags, memory $FFD000-$FFEFFF)
    if (kit_departs(!ball_owner_present())) goto l_01A9E6;
    sub_w(mem_w(A1 + emitter_balls_moving), 1, 16);   // SUBQ.W  #1,$32(A1)
l_01A9E6:
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                            // MOVE.B  #0,$1C(A0)
    sub_w(mem_w(A0 + emitter_ball_timer), 1, 16);                      // SUBQ.W  #1,$28(A0)
    if (bne()) goto l_01AA1C;                                          // BNE.S   l_01AA1C
    add_b(mem_b(A0 + obj_routine2), 2, 16);                            // ADDQ.B  #2,$25(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                            // MOVE.B  #1,$1C(A0)
    move_b(mem_b(A0 + obj_touch_type), emitter_ball_touch, 16);        // MOVE.B  #$9A,$20(A0)
    move_w(mem_w(A0 + emitter_ball_timer), emitter_ball_frames, 16);   // MOVE.W  #180,$28(A0)
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_w(D0, mem_w(player_x), 12);                                   // MOVE.W  (player_x).w,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                  // SUB.W   $08(A0),D0
    move_w(mem_w(A0 + obj_xvel), D0, 12);                              // MOVE.W  D0,$10(A0)
    move_w(mem_w(A0 + obj_yvel), emitter_ball_fall_speed, 16);         // MOVE.W  #$140,$12(A0)
l_01AA1C:
    return rts();   // RTS
}

// $01AA1E emitter_ball_drop: sub-state 4. Falls until y reaches $05E0 or the timer runs
// out; then tells the emitter and is deleted.
void emitter_ball_drop() {
    if (jsr(entry::obj_move, 0x01AA1E, 0x01AA24, 20)) return;   // JSR     (obj_move).L
    cmp_w(mem_w(A0 + obj_y), emitter_ball_floor_y, 16);         // CMPI.W  #$5E0,$0C(A0)
    if (bcc()) goto l_01AA34;                                   // BCC.S   l_01AA34
    sub_w(mem_w(A0 + emitter_ball_timer), 1, 16);               // SUBQ.W  #1,$28(A0)
    if (beq()) goto l_01AA34;                                   // BEQ.S   l_01AA34
    return rts();                                               // RTS
l_01AA34:
    movea_l(A1, mem_l(A0 + emitter_ball_owner), 16);   // MOVEA.L $34(A0),A1
    // (native only, not in the game: a ball whose owner's slot no longer holds the emitter leaves that record alone; the game counts down a word of whatever
    // object is there; changes: flow -> l_01AA3C, flags, memory $FFD000-$FFEFFF)
    if (kit_departs(!ball_owner_present())) goto l_01AA3C;
    sub_w(mem_w(A1 + emitter_balls_live), 1, 16);   // SUBQ.W  #1,$38(A1)
l_01AA3C:
    return jmp(entry::obj_goto_delete_01A448, 10);   // BRA.W   obj_goto_delete_01A448
}
