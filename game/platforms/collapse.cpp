// collapse.cpp — the collapsing ledge (sloped top) and the collapsing floor (flat top):
// once the player has stood on one, seven frames count down (on or off him) and the
// object breaks into one fragment per mapping piece of its broken frame. Each fragment
// waits its delay from a ROM table and then falls until it is no longer drawn; the first
// fragment is the object itself and keeps carrying a player who stood on it until its
// own delay is over.
#include "platforms/collapse.h"
#include "game_ram.h"   // zone
#include "kit.h"
#include "objects/contact.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "system/services.h"

using namespace kit;

// ---- Collapsing ledge ---------------------------------------------------------------------------

// $008210 obj_collapsing_ledge: routine 0 init, 2 waiting, 4 ridden, 6 fragment.
void obj_collapsing_ledge() {
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                          // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(collapsing_ledge_routines, D0)), 14);      // MOVE.W  collapsing_ledge_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(collapsing_ledge_routines, D1)), 14);   // JMP     collapsing_ledge_routines(PC,D1.W)
}

// $00822A collapsing_ledge_init: the ledge's fields; frame = variant; clipped by height.
void collapsing_ledge_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), ledge_map, 24);                // MOVE.L  #ledge_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), ledge_tile_base, 16);           // MOVE.W  #$4000,$02(A0)
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                          // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                        // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + collapse_delay), collapse_countdown, 16);       // MOVE.B  #7,$38(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x64, 16);                     // MOVE.B  #$64,$19(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(A0 + obj_variant), 20);   // MOVE.B  $28(A0),$1A(A0)
    move_b(mem_b(A0 + obj_half_height), 0x38, 16);                    // MOVE.B  #$38,$16(A0)
    bset(mem_b(A0 + obj_draw_flags), draw_flag_clip_height, 20);      // BSET    #4,$01(A0)
    return tail(entry::collapsing_ledge_wait);                        // (falls into routine 2)
}

// $008266 collapsing_ledge_wait: a ledge stood on before counts on and breaks at 0; the
// sloped landing test.
void collapsing_ledge_wait() {
    tst_b(mem_b(A0 + collapse_stood), 12);                                        // TST.B   $3A(A0)
    if (beq()) goto l_land;                                                       // BEQ.S   l_land
    tst_b(mem_b(A0 + collapse_delay), 12);                                        // TST.B   $38(A0)
    if (beq()) return tail(entry::collapsing_ledge_break_alone);                  // BEQ.W   collapsing_ledge_break_alone
    sub_b(mem_b(A0 + collapse_delay), 1, 16);                                     // SUBQ.B  #1,$38(A0)
l_land:                                                                           // $008278
    move_w(D1, ledge_half_width, 8);                                              // MOVE.W  #$30,D1
    lea(A2, collapsing_ledge_heights, 8);                                         // LEA     collapsing_ledge_heights(PC),A2
    if (bsr(entry::platform_check_land_sloped, 0x008280, 0x008284, 18)) return;   // BSR.W   platform_check_land_sloped
    return jmp(entry::obj_display_or_despawn, 12);                                // JMP     (obj_display_or_despawn).L
}

// $00828A collapsing_ledge_ridden: breaks at 0 with the rider; counts, then the carry.
void collapsing_ledge_ridden() {
    tst_b(mem_b(A0 + collapse_delay), 12);                   // TST.B   $38(A0)
    if (beq()) return tail(entry::collapsing_ledge_break);   // BEQ.W   collapsing_ledge_break
    move_b(mem_b(A0 + collapse_stood), 1, 16);               // MOVE.B  #1,$3A(A0)
    sub_b(mem_b(A0 + collapse_delay), 1, 16);                // SUBQ.B  #1,$38(A0)
    return tail(entry::collapsing_ledge_carry);              // (falls into the carry)
}

// $00829C collapsing_ledge_carry: the leave test and the sloped carry, then shown or
// despawned.
void collapsing_ledge_carry() {
    move_w(D1, ledge_half_width, 8);                                                // MOVE.W  #$30,D1
    if (bsr(entry::platform_check_leave, 0x0082A0, 0x0082A4, 18)) return;           // BSR.W   platform_check_leave
    move_w(D2, mem_w(A0 + obj_x), 12);                                              // MOVE.W  $08(A0),D2
    move_w(D1, ledge_half_width, 8);                                                // MOVE.W  #$30,D1
    lea(A2, collapsing_ledge_heights, 8);                                           // LEA     collapsing_ledge_heights(PC),A2
    if (bsr(entry::platform_carry_player_sloped, 0x0082B0, 0x0082B4, 18)) return;   // BSR.W   platform_carry_player_sloped
    return jmp(entry::obj_display_or_despawn, 12);                                  // JMP     (obj_display_or_despawn).L
}

