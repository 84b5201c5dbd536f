// touch_response.cpp — the player's touch box against every drawn, touchable object of
// slots 32-127; the first overlap in slot order goes to its category's handler.
#include "game_ram.h"
#include "kit.h"
#include "level/hud.h"   // score_add_points
#include "objects/contact.h"
#include "objects/obj_record.h"

using namespace kit;

// $01ADE4 player_touch_objects, A0 = the player. Box: x from px - 8, 16 wide; y from
// py - (hh - 3), 2 (hh - 3) high (from 12 lower, 20 high while ducking).
void player_touch_objects() {
    // The widescreen hook may collect rings outside the native view; it never skips
    // the scan, so its answer is not used.
    // (widened only, not in the game: the scene renderer's hook; changes: memory $FFF00B-$FFF00B, memory $FFFC02-$FFFCFF, memory $FFFE12-$FFFE21)
    (void)scene_hook(entry::player_touch_objects.addr);
    move_w(D2, mem_w(A0 + obj_x), 12);                            // MOVE.W  $08(A0),D2
    move_w(D3, mem_w(A0 + obj_y), 12);                            // MOVE.W  $0C(A0),D3
    sub_w(D2, 8, 4);                                              // SUBQ.W  #8,D2
    moveq(D5, 0, 4);                                              // MOVEQ   #0,D5
    move_b(D5, mem_b(A0 + obj_half_height), 12);                  // MOVE.B  $16(A0),D5
    sub_b(D5, 3, 4);                                              // SUBQ.B  #3,D5
    sub_w(D3, D5, 4);                                             // SUB.W   D5,D3
    cmp_b(mem_b(A0 + obj_map_frame), player_frame_ducking, 16);   // CMPI.B  #$39,$1A(A0)
    if (bne()) goto l_box;                                        // BNE.S   l_box
    add_w(D3, 0x0C, 8);                                           // ADDI.W  #$C,D3
    moveq(D5, 10, 4);                                             // MOVEQ   #10,D5
l_box:                                                            // $01AE06
    move_w(D4, 0x10, 8);                                          // MOVE.W  #$10,D4
    add_w(D5, D5, 4);                                             // ADD.W   D5,D5
    lea(A1, abs_w(obj_slots_dynamic), 8);                         // LEA     (obj_slots_dynamic).W,A1
    move_w(D6, obj_dynamic_slot_count - 1, 8);                    // MOVE.W  #$5F,D6
l_loop:                                                           // $01AE14
    tst_b(mem_b(A1 + obj_draw_flags), 12);                        // TST.B   $01(A1)
    if (bpl()) goto l_next;                                       // BPL.S   l_next
    move_b(D0, mem_b(A1 + obj_touch_type), 12);                   // MOVE.B  $20(A1),D0
    if (bne()) goto l_proximity;                                  // BNE.S   l_proximity
l_next:                                                           // $01AE20
    lea(A1, A1 + obj_record_size, 8);                             // LEA     $40(A1),A1
    if (dbf(D6)) goto l_loop;                                     // DBF     D6,l_loop
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    return rts();                                                 // RTS

    // touch_size_table lies between the scan loop and its box tests; the tests resume
    // after it, ending where touch_item_box begins.
    // followed by: data at $01AE2C
l_proximity:                                // $01AE78
    and_w(D0, touch_size_mask, 8);          // ANDI.W  #$3F,D0
    add_w(D0, D0, 4);                       // ADD.W   D0,D0
    lea(A2, touch_size_table, 8);           // LEA     touch_size_table(PC),A2
    adda_w(A2, D0, 8);                      // ADDA.W  D0,A2
    moveq(D1, 0, 4);                        // MOVEQ   #0,D1
    move_b(D1, mem_b(postinc(A2)), 8);      // MOVE.B  (A2)+,D1
    move_w(D0, mem_w(A1 + obj_x), 12);      // MOVE.W  $08(A1),D0
    sub_w(D0, D1, 4);                       // SUB.W   D1,D0
    sub_w(D0, D2, 4);                       // SUB.W   D2,D0
    if (bcc()) goto l_right_of_left_edge;   // BCC.S   l_right_of_left_edge
    add_w(D1, D1, 4);                       // ADD.W   D1,D1
    add_w(D0, D1, 4);                       // ADD.W   D1,D0
    if (bcs()) goto l_vertical;             // BCS.S   l_vertical
    bra();                                  // BRA.S   l_next
    goto l_next;
l_right_of_left_edge:                    // $01AE9A
    cmp_w(D0, D4, 4);                    // CMP.W   D4,D0
    if (bhi()) goto l_next;              // BHI.W   l_next
l_vertical:                              // $01AEA0
    moveq(D1, 0, 4);                     // MOVEQ   #0,D1
    move_b(D1, mem_b(postinc(A2)), 8);   // MOVE.B  (A2)+,D1
    move_w(D0, mem_w(A1 + obj_y), 12);   // MOVE.W  $0C(A1),D0
    sub_w(D0, D1, 4);                    // SUB.W   D1,D0
    sub_w(D0, D3, 4);                    // SUB.W   D3,D0
    if (bcc()) goto l_below_top_edge;    // BCC.S   l_below_top_edge
    add_w(D1, D1, 4);                    // ADD.W   D1,D1
    add_w(D1, D0, 4);                    // ADD.W   D0,D1
    if (bcs()) goto l_touched;           // BCS.S   l_touched
    bra();                               // BRA.W   l_next
    goto l_next;
l_below_top_edge:             // $01AEB8
    cmp_w(D0, D5, 4);         // CMP.W   D5,D0
    if (bhi()) goto l_next;   // BHI.W   l_next

l_touched:                                                             // $01AEBE
    move_b(D1, mem_b(A1 + obj_touch_type), 12);                        // MOVE.B  $20(A1),D1
    and_w(D1, touch_cat_mask, 8);                                      // ANDI.W  #$C0,D1
    if (beq()) return tail(entry::touch_enemy);                        // BEQ.W   touch_enemy
    cmp_b(D1, touch_cat_special, 8);                                   // CMPI.B  #$C0,D1
    if (beq()) return tail(entry::touch_special);                      // BEQ.W   touch_special
    tst_b(D1, 4);                                                      // TST.B   D1
    if (bmi()) return tail(entry::touch_harm);                         // BMI.W   touch_harm
    move_b(D0, mem_b(A1 + obj_touch_type), 12);                        // MOVE.B  $20(A1),D0
    and_b(D0, touch_size_mask, 8);                                     // ANDI.B  #$3F,D0
    cmp_b(D0, touch_size_item_box, 8);                                 // CMPI.B  #6,D0
    if (beq()) return tail(entry::touch_item_box);                     // BEQ.S   touch_item_box
    cmp_w(mem_w(A0 + obj_blink_timer), player_blink_no_collect, 16);   // CMPI.W #90,$30(A0)
    if (bcc()) goto l_collected;                                       // BCC.S   l_collected
    add_b(mem_b(A1 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A1)
l_collected:                                                           // $01AEF2
    return rts();                                                      // RTS
}

// $01AEF4 touch_item_box: bumped from below it jumps; a rolled player from above breaks it.
void touch_item_box() {
    tst_w(mem_w(A0 + obj_yvel), 12);                          // TST.W   $12(A0)
    if (bpl()) goto l_from_above;                             // BPL.S   l_from_above
    move_w(D0, mem_w(A0 + obj_y), 12);                        // MOVE.W  $0C(A0),D0
    sub_w(D0, 0x10, 8);                                       // SUBI.W  #$10,D0
    cmp_w(D0, mem_w(A1 + obj_y), 12);                         // CMP.W   $0C(A1),D0
    if (bcs()) goto l_done;                                   // BCS.S   l_done
    neg_w(mem_w(A0 + obj_yvel), 16);                          // NEG.W   $12(A0)
    move_w(mem_w(A1 + obj_yvel), -0x180, 16);                 // MOVE.W  #-$180,$12(A1)
    tst_b(mem_b(A1 + obj_routine2), 12);                      // TST.B   $25(A1)
    if (bne()) goto l_done;                                   // BNE.S   l_done
    add_b(mem_b(A1 + obj_routine2), 4, 16);                   // ADDQ.B  #4,$25(A1)
    return rts();                                             // RTS
l_from_above:                                                 // $01AF1E
    cmp_b(mem_b(A0 + obj_anim_id), player_anim_rolled, 16);   // CMPI.B  #2,$1C(A0)
    if (bne()) goto l_done;                                   // BNE.S   l_done
    neg_w(mem_w(A0 + obj_yvel), 16);                          // NEG.W   $12(A0)
    add_b(mem_b(A1 + obj_routine), 2, 16);                    // ADDQ.B  #2,$24(A1)
l_done:                                                       // $01AF2E
    return rts();                                             // RTS
}

// $01AF30 touch_enemy: a rolled or invincible player hits the enemy, else is hurt.
// short by 2 bytes: $01AFD0-$01AFD1, after these instructions, are not translated; nothing
// runs in their place.
void touch_enemy() {
    tst_b(mem_b(power_invincible), 12);                       // TST.B   (power_invincible).W
    if (bne()) goto l_hit;                                    // BNE.S   l_hit
    cmp_b(mem_b(A0 + obj_anim_id), player_anim_rolled, 16);   // CMPI.B  #2,$1C(A0)
    if (bne()) return tail(entry::touch_harm);                // BNE.W   touch_harm
l_hit:                                                        // $01AF40
    tst_b(mem_b(A1 + obj_touch_count), 12);                   // TST.B   $21(A1)
    if (beq()) goto l_destroy;                                // BEQ.S   l_destroy
    neg_w(mem_w(A0 + obj_xvel), 16);                          // NEG.W   $10(A0)
    neg_w(mem_w(A0 + obj_yvel), 16);                          // NEG.W   $12(A0)
    asr_w(mem_w(A0 + obj_xvel), 1, 16);                       // ASR     $10(A0)
    asr_w(mem_w(A0 + obj_yvel), 1, 16);                       // ASR     $12(A0)
    move_b(mem_b(A1 + obj_touch_type), 0, 16);                // MOVE.B  #0,$20(A1)
    sub_b(mem_b(A1 + obj_touch_count), 1, 16);                // SUBQ.B  #1,$21(A1)
    if (bne()) goto l_done;                                   // BNE.S   l_done
    bset(mem_b(A1 + obj_status), status_touched, 20);         // BSET    #7,$22(A1)
l_done:                                                       // $01AF68
    return rts();                                             // RTS

l_destroy:                                                              // $01AF6A
    bset(mem_b(A1 + obj_status), status_touched, 20);                   // BSET    #7,$22(A1)
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_w(D0, mem_w(chain_counter), 12);                               // MOVE.W  (chain_counter).W,D0
    add_w(mem_w(chain_counter), 2, 16);                                 // ADDQ.W  #2,(chain_counter).W
    cmp_w(D0, 6, 8);                                                    // CMPI.W  #6,D0
    if (bcs()) goto l_points;                                           // BCS.S   l_points
    moveq(D0, 6, 4);                                                    // MOVEQ   #6,D0
l_points:                                                               // $01AF82
    move_w(mem_w(A1 + obj_points_index), D0, 12);                       // MOVE.W  D0,$3E(A1)
    move_w(D0, mem_w(idx_w(touch_points_table, D0)), 14);               // MOVE.W touch_points_table(PC,D0.W),D0
    cmp_w(mem_w(chain_counter), 0x20, 16);                              // CMPI.W  #$20,(chain_counter).W
    if (bcs()) goto l_score;                                            // BCS.S   l_score
    move_w(D0, 1000, 8);                                                // MOVE.W  #1000,D0
    move_w(mem_w(A1 + obj_points_index), 10, 16);                       // MOVE.W  #10,$3E(A1)
l_score:                                                                // $01AF9C
    if (jsr(entry::score_add_points, 0x01AF9C, 0x01AFA0, 18)) return;   // BSR.W score_add_points
    move_b(mem_b(A1 + obj_id), obj_id_explosion, 12);                   // MOVE.B  #$27,(A1)
    move_b(mem_b(A1 + obj_routine), 0, 16);                             // MOVE.B  #0,$24(A1)
    tst_w(mem_w(A0 + obj_yvel), 12);                                    // TST.W   $12(A0)
    if (bmi()) goto l_rising;                                           // BMI.S   l_rising
    move_w(D0, mem_w(A0 + obj_y), 12);                                  // MOVE.W  $0C(A0),D0
    cmp_w(D0, mem_w(A1 + obj_y), 12);                                   // CMP.W   $0C(A1),D0
    if (bcs()) goto l_bounce_up;                                        // BCS.S   l_bounce_up
    sub_w(mem_w(A0 + obj_yvel), 0x100, 20);                             // SUBI.W  #$100,$12(A0)
    return rts();                                                       // RTS
l_bounce_up:                                                            // $01AFC2
    neg_w(mem_w(A0 + obj_yvel), 16);                                    // NEG.W   $12(A0)
    return rts();                                                       // RTS
l_rising:                                                               // $01AFC8
    add_w(mem_w(A0 + obj_yvel), 0x100, 20);                             // ADDI.W  #$100,$12(A0)
    return rts();                                                       // RTS
}

// $01AFDA touch_mark_object: mark the object touched, then as touch_harm.
void touch_mark_object() {
    bset(mem_b(A1 + obj_status), status_touched, 20);   // BSET    #7,$22(A1)
    return tail(entry::touch_harm);                     // (falls into touch_harm)
}

// $01AFE0 touch_harm: hurt the player unless it is invincible or blinking.
// short by 2 bytes: $01AFF2-$01AFF3, after these instructions, are not translated; nothing
// runs in their place.
void touch_harm() {
    tst_b(mem_b(power_invincible), 12);       // TST.B   (power_invincible).W
    if (bne()) goto l_unhurt;                 // BNE.S   l_unhurt
    tst_w(mem_w(A0 + obj_blink_timer), 12);   // TST.W   $30(A0)
    if (beq()) goto l_hurt;                   // BEQ.S   l_hurt
l_unhurt:                                     // $01AFEC
    moveq(D0, -1, 4);                         // MOVEQ   #-1,D0
    return rts();                             // RTS
l_hurt:                                       // $01AFF0
    movea_l(A2, A1, 4);                       // MOVEA.L A1,A2
    return tail(entry::player_hit);           // (falls into player_hit)
}

// $01B0F0 touch_special: by size index. The far targets are reached through jumps of its
// own at the end of its code.
void touch_special() {
    move_b(D1, mem_b(A1 + obj_touch_type), 12);   // MOVE.B  $20(A1),D1
    and_b(D1, touch_size_mask, 8);                // ANDI.B  #$3F,D1
    cmp_b(D1, touch_special_mark, 8);             // CMPI.B  #$B,D1
    if (beq()) goto l_mark;                       // BEQ.S   l_mark
    cmp_b(D1, touch_special_top_zone, 8);         // CMPI.B  #$C,D1
    if (beq()) goto l_top_zone;                   // BEQ.S   l_top_zone
    cmp_b(D1, touch_special_count_a, 8);          // CMPI.B  #$17,D1
    if (beq()) goto l_count;                      // BEQ.S   l_count
    cmp_b(D1, touch_special_count_b, 8);          // CMPI.B  #$21,D1
    if (beq()) goto l_count;                      // BEQ.S   l_count
    return rts();                                 // RTS
l_mark:                                           // $01B112
    return jmp(entry::touch_mark_object, 10);     // BRA.W   touch_mark_object

    // The top hurts within a 24-pixel zone (shifted 16 left when x-flipped); the rest of
    // the body counts as an enemy.
l_top_zone:                                           // $01B116
    sub_w(D5, D0, 4);                                 // SUB.W   D0,D5
    cmp_w(D5, 8, 8);                                  // CMPI.W  #8,D5
    if (bcc()) goto l_enemy;                          // BCC.S   l_enemy
    move_w(D0, mem_w(A1 + obj_x), 12);                // MOVE.W  $08(A1),D0
    sub_w(D0, 4, 4);                                  // SUBQ.W  #4,D0
    btst(mem_b(A1 + obj_status), status_xflip, 16);   // BTST    #0,$22(A1)
    if (beq()) goto l_zone_edge;                      // BEQ.S   l_zone_edge
    sub_w(D0, 0x10, 8);                               // SUBI.W  #$10,D0
l_zone_edge:                                          // $01B130
    sub_w(D0, D2, 4);                                 // SUB.W   D2,D0
    if (bcc()) goto l_zone_right;                     // BCC.S   l_zone_right
    add_w(D0, 0x18, 8);                               // ADDI.W  #$18,D0
    if (bcs()) goto l_harm;                           // BCS.S   l_harm
    bra();                                            // BRA.S   l_enemy
    goto l_enemy;
l_zone_right:                             // $01B13C
    cmp_w(D0, D4, 4);                     // CMP.W   D4,D0
    if (bhi()) goto l_enemy;              // BHI.S   l_enemy
l_harm:                                   // $01B140
    return jmp(entry::touch_harm, 10);    // BRA.W   touch_harm
l_enemy:                                  // $01B144
    return jmp(entry::touch_enemy, 10);   // BRA.W   touch_enemy

l_count:                                         // $01B148
    add_b(mem_b(A1 + obj_touch_count), 1, 16);   // ADDQ.B  #1,$21(A1)
    return rts();                                // RTS
}
