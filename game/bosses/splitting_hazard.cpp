// splitting_hazard.cpp — the splitting fire, type $74 ($0186A4-$0188B1): a dropped blaze
// that hangs, falls, splits at the floor into two halves running apart, and the flames the
// halves leave behind.
#include "bosses/splitting_hazard.h"
#include "hazards/hazard_balls.h"
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "platforms/osc_platform.h"
#include "player/player.h"     // obj_floor_distance
#include "system/services.h"   // snd_request_b

using namespace kit;

// A routine or state that has deleted the object leaves a free slot: its frame ends.
static bool split_removed() {
    return bus_read8(A0.l() + obj_id) == 0;
}

// $0186A4 obj_splitting_hazard: calls the routine of `routine`, then queues the object.
void obj_splitting_hazard() {
    moveq(D0, 0, 4);                                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(split_routines, D0)), 14);                               // MOVE.W  split_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(split_routines, D1)), 0x0186AE, 0x0186B2, 22)) return;   // JSR     split_routines(PC,D1.W)
    // (native only, not in the game: the cleared record is not queued; changes: flow -> return, flags, memory $FFAC00-$FFAFFF, memory $FFD000-$FFEFFF, D0, A1)
    if (kit_departs(split_removed())) return rts(0);
    return jmp(entry::obj_queue_display, 12);   // JMP     (obj_queue_display).L
}

// $0186C0 obj_splitting_hazard_init: the common set-up; a flame turns harmful and burns at
// once, a dropped blaze sets its wait, sounds and runs its first frame.
void obj_splitting_hazard_init() {
    move_b(mem_b(A0 + obj_half_height), 8, 16);                  // MOVE.B  #8,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                   // MOVE.B  #8,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), trail_map, 24);           // MOVE.L  #trail_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), hball_tile_base, 16);      // MOVE.W  #$345,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                   // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 5, 16);                   // MOVE.B  #5,$18(A0)
    move_w(mem_w(A0 + split_ground_y), mem_w(A0 + obj_y), 20);   // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                   // MOVE.B  #8,$19(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                       // ADDQ.B  #2,$24(A0)
    tst_b(mem_b(A0 + obj_variant), 12);                          // TST.B   $28(A0)
    if (bne()) goto l_01870A;                                    // BNE.S   l_01870A
    move_b(mem_b(A0 + obj_touch_type), hball_touch, 16);         // MOVE.B  #$8B,$20(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                       // ADDQ.B  #2,$24(A0)
    return jmp(entry::obj_splitting_hazard_burn, 10);            // BRA.W   obj_splitting_hazard_burn
l_01870A:
    move_b(mem_b(A0 + split_counter), split_wait, 16);               // MOVE.B  #$1E,$29(A0)
    move_w(D0, sound_hazard_ball, 8);                                // MOVE.W  #$AE,D0
    if (jsr(entry::snd_request_b, 0x018714, 0x01871A, 20)) return;   // JSR     (snd_request_b).L
    return tail(entry::obj_splitting_hazard_active);                 // (falls into obj_splitting_hazard_active)
}

// $01871A obj_splitting_hazard_active: the state of `routine2`, then move, animate, and
// delete below y $2E8.
void obj_splitting_hazard_active() {
    moveq(D0, 0, 4);                                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                     // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(split_states, D0)), 14);                               // MOVE.W  split_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(split_states, D1)), 0x018724, 0x018728, 22)) return;   // JSR     split_states(PC,D1.W)
    // (native only, not in the game: a half removed at its last landing is neither moved nor animated; changes: flow -> return, flags, memory $FFAC00-$FFAFFF,
    // memory $FFD000-$FFEFFF, memory $FFFD00-$FFFDFF, D0-D3, A1)
    if (kit_departs(split_removed())) return rts(0);
    if (jsr(entry::obj_move, 0x018728, 0x01872E, 20)) return;      // JSR     (obj_move).L
    lea(A1, hball_anims, 12);                                      // LEA     (hball_anims).L,A1
    if (jsr(entry::obj_animate, 0x018734, 0x01873A, 20)) return;   // JSR     (obj_animate).L
    cmp_w(mem_w(A0 + obj_y), split_bottom, 16);                    // CMPI.W  #$2E8,$0C(A0)
    if (bhi()) return tail(entry::obj_goto_delete_018744);         // BHI.S   obj_goto_delete_018744
    return rts();                                                  // RTS
}

