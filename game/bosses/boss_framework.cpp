// boss_framework.cpp — the two routines all bosses share ($017860-$0178C9, between the
// first boss's defeat and approach): explosions around an object and the base movement.
#include "bosses/boss_framework.h"
#include "game_ram.h"        // fcnt_low_byte
#include "items/rewards.h"   // obj_id_explosion_big
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/services.h"   // math_random

using namespace kit;

// $017860 boss_spawn_explosions: in frames whose counter is a multiple of 8, an explosion
// in a free slot at the object's position, x offset (random bits 0-7 >> 2) - 32, y offset
// (bits 8-15 >> 3).
// short by 2 bytes: $0178A2-$0178A3, after these instructions, are not translated; nothing
// runs in their place.
void boss_spawn_explosions() {
    move_b(D0, mem_b(fcnt_low_byte), 12);                            // MOVE.B  (fcnt_low_byte).w,D0
    and_b(D0, 7, 8);                                                 // ANDI.B  #7,D0
    if (bne()) goto l_done;                                          // BNE.S   l_done
    if (jsr(entry::obj_find_free, 0x01786A, 0x017870, 20)) return;   // JSR     (obj_find_free).L
    if (bne()) goto l_done;                                          // BNE.S   l_done
    move_b(mem_b(A1 + obj_id), obj_id_explosion_big, 16);            // MOVE.B  #$3F,0(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                // MOVE.W  $0C(A0),$0C(A1)
    if (jsr(entry::math_random, 0x017884, 0x01788A, 20)) return;     // JSR     (math_random).L
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    move_b(D1, D0, 4);                                               // MOVE.B  D0,D1
    lsr_b(D1, 2, 10);                                                // LSR.B   #2,D1
    sub_w(D1, 0x20, 8);                                              // SUBI.W  #$20,D1
    add_w(mem_w(A1 + obj_x), D1, 16);                                // ADD.W   D1,$08(A1)
    lsr_w(D0, 8, 22);                                                // LSR.W   #8,D0
    lsr_b(D0, 3, 12);                                                // LSR.B   #3,D0
    add_w(mem_w(A1 + obj_y), D0, 16);                                // ADD.W   D0,$0C(A1)
l_done:                                                              // $0178A0
    return rts();                                                    // RTS
}

// $0178A4 boss_move_base: boss_base_x += xvel << 8, boss_base_y += yvel << 8 (D0, D2 and
// D3 change; x and y are the caller's to set).
void boss_move_base() {
    move_l(D2, mem_l(A0 + boss_base_x), 16);   // MOVE.L  $30(A0),D2
    move_l(D3, mem_l(A0 + boss_base_y), 16);   // MOVE.L  $38(A0),D3
    move_w(D0, mem_w(A0 + obj_xvel), 12);      // MOVE.W  $10(A0),D0
    ext_l(D0, 4);                              // EXT.L   D0
    asl_l(D0, 8, 24);                          // ASL.L   #8,D0
    add_l(D2, D0, 8);                          // ADD.L   D0,D2
    move_w(D0, mem_w(A0 + obj_yvel), 12);      // MOVE.W  $12(A0),D0
    ext_l(D0, 4);                              // EXT.L   D0
    asl_l(D0, 8, 24);                          // ASL.L   #8,D0
    add_l(D3, D0, 8);                          // ADD.L   D0,D3
    move_l(mem_l(A0 + boss_base_x), D2, 16);   // MOVE.L  D2,$30(A0)
    move_l(mem_l(A0 + boss_base_y), D3, 16);   // MOVE.L  D3,$38(A0)
    return rts();                              // RTS
}
