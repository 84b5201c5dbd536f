// solid_contact.cpp — an object (A0) as a solid block for the player: standing and being
// carried, landing on the top, pushing at the sides, the underside bumping or crushing.
// The entries are cuts of one piece of 68000 code; passages between them are tail jumps.
#include "game_ram.h"
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "player/player_move.h"   // player_land

using namespace kit;

// $00F9D6 obj_solid_contact: carry a standing player, else the drawn and overlap tests.
// D1 half width, D2 half height, D3 standing height, D4 the object's x before its move.
void obj_solid_contact() {
    tst_b(mem_b(A0 + obj_routine2), 12);                                       // TST.B   $25(A0)
    if (beq()) return tail(entry::obj_solid_test_drawn);                       // BEQ.W   obj_solid_test_drawn
    move_w(D2, D1, 4);                                                         // MOVE.W  D1,D2
    add_w(D2, D2, 4);                                                          // ADD.W   D2,D2
    lea(A1, abs_w(obj0), 8);                                                   // LEA     (obj0).W,A1
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);                    // BTST    #1,$22(A1)
    if (bne()) goto l_release;                                                 // BNE.S   l_release
    move_w(D0, mem_w(A1 + obj_x), 12);                                         // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                          // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                                          // ADD.W   D1,D0
    if (bmi()) goto l_release;                                                 // BMI.S   l_release
    cmp_w(D0, D2, 4);                                                          // CMP.W   D2,D0
    if (bcs()) goto l_stay;                                                    // BCS.S   l_stay
l_release:                                                                     // $00F9FE
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);                 // BCLR    #3,$22(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);                  // BCLR    #3,$22(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                                       // CLR.B   $25(A0)
    moveq(D4, 0, 4);                                                           // MOVEQ   #0,D4
    return rts();                                                              // RTS
l_stay:                                                                        // $00FA12
    move_w(D2, D4, 4);                                                         // MOVE.W  D4,D2
    if (jsr(entry::platform_carry_player_h, 0x00FA14, 0x00FA18, 18)) return;   // BSR.W   platform_carry_player_h
    moveq(D4, 0, 4);                                                           // MOVEQ   #0,D4
    return rts();                                                              // RTS
}

// $00FA1C obj_solid_contact_always: the same, without the drawn test.
void obj_solid_contact_always() {
    tst_b(mem_b(A0 + obj_routine2), 12);                                       // TST.B   $25(A0)
    if (beq()) return tail(entry::obj_solid_test_overlap);                     // BEQ.W   obj_solid_test_overlap
    move_w(D2, D1, 4);                                                         // MOVE.W  D1,D2
    add_w(D2, D2, 4);                                                          // ADD.W   D2,D2
    lea(A1, abs_w(obj0), 8);                                                   // LEA     (obj0).W,A1
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);                    // BTST    #1,$22(A1)
    if (bne()) goto l_release;                                                 // BNE.S   l_release
    move_w(D0, mem_w(A1 + obj_x), 12);                                         // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                          // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                                          // ADD.W   D1,D0
    if (bmi()) goto l_release;                                                 // BMI.S   l_release
    cmp_w(D0, D2, 4);                                                          // CMP.W   D2,D0
    if (bcs()) goto l_stay;                                                    // BCS.S   l_stay
l_release:                                                                     // $00FA44
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);                 // BCLR    #3,$22(A1)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);                  // BCLR    #3,$22(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                                       // CLR.B   $25(A0)
    moveq(D4, 0, 4);                                                           // MOVEQ   #0,D4
    return rts();                                                              // RTS
l_stay:                                                                        // $00FA58
    move_w(D2, D4, 4);                                                         // MOVE.W  D4,D2
    if (jsr(entry::platform_carry_player_h, 0x00FA5A, 0x00FA5E, 18)) return;   // BSR.W   platform_carry_player_h
    moveq(D4, 0, 4);                                                           // MOVEQ   #0,D4
    return rts();                                                              // RTS
}

