// leaper_patroller_hopper.cpp — the leaper, the patroller and the hopper: three enemies of the
// level layout that never test walls. The leaper and the patroller never read the terrain; the
// hopper probes the floor under and ahead of itself.
#include "enemies/leaper_patroller_hopper.h"
#include "game_ram.h"   // fcnt_low_byte, placement_mode
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"   // obj_floor_distance, obj_floor_distance_at

using namespace kit;

// ---- Leaper ------------------------------------------------------------------------------------

// $00AB20 obj_enemy_leaper: the routine by a computed call (0 init, 2 leap), then the
// shared display-or-despawn ending in every frame.
void obj_enemy_leaper() {
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(leaper_routines, D0)), 14);                               // MOVE.W  leaper_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(leaper_routines, D1)), 0x00AB2A, 0x00AB2E, 22)) return;   // JSR     leaper_routines(PC,D1.W)
    return jmp(entry::obj_display_or_despawn, 10);                                   // BRA.W   obj_display_or_despawn
}

// $00AB36 leaper_init: drawing and touch fields, the first launch and the base y.
void leaper_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                      // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), leaper_map, 24);         // MOVE.L  #leaper_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), leaper_tile_base, 16);    // MOVE.W  #$047B,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                  // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                  // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), 0x09, 16);               // MOVE.B  #9,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);               // MOVE.B  #$10,$19(A0)
    move_w(mem_w(A0 + obj_yvel), leaper_launch, 16);            // MOVE.W  #$F900,$12(A0)
    move_w(mem_w(A0 + leaper_base_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$30(A0)
    return tail(entry::leaper_leap);                            // (falls into the leap)
}

// $00AB6C leaper_leap: move, gravity $18, relaunch on passing the base y (unsigned
// compare), then the animation: 1 from $C0 pixels above the base up, 0 rising below
// that, 2 falling below it.
void leaper_leap() {
    lea(A1, leaper_anims, 8);                                      // LEA     leaper_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00AB70, 0x00AB76, 20)) return;   // JSR     (obj_animate).L
    if (jsr(entry::obj_move, 0x00AB76, 0x00AB7A, 18)) return;      // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                         // ADDI.W  #$18,$12(A0)
    move_w(D0, mem_w(A0 + leaper_base_y), 12);                     // MOVE.W  $30(A0),D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                              // CMP.W   $0C(A0),D0
    if (bcc()) goto l_00AB94;                                      // BCC.S   l_00AB94
    move_w(mem_w(A0 + obj_y), D0, 12);                             // MOVE.W  D0,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), leaper_launch, 16);               // MOVE.W  #$F900,$12(A0)
l_00AB94:
    move_b(mem_b(A0 + obj_anim_id), 1, 16);   // MOVE.B  #1,$1C(A0)
    sub_w(D0, 0xC0, 8);                       // SUBI.W  #$C0,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);         // CMP.W   $0C(A0),D0
    if (bcc()) goto l_00ABB6;                 // BCC.S   l_00ABB6
    move_b(mem_b(A0 + obj_anim_id), 0, 16);   // MOVE.B  #0,$1C(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);          // TST.W   $12(A0)
    if (bmi()) goto l_00ABB6;                 // BMI.S   l_00ABB6
    move_b(mem_b(A0 + obj_anim_id), 2, 16);   // MOVE.B  #2,$1C(A0)
l_00ABB6:
    return rts();   // RTS
}

// ---- Patroller ---------------------------------------------------------------------------------

// $00ABDA obj_enemy_patroller: routine 0 init, 2 pace.
void obj_enemy_patroller() {
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                   // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(patroller_routines, D0)), 14);      // MOVE.W patroller_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(patroller_routines, D1)), 14);   // JMP patroller_routines(PC,D1.W)
}

// $00ABEC patroller_init: drawing fields, the leg timer variant x 64 - 1 and the first
// leg's speed by the layout's flip bit.
void patroller_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                        // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), patroller_map, 24);        // MOVE.L  #patroller_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), patroller_tile_base, 16);   // MOVE.W  #$2486,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                      // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_touch_type), 0x0A, 16);                 // MOVE.B  #$A,$20(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                    // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                 // MOVE.B  #$10,$19(A0)
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                      // MOVE.B  $28(A0),D0
    lsl_w(D0, 6, 18);                                             // LSL.W   #6,D0
    sub_w(D0, 1, 4);                                              // SUBQ.W  #1,D0
    move_w(mem_w(A0 + patroller_leg_timer), D0, 12);              // MOVE.W  D0,$30(A0)
    move_w(mem_w(A0 + patroller_leg_reload), D0, 12);             // MOVE.W  D0,$32(A0)
    move_w(mem_w(A0 + obj_xvel), 0xFFC0, 16);                     // MOVE.W  #$FFC0,$10(A0)
    btst(mem_b(A0 + obj_status), status_xflip, 16);               // BTST    #0,$22(A0)
    if (beq()) return tail(entry::patroller_pace);                // BEQ.S   patroller_pace
    neg_w(mem_w(A0 + obj_xvel), 16);                              // NEG.W   $10(A0)
    return tail(entry::patroller_pace);                           // (falls into the pace)
}

