// zone_platform.cpp — the zone platform ($010286-$0106FF, its mappings follow): a solid
// block set up by size and movement type from its variant, made solid while drawn and
// kept while its base x is in range; then its movement types: still, oscillation along
// x or y, switch travel on either axis, the slide and the square path.
#include "platforms/zone_platform.h"
#include "game_ram.h"   // zone, scrl, zone_push_block
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"
#include "objects/obj_record.h"

using namespace kit;

namespace {

// The position step shared by the vertical switch types: y = base y + the travel,
// negated when the block was placed x-flipped.
void zone_platform_place_y() {
    move_w(D0, mem_w(A0 + zone_platform_travel), 12);   // MOVE.W  $3A(A0),D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);     // BTST    #0,$22(A0)
    if (beq()) goto l_add;                              // BEQ.S   l_add
    neg_w(D0, 4);                                       // NEG.W   D0
l_add:                                                  // +$E
    add_w(D0, mem_w(A0 + zone_platform_base_y), 12);    // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                  // MOVE.W  D0,$0C(A0)
}

// The horizontal switch types: x = base x + the travel, or base x + $80 - the travel
// when placed x-flipped.
void zone_platform_place_x() {
    move_w(D0, mem_w(A0 + zone_platform_travel), 12);   // MOVE.W  $3A(A0),D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);     // BTST    #0,$22(A0)
    if (beq()) goto l_add;                              // BEQ.S   l_add
    neg_w(D0, 4);                                       // NEG.W   D0
    add_w(D0, zone_platform_x_travel, 8);               // ADDI.W  #$80,D0
l_add:                                                  // +$12
    move_w(D1, mem_w(A0 + zone_platform_base_x), 12);   // MOVE.W  $34(A0),D1
    add_w(D1, D0, 4);                                   // ADD.W   D0,D1
    move_w(mem_w(A0 + obj_x), D1, 12);                  // MOVE.W  D1,$08(A0)
}

// D0 = the block's switch number, A2 = switch_flags.
void zone_platform_switch_byte() {
    moveq(D0, 0, 4);                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + zone_platform_switch), 12);   // MOVE.B  $3C(A0),D0
    lea(A2, abs_w(switch_flags), 8);                    // LEA     (switch_flags).W,A2
}

// D0 = the block's respawn slot; Z set when it has none. (A2 = respawn_flags is the
// caller's own LEA, after the test.)
void zone_platform_respawn_byte() {
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);   // MOVE.B  $23(A0),D0
}

}   // namespace

// $010286 obj_zone_platform: routine 0 the init, 2 the per-frame routine.
void obj_zone_platform() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(zone_platform_routines, D0)), 14);      // MOVE.W  zone_platform_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(zone_platform_routines, D1)), 14);   // JMP     zone_platform_routines(PC,D1.W)
}

// $0102A8 obj_zone_platform_init: size and frame from the size table, the base position,
// the travel of a switch-driven block (and its finished travel from respawn_flags bit
// 0), and outside zone 1 the square types' starting direction from their oscillator.
void obj_zone_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                               // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), zone_platform_map, 24);           // MOVE.L  #zone_platform_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), zone_platform_tile_base, 16);      // MOVE.W  #$4000,$02(A0)
    cmp_b(mem_b(abs_w(zone)), 1, 16);                                    // CMPI.B  #1,(zone).W
    if (bne()) goto l_0102C8;                                            // BNE.S   l_0102C8
    move_w(mem_w(A0 + obj_tile_base), zone_platform_tile_base_z1, 16);   // MOVE.W  #$43C4,$02(A0)