// $00FA62 obj_solid_contact_heightmap: the box raised by the height profile at A2 (one
// byte per column pair) at the player's column; no standing check.
void obj_solid_contact_heightmap() {
    lea(A1, abs_w(obj0), 8);                                 // LEA     (obj0).W,A1
    tst_b(mem_b(A0 + obj_draw_flags), 12);                   // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_solid_no_contact);     // BPL.W   obj_solid_no_contact
    move_w(D0, mem_w(A1 + obj_x), 12);                       // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                        // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                        // ADD.W   D1,D0
    if (bmi()) return tail(entry::obj_solid_no_contact);     // BMI.W   obj_solid_no_contact
    move_w(D3, D1, 4);                                       // MOVE.W  D1,D3
    add_w(D3, D3, 4);                                        // ADD.W   D3,D3
    cmp_w(D0, D3, 4);                                        // CMP.W   D3,D0
    if (bhi()) return tail(entry::obj_solid_no_contact);     // BHI.W   obj_solid_no_contact
    move_w(D5, D0, 4);                                       // MOVE.W  D0,D5
    btst(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 16);   // BTST    #0,$01(A0)
    if (beq()) goto l_column;                                // BEQ.S   l_column
    not_w(D5, 4);                                            // NOT.W   D5
    add_w(D5, D3, 4);                                        // ADD.W   D3,D5
l_column:                                                    // $00FA94
    lsr_w(D5, 1, 8);                                         // LSR.W   #1,D5
    moveq(D3, 0, 4);                                         // MOVEQ   #0,D3
    move_b(D3, mem_b(idx_w(A2, D5)), 14);                    // MOVE.B  (A2,D5.W),D3
    sub_b(D3, mem_b(A2), 8);                                 // SUB.B   (A2),D3
    move_w(D5, mem_w(A0 + obj_y), 12);                       // MOVE.W  $0C(A0),D5
    sub_w(D5, D3, 4);                                        // SUB.W   D3,D5
    move_b(D3, mem_b(A1 + obj_half_height), 12);             // MOVE.B  $16(A1),D3
    ext_w(D3, 4);                                            // EXT.W   D3
    add_w(D2, D3, 4);                                        // ADD.W   D3,D2
    move_w(D3, mem_w(A1 + obj_y), 12);                       // MOVE.W  $0C(A1),D3
    sub_w(D3, D5, 4);                                        // SUB.W   D5,D3
    add_w(D3, 4, 4);                                         // ADDQ.W  #4,D3
    add_w(D3, D2, 4);                                        // ADD.W   D2,D3
    if (bmi()) return tail(entry::obj_solid_no_contact);     // BMI.W   obj_solid_no_contact
    move_w(D4, D2, 4);                                       // MOVE.W  D2,D4
    add_w(D4, D4, 4);                                        // ADD.W   D4,D4
    cmp_w(D3, D4, 4);                                        // CMP.W   D4,D3
    if (bcc()) return tail(entry::obj_solid_no_contact);     // BCC.W   obj_solid_no_contact
    return jmp(entry::obj_solid_resolve, 10);                // BRA.W   obj_solid_resolve
}

// $00FAC8 obj_solid_test_drawn: no contact for an object that was not drawn. That path
// leaves A1 as the caller had it, and the end of contact writes through it.
void obj_solid_test_drawn() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);                 // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_solid_no_contact);   // BPL.W   obj_solid_no_contact
    return tail(entry::obj_solid_test_overlap);            // (falls into the overlap test)
}

// $00FAD0 obj_solid_test_overlap: 0 <= px - ox + D1 <= 2 D1 and 0 <= dy < 2 (D2 + ph),
// the player's box bottom counting up to 4 pixels above the top.
void obj_solid_test_overlap() {
    lea(A1, abs_w(obj0), 8);                               // LEA     (obj0).W,A1
    move_w(D0, mem_w(A1 + obj_x), 12);                     // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                      // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                      // ADD.W   D1,D0
    if (bmi()) return tail(entry::obj_solid_no_contact);   // BMI.W   obj_solid_no_contact
    move_w(D3, D1, 4);                                     // MOVE.W  D1,D3
    add_w(D3, D3, 4);                                      // ADD.W   D3,D3
    cmp_w(D0, D3, 4);                                      // CMP.W   D3,D0
    if (bhi()) return tail(entry::obj_solid_no_contact);   // BHI.W   obj_solid_no_contact
    move_b(D3, mem_b(A1 + obj_half_height), 12);           // MOVE.B  $16(A1),D3
    ext_w(D3, 4);                                          // EXT.W   D3
    add_w(D2, D3, 4);                                      // ADD.W   D3,D2
    move_w(D3, mem_w(A1 + obj_y), 12);                     // MOVE.W  $0C(A1),D3
    sub_w(D3, mem_w(A0 + obj_y), 12);                      // SUB.W   $0C(A0),D3
    add_w(D3, 4, 4);                                       // ADDQ.W  #4,D3
    add_w(D3, D2, 4);                                      // ADD.W   D2,D3
    if (bmi()) return tail(entry::obj_solid_no_contact);   // BMI.W   obj_solid_no_contact
    move_w(D4, D2, 4);                                     // MOVE.W  D2,D4
    add_w(D4, D4, 4);                                      // ADD.W   D4,D4
    cmp_w(D3, D4, 4);                                      // CMP.W   D4,D3
    if (bcc()) return tail(entry::obj_solid_no_contact);   // BCC.W   obj_solid_no_contact
    return tail(entry::obj_solid_resolve);                 // (falls into the resolution)
}