// $018752 obj_splitting_hazard_drop: state 0. Hangs upside down while the wait lasts,
// then falls harmful with gravity until its bottom enters the floor.
void obj_splitting_hazard_drop() {
    bset(mem_b(A0 + obj_status), 1, 20);                                  // BSET    #1,$22(A0)
    sub_b(mem_b(A0 + split_counter), 1, 16);                              // SUBQ.B  #1,$29(A0)
    if (bpl()) goto l_018780;                                             // BPL.S   l_018780
    move_b(mem_b(A0 + obj_touch_type), hball_touch, 16);                  // MOVE.B  #$8B,$20(A0)
    clr_b(mem_b(A0 + obj_variant), 16);                                   // CLR.B   $28(A0)
    add_w(mem_w(A0 + obj_yvel), split_gravity, 20);                       // ADDI.W  #$18,$12(A0)
    bclr(mem_b(A0 + obj_status), 1, 20);                                  // BCLR    #1,$22(A0)
    if (jsr(entry::obj_floor_distance, 0x018774, 0x018778, 18)) return;   // BSR.W   obj_floor_distance
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_018780;                                             // BPL.S   l_018780
    add_b(mem_b(A0 + obj_routine2), 2, 16);                               // ADDQ.B  #2,$25(A0)
l_018780:
    return rts();   // RTS
}

// $018782 obj_splitting_hazard_split: state 2. Sets up the run to the right on the floor
// line and copies itself into a later slot as the half running to the left.
void obj_splitting_hazard_split() {
    sub_w(mem_w(A0 + obj_y), 2, 16);                                       // SUBQ.W  #2,$0C(A0)
    bset(mem_b(A0 + obj_tile_base), 7, 20);                                // BSET    #7,$02(A0)
    move_w(mem_w(A0 + obj_xvel), split_run_speed, 16);                     // MOVE.W  #$A0,$10(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                   // MOVE.W  #0,$12(A0)
    move_w(mem_w(A0 + split_prev_x), mem_w(A0 + obj_x), 20);               // MOVE.W  $08(A0),$30(A0)
    move_w(mem_w(A0 + split_ground_y), mem_w(A0 + obj_y), 20);             // MOVE.W  $0C(A0),$38(A0)
    move_b(mem_b(A0 + split_counter), split_landings, 16);                 // MOVE.B  #3,$29(A0)
    if (jsr(entry::obj_find_free_after, 0x0187AA, 0x0187B0, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) return tail(entry::obj_splitting_hazard_split_done);        // BNE.S   obj_splitting_hazard_split_done
    movea_l(A2, A0, 4);                                                    // MOVEA.L A0,A2
    movea_l(A3, A1, 4);                                                    // MOVEA.L A1,A3
    return tail(entry::obj_splitting_hazard_copy);                         // (falls into obj_splitting_hazard_copy)
}

// $0187B6 obj_splitting_hazard_copy: the whole record from A2 into A1; the copy (A3) runs
// the other way and starts running at once.
// short by 4 bytes: $0187C6-$0187C9, after these instructions, are not translated; nothing
// runs in their place.
void obj_splitting_hazard_copy() {
    moveq(D0, 0x0F, 4);   // MOVEQ   #$F,D0
l_0187B8:
    move_l(mem_l(postinc(A1)), mem_l(postinc(A2)), 20);    // MOVE.L  (A2)+,(A1)+
    if (dbf(D0)) goto l_0187B8;                            // DBF     D0,l_0187B8
    neg_w(mem_w(A3 + obj_xvel), 16);                       // NEG.W   $10(A3)
    add_b(mem_b(A3 + obj_routine2), 2, 16);                // ADDQ.B  #2,$25(A3)
    return tail(entry::obj_splitting_hazard_split_done);   // (falls into obj_splitting_hazard_split_done)
}

// $0187CA obj_splitting_hazard_split_done: on to the run.
void obj_splitting_hazard_split_done() {
    add_b(mem_b(A0 + obj_routine2), 2, 16);   // ADDQ.B  #2,$25(A0)
    return rts();                             // RTS
}

// $0187D0 obj_splitting_hazard_spawn_trail: a flame in a later slot where the half stands.
void obj_splitting_hazard_spawn_trail() {
    if (jsr(entry::obj_find_free_after, 0x0187D0, 0x0187D6, 20)) return;   // JSR     (obj_find_free_after).L
    if (bne()) goto l_0187EE;                                              // BNE.S   l_0187EE
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1), obj_id_splitting_hazard, 12);                        // MOVE.B  #$74,(A1)
    move_w(mem_w(A1 + obj_variant), split_flame_word, 16);                 // MOVE.W  #$67,$28(A1)
l_0187EE:
    return rts();   // RTS
}

