// boss1.cpp — the first boss, type $3D ($017700-$017AE3; the swing ball follows): the body
// with its phases, the hit flash and the defeat, and its two parts.
#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "game_ram.h"   // bound_right, boss_clear_state
#include "kit.h"
#include "level/hud.h"            // score_add_points
#include "level/level_events.h"   // obj_type_boss1
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "system/services.h"   // math_sine_cosine, snd_request_a, snd_request_b
#include "system/startup.h"    // game_shared_rts_01784A

using namespace kit;

// $017700 obj_boss1: jumps to the routine of `routine`.
void obj_boss1() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(boss1_routines, D0)), 14);      // MOVE.W  boss1_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(boss1_routines, D1)), 14);   // JMP     boss1_routines(PC,D1.W)
}

// $01771C obj_boss1_init: the set-up loop over three pieces, starting with the body.
void obj_boss1_init() {
    lea(A2, boss1_setup_table, 12);                // LEA     (boss1_setup_table).L,A2
    movea_l(A1, A0, 4);                            // MOVEA.L A0,A1
    moveq(D1, 2, 4);                               // MOVEQ   #2,D1
    return jmp(entry::obj_boss1_init_piece, 10);   // BRA.S   obj_boss1_init_piece
}

// $017728 obj_boss1_init_next: a later slot for the next part; without one the set-up
// ends with the parts made so far.
void obj_boss1_init_next() {
    if (jsr(entry::obj_find_free_after, 0x017728, 0x01772E, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::obj_boss1_init_body);                    // BNE.S   obj_boss1_init_body
    return tail(entry::obj_boss1_init_piece);                              // (falls into obj_boss1_init_piece)
}

// $017730 obj_boss1_init_piece: A1 = the piece: routine and animation from the table,
// the body's position, the family's drawing fields and the body as its parent.
void obj_boss1_init_piece() {
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);   // MOVE.B  (A2)+,$24(A1)
    move_b(mem_b(A1 + obj_id), obj_type_boss1, 16);            // MOVE.B  #$3D,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);          // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);          // MOVE.W  $0C(A0),$0C(A1)
    move_l(mem_l(A1 + obj_sprite_map), boss1_map, 24);         // MOVE.L  #boss1_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), boss1_tile_base, 16);    // MOVE.W  #$400,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                 // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x20, 16);              // MOVE.B  #$20,$19(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                 // MOVE.B  #3,$18(A1)
    move_b(mem_b(A1 + obj_anim_id), mem_b(postinc(A2)), 16);   // MOVE.B  (A2)+,$1C(A1)
    move_l(mem_l(A1 + boss_part_parent), A0, 16);              // MOVE.L  A0,$34(A1)
    if (dbf(D1)) return tail(entry::obj_boss1_init_next);      // DBF     D1,obj_boss1_init_next
    return tail(entry::obj_boss1_init_body);                   // (falls into obj_boss1_init_body)
}

// $017772 obj_boss1_init_body: the base from the position, touchable with eight hits;
// the body routine runs in the same frame.
void obj_boss1_init_body() {
    move_w(mem_w(A0 + boss_base_x), mem_w(A0 + obj_x), 20);    // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + boss_base_y), mem_w(A0 + obj_y), 20);    // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);   // MOVE.B  #$0F,$20(A0)
    move_b(mem_b(A0 + obj_touch_count), boss_hits, 16);        // MOVE.B  #8,$21(A0)
    return tail(entry::obj_boss1_body);                        // (falls into obj_boss1_body)
}

