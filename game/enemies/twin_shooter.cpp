// twin_shooter.cpp — the twin-shot walker ($1F): it falls onto the floor unseen, then
// stands and walks by turns, reversing at the start of every walk; at every second end
// of a standing phase in which it was drawn it throws two projectiles, one to each side,
// and stands on. The projectiles are objects of the same type started at routine 6:
// harmful, they fly up and fall with gravity until they are $E0 pixels below the bottom
// camera limit.
#include "enemies/twin_shooter.h"
#include "game_ram.h"   // bound_bottom
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"   // obj_floor_distance, obj_floor_distance_at

using namespace kit;

namespace {

// A projectile in the free slot at A1: type $1F at routine 6 and the walker's x, which
// the caller then moves to the side.
void shot_start() {
    move_b(mem_b(A1 + obj_id), obj_id_twin_shooter, 16);   // MOVE.B  #$1F,$00(A1)
    move_b(mem_b(A1 + obj_routine), 6, 16);                // MOVE.B  #6,$24(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);      // MOVE.W  $08(A0),$08(A1)
}

}   // namespace

// $0094F0 obj_enemy_twin_shooter: routine 0 fall, 2 on the floor, 4 delete, 6 and 8 the
// projectile.
void obj_enemy_twin_shooter() {
    moveq(D0, 0, 4);                                              // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                      // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(twin_shooter_routines, D0)), 14);      // MOVE.W  twin_shooter_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(twin_shooter_routines, D1)), 14);   // JMP     twin_shooter_routines(PC,D1.W)
}

