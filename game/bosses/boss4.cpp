// boss4.cpp — the fourth boss, type $7A ($0188B8-$018CCD): the set-up of the body, its
// parts and its seesaw list, the body's phases, its moves and hit test, and the parts.
#include "bosses/boss4.h"
#include "bosses/boss1.h"
#include "bosses/boss3.h"   // boss_part_follow_018C78
#include "bosses/boss_framework.h"
#include "bosses/swing_ball.h"
#include "bosses/weight_ball.h"   // obj_id_boss_weight_ball, weight_ball_seesaw
#include "game_ram.h"             // bound_right
#include "kit.h"
#include "level/hud.h"
#include "level/level_events.h"   // obj_type_boss4
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/seesaw.h"
#include "screens/palettes.h"
#include "system/services.h"

using namespace kit;

// $0188B8 obj_boss4: jumps to the routine of `routine`.
void obj_boss4() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(boss4_routines, D0)), 14);      // MOVE.W  boss4_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(boss4_routines, D1)), 14);   // JMP     boss4_routines(PC,D1.W)
}

// $0188DC obj_boss4_init: the body at its start over the arena's right side, the base
// there, touchable with eight hits; then the set-up loop over the body and three parts.
void obj_boss4_init() {
    move_w(mem_w(A0 + obj_x), boss4_start_x, 16);              // MOVE.W  #$2188,$08(A0)
    move_w(mem_w(A0 + obj_y), boss4_start_y, 16);              // MOVE.W  #$228,$0C(A0)
    move_w(mem_w(A0 + boss_base_x), mem_w(A0 + obj_x), 20);    // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + boss_base_y), mem_w(A0 + obj_y), 20);    // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);   // MOVE.B  #$0F,$20(A0)
    move_b(mem_b(A0 + obj_touch_count), boss_hits, 16);        // MOVE.B  #8,$21(A0)
    lea(A2, boss4_part_table, 8);                              // LEA     boss4_part_table(PC),A2
    movea_l(A1, A0, 4);                                        // MOVEA.L A0,A1
    moveq(D1, 3, 4);                                           // MOVEQ   #3,D1
    return jmp(entry::obj_boss4_setup_part, 10);               // BRA.S   obj_boss4_setup_part
}

// $01890A obj_boss4_add_part: a later slot for the next part at the body's position;
// without one the set-up goes on to the seesaw list with the parts made so far.
void obj_boss4_add_part() {
    if (jsr(entry::obj_find_free_after, 0x01890A, 0x018910, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::obj_boss4_find_seesaws);                 // BNE.S   obj_boss4_find_seesaws
    move_b(mem_b(A1 + obj_id), obj_type_boss4, 16);                        // MOVE.B  #$7A,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    return tail(entry::obj_boss4_setup_part);                              // (falls into obj_boss4_setup_part)
}

// $018924 obj_boss4_setup_part: A1 = the record: routine, animation and draw level from
// the table, the family's drawing fields and the body as its parent. The body's status
// bit 0 is cleared on every pass, so that the patrol starts to the left.
void obj_boss4_setup_part() {
    bclr(mem_b(A0 + obj_status), status_xflip, 20);               // BCLR    #0,$22(A0)
    clr_b(mem_b(A1 + obj_routine2), 16);                          // CLR.B   $25(A1)
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);      // MOVE.B  (A2)+,$24(A1)
    move_b(mem_b(A1 + obj_anim_id), mem_b(postinc(A2)), 16);      // MOVE.B  (A2)+,$1C(A1)
    move_b(mem_b(A1 + obj_draw_level), mem_b(postinc(A2)), 16);   // MOVE.B  (A2)+,$18(A1)
    move_l(mem_l(A1 + obj_sprite_map), boss1_map, 24);            // MOVE.L  #boss1_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), boss1_tile_base, 16);       // MOVE.W  #$400,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                    // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x20, 16);                 // MOVE.B  #$20,$19(A1)
    move_l(mem_l(A1 + boss_part_parent), A0, 16);                 // MOVE.L  A0,$34(A1)
    if (dbf(D1)) return tail(entry::obj_boss4_add_part);          // DBF     D1,obj_boss4_add_part
    return tail(entry::obj_boss4_find_seesaws);                   // (falls into obj_boss4_find_seesaws)
}

