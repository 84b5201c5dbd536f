// enemy_orbiter.cpp — the orbiting enemy, type $60 ($011CCE-$011ED5; its animations and
// mappings follow): an enemy circled by up to four harmful balls of its own type. Near
// the player it animates; while it shows frame 2, a ball passing straight below it is
// released and flies off; once the last one has gone, the enemy walks.
#include "enemies/enemy_orbiter.h"
#include "game_ram.h"   // zone, scrl, placement_mode
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // math_sine_cosine

using namespace kit;

namespace {

// Whether the record at `ball` is still an orbiting ball of the enemy at `enemy`: the
// enemy's slot list is not updated on a release, so a listed slot may hold a flying ball
// or another object by the time the enemy despawns.
bool orbiter_own_ball(u32 ball, u32 enemy) {
    return bus_read8(ball + obj_id) == obj_id_orbiter && bus_read8(ball + obj_routine) == 6 &&
           (bus_read32(ball + orbiter_owner) & 0xFFFFFFu) == (enemy & 0xFFFFFFu);
}

}   // namespace

// $011CCE obj_enemy_orbiter: routine 0 init, 2 watching, 4 walking, 6 a ball orbiting,
// 8 a ball released.
void obj_enemy_orbiter() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                 // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(orbiter_routines, D0)), 14);      // MOVE.W  orbiter_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(orbiter_routines, D1)), 14);   // JMP     orbiter_routines(PC,D1.W)
}

// $011CE6 obj_enemy_orbiter_init: the pattern base by zone, the drawing fields, then up
// to four balls in slots after the enemy's, a quarter turn apart and listed by slot
// number; the balls' turning direction, the starting routine and the walking speed from
// the facing bit. Not displayed in this frame.
void obj_enemy_orbiter_init() {
    move_l(mem_l(A0 + obj_sprite_map), orbiter_map, 24);                   // MOVE.L  #orbiter_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), orbiter_tile_base, 16);              // MOVE.W  #$429,$02(A0)
    cmp_b(mem_b(abs_w(zone)), 5, 16);                                      // CMPI.B  #5,(zone).W
    if (beq()) goto l_zone_1;                                              // BEQ.S   l_zone_1
    move_w(mem_w(A0 + obj_tile_base), orbiter_tile_base_other, 16);        // MOVE.W  #$2429,$02(A0)
l_zone_1:                                                                  // $011D02
    cmp_b(mem_b(abs_w(zone)), 1, 16);                                      // CMPI.B  #1,(zone).W
    if (bne()) goto l_drawing;                                             // BNE.S   l_drawing
    move_w(mem_w(A0 + obj_tile_base), orbiter_tile_base_z1, 16);           // MOVE.W  #$467,$02(A0)
l_drawing:                                                                 // $011D10
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                               // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                             // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), 0x0B, 16);                          // MOVE.B  #$B,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x0C, 16);                          // MOVE.B  #$C,$19(A0)
    moveq(D2, 0, 4);                                                       // MOVEQ   #0,D2
    lea(A2, A0 + orbiter_ball_count, 8);                                   // LEA     $37(A0),A2
    movea_l(A3, A2, 4);                                                    // MOVEA.L A2,A3
    add_w(A2, 1, 8);                                                       // ADDQ.W  #1,A2
    moveq(D1, 3, 4);                                                       // MOVEQ   #3,D1
l_ball:                                                                    // $011D34
    if (jsr(entry::obj_find_free_after, 0x011D34, 0x011D38, 18)) return;   // BSR.W   obj_find_free_after
    if (bne()) goto l_facing;                                              // BNE.S   l_facing
    add_b(mem_b(A3), 1, 12);                                               // ADDQ.B  #1,(A3)
    move_w(D5, A1, 4);                                                     // MOVE.W  A1,D5
    sub_w(D5, obj_table & 0xFFFF, 8);                                      // SUBI.W  #$D000,D5
    lsr_w(D5, 6, 18);                                                      // LSR.W   #6,D5
    and_w(D5, 0x7F, 8);                                                    // ANDI.W  #$7F,D5
    move_b(mem_b(postinc(A2)), D5, 8);                                     // MOVE.B  D5,(A2)+
    move_b(mem_b(A1 + obj_id), mem_b(A0 + obj_id), 20);                    // MOVE.B  0(A0),0(A1)
    move_b(mem_b(A1 + obj_routine), 6, 16);                                // MOVE.B  #6,$24(A1)
    move_l(mem_l(A1 + obj_sprite_map), mem_l(A0 + obj_sprite_map), 28);    // MOVE.L  $04(A0),$04(A1)
    move_w(mem_w(A1 + obj_tile_base), mem_w(A0 + obj_tile_base), 20);      // MOVE.W  $02(A0),$02(A1)
    or_b(mem_b(A1 + obj_draw_flags), 4, 20);                               // ORI.B   #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_level), 4, 16);                             // MOVE.B  #4,$18(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                             // MOVE.B  #8,$19(A1)
    move_b(mem_b(A1 + obj_map_frame), 3, 16);                              // MOVE.B  #3,$1A(A1)
    move_b(mem_b(A1 + obj_touch_type), 0x98, 16);                          // MOVE.B  #$98,$20(A1)
    move_b(mem_b(A1 + obj_angle), D2, 12);                                 // MOVE.B  D2,$26(A1)
    add_b(D2, 0x40, 8);                                                    // ADDI.B  #$40,D2
    move_l(mem_l(A1 + orbiter_owner), A0, 16);                             // MOVE.L  A0,$3C(A1)
    if (dbf(D1)) goto l_ball;                                              // DBF     D1,l_ball
l_facing:                                                                  // $011D90
    moveq(D0, 1, 4);                                                       // MOVEQ   #1,D0
    btst(mem_b(A0 + obj_status), 0, 16);                                   // BTST    #0,$22(A0)
    if (beq()) goto l_turn;                                                // BEQ.S   l_turn
    neg_w(D0, 4);                                                          // NEG.W   D0
l_turn:                                                                    // $011D9C
    move_b(mem_b(A0 + orbiter_turn), D0, 12);                              // MOVE.B  D0,$36(A0)
    move_b(mem_b(A0 + obj_routine), mem_b(A0 + obj_variant), 20);          // MOVE.B  $28(A0),$24(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                                 // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_xvel), -0x40, 16);                               // MOVE.W  #-$40,$10(A0)
    btst(mem_b(A0 + obj_status), 0, 16);                                   // BTST    #0,$22(A0)
    if (beq()) goto l_end;                                                 // BEQ.S   l_end
    neg_w(mem_w(A0 + obj_xvel), 16);                                       // NEG.W   $10(A0)
l_end:                                                                     // $011DBC
    return rts();                                                          // RTS
}

