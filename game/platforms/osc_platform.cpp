// osc_platform.cpp — the oscillator platforms with their child list, and the trail
// hazard that the sinking platform creates. The platform's top is a ROM heightmap of
// one byte per 2-pixel column; the player stands on it through the heightmap contact
// and carry routines. The child list is a count byte at +$36 followed by slot numbers;
// the platform writes its sink offset into every child and deletes the whole list when
// it was not drawn in the last sprite build.
#include "platforms/osc_platform.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/contact.h"   // obj_solid_contact_heightmap
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "system/services.h"   // snd_request_b, math_sine_cosine

using namespace kit;

namespace {

// D1 = draw_width + $B: the half width of the platform's contact box.
void contact_half_width() {
    moveq(D1, 0, 4);                              // MOVEQ   #0,D1
    move_b(D1, mem_b(A0 + obj_draw_width), 12);   // MOVE.B  $19(A0),D1
    add_w(D1, 0x0B, 8);                           // ADDI.W  #$B,D1
}

// A1 = the record of the slot number in the next child-list byte (A2)+ (number x $40 +
// $D000, sign-extended).
void child_record() {
    moveq(D0, 0, 4);            // MOVEQ   #0,D0
    move_b(D0, mem_b(A2), 8);   // MOVE.B  (A2),D0
}
void child_record_address() {
    lsl_w(D0, 6, 18);       // LSL.W   #6,D0
    add_w(D0, 0xD000, 8);   // ADDI.W  #$D000,D0
    movea_w(A1, D0, 4);     // MOVEA.W D0,A1
}

}   // namespace

// ---- Oscillator platform -----------------------------------------------------------------------

// $00AEB8 obj_oscillator_platform: routine 0 init, 2 main.
void obj_oscillator_platform() {
    moveq(D0, 0, 4);                                          // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                  // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(osc_plat_routines, D0)), 14);      // MOVE.W  osc_plat_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(osc_plat_routines, D1)), 14);   // JMP     osc_plat_routines(PC,D1.W)
}

// $00AED6 osc_platform_init: drawing fields, the base position, the size entry of
// variant bits 4-6 (heightmap, map_frame, draw_width), variant & $F, half height $40 and
// the vertical clip by it.
void osc_platform_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                         // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), osc_plat_map, 24);          // MOVE.L  #osc_plat_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), osc_plat_tile_base, 16);     // MOVE.W  #$C000,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                     // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 5, 16);                     // MOVE.B  #5,$18(A0)
    move_w(mem_w(A0 + osc_plat_base_y), mem_w(A0 + obj_y), 20);    // MOVE.W  $0C(A0),$2C(A0)
    move_w(mem_w(A0 + osc_plat_base_x), mem_w(A0 + obj_x), 20);    // MOVE.W  $08(A0),$2A(A0)
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                       // MOVE.B  $28(A0),D0
    lsr_w(D0, 2, 10);                                              // LSR.W   #2,D0
    and_w(D0, 0x1C, 8);                                            // ANDI.W  #$1C,D0
    lea(A2, idx_w(osc_plat_sizes, D0), 12);                        // LEA     osc_plat_sizes(PC,D0.W),A2
    move_w(D0, mem_w(postinc(A2)), 8);                             // MOVE.W  (A2)+,D0
    lea(A1, idx_w(osc_plat_sizes, D0), 12);                        // LEA     osc_plat_sizes(PC,D0.W),A1
    move_l(mem_l(A0 + osc_plat_heightmap), A1, 16);                // MOVE.L  A1,$30(A0)
    move_b(mem_b(A0 + obj_map_frame), mem_b(postinc(A2)), 16);     // MOVE.B  (A2)+,$1A(A0)
    move_b(mem_b(A0 + obj_draw_width), mem_b(A2), 16);             // MOVE.B  (A2),$19(A0)
    and_b(mem_b(A0 + obj_variant), 0x0F, 20);                      // ANDI.B  #$F,$28(A0)
    move_b(mem_b(A0 + obj_half_height), 0x40, 16);                 // MOVE.B  #$40,$16(A0)
    bset(mem_b(A0 + obj_draw_flags), draw_flag_clip_height, 20);   // BSET    #4,$01(A0)
    return tail(entry::osc_platform_main);                         // (falls into the main)
}

