// floor_ceiling_platform.cpp — the floor-and-ceiling platform ($011FD4-$0121C1, its
// mappings follow): a solid block whose size comes from variant bits 4-6 and whose type
// routine from variant & $F; it dips under a standing player and falls to the floor, rises
// to the ceiling or creeps upward as its type parts say.
#include "platforms/floor_ceiling_platform.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"     // obj_floor_distance, obj_ceiling_distance, wall probes
#include "system/services.h"   // math_sine_cosine

using namespace kit;

// $011FD4 obj_floor_ceiling_platform: routine 0 the set-up, 2 the per-frame routine.
void obj_floor_ceiling_platform() {
    moveq(D0, 0, 4);                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);             // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(fcp_routines, D0)), 14);      // MOVE.W  fcp_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(fcp_routines, D1)), 14);   // JMP     fcp_routines(PC,D1.W)
}

// $011FEE obj_floor_ceiling_platform_init: drawing fields, size and frame from the size
// table, the start position, and the dip for every type but 0 and 7.
void obj_floor_ceiling_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), fcp_map, 24);                  // MOVE.L  #fcp_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), fcp_tile_base, 16);             // MOVE.W  #$43E6,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                        // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                        // MOVE.B  #3,$18(A0)
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                          // MOVE.B  $28(A0),D0
    lsr_w(D0, 3, 12);                                                 // LSR.W   #3,D0
    and_w(D0, 0x0E, 8);                                               // ANDI.W  #$E,D0
    lea(A2, idx_w(fcp_size_table, D0), 12);                           // LEA     fcp_size_table(PC,D0.W),A2
    move_b(mem_b(A0 + obj_draw_width), mem_b(postinc(A2)), 16);       // MOVE.B  (A2)+,$19(A0)
    move_b(mem_b(A0 + obj_half_height), mem_b(A2), 16);               // MOVE.B  (A2),$16(A0)
    lsr_w(D0, 1, 8);                                                  // LSR.W   #1,D0
    move_b(mem_b(A0 + obj_map_frame), D0, 12);                        // MOVE.B  D0,$1A(A0)
    move_w(mem_w(A0 + fcp_base_x), mem_w(A0 + obj_x), 20);            // MOVE.W  $08(A0),$34(A0)
    move_w(mem_w(A0 + fcp_base_y), mem_w(A0 + obj_y), 20);            // MOVE.W  $0C(A0),$30(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                          // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                               // ANDI.W  #$F,D0
    if (beq()) return tail(entry::obj_floor_ceiling_platform_main);   // BEQ.S   obj_floor_ceiling_platform_main
    cmp_w(D0, 7, 8);                                                  // CMPI.W  #7,D0
    if (beq()) return tail(entry::obj_floor_ceiling_platform_main);   // BEQ.S   obj_floor_ceiling_platform_main
    move_b(mem_b(A0 + fcp_dip), 1, 16);                               // MOVE.B  #1,$38(A0)
    return tail(entry::obj_floor_ceiling_platform_main);              // (falls into the per-frame routine)
}

