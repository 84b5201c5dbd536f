// trail_walker.cpp — the trail-walking enemy: falling to the floor, pacing along it, the
// stop and the wait before it turns, the trail it leaves, and the wall check that the
// guarded walking enemy borrows.
#include "enemies/trail_walker.h"
#include "game_ram.h"   // level_frames
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"   // obj_floor_distance, obj_wall_distance_*

using namespace kit;

// $00F61A obj_enemy_trail_walker: routine 0 init, 2 update, 4 trail, 6 delete.
void obj_enemy_trail_walker() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                      // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(trail_walker_routines, D0)), 14);      // MOVE.W  trail_walker_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(trail_walker_routines, D1)), 14);   // JMP     trail_walker_routines(PC,D1.W)
}

// $00F630 obj_enemy_trail_walker_init: drawing fields; an object placed with an animation
// is a trail and goes on as one. The enemy takes its sensor and touch fields and falls
// until the floor probe finds its bottom in the floor; the landing puts it on the surface
// and turns it round (the wait turns it back before the first walk).
void obj_enemy_trail_walker_init() {
    move_l(mem_l(A0 + obj_sprite_map), trail_walker_map, 24);             // MOVE.L  #trail_walker_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), trail_walker_tile_base, 16);        // MOVE.W  #$04F0,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                            // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                            // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x14, 16);                         // MOVE.B  #$14,$19(A0)
    tst_b(mem_b(A0 + obj_anim_id), 12);                                   // TST.B   $1C(A0)
    if (bne()) goto l_00F68C;                                             // BNE.S   l_00F68C
    move_b(mem_b(A0 + obj_half_height), 0x0E, 16);                        // MOVE.B  #$E,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                            // MOVE.B  #8,$17(A0)
    move_b(mem_b(A0 + obj_touch_type), trail_walker_touch, 16);           // MOVE.B  #$C,$20(A0)
    if (jsr(entry::obj_move_fall, 0x00F668, 0x00F66C, 18)) return;        // BSR.W   obj_move_fall
    if (jsr(entry::obj_floor_distance, 0x00F66C, 0x00F672, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_00F68A;                                             // BPL.S   l_00F68A
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
    bchg(mem_b(A0 + obj_status), status_xflip, 20);                       // BCHG    #0,$22(A0)
l_00F68A:
    return rts();   // RTS
l_00F68C:
    add_b(mem_b(A0 + obj_routine), 4, 16);                 // ADDQ.B  #4,$24(A0)
    return jmp(entry::obj_enemy_trail_walker_trail, 10);   // BRA.W   obj_enemy_trail_walker_trail
}

// $00F694 obj_enemy_trail_walker_update: the routine2 routine by a computed call (0 wait,
// 2 walk), animate, then on into obj_display_or_despawn, which follows.
void obj_enemy_trail_walker_update() {
    moveq(D0, 0, 4);                                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                            // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(trail_walker_states, D0)), 14);                               // MOVE.W  trail_walker_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(trail_walker_states, D1)), 0x00F69E, 0x00F6A2, 22)) return;   // JSR     trail_walker_states(PC,D1.W)
    lea(A1, trail_walker_anims, 8);                                                      // LEA     trail_walker_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00F6A6, 0x00F6AC, 20)) return;                         // JSR     (obj_animate).L
    return tail(entry::obj_display_or_despawn);                                          // (falls into obj_display_or_despawn)
}

// $00F6E8 obj_enemy_trail_walker_wait (also the guarded walking enemy's $00F8C0): the
// waiting state, routine2 zero. Counts the wait down; once it goes negative, walks
// (animation 1) in the direction opposite to its facing before the turn.
void obj_enemy_trail_walker_wait() {
    sub_w(mem_w(A0 + trail_walker_wait_timer), 1, 16);   // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_00F70A;                            // BPL.S   l_00F70A
    add_b(mem_b(A0 + obj_routine2), 2, 16);              // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + obj_xvel), 0xFF00, 16);            // MOVE.W  #-$100,$10(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);              // MOVE.B  #1,$1C(A0)
    bchg(mem_b(A0 + obj_status), status_xflip, 20);      // BCHG    #0,$22(A0)
    if (bne()) goto l_00F70A;                            // BNE.S   l_00F70A
    neg_w(mem_w(A0 + obj_xvel), 16);                     // NEG.W   $10(A0)
l_00F70A:
    return rts();   // RTS
}

// $00F70C obj_enemy_trail_walker_walk: routine2 2. Moves, follows the floor within -8..11
// pixels and stops beyond that; every 16 frames of walking puts a trail object (its own
// type, animation 2) at its position, facing its way, when a slot is free.
void obj_enemy_trail_walker_walk() {
    if (jsr(entry::obj_move, 0x00F70C, 0x00F710, 18)) return;             // BSR.W   obj_move
    if (jsr(entry::obj_floor_distance, 0x00F710, 0x00F716, 20)) return;   // JSR     (obj_floor_distance).L
    cmp_w(D1, 0xFFF8, 8);                                                 // CMPI.W  #-8,D1
    if (blt()) goto l_00F758;                                             // BLT.S   l_00F758
    cmp_w(D1, 0x0C, 8);                                                   // CMPI.W  #$C,D1
    if (bge()) goto l_00F758;                                             // BGE.S   l_00F758
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    sub_b(mem_b(A0 + trail_walker_trail_count), 1, 16);                   // SUBQ.B  #1,$33(A0)
    if (bpl()) goto l_00F756;                                             // BPL.S   l_00F756
    move_b(mem_b(A0 + trail_walker_trail_count), 15, 16);                 // MOVE.B  #$F,$33(A0)
    if (jsr(entry::obj_find_free, 0x00F732, 0x00F738, 20)) return;        // JSR     (obj_find_free).L
    if (bne()) goto l_00F756;                                             // BNE.S   l_00F756
    move_b(mem_b(A1 + obj_id), obj_id_trail_walker, 12);                  // MOVE.B  #$40,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                     // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                     // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_status), mem_b(A0 + obj_status), 20);           // MOVE.B  $22(A0),$22(A1)
    move_b(mem_b(A1 + obj_anim_id), trail_walker_anim_trail, 16);         // MOVE.B  #2,$1C(A1)
l_00F756:
    return rts();   // RTS
l_00F758:
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                // SUBQ.B  #2,$25(A0)
    move_w(mem_w(A0 + trail_walker_wait_timer), 59, 16);   // MOVE.W  #59,$30(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                   // MOVE.W  #0,$10(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                // MOVE.B  #0,$1C(A0)
    return rts();                                          // RTS
}

// $00F770 obj_enemy_trail_walker_trail: routine 4, a trail object. Animation 2 plays
// until its script moves the object on to the delete stub (routine 6).
void obj_enemy_trail_walker_trail() {
    lea(A1, trail_walker_anims, 8);                                // LEA     trail_walker_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00F774, 0x00F77A, 20)) return;   // JSR     (obj_animate).L
    return jmp(entry::obj_queue_display, 10);                      // BRA.W   obj_queue_display
}

// $00F808 obj_enemy_trail_walker_check_wall: on one frame in four by (level_frames + D7),
// probes for a wall draw_width pixels out on the side xvel points to (right when it is
// 0). D0 = 1 with Z clear for a wall, D0 = 0 with Z set for none or on the other frames.
void obj_enemy_trail_walker_check_wall() {
    move_w(D0, mem_w(abs_w(level_frames)), 12);                                // MOVE.W  (level_frames).W,D0
    add_w(D0, D7, 4);                                                          // ADD.W   D7,D0
    and_w(D0, 3, 8);                                                           // ANDI.W  #3,D0
    if (bne()) goto l_00F836;                                                  // BNE.S   l_00F836
    moveq(D3, 0, 4);                                                           // MOVEQ   #0,D3
    move_b(D3, mem_b(A0 + obj_draw_width), 12);                                // MOVE.B  $19(A0),D3
    tst_w(mem_w(A0 + obj_xvel), 12);                                           // TST.W   $10(A0)
    if (bmi()) goto l_00F82C;                                                  // BMI.S   l_00F82C
    if (jsr(entry::obj_wall_distance_right, 0x00F820, 0x00F824, 18)) return;   // BSR.W   obj_wall_distance_right
    tst_w(D1, 4);                                                              // TST.W   D1
    if (bpl()) goto l_00F836;                                                  // BPL.S   l_00F836
l_00F828:
    moveq(D0, 1, 4);   // MOVEQ   #1,D0
    return rts();      // RTS
l_00F82C:
    not_w(D3, 4);                                                             // NOT.W   D3
    if (jsr(entry::obj_wall_distance_left, 0x00F82E, 0x00F832, 18)) return;   // BSR.W   obj_wall_distance_left
    tst_w(D1, 4);                                                             // TST.W   D1
    if (bmi()) goto l_00F828;                                                 // BMI.S   l_00F828
l_00F836:
    moveq(D0, 0, 4);   // MOVEQ   #0,D0
    return rts();      // RTS
}