// $00AF34 osc_platform_main: move; then the standing player is released or carried on
// the heightmap, or, with nobody standing, the heightmap contact runs.
void osc_platform_main() {
    if (jsr(entry::osc_platform_move, 0x00AF34, 0x00AF38, 18)) return;   // BSR.W   osc_platform_move
    tst_b(mem_b(A0 + obj_routine2), 12);                                 // TST.B   $25(A0)
    if (beq()) return tail(entry::osc_platform_solid);                   // BEQ.S   osc_platform_solid
    contact_half_width();
    if (jsr(entry::platform_check_leave, 0x00AF48, 0x00AF4C, 18)) return;   // BSR.W   platform_check_leave
    btst(mem_b(A1 + obj_status), status_player_standing, 16);               // BTST    #3,$22(A1)
    if (bne()) return tail(entry::osc_platform_carry);                      // BNE.S   osc_platform_carry
    move_b(mem_b(A0 + obj_routine2), 0, 16);                                // MOVE.B  #0,$25(A0)
    return jmp(entry::osc_platform_display, 10);                            // BRA.S   osc_platform_display
}

// $00AF5C osc_platform_carry: the player's feet on the heightmap; the platform never
// moves in x, so he is not carried sideways.
void osc_platform_carry() {
    contact_half_width();
    movea_l(A2, mem_l(A0 + osc_plat_heightmap), 16);                                // MOVEA.L $30(A0),A2
    move_w(D2, mem_w(A0 + obj_x), 12);                                              // MOVE.W  $08(A0),D2
    if (jsr(entry::platform_carry_player_sloped, 0x00AF6E, 0x00AF72, 18)) return;   // BSR.W   platform_carry_player_sloped
    return jmp(entry::osc_platform_display, 10);                                    // BRA.S   osc_platform_display
}

// $00AF74 osc_platform_solid: the heightmap contact, $20 high ($30 for map_frame 2).
void osc_platform_solid() {
    contact_half_width();
    move_w(D2, 0x20, 8);                                                           // MOVE.W  #$20,D2
    cmp_b(mem_b(A0 + obj_map_frame), 2, 16);                                       // CMPI.B  #2,$1A(A0)
    if (bne()) goto l_contact;                                                     // BNE.S   l_contact
    move_w(D2, 0x30, 8);                                                           // MOVE.W  #$30,D2
l_contact:                                                                         // $00AF8E
    movea_l(A2, mem_l(A0 + osc_plat_heightmap), 16);                               // MOVEA.L $30(A0),A2
    if (jsr(entry::obj_solid_contact_heightmap, 0x00AF92, 0x00AF96, 18)) return;   // BSR.W   obj_solid_contact_heightmap
    return tail(entry::osc_platform_display);                                      // (falls into the display)
}

// $00AF96 osc_platform_display: queue for display, then the child cleanup or range test.
void osc_platform_display() {
    if (jsr(entry::obj_queue_display, 0x00AF96, 0x00AF9A, 18)) return;   // BSR.W   obj_queue_display
    return jmp(entry::osc_platform_despawn, 10);                         // BRA.W   osc_platform_despawn
}

// $00AF9E osc_platform_move: the movement of variant bits 0-2 through osc_plat_moves.
void osc_platform_move() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);               // MOVE.B  $28(A0),D0
    and_w(D0, 7, 8);                                       // ANDI.W  #7,D0
    add_w(D0, D0, 4);                                      // ADD.W   D0,D0
    move_w(D1, mem_w(idx_w(osc_plat_moves, D0)), 14);      // MOVE.W  osc_plat_moves(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(osc_plat_moves, D1)), 14);   // JMP     osc_plat_moves(PC,D1.W)
}

// $00AFC0 osc_platform_move_osc0: oscillator 0's high byte over a span of $20.
void osc_platform_move_osc0() {
    move_b(D0, mem_b(abs_w(osc0_value_hi)), 12);    // MOVE.B  (osc0_value_hi).W,D0
    move_w(D1, 0x20, 8);                            // MOVE.W  #$20,D1
    return jmp(entry::osc_platform_move_osc, 10);   // BRA.S   osc_platform_move_osc
}

