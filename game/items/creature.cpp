// creature.cpp — the freed creature ($28): released by an enemy explosion (variant 0),
// it creates the points popup, rises, falls, lands and hops away for good by its kind's
// routine; after a boss it first hangs still for creature_delay frames. Placed by the
// layout with variant $0A-$14 it takes its art and speeds from per-variant tables and
// moves by one of eight bodies, most of them only while the player is close to its
// left. Released creatures go the first frame after one in which they were not drawn;
// placed ones by freed_creature_check_delete.
#include "game_ram.h"   // zone
#include "items/rewards.h"
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"     // obj_floor_distance, the speed words
#include "system/services.h"   // math_random

using namespace kit;

namespace {

// map_frame flips between 0 and 1 every second frame.
void flap() {
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);    // SUBQ.B  #1,$1E(A0)
    if (bpl()) goto l_same;                      // BPL.S   l_same
    move_b(mem_b(A0 + obj_anim_timer), 1, 16);   // MOVE.B  #1,$1E(A0)
    add_b(mem_b(A0 + obj_map_frame), 1, 16);     // ADDQ.B  #1,$1A(A0)
    and_b(mem_b(A0 + obj_map_frame), 1, 20);     // ANDI.B  #1,$1A(A0)
l_same:;                                         // +$16
}

// Turn round: xvel negated and the x-flip inverted.
void turn() {
    neg_w(mem_w(A0 + obj_xvel), 16);                         // NEG.W   $10(A0)
    bchg(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 20);   // BCHG    #0,$01(A0)
}

// On the floor (D1 < 0 from the probe): y back onto the surface, the hop again.
void land_hop() {
    add_w(mem_w(A0 + obj_y), D1, 16);                                  // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), mem_w(A0 + creature_hop_yvel), 20);   // MOVE.W  $34(A0),$12(A0)
}

// Deleted when not drawn in the last sprite build, else queued for display.
void display_if_drawn() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);       // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_delete);   // BPL.W   obj_delete
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

}   // namespace

// $008F22 obj_freed_creature: routine 0 init, 2 fall, 4-$10 the kinds' routines, $12
// wait, $14-$28 the placed bodies.
void obj_freed_creature() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(creature_routine_table, D0)), 14);      // MOVE.W  creature_routine_table(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(creature_routine_table, D1)), 14);   // JMP     creature_routine_table(PC,D1.W)
}

// $00900C freed_creature_init: a placed creature's art and speeds by its variant, and
// routine 2 x variant; a released one (variant 0) goes on at $009076.
void freed_creature_init() {
    tst_b(mem_b(A0 + obj_variant), 12);                                                    // TST.B   $28(A0)
    if (beq()) return tail(entry::freed_creature_init_released);                           // BEQ.W   freed_creature_init_released
    moveq(D0, 0, 4);                                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                                               // MOVE.B  $28(A0),D0
    add_w(D0, D0, 4);                                                                      // ADD.W   D0,D0
    move_b(mem_b(A0 + obj_routine), D0, 12);                                               // MOVE.B  D0,$24(A0)
    sub_w(D0, 0x14, 8);                                                                    // SUBI.W  #$14,D0
    move_w(mem_w(A0 + obj_tile_base), mem_w(idx_w(creature_placed_tile_table, D0)), 22);   // MOVE.W  creature_placed_tile_table(PC,D0.W),$02(A0)
    add_w(D0, D0, 4);                                                                      // ADD.W   D0,D0
    move_l(mem_l(A0 + obj_sprite_map), mem_l(idx_w(creature_placed_map_table, D0)), 30);   // MOVE.L  creature_placed_map_table(PC,D0.W),$04(A0)
    lea(A1, creature_placed_speed_table, 8);                                               // LEA     creature_placed_speed_table(PC),A1
    move_w(mem_w(A0 + creature_hop_xvel), mem_w(idx_w(A1, D0)), 22);                       // MOVE.W  0(A1,D0.W),$32(A0)
    move_w(mem_w(A0 + obj_xvel), mem_w(idx_w(A1, D0)), 22);                                // MOVE.W  0(A1,D0.W),$10(A0)
    move_w(mem_w(A0 + creature_hop_yvel), mem_w(idx_w(A1, D0, 2)), 22);                    // MOVE.W  2(A1,D0.W),$34(A0)
    move_w(mem_w(A0 + obj_yvel), mem_w(idx_w(A1, D0, 2)), 22);                             // MOVE.W  2(A1,D0.W),$12(A0)
    move_b(mem_b(A0 + obj_half_height), 0x0C, 16);                                         // MOVE.B  #$C,$16(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                                             // MOVE.B  #4,$01(A0)
    bset(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 20);                                 // BSET    #0,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 6, 16);                                             // MOVE.B  #6,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                                             // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_anim_timer), 7, 16);                                             // MOVE.B  #7,$1E(A0)
    return jmp(entry::obj_queue_display, 10);                                              // BRA.W   obj_queue_display
}