// $01895C obj_boss4_find_seesaws: lists the seesaws without a weight of their own (type
// $5E, non-zero variant) in slots 1-63 by the low words of their addresses. The list has
// room for three: further seesaws are not listed (the cartridge wrote them over
// boss_base_x).
void obj_boss4_find_seesaws() {
    lea(A1, abs_w(obj_table + obj_record_size), 8);   // LEA     ($FFFFD040).w,A1
    lea(A2, A0 + boss4_seesaws, 8);                   // LEA     $2A(A0),A2
    moveq(D1, 0x3E, 4);                               // MOVEQ   #$3E,D1
l_018966:
    cmp_b(mem_b(A1), obj_id_seesaw, 12);   // CMPI.B  #$5E,(A1)
    if (bne()) goto l_018974;              // BNE.S   l_018974
    tst_b(mem_b(A1 + obj_variant), 12);    // TST.B   $28(A1)
    if (beq()) goto l_018974;              // BEQ.S   l_018974
    // (native only, not in the game: the seesaw list holds boss4_seesaw_count words; a further seesaw in the object table is not written past it, over the
    // body's other work fields; changes: flow -> l_018974, memory $FFD000-$FFEFFF, D2, A2)
    if (kit_departs(A2.l() - (A0.l() + boss4_seesaws) >= 2 * boss4_seesaw_count)) goto l_018974;
    move_w(mem_w(postinc(A2)), A1, 8);   // MOVE.W  A1,(A2)+
l_018974:
    lea(A1, A1 + obj_record_size, 8);     // LEA     $40(A1),A1
    if (dbf(D1)) goto l_018966;           // DBF     D1,l_018966
    return tail(entry::obj_boss4_body);   // (falls into obj_boss4_body)
}