// $00AFCA osc_platform_move_osc1: oscillator 1 over $30.
void osc_platform_move_osc1() {
    move_b(D0, mem_b(abs_w(osc1_value)), 12);       // MOVE.B  (osc1_value).W,D0
    move_w(D1, 0x30, 8);                            // MOVE.W  #$30,D1
    return jmp(entry::osc_platform_move_osc, 10);   // BRA.S   osc_platform_move_osc
}

// $00AFD4 osc_platform_move_osc2: oscillator 2 over $40.
void osc_platform_move_osc2() {
    move_b(D0, mem_b(abs_w(osc2_value)), 12);       // MOVE.B  (osc2_value).W,D0
    move_w(D1, 0x40, 8);                            // MOVE.W  #$40,D1
    return jmp(entry::osc_platform_move_osc, 10);   // BRA.S   osc_platform_move_osc
}

// $00AFDE osc_platform_move_osc3: oscillator 3 over $60.
void osc_platform_move_osc3() {
    move_b(D0, mem_b(abs_w(osc3_value)), 12);    // MOVE.B  (osc3_value).W,D0
    move_w(D1, 0x60, 8);                         // MOVE.W  #$60,D1
    return tail(entry::osc_platform_move_osc);   // (falls into the common tail)
}

// $00AFE6 osc_platform_move_osc: y = base y - D0, with D0 = D1 - D0 first when variant
// bit 3 (reverse) is set.
void osc_platform_move_osc() {
    btst(mem_b(A0 + obj_variant), 3, 16);          // BTST    #3,$28(A0)
    if (beq()) goto l_set_y;                       // BEQ.S   l_set_y
    neg_w(D0, 4);                                  // NEG.W   D0
    add_w(D0, D1, 4);                              // ADD.W   D1,D0
l_set_y:                                           // $00AFF2
    move_w(D1, mem_w(A0 + osc_plat_base_y), 12);   // MOVE.W  $2C(A0),D1
    sub_w(D1, D0, 4);                              // SUB.W   D0,D1
    move_w(mem_w(A0 + obj_y), D1, 12);             // MOVE.W  D1,$0C(A0)
    return rts();                                  // RTS
}

