// boss3.cpp — the third boss, type $73 ($018230-$0186A3; the splitting hazard follows): the
// set-up of the body and its parts, the body's phases and attack sub-states, the hit test,
// the parts, and boss_part_follow.
#include "bosses/boss3.h"
#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "bosses/splitting_hazard.h"   // obj_id_splitting_hazard
#include "bosses/swing_ball.h"
#include "game_ram.h"   // bound_right
#include "hazards/hazard_balls.h"
#include "kit.h"
#include "level/hud.h"
#include "level/level_events.h"   // obj_type_boss3
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"
#include "system/services.h"

using namespace kit;

namespace {

// The part's body slot (A1) no longer holds the third boss: freed, or reused by another
// object. The part then goes too, through the family's delete stub.
bool boss3_body_gone() {
    return bus_read8(m68k.a[1] + obj_id) != obj_type_boss3;
}

}   // namespace

// $018230 obj_boss3: jumps to the routine of `routine`.
void obj_boss3() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(boss3_routines, D0)), 14);      // MOVE.W  boss3_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(boss3_routines, D1)), 14);   // JMP     boss3_routines(PC,D1.W)
}

// $018254 obj_boss3_init: the base from the level event's position, touchable with eight
// hits; then the set-up loop over the body and three parts.
void obj_boss3_init() {
    move_w(mem_w(A0 + boss_base_x), mem_w(A0 + obj_x), 20);    // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + boss_base_y), mem_w(A0 + obj_y), 20);    // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);   // MOVE.B  #$0F,$20(A0)
    move_b(mem_b(A0 + obj_touch_count), boss_hits, 16);        // MOVE.B  #8,$21(A0)
    lea(A2, boss3_part_table, 8);                              // LEA     boss3_part_table(PC),A2
    movea_l(A1, A0, 4);                                        // MOVEA.L A0,A1
    moveq(D1, 3, 4);                                           // MOVEQ   #3,D1
    return jmp(entry::obj_boss3_setup_part, 10);               // BRA.S   obj_boss3_setup_part
}

