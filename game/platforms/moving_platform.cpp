// moving_platform.cpp — the 64-pixel platform whose variant picks a movement type: sways
// and bobs that follow oscillators 6 and 3, waits for the player or a switch that hand
// over to the next type, a fall that drops the player, and the end of a rise. Under
// the player it dips along a quarter sine over 16 frames and rises back when he leaves.
#include "platforms/moving_platform.h"
#include "game_ram.h"   // zone, scrl, bound_bottom
#include "kit.h"
#include "objects/contact.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/bridge.h"
#include "platforms/platform_ride.h"
#include "platforms/swing_platform.h"
#include "system/services.h"   // math_sine_cosine

using namespace kit;

// $007E32 obj_moving_platform: routine 0 init, 2 waiting, 4 ridden, 6 deleted, 8 falling.
void obj_moving_platform() {
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(moving_platform_routines, D0)), 14);      // MOVE.W  moving_platform_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(moving_platform_routines, D1)), 14);   // JMP     moving_platform_routines(PC,D1.W)
}

// $007E4A moving_platform_init: art by zone (zone 3 forces type 3), the centre, base
// x and y; variant $0A shows frame 1. Routine 2 runs at once.
void moving_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                      // ADDQ.B  #2,$24(A0)
    move_w(mem_w(A0 + obj_tile_base), moving_tile_base, 16);    // MOVE.W  #$4000,$02(A0)
    move_l(mem_l(A0 + obj_sprite_map), moving_map, 24);         // MOVE.L  #moving_map,$04(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x20, 16);               // MOVE.B  #$20,$19(A0)
    cmp_b(mem_b(abs_w(zone)), 4, 16);                           // CMPI.B  #4,(zone).W
    if (bne()) goto l_zone3;                                    // BNE.S   l_zone3
    move_l(mem_l(A0 + obj_sprite_map), moving_map_zone4, 24);   // MOVE.L  #moving_map_zone4,$04(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x20, 16);               // MOVE.B  #$20,$19(A0)
l_zone3:                                                        // $007E78
    cmp_b(mem_b(abs_w(zone)), 3, 16);                           // CMPI.B  #3,(zone).W
    if (bne()) goto l_fields;                                   // BNE.S   l_fields
    move_l(mem_l(A0 + obj_sprite_map), moving_map_zone3, 24);   // MOVE.L  #moving_map_zone3,$04(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x20, 16);               // MOVE.B  #$20,$19(A0)
    move_w(mem_w(A0 + obj_tile_base), moving_tile_base, 16);    // MOVE.W  #$4000,$02(A0)
    move_b(mem_b(A0 + obj_variant), 3, 16);                     // MOVE.B  #3,$28(A0)