// $00AFFE osc_platform_move_sink: the sink angle rises by 4 to $40 while ridden and
// falls by 2 to 0 otherwise; y = base y + sine / 16. At angle $20 the first time, the
// trail hazard is created 64 pixels left; every child then takes the sink offset.
void osc_platform_move_sink() {
    move_b(D0, mem_b(A0 + osc_plat_sink_angle), 12);   // MOVE.B  $34(A0),D0
    tst_b(mem_b(A0 + obj_routine2), 12);               // TST.B   $25(A0)
    if (beq()) goto l_sink_back;                       // BEQ.S   l_sink_back
    add_b(D0, 4, 4);                                   // ADDQ.B  #4,D0
    cmp_b(D0, 0x40, 8);                                // CMPI.B  #$40,D0
    if (bcs()) goto l_angle;                           // BCS.S   l_angle
    moveq(D0, 0x40, 4);                                // MOVEQ   #$40,D0
    bra();                                             // BRA.S   l_angle
    goto l_angle;
l_sink_back:                                                                   // $00B014
    sub_b(D0, 2, 4);                                                           // SUBQ.B  #2,D0
    if (bcc()) goto l_angle;                                                   // BCC.S   l_angle
    moveq(D0, 0, 4);                                                           // MOVEQ   #0,D0
l_angle:                                                                       // $00B01A
    move_b(mem_b(A0 + osc_plat_sink_angle), D0, 12);                           // MOVE.B  D0,$34(A0)
    if (jsr(entry::math_sine_cosine, 0x00B01E, 0x00B024, 20)) return;          // JSR     (math_sine_cosine).L
    lsr_w(D0, 4, 14);                                                          // LSR.W   #4,D0
    move_w(D1, D0, 4);                                                         // MOVE.W  D0,D1
    add_w(D0, mem_w(A0 + osc_plat_base_y), 12);                                // ADD.W   $2C(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                         // MOVE.W  D0,$0C(A0)
    cmp_b(mem_b(A0 + osc_plat_sink_angle), 0x20, 16);                          // CMPI.B  #$20,$34(A0)
    if (bne()) goto l_move_trail;                                              // BNE.S   l_move_trail
    tst_b(mem_b(A0 + osc_plat_trail_made), 12);                                // TST.B   $35(A0)
    if (bne()) goto l_move_trail;                                              // BNE.S   l_move_trail
    move_b(mem_b(A0 + osc_plat_trail_made), 1, 16);                            // MOVE.B  #1,$35(A0)
    if (jsr(entry::obj_find_free_after, 0x00B044, 0x00B048, 18)) return;       // BSR.W   obj_find_free_after
    if (bne()) goto l_move_trail;                                              // BNE.S   l_move_trail
    move_b(mem_b(A1 + obj_id), obj_id_trail_hazard, 16);                       // MOVE.B  #$35,$00(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                          // MOVE.W  $08(A0),$08(A1)
    sub_w(mem_w(A1 + obj_x), 0x40, 20);                                        // SUBI.W  #$40,$08(A1)
    move_w(mem_w(A1 + trail_base_y), mem_w(A0 + osc_plat_base_y), 20);         // MOVE.W  $2C(A0),$2C(A1)
    add_w(mem_w(A1 + trail_base_y), 8, 16);                                    // ADDQ.W  #8,$2C(A1)
    sub_w(mem_w(A1 + trail_base_y), 3, 16);                                    // SUBQ.W  #3,$2C(A1)
    move_l(mem_l(A1 + trail_heightmap), mem_l(A0 + osc_plat_heightmap), 28);   // MOVE.L  $30(A0),$30(A1)
    move_l(mem_l(A1 + trail_owner), A0, 16);                                   // MOVE.L  A0,$38(A1)
    movea_l(A2, A0, 4);                                                        // MOVEA.L A0,A2
    if (jsr(entry::child_list_add, 0x00B076, 0x00B07A, 18)) return;            // BSR.W   child_list_add
l_move_trail:                                                                  // $00B07A
    lea(A2, A0 + child_count, 8);                                              // LEA     $36(A0),A2
    moveq(D2, 0, 4);                                                           // MOVEQ   #0,D2
    move_b(D2, mem_b(postinc(A2)), 8);                                         // MOVE.B  (A2)+,D2
    sub_w(D2, 1, 4);                                                           // SUBQ.W  #1,D2
    if (bcs()) goto l_done;                                                    // BCS.S   l_done
l_trail_link:                                                                  // $00B086
    moveq(D0, 0, 4);                                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(postinc(A2)), 8);                                         // MOVE.B  (A2)+,D0
    child_record_address();
    move_w(mem_w(A1 + trail_sink_offset), D1, 12);   // MOVE.W  D1,$3C(A1)
    if (dbf(D2)) goto l_trail_link;                  // DBF     D2,l_trail_link
l_done:                                              // $00B09A
    return rts();                                    // RTS
}

// $00B09C child_list_add: append the slot number of the record at A1 to the child list
// of the owner at A2 (no capacity check). Changes D0 and A2.
void child_list_add() {
    lea(A2, A2 + child_count, 8);    // LEA     $36(A2),A2
    moveq(D0, 0, 4);                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A2), 8);        // MOVE.B  (A2),D0
    add_b(mem_b(A2), 1, 12);         // ADDQ.B  #1,(A2)
    lea(A2, idx_w(A2, D0, 1), 12);   // LEA     $01(A2,D0.W),A2
    move_w(D0, A1, 4);               // MOVE.W  A1,D0
    sub_w(D0, 0xD000, 8);            // SUBI.W  #$D000,D0
    lsr_w(D0, 6, 18);                // LSR.W   #6,D0
    and_w(D0, 0x7F, 8);              // ANDI.W  #$7F,D0
    move_b(mem_b(A2), D0, 8);        // MOVE.B  D0,(A2)
    return rts();                    // RTS
}