l_0102C8:
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                         // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                         // MOVE.B  #3,$18(A0)
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                           // MOVE.B  $28(A0),D0
    lsr_w(D0, 3, 12);                                                  // LSR.W   #3,D0
    and_w(D0, 0x0E, 8);                                                // ANDI.W  #$E,D0
    lea(A2, idx_w(zone_platform_sizes, D0), 12);                       // LEA     zone_platform_sizes(PC,D0.W),A2
    move_b(mem_b(A0 + obj_draw_width), mem_b(postinc(A2)), 16);        // MOVE.B  (A2)+,$19(A0)
    move_b(mem_b(A0 + obj_half_height), mem_b(A2), 16);                // MOVE.B  (A2),$16(A0)
    lsr_w(D0, 1, 8);                                                   // LSR.W   #1,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                         // MOVE.B  D0,$1A(A0)
    move_w(mem_w(A0 + zone_platform_base_x), mem_w(A0 + obj_x), 20);   // MOVE.W  $08(A0),$34(A0)
    move_w(mem_w(A0 + zone_platform_base_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$30(A0)
    moveq(D0, 0, 4);                                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_half_height), 12);                       // MOVE.B  $16(A0),D0
    add_w(D0, D0, 4);                                                  // ADD.W   D0,D0
    move_w(mem_w(A0 + zone_platform_travel), D0, 12);                  // MOVE.W  D0,$3A(A0)
    cmp_b(mem_b(abs_w(zone)), 1, 16);                                  // CMPI.B  #1,(zone).W
    if (beq()) goto l_010330;                                          // BEQ.S   l_010330
    move_b(D0, mem_b(A0 + obj_variant), 12);                           // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                                // ANDI.W  #$F,D0
    sub_w(D0, 8, 4);                                                   // SUBQ.W  #8,D0
    if (bcs()) goto l_010330;                                          // BCS.S   l_010330
    lsl_w(D0, 2, 10);                                                  // LSL.W   #2,D0
    lea(A2, abs_w(osc10_velocity), 8);                                 // LEA     (osc10_velocity).W,A2
    tst_w(mem_w(idx_w(A2, D0)), 14);                                   // TST.W   (A2,D0.W)
    if (bpl()) goto l_010330;                                          // BPL.S   l_010330
    bchg(mem_b(A0 + obj_status), status_xflip, 20);                    // BCHG    #0,$22(A0)
l_010330:
    tst_b(mem_b(A0 + obj_variant), 12);                                     // TST.B   $28(A0)
    if (bpl()) return tail(entry::obj_zone_platform_update);                // BPL.S   obj_zone_platform_update
    moveq(D0, 0x0F, 4);                                                     // MOVEQ   #$F,D0
    and_b(D0, mem_b(A0 + obj_variant), 12);                                 // AND.B   $28(A0),D0
    move_b(mem_b(A0 + zone_platform_switch), D0, 12);                       // MOVE.B  D0,$3C(A0)
    move_b(mem_b(A0 + obj_variant), 5, 16);                                 // MOVE.B  #5,$28(A0)
    cmp_b(mem_b(A0 + obj_map_frame), 7, 16);                                // CMPI.B  #7,$1A(A0)
    if (bne()) goto l_01035A;                                               // BNE.S   l_01035A
    move_b(mem_b(A0 + obj_variant), 12, 16);                                // MOVE.B  #12,$28(A0)
    move_w(mem_w(A0 + zone_platform_travel), zone_platform_x_travel, 16);   // MOVE.W  #$80,$3A(A0)
l_01035A:
    zone_platform_respawn_byte();
    if (beq()) return tail(entry::obj_zone_platform_update);   // BEQ.S   obj_zone_platform_update
    lea(A2, abs_w(respawn_flags), 8);                          // LEA     (respawn_flags).W,A2
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);                      // BCLR    #7,2(A2,D0.W)
    btst(mem_b(idx_w(A2, D0, 2)), 0, 18);                      // BTST    #0,2(A2,D0.W)
    if (beq()) return tail(entry::obj_zone_platform_update);   // BEQ.S   obj_zone_platform_update
    add_b(mem_b(A0 + obj_variant), 1, 16);                     // ADDQ.B  #1,$28(A0)
    clr_w(mem_w(A0 + zone_platform_travel), 16);               // CLR.W   $3A(A0)
    return tail(entry::obj_zone_platform_update);              // (falls into the per-frame routine)
}