// $0187F0 obj_splitting_hazard_run: state 4. Off the floor it falls; beyond x $1940 it
// stands and burns out; at each 16-pixel boundary it leaves a flame.
void obj_splitting_hazard_run() {
    if (jsr(entry::obj_floor_distance, 0x0187F0, 0x0187F6, 20)) return;                 // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                                       // TST.W   D1
    if (bpl()) goto l_018826;                                                           // BPL.S   l_018826
    cmp_w(mem_w(A0 + obj_x), split_right_limit, 16);                                    // CMPI.W  #$1940,$08(A0)
    if (bgt()) goto l_01882C;                                                           // BGT.S   l_01882C
    move_w(D0, mem_w(A0 + obj_x), 12);                                                  // MOVE.W  $08(A0),D0
    move_w(D1, mem_w(A0 + split_prev_x), 12);                                           // MOVE.W  $30(A0),D1
    cmp_w(D1, D0, 4);                                                                   // CMP.W   D0,D1
    if (beq()) goto l_01881E;                                                           // BEQ.S   l_01881E
    eor_w(D1, D0, 4);                                                                   // EOR.W   D0,D1
    btst(D1, 4, 10);                                                                    // BTST    #4,D1
    if (beq()) goto l_01881E;                                                           // BEQ.S   l_01881E
    if (jsr(entry::obj_splitting_hazard_spawn_trail, 0x018816, 0x018818, 18)) return;   // BSR.S   obj_splitting_hazard_spawn_trail
    move_w(mem_w(A0 + split_trail_x), mem_w(A0 + obj_x), 20);                           // MOVE.W  $08(A0),$32(A0)
l_01881E:
    move_w(mem_w(A0 + split_prev_x), mem_w(A0 + obj_x), 20);   // MOVE.W  $08(A0),$30(A0)
    return rts();                                              // RTS
l_018826:
    add_b(mem_b(A0 + obj_routine2), 2, 16);   // ADDQ.B  #2,$25(A0)
    return rts();                             // RTS
l_01882C:
    add_b(mem_b(A0 + obj_routine), 2, 16);   // ADDQ.B  #2,$24(A0)
    return rts();                            // RTS
}

// $018832 obj_splitting_hazard_fall: state 6. Falls; $12 pixels from its last flame it goes
// behind the high plane; at a landing it is deleted when no landings are left, else it
// comes back to its last flame on its floor line and runs on.
void obj_splitting_hazard_fall() {
    bclr(mem_b(A0 + obj_status), 1, 20);                   // BCLR    #1,$22(A0)
    add_w(mem_w(A0 + obj_yvel), split_fall_gravity, 20);   // ADDI.W  #$24,$12(A0)
    move_w(D0, mem_w(A0 + obj_x), 12);                     // MOVE.W  $08(A0),D0
    sub_w(D0, mem_w(A0 + split_trail_x), 12);              // SUB.W   $32(A0),D0
    if (bpl()) goto l_01884A;                              // BPL.S   l_01884A
    neg_w(D0, 4);                                          // NEG.W   D0
l_01884A:
    cmp_w(D0, split_trail_gap, 8);            // CMPI.W  #$12,D0
    if (bne()) goto l_018856;                 // BNE.S   l_018856
    bclr(mem_b(A0 + obj_tile_base), 7, 20);   // BCLR    #7,$02(A0)
l_018856:
    if (jsr(entry::obj_floor_distance, 0x018856, 0x01885A, 18)) return;   // BSR.W   obj_floor_distance
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_01887E;                                             // BPL.S   l_01887E
    sub_b(mem_b(A0 + split_counter), 1, 16);                              // SUBQ.B  #1,$29(A0)
    if (beq()) return tail(entry::obj_goto_delete_018880);                // BEQ.S   obj_goto_delete_018880
    clr_w(mem_w(A0 + obj_yvel), 16);                                      // CLR.W   $12(A0)
    move_w(mem_w(A0 + obj_x), mem_w(A0 + split_trail_x), 20);             // MOVE.W  $32(A0),$08(A0)
    move_w(mem_w(A0 + obj_y), mem_w(A0 + split_ground_y), 20);            // MOVE.W  $38(A0),$0C(A0)
    bset(mem_b(A0 + obj_tile_base), 7, 20);                               // BSET    #7,$02(A0)
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                               // SUBQ.B  #2,$25(A0)
l_01887E:
    return rts();   // RTS
}

// $018886 obj_splitting_hazard_burn: routine 4. A flame counts its lifetime down, then
// lifts by 4 pixels and burns out harmless.
void obj_splitting_hazard_burn() {
    bset(mem_b(A0 + obj_tile_base), 7, 20);                        // BSET    #7,$02(A0)
    sub_b(mem_b(A0 + split_counter), 1, 16);                       // SUBQ.B  #1,$29(A0)
    if (bne()) return tail(entry::obj_splitting_hazard_animate);   // BNE.S   obj_splitting_hazard_animate
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                        // MOVE.B  #1,$1C(A0)
    sub_w(mem_w(A0 + obj_y), 4, 16);                               // SUBQ.W  #4,$0C(A0)
    clr_b(mem_b(A0 + obj_touch_type), 16);                         // CLR.B   $20(A0)
    return tail(entry::obj_splitting_hazard_animate);              // (falls into obj_splitting_hazard_animate)
}

// $0188A0 obj_splitting_hazard_animate: animates with the blaze's scripts.
void obj_splitting_hazard_animate() {
    lea(A1, hball_anims, 12);             // LEA     (hball_anims).L,A1
    return jmp(entry::obj_animate, 12);   // JMP     (obj_animate).L
}
