// boss2.cpp — the second boss, type $77 ($017E36-$01822F; the third boss follows): the body
// with its climb, the hit flash and the defeat, and its two parts.
#include "bosses/boss2.h"
#include "game_ram.h"
#include "objects/obj_record.h"

#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "kit.h"
#include "level/hud.h"
#include "level/level_events.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "screens/palettes.h"
#include "system/services.h"

using namespace kit;

namespace {

// The limit test of the legs: a base coordinate that has reached its limit (x from the
// left, unsigned; y from below, signed) is held there and its speed cleared. D0 counts up
// from -2 by one for each limit that holds, so Z is set when both hold in this frame.
void boss2_hold_base(std::uint16_t x, std::uint16_t y) {
    moveq(D0, -2, 4);                         // MOVEQ   #-2,D0
    cmp_w(mem_w(A0 + boss_base_x), x, 16);    // CMPI.W  #x,$30(A0)
    if (bcs()) goto l_y;                      // BCS.S   l_y
    move_w(mem_w(A0 + boss_base_x), x, 16);   // MOVE.W  #x,$30(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);          // CLR.W   $10(A0)
    add_b(D0, 1, 4);                          // ADDQ.B  #1,D0
l_y:                                          // +$16
    cmp_w(mem_w(A0 + boss_base_y), y, 16);    // CMPI.W  #y,$38(A0)
    if (bgt()) return;                        // BGT.S   l_held
    move_w(mem_w(A0 + boss_base_y), y, 16);   // MOVE.W  #y,$38(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);          // CLR.W   $12(A0)
    add_b(D0, 1, 4);                          // ADDQ.B  #1,D0
}

}   // namespace

// $017E36 obj_boss2: jumps to the routine of `routine`.
void obj_boss2() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(boss2_routines, D0)), 14);      // MOVE.W  boss2_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(boss2_routines, D1)), 14);   // JMP     boss2_routines(PC,D1.W)
}

// $017E52 obj_boss2_init: the body at its start, the base there, eight hits; then the
// set-up of three records from the part table, the body first.
void obj_boss2_init() {
    move_w(mem_w(A0 + obj_x), boss2_start_x, 16);               // MOVE.W  #$1E10,$08(A0)
    move_w(mem_w(A0 + obj_y), boss2_start_y, 16);               // MOVE.W  #$5C0,$0C(A0)
    move_w(mem_w(A0 + boss_base_x), mem_w(A0 + obj_x), 20);     // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + boss_base_y), mem_w(A0 + obj_y), 20);     // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);    // MOVE.B  #$0F,$20(A0)
    move_b(mem_b(A0 + obj_touch_count), boss_hits, 16);         // MOVE.B  #8,$21(A0)
    move_b(mem_b(A0 + obj_draw_level), boss2_draw_level, 16);   // MOVE.B  #4,$18(A0)
    lea(A2, boss2_part_table, 8);                               // LEA     boss2_part_table(PC),A2
    movea_l(A1, A0, 4);                                         // MOVEA.L A0,A1
    moveq(D1, 2, 4);                                            // MOVEQ   #2,D1
    return jmp(entry::obj_boss2_setup_part, 10);                // BRA.S   obj_boss2_setup_part
}