// $00FB0E obj_solid_resolve: the smaller of the side and vertical depths decides.
// short by 6 bytes: $00FB58-$00FB5D, after these instructions, are not translated; nothing
// runs in their place.
void obj_solid_resolve() {
    tst_b(mem_b(player_ctrl_lock), 12);                       // TST.B   (player_ctrl_lock).W
    if (bmi()) return tail(entry::obj_solid_no_contact);      // BMI.S   obj_solid_no_contact
    cmp_b(mem_b(player_routine), player_routine_dying, 16);   // CMPI.B  #6,(player_routine).W
    if (bcc()) return tail(entry::obj_solid_no_contact);      // BCC.S   obj_solid_no_contact
    tst_w(mem_w(placement_mode), 12);                         // TST.W   (placement_mode).W
    if (bne()) return tail(entry::result_d4_zero);            // BNE.W   result_d4_zero
    move_w(D5, D0, 4);                                        // MOVE.W  D0,D5
    cmp_w(D1, D0, 4);                                         // CMP.W   D0,D1
    if (bcc()) goto l_vertical_depth;                         // BCC.S   l_vertical_depth
    add_w(D1, D1, 4);                                         // ADD.W   D1,D1
    sub_w(D0, D1, 4);                                         // SUB.W   D1,D0
    move_w(D5, D0, 4);                                        // MOVE.W  D0,D5
    neg_w(D5, 4);                                             // NEG.W   D5
l_vertical_depth:                                             // $00FB32
    move_w(D1, D3, 4);                                        // MOVE.W  D3,D1
    cmp_w(D2, D3, 4);                                         // CMP.W   D3,D2
    if (bcc()) goto l_choose;                                 // BCC.S   l_choose
    sub_w(D3, 4, 4);                                          // SUBQ.W  #4,D3
    sub_w(D3, D4, 4);                                         // SUB.W   D4,D3
    move_w(D1, D3, 4);                                        // MOVE.W  D3,D1
    neg_w(D1, 4);                                             // NEG.W   D1
l_choose:                                                     // $00FB40
    cmp_w(D5, D1, 4);                                         // CMP.W   D1,D5
    if (bhi()) return tail(entry::obj_solid_vertical);        // BHI.S   obj_solid_vertical
    cmp_w(D1, 4, 8);                                          // CMPI.W  #4,D1
    if (bls()) return tail(entry::obj_solid_side_nopush);     // BLS.S   obj_solid_side_nopush
    tst_w(D0, 4);                                             // TST.W   D0
    if (beq()) return tail(entry::obj_solid_side_push);       // BEQ.S   obj_solid_side_push
    if (bmi()) return tail(entry::obj_solid_side_right);      // BMI.S   obj_solid_side_right
    tst_w(mem_w(A1 + obj_xvel), 12);                          // TST.W   $10(A1)
    if (bmi()) return tail(entry::obj_solid_side_push);       // BMI.S   obj_solid_side_push
    return jmp(entry::obj_solid_side_stop, 10);               // BRA.S   obj_solid_side_stop
}

// $00FB5E obj_solid_side_right: the player right of the object stops when moving left.
void obj_solid_side_right() {
    tst_w(mem_w(A1 + obj_xvel), 12);                      // TST.W   $10(A1)
    if (bpl()) return tail(entry::obj_solid_side_push);   // BPL.S   obj_solid_side_push
    return tail(entry::obj_solid_side_stop);              // (falls into side_stop)
}

// $00FB64 obj_solid_side_stop: the player's speeds to 0.
void obj_solid_side_stop() {
    move_w(mem_w(A1 + obj_inertia), 0, 16);    // MOVE.W  #0,$14(A1)
    move_w(mem_w(A1 + obj_xvel), 0, 16);       // MOVE.W  #0,$10(A1)
    return tail(entry::obj_solid_side_push);   // (falls into side_push)
}

