// ceiling_diver.cpp — the ceiling-diving enemy's translated phases: set-up, the hang with
// its sighting test, the flight, the return to the ceiling and the horizontal test.
#include "enemies/ceiling_diver.h"
#include "game_ram.h"   // fcnt_low_byte, placement_mode
#include "kit.h"
#include "objects/display_or_despawn.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "player/player.h"     // obj_ceiling_distance
#include "system/services.h"   // snd_request_b

using namespace kit;

// $0100A8 obj_enemy_ceiling_diver: routine 0 init, 2 update.
void obj_enemy_ceiling_diver() {
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                       // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(ceiling_diver_routines, D0)), 14);      // MOVE.W  ceiling_diver_routines(PC,D0.W),D1
    return jmp_dyn(addr(idx_w(ceiling_diver_routines, D1)), 14);   // JMP     ceiling_diver_routines(PC,D1.W)
}

// $0100BA obj_enemy_ceiling_diver_init: drawing, sensor and touch fields, then the update
// in the same frame.
void obj_enemy_ceiling_diver_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                            // ADDQ.B  #2,$24(A0)
    move_l(mem_l(A0 + obj_sprite_map), ceiling_diver_map, 24);        // MOVE.L  #ceiling_diver_map,$04(A0)
    move_w(mem_w(A0 + obj_tile_base), ceiling_diver_tile_base, 16);   // MOVE.W  #$84B8,$02(A0)
    move_b(mem_b(A0 + obj_draw_flags), 4, 16);                        // MOVE.B  #4,$01(A0)
    move_b(mem_b(A0 + obj_half_height), 0x0C, 16);                    // MOVE.B  #$C,$16(A0)
    move_b(mem_b(A0 + obj_draw_level), 2, 16);                        // MOVE.B  #2,$18(A0)
    move_b(mem_b(A0 + obj_touch_type), ceiling_diver_touch, 16);      // MOVE.B  #$B,$20(A0)
    move_b(mem_b(A0 + obj_draw_width), 0x10, 16);                     // MOVE.B  #$10,$19(A0)
    return tail(entry::obj_enemy_ceiling_diver_update);               // (falls into the update)
}

// $0100EA obj_enemy_ceiling_diver_update: the routine2 routine by a computed call with
// D0 = routine2, animate, display or despawn.
void obj_enemy_ceiling_diver_update() {
    moveq(D0, 0, 4);                                                                      // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine2), 12);                                             // MOVE.B  $25(A0),D0
    move_w(D1, mem_w(idx_w(ceiling_diver_states, D0)), 14);                               // MOVE.W  ceiling_diver_states(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(ceiling_diver_states, D1)), 0x0100F4, 0x0100F8, 22)) return;   // JSR     ceiling_diver_states(PC,D1.W)
    lea(A1, ceiling_diver_anims, 8);                                                      // LEA     ceiling_diver_anims(PC),A1
    if (jsr(entry::obj_animate, 0x0100FC, 0x010102, 20)) return;                          // JSR     (obj_animate).L
    return jmp(entry::obj_display_or_despawn, 10);                                        // BRA.W   obj_display_or_despawn
}

// $01010E obj_enemy_ceiling_diver_hang: routine2 0. Faces the player; with the player
// under $80 pixels away in x and 0..$7F below, outside placement mode and on its frame of
// eight, it notes the player's y and goes on to animation 1 and routine2 2.
void obj_enemy_ceiling_diver_hang() {
    move_w(D2, ceiling_diver_range, 8);                                               // MOVE.W  #$80,D2
    if (jsr(entry::obj_enemy_ceiling_diver_near_x, 0x010112, 0x010116, 18)) return;   // BSR.W   obj_enemy_ceiling_diver_near_x
    if (bcc()) goto l_010148;                                                         // BCC.S   l_010148
    move_w(D0, mem_w(abs_w(player_y)), 12);                                           // MOVE.W  (player_y).W,D0
    move_w(mem_w(A0 + ceiling_diver_seen_y), D0, 12);                                 // MOVE.W  D0,$36(A0)
    sub_w(D0, mem_w(A0 + obj_y), 12);                                                 // SUB.W   $0C(A0),D0
    if (bcs()) goto l_010148;                                                         // BCS.S   l_010148
    cmp_w(D0, ceiling_diver_range, 8);                                                // CMPI.W  #$80,D0
    if (bcc()) goto l_010148;                                                         // BCC.S   l_010148
    tst_w(mem_w(abs_w(placement_mode)), 12);                                          // TST.W   (placement_mode).W
    if (bne()) goto l_010148;                                                         // BNE.S   l_010148
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);                                      // MOVE.B  (fcnt_low_byte).W,D0
    add_b(D0, D7, 4);                                                                 // ADD.B   D7,D0
    and_b(D0, 7, 8);                                                                  // ANDI.B  #7,D0
    if (bne()) goto l_010148;                                                         // BNE.S   l_010148
    move_b(mem_b(A0 + obj_anim_id), 1, 16);                                           // MOVE.B  #1,$1C(A0)
    add_b(mem_b(A0 + obj_routine2), 2, 16);                                           // ADDQ.B  #2,$25(A0)