// $017E86 obj_boss2_add_part: a later slot for the next part at the body's position;
// without one the set-up ends with the parts made so far.
void obj_boss2_add_part() {
    if (jsr(entry::obj_find_free_after, 0x017E86, 0x017E8C, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::obj_boss2_body);                         // BNE.S   obj_boss2_body
    move_b(mem_b(A1 + obj_id), obj_type_boss2, 16);                        // MOVE.B  #$77,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    return tail(entry::obj_boss2_setup_part);                              // (falls into obj_boss2_setup_part)
}

// $017EA0 obj_boss2_setup_part: A1 = the record: routine and animation from the table, the
// body's draw level, the family's drawing fields and the body as its parent. The body
// faces left.
void obj_boss2_setup_part() {
    bclr(mem_b(A0 + obj_status), status_xflip, 20);                       // BCLR    #0,$22(A0)
    clr_b(mem_b(A1 + obj_routine2), 16);                                  // CLR.B   $25(A1)
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);              // MOVE.B  (A2)+,$24(A1)
    move_b(mem_b(A1 + obj_anim_id), mem_b(postinc(A2)), 16);              // MOVE.B  (A2)+,$1C(A1)
    move_b(mem_b(A1 + obj_draw_level), mem_b(A0 + obj_draw_level), 20);   // MOVE.B  $18(A0),$18(A1)
    move_l(mem_l(A1 + obj_sprite_map), boss1_map, 24);                    // MOVE.L  #boss1_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), boss1_tile_base, 16);               // MOVE.W  #$400,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                            // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x20, 16);                         // MOVE.B  #$20,$19(A1)
    move_l(mem_l(A1 + boss_part_parent), A0, 16);                         // MOVE.L  A0,$34(A1)
    if (dbf(D1)) return tail(entry::obj_boss2_add_part);                  // DBF     D1,obj_boss2_add_part
    return tail(entry::obj_boss2_body);                                   // (falls into obj_boss2_body)
}

