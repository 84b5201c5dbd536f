// guarded_walker.cpp — the guarded walking enemy: falling to the floor, pacing along it,
// stopping at ledges, steps and walls, and the wait before it turns.
#include "enemies/guarded_walker.h"
#include "enemies/trail_walker.h"   // the shared wait and the wall check
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"   // obj_floor_distance

using namespace kit;

// $00F83A obj_enemy_guarded_walker: routine 0 init, 2 update.
void obj_enemy_guarded_walker() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(guarded_walker_routines, D0)), 14);      // MOVE.W  guarded_walker_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(guarded_walker_routines, D1)), 14);   // JMP     guarded_walker_routines(PC,D1.W)
}

// $00F84C obj_enemy_guarded_walker_init: drawing, sensor and touch fields, then a fall
// until the floor probe finds the bottom in the floor; the landing puts it on the
// surface and turns it round (the wait turns it back before the first walk).
void obj_enemy_guarded_walker_init() {
    move_l(mem_l(A0 + obj_sprite_map), guarded_walker_map, 24);           // MOVE.L  #guarded_walker_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), guarded_walker_tile_base, 16);      // MOVE.W  #$247B,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                            // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                            // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x14, 16);                         // MOVE.B  #$14,$19(A0)
    move_b(mem_b(A0 + obj_half_height), 0x11, 16);                        // MOVE.B  #$11,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                            // MOVE.B  #8,$17(A0)
    move_b(mem_b(A0 + obj_touch_type), guarded_walker_touch, 16);         // MOVE.B  #$CC,$20(A0)
    if (jsr(entry::obj_move_fall, 0x00F87E, 0x00F882, 18)) return;        // BSR.W   obj_move_fall
    if (jsr(entry::obj_floor_distance, 0x00F882, 0x00F886, 18)) return;   // BSR.W   obj_floor_distance
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_00F89E;                                             // BPL.S   l_00F89E
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
    bchg(mem_b(A0 + obj_status), status_xflip, 20);                       // BCHG    #0,$22(A0)
l_00F89E:
    return rts();   // RTS
}

// $00F8A0 obj_enemy_guarded_walker_update: the routine2 routine by a computed call (0
// wait, 2 walk), animate, display or despawn.
void obj_enemy_guarded_walker_update() {
    moveq(D0, 0, 4);                                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                              // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(guarded_walker_states, D0)), 14);                               // MOVE.W  guarded_walker_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(guarded_walker_states, D1)), 0x00F8AA, 0x00F8AE, 22)) return;   // JSR     guarded_walker_states(PC,D1.W)
    lea(A1, guarded_walker_anims, 8);                                                      // LEA     guarded_walker_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00F8B2, 0x00F8B8, 20)) return;                           // JSR     (obj_animate).L
    return jmp(entry::obj_display_or_despawn, 10);                                         // BRA.W   obj_display_or_despawn
}

// $00F8E4 obj_enemy_guarded_walker_walk: routine2 2. Moves, follows the floor within
// -8..11 pixels, and stops beyond that or at a wall found by the wall check.
void obj_enemy_guarded_walker_walk() {
    if (jsr(entry::obj_move, 0x00F8E4, 0x00F8E8, 18)) return;                            // BSR.W   obj_move
    if (jsr(entry::obj_floor_distance, 0x00F8E8, 0x00F8EC, 18)) return;                  // BSR.W   obj_floor_distance
    cmp_w(D1, 0xFFF8, 8);                                                                // CMPI.W  #-8,D1
    if (blt()) return tail(entry::obj_enemy_guarded_walker_stop);                        // BLT.S obj_enemy_guarded_walker_stop
    cmp_w(D1, 0x0C, 8);                                                                  // CMPI.W  #$C,D1
    if (bge()) return tail(entry::obj_enemy_guarded_walker_stop);                        // BGE.S obj_enemy_guarded_walker_stop
    add_w(mem_w(A0 + obj_y), D1, 16);                                                    // ADD.W   D1,$0C(A0)
    if (jsr(entry::obj_enemy_trail_walker_check_wall, 0x00F8FC, 0x00F900, 18)) return;   // BSR.W   obj_enemy_trail_walker_check_wall
    if (bne()) return tail(entry::obj_enemy_guarded_walker_stop);                        // BNE.S obj_enemy_guarded_walker_stop
    return rts();                                                                        // RTS
}

// $00F904 obj_enemy_guarded_walker_stop: stands still (animation 0) for a 59-frame
// countdown, after which the wait turns it.
void obj_enemy_guarded_walker_stop() {
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                  // SUBQ.B  #2,$25(A0)
    move_w(mem_w(A0 + guarded_walker_wait_timer), 59, 16);   // MOVE.W  #59,$30(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                     // MOVE.W  #0,$10(A0)
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                  // MOVE.B  #0,$1C(A0)
    return rts();                                            // RTS
}
