// breakable_wall.cpp — the breakable wall: solid, until a rolled player runs into its
// side at $480 or more; he keeps his speed, 4 pixels farther from the wall, and the wall
// becomes eight fragments that fly apart, fall and vanish when no longer drawn. The break
// itself (obj_break_into_pieces) also serves another family's breakable block.
#include "platforms/breakable_wall.h"
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // snd_request_b

using namespace kit;

// $00D11C obj_breakable_wall: call the routine through the table, then the shared
// display-or-despawn test.
void obj_breakable_wall() {
    moveq(D0, 0, 4);                                                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                                 // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(breakable_wall_routines, D0)), 14);                               // MOVE.W  breakable_wall_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(breakable_wall_routines, D1)), 0x00D126, 0x00D12A, 22)) return;   // JSR     breakable_wall_routines(PC,D1.W)
    return jmp(entry::obj_display_or_despawn, 10);                                           // BRA.W   obj_display_or_despawn
}

// $00D134 breakable_wall_init: drawing fields; the variant is the frame.
void breakable_wall_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), breakable_wall_map, 24);        // MOVE.L  #breakable_wall_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), breakable_wall_tile_base, 16);   // MOVE.W  #$450F,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                         // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                      // MOVE.B  #$10,$19(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                         // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(A0 + obj_variant), 20);    // MOVE.B  $28(A0),$1A(A0)
    return tail(entry::breakable_wall_main);                           // (falls into routine 2)
}

// $00D15E breakable_wall_main: the player's xvel kept before the contact; a rolled
// player pushing its side at $480 or more breaks it, with the speed table of his side.
void breakable_wall_main() {
    move_w(mem_w(A0 + wall_hit_xvel), mem_w(abs_w(obj0 + obj_xvel)), 20);    // MOVE.W  (obj0+$10).W,$30(A0)
    moveq(D1, 0x1B, 4);                                                      // MOVEQ   #$1B,D1
    move_w(D2, 0x20, 8);                                                     // MOVE.W  #$20,D2
    move_w(D3, D2, 4);                                                       // MOVE.W  D2,D3
    move_w(D4, mem_w(A0 + obj_x), 12);                                       // MOVE.W  $08(A0),D4
    if (jsr(entry::obj_solid_contact, 0x00D170, 0x00D176, 20)) return;       // JSR     (obj_solid_contact).L
    btst(mem_b(A0 + obj_status), status_player_pushing, 16);                 // BTST    #5,$22(A0)
    if (bne()) goto l_check;                                                 // BNE.S   l_check
l_done:                                                                      // $00D17E
    return rts();                                                            // RTS
l_check:                                                                     // $00D180
    cmp_b(mem_b(A1 + obj_anim_id), 2, 16);                                   // CMPI.B  #2,$1C(A1)
    if (bne()) goto l_done;                                                  // BNE.S   l_done
    move_w(D0, mem_w(A0 + wall_hit_xvel), 12);                               // MOVE.W  $30(A0),D0
    if (bpl()) goto l_speed;                                                 // BPL.S   l_speed
    neg_w(D0, 4);                                                            // NEG.W   D0
l_speed:                                                                     // $00D190
    cmp_w(D0, wall_break_speed, 8);                                          // CMPI.W  #$480,D0
    if (bcs()) goto l_done;                                                  // BCS.S   l_done
    move_w(mem_w(A1 + obj_xvel), mem_w(A0 + wall_hit_xvel), 20);             // MOVE.W  $30(A0),$10(A1)
    add_w(mem_w(A1 + obj_x), 4, 16);                                         // ADDQ.W  #4,$08(A1)
    lea(A4, wall_fragment_speeds_right, 12);                                 // LEA     (wall_fragment_speeds_right).L,A4
    move_w(D0, mem_w(A0 + obj_x), 12);                                       // MOVE.W  $08(A0),D0
    cmp_w(D0, mem_w(A1 + obj_x), 12);                                        // CMP.W   $08(A1),D0
    if (bcs()) goto l_side;                                                  // BCS.S   l_side
    sub_w(mem_w(A1 + obj_x), 8, 16);                                         // SUBQ.W  #8,$08(A1)
    lea(A4, wall_fragment_speeds_left, 12);                                  // LEA     (wall_fragment_speeds_left).L,A4
l_side:                                                                      // $00D1BA
    move_w(mem_w(A1 + obj_inertia), mem_w(A1 + obj_xvel), 20);               // MOVE.W  $10(A1),$14(A1)
    bclr(mem_b(A0 + obj_status), status_player_pushing, 20);                 // BCLR    #5,$22(A0)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);                 // BCLR    #5,$22(A1)
    moveq(D1, 7, 4);                                                         // MOVEQ   #7,D1
    move_w(D2, fragment_gravity, 8);                                         // MOVE.W  #$70,D2
    if (jsr(entry::obj_break_into_pieces, 0x00D1D2, 0x00D1D6, 18)) return;   // BSR.W   obj_break_into_pieces
    return tail(entry::wall_fragment);                                       // (falls into the fragment)
}