// $00FB70 obj_solid_side_push: the player out by D0; on the ground both push bits set.
void obj_solid_side_push() {
    sub_w(mem_w(A1 + obj_x), D0, 16);                          // SUB.W   D0,$08(A1)
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);    // BTST    #1,$22(A1)
    if (bne()) return tail(entry::obj_solid_side_nopush);      // BNE.S   obj_solid_side_nopush
    bset(mem_b(A1 + obj_status), player_status_pushing, 20);   // BSET    #5,$22(A1)
    bset(mem_b(A0 + obj_status), status_player_pushing, 20);   // BSET    #5,$22(A0)
    moveq(D4, 1, 4);                                           // MOVEQ   #1,D4
    return rts();                                              // RTS
}

// $00FB8C obj_solid_side_nopush: side contact that ends any pushing.
void obj_solid_side_nopush() {
    if (jsr(entry::obj_solid_clear_push, 0x00FB8C, 0x00FB8E, 18)) return;   // BSR.S   obj_solid_clear_push
    moveq(D4, 1, 4);                                                        // MOVEQ   #1,D4
    return rts();                                                           // RTS
}

// $00FB92 obj_solid_no_contact: end a push (restarting animation 0 of the record at A1).
void obj_solid_no_contact() {
    btst(mem_b(A0 + obj_status), status_player_pushing, 16);   // BTST    #5,$22(A0)
    if (beq()) return tail(entry::result_d4_zero);             // BEQ.S   result_d4_zero
    move_w(mem_w(A1 + obj_anim_id), 1, 16);                    // MOVE.W  #1,$1C(A1)
    return tail(entry::obj_solid_clear_push);                  // (falls into clear_push)
}

// $00FBA0 obj_solid_clear_push: both push bits clear.
void obj_solid_clear_push() {
    bclr(mem_b(A0 + obj_status), status_player_pushing, 20);   // BCLR    #5,$22(A0)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);   // BCLR    #5,$22(A1)
    return tail(entry::result_d4_zero);                        // (falls into result_d4_zero)
}

// $00FBAC result_d4_zero: D4 = 0 (also the landing's failure exit at $00FC28 and the bonus
// stage's ending at $01BDC4).
void result_d4_zero() {
    moveq(D4, 0, 4);   // MOVEQ   #0,D4
    return rts();      // RTS
}

// $00FBB0 obj_solid_vertical: lower half = underside, upper half within 16 = landing.
void obj_solid_vertical() {
    tst_w(D3, 4);                                      // TST.W   D3
    if (bmi()) return tail(entry::obj_solid_bottom);   // BMI.S   obj_solid_bottom
    cmp_w(D3, 0x10, 8);                                // CMPI.W  #$10,D3
    if (bcs()) return tail(entry::obj_solid_land);     // BCS.S   obj_solid_land
    return jmp(entry::obj_solid_no_contact, 10);       // BRA.S   obj_solid_no_contact
}

// $00FBBC obj_solid_bottom: a resting player is crushed, a rising one put below.
void obj_solid_bottom() {
    tst_w(mem_w(A1 + obj_yvel), 12);                   // TST.W   $12(A1)
    if (beq()) return tail(entry::obj_solid_crush);    // BEQ.S   obj_solid_crush
    if (bpl()) return tail(entry::result_d4_minus1);   // BPL.S   result_d4_minus1
    tst_w(D3, 4);                                      // TST.W   D3
    if (bpl()) return tail(entry::result_d4_minus1);   // BPL.S   result_d4_minus1
    sub_w(mem_w(A1 + obj_y), D3, 16);                  // SUB.W   D3,$0C(A1)
    move_w(mem_w(A1 + obj_yvel), 0, 16);               // MOVE.W  #0,$12(A1)
    return tail(entry::result_d4_minus1);              // (falls into result_d4_minus1)
}

// $00FBD2 result_d4_minus1: D4 = -1 (also the bonus stage's ending at $01BE58).
void result_d4_minus1() {
    moveq(D4, -1, 4);   // MOVEQ   #-1,D4
    return rts();       // RTS
}

// $00FBD6 obj_solid_crush: the underside on a player on the ground kills it.
void obj_solid_crush() {
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);        // BTST    #1,$22(A1)
    if (bne()) return tail(entry::result_d4_minus1);               // BNE.S   result_d4_minus1
    push_l(A0, 12);                                                // MOVE.L  A0,-(SP)
    movea_l(A0, A1, 4);                                            // MOVEA.L A1,A0
    if (jsr(entry::player_kill, 0x00FBE2, 0x00FBE8, 20)) return;   // JSR player_kill
    movea_l(A0, mem_l(postinc(SP)), 12);                           // MOVEA.L (SP)+,A0
    moveq(D4, -1, 4);                                              // MOVEQ   #-1,D4
    return rts();                                                  // RTS
}

