// zone_platform_b.cpp — the second zone platform ($015C12-$015F67 with its routine table
// at $015C20, size table at $015C24 and movement table at $015D88; the mappings follow):
// a solid platform sized by its variant that slides home, drops and returns, or slides
// down-left once its switch is set, with one platform at a time in zone 1.
#include "platforms/zone_platform_b.h"
#include "game_ram.h"   // zone, scrl
#include "objects/obj_record.h"

#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"

using namespace kit;

namespace {

// D0 = the platform's respawn number; Z set when it has none.
void zpb_respawn_index() {
    moveq(D0, 0, 4);                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);   // MOVE.B  $23(A0),D0
}

// x = home x - the offset, or home x - ($80 - the offset) when placed mirrored.
void zpb_place_x() {
    move_w(D0, mem_w(A0 + zpb_offset), 12);           // MOVE.W  $3A(A0),D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_sub;                            // BEQ.S   l_sub
    neg_w(D0, 4);                                     // NEG.W   D0
    add_w(D0, zpb_x_span, 8);                         // ADDI.W  #zpb_x_span,D0
l_sub:                                                // +$12
    move_w(D1, mem_w(A0 + zpb_home_x), 12);           // MOVE.W  $34(A0),D1
    sub_w(D1, D0, 4);                                 // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_x), D1, 12);                // MOVE.W  D1,$08(A0)
}

// y = base y + the offset, or base y + ($38 - the offset) when placed mirrored.
void zpb_place_y() {
    move_w(D0, mem_w(A0 + zpb_offset), 12);           // MOVE.W  $3A(A0),D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (beq()) goto l_add;                            // BEQ.S   l_add
    neg_w(D0, 4);                                     // NEG.W   D0
    add_w(D0, zpb_y_span, 8);                         // ADDI.W  #zpb_y_span,D0
l_add:                                                // +$12
    move_w(D1, mem_w(A0 + zpb_base_y), 12);           // MOVE.W  $30(A0),D1
    add_w(D1, D0, 4);                                 // ADD.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);                // MOVE.W  D1,$0C(A0)
}

}   // namespace

// $015C12 obj_zone_platform_b: routine 0 init, 2 update.
void obj_zone_platform_b() {
    moveq(D0, 0, 4);                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);             // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(zpb_routines, D0)), 14);      // MOVE.W  zpb_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(zpb_routines, D1)), 14);   // JMP     zpb_routines(PC,D1.W)
}

// $015C38 obj_zone_platform_b_init: size and frame from the size entry, the art (zone 1's
// own, where a second platform, or the one at x $A80 after its slide, removes itself and
// is placed again later), the home position and travel; a switch platform takes its type
// from the size entry and frees its respawn entry at once.
void obj_zone_platform_b_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                         // ADDQ.B  #2,$24(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D0
    lsr_w(D0, 2, 10);                                              // LSR.W   #2,D0
    and_w(D0, 0x1C, 8);                                            // ANDI.W  #$1C,D0
    lea(A1, idx_w(zpb_size_table, D0), 12);                        // LEA     zpb_size_table(PC,D0.W),A1
    move_b(mem_b(A0 + obj_draw_width), mem_b(postinc(A1)), 16);    // MOVE.B  (A1)+,$19(A0)
    move_b(mem_b(A0 + obj_half_height), mem_b(postinc(A1)), 16);   // MOVE.B  (A1)+,$16(A0)
    lsr_w(D0, 2, 10);                                              // LSR.W   #2,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                     // MOVE.B  D0,$1A(A0)
    move_l(mem_l(A0 + obj_sprite_map), zpb_map, 24);               // MOVE.L  #zpb_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), zpb_tile_base, 16);          // MOVE.W  #zpb_tile_base,$02(A0)
    cmp_b(mem_b(abs_w(zone)), 1, 16);                              // CMPI.B  #1,(zone).W
    if (bne()) goto l_common;                                      // BNE.S   l_common
    bset(mem_b(abs_w(zpb_zone1_flag)), 0, 20);                     // BSET    #0,(zpb_zone1_flag).W
    if (beq()) goto l_first;                                       // BEQ.S   l_first
l_remove:                                                          // $015C76
    zpb_respawn_index();
    if (beq()) goto l_delete;                                     // BEQ.S   l_delete
    lea(A2, abs_w(respawn_flags), 8);                             // LEA     (respawn_flags).W,A2
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);                         // BCLR    #7,2(A2,D0.W)
l_delete:                                                         // $015C88
    return jmp(entry::obj_delete, 12);                            // JMP     (obj_delete).L