// $0082BA collapsing_ledge_piece: a fragment's wait, then its fall; the first fragment
// carries its rider until its wait is over, then lets him go.
void collapsing_ledge_piece() {
    tst_b(mem_b(A0 + collapse_delay), 12);                                    // TST.B   $38(A0)
    if (beq()) return tail(entry::collapsing_ledge_piece_fall);               // BEQ.S   collapsing_ledge_piece_fall
    tst_b(mem_b(A0 + collapse_stood), 12);                                    // TST.B   $3A(A0)
    if (beq()) goto l_alone;                                                  // BEQ.S   l_alone
    sub_b(mem_b(A0 + collapse_delay), 1, 16);                                 // SUBQ.B  #1,$38(A0)
    if (bsr(entry::collapsing_ledge_carry, 0x0082CA, 0x0082CE, 18)) return;   // BSR.W   collapsing_ledge_carry
    lea(A1, abs_w(obj0), 8);                                                  // LEA     (obj0).W,A1
    btst(mem_b(A1 + obj_status), player_status_on_object, 16);                // BTST    #3,$22(A1)
    if (beq()) goto l_free;                                                   // BEQ.S   l_free
    tst_b(mem_b(A0 + collapse_delay), 12);                                    // TST.B   $38(A0)
    if (bne()) goto l_done;                                                   // BNE.S   l_done
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);                // BCLR    #3,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);                  // BCLR    #5,$22(A1)
    move_b(mem_b(A1 + obj_anim_prev), 1, 16);                                 // MOVE.B  #1,$1D(A1)
l_free:                                                                       // $0082F2
    move_b(mem_b(A0 + collapse_stood), 0, 16);                                // MOVE.B  #0,$3A(A0)
    move_b(mem_b(A0 + obj_routine), collapse_routine_piece, 16);              // MOVE.B  #6,$24(A0)
l_done:                                                                       // $0082FE
    return rts();                                                             // RTS
l_alone:                                                                      // $008300
    sub_b(mem_b(A0 + collapse_delay), 1, 16);                                 // SUBQ.B  #1,$38(A0)
    return jmp(entry::obj_queue_display, 12);                                 // JMP     (obj_queue_display).L
}

// $00830A collapsing_ledge_piece_fall: falls; deleted once it was not drawn.
void collapsing_ledge_piece_fall() {
    if (bsr(entry::obj_move_fall, 0x00830A, 0x00830E, 18)) return;       // BSR.W   obj_move_fall
    if (bsr(entry::obj_queue_display, 0x00830E, 0x008312, 18)) return;   // BSR.W   obj_queue_display
    tst_b(mem_b(A0 + obj_draw_flags), 12);                               // TST.B   $01(A0)
    if (bpl()) return tail(entry::collapsing_ledge_piece_delete);        // BPL.S collapsing_ledge_piece_delete
    return rts();                                                        // RTS
}

