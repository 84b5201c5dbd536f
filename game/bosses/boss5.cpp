// boss5.cpp — the fifth boss, type $75 ($0190EE-$019519): the set-up of the body and its
// parts, the body's states, its moves and hit test, the attack on the arena blocks.
#include "bosses/boss5.h"
#include "bosses/arena_blocks.h"   // arena_blocks_index
#include "bosses/boss1.h"
#include "bosses/boss_framework.h"
#include "game_ram.h"   // bound_right, boss_clear_state
#include "kit.h"
#include "level/hud.h"            // score_add_points
#include "level/level_events.h"   // obj_type_boss5, obj_type_boss_arena_blocks
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "screens/palettes.h"   // colour_white
#include "system/services.h"    // math_sine_cosine, snd_request_a, snd_request_b

using namespace kit;

// $0190EE obj_boss5: jumps to the routine of `routine` (body and parts alike).
void obj_boss5() {
    moveq(D0, 0, 4);                                            // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                    // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(boss5_routine_table, D0)), 14);      // MOVE.W  boss5_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(boss5_routine_table, D1)), 14);   // JMP boss5_routine_table(PC,D1.W)
}

// $019112 boss5_init: the body at its start right of the arena, the base there, touchable
// with eight hits; then the set-up loop over the body and three parts.
void boss5_init() {
    move_w(mem_w(A0 + obj_x), boss5_start_x, 16);              // MOVE.W  #$2DB0,$08(A0)
    move_w(mem_w(A0 + obj_y), boss5_top_y, 16);                // MOVE.W  #$4DA,$0C(A0)
    move_w(mem_w(A0 + boss_base_x), mem_w(A0 + obj_x), 20);    // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + boss_base_y), mem_w(A0 + obj_y), 20);    // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);   // MOVE.B  #$0F,$20(A0)
    move_b(mem_b(A0 + obj_touch_count), boss_hits, 16);        // MOVE.B  #8,$21(A0)
    lea(A2, boss5_part_bytes, 8);                              // LEA     boss5_part_bytes(PC),A2
    movea_l(A1, A0, 4);                                        // MOVEA.L A0,A1
    moveq(D1, 3, 4);                                           // MOVEQ   #3,D1
    return jmp(entry::boss5_init_record, 10);                  // BRA.S   boss5_init_record
}