// $018276 obj_boss3_add_part: a later slot for the next part at the body's position;
// without one the set-up ends with the parts made so far.
void obj_boss3_add_part() {
    if (jsr(entry::obj_find_free_after, 0x018276, 0x01827C, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::obj_boss3_body);                         // BNE.S   obj_boss3_body
    move_b(mem_b(A1 + obj_id), obj_type_boss3, 16);                        // MOVE.B  #$73,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    return tail(entry::obj_boss3_setup_part);                              // (falls into obj_boss3_setup_part)
}

// $018290 obj_boss3_setup_part: A1 = the record: routine, animation and draw level from
// the table, the family's drawing fields and the body as its parent. The body's status
// bit 0 is cleared on every pass, so that the first sweep goes left.
void obj_boss3_setup_part() {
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
    if (dbf(D1)) return tail(entry::obj_boss3_add_part);          // DBF     D1,obj_boss3_add_part
    return tail(entry::obj_boss3_body);                           // (falls into obj_boss3_body)
}

// $0182C8 obj_boss3_body: the phase of routine2, then animation, flip bits and display.
// A body that its phase has deleted (the end of the flight off) ends its frame there.
void obj_boss3_body() {
    moveq(D0, 0, 4);                                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                     // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(boss3_phases, D0)), 14);                               // MOVE.W  boss3_phases(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(boss3_phases, D1)), 0x0182D2, 0x0182D6, 22)) return;   // JSR     boss3_phases(PC,D1.W)
    // (native only, not in the game: a body that its phase deleted ends its frame here; the game animates the cleared record, leaving animation bytes in the
    // freed slot, and queues it; changes: flow -> return, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, memory $FFFD00-$FFFDFF, D0-D1, A1)
    if (kit_departs(bus_read8(A0.l() + obj_id) == 0)) return rts(0);
    lea(A1, boss1_anims, 12);                                      // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x0182DC, 0x0182E2, 20)) return;   // JSR     (obj_animate).L
    moveq(D0, 3, 4);                                               // MOVEQ   #3,D0
    and_b(D0, mem_b(A0 + obj_status), 12);                         // AND.B   $22(A0),D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);                   // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);                      // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}

// $018302 obj_boss3_approach: in from the right at one pixel a frame with a bob of a
// quarter of the sine; at base x $1910 the attack begins. The drop delay is drawn anew
// every frame; the last frame's value is the first delay of the attack.
void obj_boss3_approach() {
    move_b(D0, mem_b(A0 + boss_wave_angle), 12);                        // MOVE.B  $3F(A0),D0
    add_b(mem_b(A0 + boss_wave_angle), 2, 16);                          // ADDQ.B  #2,$3F(A0)
    if (jsr(entry::math_sine_cosine, 0x01830A, 0x018310, 20)) return;   // JSR     (math_sine_cosine).L
    asr_w(D0, 2, 10);                                                   // ASR.W   #2,D0
    move_w(mem_w(A0 + obj_yvel), D0, 12);                               // MOVE.W  D0,$12(A0)
    move_w(mem_w(A0 + obj_xvel), 0xFF00, 16);                           // MOVE.W  #-$100,$10(A0)
    if (jsr(entry::boss_move_base, 0x01831C, 0x018320, 18)) return;     // BSR.W   boss_move_base
    cmp_w(mem_w(A0 + boss_base_x), boss3_arena_right, 16);              // CMPI.W  #$1910,$30(A0)
    if (bne()) goto l_018334;                                           // BNE.S   l_018334
    add_b(mem_b(A0 + obj_routine2), 2, 16);                             // ADDQ.B  #2,$25(A0)
    clr_b(mem_b(A0 + obj_variant), 16);                                 // CLR.B   $28(A0)
    clr_l(mem_l(A0 + obj_xvel), 24);                                    // CLR.L   $10(A0)
l_018334:
    if (jsr(entry::math_random, 0x018334, 0x01833A, 20)) return;   // JSR     (math_random).L
    move_b(mem_b(A0 + boss3_drop_timer), D0, 12);                  // MOVE.B  D0,$34(A0)
    return tail(entry::obj_boss3_check_hit);                       // (falls into obj_boss3_check_hit)
}

// $01833E obj_boss3_check_hit: the body at its base (no wave offset); in phases 0-2 the
// hit test: a beaten body scores and goes to the explosions, a new hit starts a flash of
// $28 frames with sound $AC.
void obj_boss3_check_hit() {
    move_w(mem_w(A0 + obj_y), mem_w(A0 + boss_base_y), 20);             // MOVE.W  $38(A0),$0C(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A0 + boss_base_x), 20);             // MOVE.W  $30(A0),$08(A0)
    cmp_b(mem_b(A0 + obj_routine2), 4, 16);                             // CMPI.B  #4,$25(A0)
    if (bcc()) goto l_0183A8;                                           // BCC.S   l_0183A8
    tst_b(mem_b(A0 + obj_status), 12);                                  // TST.B   $22(A0)
    if (bpl()) goto l_018370;                                           // BPL.S   l_018370
    moveq(D0, boss_points, 4);                                          // MOVEQ   #100,D0
    if (jsr(entry::score_add_points, 0x01835A, 0x01835E, 18)) return;   // BSR.W   score_add_points
    move_b(mem_b(A0 + obj_routine2), 4, 16);                            // MOVE.B  #4,$25(A0)
    move_w(mem_w(A0 + boss_timer), boss3_explode_time, 16);             // MOVE.W  #$B4,$3C(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                    // CLR.W   $10(A0)
    return rts();                                                       // RTS
l_018370:
    tst_b(mem_b(A0 + obj_touch_type), 12);                           // TST.B   $20(A0)
    if (bne()) goto l_0183A8;                                        // BNE.S   l_0183A8
    tst_b(mem_b(A0 + boss_flash_timer), 12);                         // TST.B   $3E(A0)
    if (bne()) goto l_01838C;                                        // BNE.S   l_01838C
    move_b(mem_b(A0 + boss_flash_timer), boss3_flash_time, 16);      // MOVE.B  #$28,$3E(A0)
    move_w(D0, sound_boss_hit, 8);                                   // MOVE.W  #$AC,D0
    if (jsr(entry::snd_request_b, 0x018386, 0x01838C, 20)) return;   // JSR     (snd_request_b).L
l_01838C:
    lea(A1, abs_w(boss_flash_colour), 8);   // LEA     (boss_flash_colour).w,A1
    moveq(D0, 0, 4);                        // MOVEQ   #0,D0
    tst_w(mem_w(A1), 8);                    // TST.W   (A1)
    if (bne()) goto l_01839A;               // BNE.S   l_01839A
    move_w(D0, colour_white, 8);            // MOVE.W  #$EEE,D0
l_01839A:
    move_w(mem_w(A1), D0, 8);                                  // MOVE.W  D0,(A1)
    sub_b(mem_b(A0 + boss_flash_timer), 1, 16);                // SUBQ.B  #1,$3E(A0)
    if (bne()) goto l_0183A8;                                  // BNE.S   l_0183A8
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);   // MOVE.B  #$0F,$20(A0)
l_0183A8:
    return rts();   // RTS
}

// $0183AA obj_boss3_attack: the sub-state of variant; after the last the cycle begins
// again at the first.
void obj_boss3_attack() {
    moveq(D0, 0, 4);                                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                          // MOVE.B  $28(A0),D0
    move_w(D1, mem_w(idx_w(boss3_sub_states, D0)), 14);                               // MOVE.W  boss3_sub_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(boss3_sub_states, D1)), 0x0183B4, 0x0183B8, 22)) return;   // JSR     boss3_sub_states(PC,D1.W)
    and_b(mem_b(A0 + obj_variant), 6, 20);                                            // ANDI.B  #6,$28(A0)
    return jmp(entry::obj_boss3_check_hit, 10);                                       // BRA.W   obj_boss3_check_hit
}

// $0183CA obj_boss3_sweep: away from its line the body first returns to base y $22C at a
// quarter pixel a frame; there the swoop starts at two pixels a frame toward the other
// end, first sinking one pixel a frame. While a hit's flash is in its first 16 frames
// the body holds still.
void obj_boss3_sweep() {
    tst_w(mem_w(A0 + obj_xvel), 12);                    // TST.W   $10(A0)
    if (bne()) goto l_0183FE;                           // BNE.S   l_0183FE
    moveq(D0, 0x40, 4);                                 // MOVEQ   #$40,D0
    cmp_w(mem_w(A0 + boss_base_y), boss3_line_y, 16);   // CMPI.W  #$22C,$38(A0)
    if (beq()) goto l_0183E6;                           // BEQ.S   l_0183E6
    if (bcs()) goto l_0183DE;                           // BCS.S   l_0183DE
    neg_w(D0, 4);                                       // NEG.W   D0
l_0183DE:
    move_w(mem_w(A0 + obj_yvel), D0, 12);    // MOVE.W  D0,$12(A0)
    return jmp(entry::boss_move_base, 10);   // BRA.W   boss_move_base
l_0183E6:
    move_w(mem_w(A0 + obj_xvel), 0x200, 16);          // MOVE.W  #$200,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0x100, 16);          // MOVE.W  #$100,$12(A0)
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (bne()) goto l_0183FE;                         // BNE.S   l_0183FE
    neg_w(mem_w(A0 + obj_xvel), 16);                  // NEG.W   $10(A0)
l_0183FE:
    cmp_b(mem_b(A0 + boss_flash_timer), boss3_freeze_flash, 16);      // CMPI.B  #$18,$3E(A0)
    if (bcc()) return tail(entry::obj_boss3_sweep_tail);              // BCC.S   obj_boss3_sweep_tail
    if (jsr(entry::boss_move_base, 0x018406, 0x01840A, 18)) return;   // BSR.W   boss_move_base
    sub_w(mem_w(A0 + obj_yvel), 4, 16);                               // SUBQ.W  #4,$12(A0)
    return tail(entry::obj_boss3_sweep_tail);                         // (falls into obj_boss3_sweep_tail)
}

// $01840E obj_boss3_sweep_tail: when the drop count runs out, a hazard ball at level y
// $2E8 and a random x from $1878 to $18C7, and a new count of 64-95 frames (also when no
// slot was free). At the arena's end of the sweep's direction the base x is set to it,
// the sweep stops and the settle begins, rising (or sinking) at 1.5 pixels a frame.
void obj_boss3_sweep_tail() {
    sub_b(mem_b(A0 + boss3_drop_timer), 1, 16);                      // SUBQ.B  #1,$34(A0)
    if (bcc()) goto l_01845A;                                        // BCC.S   l_01845A
    if (jsr(entry::obj_find_free, 0x018414, 0x01841A, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) goto l_018448;                                        // BNE.S   l_018448
    move_b(mem_b(A1 + obj_id), obj_id_hazard_ball, 16);              // MOVE.B  #$14,0(A1)
    move_w(mem_w(A1 + obj_y), boss3_drop_y, 16);                     // MOVE.W  #$2E8,$0C(A1)
    if (jsr(entry::math_random, 0x018428, 0x01842E, 20)) return;     // JSR     (math_random).L
    and_l(D0, 0xFFFF, 16);                                           // ANDI.L  #$FFFF,D0
    divu(D0, boss3_drop_span, 144);                                  // DIVU    #$50,D0
    swap(D0, 4);                                                     // SWAP    D0
    add_w(D0, boss3_drop_x, 8);                                      // ADDI.W  #$1878,D0
    move_w(mem_w(A1 + obj_x), D0, 12);                               // MOVE.W  D0,$08(A1)
    move_w(mem_w(A1 + obj_variant), 0x00FF, 16);                     // MOVE.W  #$FF,$28(A1)
l_018448:
    if (jsr(entry::math_random, 0x018448, 0x01844E, 20)) return;   // JSR     (math_random).L
    and_b(D0, 0x1F, 8);                                            // ANDI.B  #$1F,D0
    add_b(D0, 0x40, 8);                                            // ADDI.B  #$40,D0
    move_b(mem_b(A0 + boss3_drop_timer), D0, 12);                  // MOVE.B  D0,$34(A0)
l_01845A:
    btst(mem_b(A0 + obj_status), status_xflip, 16);          // BTST    #0,$22(A0)
    if (bne()) goto l_018472;                                // BNE.S   l_018472
    cmp_w(mem_w(A0 + boss_base_x), boss3_arena_left, 16);    // CMPI.W  #$1830,$30(A0)
    if (bgt()) goto l_01849C;                                // BGT.S   l_01849C
    move_w(mem_w(A0 + boss_base_x), boss3_arena_left, 16);   // MOVE.W  #$1830,$30(A0)
    bra();                                                   // BRA.S   l_018480
    goto l_018480;
l_018472:
    cmp_w(mem_w(A0 + boss_base_x), boss3_arena_right, 16);    // CMPI.W  #$1910,$30(A0)
    if (blt()) goto l_01849C;                                 // BLT.S   l_01849C
    move_w(mem_w(A0 + boss_base_x), boss3_arena_right, 16);   // MOVE.W  #$1910,$30(A0)
l_018480:
    move_w(mem_w(A0 + obj_xvel), 0, 16);                // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0xFE80, 16);           // MOVE.W  #-$180,$12(A0)
    cmp_w(mem_w(A0 + boss_base_y), boss3_line_y, 16);   // CMPI.W  #$22C,$38(A0)
    if (bcc()) goto l_018498;                           // BCC.S   l_018498
    neg_w(mem_w(A0 + obj_yvel), 16);                    // NEG.W   $12(A0)
l_018498:
    add_b(mem_b(A0 + obj_variant), 2, 16);   // ADDQ.B  #2,$28(A0)
l_01849C:
    return rts();   // RTS
}

// $01849E obj_boss3_settle: rises to base y $22C; in the first frame there the body
// turns and drops a splitting hazard $18 pixels below itself, then waits 80 frames (that
// frame included) before the next sweep.
void obj_boss3_settle() {
    if (jsr(entry::boss_move_base, 0x01849E, 0x0184A2, 18)) return;   // BSR.W   boss_move_base
    cmp_w(mem_w(A0 + boss_base_y), boss3_line_y, 16);                 // CMPI.W  #$22C,$38(A0)
    if (ble()) goto l_0184AC;                                         // BLE.S   l_0184AC
    return rts();                                                     // RTS
l_0184AC:
    tst_w(mem_w(A0 + obj_yvel), 12);                                 // TST.W   $12(A0)
    if (beq()) goto l_0184EA;                                        // BEQ.S   l_0184EA
    move_w(mem_w(A0 + obj_yvel), 0, 16);                             // MOVE.W  #0,$12(A0)
    move_w(mem_w(A0 + boss_timer), boss3_wait, 16);                  // MOVE.W  #$50,$3C(A0)
    bchg(mem_b(A0 + obj_status), status_xflip, 20);                  // BCHG    #0,$22(A0)
    if (jsr(entry::obj_find_free, 0x0184C4, 0x0184CA, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) goto l_0184EA;                                        // BNE.S   l_0184EA
    move_w(mem_w(A1 + obj_x), mem_w(A0 + boss_base_x), 20);          // MOVE.W  $30(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + boss_base_y), 20);          // MOVE.W  $38(A0),$0C(A1)
    add_w(mem_w(A1 + obj_y), boss3_hazard_below, 20);                // ADDI.W  #$18,$0C(A1)
    move_b(mem_b(A1 + obj_id), obj_id_splitting_hazard, 16);         // MOVE.B  #$74,0(A1)
    move_b(mem_b(A1 + obj_variant), 1, 16);                          // MOVE.B  #1,$28(A1)
l_0184EA:
    sub_w(mem_w(A0 + boss_timer), 1, 16);    // SUBQ.W  #1,$3C(A0)
    if (bne()) goto l_0184F4;                // BNE.S   l_0184F4
    add_b(mem_b(A0 + obj_variant), 2, 16);   // ADDQ.B  #2,$28(A0)
l_0184F4:
    return rts();   // RTS
}

// $0184F6 obj_boss3_explode: explosions for $B4 frames, standing still; then the body
// faces right, is no longer beaten, and the act's boss counts as cleared (the first time
// with its vertical speed stopped).
void obj_boss3_explode() {
    sub_w(mem_w(A0 + boss_timer), 1, 16);           // SUBQ.W  #1,$3C(A0)
    if (bmi()) goto l_018500;                       // BMI.S   l_018500
    return jmp(entry::boss_spawn_explosions, 10);   // BRA.W   boss_spawn_explosions
l_018500:
    bset(mem_b(A0 + obj_status), status_xflip, 20);     // BSET    #0,$22(A0)
    bclr(mem_b(A0 + obj_status), status_touched, 20);   // BCLR    #7,$22(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                    // CLR.W   $10(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);             // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + boss_timer), 0xFFDA, 16);         // MOVE.W  #-38,$3C(A0)
    tst_b(mem_b(boss_clear_state), 12);                 // TST.B   (boss_clear_state).w
    if (bne()) goto l_01852A;                           // BNE.S   l_01852A
    move_b(mem_b(boss_clear_state), 1, 16);             // MOVE.B  #1,(boss_clear_state).w
    clr_w(mem_w(A0 + obj_yvel), 16);                    // CLR.W   $12(A0)
l_01852A:
    return rts();   // RTS
}

// $01852C obj_boss3_recover: sinks faster and faster (at most to base y $270), rests one
// frame, rises faster for 47 frames, asks for the zone music at count $30 and starts the
// flight off at $38.
void obj_boss3_recover() {
    add_w(mem_w(A0 + boss_timer), 1, 16);                   // ADDQ.W  #1,$3C(A0)
    if (beq()) goto l_018548;                               // BEQ.S   l_018548
    if (bpl()) goto l_01854E;                               // BPL.S   l_01854E
    cmp_w(mem_w(A0 + boss_base_y), boss3_sink_limit, 16);   // CMPI.W  #$270,$38(A0)
    if (bcc()) goto l_018544;                               // BCC.S   l_018544
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                  // ADDI.W  #$18,$12(A0)
    bra();                                                  // BRA.S   l_01857A
    goto l_01857A;
l_018544:
    clr_w(mem_w(A0 + boss_timer), 16);   // CLR.W   $3C(A0)
l_018548:
    clr_w(mem_w(A0 + obj_yvel), 16);   // CLR.W   $12(A0)
    bra();                             // BRA.S   l_01857A
    goto l_01857A;
l_01854E:
    cmp_w(mem_w(A0 + boss_timer), 0x30, 16);   // CMPI.W  #$30,$3C(A0)
    if (bcs()) goto l_018566;                  // BCS.S   l_018566
    if (beq()) goto l_01856C;                  // BEQ.S   l_01856C
    cmp_w(mem_w(A0 + boss_timer), 0x38, 16);   // CMPI.W  #$38,$3C(A0)
    if (bcs()) goto l_01857A;                  // BCS.S   l_01857A
    add_b(mem_b(A0 + obj_routine2), 2, 16);    // ADDQ.B  #2,$25(A0)
    bra();                                     // BRA.S   l_01857A
    goto l_01857A;
l_018566:
    sub_w(mem_w(A0 + obj_yvel), 8, 16);   // SUBQ.W  #8,$12(A0)
    bra();                                // BRA.S   l_01857A
    goto l_01857A;
l_01856C:
    clr_w(mem_w(A0 + obj_yvel), 16);                                 // CLR.W   $12(A0)
    move_w(D0, boss3_zone_music, 8);                                 // MOVE.W  #$83,D0
    if (jsr(entry::snd_request_a, 0x018574, 0x01857A, 20)) return;   // JSR     (snd_request_a).L
l_01857A:
    if (jsr(entry::boss_move_base, 0x01857A, 0x01857E, 18)) return;   // BSR.W   boss_move_base
    return jmp(entry::obj_boss3_check_hit, 10);                       // BRA.W   obj_boss3_check_hit
}

// $018582 obj_boss3_leave: off to the right and up; bound_right grows by 2 a frame to
// $1960, and from then on the body is deleted in a frame after it was not drawn.
void obj_boss3_leave() {
    move_w(mem_w(A0 + obj_xvel), 0x500, 16);            // MOVE.W  #$500,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0xFFC0, 16);           // MOVE.W  #-$40,$12(A0)
    cmp_w(mem_w(bound_right), boss3_final_bound, 16);   // CMPI.W  #$1960,(bound_right).w
    if (bcc()) goto l_01859C;                           // BCC.S   l_01859C
    add_w(mem_w(bound_right), 2, 16);                   // ADDQ.W  #2,(bound_right).w
    bra();                                              // BRA.S   l_0185A2
    goto l_0185A2;
l_01859C:
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_0185AA);   // BPL.S   obj_goto_delete_0185AA
l_0185A2:
    if (jsr(entry::boss_move_base, 0x0185A2, 0x0185A6, 18)) return;   // BSR.W   boss_move_base
    return jmp(entry::obj_boss3_check_hit, 10);                       // BRA.W   obj_boss3_check_hit
}

// $0185B0 obj_boss3_part_react: animation 4 while the body waits after a drop; $A from
// the defeat on; otherwise 5 while a hit is flashed, 4 while the player is hurt or dying,
// else 1; 6 in the flight off, deleted when not drawn.
void obj_boss3_part_react() {
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);   // MOVEA.L $34(A0),A1
    // (native only, not in the game: a part whose body slot no longer holds the third boss (freed or taken by another object) is deleted; the game goes on
    // following that record; changes: flow -> obj_goto_delete_018604, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, memory $FFFD00-$FFFDFF, D0-D1, A1)
    if (kit_departs(boss3_body_gone())) return dispatch_tail_call(entry::obj_goto_delete_018604.addr);
    move_b(D0, mem_b(A1 + obj_routine2), 12);   // MOVE.B  $25(A1),D0
    cmp_b(D0, 2, 8);                            // CMPI.B  #2,D0
    if (bne()) goto l_0185D0;                   // BNE.S   l_0185D0
    btst(mem_b(A1 + obj_variant), 1, 16);       // BTST    #1,$28(A1)
    if (beq()) goto l_0185D0;                   // BEQ.S   l_0185D0
    tst_w(mem_w(A1 + obj_yvel), 12);            // TST.W   $12(A1)
    if (bne()) goto l_0185D0;                   // BNE.S   l_0185D0
    moveq(D1, 4, 4);                            // MOVEQ   #4,D1
    bra();                                      // BRA.S   l_0185EE
    goto l_0185EE;
l_0185D0:
    sub_b(D0, 4, 4);            // SUBQ.B  #4,D0
    if (bmi()) goto l_0185D8;   // BMI.S   l_0185D8
    moveq(D1, 10, 4);           // MOVEQ   #10,D1
    bra();                      // BRA.S   l_0185EE
    goto l_0185EE;
l_0185D8:
    moveq(D1, 1, 4);                         // MOVEQ   #1,D1
    tst_b(mem_b(A1 + obj_touch_type), 12);   // TST.B   $20(A1)
    if (bne()) goto l_0185E4;                // BNE.S   l_0185E4
    moveq(D1, 5, 4);                         // MOVEQ   #5,D1
    bra();                                   // BRA.S   l_0185EE
    goto l_0185EE;
l_0185E4:
    cmp_b(mem_b(player_routine), 4, 16);   // CMPI.B  #4,(player_routine).w
    if (bcs()) goto l_0185EE;              // BCS.S   l_0185EE
    moveq(D1, 4, 4);                       // MOVEQ   #4,D1
l_0185EE:
    move_b(mem_b(A0 + obj_anim_id), D1, 12);                 // MOVE.B  D1,$1C(A0)
    sub_b(D0, 4, 4);                                         // SUBQ.B  #4,D0
    if (bne()) return tail(entry::obj_boss3_part_animate);   // BNE.S   obj_boss3_part_animate
    move_b(mem_b(A0 + obj_anim_id), 6, 16);                  // MOVE.B  #6,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_018604);   // BPL.S   obj_goto_delete_018604
    return jmp(entry::obj_boss3_part_animate, 10);           // BRA.S   obj_boss3_part_animate
}

// $01860A obj_boss3_part_phase: animation 7, 8 while the body moves sideways, $B in the
// flight off (deleted when not drawn).
void obj_boss3_part_phase() {
    move_b(mem_b(A0 + obj_anim_id), 7, 16);          // MOVE.B  #7,$1C(A0)
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);   // MOVEA.L $34(A0),A1
    // (native only, not in the game: a part whose body slot no longer holds the third boss (freed or taken by another object) is deleted; the game goes on
    // following that record; changes: flow -> obj_goto_delete_018638, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, memory $FFFD00-$FFFDFF, D0-D1, A1)
    if (kit_departs(boss3_body_gone())) return dispatch_tail_call(entry::obj_goto_delete_018638.addr);
    cmp_b(mem_b(A1 + obj_routine2), 8, 16);                  // CMPI.B  #8,$25(A1)
    if (blt()) goto l_01862A;                                // BLT.S   l_01862A
    move_b(mem_b(A0 + obj_anim_id), 0x0B, 16);               // MOVE.B  #$B,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_018638);   // BPL.S   obj_goto_delete_018638
    return jmp(entry::obj_boss3_part_animate, 10);           // BRA.S   obj_boss3_part_animate
l_01862A:
    tst_w(mem_w(A1 + obj_xvel), 12);                         // TST.W   $10(A1)
    if (beq()) return tail(entry::obj_boss3_part_animate);   // BEQ.S   obj_boss3_part_animate
    move_b(mem_b(A0 + obj_anim_id), 8, 16);                  // MOVE.B  #8,$1C(A0)
    return jmp(entry::obj_boss3_part_animate, 10);           // BRA.S   obj_boss3_part_animate
}