// $00831A collapsing_ledge_piece_delete: obj_delete, and return.
void collapsing_ledge_piece_delete() {
    if (bsr(entry::obj_delete, 0x00831A, 0x00831E, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}

// ---- Collapsing floor ---------------------------------------------------------------------------

// $008320 obj_collapsing_floor: routine 0 init, 2 waiting, 4 ridden, 6 fragment.
void obj_collapsing_floor() {
    moveq(D0, 0, 4);                                                  // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                          // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(collapsing_floor_routines, D0)), 14);      // MOVE.W  collapsing_floor_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(collapsing_floor_routines, D1)), 14);   // JMP     collapsing_floor_routines(PC,D1.W)
}

// $00833A collapsing_floor_init: the floor's fields; the zone's art (zone 3 also frames
// 2 and 3).
void collapsing_floor_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                          // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), floor_map, 24);              // MOVE.L  #floor_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), floor_tile_base, 16);         // MOVE.W  #$42B8,$02(A0)
    cmp_b(mem_b(abs_w(zone)), 3, 16);                               // CMPI.B  #3,(zone).W
    if (bne()) goto l_zone5;                                        // BNE.S   l_zone5
    move_w(mem_w(A0 + obj_tile_base), floor_tile_base_zone3, 16);   // MOVE.W  #$44E0,$02(A0)
    add_b(mem_b(A0 + obj_map_frame), 2, 16);                        // ADDQ.B  #2,$1A(A0)
l_zone5:                                                            // $00835E
    cmp_b(mem_b(abs_w(zone)), 5, 16);                               // CMPI.B  #5,(zone).W
    if (bne()) goto l_fields;                                       // BNE.S   l_fields
    move_w(mem_w(A0 + obj_tile_base), floor_tile_base_zone5, 16);   // MOVE.W  #$43F5,$02(A0)
l_fields:                                                           // $00836C
    or_b(mem_b(A0 + obj_draw_flags), 4, 20);                        // ORI.B   #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                      // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + collapse_delay), collapse_countdown, 16);     // MOVE.B  #7,$38(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x44, 16);                   // MOVE.B  #$44,$19(A0)
    return tail(entry::collapsing_floor_wait);                      // (falls into routine 2)
}

// $008384 collapsing_floor_wait: the countdown once stood on, the flat landing test; a
// floor with variant bit 7 faces the side the player stands on.
void collapsing_floor_wait() {
    tst_b(mem_b(A0 + collapse_stood), 12);                                 // TST.B   $3A(A0)
    if (beq()) goto l_land;                                                // BEQ.S   l_land
    tst_b(mem_b(A0 + collapse_delay), 12);                                 // TST.B   $38(A0)
    if (beq()) return tail(entry::collapsing_floor_break_alone);           // BEQ.W   collapsing_floor_break_alone
    sub_b(mem_b(A0 + collapse_delay), 1, 16);                              // SUBQ.B  #1,$38(A0)
l_land:                                                                    // $008396
    moveq(D1, floor_half_width, 4);                                        // MOVEQ   #$20,D1
    if (bsr(entry::platform_check_land, 0x008398, 0x00839C, 18)) return;   // BSR.W   platform_check_land
    tst_b(mem_b(A0 + obj_variant), 12);                                    // TST.B   $28(A0)
    if (bpl()) goto l_show;                                                // BPL.S   l_show
    btst(mem_b(A1 + obj_status), player_status_on_object, 16);             // BTST    #3,$22(A1)
    if (beq()) goto l_show;                                                // BEQ.S   l_show
    bclr(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 20);                 // BCLR    #0,$01(A0)
    move_w(D0, mem_w(A1 + obj_x), 12);                                     // MOVE.W  $08(A1),D0
    cmp_w(D0, mem_w(A0 + obj_x), 12);                                      // CMP.W   $08(A0),D0
    if (bcc()) goto l_show;                                                // BCC.S   l_show
    bset(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 20);                 // BSET    #0,$01(A0)
l_show:                                                                    // $0083C0
    return jmp(entry::obj_display_or_despawn, 12);                         // JMP     (obj_display_or_despawn).L
}

// $0083C6 collapsing_floor_ridden: breaks at 0 with the rider; counts, then the carry.
void collapsing_floor_ridden() {
    tst_b(mem_b(A0 + collapse_delay), 12);                   // TST.B   $38(A0)
    if (beq()) return tail(entry::collapsing_floor_break);   // BEQ.W   collapsing_floor_break
    move_b(mem_b(A0 + collapse_stood), 1, 16);               // MOVE.B  #1,$3A(A0)
    sub_b(mem_b(A0 + collapse_delay), 1, 16);                // SUBQ.B  #1,$38(A0)
    return tail(entry::collapsing_floor_carry);              // (falls into the carry)
}

// $0083D8 collapsing_floor_carry: the leave test and the flat carry, then shown or
// despawned.
void collapsing_floor_carry() {
    moveq(D1, floor_half_width, 4);                                          // MOVEQ   #$20,D1
    if (bsr(entry::platform_check_leave, 0x0083DA, 0x0083DE, 18)) return;    // BSR.W   platform_check_leave
    move_w(D2, mem_w(A0 + obj_x), 12);                                       // MOVE.W  $08(A0),D2
    if (bsr(entry::platform_carry_player, 0x0083E2, 0x0083E6, 18)) return;   // BSR.W   platform_carry_player
    return jmp(entry::obj_display_or_despawn, 12);                           // JMP     (obj_display_or_despawn).L
}

// $0083EC collapsing_floor_piece: a fragment's wait, then its fall; the first fragment
// carries its rider until its wait is over, then lets him go.
void collapsing_floor_piece() {
    tst_b(mem_b(A0 + collapse_delay), 12);                                    // TST.B   $38(A0)
    if (beq()) return tail(entry::collapsing_floor_piece_fall);               // BEQ.S   collapsing_floor_piece_fall
    tst_b(mem_b(A0 + collapse_stood), 12);                                    // TST.B   $3A(A0)
    if (beq()) goto l_alone;                                                  // BEQ.S   l_alone
    sub_b(mem_b(A0 + collapse_delay), 1, 16);                                 // SUBQ.B  #1,$38(A0)
    if (bsr(entry::collapsing_floor_carry, 0x0083FC, 0x008400, 18)) return;   // BSR.W   collapsing_floor_carry
    lea(A1, abs_w(obj0), 8);                                                  // LEA     (obj0).W,A1
    btst(mem_b(A1 + obj_status), player_status_on_object, 16);                // BTST    #3,$22(A1)
    if (beq()) goto l_free;                                                   // BEQ.S   l_free
    tst_b(mem_b(A0 + collapse_delay), 12);                                    // TST.B   $38(A0)
    if (bne()) goto l_done;                                                   // BNE.S   l_done
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);                // BCLR    #3,$22(A1)
    bclr(mem_b(A1 + obj_status), player_status_pushing, 20);                  // BCLR    #5,$22(A1)
    move_b(mem_b(A1 + obj_anim_prev), 1, 16);                                 // MOVE.B  #1,$1D(A1)
l_free:                                                                       // $008424
    move_b(mem_b(A0 + collapse_stood), 0, 16);                                // MOVE.B  #0,$3A(A0)
    move_b(mem_b(A0 + obj_routine), collapse_routine_piece, 16);              // MOVE.B  #6,$24(A0)
l_done:                                                                       // $008430
    return rts();                                                             // RTS
l_alone:                                                                      // $008432
    sub_b(mem_b(A0 + collapse_delay), 1, 16);                                 // SUBQ.B  #1,$38(A0)
    return jmp(entry::obj_queue_display, 12);                                 // JMP     (obj_queue_display).L
}