// $00FBEE obj_solid_land: within draw_width and not rising, the player stands on top.
void obj_solid_land() {
    sub_w(D3, 4, 4);                                                           // SUBQ.W  #4,D3
    moveq(D1, 0, 4);                                                           // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                // MOVE.B  $19(A0),D1
    move_w(D2, D1, 4);                                                         // MOVE.W  D1,D2
    add_w(D2, D2, 4);                                                          // ADD.W   D2,D2
    add_w(D1, mem_w(A1 + obj_x), 12);                                          // ADD.W   $08(A1),D1
    sub_w(D1, mem_w(A0 + obj_x), 12);                                          // SUB.W   $08(A0),D1
    if (bmi()) return tail(entry::result_d4_zero_00FC28);                      // BMI.S   result_d4_zero_00FC28
    cmp_w(D1, D2, 4);                                                          // CMP.W   D2,D1
    if (bcc()) return tail(entry::result_d4_zero_00FC28);                      // BCC.S   result_d4_zero_00FC28
    tst_w(mem_w(A1 + obj_yvel), 12);                                           // TST.W   $12(A1)
    if (bmi()) return tail(entry::result_d4_zero_00FC28);                      // BMI.S   result_d4_zero_00FC28
    sub_w(mem_w(A1 + obj_y), D3, 16);                                          // SUB.W   D3,$0C(A1)
    sub_w(mem_w(A1 + obj_y), 1, 16);                                           // SUBQ.W  #1,$0C(A1)
    if (jsr(entry::obj_solid_attach_player, 0x00FC16, 0x00FC18, 18)) return;   // BSR.S   obj_solid_attach_player
    move_b(mem_b(A0 + obj_routine2), 2, 16);                                   // MOVE.B  #2,$25(A0)
    bset(mem_b(A0 + obj_status), status_player_standing, 20);                  // BSET    #3,$22(A0)
    moveq(D4, -1, 4);                                                          // MOVEQ   #-1,D4
    return rts();                                                              // RTS
}

// $00FC2C obj_solid_attach_player: release the object stood on so far, stand on A0.
void obj_solid_attach_player() {
    btst(mem_b(A1 + obj_status), player_status_on_object, 16);     // BTST    #3,$22(A1)
    if (beq()) goto l_attach;                                      // BEQ.S   l_attach
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + obj_ride_slot), 12);                     // MOVE.B  $3D(A1),D0
    lsl_w(D0, 6, 18);                                              // LSL.W   #6,D0
    add_l(D0, obj_table, 16);                                      // ADDI.L  #obj_table,D0
    movea_l(A2, D0, 4);                                            // MOVEA.L D0,A2
    bclr(mem_b(A2 + obj_status), status_player_standing, 20);      // BCLR    #3,$22(A2)
    clr_b(mem_b(A2 + obj_routine2), 16);                           // CLR.B   $25(A2)
l_attach:                                                          // $00FC4E
    move_w(D0, A0, 4);                                             // MOVE.W  A0,D0
    sub_w(D0, obj_table & 0xFFFF, 8);                              // SUBI.W  #$D000,D0
    lsr_w(D0, 6, 18);                                              // LSR.W   #6,D0
    and_w(D0, 0x7F, 8);                                            // ANDI.W  #$7F,D0
    move_b(mem_b(A1 + obj_ride_slot), D0, 12);                     // MOVE.B  D0,$3D(A1)
    move_b(mem_b(A1 + obj_angle), 0, 16);                          // MOVE.B  #0,$26(A1)
    move_w(mem_w(A1 + obj_yvel), 0, 16);                           // MOVE.W  #0,$12(A1)
    move_w(mem_w(A1 + obj_inertia), mem_w(A1 + obj_xvel), 20);     // MOVE.W  $10(A1),$14(A1)
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);        // BTST    #1,$22(A1)
    if (beq()) goto l_mark;                                        // BEQ.S   l_mark
    push_l(A0, 12);                                                // MOVE.L  A0,-(SP)
    movea_l(A0, A1, 4);                                            // MOVEA.L A1,A0
    if (jsr(entry::player_land, 0x00FC7C, 0x00FC82, 20)) return;   // JSR     player_land
    movea_l(A0, mem_l(postinc(SP)), 12);                           // MOVEA.L (SP)+,A0
l_mark:                                                            // $00FC84
    bset(mem_b(A1 + obj_status), player_status_on_object, 20);     // BSET    #3,$22(A1)
    bset(mem_b(A0 + obj_status), status_player_standing, 20);      // BSET    #3,$22(A0)
    return rts();                                                  // RTS
    // The breakable block's object code begins here, outside the object system.
}