// $00AC3A patroller_pace: the leg timer (turning before this frame's move), animate,
// move, display or despawn.
void patroller_pace() {
    sub_w(mem_w(A0 + patroller_leg_timer), 1, 16);                                   // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_00AC56;                                                        // BPL.S   l_00AC56
    move_w(mem_w(A0 + patroller_leg_timer), mem_w(A0 + patroller_leg_reload), 20);   // MOVE.W  $32(A0),$30(A0)
    neg_w(mem_w(A0 + obj_xvel), 16);                                                 // NEG.W   $10(A0)
    bchg(mem_b(A0 + obj_status), status_xflip, 20);                                  // BCHG    #0,$22(A0)
    move_b(mem_b(A0 + obj_anim_prev), 1, 16);                                        // MOVE.B  #1,$1D(A0)
l_00AC56:
    lea(A1, patroller_anims, 8);                                   // LEA     patroller_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00AC5A, 0x00AC60, 20)) return;   // JSR     (obj_animate).L
    if (jsr(entry::obj_move, 0x00AC60, 0x00AC64, 18)) return;      // BSR.W   obj_move
    return jmp(entry::obj_display_or_despawn, 10);                 // BRA.W   obj_display_or_despawn
}

// ---- Hopper ------------------------------------------------------------------------------------

// $00ACA4 obj_enemy_hopper: routine 0 init, 2 run.
void obj_enemy_hopper() {
    moveq(D0, 0, 4);                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(hopper_routines, D0)), 14);      // MOVE.W  hopper_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(hopper_routines, D1)), 14);   // JMP     hopper_routines(PC,D1.W)
}

// $00ACB6 hopper_init: sensor sizes, drawing and touch fields, waiting (routine2 6)
// with animation 2.
void hopper_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                     // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_half_height), 0x13, 16);             // MOVE.B  #$13,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                 // MOVE.B  #8,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), hopper_map, 24);        // MOVE.L  #hopper_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), hopper_tile_base, 16);   // MOVE.W  #$04A6,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                   // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                 // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), 0x05, 16);              // MOVE.B  #5,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x0C, 16);              // MOVE.B  #$C,$19(A0)
    add_b(mem_b(A0 + obj_routine2), 6, 16);                    // ADDQ.B  #6,$25(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                    // MOVE.B  #2,$1C(A0)
    return tail(entry::hopper_run);                            // (falls into the run)
}

// $00ACF6 hopper_run: the state routine by a computed call through hopper_states (state
// 0 has no translated body: the call goes to the dispatch miss), animate, display or
// despawn.
void hopper_run() {
    moveq(D0, 0, 4);                                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                      // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(hopper_states, D0)), 14);                               // MOVE.W  hopper_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(hopper_states, D1)), 0x00AD00, 0x00AD04, 22)) return;   // JSR     hopper_states(PC,D1.W)
    lea(A1, hopper_anims, 8);                                                      // LEA     hopper_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00AD08, 0x00AD0E, 20)) return;                   // JSR     (obj_animate).L
    return jmp(entry::obj_display_or_despawn, 10);                                 // BRA.W   obj_display_or_despawn
}

// $00AD44 hopper_walk: state 2. Until the walk timer runs out: move, then on alternate
// frames snap to the floor or look 12 pixels ahead on the facing side; a drop of $C or
// more ahead, or the end of the timer, hops (frame counter bit 2 clear) or stops.
void hopper_walk() {
    sub_w(mem_w(A0 + hopper_walk_timer), 1, 16);                          // SUBQ.W  #1,$30(A0)
    if (bmi()) goto l_00AD84;                                             // BMI.S   l_00AD84
    if (jsr(entry::obj_move, 0x00AD4A, 0x00AD4E, 18)) return;             // BSR.W   obj_move
    bchg(mem_b(A0 + hopper_walk_phase), 0, 20);                           // BCHG    #0,$32(A0)
    if (beq()) goto l_00AD62;                                             // BEQ.S   l_00AD62
    if (jsr(entry::obj_floor_distance, 0x00AD56, 0x00AD5C, 20)) return;   // JSR     (obj_floor_distance).L
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    return rts();                                                         // RTS
l_00AD62:
    move_w(D3, mem_w(A0 + obj_x), 12);                // MOVE.W  $08(A0),D3
    add_w(D3, 0x0C, 8);                               // ADDI.W  #$C,D3
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (bne()) goto l_00AD76;                         // BNE.S   l_00AD76
    sub_w(D3, 0x18, 8);                               // SUBI.W  #$18,D3
l_00AD76:
    if (jsr(entry::obj_floor_distance_at, 0x00AD76, 0x00AD7C, 20)) return;   // JSR     (obj_floor_distance_at).L
    cmp_w(D1, 0x0C, 8);                                                      // CMPI.W  #$C,D1
    if (bge()) goto l_00AD84;                                                // BGE.S   l_00AD84
    return rts();                                                            // RTS
l_00AD84:
    btst(mem_b(abs_w(fcnt_low_byte)), 2, 16);          // BTST    #2,(fcnt_low_byte).W
    if (beq()) goto l_00ADA4;                          // BEQ.S   l_00ADA4
    sub_b(mem_b(A0 + obj_routine2), 2, 16);            // SUBQ.B  #2,$25(A0)
    move_w(mem_w(A0 + hopper_walk_timer), 0x3B, 16);   // MOVE.W  #$3B,$30(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);               // MOVE.W  #0,$10(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);            // MOVE.B  #0,$1C(A0)
    return rts();                                      // RTS
l_00ADA4:
    add_b(mem_b(A0 + obj_routine2), 2, 16);            // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + obj_yvel), hopper_launch, 16);   // MOVE.W  #$FC00,$12(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);            // MOVE.B  #2,$1C(A0)
    return rts();                                      // RTS
}