// $009076 freed_creature_init_released: the kind by zone and a random bit, its record,
// the jump up; the points popup unless a boss has been beaten.
void freed_creature_init_released() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    if (jsr(entry::math_random, 0x00907A, 0x00907E, 18)) return;     // BSR.W   math_random
    and_w(D0, 1, 8);                                                 // ANDI.W  #1,D0
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(abs_w(zone)), 12);                              // MOVE.B  (zone).W,D1
    add_w(D1, D1, 4);                                                // ADD.W   D1,D1
    add_w(D1, D0, 4);                                                // ADD.W   D0,D1
    lea(A1, creature_kind_by_zone, 8);                               // LEA     creature_kind_by_zone(PC),A1
    move_b(D0, mem_b(idx_w(A1, D1)), 14);                            // MOVE.B  (A1,D1.W),D0
    move_b(mem_b(A0 + creature_kind), D0, 12);                       // MOVE.B  D0,$30(A0)
    lsl_w(D0, 3, 12);                                                // LSL.W   #3,D0
    lea(A1, creature_kind_table, 8);                                 // LEA     creature_kind_table(PC),A1
    adda_w(A1, D0, 8);                                               // ADDA.W  D0,A1
    move_w(mem_w(A0 + creature_hop_xvel), mem_w(postinc(A1)), 16);   // MOVE.W  (A1)+,$32(A0)
    move_w(mem_w(A0 + creature_hop_yvel), mem_w(postinc(A1)), 16);   // MOVE.W  (A1)+,$34(A0)
    move_l(mem_l(A0 + obj_sprite_map), mem_l(A1), 24);               // MOVE.L  (A1),$04(A0)
    move_w(mem_w(A0 + obj_tile_base), creature_tile_base, 16);       // MOVE.W  #$580,$02(A0)
    btst(mem_b(A0 + creature_kind), 0, 16);                          // BTST    #0,$30(A0)
    if (beq()) goto l_fields;                                        // BEQ.S   l_fields
    move_w(mem_w(A0 + obj_tile_base), creature_tile_base_odd, 16);   // MOVE.W  #$592,$02(A0)
l_fields:                                                            // $0090C0
    move_b(mem_b(A0 + obj_half_height), 0x0C, 16);                   // MOVE.B  #$C,$16(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,$01(A0)
    bset(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 20);           // BSET    #0,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 6, 16);                       // MOVE.B  #6,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                       // MOVE.B  #8,$19(A0)
    move_b(mem_b(A0 + obj_anim_timer), 7, 16);                       // MOVE.B  #7,$1E(A0)
    move_b(mem_b(A0 + obj_map_frame), 2, 16);                        // MOVE.B  #2,$1A(A0)
    move_w(mem_w(A0 + obj_yvel), -0x400, 16);                        // MOVE.W  #-$400,$12(A0)
    tst_b(mem_b(abs_w(boss_clear_state)), 12);                       // TST.B   (boss_clear_state).W
    if (bne()) return tail(entry::freed_creature_init_boss);         // BNE.S   freed_creature_init_boss
    if (jsr(entry::obj_find_free, 0x0090F6, 0x0090FA, 18)) return;   // BSR.W   obj_find_free
    if (bne()) return tail(entry::obj_goto_display_b_009118);        // BNE.S   obj_goto_display_b_009118
    move_b(mem_b(A1 + obj_id), obj_id_points_popup, 16);             // MOVE.B  #$29,$00(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    move_w(D0, mem_w(A0 + obj_points_index), 12);                    // MOVE.W  $3E(A0),D0
    lsr_w(D0, 1, 8);                                                 // LSR.W   #1,D0
    move_b(mem_b(A1 + obj_map_frame), D0, 12);                       // MOVE.B  D0,$1A(A1)
    return tail(entry::obj_goto_display_b_009118);                   // (falls into the display stub)
}

