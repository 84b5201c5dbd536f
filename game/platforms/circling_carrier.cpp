// circling_carrier.cpp — the circling carrier ($0154E2-$015685 with its routine table at
// $0154F0; the mappings at $015686 follow): a sprite that circles its placed position and,
// while the player is on the ground in the square zone about it, keeps him on the surface
// with his ground speed held in its turning direction.
#include "platforms/circling_carrier.h"
#include "game_ram.h"   // scrl
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/contact.h"
#include "objects/obj.h"
#include "player/player_move.h"   // obj_stick_flag
#include "system/services.h"      // math_sine_cosine

using namespace kit;

// $0154E2 obj_circling_carrier: routine 0 init, 2 run.
void obj_circling_carrier() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                 // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(carrier_routines, D0)), 14);      // MOVE.W  carrier_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(carrier_routines, D1)), 14);   // JMP     carrier_routines(PC,D1.W)
}

// $0154F4 obj_circling_carrier_init: drawing fields, the centre, radius and zone by the
// variant's low nibble, the speed (variant & $F0 as a signed byte, times 8) and the
// starting angle from the placement's flip bits (bit 0 a quarter turn, bit 1 a half).
void obj_circling_carrier_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), carrier_map, 24);               // MOVE.L  #carrier_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), carrier_tile_base, 16);          // MOVE.W  #$C344,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                         // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                         // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                         // MOVE.B  #8,$19(A0)
    move_w(mem_w(A0 + carrier_centre_x), mem_w(A0 + obj_x), 20);       // MOVE.W  $08(A0),$32(A0)
    move_w(mem_w(A0 + carrier_centre_y), mem_w(A0 + obj_y), 20);       // MOVE.W  $0C(A0),$30(A0)
    move_b(mem_b(A0 + carrier_radius), carrier_radius_large, 16);      // MOVE.B  #$18,$34(A0)
    move_b(mem_b(A0 + carrier_hold_range), carrier_range_large, 16);   // MOVE.B  #$48,$38(A0)
    move_b(D1, mem_b(A0 + obj_variant), 12);                           // MOVE.B  $28(A0),D1
    and_b(D1, 0x0F, 8);                                                // ANDI.B  #$F,D1
    if (beq()) goto l_speed;                                           // BEQ.S   l_speed
    move_b(mem_b(A0 + carrier_radius), carrier_radius_small, 16);      // MOVE.B  #$10,$34(A0)
    move_b(mem_b(A0 + carrier_hold_range), carrier_range_small, 16);   // MOVE.B  #$38,$38(A0)
l_speed:                                                               // $015546
    move_b(D1, mem_b(A0 + obj_variant), 12);                           // MOVE.B  $28(A0),D1
    and_b(D1, 0xF0, 8);                                                // ANDI.B  #$F0,D1
    ext_w(D1, 4);                                                      // EXT.W   D1
    asl_w(D1, 3, 12);                                                  // ASL.W   #3,D1
    move_w(mem_w(A0 + carrier_turn_speed), D1, 12);                    // MOVE.W  D1,$36(A0)
    move_b(D0, mem_b(A0 + obj_status), 12);                            // MOVE.B  $22(A0),D0
    ror_b(D0, 2, 10);                                                  // ROR.B   #2,D0
    and_b(D0, 0xC0, 8);                                                // ANDI.B  #$C0,D0
    move_b(mem_b(A0 + obj_angle), D0, 12);                             // MOVE.B  D0,$26(A0)
    return tail(entry::obj_circling_carrier_run);                      // (falls into the run)
}

// $015564 obj_circling_carrier_run: the hold step, the circle step, the range test.
void obj_circling_carrier_run() {
    if (bsr(entry::obj_circling_carrier_hold, 0x015564, 0x015568, 18)) return;     // BSR.W   obj_circling_carrier_hold
    if (bsr(entry::obj_circling_carrier_circle, 0x015568, 0x01556C, 18)) return;   // BSR.W   obj_circling_carrier_circle
    return jmp(entry::obj_circling_carrier_display, 10);                           // BRA.W   obj_circling_carrier_display
}

