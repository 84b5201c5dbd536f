// walker_shooter.cpp — the walking shooter enemy: wait, drop, walk, run off, fire.
#include "enemies/walker_shooter.h"
#include "enemies/flyer_missile.h"
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"    // obj_floor_distance
#include "system/startup.h"   // game_shared_rts_00DEAC

using namespace kit;

// $00DD68 obj_enemy_walker_shooter: routine 0 init, 2 update.
void obj_enemy_walker_shooter() {
    moveq(D0, 0, 4);                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                        // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(walker_shooter_routines, D0)), 14);      // MOVE.W  walker_shooter_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(walker_shooter_routines, D1)), 14);   // JMP     walker_shooter_routines(PC,D1.W)
}

// $00DD7C obj_enemy_walker_shooter_init: drawing fields and the floor sensor, then the
// update in the same frame.
void obj_enemy_walker_shooter_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                             // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), walker_shooter_map, 24);        // MOVE.L  #walker_shooter_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), walker_shooter_tile_base, 16);   // MOVE.W  #$049B,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                         // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                         // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x14, 16);                      // MOVE.B  #$14,$19(A0)
    move_b(mem_b(A0 + obj_half_height), 0x10, 16);                     // MOVE.B  #$10,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                         // MOVE.B  #8,$17(A0)
    return tail(entry::obj_enemy_walker_shooter_update);               // (falls into the update)
}

// $00DDAC obj_enemy_walker_shooter_update: the state routine by a computed call, animate,
// display or despawn.
void obj_enemy_walker_shooter_update() {
    moveq(D0, 0, 4);                                                                       // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                              // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(walker_shooter_states, D0)), 14);                               // MOVE.W  walker_shooter_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(walker_shooter_states, D1)), 0x00DDB6, 0x00DDBA, 22)) return;   // JSR     walker_shooter_states(PC,D1.W)
    lea(A1, walker_shooter_anims, 8);                                                      // LEA     walker_shooter_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00DDBE, 0x00DDC4, 20)) return;                           // JSR     (obj_animate).L
    return jmp(entry::obj_display_or_despawn, 10);                                         // BRA.W   obj_display_or_despawn
}

// $00DDD2 obj_enemy_walker_shooter_wait: face the player (status bit 0 set unless the
// player's x is below the enemy's); wake within $80 pixels: the walker drops with its
// wake-up animation, the shooter takes the next palette line and fires.
void obj_enemy_walker_shooter_wait() {
    bset(mem_b(A0 + obj_status), status_xflip, 20);   // BSET    #0,$22(A0)
    move_w(D0, mem_w(abs_w(player_x)), 12);           // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                 // SUB.W   $08(A0),D0
    if (bcc()) goto l_00DDEA;                         // BCC.S   l_00DDEA
    neg_w(D0, 4);                                     // NEG.W   D0
    bclr(mem_b(A0 + obj_status), status_xflip, 20);   // BCLR    #0,$22(A0)
l_00DDEA:
    cmp_w(D0, 0x80, 8);                                                        // CMPI.W  #$80,D0
    if (bcc()) goto l_00DE12;                                                  // BCC.S   l_00DE12
    add_b(mem_b(A0 + obj_routine2), 2, 16);                                    // ADDQ.B  #2,$25(A0)
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                                    // MOVE.B  #1,$1C(A0)
    tst_b(mem_b(A0 + obj_variant), 12);                                        // TST.B   $28(A0)
    if (beq()) goto l_00DE12;                                                  // BEQ.S   l_00DE12
    move_w(mem_w(A0 + obj_tile_base), walker_shooter_tile_base_shooter, 16);   // MOVE.W  #$249B,$02(A0)
    move_b(mem_b(A0 + obj_routine2), 8, 16);                                   // MOVE.B  #8,$25(A0)
    move_b(mem_b(A0 + obj_anim_id), 4, 16);                                    // MOVE.B  #4,$1C(A0)
l_00DE12:
    return rts();   // RTS
}

// $00DE14 obj_enemy_walker_shooter_drop: keep facing the player until the wake-up
// animation reaches frame 4, then fall; on reaching the floor land on it, touchable,
// walking at $200 towards the facing side.
// short by 24 bytes: $00DE70-$00DE87, after these instructions, are not translated; nothing
// runs in their place.
void obj_enemy_walker_shooter_drop() {
    cmp_b(mem_b(A0 + obj_map_frame), 4, 16);          // CMPI.B  #4,$1A(A0)
    if (bcc()) goto l_00DE34;                         // BCC.S   l_00DE34
    bset(mem_b(A0 + obj_status), status_xflip, 20);   // BSET    #0,$22(A0)
    move_w(D0, mem_w(abs_w(player_x)), 12);           // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                 // SUB.W   $08(A0),D0
    if (bcc()) goto l_00DE32;                         // BCC.S   l_00DE32
    bclr(mem_b(A0 + obj_status), status_xflip, 20);   // BCLR    #0,$22(A0)
l_00DE32:
    return rts();   // RTS
l_00DE34:
    if (jsr(entry::obj_move_fall, 0x00DE34, 0x00DE38, 18)) return;        // BSR.W   obj_move_fall
    if (jsr(entry::obj_floor_distance, 0x00DE38, 0x00DE3E, 20)) return;   // JSR     (obj_floor_distance).L
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_00DE6E;                                             // BPL.S   l_00DE6E
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                               // ADDQ.B  #2,$25(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                               // MOVE.B  #2,$1C(A0)
    move_b(mem_b(A0 + obj_touch_type), 0x0D, 16);                         // MOVE.B  #$D,$20(A0)
    move_w(mem_w(A0 + obj_xvel), 0x200, 16);                              // MOVE.W  #$200,$10(A0)
    btst(mem_b(A0 + obj_status), status_xflip, 16);                       // BTST    #0,$22(A0)
    if (bne()) goto l_00DE6E;                                             // BNE.S   l_00DE6E
    neg_w(mem_w(A0 + obj_xvel), 16);                                      // NEG.W   $10(A0)
l_00DE6E:
    return rts();   // RTS
}