// $019140 boss5_init_next: a later slot for the next part at the body's position; without
// one the body starts with the parts made so far.
void boss5_init_next() {
    if (jsr(entry::obj_find_free_after, 0x019140, 0x019146, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::boss5_body);                             // BNE.S   boss5_body
    move_b(mem_b(A1), obj_type_boss5, 12);                                 // MOVE.B  #$75,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    return tail(entry::boss5_init_record);                                 // (falls into boss5_init_record)
}

// $019158 boss5_init_record: A1 = the record: routine, animation and draw level from the
// table, the family's drawing fields and the body as its parent (in the body itself the
// parent long lies under boss5_column and boss5_block_slot). The body's status bit 0 is
// cleared on every pass, so that the patrol starts to the left.
void boss5_init_record() {
    bclr(mem_b(A0 + obj_status), status_xflip, 20);               // BCLR    #0,$22(A0)
    clr_b(mem_b(A1 + obj_routine2), 16);                          // CLR.B   $25(A1)
    move_b(mem_b(A1 + obj_routine), mem_b(postinc(A2)), 16);      // MOVE.B  (A2)+,$24(A1)
    move_b(mem_b(A1 + obj_anim_id), mem_b(postinc(A2)), 16);      // MOVE.B  (A2)+,$1C(A1)
    move_b(mem_b(A1 + obj_draw_level), mem_b(postinc(A2)), 16);   // MOVE.B  (A2)+,$18(A1)
    move_l(mem_l(A1 + obj_sprite_map), boss1_map, 24);            // MOVE.L  #boss1_map,$04(A1)
    move_w(mem_w(A1 + obj_tile_base), boss1_tile_base, 16);       // MOVE.W  #$400,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                    // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_width), 0x20, 16);                 // MOVE.B  #$20,$19(A1)
    move_l(mem_l(A1 + boss_parent), A0, 16);                      // MOVE.L  A0,$34(A1)
    if (dbf(D1)) return tail(entry::boss5_init_next);             // DBF     D1,boss5_init_next
    return tail(entry::boss5_body);                               // (falls into boss5_body)
}

// $019190 boss5_body: the state of routine2, then animation, flip bits and display. After
// the flight off has deleted the body this still animates and queues the cleared record;
// the sprite builder skips it.
void boss5_body() {
    moveq(D0, 0, 4);                                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                          // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(boss5_state_table, D0)), 14);                               // MOVE.W  boss5_state_table(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(boss5_state_table, D1)), 0x01919A, 0x01919E, 22)) return;   // JSR     boss5_state_table(PC,D1.W)
    lea(A1, boss1_anims, 12);                                                          // LEA     (boss1_anims).L,A1
    if (jsr(entry::obj_animate, 0x0191A4, 0x0191AA, 20)) return;                       // JSR     (obj_animate).L
    moveq(D0, 3, 4);                                                                   // MOVEQ   #3,D0
    and_b(D0, mem_b(A0 + obj_status), 12);                                             // AND.B   $22(A0),D0
    and_b(mem_b(A0 + obj_draw_flags), 0xFC, 20);                                       // ANDI.B  #$FC,$01(A0)
    or_b(mem_b(A0 + obj_draw_flags), D0, 16);                                          // OR.B    D0,$01(A0)
    return jmp(entry::obj_queue_display, 12);                                          // JMP     (obj_queue_display).L
}

// $0191CC boss5_arrive: in from the right at one pixel a frame; once the base x (before
// this frame's move) is below $2D38 the patrol begins.
void boss5_arrive() {
    move_w(mem_w(A0 + obj_xvel), 0xFF00, 16);             // MOVE.W  #-$100,$10(A0)
    cmp_w(mem_w(A0 + boss_base_x), boss5_patrol_x, 16);   // CMPI.W  #$2D38,$30(A0)
    if (bcc()) return tail(entry::boss5_bob);             // BCC.S   boss5_bob
    add_b(mem_b(A0 + obj_routine2), 2, 16);               // ADDQ.B  #2,$25(A0)
    return tail(entry::boss5_bob);                        // (falls into boss5_bob)
}

// $0191DE boss5_bob: the vertical speed is a quarter of the sine of the bob angle, which
// steps by 2 a frame; then the move.
void boss5_bob() {
    move_b(D0, mem_b(A0 + boss_bob_angle), 12);                         // MOVE.B  $3F(A0),D0
    add_b(mem_b(A0 + boss_bob_angle), 2, 16);                           // ADDQ.B  #2,$3F(A0)
    if (jsr(entry::math_sine_cosine, 0x0191E6, 0x0191EC, 20)) return;   // JSR     (math_sine_cosine).L
    asr_w(D0, 2, 10);                                                   // ASR.W   #2,D0
    move_w(mem_w(A0 + obj_yvel), D0, 12);                               // MOVE.W  D0,$12(A0)
    return tail(entry::boss5_move);                                     // (falls into boss5_move)
}

// $0191F2 boss5_move: the base moves and the body sits on it; then the hit test.
void boss5_move() {
    if (jsr(entry::boss_move_base, 0x0191F2, 0x0191F6, 18)) return;   // BSR.W   boss_move_base
    move_w(mem_w(A0 + obj_y), mem_w(A0 + boss_base_y), 20);           // MOVE.W  $38(A0),$0C(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A0 + boss_base_x), 20);           // MOVE.W  $30(A0),$08(A0)
    return tail(entry::boss5_check_hit);                              // (falls into boss5_check_hit)
}

// $019202 boss5_check_hit: the body's column; before the defeat, a beaten body scores and
// goes to the explosions standing still; a new hit starts a flash of $20 frames with
// sound $AC.
void boss5_check_hit() {
    move_w(D0, mem_w(A0 + obj_x), 12);                                  // MOVE.W  $08(A0),D0
    sub_w(D0, boss5_column_origin, 8);                                  // SUBI.W  #$2C00,D0
    lsr_w(D0, 5, 16);                                                   // LSR.W   #5,D0
    move_b(mem_b(A0 + boss5_column), D0, 12);                           // MOVE.B  D0,$34(A0)
    cmp_b(mem_b(A0 + obj_routine2), 6, 16);                             // CMPI.B  #6,$25(A0)
    if (bcc()) goto l_done;                                             // BCC.S   l_done
    tst_b(mem_b(A0 + obj_status), 12);                                  // TST.B   $22(A0)
    if (bpl()) goto l_touch_test;                                       // BPL.S   l_touch_test
    moveq(D0, boss_points, 4);                                          // MOVEQ   #100,D0
    if (jsr(entry::score_add_points, 0x019220, 0x019224, 18)) return;   // BSR.W   score_add_points
    move_b(mem_b(A0 + obj_routine2), 6, 16);                            // MOVE.B  #6,$25(A0)
    move_w(mem_w(A0 + boss_timer), boss5_explode_time, 16);             // MOVE.W  #180,$3C(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                    // CLR.W   $10(A0)
    return rts();                                                       // RTS
l_touch_test:                                                           // $019236
    tst_b(mem_b(A0 + obj_touch_type), 12);                              // TST.B   $20(A0)
    if (bne()) goto l_done;                                             // BNE.S   l_done
    tst_b(mem_b(A0 + boss_flash_timer), 12);                            // TST.B   $3E(A0)
    if (bne()) goto l_flash;                                            // BNE.S   l_flash
    move_b(mem_b(A0 + boss_flash_timer), boss_flash_time, 16);          // MOVE.B  #$20,$3E(A0)
    move_w(D0, sound_boss_hit, 8);                                      // MOVE.W  #$AC,D0
    if (jsr(entry::snd_request_b, 0x01924C, 0x019252, 20)) return;      // JSR     (snd_request_b).L
l_flash:                                                                // $019252
    lea(A1, abs_w(boss_flash_colour), 8);                               // LEA     (boss_flash_colour).w,A1
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    tst_w(mem_w(A1), 8);                                                // TST.W   (A1)
    if (bne()) goto l_flash_colour;                                     // BNE.S   l_flash_colour
    move_w(D0, colour_white, 8);                                        // MOVE.W  #$EEE,D0
l_flash_colour:                                                         // $019260
    move_w(mem_w(A1), D0, 8);                                           // MOVE.W  D0,(A1)
    sub_b(mem_b(A0 + boss_flash_timer), 1, 16);                         // SUBQ.B  #1,$3E(A0)
    if (bne()) goto l_done;                                             // BNE.S   l_done
    move_b(mem_b(A0 + obj_touch_type), boss_touch_type, 16);            // MOVE.B  #$0F,$20(A0)
l_done:                                                                 // $01926E
    return rts();                                                       // RTS
}

// $019270 boss5_patrol: 1.25 pixels a frame, turning at base x $2C08 and $2D38 (the turn
// shows in the next frame's speed and allows a new attack). In the 2-pixel window beside
// a column centre, over the player's column, the attack starts on the centre.
void boss5_patrol() {
    move_w(D0, mem_w(A0 + boss_base_x), 12);                // MOVE.W  $30(A0),D0
    move_w(mem_w(A0 + obj_xvel), boss5_patrol_speed, 16);   // MOVE.W  #$140,$10(A0)
    btst(mem_b(A0 + obj_status), status_xflip, 16);         // BTST    #0,$22(A0)
    if (bne()) goto l_left_test;                            // BNE.S   l_left_test
    neg_w(mem_w(A0 + obj_xvel), 16);                        // NEG.W   $10(A0)
    cmp_w(D0, boss5_patrol_left, 8);                        // CMPI.W  #$2C08,D0
    if (bgt()) goto l_column;                               // BGT.S   l_column
    bra();                                                  // BRA.S   l_turn
    goto l_turn;
l_left_test:                                                            // $01928E
    cmp_w(D0, boss5_patrol_x, 8);                                       // CMPI.W  #$2D38,D0
    if (blt()) goto l_column;                                           // BLT.S   l_column
l_turn:                                                                 // $019294
    bchg(mem_b(A0 + obj_status), status_xflip, 20);                     // BCHG    #0,$22(A0)
    clr_b(mem_b(A0 + boss5_no_attack), 16);                             // CLR.B   $3D(A0)
l_column:                                                               // $01929E
    sub_w(D0, boss5_column_centre, 8);                                  // SUBI.W  #$2C10,D0
    and_w(D0, 0x1F, 8);                                                 // ANDI.W  #$1F,D0
    sub_w(D0, 0x1F, 8);                                                 // SUBI.W  #$1F,D0
    if (bpl()) goto l_near_test;                                        // BPL.S   l_near_test
    neg_w(D0, 4);                                                       // NEG.W   D0
l_near_test:                                                            // $0192AE
    sub_w(D0, 1, 4);                                                    // SUBQ.W  #1,D0
    if (bgt()) goto l_bob;                                              // BGT.S   l_bob
    tst_b(mem_b(A0 + boss5_no_attack), 12);                             // TST.B   $3D(A0)
    if (bne()) goto l_bob;                                              // BNE.S   l_bob
    move_w(D1, mem_w(player_x), 12);                                    // MOVE.W  (player_x).w,D1
    sub_w(D1, boss5_column_origin, 8);                                  // SUBI.W  #$2C00,D1
    asr_w(D1, 5, 16);                                                   // ASR.W   #5,D1
    cmp_b(D1, mem_b(A0 + boss5_column), 12);                            // CMP.B   $34(A0),D1
    if (bne()) goto l_bob;                                              // BNE.S   l_bob
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + boss5_column), 12);                           // MOVE.B  $34(A0),D0
    lsl_w(D0, 5, 16);                                                   // LSL.W   #5,D0
    add_w(D0, boss5_column_centre, 8);                                  // ADDI.W  #$2C10,D0
    move_w(mem_w(A0 + boss_base_x), D0, 12);                            // MOVE.W  D0,$30(A0)
    if (jsr(entry::boss5_find_block, 0x0192D8, 0x0192DC, 18)) return;   // BSR.W   boss5_find_block
    add_b(mem_b(A0 + obj_routine2), 2, 16);                             // ADDQ.B  #2,$25(A0)
    clr_w(mem_w(A0 + boss5_attack_step), 16);                           // CLR.W   $28(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                    // CLR.W   $10(A0)