l_fields:                                                       // $007E9A
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                  // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                  // MOVE.B  #4,$18(A0)
    move_w(mem_w(A0 + moving_centre), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$2C(A0)
    move_w(mem_w(A0 + moving_base_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$34(A0)
    move_w(mem_w(A0 + moving_base_x), mem_w(A0 + obj_x), 20);   // MOVE.W  $08(A0),$32(A0)
    move_w(mem_w(A0 + obj_angle), 0x80, 16);                    // MOVE.W  #$80,$26(A0)
    moveq(D1, 0, 4);                                            // MOVEQ   #0,D1
    move_b(D0, mem_b(A0 + obj_variant), 12);                    // MOVE.B  $28(A0),D0
    cmp_b(D0, moving_variant_frame1, 8);                        // CMPI.B  #$A,D0
    if (bne()) goto l_frame;                                    // BNE.S   l_frame
    add_b(D1, 1, 4);                                            // ADDQ.B  #1,D1
    move_b(mem_b(A0 + obj_draw_width), 0x20, 16);               // MOVE.B  #$20,$19(A0)
l_frame:                                                        // $007ED2
    move_b(mem_b(A0 + obj_map_frame), D1, 12);                  // MOVE.B  D1,$1A(A0)
    return tail(entry::moving_platform_wait);                   // (falls into routine 2)
}

// $007ED6 moving_platform_wait: the dip returns, the landing test, then the step.
void moving_platform_wait() {
    tst_b(mem_b(A0 + moving_dip), 12);                                     // TST.B   $38(A0)
    if (beq()) goto l_land;                                                // BEQ.S   l_land
    sub_b(mem_b(A0 + moving_dip), 4, 16);                                  // SUBQ.B  #4,$38(A0)
l_land:                                                                    // $007EE0
    moveq(D1, 0, 4);                                                       // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                            // MOVE.B  $19(A0),D1
    if (bsr(entry::platform_check_land, 0x007EE6, 0x007EEA, 18)) return;   // BSR.W   platform_check_land
    return tail(entry::moving_platform_step);                              // (falls into the step)
}

// $007EEA moving_platform_step: move, dip, display, range.
void moving_platform_step() {
    if (bsr(entry::moving_platform_move, 0x007EEA, 0x007EEE, 18)) return;   // BSR.W   moving_platform_move
    if (bsr(entry::moving_platform_dip, 0x007EEE, 0x007EF2, 18)) return;    // BSR.W   moving_platform_dip
    if (bsr(entry::obj_queue_display, 0x007EF2, 0x007EF6, 18)) return;      // BSR.W   obj_queue_display
    return jmp(entry::moving_platform_check_range, 10);                     // BRA.W   moving_platform_check_range
}

// $007EFA moving_platform_ridden: the dip deepens, the leave test, move and dip, and
// the player carried by the x change.
void moving_platform_ridden() {
    cmp_b(mem_b(A0 + moving_dip), moving_dip_full, 16);                      // CMPI.B  #$40,$38(A0)
    if (beq()) goto l_leave;                                                 // BEQ.S   l_leave
    add_b(mem_b(A0 + moving_dip), 4, 16);                                    // ADDQ.B  #4,$38(A0)
l_leave:                                                                     // $007F06
    moveq(D1, 0, 4);                                                         // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                              // MOVE.B  $19(A0),D1
    if (bsr(entry::platform_check_leave, 0x007F0C, 0x007F10, 18)) return;    // BSR.W   platform_check_leave
    push_w(mem_w(A0 + obj_x), 16);                                           // MOVE.W  $08(A0),-(SP)
    if (bsr(entry::moving_platform_move, 0x007F14, 0x007F18, 18)) return;    // BSR.W   moving_platform_move
    if (bsr(entry::moving_platform_dip, 0x007F18, 0x007F1C, 18)) return;     // BSR.W   moving_platform_dip
    pop_w(D2, 8);                                                            // MOVE.W  (SP)+,D2
    if (bsr(entry::platform_carry_player, 0x007F1E, 0x007F22, 18)) return;   // BSR.W   platform_carry_player
    if (jsr(entry::obj_queue_display, 0x007F22, 0x007F28, 20)) return;       // JSR     (obj_queue_display).L
    return jmp(entry::moving_platform_check_range, 10);                      // BRA.W   moving_platform_check_range
}

// $007F2C moving_platform_dip: y = centre + sin(dip angle) x $400 / $10000.
void moving_platform_dip() {
    move_b(D0, mem_b(A0 + moving_dip), 12);                             // MOVE.B  $38(A0),D0
    if (bsr(entry::math_sine_cosine, 0x007F30, 0x007F34, 18)) return;   // BSR.W   math_sine_cosine
    move_w(D1, 0x400, 8);                                               // MOVE.W  #$400,D1
    muls(D0, D1, 38);                                                   // MULS.W  D1,D0
    swap(D0, 4);                                                        // SWAP    D0
    add_w(D0, mem_w(A0 + moving_centre), 12);                           // ADD.W   $2C(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                  // MOVE.W  D0,$0C(A0)
    return rts();                                                       // RTS
}

// $007F46 moving_platform_move: the movement of type variant & $F, through the ROM
// table; the entry returns to this routine's caller.
void moving_platform_move() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                      // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                           // ANDI.W  #$F,D0
    add_w(D0, D0, 4);                                             // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(moving_platform_types, D0)), 14);      // MOVE.W  moving_platform_types(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(moving_platform_types, D1)), 14);   // JMP     moving_platform_types(PC,D1.W)
}

// $007F76 moving_platform_sway_x_rev: x = base x + ($40 - angle).
void moving_platform_sway_x_rev() {
    move_w(D0, mem_w(A0 + moving_base_x), 12);          // MOVE.W  $32(A0),D0
    return tail(entry::moving_platform_sway_x_rev_b);   // (falls into the offset)
}

// $007F7A moving_platform_sway_x_rev_b: D1.b = $40 - angle.
void moving_platform_sway_x_rev_b() {
    move_b(D1, mem_b(A0 + obj_angle), 12);          // MOVE.B  $26(A0),D1
    neg_b(D1, 4);                                   // NEG.B   D1
    add_b(D1, 0x40, 8);                             // ADDI.B  #$40,D1
    return jmp(entry::moving_platform_set_x, 10);   // BRA.S   moving_platform_set_x
}

// $007F86 moving_platform_sway_x: x = base x + (angle - $40).
void moving_platform_sway_x() {
    move_w(D0, mem_w(A0 + moving_base_x), 12);   // MOVE.W  $32(A0),D0
    move_b(D1, mem_b(A0 + obj_angle), 12);       // MOVE.B  $26(A0),D1
    sub_b(D1, 0x40, 8);                          // SUBI.B  #$40,D1
    return tail(entry::moving_platform_set_x);   // (falls into the x)
}

// $007F92 moving_platform_set_x: x word = D0 + D1.b sign-extended.
void moving_platform_set_x() {
    ext_w(D1, 4);                                        // EXT.W   D1
    add_w(D0, D1, 4);                                    // ADD.W   D1,D0
    move_w(mem_w(A0 + obj_x), D0, 12);                   // MOVE.W  D0,$08(A0)
    return jmp(entry::moving_platform_take_angle, 10);   // BRA.W   moving_platform_take_angle
}

// $007F9E moving_platform_bob_osc: centre = base y + ($30 - oscillator 3's high byte).
// followed by: untranslated code at $007FAE
void moving_platform_bob_osc() {
    move_w(D0, mem_w(A0 + moving_base_y), 12);      // MOVE.W  $34(A0),D0
    move_b(D1, mem_b(abs_w(osc3_value_hi)), 12);    // MOVE.B  (osc3_value_hi).W,D1
    neg_b(D1, 4);                                   // NEG.B   D1
    add_b(D1, 0x30, 8);                             // ADDI.B  #$30,D1
    return jmp(entry::moving_platform_set_y, 10);   // BRA.S   moving_platform_set_y
}

// $007FBC moving_platform_bob_rev: centre = base y + ($40 - angle).
void moving_platform_bob_rev() {
    move_w(D0, mem_w(A0 + moving_base_y), 12);       // MOVE.W  $34(A0),D0
    return tail(entry::moving_platform_bob_rev_b);   // (falls into the offset)
}

// $007FC0 moving_platform_bob_rev_b: D1.b = $40 - angle.
void moving_platform_bob_rev_b() {
    move_b(D1, mem_b(A0 + obj_angle), 12);          // MOVE.B  $26(A0),D1
    neg_b(D1, 4);                                   // NEG.B   D1
    add_b(D1, 0x40, 8);                             // ADDI.B  #$40,D1
    return jmp(entry::moving_platform_set_y, 10);   // BRA.S   moving_platform_set_y
}

// $007FCC moving_platform_bob: centre = base y + (angle - $40).
void moving_platform_bob() {
    move_w(D0, mem_w(A0 + moving_base_y), 12);   // MOVE.W  $34(A0),D0
    return tail(entry::moving_platform_bob_b);   // (falls into the offset)
}

// $007FD0 moving_platform_bob_b: D1.b = angle - $40.
void moving_platform_bob_b() {
    move_b(D1, mem_b(A0 + obj_angle), 12);       // MOVE.B  $26(A0),D1
    sub_b(D1, 0x40, 8);                          // SUBI.B  #$40,D1
    return tail(entry::moving_platform_set_y);   // (falls into the centre)
}

// $007FD8 moving_platform_set_y: centre word = D0 + D1.b sign-extended.
void moving_platform_set_y() {
    ext_w(D1, 4);                                        // EXT.W   D1
    add_w(D0, D1, 4);                                    // ADD.W   D1,D0
    move_w(mem_w(A0 + moving_centre), D0, 12);           // MOVE.W  D0,$2C(A0)
    return jmp(entry::moving_platform_take_angle, 10);   // BRA.W   moving_platform_take_angle
}

// $007FE4 moving_platform_wait_stand: Z = no wait running.
void moving_platform_wait_stand() {
    tst_w(mem_w(A0 + moving_timer), 12);                // TST.W   $3A(A0)
    return tail(entry::moving_platform_wait_stand_b);   // (falls into the wait)
}

// $007FE8 moving_platform_wait_stand_b: Z set: start 30 frames once the player stands;
// Z clear: count, and at 0 hand 32 frames to the next type.
// followed by: untranslated code at $00800C
void moving_platform_wait_stand_b() {
    if (bne()) goto l_count;                                    // BNE.S   l_count
    btst(mem_b(A0 + obj_status), status_player_standing, 16);   // BTST    #3,$22(A0)
    if (beq()) goto l_idle;                                     // BEQ.S   l_idle
    move_w(mem_w(A0 + moving_timer), 0x1E, 16);                 // MOVE.W  #$1E,$3A(A0)
l_idle:                                                         // $007FF8
    return rts();                                               // RTS
l_count:                                                        // $007FFA
    sub_w(mem_w(A0 + moving_timer), 1, 16);                     // SUBQ.W  #1,$3A(A0)
    if (bne()) goto l_done;                                     // BNE.S   l_done
    move_w(mem_w(A0 + moving_timer), 0x20, 16);                 // MOVE.W  #$20,$3A(A0)
    add_b(mem_b(A0 + obj_variant), 1, 16);                      // ADDQ.B  #1,$28(A0)
l_done:                                                         // $00800A
    return rts();                                               // RTS
}

// $008010 moving_platform_fall: Z clear counts the timer; at 0 the player (A1) is
// dropped with the platform's speed and the platform goes to routine 8. Then one step of
// the fall; far below the level, routine 6.
void moving_platform_fall() {
    if (beq()) goto l_fall;                                        // BEQ.S   l_fall
    sub_w(mem_w(A0 + moving_timer), 1, 16);                        // SUBQ.W  #1,$3A(A0)
    if (bne()) goto l_fall;                                        // BNE.S   l_fall
    btst(mem_b(A0 + obj_status), status_player_standing, 16);      // BTST    #3,$22(A0)
    if (beq()) goto l_routine8;                                    // BEQ.S   l_routine8
    bset(mem_b(A1 + obj_status), player_status_in_air, 20);        // BSET    #1,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);     // BCLR    #3,$22(A1)
    move_b(mem_b(A1 + obj_routine), 2, 16);                        // MOVE.B  #2,$24(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);      // BCLR    #3,$22(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                           // CLR.B   $25(A0)
    move_w(mem_w(A1 + obj_yvel), mem_w(A0 + obj_yvel), 20);        // MOVE.W  $12(A0),$12(A1)
l_routine8:                                                        // $008042
    move_b(mem_b(A0 + obj_routine), moving_routine_falling, 16);   // MOVE.B  #8,$24(A0)
l_fall:                                                            // $008048
    move_l(D2, mem_l(A0 + moving_centre), 16);                     // MOVE.L  $2C(A0),D2
    move_w(D0, mem_w(A0 + obj_yvel), 12);                          // MOVE.W  $12(A0),D0
    ext_l(D0, 4);                                                  // EXT.L   D0
    asl_l(D0, 8, 24);                                              // ASL.L   #8,D0
    add_l(D2, D0, 8);                                              // ADD.L   D0,D2
    move_l(mem_l(A0 + moving_centre), D2, 16);                     // MOVE.L  D2,$2C(A0)
    add_w(mem_w(A0 + obj_yvel), obj_gravity, 20);                  // ADDI.W  #$38,$12(A0)
    move_w(D0, mem_w(abs_w(bound_bottom)), 12);                    // MOVE.W  (bound_bottom).W,D0
    add_w(D0, 0xE0, 8);                                            // ADDI.W  #$E0,D0
    cmp_w(D0, mem_w(A0 + moving_centre), 12);                      // CMP.W   $2C(A0),D0
    if (bcc()) goto l_done;                                        // BCC.S   l_done
    move_b(mem_b(A0 + obj_routine), moving_routine_delete, 16);    // MOVE.B  #6,$24(A0)
l_done:                                                            // $008074
    return rts();                                                  // RTS
}

// $008076 moving_platform_wait_switch: Z = no wait running.
void moving_platform_wait_switch() {
    tst_w(mem_w(A0 + moving_timer), 12);                 // TST.W   $3A(A0)
    return tail(entry::moving_platform_wait_switch_b);   // (falls into the wait)
}

// $00807A moving_platform_wait_switch_b: Z set: start 60 frames once the switch of the
// variant's high nibble is on; Z clear: count, and at 0 the next type.
// followed by: untranslated code at $0080A2
void moving_platform_wait_switch_b() {
    if (bne()) goto l_count;                      // BNE.S   l_count
    moveq(D0, 0, 4);                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);      // MOVE.B  $28(A0),D0
    lsr_w(D0, 4, 14);                             // LSR.W   #4,D0
    lea(A2, abs_w(switch_flags), 8);              // LEA     (switch_flags).W,A2
    tst_b(mem_b(idx_w(A2, D0)), 14);              // TST.B   0(A2,D0.W)
    if (beq()) goto l_idle;                       // BEQ.S   l_idle
    move_w(mem_w(A0 + moving_timer), 0x3C, 16);   // MOVE.W  #$3C,$3A(A0)
l_idle:                                           // $008094
    return rts();                                 // RTS
l_count:                                          // $008096
    sub_w(mem_w(A0 + moving_timer), 1, 16);       // SUBQ.W  #1,$3A(A0)
    if (bne()) goto l_done;                       // BNE.S   l_done
    add_b(mem_b(A0 + obj_variant), 1, 16);        // ADDQ.B  #1,$28(A0)
l_done:                                           // $0080A0
    return rts();                                 // RTS
}

