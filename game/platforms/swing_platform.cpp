// swing_platform.cpp — the platform that hangs from a pivot on a chain of links and swings
// with oscillator 6. The placed object (the parent) spawns one child per link and one for
// the pivot, lists their slots at +$29.. (outermost first, then its own), and places the
// whole chain on the arc every frame; it removes the group when the pivot leaves the
// camera's range. The pendulum and chain routines also serve other swinging objects.
#include "platforms/swing_platform.h"
#include "game_ram.h"   // zone, scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/bridge.h"
#include "platforms/platform_ride.h"
#include "system/services.h"   // math_sine_cosine

using namespace kit;

// $007952 obj_swing_platform: routine 0 init, 2 waiting, 4 ridden, $A chain, $C ball.
void obj_swing_platform() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(swing_routines, D0)), 14);      // MOVE.W  swing_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(swing_routines, D1)), 14);   // JMP     swing_routines(PC,D1.W)
}

// $00796E swing_platform_init: the parent's fields by zone, its pivot point and radius;
// the variant (pushed) gives the number of links.
void swing_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                          // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), swing_map, 24);              // MOVE.L  #swing_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), swing_tile_base, 16);         // MOVE.W  #$4380,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                      // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                      // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x18, 16);                   // MOVE.B  #$18,$19(A0)
    move_b(mem_b(A0 + obj_half_height), 8, 16);                     // MOVE.B  #8,$16(A0)
    move_w(mem_w(A0 + swing_pivot_y), mem_w(A0 + obj_y), 20);       // MOVE.W  $0C(A0),$38(A0)
    move_w(mem_w(A0 + swing_pivot_x), mem_w(A0 + obj_x), 20);       // MOVE.W  $08(A0),$3A(A0)
    cmp_b(mem_b(abs_w(zone)), 3, 16);                               // CMPI.B  #3,(zone).W
    if (bne()) goto l_zone5;                                        // BNE.S   l_zone5
    move_l(mem_l(A0 + obj_sprite_map), swing_map_zone3, 24);        // MOVE.L  #swing_map_zone3,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), swing_tile_base_zone3, 16);   // MOVE.W  #$43DC,$02(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x20, 16);                   // MOVE.B  #$20,$19(A0)
    move_b(mem_b(A0 + obj_half_height), 0x10, 16);                  // MOVE.B  #$10,$16(A0)
    move_b(mem_b(A0 + obj_touch_type), swing_touch_zone3, 16);      // MOVE.B  #$99,$20(A0)
l_zone5:                                                            // $0079CC
    cmp_b(mem_b(abs_w(zone)), 5, 16);                               // CMPI.B  #5,(zone).W
    if (bne()) goto l_chain;                                        // BNE.S   l_chain
    move_l(mem_l(A0 + obj_sprite_map), swing_map_zone5, 24);        // MOVE.L  #swing_map_zone5,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), swing_tile_base_zone5, 16);   // MOVE.W  #$391,$02(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x18, 16);                   // MOVE.B  #$18,$19(A0)
    move_b(mem_b(A0 + obj_half_height), 0x18, 16);                  // MOVE.B  #$18,$16(A0)
    move_b(mem_b(A0 + obj_touch_type), swing_touch_zone5, 16);      // MOVE.B  #$86,$20(A0)
    move_b(mem_b(A0 + obj_routine), swing_routine_ball, 16);        // MOVE.B  #$C,$24(A0)