// $01778A obj_boss1_body: the phase of routine2, then animation, flip bits and display.
// A body that its phase has deleted (the end of the escape) ends its frame there.
void obj_boss1_body() {
    moveq(D0, 0, 4);                                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                     // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(boss1_phases, D0)), 14);                               // MOVE.W  boss1_phases(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(boss1_phases, D1)), 0x017794, 0x017798, 22)) return;   // JSR     boss1_phases(PC,D1.W)
    // (native only, not in the game: a body that its phase deleted ends its frame here; the game animates the cleared record, leaving animation bytes in the
    // freed slot, and queues it; changes: flow -> return, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, memory $FFFD00-$FFFDFF, D0-D1, A1)
    if (kit_departs(bus_read8(A0.l() + obj_id) == 0)) return rts(0);
    lea(A1, boss1_anims, 12);                                      // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x01779E, 0x0177A4, 20)) return;   // JSR     (obj_animate).L
    move_b(D0, mem_b(A0 + obj_status), 12);                        // MOVE.B  $22(A0),D0
    and_b(D0, 3, 8);                                               // ANDI.B  #3,D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);                   // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);                      // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}

// $0177CA obj_boss1_descend: sinks one pixel a frame to base y $338.
void obj_boss1_descend() {
    move_w(mem_w(A0 + obj_yvel), 0x100, 16);                          // MOVE.W  #$100,$12(A0)
    if (jsr(entry::boss_move_base, 0x0177D0, 0x0177D4, 18)) return;   // BSR.W   boss_move_base
    cmp_w(mem_w(A0 + boss_base_y), boss1_base_bottom, 16);            // CMPI.W  #$338,$38(A0)
    if (bne()) return tail(entry::obj_boss1_update);                  // BNE.S   obj_boss1_update
    move_w(mem_w(A0 + obj_yvel), 0, 16);                              // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                           // ADDQ.B  #2,$25(A0)
    return tail(entry::obj_boss1_update);                             // (falls into obj_boss1_update)
}

// $0177E6 obj_boss1_update: the body at its base with the wave; in phases 0-6 the hit
// test: a beaten body goes to the defeat, a new hit starts the flash with sound $AC.
void obj_boss1_update() {
    move_b(D0, mem_b(A0 + boss_wave_angle), 12);                        // MOVE.B  $3F(A0),D0
    if (jsr(entry::math_sine_cosine, 0x0177EA, 0x0177F0, 20)) return;   // JSR     (math_sine_cosine).L
    asr_w(D0, 6, 18);                                                   // ASR.W   #6,D0
    add_w(D0, mem_w(A0 + boss_base_y), 12);                             // ADD.W   $38(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                  // MOVE.W  D0,$0C(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A0 + boss_base_x), 20);             // MOVE.W  $30(A0),$08(A0)
    add_b(mem_b(A0 + boss_wave_angle), 2, 16);                          // ADDQ.B  #2,$3F(A0)
    cmp_b(mem_b(A0 + obj_routine2), 8, 16);                             // CMPI.B  #8,$25(A0)
    if (bcc()) return tail(entry::game_shared_rts_01784A);              // BCC.S   game_shared_rts_01784A
    tst_b(mem_b(A0 + obj_status), 12);                                  // TST.B   $22(A0)
    if (bmi()) return tail(entry::obj_boss1_defeat);                    // BMI.S   obj_boss1_defeat
    tst_b(mem_b(A0 + obj_touch_type), 12);                              // TST.B   $20(A0)
    if (bne()) return tail(entry::game_shared_rts_01784A);              // BNE.S   game_shared_rts_01784A
    tst_b(mem_b(A0 + boss_flash_timer), 12);                            // TST.B   $3E(A0)
    if (bne()) return tail(entry::obj_boss1_flash);                     // BNE.S   obj_boss1_flash
    move_b(mem_b(A0 + boss_flash_timer), boss_flash_time, 16);          // MOVE.B  #$20,$3E(A0)
    move_w(D0, sound_boss_hit, 8);                                      // MOVE.W  #$AC,D0
    if (jsr(entry::snd_request_b, 0x017828, 0x01782E, 20)) return;      // JSR     (snd_request_b).L
    return tail(entry::obj_boss1_flash);                                // (falls into obj_boss1_flash)
}

// $01782E obj_boss1_flash: colour 1 of palette line 1 between black and white; at the
// flash's end the body is touchable again.
void obj_boss1_flash() {
    lea(A1, abs_w(boss_flash_colour), 8);   // LEA     (boss_flash_colour).w,A1
    moveq(D0, 0, 4);                        // MOVEQ   #0,D0
    tst_w(mem_w(A1), 8);                    // TST.W   (A1)
    if (bne()) goto l_01783C;               // BNE.S   l_01783C
    move_w(D0, colour_white, 8);            // MOVE.W  #$EEE,D0
l_01783C:
    move_w(mem_w(A1), D0, 8);                                  // MOVE.W  D0,(A1)
    sub_b(mem_b(A0 + boss_flash_timer), 1, 16);                // SUBQ.B  #1,$3E(A0)
    if (bne()) return tail(entry::game_shared_rts_01784A);     // BNE.S   game_shared_rts_01784A
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);   // MOVE.B  #$0F,$20(A0)
    return tail(entry::game_shared_rts_01784A);                // (falls into game_shared_rts_01784A)
}

