// flyer_missile.cpp — the missile-firing flyer and the missile ($23). The flyer flies
// 128 frames, hovers 60 and turns; once per flight it stops near the player, hovers 30
// frames, fires one missile diagonally down on its flight side and hovers 60 more
// before flying on the same way. A variant 0 missile waits out its start delay, shows
// its launch in place while its parent lives, then flies, harmful, until it is $E0
// pixels below the bottom camera limit or its touch mark turns it into a small
// explosion; a non-zero variant flies at once and goes when it was not drawn.
#include "enemies/flyer_missile.h"
#include "enemies/twin_shooter.h"
#include "game_ram.h"        // bound_bottom
#include "items/rewards.h"   // obj_explosion_small, obj_id_explosion_small
#include "kit.h"
#include "objects/contact.h"   // obj_id_explosion
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $0097DE obj_enemy_missile_flyer: routine 0 init, 2 running, 4 delete.
void obj_enemy_missile_flyer() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(flyer_routines, D0)), 14);      // MOVE.W  flyer_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(flyer_routines, D1)), 14);   // JMP     flyer_routines(PC,D1.W)
}

// $0097F2 flyer_init: the display fields and touch class, then the main in this frame.
void flyer_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                      // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), flyer_map, 24);          // MOVE.L  #flyer_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), flyer_tile_base, 16);     // MOVE.W  #$444,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                  // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                  // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), flyer_touch_type, 16);   // MOVE.B  #8,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x18, 16);               // MOVE.B  #$18,$19(A0)
    return tail(entry::flyer_main);                             // (falls into the main)
}

// $00981C flyer_main: the state by a computed call, the animation, then the off-screen
// test that displays or despawns it.
void flyer_main() {
    moveq(D0, 0, 4);                                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                     // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(flyer_states, D0)), 14);                               // MOVE.W  flyer_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(flyer_states, D1)), 0x009826, 0x00982A, 22)) return;   // JSR     flyer_states(PC,D1.W)
    lea(A1, flyer_anims, 8);                                                      // LEA     flyer_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00982E, 0x009834, 20)) return;                  // JSR     (obj_animate).L
    return jmp(entry::obj_display_or_despawn, 10);                                // BRA.W   obj_display_or_despawn
}

