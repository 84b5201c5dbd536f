// platform_ride.cpp — the player landing on a platform (A0), standing on it and leaving
// it. The landing entries are cuts of one piece of code: each variant tests the player's
// x, computes the top in D0 and goes on into platform_check_land_top, which puts him on
// it and falls into platform_attach_player. Every failed test ends at the bare return.
#include "platforms/platform_ride.h"
#include "game_ram.h"   // player_ctrl_lock
#include "kit.h"
#include "objects/contact.h"   // player status bits
#include "objects/obj_record.h"
#include "player/player_move.h"
#include "system/startup.h"

using namespace kit;

// $00744C platform_check_land: land a falling player within D1 of the platform's x on
// the flat top 8 pixels above its y.
void platform_check_land() {
    lea(A1, abs_w(obj0), 8);                                 // LEA     (obj0).W,A1
    tst_w(mem_w(A1 + obj_yvel), 12);                         // TST.W   $12(A1)
    if (bmi()) return tail(entry::game_shared_rts_00751E);   // BMI.W   game_shared_rts_00751E
    move_w(D0, mem_w(A1 + obj_x), 12);                       // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                        // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                        // ADD.W   D1,D0
    if (bmi()) return tail(entry::game_shared_rts_00751E);   // BMI.W   game_shared_rts_00751E
    add_w(D1, D1, 4);                                        // ADD.W   D1,D1
    cmp_w(D0, D1, 4);                                        // CMP.W   D1,D0
    if (bcc()) return tail(entry::game_shared_rts_00751E);   // BCC.W   game_shared_rts_00751E
    return tail(entry::platform_check_land_no_x);            // (falls into the flat top)
}

// $00746E platform_check_land_no_x: the flat top, 8 pixels above the platform's y.
void platform_check_land_no_x() {
    move_w(D0, mem_w(A0 + obj_y), 12);             // MOVE.W  $0C(A0),D0
    sub_w(D0, 8, 4);                               // SUBQ.W  #8,D0
    return tail(entry::platform_check_land_top);   // (falls into the landing)
}

// $007474 platform_check_land_top: land the player (A1) on the top at y D0 when his feet
// lie from 3 pixels above it to 12 below, he is not locked out and not dying.
void platform_check_land_top() {
    move_w(D2, mem_w(A1 + obj_y), 12);                               // MOVE.W  $0C(A1),D2
    move_b(D1, mem_b(A1 + obj_half_height), 12);                     // MOVE.B  $16(A1),D1
    ext_w(D1, 4);                                                    // EXT.W   D1
    add_w(D1, D2, 4);                                                // ADD.W   D2,D1
    add_w(D1, 4, 4);                                                 // ADDQ.W  #4,D1
    sub_w(D0, D1, 4);                                                // SUB.W   D1,D0
    if (bhi()) return tail(entry::game_shared_rts_00751E);           // BHI.W   game_shared_rts_00751E
    cmp_w(D0, 0xFFF0, 8);                                            // CMPI.W  #$FFF0,D0
    if (bcs()) return tail(entry::game_shared_rts_00751E);           // BCS.W   game_shared_rts_00751E
    tst_b(mem_b(abs_w(player_ctrl_lock)), 12);                       // TST.B   (player_ctrl_lock).W
    if (bmi()) return tail(entry::game_shared_rts_00751E);           // BMI.W   game_shared_rts_00751E
    cmp_b(mem_b(abs_w(player_routine)), player_routine_dying, 16);   // CMPI.B #6,(player_routine).W
    if (bcc()) return tail(entry::game_shared_rts_00751E);           // BCC.W   game_shared_rts_00751E
    add_w(D2, D0, 4);                                                // ADD.W   D0,D2
    add_w(D2, 3, 4);                                                 // ADDQ.W  #3,D2
    move_w(mem_w(A1 + obj_y), D2, 12);                               // MOVE.W  D2,$0C(A1)
    add_b(mem_b(A0 + obj_routine), 2, 16);                           // ADDQ.B  #2,$24(A0)
    return tail(entry::platform_attach_player);                      // (falls into the attach)
}