l_first:                                                          // $015C8E
    move_w(mem_w(A0 + obj_tile_base), zpb_tile_base_zone1, 16);   // MOVE.W  #zpb_tile_base_zone1,$02(A0)
    cmp_w(mem_w(A0 + obj_x), zpb_kept_x, 16);                     // CMPI.W  #zpb_kept_x,$08(A0)
    if (bne()) goto l_common;                                     // BNE.S   l_common
    zpb_respawn_index();
    if (beq()) goto l_common;                  // BEQ.S   l_common
    lea(A2, abs_w(respawn_flags), 8);          // LEA     (respawn_flags).W,A2
    btst(mem_b(idx_w(A2, D0, 2)), 0, 18);      // BTST    #0,2(A2,D0.W)
    if (beq()) goto l_common;                  // BEQ.S   l_common
    clr_b(mem_b(abs_w(zpb_zone1_flag)), 16);   // CLR.B   (zpb_zone1_flag).W
    bra();                                     // BRA.S   l_remove
    goto l_remove;
l_common:                                                          // $015CB6
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                       // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                     // MOVE.B  #4,$18(A0)
    move_w(mem_w(A0 + zpb_home_x), mem_w(A0 + obj_x), 20);         // MOVE.W  $08(A0),$34(A0)
    move_w(mem_w(A0 + zpb_base_y), mem_w(A0 + obj_y), 20);         // MOVE.W  $0C(A0),$30(A0)
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A1)), 8);                             // MOVE.B  (A1)+,D0
    move_w(mem_w(A0 + zpb_travel), D0, 12);                        // MOVE.W  D0,$3C(A0)
    tst_b(mem_b(A0 + obj_variant), 12);                            // TST.B   $28(A0)
    if (bpl()) return tail(entry::obj_zone_platform_b_update);     // BPL.S   obj_zone_platform_b_update
    moveq(D0, 0x0F, 4);                                            // MOVEQ   #$F,D0
    and_b(D0, mem_b(A0 + obj_variant), 12);                        // AND.B   $28(A0),D0
    move_b(mem_b(A0 + zpb_switch), D0, 12);                        // MOVE.B  D0,$3E(A0)
    move_b(mem_b(A0 + obj_variant), mem_b(A1), 16);                // MOVE.B  (A1),$28(A0)
    cmp_b(mem_b(A0 + obj_variant), zpb_clip_type, 16);             // CMPI.B  #zpb_clip_type,$28(A0)
    if (bne()) goto l_respawn;                                     // BNE.S   l_respawn
    bset(mem_b(A0 + obj_draw_flags), draw_flag_clip_height, 20);   // BSET    #4,$01(A0)
l_respawn:                                                         // $015CF8
    zpb_respawn_index();
    if (beq()) return tail(entry::obj_zone_platform_b_update);   // BEQ.S   obj_zone_platform_b_update
    lea(A2, abs_w(respawn_flags), 8);                            // LEA     (respawn_flags).W,A2
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);                        // BCLR    #7,2(A2,D0.W)
    return tail(entry::obj_zone_platform_b_update);              // (falls into the update)
}

// $015D0A obj_zone_platform_b_update: the movement of variant & $F, the solid contact while
// drawn (a standing player moves with the platform's change of x), then the range test on
// the home x. Leaving in zone 1 frees the zone's flag and the respawn entry.
void obj_zone_platform_b_update() {
    push_w(mem_w(A0 + obj_x), 16);                                                  // MOVE.W  $08(A0),-(A7)
    moveq(D0, 0, 4);                                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                        // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                                             // ANDI.W  #$F,D0
    add_w(D0, D0, 4);                                                               // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(zpb_move_table, D0)), 14);                               // MOVE.W  zpb_move_table(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(zpb_move_table, D1)), 0x015D1E, 0x015D22, 22)) return;   // JSR     zpb_move_table(PC,D1.W)
    pop_w(D4, 8);                                                                   // MOVE.W  (A7)+,D4
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                          // TST.B   $01(A0)
    if (bpl()) goto l_range;                                                        // BPL.S   l_range
    moveq(D1, 0, 4);                                                                // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                     // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                                                             // ADDI.W  #$B,D1
    moveq(D2, 0, 4);                                                                // MOVEQ   #0,D2
    move_b(D2, mem_b(A0 + obj_half_height), 12);                                    // MOVE.B  $16(A0),D2
    move_w(D3, D2, 4);                                                              // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                                // ADDQ.W  #1,D3
    if (jsr(entry::obj_solid_contact, 0x015D3E, 0x015D42, 18)) return;              // BSR.W   obj_solid_contact
l_range:                                                                            // $015D42
    move_w(D0, mem_w(A0 + zpb_home_x), 12);                                         // MOVE.W  $34(A0),D0
    and_w(D0, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                               // SUB.W   D1,D0
    if (scene_hook(0x015D58)) return;           // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);         // CMPI.W  #$280,D0
    if (bhi()) goto l_leave;                    // BHI.S   l_leave
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
l_leave:                                        // $015D64
    cmp_b(mem_b(abs_w(zone)), 1, 16);           // CMPI.B  #1,(zone).W
    if (bne()) goto l_delete;                   // BNE.S   l_delete
    clr_b(mem_b(abs_w(zpb_zone1_flag)), 16);    // CLR.B   (zpb_zone1_flag).W
    zpb_respawn_index();
    if (beq()) goto l_delete;               // BEQ.S   l_delete
    lea(A2, abs_w(respawn_flags), 8);       // LEA     (respawn_flags).W,A2
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);   // BCLR    #7,2(A2,D0.W)
l_delete:                                   // $015D82
    return jmp(entry::obj_delete, 12);      // JMP     (obj_delete).L
}