// $0080A6 moving_platform_rise_end: a centre $200 above the base ends the rise (type 0).
void moving_platform_rise_end() {
    move_w(D0, mem_w(A0 + moving_base_y), 12);   // MOVE.W  $34(A0),D0
    sub_w(D0, 0x200, 8);                         // SUBI.W  #$200,D0
    cmp_w(D0, mem_w(A0 + moving_centre), 12);    // CMP.W   $2C(A0),D0
    if (bne()) goto l_done;                      // BNE.S   l_done
    clr_b(mem_b(A0 + obj_variant), 16);          // CLR.B   $28(A0)
l_done:                                          // $0080B8
    return rts();                                // RTS
}

// $0080BA moving_platform_bob_half: centre = base y + (angle - $40) / 2.
void moving_platform_bob_half() {
    move_b(D1, mem_b(A0 + obj_angle), 12);         // MOVE.B  $26(A0),D1
    sub_b(D1, 0x40, 8);                            // SUBI.B  #$40,D1
    ext_w(D1, 4);                                  // EXT.W   D1
    asr_w(D1, 1, 8);                               // ASR.W   #1,D1
    move_w(D0, mem_w(A0 + moving_base_y), 12);     // MOVE.W  $34(A0),D0
    add_w(D0, D1, 4);                              // ADD.W   D1,D0
    return tail(entry::moving_platform_set_y_b);   // (falls into the centre)
}

// $0080CC moving_platform_set_y_b: centre word = D0.
void moving_platform_set_y_b() {
    move_w(mem_w(A0 + moving_centre), D0, 12);        // MOVE.W  D0,$2C(A0)
    return tail(entry::moving_platform_take_angle);   // (falls into the angle)
}

// $0080D0 moving_platform_take_angle: the angle for the next frame's movement.
void moving_platform_take_angle() {
    move_b(mem_b(A0 + obj_angle), mem_b(abs_w(osc6_value_hi)), 20);   // MOVE.B  (osc6_value_hi).W,$26(A0)
    return rts();                                                     // RTS
}

// $0080D8 moving_platform_check_range: the base x out of camera range deletes it.
void moving_platform_check_range() {
    move_w(D0, mem_w(A0 + moving_base_x), 12);   // MOVE.W  $32(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(entry::moving_platform_check_range.addr + row_range_hook_offset))
        return;                                         // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                 // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_goto_delete_b);   // BHI.S   obj_goto_delete_b
    return rts();                                       // RTS
}