// $0074AE platform_attach_player: release the object the player stood on so far (its
// routine 4 back to 2), then make the player (A1) stand on A0.
void platform_attach_player() {
    btst(mem_b(A1 + obj_status), player_status_on_object, 16);     // BTST    #3,$22(A1)
    if (beq()) goto l_attach;                                      // BEQ.S   l_attach
    moveq(D0, 0, 4);                                               // MOVEQ   #0,D0
    move_b(D0, mem_b(A1 + obj_ride_slot), 12);                     // MOVE.B  $3D(A1),D0
    lsl_w(D0, 6, 18);                                              // LSL.W   #6,D0
    add_l(D0, obj_table, 16);                                      // ADDI.L  #obj_table,D0
    movea_l(A2, D0, 4);                                            // MOVEA.L D0,A2
    bclr(mem_b(A2 + obj_status), status_player_standing, 20);      // BCLR    #3,$22(A2)
    clr_b(mem_b(A2 + obj_routine2), 16);                           // CLR.B   $25(A2)
    cmp_b(mem_b(A2 + obj_routine), 4, 16);                         // CMPI.B  #4,$24(A2)
    if (bne()) goto l_attach;                                      // BNE.S   l_attach
    move_b(mem_b(A2 + obj_routine), 2, 16);                        // MOVE.B  #2,$24(A2)
l_attach:                                                          // $0074DE
    move_w(D0, A0, 4);                                             // MOVE.W  A0,D0
    sub_w(D0, obj_table & 0xFFFF, 8);                              // SUBI.W  #$D000,D0
    lsr_w(D0, 6, 18);                                              // LSR.W   #6,D0
    and_w(D0, 0x7F, 8);                                            // ANDI.W  #$7F,D0
    move_b(mem_b(A1 + obj_ride_slot), D0, 12);                     // MOVE.B  D0,$3D(A1)
    clr_b(mem_b(A1 + obj_angle), 16);                              // CLR.B   $26(A1)
    move_w(mem_w(A1 + obj_yvel), 0, 16);                           // MOVE.W  #0,$12(A1)
    move_w(mem_w(A1 + obj_inertia), mem_w(A1 + obj_xvel), 20);     // MOVE.W  $10(A1),$14(A1)
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);        // BTST    #1,$22(A1)
    if (beq()) goto l_mark;                                        // BEQ.S   l_mark
    push_l(A0, 12);                                                // MOVE.L  A0,-(SP)
    movea_l(A0, A1, 4);                                            // MOVEA.L A1,A0
    if (jsr(entry::player_land, 0x00750A, 0x007510, 20)) return;   // JSR     (player_land).L
    movea_l(A0, mem_l(postinc(SP)), 12);                           // MOVEA.L (SP)+,A0
l_mark:                                                            // $007512
    bset(mem_b(A1 + obj_status), player_status_on_object, 20);     // BSET    #3,$22(A1)
    bset(mem_b(A0 + obj_status), status_player_standing, 20);      // BSET    #3,$22(A0)
    return tail(entry::game_shared_rts_00751E);                    // (falls into the return)
}