// $00DE88 obj_enemy_walker_shooter_walk: move, then follow the floor.
void obj_enemy_walker_shooter_walk() {
    if (jsr(entry::obj_move, 0x00DE88, 0x00DE8C, 18)) return;    // BSR.W   obj_move
    return tail(entry::obj_enemy_walker_shooter_follow_floor);   // (falls into the floor step)
}

// $00DE8C obj_enemy_walker_shooter_follow_floor: a floor distance of -8 .. $B is
// followed; anything else leaves the ground for the straight run.
void obj_enemy_walker_shooter_follow_floor() {
    if (jsr(entry::obj_floor_distance, 0x00DE8C, 0x00DE90, 18)) return;   // BSR.W   obj_floor_distance
    cmp_w(D1, 0xFFF8, 8);                                                 // CMPI.W  #-8,D1
    if (blt()) goto l_00DEA2;                                             // BLT.S   l_00DEA2
    cmp_w(D1, 0x0C, 8);                                                   // CMPI.W  #$C,D1
    if (bge()) goto l_00DEA2;                                             // BGE.S   l_00DEA2
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    return rts();                                                         // RTS
l_00DEA2:
    add_b(mem_b(A0 + obj_routine2), 2, 16);   // ADDQ.B  #2,$25(A0)
    return rts();                             // RTS
}

// $00DEA8 obj_enemy_walker_shooter_run_off: move in a straight line, no floor test.
void obj_enemy_walker_shooter_run_off() {
    if (jsr(entry::obj_move, 0x00DEA8, 0x00DEAC, 18)) return;   // BSR.W   obj_move
    return tail(entry::game_shared_rts_00DEAC);                 // (falls into the return)
}

// $00DEAE obj_enemy_walker_shooter_fire: touchable from frame 1; at frame 2 one missile,
// once in the enemy's life (the flag is set before the slot search, so a shot without
// a free slot is lost), $14 pixels in front and 8 higher at +-$200.
void obj_enemy_walker_shooter_fire() {
    cmp_b(mem_b(A0 + obj_map_frame), 1, 16);        // CMPI.B  #1,$1A(A0)
    if (bne()) goto l_00DEBC;                       // BNE.S   l_00DEBC
    move_b(mem_b(A0 + obj_touch_type), 0x0C, 16);   // MOVE.B  #$C,$20(A0)
l_00DEBC:
    cmp_b(mem_b(A0 + obj_map_frame), 2, 16);                         // CMPI.B  #2,$1A(A0)
    if (bne()) goto l_00DF14;                                        // BNE.S   l_00DF14
    tst_b(mem_b(A0 + walker_shooter_shot), 12);                      // TST.B   $32(A0)
    if (bne()) goto l_00DF14;                                        // BNE.S   l_00DF14
    move_b(mem_b(A0 + walker_shooter_shot), 1, 16);                  // MOVE.B  #1,$32(A0)
    if (jsr(entry::obj_find_free, 0x00DED0, 0x00DED4, 18)) return;   // BSR.W   obj_find_free
    if (bne()) goto l_00DF14;                                        // BNE.S   l_00DF14
    move_b(mem_b(A1 + obj_id), obj_id_missile, 12);                  // MOVE.B  #$23,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    sub_w(mem_w(A1 + obj_y), 8, 16);                                 // SUBQ.W  #8,$0C(A1)
    move_w(mem_w(A1 + obj_xvel), 0x200, 16);                         // MOVE.W  #$200,$10(A1)
    move_w(D0, 0x14, 8);                                             // MOVE.W  #$14,D0
    btst(mem_b(A0 + obj_status), status_xflip, 16);                  // BTST    #0,$22(A0)
    if (bne()) goto l_00DF04;                                        // BNE.S   l_00DF04
    move_w(D0, 0xFFEC, 8);                                           // MOVE.W  #-$14,D0
    neg_w(mem_w(A1 + obj_xvel), 16);                                 // NEG.W   $10(A1)
l_00DF04:
    add_w(mem_w(A1 + obj_x), D0, 16);                             // ADD.W   D0,$08(A1)
    move_b(mem_b(A1 + obj_status), mem_b(A0 + obj_status), 20);   // MOVE.B  $22(A0),$22(A1)
    move_b(mem_b(A1 + obj_variant), 1, 16);                       // MOVE.B  #1,$28(A1)
l_00DF14:
    return rts();   // RTS
}