// $017EDA obj_boss2_body: the phase of routine2 with A1 = the player, then animation, flip
// bits and display. A body that its phase has deleted (the end of the flight off) ends its
// frame there.
void obj_boss2_body() {
    lea(A1, abs_w(obj0), 8);                                                      // LEA     (obj0).W,A1
    moveq(D0, 0, 4);                                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                     // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(boss2_phases, D0)), 14);                               // MOVE.W  boss2_phases(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(boss2_phases, D1)), 0x017EE8, 0x017EEC, 22)) return;   // JSR     boss2_phases(PC,D1.W)
    // (native only, not in the game: a body that its phase deleted ends its frame here; the game animates the cleared record, leaving animation bytes in the
    // freed slot, and queues it; changes: flow -> return, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, memory $FFF600-$FFF63F, memory
    // $FFFD00-$FFFE3F, memory $FFFFC0-$FFFFFF, D0-D1, A1)
    if (kit_departs(bus_read8(A0.l() + obj_id) == 0)) return rts(0);
    lea(A1, boss1_anims, 8);                                       // LEA     boss1_anims(PC),A1
    if (jsr(entry::obj_animate, 0x017EF0, 0x017EF6, 20)) return;   // JSR     (obj_animate).L
    move_b(D0, mem_b(A0 + obj_status), 12);                        // MOVE.B  $22(A0),D0
    and_b(D0, 3, 8);                                               // ANDI.B  #3,D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);                   // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);                      // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}

// $017F1E obj_boss2_wait: hangs still until the player's x reaches $1DA0, then climbs up
// and right.
void obj_boss2_wait() {
    cmp_w(mem_w(A1 + obj_x), boss2_trigger_x, 16);   // CMPI.W  #$1DA0,$08(A1)
    if (bcs()) return tail(entry::obj_boss2_move);   // BCS.S   obj_boss2_move
    move_w(mem_w(A0 + obj_yvel), 0xFE80, 16);        // MOVE.W  #-$180,$12(A0)
    move_w(mem_w(A0 + obj_xvel), 0x60, 16);          // MOVE.W  #$60,$10(A0)
    move_b(mem_b(A0 + obj_routine2), 2, 16);         // MOVE.B  #2,$25(A0)
    return tail(entry::obj_boss2_move);              // (falls into obj_boss2_move)
}

// $017F38 obj_boss2_move: the base moves and the body stands on it (no wave); then the hit
// check.
void obj_boss2_move() {
    if (jsr(entry::boss_move_base, 0x017F38, 0x017F3C, 18)) return;   // BSR.W   boss_move_base
    move_w(mem_w(A0 + obj_y), mem_w(A0 + boss_base_y), 20);           // MOVE.W  $38(A0),$0C(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A0 + boss_base_x), 20);           // MOVE.W  $30(A0),$08(A0)
    return tail(entry::obj_boss2_check_hit);                          // (falls into obj_boss2_check_hit)
}

// $017F48 obj_boss2_check_hit: a beaten body explodes; the last hit scores 100 and sets
// the defeat flag (the phases go on); a new hit starts the $20-frame flash with sound $AC.
void obj_boss2_check_hit() {
    tst_b(mem_b(A0 + boss2_defeat_flag), 12);                           // TST.B   $3D(A0)
    if (beq()) goto l_defeat_test;                                      // BEQ.S   l_defeat_test
    return jmp(entry::boss_spawn_explosions, 10);                       // BRA.W   boss_spawn_explosions
l_defeat_test:                                                          // $017F52
    tst_b(mem_b(A0 + obj_status), 12);                                  // TST.B   $22(A0)
    if (bpl()) goto l_touch_test;                                       // BPL.S   l_touch_test
    moveq(D0, boss_points, 4);                                          // MOVEQ   #100,D0
    if (jsr(entry::score_add_points, 0x017F5A, 0x017F5E, 18)) return;   // BSR.W   score_add_points
    move_b(mem_b(A0 + boss2_defeat_flag), 0xFF, 16);                    // MOVE.B  #$FF,$3D(A0)
    return rts();                                                       // RTS
l_touch_test:                                                           // $017F66
    tst_b(mem_b(A0 + obj_touch_type), 12);                              // TST.B   $20(A0)
    if (bne()) goto l_done;                                             // BNE.S   l_done
    tst_b(mem_b(A0 + boss_flash_timer), 12);                            // TST.B   $3E(A0)
    if (bne()) goto l_flash;                                            // BNE.S   l_flash
    move_b(mem_b(A0 + boss_flash_timer), boss_flash_time, 16);          // MOVE.B  #$20,$3E(A0)
    move_w(D0, sound_boss_hit, 8);                                      // MOVE.W  #$AC,D0
    if (jsr(entry::snd_request_b, 0x017F7C, 0x017F82, 20)) return;      // JSR     (snd_request_b).L
l_flash:                                                                // $017F82
    lea(A1, abs_w(boss_flash_colour), 8);                               // LEA     (boss_flash_colour).w,A1
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    tst_w(mem_w(A1), 8);                                                // TST.W   (A1)
    if (bne()) goto l_flash_colour;                                     // BNE.S   l_flash_colour
    move_w(D0, colour_white, 8);                                        // MOVE.W  #$EEE,D0
l_flash_colour:                                                         // $017F90
    move_w(mem_w(A1), D0, 8);                                           // MOVE.W  D0,(A1)
    sub_b(mem_b(A0 + boss_flash_timer), 1, 16);                         // SUBQ.B  #1,$3E(A0)
    if (bne()) goto l_done;                                             // BNE.S   l_done
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);            // MOVE.B  #$0F,$20(A0)
l_done:                                                                 // $017F9E
    return rts();                                                       // RTS
}

// $017FA0 obj_boss2_lift: the first leg, to base ($1E48, $500); once both hold, the second
// leg right and up.
void obj_boss2_lift() {
    boss2_hold_base(boss2_lift_x, boss2_lift_y);   // with x = $1E48, y = $500
    if (bne()) goto l_move;                        // BNE.S   l_move
    move_w(mem_w(A0 + obj_xvel), 0x140, 16);       // MOVE.W  #$140,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0xFE00, 16);      // MOVE.W  #-$200,$12(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);        // ADDQ.B  #2,$25(A0)
l_move:                                            // $017FDC
    return jmp(entry::obj_boss2_move, 10);         // BRA.W   obj_boss2_move
}