// $011DBE obj_enemy_orbiter_watch: within $A0 pixels in x and $50 in y of the player
// (and outside the placement mode) the animation is started; animate, then the range
// test.
void obj_enemy_orbiter_watch() {
    move_w(D0, mem_w(abs_w(player_x)), 12);                        // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                              // SUB.W   $08(A0),D0
    if (bcc()) goto l_x;                                           // BCC.S   l_x
    neg_w(D0, 4);                                                  // NEG.W   D0
l_x:                                                               // $011DCA
    cmp_w(D0, 0xA0, 8);                                            // CMPI.W  #$A0,D0
    if (bcc()) goto l_animate;                                     // BCC.S   l_animate
    move_w(D0, mem_w(abs_w(player_y)), 12);                        // MOVE.W  (player_y).W,D0
    sub_w(D0, mem_w(A0 + obj_y), 12);                              // SUB.W   $0C(A0),D0
    if (bcc()) goto l_y;                                           // BCC.S   l_y
    neg_w(D0, 4);                                                  // NEG.W   D0
l_y:                                                               // $011DDC
    cmp_w(D0, 0x50, 8);                                            // CMPI.W  #$50,D0
    if (bcc()) goto l_animate;                                     // BCC.S   l_animate
    tst_w(mem_w(abs_w(placement_mode)), 12);                       // TST.W   (placement_mode).W
    if (bne()) goto l_animate;                                     // BNE.S   l_animate
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                        // MOVE.B  #1,$1C(A0)
l_animate:                                                         // $011DEE
    lea(A1, orbiter_anims, 8);                                     // LEA     orbiter_anims(PC),A1
    if (jsr(entry::obj_animate, 0x011DF2, 0x011DF8, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_enemy_orbiter_offscreen, 10);            // BRA.W   obj_enemy_orbiter_offscreen
}

// $011DFC obj_enemy_orbiter_walk: move, then the range test.
void obj_enemy_orbiter_walk() {
    if (jsr(entry::obj_move, 0x011DFC, 0x011E00, 18)) return;   // BSR.W   obj_move
    return tail(entry::obj_enemy_orbiter_offscreen);            // (falls into the range test)
}

// $011E00 obj_enemy_orbiter_offscreen: displayed while in range; otherwise the respawn
// bit is released and the enemy is deleted with the orbiting balls of its list.
void obj_enemy_orbiter_offscreen() {
    move_w(D0, mem_w(A0 + obj_x), 12);              // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                               // SUB.W   D1,D0
    if (scene_hook(0x011E16)) return;               // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);             // CMPI.W  #$280,D0
    if (bhi()) goto l_out;                          // BHI.S   l_out
    return jmp(entry::obj_queue_display, 12);       // JMP     (obj_queue_display).L
l_out:                                              // $011E22
    lea(A2, abs_w(respawn_flags), 8);               // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);   // MOVE.B  $23(A0),D0
    if (beq()) goto l_balls;                        // BEQ.S   l_balls
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);           // BCLR    #7,2(A2,D0.W)
l_balls:                                            // $011E34
    lea(A2, A0 + orbiter_ball_count, 8);            // LEA     $37(A0),A2
    moveq(D2, 0, 4);                                // MOVEQ   #0,D2
    move_b(D2, mem_b(postinc(A2)), 8);              // MOVE.B  (A2)+,D2
    sub_w(D2, 1, 4);                                // SUBQ.W  #1,D2
    if (bcs()) goto l_enemy;                        // BCS.S   l_enemy
l_ball:                                             // $011E40
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A2)), 8);              // MOVE.B  (A2)+,D0
    lsl_w(D0, 6, 18);                               // LSL.W   #6,D0
    add_l(D0, obj_table, 16);                       // ADDI.L  #obj_table,D0
    movea_l(A1, D0, 4);                             // MOVEA.L D0,A1
    // (native only, not in the game: only a ball of this orbiter's own is deleted; the game deletes whatever record the slot byte names; changes: flow ->
    // l_next, memory $000000-$000FFF, memory $FFD000-$FFFFFF, D0-D1)
    if (kit_departs(!orbiter_own_ball(A1.l(), A0.l()))) goto l_next;
    if (jsr(entry::obj_delete_a1, 0x011E4E, 0x011E52, 18)) return;   // BSR.W   obj_delete_a1