// $01037C obj_zone_platform_update: the movement type, the solid contact while the block
// was drawn (a standing player carried by its x change), then display or delete on the
// base x.
void obj_zone_platform_update() {
    push_w(mem_w(A0 + obj_x), 16);                                                       // MOVE.W  $08(A0),-(A7)
    moveq(D0, 0, 4);                                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                             // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                                                  // ANDI.W  #$F,D0
    add_w(D0, D0, 4);                                                                    // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(zone_platform_types, D0)), 14);                               // MOVE.W  zone_platform_types(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(zone_platform_types, D1)), 0x010390, 0x010394, 22)) return;   // JSR     zone_platform_types(PC,D1.W)
    pop_w(D4, 8);                                                                        // MOVE.W  (A7)+,D4
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                               // TST.B   $01(A0)
    if (bpl()) goto l_0103B4;                                                            // BPL.S   l_0103B4
    moveq(D1, 0, 4);                                                                     // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                          // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                                                                  // ADDI.W  #$B,D1
    moveq(D2, 0, 4);                                                                     // MOVEQ   #0,D2
    move_b(D2, mem_b(A0 + obj_half_height), 12);                                         // MOVE.B  $16(A0),D2
    move_w(D3, D2, 4);                                                                   // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                                     // ADDQ.W  #1,D3
    if (jsr(entry::obj_solid_contact, 0x0103B0, 0x0103B4, 18)) return;                   // BSR.W   obj_solid_contact
l_0103B4:
    move_w(D0, mem_w(A0 + zone_platform_base_x), 12);   // MOVE.W  $34(A0),D0
    and_w(D0, 0xFF80, 8);                               // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                 // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                 // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                               // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                   // SUB.W   D1,D0
    if (scene_hook(0x0103CA)) return;                   // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                 // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);          // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);           // BRA.W   obj_queue_display
}

// ---- Movement types (A0 = the block, D0 = the type x 2, D1 = the type-table word) ---------------

// $0103F4 obj_zone_platform_osc2_x: x within a $40-pixel band on oscillator 2.
void obj_zone_platform_osc2_x() {
    move_w(D1, 0x40, 8);                              // MOVE.W  #$40,D1
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc2_value)), 12);         // MOVE.B  (osc2_value).W,D0
    return jmp(entry::obj_zone_platform_osc_x, 10);   // BRA.S   obj_zone_platform_osc_x
}

// $010400 obj_zone_platform_osc7_x: a $80-pixel band on oscillator 7.
void obj_zone_platform_osc7_x() {
    move_w(D1, 0x80, 8);                                 // MOVE.W  #$80,D1
    return tail(entry::obj_zone_platform_osc7_x_load);   // (falls into the load)
}

// $010404 obj_zone_platform_osc7_x_load: D0 = oscillator 7's high byte.
void obj_zone_platform_osc7_x_load() {
    moveq(D0, 0, 4);                               // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc7_value)), 12);      // MOVE.B  (osc7_value).W,D0
    return tail(entry::obj_zone_platform_osc_x);   // (falls into obj_zone_platform_osc_x)
}

// $01040A obj_zone_platform_osc_x: x = base x - D0, or base x - (D1 - D0) when x-flipped.
void obj_zone_platform_osc_x() {
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_010416;                         // BEQ.S   l_010416
    neg_w(D0, 4);                                     // NEG.W   D0
    add_w(D0, D1, 4);                                 // ADD.W   D1,D0
l_010416:
    move_w(D1, mem_w(A0 + zone_platform_base_x), 12);   // MOVE.W  $34(A0),D1
    sub_w(D1, D0, 4);                                   // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_x), D1, 12);                  // MOVE.W  D1,$08(A0)
    return rts();                                       // RTS
}

// $010422 obj_zone_platform_osc2_y: y within a $40-pixel band on oscillator 2.
void obj_zone_platform_osc2_y() {
    move_w(D1, 0x40, 8);                                 // MOVE.W  #$40,D1
    return tail(entry::obj_zone_platform_osc2_y_load);   // (falls into the load)
}

// $010426 obj_zone_platform_osc2_y_load: D0 = oscillator 2's high byte.
// followed by: untranslated code at $01042E
void obj_zone_platform_osc2_y_load() {
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc2_value)), 12);         // MOVE.B  (osc2_value).W,D0
    return jmp(entry::obj_zone_platform_osc_y, 10);   // BRA.S   obj_zone_platform_osc_y
}

// $010432 obj_zone_platform_osc7_y: D0 = oscillator 7's high byte, D1 the band as it
// comes in.
void obj_zone_platform_osc7_y() {
    moveq(D0, 0, 4);                               // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc7_value)), 12);      // MOVE.B  (osc7_value).W,D0
    return tail(entry::obj_zone_platform_osc_y);   // (falls into obj_zone_platform_osc_y)
}