// $01897C obj_boss4_body: the phase of routine2, then animation, flip bits and display.
// A body that its phase has deleted (the end of the flight off) ends its frame there.
void obj_boss4_body() {
    moveq(D0, 0, 4);                                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                     // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(boss4_phases, D0)), 14);                               // MOVE.W  boss4_phases(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(boss4_phases, D1)), 0x018986, 0x01898A, 22)) return;   // JSR     boss4_phases(PC,D1.W)
    // (native only, not in the game: a body that its phase deleted ends its frame here; the game animates the cleared record, leaving animation bytes in the
    // freed slot, and queues it; changes: flow -> return, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, memory $FFFD00-$FFFDFF, D0-D1, A1)
    if (kit_departs(bus_read8(A0.l() + obj_id) == 0)) return rts(0);
    lea(A1, boss1_anims, 12);                                      // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x018990, 0x018996, 20)) return;   // JSR     (obj_animate).L
    moveq(D0, 3, 4);                                               // MOVEQ   #3,D0
    and_b(D0, mem_b(A0 + obj_status), 12);                         // AND.B   $22(A0),D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);                   // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);                      // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}

// $0189B8 obj_boss4_approach: in from the right at one pixel a frame; once the base x
// (before this frame's move) is below $2120 the patrol begins.
void obj_boss4_approach() {
    move_w(mem_w(A0 + obj_xvel), 0xFF00, 16);             // MOVE.W  #-$100,$10(A0)
    cmp_w(mem_w(A0 + boss_base_x), boss4_patrol_x, 16);   // CMPI.W  #$2120,$30(A0)
    if (bcc()) return tail(entry::obj_boss4_wave_move);   // BCC.S   obj_boss4_wave_move
    add_b(mem_b(A0 + obj_routine2), 2, 16);               // ADDQ.B  #2,$25(A0)
    return tail(entry::obj_boss4_wave_move);              // (falls into obj_boss4_wave_move)
}

// $0189CA obj_boss4_wave_move: the base moves; the body sits on it with a bob of 1/64 of
// the sine; then the hit test.
void obj_boss4_wave_move() {
    if (jsr(entry::boss_move_base, 0x0189CA, 0x0189CE, 18)) return;     // BSR.W   boss_move_base
    move_b(D0, mem_b(A0 + boss_wave_angle), 12);                        // MOVE.B  $3F(A0),D0
    add_b(mem_b(A0 + boss_wave_angle), 2, 16);                          // ADDQ.B  #2,$3F(A0)
    if (jsr(entry::math_sine_cosine, 0x0189D6, 0x0189DC, 20)) return;   // JSR     (math_sine_cosine).L
    asr_w(D0, 6, 18);                                                   // ASR.W   #6,D0
    add_w(D0, mem_w(A0 + boss_base_y), 12);                             // ADD.W   $38(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                  // MOVE.W  D0,$0C(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A0 + boss_base_x), 20);             // MOVE.W  $30(A0),$08(A0)
    return jmp(entry::obj_boss4_check_hit, 10);                         // BRA.S   obj_boss4_check_hit
}

// $0189EE obj_boss4_plain_move: the base moves and the body sits on it; then the hit test.
void obj_boss4_plain_move() {
    if (jsr(entry::boss_move_base, 0x0189EE, 0x0189F2, 18)) return;   // BSR.W   boss_move_base
    move_w(mem_w(A0 + obj_y), mem_w(A0 + boss_base_y), 20);           // MOVE.W  $38(A0),$0C(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A0 + boss_base_x), 20);           // MOVE.W  $30(A0),$08(A0)
    return tail(entry::obj_boss4_check_hit);                          // (falls into obj_boss4_check_hit)
}

// $0189FE obj_boss4_check_hit: before the defeat, a beaten body scores and goes to the
// explosions standing still; a new hit starts a flash of $20 frames with sound $AC.
void obj_boss4_check_hit() {
    cmp_b(mem_b(A0 + obj_routine2), 6, 16);                             // CMPI.B  #6,$25(A0)
    if (bcc()) goto l_018A5C;                                           // BCC.S   l_018A5C
    tst_b(mem_b(A0 + obj_status), 12);                                  // TST.B   $22(A0)
    if (bpl()) goto l_018A24;                                           // BPL.S   l_018A24
    moveq(D0, boss_points, 4);                                          // MOVEQ   #100,D0
    if (jsr(entry::score_add_points, 0x018A0E, 0x018A12, 18)) return;   // BSR.W   score_add_points
    move_b(mem_b(A0 + obj_routine2), 6, 16);                            // MOVE.B  #6,$25(A0)
    move_b(mem_b(A0 + boss_timer), boss4_explode_time, 16);             // MOVE.B  #$78,$3C(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                    // CLR.W   $10(A0)
    return rts();                                                       // RTS
l_018A24:
    tst_b(mem_b(A0 + obj_touch_type), 12);                           // TST.B   $20(A0)
    if (bne()) goto l_018A5C;                                        // BNE.S   l_018A5C
    tst_b(mem_b(A0 + boss_flash_timer), 12);                         // TST.B   $3E(A0)
    if (bne()) goto l_018A40;                                        // BNE.S   l_018A40
    move_b(mem_b(A0 + boss_flash_timer), boss_flash_time, 16);       // MOVE.B  #$20,$3E(A0)
    move_w(D0, sound_boss_hit, 8);                                   // MOVE.W  #$AC,D0
    if (jsr(entry::snd_request_b, 0x018A3A, 0x018A40, 20)) return;   // JSR     (snd_request_b).L
l_018A40:
    lea(A1, abs_w(boss_flash_colour), 8);   // LEA     (boss_flash_colour).w,A1
    moveq(D0, 0, 4);                        // MOVEQ   #0,D0
    tst_w(mem_w(A1), 8);                    // TST.W   (A1)
    if (bne()) goto l_018A4E;               // BNE.S   l_018A4E
    move_w(D0, colour_white, 8);            // MOVE.W  #$EEE,D0
l_018A4E:
    move_w(mem_w(A1), D0, 8);                                  // MOVE.W  D0,(A1)
    sub_b(mem_b(A0 + boss_flash_timer), 1, 16);                // SUBQ.B  #1,$3E(A0)
    if (bne()) goto l_018A5C;                                  // BNE.S   l_018A5C
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);   // MOVE.B  #$0F,$20(A0)
l_018A5C:
    return rts();   // RTS
}

