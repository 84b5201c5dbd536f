// charger.cpp — the charging enemy: settling, the hidden wait, the charge with its floor
// following, the one stop behind the player with its pause and wind-up, and the air.
#include "enemies/charger.h"
#include "game_ram.h"   // scrl
#include "kit.h"
#include "objects/endings.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"   // obj_floor_distance

using namespace kit;

// $00DFFA obj_enemy_charger: routine 0 init, 2 update.
void obj_enemy_charger() {
    moveq(D0, 0, 4);                                         // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                 // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(charger_routines, D0)), 14);      // MOVE.W  charger_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(charger_routines, D1)), 14);   // JMP     charger_routines(PC,D1.W)
}

// $00E00C obj_enemy_charger_init: falls until the floor probe finds its bottom in the
// floor, undrawn; the landing puts it on the surface and sets up its drawing fields.
void obj_enemy_charger_init() {
    move_b(mem_b(A0 + obj_half_height), 0x0E, 16);                        // MOVE.B  #$E,$16(A0)
    move_b(mem_b(A0 + obj_half_width), 8, 16);                            // MOVE.B  #8,$17(A0)
    if (jsr(entry::obj_move_fall, 0x00E018, 0x00E01C, 18)) return;        // BSR.W   obj_move_fall
    if (jsr(entry::obj_floor_distance, 0x00E01C, 0x00E020, 18)) return;   // BSR.W   obj_floor_distance
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_00E052;                                             // BPL.S   l_00E052
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
    add_b(mem_b(A0 + obj_routine), 2, 16);                                // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), charger_map, 24);                  // MOVE.L  #charger_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), charger_tile_base, 16);             // MOVE.W  #$04B8,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                            // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_draw_level), 4, 16);                            // MOVE.B  #4,$18(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                         // MOVE.B  #$10,$19(A0)
l_00E052:
    return rts();   // RTS
}