// $015570 obj_circling_carrier_hold: inside the zone (centre - range <= player < centre +
// range on both axes, unsigned): in the air the hold ends; on the ground the first frame
// takes hold (walking animation unless rolled, not pushing, animation restart, stick_flag
// set), and every frame his inertia is clamped to $400..$F00 in the turning direction (a
// speed of 0 counts as positive). Outside, a hold ends by clearing his stick_flag.
void obj_circling_carrier_hold() {
    lea(A1, abs_w(obj0), 8);                                   // LEA     (obj0).W,A1
    moveq(D2, 0, 4);                                           // MOVEQ   #0,D2
    move_b(D2, mem_b(A0 + carrier_hold_range), 12);            // MOVE.B  $38(A0),D2
    move_w(D3, D2, 4);                                         // MOVE.W  D2,D3
    add_w(D3, D3, 4);                                          // ADD.W   D3,D3
    move_w(D0, mem_w(A1 + obj_x), 12);                         // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + carrier_centre_x), 12);               // SUB.W   $32(A0),D0
    add_w(D0, D2, 4);                                          // ADD.W   D2,D0
    cmp_w(D0, D3, 4);                                          // CMP.W   D3,D0
    if (bcc()) goto l_outside;                                 // BCC.S   l_outside
    move_w(D1, mem_w(A1 + obj_y), 12);                         // MOVE.W  $0C(A1),D1
    sub_w(D1, mem_w(A0 + carrier_centre_y), 12);               // SUB.W   $30(A0),D1
    add_w(D1, D2, 4);                                          // ADD.W   D2,D1
    cmp_w(D1, D3, 4);                                          // CMP.W   D3,D1
    if (bcc()) goto l_outside;                                 // BCC.S   l_outside
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);    // BTST    #1,$22(A1)
    if (beq()) goto l_ground;                                  // BEQ.S   l_ground
    clr_b(mem_b(A0 + carrier_holding), 16);                    // CLR.B   $3A(A0)
    return rts();                                              // RTS
l_outside:                                                     // $0155A8
    tst_b(mem_b(A0 + carrier_holding), 12);                    // TST.B   $3A(A0)
    if (beq()) goto l_free;                                    // BEQ.S   l_free
    clr_b(mem_b(A1 + obj_stick_flag), 16);                     // CLR.B   $38(A1)
    clr_b(mem_b(A0 + carrier_holding), 16);                    // CLR.B   $3A(A0)
l_free:                                                        // $0155B6
    return rts();                                              // RTS
l_ground:                                                      // $0155B8
    tst_b(mem_b(A0 + carrier_holding), 12);                    // TST.B   $3A(A0)
    if (bne()) goto l_clamp;                                   // BNE.S   l_clamp
    move_b(mem_b(A0 + carrier_holding), 1, 16);                // MOVE.B  #1,$3A(A0)
    btst(mem_b(A1 + obj_status), player_status_rolled, 16);    // BTST    #2,$22(A1)
    if (bne()) goto l_rolled;                                  // BNE.S   l_rolled
    clr_b(mem_b(A1 + obj_anim_id), 16);                        // CLR.B   $1C(A1)
l_rolled:                                                      // $0155D0
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);   // BCLR    #5,$22(A1)
    move_b(mem_b(A1 + obj_anim_prev), 1, 16);                  // MOVE.B  #1,$1D(A1)
    move_b(mem_b(A1 + obj_stick_flag), 1, 16);                 // MOVE.B  #1,$38(A1)
l_clamp:                                                       // $0155E2
    move_w(D0, mem_w(A1 + obj_inertia), 12);                   // MOVE.W  $14(A1),D0
    tst_w(mem_w(A0 + carrier_turn_speed), 12);                 // TST.W   $36(A0)
    if (bmi()) goto l_backward;                                // BMI.S   l_backward
    cmp_w(D0, carrier_min_speed, 8);                           // CMPI.W  #$400,D0
    if (bge()) goto l_forward_max;                             // BGE.S   l_forward_max
    move_w(mem_w(A1 + obj_inertia), carrier_min_speed, 16);    // MOVE.W  #$400,$14(A1)
    return rts();                                              // RTS