l_bob:                                                                  // $0192E8
    return jmp(entry::boss5_bob, 10);                                   // BRA.W   boss5_bob
}

// $0192EC boss5_attack: the attack step of boss5_attack_step.
void boss5_attack() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + boss5_attack_step), 12);           // MOVE.B  $28(A0),D0
    move_w(D1, mem_w(idx_w(boss5_step_table, D0)), 14);      // MOVE.W  boss5_step_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(boss5_step_table, D1)), 14);   // JMP     boss5_step_table(PC,D1.W)
}

// $019302 boss5_descend: sinks 1.5 pixels a frame to $0556; there it takes the block of
// its column, if any (the block hangs from it and is carried), and holds for 50 frames.
// The block is addressed by its low address word under $FFFF.
void boss5_descend() {
    move_w(mem_w(A0 + obj_yvel), boss5_sink_speed, 16);    // MOVE.W  #$180,$12(A0)
    cmp_w(mem_w(A0 + boss_base_y), boss5_floor_y, 16);     // CMPI.W  #$556,$38(A0)
    if (bcs()) goto l_move;                                // BCS.S   l_move
    move_w(mem_w(A0 + boss_base_y), boss5_floor_y, 16);    // MOVE.W  #$556,$38(A0)
    clr_w(mem_w(A0 + boss_timer), 16);                     // CLR.W   $3C(A0)
    moveq(D0, -1, 4);                                      // MOVEQ   #-1,D0
    move_w(D0, mem_w(A0 + boss5_block_slot), 12);          // MOVE.W  $36(A0),D0
    if (beq()) goto l_stop;                                // BEQ.S   l_stop
    movea_l(A1, D0, 4);                                    // MOVEA.L D0,A1
    move_b(mem_b(A1 + arena_blocks_mode), 0xFF, 16);       // MOVE.B  #-1,$29(A1)
    move_b(mem_b(A0 + boss5_holding), 0xFF, 16);           // MOVE.B  #-1,$29(A0)
    move_l(mem_l(A1 + arena_blocks_carrier), A0, 16);      // MOVE.L  A0,$34(A1)
    move_w(mem_w(A0 + boss_timer), boss5_grip_time, 16);   // MOVE.W  #50,$3C(A0)
l_stop:                                                    // $01933A
    move_w(mem_w(A0 + obj_yvel), 0, 16);                   // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + boss5_attack_step), 2, 16);           // ADDQ.B  #2,$28(A0)
l_move:                                                    // $019344
    return jmp(entry::boss5_move, 10);                     // BRA.W   boss5_move
}