// $009508 twin_shooter_fall: the display fields, then falls until the floor probe finds
// the bottom at or below the surface; the landing puts it on the surface. Not displayed.
void twin_shooter_fall() {
    move_b(mem_b(A0 + obj_half_height), 0x10, 16);                        // MOVE.B  #$10,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                            // MOVE.B  #8,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), twin_shooter_map, 24);             // MOVE.L  #twin_shooter_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), twin_shooter_tile_base, 16);        // MOVE.W  #$400,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                            // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                            // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), twin_shooter_touch_type, 16);      // MOVE.B  #6,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x15, 16);                         // MOVE.B  #$15,$19(A0)
    if (jsr(entry::obj_move_fall, 0x00953A, 0x00953E, 18)) return;        // BSR.W   obj_move_fall
    if (jsr(entry::obj_floor_distance, 0x00953E, 0x009544, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_end;                                                // BPL.S   l_end
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_b(mem_b(A0 + obj_angle), D3, 12);                                // MOVE.B  D3,$26(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
l_end:                                                                    // $00955A
    return rts();                                                         // RTS
}

// $00955C twin_shooter_main: the state by a computed call, the animation, then the
// off-screen test that displays or despawns it.
void twin_shooter_main() {
    moveq(D0, 0, 4);                                                                     // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                            // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(twin_shooter_states, D0)), 14);                               // MOVE.W  twin_shooter_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(twin_shooter_states, D1)), 0x009566, 0x00956A, 22)) return;   // JSR     twin_shooter_states(PC,D1.W)
    lea(A1, twin_shooter_anims, 8);                                                      // LEA     twin_shooter_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00956E, 0x009574, 20)) return;                         // JSR     (obj_animate).L
    return jmp(entry::obj_display_or_despawn, 10);                                       // BRA.W   obj_display_or_despawn
}

// $00957C twin_shooter_stand: when the standing timer runs out, a walker that was drawn
// throws at every second end (and stands 60 frames more); otherwise it walks, turned
// round, for up to 128 frames.
void twin_shooter_stand() {
    sub_w(mem_w(A0 + twin_shooter_timer), 1, 16);                            // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_return;                                                // BPL.S   l_return
    tst_b(mem_b(A0 + obj_draw_flags), 12);                                   // TST.B   $01(A0)
    if (bpl()) goto l_walk;                                                  // BPL.S   l_walk
    bchg(mem_b(A0 + twin_shooter_toggles), twin_shooter_toggle_throw, 20);   // BCHG #1,$32(A0)
    if (beq()) goto l_walk;                                                  // BEQ.S   l_walk
    move_w(mem_w(A0 + twin_shooter_timer), twin_shooter_stand_frames, 16);   // MOVE.W  #$3B,$30(A0)
    move_b(mem_b(A0 + obj_anim_id), twin_shooter_anim_throw, 16);            // MOVE.B  #6,$1C(A0)
    if (jsr(entry::obj_find_free, 0x00959C, 0x0095A0, 18)) return;           // BSR.W   obj_find_free
    if (bne()) goto l_second;                                                // BNE.S   l_second
    shot_start();
    sub_w(mem_w(A1 + obj_x), 0x10, 20);                              // SUBI.W  #$10,$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    move_w(mem_w(A1 + obj_xvel), -twin_shooter_shot_xvel, 16);       // MOVE.W  #-$100,$10(A1)
l_second:                                                            // $0095C6
    if (jsr(entry::obj_find_free, 0x0095C6, 0x0095CA, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_return;                                        // BNE.S   l_return
    shot_start();
    add_w(mem_w(A1 + obj_x), 0x10, 20);                                        // ADDI.W  #$10,$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                          // MOVE.W  $0C(A0),$0C(A1)
    move_w(mem_w(A1 + obj_xvel), twin_shooter_shot_xvel, 16);                  // MOVE.W  #$100,$10(A1)
l_return:                                                                      // $0095F0
    return rts();                                                              // RTS
l_walk:                                                                        // $0095F2
    add_b(mem_b(A0 + obj_routine2), 2, 16);                                    // ADDQ.B  #2,$25(A0)
    move_w(mem_w(A0 + twin_shooter_timer), twin_shooter_walk_frames, 16);      // MOVE.W  #$7F,$30(A0)
    move_w(mem_w(A0 + obj_xvel), twin_shooter_walk_speed, 16);                 // MOVE.W  #$80,$10(A0)
    if (jsr(entry::twin_shooter_slope_anim, 0x009602, 0x009606, 18)) return;   // BSR.W   twin_shooter_slope_anim
    add_b(D0, twin_shooter_anim_walk, 4);                                      // ADDQ.B  #3,D0
    move_b(mem_b(A0 + obj_anim_id), D0, 12);                                   // MOVE.B  D0,$1C(A0)
    bchg(mem_b(A0 + obj_status), status_xflip, 20);                            // BCHG    #0,$22(A0)
    if (bne()) goto l_end;                                                     // BNE.S   l_end
    neg_w(mem_w(A0 + obj_xvel), 16);                                           // NEG.W   $10(A0)
l_end:                                                                         // $009618
    return rts();                                                              // RTS
}

// $00961A twin_shooter_walk: moves; on every second frame it follows the floor, on the
// others it looks 16 pixels ahead and stops where the floor ahead rises by more than 8
// or falls by $C or more; it also stops when the walking timer runs out.
void twin_shooter_walk() {
    sub_w(mem_w(A0 + twin_shooter_timer), 1, 16);                              // SUBQ.W  #1,$30(A0)
    if (bmi()) goto l_stop;                                                    // BMI.S   l_stop
    if (jsr(entry::obj_move, 0x009620, 0x009624, 18)) return;                  // BSR.W   obj_move
    bchg(mem_b(A0 + twin_shooter_toggles), twin_shooter_toggle_snap, 20);      // BCHG    #0,$32(A0)
    if (beq()) goto l_look;                                                    // BEQ.S   l_look
    if (jsr(entry::obj_floor_distance, 0x00962C, 0x009632, 20)) return;        // JSR     (obj_floor_distance).L
    add_w(mem_w(A0 + obj_y), D1, 16);                                          // ADD.W   D1,$0C(A0)
    move_b(mem_b(A0 + obj_angle), D3, 12);                                     // MOVE.B  D3,$26(A0)
    if (jsr(entry::twin_shooter_slope_anim, 0x00963A, 0x00963E, 18)) return;   // BSR.W   twin_shooter_slope_anim
    add_b(D0, twin_shooter_anim_walk, 4);                                      // ADDQ.B  #3,D0
    move_b(mem_b(A0 + obj_anim_id), D0, 12);                                   // MOVE.B  D0,$1C(A0)
    return rts();                                                              // RTS
l_look:                                                                        // $009646
    move_w(D3, mem_w(A0 + obj_x), 12);                                         // MOVE.W  $08(A0),D3
    add_w(D3, 0x10, 8);                                                        // ADDI.W  #$10,D3
    btst(mem_b(A0 + obj_status), status_xflip, 16);                            // BTST    #0,$22(A0)
    if (beq()) goto l_probe;                                                   // BEQ.S   l_probe
    sub_w(D3, 0x20, 8);                                                        // SUBI.W  #$20,D3
l_probe:                                                                       // $00965A
    if (jsr(entry::obj_floor_distance_at, 0x00965A, 0x009660, 20)) return;     // JSR     (obj_floor_distance_at).L
    cmp_w(D1, -8, 8);                                                          // CMPI.W  #-8,D1
    if (blt()) goto l_stop;                                                    // BLT.S   l_stop
    cmp_w(D1, 0x0C, 8);                                                        // CMPI.W  #$C,D1
    if (bge()) goto l_stop;                                                    // BGE.S   l_stop
    return rts();                                                              // RTS
l_stop:                                                                        // $00966E
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                                    // SUBQ.B  #2,$25(A0)
    move_w(mem_w(A0 + twin_shooter_timer), twin_shooter_stand_frames, 16);     // MOVE.W  #$3B,$30(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                                       // MOVE.W  #0,$10(A0)
    if (jsr(entry::twin_shooter_slope_anim, 0x00967E, 0x009682, 18)) return;   // BSR.W   twin_shooter_slope_anim
    move_b(mem_b(A0 + obj_anim_id), D0, 12);                                   // MOVE.B  D0,$1C(A0)
    return rts();                                                              // RTS
}

// $009688 twin_shooter_slope_anim: D0 = 0 on flat floor (angle $FB-$05), else 1 or 2 by
// whether the slope rises or falls in the walking direction; D3.b = angle.
void twin_shooter_slope_anim() {
    moveq(D0, 0, 4);                                  // MOVEQ   #0,D0
    move_b(D3, mem_b(A0 + obj_angle), 12);            // MOVE.B  $26(A0),D3
    if (bmi()) goto l_negative;                       // BMI.S   l_negative
    cmp_b(D3, 6, 8);                                  // CMPI.B  #6,D3
    if (bcs()) goto l_end;                            // BCS.S   l_end
    moveq(D0, 1, 4);                                  // MOVEQ   #1,D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (bne()) goto l_end;                            // BNE.S   l_end
    moveq(D0, 2, 4);                                  // MOVEQ   #2,D0
    return rts();                                     // RTS
l_negative:                                           // $0096A4
    cmp_b(D3, 0xFA, 8);                               // CMPI.B  #$FA,D3
    if (bhi()) goto l_end;                            // BHI.S   l_end
    moveq(D0, 2, 4);                                  // MOVEQ   #2,D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);   // BTST    #0,$22(A0)
    if (bne()) goto l_end;                            // BNE.S   l_end
    moveq(D0, 1, 4);                                  // MOVEQ   #1,D0
l_end:                                                // $0096B6
    return rts();                                     // RTS
}

// $0096B8 twin_shooter_delete: obj_delete, and return.
void twin_shooter_delete() {
    if (jsr(entry::obj_delete, 0x0096B8, 0x0096BC, 18)) return;   // BSR.W   obj_delete
    return rts();                                                 // RTS
}

// $0096BE twin_shooter_shot_init: a projectile's display fields, harmful touch and the
// throw up at -$400, then its flight in the same frame.
void twin_shooter_shot_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), twin_shooter_map, 24);        // MOVE.L  #twin_shooter_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), twin_shooter_tile_base, 16);   // MOVE.W  #$400,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                       // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);                       // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), projectile_touch_type, 16);   // MOVE.B  #$87,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);                       // MOVE.B  #8,$19(A0)
    move_w(mem_w(A0 + obj_yvel), twin_shooter_shot_yvel, 16);        // MOVE.W  #-$400,$12(A0)
    move_b(mem_b(A0 + obj_anim_id), twin_shooter_anim_shot, 16);     // MOVE.B  #7,$1C(A0)
    return tail(entry::twin_shooter_shot_fly);                       // (falls into the flight)
}

// $0096F4 twin_shooter_shot_fly: animates, falls, is displayed, and is deleted once it
// is more than $E0 pixels below the bottom camera limit.
void twin_shooter_shot_fly() {
    lea(A1, twin_shooter_anims, 8);                                      // LEA     twin_shooter_anims(PC),A1
    if (jsr(entry::obj_animate, 0x0096F8, 0x0096FE, 20)) return;         // JSR     (obj_animate).L
    if (jsr(entry::obj_move_fall, 0x0096FE, 0x009702, 18)) return;       // BSR.W   obj_move_fall
    if (jsr(entry::obj_queue_display, 0x009702, 0x009706, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(abs_w(bound_bottom)), 12);                          // MOVE.W  (bound_bottom).W,D0
    add_w(D0, projectile_fall_limit, 8);                                 // ADDI.W  #$E0,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                    // CMP.W   $0C(A0),D0
    if (bcs()) goto l_delete;                                            // BCS.S   l_delete
    return rts();                                                        // RTS
l_delete:                                                                // $009716
    return jmp(entry::obj_delete, 10);                                   // BRA.W   obj_delete
}
