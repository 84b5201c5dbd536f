// rotating_chain.cpp — the rotating chain ($010782-$010951; the links' display branch and
// the mappings follow): the placed object is the outer piece and creates its links as
// objects of its own type, keeping their slot numbers; each frame it turns the angle and
// places every piece on the spoke, and it deletes the whole chain when its centre leaves
// the range. In zone 1 it is a harmless chain with a harmful ball at its end.
#include "platforms/rotating_chain.h"
#include "game_ram.h"   // zone, scrl
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // math_sine_cosine

using namespace kit;

// $010782 obj_rotating_chain: routine 0 the init, 2 the update, 4 a link ($010952).
void obj_rotating_chain() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(chain_routines, D0)), 14);      // MOVE.W  chain_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(chain_routines, D1)), 14);   // JMP     chain_routines(PC,D1.W)
}

// $010796 obj_rotating_chain_init: drawing fields, the centre, the speed from the variant's
// high nibble and the start angle from the flip bits; then variant & 7 pieces besides the
// chain object (one fewer with bit 3: no piece at the centre), 16 pixels apart, created
// while free slots last, and the chain object's own slot at the end of the list.
void obj_rotating_chain_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), chain_map, 24);                    // MOVE.L  #chain_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), chain_tile_base, 16);               // MOVE.W  #$3BA,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                            // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                            // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                            // MOVE.B  #8,$19(A0)
    move_w(mem_w(A0 + chain_centre_x), mem_w(A0 + obj_x), 20);            // MOVE.W  $08(A0),$3A(A0)
    move_w(mem_w(A0 + chain_centre_y), mem_w(A0 + obj_y), 20);            // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + obj_touch_type), 0x98, 16);                         // MOVE.B  #$98,$20(A0)
    cmp_b(mem_b(abs_w(zone)), 1, 16);                                     // CMPI.B  #1,(zone).W
    if (bne()) goto l_speed;                                              // BNE.S   l_speed
    clr_b(mem_b(A0 + obj_touch_type), 16);                                // CLR.B   $20(A0)
    move_w(mem_w(A0 + obj_tile_base), chain_tile_base_z1, 16);            // MOVE.W  #$310,$02(A0)
    move_l(mem_l(A0 + obj_sprite_map), chain_map_ball, 24);               // MOVE.L  #chain_map_ball,$04(A0)
l_speed:                                                                  // $0107E6
    move_b(D1, mem_b(A0 + obj_variant), 12);                              // MOVE.B  $28(A0),D1
    and_b(D1, 0xF0, 8);                                                   // ANDI.B  #$F0,D1
    ext_w(D1, 4);                                                         // EXT.W   D1
    asl_w(D1, 3, 12);                                                     // ASL.W   #3,D1
    move_w(mem_w(A0 + chain_speed), D1, 12);                              // MOVE.W  D1,$3E(A0)
    move_b(D0, mem_b(A0 + obj_status), 12);                               // MOVE.B  $22(A0),D0
    ror_b(D0, 2, 10);                                                     // ROR.B   #2,D0
    and_b(D0, 0xC0, 8);                                                   // ANDI.B  #$C0,D0
    move_b(mem_b(A0 + obj_angle), D0, 12);                                // MOVE.B  D0,$26(A0)
    lea(A2, A0 + chain_link_count, 8);                                    // LEA     $29(A0),A2
    moveq(D1, 0, 4);                                                      // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_variant), 12);                              // MOVE.B  $28(A0),D1
    and_w(D1, 7, 8);                                                      // ANDI.W  #7,D1
    move_b(mem_b(postinc(A2)), 0, 12);                                    // MOVE.B  #0,(A2)+
    move_w(D3, D1, 4);                                                    // MOVE.W  D1,D3
    lsl_w(D3, 4, 14);                                                     // LSL.W   #4,D3
    move_b(mem_b(A0 + chain_distance), D3, 12);                           // MOVE.B  D3,$3C(A0)
    sub_w(D1, 1, 4);                                                      // SUBQ.W  #1,D1
    if (bcs()) goto l_own_slot;                                           // BCS.S   l_own_slot
    btst(mem_b(A0 + obj_variant), 3, 16);                                 // BTST    #3,$28(A0)
    if (beq()) goto l_link;                                               // BEQ.S   l_link
    sub_w(D1, 1, 4);                                                      // SUBQ.W  #1,D1
    if (bcs()) goto l_own_slot;                                           // BCS.S   l_own_slot