// $018A5E obj_boss4_patrol: two pixels a frame, turning at base x $2008 and $2138 (the
// turn shows in the next frame's speed). Over the leading end of a listed seesaw that
// nobody stands on (its x -$28 moving left, +$28 moving right, exactly) the drop begins.
// Empty list entries are skipped.
void obj_boss4_patrol() {
    move_w(D0, mem_w(A0 + boss_base_x), 12);          // MOVE.W  $30(A0),D0
    move_w(mem_w(A0 + obj_xvel), 0x200, 16);          // MOVE.W  #$200,$10(A0)
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (bne()) goto l_018A82;                         // BNE.S   l_018A82
    neg_w(mem_w(A0 + obj_xvel), 16);                  // NEG.W   $10(A0)
    cmp_w(D0, boss4_patrol_left, 8);                  // CMPI.W  #$2008,D0
    if (bgt()) goto l_018A8E;                         // BGT.S   l_018A8E
    bchg(mem_b(A0 + obj_status), status_xflip, 20);   // BCHG    #0,$22(A0)
    bra();                                            // BRA.S   l_018A8E
    goto l_018A8E;
l_018A82:
    cmp_w(D0, boss4_patrol_right, 8);                 // CMPI.W  #$2138,D0
    if (blt()) goto l_018A8E;                         // BLT.S   l_018A8E
    bchg(mem_b(A0 + obj_status), status_xflip, 20);   // BCHG    #0,$22(A0)
l_018A8E:
    moveq(D2, boss4_seesaw_end, 4);    // MOVEQ   #$28,D2
    tst_w(mem_w(A0 + obj_xvel), 12);   // TST.W   $10(A0)
    if (bpl()) goto l_018A98;          // BPL.S   l_018A98
    neg_w(D2, 4);                      // NEG.W   D2
l_018A98:
    moveq(D1, 2, 4);                  // MOVEQ   #2,D1
    lea(A2, A0 + boss4_seesaws, 8);   // LEA     $2A(A0),A2
l_018A9E:
    move_w(A1, mem_w(postinc(A2)), 8);   // MOVEA.W (A2)+,A1
    // (native only, not in the game: a seesaw word of 0 (fewer seesaws found than the list holds) names no seesaw; the game tests the ROM's first bytes as one
    // and may drop a ball onto it; changes: flow -> l_018AC4, flags, memory $FFD000-$FFEFFF, D3)
    if (kit_departs((A1.l() & 0xFFFF) == 0)) goto l_018AC4;
    btst(mem_b(A1 + obj_status), 3, 16);                   // BTST    #3,$22(A1)
    if (bne()) goto l_018AC4;                              // BNE.S   l_018AC4
    move_w(D3, mem_w(A1 + obj_x), 12);                     // MOVE.W  $08(A1),D3
    add_w(D3, D2, 4);                                      // ADD.W   D2,D3
    cmp_w(D3, mem_w(A0 + obj_x), 12);                      // CMP.W   $08(A0),D3
    if (bne()) goto l_018AC4;                              // BNE.S   l_018AC4
    move_b(mem_b(A0 + boss4_drop_index), D1, 12);          // MOVE.B  D1,$28(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                // ADDQ.B  #2,$25(A0)
    move_b(mem_b(A0 + boss_timer), boss4_drop_time, 16);   // MOVE.B  #$28,$3C(A0)
    bra();                                                 // BRA.S   l_018ACE
    goto l_018ACE;
l_018AC4:
    if (dbf(D1)) goto l_018A9E;                       // DBF     D1,l_018A9E
    move_b(mem_b(A0 + boss4_drop_index), 0xFF, 16);   // MOVE.B  #$FF,$28(A0)
l_018ACE:
    return jmp(entry::obj_boss4_wave_move, 10);   // BRA.W   obj_boss4_wave_move
}