// $01784C obj_boss1_defeat: 100 points and the explosion phase.
void obj_boss1_defeat() {
    moveq(D0, boss_points, 4);                                          // MOVEQ   #100,D0
    if (jsr(entry::score_add_points, 0x01784E, 0x017852, 18)) return;   // BSR.W   score_add_points
    move_b(mem_b(A0 + obj_routine2), 8, 16);                            // MOVE.B  #8,$25(A0)
    move_w(mem_w(A0 + boss_timer), 0xB3, 16);                           // MOVE.W  #$B3,$3C(A0)
    return rts();                                                       // RTS
}

// $0178CA obj_boss1_approach: left and up to base x $2A00, then the swing ball in a later
// slot and the first wait.
void obj_boss1_approach() {
    move_w(mem_w(A0 + obj_xvel), 0xFF00, 16);                              // MOVE.W  #-$100,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0xFFC0, 16);                              // MOVE.W  #-$40,$12(A0)
    if (jsr(entry::boss_move_base, 0x0178D6, 0x0178DA, 18)) return;        // BSR.W   boss_move_base
    cmp_w(mem_w(A0 + boss_base_x), boss1_base_arena_x, 16);                // CMPI.W  #$2A00,$30(A0)
    if (bne()) goto l_017916;                                              // BNE.S   l_017916
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                   // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                   // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                                // ADDQ.B  #2,$25(A0)
    if (jsr(entry::obj_find_free_after, 0x0178F2, 0x0178F8, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) goto l_017910;                                              // BNE.S   l_017910
    move_b(mem_b(A1 + obj_id), obj_id_boss_swing_ball, 16);                // MOVE.B  #$48,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + boss_base_x), 20);                // MOVE.W  $30(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + boss_base_y), 20);                // MOVE.W  $38(A0),$0C(A1)
    move_l(mem_l(A1 + boss_part_parent), A0, 16);                          // MOVE.L  A0,$34(A1)
l_017910:
    move_w(mem_w(A0 + boss_timer), 0x77, 16);   // MOVE.W  #$77,$3C(A0)
l_017916:
    return jmp(entry::obj_boss1_update, 10);   // BRA.W   obj_boss1_update
}

// $01791A obj_boss1_wait: at the end of the pause the move phase: $3F frames at $100, or
// $7F frames at $40 for the first move after the approach.
void obj_boss1_wait() {
    sub_w(mem_w(A0 + boss_timer), 1, 16);                     // SUBQ.W  #1,$3C(A0)
    if (bpl()) return tail(entry::obj_boss1_wait_turn);       // BPL.S   obj_boss1_wait_turn
    add_b(mem_b(A0 + obj_routine2), 2, 16);                   // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + boss_timer), 0x3F, 16);                 // MOVE.W  #$3F,$3C(A0)
    move_w(mem_w(A0 + obj_xvel), 0x100, 16);                  // MOVE.W  #$100,$10(A0)
    cmp_w(mem_w(A0 + boss_base_x), boss1_base_arena_x, 16);   // CMPI.W  #$2A00,$30(A0)
    if (bne()) return tail(entry::obj_boss1_wait_turn);       // BNE.S   obj_boss1_wait_turn
    move_w(mem_w(A0 + boss_timer), 0x7F, 16);                 // MOVE.W  #$7F,$3C(A0)
    move_w(mem_w(A0 + obj_xvel), 0x40, 16);                   // MOVE.W  #$40,$10(A0)
    return tail(entry::obj_boss1_wait_turn);                  // (falls into obj_boss1_wait_turn)
}

// $017944 obj_boss1_wait_turn: a body facing left moves left.
void obj_boss1_wait_turn() {
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (bne()) goto l_017950;                         // BNE.S   l_017950
    neg_w(mem_w(A0 + obj_xvel), 16);                  // NEG.W   $10(A0)
l_017950:
    return jmp(entry::obj_boss1_update, 10);   // BRA.W   obj_boss1_update
}

// $017954 obj_boss1_move: the base moves until the timer runs out; then the body turns,
// stands still for this frame and waits again.
void obj_boss1_move() {
    sub_w(mem_w(A0 + boss_timer), 1, 16);                             // SUBQ.W  #1,$3C(A0)
    if (bmi()) goto l_017962;                                         // BMI.S   l_017962
    if (jsr(entry::boss_move_base, 0x01795A, 0x01795E, 18)) return;   // BSR.W   boss_move_base
    return jmp(entry::obj_boss1_update, 10);                          // BRA.W   obj_boss1_update
l_017962:
    bchg(mem_b(A0 + obj_status), status_xflip, 20);   // BCHG    #0,$22(A0)
    move_w(mem_w(A0 + boss_timer), 0x3F, 16);         // MOVE.W  #$3F,$3C(A0)
    sub_b(mem_b(A0 + obj_routine2), 2, 16);           // SUBQ.B  #2,$25(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                  // CLR.W   $10(A0)
    return jmp(entry::obj_boss1_update, 10);          // BRA.W   obj_boss1_update
}

// $01797A obj_boss1_explode: explosions for $B3 frames, hanging still; then the body faces
// right, is no longer beaten, and the act's boss counts as cleared.
void obj_boss1_explode() {
    sub_w(mem_w(A0 + boss_timer), 1, 16);           // SUBQ.W  #1,$3C(A0)
    if (bmi()) goto l_017984;                       // BMI.S   l_017984
    return jmp(entry::boss_spawn_explosions, 10);   // BRA.W   boss_spawn_explosions
l_017984:
    bset(mem_b(A0 + obj_status), status_xflip, 20);     // BSET    #0,$22(A0)
    bclr(mem_b(A0 + obj_status), status_touched, 20);   // BCLR    #7,$22(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                    // CLR.W   $10(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);             // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + boss_timer), 0xFFDA, 16);         // MOVE.W  #-38,$3C(A0)
    tst_b(mem_b(boss_clear_state), 12);                 // TST.B   (boss_clear_state).w
    if (bne()) goto l_0179AA;                           // BNE.S   l_0179AA
    move_b(mem_b(boss_clear_state), 1, 16);             // MOVE.B  #1,(boss_clear_state).w
l_0179AA:
    return rts();   // RTS
}

// $0179AC obj_boss1_drop_rise: falls faster for 37 frames, rests one, rises faster, asks
// for the zone music at timer $30 and starts the escape at $38.
void obj_boss1_drop_rise() {
    add_w(mem_w(A0 + boss_timer), 1, 16);    // ADDQ.W  #1,$3C(A0)
    if (beq()) goto l_0179BC;                // BEQ.S   l_0179BC
    if (bpl()) goto l_0179C2;                // BPL.S   l_0179C2
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);   // ADDI.W  #$18,$12(A0)
    bra();                                   // BRA.S   l_0179EE
    goto l_0179EE;
l_0179BC:
    clr_w(mem_w(A0 + obj_yvel), 16);   // CLR.W   $12(A0)
    bra();                             // BRA.S   l_0179EE
    goto l_0179EE;
l_0179C2:
    cmp_w(mem_w(A0 + boss_timer), 0x30, 16);   // CMPI.W  #$30,$3C(A0)
    if (bcs()) goto l_0179DA;                  // BCS.S   l_0179DA
    if (beq()) goto l_0179E0;                  // BEQ.S   l_0179E0
    cmp_w(mem_w(A0 + boss_timer), 0x38, 16);   // CMPI.W  #$38,$3C(A0)
    if (bcs()) goto l_0179EE;                  // BCS.S   l_0179EE
    add_b(mem_b(A0 + obj_routine2), 2, 16);    // ADDQ.B  #2,$25(A0)
    bra();                                     // BRA.S   l_0179EE
    goto l_0179EE;
l_0179DA:
    sub_w(mem_w(A0 + obj_yvel), 8, 16);   // SUBQ.W  #8,$12(A0)
    bra();                                // BRA.S   l_0179EE
    goto l_0179EE;
l_0179E0:
    clr_w(mem_w(A0 + obj_yvel), 16);                                 // CLR.W   $12(A0)
    move_w(D0, boss1_zone_music, 8);                                 // MOVE.W  #$81,D0
    if (jsr(entry::snd_request_a, 0x0179E8, 0x0179EE, 20)) return;   // JSR     (snd_request_a).L
l_0179EE:
    if (jsr(entry::boss_move_base, 0x0179EE, 0x0179F2, 18)) return;   // BSR.W   boss_move_base
    return jmp(entry::obj_boss1_update, 10);                          // BRA.W   obj_boss1_update
}