// $00D1D6 wall_fragment: fly and fall; deleted on the first frame after one in which it
// was not drawn.
void wall_fragment() {
    if (jsr(entry::obj_move, 0x00D1D6, 0x00D1DA, 18)) return;            // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), fragment_gravity, 20);                   // ADDI.W  #$70,$12(A0)
    if (jsr(entry::obj_queue_display, 0x00D1E0, 0x00D1E4, 18)) return;   // BSR.W   obj_queue_display
    tst_b(mem_b(A0 + obj_draw_flags), 12);                               // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_delete);                           // BPL.W   obj_delete
    return rts();                                                        // RTS
}

// $00D1EE obj_break_into_pieces: the object in A0 becomes the first of D1 + 1 fragments
// (routine 4, its own type), one per mapping piece of its frame, with the speeds at A4;
// fragments in slots before A0's are moved once (gravity D2) and queued at once. Fewer
// are made when the table is full. Ends with sound $CB.
void obj_break_into_pieces() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_map_frame), 12);                      // MOVE.B  $1A(A0),D0
    add_w(D0, D0, 4);                                               // ADD.W   D0,D0
    movea_l(A3, mem_l(A0 + obj_sprite_map), 16);                    // MOVEA.L $04(A0),A3
    adda_w(A3, mem_w(idx_w(A3, D0)), 18);                           // ADDA.W  (A3,D0.W),A3
    adda_w(A3, 1, 8);                                               // ADDQ.W  #1,A3
    bset(mem_b(A0 + obj_draw_flags), draw_flag_single_piece, 20);   // BSET    #5,$01(A0)
    move_b(D4, mem_b(A0), 8);                                       // MOVE.B  (A0),D4
    move_b(D5, mem_b(A0 + obj_draw_flags), 12);                     // MOVE.B  $01(A0),D5
    movea_l(A1, A0, 4);                                             // MOVEA.L A0,A1
    bra();                                                          // BRA.S   l_fill
    goto l_fill;
l_slot:                                                                     // $00D210
    if (jsr(entry::obj_find_free, 0x00D210, 0x00D214, 18)) return;          // BSR.W   obj_find_free
    if (bne()) goto l_end;                                                  // BNE.S   l_end
    adda_w(A3, fragment_piece_size, 8);                                     // ADDQ.W  #5,A3
l_fill:                                                                     // $00D218
    move_b(mem_b(A1 + obj_routine), fragment_routine, 16);                  // MOVE.B  #4,$24(A1)
    move_b(mem_b(A1), D4, 8);                                               // MOVE.B  D4,(A1)
    move_l(mem_l(A1 + obj_sprite_map), A3, 16);                             // MOVE.L  A3,$04(A1)
    move_b(mem_b(A1 + obj_draw_flags), D5, 12);                             // MOVE.B  D5,$01(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                       // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                       // MOVE.W  $0C(A0),$0C(A1)
    move_w(mem_w(A1 + obj_tile_base), mem_w(A0 + obj_tile_base), 20);       // MOVE.W  $02(A0),$02(A1)
    move_b(mem_b(A1 + obj_draw_level), mem_b(A0 + obj_draw_level), 20);     // MOVE.B  $18(A0),$18(A1)
    move_b(mem_b(A1 + obj_draw_width), mem_b(A0 + obj_draw_width), 20);     // MOVE.B  $19(A0),$19(A1)
    move_w(mem_w(A1 + obj_xvel), mem_w(postinc(A4)), 16);                   // MOVE.W  (A4)+,$10(A1)
    move_w(mem_w(A1 + obj_yvel), mem_w(postinc(A4)), 16);                   // MOVE.W  (A4)+,$12(A1)
    cmpa_l(A1, A0, 6);                                                      // CMPA.L  A0,A1
    if (bcc()) goto l_next;                                                 // BCC.S   l_next
    movem_store_l(predec(SP), regs(D2, D3, A0), 32);                        // MOVEM.L D2-D3/A0,-(SP)
    movea_l(A0, A1, 4);                                                     // MOVEA.L A1,A0
    if (jsr(entry::obj_move, 0x00D258, 0x00D25C, 18)) return;               // BSR.W   obj_move
    movem_load_l(regs(D2, D3, A0), postinc(SP), 36);                        // MOVEM.L (SP)+,D2-D3/A0
    add_w(mem_w(A1 + obj_yvel), D2, 16);                                    // ADD.W   D2,$12(A1)
    if (jsr(entry::obj_queue_display_a1, 0x00D264, 0x00D268, 18)) return;   // BSR.W   obj_queue_display_a1
l_next:                                                                     // $00D268
    if (dbf(D1)) goto l_slot;                                               // DBF     D1,l_slot
l_end:                                                                      // $00D26C
    move_w(D0, sound_break, 8);                                             // MOVE.W  #$CB,D0
    return jmp(entry::snd_request_b, 12);                                   // JMP     (snd_request_b).L
}
