// boss5_parts.cpp — the fifth boss's parts, type $75 ($019520-$01968B): the face with its
// animation handlers, the motion part, the extender and the tails that place a part on
// the body.
#include "bosses/boss1.h"
#include "bosses/boss5.h"
#include "bosses/boss_framework.h"
#include "bosses/swing_ball.h"
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $019520 boss5_face: the animation that the handler of the body's state picks (1 unless
// it says otherwise); deleted once the body's slot no longer holds the family's type.
void boss5_face() {
    moveq(D1, 1, 4);                                                                  // MOVEQ   #1,D1
    movea_l(A1, mem_l(A0 + boss_parent), 16);                                         // MOVEA.L $34(A0),A1
    moveq(D0, 0, 4);                                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + obj_routine2), 12);                                         // MOVE.B  $25(A1),D0
    move_w(D0, mem_w(idx_w(boss5_face_table, D0)), 14);                               // MOVE.W  boss5_face_table(PC,D0.W),D0
    if (jsr_dyn(addr(idx_w(boss5_face_table, D0)), 0x019530, 0x019534, 22)) return;   // JSR     boss5_face_table(PC,D0.W)
    move_b(mem_b(A0 + obj_anim_id), D1, 12);                                          // MOVE.B  D1,$1C(A0)
    move_b(D0, mem_b(A0), 8);                                                         // MOVE.B  (A0),D0
    cmp_b(D0, mem_b(A1), 8);                                                          // CMP.B   (A1),D0
    if (bne()) return tail(entry::obj_goto_delete_019540);                            // BNE.S   obj_goto_delete_019540
    return jmp(entry::boss5_part_follow, 10);                                         // BRA.S   boss5_part_follow
}

// $019552 boss5_face_anim10: animation 10.
void boss5_face_anim10() {
    moveq(D1, 10, 4);   // MOVEQ   #10,D1
    return rts();       // RTS
}

// $019556 boss5_face_anim6: animation 6.
void boss5_face_anim6() {
    moveq(D1, 6, 4);   // MOVEQ   #6,D1
    return rts();      // RTS
}

// $01955A boss5_face_by_step: the handler of the body's attack step.
void boss5_face_by_step() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + boss5_attack_step), 12);                // MOVE.B  $28(A1),D0
    move_w(D0, mem_w(idx_w(boss5_face_step_table, D0)), 14);      // MOVE.W  boss5_face_step_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(boss5_face_step_table, D0)), 14);   // JMP     boss5_face_step_table(PC,D0.W)
}

// $019570 boss5_face_plain: animation 1 unless the flash or the player's hit says
// otherwise.
void boss5_face_plain() {
    return jmp(entry::boss5_face_react, 10);   // BRA.S   boss5_face_react
}

// $019572 boss5_face_anim6_react: animation 6 unless the flash or the player's hit says
// otherwise.
void boss5_face_anim6_react() {
    moveq(D1, 6, 4);                        // MOVEQ   #6,D1
    return tail(entry::boss5_face_react);   // (falls into boss5_face_react)
}

// $019574 boss5_face_react: animation 5 while the body is untouchable (flashing or
// beaten), else 4 while the player is hurt or dying.
void boss5_face_react() {
    tst_b(mem_b(A1 + obj_touch_type), 12);   // TST.B   $20(A1)
    if (bne()) goto l_01957E;                // BNE.S   l_01957E
    moveq(D1, 5, 4);                         // MOVEQ   #5,D1
    return rts();                            // RTS
l_01957E:
    cmp_b(mem_b(player_routine), 4, 16);   // CMPI.B  #4,(player_routine).w
    if (bcs()) goto l_019588;              // BCS.S   l_019588
    moveq(D1, 4, 4);                       // MOVEQ   #4,D1
l_019588:
    return rts();   // RTS
}

// $01958A boss5_motion_part: animation 7 at rest, 8 while the body moves sideways, 11
// while it leaves (deleted then when not drawn).
void boss5_motion_part() {
    move_b(mem_b(A0 + obj_anim_id), 7, 16);                  // MOVE.B  #7,$1C(A0)
    movea_l(A1, mem_l(A0 + boss_parent), 16);                // MOVEA.L $34(A0),A1
    cmp_b(mem_b(A1 + obj_routine2), 10, 16);                 // CMPI.B  #10,$25(A1)
    if (bne()) goto l_0195AA;                                // BNE.S   l_0195AA
    move_b(mem_b(A0 + obj_anim_id), 11, 16);                 // MOVE.B  #11,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_0195B8);   // BPL.S   obj_goto_delete_0195B8
    return jmp(entry::boss5_part_follow, 10);                // BRA.S   boss5_part_follow
l_0195AA:
    tst_w(mem_w(A1 + obj_xvel), 12);                    // TST.W   $10(A1)
    if (beq()) return tail(entry::boss5_part_follow);   // BEQ.S   boss5_part_follow
    move_b(mem_b(A0 + obj_anim_id), 8, 16);             // MOVE.B  #8,$1C(A0)
    return jmp(entry::boss5_part_follow, 10);           // BRA.S   boss5_part_follow
}