// $00B0BA osc_platform_despawn: a platform with a trail that was not drawn deletes its
// children (and skips the range test); else the range test on the x at init deletes it
// out of range.
void osc_platform_despawn() {
    tst_b(mem_b(A0 + osc_plat_trail_made), 12);             // TST.B   $35(A0)
    if (beq()) goto l_range;                                // BEQ.S   l_range
    tst_b(mem_b(A0 + obj_draw_flags), 12);                  // TST.B   $01(A0)
    if (bpl()) return tail(entry::child_list_delete_all);   // BPL.S   child_list_delete_all
l_range:                                                    // $00B0C6
    move_w(D0, mem_w(A0 + osc_plat_base_x), 12);            // MOVE.W  $2A(A0),D0
    and_w(D0, 0xFF80, 8);                                   // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                     // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                     // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                   // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                       // SUB.W   D1,D0
    if (scene_hook(osc_plat_range_hook)) return;            // (widened only, not in the game: the scene renderer's hook; changes: flow -> return, D0)
    cmp_w(D0, obj_despawn_distance, 8);                     // CMPI.W  #$280,D0
    if (bhi()) return tail(entry::obj_delete);              // BHI.W   obj_delete
    return rts();                                           // RTS
}

// $00B0E6 child_list_delete_all: delete every child of the owner at A0 and empty the
// list; then the sink angle and the trail flag start over. An empty list returns at once.
// followed by: data
void child_list_delete_all() {
    lea(A2, A0 + child_count, 8);        // LEA     $36(A0),A2
    moveq(D2, 0, 4);                     // MOVEQ   #0,D2
    move_b(D2, mem_b(A2), 8);            // MOVE.B  (A2),D2
    move_b(mem_b(postinc(A2)), 0, 12);   // MOVE.B  #0,(A2)+
    sub_w(D2, 1, 4);                     // SUBQ.W  #1,D2
    if (bcs()) goto l_rts;               // BCS.S   l_rts
l_loop:                                  // $00B0F6
    child_record();
    move_b(mem_b(postinc(A2)), 0, 12);   // MOVE.B  #0,(A2)+
    child_record_address();
    if (jsr(entry::obj_delete_a1, 0x00B106, 0x00B10A, 18)) return;   // BSR.W   obj_delete_a1
    if (dbf(D2)) goto l_loop;                                        // DBF     D2,l_loop
    move_b(mem_b(A0 + osc_plat_trail_made), 0, 16);                  // MOVE.B  #0,$35(A0)
    move_b(mem_b(A0 + osc_plat_sink_angle), 0, 16);                  // MOVE.B  #0,$34(A0)
l_rts:                                                               // $00B11A
    return rts();                                                    // RTS
}

// ---- Trail hazard ------------------------------------------------------------------------------

// $00B1DC obj_trail_hazard: routine 0 init, 2 run (first object), 4 stay (copy).
void obj_trail_hazard() {
    moveq(D0, 0, 4);                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);               // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(trail_routines, D0)), 14);      // MOVE.W  trail_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(trail_routines, D1)), 14);   // JMP     trail_routines(PC,D1.W)
}

// $00B1F0 trail_init: drawing and touch fields, the start x, sound $C8; the first object
// (variant 0) runs on, a copy goes to routine 4.
void trail_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), trail_map, 24);               // MOVE.L  #trail_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), trail_tile_base, 16);          // MOVE.W  #$0345,$02(A0)
    move_w(mem_w(A0 + trail_start_x), mem_w(A0 + obj_x), 20);        // MOVE.W  $08(A0),$2A(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 1, 16);                       // MOVE.B  #1,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), 0x8B, 16);                    // MOVE.B  #$8B,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                       // MOVE.B  #8,$19(A0)
    move_w(D0, sound_trail_hazard, 8);                               // MOVE.W  #$C8,D0
    if (jsr(entry::snd_request_b, 0x00B224, 0x00B22A, 20)) return;   // JSR     (snd_request_b).L
    tst_b(mem_b(A0 + obj_variant), 12);                              // TST.B   $28(A0)
    if (beq()) return tail(entry::trail_run);                        // BEQ.S   trail_run
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    return jmp(entry::trail_stay, 10);                               // BRA.W   trail_stay
}