// $010438 obj_zone_platform_osc_y: y = base y - D0, or base y - (D1 - D0) when x-flipped.
// followed by: untranslated code at $010450
void obj_zone_platform_osc_y() {
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_010444;                         // BEQ.S   l_010444
    neg_w(D0, 4);                                     // NEG.W   D0
    add_w(D0, D1, 4);                                 // ADD.W   D1,D0
l_010444:
    move_w(D1, mem_w(A0 + zone_platform_base_y), 12);   // MOVE.W  $30(A0),D1
    sub_w(D1, D0, 4);                                   // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);                  // MOVE.W  D1,$0C(A0)
    return rts();                                       // RTS
}

// $010454 obj_zone_platform_retract_y: Z set (not started) waits for bit 0 of the switch
// byte, driving zone_push_block for switch 3 in zone 1 act 0 meanwhile; the travel then
// shrinks by 2 a frame and at 0 hands over to the extend type, recording it in bit 0 of
// the respawn_flags byte.
// followed by: untranslated code at $0104E4
void obj_zone_platform_retract_y() {
    if (bne()) goto l_0104A6;                            // BNE.S   l_0104A6
    cmp_w(mem_w(abs_w(zone)), zone_zero_act_zero, 16);   // CMPI.W  #$100,(zone).W
    if (bne()) goto l_01047A;                            // BNE.S   l_01047A
    cmp_b(mem_b(A0 + zone_platform_switch), 3, 16);      // CMPI.B  #3,$3C(A0)
    if (bne()) goto l_01047A;                            // BNE.S   l_01047A
    clr_b(mem_b(abs_w(zone_push_block)), 16);            // CLR.B   (zone_push_block).W
    move_w(D0, mem_w(A0 + obj_x), 12);                   // MOVE.W  $08(A0),D0
    cmp_w(D0, mem_w(abs_w(player_x)), 12);               // CMP.W   (player_x).W,D0
    if (bls()) goto l_01047A;                            // BLS.S   l_01047A
    move_b(mem_b(abs_w(zone_push_block)), 1, 16);        // MOVE.B  #1,(zone_push_block).W
l_01047A:
    zone_platform_switch_byte();
    btst(mem_b(idx_w(A2, D0)), 0, 18);                   // BTST    #0,(A2,D0.W)
    if (beq()) goto l_0104CC;                            // BEQ.S   l_0104CC
    cmp_w(mem_w(abs_w(zone)), zone_zero_act_zero, 16);   // CMPI.W  #$100,(zone).W
    if (bne()) goto l_0104A0;                            // BNE.S   l_0104A0
    cmp_b(mem_b(A0 + zone_platform_switch), 3, 16);      // CMPI.B  #3,$3C(A0)
    if (bne()) goto l_0104A0;                            // BNE.S   l_0104A0
    clr_b(mem_b(abs_w(zone_push_block)), 16);            // CLR.B   (zone_push_block).W
l_0104A0:
    move_b(mem_b(A0 + zone_platform_started), 1, 16);   // MOVE.B  #1,$38(A0)
l_0104A6:
    tst_w(mem_w(A0 + zone_platform_travel), 12);      // TST.W   $3A(A0)
    if (beq()) goto l_0104B2;                         // BEQ.S   l_0104B2
    sub_w(mem_w(A0 + zone_platform_travel), 2, 16);   // SUBQ.W  #2,$3A(A0)
    bra();                                            // BRA.S   l_0104CC
    goto l_0104CC;
l_0104B2:
    add_b(mem_b(A0 + obj_variant), 1, 16);          // ADDQ.B  #1,$28(A0)
    clr_b(mem_b(A0 + zone_platform_started), 16);   // CLR.B   $38(A0)
    zone_platform_respawn_byte();
    if (beq()) goto l_0104CC;               // BEQ.S   l_0104CC
    lea(A2, abs_w(respawn_flags), 8);       // LEA     (respawn_flags).W,A2
    bset(mem_b(idx_w(A2, D0, 2)), 0, 22);   // BSET    #0,2(A2,D0.W)
l_0104CC:
    zone_platform_place_y();
    return rts();   // RTS
}