// ---- Movements (A0 = the platform; Z set = waiting, from the zpb_moving test before each)

// $015E06 obj_zone_platform_b_slide_home: waiting, the counter runs down by 1 and the slide
// starts when it reaches exactly 0; moving, the offset shrinks by 2 a frame, and at 0 the
// platform takes the previous movement type and forgets its started slide.
// followed by: untranslated code at $015E58
void obj_zone_platform_b_slide_home() {
    if (bne()) goto l_move;                  // BNE.S   l_move
    sub_w(mem_w(A0 + zpb_wait), 1, 16);      // SUBQ.W  #1,$36(A0)
    if (bne()) goto l_place;                 // BNE.S   l_place
    move_b(mem_b(A0 + zpb_moving), 1, 16);   // MOVE.B  #1,$38(A0)
l_move:                                      // $015E14
    tst_w(mem_w(A0 + zpb_offset), 12);       // TST.W   $3A(A0)
    if (beq()) goto l_home;                  // BEQ.S   l_home
    sub_w(mem_w(A0 + zpb_offset), 2, 16);    // SUBQ.W  #2,$3A(A0)
    bra();                                   // BRA.S   l_place
    goto l_place;
l_home:                                      // $015E20
    sub_b(mem_b(A0 + obj_variant), 1, 16);   // SUBQ.B  #1,$28(A0)
    clr_b(mem_b(A0 + zpb_moving), 16);       // CLR.B   $38(A0)
    zpb_respawn_index();
    if (beq()) goto l_place;                // BEQ.S   l_place
    lea(A2, abs_w(respawn_flags), 8);       // LEA     (respawn_flags).W,A2
    bclr(mem_b(idx_w(A2, D0, 2)), 0, 22);   // BCLR    #0,2(A2,D0.W)
l_place:                                    // $015E3A
    zpb_place_x();
    return rts();   // RTS
}

// $015E5C obj_zone_platform_b_drop_slow_return: moving, 8 px a frame out to the travel;
// waiting, back 1 px a frame, then a rest of 60 frames at home before the next drop (none
// before the first).
// followed by: untranslated code at $015EAC
void obj_zone_platform_b_drop_slow_return() {
    if (bne()) goto l_move;                 // BNE.S   l_move
    tst_w(mem_w(A0 + zpb_offset), 12);      // TST.W   $3A(A0)
    if (beq()) goto l_rest;                 // BEQ.S   l_rest
    sub_w(mem_w(A0 + zpb_offset), 1, 16);   // SUBQ.W  #1,$3A(A0)
    bra();                                  // BRA.S   l_place
    goto l_place;
l_rest:                                           // $015E6A
    sub_w(mem_w(A0 + zpb_wait), 1, 16);           // SUBQ.W  #1,$36(A0)
    if (bpl()) goto l_place;                      // BPL.S   l_place
    move_w(mem_w(A0 + zpb_wait), zpb_rest, 16);   // MOVE.W  #zpb_rest,$36(A0)
    move_b(mem_b(A0 + zpb_moving), 1, 16);        // MOVE.B  #1,$38(A0)
l_move:                                           // $015E7C
    add_w(mem_w(A0 + zpb_offset), 8, 16);         // ADDQ.W  #8,$3A(A0)
    move_w(D0, mem_w(A0 + zpb_offset), 12);       // MOVE.W  $3A(A0),D0
    cmp_w(D0, mem_w(A0 + zpb_travel), 12);        // CMP.W   $3C(A0),D0
    if (bne()) goto l_place;                      // BNE.S   l_place
    clr_b(mem_b(A0 + zpb_moving), 16);            // CLR.B   $38(A0)
l_place:                                          // $015E8E
    zpb_place_y();
    return rts();   // RTS
}

