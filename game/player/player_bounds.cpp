// player_bounds.cpp — the player held between the camera limits of the level, and dying
// (or, in one zone and act, going on into another act) below the bottom limit.
#include "game_ram.h"   // zone, bound_left, bound_right, bound_bottom, checkpoint_number
#include "kit.h"
#include "objects/contact.h"
#include "objects/obj_record.h"
#include "player/player.h"

using namespace kit;

// $013304 player_bounds: the x that the coming position update gives (x + xvel << 8)
// must lie from bound_left + $10 to below bound_right + $168 (+ $128 in a boss fight),
// compared unsigned; outside, the player stops on the limit. Then a y below
// bound_bottom + $E0 (signed) kills him, except at x $2000 or more in zone:act $0501,
// which restarts into $0103 with the checkpoint cleared.
void player_bounds() {
    move_l(D1, mem_l(A0 + obj_x), 16);                             // MOVE.L  8(A0),D1
    move_w(D0, mem_w(A0 + obj_xvel), 12);                          // MOVE.W  $10(A0),D0
    ext_l(D0, 4);                                                  // EXT.L   D0
    asl_l(D0, 8, 24);                                              // ASL.L   #8,D0
    add_l(D1, D0, 8);                                              // ADD.L   D0,D1
    swap(D1, 4);                                                   // SWAP    D1
    move_w(D0, mem_w(abs_w(bound_left)), 12);                      // MOVE.W  (bound_left).W,D0
    add_w(D0, player_bound_left_margin, 8);                        // ADDI.W  #$10,D0
    cmp_w(D0, D1, 4);                                              // CMP.W   D1,D0
    if (bhi()) goto l_stop;                                        // BHI.S   l_stop
    move_w(D0, mem_w(abs_w(bound_right)), 12);                     // MOVE.W  (bound_right).W,D0
    add_w(D0, player_bound_right_boss, 8);                         // ADDI.W  #$128,D0
    tst_b(mem_b(abs_w(event_boss_active)), 12);                    // TST.B   (event_boss_active).W
    if (bne()) goto l_right;                                       // BNE.S   l_right
    add_w(D0, player_bound_right_extra, 8);                        // ADDI.W  #$40,D0
l_right:                                                           // $013332
    cmp_w(D0, D1, 4);                                              // CMP.W   D1,D0
    if (bls()) goto l_stop;                                        // BLS.S   l_stop
l_bottom:                                                          // $013336
    move_w(D0, mem_w(abs_w(bound_bottom)), 12);                    // MOVE.W  (bound_bottom).W,D0
    add_w(D0, player_bound_bottom_margin, 8);                      // ADDI.W  #$E0,D0
    cmp_w(D0, mem_w(A0 + obj_y), 12);                              // CMP.W   $C(A0),D0
    if (blt()) goto l_below;                                       // BLT.S   l_below
    return rts();                                                  // RTS
l_below:                                                           // $013346
    cmp_w(mem_w(abs_w(zone)), zone_act_bottom_exit, 16);           // CMPI.W  #$501,(zone).W
    if (bne()) return tail(entry::player_kill);                    // BNE.W   player_kill
    cmp_w(mem_w(abs_w(player_x)), zone_act_bottom_exit_x, 16);     // CMPI.W  #$2000,(player_x).W
    if (bcs()) return tail(entry::player_kill);                    // BCS.W   player_kill
    clr_b(mem_b(abs_w(checkpoint_number)), 16);                    // CLR.B   (checkpoint_number).W
    move_w(mem_w(abs_w(level_restart)), 1, 16);                    // MOVE.W  #1,(level_restart).W
    move_w(mem_w(abs_w(zone)), zone_act_bottom_exit_target, 16);   // MOVE.W  #$103,(zone).W
    return rts();                                                  // RTS
l_stop:                                                            // $01336C
    move_w(mem_w(A0 + obj_x), D0, 12);                             // MOVE.W  D0,8(A0)
    move_w(mem_w(A0 + obj_x_fraction), 0, 16);                     // MOVE.W  #0,$A(A0)
    move_w(mem_w(A0 + obj_xvel), 0, 16);                           // MOVE.W  #0,$10(A0)
    move_w(mem_w(A0 + obj_inertia), 0, 16);                        // MOVE.W  #0,$14(A0)
    bra();                                                         // BRA.S   l_bottom
    goto l_bottom;
}