// $00911C freed_creature_init_boss: no popup; hangs still in routine $12.
void freed_creature_init_boss() {
    move_b(mem_b(A0 + obj_routine), 0x12, 16);          // MOVE.B  #$12,$24(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                // MOVE.W  #0,$10(A0)
    return jmp(entry::obj_goto_display_b_009118, 10);   // BRA.S   obj_goto_display_b_009118
}

// $00912A freed_creature_fall: rises and falls; at the first landing the kind's hop and
// routine, reversed after a boss in frames with bit 4 of the frame counter set.
void freed_creature_fall() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_delete);                            // BPL.W   obj_delete
    if (jsr(entry::obj_move_fall, 0x009132, 0x009136, 18)) return;        // BSR.W   obj_move_fall
    tst_w(mem_w(A0 + obj_yvel), 12);                                      // TST.W   $12(A0)
    if (bmi()) goto l_show;                                               // BMI.S   l_show
    if (jsr(entry::obj_floor_distance, 0x00913C, 0x009142, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_show;                                               // BPL.S   l_show
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_xvel), mem_w(A0 + creature_hop_xvel), 20);      // MOVE.W  $32(A0),$10(A0)
    move_w(mem_w(A0 + obj_yvel), mem_w(A0 + creature_hop_yvel), 20);      // MOVE.W  $34(A0),$12(A0)
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                             // MOVE.B  #1,$1A(A0)
    move_b(D0, mem_b(A0 + creature_kind), 12);                            // MOVE.B  $30(A0),D0
    add_b(D0, D0, 4);                                                     // ADD.B   D0,D0
    add_b(D0, 4, 4);                                                      // ADDQ.B  #4,D0
    move_b(mem_b(A0 + obj_routine), D0, 12);                              // MOVE.B  D0,$24(A0)
    tst_b(mem_b(abs_w(boss_clear_state)), 12);                            // TST.B   (boss_clear_state).W
    if (beq()) goto l_show;                                               // BEQ.S   l_show
    btst(mem_b(abs_w(fcnt_low_byte)), 4, 16);                             // BTST    #4,(fcnt_low_byte).W
    if (beq()) goto l_show;                                               // BEQ.S   l_show
    turn();
l_show:                                         // $009180
    return jmp(entry::obj_queue_display, 10);   // BRA.W   obj_queue_display
}