// $0179F6 obj_boss1_escape: off to the right and up; bound_right grows by 2 a frame to
// $2AC0, and from then on the body is deleted in a frame after it was not drawn.
void obj_boss1_escape() {
    move_w(mem_w(A0 + obj_xvel), 0x400, 16);            // MOVE.W  #$400,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0xFFC0, 16);           // MOVE.W  #-$40,$12(A0)
    cmp_w(mem_w(bound_right), boss1_final_bound, 16);   // CMPI.W  #$2AC0,(bound_right).w
    if (beq()) goto l_017A10;                           // BEQ.S   l_017A10
    add_w(mem_w(bound_right), 2, 16);                   // ADDQ.W  #2,(bound_right).w
    bra();                                              // BRA.S   l_017A16
    goto l_017A16;
l_017A10:
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_017A1E);   // BPL.S   obj_goto_delete_017A1E
l_017A16:
    if (jsr(entry::boss_move_base, 0x017A16, 0x017A1A, 18)) return;   // BSR.W   boss_move_base
    return jmp(entry::obj_boss1_update, 10);                          // BRA.W   obj_boss1_update
}

// $017A24 obj_boss1_reaction_part: animation 1; 4 at the arena's start x in the first
// wait; $A from the drop on; 5 while the body cannot be hit, else 4 while the player is
// hurt or dying; 6 in the escape, deleted when not drawn.
void obj_boss1_reaction_part() {
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    moveq(D1, 1, 4);                                          // MOVEQ   #1,D1
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);            // MOVEA.L $34(A0),A1
    move_b(D0, mem_b(A1 + obj_routine2), 12);                 // MOVE.B  $25(A1),D0
    sub_b(D0, 4, 4);                                          // SUBQ.B  #4,D0
    if (bne()) goto l_017A3E;                                 // BNE.S   l_017A3E
    cmp_w(mem_w(A1 + boss_base_x), boss1_base_arena_x, 16);   // CMPI.W  #$2A00,$30(A1)
    if (bne()) goto l_017A46;                                 // BNE.S   l_017A46
    moveq(D1, 4, 4);                                          // MOVEQ   #4,D1