// $015EB0 obj_zone_platform_b_drop_and_return: 8 px a frame out to the travel and back,
// resting 61 frames at the far end and 60 at home between drops.
// followed by: untranslated code at $015F0E
void obj_zone_platform_b_drop_and_return() {
    if (bne()) goto l_move;                 // BNE.S   l_move
    tst_w(mem_w(A0 + zpb_offset), 12);      // TST.W   $3A(A0)
    if (beq()) goto l_rest;                 // BEQ.S   l_rest
    sub_w(mem_w(A0 + zpb_offset), 8, 16);   // SUBQ.W  #8,$3A(A0)
    bra();                                  // BRA.S   l_place
    goto l_place;
l_rest:                                           // $015EBE
    sub_w(mem_w(A0 + zpb_wait), 1, 16);           // SUBQ.W  #1,$36(A0)
    if (bpl()) goto l_place;                      // BPL.S   l_place
    move_w(mem_w(A0 + zpb_wait), zpb_rest, 16);   // MOVE.W  #zpb_rest,$36(A0)
    move_b(mem_b(A0 + zpb_moving), 1, 16);        // MOVE.B  #1,$38(A0)
l_move:                                           // $015ED0
    move_w(D0, mem_w(A0 + zpb_offset), 12);       // MOVE.W  $3A(A0),D0
    cmp_w(D0, mem_w(A0 + zpb_travel), 12);        // CMP.W   $3C(A0),D0
    if (beq()) goto l_far;                        // BEQ.S   l_far
    add_w(mem_w(A0 + zpb_offset), 8, 16);         // ADDQ.W  #8,$3A(A0)
    bra();                                        // BRA.S   l_place
    goto l_place;
l_far:                                            // $015EE0
    sub_w(mem_w(A0 + zpb_wait), 1, 16);           // SUBQ.W  #1,$36(A0)
    if (bpl()) goto l_place;                      // BPL.S   l_place
    move_w(mem_w(A0 + zpb_wait), zpb_rest, 16);   // MOVE.W  #zpb_rest,$36(A0)
    clr_b(mem_b(A0 + zpb_moving), 16);            // CLR.B   $38(A0)
l_place:                                          // $015EF0
    zpb_place_y();
    return rts();   // RTS
}

// $015F12 obj_zone_platform_b_switch_slide: waits for bit 0 of its switch byte, records the
// started slide in bit 0 of its respawn entry, then moves 1 px left and half a pixel down
// a frame (its home x with it) until x is exactly $980, where it becomes movement type 0.
void obj_zone_platform_b_switch_slide() {
    if (bne()) goto l_move;                   // BNE.S   l_move
    moveq(D0, 0, 4);                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + zpb_switch), 12);   // MOVE.B  $3E(A0),D0
    lea(A2, abs_w(switch_flags), 8);          // LEA     (switch_flags).W,A2
    btst(mem_b(idx_w(A2, D0)), 0, 18);        // BTST    #0,(A2,D0.W)
    if (bne()) goto l_start;                  // BNE.S   l_start
    return rts();                             // RTS
l_start:                                      // $015F28
    move_b(mem_b(A0 + zpb_moving), 1, 16);    // MOVE.B  #1,$38(A0)
    zpb_respawn_index();
    if (beq()) goto l_move;                                  // BEQ.S   l_move
    lea(A2, abs_w(respawn_flags), 8);                        // LEA     (respawn_flags).W,A2
    bset(mem_b(idx_w(A2, D0, 2)), 0, 22);                    // BSET    #0,2(A2,D0.W)
l_move:                                                      // $015F40
    sub_l(mem_l(A0 + obj_x), 0x10000, 32);                   // SUBI.L  #$10000,$08(A0)
    add_l(mem_l(A0 + obj_y), 0x8000, 32);                    // ADDI.L  #$8000,$0C(A0)
    move_w(mem_w(A0 + zpb_home_x), mem_w(A0 + obj_x), 20);   // MOVE.W  $08(A0),$34(A0)
    cmp_w(mem_w(A0 + obj_x), zpb_slide_end, 16);             // CMPI.W  #zpb_slide_end,$08(A0)
    if (bne()) goto l_ret;                                   // BNE.S   l_ret
    clr_b(mem_b(A0 + obj_variant), 16);                      // CLR.B   $28(A0)
    clr_b(mem_b(A0 + zpb_moving), 16);                       // CLR.B   $38(A0)
l_ret:                                                       // $015F66
    return rts();                                            // RTS
}