// $009184 freed_creature_hop: normal gravity, the hop at every landing.
void freed_creature_hop() {
    if (jsr(entry::obj_move_fall, 0x009184, 0x009188, 18)) return;        // BSR.W   obj_move_fall
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                             // MOVE.B  #1,$1A(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                                      // TST.W   $12(A0)
    if (bmi()) goto l_end;                                                // BMI.S   l_end
    move_b(mem_b(A0 + obj_map_frame), 0, 16);                             // MOVE.B  #0,$1A(A0)
    if (jsr(entry::obj_floor_distance, 0x00919A, 0x0091A0, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_end;                                                // BPL.S   l_end
    land_hop();
l_end:                                                            // $0091AE
    tst_b(mem_b(A0 + obj_variant), 12);                           // TST.B   $28(A0)
    if (bne()) return tail(entry::freed_creature_check_delete);   // BNE.S   freed_creature_check_delete
    display_if_drawn();
}

// $0091C0 freed_creature_hop_light: gravity $18 and flapping; placed variants other
// than $0A turn at every landing.
void freed_creature_hop_light() {
    if (jsr(entry::obj_move, 0x0091C0, 0x0091C4, 18)) return;             // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                                // ADDI.W  #$18,$12(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                                      // TST.W   $12(A0)
    if (bmi()) goto l_flap;                                               // BMI.S   l_flap
    if (jsr(entry::obj_floor_distance, 0x0091D0, 0x0091D6, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_flap;                                               // BPL.S   l_flap
    land_hop();
    tst_b(mem_b(A0 + obj_variant), 12);         // TST.B   $28(A0)
    if (beq()) goto l_flap;                     // BEQ.S   l_flap
    cmp_b(mem_b(A0 + obj_variant), 0x0A, 16);   // CMPI.B  #$A,$28(A0)
    if (beq()) goto l_flap;                     // BEQ.S   l_flap
    turn();
l_flap:   // $0091FC
    flap();
    tst_b(mem_b(A0 + obj_variant), 12);                           // TST.B   $28(A0)
    if (bne()) return tail(entry::freed_creature_check_delete);   // BNE.S   freed_creature_check_delete
    display_if_drawn();
}

// $009224 freed_creature_check_delete: a placed creature stays while it is left of the
// player or $180 or more right of him; closer on his right it goes when not drawn.
void freed_creature_check_delete() {
    move_w(D0, mem_w(A0 + obj_x), 12);           // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(abs_w(player_x)), 12);       // SUB.W   (player_x).W,D0
    if (bcs()) goto l_show;                      // BCS.S   l_show
    sub_w(D0, 0x180, 8);                         // SUBI.W  #$180,D0
    if (bpl()) goto l_show;                      // BPL.S   l_show
    tst_b(mem_b(A0 + obj_draw_flags), 12);       // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_delete);   // BPL.W   obj_delete
l_show:                                          // $00923C
    return jmp(entry::obj_queue_display, 10);    // BRA.W   obj_queue_display
}

// $009240 freed_creature_wait: hangs still for creature_delay frames, then falls with
// draw_level 3.
void freed_creature_wait() {
    tst_b(mem_b(A0 + obj_draw_flags), 12);              // TST.B   $01(A0)
    if (bpl()) return tail(entry::obj_delete);          // BPL.W   obj_delete
    sub_w(mem_w(A0 + creature_delay), 1, 16);           // SUBQ.W  #1,$36(A0)
    if (bne()) return tail(entry::obj_queue_display);   // BNE.W   obj_queue_display
    move_b(mem_b(A0 + obj_routine), 2, 16);             // MOVE.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);          // MOVE.B  #3,$18(A0)
    return jmp(entry::obj_queue_display, 10);           // BRA.W   obj_queue_display
}

// $009260 freed_creature_placed_start_light: once the player is at most $B7 pixels right
// of it (not left), it hops for good with the light gravity.
void freed_creature_placed_start_light() {
    if (jsr(entry::freed_creature_player_dx, 0x009260, 0x009264, 18)) return;   // BSR.W   freed_creature_player_dx
    if (bcc()) goto l_wait;                                                     // BCC.S   l_wait
    move_w(mem_w(A0 + obj_xvel), mem_w(A0 + creature_hop_xvel), 20);            // MOVE.W  $32(A0),$10(A0)
    move_w(mem_w(A0 + obj_yvel), mem_w(A0 + creature_hop_yvel), 20);            // MOVE.W  $34(A0),$12(A0)
    move_b(mem_b(A0 + obj_routine), 0x0E, 16);                                  // MOVE.B  #$E,$24(A0)
    return jmp(entry::freed_creature_hop_light, 10);                            // BRA.W   freed_creature_hop_light
l_wait:                                                                         // $00927C
    return jmp(entry::freed_creature_check_delete, 10);                         // BRA.W   freed_creature_check_delete
}

// $009280 freed_creature_placed_bob: while the player is near, hops on the spot with the
// light gravity, facing him and flapping.
void freed_creature_placed_bob() {
    if (jsr(entry::freed_creature_player_dx, 0x009280, 0x009284, 18)) return;     // BSR.W   freed_creature_player_dx
    if (bpl()) goto l_end;                                                        // BPL.S   l_end
    clr_w(mem_w(A0 + obj_xvel), 16);                                              // CLR.W   $10(A0)
    clr_w(mem_w(A0 + creature_hop_xvel), 16);                                     // CLR.W   $32(A0)
    if (jsr(entry::obj_move, 0x00928E, 0x009292, 18)) return;                     // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                                        // ADDI.W  #$18,$12(A0)
    if (jsr(entry::freed_creature_land, 0x009298, 0x00929C, 18)) return;          // BSR.W   freed_creature_land
    if (jsr(entry::freed_creature_face_player, 0x00929C, 0x0092A0, 18)) return;   // BSR.W   freed_creature_face_player
    flap();
l_end:                                                    // $0092B6
    return jmp(entry::freed_creature_check_delete, 10);   // BRA.W   freed_creature_check_delete
}

// $0092BA freed_creature_placed_start_hop: once the player is near, it hops for good
// with normal gravity.
void freed_creature_placed_start_hop() {
    if (jsr(entry::freed_creature_player_dx, 0x0092BA, 0x0092BE, 18)) return;   // BSR.W   freed_creature_player_dx
    if (bpl()) return tail(entry::freed_creature_placed_stand);                 // BPL.S   freed_creature_placed_stand
    move_w(mem_w(A0 + obj_xvel), mem_w(A0 + creature_hop_xvel), 20);            // MOVE.W  $32(A0),$10(A0)
    move_w(mem_w(A0 + obj_yvel), mem_w(A0 + creature_hop_yvel), 20);            // MOVE.W  $34(A0),$12(A0)
    move_b(mem_b(A0 + obj_routine), 4, 16);                                     // MOVE.B  #4,$24(A0)
    return jmp(entry::freed_creature_hop, 10);                                  // BRA.W   freed_creature_hop
}

// $0092D6 freed_creature_placed_pace: hops with normal gravity wherever the player is,
// turning at every second landing.
void freed_creature_placed_pace() {
    if (jsr(entry::obj_move_fall, 0x0092D6, 0x0092DA, 18)) return;        // BSR.W   obj_move_fall
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                             // MOVE.B  #1,$1A(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                                      // TST.W   $12(A0)
    if (bmi()) goto l_end;                                                // BMI.S   l_end
    move_b(mem_b(A0 + obj_map_frame), 0, 16);                             // MOVE.B  #0,$1A(A0)
    if (jsr(entry::obj_floor_distance, 0x0092EC, 0x0092F2, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_end;                                                // BPL.S   l_end
    not_b(mem_b(A0 + creature_turn_toggle), 16);                          // NOT.B   $29(A0)
    if (bne()) goto l_land;                                               // BNE.S   l_land
    turn();
l_land:   // $009306
    land_hop();
l_end:                                                 // $009310
    return tail(entry::freed_creature_placed_stand);   // (falls into the stand)
}

// $009310 freed_creature_placed_stand: only the delete test.
void freed_creature_placed_stand() {
    return jmp(entry::freed_creature_check_delete, 10);   // BRA.W   freed_creature_check_delete
}

// $009314 freed_creature_placed_jump: while the player is near, jumps on the spot with
// normal gravity, facing him.
void freed_creature_placed_jump() {
    if (jsr(entry::freed_creature_player_dx, 0x009314, 0x009318, 18)) return;     // BSR.W   freed_creature_player_dx
    if (bpl()) goto l_end;                                                        // BPL.S   l_end
    clr_w(mem_w(A0 + obj_xvel), 16);                                              // CLR.W   $10(A0)
    clr_w(mem_w(A0 + creature_hop_xvel), 16);                                     // CLR.W   $32(A0)
    if (jsr(entry::obj_move_fall, 0x009322, 0x009326, 18)) return;                // BSR.W   obj_move_fall
    if (jsr(entry::freed_creature_land, 0x009326, 0x00932A, 18)) return;          // BSR.W   freed_creature_land
    if (jsr(entry::freed_creature_face_player, 0x00932A, 0x00932E, 18)) return;   // BSR.W   freed_creature_face_player
l_end:                                                                            // $00932E
    return jmp(entry::freed_creature_check_delete, 10);                           // BRA.W   freed_creature_check_delete
}

// $009332 freed_creature_placed_bounce: while the player is near, hops with normal
// gravity and turns at every landing.
void freed_creature_placed_bounce() {
    if (jsr(entry::freed_creature_player_dx, 0x009332, 0x009336, 18)) return;   // BSR.W   freed_creature_player_dx
    if (bpl()) goto l_end;                                                      // BPL.S   l_end
    if (jsr(entry::obj_move_fall, 0x009338, 0x00933C, 18)) return;              // BSR.W   obj_move_fall
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                                   // MOVE.B  #1,$1A(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                                            // TST.W   $12(A0)
    if (bmi()) goto l_end;                                                      // BMI.S   l_end
    move_b(mem_b(A0 + obj_map_frame), 0, 16);                                   // MOVE.B  #0,$1A(A0)
    if (jsr(entry::obj_floor_distance, 0x00934E, 0x009354, 20)) return;         // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                               // TST.W   D1
    if (bpl()) goto l_end;                                                      // BPL.S   l_end
    turn();
    land_hop();
l_end:                                                    // $00936C
    return jmp(entry::freed_creature_check_delete, 10);   // BRA.W   freed_creature_check_delete
}

// $009370 freed_creature_placed_flutter: while the player is near, hops with the light
// gravity, flapping, turning at every second landing.
void freed_creature_placed_flutter() {
    if (jsr(entry::freed_creature_player_dx, 0x009370, 0x009374, 18)) return;   // BSR.W   freed_creature_player_dx
    if (bpl()) goto l_end;                                                      // BPL.S   l_end
    if (jsr(entry::obj_move, 0x009376, 0x00937A, 18)) return;                   // BSR.W   obj_move
    add_w(mem_w(A0 + obj_yvel), 0x18, 20);                                      // ADDI.W  #$18,$12(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                                            // TST.W   $12(A0)
    if (bmi()) goto l_flap;                                                     // BMI.S   l_flap
    if (jsr(entry::obj_floor_distance, 0x009386, 0x00938C, 20)) return;         // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                               // TST.W   D1
    if (bpl()) goto l_flap;                                                     // BPL.S   l_flap
    not_b(mem_b(A0 + creature_turn_toggle), 16);                                // NOT.B   $29(A0)
    if (bne()) goto l_land;                                                     // BNE.S   l_land
    turn();
l_land:   // $0093A0
    land_hop();
l_flap:   // $0093AA
    flap();
l_end:                                                    // $0093C0
    return jmp(entry::freed_creature_check_delete, 10);   // BRA.W   freed_creature_check_delete
}

// $0093C4 freed_creature_land: map_frame 1 while rising; falling, 0, and on the floor
// the hop again.
void freed_creature_land() {
    move_b(mem_b(A0 + obj_map_frame), 1, 16);                             // MOVE.B  #1,$1A(A0)
    tst_w(mem_w(A0 + obj_yvel), 12);                                      // TST.W   $12(A0)
    if (bmi()) goto l_done;                                               // BMI.S   l_done
    move_b(mem_b(A0 + obj_map_frame), 0, 16);                             // MOVE.B  #0,$1A(A0)
    if (jsr(entry::obj_floor_distance, 0x0093D6, 0x0093DC, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_done;                                               // BPL.S   l_done
    land_hop();
l_done:             // $0093EA
    return rts();   // RTS
}

// $0093EC freed_creature_face_player: x-flipped (facing left) unless its x is below the
// player's.
void freed_creature_face_player() {
    bset(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 20);   // BSET    #0,$01(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                       // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(abs_w(player_x)), 12);                   // SUB.W   (player_x).W,D0
    if (bcc()) goto l_done;                                  // BCC.S   l_done
    bclr(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 20);   // BCLR    #0,$01(A0)
l_done:                                                      // $009402
    return rts();                                            // RTS
}

// $009404 freed_creature_player_dx: D0.w = player x - x - $B8 with its flags (C: the
// player is 0 to $B7 pixels right of it; N: the result is negative).
void freed_creature_player_dx() {
    move_w(D0, mem_w(abs_w(player_x)), 12);   // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);         // SUB.W   $08(A0),D0
    sub_w(D0, 0xB8, 8);                       // SUBI.W  #$B8,D0
    return rts();                             // RTS
}