// $017FE0 obj_boss2_lift_fast: the second leg, to base ($1E70, $4C0); once both hold, the
// ascent straight up with the sway from angle 0.
void obj_boss2_lift_fast() {
    boss2_hold_base(boss2_lift_fast_x, boss2_lift_fast_y);   // with x = $1E70, y = $4C0
    if (bne()) goto l_move;                                  // BNE.S   l_move
    move_w(mem_w(A0 + obj_yvel), 0xFE80, 16);                // MOVE.W  #-$180,$12(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                  // ADDQ.B  #2,$25(A0)
    clr_b(mem_b(A0 + boss_wave_angle), 16);                  // CLR.B   $3F(A0)
l_move:                                                      // $01801A
    return jmp(entry::obj_boss2_move, 10);                   // BRA.W   obj_boss2_move
}

// $01801E obj_boss2_ascend: at base y $100 the flight to the resting point (speeds doubled
// once beaten). Until then the body sways about its base x, facing the way it sways, and
// rises at yvel, halved while the player is $48-$6F pixels below it, quartered at $70-$97
// and stopped from $98 on; doubled once beaten.
void obj_boss2_ascend() {
    cmp_w(mem_w(A0 + boss_base_y), boss2_top_y, 16);                    // CMPI.W  #$100,$38(A0)
    if (bgt()) goto l_wave;                                             // BGT.S   l_wave
    move_w(mem_w(A0 + boss_base_y), boss2_top_y, 16);                   // MOVE.W  #$100,$38(A0)
    move_w(mem_w(A0 + obj_xvel), 0x140, 16);                            // MOVE.W  #$140,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0xFF80, 16);                           // MOVE.W  #-$80,$12(A0)
    tst_b(mem_b(A0 + boss2_defeat_flag), 12);                           // TST.B   $3D(A0)
    if (beq()) goto l_next_state;                                       // BEQ.S   l_next_state
    asl_w(mem_w(A0 + obj_xvel), 1, 16);                                 // ASL.W   $10(A0)
    asl_w(mem_w(A0 + obj_yvel), 1, 16);                                 // ASL.W   $12(A0)
l_next_state:                                                           // $018046
    add_b(mem_b(A0 + obj_routine2), 2, 16);                             // ADDQ.B  #2,$25(A0)
    return jmp(entry::obj_boss2_move, 10);                              // BRA.W   obj_boss2_move
l_wave:                                                                 // $01804E
    bset(mem_b(A0 + obj_status), status_xflip, 20);                     // BSET    #0,$22(A0)
    move_b(D0, mem_b(A0 + boss_wave_angle), 12);                        // MOVE.B  $3F(A0),D0
    add_b(D0, 2, 4);                                                    // ADDQ.B  #2,D0
    move_b(mem_b(A0 + boss_wave_angle), D0, 12);                        // MOVE.B  D0,$3F(A0)
    if (jsr(entry::math_sine_cosine, 0x01805E, 0x018064, 20)) return;   // JSR     (math_sine_cosine).L
    tst_w(D1, 4);                                                       // TST.W   D1
    if (bpl()) goto l_set_x;                                            // BPL.S   l_set_x
    bclr(mem_b(A0 + obj_status), status_xflip, 20);                     // BCLR    #0,$22(A0)
l_set_x:                                                                // $01806E
    asr_w(D0, 4, 14);                                                   // ASR.W   #4,D0
    add_w(D0, mem_w(A0 + boss_base_x), 12);                             // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_x), D0, 12);                                  // MOVE.W  D0,$08(A0)
    move_w(D1, mem_w(A0 + obj_yvel), 12);                               // MOVE.W  $12(A0),D1
    move_w(D0, mem_w(A1 + obj_y), 12);                                  // MOVE.W  $0C(A1),D0
    sub_w(D0, mem_w(A0 + obj_y), 12);                                   // SUB.W   $0C(A0),D0
    if (bcs()) goto l_climb;                                            // BCS.S   l_climb
    cmp_w(D0, 0x48, 8);                                                 // CMPI.W  #$48,D0
    if (bcs()) goto l_climb;                                            // BCS.S   l_climb
    cmp_w(D0, 0x70, 8);                                                 // CMPI.W  #$70,D0
    if (bcc()) goto l_quarter_test;                                     // BCC.S   l_quarter_test
    asr_w(D1, 1, 8);                                                    // ASR.W   #1,D1
    bra();                                                              // BRA.S   l_climb
    goto l_climb;
l_quarter_test:               // $018096
    cmp_w(D0, 0x98, 8);       // CMPI.W  #$98,D0
    if (bcc()) goto l_stop;   // BCC.S   l_stop
    asr_w(D1, 2, 10);         // ASR.W   #2,D1
    bra();                    // BRA.S   l_climb
    goto l_climb;
l_stop:                                                       // $0180A0
    moveq(D1, 0, 4);                                          // MOVEQ   #0,D1
l_climb:                                                      // $0180A2
    ext_l(D1, 4);                                             // EXT.L   D1
    asl_l(D1, 8, 24);                                         // ASL.L   #8,D1
    tst_b(mem_b(A0 + boss2_defeat_flag), 12);                 // TST.B   $3D(A0)
    if (beq()) goto l_set_y;                                  // BEQ.S   l_set_y
    add_l(D1, D1, 8);                                         // ADD.L   D1,D1
l_set_y:                                                      // $0180AE
    add_l(mem_l(A0 + boss_base_y), D1, 24);                   // ADD.L   D1,$38(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A0 + boss_base_y), 20);   // MOVE.W  $38(A0),$0C(A0)
    return jmp(entry::obj_boss2_check_hit, 10);               // BRA.W   obj_boss2_check_hit
}

