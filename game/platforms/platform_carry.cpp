// platform_carry.cpp — keeping a standing player on a moving platform (A0): his feet go
// on the top and he moves by the platform's x change since D2 was taken. The flat
// entries compute the top into D0 and go on into platform_carry_common; the sloped
// carry reads the top from a height table.
#include "game_ram.h"   // player_ctrl_lock, placement_mode
#include "kit.h"
#include "objects/contact.h"   // player status bits
#include "objects/obj_record.h"
#include "platforms/platform_ride.h"
#include "system/startup.h"

using namespace kit;

// $007B22 platform_carry_player_h: the top D3 pixels above the platform's y.
void platform_carry_player_h() {
    lea(A1, abs_w(obj0), 8);                        // LEA     (obj0).W,A1
    move_w(D0, mem_w(A0 + obj_y), 12);              // MOVE.W  $0C(A0),D0
    sub_w(D0, D3, 4);                               // SUB.W   D3,D0
    return jmp(entry::platform_carry_common, 10);   // BRA.S   platform_carry_common
}

// $007B2E platform_carry_player: the top 9 pixels above the platform's y.
void platform_carry_player() {
    lea(A1, abs_w(obj0), 8);                     // LEA     (obj0).W,A1
    move_w(D0, mem_w(A0 + obj_y), 12);           // MOVE.W  $0C(A0),D0
    sub_w(D0, 9, 8);                             // SUBI.W  #9,D0
    return tail(entry::platform_carry_common);   // (falls into the carry)
}

// $007B3A platform_carry_common: unless the player is locked out, dying or replaced by
// the placement mode, his y = top - half_height and x -= D2 - the platform's x.
void platform_carry_common() {
    tst_b(mem_b(abs_w(player_ctrl_lock)), 12);                       // TST.B   (player_ctrl_lock).W
    if (bmi()) goto l_done;                                          // BMI.S   l_done
    cmp_b(mem_b(abs_w(player_routine)), player_routine_dying, 16);   // CMPI.B #6,(player_routine).W
    if (bcc()) goto l_done;                                          // BCC.S   l_done
    tst_w(mem_w(abs_w(placement_mode)), 12);                         // TST.W   (placement_mode).W
    if (bne()) goto l_done;                                          // BNE.S   l_done
    moveq(D1, 0, 4);                                                 // MOVEQ   #0,D1
    move_b(D1, mem_b(A1 + obj_half_height), 12);                     // MOVE.B  $16(A1),D1
    sub_w(D0, D1, 4);                                                // SUB.W   D1,D0
    move_w(mem_w(A1 + obj_y), D0, 12);                               // MOVE.W  D0,$0C(A1)
    sub_w(D2, mem_w(A0 + obj_x), 12);                                // SUB.W   $08(A0),D2
    sub_w(mem_w(A1 + obj_x), D2, 16);                                // SUB.W   D2,$08(A1)
l_done:                                                              // $007B62
    return rts();                                                    // RTS
}

// $00852A platform_carry_player_sloped: for a player standing on an object, his feet on
// the height-table surface (A2, D1 the half width) at his column, and x moved as above.
void platform_carry_player_sloped() {
    lea(A1, abs_w(obj0), 8);                                     // LEA     (obj0).W,A1
    btst(mem_b(A1 + obj_status), player_status_on_object, 16);   // BTST    #3,$22(A1)
    if (beq()) return tail(entry::game_shared_rts_00856E);       // BEQ.S   game_shared_rts_00856E
    move_w(D0, mem_w(A1 + obj_x), 12);                           // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                            // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                            // ADD.W   D1,D0
    lsr_w(D0, 1, 8);                                             // LSR.W   #1,D0
    btst(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 16);       // BTST    #0,$01(A0)
    if (beq()) goto l_column;                                    // BEQ.S   l_column
    not_w(D0, 4);                                                // NOT.W   D0
    add_w(D0, D1, 4);                                            // ADD.W   D1,D0
l_column:                                                        // $00854E
    moveq(D1, 0, 4);                                             // MOVEQ   #0,D1
    move_b(D1, mem_b(idx_w(A2, D0)), 14);                        // MOVE.B  (A2,D0.W),D1
    move_w(D0, mem_w(A0 + obj_y), 12);                           // MOVE.W  $0C(A0),D0
    sub_w(D0, D1, 4);                                            // SUB.W   D1,D0
    moveq(D1, 0, 4);                                             // MOVEQ   #0,D1
    move_b(D1, mem_b(A1 + obj_half_height), 12);                 // MOVE.B  $16(A1),D1
    sub_w(D0, D1, 4);                                            // SUB.W   D1,D0
    move_w(mem_w(A1 + obj_y), D0, 12);                           // MOVE.W  D0,$0C(A1)
    sub_w(D2, mem_w(A0 + obj_x), 12);                            // SUB.W   $08(A0),D2
    sub_w(mem_w(A1 + obj_x), D2, 16);                            // SUB.W   D2,$08(A1)
    return tail(entry::game_shared_rts_00856E);                  // (falls into the return)
}