// $00E054 obj_enemy_charger_update: the state routine by a computed call (the wait does
// not come back), animate, then its own range test: kept while the column difference is
// at most $280 as a signed word, else despawned.
void obj_enemy_charger_update() {
    moveq(D0, 0, 4);                                                                // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                       // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(charger_states, D0)), 14);                               // MOVE.W  charger_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(charger_states, D1)), 0x00E05E, 0x00E062, 22)) return;   // JSR     charger_states(PC,D1.W)
    lea(A1, charger_anims, 8);                                                      // LEA     charger_anims(PC),A1
    if (jsr(entry::obj_animate, 0x00E066, 0x00E06C, 20)) return;                    // JSR     (obj_animate).L
    move_w(D0, mem_w(A0 + obj_x), 12);                                              // MOVE.W  $08(A0),D0
    and_w(D0, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D0
    move_w(D1, mem_w(abs_w(scrl)), 12);                                             // MOVE.W  (scrl).W,D1
    sub_w(D1, 0x80, 8);                                                             // SUBI.W  #$80,D1
    and_w(D1, 0xFF80, 8);                                                           // ANDI.W  #$FF80,D1
    sub_w(D0, D1, 4);                                                               // SUB.W   D1,D0
    cmp_w(D0, obj_despawn_distance, 8);                                             // CMPI.W  #$280,D0
    if (bgt()) return tail(entry::obj_enemy_charger_despawn);                       // BGT.S obj_enemy_charger_despawn
    return jmp(entry::obj_queue_display, 12);                                       // JMP     (obj_queue_display).L
}

// $00E08E obj_enemy_charger_despawn: releases the layout entry (bit 7 of its respawn_flags
// byte, when it has one), then on into the delete stub.
void obj_enemy_charger_despawn() {
    lea(A2, abs_w(respawn_flags), 8);                          // LEA     (respawn_flags).W,A2
    moveq(D0, 0, 4);                                           // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_respawn_slot), 12);              // MOVE.B  $23(A0),D0
    if (beq()) return tail(entry::obj_goto_delete_b_00E0A0);   // BEQ.S   obj_goto_delete_b_00E0A0
    bclr(mem_b(idx_w(A2, D0, 2)), 7, 22);                      // BCLR    #7,2(A2,D0.W)
    return tail(entry::obj_goto_delete_b_00E0A0);              // (falls into the delete stub)
}

// $00E0AC obj_enemy_charger_wait: routine2 0. Once the player is $100 pixels or more to
// the right it charges, harmful; either way it returns straight to the object loop,
// dropping the update's return address.
void obj_enemy_charger_wait() {
    move_w(D0, mem_w(abs_w(player_x)), 12);                       // MOVE.W  (player_x).W,D0
    sub_w(D0, charger_wake_distance, 8);                          // SUBI.W  #$100,D0
    if (bcs()) goto l_00E0D2;                                     // BCS.S   l_00E0D2
    sub_w(D0, mem_w(A0 + obj_x), 12);                             // SUB.W   $08(A0),D0
    if (bcs()) goto l_00E0D2;                                     // BCS.S   l_00E0D2
    add_b(mem_b(A0 + obj_routine2), 4, 16);                       // ADDQ.B  #4,$25(A0)
    move_b(mem_b(A0 + obj_anim_id), 2, 16);                       // MOVE.B  #2,$1C(A0)
    move_w(mem_w(A0 + obj_xvel), charger_speed, 16);              // MOVE.W  #$700,$10(A0)
    move_b(mem_b(A0 + obj_touch_type), charger_touch_harm, 16);   // MOVE.B  #$8E,$20(A0)
l_00E0D2:
    add_l(A7, 4, 8);   // ADDQ.L  #4,A7
    return rts();      // RTS
}

// $00E0D6 obj_enemy_charger_pause: routine2 2. Charges again once the wind-up script has
// switched to animation 2; until the timer runs out it stands; then, every frame until
// that switch, it winds up (animation 1) with its charge speed and harmful touch set.
void obj_enemy_charger_pause() {
    cmp_b(mem_b(A0 + obj_anim_id), 2, 16);                        // CMPI.B  #2,$1C(A0)
    if (beq()) goto l_00E0F8;                                     // BEQ.S   l_00E0F8
    sub_w(mem_w(A0 + charger_pause_timer), 1, 16);                // SUBQ.W  #1,$30(A0)
    if (bpl()) goto l_00E0F6;                                     // BPL.S   l_00E0F6
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                       // MOVE.B  #1,$1C(A0)
    move_w(mem_w(A0 + obj_xvel), charger_speed, 16);              // MOVE.W  #$700,$10(A0)
    move_b(mem_b(A0 + obj_touch_type), charger_touch_harm, 16);   // MOVE.B  #$8E,$20(A0)
l_00E0F6:
    return rts();   // RTS
l_00E0F8:
    add_b(mem_b(A0 + obj_routine2), 2, 16);   // ADDQ.B  #2,$25(A0)
    return rts();                             // RTS
}

// $00E0FE obj_enemy_charger_run: routine2 4. The catch-up test, then the move; a floor
// distance of -8..$B is followed, anything else leaves the floor.
void obj_enemy_charger_run() {
    if (jsr(entry::obj_enemy_charger_check_catch_up, 0x00E0FE, 0x00E102, 18)) return;   // BSR.W   obj_enemy_charger_check_catch_up
    if (jsr(entry::obj_move, 0x00E102, 0x00E106, 18)) return;                           // BSR.W   obj_move
    if (jsr(entry::obj_floor_distance, 0x00E106, 0x00E10A, 18)) return;                 // BSR.W   obj_floor_distance
    cmp_w(D1, 0xFFF8, 8);                                                               // CMPI.W  #-8,D1
    if (blt()) return tail(entry::obj_enemy_charger_leave_floor);                       // BLT.S obj_enemy_charger_leave_floor
    cmp_w(D1, 0x0C, 8);                                                                 // CMPI.W  #$C,D1
    if (bge()) return tail(entry::obj_enemy_charger_leave_floor);                       // BGE.S obj_enemy_charger_leave_floor
    add_w(mem_w(A0 + obj_y), D1, 16);                                                   // ADD.W   D1,$0C(A0)
    return rts();                                                                       // RTS
}

// $00E11C obj_enemy_charger_leave_floor: into the air state; the first time it simply
// falls, every later time it jumps.
void obj_enemy_charger_leave_floor() {
    add_b(mem_b(A0 + obj_routine2), 2, 16);                         // ADDQ.B  #2,$25(A0)
    bset(mem_b(A0 + charger_flags), charger_flag_left_floor, 20);   // BSET    #0,$32(A0)
    if (beq()) goto l_00E12E;                                       // BEQ.S   l_00E12E
    move_w(mem_w(A0 + obj_yvel), charger_jump_speed, 16);           // MOVE.W  #-$600,$12(A0)
l_00E12E:
    return rts();   // RTS
}

// $00E130 obj_enemy_charger_air: routine2 6. Falls; once it is not rising and its bottom
// is in the floor, it lands on the surface and charges on.
void obj_enemy_charger_air() {
    if (jsr(entry::obj_move_fall, 0x00E130, 0x00E134, 18)) return;        // BSR.W   obj_move_fall
    tst_w(mem_w(A0 + obj_yvel), 12);                                      // TST.W   $12(A0)
    if (bmi()) goto l_00E150;                                             // BMI.S   l_00E150
    if (jsr(entry::obj_floor_distance, 0x00E13A, 0x00E13E, 18)) return;   // BSR.W   obj_floor_distance
    tst_w(D1, 4);                                                         // TST.W   D1
    if (bpl()) goto l_00E150;                                             // BPL.S   l_00E150
    add_w(mem_w(A0 + obj_y), D1, 16);                                     // ADD.W   D1,$0C(A0)
    sub_b(mem_b(A0 + obj_routine2), 2, 16);                               // SUBQ.B  #2,$25(A0)
    move_w(mem_w(A0 + obj_yvel), 0, 16);                                  // MOVE.W  #0,$12(A0)
l_00E150:
    return rts();   // RTS
}

// $00E152 obj_enemy_charger_check_catch_up: before its one stop, once its x is above
// player_x - $30 (unsigned), it stops: paused, open to attack, for 120 frames.
void obj_enemy_charger_check_catch_up() {
    tst_b(mem_b(A0 + charger_flags), 12);                                // TST.B   $32(A0)
    if (bmi()) goto l_00E188;                                            // BMI.S   l_00E188
    move_w(D0, mem_w(abs_w(player_x)), 12);                              // MOVE.W  (player_x).W,D0
    sub_w(D0, charger_catch_up, 8);                                      // SUBI.W  #$30,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                                    // SUB.W   $08(A0),D0
    if (bcc()) goto l_00E188;                                            // BCC.S   l_00E188
    move_b(mem_b(A0 + obj_anim_id), 0, 16);                              // MOVE.B  #0,$1C(A0)
    move_b(mem_b(A0 + obj_touch_type), charger_touch_enemy, 16);         // MOVE.B  #$E,$20(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                     // CLR.W   $10(A0)
    move_w(mem_w(A0 + charger_pause_timer), charger_pause_frames, 16);   // MOVE.W  #120,$30(A0)
    move_b(mem_b(A0 + obj_routine2), 2, 16);                             // MOVE.B  #2,$25(A0)
    bset(mem_b(A0 + charger_flags), charger_flag_stopped, 20);           // BSET    #7,$32(A0)
l_00E188:
    return rts();   // RTS
}
