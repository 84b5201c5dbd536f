// bomb_thrower.cpp — the stationary enemy that throws bombs, and the bouncing bomb it
// throws. The thrower falls unseen onto the floor, then plays its animation and throws
// one bomb each time the animation comes to frame 1. The bomb flies away from it, falls,
// bounces at a fixed speed, flashes, and turns into the explosion when its fuse runs out.
#include "enemies/bomb_thrower.h"
#include "game_ram.h"        // bound_bottom
#include "items/rewards.h"   // obj_explosion
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"

using namespace kit;

// $008B4C obj_enemy_bomb_thrower: routine 0 falling, 2 standing.
void obj_enemy_bomb_thrower() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                 // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(thrower_routines, D0)), 14);      // MOVE.W  thrower_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(thrower_routines, D1)), 14);   // JMP     thrower_routines(PC,D1.W)
}

// $008B5E obj_enemy_bomb_thrower_init: the fields, one step of the fall; stands on the
// floor once its bottom is in it. Not shown while it falls.
void obj_enemy_bomb_thrower_init() {
    move_b(mem_b(A0 + obj_half_height), 0x13, 16);                        // MOVE.B  #$13,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                            // MOVE.B  #8,$17(A0)
    move_l(mem_l(A0 + obj_sprite_map), bomb_map, 24);                     // MOVE.L  #bomb_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), bomb_tile_base, 16);                // MOVE.W  #$2302,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                            // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                            // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), thrower_touch, 16);                // MOVE.B  #5,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x0C, 16);                         // MOVE.B  #$C,$19(A0)
    if (jsr(entry::obj_move_fall, 0x008B90, 0x008B94, 18)) return;        // BSR.W   obj_move_fall
    if (jsr(entry::obj_floor_distance, 0x008B94, 0x008B9A, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_done;                                               // BPL.S   l_done
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
l_done:                                                                   // $008BAC
    return rts();                                                         // RTS
}

// $008BAE obj_enemy_bomb_thrower_main: animate; on the first frame of each stretch on
// mapping frame 1, throw a bomb 4 pixels to the facing side and 12 below.
void obj_enemy_bomb_thrower_main() {
    lea(A1, thrower_anims, 8);                                     // LEA     thrower_anims(PC),A1
    if (jsr(entry::obj_animate, 0x008BB2, 0x008BB8, 20)) return;   // JSR     (obj_animate).L
    cmp_b(mem_b(A0 + obj_map_frame), 1, 16);                       // CMPI.B  #1,$1A(A0)
    if (beq()) goto l_frame1;                                      // BEQ.S   l_frame1
    clr_b(mem_b(A0 + thrower_latch), 16);                          // CLR.B   $32(A0)
    bra();                                                         // BRA.S   l_despawn
    goto l_despawn;
l_frame1:                                                            // $008BC6
    tst_b(mem_b(A0 + thrower_latch), 12);                            // TST.B   $32(A0)
    if (bne()) goto l_despawn;                                       // BNE.S   l_despawn
    move_b(mem_b(A0 + thrower_latch), 1, 16);                        // MOVE.B  #1,$32(A0)
    if (jsr(entry::obj_find_free, 0x008BD2, 0x008BD6, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_despawn;                                       // BNE.S   l_despawn
    move_b(mem_b(A1), obj_id_bomb, 12);                              // MOVE.B  #$20,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    move_w(mem_w(A1 + obj_xvel), -bomb_xvel, 16);                    // MOVE.W  #-$100,$10(A1)
    move_w(mem_w(A1 + obj_yvel), 0, 16);                             // MOVE.W  #0,$12(A1)
    moveq(D0, -4, 4);                                                // MOVEQ   #-4,D0
    btst(mem_b(A0 + obj_status), 0, 16);                             // BTST    #0,$22(A0)
    if (beq()) goto l_place;                                         // BEQ.S   l_place
    moveq(D0, 4, 4);                                                 // MOVEQ   #4,D0
    move_w(mem_w(A1 + obj_xvel), bomb_xvel, 16);                     // MOVE.W  #$100,$10(A1)
l_place:                                                             // $008C06
    add_w(mem_w(A1 + obj_x), D0, 16);                                // ADD.W   D0,$08(A1)
    add_w(mem_w(A1 + obj_y), 0x0C, 20);                              // ADDI.W  #$C,$0C(A1)
    move_b(mem_b(A1 + obj_variant), mem_b(A0 + obj_variant), 20);    // MOVE.B  $28(A0),$28(A1)
l_despawn:                                                           // $008C16
    return jmp(entry::obj_display_or_despawn, 12);                   // JMP     (obj_display_or_despawn).L
}

// $008C1C obj_bouncing_bomb: routine 0 init, 2 flight.
void obj_bouncing_bomb() {
    moveq(D0, 0, 4);                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);              // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(bomb_routines, D0)), 14);      // MOVE.W  bomb_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(bomb_routines, D1)), 14);   // JMP     bomb_routines(PC,D1.W)
}

// $008C2E obj_bouncing_bomb_init: the fields and a fuse of variant seconds; flies in
// the same frame.
void obj_bouncing_bomb_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                   // ADDQ.B  #2,$24(A0)
    move_b(mem_b(A0 + obj_half_height), 7, 16);              // MOVE.B  #7,$16(A0)
    move_l(mem_l(A0 + obj_sprite_map), bomb_map, 24);        // MOVE.L  #bomb_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), bomb_tile_base, 16);   // MOVE.W  #$2302,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);               // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 3, 16);               // MOVE.B  #3,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), bomb_touch, 16);      // MOVE.B  #$87,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 8, 16);               // MOVE.B  #8,$19(A0)
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_variant), 12);                 // MOVE.B  $28(A0),D0
    mulu(D0, 60, 42);                                        // MULU.W  #60,D0
    move_w(mem_w(A0 + bomb_fuse), D0, 12);                   // MOVE.W  D0,$30(A0)
    move_b(mem_b(A0 + obj_map_frame), 4, 16);                // MOVE.B  #4,$1A(A0)
    return tail(entry::obj_bouncing_bomb_move);              // (falls into the flight)
}

