// final_pistons.cpp — the final arena's pistons, type $84 ($01A44E-$01A675, with the
// routine and position tables after the main and the motion table after piston_move):
// set-up, rest, the common update (position, carrying, solidity, frame, display or
// delete) and the two motions.
#include "bosses/final_pistons.h"
#include "bosses/boss_framework.h"
#include "bosses/final_boss.h"   // final_boss_cue, final_boss_busy
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

// $01A44E obj_final_boss_piston: jumps to the routine of `routine`.
void obj_final_boss_piston() {
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                     // MOVE.B  $24(A0),D0
    move_w(D0, mem_w(idx_w(piston_routine_table, D0)), 14);      // MOVE.W  piston_routine_table(PC,D0.W),D0
    return jmp_dyn(addr(idx_w(piston_routine_table, D0)), 14);   // JMP     piston_routine_table(PC,D0.W)
}

// $01A472 piston_init: position from the variant's record, art, clip box; on to the rest
// state in the same frame. Drawn (bit 7) from the start so that the first frame is solid;
// bit 4 clips the sprite by half_height.
void piston_init() {
    moveq(D0, 0, 4);                                             // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                     // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                            // ADD.W   D0,D0
    lea(A1, piston_position_table, 12);                          // LEA     (piston_position_table).L,A1
    adda_w(A1, D0, 8);                                           // ADDA.W  D0,A1
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                   // MOVE.B  #4,$01(A0)
    bset(mem_b(A0 + obj_draw_flags), 7, 20);                     // BSET    #7,$01(A0)
    bset(mem_b(A0 + obj_draw_flags), 4, 20);                     // BSET    #4,$01(A0)
    move_w(mem_w(A0 + obj_tile_base), piston_tile_base, 16);     // MOVE.W  #$300,$02(A0)
    move_l(mem_l(A0 + obj_sprite_map), piston_map, 24);          // MOVE.L  #piston_map,$04(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A1), 16);                    // MOVE.W  (A1),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A1 + 2), 20);                // MOVE.W  $02(A1),$0C(A0)
    move_w(mem_w(A0 + piston_base_y), mem_w(A1 + 2), 20);        // MOVE.W  $02(A1),$38(A0)
    move_b(mem_b(A0 + obj_half_width), piston_half, 16);         // MOVE.B  #$60,$17(A0)
    move_b(mem_b(A0 + obj_draw_width), piston_draw_width, 16);   // MOVE.B  #$20,$19(A0)
    move_b(mem_b(A0 + obj_half_height), piston_half, 16);        // MOVE.B  #$60,$16(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                   // MOVE.B  #3,$18(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                       // ADDQ.B  #2,$24(A0)
    return tail(entry::piston_idle);                             // (falls into piston_idle)
}

// $01A4CE piston_idle: at rest (ceiling pistons y-flipped); a move command starts the
// move on the next frame.
void piston_idle() {
    cmp_b(mem_b(A0 + obj_variant), 2, 16);     // CMPI.B  #2,$28(A0)
    if (ble()) goto l_01A4DC;                  // BLE.S   l_01A4DC
    bset(mem_b(A0 + obj_draw_flags), 1, 20);   // BSET    #1,$01(A0)
l_01A4DC:
    clr_l(mem_l(A0 + piston_offset), 24);           // CLR.L   $3C(A0)
    tst_b(mem_b(A0 + piston_command), 12);          // TST.B   $29(A0)
    if (beq()) return tail(entry::piston_update);   // BEQ.S   piston_update
    add_b(mem_b(A0 + obj_routine), 2, 16);          // ADDQ.B  #2,$24(A0)
    return tail(entry::piston_update);              // (falls into piston_update)
}