// $0195BE boss5_part_follow: the part's animation, then the body's position.
void boss5_part_follow() {
    lea(A1, boss1_anims, 12);                                      // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x0195C4, 0x0195CA, 20)) return;   // JSR     (obj_animate).L
    movea_l(A1, mem_l(A0 + boss_parent), 16);                      // MOVEA.L $34(A0),A1
    move_w(mem_w(A0 + obj_x), mem_w(A1 + obj_x), 20);              // MOVE.W  $08(A1),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A1 + obj_y), 20);              // MOVE.W  $0C(A1),$0C(A0)
    return tail(entry::boss5_part_show);                           // (falls into boss5_part_show)
}

// $0195DA boss5_part_show: the body's status and flip bits (A1 = the body), then display.
void boss5_part_show() {
    move_b(mem_b(A0 + obj_status), mem_b(A1 + obj_status), 20);   // MOVE.B  $22(A1),$22(A0)
    moveq(D0, 3, 4);                                              // MOVEQ   #3,D0
    and_b(D0, mem_b(A0 + obj_status), 12);                        // AND.B   $22(A0),D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);                  // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);                     // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);                     // JMP     (obj_queue_display).L
}

// $0195F6 boss5_extender: a fixed frame below the body that slides out 7/4 pixels a frame
// (to 154 quarter pixels) while the body sinks, stays out while it grips and lifts and
// until the block is let go, and slides back 5/4 a frame otherwise. It hurts while the
// body is touchable and holds no block; deleted in the flight off when not drawn.
void boss5_extender() {
    move_l(mem_l(A0 + obj_sprite_map), swing_ball_anchor_map, 24);     // MOVE.L  #swing_ball_anchor_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), boss5_extender_tile_base, 16);   // MOVE.W  #$246C,$02(A0)
    move_b(mem_b(A0 + obj_map_frame), 5, 16);                          // MOVE.B  #5,$1A(A0)
    movea_l(A1, mem_l(A0 + boss_parent), 16);                          // MOVEA.L $34(A0),A1
    cmp_b(mem_b(A1 + obj_routine2), 10, 16);                           // CMPI.B  #10,$25(A1)
    if (bne()) goto l_01961C;                                          // BNE.S   l_01961C
    tst_b(mem_b(A0 + obj_draw_flags), 12);                             // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_01968C);             // BPL.S   obj_goto_delete_01968C
l_01961C:
    move_w(mem_w(A0 + obj_x), mem_w(A1 + obj_x), 20);   // MOVE.W  $08(A1),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A1 + obj_y), 20);   // MOVE.W  $0C(A1),$0C(A0)
    move_w(D0, mem_w(A0 + boss5_extension), 12);        // MOVE.W  $3C(A0),D0
    cmp_b(mem_b(A1 + obj_routine2), 4, 16);             // CMPI.B  #4,$25(A1)
    if (bne()) goto l_019654;                           // BNE.S   l_019654
    cmp_b(mem_b(A1 + boss5_attack_step), 6, 16);        // CMPI.B  #6,$28(A1)
    if (bne()) goto l_019644;                           // BNE.S   l_019644
    tst_w(mem_w(A1 + boss_timer), 12);                  // TST.W   $3C(A1)
    if (bpl()) goto l_01965A;                           // BPL.S   l_01965A
    bra();                                              // BRA.S   l_019654
    goto l_019654;
l_019644:
    tst_b(mem_b(A1 + boss5_attack_step), 12);   // TST.B   $28(A1)
    if (bne()) goto l_01965A;                   // BNE.S   l_01965A
    cmp_w(D0, 0x94, 8);                         // CMPI.W  #$94,D0
    if (bge()) goto l_01965A;                   // BGE.S   l_01965A
    add_w(D0, 7, 4);                            // ADDQ.W  #7,D0
    bra();                                      // BRA.S   l_01965A
    goto l_01965A;
l_019654:
    tst_w(D0, 4);               // TST.W   D0
    if (ble()) goto l_01965A;   // BLE.S   l_01965A
    sub_w(D0, 5, 4);            // SUBQ.W  #5,D0
l_01965A:
    move_w(mem_w(A0 + boss5_extension), D0, 12);                    // MOVE.W  D0,$3C(A0)
    asr_w(D0, 2, 10);                                               // ASR.W   #2,D0
    add_w(mem_w(A0 + obj_y), D0, 16);                               // ADD.W   D0,$0C(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                      // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_half_height), 0x0C, 16);                  // MOVE.B  #$C,$16(A0)
    move_b(mem_b(A0 + obj_touch_type), 0, 16);                      // MOVE.B  #0,$20(A0)
    tst_b(mem_b(A1 + obj_touch_type), 12);                          // TST.B   $20(A1)
    if (beq()) goto l_019688;                                       // BEQ.S   l_019688
    tst_b(mem_b(A1 + boss5_holding), 12);                           // TST.B   $29(A1)
    if (bne()) goto l_019688;                                       // BNE.S   l_019688
    move_b(mem_b(A0 + obj_touch_type), boss5_extender_touch, 16);   // MOVE.B  #$84,$20(A0)
l_019688:
    return jmp(entry::boss5_part_show, 10);   // BRA.W   boss5_part_show
}