// $0180BC obj_boss2_to_exit: the flight to base ($1F4C, $C0); once both hold the body
// faces left and waits there.
void obj_boss2_to_exit() {
    boss2_hold_base(boss2_exit_x, boss2_exit_y);      // with x = $1F4C, y = $C0
    if (bne()) goto l_move;                           // BNE.S   l_move
    add_b(mem_b(A0 + obj_routine2), 2, 16);           // ADDQ.B  #2,$25(A0)
    bclr(mem_b(A0 + obj_status), status_xflip, 20);   // BCLR    #0,$22(A0)
l_move:                                               // $0180F2
    return jmp(entry::obj_boss2_move, 10);            // BRA.W   obj_boss2_move
}

// $0180F6 obj_boss2_wait_exit: waits for the player at x $1EC8 or more and y $F0 or less
// (a beaten body does not wait); then the zone music, the body faces right and lingers.
void obj_boss2_wait_exit() {
    tst_b(mem_b(A0 + boss2_defeat_flag), 12);                        // TST.B   $3D(A0)
    if (bne()) goto l_music;                                         // BNE.S   l_music
    cmp_w(mem_w(A1 + obj_x), boss2_player_exit_x, 16);               // CMPI.W  #$1EC8,$08(A1)
    if (blt()) goto l_move;                                          // BLT.S   l_move
    cmp_w(mem_w(A1 + obj_y), boss2_player_exit_y, 16);               // CMPI.W  #$F0,$0C(A1)
    if (bgt()) goto l_move;                                          // BGT.S   l_move
    move_b(mem_b(A0 + boss_timer), boss2_linger_time, 16);           // MOVE.B  #$32,$3C(A0)
l_music:                                                             // $018112
    move_w(D0, boss2_zone_music, 8);                                 // MOVE.W  #$82,D0
    if (jsr(entry::snd_request_a, 0x018116, 0x01811C, 20)) return;   // JSR     (snd_request_a).L
    bset(mem_b(A0 + obj_status), status_xflip, 20);                  // BSET    #0,$22(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                          // ADDQ.B  #2,$25(A0)
l_move:                                                              // $018126
    return jmp(entry::obj_boss2_move, 10);                           // BRA.W   obj_boss2_move
}