// $01A4EA piston_update: y from base + extension; the carrier places the body on itself
// while it moves; solid; frame from the extension (one more every 16 pixels, from 8
// pixels up or 39 down); deleted only when the player is 320 or more pixels to the right
// and the piston was not drawn.
void piston_update() {
    move_l(D1, mem_l(A0 + piston_base_y), 16);   // MOVE.L  $38(A0),D1
    add_l(D1, mem_l(A0 + piston_offset), 18);    // ADD.L   $3C(A0),D1
    swap(D1, 4);                                 // SWAP    D1
    move_w(mem_w(A0 + obj_y), D1, 12);           // MOVE.W  D1,$0C(A0)
    cmp_b(mem_b(A0 + obj_routine), 4, 16);       // CMPI.B  #4,$24(A0)
    if (bne()) goto l_01A524;                    // BNE.S   l_01A524
    tst_w(mem_w(A0 + piston_carrier), 12);       // TST.W   $30(A0)
    if (bpl()) goto l_01A524;                    // BPL.S   l_01A524
    cmp_b(mem_b(A0 + obj_variant), 2, 16);       // CMPI.B  #2,$28(A0)
    if (bgt()) goto l_01A512;                    // BGT.S   l_01A512
    moveq(D0, piston_carry_floor_dy, 4);         // MOVEQ   #-10,D0
    bra();                                       // BRA.S   l_01A514
    goto l_01A514;
l_01A512:
    moveq(D0, piston_carry_ceiling_dy, 4);   // MOVEQ   #14,D0
l_01A514:
    add_w(D1, D0, 4);                                   // ADD.W   D0,D1
    movea_l(A1, mem_l(A0 + boss_parent), 16);           // MOVEA.L $34(A0),A1
    move_w(mem_w(A1 + obj_y), D1, 12);                  // MOVE.W  D1,$0C(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);   // MOVE.W  $08(A0),$08(A1)
l_01A524:
    move_w(D1, piston_solid_half_width, 8);                              // MOVE.W  #$2B,D1
    move_w(D2, piston_solid_above, 8);                                   // MOVE.W  #$60,D2
    move_w(D3, piston_solid_below, 8);                                   // MOVE.W  #$61,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                   // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x01A534, 0x01A53A, 20)) return;   // JSR     (obj_solid_contact).L
    moveq(D0, 0, 4);                                                     // MOVEQ   #0,D0
    move_w(D1, mem_w(A0 + piston_offset), 12);                           // MOVE.W  $3C(A0),D1
    if (bpl()) goto l_01A550;                                            // BPL.S   l_01A550
    neg_w(D1, 4);                                                        // NEG.W   D1
    sub_w(D1, 8, 4);                                                     // SUBQ.W  #8,D1
    if (bcs()) goto l_01A55C;                                            // BCS.S   l_01A55C
    add_w(D0, 1, 4);                                                     // ADDQ.W  #1,D0
    asr_w(D1, 4, 14);                                                    // ASR.W   #4,D1
    add_w(D0, D1, 4);                                                    // ADD.W   D1,D0
    bra();                                                               // BRA.S   l_01A55C
    goto l_01A55C;
l_01A550:
    sub_w(D1, 0x27, 8);         // SUBI.W  #$27,D1
    if (bcs()) goto l_01A55C;   // BCS.S   l_01A55C
    add_w(D0, 1, 4);            // ADDQ.W  #1,D0
    asr_w(D1, 4, 14);           // ASR.W   #4,D1
    add_w(D0, D1, 4);           // ADD.W   D1,D0
l_01A55C:
    move_b(mem_b(A0 + obj_map_frame), D0, 12);               // MOVE.B  D0,$1A(A0)
    move_w(D0, mem_w(player_x), 12);                         // MOVE.W  (player_x).w,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                        // SUB.W   $08(A0),D0
    if (bmi()) goto l_01A578;                                // BMI.S   l_01A578
    sub_w(D0, piston_keep_distance, 8);                      // SUBI.W  #$140,D0
    if (bmi()) goto l_01A578;                                // BMI.S   l_01A578
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_01A448);   // BPL.W   obj_goto_delete_01A448
l_01A578:
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
}

// $01A57E piston_move: the variant's motion, then the common update.
void piston_move() {
    moveq(D0, 0, 4);                                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                             // MOVE.B  $28(A0),D0
    move_w(D0, mem_w(idx_w(piston_motion_table, D0)), 14);                               // MOVE.W  piston_motion_table(PC,D0.W),D0
    if (jsr_dyn(addr(idx_w(piston_motion_table, D0)), 0x01A588, 0x01A58C, 22)) return;   // JSR     piston_motion_table(PC,D0.W)
    return jmp(entry::piston_update, 10);                                                // BRA.W   piston_update
}

namespace {

// The end of a move: the offset back to 0, the body told (one piston fewer busy, cue
// cleared) and the piston back at rest; the caller returns next.
void piston_report() {
    clr_l(mem_l(A0 + piston_offset), 24);        // CLR.L   $3C(A0)
    movea_l(A1, mem_l(A0 + boss_parent), 16);    // MOVEA.L $34(A0),A1
    sub_w(mem_w(A1 + final_boss_busy), 1, 16);   // SUBQ.W  #1,$32(A1)
    clr_w(mem_w(A1 + final_boss_cue), 16);       // CLR.W   $30(A1)
    sub_b(mem_b(A0 + obj_routine), 2, 16);       // SUBQ.B  #2,$24(A0)
}

}   // namespace