// $00843C collapsing_floor_piece_fall: falls; deleted once it was not drawn.
void collapsing_floor_piece_fall() {
    if (bsr(entry::obj_move_fall, 0x00843C, 0x008440, 18)) return;       // BSR.W   obj_move_fall
    if (bsr(entry::obj_queue_display, 0x008440, 0x008444, 18)) return;   // BSR.W   obj_queue_display
    tst_b(mem_b(A0 + obj_draw_flags), 12);                               // TST.B   $01(A0)
    if (bpl()) return tail(entry::collapsing_floor_piece_delete);        // BPL.S collapsing_floor_piece_delete
    return rts();                                                        // RTS
}

// $00844C collapsing_floor_piece_delete: obj_delete, and return.
void collapsing_floor_piece_delete() {
    if (bsr(entry::obj_delete, 0x00844C, 0x008450, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}

// $008452 collapsing_floor_break_alone: nobody to carry, then the break.
void collapsing_floor_break_alone() {
    move_b(mem_b(A0 + collapse_stood), 0, 16);    // MOVE.B  #0,$3A(A0)
    return tail(entry::collapsing_floor_break);   // (falls into the break)
}

// $008458 collapsing_floor_break: eight fragments with the delays that variant bit 0
// picks, from the next frame (whole + 1).
void collapsing_floor_break() {
    lea(A4, collapsing_floor_delays, 8);              // LEA     collapsing_floor_delays(PC),A4
    btst(mem_b(A0 + obj_variant), 0, 16);             // BTST    #0,$28(A0)
    if (beq()) goto l_count;                          // BEQ.S   l_count
    lea(A4, collapsing_floor_delays_b, 8);            // LEA     collapsing_floor_delays_b(PC),A4
l_count:                                              // $008468
    move_w(D1, floor_fragments - 1, 8);               // MOVE.W  #7,D1
    add_b(mem_b(A0 + obj_map_frame), 1, 16);          // ADDQ.B  #1,$1A(A0)
    return jmp(entry::collapse_into_fragments, 10);   // BRA.W   collapse_into_fragments
}

// $008474 collapsing_ledge_break_alone: nobody to carry, then the break.
void collapsing_ledge_break_alone() {
    move_b(mem_b(A0 + collapse_stood), 0, 16);    // MOVE.B  #0,$3A(A0)
    return tail(entry::collapsing_ledge_break);   // (falls into the break)
}

// $00847A collapsing_ledge_break: 25 fragments, from the frame two on.
void collapsing_ledge_break() {
    lea(A4, collapsing_ledge_delays, 8);           // LEA     collapsing_ledge_delays(PC),A4
    move_w(D1, ledge_fragments - 1, 8);            // MOVE.W  #$18,D1
    add_b(mem_b(A0 + obj_map_frame), 2, 16);       // ADDQ.B  #2,$1A(A0)
    return tail(entry::collapse_into_fragments);   // (falls into the break-up)
}

// $008486 collapse_into_fragments: the object becomes fragment 0 and free slots the
// others, one per piece of its frame (A4 the delays, D1 the count - 1); fragments the
// object loop has passed are queued now. Sound $B9.
// followed by: data
void collapse_into_fragments() {
    moveq(D0, 0, 4);                                                        // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_map_frame), 12);                              // MOVE.B  $1A(A0),D0
    add_w(D0, D0, 4);                                                       // ADD.W   D0,D0
    movea_l(A3, mem_l(A0 + obj_sprite_map), 16);                            // MOVEA.L $04(A0),A3
    adda_w(A3, mem_w(idx_w(A3, D0)), 18);                                   // ADDA.W  0(A3,D0.W),A3
    adda_w(A3, 1, 8);                                                       // ADDQ.W  #1,A3
    bset(mem_b(A0 + obj_draw_flags), draw_flag_single_piece, 20);           // BSET    #5,$01(A0)
    move_b(D4, mem_b(A0 + obj_id), 12);                                     // MOVE.B  0(A0),D4
    move_b(D5, mem_b(A0 + obj_draw_flags), 12);                             // MOVE.B  $01(A0),D5
    movea_l(A1, A0, 4);                                                     // MOVEA.L A0,A1
l_make:                                                                     // $0084A8
    move_b(mem_b(A1 + obj_routine), collapse_routine_piece, 16);            // MOVE.B  #6,$24(A1)
    move_b(mem_b(A1 + obj_id), D4, 12);                                     // MOVE.B  D4,0(A1)
    move_l(mem_l(A1 + obj_sprite_map), A3, 16);                             // MOVE.L  A3,$04(A1)
    move_b(mem_b(A1 + obj_draw_flags), D5, 12);                             // MOVE.B  D5,$01(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                       // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                       // MOVE.W  $0C(A0),$0C(A1)
    move_w(mem_w(A1 + obj_tile_base), mem_w(A0 + obj_tile_base), 20);       // MOVE.W  $02(A0),$02(A1)
    move_b(mem_b(A1 + obj_draw_level), mem_b(A0 + obj_draw_level), 20);     // MOVE.B  $18(A0),$18(A1)
    move_b(mem_b(A1 + obj_draw_width), mem_b(A0 + obj_draw_width), 20);     // MOVE.B  $19(A0),$19(A1)
    move_b(mem_b(A1 + collapse_delay), mem_b(postinc(A4)), 16);             // MOVE.B  (A4)+,$38(A1)
    cmpa_l(A1, A0, 6);                                                      // CMPA.L  A0,A1
    if (bcc()) goto l_next;                                                 // BCC.S   l_next
    if (bsr(entry::obj_queue_display_a1, 0x0084E0, 0x0084E4, 18)) return;   // BSR.W   obj_queue_display_a1
l_next:                                                                     // $0084E4
    if (dbf(D1)) goto l_find;                                               // DBF     D1,l_find
    bra();                                                                  // BRA.S   l_end
    goto l_end;
l_find:                                                              // $0084EA
    if (bsr(entry::obj_find_free, 0x0084EA, 0x0084EE, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_end;                                           // BNE.S   l_end
    adda_w(A3, 5, 8);                                                // ADDQ.W  #5,A3
    bra();                                                           // BRA.S   l_make
    goto l_make;
l_end:                                                                   // $0084F4
    if (bsr(entry::obj_queue_display, 0x0084F4, 0x0084F8, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, sound_collapse, 8);                                       // MOVE.W  #$B9,D0
    return jmp(entry::snd_request_b, 10);                                // BRA.W   snd_request_b
}