// $019348 boss5_grip: holds still; in the last 31 held frames it shakes 2 pixels up and
// down every 2 frames. Then it starts up at -$800, or -$400 without a block.
void boss5_grip() {
    sub_w(mem_w(A0 + boss_timer), 1, 16);                 // SUBQ.W  #1,$3C(A0)
    if (bpl()) goto l_shake;                              // BPL.S   l_shake
    add_b(mem_b(A0 + boss5_attack_step), 2, 16);          // ADDQ.B  #2,$28(A0)
    move_w(mem_w(A0 + obj_yvel), boss5_lift_speed, 16);   // MOVE.W  #-$800,$12(A0)
    tst_w(mem_w(A0 + boss5_block_slot), 12);              // TST.W   $36(A0)
    if (bne()) goto l_still;                              // BNE.S   l_still
    asr_w(mem_w(A0 + obj_yvel), 1, 16);                   // ASR     $12(A0)
l_still:                                                  // $019362
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    bra();                                                // BRA.S   l_set_y
    goto l_set_y;
l_shake:                                                      // $019366
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    cmp_w(mem_w(A0 + boss_timer), 30, 16);                    // CMPI.W  #30,$3C(A0)
    if (bgt()) goto l_set_y;                                  // BGT.S   l_set_y
    moveq(D0, 2, 4);                                          // MOVEQ   #2,D0
    btst(mem_b(A0 + (boss_timer + 1)), 1, 16);                // BTST    #1,$3D(A0)
    if (beq()) goto l_set_y;                                  // BEQ.S   l_set_y
    neg_w(D0, 4);                                             // NEG.W   D0
l_set_y:                                                      // $01937C
    add_w(D0, mem_w(A0 + boss_base_y), 12);                   // ADD.W   $38(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                        // MOVE.W  D0,$0C(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A0 + boss_base_x), 20);   // MOVE.W  $30(A0),$08(A0)
    return jmp(entry::boss5_check_hit, 10);                   // BRA.W   boss5_check_hit
}