// $01204C obj_floor_ceiling_platform_main: the type routine, then while drawn the solid
// contact (a standing player carried by the x change) and the dip, then display or delete
// on the start x.
void obj_floor_ceiling_platform_main() {
    push_w(mem_w(A0 + obj_x), 16);                                                    // MOVE.W  $08(A0),-(A7)
    moveq(D0, 0, 4);                                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                          // MOVE.B  $28(A0),D0
    and_w(D0, 0x0F, 8);                                                               // ANDI.W  #$F,D0
    add_w(D0, D0, 4);                                                                 // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(fcp_type_table, D0)), 14);                                 // MOVE.W  fcp_type_table(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(fcp_type_table, D1)), 0x012060, 0x012064, 22)) return;     // JSR     fcp_type_table(PC,D1.W)
    pop_w(D4, 8);                                                                     // MOVE.W  (A7)+,D4
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                            // TST.B   $01(A0)
    if (bpl()) goto l_01208C;                                                         // BPL.S   l_01208C
    moveq(D1, 0, 4);                                                                  // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);                                       // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                                                               // ADDI.W  #$B,D1
    moveq(D2, 0, 4);                                                                  // MOVEQ   #0,D2
    move_b(D2, mem_b(A0 + obj_half_height), 12);                                      // MOVE.B  $16(A0),D2
    move_w(D3, D2, 4);                                                                // MOVE.W  D2,D3
    add_w(D3, 1, 4);                                                                  // ADDQ.W  #1,D3
    if (jsr(entry::obj_solid_contact, 0x012080, 0x012084, 18)) return;                // BSR.W   obj_solid_contact
    move_b(mem_b(A0 + fcp_contact), D4, 12);                                          // MOVE.B  D4,$3F(A0)
    if (jsr(entry::obj_floor_ceiling_platform_dip, 0x012088, 0x01208C, 18)) return;   // BSR.W   obj_floor_ceiling_platform_dip
l_01208C:
    move_w(D0, mem_w(A0 + fcp_base_x), 12);      // MOVE.W  $34(A0),D0
    and_w(D0, 0xFF80, 8);                        // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);          // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                          // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                        // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                            // SUB.W   D1,D0
    if (scene_hook(0x0120A2)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);          // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);   // BHI.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// ---- Type parts (A0 = the platform; called from the per-frame routine) -------------------

// $0120C4 obj_floor_ceiling_platform_delay: Z set arms the delay while the player stands
// on the platform; Z clear counts it down and at 0 moves on to the next type, ending the dip.
// followed by: untranslated code at $0120E6
void obj_floor_ceiling_platform_delay() {
    if (bne()) goto l_0120D6;                                   // BNE.S   l_0120D6
    btst(mem_b(A0 + obj_status), status_player_standing, 16);   // BTST    #3,$22(A0)
    if (beq()) goto l_0120E4;                                   // BEQ.S   l_0120E4
    move_w(mem_w(A0 + fcp_delay), fcp_delay_frames, 16);        // MOVE.W  #$1E,$36(A0)
    return rts();                                               // RTS
l_0120D6:
    sub_w(mem_w(A0 + fcp_delay), 1, 16);     // SUBQ.W  #1,$36(A0)
    if (bne()) goto l_0120E4;                // BNE.S   l_0120E4
    add_b(mem_b(A0 + obj_variant), 1, 16);   // ADDQ.B  #1,$28(A0)
    clr_b(mem_b(A0 + fcp_dip), 16);          // CLR.B   $38(A0)
l_0120E4:
    return rts();   // RTS
}

// $0120EA obj_floor_ceiling_platform_fall: 8 more downward speed, then the floor probe.
void obj_floor_ceiling_platform_fall() {
    add_w(mem_w(A0 + obj_yvel), 8, 16);                                   // ADDQ.W  #8,$12(A0)
    if (jsr(entry::obj_floor_distance, 0x0120EE, 0x0120F2, 18)) return;   // BSR.W   obj_floor_distance
    return tail(entry::obj_floor_ceiling_platform_land);                  // (falls into the landing)
}

// $0120F2 obj_floor_ceiling_platform_land: D1 < 0 (the bottom inside the floor) puts the
// bottom 1 pixel inside the floor and stops the platform as type 0.
// followed by: untranslated code at $012106
void obj_floor_ceiling_platform_land() {
    tst_w(D1, 4);                         // TST.W   D1
    if (bpl()) goto l_012104;             // BPL.S   l_012104
    add_w(D1, 1, 4);                      // ADDQ.W  #1,D1
    add_w(mem_w(A0 + obj_y), D1, 16);     // ADD.W   D1,$0C(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);      // CLR.W   $12(A0)
    clr_b(mem_b(A0 + obj_variant), 16);   // CLR.B   $28(A0)
l_012104:
    return rts();   // RTS
}

// $01210C obj_floor_ceiling_platform_rise: 8 more upward speed, the ceiling probe; a top
// inside the ceiling is put back under it and the platform stops as type 0.
// followed by: untranslated code at $012126
void obj_floor_ceiling_platform_rise() {
    sub_w(mem_w(A0 + obj_yvel), 8, 16);                                     // SUBQ.W  #8,$12(A0)
    if (jsr(entry::obj_ceiling_distance, 0x012110, 0x012114, 18)) return;   // BSR.W   obj_ceiling_distance
    tst_w(D1, 4);                                                           // TST.W   D1
    if (bpl()) goto l_012124;                                               // BPL.S   l_012124
    sub_w(mem_w(A0 + obj_y), D1, 16);                                       // SUB.W   D1,$0C(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                        // CLR.W   $12(A0)
    clr_b(mem_b(A0 + obj_variant), 16);                                     // CLR.B   $28(A0)
l_012124:
    return rts();   // RTS
}

// $012146 obj_floor_ceiling_platform_creep: y moves by the step in D0 (at most 2 pixels
// up), then is kept out of the ceiling.
// followed by: untranslated code at $012160
void obj_floor_ceiling_platform_creep() {
    cmp_w(D0, -2, 8);           // CMPI.W  #-2,D0
    if (bge()) goto l_01214E;   // BGE.S   l_01214E
    moveq(D0, -2, 4);           // MOVEQ   #-2,D0
l_01214E:
    add_w(mem_w(A0 + obj_y), D0, 16);                                       // ADD.W   D0,$0C(A0)
    if (jsr(entry::obj_ceiling_distance, 0x012152, 0x012156, 18)) return;   // BSR.W   obj_ceiling_distance
    tst_w(D1, 4);                                                           // TST.W   D1
    if (bpl()) goto l_01215E;                                               // BPL.S   l_01215E
    sub_w(mem_w(A0 + obj_y), D1, 16);                                       // SUB.W   D1,$0C(A0)
l_01215E:
    return rts();   // RTS
}

// $012180 obj_floor_ceiling_platform_dip: the dip angle steps by 4 toward $40 while the
// player stands on the platform and back toward 0 when he does not; y = base y + the
// high word of sine(angle) x $400, written only when the angle moved.
void obj_floor_ceiling_platform_dip() {
    tst_b(mem_b(A0 + fcp_dip), 12);                             // TST.B   $38(A0)
    if (beq()) goto l_0121C0;                                   // BEQ.S   l_0121C0
    btst(mem_b(A0 + obj_status), status_player_standing, 16);   // BTST    #3,$22(A0)
    if (beq()) goto l_01219C;                                   // BEQ.S   l_01219C
    cmp_b(mem_b(A0 + fcp_dip_angle), fcp_dip_full, 16);         // CMPI.B  #$40,$3E(A0)
    if (beq()) goto l_0121C0;                                   // BEQ.S   l_0121C0
    add_b(mem_b(A0 + fcp_dip_angle), 4, 16);                    // ADDQ.B  #4,$3E(A0)
    bra();                                                      // BRA.S   l_0121A6
    goto l_0121A6;
l_01219C:
    tst_b(mem_b(A0 + fcp_dip_angle), 12);      // TST.B   $3E(A0)
    if (beq()) goto l_0121C0;                  // BEQ.S   l_0121C0
    sub_b(mem_b(A0 + fcp_dip_angle), 4, 16);   // SUBQ.B  #4,$3E(A0)
l_0121A6:
    moveq(D0, 0, 4);                                                    // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + fcp_dip_angle), 12);                          // MOVE.B  $3E(A0),D0
    if (jsr(entry::math_sine_cosine, 0x0121AC, 0x0121B2, 20)) return;   // JSR     (math_sine_cosine).L
    muls(D0, 0x400, 42);                                                // MULS.W  #$400,D0
    swap(D0, 4);                                                        // SWAP    D0
    add_w(D0, mem_w(A0 + fcp_base_y), 12);                              // ADD.W   $30(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                  // MOVE.W  D0,$0C(A0)
l_0121C0:
    return rts();   // RTS
}