// $00983C flyer_hover: when the hover ends, a pending attack fires the missile (when a
// slot is free; else it tries again next frame) and hovers 60 frames more; without one
// the flight starts, toward larger x when status bit 0 is set.
void flyer_hover() {
    sub_w(mem_w(A0 + flyer_timer), 1, 16);                           // SUBQ.W  #1,$32(A0)
    if (bpl()) goto l_return;                                        // BPL.S   l_return
    btst(mem_b(A0 + flyer_attack), flyer_attack_pending, 16);        // BTST    #1,$34(A0)
    if (bne()) goto l_fire;                                          // BNE.S   l_fire
    add_b(mem_b(A0 + obj_routine2), 2, 16);                          // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + flyer_timer), flyer_flight_frames, 16);        // MOVE.W  #$7F,$32(A0)
    move_w(mem_w(A0 + obj_xvel), flyer_speed, 16);                   // MOVE.W  #$400,$10(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                          // MOVE.B  #1,$1C(A0)
    btst(mem_b(A0 + obj_status), status_xflip, 16);                  // BTST    #0,$22(A0)
    if (bne()) goto l_return;                                        // BNE.S   l_return
    neg_w(mem_w(A0 + obj_xvel), 16);                                 // NEG.W   $10(A0)
l_return:                                                            // $00986C
    return rts();                                                    // RTS
l_fire:                                                              // $00986E
    if (jsr(entry::obj_find_free, 0x00986E, 0x009872, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_end;                                           // BNE.S   l_end
    move_b(mem_b(A1 + obj_id), obj_id_missile, 16);                  // MOVE.B  #$23,$00(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    add_w(mem_w(A1 + obj_y), flyer_missile_dy, 20);                  // ADDI.W  #$1C,$0C(A1)
    move_w(mem_w(A1 + obj_yvel), flyer_missile_speed, 16);           // MOVE.W  #$200,$12(A1)
    move_w(mem_w(A1 + obj_xvel), flyer_missile_speed, 16);           // MOVE.W  #$200,$10(A1)
    move_w(D0, flyer_missile_dx, 8);                                 // MOVE.W  #$18,D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);                  // BTST    #0,$22(A0)
    if (bne()) goto l_ahead;                                         // BNE.S   l_ahead
    neg_w(D0, 4);                                                    // NEG.W   D0
    neg_w(mem_w(A1 + obj_xvel), 16);                                 // NEG.W   $10(A1)
l_ahead:                                                             // $0098AA
    add_w(mem_w(A1 + obj_x), D0, 16);                                // ADD.W   D0,$08(A1)
    move_b(mem_b(A1 + obj_status), mem_b(A0 + obj_status), 20);      // MOVE.B  $22(A0),$22(A1)
    move_w(mem_w(A1 + missile_delay), flyer_missile_delay, 16);      // MOVE.W  #$E,$32(A1)
    move_l(mem_l(A1 + missile_parent), A0, 16);                      // MOVE.L  A0,$3C(A1)
    move_b(mem_b(A0 + flyer_attack), 1, 16);                         // MOVE.B  #1,$34(A0)
    move_w(mem_w(A0 + flyer_timer), flyer_hover_frames, 16);         // MOVE.W  #$3B,$32(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                          // MOVE.B  #2,$1C(A0)
l_end:                                                               // $0098D0
    return rts();                                                    // RTS
}

// $0098D2 flyer_fly: moves until the flight timer runs out (then it turns and hovers 60
// frames); with no attack in this flight yet, a drawn flyer within $5F pixels of the
// player in x stops to hover 30 frames with the attack pending.
void flyer_fly() {
    sub_w(mem_w(A0 + flyer_timer), 1, 16);                      // SUBQ.W  #1,$32(A0)
    if (bmi()) goto l_turn;                                     // BMI.S   l_turn
    if (jsr(entry::obj_move, 0x0098D8, 0x0098DC, 18)) return;   // BSR.W   obj_move
    tst_b(mem_b(A0 + flyer_attack), 12);                        // TST.B   $34(A0)
    if (bne()) goto l_return;                                   // BNE.S   l_return
    move_w(D0, mem_w(abs_w(player_x)), 12);                     // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                           // SUB.W   $08(A0),D0
    if (bpl()) goto l_distance;                                 // BPL.S   l_distance
    neg_w(D0, 4);                                               // NEG.W   D0
l_distance:                                                     // $0098EE
    cmp_w(D0, flyer_range, 8);                                  // CMPI.W  #$60,D0
    if (bcc()) goto l_return;                                   // BCC.S   l_return
    tst_b(mem_b(A0 + obj_draw_flags), 12);                      // TST.B   $01(A0)
    if (bpl()) goto l_return;                                   // BPL.S   l_return
    move_b(mem_b(A0 + flyer_attack), 2, 16);                    // MOVE.B  #2,$34(A0)
    move_w(mem_w(A0 + flyer_timer), flyer_aim_frames, 16);      // MOVE.W  #$1D,$32(A0)
    bra();                                                      // BRA.S   l_stop
    goto l_stop;
l_turn:                                                        // $009908
    move_b(mem_b(A0 + flyer_attack), 0, 16);                   // MOVE.B  #0,$34(A0)
    bchg(mem_b(A0 + obj_status), status_xflip, 20);            // BCHG    #0,$22(A0)
    move_w(mem_w(A0 + flyer_timer), flyer_hover_frames, 16);   // MOVE.W  #$3B,$32(A0)
l_stop:                                                        // $00991A
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                    // SUBQ.B  #2,$25(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                       // MOVE.W  #0,$10(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                    // MOVE.B  #0,$1C(A0)
l_return:                                                      // $00992A
    return rts();                                              // RTS
}

// $00992C flyer_delete: obj_delete, and return.
void flyer_delete() {
    if (jsr(entry::obj_delete, 0x00992C, 0x009930, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}

// $009932 obj_missile: routine 0 delay, 2 launch, 4 flight, 6 delete, 8 flight of a
// non-zero variant.
void obj_missile() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                 // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(missile_routines, D0)), 14);      // MOVE.W  missile_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(missile_routines, D1)), 14);   // JMP     missile_routines(PC,D1.W)
}

// $00994A missile_wait: unseen while the start delay lasts (and gone if its parent has
// exploded); then the display fields with the creator's flip bits, and a variant 0
// missile's launch or another's flight in the same frame.
void missile_wait() {
    sub_w(mem_w(A0 + missile_delay), 1, 16);                             // SUBQ.W  #1,$32(A0)
    if (bpl()) return tail(entry::missile_check_parent);                 // BPL.S   missile_check_parent
    add_b(mem_b(A0 + obj_routine), 2, 16);                               // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), missile_map, 24);                 // MOVE.L  #missile_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), missile_tile_base, 16);            // MOVE.W  #$2444,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                           // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                           // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                           // MOVE.B  #8,$19(A0)
    and_b(mem_b(A0 + obj_status), 3, 20);                                // ANDI.B  #3,$22(A0)
    tst_b(mem_b(A0 + obj_variant), 12);                                  // TST.B   $28(A0)
    if (beq()) return tail(entry::missile_launch);                       // BEQ.S   missile_launch
    move_b(mem_b(A0 + obj_routine), missile_routine_flight_other, 16);   // MOVE.B  #8,$24(A0)
    move_b(mem_b(A0 + obj_touch_type), projectile_touch_type, 16);       // MOVE.B  #$87,$20(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                              // MOVE.B  #1,$1C(A0)
    return jmp(entry::missile_show, 10);                                 // BRA.S   missile_show
}

// $009994 missile_launch: the parent check, the launch animation (its script's end moves
// the missile to its flight), the display. A parent check that deletes the missile
// returns here, so the emptied slot is animated and queued all the same.
void missile_launch() {
    if (jsr(entry::missile_check_parent, 0x009994, 0x009996, 18)) return;   // BSR.S   missile_check_parent
    lea(A1, missile_anims, 8);                                              // LEA     missile_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00999A, 0x0099A0, 20)) return;            // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 10);                               // BRA.W   obj_queue_display
}

// $0099A4 missile_check_parent: deletes the missile when its parent (+$3C) has become an
// enemy explosion.
void missile_check_parent() {
    move_l(A1, mem_l(A0 + missile_parent), 16);        // MOVEA.L $3C(A0),A1
    cmp_b(mem_b(A1 + obj_id), obj_id_explosion, 16);   // CMPI.B  #$27,$00(A1)
    if (beq()) return tail(entry::missile_delete);     // BEQ.S   missile_delete
    return rts();                                      // RTS
}

// $0099B2 missile_fly: a touched missile becomes a small explosion in place; else it is
// harmful, moves in a straight line, animates, is displayed and is deleted once it is
// more than $E0 pixels below the bottom camera limit.
void missile_fly() {
    btst(mem_b(A0 + obj_status), status_touched, 16);                    // BTST    #7,$22(A0)
    if (beq()) goto l_fly;                                               // BEQ.S   l_fly
    move_b(mem_b(A0 + obj_id), obj_id_explosion_small, 16);              // MOVE.B  #$24,$00(A0)
    move_b(mem_b(A0 + obj_routine), 0, 16);                              // MOVE.B  #0,$24(A0)
    return jmp(entry::obj_explosion_small, 10);                          // BRA.W   obj_explosion_small
l_fly:                                                                   // $0099CA
    move_b(mem_b(A0 + obj_touch_type), projectile_touch_type, 16);       // MOVE.B  #$87,$20(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                              // MOVE.B  #1,$1C(A0)
    if (jsr(entry::obj_move, 0x0099D6, 0x0099DA, 18)) return;            // BSR.W   obj_move
    lea(A1, missile_anims, 8);                                           // LEA     missile_anims(PC),A1
    if (jsr(entry::obj_animate, 0x0099DE, 0x0099E4, 20)) return;         // JSR     (obj_animate).L
    if (jsr(entry::obj_queue_display, 0x0099E4, 0x0099E8, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(abs_w(bound_bottom)), 12);                          // MOVE.W  (bound_bottom).W,D0
    add_w(D0, projectile_fall_limit, 8);                                 // ADDI.W  #$E0,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                    // CMP.W   $0C(A0),D0
    if (bcs()) return tail(entry::missile_delete);                       // BCS.S   missile_delete
    return rts();                                                        // RTS
}

// $0099F8 missile_delete: obj_delete, and return (routine 6, and the end of the other
// routines' deletions).
void missile_delete() {
    if (jsr(entry::obj_delete, 0x0099F8, 0x0099FC, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}

// $0099FE missile_fly_other: gone once a sprite build did not draw it; else it moves.
void missile_fly_other() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);                      // TST.B   $01(A0)
    if (bpl()) return tail(entry::missile_delete);              // BPL.S   missile_delete
    if (jsr(entry::obj_move, 0x009A04, 0x009A08, 18)) return;   // BSR.W   obj_move
    return tail(entry::missile_show);                           // (falls into the display)
}

// $009A08 missile_show: animated and displayed.
void missile_show() {
    lea(A1, missile_anims, 8);                                           // LEA     missile_anims(PC),A1
    if (jsr(entry::obj_animate, 0x009A0C, 0x009A12, 20)) return;         // JSR     (obj_animate).L
    if (jsr(entry::obj_queue_display, 0x009A12, 0x009A16, 18)) return;   // BSR.W   obj_queue_display
    return rts();                                                        // RTS
}