l_link:                                                                   // $01082E
    if (jsr(entry::obj_find_free, 0x01082E, 0x010834, 20)) return;        // JSR     (obj_find_free).L
    if (bne()) goto l_own_slot;                                           // BNE.S   l_own_slot
    add_b(mem_b(A0 + chain_link_count), 1, 20);                           // ADDI.B  #1,$29(A0)
    move_w(D5, A1, 4);                                                    // MOVE.W  A1,D5
    sub_w(D5, obj_table & 0xFFFF, 8);                                     // SUBI.W  #$D000,D5
    lsr_w(D5, 6, 18);                                                     // LSR.W   #6,D5
    and_w(D5, 0x7F, 8);                                                   // ANDI.W  #$7F,D5
    move_b(mem_b(postinc(A2)), D5, 8);                                    // MOVE.B  D5,(A2)+
    move_b(mem_b(A1 + obj_routine), 4, 16);                               // MOVE.B  #4,$24(A1)
    move_b(mem_b(A1), mem_b(A0), 12);                                     // MOVE.B  (A0),(A1)
    move_l(mem_l(A1 + obj_sprite_map), mem_l(A0 + obj_sprite_map), 28);   // MOVE.L  $04(A0),$04(A1)
    move_w(mem_w(A1 + obj_tile_base), mem_w(A0 + obj_tile_base), 20);     // MOVE.W  $02(A0),$02(A1)
    move_b(mem_b(A1 + obj_draw_flags), mem_b(A0 + obj_draw_flags), 20);   // MOVE.B  $01(A0),$01(A1)
    move_b(mem_b(A1 + obj_draw_level), mem_b(A0 + obj_draw_level), 20);   // MOVE.B  $18(A0),$18(A1)
    move_b(mem_b(A1 + obj_draw_width), mem_b(A0 + obj_draw_width), 20);   // MOVE.B  $19(A0),$19(A1)
    move_b(mem_b(A1 + obj_touch_type), mem_b(A0 + obj_touch_type), 20);   // MOVE.B  $20(A0),$20(A1)
    sub_b(D3, 0x10, 8);                                                   // SUBI.B  #$10,D3
    move_b(mem_b(A1 + chain_distance), D3, 12);                           // MOVE.B  D3,$3C(A1)
    cmp_b(mem_b(abs_w(zone)), 1, 16);                                     // CMPI.B  #1,(zone).W
    if (bne()) goto l_next;                                               // BNE.S   l_next
    tst_b(D3, 4);                                                         // TST.B   D3
    if (bne()) goto l_next;                                               // BNE.S   l_next
    move_b(mem_b(A1 + obj_map_frame), 2, 16);                             // MOVE.B  #2,$1A(A1)
l_next:                                                                   // $010890
    if (dbf(D1)) goto l_link;                                             // DBF     D1,l_link
l_own_slot:                                                               // $010894
    move_w(D5, A0, 4);                                                    // MOVE.W  A0,D5
    sub_w(D5, obj_table & 0xFFFF, 8);                                     // SUBI.W  #$D000,D5
    lsr_w(D5, 6, 18);                                                     // LSR.W   #6,D5
    and_w(D5, 0x7F, 8);                                                   // ANDI.W  #$7F,D5
    move_b(mem_b(postinc(A2)), D5, 8);                                    // MOVE.B  D5,(A2)+
    cmp_b(mem_b(abs_w(zone)), 1, 16);                                     // CMPI.B  #1,(zone).W
    if (bne()) return tail(entry::obj_rotating_chain_update);             // BNE.S   obj_rotating_chain_update
    move_b(mem_b(A0 + obj_touch_type), 0x8B, 16);                         // MOVE.B  #$8B,$20(A0)
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                             // MOVE.B  #1,$1A(A0)
    return tail(entry::obj_rotating_chain_update);                        // (falls into the update)
}

// $0108B6 obj_rotating_chain_update: place the pieces, then the range test.
void obj_rotating_chain_update() {
    if (jsr(entry::obj_rotating_chain_place, 0x0108B6, 0x0108BA, 18)) return;   // BSR.W   obj_rotating_chain_place
    return jmp(entry::obj_rotating_chain_despawn, 10);                          // BRA.W   obj_rotating_chain_despawn
}