// $01863E obj_boss3_part_animate: the part's animation, then its place on the body.
void obj_boss3_part_animate() {
    lea(A1, boss1_anims, 12);                                      // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x018644, 0x01864A, 20)) return;   // JSR     (obj_animate).L
    return tail(entry::boss_part_follow);                          // (falls into boss_part_follow)
}

// $01864A boss_part_follow (and $018C78): the part at its body's position with the body's
// status and flip bits, queued for display. No offset: the mappings place the pieces.
void boss_part_follow() {
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);                // MOVEA.L $34(A0),A1
    move_w(mem_w(A0 + obj_x), mem_w(A1 + obj_x), 20);             // MOVE.W  $08(A1),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A1 + obj_y), 20);             // MOVE.W  $0C(A1),$0C(A0)
    move_b(mem_b(A0 + obj_status), mem_b(A1 + obj_status), 20);   // MOVE.B  $22(A1),$22(A0)
    moveq(D0, 3, 4);                                              // MOVEQ   #3,D0
    and_b(D0, mem_b(A0 + obj_status), 12);                        // AND.B   $22(A0),D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);                  // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);                     // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);                     // JMP     (obj_queue_display).L
}

// $018676 obj_boss3_part_still: a fixed frame of the shared anchor mappings, deleted in
// the flight off when not drawn.
void obj_boss3_part_still() {
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);   // MOVEA.L $34(A0),A1
    // (native only, not in the game: a part whose body slot no longer holds the third boss (freed or taken by another object) is deleted; the game goes on
    // following that record; changes: flow -> obj_goto_delete_01869E, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, D0-D1, A1)
    if (kit_departs(boss3_body_gone())) return dispatch_tail_call(entry::obj_goto_delete_01869E.addr);
    cmp_b(mem_b(A1 + obj_routine2), 8, 16);                  // CMPI.B  #8,$25(A1)
    if (bne()) goto l_018688;                                // BNE.S   l_018688
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_01869E);   // BPL.S   obj_goto_delete_01869E
l_018688:
    move_l(mem_l(A0 + obj_sprite_map), swing_ball_anchor_map, 24);   // MOVE.L  #swing_ball_anchor_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), boss3_still_tile_base, 16);    // MOVE.W  #$246C,$02(A0)
    move_b(mem_b(A0 + obj_map_frame), 4, 16);                        // MOVE.B  #4,$1A(A0)
    return jmp(entry::boss_part_follow, 10);                         // BRA.S   boss_part_follow
}