l_chain:                                                            // $0079FA
    move_b(D4, mem_b(A0 + obj_id), 12);                             // MOVE.B  0(A0),D4
    moveq(D1, 0, 4);                                                // MOVEQ   #0,D1
    lea(A2, A0 + row_count, 8);                                     // LEA     $28(A0),A2
    move_b(D1, mem_b(A2), 8);                                       // MOVE.B  (A2),D1
    push_w(D1, 8);                                                  // MOVE.W  D1,-(SP)
    and_w(D1, 0x0F, 8);                                             // ANDI.W  #$F,D1
    move_b(mem_b(postinc(A2)), 0, 12);                              // MOVE.B  #0,(A2)+
    move_w(D3, D1, 4);                                              // MOVE.W  D1,D3
    lsl_w(D3, 4, 14);                                               // LSL.W   #4,D3
    add_b(D3, 8, 4);                                                // ADDQ.B  #8,D3
    move_b(mem_b(A0 + swing_distance), D3, 12);                     // MOVE.B  D3,$3C(A0)
    sub_b(D3, 8, 4);                                                // SUBQ.B  #8,D3
    tst_b(mem_b(A0 + obj_map_frame), 12);                           // TST.B   $1A(A0)
    if (beq()) return tail(entry::swing_platform_spawn_link);       // BEQ.S   swing_platform_spawn_link
    add_b(D3, 8, 4);                                                // ADDQ.B  #8,D3
    sub_w(D1, 1, 4);                                                // SUBQ.W  #1,D1
    return tail(entry::swing_platform_spawn_link);                  // (falls into the spawn loop)
}

// $007A26 swing_platform_spawn_link: one child in a free slot, listed; no slot ends
// the spawning.
void swing_platform_spawn_link() {
    if (bsr(entry::obj_find_free, 0x007A26, 0x007A2A, 18)) return;   // BSR.W   obj_find_free
    if (bne()) return tail(entry::swing_platform_init_end);          // BNE.S   swing_platform_init_end
    add_b(mem_b(A0 + row_count), 1, 16);                             // ADDQ.B  #1,$28(A0)
    move_w(D5, A1, 4);                                               // MOVE.W  A1,D5
    sub_w(D5, slot_base_low, 8);                                     // SUBI.W  #$D000,D5
    lsr_w(D5, 6, 18);                                                // LSR.W   #6,D5
    and_w(D5, 0x7F, 8);                                              // ANDI.W  #$7F,D5
    move_b(mem_b(postinc(A2)), D5, 8);                               // MOVE.B  D5,(A2)+
    move_b(mem_b(A1 + obj_routine), swing_routine_chain, 16);        // MOVE.B  #$A,$24(A1)
    move_b(mem_b(A1 + obj_id), D4, 12);                              // MOVE.B  D4,0(A1)
    return tail(entry::swing_platform_link_setup);                   // (falls into the set-up)
}

// $007A48 swing_platform_link_setup: a link's art from the parent (palette bit off) at
// radius D3; the child whose radius runs out is the pivot.
void swing_platform_link_setup() {
    move_l(mem_l(A1 + obj_sprite_map), mem_l(A0 + obj_sprite_map), 28);   // MOVE.L  $04(A0),$04(A1)
    move_w(mem_w(A1 + obj_tile_base), mem_w(A0 + obj_tile_base), 20);     // MOVE.W  $02(A0),$02(A1)
    bclr(mem_b(A1 + obj_tile_base), 6, 20);                               // BCLR    #6,$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), 4, 16);                            // MOVE.B  #4,$01(A1)
    move_b(mem_b(A1 + obj_draw_level), 4, 16);                            // MOVE.B  #4,$18(A1)
    move_b(mem_b(A1 + obj_draw_width), 8, 16);                            // MOVE.B  #8,$19(A1)
    move_b(mem_b(A1 + obj_map_frame), 1, 16);                             // MOVE.B  #1,$1A(A1)
    move_b(mem_b(A1 + swing_distance), D3, 12);                           // MOVE.B  D3,$3C(A1)
    sub_b(D3, 0x10, 8);                                                   // SUBI.B  #$10,D3
    if (bcc()) goto l_next;                                               // BCC.S   l_next
    move_b(mem_b(A1 + obj_map_frame), 2, 16);                             // MOVE.B  #2,$1A(A1)
    move_b(mem_b(A1 + obj_draw_level), 3, 16);                            // MOVE.B  #3,$18(A1)
    bset(mem_b(A1 + obj_tile_base), 6, 20);                               // BSET    #6,$02(A1)
l_next:                                                                   // $007A8E
    if (dbf(D1)) return tail(entry::swing_platform_spawn_link);           // DBF     D1,swing_platform_spawn_link
    return tail(entry::swing_platform_init_end);                          // (falls into the init's end)
}