// $0108BE obj_rotating_chain_place: the angle moves on by the speed; each listed piece
// (links first, the chain object last) goes to the centre + its distance times the cosine
// and sine of the angle, divided by 256.
void obj_rotating_chain_place() {
    move_w(D0, mem_w(A0 + chain_speed), 12);                            // MOVE.W  $3E(A0),D0
    add_w(mem_w(A0 + obj_angle), D0, 16);                               // ADD.W   D0,$26(A0)
    move_b(D0, mem_b(A0 + obj_angle), 12);                              // MOVE.B  $26(A0),D0
    if (jsr(entry::math_sine_cosine, 0x0108CA, 0x0108D0, 20)) return;   // JSR     (math_sine_cosine).L
    move_w(D2, mem_w(A0 + chain_centre_y), 12);                         // MOVE.W  $38(A0),D2
    move_w(D3, mem_w(A0 + chain_centre_x), 12);                         // MOVE.W  $3A(A0),D3
    lea(A2, A0 + chain_link_count, 8);                                  // LEA     $29(A0),A2
    moveq(D6, 0, 4);                                                    // MOVEQ   #0,D6
    move_b(D6, mem_b(postinc(A2)), 8);                                  // MOVE.B  (A2)+,D6
l_place_link:                                                           // $0108E0
    moveq(D4, 0, 4);                                                    // MOVEQ   #0,D4
    move_b(D4, mem_b(postinc(A2)), 8);                                  // MOVE.B  (A2)+,D4
    lsl_w(D4, 6, 18);                                                   // LSL.W   #6,D4
    add_l(D4, obj_table, 16);                                           // ADDI.L  #obj_table,D4
    movea_l(A1, D4, 4);                                                 // MOVEA.L D4,A1
    moveq(D4, 0, 4);                                                    // MOVEQ   #0,D4
    move_b(D4, mem_b(A1 + chain_distance), 12);                         // MOVE.B  $3C(A1),D4
    move_l(D5, D4, 4);                                                  // MOVE.L  D4,D5
    muls(D4, D0, 38);                                                   // MULS.W  D0,D4
    asr_l(D4, 8, 24);                                                   // ASR.L   #8,D4
    muls(D5, D1, 38);                                                   // MULS.W  D1,D5
    asr_l(D5, 8, 24);                                                   // ASR.L   #8,D5
    add_w(D4, D2, 4);                                                   // ADD.W   D2,D4
    add_w(D5, D3, 4);                                                   // ADD.W   D3,D5
    move_w(mem_w(A1 + obj_y), D4, 12);                                  // MOVE.W  D4,$0C(A1)
    move_w(mem_w(A1 + obj_x), D5, 12);                                  // MOVE.W  D5,$08(A1)
    if (dbf(D6)) goto l_place_link;                                     // DBF     D6,l_place_link
    return rts();                                                       // RTS
}

// $010910 obj_rotating_chain_despawn: the range test on the centre: the chain object is
// queued (its links queue themselves), or every listed piece is cleared.
void obj_rotating_chain_despawn() {
    move_w(D0, mem_w(A0 + chain_centre_x), 12);                      // MOVE.W  $3A(A0),D0
    and_w(D0, 0xFF80, 8);                                            // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                              // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                              // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                            // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                // SUB.W   D1,D0
    if (scene_hook(0x010926)) return;                                // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                              // CMPI.W  #$280,D0
    if (bhi()) goto l_delete_links;                                  // BHI.S   l_delete_links
    return jmp(entry::obj_queue_display, 12);                        // JMP     (obj_queue_display).L
l_delete_links:                                                      // $010932
    moveq(D2, 0, 4);                                                 // MOVEQ   #0,D2
    lea(A2, A0 + chain_link_count, 8);                               // LEA     $29(A0),A2
    move_b(D2, mem_b(postinc(A2)), 8);                               // MOVE.B  (A2)+,D2
l_delete_link:                                                       // $01093A
    moveq(D0, 0, 4);                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A2)), 8);                               // MOVE.B  (A2)+,D0
    lsl_w(D0, 6, 18);                                                // LSL.W   #6,D0
    add_l(D0, obj_table, 16);                                        // ADDI.L  #obj_table,D0
    movea_l(A1, D0, 4);                                              // MOVEA.L D0,A1
    if (jsr(entry::obj_delete_a1, 0x010948, 0x01094C, 18)) return;   // BSR.W   obj_delete_a1
    if (dbf(D2)) goto l_delete_link;                                 // DBF     D2,l_delete_link
    return rts();                                                    // RTS
}