// $008C72 obj_bouncing_bomb_move: one step of the fall; a bomb coming down into the
// floor bounces up at -$300 and turns back where the floor slopes against it.
void obj_bouncing_bomb_move() {
    if (jsr(entry::obj_move_fall, 0x008C72, 0x008C78, 20)) return;        // JSR     (obj_move_fall).L
    tst_w(mem_w(A0 + obj_yvel), 12);                                      // TST.W   $12(A0)
    if (bmi()) goto l_fuse;                                               // BMI.S   l_fuse
    if (jsr(entry::obj_floor_distance, 0x008C7E, 0x008C84, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_fuse;                                               // BPL.S   l_fuse
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), -bomb_bounce, 16);                       // MOVE.W  #-$300,$12(A0)
    tst_b(D3, 4);                                                         // TST.B   D3
    if (beq()) goto l_fuse;                                               // BEQ.S   l_fuse
    if (bmi()) goto l_left;                                               // BMI.S   l_left
    tst_w(mem_w(A0 + obj_xvel), 12);                                      // TST.W   $10(A0)
    if (bpl()) goto l_fuse;                                               // BPL.S   l_fuse
    neg_w(mem_w(A0 + obj_xvel), 16);                                      // NEG.W   $10(A0)
    bra();                                                                // BRA.S   l_fuse
    goto l_fuse;
l_left:                                            // $008CA4
    tst_w(mem_w(A0 + obj_xvel), 12);               // TST.W   $10(A0)
    if (bmi()) goto l_fuse;                        // BMI.S   l_fuse
    neg_w(mem_w(A0 + obj_xvel), 16);               // NEG.W   $10(A0)
l_fuse:                                            // $008CAE
    return tail(entry::obj_bouncing_bomb_timer);   // (falls into the fuse)
}

// $008CAE obj_bouncing_bomb_timer: one frame off the fuse; past 0 the bomb explodes.
void obj_bouncing_bomb_timer() {
    sub_w(mem_w(A0 + bomb_fuse), 1, 16);                      // SUBQ.W  #1,$30(A0)
    if (bpl()) return tail(entry::obj_bouncing_bomb_flash);   // BPL.S   obj_bouncing_bomb_flash
    return tail(entry::obj_bouncing_bomb_explode);            // (falls into the explosion)
}

// $008CB4 obj_bouncing_bomb_explode: becomes the explosion, whose set-up runs now.
// short by 4 bytes: $008CC6-$008CC9, after these instructions, are not translated; nothing
// runs in their place.
void obj_bouncing_bomb_explode() {
    move_b(mem_b(A0 + obj_id), obj_id_explosion_big, 16);   // MOVE.B  #$3F,0(A0)
    move_b(mem_b(A0 + obj_routine), 0, 16);                 // MOVE.B  #0,$24(A0)
    return jmp(entry::obj_explosion, 12);                   // JMP     (obj_explosion).L
}

// $008CCA obj_bouncing_bomb_flash: frames 4 and 5 in turn, six frames each.
void obj_bouncing_bomb_flash() {
    sub_b(mem_b(A0 + obj_anim_timer), 1, 16);                   // SUBQ.B  #1,$1E(A0)
    if (bpl()) return tail(entry::obj_bouncing_bomb_display);   // BPL.S   obj_bouncing_bomb_display
    move_b(mem_b(A0 + obj_anim_timer), 5, 16);                  // MOVE.B  #5,$1E(A0)
    bchg(mem_b(A0 + obj_map_frame), 0, 20);                     // BCHG    #0,$1A(A0)
    return tail(entry::obj_bouncing_bomb_display);              // (falls into the display)
}

// $008CDC obj_bouncing_bomb_display: shown; deleted once below bound_bottom + $E0.
void obj_bouncing_bomb_display() {
    if (jsr(entry::obj_queue_display, 0x008CDC, 0x008CE0, 18)) return;   // BSR.W   obj_queue_display
    move_w(D0, mem_w(abs_w(bound_bottom)), 12);                          // MOVE.W  (bound_bottom).W,D0
    add_w(D0, 0xE0, 8);                                                  // ADDI.W  #$E0,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                                    // CMP.W   $0C(A0),D0
    if (bcs()) return tail(entry::obj_delete);                           // BCS.W   obj_delete
    return rts();                                                        // RTS
}