// $01812A obj_boss2_linger: 50 frames at the resting point (none once beaten), then the
// flight off to the right.
void obj_boss2_linger() {
    tst_b(mem_b(A0 + boss2_defeat_flag), 12);   // TST.B   $3D(A0)
    if (bne()) goto l_fly_off;                  // BNE.S   l_fly_off
    sub_b(mem_b(A0 + boss_timer), 1, 16);       // SUBQ.B  #1,$3C(A0)
    if (bne()) goto l_move;                     // BNE.S   l_move
l_fly_off:                                      // $018136
    clr_b(mem_b(A0 + boss_timer), 16);          // CLR.B   $3C(A0)
    move_w(mem_w(A0 + obj_xvel), 0x400, 16);    // MOVE.W  #$400,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0xFFC0, 16);   // MOVE.W  #-$40,$12(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);     // ADDQ.B  #2,$25(A0)
    // (native only, not in the game: the game clears the defeat flag here too; the hit check that follows then finds it clear with status bit 7 still set and
    // scores the defeat again. A beaten body keeps its flag: the clear takes its time only; changes: flow -> l_flag_kept, flags, memory $FFD000-$FFF03F, memory
    // $FFF600-$FFF63F, memory $FFFB00-$FFFB3F, memory $FFFD00-$FFFE3F, memory $FFFFC0-$FFFFFF, D0-D1, A1-A3)
    if (kit_departs(bus_read8(A0.l() + boss2_defeat_flag) != 0)) goto l_flag_kept;
    clr_b(mem_b(A0 + boss2_defeat_flag), 16);   // CLR.B   $3D(A0)
l_move:                                         // $01814E
    return jmp(entry::obj_boss2_move, 10);      // BRA.W   obj_boss2_move
l_flag_kept:
    // (native only, not in the game: the kept defeat flag, as above; the clear's time is charged all the same; changes: flow -> l_move)
    charge(16);   // stands for: CLR.B $3D(A0)
    goto l_move;
}

// $018152 obj_boss2_leave: bound_right grows by 2 a frame until it is $2030 or more; from
// then on the body is deleted in a frame after it was not drawn. It can still be hit.
void obj_boss2_leave() {
    cmp_w(mem_w(bound_right), boss2_final_bound, 16);   // CMPI.W  #$2030,(bound_right).w
    if (bcc()) goto l_drawn_test;                       // BCC.S   l_drawn_test
    add_w(mem_w(bound_right), 2, 16);                   // ADDQ.W  #2,(bound_right).w
    bra();                                              // BRA.S   l_move
    goto l_move;
l_drawn_test:                                                // $018160
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_01816A);   // BPL.S   obj_goto_delete_01816A
l_move:                                                      // $018166
    return jmp(entry::obj_boss2_move, 10);                   // BRA.W   obj_boss2_move
}

// $018170 obj_boss2_part_react: deleted once the body's slot no longer holds the boss;
// animation $A once beaten, 5 during a hit flash, 4 while the player is hurt or dying,
// else 1; 6 in the flight off, deleted when not drawn.
void obj_boss2_part_react() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    moveq(D1, 1, 4);                                         // MOVEQ   #1,D1
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);           // MOVEA.L $34(A0),A1
    move_b(D0, mem_b(A1 + obj_routine2), 12);                // MOVE.B  $25(A1),D0
    cmp_b(mem_b(A1 + obj_id), obj_type_boss2, 12);           // CMPI.B  #$77,(A1)
    if (bne()) return tail(entry::obj_goto_delete_0181B8);   // BNE.S   obj_goto_delete_0181B8
    tst_b(mem_b(A1 + boss2_defeat_flag), 12);                // TST.B   $3D(A1)
    if (beq()) goto l_touch_test;                            // BEQ.S   l_touch_test
    moveq(D1, 0x0A, 4);                                      // MOVEQ   #$A,D1
    bra();                                                   // BRA.S   l_set_anim
    goto l_set_anim;