// $007A92 swing_platform_init_end: the parent's own slot closes the list; the pendulum's
// start values; variant bit 4 makes it the harmful ball. The first frame runs at once.
void swing_platform_init_end() {
    move_w(D5, A0, 4);                                             // MOVE.W  A0,D5
    sub_w(D5, slot_base_low, 8);                                   // SUBI.W  #$D000,D5
    lsr_w(D5, 6, 18);                                              // LSR.W   #6,D5
    and_w(D5, 0x7F, 8);                                            // ANDI.W  #$7F,D5
    move_b(mem_b(postinc(A2)), D5, 8);                             // MOVE.B  D5,(A2)+
    move_w(mem_w(A0 + obj_angle), swing_angle_start, 16);          // MOVE.W  #$4080,$26(A0)
    move_w(mem_w(A0 + swing_speed), -swing_speed_limit, 16);       // MOVE.W  #-$200,$3E(A0)
    pop_w(D1, 8);                                                  // MOVE.W  (SP)+,D1
    btst(D1, 4, 10);                                               // BTST    #4,D1
    if (beq()) goto l_zone5;                                       // BEQ.S   l_zone5
    move_l(mem_l(A0 + obj_sprite_map), swing_map_ball, 24);        // MOVE.L  #swing_map_ball,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), swing_tile_base_ball, 16);   // MOVE.W  #$43AA,$02(A0)
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                      // MOVE.B  #1,$1A(A0)
    move_b(mem_b(A0 + obj_draw_level), 2, 16);                     // MOVE.B  #2,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), swing_touch_ball, 16);      // MOVE.B  #$81,$20(A0)
l_zone5:                                                           // $007AD4
    cmp_b(mem_b(abs_w(zone)), 5, 16);                              // CMPI.B  #5,(zone).W
    if (beq()) return tail(entry::swing_platform_swing);           // BEQ.S   swing_platform_swing
    return tail(entry::swing_platform_wait);                       // (falls into routine 2)
}

// $007ADC swing_platform_wait: the landing test on the top, then the swing.
void swing_platform_wait() {
    moveq(D1, 0, 4);                                                              // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                   // MOVE.B  $19(A0),D1
    moveq(D3, 0, 4);                                                              // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_half_height), 12);                                  // MOVE.B  $16(A0),D3
    if (bsr(entry::platform_check_land_height, 0x007AE8, 0x007AEC, 18)) return;   // BSR.W   platform_check_land_height
    return tail(entry::swing_platform_swing);                                     // (falls into the swing)
}

// $007AEC swing_platform_swing: swing, display, range.
void swing_platform_swing() {
    if (bsr(entry::swing_angle_from_osc, 0x007AEC, 0x007AF0, 18)) return;   // BSR.W   swing_angle_from_osc
    if (bsr(entry::obj_queue_display, 0x007AF0, 0x007AF4, 18)) return;      // BSR.W   obj_queue_display
    return jmp(entry::swing_platform_check_range, 10);                      // BRA.W   swing_platform_check_range
}