// $01938E boss5_lift: rises, braking by 12 a frame while faster than -$40, to $04DA, or
// $04C2 with a block; there it stops and waits 8 frames, or 45 with a block.
void boss5_lift() {
    move_w(D0, boss5_top_y, 8);                // MOVE.W  #$4DA,D0
    tst_w(mem_w(A0 + boss5_block_slot), 12);   // TST.W   $36(A0)
    if (beq()) goto l_top_test;                // BEQ.S   l_top_test
    move_w(D0, boss5_held_top_y, 8);           // MOVE.W  #$4C2,D0
l_top_test:                                    // $01939C
    cmp_w(D0, mem_w(A0 + boss_base_y), 12);    // CMP.W   $38(A0),D0
    if (bge()) goto l_at_top;                  // BGE.S   l_at_top
    cmp_w(mem_w(A0 + obj_yvel), 0xFFC0, 16);   // CMPI.W  #-$40,$12(A0)
    if (bge()) goto l_move;                    // BGE.S   l_move
    add_w(mem_w(A0 + obj_yvel), 12, 20);       // ADDI.W  #12,$12(A0)
    bra();                                     // BRA.S   l_move
    goto l_move;
l_at_top:                                                    // $0193B2
    move_w(mem_w(A0 + boss_timer), 8, 16);                   // MOVE.W  #8,$3C(A0)
    tst_w(mem_w(A0 + boss5_block_slot), 12);                 // TST.W   $36(A0)
    if (beq()) goto l_next_step;                             // BEQ.S   l_next_step
    move_w(mem_w(A0 + boss_timer), boss5_settle_time, 16);   // MOVE.W  #45,$3C(A0)
l_next_step:                                                 // $0193C4
    add_b(mem_b(A0 + boss5_attack_step), 2, 16);             // ADDQ.B  #2,$28(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                         // CLR.W   $12(A0)
l_move:                                                      // $0193CC
    return jmp(entry::boss5_move, 10);                       // BRA.W   boss5_move
}