// $018AD2 obj_boss4_drop: in the phase's first frame a weight ball $20 pixels below the
// body for the seesaw it stopped over, in a slot after the seesaw's; with none (no end
// found, the seesaw already has a ball, no free slot) the patrol goes on in this frame.
// Otherwise the body holds still for 39 frames and moves again in the 40th.
void obj_boss4_drop() {
    cmp_b(mem_b(A0 + boss_timer), boss4_drop_time, 16);    // CMPI.B  #$28,$3C(A0)
    if (bne()) goto l_018B36;                              // BNE.S   l_018B36
    move_b(D1, mem_b(A0 + boss4_drop_index), 12);          // MOVE.B  $28(A0),D1
    if (bmi()) goto l_018B40;                              // BMI.S   l_018B40
    moveq(D0, 2, 4);                                       // MOVEQ   #2,D0
    sub_b(D0, D1, 4);                                      // SUB.B   D1,D0
    add_w(D0, D0, 4);                                      // ADD.W   D0,D0
    move_w(D0, mem_w(idx_w(A0, D0, boss4_seesaws)), 14);   // MOVE.W  $2A(A0,D0.W),D0
    or_l(D0, 0xFFFF0000, 16);                              // ORI.L   #$FFFF0000,D0
    movea_l(A2, D0, 4);                                    // MOVEA.L D0,A2
    lea(A1, abs_w(obj_table + obj_record_size), 8);        // LEA     ($FFFFD040).w,A1
    moveq(D1, 0x3E, 4);                                    // MOVEQ   #$3E,D1
l_018AF8:
    cmp_l(A2, mem_l(A1 + weight_ball_seesaw), 18);                         // CMPA.L  $3C(A1),A2
    if (beq()) goto l_018B40;                                              // BEQ.S   l_018B40
    lea(A1, A1 + obj_record_size, 8);                                      // LEA     $40(A1),A1
    if (dbf(D1)) goto l_018AF8;                                            // DBF     D1,l_018AF8
    move_l(mem_l(predec(A7)), A0, 12);                                     // MOVE.L  A0,-(SP)
    movea_l(A0, A2, 4);                                                    // MOVEA.L A2,A0
    if (jsr(entry::obj_find_free_after, 0x018B0A, 0x018B10, 20)) return;   // JSR     (obj_find_free_after).L
    move_l(A0, mem_l(postinc(A7)), 12);                                    // MOVEA.L (SP)+,A0
    if (bne()) goto l_018B40;                                              // BNE.S   l_018B40
    move_b(mem_b(A1 + obj_id), obj_id_boss_weight_ball, 16);               // MOVE.B  #$7B,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    add_w(mem_w(A1 + obj_y), boss4_ball_below, 20);                        // ADDI.W  #$20,$0C(A1)
    move_b(mem_b(A1 + obj_status), mem_b(A2 + obj_status), 20);            // MOVE.B  $22(A2),$22(A1)
    move_l(mem_l(A1 + weight_ball_seesaw), A2, 16);                        // MOVE.L  A2,$3C(A1)
l_018B36:
    sub_b(mem_b(A0 + boss_timer), 1, 16);         // SUBQ.B  #1,$3C(A0)
    if (beq()) goto l_018B40;                     // BEQ.S   l_018B40
    return jmp(entry::obj_boss4_check_hit, 10);   // BRA.W   obj_boss4_check_hit
l_018B40:
    sub_b(mem_b(A0 + obj_routine2), 2, 16);       // SUBQ.B  #2,$25(A0)
    return jmp(entry::obj_boss4_wave_move, 10);   // BRA.W   obj_boss4_wave_move
}

// $018B48 obj_boss4_explode: explosions for 120 frames, standing still; then the body
// stops, faces right, is no longer beaten, counts down from -24 for the recovery, and the
// act's boss counts as cleared.
void obj_boss4_explode() {
    sub_b(mem_b(A0 + boss_timer), 1, 16);           // SUBQ.B  #1,$3C(A0)
    if (bmi()) goto l_018B52;                       // BMI.S   l_018B52
    return jmp(entry::boss_spawn_explosions, 10);   // BRA.W   boss_spawn_explosions
l_018B52:
    add_b(mem_b(A0 + obj_routine2), 2, 16);             // ADDQ.B  #2,$25(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                    // CLR.W   $12(A0)
    bset(mem_b(A0 + obj_status), status_xflip, 20);     // BSET    #0,$22(A0)
    bclr(mem_b(A0 + obj_status), status_touched, 20);   // BCLR    #7,$22(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                    // CLR.W   $10(A0)
    move_b(mem_b(A0 + boss_timer), 0xE8, 16);           // MOVE.B  #$E8,$3C(A0)
    tst_b(mem_b(boss_clear_state), 12);                 // TST.B   (boss_clear_state).w
    if (bne()) goto l_018B7C;                           // BNE.S   l_018B7C
    move_b(mem_b(boss_clear_state), 1, 16);             // MOVE.B  #1,(boss_clear_state).w
l_018B7C:
    return jmp(entry::obj_boss4_check_hit, 10);   // BRA.W   obj_boss4_check_hit
}