l_010148:
    return rts();   // RTS
    // followed by: untranslated code
}

// $010190 obj_enemy_ceiling_diver_fly: requests its sound when the low four bits of D0
// are 0 on entry (never from the update, whose D0 is routine2), moves with its speeds,
// and once the player is $80 or more away in x raises routine2 on its frame of eight.
// short by 4 bytes: $0101C8-$0101CB, after these instructions, are not translated; nothing
// runs in their place.
void obj_enemy_ceiling_diver_fly() {
    and_b(D0, 0x0F, 8);                                              // ANDI.B  #$F,D0
    if (bne()) goto l_0101A0;                                        // BNE.S   l_0101A0
    move_w(D0, snd_ceiling_diver, 8);                                // MOVE.W  #$C0,D0
    if (jsr(entry::snd_request_b, 0x01019A, 0x0101A0, 20)) return;   // JSR     (snd_request_b).L
l_0101A0:
    if (jsr(entry::obj_move, 0x0101A0, 0x0101A4, 18)) return;   // BSR.W   obj_move
    move_w(D0, mem_w(abs_w(player_x)), 12);                     // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                           // SUB.W   $08(A0),D0
    if (bcc()) goto l_0101B0;                                   // BCC.S   l_0101B0
    neg_w(D0, 4);                                               // NEG.W   D0
l_0101B0:
    cmp_w(D0, ceiling_diver_range, 8);             // CMPI.W  #$80,D0
    if (bcs()) goto l_0101C6;                      // BCS.S   l_0101C6
    move_b(D0, mem_b(abs_w(fcnt_low_byte)), 12);   // MOVE.B  (fcnt_low_byte).W,D0
    add_b(D0, D7, 4);                              // ADD.B   D7,D0
    and_b(D0, 7, 8);                               // ANDI.B  #7,D0
    if (bne()) goto l_0101C6;                      // BNE.S   l_0101C6
    add_b(mem_b(A0 + obj_routine2), 2, 16);        // ADDQ.B  #2,$25(A0)
l_0101C6:
    return rts();   // RTS
}

// $0101CC obj_enemy_ceiling_diver_return: lowers yvel by $18 (the rise itself is not
// made here); once the top is in the ceiling it moves out of it, snaps x to a multiple of
// 8, stops and hangs again.
void obj_enemy_ceiling_diver_return() {
    sub_w(mem_w(A0 + obj_yvel), 0x18, 20);                                  // SUBI.W  #$18,$12(A0)
    if (jsr(entry::obj_ceiling_distance, 0x0101D2, 0x0101D6, 18)) return;   // BSR.W   obj_ceiling_distance
    tst_w(D1, 4);                                                           // TST.W   D1
    if (bpl()) goto l_0101F4;                                               // BPL.S   l_0101F4
    sub_w(mem_w(A0 + obj_y), D1, 16);                                       // SUB.W   D1,$0C(A0)
    and_w(mem_w(A0 + obj_x), 0xFFF8, 20);                                   // ANDI.W  #$FFF8,$08(A0)
    clr_w(mem_w(A0 + obj_xvel), 16);                                        // CLR.W   $10(A0)
    clr_w(mem_w(A0 + obj_yvel), 16);                                        // CLR.W   $12(A0)
    clr_b(mem_b(A0 + obj_anim_id), 16);                                     // CLR.B   $1C(A0)
    clr_b(mem_b(A0 + obj_routine2), 16);                                    // CLR.B   $25(A0)
l_0101F4:
    return rts();   // RTS
}

// $0101F6 obj_enemy_ceiling_diver_near_x: with D2 = the range, turns toward the player
// (status bit 0 set when the player is at or right of x); D0 = the distance in x, D1 =
// $100 toward the player, carry set when the distance is below D2 (unsigned).
void obj_enemy_ceiling_diver_near_x() {
    move_w(D1, 0x100, 8);                             // MOVE.W  #$100,D1
    bset(mem_b(A0 + obj_status), status_xflip, 20);   // BSET    #0,$22(A0)
    move_w(D0, mem_w(abs_w(player_x)), 12);           // MOVE.W  (player_x).W,D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                 // SUB.W   $08(A0),D0
    if (bcc()) goto l_010214;                         // BCC.S   l_010214
    neg_w(D0, 4);                                     // NEG.W   D0
    neg_w(D1, 4);                                     // NEG.W   D1
    bclr(mem_b(A0 + obj_status), status_xflip, 20);   // BCLR    #0,$22(A0)
l_010214:
    cmp_w(D0, D2, 4);   // CMP.W   D2,D0
    return rts();       // RTS
    // followed by: untranslated code
}