// $007520 platform_check_land_sloped: as platform_check_land on a top read from the
// height table at A2, one byte per two-pixel column (mirrored when drawn flipped).
void platform_check_land_sloped() {
    lea(A1, abs_w(obj0), 8);                                 // LEA     (obj0).W,A1
    tst_w(mem_w(A1 + obj_yvel), 12);                         // TST.W   $12(A1)
    if (bmi()) return tail(entry::game_shared_rts_00751E);   // BMI.S   game_shared_rts_00751E
    move_w(D0, mem_w(A1 + obj_x), 12);                       // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                        // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                        // ADD.W   D1,D0
    if (bmi()) return tail(entry::game_shared_rts_00751E);   // BMI.S   game_shared_rts_00751E
    add_w(D1, D1, 4);                                        // ADD.W   D1,D1
    cmp_w(D0, D1, 4);                                        // CMP.W   D1,D0
    if (bcc()) return tail(entry::game_shared_rts_00751E);   // BCC.S   game_shared_rts_00751E
    btst(mem_b(A0 + obj_draw_flags), draw_flag_xflip, 16);   // BTST    #0,$01(A0)
    if (beq()) goto l_column;                                // BEQ.S   l_column
    not_w(D0, 4);                                            // NOT.W   D0
    add_w(D0, D1, 4);                                        // ADD.W   D1,D0
l_column:                                                    // $007548
    lsr_w(D0, 1, 8);                                         // LSR.W   #1,D0
    moveq(D3, 0, 4);                                         // MOVEQ   #0,D3
    move_b(D3, mem_b(idx_w(A2, D0)), 14);                    // MOVE.B  (A2,D0.W),D3
    move_w(D0, mem_w(A0 + obj_y), 12);                       // MOVE.W  $0C(A0),D0
    sub_w(D0, D3, 4);                                        // SUB.W   D3,D0
    return jmp(entry::platform_check_land_top, 12);          // JMP     (platform_check_land_top).L
}

// $00755C platform_check_land_height: as platform_check_land on the top D3 pixels
// above the platform's y.
void platform_check_land_height() {
    lea(A1, abs_w(obj0), 8);                                 // LEA     (obj0).W,A1
    tst_w(mem_w(A1 + obj_yvel), 12);                         // TST.W   $12(A1)
    if (bmi()) return tail(entry::game_shared_rts_00751E);   // BMI.W   game_shared_rts_00751E
    move_w(D0, mem_w(A1 + obj_x), 12);                       // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                        // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                        // ADD.W   D1,D0
    if (bmi()) return tail(entry::game_shared_rts_00751E);   // BMI.W   game_shared_rts_00751E
    add_w(D1, D1, 4);                                        // ADD.W   D1,D1
    cmp_w(D0, D1, 4);                                        // CMP.W   D1,D0
    if (bcc()) return tail(entry::game_shared_rts_00751E);   // BCC.W   game_shared_rts_00751E
    move_w(D0, mem_w(A0 + obj_y), 12);                       // MOVE.W  $0C(A0),D0
    sub_w(D0, D3, 4);                                        // SUB.W   D3,D0
    return jmp(entry::platform_check_land_top, 10);          // BRA.W   platform_check_land_top
}

// $0075C0 platform_check_leave: the standing width is the half width D1 on both sides.
void platform_check_leave() {
    move_w(D2, D1, 4);                                // MOVE.W  D1,D2
    return tail(entry::platform_check_leave_range);   // (falls into the range test)
}

// $0075C2 platform_check_leave_range: C set while the player stands within 2 D2 from
// the left edge (D1 left of the platform's x), with D0 his offset from it; otherwise
// release both records, routine back to 2, and C clear.
void platform_check_leave_range() {
    add_w(D2, D2, 4);                                            // ADD.W   D2,D2
    lea(A1, abs_w(obj0), 8);                                     // LEA     (obj0).W,A1
    btst(mem_b(A1 + obj_status), player_status_in_air, 16);      // BTST    #1,$22(A1)
    if (bne()) goto l_release;                                   // BNE.S   l_release
    move_w(D0, mem_w(A1 + obj_x), 12);                           // MOVE.W  $08(A1),D0
    sub_w(D0, mem_w(A0 + obj_x), 12);                            // SUB.W   $08(A0),D0
    add_w(D0, D1, 4);                                            // ADD.W   D1,D0
    if (bmi()) goto l_release;                                   // BMI.S   l_release
    cmp_w(D0, D2, 4);                                            // CMP.W   D2,D0
    if (bcs()) goto l_done;                                      // BCS.S   l_done
l_release:                                                       // $0075E0
    bclr(mem_b(A1 + obj_status), player_status_on_object, 20);   // BCLR    #3,$22(A1)
    move_b(mem_b(A0 + obj_routine), 2, 16);                      // MOVE.B  #2,$24(A0)
    bclr(mem_b(A0 + obj_status), status_player_standing, 20);    // BCLR    #3,$22(A0)
l_done:                                                          // $0075F2
    return rts();                                                // RTS
}