// $0104E8 obj_zone_platform_extend_y: Z set waits for bit 7 of the switch byte; the travel
// then grows by 2 a frame up to 2 x half_height, where the block hands back to the
// retract type and clears bit 0 of its respawn_flags byte.
// followed by: untranslated code at $010548
void obj_zone_platform_extend_y() {
    if (bne()) goto l_010502;   // BNE.S   l_010502
    zone_platform_switch_byte();
    btst(mem_b(idx_w(A2, D0)), 7, 18);                  // BTST    #7,(A2,D0.W)
    if (beq()) goto l_010530;                           // BEQ.S   l_010530
    move_b(mem_b(A0 + zone_platform_started), 1, 16);   // MOVE.B  #1,$38(A0)
l_010502:
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_half_height), 12);       // MOVE.B  $16(A0),D0
    add_w(D0, D0, 4);                                  // ADD.W   D0,D0
    cmp_w(D0, mem_w(A0 + zone_platform_travel), 12);   // CMP.W   $3A(A0),D0
    if (beq()) goto l_010516;                          // BEQ.S   l_010516
    add_w(mem_w(A0 + zone_platform_travel), 2, 16);    // ADDQ.W  #2,$3A(A0)
    bra();                                             // BRA.S   l_010530
    goto l_010530;
l_010516:
    sub_b(mem_b(A0 + obj_variant), 1, 16);          // SUBQ.B  #1,$28(A0)
    clr_b(mem_b(A0 + zone_platform_started), 16);   // CLR.B   $38(A0)
    zone_platform_respawn_byte();
    if (beq()) goto l_010530;               // BEQ.S   l_010530
    lea(A2, abs_w(respawn_flags), 8);       // LEA     (respawn_flags).W,A2
    bclr(mem_b(idx_w(A2, D0, 2)), 0, 22);   // BCLR    #0,2(A2,D0.W)
l_010530:
    zone_platform_place_y();
    return rts();   // RTS
}

// $01054C obj_zone_platform_slide: Z set waits for switch_flags_0f; then x and the base x
// move right one pixel a frame, and after $380 frames the block becomes the still type.
// followed by: untranslated code at $01057A
void obj_zone_platform_slide() {
    if (bne()) goto l_01055E;                           // BNE.S   l_01055E
    tst_b(mem_b(abs_w(switch_flags_0f)), 12);           // TST.B   (switch_flags_0f).W
    if (beq()) goto l_010578;                           // BEQ.S   l_010578
    move_b(mem_b(A0 + zone_platform_started), 1, 16);   // MOVE.B  #1,$38(A0)
    clr_w(mem_w(A0 + zone_platform_travel), 16);        // CLR.W   $3A(A0)
l_01055E:
    add_w(mem_w(A0 + obj_x), 1, 16);                                           // ADDQ.W  #1,$08(A0)
    move_w(mem_w(A0 + zone_platform_base_x), mem_w(A0 + obj_x), 20);           // MOVE.W  $08(A0),$34(A0)
    add_w(mem_w(A0 + zone_platform_travel), 1, 16);                            // ADDQ.W  #1,$3A(A0)
    cmp_w(mem_w(A0 + zone_platform_travel), zone_platform_slide_length, 16);   // CMPI.W  #$380,$3A(A0)
    if (bne()) goto l_010578;                                                  // BNE.S   l_010578
    clr_b(mem_b(A0 + obj_variant), 16);                                        // CLR.B   $28(A0)
l_010578:
    return rts();   // RTS
}

// $01057E obj_zone_platform_retract_x: the horizontal retract, from a travel of $80 to 0.
// followed by: untranslated code at $0105DC
void obj_zone_platform_retract_x() {
    if (bne()) goto l_010598;   // BNE.S   l_010598
    zone_platform_switch_byte();
    btst(mem_b(idx_w(A2, D0)), 0, 18);                  // BTST    #0,(A2,D0.W)
    if (beq()) goto l_0105BE;                           // BEQ.S   l_0105BE
    move_b(mem_b(A0 + zone_platform_started), 1, 16);   // MOVE.B  #1,$38(A0)
l_010598:
    tst_w(mem_w(A0 + zone_platform_travel), 12);      // TST.W   $3A(A0)
    if (beq()) goto l_0105A4;                         // BEQ.S   l_0105A4
    sub_w(mem_w(A0 + zone_platform_travel), 2, 16);   // SUBQ.W  #2,$3A(A0)
    bra();                                            // BRA.S   l_0105BE
    goto l_0105BE;
l_0105A4:
    add_b(mem_b(A0 + obj_variant), 1, 16);          // ADDQ.B  #1,$28(A0)
    clr_b(mem_b(A0 + zone_platform_started), 16);   // CLR.B   $38(A0)
    zone_platform_respawn_byte();
    if (beq()) goto l_0105BE;               // BEQ.S   l_0105BE
    lea(A2, abs_w(respawn_flags), 8);       // LEA     (respawn_flags).W,A2
    bset(mem_b(idx_w(A2, D0, 2)), 0, 22);   // BSET    #0,2(A2,D0.W)
l_0105BE:
    zone_platform_place_x();
    return rts();   // RTS
}