// $00B238 trail_run: y from the heightmap column (x - start x + $C) / 2 and the sink
// offset; a pixel right a frame while that sum is below $84, and a copy at each x where
// x + 8 is a multiple of 16 while it is below $80.
void trail_run() {
    movea_l(A1, mem_l(A0 + trail_heightmap), 16);                               // MOVEA.L $30(A0),A1
    move_w(D1, mem_w(A0 + obj_x), 12);                                          // MOVE.W  $08(A0),D1
    sub_w(D1, mem_w(A0 + trail_start_x), 12);                                   // SUB.W   $2A(A0),D1
    add_w(D1, 0x0C, 8);                                                         // ADDI.W  #$C,D1
    move_w(D0, D1, 4);                                                          // MOVE.W  D1,D0
    lsr_w(D0, 1, 8);                                                            // LSR.W   #1,D0
    move_b(D0, mem_b(idx_w(A1, D0)), 14);                                       // MOVE.B  $00(A1,D0.W),D0
    neg_w(D0, 4);                                                               // NEG.W   D0
    add_w(D0, mem_w(A0 + trail_base_y), 12);                                    // ADD.W   $2C(A0),D0
    move_w(D2, D0, 4);                                                          // MOVE.W  D0,D2
    add_w(D0, mem_w(A0 + trail_sink_offset), 12);                               // ADD.W   $3C(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);                                          // MOVE.W  D0,$0C(A0)
    cmp_w(D1, 0x84, 8);                                                         // CMPI.W  #$84,D1
    if (bcc()) goto l_display;                                                  // BCC.S   l_display
    add_l(mem_l(A0 + obj_x), 0x10000, 32);                                      // ADDI.L  #$10000,$08(A0)
    cmp_w(D1, 0x80, 8);                                                         // CMPI.W  #$80,D1
    if (bcc()) goto l_display;                                                  // BCC.S   l_display
    move_l(D0, mem_l(A0 + obj_x), 16);                                          // MOVE.L  $08(A0),D0
    add_l(D0, 0x80000, 16);                                                     // ADDI.L  #$80000,D0
    and_l(D0, 0xFFFFF, 16);                                                     // ANDI.L  #$FFFFF,D0
    if (bne()) goto l_display;                                                  // BNE.S   l_display
    if (jsr(entry::obj_find_free_after, 0x00B286, 0x00B28A, 18)) return;        // BSR.W   obj_find_free_after
    if (bne()) goto l_display;                                                  // BNE.S   l_display
    move_b(mem_b(A1 + obj_id), obj_id_trail_hazard, 16);                        // MOVE.B  #$35,$00(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                           // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + trail_base_y), D2, 12);                                   // MOVE.W  D2,$2C(A1)
    move_w(mem_w(A1 + trail_sink_offset), mem_w(A0 + trail_sink_offset), 20);   // MOVE.W  $3C(A0),$3C(A1)
    move_b(mem_b(A1 + obj_variant), 1, 16);                                     // MOVE.B  #1,$28(A1)
    movea_l(A2, mem_l(A0 + trail_owner), 16);                                   // MOVEA.L $38(A0),A2
    if (jsr(entry::child_list_add, 0x00B2AC, 0x00B2B0, 18)) return;             // BSR.W   child_list_add
l_display:                                                                      // $00B2B0
    return jmp(entry::trail_display, 10);                                       // BRA.S   trail_display
}

// $00B2B2 trail_stay: a copy keeps its surface line and follows the sink offset.
void trail_stay() {
    move_w(D0, mem_w(A0 + trail_base_y), 12);       // MOVE.W  $2C(A0),D0
    add_w(D0, mem_w(A0 + trail_sink_offset), 12);   // ADD.W   $3C(A0),D0
    move_w(mem_w(A0 + obj_y), D0, 12);              // MOVE.W  D0,$0C(A0)
    return tail(entry::trail_display);              // (falls into the display)
}

// $00B2BE trail_display: animate and queue for display.
void trail_display() {
    lea(A1, trail_anims, 8);                                       // LEA     trail_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00B2C2, 0x00B2C8, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 10);                      // BRA.W   obj_queue_display
}