l_017A3E:
    sub_b(D0, 6, 4);            // SUBQ.B  #6,D0
    if (bmi()) goto l_017A46;   // BMI.S   l_017A46
    moveq(D1, 10, 4);           // MOVEQ   #10,D1
    bra();                      // BRA.S   l_017A5A
    goto l_017A5A;
l_017A46:
    tst_b(mem_b(A1 + obj_touch_type), 12);   // TST.B   $20(A1)
    if (bne()) goto l_017A50;                // BNE.S   l_017A50
    moveq(D1, 5, 4);                         // MOVEQ   #5,D1
    bra();                                   // BRA.S   l_017A5A
    goto l_017A5A;
l_017A50:
    cmp_b(mem_b(player_routine), 4, 16);   // CMPI.B  #4,(player_routine).w
    if (bcs()) goto l_017A5A;              // BCS.S   l_017A5A
    moveq(D1, 4, 4);                       // MOVEQ   #4,D1
l_017A5A:
    move_b(mem_b(A0 + obj_anim_id), D1, 12);                 // MOVE.B  D1,$1C(A0)
    sub_b(D0, 2, 4);                                         // SUBQ.B  #2,D0
    if (bne()) return tail(entry::obj_boss1_part_join);      // BNE.S   obj_boss1_part_join
    move_b(mem_b(A0 + obj_anim_id), 6, 16);                  // MOVE.B  #6,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_017A70);   // BPL.S   obj_goto_delete_017A70
    return tail(entry::obj_boss1_part_join);                 // (falls into obj_boss1_part_join)
}