// $0105E0 obj_zone_platform_extend_x: the horizontal extend, from 0 up to $80.
// followed by: untranslated code at $010640
void obj_zone_platform_extend_x() {
    if (bne()) goto l_0105FA;   // BNE.S   l_0105FA
    zone_platform_switch_byte();
    btst(mem_b(idx_w(A2, D0)), 7, 18);                  // BTST    #7,(A2,D0.W)
    if (beq()) goto l_010622;                           // BEQ.S   l_010622
    move_b(mem_b(A0 + zone_platform_started), 1, 16);   // MOVE.B  #1,$38(A0)
l_0105FA:
    cmp_w(mem_w(A0 + zone_platform_travel), zone_platform_x_travel, 16);   // CMPI.W  #$80,$3A(A0)
    if (beq()) goto l_010608;                                              // BEQ.S   l_010608
    add_w(mem_w(A0 + zone_platform_travel), 2, 16);                        // ADDQ.W  #2,$3A(A0)
    bra();                                                                 // BRA.S   l_010622
    goto l_010622;
l_010608:
    sub_b(mem_b(A0 + obj_variant), 1, 16);          // SUBQ.B  #1,$28(A0)
    clr_b(mem_b(A0 + zone_platform_started), 16);   // CLR.B   $38(A0)
    zone_platform_respawn_byte();
    if (beq()) goto l_010622;               // BEQ.S   l_010622
    lea(A2, abs_w(respawn_flags), 8);       // LEA     (respawn_flags).W,A2
    bclr(mem_b(idx_w(A2, D0, 2)), 0, 22);   // BCLR    #0,2(A2,D0.W)
l_010622:
    zone_platform_place_x();
    return rts();   // RTS
}

// $010644 obj_zone_platform_square_osc10: oscillator 10's high byte halved, its velocity
// in D3; D1 the half side as it comes in.
// followed by: untranslated code at $010652
void obj_zone_platform_square_osc10() {
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc10_value)), 12);         // MOVE.B  (osc10_value).W,D0
    lsr_w(D0, 1, 8);                                   // LSR.W   #1,D0
    move_w(D3, mem_w(abs_w(osc10_velocity)), 12);      // MOVE.W  (osc10_velocity).W,D3
    return jmp(entry::obj_zone_platform_square, 10);   // BRA.S   obj_zone_platform_square
}

// $010656 obj_zone_platform_square_osc11.
// followed by: untranslated code at $010662
void obj_zone_platform_square_osc11() {
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc11_value)), 12);         // MOVE.B  (osc11_value).W,D0
    move_w(D3, mem_w(abs_w(osc11_velocity)), 12);      // MOVE.W  (osc11_velocity).W,D3
    return jmp(entry::obj_zone_platform_square, 10);   // BRA.S   obj_zone_platform_square
}

// $010666 obj_zone_platform_square_osc12.
// followed by: untranslated code at $010672
void obj_zone_platform_square_osc12() {
    moveq(D0, 0, 4);                                   // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc12_value)), 12);         // MOVE.B  (osc12_value).W,D0
    move_w(D3, mem_w(abs_w(osc12_velocity)), 12);      // MOVE.W  (osc12_velocity).W,D3
    return jmp(entry::obj_zone_platform_square, 10);   // BRA.S   obj_zone_platform_square
}