l_touch_test:                                // $01818C
    tst_b(mem_b(A1 + obj_touch_type), 12);   // TST.B   $20(A1)
    if (bne()) goto l_player_test;           // BNE.S   l_player_test
    moveq(D1, 5, 4);                         // MOVEQ   #5,D1
    bra();                                   // BRA.S   l_set_anim
    goto l_set_anim;
l_player_test:                                               // $018196
    cmp_b(mem_b(player_routine), 4, 16);                     // CMPI.B  #4,(player_routine).w
    if (bcs()) goto l_set_anim;                              // BCS.S   l_set_anim
    moveq(D1, 4, 4);                                         // MOVEQ   #4,D1
l_set_anim:                                                  // $0181A0
    move_b(mem_b(A0 + obj_anim_id), D1, 12);                 // MOVE.B  D1,$1C(A0)
    cmp_b(D0, 0x0E, 8);                                      // CMPI.B  #$E,D0
    if (bne()) goto l_follow;                                // BNE.S   l_follow
    move_b(mem_b(A0 + obj_anim_id), 6, 16);                  // MOVE.B  #6,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_0181B8);   // BPL.S   obj_goto_delete_0181B8
l_follow:                                                    // $0181B6
    return jmp(entry::obj_boss2_part_follow, 10);            // BRA.S   obj_boss2_part_follow
}

// $0181BE obj_boss2_part_phase: deleted once the body's slot no longer holds the boss;
// animation 7, $B in the flight off, deleted when not drawn.
// short by 14 bytes: $0181E4-$0181F1, after these instructions, are not translated; nothing
// runs in their place. The game's code there changes none of this part's fields.
void obj_boss2_part_phase() {
    move_b(mem_b(A0 + obj_anim_id), 7, 16);                  // MOVE.B  #7,$1C(A0)
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);           // MOVEA.L $34(A0),A1
    cmp_b(mem_b(A1 + obj_id), obj_type_boss2, 12);           // CMPI.B  #$77,(A1)
    if (bne()) return tail(entry::obj_goto_delete_0181F2);   // BNE.S   obj_goto_delete_0181F2
    cmp_b(mem_b(A1 + obj_routine2), 0x0E, 16);               // CMPI.B  #$E,$25(A1)
    if (bne()) goto l_follow;                                // BNE.S   l_follow
    move_b(mem_b(A0 + obj_anim_id), 0x0B, 16);               // MOVE.B  #$B,$1C(A0)
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_0181F2);   // BPL.S   obj_goto_delete_0181F2
l_follow:                                                    // $0181E2
    return jmp(entry::obj_boss2_part_follow, 10);            // BRA.S   obj_boss2_part_follow
}

// $0181F8 obj_boss2_part_follow: animated, then put on the body with its status and queued
// for display. The parts lie in later slots, so they take the body's place of this frame.
void obj_boss2_part_follow() {
    lea(A1, boss1_anims, 8);                                       // LEA     boss1_anims(PC),A1
    if (jsr(entry::obj_animate, 0x0181FC, 0x018202, 20)) return;   // JSR     (obj_animate).L
    movea_l(A1, mem_l(A0 + boss_part_parent), 16);                 // MOVEA.L $34(A0),A1
    move_w(mem_w(A0 + obj_x), mem_w(A1 + obj_x), 20);              // MOVE.W  $08(A1),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A1 + obj_y), 20);              // MOVE.W  $0C(A1),$0C(A0)
    move_b(mem_b(A0 + obj_status), mem_b(A1 + obj_status), 20);    // MOVE.B  $22(A1),$22(A0)
    move_b(D0, mem_b(A0 + obj_status), 12);                        // MOVE.B  $22(A0),D0
    and_b(D0, 3, 8);                                               // ANDI.B  #3,D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);                   // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);                      // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);                      // JMP     (obj_queue_display).L
}
