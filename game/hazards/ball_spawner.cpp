// ball_spawner.cpp — the ball spawner ($00E296-$00E301, with its tables): releases a type
// $14 object at its position once per period while on screen, and ends every frame in
// the hazard ball's range test.
#include "hazards/hazard_balls.h"
#include "kit.h"
#include "objects/obj.h"
#include "objects/obj_record.h"
#include "system/startup.h"   // game_shared_rts_00E302

using namespace kit;

// $00E296 obj_ball_spawner: the routine through the table, then the range test.
void obj_ball_spawner() {
    moveq(D0, 0, 4);                                                                 // MOVEQ   #0,D0
    move_b(D0, mem_b(A0 + obj_routine), 12);                                         // MOVE.B  $24(A0),D0
    move_w(D1, mem_w(idx_w(bspawn_routines, D0)), 14);                               // MOVE.W  bspawn_routines(PC,D0.W),D1
    if (jsr_dyn(addr(idx_w(bspawn_routines, D1)), 0x00E2A0, 0x00E2A4, 22)) return;   // JSR     bspawn_routines(PC,D1.W)
    return jmp(entry::obj_hazard_ball_range, 10);                                    // BRA.W   obj_hazard_ball_range
}

// $00E2B2 obj_ball_spawner_init: the period from the high nibble of the variant, which
// keeps only its low nibble for the objects; then the update in the same frame.
void obj_ball_spawner_init() {
    add_b(mem_b(A0 + obj_routine), 2, 16);                                     // ADDQ.B  #2,$24(A0)
    move_b(D0, mem_b(A0 + obj_variant), 12);                                   // MOVE.B  $28(A0),D0
    lsr_w(D0, 4, 14);                                                          // LSR.W   #4,D0
    and_w(D0, 0xF, 8);                                                         // ANDI.W  #$F,D0
    move_b(mem_b(A0 + bspawn_period), mem_b(idx_w(bspawn_periods, D0)), 22);   // MOVE.B  bspawn_periods(PC,D0.W),$1F(A0)
    move_b(mem_b(A0 + bspawn_countdown), mem_b(A0 + bspawn_period), 20);       // MOVE.B $1F(A0),$1E(A0)
    and_b(mem_b(A0 + obj_variant), 0x0F, 20);                                  // ANDI.B  #$F,$28(A0)
    return tail(entry::obj_ball_spawner_update);                               // (falls into the update)
}

// $00E2D2 obj_ball_spawner_update: at the end of each period, when on screen and a slot
// is free, a type $14 object with the spawner's position and variant.
void obj_ball_spawner_update() {
    sub_b(mem_b(A0 + bspawn_countdown), 1, 16);                            // SUBQ.B  #1,$1E(A0)
    if (bne()) return tail(entry::game_shared_rts_00E302);                 // BNE.S   game_shared_rts_00E302
    move_b(mem_b(A0 + bspawn_countdown), mem_b(A0 + bspawn_period), 20);   // MOVE.B $1F(A0),$1E(A0)
    if (jsr(entry::obj_check_on_screen, 0x00E2DE, 0x00E2E4, 20)) return;   // JSR     (obj_check_on_screen).L
    if (bne()) return tail(entry::game_shared_rts_00E302);                 // BNE.S   game_shared_rts_00E302
    if (jsr(entry::obj_find_free, 0x00E2E6, 0x00E2EA, 18)) return;         // BSR.W   obj_find_free
    if (bne()) return tail(entry::game_shared_rts_00E302);                 // BNE.S   game_shared_rts_00E302
    move_b(mem_b(A1), obj_id_hazard_ball, 12);                             // MOVE.B  #$14,(A1)
    move_w(mem_w(A1 + obj_x), mem_w(A0 + obj_x), 20);                      // MOVE.W  $08(A0),$08(A1)
    move_w(mem_w(A1 + obj_y), mem_w(A0 + obj_y), 20);                      // MOVE.W  $0C(A0),$0C(A1)
    move_b(mem_b(A1 + obj_variant), mem_b(A0 + obj_variant), 20);          // MOVE.B  $28(A0),$28(A1)
    return tail(entry::game_shared_rts_00E302);                            // (falls into the bare return)
}