// $00ADB6 hopper_jump: state 4: move, then the fall.
void hopper_jump() {
    if (jsr(entry::obj_move, 0x00ADB6, 0x00ADBA, 18)) return;   // BSR.W   obj_move
    return tail(entry::hopper_fall);                            // (falls into the fall)
}

// $00ADBA hopper_fall: gravity $18; once falling, animation 3 and the floor probe; in
// the ground it lands: on the surface, walking 256 frames, facing the player.
void hopper_fall() {
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                                // ADDI.W  #$18,$12(A0)
    if (bmi()) goto l_00ADF0;                                             // BMI.S   l_00ADF0
    move_b(mem_b(A0 + obj_anim_id), 3, 16);                               // MOVE.B  #3,$1C(A0)
    if (jsr(entry::obj_floor_distance, 0x00ADC8, 0x00ADCE, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_00ADF0;                                             // BPL.S   l_00ADF0
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                               // MOVE.B  #1,$1C(A0)
    move_w(mem_w(A0 + hopper_walk_timer), 0xFF, 16);                      // MOVE.W  #$FF,$30(A0)
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                               // SUBQ.B  #2,$25(A0)
    if (jsr(entry::hopper_face_player, 0x00ADEC, 0x00ADF0, 18)) return;   // BSR.W   hopper_face_player
l_00ADF0:
    return rts();   // RTS
}

// $00ADF2 hopper_wait: state 6: watch the player within $60 pixels in x.
void hopper_wait() {
    move_w(D2, 0x60, 8);                       // MOVE.W  #$60,D2
    return tail(entry::hopper_watch_player);   // (falls into the watch)
}

// $00ADF6 hopper_watch_player: face the player; jump toward him (routine2 4, xvel
// +-$80, yvel -$400) when he is nearer than D2 in x and 1 to $80 pixels higher, unless
// the placement mode is on.
void hopper_watch_player() {
    if (jsr(entry::hopper_face_player, 0x00ADF6, 0x00ADFA, 18)) return;   // BSR.W   hopper_face_player
    if (bcc()) goto l_00AE20;                                             // BCC.S   l_00AE20
    move_w(D0, mem_w(abs_w(player_y)), 12);                               // MOVE.W  (player_y).W,D0
    sub_w(D0, mem_w(A0 + obj_y), 12);                                     // SUB.W   $0C(A0),D0
    if (bcc()) goto l_00AE20;                                             // BCC.S   l_00AE20
    cmp_w(D0, 0xFF80, 8);                                                 // CMPI.W  #$FF80,D0
    if (bcs()) goto l_00AE20;                                             // BCS.S   l_00AE20
    tst_w(mem_w(abs_w(placement_mode)), 12);                              // TST.W   (placement_mode).W
    if (bne()) goto l_00AE20;                                             // BNE.S   l_00AE20
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                               // SUBQ.B  #2,$25(A0)
    move_w(mem_w(A0 + obj_xvel), D1, 12);                                 // MOVE.W  D1,$10(A0)
    move_w(mem_w(A0 + obj_yvel), hopper_launch, 16);                      // MOVE.W  #$FC00,$12(A0)
l_00AE20:
    return rts();   // RTS
}

// $00AE22 hopper_face_player: status bit 0 and D1 = $80 when the player is not left of
// the hopper, else bit 0 clear and D1 = -$80; D0 = the distance in x; flags of D0 - D2.
void hopper_face_player() {
    move_w(D1, 0x80, 8);                              // MOVE.W  #$80,D1
    bset(mem_b(A0 + obj_status), status_xflip, 20);   // BSET    #0,$22(A0)
    move_w(D0, mem_w(abs_w(player_x)), 12);           // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                 // SUB.W   $08(A0),D0
    if (bcc()) goto l_00AE40;                         // BCC.S   l_00AE40
    neg_w(D0, 4);                                     // NEG.W   D0
    neg_w(D1, 4);                                     // NEG.W   D1
    bclr(mem_b(A0 + obj_status), status_xflip, 20);   // BCLR    #0,$22(A0)
l_00AE40:
    cmp_w(D0, D2, 4);   // CMP.W   D2,D0
    return rts();       // RTS
}