l_forward_max:                                                 // $0155FA
    cmp_w(D0, carrier_max_speed, 8);                           // CMPI.W  #$F00,D0
    if (ble()) goto l_ret;                                     // BLE.S   l_ret
    move_w(mem_w(A1 + obj_inertia), carrier_max_speed, 16);    // MOVE.W  #$F00,$14(A1)
    return rts();                                              // RTS
l_backward:                                                    // $015608
    cmp_w(D0, -carrier_min_speed, 8);                          // CMPI.W  #-$400,D0
    if (ble()) goto l_backward_max;                            // BLE.S   l_backward_max
    move_w(mem_w(A1 + obj_inertia), -carrier_min_speed, 16);   // MOVE.W  #-$400,$14(A1)
    return rts();                                              // RTS
l_backward_max:                                                // $015616
    cmp_w(D0, -carrier_max_speed, 8);                          // CMPI.W  #-$F00,D0
    if (bge()) goto l_ret;                                     // BGE.S   l_ret
    move_w(mem_w(A1 + obj_inertia), -carrier_max_speed, 16);   // MOVE.W  #-$F00,$14(A1)
l_ret:                                                         // $015622
    return rts();                                              // RTS
}

// $015624 obj_circling_carrier_circle: the angle word (angle, then angle_frac, the byte
// after it, in 1/65536 turn) advances by the speed; the sprite
// goes to centre + (radius x 256 x sine, cosine) >> 16 (whole-pixel words only).
void obj_circling_carrier_circle() {
    move_w(D0, mem_w(A0 + obj_angle), 12);                              // MOVE.W  $26(A0),D0
    add_w(D0, mem_w(A0 + carrier_turn_speed), 12);                      // ADD.W   $36(A0),D0
    move_w(mem_w(A0 + obj_angle), D0, 12);                              // MOVE.W  D0,$26(A0)
    lsr_w(D0, 8, 22);                                                   // LSR.W   #8,D0
    if (jsr(entry::math_sine_cosine, 0x015632, 0x015638, 20)) return;   // JSR     (math_sine_cosine).L
    moveq(D2, 0, 4);                                                    // MOVEQ   #0,D2
    move_b(D2, mem_b(A0 + carrier_radius), 12);                         // MOVE.B  $34(A0),D2
    lsl_w(D2, 8, 22);                                                   // LSL.W   #8,D2
    muls(D0, D2, 38);                                                   // MULS.W  D2,D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    asr_l(D0, 8, 24);                                                   // ASR.L   #8,D0
    add_w(D0, mem_w(A0 + carrier_centre_y), 12);                        // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                  // MOVE.W  D0,$0C(A0)
    muls(D1, D2, 38);                                                   // MULS.W  D2,D1
    asr_l(D1, 8, 24);                                                   // ASR.L   #8,D1
    asr_l(D1, 8, 24);                                                   // ASR.L   #8,D1
    add_w(D1, mem_w(A0 + carrier_centre_x), 12);                        // ADD.W   $32(A0),D1
    move_w(mem_w(A0 + obj_x), D1, 12);                                  // MOVE.W  D1,$08(A0)
    return rts();                                                       // RTS
}

// $01565E obj_circling_carrier_display: the range test on the centre's x; out of range the
// carrier is deleted with its respawn entry left as it is.
void obj_circling_carrier_display() {
    move_w(D0, mem_w(A0 + carrier_centre_x), 12);   // MOVE.W  $32(A0),D0
    and_w(D0, 0xFF80, 8);                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                               // SUB.W   D1,D0
    if (scene_hook(0x015674)) return;               // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);             // CMPI.W  #$280,D0
    if (bhi()) goto l_delete;                       // BHI.S   l_delete
    return jmp(entry::obj_queue_display, 12);       // JMP     (obj_queue_display).L
l_delete:                                           // $015680
    return jmp(entry::obj_delete, 12);              // JMP     (obj_delete).L
}