// $01A598 piston_move_up: a floor piston extends upward (0.5 pixel a frame until its
// offset is below -16, then 3) to -160 and clears its command there; retracting it
// comes down 2 pixels a frame (1 with debris) and reports when the offset reaches 0.
void piston_move_up() {
    tst_b(mem_b(A0 + piston_command), 12);                                   // TST.B   $29(A0)
    if (bne()) goto l_01A5D4;                                                // BNE.S   l_01A5D4
    movea_l(A1, mem_l(A0 + boss_parent), 16);                                // MOVEA.L $34(A0),A1
    tst_b(mem_b(A1 + obj_touch_count), 12);                                  // TST.B   $21(A1)
    if (bne()) goto l_01A5B4;                                                // BNE.S   l_01A5B4
    if (bsr(entry::boss_spawn_explosions, 0x01A5A8, 0x01A5AC, 18)) return;   // BSR.W   boss_spawn_explosions
    sub_l(mem_l(A0 + piston_offset), piston_debris_brake, 32);               // SUBI.L  #$10000,$3C(A0)
l_01A5B4:
    add_l(mem_l(A0 + piston_offset), piston_retract_step, 32);   // ADDI.L  #$20000,$3C(A0)
    if (bcc()) goto l_01A5D2;                                    // BCC.S   l_01A5D2
    piston_report();
l_01A5D2:
    return rts();   // RTS
l_01A5D4:
    cmp_w(mem_w(A0 + piston_offset), -piston_slow_span, 16);   // CMPI.W  #-16,$3C(A0)
    if (bge()) goto l_01A5E4;                                  // BGE.S   l_01A5E4
    sub_l(mem_l(A0 + piston_offset), piston_fast_step, 32);    // SUBI.L  #$28000,$3C(A0)
l_01A5E4:
    sub_l(mem_l(A0 + piston_offset), piston_slow_step, 32);   // SUBI.L  #$8000,$3C(A0)
    cmp_w(mem_w(A0 + piston_offset), -piston_reach, 16);      // CMPI.W  #-160,$3C(A0)
    if (bgt()) goto l_01A602;                                 // BGT.S   l_01A602
    clr_w(mem_w(A0 + piston_offset_frac), 16);                // CLR.W   $3E(A0)
    move_w(mem_w(A0 + piston_offset), -piston_reach, 16);     // MOVE.W  #-160,$3C(A0)
    clr_b(mem_b(A0 + piston_command), 16);                    // CLR.B   $29(A0)
l_01A602:
    return rts();   // RTS
}

// $01A604 piston_move_down: the mirror for a ceiling piston (y-flipped every frame): it
// speeds up from +16 on, stops at +160, and retracting it reports once the offset
// would pass below 0.
void piston_move_down() {
    bset(mem_b(A0 + obj_draw_flags), 1, 20);                                 // BSET    #1,$01(A0)
    tst_b(mem_b(A0 + piston_command), 12);                                   // TST.B   $29(A0)
    if (bne()) goto l_01A646;                                                // BNE.S   l_01A646
    movea_l(A1, mem_l(A0 + boss_parent), 16);                                // MOVEA.L $34(A0),A1
    tst_b(mem_b(A1 + obj_touch_count), 12);                                  // TST.B   $21(A1)
    if (bne()) goto l_01A626;                                                // BNE.S   l_01A626
    if (bsr(entry::boss_spawn_explosions, 0x01A61A, 0x01A61E, 18)) return;   // BSR.W   boss_spawn_explosions
    add_l(mem_l(A0 + piston_offset), piston_debris_brake, 32);               // ADDI.L  #$10000,$3C(A0)
l_01A626:
    sub_l(mem_l(A0 + piston_offset), piston_retract_step, 32);   // SUBI.L  #$20000,$3C(A0)
    if (bcc()) goto l_01A644;                                    // BCC.S   l_01A644
    piston_report();
l_01A644:
    return rts();   // RTS
l_01A646:
    cmp_w(mem_w(A0 + piston_offset), piston_slow_span, 16);   // CMPI.W  #16,$3C(A0)
    if (blt()) goto l_01A656;                                 // BLT.S   l_01A656
    add_l(mem_l(A0 + piston_offset), piston_fast_step, 32);   // ADDI.L  #$28000,$3C(A0)
l_01A656:
    add_l(mem_l(A0 + piston_offset), piston_slow_step, 32);   // ADDI.L  #$8000,$3C(A0)
    cmp_w(mem_w(A0 + piston_offset), piston_reach, 16);       // CMPI.W  #160,$3C(A0)
    if (blt()) goto l_01A674;                                 // BLT.S   l_01A674
    clr_w(mem_w(A0 + piston_offset_frac), 16);                // CLR.W   $3E(A0)
    move_w(mem_w(A0 + piston_offset), piston_reach, 16);      // MOVE.W  #160,$3C(A0)
    clr_b(mem_b(A0 + piston_command), 16);                    // CLR.B   $29(A0)
l_01A674:
    return rts();   // RTS
}