// $010676 obj_zone_platform_square_osc13.
void obj_zone_platform_square_osc13() {
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(abs_w(osc13_value)), 12);      // MOVE.B  (osc13_value).W,D0
    move_w(D3, mem_w(abs_w(osc13_velocity)), 12);   // MOVE.W  (osc13_velocity).W,D3
    return tail(entry::obj_zone_platform_square);   // (falls into obj_zone_platform_square)
}

// $010680 obj_zone_platform_square: a zero velocity (D3) turns the corner (status + 1,
// keeping only the side bits); then the block is placed on side status & 3 of the square
// of half side D1 around its base, D0 along the side.
void obj_zone_platform_square() {
    tst_w(D3, 4);                           // TST.W   D3
    if (bne()) goto l_01068E;               // BNE.S   l_01068E
    add_b(mem_b(A0 + obj_status), 1, 16);   // ADDQ.B  #1,$22(A0)
    and_b(mem_b(A0 + obj_status), 3, 20);   // ANDI.B  #3,$22(A0)
l_01068E:
    move_b(D2, mem_b(A0 + obj_status), 12);            // MOVE.B  $22(A0),D2
    and_b(D2, 3, 8);                                   // ANDI.B  #3,D2
    if (bne()) goto l_0106AE;                          // BNE.S   l_0106AE
    sub_w(D0, D1, 4);                                  // SUB.W   D1,D0
    add_w(D0, mem_w(A0 + zone_platform_base_x), 12);   // ADD.W   $34(A0),D0
    move_w(mem_w(A0 + obj_x), D0, 12);                 // MOVE.W  D0,$08(A0)
    neg_w(D1, 4);                                      // NEG.W   D1
    add_w(D1, mem_w(A0 + zone_platform_base_y), 12);   // ADD.W   $30(A0),D1
    move_w(mem_w(A0 + obj_y), D1, 12);                 // MOVE.W  D1,$0C(A0)
    return rts();                                      // RTS
l_0106AE:
    sub_b(D2, 1, 4);                                   // SUBQ.B  #1,D2
    if (bne()) goto l_0106CC;                          // BNE.S   l_0106CC
    sub_w(D1, 1, 4);                                   // SUBQ.W  #1,D1
    sub_w(D0, D1, 4);                                  // SUB.W   D1,D0
    neg_w(D0, 4);                                      // NEG.W   D0
    add_w(D0, mem_w(A0 + zone_platform_base_y), 12);   // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                 // MOVE.W  D0,$0C(A0)
    add_w(D1, 1, 4);                                   // ADDQ.W  #1,D1
    add_w(D1, mem_w(A0 + zone_platform_base_x), 12);   // ADD.W   $34(A0),D1
    move_w(mem_w(A0 + obj_x), D1, 12);                 // MOVE.W  D1,$08(A0)
    return rts();                                      // RTS
l_0106CC:
    sub_b(D2, 1, 4);                                   // SUBQ.B  #1,D2
    if (bne()) goto l_0106EA;                          // BNE.S   l_0106EA
    sub_w(D1, 1, 4);                                   // SUBQ.W  #1,D1
    sub_w(D0, D1, 4);                                  // SUB.W   D1,D0
    neg_w(D0, 4);                                      // NEG.W   D0
    add_w(D0, mem_w(A0 + zone_platform_base_x), 12);   // ADD.W   $34(A0),D0
    move_w(mem_w(A0 + obj_x), D0, 12);                 // MOVE.W  D0,$08(A0)
    add_w(D1, 1, 4);                                   // ADDQ.W  #1,D1
    add_w(D1, mem_w(A0 + zone_platform_base_y), 12);   // ADD.W   $30(A0),D1
    move_w(mem_w(A0 + obj_y), D1, 12);                 // MOVE.W  D1,$0C(A0)
    return rts();                                      // RTS
l_0106EA:
    sub_w(D0, D1, 4);                                  // SUB.W   D1,D0
    add_w(D0, mem_w(A0 + zone_platform_base_y), 12);   // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                 // MOVE.W  D0,$0C(A0)
    neg_w(D1, 4);                                      // NEG.W   D1
    add_w(D1, mem_w(A0 + zone_platform_base_x), 12);   // ADD.W   $34(A0),D1
    move_w(mem_w(A0 + obj_x), D1, 12);                 // MOVE.W  D1,$08(A0)
    return rts();                                      // RTS
}