// $018B80 obj_boss4_recover: sinks faster and faster for 23 frames, stops, rises faster
// for 31 frames, asks for the zone music at count $20 and starts the flight off at $2A.
void obj_boss4_recover() {
    add_b(mem_b(A0 + boss_timer), 1, 16);     // ADDQ.B  #1,$3C(A0)
    move_b(D0, mem_b(A0 + boss_timer), 12);   // MOVE.B  $3C(A0),D0
    if (bmi()) goto l_018BA0;                 // BMI.S   l_018BA0
    if (beq()) goto l_018BA8;                 // BEQ.S   l_018BA8
    cmp_b(D0, 0x20, 8);                       // CMPI.B  #$20,D0
    if (bcs()) goto l_018BAE;                 // BCS.S   l_018BAE
    if (beq()) goto l_018BB4;                 // BEQ.S   l_018BB4
    cmp_b(D0, 0x2A, 8);                       // CMPI.B  #$2A,D0
    if (bcs()) goto l_018BC2;                 // BCS.S   l_018BC2
    add_b(mem_b(A0 + obj_routine2), 2, 16);   // ADDQ.B  #2,$25(A0)
    bra();                                    // BRA.S   l_018BC2
    goto l_018BC2;
l_018BA0:
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);   // ADDI.W  #$18,$12(A0)
    bra();                                   // BRA.S   l_018BC2
    goto l_018BC2;
l_018BA8:
    clr_w(mem_w(A0 + obj_yvel), 16);   // CLR.W   $12(A0)
    bra();                             // BRA.S   l_018BC2
    goto l_018BC2;
l_018BAE:
    sub_w(mem_w(A0 + obj_yvel), 8, 16);   // SUBQ.W  #8,$12(A0)
    bra();                                // BRA.S   l_018BC2
    goto l_018BC2;
l_018BB4:
    clr_w(mem_w(A0 + obj_yvel), 16);                                 // CLR.W   $12(A0)
    move_w(D0, boss4_zone_music, 8);                                 // MOVE.W  #$84,D0
    if (jsr(entry::snd_request_a, 0x018BBC, 0x018BC2, 20)) return;   // JSR     (snd_request_a).L
l_018BC2:
    return jmp(entry::obj_boss4_plain_move, 10);   // BRA.W   obj_boss4_plain_move
}

// $018BC6 obj_boss4_leave: off to the right and up, the base moving twice a frame;
// bound_right grows by 2 a frame to $2160, and from then on the body is deleted in a
// frame after it was not drawn.
void obj_boss4_leave() {
    move_w(mem_w(A0 + obj_xvel), 0x400, 16);            // MOVE.W  #$400,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0xFFC0, 16);           // MOVE.W  #-$40,$12(A0)
    cmp_w(mem_w(bound_right), boss4_final_bound, 16);   // CMPI.W  #$2160,(bound_right).w
    if (bcc()) goto l_018BE0;                           // BCC.S   l_018BE0
    add_w(mem_w(bound_right), 2, 16);                   // ADDQ.W  #2,(bound_right).w
    bra();                                              // BRA.S   l_018BE8
    goto l_018BE8;
l_018BE0:
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_0188B2);   // BPL.W   obj_goto_delete_0188B2
l_018BE8:
    if (jsr(entry::boss_move_base, 0x018BE8, 0x018BEC, 18)) return;   // BSR.W   boss_move_base
    return jmp(entry::obj_boss4_wave_move, 10);                       // BRA.W   obj_boss4_wave_move
}

// $018BF0 obj_boss4_part_react: before the defeat animation 5 while a hit is flashed, 4
// while the player is hurt or dying, else 1; $A from the defeat on; 6 in the flight off,
// deleted when not drawn.
void obj_boss4_part_react() {
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);   // MOVEA.L $34(A0),A1
    move_b(D0, mem_b(A1 + obj_routine2), 12);        // MOVE.B  $25(A1),D0
    cmp_b(D0, 6, 8);                                 // CMPI.B  #6,D0
    if (bcc()) goto l_018C14;                        // BCC.S   l_018C14
    moveq(D1, 5, 4);                                 // MOVEQ   #5,D1
    tst_b(mem_b(A1 + obj_touch_type), 12);           // TST.B   $20(A1)
    if (beq()) goto l_018C16;                        // BEQ.S   l_018C16
    moveq(D1, 4, 4);                                 // MOVEQ   #4,D1
    cmp_b(mem_b(player_routine), 4, 16);             // CMPI.B  #4,(player_routine).w
    if (bcc()) goto l_018C16;                        // BCC.S   l_018C16
    moveq(D1, 1, 4);                                 // MOVEQ   #1,D1
    bra();                                           // BRA.S   l_018C16
    goto l_018C16;