// $007AF8 swing_platform_ridden: the leave test, the swing, and the player carried on
// the top by the platform's x change.
void swing_platform_ridden() {
    moveq(D1, 0, 4);                                                           // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                // MOVE.B  $19(A0),D1
    if (bsr(entry::platform_check_leave, 0x007AFE, 0x007B02, 18)) return;      // BSR.W   platform_check_leave
    push_w(mem_w(A0 + obj_x), 16);                                             // MOVE.W  $08(A0),-(SP)
    if (bsr(entry::swing_angle_from_osc, 0x007B06, 0x007B0A, 18)) return;      // BSR.W   swing_angle_from_osc
    pop_w(D2, 8);                                                              // MOVE.W  (SP)+,D2
    moveq(D3, 0, 4);                                                           // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_half_height), 12);                               // MOVE.B  $16(A0),D3
    add_b(D3, 1, 4);                                                           // ADDQ.B  #1,D3
    if (bsr(entry::platform_carry_player_h, 0x007B14, 0x007B18, 18)) return;   // BSR.W   platform_carry_player_h
    if (jsr(entry::obj_queue_display, 0x007B18, 0x007B1E, 20)) return;         // JSR     (obj_queue_display).L
    return jmp(entry::swing_platform_check_range, 10);                         // BRA.W   swing_platform_check_range
}

// $007B64 swing_angle_from_osc: the angle from oscillator 6, mirrored ($80 - a) for a
// flipped placement.
void swing_angle_from_osc() {
    move_b(D0, mem_b(abs_w(osc6_value_hi)), 12);   // MOVE.B  (osc6_value_hi).W,D0
    move_w(D1, 0x80, 8);                           // MOVE.W  #$80,D1
    btst(mem_b(A0 + obj_status), 0, 16);           // BTST    #0,$22(A0)
    if (beq()) goto l_place;                       // BEQ.S   l_place
    neg_w(D0, 4);                                  // NEG.W   D0
    add_w(D0, D1, 4);                              // ADD.W   D1,D0
l_place:                                           // $007B78
    return jmp(entry::swing_place_links, 10);      // BRA.S   swing_place_links
}

// $007B7A swing_update_angle: a pendulum of its own: the speed ramps by 8 between
// -$200 and $200, the angle word follows it.
void swing_update_angle() {
    tst_b(mem_b(A0 + swing_dir), 12);          // TST.B   $3D(A0)
    if (bne()) goto l_falling;                 // BNE.S   l_falling
    move_w(D0, mem_w(A0 + swing_speed), 12);   // MOVE.W  $3E(A0),D0
    add_w(D0, 8, 4);                           // ADDQ.W  #8,D0
    move_w(mem_w(A0 + swing_speed), D0, 12);   // MOVE.W  D0,$3E(A0)
    add_w(mem_w(A0 + obj_angle), D0, 16);      // ADD.W   D0,$26(A0)
    cmp_w(D0, swing_speed_limit, 8);           // CMPI.W  #$200,D0
    if (bne()) goto l_angle;                   // BNE.S   l_angle
    move_b(mem_b(A0 + swing_dir), 1, 16);      // MOVE.B  #1,$3D(A0)
    bra();                                     // BRA.S   l_angle
    goto l_angle;
l_falling:                                                          // $007B9C
    move_w(D0, mem_w(A0 + swing_speed), 12);                        // MOVE.W  $3E(A0),D0
    sub_w(D0, 8, 4);                                                // SUBQ.W  #8,D0
    move_w(mem_w(A0 + swing_speed), D0, 12);                        // MOVE.W  D0,$3E(A0)
    add_w(mem_w(A0 + obj_angle), D0, 16);                           // ADD.W   D0,$26(A0)
    cmp_w(D0, static_cast<std::uint16_t>(-swing_speed_limit), 8);   // CMPI.W  #-$200,D0
    if (bne()) goto l_angle;                                        // BNE.S   l_angle
    move_b(mem_b(A0 + swing_dir), 0, 16);                           // MOVE.B  #0,$3D(A0)
l_angle:                                                            // $007BB6
    move_b(D0, mem_b(A0 + obj_angle), 12);                          // MOVE.B  $26(A0),D0
    return tail(entry::swing_place_links);                          // (falls into the placement)
}