l_next:                                                              // $011E52
    if (dbf(D2)) goto l_ball;                                        // DBF     D2,l_ball
l_enemy:                                                             // $011E56
    return tail(entry::obj_goto_delete_b_011E56);                    // (falls into the delete stub)
}

// $011E5A obj_enemy_orbiter_child_orbit: a ball whose enemy has gone deletes itself. At
// the enemy's frame 2, a ball straight below it is released (the enemy walks after the
// last); otherwise it is placed on its circle from the angle before the turn.
void obj_enemy_orbiter_child_orbit() {
    movea_l(A1, mem_l(A0 + orbiter_owner), 16);                         // MOVEA.L $3C(A0),A1
    cmp_b(mem_b(A1 + obj_id), obj_id_orbiter, 16);                      // CMPI.B  #$60,0(A1)
    if (bne()) return tail(entry::obj_delete);                          // BNE.W   obj_delete
    cmp_b(mem_b(A1 + obj_map_frame), orbiter_release_frame, 16);        // CMPI.B  #2,$1A(A1)
    if (bne()) goto l_orbit;                                            // BNE.S   l_orbit
    cmp_b(mem_b(A0 + obj_angle), orbiter_release_angle, 16);            // CMPI.B  #$40,$26(A0)
    if (bne()) goto l_orbit;                                            // BNE.S   l_orbit
    add_b(mem_b(A0 + obj_routine), 2, 16);                              // ADDQ.B  #2,$24(A0)
    sub_b(mem_b(A1 + orbiter_ball_count), 1, 16);                       // SUBQ.B  #1,$37(A1)
    if (bne()) goto l_fly;                                              // BNE.S   l_fly
    add_b(mem_b(A1 + obj_routine), 2, 16);                              // ADDQ.B  #2,$24(A1)
l_fly:                                                                  // $011E86
    move_w(mem_w(A0 + obj_xvel), -0x200, 16);                           // MOVE.W  #-$200,$10(A0)
    btst(mem_b(A1 + obj_status), 0, 16);                                // BTST    #0,$22(A1)
    if (beq()) goto l_show;                                             // BEQ.S   l_show
    neg_w(mem_w(A0 + obj_xvel), 16);                                    // NEG.W   $10(A0)
l_show:                                                                 // $011E98
    return jmp(entry::obj_queue_display, 10);                           // BRA.W   obj_queue_display
l_orbit:                                                                // $011E9C
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    if (jsr(entry::math_sine_cosine, 0x011EA0, 0x011EA6, 20)) return;   // JSR     (math_sine_cosine).L
    asr_w(D1, 4, 14);                                                   // ASR.W   #4,D1
    add_w(D1, mem_w(A1 + obj_x), 12);                                   // ADD.W   $08(A1),D1
    move_w(mem_w(A0 + obj_x), D1, 12);                                  // MOVE.W  D1,$08(A0)
    asr_w(D0, 4, 14);                                                   // ASR.W   #4,D0
    add_w(D0, mem_w(A1 + obj_y), 12);                                   // ADD.W   $0C(A1),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                  // MOVE.W  D0,$0C(A0)
    move_b(D0, mem_b(A1 + orbiter_turn), 12);                           // MOVE.B  $36(A1),D0
    add_b(mem_b(A0 + obj_angle), D0, 16);                               // ADD.B   D0,$26(A0)
    return jmp(entry::obj_queue_display, 10);                           // BRA.W   obj_queue_display
}

// $011EC6 obj_enemy_orbiter_child_fly: a released ball flies on while it is drawn.
void obj_enemy_orbiter_child_fly() {
    if (jsr(entry::obj_move, 0x011EC6, 0x011ECA, 18)) return;   // BSR.W   obj_move
    tst_b(mem_b(A0 + obj_draw_flags), 12);                      // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_delete);                  // BPL.W   obj_delete
    return jmp(entry::obj_queue_display, 10);                   // BRA.W   obj_queue_display
}