l_018C14:
    moveq(D1, 10, 4);   // MOVEQ   #10,D1
l_018C16:
    move_b(mem_b(A0 + obj_anim_id), D1, 12);                 // MOVE.B  D1,$1C(A0)
    cmp_b(D0, 10, 8);                                        // CMPI.B  #10,D0
    if (bne()) return tail(entry::obj_boss4_part_animate);   // BNE.S   obj_boss4_part_animate
    move_b(mem_b(A0 + obj_anim_id), 6, 16);                  // MOVE.B  #6,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return obj_boss4_part_delete();               // BPL.S   obj_boss4_part_delete
    return jmp(entry::obj_boss4_part_animate, 10);           // BRA.S   obj_boss4_part_animate
}

// $018C2E obj_boss4_part_delete: the parts' own jump to obj_delete.
void obj_boss4_part_delete() {
    return jmp(entry::obj_delete, 12);   // JMP     (obj_delete).L
}

// $018C34 obj_boss4_part_phase: animation 8; 7 while the body drops, explodes or
// recovers; $B in the flight off, deleted when not drawn.
void obj_boss4_part_phase() {
    move_b(mem_b(A0 + obj_anim_id), 8, 16);          // MOVE.B  #8,$1C(A0)
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);   // MOVEA.L $34(A0),A1
    move_b(D0, mem_b(A1 + obj_routine2), 12);        // MOVE.B  $25(A1),D0
    cmp_b(D0, 10, 8);                                // CMPI.B  #10,D0
    if (bne()) goto l_018C56;                        // BNE.S   l_018C56
    tst_b(mem_b(A0 + obj_draw_flags), 12);           // TST.B   $01(A0)
    if (bpl()) return obj_boss4_part_delete();       // BPL.S   obj_boss4_part_delete
    move_b(mem_b(A0 + obj_anim_id), 0x0B, 16);       // MOVE.B  #$B,$1C(A0)
    return jmp(entry::obj_boss4_part_animate, 10);   // BRA.S   obj_boss4_part_animate
l_018C56:
    cmp_b(mem_b(A1 + obj_routine2), 4, 16);                  // CMPI.B  #4,$25(A1)
    if (blt()) return tail(entry::obj_boss4_part_animate);   // BLT.S   obj_boss4_part_animate
    cmp_b(mem_b(A1 + obj_routine2), 8, 16);                  // CMPI.B  #8,$25(A1)
    if (bgt()) return tail(entry::obj_boss4_part_animate);   // BGT.S   obj_boss4_part_animate
    move_b(mem_b(A0 + obj_anim_id), 7, 16);                  // MOVE.B  #7,$1C(A0)
    return tail(entry::obj_boss4_part_animate);              // (falls into obj_boss4_part_animate)
}

// $018C6C obj_boss4_part_animate: the part's animation, then its place on the body.
void obj_boss4_part_animate() {
    lea(A1, boss1_anims, 12);                                      // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x018C72, 0x018C78, 20)) return;   // JSR     (obj_animate).L
    return tail(entry::boss_part_follow_018C78);                   // (falls into boss_part_follow_018C78)
}

// $018CA4 obj_boss4_part_still: a fixed frame of the shared anchor mappings, deleted in
// the flight off when not drawn.
void obj_boss4_part_still() {
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);           // MOVEA.L $34(A0),A1
    cmp_b(mem_b(A1 + obj_routine2), 10, 16);                 // CMPI.B  #10,$25(A1)
    if (bne()) goto l_018CB8;                                // BNE.S   l_018CB8
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_0188B2);   // BPL.W   obj_goto_delete_0188B2
l_018CB8:
    move_l(mem_l(A0 + obj_sprite_map), swing_ball_anchor_map, 24);   // MOVE.L  #swing_ball_anchor_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), boss4_still_tile_base, 16);    // MOVE.W  #$246C,$02(A0)
    move_b(mem_b(A0 + obj_map_frame), 3, 16);                        // MOVE.B  #3,$1A(A0)
    return jmp(entry::boss_part_follow_018C78, 10);                  // BRA.S   boss_part_follow_018C78
}