// $007BBA swing_place_links: every listed object (children, then the parent) at its
// radius on the circle round the pivot, at the angle in D0's low byte.
void swing_place_links() {
    if (bsr(entry::math_sine_cosine, 0x007BBA, 0x007BBE, 18)) return;   // BSR.W   math_sine_cosine
    move_w(D2, mem_w(A0 + swing_pivot_y), 12);                          // MOVE.W  $38(A0),D2
    move_w(D3, mem_w(A0 + swing_pivot_x), 12);                          // MOVE.W  $3A(A0),D3
    lea(A2, A0 + row_count, 8);                                         // LEA     $28(A0),A2
    moveq(D6, 0, 4);                                                    // MOVEQ   #0,D6
    move_b(D6, mem_b(postinc(A2)), 8);                                  // MOVE.B  (A2)+,D6
l_loop:                                                                 // $007BCE
    moveq(D4, 0, 4);                                                    // MOVEQ   #0,D4
    move_b(D4, mem_b(postinc(A2)), 8);                                  // MOVE.B  (A2)+,D4
    lsl_w(D4, 6, 18);                                                   // LSL.W   #6,D4
    add_l(D4, obj_table, 16);                                           // ADDI.L  #$FFD000,D4
    move_l(A1, D4, 4);                                                  // MOVEA.L D4,A1
    moveq(D4, 0, 4);                                                    // MOVEQ   #0,D4
    move_b(D4, mem_b(A1 + swing_distance), 12);                         // MOVE.B  $3C(A1),D4
    move_l(D5, D4, 4);                                                  // MOVE.L  D4,D5
    muls(D4, D0, 38);                                                   // MULS.W  D0,D4
    asr_l(D4, 8, 24);                                                   // ASR.L   #8,D4
    muls(D5, D1, 38);                                                   // MULS.W  D1,D5
    asr_l(D5, 8, 24);                                                   // ASR.L   #8,D5
    add_w(D4, D2, 4);                                                   // ADD.W   D2,D4
    add_w(D5, D3, 4);                                                   // ADD.W   D3,D5
    move_w(mem_w(A1 + obj_y), D4, 12);                                  // MOVE.W  D4,$0C(A1)
    move_w(mem_w(A1 + obj_x), D5, 12);                                  // MOVE.W  D5,$08(A1)
    if (dbf(D6)) goto l_loop;                                           // DBF     D6,l_loop
    return rts();                                                       // RTS
}

// $007BFE swing_platform_check_range: the pivot's column out of camera range removes
// the group.
void swing_platform_check_range() {
    move_w(D0, mem_w(A0 + swing_pivot_x), 12);   // MOVE.W  $3A(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(entry::swing_platform_check_range.addr + row_range_hook_offset))
        return;                                                   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                           // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::swing_platform_delete_chain);   // BHI.W   swing_platform_delete_chain
    return rts();                                                 // RTS
}

// $007C1E swing_platform_delete_chain: every listed object, the parent last.
void swing_platform_delete_chain() {
    moveq(D2, 0, 4);                                  // MOVEQ   #0,D2
    lea(A2, A0 + row_count, 8);                       // LEA     $28(A0),A2
    move_b(D2, mem_b(postinc(A2)), 8);                // MOVE.B  (A2)+,D2
    return tail(entry::swing_platform_delete_loop);   // (falls into the loop)
}

// $007C26 swing_platform_delete_loop: clear the record of the next listed slot.
void swing_platform_delete_loop() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A2)), 8);                               // MOVE.B  (A2)+,D0
    lsl_w(D0, 6, 18);                                                // LSL.W   #6,D0
    add_l(D0, obj_table, 16);                                        // ADDI.L  #$FFD000,D0
    move_l(A1, D0, 4);                                               // MOVEA.L D0,A1
    if (bsr(entry::obj_delete_a1, 0x007C34, 0x007C38, 18)) return;   // BSR.W   obj_delete_a1
    if (dbf(D2)) return tail(entry::swing_platform_delete_loop);     // DBF     D2,swing_platform_delete_loop
    return rts();                                                    // RTS
}

// $007C3E swing_platform_delete: obj_delete, and return.
void swing_platform_delete() {
    if (bsr(entry::obj_delete, 0x007C3E, 0x007C42, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}