// $0193D0 boss5_release: settles 1 pixel a frame (2 with a block, shaking 2 pixels every
// frame) toward $04DA; lets the block go (it breaks up) when the timer runs out, and 30
// frames later goes back to the patrol, not to attack before its next turn.
void boss5_release() {
    sub_w(mem_w(A0 + boss_timer), 1, 16);                             // SUBQ.W  #1,$3C(A0)
    if (bgt()) goto l_step;                                           // BGT.S   l_step
    if (bmi()) goto l_timer_test;                                     // BMI.S   l_timer_test
    moveq(D0, -1, 4);                                                 // MOVEQ   #-1,D0
    move_w(D0, mem_w(A0 + boss5_block_slot), 12);                     // MOVE.W  $36(A0),D0
    if (beq()) goto l_drop;                                           // BEQ.S   l_drop
    movea_l(A1, D0, 4);                                               // MOVEA.L D0,A1
    move_b(mem_b(A1 + arena_blocks_mode), boss5_block_release, 16);   // MOVE.B  #10,$29(A1)
l_drop:                                                               // $0193E8
    clr_w(mem_w(A0 + boss5_block_slot), 16);                          // CLR.W   $36(A0)
    bra();                                                            // BRA.S   l_step
    goto l_step;
l_timer_test:                                                 // $0193EE
    cmp_w(mem_w(A0 + boss_timer), 0xFFE2, 16);                // CMPI.W  #-30,$3C(A0)
    if (bne()) goto l_step;                                   // BNE.S   l_step
    clr_b(mem_b(A0 + boss5_holding), 16);                     // CLR.B   $29(A0)
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                   // SUBQ.B  #2,$25(A0)
    move_b(mem_b(A0 + boss5_no_attack), 0xFF, 16);            // MOVE.B  #-1,$3D(A0)
    return jmp(entry::boss5_check_hit, 10);                   // BRA.W   boss5_check_hit
l_step:                                                       // $019408
    moveq(D0, 1, 4);                                          // MOVEQ   #1,D0
    tst_w(mem_w(A0 + boss5_block_slot), 12);                  // TST.W   $36(A0)
    if (beq()) goto l_height_test;                            // BEQ.S   l_height_test
    moveq(D0, 2, 4);                                          // MOVEQ   #2,D0
l_height_test:                                                // $019412
    move_w(D1, mem_w(A0 + boss_base_y), 12);                  // MOVE.W  $38(A0),D1
    cmp_w(D1, boss5_top_y, 8);                                // CMPI.W  #$4DA,D1
    if (beq()) goto l_shake;                                  // BEQ.S   l_shake
    if (blt()) goto l_set_base;                               // BLT.S   l_set_base
    neg_w(D0, 4);                                             // NEG.W   D0
l_set_base:                                                   // $019420
    add_w(mem_w(A0 + boss_base_y), D0, 16);                   // ADD.W   D0,$38(A0)
l_shake:                                                      // $019424
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    tst_w(mem_w(A0 + boss5_block_slot), 12);                  // TST.W   $36(A0)
    if (beq()) goto l_set_y;                                  // BEQ.S   l_set_y
    moveq(D0, 2, 4);                                          // MOVEQ   #2,D0
    btst(mem_b(A0 + (boss_timer + 1)), 0, 16);                // BTST    #0,$3D(A0)
    if (beq()) goto l_set_y;                                  // BEQ.S   l_set_y
    neg_w(D0, 4);                                             // NEG.W   D0
l_set_y:                                                      // $019438
    add_w(D0, mem_w(A0 + boss_base_y), 12);                   // ADD.W   $38(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                        // MOVE.W  D0,$0C(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A0 + boss_base_x), 20);   // MOVE.W  $30(A0),$08(A0)
    return jmp(entry::boss5_check_hit, 10);                   // BRA.W   boss5_check_hit
}