// $017A6E obj_boss1_part_join (and $017AA2): both parts go on at the common part code.
void obj_boss1_part_join() {
    return jmp(entry::obj_boss1_part_follow, 10);   // BRA.S   obj_boss1_part_follow
}

// $017A76 obj_boss1_motion_part: animation 7, 8 while the body moves sideways, $B in the
// escape (deleted when not drawn).
void obj_boss1_motion_part() {
    move_b(mem_b(A0 + obj_anim_id), 7, 16);                  // MOVE.B  #7,$1C(A0)
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);           // MOVEA.L $34(A0),A1
    cmp_b(mem_b(A1 + obj_routine2), 0x0C, 16);               // CMPI.B  #$C,$25(A1)
    if (bne()) goto l_017A96;                                // BNE.S   l_017A96
    move_b(mem_b(A0 + obj_anim_id), 0x0B, 16);               // MOVE.B  #$B,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_017AA4);   // BPL.S   obj_goto_delete_017AA4
    return jmp(entry::obj_boss1_part_join_017AA2, 10);       // BRA.S   obj_boss1_part_join_017AA2
l_017A96:
    tst_w(mem_w(A1 + obj_xvel), 12);                             // TST.W   $10(A1)
    if (beq()) return tail(entry::obj_boss1_part_join_017AA2);   // BEQ.S   obj_boss1_part_join_017AA2
    move_b(mem_b(A0 + obj_anim_id), 8, 16);                      // MOVE.B  #8,$1C(A0)
    return tail(entry::obj_boss1_part_join_017AA2);              // (falls into obj_boss1_part_join_017AA2)
}

// $017AAA obj_boss1_part_follow: the part on the body with its status, animated and
// queued for display.
void obj_boss1_part_follow() {
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);                 // MOVEA.L $34(A0),A1
    move_w(mem_w(A0 + obj_x), mem_w(A1 + obj_x), 20);              // MOVE.W  $08(A1),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A1 + obj_y), 20);              // MOVE.W  $0C(A1),$0C(A0)
    move_b(mem_b(A0 + obj_status), mem_b(A1 + obj_status), 20);    // MOVE.B  $22(A1),$22(A0)
    lea(A1, boss1_anims, 12);                                      // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x017AC6, 0x017ACC, 20)) return;   // JSR     (obj_animate).L
    move_b(D0, mem_b(A0 + obj_status), 12);                        // MOVE.B  $22(A0),D0
    and_b(D0, 3, 8);                                               // ANDI.B  #3,D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);                   // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);                      // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}