// $01944A boss5_find_block: no block yet; the search for the block of the body's column.
void boss5_find_block() {
    clr_w(mem_w(A0 + boss5_block_slot), 16);          // CLR.W   $36(A0)
    lea(A1, abs_w(obj_table + obj_record_size), 8);   // LEA     ($FFFFD040).w,A1
    moveq(D0, 0x3E, 4);                               // MOVEQ   #$3E,D0
    moveq(D1, obj_type_boss_arena_blocks, 4);         // MOVEQ   #$76,D1
    move_b(D2, mem_b(A0 + boss5_column), 12);         // MOVE.B  $34(A0),D2
    return tail(entry::boss5_find_block_loop);        // (falls into boss5_find_block_loop)
}

// $01945A boss5_find_block_loop: slots 1-63 in order; the first arena block of the column
// is the one taken (by the low word of its address).
void boss5_find_block_loop() {
l_slot:                                              // $01945A
    cmp_b(D1, mem_b(A1), 8);                         // CMP.B   (A1),D1
    if (bne()) goto l_next;                          // BNE.S   l_next
    cmp_b(D2, mem_b(A1 + arena_blocks_index), 12);   // CMP.B   $28(A1),D2
    if (bne()) goto l_next;                          // BNE.S   l_next
    move_w(mem_w(A0 + boss5_block_slot), A1, 12);    // MOVE.W  A1,$36(A0)
    bra();                                           // BRA.S   l_done
    goto l_done;
l_next:                                 // $01946A
    lea(A1, A1 + obj_record_size, 8);   // LEA     $40(A1),A1
    if (dbf(D0)) goto l_slot;           // DBF     D0,boss5_find_block_loop
l_done:                                 // $019472
    return rts();                       // RTS
}

// $019474 boss5_explode: explosions for 180 frames, standing still; then the body faces
// right, is no longer beaten, counts up from -1 for the recovery, and the act's boss counts
// as cleared.
// short by 8 bytes: $0194A4-$0194AB, after these instructions, are not translated; nothing
// runs in their place.
void boss5_explode() {
    sub_w(mem_w(A0 + boss_timer), 1, 16);               // SUBQ.W  #1,$3C(A0)
    if (bmi()) goto l_over;                             // BMI.S   l_over
    return jmp(entry::boss_spawn_explosions, 10);       // BRA.W   boss_spawn_explosions
l_over:                                                 // $01947E
    add_b(mem_b(A0 + obj_routine2), 2, 16);             // ADDQ.B  #2,$25(A0)
    bset(mem_b(A0 + obj_status), status_xflip, 20);     // BSET    #0,$22(A0)
    bclr(mem_b(A0 + obj_status), status_touched, 20);   // BCLR    #7,$22(A0)
    move_w(mem_w(A0 + boss_timer), 0xFFFF, 16);         // MOVE.W  #-1,$3C(A0)
    tst_b(mem_b(boss_clear_state), 12);                 // TST.B   (boss_clear_state).w
    if (bne()) goto l_check_hit;                        // BNE.S   l_check_hit
    move_b(mem_b(boss_clear_state), 1, 16);             // MOVE.B  #1,(boss_clear_state).w
l_check_hit:                                            // $0194A0
    return jmp(entry::boss5_check_hit, 10);             // BRA.W   boss5_check_hit
}

// $0194AC boss5_recover: by the count after its step, 0: stopped; 1-31: rises faster and
// faster; 32: stops and asks for the zone music; 42: the flight off starts.
// short by 10 bytes: $0194E8-$0194F1, after these instructions, are not translated; nothing
// runs in their place. (The count, -1 from the explosions, is
// never negative here.)
void boss5_recover() {
    add_w(mem_w(A0 + boss_timer), 1, 16);     // ADDQ.W  #1,$3C(A0)
    move_w(D0, mem_w(A0 + boss_timer), 12);   // MOVE.W  $3C(A0),D0
    if (beq()) goto l_zero;                   // BEQ.S   l_zero
    cmp_w(D0, 0x20, 8);                       // CMPI.W  #$20,D0
    if (bcs()) goto l_rise;                   // BCS.S   l_rise
    if (beq()) goto l_stop;                   // BEQ.S   l_stop
    cmp_w(D0, 0x2A, 8);                       // CMPI.W  #$2A,D0
    if (bcs()) goto l_move;                   // BCS.S   l_move
    add_b(mem_b(A0 + obj_routine2), 2, 16);   // ADDQ.B  #2,$25(A0)
    bra();                                    // BRA.S   l_move
    goto l_move;
l_zero:                                // $0194CA
    clr_w(mem_w(A0 + obj_yvel), 16);   // CLR.W   $12(A0)
    bra();                             // BRA.S   l_move
    goto l_move;
l_rise:                                   // $0194D0
    sub_w(mem_w(A0 + obj_yvel), 8, 16);   // SUBQ.W  #8,$12(A0)
    bra();                                // BRA.S   l_move
    goto l_move;
l_stop:                                                              // $0194D6
    clr_w(mem_w(A0 + obj_yvel), 16);                                 // CLR.W   $12(A0)
    move_w(D0, boss5_zone_music, 8);                                 // MOVE.W  #$85,D0
    if (jsr(entry::snd_request_a, 0x0194DE, 0x0194E4, 20)) return;   // JSR     (snd_request_a).L
l_move:                                                              // $0194E4
    return jmp(entry::boss5_move, 10);                               // BRA.W   boss5_move
}

// $0194F2 boss5_leave: off to the right and up, the base moving twice a frame;
// bound_right grows by 2 a frame to $2D40, and from then on the body is deleted in a
// frame after it was not drawn.
void boss5_leave() {
    move_w(mem_w(A0 + obj_xvel), 0x400, 16);            // MOVE.W  #$400,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0xFFC0, 16);           // MOVE.W  #-$40,$12(A0)
    cmp_w(mem_w(bound_right), boss5_final_bound, 16);   // CMPI.W  #$2D40,(bound_right).w
    if (bcc()) goto l_drawn_test;                       // BCC.S   l_drawn_test
    add_w(mem_w(bound_right), 2, 16);                   // ADDQ.W  #2,(bound_right).w
    bra();                                              // BRA.S   l_move
    goto l_move;
l_drawn_test:                                                         // $01950C
    tst_b(mem_b(A0 + obj_draw_flags), 12);                            // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_goto_delete_01951A);            // BPL.S   obj_goto_delete_01951A
l_move:                                                               // $019512
    if (jsr(entry::boss_move_base, 0x019512, 0x019516, 18)) return;   // BSR.W   boss_move_base
    return jmp(entry::boss5_bob, 10);                                 // BRA.W   boss5_bob
}
